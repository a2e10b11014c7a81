/*
 * Defines the log colour tables, 5430 doubles, and the row count, zero at start.
 */
#include "core/data/state/appearance_tables.h"

namespace core {

double GeometryLogColorTables[3][kLogTableGroups][kLogTableSteps] = {};
std::int32_t MeasurementRowCount = 0;

}  // namespace core
