#include "gui/images/image_view_3d.h"

#include <cmath>
#include <limits>

#include "gui/colordiff/common/view_modes.h"

namespace gui::images {

namespace ui = platform::ui;

PresetView PresetFor(graphs::ViewButton button, double offset_z) {
  struct Row {
    double turn, tilt;
    int h, v;
  };
  static constexpr Row kRows[] = {{-45, 15, 360, 375}, {90, 90, 495, 450}, {270, 0, 315, 360}, {0, 0, 405, 360}};
  const Row& r = kRows[static_cast<int>(button)];
  PresetView p;
  p.view.viewerDistance = 5000;
  p.view.offsetZ = offset_z;
  p.view.turnAngle = r.turn;
  p.view.tiltAngle = r.tilt;
  p.view.rollAngle = 0;
  p.view.scaleX = p.view.scaleY = p.view.scaleZ = 1;
  p.h = r.h;
  p.v = r.v;
  p.m = 100;
  return p;
}

double NearWheelDistance(int position) { return graphs::PerspectiveDistanceNear(position); }

double ImageWheelDistance(int position) { return colordiff::WheelDistance(core::ColourDiffDisplayMode, position); }

ImageView3D::ImageView3D(ui::Dialog& owner, ViewParams params) : owner_(owner), params_(std::move(params)) {
  if (!params_.remembered) params_.remembered = &own_remembered_;
}

ImageView3D::~ImageView3D() { Destroy(); }

void ImageView3D::Create() {
  popup_ = std::make_unique<graphs::C3DSettingDialog>(&owner_);
  popup_->CreatePopup();
  popup_->SetOwnerKind(params_.owner_kind);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(owner_, *popup_);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), owner_.GetDlgItem<ui::ScrollBar>(kBarTilt),
                       owner_.GetDlgItem<ui::ScrollBar>(kBarZoom));
  // The pop-up has registered the buttons' pictures by now.
  for (int id = kButtonTri; id <= kButtonLb; ++id) owner_.GetDlgItem<ui::Button>(id).AutoLoad();
  SetBarRange(owner_.GetDlgItem<ui::ScrollBar>(kBarTurn), graphs::kAngleBarMax, 5, 360);
  SetBarRange(owner_.GetDlgItem<ui::ScrollBar>(kBarTilt), graphs::kAngleBarMax, 5, 360);
  SetBarRange(owner_.GetDlgItem<ui::ScrollBar>(kBarZoom), graphs::kZoomBarMax, 5, params_.start_zoom);
}

void ImageView3D::Destroy() {
  mouse_.reset();
  if (popup_) popup_->DestroyWindow();
  popup_.reset();
}

void ImageView3D::Preset(graphs::ViewButton button) { ApplyPreset(PresetFor(button, params_.preset_offset_z)); }

void ImageView3D::ApplyPreset(const PresetView& p) {
  core::View3DState = p.view;
  owner_.GetDlgItem<ui::ScrollBar>(kBarTurn).SetScrollPos(p.h, true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarTilt).SetScrollPos(p.v, true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarZoom).SetScrollPos(p.m, true);
  Redraw();
}

bool ImageView3D::PresetButton(int id) {
  if (id < kButtonTri || id > kButtonLb) return false;
  Preset(static_cast<graphs::ViewButton>(id - kButtonTri));
  return true;
}

bool ImageView3D::Remember(bool horizontal, int pos) {
  int& last = horizontal ? params_.remembered->horizontal : params_.remembered->vertical;
  if (pos == last) return false;
  last = pos;
  return true;
}

bool ImageView3D::HScroll(int code, int pos, ui::ScrollBar bar) {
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
  if (Remember(true, p)) Redraw();
  return true;
}

bool ImageView3D::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kBarTilt) return false;
  if (code == ui::SB_ENDSCROLL) return true;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, graphs::kAngleBarMax);
  bar.SetScrollPos(p, true);
  core::View3DState.tiltAngle = p - 360;
  if (Remember(false, p)) Redraw();
  return true;
}

bool ImageView3D::Over(ui::Point pt) const {
  if (params_.mouse_allowed && !params_.mouse_allowed()) return false;
  ui::Rect r = owner_.GetDlgItem(params_.picture).GetWindowRect();
  ui::Window(owner_).ScreenToClient(&r);
  return pt.x > r.left && pt.x < r.right && pt.y > r.top && pt.y < r.bottom;
}

void ImageView3D::LeftDown(ui::Point pt) {
  if (mouse_ && Over(pt)) mouse_->LeftDown(pt);
}

void ImageView3D::RightDown(ui::Point pt) {
  if (mouse_ && Over(pt)) mouse_->RightDown(pt);
}

void ImageView3D::ButtonUp() {
  if (mouse_) mouse_->ButtonUp();
}

void ImageView3D::Move(ui::Point pt) {
  if (mouse_ && mouse_->Move(pt)) Redraw();
}

bool ImageView3D::Wheel(short delta, ui::Point pt) {
  if (!mouse_ || !Over(pt)) return false;
  mouse_->Wheel(delta, params_.wheel_distance ? params_.wheel_distance : NearWheelDistance);
  Redraw();
  return true;
}

void ImageView3D::DoubleClick(ui::Point pt) {
  if (!popup_ || !Over(pt)) return;
  const ui::Rect picture = owner_.GetDlgItem(params_.picture).GetWindowRect();
  const ui::Rect dialog = ui::Window(owner_).GetWindowRect();
  int x = picture.right, y = picture.top;
  if (params_.anchor == PopupAnchor::kLeftOfPicture) x = picture.left - 360;
  if (params_.anchor == PopupAnchor::kDialogCorner) {
    x = dialog.left;
    y = dialog.top;
  }
  popup_->SetWindowPos(ui::ZOrder::kTopMost, x, y, 0, 0, ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
}

void ImageView3D::CopyData(const ui::CopyData& data) {
  // A payload without three positions leaves the bars alone.
  if (data.IntCount() < 3) return;
  owner_.GetDlgItem<ui::ScrollBar>(kBarTurn).SetScrollPos(data.IntAt(0), true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarTilt).SetScrollPos(data.IntAt(1), true);
  owner_.GetDlgItem<ui::ScrollBar>(kBarZoom).SetScrollPos(data.IntAt(2), true);
}

std::intptr_t ImageView3D::ViewChanged(std::intptr_t lparam) {
  if (lparam == 1) Redraw();
  return 1;
}

void ImageView3D::DrawAxes() {
  if (popup_) popup_->DrawViewAxes();
}

}  // namespace gui::images
