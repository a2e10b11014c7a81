#pragma once
// Batch sizes of a job made up in growing steps: a small first batch is mixed, a 30 g
// trial panel is drawn off it, and every correction tops the paint left over up to a
// larger batch until the can's target quantity is reached. All quantities are grams.

namespace engine {

// The first-step quantity for a target quantity when the first-step setting is automatic:
// a multiple of 10 from 50 to 240, or 300 for targets that three growth cycles from 250 g
// cannot reach.
double MinimumBatchAmount(double target);

// The step quantity of correction `correction` (1 to 3 sized by the growth brackets, others
// the midpoint) from the target quantity and the quantity on hand.
double AdjustBatchAmount(double target, double on_hand, int correction);

// The grams of a first-step size code 1 to 11 (50, 100, 200, ..., 1000); -1 for code 0
// (automatic) and every other value.
float BatchSizeForCode(unsigned code);

}  // namespace engine
