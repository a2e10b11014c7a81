// The additions that top up a stepwise job's left-over paint to the next batch.

#include "engine/recipe/batch_additions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class BatchAdditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& id : abs_ids) id = -1;
    for (auto* ids : {met_ids, pearl_ids, flop_ids})
      for (int i = 0; i < 3; ++i) ids[i] = -1;
    for (auto& id : slot_ids) id = -1;
    for (auto& id : add_ids) id = -1;
    // Garbage that every call must overwrite.
    for (auto& a : abs_add) a = 77;
    for (auto& a : slot_add) a = 77;
    for (auto& a : add_add) a = 77;
    for (auto& a : flop_add) a = 77;
  }
  void Run(int coat) {
    ComputeBatchAdditions(coat, abs_ids, abs_new, abs_cur, abs_add, met_ids, met_new, met_cur, met_add, pearl_ids,
                          pearl_new, pearl_cur, pearl_add, flop_ids, flop_new, flop_cur, flop_add, slot_ids, slot_new,
                          slot_cur, slot_add, layers, add_ids, add_new, add_cur, add_add, cans);
  }
  std::int32_t abs_ids[6], met_ids[3], pearl_ids[3], flop_ids[3];
  double abs_new[6] = {}, abs_cur[6] = {}, abs_add[6];
  double met_new[3] = {}, met_cur[3] = {}, met_add[3];
  double pearl_new[3] = {}, pearl_cur[3] = {}, pearl_add[3];
  double flop_new[3] = {}, flop_cur[3] = {}, flop_add[3];
  std::int16_t slot_ids[15];
  double slot_new[15] = {}, slot_cur[15] = {}, slot_add[15];
  std::uint8_t layers[15] = {};
  std::int16_t add_ids[10];
  float add_new[10] = {}, add_cur[10] = {}, add_add[10];
  BatchCans cans{500, 1000, 0, 200, 0, 400, -5, -5};
};

TEST_F(BatchAdditionsTest, OneLayerTopsUpTheMainCan) {
  abs_ids[0] = 1, abs_cur[0] = 60, abs_new[0] = 55;
  met_ids[1] = 2, met_cur[1] = 40, met_new[1] = 45;
  Run(0);
  EXPECT_DOUBLE_EQ(abs_add[0], 100);
  EXPECT_DOUBLE_EQ(met_add[1], 100);
  EXPECT_EQ(abs_add[1], 0);
  EXPECT_EQ(flop_add[0], 0);
  EXPECT_EQ(cans.main_remainder, 0);
  EXPECT_EQ(cans.main_step, 400);
  EXPECT_EQ(cans.base_remainder, -5);  // the base can is not part of a one-layer job
}

TEST_F(BatchAdditionsTest, NoNegativeAdditions) {
  abs_ids[0] = 1, abs_cur[0] = 90, abs_new[0] = 10;
  abs_ids[1] = 2, abs_cur[1] = 10, abs_new[1] = 90;
  add_ids[9] = 3, add_cur[9] = 50, add_new[9] = 0;
  Run(2);
  EXPECT_EQ(abs_add[0], 0);
  EXPECT_DOUBLE_EQ(abs_add[1], 340);
  EXPECT_EQ(add_add[9], 0.0f);
  EXPECT_EQ(cans.main_remainder, 0);  // the other additions exceed S - L
}

TEST_F(BatchAdditionsTest, StepAboveTheLimitIsCutBack) {
  abs_ids[0] = 1, abs_cur[0] = 50, abs_new[0] = 50;  // 100 g; remainder 100 g
  add_ids[2] = 4, add_cur[2] = 10, add_new[2] = 20;  // (8000 - 2000) / 100 = 60 g
  const struct {
    double limit, step, addition, additive, remainder;
  } cases[] = {
      {1000, 400, 100, 60, 40},  // below the limit
      {400, 400, 100, 60, 40},   // at the limit: not cut back
      {300, 300, 50, 30, 20},    // halved: e / d = 100 / 200
      {150, 200, 0, 0, 0},       // no room: back to the left-over quantity
      {200, 200, 0, 0, 0},
  };
  for (const auto& c : cases) {
    cans.main_limit = c.limit, cans.main_step = 400;
    Run(1);
    EXPECT_DOUBLE_EQ(cans.main_step, c.step) << c.limit;
    EXPECT_DOUBLE_EQ(abs_add[0], c.addition) << c.limit;
    EXPECT_FLOAT_EQ(add_add[2], static_cast<float>(c.additive)) << c.limit;
    EXPECT_DOUBLE_EQ(cans.main_remainder, c.remainder) << c.limit;
  }
}

TEST_F(BatchAdditionsTest, LayeredGroupedFormulaUsesBothCans) {
  cans = {1000, 1000, 100, 200, 300, 400, 0, 0};
  abs_ids[0] = 1, abs_new[0] = 50;    // base of a three-coat formula
  abs_ids[4] = 2, abs_new[4] = 50;    // top
  flop_ids[1] = 3, flop_new[1] = 10;  // top of three-coat, base of candy is 0 and 1 only
  add_ids[1] = 5, add_new[1] = 10;
  add_ids[6] = 6, add_new[6] = 10;
  Run(4);
  EXPECT_DOUBLE_EQ(abs_add[0], 150);  // 300 x 50 %
  EXPECT_DOUBLE_EQ(abs_add[4], 200);  // 400 x 50 %
  EXPECT_DOUBLE_EQ(flop_add[1], 40);
  EXPECT_FLOAT_EQ(add_add[1], 30);
  EXPECT_FLOAT_EQ(add_add[6], 40);
  EXPECT_DOUBLE_EQ(cans.base_remainder, 200 - 150 - 30);
  EXPECT_EQ(cans.main_remainder, 0);  // 200 g to add, 280 g of additions
  Run(6);                             // candy: flop control 2 is a base entry
  EXPECT_DOUBLE_EQ(flop_add[1], 30);
}

TEST_F(BatchAdditionsTest, SlotFormulaPassesByLayer) {
  slot_ids[0] = 1, slot_new[0] = 50;
  add_ids[3] = 5, add_new[3] = 10;
  add_ids[7] = 6, add_new[7] = 10;
  cans = {1000, 1000, 0, 0, 300, 400, 0, 0};
  Run(108);  // every used slot in layer 0: the main can, additive entries 0 to 4
  EXPECT_DOUBLE_EQ(slot_add[0], 200);
  EXPECT_FLOAT_EQ(add_add[3], 40);
  EXPECT_EQ(add_add[7], 0.0f);
  slot_ids[5] = 2, slot_new[5] = 20, layers[5] = 1;
  Run(205);  // a layer-1 slot: the base can first
  EXPECT_DOUBLE_EQ(slot_add[0], 150);
  EXPECT_DOUBLE_EQ(slot_add[5], 80);
  EXPECT_FLOAT_EQ(add_add[3], 30);
  EXPECT_FLOAT_EQ(add_add[7], 40);
}

TEST_F(BatchAdditionsTest, OtherCoatTypesAddNothing) {
  abs_ids[0] = 1, abs_new[0] = 50;
  slot_ids[0] = 1, slot_new[0] = 50;
  for (const int coat : {8, 107, 206, -1}) {
    cans = {100, 100, 0, 0, 300, 400, -5, -6};
    Run(coat);
    EXPECT_EQ(abs_add[0], 0) << coat;
    EXPECT_EQ(slot_add[0], 0) << coat;
    EXPECT_EQ(add_add[0], 0.0f) << coat;
    EXPECT_EQ(cans.main_step, 400) << coat;
    EXPECT_EQ(cans.base_step, 300) << coat;
    EXPECT_EQ(cans.main_remainder, -6) << coat;
  }
}

}  // namespace
}  // namespace engine
