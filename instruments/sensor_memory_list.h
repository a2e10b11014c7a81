#pragma once
// ALL DATA READING of the touch sensor-memory screen: the sensor's stored readings 1..20 in a
// list, one record at a time, without changing the current measurement.

#include <array>
#include <cstdint>
#include <memory>

#include "core/data/spectra.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/reading_average.h"

namespace instruments {

struct SensorReadingRow {
  core::AngleSpectra spectra{};
  char note[128] = {};
  char dateTime[128] = {};
};
using SensorReadingList = std::array<SensorReadingRow, 20>;

// Keeps the current measurement (its result and buffer) and puts it back when it goes: the
// stored readings pass through both.
class KeptMeasurement {
 public:
  KeptMeasurement();
  ~KeptMeasurement();
  KeptMeasurement(const KeptMeasurement&) = delete;
  KeptMeasurement& operator=(const KeptMeasurement&) = delete;

 private:
  std::unique_ptr<core::MeasurementResultRecord> result_;
  std::unique_ptr<core::AngleSpectra[]> slots_;
  std::unique_ptr<std::int32_t[]> filled_;
};

inline constexpr int kSensorReadingRows = 20;

// Reads record `index + 1` through the touch memory family into `row`, averaged as `average`
// says over `slot_flags`, the screen's slot-use flags; `open_port` for the sensors on the
// serial port. False when the record came back empty (no name, date, time and a zero first
// value): the list ends with that row. The screen reads row after row under a
// KeptMeasurement, showing the list as it grows.
bool ReadSensorReadingRow(SensorReadingRow& row, int index, std::int32_t* slot_flags, ReadingAverageOptions average,
                          bool open_port = true);

}  // namespace instruments
