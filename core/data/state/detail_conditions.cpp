/*
 * Starts the detail conditions with every limit, offset and class at zero, through the record's
 * own member initialisers.
 */
#include "core/data/state/detail_conditions.h"

namespace core {

DetailConditionRecord DetailConditionSet;
std::int32_t DetailGeometryIndex = 0;
std::int32_t DetailGraphLayout = 0;
std::int32_t DetailMaterialClass = 0;
std::int32_t DetailListTop = 0;

}  // namespace core
