#pragma once
// The sparkle and graininess differences of a comparison at 15, 45 and 75 degrees: each
// angle's (D S_i, D S_a, D S_G) as a point in the difference space, D G as a bar in a strip,
// and the values; mode 24 one graph for the three angles, mode 25 one cell per angle.

#include <array>

#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct SparkleDifferences {
  std::array<double, 3> sg{}, sa{}, si{};  // at 15, 45 and 75 degrees
  double g = 0;
};

// Sample minus standard, in single precision, from two TextureValues records.
SparkleDifferences SparkleDifferencesOf(const float* target, const float* trial);

// The largest magnitude of the ten differences.
double LargestSparkleDifference(const SparkleDifferences& d);

void PaintSparkleDifferenceGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                                 const SparkleDifferences& d, const int* toggles, double scale);

}  // namespace gui::colordiff
