/*
 * Checks how correction risk is scaled, coloured and mapped. The first tests call the pure rules
 * with fixed numbers. The fixture tests run ComputeRisk, which takes its input from core's global
 * tables and leaves differences, scale, maps and the trial flag there as well. SetUp therefore
 * rebuilds formula, target and earlier trial before each of them, and a test changes the globals
 * before it calls ComputeRisk.
 */
#include "engine/recipe/correction_risk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace engine {
namespace {

// A difference equal to a step moves on to the next one: 0.49 stays at 0.5, while 0.5 gives 1.0.
// The last step is a ceiling, so 50 and 80 both give 50.
TEST(CorrectionRiskRules, TheScaleIsTheFirstStepAboveTheLargestDifference) {
  struct Case {
    double m, scale;
  } cases[] = {{0.0, 0.5}, {0.49, 0.5}, {0.5, 1.0}, {7.9, 8.0}, {8.0, 10.0}, {49.9, 50.0}, {50.0, 50.0}, {80.0, 50.0}};
  for (const Case& c : cases) EXPECT_EQ(RiskScaleFor(c.m), c.scale) << c.m;
}

// Channels move by 15 per whole level and fractions are dropped: 5.9 gives blue 5 x 15 = 75. A
// falling channel is one step further on, so 25.5 leaves blue at 150 - 6 x 15 = 60. Levels from
// the top of the ramp upwards stay at the same grey.
TEST(CorrectionRiskRules, LevelsMapOntoTheRamp) {
  struct Case {
    double level;
    int r, g, b;
  } cases[] = {{0.5, 0, 0, 0},     {5.9, 0, 0, 75},  {15, 0, 75, 150},   {25.5, 0, 150, 60},    {35, 75, 150, 0},
               {45.5, 150, 60, 0}, {55, 150, 0, 75}, {65, 150, 75, 150}, {70.7, 150, 150, 150}, {500, 150, 150, 150}};
  for (const Case& c : cases) {
    const RiskRgb rgb = RiskLevelColour(c.level);
    EXPECT_EQ(rgb.r, c.r) << c.level;
    EXPECT_EQ(rgb.g, c.g) << c.level;
    EXPECT_EQ(rgb.b, c.b) << c.level;
  }
  // An amount of 0 gets the fixed risk 10 in place of a division by zero; otherwise the risk is
  // step over amount, 0.05 / 2 = 0.025.
  EXPECT_EQ(OverweightRisk(0.0, 0.05), 10.0);
  EXPECT_NEAR(OverweightRisk(2.0, 0.05), 0.025, 1e-12);
}

class CorrectionRisk : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildKnownState();
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 0;
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    core::WorkRecord& w = core::WorkTable[0];
    w.SubstrateSpectra = testing::Filled(0.8);
    for (int s = 0; s < core::kGroupedSlots; ++s) core::RiskFormula.Ids[s] = -1, core::RiskFormula.Amounts[s] = 0;
    core::RiskFormula.Ids[0] = testing::kBlue, core::RiskFormula.Amounts[0] = 3.0;
    core::RiskFormula.Ids[2] = testing::kYellow, core::RiskFormula.Amounts[2] = 1.0;  // after a gap
    // Target and trial are simulated from variants of the same formula, one with 3.3 of the first
    // colorant and one with 1.5 of the second. Both differences are thus nonzero and come from
    // known causes.
    core::GroupedFormula target = core::RiskFormula;
    target.Amounts[0] = 3.3;
    SimulateFormulaReflectance(GroupsOf(target), w.TargetSpectra, w.SubstrateSpectra);
    core::GroupedFormula trial = core::RiskFormula;
    trial.Amounts[2] = 1.5;
    SimulateFormulaReflectance(GroupsOf(trial), core::HistoryTable[0].TrialSpectra, w.SubstrateSpectra);
    // Step 1 makes history record 0, filled just above, the trial before the current one.
    core::CurrentHistoryStep = 1;
  }
  static core::ColourTriple Lab(const core::AngleSpectra& a, int g) { return core::SpectrumToLab(a[g]); }
};

TEST_F(CorrectionRisk, DifferencesScaleAndMapsComeFromTheFormulaAndTheTrialBefore) {
  ComputeRisk();
  ASSERT_TRUE(core::RiskTrialShown);
  const core::WorkRecord& w = core::WorkTable[0];
  core::AngleSpectra predicted{};
  SimulateFormulaReflectance(GroupsOf(core::RiskFormula), predicted, w.SubstrateSpectra);
  double m = 0;
  for (int g = 0; g < 5; ++g)
    for (int c = 0; c < 3; ++c) {
      // Differences are sample minus target, so the sign matters; only the scale uses absolute
      // values, taken over prediction and trial together.
      const double p = Lab(predicted, g)[c] - Lab(w.TargetSpectra, g)[c];
      const double t = Lab(core::HistoryTable[0].TrialSpectra, g)[c] - Lab(w.TargetSpectra, g)[c];
      EXPECT_NEAR(core::RiskDifferences[0][g][c], p, 1e-9);
      EXPECT_NEAR(core::RiskDifferences[1][g][c], t, 1e-9);
      m = std::max({m, std::fabs(p), std::fabs(t)});
    }
  EXPECT_EQ(core::RiskScale, RiskScaleFor(m));
  // Four points: the underweights at 0.005, the overweights of 3 and 1 by a step of 0.02 at
  // 0.0067 and 0.02; every node lies between the smallest and the largest, times 500.
  for (int p = 0; p < 3; ++p)
    for (int g = 0; g < 5; ++g)
      for (int i = 0; i < 50; i += 7)
        for (int j = 0; j < 50; j += 7) {
          // The loops visit every seventh node, which is enough for a bound that holds across the
          // whole map.
          const float v = core::RiskMaps[p][g][i][j];
          EXPECT_GE(v, 500.0f * 0.005f - 1e-3f);
          EXPECT_LE(v, 500.0f * 0.02f + 1e-3f);
        }
  EXPECT_EQ(core::RiskMaps[0][5][10][10], 0.0f);  // beyond the five geometries
}

TEST_F(CorrectionRisk, WithoutATrialBeforeNoMarkerAndWithoutColorantsEmptyMaps) {
  core::CurrentHistoryStep = 0;
  // A stale value is planted so that the zero expected below proves that ComputeRisk clears the
  // trial's differences, not merely the flag.
  core::RiskDifferences[1][0][0] = 77.0;
  ComputeRisk();
  EXPECT_FALSE(core::RiskTrialShown);
  EXPECT_EQ(core::RiskDifferences[1][0][0], 0.0);
  core::CurrentHistoryStep = -1;
  ComputeRisk();
  EXPECT_FALSE(core::RiskTrialShown);

  for (int s = 0; s < core::kGroupedSlots; ++s) core::RiskFormula.Ids[s] = -1;
  // Planted for the same reason: with no colorant in use the maps must be overwritten with zeros,
  // not left from the previous run.
  core::RiskMaps[1][1][3][3] = 9.0f;
  ComputeRisk();
  for (int g = 0; g < 5; ++g)
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 50; ++j) ASSERT_EQ(core::RiskMaps[2][g][i][j], 0.0f);
  EXPECT_EQ(core::RiskMaps[1][1][3][3], 0.0f);
}

TEST_F(CorrectionRisk, AColorantAtZeroWeighsAsTheHighestRisk) {
  // SetUp left this slot's amount at 0, so setting the id alone yields a used colorant without any
  // weight. Its overweight risk is 10, hence the upper bound 500 x 10 = 5000, while the formula
  // without it stays at or below 500 x 0.02 = 10.
  core::RiskFormula.Ids[core::kFlopSlot0] = testing::kWhite;  // used, amount 0
  ComputeRisk();
  float top = 0.0f;
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) top = std::max(top, core::RiskMaps[1][2][i][j]);
  EXPECT_GT(top, 500.0f * 0.02f);
  EXPECT_LE(top, 5000.0f);
}

}  // namespace
}  // namespace engine
