// The touch menu window's core: the solid CCM press, the second-pass rule and the completion
// of solid results; and the window itself over a data folder (pages, tabs, screenshots).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/touch/hrw_dialog02.h"
#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/hrw_master.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/tests/touch_page_host.h"
#include "app/editions/touch/touch_calc_hooks.h"
#include "app/editions/touch/touch_menu_window.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_search_steps.h"
#include "app/mainwindow/tests/calc_test_support.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/delta_e.h"
#include "core/data/edition.h"
#include "core/data/global_objects.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/primary_fixture.h"
#include "core/data/texture_values.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/click_table.h"
#include "gui/graphs/appearance_renderer.h"
#include "gui/measurement/measure_dialog.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/user_input.h"

namespace app::touch {
namespace {

class TouchCoreTest : public app::testing::CalcFolderTest {
 protected:
  MainWindowSetup Scripted() {
    MainWindowSetup s = TouchSetup();
    s.preparations.solid = [](int mode, int) {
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
    s.engine.request_stop = [this] {
      core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped);
      alive_ = false;
      ++stops_;
    };
    s.engine.join = [] {};
    s.engine.running = [this] { return alive_; };
    return s;
  }
  void End(double best) {
    core::CalcProgressBlock.bestScore.store(best);
    core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
    alive_ = false;
  }
  TouchEditionHooks::Window Recorded() {
    TouchEditionHooks::Window w;
    w.start_timer = [this](int period) { periods_.push_back(period); };
    w.pause = [this](int ms) { pauses_.push_back(ms); };
    w.message = [this](std::string_view text) { messages_.emplace_back(text); };
    w.reload = [this] { ++reloads_; };
    w.draw_progress = [this] { progress_.push_back(core::CalcProgressBlock.CalcStatus.load()); };
    return w;
  }

  bool alive_ = false;
  int stops_ = 0, reloads_ = 0;
  std::vector<std::string> started_, messages_;
  std::vector<int> periods_, pauses_, progress_;
};

TEST_F(TouchCoreTest, CcmDuringARunStopsTheWorkerAndStartsNothing) {
  core::WorkTable[kJob].CoatType = 3;
  TouchEditionHooks hooks(Recorded());
  MainWindowCore core(hooks, Scripted());
  core.OnCalculation(kJob);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(periods_, std::vector<int>{1000});
  EXPECT_FALSE(core.MayAct()) << "the screens may not change the work while it runs";
  core.OnCalculation(kJob);
  EXPECT_EQ(stops_, 1);
  EXPECT_EQ(started_.size(), 1u) << "the press only stopped the run";
  EXPECT_EQ(pauses_, std::vector<int>{1000}) << "the stopped run stays on show";
  core.OnPollTimer();
  EXPECT_TRUE(core.MayAct());
}

TEST_F(TouchCoreTest, ARunStoppedElsewhereEndsOnThePanelsTextNotInABox) {
  core::WorkTable[kJob].CoatType = 3;
  TouchEditionHooks hooks(Recorded());
  MainWindowCore core(hooks, Scripted());
  core.OnCalculation(kJob);
  ASSERT_EQ(started_.size(), 1u);
  // Another window ended the shared worker; this poll meets its stop.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped);
  alive_ = false;
  core.OnPollTimer();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back(), core::kCalcStopped) << "the panel shows the stop";
  EXPECT_EQ(pauses_, std::vector<int>{1000}) << "and holds it as after the CCM press";
  EXPECT_TRUE(core.MayAct());

  // A failed run is still reported.
  core.OnCalculation(kJob);
  core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed);
  alive_ = false;
  core.OnPollTimer();
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(TouchCoreTest, OneSecondPassOnlyAboveTheLimit) {
  core::WorkTable[kJob].CoatType = 3;
  struct Case {
    double best;
    std::size_t runs;  // workers started in all
  };
  for (const Case c : {Case{1.2, 1}, Case{1.0, 1}, Case{1.2001, 2}}) {
    started_.clear();
    TouchEditionHooks hooks(Recorded());
    MainWindowCore core(hooks, Scripted());
    core.OnCalculation(kJob);
    core::CalcProgressBlock.calculationsDone.store(7);
    End(c.best);
    core.OnPollTimer();
    // The second pass ends above the limit too: no third one.
    if (core.Calc().Active()) {
      EXPECT_EQ(hooks.Pass(), 1);
      core::CalcProgressBlock.calculationsDone.store(7);
      End(c.best);
      core.OnPollTimer();
    }
    EXPECT_EQ(started_.size(), c.runs) << c.best;
    EXPECT_FALSE(core.Calc().Active()) << c.best;
    EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0) << "the done count ends at 0";
    EXPECT_EQ(hooks.Pass(), c.runs == 2 ? 1 : 0) << "a second pass keeps its pass until the next press";
  }
  int pass = 1;
  EXPECT_FALSE(TakeSecondPass(5.0, pass));
  EXPECT_EQ(pass, 1);
}

TEST_F(TouchCoreTest, SolidResultsAreToppedUpWithTheBaseColorant) {
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 0;
  w.SelectionStates[3][4] = 2;  // must use flop-control colorant 4
  for (core::OutputRecord& r : core::OutputTable) r = core::OutputRecord{};
  for (int r = 0; r < 2; ++r) {
    core::OutputRecord& o = core::OutputTable[r];
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), static_cast<std::int16_t>(-1));
    o.PredictedSpectra[0][0] = 0.4;
    o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 20.0;
    o.Formula.Ids[1] = 2, o.Formula.Amounts[1] = 5.0;
  }
  core::OutputTable[1].Formula.Ids[core::kFlopSlot0] = 7;  // has its own base
  core::OutputTable[1].Formula.Amounts[core::kFlopSlot0] = 60.0;
  CompleteSolidResults(kJob);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kFlopSlot0], 4);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[core::kFlopSlot0], 75.0);
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[core::kFlopSlot0], 7);
  EXPECT_EQ(core::OutputTable[2].Formula.Ids[core::kFlopSlot0], 0) << "past the last result nothing changes";
  EXPECT_EQ(w.CoatType, 0) << "the work's coat type is put back";
}

// The core stores the worker's rows and reads the work back after the completion: the
// completed rows must be the stored ones, or the CCM leaves the work without its base.
TEST_F(TouchCoreTest, TheCompletedSolidResultsAreWhatTheWorkStores) {
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 3;
  w.SelectionStates[3][2] = 2;  // must use flop-control colorant 2
  TouchEditionHooks hooks(Recorded());
  MainWindowCore core(hooks, Scripted());
  hooks.NewRequest();
  core.OnCalculation(kJob);
  ASSERT_TRUE(core.Calc().Active());
  // What the worker leaves: two rows without their base.
  for (int r = 0; r < 2; ++r) {
    core::OutputRecord& o = core::OutputTable[r];
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), static_cast<std::int16_t>(-1));
    o.PredictedSpectra[0][0] = 0.3;
    o.Formula.Ids[0] = 4, o.Formula.Amounts[0] = 30.0 + r;
  }
  End(0.5);
  core.OnPollTimer();
  ASSERT_FALSE(core.Calc().Active());
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], 4) << r;
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[core::kFlopSlot0], 2) << r;
    EXPECT_DOUBLE_EQ(core::OutputTable[r].Formula.Amounts[core::kFlopSlot0], 70.0 - r) << r;
  }
  EXPECT_EQ(core::OutputTable[2].PredictedSpectra[0][0], 0.0);
}

// Each pass runs with its own preset of the paint line: the second one offers the wider set.
TEST_F(TouchCoreTest, TheSecondPassSearchesThePaintLinesWiderPreset) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 3;
  w.JobFlags[0] = 1;
  const std::int16_t kept_line = core::PaintType;
  core::PaintType = 3;
  for (auto& c : core::ColorantCost)
    for (float& p : c) p = 1.0f;
  TouchEditionHooks hooks(Recorded());
  hooks.SetPassPreparation(&PrepareSolidCcm);
  MainWindowCore core(hooks, Scripted());
  hooks.NewRequest();
  core::WorkFormulaOrigin[static_cast<std::size_t>(kJob)] = 0;
  w.SelectionStates[4][5] = 2;  // a second layer's colorant: the solid's set-up leaves it
  ASSERT_TRUE(PrepareSolidCcm(kJob, 0));
  EXPECT_EQ(w.SelectionStates[4][5], 2);
  w.SelectionStates[4][5] = 0;
  EXPECT_EQ(w.SelectionStates[0][6], 1);
  EXPECT_EQ(w.SelectionStates[0][11], 0);
  EXPECT_EQ(w.ColorantCounts[0], 3);
  EXPECT_EQ(w.JobFlags[0], 0) << "no database check";
  EXPECT_EQ(core::WorkFormulaOrigin[static_cast<std::size_t>(kJob)], 1) << "the formula comes from the CCM";
  EXPECT_EQ(w.AngleWeights[1], 40);
  core.OnCalculation(kJob);
  End(1.5);
  core.OnPollTimer();
  ASSERT_TRUE(core.Calc().Active()) << "the second pass";
  EXPECT_EQ(w.SelectionStates[0][11], 1);
  EXPECT_EQ(w.SelectionStates[0][10], 2);
  EXPECT_EQ(core::LowAmountSubstitute[0][6], 0);
  End(1.5);
  core.OnPollTimer();
  EXPECT_EQ(started_.size(), 2u);
  // A line without a preset for the work's solid kind starts nothing, but the work is set up
  // all the same: the job condition stored, no colorant selected, no substitute left.
  core::PaintType = 0;
  w.SolidCoatKind = 2;
  w.JobFlags[0] = 1;
  w.AngleWeights[1] = 7;
  EXPECT_FALSE(PrepareSolidCcm(kJob, 0));
  EXPECT_EQ(w.SelectionStates[0][6], 0);
  EXPECT_EQ(w.SelectionStates[3][1], 0);
  EXPECT_EQ(core::LowAmountSubstitute[0][6], -1);
  w.AngleWeights[1] = 7;
  w.ColorantCounts[0] = 0;
  ASSERT_EQ(core::AccessTargetData(kJob, core::kTargetRead), 0);
  EXPECT_EQ(w.AngleWeights[1], 40);
  EXPECT_EQ(w.ColorantCounts[0], 3);
  EXPECT_EQ(w.JobFlags[0], 0);
  w.SolidCoatKind = 0;
  core::PaintType = kept_line;
  core::ResetLowAmountSubstitutes();
  core::ResetHighAmountSubstitutes();
  for (auto& c : core::ColorantCost)
    for (float& p : c) p = 0.0f;
}

// Every press of the CCM goes back to the first pass, the press that stops a second pass too.
TEST_F(TouchCoreTest, EveryCcmPressGoesBackToTheFirstPass) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  core::WorkTable[kJob].CoatType = 3;
  const std::int16_t kept_line = core::PaintType;
  core::PaintType = 3;
  for (auto& c : core::ColorantCost)
    for (float& p : c) p = 1.0f;
  TouchEditionHooks hooks(Recorded());
  hooks.SetPassPreparation(&PrepareSolidCcm);
  MainWindowCore core(hooks, Scripted());
  testing::CountingAccess access;
  platform::ui::Dialog host(testing::kHost);
  HRWDialog02 page(core, hooks, access, {});
  platform::testkit::RunModal(host, [&](platform::testkit::Driver&) {
    ASSERT_TRUE(page.Create(host));
    page.OnCcmArea();
    End(1.5);
    core.OnPollTimer();
    ASSERT_TRUE(core.Calc().Active());
    ASSERT_EQ(hooks.Pass(), 1) << "the second pass runs";
    page.OnCcmArea();
    EXPECT_FALSE(core.Calc().Active());
    EXPECT_EQ(hooks.Pass(), 0);
    page.DestroyWindow();
    host.EndDialog(0);
  });
  core::PaintType = kept_line;
  core::ResetLowAmountSubstitutes();
  core::ResetHighAmountSubstitutes();
  for (auto& c : core::ColorantCost)
    for (float& p : c) p = 0.0f;
}

// The CCM formulates the solid whatever step the work shows, measured target or not: a
// measured batch is neither corrected nor converted, and the history stays as it was.
TEST_F(TouchCoreTest, TheCcmFormulatesWhateverStepTheWorkShows) {
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 3;
  w.TargetSpectra[0][0] = 0.0;
  struct Case {
    int first_kind, second_kind, shown;
  };
  for (const Case c : {Case{2, 0, 0}, Case{2, 1, 1}, Case{1, 0, 0}, Case{0, 0, -1}}) {
    started_.clear();
    messages_.clear();
    core::HistoryTable[0].TrialKind = c.first_kind;
    core::HistoryTable[1].TrialKind = c.second_kind;
    core::CurrentHistoryStep = c.shown;
    TouchEditionHooks hooks(Recorded());
    MainWindowCore core(hooks, Scripted());
    core.OnCalculation(kJob);
    EXPECT_EQ(started_, std::vector<std::string>{"FormulateSolidThread"}) << c.first_kind << "/" << c.shown;
    EXPECT_TRUE(messages_.empty()) << c.first_kind << "/" << c.shown;
    EXPECT_EQ(core::TextureKind, 0);
    EXPECT_EQ(core::CurrentHistoryStep, c.shown);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, c.first_kind);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, c.second_kind);
    End(0.5);
    core.OnPollTimer();
  }
  core::HistoryTable[0].TrialKind = core::HistoryTable[1].TrialKind = 0;
}

// The screen starts a run from the stored state: the results as they stand are written and
// the work read back before the worker starts.
TEST_F(TouchCoreTest, TheCcmStoresTheResultsAndRereadsTheWorkBeforeItStarts) {
  core::WorkTable[kJob].CoatType = 3;
  core::OutputTable[0].PredictedSpectra[0][0] = 0.25;  // in memory only
  TouchEditionHooks hooks(Recorded());
  MainWindowCore core(hooks, Scripted());
  core.OnCalculation(kJob);
  ASSERT_TRUE(core.Calc().Active());
  EXPECT_EQ(reloads_, 1);
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.25);
  End(0.5);
  core.OnPollTimer();
}

// Each result is completed on its own coat type: the combination stage's results are solids,
// a database-stage hit keeps its type, and a slot type gets the slot rules of its layers
// without the solid's flop-control balance.
TEST_F(TouchCoreTest, EachResultIsCompletedOnItsOwnCoatType) {
  static_assert(core::IsThreeCoatSlotType(202) && core::CanHaveTwoLayers(202));
  core::WorkRecord& w = core::WorkTable[kJob];
  w.CoatType = 3;
  w.SelectionStates[3][4] = 2;
  core::EditionCode = 3;
  core::CurrentPaintSystem = 3;
  const auto fill = [](core::OutputRecord& o, int coat) {
    o = core::OutputRecord{};
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.Slots.Ids), std::end(o.Slots.Ids), static_cast<std::int16_t>(-1));
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), static_cast<std::int16_t>(-1));
    o.PredictedSpectra[0][0] = 0.4;
    o.OutputMark1 = static_cast<std::int16_t>(coat);
    o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 20.0;
    o.Slots.Ids[0] = 1, o.Slots.Amounts[0] = 60.0;
    o.Slots.Ids[1] = 2, o.Slots.Amounts[1] = 40.0, o.Slots.Layers[1] = 1;
  };
  for (core::OutputRecord& r : core::OutputTable) r = core::OutputRecord{};
  fill(core::OutputTable[0], 202);
  fill(core::OutputTable[1], 0);
  fill(core::OutputTable[2], 3);
  core::CalcProgressBlock.CalcStage.store(7);
  CompleteSolidResults(kJob);
  const core::OutputRecord& slots = core::OutputTable[0];
  EXPECT_EQ(slots.OutputMark1, 202);
  EXPECT_EQ(slots.Formula.Ids[core::kFlopSlot0], -1) << "a slot type gets no base colorant";
  EXPECT_EQ(slots.ExtraIds[0], 5) << "the base layer's additive";
  EXPECT_EQ(slots.ExtraIds[5], 6) << "the top layer's additive: the two-layer rules";
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[core::kFlopSlot0], -1) << "a two-coat gets no base colorant";
  EXPECT_EQ(core::OutputTable[2].Formula.Ids[core::kFlopSlot0], 4);
  EXPECT_EQ(w.CoatType, 3);

  // In the combination stage every result is a solid, whatever the worker left.
  fill(core::OutputTable[0], 202);
  core::CalcProgressBlock.CalcStage.store(0);
  CompleteSolidResults(kJob);
  EXPECT_EQ(core::OutputTable[0].OutputMark1, 3);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kFlopSlot0], 4);
  EXPECT_NE(core::OutputTable[0].ExtraIds[5], 6);
  core::EditionCode = core::kDefaultEditionCode;
  core::CurrentPaintSystem = 0;
}

TEST(TouchSolidCompletion, ThePaintLinesBaseTakesItsShare) {
  struct Case {
    int line, kind;
    std::int16_t additive;
    float base;
    double scale;  // of the colorants' amounts
  };
  for (const Case c : {Case{4, 0, 7, 60.0f, 0.5}, Case{4, 1, 6, 60.0f, 0.5}, Case{5, 0, 5, 30.0f, 70.0 / 80.0},
                       Case{5, 1, 4, 30.0f, 70.0 / 80.0}, Case{3, 0, -1, 0.0f, 1.0}}) {
    core::GroupedFormula f{};
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    f.Ids[0] = 1, f.Amounts[0] = 20.0;
    f.Ids[1] = 2, f.Amounts[1] = 20.0;
    f.Ids[core::kFlopSlot0] = 0, f.Amounts[core::kFlopSlot0] = 40.0;
    std::int16_t ids[10];
    float amounts[10] = {};
    std::fill(std::begin(ids), std::end(ids), static_cast<std::int16_t>(-1));
    ApplyPaintLineBase(f, ids, amounts, c.line, c.kind);
    EXPECT_EQ(ids[0], c.additive) << c.line << "/" << c.kind;
    EXPECT_FLOAT_EQ(amounts[0], c.base) << c.line << "/" << c.kind;
    EXPECT_NEAR(f.Amounts[0], 20.0 * c.scale, 1e-12) << c.line << "/" << c.kind;
    EXPECT_NEAR(f.Amounts[core::kFlopSlot0], 40.0 * c.scale, 1e-12) << c.line << "/" << c.kind;
    EXPECT_NEAR(f.Amounts[0] + f.Amounts[1] + f.Amounts[core::kFlopSlot0] + amounts[0], c.line == 3 ? 80.0 : 100.0,
                1e-9);
  }
}

class TouchWindowTest : public app::testing::CalcFolderTest {
 protected:
  void SetUp() override {
    CalcFolderTest::SetUp();
    core::StartupLoaded = 1;    // the data load of the first paint is the start-up's own test
    core::CurrentLanguage = 0;  // the messages below are the English ones
    core::CurrentScreen = 1;
    core::PreviousScreen = 1;
  }
  // The job's target with `coat` and a 15-degree sparkle grade, stored as the touch screens
  // store a target: its texture lives in the first picture record.
  static core::WorkRecord& StoreJobTarget(int coat, float texture) {
    core::WorkRecord& w = core::WorkTable[kJob];
    w.CoatType = coat;
    w.TextureValues[core::kTextureSg15] = texture;
    const core::ScopedMeasureType first_image(1);
    EXPECT_EQ(core::AccessTargetData(kJob, core::kTargetWrite), 0);
    return w;
  }
  void TearDown() override {
    core::StartupLoaded = 0;
    core::CurrentScreen = core::PreviousScreen = 0;
    CalcFolderTest::TearDown();
  }
};

TEST_F(TouchWindowTest, TabsShowOnePageAtATimeAndRefuseWhatTheWorkCannotDo) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(1, 0);
    d.Paint();
    EXPECT_TRUE(window.Screen1().IsWindowVisible());
    EXPECT_FALSE(window.Screen2().IsWindowVisible());
    d.Screenshot("touch_screen1.png");

    d.LeftClickAt({280, 80});  // the SEARCH tab
    d.Paint();
    EXPECT_EQ(core::CurrentScreen, 2);
    EXPECT_TRUE(window.Screen2().IsWindowVisible());
    EXPECT_FALSE(window.Screen1().IsWindowVisible());
    d.Screenshot("touch_screen2.png");

    // Screen 3 needs something computed or a trial, then a chosen coat type: here neither.
    core::CurrentOutput = -1;
    core::CurrentHistoryStep = -1;
    core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] = 0;
    core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] = 0;
    d.LeftClickAt({460, 80});
    EXPECT_EQ(core::CurrentScreen, 2);
    EXPECT_FALSE(Shown().empty() || Shown().back() != "Can not perform this operation.");

    core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] = 1;  // a job of the user database
    d.LeftClickAt({100, 80});
    d.LeftClickAt({280, 80});
    EXPECT_EQ(core::CurrentScreen, 1) << "screen 2 is refused for it";
    core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] = 0;
    window.EndDialog(0);
  });
}

TEST_F(TouchWindowTest, EveryScreenTemplateNamesTheFontItIsGiven) {
  const std::string meiryo = "メイリオ";
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    EXPECT_EQ(window.GetFont().face, "MS UI Gothic");
    const platform::ui::Dialog* pages[] = {&window.Screen1(), &window.Screen2(), &window.Screen3B(), &window.Screen4(),
                                           &window.Screen5(), &window.Screen6(), &window.Screen7()};
    for (const platform::ui::Dialog* page : pages) {
      EXPECT_EQ(page->GetFont().face, meiryo);
      EXPECT_EQ(page->GetFont().height, window.Screen5().GetFont().height);
    }
    window.EndDialog(0);
  });
  HRWMeasure measure({}, kMeasureTarget);
  platform::testkit::RunModal(measure, [&](platform::testkit::Driver&) {
    EXPECT_EQ(measure.GetFont().face, meiryo);
    measure.EndDialog(0);
  });
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver&) {
    EXPECT_EQ(history.GetFont().face, meiryo);
    history.EndDialog(0);
  });
}

// The job pages of screen 3 over the work kJob: a three-coat job shows the base-and-top-coat
// page, and the band keeps the guidance that page sends when it is shown.
class TouchJobTabTest : public TouchWindowTest {
 protected:
  void SetUp() override {
    TouchWindowTest::SetUp();
    core::WorkDbMode.fill(0);
    core::WorkCoatTypeChosen.fill(1);
    core::CurrentOutput = 0;
    core::BaseDataReady.store(1);
    core::OutputTable[0].PredictedSpectra[0][0] = 0.4;  // something computed: screen 3 may open
  }
  void OnJobPage(int coat_type,
                 const std::function<void(COrbanthDlgZQ&, TouchJobScreen&, platform::testkit::Driver&)>& body) {
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      core::CurrentWork = kJob;
      core::WorkTable[kJob].CoatType = coat_type;
      core::SettingsBlock.WorkScreenBytes[0] = 1;
      // A picked base paint without a name empties its row: every base paint has one.
      for (int id = 0; id < core::kColorantSlots; ++id)
        if (!core::ColorantName[0][id][0]) std::snprintf(core::ColorantName[0][id], 64, "BASE%02d", id);
      d.LeftClickAt({460, 80});  // the CALC/SIM tab
      d.Pump();
      EXPECT_EQ(core::CurrentScreen, 3);
      TouchJobScreen& page = window.Screen3B().IsWindowVisible() ? static_cast<TouchJobScreen&>(window.Screen3B())
                                                                 : static_cast<TouchJobScreen&>(window.Screen3());
      body(window, page, d);
      window.EndDialog(0);
    });
  }
};

TEST_F(TouchJobTabTest, TheBandKeepsTheGuidanceOfTheJobPage) {
  OnJobPage(4, [](COrbanthDlgZQ& window, TouchJobScreen&, platform::testkit::Driver& d) {
    EXPECT_TRUE(window.Screen3B().IsWindowVisible());
    EXPECT_EQ(window.GuidanceSet(), 1) << "the base-and-top-coat page's prompts";
    d.LeftClickAt({280, 80});
    EXPECT_EQ(core::CurrentScreen, 2);
    EXPECT_EQ(window.GuidanceSet(), 0);
  });
}

// The job page's question drops its edits on Yes: it is asked only for a move that happens.
TEST_F(TouchJobTabTest, ATouchThatChangesNoScreenNeverAsksToDropTheJobPagesEdits) {
  core::OutputRecord& o = core::OutputTable[0];
  for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = -1, o.Formula.Amounts[s] = 0;
  for (int s = 0; s < core::kSlotCount; ++s) o.Slots.Ids[s] = -1;
  o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 60.0;
  o.Formula.Ids[1] = 3, o.Formula.Amounts[1] = 40.0;
  OnJobPage(0, [&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 7;
      core::MasterPickerArgs.PickedKind = 0;
      return platform::ui::IDOK;
    });
    page.OnLButtonUp(0, {820, page.Tables().row_cells[1].top + 2});  // a base paint changed
    ASSERT_EQ(page.State().rows().rows()[1].colorant, 7);
    const std::string question = "Can not save the changes!Are you sure move to other window?";
    d.LeftClickAt({10, 30});  // beside the tabs
    core::WorkDbMode[static_cast<std::size_t>(kJob)] = 1;
    d.LeftClickAt({280, 80});  // screen 2, refused for a job of the user database
    const std::vector<std::string> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Can not perform this operation.");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), question), 0);
    EXPECT_EQ(core::CurrentScreen, 3);
    EXPECT_EQ(page.State().rows().rows()[1].colorant, 7) << "the edit stays";
    core::WorkDbMode[static_cast<std::size_t>(kJob)] = 0;
    prompter_->QueueAnswer(platform::prompt::IDNO);
    d.LeftClickAt({280, 80});
    EXPECT_EQ(Shown().back(), question);
    EXPECT_EQ(core::CurrentScreen, 3);
  });
}

// The manual button opens the installation's page of the screen shown, with the desktop's
// opener; only the second generation has the button.
TEST_F(TouchWindowTest, TheManualButtonOpensThePageOfTheShownScreen) {
  struct Case {
    int generation;
    bool installed, opener_starts;
    bool opened;
    const char* message;  // the last message shown, "" for none
  };
  const Case cases[] = {
      {1, true, true, true, ""},
      {1, false, true, false, "Can not find the manual."},
      {1, true, false, true, "Can not start the manual viewer."},
      {0, true, true, false, ""},
  };
  for (const Case& c : cases) {
    const std::string page = core::TouchManualPage(2);
    std::filesystem::remove(platform::fs::HostPath(page));
    if (c.installed) Put(page, {'<', 'p', '>'});
    std::vector<std::filesystem::path> opened;
    std::size_t before = 0;
    COrbanthDlgZQ window;
    window.SetDocumentOpener([&](const std::filesystem::path& document) {
      opened.push_back(document);
      return c.opener_starts;
    });
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      window.ShowScreen(2, 0);
      core::TouchGeneration = static_cast<std::int16_t>(c.generation);
      before = Shown().size();  // the data folder's own messages of the start are not the button's
      d.LeftClickAt({390, 10});
      window.EndDialog(0);
    });
    EXPECT_EQ(core::CurrentScreen, 2) << c.generation << c.installed << c.opener_starts;
    if (c.opened) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], platform::fs::HostPath("C:\\Corvane\\SubApps\\Manual\\screen2.html"));
    } else {
      EXPECT_TRUE(opened.empty()) << c.generation << c.installed;
    }
    const std::vector<std::string> shown = Shown();
    if (*c.message == 0) {
      EXPECT_EQ(shown.size(), before) << c.generation << c.installed << c.opener_starts;
    } else {
      ASSERT_GT(shown.size(), before);
      EXPECT_EQ(shown.back().rfind(c.message, 0), 0u) << shown.back();
    }
  }
  core::TouchGeneration = 1;
}

// The workers, the additive rules and the database filters read the colorant line from
// CurrentPaintSystem: the window's paint line must be it, whatever the start-up left there.
TEST_F(TouchWindowTest, ThePaintLineIsTheColorantLineTheWorkersRead) {
  const std::int16_t kept_setting = core::SettingsBlock.PaintSystemSetting;
  // The system copy of the settings, which a write never creates.
  Put(core::FindSystemSettingsFile(), std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
  struct Case {
    int setting, line;
  };
  for (const Case c : {Case{3, 3}, Case{8, 8}, Case{12, 0}}) {
    core::SettingsBlock.PaintSystemSetting = static_cast<std::int16_t>(c.setting);
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
    core::CurrentPaintSystem = 1;  // the start-up's word
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver&) { window.EndDialog(0); });
    EXPECT_EQ(core::PaintType, c.line) << c.setting;
    EXPECT_EQ(core::CurrentPaintSystem, c.line) << c.setting;
  }
  core::SettingsBlock.PaintSystemSetting = kept_setting;
  core::PaintType = core::CurrentPaintSystem = 0;
}

// The first paint loads the work files and the settings' defaults once, shows the work's
// first batch and its candidate, and ends on screen one; the pictures follow the data
// folder's image variation.
TEST_F(TouchWindowTest, TheFirstPaintLoadsOnceAndOpensScreenOneOnTheFirstBatchsCandidate) {
  Put(core::FindSystemSettingsFile(), std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  core::SettingsBlock.MeasureTypeSetting = 3;
  std::memset(core::SettingsBlock.TermCaptions, 0, sizeof core::SettingsBlock.TermCaptions);
  platform::text::CopyToField("Job", core::SettingsBlock.TermCaptions[0]);
  Put(core::DataFolder + "\\WorkData\\OCdata.dat", std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  core::CurrentWork = 0;
  core::ClearHistoryData(0);
  core::HistoryTable[0].TrialKind = 1;
  StepSourceCandidate(core::HistoryTable[0]) = 7;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  core::ClearHistoryData(0);
  core::MeasureConditions.MeasureType = 0;
  core::MultiPickFlags[4] = 1;
  core::StartupLoaded = 0;
  core::CurrentScreen = core::PreviousScreen = 0;

  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    EXPECT_EQ(core::PaintDataSetStatus, 0);
    EXPECT_EQ(core::MeasureConditions.MeasureType, 3);
    // The hidden tab control keeps the screens' letters, each put first.
    const auto tabs = window.GetDlgItem<platform::ui::TabCtrl>(2604);
    ASSERT_TRUE(tabs);
    EXPECT_FALSE(tabs.IsWindowVisible());
    ASSERT_EQ(tabs.GetItemCount(), 7);
    EXPECT_EQ(tabs.GetItemText(0), "G");
    EXPECT_EQ(tabs.GetItemText(6), "A");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    d.Paint();
    EXPECT_EQ(core::StartupLoaded, 1);
    EXPECT_EQ(core::CurrentScreen, 1);
    EXPECT_EQ(core::PreviousScreen, 1);
    EXPECT_TRUE(window.Screen1().IsWindowVisible());
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(core::CurrentOutput, 7) << "the first batch's candidate";
    EXPECT_EQ(core::MultiPickFlags[4], 0);
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.TermCaptions[0]), "Job") << "a caption given stays";
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.TermCaptions[1]), "Product Name");
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.TermCaptions[4]), "Car Maker Color Code");

    core::CurrentOutput = 2;  // a later paint loads nothing again
    d.Paint();
    EXPECT_EQ(core::CurrentOutput, 2);
    window.EndDialog(0);
  });
  core::MeasureConditions.MeasureType = 0;
  core::PaintDataSetStatus = -1;
}

TEST(TouchResultList, ScrollBarsStepJumpAndStayOnTheirTracks) {
  const ResultScrollBar h = ResultColumnBar(48), v = ResultLineBar(48);
  struct Case {
    const ResultScrollBar* bar;
    int at, from, to;
  } cases[] = {
      {&h, 350, 5, 4},    {&h, 350, 0, 0},     // the left arrow, not below 0
      {&h, 1220, 96, 97}, {&h, 1220, 97, 97},  // the right arrow, not past 97 (results 97..99)
      {&h, 363, 40, 0},   {&h, 1200, 3, 97},   // the track jumps; a thumb past the end is the last
      {&v, 280, 0, 0},    {&v, 440, 8, 9},    {&v, 440, 9, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bar->Step(c.at, c.from), c.to) << c.at << " from " << c.from;
  EXPECT_EQ(h.ThumbAt(97), 1209 - 48);
  EXPECT_EQ(h.ThumbAt(0), 363);
  EXPECT_EQ(v.ThumbAt(9), 432 - 48) << "the last position sits at the track's end";
  EXPECT_EQ(v.ThumbAt(2), 284 + 2 * 14) << "whole steps of (432 - 284) / 10";
}

TEST(TouchResultList, TheLinesOfEachLayerInGrams) {
  auto o = std::make_unique<core::OutputRecord>();
  for (auto& id : o->Formula.Ids) id = -1;
  for (auto& id : o->ExtraIds) id = -1;
  for (auto& id : o->Slots.Ids) id = -1;
  o->Formula.Ids[0] = 7, o->Formula.Amounts[0] = 2.0;                                        // absorption 1: base
  o->Formula.Ids[4] = 8, o->Formula.Amounts[4] = 1.0;                                        // absorption 5: top
  o->Formula.Ids[core::kMetallicSlot0] = 3, o->Formula.Amounts[core::kMetallicSlot0] = 5.0;  // top
  o->ExtraIds[0] = 2, o->ExtraAmounts[0] = 0.5f;                                             // additive 1: base
  o->ExtraIds[6] = 4, o->ExtraAmounts[6] = 0.25f;                                            // additive 7: top
  struct Case {
    int coat, layer;
    std::vector<std::pair<int, double>> lines;  // category, grams
  } cases[] = {
      {4, 0, {{0, 20.0}, {4, 5.0}}},
      {4, 1, {{0, 5.0}, {1, 25.0}, {4, 1.25}}},  // the top scaled by its own 500 g
      {0, 0, {{0, 20.0}, {0, 10.0}, {1, 50.0}, {4, 5.0}, {4, 2.5}}},
      {0, 1, {}},                // a one-layer coat has no top lines
      {core::kCoatFree, 0, {}},  // an empty result shows none
      {-7, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ResultLine> lines = ResultLayerLines(*o, c.coat, c.layer, 10.0, 5.0);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.coat << "/" << c.layer;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].category, c.lines[k].first) << c.coat << "/" << c.layer << " line " << k;
      EXPECT_NEAR(lines[k].grams, c.lines[k].second, 1e-9) << c.coat << "/" << c.layer << " line " << k;
    }
  }
}

// The list shows each layer at the settings' default quantity of that layer, 1000 g while it
// is not set, whatever the work's own quantities.
TEST(TouchResultList, TheLayersAreShownAtTheDefaultQuantities) {
  const float base = core::SettingsBlock.DefaultQuantity, top = core::SettingsBlock.SecondDefaultQuantity;
  core::SettingsBlock.DefaultQuantity = 500.0f;
  core::SettingsBlock.SecondDefaultQuantity = 0.0f;
  EXPECT_DOUBLE_EQ(ResultLayerFactor(0), 5.0);
  EXPECT_DOUBLE_EQ(ResultLayerFactor(1), 10.0);
  core::SettingsBlock.DefaultQuantity = base;
  core::SettingsBlock.SecondDefaultQuantity = top;
}

// The cost takes both layers' grams at the unit price per kilogram, the additional materials at
// the flop-control prices.
TEST(TouchResultList, TheCostOfBothLayers) {
  auto o = std::make_unique<core::OutputRecord>();
  for (auto& id : o->Formula.Ids) id = -1;
  for (auto& id : o->ExtraIds) id = -1;
  for (auto& id : o->Slots.Ids) id = -1;
  o->Formula.Ids[0] = 7, o->Formula.Amounts[0] = 2.0;                                        // base, 20 g
  o->Formula.Ids[4] = 8, o->Formula.Amounts[4] = 1.0;                                        // top, 5 g
  o->Formula.Ids[core::kMetallicSlot0] = 3, o->Formula.Amounts[core::kMetallicSlot0] = 5.0;  // top, 25 g
  o->ExtraIds[0] = 2, o->ExtraAmounts[0] = 0.5f;                                             // base, 5 g
  float kept[core::kColorantCategories][106];
  std::memcpy(kept, core::ColorantCost, sizeof core::ColorantCost);
  core::ColorantCost[0][7] = 1000.0f, core::ColorantCost[0][8] = 100.0f, core::ColorantCost[1][3] = 40.0f;
  core::ColorantCost[3][2] = 200.0f, core::ColorantCost[0][2] = 9999.0f;  // the additive's price is the flop one
  std::vector<ResultLine> lines = ResultLayerLines(*o, 4, 0, 10.0, 5.0);
  const std::vector<ResultLine> top = ResultLayerLines(*o, 4, 1, 10.0, 5.0);
  lines.insert(lines.end(), top.begin(), top.end());
  EXPECT_NEAR(ResultCost(lines), (20.0 * 1000 + 5.0 * 200 + 5.0 * 100 + 25.0 * 40) / 1000.0, 1e-9);
  EXPECT_EQ(ResultCost({}), 0.0);
  std::memcpy(core::ColorantCost, kept, sizeof core::ColorantCost);
}

TEST(TouchResultList, ThePersonOfADatabaseHit) {
  struct Case {
    int entry, set;
    const char *in_charge, *origin, *shown;
  } cases[] = {
      {5, 1, "SATO", "KATO", "SATO[KATO]"}, {5, 2, "", "KATO", "KATO"},
      {5, 3, "SATO", "", "SATO"},           {5, 0, "SATO", "KATO", ""},  // the general set names nobody
      {-1, 1, "SATO", "KATO", ""},                                       // a calculated result
  };
  for (const Case& c : cases) {
    auto o = std::make_unique<core::OutputRecord>();
    o->OutputMark2 = c.entry;
    o->OutputMark4 = static_cast<std::int16_t>(c.set);
    platform::text::CopyToField(c.in_charge, CandidatePersonField(*o, 0));
    platform::text::CopyToField(c.origin, CandidatePersonField(*o, 1));
    EXPECT_EQ(ResultPersonText(*o), c.shown) << c.entry << "/" << c.set;
  }
}

// Predicting a result's texture for an instrument without texture borrows the work's coat type
// and switches the reference correction off, and gives both back.
TEST_F(TouchWindowTest, PaintingAResultKeepsTheWorksCoatTypeAndCorrection) {
  const int model = core::CurrentInstrumentModel;
  core::CurrentInstrumentModel = 0;
  ASSERT_FALSE(instruments::DeliversSparkle(0));
  core::OutputRecord& o = core::OutputTable[0];
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.Slots.Ids) id = -1;
  o.Formula.Ids[core::kMetallicSlot0] = 1;
  o.Formula.Amounts[core::kMetallicSlot0] = 10.0;
  o.OutputMark1 = 0;
  for (auto& g : o.PredictedSpectra) g.fill(0.5);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    d.Paint();
    core::WorkRecord& work = core::WorkTable[core::CurrentWork];
    const std::int32_t kept_coat = work.CoatType;
    work.CoatType = 4;
    core::ReferenceCorrectionSwitch = 1;
    window.Screen2().PaintResultList();
    EXPECT_EQ(work.CoatType, 4);
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
    core::ReferenceCorrectionSwitch = 0;
    work.CoatType = kept_coat;
    window.EndDialog(0);
  });
  core::CurrentInstrumentModel = model;
}

// The CCM's coat-type message speaks English, Japanese and Vietnamese only; under any other
// language the action ends without one.
TEST_F(TouchWindowTest, TheCcmsCoatTypeMessageOnlyInTheScreensLanguages) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    d.Paint();
    HRWDialog02& page = window.Screen2();
    struct Case {
      int language;
      const char* message;  // nullptr: none
    };
    for (const Case c : {Case{0, "Please choose solid coat type"}, Case{12, "Vui long chi chon loai ao khoac SOLID."},
                         Case{3, nullptr}, Case{1, nullptr}}) {
      core::CurrentLanguage = c.language;
      page.GetDlgItem<platform::ui::ComboBox>(screen2::kCoatType).SetCurSel(1);
      const std::size_t before = Shown().size();
      page.OnCalculation();
      ASSERT_FALSE(core::IsSolid(core::WorkTable[core::CurrentWork].CoatType));
      if (c.message == nullptr) {
        EXPECT_EQ(Shown().size(), before) << c.language;
      } else {
        ASSERT_EQ(Shown().size(), before + 1) << c.language;
        EXPECT_EQ(Shown().back(), c.message);
      }
    }
    core::CurrentLanguage = 0;
    window.EndDialog(0);
  });
}

// A work read back around a run sets what its runs match: a solid colour only, another type
// its texture when the target carries one.
TEST_F(TouchWindowTest, ReadingTheWorkBackSetsTheTextureItsRunsMatch) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    struct Case {
      int coat;
      float texture;
      int kind;
    };
    for (const Case c : {Case{0, 2.0f, 3}, Case{0, 0.0f, 0}, Case{3, 2.0f, 0}, Case{201, 2.0f, 3}}) {
      StoreJobTarget(c.coat, c.texture);
      core::TextureKind = -5;
      window.LoadCurrentWorkState();
      EXPECT_EQ(core::TextureKind, c.kind) << c.coat << "/" << c.texture;
    }
    window.EndDialog(0);
  });
}

// Screen one's load takes the files and the target's tolerance and changes nothing else: a
// work without a quantity keeps 0 for screen three's default, and no texture is chosen.
TEST_F(TouchWindowTest, ChoosingAWorkOnScreenOneOnlyReadsIt) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    core::WorkRecord& w = core::WorkTable[kJob];
    w.CoatType = 0;
    w.TextureValues[core::kTextureSg15] = 2.0f;
    engine::BatchSize(w) = 0.0;
    w.Tolerance.DeltaEab[0] = 1.5f;
    ASSERT_EQ(core::AccessTargetData(kJob, core::kTargetWrite), 0);
    // The tolerance file holds other limits than the target record's tolerance part.
    std::memset(core::ToleranceEditBuffer, 0x33, sizeof core::ToleranceEditBuffer);
    ASSERT_EQ(core::AccessTargetData(kJob, core::kTargetWriteBuffers), 0);
    core::TextureKind = -5;
    window.LoadCurrentWork();
    EXPECT_EQ(engine::BatchSize(w), 0.0);
    EXPECT_EQ(core::TextureKind, -5);
    EXPECT_EQ(std::memcmp(core::ToleranceEditBuffer, core::TargetRecordBuffer + core::kTargetToleranceOffset,
                          core::kToleranceRecordSize),
              0);
    // The reload around a run gives the work its 1000 g.
    window.LoadCurrentWorkState();
    EXPECT_EQ(engine::BatchSize(w), 1000.0);
    window.EndDialog(0);
  });
}

// The reload around a run reads the results and the history back, not the target: a coat type
// chosen on the screen and not yet stored stays, and the runs match by it.
TEST_F(TouchWindowTest, TheReloadAroundARunKeepsTheTargetTheScreenHolds) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    core::WorkRecord& w = StoreJobTarget(0, 2.0f);
    core::HistoryTable[2].TrialKind = 1;
    ASSERT_EQ(core::AccessHistoryData(kJob, 2, core::kHistoryWrite), 0);
    core::HistoryTable[2].TrialKind = 0;
    w.CoatType = 3;
    window.LoadCurrentWorkState();
    EXPECT_EQ(w.CoatType, 3);
    EXPECT_EQ(core::TextureKind, 0);
    EXPECT_EQ(core::HistoryTable[2].TrialKind, 1);
    EXPECT_EQ(core::CurrentHistoryStep, 2);
    window.EndDialog(0);
  });
}

TEST_F(TouchWindowTest, TheResultListScrollsAndATapOnAHeaderTakesTheResult) {
  for (int r = 0; r < 5; ++r) {
    core::OutputRecord& o = core::OutputTable[r];
    for (auto& id : o.Formula.Ids) id = -1;
    for (auto& id : o.Slots.Ids) id = -1;
    o.Formula.Ids[0] = 1;
    o.Formula.Amounts[0] = 10.0 + r;
    o.OutputMark1 = 0;
    for (auto& g : o.PredictedSpectra) g.fill(0.3 + 0.01 * r);
  }
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    d.Paint();
    HRWDialog02& page = window.Screen2();
    core::HistoryTable[0] = {};
    core::CurrentOutput = 0;
    page.OnShowWindow(true, 0);
    EXPECT_EQ(page.SelectedResult(), 0);
    gui::testing::ExpectNoRowGated(page, page.Hits());  // the page's areas press its map's commands
    page.OnLButtonUp(0, {1220, 60});                    // the right arrow of the column bar
    EXPECT_EQ(page.FirstColumn(), 1);
    page.OnLButtonUp(0, {350, 60});
    EXPECT_EQ(page.FirstColumn(), 0);
    page.OnLButtonUp(0, {620, 470});  // the lower arrow of the first column's line bar
    EXPECT_EQ(page.LineScroll(0), 1);
    // A held arrow of a line bar repeats from its press zone, 612, 910 and 1209 to 16 more,
    // anywhere off the bar's thumb.
    struct Press {
      int x;
      std::uintptr_t timer;  // 0: none armed
    };
    platform::testkit::Driver on_page(page);
    for (const Press p : {Press{612, 3}, Press{910, 4}, Press{1209, 5}, Press{927, 0}, Press{1226, 0}}) {
      std::uintptr_t armed = 0;
      for (int y = 267; y <= 484 && armed == 0; ++y) {
        page.OnLButtonDown(0, {p.x, y});
        for (std::uintptr_t t = 3; t <= 5; ++t)
          if (on_page.TimerInterval(t) != 0) armed = t, page.KillTimer(t);
      }
      EXPECT_EQ(armed, p.timer) << p.x;
    }
    // A tap on the second header takes result 1 as the work's candidate.
    page.OnLButtonUp(0, {700, 90});
    EXPECT_EQ(page.SelectedResult(), 1);
    EXPECT_EQ(core::CurrentOutput, 1);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 1);
    // Once the first step was calculated the result stays.
    core::HistoryTable[0].TrialKind = 1;
    page.OnLButtonUp(0, {1000, 90});
    EXPECT_EQ(Shown().back(), "Calculationy completed.");
    EXPECT_EQ(page.SelectedResult(), 1);
    // In a language the edition does not speak the refusal is silent; it still refuses.
    const std::size_t shown = Shown().size();
    core::CurrentLanguage = 1;
    page.OnLButtonUp(0, {1000, 90});
    core::CurrentLanguage = 0;
    EXPECT_EQ(Shown().size(), shown);
    EXPECT_EQ(page.SelectedResult(), 1);
    // A work opened from the user database is not searched: not even its refusals show.
    core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] = 1;
    page.OnLButtonUp(0, {35, 555});  // the SEARCH area's corner
    core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] = 0;
    EXPECT_EQ(Shown().size(), shown);
    page.OnLButtonUp(0, {35, 555});
    EXPECT_EQ(Shown().back(), "Calculation completed.");
    core::HistoryTable[0] = {};
    // A result without a formula is no candidate.
    page.OnLButtonUp(0, {1220, 60});
    page.OnLButtonUp(0, {1220, 60});
    page.OnLButtonUp(0, {1220, 60});
    ASSERT_EQ(page.FirstColumn(), 3);
    page.OnLButtonUp(0, {1000, 90});  // result 5
    EXPECT_EQ(Shown().back(), "No formulation.");
    page.OnLButtonUp(0, {350, 60});
    page.OnLButtonUp(0, {350, 60});
    page.OnLButtonUp(0, {350, 60});
    d.Paint();
    d.Screenshot("touch_screen2_results.png");
    window.EndDialog(0);
  });
}

// Each result column shows its appearance beside the target's; a tap on a body of a tri-effect
// instrument turns it into the measured pictures, black where there are none.
TEST_F(TouchWindowTest, ResultColumnsShowTheAppearanceOrThePictures) {
  namespace gfx = platform::gfx;
  const int model = core::CurrentInstrumentModel, type = core::MeasureConditions.MeasureType;
  const core::DataPathTableRecord kept_paths = core::DataPathTable;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("touch_result_pictures-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  core::DataPathTable.ImageWorkTDFolder = core::DataPathTable.ImageWorkODFolder =
      core::DataPathTable.ImageWorkHDFolder = folder.string();
  for (int r = 0; r < 3; ++r) {
    core::OutputRecord& o = core::OutputTable[r];
    for (auto& id : o.Formula.Ids) id = -1;
    o.Formula.Ids[0] = 1;
    o.Formula.Amounts[0] = 10.0;
    o.OutputMark1 = 0;
    for (auto& g : o.PredictedSpectra) g.fill(0.8);
  }
  core::CurrentInstrumentModel = 41;
  core::MeasureConditions.MeasureType = 4;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    page.OnShowWindow(true, 0);
    platform::ui::Point origin;
    const gfx::Image* image = platform::ui::input::BackingImage(page, &origin);
    ASSERT_NE(image, nullptr);
    const auto at = [&](int x, int y) { return image->GetPixel(origin.x + x, origin.y + y); };
    const gfx::Color background = at(346 + 150, 180);
    d.Paint();
    EXPECT_NE(at(346 + 150, 180), background) << "the appearance pair covers the panel";
    // The second result's first picture, all red.
    gfx::Image picture = gfx::Image::Create(120, 90);
    picture.Fill(gfx::RGB(255, 0, 0));
    ASSERT_TRUE(picture.Save(
        platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 1, core::CurrentWork, 1, 0, 0))));
    page.OnLButtonUp(0, {500, 300});  // the first body
    ASSERT_EQ(page.ResultPanelMode(), 1);
    page.PaintResultList();
    EXPECT_EQ(at(645 + 150, 150), gfx::RGB(255, 0, 0)) << "the second result's 15 degree picture";
    EXPECT_EQ(at(645 + 150, 230), gfx::RGB(0, 0, 0)) << "its 45 degree picture: none";
    EXPECT_EQ(at(346 + 150, 150), gfx::RGB(0, 0, 0)) << "the first result has none";
    // A monochrome measurement shows a result by its "_M" picture, as it shows the target.
    for (const auto& [view, colour] : {std::pair{0, gfx::RGB(0, 0, 255)}, std::pair{1, gfx::RGB(0, 255, 0)}}) {
      picture.Fill(colour);
      ASSERT_TRUE(picture.Save(platform::fs::HostPath(
          core::BuildSampleImagePath(core::kImageSourceWork, 1, core::CurrentWork, 2, 0, view))));
    }
    core::MeasureConditions.MeasureType = 1;
    page.PaintResultList();
    EXPECT_EQ(at(944 + 150, 150), gfx::RGB(0, 255, 0)) << "the third result's monochrome picture";
    window.EndDialog(0);
  });
  core::DataPathTable = kept_paths;
  std::filesystem::remove_all(folder);
  core::CurrentInstrumentModel = model;
  core::MeasureConditions.MeasureType = type;
}

// The screens' ray-traced appearance pair needs the renderer: the window prepares it at
// start-up and gives it back when it goes.
// The ray-traced picture is prepared by the first paint's load, which a data folder without
// readable settings skips.
TEST_F(TouchWindowTest, TheFirstPaintsLoadPreparesTheRayTracedPicture) {
  Put(core::FindSystemSettingsFile(), std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  const std::string data_settings = core::DataFolder + "\\WorkData\\OCdata.dat";
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "readable data set" : "unreadable data set");
    if (readable) {
      Put(data_settings, std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
      ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
    } else {
      std::filesystem::remove(Host(data_settings));
    }
    core::StartupLoaded = 0;
    core::CurrentScreen = core::PreviousScreen = 0;
    ASSERT_FALSE(gui::graphs::AppearanceRendererReady());
    {
      COrbanthDlgZQ window;
      platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
        d.Paint();
        EXPECT_EQ(core::StartupLoaded, 1);
        EXPECT_EQ(gui::graphs::AppearanceRendererReady(), readable);
        window.EndDialog(0);
      });
    }
    EXPECT_FALSE(gui::graphs::AppearanceRendererReady());
  }
  core::PaintDataSetStatus = -1;
}

// The colorants' shown names follow the window's language: the switch that chooses them is
// set before their data are read, whatever the data folder stored.
TEST_F(TouchWindowTest, TheStartUpLoadNamesTheColorantsInTheWindowsLanguage) {
  struct Case {
    int language;
    std::int16_t stored_switch;
    const char* shown;
  } cases[] = {{0, 0, "Alternate"}, {5, 1, "Main"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // One block for both copies: the system copy may be the data folder's own.
    Put(core::FindSystemSettingsFile(), std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
    Put(core::DataFolder + "\\WorkData\\OCdata.dat", std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
    core::SettingsBlock = {};
    core::CurrentLanguage = c.language;
    core::SettingsBlock.MaterialNameSetting = c.stored_switch;
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
    core::BuildDataPaths();
    ASSERT_TRUE(core::CreateEmptyPrimaryDataFiles());
    core::testing::PutRecord(core::DataPathTable.cldataPath, 3, core::testing::RecordBytes(19984).Text(0, "Main"));
    core::testing::PutRecord(core::DataPathTable.cldata_SPath, 3,
                             core::testing::RecordBytes(208).Text(0, "Alternate").I16(112, -1));
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    core::StartupLoaded = 0;
    core::CurrentScreen = core::PreviousScreen = 0;
    core::CurrentLanguage = 0;
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      ASSERT_EQ(core::CurrentLanguage, c.language);
      d.Paint();
      EXPECT_STREQ(core::ColorantName[0][3], c.shown);
      EXPECT_EQ(core::SettingsBlock.MaterialNameSetting, c.language == 5 ? 0 : 1);
      window.EndDialog(0);
    });
  }
  core::CurrentLanguage = 0;
  core::SettingsBlock.MaterialNameSetting = 0;
  core::PaintDataSetStatus = -1;
}

// No key ends the touch screens unasked: Esc and Enter leave the window and its page as they
// are, wherever the focus is; the close box ends the window.
TEST_F(TouchWindowTest, EscAndEnterEndNothingTheCloseBoxEndsTheWindow) {
  COrbanthDlgZQ window;
  const int result = platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(1, 0);
    d.Paint();
    for (platform::ui::Window focus : {platform::ui::Window(window), platform::ui::Window(window.Screen1())}) {
      focus.SetFocus();
      d.PressKey(platform::ui::VK_ESCAPE);
      d.PressKey(platform::ui::VK_RETURN);
      EXPECT_TRUE(window.IsModalRunning());
      EXPECT_TRUE(window.Screen1().IsWindowVisible());
    }
    EXPECT_TRUE(d.CloseBox());
    EXPECT_FALSE(window.IsModalRunning());
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

// Candidate 0 with one formulation line: colorant 1 at 10 %, nothing else.
core::OutputRecord& OneLineCandidate() {
  core::OutputRecord& o = core::OutputTable[0];
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.Slots.Ids) id = -1;
  for (auto& id : o.ExtraIds) id = -1;
  o.Formula.Ids[0] = 1;
  o.Formula.Amounts[0] = 10.0;
  return o;
}

// A formulation line's text stands on the list's background, not on the colour of the swatch
// filled just before it.
TEST_F(TouchWindowTest, TheFormulationLinesStandOnTheListBackground) {
  core::OutputRecord& o = OneLineCandidate();
  o.ExtraIds[0] = 2;  // an additional material: row 1
  o.ExtraAmounts[0] = 1.0f;
  o.OutputMark1 = 0;
  for (auto& g : o.PredictedSpectra) g.fill(0.3);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    d.Paint();
    HRWDialog02& page = window.Screen2();
    page.OnShowWindow(true, 0);
    d.Paint();
    platform::ui::Point origin;
    const platform::gfx::Image* image = platform::ui::input::BackingImage(page, &origin);
    ASSERT_NE(image, nullptr);
    // Column 0 at x 346, row 0 at y 276: the swatch, then " 1:" whose first cell is blank.
    const platform::gfx::Color list = platform::gfx::RGB(55, 52, 52);
    EXPECT_NE(image->GetPixel(origin.x + 346 + 12, origin.y + 276 + 7), list);
    EXPECT_EQ(image->GetPixel(origin.x + 346 + 27, origin.y + 276 + 8), list);
    EXPECT_EQ(image->GetPixel(origin.x + 346 + 12, origin.y + 293 + 7), list) << "an additive's swatch is blank";
    window.EndDialog(0);
  });
}

// A column's header is grey until chosen, its values stand on the dark value panel, a private
// hit wears its cyan letter, the rows below the lines are blanked, and the bars' tracks come
// back from the screen picture.
TEST_F(TouchWindowTest, TheResultColumnsWearTheirColours) {
  core::OutputRecord& o = OneLineCandidate();
  o.OutputMark1 = 0;
  o.OutputMark2 = 12;  // database entry 12 of the private set
  o.OutputMark4 = 1;
  for (auto& g : o.PredictedSpectra) g.fill(0.3);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    page.OnShowWindow(true, 0);
    d.Paint();
    page.PaintResultList();
    d.Screenshot("touch_result_columns.png");
    platform::ui::Point origin;
    const platform::gfx::Image* image = platform::ui::input::BackingImage(page, &origin);
    ASSERT_NE(image, nullptr);
    const auto at = [&](int x, int y) { return image->GetPixel(origin.x + x, origin.y + y); };
    const auto any = [&](int x0, int y0, int x1, int y1, platform::gfx::Color c) {
      for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
          if (at(x, y) == c) return true;
      return false;
    };
    EXPECT_EQ(at(645 + 5, 80), platform::gfx::RGB(110, 110, 110)) << "an unchosen header";
    EXPECT_TRUE(any(346 + 203, 116, 346 + 270, 130, platform::gfx::RGB(25, 24, 25))) << "DLTA on the value panel";
    EXPECT_TRUE(any(346 + 230, 221, 346 + 260, 241, platform::gfx::RGB(50, 250, 250))) << "the private letter";
    EXPECT_EQ(at(346 + 12, 276 + 17 * 5 + 7), platform::gfx::RGB(55, 52, 52)) << "a blanked row's swatch";
    const platform::gfx::Image art = LoadTouchPicture(ScreenBitmapName("SEARCH"));
    ASSERT_FALSE(art.IsNull());
    EXPECT_EQ(at(800, 60), art.GetPixel(800, 60 + 120)) << "the column bar's track";
    EXPECT_EQ(at(618, 425), art.GetPixel(618, 425 + 120)) << "the first line bar's track";
    // "COST:%6.1f" is eleven cells of six pixels from x + 203: its last digit crosses x 611,
    // where the first line bar's strip begins.
    ASSERT_EQ(core::SettingsBlock.WorkScreenChoices[0], 0);
    EXPECT_TRUE(any(611, 247, 615, 259, platform::gfx::RGB(25, 24, 25))) << "the cost's last digit";
    window.EndDialog(0);
  });
  o.OutputMark2 = -1;
  o.OutputMark4 = -1;
}

// TARGET READING opens the instrument's reading screen; OK stores the reading as the work's
// target (and, for an initial-formula job, as its first trial); anything else changes nothing.
TEST_F(TouchWindowTest, TargetReadingTakesTheReadingAsTheTarget) {
  const int model = core::CurrentInstrumentModel;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    const int w = core::CurrentWork;
    core::WorkRecord& work = core::WorkTable[w];
    work.CorrectionType = 2;
    work.TargetSpectra = {};
    core::HistoryTable[0] = {};
    core::HistoryTable[0].ColourValues[1][3] = 4.0;
    core::CurrentInstrumentModel = 10;  // the sensor-memory screen
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(kMeasureDialogId, [] {
      for (auto& g : core::MeasurementResult.Spectra) g.fill(0.25);
      return platform::ui::IDOK;
    });
    page.OnLButtonUp(0, {290, 270});  // the caption's corner belongs to it
    ASSERT_EQ(answers.Answered(), std::vector<int>{kMeasureDialogId});
    EXPECT_DOUBLE_EQ(work.TargetSpectra[0][0], 0.25);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
    EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[2][5], 0.25);
    EXPECT_EQ(core::HistoryTable[0].ColourValues[1][3], 0.0);
    // A cancelled reading keeps the target; a job of another condition keeps its steps.
    work.CorrectionType = 1;
    core::HistoryTable[0] = {};
    answers.AnswerNext(kMeasureDialogId, [] {
      for (auto& g : core::MeasurementResult.Spectra) g.fill(0.5);
      return platform::ui::IDCANCEL;
    });
    page.OnLButtonUp(0, {35, 240});
    EXPECT_DOUBLE_EQ(work.TargetSpectra[0][0], 0.25);
    answers.AnswerNext(kMeasureDialogId, [] {
      for (auto& g : core::MeasurementResult.Spectra) g.fill(0.5);
      return platform::ui::IDOK;
    });
    page.OnLButtonUp(0, {100, 250});
    EXPECT_DOUBLE_EQ(work.TargetSpectra[0][0], 0.5);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);

    // The measurement dialog's instrument reads there; one without a reading screen reads nothing.
    core::CurrentInstrumentModel = 12;
    answers.AnswerNext(gui::measurement::kMeasureDialogId, [] { return platform::ui::IDCANCEL; });
    page.OnLButtonUp(0, {100, 250});
    // The target stands in the exchange area all the same.
    core::CurrentInstrumentModel = 1;
    core::MeasurementResult.Spectra[0][0] = 0.75;
    page.OnLButtonUp(0, {100, 250});
    EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][0], 0.5);
    EXPECT_EQ(answers.Answered(), (std::vector<int>{kMeasureDialogId, kMeasureDialogId, kMeasureDialogId,
                                                    gui::measurement::kMeasureDialogId}));
    window.EndDialog(0);
  });
  core::CurrentInstrumentModel = model;
}

TEST(TouchSearchStatus, TheChartScaleIsTheFirstStepThatHoldsTheLargestValue) {
  const std::pair<double, double> cases[] = {{0, 2},      {2, 2},    {2.5, 5},   {10, 10},
                                             {10.01, 20}, {99, 100}, {200, 200}, {250, 200}};
  for (const auto& [m, scale] : cases) EXPECT_EQ(LabChartScaleFor(m), scale) << m;
}

TEST(TouchSearchStatus, TheSearchCaptionIsLitByAnyFirstIdOfResultZero) {
  core::OutputRecord empty{};
  std::fill(std::begin(empty.Formula.Ids), std::end(empty.Formula.Ids), -1);
  std::fill(std::begin(empty.Slots.Ids), std::end(empty.Slots.Ids), std::int16_t{-1});
  EXPECT_FALSE(SearchCaptionLit(empty));
  for (int slot : {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0}) {
    core::OutputRecord r = empty;
    r.Formula.Ids[slot] = 0;  // colorant 0 is a colorant
    EXPECT_TRUE(SearchCaptionLit(r)) << slot;
  }
  core::OutputRecord second = empty;
  second.Formula.Ids[1] = 4;  // only the first id of each group counts
  EXPECT_FALSE(SearchCaptionLit(second));
  core::OutputRecord slots = empty;
  slots.Slots.Ids[0] = 2;
  EXPECT_TRUE(SearchCaptionLit(slots));
}

// The bodies of the result columns switch the target and result panels to the measured
// pictures, for the tri-effect instruments only; CCM does nothing for a work that is not solid.
TEST_F(TouchWindowTest, ScreenTwoBodiesSwitchPicturesOnlyForTriEffectAndCcmOnlyForSolid) {
  const int model = core::CurrentInstrumentModel;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    core::CurrentInstrumentModel = 10;
    page.OnLButtonUp(0, {500, 300});
    EXPECT_EQ(page.TargetPanelMode(), 0);
    core::CurrentInstrumentModel = 41;
    for (const platform::ui::Point p : {platform::ui::Point{347, 268}, {906, 485}, {1206, 300}}) {
      const int before = page.TargetPanelMode();
      page.OnLButtonUp(0, p);
      EXPECT_EQ(page.TargetPanelMode(), 1 - before) << p.x;
      EXPECT_EQ(page.ResultPanelMode(), 1 - before) << p.x;
    }
    d.Paint();
    // Showing the screen again starts from the appearance.
    page.OnShowWindow(true, 0);
    EXPECT_EQ(page.TargetPanelMode(), 0);

    core::WorkTable[core::CurrentWork].CoatType = 0;
    const std::size_t shown = Shown().size();
    page.OnLButtonUp(0, {200, 570});  // CCM
    EXPECT_EQ(Shown().size(), shown);
    EXPECT_FALSE(window.Core().Calc().Active());

    // A double click flips the shared appearance inside a panel only.
    const int mode = core::AppearanceRenderMode;
    page.OnLButtonDblClk(0, {300, 400});
    EXPECT_EQ(core::AppearanceRenderMode, mode);
    page.OnLButtonDblClk(0, {100, 400});
    EXPECT_EQ(core::AppearanceRenderMode, core::FlipRenderMode(mode));
    page.OnLButtonDblClk(0, {1225, 262});
    EXPECT_EQ(core::AppearanceRenderMode, mode);
    window.EndDialog(0);
  });
  core::CurrentInstrumentModel = model;
}

// A solid work whose coat-type list still shows the empty entry: CCM takes the list's (empty)
// choice and refuses with the coat-type message instead of calculating.
// The target panel's measured pictures carry their angle in light text on black; the search's
// status panel stands its charts on the screen-three picture.
TEST_F(TouchWindowTest, ScreenTwoLabelsTheTargetPicturesAndBacksTheStatusCharts) {
  const int model = core::CurrentInstrumentModel;
  core::CurrentInstrumentModel = 41;
  core::MeasureConditions.MeasureType = 3;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    // The current work's target has its 15 degree picture.
    const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 0, 1);
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    platform::gfx::Image picture = platform::gfx::Image::Create(400, 300);
    platform::gfx::Canvas(picture).FillSolidRect(platform::gfx::Rect{0, 0, 400, 300}, platform::gfx::RGB(0, 0, 255));
    ASSERT_TRUE(picture.Save(platform::fs::HostPath(path)));
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    page.OnLButtonUp(0, {500, 300});  // a result body: the measured pictures
    ASSERT_EQ(page.TargetPanelMode(), 1);
    d.Paint();
    platform::testkit::Driver screen(page);
    EXPECT_EQ(screen.Pixel(200, 350), platform::gfx::RGB(0, 0, 255)) << "the 15 degree picture";
    int light = 0, dark = 0;
    for (int y = 285; y < 300; ++y)
      for (int x = 40; x < 95; ++x) {
        light += screen.Pixel(x, y) == platform::gfx::RGB(240, 240, 240);
        dark += screen.Pixel(x, y) == platform::gfx::RGB(50, 50, 50);
      }
    EXPECT_GT(light, 0) << "15 deg. in light text";
    EXPECT_EQ(dark, 0);

    page.PaintStatusPanel(0);
    const platform::gfx::Image calc_sim = LoadTouchPicture(ScreenBitmapName("CALCSIM1"));
    ASSERT_FALSE(calc_sim.IsNull());
    EXPECT_EQ(screen.Pixel(965, 210), calc_sim.GetPixel(775, 485));
    EXPECT_EQ(screen.Pixel(320, 200), platform::gfx::RGB(52, 52, 52)) << "the panel beside the charts";
    window.EndDialog(0);
  });
  core::CurrentInstrumentModel = model;
  core::MeasureConditions.MeasureType = 0;
}

// The fields of screens one and two stand where their templates put them in dialog units of
// the page's font; screen two's three read-only notes exist but stay hidden.
TEST_F(TouchWindowTest, ScreenFieldsStandAtTheirTemplatesDialogUnits) {
  struct Field {
    int screen, id;
    platform::ui::Rect units;  // left, top, right, bottom
    bool shown;
  };
  const Field fields[] = {
      {1, 1600, {70, 211, 146, 272}, true},   {2, 1600, {59, 41, 146, 217}, true},
      {2, 1000, {60, 53, 146, 62}, true},     {2, 1601, {59, 63, 146, 157}, true},
      {2, 1002, {60, 75, 146, 84}, true},     {2, 1004, {60, 85, 146, 94}, true},
      {2, 2661, {171, 223, 313, 256}, false}, {2, 2659, {322, 223, 464, 256}, false},
      {2, 2660, {473, 223, 615, 256}, false},
  };
  const platform::ui::BaseUnits base = platform::ui::DialogBaseUnits("メイリオ", 10);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    for (const Field& f : fields) {
      const platform::ui::Dialog& page =
          f.screen == 1 ? static_cast<const platform::ui::Dialog&>(window.Screen1()) : window.Screen2();
      const auto control = page.GetDlgItem<platform::ui::Window>(f.id);
      ASSERT_TRUE(control) << f.screen << "/" << f.id;
      platform::ui::Rect r = control.GetWindowRect();
      page.ScreenToClient(&r);
      const platform::ui::Rect want = platform::ui::MapDialogRect(f.units, base);
      EXPECT_EQ(r.left, want.left) << f.screen << "/" << f.id;
      EXPECT_EQ(r.top, want.top) << f.screen << "/" << f.id;
      EXPECT_EQ(r.right, want.right) << f.screen << "/" << f.id;
      // Screen one is hidden while screen two shows.
      if (f.screen == 2) {
        EXPECT_EQ(control.IsWindowVisible(), f.shown) << f.id;
      }
    }
    window.EndDialog(0);
  });
}

// TARGET READING, SEARCH and CCM are captions on the screen picture's own buttons: an installed
// picture shows through around them, and the drawn one has the button faces.
TEST_F(TouchWindowTest, ScreenTwoCaptionsStandOnTheScreenPicturesButtons) {
  const platform::gfx::Color back = platform::gfx::RGB(10, 120, 30);
  platform::gfx::Image picture = platform::gfx::Image::Create(1280, 768);
  platform::gfx::Canvas(picture).FillSolidRect(platform::gfx::Rect{0, 0, 1280, 768}, back);
  const std::filesystem::path files[2] = {platform::fs::HostPath(TouchPicturePath("HRW_SEARCH.bmp")),
                                          platform::fs::HostPath(TouchPicturePath("HRW2_SEARCH.bmp"))};
  core::WorkTable[core::CurrentWork].CoatType = 3;
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "installed picture" : "drawn picture");
    for (const std::filesystem::path& file : files) {
      std::filesystem::create_directories(file.parent_path());
      if (installed) {
        ASSERT_TRUE(picture.Save(file));
      } else {
        std::filesystem::remove(file);
      }
    }
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      window.ShowScreen(2, 0);
      d.Paint();
      platform::testkit::Driver screen(window.Screen2());
      const platform::gfx::Color face = installed ? back : platform::gfx::RGB(120, 118, 122);
      // The buttons' corners, clear of their captions.
      for (const platform::ui::Point p : {platform::ui::Point{36, 241}, {36, 556}, {167, 556}, {288, 586}})
        EXPECT_EQ(screen.Pixel(p.x, p.y), face) << p.x << "," << p.y;
      window.EndDialog(0);
    });
  }
  for (const std::filesystem::path& file : files) std::filesystem::remove(file);
}

TEST_F(TouchWindowTest, CcmWithNoCoatTypeChosenAsksForTheSolidType) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 3;
    page.GetDlgItem<platform::ui::ComboBox>(screen2::kCoatType).SetCurSel(0);
    page.OnLButtonUp(0, {200, 570});  // CCM
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "Please choose solid coat type");
    EXPECT_EQ(w.CoatType, 0);
    EXPECT_FALSE(window.Core().Calc().Active());
    window.EndDialog(0);
  });
}

// The coat-type list is the paint line's: the two-solid lines store the solid kind the CCM
// preset reads. A person text too long for its field is refused whole, not cut.
TEST_F(TouchWindowTest, ScreenTwoStoresTheSolidKindAndRefusesALongPerson) {
  const std::int16_t line = core::PaintType;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::PaintType = 0;
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    auto coat = page.GetDlgItem<platform::ui::ComboBox>(screen2::kCoatType);
    ASSERT_EQ(coat.GetCount(), 7);
    coat.SetCurSel(3);  // "Solid 2 Coat"
    page.OnSelChangeCoatType();
    EXPECT_EQ(w.CoatType, 3);
    EXPECT_EQ(w.SolidCoatKind, 1);
    page.OnShowWindow(true, 0);
    EXPECT_EQ(coat.GetCurSel(), 3);
    core::PaintType = 3;  // one solid
    page.OnShowWindow(true, 0);
    EXPECT_EQ(coat.GetCount(), 6);
    EXPECT_EQ(coat.GetCurSel(), 2);

    const std::string kept = "SATO[ITO]";
    page.SetDlgItemText(screen2::kPersonInCharge, kept);
    page.OnKillFocusPersonInCharge();
    EXPECT_EQ(std::string(core::WorkPersonText(core::CurrentWork, 0)), kept);
    page.SetDlgItemText(screen2::kPersonInCharge, std::string(32, 'A'));
    page.OnKillFocusPersonInCharge();
    EXPECT_EQ(Shown().back(), "Within 32 charactor required.");
    EXPECT_EQ(std::string(core::WorkPersonText(core::CurrentWork, 0)), kept);
    EXPECT_EQ(page.GetDlgItemText(screen2::kPersonInCharge), kept);

    // Leaving the screen stores what its fields show.
    page.SetDlgItemText(screen2::kColorCode, "NH-731P");
    page.OnShowWindow(false, 0);
    EXPECT_STREQ(JobColorCode(w), "NH-731P");

    // A work whose texts sit where the database entry and the other editions keep them (the
    // colour name first, the colour code third) shows its code as the COLOR CODE.
    platform::text::CopyToField("Orange red solid", w.HeaderText1);
    platform::text::CopyToField("DEMO-001", w.HeaderText3);
    page.OnShowWindow(true, 0);
    EXPECT_EQ(page.GetDlgItemText(screen2::kColorCode), "DEMO-001");
    // Leaving again keeps the colour name, which no field of the screen shows, and clears the
    // fourth text with the fields it does show.
    platform::text::CopyToField("OLD CB", w.HeaderText4);
    page.OnShowWindow(false, 0);
    EXPECT_STREQ(w.HeaderText1, "Orange red solid");
    EXPECT_STREQ(w.HeaderText3, "DEMO-001");
    EXPECT_STREQ(w.HeaderText4, "");
    window.EndDialog(0);
  });
  core::PaintType = line;
}

// DATA CLEAR of a work measured by a picture-taking instrument removes the work's pictures,
// so that the emptied work shows none of its predecessor's; its stored open mode is a fresh
// job's too.
TEST_F(TouchWindowTest, DataClearRemovesTheWorksPicturesAndOpenMode) {
  const int model = core::CurrentInstrumentModel, status = core::PaintDataSetStatus;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(1, 0);
    core::CurrentInstrumentModel = 41;
    core::PaintDataSetStatus = 0;  // a folder without the paint data set clears nothing
    const core::DataPathTableRecord kept_paths = core::DataPathTable;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("touch_clear_pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    core::DataPathTable.ImageWorkTDFolder = core::DataPathTable.ImageWorkODFolder =
        core::DataPathTable.ImageWorkHDFolder = folder.string();
    const int w = HRWDialog01::WorkListTop + 1;
    const std::string pictures[] = {core::BuildSampleImagePath(core::kImageSourceWork, 0, w, 0, 0, 1),
                                    core::BuildSampleImagePath(core::kImageSourceWork, 1, w, 57, 0, 3),
                                    core::BuildSampleImagePath(core::kImageSourceWork, 2, w, 9, 0, 2)};
    const std::string other = core::BuildSampleImagePath(core::kImageSourceWork, 0, w + 1, 0, 0, 1);
    for (const std::string& path : {pictures[0], pictures[1], pictures[2], other})
      ASSERT_TRUE(platform::fs::WriteFileAtomically(path, std::string_view("BM")));
    ZeroTargetFiles(core::kWorkCount);
    core::WorkDbMode[static_cast<std::size_t>(w)] = 2;
    core::WorkCoatTypeChosen[static_cast<std::size_t>(w)] = 1;
    ASSERT_EQ(core::AccessTargetData(w, core::kTargetWrite), 0);  // a database-edit job on file
    prompter_->QueueAnswer(platform::prompt::IDYES);
    window.Screen1().OnLButtonUp(0, {600, 580});  // DATA CLEAR of the second card
    EXPECT_EQ(Shown().back(), "Data Delete Completed.");
    for (const std::string& path : pictures) EXPECT_FALSE(platform::fs::FileExists(path)) << path;
    ASSERT_EQ(core::AccessTargetData(w, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkDbMode[static_cast<std::size_t>(w)], 0);
    EXPECT_EQ(core::WorkCoatTypeChosen[static_cast<std::size_t>(w)], 0);
    EXPECT_TRUE(platform::fs::FileExists(other));
    core::DataPathTable = kept_paths;
    std::filesystem::remove_all(folder);
    window.EndDialog(0);
  });
  core::CurrentInstrumentModel = model;
  core::PaintDataSetStatus = status;
}

// DATA CLEAR starts the work from the installation's default target record, judged by CIE 1994,
// and empties its picture records: the first one (image and texture values) though the measuring
// type keeps no pictures, and every one a type with pictures keeps. The measuring type is the
// same afterwards.
TEST_F(TouchWindowTest, DataClearStartsTheWorkFromTheDefaultRecord) {
  const int status = core::PaintDataSetStatus, type = core::MeasureConditions.MeasureType;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(1, 0);
    core::PaintDataSetStatus = 0;
    const int w = HRWDialog01::WorkListTop + 1;
    constexpr std::size_t kDefaultOnly = 5960;  // a byte of the record no work field covers
    // The measuring type while clearing, and the one that reads every picture it wrote.
    for (const auto& [clearing, reading] : {std::pair{0, 1}, {3, 3}}) {
      SCOPED_TRACE(clearing);
      ZeroTargetFiles(core::kWorkCount + 1);  // the default record too
      core::TargetRecordBuffer[kDefaultOnly] = 0x5a;
      ASSERT_EQ(core::AccessDefaultTargetRecord(core::kDefaultTargetWrite), 0);
      // The work as its predecessor left it.
      core::MeasureConditions.MeasureType = reading;
      core::WorkTable[w].TextureValues[0] = 7.0f;
      core::WorkTable[w].ImageStats.Rows[1][0][0] = 5.0f;
      core::WorkTable[w].Tolerance.DeltaEFormula = static_cast<std::int16_t>(core::kDeltaE2000);
      ASSERT_EQ(core::AccessTargetData(w, core::kTargetWrite), 0);

      core::MeasureConditions.MeasureType = clearing;
      prompter_->QueueAnswer(platform::prompt::IDYES);
      window.Screen1().OnLButtonUp(0, {600, 580});  // DATA CLEAR of the second card
      EXPECT_EQ(Shown().back(), "Data Delete Completed.");
      EXPECT_EQ(core::MeasureConditions.MeasureType, clearing);

      core::MeasureConditions.MeasureType = reading;
      ASSERT_EQ(core::AccessTargetData(w, core::kTargetRead), 0);
      EXPECT_EQ(core::WorkTable[w].Tolerance.DeltaEFormula, core::kDeltaE94);
      EXPECT_EQ(core::WorkTable[w].TextureValues[0], 0.0f);
      if (reading == 3) {
        EXPECT_EQ(core::WorkTable[w].ImageStats.Rows[1][0][0], 0.0f);
      }
      ASSERT_EQ(core::AccessTargetData(w, core::kTargetReadBuffers), 0);
      EXPECT_EQ(core::TargetRecordBuffer[kDefaultOnly], 0x5a);
    }
    window.EndDialog(0);
  });
  core::PaintDataSetStatus = status;
  core::MeasureConditions.MeasureType = type;
}

// The touch screens read the current work's target at its first image angle, as they store it:
// a picture record of another angle that the type names is not read (here it is missing).
TEST_F(TouchWindowTest, TheCurrentWorksTargetIsReadAtItsFirstImageAngle) {
  const int status = core::PaintDataSetStatus, type = core::MeasureConditions.MeasureType;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::PaintDataSetStatus = 0;
    ZeroTargetFiles(core::kWorkCount);
    core::WorkTable[core::CurrentWork].TargetSpectra[0][0] = 0.5;
    ASSERT_EQ(core::AccessTargetData(core::CurrentWork, core::kTargetWrite), 0);
    core::WorkTable[core::CurrentWork].TargetSpectra[0][0] = 0.0;
    std::filesystem::remove(platform::fs::HostPath(core::DataPathTable.TDdataImage2Path));
    core::MeasureConditions.MeasureType = 3;  // pictures at two image angles
    window.LoadCurrentWork();
    EXPECT_EQ(core::WorkTable[core::CurrentWork].TargetSpectra[0][0], 0.5);
    EXPECT_EQ(core::MeasureConditions.MeasureType, 3);
    window.EndDialog(0);
  });
  core::MeasureConditions.MeasureType = type;
  core::PaintDataSetStatus = status;
}

// A tri-effect card shows, under each tile's flakes, the centre of the target's first and third
// pictures on the left and those of the step on the right; a picture that is not there is black.
TEST_F(TouchWindowTest, TriEffectCardsShowThePicturesCentresUnderTheFlakes) {
  namespace gfx = platform::gfx;
  namespace ui = platform::ui;
  const int model = core::CurrentInstrumentModel, status = core::PaintDataSetStatus;
  const int type = core::MeasureConditions.MeasureType;
  const core::DataPathTableRecord kept_paths = core::DataPathTable;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("touch_card_pictures-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  core::DataPathTable.ImageWorkTDFolder = core::DataPathTable.ImageWorkODFolder =
      core::DataPathTable.ImageWorkHDFolder = folder.string();
  core::CurrentInstrumentModel = 41;
  core::MeasureConditions.MeasureType = 4;  // pictures of views 0, 2, 3, 4
  HRWDialog01::WorkListTop = 0;
  // A red centre in a blue picture: only the centre may reach the 17 x 35 crop.
  gfx::Image picture = gfx::Image::Create(101, 101);
  picture.Fill(gfx::RGB(0, 0, 255));
  picture.FillRect(42, 33, 59, 68, gfx::RGB(255, 0, 0));
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 0, 0, 0, 0, 0))));
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 2, 0, 1, 0, 3))));
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    window.ShowScreen(1, 0);
    d.Paint();
    core::PaintDataSetStatus = 0;  // the test folder has no paint data set, which shows no cards
    HRWDialog01& page = window.Screen1();
    page.PaintWorkCards();
    ui::Point origin;
    const gfx::Image* image = ui::input::BackingImage(page, &origin);
    ASSERT_NE(image, nullptr);
    const auto at = [&](int x, int y) { return image->GetPixel(origin.x + x, origin.y + y); };
    const int tile0 = 357, tile1 = 357 + 35;
    EXPECT_EQ(at(tile0 + 1, 390), gfx::RGB(255, 0, 0)) << "target, first picture";
    EXPECT_EQ(at(tile0 + 15, 457), gfx::RGB(0, 0, 0)) << "target, third picture: none";
    EXPECT_EQ(at(tile0 + 25, 400), gfx::RGB(0, 0, 0)) << "step 0: none";
    EXPECT_EQ(at(tile1 + 25, 440), gfx::RGB(255, 0, 0)) << "step 1, third picture";
    EXPECT_EQ(at(tile1 + 25, 400), gfx::RGB(0, 0, 0)) << "step 1, first picture: none";
    window.EndDialog(0);
  });
  core::DataPathTable = kept_paths;
  std::filesystem::remove_all(folder);
  core::CurrentInstrumentModel = model;
  core::PaintDataSetStatus = status;
  core::MeasureConditions.MeasureType = type;
}

// Choosing another work drops the reference correction prepared for the one left behind.
TEST_F(TouchWindowTest, ChoosingAWorkDropsTheReferenceCorrection) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(1, 0);
    HRWDialog01::WorkListTop = 0;
    core::ReferenceCorrectionSwitch = 1;
    window.Screen1().OnLButtonUp(0, {600, 90});  // the second card's header
    EXPECT_EQ(core::CurrentWork, 1);
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0);
    window.EndDialog(0);
  });
}

// While the thumb is dragged every move paints the cards, one that stays on the same list
// position too.
TEST_F(TouchWindowTest, DraggingTheListThumbPaintsTheCardsOnEveryMove) {
  const std::filesystem::path file = platform::fs::HostPath(TouchPicturePath("HRW_scrollH.bmp"));
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(platform::gfx::Image::Create(40, 16).Save(file));
  const int status = core::PaintDataSetStatus;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(1, 0);
    core::PaintDataSetStatus = 0;
    HRWDialog01& page = window.Screen1();
    HRWDialog01::WorkListTop = 0;
    ASSERT_GT(page.Track().thumb_length, 2);
    const int x = page.Track().ThumbLeft(0) + page.Track().thumb_length / 2;
    // The first move that the system counts as a drag, still over position 0.
    int moved = 1;
    while (!platform::ui::DragDetected({x, 60}, {x + moved, 60})) ++moved;
    ASSERT_EQ(page.Track().PositionAt(x + moved), 0);
    page.OnLButtonDown(0, {x, 60});
    platform::ui::input::RecordDrawing(page, true);
    page.OnMouseMove(0, {x + moved, 60});
    EXPECT_EQ(HRWDialog01::WorkListTop, 0);
    EXPECT_FALSE(platform::ui::input::RecordedDrawing(page).empty()) << "the unchanged position is painted again";
    page.OnLButtonUp(0, {x + moved, 60});
    platform::ui::input::ClearDrawing(page);
    page.OnMouseMove(0, {x + 200, 60});
    EXPECT_TRUE(platform::ui::input::RecordedDrawing(page).empty()) << "no drag after the release";
    platform::ui::input::RecordDrawing(page, false);
    window.EndDialog(0);
  });
  core::PaintDataSetStatus = status;
  std::filesystem::remove(file);
}

// Showing screen two takes up the work as its files hold it: the last trial is the shown
// step and the first trial's result the selected one.
TEST_F(TouchWindowTest, ShowingScreenTwoSelectsTheResultTheFirstTrialCameFrom) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::ClearHistoryData(0);
    core::HistoryTable[0].TrialKind = 1;
    StepSourceCandidate(core::HistoryTable[0]) = 6;
    core::HistoryTable[2].TrialKind = 2;
    core::CurrentOutput = 3;
    core::CurrentHistoryStep = -1;
    window.ShowScreen(2, 0);
    EXPECT_EQ(window.Screen2().SelectedResult(), 6);
    EXPECT_EQ(core::CurrentOutput, 6);
    EXPECT_EQ(core::CurrentHistoryStep, 2);
    window.ShowScreen(1, 0);
    StepSourceCandidate(core::HistoryTable[0]) = -1;  // a first trial of no result: result 0
    window.ShowScreen(2, 0);
    EXPECT_EQ(window.Screen2().SelectedResult(), 0);
    window.EndDialog(0);
  });
  core::ClearHistoryData(0);
}

// A result taken from its column brings its comments and the person text of its formula.
TEST_F(TouchWindowTest, ATakenResultBringsItsCommentsAndPerson) {
  core::OutputRecord& o = core::OutputTable[1];
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.Slots.Ids) id = -1;
  o.Formula.Ids[0] = 1;
  o.OutputMark1 = 0;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    const int w = core::CurrentWork;
    core::HistoryTable[0] = {};
    core::HitDisplayRows[1][14] = "FIRST";
    core::HitDisplayRows[1][16] = "SECOND";
    const struct {
      std::string person, originator, matching, expected;
    } cases[] = {
        {"SATO", "ITO", "KATO", "SATO[ITO]"},
        {"SATO", "", "KATO", "SATO[KATO]"},
        {"", "ITO", "KATO", "[KATO]"},
        {"", "ITO", "", "[ITO]"},
        {"SATO", "", "", "SATO"},
        // 15 + 15 characters with the brackets: 32, more than the field holds.
        {std::string(15, 'P'), std::string(15, 'O'), "", std::string(15, 'P')},
    };
    for (const auto& c : cases) {
      StepSourceCandidate(core::HistoryTable[0]) = -1;  // the first trial comes from no result yet
      page.OnShowWindow(true, 0);                       // so result 0 is the selected one again
      platform::text::CopyToField(c.person, std::span<char>(core::WorkPersonInCharge(w), 32));
      platform::text::CopyToField(c.matching, CandidatePersonField(o, 0));
      platform::text::CopyToField(c.originator, CandidatePersonField(o, 1));
      page.OnLButtonUp(0, {700, 90});
      ASSERT_EQ(page.SelectedResult(), 1) << c.expected;
      EXPECT_EQ(std::string(core::WorkPersonText(w, 2)), c.expected);
      EXPECT_EQ(std::string(core::WorkPersonText(w, 0)), c.expected);
      EXPECT_EQ(page.GetDlgItemText(screen2::kPersonInCharge), c.expected);
    }
    EXPECT_STREQ(core::WorkTable[w].LongText, "FIRST");
    EXPECT_STREQ(core::WorkTable[w].LongText + 32, "SECOND");
    window.EndDialog(0);
  });
}

// A solid result taken where the list tells the solids apart: a series colorant makes the work
// a one-coat solid, none a two-coat one, and the list shows which.
TEST_F(TouchWindowTest, ATakenSolidResultSetsTheSolidKind) {
  const std::int16_t line = core::PaintType, system = core::CurrentPaintSystem;
  char kept_name[64];
  std::memcpy(kept_name, core::ColorantName[core::kAbsorption][1], sizeof kept_name);
  core::OutputRecord& o = core::OutputTable[1];
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.Slots.Ids) id = -1;
  o.Formula.Ids[0] = 1;
  o.OutputMark1 = 3;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    core::PaintType = core::CurrentPaintSystem = 0;
    HRWDialog02& page = window.Screen2();
    auto coat = page.GetDlgItem<platform::ui::ComboBox>(screen2::kCoatType);
    for (const auto& [name, kind] : {std::pair<const char*, int>{"4 BLACK", 0}, {"BLACK", 1}}) {
      core::HistoryTable[0] = {};
      core::CurrentOutput = 0;
      page.OnShowWindow(true, 0);
      platform::text::CopyToField(name, std::span<char>(core::ColorantName[core::kAbsorption][1], 64));
      page.OnLButtonUp(0, {700, 90});
      EXPECT_EQ(core::WorkTable[core::CurrentWork].SolidCoatKind, kind) << name;
      EXPECT_EQ(coat.GetCurSel(), 2 + kind) << name;
    }
    window.EndDialog(0);
  });
  core::PaintType = line;
  core::CurrentPaintSystem = system;
  std::memcpy(core::ColorantName[core::kAbsorption][1], kept_name, sizeof kept_name);
}

// Screen 2 lists the car makers of the paint line's master file when it is created.
TEST_F(TouchWindowTest, ScreenTwoReadsTheCarMakerMasterOfThePaintLine) {
  const core::StringList codes = core::CarMakerCodes, names = core::CarMakerNamesOther;
  core::CarMakerCodes.clear();
  core::CarMakerNamesOther.clear();
  const std::filesystem::path file = platform::fs::HostPath(core::DataFolder + "\\DATA\\cz001v.tsv");
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(platform::fs::WriteFileAtomically(
      core::DataFolder + "\\DATA\\cz001v.tsv",
      std::string_view("T01\tJ1\tToyota\t4\t5\t6\t7\t8\nN02\tJ2\tNissan\t4\t5\t6\t7\t8\n")));
  // The paint line's data set, which a write never creates.
  Put(core::DataFolder + "\\WorkData\\OCdata.dat", std::vector<std::uint8_t>(core::kSettingsBlockSize, 0));
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::CarMakerRegion = -1;
    window.ShowScreen(2, 0);
    auto maker = window.Screen2().GetDlgItem<platform::ui::ComboBox>(screen2::kCarMaker);
    ASSERT_EQ(maker.GetCount(), 3);
    EXPECT_EQ(maker.GetLBText(2), "Nissan");
    window.EndDialog(0);
  });
  std::filesystem::remove(file);
  core::CarMakerCodes = codes;
  core::CarMakerNamesOther = names;
}

TEST_F(TouchWindowTest, ScreenTwoKeepsTheUniqueCodeCarMakerAndJobIdOfTheWork) {
  const core::StringList codes = core::CarMakerCodes, names = core::CarMakerNamesOther;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::CarMakerRegion = -1;
    core::CarMakerCodes = {"T01", "N02"};
    core::CarMakerNamesOther = {"Toyota", "Nissan"};
    core::WorkNameInTitle = 0;
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    EXPECT_FALSE(page.GetDlgItem<platform::ui::Window>(screen2::kJobId).IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem<platform::ui::Window>(screen2::kJobId).IsWindowEnabled());
    auto maker = page.GetDlgItem<platform::ui::ComboBox>(screen2::kCarMaker);
    ASSERT_EQ(maker.GetCount(), 3);
    maker.SetCurSel(2);
    page.OnSelChangeCarMaker();
    EXPECT_STREQ(w.HeaderText5, "N02");
    EXPECT_EQ(JobCarMakerNo(w), 1);
    // A code passes; a lower-case one is refused and the edit shows the kept code again.
    page.SetDlgItemText(screen2::kUniqueCode, "AB-12");
    page.OnKillFocusUniqueCode();
    EXPECT_STREQ(w.HeaderText2, "AB-12");
    page.SetDlgItemText(screen2::kUniqueCode, "ab");
    page.OnKillFocusUniqueCode();
    EXPECT_STREQ(w.HeaderText2, "AB-12");
    EXPECT_EQ(page.GetDlgItemText(screen2::kUniqueCode), "AB-12");
    EXPECT_EQ(Shown().back().rfind("Input sentence is included character except chapital", 0), 0u);
    // The job id is the work's name where the area shows it; an empty one changes nothing.
    core::WorkNameInTitle = 1;
    page.OnShowWindow(true, 0);
    EXPECT_TRUE(page.GetDlgItem<platform::ui::Window>(screen2::kJobId).IsWindowVisible());
    EXPECT_TRUE(page.GetDlgItem<platform::ui::Window>(screen2::kJobId).IsWindowEnabled());
    page.SetDlgItemText(screen2::kJobId, "JOB-7");
    page.OnKillFocusJobId();
    EXPECT_STREQ(w.Name, "JOB-7");
    page.SetDlgItemText(screen2::kJobId, "");
    page.OnKillFocusJobId();
    EXPECT_STREQ(w.Name, "JOB-7");
    core::WorkNameInTitle = 0;
    window.EndDialog(0);
  });
  core::CarMakerCodes = codes;
  core::CarMakerNamesOther = names;
}

// Every field handler stores the work at its first image angle only: the pictures of the other
// angles stay as they are on file.
TEST_F(TouchWindowTest, ScreenTwoFieldsStoreOnlyTheFirstImageFile) {
  const int type = core::MeasureConditions.MeasureType;
  const core::StringList codes = core::CarMakerCodes;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::CarMakerRegion = -1;
    core::CarMakerCodes = {"T01"};
    core::WorkNameInTitle = 1;
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    ZeroTargetFiles(core::kWorkCount);
    const std::vector<std::uint8_t> second = Bytes(core::DataPathTable.TDdataImage2Path);
    core::MeasureConditions.MeasureType = 3;  // pictures at two image angles
    core::WorkTable[core::CurrentWork].ImageStats.Rows[1][0][0] = 0.7f;
    const auto edit = [&](int id, const char* text, void (HRWDialog02::*handler)()) {
      return [&page, id, text, handler] {
        page.SetDlgItemText(id, text);
        (page.*handler)();
      };
    };
    const auto choose = [&](int id, void (HRWDialog02::*handler)()) {
      return [&page, id, handler] {
        page.GetDlgItem<platform::ui::ComboBox>(id).SetCurSel(1);
        (page.*handler)();
      };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> handlers = {
        {"colour code", edit(screen2::kColorCode, "NH-1", &HRWDialog02::OnKillFocusColorCode)},
        {"unique code", edit(screen2::kUniqueCode, "U-1", &HRWDialog02::OnKillFocusUniqueCode)},
        {"person", edit(screen2::kPersonInCharge, "SATO", &HRWDialog02::OnKillFocusPersonInCharge)},
        {"job id", edit(screen2::kJobId, "JOB-1", &HRWDialog02::OnKillFocusJobId)},
        {"coat type", choose(screen2::kCoatType, &HRWDialog02::OnSelChangeCoatType)},
        {"car maker", choose(screen2::kCarMaker, &HRWDialog02::OnSelChangeCarMaker)},
    };
    for (const auto& [name, run] : handlers) {
      run();
      EXPECT_TRUE(Bytes(core::DataPathTable.TDdataImage2Path) == second) << name;
      EXPECT_EQ(core::MeasureConditions.MeasureType, 3) << name;
    }
    EXPECT_STREQ(JobColorCode(core::WorkTable[core::CurrentWork]), "NH-1");
    core::MeasureConditions.MeasureType = type;
    core::WorkNameInTitle = 0;
    window.EndDialog(0);
  });
  core::MeasureConditions.MeasureType = type;
  core::CarMakerCodes = codes;
}

// A refused unique code gives the edit what it held at the last reading of the fields: after a
// double-byte code was emptied, that is the empty text, not the code stored before it.
TEST_F(TouchWindowTest, ARefusedUniqueCodeFallsBackToTheEditsLastText) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    page.SetDlgItemText(screen2::kUniqueCode, "AB-12");
    page.OnKillFocusUniqueCode();
    page.SetDlgItemText(screen2::kUniqueCode, "ＡＢ");
    page.OnKillFocusUniqueCode();
    EXPECT_EQ(page.GetDlgItemText(screen2::kUniqueCode), "");
    page.SetDlgItemText(screen2::kUniqueCode, "ab");
    page.OnKillFocusUniqueCode();
    EXPECT_EQ(page.GetDlgItemText(screen2::kUniqueCode), "");
    EXPECT_STREQ(core::WorkTable[core::CurrentWork].HeaderText2, "AB-12") << "the work keeps its stored code";
    window.EndDialog(0);
  });
}

// The person's refusals in a language the screen does not speak: the length refusals come with an
// empty text, the format message not at all.
TEST_F(TouchWindowTest, PersonRefusalsOutsideTheScreensLanguages) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    struct Case {
      int language;
      std::string text;
      std::vector<std::string> shown;
    };
    const Case cases[] = {
        {1, std::string(32, 'A'), {""}},
        {1, "SATO[ITO", {}},
        {0, "SATO[ITO", {"It is not follow the Person in charge input format."}},
        {12, std::string(32, 'A'), {"Da vuot qua gioi han ky tu."}},
    };
    for (const Case& c : cases) {
      core::CurrentLanguage = c.language;
      const std::size_t before = Shown().size();
      page.SetDlgItemText(screen2::kPersonInCharge, c.text);
      page.OnKillFocusPersonInCharge();
      const std::vector<std::string> all = Shown();
      EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.shown)
          << c.language << " " << c.text;
    }
    // Leaving the screen with a long person refuses it the same way.
    core::CurrentLanguage = 1;
    page.SetDlgItemText(screen2::kPersonInCharge, std::string(40, 'B'));
    const std::size_t before = Shown().size();
    page.OnShowWindow(false, 0);
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().back(), "");
    core::CurrentLanguage = 0;
    window.EndDialog(0);
  });
}

// A job id is the work's name, cut on a character boundary, and the menu window's band shows it
// at once, before the window is next idle.
TEST_F(TouchWindowTest, AJobIdIsCutWholeAndShownAtOnce) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    core::WorkNameInTitle = 1;
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    d.Paint();
    const auto band = [&] {
      std::vector<platform::gfx::Color> pixels;
      auto dc = window.GetDC();
      for (int y = 5; y < 24; ++y)
        for (int x = 300; x < 977; ++x) pixels.push_back(dc->GetPixel(x, y));
      return pixels;
    };
    const std::vector<platform::gfx::Color> before = band();
    page.SetDlgItemText(screen2::kJobId, std::string(62, 'J') + "あ");
    page.OnKillFocusJobId();
    EXPECT_STREQ(core::WorkTable[core::CurrentWork].Name, std::string(62, 'J').c_str());
    EXPECT_TRUE(band() != before) << "the band is repainted with the new name";
    core::WorkNameInTitle = 0;
    window.EndDialog(0);
  });
}

// Screen two is dark behind its picture, and its statics are drawn light on dark.
TEST_F(TouchWindowTest, ScreenTwoColoursItsBackgroundAndStatics) {
  namespace gfx = platform::gfx;
  namespace ui = platform::ui;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    gfx::Image image = gfx::Image::Create(4, 4);
    gfx::Canvas dc(image);
    EXPECT_EQ(page.OnCtlColor(dc, page, ui::CTLCOLOR_DLG), gfx::Brush::Solid(gfx::RGB(35, 35, 35)));
    EXPECT_EQ(page.OnCtlColor(dc, page.GetDlgItem(kCanvasId), ui::CTLCOLOR_STATIC),
              gfx::Brush::Solid(gfx::RGB(35, 35, 35)));
    EXPECT_EQ(dc.GetBkColor(), gfx::RGB(55, 52, 52));
    EXPECT_EQ(dc.GetTextColor(), gfx::RGB(220, 200, 220));
    window.EndDialog(0);
  });
}

}  // namespace
}  // namespace app::touch
