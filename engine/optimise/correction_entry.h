#pragma once
// The one entry of the add-only corrections of grouped formulas: it chooses the search by
// the coat type of the current work and passes the arguments through. Slot formulas (coat
// types 108, 109 and 200 to 205) go to OptimizeSlotCorrection instead.

#include <cstdint>

namespace engine {

// The arguments of TwoCoatCorrectionSearch with a second total, which the two-layer
// searches (coat types 4 to 7) write with the base coat's new total and the others leave
// alone. Coat types 4 to 7 get the job's layer ratio (100 when it is 0) as the searches'
// second ratio. 0 with the corrected formula and total(s) written; -1 with nothing written
// when the batch words do not allow a correction, and also for a coat type without a
// grouped correction (the callers abandon the correction on -1).
int OptimizeCorrection(int job, double ratio, const std::int32_t* absorption_ids, double* absorption_amounts,
                       int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                       int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                       const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int iteration_limit,
                       int mode, double* first_total, double* second_total);

}  // namespace engine
