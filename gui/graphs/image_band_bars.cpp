/*
 * Draws the grid, bars and outline of a 200 by 300 panel in the caller's mapping, with grid lines
 * and bars both spaced by the band width of 200 / 7 units.
 */
#include "gui/graphs/image_band_bars.h"

#include <algorithm>

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

// The x of band i plus an offset, in single precision as the panels place it.
int BandX(int band, float offset) { return static_cast<int>(static_cast<float>(band) * 200.0f / 7.0f + offset); }

}  // namespace

void DrawImageBandGrid(gfx::Canvas& dc) {
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int l = 1; l <= 6; ++l) {
    dc.MoveTo(l * 200 / 7, 0);
    dc.LineTo(l * 200 / 7, 300);
  }
  for (int l = 1; l <= 9; ++l) {
    dc.MoveTo(0, 30 * l);
    dc.LineTo(200, 30 * l);
  }
}

void DrawImageBandPair(gfx::Canvas& dc, const float (&first)[7], const float (&second)[7]) {
  for (int i = 0; i < 7; ++i) {
    // Band 3 starts at 85.7, so its two bars stand at x = 90 and x = 99.
    const int a = BandX(i, 5.0f), b = BandX(i, 14.0f);
    // 60 percent reaches the panel's top at 300; a larger value is not limited here.
    dc.FillSolidRect({a, 0, a + 6, static_cast<int>(first[i] * 5.0f)}, gfx::RGB(50, 150, 50));
    dc.FillSolidRect({b, 0, b + 6, static_cast<int>(second[i] * 5.0f)}, gfx::RGB(150, 50, 50));
  }
}

void DrawImageBandDifference(gfx::Canvas& dc, int band, float difference) {
  // The limit is reached at a difference of 7.5 and applied before the cast to int.
  const int d = static_cast<int>(std::clamp(difference * 20.0f, -150.0f, 150.0f));
  const int x = BandX(band, 8.0f);
  dc.FillSolidRect({x, 150, x + 10, 150 + d}, gfx::RGB(220, 220, 100));
}

void DrawImageBandOutline(gfx::Canvas& dc) {
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  const gfx::Point frame[] = {{0, 0}, {0, 300}, {200, 300}, {200, 0}, {0, 0}};
  dc.Polyline(frame);
}

}  // namespace gui::graphs
