/*
 * Defines the process-wide launch variables; the mode starts as kLaunchFormulation, the rest 0.
 */
#include "core/data/calc_launch_state.h"

namespace core {

std::int32_t CalcLaunchMode = kLaunchFormulation;
std::int32_t ProgressTick = 0;
std::int32_t CalcLaunched = 0;
std::int32_t WorkProgressKind = 0;

}  // namespace core
