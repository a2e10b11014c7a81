/*
 * Checks the colour, spectrum and pair lookups, which interpolate tables by the angle between two
 * directions given as elevation and azimuth. The fixture fills the tables with values that grow
 * linearly with the entry index, so a result shows directly which entries were read and how they
 * were mixed.
 */
#include "appearance/aspecular_lookups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kHalfPi = 3.1415926f / 2;
constexpr double kRad = 3.1415926 / 180.0;

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < appearance::kAspecularSteps; ++k) {
      // The channels lie 1000 apart, so a result of 2180 can be traced to channel 2 of entry 180.
      for (int c = 0; c < 3; ++c) colour_[k][c] = static_cast<float>(k + 1000 * c);
      for (int b = 0; b < 31; ++b) spectral_[k][b] = static_cast<float>(k * (b + 1));
      pair_[k][0] = static_cast<float>(k);
      pair_[k][1] = static_cast<float>(-k);
      weights_[k] = 1.0f + 0.1f * static_cast<float>(k);
    }
  }
  // The output starts at -7, a value the colour table does not hold, so a -7 that comes back
  // proves the lookup wrote nothing there.
  std::vector<float> Colour(float e1, float a1, float e2, float a2, int mode) {
    float out[4] = {-7, -7, -7, -7};
    appearance::InterpolateColorByAspecular(e1, a1, e2, a2, colour_, weights_, out, mode);
    return {out, out + 4};
  }

  appearance::AspecularColorTable colour_{};
  appearance::AspecularSpectralTable spectral_{};
  appearance::AspecularPairTable pair_{};
  appearance::AspecularWeights weights_{};
};

TEST_F(LookupTest, TheEndsOfTheTable) {
  // Identical directions read entry 0 exactly.
  EXPECT_EQ(Colour(0.8f, 0.3f, 0.8f, 0.3f, 2), (std::vector<float>{0, 1000, 2000, 1}));
  // Opposite directions read entry 180 alone: the rounded pi makes the angle 180.000003.
  const auto v = Colour(0, 0, 0, 3.1415926f, 2);
  EXPECT_EQ(v[0], 180);
  EXPECT_EQ(v[2], 2180);
  float pair[2];
  appearance::InterpolatePairByAspecular(0, 0, 0, 3.1415926f, pair_, pair);
  EXPECT_EQ(pair[1], -180);
}

TEST_F(LookupTest, ModesWeightAndScaleByTheFirstElevation) {
  const float e2 = static_cast<float>(kHalfPi - 10.5 * kRad);  // 10.5 degrees from the normal
  // Mode 0: the weight of the lower entry times the mean of entries 10 and 11.
  EXPECT_NEAR(Colour(kHalfPi, 0, e2, 0, 0)[0], 2.0 * 10.5, 1e-3);
  // Mode 1 leaves the weight out: 10.5 here, against 21 in mode 0, where entry 10 weighs 1 + 0.1 *
  // 10 = 2.
  EXPECT_NEAR(Colour(kHalfPi, 0, e2, 0, 1)[0], 10.5, 1e-3);
  // Elevation pi/2 gives the factor 1 in modes 0 and 1; a lower light scales by its sine.
  const float e1 = static_cast<float>(30 * kRad);
  const float e2b = static_cast<float>(40 * kRad);  // 10 degrees from the first direction
  // The sine of 30 degrees halves the interpolated 10 to 5; mode 2 below returns the 10 unscaled.
  EXPECT_NEAR(Colour(e1, 1, e2b, 1, 1)[0], 0.5 * 10, 1e-3);
  EXPECT_NEAR(Colour(e1, 1, e2b, 1, 2)[0], 10, 1e-3);
  // Elevation 0: all-zero colour but the fourth value 1.0.
  const auto flat = Colour(0, 0, e2, 0, 1);
  EXPECT_NEAR(flat[0], 0, 1e-4);
  // Unscaled, this channel would be about 2079.5, so the near-zero result shows the sine factor at
  // work.
  EXPECT_NEAR(flat[2], 0, 1e-4);
  EXPECT_EQ(flat[3], 1);
}

TEST_F(LookupTest, BelowTheSurfaceOrAnUnknownMode) {
  // Just below the surface the fourth value is 0 too, unlike at elevation 0, where it stays 1.
  EXPECT_EQ(Colour(kHalfPi, 0, -1e-4f, 0, 2), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(Colour(-1e-4f, 0, kHalfPi, 0, 0), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(Colour(kHalfPi, 0, 1.0f, 0, 3), (std::vector<float>(4, -7)));
  EXPECT_EQ(Colour(kHalfPi, 0, 1.0f, 0, -1), (std::vector<float>(4, -7)));

  float spectrum[31];
  std::fill_n(spectrum, 31, -7.0f);
  appearance::InterpolateSpectrumByAspecular(kHalfPi, 0, 1.0f, 0, spectral_, weights_, spectrum, 3);
  EXPECT_EQ(spectrum[30], -7);
  // The array still holds -7 from the refused mode, so the zeros must come from this call.
  appearance::InterpolateSpectrumByAspecular(kHalfPi, 0, -0.1f, 0, spectral_, weights_, spectrum, 1);
  EXPECT_EQ((std::vector<float>(spectrum, spectrum + 31)), std::vector<float>(31, 0));
  float pair[2] = {5, 5};
  appearance::InterpolatePairByAspecular(kHalfPi, 0, -0.1f, 0, pair_, pair);
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 0);
}

TEST_F(LookupTest, TheSpectralAndPairTwins) {
  const float e2 = static_cast<float>(kHalfPi - 10.5 * kRad);
  float spectrum[31];
  appearance::InterpolateSpectrumByAspecular(kHalfPi, 0, e2, 0, spectral_, weights_, spectrum, 0);
  // Band 30 expects 2.0 * 10.5 * 31 = 651, so the tolerance grows with the band to suit float
  // rounding.
  for (int b = 0; b < 31; ++b) EXPECT_NEAR(spectrum[b], 2.0 * 10.5 * (b + 1), 2e-3 * (b + 1)) << b;
  float pair[2];
  appearance::InterpolatePairByAspecular(kHalfPi, 0, e2, 0, pair_, pair);
  // The pair lookup takes no weights or mode, so the plain mean of entries 10 and 11 comes back.
  EXPECT_NEAR(pair[0], 10.5, 1e-3);
  EXPECT_NEAR(pair[1], -10.5, 1e-3);
}

}  // namespace
