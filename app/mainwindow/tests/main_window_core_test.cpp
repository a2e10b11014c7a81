// The main-window core against recorded edition hooks and a scripted engine (no thread): what
// the gate lets through, the order of a completed run's steps, how each ending ends the run,
// and the second pass.

#include "app/mainwindow/main_window_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow/tests/calc_test_support.h"
#include "calc/calc_worker.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"

namespace app {
namespace {

// Only what an edition overrides is recorded; the rest keeps EditionHooks' defaults.
class RecordedEdition : public EditionHooks {
 public:
  int second_passes = 0;  // how many second passes to ask for
  // All hooks write to this one log, so comparing the whole vector checks the order across hooks
  // and also catches a missing or extra call. Tests clear it to look at one phase alone.
  std::vector<std::string> events;

  void StartPollTimer(int period_ms) override { events.push_back("timer " + std::to_string(period_ms)); }
  void StopPollTimer() override { events.emplace_back("timer off"); }
  void DrawProgress() override { events.emplace_back("progress"); }
  void SetCalculationButtonText(std::string_view text) override { events.push_back("button " + std::string(text)); }
  void ShowMessage(std::string_view text) override { events.push_back("message " + std::string(text)); }
  void RedrawResultPanels() override { events.emplace_back("panels"); }
  void ReloadCurrentWork() override { events.emplace_back("reload"); }
  void Repaint() override { events.emplace_back("repaint"); }
  // Must answer the mode for which Scripted's grouped preparation returns kStartWorker; with
  // another mode the preparation gives kNothing. The call is not logged.
  int ChooseFormulationMode(int) override { return kCalcModeCombinationSearch; }
  void CalculationEnded(int status, int job) override {
    events.push_back("ended " + std::to_string(status) + " " + std::to_string(job));
  }
  void PostProcessResults(int job) override { events.push_back("post-process " + std::to_string(job)); }
  // Each yes uses up one of second_passes: with 1, the first completed run is repeated and the
  // next is not. The question is logged whatever the answer.
  bool SecondPassWanted(int job) override {
    events.push_back("second pass? " + std::to_string(job));
    if (second_passes == 0) return false;
    --second_passes;
    return true;
  }
};

class MainWindowCoreTest : public testing::CalcFolderTest {
 protected:
  // The engine as the test scripts it: a started worker is alive until End says how it ended.
  MainWindowSetup Scripted() {
    // The lambdas below work on the fixture's own alive_ and started_, so cores built one after
    // another in a test share them, and a run must be ended before the next core starts.
    MainWindowSetup s;
    s.preparations.grouped = [](int mode, int) {
      return PreparationResult{
          mode == kCalcModeCombinationSearch ? PreparationOutcome::kStartWorker : PreparationOutcome::kNothing, {}};
    };
    s.engine.prepare = [](int) {
      core::ClearCalcProgress();
      return true;
    };
    s.engine.start = [this](const calc::CalcThread& thread) {
      started_.emplace_back(thread.name);
      core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
      alive_ = true;
      return true;
    };
    // The stop takes effect within the call, with no poll in between, so a test can check the
    // stopped run as soon as the press returns.
    s.engine.request_stop = [this] {
      core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped);
      alive_ = false;
    };
    s.engine.join = [] {};
    s.engine.running = [this] { return alive_; };
    return s;
  }
  // The core is not told: it learns of the ending at its next OnPollTimer. Passing kCalcRunning
  // plays a worker that is gone without having left a final status.
  void End(int status) {
    core::CalcProgressBlock.CalcStatus.store(status);
    alive_ = false;
  }

  RecordedEdition edition_;
  bool alive_ = false;
  std::vector<std::string> started_;
};

TEST_F(MainWindowCoreTest, CompletionCallsTheHooksInOrder) {
  MainWindowCore core(edition_, Scripted());
  core.OnCalculation(kJob);
  ASSERT_EQ(started_, (std::vector<std::string>{"FormulateTwoCoatThread"}));
  EXPECT_EQ(edition_.events, (std::vector<std::string>{"button Calc Terminate", "timer 400", "panels"}));
  EXPECT_FALSE(core.MayAct());

  edition_.events.clear();
  EXPECT_TRUE(core.OnPollTimer());
  EXPECT_EQ(edition_.events, (std::vector<std::string>{"progress"})) << "a running worker is only drawn";

  edition_.events.clear();
  End(core::kCalcDone);
  // The poll that handles the ending still returns true; the one after it returns false.
  EXPECT_TRUE(core.OnPollTimer());
  // Post-processing comes before the reload and the panels, and the second pass is asked about
  // last, after the ended hook. In "ended 0 5" the status comes first, then the job.
  EXPECT_EQ(edition_.events, (std::vector<std::string>{"timer off", "progress", "button Calculation", "post-process 5",
                                                       "reload", "panels", "ended 0 5", "second pass? 5"}));
  EXPECT_TRUE(core.MayAct());
  EXPECT_FALSE(core.OnPollTimer()) << "nothing is left to poll";
}

TEST_F(MainWindowCoreTest, EveryEndingEndsTheRun) {
  struct Case {
    const char* name;
    int status;  // what the worker left when its body returned
    const char* message;
    const char* ended;
  };
  const Case cases[] = {
      {"stopped", core::kCalcStopped, "message Terminate Calculation!!", "ended -1 5"},
      {"failed", core::kCalcFailed, "message Can not Calculation!!", "ended -2 5"},
      {"no final status", core::kCalcRunning, "message Can not Calculation!!\nThe calculation ended without a result.",
       "ended -2 5"},
  };
  // End leaves alive_ false, so each new core starts with no worker running.
  for (const Case& k : cases) {
    MainWindowCore core(edition_, Scripted());
    core.OnCalculation(kJob);
    ASSERT_TRUE(core.Calc().Active()) << k.name;
    edition_.events.clear();
    End(k.status);
    core.OnPollTimer();
    // Unlike a completed run, the message takes the place of the last progress drawing.
    EXPECT_EQ(edition_.events,
              (std::vector<std::string>{"timer off", k.message, "button Calculation", "reload", "panels", k.ended}))
        << k.name << ": no post-processing, no second pass";
    EXPECT_FALSE(core.Calc().Active()) << k.name;
    EXPECT_TRUE(core.MayAct()) << k.name;
    EXPECT_FALSE(core.OnPollTimer()) << k.name;
    // The refusal is kept outside the core, so a new core alone would not drop it before the next
    // case.
    calc::ClearCalcRefusal();
  }
}

TEST_F(MainWindowCoreTest, TheGateRefusesAStartWhileAnythingRuns) {
  for (BusyActivity held : {BusyActivity::kStartupLoader, BusyActivity::kInWindowRun, BusyActivity::kCommand}) {
    MainWindowCore core(edition_, Scripted());
    // Declared after the core, so the hold is released before the core and its gate are destroyed.
    BusyGate::Hold hold(core.Gate(), held);
    core.OnCalculation(kJob);
    bool ran = false;
    EXPECT_FALSE(core.RunCommandTick([&] { ran = true; }));
    EXPECT_FALSE(ran);
    // All three holds refuse the command tick, but a command's own hold does not count here: true
    // for the loader and the in-window run, false for kCommand.
    EXPECT_EQ(core.BusyBesideCommand(), held != BusyActivity::kCommand);
  }
  EXPECT_TRUE(started_.empty());

  // A run on: no command tick, no second launch; the press stops the run instead.
  MainWindowCore core(edition_, Scripted());
  core.OnCalculation(kJob);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_TRUE(core.BusyBesideCommand());
  EXPECT_FALSE(core.RunCommandTick([] { ADD_FAILURE() << "a command ran beside the worker"; }));
  // Goes past OnCalculation, which would take the call as a stop, to check that the controller
  // itself refuses a second launch.
  core.Calc().StartCalculationThread(kJob);
  EXPECT_EQ(started_.size(), 1u);
  core.OnCalculation(kJob);
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_FALSE(core.Calc().Active());
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);

  // Free again: a command runs under its own hold, which it does not count against itself.
  bool inside_busy = true, inside_may_act = true;
  // Both flags begin at the value the checks below reject, so a command that never ran cannot
  // pass.
  EXPECT_TRUE(core.RunCommandTick([&] {
    inside_busy = core.BusyBesideCommand();
    inside_may_act = core.MayAct();
  }));
  EXPECT_FALSE(inside_busy);
  EXPECT_FALSE(inside_may_act) << "a click from inside a command's modal loop is refused";
  EXPECT_TRUE(core.MayAct());
}

TEST_F(MainWindowCoreTest, SecondPassRunsTheJobOnceMore) {
  edition_.second_passes = 1;
  MainWindowCore core(edition_, Scripted());
  core.OnCalculation(kJob);
  End(core::kCalcDone);
  // One poll both ends the first run and launches the second, so the count goes from 1 to 2 and
  // the core is active again.
  core.OnPollTimer();
  EXPECT_EQ(started_.size(), 2u);
  EXPECT_TRUE(core.Calc().Active());
  EXPECT_EQ(core.Calc().LaunchedJob(), kJob);

  edition_.events.clear();
  End(core::kCalcDone);
  core.OnPollTimer();
  EXPECT_EQ(started_.size(), 2u);
  EXPECT_FALSE(core.Calc().Active());
  // The question being the last event shows that no launch followed it, since a launch logs its
  // button and timer lines.
  EXPECT_EQ(edition_.events.back(), "second pass? 5");
}

TEST_F(MainWindowCoreTest, TheWorkFollowsTheEditionPolicy) {
  MainWindowSetup setup = Scripted();
  // Differs from the 1000.0 a default WorkContext fills in, so a match shows that the setup's
  // policy reached the work.
  setup.policy.default_weight = 100.0;
  MainWindowCore core(edition_, setup);
  core.Work().ApplyDefaultWeight(kJob);
  EXPECT_EQ(database::WorkBatchQuantity(core::WorkTable[kJob]), 100.0);
}

}  // namespace
}  // namespace app
