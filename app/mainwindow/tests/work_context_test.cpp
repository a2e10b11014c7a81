#include "app/mainwindow/work_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/tests/protocol_fixture.h"
#include "app/editions/command_folder/vld_window.h"
#include "app/editions/tablet/tablet_window.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "platform/text/text.h"

namespace app {
namespace {

// A data folder whose works 6 and 7 have their own target, first output and ten steps.
class WorkContextTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    core::MeasureConditions.MeasureType = 0;  // no image records
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    for (int work : {6, 7}) WriteWork(work);
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
  }
  void TearDown() override {
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
    DataFolderTest::TearDown();
  }

  // Marks: step s of work w begins its spectrum with w + s / 100; work 6 uses steps 2
  // and 5 only (the others unmeasured), work 7 all ten.
  static void WriteWork(int work) {
    core::ClearWorkSlot(work);
    platform::text::CopyToField("work " + std::to_string(work), core::WorkTable[work].Name);
    ASSERT_EQ(core::AccessTargetData(work, core::kTargetWrite), 0);
    core::ClearOutputData(0);
    core::OutputTable[0].PredictedSpectra[0][0] = work + 0.5;
    ASSERT_EQ(core::AccessOutputData(work, core::kOutputWriteAll, 0), 0);
    core::ClearHistoryData(0);
    for (int step = 0; step < core::kHistorySteps; ++step) {
      core::HistoryRecord& h = core::HistoryTable[step];
      const bool used = work != 6 || step == 2 || step == 5;
      h.TrialSpectra[0][0] = used ? work + step / 100.0 : 0.0;
      h.TrialKind = used ? 2 : 0;
      ASSERT_EQ(core::AccessHistoryData(work, step, core::kHistoryWrite), 0);
    }
  }
};

TEST_F(WorkContextTest, LoadsTargetOutputsAndAllTenStepsOfTheWork) {
  WorkContext context;
  ASSERT_EQ(context.Load(7), 0);
  ASSERT_EQ(context.Load(6), 0);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[6].Name), "work 6");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 6.5);
  for (int step = 0; step < core::kHistorySteps; ++step) {
    SCOPED_TRACE(step);
    const bool used = step == 2 || step == 5;
    EXPECT_EQ(core::HistoryTable[step].TrialSpectra[0][0], used ? 6 + step / 100.0 : 0.0);
    EXPECT_EQ(core::HistoryTable[step].TrialKind, used ? 2 : 0);
  }

  EXPECT_EQ(context.Load(200), -1);
  EXPECT_EQ(core::HistoryTable[2].TrialSpectra[0][0], 6.02);  // nothing read

  // A missing history family: the failure is reported, the target and outputs still load.
  std::filesystem::remove(Host(core::DataPathTable.HSTdataPath));
  core::ClearTargetData(0);
  EXPECT_EQ(context.Load(7), -1);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[7].Name), "work 7");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 7.5);
}

// The tablet's searches store their outputs at the first image angle only, so it reads them back
// the same way: a later angle keeps what memory held, and the image variation comes back.
TEST_F(WorkContextTest, TheTabletReadsItsOutputsAtTheFirstImageAngleOnly) {
  core::MeasureConditions.MeasureType = 3;  // image angles 1 and 2
  core::ClearOutputData(0);
  core::OutputTable[0].ImageStats.Rows[0][0][0] = 1.0f;
  core::OutputTable[0].ImageStats.Rows[1][0][0] = 2.0f;
  ASSERT_EQ(core::AccessOutputData(6, core::kOutputWriteAll, 0), 0);
  for (const auto& [policy, first_only] : {std::pair{kTabletWorkPolicy, true}, std::pair{kVldWorkPolicy, false}}) {
    SCOPED_TRACE(first_only);
    core::OutputTable[0].ImageStats.Rows[0][0][0] = -1.0f;
    core::OutputTable[0].ImageStats.Rows[1][0][0] = -1.0f;
    ASSERT_EQ(WorkContext(policy).Load(6), 0);
    EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[0][0][0], 1.0f);
    EXPECT_EQ(core::OutputTable[0].ImageStats.Rows[1][0][0], first_only ? -1.0f : 2.0f);
    EXPECT_EQ(core::MeasureConditions.MeasureType, 3);
  }
  core::MeasureConditions.MeasureType = 0;
}

TEST_F(WorkContextTest, ThePickedStepAndCandidateFollowThePolicy) {
  struct Case {
    WorkPolicy policy;
    int step0_source, selected_output, step5_source;
    int step, candidate;
  };
  const Case cases[] = {
      {{}, 4, 8, 6, 5, 4},
      {{}, -1, 8, 6, 5, 0},
      {{}, 150, 8, 6, 5, 0},                                          // not a candidate
      {{3, CandidateRule::kFirstStepSource, 1000.0}, 4, 8, 6, 3, 4},  // step 5 held to the pager's last
      {{1, CandidateRule::kFirstStepSource, 1000.0}, 4, 8, 6, 1, 4},
      {{9, CandidateRule::kSelectedOutput, 1000.0}, 4, 8, 6, 5, 8},
      {{9, CandidateRule::kShownStepSource, 1000.0}, 4, 8, 6, 5, 6},
      {{1, CandidateRule::kShownStepSource, 1000.0}, 4, 8, 6, 1, 0},  // the shown step is empty
      {{9, CandidateRule::kFirst, 1000.0}, 4, 8, 6, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    WorkContext context(c.policy);
    core::CurrentWork = 6;
    ASSERT_EQ(context.Reload(), 0);
    StepSourceCandidate(core::HistoryTable[0]) = c.step0_source;
    StepSourceCandidate(core::HistoryTable[5]) = c.step5_source;
    core::WorkTable[6].SelectedOutput = c.selected_output;
    context.PickShownStep();
    EXPECT_EQ(core::CurrentHistoryStep, c.step);
    EXPECT_EQ(core::CurrentOutput, c.candidate);
  }
}

TEST_F(WorkContextTest, AWorkOpensAtItsHighestUsedStepPastEmptyOnesHeldToThePagersLast) {
  const struct {
    std::initializer_list<int> kinds;  // of steps 0, 1, ...; the rest 0
    int last_pager_step, shown;
  } cases[] = {
      {{}, 3, -1},
      {{2, 2, 1}, 3, 2},
      {{2, 2, 2, 0, 0, 0, 1}, 3, 3},
      {{2, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 5, 5},
      {{2, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 9, 9},
      {{0, 0, -1}, 3, 2},  // any kind but 0 holds something
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    for (auto& h : core::HistoryTable) h.TrialKind = 0;
    int step = 0;
    for (const int kind : c.kinds) core::HistoryTable[step++].TrialKind = kind;
    WorkContext(WorkPolicy{c.last_pager_step, CandidateRule::kFirst, 1000.0}).PickShownStep();
    EXPECT_EQ(core::CurrentHistoryStep, c.shown);
  }
  for (auto& h : core::HistoryTable) h.TrialKind = 0;
}

TEST_F(WorkContextTest, AWorkWithoutBatchQuantityGetsTheDefaultWeight) {
  core::CurrentWork = 6;
  WorkContext standard;
  ASSERT_EQ(standard.Reload(), 0);
  EXPECT_EQ(database::WorkBatchQuantity(core::WorkTable[6]), 1000.0);

  WorkContext other(WorkPolicy{9, CandidateRule::kFirst, 100.0});
  ASSERT_EQ(other.Reload(), 0);
  EXPECT_EQ(database::WorkBatchQuantity(core::WorkTable[6]), 100.0);  // read from the file as 0 again

  database::WorkBatchQuantity(core::WorkTable[6]) = 250.0;
  ASSERT_EQ(core::AccessTargetData(6, core::kTargetWrite), 0);
  ASSERT_EQ(standard.Reload(), 0);
  EXPECT_EQ(database::WorkBatchQuantity(core::WorkTable[6]), 250.0);
}

// The command window reloads through the work context, so a correction checks the previous
// step of its own work, never a step left in memory by another work's command.
class ContextOperations : public commandfile::testing::LoggingOperations {
 public:
  void ReloadCurrentWork() override {
    LoggingOperations::ReloadCurrentWork();
    context.Reload();
  }
  WorkContext context;
};

TEST_F(WorkContextTest, ACorrectionChecksTheStepsOfItsOwnWork) {
  ASSERT_TRUE(commandfile::CreateProtocolFolders());
  core::CommandState = core::kCommandIdle;
  core::WorkTable[5].TargetSpectra[0][0] = 0.4;
  ASSERT_EQ(core::AccessTargetData(5, core::kTargetWrite), 0);  // work 6 of the protocol, with a target
  ContextOperations ops;
  commandfile::CommandProtocol protocol(ops);
  protocol.set_status_pause_ms(0);
  protocol.set_step_ms(0);
  const auto run = [&](const char* name, const char* content) {
    ASSERT_TRUE(platform::fs::WriteFileAtomically(commandfile::CommandFolder() + name, content));
    protocol.OnTimer();
    protocol.OnTimer();
  };
  const auto status = [](int number) {
    const auto bytes = platform::fs::ReadWholeFile(commandfile::StatusFilePath(number));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  };

  // Work 7 (command 8) leaves its measured steps in memory; work 5's step 0 is empty.
  run("COM008.txt", "CCM\r\n");
  EXPECT_EQ(core::HistoryTable[0].TrialSpectra[0][0], 7.0);
  run("COM006.txt", "CORRECTION\r\n1\r\n");
  EXPECT_EQ(status(6), "1:IDLE\r\n(5:ERROR)");
  EXPECT_EQ(std::count(ops.log.begin(), ops.log.end(), "Correction(0)"), 0);

  // Work 6 (command 7) has a target and a measured step 2: a correction of step 3 runs.
  core::WorkTable[6].TargetSpectra[0][0] = 0.4;
  ASSERT_EQ(core::AccessTargetData(6, core::kTargetWrite), 0);
  run("COM007.txt", "CORRECTION\r\n3\r\n");
  EXPECT_EQ(status(7), "1:IDLE\r\n(3:COMPLETED)");
  EXPECT_EQ(ops.log.at(ops.log.size() - 4), "Correction(0)");
}

}  // namespace
}  // namespace app
