// The accuracy check's predictions over the optics tests' synthetic colorant set.

#include "gui/primarydata/accuracy_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/calculation_state.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace gui::primarydata {
namespace {

namespace synthetic = engine::testing;

class AccuracyDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    synthetic::BuildKnownState();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    std::fill(std::begin(input_.GroupedIds), std::end(input_.GroupedIds), -1);
    input_.GroupedIds[0] = synthetic::kBlue;
    input_.GroupedIds[core::kMetallicSlot0] = synthetic::kAluminium;
    formula_.Amounts[0] = 4.0;
    formula_.Amounts[core::kMetallicSlot0] = 6.0;
    std::fill(std::begin(formula_.SlotIds), std::end(formula_.SlotIds), std::int16_t{-1});
  }
  void TearDown() override {
    synthetic::ResetAll();
    core::SettingsBlock = core::SettingsRecord{};
  }

  // The two-coat prediction of the working amounts `amounts`, uncorrected.
  core::AngleSpectra TwoCoat(const double* amounts) const {
    const engine::GroupedFormula f{
        {&input_.GroupedIds[0], &amounts[0], core::kAbsorptionSlots},
        {&input_.GroupedIds[core::kMetallicSlot0], &amounts[core::kMetallicSlot0], core::kEffectSlots},
        {&input_.GroupedIds[core::kPearlSlot0], &amounts[core::kPearlSlot0], core::kEffectSlots},
        {&input_.GroupedIds[core::kFlopSlot0], &amounts[core::kFlopSlot0], core::kEffectSlots}};
    core::AngleSpectra out{};
    const std::int32_t saved = core::ReferenceCorrectionSwitch.exchange(0);
    engine::SimulateTwoCoatReflectance(f, out, core::AngleSpectra{}, 0);
    core::ReferenceCorrectionSwitch.store(saved);
    return out;
  }

  core::AccuracyInputRecord input_{};
  AccuracyFormula formula_{};
};

TEST(AccuracyDensityTest, DividesByFourHundred) {
  EXPECT_NEAR(AccuracyDensity(1.0), std::log10(400.0), 1e-12);
  EXPECT_NEAR(AccuracyDensity(1.0), 2.602, 5e-4);
  EXPECT_NEAR(AccuracyDensity(0.04), 4.0, 1e-12);
  EXPECT_EQ(AccuracyDensity(0.0), 0.0);
}

TEST_F(AccuracyDataTest, PredictsTheWorkingFormulaUncorrectedAndRestoresTheSwitch) {
  for (auto& row : input_.StandardSpectra) row.fill(0.04);
  input_.TrialSpectra[0][0] = 1.0;
  core::ReferenceCorrectionSwitch.store(1);
  AccuracyResults r;
  PrepareAccuracyData(input_, formula_, r);
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  ASSERT_TRUE(r.simulated);
  EXPECT_EQ(r.Simulated, TwoCoat(formula_.Amounts));
  EXPECT_NEAR(r.Density[0][4][30], 4.0, 1e-12);
  EXPECT_NEAR(r.Density[1][0][0], std::log10(400.0), 1e-12);
  EXPECT_EQ(r.Density[1][0][1], 0.0) << "a reflectance of 0 has density 0";
  EXPECT_EQ(r.Density[0][5][0], 0.0) << "geometries beyond the count stay empty";
  EXPECT_GT(r.Lab[2][0][0], 0.0);

  double effect[core::kGroupedSlots]{};
  effect[core::kMetallicSlot0] = 6.0;
  EXPECT_EQ(r.EffectOnly, TwoCoat(effect)) << "the absorption colorant is left out";
  EXPECT_EQ(r.MetallicOnly, r.EffectOnly) << "no pearl in the formula";
  EXPECT_EQ(r.PearlOnly, TwoCoat(std::array<double, core::kGroupedSlots>{}.data()));
}

TEST_F(AccuracyDataTest, ASubstrateStartingWithZeroIsTheCalibrationSubstrate) {
  AccuracyResults plain, odd;
  PrepareAccuracyData(input_, formula_, plain);
  for (auto& row : input_.SubstrateSpectra) row.fill(0.3);
  input_.SubstrateSpectra[0][0] = 0.0;
  PrepareAccuracyData(input_, formula_, odd);
  EXPECT_EQ(odd.Simulated, plain.Simulated);
}

TEST_F(AccuracyDataTest, EveryRunStartsFromClearedResults) {
  AccuracyResults r;
  PrepareAccuracyData(input_, formula_, r);
  ASSERT_GT(r.Simulated[0][10], 0.0);
  input_.StructureCode = 99;  // no model takes it
  PrepareAccuracyData(input_, formula_, r);
  EXPECT_FALSE(r.simulated);
  EXPECT_EQ(r.Simulated, core::AngleSpectra{}) << "no earlier formula's curves";
  EXPECT_EQ(r.EffectOnly, core::AngleSpectra{});
}

// The image bands are predicted only for a work whose measured image record holds values; its
// band statistics alone do not count.
TEST_F(AccuracyDataTest, ImageBandsFollowTheWorksMeasuredImageRecord) {
  const auto measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 4;  // with image angles
  core::WorkRecord& w = core::WorkTable[0];
  w.ImageStats.Rows[0][0][0] = 1.0f;
  AccuracyResults measured, statistics_only;
  PrepareAccuracyData(input_, formula_, measured);
  EXPECT_NE(measured.PredictedBands, engine::ImageBandValues{});
  w.ImageStats.Rows[0][0][0] = 0.0f;
  w.ImageStats.BandStats[0][0][0][0] = 1.0f;
  PrepareAccuracyData(input_, formula_, statistics_only);
  EXPECT_EQ(statistics_only.PredictedBands, engine::ImageBandValues{});
  w.ImageStats = core::ImageStatFields{};
  core::MeasureConditions.MeasureType = measure_type;
}

// The image bands and the texture follow the work's measurement, also where the structure code
// names no reflectance model.
TEST_F(AccuracyDataTest, AppearanceIsPredictedForAStructureCodeWithoutAModel) {
  const auto measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 4;  // with image angles
  core::WorkRecord& w = core::WorkTable[0];
  w.ImageStats.Rows[0][0][0] = 1.0f;
  w.TextureValues[0] = 1.0f;
  input_.StructureCode = 50;
  AccuracyResults r;
  PrepareAccuracyData(input_, formula_, r);
  EXPECT_FALSE(r.simulated);
  EXPECT_NE(r.PredictedBands, engine::ImageBandValues{});
  EXPECT_NE(r.PredictedTexture, core::TextureValues{});
  w.ImageStats = core::ImageStatFields{};
  w.TextureValues[0] = 0.0f;
  core::MeasureConditions.MeasureType = measure_type;
}

TEST_F(AccuracyDataTest, LightPathsAndOrientationAreThoseOfTheMainPrediction) {
  const int geometries = core::MeasureConditions.GeometryCount, bands = core::MeasureConditions.BandCount;
  ASSERT_GT(geometries, 0);
  AccuracyResults r;
  PrepareAccuracyData(input_, formula_, r);
  ASSERT_TRUE(r.simulated);
  double front = 0;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      front = std::max(front, r.FrontPath[g][b]);
      EXPECT_NEAR(r.FrontPath[g][b] + r.BackPath[g][b], 1.0, 1e-12) << g << "/" << b;
      EXPECT_EQ(r.Orientation[g][b], 1.0) << "no flop-control agent leaves the factor at 1";
    }
  EXPECT_GT(front, 0.0) << "the metallic layer gives the top film a path";

  formula_.Amounts[core::kMetallicSlot0] = 0.0;  // without effect colorants the film's whole path is the front
  PrepareAccuracyData(input_, formula_, r);
  EXPECT_EQ(r.FrontPath[0][10], 1.0);
  EXPECT_EQ(r.BackPath[0][10], 0.0);

  formula_.Amounts[core::kMetallicSlot0] = 6.0;
  PrepareAccuracyData(input_, formula_, r);
  input_.StructureCode = 1;  // the solid model keeps no layer quantities
  PrepareAccuracyData(input_, formula_, r);
  ASSERT_TRUE(r.simulated);
  EXPECT_EQ(r.FrontPath, core::AngleSpectra{}) << "not the two-coat run's paths";
  EXPECT_EQ(r.Orientation, core::AngleSpectra{});
}

// The light paths are the effect layer's transmission C and 1 - C, and the orientation
// coefficient the flop-control factor, worked out here from the synthetic tables: both
// effect colorants have their transmission panels at 3 % (0.55) and 6 % (0.35), and the
// flop agent's fitted coefficient is 0.02 * level * (1 + 0.5 g) at levels 1, 2, 4, 8 %.
TEST_F(AccuracyDataTest, LightPathsAndOrientationFollowTheOpticalData) {
  const int geometries = core::MeasureConditions.GeometryCount, bands = core::MeasureConditions.BandCount;
  // Metallic 3 % and pearl 3 %: E = 6, each group carries half of the 6 % panel's 0.35 and
  // is weighted by (3 / 6)^0.1.
  input_.GroupedIds[core::kPearlSlot0] = synthetic::kPearlId;
  formula_.Amounts[core::kMetallicSlot0] = 3.0;
  formula_.Amounts[core::kPearlSlot0] = 3.0;
  // Flop agent at 3 %: between the 2 % and 4 % levels, halfway, so its coefficient is
  // 0.02 * 2.5 * (1 + 0.5 g) and the factor 10^-that.
  input_.GroupedIds[core::kFlopSlot0] = synthetic::kFlop;
  formula_.Amounts[core::kFlopSlot0] = 3.0;
  AccuracyResults r;
  PrepareAccuracyData(input_, formula_, r);
  ASSERT_TRUE(r.simulated);
  const double front = 2 * 0.175 * std::pow(0.5, 0.1);  // 0.32655
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      EXPECT_NEAR(r.FrontPath[g][b], front, 1e-9) << g << "/" << b;
      EXPECT_NEAR(r.BackPath[g][b], 1.0 - front, 1e-9) << g << "/" << b;
      EXPECT_NEAR(r.Orientation[g][b], std::pow(10.0, -0.05 * (1.0 + 0.5 * g)), 1e-9) << g << "/" << b;
    }

  // Metallic alone at the 6 % panel: its own transmission, unweighted.
  formula_.Amounts[core::kMetallicSlot0] = 6.0;
  formula_.Amounts[core::kPearlSlot0] = 0.0;
  PrepareAccuracyData(input_, formula_, r);
  EXPECT_NEAR(r.FrontPath[3][20], 0.35, 1e-9);
  EXPECT_NEAR(r.BackPath[3][20], 0.65, 1e-9);
}

}  // namespace
}  // namespace gui::primarydata
