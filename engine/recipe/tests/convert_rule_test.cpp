/*
 * Checks the rule that maps source colorants to target colorants, from looking up targets to
 * editing and saving the rule. The record buffer holds the rule, while the edit state holds the
 * marks of the one row being edited. Loading a row sets the marks, toggling changes them, and
 * picking another source, switching category or saving writes them back to the buffer. The source
 * list sorts, the cap on amounts and the folder lookup are checked beside this. Both buffer and
 * edit state are global, so the fixture resets them before each test.
 */
#include "engine/recipe/convert_rule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tests/data_test_support.h"
#include "platform/bytes/bytes.h"

namespace engine {
namespace {

// Starts from a rule without targets, on top of the data folder that the base fixture provides.
class ConvertRuleTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
    // Clearing sets the targets to -1. Zeros alone would not do, because 0 is a valid target
    // number.
    ClearConvertRule(core::ConvertRuleRecordBuffer);
    ResetConvertRuleEdit();
  }
  // A row is five 16-bit numbers, so row 5, place 1 lies (5 x 5 + 1) x 2 = 52 bytes into its
  // category. Places beyond the given targets keep their old value, and more than five would run
  // into the next row.
  static void SetRow(int category, int row, std::vector<int> targets) {
    platform::bytes::ByteWriter w(core::ConvertRuleRecordBuffer);
    for (std::size_t k = 0; k < targets.size(); ++k)
      w.I16(kColorantMapOffset[category] + (row * 5 + k) * 2, static_cast<std::int16_t>(targets[k]));
  }
  // Returns five entries in stored order, with -1 for the free places, so tests can check the
  // padding too.
  static std::vector<int> Row(ConstConvertRule rule, int category, int row) {
    std::vector<int> out;
    for (int k = 0; k < 5; ++k) out.push_back(RuleTarget(rule, category, row, k));
    return out;
  }
  // Every source colorant named, but those the test leaves nameless.
  static void NameSources() {
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 100; ++id) core::ConvertPaintSystems[0].name[c][id][0] = 'C';
  }
};

TEST_F(ConvertRuleTest, TheMapGivesEachTargetOnceAscendingWithinTheGroupCap) {
  SetRow(0, 3, {4, 9});
  SetRow(0, 5, {9, 2});
  // Target 9 occurs in both rows but is returned once.
  EXPECT_EQ(MapConvertGroup(core::ConvertRuleRecordBuffer, 0, {3, 5}), (std::vector<int>{2, 4, 9}));
  SetRow(1, 0, {17});
  EXPECT_EQ(MapConvertGroup(core::ConvertRuleRecordBuffer, 1, {0}), (std::vector<int>{17}));
  SetRow(0, 6, {30, 21, 12, 11, 10});
  // The three rows hold eight different targets; group 0 keeps the six lowest, so 21 and 30 fall
  // away. Group 2 below keeps three.
  EXPECT_EQ(MapConvertGroup(core::ConvertRuleRecordBuffer, 0, {3, 5, 6}), (std::vector<int>{2, 4, 9, 10, 11, 12}));
  SetRow(2, 1, {8, 7, 6, 5});
  EXPECT_EQ(MapConvertGroup(core::ConvertRuleRecordBuffer, 2, {1}), (std::vector<int>{5, 6, 7}));
  // Rows without targets, source numbers out of range and targets out of range add nothing.
  SetRow(3, 2, {150, -1, 99});
  // The -1 in the middle does not end the row: 99 behind it is still found.
  EXPECT_EQ(MapConvertGroup(core::ConvertRuleRecordBuffer, 3, {2, 4, -1, 100}), (std::vector<int>{99}));
  // A record cleared to zero maps every colorant to target 0.
  std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
  EXPECT_EQ(MapConvertGroup(core::ConvertRuleRecordBuffer, 0, {42}), (std::vector<int>{0}));
}

TEST_F(ConvertRuleTest, AmountsAboveOneHundredScaleDown) {
  double over[4] = {50, 50, 20, 5};  // 125
  // The factor is 100 / 125 = 0.8, which turns 50 into 40 and keeps the proportions.
  CapAmountsAt100(over, 4);
  EXPECT_DOUBLE_EQ(over[0] + over[1] + over[2] + over[3], 100.0);
  EXPECT_DOUBLE_EQ(over[0], 40.0);
  double exact[2] = {60, 40};
  CapAmountsAt100(exact, 2);
  EXPECT_EQ(exact[0], 60.0);
  EXPECT_EQ(exact[1], 40.0);
}

TEST_F(ConvertRuleTest, TheEditedRowIsStoredAscendingWhenAnotherSourceIsPicked) {
  SetRow(0, 0, {0});
  LoadEditedRow(core::ConvertRuleRecordBuffer, 0);
  ASSERT_EQ(core::ConvertRuleEditState.targetSelected[0], 1);  // a zeroed rule's row 0 names target 0
  ToggleRuleTarget(0);
  for (int t : {7, 3, 12}) ASSERT_TRUE(ToggleRuleTarget(t));
  // Picking refuses a source without a name, so names must be present before the picks below.
  NameSources();
  EXPECT_FALSE(PickRuleSource(core::ConvertRuleRecordBuffer, 0));  // already current
  // Picking first stores the marks in row 0, sorted and padded with -1, then loads the empty row
  // 4.
  ASSERT_TRUE(PickRuleSource(core::ConvertRuleRecordBuffer, 4));
  EXPECT_EQ(core::ConvertRuleEditState.currentSource, 4);
  EXPECT_EQ(Row(core::ConvertRuleRecordBuffer, 0, 0), (std::vector<int>{3, 7, 12, -1, -1}));
  EXPECT_EQ(core::ConvertRuleEditState.targetSelected[7], 0);

  // A sixth target is refused and the five stay; freeing one lets another in.
  for (int t : {1, 2, 3, 4, 5}) ASSERT_TRUE(ToggleRuleTarget(t));
  EXPECT_FALSE(ToggleRuleTarget(6));
  EXPECT_EQ(core::ConvertRuleEditState.targetSelected[6], 0);
  // The first toggle takes 5 out, which brings the count down to four, so 6 now fits.
  EXPECT_TRUE(ToggleRuleTarget(5));
  EXPECT_TRUE(ToggleRuleTarget(6));

  // Switching the category stores the row first and comes back at row 0.
  ASSERT_TRUE(SwitchRuleCategory(core::ConvertRuleRecordBuffer, 1));
  EXPECT_EQ(Row(core::ConvertRuleRecordBuffer, 0, 4), (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_FALSE(SwitchRuleCategory(core::ConvertRuleRecordBuffer, 1));
  ASSERT_TRUE(SwitchRuleCategory(core::ConvertRuleRecordBuffer, 0));
  EXPECT_EQ(core::ConvertRuleEditState.currentSource, 0);
  EXPECT_EQ(core::ConvertRuleEditState.targetSelected[3], 1);  // row 0 again: 3, 7, 12
  EXPECT_EQ(core::ConvertRuleEditState.targetSelected[1], 0);

  // An unnamed source colorant is not picked.
  const auto& e = core::ConvertRuleEditState;
  // The argument of a pick is a position in the visible list, so the colorant is found through
  // sourceFirst and sourceOrder.
  core::ConvertPaintSystems[0].name[e.category][e.sourceOrder[e.sourceFirst + 9]][0] = '\0';
  EXPECT_FALSE(PickRuleSource(core::ConvertRuleRecordBuffer, 9));
  // The paint system names are global; left in place they would reach later tests.
  std::memset(&core::ConvertPaintSystems[0].name, 0, sizeof core::ConvertPaintSystems[0].name);
}

TEST_F(ConvertRuleTest, SaveWritesTheRuleAtItsRecordAndClearEmptiesIt) {
  Zeros(core::DataPathTable.ConvertPath, core::kConvertRuleRecordSize, 100);
  core::ConvertRuleEditState.CurrentRuleNumber = 7;
  std::strcpy(reinterpret_cast<char*>(core::ConvertRuleRecordBuffer), "Solvent to water");
  for (int t : {7, 3, 12}) ToggleRuleTarget(t);
  // Set directly instead of by picking, which would store the marks in row 0 and load another row.
  // Saving now puts them in row 2.
  core::ConvertRuleEditState.currentSource = 2;
  ASSERT_EQ(SaveEditedRule(), 0);
  EXPECT_STREQ(core::ConvertRuleNames[7], "Solvent to water");
  const std::vector<std::uint8_t> file = Bytes(core::DataPathTable.ConvertPath);
  ASSERT_EQ(file.size(), 100u * core::kConvertRuleRecordSize);
  platform::bytes::ByteReader r(file);
  // Record 7, then the map of category 0, then two rows of 5 x 2 bytes.
  const std::size_t row = 7 * core::kConvertRuleRecordSize + kColorantMapOffset[0] + 2 * 5 * 2;
  const int expected[5] = {3, 7, 12, -1, -1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r.I16(row + k * 2), expected[k]) << k;
  EXPECT_EQ(r.Text(7 * core::kConvertRuleRecordSize, 64), "Solvent to water");
  // The same place in record 0 still holds the zero from the file's creation, so the save did not
  // write there.
  EXPECT_EQ(r.I16(kColorantMapOffset[0] + 2 * 5 * 2), 0);  // rule 0 untouched

  ASSERT_EQ(ClearEditedRule(), 0);
  EXPECT_EQ(core::ConvertRuleEditState.targetSelected[3], 0);
  const std::vector<std::uint8_t> cleared = Bytes(core::DataPathTable.ConvertPath);
  platform::bytes::ByteReader c(cleared);
  EXPECT_EQ(c.I16(row), -1);
  // Byte 199 x 10 + 8 is the last place of row 199, so clearing reaches beyond the 100 source
  // numbers that the lookup accepts.
  EXPECT_EQ(c.I16(7 * core::kConvertRuleRecordSize + kColorantMapOffset[3] + 199 * 10 + 8), -1);
  // Reserved bytes are cleared to 0, not to -1 like the targets.
  EXPECT_EQ(c.U8(7 * core::kConvertRuleRecordSize + kRuleReservedOffset[2] + 17), 0);
}

TEST_F(ConvertRuleTest, TheSourceListSorts) {
  core::ConvertRuleEditRecord& e = core::ConvertRuleEditState;
  SortRuleSourcesBySequence();
  EXPECT_EQ(e.sourceOrder[0], 0);
  EXPECT_EQ(e.sourceOrder[99], 99);
  // Calling the same sort again reverses its direction.
  SortRuleSourcesBySequence();
  EXPECT_EQ(e.sourceOrder[0], 99);
  EXPECT_EQ(e.sourceOrder[99], 0);

  static char names[100][64] = {};
  std::strcpy(names[4], "Red");
  std::strcpy(names[9], "Blue");
  std::strcpy(names[2], "Yellow");
  // The sorts rearrange the current list, so it is put back in number order to make the start
  // known.
  for (int i = 0; i < 100; ++i) e.sourceOrder[i] = i;
  SortRuleSourcesByName(names);  // ascending, unnamed last
  EXPECT_EQ(e.sourceOrder[0], 9);
  EXPECT_EQ(e.sourceOrder[1], 4);
  EXPECT_EQ(e.sourceOrder[2], 2);
  SortRuleSourcesByName(names);  // descending: unnamed compare lowest
  EXPECT_EQ(e.sourceOrder[0], 2);
  EXPECT_EQ(e.sourceOrder[2], 9);

  static double lab[100][3] = {};
  // Tells missing data from a real colour: an L*a*b* of zeros would otherwise count as grey, with
  // key 900.
  static bool has[100] = {};
  // A key is 100 x group + L*, here 5 x 100 + 50.
  lab[1][0] = 50, lab[1][1] = 30, lab[1][2] = 10;   // red-ish: group 5, key 550
  lab[3][0] = 70, lab[3][1] = -30, lab[3][2] = 10;  // green: group 3, key 370
  lab[5][0] = 20, lab[5][1] = 1, lab[5][2] = 1;     // grey: group 9, key 920
  has[1] = has[3] = has[5] = true;
  for (int i = 0; i < 100; ++i) e.sourceOrder[i] = i;
  SortRuleSourcesByColour(lab, has);  // flag 0: descending, no data (key 0) last
  EXPECT_EQ(e.sourceOrder[0], 5);
  EXPECT_EQ(e.sourceOrder[1], 1);
  EXPECT_EQ(e.sourceOrder[2], 3);
  SortRuleSourcesByColour(lab, has);  // flag 1: ascending, no data (key 10,000) last
  EXPECT_EQ(e.sourceOrder[0], 3);
  EXPECT_EQ(e.sourceOrder[2], 5);
}

TEST_F(ConvertRuleTest, AMarkerFileNamesItsFolder) {
  EXPECT_EQ(FolderOfPaintSystemMarker("C:\\Corvane\\Water\\A.pit"), "C:\\Corvane\\Water");
  EXPECT_EQ(FolderOfPaintSystemMarker("/data/systems/B.pit"), "/data/systems");
  EXPECT_EQ(FolderOfPaintSystemMarker("C:\\Corvane\\Water\\AB.pit"), "");  // not a one-letter marker
  EXPECT_EQ(FolderOfPaintSystemMarker("A.pit"), "");
  EXPECT_EQ(FolderOfPaintSystemMarker("C:\\x\\A.txt"), "");
  // The two bytes are one accented letter in UTF-8, so the one-letter rule counts characters, not
  // bytes.
  EXPECT_EQ(FolderOfPaintSystemMarker("C:\\x\\\xc3\xa9.pit"), "C:\\x");
}

}  // namespace
}  // namespace engine
