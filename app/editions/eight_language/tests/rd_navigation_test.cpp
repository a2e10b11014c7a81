// The eight-language window's pagers and work deletion: the next trial's step, the ends of the
// works, candidates and steps, and the emptied work's defaults.

#include "app/editions/eight_language/rd_navigation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "app/mainwindow/tests/send_command.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
using namespace rd_testing;

// "DELETE" empties the work with the defaults of the line in use, as the work picker's
// deletion does: the plant's fourth line too starts at a colorant total of 40 %.
TEST_F(RdWindowTest, DeleteGivesTheEmptiedWorkItsLinesDefaults) {
  core::EditionCode = 13;
  core::CurrentPaintSystem = 3;
  core::WorkRecord& w = core::WorkTable[0];
  std::strcpy(w.Name, "Old work");
  engine::JobRatioPercent(w) = 12.0;
  engine::BatchSize(w) = 250.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    prompts_.Answer(platform::prompt::IDYES);
    Press(d, dlg, id::kDeleteWork);
    EXPECT_EQ(dlg.GetDlgItem(rd_ids::kBatchQuantity).GetWindowText(), "100.00");
    EXPECT_EQ(dlg.GetDlgItem(rd_ids::kBinder).GetWindowText(), " 60.00");
  });
  core::ClearWorkSlot(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(w.Name[0], 0);
  EXPECT_EQ(engine::JobRatioPercent(w), 40.0);
  EXPECT_EQ(engine::BatchSize(w), 100.0);
  EXPECT_EQ(engine::CorrectionBasis(w), 1);
  EXPECT_EQ(core::FixControl(w)[4], core::kFixValue);
}

TEST_F(RdWindowTest, NextTrialOpensStepsOnlyAfterAMeasuredOne) {
  core::WorkRecord& w = core::WorkTable[0];
  engine::BatchSize(w) = 300.0;
  core::OutputRecord& c5 = core::OutputTable[5];
  Empty(c5.Formula);
  c5.Formula.Ids[0] = 4, c5.Formula.Amounts[0] = 50.0;
  auto reset = [] {
    core::ClearHistoryData(0);
    for (core::HistoryRecord& h : core::HistoryTable) StepSourceCandidate(h) = -1;
  };
  int asked = 0;
  auto answer = [&](bool yes) {
    return [&asked, yes] {
      ++asked;
      return yes;
    };
  };
  // The first batch opens from the shown candidate.
  reset();
  core::CurrentHistoryStep = -1;
  EXPECT_TRUE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, -1);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 4);
  EXPECT_EQ(StepSourceCandidate(core::HistoryTable[0]), 5);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 300.0);
  // Another candidate shown: asked, and No stays in the candidate view.
  core::CurrentHistoryStep = -1;
  EXPECT_FALSE(rd::NextTrial(0, 2, answer(false)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  // An opened but unmeasured batch does not step; a measured one opens the correction.
  core::CurrentHistoryStep = 0;
  EXPECT_FALSE(rd::NextTrial(0, 5, answer(true)));
  core::HistoryTable[0].TrialKind = 2;
  engine::FinalWeight(core::HistoryTable[0]) = 320.0;
  EXPECT_TRUE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, -1);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 4);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 320.0);
  // Appending in the laboratory: a later correction starts again from the first batch.
  w.CorrectionType = 1;
  engine::CorrectionBasis(w) = 0;
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryTable[1].Formula.Ids[0] = 9;
  engine::FinalWeight(core::HistoryTable[1]) = 400.0;
  w.CoatType = 0;
  w.CorrectionAutoMode = 1;
  engine::JobRatioPercent(w) = 40.0;
  core::HistoryTable[0].Formula.Ids[1] = 6, core::HistoryTable[0].Formula.Amounts[1] = 12.5;
  EXPECT_TRUE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(core::HistoryTable[2].Formula.Ids[0], 4);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[2]), 320.0);
  EXPECT_DOUBLE_EQ(engine::JobRatioPercent(w), 62.5) << "the first batch's colour material";
  EXPECT_EQ(w.CorrectionAutoMode, 0) << "a new step is corrected by added weight";
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(w.CorrectionAutoMode, 0) << "and the work is stored so";
  // The pager's last step.
  core::CurrentHistoryStep = rd::kRdLastTrial;
  EXPECT_FALSE(rd::NextTrial(0, 5, answer(true)));
  EXPECT_EQ(core::CurrentHistoryStep, rd::kRdLastTrial);
}

// At the ends of the works, candidates and steps the buttons change nothing, but still come
// to match what is shown.
TEST_F(RdWindowTest, NavigationAtTheEndsChangesNothingButUpdatesTheButtons) {
  using namespace rd_ids;
  struct Case {
    int command, work, candidate;
  };
  const Case cases[] = {
      {kPrevWork, 0, 3},      {kNextWork, core::kWorkCount - 1, 3},
      {kPrevCandidate, 4, 0}, {kNextCandidate, 4, core::kOutputCount - 1},
      {kPrevTrial, 4, 3},
  };
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      core::CurrentWork = c.work, core::CurrentOutput = c.candidate, core::CurrentHistoryStep = -1;
      dlg.GetDlgItem(kPrevTrial).EnableWindow(true);  // left over from a step shown before
      testing::SendCommands(dlg, {c.command});
      EXPECT_EQ(core::CurrentWork, c.work);
      EXPECT_EQ(core::CurrentOutput, c.candidate);
      EXPECT_EQ(core::CurrentHistoryStep, -1);
      EXPECT_FALSE(dlg.GetDlgItem(kPrevTrial).IsWindowEnabled());
    }
  });
}

}  // namespace
}  // namespace app
