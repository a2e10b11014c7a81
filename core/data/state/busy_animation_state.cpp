/*
 * Starts the frame wait at 20 ms, so 50 frames wait one second.
 */
#include "core/data/state/busy_animation_state.h"

namespace core {

int BusyFrameMilliseconds = 20;

}  // namespace core
