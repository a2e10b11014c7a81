#pragma once
// The add-only correction of a measured trial of a two-coat or solid job (coat types 0 to
// 3): which quantities of colorant to add to the batch in the can so that the predicted
// colour comes closest to the job's aim. Every colorant may only grow from its quantity in
// the can, the binder grows with the pigments, and the batch stays below its cap. The
// result is the corrected formula in percent of the new batch total, with that total.

#include <cstdint>

namespace engine {

// job: the current work. ratio: accepted, not used. The four groups are ids, amounts in
// percent of the batch (overwritten with the corrected formula; entries past the counts
// stay as they are) and the count of leading entries that hold colorants. iteration_limit:
// the most passes over all members. mode 1 enlarges the upper limits by a quarter and
// damps the additions found by the trial index and the job's Dumper; any other mode does
// neither. total: receives the new batch total; the value stored in the trial's corrected
// total beforehand (when neither 0 nor the batch) is the cap of this call.
//
// 0 with the formula and total written; -1 with nothing written when there is no measured
// trial, the batch or the job's batch size is 0, or the batch already holds the batch
// size. A stop request ends the search early with the best formula found so far.
int TwoCoatCorrectionSearch(int job, double ratio, const std::int32_t* absorption_ids, double* absorption_amounts,
                            int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                            int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                            const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int iteration_limit,
                            int mode, double* total);

}  // namespace engine
