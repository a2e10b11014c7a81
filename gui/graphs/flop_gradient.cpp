#include "gui/graphs/flop_gradient.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

void PaintFlopGradientBar(gfx::Canvas& dc, int x, int y, int half_width, const std::int32_t* const colours[5]) {
  static constexpr int kFrom[6] = {4, 3, 2, 1, 0, 1}, kTo[6] = {3, 2, 1, 0, 1, 2};
  for (int r = 0; r < 6; ++r)
    for (int j = 0; j < 8; ++j) {
      const std::int32_t* a = colours[kFrom[r]];
      const std::int32_t* b = colours[kTo[r]];
      int rgb[3];
      for (int ch = 0; ch < 3; ++ch) rgb[ch] = static_cast<int>(a[ch] * (8 - j) / 8.0 + b[ch] * j / 8.0) & 0xFF;
      const int y0 = y + 8 * r + j;
      dc.FillSolidRect(gfx::Rect{x - half_width, y0 + 1, x + half_width, y0}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
}

}  // namespace gui::graphs
