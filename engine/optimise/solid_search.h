#pragma once
// The amount searches of solid colours: the coordinate search over the absorption
// colorants and the first flop-control colorant (metallic and pearl colorants are
// predicted at 0), and the damped Newton step for exactly three absorption colorants that
// the optimiser tries first.

#include <cstdint>

namespace engine {

// No result; the first absCount absorption and flopCount flop-control amounts hold the
// result, the metallic and pearl arrays are neither read nor written.
void SolidAmountSearch(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                       const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                       double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                       int flopCount, int iterationLimit, int enforceLower);

// Fits absorption amounts 0..2 to the target's X, Y, Z at one geometry (index 2 of five
// geometries, otherwise index 3); flop-control entry 0 takes the rest of the total. 0: the
// amounts written are the result; -1: the iteration had to be damped and its best colour
// difference stayed above 5, or the job has fewer than four geometries and no second
// geometry to fit at, so the caller runs the solid search instead.
int SolidAmountNewton(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                      const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                      double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                      int flopCount, int iterationLimit, int enforceLower);

}  // namespace engine
