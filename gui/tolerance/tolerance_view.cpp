#include "gui/tolerance/tolerance_view.h"

#include "core/data/state/graph_view_state.h"

namespace gui::tolerance {

namespace ui = platform::ui;

namespace {

// The view buttons' rows: turn, roll and tilt, then the positions of the dialog's bars. The
// vertical bar reads tilt + 345, while a drag takes the tilt from position - 360.
struct ViewRow {
  double turn, roll, tilt;
  int h, v;
};
constexpr ViewRow kViewRows[2][4] = {
    {{-45, 0, 15, 360, 360}, {90, 0, 90, 495, 435}, {90, 0, 0, 495, 345}, {0, 0, 0, 405, 345}},
    {{-45, 0, 15, 360, 375}, {270, 0, 90, 315, 450}, {270, 0, 0, 315, 360}, {0, 0, 0, 405, 360}},
};
struct ViewKind {
  double distance, offset, scale;
  int m;
};
constexpr ViewKind kViewKinds[2] = {{6000, 0, 1, 100}, {1500, -200, 0.8, 80}};

graphs::View3DHostPolicy PolicyOf(std::function<bool(ui::Point)> inside, std::function<void()> redraw) {
  graphs::View3DHostPolicy policy;
  // The 3D settings pop-up is owned by the editor rather than created without a parent: an
  // owned window stays above the modal editor it steers, where a free one can fall behind it.
  policy.popup_parented = true;
  policy.preset_buttons = true;
  policy.tilt_bar_offset = 345;
  policy.over = std::move(inside);
  policy.redraw = std::move(redraw);
  policy.end_scroll = graphs::View3DHostPolicy::EndScroll::kRedrawn;
  return policy;
}

}  // namespace

ToleranceView::ToleranceView(ui::Dialog& owner, std::function<bool(ui::Point)> inside, std::function<void()> redraw)
    : View3DHost(owner, PolicyOf(std::move(inside), std::move(redraw))) {}

void ToleranceView::Create(int owner_kind) {
  policy().owner_kind = owner_kind;
  View3DHost::Create();
}

void ToleranceView::Preset(int button_id, int kind) {
  if (button_id < kViewButtonTri || button_id > kViewButtonLb) return;
  kind = kind == 1 ? 1 : 0;
  const ViewRow& row = kViewRows[kind][button_id - kViewButtonTri];
  const ViewKind& k = kViewKinds[kind];
  auto& view = core::View3DState;
  view.viewerDistance = k.distance;
  view.offsetX = view.offsetY = view.offsetZ = k.offset;
  view.turnAngle = row.turn;
  view.rollAngle = row.roll;
  view.tiltAngle = row.tilt;
  view.scaleX = view.scaleY = view.scaleZ = k.scale;
  MoveBars(row.h, row.v, k.m);
  Redraw();
}

void ToleranceView::HScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kViewBarVertical) Scroll(code, pos, bar);
}

void ToleranceView::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() == kViewBarVertical) Scroll(code, pos, bar);
}

void ToleranceView::LeftDown(ui::Point pt) {
  if (View3DHost::LeftDown(pt)) Redraw();
}

void ToleranceView::RightDown(ui::Point pt) {
  if (View3DHost::RightDown(pt)) Redraw();
}

}  // namespace gui::tolerance
