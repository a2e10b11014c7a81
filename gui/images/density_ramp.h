#pragma once
// The colour ramps of the density views: black through blue, cyan, green, yellow, red and
// magenta to white in bands of 10. The views differ only in how a component moves inside a
// band, which the step table gives.

#include "platform/gfx/types.h"

namespace gui::images {

enum class RampSteps {
  kSmooth,  // 255 · t / 10, truncated (the sample image's and Munsell viewer's maps)
  kSixteen  // trunc(t · 16 / 10) · 16, 256 read as 255 (the topography viewer's pages)
};

// The colour of level v >= 0 (70 and above white); a level below 0 or not a number is black.
platform::gfx::Color DensityColourRamp(double v, RampSteps steps = RampSteps::kSmooth);

// The density map of an ni x nj table: cell (i, j) from its four corner counts (`count` gives
// 0 past the table), each taken to a level by `level`, as 5 x 5 bilinear sub-cells; those
// below level 2 are left out. `fill` gets each sub-cell's index corners and colour. The
// sub-cells step by `step` of an index: half an index in the sample-image and confocal views,
// so a cell's 25 spread over two and a half indexes and the cells after it paint over most
// of them (a lone busy bin shows as a soft blot); a fifth in the topography viewer's pages,
// where they tile their own cell.
template <class Count, class Level, class Fill>
void DensityCells(int ni, int nj, Count count, Level level, Fill fill, double step = 0.5) {
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j) {
      const double c00 = count(i, j), c10 = count(i + 1, j), c01 = count(i, j + 1), c11 = count(i + 1, j + 1);
      if (c00 == 0 && c10 == 0 && c01 == 0 && c11 == 0) continue;
      const double l00 = level(c00), l10 = level(c10), l01 = level(c01), l11 = level(c11);
      for (int p = 0; p < 5; ++p)
        for (int q = 0; q < 5; ++q) {
          const double m0 = l00 + (l10 - l00) * p / 5, m1 = l01 + (l11 - l01) * p / 5;
          const double v = m0 + (m1 - m0) * q / 5;
          if (v < 2) continue;
          fill(i + p * step, j + q * step, i + (p + 1) * step, j + (q + 1) * step, DensityColourRamp(v));
        }
    }
}

}  // namespace gui::images
