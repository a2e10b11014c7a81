// The calculation preparations on the synthetic colorant set: one combination computed at once and stored as output
// 0 (grouped, slot and solid jobs), the TCAM steps and their choice, the slot start amounts, convert mode, and the
// refusals.

#include "app/mainwindow/calc_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/command_folder/vld_window.h"
#include "app/editions/eight_language/rd_manual_mode.h"
#include "app/editions/five_language/qf_window.h"
#include "app/editions/tablet/tablet_window.h"
#include "app/mainwindow/tests/calc_preparation_watch.h"
#include "calc/correction_flow.h"
#include "calc/tests/formulation_fixture.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/converted_search.h"
#include "platform/prompt/prompt.h"

namespace app {
namespace {

using calc::testing::Known;
using calc::testing::KnownSlots;
// Short names for the four colorant groups. The same values index a known formula's per-group
// lists and serve as the class code of a slot, so one constant works for both job forms.
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// Base of the job tests. It makes sure the output files exist and records the stage titles a
// preparation announces, so a test can tell a run that reached its computation from one that was
// refused: a refusal leaves titles_ empty. The static helpers build work 0 and judge output 0 and
// keep nothing in the fixture.
class CalcPreparationTest : public calc::testing::FormulationDatabaseTest {
 protected:
  void SetUp() override {
    FormulationDatabaseTest::SetUp();
    const core::DataPathTableRecord& p = core::DataPathTable;
    // The run stores output 0 through these files, so they are created first. The last test of the
    // file removes the first of them again and gets kFailed although the job itself is computable.
    for (const std::string* path :
         {&p.OPTdataPath, &p.OPTCMPLXdataPath, &p.OPTdataImagePath, &p.OPTdataImage2Path, &p.OPTdataImage3Path})
      Touch(*path);
    core::CurrentHistoryStep = -1;
    titles_.clear();
    // The lambda captures this fixture, so it has to be unregistered before the fixture goes away;
    // TearDown does that first. slot_titles_ counts the stages announced in slot form, which lets
    // a grouped run expect 0 and a slot run expect 2.
    SetPreparationStageObserver([this](std::string_view title, bool slots) {
      titles_.emplace_back(title);
      slot_titles_ += slots ? 1 : 0;
    });
  }
  void TearDown() override {
    SetPreparationStageObserver(nullptr);
    FormulationDatabaseTest::TearDown();
  }

  // Work 0 as a grouped job of `coat_type` whose target is `known`'s prediction and whose formula holds its
  // colorants with other amounts.
  static void GroupedJob(const Known& known, int coat_type) {
    // The target is itself a prediction of known colorants, so a formula with practically no
    // colour difference exists and a test can demand a small Delta E. Tests that need another
    // total, target or flop-control place overwrite it after this call, since the call resets the
    // total, the target and the grouped formula.
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = coat_type;
    core::FormulaTotal(w) = known.Total();
    core::CurrentWork = 0;
    engine::SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
    core::GroupedFormula& f = w.TargetFormula;
    // First place of each group in the grouped formula, in the order of the group constants.
    // Member k of group g goes to kFirst[g] + k, so a first metallic colorant lands on
    // kMetallicSlot0 however many absorption colorants come before it.
    static constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    // An id of -1 marks an empty place; 0 is a real colorant, used by the solid tests as flop
    // control. Clearing the places first keeps colorants of an earlier job in the same test from
    // staying in the formula.
    for (int i = 0; i < core::kGroupedSlots; ++i) f.Ids[i] = -1, f.Amounts[i] = 0.0;
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < known.f.counts[g]; ++k) {
        f.Ids[kFirst[g] + k] = known.f.ids[g][k];
        // Deliberately not the known amount: a result close to the target then has to come from
        // the optimisation and not from the input. Convert-mode tests, which start from the source
        // amounts, put the real ones in afterwards.
        f.Amounts[kFirst[g] + k] = 1.0;
      }
  }

  // Entry 3 of a geometry's colour values is its Delta E, which ExpectConsistentOutputZero checks
  // against a separate calculation. The worst geometry is taken so that a good match at one angle
  // cannot hide a bad one at another.
  static double WorstDeltaE() {
    double worst = 0.0;
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g)
      worst = std::max(worst, core::OutputTable[0].ColourValues[g][3]);
    return worst;
  }

  // Places with id -1 are skipped, so an amount left behind in an empty place does not count
  // towards the total.
  static double FormulaSum(const core::GroupedFormula& f) {
    double s = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (f.Ids[i] >= 0) s += f.Amounts[i];
    return s;
  }

  // Output 0 as the file holds it: the table cleared, then read back.
  static core::OutputRecord StoredOutputZero() {
    // The record in memory is set aside, because the clear and the read both overwrite it. Only
    // entry 0 is put back: afterwards the other outputs in memory are what the clear and the file
    // read left there, so a test that wants them as the run left them has to look before calling
    // this.
    const core::OutputRecord kept = core::OutputTable[0];
    core::ClearOutputData(0);
    EXPECT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
    const core::OutputRecord stored = core::OutputTable[0];
    core::OutputTable[0] = kept;
    return stored;
  }

  // The values output 0 holds agree with a fresh prediction of its formula over the job's substrate.
  static void ExpectConsistentOutputZero() {
    // Guards against a record whose parts belong to different formulas, for example amounts
    // changed after the prediction was made. The substrate is the job's own, so this does not fit
    // a converted output, which is predicted over the white calibration substrate.
    const core::OutputRecord& o = core::OutputTable[0];
    const core::WorkRecord& w = core::WorkTable[0];
    core::AngleSpectra fresh{};
    engine::SimulateFormulaReflectance(engine::GroupsOf(o.Formula), fresh, w.SubstrateSpectra);
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
      // One wavelength per geometry stands for the spectrum. The tolerance is tight because the
      // same formula goes through the same prediction; the colour values below get 1e-6, the
      // looser bound.
      EXPECT_NEAR(o.PredictedSpectra[g][10], fresh[g][10], 1e-12) << g;
      double lp[3], lt[3];
      calc::LabOf(o.PredictedSpectra[g], lp);
      calc::LabOf(w.TargetSpectra[g], lt);
      // Entry 0 is a signed difference, prediction minus target: a predicted L of 52 against a
      // target of 50 has to give +2. Entry 3 is the Delta E of the same pair.
      EXPECT_NEAR(o.ColourValues[g][0], lp[0] - lt[0], 1e-6) << g;
      EXPECT_NEAR(o.ColourValues[g][3], calc::DeltaEOf(lp, lt), 1e-6) << g;
    }
  }

  std::vector<std::string> titles_;
  int slot_titles_ = 0;
};

// Absorption colorants 2 and 4 and metallic 1, 13.5 in total. GroupedJob takes that sum as the
// job's total, so the optimised formula has to add up to 13.5 as well.
Known TwoCoatFormula() {
  Known k;
  k.Add(kAbs, 2, 3.0).Add(kAbs, 4, 1.5).Add(kMet, 1, 9.0);
  return k;
}

TEST_F(CalcPreparationTest, OneCombinationOfAGroupedJobIsComputedShownAndStoredAsOutputZero) {
  const Known known = TwoCoatFormula();
  GroupedJob(known, 0);
  core::OutputTable[5].Formula.Ids[0] = 7;  // a stale candidate: the outputs are cleared before the run

  // An open window hears the stages as well, one closed before the run does not.
  std::vector<std::string> heard, heard_after_close;
  // A listener is registered for as long as the object lives. The second one ends with its block
  // before the run, so a title in its list would mean that the destructor left it registered.
  const StageListener open([&](std::string_view title, bool) { heard.emplace_back(title); });
  {
    const StageListener closed([&](std::string_view title, bool) { heard_after_close.emplace_back(title); });
  }

  const PreparationResult r = PrepareGroupedCalculation(kCalcModeOneCombination, 0);
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  // Exactly these two stages, in this order. The comparison of the whole list also catches a stage
  // announced twice.
  EXPECT_EQ(titles_, (std::vector<std::string>{std::string(kManualInitialStage), std::string(kManualFinalStage)}));
  EXPECT_EQ(heard, titles_);
  EXPECT_TRUE(heard_after_close.empty());
  EXPECT_EQ(slot_titles_, 0);
  EXPECT_EQ(core::CalcProgressBlock.absorptionIds[0].load(), 2);
  EXPECT_EQ(core::CalcProgressBlock.metallicIds[0].load(), 1);
  EXPECT_EQ(core::CurrentOutput, 0);

  const core::OutputRecord& o = core::OutputTable[0];
  // The first metallic place is index 6, after the absorption places 0 to 5. Two absorption
  // colorants fill 0 and 1, and places 2 to 5 stay empty instead of the metallic one moving up.
  const std::int32_t ids[core::kGroupedSlots] = {2, 4, -1, -1, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < core::kGroupedSlots; ++i) EXPECT_EQ(o.Formula.Ids[i], ids[i]) << i;
  EXPECT_NEAR(FormulaSum(o.Formula), known.Total(), 1e-6);
  EXPECT_LT(WorstDeltaE(), 1.0);
  ExpectConsistentOutputZero();
  EXPECT_EQ(core::OutputTable[5].Formula.Ids[0], -1);

  // The stored record is compared with the one in memory by exact value, because amounts written
  // to the file and read back should not be rounded.
  const core::OutputRecord stored = StoredOutputZero();
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    EXPECT_EQ(stored.Formula.Ids[i], o.Formula.Ids[i]) << i;
    EXPECT_DOUBLE_EQ(stored.Formula.Amounts[i], o.Formula.Amounts[i]) << i;
  }
}

TEST_F(CalcPreparationTest, ALayeredGroupedJobKeepsEachColorantInThePlaceOfItsLayer) {
  // Three-coat: places 0..3 the base layer's absorption, 4 and 5 the top layer's.
  core::WorkRecord& w = core::WorkTable[0];
  // Colorant 4 stands in place 4 with places 1 to 3 empty. A preparation that closed such gaps
  // would move it to place 1 and so into the base layer, a different formula with the same
  // colorants; the expected ids further down rule that out.
  core::GroupedFormula& f = w.TargetFormula;
  for (int i = 0; i < core::kGroupedSlots; ++i) f.Ids[i] = -1, f.Amounts[i] = 0.0;
  f.Ids[0] = 2, f.Amounts[0] = 3.0;
  f.Ids[4] = 4, f.Amounts[4] = 1.0;
  f.Ids[core::kMetallicSlot0] = 1, f.Amounts[core::kMetallicSlot0] = 6.0;
  w.CoatType = 4;
  core::FormulaTotal(w) = 3.0;
  engine::SimulateFormulaReflectance(engine::GroupsOf(f), w.TargetSpectra, w.SubstrateSpectra);

  const PreparationResult r = PrepareGroupedCalculation(kCalcModeOneCombination, 0);
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  const core::GroupedFormula& o = core::OutputTable[0].Formula;
  const std::int32_t ids[core::kGroupedSlots] = {2, -1, -1, -1, 4, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < core::kGroupedSlots; ++i) EXPECT_EQ(o.Ids[i], ids[i]) << i;
  EXPECT_GT(o.Amounts[4], 0.0);
  ExpectConsistentOutputZero();
}

TEST_F(CalcPreparationTest, EveryStartAmountBelowTheFloorStartsAtTheFloorScaledToTheTotal) {
  // A target far lighter than any tint: the estimate gives almost nothing, yet every colorant stays in the formula.
  Known known;
  known.Add(kAbs, 2, 0.001).Add(kAbs, 4, 0.001);
  GroupedJob(known, 0);
  // GroupedJob set the total to 0.002, the sum of the two tiny amounts. With 10 in its place the
  // final sum shows that the start amounts were scaled to the job's total, and the two ids show
  // that neither colorant was dropped for having almost no amount.
  core::FormulaTotal(core::WorkTable[0]) = 10.0;
  ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 2);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[1], 4);
  EXPECT_NEAR(FormulaSum(core::OutputTable[0].Formula), 10.0, 1e-6);
}

// Output 0's texture values: by default with a target that carries texture (TextureKind 2 or
// 3); with the texture-with-image-bands rule (the tablet) with image bands (1 or 2). Either way
// only on an instrument that measures texture.
TEST_F(CalcPreparationTest, OutputZerosTextureFollowsTheWindowsRule) {
  // The instrument model and the texture kind are globals that outlive this test, so both are put
  // back at the end.
  const int kept_model = core::CurrentInstrumentModel;
  struct Case {
    int kind;
    bool with_bands;
    bool texture;
  };
  // Kind 3 tells the two rules apart best: it gives texture by default and none with the
  // image-band rule, while kind 1 does the opposite. Kind 2 gives texture under both.
  const Case cases[] = {{1, false, false}, {2, false, true}, {3, false, true},
                        {1, true, true},   {2, true, true},  {3, true, false}};
  // Model 12 is the one expected to give texture values. The same six cases run again with model
  // 0, where none may appear whatever the kind and the rule say, which makes twelve runs.
  for (const int model : {12, 0}) {
    core::CurrentInstrumentModel = model;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "model " << model << " kind " << c.kind << " bands " << c.with_bands);
      GroupedJob(TwoCoatFormula(), 0);
      core::TextureKind = c.kind;
      const PreparationRules rules{.texture_with_image_bands = c.with_bands};
      ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0, rules).outcome, PreparationOutcome::kComputed);
      const float* t = core::OutputTable[0].TextureValues;
      // One non-zero value among the ten is enough to count as texture. Without texture, all ten
      // have to be exactly 0, also right after a run that filled them, so the run has to clear
      // what the previous case left.
      EXPECT_EQ(std::any_of(t, t + 10, [](float v) { return v != 0.0f; }), c.texture && model == 12);
    }
  }
  core::TextureKind = 0;
  core::CurrentInstrumentModel = kept_model;
}

TEST_F(CalcPreparationTest, TheSolidOneCombinationIsStoredAndLeavesTheOtherOutputsAsTheyWere) {
  Known known;
  known.Add(kAbs, 1, 4.0).Add(kAbs, 2, 2.0).Add(kFlop, 0, 94.0);
  GroupedJob(known, 3);
  // With the place empty the white can come from one source only, StdTiO2Index. The output is
  // expected to hold that colorant in the flop-control place although the job's formula names
  // none.
  core::WorkTable[0].TargetFormula.Ids[core::kFlopSlot0] = -1;  // the white comes from the marks, not the formula
  core::FormulaTotal(core::WorkTable[0]) = 100.0;
  // Placed in memory only, with no write to the file. Finding it in the file afterwards shows that
  // the solid run neither cleared the other outputs nor stored output 0 alone.
  core::OutputTable[3].Formula.Ids[0] = 5;
  core::OutputTable[3].Formula.Amounts[0] = 12.5;

  const PreparationResult r = PrepareSolidCalculation(kCalcModeOneCombination, 0);
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  EXPECT_EQ(titles_, (std::vector<std::string>{std::string(kManualInitialStage), std::string(kManualFinalStage)}));
  const core::OutputRecord& o = core::OutputTable[0];
  EXPECT_EQ(o.Formula.Ids[0], 1);
  EXPECT_EQ(o.Formula.Ids[1], 2);
  EXPECT_EQ(o.Formula.Ids[core::kFlopSlot0], core::StdTiO2Index);
  EXPECT_LT(WorstDeltaE(), 1.0);
  ExpectConsistentOutputZero();
  EXPECT_EQ(core::CurrentOutput, 0);

  const core::OutputRecord stored = StoredOutputZero();
  EXPECT_EQ(stored.Formula.Ids[core::kFlopSlot0], core::StdTiO2Index);
  EXPECT_DOUBLE_EQ(stored.Formula.Amounts[0], o.Formula.Amounts[0]);
  EXPECT_EQ(core::OutputTable[3].Formula.Ids[0], 5);
  // StoredOutputZero has already read the file once. The table is cleared and read again so that
  // the 12.5 checked next is certain to come from the file.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_DOUBLE_EQ(core::OutputTable[3].Formula.Amounts[0], 12.5);
}

// The command window's one combination asks no TCAM question whatever the job's switches say,
// and its solid keeps the flop-control colorant of the formula without making output 0 the
// chosen candidate.
TEST_F(CalcPreparationTest, TheCommandWindowsOneCombinationKnowsNoTcamAndKeepsTheSolidsFlopControl) {
  const CalcPreparations vld = COrbanthDlgVLD::DefaultHooks().preparations;
  GroupedJob(TwoCoatFormula(), 0);
  // Hiding power switched on with a limit of 0 is the combination that raises the TCAM question in
  // the standard window. The queued No would turn a question into kNothing, so kComputed together
  // with an empty text list proves that nothing was asked.
  core::WorkTable[0].HidingPowerOptimize = 1;
  core::WorkTable[0].HidingPowerValue = 0.0;
  prompter_->QueueAnswer(platform::prompt::IDNO);
  const PreparationResult grouped = vld.grouped(kCalcModeOneCombination, 0);
  EXPECT_EQ(grouped.outcome, PreparationOutcome::kComputed) << grouped.message;
  EXPECT_TRUE(prompter_->Texts().empty());

  Known known;
  known.Add(kAbs, 1, 4.0).Add(kAbs, 2, 2.0).Add(kFlop, 0, 94.0);
  const int kept_white = core::StdTiO2Index;
  // The formula holds flop control 0 and the standard white is now 1, so the id in the output
  // tells which of the two the solid run used: 0 means the formula's own was kept.
  core::StdTiO2Index = 1;  // another flop-control colorant than the formula's
  GroupedJob(known, 3);
  core::FormulaTotal(core::WorkTable[0]) = 100.0;
  core::WorkTable[0].SelectedOutput = 5;
  const PreparationResult solid = vld.solid(kCalcModeOneCombination, 0);
  // Put back before the assertion, which leaves the test on failure and would otherwise carry the
  // changed white into later tests.
  core::StdTiO2Index = kept_white;
  ASSERT_EQ(solid.outcome, PreparationOutcome::kComputed) << solid.message;
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kFlopSlot0], 0);
  EXPECT_LT(WorstDeltaE(), 1.0);
  EXPECT_EQ(core::WorkTable[0].SelectedOutput, 5);
}

// The weighing edition's solid: the formula's own flop-control colorant is optimised, the
// prediction is of the optimised amounts, and output 0 goes into the cup reduced, with its
// additive, as the job's chosen candidate.
TEST_F(CalcPreparationTest, ASolidKeepingItsFlopControlIsStoredReducedAsTheChosenCandidate) {
  Known known;
  known.Add(kAbs, 1, 4.0).Add(kAbs, 2, 2.0).Add(kFlop, 0, 94.0);
  const int kept_white = core::StdTiO2Index;
  core::StdTiO2Index = 1;  // another flop-control colorant than the formula's
  PreparationRules rules{.solid_keeps_flop_control = true, .solid_chooses_output_zero = true};
  core::OutputRecord plain, reduced;
  // The same job runs twice, first with the default reduction, whose additive is negative and
  // stands for none, then with factor 0.84 and 16 of additive 3. A formula of 100 becomes 84 of
  // colorants, and the 16 of additive bring it back to 100. The plain run is the yardstick for the
  // reduced one.
  for (const SolidReduction reduce : {SolidReduction{}, SolidReduction{0.84, 3, 16.0f}}) {
    GroupedJob(known, 3);
    core::WorkRecord& w = core::WorkTable[0];
    core::FormulaTotal(w) = 100.0;
    w.SelectedOutput = 5;
    rules.solid_reduction = reduce;
    const PreparationResult r = PrepareSolidCalculation(kCalcModeOneCombination, 0, rules);
    ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
    EXPECT_LT(WorstDeltaE(), 1.0);
    (reduce.additive < 0 ? plain : reduced) = StoredOutputZero();
    // The run has to replace the 5 set above: under solid_chooses_output_zero output 0 becomes the
    // job's chosen candidate. The command window's test expects the 5 to stay.
    EXPECT_EQ(w.SelectedOutput, 0);
  }
  core::StdTiO2Index = kept_white;
  EXPECT_EQ(plain.Formula.Ids[core::kFlopSlot0], 0);
  EXPECT_GT(plain.Formula.Amounts[core::kFlopSlot0], 0.0);
  EXPECT_NE(plain.ExtraIds[0], 3);
  // The factor applies to the flop control as much as to the absorption colorants, so the
  // proportions stay: a plain 94 would be stored as 78.96. The colour values compared further down
  // stay equal, because they belong to the amounts before the reduction.
  for (int i : {0, 1, core::kFlopSlot0})
    EXPECT_NEAR(reduced.Formula.Amounts[i], 0.84 * plain.Formula.Amounts[i], 1e-9) << i;
  EXPECT_EQ(reduced.ExtraIds[0], 3);
  EXPECT_EQ(reduced.ExtraAmounts[0], 16.0f);
  for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g)
    EXPECT_DOUBLE_EQ(reduced.ColourValues[g][3], plain.ColourValues[g][3]) << "predicted before the reduction";
}

// Work 0 as the slot job of coat code 108 whose target is `known`'s prediction.
void SlotJob(const KnownSlots& known) {
  // The slot counterpart of GroupedJob, with one difference: the work's formula keeps the known
  // amounts. It leaves CurrentWork as it is. Total, target, formula and layer ratio are all set
  // here, so a loop can call it again to start afresh.
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 108;
  core::FormulaTotal(w) = 12.0;  // the base layer's share of the known formula
  const core::SlotFormula& k = known.s;
  engine::SimulateSlotsReflectance(k.Ids, k.Amounts, k.Layers, k.Classes, w.TargetSpectra, w.SubstrateSpectra);
  w.TargetSlotFormula = known.s;
  core::LayerRatio(w) = 2.0;
}

// An id means something only together with its class: 2 is a flop-control colorant in layer 0 and
// an absorption colorant in layer 1. The order of the four slots matters too, since the test of
// the stored output compares ids and layers slot by slot.
KnownSlots DoubleLayerFormula() {
  KnownSlots known;
  known.Add(1, 3.0, 0, kAbs).Add(0, 9.0, 0, kMet).Add(2, 1.0, 0, kFlop).Add(2, 2.0, 1, kAbs);
  return known;
}

TEST_F(CalcPreparationTest, TheSlotOneCombinationIsShownInSlotFormAndStored) {
  const KnownSlots known = DoubleLayerFormula();
  SlotJob(known);
  const core::WorkRecord& w = core::WorkTable[0];

  const PreparationResult r = PrepareSlotCalculation(kCalcModeOneCombination, 0);
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  // Both stages carry the slot flag, where a grouped run has none, so a window can tell which form
  // of the formula to show.
  EXPECT_EQ(slot_titles_, 2);
  EXPECT_EQ(titles_.front(), kManualInitialStage);
  const core::OutputRecord& o = core::OutputTable[0];
  // The loop covers the unused slots as well: the run may not reorder the slots, move a colorant
  // to the other layer or fill an empty slot.
  for (int i = 0; i < core::kSlotCount; ++i) {
    EXPECT_EQ(o.Slots.Ids[i], known.s.Ids[i]) << i;
    EXPECT_EQ(o.Slots.Layers[i], known.s.Layers[i]) << i;
  }
  core::AngleSpectra fresh{};
  engine::SimulateSlotsReflectance(o.Slots.Ids, o.Slots.Amounts, o.Slots.Layers, o.Slots.Classes, fresh,
                                   w.SubstrateSpectra);
  EXPECT_NEAR(o.PredictedSpectra[2][12], fresh[2][12], 1e-12);
  EXPECT_LT(WorstDeltaE(), 2.0);
  const core::OutputRecord stored = StoredOutputZero();
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(stored.Slots.Amounts[i], o.Slots.Amounts[i]) << i;
}

// The tablet's and the eight-language window's one combination replace output 0 and nothing
// else: a search's candidates stay in memory and in the output file; output 0 keeps nothing of
// what it held before. The standard window starts from empty candidates.
TEST_F(CalcPreparationTest, TheTabletAndEightLanguageOneCombinationKeepTheOtherCandidates) {
  // Job and preparation are kept apart so that the stale outputs can be planted between the two.
  // The loops make seven runs: two jobs times four windows, less the one pairing skipped.
  struct Case {
    const char* name;
    std::function<void()> job;
    std::function<PreparationResult(const CalcPreparations&)> prepare;
  };
  const Case cases[] = {{"grouped", [] { GroupedJob(TwoCoatFormula(), 0); },
                         [](const CalcPreparations& p) { return p.grouped(kCalcModeOneCombination, 0); }},
                        {"slots", [] { SlotJob(DoubleLayerFormula()); },
                         [](const CalcPreparations& p) { return p.slot(kCalcModeOneCombination, 0); }}};
  struct Window {
    const char* name;
    CalcPreparations preparations;
    bool keeps;
  };
  const Window windows[] = {{"standard", StandardPreparations(), false},
                            {"tablet", StandardPreparations(kTabletPreparationRules), true},
                            {"eight-language", rd::RdPreparations({}), true},
                            {"five-language command", COrbanthDlgVLD::DefaultHooks().preparations, true}};
  for (const Case& c : cases) {
    for (const Window& window : windows) {
      // The eight-language window computes a grouped one combination in its own manual mode.
      if (c.name == std::string_view("grouped") && window.name == std::string_view("eight-language")) continue;
      SCOPED_TRACE(::testing::Message() << c.name << " " << window.name);
      // Removes what the previous window's run left, so the values planted below are the sole
      // leftovers a run can keep or clear.
      core::ClearOutputData(0);
      c.job();
      core::TextureKind = 0;  // output 0 gets no texture of its own
      // Output 5 plays a candidate of an earlier search and gets a grouped id and amount, a slot
      // id and a target spectrum. These live in separate places, and a window that keeps
      // candidates has to keep all four, while the standard window resets them.
      core::OutputTable[5].Formula.Ids[0] = 7;
      core::OutputTable[5].Formula.Amounts[0] = 4.5;
      core::OutputTable[5].Slots.Ids[0] = 3;
      core::CandidateTargetSpectra[5][0][0] = 0.3;
      core::OutputTable[0].TextureValues[0] = 9.0f;  // a stale candidate 0
      core::CandidateTargetSpectra[0][0][0] = 0.6;

      const PreparationResult r = c.prepare(window.preparations);
      ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
      // Holds for the windows that keep the other candidates too: output 0 is emptied before it is
      // filled, otherwise the 9.0 and the 0.6 planted above would pass for values of the new
      // formula.
      EXPECT_EQ(core::OutputTable[0].TextureValues[0], 0.0f);
      EXPECT_EQ(core::CandidateTargetSpectra[0][0][0], 0.0);
      const int kept_id = window.keeps ? 7 : -1;
      EXPECT_EQ(core::OutputTable[5].Formula.Ids[0], kept_id);
      EXPECT_EQ(core::OutputTable[5].Slots.Ids[0], window.keeps ? 3 : -1);
      EXPECT_EQ(core::CandidateTargetSpectra[5][0][0], window.keeps ? 0.3 : 0.0);

      // Copied first, because the clear and the read that follow replace the table. The prediction
      // read back is compared with this copy, and output 5 is then judged as the file holds it.
      const core::OutputRecord zero = core::OutputTable[0];
      core::ClearOutputData(0);
      ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
      EXPECT_EQ(core::OutputTable[5].Formula.Ids[0], kept_id) << "in the file";
      EXPECT_DOUBLE_EQ(core::OutputTable[5].Formula.Amounts[0], window.keeps ? 4.5 : 0.0);
      EXPECT_DOUBLE_EQ(core::OutputTable[0].PredictedSpectra[2][12], zero.PredictedSpectra[2][12]);
    }
  }
}

// A slot job's one combination optimises for as many passes as the window's rules give (the
// tablet's are those of its grouped jobs): cut short, it matches worse.
TEST_F(CalcPreparationTest, TheSlotOneCombinationOptimisesForTheWindowsPasses) {
  // Differs from the tablet's rules in the slot passes alone, so a worse match can have no other
  // cause.
  PreparationRules one_pass = kTabletPreparationRules;
  one_pass.slot_iterations = 1;
  double worst[2] = {};
  for (const bool cut_short : {false, true}) {
    SlotJob(DoubleLayerFormula());
    ASSERT_EQ(
        PrepareSlotCalculation(kCalcModeOneCombination, 0, cut_short ? one_pass : kTabletPreparationRules).outcome,
        PreparationOutcome::kComputed);
    // The bool serves as index: worst[0] is the full run and worst[1] the one cut short. The
    // comparison asks for a gap of more than 0.01, so a setting that was ignored, which gives
    // equal values, fails.
    worst[cut_short] = WorstDeltaE();
  }
  EXPECT_GT(worst[1], worst[0] + 0.01);
}

// The five-language window's one combination of a grouped job optimises for its full passes: on
// a target its colorants cannot reach (brighter than their formula, darker at the ten shortest
// wavelengths) the optimiser is still improving where the shared default's passes end.
TEST_F(CalcPreparationTest, TheFiveLanguageOneCombinationOptimisesForItsFullPasses) {
  PreparationRules standard_passes = kQfPreparationRules;
  // Takes the grouped pass count from a default-constructed rule set and leaves the rest of the
  // five-language rules alone, so the two runs differ in the number of passes and nothing else.
  standard_passes.grouped_iterations = PreparationRules{}.grouped_iterations;
  Known known;
  known.Add(kAbs, 2, 3.0).Add(kAbs, 4, 1.5).Add(kAbs, 1, 0.7).Add(kAbs, 3, 6.0).Add(kMet, 1, 9.0);
  double worst[2] = {};
  for (const bool cut_short : {false, true}) {
    // The job is built anew for each run, because the distortion below changes the target in place
    // and would otherwise be applied twice.
    GroupedJob(known, 0);
    // A reflectance of 0.5 becomes 0.5 * 1.6 + 0.05 = 0.85, and 0.255 at the first ten
    // wavelengths. One of 0.7 would give 1.17 and is capped at 1.0 before the factor, so no value
    // leaves the range of a reflectance.
    for (auto& spectrum : core::WorkTable[0].TargetSpectra)
      for (std::size_t k = 0; k < std::size(spectrum); ++k)
        spectrum[k] = std::min(1.0, spectrum[k] * 1.6 + 0.05) * (k < 10 ? 0.3 : 1.0);
    ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0, cut_short ? standard_passes : kQfPreparationRules)
                  .outcome,
              PreparationOutcome::kComputed);
    worst[cut_short] = WorstDeltaE();
  }
  EXPECT_GT(worst[1], worst[0] + 0.01) << worst[0] << " " << worst[1];
}

// One selected absorption colorant for one place: a selection the combination search accepts.
void SelectOneColorant(core::WorkRecord& w) {
  // A state of 1 marks the colorant as selected, and the count says how many of the group's
  // selected colorants a combination takes. Both are needed: with neither set, the search is
  // refused with the message that there is no combination setting.
  w.SelectionStates[core::kAbsorption][2] = 1;
  w.ColorantCounts[core::kAbsorption] = 1;
}

TEST_F(CalcPreparationTest, ModeZeroRefreshesTheReferencesAndAsksForTheWorker) {
  GroupedJob(TwoCoatFormula(), 0);
  SelectOneColorant(core::WorkTable[0]);
  core::ReferenceCorrectionSwitch = 1;  // left from an earlier job: no reference of this one backs it
  // The three preparations are called through pointers, which carry no default arguments, hence
  // the explicit empty rules. The switch is raised again before each call, since the first call
  // would otherwise have cleared it for the other two.
  for (auto prepare : {PrepareGroupedCalculation, PrepareSlotCalculation, PrepareSolidCalculation}) {
    core::ReferenceCorrectionSwitch = 1;
    EXPECT_EQ(prepare(kCalcModeCombinationSearch, 0, {}).outcome, PreparationOutcome::kStartWorker);
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0);
  }
  EXPECT_TRUE(titles_.empty());
  // In this mode the preparation only gets things ready. The search belongs to the worker, so no
  // stage is announced and output 0 stays empty.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
}

TEST_F(CalcPreparationTest, ASelectionTheDialogsRefuseNeverReachesTheSearch) {
  GroupedJob(TwoCoatFormula(), 0);
  core::WorkRecord& w = core::WorkTable[0];
  for (auto prepare : {PrepareGroupedCalculation, PrepareSlotCalculation, PrepareSolidCalculation}) {
    // Work 0 has a formula but no selection. A search builds its combinations from the selection,
    // so the formula does not help and the message names the combination setting.
    const PreparationResult empty = prepare(kCalcModeCombinationSearch, 0, {});
    EXPECT_EQ(empty.outcome, PreparationOutcome::kFailed);
    EXPECT_EQ(empty.message, "CAUTION: NO Combination Setting.");
  }
  w.CoatType = 108;
  // Rows 4 and up of the selection tables are a second set of the four groups. Taking 16 of 16
  // selected pearls is refused as too large, while 15 of the same 16 further down is accepted, so
  // the limit for this group lies between the two.
  for (int id = 0; id < 16; ++id) w.SelectionStates[4 + core::kPearl][id] = 1;
  w.ColorantCounts[4 + core::kPearl] = 16;
  core::ReferenceCorrectionSwitch = 1;
  const PreparationResult over = PrepareSlotCalculation(kCalcModeCombinationSearch, 0);
  EXPECT_EQ(over.outcome, PreparationOutcome::kFailed);
  EXPECT_EQ(over.message, "CAUTION: Combination Numbers are too large.");
  // Still 1: the selection is checked before the references are refreshed, so a refused search
  // leaves the correction switch as it found it.
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  w.ColorantCounts[4 + core::kPearl] = 15;
  EXPECT_EQ(PrepareSlotCalculation(kCalcModeCombinationSearch, 0).outcome, PreparationOutcome::kStartWorker);
}

// The white of a solid job is in its formula whatever its Combination says (the command file's
// formulation leaves it must-use with a Combination of 0); in a two-coat job the same selection
// is refused as the dialogs refuse it.
TEST_F(CalcPreparationTest, ASolidJobCountsItsSelectedWhiteInTheCombination) {
  GroupedJob(TwoCoatFormula(), 0);
  core::WorkRecord& w = core::WorkTable[0];
  // Four absorption colorants for two places is a valid choice. The flop-control colorant has
  // state 2, must-use, with a count of 0: one colorant that has to be there and no place for it,
  // which is what the two-coat job is refused for.
  for (int id = 0; id < 4; ++id) w.SelectionStates[core::kAbsorption][id] = 1;
  w.ColorantCounts[core::kAbsorption] = 2;
  w.SelectionStates[core::kFlopControl][2] = 2;
  w.ColorantCounts[core::kFlopControl] = 0;
  const PreparationResult two_coat = PrepareGroupedCalculation(kCalcModeCombinationSearch, 0);
  EXPECT_EQ(two_coat.outcome, PreparationOutcome::kFailed);
  EXPECT_EQ(two_coat.message, "CAUTION: Essencial Numbers are larger than Combination.");
  EXPECT_EQ(w.ColorantCounts[core::kFlopControl], 0);

  w.CoatType = 3;
  EXPECT_EQ(PrepareSolidCalculation(kCalcModeCombinationSearch, 0).outcome, PreparationOutcome::kStartWorker);
  // The solid preparation writes the corrected count into the job itself: one selected
  // flop-control colorant raises 0 to 1. The refused two-coat run above left the 0 alone.
  EXPECT_EQ(w.ColorantCounts[core::kFlopControl], 1);
  // No flop-control colorant selected: none is counted, and none is asked for.
  w.SelectionStates[core::kFlopControl][2] = 0;
  // The count is still 1 from the call before. With nothing selected it has to go back to 0, or
  // the search would look for a colorant that nobody offers.
  EXPECT_EQ(PrepareSolidCalculation(kCalcModeCombinationSearch, 0).outcome, PreparationOutcome::kStartWorker);
  EXPECT_EQ(w.ColorantCounts[core::kFlopControl], 0);
}

// One combination of nothing: a job that selects no colorant is told so in the selection's
// words; one whose formula is empty for another reason hears of the formula.
TEST_F(CalcPreparationTest, AnEmptyOneCombinationNamesWhatIsMissing) {
  GroupedJob(TwoCoatFormula(), 0);
  core::WorkRecord& w = core::WorkTable[0];
  // The formula is emptied while the job also has no selection, the case in which the user has not
  // chosen anything yet. Coat types 0 and 3 take different preparations and have to give the same
  // words.
  for (int& id : w.TargetFormula.Ids) id = -1;
  for (int coat : {0, 3}) {
    w.CoatType = coat;
    const PreparationResult nothing = coat == 3 ? PrepareSolidCalculation(kCalcModeOneCombination, 0)
                                                : PrepareGroupedCalculation(kCalcModeOneCombination, 0);
    EXPECT_EQ(nothing.outcome, PreparationOutcome::kFailed);
    EXPECT_EQ(nothing.message, "CAUTION: NO Combination Setting.") << coat;
  }
  // The formula is as empty as before and the coat type is still 3 from the loop. One selected
  // colorant is enough to change the message, so the wording depends on the selection and not on
  // the formula.
  w.SelectionStates[4 + core::kMetallic][1] = 1;  // selected, though not in this coat's formula
  EXPECT_EQ(PrepareSolidCalculation(kCalcModeOneCombination, 0).message, "There is no colorant in the formula.");
  EXPECT_TRUE(titles_.empty());
}

TEST_F(CalcPreparationTest, HidingPowerWithoutALimitAsksAndNoChangesNothing) {
  GroupedJob(TwoCoatFormula(), 0);
  SelectOneColorant(core::WorkTable[0]);
  core::WorkTable[0].HidingPowerOptimize = 1;
  core::WorkTable[0].HidingPowerValue = 0.0;
  // The question comes before the two modes part, so both ask it. The prompter is cleared for each
  // so that exactly one text can be demanded, and the switch is raised again because No has to
  // leave it untouched as well.
  for (int mode : {kCalcModeCombinationSearch, kCalcModeOneCombination}) {
    prompter_->Clear();
    prompter_->QueueAnswer(platform::prompt::IDNO);
    core::ReferenceCorrectionSwitch = 1;
    EXPECT_EQ(PrepareGroupedCalculation(mode, 0).outcome, PreparationOutcome::kNothing);
    EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{std::string(kTcamSettingQuestion)});
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
  }
  EXPECT_TRUE(titles_.empty());
  EXPECT_EQ(core::CurrentOutput, -1);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
}

// The eight-language window starts its combination search without a question, whatever the
// job's switches say.
TEST_F(CalcPreparationTest, TheEightLanguageWindowStartsItsWorkerWithoutAsking) {
  GroupedJob(TwoCoatFormula(), 0);
  SelectOneColorant(core::WorkTable[0]);
  core::WorkTable[0].HidingPowerOptimize = 1;
  core::WorkTable[0].HidingPowerValue = 0.0;
  prompter_->Clear();
  // No answer is queued, and HidingPowerWithoutALimit shows the standard preparation asking in
  // just this state. Reaching kStartWorker with no text recorded means that the question was
  // skipped and not answered.
  EXPECT_EQ(rd::RdPreparations({}).grouped(kCalcModeCombinationSearch, 0).outcome, PreparationOutcome::kStartWorker);
  EXPECT_TRUE(prompter_->Texts().empty());
}

TEST_F(CalcPreparationTest, YesToTheQuestionRunsWithoutTcamEvenWithMinimumDeOn) {
  GroupedJob(TwoCoatFormula(), 0);
  ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
  // The amounts of a run with both TCAM switches off, kept as the yardstick. After Yes the result
  // has to equal them exactly, which a run through the steps with their different totals would not
  // give. The queued answer being used up shows that the question was really asked.
  const core::GroupedFormula plain = core::OutputTable[0].Formula;

  core::WorkTable[0].HidingPowerOptimize = 1;
  core::WorkTable[0].MinimumDeOptimize = 1;
  prompter_->QueueAnswer(platform::prompt::IDYES);
  ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
  EXPECT_EQ(prompter_->Unanswered(), 0u);
  for (int i = 0; i < core::kGroupedSlots; ++i)
    EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[i], plain.Amounts[i]) << i;
}

// One colorant keeps the ten optimisations short. The steps the run reports are checked against predictions made
// here: their hiding over the white and black calibration substrates, and output 0 holding the chosen step.
class TcamStepsTest : public CalcPreparationTest {
 protected:
  // The observer copies the step table and the chosen index out of the run, so a test can judge
  // the steps after the preparation has returned. runs_ tells a run without steps from one that
  // chose step 0.
  void SetUp() override {
    CalcPreparationTest::SetUp();
    Known known;
    known.Add(kAbs, 2, 3.0);
    GroupedJob(known, 0);
    core::FormulaTotal(core::WorkTable[0]) = 50.0;  // not used: the gate takes the panel total
    SetTcamStepObserver([this](const TcamStepTable& steps, int chosen) {
      steps_ = steps;
      chosen_ = chosen;
      ++runs_;
    });
  }
  void TearDown() override {
    SetTcamStepObserver(nullptr);
    CalcPreparationTest::TearDown();
  }
  // Hiding as a colour difference: the formula is predicted over white and over black, and the
  // largest Delta E over the geometries counts. A high value means that the substrate shows
  // through, so a step hides too little when its value exceeds the limit.
  static double Hiding(const calc::WorkingFormula& f) {
    core::AngleSpectra white{}, black{};
    engine::SimulateFormulaReflectance(f.View(), white, engine::ConditionedStdSubstrateSpectraW());
    engine::SimulateFormulaReflectance(f.View(), black, engine::ConditionedStdSubstrateSpectraB());
    double worst = 0.0;
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
      double lw[3], lb[3];
      calc::LabOf(white[g], lw);
      calc::LabOf(black[g], lb);
      worst = std::max(worst, calc::DeltaEOf(lw, lb));
    }
    return worst;
  }
  // One absorption colorant makes up the formula, so comparing its id and amount covers the whole
  // of it. The consistency check then makes sure that the prediction was made for the chosen step
  // too, and not for the last one computed.
  void ExpectOutputZeroIsChosenStep() const {
    ASSERT_GE(chosen_, 0);
    const calc::WorkingFormula& f = steps_[static_cast<std::size_t>(chosen_)].f;
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], f.ids[kAbs][0]);
    EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], f.amounts[kAbs][0]);
    ExpectConsistentOutputZero();
  }
  TcamStepTable steps_;
  int chosen_ = -1;
  int runs_ = 0;
};

TEST_F(TcamStepsTest, HidingPowerTakesTheStepBeforeTheFirstThatHidesTooLittle) {
  core::WorkTable[0].HidingPowerOptimize = 1;
  core::WorkTable[0].HidingPowerValue = 1e9;  // nothing exceeds it: step 0
  ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
  ASSERT_EQ(runs_, 1);
  EXPECT_EQ(chosen_, 0);
  ExpectOutputZeroIsChosenStep();
  EXPECT_TRUE(prompter_->Texts().empty());
  // The reported values are compared with the separate calculation above, for each step. The
  // choice rests on them, so the checks of the chosen step mean something only if they are right.
  for (int i = 0; i < kTcamSteps; ++i) EXPECT_NEAR(steps_[i].hiding, Hiding(steps_[i].f), 1e-9) << i;
  // The amounts come down step by step from the panel total.
  EXPECT_NEAR(steps_[0].f.Total(), calc::SweepStartTotal(), 1e-6);
  for (int i = 1; i < kTcamSteps; ++i) EXPECT_LT(steps_[i].f.Total(), steps_[i - 1].f.Total()) << i;

  // A limit between steps 4 and 5: step 4. Then between 0 and 1: step 0.
  for (int i = 1; i < kTcamSteps; ++i) ASSERT_GT(steps_[i].hiding, steps_[i - 1].hiding) << i;
  // A copy, because each run reports its table again and overwrites steps_, and the limits are
  // worked out from the first run.
  const TcamStepTable first = steps_;
  for (const auto& [low, expected] : {std::pair{4, 4}, std::pair{0, 0}}) {
    // With the limit halfway between steps 4 and 5, step 5 is the first to exceed it and the one
    // before it is taken: 4. Halfway between steps 0 and 1 the same rule gives 0.
    core::WorkTable[0].HidingPowerValue = (first[low].hiding + first[low + 1].hiding) / 2.0;
    ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
    EXPECT_EQ(chosen_, expected);
    ExpectOutputZeroIsChosenStep();
  }
}

TEST_F(TcamStepsTest, MinimumDeTakesTheSmallestObjectiveAndBothSwitchesTheEarlierStep) {
  core::WorkTable[0].MinimumDeOptimize = 1;
  ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
  // The run is checked against the choice function applied to the reported steps. The function has
  // its own table of cases in TcamChoice, so here it is enough that the run passes on the job's
  // switches and stores the step it names.
  EXPECT_EQ(chosen_, ChooseTcamStep(steps_, true, false, 0.0));
  ExpectOutputZeroIsChosenStep();
  const int by_objective = chosen_;
  ASSERT_GT(by_objective, 0);  // the target (3 %) lies below the panel total

  core::WorkTable[0].HidingPowerOptimize = 1;
  // This limit makes hiding power choose step 0, while the objective alone chose a later one, as
  // asserted above. With both switches on, the result 0 therefore shows that the earlier step
  // wins.
  core::WorkTable[0].HidingPowerValue = (steps_[0].hiding + steps_[1].hiding) / 2.0;
  ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0).outcome, PreparationOutcome::kComputed);
  EXPECT_EQ(chosen_, 0);
  ExpectOutputZeroIsChosenStep();
}

// A window without TCAM (the tablet, the five-language window) runs no steps and asks nothing,
// whatever the job's switches say: output 0 is the formula optimised at the job's total.
TEST_F(TcamStepsTest, AWindowWithoutTcamRunsNoSteps) {
  const std::pair<const char*, PreparationRules> windows[] = {{"tablet", kTabletPreparationRules},
                                                              {"five-language", kQfPreparationRules}};
  for (const auto& [name, rules] : windows) {
    SCOPED_TRACE(name);
    core::WorkRecord& w = core::WorkTable[0];
    w.MinimumDeOptimize = 1;
    w.HidingPowerOptimize = 1;
    w.HidingPowerValue = 0.0;  // would ask first
    ASSERT_EQ(PrepareGroupedCalculation(kCalcModeOneCombination, 0, rules).outcome, PreparationOutcome::kComputed);
    EXPECT_EQ(runs_, 0);
    EXPECT_TRUE(prompter_->Texts().empty());
    // 50 is the total the fixture gave the job. In a run with steps, step 0 starts from the panel
    // total instead and the job's total is not used, so this sum shows which way the run went.
    EXPECT_NEAR(FormulaSum(core::OutputTable[0].Formula), 50.0, 1e-6) << "optimised to the job's total";
    ExpectConsistentOutputZero();
  }
}

TEST(TcamChoice, TheSwitchesChooseTheStep) {
  TcamStepTable steps;
  // The lowest value, 2, stands at steps 3 and 4, so the expected 3 also settles the tie in favour
  // of the earlier step.
  const double objective[kTcamSteps] = {5, 4, 3, 2, 2, 6, 7, 8, 9, 9};
  for (int i = 0; i < kTcamSteps; ++i) steps[i].objective = objective[i];
  struct Case {
    const char* name;
    double hiding[kTcamSteps];
    bool minimum_de, hiding_power;
    int expected;
  };
  // The limit is 1.0 throughout. In the fourth case 0.5 at step 5 stays below it and 3 at step 6
  // exceeds it, which gives 5. With both switches, hiding first exceeded at step 2 gives 1 against
  // the objective's 3, so 1 is taken; exceeded at step 8 it gives 7, so the objective's 3 is
  // taken.
  const Case cases[] = {
      {"lowest objective, the earlier of equal ones", {}, true, false, 3},
      {"the limit exceeded at step 1 gives step 0", {0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, false, true, 0},
      {"no step exceeding gives step 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, true, 0},
      {"the step before the first that exceeds", {0, 0, 0, 0, 0, 0.5, 3, 0, 0, 0}, false, true, 5},
      {"step 0 is not looked at", {9, 0, 0, 0, 2, 0, 0, 0, 0, 0}, false, true, 3},
      {"both: the earlier, hiding", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, true, true, 1},
      {"both: the earlier, objective", {0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, true, true, 3},
      {"neither", {}, false, false, 0},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < kTcamSteps; ++i) steps[i].hiding = c.hiding[i];
    EXPECT_EQ(ChooseTcamStep(steps, c.minimum_de, c.hiding_power, 1.0), c.expected) << c.name;
  }
  // Step 0 keeps the whole total and step 9, the last of the ten, has a tenth of it: 4 out of 40.
  // The last step therefore still holds colorant and never reaches a total of 0.
  EXPECT_DOUBLE_EQ(TcamStepTotal(40.0, 0), 40.0);
  EXPECT_DOUBLE_EQ(TcamStepTotal(40.0, 9), 4.0);
}

TEST(ClassShares, EveryRowSharesTheWholeTotalAmongThePresentClasses) {
  for (const ClassShareRow& row : kClassShareTable) {
    // A class the layer does not hold gets nothing (the row of no class at all aside).
    const bool any = row.present[0] || row.present[1] || row.present[2] || row.present[3];
    double sum = 0.0;
    for (int c = 0; c < 4; ++c) {
      sum += row.share[c];
      if (any && !row.present[c]) {
        EXPECT_EQ(row.share[c], 0.0);
      }
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    // Compares addresses, not values: the lookup has to return this very row. That also fails if
    // two rows have the same presence pattern, since the lookup could then reach one of them only.
    EXPECT_EQ(&ClassSharesFor(row.present), &row);
  }
  // Absorption with flop control is split 0.9 to 0.1. The 109 coat type turns these shares round
  // in its layer 0, as a case of SlotStartAmounts shows.
  const bool abs_flop[4] = {true, false, false, true};
  EXPECT_EQ(ClassSharesFor(abs_flop).share[0], 0.9);
  EXPECT_EQ(ClassSharesFor(abs_flop).share[3], 0.1);
}

// Builds a slot formula without amounts, filled from slot 0 on in the order given. The slots are
// cleared first so that those not listed count as empty.
core::SlotFormula Slots(std::initializer_list<std::array<int, 3>> slots) {  // {id, layer, class}
  core::SlotFormula s;
  calc::ClearSlots(s);
  int i = 0;
  for (const auto& v : slots) {
    s.Ids[i] = static_cast<std::int16_t>(v[0]);
    s.Layers[i] = static_cast<std::uint8_t>(v[1]);
    s.Classes[i++] = static_cast<std::uint8_t>(v[2]);
  }
  return s;
}

TEST(SlotStartAmounts, LayersSplitTheirTotalsByClassAndSlot) {
  struct Case {
    const char* name;
    int coat_type;
    core::SlotFormula slots;
    std::vector<double> expected;
  };
  // The totals are 100 for layer 0 and 20 for layer 1. A layer's total is shared among its classes
  // and each share is then divided by the number of slots of that class. In the first case layer 1
  // gives 10 to metallic, 5 for each of two slots, and 10 to its single pearl. In the last, the 20
  // is split 8 to absorption and 12 to metallic.
  const Case cases[] = {
      {"metallic and pearl in layer 1 share the second total evenly, per slot",
       108,
       Slots({{1, 0, kAbs}, {2, 1, kMet}, {3, 1, kMet}, {1, 1, kPearl}}),
       {100.0, 5.0, 5.0, 10.0}},
      {"a full layer 0 of the multi-layer type",
       108,
       Slots({{1, 0, kAbs}, {2, 0, kAbs}, {0, 0, kMet}, {1, 0, kPearl}, {2, 0, kFlop}}),
       {15.0, 15.0, 30.0, 30.0, 10.0}},
      {"109 layer 0: absorption 0.1, flop control 0.9, effects nothing",
       109,
       Slots({{1, 0, kAbs}, {0, 0, kMet}, {2, 0, kFlop}, {3, 0, kFlop}, {1, 1, kAbs}}),
       {10.0, 0.0, 45.0, 45.0, 20.0}},
      {"109 layer 0 without absorption: flop control takes it all",
       109,
       Slots({{2, 0, kFlop}, {1, 1, kAbs}, {0, 1, kMet}}),
       {100.0, 8.0, 12.0}},
  };
  for (const Case& c : cases) {
    // The function writes the amounts into the formula it is given, so the case is copied first.
    // Slots beyond the expected list have to stay at exactly 0.
    core::SlotFormula s = c.slots;
    SlotStartAmounts(c.coat_type, 100.0, 20.0, s);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(s.Amounts[i], c.expected[i], 1e-12) << c.name << i;
    for (std::size_t i = c.expected.size(); i < core::kSlotCount; ++i) EXPECT_EQ(s.Amounts[i], 0.0) << c.name << i;
  }
}

// ---- Convert mode.

void PutCandidates(int group, int source, std::initializer_list<int> candidates) {
  // Byte offsets of the four group tables in the rule record. A source colorant has five 16-bit
  // entries, so entry 1 of absorption source 3 lies at 976 + (3 * 5 + 1) * 2 = 1008. A list longer
  // than five would run into the next source's entries.
  static constexpr std::size_t kTables[4] = {976, 7376, 13776, 20176};
  int j = 0;
  for (int c : std::initializer_list<int>(candidates)) {
    const auto v = static_cast<std::int16_t>(c);
    std::memcpy(core::ConvertRuleRecordBuffer + kTables[group] + (source * 5 + j++) * 2, &v, 2);
  }
  // Carries on with j where the first loop stopped and fills the rest of the five with -1, so a
  // shorter list leaves nothing of an earlier one behind.
  for (; j < 5; ++j) {
    const std::int16_t none = -1;
    std::memcpy(core::ConvertRuleRecordBuffer + kTables[group] + (source * 5 + j) * 2, &none, 2);
  }
}

TEST(ConvertMapping, CandidatesAreDistinctAscendingAndCappedPerGroup) {
  // Bytes of 0xff read as -1 in 16 bits, which is the mark for no candidate: the whole table
  // starts empty. Zeros would not do, since 0 is a valid colorant id.
  std::memset(core::ConvertRuleRecordBuffer, 0xff, sizeof core::ConvertRuleRecordBuffer);
  // The -1 stands in the middle on purpose: it is skipped and does not end the list, so the 7
  // after it still counts.
  PutCandidates(kAbs, 3, {9, 4, -1, 7});
  PutCandidates(kAbs, 5, {7, 2, 4});
  EXPECT_EQ(MapConvertGroup(kAbs, {3, 5}), (std::vector<int>{2, 4, 7, 9}));
  // Together the three sources now offer 1, 2, 4, 7, 9, 11, 12, 20 and 30. The first six are kept,
  // so sorting comes before the cut: the 30, first in its own list, is dropped. Pearl is cut at
  // three, where 5, 6, 7 and 8 become 5, 6 and 7.
  PutCandidates(kAbs, 6, {30, 11, 12, 1, 20});
  EXPECT_EQ(MapConvertGroup(kAbs, {3, 5, 6}), (std::vector<int>{1, 2, 4, 7, 9, 11}));
  PutCandidates(kPearl, 0, {8, 6, 5, 7});
  EXPECT_EQ(MapConvertGroup(kPearl, {0}), (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(MapConvertGroup(kMet, {1}).empty());
  std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
}

TEST(ConvertMapping, TheRunsFollowTheGroupsTheSourceUses) {
  const bool absorption_only[4] = {true, false, false, false};
  const bool effects[4] = {false, true, true, false};
  const bool all[4] = {true, true, true, true};
  const bool metallic_flop[4] = {false, true, false, true};
  // In these four sets runs 8 and 9 come whatever the source uses. Run 7 appears where there is
  // absorption or flop control, runs 1 and 2 where there is metallic, and 3 to 6 where metallic
  // and pearl come together.
  EXPECT_EQ(ConvertRuns(absorption_only), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(ConvertRuns(effects), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9}));
  EXPECT_EQ(ConvertRuns(all), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(ConvertRuns(metallic_flop), (std::vector<int>{1, 2, 7, 8, 9}));
}

TEST_F(CalcPreparationTest, ConvertModeOnAJobBelowConvertModeDoesNothing) {
  GroupedJob(TwoCoatFormula(), 0);
  core::OutputTable[0].Formula.Ids[0] = 6;
  // 999 is the last value before convert mode, whose jobs carry 1000 plus the number of the rule,
  // as 1003 does for rule 3. Such a job is no error: the result is kNothing, with no message and
  // the old output left in place.
  for (int mode : {0, 2, 999}) {
    core::WorkTable[0].CalculationMode = static_cast<std::int16_t>(mode);
    EXPECT_EQ(PrepareConvertCalculation(0).outcome, PreparationOutcome::kNothing);
  }
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 6);
  EXPECT_EQ(core::CurrentOutput, -1);
  EXPECT_TRUE(prompter_->Texts().empty());
  EXPECT_TRUE(titles_.empty());
}

// Convert mode reads two paint systems from their files: here both hold the synthetic set, so the conversion has
// the source formula itself to find. Every table the loads replace is made again from the set afterwards.
class ConvertModeTest : public CalcPreparationTest {
 protected:
  static constexpr const char* kSourceFolder = "C:\\Corvane\\SourceSystem";

  // Both folders are written while the tables still hold the synthetic set, and the current system
  // is then loaded from its files. The conversion comes back by loading those files too, so
  // predictions before and after it can be compared for exact equality.
  void SetUp() override {
    CalcPreparationTest::SetUp();
    WritePaintSystem(kSourceFolder);
    WritePaintSystem(core::PrimaryDataFolder);
    ASSERT_EQ(core::LoadAllPrimaryData(), 0);
    engine::CalculateBaseData();
  }
  // The base data are calculated from the colorant tables, so the set is written first and the
  // calculation follows. It all happens before the parent's TearDown, and the next test finds the
  // synthetic set again whatever the conversion loaded.
  void TearDown() override {
    engine::testing::ClearPrimaryAndConstants();
    calc::testing::ResetFormulationConditions();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(calc::testing::kSetSize));
    engine::CalculateBaseData();
    CalcPreparationTest::TearDown();
  }

  // The colorant tables as they are, as the primary-data files of `folder`.
  static void WritePaintSystem(const std::string& folder) {
    // The data paths are built from the folder name, so they are built again after each change of
    // it: once to write into the given folder and once to point back at the former one.
    const std::string kept = core::PrimaryDataFolder;
    core::PrimaryDataFolder = folder;
    core::BuildDataPaths();
    ASSERT_TRUE(core::CreateEmptyPrimaryDataFiles());
    for (int category = 0; category < 4; ++category)
      for (int c = 0; c < calc::testing::kSetSize; ++c) {
        // Packing puts one colorant's record into the buffer from which the write takes it, so the
        // two calls have to stay paired, one pack before each write.
        core::PackPrimaryRecord(category, c);
        ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteTaken + category, c), 0) << category << " " << c;
      }
    core::PrimaryDataFolder = kept;
    core::BuildDataPaths();
  }

  // Rule `n` of the convert-rule file: the source folder and each source colorant's candidates.
  static void WriteRule(int n, const std::vector<std::tuple<int, int, std::vector<int>>>& candidates) {
    // First the whole record is set to -1 entries, then the leading 320 bytes to zero. The folder
    // name goes to byte 64 in that zeroed stretch, so the zeros behind it end the string, and
    // source colorants that are not listed keep no candidates.
    std::memset(core::ConvertRuleRecordBuffer, 0xff, sizeof core::ConvertRuleRecordBuffer);
    std::memset(core::ConvertRuleRecordBuffer, 0, 64 + 256);
    std::memcpy(core::ConvertRuleRecordBuffer + 64, kSourceFolder, std::strlen(kSourceFolder));
    for (const auto& [group, source, ids] : candidates) {
      static constexpr std::size_t kTables[4] = {976, 7376, 13776, 20176};
      for (std::size_t j = 0; j < ids.size(); ++j) {
        const auto v = static_cast<std::int16_t>(ids[j]);
        std::memcpy(core::ConvertRuleRecordBuffer + kTables[group] + (source * 5 + j) * 2, &v, 2);
      }
    }
    // Five bytes are the four letters and the terminating zero.
    std::memcpy(core::ConvertRuleNames[n], "rule", 5);
    Touch(core::DataPathTable.ConvertPath);
    ASSERT_EQ(core::AccessConvertRule(core::kConvertRuleWrite, n), 0);
    // Emptied after the write, so that a conversion can find the rule by reading it from the file
    // and not in what this helper left in memory.
    std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
  }
};

TEST_F(ConvertModeTest, TheConvertedFormulaIsStoredOverEveryGeometryAndEverythingIsPutBack) {
  Known known;
  known.Add(kAbs, 2, 3.0).Add(kAbs, 4, 1.5).Add(kMet, 1, 9.0);
  GroupedJob(known, 0);
  core::WorkRecord& w = core::WorkTable[0];
  // GroupedJob filled in amounts of 1.0. A conversion works from the amounts of the source
  // formula, so the real ones go in here; they make the source the formula the search should find
  // again.
  for (int k = 0; k < 2; ++k) w.TargetFormula.Amounts[k] = known.f.amounts[kAbs][k];
  w.TargetFormula.Amounts[core::kMetallicSlot0] = known.f.amounts[kMet][0];
  w.CalculationMode = 1003;
  // Absorption 2 is offered for both sources, but the candidates are merged to 2 and 4. The output
  // therefore has two absorption colorants and -1 in the third place.
  WriteRule(3, {{kAbs, 2, {2}}, {kAbs, 4, {4, 2}}, {kMet, 1, {1}}});
  core::OutputTable[7].Formula.Ids[0] = 5;  // another output: stored again as it is
  // Output 0's old prediction beyond the instrument's geometries must not survive.
  core::MeasureConditions.GeometryCount = 4;
  core::OutputTable[0].PredictedSpectra[4][0] = 0.5;

  // The run puts other spectra into the job while it searches, and other colorant tables into
  // memory. This copy and the probe prediction below record the state it has to bring back.
  const core::WorkRecord before = w;
  const std::string folder = core::PrimaryDataFolder;
  core::AngleSpectra probe_before{};
  engine::SimulateFormulaReflectance(known.f.View(), probe_before, w.SubstrateSpectra);

  const PreparationResult r = PrepareConvertCalculation(0);
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  EXPECT_EQ(titles_, (std::vector<std::string>{std::string(kConvertPrepareStage), std::string(kConvertInitialStage)}));
  const core::OutputRecord& o = core::OutputTable[0];
  EXPECT_EQ(o.Formula.Ids[0], 2);
  EXPECT_EQ(o.Formula.Ids[1], 4);
  EXPECT_EQ(o.Formula.Ids[2], -1);
  EXPECT_EQ(o.Formula.Ids[core::kMetallicSlot0], 1);
  // The search works from predictions and need not land on the source amounts exactly, so a
  // deviation of a tenth is allowed: 2.7 to 3.3 here and 8.1 to 9.9 for the metallic one.
  EXPECT_NEAR(o.Formula.Amounts[0], 3.0, 0.3);
  EXPECT_NEAR(o.Formula.Amounts[core::kMetallicSlot0], 9.0, 0.9);

  // Output 0 is the formula over the white calibration substrate for exactly the instrument's geometries, compared
  // with the job's own target.
  core::AngleSpectra over_white{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(o.Formula), over_white,
                                     engine::ConditionedStdSubstrateSpectraW());
  for (int g = 0; g < 4; ++g) {
    EXPECT_DOUBLE_EQ(o.PredictedSpectra[g][15], over_white[g][15]) << g;
    double lp[3], lt[3];
    calc::LabOf(o.PredictedSpectra[g], lp);
    calc::LabOf(w.TargetSpectra[g], lt);
    EXPECT_NEAR(o.ColourValues[g][3], calc::DeltaEOf(lp, lt), 1e-9) << g;
  }
  // With four geometries the valid indices are 0 to 3. The 0.5 planted at index 4 belonged to the
  // old prediction and has to be cleared, although the new one does not write there.
  EXPECT_EQ(o.PredictedSpectra[4][0], 0.0);
  EXPECT_EQ(core::CurrentOutput, 0);

  // The folder name, the job and the current system's colorant data are as they were.
  EXPECT_EQ(core::PrimaryDataFolder, folder);
  EXPECT_EQ(std::memcmp(&w.TargetSpectra, &before.TargetSpectra, sizeof w.TargetSpectra), 0);
  EXPECT_EQ(std::memcmp(&w.SubstrateSpectra, &before.SubstrateSpectra, sizeof w.SubstrateSpectra), 0);
  core::AngleSpectra probe_after{};
  engine::SimulateFormulaReflectance(known.f.View(), probe_after, w.SubstrateSpectra);
  // Exact equality of a whole prediction stands for the colorant tables together with the base
  // data calculated from them: both have to be back, not just the folder name.
  EXPECT_EQ(probe_after, probe_before);

  const core::OutputRecord stored = StoredOutputZero();
  EXPECT_DOUBLE_EQ(stored.Formula.Amounts[1], o.Formula.Amounts[1]);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[7].Formula.Ids[0], 5);
}

// With the tablet's rules the run over black starts where the run over white did, from the
// source amounts: the result is the mean of two searches for the whole formula from there.
TEST_F(ConvertModeTest, TheTabletsRunsOverBothSubstratesStartFromTheSourceAmounts) {
  Known known;
  known.Add(kAbs, 2, 3.0).Add(kAbs, 4, 1.5).Add(kMet, 1, 9.0);
  GroupedJob(known, 0);
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetFormula.Amounts[0] = 3.0;
  w.TargetFormula.Amounts[1] = 1.5;
  w.TargetFormula.Amounts[core::kMetallicSlot0] = 9.0;
  core::FormulaTotal(w) = 0.0;  // the source amounts as they are
  w.CalculationMode = 1005;
  // Other absorption colorants: the searches move, and where they end depends on their start.
  WriteRule(5, {{kAbs, 2, {3}}, {kAbs, 4, {5}}, {kMet, 1, {1}}});

  const core::WorkRecord before = w;
  const core::AngleSpectra calibration[2] = {engine::ConditionedStdSubstrateSpectraW(),
                                             engine::ConditionedStdSubstrateSpectraB()};
  // The expected result is worked out here step by step. For each substrate the target is the
  // source formula's prediction over it, and the search with the new colorants 3 and 5 starts at
  // the source amounts 3, 1.5 and 9.
  double found[2][3];  // per substrate: the two absorption amounts and the metallic one
  for (int side = 0; side < 2; ++side) {
    engine::GroupedPredictor(known.f.View()).Reflectance(calibration[side], w.TargetSpectra);
    w.SubstrateSpectra = calibration[side];
    // The search writes its results into these amount arrays. They are declared inside the loop so
    // that the run over black starts from the source amounts again and not from what the run over
    // white found.
    std::int32_t abs_ids[2] = {3, 5}, met_id[1] = {1}, none[1] = {-1};
    double abs[2] = {3.0, 1.5}, met[1] = {9.0}, pearl[1] = {0.0}, flop[1] = {0.0};
    engine::OptimizeConvertedFormula(0, abs_ids, abs, 2, met_id, met, 1, none, pearl, 0, none, flop, 0, 1000);
    found[side][0] = abs[0];
    found[side][1] = abs[1];
    found[side][2] = met[0];
  }
  // The two searches needed the job's target and substrate replaced. The whole record is put back
  // so that the preparation meets the job as it was set up.
  w = before;

  const PreparationResult r = PrepareConvertCalculation(0, kTabletPreparationRules);
  ASSERT_EQ(r.outcome, PreparationOutcome::kComputed) << r.message;
  const core::OutputRecord& o = core::OutputTable[0];
  const int places[3] = {0, 1, core::kMetallicSlot0};
  // The tolerance of 1e-12 allows for the rounding of the mean and no more. Had the second run
  // started where the first one ended, the amounts would be expected to differ by far more.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.Formula.Amounts[places[k]], (found[0][k] + found[1][k]) / 2.0, 1e-12) << k;
}

// A rule that cannot be read, missing from the file or past its hundred, converts nothing; the
// read says why, and the preparation adds no second message.
TEST_F(ConvertModeTest, AnUnreadableRuleIsReportedOnceAndConvertsNothing) {
  Known known;
  known.Add(kAbs, 2, 3.0);
  GroupedJob(known, 0);
  core::OutputTable[0].Formula.Ids[0] = 6;
  // No rule was written in this test, so 1007 asks for rule 7, which the file does not hold. 1100
  // asks for rule 100, one past the last of a hundred counted from 0.
  for (int mode : {1007, 1100}) {
    prompter_->Clear();
    core::WorkTable[0].CalculationMode = static_cast<std::int16_t>(mode);
    const PreparationResult r = PrepareConvertCalculation(0);
    EXPECT_EQ(r.outcome, PreparationOutcome::kFailed) << mode;
    // An empty message with kFailed tells the caller that the user has already been informed. The
    // one recorded text is the read's own, and a message here would show the same failure twice.
    EXPECT_TRUE(r.message.empty()) << mode;
    EXPECT_EQ(prompter_->Texts().size(), 1u) << mode;
  }
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 6);
}

TEST_F(ConvertModeTest, AnUnreadableSourceSystemStopsTheConversionWithTheCurrentSystemLoaded) {
  Known known;
  known.Add(kAbs, 2, 3.0);
  GroupedJob(known, 0);
  core::WorkTable[0].CalculationMode = 1004;
  WriteRule(4, {{kAbs, 2, {2}}});
  // Removed after the rule has been written, so the rule itself reads without trouble and the
  // failure comes when the source system is loaded. By then the current system may already have
  // been replaced, which is why the probes compare its predictions before and after.
  std::filesystem::remove_all(Host(std::string(kSourceFolder)));
  core::AngleSpectra probe_before{};
  engine::SimulateFormulaReflectance(known.f.View(), probe_before, core::WorkTable[0].SubstrateSpectra);
  const PreparationResult r = PrepareConvertCalculation(0);
  EXPECT_EQ(r.outcome, PreparationOutcome::kFailed);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
  core::AngleSpectra probe_after{};
  engine::SimulateFormulaReflectance(known.f.View(), probe_after, core::WorkTable[0].SubstrateSpectra);
  EXPECT_EQ(probe_after, probe_before);
}

// ---- Refusals.

TEST_F(CalcPreparationTest, BadInputIsRefusedWithAMessageAndChangesNothing) {
  GroupedJob(TwoCoatFormula(), 0);
  core::OutputTable[0].Formula.Ids[0] = 6;
  // A convert-mode value, so that the convert case and the later empty formula are refused with
  // kFailed. A job below convert mode would end in kNothing and the checks would miss their aim.
  core::WorkTable[0].CalculationMode = 1003;
  using Prepare = PreparationResult (*)();
  struct Case {
    const char* name;
    Prepare prepare;
  };
  // Modes are given as plain numbers here: 0 is the combination search, 1 the one combination, and
  // 2 is neither. The lambdas capture nothing, which is what lets them convert to the function
  // pointer in Case.
  const Case cases[] = {
      {"grouped job -1", [] { return PrepareGroupedCalculation(1, -1); }},
      {"slot job 200", [] { return PrepareSlotCalculation(1, 200); }},
      {"solid job 200", [] { return PrepareSolidCalculation(0, 200); }},
      {"convert job -1", [] { return PrepareConvertCalculation(-1); }},
      {"not the current work", [] { return PrepareGroupedCalculation(1, 1); }},
      {"unknown mode", [] { return PrepareGroupedCalculation(2, 0); }},
      {"slot mode 1 on a grouped job", [] { return PrepareSlotCalculation(1, 0); }},
  };
  for (const Case& c : cases) {
    const PreparationResult r = c.prepare();
    EXPECT_EQ(r.outcome, PreparationOutcome::kFailed) << c.name;
    EXPECT_FALSE(r.message.empty()) << c.name;
  }
  // An empty formula, for every preparation that computes one.
  for (int i = 0; i < core::kGroupedSlots; ++i) core::WorkTable[0].TargetFormula.Ids[i] = -1;
  calc::ClearSlots(core::WorkTable[0].TargetSlotFormula);
  EXPECT_EQ(PrepareGroupedCalculation(1, 0).outcome, PreparationOutcome::kFailed);
  EXPECT_EQ(PrepareSolidCalculation(1, 0).outcome, PreparationOutcome::kFailed);
  EXPECT_EQ(PrepareConvertCalculation(0).outcome, PreparationOutcome::kFailed);
  // A slot one combination on a grouped job is refused for its coat type, as the last case above
  // shows. With coat code 108 the empty slot formula is left as the reason.
  core::WorkTable[0].CoatType = 108;
  EXPECT_EQ(PrepareSlotCalculation(1, 0).outcome, PreparationOutcome::kFailed);

  // The planted 6 is still there, so the refusals come before the outputs are cleared, and a user
  // who starts a bad job keeps the earlier result.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 6);
  EXPECT_EQ(core::CurrentOutput, -1);
  EXPECT_TRUE(titles_.empty());
}

TEST_F(CalcPreparationTest, AnOutputThatCannotBeStoredIsReportedNotTakenAsDone) {
  GroupedJob(TwoCoatFormula(), 0);
  // The formula can still be computed; the store is what fails. The outcome has to be kFailed with
  // a message all the same, since a result held in memory alone would be lost without notice.
  std::filesystem::remove(Host(core::DataPathTable.OPTdataPath));
  const PreparationResult r = PrepareGroupedCalculation(kCalcModeOneCombination, 0);
  EXPECT_EQ(r.outcome, PreparationOutcome::kFailed);
  EXPECT_FALSE(r.message.empty());
}

}  // namespace
}  // namespace app
