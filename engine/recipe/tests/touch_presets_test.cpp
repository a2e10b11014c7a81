/*
 * Runs the preset functions against a price table and reads back which colorants they mark and how
 * they link them. In the states, 0 means left out, 1 offered and 2 must be used; in the link
 * tables, -1 means no partner. Googletest builds a new fixture for each test, but calls within one
 * test share its tables. A price set to 0 therefore still counts in later calls, and the order of
 * the calls matters.
 */
#include "engine/recipe/touch_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Everything starts priced, so a test takes a colorant out by zeroing its price. Pairs start at -1
// because 0 is a valid partner index.
struct Presets : ::testing::Test {
  PresetPrices prices{};
  PresetStates states{};
  PresetPairs pairs{};
  Presets() {
    for (auto& c : prices)
      for (double& p : c) p = 1.0;
    for (auto& c : pairs)
      for (auto& p : c) p = -1;
  }
  int Count(int category, int state) const {
    return static_cast<int>(std::count(std::begin(states[category]), std::end(states[category]), state));
  }
};

TEST_F(Presets, TonerAddOnOfPaintLineEightDropsUnpricedColorants) {
  prices[0][10] = 0;
  PresetColorants(PresetTable::kTonerAddOn, 8, 0, false, prices, states, pairs);
  EXPECT_EQ(Count(0, 1), 19);  // 20 listed, one without a price
  EXPECT_EQ(states[0][10], 0);
  EXPECT_EQ(states[3][7], 1);
  EXPECT_EQ(pairs[0][16], 5);
  EXPECT_EQ(std::count(std::begin(pairs[0]), std::end(pairs[0]), 4), 0);  // colorant 4 has no pair
  EXPECT_EQ(pairs[3][3], 1);
  // Partner 0 differs from the fixture's -1, so this entry was really written.
  EXPECT_EQ(pairs[3][1], 0);
  // A one-coat solid of line 0 has its own list with one colorant that must be used.
  PresetColorants(PresetTable::kTonerAddOn, 0, 3, false, prices, states, pairs);
  EXPECT_EQ(states[0][80], 2);
  // Colorant 80 has state 2, so it is not among these 11.
  EXPECT_EQ(Count(0, 1), 11);
  EXPECT_EQ(Count(1, 1), 0);
  PresetColorants(PresetTable::kTonerAddOn, 0, 3, true, prices, states, pairs);
  EXPECT_EQ(Count(0, 1), 19);
}

TEST_F(Presets, CalculationSelectionByLineAndCoatType) {
  PresetColorants(PresetTable::kCalculation, 0, 4, false, prices, states, pairs);
  EXPECT_GT(Count(0, 1), 0);
  EXPECT_EQ(Count(1, 1) + Count(2, 1) + Count(3, 1), 0);  // three-coat: absorption only
  PresetColorants(PresetTable::kCalculation, 0, 6, false, prices, states, pairs);
  // The product is above 0 only if none of the three counts is 0; the sum above is 0 only if all
  // three are.
  EXPECT_GT(Count(1, 1) * Count(2, 1) * Count(3, 1), 0);  // candy: all four
  PresetColorants(PresetTable::kCalculation, 0, 108, false, prices, states, pairs);
  EXPECT_EQ(Count(0, 1) + Count(3, 1), 0);
  EXPECT_EQ(pairs[0][13], 0);  // the line's pairs all the same
  PresetColorants(PresetTable::kCalculation, 4, 108, false, prices, states, pairs);
  EXPECT_EQ(states[0][0], 2);
  EXPECT_EQ(states[3][3], 2);
}

TEST_F(Presets, MustUseMarksPairsAndLinesOutsideTheTable) {
  prices[0][0] = 0;
  prices[3][3] = 0;
  prices[0][22] = 0;
  // 77 is a marker: if it survives the call, the entry was not written.
  pairs[0][0] = 77;
  PresetColorants(PresetTable::kCalculation, 4, 6, false, prices, states, pairs);
  EXPECT_EQ(states[0][0], 2);  // kept without a price
  EXPECT_EQ(states[3][3], 2);
  EXPECT_EQ(pairs[0][0], 77);  // its partner 22 has no price
  prices[0][22] = 5;
  PresetColorants(PresetTable::kCalculation, 4, 6, false, prices, states, pairs);
  EXPECT_EQ(pairs[0][0], 22);

  pairs[3][3] = 9;
  PresetColorants(PresetTable::kCalculation, 9, 6, false, prices, states, pairs);
  // The previous call left must-use marks, so 100 zeros per category show that an unknown line
  // clears the states, while the pairs stay as they were.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Count(c, 0), 100);
  EXPECT_EQ(pairs[3][3], 9);
}

TEST_F(Presets, SolidCcmByLinePassAndSolidKind) {
  static SolidCcmPreset p;
  prices[0][8] = 0;   // offered on line 3, unpriced: dropped
  prices[0][10] = 0;  // line 3's must-use: kept
  prices[0][4] = 0;   // line 3's low substitute of 22: not written
  ASSERT_TRUE(PresetSolidCcm(3, 7, 0, prices, p)) << "line 3 has one row whatever the solid kind";
  EXPECT_EQ(p.states[0][6], 1);
  EXPECT_EQ(p.states[0][8], 0);
  EXPECT_EQ(p.states[0][10], 2);
  EXPECT_EQ(p.states[0][11], 0) << "a second-pass colorant";
  EXPECT_EQ(p.states[3][1], 2);
  EXPECT_EQ(p.low[0][6], 0);
  EXPECT_EQ(p.low[0][22], -1);
  EXPECT_EQ(p.low[3][1], 0);
  // The second pass adds colorant 11, which was 0 after the first.
  ASSERT_TRUE(PresetSolidCcm(3, 0, 1, prices, p));
  EXPECT_EQ(p.states[0][11], 1);
  EXPECT_EQ(p.states[0][36], 1);

  struct Case {
    int line, kind, must_absorption, must_flop, flop_low_from, flop_low_to;
  };
  const Case cases[] = {{0, 0, 87, 3, 3, 0}, {0, 1, 52, 2, 2, 0}, {1, 0, 52, 3, 3, 0}, {2, 1, 52, 2, 2, 0},
                        {4, 0, 0, 3, 3, 1},  {5, 1, 0, 3, 3, 1},  {6, 0, 10, 1, 1, 0}, {7, 0, 40, 1, 1, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(PresetSolidCcm(c.line, c.kind, 0, prices, p)) << c.line;
    EXPECT_EQ(p.states[0][c.must_absorption], 2) << c.line;
    EXPECT_EQ(p.states[3][c.must_flop], 2) << c.line;
    EXPECT_EQ(p.low[3][c.flop_low_from], c.flop_low_to) << c.line;
  }
  // Line 8: no low flop entry; the high entries, their thresholds always.
  prices[0][54] = 0;
  ASSERT_TRUE(PresetSolidCcm(8, 0, 0, prices, p));
  EXPECT_EQ(p.low[3][1], -1);
  EXPECT_EQ(p.high[0][38], -1) << "54 has no price";
  EXPECT_EQ(p.high_threshold[0][38], 40);
  EXPECT_EQ(p.high[3][1], 2);
  EXPECT_EQ(p.high_threshold[3][1], 93);
  // Lines 0 to 2 know solid kinds 0 and 1 only; no line past 8.
  for (const auto& [line, kind] : {std::pair{0, 2}, {1, -1}, {9, 0}, {-1, 0}}) {
    EXPECT_FALSE(PresetSolidCcm(line, kind, 0, prices, p)) << line << "/" << kind;
    // A refused call must also leave all 400 states at 0, although p was filled by earlier calls.
    EXPECT_TRUE(std::all_of(&p.states[0][0], &p.states[0][0] + 400, [](int s) { return s == 0; }));
  }
}

}  // namespace
}  // namespace engine
