#include "gui/colordiff/common/view_control.h"

#include <algorithm>

#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/colordiff/common/view_modes.h"

namespace gui::colordiff {

namespace ui = platform::ui;

namespace {

graphs::View3DHostPolicy PolicyOf(ui::Dialog& owner, int picture, int owner_kind, std::function<void()> repaint) {
  graphs::View3DHostPolicy policy;
  policy.owner_kind = owner_kind;
  policy.bar_h = kBarTurn;
  policy.bar_v = kBarTilt;
  policy.bar_m = kBarZoom;
  policy.preset_buttons = true;
  // A press counts over the picture as it lies on the window, so that every pixel of the graph
  // starts a drag and none beside it does.
  policy.over = [&owner, picture](ui::Point pt) {
    return IsViewMode(core::ColourDiffDisplayMode) && graphs::PointOverControl(owner, picture, pt);
  };
  // Beside the picture.
  policy.popup_corner = [&owner, picture] {
    const ui::Rect outer = ui::Window(owner).GetWindowRect();
    const ui::Rect client = owner.GetDlgItem(picture).GetClientRect();
    return ui::Point{outer.left + client.Width() + 2, outer.top + 5};
  };
  policy.redraw = std::move(repaint);
  policy.wheel_distance = [](int p) { return WheelDistance(core::ColourDiffDisplayMode, p); };
  return policy;
}

}  // namespace

ColourDiffView::ColourDiffView(ui::Dialog& owner, int picture, int owner_kind, std::function<void()> repaint)
    : View3DHost(owner, PolicyOf(owner, picture, owner_kind, std::move(repaint))), owner_kind_(owner_kind) {}

void ColourDiffView::Preset(graphs::ViewButton button) {
  const int perspective = Popup() ? Popup()->Positions().p : 200;
  const auto action = graphs::ViewPresetFor(owner_kind_, button, perspective);
  auto& view = core::View3DState;
  if (action && action->write == graphs::ViewPresetAction::Write::kView) {
    view = action->view;
    view.scaleX = view.scaleY = view.scaleZ = 1;
    MoveBars(action->bars.h, action->bars.v, action->bars.m);
  } else if (owner_kind_ != graphs::kOwnerMultiAngleColourDiff) {
    // The multi-angle viewer's modes without a preset keep their scales; the others reset them.
    view.scaleX = view.scaleY = view.scaleZ = 1;
  }
  Redraw();
}

bool ColourDiffView::HScroll(int code, int pos, ui::ScrollBar bar) {
  return bar.GetDlgCtrlID() != kBarTilt && Scroll(code, pos, bar);
}

bool ColourDiffView::VScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kBarTilt) return false;
  // The elevation bar takes its own position again at the end of a scroll (the horizontal
  // bars drop theirs).
  if (code == ui::SB_ENDSCROLL &&
      (owner_kind_ == graphs::kOwnerMultiAngleColourDiff || owner_kind_ == graphs::kOwnerColourDiff))
    code = ui::SB_THUMBPOSITION, pos = bar.GetScrollPos();
  return Scroll(code, pos, bar);
}

void ColourDiffView::ScaleUp() {
  const int last = last_step_(core::ColourDiffDisplayMode);
  if (last < 0) return;
  core::ColorDiffAutoScale = 0;
  if (core::ColorDiffScaleIndex < last) ++core::ColorDiffScaleIndex;
  Redraw();
}

void ColourDiffView::ScaleDown() {
  if (last_step_(core::ColourDiffDisplayMode) < 0) return;
  core::ColorDiffAutoScale = 0;
  if (core::ColorDiffScaleIndex > 0) --core::ColorDiffScaleIndex;
  Redraw();
}

void ColourDiffView::ScaleAuto() {
  if (last_step_(core::ColourDiffDisplayMode) < 0) return;
  core::ColorDiffAutoScale = 1;
  Redraw();
}

}  // namespace gui::colordiff
