/*
 * Turns a density level into a colour. The level selects a band of 10, and the band table says how
 * each component moves inside it.
 */
#include "gui/images/density_ramp.h"

#include <cmath>

namespace gui::images {

namespace {

// Per band of 10 from 0 to 70, each component: 0, 255, rising or falling inside the band.
enum Part : char { O = 0, F = 1, U = 2, D = 3 };
constexpr Part kBands[7][3] = {{O, O, U}, {O, U, F}, {O, F, D}, {U, F, O}, {F, D, O}, {F, O, U}, {F, U, F}};

int Step(double t, RampSteps steps) {
  if (steps == RampSteps::kSmooth) return static_cast<int>(255 * t / 10);
  // Just below t = 10 this gives 15 * 16 = 240; t = 10 itself gives 256 and is capped.
  const int q = static_cast<int>(t * 16 / 10) * 16;
  return q > 255 ? 255 : q;
}

}  // namespace

platform::gfx::Color DensityColourRamp(double v, RampSteps steps) {
  // Written as a negation so that NaN is caught too.
  if (!(v >= 0)) return platform::gfx::RGB(0, 0, 0);
  if (v >= 70) return platform::gfx::RGB(255, 255, 255);
  // The guards leave bands 0..6. Level 25 is in band 2, and smooth steps give (0, 255, 127).
  const int band = static_cast<int>(v / 10);
  const double lo = 10.0 * band;
  int c[3];
  for (int k = 0; k < 3; ++k) {
    switch (kBands[band][k]) {
      case O:
        c[k] = 0;
        break;
      case F:
        c[k] = 255;
        break;
      case U:
        c[k] = Step(v - lo, steps);
        break;
      case D:
        c[k] = Step(lo + 10 - v, steps);
        break;
    }
  }
  return platform::gfx::RGB(c[0], c[1], c[2]);
}

}  // namespace gui::images
