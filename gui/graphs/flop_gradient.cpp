#include "gui/graphs/flop_gradient.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

// Each row of the gradient: its logical rectangle and colour.
template <class Fill>
void ForEachGradientRow(int x0, int x1, int y, int rows, const std::int32_t* const colours[5], Fill fill) {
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
      fill(gfx::Rect{x0, y0 + 1, x1, y0}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
}

}  // namespace

void PaintFlopGradient(gfx::Canvas& dc, int x0, int x1, int y, int rows, const std::int32_t* const colours[5]) {
  ForEachGradientRow(x0, x1, y, rows, colours, [&](const gfx::Rect& r, gfx::Color c) { dc.FillSolidRect(r, c); });
}

void PaintFlopGradientBarInto(gfx::Image& target, const gfx::Canvas& dc, int x, int y, int half_width,
                              const std::int32_t* const colours[5]) {
  static constexpr int kFrom[6] = {4, 3, 2, 1, 0, 1}, kTo[6] = {3, 2, 1, 0, 1, 2};
  constexpr int kRun = 8, kRows = 6 * kRun;
  // The mapping is the same for every row: each row edge is mapped once, and a row that
  // covers no device row is skipped.
  gfx::Point points[kRows + 3];
  for (int k = 0; k <= kRows; ++k) points[k] = {x, y + k};
  points[kRows + 1] = {x - half_width, y};
  points[kRows + 2] = {x + half_width, y};
  dc.LPtoDP(points);
  int edge[kRows + 1];
  for (int k = 0; k <= kRows; ++k) edge[k] = points[k].y;
  const int left = points[kRows + 1].x, right = points[kRows + 2].x;
  for (int r = 0; r < 6; ++r)
    for (int j = 0; j < kRun; ++j) {
      const int k = kRun * r + j;
      if (edge[k] == edge[k + 1]) continue;
      const std::int32_t* a = colours[kFrom[r]];
      const std::int32_t* b = colours[kTo[r]];
      int rgb[3];
      // A division by 8 is the multiplication by its exact inverse: the same values as above.
      for (int ch = 0; ch < 3; ++ch) rgb[ch] = static_cast<int>(a[ch] * (kRun - j) * 0.125 + b[ch] * j * 0.125) & 0xFF;
      target.FillRect(left, edge[k + 1], right, edge[k], gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
}

void PaintFlopGradientBar(gfx::Canvas& dc, int x, int y, int half_width, const std::int32_t* const colours[5]) {
  PaintFlopGradient(dc, x - half_width, x + half_width, y, 8, colours);
}

}  // namespace gui::graphs
