/*
 * Checks the conversions between XYZ and L*a*b*, LCh and Luv, and the cube root, against
 * hand-worked values, round trips and Little CMS. The expected numbers pin the constants the code
 * uses, including a rounded pi and a threshold at which lightness jumps slightly, so replacing
 * them with more exact ones makes tests fail. Conversions depend on an illuminant code and an
 * observer, and a round trip must pass the same pair both ways. WeightingWhitePoints supplies the
 * whites the inputs are scaled from.
 */
#include "core/colour/cielab.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <random>

#include "core/colour/cube_root.h"
#include "core/colour/tests/colour_test_support.h"
#include "core/colour/tristimulus.h"

namespace core {
namespace {

class CielabTest : public testing::ColourTest {};

TEST_F(CielabTest, WhitePointIsLightness100ForEveryTable) {
  for (int obs = 0; obs < 2; ++obs) {
    for (int ill = 0; ill < 5; ++ill) {
      ColourTriple lab;
      // The table holds the five illuminants for the 2° observer, then the same five for the 10°
      // observer, hence 5 · obs + ill.
      XYZToLab(WeightingWhitePoints[5 * obs + ill], lab, ill, obs);
      EXPECT_DOUBLE_EQ(lab[0], 100.0);
      EXPECT_NEAR(lab[1], 0.0, 1e-12);
      EXPECT_NEAR(lab[2], 0.0, 1e-12);
    }
  }
}

TEST_F(CielabTest, LightnessBranchesUseTheSystemsConstants) {
  const ColourTriple& w = WeightingWhitePoints[kIlluminantD65];
  ColourTriple lab;
  // At the threshold the linear branch: 903.29 × 0.008856.
  XYZToLab({w[0] * 0.008856, w[1] * 0.008856, w[2] * 0.008856}, lab, kIlluminantD65, 0);
  EXPECT_NEAR(lab[0], 7.99953624, 1e-8);
  // Just above it the cube root, 116·0.008856^(1/3) − 16 = 7.99959: not continuous.
  const double above = 0.008856 * (1.0 + 1e-12);
  XYZToLab({w[0] * above, w[1] * above, w[2] * above}, lab, kIlluminantD65, 0);
  // The tolerance is about a tenth of the 5.4e-5 gap between the branches, so the linear result
  // would fail here.
  EXPECT_NEAR(lab[0], 7.99959, 5e-6);
  // Below it the slope 7.78, not 7.787: a* of (x, y) = (0.004, 0.002) is 500 × 7.78 × 0.002.
  XYZToLab({w[0] * 0.004, w[1] * 0.002, w[2] * 0.002}, lab, kIlluminantD65, 0);
  EXPECT_NEAR(lab[1], 500.0 * 7.78 * 0.002, 1e-12);
  EXPECT_NEAR(lab[0], 903.29 * 0.002, 1e-12);
}

TEST_F(CielabTest, AboveTheThresholdAgreesWithLittleCms) {
  // Little CMS shares the formula above the threshold (its linear branch uses 841/108).
  std::mt19937_64 rng(11);
  // The lower limit stays above 0.008856, which keeps each ratio on the cube-root branch that the
  // two implementations share.
  std::uniform_real_distribution<double> u(0.01, 1.2);
  const ColourTriple& w = WeightingWhitePoints[5 + kIlluminantD65];
  // Little CMS is given XYZ with Y = 1 for white, so white and sample are both divided by 100.
  const cmsCIEXYZ white = {w[0] / 100.0, w[1] / 100.0, w[2] / 100.0};
  for (int i = 0; i < 500; ++i) {
    const ColourTriple xyz = {w[0] * u(rng), w[1] * u(rng), w[2] * u(rng)};
    ColourTriple lab;
    XYZToLab(xyz, lab, kIlluminantD65, kObserver10);
    const cmsCIEXYZ x = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
    cmsCIELab ref;
    cmsXYZ2Lab(&white, &ref, &x);
    EXPECT_NEAR(lab[0], ref.L, 1e-9);
    EXPECT_NEAR(lab[1], ref.a, 1e-9);
    EXPECT_NEAR(lab[2], ref.b, 1e-9);
  }
}

TEST(CubeRootTest, WithinOneUlpOfTheExactRoot) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> u(-12.0, 12.0);
  for (int i = 0; i < 200000; ++i) {
    // The exponent is drawn evenly, so the 24 decades from 1e-12 to 1e12 are covered alike instead
    // of the largest numbers dominating.
    const double x = std::pow(10.0, u(rng));
    const long double exact = cbrtl(static_cast<long double>(x));
    const double got = CubeRoot(x);
    // The distance to the next double above the result is one unit in the last place at that
    // magnitude, so the bound scales with x.
    EXPECT_LE(std::fabs(static_cast<long double>(got) - exact), std::nextafter(got, 1e300) - got) << x;
  }
  EXPECT_EQ(CubeRoot(8.0), 2.0);
  EXPECT_EQ(CubeRoot(0.0), 0.0);
  EXPECT_DOUBLE_EQ(CubeRoot(-27.0), -3.0);
}

TEST_F(CielabTest, InverseFloorsAtOneTenMillionthAndRoundTrips) {
  ColourTriple xyz;
  LabToXYZ({0.0, 0.0, 0.0}, xyz, kIlluminantD65, 0);
  // Black comes back as 1e-7 in each component, not as zero.
  EXPECT_EQ(xyz, (ColourTriple{1e-7, 1e-7, 1e-7}));
  const ColourTriple samples[] = {{40.0, 10.0, 20.0}, {90.0, -5.0, 3.0}, {25.0, 30.0, -40.0}};
  for (const ColourTriple& lab : samples) {
    for (int ill = 0; ill < 5; ++ill) {
      ColourTriple x, back;
      // The smallest ratio among these samples is Y/Yn at L* 25, (41/116)³ ≈ 0.044, so the way
      // back stays on the cube-root branch, clear of the jump at the threshold.
      LabToXYZ(lab, x, ill, 1);
      XYZToLab(x, back, ill, 1);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], lab[c], 1e-10);
    }
  }
}

TEST_F(CielabTest, HueAnglesWithTheSystemsPi) {
  struct Case {
    double a, b, chroma, hue;
  };
  // With pi taken as 3.1415926, -90° comes out as -90.0000015 and the added 360 gives 269.9999985.
  // Neutral colours get hue 0.
  const Case cases[] = {
      {0.0, -10.0, 10.0, 269.9999985},
      {-1.0, 0.0, 1.0, 180.0000031},
      {0.0, 0.0, 0.0, 0.0},
      {3.0, 4.0, 5.0, std::atan2(4.0, 3.0) * 180.0 / 3.1415926},
  };
  for (const Case& c : cases) {
    ColourTriple lch;
    LabToLCh({50.0, c.a, c.b}, lch);
    EXPECT_EQ(lch[0], 50.0);
    EXPECT_NEAR(lch[1], c.chroma, 1e-12);
    EXPECT_NEAR(lch[2], c.hue, 1e-7) << c.a << ", " << c.b;
    // Back again within the pi of the system: a hue that took the + 360 turns by
    // 360 · (1 - 3.1415926 / π) degrees less than a full circle.
    ColourTriple lab;
    LChToLab(lch, lab);
    // The lost part of the turn is about 6.1e-6 degrees or 1.1e-7 radians, which moves a* and b*
    // by that times the chroma. For the neutral case the tolerance is zero, so it must return
    // exactly.
    EXPECT_NEAR(lab[1], c.a, 2e-7 * c.chroma);
    EXPECT_NEAR(lab[2], c.b, 2e-7 * c.chroma);
  }
}

TEST_F(CielabTest, CodesFallBackToTheirOwnWhitePoints) {
  const ColourTriple xyz = {40.0, 35.0, 20.0};
  ColourTriple a, b;
  XYZToLab(xyz, a, 2, 0);
  // Codes 99, 100 and 101 select the same white points as 2, A and F10; exact equality holds
  // because the arithmetic is then identical.
  XYZToLab(xyz, b, 99, 0);
  EXPECT_EQ(a, b);
  XYZToLab(xyz, a, kIlluminantA, 0);
  XYZToLab(xyz, b, 100, 0);
  EXPECT_EQ(a, b);
  XYZToLab(xyz, a, kIlluminantF10, 0);
  XYZToLab(xyz, b, 101, 0);
  EXPECT_EQ(a, b);
}

TEST_F(CielabTest, LuvCoordinates) {
  const ColourTriple& w = WeightingWhitePoints[kIlluminantD65];
  ColourTriple luv, xyz;
  XYZToLuv(w, luv, kIlluminantD65, 0);
  const double d = w[0] + 15.0 * w[1] + 3.0 * w[2];
  EXPECT_DOUBLE_EQ(luv[0], 100.0);
  // Elements 1 and 2 are the chromaticities u' and v', not u* and v*.
  EXPECT_DOUBLE_EQ(luv[1], 4.0 * w[0] / d);
  EXPECT_DOUBLE_EQ(luv[2], 9.0 * w[1] / d);
  LuvToXYZ(luv, xyz, kIlluminantD65, 0);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(xyz[c], w[c], 1e-9);
  // Recovering X divides by v', so v' = 0 has no solution and X is returned as 0.
  LuvToXYZ({50.0, 0.2, 0.0}, xyz, kIlluminantD65, 0);
  EXPECT_EQ(xyz[0], 0.0);
  ColourTriple x2 = {20.0, 30.0, 10.0}, l2;
  // The first argument gives the direction: 0 fills the Luv triple from XYZ, 1 fills the XYZ
  // triple from Luv. The argument order stays the same.
  XYZLuvConvert(0, x2, l2);
  ColourTriple back;
  XYZLuvConvert(1, back, l2);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], x2[c], 1e-9);
}

}  // namespace
}  // namespace core
