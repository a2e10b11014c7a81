/*
 * Paints one row of a flop swatch as six runs of blended strips, each run going from one
 * geometry's display colour towards the next one named in the layout's pairs.
 */
#include "gui/graphs/flop_swatch.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

void PaintFlopSwatch(gfx::Canvas& dc, const int (&rgb)[5][3], const FlopSwatchLayout& layout, int row,
                     float row_height) {
  const int steps = layout.steps;
  const double h = row_height;
  for (int k = 0; k < 6; ++k) {
    const int* from = rgb[layout.pairs[static_cast<std::size_t>(2 * k)]];
    const int* to = rgb[layout.pairs[static_cast<std::size_t>(2 * k + 1)]];
    for (int m = 0; m < steps; ++m) {
      const int s = steps * k + m;
      int channel[3];
      for (int c = 0; c < 3; ++c)
        channel[c] = static_cast<int>(from[c] * (steps - m) / static_cast<double>(steps) +
                                      to[c] * m / static_cast<double>(steps));
      // Strip s + 1 begins at the value strip s ended on, so truncation leaves no gap. With 10
      // steps and row_strips 75, the 60 strips fill 60/75 of the row.
      const int top = static_cast<int>(h * (row + s / layout.row_strips)) + layout.y_offset;
      const int bottom = static_cast<int>(h * (row + (s + 1) / layout.row_strips)) + layout.y_offset;
      dc.FillSolidRect(gfx::Rect{layout.left, top, layout.right, bottom},
                       gfx::RGB(channel[0] & 0xFF, channel[1] & 0xFF, channel[2] & 0xFF));
    }
  }
}

}  // namespace gui::graphs
