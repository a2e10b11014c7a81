// "Scale L" / "Scale U": the component list the weighing dialog receives and what OK and
// Cancel leave in the trial.

#include <gtest/gtest.h>

#include "app/editions/standard/standard_window_access.h"
#include "app/editions/standard/tests/standard_fake.h"
#include "core/data/records/history_files.h"
#include "core/data/state/weighing_job.h"
#include "database/store/trial_fields.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

// The fixture stands in for the weighing dialog. Opening it counts the call, copies the shared job
// into seen_, lets weigh_ play the user's weighing and closes with answer_. A test fills the
// global work, step and candidate tables, calls WeighFromMainWindow, and then compares the job
// handed over with what is left in the trial.
class WeighingTest : public testing::StandardTest {
 protected:
  static constexpr int kWork = 2;
  void SetUp() override {
    StandardTest::SetUp();
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::WorkTable[kWork].CoatType = 0;
    // Target weights are percentages of this quantity, so 1 % is 5 g in these tests.
    database::WorkBatchQuantity(core::WorkTable[kWork]) = 500.0;
    core::ColorantCount[core::kFlopControl] = 10;
    // The role table is global, so all ten entries are reset before colorant 4 gets its role; a
    // leftover role could offer a second clear component.
    for (int id = 0; id < 10; ++id) core::FfLayerRole[id] = 0;
    core::FfLayerRole[4] = 3;  // the clear component
    answers_.Answer(gui::weighing::kWeighingDialogId, [this] {
      ++opened_;
      // The copy comes before weigh_, which writes its weighed amounts into the same global job;
      // seen_ must hold the job as it was handed over.
      seen_ = core::WeighingJob;
      if (weigh_) weigh_();
      return answer_;
    });
  }
  int Components() const {
    // Colorant -1 ends the list. The bound is tested first, so a full list stops the count without
    // reading past the array.
    int n = 0;
    while (n < core::kWeighingComponents && seen_.components[n].colorant != -1) ++n;
    return n;
  }

  int opened_ = 0;
  core::WeighingJobRecord seen_{};
  std::function<void()> weigh_;
  int answer_ = platform::ui::IDOK;
};

TEST_F(WeighingTest, ATwoCoatTrialWithoutAdditiveIsMadeUpWithTheClearComponent) {
  core::CurrentHistoryStep = 1;
  // A reference into the table, so the checks on h after the call see what the weighing wrote
  // there.
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 2;
  h.Formula.Ids[0] = 3, h.Formula.Amounts[0] = 40.0;
  h.Formula.Ids[core::kMetallicSlot0] = 5, h.Formula.Amounts[core::kMetallicSlot0] = 20.0;
  h.Formula.Ids[1] = 6, h.Formula.Amounts[1] = 0.0;  // no percentage: not weighed
  weigh_ = [] {
    core::WeighingJob.components[0].weighed = 210.0;
    core::WeighingJob.components[1].weighed = 90.0;
    core::WeighingJob.components[2].weighed = 200.0;
  };
  WeighFromMainWindow(window_, 0);

  ASSERT_EQ(Components(), 3);
  EXPECT_EQ(seen_.caller_flag, 1);
  EXPECT_DOUBLE_EQ(seen_.batch_quantity, 500.0);
  EXPECT_DOUBLE_EQ(seen_.components[0].target_weight, 200.0) << "40 % of a 500 g batch";
  EXPECT_EQ(seen_.components[1].kind, core::kWeighMetallic);
  EXPECT_DOUBLE_EQ(seen_.components[1].target_weight, 100.0);
  EXPECT_EQ(seen_.components[2].kind, core::kWeighAdditive);
  EXPECT_EQ(seen_.components[2].colorant, 4);
  EXPECT_DOUBLE_EQ(seen_.components[2].target_weight, 200.0) << "the remaining 40 %";

  // The percentages are recomputed from the weighed amounts, which sum to 500: 210 / 500 gives 42
  // %, 90 / 500 gives 18 % and the clear component's 200 / 500 gives 40 %.
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 42.0);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[core::kMetallicSlot0], 18.0);
  EXPECT_EQ(h.ExtraIds[0], 4);
  EXPECT_FLOAT_EQ(h.ExtraAmounts[0], 40.0f);
  EXPECT_DOUBLE_EQ(h.StepDoubles[2], 500.0) << "the final weight";
  EXPECT_DOUBLE_EQ(h.StepDoubles[1], 200.0) << "of which the additives";
  EXPECT_DOUBLE_EQ(core::HistoryTable[2].StepDoubles[0], 500.0) << "the next step starts from it";
  EXPECT_EQ(h.SideInt16[1], 1);
  // The steps in memory are cleared before the read, so the 42 % can only come from the file.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 42.0);
}

// The shown candidate is weighed as the first batch; a cancelled weighing leaves the candidate
// shown and the first batch, in memory and on file, as it was.
TEST_F(WeighingTest, AShownCandidateIsWeighedAsTrialZeroAndStaysACandidateWhenCancelled) {
  // Step -1 means that no trial step is shown; CurrentOutput then names the candidate on display.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 7;
  core::OutputRecord& o = core::OutputTable[7];
  o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 100.0;
  o.PredictedSpectra[0][0] = 0.42;
  // Step 0 is written first so that the file holds a known state to compare with after the cancel.
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  const core::HistoryRecord before = core::HistoryTable[0];
  core::HistoryRecord in_dialog{};
  // -2 is neither the candidate's -1 nor the expected 0, so a dialog that never opened cannot pass
  // the check.
  int step_in_dialog = -2;
  weigh_ = [&] {
    in_dialog = core::HistoryTable[0];
    step_in_dialog = core::CurrentHistoryStep;
  };
  answer_ = platform::ui::IDCANCEL;
  WeighFromMainWindow(window_, 0);

  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(step_in_dialog, 0);
  EXPECT_EQ(in_dialog.TrialKind, 1);
  EXPECT_EQ(in_dialog.StepValue, 7);
  EXPECT_EQ(in_dialog.Formula.Ids[0], 3);
  EXPECT_NEAR(in_dialog.TrialSpectra[0][0], 0.42, 1e-6);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, before.TrialKind);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], before.Formula.Ids[0]);
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][0], before.TrialSpectra[0][0]);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, before.TrialKind);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], before.Formula.Ids[0]);
}

TEST_F(WeighingTest, LayersTakeTheirOwnSlotsAndTheLastStepHasNoNext) {
  core::WorkTable[kWork].CoatType = 4;  // three-coat
  // Step 9 is the last one, so here the final weight has no following step to start, unlike step 1
  // in the two-coat test.
  core::CurrentHistoryStep = 9;
  core::HistoryRecord& h = core::HistoryTable[9];
  h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 50.0;                                  // base
  h.Formula.Ids[4] = 2, h.Formula.Amounts[4] = 30.0;                                  // top
  h.Formula.Ids[core::kPearlSlot0] = 3, h.Formula.Amounts[core::kPearlSlot0] = 10.0;  // top
  h.ExtraIds[5] = 8, h.ExtraAmounts[5] = 60.0f;  // a top additive: no clear component
  weigh_ = [] {
    // Three equal weights of 100 make a layer total of 300, so each component ends at one third,
    // 33.33 %, whatever its planned share was.
    for (int i = 0; i < 3; ++i) core::WeighingJob.components[i].weighed = 100.0;
  };
  // The second argument picks the layer: 1 lists the top slots, 0 in the later call lists the base
  // slot.
  WeighFromMainWindow(window_, 1);
  ASSERT_EQ(Components(), 3);
  EXPECT_EQ(seen_.components[0].slot, 4);
  EXPECT_EQ(seen_.components[1].slot, core::kPearlSlot0);
  EXPECT_EQ(seen_.components[2].kind, core::kWeighAdditive);
  EXPECT_EQ(seen_.components[2].slot, 5);
  EXPECT_DOUBLE_EQ(h.StepDoubles[2], 300.0) << "the top layer's totals";
  EXPECT_DOUBLE_EQ(h.StepDoubles[1], 100.0);
  EXPECT_DOUBLE_EQ(h.SideDoubles[2], 0.0);
  EXPECT_NEAR(h.Formula.Amounts[4], 100.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 50.0) << "the base layer is not touched";

  // Nothing weighed keeps totals and percentages.
  weigh_ = {};
  // With weigh_ empty the dialog returns OK without entering a weight. The top layer's additive in
  // extra slot 5 does not count for the base, so the clear component joins the list again.
  WeighFromMainWindow(window_, 0);
  EXPECT_EQ(seen_.components[0].slot, 0);
  EXPECT_EQ(seen_.components[1].colorant, 4) << "the base layer has no additive: the clear component";
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 50.0);
  EXPECT_DOUBLE_EQ(h.SideDoubles[2], 0.0);
}

}  // namespace
}  // namespace app
