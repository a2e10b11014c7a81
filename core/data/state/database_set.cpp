/*
 * Starts both selectors at 0, so access and display begin with the general set.
 */
#include "core/data/state/database_set.h"

namespace core {

std::int16_t DBSetSelector = 0;
std::int16_t DBViewSet = 0;
std::int32_t DBControlStartFlag = 0;

}  // namespace core
