/*
 * Maps texture values to renderer settings by fixed power laws, and evaluates a cubic through
 * three calibration points. The two functions are independent and keep no state.
 */
#include "engine/texture/texture_render.h"

#include <cmath>

namespace engine {

namespace {

inline double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

// The power of a non-negative base; a negative one (not a physical texture value) gives 0.
inline double Power(double base, double exponent) { return base > 0.0 ? std::pow(base, exponent) : 0.0; }

}  // namespace

void TextureToRenderParameters(const core::TextureValues& texture, const float* surface,
                               FlakeRenderParameters& parameters) {
  const double g = texture[core::kTextureG];
  const double sa15 = texture[core::kTextureSa15];
  const double sa45 = texture[core::kTextureSa45];
  const double s = surface[0];
  const double particle_a = Power(g / 10.0, 1.1) * 10.0 * 0.05;
  double sparkle_b = 1.0;
  // Without area at 45 degrees the ratio is undefined and the setting stays 1. Otherwise equal
  // areas give 0.4, and the small exponent keeps larger ratios close to that.
  if (sa45 != 0.0) {
    sparkle_b = 0.4 * Power(sa15 / sa45, 0.1);
    if (sparkle_b > 1.0) sparkle_b = 1.0;
  }
  const double sparkle_c = Power(sa15 / 30.0, 1.1) * 30.0 * 0.014 + 0.1;
  // This value stands when there is no surface reading; a reading of 90 gives 0.117.
  double reflection = 0.1171875;
  if (s != 0.0) {
    reflection = std::pow(s / 100.0, 1.0) * 0.13;
    if (reflection < 0.0) reflection = 0.0;
  }
  parameters[0] = Single(particle_a);
  parameters[1] = Single(0.4);
  parameters[2] = Single(2.0);
  parameters[3] = Single(sparkle_b);
  parameters[4] = Single(sparkle_c);
  parameters[9] = Single(reflection);
}

double CubicThroughThreeLevels(const double x[3], const double y[3], double t) {
  double x1 = x[1], x2 = x[2];
  // Moving the first abscissa to 0 makes y0 the constant term.
  if (x[0] != 0.0) {
    x1 -= x[0];
    x2 -= x[0];
    t -= x[0];
  }
  const double y0 = y[0], y1 = y[1], y2 = y[2];
  // Algebraically d is x1 * (x1 - x2) squared, so it vanishes where abscissae coincide.
  const double d = 2.0 * x1 * x1 * (x1 - x2) - (x1 * x1 - x2 * x2) * x1;
  if (x1 == 0.0 || x2 == 0.0 || x1 == x2 || d == 0.0) return y1;
  const double s1 = (y1 - y0) / x1, s2 = (y2 - y0) / x2;
  // Points (0, 0), (1, 1), (2, 0) have a strict maximum, so m is 0 and the curve is 2t - t * t,
  // which gives 0.75 at 1.5.
  const double m = y1 > y0 && y1 > y2 ? 0.0 : ((y1 - y0) / x1 + (y2 - y1) / (x2 - x1)) / 2.0;
  const double r = ((m - s1) * (x1 - x2) - (s1 - s2) * x1) / d;
  const double o = (m - s1 - 2.0 * x1 * x1 * r) / x1;
  const double c = s1 - r * x1 * x1 - o * x1;
  return r * t * t * t + o * t * t + c * t + y0;
}

}  // namespace engine
