#pragma once
// A fake standard window for the operations' tests: the real work state, busy gate and
// calculation controller over a private data folder with empty work files and database sets;
// the window's drawing recorded; calculation workers the test scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/tests/work_data_fixture.h"
#include "app/mainwindow/work_context.h"
#include "calc/calc_worker.h"
#include "core/data/state/calc_progress.h"
#include "platform/testkit/driver.h"

namespace app::testing {

class FakeStandardWindow : public StandardWindowAccess, public CalcWindowHooks {
 public:
  // What a launched worker does (on the worker thread); nothing by default.
  std::function<void()> worker_body;
  // What WaitForWorker answers; kEnded waits for the real worker.
  WorkerWait wait_answer = WorkerWait::kEnded;
  bool startup_loaded = true;
  bool communication_enabled = true;
  int formulation_mode = kCalcModeCombinationSearch;

  std::vector<std::string> events;
  std::vector<std::string> started;  // worker names
  std::map<int, std::string> texts;
  std::map<int, bool> enabled;

  // Preparations() and Engine() run while the object is still being built. This works because they
  // are needed only for `calc_`, the last member, when all the others already exist.
  FakeStandardWindow() : calc_(*this, gate_, Preparations(), Engine()) {}

  std::string input = "C:\\Corvane\\Communication\\Input";
  std::string output = "C:\\Corvane\\Communication\\Output";

  // StandardWindowAccess
  WorkContext& Work() override { return work_; }
  CalcController& Calc() override { return calc_; }
  BusyGate& Gate() override { return gate_; }
  void Repaint() override { events.emplace_back("repaint"); }
  void RedrawPanels() override { events.emplace_back("panels"); }
  // The kind is recorded as it is at the moment of drawing, so a test can see a value that the
  // operation sets only for that time.
  void DrawFormulaList() override { events.push_back("formula list " + std::to_string(core::WorkProgressKind)); }
  // Unlike the drawing calls this one does real work: it reads the work again and picks the step
  // to show, as the operations depend on the tables afterwards.
  void ReloadCurrentWork() override {
    events.emplace_back("reload");
    work_.Reload();
    work_.PickShownStep();
  }
  void LoadSampleImages(int panel) override { events.push_back("images " + std::to_string(panel)); }
  void DropSampleImages() override { events.emplace_back("drop images"); }
  void RefreshFields() override { events.emplace_back("fields"); }
  // Asking for a control that has no text yet adds an empty entry to the map. A test that expects
  // `texts` to be empty must not read a control first.
  std::string ControlText(int id) override { return texts[id]; }
  void SetControlText(int id, std::string_view text) override { texts[id] = std::string(text); }
  void EnableControl(int id, bool on) override { enabled[id] = on; }
  void UpdateNavigationButtons() override { events.emplace_back("navigation"); }
  void NextTrial() override {
    events.emplace_back("next trial");
    // The step stops at the last index, kHistorySteps - 1, but the event is recorded in either
    // case.
    if (core::CurrentHistoryStep < core::kHistorySteps - 1) ++core::CurrentHistoryStep;
  }
  bool StartupLoaded() const override { return startup_loaded; }
  std::string CommunicationInputFolder() const override { return input; }
  std::string CommunicationOutputFolder() const override { return output; }
  bool CommunicationFolderEnabled() const override { return communication_enabled; }
  WorkerWait WaitForWorker(int timeout_ms) override {
    events.push_back("wait " + std::to_string(timeout_ms));
    // Any other scripted answer is returned at once, while the worker may still be running. This
    // is how a test plays a timeout or a stop without having to wait for one.
    if (wait_answer != WorkerWait::kEnded) return wait_answer;
    return WaitForCalcWorker(timeout_ms);
  }
  void ShrinkAway() override { events.emplace_back("shrink"); }
  void RestoreFromShrink() override { events.emplace_back("restore"); }

  // CalcWindowHooks
  bool ConfirmCalculation() override { return true; }
  void StartPollTimer(int) override { events.emplace_back("timer on"); }
  void StopPollTimer() override { events.emplace_back("timer off"); }
  void DrawProgress() override {}
  void SetCalculationButtonText(std::string_view) override {}
  void ShowMessage(std::string_view text) override { events.push_back("message " + std::string(text)); }
  // Recorded under the same name as RedrawPanels, so "panels" does not tell which of the two calls
  // was made.
  void RedrawResultPanels() override { events.emplace_back("panels"); }
  void PauseAfterStop() override {}
  void PauseBeforeNextWork() override {}
  int ChooseFormulationMode(int) override { return formulation_mode; }

  // The whole text must match, number included: "images 1" is not found by asking for "images".
  bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

 private:
  CalcPreparations Preparations() {
    CalcPreparations p;
    auto start = [](int mode, int) {
      // Mode 0 goes on to start the worker, and any other mode ends with nothing to do. The
      // grouped, slot and solid paths share this rule.
      return PreparationResult{mode == 0 ? PreparationOutcome::kStartWorker : PreparationOutcome::kNothing, {}};
    };
    p.grouped = p.slot = p.solid = start;
    p.convert = [](int) { return PreparationResult{}; };
    return p;
  }
  CalcEngineAccess Engine() {
    // The default access is kept and only two entries are replaced, so everything else the
    // controller asks for is still the real thing.
    CalcEngineAccess a = CalcEngineAccess::Default();
    a.prepare = [](int) {
      core::ClearCalcProgress();
      return true;
    };
    // The thread's name is noted on the calling thread, then a real worker starts that runs
    // `worker_body` in place of the calculation. The body is looked up through `this` when the
    // worker runs, so it has to be set before the start, and this object must outlive the worker.
    a.start = [this](const calc::CalcThread& thread) {
      started.emplace_back(thread.name);
      return calc::StartCalcWorker([this](std::stop_token) {
        if (worker_body) worker_body();
      });
    };
    return a;
  }

  WorkContext work_;
  // The controller gets a reference to the gate, so the gate stands before it: members are built
  // in this order and destroyed in reverse.
  BusyGate gate_;
  CalcController calc_;
};

// The data folder of the operations' tests with the fake window over it.
class StandardTest : public WorkDataTest {
 protected:
  FakeStandardWindow window_;
};

}  // namespace app::testing
