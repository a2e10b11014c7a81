/*
 * Keeps the measurement windows' readings, slot choices and deviations in static storage, so they
 * start at zero and outlive a window.
 */
#include "core/data/state/compact_measure_state.h"

namespace core {

TextureValues ReceivedTextureValues[kReceivedReadings] = {};
// The start value 0 selects the last reading, not row 1.
std::int32_t QtReadingNumber = 0;
double QtDeviationTable[kMeasurementSlots][10] = {};
std::int32_t WpxSlotSelected[kMeasurementSlots] = {};
std::int32_t RdSlotSelected[kMeasurementSlots] = {};
std::int32_t RdReadingNumber = 0;
double RdDeviationTable[kMeasurementSlots][5] = {};
std::int32_t RdLoadStatus = 0;
InstrumentMemoryList RdInstrumentMemory;
// Index 0 would name a list entry, so "none" needs -1.
std::int32_t RdSelectedMemoryIndex = -1;

}  // namespace core
