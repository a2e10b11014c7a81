#include "core/colour/flop_match_score.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tests/colour_test_support.h"
#include "core/colour/tristimulus.h"

namespace core {
namespace {

class FlopMatchTest : public testing::ColourTest {};

TEST_F(FlopMatchTest, FlopAngleRowsSkipALeadingMinus15Geometry) {
  const int minus15[] = {12, 14, 15, 16, 17, 19, 21, 24, 28, 29, 31, 32, 33, 35, 36, 37, 38, 41};
  for (int m = 0; m < kFlopAngleModels; ++m) {
    bool shifted = false;
    for (int k : minus15) shifted = shifted || k == m;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FlopAngleIndexTable[m][i], i + (shifted ? 1 : 0)) << "model " << m;
  }
}

TEST_F(FlopMatchTest, FlopIndexModes) {
  // 15, 25, 45, 75, 110 with falling lightness.
  ColourTriple block[6] = {{90, 5, 5}, {70, 6, 6}, {50, 4, 8}, {35, 3, 9}, {30, 2, 10}, {0, 0, 0}};
  const double fl = 2.69 * std::pow(90.0 - 30.0, 1.11) / std::pow(50.0, 0.85);
  EXPECT_NEAR(FlopIndex(block, 0), fl, 1e-12);
  EXPECT_EQ(FlopIndex(block, 2), 0.0);
  // A model whose list begins at -15° reads the next five positions.
  ColourTriple shifted[6] = {{99, 0, 0}, {90, 5, 5}, {70, 6, 6}, {50, 4, 8}, {35, 3, 9}, {30, 2, 10}};
  CurrentInstrumentModel = 12;
  EXPECT_NEAR(FlopIndex(shifted, 0), fl, 1e-12);
  CurrentInstrumentModel = 0;
  // L110 above L15 clamps the lightness term to 0; mode 1 keeps the chroma and hue terms.
  ColourTriple rising[5] = {{40, 10, 0}, {45, 8, 0}, {50, 6, 0}, {55, 5, 0}, {60, 4, 0}};
  EXPECT_EQ(FlopIndex(rising, 0), 0.0);
  const double fc = 2.69 * std::pow(6.0, 1.11) / std::pow(6.0, 0.85);
  EXPECT_NEAR(FlopIndex(rising, 1), fc, 1e-9);  // hue terms 0: all on the a* axis
  // Hue-stable colours whose hue radicands round below zero give a number, not NaN.
  ColourTriple stable[5] = {
      {90, 0.1 * 3, 0.3 * 3}, {70, 0.1 * 2, 0.3 * 2}, {50, 0.1, 0.3}, {35, 0.1, 0.3}, {30, 0.1 / 3, 0.3 / 3}};
  const double v = FlopIndex(stable, 1);
  EXPECT_FALSE(std::isnan(v));
  EXPECT_GE(v, FlopIndex(stable, 0));
  // A zero L*45 gives 0.
  ColourTriple dark[5] = {{90, 0, 0}, {70, 0, 0}, {0, 0, 0}, {35, 0, 0}, {30, 0, 0}};
  EXPECT_EQ(FlopIndex(dark, 0), 0.0);
}

TEST_F(FlopMatchTest, DifferenceToScoreBreakpoints) {
  struct Case {
    float d;
    int score, r, g, b;
  };
  const Case cases[] = {
      {0.5f, 100, 0, 176, 80},
      {0.7f, 100, 0, 176, 80},
      {1.0f, 100, 0, 176, 80},
      {2.0f, 80, 180, 230, 30},
      {1.5f, 90, 90, 205, 55},
      {60.0f, 14, 255, 0, 0},
      {25.0f, 16, 255, 0, 0},
      // 1.2f lies a hair above 1.2: score and blue truncate to the next lower integer.
      {1.2f, 95, 36, 190, 69},
  };
  for (const Case& c : cases) {
    int colour[3];
    EXPECT_EQ(DifferenceToScore(c.d, colour), c.score) << c.d;
    EXPECT_EQ(colour[0], c.r) << c.d;
    EXPECT_EQ(colour[1], c.g) << c.d;
    EXPECT_EQ(colour[2], c.b) << c.d;
  }
}

// One geometry; the standard's first value is 0, so only the colour difference counts
// and S = ΔE*ab / 1.2. The sample is the standard scaled to give S = target.
struct MatchFixture {
  AngleSpectra standard{}, sample{};
  void Build(double target_s) {
    for (int i = 1; i < 31; ++i) standard[0][i] = 0.3 + 0.01 * i;
    auto s_of = [&](double k) {
      for (int i = 0; i < 31; ++i) sample[0][i] = standard[0][i] * k;
      int colour[3];
      double d;
      MatchScore(kDeltaEab, standard, sample, colour, d);
      return d;
    };
    double lo = 1.0, hi = 20.0;
    for (int i = 0; i < 200; ++i) {
      const double mid = (lo + hi) / 2.0;
      (s_of(mid) < target_s ? lo : hi) = mid;
    }
    s_of(lo);
  }
};

TEST_F(FlopMatchTest, MatchScoreFollowsItsTable) {
  MeasureConditions.GeometryCount = 1;
  struct Case {
    double s, score;
    int r, g, b;
  };
  const Case cases[] = {{0.1, 100, 0, 255, 0}, {3.5, 42, 255, 0, 0}, {25.0, 16.5, 255, 0, 0}, {70.0, 14, 255, 0, 0}};
  for (const Case& c : cases) {
    MatchFixture f;
    f.Build(c.s);
    int colour[3];
    double d = 0;
    const float score = MatchScore(kDeltaEab, f.standard, f.sample, colour, d);
    ASSERT_NEAR(d, c.s, 1e-9);
    EXPECT_NEAR(score, c.score, 1e-4) << c.s;
    EXPECT_EQ(colour[0], c.r);
    EXPECT_EQ(colour[1], c.g);
    EXPECT_EQ(colour[2], c.b);
  }
}

TEST_F(FlopMatchTest, MatchScoreWeightsAndSpectralTerms) {
  MeasureConditions.GeometryCount = 2;
  AngleSpectra standard{}, sample{};
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < 31; ++i) {
      standard[g][i] = 0.4 + 0.005 * i;
      sample[g][i] = standard[g][i] * (g == 0 ? 1.02 : 1.10);
    }
  }
  auto lab_diff = [&](int g) {
    ColourTriple x, a, b, w;
    SpectrumToXYZ(standard[g], x, 99, 99);
    XYZToLab(x, a, 99, 99);
    SpectrumToXYZ(sample[g], x, 99, 99);
    XYZToLab(x, b, 99, 99);
    return ColourDifference(b, a, w, kDeltaEab, 0);
  };
  auto spectral = [&](int g) {
    double dr = 0, da = 0;
    for (int i = 0; i < 31; ++i) {
      dr += std::pow(standard[g][i] - sample[g][i], 2);
      da += std::pow(std::log10(standard[g][i] / 350.0) - std::log10(sample[g][i] / 350.0), 2);
    }
    return std::sqrt(dr) + std::sqrt(da);
  };
  int colour[3];
  double d;
  // All weights 0: the geometries count equally.
  MatchScore(kDeltaEab, standard, sample, colour, d);
  EXPECT_NEAR(d, (0.5 * (lab_diff(0) + lab_diff(1)) + 0.5 * (spectral(0) + spectral(1))) / 1.2, 1e-12);
  // Weights 3 and 1: three quarters and one quarter.
  WorkTable[CurrentWork].AngleWeights[0] = 3;
  WorkTable[CurrentWork].AngleWeights[1] = 1;
  MatchScore(kDeltaEab, standard, sample, colour, d);
  EXPECT_NEAR(d, (0.75 * (lab_diff(0) + spectral(0)) + 0.25 * (lab_diff(1) + spectral(1))) / 1.2, 1e-12);
  // A zero reflectance is taken at the floor instead of giving an infinite absorbance.
  sample[1][5] = 0.0;
  MatchScore(kDeltaEab, standard, sample, colour, d);
  EXPECT_TRUE(std::isfinite(d));
}

}  // namespace
}  // namespace core
