/*
 * Draws one pair histogram of the captured-image tables as a coloured density map with its grid
 * and colour bar. The kind only selects the table read by `count`; the drawing after it works on a
 * horizontal and a vertical bin. Everything is drawn in plot units around the centre of the
 * rectangle, with the frame at -500..500.
 */
#include "gui/images/distribution_map.h"

#include <cmath>
#include <cstdint>

#include "engine/recipe/captured_image_analysis.h"
#include "gui/images/density_ramp.h"

namespace gui::images {

namespace gfx = platform::gfx;

void PaintDistributionMap(gfx::Canvas& dc, const gfx::Rect& r, int kind) {
  const auto& t = engine::CapturedImageTables;
  // The count at (horizontal bin u, vertical bin v) of the kind's table.
  const auto count = [&](int u, int v) -> std::int32_t {
    // The tables differ in index order, which is evened out here. An unknown kind counts 0
    // everywhere, so no cells are painted.
    switch (kind) {
      case 1:
        return t.LaTable[v][u];
      case 2:
        return t.LbTable[v][u];
      case 3:
        return t.AbTable[u][v];
      case 5:
        return t.RgTable[v][u];
      case 6:
        return t.RbTable[v][u];
      case 7:
        return t.GbTable[u][v];
      default:
        return 0;
    }
  };
  // Filled before the mapping changes, because r is in device units.
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  // The mode must come before the extents, which GDI ignores in its fixed-scale modes. The
  // negative height makes y grow upwards, and the 1140 units leave room above the frame for the
  // bar at 515..560.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1100, 1140);
  dc.SetViewportExt(r.Width(), -r.Height());
  dc.SetViewportOrg(r.Width() / 2, r.Height() / 2);
  const auto line = [&](int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(110, 110, 110)});
  line(-500, -500, -500, 500);
  line(-500, 500, 500, 500);
  line(500, 500, 500, -500);
  line(500, -500, -500, -500);
  for (int i = -9; i <= 10; ++i) {
    line(50 * i, -500, 50 * i, 500);
    line(-500, 50 * i, 500, 50 * i);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(200, 200, 200)});
  line(0, -500, 0, 500);
  if (kind == 3 || kind >= 5) {
    line(-500, 0, 500, 0);
    if (kind >= 5) line(0, -500, 0, 500);
  }
  // Stops at 98 because each cell also reads the next bin, up to 99.
  for (int u = 0; u <= 98; ++u)
    for (int v = 0; v <= 98; ++v) {
      const std::int32_t c00 = count(u, v), c10 = count(u + 1, v), c01 = count(u, v + 1), c11 = count(u + 1, v + 1);
      if (c00 == 0 && c10 == 0 && c01 == 0 && c11 == 0) continue;
      const double s00 = std::sqrt(c00), s10 = std::sqrt(c10), s01 = std::sqrt(c01), s11 = std::sqrt(c11);
      for (int k = 0; k < 5; ++k)
        for (int l = 0; l < 5; ++l) {
          const double a = s00 + (s10 - s00) * k / 5, b = s01 + (s11 - s01) * k / 5;
          const double value = a + (b - a) * l / 5;
          // Levels below 1 stay unpainted, so the grid remains visible there.
          if (value < 1) continue;
          // A bin is 10 units wide with bin 50 at the origin, and a sub-cell is 2: u = 60 with k =
          // 3 starts at x = 106.
          const int x = (u - 50) * 10 + 2 * k, y = (v - 50) * 10 + 2 * l;
          dc.FillSolidRect(gfx::Rect{x, y, x + 2, y + 2}, DensityColourRamp(value));
        }
    }
  // The bar sweeps the ramp's levels 0 to 70 over 500 units, so its middle shows level 35.
  for (int a = 0; a < 500; ++a) dc.FillSolidRect(gfx::Rect{a, 515, a + 1, 560}, DensityColourRamp(a * 70.0 / 500));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(110, 110, 110)});
  line(0, 515, 0, 560);
  line(0, 560, 500, 560);
  line(500, 560, 500, 515);
  line(500, 515, 0, 515);
}

}  // namespace gui::images
