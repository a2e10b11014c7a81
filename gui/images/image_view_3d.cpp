/*
 * Turns a viewer's parameter record into the policy its graphs::View3DHost base runs on, and adds
 * the preset views and the test for unchanged bar positions. Bar messages enter through HScroll or
 * VScroll and go on to Scroll; the policy's scroll_redraws callback answers from RememberBar
 * whether a position is new. A preset runs the other way: it writes the shared core::View3DState,
 * moves the bars to agree and redraws.
 */
#include "gui/images/image_view_3d.h"

#include "gui/colordiff/common/view_modes.h"

namespace gui::images {

namespace ui = platform::ui;

PresetView PresetFor(graphs::ViewButton button, double offset_z) {
  struct Row {
    double turn, tilt;
    int h, v;
  };
  // Indexed by the ViewButton value, so the rows must keep that enum's order. The bar positions
  // follow from the angles: v is tilt + 360, and h is turn + 405, less a full turn where needed,
  // so turn 270 gives 675 - 360 = 315.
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

namespace {

graphs::View3DHostPolicy PolicyOf(ui::Dialog& owner, ViewParams params, ImageView3D& view) {
  graphs::View3DHostPolicy policy;
  policy.owner_kind = params.owner_kind;
  policy.bar_h = kBarTurn;
  policy.bar_v = kBarTilt;
  policy.bar_m = kBarZoom;
  policy.start_zoom = params.start_zoom;
  policy.preset_buttons = true;
  const int picture = params.picture;
  policy.over = [&owner, picture, allowed = std::move(params.mouse_allowed)](ui::Point pt) {
    if (allowed && !allowed()) return false;
    return graphs::PointOverControl(owner, picture, pt);
  };
  policy.popup_corner = [&owner, picture, anchor = params.anchor] {
    const ui::Rect r = owner.GetDlgItem(picture).GetWindowRect();
    if (anchor == PopupAnchor::kDialogCorner) {
      const ui::Rect dialog = ui::Window(owner).GetWindowRect();
      return ui::Point{dialog.left, dialog.top};
    }
    if (anchor == PopupAnchor::kInsidePictureRight) return ui::Point{r.right - 210, r.top};
    return ui::Point{anchor == PopupAnchor::kLeftOfPicture ? r.left - 360 : r.right, r.top};
  };
  policy.redraw = std::move(params.redraw);
  policy.wheel_distance = params.wheel_distance ? std::move(params.wheel_distance) : NearWheelDistance;
  // Only the reference is stored here. PolicyOf runs while the base class is being built, before
  // remembered_ is set, so this callback must not be called until the constructor has finished.
  policy.scroll_redraws = [&view](int bar_id, int position) { return view.RememberBar(bar_id, position); };
  policy.horizontal_asks_first = params.horizontal_asks_first;
  return policy;
}

}  // namespace

ImageView3D::ImageView3D(ui::Dialog& owner, ViewParams params)
    : View3DHost(owner, PolicyOf(owner, params, *this)),
      preset_offset_z_(params.preset_offset_z),
      remembered_(params.remembered ? params.remembered : &own_remembered_) {}

void ImageView3D::Preset(graphs::ViewButton button) { ApplyPreset(PresetFor(button, preset_offset_z_)); }

void ImageView3D::ApplyPreset(const PresetView& p) {
  core::View3DState = p.view;
  MoveBars(p.h, p.v, p.m);
  Redraw();
}

bool ImageView3D::PresetButton(int id) {
  if (id < kButtonTri || id > kButtonLb) return false;
  // The cast needs the four button ids to stay consecutive and in ViewButton order: id 1054 gives
  // value 2.
  Preset(static_cast<graphs::ViewButton>(id - kButtonTri));
  return true;
}

bool ImageView3D::Remember(bool horizontal, int pos) {
  int& last = horizontal ? remembered_->horizontal : remembered_->vertical;
  if (pos == last) return false;
  last = pos;
  return true;
}

bool ImageView3D::RememberBar(int bar_id, int pos) {
  // Without per_bar the magnification bar is compared with the last turn position too, as both use
  // the horizontal word.
  if (!remembered_->per_bar || bar_id != kBarZoom) return Remember(bar_id != kBarTilt, pos);
  if (pos == remembered_->zoom) return false;
  remembered_->zoom = pos;
  return true;
}

bool ImageView3D::HScroll(int code, int pos, ui::ScrollBar bar) {
  return bar.GetDlgCtrlID() != kBarTilt && Scroll(code, pos, bar);
}

bool ImageView3D::VScroll(int code, int pos, ui::ScrollBar bar) {
  return bar.GetDlgCtrlID() == kBarTilt && Scroll(code, pos, bar);
}

}  // namespace gui::images
