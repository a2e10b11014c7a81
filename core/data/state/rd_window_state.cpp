/*
 * Defines the window's state word, 0 until a dialog or search changes it.
 */
#include "core/data/state/rd_window_state.h"

namespace core {

std::int32_t RdWindowCode = 0;

}  // namespace core
