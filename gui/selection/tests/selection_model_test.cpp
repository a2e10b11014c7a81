// The new formulation's colorant selection without its window: state cycles, availability by
// coat type, the bulk and Combination buttons, scrolling, sorting, and the commit.

#include "gui/selection/selection_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/selection/tests/selection_fixture.h"

namespace gui::selection {
namespace {

using testing::FillCurve;
using testing::Hue;
using testing::Name;
using testing::SelectionTest;

std::vector<int> Cycle(int category, int id, int clicks) {
  std::vector<int> seen{core::SelectionWorkState.states[core::SelectionWorkState.layer][category][id]};
  for (int i = 0; i < clicks; ++i) {
    ClickColorant(category, id);
    seen.push_back(core::SelectionWorkState.states[core::SelectionWorkState.layer][category][id]);
  }
  return seen;
}

TEST(SelectionCoatCaption, NamesEachStructureOverTheLists) {
  const std::pair<int, const char*> cases[] = {
      {0, "2 Coat"}, {2, "2 Coat"},           {3, "Solid"},          {4, "3 Coat"}, {5, "3 Coat"}, {6, "Candy"},
      {7, "Candy"},  {108, "Complex Double"}, {109, "Super 3 Coat"}, {200, ""},     {204, ""},     {-1, ""},
      {8, ""}};
  for (const auto& [coat, caption] : cases) EXPECT_STREQ(SelectionCoatCaption(coat), caption) << coat;
}

TEST_F(SelectionTest, ClicksCycleByCategoryAndMode) {
  Store(0);
  Open();
  EXPECT_EQ(Cycle(3, 1, 4), (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(Cycle(0, 1, 3), (std::vector<int>{0, 1, 2, 0}));
  ToggleManualMode();
  EXPECT_EQ(Cycle(3, 1, 3), (std::vector<int>{0, 2, 3, 0}));
  EXPECT_EQ(Cycle(0, 1, 2), (std::vector<int>{0, 2, 0}));
  // An unnamed colorant and a number out of range change nothing.
  EXPECT_FALSE(ClickColorant(0, 20));
  EXPECT_FALSE(ClickColorant(0, 100));
  EXPECT_FALSE(ClickColorant(4, 1));

  // A convert-mode work cycles the manual way, keeps its counts and writes its mode back.
  core::WorkTable[kWork].CalculationMode = 1003;
  Store(0);
  Open();
  EXPECT_EQ(Cycle(0, 2, 2), (std::vector<int>{0, 2, 0}));
  ClickColorant(0, 2);
  ClickColorant(0, 3);
  core::SelectionWorkState.counts[0][0] = 2;
  EXPECT_EQ(RefreshCounters().combination[0], 2);
  ClickColorant(0, 3);  // one essential less: the count is not forced to it
  EXPECT_EQ(RefreshCounters().combination[0], 2);
  ClickColorant(0, 3);
  ASSERT_EQ(CommitSelection(), 0);
  EXPECT_EQ(core::WorkTable[kWork].CalculationMode, 1003);
  Open();
  EXPECT_FALSE(ToggleManualMode());
  EXPECT_EQ(core::SelectionWorkState.manual, 0);
}

TEST_F(SelectionTest, AvailabilityFollowsTheCoatTypeAndThePrimaryData) {
  // A solid colour loses its lower-coat metallic and pearl states; a stored metallic count is
  // then above its limit of 0.
  core::WorkRecord& w = core::WorkTable[kWork];
  w.SelectionStates[core::kMetallic][2] = 2;
  w.SelectionStates[core::kPearl][1] = 1;
  w.SelectionStates[core::kAbsorption][4] = 1;
  w.ColorantCounts[core::kAbsorption] = 1;
  w.ColorantCounts[core::kMetallic] = 1;
  Store(3);
  Open();
  EXPECT_EQ(State(0, 1, 2), 0);
  EXPECT_EQ(State(0, 2, 1), 0);
  EXPECT_FALSE(ClickColorant(1, 2));
  EXPECT_EQ(CommitSelection(), 4);
  core::SelectionWorkState.counts[1][0] = 0;
  EXPECT_EQ(CommitSelection(), 0);

  // Three-coat: an upper-coat metallic colorant without complete data keeps its stored upper
  // state but cannot be clicked; its lower-coat state is lost.
  core::ClearWorkSlot(kWork);
  w.SelectionStates[4 + core::kMetallic][5] = 1;
  w.SelectionStates[core::kAbsorption][5] = 1;
  Store(4);
  incomplete_ = {{core::kMetallic, 5}, {core::kAbsorption, 5}};
  Open();
  EXPECT_EQ(State(1, 1, 5), 1);
  EXPECT_EQ(State(0, 0, 5), 0);
  ASSERT_TRUE(SetLayer(1));
  EXPECT_FALSE(ClickColorant(1, 5));
  EXPECT_TRUE(ClickColorant(1, 4));
  EXPECT_FALSE(SetLayer(1));
}

TEST_F(SelectionTest, BulkManualAllClearAndCombinationButtons) {
  Store(0);
  incomplete_ = {{core::kAbsorption, 6}};
  Open();
  core::SelectionWorkState.bulkStep[0] = 0;
  State(0, 0, 6) = 1;  // unavailable: kept by steps 0 and 1, cleared by step 2
  BulkStep(0);
  EXPECT_EQ(RefreshCounters().select[0], 100);
  EXPECT_EQ(State(0, 0, 99), 1) << "every available id, named or not";
  BulkStep(0);
  EXPECT_EQ(State(0, 0, 0), 2);
  EXPECT_EQ(State(0, 0, 6), 1);
  Open();  // the step is remembered across openings
  EXPECT_EQ(core::SelectionWorkState.bulkStep[0], 2);
  State(0, 0, 6) = 1;
  BulkStep(0);
  EXPECT_EQ(RefreshCounters().total[0], 0);
  EXPECT_EQ(core::SelectionWorkState.bulkStep[0], 0);
  BulkStep(3);
  BulkStep(3);
  EXPECT_EQ(State(0, 3, 0), 2) << "flop control never gets state 3 from the button";

  // Combination limits of a two-coat work: 6 absorption, 3 metallic; nothing below 0.
  for (int i = 0; i < 9; ++i) CombinationUp(0), CombinationUp(1);
  EXPECT_EQ(RefreshCounters().combination[0], 6);
  EXPECT_EQ(RefreshCounters().combination[1], 3);
  for (int i = 0; i < 9; ++i) CombinationDown(1);
  EXPECT_EQ(RefreshCounters().combination[1], 0);

  // Manual Mode clears both coats and every count; essentials then set the Combination.
  State(1, 2, 3) = 1;
  EXPECT_TRUE(ToggleManualMode());
  EXPECT_EQ(State(1, 2, 3), 0);
  EXPECT_EQ(core::SelectionWorkState.counts[0][0], 0);
  ClickColorant(0, 1);
  ClickColorant(0, 2);
  EXPECT_EQ(RefreshCounters().combination[0], 2);

  // All Clear while the upper coat is shown clears the lower coat only.
  State(1, 0, 4) = 2;
  SetLayer(1);
  AllClear();
  EXPECT_EQ(State(1, 0, 4), 2);
  EXPECT_EQ(State(0, 0, 1), 0);
}

TEST_F(SelectionTest, ScrollingKeepsThirtyRowsWithinTheList) {
  struct Case {
    int code, thumb, current, expected;
  } cases[] = {{7, 0, 10, 70}, {1, 0, 70, 70}, {3, 0, 50, 70}, {2, 0, 10, 0}, {0, 0, 0, 0},
               {5, 44, 0, 44}, {4, 90, 0, 70}, {6, 0, 33, 0},  {8, 0, 33, 33}};
  for (const Case& c : cases) EXPECT_EQ(ScrollPosition(c.code, c.thumb, c.current), c.expected) << c.code;
  Store(0);
  Open();
  core::SelectionWorkState.pageStart[2] = 70;
  EXPECT_EQ(ColorantAtRow(2, 0), 70);
  EXPECT_EQ(ColorantAtRow(2, 29), 99);
  EXPECT_EQ(ColorantAtRow(2, 30), -1);
}

TEST_F(SelectionTest, SortsBySequenceNameAndColour) {
  Store(0);
  Open();
  const std::int32_t* order = core::SelectionWorkState.listOrder[0];
  SortColorants(0, 0);
  EXPECT_EQ(order[0], 0);
  SortColorants(0, 0);
  EXPECT_EQ(order[0], 99);
  EXPECT_EQ(order[99], 0);
  SortColorants(0, 0);
  EXPECT_EQ(order[0], 0);
  // A flag that is neither 0 nor 1 turns into the first direction, then alternates again.
  core::SelectionWorkState.sortDirection[core::SelectionWorkState.layer][0][0] = 2;
  SortColorants(0, 0);
  EXPECT_EQ(order[0], 0);
  SortColorants(0, 0);
  EXPECT_EQ(order[0], 99);

  Name(core::ColorantName[0][5], "AAA");
  Name(core::ColorantName[0][50], "ZZZ");
  SortColorants(0, 1);  // ascending, unnamed last
  EXPECT_EQ(order[0], 5);
  EXPECT_EQ(order[8], 50);
  EXPECT_EQ(core::ColorantName[0][order[9]][0], '\0');
  SortColorants(0, 1);  // descending, unnamed still last
  EXPECT_EQ(order[0], 50);
  EXPECT_EQ(order[8], 5);
  EXPECT_EQ(core::ColorantName[0][order[9]][0], '\0');

  // Colour: descending keys first, grey group 9, colorants without data last.
  FillCurve(core::ClLevelSpectraW[7][0], Hue::kGrey, 0.5);
  SortColorants(0, 2);
  EXPECT_EQ(order[0], 7);
  bool has = true;
  ColourKeyOf(0, 30, has);
  EXPECT_FALSE(has);
  for (int i = 0; i < 8; ++i) EXPECT_LT(order[i], 8) << i;
  // Flop control sorts by L* alone: the lighter curves first under the first press.
  SortColorants(3, 2);
  bool h1 = false, h2 = false;
  EXPECT_GE(ColourKeyOf(3, core::SelectionWorkState.listOrder[3][0], h1),
            ColourKeyOf(3, core::SelectionWorkState.listOrder[3][1], h2));
  EXPECT_LT(ColourKeyOf(3, 7, h1), 100.0);

  // With the upper coat shown the upper coat's flags flip; the order serves both coats.
  Store(4);
  Open();
  SetLayer(1);
  const int lower_flag = core::SelectionWorkState.sortDirection[0][1][0];
  const int upper_flag = core::SelectionWorkState.sortDirection[1][1][0];
  SortColorants(1, 0);
  EXPECT_EQ(core::SelectionWorkState.sortDirection[0][1][0], lower_flag);
  EXPECT_EQ(core::SelectionWorkState.sortDirection[1][1][0], 1 - upper_flag);
}

TEST_F(SelectionTest, OkChecksEveryCoatAndReturnRestoresTheStoredSelection) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.SelectionStates[core::kAbsorption][1] = 1;
  w.ColorantCounts[core::kAbsorption] = 1;
  Store(108);
  Open();
  // Sixteen in the upper coat of a multi-layer work is refused and nothing is written.
  SetLayer(1);
  for (int id = 0; id < 16; ++id) State(1, 2, id) = 1;
  core::SelectionWorkState.counts[2][1] = 16;
  EXPECT_EQ(CommitSelection(), 4);
  EXPECT_EQ(w.SelectionStates[4 + core::kPearl][0], 0);
  EXPECT_EQ(w.ColorantCounts[4 + core::kPearl], 0);
  core::SelectionWorkState.counts[2][1] = 15;
  ASSERT_EQ(CommitSelection(), 0);
  EXPECT_EQ(w.SelectionStates[4 + core::kPearl][15], 1);
  EXPECT_EQ(w.ColorantCounts[4 + core::kPearl], 15);

  // The commit reached the target record: Return after further changes reads it back.
  Open();
  State(0, 0, 1) = 0;
  State(1, 2, 3) = 0;
  core::SelectionWorkState.counts[2][1] = 2;
  w.SelectionStates[4 + core::kPearl][3] = 0;  // as a later dialog might have left memory
  ReturnSelection();
  EXPECT_EQ(w.SelectionStates[core::kAbsorption][1], 1);
  EXPECT_EQ(w.SelectionStates[4 + core::kPearl][3], 1);
  EXPECT_EQ(w.ColorantCounts[4 + core::kPearl], 15);
}

}  // namespace
}  // namespace gui::selection
