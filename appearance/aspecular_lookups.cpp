/*
 * Converts a pair of directions into an aspecular angle and reads a per-degree table there by
 * linear interpolation. Locate does the geometry once per call and Lookup applies it to a table of
 * any column count, with the weight and sine factor the mode asks for. The public functions handle
 * a direction below the surface before they look at the mode, and nothing is kept between calls.
 */
#include "appearance/aspecular_lookups.h"

#include <algorithm>
#include <cmath>

#include "appearance/aspecular_rotation.h"

namespace appearance {

namespace {

// Position in a table: 30.25 degrees is k = 30 and f = 0.25. The sine of the first elevation is
// kept because Lookup needs it as a factor.
struct AngleStep {
  bool below_surface;
  int k;
  double f;
  double first_sine;
};

AngleStep Locate(double e1, double a1, double e2, double a2) {
  const double s1 = std::sin(e1), s2 = std::sin(e2);
  // An elevation of exactly 0 still counts as above the surface.
  if (s1 < 0 || s2 < 0) return {true, 0, 0, 0};
  // Dot product of the two unit vectors. Rounding can carry it just past 1, where acos would
  // return NaN and the cast to an index would be undefined.
  const double c = std::clamp(std::cos(e1) * std::sin(a1) * std::cos(e2) * std::sin(a2) +
                                  std::cos(e1) * std::cos(a1) * std::cos(e2) * std::cos(a2) + s1 * s2,
                              -1.0, 1.0);
  const double angle = std::acos(c) * 180.0 / kAppearancePi;
  // The rounded pi can put opposite directions a little past 180 degrees.
  const int k = std::min(static_cast<int>(angle), kAspecularSteps - 1);
  return {false, k, k == kAspecularSteps - 1 ? 0.0 : angle - k, s1};
}

template <int C>
void Lookup(const AngleStep& at, const float (&table)[kAspecularSteps][C], const AspecularWeights* weights,
            float* result, int mode) {
  const double factor = mode == 2 ? 1.0 : at.first_sine;
  // The weight is not interpolated: at 30.75 degrees entry 30 applies in full, so the result can
  // jump at a whole degree.
  const double weight = mode == 0 && weights ? (*weights)[at.k] : 1.0;
  for (int c = 0; c < C; ++c) {
    // The last entry is read alone, as k + 1 would lie outside the table.
    const double v =
        at.k == kAspecularSteps - 1 ? table[at.k][c] : (1 - at.f) * table[at.k][c] + at.f * table[at.k + 1][c];
    result[c] = static_cast<float>(weight * v * factor);
  }
}

}  // namespace

void InterpolateColorByAspecular(float first_elevation, float first_azimuth, float second_elevation,
                                 float second_azimuth, const AspecularColorTable& table,
                                 const AspecularWeights& weights, float result[4], int mode) {
  const AngleStep at = Locate(first_elevation, first_azimuth, second_elevation, second_azimuth);
  if (at.below_surface) {
    std::fill_n(result, 4, 0.0f);
    return;
  }
  // Comes after the surface test, so a direction below the surface clears the result even under an
  // unknown mode.
  if (mode < 0 || mode > 2) return;
  Lookup<3>(at, table, &weights, result, mode);
  result[3] = 1.0f;
}

void InterpolateSpectrumByAspecular(float first_elevation, float first_azimuth, float second_elevation,
                                    float second_azimuth, const AspecularSpectralTable& table,
                                    const AspecularWeights& weights, float result[31], int mode) {
  const AngleStep at = Locate(first_elevation, first_azimuth, second_elevation, second_azimuth);
  if (at.below_surface) {
    std::fill_n(result, 31, 0.0f);
    return;
  }
  if (mode < 0 || mode > 2) return;
  Lookup<31>(at, table, &weights, result, mode);
}

void InterpolatePairByAspecular(float first_elevation, float first_azimuth, float second_elevation,
                                float second_azimuth, const AspecularPairTable& table, float result[2]) {
  const AngleStep at = Locate(first_elevation, first_azimuth, second_elevation, second_azimuth);
  if (at.below_surface) {
    std::fill_n(result, 2, 0.0f);
    return;
  }
  Lookup<2>(at, table, nullptr, result, 2);
}

}  // namespace appearance
