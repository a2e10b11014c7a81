#pragma once
// A small search over additions to a mixed batch: every combination of a few addition
// levels for the colorants of the classes the job allows to be corrected, the other
// colorants kept at their quantities; the combination whose predicted colour scores best
// against the target wins. Quantities are in the units of the batch.

#include <cstdint>

namespace engine {

// The search on the caller's four groups (ids, quantities, counts; only the first count
// entries of each group are read, at most 6, 3, 3 and 3): the best quantities found
// replace the given ones, ids are not changed. Nothing happens without a measured trial
// or with a batch or quantity sum of 0. `unused_value` and `unused_flag` are not read. A
// stop request ends the search with the given quantities unchanged.
void SubsetAmountSearch(int job, double unused_value, const std::int32_t* absorption_ids, double* absorption_amounts,
                        int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                        int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                        const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int unused_flag);

// The entry: copies the groups' first count entries into working arrays, runs the search
// on them and copies the resulting quantities back. Returns 0.
int OptimizeFormulaSubset(int job, double unused_value, const std::int32_t* absorption_ids, double* absorption_amounts,
                          int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                          int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                          const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int unused_flag);

}  // namespace engine
