// The three-coat, candy and slot-formula searches around their trials: the base total and
// the start amounts they prepare, what they write back, and the optimiser entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stop_token>
#include <tuple>

#include "core/data/flop_target.h"
#include "engine/optimise/candy_search.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/slot_search.h"
#include "engine/optimise/tests/recovery_fixture.h"
#include "engine/optimise/three_coat_search.h"

namespace engine::optimise_testing {
namespace {

// A second flop-control colorant beside kFlop1. Both have the step amounts 0, 0.5, 1, 2 and 4
// in the set; the tests give them the flop values 40, 30, 20, 10, 5, 2 and 1.
constexpr int kFlop2 = 2;
constexpr double kFlopValues[7] = {40, 30, 20, 10, 5, 2, 1};

class LayeredSearchTest : public RecoveryTest {
 protected:
  void SetUp() override {
    RecoveryTest::SetUp();
    core::MaximumAmountTable[core::kFlopControl][kWhite] = 100.0;
    for (int id : {kFlop1, kFlop2}) std::copy(kFlopValues, kFlopValues + 7, core::FfStepG[id]);
  }
  void TearDown() override {
    core::FfLayerRole[kFlop1] = core::FfLayerRole[kFlop2] = 1;
    for (int id : {kFlop1, kFlop2}) std::fill(core::FfStepG[id], core::FfStepG[id] + 7, 0.0);
    RecoveryTest::TearDown();
  }
  void ThreeCoat(Formula& f, double total, int limit, int enforce_lower = 0) {
    core::WorkTable[0].CoatType = 4;
    FormulaArgs a = f.Args();
    ThreeCoatAmountSearch(0, total, 100.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1],
                          a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], limit,
                          enforce_lower);
  }
  void Candy(Formula& f, double total, int limit) {
    core::WorkTable[0].CoatType = 6;
    FormulaArgs a = f.Args();
    CandyAmountSearch(0, total, 100.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1],
                      a.ids[2], a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], limit, 0);
  }
  static Formula At(std::initializer_list<std::tuple<int, int, int, double>> entries) {
    Formula f;
    for (auto [cls, entry, id, amount] : entries) {
      f.ids[cls][entry] = id, f.amounts[cls][entry] = amount;
      f.counts[cls] = std::max(f.counts[cls], entry + 1);
    }
    return f;
  }
};

TEST_F(LayeredSearchTest, ThreeCoatBaseIsBroughtToItsTotalBeforeTheSearch) {
  struct Case {
    bool first_fixed;
    double expect[3];  // base absorption 0, 1 and the base flop control after the call
  };
  const Case cases[] = {
      {false, {15, 30, 15}},
      {true, {10, 20 * 50.0 / 30, 10 * 50.0 / 30}},
  };
  for (const Case& c : cases) {
    core::FixFlags(core::WorkTable[0])[0] = c.first_fixed ? 1 : 0;
    Formula f = At({{0, 0, kTint1, 10}, {0, 1, kTint2, 20}, {3, 0, kWhite, 10}});
    ThreeCoat(f, 60, 0);  // no pass: the start amounts come back
    EXPECT_NEAR(f.amounts[0][0], c.expect[0], 1e-12);
    EXPECT_NEAR(f.amounts[0][1], c.expect[1], 1e-12);
    EXPECT_NEAR(f.amounts[3][0], c.expect[2], 1e-12);
  }
}

TEST_F(LayeredSearchTest, ThreeCoatBaseTotalCapsTheTopAbsorption) {
  // With a limit of its own of 100, a top absorption colorant starts at most at T.
  core::MaximumAmountTable[core::kAbsorption][kTint3] = 100;
  struct Case {
    double total;
    double base;  // the given base absorption (0: none)
    double expect_top;
  };
  const Case cases[] = {
      {0, 40, 40},    // T = the given base sum
      {0, 0, 50},     // no base amounts: T = 100
      {150, 40, 50},  // T at most 100
  };
  for (const Case& c : cases) {
    Formula f = c.base != 0 ? At({{0, 0, kTint1, c.base}, {0, 4, kTint3, 50}}) : At({{0, 4, kTint3, 50}});
    ThreeCoat(f, c.total, 0);
    EXPECT_DOUBLE_EQ(f.amounts[0][4], c.expect_top) << c.total << " " << c.base;
  }
}

TEST_F(LayeredSearchTest, FlopAdjustersStartFromTheFlopTarget) {
  core::FfLayerRole[kFlop1] = core::FfLayerRole[kFlop2] = 7;
  core::FlopTarget(core::WorkTable[0]) = 35;  // between the first two flop values: (0 + 0.5) / 2
  Formula two = At({{1, 0, 0, 4}, {3, 1, kFlop1, 0}, {3, 2, kFlop2, 0}});
  ThreeCoat(two, 100, 0);
  EXPECT_DOUBLE_EQ(two.amounts[3][1], 0.125);  // both take their start from the target: halved
  EXPECT_DOUBLE_EQ(two.amounts[3][2], 0.125);
  core::FlopTarget(core::WorkTable[0]) = 45;  // above the first value: the first amount
  Formula one = At({{1, 0, 0, 4}, {3, 1, kFlop1, 0}, {3, 2, kFlop2, 1.5}});
  ThreeCoat(one, 100, 0);
  EXPECT_EQ(one.amounts[3][1], 0.0);
  EXPECT_EQ(one.amounts[3][2], 1.5);  // a given amount stands
  // The candy top flop adjuster (flop-control entry 2), not halved.
  core::FlopTarget(core::WorkTable[0]) = 25;  // between 30 and 20: (0.5 + 1) / 2
  Formula candy = At({{0, 0, kTint1, 5}, {3, 0, kWhite, 95}, {3, 2, kFlop1, 0}});
  Candy(candy, 100, 0);
  EXPECT_DOUBLE_EQ(candy.amounts[3][2], 0.75);
}

TEST_F(LayeredSearchTest, NoAmountFlopColorantComesBackAsGivenOrAsZero) {
  // Layer role 2 in the top layer of a three-coat formula: never moved, 0 in every trial.
  core::FfLayerRole[kFlop2] = 2;
  const Formula known = At({{0, 0, kTint1, 3}, {3, 0, kWhite, 97}, {0, 4, kTint3, 5}, {1, 0, 0, 4}});
  MakeTarget(known, 4);
  Formula f = At({{0, 0, kTint1, 3.5}, {3, 0, kWhite, 96.5}, {0, 4, kTint3, 4}, {1, 0, 0, 4.5}, {3, 1, kFlop2, 2}});
  Formula unchanged = f;
  ThreeCoat(unchanged, 100, 0);
  EXPECT_EQ(unchanged.amounts[3][1], 2.0);  // no accepted trial
  ThreeCoat(f, 100, 5);
  EXPECT_EQ(f.amounts[3][1], 0.0);
  EXPECT_LT(std::fabs(f.amounts[0][4] - 5), 1.0);  // the search did move towards the target
}

TEST_F(LayeredSearchTest, CandyKeepsTheBaseLayerAtItsTotalAndClearsAnEmptyTopFlopEntry) {
  for (double total : {120.0, 0.0}) {
    // The target's base layer at T; the start's base layer at T - 4, which the first accepted
    // trial brings to T.
    const double T = total == 0 ? 100 : total;
    MakeTarget(At({{0, 0, kTint1, 2}, {1, 0, 0, 6}, {3, 0, kWhite, T - 8}, {0, 4, kTint2, 3}}), 6);
    Formula f = At({{0, 0, kTint1, 3}, {1, 0, 0, 5}, {3, 0, kWhite, T - 12}, {0, 4, kTint2, 4}});
    f.amounts[3][2] = 7;  // an empty entry holding an amount
    Candy(f, total, 3);
    const double base = f.amounts[0][0] + f.amounts[1][0] + f.amounts[3][0];
    EXPECT_NEAR(base, T, 1e-9) << total;
    EXPECT_EQ(f.amounts[3][2], 0.0);
  }
}

class SlotSearchTest : public LayeredSearchTest {
 protected:
  void SetUp() override {
    LayeredSearchTest::SetUp();
    core::WorkTable[0].CoatType = 108;
    for (auto& id : ids) id = -1;
  }
  int Add(int id, double amount, int layer, int cls) {
    ids[n] = static_cast<std::int16_t>(id), amounts[n] = amount;
    layers[n] = static_cast<std::uint8_t>(layer), classes[n] = static_cast<std::uint8_t>(cls);
    return n++;
  }
  void Search(double total, int limit) { SlotAmountSearch(0, total, 100, ids, amounts, layers, classes, limit, 0); }
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double amounts[15] = {};
  int n = 0;
};

TEST_F(SlotSearchTest, BaseLayerIsBroughtToItsTotal) {
  struct Case {
    double total;
    double ratio;  // ContentsRatio of both base colorants
    bool first_flagged;
    double expect[2];
  };
  const Case cases[] = {
      {60, 0, false, {20, 40}},    // 10 and 20 doubled
      {60, 0, true, {10, 50}},     // K = 10: (60 - 10) x 20 / (30 - 10)
      {0, 50, false, {5, 10}},     // T = 30 against a contents-corrected sum of 60: halved
      {150, 0, false, {50, 100}},  // T is not capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.total << " " << c.ratio << " " << c.first_flagged);
    n = 0;
    for (auto& id : ids) id = -1;
    core::ContentsRatioTable[core::kAbsorption][kTint1] = core::ContentsRatioTable[core::kFlopControl][kWhite] =
        c.ratio;
    core::SlotFixFlags(core::WorkTable[0])[0] = c.first_flagged ? 1 : 0;
    Add(kTint1, 10, 0, 0);
    Add(kWhite, 20, 0, 3);
    Search(c.total, 0);
    EXPECT_NEAR(amounts[0], c.expect[0], 1e-9);
    EXPECT_NEAR(amounts[1], c.expect[1], 1e-9);
  }
}

TEST_F(SlotSearchTest, SlotsOfNoGroupComeBackAsZeroAndOtherCoatTypesAreLeftAlone) {
  Add(kTint1, 10, 0, 0);
  Add(kTint2, 5, 2, 0);  // no such layer
  Add(kTint3, 5, 0, 4);  // no such class
  Add(kWhite, 90, 0, 3);
  core::WorkTable[0].CoatType = 4;  // no slot model
  Search(100, 10);
  EXPECT_EQ(amounts[1], 5.0);
  EXPECT_EQ(amounts[2], 5.0);
  core::WorkTable[0].CoatType = 108;
  Search(100, 0);
  EXPECT_EQ(amounts[1], 0.0);
  EXPECT_EQ(amounts[2], 0.0);
  EXPECT_EQ(ids[3], kWhite);
}

TEST_F(SlotSearchTest, TopFlopAdjusterPresets) {
  core::FfLayerRole[kFlop1] = core::FfLayerRole[kFlop2] = 7;
  core::FlopTarget(core::WorkTable[0]) = 25;  // (0.5 + 1) / 2, shared by two adjusters
  Add(kWhite, 100, 0, 3);
  const int a = Add(kFlop1, 0, 1, 3), b = Add(kFlop2, 0, 1, 3);
  Search(100, 0);
  EXPECT_DOUBLE_EQ(amounts[a], 0.375);
  EXPECT_DOUBLE_EQ(amounts[b], 0.375);
  // An adjuster with an amount in front of them removes every preset.
  n = 0;
  for (auto& id : ids) id = -1;
  Add(kWhite, 100, 0, 3);
  const int given = Add(kFlop2, 1.5, 1, 3), c = Add(kFlop1, 0, 1, 3);
  Search(100, 0);
  EXPECT_EQ(amounts[given], 1.5);
  EXPECT_EQ(amounts[c], 0.0);
}

TEST_F(SlotSearchTest, TopMetallicIsLimitedByTheVariantCap) {
  // The set's metallic third level is 10: its own maximum 12; the cap is 1.5 x the smallest
  // third variant level over the metallic slots of both layers.
  struct Case {
    double variant_levels[2];
    double expect;
  };
  const Case cases[] = {{{10, 10}, 12}, {{30, 50}, 12}, {{6, 50}, 9}};
  for (const Case& c : cases) {
    n = 0;
    for (auto& id : ids) id = -1;
    core::EffectTables[0].StepConc[0][2] = c.variant_levels[0];
    core::EffectTables[0].StepConc[1][2] = c.variant_levels[1];
    Add(kWhite, 100, 0, 3);
    Add(1, 0.5, 0, 1);
    const int top = Add(0, 30, 1, 1);
    Search(100, 0);
    EXPECT_DOUBLE_EQ(amounts[top], c.expect) << c.variant_levels[0] << " " << c.variant_levels[1];
  }
  core::EffectTables[0].StepConc[0][2] = core::EffectTables[0].StepConc[1][2] = 10;
}

TEST_F(SlotSearchTest, SlotRuleWithNothingFreeInALayerKeepsTheFormulaFinite) {
  // A top colorant held at 0 by a maximum of 0 (no calibration levels, no limit of its own):
  // its layer has nothing raised and nothing free, where the rule's own factor is 0/0.
  const double saved[3] = {core::ClLevelConc[kTint3][0], core::ClLevelConc[kTint3][1], core::ClLevelConc[kTint3][2]};
  for (double& v : core::ClLevelConc[kTint3]) v = 0;
  Add(kTint1, 3, 0, 0);
  Add(kWhite, 97, 0, 3);
  const int held = Add(kTint3, 0, 1, 0);
  core::WorkTable[0].CoatType = 108;
  OptimizeSlotFormula(0, 100, 100, ids, layers, classes, amounts, 5);
  for (int s = 0; s < n; ++s) EXPECT_TRUE(std::isfinite(amounts[s])) << s;
  EXPECT_EQ(amounts[held], 0.0);
  EXPECT_NEAR(amounts[0] + amounts[1], 100, 1e-9);
  for (int l = 0; l < 3; ++l) core::ClLevelConc[kTint3][l] = saved[l];
}

TEST_F(LayeredSearchTest, AFixedSlotKeepsItsStartThroughTheSearch) {
  // Fix flags without a fix mode make the slot a "Value" slot (three-coat); candy holds every
  // fixed slot. The other amounts move towards the target.
  struct Case {
    int coat_type;
    int fixed_slot;  // grouped slot of the fixed colorant
  };
  const Case cases[] = {{4, 4}, {4, 0}, {6, core::kMetallicSlot0}, {6, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coat_type << " " << c.fixed_slot);
    ClearJobs();
    core::MaximumAmountTable[core::kFlopControl][kWhite] = 100.0;
    MakeTarget(At({{0, 0, kTint1, 3}, {3, 0, kWhite, 97}, {0, 4, kTint3, 5}, {1, 0, 0, 4}}), c.coat_type);
    core::FixFlags(core::WorkTable[0])[c.fixed_slot] = 1;
    Formula f = At({{0, 0, kTint1, 3.6}, {3, 0, kWhite, 96.4}, {0, 4, kTint3, 4}, {1, 0, 0, 4.5}});
    const double given = c.fixed_slot < 6 ? f.amounts[0][c.fixed_slot] : f.amounts[1][0];
    const double before = ScoreOf(f);
    if (c.coat_type == 4) {
      ThreeCoat(f, 100, 20);
    } else {
      Candy(f, 100, 20);
    }
    EXPECT_EQ(c.fixed_slot < 6 ? f.amounts[0][c.fixed_slot] : f.amounts[1][0], given);
    EXPECT_LT(ScoreOf(f), before);
  }
}

TEST_F(SlotSearchTest, AFlaggedSlotWithoutAModeIsHeldAtItsStart) {
  MakeTarget(At({}), 0);  // any target the start does not meet
  core::WorkTable[0].CoatType = 108;
  Add(kTint1, 3, 0, 0);
  Add(kWhite, 97, 0, 3);
  const int top = Add(kTint2, 2, 1, 0);
  const int other = Add(kTint3, 1, 1, 0);
  core::SlotFixFlags(core::WorkTable[0])[top] = 1;
  Search(100, 10);
  EXPECT_EQ(amounts[top], 2.0);
  EXPECT_NE(amounts[other], 1.0);
}

TEST_F(LayeredSearchTest, EntriesDispatchByCoatTypeAndHonourAStop) {
  const Formula known = At({{0, 0, kTint1, 2}, {1, 0, 0, 6}, {3, 0, kWhite, 92}, {0, 4, kTint2, 3}});
  MakeTarget(known, 6);
  // A stop requested before the call: the first run scores its start and returns; the
  // second run is not made; the amounts are whole.
  {
    std::stop_source source;
    source.request_stop();
    core::ScopedSearchStop scope(source.get_token());
    Formula f = At({{0, 0, kTint1, 3}, {1, 0, 0, 5}, {3, 0, kWhite, 92}, {0, 4, kTint2, 4}});
    FormulaArgs a = f.Args();
    OptimizeFormula(0, 100, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                    a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
    EXPECT_EQ(f.amounts[0][0], 3.0);
    EXPECT_EQ(f.amounts[0][4], 4.0);
  }
  // Coat types without a search of their own here leave the amounts as passed.
  core::WorkTable[0].CoatType = 108;
  Formula f = At({{0, 0, kTint1, 3}, {3, 0, kWhite, 92}});
  FormulaArgs a = f.Args();
  OptimizeFormula(0, 100, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                  a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
  EXPECT_EQ(f.amounts[0][0], 3.0);
  // The layer ratio: 0 is read as 100.
  core::LayerRatio(core::WorkTable[0]) = 0;
  EXPECT_EQ(LayerRatioOf(0), 100.0);
  core::LayerRatio(core::WorkTable[0]) = 40;
  EXPECT_EQ(LayerRatioOf(0), 40.0);
}

}  // namespace
}  // namespace engine::optimise_testing
