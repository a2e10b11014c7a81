/*
 * Checks that a new set of work files can be created, loaded and written back through the global
 * tables. Creation fills every family with empty records, and the sizes and marks of those records
 * are then read straight from the files. The loading tests put known values in the tables, write
 * them, clear the tables and read again, so what comes back must come from disk. The target table
 * holds all works at once, while the output and history tables hold those of a single work.
 */
#include "core/data/records/work_files.h"

#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"

namespace core {
namespace {

using testing::I16At;
using testing::I32At;

class WorkFilesTest : public testing::DataFolderTest {};

TEST_F(WorkFilesTest, CreateEmptyWorkFilesGivesAFullFolderThatLoads) {
  // The create has to make the folders too, not only the files in them.
  std::filesystem::remove_all(Host(DataFolder + "\\WorkData"));  // the folder tree is new
  MeasureConditions.MeasureType = 0;
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  EXPECT_TRUE(Shown().empty());
  // The primary-data files are made with the work files (100 empty colorants each).
  EXPECT_EQ(platform::fs::FileSize(DataPathTable.cldataPath).value_or(0) % 100, 0u);
  // A missing file would count as 0 bytes and pass the remainder check above, so the size must
  // also be more than 0.
  EXPECT_GT(platform::fs::FileSize(DataPathTable.cldataPath).value_or(0), 0u);

  const DataPathTableRecord& t = DataPathTable;
  struct Size {
    const std::string& path;
    std::uint64_t bytes;
  };
  // Sizes are record count times record size. With 200 works, 20000 outputs are 100 for each work
  // and 2000 steps are 10 for each work; 6272000 bytes over 2000 steps gives 3136 a step.
  const Size sizes[] = {
      {t.TDdataPath, 200 * 7208ull},
      {t.TDCdataPath, 200 * 34104ull},
      {t.TLdataPath, 200 * 900ull},
      {t.TDdataImage3Path, 200 * 17848ull},
      {t.OPTdataPath, 20000 * 3208ull},
      {t.OPTCMPLXdataPath, 20000 * 1792ull},
      {t.OPTdataImage2Path, 20000 * 17848ull},
      {t.OPT_CdataPath, 4000 * 3208ull},
      {t.OPTCMPLX_CdataPath, 4000 * 1792ull},
      {t.OPT_CdataImagePath, 4000 * 17848ull},
      {t.HSTdataPath, 6272000ull},
      {t.HSTSdataPath, 2000 * 1144ull},
      {t.HSTdataImagePath, 2000 * 17848ull},
  };
  for (const Size& s : sizes) EXPECT_EQ(platform::fs::FileSize(s.path), s.bytes) << s.path;

  // Every empty record carries its -1 identifiers and step marks.
  const auto hst = Bytes(t.HSTdataPath);
  for (std::size_t r = 0; r < 2000; ++r) {
    ASSERT_EQ(I16At(hst, r * kHistoryRecordSize + 2984), -1) << r;
    ASSERT_EQ(I32At(hst, r * kHistoryRecordSize + 2800), -1) << r;
  }
  const auto cx = Bytes(t.OPTCMPLX_CdataPath);
  // Record 3999 is the last of 4000, so a fill that stops early is caught here.
  EXPECT_EQ(I32At(cx, 3999 * kOutputComplexRecordSize + 828), -1);
  EXPECT_EQ(I16At(cx, 3999 * kOutputComplexRecordSize + 764), -1);
  const auto td = Bytes(t.TDdataPath);
  // Record 199 is the last work. This field of an empty work holds 99, not -1.
  EXPECT_EQ(I32At(td, 199 * kTargetRecordSize + 5320), 99);

  // The folder loads whatever image variation is chosen later.
  for (int measure_type : {0, 8}) {
    MeasureConditions.MeasureType = measure_type;
    // A value that is not in the file: the 0 expected after the read shows that the table was
    // really loaded.
    WorkTable[150].CoatType = 5;
    CurrentWork = 150;
    AccessWorkFiles(kWorkFilesRead, CurrentWork);
    EXPECT_EQ(WorkTable[150].CoatType, 0);
    EXPECT_EQ(WorkTable[199].TargetFormula.Ids[14], -1);
    EXPECT_EQ(OutputTable[99].OutputMark3, -1);
    EXPECT_EQ(HistoryTable[9].StepValue, -1);
    EXPECT_TRUE(Shown().empty()) << measure_type;
    CurrentOutput = 0;
    // The image files have to accept a write as well as a read under this measure type.
    EXPECT_EQ(AccessOutputData(150, kOutputWriteCurrent, 1), 0);
  }
}

TEST_F(WorkFilesTest, CreateEmptyWorkFilesOverwritesRecordsWithoutShortening) {
  // The file starts with 300 records, 100 more than there are works, and is marked at record 0 and
  // at record 250.
  Zeros(DataPathTable.TDdataPath, kTargetRecordSize, 300);
  std::vector<std::uint8_t> tail(kTargetRecordSize, 0x42);
  platform::fs::RecordFile f;
  ASSERT_TRUE(f.Open(DataPathTable.TDdataPath, kTargetRecordSize, platform::fs::RecordFile::Access::ReadWrite));
  ASSERT_TRUE(f.Write(0, tail));
  ASSERT_TRUE(f.Write(250, tail));
  f.Close();
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  const auto td = Bytes(DataPathTable.TDdataPath);
  ASSERT_EQ(td.size(), 300 * kTargetRecordSize);
  EXPECT_EQ(td[0], 0);                           // an empty record now
  EXPECT_EQ(td[250 * kTargetRecordSize], 0x42);  // past the works: kept
}

TEST_F(WorkFilesTest, FailuresAreReportedOnce) {
  // A folder where a file should be: that family cannot be created.
  std::filesystem::create_directories(Host(DataPathTable.OPTdataPath));
  std::filesystem::create_directories(Host(DataPathTable.HSTSdataPath));
  // The failed families make the result -1 but do not stop the run: both paths stand in one
  // message and the other files are still made.
  EXPECT_EQ(CreateEmptyWorkFiles(), -1);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(DataPathTable.OPTdataPath), std::string::npos);
  EXPECT_NE(shown[0].find(DataPathTable.HSTSdataPath), std::string::npos);
  EXPECT_EQ(platform::fs::FileSize(DataPathTable.HSTdataPath), 6272000u);  // the others still made
}

TEST_F(WorkFilesTest, AccessWorkFilesReadsAllTargetsButOneWorksOutputsAndSteps) {
  MeasureConditions.MeasureType = 0;
  ASSERT_EQ(CreateEmptyWorkFiles(), 0);
  // Work 5 is the one loaded later; 4 and 6 are its neighbours, to show what is read for works
  // that were not asked for.
  for (int w : {4, 5, 6}) {
    WorkTable[w].CoatType = 100 + w;
    ASSERT_EQ(AccessTargetData(w, kTargetWrite), 0);
    // The output and history tables are shared by all works, so each work's values must be written
    // before the next turn of the loop replaces them.
    OutputTable[0].OutputMark1 = static_cast<std::int16_t>(w);
    ASSERT_EQ(AccessOutputData(w, kOutputWriteAll, 0), 0);
    HistoryTable[9].StepInt16 = static_cast<std::int16_t>(w);
    ASSERT_EQ(AccessHistoryData(w, 9, kHistoryWrite), 0);
  }
  // Emptied so that the values checked below can only come from the files.
  ClearTargetData(0);
  ClearOutputData(0);
  ClearHistoryData(0);
  AccessWorkFiles(kWorkFilesRead, 5);
  EXPECT_EQ(WorkTable[4].CoatType, 104);
  EXPECT_EQ(WorkTable[6].CoatType, 106);
  // The last value put in this table was 6, so 5 shows that the outputs were read for the work
  // asked for.
  EXPECT_EQ(OutputTable[0].OutputMark1, 5);
  EXPECT_EQ(HistoryTable[9].StepInt16, 5);

  WorkTable[5].CoatType = 55;
  OutputTable[0].OutputMark1 = 55;
  AccessWorkFiles(kWorkFilesWrite, 5);
  ClearTargetData(0);
  ClearOutputData(0);
  AccessWorkFiles(kWorkFilesRead, 5);
  EXPECT_EQ(WorkTable[5].CoatType, 55);
  EXPECT_EQ(OutputTable[0].OutputMark1, 55);
}

}  // namespace
}  // namespace core
