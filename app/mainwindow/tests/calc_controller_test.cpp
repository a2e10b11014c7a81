// The calculation controller against a fake window and a worker the test releases: what is
// launched for which job, the poll, the stop, the failures, and where the results go.

#include "app/mainwindow/calc_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "app/mainwindow/tests/calc_test_support.h"
#include "calc/calc_worker.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_partner_tables.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"

namespace app {
namespace {

// The window as the controller sees it: every hook recorded.
class FakeWindow : public CalcWindowHooks {
 public:
  bool confirm = true;
  int formulation_mode = kCalcModeCombinationSearch;
  bool converts = true;
  std::vector<int> declined;  // the jobs whose correction was declined

  int confirmations = 0;
  bool timer_running = false;
  std::vector<int> timer_periods;
  std::vector<int> progress_ticks;  // ProgressTick at each progress drawing
  std::vector<std::string> captions;
  std::vector<std::string> messages;
  std::vector<std::string> events;  // the order of pause, repaint, reload, panels
  // Status and job of each CalculationEnded, so that a test can tell which work a run was
  // collected for and that it was collected once.
  std::vector<std::pair<int, int>> ended;
  // Runs inside ReloadCurrentWork, so a test can sample globals such as CurrentWork as they stand
  // at that moment rather than after the controller has gone on.
  std::function<void()> on_reload;

  bool ConfirmCalculation() override {
    ++confirmations;
    return confirm;
  }
  void StartPollTimer(int period_ms) override {
    timer_running = true;
    timer_periods.push_back(period_ms);
  }
  void StopPollTimer() override { timer_running = false; }
  void DrawProgress() override { progress_ticks.push_back(core::ProgressTick); }
  void SetCalculationButtonText(std::string_view text) override { captions.emplace_back(text); }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void RedrawResultPanels() override { events.emplace_back("panels"); }
  void ReloadCurrentWork() override {
    events.emplace_back("reload");
    if (on_reload) on_reload();
  }
  void Repaint() override { events.emplace_back("repaint"); }
  void PauseAfterStop() override { events.emplace_back("pause"); }
  void PauseBeforeNextWork() override { events.emplace_back("next-work pause"); }
  int ChooseFormulationMode(int) override { return formulation_mode; }
  void CalculationEnded(int status, int job) override { ended.emplace_back(status, job); }
  bool ConvertsFormulas(int) override { return converts; }
  void CorrectionDeclined(int job) override { declined.push_back(job); }

  std::string Caption() const { return captions.empty() ? "" : captions.back(); }
};

// A worker body that runs until the test releases it, then does `effect` and ends with
// `final_status` (or, stopped first, with -1 as the workers do).
class HeldWorker {
 public:
  std::function<void()> effect;
  int final_status = core::kCalcDone;
  // With false the body itself stores no final status; the controller then finds whatever `effect`
  // or the launch left there.
  bool write_status = true;

  void Body(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The stop token wakes this wait as well as the release does, so stopping or destroying a
    // controller ends a held worker that no test released; a plain wait would leave the join
    // hanging.
    cv_.wait(lock, stop, [&] { return released_; });
    if (stop.stop_requested()) {
      core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped, std::memory_order_release);
      return;
    }
    if (effect) effect();
    // Stored last and with release order, so that a reader that acquires the final status also
    // sees what `effect` wrote to the tables.
    if (write_status) core::CalcProgressBlock.CalcStatus.store(final_status, std::memory_order_release);
  }
  // Lets the body finish and waits until it has.
  void Release() {
    {
      // The flag changes under the mutex so that the waiting body cannot miss it, and the lock
      // ends with the inner scope: the body needs the mutex to return from its wait, so holding it
      // across WaitCalcWorker would block both threads.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    calc::WaitCalcWorker();
  }
  // Needed before a launch that follows a Release: with the flag still set the next worker would
  // run to its end at once, and checks made while it runs would depend on timing.
  void Reset() {
    std::lock_guard lock(mutex_);
    released_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any cv_;
  bool released_ = false;
};

// Joins a real CalcController to recorded hooks, preparations and set-ups, and to a real worker
// thread whose body is `worker_`. The thread reaches the fixture through a captured `this`, so a
// controller has to be a local of the test body: its destruction stops the worker while the
// fixture still exists.
class CalcControllerTest : public testing::CalcFolderTest {
 protected:
  // Starts from the default access and replaces two functions: `prepare` records the set-up kind
  // (0 for a formulation, 1 for a correction), and `start` records the thread's name but runs the
  // held body in its place. The body still goes through calc::StartCalcWorker, so starting,
  // stopping and joining are those of the program.
  CalcEngineAccess Engine() {
    CalcEngineAccess a = CalcEngineAccess::Default();
    a.prepare = [this](int kind) {
      prepared_.push_back(kind);
      core::ClearCalcProgress();  // as the set-up does: the status is 0 afterwards
      return true;
    };
    a.start = [this](const calc::CalcThread& thread) {
      started_.emplace_back(thread.name);
      if (fail_start_) {
        // The reason is left here before false is returned; the controller adds it to its message
        // on a second line.
        calc::RefuseCalculation("The calculation thread could not be started.");
        return false;
      }
      return calc::StartCalcWorker([this](std::stop_token stop) { worker_.Body(stop); });
    };
    return a;
  }

  // Each call is kept as text, route then mode then job: mode 0 for job 5 on the grouped route
  // reads "grouped 0 5", while convert takes no mode and reads "convert 5".
  CalcPreparations Preparations() {
    CalcPreparations p;
    auto record = [this](const char* which) {
      return [this, which](int mode, int job) {
        preparations_.push_back(std::string(which) + " " + std::to_string(mode) + " " + std::to_string(job));
        return PreparationResult{mode == 0 ? PreparationOutcome::kStartWorker : PreparationOutcome::kComputed, {}};
      };
    };
    p.grouped = record("grouped");
    p.slot = record("slot");
    p.solid = record("solid");
    p.convert = [this](int job) {
      preparations_.push_back("convert " + std::to_string(job));
      return PreparationResult{PreparationOutcome::kNothing, {}};
    };
    return p;
  }

  // Collects the run: the worker has finished, the next tick takes it.
  void Complete(CalcController& c) {
    // Release joins the worker first, so this one tick is certain to find the run ended; a tick
    // before the join might still meet it running and draw progress.
    worker_.Release();
    c.OnTimer();
  }

  static std::int32_t Status() { return core::CalcProgressBlock.CalcStatus.load(); }

  // A request of kJob (corrected through the formula) with step `step` shown and the trial of
  // `measured_step` measured (-1 none), collected when it launched; what it prepared and
  // started stays in the fixture.
  void RequestWithStepShown(int step, int measured_step, int calculation_mode) {
    // Step s is corrected from step s - 1, so `measured_step` 2 makes step 3 a correction. The
    // table is cleared first because a trial kind left by an earlier case would do the same.
    core::ClearHistoryData(0);
    if (measured_step >= 0) core::HistoryTable[measured_step].TrialKind = 2;
    core::CurrentHistoryStep = step;
    core::WorkTable[kJob].CalculationMode = static_cast<std::int16_t>(calculation_mode);
    core::WorkTable[kJob].CorrectionAutoMode = 1;
    preparations_.clear();
    started_.clear();
    worker_.Reset();
    CalcController c(window_, gate_, Preparations(), Engine());
    c.RequestCalculation(kJob);
    if (c.Active()) Complete(c);
  }

  FakeWindow window_;
  BusyGate gate_;
  HeldWorker worker_;
  bool fail_start_ = false;
  std::vector<int> prepared_;
  std::vector<std::string> started_;
  std::vector<std::string> preparations_;
};

TEST_F(CalcControllerTest, FormulationRunsFromConfirmationToCollection) {
  CalcController c(window_, gate_, Preparations(), Engine());
  // Runs on the worker thread; 42.5 must travel from the table in memory to the job's files at
  // collection and come back at the end of the test.
  worker_.effect = [] { core::OutputTable[0].Formula.Amounts[0] = 42.5; };
  c.RequestCalculation(kJob);

  EXPECT_EQ(preparations_, (std::vector<std::string>{"grouped 0 5"}));
  EXPECT_EQ(prepared_, (std::vector<int>{0}));
  EXPECT_EQ(window_.confirmations, 1);
  EXPECT_EQ(started_, (std::vector<std::string>{"FormulateTwoCoatThread"}));
  EXPECT_EQ(Status(), core::kCalcRunning) << "running before the worker has done anything";
  EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), kJob);
  EXPECT_TRUE(window_.timer_running);
  EXPECT_EQ(window_.timer_periods, (std::vector<int>{400}));
  EXPECT_EQ(window_.Caption(), kTerminateCaption);
  EXPECT_EQ(core::ProgressTick, -1);
  EXPECT_EQ(core::CalcLaunched, 1);
  EXPECT_EQ(core::CalcLaunchMode, core::kLaunchFormulation);
  EXPECT_TRUE(gate_.Busy(BusyActivity::kWorker));
  EXPECT_EQ(core::WorkProgressKind, 0);

  // While it runs: a full drawing first, updates after, the flag back to 0 each time.
  c.OnTimer();
  c.OnTimer();
  // The launch leaves ProgressTick at -1. The first tick draws with 0, which is the full drawing,
  // and the second with 1, an update, after which the value is 0 again.
  EXPECT_EQ(window_.progress_ticks, (std::vector<int>{0, 1}));
  EXPECT_EQ(core::ProgressTick, 0);
  EXPECT_TRUE(c.Active());

  window_.events.clear();
  Complete(c);
  EXPECT_FALSE(c.Active());
  EXPECT_FALSE(window_.timer_running);
  EXPECT_EQ(window_.progress_ticks.size(), 3u) << "the completed run is drawn once more";
  EXPECT_EQ(window_.Caption(), kCalculationCaption);
  EXPECT_EQ(core::CalcLaunched, 0);
  EXPECT_TRUE(window_.messages.empty());
  EXPECT_EQ(window_.events, (std::vector<std::string>{"reload", "panels"}));
  EXPECT_EQ(window_.ended, (std::vector<std::pair<int, int>>{{0, kJob}}));
  EXPECT_FALSE(gate_.Busy());

  // The candidates went to the job's output files.
  core::ClearOutputData(0);
  // ClearOutputData has emptied the table in memory, so the 42.5 read here can only have come from
  // the job's files.
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 42.5);

  // Further ticks have nothing to collect.
  c.OnTimer();
  EXPECT_EQ(window_.ended.size(), 1u);
}

TEST_F(CalcControllerTest, FormulationWorkerByCoatTypeAndJointFlag) {
  struct Case {
    int coat;
    std::uint8_t joint;
    const char* preparation;
    const char* worker;
  };
  // Coats 0 and 1 take the joint worker when JobFlags[2] is 1; coat 2 with flag 2 stays on the
  // plain one. For coats 3 and 109 the flag is set and has to be ignored, which a choice by flag
  // before coat type would get wrong.
  const Case cases[] = {
      {0, 1, "grouped", "FormulateTwoCoatJointThread"},
      {0, 0, "grouped", "FormulateTwoCoatThread"},
      {2, 2, "grouped", "FormulateTwoCoatThread"},
      {1, 1, "grouped", "FormulateTwoCoatJointThread"},
      {3, 1, "solid", "FormulateSolidThread"},
      {5, 0, "grouped", "FormulateThreeCoatThread"},
      {6, 0, "grouped", "FormulateCandyThread"},
      {108, 0, "slot", "FormulateMultiLayerThread"},
      {109, 1, "slot", "FormulateThreeCoatVariantThread"},
  };
  for (const Case& k : cases) {
    CalcController c(window_, gate_, Preparations(), Engine());
    core::WorkTable[kJob].CoatType = k.coat;
    core::WorkTable[kJob].JobFlags[2] = k.joint;
    preparations_.clear();
    worker_.Reset();
    c.Dispatch(kCalcModeCombinationSearch, kJob);
    EXPECT_EQ(preparations_, (std::vector<std::string>{std::string(k.preparation) + " 0 5"})) << k.coat;
    EXPECT_EQ(c.LastWorker(), k.worker) << k.coat << " joint " << int{k.joint};
    Complete(c);
    EXPECT_FALSE(c.Active()) << k.coat;
  }
}

TEST_F(CalcControllerTest, OneCombinationAndConvertModeStartNoWorker) {
  CalcController c(window_, gate_, Preparations(), Engine());
  core::WorkTable[kJob].CoatType = 3;
  c.Dispatch(kCalcModeOneCombination, kJob);
  core::WorkTable[kJob].CoatType = 109;
  // Coat 109 would send a formulation down the slot route; in convert mode the coat type plays no
  // part, so the record reads "convert 5" and not a slot entry.
  c.Dispatch(kCalcModeConvert, kJob);
  EXPECT_EQ(preparations_, (std::vector<std::string>{"solid 1 5", "convert 5"}));
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(window_.confirmations, 0);
  EXPECT_FALSE(window_.timer_running);
  EXPECT_FALSE(gate_.Busy()) << "the in-window run ends with the preparation";
}

TEST_F(CalcControllerTest, AConvertedFormulaIsReloadedFromTheWorkAndAOneCombinationIsNot) {
  CalcPreparations p = Preparations();
  // Captured by reference, so the same controller meets first a work with nothing to convert and
  // then a converted one.
  PreparationOutcome converted = PreparationOutcome::kNothing;  // a work not in convert mode
  p.convert = [&](int) { return PreparationResult{converted, {}}; };
  CalcController c(window_, gate_, p, Engine());
  c.Dispatch(kCalcModeOneCombination, kJob);
  c.Dispatch(kCalcModeConvert, kJob);
  EXPECT_TRUE(window_.events.empty());
  converted = PreparationOutcome::kComputed;
  c.Dispatch(kCalcModeConvert, kJob);
  EXPECT_EQ(window_.events, (std::vector<std::string>{"reload"}));
}

// A failure without a message was already reported by the read that failed: no second box.
TEST_F(CalcControllerTest, FailedPreparationShowsItsMessage) {
  CalcPreparations p = Preparations();
  p.grouped = [](int, int) { return PreparationResult{PreparationOutcome::kFailed, "No colorant is selected."}; };
  p.convert = [](int) { return PreparationResult{PreparationOutcome::kFailed, {}}; };
  CalcController c(window_, gate_, p, Engine());
  c.Dispatch(kCalcModeCombinationSearch, kJob);
  c.Dispatch(kCalcModeConvert, kJob);
  EXPECT_EQ(window_.messages, (std::vector<std::string>{"No colorant is selected."}));
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(window_.events.empty());
}

TEST_F(CalcControllerTest, RequestChoosesByTheTrialAndTheFormulationMode) {
  struct Case {
    const char* name;
    int step;              // CurrentHistoryStep before the request
    int measured_step;     // the step whose trial kind is 2, -1 none
    int calculation_mode;  // the work's CalculationMode
    int chosen;            // what the window's checks answer
    std::vector<std::string> preparations;
    std::vector<std::string> started;
    int step_after;
  };
  // Step 3 with step 2 measured corrects and stays on 3; step 3 without it converts; step 0,
  // measured itself, moves on to step 1, the first that can take a correction. An answer of -1
  // from the window's checks ends the request before any preparation, and convert mode is followed
  // even though the window would have chosen a search.
  const std::vector<Case> cases = {
      {"new formulation", -1, -1, 0, kCalcModeCombinationSearch, {"grouped 0 5"}, {"FormulateTwoCoatThread"}, -1},
      {"one combination", -1, -1, 0, kCalcModeOneCombination, {"grouped 1 5"}, {}, -1},
      {"checks refuse", -1, -1, 0, -1, {}, {}, -1},
      {"convert mode", -1, -1, 1000, kCalcModeCombinationSearch, {"convert 5"}, {}, -1},
      {"trial shown, not measured", 3, -1, 0, kCalcModeCombinationSearch, {"convert 5"}, {}, 3},
      {"correction of trial 3", 3, 2, 0, kCalcModeCombinationSearch, {}, {"CorrectTwoCoatThread"}, 3},
      {"first batch measured", 0, 0, 0, kCalcModeCombinationSearch, {}, {"CorrectTwoCoatThread"}, 1},
  };
  for (const Case& k : cases) {
    window_.formulation_mode = k.chosen;
    RequestWithStepShown(k.step, k.measured_step, k.calculation_mode);
    EXPECT_EQ(preparations_, k.preparations) << k.name;
    EXPECT_EQ(started_, k.started) << k.name;
    EXPECT_EQ(core::CurrentHistoryStep, k.step_after) << k.name;
  }
}

TEST_F(CalcControllerTest, AWindowThatNeverConvertsFormulatesOnlyFromTheCandidateShown) {
  struct Case {
    const char* name;
    int step;
    int measured_step;
    int calculation_mode;
    std::vector<std::string> preparations;
    std::vector<std::string> started;
  };
  // Requests like those of the test before, with different ends: a work in convert mode is
  // formulated as a new one, and an unmeasured trial on show starts nothing because the conversion
  // it would lead to is ruled out. A correction is not affected.
  const std::vector<Case> cases = {
      {"work in convert mode", -1, -1, 1000, {"grouped 0 5"}, {"FormulateTwoCoatThread"}},
      {"trial shown, not measured", 3, -1, 0, {}, {}},
      {"trial shown, converting work", 3, -1, 1000, {}, {}},
      {"correction of trial 3", 3, 2, 0, {}, {"CorrectTwoCoatThread"}},
  };
  window_.converts = false;
  for (const Case& k : cases) {
    RequestWithStepShown(k.step, k.measured_step, k.calculation_mode);
    EXPECT_EQ(preparations_, k.preparations) << k.name;
    EXPECT_EQ(started_, k.started) << k.name;
  }
}

TEST_F(CalcControllerTest, ADeclinedCorrectionIsToldToTheWindowAndStartsNothing) {
  core::WorkTable[kJob].CorrectionAutoMode = 1;
  core::CurrentHistoryStep = 2;
  window_.confirm = false;
  CalcController c(window_, gate_, Preparations(), Engine());
  c.StartCorrection(kJob);
  EXPECT_TRUE(started_.empty());
  EXPECT_FALSE(window_.timer_running);
  // The caption may change only after the confirmation; set earlier, it would offer to terminate a
  // run that does not exist.
  EXPECT_TRUE(window_.captions.empty());
  EXPECT_EQ(window_.declined, (std::vector<int>{kJob}));

  window_.confirm = true;
  c.StartCorrection(kJob);
  EXPECT_EQ(window_.declined, (std::vector<int>{kJob})) << "a confirmed correction is not declined";
  Complete(c);
}

TEST_F(CalcControllerTest, NoTargetLaunchesNothing) {
  // A 0.0 in the first target value stands for a work without a target, which is why the tests
  // that use other works put 0.5 there first.
  core::WorkTable[kJob].TargetSpectra[0][0] = 0.0;
  core::WorkTable[kJob].CoatType = 3;
  CalcController c(window_, gate_, Preparations(), Engine());
  c.RequestCalculation(kJob);
  EXPECT_EQ(window_.messages, (std::vector<std::string>{"Nothing Target Information."}));
  EXPECT_EQ(core::TextureKind, -1) << "also for a solid";
  EXPECT_TRUE(preparations_.empty());
  EXPECT_TRUE(started_.empty());
}

TEST_F(CalcControllerTest, AppearanceDataModeByTargetAndTheTrialBefore) {
  struct Case {
    int coat;
    bool image, texture;              // what the target carries
    int trial;                        // the trial corrected, -1 none
    bool trial_image, trial_texture;  // what the trial before it carries
    int mode;
  };
  // Mode 0 matches colour alone, 1 adds image data, 3 texture, 2 both. A kind of data counts when
  // the target has it and, for a correction, the trial before has it too: a target with both and a
  // trial with texture give 3; a target with image data and a trial with texture give 0.
  const Case cases[] = {
      {3, true, true, -1, false, false, 0},  // a solid matches colour only, whatever it carries
      {0, false, false, -1, false, false, 0}, {0, true, false, -1, false, false, 1},
      {0, true, true, -1, false, false, 2},   {0, false, true, -1, false, false, 3},
      {0, true, false, 2, false, true, 0},    {0, true, false, 2, true, false, 1},
      {0, true, true, 2, false, true, 3},     {0, true, true, 2, false, false, 0},
      {0, true, true, 2, true, false, 1},     {0, true, true, 2, true, true, 2},
      {0, false, true, 2, true, false, 0},    {0, false, true, 2, false, true, 3},
      {0, true, true, 0, false, false, 2},  // the first batch has no trial before it
  };
  for (const Case& k : cases) {
    core::WorkRecord& w = core::WorkTable[kJob];
    w.CoatType = k.coat;
    w.ImageStats.Rows[0][0][0] = k.image ? 0.8f : 0.0f;
    w.TextureValues[core::kTextureSg15] = k.texture ? 2.0f : 0.0f;
    core::ClearHistoryData(0);
    if (k.trial >= 1) {
      // Trial 2 is judged by step 1; trial 0 has no step before it and must not index the table at
      // -1.
      core::HistoryRecord& before = core::HistoryTable[k.trial - 1];
      // Placed at index 3 where the target's value is at 0, so a check that reads just the first
      // entry does not pass.
      before.ImageStats.Rows[0][3][0] = k.trial_image ? 0.6f : 0.0f;
      before.TextureValues[core::kTextureSg15] = k.trial_texture ? 1.0f : 0.0f;
    }
    EXPECT_EQ(AppearanceDataMode(kJob, k.trial), k.mode)
        << k.coat << " " << k.image << k.texture << " trial " << k.trial << " " << k.trial_image << k.trial_texture;
  }
  core::WorkTable[kJob].TargetSpectra[0][0] = 0.0;
  EXPECT_EQ(AppearanceDataMode(kJob, -1), -1);
  EXPECT_EQ(AppearanceDataMode(core::kWorkCount, -1), -1);
}

TEST_F(CalcControllerTest, CorrectionRouteByAutoMode) {
  struct Case {
    int auto_mode;
    int coat;
    const char* worker;  // empty: nothing starts
    int period;
    bool confirms;
    bool caption_changes;
    int launch_mode;
  };
  // Auto mode 0 corrects by added weight: polled at 400 ms, without set-up, confirmation or a
  // change of caption. Auto mode 1 picks the worker by coat type, polls at 500 ms and does all
  // three. Auto mode 2 starts nothing, and the -7 put in CalcLaunchMode beforehand must still be
  // there.
  const Case cases[] = {
      {0, 0, "CorrectByWeightThread", 400, false, false, core::kLaunchWeightCorrection},
      {1, 0, "CorrectTwoCoatThread", 500, true, true, core::kLaunchFormulation},
      {1, 3, "CorrectSolidThread", 500, true, true, core::kLaunchFormulation},
      {1, 4, "CorrectThreeCoatThread", 500, true, true, core::kLaunchFormulation},
      {1, 7, "CorrectCandyThread", 500, true, true, core::kLaunchFormulation},
      // Slot formulas have no grouped model: they go to the slot correction, not the two-coat one.
      {1, 108, "CorrectMultiLayerThread", 500, true, true, core::kLaunchFormulation},
      {1, 109, "CorrectMultiLayerThread", 500, true, true, core::kLaunchFormulation},
      {2, 0, "", 0, false, false, 0},
  };
  for (const Case& k : cases) {
    FakeWindow window;
    CalcController c(window, gate_, Preparations(), Engine());
    core::WorkTable[kJob].CorrectionAutoMode = static_cast<std::int16_t>(k.auto_mode);
    core::WorkTable[kJob].CoatType = k.coat;
    core::CurrentHistoryStep = 2;
    core::CalcLaunchMode = -7;
    started_.clear();
    prepared_.clear();
    worker_.Reset();
    c.StartCorrection(kJob);
    const std::string tag = std::to_string(k.auto_mode) + "/" + std::to_string(k.coat);
    if (*k.worker == '\0') {
      EXPECT_TRUE(started_.empty()) << tag;
      EXPECT_FALSE(window.timer_running) << tag;
      EXPECT_EQ(core::CalcLaunchMode, -7) << tag;
      continue;
    }
    EXPECT_EQ(started_, (std::vector<std::string>{k.worker})) << tag;
    EXPECT_EQ(window.timer_periods, (std::vector<int>{k.period})) << tag;
    EXPECT_EQ(window.confirmations, k.confirms ? 1 : 0) << tag;
    EXPECT_EQ(prepared_, k.confirms ? std::vector<int>{1} : std::vector<int>{}) << tag;
    EXPECT_EQ(!window.captions.empty(), k.caption_changes) << tag;
    EXPECT_EQ(core::CalcLaunchMode, k.launch_mode) << tag;
    EXPECT_EQ(core::CalcLaunched, 0) << tag << ": a correction keeps the formula list";
    EXPECT_EQ(core::ProgressTick, -1) << tag;
    EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), kJob) << tag;
    Complete(c);
  }
}

TEST_F(CalcControllerTest, WeightCorrectionMovesFromTheFirstBatchAndCopiesItsFormula) {
  core::HistoryRecord& step1 = core::HistoryTable[1];
  for (int i = 0; i < core::kGroupedSlots; ++i) step1.Formula.Ids[i] = -1;
  step1.Formula.Ids[0] = 4, step1.Formula.Amounts[0] = 61.0;
  // Third flop-control place of the flat formula; the progress block keeps the groups apart and
  // shows it as flopIds[2].
  step1.Formula.Ids[core::kFlopSlot0 + 2] = 9, step1.Formula.Amounts[core::kFlopSlot0 + 2] = 1.5;
  // The slot form is filled beside the grouped form and at a high index, so a copy that took one
  // form or stopped early would show.
  step1.Slots.Ids[14] = 33, step1.Slots.Layers[14] = 1, step1.Slots.Classes[14] = 2, step1.Slots.Amounts[14] = 7.25;
  core::HistoryTable[0].Formula.Amounts[0] = 99.0;  // the first batch's formula is not the one copied
  core::CalcProgressBlock.calculationsDone = 17;    // left from an earlier run
  // The first batch itself is not corrected: the start moves on to step 1 and copies that step's
  // formula, so the block must show 61.0 and not 99.0.
  core::CurrentHistoryStep = 0;
  core::WorkTable[kJob].CorrectionAutoMode = 0;

  CalcController c(window_, gate_, Preparations(), Engine());
  c.StartCorrection(kJob);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  EXPECT_EQ(b.trialIndex.load(), 1);
  EXPECT_EQ(b.workIndex.load(), kJob);
  EXPECT_EQ(b.calculationsDone.load(), 0) << "the block is cleared";
  EXPECT_EQ(b.absorptionIds[0].load(), 4);
  EXPECT_EQ(b.absorptionAmounts[0].load(), 61.0);
  EXPECT_EQ(b.absorptionIds[1].load(), -1);
  EXPECT_EQ(b.flopIds[2].load(), 9);
  EXPECT_EQ(b.flopAmounts[2].load(), 1.5);
  EXPECT_EQ(b.slotIds[14].load(), 33);
  EXPECT_EQ(b.slotLayers[14].load(), 1);
  EXPECT_EQ(b.slotClasses[14].load(), 2);
  EXPECT_EQ(b.slotAmounts[14].load(), 7.25);
  EXPECT_TRUE(prepared_.empty()) << "no set-up and no confirmation";
  EXPECT_EQ(window_.confirmations, 0);
  EXPECT_TRUE(window_.captions.empty()) << "the caption stays \"Calculation\"";
  Complete(c);
}

TEST_F(CalcControllerTest, SecondPressStopsAndDoesNotRestart) {
  for (int auto_mode : {-1, 0}) {  // a formulation, then a correction by added weight
    FakeWindow window;
    CalcController c(window, gate_, Preparations(), Engine());
    started_.clear();
    worker_.Reset();
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    if (auto_mode == 0) {
      core::WorkTable[kJob].CorrectionAutoMode = 0;
      core::HistoryTable[0].TrialKind = 2;
      core::CurrentHistoryStep = 0;
    }
    c.RequestCalculation(kJob);
    ASSERT_EQ(started_.size(), 1u) << auto_mode;
    ASSERT_TRUE(c.Active()) << auto_mode;
    window.events.clear();

    // The worker is still held, so this press can end it through its stop token alone; had it been
    // released, the press might find a finished run.
    c.RequestCalculation(kJob);
    EXPECT_EQ(started_.size(), 1u) << auto_mode << ": nothing new starts";
    EXPECT_FALSE(calc::CalcWorkerRunning()) << auto_mode << ": the worker was joined";
    EXPECT_EQ(Status(), core::kCalcStopped) << auto_mode;
    EXPECT_FALSE(window.timer_running) << auto_mode;
    // The weight correction launched without setting a caption, and Caption() gives an empty text
    // for that, so in the second round this proves that the stop writes it.
    EXPECT_EQ(window.Caption(), kCalculationCaption) << auto_mode;
    EXPECT_EQ(window.events, (std::vector<std::string>{"pause", "repaint"})) << auto_mode;
    EXPECT_EQ(core::CalcLaunched, 0) << auto_mode << ": the repaint shows the formula list again";
    EXPECT_FALSE(c.Active()) << auto_mode;
    EXPECT_FALSE(gate_.Busy()) << auto_mode;
    EXPECT_EQ(window.ended, (std::vector<std::pair<int, int>>{{core::kCalcStopped, kJob}}))
        << auto_mode << ": the window is told once, after the repaint";

    // The poll never reports this stop.
    c.OnTimer();
    EXPECT_TRUE(window.messages.empty()) << auto_mode;
    EXPECT_EQ(window.ended.size(), 1u) << auto_mode;
  }
}

TEST_F(CalcControllerTest, CalculationButtonFillsMissingSparkleGradesThenRequests) {
  float* t = core::WorkTable[kJob].TextureValues;
  // Three states of one rule: the 15 set lacks an intensity and its grade must stay 0, the 45 set
  // has 4 and 2 and gets a grade from them, and the 75 set has its own 1.5, which must not be
  // replaced.
  t[core::kTextureSg15] = 0.0f, t[core::kTextureSi15] = 0.0f, t[core::kTextureSa15] = 3.0f;  // no intensity
  t[core::kTextureSg45] = 0.0f, t[core::kTextureSi45] = 4.0f, t[core::kTextureSa45] = 2.0f;
  t[core::kTextureSg75] = 1.5f, t[core::kTextureSi75] = 4.0f, t[core::kTextureSa75] = 2.0f;  // has its own
  CalcController c(window_, gate_, Preparations(), Engine());
  core::MultiSequenceMode = 2;  // neither a single calculation nor a run: nothing is requested
  c.OnCalculation(kJob);
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(t[core::kTextureSg15], 0.0f);
  EXPECT_EQ(t[core::kTextureSg45], core::SparkleGradeFromSiSa(4.0f, 2.0f));
  EXPECT_NE(t[core::kTextureSg45], 0.0f);
  EXPECT_EQ(t[core::kTextureSg75], 1.5f);

  core::MultiSequenceMode = 0;
  c.OnCalculation(kJob);
  EXPECT_EQ(started_.size(), 1u);
  Complete(c);
}

TEST_F(CalcControllerTest, MultiSequenceCalculatesThePickedWorksInTurn) {
  // The flags are global and other tests may have left picks; with none set, the press gives a
  // message and no worker.
  std::fill(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), std::int16_t{0});
  CalcController c(window_, gate_, Preparations(), Engine());
  core::MultiSequenceMode = 1;
  c.OnCalculation(kJob);
  EXPECT_EQ(window_.messages, (std::vector<std::string>{"No Calculation Setting."}));
  EXPECT_TRUE(started_.empty());

  window_.messages.clear();
  // Set with 7 first, yet the list comes out ascending, 3 then 7, and ends with -1.
  core::MultiPickFlags[7] = core::MultiPickFlags[3] = 1;
  for (int w : {3, 7}) core::WorkTable[w].TargetSpectra[0][0] = 0.5;
  std::vector<int> reloaded;
  window_.on_reload = [&] { reloaded.push_back(core::CurrentWork); };
  c.RunMultiSequence();
  EXPECT_EQ(core::MultiSequenceCount, 2);
  EXPECT_EQ(core::MultiSequenceList[0], 3);
  EXPECT_EQ(core::MultiSequenceList[1], 7);
  EXPECT_EQ(core::MultiSequenceList[2], -1);
  EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), 3);
  window_.events.clear();
  Complete(c);
  EXPECT_EQ(core::CurrentWork, 7);
  EXPECT_EQ(core::MultiSequenceIndex, 1);
  EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), 7) << "the next work is launched after the pause";
  // Collecting work 3 gives the first reload and panels; after the pause the switch to work 7
  // gives the second pair, all within the one tick inside Complete.
  EXPECT_EQ(window_.events, (std::vector<std::string>{"reload", "panels", "next-work pause", "reload", "panels"}));
  // Work 7 was launched while the release flag was still set, so its worker may have ended
  // already; whether it has or waits after this reset, Complete releases and collects it.
  worker_.Reset();
  Complete(c);
  EXPECT_EQ(window_.messages, (std::vector<std::string>{"Multi-Sequence Calculation Completed."}));
  EXPECT_EQ(window_.ended, (std::vector<std::pair<int, int>>{{0, 3}, {0, 7}}));
  EXPECT_EQ(reloaded.front(), 3);

  // A failed work ends the run without a word.
  window_.messages.clear();
  worker_.Reset();
  worker_.final_status = core::kCalcFailed;
  // The picks still stand, so the run begins again at work 3; its failure must leave work 7
  // unlaunched, with the index back at 0 and no completion message after the failure text.
  c.RunMultiSequence();
  Complete(c);
  EXPECT_EQ(window_.messages, (std::vector<std::string>{"Can not Calculation!!"}));
  EXPECT_EQ(core::MultiSequenceIndex, 0);
  EXPECT_FALSE(c.Active());
  // Global state: left at 1, it would turn a later test's press into a run over picked works.
  core::MultiSequenceMode = 0;
}

TEST_F(CalcControllerTest, ClosingTheWindowDuringARunStopsTheWorker) {
  {
    // The controller lives in this block, so its destructor runs before the checks. The worker is
    // never released; it ends because the stop request wakes its wait.
    CalcController c(window_, gate_, Preparations(), Engine());
    c.RequestCalculation(kJob);
    ASSERT_TRUE(calc::CalcWorkerRunning());
  }
  EXPECT_FALSE(calc::CalcWorkerRunning());
  EXPECT_EQ(Status(), core::kCalcStopped);
}

TEST_F(CalcControllerTest, CancelLeavesNothingRunningAndTheNextRequestPreparesAfresh) {
  window_.confirm = false;
  CalcController c(window_, gate_, Preparations(), Engine());
  c.RequestCalculation(kJob);
  // The set-up had cleared the progress block before the user declined, so the status must read as
  // ended and not as running.
  EXPECT_EQ(Status(), core::kCalcDone);
  EXPECT_TRUE(started_.empty());
  EXPECT_FALSE(window_.timer_running);
  EXPECT_TRUE(window_.timer_periods.empty());
  EXPECT_TRUE(window_.captions.empty());
  EXPECT_EQ(core::CalcLaunched, 0);
  EXPECT_FALSE(c.Active());
  EXPECT_FALSE(gate_.Busy());

  window_.confirm = true;
  c.RequestCalculation(kJob);
  // Kind 0 twice: the set-up precedes the confirmation, so the declined request did one as well,
  // and it is not reused.
  EXPECT_EQ(prepared_, (std::vector<int>{0, 0}));
  EXPECT_EQ(started_.size(), 1u);
  Complete(c);
}

TEST_F(CalcControllerTest, WorkerThatCannotStartIsReportedNotCompleted) {
  fail_start_ = true;
  core::OutputTable[0].Formula.Amounts[0] = 13.0;  // stale candidates that must not be stored
  CalcController c(window_, gate_, Preparations(), Engine());
  c.RequestCalculation(kJob);
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_EQ(Status(), core::kCalcFailed);
  EXPECT_EQ(window_.messages,
            (std::vector<std::string>{"Can not Calculation!!\nThe calculation thread could not be started."}));
  EXPECT_FALSE(window_.timer_running);
  EXPECT_EQ(window_.Caption(), kCalculationCaption);
  EXPECT_EQ(core::CalcLaunched, 0);
  EXPECT_FALSE(c.Active());
  EXPECT_FALSE(gate_.Busy());

  // A tick after the failed start must find no run; taking one would store the 13.0 as a result.
  c.OnTimer();
  EXPECT_TRUE(window_.ended.empty());
  EXPECT_EQ(calc::CalcRefusalReason(), "") << "the reason is shown once";
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 0.0) << "nothing was taken as a result";
}

TEST_F(CalcControllerTest, RunsThatEndWithoutResultShowTheirMessageOnce) {
  struct Case {
    const char* name;
    std::function<void()> effect;
    int final_status;
    bool write_status;
    std::string message;
  };
  // A reason given by the worker goes on a second line; without one the plain text for the status
  // stands. In the last case the worker is gone while the status still says running, which must be
  // reported as an end without a result instead of being polled on.
  const std::vector<Case> cases = {
      {"refused", [] { calc::RefuseCalculation("Too many colorants for the formula."); }, core::kCalcFailed, false,
       "Can not Calculation!!\nToo many colorants for the formula."},
      {"failed", {}, core::kCalcFailed, true, "Can not Calculation!!"},
      {"stopped by itself", {}, core::kCalcStopped, true, "Terminate Calculation!!"},
      {"no final status", {}, 0, false, "Can not Calculation!!\nThe calculation ended without a result."},
  };
  for (const Case& k : cases) {
    FakeWindow window;
    CalcController c(window, gate_, Preparations(), Engine());
    core::OutputTable[0].Formula.Amounts[0] = 0.0;
    worker_.Reset();
    worker_.effect = [&] {
      if (k.effect) k.effect();
      // Every case leaves 8.0 in memory, so a controller that stored whatever stands in the table
      // would put it in the files checked below.
      core::OutputTable[0].Formula.Amounts[0] = 8.0;  // half-made candidates
    };
    worker_.final_status = k.final_status;
    worker_.write_status = k.write_status;
    c.RequestCalculation(kJob);
    window.events.clear();
    Complete(c);
    EXPECT_EQ(window.messages, (std::vector<std::string>{k.message})) << k.name;
    EXPECT_EQ(window.Caption(), kCalculationCaption) << k.name;
    EXPECT_FALSE(window.timer_running) << k.name;
    // The table in memory holds the half-made candidates, so the work is read again and the panels
    // redrawn though there is no result.
    EXPECT_EQ(window.events, (std::vector<std::string>{"reload", "panels"})) << k.name;
    EXPECT_EQ(window.progress_ticks.size(), 0u) << k.name << ": no completed drawing";
    EXPECT_EQ(core::CalcLaunched, 0) << k.name;
    EXPECT_FALSE(gate_.Busy()) << k.name;
    EXPECT_EQ(calc::CalcRefusalReason(), "") << k.name;
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
    EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 0.0) << k.name << ": nothing stored";
  }
}

TEST_F(CalcControllerTest, ResultsGoToTheLaunchingWorkWhenTheCurrentWorkChanged) {
  constexpr int kOther = 7;
  CalcController c(window_, gate_, Preparations(), Engine());
  worker_.effect = [] { core::OutputTable[0].Formula.Amounts[0] = 42.5; };
  int current_at_reload = -1;
  window_.on_reload = [&] { current_at_reload = core::CurrentWork; };
  c.RequestCalculation(kJob);
  // The user opens another work while the worker runs; the job to store for is the one taken at
  // the launch, not this one.
  core::CurrentWork = kOther;
  Complete(c);
  EXPECT_EQ(window_.ended, (std::vector<std::pair<int, int>>{{0, kJob}}));
  EXPECT_EQ(core::CurrentWork, kOther) << "the current work is left as the user set it";
  // The reload serves the work on show, so storing for job 5 must not have switched CurrentWork by
  // the time the window reads it.
  EXPECT_EQ(current_at_reload, kOther);

  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 42.5);
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(kOther, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 0.0);
}

TEST_F(CalcControllerTest, CorrectionTakesTheBestCandidateIntoTheTrialAndStoresIt) {
  constexpr int kTrial = 2;
  core::WorkTable[kJob].CorrectionAutoMode = 1;
  core::WorkTable[kJob].CoatType = 0;
  core::WorkTable[kJob].CorrectionType = 0;  // REMAKE
  core::HistoryTable[kTrial - 1].TrialKind = 2;
  core::CurrentHistoryStep = kTrial;
  worker_.effect = [] {
    core::OutputRecord& best = core::OutputTable[0];
    for (int i = 0; i < core::kGroupedSlots; ++i) best.Formula.Ids[i] = -1;
    best.Formula.Ids[0] = 3, best.Formula.Amounts[0] = 88.0;
    // Geometry g holds 0.25 + g: geometry 2 reads 2.25 in the trial, while geometry 3, 3.25 in the
    // candidate, must stay 0.0 there.
    for (int g = 0; g < 10; ++g) best.PredictedSpectra[g].fill(0.25 + g);
    best.ColourValues[1][2] = 1.75;
    best.ColourValues[1][3] = 9.0;  // the trial keeps its own dE
    best.BatchTotals[0] = 512.0;
  };
  CalcController c(window_, gate_, Preparations(), Engine());
  c.RequestCalculation(kJob);
  ASSERT_EQ(started_, (std::vector<std::string>{"CorrectTwoCoatThread"}));
  core::CurrentHistoryStep = 0;  // the user moved on; the results still go to the trial corrected
  Complete(c);
  EXPECT_EQ(core::CurrentHistoryStep, 0);

  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kJob, kTrial, core::kHistoryRead), 0);
  const core::HistoryRecord& h = core::HistoryTable[kTrial];
  EXPECT_EQ(h.Formula.Ids[0], 3);
  EXPECT_EQ(h.Formula.Amounts[0], 88.0);
  EXPECT_FLOAT_EQ(h.TrialSpectra[2][30], 2.25);
  EXPECT_EQ(h.TrialSpectra[3][0], 0.0) << "only the measured geometries";
  EXPECT_EQ(h.ColourValues[1][2], 1.75);
  EXPECT_EQ(h.ColourValues[1][3], 0.0);
}

TEST_F(CalcControllerTest, DualConditionPartnerGetsItsOwnBlocksAndNeverAWorkOutsideTheTable) {
  struct Case {
    int job;
    int link;
    int partner;  // -1 none
  };
  // Link 1 pairs a work with the next, link 2 with the one before: 5 goes to 6 or to 4. Work 199
  // has no next and work 0 none before, and those must not be reached for as 200 or -1.
  const Case cases[] = {{5, 1, 6}, {5, 2, 4}, {199, 1, -1}, {0, 2, -1}};
  for (const Case& k : cases) {
    core::CurrentWork = k.job;
    core::WorkTable[k.job].TargetSpectra[0][0] = 0.5;
    core::WorkTable[k.job].DualCondition = static_cast<std::int16_t>(k.link);
    // Each case starts from fresh output files: work 6 is given 0.7 in the first case and has to
    // read 0.0 in the second.
    for (const std::string* p : {&core::DataPathTable.OPTdataPath, &core::DataPathTable.OPTCMPLXdataPath})
      Zeros(*p, 1, 0);
    worker_.Reset();
    worker_.effect = [] {
      // The two sides get different numbers, 0.3 and 0.7, so that blocks stored for the wrong work
      // show at once. The 2.5 at index 3 is the partner's own difference value and lands in its
      // ColourValues[0][3].
      core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
      core::PartnerSpectraTable[0][0][0] = 0.7;
      core::PartnerDeltaTable[0][0][3] = 2.5;
    };
    CalcController c(window_, gate_, Preparations(), Engine());
    c.RequestCalculation(k.job);
    Complete(c);
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(k.job, core::kOutputReadAll, 0), 0);
    EXPECT_FLOAT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.3) << k.job;
    // Both neighbours are read, since storing for the wrong side is as much an error as storing
    // nothing: for job 5 with link 1, work 6 must read 0.7 and work 4 must read 0.0.
    for (int w : {k.job - 1, k.job + 1}) {
      if (w < 0 || w >= core::kWorkCount) continue;
      core::ClearOutputData(0);
      ASSERT_EQ(core::AccessOutputData(w, core::kOutputReadAll, 0), 0);
      EXPECT_FLOAT_EQ(core::OutputTable[0].PredictedSpectra[0][0], w == k.partner ? 0.7 : 0.0) << k.job << "->" << w;
      EXPECT_FLOAT_EQ(core::OutputTable[0].ColourValues[0][3], w == k.partner ? 2.5 : 0.0) << k.job << "->" << w;
    }
  }
}

// The standard window's colorant-set check on a few colorants with and without primary data.
class StandardFormulationModeTest : public ::testing::Test {
 protected:
  static constexpr int kJob = 9;
  void SetUp() override {
    // These tables and the ready flag are global and may hold data loaded by another test, so
    // SetUp copies what it changes and TearDown writes it back.
    saved_counts_.assign(core::ColorantCount, core::ColorantCount + core::kColorantCategories);
    saved_ready_ = core::BaseDataReady.load();
    core::BaseDataReady.store(1);  // the optical constants are current
    for (int k = 0; k < core::kColorantCategories; ++k) core::ColorantCount[k] = 8;
    core::ClearWorkSlot(kJob);
    // Presence is read from the first value of each colorant's first set: whatever another test
    // loaded is kept aside, and only the colorants below are present.
    saved_first_.clear();
    // The old value is saved before it is zeroed, in the order of the walk; TearDown relies on the
    // same order, as saved_first_ carries no ids.
    ForEachFirstValue([this](double& v) {
      saved_first_.push_back(v);
      v = 0.0;
    });
    // Present: absorption 1, 3, 5 (standard), 1 and 5 only (solid); metallic 2; pearl 0; flop 4, 6.
    for (int id : {1, 3, 5}) Mark(core::ClLevelSpectraW[id]);
    for (int id : {1, 5}) Mark(core::ClStepSpectraW[id]);
    Mark(core::EmLevelSpectraW[2]);
    Mark(core::EpLevelSpectraW[0]);
    for (int id : {4, 6}) Mark(core::FfLevelSpectraW[id]);
  }
  void TearDown() override {
    std::size_t i = 0;
    ForEachFirstValue([&](double& v) { v = saved_first_[i++]; });
    std::copy(saved_counts_.begin(), saved_counts_.end(), core::ColorantCount);
    core::BaseDataReady.store(saved_ready_);
    core::ClearWorkSlot(kJob);
  }
  // SetUp and TearDown must share this walk. A table that a test marks without its being listed
  // here would be neither zeroed beforehand nor restored, and its data would leak into other
  // tests.
  template <class F>
  static void ForEachFirstValue(F&& f) {
    for (auto* table : {&core::ClLevelSpectraW, &core::EmLevelSpectraW, &core::EpLevelSpectraW, &core::FfLevelSpectraW})
      for (auto& sets : *table) f(sets[0][0][0]);
    for (auto& sets : core::ClStepSpectraW) f(sets[0][0][0]);
  }
  template <std::size_t N>
  static void Mark(core::AngleSpectra (&sets)[N]) {
    sets[0][0][0] = 0.4;
  }
  // Rows run over both formulas, four kinds to each: flop control (3) of formula 1 is row 1 x 4 +
  // 3 = 7. States 1 and 2 both count as selected.
  static void Select(int formula, int kind, std::initializer_list<int> ids, int state = 1) {
    for (int id : ids) core::WorkTable[kJob].SelectionStates[formula * 4 + kind][id] = state;
  }
  static void Ask(int formula, int kind, int count) {
    core::WorkTable[kJob].ColorantCounts[formula * 4 + kind] = count;
  }
  static std::vector<int> Ids() {
    const auto& ids = core::WorkTable[kJob].TargetFormula.Ids;
    return {std::begin(ids), std::end(ids)};
  }

  std::vector<std::int32_t> saved_counts_;
  std::vector<double> saved_first_;
  std::int32_t saved_ready_ = 0;
};

TEST_F(StandardFormulationModeTest, ExactCountsFixTheSelectionAndOneMoreMakesASearch) {
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 0;
  Select(0, core::kAbsorption, {1, 3});
  Select(0, core::kAbsorption, {2}, 2);  // absent: deselected and not counted
  Select(0, core::kFlopControl, {6}, 2);
  Ask(0, core::kAbsorption, 2);
  Ask(0, core::kFlopControl, 1);
  // Two absorption colorants for two asked and one flop control for one leave no choice, so the
  // selection is the formula. Ids are placed by group: absorption 1 and 3 at places 0 and 1, flop
  // control 6 at place 12.
  EXPECT_EQ(StandardFormulationMode(kJob), kCalcModeOneCombination);
  EXPECT_EQ(w.SelectionStates[core::kAbsorption][2], 0);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6, -1, -1}));

  Select(0, core::kMetallic, {2});  // one candidate more than the job asks for
  EXPECT_EQ(StandardFormulationMode(kJob), kCalcModeCombinationSearch);
}

TEST_F(StandardFormulationModeTest, LayeredAndSolidJobsFillTheirOwnSlots) {
  struct Case {
    int coat;
    std::vector<int> ids;
  };
  // Base: absorption 1, 3 (3 lacks solid data), flop 4. Top: absorption 5, metallic 2, pearl 0, flop 6.
  const std::vector<Case> cases = {
      {4, {1, -1, -1, -1, 5, -1, 2, -1, -1, 0, -1, -1, 4, 6, -1}},  // 3 has no solid data
      {5, {1, -1, -1, -1, 5, -1, 2, -1, -1, 0, -1, -1, 4, 6, -1}},
      {6, {1, 3, -1, -1, 5, -1, 2, -1, -1, 0, -1, -1, 4, -1, 6}},
      {7, {1, 3, -1, -1, 5, -1, 2, -1, -1, 0, -1, -1, 4, -1, 6}},
      {3, {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, -1, -1}},
  };
  // Ids takes the lower coat's absorption from place 0 and the upper's from place 4, metallic at
  // 6, pearl at 9 and flop control from 12. The upper coat's flop control 6 goes to place 13 for
  // coats 4 and 5 but to 14 for coats 6 and 7.
  for (const Case& k : cases) {
    core::ClearWorkSlot(kJob);
    core::WorkRecord& w = core::WorkTable[kJob];
    w.CoatType = k.coat;
    Select(0, core::kAbsorption, {1, 3});
    Select(0, core::kFlopControl, {4});
    Select(1, core::kAbsorption, {5});
    Select(1, core::kMetallic, {2});
    Select(1, core::kPearl, {0});
    Select(1, core::kFlopControl, {6});
    const bool candy = k.coat == 6 || k.coat == 7;
    if (candy) {  // the candy's effects are in its base formula
      Select(0, core::kMetallic, {2});
      Select(0, core::kPearl, {0});
    }
    const bool solid_base = k.coat == 3 || k.coat == 4 || k.coat == 5;
    // Absorption 1 and 3 are selected either way, but a solid coat drops 3 for want of solid data,
    // so asking for 1 there matches what is left; asking for 2 would not be an exact count.
    Ask(0, core::kAbsorption, solid_base ? 1 : 2);
    Ask(0, core::kFlopControl, 1);
    if (candy) Ask(0, core::kMetallic, 1), Ask(0, core::kPearl, 1);
    // The upper selections are made for coat 3 as well, with no counts asked; a solid has no upper
    // coat, so they must neither turn the result into a search nor appear in Ids.
    if (k.coat != 3) {
      Ask(1, core::kAbsorption, 1), Ask(1, core::kFlopControl, 1);
      Ask(1, core::kMetallic, 1), Ask(1, core::kPearl, 1);
    }
    EXPECT_EQ(StandardFormulationMode(kJob), kCalcModeOneCombination) << k.coat;
    EXPECT_EQ(Ids(), k.ids) << k.coat;
  }
}

// The second three-coat and candy types may leave their lower coat empty; a lower coat that
// holds more colorants than it asks for is searched, as in every other layered type.
TEST_F(StandardFormulationModeTest, TheLowerCoatOfTypesFiveAndSevenIsCheckedWhenItIsFilled) {
  for (int coat : {5, 7}) {
    SCOPED_TRACE(coat);
    core::ClearWorkSlot(kJob);
    core::WorkTable[kJob].CoatType = coat;
    Select(1, core::kAbsorption, {5});
    Select(1, core::kFlopControl, {6});
    Ask(1, core::kAbsorption, 1);
    Ask(1, core::kFlopControl, 1);
    EXPECT_EQ(StandardFormulationMode(kJob), kCalcModeOneCombination) << "an empty lower coat";
    // Colorants 1 and 5 have both standard and solid data, so neither is dropped for coat 5 or 7
    // and two candidates stand against one asked.
    Select(0, core::kAbsorption, {1, 5});
    Ask(0, core::kAbsorption, 1);
    EXPECT_EQ(StandardFormulationMode(kJob), kCalcModeCombinationSearch) << "two lower colorants for one";
  }
}

TEST_F(StandardFormulationModeTest, SlotJobsTakeBothFormulasInOrder) {
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 108;
  w.TargetSlotFormula.Amounts[7] = 12.0;  // cleared with the rest
  Select(0, core::kAbsorption, {1, 3});
  Select(0, core::kFlopControl, {4});
  Select(1, core::kMetallic, {2}, 2);
  Select(1, core::kFlopControl, {6});
  Ask(0, core::kAbsorption, 2), Ask(0, core::kFlopControl, 1);
  Ask(1, core::kMetallic, 1), Ask(1, core::kFlopControl, 1);
  EXPECT_EQ(StandardFormulationMode(kJob), kCalcModeOneCombination);
  // One list without gaps in place of the fixed groups: layer 0 first, inside a layer by class,
  // then -1 after the last used slot. Metallic has class 1 and flop control class 3, so the
  // classes read 0 0 3 1 3.
  const core::SlotFormula& f = w.TargetSlotFormula;
  const std::vector<int> ids(f.Ids, f.Ids + 6), layers(f.Layers, f.Layers + 5), classes(f.Classes, f.Classes + 5);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 2, 6, -1}));
  EXPECT_EQ(layers, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(classes, (std::vector<int>{0, 0, 3, 1, 3}));
  EXPECT_EQ(f.Amounts[7], 0.0);
}

// Flop-control agent 4 has data at the first geometry only, agent 7 at the second only: the
// geometry the check reads decides which of the two stays selected.
TEST_F(StandardFormulationModeTest, AFlopControlAgentIsLookedForAtTheGeometryAsked) {
  double& second_of_4 = core::FfLevelSpectraW[4][0][1][0];
  double& second_of_7 = core::FfLevelSpectraW[7][0][1][0];
  // The fixture puts back only the first value of each colorant, at geometry 0, so these two at
  // geometry 1 are kept here and restored by hand.
  const double kept[2] = {second_of_4, second_of_7};
  second_of_4 = 0.0;
  second_of_7 = 0.4;
  struct Case {
    int geometry, present, absent;
  };
  for (const Case& k : {Case{0, 4, 7}, Case{1, 7, 4}}) {
    core::ClearWorkSlot(kJob);
    core::WorkTable[kJob].CoatType = 0;
    Select(0, core::kFlopControl, {4, 7});
    Ask(0, core::kFlopControl, 1);
    // Two agents are selected for one asked, so an exact count comes about only when the agent
    // without data at the asked geometry is deselected.
    EXPECT_EQ(StandardFormulationMode(kJob, k.geometry), kCalcModeOneCombination) << k.geometry;
    EXPECT_EQ(core::WorkTable[kJob].SelectionStates[core::kFlopControl][k.absent], 0) << k.geometry;
    EXPECT_EQ(Ids()[core::kFlopSlot0], k.present) << k.geometry;
  }
  second_of_4 = kept[0];
  second_of_7 = kept[1];
}

TEST(CalcConfirmationTest, StandardConfirmationStartsOnlyOnOk) {
  namespace testkit = platform::testkit;
  namespace ui = platform::ui;
  // The script is queued before the call, as the dialog's own loop does not return to the test
  // until it is closed.
  testkit::OnNextModal([](testkit::Driver& d) { d.Click(ui::IDOK); });
  EXPECT_TRUE(ConfirmWithCalculationMessage());
  testkit::OnNextModal([](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
  EXPECT_FALSE(ConfirmWithCalculationMessage());
  testkit::OnNextModal([](testkit::Driver& d) { d.Escape(); });
  EXPECT_FALSE(ConfirmWithCalculationMessage());
  // A script left over would mean that a call returned without opening its dialog.
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
}

}  // namespace
}  // namespace app
