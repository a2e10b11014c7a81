#pragma once
// The state of the measurement windows that read a hand-held instrument's memory, kept for
// the whole run so that a reopened window shows what the last one loaded. User-interface
// thread.
//
// The five-language window's choice of slots is MeasurementSlotSelected
// (core/data/state/instrument_memory.h), which the command-file window's averaging also reads,
// its slots' texture values SlotTextureValues (core/data/state/vendor_readings.h),
// and its reading rows are ReceivedSpectra / ReceivedNames / ReceivedDateTimes (row n of
// the window's list is entry n - 1).

#include <cstdint>

#include "core/data/state/instrument_memory.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/texture_values.h"

namespace core {

// The texture values of each reading row beside ReceivedSpectra.
extern TextureValues ReceivedTextureValues[kReceivedReadings];

// Five-language window: the stored reading chosen (0 the last reading, 1..10 row n) and the
// distance of each averaged slot from the mean per geometry.
extern std::int32_t QtReadingNumber;
extern double QtDeviationTable[kMeasurementSlots][10];

// Weighing window: its choice of slots (it shares the reading number with the eight-language
// window and the deviation table with the five-language one).
extern std::int32_t WpxSlotSelected[kMeasurementSlots];

// Eight-language and tablet windows: their choice of slots, the stored reading chosen
// (0 the last, 1..20) and the distances of the first five geometries.
extern std::int32_t RdSlotSelected[kMeasurementSlots];
extern std::int32_t RdReadingNumber;
extern double RdDeviationTable[kMeasurementSlots][5];
// 0 none, 1 loading, 2 deleting (the status panel's text).
extern std::int32_t RdLoadStatus;
// The instrument's stored readings as listed last, and the entry picked (-1 none).
extern InstrumentMemoryList RdInstrumentMemory;
extern std::int32_t RdSelectedMemoryIndex;

}  // namespace core
