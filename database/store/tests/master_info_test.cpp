// Master information lists and the whole-set maintenance routines.

#include "database/store/master_info.h"

#include <cstring>

#include "core/data/records/master_files.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

class MasterInfoTest : public DatabaseTest {
 protected:
  // Reads the list file that WriteDatabaseMasterInfo leaves in the Information folder; without
  // that file the result is an empty string.
  static std::string Info() { return TextOf(core::DataFolder + "\\Information\\DBMasterInfo.txt"); }
};

TEST_F(MasterInfoTest, PairListIsDistinctAndSorted) {
  const char* pairs[][2] = {{"B", "x"}, {"A", "y"}, {"B", "x"}, {"A", "b"}};
  // The first element of each pair goes into header text 4 and the second into text 2, and the
  // list prints them in that order. The repeated B/x collapses to one line, and the two A lines
  // are ordered by their second key: b before y.
  for (int e = 0; e < 4; ++e) PutEntry(e, {"", pairs[e][1], "", pairs[e][0], ""}, {StepSpec{}});
  ASSERT_EQ(WriteDatabaseMasterInfo(1, 3, 2), 0);
  EXPECT_EQ(Info(), "A\tb\r\nA\ty\r\nB\tx\r\n");
}

TEST_F(MasterInfoTest, PairKeysAreTheirFirst20Characters) {
  // Both keys agree up to the letter U and differ in character 22. Cut to 20 characters they end
  // at T and become the same pair, so one line remains.
  PutEntry(0, {"", "k", "", "ABCDEFGHIJKLMNOPQRSTU1", ""}, {StepSpec{}});
  PutEntry(1, {"", "k", "", "ABCDEFGHIJKLMNOPQRSTU2", ""}, {StepSpec{}});
  ASSERT_EQ(WriteDatabaseMasterInfo(1, 3, 2), 0);
  EXPECT_EQ(Info(), "ABCDEFGHIJKLMNOPQRST\tk\r\n");
  // Without the header file the texts cannot be read, and the call reports -1 instead of writing
  // an empty list.
  std::filesystem::remove(Host(SetFile("DBH.dat")));
  EXPECT_EQ(WriteDatabaseMasterInfo(1, 3, 2), -1);
}

TEST_F(MasterInfoTest, KeyColumnsHoldDistinctSortedKeys) {
  PutEntry(0, {"T1", "", "ZX-10", "", ""}, {StepSpec{}});
  PutEntry(1, {"T1", "", "AB-02", "", ""}, {StepSpec{}, StepSpec{}});
  PutEntry(2, {"T2", "", "ZX-10", "", ""}, {StepSpec{}});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  // Filling the table with a visible letter shows whether the call clears it: row 0 is checked
  // beyond its keys, and row 2, after the last key, must start with zero.
  std::memset(core::DbMasterTable, 0x41, sizeof core::DbMasterTable);
  ASSERT_EQ(WriteDatabaseMasterInfo(2, 0, 0), 0);
  // The first column holds the distinct third texts (AB-02, ZX-10) and the second, 13 bytes into
  // the row, the distinct first texts (T1, T2). Each column is sorted by itself, so a row does not
  // describe one entry: row 1 pairs ZX-10 with T2 although entry 0 has it with T1.
  EXPECT_EQ(DBMasterColumnCounts[0], 2);
  EXPECT_EQ(DBMasterColumnCounts[1], 2);
  EXPECT_EQ(DBMasterColumnCounts[2], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(core::DbMasterTable[0]), "AB-02");
  EXPECT_STREQ(reinterpret_cast<const char*>(core::DbMasterTable[1]), "ZX-10");
  EXPECT_STREQ(reinterpret_cast<const char*>(core::DbMasterTable[1] + 13), "T2");
  EXPECT_EQ(core::DbMasterTable[2][0], 0);
  EXPECT_EQ(core::DbMasterTable[0][65], 0);  // the table was cleared
}

TEST_F(MasterInfoTest, LinePerIndexedStepThatIsNotDeleted) {
  StepSpec deleted;
  // Status 9 marks a deleted step. It sits between two live ones, so the list must skip it and
  // still go on to the third.
  deleted.status = 9;
  DBHeader3Record items{};
  // The first 16-character item and a late 64-character one are filled. Items left empty still
  // write their tab, so W4 stays in its own column.
  std::strcpy(items.item16[0], "I0");
  std::strcpy(items.item64[4], "W4");
  PutEntry(0, {"t1", "t2", "t3", "t4", "t5"}, {StepSpec{}, deleted, StepSpec{}}, &items);
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  ASSERT_EQ(WriteDatabaseMasterInfo(0, 0, 0), 0);
  // Text 3 leads the line, followed by texts 1, 2, 4 and 5. Both live steps belong to the same
  // entry, so their lines are identical.
  const std::string line = "t3\tt1\tt2\tt4\tt5\tI0\t\t\t\t\t\t\t\t\tW4\r\n";
  EXPECT_EQ(Info(), line + line);
}

TEST_F(MasterInfoTest, HeaderTextsMoveByTheMapping) {
  PutEntry(0, {"one", "two", "three", "four", "five"}, {StepSpec{}});
  // Texts 1 and 3 trade places while the others stay. In the header record text 1 starts at byte
  // 0, text 2 at 64, text 3 at 96 and text 5 at 192.
  RearrangeHeaderTexts({2, 1, 0, 3, 4});
  // Reads the file anew on each call, since the move happens on disk. Header records are 21444
  // bytes long, so entry 1 starts at byte 21444.
  auto text = [&](int entry, std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(Bytes(SetFile("DBH.dat")).data()) + 21444 * entry + offset);
  };
  EXPECT_EQ(text(0, 0), "three");
  EXPECT_EQ(text(0, 96), "one");
  // A 40-character text fits the field of text 1 but not the 32-byte field of text 2, where 31
  // characters and the terminator remain.
  const std::string forty(40, 'L');
  PutEntry(1, {forty, "b", "c", "d", "e"}, {StepSpec{}});
  // The 9 lies outside the five texts 0 to 4.
  RearrangeHeaderTexts({1, 0, 2, 3, 9});
  EXPECT_EQ(text(1, 64), std::string(31, 'L'));
  EXPECT_EQ(text(1, 0), "b");
  EXPECT_EQ(text(1, 192), "");  // text 5 was dropped
}

TEST_F(MasterInfoTest, AppendFolderCarriesStepZeroWithRenumberedFlopColorants) {
  const std::string source = "D:\\LineB\\DataBase", destination = core::DataFolder + "\\DataBase";
  AppendSourceFolder = source;
  AppendDestinationFolder = destination;
  EXPECT_EQ(AppendFolderDatabase(), -1);  // both sets empty
  // Now the destination has an entry while the source files exist but are empty, which must still
  // fail.
  PutEntry(0, {"dest", "", "", "", ""}, {StepSpec{}});
  for (const char* f : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat"}) Touch(source + "\\" + f);
  EXPECT_EQ(AppendFolderDatabase(), -1);
  std::strcpy(DBReadingFolderTable[0], source.c_str());
  // Selector 10 is the reading folder in row 0, so PutEntry writes into the source set. The
  // selector must return to 0 before the append, because the checks afterwards read the main set.
  core::DBSetSelector = 10;
  StepSpec flops;
  // Three flop colorants with ids 5, 6 and 7. The append renumbers 5 to 7 and 6 to 5 and leaves 7,
  // so the step reads 7, 5, 7; the auxiliary id 6 has to follow and becomes 5.
  flops.formula = {{3, 5, 1.0f}, {3, 6, 2.0f}, {3, 7, 3.0f}};
  flops.aux = {{3, 6, 1.0f}};
  PutEntry(0, {"src", "", "", "", ""}, {flops, StepSpec{}});
  core::DBSetSelector = 0;
  ASSERT_EQ(AppendFolderDatabase(), 0);
  // The destination's own entry stays at 0 and the appended one becomes entry 1.
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 2);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 1, 0), 0);
  const std::vector<std::uint8_t> step(core::DBStepRecordBuffer, core::DBStepRecordBuffer + 20584);
  EXPECT_EQ(I32At(step, 2792), 7);
  EXPECT_EQ(I32At(step, 2796), 5);
  EXPECT_EQ(I32At(step, 2800), 7);
  EXPECT_EQ(I16At(std::vector<std::uint8_t>(core::DBCommentRecordBuffer, core::DBCommentRecordBuffer + 512), 256), 5);
  EXPECT_EQ(Bytes(StepFile(1)).size(), 20584u);  // only step 0
  // Index records are 240 bytes, with step tags from byte 60 at 18 bytes each. The checks look at
  // entry 1: step 0 must have a tag, step 1 none.
  const auto dbt = Bytes(SetFile("DBT.dat"));
  EXPECT_EQ(I16At(dbt, 240 + 60 + 18), 0);  // no tag for the step that did not come
  EXPECT_NE(I16At(dbt, 240 + 60), 0);
}

TEST_F(MasterInfoTest, SecondIndexFile) {
  std::memset(core::DBIndexRecordBuffer, 0, 240);
  PutI32(core::DBIndexRecordBuffer, 0, 99);
  Touch(SetFile("DBT2.dat"));
  // Writing record 2 into an empty file extends it to three records, 720 bytes.
  ASSERT_EQ(AccessSecondIndexRecord(1, 0, 2, 0), 0);
  EXPECT_EQ(Bytes(SetFile("DBT2.dat")).size(), 3u * 240u);
  // The buffer is cleared so that the 99 can only come from the file.
  std::memset(core::DBIndexRecordBuffer, 0, 240);
  ASSERT_EQ(AccessSecondIndexRecord(0, 0, 2, 0), 0);
  EXPECT_EQ(core::DBIndexRecordBuffer[0], 99);
  // Record 3 is past the end, operation 2 is neither read nor write, and selector 12 has no folder
  // path. All three fail without showing a message.
  EXPECT_EQ(AccessSecondIndexRecord(0, 0, 3, 0), -1);
  EXPECT_EQ(AccessSecondIndexRecord(2, 0, 2, 0), -1);
  core::DBSetSelector = 12;
  EXPECT_EQ(AccessSecondIndexRecord(0, 0, 2, 0), -1);
  EXPECT_TRUE(Shown().empty());
}

TEST(SplitFormulaLayers, TotalsByKind) {
  LayerSplitFormula in{};
  // The amounts are chosen so that every sum shows which groups went in: absorption adds to 21,
  // metallics to 30, pearls to 200 (the third slot is emptied below) and flops to 6000.
  for (int i = 0; i < 6; ++i) in.absorption_ids[i] = i, in.absorption_amounts[i] = 1.0 + i;  // 1..6
  for (int i = 0; i < 3; ++i) {
    in.metallic_ids[i] = i, in.metallic_amounts[i] = 10.0;
    in.pearl_ids[i] = i, in.pearl_amounts[i] = 100.0;
    in.flop_ids[i] = i, in.flop_amounts[i] = 1000.0 * (i + 1);
  }
  in.pearl_ids[2] = -1;  // an empty slot adds nothing
  // The 15 flags follow the slot order of six absorption, three metallic, three pearl and three
  // flop. Slots 9 to 14, pearls and flops, therefore lie in the second layer.
  for (int i = 0; i < 15; ++i) in.layer_flags[i] = i >= 9 ? 1 : 0;
  // Kinds 2 and 3 divide the absorption slots after the fourth, 1+2+3+4 = 10 against 5+6 = 11.
  // Kind 2 puts one flop in the first layer, kind 3 two. Kind 4 divides by the flags, giving 51
  // and 6200. Kind 5 totals nothing.
  const struct {
    int kind;
    double t1, t2;
  } cases[] = {
      {0, 21 + 30 + 200 + 6000, 0},         {1, 21 + 1000, 0},        {2, 10 + 1000, 11 + 30 + 200 + 5000},
      {3, 10 + 30 + 200 + 3000, 11 + 3000}, {4, 21 + 30, 200 + 6000}, {5, 0, 0},
  };
  for (const auto& c : cases) {
    LayerSplitFormula out{};
    SlotList slots{};
    // Starting at -1 makes an expected 0 prove that the call wrote the total.
    double t1 = -1, t2 = -1;
    SplitFormulaLayers(in, out, slots, t1, t2, 0, c.kind);
    EXPECT_DOUBLE_EQ(t1, c.t1) << c.kind;
    EXPECT_DOUBLE_EQ(t2, c.t2) << c.kind;
  }
  LayerSplitFormula out{};
  SlotList slots{};
  double t1, t2;
  SplitFormulaLayers(in, out, slots, t1, t2, 0, 1);
  EXPECT_EQ(out.metallic_ids[0], 0);  // not copied for a solid formula: left as it was
  EXPECT_EQ(out.flop_ids[0], 0);
  EXPECT_DOUBLE_EQ(out.flop_amounts[0], 1000.0);
  EXPECT_DOUBLE_EQ(out.flop_amounts[1], 0.0);
  // Kind 4 also fills the flat slot list: index 11 is the emptied third pearl and index 14 the
  // third flop.
  SplitFormulaLayers(in, out, slots, t1, t2, 0, 4);
  EXPECT_EQ(slots.ids[11], -1);
  EXPECT_DOUBLE_EQ(slots.amounts[14], 3000.0);
  LayerSplitFormula back{};
  // Mode 1 runs the other way and rebuilds the grouped formula, so it relies on the slots and
  // split formula left by the call before it.
  SplitFormulaLayers(back, out, slots, t1, t2, 1, 4);
  EXPECT_DOUBLE_EQ(back.flop_amounts[2], 3000.0);
  EXPECT_EQ(back.layer_flags[9], 1);
  // With mode 2 the first total is 0, although the same formula gives 6251 for kind 0 in mode 0.
  SplitFormulaLayers(in, out, slots, t1, t2, 2, 0);
  EXPECT_EQ(t1, 0.0);
}

}  // namespace
}  // namespace database::testing
