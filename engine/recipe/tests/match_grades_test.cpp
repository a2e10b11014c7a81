// Match grades and match percents of candidates, trials and predictions.

#include "engine/recipe/match_grades.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/colour/delta_e.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"

namespace engine {
namespace {

// Coat 3 is graded by the mean of the three counted places, with limits 0.6 and 1.5. Coats 0, 4
// and 108 are graded place by place and take the worst grade. A value equal to a limit already
// belongs to the worse grade, as 0.6 and 1.5 show.
TEST(MatchGradesTest, GradeOfDifferenceLists) {
  const struct {
    double d1, d3, d5;
    int coat, grade;
  } cases[] = {
      {0.3, 0.6, 0.9, 3, 1},                             // solid, mean 0.6
      {0.0, 0.0, 1.79, 3, 0},                            // mean below 0.6
      {1.4, 1.5, 1.6, 3, 2},                             // mean 1.5
      {1.0, 1.4, 2.0, 3, 1},                             // mean 1.4667
      {1.99, 0.99, 0.99, 0, 0},                          // effect: each place below its first limit
      {1.99, 0.99, 3.0, 0, 2},                           // the worst place decides
      {2.0, 0.0, 0.0, 0, 1},                             // place 1 limits 2 and 5
      {5.0, 0.0, 0.0, 0, 2},     {0.0, 1.0, 0.0, 4, 1},  // places 3 and 5 limits 1 and 3
      {0.0, 2.99, 2.99, 108, 1},
  };
  for (const auto& c : cases) {
    double d[10] = {};
    d[0] = c.d1, d[2] = c.d3, d[4] = c.d5;
    // If either of these were read, 99 would push the result to grade 2, and the cases expecting 0
    // or 1 would fail.
    d[1] = d[3] = 99;  // the second and fourth geometries never count
    EXPECT_EQ(MatchGrade(d, c.coat), c.grade) << c.d1 << " " << c.d3 << " " << c.d5 << " coat " << c.coat;
  }
}

// For coat 0 each place falls linearly from 100 at no difference to 0 at its limit, which is 20
// for place 1 and 10 for places 3 and 5, and the three are averaged. Coat 3 averages places 3 and
// 5 alone, although its grade counts place 1. Its case 2.5 and 5 fits a limit of 5: 50 and 0 give
// 25.
TEST(MatchGradesTest, MatchPercentOfDifferenceLists) {
  const struct {
    double d1, d3, d5;
    int coat;
    double percent;
  } cases[] = {
      {10, 5, 5, 0, 50},                                   // (50 + 50 + 50) / 3
      {0, 0, 0, 0, 100},        {25, 0, 0, 0, 200.0 / 3},  // above its limit: 0, not negative
      {20, 0, 0, 0, 200.0 / 3},                            // at its limit: 0
      {99, 0, 0, 3, 100},                                  // solid: place 1 does not count
      {99, 2.5, 5, 3, 25},      {0, 1, 1, 0, (100 + 90 + 90) / 3.0},
  };
  for (const auto& c : cases) {
    double d[10] = {};
    d[0] = c.d1, d[2] = c.d3, d[4] = c.d5;
    EXPECT_NEAR(MatchPercent(d, c.coat), c.percent, 1e-9) << c.d1 << " " << c.d3 << " " << c.d5;
  }
}

// Input below 60 or above 100 is held at the ends, 85 and 100. In between the result rises in
// steps: 69, 77 and 85 are each the first input of a new value, and near the top the result meets
// the input, as at 96 and 99.
TEST(MatchGradesTest, ScaleMatchPercent) {
  const struct {
    int p, goal;
  } cases[] = {{-5, 85}, {0, 85},  {59, 85}, {60, 85}, {68, 85}, {69, 86}, {76, 86},   {77, 87},
               {84, 87}, {85, 88}, {87, 89}, {91, 92}, {96, 96}, {99, 99}, {100, 100}, {150, 100}};
  for (const auto& c : cases) EXPECT_EQ(ScaleMatchPercent(c.p), c.goal) << c.p;
}

// Fixture for grading through the shared tables. The target lives in work slot 3 and the samples
// in the output, history and scratch tables, so a test fills a table entry and then passes its
// source and index.
class GradeMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 for code 99
    // 400 to 700 in steps of 10 gives 31 bands, which must agree with the 31 values written to
    // each curve below.
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::DeltaEVariant = 0;
    // A slot other than 0 makes sure that the target is found through the current work number.
    core::CurrentWork = 3;
    core::ClearWorkSlot(3);
    // Each geometry gets the same rising curve, from 0.20 at the first band to 0.50 at the last.
    for (auto& curve : core::WorkTable[3].TargetSpectra)
      for (int b = 0; b < 31; ++b) curve[static_cast<std::size_t>(b)] = 0.2 + 0.01 * b;
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
  }
  // These tables are global, so the slot, the current work and the conditions are put back for the
  // tests that follow.
  void TearDown() override {
    core::ClearWorkSlot(3);
    core::CurrentWork = 0;
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
  // Computes one geometry's difference from the core colour functions, so the expected grades
  // follow the real value instead of a number typed in.
  static double DeltaE(const core::Spectrum31& sample, const core::Spectrum31& target) {
    core::ColourTriple w;
    return core::JobColourDifference(core::SpectrumToLab(sample), core::SpectrumToLab(target), w, 0);
  }
};

TEST_F(GradeMatchTest, ColourMatchOfEachSource) {
  core::OutputTable[7].PredictedSpectra = core::WorkTable[3].TargetSpectra;
  EXPECT_EQ(GradeColourMatch(kMatchGrade, kMatchSourceOutput, 7), 0);
  EXPECT_EQ(GradeColourMatch(kMatchPercentMode, kMatchSourceOutput, 7), 100);

  // A trial lighter at the fifth geometry only.
  core::HistoryTable[2].TrialSpectra = core::WorkTable[3].TargetSpectra;
  // Only the fifth geometry differs, so the other two counted places have a difference of 0 and
  // contribute 100 each to the percent.
  for (auto& v : core::HistoryTable[2].TrialSpectra[4]) v *= 1.1;
  const double d5 = DeltaE(core::HistoryTable[2].TrialSpectra[4], core::WorkTable[3].TargetSpectra[4]);
  // Above 1 the grade cannot be 0, and below 10 the place's percent stays above 0. The expected
  // values below are correct only between these two bounds.
  ASSERT_GT(d5, 1.0);
  ASSERT_LT(d5, 10.0);
  EXPECT_EQ(GradeColourMatch(kMatchGrade, kMatchSourceHistory, 2), d5 < 3 ? 1 : 2);
  // The percent is cut to an integer, not rounded: a difference of 4 would give 260 / 3 = 86.67
  // and so 86.
  EXPECT_EQ(GradeColourMatch(kMatchPercentMode, kMatchSourceHistory, 2),
            static_cast<int>((100 + 100 + 100 * (1 - d5 / 10)) / 3));

  // Any other source reads the prediction scratch table.
  core::PredictionScratch[5] = core::HistoryTable[2].TrialSpectra;
  EXPECT_EQ(GradeColourMatch(kMatchPercentMode, 9, 5), GradeColourMatch(kMatchPercentMode, kMatchSourceHistory, 2));
}

TEST_F(GradeMatchTest, TenGeometriesAndIndexesOutsideTheTables) {
  core::MeasureConditions.GeometryCount = 10;
  core::OutputTable[0].PredictedSpectra = core::WorkTable[3].TargetSpectra;
  for (auto& v : core::OutputTable[0].PredictedSpectra[9]) v *= 2;  // the tenth geometry does not count
  EXPECT_EQ(GradeColourMatch(kMatchGrade, kMatchSourceOutput, 0), 0);
  EXPECT_EQ(GradeColourMatch(kMatchPercentMode, kMatchSourceOutput, 0), 100);
  // Nothing to rate is never a perfect match.
  EXPECT_EQ(GradeColourMatch(kMatchGrade, kMatchSourceOutput, core::kOutputCount), 2);
  EXPECT_EQ(GradeColourMatch(kMatchPercentMode, kMatchSourceHistory, -1), 60);
  EXPECT_EQ(GradeColourMatch(kMatchPercentMode, 2, core::kPredictionScratchEntries), 60);
  EXPECT_EQ(GradeTextureMatch(kMatchGrade, kMatchSourceHistory, core::kHistorySteps), 2);
}

TEST_F(GradeMatchTest, TextureMatch) {
  auto& target = core::WorkTable[3].TextureValues;
  // The values come in threes for 15, 45 and 75 degrees, and the last one, 6, is the graininess
  // that enters both differences below.
  const float values[10] = {2, 3, 40, 2, 2.5, 30, 1, 1, 10, 6};
  std::copy(std::begin(values), std::end(values), target);
  std::copy(std::begin(values), std::end(values), core::HistoryTable[1].TextureValues);
  EXPECT_EQ(GradeTextureMatch(kMatchGrade, kMatchSourceHistory, 1), 0);
  EXPECT_EQ(GradeTextureMatch(kMatchPercentMode, kMatchSourceHistory, 1), 100);

  // The 15 degree difference is rated at place 1, the 45 degree one at place 3.
  auto& sample = core::OutputTable[4].TextureValues;
  std::copy(std::begin(values), std::end(values), sample);
  // One value changes at each angle, so both differences are above 0 while the graininess stays
  // equal.
  sample[core::kTextureSi15] = 6, sample[core::kTextureSa45] = 45;
  sample[core::kTextureSg75] = 50;  // not part of the rating
  const double d15 = core::TextureDifference({3, 40, 6}, {6, 40, 6}, 0);
  const double d45 = core::TextureDifference({2.5, 30, 6}, {2.5, 45, 6}, 1);
  // Without these checks two zero differences would let the comparisons below pass without testing
  // anything.
  ASSERT_GT(d15, 0);
  ASSERT_GT(d45, 0);
  double d[10] = {};
  // Place 5 stays 0, as there is no third texture difference to rate. It still counts in the
  // average and adds 100 to the percent.
  d[0] = d15, d[2] = d45;
  EXPECT_EQ(GradeTextureMatch(kMatchGrade, kMatchSourceOutput, 4), MatchGrade(d, 0));
  double p = MatchPercent(d, 0);
  // Mirrors the limits of the graded percent, 60 to 100, which MatchPercent itself does not apply:
  // it can return 25. The limit comes before the cut to an integer.
  p = p < 60 ? 60 : (p > 100 ? 100 : p);
  EXPECT_EQ(GradeTextureMatch(kMatchPercentMode, kMatchSourceOutput, 4), static_cast<int>(p));

  // Any other source rates an all-zero list.
  EXPECT_EQ(GradeTextureMatch(kMatchGrade, 2, 0), 0);
  EXPECT_EQ(GradeTextureMatch(kMatchPercentMode, 2, 0), 100);
}

}  // namespace
}  // namespace engine
