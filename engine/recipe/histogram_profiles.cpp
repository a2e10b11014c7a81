/*
 * Sums a 20x20x20 histogram into one marginal per axis, scales all three by their common largest
 * value, and samples each by linear interpolation at 100 positions. Bin j is anchored at its lower
 * edge, so a position between two edges blends neighbouring bins.
 */
#include "engine/recipe/histogram_profiles.h"

#include <algorithm>
#include <iterator>

namespace engine {

void HistogramToLabProfiles(const std::int16_t (&histogram)[20][20][20], const float (&ranges)[3][2],
                            std::int32_t (&profiles)[3][100]) {
  for (auto& p : profiles) std::fill(std::begin(p), std::end(p), 0);
  int marginal[3][20] = {};
  int largest = 0;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      for (int k = 0; k < 20; ++k) {
        const int c = histogram[i][j][k];
        marginal[0][i] += c;
        marginal[1][j] += c;
        marginal[2][k] += c;
        largest = std::max({largest, marginal[0][i], marginal[1][j], marginal[2][k]});
      }
  // An empty histogram leaves the zeros set above and avoids dividing by zero.
  if (largest == 0) return;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo_axis = ranges[axis][0], hi_axis = ranges[axis][1], span = hi_axis - lo_axis;
    for (int x = 0; x < 100; ++x) {
      const float v = axis == 0 ? static_cast<float>(x) : static_cast<float>(x) * 1.2f - 60.0f;
      if (v < lo_axis) continue;
      // v rises with x, so no later position can be in range.
      if (v > hi_axis) break;
      // Stops at 18 because j + 1 must still be a bin. With range 0..100, v = 7 falls between
      // edges 5 and 10 (j = 1) and gives p + (q - p) * 2 / 5.
      for (int j = 0; j <= 18; ++j) {
        const float lo = static_cast<float>(j) / 20.0f * span + lo_axis;
        const float hi = static_cast<float>(j + 1) / 20.0f * span + lo_axis;
        if (!(lo <= v && v <= hi)) continue;
        const float p = static_cast<float>(marginal[axis][j]) / static_cast<float>(largest) * 10000.0f;
        const float q = static_cast<float>(marginal[axis][j + 1]) / static_cast<float>(largest) * 10000.0f;
        // A range of no width holds every count at its one value.
        const float value = hi > lo ? (q - p) / (hi - lo) * (v - lo) + p : p;
        profiles[axis][x] = static_cast<std::int32_t>(value);
        break;
      }
    }
  }
}

}  // namespace engine
