// The formula evaluation: the composition and residuals of a reference, the trial stage
// with and without a dual-condition partner, the database stage and the candidate stage,
// and the corrected predictions the references give.

#include "database/evaluation/formula_evaluation.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/sparkle_grade.h"
#include "database/evaluation/database_references.h"
#include "database/evaluation/reference_entries.h"
#include "database/evaluation/trial_residuals.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/tests/evaluation_fixture.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace database::testing {
namespace {

using core::ReferenceFormulaSet;

core::AngleSpectra Predict(const core::GroupedFormula& f, const core::AngleSpectra& substrate) {
  core::AngleSpectra out{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(f), out, substrate);
  return out;
}

ReferenceFormula Grouped(int coat, std::initializer_list<std::pair<int, double>> slots) {
  ReferenceFormula f = EmptyReferenceFormula(coat);
  for (auto [slot, amount] : slots) f.grouped.Ids[slot] = 3 + slot, f.grouped.Amounts[slot] = amount;
  return f;
}

TEST_F(EvaluationTest, CompositionOfTheFormulaForms) {
  auto& s = ReferenceFormulaSet;
  ReferenceFormula two = EmptyReferenceFormula(0);
  two.grouped.Ids[0] = 3, two.grouped.Amounts[0] = 40.0;
  two.grouped.Ids[1] = 7, two.grouped.Amounts[1] = 20.0;
  two.grouped.Ids[core::kMetallicSlot0] = 12, two.grouped.Amounts[core::kMetallicSlot0] = 40.0;
  StoreReferenceComposition(4, two);
  EXPECT_EQ(s.baseAmounts[0][4][3], 0.4);
  EXPECT_EQ(s.baseAmounts[0][4][7], 0.2);
  EXPECT_EQ(s.baseAmounts[1][4][12], 0.4);
  EXPECT_DOUBLE_EQ(s.baseClassRatios[4][0], 0.6);
  EXPECT_DOUBLE_EQ(s.baseClassRatios[4][1], 0.4);
  EXPECT_EQ(s.baseClassRatios[4][2] + s.baseClassRatios[4][3], 0.0);
  EXPECT_EQ(s.baseTotal[4], 100.0);
  EXPECT_EQ(s.topTotal[4], 0.0);
  EXPECT_EQ(s.topCoatMaterialId[4], -1);

  // Three-coat: absorption 1-4 and flop control 1 below; metallic, pearl, absorption 5-6 and
  // flop control 2-3 on top; only a top-layer "Top Coat" colorant is the top-coat material.
  core::FfLayerRole[15] = 2;
  core::FfLayerRole[16] = 2;
  ReferenceFormula three = Grouped(4, {{0, 10.0}, {4, 30.0}});
  three.grouped.Ids[core::kMetallicSlot0] = 8, three.grouped.Amounts[core::kMetallicSlot0] = 10.0;
  three.grouped.Ids[core::kPearlSlot0] = 9, three.grouped.Amounts[core::kPearlSlot0] = 10.0;
  three.grouped.Ids[core::kFlopSlot0] = 15, three.grouped.Amounts[core::kFlopSlot0] = 10.0;
  three.grouped.Ids[core::kFlopSlot0 + 1] = 16, three.grouped.Amounts[core::kFlopSlot0 + 1] = 50.0;
  StoreReferenceComposition(5, three);
  EXPECT_EQ(s.baseTotal[5], 20.0);
  EXPECT_EQ(s.baseAmounts[0][5][3], 0.5);
  EXPECT_EQ(s.baseAmounts[3][5][15], 0.5);
  EXPECT_EQ(s.topTotal[5], 100.0);
  EXPECT_EQ(s.topAmounts[0][5][7], 0.3);
  EXPECT_EQ(s.topAmounts[1][5][8], 0.1);
  EXPECT_EQ(s.topAmounts[2][5][9], 0.1);
  EXPECT_EQ(s.topAmounts[3][5][16], 0.5);
  EXPECT_EQ(s.baseAmounts[1][5][8] + s.baseAmounts[2][5][9], 0.0);
  EXPECT_EQ(s.topCoatMaterialId[5], 16);
  three.grouped.Ids[core::kFlopSlot0 + 1] = -1;
  StoreReferenceComposition(5, three);
  EXPECT_EQ(s.topCoatMaterialId[5], -1);  // flop control 1 lies in the base layer

  // A layer whose total is 0 writes only its total; an id outside 0..99 gives no share (and
  // writes nothing outside the set), but its amount counts.
  ReferenceFormula odd = EmptyReferenceFormula(0);
  odd.grouped.Ids[0] = 3, odd.grouped.Amounts[0] = 0.0;
  StoreReferenceComposition(6, odd);
  EXPECT_EQ(s.baseTotal[6], 0.0);
  EXPECT_EQ(s.baseAmounts[0][6][3], 0.0);
  EXPECT_EQ(s.baseClassRatios[6][0], 0.0);
  odd.grouped.Ids[0] = 250, odd.grouped.Amounts[0] = 50.0;
  odd.grouped.Ids[1] = 3, odd.grouped.Amounts[1] = 50.0;
  StoreReferenceComposition(6, odd);
  EXPECT_EQ(s.baseAmounts[0][6][3], 0.5);
  EXPECT_EQ(s.baseClassRatios[6][0], 1.0);
  EXPECT_EQ(s.baseTotal[6], 100.0);

  // Slot forms: layer bytes choose the layer, class bytes the class.
  ReferenceFormula slots = EmptyReferenceFormula(108);
  slots.slots.Ids[0] = 3, slots.slots.Amounts[0] = 10.0, slots.slots.Classes[0] = 0, slots.slots.Layers[0] = 0;
  slots.slots.Ids[1] = 16, slots.slots.Amounts[1] = 5.0, slots.slots.Classes[1] = 3, slots.slots.Layers[1] = 1;
  slots.slots.Ids[2] = 9, slots.slots.Amounts[2] = 5.0, slots.slots.Classes[2] = 2, slots.slots.Layers[2] = 2;
  StoreReferenceComposition(7, slots);
  EXPECT_EQ(s.baseAmounts[0][7][3], 1.0);
  EXPECT_EQ(s.topAmounts[3][7][16], 1.0);
  EXPECT_EQ(s.topTotal[7], 5.0);
  EXPECT_EQ(s.topCoatMaterialId[7], 16);
}

TEST_F(EvaluationTest, LogResidualsAndMeasuredTexture) {
  // log10(m / s) / log10(p / s) - 1, and 0 where that is not finite.
  const struct {
    double m, p, s, residual;
  } cases[] = {
      {0.6, 0.6, 6.0, 0.0}, {0.06, 0.6, 6.0, 1.0}, {36.0, 40.0, 100.0, std::log10(0.36) / std::log10(0.4) - 1.0},
      {0.0, 0.5, 6.0, 0.0}, {0.5, 0.0, 6.0, 0.0},  {0.5, 6.0, 6.0, 0.0}};
  for (const auto& c : cases) EXPECT_NEAR(LogResidual(c.m, c.p, c.s), c.residual, 1e-15) << c.m << " " << c.p;

  core::TextureValues t{};
  t[core::kTextureSi15] = 40.0f, t[core::kTextureSa15] = 20.0f;
  core::TextureValues ten = t, six = t;
  NormaliseMeasuredTexture(ten, 10);
  NormaliseMeasuredTexture(six, 6);
  EXPECT_FLOAT_EQ(ten[core::kTextureSi45], 4.0f);
  EXPECT_FLOAT_EQ(ten[core::kTextureSa45], 2.0f);
  EXPECT_FLOAT_EQ(ten[core::kTextureSi75], 0.7f * 4.0f);
  EXPECT_FLOAT_EQ(ten[core::kTextureSa75], 0.7f * 2.0f);
  EXPECT_EQ(ten[core::kTextureSg15], core::SparkleGradeFromSiSa(40.0f, 20.0f));
  EXPECT_EQ(ten[core::kTextureSg45], core::SparkleGradeFromSiSa(4.0f, 2.0f));
  EXPECT_FLOAT_EQ(six[core::kTextureSi45], 4.0f);
  EXPECT_EQ(six[core::kTextureSi75], 0.0f);  // six texture values: the 75-degree values are never filled
  EXPECT_EQ(six[core::kTextureSa75], 0.0f);
}

TEST_F(EvaluationTest, WithoutCalculatedTrialsTheSetIsEmpty) {
  ReferenceFormulaSet.substrateSpectra[0] = optics::Filled(0.7);
  ReferenceFormulaSet.baseTotal[3] = 5.0;
  ReferenceFormulaSet.textureResidual[2][0] = 1.0f;
  Trial(0, TwoCoatFormula(), Measured(0.0), 1);  // not mixed from a calculated formula
  EXPECT_EQ(EvaluateSlot(0, 0), 0);
  EXPECT_EQ(ReferenceFormulaSet.referenceCount, 0);
  EXPECT_EQ(ReferenceFormulaSet.baseTotal[3], 0.0);
  EXPECT_EQ(ReferenceFormulaSet.textureResidual[2][0], 0.0f);
  for (int r = 0; r < core::kReferenceCapacity; ++r) ASSERT_EQ(ReferenceFormulaSet.topCoatMaterialId[r], -1);
  EXPECT_EQ(ReferenceFormulaSet.substrateSpectra[0], optics::Filled(0.7));
  for (int kind : {3, 7, -1}) EXPECT_EQ(EvaluateSlot(0, kind), 0) << kind;
}

// The central promise: with the correction on, the formula of a measured trial is
// predicted as the trial was measured; with it off, exactly as before.
TEST_F(EvaluationTest, AReferenceFormulaIsPredictedAsItWasMeasured) {
  const core::GroupedFormula f = TwoCoatFormula();
  const core::AngleSpectra& substrate = core::WorkTable[0].SubstrateSpectra;
  const core::AngleSpectra raw = Predict(f, substrate);
  const core::AngleSpectra measured = Measured(0.02);
  Trial(0, TwoCoatFormula(1.0), measured, 2);
  Trial(1, TwoCoatFormula(), Measured(0.05), 2);
  Trial(1, f, measured, 2);
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;  // not measured: skipped, trial 1 takes reference 0
  core::ReferenceCorrectionSwitch = 1;             // the evaluation predicts uncorrected whatever the switch
  ASSERT_EQ(EvaluateSlot(0, 0), 1);
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b)
      ASSERT_NEAR(ReferenceFormulaSet.spectralResidual[0][g][b], LogResidual(measured[g][b], raw[g][b], 6.0), 1e-15);
  EXPECT_EQ(ReferenceFormulaSet.substrateSpectra[0], substrate);

  core::ReferenceCorrectionSwitch = 1;
  const core::AngleSpectra corrected = Predict(f, substrate);
  EXPECT_EQ(ReferenceFormulaSet.weights[0], 100000.0);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_NEAR(corrected[g][b], measured[g][b], 1e-5) << g << " " << b;
  // Off, the prediction is the uncorrected one to the bit.
  core::ReferenceCorrectionSwitch = 0;
  EXPECT_EQ(Predict(f, substrate), raw);
  // Another formula is pulled, by a smaller weight.
  const core::AngleSpectra other_raw = Predict(TwoCoatFormula(6.0), substrate);
  core::ReferenceCorrectionSwitch = 1;
  EXPECT_NE(Predict(TwoCoatFormula(6.0), substrate), other_raw);
  EXPECT_LT(ReferenceFormulaSet.weights[0], 100000.0);
  EXPECT_GT(ReferenceFormulaSet.weights[0], 0.0);
  core::ReferenceCorrectionSwitch = 0;
}

TEST_F(EvaluationTest, AReferenceFormulaKeepsItsMeasuredAppearance) {
  const int saved_measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 3;  // image angles 1 and 2
  core::TextureKind = 2;
  const core::GroupedFormula f = TwoCoatFormula();
  Trial(0, f, Measured(0.02), 2);
  core::HistoryRecord& h = core::HistoryTable[0];
  core::WorkRecord& target = core::WorkTable[0];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) h.ImageStats.Rows[a][3][b] = target.ImageStats.Rows[a][3][b] = 20.0f + a + b;
  for (int i = 0; i < 10; ++i) h.TextureValues[i] = target.TextureValues[i] = 10.0f + i;
  ASSERT_EQ(EvaluateSlot(0, 0), 1);
  EXPECT_EQ(ReferenceFormulaSet.imageBandResidual[0][2][3], 0.0f);  // angle 3 is not measured

  core::ReferenceCorrectionSwitch = 1;
  engine::ImageBandValues bands{};
  engine::PredictImageBands(engine::GroupsOf(f), bands, core::WorkTable[0].SubstrateSpectra[2].data());
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 7; ++b) EXPECT_NEAR(bands[a][b], 20.0f + a + b, 1e-3) << a << " " << b;
  core::TextureValues texture{};
  engine::PredictTexture(engine::GroupsOf(f), texture, core::WorkTable[0].SubstrateSpectra[2].data());
  // The intensities, areas and graininess as measured (the grades follow from them).
  for (int i : {core::kTextureSi15, core::kTextureSa15, core::kTextureSi45, core::kTextureSa45, core::kTextureSi75,
                core::kTextureSa75, core::kTextureG})
    EXPECT_NEAR(texture[i], 10.0f + i, 1e-3) << i;
  core::ReferenceCorrectionSwitch = 0;
  core::MeasureConditions.MeasureType = saved_measure_type;
}

TEST_F(EvaluationTest, ImageBandResidualsNeedImageAnglesAndTheTextureKind) {
  const int saved_measure_type = core::MeasureConditions.MeasureType;
  Trial(0, TwoCoatFormula(), Measured(0.02), 2);
  for (int b = 0; b < 7; ++b)
    core::HistoryTable[0].ImageStats.Rows[0][3][b] = core::WorkTable[0].ImageStats.Rows[0][3][b] = 20.0f;
  const struct {
    int measure_type, texture_kind;
    bool formed;
  } cases[] = {{3, 1, true}, {3, 2, true}, {0, 2, false}, {3, 0, false}, {3, 3, false}};
  for (const auto& c : cases) {
    core::MeasureConditions.MeasureType = c.measure_type;
    core::TextureKind = c.texture_kind;
    ASSERT_EQ(EvaluateSlot(0, 0), 1);
    EXPECT_EQ(ReferenceFormulaSet.imageBandResidual[0][0][0] != 0.0f, c.formed)
        << c.measure_type << " " << c.texture_kind;
  }
  // Without the target's image data there is nothing to compare either.
  core::MeasureConditions.MeasureType = 3;
  core::TextureKind = 1;
  core::WorkTable[0].ImageStats.Rows[0][3][0] = 0.0f;
  ASSERT_EQ(EvaluateSlot(0, 0), 1);
  EXPECT_EQ(ReferenceFormulaSet.imageBandResidual[0][0][0], 0.0f);
  core::MeasureConditions.MeasureType = saved_measure_type;
}

class DualEvaluationTest : public EvaluationTest {
 protected:
  // Steps 0 and 1 of work `partner`'s history files, measured as Measured(0.05 + 0.01 t).
  void WritePartnerSteps(int partner) {
    std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
    for (int t = 0; t < 2; ++t) {
      core::HistoryTable[t].TrialSpectra = Measured(0.05 + 0.01 * t);
      ASSERT_EQ(core::AccessHistoryData(partner, t, core::kHistoryWriteBuffers), 0);
      ASSERT_EQ(core::AccessHistoryData(partner, t, core::kHistoryWrite), 0);
    }
    core::ClearHistoryData(0);
  }
};

TEST_F(DualEvaluationTest, DualCondition1StoresEachTrialForBothWorks) {
  WritePartnerSteps(1);
  core::WorkTable[0].DualCondition = 1;
  Trial(0, TwoCoatFormula(2.0), Measured(0.0), 2);
  Trial(1, TwoCoatFormula(4.0), Measured(0.01), 2);
  ASSERT_EQ(EvaluateSlot(0, 0), 4);
  const auto& s = ReferenceFormulaSet;
  for (int t = 0; t < 2; ++t) {
    const int r = 2 * t;
    const core::AngleSpectra own = Predict(TwoCoatFormula(2.0 + 2.0 * t), core::WorkTable[0].SubstrateSpectra);
    const core::AngleSpectra other = Predict(TwoCoatFormula(2.0 + 2.0 * t), core::WorkTable[1].SubstrateSpectra);
    EXPECT_EQ(s.substrateSpectra[r], core::WorkTable[0].SubstrateSpectra);
    EXPECT_EQ(s.substrateSpectra[r + 1], core::WorkTable[1].SubstrateSpectra);
    EXPECT_DOUBLE_EQ(s.spectralResidual[r][2][7], LogResidual(Measured(0.01 * t)[2][7], own[2][7], 6.0));
    EXPECT_DOUBLE_EQ(s.spectralResidual[r + 1][2][7], LogResidual(Measured(0.05 + 0.01 * t)[2][7], other[2][7], 6.0));
    EXPECT_EQ(s.baseTotal[r + 1], s.baseTotal[r]);
    EXPECT_EQ(s.baseAmounts[0][r + 1][optics::kBlue], s.baseAmounts[0][r][optics::kBlue]);
    EXPECT_NE(s.baseAmounts[0][r][optics::kBlue], 0.0);
  }
  EXPECT_NE(s.baseTotal[0], s.baseTotal[2]);
}

TEST_F(DualEvaluationTest, DualCondition2PutsThePreviousWorkFirst) {
  WritePartnerSteps(0);
  core::CurrentWork = 1;
  core::WorkTable[1].DualCondition = 2;
  Trial(0, TwoCoatFormula(), Measured(0.0), 2);
  ASSERT_EQ(EvaluateSlot(1, 0), 2);
  const core::AngleSpectra first = Predict(TwoCoatFormula(), core::WorkTable[0].SubstrateSpectra);
  const core::AngleSpectra second = Predict(TwoCoatFormula(), core::WorkTable[1].SubstrateSpectra);
  EXPECT_EQ(ReferenceFormulaSet.substrateSpectra[0], core::WorkTable[0].SubstrateSpectra);
  EXPECT_DOUBLE_EQ(ReferenceFormulaSet.spectralResidual[0][1][3], LogResidual(Measured(0.05)[1][3], first[1][3], 6.0));
  EXPECT_DOUBLE_EQ(ReferenceFormulaSet.spectralResidual[1][1][3], LogResidual(Measured(0.0)[1][3], second[1][3], 6.0));
}

TEST_F(DualEvaluationTest, APartnerOutsideTheWorkTableIsUnlinked) {
  const struct { int job, dual; } cases[] = {{199, 1}, {0, 2}, {5, 3}};
  for (const auto& c : cases) {
    core::CurrentWork = c.job;
    core::WorkTable[c.job].DualCondition = static_cast<std::int16_t>(c.dual);
    core::WorkTable[c.job].SubstrateSpectra = optics::Filled(0.5);
    Trial(0, TwoCoatFormula(), Measured(0.0), 2);
    EXPECT_EQ(EvaluateSlot(c.job, 0), 1) << c.job;
    EXPECT_EQ(LinkedDualCondition(c.job), 0) << c.job;
    EXPECT_EQ(DualPartner(c.job), -1) << c.job;
    core::WorkTable[c.job].DualCondition = 0;
  }
}

TEST_F(EvaluationTest, TheCandidateStageTakesOnlyADatabaseCandidate) {
  core::OutputRecord& row = core::OutputTable[3];
  row.Formula = TwoCoatFormula();
  row.PredictedSpectra = Measured(0.03);
  row.OutputMark1 = 0;   // its coat code
  row.OutputMark2 = 12;  // the database entry it was loaded from
  core::CurrentOutput = 3;
  ASSERT_EQ(EvaluateSlot(0, 4), 1);
  const core::AngleSpectra raw = Predict(TwoCoatFormula(), core::WorkTable[0].SubstrateSpectra);
  EXPECT_DOUBLE_EQ(ReferenceFormulaSet.spectralResidual[0][4][20], LogResidual(Measured(0.03)[4][20], raw[4][20], 6.0));
  EXPECT_EQ(ReferenceFormulaSet.scalarResidual[0], 0.0);
  row.OutputMark2 = -1;  // a computed candidate
  EXPECT_EQ(EvaluateSlot(0, 4), 0);
  row.OutputMark2 = 12;
  core::WorkTable[0].DualCondition = 1;  // never under a dual condition
  EXPECT_EQ(EvaluateSlot(0, 4), 0);
  core::WorkTable[0].DualCondition = 0;
  core::CurrentOutput = -1;
  EXPECT_EQ(EvaluateSlot(0, 4), 0);
}

class DatabaseStageTest : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    core::WorkTable[0].TargetSpectra = Sample(0.2, 0.5, 12.0);
  }

 public:
  static StepSpec Step(double lift, std::int16_t coat = 0, std::int16_t status = 1) {
    StepSpec s;
    s.status = status;
    s.coat_code = coat;
    s.spectra = Sample(0.2 + lift, 0.5, 12.0);
    s.formula = {{0, optics::kBlue, 3.0f}, {1, optics::kAluminium, 4.0f}};
    return s;
  }
  static void Index() { ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0); }

 protected:
};

TEST_F(DatabaseStageTest, FortyFiveHitsAreRankedAndCutToThirty) {
  // Entries 0..4 of nine steps each; step k of all 45 lies further from the target as k
  // grows, and the entries hold them out of order.
  for (int e = 0; e < 5; ++e) {
    std::vector<StepSpec> steps;
    for (int s = 0; s < 9; ++s) steps.push_back(Step(0.002 * ((s * 5 + (4 - e)) % 45)));
    PutEntry(e, {"2CM", "E" + std::to_string(e), "", "", ""}, steps);
  }
  Index();
  core::DBSetSelector = 2;
  ASSERT_EQ(EvaluateSlot(0, 1), 30);
  EXPECT_EQ(core::DBSetSelector, 2);
  ASSERT_EQ(DBHitTable.count, 30);
  for (int i = 0; i < 30; ++i) {
    const int k = (DBHitTable.step[i] * 5 + (4 - DBHitTable.entry[i])) % 45;
    EXPECT_EQ(k, i) << "hit " << i;
    EXPECT_EQ(DBHitTable.set_code[i], 0);
    if (i > 0) {
      EXPECT_LE(DBHitTable.score[i - 1], DBHitTable.score[i]);
    }
  }
  // Kind 6 takes the hits as they are, cut to 30 again.
  DBHitTable.count = 35;
  EXPECT_EQ(EvaluateSlot(0, 6), 30);
}

TEST_F(DatabaseStageTest, HitsOfTheThreeSetsAreMergedAndRanked) {
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P"}, {Step(0.03), Step(0.01), Step(0.05)});
  core::DBSetSelector = kGeneralSet;
  PutEntry(0, {"G"}, {Step(0.02), Step(0.0)});
  Index();
  ASSERT_EQ(EvaluateSlot(0, 1), 5);
  const std::pair<int, int> expected[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}, {1, 2}};  // (set, step)
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(DBHitTable.set_code[i], expected[i].first) << i;
    EXPECT_EQ(DBHitTable.step[i], expected[i].second) << i;
  }
  // Past the merged hits the table holds no hit: entry -1, step 0.
  EXPECT_EQ(DBHitTable.entry[5], -1);
  EXPECT_EQ(DBHitTable.step[5], 0);
}

TEST_F(DatabaseStageTest, TheRegionSearchAfterTheRankingReadsTheGeneralSet) {
  // Region 0's hits are dropped, so every general hit goes and the ranking ends with the
  // private set selected; the touch edition's region search then runs over the general
  // set's index and must read the general set's records, not the private ones.
  DBHeader3Record jpn{}, ind{};
  std::strcpy(jpn.item16[3], "JPN");
  std::strcpy(ind.item16[3], "IND");
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P"}, {Step(0.01)}, &ind);
  PutEntry(1, {"P"}, {Step(0.02)}, &ind);
  core::DBSetSelector = kGeneralSet;
  PutEntry(0, {"G"}, {Step(0.0)}, &jpn);
  PutEntry(1, {"G"}, {Step(0.01)}, &jpn);
  Index();
  const int edition = core::EditionCode, region = SelectedRegionIndex;
  core::EditionCode = 3;
  SelectedRegionIndex = 0;
  RegionFilters.flag_text[0] = "X";
  const int references = EvaluateSlot(0, 1);
  RegionFilters.flag_text[0] = "F";
  core::EditionCode = edition;
  SelectedRegionIndex = region;
  // The private entries at the general index's numbers are no hits of the general set.
  EXPECT_EQ(references, 0);
  EXPECT_EQ(DBHitTable.count, 0);
}

TEST_F(DatabaseStageTest, ASingleHitKeepsTheScoreOfItsSearch) {
  PutEntry(0, {"2C"}, {Step(0.01)});
  Index();
  ASSERT_TRUE(MakeSearchIndexCurrent(kGeneralSet));
  ASSERT_EQ(SearchDatabase(3, 0, EvaluationCoatFilter(0), 1), 1);
  const double search_score = DBHitTable.score[0];
  ASSERT_EQ(EvaluateSlot(0, 1), 1);
  EXPECT_EQ(DBHitTable.score[0], search_score);
  // Two hits are scored by their colour difference instead.
  PutEntry(1, {"2C"}, {Step(0.02)});
  Index();
  ASSERT_EQ(EvaluateSlot(0, 1), 2);
  EXPECT_NE(DBHitTable.score[0], search_score);
}

TEST_F(DatabaseStageTest, DatabaseReferencesReplaceTheTrialReferences) {
  PutEntry(0, {"2C"}, {Step(0.0)});
  Index();
  Trial(0, TwoCoatFormula(), Measured(0.0), 2);
  Trial(1, TwoCoatFormula(5.0), Measured(0.0), 2);
  ASSERT_EQ(EvaluateSlot(0, 2), 1);
  const auto& s = ReferenceFormulaSet;
  EXPECT_EQ(s.baseAmounts[0][0][optics::kBlue], 3.0 / 7.0);
  EXPECT_EQ(s.baseAmounts[0][0][optics::kYellow], 0.0);  // cleared before the hit was written
  EXPECT_EQ(s.baseTotal[0], 7.0);
  EXPECT_EQ(s.baseTotal[1], 11.0);  // the second trial stays, uncounted
}

// The hits of an earlier search: a three-coat step and a two-coat step without amounts.
void PutLayeredHits() {
  StepSpec three = DatabaseStageTest::Step(0.0, 2);
  three.formula.push_back({2, optics::kPearlId, 2.0f});
  StepSpec empty = DatabaseStageTest::Step(0.01);
  empty.formula = {{0, optics::kBlue, 0.0f}};
  PutEntry(0, {"3C"}, {three, three});
  PutEntry(1, {"2C"}, {empty});
  ClearHitTable();
  const int hits[3][2] = {{1, 0}, {0, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i)
    DBHitTable.entry[i] = hits[i][0], DBHitTable.step[i] = static_cast<std::int16_t>(hits[i][1]);
  DBHitTable.count = 3;
}

TEST_F(DatabaseStageTest, AHitIsPredictedInTheFormOfItsOwnCoatCode) {
  PutLayeredHits();
  core::DBSetSelector = 1;
  ASSERT_EQ(EvaluateSlot(0, 6), 2);  // the two-coat hit without amounts takes no index
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
  EXPECT_EQ(core::DBSetSelector, 1);
  const auto& s = ReferenceFormulaSet;
  EXPECT_EQ(s.topAmounts[2][0][optics::kPearlId], 2.0 / 6.0);  // three-coat: pearl and metallic on top
  EXPECT_EQ(s.topAmounts[1][0][optics::kAluminium], 4.0 / 6.0);
  EXPECT_EQ(s.baseAmounts[0][0][optics::kBlue], 1.0);
  EXPECT_EQ(s.baseAmounts[1][0][optics::kAluminium], 0.0);
}

TEST_F(DatabaseStageTest, AStopLeavesTheWorkAsItWas) {
  PutLayeredHits();
  core::DBSetSelector = 2;
  std::stop_source stop;
  stop.request_stop();
  {
    core::ScopedSearchStop scoped(stop.get_token());
    EXPECT_EQ(EvaluateSlot(0, 6), 0);
  }
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
  EXPECT_EQ(core::DBSetSelector, 2);
  EXPECT_EQ(EvaluateSlot(0, 6), 2);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
}

// Aluminium's texture over white and over black, for as long as the object lives.
class AluminiumTextureOverSubstrates {
 public:
  AluminiumTextureOverSubstrates() {
    std::memcpy(saved_w_, Rows(true), sizeof saved_w_);
    std::memcpy(saved_b_, Rows(false), sizeof saved_b_);
    for (int l = 0; l < 3; ++l)
      for (int k = 0; k < 10; ++k) Rows(true)[l][k] = 30.0f + l + k, Rows(false)[l][k] = 10.0f + l + k;
  }
  ~AluminiumTextureOverSubstrates() {
    std::memcpy(Rows(true), saved_w_, sizeof saved_w_);
    std::memcpy(Rows(false), saved_b_, sizeof saved_b_);
  }

 private:
  static core::TextureValues* Rows(bool white) {
    auto& t = core::EffectTables[0];
    return white ? t.LevelTextureW[optics::kAluminium] : t.LevelTextureB[optics::kAluminium];
  }
  core::TextureValues saved_w_[3], saved_b_[3];
};

TEST_F(DatabaseStageTest, UnderADualConditionHitsComeInRegisteredPairs) {
  const AluminiumTextureOverSubstrates texture_tables;
  core::WorkTable[0].DualCondition = 1;
  core::TextureKind = 2;
  for (int i = 0; i < 10; ++i) core::WorkTable[0].TextureValues[i] = 10.0f + i;
  StepSpec first = Step(0.0, 0, 10), partner = Step(0.01, 0, 0);
  partner.spectra = Sample(0.25, 0.5, 12.0);
  partner.substrate = Sample(0.6, 0.1, 5.0);
  for (int i = 0; i < 10; ++i) first.texture[i] = partner.texture[i] = 12.0f + i;
  // Little enough tint for the effect's texture to show the substrate beneath.
  first.formula = partner.formula = {{0, optics::kBlue, 0.01f}, {1, optics::kAluminium, 4.0f}};
  PutEntry(0, {"A"}, {first});
  PutEntry(1, {"A'"}, {partner});  // the pair's second entry: not a hit itself
  PutEntry(2, {"B"}, {Step(0.005, 0, 1)});
  Index();
  ASSERT_EQ(EvaluateSlot(0, 1), 2);
  EXPECT_EQ(DBHitTable.count, 1);
  EXPECT_EQ(DBHitTable.entry[0], 0);
  const auto& s = ReferenceFormulaSet;
  EXPECT_EQ(s.baseTotal[1], s.baseTotal[0]);
  EXPECT_EQ(s.baseAmounts[0][1][optics::kBlue], s.baseAmounts[0][0][optics::kBlue]);
  EXPECT_NE(s.spectralResidual[0][0][5], s.spectralResidual[1][0][5]);

  // The partner's texture is predicted over the partner entry's substrate, not over the
  // substrate of the job's partner work.
  const auto texture = [&] {
    return std::vector<float>(std::begin(s.textureResidual[1]), std::end(s.textureResidual[1]));
  };
  const std::vector<float> measured_over_entry = texture();
  EXPECT_NE(measured_over_entry, std::vector<float>(measured_over_entry.size(), 0.0f));
  core::WorkTable[1].SubstrateSpectra = Sample(0.05, 0.9, 20.0);
  ASSERT_EQ(EvaluateSlot(0, 1), 2);
  EXPECT_EQ(texture(), measured_over_entry);
  partner.substrate = Sample(0.1, 0.8, 3.0);
  PutEntry(1, {"A'"}, {partner});
  ASSERT_EQ(EvaluateSlot(0, 1), 2);
  EXPECT_NE(texture(), measured_over_entry);
}

TEST_F(DatabaseStageTest, AnUnreadableHitGivesNoReference) {
  PutEntry(0, {"A"}, {Step(0.0)});
  Index();
  ASSERT_EQ(EvaluateSlot(0, 1), 1);
  DBHitTable.count = 2;
  DBHitTable.entry[1] = 7, DBHitTable.step[1] = 0, DBHitTable.set_code[1] = 0;  // no such entry
  EXPECT_EQ(EvaluateSlot(0, 6), 1);
}

// The seven filter words as one text, in their order.
std::string Words(const DBCoatTypeFilter& f) {
  std::string s;
  for (int v : {f.metallic_only, f.metallic_and_pearl, f.pearl_only, f.solid_only, f.three_coat_only, f.candy_only})
    s += std::to_string(v);
  return s + " " + std::to_string(f.high_complex);
}

// The evaluation's search and the trial residuals' filter each coat type by its structure:
// the two-coat words, solid, three-coat, candy, and the database's structure code.
TEST(CoatFilters, EachCoatTypeSearchesItsOwnStructure) {
  struct Case {
    int coat;
    const char* evaluation;
    const char* residuals;
  };
  const Case cases[] = {
      {0, "111000 0", "111000 2"},    {1, "111000 0", "111000 2"},   {2, "111000 0", "111000 2"},
      {3, "000100 0", "000100 7"},    {4, "000010 0", "000010 4"},   {5, "000010 0", "000010 4"},
      {6, "000001 0", "000001 5"},    {7, "000001 0", "000001 5"},   {108, "111000 1", "000000 9"},
      {109, "000010 0", "000110 10"}, {200, "111000 2", "111000 2"}, {201, "000100 7", "000100 7"},
      {202, "000010 4", "000010 4"},  {203, "000001 5", "000001 5"}, {204, "000000 6", "000000 6"},
      {205, "000000 8", "000000 8"},  {-1, "000000 0", "000000 0"},  {8, "000000 0", "000000 0"},
      {104, "000000 0", "000000 0"},  {206, "000000 0", "000000 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Words(EvaluationCoatFilter(c.coat)), c.evaluation) << c.coat;
    EXPECT_EQ(Words(TrialResidualCoatFilter(c.coat)), c.residuals) << c.coat;
  }
}

}  // namespace
}  // namespace database::testing
