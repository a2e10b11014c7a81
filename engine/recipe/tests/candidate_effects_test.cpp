/*
 * Checks how a trial formula is varied one colorant at a time and how the resulting colour
 * differences are tabulated. The first tests take the steps singly with plain arguments: a slot is
 * chosen, its amount is stepped, and the formula is scaled to the colour material limit. The
 * fixture then fills the global work, trial formula and names, and ComputeCandidateEffects turns
 * them into the colour and flop tables that the later tests read. Geometry count and texture kind
 * must be set before that call.
 */
#include "engine/recipe/candidate_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace engine {
namespace {

// An id of -1 marks a slot as empty, which is what the slot search looks for.
core::GroupedFormula EmptyFormula() {
  core::GroupedFormula f;
  for (int s = 0; s < core::kGroupedSlots; ++s) f.Ids[s] = -1, f.Amounts[s] = 0.0;
  return f;
}

TEST(CandidateEffects, AFormulaIsSteppedByOnePercentOfItsTotal) {
  for (auto& row : core::ContentsRatioTable)
    for (double& v : row) v = 0.0;
  core::GroupedFormula trial = EmptyFormula();
  trial.Ids[0] = 11, trial.Amounts[0] = 3.0;   // base 3
  trial.Ids[1] = 12, trial.Amounts[1] = 40.0;  // total 50 with the metallic below
  trial.Ids[6] = 6, trial.Amounts[6] = 7.0;
  // Step k gives max(0, 3 + (k - 10) x 0.5), where 0.5 is 1 % of the total of 50. Step 4 reaches 3
  // - 3 = 0, and the lower steps stay there instead of going negative.
  const double expected[20] = {0,   0,   0,   0,   0,   0.5, 1.0, 1.5, 2.0, 2.5,
                               3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5};
  for (int k = 0; k < 20; ++k) {
    core::GroupedFormula f;
    // The limit of 1000 lies far above these totals, so no scaling disturbs the stepped amounts.
    ASSERT_TRUE(CandidateStepFormula(trial, 0, 11, k, 0.5, 1000.0, f));
    EXPECT_NEAR(f.Amounts[0], expected[k], 1e-12) << k;
    EXPECT_EQ(f.Amounts[1], 40.0);
    EXPECT_EQ(f.Amounts[6], 7.0);
  }
  // A colorant not in the formula takes the first empty slot from 0: steps 0..10 are the trial.
  core::GroupedFormula f;
  ASSERT_TRUE(CandidateStepFormula(trial, 0, 20, 10, 0.5, 1000.0, f));
  EXPECT_EQ(f.Ids[2], 20);
  EXPECT_EQ(f.Amounts[2], 0.0);
  ASSERT_TRUE(CandidateStepFormula(trial, 0, 20, 19, 0.5, 1000.0, f));
  EXPECT_DOUBLE_EQ(f.Amounts[2], 4.5);
}

TEST(CandidateEffects, TheSlotIsTheFirstEmptyOrItsOwnAndAFullCategoryIsSkipped) {
  core::GroupedFormula trial = EmptyFormula();
  trial.Ids[0] = 1, trial.Amounts[0] = 2.0;
  trial.Ids[2] = 3, trial.Amounts[2] = 5.0;  // a gap at slot 1
  double base = -1;
  EXPECT_EQ(CandidateEffectSlot(trial, 0, 1, base), 0);
  EXPECT_EQ(base, 2.0);
  // The search ends at the first slot that is empty or holds the colorant, so colorant 3 in slot 2
  // is not reached and its base is 0, not 5.
  EXPECT_EQ(CandidateEffectSlot(trial, 0, 3, base), 1);  // the gap comes first
  EXPECT_EQ(base, 0.0);
  core::GroupedFormula f;
  // Step 15 puts 0 + 5 x 1.0 into the gap, so the result names colorant 3 twice.
  ASSERT_TRUE(CandidateStepFormula(trial, 0, 3, 15, 1.0, 1000.0, f));
  EXPECT_EQ(f.Ids[1], 3);
  EXPECT_EQ(f.Amounts[1], 5.0);
  EXPECT_EQ(f.Amounts[2], 5.0);  // its own slot keeps the trial amount
  // Slots from the first still empty one on carry nothing.
  trial.Ids[4] = 8, trial.Amounts[4] = 9.0;
  // Colorant 40 fills slot 1 with 2 x 1.0, which leaves slot 3 as the first empty one; the 9.0 in
  // slot 4 is dropped for that reason.
  ASSERT_TRUE(CandidateStepFormula(trial, 0, 40, 12, 1.0, 1000.0, f));
  EXPECT_EQ(f.Amounts[1], 2.0);
  EXPECT_EQ(f.Amounts[4], 0.0);

  core::GroupedFormula full = EmptyFormula();
  // Slots 9 to 11 make up category 2, so with other ids in them colorant 4 has no place there,
  // while category 1 of the same formula is still free.
  for (int s = 9; s < 12; ++s) full.Ids[s] = s;
  EXPECT_EQ(CandidateEffectSlot(full, 2, 4, base), -1);
  EXPECT_FALSE(CandidateStepFormula(full, 2, 4, 0, 1.0, 100.0, f));
  EXPECT_EQ(CandidateEffectSlot(full, 1, 4, base), core::kMetallicSlot0);
}

TEST(CandidateEffects, SteppedFormulasAreKeptWithinTheTotalColourMaterial) {
  for (auto& row : core::ContentsRatioTable)
    for (double& v : row) v = 0.0;
  core::ContentsRatioTable[0][2] = 40.0;  // counts 2.5 times its amount
  core::GroupedFormula trial = EmptyFormula();
  trial.Ids[0] = 1, trial.Amounts[0] = 30.0;
  trial.Ids[1] = 2, trial.Amounts[1] = 10.0;  // normalised 30 + 25 = 55
  core::GroupedFormula f;
  // Stored 0: every positive normalised total becomes exactly 100, up or down.
  ASSERT_TRUE(CandidateStepFormula(trial, 3, 5, 10, 0.4, 0.0, f));
  // Step 10 of an absent colorant adds 0, so the trial's 55 is scaled by 100 / 55.
  EXPECT_NEAR(f.Amounts[0] + f.Amounts[1] * 2.5, 100.0, 1e-9);
  // Stored 100: only totals above 100 are scaled.
  ASSERT_TRUE(CandidateStepFormula(trial, 3, 5, 10, 0.4, 100.0, f));
  EXPECT_EQ(f.Amounts[0], 30.0);
  ASSERT_TRUE(CandidateStepFormula(trial, 0, 1, 19, 10.0, 100.0, f));  // 120 + 25
  EXPECT_NEAR(f.Amounts[0] + f.Amounts[1] * 2.5, 100.0, 1e-9);
  // Both amounts shrink by the same factor, 100 / 145, so the proportion 120 : 10 survives the
  // scaling.
  EXPECT_NEAR(f.Amounts[0] / f.Amounts[1], 12.0, 1e-12);
}

// Sets up work 0 with four named colorants and a trial of 4 blue and 6 aluminium. Naming matters:
// a colorant with an empty name gets no path.
class CandidateEffectTables : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildKnownState();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 for the current illuminant
    core::SettingsBlock.ObserverSetting = 0;
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    for (auto& cat : core::ColorantName)
      for (auto& name : cat) name[0] = '\0';
    std::strcpy(core::ColorantName[0][testing::kBlue], "Blue");
    std::strcpy(core::ColorantName[0][testing::kYellow], "Yellow");
    std::strcpy(core::ColorantName[0][testing::kRed], "Red");
    std::strcpy(core::ColorantName[1][testing::kAluminium], "Alu");
    core::WorkRecord& w = core::WorkTable[0];
    w.SubstrateSpectra = testing::Filled(0.8);
    core::FormulaTotal(w) = 100.0;
    trial_ = EmptyFormula();
    trial_.Ids[0] = testing::kBlue, trial_.Amounts[0] = 4.0;
    trial_.Ids[core::kMetallicSlot0] = testing::kAluminium, trial_.Amounts[core::kMetallicSlot0] = 6.0;
    // The target is a slightly yellower mix, so that no difference is zero by chance.
    core::GroupedFormula target = trial_;
    target.Ids[1] = testing::kYellow, target.Amounts[1] = 0.5;
    // The target comes from the same simulation that Lab uses, so expected and tabulated
    // differences share one optical model.
    SimulateFormulaReflectance(GroupsOf(target), w.TargetSpectra, w.SubstrateSpectra);
    core::CorrectionTrialFormula = trial_;
    core::TextureKind = 0;
    // Whatever an earlier opening left must not survive.
    for (auto& v : core::ColorantEffectTable[2][0][0][0]) v = 99.0;
  }
  // Computes the reference value outside the tables: the colour of a formula over the work's
  // substrate at geometry g.
  core::ColourTriple Lab(const core::GroupedFormula& f, int g) {
    core::AngleSpectra p{};
    SimulateFormulaReflectance(GroupsOf(f), p, core::WorkTable[0].SubstrateSpectra);
    return core::SpectrumToLab(p[g]);
  }
  core::GroupedFormula trial_;
};

TEST_F(CandidateEffectTables, PathsRunThroughTheTrialAtStepTen) {
  core::MeasureConditions.GeometryCount = 3;
  ComputeCandidateEffects();
  const core::ColourTriple trial = Lab(trial_, 1);
  const core::ColourTriple target = core::SpectrumToLab(core::WorkTable[0].TargetSpectra[1]);
  // The table is indexed by category, colorant, geometry, L*a*b* component and step; its values
  // are the stepped formula's colour minus the target's.
  const auto& blue = core::ColorantEffectTable[0][testing::kBlue];
  const auto& red = core::ColorantEffectTable[0][testing::kRed];
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(blue[1][m][10], trial[m] - target[m], 1e-9) << m;
    // Red is not in the trial, so steps 0 to 10 all clamp to amount 0 and repeat the trial's
    // difference.
    for (int k = 0; k <= 10; ++k) EXPECT_NEAR(red[1][m][k], trial[m] - target[m], 1e-9) << m << " " << k;
  }
  EXPECT_NE(red[1][1][19], red[1][1][10]);  // adding red moves a*
  EXPECT_GT(std::fabs(blue[0][2][0] - blue[0][2][10]), 1e-6);
  // Geometries beyond the instrument's, unnamed colorants and other tables read 0.
  for (int g = 3; g < 10; ++g) EXPECT_EQ(blue[g][0][5], 0.0);
  EXPECT_EQ(core::ColorantEffectTable[0][0][1][0][15], 0.0);
  EXPECT_EQ(core::ColorantEffectTable[2][0][0][0][0], 0.0);
  EXPECT_EQ(core::FlopEffectTable[0][testing::kBlue][1][15], 0.0);  // no image bands for kind 0
}

TEST_F(CandidateEffectTables, SpreadOverThreadsTheTablesAreThoseOfOneThread) {
  core::MeasureConditions.GeometryCount = 5;
  core::TextureKind = 1;
  ComputeCandidateEffects(1);
  // Static storage keeps the colour copy, nearly 2 MB at 20 steps, off the stack.
  static double colour[4][100][10][3][core::kEffectSteps], flop[4][100][2][core::kEffectSteps];
  std::memcpy(colour, core::ColorantEffectTable, sizeof colour);
  std::memcpy(flop, core::FlopEffectTable, sizeof flop);
  ComputeCandidateEffects(4);
  // Compares bytes, not near values, so the result may not depend on how the work is shared among
  // threads.
  EXPECT_EQ(std::memcmp(colour, core::ColorantEffectTable, sizeof colour), 0);
  EXPECT_EQ(std::memcmp(flop, core::FlopEffectTable, sizeof flop), 0);
  // Without a value known to differ from 0, two empty tables would also compare equal.
  EXPECT_NE(core::ColorantEffectTable[1][testing::kAluminium][0][0][0], 0.0);
}

TEST_F(CandidateEffectTables, TextureKindTwoLeavesTheColourPathsAtTheOrigin) {
  core::MeasureConditions.GeometryCount = 5;
  core::TextureKind = 2;
  ComputeCandidateEffects();
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(core::ColorantEffectTable[0][testing::kBlue][0][0][k], 0.0);
    EXPECT_EQ(core::FlopEffectTable[1][testing::kAluminium][0][k], 0.0);
  }
}

TEST_F(CandidateEffectTables, ASlotWorkGetsEmptyTables) {
  core::MeasureConditions.GeometryCount = 5;
  // Coat type 108 belongs to slot formulas, so the grouped trial yields no paths, yet the 99s left
  // by SetUp must still be cleared.
  core::WorkTable[0].CoatType = 108;
  ComputeCandidateEffects();
  EXPECT_EQ(core::ColorantEffectTable[0][testing::kBlue][0][0][10], 0.0);
  EXPECT_EQ(core::ColorantEffectTable[2][0][0][0][0], 0.0);
  // The work table is global and SetUp does not set the coat type, so it is put back here for
  // later tests.
  core::WorkTable[0].CoatType = 0;
}

}  // namespace
}  // namespace engine
