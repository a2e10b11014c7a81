#include "core/data/state/database_set.h"

namespace core {

std::int16_t DBSetSelector = 0;
std::int16_t DBViewSet = 0;

}  // namespace core
