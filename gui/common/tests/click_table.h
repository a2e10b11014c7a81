#pragma once
// Walking a whole click table in a window test: a point of each row where that row is the
// first to hold it, a press of a command by its id, and the message-map entry each row's
// command runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "gui/common/picture_face.h"
#include "platform/ui/dialog.h"

namespace gui::testing {

// A point of row `row` that no earlier row holds (guards aside); none when earlier rows cover
// it whole. Tried in reading order over a few pixels' grid, so that the point found is stable.
inline std::optional<platform::ui::Point> PointOfRow(std::span<const ClickArea> areas, std::size_t row) {
  const ClickRect& r = areas[row].rect;
  const auto free = [&](platform::ui::Point p) {
    for (std::size_t i = 0; i < row; ++i)
      if (areas[i].rect.Contains(p)) return false;
    return true;
  };
  const platform::ui::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (free(centre)) return centre;
  for (int y = r.top; y <= r.bottom; y += 2)
    for (int x = r.left; x <= r.right; x += 2)
      if (free({x, y})) return platform::ui::Point{x, y};
  return std::nullopt;
}

// Where a click presses command `id` now: a point of the first row with that command whose guard
// lets it and that holds a point of its own (PointOfRow) which the table hits as `id`; a row that
// shares its area with guarded rows before it, at a point of it where their guards refuse now.
inline std::optional<platform::ui::Point> PointOfCommand(std::span<const ClickArea> areas, int id) {
  for (std::size_t row = 0; row < areas.size(); ++row) {
    if (areas[row].action != id || (areas[row].guard && !areas[row].guard())) continue;
    if (const auto p = PointOfRow(areas, row); p && HitArea(areas, *p) == id) return p;
    const ClickRect& r = areas[row].rect;
    const platform::ui::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (HitArea(areas, centre) == id) return centre;
    for (int y = r.top; y <= r.bottom; y += 2)
      for (int x = r.left; x <= r.right; x += 2)
        if (HitArea(areas, {x, y}) == id) return platform::ui::Point{x, y};
  }
  return std::nullopt;
}

// Presses command `id` through the face's click table, as a finger or the mouse would, at
// PointOfCommand: a page whose release is its press gets the release there, a test driver a
// click there. A command that no row offers now fails the test and presses nothing (false).
template <class Page>
bool ClickCommand(Page& page, std::span<const ClickArea> areas, int id) {
  const std::optional<platform::ui::Point> p = PointOfCommand(areas, id);
  if (!p) {
    ADD_FAILURE() << "no row of the table presses command " << id << " now";
    return false;
  }
  if constexpr (requires { page.OnLButtonUp(0u, *p); })
    page.OnLButtonUp(0u, *p);
  else
    page.LeftClickAt(*p);
  return true;
}

// Every row's command (but a row without one) has an entry in the window's message map (a click never falls through
// to the default handling unseen), and the rows whose commands are not in `ungated` are gated.
inline void ExpectRowsGated(const platform::ui::Dialog& dialog, std::span<const ClickArea> areas,
                            const std::vector<int>& ungated) {
  for (const ClickArea& a : areas) {
    if (a.action == 0) continue;  // a row that only keeps its part from the rows below
    const auto* entry = dialog.CommandEntry(a.action);
    ASSERT_NE(entry, nullptr) << "command " << a.action << " has no entry";
    const bool expect_gated = std::find(ungated.begin(), ungated.end(), a.action) == ungated.end();
    EXPECT_EQ(entry->refused_while_busy, expect_gated) << "command " << a.action;
  }
}

// Whether a click at `p` presses a command whose entry a busy dialog refuses (false where the
// rows' guards leave no command there).
inline bool GatedAt(const platform::ui::Dialog& dialog, std::span<const ClickArea> areas, platform::ui::Point p) {
  const auto* entry = dialog.CommandEntry(HitArea(areas, p));
  return entry && entry->refused_while_busy;
}

// Every row's command has an entry in the map and none is gated: a face without a busy gate.
inline void ExpectNoRowGated(const platform::ui::Dialog& dialog, std::span<const ClickArea> areas) {
  std::vector<int> all;
  for (const ClickArea& a : areas) all.push_back(a.action);
  ExpectRowsGated(dialog, areas, all);
}

}  // namespace gui::testing
