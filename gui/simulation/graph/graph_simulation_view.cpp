#include "gui/simulation/graph/graph_simulation_view.h"

#include <algorithm>
#include <cmath>

#include "core/colour/tristimulus.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/colordiff/common/view_control.h"
#include "gui/graphs/stepped_scale.h"

namespace gui::simulation {

namespace ui = platform::ui;

namespace {

constexpr double kColourSpaceScaleSteps[] = {0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100};
constexpr double kRangeFactors[6] = {0.90, 0.94, 0.98, 1.02, 1.06, 1.10};

void SetBar(ui::ScrollBar bar, int max, int pos) { colordiff::SetBarRange(bar, max, 5, pos); }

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
      std::copy(amounts.begin(), amounts.begin() + n, varied);
      varied[i] = amounts[i] * factor;
      store();
    }
  }
  std::copy(amounts.begin(), amounts.begin() + n, varied);
}

GraphSimulationView::GraphSimulationView(ui::Dialog& owner, GraphViewParameters parameters,
                                         std::function<void()> repaint)
    : owner_(owner), p_(std::move(parameters)), repaint_(std::move(repaint)) {}

GraphSimulationView::~GraphSimulationView() { Destroy(); }

void GraphSimulationView::Create() {
  popup_ = std::make_unique<graphs::C3DSettingDialog>(&owner_);
  popup_->CreatePopup();
  popup_->SetOwnerKind(p_.owner_kind);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(owner_, *popup_);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarHorizontal),
                       owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarVertical),
                       owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarMagnification));
  for (int id = graphs::kView3DButtonTri; id <= graphs::kView3DButtonLb; ++id)
    owner_.GetDlgItem<ui::Button>(id).AutoLoad();
  ResetBars();
}

void GraphSimulationView::Destroy() {
  mouse_.reset();
  if (popup_) popup_->DestroyWindow();
  popup_.reset();
}

void GraphSimulationView::ResetBars() {
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarHorizontal), graphs::kAngleBarMax, 360);
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarVertical), graphs::kAngleBarMax, 360);
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarMagnification), graphs::kZoomBarMax, 100);
}

void GraphSimulationView::Preset(graphs::ViewButton button) {
  const int perspective = popup_ ? popup_->Positions().p : 200;
  const auto action = graphs::ViewPresetFor(p_.owner_kind, button, perspective);
  auto& view = core::View3DState;
  if (action && action->write == graphs::ViewPresetAction::Write::kView) {
    view = action->view;
    SetBar(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarHorizontal), graphs::kAngleBarMax, action->bars.h);
    SetBar(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarVertical), graphs::kAngleBarMax, action->bars.v);
    SetBar(owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarMagnification), graphs::kZoomBarMax, action->bars.m);
  }
  view.scaleX = view.scaleY = view.scaleZ = 1;
  repaint_();
}

bool GraphSimulationView::HScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != graphs::kView3DBarHorizontal && id != graphs::kView3DBarMagnification) return false;
  if (code == ui::SB_ENDSCROLL) return true;
  const int max = id == graphs::kView3DBarHorizontal ? graphs::kAngleBarMax : graphs::kZoomBarMax;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, max);
  bar.SetScrollPos(p, true);
  auto& view = core::View3DState;
  if (id == graphs::kView3DBarHorizontal)
    view.turnAngle = p - 405;
  else
    view.scaleX = view.scaleY = view.scaleZ = p / 100.0;
  repaint_();
  return true;
}

bool GraphSimulationView::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != graphs::kView3DBarVertical) return false;
  if (code == ui::SB_ENDSCROLL) return true;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, graphs::kAngleBarMax);
  bar.SetScrollPos(p, true);
  core::View3DState.tiltAngle = p - 360;
  repaint_();
  return true;
}

bool GraphSimulationView::HasView() const {
  const int mode = p_.graph_mode ? p_.graph_mode() : 0;
  return mode >= 0 && mode <= p_.last_view_mode;
}

bool GraphSimulationView::OnGraphAt(ui::Point pt) const {
  const ui::Rect r = owner_.GetDlgItem(p_.graph_frame).GetClientRect();
  const int x0 = p_.hit_offset.x, y0 = p_.hit_offset.y;
  return pt.x > x0 && pt.x < x0 + r.Width() && pt.y > y0 && pt.y < y0 + r.Height();
}

bool GraphSimulationView::OnGraph(ui::Point client) const { return HasView() && OnGraphAt(client); }

bool GraphSimulationView::LeftDown(ui::Point client) {
  if (!mouse_ || !OnGraph(client)) return false;
  mouse_->LeftDown(client);
  repaint_();
  return true;
}

bool GraphSimulationView::RightDown(ui::Point client) {
  if (!mouse_ || !OnGraph(client)) return false;
  mouse_->RightDown(client);
  return true;
}

// Either release ends both drags.
void GraphSimulationView::LeftUp() {
  if (mouse_) mouse_->ButtonUp();
}
void GraphSimulationView::RightUp() { LeftUp(); }

void GraphSimulationView::Move(ui::Point client) {
  if (mouse_ && mouse_->Move(client)) repaint_();
}

bool GraphSimulationView::Wheel(short delta, ui::Point screen) {
  const ui::Rect outer = ui::Window(owner_).GetWindowRect();
  const ui::Point relative{screen.x - outer.left, screen.y - outer.top};
  if (!mouse_ || !OnGraph(relative)) return false;
  const int mode = p_.graph_mode ? p_.graph_mode() : 0;
  const bool far = mode == 2;
  const double far_distance = p_.far_wheel_distance;
  mouse_->Wheel(delta, [far, far_distance](int p) {
    const double q = (p + 200) / 400.0;
    return far ? far_distance * std::pow(q, 5.0) : 6000.0 * std::pow(q, (p + 200) / 120.0);
  });
  if (far && p_.far_wheel_scale_offset != 0.0) {
    auto& view = core::View3DState;
    view.scaleX = view.scaleY = view.scaleZ = view.scaleX + p_.far_wheel_scale_offset;
  }
  repaint_();
  return true;
}

bool GraphSimulationView::DoubleClick(ui::Point client) {
  if (!popup_ || !OnGraph(client)) return false;
  const ui::Rect frame = owner_.GetDlgItem(p_.graph_frame).GetWindowRect();
  const int x = p_.popup_at_right ? frame.right : frame.left;
  const int y = p_.popup_at_right ? frame.top : frame.top - 300;
  popup_->SetWindowPos(ui::ZOrder::kTopMost, x, y, 0, 0, ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
  return true;
}

void GraphSimulationView::CopyData(const ui::CopyData& data) {
  if (data.IntCount() < 3) return;
  owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarHorizontal).SetScrollPos(data.IntAt(0), true);
  owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarVertical).SetScrollPos(data.IntAt(1), true);
  owner_.GetDlgItem<ui::ScrollBar>(graphs::kView3DBarMagnification).SetScrollPos(data.IntAt(2), true);
}

std::intptr_t GraphSimulationView::ViewChanged(std::intptr_t lparam) {
  if (lparam == 1) repaint_();
  return 1;
}

}  // namespace gui::simulation
