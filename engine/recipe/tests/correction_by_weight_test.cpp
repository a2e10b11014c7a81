/*
 * Runs batches of known composition through CorrectionByWeight under kTabletCorrectionPolicy and
 * compares the additions, dump weight and batch total with grams worked out by hand. A batch is
 * built by TwoColorants, the append kind selects the rule, and the returned status tells whether
 * the grams may be used. Refused corrections have to come back with a message and nothing to add.
 * The later tests call the neighbouring steps directly: the first-remake blend, the sharing of a
 * slot remainder, the warning threshold and the level text.
 */
#include "engine/recipe/correction_by_weight.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/recipe/append_corrections.h"

namespace engine {
namespace {

// Two absorption colorants in a 1000 g can: 10 % and 20 %, the rest base.
WeightCorrectionInput TwoColorants(int kind, double new0, double new1, double start, double limit) {
  WeightCorrectionInput in;
  // An id of -1 marks a slot as unused, so just the two slots set below take part.
  in.ids.fill(-1);
  in.ids[0] = 3;
  in.ids[1] = 7;
  in.append_kind = kind;
  in.old_percent[0] = 10.0;
  in.old_percent[1] = 20.0;
  in.new_percent[0] = new0;
  in.new_percent[1] = new1;
  in.start_weight = start;
  in.batch_limit = limit;
  return in;
}

// Everything that goes into the can, base included. For a finished correction, the start weight
// plus this sum must equal the batch total.
double Added(const WeightCorrection& c) {
  return std::accumulate(c.additions.begin(), c.additions.end(), 0.0) + c.dump_weight;
}

TEST(CorrectionByWeight, KindsGiveAdditionsTotalAndDump) {
  struct Case {
    const char* name;
    WeightCorrectionInput in;
    double add0, add1, total, dump;
  };
  // This kind takes its wanted total from new_total, so the field has to be set separately. The
  // 2000 g limit lies well above 1100 g and does not cut the additions.
  WeightCorrectionInput with_limit = TwoColorants(kAppendWithLimit, 12.0, 20.0, 1000.0, 2000.0);
  with_limit.new_total = 1100.0;
  const Case cases[] = {
      // 1100 x 12 % - 1000 x 10 % = 32; 1100 x 20 % - 200 = 20; base 100 - 52 = 48.
      {"append with limit", with_limit, 32.0, 20.0, 1100.0, 48.0},
      // No share rises: nothing to add up to the can's own weight.
      {"up to limit at the limit", TwoColorants(kUpToLimit, 10.0, 20.0, 1000.0, 1000.0), 0.0, 0.0, 1000.0, 0.0},
      {"up to limit", TwoColorants(kUpToLimit, 10.0, 20.0, 1000.0, 1500.0), 50.0, 100.0, 1500.0, 350.0},
      {"scale up at the start weight", TwoColorants(kScaleUp, 10.0, 20.0, 800.0, 800.0), 0.0, 0.0, 800.0, 0.0},
      {"scale up", TwoColorants(kScaleUp, 10.0, 20.0, 500.0, 1000.0), 50.0, 100.0, 1000.0, 350.0},
      // The empty can scales up as well (no division by its weight).
      {"scale up from nothing", TwoColorants(kScaleUp, 10.0, 20.0, 0.0, 1000.0), 100.0, 200.0, 1000.0, 700.0},
      // 10 -> 20 % and 20 -> 10 %: the second share can only fall by growing the can to 2000 g.
      {"append without limit", TwoColorants(kAppendWithoutLimit, 20.0, 10.0, 1000.0, 0.0), 300.0, 0.0, 2000.0, 700.0},
      // The same over a 1500 g limit: from 750 g of the can.
      {"up to limit with dump", TwoColorants(kUpToLimitWithDump, 20.0, 10.0, 1000.0, 1500.0), 225.0, 0.0, 1500.0,
       525.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WeightCorrection r = CorrectionByWeight(kTabletCorrectionPolicy, c.in);
    ASSERT_EQ(r.status, WeightCorrectionStatus::kDone) << r.message;
    EXPECT_NEAR(r.additions[0], c.add0, 1e-9);
    EXPECT_NEAR(r.additions[1], c.add1, 1e-9);
    EXPECT_NEAR(r.batch_total, c.total, 1e-9);
    EXPECT_NEAR(r.dump_weight, c.dump, 1e-9);
    for (int i = 2; i < core::kGroupedSlots; ++i) EXPECT_EQ(r.additions[i], 0.0);
  }
  // The index is the row's position in the table: a row inserted before "up to limit with dump"
  // would shift it. The 1500 g batch may hold 150 g of the second colorant at 10 %, which is what
  // 750 g of the old 20 % mix contains.
  EXPECT_NEAR(CorrectionByWeight(kTabletCorrectionPolicy, cases[7].in).start_weight, 750.0, 1e-9);
}

// The wanted 1100 g needs 32 + 20 + 48 = 100 g, but the limit leaves room for 50 g. Each addition
// is therefore halved, to 16, 10 and 24 g, which keeps the colorants' ratio.
TEST(CorrectionByWeight, AppendWithLimitStaysWithinTheLimit) {
  WeightCorrectionInput in = TwoColorants(kAppendWithLimit, 12.0, 20.0, 1000.0, 1050.0);
  in.new_total = 1100.0;
  WeightCorrection r = CorrectionByWeight(kTabletCorrectionPolicy, in);
  EXPECT_NEAR(r.batch_total, 1050.0, 1e-9);
  EXPECT_NEAR(in.start_weight + Added(r), 1050.0, 1e-9);
  EXPECT_NEAR(r.additions[0] / r.additions[1], 32.0 / 20.0, 1e-9);  // proportions kept

  in.batch_limit = 1000.0;  // no room left at all
  r = CorrectionByWeight(kTabletCorrectionPolicy, in);
  EXPECT_EQ(r.batch_total, 1000.0);
  EXPECT_EQ(Added(r), 0.0);
}

TEST(CorrectionByWeight, ImpossibleCorrectionsAreRefusedWithTheirMessage) {
  // A colorant that was in the can cannot go to 0 % by adding.
  const WeightCorrection removed =
      CorrectionByWeight(kTabletCorrectionPolicy, TwoColorants(kAppendWithoutLimit, 0.0, 30.0, 1000.0, 0.0));
  EXPECT_EQ(removed.status, WeightCorrectionStatus::kWeightWrong);
  EXPECT_EQ(removed.message, "Weight Setting is Wrong!");
  EXPECT_EQ(Added(removed), 0.0);
  EXPECT_EQ(
      CorrectionByWeight(kTabletCorrectionPolicy, TwoColorants(kUpToLimitWithDump, 0.0, 30.0, 1000.0, 2000.0)).status,
      WeightCorrectionStatus::kWeightWrong);

  // The can already holds 1200 g against a limit of 1000 g, and adding cannot bring it down. These
  // kinds report that with their own status and message, distinct from the impossible share above.
  for (int kind : {kUpToLimitWithDump, kScaleUp}) {
    const WeightCorrection r =
        CorrectionByWeight(kTabletCorrectionPolicy, TwoColorants(kind, 10.0, 20.0, 1200.0, 1000.0));
    EXPECT_EQ(r.status, WeightCorrectionStatus::kVolumeWrong) << kind;
    EXPECT_EQ(r.message, "Weight Setting is Wrong. Target Volume is Larger than Current Volume.");
  }
}

TEST(CorrectionByWeight, FirstRemakeBlendsTheFirstBlockToItsTotal) {
  SlotIds ids;
  ids.fill(-1);
  ids[0] = 1;
  ids[1] = 2;
  ids[2] = 3;
  SlotValues before{}, amounts{};
  before[0] = 40.0, before[1] = 40.0, before[2] = 20.0;
  amounts[0] = 60.0, amounts[1] = 20.0, amounts[2] = 20.0;
  std::array<bool, core::kGroupedSlots> fixed{};
  fixed[2] = true;

  // The last argument is read and written: it brings in the optimised amounts and returns the
  // blend. Each call therefore gets its own copy of amounts.
  SlotValues two_coat = amounts;
  BlendFirstRemake(kTabletCorrectionPolicy, 1, ids, before, fixed, 100.0, two_coat);
  // w 0.2: blends 56, 24, 20; the unfixed pair shares 100 - 20 in that ratio.
  EXPECT_NEAR(two_coat[0], 80.0 * 56.0 / 80.0, 1e-9);
  EXPECT_NEAR(two_coat[1], 80.0 * 24.0 / 80.0, 1e-9);
  EXPECT_EQ(two_coat[2], 20.0);

  SlotValues solid = amounts;
  BlendFirstRemake(kTabletCorrectionPolicy, 3, ids, before, fixed, 100.0, solid);
  // The earlier formula has weight 0.1 here: 0.9 x 60 + 0.1 x 40 = 58 and 0.9 x 20 + 0.1 x 40 =
  // 22. They already sum to the 80 left beside the fixed slot.
  EXPECT_NEAR(solid[0], 58.0, 1e-9);  // w 0.1
  EXPECT_NEAR(solid[1], 22.0, 1e-9);

  // Every slot fixed: nothing to share, the optimised amounts stay.
  fixed.fill(true);
  SlotValues all_fixed = amounts;
  BlendFirstRemake(kTabletCorrectionPolicy, 1, ids, before, fixed, 100.0, all_fixed);
  EXPECT_EQ(all_fixed, amounts);
}

TEST(CorrectionByWeight, SlotRemainderAndWarningLevel) {
  std::int16_t ids[15];
  double amounts[15] = {};
  std::fill(ids, ids + 15, std::int16_t{-1});
  ids[6] = 4, ids[8] = 5;
  // With 40 already taken, 60 remains; both used slots start at 0, so they get equal halves.
  ShareSlotRemainder(40.0, ids, amounts);
  EXPECT_EQ(amounts[6], 30.0);
  EXPECT_EQ(amounts[8], 30.0);
  amounts[6] = 10.0, amounts[8] = 30.0;
  // Here 40 remains and the amounts already sum to 40, so they keep their 10 to 30 ratio where an
  // equal split would give 20 each.
  ShareSlotRemainder(60.0, ids, amounts);
  EXPECT_EQ(amounts[6], 10.0);
  EXPECT_EQ(amounts[8], 30.0);
  EXPECT_EQ(amounts[7], 0.0);

  // The limit itself does not warn; the smallest step above it does.
  EXPECT_FALSE(NeedsInitialChargeWarning(kTabletCorrectionPolicy, 1.2));
  EXPECT_TRUE(NeedsInitialChargeWarning(kTabletCorrectionPolicy, 1.2001));
  EXPECT_EQ(FinalDeLevelText(2.345), "FINAL DE LEVEL is  2.3");
}

}  // namespace
}  // namespace engine
