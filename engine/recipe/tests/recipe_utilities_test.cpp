// Formula cost, slot-formula ordering and the filling of missing spectral bands.

#include <gtest/gtest.h>

#include <vector>

#include "core/data/tables/colorant_tables.h"
#include "engine/recipe/formula_cost.h"
#include "engine/recipe/slot_ordering.h"

namespace engine {
namespace {

class FormulaCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& row : core::ColorantCost)
      for (float& p : row) p = 0;
    core::ColorantCost[core::kAbsorption][1] = 20;
    core::ColorantCost[core::kMetallic][2] = 50;
    core::ColorantCost[core::kFlopControl][8] = 8;  // an additive
    core::ColorantCost[core::kFlopControl][9] = 5;  // the base
    core::BinderClearIndex = 9;
    for (auto* ids : {abs_ids, met_ids, pearl_ids, flop_ids})
      for (int i = 0; i < 6; ++i) ids[i] = -1;
    for (auto& id : add_ids) id = -1;
  }
  void TearDown() override {
    for (auto& row : core::ColorantCost)
      for (float& p : row) p = 0;
    core::BinderClearIndex = -1;
  }
  double Cost(unsigned coat) {
    const GroupedFormula formula{
        {abs_ids, abs_pct, 6}, {met_ids, met_pct, 3}, {pearl_ids, pearl_pct, 3}, {flop_ids, flop_pct, 3}};
    return FormulaCost(formula, add_ids, add_amounts, coat);
  }
  std::int32_t abs_ids[6], met_ids[6], pearl_ids[6], flop_ids[6];
  double abs_pct[6] = {}, met_pct[6] = {}, pearl_pct[6] = {}, flop_pct[6] = {};
  std::int16_t add_ids[10];
  float add_amounts[10] = {};
};

TEST_F(FormulaCostTest, GroupedFormulas) {
  abs_ids[0] = 1, abs_pct[0] = 40;
  EXPECT_DOUBLE_EQ(Cost(0), 8 + 3);  // 40 % at 20, the other 60 % base at 5
  add_ids[0] = 8, add_amounts[0] = 10;
  EXPECT_NEAR(Cost(0), 8.8, 1e-12);  // with an additive the rest is not priced as base
  add_ids[0] = -1;
  // Three-coat: absorption 1 in the base layer; an empty top layer is one unit of base.
  EXPECT_DOUBLE_EQ(Cost(4), 11 + 5);
  met_ids[0] = 2, met_pct[0] = 10;
  EXPECT_DOUBLE_EQ(Cost(4), 11 + 5 + 90 * 5 / 100.0);
  core::BinderClearIndex = -1;
  EXPECT_DOUBLE_EQ(Cost(4), 8 + 5);
  abs_pct[0] = 120;  // above 100 %: no base term
  core::BinderClearIndex = 9;
  EXPECT_DOUBLE_EQ(Cost(0), 24 + 5);
  EXPECT_DOUBLE_EQ(Cost(8), 0);
  EXPECT_DOUBLE_EQ(Cost(108), 0);
}

TEST_F(FormulaCostTest, SlotFormulaHasTwoBlocks) {
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double pct[15] = {};
  for (auto& id : ids) id = -1;
  ids[0] = 1, pct[0] = 40;
  ids[1] = 2, classes[1] = 1, pct[1] = 10;
  // Both in the base layer: 8 + 5 + 50 % base = 15.5; the top layer that holds nothing costs
  // nothing, where a grouped three-coat's empty top coat is a unit of base.
  EXPECT_DOUBLE_EQ(SlotFormulaCost(ids, layers, classes, pct, add_ids, add_amounts), 8 + 5 + 2.5);
  layers[1] = 1;  // the metallic on top: each layer with its own rest of base
  EXPECT_DOUBLE_EQ(SlotFormulaCost(ids, layers, classes, pct, add_ids, add_amounts), 8 + 3 + 5 + 4.5);
  add_ids[5] = 8, add_amounts[5] = 10, ids[1] = -1;  // a top layer of an additive alone is priced
  EXPECT_NEAR(SlotFormulaCost(ids, layers, classes, pct, add_ids, add_amounts), 8 + 3 + 0.8, 1e-12);
}

TEST(SlotOrderingTest, SortSlotFormula) {
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double a[15], b[15], c[15];
  for (int i = 0; i < 15; ++i) ids[i] = -1, a[i] = b[i] = c[i] = i;
  // Base slots {class 1 id 4, class 0 id 7, class 0 id 2}: keys 205, 8, 3.
  ids[0] = 4, classes[0] = 1;
  ids[1] = 7;
  ids[2] = 2;
  // A filled slot behind an empty one is ordered too.
  ids[6] = 1, layers[6] = 1;
  SortSlotFormula(ids, layers, classes, a, b, c, 0);
  const std::int16_t expected[5] = {2, 7, 4, 1, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ids[i], expected[i]) << i;
  EXPECT_EQ(a[0], 2.0);
  EXPECT_EQ(c[2], 0.0);
  EXPECT_EQ(layers[3], 1);
}

TEST(SlotOrderingTest, LayerBlocks) {
  struct Case {
    int base, top;
    std::int16_t layout;
    std::uint8_t spread;
    int start;
  };
  const Case cases[] = {
      {3, 2, 104, 1, 8}, {4, 2, 104, 1, 9}, {2, 4, 104, 1, 6},  {4, 2, 102, 1, 8},
      {4, 2, 103, 1, 9}, {3, 2, 104, 0, 3}, {3, 2, 101, 1, -1},
  };
  for (const Case& k : cases) {
    std::int16_t ids[15];
    std::uint8_t layers[15] = {}, classes[15] = {};
    for (auto& id : ids) id = -1;
    for (int i = 0; i < k.top; ++i) ids[i] = static_cast<std::int16_t>(10 + i), layers[i] = 1;
    for (int i = 0; i < k.base; ++i) ids[k.top + i] = static_cast<std::int16_t>(20 - i);
    std::int16_t order[15];
    ASSERT_EQ(OrderSlotFormula(ids, layers, classes, order, k.spread, k.layout, 0), k.start)
        << k.base << "/" << k.top << " " << k.layout;
    if (k.start < 0) continue;
    std::vector<bool> seen(15);
    for (std::int16_t o : order) seen[o] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 15);  // a permutation
    // Base block by id, then the top block.
    EXPECT_EQ(ids[order[0]], 20 - k.base + 1);
    EXPECT_EQ(layers[order[k.start]], 1);
  }
  // Three base and two top slots, spread: the free slots between and after in ascending index.
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double amounts[15];
  for (int i = 0; i < 15; ++i) ids[i] = -1, amounts[i] = i;
  ids[0] = 5, ids[4] = 6, ids[9] = 1;
  ids[2] = 8, layers[2] = 1;
  ids[12] = 3, layers[12] = 1;
  std::int16_t order[15];
  ASSERT_EQ(OrderSlotsByLayer(ids, layers, classes, order, 1, 104), 8);
  const std::int16_t expected[15] = {9, 0, 4, 1, 3, 5, 6, 7, 12, 2, 8, 10, 11, 13, 14};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(order[k], expected[k]) << k;
  ArrangeSlotLayers(ids, layers, classes, amounts, 0, 1, 104);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(amounts[0], 9.0);
  EXPECT_EQ(ids[8], 3);
  EXPECT_EQ(layers[7], 0);
  EXPECT_EQ(layers[8], 1);
  EXPECT_EQ(layers[14], 1);
}

TEST(SlotOrderingTest, KeepFlagKeepsEntryOrder) {
  std::int16_t ids[4] = {9, 3, 7, 1};
  std::uint8_t classes[4] = {2, 0, 2, 0};
  std::int16_t list[4] = {0, 1, 2, 3};
  SortSlotsByClass(ids, classes, list, 4, 1);
  const std::int16_t kept[4] = {1, 3, 0, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i], kept[i]);
  std::int16_t sorted[4] = {0, 1, 2, 3};
  SortSlotsByClass(ids, classes, sorted, 4, 0);
  const std::int16_t by_id[4] = {3, 1, 2, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sorted[i], by_id[i]);
}

}  // namespace
}  // namespace engine
