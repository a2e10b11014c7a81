// The empty work files the windows' test cases of one run share: each data folder reads the
// empty set, no folder sees another's writes, and the shared files never change.
#include "core/data/tests/shared_work_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"

namespace core {
namespace {

using platform::fs::RecordFile;

class SharedWorkFilesTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // A set of this test's own, whatever run it is part of.
    if (const char* run = std::getenv("ORBANTH_SHARED_WORK_FILES")) run_ = run;
    ::setenv("ORBANTH_SHARED_WORK_FILES", ("test-" + std::to_string(::getpid())).c_str(), 1);
    shared_ = testing::shared_work_files::Folder("test-" + std::to_string(::getpid()));
    testing::ShareEmptyWorkFiles();
  }
  void TearDown() override {
    platform::fs::shared_files::SetBeforeChange(nullptr);
    SetEmptyWorkFilesStandIn(nullptr);
    testing::shared_work_files::Shared().files.clear();
    if (run_)
      ::setenv("ORBANTH_SHARED_WORK_FILES", run_->c_str(), 1);
    else
      ::unsetenv("ORBANTH_SHARED_WORK_FILES");
    std::filesystem::remove_all(shared_);
    DataFolderTest::TearDown();
  }

  static void UseFolder(const std::string& folder) {
    DataFolder = PrimaryDataFolder = folder;
    BuildDataPaths();
  }
  static ino_t Inode(const std::filesystem::path& file) {
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  std::vector<std::uint8_t> SharedBytes(const std::string& name) const {
    return platform::fs::ReadWholeFile((shared_ / name).string()).value_or(std::vector<std::uint8_t>{});
  }

  std::optional<std::string> run_;
  std::filesystem::path shared_;
};

TEST_F(SharedWorkFilesTest, LaterFoldersLinkTheFirstOnesFilesAndEachWritesToACopyOfItsOwn) {
  UseFolder("C:\\First");
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  const std::vector<std::uint8_t> empty_outputs = Bytes(DataPathTable.OPTdataPath);
  const std::vector<std::uint8_t> empty_targets = Bytes(DataPathTable.TDdataPath);
  ASSERT_EQ(SharedBytes("OPTdata.dat"), empty_outputs) << "the first folder's files became the set";

  UseFolder("C:\\Second");
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  const DataPathTableRecord& t = DataPathTable;
  for (const std::string* path : {&t.TDdataPath, &t.OPTdataPath, &t.HSTSdataPath})
    EXPECT_EQ(Inode(Host(*path)), Inode(shared_ / Host(*path).filename())) << *path << " is linked";
  EXPECT_EQ(Bytes(t.TDdataPath), empty_targets);

  // A stored output goes to the second folder alone.
  OutputTable[3].PredictedSpectra[0][0] = 0.25;
  ASSERT_EQ(AccessOutputData(7, kOutputWriteAll, 0), 0);
  EXPECT_NE(Inode(Host(t.OPTdataPath)), Inode(shared_ / "OPTdata.dat"));
  EXPECT_EQ(SharedBytes("OPTdata.dat"), empty_outputs);
  ClearOutputData(0);
  ASSERT_EQ(AccessOutputData(7, kOutputReadAll, 0), 0);
  EXPECT_EQ(OutputTable[3].PredictedSpectra[0][0], 0.25);
  UseFolder("C:\\First");
  ASSERT_EQ(AccessOutputData(7, kOutputReadAll, 0), 0);
  EXPECT_EQ(OutputTable[3].PredictedSpectra[0][0], 0.0);
  UseFolder("C:\\Second");

  // Two files opened on the shared targets before either writes: both writes reach the
  // folder's own copy.
  RecordFile first, second;
  ASSERT_TRUE(first.Open(t.TDdataPath, kTargetRecordSize, RecordFile::Access::ReadWrite));
  ASSERT_TRUE(second.Open(t.TDdataPath, kTargetRecordSize, RecordFile::Access::ReadWrite));
  const std::vector<std::uint8_t> one(kTargetRecordSize, 1), two(kTargetRecordSize, 2);
  ASSERT_TRUE(first.Write(0, one));
  ASSERT_TRUE(second.Write(1, two));
  first.Close();
  second.Close();
  const std::vector<std::uint8_t> own = Bytes(t.TDdataPath);
  ASSERT_EQ(own.size(), empty_targets.size());
  EXPECT_EQ(std::vector<std::uint8_t>(own.begin(), own.begin() + kTargetRecordSize), one);
  EXPECT_EQ(std::vector<std::uint8_t>(own.begin() + kTargetRecordSize, own.begin() + 2 * kTargetRecordSize), two);
  EXPECT_EQ(SharedBytes("TDdata.dat"), empty_targets);

  // A length set is a change too.
  RecordFile side;
  ASSERT_TRUE(side.Open(t.HSTSdataPath, kHistorySideRecordSize, RecordFile::Access::ReadWrite));
  ASSERT_TRUE(side.SetLength(5));
  EXPECT_EQ(platform::fs::FileSize(t.HSTSdataPath), 5 * kHistorySideRecordSize);
  EXPECT_EQ(std::filesystem::file_size(shared_ / "HSTSdata.dat"), 2000 * kHistorySideRecordSize);
}

// A case's own records are no empty set: a folder that held some before shares nothing.
TEST_F(SharedWorkFilesTest, AFolderWithFilesOfItsOwnNeitherLinksNorPublishes) {
  UseFolder("C:\\First");
  Put(DataPathTable.TDdataPath, std::vector<std::uint8_t>(250 * kTargetRecordSize, 7));
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  EXPECT_FALSE(std::filesystem::exists(shared_));
  EXPECT_EQ(platform::fs::FileSize(DataPathTable.TDdataPath), 250 * kTargetRecordSize) << "never shortened";

  UseFolder("C:\\Second");
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  EXPECT_EQ(std::filesystem::file_size(shared_ / "TDdata.dat"), kWorkCount * kTargetRecordSize);
  UseFolder("C:\\First");
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  EXPECT_NE(Inode(Host(DataPathTable.TDdataPath)), Inode(shared_ / "TDdata.dat"));
}

// Outside ctest (no run named) every folder gets files of its own, and nothing is left shared.
TEST_F(SharedWorkFilesTest, WithoutARunEachFolderWritesItsOwn) {
  ::unsetenv("ORBANTH_SHARED_WORK_FILES");
  UseFolder("C:\\First");
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  UseFolder("C:\\Second");
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  EXPECT_NE(Inode(Host(DataPathTable.OPTdataPath)), Inode(root_ / "C/First/WorkData/OPTdata.dat"));
  EXPECT_FALSE(std::filesystem::exists(shared_));
}

}  // namespace
}  // namespace core
