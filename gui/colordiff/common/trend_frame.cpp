/*
 * Draws the background of a trend graph: outline, grid, two ticks and the middle line.
 */
#include "gui/colordiff/common/trend_frame.h"

#include <algorithm>

namespace gui::colordiff {

namespace gfx = platform::gfx;

// With 4 columns the pitch is 500 and the centres are 250, 750, 1250 and 1750; a count below 1 is
// taken as 1.
int TrendColumnX(int k, int columns) {
  const double pitch = 2000.0 / std::max(1, columns);
  return static_cast<int>(k * pitch + pitch / 2);
}

void TrendSegment(gfx::Canvas& dc, gfx::Color colour, int x0, int y0, int x1, int y1) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour});
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void DrawTrendFrame(gfx::Canvas& dc, int columns) {
  const gfx::Color edge = gfx::RGB(100, 100, 100), grid = gfx::RGB(50, 50, 50);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, edge});
  const gfx::Point box[5] = {{0, 0}, {0, 1000}, {2000, 1000}, {2000, 0}, {0, 0}};
  dc.Polyline(box);
  for (int y = 100; y <= 900; y += 100) TrendSegment(dc, grid, 0, y, 2000, y);
  for (int k = 0; k < columns; ++k) TrendSegment(dc, grid, TrendColumnX(k, columns), 0, TrendColumnX(k, columns), 1000);
  // Drawn after the grid, so that the line at 500 covers the darker grid line there.
  TrendSegment(dc, edge, -10, 0, 0, 0);
  TrendSegment(dc, edge, -10, 1000, 0, 1000);
  TrendSegment(dc, edge, -10, 500, 2000, 500);
}

}  // namespace gui::colordiff
