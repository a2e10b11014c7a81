#include "instruments/sensor_memory_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/byk_mac.h"
#include "instruments/memory_link.h"
#include "instruments/model_traits.h"
#include "instruments/reading_average.h"

namespace instruments {

KeptMeasurement::KeptMeasurement()
    : result_(std::make_unique<core::MeasurementResultRecord>(core::MeasurementResult)),
      slots_(std::make_unique<core::AngleSpectra[]>(core::kMeasurementSlots)),
      filled_(std::make_unique<std::int32_t[]>(core::kMeasurementSlots)) {
  for (int s = 0; s < core::kMeasurementSlots; ++s) {
    slots_[s] = core::MeasurementBuffer.Slots[s];
    filled_[s] = core::MeasurementBuffer.SlotFilled[s].load();
  }
}

KeptMeasurement::~KeptMeasurement() {
  core::MeasurementResult = *result_;
  for (int s = 0; s < core::kMeasurementSlots; ++s) {
    core::MeasurementBuffer.Slots[s] = slots_[s];
    core::MeasurementBuffer.SlotFilled[s].store(filled_[s]);
  }
}

bool ReadSensorReadingRow(SensorReadingRow& row, int index, std::int32_t* slot_flags, ReadingAverageOptions average,
                          bool open_port) {
  average.slot_flags = slot_flags;
  row = {};
  MemoryLink& link = MemoryLinkOf(MemoryFamily::kTouch);
  core::MeasuredSampleLabel = {};
  if (open_port) OpenMeasurePort(link);
  if (IsBykMacI(core::CurrentInstrumentModel)) {
    // The mac i's records come from its own library, asked for by the row's negative number.
    const auto first = static_cast<std::int16_t>(-(index + 1));
    core::MeasurementResult.MemoryRecord = first;
    if (BykMacReadStoredRecord(0, first, 0, 1) == 0) {
      core::DataReady.store(1);
      core::MeasurementBuffer.SlotFilled[0].store(1);
      slot_flags[0] = 1;
    } else {
      // A record that did not come back must not repeat the one before it in this row.
      core::ClearMeasurementResult();
    }
  } else if (ReadStoredReadings(MemoryFamily::kTouch, slot_flags, -(index + 1)) == 0) {
    core::ClearMeasurementResult();
  }
  if (open_port) CloseMeasurePort(link);
  AverageReadings(average);
  row.spectra = core::MeasurementResult.Spectra;
  const core::MeasuredSampleLabelRecord& label = core::MeasuredSampleLabel;
  std::snprintf(row.note, sizeof row.note, "%.63s", label.Label);
  if (label.Date[0] != 0 || label.Time[0] != 0)
    std::snprintf(row.dateTime, sizeof row.dateTime, "%.63s %.63s", label.Date, label.Time);
  return !(label.Label[0] == 0 && label.Date[0] == 0 && label.Time[0] == 0 && row.spectra[0][0] == 0.0);
}

}  // namespace instruments
