// The configuration dialog's operations on stored data: database initialisation, the header
// and master-table repairs, the colorant-name CSV and the legacy formula import.

#include "database/maintenance/configuration_maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/master_files.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/tables/colorant_tables.h"
#include "database/maintenance/data_initialisation.h"
#include "database/maintenance/legacy_formula_import.h"
#include "database/maintenance/updater_start.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

// Helpers shared by the maintenance and import tests. They write input files, measure the stored
// files and read header and short texts back through the record buffers, so the tests look at what
// is on disk and not at what an operation left in memory.
class ConfigMaintenanceTest : public DatabaseTest {
 protected:
  // Creates the folders on the way and writes in binary mode, so that the line ends in the test
  // texts reach the file unchanged.
  static void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(Host(path).parent_path());
    std::ofstream(Host(path), std::ios::binary) << text;
  }
  // Takes the error code form so that a missing file gives 0 instead of an exception. A missing
  // and an empty file therefore look the same here.
  static std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(Host(path), ec);
    return ec ? 0 : size;
  }
  // The sizes of the general set's files, to show that nothing was written.
  static std::vector<std::uintmax_t> SetSizes() {
    // Takes entry 0's step file along with the four set files, so an import that starts by writing
    // steps is noticed as well as one that appends index or header records.
    std::vector<std::uintmax_t> sizes;
    for (const char* f : {"DBT.dat", "DBH.dat", "DBH3.dat", "DBCM.dat", "DB000000000.dat"})
      sizes.push_back(SizeOf(SetFile(f)));
    return sizes;
  }
  // Reads the entry from the set that is current at the call, and fills the index buffer together
  // with the header buffer. The texts count from 1. The result has the field's own length, so
  // trailing blanks stay visible in comparisons.
  static std::string HeaderText(int entry, int k) {
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartIndexHeader, entry, 0), 0);
    const auto text = HeaderTextField(core::DBHeaderRecordBuffer, k);
    return std::string(text.data(), text.size());
  }
  // Does no reading of its own: it takes what is in the index buffer, so a HeaderText call for the
  // wanted entry has to come first. Text k starts 11 * (k - 1) bytes into the short texts, and the
  // string ends at its NUL.
  static std::string ShortText(int k) {
    return std::string(reinterpret_cast<const char*>(core::DBIndexRecordBuffer) + layout::kIndexShortText +
                       11 * (k - 1));
  }
};

TEST_F(ConfigMaintenanceTest, DataBaseInitialisationCreatesTheSixFiles) {
  Touch(SetFile("DB000000003.dat"));
  Touch(SetFile("notes.txt"));
  // A comment left in memory by an earlier entry does not outlive the emptied database.
  std::memset(core::DBCommentRecordBuffer, 'c', sizeof core::DBCommentRecordBuffer);
  std::vector<int> shown;
  ASSERT_TRUE(InitialiseDatabase([&](int p) { shown.push_back(p); }));
  EXPECT_EQ(std::count(std::begin(core::DBCommentRecordBuffer), std::end(core::DBCommentRecordBuffer), 0),
            static_cast<long>(sizeof core::DBCommentRecordBuffer));
  for (const char* f : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBSM.dat"})
    EXPECT_EQ(SizeOf(SetFile(f)), 0u) << f;
  // One comment record of 512 bytes for each of the 40,000 entries a set can hold: 40000 * 512 =
  // 204,800,000. Unlike the other files, this one gets its full length at once.
  EXPECT_EQ(SizeOf(SetFile("DBCM.dat")), 204800000u);
  EXPECT_EQ(kDatabaseCommentFileSize, 204800000u);
  EXPECT_FALSE(std::filesystem::exists(Host(SetFile("DB000000003.dat"))));
  EXPECT_FALSE(std::filesystem::exists(Host(SetFile("DBT2.dat"))));
  EXPECT_TRUE(std::filesystem::exists(Host(SetFile("notes.txt"))));  // only "*.dat" goes
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown.back(), 100);
  // Progress may repeat a value but must not go back, and it has to start at 0 and end at 100.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // Every comment record reads back as zeros, the last one included.
  std::ifstream in(Host(SetFile("DBCM.dat")), std::ios::binary);
  // Starts the buffer with ones so that a read that fails or falls short cannot pass for zeros.
  in.seekg(204800000 - 512);
  std::vector<char> last(512, 1);
  in.read(last.data(), 512);
  EXPECT_EQ(std::count(last.begin(), last.end(), 0), 512);
  // Removes the 200 MB file at once instead of leaving it for the end of the test run.
  std::filesystem::remove(Host(SetFile("DBCM.dat")));
}

TEST_F(ConfigMaintenanceTest, DataBaseInitialisationReportsAFileItCannotWrite) {
  // A folder where the comment file belongs: no "*.dat" file to delete, no file to create.
  std::filesystem::remove(Host(SetFile("DBCM.dat")));
  // The deletion pass has to cope with a folder whose name matches "*.dat", and creating the file
  // then fails because the name is taken.
  std::filesystem::create_directories(Host(SetFile("DBCM.dat")));
  EXPECT_FALSE(InitialiseDatabase());
  EXPECT_EQ(SizeOf(SetFile("DBT.dat")), 0u);
  // The failure is returned to the caller and also logged with the name of the file concerned.
  EXPECT_NE(TextOf(core::DataFolder + "\\useroperation.log").find("DBCM.dat"), std::string::npos);
}

TEST_F(ConfigMaintenanceTest, SpecialCharactersBecomeBlanksExceptInText5) {
  StepSpec step;
  PutEntry(0, {"A/B+C", "x*y", "p=q!", "50%#", "keep/this"}, {step});
  PutEntry(1, {"plain", "text", "", "", "a/b"}, {step});
  // The result counts changed entries, not characters or texts. Entry 1 has a special character in
  // text 5 alone, which is exempt, so it does not count.
  EXPECT_EQ(ReplaceSpecialCharactersInHeaders(), 1);
  EXPECT_EQ(HeaderText(0, 1), "A B C");
  // The index record carries a shortened copy of the header text, so both have to change together.
  // This reads the index buffer that the HeaderText call above has just filled for entry 0.
  EXPECT_EQ(ShortText(1), "A B C");
  EXPECT_EQ(HeaderText(0, 2), "x y");
  // One character becomes one blank and nothing is trimmed, so the text keeps its length.
  EXPECT_EQ(HeaderText(0, 3), "p q ");
  EXPECT_EQ(HeaderText(0, 4), "50  ");
  EXPECT_EQ(HeaderText(0, 5), "keep/this");
  EXPECT_EQ(HeaderText(1, 5), "a/b");
  EXPECT_EQ(core::DBSetSelector, 0);
}

// The layout follows from the customer row, and a row without a layout gives -1. Each layout then
// fills the table with one row per entry, sorted by the key stored in the row. The entries are put
// in out of order so that the sorting shows.
TEST_F(ConfigMaintenanceTest, MasterTableSortsByTheLayoutsKeys) {
  EXPECT_EQ(MasterLayoutOfCustomerRow(0), kMasterLayoutA);
  EXPECT_EQ(MasterLayoutOfCustomerRow(1), kMasterLayoutB);
  EXPECT_EQ(MasterLayoutOfCustomerRow(18), kMasterLayoutB);
  EXPECT_EQ(MasterLayoutOfCustomerRow(2), -1);
  EXPECT_EQ(MasterLayoutOfCustomerRow(-1), -1);

  Touch(core::DataFolder + "\\Master\\DB_m.dat");
  StepSpec step;
  // Layout A: field 1 is text 3, the key starts with it.
  PutEntry(0, {"name-b", "c2", "MAKERLONGERTHAN12", "i", "s"}, {step});
  PutEntry(1, {"name-a", "c1", "AAA", "i", "s"}, {step});
  PutEntry(2, {"name-c", "c3", "MAKERLONGERTHAN12", "i", "s"}, {step});
  // Builds the search index from the stored entries and makes the general set current before the
  // table is built.
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  MakeSearchIndexCurrent(0);
  ASSERT_EQ(OptimiseDatabaseMaster(kMasterLayoutA), 3);
  // Points into the global table itself, so after the second run the same lambda shows the new
  // rows.
  auto row = [](int r) { return reinterpret_cast<const char*>(core::DbMasterTable[r]); };
  EXPECT_STREQ(row(0), "AAA");
  EXPECT_STREQ(row(1), "MAKERLONGERT");  // cut at 12
  // Fields are 13 bytes apart, twelve characters and a NUL, so field 2 starts at 13 and the key at
  // 5 * 13 = 65. Both rows with the long maker have the same first key part; text 2 decides, "c2"
  // before "c3", which puts name-b ahead of name-c.
  EXPECT_STREQ(row(1) + 13, "name-b");
  EXPECT_STREQ(row(2) + 13, "name-c");
  // The key: field 1 then field 3 (text 2), blank-padded where the fields hold zeros.
  EXPECT_EQ(std::string(row(0) + 65, 24), std::string("AAA") + std::string(9, ' ') + "c1" + std::string(10, ' '));
  // With three entries, the row after the last one starts with a zero byte.
  EXPECT_EQ(core::DbMasterTable[3][0], 0);
  // The file always takes the full table size here, although three rows are in use.
  EXPECT_EQ(Bytes(core::DataFolder + "\\Master\\DB_m.dat").size(), core::kDbMasterTableSize);

  // Layout B takes the 12 bytes as stored: field 1 is text 4 ("i"), its key part blank-padded.
  ASSERT_EQ(OptimiseDatabaseMaster(kMasterLayoutB), 3);
  EXPECT_STREQ(row(0), "i");
  EXPECT_EQ(std::string(row(0) + 65, 12), "i" + std::string(11, ' '));
}

// Three ways for the import to end without naming anything: a file that cannot be opened, a line
// with too many cells and a name that is too long.
TEST_F(ConfigMaintenanceTest, ColorantNameCsvNamesOneColorantPerBlock) {
  const std::string path = core::DataFolder + "\\names.csv";
  Write(path, "header\r\n");
  NameCsvReport report = ImportPrimaryNamesCsv(core::DataFolder + "\\missing.csv");
  EXPECT_EQ(report.result, NameCsvResult::kCannotOpen);

  // More than 15 cells on a colorant line refuses the file before anything is named.
  Write(path, "h\r\nx,Red,01,A," + std::string(12, ',') + "\r\n");
  report = ImportPrimaryNamesCsv(path);
  EXPECT_EQ(report.result, NameCsvResult::kRefused);
  EXPECT_NE(report.message.find("line 2"), std::string::npos);

  Write(path, "h\r\nx," + std::string(32, 'n') + ",01,A\r\n");
  EXPECT_EQ(ImportPrimaryNamesCsv(path).result, NameCsvResult::kRefused);
}

// This test creates no colorant or cost files, and both operations answer -1. The cost test
// further down creates them first and gets 0.
TEST_F(ConfigMaintenanceTest, MainToSubAndCostNeedTheDataPath) {
  EXPECT_EQ(CopyMainNamesToSubNames(), -1);
  EXPECT_EQ(ResetColorantCosts(), -1);
}

TEST_F(ConfigMaintenanceTest, TargetInitialisationGivesEveryWorkTheDefaultRecord) {
  const core::DataPathTableRecord& t = core::DataPathTable;
  for (const std::string* f :
       {&t.TDdataPath, &t.TDCdataPath, &t.TLdataPath, &t.TDdataImagePath, &t.TDdataImage2Path, &t.TDdataImage3Path}) {
    Touch(*f);
  }
  // The default record: a name and spectra (which a new target never takes) and a tolerance.
  core::ClearWorkSlot(0);
  std::strcpy(core::WorkTable[0].Name, "default name");
  core::WorkTable[0].TargetSpectra[0][0] = 0.5;
  core::WorkTable[0].Tolerance.DeltaEab[0] = 1.25f;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  // Brings the record just written for work 0 into the shared record buffers. The default-record
  // write that follows names no work; it stores what those buffers hold, so the order of the three
  // calls matters.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetReadBuffers), 0);
  ASSERT_EQ(core::AccessDefaultTargetRecord(core::kDefaultTargetWrite), 0);
  // A work with a name and a tolerance of its own, to show that initialisation replaces existing
  // data and does not just fill empty records.
  core::ClearWorkSlot(7);
  std::strcpy(core::WorkTable[7].Name, "work seven");
  core::WorkTable[7].Tolerance.DeltaEab[0] = 9.0f;
  ASSERT_EQ(core::AccessTargetData(7, core::kTargetWrite), 0);
  const auto default_before = Bytes(core::DataPathTable.TDdataPath);

  InitialiseTargetData();
  // The first work, the one that held data and the last of the 200. The tolerance comes from the
  // default record, while name and spectra stay empty even though the default record has them.
  for (int work : {0, 7, 199}) {
    EXPECT_STREQ(core::WorkTable[work].Name, "") << work;
    EXPECT_EQ(core::WorkTable[work].TargetSpectra[0][0], 0.0) << work;
    EXPECT_FLOAT_EQ(core::WorkTable[work].Tolerance.DeltaEab[0], 1.25f) << work;
  }
  const auto after = Bytes(core::DataPathTable.TDdataPath);
  // The default record lies behind the 200 works as the last record of the file. Equal sizes have
  // to be established first, because the next check finds the record by counting back from the
  // end.
  ASSERT_EQ(after.size(), default_before.size());
  const std::size_t record = core::kTargetRecordSize;
  EXPECT_TRUE(std::equal(after.end() - record, after.end(), default_before.end() - record));
}

TEST_F(ConfigMaintenanceTest, PrimaryInitialisationLeavesVexaRecordsAloneForOtherCustomers) {
  core::DeltaEVariant = 3;
  const std::string vexa = core::VexaPrimaryPath(0, "EB2");
  Touch(vexa);
  Touch(core::DataPathTable.cldataPath);
  platform::fs::RecordFile file;
  ASSERT_TRUE(
      file.Open(core::DataPathTable.cldataPath, core::kClMainSize, platform::fs::RecordFile::Access::ReadWrite));
  // A single named record far into the file, so that the check for zeros afterwards covers a
  // record that really held something.
  std::vector<std::uint8_t> named(core::kClMainSize, 0);
  std::memcpy(named.data(), "Red", 3);
  ASSERT_TRUE(file.Write(42, named));
  // Closes the file before the initialisation opens it, so that two handles do not work on it at
  // once.
  file.Close();
  InitialisePrimaryData(0);
  const auto cl = Bytes(core::DataPathTable.cldataPath);
  // The file comes out with 100 records whatever it held before; here it ended after record 42.
  ASSERT_EQ(cl.size(), 100 * core::kClMainSize);
  EXPECT_EQ(std::count(cl.begin(), cl.end(), 0), static_cast<long>(cl.size()));
  // The file was created empty and has to stay empty; an initialisation that included it would
  // have given it records.
  EXPECT_EQ(Bytes(vexa).size(), 0u);
}

TEST_F(ConfigMaintenanceTest, CostGivesNamedColorants1000AndOthers0) {
  Touch(core::DataPathTable.cldataPath);
  for (const std::string* cost : {&core::DataPathTable.clcostPath, &core::DataPathTable.emcostPath,
                                  &core::DataPathTable.epcostPath, &core::DataPathTable.ffcostPath}) {
    Touch(*cost);
  }
  platform::fs::RecordFile file;
  ASSERT_TRUE(
      file.Open(core::DataPathTable.cldataPath, core::kClMainSize, platform::fs::RecordFile::Access::ReadWrite));
  std::vector<std::uint8_t> named(core::kClMainSize, 0);
  std::memcpy(named.data(), "Red", 3);
  ASSERT_TRUE(file.Write(3, named));
  file.Close();
  // Colorant 5 has no name but an old cost in memory. It has to become 0, so the reset overwrites
  // costs and does not merely fill in those of named colorants.
  core::ColorantCost[0][5] = 77.0f;
  ASSERT_EQ(ResetColorantCosts(), 0);
  EXPECT_EQ(core::ColorantCost[0][3], 1000.0f);
  EXPECT_EQ(core::ColorantCost[0][5], 0.0f);
  EXPECT_EQ(core::ColorantCost[1][3], 0.0f);
  const auto costs = Bytes(core::DataPathTable.clcostPath);
  ASSERT_GE(costs.size(), 16u);
  // Costs are stored as four-byte floats in colorant order, so colorant 3 lies at byte 3 * 4 = 12
  // and the file needs at least 16 bytes.
  EXPECT_FLOAT_EQ(F32At(costs, 12), 1000.0f);
}

TEST_F(ConfigMaintenanceTest, ColorantNameCsvSkipsTheRestOfEachBlock) {
  const core::DataPathTableRecord& t = core::DataPathTable;
  for (const std::string* f :
       {&t.cldataPath, &t.cldata_APath, &t.cldata_SPath, &t.cldataImgPath, &t.cldataImg2Path, &t.cldataImg3Path}) {
    Touch(*f);
  }
  const std::string path = core::DataFolder + "\\names.csv";
  // The "A" block of Red is four lines; its third line would otherwise name a colorant.
  Write(path, "h,h,h,h\r\nx,Red,01,A\r\nx,y,z,A\r\nx,y,z,A\r\nx,y,z,A\r\nx,Blue,02,A\r\nx,Other,03,Q\r\n");
  // The Red line names a colorant and the three lines after it are passed over, so Blue is the
  // next one read. Without the skip, a "y z" line would take record 1 and the count would be above
  // 2. The last line adds nothing to the count.
  const NameCsvReport report = ImportPrimaryNamesCsv(path);
  ASSERT_EQ(report.result, NameCsvResult::kDone) << report.message;
  EXPECT_EQ(report.named[0], 2);
  const auto cl = Bytes(core::DataPathTable.cldataPath);
  ASSERT_GE(cl.size(), 2 * core::kClMainSize);
  // Name and number are joined with a blank, and the colorants fill the records from 0 in the
  // order of the file.
  EXPECT_STREQ(reinterpret_cast<const char*>(cl.data()), "Red 01");
  EXPECT_STREQ(reinterpret_cast<const char*>(cl.data() + core::kClMainSize), "Blue 02");
}

// Images are looked up by work. Statistics are computed and stored where the target image loads;
// any other work keeps what it had, which a marker value no lightness can have makes visible.
TEST_F(ConfigMaintenanceTest, WorkImageRecalculationStoresTheStatisticsOfImagesThatLoad) {
  core::MeasureConditions.MeasureType = 2;  // image angle 1 in use
  const core::DataPathTableRecord& t = core::DataPathTable;
  for (const std::string* f : {&t.TDdataPath, &t.TDCdataPath, &t.TLdataPath, &t.TDdataImagePath, &t.HSTdataPath,
                               &t.HSTSdataPath, &t.HSTdataImagePath}) {
    Touch(*f);
  }
  // Works 2 and 3 keep a marker in their statistics; only work 2 has a target image, and
  // work 3's history image alone does not count.
  for (int work : {2, 3}) {
    core::ClearWorkSlot(work);
    core::WorkTable[work].ImageStats.HistogramRanges[0][0][1] = -7.0f;
    ASSERT_EQ(core::AccessTargetData(work, core::kTargetWrite), 0);
  }
  // An ASSERT inside a lambda leaves only the lambda, so a failed save is reported while the test
  // itself goes on.
  auto save = [](const std::string& path, platform::gfx::Color colour) {
    platform::gfx::Image image = platform::gfx::Image::Create(512, 384);
    image.Fill(colour);
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(image.Save(Host(path)));
  };
  save(core::BuildSampleImagePath(core::kImageSourceWork, 0, 2, 0, 0, 0), platform::gfx::RGB(200, 200, 200));
  save(core::BuildSampleImagePath(core::kImageSourceWork, 2, 3, 1, 0, 0), platform::gfx::RGB(90, 20, 20));
  std::vector<int> shown;
  // The result counts the works whose statistics were renewed, here work 2 alone.
  EXPECT_EQ(RecalculateWorkImages([&](int p) { shown.push_back(p); }), 1);
  EXPECT_EQ(shown.back(), 100);
  // Reads both works back from the files, so the checks below see the stored statistics and not
  // those still in memory.
  for (int work : {2, 3}) ASSERT_EQ(core::AccessTargetData(work, core::kTargetRead), 0);
  // A uniform light grey: its L* is both the smallest and the largest.
  const float(&ranges)[3][2] = core::WorkTable[2].ImageStats.HistogramRanges[0];
  EXPECT_GT(ranges[0][1], 70.0f);
  EXPECT_FLOAT_EQ(ranges[0][0], ranges[0][1]);
  EXPECT_FLOAT_EQ(core::WorkTable[3].ImageStats.HistogramRanges[0][0][1], -7.0f);
}

// The two default editors share one record and one set of buffers, but each may change just its
// own part. The test leaves foreign values in the buffers, stores through one editor, then the
// other, and checks in the files which values got through.
TEST_F(ConfigMaintenanceTest, DefaultEditorsKeepTheirPartOfTheDefaultRecord) {
  const core::DataPathTableRecord& t = core::DataPathTable;
  for (const std::string* f : {&t.TDdataPath, &t.TDCdataPath, &t.TLdataPath}) Touch(*f);
  constexpr std::size_t kJobByte = 5320, kTolerance = 6304, kExtension = 33748;
  // The default record follows the 200 works, so it starts at 200 record sizes. A file that is too
  // short gives an empty vector, which the size check catches before any offset is read.
  auto default_record = [] {
    const auto bytes = Bytes(core::DataPathTable.TDdataPath);
    const std::size_t at = 200 * core::kTargetRecordSize;
    return bytes.size() >= at + core::kTargetRecordSize
               ? std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(at),
                                           bytes.begin() + static_cast<long>(at + core::kTargetRecordSize))
               : std::vector<std::uint8_t>{};
  };
  // What a cleared record holds at the job byte (cleared buffers carry their defaults).
  core::ClearTargetData(2);
  const std::uint8_t cleared = core::TargetRecordBuffer[kJobByte];
  // The marker 3 has to differ from the cleared value, or the later check could not tell a
  // discarded job byte from a stored one.
  ASSERT_NE(cleared, 3);
  // As the tolerance editor leaves the buffers on OK: a new tolerance, and a job byte it
  // does not own.
  std::memset(core::TargetRecordBuffer, 0, sizeof core::TargetRecordBuffer);
  std::memset(core::TargetComplexRecordBuffer, 0, sizeof core::TargetComplexRecordBuffer);
  PutF32(core::TargetRecordBuffer, kTolerance, 4.0f);
  core::TargetComplexRecordBuffer[kExtension] = 6;
  core::TargetRecordBuffer[kJobByte] = 3;
  StoreDefaultTolerance();
  auto record = default_record();
  ASSERT_EQ(record.size(), core::kTargetRecordSize);
  EXPECT_FLOAT_EQ(F32At(record, kTolerance), 4.0f);
  // The 3 in the buffer was not stored: the job byte has the value of a cleared record, while the
  // tolerance and the extension byte in the second file came through.
  EXPECT_EQ(record[kJobByte], cleared);
  EXPECT_EQ(Bytes(core::DataPathTable.TDCdataPath).at(200 * core::kTargetComplexRecordSize + kExtension), 6);

  // The job-condition editor keeps the job data and drops the spectra.
  core::TargetRecordBuffer[kJobByte] = 3;
  PutF32(core::TargetRecordBuffer, 64, 0.5f);
  PutF32(core::TargetRecordBuffer, 2544 + 2476, 0.5f);
  StoreDefaultJobConditions();
  record = default_record();
  EXPECT_EQ(record[kJobByte], 3);
  EXPECT_EQ(F32At(record, 64), 0.0f);
  EXPECT_EQ(F32At(record, 2544 + 2476), 0.0f);
  // The tolerance stored by the first editor is still there after the second one.
  EXPECT_FLOAT_EQ(F32At(record, kTolerance), 4.0f);
}

// ---- the legacy formula import

class LegacyImportTest : public ConfigMaintenanceTest {
 protected:
  // Sets the 31 bands that the spectra in these tests have. The base set-up runs first, so its own
  // settings cannot replace this one.
  void SetUp() override {
    ConfigMaintenanceTest::SetUp();
    core::MeasureConditions.BandCount = 31;
  }
  // One fixed-width cell of six characters per band and no separator, 31 * 6 = 186 characters in
  // all. The values are percentages; 40.0 becomes " 40.00" and is stored as 0.40.
  static std::string Spectrum(double percent) {
    char cell[8];
    std::snprintf(cell, sizeof cell, "%6.2f", percent);
    std::string s;
    for (int b = 0; b < 31; ++b) s += cell;
    return s;
  }
  // Pads each code to a column of ten. A code must not be longer than that, because 10 - c.size()
  // is unsigned and would wrap to a huge count.
  static std::string Codes(const std::vector<std::string>& codes) {
    std::string s;
    for (const std::string& c : codes) s += c + std::string(10 - c.size(), ' ');
    return s;
  }
  static std::string Amounts(const std::vector<double>& amounts) {
    std::string s;
    char cell[8];
    for (double a : amounts) std::snprintf(cell, sizeof cell, "%6.1f", a), s += cell;
    return s;
  }
  // One stdTbl.csv data line.
  static std::string StandardLine(const std::string& codes, const std::string& amounts, const char* t1 = "t1") {
    // Makes 13 cells: a leading one, five spectra, the codes, the amounts and five texts. Angle g
    // gets 40 + g percent, so a stored value tells which angle it came from. The texts stand in
    // the order 4, 2, 5, 3, 1.
    std::string line = "0";
    for (int g = 0; g < 5; ++g) line += "," + Spectrum(40.0 + g);
    return line + "," + codes + "," + amounts + ",t4,t2,t5,t3," + t1;
  }
  static std::string StandardsFile() { return LegacyCsvFolder() + "\\stdTbl.csv"; }
};

TEST_F(LegacyImportTest, StandardsTableWritesOneEntryPerLine) {
  // C1-2 is named in two categories: the later one (pearl) wins.
  Name(2, 7, "C1-2");
  Write(StandardsFile(), "head\r\n" + StandardLine(Codes({"C0-1", "C1-2", "unknown"}), Amounts({30, 50, 20})) + "\r\n" +
                             StandardLine(Codes({"C3-4"}), Amounts({10}), "second") + "\r\n");
  const LegacyImportReport report = ImportLegacyFormulas(1);
  ASSERT_EQ(report.result, LegacyImportResult::kDone) << report.message;
  EXPECT_EQ(report.written, 2);
  EXPECT_EQ(HeaderText(0, 1), "t1");
  EXPECT_EQ(HeaderText(0, 3), "t3");
  EXPECT_EQ(HeaderText(1, 1), "second");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 0), 0);
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  // "C0-1" is colorant 1 of the first category. Its share is 30 of 30 + 50 + 20 = 100, so the
  // stored amount is 30 percent.
  EXPECT_EQ(step.absorptionIds[0], 1);
  EXPECT_FLOAT_EQ(step.absorptionAmounts[0], 30.0f);
  // "C1-2" also names a metallic colorant. The -1 shows that this slot stayed empty and the code
  // was not stored twice.
  EXPECT_EQ(step.metallicIds[0], -1);
  EXPECT_EQ(step.pearlIds[0], 7);
  EXPECT_FLOAT_EQ(step.pearlAmounts[0], 50.0f);  // of the whole 100, the unknown code's 20 included
  EXPECT_FLOAT_EQ(step.extraValues[1], 100.0f);
  // Angle index 2 was written as 42 percent, so the import divides by 100. The target spectra of
  // the header are checked the same way with angle index 4, 44 percent.
  EXPECT_FLOAT_EQ(step.trialSpectra[2][5], 0.42f);
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  EXPECT_FLOAT_EQ(header.targetSpectra[4][30], 0.44f);
  EXPECT_GT(header.targetLab[0][0], 0.0f);
}

TEST_F(LegacyImportTest, MalformedFilesAreRefusedAndNothingIsWritten) {
  const std::string good = StandardLine(Codes({"C0-1"}), Amounts({10}));
  std::string many = "head\n";
  // One data line more than the 40,000 entries of a set. The lines are otherwise malformed too, so
  // the expected message shows that the number is checked before their contents.
  for (int i = 0; i < 40001; ++i) many += "x\n";
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // Each case breaks one rule and names a part of the message it should give. The truncated
  // spectrum still has 13 cells, so it passes the cell count and fails on its length. The
  // non-numeric reflectance replaces the six characters after "0,", the first band of the first
  // angle.
  const std::vector<Case> cases = {
      {"empty", "", "no data line"},
      {"header only", "head\r\n", "no data line"},
      {"wrong field count", "head\r\n" + good + ",extra\r\n", "13 cells expected"},
      {"truncated spectrum", "head\r\n0,40.00,1,2,3,4," + Codes({}) + ",,a,b,c,d,e\r\n", "truncated"},
      {"non-numeric reflectance", "head\r\n" + std::string(good).replace(2, 6, " 4x.00") + "\r\n", "not a number"},
      {"missing amount", "head\r\n" + StandardLine(Codes({"C0-1", "C0-2"}), Amounts({10})) + "\r\n", "amount of C0-2"},
      {"non-numeric amount", "head\r\n" + StandardLine(Codes({"C0-1"}), "  ab  ") + "\r\n", "amount of C0-1"},
      {"100,000-character line", "head\r\n" + good + "\r\n" + std::string(100000, '7') + "\r\n", "too long"},
      {"more entries than a set holds", many, "more entries"},
  };
  // Taken once before the loop, so a file that grew in any case would also show in the cases after
  // it.
  const auto before = SetSizes();
  for (const Case& c : cases) {
    Write(StandardsFile(), c.text);
    const LegacyImportReport report = ImportLegacyFormulas(1);
    EXPECT_EQ(report.result, LegacyImportResult::kRefused) << c.name;
    EXPECT_NE(report.message.find("Read Error."), std::string::npos) << c.name;
    EXPECT_NE(report.message.find(c.why), std::string::npos) << c.name << ": " << report.message;
    EXPECT_NE(report.message.find("stdTbl.csv"), std::string::npos) << c.name;
    EXPECT_EQ(SetSizes(), before) << c.name;
  }
  // The overlong line is the third: header, one valid line, then the 100,000 digits. The valid
  // line before it was not imported either, as the unchanged sizes show.
  EXPECT_NE(TextOf(core::DataFolder + "\\useroperation.log").find("stdTbl.csv line 3"), std::string::npos);

  std::filesystem::remove(Host(StandardsFile()));
  EXPECT_EQ(ImportLegacyFormulas(1).message, "Can't Open Target !!");
  EXPECT_EQ(ImportLegacyFormulas(5).result, LegacyImportResult::kNoVariant);
  EXPECT_EQ(SetSizes(), before);
}

TEST_F(LegacyImportTest, ReferencePairsAreCheckedTogether) {
  // Two texts and then 31 * 5 = 155 spectral cells, five angles of 31 bands, each 50 percent.
  auto ref_line = [](const char* code) {
    std::string line = std::string("c2,") + code;
    for (int i = 0; i < 31 * 5; ++i) line += ",50.0";
    return line;
  };
  // Two leading cells and 16 pairs of code and amount, of which the first is filled: 34 cells.
  auto form_line = [](const std::string& first) {
    std::string line = "a,b";
    line += "," + first + ",25";
    for (int i = 1; i < 16; ++i) line += ",,";
    return line;
  };
  const std::string ref = LegacyCsvFolder() + "\\RefData.csv";
  const std::string form = LegacyCsvFolder() + "\\FormData.csv";
  // The reference file is opened first. With neither file there the message names RefData, and
  // once that exists it names FormData.
  EXPECT_EQ(ImportLegacyFormulas(2).message, "Can't Open RefData !!");
  Write(ref, ref_line("one") + "\r\n");
  EXPECT_EQ(ImportLegacyFormulas(2).message, "Can't Open FormData !!");

  const auto before = SetSizes();
  struct Case {
    const char* name;
    std::string ref, form;
  };
  // The replacements hit exact columns: character 7 of the reference line starts the first
  // reflectance, and character 9 of the formula line starts the first amount. The rest of each
  // line stays valid.
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"line counts differ", ref_line("one") + "\n" + ref_line("two") + "\n", form_line("C0-1") + "\n"},
      {"too few spectral cells", "c2,one,50.0\n", form_line("C0-1") + "\n"},
      {"non-numeric reflectance", std::string(ref_line("one")).replace(7, 4, "five") + "\n", form_line("C0-1") + "\n"},
      {"wrong field count", ref_line("one") + "\n", "a,b,C0-1,25\n"},
      {"non-numeric amount", ref_line("one") + "\n", std::string(form_line("C0-1")).replace(9, 2, "x5") + "\n"},
  };
  for (const Case& c : cases) {
    Write(ref, c.ref);
    Write(form, c.form);
    EXPECT_EQ(ImportLegacyFormulas(2).result, LegacyImportResult::kRefused) << c.name;
    EXPECT_EQ(SetSizes(), before) << c.name;
  }

  Write(ref, ref_line("one") + "\r\n" + ref_line("two") + "\r\n");
  Write(form, form_line("C0-3") + "\r\n" + form_line("C3-2") + "\r\n");
  ASSERT_EQ(ImportLegacyFormulas(2).result, LegacyImportResult::kDone);
  // The second line of both files becomes entry 1. Text 1 comes from the second cell and text 2
  // from the first.
  EXPECT_EQ(HeaderText(1, 1), "two");
  EXPECT_EQ(HeaderText(1, 2), "c2");
  EXPECT_EQ(HeaderText(1, 3), "");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 1, 0), 0);
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  EXPECT_EQ(step.flopIds[0], 2);
  // The formula has one colorant with the amount 25, which is the whole formula and so 100
  // percent.
  EXPECT_FLOAT_EQ(step.flopAmounts[0], 100.0f);
  EXPECT_FLOAT_EQ(step.trialSpectra[4][30], 0.5f);
}

class OriginalFilesTest : public LegacyImportTest {
 protected:
  // Writes the four lookup files, in fixed columns, that turn the codes of a formula line into
  // texts: maker, shade, colour model and comment. The formula file itself is left to the tests.
  void SetUp() override {
    LegacyImportTest::SetUp();
    const std::string folder = LegacyOriginalFolder();
    Write(folder + "\\Carmanuf.txt", "MK01   Maker One\r\n");
    Write(folder + "\\Shade.txt", "          SH01 Shade One\r\n");
    // Columns 4-33 colour name, 34-37 item, 38-44 maker, 45-56 colour code.
    Write(folder + "\\Carmodel.txt", "xxx" + Pad("Colour Name", 30) + "ITEM" + Pad("MK01", 7) + "CC1\r\n");
    Write(folder + "\\Osse.txt", "     CM01 A stored comment\r\n");
  }
  // The text must not be longer than the width, as the difference is unsigned.
  static std::string Pad(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), ' '); }
  // One formula line: maker, colour, shade, comment, colorant code (as in the file) and amount x 10,000.
  static std::string FormulaLine(const std::string& colour, const std::string& code, long amount,
                                 const std::string& comment = "CM01") {
    // The columns before the amount add up to 12 * 4 + 5 + 10 + 5 + 12 = 80. The colorant code
    // takes positions 68 to 79 and the amount starts at 80 without padding.
    return Pad("MK01", 12) + Pad("", 12) + Pad(colour, 12) + Pad("", 12) + Pad("SH01", 5) + Pad("", 10) +
           Pad(comment, 5) + Pad(code, 12) + std::to_string(amount) + "\r\n";
  }
  static std::string FormulaFile() { return LegacyOriginalFolder() + "\\SY_LEGSP.TXT"; }
};

TEST_F(OriginalFilesTest, MalformedFormulaFilesAreRefused) {
  const auto before = SetSizes();
  struct Case {
    const char* name;
    std::string text;
  };
  // Cutting at 70 characters ends the line inside the colorant code, and replacing three
  // characters at 80 turns the amount into "abc000". In the last case a valid line comes first and
  // must not be imported either.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"truncated line", FormulaLine("CC1", "C0X-1", 500000).substr(0, 70) + "\r\n"},
      {"non-numeric amount", FormulaLine("CC1", "C0X-1", 500000).replace(80, 3, "abc")},
      {"100,000-character line", FormulaLine("CC1", "C0X-1", 500000) + std::string(100000, ' ') + "1\r\n"},
  };
  for (const Case& c : cases) {
    Write(FormulaFile(), c.text);
    const LegacyImportReport report = ImportLegacyFormulas(0);
    EXPECT_EQ(report.result, LegacyImportResult::kRefused) << c.name << report.message;
    EXPECT_EQ(SetSizes(), before) << c.name;
  }
}

TEST_F(OriginalFilesTest, AMatchingEntryGetsOnlyItsComment) {
  StepSpec step;
  // The stored entry has the texts the formula will have: name, code, maker, item, shade.
  PutEntry(0, {"Colour Name", "CC1", "Maker One", "ITEM", "Shade One"}, {step});
  // The import finds stored entries through the current search index, so the index is built and
  // made current before it runs.
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  MakeSearchIndexCurrent(0);
  const auto header_before = Bytes(SetFile("DBH.dat"));
  // Two lines of the same colour and shade are one formula; "C0X-1" loses its third character.
  Write(FormulaFile(), FormulaLine("CC1", "C0X-1", 400000) + FormulaLine("CC1", "C1Y-3", 600000));
  const LegacyImportReport report = ImportLegacyFormulas(0);
  ASSERT_EQ(report.result, LegacyImportResult::kDone) << report.message;
  // An entry that receives just a comment counts as written, although no new entry was made.
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(Bytes(SetFile("DBH.dat")), header_before);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartComment, 0, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(core::DBCommentRecordBuffer), "A stored comment");
}

TEST_F(OriginalFilesTest, ANewFormulaBecomesAnEntryAfterTheStoredOnes) {
  StepSpec step;
  PutEntry(0, {"other", "X1", "", "", ""}, {step});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  MakeSearchIndexCurrent(0);
  // An unknown shade and maker keep their codes as texts; a line without a comment code writes none.
  Write(FormulaFile(), FormulaLine("CC1", "C0X-1", 300000) + FormulaLine("CC1", "C0X-4", 100000) +
                           FormulaLine("ZZ", "C0X-2", 100000, ""));
  const LegacyImportReport report = ImportLegacyFormulas(0);
  ASSERT_EQ(report.result, LegacyImportResult::kDone) << report.message;
  // The two CC1 lines form one formula and the ZZ line another, so three lines give entries 1 and
  // 2 behind the stored entry 0.
  EXPECT_EQ(report.written, 2);
  EXPECT_EQ(HeaderText(1, 1), "Colour Name");
  EXPECT_EQ(HeaderText(1, 2), "CC1");
  EXPECT_EQ(HeaderText(1, 3), "Maker One");
  EXPECT_EQ(HeaderText(1, 4), "ITEM");
  EXPECT_EQ(HeaderText(1, 5), "Shade One");
  EXPECT_EQ(ShortText(1), "Colour Nam");
  // ZZ is not in the colour model file, so there is no colour name, and text 2 keeps the code from
  // the formula line.
  EXPECT_EQ(HeaderText(2, 1), "");
  EXPECT_EQ(HeaderText(2, 2), "ZZ");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 1, 0), 0);
  DBStepRecord stored;
  UnpackStepRecord(core::DBStepRecordBuffer, stored);
  EXPECT_EQ(stored.absorptionIds[0], 1);
  // The amounts 300000 and 100000 are shares of 400000, hence 75 and 25 percent. The total is
  // stored undivided by share, scaled by 10,000: 400000 / 10000 = 40.
  EXPECT_FLOAT_EQ(stored.absorptionAmounts[0], 75.0f);
  EXPECT_EQ(stored.absorptionIds[1], 4);
  EXPECT_FLOAT_EQ(stored.absorptionAmounts[1], 25.0f);
  EXPECT_FLOAT_EQ(stored.extraValues[1], 40.0f);
  // The read of all parts above also filled the comment buffer, so no further read is needed here.
  EXPECT_STREQ(reinterpret_cast<const char*>(core::DBCommentRecordBuffer), "A stored comment");
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndex, 2, 0), 0);
  // The index record starts with its own entry number.
  EXPECT_EQ(I32At(std::vector<std::uint8_t>(core::DBIndexRecordBuffer, core::DBIndexRecordBuffer + 240), 0), 2);
}

// With two matches the import cannot tell which entry the comment belongs to. It stops with its
// own result and writes nothing.
TEST_F(OriginalFilesTest, TwoStoredEntriesWithTheSameTextsEndTheImport) {
  StepSpec step;
  PutEntry(0, {"Colour Name", "CC1", "Maker One", "ITEM", "Shade One"}, {step});
  PutEntry(1, {"Colour Name", "CC1", "Maker One", "ITEM", "Shade One"}, {step});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  MakeSearchIndexCurrent(0);
  const auto before = SetSizes();
  Write(FormulaFile(), FormulaLine("CC1", "C0X-1", 100000));
  const LegacyImportReport report = ImportLegacyFormulas(0);
  EXPECT_EQ(report.result, LegacyImportResult::kDuplicated);
  EXPECT_EQ(report.message, "Data Dupulicated !!");
  EXPECT_EQ(SetSizes(), before);
}

// A set that fills up ends the import with a word: the formulas before the last free entry
// stay, the rest is not passed over as imported.
TEST_F(OriginalFilesTest, AFullSetEndsTheImportWithAMessage) {
  StepSpec step;
  PutEntry(0, {"other", "X1", "", "", ""}, {step});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  MakeSearchIndexCurrent(0);
  // Lengthens the index file to 39,999 records, which leaves one free entry. The number of entries
  // follows from the length of this file, as the next line confirms. The search index was built
  // before and does not contain the added records.
  std::filesystem::resize_file(Host(SetFile("DBT.dat")), 39999 * kDBIndexRecordSize);
  ASSERT_EQ(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 39999);
  Write(FormulaFile(), FormulaLine("CC1", "C0X-1", 100000) + FormulaLine("CC2", "C0X-1", 100000));
  const LegacyImportReport report = ImportLegacyFormulas(0);
  EXPECT_EQ(report.result, LegacyImportResult::kSetFull);
  EXPECT_EQ(report.written, 1);
  EXPECT_NE(report.message.find("line 2"), std::string::npos) << report.message;
  EXPECT_EQ(HeaderText(39999, 2), "CC1");
}

// Such formulas are passed over one by one and do not refuse the file: the result is still kDone,
// with nothing written.
TEST_F(OriginalFilesTest, SixAbsorptionColorantsOrAnUnknownCodeAreNotImported) {
  std::string six;
  for (int i = 0; i < 6; ++i) six += FormulaLine("CC1", "C0X-" + std::to_string(i + 1), 100000);
  Write(FormulaFile(), six + FormulaLine("CC9", "nothing", 100000));
  const auto before = SetSizes();
  const LegacyImportReport report = ImportLegacyFormulas(0);
  EXPECT_EQ(report.result, LegacyImportResult::kDone);
  EXPECT_EQ(report.written, 0);
  EXPECT_EQ(SetSizes(), before);
}

TEST_F(OriginalFilesTest, AMissingLookupFileIsAskedFor) {
  std::filesystem::remove(Host(LegacyOriginalFolder() + "\\Shade.txt"));
  // An empty answer stands for a file dialog that was cancelled, which ends the import.
  prompter_->QueueFile(std::nullopt);
  EXPECT_EQ(ImportLegacyFormulas(0).message, "Can't Open Target !!");
  prompter_->QueueFile(LegacyOriginalFolder() + "\\Carmanuf.txt");  // any readable file will do
  Write(FormulaFile(), "");
  // The refusal comes from the empty formula file, so the import got past the lookup file chosen
  // in the dialog.
  EXPECT_EQ(ImportLegacyFormulas(0).result, LegacyImportResult::kRefused);
}

}  // namespace
}  // namespace database::testing

namespace database::testing {
namespace {

TEST_F(ConfigMaintenanceTest, UploadStampsTheCustomerNameIntoEveryPrivateEntry) {
  // Selected before the entries are put in, so that they go to the private set.
  core::DBSetSelector = kPrivateSet;
  StepSpec step;
  PutEntry(0, {"p0", "c0", "", "", ""}, {step});
  PutEntry(1, {"p1", "c1", "", "", ""}, {step, step});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  platform::text::CopyToField("C-9", core::SettingsBlock.UploadCustomerId);
  platform::text::CopyToField("sealed", core::SettingsBlock.UploadPassword);  // any stored form counts as set
  platform::text::CopyToField("Shop Nine", core::SettingsBlock.UploadCustomerName);
  ASSERT_TRUE(StampPrivateSetForUpload());
  EXPECT_EQ(core::DBSetSelector, kPrivateSet);
  for (int entry : {0, 1}) {
    // The customer name is kept in the third header file, as text item 9 of the entry's record.
    // Reading the header part fills that buffer too.
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + layout::Item64(9)), "Shop Nine") << entry;
  }
  // The general set is not touched.
  core::DBSetSelector = kGeneralSet;
  EXPECT_EQ(Bytes(SetFile("DBH3.dat")).size(), 0u);

  // An empty password stops the operation with a message, even though customer id and name are
  // still set.
  platform::text::CopyToField("", core::SettingsBlock.UploadPassword);
  EXPECT_FALSE(StampPrivateSetForUpload());
  EXPECT_EQ(Shown().back(), "Password not inputed.");
}

}  // namespace
}  // namespace database::testing
