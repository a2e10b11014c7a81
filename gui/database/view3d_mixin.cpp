#include "gui/database/view3d_mixin.h"

#include "core/data/state/graph_view_state.h"
#include "platform/ui/controls.h"

namespace gui::db {

namespace ui = platform::ui;

void SetViewBar(ui::ScrollBar bar, int max, int page, int pos) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = pos;
  bar.SetScrollInfo(info, true);
}

View3DMixin::View3DMixin(ui::Dialog& owner, View3DWindow window, std::function<bool(ui::Point)> inside,
                         std::function<void()> redraw)
    : owner_(owner), window_(window), inside_(std::move(inside)), redraw_(std::move(redraw)) {}

View3DMixin::~View3DMixin() { Destroy(); }

void View3DMixin::Create(int owner_kind) {
  popup_ = std::make_unique<graphs::C3DSettingDialog>(&owner_);
  popup_->CreatePopup();
  popup_->SetOwnerKind(owner_kind);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(owner_, *popup_);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), owner_.GetDlgItem<ui::ScrollBar>(kBarTilt),
                       owner_.GetDlgItem<ui::ScrollBar>(kBarMagnification));
  SetViewBar(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), graphs::kAngleBarMax, 5, 360);
  SetViewBar(owner_.GetDlgItem<ui::ScrollBar>(kBarTilt), graphs::kAngleBarMax, 5, 360);
  SetViewBar(owner_.GetDlgItem<ui::ScrollBar>(kBarMagnification), graphs::kZoomBarMax, 5, 100);
}

void View3DMixin::Destroy() {
  mouse_.reset();
  if (popup_) popup_->DestroyWindow();
  popup_.reset();
}

bool View3DMixin::Scroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  const ViewBarStep step = StepViewBar(window_, id, code, bar.GetScrollPos(), pos);
  if (!step.handled) return false;
  bar.SetScrollPos(step.position, true);
  ApplyViewBar(window_, id, step.position);
  if (step.redraw) redraw_();
  return true;
}

void View3DMixin::Preset(graphs::ViewButton button) {
  // The pop-up writes the view, moves its bars and sends them here (CopyData, ViewChanged).
  if (popup_) popup_->ApplyViewButton(button);
}

bool View3DMixin::LeftDown(ui::Point pt) {
  if (!mouse_ || !inside_(pt)) return false;
  mouse_->LeftDown(pt);
  return true;
}

void View3DMixin::RightDown(ui::Point pt) {
  if (mouse_ && inside_(pt)) mouse_->RightDown(pt);
}

void View3DMixin::ButtonUp() {
  if (mouse_) mouse_->ButtonUp();
}

void View3DMixin::Move(ui::Point pt) {
  if (mouse_ && mouse_->Move(pt)) {
    redraw_();
    if (popup_) popup_->DrawViewAxes();
  }
}

bool View3DMixin::Wheel(short delta, ui::Point pt) {
  if (!mouse_ || !inside_(pt)) return false;
  mouse_->Wheel(delta, [](int p) { return graphs::PerspectiveDistanceNear(p); });
  redraw_();
  if (popup_) popup_->DrawViewAxes();
  return true;
}

void View3DMixin::ShowPopup(ui::Point pt) {
  if (popup_ && inside_(pt))
    popup_->SetWindowPos(ui::ZOrder::kTopMost, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
}

void View3DMixin::CopyData(const ui::CopyData& data) {
  owner_.GetDlgItem<ui::ScrollBar>(kBarTurn).SetScrollPos(data.IntAt(0), true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarTilt).SetScrollPos(data.IntAt(1), true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarMagnification).SetScrollPos(data.IntAt(2), true);
}

std::intptr_t View3DMixin::ViewChanged(std::intptr_t lparam) {
  if (lparam == 1) {
    redraw_();
    if (popup_) popup_->DrawViewAxes();
  }
  return 1;
}

}  // namespace gui::db
