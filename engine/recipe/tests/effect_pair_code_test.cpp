// The effect pair code of the weighing edition: effect additives A and B by the colorants'
// effect rules, layer by layer.

#include "engine/recipe/effect_pair_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace engine {
namespace {

constexpr int kA = 30, kB = 31;

class EffectPairCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::EffectPairCodes, 0, sizeof core::EffectPairCodes);
    std::memset(core::EffectPairFactors, 0, sizeof core::EffectPairFactors);
    std::strcpy(core::EffectAdditiveCodes[0], "EFFA001");
    std::strcpy(core::EffectAdditiveCodes[1], "EFFB001");
    std::strcpy(core::ColorantName[core::kFlopControl][10], "EFFA001 old");  // a lower number
    std::strcpy(core::ColorantName[core::kFlopControl][kA], "EFFA001 silver");
    std::strcpy(core::ColorantName[core::kFlopControl][kB], "EFFB001 pearl");
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
  }
  void TearDown() override {
    std::memset(core::EffectAdditiveCodes, 0, sizeof core::EffectAdditiveCodes);
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::EffectPairCodes, 0, sizeof core::EffectPairCodes);
    std::memset(core::EffectPairFactors, 0, sizeof core::EffectPairFactors);
  }
  static void Rule(int category, int id, int kind, int linked, float k, float l) {
    core::EffectPairCodes[category][id][0] = static_cast<std::int16_t>(kind);
    core::EffectPairCodes[category][id][1] = static_cast<std::int16_t>(linked);
    core::EffectPairFactors[category][id][0] = k;
    core::EffectPairFactors[category][id][1] = l;
  }
  static core::OutputRecord& Out() { return core::OutputTable[5]; }
  static void Colorant(int slot, int id, double amount) {
    Out().Formula.Ids[slot] = id;
    Out().Formula.Amounts[slot] = amount;
  }
  static float Additive(int id, int first = 0, int last = 9) {
    for (int i = first; i <= last; ++i)
      if (Out().ExtraIds[i] == id) return Out().ExtraAmounts[i];
    return -1.0f;
  }
  static void Apply(int code, int coat) {
    ApplyEffectPairCode(kEffectPairSourceOutput, static_cast<std::int16_t>(code), coat, 5);
  }
};

TEST_F(EffectPairCodeTest, CodesWithoutRulesOnlyNormalise) {
  for (const int code : {0, 2000, 4444, 9999, 12345, -3}) {
    SetUp();
    Colorant(0, 1, 30), Colorant(1, 2, 20);
    Rule(core::kAbsorption, 1, 1, kA + 1, 0.5f, 0);
    Apply(code, 0);
    EXPECT_DOUBLE_EQ(Out().Formula.Amounts[0], 60) << code;
    EXPECT_DOUBLE_EQ(Out().Formula.Amounts[1], 40) << code;
    EXPECT_EQ(Additive(kA), -1.0f) << code;
  }
}

TEST_F(EffectPairCodeTest, LimitModes) {
  const struct {
    int code;
    float k_linked_a;  // kind-1 factor of a 50 % colorant linked to A
    float a, b;
  } cases[] = {
      {1011, 0.3f, 12, 8},   // mode 2: A 15 and B 10 (the fixed share) capped together at 20
      {1100, 0.6f, 25, -1},  // mode 1: A 30 capped at 25
      {1001, 0.6f, 30, 10},  // no limit mode
  };
  for (const auto& c : cases) {
    SetUp();
    Colorant(0, 1, 50), Colorant(1, 2, 50);
    Rule(core::kAbsorption, 1, 1, kA + 1, c.k_linked_a, 0);
    Apply(c.code, 0);
    EXPECT_NEAR(Additive(kA), c.a, 1e-5) << c.code;
    EXPECT_NEAR(Additive(kB), c.b, 1e-5) << c.code;
    const double t = c.a + (c.b > 0 ? c.b : 0);
    EXPECT_NEAR(Out().Formula.Amounts[0], 50 * (100 - t) / 100, 1e-5) << c.code;
  }
}

TEST_F(EffectPairCodeTest, SaturationRulesFollowTheCurve) {
  // 15 % of kind 2 (K 1, L 10) and 40 % of kind 3 (K 2, L 6) in a two-coat layer.
  Colorant(0, 1, 15), Colorant(core::kPearlSlot0, 4, 40), Colorant(2, 3, 45);
  Rule(core::kAbsorption, 1, 2, 0, 1, 10);
  Rule(core::kPearl, 4, 3, 0, 2, 6);
  Apply(110, 0);  // d2 and d3 select the base
  const double curve15 = std::pow(2.4, -60 * std::pow(1.5, -0.7 * 15));
  EXPECT_NEAR(curve15, 0.4753, 1e-4);
  EXPECT_NEAR(Additive(kA), 1 + 10 * curve15, 1e-5);
  EXPECT_NEAR(Additive(kB), 2 + 6 * curve15, 1e-5);  // the kind-3 curve at S3 - 25 = 15
  const double t = Additive(kA) + Additive(kB);
  EXPECT_NEAR(Out().Formula.Amounts[0] + Out().Formula.Amounts[core::kPearlSlot0] + Out().Formula.Amounts[2] + t, 100,
              1e-4);
  // A second application leaves the formula as the first one did.
  const core::OutputRecord first = Out();
  Apply(110, 0);
  EXPECT_NEAR(Additive(kA), first.ExtraAmounts[0], 1e-5);
  EXPECT_NEAR(Out().Formula.Amounts[0], first.Formula.Amounts[0], 1e-9);
}

TEST_F(EffectPairCodeTest, ThreeCoatBaseOnly) {
  Colorant(0, 3, 40);                     // base
  Colorant(4, 3, 20);                     // top, the same colorant
  Colorant(core::kMetallicSlot0, 1, 20);  // top
  Rule(core::kAbsorption, 3, 2, 0, 50, 0);
  Apply(1100, 4);
  EXPECT_EQ(Out().ExtraIds[0], kA);  // the base layer's range, capped at 25
  EXPECT_EQ(Out().ExtraAmounts[0], 25.0f);
  EXPECT_DOUBLE_EQ(Out().Formula.Amounts[0], 75);
  EXPECT_EQ(Additive(kA, 5, 9), -1.0f);  // the top layer is only normalised
  EXPECT_DOUBLE_EQ(Out().Formula.Amounts[4], 50);
  EXPECT_DOUBLE_EQ(Out().Formula.Amounts[core::kMetallicSlot0], 50);
}

TEST_F(EffectPairCodeTest, AdditivesAlreadyInTheList) {
  Colorant(0, 1, 50), Colorant(1, 2, 47);
  Out().ExtraIds[3] = kA, Out().ExtraAmounts[3] = 3;  // computed A stays 0: it keeps its 3 %
  Out().ExtraIds[4] = 12, Out().ExtraAmounts[4] = 3;  // another additive counts in the layer
  Apply(1000, 0);
  EXPECT_EQ(Out().ExtraAmounts[3], 3.0f);
  EXPECT_NEAR(Out().Formula.Amounts[0] + Out().Formula.Amounts[1] + Out().ExtraAmounts[4], 100, 1e-5);
  // A total of 100 or more rescales nothing.
  Rule(core::kAbsorption, 1, 1, kA + 1, 3, 0);
  Apply(1000, 0);
  EXPECT_NEAR(Out().ExtraAmounts[3], 150, 1e-3);  // K x 50 % replaces the 3 % in its entry
  EXPECT_NEAR(Out().Formula.Amounts[0] + Out().Formula.Amounts[1] + Out().ExtraAmounts[4], 100, 1e-5);
  // A kind-1 rule linked to another additive changes nothing.
  SetUp();
  Colorant(0, 1, 100);
  Rule(core::kAbsorption, 1, 1, 13, 1, 0);
  Apply(1000, 0);
  EXPECT_DOUBLE_EQ(Out().Formula.Amounts[0], 100);
  EXPECT_EQ(Additive(12), -1.0f);
}

TEST_F(EffectPairCodeTest, LayersWithoutAmountsAndMissingAdditives) {
  Colorant(4, 1, 30), Colorant(core::kMetallicSlot0, 2, 30);  // three-coat top only
  Rule(core::kAbsorption, 1, 1, kB + 1, 0.2f, 0);
  Apply(2200, 5);
  EXPECT_EQ(Out().ExtraIds[5], kB);  // appended at the first free entry of the top range
  EXPECT_NEAR(Out().ExtraAmounts[5], 10, 1e-5);
  EXPECT_NEAR(Out().Formula.Amounts[4], 45, 1e-9);

  SetUp();  // a one-layer formula whose sum is 0 is written back unchanged
  Out().ExtraIds[0] = kA, Out().ExtraAmounts[0] = 5;
  Colorant(0, 1, 0);
  Apply(1111, 0);
  EXPECT_EQ(Out().ExtraAmounts[0], 5.0f);
  EXPECT_EQ(Out().Formula.Amounts[0], 0);

  SetUp();  // additive B not among the flop-control colorants: not even normalised
  core::ColorantName[core::kFlopControl][kB][0] = '\0';
  Colorant(0, 1, 30);
  Apply(1111, 0);
  EXPECT_EQ(Out().Formula.Amounts[0], 30);
  std::strcpy(core::ColorantName[core::kFlopControl][kB], "EFFB001 pearl");
  for (const int source : {2, -1}) {
    ApplyEffectPairCode(source, 0, 0, 5);
    EXPECT_EQ(Out().Formula.Amounts[0], 30);
  }
  ApplyEffectPairCode(kEffectPairSourceOutput, 0, 0, core::kOutputCount);
  Apply(0, 8);  // a coat type without layers
  EXPECT_EQ(Out().Formula.Amounts[0], 30);
}

TEST_F(EffectPairCodeTest, MultiLayerSlotsAndTrials) {
  core::HistoryRecord& h = core::HistoryTable[2];
  h.Slots.Ids[0] = 1, h.Slots.Amounts[0] = 20, h.Slots.Layers[0] = 0;
  h.Slots.Ids[1] = 2, h.Slots.Amounts[1] = 20, h.Slots.Layers[1] = 1, h.Slots.Classes[1] = 2;
  h.Slots.Ids[2] = 3, h.Slots.Amounts[2] = 30, h.Slots.Layers[2] = 1;
  Rule(core::kPearl, 2, 1, kA + 1, 0.5f, 0);  // 40 % of the top layer: A 20
  ApplyEffectPairCode(kEffectPairSourceHistory, 2000, 108, 2);
  EXPECT_DOUBLE_EQ(h.Slots.Amounts[0], 100);  // the base is only normalised
  EXPECT_EQ(h.ExtraIds[5], kA);
  EXPECT_NEAR(h.ExtraAmounts[5], 20, 1e-5);
  EXPECT_NEAR(h.Slots.Amounts[1], 40 * 0.8, 1e-5);
  EXPECT_NEAR(h.Slots.Amounts[2], 60 * 0.8, 1e-5);
  EXPECT_EQ(h.Slots.Ids[1], 2);  // identifiers, layers and classes stay
  EXPECT_EQ(h.Slots.Classes[1], 2);
}

}  // namespace
}  // namespace engine
