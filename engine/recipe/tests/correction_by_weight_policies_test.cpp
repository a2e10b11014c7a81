#include "engine/recipe/correction_by_weight_policies.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/recipe/append_corrections.h"

namespace engine {
namespace {

using core::kFlopSlot0;
using core::kMetallicSlot0;

// The five-language window's checks on top of the shared policy.
constexpr CorrectionPolicy Checked() {
  CorrectionPolicy p = kVldCorrectionPolicy;
  p.require_start_weight = true;
  p.refuse_negative_additions = true;
  return p;
}
constexpr CorrectionPolicy kChecked = Checked();

WeightCorrectionInput Batch(int kind, double old0, double old1, double new0, double new1, double start, double limit) {
  WeightCorrectionInput in;
  in.ids.fill(-1);
  in.ids[0] = 2;
  in.ids[1] = 5;
  in.append_kind = kind;
  in.old_percent[0] = old0;
  in.old_percent[1] = old1;
  in.new_percent[0] = new0;
  in.new_percent[1] = new1;
  in.start_weight = start;
  in.batch_limit = limit;
  return in;
}

double Added(const WeightCorrection& c) {
  return std::accumulate(c.additions.begin(), c.additions.end(), 0.0) + c.dump_weight;
}

TEST(FiveLanguageCorrection, WeightKindsOfTheWindow) {
  struct Case {
    const char* name;
    WeightCorrectionInput in;
    double add0, add1, dump, total;
  };
  // 800 g mixed, the optimiser wants 1200 g, the can holds 1000 g: 40, 80 and 280 g of base
  // shrink by 200 / 400.
  WeightCorrectionInput limited = Batch(kAppendWithLimit, 10.0, 20.0, 10.0, 20.0, 800.0, 1000.0);
  limited.new_total = 1200.0;
  const Case cases[] = {
      {"append with limit over the limit", limited, 20.0, 40.0, 140.0, 1000.0},
      {"simple scale up 500 to 1000 g", Batch(kScaleUp, 60.0, 40.0, 60.0, 40.0, 500.0, 1000.0), 300.0, 200.0, 0.0,
       1000.0},
      // Formula unchanged from 500 to 1000 g: half of each colorant's grams at 1000 g.
      {"up to limit unchanged", Batch(kUpToLimit, 10.0, 20.0, 10.0, 20.0, 500.0, 1000.0), 50.0, 100.0, 350.0, 1000.0},
      {"scale up at the limit adds nothing", Batch(kScaleUp, 10.0, 20.0, 12.0, 20.0, 1000.0, 1000.0), 0.0, 0.0, 0.0,
       1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WeightCorrection r = CorrectionByWeight(kChecked, c.in);
    ASSERT_EQ(r.status, WeightCorrectionStatus::kDone) << r.message;
    EXPECT_NEAR(r.additions[0], c.add0, 1e-9);
    EXPECT_NEAR(r.additions[1], c.add1, 1e-9);
    EXPECT_NEAR(r.dump_weight, c.dump, 1e-9);
    EXPECT_NEAR(r.batch_total, c.total, 1e-9);
    EXPECT_NEAR(c.in.start_weight + Added(r), c.total, 1e-9);
  }
}

TEST(FiveLanguageCorrection, EmptyBatchesAndRemovalsAreRefusedNotHidden) {
  // No batch in the can: every weight kind refuses, where the tablet scales up from nothing.
  for (int kind : {kAppendWithLimit, kAppendWithoutLimit, kUpToLimit, kUpToLimitWithDump, kScaleUp}) {
    const WeightCorrection r = CorrectionByWeight(kChecked, Batch(kind, 10.0, 20.0, 10.0, 20.0, 0.0, 1000.0));
    EXPECT_EQ(r.status, WeightCorrectionStatus::kWeightWrong) << kind;
    EXPECT_EQ(r.message, "Weight Setting is Wrong!");
  }
  EXPECT_EQ(CorrectionByWeight(kTabletCorrectionPolicy, Batch(kScaleUp, 10.0, 20.0, 10.0, 20.0, 0.0, 1000.0)).status,
            WeightCorrectionStatus::kDone);

  // 900 g at 20 % hold 180 g of the second colorant; 1000 g at 10 % want 100 g: -80 g.
  const WeightCorrectionInput removal = Batch(kUpToLimit, 10.0, 20.0, 30.0, 10.0, 900.0, 1000.0);
  const WeightCorrection refused = CorrectionByWeight(kChecked, removal);
  EXPECT_EQ(refused.status, WeightCorrectionStatus::kNegativeAddition);
  EXPECT_EQ(refused.message, "Weight Setting is Wrong!");
  EXPECT_EQ(Added(refused), 0.0);
  EXPECT_EQ(CorrectionByWeight(kTabletCorrectionPolicy, removal).status, WeightCorrectionStatus::kDone);
}

TEST(FiveLanguageCorrection, WarningOnlyStrictlyAboveOnePointFive) {
  EXPECT_FALSE(NeedsInitialChargeWarning(kVldCorrectionPolicy, 1.5));
  EXPECT_TRUE(NeedsInitialChargeWarning(kVldCorrectionPolicy, 1.6));
  EXPECT_TRUE(NeedsInitialChargeWarning(kTabletCorrectionPolicy, 1.3));
}

SlotIds Ids(std::initializer_list<int> used) {
  SlotIds ids;
  ids.fill(-1);
  for (int i : used) ids[static_cast<std::size_t>(i)] = i + 1;
  return ids;
}

TEST(FiveLanguageCorrection, BlendsScaleByCoatType) {
  SlotValues before{}, optimised{};
  // Two-coat: 30 + 20 before, 40 + 40 optimised; at w 0.5 the blend 35 + 30 is scaled to 50.
  before[0] = 30.0, before[1] = 20.0, optimised[0] = 40.0, optimised[1] = 40.0;
  SlotValues b = BlendTowardsBefore(1, Ids({0, 1}), before, optimised, 50.0, 0.0, 0.5);
  EXPECT_NEAR(b[0], 35.0 * 50.0 / 65.0, 1e-12);
  EXPECT_NEAR(b[0] + b[1], 50.0, 1e-12);

  // Solid: absorption and flop control 0 go to the ratio (100 when 0); a metallic slot keeps
  // its optimised amount.
  const SlotIds solid = Ids({0, 1, kMetallicSlot0, kFlopSlot0});
  before[kFlopSlot0] = 10.0, optimised[kFlopSlot0] = 30.0, optimised[kMetallicSlot0] = 7.0;
  for (double ratio : {0.0, 80.0}) {
    b = BlendTowardsBefore(3, solid, before, optimised, 0.0, ratio, 0.5);
    EXPECT_NEAR(b[0] + b[1] + b[kFlopSlot0], ratio == 0.0 ? 100.0 : ratio, 1e-12);
    EXPECT_EQ(b[kMetallicSlot0], 7.0);
  }
  const SlotValues none{};
  b = BlendTowardsBefore(3, solid, none, none, 0.0, 80.0, 0.5);
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[kFlopSlot0], 80.0);

  // Three-coat: a base layer blending to 120 is scaled to 100, the top layer (slot 4) kept.
  SlotValues base{};
  base[0] = 70.0, base[1] = 50.0, base[4] = 60.0;
  b = BlendTowardsBefore(4, Ids({0, 1, 4}), base, base, 0.0, 0.0, 0.5);
  EXPECT_NEAR(b[0] + b[1], 100.0, 1e-12);
  EXPECT_EQ(b[4], 60.0);

  // A coat type without blocks keeps the optimised amounts.
  b = BlendTowardsBefore(108, Ids({0, 1}), before, optimised, 50.0, 0.0, 0.5);
  EXPECT_EQ(b[0], 40.0);
}

TEST(FiveLanguageCorrection, DampingSearchStopsAtTheFirstBlendWithinTheGoal) {
  SlotValues before{}, optimised{};
  before[0] = 100.0, optimised[0] = 50.0, optimised[1] = 50.0;
  const SlotIds ids = Ids({0, 1});
  CorrectionPolicy fifteen;
  fifteen.search.steps = 15;
  fifteen.search.first_weight = 0.5;

  std::vector<double> tried;  // the weight each blend gave the formula before, read back
  auto record = [&](int answer) {
    return [&, answer](const SlotValues& a) {
      tried.push_back((a[0] - 50.0) / 50.0);
      return answer;
    };
  };
  // Already no better than the goal: the first blend, w = 0.5, stays.
  SlotValues kept = SearchRemakeDamping(fifteen, 1, ids, before, optimised, 100.0, 0.0, 90, record(90));
  ASSERT_EQ(tried.size(), 1u);
  EXPECT_NEAR(kept[0], 75.0, 1e-12);

  // Never within the goal: every blend is tried and the last, w = 0.9667, stays.
  tried.clear();
  kept = SearchRemakeDamping(fifteen, 1, ids, before, optimised, 100.0, 0.0, 90, record(95));
  ASSERT_EQ(tried.size(), 15u);
  EXPECT_NEAR(tried.back(), 0.5 + 14.0 / 30.0, 1e-12);

  tried.clear();
  SearchRemakeDamping(kVldCorrectionPolicy, 1, ids, before, optimised, 100.0, 0.0, 90, record(95));
  ASSERT_EQ(tried.size(), 24u);
  EXPECT_NEAR(tried.front(), 0.0, 1e-12);
  EXPECT_NEAR(tried.back(), 23.0 / 30.0, 1e-12);

  // No search at all: the optimised amounts.
  EXPECT_EQ(SearchRemakeDamping(kTabletCorrectionPolicy, 1, ids, before, optimised, 100.0, 0.0, 90, record(95))[0],
            50.0);
}

}  // namespace
}  // namespace engine
