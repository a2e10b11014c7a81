// The touch edition's additive ratio rules by paint line and coat type.

#include "engine/recipe/additive_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace engine {
namespace {

class AdditiveRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::EditionCode = 3;
    core::CurrentWork = 0;
    core::ClearWorkSlot(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = -1;
    std::memset(core::FfLayerRole, 0, sizeof core::FfLayerRole);
    for (auto& id : abs_ids) id = -1;
    for (auto* ids : {met_ids, pearl_ids, flop_ids})
      for (int i = 0; i < 3; ++i) ids[i] = -1;
    for (auto& id : add_ids) id = -1;
    for (auto& id : slot_ids) id = -1;
  }
  void TearDown() override {
    core::EditionCode = core::kDefaultEditionCode;
    core::CurrentPaintSystem = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = -1;
    core::ClearWorkSlot(0);
  }
  void Line(int paint_line, int coat) {
    core::CurrentPaintSystem = static_cast<std::int16_t>(paint_line);
    core::WorkTable[0].CoatType = coat;
  }
  void Apply() {
    ApplyAdditiveRules(abs_ids, abs_pct, met_ids, met_pct, pearl_ids, pearl_pct, flop_ids, flop_pct, add_ids, add_pct,
                       0);
  }
  void ApplySlots(int kind) { ApplySlotAdditiveRules(slot_ids, slot_pct, layers, classes, add_ids, add_pct, kind); }
  void Additive(int entry, int id, float amount) {
    add_ids[entry] = static_cast<std::int16_t>(id);
    add_pct[entry] = amount;
  }
  // The reference formula of trial 1: trial 0's additive list.
  static void Reference(int entry, int id, float amount) {
    core::CurrentHistoryStep = 1;
    core::HistoryTable[0].ExtraIds[entry] = static_cast<std::int16_t>(id);
    core::HistoryTable[0].ExtraAmounts[entry] = amount;
  }
  float AdditiveAmount(int id) const {
    for (int i = 0; i < 10; ++i)
      if (add_ids[i] == id) return add_pct[i];
    return -1.0f;
  }
  std::int32_t abs_ids[6], met_ids[3], pearl_ids[3], flop_ids[3];
  double abs_pct[6] = {}, met_pct[3] = {}, pearl_pct[3] = {}, flop_pct[3] = {};
  std::int16_t add_ids[10];
  float add_pct[10] = {};
  std::int16_t slot_ids[15];
  double slot_pct[15] = {};
  std::uint8_t layers[15] = {}, classes[15] = {};
};

TEST_F(AdditiveRulesTest, OtherEditionsChangeNothing) {
  core::EditionCode = core::kDefaultEditionCode;
  abs_ids[0] = 1, abs_pct[0] = 50;
  slot_ids[0] = 1, slot_pct[0] = 50;
  Reference(0, 4, 10);
  for (const int line : {1, 3}) {
    Line(line, line == 1 ? 0 : 108);
    Apply();
    ApplySlots(0);
    ApplySlots(1);
    EXPECT_EQ(abs_pct[0], 50);
    EXPECT_EQ(slot_pct[0], 50);
    for (const auto id : add_ids) EXPECT_EQ(id, -1);
  }
}

TEST_F(AdditiveRulesTest, RuleBMixedLayerKeepsTheGroupRatio) {
  Line(1, 0);
  Reference(2, 8, 5);                // the reference holds the line additive 8
  abs_ids[0] = 67, abs_pct[0] = 30;  // first group
  abs_ids[1] = 5, abs_pct[1] = 40;
  pearl_ids[0] = 2, pearl_pct[0] = 20;
  Additive(0, 8, 5);
  Apply();
  EXPECT_NEAR(abs_pct[0], 27.647, 5e-4);
  EXPECT_NEAR(abs_pct[1], 36.863, 5e-4);
  EXPECT_NEAR(pearl_pct[0], 18.431, 5e-4);
  EXPECT_EQ(AdditiveAmount(8), 5.0f);
  EXPECT_NEAR(AdditiveAmount(11), 12.059, 5e-4);
  EXPECT_NEAR(abs_pct[0] + abs_pct[1] + pearl_pct[0] + AdditiveAmount(8) + AdditiveAmount(11), 100, 1e-4);
  EXPECT_NEAR(abs_pct[0] / (abs_pct[1] + pearl_pct[0]), 30.0 / 60.0, 1e-9);
}

TEST_F(AdditiveRulesTest, RuleBDominantFirstGroup) {
  Line(2, 0);  // line additive 9
  abs_ids[0] = 67, abs_pct[0] = 80;
  met_ids[0] = 1, met_pct[0] = 10;  // metallic: first group
  abs_ids[1] = 5, abs_pct[1] = 10;
  Additive(3, 11, 4);
  Apply();  // no reference: additive 11 goes, the rest scales to 100
  EXPECT_EQ(AdditiveAmount(11), -1.0f);
  EXPECT_NEAR(abs_pct[0] + met_pct[0] + abs_pct[1], 100, 1e-9);

  // With the line additive in the reference: it is ensured and the rest aims at 100 - v.
  Reference(0, 9, 6);
  Additive(3, 11, 4);
  Apply();
  EXPECT_EQ(AdditiveAmount(9), 6.0f);
  EXPECT_EQ(AdditiveAmount(11), -1.0f);
  EXPECT_NEAR(abs_pct[0] + met_pct[0] + abs_pct[1], 94, 1e-9);

  // An append with limit after the first trial keeps additive 11 and scales it too.
  core::WorkTable[0].CorrectionType = 1;
  core::WorkTable[0].AppendMode = 0;
  Additive(3, 11, 4);
  Apply();
  EXPECT_GT(AdditiveAmount(11), 0.0f);
  EXPECT_NEAR(abs_pct[0] + met_pct[0] + abs_pct[1] + AdditiveAmount(11), 94, 1e-5);
}

TEST_F(AdditiveRulesTest, RuleBLayeredTopStep) {
  Line(1, 4);
  abs_ids[0] = 5, abs_pct[0] = 100;  // base layer, all second group
  abs_ids[4] = 6, abs_pct[4] = 30;   // top layer
  met_ids[0] = 1, met_pct[0] = 20;
  Additive(6, 3, 10);
  Apply();
  EXPECT_NEAR(abs_pct[0] + AdditiveAmount(11), 100, 1e-4);  // base: r = 0, additive 11 = 100 / 6
  EXPECT_EQ(add_ids[0], 11);
  EXPECT_NEAR(add_pct[0], 100.0 / 6, 1e-5);
  EXPECT_EQ(add_ids[5], 11);  // top: additive 11 at 20, the rest scaled to 80
  EXPECT_EQ(add_pct[5], 20.0f);
  EXPECT_NEAR(abs_pct[4] + met_pct[0] + add_pct[6], 80, 1e-5);
  EXPECT_NEAR(abs_pct[4], 40, 1e-9);
}

TEST_F(AdditiveRulesTest, RuleC467WithTheReferenceAdditive4) {
  Line(3, 0);
  core::CurrentOutput = 2;  // no previous trial: the chosen candidate is the reference
  core::OutputTable[2].ExtraIds[4] = 4, core::OutputTable[2].ExtraAmounts[4] = 10;
  abs_ids[0] = 1, abs_pct[0] = 50;
  abs_ids[1] = 2, abs_pct[1] = 30;
  Apply();
  EXPECT_EQ(AdditiveAmount(4), 10.0f);
  EXPECT_EQ(AdditiveAmount(6), 16.666666f);
  EXPECT_EQ(AdditiveAmount(7), 16.666666f);
  EXPECT_NEAR(abs_pct[0], 35.4167, 5e-5);
  EXPECT_NEAR(abs_pct[1], 21.25, 5e-5);
}

TEST_F(AdditiveRulesTest, RuleCWithoutReference) {
  abs_ids[0] = 1, abs_pct[0] = 50;
  abs_ids[4] = 2, abs_pct[4] = 40;
  core::CurrentHistoryStep = 0;
  for (const int coat : {0, 6, 7}) {  // C467 without any reference: not even the top step
    Line(6, coat);
    Apply();
    EXPECT_EQ(abs_pct[0], 50) << coat;
    EXPECT_EQ(abs_pct[4], 40) << coat;
    for (const auto id : add_ids) EXPECT_EQ(id, -1) << coat;
  }
  Line(3, 4);  // C5 on the base, C6 on the top: no reference needed
  Apply();
  EXPECT_EQ(add_ids[0], 5);
  EXPECT_EQ(add_pct[0], 33.333332f);
  EXPECT_EQ(add_ids[5], 6);
  EXPECT_NEAR(abs_pct[0], 100 - 33.333332, 1e-5);
  EXPECT_NEAR(abs_pct[4], 100 - 33.333332, 1e-5);
  // Solid: C5 over absorption and the first flop-control entry only.
  SetUp();
  Line(3, 3);
  abs_ids[0] = 1, abs_pct[0] = 30;
  flop_ids[0] = 1, flop_pct[0] = 10;
  flop_ids[1] = 2, flop_pct[1] = 50;
  met_ids[0] = 1, met_pct[0] = 7;
  Apply();
  EXPECT_NEAR(abs_pct[0] + flop_pct[0], 100 - 33.333332, 1e-5);
  EXPECT_EQ(flop_pct[1], 50);
  EXPECT_EQ(met_pct[0], 7);
}

TEST_F(AdditiveRulesTest, RuleDRebalancesTheStoredTrial) {
  Line(8, 4);
  core::FfLayerRole[20] = 3;  // "Binder/Clear"
  core::FfLayerRole[21] = 5;  // "AUX"
  core::FfLayerRole[22] = 2;
  const struct { float additive11, binder, aux; } cases[] = {{12, 21.933f, 10.967f}, {7, 18.692f, 9.346f}};
  for (const auto& c : cases) {
    core::CurrentHistoryStep = 2;
    core::HistoryRecord& h = core::HistoryTable[2];
    const std::int16_t ids[10] = {-1, -1, -1, -1, -1, 20, 11, 21, 22, -1};
    const float amounts[10] = {0, 0, 0, 0, 0, 20, c.additive11, 10, 5, 0};
    std::copy(ids, ids + 10, h.ExtraIds);
    std::copy(amounts, amounts + 10, h.ExtraAmounts);
    Additive(6, 11, 50);  // the arguments are not what rule D edits
    Apply();
    EXPECT_EQ(h.ExtraAmounts[6], 9.1f);
    EXPECT_NEAR(h.ExtraAmounts[5], c.binder, 5e-4);
    EXPECT_NEAR(h.ExtraAmounts[7], c.aux, 5e-4);
    EXPECT_EQ(h.ExtraAmounts[8], 5.0f);  // another role
    EXPECT_EQ(add_pct[6], 50.0f);
  }
  // Additive 11 already at 9.1 changes nothing.
  core::HistoryTable[2].ExtraAmounts[5] = 20;
  Apply();
  EXPECT_EQ(core::HistoryTable[2].ExtraAmounts[5], 20.0f);
}

TEST_F(AdditiveRulesTest, RuleA) {
  Line(0, 6);
  Reference(5, 6, 5);
  Reference(7, 12, 3);
  abs_ids[4] = 1, abs_pct[4] = 40;  // top members: absorption 5, 6, effect pigments, flop control 2, 3
  pearl_ids[0] = 2, pearl_pct[0] = 20;
  abs_ids[0] = 3, abs_pct[0] = 70;  // base: not counted
  Additive(5, 6, 2);
  Additive(6, 10, 0);
  Apply();
  EXPECT_EQ(AdditiveAmount(6), 5.0f);
  EXPECT_EQ(AdditiveAmount(12), -1.0f);  // no entry is created
  EXPECT_EQ(AdditiveAmount(10), 32.0f);  // 100 - 60 - 5 - 3
  // Reference and formula within 0.01: nothing changes.
  Additive(6, 10, 1);
  Additive(7, 12, 3.005f);
  Apply();
  EXPECT_EQ(AdditiveAmount(10), 1.0f);
  // The top members above 100 - F - G: additive 10 gets 0, the members are scaled down.
  Additive(7, -1, 0);
  abs_pct[4] = 75;  // H = 95
  Apply();
  EXPECT_EQ(AdditiveAmount(10), 0.0f);
  EXPECT_NEAR(abs_pct[4] + pearl_pct[0], 92, 1e-9);
  EXPECT_EQ(abs_pct[0], 70);
  Line(0, 0);  // one-layer coat types have no rule A
  abs_pct[4] = 80;
  Additive(5, 6, 2);
  Apply();
  EXPECT_EQ(AdditiveAmount(6), 2.0f);
}

TEST_F(AdditiveRulesTest, SlotVariants) {
  slot_ids[0] = 1, slot_pct[0] = 60;  // base
  slot_ids[1] = 2, slot_pct[1] = 20, layers[1] = 1;
  Line(3, 108);
  Reference(0, 4, 10);
  ApplySlots(0);  // one layer: C467 over the base slots, entries 0 to 9
  EXPECT_EQ(add_ids[0], 4);
  EXPECT_EQ(add_ids[1], 6);
  EXPECT_EQ(add_ids[2], 7);
  EXPECT_NEAR(slot_pct[0], 100 - 2 * 16.666666 - 10, 1e-5);
  EXPECT_EQ(slot_pct[1], 20);  // layer-1 slots are never touched
  for (auto& id : add_ids) id = -1;
  slot_pct[0] = 60;
  ApplySlots(1);  // two layers: C467 on the base (entries 0 to 4), C6 on the top
  EXPECT_NEAR(slot_pct[0], 100 - 2 * 16.666666 - 10, 1e-5);
  EXPECT_EQ(add_ids[5], 6);
  EXPECT_NEAR(slot_pct[1], 100 - 33.333332, 1e-5);
  const double before = slot_pct[0];
  ApplySlots(2);  // other kinds do nothing
  EXPECT_EQ(slot_pct[0], before);

  // Rule B over the base slots, classes by slot.
  SetUp();
  Line(1, 108);
  slot_ids[0] = 67, slot_pct[0] = 30;                 // class 0 id 67: first group
  slot_ids[1] = 3, slot_pct[1] = 30, classes[1] = 3;  // flop control 3: first group
  slot_ids[2] = 4, slot_pct[2] = 40, classes[2] = 2;
  ApplySlots(0);
  EXPECT_NEAR(slot_pct[0] / slot_pct[2], 30.0 / 40.0, 1e-9);
  EXPECT_NEAR(AdditiveAmount(11), slot_pct[2] / 5, 1e-4);  // one fifth of the second group, v = 0
}

}  // namespace
}  // namespace engine
