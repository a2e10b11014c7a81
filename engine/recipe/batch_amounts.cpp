/*
 * Sizes the batches of a job that grows step by step. The first batch comes from a search over
 * growth factors and starting amounts for a three-cycle reach that brackets the target; a
 * correction searches the factors again from the grams on hand. Nothing is kept between calls, so
 * each result depends on the arguments alone.
 */
#include "engine/recipe/batch_amounts.h"

namespace engine {

namespace {

constexpr double kPanelDrawOff = 30.0;

double Factor(int i) { return i / 10.0 + 1.0; }

// Reach of three growth cycles from a first batch of n grams.
double ThreeCycles(double n, double e) { return (n - kPanelDrawOff) * e * e * e - 30.0 * e * e - 30.0 * e; }

// Reach of the remaining cycles from b grams on hand: three, two or one.
double Reach(int cycles, double b, double s) {
  switch (cycles) {
    case 3:
      return b * s * s * s - 30.0 * s * s - 30.0 * s;
    case 2:
      return b * s * s - 30.0 * s;
    default:
      return b * s;
  }
}

}  // namespace

// The break leaves only the inner loop, so a later, larger factor that brackets the target
// replaces the batch found before. For target 100, factor 2.0 reaches 60 from a 60 g batch and 140
// from 70 g, which gives 60.
double MinimumBatchAmount(double target) {
  if (target < 50.0) return 50.0;
  double largest_upper = 0.0;
  int found_j = -1;
  for (int i = 1; i <= 10; ++i) {
    const double e = Factor(i);
    for (int j = 0; j <= 19; ++j) {
      const double lower = ThreeCycles(10.0 * j + 50.0, e);
      const double upper = ThreeCycles(10.0 * (j + 1) + 50.0, e);
      if (upper > largest_upper) largest_upper = upper;
      if (lower <= target && target <= upper) {
        found_j = j;
        break;
      }
    }
  }
  double result;
  if (found_j != -1)
    result = 50.0 + 10.0 * found_j;
  else
    result = target > largest_upper ? 300.0 : 50.0;
  return result < 50.0 ? 50.0 : result;
}

// With 200 g on hand and correction 3, a target of 310 lies between 1.5 x 200 and 1.6 x 200 and
// gives 300. A target of 210 lies below the first bracket and gives 200 + 0.5 x 10 = 205. The
// midpoint result returns before the clamps at the end.
double AdjustBatchAmount(double target, double on_hand, int correction) {
  const double a = target, b = on_hand;
  if (b > a) return b;
  if (correction < 1 || correction > 3) return (a + b) / 2.0;
  const int cycles = 4 - correction;          // correction 1 has three cycles left
  const int last = correction == 1 ? 9 : 10;  // brackets scanned
  const double fallback_share = correction == 1 ? 0.33 : 0.5;
  double largest_upper = 0.0;
  int found = -1;
  for (int i = 1; i <= last; ++i) {
    const double lower = Reach(cycles, b, Factor(i));
    const double upper = Reach(cycles, b, Factor(i + 1));
    if (upper > largest_upper) largest_upper = upper;
    if (lower <= a && a <= upper) found = i;  // no early stop: the last bracket holding a wins
  }
  double result;
  if (found != -1)
    result = Factor(found) * b;
  else if (a > largest_upper)
    result = b + 300.0;
  else
    result = b + fallback_share * (a - b);
  if (result < 50.0) result = 50.0;
  if (result > b + 300.0) result = b + 300.0;
  return result;
}

float BatchSizeForCode(unsigned code) {
  static constexpr float kGrams[12] = {-1, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  return code < 12 ? kGrams[code] : -1.0f;
}

}  // namespace engine
