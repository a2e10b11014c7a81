#pragma once
// The weighing edition's main window over the standard window's private data folder: its hooks
// with a worker the test releases, counted dialogs, and the works the tests start from.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_ids.h"
#include "app/editions/weighing/wpx_window.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "calc/calc_worker.h"
#include "calc/calculation_setup.h"
#include "core/data/records/history_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/click_table.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"

namespace app::wpx_testing {

namespace testkit = platform::testkit;
namespace gfx = platform::gfx;

class WpxWindowTest : public window_testing::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Whatever the tests before left: work 0, in the edition's one language and mix.
    core::CurrentWork = 0;
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentScaleModel = 0;
    core::CurrentPaintSystem = 0;
    core::MultiSequenceMode = 0;
    core::BaseDataReady.store(1);
    core::CcmSecondPass = 0;
  }
  void TearDown() override {
    if (kept_view_) {
      core::MeasureConditions.MeasureType = kept_view_->first;
      core::DifferenceViewMode = kept_view_->second;
    }
    Release();
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentScaleModel = 0;
    core::CurrentPaintSystem = 0;
    core::BaseDataReady.store(0);
    core::ReferenceCorrectionSwitch.store(0);
    core::TextureKind = 0;
    MainWindowTest::TearDown();
  }

  COrbanthDlgWPX::Hooks WpxHooks() {
    COrbanthDlgWPX::Hooks h;
    // The fixture's data folder is in place: the start-up dialog would only start the data model.
    h.splash = [] { core::MeasureConditions.Started = 1; };
    h.confirm = [] { return true; };
    h.weigh = [this] {
      ++weighings_;
      return weigh_ ? weigh_() : platform::ui::IDCANCEL;
    };
    h.measure = [this] {
      ++measurements_;
      return measure_ ? measure_() : platform::ui::IDCANCEL;
    };
    h.remain = [this](WpxRemainEntry&) {
      ++remains_;
      return platform::ui::IDCANCEL;
    };
    h.simulate = [this] {
      ++simulations_;
      return platform::ui::IDCANCEL;
    };
    h.pause = [this](int ms) {
      paused_ms_ += ms;
      if (at_pause_) at_pause_();
    };
    h.pick_work = [this] {
      core::MasterPickerArgs.PickedNumber = picked_work_;
      return picked_work_ < 0 ? platform::ui::IDCANCEL : platform::ui::IDOK;
    };
    h.preparations.solid = [](int, int) { return PreparationResult{PreparationOutcome::kStartWorker, {}}; };
    h.engine.prepare = [this](int kind) {
      ++prepares_;
      if (real_prepare_) return calc::PrepareCalculation(kind);
      core::ClearCalcProgress();
      return true;
    };
    h.confirm = [this] {
      ++confirms_;
      return confirm_answer_;
    };
    h.engine.start = [this](const calc::CalcThread& thread) {
      started_.emplace_back(thread.name);
      core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
      return calc::StartCalcWorker([this](std::stop_token stop) {
        std::unique_lock lock(mutex_);
        if (!released_cv_.wait(lock, stop, [this] { return released_; })) return;
        if (body_) body_();
        core::CalcProgressBlock.CalcStatus.store(end_status_, std::memory_order_release);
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
  // Presses command `id` through the picture's click table, or its double-click table, where its
  // row acts now.
  static bool Press(testkit::Driver& d, int id) { return gui::testing::ClickCommand(d, kWpxClickAreas, id); }
  static bool DoublePress(testkit::Driver& d, int id) {
    const std::optional<platform::ui::Point> p = gui::testing::PointOfCommand(kWpxDoubleClickAreas, id);
    EXPECT_TRUE(p) << "no double-click row presses command " << id << " now";
    return p && d.DoubleClickAt(*p);
  }
  // What the formula panel (where the progress panels stand) has drawn since the test last
  // cleared its drawing; RecordPanel starts keeping it.
  static void RecordPanel(testkit::Driver& d) {
    d.RecordDrawing(wpx_ids::kFormulaPanel);
    d.ClearDrawing(wpx_ids::kFormulaPanel);
  }
  static gui::testing::Drawing PanelDrawing(const testkit::Driver& d) {
    return gui::testing::Drawing(d.Drawing(wpx_ids::kFormulaPanel));
  }
  // The history pager's step forward from the first batch: true when correction step 1 is shown.
  static bool OpenCorrectionStep(testkit::Driver& d) {
    Press(d, wpx_ids::kNextHistory);
    return core::CurrentHistoryStep == 1;
  }
  void RunWpx(const std::function<void(testkit::Driver&, COrbanthDlgWPX&)>& script) { RunWpx(WpxHooks(), script); }
  void RunWpx(COrbanthDlgWPX::Hooks hooks, const std::function<void(testkit::Driver&, COrbanthDlgWPX&)>& script) {
    COrbanthDlgWPX dlg({}, std::move(hooks));
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d, dlg);
      if (dlg.IsModalRunning()) Press(d, wpx_ids::kExit);
    });
  }

  // The texture summary shown with measure type 1 (until the test ends) and a picture of work
  // 0's target in place; its path.
  std::string TargetPictureOnTheTextureSummary() {
    kept_view_.emplace(core::MeasureConditions.MeasureType, core::DifferenceViewMode);
    core::MeasureConditions.MeasureType = 1;
    core::DifferenceViewMode = 1;
    const std::string picture = core::BuildSampleImagePath(core::kImageSourceWork, 0, 0, 0, 0, 0);
    std::filesystem::create_directories(platform::fs::HostPath(picture).parent_path());
    EXPECT_TRUE(gfx::Image::Create(8, 8).Save(platform::fs::HostPath(picture)));
    return picture;
  }

  // Work 0 measured, with a measured first batch of two colorants in 1000 g.
  static void MeasuredFirstBatch(int coat) {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = coat;
    engine::BatchSize(w) = 1000.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    for (int& id : first.Formula.Ids) id = -1;
    for (auto& id : first.ExtraIds) id = -1;
    first.Formula.Ids[0] = 3, first.Formula.Amounts[0] = 60.0;
    first.Formula.Ids[1] = 4, first.Formula.Amounts[1] = 40.0;
    engine::FinalWeight(first) = 500.0;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.25;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  }

  // A slot work (the multi-layer type and its three-coat variant) whose correction runs by
  // added weight: a first batch of two base slots and one top slot.
  static void MeasuredSlotBatch(int coat) {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = coat;
    w.CorrectionAutoMode = 0;
    engine::BatchSize(w) = 1000.0;
    engine::BaseBatchSize(w) = 400.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    for (int& id : first.Formula.Ids) id = -1;
    for (auto& id : first.Slots.Ids) id = -1;
    for (auto& id : first.ExtraIds) id = -1;
    const struct {
      int id, layer;
      double amount;
    } slots[] = {{3, 0, 60.0}, {4, 0, 40.0}, {5, 1, 100.0}};
    for (int i = 0; i < 3; ++i) {
      first.Slots.Ids[i] = static_cast<std::int16_t>(slots[i].id);
      first.Slots.Layers[i] = static_cast<std::uint8_t>(slots[i].layer);
      first.Slots.Amounts[i] = slots[i].amount;
    }
    engine::FinalWeight(first) = 500.0;
    engine::BaseFinalWeight(first) = 200.0;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.25;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::HistoryRecord& next = core::HistoryTable[1];
    next = core::HistoryRecord{};
    for (int& id : next.Formula.Ids) id = -1;
    for (auto& id : next.Slots.Ids) id = -1;
    for (auto& id : next.ExtraIds) id = -1;
    engine::WeightBeforeAdding(next) = 500.0;
    engine::BaseWeightBeforeAdding(next) = 200.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  }

  // Work 0 measured, of `coat` with 400 g first coat and 1000 g second coat, and no step stored.
  static void LayeredWorkWithoutSteps(int coat) {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = coat;
    engine::BatchSize(w) = 1000.0;
    engine::BaseBatchSize(w) = 400.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
  }

  // A layered work of 400 g first coat and 1000 g second coat, corrected once: step 0 weighed
  // (200 g and 500 g in the cups), step 1 holding the corrected formula and its additions.
  static void CorrectedLayeredWork() {
    LayeredWorkWithoutSteps(kLayeredCoat);
    for (int t = 0; t < 2; ++t) {
      core::HistoryRecord& h = core::HistoryTable[t];
      for (int& id : h.Formula.Ids) id = -1;
      for (auto& id : h.ExtraIds) id = -1;
      h.Formula.Ids[0] = 3, h.Formula.Amounts[0] = 60.0;  // first coat
      h.Formula.Ids[1] = 4, h.Formula.Amounts[1] = 40.0;
      h.Formula.Ids[4] = 5, h.Formula.Amounts[4] = 100.0;  // second coat
      h.TrialKind = 1;
      h.TrialSpectra[0][0] = 0.25;
    }
    core::HistoryRecord& first = core::HistoryTable[0];
    engine::BaseFinalWeight(first) = 200.0, engine::FinalWeight(first) = 500.0;
    first.SideInt16[0] = first.SideInt16[1] = 1;
    core::HistoryRecord& next = core::HistoryTable[1];
    engine::BaseFinalWeight(next) = 300.0, engine::FinalWeight(next) = 600.0;
    engine::GroupedAdditions(next)[0] = 6.0, engine::GroupedAdditions(next)[1] = 4.0;
    engine::GroupedAdditions(next)[4] = 10.0;
    for (int t = 0; t < 2; ++t) ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryWrite), 0);
  }
  static constexpr int kLayeredCoat = 4;

  // A slot work of 400 g first coat and 1000 g second coat (or a single coat of 1000 g), corrected
  // once: step 0 weighed, step 1 holding the corrected formula with 600 g (first coat 300 g) in
  // the cups and the additions the fill-up gave every coat: 6 g and 4 g to the first-coat slots,
  // 10 g to the second-coat slot, and 5 g to additive 7 (of the second coat, where there is one).
  static void CorrectedSlotWork(bool two_coats) {
    LayeredWorkWithoutSteps(108);
    for (int t = 0; t < 2; ++t) {
      core::HistoryRecord& h = core::HistoryTable[t];
      for (int& id : h.Formula.Ids) id = -1;
      for (auto& id : h.Slots.Ids) id = -1;
      for (auto& id : h.ExtraIds) id = -1;
      h.Slots.Ids[0] = 3, h.Slots.Layers[0] = 0, h.Slots.Amounts[0] = 60.0;
      h.Slots.Ids[1] = 4, h.Slots.Layers[1] = 0, h.Slots.Amounts[1] = 40.0;
      if (two_coats) h.Slots.Ids[2] = 5, h.Slots.Layers[2] = 1, h.Slots.Amounts[2] = 100.0;
      h.ExtraIds[7] = 2;
      h.TrialKind = 1;
      h.TrialSpectra[0][0] = 0.25;
      h.SideInt16[0] = h.SideInt16[1] = t == 0 ? 1 : 0;
    }
    core::HistoryRecord& first = core::HistoryTable[0];
    engine::BaseFinalWeight(first) = 200.0, engine::FinalWeight(first) = 500.0;
    core::HistoryRecord& next = core::HistoryTable[1];
    engine::BaseFinalWeight(next) = 300.0, engine::FinalWeight(next) = 600.0;
    engine::SlotAdditions(next)[0] = 6.0, engine::SlotAdditions(next)[1] = 4.0;
    if (two_coats) engine::SlotAdditions(next)[2] = 10.0;
    engine::AdditiveAdditions(next)[7] = 5.0f;
    for (int t = 0; t < 2; ++t) ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryWrite), 0);
  }

  // Candidate 0 of the layered coat type shown with no colorant yet, the scale the simulated
  // one; the caller gives it its slots.
  static core::OutputRecord& ShowEmptyLayeredCandidate() {
    core::CurrentScaleModel = 100;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::OutputRecord& o = core::OutputTable[0];
    o.PredictedSpectra[0][0] = 0.3;
    database::OutputCoatType(o) = kLayeredCoat;  // the candidate is weighed by its own coat type
    for (int& id : o.Formula.Ids) id = -1;
    for (auto& id : o.ExtraIds) id = -1;
    return o;
  }

  std::function<int()> weigh_;    // the scale dialog; cancelled when unset
  std::function<int()> measure_;  // the measurement dialog; cancelled when unset
  std::vector<std::string> started_;
  std::function<void()> body_;
  std::int32_t end_status_ = core::kCalcDone;  // what the released worker leaves
  std::mutex mutex_;
  std::condition_variable_any released_cv_;
  bool released_ = false;
  int weighings_ = 0, measurements_ = 0, simulations_ = 0, remains_ = 0;
  int picked_work_ = -1;
  int confirms_ = 0;
  bool confirm_answer_ = true;
  int paused_ms_ = 0;
  std::function<void()> at_pause_;                                  // what the window shows during the pause
  std::optional<std::pair<std::int32_t, std::int32_t>> kept_view_;  // measure type, view mode
  bool real_prepare_ = false;  // the correction set-up itself rather than an empty progress block
  int prepares_ = 0;           // set-ups run
};

}  // namespace app::wpx_testing
