#pragma once
// A correction of a measured trial of a grouped formula that holds part of what it adds
// back by the number of corrections the work has had: the more often a batch has been
// corrected, the closer it already is and the less an addition should overshoot. It has
// the contract of the other correction searches and no caller yet.

#include <cstdint>

namespace engine {

// job: the work whose target, substrate, appearance data, fixed slots and Dumper are
// used. ratio: only passed to the subset search that finds the start. The four groups are
// ids, amounts in percent of the batch (overwritten with the corrected formula; entries
// past the counts stay as they are) and counts. iteration_limit: the most passes (negative:
// until the objective settles). mode 1 widens the upper limits by a quarter and leaves out
// the flop and lightness penalties and the damping. total: receives the new batch total.
// The target is shifted by the current work's shade offsets.
//
// 0 with the formula and total written; -1 with nothing written when there is no measured
// trial, its batch or the job's batch size is 0, or the batch already holds the batch
// size.
int DampedCorrectionSearch(int job, double ratio, const std::int32_t* absorption_ids, double* absorption_amounts,
                           int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                           int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                           const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int iteration_limit,
                           int mode, double* total);

}  // namespace engine
