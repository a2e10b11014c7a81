/*
 * Starts the launch words idle, in single-calculation mode. MultiSequenceList begins as zeros, not
 * -1, so the count of 0 marks it empty.
 */
#include "core/data/state/calc_launch_state.h"

namespace core {

std::int32_t CalcLaunchMode = kLaunchFormulation;
std::int32_t ProgressTick = 0;
std::int32_t CalcLaunched = 0;
std::int32_t WorkProgressKind = 0;

std::int32_t MultiSequenceMode = 0;
std::int16_t MultiPickFlags[200] = {};
std::int32_t ScheduleCalculationFlag = 0;
std::int32_t MultiSequenceList[200] = {};
std::int32_t MultiSequenceCount = 0;
std::int32_t MultiSequenceIndex = 0;

}  // namespace core
