/*
 * Turns a dialog's own rules into the policy the shared 3D view host runs on, once, when the host
 * is built. After that a left press goes to the shared host first and is followed by a redraw only
 * if that host took it. Apply writes a preset into the one shared view state and then moves the
 * bars to match.
 */
#include "gui/appearance/view_host.h"

#include "core/data/state/graph_view_state.h"

namespace gui::appearance {

void AddViewPresetButtons(std::vector<platform::ui::ControlTemplate>& c, int x, const std::array<int, 4>& y, int w,
                          int h) {
  static constexpr const char* kCaptions[4] = {"TRI", "AB", "LA", "LB"};
  for (int i = 0; i < 4; ++i)
    c.push_back({graphs::kView3DButtonTri + i, platform::ui::ControlKind::kOwnerDrawButton, kCaptions[i], x,
                 y[static_cast<std::size_t>(i)], w, h, platform::ui::WS_TABSTOP});
}

namespace ui = platform::ui;

namespace {

graphs::View3DHostPolicy PolicyOf(ui::Dialog& owner, ViewHost::Rules rules) {
  graphs::View3DHostPolicy policy;
  policy.owner_kind = rules.owner_kind;
  policy.bar_h = rules.bar_h;
  policy.bar_v = rules.bar_v;
  policy.bar_m = rules.bar_m;
  policy.bars_always_shown = true;
  policy.popup_parented = rules.popup_parented;
  policy.popup_topmost = rules.popup_topmost;
  policy.preset_buttons = rules.preset_buttons;
  policy.mouse_rules = rules.mouse;
  // The corner is worked out from the owner's window rectangle at each call, so it follows a
  // dialog that has been moved. The owner is held by reference and must outlive this policy.
  // Without a rule the policy's corner stays unset.
  if (rules.popup_corner)
    policy.popup_corner = [&owner, corner = std::move(rules.popup_corner)] { return corner(owner.GetWindowRect()); };
  policy.over = std::move(rules.over_graph);
  policy.redraw = std::move(rules.redraw);
  policy.end_scroll = graphs::View3DHostPolicy::EndScroll::kRedrawn;
  return policy;
}

}  // namespace

ViewHost::ViewHost(ui::Dialog& owner, Rules rules) : View3DHost(owner, PolicyOf(owner, std::move(rules))) {}

bool ViewHost::LeftDown(ui::Point pt) {
  if (!View3DHost::LeftDown(pt)) return false;
  Redraw();
  return true;
}

void ViewHost::Apply(const ViewPreset& preset, double scale) {
  auto& v = core::View3DState;
  v.viewerDistance = preset.distance;
  v.offsetX = preset.offset_x;
  v.offsetY = preset.offset_y;
  v.offsetZ = preset.offset_z;
  v.tiltAngle = preset.tilt;
  // A preset carries no roll, so any roll left from earlier turning is cleared here.
  v.rollAngle = 0;
  v.turnAngle = preset.turn;
  v.scaleX = v.scaleY = v.scaleZ = scale;
  MoveBars(preset.bar_h, preset.bar_v, preset.bar_m);
}

}  // namespace gui::appearance
