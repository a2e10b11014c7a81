// First-step quantities, step quantities of corrections and the first-step size codes.

#include "engine/recipe/batch_amounts.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BatchAmountsTest, MinimumBatchAmountFollowsTheThreeCycleReach) {
  const struct {
    double target, first;
  } cases[] = {{0, 50},     {49.9, 50},  {50, 50},      {100, 60},   {500, 110},  {1000, 170},
               {1500, 230}, {1580, 240}, {1580.5, 300}, {2000, 300}, {5000, 300}, {-10, 50}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(MinimumBatchAmount(c.target), c.first) << c.target;
  // The smallest n with 8n - 340 >= x, for every target the factor 2.0 brackets.
  for (double x = 50; x <= 1580; x += 7.5) {
    const double n = MinimumBatchAmount(x);
    EXPECT_GE(8 * n - 340, x) << x;
    if (n > 50) {
      EXPECT_LT(8 * (n - 10) - 340, x) << x;
    }
  }
}

TEST(BatchAmountsTest, AdjustBatchAmountByCorrection) {
  const struct {
    double target, on_hand;
    int correction;
    double step;
  } cases[] = {
      {500, 100, 1, 180},                   // bracket 1.8 .. 1.9 of three cycles
      {150, 100, 1, 130},                   // bracket 1.3 .. 1.4
      {1000, 100, 1, 400},                  // beyond every bracket: b + 300
      {300, 100, 2, 180},                   // two cycles
      {1000, 100, 2, 400},                  // beyond: b + 300
      {150, 100, 3, 150},                   // one cycle, bracket 1.5 .. 1.6
      {105, 100, 3, 102.5},                 // below every bracket: halfway
      {40, 30, 3, 50},                      // 39 raised to the floor
      {100, 200, 1, 200},                   // on hand above the target
      {500, 100, 4, 300},                   // midpoint, no limits
      {500, 100, 0, 300},   {10, 0, 4, 5},  // the midpoint is not raised to 50
  };
  for (const auto& c : cases)
    EXPECT_NEAR(AdjustBatchAmount(c.target, c.on_hand, c.correction), c.step, 1e-9)
        << c.target << " " << c.on_hand << " " << c.correction;
}

TEST(BatchAmountsTest, AdjustBatchAmountFallbackBelowEveryBracket) {
  // From 300 g on hand the lowest bracket of three cycles starts at 330 g and that of two
  // cycles at 330 g as well (300 x 1.21 - 33): a target of 320 lies below them.
  EXPECT_NEAR(AdjustBatchAmount(320, 300, 1), 300 + 0.33 * 20, 1e-9);
  EXPECT_NEAR(AdjustBatchAmount(320, 300, 2), 310, 1e-9);
}

TEST(BatchAmountsTest, BatchSizeForCode) {
  const struct {
    unsigned code;
    float grams;
  } cases[] = {{0, -1}, {1, 50}, {2, 100}, {3, 200}, {10, 900}, {11, 1000}, {12, -1}, {static_cast<unsigned>(-1), -1}};
  for (const auto& c : cases) EXPECT_EQ(BatchSizeForCode(c.code), c.grams) << c.code;
}

}  // namespace
}  // namespace engine
