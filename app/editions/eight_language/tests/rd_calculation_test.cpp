// The eight-language window's calculation: corrections, formulations and remakes through the one
// worker, their stops, the manual mode in the window and the job weights a press stores.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "core/data/correction_switches.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "instruments/model_traits.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
using namespace rd_testing;

TEST_F(RdWindowTest, CorrectionOnTheWorkerStoresOutputZeroInTrialOneAndRegion13StopsARun) {
  MeasuredFirstBatch();
  worker_.body = [] {
    core::OutputRecord& best = core::OutputTable[0];
    Empty(best.Formula);
    best.Formula.Ids[0] = 3;
    best.Formula.Amounts[0] = 20.0;
    best.Formula.Ids[core::kMetallicSlot0] = 1;
    best.Formula.Amounts[core::kMetallicSlot0] = 5.0;
    best.PredictedSpectra[0][0] = 0.4;
    best.BatchTotals[0] = 225.0;
  };
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    Press(d, dlg, id::kCorrection);
    ASSERT_EQ(worker_.started, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(d.TimerInterval(kRdPollTimer), 1000u);
    // While it runs the regions that change the work wait.
    Press(d, dlg, id::kNextWork);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_TRUE(dlg.Core().Calc().Active());
    Release();
    ASSERT_TRUE(d.FireTimer(kRdPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
    EXPECT_EQ(core::CurrentHistoryStep, 1);
  });
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 3);
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 20.0);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 1) << "a made step, shown and paged to";
  EXPECT_GT(engine::GroupedAdditions(core::HistoryTable[1])[0], 0.0) << "what to add to the first batch";

  // A second run: region 13 during it stops the worker, and no other starts.
  worker_.Rearm();
  worker_.body = [] { core::OutputTable[0].Formula.Amounts[0] = 77.0; };
  MeasuredFirstBatch();
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    Press(d, dlg, id::kCorrection);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    Press(d, dlg, id::kCorrection);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(worker_.started.size(), 1u);
    EXPECT_FALSE(d.TimerRunning(kRdPollTimer));
  });
}

// The progress panel names who stopped a run, for a second before the window is repainted: the
// calculation press "Terminate!!", the solid press "Terminate Calculation!!".
TEST_F(RdWindowTest, AStoppedRunSaysWhichPressStoppedIt) {
  const struct {
    int stop;
    const char* title;
  } cases[] = {{id::kCorrection, "Terminate!!"}, {id::kSolidCcm, "Terminate Calculation!!"}};
  for (const auto& c : cases) {
    MeasuredFirstBatch();
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      Press(d, dlg, id::kCorrection);  // the calculation starts the correction
      ASSERT_TRUE(dlg.Core().Calc().Active());
      pauses_.clear();
      Press(d, dlg, c.stop);
      EXPECT_FALSE(dlg.Core().Calc().Active());
      // Shown until the repaint the pause ends with: a title of its width, not another's.
      EXPECT_NEAR(ShownTitleEnd(dlg), TitleEnd(c.title), 4) << c.title;
      EXPECT_EQ(pauses_, std::vector<int>{1000}) << c.title;
    });
    EXPECT_EQ(worker_.started.size(), 1u) << c.title;
  }
}

// A run that has ended but not yet been collected by the poll is not stopped by the solid press:
// it is collected, and the press makes the work solid without starting another run.
TEST_F(RdWindowTest, TheSolidPressCollectsARunThatHasEndedInsteadOfStoppingIt) {
  MeasuredFirstBatch();
  worker_.Rearm();
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    Press(d, dlg, id::kCorrection);  // the calculation starts the correction
    ASSERT_TRUE(dlg.Core().Calc().Active());
    Release();  // the worker ends; the poll has not run
    ASSERT_TRUE(dlg.Core().Calc().Active());
    Press(d, dlg, id::kSolidCcm);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << "collected, not stopped";
    EXPECT_EQ(core::WorkTable[core::CurrentWork].CcmSelection, 5);
    EXPECT_TRUE(core::IsSolid(core::WorkTable[core::CurrentWork].CoatType));
  });
  EXPECT_EQ(worker_.started.size(), 1u);
}

// Region 13 starts a correction of a measured step or a formulation of the candidate view; a
// step after an unmeasured one, or a work to convert, starts nothing.
TEST_F(RdWindowTest, Region13StartsNothingOnAnUnmeasuredStepOrAWorkToConvert) {
  MeasuredFirstBatch();
  core::HistoryTable[0].TrialKind = 1;  // weighed, not measured
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    Press(d, dlg, id::kCorrection);
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
  EXPECT_TRUE(worker_.started.empty());

  core::ClearHistoryData(0);
  for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
  core::WorkTable[0].CalculationMode = 1005;  // converted by a rule, which is not there
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    Press(d, dlg, id::kCorrection);
  });
  EXPECT_TRUE(worker_.started.empty());
  EXPECT_TRUE(prompts_.Texts().empty()) << "no conversion was tried";
}

// On the plant face a calculation press makes the work's correction APPEND before it starts
// anything, and the caption says so at once, not only at the next repaint.
TEST_F(RdWindowTest, ThePlantsCalculationPressShowsAppendInTheCaptionAtOnce) {
  core::EditionCode = 13;
  MeasuredFirstBatch();
  core::WorkTable[0].CorrectionType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryTable[0].TrialKind = 1;  // weighed, not measured: nothing starts
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    EXPECT_NE(dlg.GetWindowText().find("MODE REMAKE"), std::string::npos) << dlg.GetWindowText();
    Press(d, dlg, id::kCorrection);
    EXPECT_EQ(core::WorkTable[0].CorrectionType, 1);
    EXPECT_NE(dlg.GetWindowText().find("MODE APPEND"), std::string::npos) << dlg.GetWindowText();
  });
  EXPECT_TRUE(worker_.started.empty());
}

// A remake work corrects its measured batch by its correction method with the remake's
// settings stored first, and never formulates.
TEST_F(RdWindowTest, RemakeCorrectsTheMeasuredBatchByItsMethodAndNeverFormulates) {
  const struct {
    std::int16_t method;
    const char* worker;
  } kCases[] = {{0, "CorrectByWeightThread"}, {1, "CorrectTwoCoatThread"}};
  for (const auto& c : kCases) {
    worker_.Rearm();
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;  // with correction type 1: the remake kind
    w.CorrectionAutoMode = c.method;
    w.AppendMode = 3;
    w.WarningMessage = 1;
    // The correction reads the first layer's "Add" row; the class row is the job's own.
    static constexpr std::int16_t kClasses[5] = {0, 1, 0, 1, 1}, kSwitches[5] = {1, 0, 0, 1, 0};
    std::copy(std::begin(kClasses), std::end(kClasses), w.ClassLists[0]);
    std::copy(std::begin(kSwitches), std::end(kSwitches), core::BaseSwitch(w));
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::CorrectionStepValue[0] = 0.5;
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      ASSERT_EQ(RdCoatKind(5, w.CoatType, w.CorrectionType), 3);
      Press(d, dlg, id::kCorrection);
      ASSERT_EQ(worker_.started, (std::vector<std::string>{c.worker}));
      EXPECT_EQ(core::CurrentHistoryStep, 1);
      Release();
      while (dlg.Core().Calc().Active() && d.FireTimer(kRdPollTimer)) {
      }
    });
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(w.CorrectionType, 1);
    EXPECT_EQ(w.AppendMode, 0);
    EXPECT_EQ(w.WarningMessage, 0);
    EXPECT_EQ(core::CorrectionStepValue[0], 0.01);
    EXPECT_EQ(std::vector<int>(core::BaseSwitch(w), core::BaseSwitch(w) + core::kSwitchWords),
              (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(std::begin(w.ClassLists[0]), std::end(w.ClassLists[0])),
              (std::vector<int>{0, 1, 0, 1, 1}));
    EXPECT_EQ(std::vector<int>(w.Tolerance.GravFactor, w.Tolerance.GravFactor + 5),
              (std::vector<int>{90, 0, 100, 0, 100}));
    EXPECT_EQ(std::vector<int>(w.PriorityIntensities, w.PriorityIntensities + 10),
              (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 100, 0, 0}));
  }

  // A new remake work without a measured batch: nothing is formulated.
  worker_.Rearm();
  core::ClearHistoryData(0);
  for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    Press(d, dlg, id::kCorrection);
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
  EXPECT_TRUE(worker_.started.empty());
}

// In manual mode the formula is candidate 0's colorants, each one must-use, computed in the
// window; without a colorant in candidate 0 the press is refused.
TEST_F(RdWindowTest, ManualModeTakesCandidateZerosColorantsOrIsRefused) {
  core::ColorantCount[core::kAbsorption] = core::ColorantCount[core::kFlopControl] = 10;
  for (const bool with_colorants : {false, true}) {
    MeasuredFirstBatch();
    core::ClearHistoryData(0);
    for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.CorrectionType = 0;  // a two-coat work: with correction type 1 it would be a remake
    w.CalculationMode = 1;
    for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 1);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    Empty(core::OutputTable[0].Formula);
    if (with_colorants) {
      core::OutputTable[0].Formula.Ids[1] = 4;
      core::OutputTable[0].Formula.Ids[core::kFlopSlot0] = 2;
    }
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    prompts_.Clear();
    bool redrawn = false;  // the press itself drew the panels, before the repaint a closed message asks for
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      d.Paint();
      Mark(dlg);
      Press(d, dlg, id::kCorrection);
      redrawn = !Marked(dlg);
    });
    EXPECT_TRUE(worker_.started.empty());
    EXPECT_EQ(redrawn, with_colorants) << "a refusal leaves the panels as they were";
    if (!with_colorants) {
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Components Setting is Wrong."});
      continue;
    }
    EXPECT_EQ(w.SelectionStates[core::kAbsorption][4], 2);
    EXPECT_EQ(w.SelectionStates[core::kFlopControl][2], 2);
    EXPECT_EQ(w.SelectionStates[core::kAbsorption][0], 0) << "the selection gave way to candidate 0";
    EXPECT_EQ(w.TargetFormula.Ids[0], 4);
    EXPECT_EQ(w.TargetFormula.Ids[core::kFlopSlot0], 2);
    EXPECT_EQ(w.TargetFormula.Ids[1], -1);
  }
}

// A manual mode started from the candidate view of a work with a measured first batch stores
// output 0 and then loads the work's results again, which opens the measured step.
TEST_F(RdWindowTest, ManualModeReloadsTheWorksResultsAfterStoringOutputZero) {
  core::ColorantCount[core::kAbsorption] = core::ColorantCount[core::kFlopControl] = 10;
  MeasuredFirstBatch();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.CorrectionType = 0;
  w.CalculationMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Empty(core::OutputTable[0].Formula);
  core::OutputTable[0].Formula.Ids[1] = 4;
  core::OutputTable[0].Formula.Ids[core::kFlopSlot0] = 2;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  int shown_after = -2;
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0) << "the window opens on the measured batch";
    core::CurrentHistoryStep = -1;
    Press(d, dlg, id::kCorrection);
    shown_after = core::CurrentHistoryStep;
  });
  EXPECT_TRUE(worker_.started.empty()) << "computed in the window";
  EXPECT_EQ(shown_after, 0) << "the reload shows the last measured step";
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 4) << "output 0 was stored, its colorants in front";
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kFlopSlot0], 2);
}

// The window looks for a flop-control agent's data at the second geometry: an agent measured
// there but not at the first stays selected, and the one combination asked for is computed in
// the window instead of being refused as a selection smaller than the combination.
TEST_F(RdWindowTest, AFlopControlAgentCountsByItsSecondGeometry) {
  core::ColorantCount[core::kAbsorption] = core::ColorantCount[core::kFlopControl] = 10;
  double* const values[3] = {&core::ClLevelSpectraW[4][0][0][0], &core::FfLevelSpectraW[2][0][0][0],
                             &core::FfLevelSpectraW[2][0][1][0]};
  const double kept[3] = {*values[0], *values[1], *values[2]};
  *values[0] = 0.4, *values[1] = 0.0, *values[2] = 0.4;
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  w.CoatType = 0;
  w.CorrectionType = 0;
  w.CalculationMode = 0;
  for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
  std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
  w.SelectionStates[core::kAbsorption][4] = 1;
  w.SelectionStates[core::kFlopControl][2] = 1;
  w.ColorantCounts[core::kAbsorption] = w.ColorantCounts[core::kFlopControl] = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    Press(d, dlg, id::kCorrection);
  });
  for (int k = 0; k < 3; ++k) *values[k] = kept[k];
  EXPECT_TRUE(worker_.started.empty()) << "computed in the window";
  EXPECT_TRUE(prompts_.Texts().empty()) << "no refusal of a selection smaller than the combination";
  EXPECT_EQ(w.SelectionStates[core::kFlopControl][2], 1);
  EXPECT_EQ(w.TargetFormula.Ids[0], 4);
  EXPECT_EQ(w.TargetFormula.Ids[core::kFlopSlot0], 2);
}

// The calculation press stores the job's weights before it starts: colour only, or with the
// sparkle values of a BYK Micro Tri Effect target. The correction through the formula then
// runs on colour alone, the correction by added weight with the texture kind.
TEST_F(RdWindowTest, CalculationStoresTheJobWeightsOfItsTextureKind) {
  struct Case {
    int model, correction_mode, run_kind;
    std::vector<int> priority, sparkle;
  };
  const Case cases[] = {
      {0, 1, 0, {100, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {12, 1, 0, {100, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {41, 1, 0, {50, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 10, 10, 0, 10, 10, 0, 0, 0, 0}},
      {41, 0, 3, {50, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 10, 10, 0, 10, 10, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.TextureValues[core::kTextureSg15] = 4.0f;
    w.CorrectionAutoMode = c.correction_mode;
    w.PriorityOn = 0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::CurrentInstrumentModel = c.model;
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      Press(d, dlg, id::kCorrection);
      ASSERT_TRUE(dlg.Core().Calc().Active()) << "model " << c.model << ", correction " << c.correction_mode;
      EXPECT_EQ(core::TextureKind, c.run_kind)
          << "what the run matches, model " << c.model << ", correction " << c.correction_mode;
      Release();
      d.FireTimer(kRdPollTimer);
    });
    core::CurrentInstrumentModel = 0;
    std::fill(std::begin(w.Tolerance.GravFactor), std::end(w.Tolerance.GravFactor), std::int16_t{0});
    w.PriorityOn = 0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(std::vector<int>(w.Tolerance.GravFactor, w.Tolerance.GravFactor + 5),
              (std::vector<int>{60, 0, 100, 0, 90}));
    EXPECT_EQ(std::vector<int>(w.AngleWeights, w.AngleWeights + 5), (std::vector<int>{60, 0, 100, 0, 90}));
    EXPECT_EQ(std::vector<int>(w.PriorityIntensities, w.PriorityIntensities + 10), c.priority) << c.model;
    EXPECT_EQ(std::vector<int>(w.TextureWeights, w.TextureWeights + 10), c.sparkle) << c.model;
    EXPECT_EQ(w.PriorityOn, 1);
  }
}

// A new formulation searched on the worker matches colour alone, also for a BYK Micro Tri
// Effect target whose sparkle makes the press choose texture kind 3.
TEST_F(RdWindowTest, AFormulationSearchRunsOnColourAloneWhateverThePressChose) {
  core::ColorantCount[core::kAbsorption] = 10;
  double* const data[2] = {&core::ClLevelSpectraW[2][0][0][0], &core::ClLevelSpectraW[4][0][0][0]};
  const double kept[2] = {*data[0], *data[1]};
  *data[0] = *data[1] = 0.4;
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  w.CalculationMode = 0;
  w.TextureValues[core::kTextureSg15] = 4.0f;
  for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
  std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
  w.SelectionStates[core::kAbsorption][2] = w.SelectionStates[core::kAbsorption][4] = 1;
  w.ColorantCounts[core::kAbsorption] = 1;  // one of the two a formula: a search
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  for (const std::pair<int, int>& c : {std::pair{41, 0}, std::pair{0, 0}}) {
    const int model = c.first, kind = c.second;
    core::CurrentInstrumentModel = model;
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      Press(d, dlg, id::kCorrection);
      ASSERT_TRUE(dlg.Core().Calc().Active()) << "model " << model;
      EXPECT_EQ(worker_.started, (std::vector<std::string>{"FormulateTwoCoatThread"}));
      // The press did choose texture for the Tri Effect target: its sparkle weights are stored.
      EXPECT_EQ(core::WorkTable[0].TextureWeights[1], model == 41 ? 10 : 0) << "model " << model;
      EXPECT_EQ(core::TextureKind, kind) << "model " << model;
      Release();
      d.FireTimer(kRdPollTimer);
    });
  }
  for (int k = instruments::kUnrecordedModel; k < 2; ++k) *data[k] = kept[k];
  core::CurrentInstrumentModel = instruments::kUnrecordedModel;
}

// The plant's calculation press appends and opens the classes a correction may change by the
// coat type's layers; edition 5 leaves them.
TEST_F(RdWindowTest, ThePlantsCalculationSetsTheCorrectionClassesOfItsLayers) {
  struct Case {
    int edition, coat_type, fix;
    std::vector<int> base, top;
    int correction_type;
    bool solid_trial = false;  // the measured batch holds no effect colorant
  };
  const Case cases[] = {
      {13, 1, 0, {1, 1, 1, 1}, {0, 0, 0, 0}, 1}, {13, 1, core::kFixValue, {1, 0, 0, 1}, {0, 0, 0, 0}, 1},
      {13, 4, 0, {1, 0, 0, 1}, {1, 1, 1, 1}, 1}, {13, 6, 0, {1, 1, 1, 1}, {1, 0, 0, 1}, 1},
      {5, 4, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},  {13, 1, 0, {1, 1, 1, 1}, {0, 0, 0, 0}, 1, true},
  };
  for (const Case& c : cases) {
    core::EditionCode = c.edition;
    MeasuredFirstBatch();
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.coat_type;
    w.CorrectionType = 0;
    w.AppendMode = 2;
    core::FixControl(w)[4] = static_cast<std::int16_t>(c.fix);
    for (auto& row : w.ClassLists) std::fill(std::begin(row), std::end(row), std::int16_t{0});
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    if (c.solid_trial) {
      core::GroupedFormula& f = core::HistoryTable[0].Formula;
      std::fill(f.Ids + core::kMetallicSlot0, f.Ids + core::kFlopSlot0, -1);
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    }
    worker_.Rearm();
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      Press(d, dlg, id::kCorrection);
      Release();
      d.FireTimer(kRdPollTimer);
    });
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(std::vector<int>(w.ClassLists[1], w.ClassLists[1] + 4), c.base) << c.edition << " " << c.coat_type;
    EXPECT_EQ(std::vector<int>(w.ClassLists[3], w.ClassLists[3] + 4), c.top) << c.edition << " " << c.coat_type;
    EXPECT_EQ(w.CorrectionType, c.correction_type);
    EXPECT_EQ(w.AppendMode, c.edition == 13 ? 0 : 2);
  }
}

}  // namespace
}  // namespace app
