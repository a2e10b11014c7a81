#pragma once
// What the two graph simulations share around their graph: the colour-space scale, the
// control range, and the view of the graph on the shared view host with the four view
// presets. Each dialog differs only in the parameters below.

#include <functional>
#include <span>

#include "core/data/spectra.h"
#include "gui/graphs/view3d_host.h"
#include "gui/graphs/view3d_presets.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

// The largest ΔE*ab over the geometries as the graph's half-width: the smallest of 0.1, 0.25,
// 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100 not below it; 100 above 100 (and for a value that is not
// a number).
double ColourSpaceScale(double largest_delta_e);

// "Contorole Range": entry 0 the formula as given, then for every filled entry, in order, the
// formula with that entry at 0.90, 0.94, 0.98, 1.02, 1.06 and 1.10 of its amount. `varied`
// is the amounts array `predict` reads (it ends holding `amounts`); each prediction's L*a*b*
// under the work's illuminant and observer fills one entry of ControlRangePoints.
void BuildControlRange(std::span<const double> amounts, std::span<const bool> filled, double* varied, int geometries,
                       int illuminant, int observer, const std::function<void(core::AngleSpectra&)>& predict);

struct GraphViewParameters {
  int owner_kind = 1;
  int graph_frame = 1333;
  // The graph frame's top-left corner in the dialog's client area, for the hit test (a point
  // on the border is off the graph).
  platform::ui::Point hit_offset{2, 2};
  // Where a double click puts the pop-up's top-left corner against the graph frame's screen
  // rectangle: its top-right corner, or its top-left corner raised by 300 pixels.
  bool popup_at_right = true;
  // The graph modes with a view, and those that take the far-view wheel (mode 2).
  std::function<int()> graph_mode;
  int last_view_mode = 2;
  double far_wheel_distance = 5000.0;
  double far_wheel_scale_offset = 0.0;
};

class GraphSimulationView : public graphs::View3DHost {
 public:
  GraphSimulationView(platform::ui::Dialog& owner, GraphViewParameters parameters, std::function<void()> repaint);

  // A view button: the preset of the current graph mode, or only the axis scales 1 where the
  // mode has none; repaints.
  void Preset(graphs::ViewButton button);
  // 1050 and 1058 (horizontal) and 1051 (vertical); false for another bar.
  bool HScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool VScroll(int code, int pos, platform::ui::ScrollBar bar);

  // A press on the graph repaints at once.
  bool LeftDown(platform::ui::Point client);
  // A release ends its own drag and the other one running with it; the end of a left drag
  // gives the activation back to the dialog. A release with no drag of its own does nothing.
  void LeftUp() { Release(true); }
  void RightUp() { Release(false); }
  // The wheel's point is in screen coordinates, tested against the dialog's window rectangle.
  bool Wheel(short delta, platform::ui::Point screen);

 private:
  GraphViewParameters p_;
};

}  // namespace gui::simulation
