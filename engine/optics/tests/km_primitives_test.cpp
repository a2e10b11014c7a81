#include "engine/optics/km_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/optics/layer_solvers.h"
#include "engine/optics/tests/optics_fixture.h"

namespace engine {
namespace {

using testing::OpticsTest;
using testing::SetGeometry;

TEST(KubelkaMunkConvertTest, WorkedValuesAndGuards) {
  EXPECT_DOUBLE_EQ(KubelkaMunkConvert(0.5, 0, 0), 0.25);
  EXPECT_DOUBLE_EQ(KubelkaMunkConvert(0.25, 1, 0), 0.5);
  EXPECT_DOUBLE_EQ(KubelkaMunkConvert(0.01, 0, 1), 2.0);
  EXPECT_NEAR(KubelkaMunkConvert(2.0, 1, 1), 0.01, 1e-15);
  // A K/S of 0 gives reflectance 0, not 1; negative values likewise.
  for (int direction : {0, 1})
    for (int form : {0, 1}) {
      EXPECT_EQ(KubelkaMunkConvert(0.0, direction, form), 0.0);
      EXPECT_EQ(KubelkaMunkConvert(-0.3, direction, form), 0.0);
    }
  const double ks = KubelkaMunkConvertSigned(1.2, 0, 0);
  EXPECT_NEAR(ks, -0.04 / 2.4, 1e-12);
  EXPECT_NEAR(KubelkaMunkConvertSigned(ks, 1, 0), 1.2, 1e-12);
  for (double r : {0.05, 0.5, 0.95, 1.0, 1.3})
    EXPECT_NEAR(KubelkaMunkConvertSigned(KubelkaMunkConvertSigned(r, 0, 0), 1, 0), r, 1e-12);
}

class SurfaceTest : public OpticsTest {};

TEST_F(SurfaceTest, FactorsOfTheFiveAnglesAndTheThreshold) {
  // Variant 1 direction 1 of R = 1 is (1 - k1)(1 - k2) / (1 - k2): it shows k1 directly.
  const double expected_k1[5] = {0.0009425, 0.0015708, 0.0028274, 0.0047124, 0.0034558};
  for (int g = 0; g < 5; ++g) EXPECT_NEAR(1.0 - SaundersonCorrect(1.0, g, 1, 1), expected_k1[g], 5e-8) << g;
  // Variant 2 direction 1 of R = 0 is k1; variant 0 of R = 1 is 1.
  EXPECT_NEAR(SaundersonCorrect(0.0, 0, 2, 1), 0.0009425, 5e-8);
  EXPECT_NEAR(SaundersonCorrect(1.0, 2, 0, 1), 1.0, 1e-15);
  // 103 degrees lies below 1.8 rad (reduction 0.2), 104 above (0.1).
  SetGeometry(0, 103.0);
  SetGeometry(1, 104.0);
  const double t103 = 103.0 * 3.1415926 / 180.0, t104 = 104.0 * 3.1415926 / 180.0;
  EXPECT_NEAR(1.0 - SaundersonCorrect(1.0, 0, 1, 1), 0.018 * t103 * 0.2, 1e-7);
  EXPECT_NEAR(1.0 - SaundersonCorrect(1.0, 1, 1, 1), 0.018 * t104 * 0.1, 1e-7);
}

TEST_F(SurfaceTest, EveryVariantRoundTripsAtEveryGeometry) {
  for (int variant = 0; variant < 3; ++variant)
    for (int g = 0; g < 5; ++g)
      for (double r : {0.0, 0.02, 0.4, 0.97}) {
        EXPECT_NEAR(SaundersonCorrect(SaundersonCorrect(r, g, variant, 0), g, variant, 1), r, 1e-14);
        EXPECT_EQ(SaundersonCorrectSolid(r, g, variant, 1), SaundersonCorrect(r, g, variant, 1));
      }
}

TEST(RInfinityTest, WorkedValues) {
  double r = -1.0;
  EXPECT_EQ(RInfinityFromTwoBackgrounds(0.5, 0.49995, 0.9, 0.1, &r), 0);
  EXPECT_NEAR(r, 0.499975, 1e-12);
  EXPECT_EQ(RInfinityFromTwoBackgrounds(0.6, 0.2, 0.98, 0.0008, &r), 0);
  EXPECT_NEAR(r, 0.307270, 5e-7);
  // e >= 0.01: impossible readings, nothing written.
  r = 7.0;
  EXPECT_EQ(RInfinityFromTwoBackgrounds(0.6, 0.1, 0.2, 0.9, &r), -1);
  EXPECT_EQ(r, 7.0);
}

TEST(RInfinityTest, TwoBackgroundSolveInvertsTheForwardModel) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> log_s(std::log(0.05), std::log(20.0)),
      log_ratio(std::log(0.002), std::log(5.0));
  const double gw = 0.88, gb = 0.02;
  for (int trial = 0; trial < 200; ++trial) {
    const double sx = std::exp(log_s(rng));
    const double kx = sx * std::exp(log_ratio(rng));
    const double rw = KubelkaMunkLayerReflectance(sx, kx, gw);
    const double rb = KubelkaMunkLayerReflectance(sx, kx, gb);
    if (rw - rb < 1e-3) continue;  // a hiding film: the two readings carry no thickness
    const double x = kx / sx;
    double r_inf = 0.0;
    ASSERT_EQ(RInfinityFromTwoBackgrounds(rw, rb, gw, gb, &r_inf), 0);
    EXPECT_NEAR(r_inf, 1.0 + x - std::sqrt(x * x + 2.0 * x), 1e-9) << sx << " " << kx;
    double s2 = 0, k2 = 0;
    ASSERT_EQ(KubelkaMunkLayerConstantsFromTwoBackgrounds(rw, rb, gw, gb, &s2, &k2), 0);
    EXPECT_NEAR(s2 / sx, 1.0, 1e-7);
    EXPECT_NEAR(k2 / kx, 1.0, 1e-7);
    ASSERT_EQ(KubelkaMunkLayerConstantsStrict(rw, rb, gw, gb, &s2, &k2), 0);
    EXPECT_NEAR(s2 / sx, 1.0, 1e-7);
  }
}

TEST(HidingFractionTest, WorkedValues) {
  double f = 0, rc = 0;
  EXPECT_EQ(HidingFractionFromTwoBackgrounds(0.6, 0.2, 1.0, 0.0, &f, &rc), 0);
  EXPECT_NEAR(f, 0.6, 1e-15);
  EXPECT_NEAR(rc, 1.0 / 3.0, 1e-15);
  EXPECT_EQ(HidingFractionFromTwoBackgrounds(0.4, 0.4, 1.0, 0.0, &f, &rc), -1);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(rc, 0.4);
  EXPECT_EQ(HidingFractionFromTwoBackgrounds(0.3, 0.5, 1.0, 0.0, &f, &rc), 0);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(rc, 0.5);
  f = rc = 9.0;
  EXPECT_EQ(HidingFractionFromTwoBackgrounds(0.3, 0.2, 0.5, 0.5, &f, &rc), -1);
  EXPECT_EQ(f, 9.0);
}

TEST(LayerReflectanceTest, GuardsThickFilmsAndPhysicalBounds) {
  EXPECT_EQ(LayerReflectanceOverBackground(1.0, 0.0, 1.0, 0.37), 0.37);
  EXPECT_EQ(LayerReflectanceOverBackground(0.0, 1.0, 1.0, 0.37), 0.37);
  EXPECT_NEAR(LayerReflectanceOverBackground(2.0, 0.5, 0.0, 0.37), 0.37, 1e-12);  // no film
  const double x = 0.2, r_inf = 1.0 + x - std::sqrt(x * x + 2.0 * x);
  for (double rg : {0.0, 0.3, 0.9}) EXPECT_NEAR(LayerReflectanceOverBackground(500.0, 100.0, 3.0, rg), r_inf, 1e-9);
  // So dark and thick that the hyperbolic terms overflow: still the film's R-infinity.
  EXPECT_NEAR(LayerReflectanceOverBackground(1e3, 1e7, 5.0, 0.8), 1.0 + 1e4 - std::sqrt(1e8 + 2e4), 1e-9);

  // Reflectance stays within [0, 1], and more absorption never raises it.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 500; ++trial) {
    const double s = 0.01 + 10.0 * u(rng), k = 0.001 + 5.0 * u(rng), amount = 2.0 * u(rng), rg = u(rng);
    const double r = LayerReflectanceOverBackground(s, k, amount, rg);
    EXPECT_GE(r, 0.0);
    EXPECT_LE(r, 1.0);
    EXPECT_LE(LayerReflectanceOverBackground(s, k * 1.5, amount, rg), r + 1e-12);
  }
}

TEST(LayerSolversTest, KubelkaConstantsWorkedValues) {
  double sx = -1, kx = -1;
  EXPECT_EQ(KubelkaMunkLayerConstants(0.9, 0.2, 0.9, 0.0, 0.3, &sx, &kx, 1), 0);
  EXPECT_NEAR(sx, 0.341781, 5e-7);
  EXPECT_NEAR(kx, 0.279121, 5e-7);
  EXPECT_EQ(KubelkaMunkLayerConstants(0.9, 0.35, 0.9, 0.0, 0.3, &sx, &kx, 1), -1);
  EXPECT_EQ(sx, 0.0);
  EXPECT_EQ(kx, 0.0);
  // A reading at R-infinity has no ratio.
  EXPECT_EQ(KubelkaMunkLayerConstants(0.3, 0.3, 0.9, 0.0, 0.3, &sx, &kx, 0), -1);
}

TEST(LayerSolversTest, HidingModeLimitsTheBlackSide) {
  double rc = 0, f = 0;
  EXPECT_EQ(RInfinityOrHidingFraction(0.6, 0.7, 1.0, 0.0, &rc, &f, 1), 0);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(rc, 0.6);
  EXPECT_EQ(RInfinityOrHidingFraction(0.6, 0.7, 1.0, 0.0, &rc, &f, 5), 0);
}

// The reading of amount x of a film over rg as the amount search forms it: the film over
// the ideal white and black backgrounds, split into a hiding fraction.
double SplitReading(double s, double k, double x, double rg) {
  const double rw = KubelkaMunkLayerReflectance(s * x, k * x, 1.0);
  const double rb = KubelkaMunkLayerReflectance(s * x, k * x, 0.0);
  double f = 0, rc = 0;
  HidingFractionFromTwoBackgrounds(rw, rb, 1.0, 0.0, &f, &rc);
  return f * rc + (1.0 - f) * rg;
}

TEST(LayerSolversTest, AmountForReadingBracketsTheTarget) {
  const double s = 1.5, k = 0.3, background = 0.85;
  double amount = 0;
  ASSERT_EQ(LayerAmountForReading(SplitReading(s, k, 1.2345, background), background, s, k, &amount), 0);
  EXPECT_NEAR(amount, 1.2345, 1e-6);
  EXPECT_EQ(LayerAmountForReading(0.95, background, s, k, &amount), -1);  // brighter than the bare background
  EXPECT_EQ(LayerAmountForReading(0.5, background, 0.0, k, &amount), -1);
}

TEST(LayerSolversTest, GridFitNeverEndsWorseThanTheGrid) {
  // A film whose constants lie on the coarse grid: the refinement must keep that exact fit.
  const double sx = 1e-6 * std::pow(1.5, 20), kx = 1e-7 * std::pow(1.5, 22);
  const double ra = KubelkaMunkLayerReflectance(sx, kx, 0.9), rb = KubelkaMunkLayerReflectance(sx, kx, 0.05);
  double s = 0, k = 0;
  FitLayerConstantsByGrid(ra, rb, 0.9, 0.05, &s, &k);
  EXPECT_DOUBLE_EQ(s, sx);
  EXPECT_DOUBLE_EQ(k, kx);
}

TEST(LayerSolversTest, InverseFilmsAndTheirFloors) {
  const double s = 2.0, k = 0.4, x = 0.7, rg = 0.6;
  const double r = LayerReflectanceOverBackgroundDamped(s, k, x, rg);
  EXPECT_GT(r, 0.0);
  EXPECT_LT(r, 1.0);
  // BackgroundUnderLayer undoes the undamped film of the same exponent.
  const double rm = SplitReading(s, k, x, rg);
  EXPECT_NEAR(BackgroundUnderLayer(s, k, x, rm), rg, 1e-9);
  EXPECT_NEAR(BackgroundUnderKubelkaMunkLayer(s, k, x, KubelkaMunkLayerReflectance(s * x, k * x, rg)), rg, 1e-9);
  // A reading below what a thin film alone reflects over black has no background under it.
  EXPECT_EQ(BackgroundUnderKubelkaMunkLayer(0.5, 0.1, 0.2, 0.5 * KubelkaMunkLayerReflectance(0.1, 0.02, 0.0)), 0.0005);
  EXPECT_EQ(BackgroundUnderKubelkaMunkLayer(0.0, 50.0, x, 0.001), 0.001 / std::pow(0.1, 50.0));
  EXPECT_NEAR(LayerTransmissionOverBackground(0.0, 1.0, 1.0, 0.5), 0.05, 1e-15);
  EXPECT_EQ(LayerReflectanceOverBackgroundExp(s, 0.0, x, rg, 0.6, 1.0), rg);
  EXPECT_NEAR(LayerReflectanceOverBackgroundExp(s, k, x, rg, 0.6, 1.0), LayerReflectanceOverBackground(s, k, x, rg),
              1e-15);
}

}  // namespace
}  // namespace engine
