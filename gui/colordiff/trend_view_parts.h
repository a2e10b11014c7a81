#pragma once
// What the trend viewer's painters share: their colours, the toggles, a row's L*a*b* and
// limits, and the swatches under a trend column.

#include "core/colour/colour_types.h"
#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff::trendview {

inline constexpr platform::gfx::Color kBlack = platform::gfx::RGB(0, 0, 0), kRed = platform::gfx::RGB(255, 0, 0),
                                      kGrey = platform::gfx::RGB(200, 200, 200);

inline bool On(const int* toggles, int slot) { return toggles && toggles[slot] == 1; }

inline core::ColourTriple Lab(const core::TrendDataSetRecord& t, int row) {
  return {t.LabTable[row][0], t.LabTable[row][1], t.LabTable[row][2]};
}

// The limits of geometry g; geometries past the ten of the record have none.
inline const core::ToleranceRecord* LimitsAt(const core::TrendDataSetRecord& t, int g) {
  return g >= 0 && g < 10 ? &t.Tolerance : nullptr;
}

// Under a trend column: the flat colours of its two entries and, below them, the colour
// travel of the standard's and the compared sample's geometries, left and right of the centre.
void ColumnSwatches(platform::gfx::Canvas& dc, const core::TrendDataSetRecord& t, int x, double pitch,
                    int standard_entry, int compared_entry, int standard_set, int compared_set);

}  // namespace gui::colordiff::trendview
