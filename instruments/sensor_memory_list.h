#pragma once
// ALL DATA READING of the touch sensor-memory screen: the sensor's stored readings 1..20 in a
// list, one record at a time, without changing the current measurement.

#include <array>
#include <cstdint>
#include <functional>

#include "core/data/spectra.h"
#include "instruments/reading_average.h"

namespace instruments {

struct SensorReadingRow {
  core::AngleSpectra spectra{};
  char note[128] = {};
  char dateTime[128] = {};
};
using SensorReadingList = std::array<SensorReadingRow, 20>;

// Reads record 1, 2, ... through the touch memory family until a record comes back empty
// (no name, date, time and a zero first value) or the 20th, each averaged as `average` says
// over `slot_flags`, the screen's slot-use flags; `open_port` for the sensors on the serial
// port. The measurement result and buffer are as before afterwards. The rows filled.
// `row_read`, when given, hears of each row as soon as it is in the list (the reads block the
// screen, which shows the list growing).
int ReadAllSensorReadings(SensorReadingList& list, std::int32_t* slot_flags, ReadingAverageOptions average,
                          bool open_port = true, const std::function<void(int row)>& row_read = {});

}  // namespace instruments
