/*
 * Checks the texture formulas for symmetry and single terms, then feeds the points of the
 * tolerance contour back through the formula. Which formula runs hangs on the global
 * DeltaEVariant, so the tests that go through TextureDifference set it just before the calls it
 * governs. Contour points are offsets and need a centre in the same plane before a difference can
 * be taken.
 */
#include "core/colour/texture_difference.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

class TextureTest : public testing::ColourTest {};

TEST_F(TextureTest, FormulasAreZeroForIdenticalTriplesAndSymmetric) {
  const TextureTriple a{6.0, 12.0, 4.0}, b{7.5, 10.0, 5.0};
  for (int cls = 0; cls < 3; ++cls) {
    // Exact zero holds because equal numbers are subtracted in every term; swapping the triples
    // only flips signs that are squared away.
    EXPECT_EQ(TextureDifferenceStandard(a, a, cls), 0.0);
    EXPECT_EQ(TextureDifferenceCustom(a, a, cls), 0.0);
    EXPECT_EQ(TextureDifferencePlain(a, a, cls), 0.0);
    EXPECT_DOUBLE_EQ(TextureDifferenceStandard(a, b, cls), TextureDifferenceStandard(b, a, cls));
    EXPECT_DOUBLE_EQ(TextureDifferenceCustom(a, b, cls), TextureDifferenceCustom(b, a, cls));
    EXPECT_DOUBLE_EQ(TextureDifferencePlain(a, b, cls), TextureDifferencePlain(b, a, cls));
  }
  EXPECT_EQ(TextureDifferenceStandard(a, b, 3), 0.0);  // no constants for another class
}

TEST_F(TextureTest, StandardFormulaTerms) {
  // G = 0 in both: 0^0.34 = 0, no graininess term.
  const TextureTriple a{4.0, 9.0, 0.0}, b{5.0, 8.0, 0.0};
  const double psi = std::pow(4.0, 0.75), psa = std::pow(9.0, 0.58);
  const double qsi = std::pow(5.0, 0.75), qsa = std::pow(8.0, 0.58);
  const double grade = std::sqrt(psi * psa) - std::sqrt(qsi * qsa);
  const double plane = (psi - qsi) * (psi - qsi) + (psa - qsa) * (psa - qsa);
  // Only the weight of the grade term differs between these classes, 0.22 against 0.18; the plane
  // term carries no class weight.
  EXPECT_NEAR(TextureDifferenceStandard(a, b, 0), std::sqrt(0.22 * grade * grade + plane), 1e-12);
  EXPECT_NEAR(TextureDifferenceStandard(a, b, 1), std::sqrt(0.18 * grade * grade + plane), 1e-12);
  // The variant selects the custom formula.
  DeltaEVariant = 3;
  EXPECT_EQ(TextureDifference(a, b, 1), TextureDifferenceCustom(a, b, 1));
  DeltaEVariant = 0;
  EXPECT_EQ(TextureDifference(a, b, 1), TextureDifferenceStandard(a, b, 1));
}

TEST_F(TextureTest, ContourLiesOnTheTolerance) {
  struct Case {
    TextureTriple centre;
    double tolerance;
    int plane;
    int variant;
  };
  // Small texture values are where a walk from 2.08·t found no bracket and produced NaN.
  const Case cases[] = {
      {{8.0, 15.0, 5.0}, 1.0, 0, 0},
      {{1.0, 2.0, 0.5}, 0.5, 0, 0},
      {{0.3, 0.5, 0.2}, 0.4, 1, 0},
      {{6.0, 10.0, 3.0}, 0.8, 2, 3},
  };
  for (const Case& c : cases) {
    DeltaEVariant = c.variant;
    ContourPoint points[180];
    TextureToleranceContour(c.centre, c.tolerance, points, 1, c.plane);
    TextureTriple centre = c.centre;
    // The contour zeroes the coordinate outside its plane in its own copy, so the test has to
    // start from the same point. In planes 1 and 2 a leftover value would bring back the grade
    // term, which multiplies Si by Sa.
    if (c.plane == 0) centre.g = 0;
    if (c.plane == 1) centre.sa = 0;
    if (c.plane == 2) centre.si = 0;
    for (int i = 0; i < 180; ++i) {
      ASSERT_TRUE(std::isfinite(points[i].x) && std::isfinite(points[i].y)) << i;
      TextureTriple p = centre;
      double* ax = c.plane == 2 ? &p.sa : &p.si;
      double* ay = c.plane == 0 ? &p.sa : &p.g;
      *ax += points[i].x;
      *ay += points[i].y;
      EXPECT_GE(*ax, 0.0);
      EXPECT_GE(*ay, 0.0);
      // Linear interpolation between steps of 0.1·t: within a few per cent of t.
      const double d = TextureDifference(centre, p, 1);
      // A point with a zero coordinate was held at the axis by the clamp, so it is checked only
      // for being finite and not negative.
      if (*ax > 0.0 && *ay > 0.0) {
        EXPECT_NEAR(d, c.tolerance, 0.05 * c.tolerance) << "direction " << i;
      }
    }
  }
}

}  // namespace
}  // namespace core
