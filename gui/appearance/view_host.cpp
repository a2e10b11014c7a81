#include "gui/appearance/view_host.h"

#include <algorithm>

#include "core/data/state/graph_view_state.h"

namespace gui::appear {

namespace ui = platform::ui;

ViewHost::ViewHost(ui::Dialog& owner, Rules rules) : owner_(owner), rules_(std::move(rules)) {}

ViewHost::~ViewHost() = default;

void ViewHost::Create() {
  popup_ = std::make_unique<graphs::C3DSettingDialog>(rules_.popup_parented ? &owner_ : nullptr);
  popup_->CreatePopup();
  popup_->SetOwnerKind(rules_.owner_kind);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(owner_, *popup_);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_h), owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_v),
                       owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_m));
  const auto set = [&](int id, int max, int position) {
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = max;
    info.nPage = 5;
    info.nPos = position;
    owner_.GetDlgItem<ui::ScrollBar>(id).SetScrollInfo(info);
  };
  set(rules_.bar_h, graphs::kAngleBarMax, 360);
  set(rules_.bar_v, graphs::kAngleBarMax, 360);
  set(rules_.bar_m, graphs::kZoomBarMax, 100);
}

void ViewHost::DrawAxes() {
  if (popup_) popup_->DrawViewAxes();
}

bool ViewHost::LeftDown(ui::Point pt) {
  if (!mouse_ || !rules_.over_graph(pt)) return false;
  mouse_->LeftDown(pt);
  rules_.redraw();
  return true;
}

bool ViewHost::RightDown(ui::Point pt) {
  if (!mouse_ || !rules_.over_graph(pt)) return false;
  mouse_->RightDown(pt);
  return true;
}

void ViewHost::Move(ui::Point pt) {
  if (mouse_ && mouse_->Move(pt)) rules_.redraw();
}

bool ViewHost::Dragging() const { return mouse_ && mouse_->Dragging(); }

void ViewHost::ButtonUp() {
  if (mouse_) mouse_->ButtonUp();
}

bool ViewHost::Wheel(short delta, ui::Point pt) {
  if (!mouse_ || !rules_.over_graph(pt)) return false;
  mouse_->Wheel(delta, [](int p) { return graphs::PerspectiveDistanceNear(p); });
  rules_.redraw();
  return true;
}

bool ViewHost::DoubleClick(ui::Point pt) {
  if (!popup_ || !rules_.over_graph(pt)) return false;
  const ui::Rect own = owner_.GetWindowRect();
  const ui::Rect pop = popup_->GetWindowRect();
  const ui::Point corner = rules_.popup_corner(own);
  popup_->SetWindowPos(rules_.popup_topmost ? ui::ZOrder::kTopMost : ui::ZOrder::kTop, corner.x, corner.y, pop.Width(),
                       pop.Height(), ui::SWP_SHOWWINDOW);
  popup_->ShowWindow(ui::SW_SHOW);
  return true;
}

void ViewHost::CopyData(const ui::CopyData& data) {
  owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_h).SetScrollPos(data.IntAt(0), true);
  owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_v).SetScrollPos(data.IntAt(1), true);
  owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_m).SetScrollPos(data.IntAt(2), true);
}

bool ViewHost::Scroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != rules_.bar_h && id != rules_.bar_v && id != rules_.bar_m) return false;
  const int top = id == rules_.bar_m ? graphs::kZoomBarMax : graphs::kAngleBarMax;
  const int p = std::clamp(graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, top), 0, top);
  bar.SetScrollPos(p, true);
  auto& v = core::View3DState;
  if (id == rules_.bar_h) {
    v.turnAngle = p - 405;
  } else if (id == rules_.bar_v) {
    v.tiltAngle = p - 360;
  } else {
    v.scaleX = v.scaleY = v.scaleZ = p / 100.0;
  }
  rules_.redraw();
  return true;
}

void ViewHost::Apply(const ViewPreset& preset, double scale) {
  auto& v = core::View3DState;
  v.viewerDistance = preset.distance;
  v.offsetX = preset.offset_x;
  v.offsetY = preset.offset_y;
  v.offsetZ = preset.offset_z;
  v.tiltAngle = preset.tilt;
  v.rollAngle = 0;
  v.turnAngle = preset.turn;
  v.scaleX = v.scaleY = v.scaleZ = scale;
  owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_h).SetScrollPos(preset.bar_h, true);
  owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_v).SetScrollPos(preset.bar_v, true);
  owner_.GetDlgItem<ui::ScrollBar>(rules_.bar_m).SetScrollPos(preset.bar_m, true);
}

void ViewHost::Destroy() {
  mouse_.reset();
  if (popup_) {
    popup_->DestroyWindow();
    popup_.reset();
  }
}

}  // namespace gui::appear
