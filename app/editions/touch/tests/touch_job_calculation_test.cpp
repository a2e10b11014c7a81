// The job page's CALCULATION without the page: the checks before it in their order, and the
// run on a synthetic colorant set: the candidate becoming the first step, the stored step,
// the view's stages, and a refused correction that leaves the work as it was.

#include "app/editions/touch/touch_job_calculation.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/mainwindow/tests/calc_test_support.h"
#include "calc/tests/formulation_fixture.h"
#include "core/data/edition.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace app::touch {
namespace {

class TouchCalculationTest : public app::testing::CalcFolderTest {
 protected:
  void SetUp() override {
    CalcFolderTest::SetUp();
    core::CurrentInstrumentModel = 0;
    engine::synthetic::SetFiveAngleInstrument();
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(8));
    core::BaseDataReady.store(1);
    core::WorkRecord& w = Work();
    w.CoatType = 0;
    core::FormulaTotal(w) = 100.0;
    engine::BatchSize(w) = 1000;
    // The target made from a known formula, the candidate a little off it.
    core::GroupedFormula aim{};
    for (int s = 0; s < core::kGroupedSlots; ++s) aim.Ids[s] = -1;
    aim.Ids[0] = 2, aim.Amounts[0] = 4.0;
    aim.Ids[1] = 3, aim.Amounts[1] = 1.5;
    const core::SlotFormula no_slots{};
    engine::SimulateStoredFormulaReflectance(0, aim, no_slots, w.TargetSpectra, w.SubstrateSpectra);
    core::OutputRecord& o = core::OutputTable[kCandidate];
    for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = -1, o.Formula.Amounts[s] = 0;
    for (int s = 0; s < core::kSlotCount; ++s) o.Slots.Ids[s] = -1;
    for (int k = 0; k < core::kExtraMaterials; ++k) o.ExtraIds[k] = -1, o.ExtraAmounts[k] = 0;
    o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 3.0;
    o.Formula.Ids[1] = 3, o.Formula.Amounts[1] = 1.5;
    engine::SimulateStoredFormulaReflectance(0, o.Formula, no_slots, o.PredictedSpectra, w.SubstrateSpectra);
  }
  void TearDown() override {
    // The program's other tests get the shared colorant set and its base data back, when
    // another one follows.
    if (calc::testing::MoreTestsFollow()) calc::testing::LoadSyntheticSet();
    CalcFolderTest::TearDown();
  }
  static constexpr int kCandidate = 2;
  core::WorkRecord& Work() { return core::WorkTable[kJob]; }
  StepCalculation Calculation() const {
    return {kJob, kCandidate, engine::JobScreen::kScreenThree, false, 1000.0, false};
  }
  // What the view was asked to show, in order: the stage kinds, 9 for the pause, 3 for a try.
  std::vector<int> shown_;
  StepCalculationView View() {
    StepCalculationView v;
    v.progress = [this](int kind) { shown_.push_back(kind); };
    v.show_try = [this](const engine::StepFormula&, int, int) { shown_.push_back(3); };
    v.pause = [this] { shown_.push_back(9); };
    return v;
  }
};

TEST_F(TouchCalculationTest, TheChecksStopInTheirOrderAndKeepTheGradesTheyFilledIn) {
  struct Case {
    const char* what;
    int step;
    bool prediction, target;
    CalculationStart start;
    bool grade_filled;
    int texture_kind;
  };
  const Case cases[] = {
      // Without a step and a prediction nothing is settled, whether a target is there or not.
      {"no step, no prediction, no target", -1, false, false, CalculationStart::kNotExecuted, false, 7},
      {"no step, no prediction", -1, false, true, CalculationStart::kNotExecuted, false, 7},
      {"no target", -1, true, false, CalculationStart::kNoTarget, true, -1},
      {"a step needs no prediction", 0, false, true, CalculationStart::kReady, true, 0},
      {"ready", -1, true, true, CalculationStart::kReady, true, 0},
  };
  const core::AngleSpectra target = Work().TargetSpectra, predicted = core::OutputTable[kCandidate].PredictedSpectra;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::CurrentHistoryStep = c.step;
    core::OutputTable[kCandidate].PredictedSpectra = c.prediction ? predicted : core::AngleSpectra{};
    Work().TargetSpectra = c.target ? target : core::AngleSpectra{};
    std::fill(std::begin(Work().TextureValues), std::end(Work().TextureValues), 0.0f);
    Work().TextureValues[core::kTextureSi15] = 2.0f;
    Work().TextureValues[core::kTextureSa15] = 3.0f;
    core::TextureKind = 7;
    EXPECT_EQ(PrepareStepCalculation(Calculation()), c.start);
    EXPECT_EQ(Work().TextureValues[core::kTextureSg15] != 0, c.grade_filled);
    EXPECT_EQ(core::TextureKind, c.texture_kind);
  }
}

TEST_F(TouchCalculationTest, TheCandidateBecomesTheFirstStepAndTheCorrectionIsStored) {
  // A remake job, and an append job whose first calculation runs as a remake.
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    Work().CorrectionType = mode;
    shown_.clear();
    core::ReferenceCorrectionSwitch.store(7);
    if (mode == 1) core::BaseDataReady.store(0);  // the optics changed since
    ASSERT_EQ(PrepareStepCalculation(Calculation()), CalculationStart::kReady);
    ASSERT_EQ(RunStepCalculation(Calculation(), View()), engine::CorrectionStatus::kDone);
    EXPECT_EQ(shown_, (std::vector<int>{0, 9, 1})) << "the add-on is off: no try is shown";
    EXPECT_NE(core::ReferenceCorrectionSwitch.load(), 7) << "the reference data are evaluated again";
    EXPECT_EQ(core::BaseDataReady.load(), 1);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord kept = core::HistoryTable[0];
    EXPECT_EQ(kept.TrialKind, 1);
    EXPECT_EQ(kept.StepValue, kCandidate) << "the step records the candidate it came from";
    EXPECT_NE(kept.TrialSpectra[1][10], 0.0) << "the corrected formula is predicted";
    EXPECT_NE(kept.Formula.Amounts[0], 3.0) << "the correction moved the blue towards the aim";
    EXPECT_NE(kept.ColourValues[0][3], 0.0f);
    EXPECT_EQ(Work().CorrectionType, mode) << "the job keeps its mode";
    // The file holds the step.
    core::HistoryTable[0] = {};
    ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
    EXPECT_NEAR(core::HistoryTable[0].Formula.Amounts[0], kept.Formula.Amounts[0], 1e-6);
  }
}

// The corrected step carries the image bands and texture values of its new formula, not those
// the page stored for the formula it held before.
TEST_F(TouchCalculationTest, TheCorrectedStepCarriesTheAppearanceOfItsFormula) {
  Work().CorrectionType = 0;
  Work().TextureValues[core::kTextureSg15] = 3.0f;
  core::ClearHistoryData(0);
  core::HistoryRecord& h = core::HistoryTable[0];
  std::fill(std::begin(h.TextureValues), std::end(h.TextureValues), -5.0f);
  for (auto& angle : h.ImageStats.Rows) std::fill(std::begin(angle[3]), std::end(angle[3]), -5.0f);
  core::CurrentHistoryStep = -1;
  ASSERT_EQ(PrepareStepCalculation(Calculation()), CalculationStart::kReady);
  core::TextureKind = 2;  // bands and texture values
  ASSERT_EQ(RunStepCalculation(Calculation(), View()), engine::CorrectionStatus::kDone);
  core::TextureValues texture{};
  engine::ImageBandValues bands{};
  engine::PredictTexture(engine::GroupsOf(h.Formula), texture, Work().SubstrateSpectra[2].data());
  engine::PredictImageBands(engine::GroupsOf(h.Formula), bands, Work().SubstrateSpectra[2].data());
  for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(h.TextureValues[k], texture[static_cast<std::size_t>(k)]) << k;
  for (int a = 0; a < core::kImageAngles; ++a)
    for (int b = 0; b < engine::kImageBandCount; ++b) EXPECT_FLOAT_EQ(h.ImageStats.Rows[a][3][b], bands[a][b]);
  EXPECT_NE(h.TextureValues[0], -5.0f);
}

// The adopted add-on formula of a three-coat job: each layer's additives fill what its
// colorants leave, a kind-5 additive keeps its amount, and a layer the colorants fill keeps
// only its kind-5 additives.
TEST(TouchAddOnAdditives, EachLayerIsRefittedToWhatItsColorantsLeave) {
  const std::int16_t roles[2] = {core::FfLayerRole[40], core::FfLayerRole[41]};
  core::FfLayerRole[40] = 0;
  core::FfLayerRole[41] = 5;
  engine::StepFormula base;
  for (int i = 0; i < core::kGroupedSlots; ++i) base.grouped.Ids[i] = -1, base.grouped.Amounts[i] = 0;
  for (int i = 0; i < core::kExtraMaterials; ++i) base.additive_ids[i] = -1, base.additives[i] = 0;
  base.additive_ids[0] = 40, base.additives[0] = 60;  // base layer: 40 % colorants before
  base.additive_ids[5] = 40, base.additives[5] = 30;  // top layer: 60 % colorants before
  base.additive_ids[6] = 41, base.additives[6] = 10;
  struct Case {
    const char* what;
    double base_colorants, top_colorants;
    float base_additive, top_additive, top_kind5;
  };
  const Case cases[] = {
      {"both layers rise", 50, 70, 50, 20, 10},
      {"the top colorants leave no more than the kind-5 additive", 40, 90, 60, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::StepFormula f = base;
    f.grouped.Ids[0] = 1, f.grouped.Amounts[0] = c.base_colorants;  // absorption 1: base layer
    f.grouped.Ids[4] = 2, f.grouped.Amounts[4] = c.top_colorants;   // absorption 5: top layer
    f.additives[0] = f.additives[5] = f.additives[6] = 99;          // what the tries left
    RefitTrialAdditives(engine::LayerPlan(4), base, f);
    EXPECT_FLOAT_EQ(f.additives[0], c.base_additive);
    EXPECT_FLOAT_EQ(f.additives[5], c.top_additive);
    EXPECT_FLOAT_EQ(f.additives[6], c.top_kind5);
    EXPECT_EQ(f.additive_ids[6], 41);
  }
  core::FfLayerRole[40] = roles[0];
  core::FfLayerRole[41] = roles[1];
}

// The add-on's lists leave out what the formula its tries start from holds: at a later step of
// a three-coat job the default flop colorant that the correction held in the empty base flop
// place is no member of the step before, so it is still offered there; at the first step the
// tries start from the corrected formula, which holds it.
TEST(TouchAddOnRequest, ListsLeaveOutOnlyTheMembersOfTheFormulaTheTriesStartFrom) {
  auto w = std::make_unique<core::WorkRecord>();
  w->CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kThreeCoat);
  constexpr int kDefaultFlop = 2;
  w->SelectionStates[core::kFlopControl][kDefaultFlop] = 1;
  engine::StepFormula loaded;
  loaded.grouped.Ids[0] = 3, loaded.grouped.Amounts[0] = 20;
  engine::StepFormula working = loaded;
  engine::PlaceDefaultFlopColorant(engine::JobScreen::kWorkScreen, 4, kDefaultFlop, core::FfLayerRole, working);
  ASSERT_EQ(working.grouped.Ids[core::kFlopSlot0], kDefaultFlop);
  const std::vector<engine::AddOnGroup> groups = engine::AddOnGroups(4, engine::JobScreen::kWorkScreen);
  std::size_t base_flop = 0;
  while (base_flop < groups.size() &&
         !(groups[base_flop].layer == 0 && groups[base_flop].category == core::kFlopControl))
    ++base_flop;
  ASSERT_LT(base_flop, groups.size());
  for (const int step : {1, 0}) {
    SCOPED_TRACE(step);
    const engine::AddOnRequest r = AddOnRequestOf(*w, engine::JobScreen::kWorkScreen, loaded, working, {}, step);
    ASSERT_EQ(r.candidates.size(), groups.size());
    EXPECT_EQ(r.base.grouped.Ids[core::kFlopSlot0], step >= 1 ? -1 : kDefaultFlop);
    EXPECT_EQ(r.candidates[base_flop], step >= 1 ? std::vector<int>{kDefaultFlop} : std::vector<int>{});
  }
}

// A three-coat step of the work screen holds the page's quantity in each can and takes its
// paint line's additive shares in each, as a one-layer step of screen three does.
TEST_F(TouchCalculationTest, AThreeCoatStepTakesThePaintLinesAdditivesInEachCan) {
  core::EditionCode = 3;
  core::CurrentPaintSystem = 3;  // rule C: a third of each can is its additive
  Work().CoatType = 4;
  engine::BaseBatchSize(Work()) = 1000;
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  StepCalculation c = Calculation();
  c.screen = engine::JobScreen::kWorkScreen;
  c.two_cans = true;
  // The cans' quantities on the page, apart from the job's targets.
  c.shown_target_volume = 700;
  c.shown_base_target_volume = 400;
  ASSERT_EQ(PrepareStepCalculation(c), CalculationStart::kReady);
  const engine::CorrectionStatus status = RunStepCalculation(c, View());
  core::EditionCode = core::kDefaultEditionCode;
  core::CurrentPaintSystem = 0;
  ASSERT_EQ(status, engine::CorrectionStatus::kDone);
  const core::HistoryRecord& h = core::HistoryTable[0];
  const auto entry_of = [&](int id) {
    for (int i = 0; i < core::kExtraMaterials; ++i)
      if (h.ExtraIds[i] == id) return i;
    return -1;
  };
  const int base = entry_of(5), top = entry_of(6);
  ASSERT_GE(base, 0) << "the base can's additive";
  ASSERT_GE(top, 0) << "the top can's additive";
  EXPECT_LT(base, 5);
  EXPECT_GE(top, 5);
  EXPECT_NEAR(h.ExtraAmounts[base], 100.0 / 3, 1e-3);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 700.0) << "the first step's top can";
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(core::HistoryTable[0]), 400.0) << "the first step's base can";
}

// The work screen's calculation takes the paint line's base paints and stores the job with
// them before it calculates; an append job keeps its own mode on file meanwhile.
TEST_F(TouchCalculationTest, TheWorkScreensBasePaintSelectionIsStoredWithTheJob) {
  ZeroTargetFiles(core::kWorkCount);
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Work().CoatType = 4;
    Work().CorrectionType = mode;
    engine::BaseBatchSize(Work()) = 1000;
    Work().SelectionStates[0][5] = 1;  // not of paint line 0's three-coat set
    core::AccessTargetData(kJob, core::kTargetWrite);
    Work().SelectionStates[0][5] = 3;
    Work().CorrectionType = 7;
    core::AccessTargetData(kJob, core::kTargetRead);
    ASSERT_EQ(Work().SelectionStates[0][5], 1);
    ASSERT_EQ(Work().CorrectionType, mode);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    StepCalculation c = Calculation();
    c.screen = engine::JobScreen::kWorkScreen;
    c.two_cans = true;
    ASSERT_EQ(PrepareStepCalculation(c), CalculationStart::kReady);
    int stored_mode = -1, stored_state = -1;
    StepCalculationView v = View();
    v.progress = [&](int) {
      if (stored_mode != -1) return;
      const core::WorkRecord running = Work();
      core::AccessTargetData(kJob, core::kTargetRead);
      stored_mode = Work().CorrectionType;
      stored_state = Work().SelectionStates[0][5];
      Work() = running;
    };
    RunStepCalculation(c, v);
    EXPECT_EQ(Work().SelectionStates[0][5], 0);
    EXPECT_EQ(stored_state, 0) << "the selection is on file when the calculation starts";
    EXPECT_EQ(stored_mode, mode);
  }
  Work().CorrectionType = 0;
  Work().CoatType = 0;
}

TEST_F(TouchCalculationTest, ARefusedCorrectionStoresNothingAndRestoresTheMode) {
  Work().CorrectionType = 1;
  Work().AppendMode = 4;  // simple scale up
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 0;
  engine::WeightBeforeAdding(h) = 1500;  // more in the can than the target
  for (int s = 0; s < core::kGroupedSlots; ++s) h.Formula.Ids[s] = core::HistoryTable[0].Formula.Ids[s] = -1;
  h.Formula.Ids[0] = core::HistoryTable[0].Formula.Ids[0] = 2;
  h.Formula.Amounts[0] = core::HistoryTable[0].Formula.Amounts[0] = 5;
  core::HistoryTable[0].TrialKind = 2;
  ASSERT_EQ(PrepareStepCalculation(Calculation()), CalculationStart::kReady);
  EXPECT_NE(RunStepCalculation(Calculation(), View()), engine::CorrectionStatus::kDone);
  EXPECT_EQ(shown_, (std::vector<int>{0})) << "no pause and no storing stage";
  EXPECT_EQ(h.TrialKind, 0) << "the step is not completed";
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 5);
  EXPECT_DOUBLE_EQ(h.SecondAmounts[0], 0) << "no additions for an uncorrected formula";
  EXPECT_EQ(Work().CorrectionType, 1);
  EXPECT_EQ(core::CurrentHistoryStep, 1);
}

// With additives in the formula the optimisers aim at the job's colorant ratio, which an unset
// job takes from the loaded formula, so the stored step adds up to 100 % whether the step is a
// remake or an append.
TEST_F(TouchCalculationTest, TheCorrectionAimsAtTheJobsColorantRatioAndTheStepAddsUpTo100) {
  core::OutputRecord& o = core::OutputTable[kCandidate];
  o.Formula.Amounts[0] = 3.0, o.Formula.Amounts[1] = 1.5;  // 4.5 % colorants
  o.ExtraIds[0] = 0, o.ExtraAmounts[0] = 95.5f;            // and the rest one additive
  const auto step_total = [](const core::HistoryRecord& h) {
    double sum = 0;
    for (int s = 0; s < core::kGroupedSlots; ++s)
      if (h.Formula.Ids[s] != -1) sum += h.Formula.Amounts[s];
    for (int k = 0; k < core::kExtraMaterials; ++k)
      if (h.ExtraIds[k] != -1) sum += h.ExtraAmounts[k];
    return sum;
  };
  const auto colorants = [](const core::HistoryRecord& h) {
    double sum = 0;
    for (int s = 0; s < core::kGroupedSlots; ++s)
      if (h.Formula.Ids[s] != -1) sum += h.Formula.Amounts[s];
    return sum;
  };
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  Work().CorrectionType = 1;  // append, whose first calculation runs as a remake
  Work().AppendMode = 0;      // with limit
  engine::JobRatioPercent(Work()) = 0;
  ASSERT_EQ(PrepareStepCalculation(Calculation()), CalculationStart::kReady);
  ASSERT_EQ(RunStepCalculation(Calculation(), View()), engine::CorrectionStatus::kDone);
  EXPECT_NEAR(engine::JobRatioPercent(Work()), 4.5, 1e-9) << "the loaded formula's colorant total";
  EXPECT_NEAR(step_total(core::HistoryTable[0]), 100.0, 1e-4);

  // The second step, an append without limit (the optimiser alone): the can holds 400 g of
  // the first step's formula.
  Work().AppendMode = 1;
  core::HistoryTable[0].TrialKind = 2;
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h1 = core::HistoryTable[0];
  h1.TrialKind = 0;
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (h1.Formula.Ids[s] != -1) h1.Formula.Amounts[s] = 40.0;  // not what the step starts from
  engine::WeightBeforeAdding(h1) = engine::WeightBeforeAdding(core::HistoryTable[0]) = 400;
  core::CurrentHistoryStep = 1;
  ASSERT_EQ(PrepareStepCalculation(Calculation()), CalculationStart::kReady);
  ASSERT_EQ(RunStepCalculation(Calculation(), View()), engine::CorrectionStatus::kDone);
  EXPECT_EQ(h1.TrialKind, 1);
  EXPECT_NEAR(colorants(h1), 4.5, 0.5) << "about the ratio, not 100 % colorants";
  EXPECT_NEAR(step_total(h1), 100.0, 1e-3);
  EXPECT_NEAR(engine::JobRatioPercent(Work()), 4.5, 1e-9) << "filled once, then kept";
  // The correction is weighed as additions, which take the can from what it held to the step's
  // quantity.
  double added = engine::OtherMaterialsWeight(h1);
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (h1.Formula.Ids[s] != -1) added += h1.SecondAmounts[s];
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (h1.ExtraIds[k] != -1) added += h1.ExtraValues[k];
  ASSERT_GT(engine::FinalWeight(h1), 400.0);
  EXPECT_NEAR(added, engine::FinalWeight(h1) - 400.0, 1e-3) << "an append without limit has its additions";
}

// A correction that stays far from the target brings in the toner add-on; the job is then taken
// up again as it stands: the first step's candidate on show, an unset batch of 1000 g, and the
// texture the target asks for. The panel compares the formula the correction starts from.
TEST_F(TouchCalculationTest, AfterTheAddOnTheJobIsTakenUpAgain) {
  core::GroupedFormula aim{};
  for (int s = 0; s < core::kGroupedSlots; ++s) aim.Ids[s] = -1;
  aim.Ids[0] = 6, aim.Amounts[0] = 30.0;  // a colorant the candidate does not hold
  const core::SlotFormula no_slots{};
  engine::SimulateStoredFormulaReflectance(0, aim, no_slots, Work().TargetSpectra, Work().SubstrateSpectra);
  Work().CorrectionType = 0;
  Work().TextureValues[core::kTextureSg15] = 3.0f;
  engine::BatchSize(Work()) = 0;
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 7;
  StepCalculation calculation = Calculation();
  calculation.automatic_add_on = true;
  ASSERT_EQ(PrepareStepCalculation(calculation), CalculationStart::kReady);
  std::vector<double> references;
  std::vector<std::pair<int, int>> tries;  // cycle and count of each try the panel shows
  StepCalculationView view = View();
  view.reference = [&](const engine::StepFormula& f) { references.push_back(f.grouped.Amounts[0]); };
  view.show_try = [&](const engine::StepFormula&, int cycle, int count) { tries.emplace_back(cycle, count); };
  // The tablet window's poll sees the add-on running, then done at its detail stage.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped);
  core::CalcProgressBlock.CalcStage.store(0);
  int status_while_running = core::kCalcStopped;
  view.add_on_start = [&] { status_while_running = core::CalcProgressBlock.CalcStatus.load(); };
  // The add-on's caption closes its run, after the last try and before COMPLETE.
  long tries_at_end = -1;
  bool closed_on_a_try = false;
  view.add_on_end = [&](const engine::StepFormula* last) {
    tries_at_end = static_cast<long>(tries.size());
    closed_on_a_try = last != nullptr;
  };
  // COMPLETE shows before the step and its candidates are stored: still running then.
  int status_at_complete = core::kCalcStopped;
  long tries_at_complete = -2;
  view.progress = [&](int kind) {
    if (kind != 1) return;
    status_at_complete = core::CalcProgressBlock.CalcStatus.load();
    tries_at_complete = tries_at_end;
  };
  ASSERT_EQ(RunStepCalculation(calculation, view), engine::CorrectionStatus::kDone);
  EXPECT_EQ(status_while_running, core::kCalcRunning);
  EXPECT_EQ(status_at_complete, core::kCalcRunning);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 6);
  ASSERT_FALSE(tries.empty());
  EXPECT_EQ(tries.front(), std::make_pair(1, 0)) << "the unchanged formula, which the panel shows as 1 - 1";
  EXPECT_EQ(tries_at_end, static_cast<long>(tries.size()));
  EXPECT_TRUE(closed_on_a_try) << "the caption closes over the last try scored";
  EXPECT_EQ(tries_at_complete, tries_at_end) << "the closing caption is drawn before COMPLETE";
  EXPECT_EQ(references, (std::vector<double>{3.0})) << "the candidate's amounts, before the correction";
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(core::CurrentOutput, kCandidate);
  EXPECT_DOUBLE_EQ(engine::BatchSize(Work()), 1000.0);
  EXPECT_EQ(core::TextureKind, 3);
}

// The add-on's ranked tries go to the work's correction file, best first; the formulation
// candidates the screen shows stay as they were.
TEST_F(TouchCalculationTest, TheAddOnKeepsItsRankedTriesAsCorrectionCandidates) {
  core::GroupedFormula aim{};
  for (int s = 0; s < core::kGroupedSlots; ++s) aim.Ids[s] = -1;
  aim.Ids[0] = 6, aim.Amounts[0] = 30.0;
  const core::SlotFormula no_slots{};
  engine::SimulateStoredFormulaReflectance(0, aim, no_slots, Work().TargetSpectra, Work().SubstrateSpectra);
  Work().CorrectionType = 0;
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  const core::DataPathTableRecord& t = core::DataPathTable;
  for (const std::string* p :
       {&t.OPT_CdataPath, &t.OPTCMPLX_CdataPath, &t.OPT_CdataImagePath, &t.OPT_CdataImage2Path, &t.OPT_CdataImage3Path})
    Zeros(*p, 1, 0);
  // The paint line offers absorption colorants 6 and 7 to add; only those have a price.
  const std::int16_t paint_line = core::PaintType;
  core::PaintType = 3;
  std::vector<float> costs(&core::ColorantCost[0][0],
                           &core::ColorantCost[0][0] + sizeof core::ColorantCost / sizeof(float));
  std::fill(&core::ColorantCost[0][0], &core::ColorantCost[0][0] + costs.size(), 0.0f);
  core::ColorantCost[0][6] = core::ColorantCost[0][7] = 1.0f;
  core::OutputTable[kCandidate].BatchTotals[0] = 321.0;  // memory only: lost if read back from disk
  const core::GroupedFormula shown = core::OutputTable[kCandidate].Formula;
  StepCalculation calculation = Calculation();
  calculation.automatic_add_on = true;
  ASSERT_EQ(PrepareStepCalculation(calculation), CalculationStart::kReady);
  const engine::CorrectionStatus status = RunStepCalculation(calculation, View());
  core::PaintType = paint_line;
  std::copy(costs.begin(), costs.end(), &core::ColorantCost[0][0]);
  ASSERT_EQ(status, engine::CorrectionStatus::kDone);
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    EXPECT_EQ(core::OutputTable[kCandidate].Formula.Ids[s], shown.Ids[s]) << s;
    EXPECT_EQ(core::OutputTable[kCandidate].Formula.Amounts[s], shown.Amounts[s]) << s;
  }
  EXPECT_EQ(core::OutputTable[kCandidate].BatchTotals[0], 321.0);

  const core::HistoryRecord trial = core::HistoryTable[0];
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 1), 0);
  const core::OutputRecord& best = core::OutputTable[0];
  int added = 0;
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(best.Formula.Ids[s], trial.Formula.Ids[s]) << "the step took the best candidate, slot " << s;
    added += best.Formula.Ids[s] == 6;
  }
  EXPECT_EQ(added, 1) << "the colorant the target was made of was added";
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) EXPECT_NEAR(best.PredictedSpectra[g][b], trial.TrialSpectra[g][b], 1e-9);
    EXPECT_NEAR(best.ColourValues[g][3], trial.ColourValues[g][3], 1e-9) << g;
  }
  // The unchanged formula and the two additions, and nothing after them.
  for (int r = 1; r < 3; ++r) EXPECT_NE(core::OutputTable[r].Formula.Ids[0], -1) << r;
  for (int r = 3; r < core::kCorrectionOutputCount; ++r) EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], -1) << r;
}

// The add-on's second score weighs the angles by the job's angle weights, evenly when they
// are all 0, and is 0 for the formula the target was made from.
TEST_F(TouchCalculationTest, TheAddOnsFineScoreWeighsTheJobsAngles) {
  core::CurrentWork = kJob;
  core::TextureKind = 0;
  const engine::AddOnHooks hooks = EngineAddOnHooks(engine::JobScreen::kScreenThree);
  engine::StepFormula aim = StepFormulaOf(core::OutputTable[kCandidate]);
  aim.grouped.Amounts[0] = 4.0;
  const engine::StepFormula off = StepFormulaOf(core::OutputTable[kCandidate]);
  std::fill(std::begin(Work().AngleWeights), std::end(Work().AngleWeights), std::int16_t{0});
  EXPECT_NEAR(hooks.fine_score(aim), 0.0, 1e-6);
  const double even = hooks.fine_score(off);
  EXPECT_GT(even, 0.0);
  EXPECT_NE(even, hooks.quick_score(off));
  Work().AngleWeights[0] = 100;
  const double first = hooks.fine_score(off);
  Work().AngleWeights[0] = 0;
  Work().AngleWeights[4] = 100;
  EXPECT_NE(first, hooks.fine_score(off)) << "the weights pick the angles";
  // With texture to match, both scores weigh its distance too.
  std::fill(std::begin(Work().TextureValues), std::end(Work().TextureValues), 5.0f);
  core::TextureKind = 0;
  const double quick = hooks.quick_score(off), fine = hooks.fine_score(off);
  core::TextureKind = 3;
  EXPECT_GT(hooks.quick_score(off), quick);
  EXPECT_GT(hooks.fine_score(off), fine);
  core::TextureKind = 0;
  // The tries of an initial-formula job keep their amounts; a remake's are optimised.
  for (const int mode : {2, 0}) {
    Work().CorrectionType = mode;
    engine::StepFormula f = off;
    engine::StepVolumes v;
    EXPECT_TRUE(hooks.optimise(f, v));
    EXPECT_EQ(f.grouped.Amounts[0] == off.grouped.Amounts[0], mode == 2) << mode;
  }
}

// On screen three a solid's tries are ranked by colour alone; its candidates, and every
// other job's tries, weigh the texture too.
TEST_F(TouchCalculationTest, ASolidsQuickScoreIsItsColourAlone) {
  core::CurrentWork = kJob;
  std::fill(std::begin(Work().TextureValues), std::end(Work().TextureValues), 5.0f);
  const engine::StepFormula off = StepFormulaOf(core::OutputTable[kCandidate]);
  for (const int coat : {0, 3}) {
    SCOPED_TRACE(coat);
    Work().CoatType = coat;
    const engine::AddOnHooks hooks = EngineAddOnHooks(engine::JobScreen::kScreenThree);
    core::TextureKind = 0;
    const double quick = hooks.quick_score(off), fine = hooks.fine_score(off);
    core::TextureKind = 3;
    if (core::IsSolid(coat))
      EXPECT_EQ(hooks.quick_score(off), quick);
    else
      EXPECT_GT(hooks.quick_score(off), quick);
    EXPECT_GT(hooks.fine_score(off), fine);
  }
  core::TextureKind = 0;
  Work().CoatType = 0;
}

// A step to recalculate: colorant 2 at 3 % in the first absorption place and the first slot,
// an emptied colorant 4 in the first flop-control place and in slot 3 (top can, pearl), and no
// additives; step 0 of an appended job, shown.
core::HistoryRecord& StepToRecalculate(int step) {
  core::HistoryRecord& h = core::HistoryTable[step];
  core::ClearHistoryStep(h);
  for (int s = 0; s < core::kGroupedSlots; ++s) h.Formula.Ids[s] = -1;
  for (int s = 0; s < core::kSlotCount; ++s) h.Slots.Ids[s] = -1;
  for (int k = 0; k < core::kExtraMaterials; ++k) h.ExtraIds[k] = -1;
  h.Formula.Ids[0] = 2, h.Formula.Amounts[0] = 3.0;
  h.Formula.Ids[core::kFlopSlot0] = 4;
  h.Slots.Ids[0] = 2, h.Slots.Amounts[0] = 3.0;
  h.Slots.Ids[3] = 4, h.Slots.Layers[3] = 1, h.Slots.Classes[3] = 2;
  h.TrialKind = 2;
  core::CurrentHistoryStep = step;
  return h;
}

TEST_F(TouchCalculationTest, ARecalculatedStepDropsAnEmptiedColorantOnlyWhenAskedAndOfItsCoatType) {
  struct Case {
    int coat;
    bool drop;
    bool flop_dropped, slot_dropped;
  };
  const Case cases[] = {{4, true, true, false},    {5, true, true, false},   {4, false, false, false},
                        {6, true, false, false},   {109, true, false, true}, {109, false, false, false},
                        {108, true, false, false}, {0, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "coat " << c.coat << " drop " << c.drop);
    Work().CoatType = c.coat;
    core::HistoryRecord& h = StepToRecalculate(0);
    RecalculateStep(0, c.drop, 3, true);
    EXPECT_EQ(h.Formula.Ids[core::kFlopSlot0], c.flop_dropped ? -1 : 4);
    EXPECT_EQ(h.Slots.Ids[3], c.slot_dropped ? -1 : 4);
    EXPECT_EQ(h.Slots.Layers[3], c.slot_dropped ? 0 : 1);
    EXPECT_EQ(h.Slots.Classes[3], c.slot_dropped ? 0 : 2);
    EXPECT_EQ(h.TrialKind, 1);
  }
  Work().CoatType = 0;
}

// The two-can types are predicted over the work's substrate after their additive rules; any
// other type keeps the colour it had, and every step gets its colour values and is stored.
TEST_F(TouchCalculationTest, ARecalculatedStepIsPredictedByItsCoatTypeAndStored) {
  core::EditionCode = 3;
  core::CurrentPaintSystem = 3;  // rule C: a third of each can is its additive
  for (const int coat : {0, 4, 109}) {
    SCOPED_TRACE(coat);
    Work().CoatType = coat;
    core::HistoryRecord& h = StepToRecalculate(0);
    h.TrialSpectra = core::OutputTable[kCandidate].PredictedSpectra;
    const core::AngleSpectra before = h.TrialSpectra;
    RecalculateStep(0, false, 0, true);
    const engine::StepFormula f = StepFormulaOf(h);
    int additives = 0;
    for (int k = 0; k < core::kExtraMaterials; ++k) additives += f.additive_ids[k] != -1;
    if (coat == 0) {
      EXPECT_EQ(additives, 0) << "no additive rules";
      EXPECT_EQ(h.TrialSpectra, before);
    } else {
      EXPECT_GT(additives, 0) << "the paint line's additives";
      core::AngleSpectra predicted{};
      engine::SimulateStoredFormulaReflectance(coat, f.grouped, f.slots, predicted, Work().SubstrateSpectra);
      EXPECT_EQ(h.TrialSpectra, predicted);
      EXPECT_NE(h.TrialSpectra, before);
    }
    const core::HistoryRecord kept = h;
    StoreColourValues(h, Work().TargetSpectra);
    for (int g = 0; g < 3; ++g)
      for (int v = 0; v < 4; ++v) EXPECT_EQ(kept.ColourValues[g][v], h.ColourValues[g][v]);
    EXPECT_NE(h.ColourValues[1][3], 0.0);
    core::ClearHistoryStep(h);
    core::AccessHistoryData(kJob, 0, core::kHistoryRead);
    EXPECT_EQ(h.TrialKind, 1) << "on file";
    EXPECT_EQ(h.TrialSpectra, kept.TrialSpectra);
  }
  core::EditionCode = core::kDefaultEditionCode;
  core::CurrentPaintSystem = 0;
  Work().CoatType = 0;
}

// An appended step after the first is weighed as its additions to the step before; the first
// step, with nothing before it, and a remade one keep theirs.
TEST_F(TouchCalculationTest, AnAppendedStepIsRecalculatedWithItsAdditionsToTheStepBefore) {
  Work().CoatType = 4;
  engine::BatchSize(Work()) = engine::BaseBatchSize(Work()) = 1000;
  struct Case {
    int mode, step;
    bool added;
  };
  for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " step " << c.step);
    Work().CorrectionType = c.mode;
    StepToRecalculate(0);
    engine::BaseFinalWeight(core::HistoryTable[0]) = 400;
    core::HistoryRecord& h = StepToRecalculate(c.step);
    h.Formula.Amounts[0] = 4.0;
    engine::BaseWeightBeforeAdding(h) = 400;  // the first batch's remains
    engine::BaseFinalWeight(h) = 1000;        // topped up to the can's batch
    h.SecondAmounts[0] = 99;
    RecalculateStep(c.step, false, 0, true);
    if (c.added)
      EXPECT_NEAR(h.SecondAmounts[0], 4.0 * 10 - 3.0 * 4, 1e-6) << "40 g of the 1000 g base less the 12 g in it";
    else
      EXPECT_EQ(h.SecondAmounts[0], 99);
  }
  Work().CorrectionType = 0;
  Work().CoatType = 0;
}

}  // namespace
}  // namespace app::touch
