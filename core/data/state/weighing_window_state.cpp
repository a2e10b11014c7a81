/*
 * Defines the main window's shared state, all zero from program start, which reads as nothing
 * running and no child open.
 */
#include "core/data/state/weighing_window_state.h"

namespace core {

std::int32_t CcmSecondPass = 0;
std::int32_t CcmLine = 0;
std::int32_t UserDbEditMode = 0;
std::int32_t ProgressPanelMode = 0;
std::int32_t FirstTickFlag = 0;
std::int32_t CalcActivityState = 0;
std::int32_t ChildWindowCode = 0;
std::uintptr_t WpxCalcTimerHandle = 0;
float DefaultBatchQuantity[2] = {};

}  // namespace core
