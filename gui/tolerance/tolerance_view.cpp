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

void SetBar(ui::ScrollBar bar, int max, int pos) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = 5;
  info.nPos = pos;
  bar.SetScrollInfo(info, true);
}

}  // namespace

ToleranceView::ToleranceView(ui::Dialog& owner, std::function<bool(ui::Point)> inside, std::function<void()> redraw)
    : owner_(owner), inside_(std::move(inside)), redraw_(std::move(redraw)) {}

ToleranceView::~ToleranceView() { Destroy(); }

void ToleranceView::Create(int owner_kind) {
  popup_ = std::make_unique<graphs::C3DSettingDialog>(&owner_);
  popup_->CreatePopup();
  popup_->SetOwnerKind(owner_kind);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(owner_, *popup_);
  mouse_->SetOwnerBars(owner_.GetDlgItem<ui::ScrollBar>(kViewBarHorizontal),
                       owner_.GetDlgItem<ui::ScrollBar>(kViewBarVertical),
                       owner_.GetDlgItem<ui::ScrollBar>(kViewBarZoom));
  // The pop-up has registered the buttons' pictures by now.
  for (int id = kViewButtonTri; id <= kViewButtonLb; ++id) owner_.GetDlgItem<ui::Button>(id).AutoLoad();
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(kViewBarHorizontal), graphs::kAngleBarMax, 360);
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(kViewBarVertical), graphs::kAngleBarMax, 360);
  SetBar(owner_.GetDlgItem<ui::ScrollBar>(kViewBarZoom), graphs::kZoomBarMax, 100);
}

void ToleranceView::Destroy() {
  mouse_.reset();
  if (popup_) popup_->DestroyWindow();
  popup_.reset();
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
  owner_.GetDlgItem<ui::ScrollBar>(kViewBarHorizontal).SetScrollPos(row.h, true);
  owner_.GetDlgItem<ui::ScrollBar>(kViewBarVertical).SetScrollPos(row.v, true);
  owner_.GetDlgItem<ui::ScrollBar>(kViewBarZoom).SetScrollPos(k.m, true);
  redraw_();
}

void ToleranceView::HScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kViewBarHorizontal && id != kViewBarZoom) return;
  const int max = id == kViewBarHorizontal ? graphs::kAngleBarMax : graphs::kZoomBarMax;
  bar.SetScrollPos(graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, max), true);
  const int p = bar.GetScrollPos();
  auto& view = core::View3DState;
  if (id == kViewBarHorizontal) {
    view.turnAngle = p - 405;
  } else {
    view.scaleX = view.scaleY = view.scaleZ = p / 100.0;
  }
  redraw_();
}

void ToleranceView::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kViewBarVertical) return;
  bar.SetScrollPos(graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, graphs::kAngleBarMax), true);
  core::View3DState.tiltAngle = bar.GetScrollPos() - 345;
  redraw_();
}

void ToleranceView::LeftDown(ui::Point pt) {
  if (!mouse_ || !inside_(pt)) return;
  mouse_->LeftDown(pt);
  redraw_();
}

void ToleranceView::RightDown(ui::Point pt) {
  if (!mouse_ || !inside_(pt)) return;
  mouse_->RightDown(pt);
  redraw_();
}

void ToleranceView::ButtonUp() {
  if (mouse_) mouse_->ButtonUp();
}

void ToleranceView::Move(ui::Point pt) {
  if (mouse_ && mouse_->Move(pt)) redraw_();
}

// The hit test takes the client point: the chart areas are client pixels.
bool ToleranceView::Wheel(short delta, ui::Point pt) {
  if (!mouse_ || !inside_(pt)) return false;
  mouse_->Wheel(delta, [](int p) { return graphs::PerspectiveDistanceNear(p); });
  redraw_();
  return true;
}

void ToleranceView::DoubleClick(ui::Point pt) {
  if (popup_ && inside_(pt))
    popup_->SetWindowPos(ui::ZOrder::kTopMost, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
}

void ToleranceView::CopyData(const ui::CopyData& data) {
  owner_.GetDlgItem<ui::ScrollBar>(kViewBarHorizontal).SetScrollPos(data.IntAt(0), true);
  owner_.GetDlgItem<ui::ScrollBar>(kViewBarVertical).SetScrollPos(data.IntAt(1), true);
  owner_.GetDlgItem<ui::ScrollBar>(kViewBarZoom).SetScrollPos(data.IntAt(2), true);
}

std::intptr_t ToleranceView::ViewChanged(std::intptr_t lparam) {
  if (lparam == 1) redraw_();
  return 1;
}

}  // namespace gui::tolerance
