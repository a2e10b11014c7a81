/*
 * Checks the tolerances, the summary values and the pass class that DeltaEAudi2000 produces
 * against figures worked out by hand. Each test sets the measuring angles first, because the
 * gradients are divided by the steps between them and the colour arrays follow the same order. The
 * call then fills the weights per angle and the two summary values, which are compared with the
 * closed formulas. Grey standards isolate the lightness term, while a chromatic one brings in the
 * chroma and hue terms.
 */
#include "core/colour/audi2000.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

class Audi2000Test : public testing::ColourTest {
 protected:
  double differences_[10] = {};
  // Element 0 receives the mean of the differences over the angles, element 1 the largest of them.
  double result_[2] = {};
  ColourTriple weights_[10] = {};
  ColourTriple at_angle_ = {-1, -1, -1};
};

// A grey standard (C* = 0 at every angle, so C*45 = 0) with falling lightness.
const ColourTriple kGrey5[5] = {{100, 0, 0}, {80, 0, 0}, {60, 0, 0}, {40, 0, 0}, {20, 0, 0}};

TEST_F(Audi2000Test, FiveAngleToleranceTermsFromTheNextGeometry) {
  SetAspecularAngles({15, 25, 45, 75, 110});
  DeltaEAudi2000(differences_, result_, kGrey5, kGrey5, weights_, 0, 0.0, at_angle_);
  // gL = |ΔL*| / Δθ to the next geometry: 20/10, 20/20, 20/30, 20/35 (75° → 110°).
  const double sl[5] = {std::pow(2.0, 2.0 / 3.0) + 0.33, std::pow(1.0, 2.0 / 3.0) + 0.33,
                        std::pow(20.0 / 30.0, 2.0 / 3.0) + 0.33, std::pow(20.0 / 35.0, 2.0 / 3.0) + 0.33,
                        0.5 * (20.0 / 35.0) + 0.33};
  // The last angle has no next geometry, so it reuses the 75° → 110° gradient, but linearly: 0.5 ·
  // 0.571 + 0.33 = 0.616.
  for (int g = 0; g < 5; ++g) {
    EXPECT_NEAR(weights_[g][0], sl[g], 1e-12) << g;
    // Near-neutral: judged on a*, b* with the fixed 0.5 tolerances.
    EXPECT_EQ(weights_[g][1], 0.5);
    EXPECT_EQ(weights_[g][2], 0.5);
  }
  EXPECT_EQ(result_[0], 0.0);
  EXPECT_EQ(result_[1], 0.0);
}

TEST_F(Audi2000Test, LeadingMinus15GeometryTakesTheScaled15Gradient) {
  SetAspecularAngles({-15, 15, 25, 45, 75, 110});
  const ColourTriple grey6[6] = {{110, 0, 0}, {100, 0, 0}, {80, 0, 0}, {60, 0, 0}, {40, 0, 0}, {20, 0, 0}};
  DeltaEAudi2000(differences_, result_, grey6, grey6, weights_, 0, 0.0, at_angle_);
  // The gradient is that of 15° → 25°, 20/10 = 2.0, which gives 2.73. The step from -15° to 15°
  // would give 10/30 and takes no part.
  EXPECT_NEAR(weights_[0][0], 1.2 * 2.0 + 0.33, 1e-12);
  EXPECT_NEAR(weights_[1][0], std::pow(2.0, 2.0 / 3.0) + 0.33, 1e-12);
}

TEST_F(Audi2000Test, ChromaticToleranceNeverLetsSHExceedSC) {
  SetAspecularAngles({15, 25, 45, 75, 110});
  // Chromatic standard: C* 40 at every angle but 45 where it is 30.
  ColourTriple standard[5] = {{90, 40, 0}, {70, 40, 0}, {50, 30, 0}, {35, 40, 0}, {30, 40, 0}};
  ColourTriple sample[5];
  for (int g = 0; g < 5; ++g) sample[g] = {standard[g][0] + 0.5, standard[g][1] + 0.5, standard[g][2]};
  DeltaEAudi2000(differences_, result_, sample, standard, weights_, 1, 0.0, at_angle_);
  // Mode 1 scales SC by 1.8 and SH by 1.2, so both factors are divided out before the comparison.
  for (int g = 0; g < 5; ++g) EXPECT_LE(weights_[g][2] / 1.2, weights_[g][1] / 1.8 + 1e-12) << g;
  // At 15°: gC = 0 (40 → 40), SC = 0.014·30 + 0.27 = 0.69, SH = 0.004·30 + 0.3 = 0.42.
  EXPECT_NEAR(weights_[0][1], 1.8 * 0.69, 1e-12);
  EXPECT_NEAR(weights_[0][2], 1.2 * 0.42, 1e-12);
  // At 25°: gC = 10/20 = 0.5: SC = 1.478·0.5 + 0.69, SH = 0.8·0.5 + 0.42, SH < SC.
  EXPECT_NEAR(weights_[1][1], 1.8 * (0.739 + 0.69), 1e-12);
  EXPECT_NEAR(weights_[1][2], 1.2 * (0.4 + 0.42), 1e-12);
}

TEST_F(Audi2000Test, PassClassesByMode) {
  SetAspecularAngles({15, 25, 45, 75, 110});
  // Near-neutral standard: ΔE = |Δa*| / (pa · 0.5) at every angle.
  auto with_da = [&](const double(&de)[5], double pa) {
    // Static because the lambda returns a pointer to it; the next call overwrites the values.
    static ColourTriple sample[5];
    for (int g = 0; g < 5; ++g) sample[g] = {kGrey5[g][0], de[g] * pa * 0.5, 0.0};
    return sample;
  };
  const double max15[5] = {1.5, 0.2, 0.2, 0.2, 0.2};
  EXPECT_EQ(DeltaEAudi2000(differences_, result_, with_da(max15, 1.0), kGrey5, weights_, 0, 0, at_angle_), 2);
  EXPECT_NEAR(result_[1], 1.5, 1e-12);
  // The mean is (1.9 + 4 · 0.775) / 5 = 1.0, the maximum 1.9, and mode 1 still answers 2.
  const double mean1max19[5] = {1.9, 0.775, 0.775, 0.775, 0.775};
  EXPECT_EQ(DeltaEAudi2000(differences_, result_, with_da(mean1max19, 1.2), kGrey5, weights_, 1, 0, at_angle_), 2);
  EXPECT_NEAR(result_[0], 1.0, 1e-12);
  // The mean, 0.98, is lower than in the case before, so it is the maximum of 2.1 that fails the
  // colour.
  const double max21[5] = {2.1, 0.7, 0.7, 0.7, 0.7};
  EXPECT_EQ(DeltaEAudi2000(differences_, result_, with_da(max21, 1.2), kGrey5, weights_, 1, 0, at_angle_), 0);
  EXPECT_EQ(DeltaEAudi2000(differences_, result_, kGrey5, kGrey5, weights_, 0, 0, at_angle_), 1);
  EXPECT_EQ(DeltaEAudi2000(differences_, result_, kGrey5, kGrey5, weights_, 1, 0, at_angle_), 1);
  // Mode 3 yields 0 even for identical colours.
  EXPECT_EQ(DeltaEAudi2000(differences_, result_, kGrey5, kGrey5, weights_, 3, 0, at_angle_), 0);
}

TEST_F(Audi2000Test, WeightsAtAnAngleInterpolateBetweenNeighbours) {
  SetAspecularAngles({15, 25, 45, 75, 110});
  ColourTriple at = {-1, -1, -1};
  // 20° lies midway between 15° and 25°, so the result is the plain mean of 1.917 and 1.33.
  DeltaEAudi2000(differences_, result_, kGrey5, kGrey5, weights_, 0, 20.0, at);
  EXPECT_NEAR(at[0], (weights_[0][0] + weights_[1][0]) / 2.0, 1e-12);
  at = {-1, -1, -1};
  // 10° is below the first geometry: nothing is extrapolated and the caller's values stay as they
  // were.
  DeltaEAudi2000(differences_, result_, kGrey5, kGrey5, weights_, 0, 10.0, at);
  EXPECT_EQ(at, (ColourTriple{-1, -1, -1}));
}

}  // namespace
}  // namespace core
