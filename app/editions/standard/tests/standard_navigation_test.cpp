// The standard window's navigation: the ends of the work, candidate and trial pagers and their
// buttons, and the new history steps with the formula each starts from.

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "appearance/cg/spectral_export.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/testkit/driver.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

using namespace standard_testing;

// Each pager is checked at its ends: a click there must leave the index alone, and the button must
// be off. To save clicks, the test sets the index near the end directly, and the next click brings
// the buttons in line with it.
TEST_F(StandardWindowTest, NavigationStopsAtTheEndsAndTheButtonsFollow) {
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    d.Click(id::kPreviousWork);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_FALSE(d.Enabled(id::kPreviousCandidate));
    EXPECT_TRUE(d.Enabled(id::kNextCandidate));
    EXPECT_FALSE(d.Enabled(id::kPreviousTrial));
    EXPECT_TRUE(d.Enabled(id::kNextTrial));
    core::CurrentOutput = 98;
    d.Click(id::kNextCandidate);
    EXPECT_EQ(core::CurrentOutput, 99);
    EXPECT_FALSE(d.Enabled(id::kNextCandidate));
    EXPECT_TRUE(d.Enabled(id::kPreviousCandidate));
    d.Click(id::kNextCandidate);
    EXPECT_EQ(core::CurrentOutput, 99);
    core::CurrentWork = 199;
    d.Click(id::kNextWork);
    EXPECT_EQ(core::CurrentWork, 199);

    // The last step: nothing moves on and the candidate buttons are off.
    core::HistoryTable[9].TrialKind = 2;
    core::HistoryTable[8].TrialKind = 2;
    core::CurrentHistoryStep = 8;
    d.Click(id::kNextTrial);
    EXPECT_EQ(core::CurrentHistoryStep, 9);
    EXPECT_FALSE(d.Enabled(id::kNextTrial));
    // While a trial is shown the candidate buttons are off, whatever CurrentOutput holds; here it
    // is still 99 from above.
    EXPECT_FALSE(d.Enabled(id::kPreviousCandidate));
    EXPECT_FALSE(d.Enabled(id::kNextCandidate));
    d.Click(id::kPreviousTrial);
    EXPECT_EQ(core::CurrentHistoryStep, 8);
    EXPECT_TRUE(d.Enabled(id::kNextTrial));
  });
}

// A candidate chosen in the list is the one shown: the buttons follow it as paging does.
TEST_F(StandardWindowTest, TheCandidateButtonsFollowTheCandidateChosenInTheList) {
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  for (int c = 0; c < 2; ++c) {
    core::OutputTable[c].Formula.Ids[0] = 7;
    core::OutputTable[c].Formula.Amounts[0] = 42.5;
    core::OutputTable[c].PredictedSpectra[0][0] = 0.5;
  }
  // The candidates must be on file before Run, because the window loads its tables from there.
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    ASSERT_EQ(core::CurrentOutput, 0);
    EXPECT_FALSE(d.Enabled(id::kPreviousCandidate));
    // The handler has to be in place before the click: the list is modal, so the click returns
    // only after the list has been closed.
    testkit::OnNextModal([](testkit::Driver& list) {
      list.Click(gui::candidates::cand::kSelect[1]);
      list.Click(ui::IDOK);
    });
    d.Click(id::kCandidate);
    EXPECT_EQ(core::CurrentOutput, 1);
    EXPECT_TRUE(d.Enabled(id::kPreviousCandidate));
    // Only two candidates are filled, yet paging on from the second is allowed. The pager ends at
    // index 99 and not at the last filled candidate.
    EXPECT_TRUE(d.Enabled(id::kNextCandidate));
  });
}

TEST_F(StandardWindowTest, NextTrialMakesTheFirstBatchFromTheShownCandidateAndWaitsForItsMeasurement) {
  core::WorkRecord& w = core::WorkTable[0];
  // The two sizes differ so that a mix-up shows: 500.0 must end up in the whole weights and 250.0
  // in the base weights.
  engine::BatchSize(w) = 500.0;
  engine::BaseBatchSize(w) = 250.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  // Only candidate 3 gets this formula, so id 7 in the new step shows that the step was made from
  // the shown candidate and not from the first one.
  core::OutputTable[3].Formula.Ids[0] = 7;
  core::OutputTable[3].Formula.Amounts[0] = 42.5;
  core::OutputTable[3].ExtraIds[1] = 4;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    d.Click(id::kNextCandidate);
    d.Click(id::kNextCandidate);
    d.Click(id::kNextCandidate);
    ASSERT_EQ(core::CurrentOutput, 3);
    d.Click(id::kNextTrial);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord& h = core::HistoryTable[0];
    // A new step waits for its measurement with kind -1. This is also what holds back the second
    // Next Trial below.
    EXPECT_EQ(h.TrialKind, -1);
    EXPECT_EQ(h.Formula.Ids[0], 7);
    EXPECT_EQ(h.ExtraIds[1], 4);
    EXPECT_EQ(StepSourceCandidate(core::HistoryTable[0]), 3);
    EXPECT_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 500.0);
    // Nothing has been added to the new batch yet, so its final weight equals the weight before
    // adding.
    EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]), 500.0);
    EXPECT_EQ(engine::BaseWeightBeforeAdding(core::HistoryTable[0]), 250.0);
    EXPECT_EQ(engine::BaseFinalWeight(core::HistoryTable[0]), 250.0);
    d.Click(id::kNextTrial);
    EXPECT_EQ(core::CurrentHistoryStep, 0) << "an unmeasured step is not passed";
    d.Click(id::kPreviousTrial);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CurrentOutput, 3);
    // Another candidate shown: the question, answered No, keeps it shown.
    d.Click(id::kNextCandidate);
    // Step 0 was made from candidate 3, but candidate 4 is shown now. Going on would change the
    // candidate behind the step, hence the question; No leaves both the step and the candidate as
    // they are.
    prompts_.Answer(prompt::IDNO);
    d.Click(id::kNextTrial);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Are you sure (Do you change candidate No.) ?"});
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CurrentOutput, 4);
  });
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 7) << "the new step is stored";
  EXPECT_EQ(core::HistoryTable[0].TrialKind, -1);
}

// One row of the table below: the work's correction settings, and the formula id and weight that
// the new step must start from.
struct AppendCase {
  int variant, correction_type;
  int expected_id;
  double expected_weight;
};

TEST_F(StandardWindowTest, NewStepsStartFromTheFirstBatchOnlyInLaboratoryAppend) {
  // Step 0 holds id 11 with a final weight of 400.0, step 1 holds id 22 with 300.0. Only variant 0
  // with correction type 1 goes back to the first batch and expects 11 and 400.0; changing either
  // value makes the new step follow the latest one, 22 and 300.0.
  const AppendCase cases[] = {{0, 1, 11, 400.0}, {0, 0, 22, 300.0}, {1, 1, 22, 300.0}};
  for (const AppendCase& c : cases) {
    // Every case creates step 2 on file, so the history has to be cleared or the next case would
    // start with three steps instead of two.
    ClearStoredHistory();
    core::HistoryTable[0].Formula.Ids[0] = 11;
    engine::FinalWeight(core::HistoryTable[0]) = 400.0;
    StoreStep(0, 2, 0);
    core::HistoryTable[1].Formula.Ids[0] = 22;
    engine::FinalWeight(core::HistoryTable[1]) = 300.0;
    StoreStep(1, 2, 0);
    core::ClearHistoryData(0);
    core::WorkTable[0].CorrectionType = c.correction_type;
    engine::CorrectionBasis(core::WorkTable[0]) = c.variant;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    Run([&](testkit::Driver& d, COrbanthDlg&) {
      // The window opens at the last stored step, so the click makes step 2 and does not move to a
      // step that already exists.
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      d.Click(id::kNextTrial);
      EXPECT_EQ(core::CurrentHistoryStep, 2);
      const core::HistoryRecord& h = core::HistoryTable[2];
      EXPECT_EQ(h.TrialKind, -1);
      EXPECT_EQ(h.Formula.Ids[0], c.expected_id) << c.variant << " " << c.correction_type;
      // The starting weight comes from the final weight of the same step that gave the formula.
      // Other materials start at 0.0, so the new final weight is equal to it.
      EXPECT_EQ(engine::WeightBeforeAdding(core::HistoryTable[2]), c.expected_weight);
      EXPECT_EQ(engine::OtherMaterialsWeight(core::HistoryTable[2]), 0.0);
      EXPECT_EQ(engine::FinalWeight(core::HistoryTable[2]), c.expected_weight);
    });
  }
}

}  // namespace
}  // namespace app
