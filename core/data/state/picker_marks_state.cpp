/*
 * Defines the pickers' marks, all unmarked at start, with pick mode selected.
 */
#include "core/data/state/picker_marks_state.h"

namespace core {

std::int32_t SendMarks[100] = {};
std::int32_t SelectMode = 0;
std::int32_t SelectMarks[200] = {};

}  // namespace core
