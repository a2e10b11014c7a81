// The touch edition's database and job-history screens on the demo data folder: three
// measured first batches of the demo target registered into the private set, a colour search
// that finds them again as the work's candidates, and the job's steps in the history screen;
// screenshots for a person to look at.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/touch_job_calculation.h"
#include "app/editions/touch/touch_menu_window.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/shared_work_files.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "tools/demo_data/demo_data.h"

namespace app::touch {
namespace {

class TouchDatabaseDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orbanth_touchdb_demo_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    core::testing::ShareEmptyWorkFiles();
    std::string error;
    ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    core::StartupLoaded = 0;
    core::CurrentLanguage = 0;
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    core::StartupLoaded = 0;
    core::CurrentScreen = core::PreviousScreen = 0;
    core::WorkDbMode = {};
    core::WorkCoatTypeChosen = {};
    core::WorkRheologyFlag = {};
    core::PaintType = 0;
    std::filesystem::remove_all(root_);
  }
  // Step 0 of work 0 as a measured first batch of the target formula scaled by `factor`.
  static void MeasuredFirstBatch(double factor) {
    demo_data::SolidFormula f = demo_data::TargetFormula();
    for (auto& [id, amount] : f.absorption) amount *= factor;
    core::HistoryRecord& h = core::HistoryTable[0];
    core::ClearHistoryStep(h);
    for (std::size_t i = 0; i < f.absorption.size() && i < 6; ++i) {
      h.Formula.Ids[i] = f.absorption[i].first;
      h.Formula.Amounts[i] = f.absorption[i].second;
    }
    h.Formula.Ids[core::kFlopSlot0] = demo_data::kWhite;
    h.Formula.Amounts[core::kFlopSlot0] = f.white;
    h.TrialSpectra = demo_data::PredictSolid(f);
    h.TrialKind = 2;
    h.StepInt16 = 1;
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(TouchDatabaseDemoTest, RegisteredBatchesAreFoundByColourAndShownWithTheirHistory) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    d.Paint();  // the start-up load of the first paint
    ASSERT_EQ(core::StartupLoaded, 1);
    core::CurrentWork = 0;
    core::WorkTable[0].CoatType = 3;
    core::WorkCoatTypeChosen[0] = 1;
    JobOpenMode(0) = 1;
    JobTargetSource(core::WorkTable[0]) = 1;
    window.ShowScreen(5, 0);
    HRWDialog05& page = window.Screen5();
    ASSERT_TRUE(page.IsWindowVisible());
    std::set<std::string> codes;
    for (const double factor : {1.0, 1.08, 0.9}) {
      MeasuredFirstBatch(factor);
      core::CurrentHistoryStep = 0;
      page.SetDlgItemText(screen5::kUniqueCode, "");    // each batch a new record
      prompter_->QueueAnswer(platform::prompt::IDYES);  // "Regist new record?"
      prompter_->QueueAnswer(platform::prompt::IDOK);
      page.RegisterRecord();
      codes.insert(platform::text::FromField(core::WorkTable[0].HeaderText2));
      ASSERT_EQ(prompter_->Texts().back().rfind("Registration Completed.", 0), 0u) << prompter_->Texts().back();
    }
    EXPECT_EQ(codes.size(), 3u) << "new codes made within one minute differ";
    // A fresh job of the same target: a search by colour alone.
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    page.SetDlgItemText(screen5::kUniqueCode, "");
    std::memset(core::WorkTable[0].HeaderText2, 0, sizeof core::WorkTable[0].HeaderText2);
    page.SearchRecords();
    EXPECT_EQ(page.HitCount(), 3);
    // The closest first: the batch of the target's own formula.
    EXPECT_LT(core::OutputTable[0].ColourValues[3][3], core::OutputTable[1].ColourValues[3][3]);
    d.Paint();
    d.Screenshot("touch_database_demo.png");

    // The job's steps: the first batch from candidate 1, two corrections closing in.
    for (int t = 2; t >= 0; --t) {  // step 0 is made last: the batches are made in its place
      MeasuredFirstBatch(1.12 - 0.05 * t);
      core::HistoryTable[t] = core::HistoryTable[0];
      ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryWrite), 0);
    }
    core::CurrentHistoryStep = 2;
    platform::testkit::OnNextModal([](platform::testkit::Driver& h) {
      h.Paint();
      h.Screenshot("touch_history_demo.png");
      h.Escape();
    });
    RunJobHistory(1);
    EXPECT_EQ(platform::testkit::PendingModalScripts(), 0u);
    window.EndDialog(0);
  });
}

// The touch folder's three-coat job: a search by its colour on screen 2 finds the database
// entry made for it, the job takes its coat type, screen 3 is the two-can work screen, and its
// first CALCULATION brings the entry's formula closer to the target.
TEST_F(TouchDatabaseDemoTest, TheThreeCoatJobFindsItsEntryAndOpensTheWorkScreen) {
  std::string error;
  ASSERT_TRUE(demo_data::WriteTouchThreeCoatJob(core::DataFolder, error)) << error;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    d.Paint();
    ASSERT_EQ(core::StartupLoaded, 1);
    core::CurrentWork = demo_data::kThreeCoatJob;
    window.LoadCurrentWork();
    window.ShowScreen(2, 0);
    platform::testkit::Driver(window.Screen2()).LeftClickAt({100, 570});  // SEARCH
    EXPECT_EQ(core::WorkTable[demo_data::kThreeCoatJob].CoatType, demo_data::kThreeCoatJobType);
    EXPECT_STREQ(core::OutputTable[0].HeaderText2, "DEMO-3C-001");
    EXPECT_NE(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
    d.LeftClickAt({460, 80});  // the CALC/SIM tab
    d.Pump();
    EXPECT_TRUE(window.Screen3B().IsWindowVisible());
    d.Paint();
    d.Screenshot("touch_work_screen_demo.png");
    // One CALCULATION of the remake job, its first step from the entry: the corrected formula,
    // weighed by the paint line's additive rules, comes clearly closer to the target than the
    // entry it started from.
    const int job = demo_data::kThreeCoatJob;
    const core::WorkRecord& w = core::WorkTable[job];
    core::WorkTable[job].CorrectionType = 0;
    core::CurrentHistoryStep = -1;
    const StepCalculation calculation{job, 0, engine::JobScreen::kWorkScreen, true, 500.0, false};
    ASSERT_EQ(PrepareStepCalculation(calculation), CalculationStart::kReady);
    const double before = MeanDifference(w.TargetSpectra, core::OutputTable[0].PredictedSpectra);
    StepCalculationView view;
    view.progress = [](int) {};
    view.show_try = [](const engine::StepFormula&, int, int) {};
    view.pause = [] {};
    ASSERT_EQ(RunStepCalculation(calculation, view), engine::CorrectionStatus::kDone);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord& step = core::HistoryTable[0];
    EXPECT_LT(MeanDifference(w.TargetSpectra, step.TrialSpectra), before * 0.7);
    // The top can is refilled to 100 by its clear.
    const core::CoatLayer& top_layer = core::CoatLayoutOf(demo_data::kThreeCoatJobType).layer[1];
    const int first_slot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    double top = 0;
    for (int kind = 0; kind < 4; ++kind)
      for (int i = top_layer.kinds[kind].from; i < top_layer.kinds[kind].to; ++i)
        if (step.Formula.Ids[first_slot[kind] + i] != -1) top += step.Formula.Amounts[first_slot[kind] + i];
    for (int k = top_layer.additives.from; k < top_layer.additives.to; ++k)
      if (step.ExtraIds[k] != -1) top += step.ExtraAmounts[k];
    EXPECT_NEAR(top, 100.0, 1e-3);
    // Every additive the paint line weighs in is a named material of the demo data.
    int additives = 0;
    for (int k = 0; k < core::kExtraMaterials; ++k) {
      if (step.ExtraIds[k] == -1) continue;
      ++additives;
      EXPECT_NE(core::ColorantName[core::kFlopControl][step.ExtraIds[k]][0], '\0') << "additive " << step.ExtraIds[k];
    }
    EXPECT_GE(additives, 3) << "the clear and a line additive in each can";
    window.EndDialog(0);
  });
  EXPECT_TRUE(prompter_->Texts().empty()) << prompter_->Texts().front();
}

}  // namespace
}  // namespace app::touch
