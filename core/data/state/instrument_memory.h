#pragma once
// The readings taken from an instrument's memory, and the measurement window's choice of
// the slots it averages. Written and read on the user-interface thread.

#include <cstdint>

#include "core/data/spectra.h"
#include "core/data/state/measurement_buffer.h"

namespace core {

// ReceivedSpectra: up to ten stored readings, each with its name and its date and time.
inline constexpr int kReceivedReadings = 10;
extern AngleSpectra ReceivedSpectra[kReceivedReadings];
extern char ReceivedNames[kReceivedReadings][128];
extern char ReceivedDateTimes[kReceivedReadings][128];

// Per slot of the MeasurementBuffer: 1 when the measurement window takes it into the mean.
extern std::int32_t MeasurementSlotSelected[kMeasurementSlots];

}  // namespace core
