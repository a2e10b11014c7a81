// CORRECTION through the command-file window's protocol on the synthetic colorant set: a
// measured trial corrected into the next history step, the refusals, nothing corrected
// reported as an error, and the layer and additive rules of the correction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/editions/command_file/tests/command_run_fixture.h"
#include "app/mainwindow/tools/trial_correction.h"
#include "core/data/correction_switches.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_window_state.h"
#include "core/data/texture_values.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/recipe/formula_objectives.h"
#include "platform/testkit/driver.h"

namespace app::testing {
namespace {

using calc::testing::Known;
constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;
constexpr int kWork = 6;  // command number 7
const std::vector<std::string> kCompleted = {"2:PROGRESS", "3:COMPLETED", "1:IDLE"};
const std::vector<std::string> kRejected = {"2:PROGRESS", "6:COMMAND_ERROR1=No Candidate Reflectance", "5:ERROR",
                                            "1:IDLE"};

class CorrectionCommandTest : public CommandRunTest {
 protected:
  // The target of a known solid formula, and step 0 a measured trial of another formula of
  // the same colorants, with additives 0 and 6 making up the rest of 100 percent.
  void SetUpWork(int trial_kind = 2) {
    StoreTarget(kWork,
                Known().Add(kAbs, kSetBlack, 1.5).Add(kAbs, 1, 6.0).Add(kAbs, 5, 4.0).Add(kFlop, kSetWhite, 78.5));
    core::WorkTable[kWork].CoatType = 3;
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    core::HistoryRecord& h = core::HistoryTable[0];
    const Known trial =
        Known().Add(kAbs, kSetBlack, 1.2).Add(kAbs, 1, 7.5).Add(kAbs, 5, 3.0).Add(kFlop, kSetWhite, 78.3);
    for (int p = 0; p < core::kGroupedSlots; ++p) h.Formula.Ids[p] = -1;
    for (int k = 0; k < 3; ++k) {
      h.Formula.Ids[k] = trial.f.ids[kAbs][k];
      h.Formula.Amounts[k] = trial.f.amounts[kAbs][k];
    }
    h.Formula.Ids[core::kFlopSlot0] = kSetWhite;
    h.Formula.Amounts[core::kFlopSlot0] = trial.f.amounts[kFlop][0];
    for (int a = 0; a < core::kExtraMaterials; ++a) h.ExtraIds[a] = -1;
    h.ExtraIds[0] = 0, h.ExtraAmounts[0] = 6.0f;
    h.ExtraIds[6] = 1, h.ExtraAmounts[6] = 4.0f;
    engine::SimulateFormulaReflectance(trial.f.View(), h.TrialSpectra, core::WorkTable[kWork].SubstrateSpectra);
    h.TrialKind = trial_kind;
    ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  }

  // The work of SetUpWork as the current work of `coat_type`, its target and trial predicted by
  // that coat type's model: 3 the grouped solid; 200 a two-coat metallic and 201 a solid in the
  // slot form.
  void SetUpWorkOf(int coat_type) {
    core::CurrentWork = kWork;  // the grouped models predict by the current work's coat type
    if (coat_type == 3) {
      SetUpWork();
      core::WorkRecord& w = core::WorkTable[kWork];
      engine::SimulateFormulaReflectance(
          Known().Add(kAbs, kSetBlack, 1.5).Add(kAbs, 1, 6.0).Add(kAbs, 5, 4.0).Add(kFlop, kSetWhite, 78.5).f.View(),
          w.TargetSpectra, w.SubstrateSpectra);
      ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
      return;
    }
    calc::testing::KnownSlots target, trial;
    if (coat_type == 201) {
      target.Add(kSetBlack, 1.5, 0, kAbs).Add(1, 6.0, 0, kAbs).Add(5, 4.0, 0, kAbs).Add(kSetWhite, 78.5, 0, kFlop);
      trial.Add(kSetBlack, 1.2, 0, kAbs).Add(1, 7.5, 0, kAbs).Add(5, 3.0, 0, kAbs).Add(kSetWhite, 78.3, 0, kFlop);
    } else {
      target.Add(kSetBlack, 1.5, 0, kAbs).Add(1, 6.0, 0, kAbs).Add(0, 20.0, 0, core::kMetallic);
      trial.Add(kSetBlack, 1.2, 0, kAbs).Add(1, 7.5, 0, kAbs).Add(0, 18.0, 0, core::kMetallic);
    }
    core::ClearWorkSlot(kWork);
    core::WorkRecord& w = core::WorkTable[kWork];
    w.CoatType = coat_type;
    w.SubstrateSpectra = engine::ConditionedStdSubstrateSpectraW();
    for (int c = 0; c < 4; ++c) core::BaseSwitch(w)[c] = core::TopSwitch(w)[c] = 1;
    engine::SimulateStoredFormulaReflectance(coat_type, {}, target.s, w.TargetSpectra, w.SubstrateSpectra);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    core::HistoryRecord& h = core::HistoryTable[0];
    h.Slots = trial.s;
    for (int a = 0; a < core::kExtraMaterials; ++a) h.ExtraIds[a] = -1;
    // The first additive makes up the rest of 100 percent, so that the formula total the
    // correction takes from the trial is near the target's.
    h.ExtraIds[0] = 0, h.ExtraAmounts[0] = static_cast<float>(96.0 - trial.Total());
    h.ExtraIds[6] = 1, h.ExtraAmounts[6] = 4.0f;
    engine::SimulateStoredFormulaReflectance(coat_type, {}, trial.s, h.TrialSpectra, w.SubstrateSpectra);
    h.TrialKind = 2;
    ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  }

  // A two-coat slot work whose target has a black beside its metallic, and step 0 a measured
  // trial of the metallic alone at `amount`.
  void SetUpOneMetallicWork(double amount) {
    calc::testing::KnownSlots target, trial;
    target.Add(kSetBlack, 1.5, 0, core::kAbsorption).Add(0, 20.0, 0, core::kMetallic);
    trial.Add(0, amount, 0, core::kMetallic);
    core::ClearWorkSlot(kWork);
    core::WorkRecord& w = core::WorkTable[kWork];
    w.CoatType = 200;
    w.SubstrateSpectra = engine::ConditionedStdSubstrateSpectraW();
    engine::SimulateSlotsReflectance(target.s.Ids, target.s.Amounts, target.s.Layers, target.s.Classes, w.TargetSpectra,
                                     w.SubstrateSpectra);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    core::HistoryRecord& h = core::HistoryTable[0];
    h.Slots = trial.s;
    engine::SimulateSlotsReflectance(trial.s.Ids, trial.s.Amounts, trial.s.Layers, trial.s.Classes, h.TrialSpectra,
                                     w.SubstrateSpectra);
    h.TrialKind = 2;
    ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  }

  // The optimisers' objective of a prediction against the current work's target, with the
  // job's colour difference per geometry.
  static double ObjectiveOf(const core::AngleSpectra& prediction) {
    const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    double differences[10] = {};
    for (int g = 0; g < std::clamp(core::MeasureConditions.GeometryCount, 0, 10); ++g) {
      core::ColourTriple weights{};
      differences[g] = core::JobColourDifference(core::SpectrumToLab({prediction[g].data(), 31}),
                                                 core::SpectrumToLab({w.TargetSpectra[g].data(), 31}), weights, g);
    }
    return engine::FormulaObjective(differences, w.TargetSpectra, prediction);
  }

  static double WorstDelta(const core::HistoryRecord& h) {
    double worst = 0.0;
    for (int g = 1; g < 5; ++g) worst = std::max(worst, h.ColourValues[g][3]);
    return worst;
  }
};

TEST_F(CorrectionCommandTest, AMeasuredTrialIsCorrectedIntoTheNextStepAndAnswered) {
  SetUpWork();
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  // The trial's own colour difference, for comparison.
  core::HistoryRecord before = core::HistoryTable[0];
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n1\r\n0\r\n500\r\n"), 0);
  EXPECT_EQ(window.statuses, kCompleted);

  core::HistoryRecord& step = core::HistoryTable[1];
  EXPECT_EQ(step.TrialKind, 1);
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  EXPECT_EQ(step.Formula.Ids[0], kSetBlack);
  EXPECT_EQ(step.Formula.Ids[core::kFlopSlot0], kSetWhite);
  double colorants = step.Formula.Amounts[core::kFlopSlot0], additives = 0.0;
  for (int k = 0; k < 3; ++k) colorants += step.Formula.Amounts[k];
  for (int a = 0; a < core::kExtraMaterials; ++a)
    if (step.ExtraIds[a] != -1) additives += step.ExtraAmounts[a];
  EXPECT_NEAR(colorants, 90.0, 1e-6) << "the layer keeps its starting sum";
  // One layer: all ten additives share the rest, so the formula stays at 100 percent.
  EXPECT_NEAR(colorants + additives, 100.0, 1e-4);
  EXPECT_NEAR(step.ExtraAmounts[0] / step.ExtraAmounts[6], 1.5, 1e-5);
  // The correction moves towards the target (damped on a first correction).
  double trial_worst = 0.0;
  core::AngleSpectra trial_spectra = before.TrialSpectra;
  for (int g = 1; g < 5; ++g) {
    const core::ColourTriple a = core::SpectrumToLab({trial_spectra[g].data(), 31});
    const core::ColourTriple b = core::SpectrumToLab({core::WorkTable[kWork].TargetSpectra[g].data(), 31});
    trial_worst = std::max(trial_worst, core::DeltaEab(a, b));
  }
  EXPECT_LT(WorstDelta(step), trial_worst);
  EXPECT_EQ(engine::WeightBeforeAdding(step), 0.0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[kWork]), 500.0);

  const std::string result = Result(7);
  EXPECT_EQ(result.rfind("CORRECTION RESULT\r\n01\r\n", 0), 0u) << result;
  // Stored: the step reads back from the history file.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 1);
}

TEST_F(CorrectionCommandTest, RejectedCommandsAnswerErrorAndCorrectNothing) {
  SetUpWork();
  struct Case {
    const char* file;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"CORRECTION\r\n0\r\n1\r\n0\r\n0\r\n", {"5:ERROR", "1:IDLE"}},  // step outside 1..9
      {"CORRECTION\r\n10\r\n1\r\n0\r\n0\r\n", {"5:ERROR", "1:IDLE"}},
      {"CORRECTION\r\n2\r\n1\r\n0\r\n0\r\n", {"5:ERROR", "1:IDLE"}},  // step 1 holds no trial
      {"CORRECTION\r\n1\r\n2\r\n0\r\n500\r\n", kRejected},            // APPEND without a quantity
      {"CORRECTION\r\n1\r\n3\r\n250\r\n0\r\n", kRejected},
  };
  for (const Case& c : cases) {
    RecordingWindow window;
    EXPECT_EQ(Run(window, 7, c.file), -1) << c.file;
    EXPECT_EQ(window.statuses, c.statuses) << c.file;
    EXPECT_EQ(Result(7), "<none>") << c.file;
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 0) << c.file;
  }
}

// Nothing corrected is no result: the step before is not a measured trial, or the formula
// comes back only rescaled (a two-coat metallic trial of one colorant can only be given back
// at 100 percent).
TEST_F(CorrectionCommandTest, NothingCorrectedIsAnError) {
  const auto unmeasured = [this] { SetUpWork(-1); };
  const auto one_metallic = [this](double amount) { return [this, amount] { SetUpOneMetallicWork(amount); }; };
  struct Case {
    const char* what;
    std::function<void()> set_up;
  };
  const Case cases[] = {
      {"the step before is not measured", unmeasured},
      {"one metallic at 100 percent", one_metallic(100.0)},
      {"one metallic at 50 percent, given back at 90", one_metallic(50.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set_up();
    RecordingWindow window;
    EXPECT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n1\r\n0\r\n0\r\n"), -1);
    EXPECT_EQ(window.statuses, kRejected);
    EXPECT_EQ(Result(7), "<none>");
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
    EXPECT_NE(core::HistoryTable[1].TrialKind, 1) << "stored as a correction";
  }
}

// The kind row sets the work's correction conditions, stored with the work whatever the run
// then finds; an APPEND opens every class of both coats to the addition.
TEST_F(CorrectionCommandTest, TheKindSetsTheStoredCorrectionConditions) {
  struct Case {
    int kind;
    int correction_type, append_mode, basis;
    std::int16_t switches;  // every Add switch of both coats
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0},  // REMAKE leaves the switches as they were
      {2, 1, 0, 1, 1},  // APPEND with limit
      {3, 1, 2, 1, 1},  // APPEND up to limit
      {7, 2, 4, 1, 0},  // another kind changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUpWork();
    core::WorkRecord& w = core::WorkTable[kWork];
    w.CorrectionType = 2, w.AppendMode = 4, engine::CorrectionBasis(w) = 1;
    for (auto& list : w.ClassLists) std::fill(std::begin(list), std::end(list), std::int16_t{0});
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    RecordingWindow window;
    Run(window, 7, platform::text::Format("CORRECTION\r\n1\r\n%d\r\n500\r\n500\r\n", c.kind));
    core::ClearWorkSlot(kWork);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
    EXPECT_EQ(w.CorrectionType, c.correction_type);
    EXPECT_EQ(w.AppendMode, c.append_mode);
    EXPECT_EQ(engine::CorrectionBasis(w), c.basis);
    for (int p = 0; p < core::kSwitchWords; ++p) {
      EXPECT_EQ(core::BaseSwitch(w)[p], c.switches) << "base " << p;
      EXPECT_EQ(core::TopSwitch(w)[p], c.switches) << "top " << p;
    }
    EXPECT_EQ(w.ClassLists[0][0], 0) << "the classes themselves stay";
  }
}

TEST_F(CorrectionCommandTest, NoCorrectionStartsWhileACalculationRuns) {
  SetUpWork();
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
  RecordingWindow window;
  EXPECT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n1\r\n0\r\n0\r\n"), -1);
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
  EXPECT_EQ(window.statuses, kRejected);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 0);
}

// The window with the wait state each draw of its main panel showed.
class PanelWatchingWindow : public RecordingWindow {
 public:
  std::vector<int> panel_states;

 protected:
  void DrawMainPanel() override {
    panel_states.push_back(core::WaitPanelState);
    RecordingWindow::DrawMainPanel();
  }
};

// The correction blocks the window, by hand and by command: the main panel shows the wait
// message before it starts, and the state is back at 0 after it.
TEST_F(CorrectionCommandTest, TheMainPanelShowsTheWaitMessageWhileTheCorrectionRuns) {
  for (const bool by_hand : {true, false}) {
    SCOPED_TRACE(by_hand ? "by hand" : "CORRECTION");
    SetUpWork();
    core::CurrentWork = kWork;
    PanelWatchingWindow window;
    if (by_hand) {
      core::HistoryTable[1] = core::HistoryTable[0];
      core::HistoryTable[1].TrialKind = 0;
      core::CurrentHistoryStep = 1;
      window.OnOK();
    } else {
      EXPECT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n1\r\n0\r\n0\r\n"), 0);
    }
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 1);
    EXPECT_EQ(window.panel_states, std::vector<int>{2});
    EXPECT_EQ(core::WaitPanelState, 0);
  }
}

// An add-only correction without a solution (nothing mixed before the additions): by hand the
// operator is told in a box; a command answers the error and never waits on one.
TEST_F(CorrectionCommandTest, AnAddOnlyCorrectionWithoutSolutionIsToldInABoxOnlyByHand) {
  for (const bool by_hand : {true, false}) {
    SCOPED_TRACE(by_hand ? "by hand" : "CORRECTION");
    SetUpWork();
    core::CurrentWork = kWork;
    platform::testkit::Prompts prompts;
    RecordingWindow window;
    if (by_hand) {
      core::WorkRecord& w = core::WorkTable[kWork];
      w.CorrectionType = 1, w.AppendMode = 0;
      core::HistoryTable[1] = core::HistoryTable[0];
      core::HistoryTable[1].TrialKind = 0;
      core::CurrentHistoryStep = 1;
      window.OnOK();
      EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Weight Setting is Wrong!"});
    } else {
      EXPECT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n2\r\n500\r\n500\r\n"), -1);
      EXPECT_EQ(window.statuses, kRejected);
      EXPECT_EQ(prompts.Count(), 0u);
    }
    EXPECT_NE(core::HistoryTable[1].TrialKind, 1) << "nothing is stored as a correction";
  }
}

// The hidden "Correction" by hand (Enter): the shown trial is corrected into its step, one
// step on from a measured step 0, and nothing runs without a measured trial before it.
TEST_F(CorrectionCommandTest, TheCorrectionButtonCorrectsTheShownTrial) {
  const struct {
    int trial_kind, shown, corrected_step;
  } cases[] = {
      {2, 1, 1},   // the trial before the shown step was measured
      {2, 0, 1},   // step 0 shown and measured: the correction goes one step on
      {1, 1, -1},  // step 0 only calculated: nothing runs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SetUpWork(c.trial_kind);
    core::CurrentWork = kWork;
    core::HistoryRecord& step = core::HistoryTable[1];
    step = core::HistoryTable[0];  // as Next Trial prepares it
    step.TrialKind = 0;
    double trial_worst = 0.0;
    for (int g = 1; g < 5; ++g)
      trial_worst = std::max(trial_worst,
                             core::DeltaEab(core::SpectrumToLab({step.TrialSpectra[g].data(), 31}),
                                            core::SpectrumToLab({core::WorkTable[kWork].TargetSpectra[g].data(), 31})));
    core::CurrentHistoryStep = c.shown;
    RecordingWindow window;
    window.OnOK();
    EXPECT_TRUE(window.statuses.empty()) << "by hand nothing is answered";
    if (c.corrected_step < 0) {
      EXPECT_EQ(step.TrialKind, 0);
      continue;
    }
    EXPECT_EQ(core::CurrentHistoryStep, c.corrected_step);
    EXPECT_EQ(step.TrialKind, 1);
    EXPECT_LT(WorstDelta(step), trial_worst) << "the correction moves towards the target";
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 1) << "the corrected step is stored";
  }
}

// An APPEND corrects by adding only. With the work's ideal-prediction flag on, a copy of the
// result is also re-optimised without that constraint, and the objective it reaches is left
// for the caller; the corrected step itself is the same with the flag on or off.
TEST_F(CorrectionCommandTest, TheIdealPredictionOfAnAddOnlyCorrectionOnlySetsItsObjective) {
  const struct {
    const char* what;
    int coat_type;
  } cases[] = {{"grouped solid", 3}, {"two-coat slots", 200}, {"solid slots", 201}};
  constexpr double kUnset = -7.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::HistoryRecord stored[2];
    for (int flag = 0; flag < 2; ++flag) {
      SCOPED_TRACE(flag);
      SetUpWorkOf(c.coat_type);
      core::WorkTable[kWork].IdealPredictionFlag = static_cast<std::int16_t>(flag);
      // The measured trial was mixed at 250 g; the batch may grow to 500 g.
      core::HistoryRecord& trial = core::HistoryTable[0];
      engine::WeightBeforeAdding(trial) = engine::BaseWeightBeforeAdding(trial) = 250.0;
      ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
      core::CalcObjectiveValue = kUnset;
      RecordingWindow window;
      ASSERT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n2\r\n250\r\n500\r\n"), 0);
      ASSERT_EQ(core::WorkTable[kWork].CorrectionType, 1);
      ASSERT_EQ(core::WorkTable[kWork].AppendMode, 0) << "adding only";
      core::ClearHistoryData(0);
      ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
      ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
      stored[flag] = core::HistoryTable[1];
      if (flag == 0) {
        EXPECT_EQ(core::CalcObjectiveValue, kUnset);
        continue;
      }
      // The free copy matches better than the damped add-only step and the trial it corrects.
      const double ideal = core::CalcObjectiveValue;
      EXPECT_TRUE(std::isfinite(ideal) && ideal >= 0.0) << ideal;
      EXPECT_LT(ideal, ObjectiveOf(stored[1].TrialSpectra));
      EXPECT_LT(ideal, ObjectiveOf(core::HistoryTable[0].TrialSpectra));
    }
    const core::HistoryRecord &off = stored[0], &on = stored[1];
    EXPECT_EQ(on.TrialKind, 1);
    for (int p = 0; p < core::kGroupedSlots; ++p) EXPECT_EQ(on.Formula.Amounts[p], off.Formula.Amounts[p]) << p;
    for (int i = 0; i < core::kSlotCount; ++i) EXPECT_EQ(on.Slots.Amounts[i], off.Slots.Amounts[i]) << i;
    for (int a = 0; a < core::kExtraMaterials; ++a) EXPECT_EQ(on.ExtraAmounts[a], off.ExtraAmounts[a]) << a;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(on.StepDoubles[k], off.StepDoubles[k]) << k;
      EXPECT_EQ(on.SideDoubles[k], off.SideDoubles[k]) << k;
    }
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
      EXPECT_EQ(on.TrialSpectra[g], off.TrialSpectra[g]) << g;
      for (int k = 0; k < 4; ++k) EXPECT_EQ(on.ColourValues[g][k], off.ColourValues[g][k]) << g;
    }
  }
}

// An add-only correction that only rescales its one colorant is not stored; its free copy,
// predicted into the step on the way, must not leave the step looking like a correction.
TEST_F(CorrectionCommandTest, AnUnstoredAddOnlyCorrectionLeavesNoIdealPredictionBehind) {
  SetUpOneMetallicWork(50.0);
  core::WorkTable[kWork].IdealPredictionFlag = 1;
  core::HistoryRecord& h = core::HistoryTable[0];
  engine::WeightBeforeAdding(h) = engine::BaseWeightBeforeAdding(h) = 250.0;
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  constexpr double kUnset = -7.0;
  core::CalcObjectiveValue = kUnset;
  RecordingWindow window;
  EXPECT_EQ(Run(window, 7, "CORRECTION\r\n1\r\n2\r\n250\r\n500\r\n"), -1);
  ASSERT_NE(core::CalcObjectiveValue, kUnset) << "the free copy was predicted";
  const core::HistoryRecord& step = core::HistoryTable[1];
  EXPECT_NE(step.TrialKind, 1);
  EXPECT_EQ(step.TrialSpectra, core::AngleSpectra{}) << "the step keeps no prediction";
}

// The under-tint of a slot formula starts from the first batch's formula and additives, not
// from the trial before: the small amounts raised to 0.001 and a negative additive made 0.
TEST_F(CorrectionCommandTest, AnUnderTintOfASlotFormulaStartsFromTheFirstBatch) {
  SetUpWorkOf(200);
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CorrectionType = 2;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  core::HistoryRecord& first = core::HistoryTable[0];
  first.Slots.Amounts[0] = 0.0004;  // below the least amount
  first.ExtraAmounts[6] = -1.0f;
  const core::SlotFormula first_slots = first.Slots;
  const float first_additive = first.ExtraAmounts[0];
  // Step 1: a later measured trial of other amounts and additives; step 2 its correction.
  core::HistoryRecord& later = core::HistoryTable[1];
  later = first;
  later.Slots.Amounts[0] = 1.4, later.Slots.Amounts[1] = 6.8, later.Slots.Amounts[2] = 21.0;
  later.ExtraAmounts[0] = 5.0f, later.ExtraAmounts[6] = 3.0f;
  core::HistoryRecord& step = core::HistoryTable[2];
  step = later;
  step.TrialKind = 0;
  core::CurrentWork = kWork;
  core::CurrentHistoryStep = 2;
  ASSERT_TRUE(app::CorrectTrial(kWork));

  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 2, core::kHistoryRead), 0);
  const core::HistoryRecord& stored = core::HistoryTable[2];
  EXPECT_EQ(stored.TrialKind, 1);
  const double first_amounts[] = {0.001, 7.5, 18.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stored.Slots.Ids[i], first_slots.Ids[i]) << i;
    EXPECT_EQ(stored.Slots.Layers[i], first_slots.Layers[i]) << i;
    EXPECT_DOUBLE_EQ(stored.Slots.Amounts[i], first_amounts[i]) << i;
  }
  EXPECT_EQ(stored.ExtraIds[0], 0);
  EXPECT_EQ(stored.ExtraAmounts[0], first_additive);
  EXPECT_EQ(stored.ExtraAmounts[6], 0.0f);
}

TEST(CorrectionRulesTest, FirstCorrectionBlendAndLayers) {
  using app::FirstCorrectionKeep, app::GroupedLayer;
  EXPECT_EQ(FirstCorrectionKeep(0, 0), 0.35);
  EXPECT_EQ(FirstCorrectionKeep(2, core::kPearlSlot0), 0.35);
  EXPECT_EQ(FirstCorrectionKeep(1, core::kFlopSlot0 + 2), 0.6);
  EXPECT_EQ(FirstCorrectionKeep(3, core::kFlopSlot0), 0.2);
  EXPECT_EQ(FirstCorrectionKeep(200, 3), 0.2);
  // Solid: absorption and the first flop control; three-coat: absorption 4, 5 and the
  // effects on top; candy: absorption 4, 5 and the third flop control on top.
  EXPECT_EQ(GroupedLayer(3, 5), 0);
  EXPECT_EQ(GroupedLayer(3, core::kMetallicSlot0), -1);
  EXPECT_EQ(GroupedLayer(3, core::kFlopSlot0 + 1), -1);
  EXPECT_EQ(GroupedLayer(4, 3), 0);
  EXPECT_EQ(GroupedLayer(4, 4), 1);
  EXPECT_EQ(GroupedLayer(5, core::kPearlSlot0), 1);
  EXPECT_EQ(GroupedLayer(5, core::kFlopSlot0), 0);
  EXPECT_EQ(GroupedLayer(6, core::kMetallicSlot0 + 2), 0);
  EXPECT_EQ(GroupedLayer(7, core::kFlopSlot0 + 1), 0);
  EXPECT_EQ(GroupedLayer(7, core::kFlopSlot0 + 2), 1);
  EXPECT_EQ(GroupedLayer(1, 14), 0);
  EXPECT_EQ(GroupedLayer(8, 0), -1);
}

TEST(CorrectionRulesTest, SparkleGradesAreCompletedOnlyWhereMissing) {
  float texture[10] = {};
  texture[core::kTextureSi15] = 3.0f, texture[core::kTextureSa15] = 2.0f;  // grade missing
  texture[core::kTextureSg45] = 7.0f, texture[core::kTextureSi45] = 3.0f, texture[core::kTextureSa45] = 2.0f;
  texture[core::kTextureSi75] = 3.0f;  // area missing
  app::CompleteSparkleGrades(texture);
  EXPECT_EQ(texture[core::kTextureSg15], core::SparkleGradeFromSiSa(3.0f, 2.0f));
  EXPECT_NE(texture[core::kTextureSg15], 0.0f);
  EXPECT_EQ(texture[core::kTextureSg45], 7.0f);
  EXPECT_EQ(texture[core::kTextureSg75], 0.0f);
}

}  // namespace
}  // namespace app::testing
