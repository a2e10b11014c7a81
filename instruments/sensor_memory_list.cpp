#include "instruments/sensor_memory_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/memory_link.h"
#include "instruments/reading_average.h"

namespace instruments {

int ReadAllSensorReadings(SensorReadingList& list, std::int32_t* slot_flags, ReadingAverageOptions average,
                          bool open_port, const std::function<void(int row)>& row_read) {
  average.slot_flags = slot_flags;
  list = {};
  // The current measurement is put back afterwards.
  auto kept = std::make_unique<core::MeasurementResultRecord>(core::MeasurementResult);
  core::AngleSpectra kept_slots[core::kMeasurementSlots];
  std::int32_t kept_filled[core::kMeasurementSlots];
  for (int s = 0; s < core::kMeasurementSlots; ++s) {
    kept_slots[s] = core::MeasurementBuffer.Slots[s];
    kept_filled[s] = core::MeasurementBuffer.SlotFilled[s].load();
  }
  MemoryLink& link = MemoryLinkOf(MemoryFamily::kTouch);
  int rows = 0;
  for (int a = 0; a < 20; ++a) {
    core::MeasuredSampleLabel = {};
    if (open_port) OpenMeasurePort(link);
    if (ReadStoredReadings(MemoryFamily::kTouch, slot_flags, -(a + 1)) == 0) core::ClearMeasurementResult();
    if (open_port) CloseMeasurePort(link);
    AverageReadings(average);
    SensorReadingRow& row = list[static_cast<std::size_t>(a)];
    row.spectra = core::MeasurementResult.Spectra;
    const core::MeasuredSampleLabelRecord& label = core::MeasuredSampleLabel;
    std::snprintf(row.note, sizeof row.note, "%.63s", label.Label);
    if (label.Date[0] != 0 || label.Time[0] != 0)
      std::snprintf(row.dateTime, sizeof row.dateTime, "%.63s %.63s", label.Date, label.Time);
    ++rows;
    if (row_read) row_read(a);
    const bool empty = label.Label[0] == 0 && label.Date[0] == 0 && label.Time[0] == 0 && row.spectra[0][0] == 0.0;
    if (empty) break;
  }
  core::MeasurementResult = *kept;
  for (int s = 0; s < core::kMeasurementSlots; ++s) {
    core::MeasurementBuffer.Slots[s] = kept_slots[s];
    core::MeasurementBuffer.SlotFilled[s].store(kept_filled[s]);
  }
  return rows;
}

}  // namespace instruments
