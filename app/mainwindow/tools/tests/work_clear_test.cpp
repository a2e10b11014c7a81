/*
 * Checks that clearing one stored work empties its files and deletes its picture while a
 * neighbouring work keeps its own. The helper fills a work through the shared global tables and
 * writes it to disk. The test then clears work 0 and reads the files back into those same tables,
 * so the later assertions see what was stored.
 */
#include "app/mainwindow/tools/work_clear.h"

#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow/tests/window_data_fixture.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app {
namespace {

class WorkClearTest : public window_testing::MainWindowTest {
 protected:
  // Work `work` with a name, a target, a candidate, a measured first batch and a target picture.
  static std::string StoredWork(int work, const char* name) {
    core::CurrentWork = work;
    core::WorkRecord& w = core::WorkTable[work];
    platform::text::CopyToField(name, w.Name);
    w.TargetSpectra[0][0] = 0.5;
    engine::BatchSize(w) = 250.0;
    // A failed step is recorded with EXPECT and the helper runs on, because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_EQ(core::AccessTargetData(work, core::kTargetWrite), 0);
    core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
    EXPECT_EQ(core::AccessOutputData(work, core::kOutputWriteAll, 0), 0);
    core::HistoryTable[0].TrialKind = 2;
    EXPECT_EQ(core::AccessHistoryData(work, 0, core::kHistoryWrite), 0);
    const std::string picture = core::BuildSampleImagePath(core::kImageSourceWork, 0, work, 0, 0, 0);
    EXPECT_TRUE(platform::fs::CreateFolder(picture.substr(0, picture.rfind('\\'))));
    EXPECT_TRUE(platform::fs::WriteFileAtomically(picture, "BM"));
    return picture;
  }
};

TEST_F(WorkClearTest, TheWorkIsEmptiedInItsFilesWithItsPicturesAndTheOthersKeepTheirs) {
  // The neighbour goes first, so that CurrentWork ends at 0, the work about to be cleared.
  StoredWork(1, "neighbour");
  const std::string picture = StoredWork(0, "cleared");
  // Both start away from the values expected after clearing, -1 and 0, so the checks prove a
  // reset.
  core::CurrentHistoryStep = 0;
  core::CurrentOutput = 7;
  ClearStoredWork(0, 1000.0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_FALSE(platform::fs::FileExists(picture));

  // Dirties the name in memory: an empty name after the read can then only come from the file.
  core::WorkTable[0].Name[0] = 'x';
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  const core::WorkRecord& w = core::WorkTable[0];
  EXPECT_EQ(platform::text::FromField(w.Name), "");
  EXPECT_EQ(w.TargetSpectra[0][0], 0.0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 1000.0);
  EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[0]), 1000.0);
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);

  ASSERT_EQ(core::AccessTargetData(1, core::kTargetRead), 0);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[1].Name), "neighbour");
  EXPECT_TRUE(platform::fs::FileExists(core::BuildSampleImagePath(core::kImageSourceWork, 0, 1, 0, 0, 0)));
  core::ClearWorkSlot(1);
}

}  // namespace
}  // namespace app
