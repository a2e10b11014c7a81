// The hit-list and measured-data list tables: heading and line layout, the list positions
// as numbers, the skipped empty, unmarked and unreadable entries, the set each hit comes
// from, and the messages and file state of the failure paths.

#include "database/exchange/list_table_exports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/database_set.h"
#include "database/exchange/tests/exchange_test_support.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

// Fixture for tests that fill global state by hand: the hit table, the browser marks, the settings
// captions and the selected set. An export call takes only its column flags, so whatever a test
// put into these globals beforehand is its real input.
class ListTableExportTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    const char* captions[5] = {"Code", "Name", "Maker", "Year", "Note"};
    // The captions become the text headings of the table, so the expected strings below contain
    // "Code", "Name", "Maker", "Year" and "Note" in this order.
    for (int k = 0; k < 5; ++k) std::strcpy(core::SettingsBlock.TermCaptions[k], captions[k]);
    core::MeasureBrowserList.marks.clear();
  }
  void TearDown() override {
    // The marks are global and outlive the test object, so they are emptied here as well as in
    // SetUp.
    core::MeasureBrowserList.marks.clear();
    DatabaseTest::TearDown();
  }

  // Both list exports write to this one path, so a test that calls both sees only what the last
  // successful call left.
  static std::string ExportPath() { return core::DataFolder + "\\Csv\\EXPORT.txt"; }

  // Entry `entry` of `set` with the texts prefix + "a".."e" and a target texture.
  static void Entry(int set, int entry, const std::string& prefix, const core::TextureValues& texture,
                    const core::AngleSpectra& target = Sample(0.2, 0.5, 12.0)) {
    // The record calls take no set argument and work on the selected set. The selector is
    // therefore switched for the duration of this helper and put back at the end, so entries can
    // be added to either set in any order.
    const std::int16_t kept = core::DBSetSelector;
    core::DBSetSelector = static_cast<std::int16_t>(set);
    std::vector<std::string> texts;
    for (char c = 'a'; c <= 'e'; ++c) texts.push_back(prefix + c);
    PutEntry(entry, texts, {StepSpec{}});
    // The new entry is read back so that the two record buffers hold its stored form. Only the
    // target spectra and the texture are then changed, and the texts survive the write.
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, 7, entry, 0), 0);
    DBHeaderRecord header;
    DBCommentRecord comment;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    // The header stores the target as float, so the double input is narrowed here and a printed
    // colour value has to be expected from the narrowed numbers.
    for (int g = 0; g < kDBGeometries; ++g)
      for (int b = 0; b < kDBBands; ++b)
        header.targetSpectra[g][b] =
            static_cast<float>(target[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    std::copy(texture.begin(), texture.end(), comment.targetTexture);
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    // Only the header and comment parts were changed, so only these two are written back; the step
    // stays as PutEntry made it.
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0), 0);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartComment, entry, 0), 0);
    core::DBSetSelector = kept;
  }
  static void Hit(int row, int entry, int step, int set, bool marked) {
    DBHitTable.entry[row] = entry;
    DBHitTable.step[row] = static_cast<std::int16_t>(step);
    DBHitTable.set_code[row] = static_cast<std::int16_t>(set);
    DBHitTable.selected[row] = marked ? 1 : 0;
    // The count grows to the highest row used, so rows may be set in any order. Hit(5, ...) alone
    // gives a count of 6.
    DBHitTable.count = std::max(DBHitTable.count, row + 1);
  }

  // A measure-and-formulation file of `records` records with texts "M<n>a".."M<n>e";
  // record 1 carries the stored texture values 1..10.
  static void MeasureFile(int records) {
    namespace off = core::measure_data_layout;
    const std::string path = core::DataFolder + "\\WorkData\\measure.dat";
    std::strcpy(core::SettingsBlock.MeasureDataFilePath, path.c_str());
    // The records start as zero bytes, which also ends each text: "M0a" is copied without a
    // terminator and the next byte is already zero.
    std::string bytes(static_cast<std::size_t>(records) * core::kMeasureDataRecordSize, '\0');
    for (int n = 0; n < records; ++n) {
      std::uint8_t* r = reinterpret_cast<std::uint8_t*>(bytes.data()) + n * core::kMeasureDataRecordSize;
      for (int k = 0; k < 5; ++k) {
        const std::string t = "M" + std::to_string(n) + static_cast<char>('a' + k);
        std::memcpy(r + off::kHeaderTexts[k], t.data(), t.size());
      }
      // The condition on n keeps the texture to record 1; the other records keep zeros. Values are
      // four bytes apart, so v = 9 lands 36 bytes behind the first and holds 10.
      for (int v = 0; v < 10 && n == 1; ++v) PutF32(r, off::kTargetTexture + 4 * static_cast<std::size_t>(v), v + 1.0f);
    }
    Touch(path);
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, bytes));
  }
};

TEST_F(ListTableExportTest, HitListWritesMarkedReadableHitsFromTheirOwnSetsAtTheirListPositions) {
  core::TextureValues texture{};
  for (int i = 0; i < 9; ++i) texture[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);  // Sg, Si, Sa order
  texture[core::kTextureG] = 10.5f;
  Entry(kGeneralSet, 0, "G0", texture);
  Entry(kGeneralSet, 1, "E1", texture);
  Entry(kGeneralSet, 2, "G2", texture);
  core::TextureValues grain{};
  grain[core::kTextureG] = 12.34f;
  Entry(kPrivateSet, 0, "P0", grain);
  Hit(0, 0, 0, kGeneralSet, false);  // not marked
  Hit(1, 1, 0, kGeneralSet, true);   // line 2
  Hit(2, -1, 0, kGeneralSet, true);  // empty
  Hit(3, 2, -1, kGeneralSet, true);  // no step
  Hit(4, 0, 0, kPrivateSet, true);   // line 5, from the private set
  Hit(5, 7, 0, kGeneralSet, true);   // no such entry: left out, not a copy of the line before
  // The general set is selected before the export, so the check after it shows that reading row 4
  // from the private set did not leave the selector changed.
  core::DBSetSelector = kGeneralSet;

  // The three flags switch the text, colour and texture columns in this order; here the colour
  // columns are off.
  ExportHitListTable({1, 0, 1});

  EXPECT_EQ(TextOf(ExportPath()), Golden("hit_list_table.txt"));
  EXPECT_EQ(core::DBSetSelector, kGeneralSet);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].rfind("File Export Completed.", 0), 0u);
  // Only row 5 counts as unreadable. The unmarked row, the row with entry -1 and the row with step
  // -1 are left out without being counted.
  EXPECT_NE(Shown()[0].find("1 entries could not be read"), std::string::npos);
}

TEST_F(ListTableExportTest, ColourColumnsRepeatPerGeometryWithoutTheTextColumns) {
  Entry(kGeneralSet, 0, "E0", {});
  Hit(0, 0, 0, kGeneralSet, true);
  ExportHitListTable({0, 1, 0});

  std::string heading = "Number\t";
  for (int g = 0; g < 5; ++g) heading += "L*\ta*\tb*\tC*\tH deg.\t";
  const std::string table = TextOf(ExportPath());
  // The two extra characters are the line end of the heading; the data line starts right behind
  // them.
  ASSERT_EQ(table.substr(0, heading.size() + 2), heading + "\r\n");
  std::istringstream line(table.substr(heading.size() + 2));
  std::vector<std::string> cells;
  // Splitting at tabs leaves the line end as a last cell of its own, because a tab also follows
  // the final value: 1 + 25 cells and "\r\n" make 27.
  for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 27u);  // number, 25 values, the line end after the last tab
  EXPECT_EQ(cells[0], "1");
  EXPECT_EQ(cells[26], "\r\n");
  const core::AngleSpectra target = Sample(0.2, 0.5, 12.0);
  for (int g = 0; g < 5; ++g) {
    const core::ColourTriple lab = StoredLab(target[static_cast<std::size_t>(g)]);
    core::ColourTriple lch;
    core::LabToLCh(lab, lch);
    // L* is taken from the Lab triple, so only chroma and hue come from the LCh one.
    const double expected[5] = {lab[0], lab[1], lab[2], lch[1], lch[2]};
    for (int c = 0; c < 5; ++c) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%8.2f", expected[c]);
      // Cell 0 is the list number, so geometry 2, value 3 is found in cell 1 + 10 + 3 = 14.
      EXPECT_EQ(cells[static_cast<std::size_t>(1 + 5 * g + c)], cell) << "geometry " << g << " value " << c;
    }
  }
}

TEST_F(ListTableExportTest, TabsAndLineEndsInTextsStayInsideTheirCell) {
  // Each control character becomes one blank. The prefix ends in "\r\n", which gives the two
  // blanks before the letter in "a b  a".
  Entry(kGeneralSet, 0, "a\tb\r\n", {});
  Hit(0, 0, 0, kGeneralSet, true);
  ExportHitListTable({1, 0, 0});
  EXPECT_EQ(TextOf(ExportPath()),
            "Number\tCode\tName\tMaker\tYear\tNote\t\r\n"
            "1\ta b  a\ta b  b\ta b  c\ta b  d\ta b  e\t\r\n");
}

TEST_F(ListTableExportTest, NothingMarkedReplacesAnOldTableWithTheHeadingOnly) {
  Touch(ExportPath());
  // The old content is longer than the heading, so a table written over it without cutting the
  // file would leave a tail of x.
  ASSERT_TRUE(platform::fs::WriteFileAtomically(ExportPath(), std::string(500, 'x')));
  Entry(kGeneralSet, 0, "E0", {});
  // Two unmarked rows make a list that is not empty. That is enough to write the heading and
  // report completion, unlike a list with no rows.
  Hit(0, 0, 0, kGeneralSet, false);
  Hit(1, 0, 0, kGeneralSet, false);
  ExportHitListTable({1, 0, 0});
  EXPECT_EQ(TextOf(ExportPath()), "Number\tCode\tName\tMaker\tYear\tNote\t\r\n");
  EXPECT_EQ(Shown(), std::vector<std::string>{"File Export Completed."});
}

TEST_F(ListTableExportTest, EmptyListsTouchNoFile) {
  Touch(ExportPath());
  ASSERT_TRUE(platform::fs::WriteFileAtomically(ExportPath(), std::string_view("old")));
  // No rows and no marks were set, so each call ends with its message before the old file is
  // replaced.
  ExportHitListTable({1, 1, 1});
  ExportMeasureListTable({1, 1, 1});
  EXPECT_EQ(TextOf(ExportPath()), "old");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Output Data Nothing!!", "Output Data Nothing!!"}));
}

TEST_F(ListTableExportTest, AFileThatCannotBeWrittenIsReportedNeverCompleted) {
  std::filesystem::remove_all(Host(core::DataFolder + "\\csv"));
  Entry(kGeneralSet, 0, "E0", {});
  Hit(0, 0, 0, kGeneralSet, true);
  // Both lists get a marked, readable row. Otherwise the calls would stop at the message for an
  // empty list and never try to open the file.
  core::MeasureBrowserList.marks = {1};
  MeasureFile(1);
  ExportHitListTable({1, 1, 1});
  ExportMeasureListTable({1, 1, 1});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't Open Result !!", "Can't Open Result !!"}));
  EXPECT_FALSE(platform::fs::FileExists(ExportPath()));
}

TEST_F(ListTableExportTest, MeasureListWritesEveryMarkedMainRecordInStoredTextureOrder) {
  MeasureFile(3);
  core::MeasureConditions.MeasureType = 3;           // image companions in use, but none beside this file
  // Marks 1 and 2 select records that exist. Mark 4 points past the three records of the file and
  // is the one entry the message counts.
  core::MeasureBrowserList.marks = {0, 1, 1, 0, 1};  // the fifth lies beyond the file
  ExportMeasureListTable({1, 0, 1});
  EXPECT_EQ(TextOf(ExportPath()), Golden("measure_list_table.txt"));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("1 entries could not be read"), std::string::npos);
}

}  // namespace
}  // namespace database::testing
