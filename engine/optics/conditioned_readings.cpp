/*
 * Defines the shared storage behind the conditioned-reading accessors.
 */
#include "engine/optics/conditioned_readings.h"

namespace engine {

ReadingTables ConditionedReadings;
// While false, accessors return the colorant tables.
bool ConditionedReadingsValid = false;

}  // namespace engine
