/*
 * Starts the command loop idle with an empty table, so the first timer call finds the state in
 * which it polls.
 */
#include "core/data/state/command_loop.h"

namespace core {

std::int32_t PaintLine = kDeliveredPaintLine;
char CommandTable[kCommandRows][kCommandColumns] = {};
std::int32_t CommandState = kCommandIdle;
std::int32_t CommandNumber = 0;

}  // namespace core
