// Kills in the middle of the work save, the settings write and the primary-data pack: the
// folder then holds the old or the new bytes of every record and the readers load it.

#include <cstring>
#include <map>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "platform/fs/tests/crash_harness.h"

namespace core {
namespace {

namespace ch = platform::fs::crash_harness;

class CrashSafetyTest : public testing::DataFolderTest {
 protected:
  std::filesystem::path Folder(const std::string& sub) const { return Host(DataFolder + sub); }
  // The host path of a data path relative to `folder`.
  static std::string Relative(const std::string& path, const std::filesystem::path& folder) {
    return Host(path).lexically_relative(folder).string();
  }
};

TEST_F(CrashSafetyTest, AWorkSaveWithItsTenStepsIsOldOrNewAtEveryRecord) {
  MeasureConditions.MeasureType = 0;
  // The record buffers keep the last read record's bytes where no field lies, and those go out
  // with the next write; start them empty so that every run of the save writes the same bytes
  // as the reads between the kills empty them.
  std::memset(TargetRecordBuffer, 0, sizeof TargetRecordBuffer);
  std::memset(TargetComplexRecordBuffer, 0, sizeof TargetComplexRecordBuffer);
  std::memset(OutputRecordBuffers, 0, sizeof OutputRecordBuffers);
  std::memset(OutputComplexRecordBuffers, 0, sizeof OutputComplexRecordBuffers);
  std::memset(HistoryRecordBuffer, 0, sizeof HistoryRecordBuffer);
  std::memset(HistorySideRecordBuffer, 0, sizeof HistorySideRecordBuffer);
  const DataPathTableRecord& t = DataPathTable;
  // Work 0's records only: the files a save of work 0 touches, at the sizes it needs.
  const std::pair<const std::string*, std::size_t> files[] = {{&t.TDdataPath, kTargetRecordSize},
                                                              {&t.TDCdataPath, kTargetComplexRecordSize},
                                                              {&t.TLdataPath, 900},
                                                              {&t.OPTdataPath, kOutputRecordSize},
                                                              {&t.OPTCMPLXdataPath, kOutputComplexRecordSize},
                                                              {&t.HSTdataPath, kHistoryRecordSize},
                                                              {&t.HSTSdataPath, kHistorySideRecordSize}};
  const std::uint64_t records[] = {1, 1, 1, 100, 100, 10, 10};
  const std::filesystem::path folder = Folder("\\WorkData");
  std::map<std::string, std::size_t> sizes;
  for (std::size_t i = 0; i < std::size(files); ++i) {
    Zeros(*files[i].first, files[i].second, records[i]);
    sizes[Relative(*files[i].first, folder)] = files[i].second;
  }
  ClearTargetData(0);
  ClearOutputData(0);
  ClearHistoryData(0);
  std::strcpy(WorkTable[0].Name, "CRASH WORK");
  WorkTable[0].CoatType = 2;
  for (int o = 0; o < OutputCountOfKind(0); ++o) OutputTable[o].OutputMark3 = static_cast<std::int16_t>(o + 1);
  for (int s = 0; s < kHistorySteps; ++s) {
    HistoryTable[s].StepValue = 10 + s;
    HistoryTable[s].TrialKind = 2;
    std::snprintf(HistoryTable[s].Comment, sizeof HistoryTable[s].Comment, "step %d", s);
  }

  ch::Run run;
  run.name = "work save (target, 100 outputs, 10 steps)";
  run.folder = folder;
  run.operation = [] {
    // As the command-file window saves a work.
    platform::fs::DurableOperation durable;
    bool ok = AccessTargetData(0, kTargetWrite) == 0;
    ok = AccessOutputData(0, kOutputWriteAll, 0) == 0 && ok;
    for (int s = 0; s < kHistorySteps; ++s) ok = AccessHistoryData(0, s, kHistoryWrite) == 0 && ok;
    return ok;
  };
  run.read_back = [this] {
    // The tables the next kill point saves are put back after the reads.
    static const WorkRecord work = WorkTable[0];
    static const std::vector<OutputRecord> outputs(std::begin(OutputTable), std::end(OutputTable));
    static const HistoryRecord last_step = HistoryTable[9];
    const bool ok = AccessTargetData(0, kTargetRead) == 0 && AccessOutputData(0, kOutputReadAll, 0) == 0 &&
                    AccessHistoryData(0, 9, kHistoryRead) == 0;
    const bool name = std::strcmp(WorkTable[0].Name, "CRASH WORK") == 0 || WorkTable[0].Name[0] == 0;
    WorkTable[0] = work;
    std::copy(outputs.begin(), outputs.end(), OutputTable);
    HistoryTable[9] = last_step;
    return ok && name && Shown().empty();
  };
  run.read_in_parent = true;
  run.kill_points = 200;
  run.record_size = [sizes](const std::string& rel) { return sizes.at(rel); };
  const ch::Table table = ch::RunKillPoints(run);
  EXPECT_GE(table.kill_points, 200);
  EXPECT_EQ(table.corrupt, 0);
  EXPECT_GT(table.torn_detected, 0);
  EXPECT_GT(table.between, 0);
}

TEST_F(CrashSafetyTest, TheSettingsBlockAndItsPasswordSideFileAlwaysAgree) {
  Zeros(DataFolder + "\\WorkData\\OCdata.dat", kSettingsBlockSize, 1);
  SettingsBlock.WavelengthRange[0] = 400, SettingsBlock.WavelengthRange[1] = 700, SettingsBlock.WavelengthRange[2] = 10;
  ASSERT_TRUE(SetConfigurationPassword("old-config"));
  ASSERT_TRUE(SetUploadPassword("old-upload"));
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteData), 0);
  ASSERT_TRUE(SetConfigurationPassword("new-config"));
  ASSERT_TRUE(SetUploadPassword("new-upload"));
  SettingsBlock.DeltaEVariantSetting = 3;

  ch::Run run;
  run.name = "settings block and password side file";
  run.folder = Folder("\\WorkData");
  run.operation = [] { return AccessSettingsFile(kSettingsWriteData) == 0; };
  static SettingsRecord block;
  block = SettingsBlock;
  run.read_back = [this] {
    SettingsBlock = SettingsRecord{};
    if (AccessSettingsFile(kSettingsReadData) != 0 || !Shown().empty()) return false;
    // Whichever block is on disk finds the passwords it names (the upload one stands for
    // both: they share the side file, and its check needs no slow hash).
    const bool old_block = SettingsBlock.DeltaEVariantSetting != 3;
    const bool ok = ConfigurationPasswordSet() && UploadPasswordText() == (old_block ? "old-upload" : "new-upload");
    SettingsBlock = block;  // what the next kill point writes
    return ok;
  };
  run.read_in_parent = true;
  run.kill_points = 200;
  run.record_size = [](const std::string&) { return kSettingsBlockSize; };
  run.checked_by_readers = [](const std::string& rel) { return rel == "OCdata.dat.sec"; };
  const ch::Table table = ch::RunKillPoints(run);
  EXPECT_GE(table.kill_points, 20);
  EXPECT_EQ(table.corrupt, 0);
  EXPECT_GT(table.old_state, 0);
  EXPECT_GT(table.new_state, 0);
}

TEST_F(CrashSafetyTest, APrimaryDataPackIsOldOrNewAtEveryRecord) {
  MeasureConditions.MeasureType = 0;
  // Four empty colorants in every file of the solid family.
  std::filesystem::create_directories(Folder("\\PrimaryData"));
  for (int c = 0; c < 4; ++c) {
    ColorantName[0][c][0] = 0;
    PackNewPrimaryRecord(0, c);
    ASSERT_EQ(WritePrimaryData(kPrimaryWriteCreate + 0, c), 0);
  }
  const std::filesystem::path folder = Folder("\\PrimaryData");
  std::map<std::string, std::size_t> sizes;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    sizes[e.path().filename().string()] = static_cast<std::size_t>(e.file_size() / 4);
  ASSERT_FALSE(sizes.empty());
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + 0, 3), 0);
  std::strcpy(ColorantName[0][3], "CRASH RED");
  MaximumAmountTable[0][3] = 55.5;

  ch::Run run;
  run.name = "primary data pack (one colorant)";
  run.folder = folder;
  run.operation = [] {
    platform::fs::DurableOperation durable;
    PackPrimaryRecord(0, 3);
    return WritePrimaryData(kPrimaryWriteTaken + 0, 3) == 0;
  };
  run.read_back = [this] {
    const bool ok = ReadPrimaryData(kPrimaryReadUnpack + 0, 3) == 0 && Shown().empty();
    const bool name = std::strcmp(ColorantName[0][3], "CRASH RED") == 0 || ColorantName[0][3][0] == 0;
    std::strcpy(ColorantName[0][3], "CRASH RED");  // what the next kill point's pack writes
    MaximumAmountTable[0][3] = 55.5;
    return ok && name;
  };
  run.record_size = [sizes](const std::string& rel) { return sizes.count(rel) ? sizes.at(rel) : 0; };
  run.read_in_parent = true;
  run.kill_points = 200;
  const ch::Table table = ch::RunKillPoints(run);
  EXPECT_GE(table.kill_points, 20);
  EXPECT_EQ(table.corrupt, 0);
}

}  // namespace
}  // namespace core
