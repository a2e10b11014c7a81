// The correction of predicted image bands and texture values by the job's references: the
// blend of their residuals, the image angles of the MeasureType, the texture floor, and
// the weighing each entry runs (or leaves).

#include "engine/texture/appearance_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/work_tables.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace engine {
namespace {

using core::ReferenceFormulaSet;

// The fixture works on process-wide state: the reference set, the MeasureType and the coat type of
// work 0. SetUp saves the two settings and TearDown puts them back, while the reference set is
// zeroed at both ends, so a test starts with no references unless it calls OwnReference.
class AppearanceCorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(static_cast<void*>(&ReferenceFormulaSet), 0, sizeof ReferenceFormulaSet);
    core::ClearReferenceData();
    saved_measure_type_ = core::MeasureConditions.MeasureType;
    saved_coat_ = core::WorkTable[0].CoatType;
    core::CurrentWork = 0;
    core::WorkTable[0].CoatType = 0;
    core::MeasureConditions.MeasureType = 8;
    // 50 of colorant 4 is the whole formula. OwnReference describes the same composition, so the
    // two must be changed together or the match is no longer exact.
    formula.abs_ids[0] = 4, formula.abs_amounts[0] = 50.0;
    // 40 is below 100, so value / 100 is a base below 1 and a positive residual, which raises the
    // exponent above 1, lowers the value.
    for (auto& row : bands) row.fill(40.0f);
  }
  void TearDown() override {
    core::MeasureConditions.MeasureType = saved_measure_type_;
    core::WorkTable[0].CoatType = saved_coat_;
    std::memset(static_cast<void*>(&ReferenceFormulaSet), 0, sizeof ReferenceFormulaSet);
  }
  // Reference 0 with the composition of `formula` and residual r of both appearance kinds.
  static void OwnReference(double r) {
    auto& s = ReferenceFormulaSet;
    // A share of 1.0 for colorant 4, a class ratio of 1.0 and a total of 50 give back the 50 of
    // colorant 4 that SetUp puts into the formula. This exact match is what earns the weight of
    // 100000 expected below.
    s.baseAmounts[0][0][4] = 1.0;
    s.baseClassRatios[0][0] = 1.0;
    s.baseTotal[0] = 50.0;
    for (auto& angle : s.imageBandResidual[0])
      for (float& x : angle) x = static_cast<float>(r);
    for (float& x : s.textureResidual[0]) x = static_cast<float>(r);
    s.referenceCount = 1;
  }
  // The share of reference 0's residual that reaches the exponent; the self weight in the divisor
  // keeps it a little below 1. It reads what the last weighing stored, so call it only after a
  // correction or weighing has run. With one reference this is the whole blend; a second one would
  // need its own term.
  static double Blend() {
    return ReferenceFormulaSet.weights[0] / (ReferenceFormulaSet.weightSum + ReferenceFormulaSet.selfWeight);
  }
  testing::Formula formula;
  ImageBandValues bands;
  double substrate[31] = {};
  int saved_measure_type_ = 0, saved_coat_ = 0;
};

TEST_F(AppearanceCorrectionTest, ABandOfTheFormulasOwnReferenceTakesItsMeasurement) {
  OwnReference(0.1);
  CorrectImageBandPrediction(formula.Groups(), bands, substrate);
  EXPECT_EQ(ReferenceFormulaSet.weights[0], 100000.0);
  // 100 x 0.4^(1 + 0.1 x 100000 / (100000 + self weight)): about 36.5 %.
  const double expected = 100.0 * std::pow(0.4, 1.0 + 0.1 * Blend());
  for (const auto& angle : bands)
    for (float v : angle) {
      EXPECT_FLOAT_EQ(v, static_cast<float>(expected));
      EXPECT_NEAR(v, 36.5, 0.05);
    }
  // The same blend through the slot form.
  for (auto& row : bands) row.fill(40.0f);
  // The bands were filled with 40 again because the correction works in place; otherwise this call
  // would start from about 36.5. The second layer is an empty formula, so the same composition
  // must give the same result as the grouped entry.
  CorrectImageBandPredictionSlots(LayerGroups{formula.Groups(), testing::Formula{}.Groups()}, bands, substrate,
                                  kReferenceDataImageBands);
  EXPECT_FLOAT_EQ(bands[2][6], static_cast<float>(expected));
}

TEST_F(AppearanceCorrectionTest, OnlyTheImageAnglesOfTheMeasureTypeAreCorrected) {
  OwnReference(0.1);
  // Types 1 and 2 have one image angle, types 3, 4, 5 and 7 have two, types 6 and 8 have three,
  // and type 0 has none. The count does not rise with the type number: 6 has three angles but 7
  // only two.
  const struct {
    int measure_type, angles;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {7, 2}, {6, 3}, {8, 3}};
  for (const auto& c : cases) {
    core::MeasureConditions.MeasureType = c.measure_type;
    for (auto& row : bands) row.fill(40.0f);
    // Cleared in each round so that the count of 1 checked after the call can only come from this
    // call's weighing.
    ReferenceFormulaSet.weightCount = 0;
    CorrectImageBandPrediction(formula.Groups(), bands, substrate);
    EXPECT_EQ(ReferenceFormulaSet.weightCount, 1) << c.measure_type;  // the weighing runs even for type 0
    // Angles past the count must keep exactly 40, so they are compared for equality; for corrected
    // angles it is enough here that the value fell.
    for (int a = 0; a < 3; ++a)
      for (float v : bands[a])
        if (a < c.angles)
          EXPECT_LT(v, 40.0f) << c.measure_type << " " << a;
        else
          EXPECT_EQ(v, 40.0f) << c.measure_type << " " << a;
  }
}

TEST_F(AppearanceCorrectionTest, TextureValuesAreFlooredThenCorrected) {
  OwnReference(0.1);
  core::TextureValues values;
  values.fill(20.0f);
  // Below the floor of 0.1. It is raised first and corrected after, so the base of the power is
  // 0.1 / 100 = 0.001 and not 0.0005.
  values[1] = 0.05f;
  // With a count of 6, entries 0 to 5 are corrected and 6 to 9 keep their 20.
  CorrectTexturePrediction(formula.Groups(), values, substrate, 6);
  const double blend = Blend();
  EXPECT_FLOAT_EQ(values[0], static_cast<float>(100.0 * std::pow(0.2, 1.0 + 0.1 * blend)));
  EXPECT_FLOAT_EQ(values[1], static_cast<float>(100.0 * std::pow(0.001, 1.0 + 0.1 * blend)));
  for (int i = 6; i < 10; ++i) EXPECT_EQ(values[i], 20.0f) << i;  // beyond the count
  // Each value takes the residuals of its own entry.
  ReferenceFormulaSet.textureResidual[0][2] = 0.3f;
  // Refilled because the first call changed the values in place. Entry 2 now has the residual 0.3
  // and the others still 0.1, so a correction that used one residual for the whole row would fail
  // on entry 2 or entry 9.
  values.fill(20.0f);
  CorrectTexturePredictionSlots(LayerGroups{formula.Groups(), testing::Formula{}.Groups()}, values, substrate, 10);
  EXPECT_FLOAT_EQ(values[2], static_cast<float>(100.0 * std::pow(0.2, 1.0 + 0.3 * Blend())));
  EXPECT_FLOAT_EQ(values[9], static_cast<float>(100.0 * std::pow(0.2, 1.0 + 0.1 * Blend())));
}

// SetUp leaves the reference count at 0. Values above the floor must then come back bit for bit,
// hence the exact comparisons, while 0.05 still rises to 0.1 in both the grouped and the slot
// entry.
TEST_F(AppearanceCorrectionTest, WithoutReferencesOnlyTheFloorActs) {
  core::TextureValues values;
  values.fill(20.0f);
  values[9] = 0.05f;
  CorrectTexturePrediction(formula.Groups(), values, substrate, 10);
  CorrectImageBandPrediction(formula.Groups(), bands, substrate);
  EXPECT_EQ(values[0], 20.0f);
  EXPECT_EQ(values[9], 0.1f);
  for (const auto& angle : bands)
    for (float v : angle) EXPECT_EQ(v, 40.0f);
  values[9] = 0.05f;
  CorrectTexturePredictionSlots(LayerGroups{formula.Groups(), testing::Formula{}.Groups()}, values, substrate, 10);
  EXPECT_EQ(values[9], 0.1f);
}

TEST_F(AppearanceCorrectionTest, TheWeighingFollowsTheCoatType) {
  OwnReference(0.1);
  // A reference without image-band residuals is weighed for the image bands with weight 0.
  ReferenceFormulaSet.imageBandResidual[0][0][0] = 0.0f;
  for (int coat : {0, 4, 5, 6, 7}) {
    core::WorkTable[0].CoatType = coat;
    // A planted value: finding 0 after the call proves that the weighing ran for this coat type
    // and overwrote it, which a weight that was 0 beforehand could not show.
    ReferenceFormulaSet.weights[0] = 7.0;
    CorrectImageBandPrediction(formula.Groups(), bands, substrate);
    EXPECT_EQ(ReferenceFormulaSet.weights[0], 0.0) << coat;
  }
  // Coat types without a weighing of their own correct with the last weighing's results.
  OwnReference(0.1);
  // Weighs the matching formula directly, whatever the coat type, to leave known results behind.
  // The blend is taken now, before the loop, as the value that each later correction has to reuse.
  WeighReferencesGrouped(kReferenceWeighingTwoCoat, formula.Groups(), kReferenceDataImageBands);
  const double blend = Blend();
  for (int coat : {1, 2, 3, 108}) {
    core::WorkTable[0].CoatType = coat;
    for (auto& row : bands) row.fill(40.0f);
    // The empty formula is deliberate. It does not have the reference's composition, so a weight
    // still at 100000 and a band corrected with the earlier blend show that the call did not weigh
    // again.
    CorrectImageBandPrediction(testing::Formula{}.Groups(), bands, substrate);
    EXPECT_EQ(ReferenceFormulaSet.weights[0], 100000.0) << coat;
    EXPECT_FLOAT_EQ(bands[0][0], static_cast<float>(100.0 * std::pow(0.4, 1.0 + 0.1 * blend))) << coat;
  }
}

}  // namespace
}  // namespace engine
