#pragma once
// The flop swatch of the pickers and panels: the display colours of a sample at five
// geometries blended into horizontal strips, so that a row shows how the colour travels
// from the highlight to the flop as on a bent panel. Pairs and strip counts differ between
// windows; the blend and the strip geometry are one.

#include <array>

#include "platform/gfx/canvas.h"

namespace gui::graphs {

struct FlopSwatchLayout {
  int left = 0, right = 0;      // x range of every strip
  int steps = 10;               // strips per colour pair
  std::array<int, 12> pairs{};  // six (from, to) geometry pairs, top to bottom
  int y_offset = 0;             // added to every strip's top and bottom
  double row_strips = 75;       // the strip height is the row height over this
};

// The 30-row pickers' pairs (110° down to 15° and back to 45°) and the large swatches' pairs
// (45° to 15° and on to 110°).
inline constexpr std::array<int, 12> kFlopPairsFromFlop = {4, 3, 3, 2, 2, 1, 1, 0, 0, 1, 1, 2};
inline constexpr std::array<int, 12> kFlopPairsFromFace = {2, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 4};

// Strip s of row `row` (row height H) covers y from trunc(H × (row + s / n)) to
// trunc(H × (row + (s + 1) / n)), n = `row_strips`; each channel is from × (steps - m) / steps + to × m / steps,
// truncated, and the strip's colour the low bytes of the three channels.
void PaintFlopSwatch(platform::gfx::Canvas& dc, const int (&rgb)[5][3], const FlopSwatchLayout& layout, int row,
                     float row_height);

}  // namespace gui::graphs
