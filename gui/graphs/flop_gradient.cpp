#include "gui/graphs/flop_gradient.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

void PaintFlopGradient(gfx::Canvas& dc, int x0, int x1, int y, int rows, const std::int32_t* const colours[5]) {
  static constexpr int kFrom[6] = {4, 3, 2, 1, 0, 1}, kTo[6] = {3, 2, 1, 0, 1, 2};
  if (rows <= 0) return;
  for (int r = 0; r < 6; ++r)
    for (int j = 0; j < rows; ++j) {
      const std::int32_t* a = colours[kFrom[r]];
      const std::int32_t* b = colours[kTo[r]];
      int rgb[3];
      for (int ch = 0; ch < 3; ++ch)
        rgb[ch] =
            static_cast<int>(a[ch] * (rows - j) / static_cast<double>(rows) + b[ch] * j / static_cast<double>(rows)) &
            0xFF;
      const int y0 = y + rows * r + j;
      dc.FillSolidRect(gfx::Rect{x0, y0 + 1, x1, y0}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
}

void PaintFlopGradientBar(gfx::Canvas& dc, int x, int y, int half_width, const std::int32_t* const colours[5]) {
  PaintFlopGradient(dc, x - half_width, x + half_width, y, 8, colours);
}

}  // namespace gui::graphs
