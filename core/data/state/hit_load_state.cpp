/*
 * Defines the load target, at first the current work, and the path buffer, empty at start.
 */
#include "core/data/state/hit_load_state.h"

namespace core {

std::int16_t HitLoadTarget[2] = {0, 0};
char CurrentSampleFilePath[256];

}  // namespace core
