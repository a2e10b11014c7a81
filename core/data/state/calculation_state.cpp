/*
 * Starts the flags at 0; while BaseDataReady is 0, callers needing the optical constants run the
 * base-data calculation.
 */
#include "core/data/state/calculation_state.h"

namespace core {

std::atomic<std::int32_t> BaseDataReady{0};
std::atomic<std::int32_t> BaseDataInProgress{0};
std::atomic<std::int32_t> PrimaryDataCheckActive{0};
std::atomic<std::int32_t> ReferenceCorrectionSwitch{0};
double FinalDeLevel = 0.0;
double CalcObjectiveValue = 0.0;

}  // namespace core
