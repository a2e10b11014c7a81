// The pickers' headless list: the ALL list, the three orders, picks of empty rows, the
// multiple selection and the work list sent to an instrument.

#include "gui/pickers/picker_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/state/calc_launch_state.h"
#include "gui/pickers/tests/picker_fixture.h"

namespace gui::pickers {
namespace {

using testing::FillCurve;
using testing::Hue;
using testing::Name;

class PickerList : public testing::PickerTest {
 protected:
  static std::vector<int> Order(const ListState& s) {
    return std::vector<int>(s.DisplayOrder, s.DisplayOrder + s.EntryCount);
  }
};

TEST_F(PickerList, AllListHoldsTheCompleteColorantsThenOneBlankEntry) {
  // Nothing complete: only the blank entry, which picks no colorant.
  BuildAllMaterialList();
  ASSERT_EQ(EntryCount(core::kMasterPickAll), 1);
  EXPECT_EQ(EntryText(core::kMasterPickAll, 0), "0001:");
  const Pick blank = PickEntry(core::kMasterPickAll, 0);
  EXPECT_TRUE(blank.picked);
  EXPECT_EQ(blank.number, -1);
  EXPECT_EQ(blank.kind, -1);

  // An absorption colorant needs one of its two blocks; metallic both groups' block 0;
  // flop control both groups' block 1; a name always.
  Absorption(4, "Red", Hue::kRed, 0.5);
  Name(core::ColorantName[core::kAbsorption][5], "Unmeasured");
  Name(core::ColorantName[core::kMetallic][2], "Half metallic");
  FillCurve(core::EmLevelSpectraW[2][0], Hue::kGrey, 0.4);
  Name(core::ColorantName[core::kMetallic][3], "Metallic");
  FillCurve(core::EmLevelSpectraW[3][0], Hue::kGrey, 0.4);
  FillCurve(core::EmStepSpectraW[3][0], Hue::kGrey, 0.4);
  Name(core::ColorantName[core::kFlopControl][7], "Flop");
  FillCurve(core::FfLevelSpectraW[7][1], Hue::kGrey, 0.4);
  FillCurve(core::FfStepSpectraW[7][1], Hue::kGrey, 0.4);
  FillCurve(core::EmLevelSpectraW[9][0], Hue::kGrey, 0.4);  // data without a name
  FillCurve(core::EmStepSpectraW[9][0], Hue::kGrey, 0.4);
  BuildAllMaterialList();
  ASSERT_EQ(EntryCount(core::kMasterPickAll), 4);
  const int numbers[] = {4, 3, 7, -1}, categories[] = {0, 1, 3, -1};
  for (int e = 0; e < 4; ++e) {
    const Pick p = PickEntry(core::kMasterPickAll, e);
    EXPECT_EQ(p.number, numbers[e]) << e;
    EXPECT_EQ(p.kind, categories[e]) << e;
  }
  EXPECT_EQ(EntryText(core::kMasterPickAll, 1), "0002:  Metallic");
  EXPECT_EQ(EntryText(core::kMasterPickAll, 3), "0004:");
}

TEST_F(PickerList, RowsBeyondTheListPickNothing) {
  ListState s;
  OpenList(s, 3);
  EXPECT_EQ(EntryAt(s, 2), 2);
  EXPECT_EQ(EntryAt(s, 3), -1);
  s.TopRow = 2;
  EXPECT_EQ(EntryAt(s, 1), -1);
  core::MasterPickerArgs.PickedNumber = 77;
  EXPECT_FALSE(CommitPick(PickEntry(core::kMasterPickTarget, EntryAt(s, 1))));
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 77);
  // A colorant pick names its category too.
  EXPECT_TRUE(CommitPick(PickEntry(core::kMasterPickPearl, 12)));
  EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 12);
  EXPECT_EQ(core::MasterPickerArgs.PickedKind, core::kMasterPickPearl);
}

TEST_F(PickerList, SeqAndNameOrdersToggleTheirDirections) {
  Name(core::ColorantName[0][0], "b");
  Name(core::ColorantName[0][2], "a");
  Name(core::ColorantName[0][3], "\xE3\x81\x82");  // a multi-byte name sorts after ASCII bytes
  Name(core::ColorantName[0][4], "B");
  ListState s;
  OpenList(s, 6);
  s.TopRow = 2;
  SeqOrder(s);
  EXPECT_EQ(Order(s), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  SeqOrder(s);
  EXPECT_EQ(Order(s), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  NameOrder(s, core::kMasterPickAbsorption);
  const std::vector<int> ascending = Order(s);
  EXPECT_EQ(std::vector<int>(ascending.begin(), ascending.begin() + 4), (std::vector<int>{4, 2, 0, 3}));
  NameOrder(s, core::kMasterPickAbsorption);
  const std::vector<int> descending = Order(s);
  EXPECT_EQ(std::vector<int>(descending.begin(), descending.begin() + 4), (std::vector<int>{3, 0, 2, 4}));
  // Unnamed slots 1 and 5 end the list both ways; the first row stays where it was.
  for (const auto* order : {&ascending, &descending}) {
    EXPECT_TRUE((*order)[4] == 1 || (*order)[4] == 5);
    EXPECT_TRUE((*order)[5] == 1 || (*order)[5] == 5);
  }
  EXPECT_EQ(s.TopRow, 2);
}

TEST_F(PickerList, ColourOrderGroupsByHueThenLightness) {
  Work(0, "dark red", Hue::kRed, 0.3);
  Work(1, "light grey", Hue::kGrey, 0.8);
  Work(2, "blue", Hue::kBlue, 0.6);
  Work(3, "unmeasured", Hue::kGrey, 0.0);
  Work(4, "green", Hue::kGreen, 0.6);
  Work(5, "dark grey", Hue::kGrey, 0.2);
  Work(6, "light red", Hue::kRed, 0.7);
  // Chroma below 11 is achromatic, whatever the hue.
  EXPECT_EQ(HueGroup(45.0, 10.9), 9);
  EXPECT_EQ(HueGroup(45.0, 11.0), 5);
  EXPECT_EQ(HueGroup(0.0, 30.0), 0);
  EXPECT_EQ(HueGroup(0.0, 30.0, true), 5);  // the touch master list counts hue 0 with the reds
  EXPECT_EQ(HueGroup(0.0, 10.0, true), 9);
  EXPECT_EQ(HueGroup(250.0, 30.0), 2);
  EXPECT_EQ(static_cast<int>(ColourSortKey(core::kMasterPickTarget, 1, 1)) / 100, 9);
  EXPECT_EQ(ColourSortKey(core::kMasterPickTarget, 3, 0), 0.0);
  EXPECT_EQ(ColourSortKey(core::kMasterPickTarget, 3, 1), 10000.0);

  ListState s;
  OpenList(s, 7);
  ColorOrder(s, core::kMasterPickTarget);  // descending keys: grey light to dark, reds, greens, blues
  EXPECT_EQ(Order(s), (std::vector<int>{1, 5, 6, 0, 4, 2, 3}));
  ColorOrder(s, core::kMasterPickTarget);
  EXPECT_EQ(Order(s), (std::vector<int>{2, 4, 0, 6, 5, 1, 3}));

  // The FLOP list sorts by L* alone.
  Name(core::ColorantName[core::kFlopControl][0], "red");
  FillCurve(core::FfStepSpectraW[0][1], Hue::kRed, 0.9);
  Name(core::ColorantName[core::kFlopControl][1], "grey");
  FillCurve(core::FfStepSpectraW[1][1], Hue::kGrey, 0.1);
  EXPECT_LT(ColourSortKey(core::kMasterPickFlop, 0, 0), 100.0);
  EXPECT_GT(ColourSortKey(core::kMasterPickFlop, 0, 0), ColourSortKey(core::kMasterPickFlop, 1, 0));
}

TEST_F(PickerList, StarSelectsEveryWorkWithColourThenNone) {
  Work(0, "a", Hue::kRed, 0.5);
  Work(1, "no target", Hue::kGrey, 0.0);
  Work(2, "c", Hue::kBlue, 0.5);
  std::fill(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), std::int16_t{0});
  ToggleAllWorking(core::kMasterPickTarget, 200);
  EXPECT_EQ(core::MultiPickWorking[0], 1);
  EXPECT_EQ(core::MultiPickWorking[1], 0);
  EXPECT_EQ(core::MultiPickWorking[2], 1);
  EXPECT_EQ(std::count(std::begin(core::MultiPickWorking), std::end(core::MultiPickWorking), 1), 2);
  ToggleAllWorking(core::kMasterPickTarget, 200);
  EXPECT_EQ(std::count(std::begin(core::MultiPickWorking), std::end(core::MultiPickWorking), 1), 0);
  // A row toggle cannot select a work without colour, and only OK hands the flags over.
  ToggleWorking(core::kMasterPickTarget, 1, 200);
  ToggleWorking(core::kMasterPickTarget, 2, 200);
  EXPECT_EQ(core::MultiPickWorking[1], 0);
  EXPECT_EQ(core::MultiPickWorking[2], 1);
  EXPECT_EQ(core::MultiPickFlags[2], 0);
  ConfirmWorking(core::kMasterPickTarget, 200);
  EXPECT_EQ(core::MultiPickFlags[2], 1);
}

TEST_F(PickerList, SendListPadsNamesToTwentyInWorkOrder) {
  Work(3, "abc", Hue::kGrey, 0.5);
  Work(1, "a name longer than twenty characters", Hue::kGrey, 0.5);
  std::int32_t marks[100] = {};
  marks[3] = marks[1] = 1;
  SendNames names{};
  ASSERT_EQ(BuildSendList(marks, 100, names), 2);
  EXPECT_EQ(std::string(names[0].data(), 20), "a name longer than t");
  EXPECT_EQ(std::string(names[1].data(), 20), "abc" + std::string(17, ' '));
  EXPECT_EQ(names[1][20], 0);
  for (int e = 10; e < 31; ++e) marks[e] = 1;
  EXPECT_EQ(BuildSendList(marks, 100, names), 23);
}

}  // namespace
}  // namespace gui::pickers
