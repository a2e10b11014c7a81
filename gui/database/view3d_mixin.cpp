#include "gui/database/view3d_mixin.h"

#include "core/data/state/graph_view_state.h"
#include "platform/ui/controls.h"

namespace gui::database {

namespace ui = platform::ui;

namespace {

graphs::View3DHostPolicy PolicyOf(std::function<bool(ui::Point)> inside, std::function<void()> redraw) {
  graphs::View3DHostPolicy policy;
  policy.bar_h = kBarTurn;
  policy.bar_v = kBarTilt;
  policy.bar_m = kBarMagnification;
  policy.over = std::move(inside);
  policy.redraw = std::move(redraw);
  policy.axes_follow = true;
  policy.preset_buttons = true;
  // The pop-up stays owned by the view: an unowned window would be blocked by the modal view
  // and its bars and buttons could not be used.
  return policy;
}

}  // namespace

View3DMixin::View3DMixin(ui::Dialog& owner, View3DWindow window, std::function<bool(ui::Point)> inside,
                         std::function<void()> redraw)
    : View3DHost(owner, PolicyOf(std::move(inside), std::move(redraw))), window_(window) {}

void View3DMixin::Create(int owner_kind) {
  policy().owner_kind = owner_kind;
  View3DHost::Create();
}

bool View3DMixin::Scroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  const ViewBarStep step = StepViewBar(window_, id, code, bar.GetScrollPos(), pos);
  if (!step.handled) return false;
  bar.SetScrollPos(step.position, true);
  // An offset goes no further than its bar, whose page keeps the axis's end in view.
  const bool offset = id == kBarOffsetX || id == kBarOffsetY || id == kBarOffsetZ;
  ApplyViewBar(window_, id, offset ? bar.GetScrollPos() : step.position);
  if (step.redraw) Redraw();
  return true;
}

void View3DMixin::Preset(graphs::ViewButton button) {
  // The pop-up writes the view, moves its bars and sends them here (CopyData, ViewChanged).
  if (auto* popup = Popup()) popup->ApplyViewButton(button);
}

}  // namespace gui::database
