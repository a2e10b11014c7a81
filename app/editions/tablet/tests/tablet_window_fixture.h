#pragma once
// The tablet window's test fixture: the window over the standard window's private data folder,
// run modally past its start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/editions/tablet/tablet_window.h"
#include "app/mainwindow/tests/scripted_worker.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "engine/recipe/job_fields.h"

namespace app::tablet_testing {

namespace testkit = platform::testkit;

// The tablet window over the standard window's private data folder, with a scripted worker
// that waits for the test to let it finish.
class TabletWindowTest : public window_testing::MainWindowTest {
 protected:
  COrbanthDlgKVRS::Hooks TabletHooks() {
    COrbanthDlgKVRS::Hooks h;
    h.loads = StartupLoads();
    h.confirm = [] { return true; };
    h.engine = worker_.Engine();
    h.maker_pairs = [this] { return maker_pairs_; };
    h.pause = [this](int ms) { pauses_.push_back(ms); };
    h.data_folder.clear();  // the fixture's own folder
    return h;
  }
  void Release() { worker_.Release(); }
  void TearDown() override {
    Release();
    std::fill(std::begin(core::TabletOptionSwitches), std::end(core::TabletOptionSwitches), 0);
    std::fill(std::begin(core::CoatTypeChoices), std::end(core::CoatTypeChoices), 0);
    core::TabletOptionA = core::TabletOptionB = core::TabletCalculationEnabled = 0;
    MainWindowTest::TearDown();
  }

  void RunTablet(const std::function<void(testkit::Driver&, COrbanthDlgKVRS&)>& script) {
    RunTablet(TabletHooks(), script);
  }
  void RunTablet(const COrbanthDlgKVRS::Hooks& hooks,
                 const std::function<void(testkit::Driver&, COrbanthDlgKVRS&)>& script) {
    COrbanthDlgKVRS dlg({}, hooks);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      calc::WaitCalcWorker();  // the start-up loader
      ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
      ASSERT_TRUE(dlg.startup_done());
      script(d, dlg);
      if (dlg.IsModalRunning()) d.Click(kvrs_ids::kExit);
    });
  }

  // Work 0 with a measured target and a measured first batch of 10 % of colorant 3 in 1000 g.
  static void MeasuredFirstBatch() {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    engine::BatchSize(w) = 1000.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    for (int i = 0; i < core::kGroupedSlots; ++i) first.Formula.Ids[i] = -1;
    first.Formula.Ids[0] = 3;
    first.Formula.Amounts[0] = 10.0;
    engine::FinalWeight(first) = 1000.0;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.25;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  }

  // A two-coat correction through the formula, on the worker; APPEND, so the additions follow
  // the new formula.
  static void CorrectOnTheWorker() {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 1;
    w.CorrectionAutoMode = 1;
    w.CorrectionType = 1;
  }

  testing::ScriptedWorker worker_;
  std::vector<MakerKeyPair> maker_pairs_;  // the database's car makers and colour codes
  std::vector<int> pauses_;                // the window's pauses, in milliseconds
};

}  // namespace app::tablet_testing
