/*
 * Works out the colour-space scale and the control range, and drives the graph's 3D view on the
 * shared host. PolicyOf turns a dialog's parameters into the callbacks the host uses for hit
 * testing, pop-up placement, redrawing and the wheel. Presets and the wheel's scale step both
 * write the global core::View3DState, so a view change outlives the call that made it.
 * BuildControlRange fills the global ControlRangePoints by writing each variation into the array
 * that the caller's `predict` reads, so the two must share that array.
 */
#include "gui/simulation/graph/graph_simulation_view.h"

#include <algorithm>
#include <cmath>

#include "core/colour/tristimulus.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/graphs/stepped_scale.h"

namespace gui::simulation {

namespace ui = platform::ui;

namespace {

constexpr double kColourSpaceScaleSteps[] = {0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100};
constexpr double kRangeFactors[6] = {0.90, 0.94, 0.98, 1.02, 1.06, 1.10};

void SetBar(ui::ScrollBar bar, int max, int pos) { graphs::SetBarRange(bar, max, 5, pos); }

// A missing graph_mode callback counts as not far, so the near-view wheel rule applies.
bool FarView(const GraphViewParameters& p) { return p.graph_mode && p.graph_mode() == 2; }

// The callbacks hold their own copies of the parameters but a reference to the dialog, which must
// therefore outlive the policy.
graphs::View3DHostPolicy PolicyOf(ui::Dialog& owner, const GraphViewParameters& p, std::function<void()> repaint) {
  graphs::View3DHostPolicy policy;
  policy.owner_kind = p.owner_kind;
  policy.preset_buttons = true;
  // A point on the frame's border is off the graph.
  policy.over = [&owner, p](ui::Point pt) {
    const int mode = p.graph_mode ? p.graph_mode() : 0;
    if (mode < 0 || mode > p.last_view_mode) return false;
    const ui::Rect r = owner.GetDlgItem(p.graph_frame).GetClientRect();
    const int x0 = p.hit_offset.x, y0 = p.hit_offset.y;
    return pt.x > x0 && pt.x < x0 + r.Width() && pt.y > y0 && pt.y < y0 + r.Height();
  };
  policy.popup_corner = [&owner, frame = p.graph_frame, at_right = p.popup_at_right] {
    const ui::Rect r = owner.GetDlgItem(frame).GetWindowRect();
    return at_right ? ui::Point{r.right, r.top} : ui::Point{r.left, r.top - 300};
  };
  policy.redraw = std::move(repaint);
  policy.wheel_distance = [p](int pos) {
    // At position 200 q is 1 and the distance is the full 6000 or far_wheel_distance. At position
    // 0 q is 0.5, which gives about 1890 in the near view and 156.25 in a far view of 5000.
    const double q = (pos + 200) / 400.0;
    return FarView(p) ? p.far_wheel_distance * std::pow(q, 5.0) : 6000.0 * std::pow(q, (pos + 200) / 120.0);
  };
  if (p.far_wheel_scale_offset != 0.0)
    policy.after_wheel = [p] {
      if (!FarView(p)) return;
      auto& view = core::View3DState;
      // The y and z scales are overwritten with the new x scale, so unequal axis scales do not
      // survive a wheel turn in the far view.
      view.scaleX = view.scaleY = view.scaleZ = view.scaleX + p.far_wheel_scale_offset;
    };
  return policy;
}

}  // namespace

double ColourSpaceScale(double largest_delta_e) {
  // Both edges of a bracket count: a largest difference equal to a step takes that step.
  constexpr graphs::SteppedScaleRule kRule{0, 10, 11, true, true};
  return kColourSpaceScaleSteps[graphs::SteppedScaleIndex(kColourSpaceScaleSteps, largest_delta_e, kRule)];
}

void BuildControlRange(std::span<const double> amounts, std::span<const bool> filled, double* varied, int geometries,
                       int illuminant, int observer, const std::function<void(core::AngleSpectra&)>& predict) {
  core::ControlRangeSet& range = core::ControlRangePoints;
  range.Count = 0;
  const int n = static_cast<int>(std::min(amounts.size(), filled.size()));
  const int shown = std::clamp(geometries, 0, 10);
  core::AngleSpectra spectra{};
  auto store = [&] {
    // Once the table is full nothing more is predicted, and the remaining variations are dropped
    // without notice.
    if (range.Count >= core::kControlRangeEntries) return;
    predict(spectra);
    for (int g = 0; g < shown; ++g) range.Lab[range.Count][g] = core::SpectrumToLab(spectra[g], illuminant, observer);
    ++range.Count;
  };
  std::copy(amounts.begin(), amounts.begin() + n, varied);
  store();
  for (int i = 0; i < n; ++i) {
    if (!filled[i]) continue;
    for (double factor : kRangeFactors) {
      // Restoring the whole formula first keeps the steps from compounding and leaves one entry
      // changed at a time. An amount of 20 becomes 18, 18.8, 19.6, 20.4, 21.2 and 22; the other
      // entries are not rebalanced, so the total shifts with it.
      std::copy(amounts.begin(), amounts.begin() + n, varied);
      varied[i] = amounts[i] * factor;
      store();
    }
  }
  std::copy(amounts.begin(), amounts.begin() + n, varied);
}

// The base class is initialised before p_, so PolicyOf has copied the parameters before they are
// moved from.
GraphSimulationView::GraphSimulationView(ui::Dialog& owner, GraphViewParameters parameters,
                                         std::function<void()> repaint)
    : View3DHost(owner, PolicyOf(owner, parameters, std::move(repaint))), p_(std::move(parameters)) {}

void GraphSimulationView::Preset(graphs::ViewButton button) {
  const int perspective = Popup() ? Popup()->Positions().p : 200;
  const auto action = graphs::ViewPresetFor(p_.owner_kind, button, perspective);
  auto& view = core::View3DState;
  using Write = graphs::ViewPresetAction::Write;
  // The preset's own scales stand (the appearance simulation's far view is drawn at half
  // size, its zoom bar at 50); a mode without a preset keeps its view or only unit scales.
  if (action && action->write == Write::kView) {
    view = action->view;
    SetBar(owner().GetDlgItem<ui::ScrollBar>(graphs::kView3DBarHorizontal), graphs::kAngleBarMax, action->bars.h);
    SetBar(owner().GetDlgItem<ui::ScrollBar>(graphs::kView3DBarVertical), graphs::kAngleBarMax, action->bars.v);
    SetBar(owner().GetDlgItem<ui::ScrollBar>(graphs::kView3DBarMagnification), graphs::kZoomBarMax, action->bars.m);
  } else if (action && action->write == Write::kScalesToOne) {
    view.scaleX = view.scaleY = view.scaleZ = 1;
  }
  Redraw();
}

bool GraphSimulationView::HScroll(int code, int pos, ui::ScrollBar bar) {
  return bar.GetDlgCtrlID() != graphs::kView3DBarVertical && Scroll(code, pos, bar);
}

bool GraphSimulationView::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != graphs::kView3DBarVertical) return false;
  // Releasing the tilt bar applies its position again: the pop-up may have tilted the view
  // without moving the bar.
  if (code == ui::SB_ENDSCROLL) {
    code = ui::SB_THUMBPOSITION;
    pos = bar.GetScrollPos();
  }
  return Scroll(code, pos, bar);
}

bool GraphSimulationView::LeftDown(ui::Point client) {
  // The host decides whether the press belongs to the graph; a refused press causes no repaint.
  if (!View3DHost::LeftDown(client)) return false;
  Redraw();
  return true;
}

bool GraphSimulationView::Wheel(short delta, ui::Point screen) {
  const ui::Rect outer = ui::Window(owner()).GetWindowRect();
  return View3DHost::Wheel(delta, {screen.x - outer.left, screen.y - outer.top});
}

}  // namespace gui::simulation
