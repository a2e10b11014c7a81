// The weighing edition's main window over the standard window's private data folder: the
// in-window correction's weight check, the solid formulation's completion and second pass on a
// scripted worker, the scale gate on the picture, and its progress bars.
#include "app/editions/weighing/wpx_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_correction.h"
#include "app/editions/weighing/wpx_progress.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/tests/send_command.h"
#include "app/mainwindow/tests/stored_entries.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "calc/calculation_setup.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/common/message.h"
#include "gui/common/tests/click_table.h"
#include "gui/panels/tests/recorded_lines.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/simulate_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace gfx = platform::gfx;

// Areas of the picture, by a point inside each.
constexpr platform::ui::Point kExitArea{1200, 20}, kSolidCcm{880, 660}, kCorrect{600, 610}, kNextStep{500, 610},
    kUpdate{500, 360};
constexpr platform::ui::Point kWeighAreas[] = {{290, 230}, {290, 270}, {350, 230}, {350, 270}, {700, 610}};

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
  void RunWpx(const std::function<void(testkit::Driver&, COrbanthDlgWPX&)>& script) {
    COrbanthDlgWPX dlg({}, WpxHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d, dlg);
      if (dlg.IsModalRunning()) d.LeftClickAt(kExitArea);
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
};

TEST_F(WpxWindowTest, TheWindowShowsTheApplicationsIcon) {
  const auto kept = gfx::LoadResource(kWpxWindowIcon);
  gfx::RegisterResource(kWpxWindowIcon, gfx::Image::Create(16, 16));
  RunWpx([](testkit::Driver&, COrbanthDlgWPX& dlg) { EXPECT_TRUE(platform::ui::input::HasWindowIcon(dlg)); });
  if (kept) gfx::RegisterResource(kWpxWindowIcon, *kept);
}

// The main picture follows the language, also when it changes while the window is open.
TEST_F(WpxWindowTest, TheMainPictureFollowsTheLanguage) {
  const auto picture = [](const char* path, gfx::Color colour) {
    gfx::Image image = gfx::Image::Create(1280, 720);
    gfx::Canvas canvas(image);
    canvas.FillSolidRect(gfx::Rect{0, 0, 1280, 720}, colour);
    canvas.Flush();
    const std::filesystem::path host = platform::fs::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    ASSERT_TRUE(image.Save(host));
  };
  picture(kWpxMainPictureEnglish, gfx::RGB(10, 120, 200));
  picture(kWpxMainPicture, gfx::RGB(200, 60, 10));
  core::CurrentLanguage = core::kLanguageEnglish;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(10, 120, 200));
    core::CurrentLanguage = core::kLanguageJapanese;
    dlg.Invalidate();
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(200, 60, 10));
    core::CurrentLanguage = 3;  // any other language shows the English picture
    dlg.Invalidate();
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(10, 120, 200));
  });
  core::CurrentLanguage = core::kLanguageEnglish;
  std::filesystem::remove(platform::fs::HostPath(kWpxMainPictureEnglish));
  std::filesystem::remove(platform::fs::HostPath(kWpxMainPicture));
}

TEST_F(WpxWindowTest, ScaleUpAboveTheWeightSettingStoresNothingAndSaysSoInTheLanguage) {
  struct Case {
    int language;
    double current;  // what is in the can before the step
    bool stored;
    const char* message;     // nullptr: none
    float default_quantity;  // of the APPEND batch
  };
  const Case cases[] = {
      {0, 1001.0, false, "Weight Setting is Wrong! (Target Volume need smaller than Current Volume)", 1000.0f},
      {5, 1001.0, false, "計量値の設定に不都合があります。（目標重量が現在重量よりも小さい）", 1000.0f},
      {3, 1001.0, false, nullptr, 1000.0f},
      {0, 1000.0, true, nullptr, 1000.0f},  // equal weights pass
      {0, 500.0, true, nullptr, 1000.0f},
      {0, 500.0, true, nullptr, 400.0f},  // a batch above the default is not filled up
  };
  const float saved_default = core::SettingsBlock.DefaultQuantity;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current + c.language + c.default_quantity);
    core::SettingsBlock.DefaultQuantity = c.default_quantity;
    MeasuredFirstBatch(1);
    // The step opens with what the first batch left in the can, its remaining paint weighed.
    core::HistoryRecord& first = core::HistoryTable[0];
    engine::FinalWeight(first) = c.current;
    WpxWeighState(first, 0) = 2;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      shown = prompts_.Count();  // after the start-up's own reports
      core::CurrentLanguage = c.language;
      core::CurrentCorrectionMix = 1;     // APPEND
      core::WorkTable[0].AppendMode = 4;  // Scale Up
      core::WorkTable[0].CorrectionAutoMode = 0;
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      d.LeftClickAt(kNextStep);
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      if (c.message) prompts_.Answer(platform::prompt::IDOK);
      d.LeftClickAt(kCorrect);
      EXPECT_TRUE(started_.empty()) << "corrected in the window";
      EXPECT_TRUE(dlg.Core().MayAct());
    });
    EXPECT_EQ(prompts_.Count() - shown, c.message ? 1u : 0u) << ::testing::PrintToString(prompts_.Texts());
    if (c.message) {
      EXPECT_EQ(prompts_.Texts().back(), c.message);
    }
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[1];
    EXPECT_EQ(h.TrialKind, c.stored ? 1 : -1) << "opened by the step forward, not corrected";
    if (!c.stored) continue;
    EXPECT_EQ(h.Formula.Ids[0], 3);
    EXPECT_NEAR(h.Formula.Amounts[0], 60.0, 1e-9) << "Scale Up keeps the proportions";
    // The same shares add nothing to what the batch before left in the can; the fill-up brings
    // it to the default batch quantity with fresh paint of the formula.
    const double batch = std::max(c.current, static_cast<double>(c.default_quantity));
    EXPECT_NEAR(engine::GroupedAdditions(const_cast<core::HistoryRecord&>(h))[0], 0.6 * (batch - c.current), 1e-9);
    EXPECT_NEAR(engine::GroupedAdditions(const_cast<core::HistoryRecord&>(h))[1], 0.4 * (batch - c.current), 1e-9);
    EXPECT_NEAR(engine::FinalWeight(const_cast<core::HistoryRecord&>(h)), batch, 1e-9);
    EXPECT_EQ(core::WorkTable[0].AppendMode, 0) << "the correction type goes back to Append with Limit";
    EXPECT_EQ(core::WorkTable[0].CorrectionType, 1);
  }
  core::SettingsBlock.DefaultQuantity = saved_default;
}

// After an append with a limit the warning about the initial charge is dialog 160, which shows
// the level; without the work's warning flag nothing is shown.
TEST_F(WpxWindowTest, TheInitialChargeWarningIsItsOwnDialog) {
  const int geometries = core::MeasureConditions.GeometryCount;
  for (const int flag : {1, 0}) {
    SCOPED_TRACE(flag);
    MeasuredFirstBatch(1);
    // Three geometries of a target brighter than white, which no colorant set the tests before
    // left in memory can come near.
    core::MeasureConditions.GeometryCount = 3;
    core::WorkRecord& w = core::WorkTable[0];
    for (int g = 0; g < 3; ++g) std::fill(w.TargetSpectra[g].begin(), w.TargetSpectra[g].end(), 3.0);
    // The level is the plain spectral objective over the three geometries alike, whatever
    // priorities and angle weights the work kept from before.
    w.PriorityOn = 0;
    std::fill(std::begin(w.AngleWeights), std::end(w.AngleWeights), 0);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    WpxWeighState(core::HistoryTable[0], 0) = 2;  // the remaining paint weighed
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::FinalDeLevel = 0.0;
    testkit::ModalAnswers answers;
    answers.Answer(gui::kMessageDialogId, [] { return platform::ui::IDOK; });
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      shown = prompts_.Count();           // after the start-up's own reports
      core::CurrentCorrectionMix = 1;     // APPEND
      core::WorkTable[0].AppendMode = 2;  // Up to Limit
      core::WorkTable[0].WarningMessage = static_cast<std::int16_t>(flag);
      core::WorkTable[0].CorrectionAutoMode = 0;
      d.LeftClickAt(kNextStep);
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      d.LeftClickAt(kCorrect);
    });
    EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
    EXPECT_EQ(answers.Answered(), flag == 1 ? std::vector<int>{gui::kMessageDialogId} : std::vector<int>{});
    if (flag == 1) {
      EXPECT_GT(core::FinalDeLevel, 1.5) << "the fixture's trial is far from its target";
    }
  }
  core::MeasureConditions.GeometryCount = geometries;
}

// A search in texture mode leaves priority 1 at 100; the correction after it loads the work's
// weighting conditions afresh, so the same trial is corrected alike whatever ran before.
TEST_F(WpxWindowTest, CorrectionLoadsTheInitialConditionsBeforeItRuns) {
  core::InitConditionTable saved[4];
  std::copy(std::begin(core::InitConditionTables), std::end(core::InitConditionTables), saved);
  MeasuredFirstBatch(1);
  core::WorkRecord& w = core::WorkTable[0];
  w.TextureValues[core::kTextureSg15] = 0.0f;  // colour only: the first column
  w.PriorityIntensities[0] = 100, w.PriorityIntensities[8] = 7, w.PriorityIntensities[1] = 33;
  std::fill(std::begin(w.TextureWeights), std::end(w.TextureWeights), std::uint8_t{99});
  std::fill(std::begin(w.AngleWeights), std::end(w.AngleWeights), std::int16_t{77});
  w.PriorityOn = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    // After the window's start-up, which reads the tables from the data folder.
    for (int t = 0; t < 4; ++t)
      for (int k = 0; k < 10; ++k) {
        core::InitConditionTables[t].First[k] = 10.0f * t + k + 0.9f;  // cut toward zero
        core::InitConditionTables[t].Second[k] = 50.0f;
      }
    core::CurrentCorrectionMix = 0;  // REMAKE
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.LeftClickAt(kCorrect);
  });
  EXPECT_EQ(core::TextureKind, 0);
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(w.AngleWeights[g], g) << g;
    EXPECT_EQ(w.Tolerance.GravFactor[g], g) << g;
  }
  EXPECT_EQ(w.AngleWeights[6], 77) << "only the first six angles are set";
  for (int k = 0; k < 10; ++k) EXPECT_EQ(w.TextureWeights[k], 10 + k) << k;
  EXPECT_EQ(w.PriorityIntensities[0], 20);
  EXPECT_EQ(w.PriorityIntensities[8], 28);
  EXPECT_EQ(w.PriorityIntensities[9], 29);
  EXPECT_EQ(w.PriorityIntensities[1], 33) << "the other priorities keep their values";
  EXPECT_EQ(w.PriorityOn, 1);
  std::copy(std::begin(saved), std::end(saved), core::InitConditionTables);
}

// A correction through the formula asks first: declined, nothing starts but the outputs in
// memory are stored and the work shown as stored; confirmed, the button names the stop until
// the run ends, then takes its own caption back.
TEST_F(WpxWindowTest, ADeclinedCorrectionStoresTheOutputsAndTheButtonNamesOnlyARunningCorrection) {
  MeasuredFirstBatch(1);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    core::OutputTable[0].Formula.Amounts[0] = 12.5;  // in memory only
    confirm_answer_ = false;
    d.LeftClickAt(kCorrect);
    EXPECT_EQ(confirms_, 1);
    EXPECT_TRUE(started_.empty());
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);

    confirm_answer_ = true;
    d.LeftClickAt(kCorrect);
    ASSERT_EQ(started_, (std::vector<std::string>{"CorrectTwoCoatThread"}));
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kTerminateCaption);
    Release();
    d.FireTimer(kWpxPollTimer);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);
  });
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 12.5);
}

// A stopped correction leaves the stop on the panel for a second, in English whatever the
// language, before the window repaints.
TEST_F(WpxWindowTest, AStoppedCorrectionShowsItsStopForASecondInEveryLanguage) {
  MeasuredFirstBatch(1);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::CurrentLanguage = core::kLanguageJapanese;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kNextStep);
    d.LeftClickAt(kCorrect);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    std::string during_pause;
    at_pause_ = [&] { during_pause = dlg.progress_caption(); };
    d.LeftClickAt(kCorrect);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
    EXPECT_EQ(paused_ms_, 1000);
    EXPECT_EQ(during_pause, "Terminate Calculation!!");
    EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);
  });
}

// A run that stops by itself says so on its progress panel in the window's language, not in a
// box as a failure would.
TEST_F(WpxWindowTest, ARunThatStopsByItselfSaysSoOnItsPanelInTheLanguage) {
  end_status_ = core::kCalcStopped;
  const std::pair<int, std::string_view> cases[] = {{core::kLanguageEnglish, "Terminate Calculation!!"},
                                                    {core::kLanguageJapanese, "計算中断!!"}};
  for (const auto& c : cases) {
    const int language = c.first;
    const std::string_view text = c.second;
    SCOPED_TRACE(language);
    MeasuredFirstBatch(1);
    core::WorkTable[0].CorrectionAutoMode = 1;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::CurrentHistoryStep = -1;
    core::CurrentLanguage = language;
    {
      std::lock_guard lock(mutex_);
      released_ = false;
    }
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      d.LeftClickAt(kNextStep);
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      d.LeftClickAt(kCorrect);
      ASSERT_TRUE(dlg.Core().Calc().Active());
      const std::size_t shown = prompts_.Count();
      Release();
      d.FireTimer(kWpxPollTimer);
      EXPECT_FALSE(dlg.Core().Calc().Active());
      EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
      EXPECT_EQ(dlg.progress_caption(), text);
      EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption);
    });
  }
}

TEST_F(WpxWindowTest, ASlotWorkIsCorrectedInTheWindowLayerByLayer) {
  for (const int coat : {108, 109}) {
    SCOPED_TRACE(coat);
    MeasuredSlotBatch(coat);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentCorrectionMix = 0;  // REMAKE
      d.LeftClickAt(kNextStep);
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      d.LeftClickAt(kCorrect);
      EXPECT_TRUE(started_.empty()) << "corrected in the window, not by a worker";
    });
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[1];
    ASSERT_EQ(h.TrialKind, 1) << "the step is corrected and stored";
    double base = 0.0, top = 0.0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(h.Slots.Ids[i], i + 3) << "the slots are carried forward";
      EXPECT_GT(h.Slots.Amounts[i], 0.0);
      (h.Slots.Layers[i] == 0 ? base : top) += h.Slots.Amounts[i];
    }
    EXPECT_EQ(h.Slots.Layers[2], 1);
    // Without additives each layer's colorants make up the whole layer.
    EXPECT_NEAR(base, 100.0, 1e-9);
    EXPECT_NEAR(top, 100.0, 1e-9);
    EXPECT_EQ(engine::FinalWeight(const_cast<core::HistoryRecord&>(h)), 1000.0) << "a remake is the whole batch";
    EXPECT_EQ(engine::BaseFinalWeight(const_cast<core::HistoryRecord&>(h)), 400.0);
  }
}

TEST_F(WpxWindowTest, ASlotScaleUpAddsEachLayerUpToItsOwnWeightSetting) {
  MeasuredSlotBatch(108);
  core::CurrentCorrectionMix = 1;     // APPEND
  core::WorkTable[0].AppendMode = 4;  // Scale Up
  core::CurrentHistoryStep = 1;
  ASSERT_TRUE(RunWpxCorrection(0, {}));
  core::HistoryRecord& h = core::HistoryTable[1];
  EXPECT_EQ(h.TrialKind, 1);
  const double* added = engine::SlotAdditions(h);
  EXPECT_NEAR(added[0], 0.6 * (400.0 - 200.0), 1e-9) << "the base layer from 200 g to 400 g";
  EXPECT_NEAR(added[1], 0.4 * (400.0 - 200.0), 1e-9);
  EXPECT_NEAR(added[2], 1000.0 - 500.0, 1e-9) << "the top layer from 500 g to 1000 g";
  EXPECT_NEAR(engine::BaseFinalWeight(h), 400.0, 1e-9);
  EXPECT_NEAR(engine::FinalWeight(h), 1000.0, 1e-9);
  EXPECT_NEAR(h.Slots.Amounts[0], 60.0, 1e-9) << "Scale Up keeps the proportions";

  // More in the top can than its setting: refused, nothing stored.
  MeasuredSlotBatch(108);
  core::WorkTable[0].AppendMode = 4;
  engine::WeightBeforeAdding(core::HistoryTable[1]) = 1001.0;
  core::CurrentHistoryStep = 1;
  std::vector<std::string> said;
  EXPECT_FALSE(RunWpxCorrection(0, {[&](std::string_view text) { said.emplace_back(text); }, {}, {}}));
  EXPECT_EQ(said, std::vector<std::string>{std::string(WpxVolumeWrongText(0))});
  EXPECT_NE(core::HistoryTable[1].TrialKind, 1);
}

// An APPEND correction adds to what the step before left in the cup: the shown step's weight
// before adding, not the weight the measured step itself started from.
TEST_F(WpxWindowTest, AnAppendCorrectionAddsToThePaintLeftInTheCup) {
  core::CurrentCorrectionMix = 1;  // APPEND
  struct Case {
    double first_before;  // what the first batch's step says was in the cup before it
    double left;          // the remaining paint entered for the first batch
  };
  for (const Case c : {Case{0.0, 500.0}, Case{1000.0, 600.0}}) {
    SCOPED_TRACE(c.first_before);
    MeasuredFirstBatch(1);
    core::WorkRecord& w = core::WorkTable[0];
    w.AppendMode = 0;  // "Append with Limit"
    w.WarningMessage = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    engine::WeightBeforeAdding(first) = c.first_before;
    engine::FinalWeight(first) = c.left;
    core::HistoryRecord& next = core::HistoryTable[1];
    next = first;  // opened from the first batch, as the forward step opens it
    next.TrialKind = -1;
    next.TrialSpectra[0][0] = 0.0;
    engine::WeightBeforeAdding(next) = c.left;
    core::CurrentHistoryStep = 1;
    std::vector<std::string> said;
    ASSERT_TRUE(RunWpxCorrection(0, {[&](std::string_view text) { said.emplace_back(text); }, {}, {}}));
    EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 1) << "the step is corrected";
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), c.first_before)
        << "the first batch keeps its own";
    const double total = engine::FinalWeight(core::HistoryTable[1]);
    EXPECT_GE(total, c.left);
    EXPECT_LE(total, 1000.0) << "never past the work's quantity";
  }
}

TEST_F(WpxWindowTest, CorrectionRefusesACandidateAMeasuredStepAndAMissingTargetInTheLanguage) {
  struct Case {
    int step;  // shown: -1 the candidate view, 0 the measured first batch, 1 the step after it
    bool target;
    int language;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {-1, true, 0, "Illigal operation. Please measure actual data and set history......."},
      {-1, true, 5, "無効な操作です。計算を行うには実績塗板を計測して、修正履歴を進めてください。"},
      {-1, true, 3, nullptr},
      {0, true, 0, "Already measured actual color. Please going to the next step."},
      {0, true, 5, "実色が計測されています。計算する為には次回に進んでください。"},
      {1, false, 0, "Nothing Target Information."},
      {1, false, 5, "見本色が計測されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " " << c.target << " " << c.language);
    MeasuredFirstBatch(1);
    core::WorkTable[0].TargetSpectra[0][0] = c.target ? 0.5 : 0.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      shown = prompts_.Count();
      core::CurrentLanguage = c.language;
      core::CurrentHistoryStep = c.step;
      core::TextureKind = 0;
      if (c.message) prompts_.Answer(platform::prompt::IDOK);
      // The button itself: on the candidate view the picture's area searches instead.
      testing::SendCommand(dlg, wpx_ids::kCorrection);
      EXPECT_TRUE(started_.empty());
      EXPECT_EQ(core::TextureKind, c.target ? 0 : -1);
    });
    EXPECT_EQ(prompts_.Count() - shown, c.message ? 1u : 0u) << ::testing::PrintToString(prompts_.Texts());
    if (c.message) {
      EXPECT_EQ(prompts_.Texts().back(), c.message);
    }
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    EXPECT_NE(core::HistoryTable[1].TrialKind, 1) << "nothing corrected";
  }
}

TEST_F(WpxWindowTest, SolidFormulationCompletesTheFilledOutputsAndRunsOneSecondPassAboveTheLevel) {
  struct Case {
    double best;
    std::size_t passes;
  };
  for (const Case c : {Case{1.2, 1}, Case{1.5, 2}}) {
    SCOPED_TRACE(c.best);
    started_.clear();
    core::CcmSecondPass = 0;
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    ClearStoredHistory();
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = 3;
    w.SolidCoatKind = 1;      // mono-coat solid: the formulation is offered
    w.ColorantCounts[0] = 1;  // a combination search, on the worker
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    body_ = [best = c.best] {
      for (int n : {0, 1, 2, 3, 4, 6}) {
        core::OutputRecord& o = core::OutputTable[n];
        for (int& id : o.Formula.Ids) id = -1;
        o.PredictedSpectra[0][0] = 0.3;
        o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 30.0;
        o.Formula.Ids[1] = 2, o.Formula.Amounts[1] = 20.0;
      }
      core::CalcProgressBlock.bestScore.store(best);
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      core::CurrentPaintSystem = 3;
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      // The formula panel gives way to the progress panel as the run starts, not a tick later.
      gfx::Rect panel = dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetWindowRect();
      dlg.ScreenToClient(&panel);
      const auto panel_pixels = [&] {
        std::vector<gfx::Color> out;
        for (int y = panel.top + 5; y < panel.bottom; y += 23)
          for (int x = panel.left + 5; x < panel.right; x += 31) out.push_back(d.Pixel(x, y));
        return out;
      };
      const std::vector<gfx::Color> formula = panel_pixels();
      d.LeftClickAt(kSolidCcm);
      ASSERT_EQ(started_.size(), 1u);
      ASSERT_TRUE(dlg.Core().Calc().Active());
      EXPECT_EQ(dlg.GetDlgItemText(wpx_ids::kCorrection), kWpxCorrectionCaption) << "a formulation keeps the caption";
      EXPECT_NE(panel_pixels(), formula);
      EXPECT_EQ(d.TimerInterval(kWpxPollTimer), 1000u);
      d.Screenshot("wpx-solid-formulation-running.png");
      Release();
      for (int tick = 0; tick < 4 && dlg.Core().Calc().Active(); ++tick) {
        calc::WaitCalcWorker();
        d.FireTimer(kWpxPollTimer);
      }
      EXPECT_FALSE(dlg.Core().Calc().Active());
      d.Screenshot("wpx-solid-formulation-done.png");
    });
    EXPECT_EQ(started_.size(), c.passes);
    {
      std::lock_guard lock(mutex_);
      released_ = false;
    }
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
    for (int n = 0; n < 5; ++n) {
      const core::OutputRecord& o = core::OutputTable[n];
      EXPECT_EQ(o.OutputMark1, 3) << n;
      EXPECT_NEAR(o.Formula.Amounts[0], 25.2, 1e-9) << n;
      EXPECT_NEAR(o.Formula.Amounts[1], 16.8, 1e-9) << n;
      EXPECT_NEAR(o.Formula.Amounts[core::kFlopSlot0], 42.0, 1e-9) << n;
      EXPECT_EQ(o.ExtraIds[0], 3) << n;
      EXPECT_EQ(o.ExtraAmounts[0], 16.0f) << n;
    }
    EXPECT_NEAR(core::OutputTable[6].Formula.Amounts[0], 30.0, 1e-9) << "after the empty output nothing changes";
  }
}

// A manual formulation computes on the window's own thread, so the panel shows each of its
// stages as the preparation reports it: black, the title row and the process line, the row
// between the absorption and metallic names empty. Other stages leave the panel alone, and a
// closed window is no longer told.
TEST_F(WpxWindowTest, TheStagesOfAManualFormulationAreDrawnOnThePanel) {
  calc::WorkingFormula f;
  f.PutOnly(0, 3, 10.0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_GT(dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetClientRect().bottom, 16 * 21 + 14);
    const auto inked = [&](int top) {
      for (int y = top; y < top + 14; ++y)
        for (int x = 16; x < 160; ++x)
          if (d.Pixel(wpx_ids::kFormulaPanel, x, y) != gfx::RGB(0, 0, 0)) return true;
      return false;
    };
    // Something that is not black, so that the black fill of a stage shows.
    if (const auto dc = dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetDC())
      dc->FillSolidRect(dlg.GetDlgItem(wpx_ids::kFormulaPanel).GetClientRect(), gfx::RGB(90, 90, 90));
    ShowPreparationStage(kConvertInitialStage, f);
    EXPECT_EQ(d.Pixel(wpx_ids::kFormulaPanel, 2, 2), gfx::RGB(90, 90, 90));
    for (const std::string_view stage : {kManualInitialStage, kManualFinalStage}) {
      SCOPED_TRACE(stage);
      ShowPreparationStage(stage, f);
      EXPECT_EQ(d.Pixel(wpx_ids::kFormulaPanel, 2, 2), gfx::RGB(0, 0, 0));
      EXPECT_TRUE(inked(16));
      EXPECT_FALSE(inked(16 * 8));
      EXPECT_TRUE(inked(16 * 21));
    }
  });
  ShowPreparationStage(kManualInitialStage, f);
}

// Held busy, the buttons, fields and click areas that change the work are taken and do
// nothing, Exit among them; free again, the same weighing click weighs.
TEST_F(WpxWindowTest, WhileBusyTheWorkCommandsAndAreasDoNothing) {
  MeasuredFirstBatch(1);
  core::HistoryTable[0].TrialKind = 1;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  picked_work_ = 5;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    core::CurrentScaleModel = 100;
    const std::size_t shown = prompts_.Count();
    {
      BusyGate::Hold hold(dlg.Core().Gate(), BusyActivity::kCommand);
      using namespace wpx_ids;
      testing::SendCommands(dlg, {kExit, kSearch, kSearchCorrection, kPreviousWork, kNextWork, kPreviousCandidate,
                                  kNextCandidate, kPreviousHistory, kNextHistory});
      testing::SendCommands(dlg, {kDataFolder, kWorkName, kQuantity1}, platform::ui::EN_KILLFOCUS);
      testing::SendCommands(dlg, {kMaker, kColour}, platform::ui::CBN_SELCHANGE);
      // The whole of both click tables, but the areas that reach a run, the amount display and
      // the edit mode's refusal (ungated: below).
      const std::vector<int> ungated{wpx_ids::kCorrection, wpx_ids::kSolidCcm, wpx_ids::kHgWhite, wpx_ids::kAmountMode,
                                     wpx_ids::kEditModeRefusal};
      gui::testing::ExpectRowsGated(dlg, kWpxClickAreas, ungated);
      for (std::size_t row = 0; row < std::size(kWpxClickAreas); ++row) {
        const auto p = gui::testing::PointOfRow(kWpxClickAreas, row);
        if (p && gui::testing::GatedAt(dlg, kWpxClickAreas, *p)) d.LeftClickAt(*p);
      }
      for (int model : {0, 41}) {  // without and with a texture view
        core::CurrentInstrumentModel = model;
        for (int coat : {0, 3, 5, 6, 4}) {
          core::WorkTable[0].CoatType = coat;
          for (std::size_t row = 0; row < std::size(kWpxDoubleClickAreas); ++row)
            if (auto p = gui::testing::PointOfRow(kWpxDoubleClickAreas, row)) d.DoubleClickAt(*p);
        }
      }
      core::CurrentInstrumentModel = 0;
      core::WorkTable[0].CoatType = 0;
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(weighings_ + remains_ + measurements_ + simulations_, 0);
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_EQ(core::DifferenceViewMode, 0);
      EXPECT_EQ(prompts_.Count(), shown);

      // The ungated areas still act: the amount display turns, the edit mode says no.
      const int amounts = core::AmountDisplayMode;
      d.LeftClickAt({1040, 55});
      EXPECT_NE(core::AmountDisplayMode, amounts);
      core::UserDbEditMode = 1;
      d.LeftClickAt(kNextStep);
      core::UserDbEditMode = 0;
      EXPECT_EQ(prompts_.Count(), shown + 1);
      EXPECT_EQ(prompts_.Texts().back(), "Can't operate during Edit Mode.");
      core::AmountDisplayMode = amounts;
    }
    d.LeftClickAt(kWeighAreas[0]);
    EXPECT_EQ(weighings_, 1);
  });
}

// The edit mode's refusal of a history click is told in English and Japanese only; in any
// other language the click is refused without a word.
TEST_F(WpxWindowTest, TheEditModesRefusalIsToldOnlyInTheWindowsTwoLanguages) {
  const struct {
    int language;
    const char* told;  // nullptr: no message
  } cases[] = {{0, "Can't operate during Edit Mode."}, {5, "編集モード中は、履歴操作はできません。"}, {12, nullptr}};
  MeasuredFirstBatch(1);
  core::HistoryTable[0].TrialKind = 1;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      const int step = core::CurrentHistoryStep;
      const std::size_t shown = prompts_.Count();
      core::CurrentLanguage = c.language;
      core::UserDbEditMode = 1;
      if (c.told) prompts_.Answer(platform::prompt::IDOK);
      d.LeftClickAt(kNextStep);
      core::UserDbEditMode = 0;
      core::CurrentLanguage = 0;
      ASSERT_EQ(prompts_.Count(), shown + (c.told ? 1u : 0u)) << ::testing::PrintToString(prompts_.Texts());
      if (c.told) {
        EXPECT_EQ(prompts_.Texts().back(), c.told);
      }
      EXPECT_EQ(core::CurrentHistoryStep, step) << "the click is refused";
    });
  }
}

TEST_F(WpxWindowTest, WithoutAScaleARemakeWeighingClickDoesNothing) {
  MeasuredFirstBatch(1);
  core::HistoryTable[0].TrialKind = 1;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  std::size_t shown = 0;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    shown = prompts_.Count();
    core::CurrentScaleModel = kNoScaleModel;
    core::CurrentCorrectionMix = 0;
    for (platform::ui::Point p : kWeighAreas) d.LeftClickAt(p);
    d.DoubleClickAt({900, 400});  // the two-coat total box
    // With a scale the same click reaches the weighing.
    core::CurrentScaleModel = 100;
    d.LeftClickAt(kWeighAreas[0]);
    // In APPEND, without a scale, the remaining paint is still typed in.
    core::CurrentScaleModel = kNoScaleModel;
    core::CurrentCorrectionMix = 1;
    d.LeftClickAt(kWeighAreas[4]);
  });
  EXPECT_EQ(remains_, 1);
  EXPECT_EQ(weighings_, 1);
  EXPECT_EQ(prompts_.Count(), shown);
}

// APPEND, a layered first batch weighed in cups of 30 g and 40 g: with a scale the scale dialog
// weighs what is left in both cups, without one (or with a code below the option dialog's
// scales) it is typed in; the scale showing less than an empty cup is refused.
TEST_F(WpxWindowTest, TheRemainingPaintIsWeighedOnTheScaleWhenThereIsOne) {
  struct Case {
    int scale;
    double gross[2];
    bool on_scale;
    bool stored;
  };
  const Case cases[] = {{100, {180.0, 440.0}, true, true},
                        {104, {20.0, 440.0}, true, false},  // the first cup weighs 30 g
                        {50, {}, false, false},
                        {kNoScaleModel, {}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    CorrectedLayeredWork();
    core::HistoryRecord& first = core::HistoryTable[0];
    first.CupGrams[0] = 30.0f, first.CupGrams[1] = 40.0f;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::CurrentCorrectionMix = 1;
    std::int16_t cups = 0, mode = -1;
    std::int32_t caller = 0;
    float cup_weights[2] = {};
    weigh_ = [&] {
      core::WeighingJobRecord& job = core::WeighingJob;
      cups = job.remain_cups, mode = job.weigh_mode, caller = job.caller_flag;
      cup_weights[0] = job.remain_cup_weights[0], cup_weights[1] = job.remain_cup_weights[1];
      job.components[0].weighed = c.gross[0], job.components[1].weighed = c.gross[1];
      return platform::ui::IDOK;
    };
    const int weighed_before = weighings_, typed_before = remains_;
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = c.scale;
      core::CurrentHistoryStep = 0;
      shown = prompts_.Count();
      d.LeftClickAt(kWeighAreas[4]);
      shown = prompts_.Count() - shown;
    });
    weigh_ = nullptr;
    EXPECT_EQ(weighings_ - weighed_before, c.on_scale ? 1 : 0);
    EXPECT_EQ(remains_ - typed_before, c.on_scale ? 0 : 1);
    if (c.on_scale) {
      EXPECT_EQ(cups, 2);
      EXPECT_EQ(mode, 1);
      EXPECT_EQ(caller, 1);
      EXPECT_FLOAT_EQ(cup_weights[0], 30.0f);
      EXPECT_FLOAT_EQ(cup_weights[1], 40.0f);
    }
    EXPECT_EQ(shown, c.on_scale && !c.stored ? 1u : 0u);
    if (shown == 1) {
      EXPECT_EQ(prompts_.Texts().back(), "Cup or Total Remain weight is Invalid. Please check it.");
    }
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), c.stored ? 150.0 : 200.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), c.stored ? 400.0 : 500.0);
    EXPECT_EQ(WpxWeighState(h, 0), c.stored ? 2 : 1);
    EXPECT_EQ(WpxWeighState(h, 1), c.stored ? 2 : 1);
  }
}

TEST_F(WpxWindowTest, TheBaseMaterialLineNeedsARestAboveTheScalesResolution) {
  struct Case {
    double second;  // percent of the second colorant beside 60 %
    double batch;   // grams
    int decimals;   // WeightDecimals
    bool line;      // a base-material line is weighed
  };
  const Case cases[] = {
      {39.99, 1000.0, 0, true},                               // 0.01 % of 1000 g: 0.1 g
      {39.995, 1000.0, 2, false},                             // a rest of 0.005 % is none, whatever the scale resolves
      {39.9951, 1000.0, 2, false}, {39.99, 500.0, 0, false},  // 0.05 g: not above one decimal's 0.05 g
      {39.99, 500.0, 1, true},                                // but above two decimals' 0.005 g
  };
  std::int16_t saved_roles[core::kColorantSlots];
  std::copy(std::begin(core::FfLayerRole), std::end(core::FfLayerRole), saved_roles);
  std::fill(std::begin(core::FfLayerRole), std::end(core::FfLayerRole), std::int16_t{0});
  core::FfLayerRole[2] = 3;  // the base material
  const std::int32_t saved_count = core::ColorantCount[core::kFlopControl];
  core::ColorantCount[core::kFlopControl] = std::max<std::int32_t>(saved_count, 3);
  const std::int32_t saved_decimals = core::CurrentWeightDecimals;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.second << " " << c.batch << " " << c.decimals);
    MeasuredFirstBatch(1);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.Formula.Amounts[1] = c.second;
    first.TrialKind = 1;
    engine::BatchSize(core::WorkTable[0]) = c.batch;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    bool base_line = false;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentWeightDecimals = c.decimals;
      weighings_ = 0;
      d.LeftClickAt(kWeighAreas[0]);
      ASSERT_EQ(weighings_, 1);
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        base_line = base_line || (line.colorant == 2 && line.kind == core::kWeighAdditive);
    });
    EXPECT_EQ(base_line, c.line);
  }
  core::CurrentWeightDecimals = saved_decimals;
  core::ColorantCount[core::kFlopControl] = saved_count;
  std::copy(std::begin(saved_roles), std::end(saved_roles), core::FfLayerRole);
}

TEST_F(WpxWindowTest, SearchFillsTheCandidatesTheSearchCorrectionStartsItsWorkerAndARadarLockShutsMetallic) {
  constexpr platform::ui::Point kSearchArea{470, 680}, kMetallicArea{700, 360}, kTargetArea{100, 660};
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  const testing::StoredEntries entries(3);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kSearchArea);
    // (The order by score is the search tests' matter: this folder's colour data score every
    // entry alike.)
    std::vector<std::string> candidates;
    for (int m = 0; m < 4; ++m) candidates.push_back(platform::text::FromField(core::OutputTable[m].Comment));
    std::sort(candidates.begin(), candidates.end());
    EXPECT_EQ(candidates, (std::vector<std::string>{"", "entry 0", "entry 1", "entry 2"}));
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CalcActivityState, 0);
    d.Screenshot("wpx-search.png");

    d.LeftClickAt(kCorrect);  // in the candidate view: the search and correction
    ASSERT_EQ(started_, (std::vector<std::string>{"SearchAndCorrectThread"}));
    EXPECT_EQ(d.TimerInterval(kWpxPollTimer), 400u);
    EXPECT_EQ(database::DBHitTable.count, 3);
    Release();
    ASSERT_TRUE(d.FireTimer(kWpxPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());

    const std::size_t shown = prompts_.Count();
    core::WorkTable[0].WorkEditionFlag = 1;
    d.LeftClickAt(kMetallicArea);
    EXPECT_EQ(simulations_, 0);
    ASSERT_EQ(prompts_.Count(), shown + 1);
    EXPECT_EQ(prompts_.Texts().back(), "Can not use this function.");
    core::HistoryTable[1].TrialKind = 1;
    core::CurrentHistoryStep = 1;
    d.LeftClickAt(kCorrect);  // a correction of the locked formula is refused too
    EXPECT_TRUE(started_.size() == 1 && !dlg.Core().Calc().Active());
    ASSERT_EQ(prompts_.Count(), shown + 2);
    EXPECT_NE(prompts_.Texts().back().find("millimeter-wave radar corresponding type"), std::string::npos);
    core::CurrentHistoryStep = -1;
    core::WorkTable[0].WorkEditionFlag = 0;
    d.LeftClickAt(kMetallicArea);
    EXPECT_EQ(simulations_, 1);
    d.LeftClickAt(kTargetArea);
    EXPECT_EQ(measurements_, 1);
  });
}

// Leaving an edited work ends the edit mode, says so in the window's two languages only, and
// keeps no hit of the edited record's search.
TEST_F(WpxWindowTest, LeavingAnEditedWorkEndsTheEditModeAndItsSearchHits) {
  for (const int language : {static_cast<int>(core::kLanguageEnglish), 3}) {
    SCOPED_TRACE(language);
    core::CurrentWork = 0;
    core::CurrentLanguage = language;
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::UserDbEditMode = 1;
      database::DBHitTable.count = 2;
      database::DBHitTable.entry[0] = 7;
      const std::size_t shown = prompts_.Count();
      testing::SendCommand(dlg, wpx_ids::kNextWork);
      EXPECT_EQ(core::CurrentWork, 1);
      EXPECT_EQ(core::UserDbEditMode, 0);
      EXPECT_EQ(database::DBHitTable.count, 0);
      EXPECT_EQ(database::DBHitTable.entry[0], -1);
      ASSERT_EQ(prompts_.Count() - shown, language == core::kLanguageEnglish ? 1u : 0u);
      if (language == core::kLanguageEnglish) {
        EXPECT_EQ(prompts_.Texts().back(), "User DB Edit Mode Completed.");
      }
    });
  }
}

TEST_F(WpxWindowTest, AMakerAndColourPickedInTheListsAreStoredWithTheWorkAndShownAgainWhenItOpens) {
  const auto kept = std::make_unique<std::uint8_t[]>(sizeof core::DbMasterTable);
  std::memcpy(kept.get(), core::DbMasterTable, sizeof core::DbMasterTable);
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  const auto record = [](int r, const char* key, const char* colour, const char* code, const char* maker) {
    char* rec = reinterpret_cast<char*>(core::DbMasterTable[r]);
    std::strcpy(rec, key), std::strcpy(rec + 13, colour), std::strcpy(rec + 39, code), std::strcpy(rec + 65, maker);
  };
  record(0, "001", "RED", "1", "001ALDEN");
  record(1, "002", "WHITE", "0", "002BREM");
  record(2, "002", "PEARL", "3", "002BREM");
  core::WorkTable[0].CoatType = 1;
  engine::BatchSize(core::WorkTable[0]) = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCount(), 3);
    ASSERT_TRUE(d.Choose(wpx_ids::kMaker, 2));
    const platform::ui::ComboBox colours = d.Get<platform::ui::ComboBox>(wpx_ids::kColour);
    ASSERT_EQ(colours.GetCount(), 3);
    EXPECT_EQ(colours.GetLBText(2), "PEARL");
    ASSERT_TRUE(d.Choose(wpx_ids::kColour, 2));
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), " 1000.0") << "a three-coat work shows both quantities";
    core::WorkTable[0].CoatType = 0;  // what the file holds comes back below
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText4), "002BREM");
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText3), "PEARL");
    EXPECT_EQ(core::WorkTable[0].CoatType, 6);
  });
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetCurSel(), 2);
  });
  // Rows remembered under another master list: the texts find the maker and colour again.
  core::WorkTable[0].WorkListRows[0] = 1, core::WorkTable[0].WorkListRows[1] = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetCurSel(), 2);
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kColour).GetLBText(2), "PEARL");
  });
  // In the edit mode a candidate taken from the list finds the rows again by the texts; a
  // maker the list lacks leaves the remembered row as it was.
  platform::text::CopyToField("009", core::WorkTable[0].HeaderText4);
  core::WorkTable[0].WorkListRows[0] = 2;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.candidates = [] { return platform::ui::IDOK; };
  COrbanthDlgWPX dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::UserDbEditMode = 1;
    testing::SendCommand(dlg, wpx_ids::kCandidate);
    core::UserDbEditMode = 0;
    EXPECT_EQ(d.Get<platform::ui::ComboBox>(wpx_ids::kMaker).GetCurSel(), 0);
    EXPECT_EQ(core::WorkTable[0].WorkListRows[0], 2);
    d.LeftClickAt(kExitArea);
  });
  core::WorkTable[0].WorkListRows[0] = core::WorkTable[0].WorkListRows[1] = 0;
  std::memcpy(core::DbMasterTable, kept.get(), sizeof core::DbMasterTable);
}

TEST_F(WpxWindowTest, DataClearAsksFirstAndLeavesAnEmptyWorkOfTwice1000Grams) {
  constexpr platform::ui::Point kDataClearArea{370, 40};
  MeasuredFirstBatch(6);
  // Measure type 1 keeps its files on a clear.
  const std::string picture = TargetPictureOnTheTextureSummary();
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.Pump();
    EXPECT_TRUE(dlg.target_picture_loaded(0));
    prompts_.Answer(platform::prompt::IDNO);
    d.LeftClickAt(kDataClearArea);
    ASSERT_EQ(prompts_.Texts().back(), "Warning - Data Delete !! Are you Sure ?");
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 2) << "No keeps the work";
    prompts_.Answer(platform::prompt::IDYES);
    d.LeftClickAt(kDataClearArea);
    d.Pump();
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity1), "1000.0");
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "-----.-");
    EXPECT_FALSE(dlg.target_picture_loaded(0)) << "the deleted data's picture is not shown on";
  });
  std::filesystem::remove(platform::fs::HostPath(picture));
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[0]), 1000.0);
}

// Data Clear empties the candidates' picture records of every image angle the measure type
// carries, not only the first.
TEST_F(WpxWindowTest, DataClearEmptiesThePictureRecordsOfEveryImageAngle) {
  constexpr platform::ui::Point kDataClearArea{370, 40};
  MeasuredFirstBatch(6);
  const core::ScopedMeasureType two_angles(3);
  ASSERT_TRUE(core::MeasureTypeHasImageAngle(3, 2));
  core::OutputTable[0].ImageStats.Rows[0][0][0] = 4.0f;
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 5.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    d.Pump();
    prompts_.Answer(platform::prompt::IDYES);
    d.LeftClickAt(kDataClearArea);
    d.Pump();
  });
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 9.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[0][0][0], 0.0f);
  EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[1][0][0], 0.0f) << "the second angle's record";
}

// The stepping buttons, "Re-Input" and "Candidate" follow the shown candidate or step, from
// the window's start on.
TEST_F(WpxWindowTest, TheNavigationButtonsFollowTheShownCandidateOrStep) {
  const struct {
    int step, candidate;
    bool previous_step, next_step, previous_candidate, next_candidate, candidate_button;
  } cases[] = {
      {-1, 0, false, true, false, true, true}, {-1, 99, false, true, true, false, true},
      {-1, 50, false, true, true, true, true}, {9, 0, true, false, false, false, false},
      {4, 0, true, true, false, false, false},
  };
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    const auto enabled = [&](int id) { return dlg.GetDlgItem(id).IsWindowEnabled(); };
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "step " << c.step << ", candidate " << c.candidate);
      if (c.step != -1 || c.candidate != 0) {  // the first case is the window as it starts
        core::CurrentHistoryStep = c.step;
        core::CurrentOutput = c.candidate;
        dlg.RefreshPanels();
      }
      EXPECT_TRUE(enabled(wpx_ids::kReInput));
      EXPECT_EQ(enabled(wpx_ids::kPreviousHistory), c.previous_step);
      EXPECT_EQ(enabled(wpx_ids::kNextHistory), c.next_step);
      EXPECT_EQ(enabled(wpx_ids::kPreviousCandidate), c.previous_candidate);
      EXPECT_EQ(enabled(wpx_ids::kNextCandidate), c.next_candidate);
      EXPECT_EQ(enabled(wpx_ids::kCandidate), c.candidate_button);
    }
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
  });
}

// Started again on another paint system, the window shows the pictures of the new folder,
// not those it held for the same work number of the old one.
TEST_F(WpxWindowTest, StartingAgainDropsThePicturesOfTheFolderBefore) {
  const std::string picture = TargetPictureOnTheTextureSummary();
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.options = [] {
    core::CurrentPaintSystem = 3;
    return platform::ui::IDOK;
  };
  COrbanthDlgWPX dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Pump();
    ASSERT_TRUE(dlg.target_picture_loaded(0));
    std::filesystem::remove(platform::fs::HostPath(picture));  // the other folder has none
    d.LeftClickAt({1135, 22});                                 // options
    d.Pump();
    EXPECT_FALSE(dlg.target_picture_loaded(0));
    d.LeftClickAt(kExitArea);
  });
}

// The candidates are stored at the first image angle only; with an instrument of more angles
// they are read back so, without the other angles' files, and the work opens without a
// message and is stored with its default batch.
TEST_F(WpxWindowTest, AWorkOpensWithAMultiAngleImageInstrument) {
  MeasuredFirstBatch(1);
  engine::BatchSize(core::WorkTable[0]) = 0.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  ASSERT_EQ(core::WriteOutputsFirstImageOnly(0), 0);
  for (const std::string* path : {&core::DataPathTable.OPTdataImage2Path, &core::DataPathTable.OPTdataImage3Path})
    std::filesystem::remove(platform::fs::HostPath(*path));
  const std::int32_t measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 6;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) { EXPECT_EQ(d.Text(wpx_ids::kQuantity1), " 1000.0"); });
  core::MeasureConditions.MeasureType = measure_type;
  for (const std::string& text : prompts_.Texts()) EXPECT_EQ(text.find("Image"), std::string::npos) << text;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0);
}

// The next work, layered and without a first-coat quantity, opens with the default batch for
// that coat, stored, and a search after it weighs texture when its target has sparkle.
TEST_F(WpxWindowTest, AWorkLoadedWithoutAFirstCoatQuantityGetsTheDefaultAndItsTargetsTextureKind) {
  for (const float sparkle : {2.0f, 0.0f}) {
    SCOPED_TRACE(sparkle);
    core::WorkRecord& next = core::WorkTable[1];
    next = core::WorkRecord{};
    next.CoatType = 4;
    engine::BatchSize(next) = 700.0;
    next.TextureValues[0] = sparkle;
    ASSERT_EQ(core::AccessTargetData(1, core::kTargetWrite), 0);
    core::CurrentWork = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      EXPECT_EQ(core::TextureKind, 0) << "the window opens without texture";
      testing::SendCommand(dlg, wpx_ids::kNextWork);
      EXPECT_EQ(core::CurrentWork, 1);
      EXPECT_EQ(core::TextureKind, sparkle != 0.0f ? 3 : 0);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), " 1000.0");
      EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "  700.0");
    });
    core::WorkTable[1] = core::WorkRecord{};
    ASSERT_EQ(core::AccessTargetData(1, core::kTargetRead), 0);
    EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[1]), 1000.0) << "stored with the work";
    EXPECT_EQ(engine::BatchSize(core::WorkTable[1]), 700.0);
  }
  core::CurrentWork = 0;
}

// On the candidate view the quantity fields follow the shown candidate's coat: a three-coat
// candidate of a two-coat work shows both coats' batches, a single-layer slot formula one.
TEST_F(WpxWindowTest, TheQuantityFieldsFollowTheShownCandidatesCoats) {
  const struct {
    int candidate_coat;
    bool second_layer;
    const char *first, *second;
  } cases[] = {
      {4, false, "  400.0", "  700.0"},
      {108, false, "  700.0", "-----.-"},
      {108, true, "  400.0", "  700.0"},
      {-1, false, "  700.0", "-----.-"},  // no results: the work's own (two-coat) fields
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.candidate_coat << " " << c.second_layer);
    core::WorkRecord& w = core::WorkTable[0];
    w = core::WorkRecord{};
    w.CoatType = 0;
    engine::BatchSize(w) = 700.0;
    engine::BaseBatchSize(w) = 400.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::ClearOutputData(0);
    core::OutputRecord& o = core::OutputTable[0];
    o.PredictedSpectra[0][0] = 0.3;
    database::OutputCoatType(o) = static_cast<std::int16_t>(c.candidate_coat);
    o.Slots.Ids[0] = 3, o.Slots.Layers[0] = 0, o.Slots.Classes[0] = 0, o.Slots.Amounts[0] = 50.0;
    if (c.second_layer) o.Slots.Ids[1] = 4, o.Slots.Layers[1] = 1, o.Slots.Classes[1] = 0, o.Slots.Amounts[1] = 50.0;
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    ClearStoredHistory();
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), c.first);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity2), c.second);
    });
  }
}

TEST_F(WpxWindowTest, TypedQuantitiesAreRoundedToOneDecimalAndReachTheShownStepOnlyWhereTheRuleSays) {
  struct Case {
    int coat, step, mix, edit_mode;
    bool second;     // the second quantity field
    bool work_base;  // the first coat's work quantity takes it (else the single or second coat's)
    bool to_step;
  };
  const Case cases[] = {
      {1, 1, 0, 0, false, false, true},    // REMAKE, a step shown
      {1, 1, 1, 0, false, false, false},   // APPEND: the work only
      {1, 0, 1, 1, false, false, true},    // APPEND, the first batch in edit mode
      {1, -1, 0, 0, false, false, false},  // the candidate view never changes a step
      {4, 1, 0, 0, false, true, true},     // layered: the first coat
      {4, 1, 0, 0, true, false, true},     // layered: the second coat
      {108, 1, 0, 0, false, true, true},   // a multi-layer step without slots counts layered
      {-1, 1, 0, 0, false, false, false},  // no coat: the work's quantities, never the step
  };
  const int saved_edit_mode = core::UserDbEditMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coat << " " << c.step << " " << c.mix << " " << c.second);
    MeasuredFirstBatch(c.coat);
    core::HistoryTable[1] = core::HistoryTable[0];
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = c.step;
      core::CurrentCorrectionMix = c.mix;
      core::UserDbEditMode = c.edit_mode;
      const int field = c.second ? wpx_ids::kQuantity2 : wpx_ids::kQuantity1;
      dlg.SetDlgItemText(field, "12.34");
      testing::SendCommand(dlg, field, platform::ui::EN_KILLFOCUS);
      EXPECT_EQ(d.Text(field), "  12.3");
    });
    core::UserDbEditMode = saved_edit_mode;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    core::WorkRecord& w = core::WorkTable[0];
    EXPECT_DOUBLE_EQ(c.work_base ? engine::BaseBatchSize(w) : engine::BatchSize(w), 12.3);
    if (c.coat == 1 || c.coat == -1) {
      EXPECT_DOUBLE_EQ(engine::BaseBatchSize(w), 12.3) << "one coat or none: both work quantities";
    } else if (c.work_base) {
      EXPECT_DOUBLE_EQ(engine::BatchSize(w), 1000.0) << "the second coat's quantity stays";
    }
    const int step = std::max(c.step, 0);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[step];
    const double stepped = c.work_base ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
    const double before = c.work_base ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
    EXPECT_DOUBLE_EQ(stepped, c.to_step ? 12.3 : 500.0);
    EXPECT_DOUBLE_EQ(before, c.to_step ? 12.3 : 0.0);
  }
}

// On the history view a multi-layer work shows one batch or both by the shown step's layers.
TEST_F(WpxWindowTest, TheQuantityFieldsOfAMultiLayerWorkFollowTheShownStepsLayers) {
  const struct {
    bool second_layer;
    const char *first, *second;
  } cases[] = {
      {false, "  700.0", "-----.-"},
      {true, "  400.0", "  700.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second_layer);
    core::WorkRecord& w = core::WorkTable[0];
    w = core::WorkRecord{};
    w.CoatType = 108;
    engine::BatchSize(w) = 700.0;
    engine::BaseBatchSize(w) = 400.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    for (auto& id : first.Slots.Ids) id = -1;
    first.Slots.Ids[0] = 3, first.Slots.Layers[0] = 0, first.Slots.Classes[0] = 0, first.Slots.Amounts[0] = 50.0;
    if (c.second_layer)
      first.Slots.Ids[1] = 4, first.Slots.Layers[1] = 1, first.Slots.Classes[1] = 0, first.Slots.Amounts[1] = 50.0;
    first.TrialKind = 1;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity1), c.first);
      EXPECT_EQ(d.Text(wpx_ids::kQuantity2), c.second);
    });
  }
}

TEST_F(WpxWindowTest, TheSecondQuantityOfAOneCoatWorkStaysDashedAndALongNameIsCutWithAMessage) {
  MeasuredFirstBatch(-1);  // a work without a coat has no second batch either
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    dlg.SetDlgItemText(wpx_ids::kQuantity2, "250");
    testing::SendCommand(dlg, wpx_ids::kQuantity2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "-----.-");
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0) << "no coat: the dashed field stores nothing";
  MeasuredFirstBatch(3);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    dlg.SetDlgItemText(wpx_ids::kQuantity2, "250");
    testing::SendCommand(dlg, wpx_ids::kQuantity2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kQuantity2), "-----.-");
    const std::size_t shown = prompts_.Count();
    prompts_.Answer(platform::prompt::IDOK);
    dlg.SetDlgItemText(wpx_ids::kWorkName, std::string(31, 'n'));
    testing::SendCommand(dlg, wpx_ids::kWorkName, platform::ui::EN_KILLFOCUS);
    ASSERT_EQ(prompts_.Count(), shown + 1);
    EXPECT_EQ(prompts_.Texts().back(), "CHractor should be less than 30.");
    EXPECT_EQ(d.Text(wpx_ids::kWorkName), std::string(30, 'n'));
    // The same text again commits nothing and says nothing.
    testing::SendCommand(dlg, wpx_ids::kWorkName, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(prompts_.Count(), shown + 1);
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(std::string(core::WorkTable[0].Name), std::string(30, 'n'));
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0) << "the dashed field stores nothing";
}

// Leaving the data-folder field switches to its folder even when it is the current one, so
// that the folder is written to the settings and the window loaded from it afresh.
TEST_F(WpxWindowTest, TheCurrentDataFolderTypedAgainIsSwitchedToAfresh) {
  MeasuredFirstBatch(0);
  const std::size_t before_start = prompts_.Count();
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    const std::string folder = core::DataFolder;
    ASSERT_EQ(d.Text(wpx_ids::kDataFolder), folder);
    const std::vector<std::string> texts = prompts_.Texts();
    const std::vector<std::string> at_start(texts.begin() + static_cast<std::ptrdiff_t>(before_start), texts.end());
    ASSERT_FALSE(at_start.empty()) << "the fixture's start reports something";
    core::SettingsBlock.DataFolderSetting[0] = 0;
    const std::size_t shown = prompts_.Count();
    testing::SendCommand(dlg, wpx_ids::kDataFolder, platform::ui::EN_KILLFOCUS);
    // The window starts again, reporting as it did at its start; a folder with data asks nothing.
    const std::vector<std::string> all = prompts_.Texts();
    const std::vector<std::string> again(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
    EXPECT_EQ(again, at_start);
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.DataFolderSetting), folder);
    EXPECT_EQ(core::DataFolder, folder);
  });
}

TEST_F(WpxWindowTest, TheHiddenTotalAndThicknessFieldsStoreTheirValueRoundedToOneDecimal) {
  MeasuredFirstBatch(0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    dlg.SetDlgItemText(wpx_ids::kHiddenValue1, " 46.27");
    testing::SendCommand(dlg, wpx_ids::kHiddenValue1, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue1), "  46.3");
    dlg.SetDlgItemText(wpx_ids::kHiddenValue1, "47,04");  // a decimal comma reads as a point
    testing::SendCommand(dlg, wpx_ids::kHiddenValue1, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue1), "  47.0");
    dlg.SetDlgItemText(wpx_ids::kHiddenValue2, "18.04");
    testing::SendCommand(dlg, wpx_ids::kHiddenValue2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue2), "  18.0");
    const std::size_t said = prompts_.Count();
    dlg.SetDlgItemText(wpx_ids::kHiddenValue2, "x");
    testing::SendCommand(dlg, wpx_ids::kHiddenValue2, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(d.Text(wpx_ids::kHiddenValue2), "  18.0") << "a text that is no number is refused, the value kept";
    ASSERT_EQ(prompts_.Count(), said + 1);
    EXPECT_EQ(prompts_.Texts().back(), "Enter a number.");
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 47.0);
  EXPECT_FLOAT_EQ(core::WorkTable[0].JobFloats5240[0], 18.0f);
}

TEST_F(WpxWindowTest, TheHiddenButtonsReachTheirCommandsThroughTheirIdentifiers) {
  MeasuredFirstBatch(0);
  core::CurrentHistoryStep = -1;
  picked_work_ = 1;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    const std::pair<int, const char*> buttons[] = {
        {wpx_ids::kColorDifference, "Color Difference"},
        {wpx_ids::kWeighing, "Weighing"},
        {wpx_ids::kPrimaryData, "Primary Data"},
        {wpx_ids::kMeasureTarget, "Measure of Target"},
        {wpx_ids::kNumber, "Number"},
        {wpx_ids::kDataClear, "Data Clear"},
        {wpx_ids::kSimulation2, "Simulation 2"},
        {wpx_ids::kDb, "DB"},
        {wpx_ids::kThreeCoat, "3-Coat"},
    };
    for (const auto& [button, caption] : buttons) {
      EXPECT_EQ(d.Text(button), caption);
      EXPECT_FALSE(d.Visible(button)) << caption;
    }
    core::CurrentHistoryStep = -1;
    testing::SendCommand(dlg, wpx_ids::kType, platform::ui::BN_CLICKED);
    EXPECT_EQ(core::WorkTable[0].CoatType, 3) << "a two-coat work steps to solid";
    const int measured = measurements_;
    testing::SendCommand(dlg, wpx_ids::kSubstrate, platform::ui::BN_CLICKED);
    testing::SendCommand(dlg, wpx_ids::kMeasureTarget, platform::ui::BN_CLICKED);
    EXPECT_EQ(measurements_, measured + 2) << "the substrate and the target open the measurement";
    testing::SendCommand(dlg, wpx_ids::kNumber, platform::ui::BN_CLICKED);
    EXPECT_EQ(core::CurrentWork, 1) << "Number picks a work from the list";
  });
}

// An Initial Formula work's new target leaves the measured first batch alone.
TEST_F(WpxWindowTest, MeasureOfTargetChangesOnlyTheTarget) {
  MeasuredFirstBatch(0);
  core::WorkTable[0].CorrectionType = 2;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::MeasureConditions.GeometryCount = 1;
  core::MeasureConditions.InstrumentBandCount = 31;
  measure_ = [] {
    core::MeasurementResult.Spectra[0][0] = 0.75;
    return platform::ui::IDOK;
  };
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    core::CurrentHistoryStep = -1;
    testing::SendCommand(dlg, wpx_ids::kMeasureTarget, platform::ui::BN_CLICKED);
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "the view stays where it was";
  });
  measure_ = nullptr;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(core::WorkTable[0].TargetSpectra[0][0], 0.75);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.25);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
}

// A search's new candidate 0 shows its own pictures, not those of the candidate it replaced.
TEST_F(WpxWindowTest, ASearchShowsTheNewCandidatesPictures) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  w.CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  const testing::StoredEntries entries(1);
  const std::int32_t measure_type = core::MeasureConditions.MeasureType, view = core::DifferenceViewMode;
  core::MeasureConditions.MeasureType = 1;
  core::DifferenceViewMode = 1;
  const std::string picture = core::BuildSampleImagePath(
      core::kImageSourceWork, static_cast<int>(gui::panels::PictureSource::kCandidate), 0, 0, 0, 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.Pump();
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_FALSE(dlg.trial_picture_loaded(0));
    std::filesystem::create_directories(platform::fs::HostPath(picture).parent_path());
    ASSERT_TRUE(gfx::Image::Create(8, 8).Save(platform::fs::HostPath(picture)));
    testing::SendCommand(dlg, wpx_ids::kSearch, platform::ui::BN_CLICKED);
    d.Pump();
    EXPECT_EQ(platform::text::FromField(core::OutputTable[0].Comment), "entry 0") << "the search found the entry";
    EXPECT_TRUE(dlg.trial_picture_loaded(0));
  });
  core::MeasureConditions.MeasureType = measure_type;
  core::DifferenceViewMode = view;
  std::filesystem::remove(platform::fs::HostPath(picture));
}

// The measuring window gets the picture name of what it replaces: the shown candidate's, or
// the shown step's.
TEST_F(WpxWindowTest, MeasureOfTrialNamesTheShownSamplesPictures) {
  const struct { int step, candidate, kind, index; } cases[] = {{-1, 2, 1, 2}, {1, 0, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    MeasuredFirstBatch(1);
    std::string named;
    measure_ = [&] {
      named = platform::text::FromField(core::MeasurementResult.Texts[0]);
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = c.step;
      core::CurrentOutput = c.candidate;
      testing::SendCommand(dlg, wpx_ids::kMeasureTrial);
    });
    measure_ = nullptr;
    EXPECT_EQ(measurements_, 1);
    measurements_ = 0;
    const std::string picture = core::BuildSampleImagePath(core::kImageSourceWork, c.kind, 0, c.index, 0, 0);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(named, picture);
  }
}

// Re-Input on a candidate stores the candidates as the window keeps them, at the first image
// angle: the second angle's stored records stay what they were.
TEST_F(WpxWindowTest, ReInputOnACandidateLeavesTheOtherImageAnglesStored) {
  MeasuredFirstBatch(1);
  const core::ScopedMeasureType two_angles(3);
  ASSERT_TRUE(core::MeasureTypeHasImageAngle(3, 2));
  core::ClearOutputData(0);
  core::OutputRecord& o = core::OutputTable[0];
  for (auto& id : o.Formula.Ids) id = -1;
  for (auto& id : o.ExtraIds) id = -1;
  o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 100.0;
  o.PredictedSpectra[0][0] = 0.3;
  o.ImageStats.Rows[0][0][0] = 4.0f;
  o.ImageStats.Rows[1][0][0] = 5.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  testkit::ModalAnswers answers;
  answers.AnswerNext(gui::reinput::kReinputDialogId, [] {
    core::ReinputExchange.amounts[0] = 80.0;
    return platform::ui::IDOK;
  });
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::OutputTable[0].ImageStats.Rows[1][0][0] = 9.0f;  // an angle the window never reads back
    testing::SendCommand(dlg, wpx_ids::kReInput);
  });
  ASSERT_EQ(answers.Answered(), std::vector<int>{gui::reinput::kReinputDialogId});
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 7.0f;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_DOUBLE_EQ(core::OutputTable[0].Formula.Amounts[0], 80.0) << "the entered formula is stored";
  EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[1][0][0], 5.0f) << "the second angle's record";
}

// "Set Components" weighs texture by the target's sparkle at 15 degrees before either
// selection opens.
TEST_F(WpxWindowTest, SetComponentsTakesTheTextureKindFromTheTargetsSparkle) {
  for (const float sg : {2.5f, 0.0f}) {
    SCOPED_TRACE(sg);
    MeasuredFirstBatch(1);
    core::WorkTable[0].TextureValues[core::kTextureSg15] = sg;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    testkit::ModalAnswers answers;
    answers.AnswerNext(gui::selection::kSelectDialogId, [] { return platform::ui::IDCANCEL; });
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = -1;
      core::TextureKind = sg != 0.0f ? 0 : 3;
      testing::SendCommand(dlg, wpx_ids::kSetComponents);
    });
    EXPECT_EQ(answers.Answered(), std::vector<int>{gui::selection::kSelectDialogId});
    EXPECT_EQ(core::TextureKind, sg != 0.0f ? 3 : 0);
  }
}

// A correction's command leaves the progress line to the command itself: once the worker is
// started the formula panel's activity is none again, and the run's end leaves it so.
TEST_F(WpxWindowTest, AStartedCorrectionEndsItsCommandWithoutTheProgressLine) {
  MeasuredFirstBatch(1);
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.LeftClickAt(kCorrect);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcActivityState, 0);
    Release();
    d.FireTimer(kWpxPollTimer);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcActivityState, 0);
  });
}

TEST(WpxProgressPanel, StageBarsEndAtTheirFrameOrRunPastIt) {
  struct Case {
    int mode, done, total, row_y, right;  // the last filled pixel is right - 1
  };
  const Case cases[] = {
      {kWpxProgressToner, 0, 0, 30 * 14 + 5, 250},  // a stage of total 0 is full
      {kWpxProgressToner, 9, 3, 30 * 14 + 5, 250},  // the toner bars stop at the frame
      {kWpxProgressToner, 1, 2, 30 * 14 + 5, 185},  // 120 + trunc(130 / 2)
      {kWpxProgressCorrection, 0, 0, 15 * 16 + 5, 250},
      {kWpxProgressCorrection, 2, 1, 15 * 16 + 5, 380},  // the correction panel's run past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.done * 10 + c.total);
    core::ClearCalcProgress();
    core::CalcProgressBlock.stageCount[core::AbsorptionLower].done.store(c.done);
    core::CalcProgressBlock.stageCount[core::AbsorptionLower].total.store(c.total);
    gfx::Image image = gfx::Image::Create(425, 631);
    gfx::Canvas dc(image);
    gui::panels::ProgressView view;
    view.title = "t";
    gui::panels::PaintProgressPanel(dc, {0, 0, 425, 631}, gui::panels::PanelFont(0), WpxProgressTable(c.mode, 0, 0),
                                    core::CalcProgressBlock, view);
    EXPECT_EQ(image.GetPixel(c.right - 1, c.row_y), gfx::RGB(80, 250, 200));
    EXPECT_NE(image.GetPixel(c.right, c.row_y), gfx::RGB(80, 250, 200));
  }
  core::ClearCalcProgress();
}

TEST(WpxProgressPanel, FormulaLinesCutTheCorrectionNamesAndShowEmptyEntriesAsTwentyDashes) {
  std::snprintf(core::ColorantName[core::kAbsorption][1], sizeof core::ColorantName[0][1], "%s", "A1-RED OXIDE");
  core::ClearCalcProgress();
  for (auto& id : core::CalcProgressBlock.absorptionIds) id.store(-1);
  core::CalcProgressBlock.absorptionIds[0].store(1);
  core::CalcProgressBlock.absorptionAmounts[0].store(12.5);
  const struct {
    int mode, line_height;
    const char* first;
  } cases[] = {
      {kWpxProgressCorrection, 16, "RED OXIDE                     12.500"},
      {kWpxProgressToner, 14, "A1-RED OXIDE                  12.500"},
      {kWpxProgressSearchCorrection, 14, "A1-RED OXIDE                  12.500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto dc = gfx::Canvas::Recording({425, 631});
    WpxProgressInput in;
    in.mode = c.mode;
    in.caption = "cap";
    WpxPaintProgress(*dc, {0, 0, 425, 631}, in, core::CalcProgressBlock);
    const gui::testing::Drawing d(dc->Calls());
    EXPECT_EQ(d.TextsAt(20, 2 * c.line_height).at(0).text, c.first);
    EXPECT_EQ(d.TextsAt(20, 3 * c.line_height).at(0).text, "--------------------           0.000");
  }
  auto dc = gfx::Canvas::Recording({425, 631});
  WpxProgressInput in;
  in.mode = 3;
  WpxPaintProgress(*dc, {0, 0, 425, 631}, in, core::CalcProgressBlock);
  EXPECT_TRUE(dc->Calls().empty()) << "a fourth progress mode draws nothing";
  core::ClearCalcProgress();
  core::ColorantName[core::kAbsorption][1][0] = '\0';
}

TEST(WpxProgressPanel, TheLiveBlockShowsTheOddGeometriesAndTheirCurvesOnTheTargetsScale) {
  gui::panels::ProgressPreview live;
  live.geometry_count = 5;
  live.band_count = 2;
  for (int g = 0; g < 5; ++g) {
    live.target[g][0] = live.target[g][1] = 0.25;
    live.spectra[g][0] = live.spectra[g][1] = 0.5;  // the target's top, 0.25, sets the scale to 0.5
  }
  live.target[3][1] = 0.1;
  live.delta_e[1] = 12.0f;
  live.delta_e[3] = 4.0f;
  live.delta_e[2] = 7.0f;
  core::ClearCalcProgress();
  for (const int mode : {kWpxProgressToner, kWpxProgressSearchCorrection}) {
    SCOPED_TRACE(mode);
    auto dc = gfx::Canvas::Recording({425, 631});
    WpxProgressInput in;
    in.mode = mode;
    in.caption = "Correction Stage    ";
    in.live = &live;
    WpxPaintProgress(*dc, {0, 0, 425, 631}, in, core::CalcProgressBlock);
    const gui::testing::Drawing d(dc->Calls());
    int shown = 0;
    for (const auto& t : d.texts) shown += t.x == 240 && t.text.rfind("DE*:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, 2) << "geometries 1 and 3 only";
    EXPECT_EQ(d.TextsAt(240, 14 * 19).at(0).text, "DE*:12.00");
    EXPECT_EQ(d.TextsAt(240, 14 * 19).at(0).colour, "RGB(220,120,120)");
    EXPECT_EQ(d.TextsAt(240, 14 * 21).at(0).colour, "RGB(180,220,180)");
    std::vector<std::tuple<int, int, int, int>> target, predicted;
    for (const auto& seg : d.segments) {
      if (seg.pen == "RGB(50,250,10)") target.emplace_back(seg.x0, seg.y0, seg.x1, seg.y1);
      if (seg.pen == "RGB(220,220,0)") predicted.emplace_back(seg.x0, seg.y0, seg.x1, seg.y1);
    }
    // y = 400 - trunc(130 * value / (2 * 0.25)).
    const std::vector<std::tuple<int, int, int, int>> want_target = {{20, 335, 27, 335}, {20, 335, 27, 374}};
    const std::vector<std::tuple<int, int, int, int>> want_predicted = {{20, 270, 27, 270}, {20, 270, 27, 270}};
    EXPECT_EQ(target, want_target);
    EXPECT_EQ(predicted, want_predicted);
    EXPECT_EQ(d.TextsAt(100, 574).empty(), mode == kWpxProgressToner) << "only the search and correction has a caption";
  }
  live.target = {};
  auto dc = gfx::Canvas::Recording({425, 631});
  WpxPaintLiveBlock(*dc, live);
  for (const auto& seg : gui::testing::Drawing(dc->Calls()).segments)
    EXPECT_NE(seg.pen, "RGB(50,250,10)") << "a target of zeros gives no curves";
}

// A colorant of the fixture's instrument: a name and a flat reflectance of `level` with a blue lift.
void Colorant(int category, int id, const char* name, double red, double green, double blue) {
  std::snprintf(core::ColorantName[category][id], sizeof core::ColorantName[category][id], "%s", name);
  core::AngleSpectra& s = category == core::kAbsorption ? core::ClLevelSpectraW[id][0]
                          : category == core::kMetallic ? core::EmLevelSpectraW[id][0]
                                                        : core::FfLevelSpectraW[id][0];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) {
      const double level = b < 10 ? blue : b < 20 ? green : red;
      s[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = level * (1.0 - 0.08 * g);
    }
}

core::AngleSpectra Spectra(double red, double green, double blue) {
  core::AngleSpectra s{};
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b)
      s[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = (b < 10   ? blue
                                                                     : b < 20 ? green
                                                                              : red) *
                                                                    (1 - 0.1 * g);
  return s;
}

TEST_F(WpxWindowTest, TypeStepsTheCoatTypeNumberPicksAWorkAndThePanelsShowTheFormulaByCoat) {
  window_testing::SetGeometries(6);
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  Colorant(core::kAbsorption, 1, "A1-RED OXIDE", 0.6, 0.1, 0.08);
  Colorant(core::kAbsorption, 2, "A2-PHTHALO BLUE", 0.05, 0.1, 0.5);
  Colorant(core::kMetallic, 1, "M1-FINE ALUMINIUM", 0.7, 0.7, 0.72);
  Colorant(core::kFlopControl, 3, "F3-BINDER CLEAR", 0.8, 0.8, 0.8);
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.TargetSpectra = Spectra(0.3, 0.12, 0.2);
  engine::BatchSize(w) = 1000.0;
  engine::BaseBatchSize(w) = 400.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ClearStoredHistory();
  // Candidate 0: a two-coat formula; candidate 1: a three-coat one.
  core::ClearOutputData(0);
  for (int n = 0; n < 2; ++n) {
    core::OutputRecord& o = core::OutputTable[n];
    for (auto& id : o.Formula.Ids) id = -1;
    for (auto& id : o.Slots.Ids) id = -1;
    for (auto& id : o.ExtraIds) id = -1;
    o.OutputMark1 = static_cast<std::int16_t>(n == 0 ? 0 : 4);
    o.PredictedSpectra = Spectra(0.31, 0.12, 0.21);
    o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 22.0;
    o.Formula.Ids[n == 0 ? 1 : 4] = 2, o.Formula.Amounts[n == 0 ? 1 : 4] = 6.5;
    o.Formula.Ids[core::kMetallicSlot0] = 1, o.Formula.Amounts[core::kMetallicSlot0] = 11.5;
    o.Formula.Ids[core::kFlopSlot0 + 1] = 3, o.Formula.Amounts[core::kFlopSlot0 + 1] = 60.0;
    std::snprintf(o.HeaderText4, sizeof o.HeaderText4, "TOLBEK MOTORS");
    std::snprintf(o.HeaderText3, sizeof o.HeaderText3, "R7X-2231");
    std::snprintf(o.Comment, sizeof o.Comment, "a metallic red for the demonstration, sprayed in two coats");
  }
  {
    const core::ScopedMeasureType first_image(1);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  }
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    core::CurrentOutput = 0;
    d.LeftClickAt({270, 180});  // "Type": two-coat -> solid
    EXPECT_EQ(core::WorkTable[0].CoatType, 3);
    d.LeftClickAt({270, 180});
    EXPECT_EQ(core::WorkTable[0].SolidCoatKind, 1) << "mono-coat solid";
    core::WorkTable[0].CoatType = 0;
    dlg.RefreshPanels();
    d.Screenshot("wpx-formula-two-coat.png");
    core::CurrentOutput = 1;
    dlg.RefreshPanels();
    d.Screenshot("wpx-formula-three-coat.png");

    // The first batch and correction 1 measured, correction 1 shown.
    core::WorkTable[0].CoatType = 4;
    for (int s = 0; s < 2; ++s) {
      core::HistoryRecord& h = core::HistoryTable[s];
      h.Formula = core::OutputTable[1].Formula;
      h.TrialSpectra = Spectra(0.36 - 0.05 * s, 0.12, 0.2 + 0.005 * s);
      h.TrialKind = 2;
      h.StepInt16 = 1;
      engine::FinalWeight(h) = 1000.0;
      engine::BaseFinalWeight(h) = 400.0;
      for (int g = 0; g < 6; ++g) h.ColourValues[g][3] = 3.5 - 2.6 * s;
    }
    core::HistoryTable[2].TrialKind = 1;
    core::CurrentHistoryStep = 1;
    dlg.RefreshPanels();
    d.Screenshot("wpx-history-chart.png");
    core::CurrentHistoryStep = -1;

    picked_work_ = 5;
    d.LeftClickAt({20, 40});  // "Number"
    EXPECT_EQ(core::CurrentWork, 5);
  });
  core::ClearWorkSlot(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 3) << "the stepped coat type is stored";
}

// "Update" on a two-coat work whose correction step 1 holds two colorants: refused before C1 and
// before the step's correction; then the correction worker adds what the usage strings allow, at
// 500 ms, without the question; the step takes output 0 and output 0 keeps the shown header.
TEST_F(WpxWindowTest, UpdateAddsATonerToTheCorrectedStepOrSaysWhyNot) {
  char saved_info[core::kColorantCategories][core::kColorantSlots][32];
  std::memcpy(saved_info, core::ColorantInfo, sizeof saved_info);
  std::int32_t saved_counts[core::kColorantCategories];
  std::memcpy(saved_counts, core::ColorantCount, sizeof saved_counts);
  for (auto& n : core::ColorantCount) n = core::kColorantSlots;
  const int geometries = core::MeasureConditions.GeometryCount;
  core::MeasureConditions.GeometryCount = 1;
  real_prepare_ = true;
  MeasuredFirstBatch(1);
  core::HistoryRecord& step1 = core::HistoryTable[1];
  step1 = core::HistoryTable[0];
  step1.TrialKind = 0;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  struct Run {
    bool usage;        // colorant 7 allowed by its usage string
    int added;         // the worker's best formula holds colorants 3, 4 and this one (-1 none)
    const char* said;  // the one message, nullptr none
  };
  const Run runs[] = {
      {false, -1, "There is no space to calculate in this formulation."},
      {true, 7, nullptr},
      {true, -1, "Tonner was not appended."},
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kUpdate);
    EXPECT_EQ(prompts_.Texts().back(), "Automatic Calculation can do from C1 position");
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.LeftClickAt(kUpdate);
    EXPECT_EQ(prompts_.Texts().back(), "Automatic Calculation can do after correction calculation.");
    EXPECT_TRUE(started_.empty());
    for (const Run& r : runs) {
      SCOPED_TRACE(r.added);
      std::memset(core::ColorantInfo, 0, sizeof core::ColorantInfo);
      if (r.usage) core::ColorantInfo[0][7][2] = '1';
      core::HistoryTable[1].TrialKind = 1;
      platform::text::CopyToField("27TOYOTA", core::OutputTable[0].HeaderText4);
      body_ = [added = r.added] {
        core::OutputRecord& o = core::OutputTable[0];
        o.HeaderText4[0] = '\0';  // the worker's candidate carries no header
        for (int& id : o.Formula.Ids) id = -1;
        o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 50.0;
        o.Formula.Ids[1] = 4, o.Formula.Amounts[1] = 40.0;
        if (added >= 0) o.Formula.Ids[2] = added, o.Formula.Amounts[2] = 10.0;
        o.PredictedSpectra[0][0] = 0.3;
      };
      const std::size_t shown = prompts_.Count();
      const std::size_t launched = started_.size();
      {
        std::lock_guard lock(mutex_);
        released_ = false;
      }
      d.LeftClickAt(kUpdate);
      if (!r.usage) {
        EXPECT_EQ(started_.size(), launched);
      } else {
        ASSERT_EQ(started_.size(), launched + 1);
        EXPECT_EQ(started_.back(), "CorrectTwoCoatThread");
        EXPECT_EQ(d.TimerInterval(kWpxPollTimer), 500u);
        EXPECT_EQ(core::ProgressPanelMode, 1);
        EXPECT_EQ(core::WorkTable[0].SelectionStates[0][7], 1);
        Release();
        for (int tick = 0; tick < 4 && dlg.Core().Calc().Active(); ++tick) {
          calc::WaitCalcWorker();
          d.FireTimer(kWpxPollTimer);
        }
        EXPECT_FALSE(dlg.Core().Calc().Active());
      }
      EXPECT_EQ(prompts_.Count() - shown, r.said ? 1u : 0u) << ::testing::PrintToString(prompts_.Texts());
      if (r.said) {
        EXPECT_EQ(prompts_.Texts().back(), r.said);
      }
      if (!r.usage) continue;
      core::ClearHistoryData(0);
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
      ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
      EXPECT_EQ(core::HistoryTable[1].Formula.Ids[2], r.added) << "the step takes output 0 and is stored";
      EXPECT_DOUBLE_EQ(core::HistoryTable[1].TrialSpectra[0][0], 0.3);
      ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
      EXPECT_STREQ(core::OutputTable[0].HeaderText4, "27TOYOTA") << "output 0 keeps the shown header";
    }
  });
  EXPECT_EQ(confirms_, 0) << "the toner addition is not confirmed";
  std::memcpy(core::ColorantInfo, saved_info, sizeof saved_info);
  std::memcpy(core::ColorantCount, saved_counts, sizeof saved_counts);
  core::MeasureConditions.GeometryCount = geometries;
}

// Work 0 measured at its first batch, of which 600 g were left in the cup, and step 1 corrected:
// an Update there adds colorant 7, which its usage string allows, to the two-coat formula.
class WpxTonerTest : public WpxWindowTest {
 protected:
  void SetUp() override {
    WpxWindowTest::SetUp();
    std::memcpy(saved_info_, core::ColorantInfo, sizeof saved_info_);
    std::memcpy(saved_counts_, core::ColorantCount, sizeof saved_counts_);
    for (auto& n : core::ColorantCount) n = core::kColorantSlots;
    std::memset(core::ColorantInfo, 0, sizeof core::ColorantInfo);
    core::ColorantInfo[0][7][2] = '1';
    real_prepare_ = true;
    MeasuredFirstBatch(1);
    engine::WeightBeforeAdding(core::HistoryTable[0]) = 1000.0;
    engine::FinalWeight(core::HistoryTable[0]) = 600.0;  // the remaining paint entered
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::HistoryRecord& step1 = core::HistoryTable[1];
    step1 = core::HistoryTable[0];
    step1.TrialKind = 1;
    engine::WeightBeforeAdding(step1) = 600.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  }
  void TearDown() override {
    std::memcpy(core::ColorantInfo, saved_info_, sizeof saved_info_);
    std::memcpy(core::ColorantCount, saved_counts_, sizeof saved_counts_);
    WpxWindowTest::TearDown();
  }
  static void FinishRun(testkit::Driver& d, COrbanthDlgWPX& dlg) {
    for (int tick = 0; tick < 4 && dlg.Core().Calc().Active(); ++tick) {
      calc::WaitCalcWorker();
      d.FireTimer(kWpxPollTimer);
    }
    EXPECT_FALSE(dlg.Core().Calc().Active());
  }

 private:
  char saved_info_[core::kColorantCategories][core::kColorantSlots][32];
  std::int32_t saved_counts_[core::kColorantCategories];
};

// An APPEND toner run's search reads the paint in the cup where the correction searches look
// for it, the step before; that step keeps its own weight before adding in memory and file.
TEST_F(WpxTonerTest, AnAppendRunSearchesOverThePaintLeftInTheCup) {
  double seen = -1.0;
  body_ = [&seen] { seen = engine::WeightBeforeAdding(core::HistoryTable[0]); };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    core::CurrentCorrectionMix = 1;  // APPEND
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.LeftClickAt(kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    Release();
    FinishRun(d, dlg);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 1000.0);
  });
  EXPECT_DOUBLE_EQ(seen, 600.0) << "the search is given what is in the cup";
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 1000.0) << "stored as it was";
}

// The toner panel is drawn over the formula panel; the first tick of the run clears it, so
// no line of the formula stays under the progress.
TEST_F(WpxTonerTest, TheFirstTickClearsTheFormulaPanelUnderTheProgress) {
  // In the total box of the formula panel, right of every line the toner panel draws.
  constexpr int kX = 380, kY = 310;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_NE(d.Pixel(wpx_ids::kFormulaPanel, kX, kY), gfx::RGB(0, 0, 0)) << "the formula's total box";
    d.LeftClickAt(kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    ASSERT_TRUE(d.FireTimer(kWpxPollTimer));
    EXPECT_EQ(d.Pixel(wpx_ids::kFormulaPanel, kX, kY), gfx::RGB(0, 0, 0));
    Release();
    FinishRun(d, dlg);
  });
}

// An addition stopped by Correction leaves nothing of itself behind: the next correction is
// asked for and taken in as a correction, not as a toner addition.
TEST_F(WpxTonerTest, AnAdditionStoppedByCorrectionLeavesTheNextCorrectionItsOwn) {
  core::WorkTable[0].CorrectionAutoMode = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kNextStep);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.LeftClickAt(kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    d.LeftClickAt(kCorrect);
    ASSERT_FALSE(dlg.Core().Calc().Active());
    const std::size_t shown = prompts_.Count();
    d.LeftClickAt(kCorrect);
    EXPECT_EQ(confirms_, 1) << "the correction asks first";
    ASSERT_EQ(started_.size(), 2u) << ::testing::PrintToString(prompts_.Texts());
    Release();
    FinishRun(d, dlg);
    EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
  });
}

// An addition whose worker stops by itself ends with the repaint alone: no box, no stop text.
TEST_F(WpxTonerTest, AnAdditionThatStopsByItselfOnlyRepaints) {
  end_status_ = core::kCalcStopped;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX& dlg) {
    d.LeftClickAt(kNextStep);
    d.LeftClickAt(kUpdate);
    ASSERT_EQ(started_.size(), 1u) << ::testing::PrintToString(prompts_.Texts());
    const std::size_t shown = prompts_.Count();
    Release();
    FinishRun(d, dlg);
    EXPECT_EQ(prompts_.Count(), shown) << ::testing::PrintToString(prompts_.Texts());
    EXPECT_NE(dlg.progress_caption(), "Terminate Calculation!!");
  });
}

// The tool buttons that no click area reaches still answer their commands.
TEST_F(WpxWindowTest, CopyToAsksAboutThePickedWorkAndCopiesItWhole) {
  MeasuredFirstBatch(1);
  platform::text::CopyToField("copied work", core::WorkTable[0].Name);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  picked_work_ = 5;
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    const std::size_t shown = prompts_.Count();
    prompts_.Answer(platform::prompt::IDNO);
    testing::SendCommand(dlg, wpx_ids::kCopyTo);
    ASSERT_EQ(prompts_.Count(), shown + 1);
    EXPECT_EQ(prompts_.Texts().back(),
              "This data copy to Number 6. Previous Number 6 data will be over writed. Are you OK?");
    prompts_.Answer(platform::prompt::IDYES);
    testing::SendCommand(dlg, wpx_ids::kCopyTo);
    EXPECT_EQ(prompts_.Texts().back(), "Copy Completed.");
    EXPECT_EQ(core::CurrentWork, 0) << "the shown work stays";
  });
  core::ClearWorkSlot(5);
  ASSERT_EQ(core::AccessTargetData(5, core::kTargetRead), 0);
  EXPECT_STREQ(core::WorkTable[5].Name, "copied work");
}

// A copy asked about, refused or done leaves the navigation buttons matching what is shown.
TEST_F(WpxWindowTest, CopyToAndAClosedMetallicSimulationSetTheNavigationButtonsAgain) {
  MeasuredFirstBatch(1);
  const struct {
    const char* name;
    int picked, answer;
  } cases[] = {{"picker cancelled", -1, 0},
               {"copy declined", 5, platform::prompt::IDNO},
               {"copied", 5, platform::prompt::IDYES}};
  RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      picked_work_ = c.picked;
      if (c.answer != 0) prompts_.Answer(c.answer);
      dlg.GetDlgItem(wpx_ids::kReInput).EnableWindow(false);
      testing::SendCommand(dlg, wpx_ids::kCopyTo);
      EXPECT_TRUE(dlg.GetDlgItem(wpx_ids::kReInput).IsWindowEnabled());
    }
    dlg.GetDlgItem(wpx_ids::kReInput).EnableWindow(false);
    testing::SendCommand(dlg, wpx_ids::kMetallic);  // the dialog is cancelled
    EXPECT_EQ(simulations_, 1);
    EXPECT_TRUE(dlg.GetDlgItem(wpx_ids::kReInput).IsWindowEnabled());
  });
}

// Simulation 3's OK predicts the shown step again; only a measured step becomes a calculated
// one, so a step not yet calculated is still refused by the commands that need one.
TEST_F(WpxWindowTest, SimulationThreeMakesOnlyAMeasuredStepCalculated) {
  for (const auto& [before, after] : {std::pair{2, 1}, std::pair{-1, -1}, std::pair{0, 0}}) {
    SCOPED_TRACE(before);
    MeasuredFirstBatch(1);
    core::HistoryTable[0].TrialKind = static_cast<std::int16_t>(before);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    testkit::ModalAnswers answers;
    answers.AnswerNext(gui::simulation::kSimulateAppearanceDialogId, [] { return platform::ui::IDOK; });
    RunWpx([&](testkit::Driver&, COrbanthDlgWPX& dlg) {
      core::CurrentHistoryStep = 0;
      testing::SendCommand(dlg, wpx_ids::kSimulation3);
    });
    EXPECT_EQ(answers.Answered(), std::vector<int>{gui::simulation::kSimulateAppearanceDialogId});
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, after);
  }
}

// "Option" closed with OK starts the window again only when the paint system changed.
TEST_F(WpxWindowTest, OptionsWithAnotherPaintSystemStartTheWindowAgain) {
  int splashes = 0, next_system = 0;
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.splash = [&] { ++splashes; };
  hooks.options = [&] {
    core::CurrentPaintSystem = next_system;
    return platform::ui::IDOK;
  };
  COrbanthDlgWPX dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(splashes, 1);
    constexpr platform::ui::Point kOption{1135, 22};
    d.LeftClickAt(kOption);
    EXPECT_EQ(splashes, 1) << "the same paint system";
    next_system = 3;
    d.LeftClickAt(kOption);
    EXPECT_EQ(splashes, 2) << "another paint system";
    d.LeftClickAt(kExitArea);
  });
}

// The opening clears the primary-data check flag, the open-child code and the tablet layout of
// the compact simulation, and takes the default batch quantities from the settings; it and a
// closed "Option" take them again, a change of the settings alone does not.
TEST_F(WpxWindowTest, TheOpeningResetsItsWordsAndTakesTheDefaultQuantities) {
  core::PrimaryDataCheckActive.store(1);
  core::ChildWindowCode = 4;
  core::TabletSubMode = 1;
  core::DefaultBatchQuantity[0] = core::DefaultBatchQuantity[1] = 0.0f;
  core::SettingsBlock.DefaultQuantity = 300.0f, core::SettingsBlock.SecondDefaultQuantity = 800.0f;
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.options = [] {
    core::SettingsBlock.DefaultQuantity = 250.0f;  // what the dialog stores on OK
    return platform::ui::IDOK;
  };
  COrbanthDlgWPX dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::PrimaryDataCheckActive.load(), 0);
    EXPECT_EQ(core::ChildWindowCode, 0);
    EXPECT_EQ(core::TabletSubMode, 0);
    EXPECT_EQ(core::DefaultBatchQuantity[0], 300.0f);
    EXPECT_EQ(core::DefaultBatchQuantity[1], 800.0f);
    core::SettingsBlock.SecondDefaultQuantity = 700.0f;
    EXPECT_EQ(core::DefaultBatchQuantity[1], 800.0f) << "a copy, taken when the window opened";
    testing::SendCommand(dlg, wpx_ids::kOption);
    EXPECT_EQ(core::DefaultBatchQuantity[0], 250.0f);
    EXPECT_EQ(core::DefaultBatchQuantity[1], 700.0f);
    d.LeftClickAt(kExitArea);
  });
}

// While the colour-difference viewer is open the window names it (3), while a simulation is open
// 4; each sets it back to 0 when its dialog has closed.
TEST_F(WpxWindowTest, TheChildWindowCodeNamesTheOpenViewerOrSimulation) {
  MeasuredFirstBatch(1);
  std::vector<std::pair<int, int>> seen;  // dialog, code while it is open
  testkit::ModalAnswers answers;
  for (const int dialog : {gui::colordiff::kColourDiffDialogId, gui::simulation::kSimulateGraphDialogId,
                           gui::simulation::kSimulateDialogId, gui::simulation::kSimulateAppearanceDialogId})
    answers.Answer(dialog, [&seen, dialog] {
      seen.emplace_back(dialog, core::ChildWindowCode);
      return platform::ui::IDCANCEL;
    });
  COrbanthDlgWPX::Hooks hooks = WpxHooks();
  hooks.simulate = [&seen] {
    seen.emplace_back(gui::simulation::kCompactWeighingDialogId, core::ChildWindowCode);
    return platform::ui::IDCANCEL;
  };
  COrbanthDlgWPX dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentHistoryStep = 0;
    for (const int command : {wpx_ids::kColorDifference, wpx_ids::kSimulation1, wpx_ids::kSimulation2,
                              wpx_ids::kSimulation3, wpx_ids::kMetallic}) {
      testing::SendCommand(dlg, command);
      EXPECT_EQ(core::ChildWindowCode, 0) << command;
    }
    d.LeftClickAt(kExitArea);
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{gui::colordiff::kColourDiffDialogId, 3},
                                                    {gui::simulation::kSimulateGraphDialogId, 4},
                                                    {gui::simulation::kSimulateDialogId, 4},
                                                    {gui::simulation::kSimulateAppearanceDialogId, 4},
                                                    {gui::simulation::kCompactWeighingDialogId, 4}}));
}

// The lines of a correction weighing by mixing method, step and coat: REMAKE makes the coat
// afresh; APPEND on step 0 weighs what the work quantity still lacks; APPEND on a later step
// weighs the additions plus the fill paint that brings the coat to its work quantity.
TEST_F(WpxWindowTest, ACorrectionWeighingOfALayeredWorkGetsItsTargetsByMethodAndStep) {
  struct Line {
    int slot;
    double grams;
  };
  struct Case {
    const char* name;
    int mix, step, area;
    double batch;
    std::vector<Line> lines;
    double before;  // the weighed coat's quantity before the step afterwards (-1: not looked at)
  };
  const Case cases[] = {
      {"remake first coat", 0, 1, 2, 400.0, {{0, 240.0}, {1, 160.0}}, -1.0},
      {"remake second coat", 0, 1, 3, 1000.0, {{4, 1000.0}}, -1.0},
      // 400 g less the 200 g already in the first cup.
      {"append step 0 first coat", 1, 0, 2, 200.0, {{0, 120.0}, {1, 80.0}}, -1.0},
      // R = 400 - 300 - (6 + 4) = 90: 60 % and 40 % of it plus the additions.
      {"append step 1 first coat", 1, 1, 2, 400.0, {{0, 60.0}, {1, 40.0}}, 200.0},
      // R = 1000 - 600 - 10 = 390.
      {"append step 1 second coat", 1, 1, 3, 1000.0, {{4, 400.0}}, 500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectedLayeredWork();
    core::CurrentCorrectionMix = c.mix;
    std::vector<Line> listed;
    double batch = -1.0;
    weigh_ = [&] {
      batch = core::WeighingJob.batch_quantity;
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1) listed.push_back({line.slot, line.target_weight});
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = c.step;
      d.LeftClickAt(kWeighAreas[c.area]);
    });
    EXPECT_DOUBLE_EQ(batch, c.batch);
    ASSERT_EQ(listed.size(), c.lines.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(listed[i].slot, c.lines[i].slot);
      EXPECT_NEAR(listed[i].grams, c.lines[i].grams, 1e-9);
    }
    if (c.before >= 0.0) {
      core::HistoryRecord& h = core::HistoryTable[1];
      EXPECT_DOUBLE_EQ(c.area == 2 ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h), c.before);
    }
  }
  weigh_ = nullptr;
}

// An APPEND correction weighing adds what was weighed to the paint in the cup: the first coat
// grows from its 200 g before, the percents mix with the previous step's, the additions are
// the grams weighed, and the coat is marked weighed after a correction.
TEST_F(WpxWindowTest, AnAppendCorrectionWeighingAddsTheWeighedPaintToTheCup) {
  CorrectedLayeredWork();
  core::CurrentCorrectionMix = 1;
  weigh_ = [] {
    core::WeighingJob.components[0].weighed = 70.0;
    core::WeighingJob.components[1].weighed = 30.0;
    return platform::ui::IDOK;
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    core::CurrentScaleModel = 100;
    core::CurrentHistoryStep = 1;
    d.LeftClickAt(kWeighAreas[2]);
  });
  weigh_ = nullptr;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  core::HistoryRecord& h = core::HistoryTable[1];
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 300.0);
  EXPECT_NEAR(h.Formula.Amounts[0], (60.0 * 2.0 + 70.0) / 300.0 * 100.0, 1e-9);
  EXPECT_NEAR(h.Formula.Amounts[1], (40.0 * 2.0 + 30.0) / 300.0 * 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], 70.0);
  EXPECT_EQ(h.SideInt16[0], 3);
  EXPECT_EQ(h.SideInt16[1], 0);  // the second coat is not weighed yet
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[4], 100.0);
}

// With APPEND the cup confirmed on step 0 reaches every step; one confirmed later is not kept.
TEST_F(WpxWindowTest, AppendCopiesTheFirstStepsCupIntoEveryStep) {
  for (int step : {0, 1}) {
    SCOPED_TRACE(step);
    CorrectedLayeredWork();
    core::CurrentCorrectionMix = 1;
    weigh_ = [] {
      core::WeighingJob.scale_value = 42.5f;
      return platform::ui::IDOK;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = step;
      d.LeftClickAt(kWeighAreas[3]);
    });
    weigh_ = nullptr;
    for (int t = 0; t < core::kHistorySteps; ++t) {
      ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryRead), 0);
      EXPECT_FLOAT_EQ(core::HistoryTable[t].CupGrams[1], step == 0 ? 42.5f : 0.0f) << t;
      EXPECT_FLOAT_EQ(core::HistoryTable[t].CupGrams[0], 0.0f) << t;
    }
  }
}

// A correction weighing on the candidate view takes the candidate over with the APPEND batch
// quantities (800 g second coat) and weighs only what the 1000 g work quantity still lacks; a
// cancel gives the candidate back.
TEST_F(WpxWindowTest, ACorrectionWeighingOnACandidateWeighsWhatTheDefaultBatchLacks) {
  CorrectedLayeredWork();
  core::ClearHistoryData(0);
  ClearStoredHistory();
  core::CurrentCorrectionMix = 1;
  const float saved_first = core::SettingsBlock.DefaultQuantity,
              saved_second = core::SettingsBlock.SecondDefaultQuantity;
  core::SettingsBlock.DefaultQuantity = 300.0f, core::SettingsBlock.SecondDefaultQuantity = 800.0f;
  double batch = -1.0, target = -1.0, second_coat_before_cancel = -1.0;
  weigh_ = [&] {
    batch = core::WeighingJob.batch_quantity;
    target = core::WeighingJob.components[0].target_weight;
    second_coat_before_cancel = engine::FinalWeight(core::HistoryTable[0]);
    return platform::ui::IDCANCEL;
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    core::OutputRecord& o = ShowEmptyLayeredCandidate();
    o.Formula.Ids[4] = 5, o.Formula.Amounts[4] = 100.0;
    d.LeftClickAt(kWeighAreas[3]);
  });
  weigh_ = nullptr;
  core::SettingsBlock.DefaultQuantity = saved_first, core::SettingsBlock.SecondDefaultQuantity = saved_second;
  EXPECT_DOUBLE_EQ(second_coat_before_cancel, 800.0);
  EXPECT_DOUBLE_EQ(batch, 200.0);
  EXPECT_DOUBLE_EQ(target, 200.0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
}

// A grouped line needs more than 0.005 %; a slot line of a multi-layer formula more than
// 0.005 g of target weight, whatever its percent.
TEST_F(WpxWindowTest, LinesOfFiveThousandthsOrLessAreNotWeighed) {
  struct Case {
    bool slots;
    double amount;  // the second colorant's percent, of 1000 g
    bool listed;
  };
  const Case cases[] = {
      {false, 0.005, false}, {false, 0.0051, true}, {true, 0.004, true}, {true, 0.0005, false}, {true, 0.00051, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.slots << " " << c.amount);
    if (c.slots) {
      MeasuredSlotBatch(108);
      core::HistoryRecord& first = core::HistoryTable[0];
      first.Slots.Amounts[1] = c.amount;
    } else {
      MeasuredFirstBatch(1);
      core::HistoryTable[0].Formula.Amounts[1] = c.amount;
    }
    core::HistoryTable[0].TrialKind = 1;
    engine::BaseBatchSize(core::WorkTable[0]) = 1000.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    std::vector<int> slots;
    weigh_ = [&] {
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1 && line.kind != core::kWeighAdditive) slots.push_back(line.slot);
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 0;
      d.LeftClickAt(kWeighAreas[0]);
    });
    EXPECT_EQ(slots, c.listed ? (std::vector<int>{0, 1}) : (std::vector<int>{0}));
  }
  weigh_ = nullptr;
}

// On the candidate view the weighing works on the candidate's coat type, which the work takes
// once weighed; a cancel leaves the work its own.
TEST_F(WpxWindowTest, ACandidateIsWeighedByItsOwnCoatType) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    CorrectedLayeredWork();
    core::WorkTable[0].CoatType = 0;
    // The weighing weighs texture when the target has texture values, whatever ran before.
    core::WorkTable[0].TextureValues[0] = ok ? 2.5f : 0.0f;
    core::TextureKind = ok ? 0 : 3;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    ClearStoredHistory();
    int coat = -1, texture_kind = -1;
    std::vector<int> slots;
    double batch = -1.0;
    weigh_ = [&] {
      texture_kind = core::TextureKind;
      coat = core::WeighingJob.coat_type;
      batch = core::WeighingJob.batch_quantity;
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1 && line.kind != core::kWeighAdditive) slots.push_back(line.slot);
      core::WeighingJob.components[0].weighed = 400.0;
      return ok ? platform::ui::IDOK : platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::OutputRecord& o = ShowEmptyLayeredCandidate();
      o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 100.0;  // first coat
      o.Formula.Ids[4] = 5, o.Formula.Amounts[4] = 100.0;  // second coat
      d.LeftClickAt(kWeighAreas[0]);
    });
    EXPECT_EQ(coat, kLayeredCoat);
    EXPECT_EQ(texture_kind, ok ? 3 : 0);
    EXPECT_EQ(slots, std::vector<int>{0}) << "the first coat of the layered candidate";
    EXPECT_DOUBLE_EQ(batch, 400.0) << "the work's first-coat quantity";
    core::WorkTable[0].CoatType = -5;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, ok ? kLayeredCoat : 0);
  }
  weigh_ = nullptr;
}

// A two-layer slot formula weighs its first coat into the first-coat totals; each line gives
// its slot the colorant it was weighed as, also when nothing was weighed, which leaves the
// percentages and gives the coat 0 g.
TEST_F(WpxWindowTest, ASlotFormulaTakesBackItsLinesAndWeighsItsFirstCoatIntoTheFirstCoatTotals) {
  struct Case {
    double grams[2];
    double base, percent0;
  };
  const Case cases[] = {{{150.0, 50.0}, 200.0, 75.0}, {{0.0, 0.0}, 0.0, 60.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    MeasuredSlotBatch(108);
    core::HistoryTable[0].TrialKind = 1;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    engine::BaseWeightBeforeAdding(core::HistoryTable[1]) = 123.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    weigh_ = [&] {
      core::WeighingJob.components[0].weighed = c.grams[0];
      core::WeighingJob.components[1].weighed = c.grams[1];
      core::WeighingJob.components[1].colorant = 7;  // weighed as another colorant
      return platform::ui::IDOK;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 0;
      d.LeftClickAt(kWeighAreas[0]);
    });
    // The next step starts from the coat as weighed (in memory; the weighing stores its own step).
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(core::HistoryTable[1]), c.base);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 500.0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), c.base);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 500.0) << "the second coat is not touched";
    EXPECT_EQ(h.Slots.Ids[1], 7);
    EXPECT_EQ(h.Slots.Layers[1], 0);
    EXPECT_NEAR(h.Slots.Amounts[0], c.percent0, 1e-9);
    EXPECT_EQ(h.SideInt16[0], 1);
  }
  weigh_ = nullptr;
}

// An APPEND correction weighing of a slot formula weighs its fill paint less the additions of
// the coat it weighs: of two coats that coat's own, of a single coat every slot's and additive's.
TEST_F(WpxWindowTest, AnAppendCorrectionWeighingOfASlotFormulaFillsLessTheWeighedCoatsAdditions) {
  struct Line {
    int slot;
    double grams;
  };
  struct Case {
    const char* name;
    bool two_coats;
    int area;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      // R = 400 - 300 - (6 + 4): 60 % and 40 % of it plus the additions.
      {"first of two coats", true, 2, {{0, 60.0}, {1, 40.0}}},
      // R = 1000 - 600 - (10 + 5).
      {"second of two coats", true, 3, {{2, 395.0}}},
      // R = 1000 - 600 - (6 + 4 + 5).
      {"single coat", false, 2, {{0, 237.0}, {1, 158.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectedSlotWork(c.two_coats);
    core::CurrentCorrectionMix = 1;
    std::vector<Line> listed;
    weigh_ = [&] {
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1) listed.push_back({line.slot, line.target_weight});
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 1;
      d.LeftClickAt(kWeighAreas[c.area]);
    });
    ASSERT_EQ(listed.size(), c.lines.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(listed[i].slot, c.lines[i].slot);
      EXPECT_NEAR(listed[i].grams, c.lines[i].grams, 1e-9);
    }
  }
  weigh_ = nullptr;
}

// A REMAKE correction weighing of a slot formula's second coat adds to that coat when the coat
// was weighed in the step already, whatever the first coat's state, and replaces it otherwise;
// the work's target record is stored with the step either way.
TEST_F(WpxWindowTest, ARemakeCorrectionWeighingAddsToACoatOnlyWhenThatCoatWasWeighed) {
  struct Case {
    std::int16_t first_state, second_state;
    double quantity;  // of the second coat afterwards
  };
  const Case cases[] = {{0, 1, 600.0}, {1, 0, 100.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first_state << " " << c.second_state);
    MeasuredSlotBatch(108);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.TrialKind = 1;
    first.SideInt16[0] = c.first_state, first.SideInt16[1] = c.second_state;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    weigh_ = [] {
      core::WeighingJob.components[0].weighed = 100.0;
      return platform::ui::IDOK;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 0;
      std::strcpy(core::WorkTable[0].Name, "weighed");  // not stored before the weighing
      d.LeftClickAt(kWeighAreas[3]);
    });
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), c.quantity);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), c.quantity);
    EXPECT_EQ(core::HistoryTable[0].SideInt16[1], 3);
    std::strcpy(core::WorkTable[0].Name, "");
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_STREQ(core::WorkTable[0].Name, "weighed");
  }
  weigh_ = nullptr;
}

}  // namespace
}  // namespace app
