#include "gui/colordiff/common/view_control.h"

#include <algorithm>

#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/colordiff/common/view_modes.h"

namespace gui::colordiff {

namespace ui = platform::ui;

namespace {

void SetBar(ui::ScrollBar bar, int max, int pos) { SetBarRange(bar, max, 5, pos); }

}  // namespace

void SetBarRange(ui::ScrollBar bar, int max, int page, int pos) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = pos;
  bar.SetScrollInfo(info, true);
}

ColourDiffView::ColourDiffView(ui::Dialog& owner, int picture, int owner_kind, std::function<void()> repaint)
    : owner_(owner), picture_(picture), owner_kind_(owner_kind), repaint_(std::move(repaint)) {}

ColourDiffView::~ColourDiffView() { Destroy(); }

void ColourDiffView::Create() {
  popup_ = std::make_unique<graphs::C3DSettingDialog>(&owner_);
  popup_->CreatePopup();
  popup_->SetOwnerKind(owner_kind_);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(owner_, *popup_);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), owner_.GetDlgItem<ui::ScrollBar>(kBarTilt),
                       owner_.GetDlgItem<ui::ScrollBar>(kBarZoom));
  // The pop-up has registered the buttons' pictures by now.
  for (int id = kButtonTri; id <= kButtonLb; ++id) owner_.GetDlgItem<ui::Button>(id).AutoLoad();
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), graphs::kAngleBarMax, 360);
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(kBarTilt), graphs::kAngleBarMax, 360);
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(kBarZoom), graphs::kZoomBarMax, 100);
}

void ColourDiffView::Destroy() {
  mouse_.reset();
  if (popup_) popup_->DestroyWindow();
  popup_.reset();
}

void ColourDiffView::Preset(graphs::ViewButton button) {
  const int perspective = popup_ ? popup_->Positions().p : 200;
  const auto action = graphs::ViewPresetFor(owner_kind_, button, perspective);
  auto& view = core::View3DState;
  if (action && action->write == graphs::ViewPresetAction::Write::kView) {
    view = action->view;
    view.scaleX = view.scaleY = view.scaleZ = 1;
    SetBar(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), graphs::kAngleBarMax, action->bars.h);
    SetBar(owner_.GetDlgItem<ui::ScrollBar>(kBarTilt), graphs::kAngleBarMax, action->bars.v);
    SetBar(owner_.GetDlgItem<ui::ScrollBar>(kBarZoom), graphs::kZoomBarMax, action->bars.m);
  } else {
    view.scaleX = view.scaleY = view.scaleZ = 1;
  }
  repaint_();
}

bool ColourDiffView::HScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kBarTurn && id != kBarZoom) return false;
  if (code == ui::SB_ENDSCROLL) return true;
  const int max = id == kBarTurn ? graphs::kAngleBarMax : graphs::kZoomBarMax;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, max);
  bar.SetScrollPos(p, true);
  auto& view = core::View3DState;
  if (id == kBarTurn)
    view.turnAngle = p - 405;
  else
    view.scaleX = view.scaleY = view.scaleZ = p / 100.0;
  repaint_();
  return true;
}

bool ColourDiffView::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kBarTilt) return false;
  if (code == ui::SB_ENDSCROLL) return true;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, graphs::kAngleBarMax);
  bar.SetScrollPos(p, true);
  core::View3DState.tiltAngle = p - 360;
  repaint_();
  return true;
}

void ColourDiffView::ScaleUp() {
  const int last = last_step_(core::ColourDiffDisplayMode);
  if (last < 0) return;
  core::ColorDiffAutoScale = 0;
  if (core::ColorDiffScaleIndex < last) ++core::ColorDiffScaleIndex;
  repaint_();
}

void ColourDiffView::ScaleDown() {
  if (last_step_(core::ColourDiffDisplayMode) < 0) return;
  core::ColorDiffAutoScale = 0;
  if (core::ColorDiffScaleIndex > 0) --core::ColorDiffScaleIndex;
  repaint_();
}

void ColourDiffView::ScaleAuto() {
  if (last_step_(core::ColourDiffDisplayMode) < 0) return;
  core::ColorDiffAutoScale = 1;
  repaint_();
}

bool ColourDiffView::Active(ui::Point pt) const {
  if (!IsViewMode(core::ColourDiffDisplayMode)) return false;
  ui::Window picture = owner_.GetDlgItem(picture_);
  ui::Rect r = picture.GetWindowRect();
  ui::Window(owner_).ScreenToClient(&r);
  return pt.x > r.left && pt.x < r.right && pt.y > r.top && pt.y < r.bottom;
}

void ColourDiffView::LeftDown(ui::Point pt) {
  if (mouse_ && Active(pt)) mouse_->LeftDown(pt);
}

void ColourDiffView::RightDown(ui::Point pt) {
  if (mouse_ && Active(pt)) mouse_->RightDown(pt);
}

void ColourDiffView::ButtonUp() {
  if (mouse_) mouse_->ButtonUp();
}

namespace {

// The lParam of the repaint a coalesced move posts to the owner.
constexpr std::intptr_t kMoveRepaint = 2;

}  // namespace

void ColourDiffView::Move(ui::Point pt) {
  if (!mouse_ || !mouse_->Move(pt)) return;
  if (!coalesce_moves_) {
    repaint_();
    return;
  }
  if (move_repaint_posted_) return;
  move_repaint_posted_ = ui::Window(owner_).PostMessage(graphs::kViewRedrawMessage, 0, kMoveRepaint);
  if (!move_repaint_posted_) repaint_();
}

bool ColourDiffView::Wheel(short delta, ui::Point pt) {
  if (!mouse_ || !Active(pt)) return false;
  const int mode = core::ColourDiffDisplayMode;
  mouse_->Wheel(delta, [mode](int p) { return WheelDistance(mode, p); });
  repaint_();
  return true;
}

void ColourDiffView::DoubleClick(ui::Point pt) {
  if (!popup_ || !Active(pt)) return;
  const ui::Rect outer = ui::Window(owner_).GetWindowRect();
  const ui::Rect client = owner_.GetDlgItem(picture_).GetClientRect();
  popup_->SetWindowPos(ui::ZOrder::kTopMost, outer.left + client.Width() + 2, outer.top + 5, 0, 0,
                       ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
}

void ColourDiffView::CopyData(const ui::CopyData& data) {
  owner_.GetDlgItem<ui::ScrollBar>(kBarTurn).SetScrollPos(data.IntAt(0), true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarTilt).SetScrollPos(data.IntAt(1), true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarZoom).SetScrollPos(data.IntAt(2), true);
}

std::intptr_t ColourDiffView::ViewChanged(std::intptr_t lparam) {
  if (lparam == kMoveRepaint) {
    if (move_repaint_posted_) {
      move_repaint_posted_ = false;
      repaint_();
    }
    return 1;
  }
  if (lparam == 1) repaint_();
  return 1;
}

}  // namespace gui::colordiff
