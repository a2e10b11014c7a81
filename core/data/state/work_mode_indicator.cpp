/*
 * Keeps one indicator per work, zero at start, so none begins marked.
 */
#include "core/data/state/work_mode_indicator.h"

namespace core {

std::int32_t WorkModeIndicator[kWorkCount] = {};

}  // namespace core
