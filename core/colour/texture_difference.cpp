/*
 * Computes the difference of two texture triples by weighted root-sum-of-squares formulas and
 * traces the curve of equal difference around a centre. TextureDifference reads the global
 * DeltaEVariant on each call, and the contour walks outwards through it, so a contour follows the
 * setting in force while it is computed. The plain formula is not reached through that choice and
 * has to be called directly.
 */
#include "core/colour/texture_difference.h"

#include <cmath>

#include "core/colour/colour_types.h"
#include "core/data/settings_block.h"

namespace core {

namespace {

// Indexed by angle class, so ValidClass has to pass before a lookup. kStandardA and kK enter the
// sums as they stand, while kCustomC1 and kCustomC2 are squared first: 0.18 weighs as 0.0324.
constexpr double kStandardA[3] = {0.22, 0.18, 0.15};
constexpr double kCustomC1[3] = {0.18, 0.22, 0.22};
constexpr double kK[3] = {2.3, 2.3, 2.2};
constexpr double kCustomC2 = 0.2;

bool ValidClass(int c) { return c >= 0 && c <= 2; }

}  // namespace

// The powers compress the scale before the subtraction: with Sa and G at 0, Si of 16 against 1
// gives 8 - 1 = 7, not 15.
double TextureDifferenceStandard(const TextureTriple& first, const TextureTriple& second, int angle_class) {
  if (!ValidClass(angle_class)) return 0.0;
  const double psi = std::pow(first.si, 0.75), psa = std::pow(first.sa, 0.58), pg = std::pow(first.g, 0.34);
  const double qsi = std::pow(second.si, 0.75), qsa = std::pow(second.sa, 0.58), qg = std::pow(second.g, 0.34);
  const double dgrade = std::sqrt(psi * psa) - std::sqrt(qsi * qsa);
  const double d2 = (psi - qsi) * (psi - qsi) + (psa - qsa) * (psa - qsa);
  const double dz = pg - qg;
  return std::sqrt(kStandardA[angle_class] * dgrade * dgrade + d2 + kK[angle_class] * dz * dz);
}

double TextureDifferenceCustom(const TextureTriple& first, const TextureTriple& second, int angle_class) {
  if (!ValidClass(angle_class)) return 0.0;
  const double dgrade = std::sqrt(first.si * first.sa) - std::sqrt(second.si * second.sa);
  const double dsi = first.si - second.si;
  const double dsa = first.sa - second.sa;
  const double dg = first.g - second.g;
  const double c1 = kCustomC1[angle_class];
  return std::sqrt(c1 * c1 * dgrade * dgrade + c1 * c1 * (dsi * dsi + dsa * dsa) +
                   kCustomC2 * kCustomC2 * kK[angle_class] * dg * dg);
}

double TextureDifferencePlain(const TextureTriple& first, const TextureTriple& second, int angle_class) {
  if (!ValidClass(angle_class)) return 0.0;
  const double dsi = first.si - second.si;
  const double dsa = first.sa - second.sa;
  const double dg = first.g - second.g;
  return std::sqrt(dsi * dsi + dsa * dsa + kCustomC2 * kCustomC2 * kK[angle_class] * dg * dg);
}

double TextureDifference(const TextureTriple& first, const TextureTriple& second, int angle_class) {
  return DeltaEVariant == 3 ? TextureDifferenceCustom(first, second, angle_class)
                            : TextureDifferenceStandard(first, second, angle_class);
}

void TextureToleranceContour(const TextureTriple& centre, double tolerance, ContourPoint points[180], int angle_class,
                             int plane) {
  TextureTriple c = centre;
  if (plane == 0) c.g = 0.0;
  if (plane == 1) c.sa = 0.0;
  if (plane == 2) c.si = 0.0;
  // The probe in the plane's two axes; texture values are never negative, and fractional
  // powers of negative probes would give NaN.
  auto probe = [&](double dx, double dy) {
    TextureTriple p = c;
    double* ax = plane == 2 ? &p.sa : &p.si;
    double* ay = plane == 0 ? &p.sa : &p.g;
    *ax = std::fmax(*ax + dx, 0.0);
    *ay = std::fmax(*ay + dy, 0.0);
    return p;
  };
  auto offset = [&](const TextureTriple& p) {
    const double x = plane == 2 ? p.sa - c.sa : p.si - c.si;
    const double y = plane == 0 ? p.sa - c.sa : p.g - c.g;
    return ContourPoint{x, y};
  };
  for (int i = 0; i < 180; ++i) {
    const double a = 2.0 * i * kPi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    // Walked from the centre outwards, so the tolerance is bracketed however steep the
    // difference is near the standard.
    TextureTriple prev = c;
    double dprev = 0.0;
    bool found = false;
    TextureTriple last = c;
    for (int j = 1; j <= 100 && !found; ++j) {
      // Steps of 0.1 · tolerance out to 10 · tolerance: for a tolerance of 0.5 the probes are 0.05
      // apart and end at 5.0.
      const double r = 10.0 * tolerance * j / 100.0;
      const TextureTriple p = probe(r * ca, r * sa);
      const double d = TextureDifference(c, p, angle_class);
      last = p;
      if (dprev <= tolerance && tolerance <= d) {
        // Differences of 0.9 and 1.1 around a tolerance of 1.0 give f = 0.5. If both are equal,
        // the bracket puts both at the tolerance, so f = 1 takes the current probe and avoids 0/0.
        const double f = d != dprev ? (tolerance - dprev) / (d - dprev) : 1.0;
        const TextureTriple q{prev.si + (p.si - prev.si) * f, prev.sa + (p.sa - prev.sa) * f,
                              prev.g + (p.g - prev.g) * f};
        points[i] = offset(q);
        found = true;
      }
      prev = p;
      dprev = d;
    }
    // A direction that never reaches the tolerance repeats its neighbour's point, so each entry is
    // filled. Direction 0 has no neighbour yet and takes the last probe.
    if (!found) points[i] = i > 0 ? points[i - 1] : offset(last);
  }
}

}  // namespace core
