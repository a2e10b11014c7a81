#pragma once
// A global search for the amounts of a colorant combination: every colorant gets a box of
// admissible amounts around its given amount, and each pass draws the amounts uniformly in
// the boxes (platform::crt's generator), rescales the draw to the job's formula total,
// scores its prediction and keeps the best draw. It ends when the best score falls below
// 3.3 or after `passes` passes.

#include <cstdint>

namespace engine {

inline constexpr double kRandomRestartGoodEnough = 3.3;

// Seeds the generator with the current time, as every call does. No result: the first
// count amounts of each group hold the best amounts found; with no pass at all they are
// the given amounts, raised to at least 0.001 and rescaled to the formula total.
void RandomRestartSearch(int job, int passes, const std::int32_t* absIds, double* absAmounts, int absCount,
                         const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                         double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                         int flopCount);

// The same with the generator's seed given, so a run can be repeated.
void RandomRestartSearchSeeded(unsigned seed, int job, int passes, const std::int32_t* absIds, double* absAmounts,
                               int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                               const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                               const std::int32_t* flopIds, double* flopAmounts, int flopCount);

}  // namespace engine
