#pragma once
// The ladder and compare views of the colorant-characteristics chart: the ladder places every
// shown colorant's highlight and shade value of one quantity on a common scale joined by a
// rung; the compare list tabulates up to five chosen colours side by side.

#include "core/data/state/characteristic_state.h"
#include "gui/colourtools/characteristic_items.h"
#include "platform/gfx/types.h"
#include "platform/ui/window.h"

namespace gui::colourtools {

// The ladder's scale: the value at its bottom and its span, for the axis (0 hue, 1 chroma,
// 2 brightness), magnification and vertical scroll position.
struct LadderScale {
  double low = 0, span = 0;
};
LadderScale CharacteristicLadderScale(int axis, double magnification, int scroll_y, int range_y);

// The per-category layout of the ladder's items (primary-data layout): first item and items
// per colorant; the left item is first + per × n, the right one two further.
struct LadderCategory {
  int first, per_colorant;
  float achromatic;  // below this chroma a colorant shows whatever the hue toggles say
};
inline constexpr LadderCategory kLadderCategories[4] = {{0, 24, 5}, {2400, 18, 5}, {4200, 20, 10}, {6200, 20, 5}};

// Whether a colorant's left item passes the hue filter of the ladder.
bool LadderShows(int category, const core::CharacteristicItem& left, const int hue_on[6]);
// An item's value on the axis (the hue folded below 360).
double LadderValue(int axis, const core::CharacteristicItem& item);

void PaintCharacteristicLadder(platform::ui::Window chart);
void PaintCharacteristicCompareList(platform::ui::Window chart);

// The compare view's column whose button lies under a chart pixel; -1 for none. The buttons
// follow the list's mapping for the chart's size.
int CompareButtonAt(platform::gfx::Size chart, int x, int y);

}  // namespace gui::colourtools
