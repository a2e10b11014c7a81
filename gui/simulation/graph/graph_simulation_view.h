#pragma once
// What the two graph simulations share around their graph: the colour-space scale, the
// control range, and the view of the graph (the four view presets, the turn, tilt and
// magnification bars, drags and the wheel over the graph, the 3D settings pop-up and its
// copy-data and redraw messages). Each dialog differs only in the parameters below.

#include <functional>
#include <memory>
#include <span>

#include "core/data/spectra.h"
#include "gui/graphs/view3d_settings.h"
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

class GraphSimulationView {
 public:
  GraphSimulationView(platform::ui::Dialog& owner, GraphViewParameters parameters, std::function<void()> repaint);
  ~GraphSimulationView();

  // In OnInitDialog: the hidden pop-up, the buttons' pictures and the view bars at 360, 360 and
  // 100. `Destroy` on WM_DESTROY.
  void Create();
  void Destroy();
  graphs::C3DSettingDialog* Popup() const { return popup_.get(); }

  // A view button: the preset of the current graph mode, or only the axis scales 1 where the
  // mode has none; repaints.
  void Preset(graphs::ViewButton button);
  // The view bars back at their start positions; the view itself stays.
  void ResetBars();

  // 1050 and 1058 (horizontal) and 1051 (vertical); false for another bar.
  bool HScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool VScroll(int code, int pos, platform::ui::ScrollBar bar);

  // Whether a client point lies on the graph in a mode with a view.
  bool OnGraph(platform::ui::Point client) const;
  bool LeftDown(platform::ui::Point client);
  bool RightDown(platform::ui::Point client);
  void LeftUp();
  void RightUp();
  void Move(platform::ui::Point client);
  // The wheel's point is in screen coordinates, tested against the dialog's window rectangle.
  bool Wheel(short delta, platform::ui::Point screen);
  bool DoubleClick(platform::ui::Point client);
  void CopyData(const platform::ui::CopyData& data);
  std::intptr_t ViewChanged(std::intptr_t lparam);
  bool Dragging() const { return mouse_ && mouse_->Dragging(); }

 private:
  bool HasView() const;
  bool OnGraphAt(platform::ui::Point p) const;
  platform::ui::Dialog& owner_;
  GraphViewParameters p_;
  std::function<void()> repaint_;
  std::unique_ptr<graphs::C3DSettingDialog> popup_;
  std::unique_ptr<graphs::View3DMouseControl> mouse_;
};

}  // namespace gui::simulation
