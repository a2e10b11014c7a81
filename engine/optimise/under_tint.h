#pragma once
// The under-tint of a first formula: re-optimised against the current work's target with
// the effect classes held, then weakened until its predicted reflectance lies above the
// target's, so that the batch mixed from it can be corrected by additions alone.

#include <cstdint>

namespace engine {

// `job` and `ratio` are accepted and not read: the operation works on CurrentWork. The
// absorption and flop-control amount arrays receive the under-tinted amounts; the metallic
// and pearl arrays and all id arrays are left as they are. The counts are handed on to the
// constrained search. Always returns 1.
int UnderTintFormula(int job, double ratio, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount);

}  // namespace engine
