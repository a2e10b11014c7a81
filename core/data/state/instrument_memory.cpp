/*
 * Defines the received readings and the slot choices; the three Received arrays run in parallel,
 * so one index selects a reading, its name and its time.
 */
#include "core/data/state/instrument_memory.h"

namespace core {

AngleSpectra ReceivedSpectra[kReceivedReadings];
char ReceivedNames[kReceivedReadings][128];
char ReceivedDateTimes[kReceivedReadings][128];
std::int32_t MeasurementSlotSelected[kMeasurementSlots];

}  // namespace core
