// The histogram profiles of the graph dialogs, and the target flop and effect grading.

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/settings_block.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/recipe/histogram_profiles.h"
#include "engine/recipe/target_effect_grading.h"

namespace engine {
namespace {

class HistogramProfileTest : public ::testing::Test {
 protected:
  std::int16_t histogram[20][20][20] = {};
  float ranges[3][2] = {};
};

TEST_F(HistogramProfileTest, HistogramProfiles) {
  std::int32_t profiles[3][100];
  HistogramToLabProfiles(histogram, ranges, profiles);
  for (const auto& p : profiles)
    for (std::int32_t v : p) EXPECT_EQ(v, 0);

  // Every count in one cell of L* bin 5, L* from 0 to 100.
  histogram[5][0][0] = 1000;
  ranges[0][0] = 0, ranges[0][1] = 100;
  ranges[1][0] = -60, ranges[1][1] = 60;
  ranges[2][0] = -60, ranges[2][1] = 60;
  HistogramToLabProfiles(histogram, ranges, profiles);
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(profiles[0][x], 0) << x;
  for (int x = 21; x <= 25; ++x) EXPECT_EQ(profiles[0][x], 2000 * (x - 20)) << x;
  for (int x = 26; x <= 30; ++x) EXPECT_EQ(profiles[0][x], 10000 - 2000 * (x - 25)) << x;
  for (int x = 31; x < 100; ++x) EXPECT_EQ(profiles[0][x], 0) << x;
  EXPECT_EQ(profiles[1][0], 10000);  // a* bin 0 at its lower edge, -60

  // A range narrower than the axis leaves the positions outside it at 0.
  ranges[0][0] = 40, ranges[0][1] = 60;
  HistogramToLabProfiles(histogram, ranges, profiles);
  EXPECT_EQ(profiles[0][39], 0);
  EXPECT_EQ(profiles[0][61], 0);
}

class TargetGradingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.InstrumentBandCount = 31;
    CapturedImageStats = CapturedImageStatsRecord{};
  }
  void TearDown() override {
    CapturedImageStats = CapturedImageStatsRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
};

TEST_F(TargetGradingTest, FlopIndex) {
  core::AngleSpectra s{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) s[g][b] = (0.1 + 0.02 * b) * (1 + g);  // multiples of one curve
  AnalyseTargetFlop(s);
  EXPECT_NEAR(CapturedImageStats.FlopIndex, 0.0f, 1e-6f);
  // Peaks at bands 10, 10, 10, 11, 13 (spread 3): the residual sum is multiplied by 4.
  const int peaks[5] = {10, 10, 10, 11, 13};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) s[g][b] = 1.0 - 0.002 * (b - peaks[g]) * (b - peaks[g]);
  AnalyseTargetFlop(s);
  const float with_spread = CapturedImageStats.FlopIndex;
  EXPECT_GT(with_spread, 0.0f);
  // An all-zero geometry gives no residual, not NaN.
  s[4].fill(0.0);
  AnalyseTargetFlop(s);
  EXPECT_TRUE(std::isfinite(CapturedImageStats.FlopIndex));
  core::MeasureConditions.GeometryCount = 0;
  AnalyseTargetFlop(s);
  EXPECT_EQ(CapturedImageStats.FlopIndex, 0.0f);
}

TEST_F(TargetGradingTest, EffectGrades) {
  CapturedImageStatsRecord& s = CapturedImageStats;
  // The worked example: p = (10 * 800 / 400000)^0.4 = 0.209, pearl.
  s.HalfWidth[0] = 10, s.Balance[0] = 1, s.LabCellCount = 400, s.AbCellCount = 200, s.EdgeBlockCount = 50;
  EXPECT_EQ(GradeTargetEffect(2), 3);
  s.EdgeBlockCount = 0;
  EXPECT_EQ(GradeTargetEffect(2), 1);
  s.EdgeBlockCount = 131;
  s.HalfWidth[0] = 10 * std::pow(0.5 / 0.209, 2.5);  // p near 0.5: metallic and pearl
  EXPECT_EQ(GradeTargetEffect(2), 1);
  s.EdgeBlockCount = 50;
  EXPECT_EQ(GradeTargetEffect(2), 2);
  s.AbCellCount = 0;
  EXPECT_GE(GradeTargetEffect(2), 1);

  s.HalfWidth[0] = 8, s.ChromaticityRatio = 1.0f;  // exactly 8 takes the middle rule
  EXPECT_EQ(GradeTargetEffect(1), 1);
  s.HalfWidth[0] = 8.5f;
  EXPECT_EQ(GradeTargetEffect(1), 2);
  s.AbRatio = 0.5f, s.PeakPosition[0] = 0;
  EXPECT_EQ(GradeTargetEffect(0), 3);
  s.PeakPosition[0] = 20;
  EXPECT_EQ(GradeTargetEffect(0), 1);  // q = 2.5
  EXPECT_EQ(GradeTargetEffect(5), 0);
}

}  // namespace
}  // namespace engine
