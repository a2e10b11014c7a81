// The editor's field table and record life cycle over a real primary-data folder: what a
// field shows, what committing a text stores, and which bytes Save changes.

#include "gui/primarydata/record_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/primary_editor_state.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/bytes/bytes.h"

namespace gui::primarydata {
namespace {

using platform::bytes::ByteReader;

// The helpers reach a field by its control id but read the record by byte offset. A wrong offset
// in the field table therefore shows up here, where a mere Commit and Show round trip would agree
// with itself.
class PrimaryFieldsTest : public testing::PrimaryFolderTest {
 protected:
  // The folder has to be set up before the editor opens on it. Tests that select nothing rely on
  // OpenEditor leaving kind 0 and colorant 0 current.
  void SetUp() override {
    PrimaryFolderTest::SetUp();
    OpenEditor();
  }

  // Stores the text for the kind now selected and returns what the field shows afterwards, so
  // SelectKind decides which record part is written. An unknown id fails the test and gives an
  // empty text instead of following a null pointer.
  static std::string Commit(int id, const std::string& text) {
    const RecordField* f = FindRecordField(id);
    EXPECT_NE(f, nullptr) << id;
    return f ? CommitField(*f, core::PrimaryEditor.Kind, text) : std::string();
  }
  // The argument shown is the text the field has now, which ShowField may hand back for a field
  // the kind leaves alone. The default "old" keeps such a field apart from one that is really
  // emptied. Unlike Commit, an unknown id is not reported here.
  static std::string Show(int id, const std::string& shown = "old") {
    const RecordField* f = FindRecordField(id);
    return f ? ShowField(*f, core::PrimaryEditor.Kind, shown) : std::string();
  }
  static double F64(int kind, RecordPart part, std::size_t offset) {
    return ByteReader(RecordPartBytes(kind, part)).F64(offset);
  }
  static float F32(int kind, RecordPart part, std::size_t offset) {
    return ByteReader(RecordPartBytes(kind, part)).F32(offset);
  }
  static std::int16_t I16(int kind, RecordPart part, std::size_t offset) {
    return ByteReader(RecordPartBytes(kind, part)).I16(offset);
  }

  // Every file of the primary-data folder with its bytes.
  std::map<std::string, std::vector<std::uint8_t>> Snapshot() const {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Expects the folder to hold plain files only, as each entry is asked for its size and then
    // read whole. File names serve as keys, so two snapshots can be paired by name.
    for (const auto& e : std::filesystem::directory_iterator(Host(core::DataPathTable.cldataPath).parent_path())) {
      std::vector<std::uint8_t>& bytes = files[e.path().filename().string()];
      bytes.resize(std::filesystem::file_size(e.path()));
      std::ifstream(e.path(), std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    }
    return files;
  }
};

TEST_F(PrimaryFieldsTest, NumbersAreReformattedAndKeptAsShown) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  // The leading number is used and the rest ignored, as "3.7kg" gives 3.7; a text without a number
  // counts as 0. Each field has its own format: three decimals for 1148, two for 1150 and 1263,
  // none for 1302.
  const Case cases[] = {
      {1148, "1.5", "  1.500"}, {1148, "2.5e1", " 25.000"}, {1148, "", "  0.000"},
      {1148, "abc", "  0.000"}, {1148, "3.7kg", "  3.700"}, {1150, "12.346", "12.35"},
      {1263, "0.3333", "0.33"}, {1302, " 42x", "42"},       {1304, "2", "  2.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Commit(c.id, c.typed), c.shown) << c.id << " " << c.typed;

  Commit(1148, "1.5");
  EXPECT_EQ(F64(0, RecordPart::kMain, 19912), 1.5);
  // The record takes the rounded value that is shown, 12.35, and not the typed 12.346.
  Commit(1150, "12.346");
  EXPECT_EQ(F32(0, RecordPart::kMain, 19960), 12.35f) << "thickness is single precision";
  Commit(1263, "0.3333");
  EXPECT_EQ(F32(0, RecordPart::kSide, 64), 0.33f);
  EXPECT_EQ(Show(1263), "   0.33") << "the display's format is wider than the commit's";
  EXPECT_EQ(Show(1148), "  1.500");
}

TEST_F(PrimaryFieldsTest, ParentCountsFromOneAndStoresMinusOneForNone) {
  EXPECT_EQ(Commit(1301, "7"), "7");
  // The stored index counts from 0, so the 7 on screen is 6 in the record, and 1 to 100 is the
  // accepted range.
  EXPECT_EQ(I16(0, RecordPart::kSide, 112), 6);
  EXPECT_EQ(Show(1301), "7");
  EXPECT_EQ(Commit(1301, "007"), "7");
  EXPECT_EQ(Commit(1301, "100"), "100");
  for (const char* none : {"0", "101", "", "x", "-3", "99999"}) {
    // A valid parent goes in first, so that each refused text has to replace the stored 4 with -1
    // instead of finding -1 already there.
    Commit(1301, "5");
    EXPECT_EQ(Commit(1301, none), "") << none;
    EXPECT_EQ(I16(0, RecordPart::kSide, 112), -1) << none;
    EXPECT_EQ(Show(1301), "") << none;
  }
}

TEST_F(PrimaryFieldsTest, TextsStayInsideTheirFields) {
  // Stored as 4, this is a sentinel: an Info text written past its end would overwrite it.
  Commit(1301, "5");
  const std::string forty(40, 'i');
  EXPECT_EQ(Commit(1300, forty), forty) << "the field keeps what was typed";
  EXPECT_EQ(Show(1300), std::string(32, 'i')) << "the record holds 32 bytes without terminator";
  EXPECT_EQ(I16(0, RecordPart::kSide, 112), 4) << "a full Info does not run into Parent";
  // The text is 33 bytes long. Cutting it at 32 would leave half a character, so the whole
  // character is dropped and 31 bytes remain.
  Commit(1300, std::string(31, 'i') + "\xC3\xA9");  // a two-byte character across the 32nd byte
  EXPECT_EQ(Show(1300), std::string(31, 'i'));
  Commit(1147, std::string(80, 'n'));
  EXPECT_EQ(Show(1147), std::string(63, 'n'));
  // A short name after a long one: nothing of the old 63 bytes may show behind it.
  Commit(1147, "Red");
  EXPECT_EQ(Show(1147), "Red");
}

TEST_F(PrimaryFieldsTest, EachKindWritesItsOwnRecordPart) {
  SelectKind(1);
  // The level has the same offset, 19912, in the main and the second record, so both are read: the
  // value must be in one and still be zero in the other.
  Commit(1183, "4");  // metallic C01 "Conq. 1": the second record's first level
  EXPECT_EQ(F64(1, RecordPart::kSecond, 19912), 4.0);
  EXPECT_EQ(F64(1, RecordPart::kMain, 19912), 0.0);
  Commit(1172, "9");  // EB1 "Conq. 1" in the main record
  EXPECT_EQ(F64(1, RecordPart::kMain, 29904), 9.0);
  // Each EB row takes two doubles, so "Conq. 2" of EB2 lies 16 + 8 = 24 bytes after "Conq. 1" of
  // EB1: 29904 + 24 = 29928.
  Commit(1179, "8");  // EB2 "Conq. 2"
  EXPECT_EQ(F64(1, RecordPart::kMain, 29928), 8.0);
  EXPECT_EQ(Commit(1284, "3"), "  3.000") << "no EB4 for metallic, but the text is formatted";
  EXPECT_EQ(F64(1, RecordPart::kExtra, 49608), 0.0);
  EXPECT_EQ(Show(1284), "");
  EXPECT_EQ(Show(1186), "") << "metallic has no C04";

  SelectKind(2);
  Commit(1290, "6");  // pearl EB4 PVC
  EXPECT_EQ(F32(2, RecordPart::kExtra, 49884), 6.0f);
  EXPECT_EQ(Show(1289), "  0.000");
  EXPECT_EQ(Show(1290), "  6.000");
  EXPECT_EQ(F32(1, RecordPart::kExtra, 49884), 0.0f) << "metallic buffers untouched";

  SelectKind(0);
  Commit(1173, "2");  // absorption EB1 "Conq. 2" in the mix record
  EXPECT_EQ(F64(0, RecordPart::kMix, 44656), 2.0);
  EXPECT_EQ(Show(1242, "0.55"), "0.55") << "absorption leaves the flop-control Gloss text as it was";

  SelectKind(3);
  // 1.25 is exact in binary and so a tie at one decimal; the formatted text is 1.2, and that text
  // is what gets stored.
  Commit(1272, "1.25");
  EXPECT_EQ(F32(3, RecordPart::kMain, 39892), 1.2f) << "G.C01 keeps the one decimal shown";
  // C06 is the sixth step, five doubles of 8 bytes after the first, hence the offset of 40.
  Commit(1188, "60");  // C06 "Conq. 1"
  EXPECT_EQ(F64(3, RecordPart::kMain, 39752 + 40), 60.0);
  EXPECT_EQ(Show(1172), "") << "flop control has no EB rows";
}

TEST_F(PrimaryFieldsTest, DefaultsChangeOnlyConcentrations) {
  SelectKind(3);
  // Both values differ from zero beforehand: the concentration has to be reset by the defaults,
  // while the thickness has to survive them.
  Commit(1188, "60");
  Commit(1197, "20");  // C01 thickness
  SetDefaultConcentrations(3);
  EXPECT_EQ(Show(1148), "  0.000");
  EXPECT_EQ(Show(1151), " 10.000");
  EXPECT_EQ(Show(1190), " 75.000");
  EXPECT_EQ(Show(1187), "  0.000") << "C05 to C07 go to 0/0";
  EXPECT_EQ(Show(1188), "  0.000");
  EXPECT_EQ(Show(1197), "20.00");

  SelectKind(2);
  SetDefaultConcentrations(2);
  EXPECT_EQ(Show(1295), " 37.500");
  EXPECT_EQ(Show(1284), " 37.500");
  EXPECT_EQ(Show(1179), " 25.000");
}

TEST_F(PrimaryFieldsTest, SaveChangesTheFilesOnlyAtTheEditedField) {
  SelectKind(1);
  // A colorant other than 0 makes the record number count in the file offset, so a write to the
  // wrong record would be noticed.
  GoToColorant(6);
  const auto before = Snapshot();
  ASSERT_FALSE(before.empty());
  Commit(1183, "1.5");
  core::BaseDataReady.store(1);
  ASSERT_TRUE(SaveColorant());
  EXPECT_EQ(core::BaseDataReady.load(), 0) << "the constants no longer match the files";
  const auto after = Snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before) {
    const auto& now = after.at(name);
    // Must stop the test on a difference, since the comparisons below take the length from the old
    // bytes and would read past the end of a shorter new file.
    ASSERT_EQ(now.size(), bytes.size()) << name;
    // Here first is the index of the first changed byte and last is one past the final changed
    // byte. For an unchanged file first equals the size and last is 0.
    const auto first = std::mismatch(bytes.begin(), bytes.end(), now.begin()).first - bytes.begin();
    const auto last = bytes.rend() - std::mismatch(bytes.rbegin(), bytes.rend(), now.rbegin()).first;
    if (name == "emdata_A.dat") {
      const std::ptrdiff_t field = 6 * core::kEffectASize + 19912;
      EXPECT_GE(first, field);
      EXPECT_LE(last, field + 8) << "only the eight bytes of the level changed";
      // Only this check catches a file that was not written at all: first is then the file size
      // and last 0, which passes both bounds above.
      EXPECT_LT(first, last);
    } else {
      EXPECT_EQ(first, static_cast<std::ptrdiff_t>(bytes.size())) << name << " changed";
    }
  }
  EXPECT_EQ(F64(1, RecordPart::kSecond, 19912), 1.5) << "read back after the write";
}

TEST_F(PrimaryFieldsTest, AFailedSaveKeepsTheEditsAndReportsFailure) {
  Commit(1148, "7");
  std::filesystem::remove(Host(core::DataPathTable.cldataPath));
  std::filesystem::create_directory(Host(core::DataPathTable.cldataPath));  // cannot be opened as a file
  // Set to 1 so that the reset is visible: the constants count as outdated even when the save
  // fails.
  core::BaseDataReady.store(1);
  EXPECT_FALSE(SaveColorant());
  EXPECT_EQ(core::BaseDataReady.load(), 0);
  EXPECT_EQ(Show(1148), "  7.000");
}

TEST_F(PrimaryFieldsTest, ClearWritesAnEmptyColorantWithoutParent) {
  Commit(1148, "7");
  Commit(1301, "3");
  // Saving first puts non-empty values into the file, so the reload at the end can tell a cleared
  // record on disk from one cleared only in memory.
  ASSERT_TRUE(SaveColorant());
  ASSERT_TRUE(ClearColorant());
  EXPECT_EQ(Show(1148), "  0.000");
  EXPECT_EQ(Show(1301), "");
  ReloadColorant();
  EXPECT_EQ(I16(0, RecordPart::kSide, 112), -1) << "the file holds the cleared record";
}

TEST_F(PrimaryFieldsTest, StepsStopAtTheEndsWithoutReading) {
  EXPECT_FALSE(StepColorant(-1));
  EXPECT_EQ(core::PrimaryEditor.Number, 0);
  Commit(1148, "5");
  EXPECT_TRUE(GoToColorant(99));
  EXPECT_EQ(Show(1148), "  0.000") << "changing colorant drops unsaved edits";
  // The unsaved 5 is the probe: any re-read of the record would bring back the stored zero.
  // Colorant 99 is the last, so the step upwards is refused and the edit stays.
  Commit(1148, "5");
  EXPECT_FALSE(StepColorant(+1));
  EXPECT_EQ(Show(1148), "  5.000") << "nothing was re-read at 99";
  // The result tells whether the mode changed; mode 0 is already current, so it is false.
  // Selecting another kind then puts both mode and colorant back to 0.
  EXPECT_FALSE(SetPanelMode(0));
  EXPECT_TRUE(SetPanelMode(1));
  SelectKind(1);
  EXPECT_EQ(core::PrimaryEditor.PanelMode, 0);
  EXPECT_EQ(core::PrimaryEditor.Number, 0);
}

}  // namespace
}  // namespace gui::primarydata
