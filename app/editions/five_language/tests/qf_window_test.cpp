#include "app/editions/five_language/qf_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/tests/formulation_run_fixture.h"
#include "app/mainwindow/tests/send_command.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "core/colour/screen_colours.h"
#include "core/data/records/master_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "engine/optics/grouped_formula.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/texture_prediction.h"
#include "gui/common/message.h"
#include "gui/common/tests/click_table.h"
#include "gui/conditions/option_dialog.h"
#include "gui/database/database_control_dialog.h"
#include "gui/graphs/view3d_state.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/ui/print_dialog.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace id = qf_ids;
using platform::text::CopyToField;

// The five-language window over the standard window's private data folder; the splash is left
// out (the fixture has loaded what it would) and a scripted worker waits for the test.
class QfWindowTest : public window_testing::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    core::CurrentLanguage = 0;
    core::CurrentPaintSystem = 0;
    core::CurrentIndicator = 0;
    core::BaseDataReady.store(1);
    window_testing::WriteText(core::DataFolder + "\\DataBase\\DataBaseInfo.txt", "DB\r\n2026/12/28 10:00\r\n");
  }
  void TearDown() override {
    Release();
    core::CurrentPaintSystem = 0;
    MainWindowTest::TearDown();
  }

  COrbanthDlgQF::Hooks QfHooks() {
    COrbanthDlgQF::Hooks h;
    h.startup = [] {};
    h.confirm = [] { return true; };
    h.pause = [this](int ms) {
      paused_ms_ += ms;
      if (at_pause_) at_pause_();
    };
    h.engine.prepare = [](int) {
      core::ClearCalcProgress();
      return true;
    };
    h.engine.start = [this](const calc::CalcThread& thread) {
      started_.emplace_back(thread.name);
      core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
      return calc::StartCalcWorker([this](std::stop_token stop) {
        std::unique_lock lock(mutex_);
        if (!released_cv_.wait(lock, stop, [this] { return released_; })) return;  // stopped
        core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
      });
    };
    return h;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    calc::WaitCalcWorker();
  }

  void Run(const std::function<void(testkit::Driver&, COrbanthDlgQF&)>& script) {
    COrbanthDlgQF dlg({}, QfHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d, dlg);
      if (dlg.IsModalRunning()) {
        Release();
        d.FireTimer(kQfTimer);
        d.LeftClickAt({400, 620});  // Exit
      }
    });
  }

  // Work 0 with a measured target and a measured first batch of 10 % of colorant 3.
  static void MeasuredFirstBatch(double start_weight) {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = 1;
    engine::BatchSize(w) = 1000.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    std::fill(std::begin(first.Formula.Ids), std::end(first.Formula.Ids), -1);
    first.Formula.Ids[0] = 3;
    first.Formula.Amounts[0] = 10.0;
    engine::WeightBeforeAdding(first) = engine::FinalWeight(first) = start_weight;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.25;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  }

  std::vector<std::string> started_;
  std::mutex mutex_;
  std::condition_variable_any released_cv_;
  bool released_ = false;
  int paused_ms_ = 0;
  std::function<void()> at_pause_;  // what the panel shows during the pause
};

constexpr ui::Point kPreviousWorkEdge{389, 346}, kNextWorkCorner{444, 374};
constexpr ui::Point kCalculationSpot{157, 561}, kSolidSpot{32, 299}, kMetallicSpot{245, 299}, kSpotOne{94, 281};

TEST_F(QfWindowTest, HotSpotsActOnTheirEdgesAndPaintTypeOneMakesSpotsOneToThreeSolid) {
  core::CurrentWork = 5;
  Run([&](testkit::Driver& d, COrbanthDlgQF&) {
    d.LeftClickAt(kPreviousWorkEdge);
    EXPECT_EQ(core::CurrentWork, 4);
    d.LeftClickAt(kNextWorkCorner);
    EXPECT_EQ(core::CurrentWork, 5);
    d.LeftClickAt({388, 346});  // one pixel left of the spot: nothing
    EXPECT_EQ(core::CurrentWork, 5);

    d.LeftClickAt(kSolidSpot);
    EXPECT_EQ(core::WorkTable[5].CoatType, 3);
    d.LeftClickAt(kMetallicSpot);
    EXPECT_EQ(core::WorkTable[5].CoatType, 0);
    d.LeftClickAt(kSpotOne);  // spot 1 has no command of its own
    EXPECT_EQ(core::WorkTable[5].CoatType, 0);

    core::CurrentPaintSystem = 1;
    for (ui::Point p : {kSpotOne, kMetallicSpot}) {
      core::WorkTable[5].CoatType = 0;
      d.LeftClickAt(p);
      EXPECT_EQ(core::WorkTable[5].CoatType, 3);
    }
    // The coat type was stored with the target.
    core::WorkTable[5].CoatType = 0;
    ASSERT_EQ(core::AccessTargetData(5, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[5].CoatType, 3);
  });
  core::CurrentWork = 0;
}

// Held busy, every button, field and hot spot that changes the work is taken and does
// nothing, Exit among them, and so are the solid spots of paint type one.
TEST_F(QfWindowTest, WhileBusyTheButtonsAndHotSpotsDoNothing) {
  core::CurrentWork = 5;
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    {
      BusyGate::Hold hold(dlg.Core().Gate(), BusyActivity::kCommand);
      testing::SendCommands(dlg, {id::kExit,
                                  id::kPreviousWork,
                                  id::kNextWork,
                                  id::kNumber,
                                  id::kPreviousCandidate,
                                  id::kNextCandidate,
                                  id::kPreviousTrial,
                                  id::kNextTrial,
                                  id::kMeasureTarget,
                                  id::kMeasureTrial,
                                  id::kDataClear,
                                  id::kCandidate,
                                  id::kSolid,
                                  id::kMetallic,
                                  id::kSendToDunmark,
                                  id::kCopyTo,
                                  id::kAccuracy,
                                  id::kIlluminant,
                                  id::kConfiguration,
                                  id::kSimulation3,
                                  id::kBrdf,
                                  id::kHistory,
                                  id::kTolerance,
                                  id::kWeighing,
                                  id::kSetMode,
                                  id::kOption,
                                  id::kDatabase,
                                  id::kSearch,
                                  id::kSearchAndCorrection,
                                  id::kPrint,
                                  id::kSetComponents,
                                  id::kReInput,
                                  id::kColourDifference,
                                  id::kType,
                                  id::kPrimaryData,
                                  id::kSubstrate,
                                  id::kSimulation1,
                                  id::kSimulation2});
      testing::SendCommands(
          dlg, {id::kWorkName, id::kTargetVolume, id::kRatio, id::kDeLimit, id::kLayerValue, id::kDataFolder},
          platform::ui::EN_KILLFOCUS);
      testing::SendCommands(dlg, {id::kIdList1, id::kIdList3}, platform::ui::CBN_SELCHANGE);
      // The whole click table, with and without paint system 1's solid spots: on a candidate
      // the calculation spot is Search and Correction, gated as every other spot.
      for (int paint : {0, 1}) {
        core::CurrentPaintSystem = paint;
        for (std::size_t row = 0; row < std::size(kQfHotSpots); ++row)
          if (auto p = gui::testing::PointOfRow(kQfHotSpots, row)) d.LeftClickAt(*p);
      }
      core::CurrentPaintSystem = 0;
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(core::CurrentWork, 5);
      EXPECT_EQ(core::WorkTable[5].CoatType, 0);
      EXPECT_EQ(prompts_.Count(), 0u);
    }
    d.LeftClickAt(kSolidSpot);
    EXPECT_EQ(core::WorkTable[5].CoatType, 3);
  });
  core::CurrentWork = 0;
}

// Every spot presses its hidden button through the map; on a trial only Calculation is ungated,
// so with a run going every other spot changes nothing and Calculation still stops it.
TEST_F(QfWindowTest, WithARunGoingEverySpotButCalculationDoesNothing) {
  MeasuredFirstBatch(1000.0);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    gui::testing::ExpectRowsGated(dlg, kQfHotSpots, {id::kCalculation});
    d.LeftClickAt(kCalculationSpot);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    const int step = core::CurrentHistoryStep, coat = core::WorkTable[0].CoatType;
    ASSERT_NE(step, -1);
    for (int paint : {0, 1}) {
      core::CurrentPaintSystem = paint;
      for (std::size_t row = 0; row < std::size(kQfHotSpots); ++row) {
        const auto p = gui::testing::PointOfRow(kQfHotSpots, row);
        if (!p || gui::HitArea(kQfHotSpots, *p) == id::kCalculation) continue;
        d.LeftClickAt(*p);
        EXPECT_TRUE(dlg.Core().Calc().Active()) << "row " << row;
      }
    }
    core::CurrentPaintSystem = 0;
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::CurrentHistoryStep, step);
    EXPECT_EQ(core::WorkTable[0].CoatType, coat);
    EXPECT_EQ(prompts_.Count(), 0u);
    EXPECT_TRUE(dlg.IsModalRunning());
    d.LeftClickAt(kCalculationSpot);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
  });
}

// The hidden Accuracy button does nothing; the window's key shows the summary.
TEST_F(QfWindowTest, AccuracySummaryIsOnItsKeyNotOnTheHiddenButton) {
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    testing::SendCommands(dlg, {id::kAccuracy});
    EXPECT_EQ(prompts_.Count(), 0u);
    d.PressKey(kQfAccuracyKey);
    ASSERT_EQ(prompts_.Count(), 1u);
    EXPECT_EQ(prompts_.Texts()[0], "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00");
  });
}

// The three sample pictures come with the work, picture 1 again with the shown candidate.
TEST_F(QfWindowTest, SamplePicturesFollowTheWorkAndTheShownCandidate) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  const std::string files[2] = {gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 0, 0, 0, 2),
                                gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 1, 0, 1, 0)};
  for (const std::string& file : files) {
    const std::filesystem::path host = platform::fs::HostPath(file);
    std::filesystem::create_directories(host.parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(2, 2).Save(host)) << file;
  }
  Run([&](testkit::Driver&, COrbanthDlgQF& dlg) {
    ASSERT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(dlg.SampleImageLoaded(0), 0);  // no target picture
    EXPECT_EQ(dlg.SampleImageLoaded(1), 0);
    EXPECT_EQ(dlg.SampleImageLoaded(2), 1);  // the target's variant 2
    testing::SendCommands(dlg, {id::kNextCandidate});
    EXPECT_EQ(dlg.SampleImageLoaded(1), 1);
  });
  for (const std::string& file : files) std::filesystem::remove(platform::fs::HostPath(file));
}

// A typed target volume is stored with one decimal, whatever its width, and a shown step
// takes it as its start and final weight.
TEST_F(QfWindowTest, TypedTargetVolumeIsStoredWithOneDecimal) {
  struct Case {
    const char* typed;
    double stored;
    const char* shown;
  };
  MeasuredFirstBatch(1000.0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    for (const Case c :
         {Case{"500", 500.0, " 500.0"}, Case{"12.34", 12.3, "  12.3"}, Case{"2500.06", 2500.1, "2500.1"}}) {
      SCOPED_TRACE(c.typed);
      d.Type(id::kTargetVolume, c.typed);
      d.Leave(id::kTargetVolume);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), c.stored);
      EXPECT_EQ(d.Text(id::kTargetVolume), c.shown);
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
      EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), c.stored);
      ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), c.stored);
    }
    // The hidden edits keep one decimal as well and are stored with the target.
    core::WorkRecord& w = core::WorkTable[0];
    for (int edit : {id::kRatio, id::kDeLimit, id::kLayerValue}) {
      d.Control(edit).SetWindowText("12.34");
      testing::SendCommands(dlg, {edit}, platform::ui::EN_KILLFOCUS);
      EXPECT_EQ(d.Text(edit), "  12.3");
    }
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(w), 12.3);
    EXPECT_DOUBLE_EQ(w.HidingPowerValue, 12.3);
    EXPECT_FLOAT_EQ(w.JobFloats5240[0], 12.3f);
    // What no field keeps is refused with the message, the field and the value as they were:
    // a negative weight, ratio or limit, a number past the edit's 15 characters or the float.
    struct Refusal {
      int edit;
      const char* typed;
      const char* message;
    };
    const char* const kNegative = "Enter a number of at least 0.";
    const Refusal refusals[] = {
        {id::kTargetVolume, "-2", kNegative},
        {id::kTargetVolume, "1e308", "Enter a number."},
        {id::kTargetVolume, "1234567890123,45", "Enter no more than 15 characters."},
        {id::kRatio, "-2", kNegative},
        {id::kDeLimit, "-1", kNegative},
        {id::kLayerValue, "3.4e39", "Enter a number."},
    };
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(r.typed);
      prompts_.Clear();
      const std::string before = d.Text(r.edit);
      d.Control(r.edit).SetWindowText(r.typed);
      testing::SendCommands(dlg, {r.edit}, platform::ui::EN_KILLFOCUS);
      EXPECT_EQ(d.Text(r.edit), before);
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{r.message});
    }
    EXPECT_DOUBLE_EQ(engine::BatchSize(w), 2500.1);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(w), 12.3);
    EXPECT_DOUBLE_EQ(w.HidingPowerValue, 12.3);
    EXPECT_FLOAT_EQ(w.JobFloats5240[0], 12.3f);
  });
}

// A primary-data check left open by an earlier window no longer steers the kernels, and the
// hidden lists and captions exist as command targets.
TEST_F(QfWindowTest, StartUpClearsTheCheckModeAndMakesTheHiddenControls) {
  core::PrimaryDataCheckActive.store(1);
  Run([&](testkit::Driver& d, COrbanthDlgQF&) {
    EXPECT_EQ(core::PrimaryDataCheckActive.load(), 0);
    for (int hidden : {id::kIdList2, id::kIdList4, id::kCaption1, id::kCaption2}) {
      SCOPED_TRACE(hidden);
      EXPECT_FALSE(d.Control(hidden).IsWindowVisible());
    }
  });
}

TEST_F(QfWindowTest, WorkPagerStopsAtBothEnds) {
  for (int start : {0, 199}) {
    core::CurrentWork = start;
    Run([&](testkit::Driver& d, COrbanthDlgQF&) {
      d.LeftClickAt(start == 0 ? kPreviousWorkEdge : kNextWorkCorner);
      EXPECT_EQ(core::CurrentWork, start);
    });
  }
  core::CurrentWork = 0;
}

// The window stores the target as it changes it, and sets the coat type of a search's first hit
// just before it loads the work's results: a load keeps the target in hand.
TEST_F(QfWindowTest, LoadingAWorkKeepsTheTargetInHand) {
  core::WorkRecord& w = core::WorkTable[1];
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  ASSERT_EQ(core::AccessTargetData(1, core::kTargetWrite), 0);
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  Run([&](testkit::Driver& d, COrbanthDlgQF&) {
    d.LeftClickAt(kNextWorkCorner);
    ASSERT_EQ(core::CurrentWork, 1);
    EXPECT_EQ(w.CoatType, core::GroupedCoatTypeOf(core::CoatFamily::kSolid));
  });
  core::CurrentWork = 0;
}

TEST_F(QfWindowTest, CalculationRunsFromItsHotSpotOnlyAndHoldsTheWorkUntilCollected) {
  MeasuredFirstBatch(1000.0);
  core::WorkTable[0].CorrectionAutoMode = 1;  // through the formula, on the worker
  core::WorkTable[0].CorrectionType = 0;
  // Image statistics on the target and the trial, but no sparkle grade: spectra alone.
  core::WorkTable[0].ImageStats.Rows[0][0][0] = 0.5f;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryTable[0].ImageStats.Rows[0][3][0] = 0.5f;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    d.Click(id::kCalculation);  // the button itself (or Return) does nothing
    d.Enter();
    EXPECT_TRUE(started_.empty());

    d.LeftClickAt(kCalculationSpot);
    ASSERT_EQ(started_, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::TextureKind, 0);
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcRunning);
    EXPECT_EQ(d.TimerInterval(kQfTimer), 1000u);
    EXPECT_EQ(d.Text(id::kCalculation), "Calc Terminate");
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    // The job's settings were rewritten for the run: angle weights, criterion on.
    EXPECT_EQ(core::WorkTable[0].AngleWeights[2], 100);
    EXPECT_EQ(core::WorkTable[0].PriorityOn, 1);

    // While it runs nothing changes the work.
    d.LeftClickAt(kNextWorkCorner);
    d.LeftClickAt(kSolidSpot);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, 1);
    // The correction banner turns into the search banner at the first tick, which then blinks.
    EXPECT_EQ(dlg.main_window_mode(), 2);
    for (int expected : {1, 0, 1}) {
      ASSERT_TRUE(d.FireTimer(kQfTimer));
      EXPECT_EQ(dlg.main_window_mode(), expected);
    }
    EXPECT_EQ(dlg.last_banner(), "Please wait, search in progress...");

    Release();
    ASSERT_TRUE(d.FireTimer(kQfTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_FALSE(d.TimerRunning(kQfTimer));
    EXPECT_EQ(d.Text(id::kCalculation), "Calculation");
    EXPECT_EQ(dlg.main_window_mode(), 0);
    d.LeftClickAt(kNextWorkCorner);
    EXPECT_EQ(core::CurrentWork, 1);
  });
  core::CurrentWork = 0;
}

// A finished run recomputes the solid flag from a grouped coat type only; any other keeps it.
TEST_F(QfWindowTest, FinishedRunKeepsTheSolidFlagOfAnUngroupedCoatType) {
  MeasuredFirstBatch(1000.0);
  core::WorkTable[0].CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    ASSERT_EQ(dlg.solid_work_flag(), 1);
    d.LeftClickAt(kCalculationSpot);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    core::WorkTable[0].CoatType = 200;  // a slot coat type, outside the grouped ones
    Release();
    ASSERT_TRUE(d.FireTimer(kQfTimer));
    ASSERT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.solid_work_flag(), 1);
  });
}

// Taking an entry from the database shows its step 0, which the trial "<" can leave; a
// cancelled database window leaves the button as it was.
TEST_F(QfWindowTest, DatabaseEntryTakenEnablesThePreviousTrial) {
  for (const int answer : {ui::IDCANCEL, ui::IDOK}) {
    testkit::ModalAnswers answers;
    answers.Answer(gui::database::kDatabaseControlDialogId, [answer] {
      if (answer == ui::IDOK) core::CurrentHistoryStep = 0;
      return answer;
    });
    Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      ASSERT_FALSE(d.Enabled(id::kPreviousTrial));
      testing::SendCommand(dlg, id::kDatabase);
      EXPECT_EQ(d.Enabled(id::kPreviousTrial), answer == ui::IDOK);
    });
    EXPECT_EQ(answers.Answered(), (std::vector<int>{gui::database::kDatabaseControlDialogId}));
    core::CurrentHistoryStep = -1;
  }
}

TEST_F(QfWindowTest, SecondPressOnTheSpotStopsTheRun) {
  MeasuredFirstBatch(1000.0);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    d.LeftClickAt(kCalculationSpot);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    // The stopped run's panel: the first stage row's bar frame (row 21 of 16 pixels).
    std::optional<platform::gfx::Color> frame;
    at_pause_ = [&] { frame = d.Pixel(id::kFormulaPanel, 119, 16 * 21 - 3); };
    ASSERT_GT(dlg.GetDlgItem(id::kFormulaPanel).GetClientRect().bottom, 16 * 21 + 14);
    d.LeftClickAt(kCalculationSpot);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
    EXPECT_EQ(dlg.last_banner(), "Terminate Calculation!!");
    EXPECT_EQ(frame, platform::gfx::RGB(80, 80, 10));
    EXPECT_EQ(paused_ms_, 1000);
    EXPECT_EQ(d.Text(id::kCalculation), "Calculation");
  });
}

// A manual calculation computes on the window's own thread, so the panel shows each stage as
// the preparation reports it, while the window is open: black, the title row and the process
// line, the row between the absorption and metallic names empty; other stages leave it alone.
// (Spot 9 reaches the formulation only with a trial shown, so the stages are reported here
// as the preparation reports them.)
TEST_F(QfWindowTest, TheStagesOfAManualCalculationAreDrawnOnThePanel) {
  calc::WorkingFormula f;
  f.PutOnly(0, 3, 10.0);
  {
    COrbanthDlgQF dlg({}, QfHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      ASSERT_GT(dlg.GetDlgItem(id::kFormulaPanel).GetClientRect().bottom, 16 * 21 + 14);
      // Whether any pixel of the panel rows [top, top + 14) is not black.
      const auto inked = [&](int top) {
        for (int y = top; y < top + 14; ++y)
          for (int x = 16; x < 160; ++x)
            if (d.Pixel(id::kFormulaPanel, x, y) != platform::gfx::RGB(0, 0, 0)) return true;
        return false;
      };
      const platform::gfx::Color idle = d.Pixel(id::kFormulaPanel, 2, 2);
      ShowPreparationStage(kConvertInitialStage, f);
      EXPECT_EQ(d.Pixel(id::kFormulaPanel, 2, 2), idle);
      for (const std::string_view stage : {kManualInitialStage, kManualFinalStage}) {
        SCOPED_TRACE(stage);
        ShowPreparationStage(stage, f);
        EXPECT_EQ(d.Pixel(id::kFormulaPanel, 2, 2), platform::gfx::RGB(0, 0, 0));
        EXPECT_TRUE(inked(16));
        EXPECT_FALSE(inked(16 * 8));
        EXPECT_TRUE(inked(16 * 21));
      }
      d.LeftClickAt({400, 620});  // Exit
    });
  }
  // A closed window is no longer told.
  ShowPreparationStage(kManualInitialStage, f);
}

// A press on a step that has nothing to calculate still rewrites the job's settings for the
// target and stores them, and leaves the window as it was.
TEST_F(QfWindowTest, CalculationOnAStepWithNothingToDoStillStoresTheJobsSettings) {
  MeasuredFirstBatch(1000.0);
  core::HistoryTable[0].TrialKind = 1;  // formula set, not measured: nothing to correct
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  core::WorkTable[0].AngleWeights[2] = 5;
  core::WorkTable[0].PriorityOn = 0;
  core::WorkTable[0].PriorityIntensities[0] = 5;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    d.LeftClickAt(kCalculationSpot);
    EXPECT_TRUE(started_.empty());
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.main_window_mode(), 0);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(core::WorkTable[0].AngleWeights[2], 100);
    core::WorkTable[0].PriorityOn = 0;
    core::WorkTable[0].PriorityIntensities[0] = 5;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].PriorityOn, 1) << "stored";
    EXPECT_EQ(core::WorkTable[0].PriorityIntensities[0], 100) << "stored";
  });
}

// Set Components on a correction step: the kind of target data follows the target's spectrum
// and image values alone, a sparkle grade or not; a target with neither is refused.
TEST_F(QfWindowTest, SetComponentsOfACorrectionTakesTheTargetDataKindFromSpectrumAndImages) {
  struct Case {
    double spectrum;
    float image, sparkle;
    bool solid;
    int kind;
  };
  const Case cases[] = {{0.5, 0.0f, 0.0f, false, 0}, {0.5, 0.0f, 3.0f, false, 0}, {0.5, 2.0f, 3.0f, false, 1},
                        {0.0, 2.0f, 0.0f, false, 2}, {0.0, 2.0f, 3.0f, false, 2}, {0.0, 0.0f, 3.0f, false, -1},
                        {0.5, 2.0f, 3.0f, true, 0}};
  int opened_kind = -9;
  answers_.Answer(gui::selection::kCorrectionSelectDialogId, [&] {
    opened_kind = core::TextureKind;
    return platform::ui::IDCANCEL;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.spectrum << " " << c.image << " " << c.sparkle << " " << c.solid);
    opened_kind = -9;
    const std::size_t shown = prompts_.Texts().size();
    Run([&](testkit::Driver&, COrbanthDlgQF& dlg) {
      core::WorkRecord& w = core::WorkTable[0];
      w.TargetSpectra[0][0] = c.spectrum;
      w.ImageStats.Rows[0][0][0] = c.image;
      w.TextureValues[core::kTextureSg15] = c.sparkle;
      w.CoatType = c.solid ? core::GroupedCoatTypeOf(core::CoatFamily::kSolid)
                           : core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
      core::CurrentHistoryStep = 1;
      testing::SendCommands(dlg, {id::kSetComponents});
      core::CurrentHistoryStep = -1;
    });
    // A refusal opens nothing and says why.
    const bool refused = c.kind == -1;
    EXPECT_EQ(opened_kind, refused ? -9 : c.kind);
    ASSERT_EQ(prompts_.Texts().size(), shown + (refused ? 1 : 0));
    if (refused) {
      EXPECT_EQ(prompts_.Texts().back(), "Nothing Target Information.");
      EXPECT_EQ(core::TextureKind, -1);
    }
  }
}

TEST_F(QfWindowTest, WeightCorrectionInTheWindowRefusesAnEmptyBatch) {
  struct Case {
    double start_weight;
    bool corrected;
  };
  for (const Case c : {Case{0.0, false}, Case{1000.0, true}}) {
    SCOPED_TRACE(c.start_weight);
    MeasuredFirstBatch(c.start_weight);
    core::WorkRecord& w = core::WorkTable[0];
    w.CorrectionAutoMode = 0;  // in the window
    w.CorrectionType = 1;      // by weight
    w.AppendMode = 4;          // Simple Scale Up: no optimisation
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    prompts_.Clear();
    Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
      d.LeftClickAt(kCalculationSpot);
      EXPECT_FALSE(dlg.Core().Calc().Active());
      EXPECT_TRUE(started_.empty());
    });
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    const core::HistoryRecord& step = core::HistoryTable[1];
    if (c.corrected) {
      EXPECT_EQ(prompts_.Count(), 0u);
      EXPECT_EQ(step.TrialKind, 1);
      // 1000 g up to 1000 g: nothing to add.
      EXPECT_EQ(engine::GroupedAdditions(core::HistoryTable[1])[0], 0.0);
      EXPECT_EQ(engine::FinalWeight(core::HistoryTable[1]), 1000.0);
    } else {
      EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Weight Setting is Wrong!"}));
      EXPECT_EQ(step.TrialKind, -1);  // prepared as the trial ">" makes it, not corrected
      EXPECT_EQ(step.TrialSpectra[0][0], 0.0);
    }
  }
}

TEST_F(QfWindowTest, CorrectedStepTakesTheTextureOfItsOwnFormulaWhenTheTargetHasSparkle) {
  struct Case {
    float target_sg15;
    bool predicted;
  };
  for (const Case c : {Case{4.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.target_sg15);
    MeasuredFirstBatch(1000.0);
    core::WorkRecord& w = core::WorkTable[0];
    w.TextureValues[core::kTextureSg15] = c.target_sg15;
    w.CorrectionAutoMode = 0;  // in the window
    w.CorrectionType = 1;      // by weight
    w.AppendMode = 4;          // Simple Scale Up: the formula stays
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    // Step 1 not made yet, with texture figures left from an earlier run.
    core::HistoryRecord& stale = core::HistoryTable[1];
    stale = core::HistoryRecord{};
    std::fill(std::begin(stale.TextureValues), std::end(stale.TextureValues), 99.0f);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    Run([&](testkit::Driver& d, COrbanthDlgQF&) { d.LeftClickAt(kCalculationSpot); });
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    const core::HistoryRecord& step = core::HistoryTable[1];
    ASSERT_EQ(step.TrialKind, 1);
    if (c.predicted) {
      core::TextureValues expected{};
      engine::PredictTexture(engine::GroupsOf(step.Formula), expected, w.SubstrateSpectra[2].data());
      for (int i = 0; i < 10; ++i) EXPECT_EQ(step.TextureValues[i], expected[i]) << i;
    } else {
      EXPECT_EQ(step.TextureValues[0], 99.0f);  // nothing matched in texture: left alone
    }
  }
}

// A re-formulation aims at the job's colorant ratio, not at the total of the trial it corrects:
// REMAKE, and the APPEND kinds that optimise freely. The job asks 80 %.
TEST_F(QfWindowTest, AReformulatedStepSumsToTheJobsRatio) {
  struct Case {
    const char* name;
    int correction_type, append_kind;
    double first;  // the trial's first amount, beside 40 %
  };
  // Adding to a batch needs room for the other materials: those trials were mixed at 90 %.
  for (const Case c : {Case{"REMAKE", 0, 0, 60.0}, Case{"Append without Limit", 1, 1, 50.0},
                       Case{"Up to Limit with Dump", 1, 3, 50.0}}) {
    SCOPED_TRACE(c.name);
    MeasuredFirstBatch(1000.0);
    core::WorkRecord& w = core::WorkTable[0];
    w.CorrectionAutoMode = 0;  // in the window
    w.CorrectionType = c.correction_type;
    w.AppendMode = c.append_kind;
    engine::BatchSize(w) = 2000.0;
    engine::JobRatioPercent(w) = 80.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::HistoryRecord& mixed = core::HistoryTable[1];
    mixed = core::HistoryTable[0];
    mixed.Formula.Ids[1] = 4;
    mixed.Formula.Amounts[0] = c.first, mixed.Formula.Amounts[1] = 40.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    core::HistoryTable[2] = core::HistoryRecord{};
    ASSERT_EQ(core::AccessHistoryData(0, 2, core::kHistoryWrite), 0);
    Run([&](testkit::Driver& d, COrbanthDlgQF&) {
      core::CurrentHistoryStep = 2;
      d.LeftClickAt(kCalculationSpot);
    });
    ASSERT_EQ(core::AccessHistoryData(0, 2, core::kHistoryRead), 0);
    const core::HistoryRecord& step = core::HistoryTable[2];
    ASSERT_EQ(step.TrialKind, 1);
    EXPECT_NEAR(step.Formula.Amounts[0] + step.Formula.Amounts[1], 80.0, 1e-6);
  }
}

// The initial-charge warning of a correction by weight is dialog 160, shown modally, not a box.
TEST_F(QfWindowTest, InitialChargeWarningIsItsOwnDialog) {
  MeasuredFirstBatch(1000.0);
  core::WorkRecord& w = core::WorkTable[0];
  w.CorrectionAutoMode = 0;  // in the window
  w.CorrectionType = 1;      // by weight
  w.AppendMode = 0;          // Append with Limit
  w.WarningMessage = 1;
  engine::BatchSize(w) = 2000.0;
  // Three geometries of a light target, which the fixture's colorant predicts nowhere near.
  core::MeasureConditions.GeometryCount = 3;
  for (int g = 0; g < 3; ++g) std::fill(w.TargetSpectra[g].begin(), w.TargetSpectra[g].end(), 0.8);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  testkit::ModalAnswers answers;
  double shown_level = -1.0;
  answers.Answer(gui::kMessageDialogId, [&] {
    shown_level = core::FinalDeLevel;
    return ui::IDOK;
  });
  prompts_.Clear();
  Run([&](testkit::Driver& d, COrbanthDlgQF&) { d.LeftClickAt(kCalculationSpot); });
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  ASSERT_EQ(core::HistoryTable[1].TrialKind, 1);
  ASSERT_GT(core::FinalDeLevel, 1.5) << "the fixture's trial is far from its target";
  EXPECT_EQ(answers.Answered(), std::vector<int>{gui::kMessageDialogId});
  EXPECT_EQ(shown_level, core::FinalDeLevel);
  EXPECT_EQ(prompts_.Count(), 0u);
}

TEST_F(QfWindowTest, NextTrialStepsUpToThreeAndAsksBeforeChangingCandidate) {
  core::WorkRecord& w = core::WorkTable[0];
  engine::BatchSize(w) = 500.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  core::OutputTable[2].Formula.Ids[0] = 7;
  core::OutputTable[2].Formula.Amounts[0] = 20.0;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  StoreStep(0, 0, 1);              // empty, but made from candidate 1 before
  const ui::Point next{312, 563};  // below the Candidate spot, which is tested first
  Run([&](testkit::Driver& d, COrbanthDlgQF&) {
    core::CurrentOutput = 2;
    prompts_.Answer(ui::IDNO);
    d.LeftClickAt(next);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Are you sure (Do you change candidate No.) ?"}));

    prompts_.Answer(ui::IDYES);
    d.LeftClickAt(next);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_EQ(first.Formula.Ids[0], 7);
    EXPECT_EQ(StepSourceCandidate(first), 2);
    EXPECT_EQ(engine::WeightBeforeAdding(first), 500.0);
    EXPECT_EQ(first.TrialKind, -1);

    // An unmeasured step goes no further; measured ones up to step 3.
    d.LeftClickAt(next);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    for (int step = 0; step < 3; ++step) {
      core::HistoryTable[step].TrialKind = 2;
      engine::FinalWeight(core::HistoryTable[step]) = 600.0 + step;
      d.LeftClickAt({400, 580});
      EXPECT_EQ(core::CurrentHistoryStep, step + 1);
      EXPECT_EQ(engine::WeightBeforeAdding(core::HistoryTable[step + 1]), 600.0 + step);
    }
    core::HistoryTable[3].TrialKind = 2;
    d.LeftClickAt(next);
    EXPECT_EQ(core::CurrentHistoryStep, 3);
  });
}

TEST_F(QfWindowTest, SearchChecksTheTargetFirstAndKeepsTheCandidatesWithoutAHit) {
  core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
  core::OutputTable[0].Formula.Ids[0] = 5;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    ASSERT_EQ(dlg.solid_work_flag(), 0);
    core::WorkTable[0].CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
    core::WorkTable[0].PriorityOn = 1;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    d.LeftClickAt({32, 561});  // hot spot 18, Search: the target is not measured
    EXPECT_EQ(dlg.main_window_mode(), 0);
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 5);
    // The presets, the criterion judged on the solid it was and the window's finish kind are
    // stored with the work all the same.
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[0], 70);
    EXPECT_EQ(core::WorkTable[0].AngleWeights[4], 90);
    EXPECT_EQ(core::WorkTable[0].PriorityOn, 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat));
    core::WorkTable[0].TargetSpectra[0][0] = 0.5;  // measured, but the database is empty
    d.LeftClickAt({148, 594});
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 5) << "the stored candidates come back";
    EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[0], 70) << "the presets stay with the work";
  });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Target Color not Measure.", "Nothing Data.     "}));
  EXPECT_TRUE(started_.empty());
}

TEST_F(QfWindowTest, ReInputOpensTheEntryOfTheShownFormulaAndTotalsIt) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& c = core::OutputTable[0];
  std::fill(std::begin(c.Formula.Ids), std::end(c.Formula.Ids), -1);
  c.Formula.Ids[0] = 6, c.Formula.Amounts[0] = 40.0;
  c.Formula.Ids[1] = 2, c.Formula.Amounts[1] = 20.04;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  testkit::ModalAnswers answers;
  answers.AnswerNext(138, [] {
    core::ReinputExchange.amounts[0] = 30.0;
    return ui::IDOK;
  });
  answers.AnswerNext(175, [] { return ui::IDCANCEL; });  // a convert-mode work enters its own formula
  Run([&](testkit::Driver&, COrbanthDlgQF& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    dlg.OnReInput();  // a hidden button: no hot spot reaches it
    EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 30.0);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 50.0);
    core::WorkTable[0].CalculationMode = 1000;
    dlg.OnReInput();
  });
  EXPECT_EQ(answers.Answered(), (std::vector<int>{138, 175}));
}

// Tolerance edits the work's own record in the tolerance dialog; OK stores the target.
TEST_F(QfWindowTest, ToleranceEditsTheWorksRecordAndOkStoresIt) {
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  testkit::ModalAnswers answers;
  answers.AnswerNext(gui::tolerance::kToleranceDialogId, [] { return ui::IDOK; });
  Run([&](testkit::Driver&, COrbanthDlgQF& dlg) {
    core::WorkTable[0].Tolerance.GravFactor[0] = 70;  // not stored yet
    testing::SendCommand(dlg, id::kTolerance);
  });
  EXPECT_EQ(answers.Answered(), (std::vector<int>{gui::tolerance::kToleranceDialogId}));
  core::WorkTable[0].Tolerance.GravFactor[0] = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[0], 70);
}

// A convert-mode or hiding-power work without a trial enters the work's own formula: the
// candidate stays as calculated and the work's ratio is the entered total.
TEST_F(QfWindowTest, ReInputOfAConvertModeWorkEditsTheWorksOwnFormula) {
  for (const int mode : {1000, 2}) {
    SCOPED_TRACE(mode);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.CalculationMode = static_cast<std::int16_t>(mode);
    std::fill(std::begin(w.TargetFormula.Ids), std::end(w.TargetFormula.Ids), -1);
    w.TargetFormula.Ids[0] = 4, w.TargetFormula.Amounts[0] = 12.0;
    w.FormulaSlotFlags[0] = 1;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::OutputRecord& c = core::OutputTable[0];
    std::fill(std::begin(c.Formula.Ids), std::end(c.Formula.Ids), -1);
    c.Formula.Ids[0] = 6, c.Formula.Amounts[0] = 40.0;
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    testkit::ModalAnswers answers;
    double offered = 0.0;
    answers.AnswerNext(175, [&] {
      offered = core::ReinputExchange.amounts[0];
      core::ReinputExchange.amounts[0] = 15.34;
      core::ReinputExchange.ids[1] = 3, core::ReinputExchange.amounts[1] = 5.0;
      return ui::IDOK;
    });
    Run([&](testkit::Driver&, COrbanthDlgQF& dlg) { dlg.OnReInput(); });
    EXPECT_EQ(answers.Answered(), (std::vector<int>{175}));
    EXPECT_DOUBLE_EQ(offered, 12.0);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_DOUBLE_EQ(core::WorkTable[0].TargetFormula.Amounts[0], 15.34);
    EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[1], 3);
    EXPECT_EQ(core::WorkTable[0].FormulaSlotFlags[0], 0);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 20.3);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
    EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 40.0);
  }
}

// After a simulation's OK the shown step is predicted again and stored; only a measured step
// becomes a formula-set one, a prepared one stays prepared.
TEST_F(QfWindowTest, SimulationOkMakesOnlyAMeasuredStepFormulaSet) {
  struct Case {
    int kind_before, kind_after;
  };
  for (const Case c : {Case{2, 1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.kind_before);
    MeasuredFirstBatch(1000.0);
    core::HistoryTable[0].TrialKind = static_cast<std::int16_t>(c.kind_before);
    core::HistoryTable[0].TrialSpectra[0][0] = 0.25;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    testkit::ModalAnswers answers;
    answers.AnswerNext(130, [] { return ui::IDOK; });
    Run([&](testkit::Driver&, COrbanthDlgQF& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      dlg.OnSimulation2();
    });
    EXPECT_EQ(answers.Answered(), (std::vector<int>{130}));
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, c.kind_after);
    EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.0) << "predicted again (no colorant data here)";
  }
}

TEST_F(QfWindowTest, ThePrintSpotPrintsTheSheetOnThePrinterChosen) {
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("qf-window-print-test-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  ui::InstallPrinterChooser([&](const ui::PrintRequest&) {
    ui::PrintChoice c;
    c.print_to_file = true;
    c.output_file = pdf.string();
    return std::optional<ui::PrintChoice>(c);
  });
  Run([&](testkit::Driver& d, COrbanthDlgQF&) { d.LeftClickAt({173, 610}); });  // hot spot 14
  ui::InstallPrinterChooser({});
  EXPECT_TRUE(std::filesystem::exists(pdf));
  std::filesystem::remove(pdf);
}

// Without the installation's pictures the drawn buttons are the face; a new language in the
// options must not leave the window blank.
TEST_F(QfWindowTest, ANewLanguageKeepsTheDrawnButtonsWithoutThePicture) {
  constexpr ui::Point kInsideSolid{60, 314}, kInsideExit{390, 626};
  testkit::ModalAnswers answers;
  answers.AnswerNext(gui::conditions::kOptionDialogId, [] {
    core::CurrentLanguage = 2;
    return ui::IDOK;
  });
  Run([&](testkit::Driver& d, COrbanthDlgQF&) {
    d.Paint();
    const platform::gfx::Color solid = d.Pixel(kInsideSolid.x, kInsideSolid.y);
    const platform::gfx::Color exit = d.Pixel(kInsideExit.x, kInsideExit.y);
    ASSERT_NE(solid, d.Pixel(10, 200));  // a button, not the bare face
    EXPECT_EQ(d.Pixel(4, 4), d.Pixel(10, 200)) << "the drawing surface's corner shows the face";
    d.LeftClickAt({300, 626});  // hot spot 15: Option
    ASSERT_EQ(core::CurrentLanguage, 2);
    d.Paint();
    EXPECT_EQ(d.Pixel(kInsideSolid.x, kInsideSolid.y), solid);
    EXPECT_EQ(d.Pixel(kInsideExit.x, kInsideExit.y), exit);
  });
  EXPECT_EQ(answers.Answered(), std::vector<int>{gui::conditions::kOptionDialogId});
}

TEST_F(QfWindowTest, DataClearEmptiesEveryRecordOfTheWork) {
  core::WorkTable[0].TargetSpectra[0][0] = 0.5;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputTable[99].PredictedSpectra[0][0] = 0.3;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  StoreStep(9, 2);
  StoreStep(0, 2);
  Run([&](testkit::Driver& d, COrbanthDlgQF&) {
    ASSERT_EQ(core::CurrentHistoryStep, 3);  // step 9 held to the last the window pages to
    ASSERT_TRUE(d.Type(id::kTargetVolume, "512.3"));
    ASSERT_TRUE(d.Leave(id::kTargetVolume));
    prompts_.Answer(ui::IDNO);
    d.LeftClickAt({1062, 40});
    EXPECT_EQ(core::CurrentHistoryStep, 3);
    EXPECT_EQ(d.Text(id::kTargetVolume), " 512.3");
    prompts_.Answer(ui::IDYES);
    d.LeftClickAt({1146, 16});
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CurrentOutput, 0);
    // The edit shows the emptied work's batch, the one its formulas are now made for.
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0);
    EXPECT_EQ(d.Text(id::kTargetVolume), " 1000.0");
  });
  EXPECT_EQ(prompts_.Texts()[0], "Warning - Data Delete !! Are you Sure ?");
  core::WorkTable[0].TargetSpectra[0][0] = 1.0;
  core::OutputTable[99].PredictedSpectra[0][0] = 1.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::WorkTable[0].TargetSpectra[0][0], 0.0);
  EXPECT_EQ(core::OutputTable[99].PredictedSpectra[0][0], 0.0);
  for (int step : {0, 9}) {
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[step].TrialKind, 0) << step;
  }
}

TEST_F(QfWindowTest, HandOverMatchesTheReceiversLayout) {
  setenv("TZ", "UTC0", 1);
  tzset();
  core::WorkRecord& w = core::WorkTable[0];
  CopyToField("WORK ONE", w.Name);
  CopyToField("MAKER", w.HeaderText1);
  CopyToField("PRODUCT", w.HeaderText2);
  CopyToField("CODE 7", w.HeaderText3);
  CopyToField("CAR", w.HeaderText4);
  CopyToField("CB 12", w.HeaderText5);
  w.CoatType = 1;
  engine::BatchSize(w) = 250.0;
  core::OutputRecord& o = core::OutputTable[0];
  std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
  o.Formula.Ids[0] = 4;
  o.Formula.Amounts[0] = 12.5;
  CopyToField("from the laboratory", o.Comment);
  CopyToField("RED 12", core::ColorantName[core::kAbsorption][4]);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  const std::string base = "C:\\Corvane\\Information\\QVLDdata";
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\Information"));
  ASSERT_TRUE(HandOverShown(base, QfBalanceCode(0), 1800000000));
  core::ColorantName[core::kAbsorption][4][0] = '\0';

  std::ifstream written(platform::fs::HostPath(base + ".csv"), std::ios::binary);
  std::ifstream golden(std::string(ORBANTH_TEST_DATA_DIR) + "/qf/QVLDdata.csv", std::ios::binary);
  const std::string a((std::istreambuf_iterator<char>(written)), {}), b((std::istreambuf_iterator<char>(golden)), {});
  EXPECT_EQ(a, b);
  // Nothing half-written is left beside the two files.
  int files = 0;
  for ([[maybe_unused]] const auto& e :
       std::filesystem::directory_iterator(platform::fs::HostPath("C:\\Corvane\\Information")))
    ++files;
  EXPECT_LE(files, 2);
}

// A language with no coat headings of its own leaves their two lines empty in the hand-over.
TEST_F(QfWindowTest, HandOverCoatHeadingsFollowTheLanguageOrStayEmpty) {
  core::WorkTable[0].CoatType = 4;
  engine::BatchSize(core::WorkTable[0]) = 100.0;
  std::fill(std::begin(core::OutputTable[0].Formula.Ids), std::end(core::OutputTable[0].Formula.Ids), -1);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  const std::string base = "C:\\Corvane\\Information\\QVLDdata";
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\Information"));
  const std::pair<int, std::pair<std::string, std::string>> cases[] = {
      {0, {"# FIRST COAT", "# SECOND COAT"}}, {3, {"# VORLACK", "# DECKLACK"}}, {5, {"", ""}}, {-1, {"", ""}}};
  for (const auto& [language, headings] : cases) {
    core::CurrentLanguage = language;
    ASSERT_TRUE(HandOverShown(base, QfBalanceCode(0), 1800000000));
    std::ifstream written(platform::fs::HostPath(base + ".csv"), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(written, line);) lines.push_back(line.substr(0, line.find('\r')));
    ASSERT_GE(lines.size(), 11u) << language;
    EXPECT_EQ(lines[9], headings.first) << language;
    EXPECT_EQ(lines[10], headings.second) << language;
  }
}

// Without the hand-over folder nothing can be written: the colourist is told, and the wait
// text is not wiped as after a hand-over.
TEST_F(QfWindowTest, HandOverThatCannotWriteSaysSo) {
  std::filesystem::remove_all(platform::fs::HostPath("C:\\Corvane\\Information"));
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    d.LeftClickAt({32, 610});  // Sent to Dunmark
    EXPECT_EQ(dlg.last_banner(), "Wait, Data Transmission to Dunmark...");
  });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Can't Open Export File !!"}));
  EXPECT_EQ(paused_ms_, 0);
}

TEST_F(QfWindowTest, PanelsOfTheShownSampleOnScreen) {
  core::WorkRecord& w = core::WorkTable[0];
  CopyToField("BLUE METALLIC", w.Name);
  CopyToField("ORBANTH MOTORS", w.HeaderText1);
  w.CoatType = 3;
  engine::BatchSize(w) = 250.0;
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) w.TargetSpectra[g][b] = 0.1 + 0.02 * b / (g + 1);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& o = core::OutputTable[0];
  std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
  o.Formula.Ids[0] = 4;
  o.Formula.Amounts[0] = 12.5;
  o.Formula.Ids[12] = 1;
  o.Formula.Amounts[12] = 80.0;
  o.PredictedSpectra = w.TargetSpectra;
  o.ColourValues[0][3] = 0.5, o.ColourValues[2][3] = 0.6, o.ColourValues[4][3] = 0.8;
  CopyToField("RED 12", core::ColorantName[core::kAbsorption][4]);
  CopyToField("WHITE", core::ColorantName[core::kFlopControl][1]);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  Run([&](testkit::Driver& d, COrbanthDlgQF& dlg) {
    d.Paint();
    EXPECT_EQ(d.Text(id::kWorkName), "BLUE METALLIC");
    EXPECT_EQ(d.Text(id::kTargetVolume), "  250.0");
    EXPECT_EQ(dlg.solid_work_flag(), 1);
    // The formula panel's background and the summary's panel colour are on screen.
    EXPECT_EQ(d.Pixel(id::kFormulaPanel, 2, 2), platform::gfx::RGB(39, 37, 40));
    EXPECT_EQ(d.Pixel(id::kSummaryPanel, 2, 2), platform::gfx::RGB(39, 37, 40));
    EXPECT_TRUE(d.Screenshot("qf-window.png"));
  });
  core::ColorantName[core::kAbsorption][4][0] = '\0';
  core::ColorantName[core::kFlopControl][1][0] = '\0';
}

}  // namespace
}  // namespace app

namespace app {
namespace {

class QfWorkTest : public window_testing::MainWindowTest {};

TEST_F(QfWorkTest, IdentificationListsGroupTheMasterTable) {
  const std::vector<std::uint8_t> kept(&core::DbMasterTable[0][0],
                                       &core::DbMasterTable[0][0] + sizeof core::DbMasterTable);
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  const auto key = [](int record, int n, const char* text) {
    std::memcpy(core::DbMasterTable[record] + 13 * (n - 1), text, std::min<std::size_t>(std::strlen(text), 12));
  };
  const char* firsts[] = {"A", "A", "B", nullptr, "B", "C"};
  const char* thirds[] = {"X1", "X1", "Y1", nullptr, "Y2", "Z"};
  for (int r = 0; r < 6; ++r)
    if (firsts[r] != nullptr) key(r, 1, firsts[r]), key(r, 3, thirds[r]);
  key(7, 1, "C-A-LONG-FIRST-KEY");

  const QfIdentificationList groups = FirstKeyGroups();
  EXPECT_EQ(groups.texts, (std::vector<std::string>{"", "A", "B", "C", "C-A-LONG-FIR"}));
  EXPECT_EQ(groups.records, (std::vector<int>{-1, 0, 2, 5, 7, 40000}));
  // Group B: records 2 to 4, the empty record 3 ending nothing.
  const QfIdentificationList b = ThirdKeyItems(groups.records, 2);
  EXPECT_EQ(b.texts, (std::vector<std::string>{"", "Y1", "", "Y2"}));
  EXPECT_EQ(b.records, (std::vector<int>{-1, 2, 3, 4, 5}));  // ends where the scan stopped
  EXPECT_EQ(ThirdKeyItems(groups.records, 0).texts, std::vector<std::string>{""});

  core::WorkRecord& w = core::WorkTable[0];
  SetIdentificationText(w, 1, 7);
  EXPECT_EQ(platform::text::FromField(w.HeaderText1), "C-A-LONG-FIR");  // at most 12 characters
  SetIdentificationText(w, 1, -1);
  EXPECT_EQ(platform::text::FromField(w.HeaderText1), "");
  std::memcpy(core::DbMasterTable, kept.data(), kept.size());
}

// The run's job settings: texture weighting follows the sparkle grade at 15 degrees (filled in
// from Si and Sa when missing), not the graininess; the angle weights go into the tolerance too.
TEST_F(QfWorkTest, CalculationSettingsFollowTheSparkleGradeAt15Degrees) {
  struct Case {
    float sg15, si15, sa15, g;
    int coat;
    bool texture;
    std::uint8_t criterion;
  };
  for (const Case c : {Case{0.8f, 0, 0, 0, 0, true, 1}, Case{0, 0, 0, 2.0f, 0, false, 1},
                       Case{0, 1.0f, 1.0f, 0, 1, true, 1}, Case{0.8f, 0, 0, 0, 3, true, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.sg15 << " " << c.g << " coat " << c.coat);
    core::WorkRecord& w = core::WorkTable[0];
    std::fill(std::begin(w.TextureValues), std::end(w.TextureValues), 0.0f);
    w.TextureValues[core::kTextureSg15] = c.sg15;
    w.TextureValues[core::kTextureSi15] = c.si15;
    w.TextureValues[core::kTextureSa15] = c.sa15;
    w.TextureValues[core::kTextureG] = c.g;
    w.CoatType = c.coat;
    PrepareFiveLanguageJob(0);
    EXPECT_EQ(w.PriorityIntensities[0], c.texture ? 50 : 100);
    EXPECT_EQ(w.PriorityIntensities[8], 0);
    EXPECT_EQ(w.TextureWeights[1], c.texture ? 10 : 0);
    EXPECT_EQ(w.TextureWeights[3], 0);
    EXPECT_EQ(w.PriorityOn, c.criterion);
    for (int g = 0; g < 5; ++g) EXPECT_EQ(w.Tolerance.GravFactor[g], w.AngleWeights[g]);
    EXPECT_EQ(w.AngleWeights[2], 100);
  }
}

// The formula panel's colour bars take each colorant's first spectral block, a pearl's too;
// the command-folder window's view of the same design keeps its pearls on the second block.
TEST_F(QfWorkTest, FormulaBarsTakeThePearlsFirstBlock) {
  const int kept_geometries = core::MeasureConditions.GeometryCount;
  core::MeasureConditions.GeometryCount = 5;
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::WorkTable[0].CoatType = 0;
  core::OutputRecord& o = core::OutputTable[0];
  std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
  o.Formula.Ids[core::kPearlSlot0] = 2;
  o.Formula.Amounts[core::kPearlSlot0] = 10.0;
  core::AngleSpectra(&blocks)[3] = core::EpLevelSpectraW[2];
  const core::AngleSpectra kept[2] = {blocks[0], blocks[1]};
  for (auto& g : blocks[0]) g.fill(0.8);
  for (auto& g : blocks[1]) g.fill(0.05);
  int light[3] = {}, dark[3] = {};
  core::SpectrumToDisplayRGB(blocks[0][0].data(), light);
  core::SpectrumToDisplayRGB(blocks[1][0].data(), dark);
  ASSERT_NE(light[1], dark[1]);
  EXPECT_EQ(QfFormulaViewOfShown({}).bar_colours[core::kPearlSlot0][0],
            platform::gfx::RGB(light[0], light[1], light[2]));
  EXPECT_EQ(VldFormulaViewOfShown({}, 0).bar_colours[core::kPearlSlot0][0],
            platform::gfx::RGB(dark[0], dark[1], dark[2]));
  blocks[0] = kept[0];
  blocks[1] = kept[1];
  core::MeasureConditions.GeometryCount = kept_geometries;
}

TEST_F(QfWorkTest, ComputedCandidateHasNoReferenceFormula) {
  core::OutputRecord& o = core::OutputTable[3];
  o.OutputMark2 = -1;  // computed, not from the database
  o.OutputMark3 = 0;
  const ReferenceAmounts none = ReadReferenceFormula(3);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](double a) { return a == 0.0; }));
  o.OutputMark2 = 5;  // an entry the empty database does not hold
  const ReferenceAmounts missing = ReadReferenceFormula(3);
  EXPECT_TRUE(std::all_of(missing.begin(), missing.end(), [](double a) { return a == 0.0; }));
  EXPECT_EQ(ReadReferenceFormula(100)[0], 0.0);
}

// The reference holds the candidate's own database step: its grouped amounts from the step
// record, its additives from the step's comment record, not from whatever comment was read last.
TEST_F(QfWorkTest, ReferenceFormulaTakesTheAdditivesOfTheCandidatesOwnStep) {
  // The general set's files, whichever set an earlier search left selected.
  const core::KeptDatabaseSet kept_set;
  core::DBSetSelector = 0;
  const core::DataPathTableRecord& p = core::DataPathTable;
  for (const std::string* file : {&p.DBHPath, &p.DBH3Path, &p.DBTPath, &p.DBCMPath}) {
    std::filesystem::create_directories(platform::fs::HostPath(*file).parent_path());
    std::ofstream(platform::fs::HostPath(*file), std::ios::binary);
  }
  database::DBStepRecord step{};
  step.absorptionAmounts[0] = 12.5f;
  step.flopAmounts[2] = 3.0f;
  database::PackStepRecord(step, core::DBStepRecordBuffer);
  database::DBCommentRecord comment{};
  comment.auxMaterialAmounts[0] = 1.5f;
  comment.auxMaterialAmounts[9] = 0.25f;
  database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
  ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartAll, 0, 1), 0);
  comment.auxMaterialAmounts[0] = 9.0f;  // another entry's comment, read last
  database::PackCommentRecord(comment, core::DBCommentRecordBuffer);

  core::OutputRecord& o = core::OutputTable[3];
  o.OutputMark2 = 0;
  o.OutputMark3 = 1;
  const ReferenceAmounts r = ReadReferenceFormula(3);
  EXPECT_EQ(r[0], 12.5);
  EXPECT_EQ(r[core::kFlopSlot0 + 2], 3.0);
  EXPECT_EQ(r[core::kGroupedSlots], 1.5);
  EXPECT_EQ(r[core::kGroupedSlots + 9], 0.25);

  // A grouped step has no slot form: its slot amounts are 0, not what the buffers held.
  database::DBSlotView view{};
  view.slotAmounts[4] = 7.0f;
  database::PackSlotView(view, core::DBStepRecordBuffer2);
  ReferenceSlotAmounts slots{};
  ReadReferenceFormula(3, &slots);
  EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), [](double a) { return a == 0.0; }));
  // A step of a slot code gives its slot amounts.
  step.coatCode = 104;
  database::PackStepRecord(step, core::DBStepRecordBuffer);
  view.slotAmounts[4] = 6.5f;
  database::PackSlotView(view, core::DBStepRecordBuffer2);
  ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartAll, 0, 1), 0);
  database::PackSlotView(database::DBSlotView{}, core::DBStepRecordBuffer2);
  ReadReferenceFormula(3, &slots);
  EXPECT_EQ(slots[4], 6.5);
}

TEST_F(QfWorkTest, AccuracyWithoutUsableWorksIsAllZeroAndKeepsTheCurrentOutputs) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;  // measured, but its first candidate is empty
  core::OutputTable[0].PredictedSpectra[0][0] = 0.25;
  std::fill(std::begin(core::OutputTable[0].Formula.Ids), std::end(core::OutputTable[0].Formula.Ids), -1);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  core::CurrentWork = 0;
  const AccuracySummary s = ComputeAccuracySummary();
  EXPECT_EQ(s.works, 0);
  EXPECT_EQ(AccuracySummaryText(s), "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.25);
}

// Every work is predicted by its own coat type, so the summary does not depend on which work
// is on show.
TEST_F(QfWorkTest, AccuracyPredictsEachWorkByItsOwnCoatType) {
  core::WorkRecord& shown = core::WorkTable[0];
  shown.CoatType = 3;  // solid, unlike the work measured
  const core::MeasureConditionsRecord saved = core::MeasureConditions;
  window_testing::SetGeometries(3);
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  core::WorkRecord& w = core::WorkTable[1];
  w.CoatType = 1;
  for (auto& g : w.TargetSpectra) std::fill(std::begin(g), std::end(g), 0.4);
  for (auto& g : w.SubstrateSpectra) std::fill(std::begin(g), std::end(g), 0.8);
  core::GroupedFormula& f = core::OutputTable[0].Formula;
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  f.Ids[0] = 3;
  f.Amounts[0] = 10.0;
  ASSERT_EQ(core::AccessOutputData(1, core::kOutputWriteAll, 0), 0);
  core::CurrentWork = 1;
  const AccuracySummary own = ComputeAccuracySummary();
  core::CurrentWork = 0;
  const AccuracySummary from_other = ComputeAccuracySummary();
  EXPECT_EQ(own.works, 1);
  EXPECT_EQ(AccuracySummaryText(from_other), AccuracySummaryText(own));
  // Three geometries: V3 and V4 stay 0 and TE still divides by five.
  EXPECT_GT(own.mean[0], 0.0);
  EXPECT_EQ(own.mean[3], 0.0);
  EXPECT_DOUBLE_EQ(own.total, (own.mean[0] + own.mean[1] + own.mean[2]) / 5.0);
  core::MeasureConditions = saved;
}

// A work whose outputs cannot be read is left out: the candidate of the work read before it is
// not scored a second time in its place.
TEST_F(QfWorkTest, AccuracyLeavesOutAWorkWhoseOutputsCannotBeRead) {
  const core::MeasureConditionsRecord saved = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  for (int w = 0; w < 2; ++w) {
    core::WorkRecord& work = core::WorkTable[w];
    work.CoatType = 0;
    for (auto& g : work.TargetSpectra) std::fill(std::begin(g), std::end(g), 0.4);
    for (auto& g : work.SubstrateSpectra) std::fill(std::begin(g), std::end(g), 0.8);
  }
  core::GroupedFormula& f = core::OutputTable[0].Formula;
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  f.Ids[0] = 3;
  f.Amounts[0] = 10.0;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  const AccuracySummary read = ComputeAccuracySummary();
  EXPECT_EQ(read.works, 1);
  EXPECT_GT(read.mean[0], 0.0);
  // Without the output file no work has a candidate to score, though the table still holds
  // the first work's.
  ASSERT_TRUE(std::filesystem::remove(platform::fs::HostPath(core::DataPathTable.OPTdataPath)));
  const AccuracySummary s = ComputeAccuracySummary();
  EXPECT_EQ(s.works, 0);
  EXPECT_EQ(AccuracySummaryText(s), "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00");
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 3);
  core::MeasureConditions = saved;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;

// The window's search and correction over a two-coat entry and a multi-layer one, the latter
// closer to the target.
class QfSearchAndCorrectionTest : public testing::FormulationRunTest {
 protected:
  static constexpr int kWork = 6;
  void SetUp() override {
    FormulationRunTest::SetUp();
    core::DBSetSelector = 0;
    StepSpec metallic;
    metallic.coat_code = 0;
    metallic.spectra = Sample(0.10, 0.50, 12.1);
    StepSpec layered;
    layered.coat_code = 104;
    layered.spectra = Sample(0.10, 0.50, 12.0);
    layered.formula = {{0, 9, 60.0f}, {1, 1, 40.0f, 1}};
    PutEntry(0, {"2CM/P", "CODE-C", "PRODUCT-C", "", "MAKER-C"}, {metallic});
    PutEntry(1, {"ML", "CODE-D", "PRODUCT-D", "", "MAKER-D"}, {layered});
    // The stored entry's six image values.
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartComment, 0, 0), 0);
    database::DBCommentRecord comment{};
    database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    comment.stepImageValues[0] = 3.5f;
    database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartComment, 0, 0), 0);
    database::BuildSearchIndex(0);
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].TargetSpectra = Sample(0.10, 0.50, 12.0);
    core::WorkTable[kWork].CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::CurrentWork = kWork;
  }
};

// A multi-layer entry has no grouped formula to correct: it gives no corrected candidate and
// the work keeps its coat type; the corrected formula carries none of the entry's image values.
TEST_F(QfSearchAndCorrectionTest, OnlyGroupedEntriesAreCorrected) {
  std::vector<int> corrected_as;
  const int made = MatchSearchAndCorrectCurrentWork(kQfSearchPolicy, 0, true, [&] {
    corrected_as.push_back(core::WorkTable[kWork].CoatType);
    core::HistoryTable[1].TrialKind = 1;
    return true;
  });
  ASSERT_EQ(made, 1);
  EXPECT_EQ(corrected_as, (std::vector<int>{core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat)}));
  EXPECT_EQ(core::OutputTable[0].OutputMark2, 0);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat));
  EXPECT_EQ(core::OutputTable[0].ImageValues[0], 0.0f);
}

}  // namespace
}  // namespace app
