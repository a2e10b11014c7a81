// The formulation set-ups: binomials, the effect rule and the stage totals of the seven
// set-ups (without the database, which database_stage_test.cpp covers).

#include "calc/progress_counts.h"

#include <limits>
#include <string>
#include <vector>

#include "calc/tests/setup_fixture.h"

namespace calc::testing {
namespace {

using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

TEST(CombTest, ExactAndSaturating) {
  struct Case {
    std::int64_t p, r, expected;
  } cases[] = {
      {40, 6, 3'838'380},
      {100, 6, 1'192'052'400},
      {100, 3, 161'700},
      {8, 2, 28},
      {5, 0, 1},
      {0, 0, 1},
      {5, 5, 1},
      {3, 5, 0},
      {4, -1, 0},
      {-1, 0, 0},
      {-3, -1, 0},
      // The largest central binomial that fits 63 bits must still come out exact.
      {66, 33, 7'219'428'434'016'265'740},
      {67, 33, std::numeric_limits<std::int64_t>::max()},
      {100, 50, std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(Comb(c.p, c.r), c.expected) << "C(" << c.p << ", " << c.r << ")";
}

// The first-choice table of the effect rule without must-use colorants: how many may-use
// colorants a combination of c may begin with, or screening.
TEST(EffectRuleTest, FirstChoicesFollowTheTable) {
  constexpr int S = -1;  // screened
  const int table[9][3] = {{S, S, S}, {1, 1, 1}, {2, 1, 0}, {3, 2, 1}, {4, 3, 2},
                           {S, 4, 3}, {S, S, 4}, {S, S, S}, {S, S, S}};
  const std::int64_t carried = 3;
  for (int n = 0; n <= 8; ++n) {
    for (int c = 1; c <= 3; ++c) {
      const EffectStageCounts e = EffectRule(c, n, 0, carried);
      const int expected = table[n][c - 1];
      if (expected == S) {
        EXPECT_EQ(e.screened, n * carried) << "n " << n << " c " << c;
        EXPECT_EQ(e.first_choices, std::min(n, 4)) << "n " << n << " c " << c;
      } else {
        EXPECT_EQ(e.screened, 0) << "n " << n << " c " << c;
        EXPECT_EQ(e.first_choices, expected) << "n " << n << " c " << c;
      }
    }
  }
}

TEST(EffectRuleTest, CombinationsAndKeptCounts) {
  struct Case {
    int c, n, m;
    std::int64_t a;
    std::int64_t per_first[4], combinations, kept;
  } cases[] = {
      {2, 5, 0, 10, {4, 3, 2, 1}, 100, 4},  // entry k pairs with the colorants after it
      {1, 9, 0, 3, {1, 1, 1, 1}, 12, 4},    // screened: the best four each stand alone
      {2, 8, 0, 1, {7, 6, 5, 4}, 22, 4},
      {2, 6, 1, 1, {6, 0, 0, 0}, 6, 4},  // one must-use: every may-use partner once
      {3, 4, 1, 2, {6, 0, 0, 0}, 12, 4},
      {2, 5, 2, 1, {1, 0, 0, 0}, 1, 1},  // both must-use: one combination
      {1, 3, 2, 1, {0, 0, 0, 0}, 0, 0},  // more must-use than asked for
      {3, 2, 0, 1, {0, 0, 0, 0}, 0, 0},  // too few to fill a combination
      {1, 3, 0, 0, {1, 1, 1, 0}, 0, 3},  // no carried candidate, nothing tried
  };
  for (const Case& k : cases) {
    const EffectStageCounts e = EffectRule(k.c, k.n, k.m, k.a);
    const std::string label = "c " + std::to_string(k.c) + " n " + std::to_string(k.n) + " m " + std::to_string(k.m);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(e.per_first[f], k.per_first[f]) << label << " f " << f;
    EXPECT_EQ(e.combinations, k.combinations) << label;
    EXPECT_EQ(e.kept, k.kept) << label;
  }
}

// Slot order: AbsorptionLower, AbsorptionUpper, MetallicPre, MetallicLower, MetallicUpper,
// PearlPre, PearlLower, PearlUpper, FlopLower, FlopUpper, FinalMatch, DatabaseCheck.
TEST_F(SetupTest, TwoCoatExampleCountsWhatTheWorkerDoes) {
  Ask(kAbsorption, 0, 3, 8, 1);
  Ask(kMetallic, 0, 2, 5, 0);
  Ask(kPearl, 0, 1, 3, 0);
  Ask(kFlopControl, 0, 1, 2, 0);
  MarkBlock();
  database::DBHitTable.count = 5;  // left by an earlier search
  PrepareTwoCoatProgress();

  // The flop-control stage keeps four variants per base, so the final stage optimises
  // 10 x 4 = 40 candidates, not the 80 flop-control combinations tried.
  EXPECT_EQ(StageTotals(), (Totals{28, 0, 0, 100, 0, 0, 120, 0, 80, 0, 40, 0}));
  const BlockCounts b = ReadBlock();
  EXPECT_EQ(b.number, 368);
  EXPECT_EQ(b.load, 368);
  const std::int32_t recorded[4][3] = {{3, 8, 1}, {2, 5, 0}, {1, 3, 0}, {1, 2, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(b.combination[k][0], recorded[k][0]) << "kind " << k;
    EXPECT_EQ(b.selected[k][0], recorded[k][1]) << "kind " << k;
    EXPECT_EQ(b.essential[k][0], recorded[k][2]) << "kind " << k;
    EXPECT_EQ(b.combination[k][1], 0);
  }
  // The block was cleared first: no worker state of the last run survives.
  EXPECT_EQ(b.stage, 0);
  EXPECT_EQ(b.status, core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  for (const auto& s : core::CalcProgressBlock.stageCount) EXPECT_EQ(s.done.load(), 0);
  // Without the database check the worker finds no hits, whatever an earlier search left.
  EXPECT_EQ(database::DBHitTable.count, 0);
}

TEST_F(SetupTest, TwoCoatStageTotals) {
  struct AskFor {
    int kind, c, n, m;
  };
  struct Case {
    const char* name;
    std::vector<AskFor> asks;
    std::int32_t absorption, metallic_pre, metallic, pearl_pre, pearl, flop, final_match;
  } cases[] = {
      {"metallic screened on three bases", {{kAbsorption, 1, 3, 0}, {kMetallic, 1, 9, 0}}, 3, 27, 12, 0, 0, 0, 12},
      {"one must-use metallic of two", {{kMetallic, 2, 6, 1}}, 0, 0, 6, 0, 0, 0, 4},
      {"no absorption asked: one empty base", {{kMetallic, 1, 2, 0}}, 0, 0, 2, 0, 0, 0, 2},
      {"six absorption colorants of forty", {{kAbsorption, 6, 40, 0}}, 3'838'380, 0, 0, 0, 0, 0, 10},
      {"pearls without metallics", {{kAbsorption, 1, 2, 0}, {kPearl, 2, 5, 0}}, 2, 0, 0, 0, 20, 0, 8},
      {"pearl screened", {{kAbsorption, 1, 2, 0}, {kPearl, 1, 7, 0}}, 2, 0, 0, 14, 8, 0, 8},
      {"pearls on every metallic variant",
       {{kAbsorption, 1, 2, 0}, {kMetallic, 1, 2, 0}, {kPearl, 1, 3, 0}},
       2,
       0,
       4,
       0,
       12,
       0,
       8},
      // No absorption combination can be formed: the worker has no base and tries nothing.
      {"no base", {{kAbsorption, 2, 1, 0}, {kMetallic, 1, 3, 0}, {kPearl, 1, 3, 0}}, 0, 0, 0, 0, 0, 0, 0},
      {"must-use flop control with may-use partners",
       {{kAbsorption, 1, 2, 0}, {kFlopControl, 2, 3, 1}},
       2,
       0,
       0,
       0,
       0,
       6,
       6},
      {"more must-use metallics than asked", {{kMetallic, 1, 3, 2}}, 0, 0, 0, 0, 0, 0, 0},
      {"three metallics, one must-use", {{kMetallic, 3, 4, 1}}, 0, 0, 6, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const AskFor& a : c.asks) Ask(a.kind, 0, a.c, a.n, a.m);
    PrepareTwoCoatProgress();
    const Totals expected{c.absorption, 0, c.metallic_pre, c.metallic, 0, c.pearl_pre, c.pearl, 0,
                          c.flop,       0, c.final_match,  0};
    EXPECT_EQ(StageTotals(), expected) << c.name;
    const std::int32_t sum =
        c.absorption + c.metallic_pre + c.metallic + c.pearl_pre + c.pearl + c.flop + c.final_match;
    EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, sum) << c.name;
    EXPECT_EQ(core::CalcProgressBlock.totalCalculationLoad, sum) << c.name;
  }
}

TEST_F(SetupTest, OnlyColorantsBelowTheCategoryCountAreCounted) {
  Ask(kAbsorption, 0, 1, 10, 0, 0);  // colorants 0 to 9
  core::ColorantCount[kAbsorption] = 5;
  PrepareTwoCoatProgress();
  EXPECT_EQ(core::CalcProgressBlock.selected[kAbsorption][0], 5);
  EXPECT_EQ(StageTotals()[core::AbsorptionLower], 5);
}

TEST_F(SetupTest, JointTwoCoat) {
  Ask(kAbsorption, 0, 2, 8, 0);
  Ask(kMetallic, 0, 2, 5, 0);
  Ask(kPearl, 0, 1, 3, 0);
  Ask(kFlopControl, 0, 0, 4, 0);  // selected but not asked for: takes no part
  PrepareTwoCoatJointProgress();
  EXPECT_EQ(StageTotals(), (Totals{28, 0, 0, 10, 0, 0, 3, 0, 0, 0, 90, 0}));
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 840 + 90);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationLoad, 930);
  EXPECT_EQ(core::CalcProgressBlock.selected[kFlopControl][0], 4);

  // A joint count beyond 32 bits is shown as the largest count, never wrapped.
  SetUp();
  Ask(kAbsorption, 0, 6, 100, 0);
  Ask(kMetallic, 0, 3, 100, 0);
  Ask(kPearl, 0, 3, 100, 0);
  PrepareTwoCoatJointProgress();
  EXPECT_EQ(StageTotals()[core::AbsorptionLower], 1'192'052'400);
  EXPECT_EQ(StageTotals()[core::FinalMatch], 90);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, kMax32);
}

TEST_F(SetupTest, MultiLayerJoint) {
  Ask(kAbsorption, 0, 1, 3, 0);
  Ask(kAbsorption, 1, 2, 5, 0);
  Ask(kFlopControl, 1, 1, 2, 0);
  PrepareMultiLayerJointProgress();
  EXPECT_EQ(StageTotals(), (Totals{3, 10, 0, 0, 0, 0, 0, 0, 0, 2, 20, 0}));
  // The lower joint count, the upper coat's final matches and the database formulas.
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 3 + 20);
  EXPECT_EQ(core::CalcProgressBlock.combination[kAbsorption][1], 2);
  EXPECT_EQ(core::CalcProgressBlock.selected[kAbsorption][1], 5);
}

TEST_F(SetupTest, Solid) {
  Ask(kAbsorption, 0, 3, 10, 1);
  Ask(kMetallic, 0, 2, 5, 0);  // not a solid colour's kind: not even recorded
  PrepareSolidProgress();
  EXPECT_EQ(StageTotals(), (Totals{45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 0}));
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 90);
  EXPECT_EQ(core::CalcProgressBlock.combination[kMetallic][0], 0);
  EXPECT_EQ(core::CalcProgressBlock.selected[kMetallic][0], 0);

  SetUp();
  Ask(kAbsorption, 0, 2, 20, 0);
  PrepareSolidProgress();
  EXPECT_EQ(StageTotals()[core::AbsorptionLower], 190);
  EXPECT_EQ(StageTotals()[core::FinalMatch], 90);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 280);
}

TEST_F(SetupTest, ThreeCoat) {
  struct AskFor {
    int kind, layer, c, n, m;
  };
  struct Case {
    const char* name;
    std::vector<AskFor> asks;
    Totals totals;
    std::int32_t number;
  } cases[] = {
      {"upper absorption over 40 of 45 lower candidates, upper metallic",
       {{kAbsorption, 0, 2, 10, 0}, {kAbsorption, 1, 1, 5, 0}, {kMetallic, 1, 1, 3, 0}, {kMetallic, 0, 1, 3, 0}},
       {45, 200, 0, 0, 15, 0, 0, 0, 0, 0, 15, 0},
       275},
      {"no lower absorption", {{kAbsorption, 1, 1, 5, 0}}, {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}, 10},
      {"no upper absorption: one base, metallic screened in the Pre slot",
       {{kAbsorption, 0, 1, 3, 0}, {kMetallic, 1, 1, 6, 0}},
       {3, 0, 6, 0, 4, 0, 0, 0, 0, 0, 4, 0},
       17},
      {"upper flop control",
       {{kAbsorption, 1, 1, 2, 0}, {kFlopControl, 1, 1, 3, 0}},
       {0, 2, 0, 0, 0, 0, 0, 0, 0, 6, 6, 0},
       14},
      {"counts beyond 32 bits",
       {{kAbsorption, 0, 6, 100, 0}, {kAbsorption, 1, 6, 100, 0}},
       {1'192'052'400, kMax32, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0},
       kMax32},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const AskFor& a : c.asks) Ask(a.kind, a.layer, a.c, a.n, a.m);
    PrepareThreeCoatProgress();
    EXPECT_EQ(StageTotals(), c.totals) << c.name;
    EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, c.number) << c.name;
    EXPECT_EQ(core::CalcProgressBlock.combination[kMetallic][0], 0) << c.name;  // no lower effects
  }
}

TEST_F(SetupTest, Candy) {
  struct AskFor {
    int kind, layer, c, n, m;
  };
  struct Case {
    const char* name;
    std::vector<AskFor> asks;
    std::int32_t absorption_lower, metallic_lower, absorption_upper, final_match;
  } cases[] = {
      // The top flop control's colorants per formula take no part: 3 may-use times 10.
      {"base asks for nothing", {{kAbsorption, 1, 2, 5, 0}, {kFlopControl, 1, 0, 3, 0}}, 0, 0, 30, 30},
      {"base factor capped at 10",
       {{kAbsorption, 0, 1, 20, 0}, {kAbsorption, 1, 2, 5, 0}, {kFlopControl, 1, 1, 3, 0}},
       20,
       0,
       300,
       40},
      {"must-use top flop control alone over the metallic total",
       {{kAbsorption, 0, 1, 5, 0}, {kMetallic, 0, 1, 2, 0}, {kFlopControl, 1, 1, 4, 1}},
       5,
       10,
       10,
       10},
      {"no top flop control", {{kAbsorption, 1, 2, 5, 0}}, 0, 0, 10, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const AskFor& a : c.asks) Ask(a.kind, a.layer, a.c, a.n, a.m);
    PrepareCandyProgress();
    const Totals t = StageTotals();
    EXPECT_EQ(t[core::AbsorptionLower], c.absorption_lower) << c.name;
    EXPECT_EQ(t[core::MetallicLower], c.metallic_lower) << c.name;
    EXPECT_EQ(t[core::AbsorptionUpper], c.absorption_upper) << c.name;
    EXPECT_EQ(t[core::FinalMatch], c.final_match) << c.name;
    std::int32_t sum = 0;
    for (std::int32_t v : t) sum += v;
    EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, sum) << c.name;
  }
}

TEST_F(SetupTest, MultiLayer) {
  Ask(kAbsorption, 0, 1, 3, 0);
  Ask(kMetallic, 0, 1, 2, 0);
  Ask(kFlopControl, 0, 1, 2, 0);
  Ask(kAbsorption, 1, 1, 4, 0);
  Ask(kPearl, 1, 1, 5, 0);
  PrepareMultiLayerProgress();
  // The upper kinds start from the lower coat's 3 bases x 2 metallic variants; the lower
  // flop control does not multiply them.
  EXPECT_EQ(StageTotals(), (Totals{3, 24, 0, 6, 0, 0, 0, 30, 12, 0, 24, 0}));
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 3 + 24 + 6 + 30 + 12 + 24);
}

}  // namespace
}  // namespace calc::testing
