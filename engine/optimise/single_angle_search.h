#pragma once
// How closely a colorant combination can match the target at single geometries: the
// converted-formula search run against geometries 1, 2 and 3 alone (the two-coat model at
// one geometry), each from the same start amounts.

#include <cstdint>

namespace engine {

// Arguments: `job`, `total` (0 means 100), the four groups and the most sweeps. The caller's
// amounts receive only the start normalisation (as-is total brought to the total, nothing
// below 0.001); the amounts found at a geometry are not returned. Returns the sum of the
// three best scores.
double SingleAngleAmountSearch(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                               const std::int32_t* metIds, double* metAmounts, int metCount,
                               const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                               const std::int32_t* flopIds, double* flopAmounts, int flopCount, int iterationLimit);

}  // namespace engine
