#include "gui/graphs/view3d_host.h"

#include "core/data/state/graph_view_state.h"
#include "platform/ui/controls.h"

namespace gui::graphs {

namespace ui = platform::ui;

void SetBarRange(ui::ScrollBar bar, int max, int page, int pos, unsigned extra_mask) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | extra_mask;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = pos;
  bar.SetScrollInfo(info, true);
}

bool PointOverControl(const ui::Dialog& owner, int id, ui::Point pt) {
  ui::Rect r = owner.GetDlgItem(id).GetWindowRect();
  ui::Window(owner).ScreenToClient(&r);
  return pt.x > r.left && pt.x < r.right && pt.y > r.top && pt.y < r.bottom;
}

View3DHost::View3DHost(ui::Dialog& owner, View3DHostPolicy policy) : owner_(owner), policy_(std::move(policy)) {}

View3DHost::~View3DHost() { Destroy(); }

void View3DHost::CreatePopup() {
  popup_ = std::make_unique<C3DSettingDialog>(policy_.popup_parented ? &owner_ : nullptr);
  popup_->CreatePopup();
  popup_->SetOwnerKind(policy_.owner_kind);
}

void View3DHost::BindControls() {
  if (!popup_) CreatePopup();
  mouse_ = std::make_unique<View3DMouseControl>(owner_, *popup_, policy_.mouse_rules);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_h), owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_v),
                       owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_m));
  // The pop-up has registered the buttons' pictures by now.
  if (policy_.preset_buttons)
    for (int id = kView3DButtonTri; id <= kView3DButtonLb; ++id) owner_.GetDlgItem<ui::Button>(id).AutoLoad();
  ResetBars();
}

void View3DHost::ResetBars() {
  const unsigned extra = policy_.bars_always_shown ? ui::SIF_DISABLENOSCROLL : 0u;
  SetBarRange(owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_h), kAngleBarMax, 5, 360, extra);
  SetBarRange(owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_v), kAngleBarMax, 5, 360, extra);
  SetBarRange(owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_m), kZoomBarMax, 5, policy_.start_zoom, extra);
}

void View3DHost::Destroy() {
  mouse_.reset();
  if (popup_) popup_->DestroyWindow();
  popup_.reset();
}

void View3DHost::DrawAxes() {
  if (popup_) popup_->DrawViewAxes();
}

void View3DHost::ViewMoved() {
  Redraw();
  if (policy_.axes_follow) DrawAxes();
}

bool View3DHost::Over(ui::Point pt) const { return policy_.over && policy_.over(pt); }

bool View3DHost::LeftDown(ui::Point pt) {
  if (!mouse_ || !Over(pt)) return false;
  mouse_->LeftDown(pt);
  return true;
}

bool View3DHost::RightDown(ui::Point pt) {
  if (!mouse_ || !Over(pt)) return false;
  mouse_->RightDown(pt);
  return true;
}

void View3DHost::ButtonUp() {
  if (mouse_) mouse_->ButtonUp();
}

void View3DHost::Release(bool left) {
  if (mouse_) mouse_->Release(left);
}

void View3DHost::Move(ui::Point pt) {
  // A move with both drags on turns, then magnifies, and shows the result once: a picture
  // between the two would be replaced before it could be seen.
  if (!mouse_ || !mouse_->Move(pt)) return;
  if (!policy_.coalesce_moves) {
    ViewMoved();
    return;
  }
  // The moves of one pass change the view; the posted repaint draws it once.
  if (move_repaint_posted_) return;
  move_repaint_posted_ = ui::Window(owner_).PostMessage(kViewRedrawMessage, 0, kMoveRepaint);
  if (!move_repaint_posted_) ViewMoved();
}

bool View3DHost::Wheel(short delta, ui::Point pt) {
  // The point is the client point under the cursor, the one the graph's area is in: taken from
  // the window's outer corner it would be off by the caption and the border. Outside the area
  // the turn is left to the window: it moves nothing but a window larger than the screen, which
  // it scrolls so that the rest of it can be reached.
  if (!mouse_ || !Over(pt)) return false;
  if (policy_.wheel_distance)
    mouse_->Wheel(delta, policy_.wheel_distance);
  else
    mouse_->Wheel(delta, [](int p) { return PerspectiveDistanceNear(p); });
  if (policy_.after_wheel) policy_.after_wheel();
  ViewMoved();
  return true;
}

bool View3DHost::DoubleClick(ui::Point pt) {
  if (!popup_ || !Over(pt)) return false;
  unsigned flags = ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW;
  ui::Point corner{};
  if (policy_.popup_corner)
    corner = policy_.popup_corner();
  else
    flags |= ui::SWP_NOMOVE;
  popup_->SetWindowPos(policy_.popup_topmost ? ui::ZOrder::kTopMost : ui::ZOrder::kTop, corner.x, corner.y, 0, 0,
                       flags);
  return true;
}

bool View3DHost::Scroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != policy_.bar_h && id != policy_.bar_v && id != policy_.bar_m) return false;
  const bool end = code == ui::SB_ENDSCROLL;
  if (end && policy_.end_scroll == View3DHostPolicy::EndScroll::kIgnored) return true;
  const int p = StepScrollPosition(bar.GetScrollPos(), code, pos, id == policy_.bar_m ? kZoomBarMax : kAngleBarMax);
  const bool asked = policy_.horizontal_asks_first && id != policy_.bar_v && policy_.scroll_redraws;
  if (asked && !policy_.scroll_redraws(id, p)) return true;
  bar.SetScrollPos(p, true);
  auto& view = core::View3DState;
  if (id == policy_.bar_h)
    view.turnAngle = p - 405;
  else if (id == policy_.bar_v)
    view.tiltAngle = p - policy_.tilt_bar_offset;
  else
    view.scaleX = view.scaleY = view.scaleZ = p / 100.0;
  if (end && policy_.end_scroll == View3DHostPolicy::EndScroll::kApplied) return true;
  if (asked || !policy_.scroll_redraws || policy_.scroll_redraws(id, p)) Redraw();
  return true;
}

void View3DHost::MoveBars(int h, int v, int m) {
  owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_h).SetScrollPos(h, true);
  owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_v).SetScrollPos(v, true);
  owner_.GetDlgItem<ui::ScrollBar>(policy_.bar_m).SetScrollPos(m, true);
}

void View3DHost::CopyData(const ui::CopyData& data) {
  if (data.IntCount() < 3) return;
  MoveBars(data.IntAt(0), data.IntAt(1), data.IntAt(2));
}

std::intptr_t View3DHost::ViewChanged(std::intptr_t lparam) {
  if (lparam == kMoveRepaint) {
    if (move_repaint_posted_) {
      move_repaint_posted_ = false;
      ViewMoved();
    }
    return 1;
  }
  if (lparam == 1) ViewMoved();
  return 1;
}

}  // namespace gui::graphs
