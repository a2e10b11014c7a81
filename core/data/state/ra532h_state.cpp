/*
 * Starts the window state at stand-by and the waits at full length.
 */
#include "core/data/state/ra532h_state.h"

namespace core {

Ra532hDialogStateRecord Ra532hDialogState;
unsigned Ra532hWaitPercent = 100;

}  // namespace core
