/*
 * Holds one flag per work, all 0, so none starts locked.
 */
#include "core/data/state/radar_lock.h"

namespace core {

std::int16_t WorkEditionFlag[kWorkCount] = {};

}  // namespace core
