// Grouped formulas as slot lists and their sums by layer, class and clear type.

#include "engine/recipe/slot_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/tables/colorant_tables.h"

namespace engine {
namespace {

class SlotListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(core::ColorantType, 0, sizeof core::ColorantType);
    for (auto& id : abs_ids) id = -1;
    for (auto* ids : {met_ids, pearl_ids, flop_ids})
      for (int i = 0; i < 3; ++i) ids[i] = -1;
  }
  void TearDown() override { std::memset(core::ColorantType, 0, sizeof core::ColorantType); }
  std::int16_t Run(int mode, int coat, SlotListSelection selection = {}, double threshold = 0) {
    return FormulaToSlotList(mode, coat, abs_ids, abs_pct, met_ids, met_pct, pearl_ids, pearl_pct, flop_ids, flop_pct,
                             sums, selection, threshold);
  }
  void FillEveryEntry() {
    for (int i = 0; i < 6; ++i) abs_ids[i] = i, abs_pct[i] = 1 + i;          // 1..6
    for (int i = 0; i < 3; ++i) met_ids[i] = i, met_pct[i] = 10 + i;         // 10..12
    for (int i = 0; i < 3; ++i) pearl_ids[i] = i, pearl_pct[i] = 20 + i;     // 20..22
    for (int i = 0; i < 3; ++i) flop_ids[i] = 10 + i, flop_pct[i] = 30 + i;  // 30..32
  }
  std::int32_t abs_ids[6], met_ids[3], pearl_ids[3], flop_ids[3];
  double abs_pct[6] = {}, met_pct[3] = {}, pearl_pct[3] = {}, flop_pct[3] = {};
  SlotListSums sums;
};

TEST_F(SlotListTest, LayersOfEachCoatType) {
  FillEveryEntry();
  const struct {
    int coat;
    double base[4], top[4];  // class totals in amounts
  } cases[] = {
      {0, {21, 33, 63, 93}, {0, 0, 0, 0}},   {2, {21, 33, 63, 93}, {0, 0, 0, 0}},
      {3, {21, 0, 0, 30}, {0, 0, 0, 0}},      // only the first flop-control entry
      {4, {10, 0, 0, 30}, {11, 33, 63, 63}},  // absorption 5, 6 and flop control 2, 3 on top
      {5, {10, 0, 0, 30}, {11, 33, 63, 63}}, {6, {10, 33, 63, 61}, {11, 0, 0, 32}},  // flop control 1, 2 base, 3 top
      {7, {10, 33, 63, 61}, {11, 0, 0, 32}}, {108, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {109, {0, 0, 0, 0}, {0, 0, 0, 0}},     {-1, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(0, c.coat), 0) << c.coat;
    for (int k = 0; k < 4; ++k) {
      EXPECT_DOUBLE_EQ(sums.class_totals[0][k], c.base[k]) << c.coat << " class " << k;
      EXPECT_DOUBLE_EQ(sums.class_totals[1][k], c.top[k]) << c.coat << " class " << k;
    }
  }
  EXPECT_EQ(Run(0, 109, {0, -1, -1}, 0), 0);  // an empty list equals a threshold of 0
  EXPECT_EQ(Run(0, 109, {1, 2, 0}, 0), 0);
}

TEST_F(SlotListTest, SolidFormulaInPercent) {
  abs_ids[0] = 1, abs_pct[0] = 6;
  abs_ids[1] = 2, abs_pct[1] = 40;
  flop_ids[0] = 3, flop_pct[0] = 4;
  flop_ids[1] = 4, flop_pct[1] = 50;             // not part of a solid formula
  core::ColorantType[core::kAbsorption][2] = 1;  // "Color Clear"
  EXPECT_EQ(Run(kSlotListPercent, 3), 0);
  EXPECT_DOUBLE_EQ(sums.shares[0][0][0], 12);
  EXPECT_DOUBLE_EQ(sums.shares[0][3][0], 8);
  EXPECT_DOUBLE_EQ(sums.clear_type_totals[0][1], 80);
  EXPECT_DOUBLE_EQ(sums.class_totals[0][0], 92);
  EXPECT_DOUBLE_EQ(sums.layer_totals[0], 50);  // the layer totals keep their amounts
  EXPECT_DOUBLE_EQ(sums.layer_totals[1], 0);
  EXPECT_DOUBLE_EQ(sums.class_totals[1][0], 0);  // the empty layer stays 0
}

TEST_F(SlotListTest, SelectionAndThreshold) {
  abs_ids[0] = 1, abs_pct[0] = 30;
  abs_ids[4] = 2, abs_pct[4] = 20;  // top layer of a three-coat formula
  flop_ids[0] = 3, flop_pct[0] = 10;
  core::ColorantType[core::kFlopControl][3] = 2;
  const struct {
    SlotListSelection selection;
    double threshold;
    int result;
  } cases[] = {
      {{-1, -1, -1}, -1e9, 0},                           // nothing selected
      {{-1, 0, -1}, 30, 0},                              // class total [0][absorption]
      {{-1, 0, -1}, 29.9, 1},  {{-1, -1, 2}, 10.1, -1},  // clear-type total [0]["Clearless"]
      {{-1, 3, 2}, 10, 0},                               // share [0][flop control]["Clearless"]
      {{1, -1, -1}, 20, 0},                              // layer total [1]
      {{0, -1, -1}, 40, 0},    {{1, 0, 0}, 20.5, -1},
      {{1, -1, 0}, 19, 1},     {{2, -1, -1}, -1, 0},  // outside the tables
      {{0, 4, -1}, -1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Run(0, 4, c.selection, c.threshold), c.result)
        << c.selection.layer << " " << c.selection.colorant_class << " " << c.selection.clear_type;
  // In percent mode the base layer's classes add up to 100.
  Run(kSlotListPercent, 4);
  EXPECT_DOUBLE_EQ(sums.class_totals[0][0] + sums.class_totals[0][3], 100);
  EXPECT_DOUBLE_EQ(sums.clear_type_totals[1][0], 100);
}

TEST_F(SlotListTest, UnknownClearTypesCountNowhere) {
  abs_ids[0] = 1, abs_pct[0] = 30;
  abs_ids[1] = 2, abs_pct[1] = 70;
  core::ColorantType[core::kAbsorption][2] = 5;
  Run(0, 0);
  EXPECT_DOUBLE_EQ(sums.layer_totals[0], 30);
}

}  // namespace
}  // namespace engine
