// The subset amount search over addition levels of the correctable classes.

#include "engine/optimise/subset_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

#include "core/data/tables/amount_search_tables.h"
#include "engine/optimise/tests/correction_fixture.h"

namespace engine::testing {
namespace {

// Quantities in the can (grams) of a 500 g batch of 3 % blue, 2 % yellow, 0.5 % black and
// 8 % aluminium.
Trial MixedBatch() {
  Trial t;
  t.Set(0, 0, kBlue, 15.0);
  t.Set(0, 1, kYellow, 10.0);
  t.Set(0, 2, kBlack, 2.5);
  t.Set(1, 0, kAluminium, 40.0);
  return t;
}

class SubsetSearchTest : public CorrectionTest {
 protected:
  void SetUp() override {
    CorrectionTest::SetUp();
    Trial first;  // the first batch in percent
    first.Set(0, 0, kBlue, 3.0);
    first.Set(0, 1, kYellow, 2.0);
    first.Set(0, 2, kBlack, 0.5);
    first.Set(1, 0, kAluminium, 8.0);
    SetFirstBatch(first, 500.0);
    Formula aim = first.f;
    aim.abs_amounts[0] = 3.4;
    aim.abs_amounts[2] = 0.6;
    SetTarget(0, aim);
  }
  static Trial Run(const Trial& t) {
    Trial r = t;
    Formula& f = r.f;
    EXPECT_EQ(
        OptimizeFormulaSubset(0, 0.0, f.abs_ids, f.abs_amounts, t.counts[0], f.met_ids, f.met_amounts, t.counts[1],
                              f.prl_ids, f.prl_amounts, t.counts[2], f.flop_ids, f.flop_amounts, t.counts[3], 0),
        0);
    return r;
  }
  // Whether q is one of the three levels of a given quantity a in a 500 g batch.
  static bool IsLevel(double q, double a) {
    const double u = std::max(a, 500.0 / 50.0) * 1.05;
    for (int l = 0; l < 3; ++l)
      if (std::abs(q - (a + (u - a) * l / 10.0)) < 1e-9) return true;
    return false;
  }
};

TEST_F(SubsetSearchTest, RaisesTheCorrectableColorantsByWholeLevels) {
  core::WorkTable[0].ClassLists[1][1] = 0;  // the metallic class is not corrected
  const Trial given = MixedBatch();
  const Trial r = Run(given);
  EXPECT_GT(r.Amount(0, 0), 15.0);  // the blue the aim needs
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(IsLevel(r.Amount(0, p), given.Amount(0, p))) << p << ": " << r.Amount(0, p);
  EXPECT_DOUBLE_EQ(r.Amount(1, 0), 40.0);
}

TEST_F(SubsetSearchTest, WithEveryClassCorrectableOneColorantAlwaysStays) {
  const Trial given = MixedBatch();
  const Trial r = Run(given);
  int unchanged = 0, raised = 0;
  for (auto [c, p] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}}) {
    ASSERT_TRUE(IsLevel(r.Amount(c, p), given.Amount(c, p)));
    (r.Amount(c, p) == given.Amount(c, p) ? unchanged : raised) += 1;
  }
  EXPECT_GE(unchanged, 1);
  EXPECT_GE(raised, 1);
}

TEST_F(SubsetSearchTest, ABatchPastItsSizeScalesOnlyTheCorrectableClasses) {
  BatchSize(core::WorkTable[0]) = 500.5;
  core::WorkTable[0].ClassLists[1][1] = 0;
  const Trial given = MixedBatch();
  const Trial r = Run(given);
  EXPECT_DOUBLE_EQ(r.Amount(1, 0), 40.0);
  // The result is one of the combinations, scaled back to the batch size when it grew past it.
  const double t0 = 67.5, growth = 500.0 * 13.5 / 100.0, fixed = 40.0;
  bool found = false, scaled = false;
  for (int c = 0; c < 27 && !found; ++c) {
    double w[3], t = fixed;
    for (int p = 0, rest = c; p < 3; ++p, rest /= 3) {
      const double a = given.Amount(0, p), u = std::max(a, 10.0) * 1.05;
      w[p] = a + (u - a) * (rest % 3) / 10.0;
      t += w[p];
    }
    const double batch = t <= growth ? t - t0 + 500.0 : 500.0 * t / t0;
    const double f = batch > 500.5 ? (500.5 - fixed) / (batch - fixed) : 1.0;
    bool match = true;
    for (int p = 0; p < 3; ++p) match = match && std::abs(r.Amount(0, p) - w[p] * f) < 1e-9;
    found = match;
    scaled = match && f < 1.0;
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(scaled);
}

TEST_F(SubsetSearchTest, WithoutACorrectableClassOrATrialTheQuantitiesComeBack) {
  const Trial given = MixedBatch();
  for (int c = 0; c < 4; ++c) core::WorkTable[0].ClassLists[1][c] = 0;
  Trial r = Run(given);
  EXPECT_TRUE(SameBits(r.f, given.f));
  for (int c = 0; c < 4; ++c) core::WorkTable[0].ClassLists[1][c] = 1;
  core::CurrentHistoryStep = 0;
  r = Run(given);
  EXPECT_TRUE(SameBits(r.f, given.f));
  // A stop request ends the search with what was given.
  core::CurrentHistoryStep = 1;
  std::stop_source stop;
  stop.request_stop();
  core::ScopedSearchStop scope(stop.get_token());
  r = Run(given);
  EXPECT_TRUE(SameBits(r.f, given.f));
}

TEST_F(SubsetSearchTest, OnlyTheCountedEntriesAreReadAndWritten) {
  Trial given = MixedBatch();
  given.Set(0, 3, kRed, 7.0);
  given.counts[0] = 3;  // the red is past the count
  const Trial r = Run(given);
  EXPECT_EQ(r.Amount(0, 3), 7.0);
  EXPECT_GT(r.Amount(0, 0), 15.0);
}

}  // namespace
}  // namespace engine::testing
