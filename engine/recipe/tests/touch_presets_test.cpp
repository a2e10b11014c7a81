#include "engine/recipe/touch_presets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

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
  EXPECT_EQ(pairs[3][1], 0);
  // A one-coat solid of line 0 has its own list with one colorant that must be used.
  PresetColorants(PresetTable::kTonerAddOn, 0, 3, false, prices, states, pairs);
  EXPECT_EQ(states[0][80], 2);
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
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Count(c, 0), 100);
  EXPECT_EQ(pairs[3][3], 9);
}

}  // namespace
}  // namespace engine
