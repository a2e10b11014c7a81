/*
 * Turns a press of a view button into a ViewPresetAction, a plain description of what to write,
 * move and show, without touching a window or the shared view itself. The owner kind picks a
 * selector from the core state, kind and selector together pick a row of kRows, and row and button
 * give angles, offsets, scales, distance and bar positions. A pair without a row falls back to
 * DefaultFor, which leaves angles and bars alone. SetStandardView stands apart from this path and
 * writes the shared view directly.
 */
#include "gui/graphs/view3d_presets.h"

#include <array>
#include <initializer_list>

namespace gui::graphs {

namespace {

// FindRow compares this like any other selector, so it has to stay outside the values the real
// selectors can take.
constexpr int kNoSelector = -1000;

// Turn angles and horizontal bar positions are stored side by side and not derived from each
// other. They are linked by position = turn + 405: in the first row 90 goes with 495, and in the
// fourth 270 goes with 315, because 270 is the same direction as -90.
struct PresetRow {
  std::initializer_list<int> kinds;
  std::initializer_list<int> selectors;  // {kNoSelector}: the owner has none
  double ox, oy, oz;
  double scale;
  double distance;
  int m_tri_ab, m_la_lb;
  int m_shown;  // -1: the bar position
  double ab_turn;
  int ab_h;
  double la_turn;
  int la_h;
  // The colour-difference viewers' own view buttons know these modes; the pop-up's do not.
  bool viewer_only = false;
};

// clang-format off
const PresetRow kRows[] = {
    {{1, 2}, {0, 1}, 0, 0, 0, 1, 6000, 100, 100, -1, 90, 495, 90, 495},
    {{1}, {2}, -150, -150, -150, 1, 1500, 100, 100, -1, -90, 315, -90, 315},
    {{2}, {2}, -150, -150, -150, 0.5, 1500, 50, 50, -1, -90, 315, -90, 315},
    {{3}, {0}, -150, -150, -150, 1, 1500, 100, 100, -1, 270, 315, 270, 315},
    {{3}, {1}, 0, 0, -1000, 1, 5000, 100, 100, -1, 90, 495, 90, 495},
    {{4, 18}, {kNoSelector}, 0, 0, 0, 1, 6000, 100, 100, -1, 90, 495, 90, 495},
    {{5, 7, 8}, {0, 1}, 0, 0, 0, 1, 6000, 100, 100, -1, 90, 495, 270, 315},
    {{8}, {2}, 0, 0, -750, 1, 5000, 100, 100, -1, 90, 495, 270, 315, true},
    {{5, 7, 8}, {2, 17, 20}, 0, 0, -1000, 1, 5000, 100, 100, -1, 90, 495, 270, 315},
    {{5, 8}, {8}, 0, 0, 0, 1, 6000, 100, 100, -1, 90, 495, 270, 315},
    {{5}, {24, 25}, 0, 0, 0, 1, 6000, 100, 100, -1, 90, 495, 270, 315, true},
    {{5, 8}, {3, 16}, -150, -150, -150, 1, 1500, 100, 100, -1, 270, 315, 270, 315},
    {{8}, {21}, -150, -150, -150, 1, 1500, 100, 100, -1, 270, 315, 270, 315, true},
    {{7}, {3, 8, 16}, -1500, -1500, -1500, 1, 15000, 100, 100, -1, 270, 315, 270, 315},
    {{6}, {1, 3, 6}, 0, 0, -1000, 1, 5000, 100, 100, -1, 90, 495, 90, 495},
    {{6}, {8}, -1500, -1500, -1500, 1, 15000, 100, 100, 70, 270, 315, 270, 315},
    {{6}, {9, 10, 22}, 0, 0, 0, 1, 5000, 100, 100, -1, 90, 495, 90, 495},
    {{6}, {16}, -1500, -1500, -1500, 1, 15000, 100, 70, 70, 270, 315, 270, 495},
    {{9}, {kNoSelector}, -1800, -1000, -1000, 0.7, 6000, 70, 70, -1, 0, 405, 0, 405},
    {{10}, {kNoSelector}, -150, -150, -150, 1, 1500, 100, 100, -1, 270, 315, 270, 315},
    {{11}, {kNoSelector}, -150, -150, -150, 0.6, 2000, 60, 60, -1, 270, 315, 270, 315},
    {{12, 13}, {kNoSelector}, 0, 0, -1000, 1, 5000, 100, 100, -1, 90, 495, 270, 315},
    {{14, 19}, {5}, 0, 0, -1000, 1, 5000, 100, 100, -1, 90, 495, 270, 315},
    {{14}, {7}, -512, -384, -200, 0.9, 3000, 60, 60, -1, 0, 405, 270, 315},
    {{19}, {7}, -640, -480, -300, 0.9, 3000, 60, 60, -1, 0, 405, 270, 315},
    {{15, 16}, {0}, 0, 0, -1000, 1, 5000, 100, 100, -1, 90, 495, 90, 495},
    {{15}, {1}, -150, -150, -150, 1, 1500, 100, 100, -1, 270, 315, 270, 315},
    {{16}, {1}, -300, -300, -300, 1, 1500, 100, 100, -1, 270, 315, 270, 315},
    {{17}, {0}, 0, 0, -500, 1, 5000, 100, 100, -1, 90, 495, 90, 495},
    {{17}, {1}, 0, 0, -500, 1, 5000, 100, 100, -1, 90, 315, 90, 315},
};
// clang-format on

bool Contains(std::initializer_list<int> list, int value) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

int CurrentPane() {
  // The pane number is shared state and serves as an array index, so a value out of range falls
  // back to pane 0.
  const int pane = core::AppearanceGraphPane;
  return pane >= 0 && pane < core::kAppearancePanes ? pane : 0;
}

// The selector an owner kind's presets depend on; kNoSelector for owners without one.
int SelectorOf(int owner_kind) {
  switch (owner_kind) {
    case 1:
      return core::GraphSimDisplayMode;
    case 2:
      return core::GraphSimAppDisplayMode;
    case 3:
      return core::MeasureGraphMode;
    case 5:
    case 7:
    case 8:
      return core::ColourDiffDisplayMode;
    case 6:
      return core::AppearancePaneGraphKinds[CurrentPane()];
    case 14:
      return core::MicroscopeImageKind;
    case 15:
      return core::AppearanceSimDisplayMode;
    case 16:
      return core::BrdfDisplayMode;
    case 17:
      return core::BrdfImageDisplayMode;
    case 19:
      return core::TopographyImageKind;
    default:
      return kNoSelector;
  }
}

// The first matching row wins, so the order of kRows matters. Kind 8 with selector 2 matches two
// rows: the viewer's buttons stop at the viewer_only one with a Z offset of -750, while the pop-up
// skips it and gets the later one with -1000.
const PresetRow* FindRow(int owner_kind, int selector, bool popup) {
  for (const auto& row : kRows)
    if (Contains(row.kinds, owner_kind) && Contains(row.selectors, selector) && !(popup && row.viewer_only))
      return &row;
  return nullptr;
}

int ButtonIndex(ViewButton b) { return static_cast<int>(b); }

// The four positions an owner kind shows and sends for a selector value without a preset.
std::optional<ViewPresetAction> DefaultFor(int owner_kind, ViewButton button, int current_p) {
  using W = ViewPresetAction::Write;
  // move_bars stays false on this path, so the bars keep their places while the positions below go
  // to the edits and the owner.
  ViewPresetAction a;
  std::array<ViewBarPositions, 4> shown{};
  switch (owner_kind) {
    case 1:
      a.write = W::kScalesToOne;
      // LA and LB hand the current perspective position back unchanged; TRI and AB give a fixed
      // 200.
      shown = {{{360, 375, 100, 200}, {315, 450, 100, 200}, {315, 360, 100, current_p}, {405, 360, 100, current_p}}};
      break;
    case 2:
    case 3:
      // Kinds 2 and 3 share their positions, but only kind 3 has its scales reset.
      a.write = owner_kind == 3 ? W::kScalesToOne : W::kNothing;
      shown = {{{315, 450, 100, 200}, {315, 450, 100, 200}, {315, 360, 100, 200}, {405, 360, 100, 200}}};
      break;
    case 5:
    case 7:
    case 6:
      a.write = owner_kind == 6 ? W::kNothing : W::kScalesToOne;
      a.set_redraw_flag = owner_kind == 6;
      shown = {{{360, 375, 100, 200}, {315, 450, 100, 200}, {315, 360, 100, 200}, {405, 360, 100, 200}}};
      break;
    case 15:
    case 16:
    case 17:
      a.write = W::kScalesToOne;
      shown = {{{360, 375, 100, 200}, {315, 450, 100, 200}, {495, 360, 100, 200}, {405, 360, 100, 200}}};
      break;
    case 19:
      shown = {{{405, 360, 60, 200}, {405, 360, 60, 200}, {405, 360, 60, 200}, {405, 360, 60, 200}}};
      break;
    default:  // 8, and 14 in an image kind without a 3D view: the press does nothing
      return std::nullopt;
  }
  // The four entries above have to stand in the order of the ViewButton values, since the button
  // is the index.
  a.shown = shown[ButtonIndex(button)];
  return a;
}

std::optional<ViewPresetAction> PresetFor(int owner_kind, ViewButton button, int current_perspective, bool popup) {
  if (owner_kind < 1 || owner_kind > 19) return std::nullopt;
  const int selector = SelectorOf(owner_kind);
  const PresetRow* row = FindRow(owner_kind, selector, popup);
  // Kinds without a selector each have a row under kNoSelector, so only kinds with a selector get
  // here.
  if (!row) return DefaultFor(owner_kind, button, current_perspective);

  ViewPresetAction a;
  a.write = ViewPresetAction::Write::kView;
  core::View3DStateRecord& v = a.view;
  v.offsetX = row->ox;
  v.offsetY = row->oy;
  v.offsetZ = row->oz;
  v.scaleX = v.scaleY = v.scaleZ = row->scale;
  v.viewerDistance = row->distance;
  v.rollAngle = 0;

  ViewBarPositions bars;
  switch (button) {
    case ViewButton::kTri:
      v.tiltAngle = 15;
      // The bars mirror the angles as v = tilt + 360 and h = turn + 405: tilt 15 gives 375 and
      // turn -45 gives 360. The pop-up subtracts the same offsets when a bar is scrolled.
      v.turnAngle = -45;
      bars.h = 360;
      bars.v = 375;
      break;
    case ViewButton::kAb:
      v.tiltAngle = 90;
      v.turnAngle = row->ab_turn;
      bars.h = row->ab_h;
      bars.v = 450;
      break;
    case ViewButton::kLa:
      v.tiltAngle = 0;
      v.turnAngle = row->la_turn;
      bars.h = row->la_h;
      bars.v = 360;
      break;
    case ViewButton::kLb:
      v.tiltAngle = 0;
      v.turnAngle = 0;
      bars.h = 405;
      bars.v = 360;
      break;
  }
  // Per owner kind exceptions to the four buttons' usual angles and bars.
  if (owner_kind == 4 || owner_kind == 18) {
    // Each value is 15 below the button's usual vertical position, for example 435 in place of 450
    // for AB. The tilt angle itself is not changed.
    constexpr int kV[4] = {360, 435, 345, 345};
    bars.v = kV[ButtonIndex(button)];
  }
  if (owner_kind == kOwnerDatabaseScatter) {
    if (button == ViewButton::kTri) {
      v.tiltAngle = 6;
      v.turnAngle = -50;
      bars.v = 360;
    } else if (button == ViewButton::kLb) {
      // A turn of -90 moves the horizontal bar to -90 + 405 = 315.
      v.turnAngle = -90;
      bars.h = 315;
    }
  }
  if (owner_kind == kOwnerAppearanceMeasure) {
    if (button == ViewButton::kTri && Contains({1, 3, 6, 22}, selector)) v.turnAngle = 105;
    a.keep_scales = button == ViewButton::kLb;
    // A negative row makes the pop-up skip the view write, while the bars and messages still go
    // ahead.
    a.appearance_row = core::AppearanceViewRow(selector);
    a.set_redraw_flag = true;
  }
  const bool tri_or_ab = button == ViewButton::kTri || button == ViewButton::kAb;
  bars.m = tri_or_ab ? row->m_tri_ab : row->m_la_lb;
  // 200 is the neutral perspective, where PerspectiveScale gives exactly 1.
  bars.p = 200;
  a.bars = bars;
  a.move_bars = true;
  a.move_perspective = owner_kind == 1 || owner_kind == 2;
  // The shown magnification can differ from the bar: kind 6 with selector 8 puts the bar at 100
  // but shows and sends 70.
  a.shown = {bars.h, bars.v, row->m_shown >= 0 ? row->m_shown : bars.m, 200};
  return a;
}

}  // namespace

std::optional<ViewPresetAction> ViewPresetFor(int owner_kind, ViewButton button, int current_perspective) {
  return PresetFor(owner_kind, button, current_perspective, false);
}

std::optional<ViewPresetAction> PopupViewPresetFor(int owner_kind, ViewButton button, int current_perspective) {
  return PresetFor(owner_kind, button, current_perspective, true);
}

void SetStandardView(double tilt, double roll, double turn) {
  // The bars and edits of a pop-up are not moved and no redraw is requested; both are left to the
  // caller. Note the argument order, with roll between tilt and turn.
  core::View3DStateRecord& v = core::View3DState;
  v.tiltAngle = tilt;
  v.rollAngle = roll;
  v.turnAngle = turn;
  v.offsetX = v.offsetY = v.offsetZ = 0;
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.viewerDistance = 6000;
}

}  // namespace gui::graphs
