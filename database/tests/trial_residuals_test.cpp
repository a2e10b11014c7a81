// The appearance residuals rebuilt from trials, database steps and candidates: which
// entries take a row, in which order, and which table each texture kind rewrites.

#include "database/evaluation/trial_residuals.h"

#include "database/evaluation/reference_entries.h"
#include "database/store/entry_registration.h"
#include "database/tests/evaluation_fixture.h"
#include "engine/optics/grouped_formula.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace database::testing {
namespace {

using core::ReferenceFormulaSet;

// Fixture for the residual tests. A test fills the global history, output or database tables, runs
// one of the residual routines, and compares the rows in ReferenceFormulaSet with values the
// helpers below compute straight from the engine's predictions. Rows are numbered by the entries
// accepted, not by trial index, so most expectations depend on which entries were skipped before.
class TrialResidualsTest : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    // Saved after the base SetUp and put back before the base TearDown, because MeasureConditions
    // is global and the measure type decides which angles get residuals.
    saved_measure_type_ = core::MeasureConditions.MeasureType;
    core::MeasureConditions.MeasureType = 3;  // image angles 1 and 2
    core::WorkTable[0].TargetSpectra = Sample(0.2, 0.5, 12.0);
  }
  void TearDown() override {
    core::MeasureConditions.MeasureType = saved_measure_type_;
    core::CurrentInstrumentModel = 0;
    EvaluationTest::TearDown();
  }
  // Trial t mixed from a formula of `blue` units, with band values `band` at both measured
  // image angles and texture values `texture`.
  static void AppearanceTrial(int t, double blue, float band, float texture, int kind = 2) {
    Trial(t, TwoCoatFormula(blue), Measured(0.0), kind);
    core::HistoryRecord& h = core::HistoryTable[t];
    // Each element gets its own value, so band 20 gives 20 to 26 and a residual taken from the
    // wrong element would not match. Only row 3 of the first two angles is filled here.
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 7; ++b) h.ImageStats.Rows[a][3][b] = band + b;
    for (float& v : h.TextureValues) v = texture;
  }
  // Expected band residual: predicts the bands of the same two-coat formula over substrate
  // spectrum 3 of work record 0, then compares them with the measured value band + b that
  // AppearanceTrial stored. Callers must pass the blue amount and band given to that trial. The
  // cast matches the precision of the float table.
  static double BandResidual(double blue, int a, int b, float band) {
    engine::ImageBandValues predicted{};
    engine::PredictImageBands(engine::GroupsOf(TwoCoatFormula(blue)), predicted,
                              core::WorkTable[0].SubstrateSpectra[3].data());
    return static_cast<float>(LogResidual(band + b, predicted[a][b], 100.0));
  }
  // Expected texture residual. The index selects only the prediction, since AppearanceTrial gives
  // every texture element of a trial the same measured value.
  static double TextureResidual(double blue, int i, float measured) {
    core::TextureValues predicted{};
    engine::PredictTexture(engine::GroupsOf(TwoCoatFormula(blue)), predicted,
                           core::WorkTable[0].SubstrateSpectra[3].data());
    return static_cast<float>(LogResidual(measured, predicted[i], 100.0));
  }
  // Fills both tables with 9 so that three outcomes can be told apart: 9 means untouched, 0 means
  // cleared without a row, anything else is a computed residual.
  static void Mark() {
    for (auto& row : ReferenceFormulaSet.imageBandResidual)
      for (auto& angle : row) std::fill(std::begin(angle), std::end(angle), 9.0f);
    for (auto& row : ReferenceFormulaSet.textureResidual) std::fill(std::begin(row), std::end(row), 9.0f);
  }
  int saved_measure_type_ = 0;
};

TEST_F(TrialResidualsTest, TheTextureKindChoosesTheTablesRewritten) {
  AppearanceTrial(0, 3.0, 20.0f, 30.0f);
  const struct {
    int kind;
    bool bands, texture;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, false, true}};
  for (const auto& c : cases) {
    core::TextureKind = c.kind;
    // Marked again for each kind, otherwise a table rewritten by the previous case would still
    // differ from 9 and pass as rewritten by this one.
    Mark();
    PredictTrialTextures(0, 0);
    // Tests only whether the table was written, not what was written: a cleared zero counts as
    // rewritten too.
    EXPECT_EQ(ReferenceFormulaSet.imageBandResidual[0][0][0] != 9.0f, c.bands) << c.kind;
    EXPECT_EQ(ReferenceFormulaSet.textureResidual[0][0] != 9.0f, c.texture) << c.kind;
  }
  // A source kind without entries still clears the tables.
  Mark();
  core::TextureKind = 2;
  PredictTrialTextures(0, 7);
  // Row 5 is far beyond anything one trial could fill, so its change from 9 to 0 comes from
  // clearing the table.
  EXPECT_EQ(ReferenceFormulaSet.imageBandResidual[5][1][3], 0.0f);
  EXPECT_EQ(ReferenceFormulaSet.textureResidual[5][3], 0.0f);
}

TEST_F(TrialResidualsTest, RowsOfTheTrials) {
  AppearanceTrial(0, 2.0, 20.0f, 30.0f);
  AppearanceTrial(1, 3.0, 20.0f, 30.0f, 1);  // not mixed from a calculated formula
  AppearanceTrial(2, 4.0, 25.0f, 35.0f);
  // Calling the two routines directly bypasses the choice by TextureKind, so both tables are
  // filled from the same three trials.
  PredictTrialImageBands(0, 0);
  PredictTrialTextureValues(0, 0);
  const auto& s = ReferenceFormulaSet;
  // The image-band routine skips trial 1; the texture routine ends there.
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 7; ++b) {
      EXPECT_FLOAT_EQ(s.imageBandResidual[0][a][b], BandResidual(2.0, a, b, 20.0f)) << a << b;
      // Trial 2 lands in row 1 because the skipped trial 1 uses up no row.
      EXPECT_FLOAT_EQ(s.imageBandResidual[1][a][b], BandResidual(4.0, a, b, 25.0f)) << a << b;
    }
  for (int b = 0; b < 7; ++b) EXPECT_EQ(s.imageBandResidual[0][2][b], 0.0f);  // angle 3 is not measured
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(s.textureResidual[0][i], TextureResidual(2.0, i, 30.0f)) << i;
  // Trial 2 has texture values of its own, but the routine stopped at trial 1 and never reached
  // it.
  EXPECT_EQ(s.textureResidual[1][0], 0.0f);
  // Guards the comparisons above: if the expected residuals were zero themselves, a merely cleared
  // table would pass.
  EXPECT_NE(s.imageBandResidual[0][0][0], 0.0f);
  EXPECT_NE(s.textureResidual[0][0], 0.0f);
}

TEST_F(TrialResidualsTest, EntriesWithoutAppearanceDataTakeNoRow) {
  AppearanceTrial(0, 2.0, 20.0f, 30.0f);
  AppearanceTrial(1, 3.0, 20.0f, 0.0f);  // no texture values
  AppearanceTrial(2, 4.0, 25.0f, 35.0f);
  core::HistoryRecord& second_angle_only = core::HistoryTable[1];
  // Trial 1 now has band values at the second angle only, which is not enough for an image-band
  // row. Together with its zero texture it is left out of both tables.
  for (float& v : second_angle_only.ImageStats.Rows[0][3]) v = 0.0f;
  AppearanceTrial(3, 5.0, 20.0f, 30.0f);
  for (float& v : core::HistoryTable[3].ImageStats.Rows[0][3]) v = 0.0f;
  core::HistoryTable[3].ImageStats.Rows[0][3][5] = 20.0f;  // element 29 alone is no image data
  AppearanceTrial(4, 0.0, 20.0f, 30.0f);
  // Only the amounts are zeroed. The colorant ids stay, so it is the lack of any amount that makes
  // the formula count as empty.
  core::HistoryTable[4].Formula.Amounts[1] = core::HistoryTable[4].Formula.Amounts[6] = 0.0;  // empty formula
  PredictTrialImageBands(0, 0);
  PredictTrialTextureValues(0, 0);
  const auto& s = ReferenceFormulaSet;
  // Of the five trials only 0 and 2 give band rows: 1 and 3 fail on their first angle and 4 on its
  // formula. Trial 2 is therefore row 1 and row 2 stays zero.
  EXPECT_FLOAT_EQ(s.imageBandResidual[1][0][2], BandResidual(4.0, 0, 2, 25.0f));
  EXPECT_EQ(s.imageBandResidual[2][0][2], 0.0f);
  // Trial 1's zeroed texture row was taken over by trial 2, then trial 3 follows.
  EXPECT_FLOAT_EQ(s.textureResidual[1][4], TextureResidual(4.0, 4, 35.0f));
  EXPECT_FLOAT_EQ(s.textureResidual[2][4], TextureResidual(5.0, 4, 30.0f));
  EXPECT_EQ(s.textureResidual[3][4], 0.0f);
}

// With source kind 2 the three trials take rows 0 to 2 and the single database step takes row 3.
TEST_F(TrialResidualsTest, DatabaseStepsFollowTheTrials) {
  for (int t = 0; t < 3; ++t) AppearanceTrial(t, 2.0 + t, 20.0f, 30.0f);
  StepSpec step;
  step.formula = {{0, optics::kBlue, 3.0f}, {1, optics::kAluminium, 4.0f}};
  for (float& v : step.texture) v = 40.0f;
  step.texture[core::kTextureG] = 0.05f;
  PutEntry(0, {"2C"}, {step});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  // The database rows come from a search, so the index must be current after PutEntry or the new
  // step would not be found.
  ASSERT_TRUE(MakeSearchIndexCurrent(0));
  PredictTrialTextureValues(0, 2);
  core::TextureValues predicted{};
  core::GroupedFormula f = TwoCoatFormula();
  // The expected formula is built by hand: every slot is emptied with id -1 and amount 0, then the
  // step's two colorants are entered, blue 3 in slot 0 and aluminium 4 in the first metallic slot.
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
  f.Ids[0] = optics::kBlue, f.Amounts[0] = 3.0, f.Ids[core::kMetallicSlot0] = optics::kAluminium;
  f.Amounts[core::kMetallicSlot0] = 4.0;
  engine::PredictTexture(engine::GroupsOf(f), predicted, core::WorkTable[0].SubstrateSpectra[3].data());
  const auto& s = ReferenceFormulaSet;
  EXPECT_FLOAT_EQ(s.textureResidual[2][0], TextureResidual(4.0, 0, 30.0f));
  EXPECT_FLOAT_EQ(s.textureResidual[3][0], static_cast<float>(LogResidual(40.0, predicted[0], 100.0)));
  EXPECT_FLOAT_EQ(s.textureResidual[3][9],
                  static_cast<float>(LogResidual(0.1f, predicted[9], 100.0)));  // 0.05 read as 0.1
  // The search behind the database rows leaves its result in the shared hit table, here the one
  // step stored.
  EXPECT_EQ(DBHitTable.count, 1);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
}

TEST_F(TrialResidualsTest, DatabaseStepsComeFromTheSelectedSetWhateverIndexWasCurrent) {
  // The reference evaluation leaves the general set's index current and the user's set
  // selected; the residuals search the selected set.
  StepSpec step;
  step.formula = {{0, optics::kBlue, 3.0f}, {1, optics::kAluminium, 4.0f}};
  for (float& v : step.texture) v = 40.0f;
  // The selector decides which set PutEntry writes to. The user's set gets two entries and the
  // general one a single entry, so the hit count alone shows which set was searched.
  core::DBSetSelector = kUserSet;
  PutEntry(0, {"2C"}, {step});
  PutEntry(1, {"2C"}, {step});
  core::DBSetSelector = kGeneralSet;
  PutEntry(0, {"2C"}, {step});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  ASSERT_TRUE(MakeSearchIndexCurrent(kGeneralSet));
  core::DBSetSelector = kUserSet;
  // Source kind 1 takes database steps without trials, so the hits start at row 0.
  PredictTrialTextureValues(0, 1);
  ASSERT_EQ(DBHitTable.count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(DBHitTable.set_code[i], kUserSet) << i;
    EXPECT_NE(ReferenceFormulaSet.textureResidual[i][0], 0.0f) << i;
  }
  core::DBSetSelector = kGeneralSet;
}

TEST_F(TrialResidualsTest, SixTextureValuesForTheThreeAngleInstruments) {
  AppearanceTrial(0, 2.0, 20.0f, 30.0f);
  core::CurrentInstrumentModel = 41;
  PredictTrialTextureValues(0, 0);
  for (int i = 0; i < 6; ++i) EXPECT_NE(ReferenceFormulaSet.textureResidual[0][i], 0.0f) << i;
  // The trial holds 30 in these elements as well, so the zeros come from the instrument's limit of
  // six and not from absent measurements.
  for (int i = 6; i < 10; ++i) EXPECT_EQ(ReferenceFormulaSet.textureResidual[0][i], 0.0f) << i;
}

TEST_F(TrialResidualsTest, CandidatesAreNumberedAndTheirCoatTypeRestored) {
  // A value other than 0, so that the check after the call can tell a restored coat type from one
  // left at 0.
  core::WorkTable[0].CoatType = 4;
  for (int c : {2, 5}) {
    core::OutputRecord& row = core::OutputTable[c];
    // Candidate 2 gets blue 3 and candidate 5 gets blue 6. The gap between them shows that
    // residual rows are numbered consecutively: the two land in rows 0 and 1.
    row.Formula = TwoCoatFormula(1.0 + c);
    row.OutputMark1 = 0;
    for (int b = 0; b < 7; ++b) row.ImageStats.Rows[0][3][b] = row.ImageStats.Rows[1][3][b] = 20.0f + b;
  }
  PredictTrialImageBands(0, 4);
  EXPECT_EQ(core::WorkTable[0].CoatType, 4);
  core::WorkTable[0].CoatType = 0;
  EXPECT_FLOAT_EQ(ReferenceFormulaSet.imageBandResidual[0][1][4], BandResidual(3.0, 1, 4, 20.0f));
  EXPECT_FLOAT_EQ(ReferenceFormulaSet.imageBandResidual[1][1][4], BandResidual(6.0, 1, 4, 20.0f));
  EXPECT_EQ(ReferenceFormulaSet.imageBandResidual[2][1][4], 0.0f);
}

}  // namespace
}  // namespace database::testing
