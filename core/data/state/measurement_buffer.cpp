/*
 * Defines the slots and the words that windows and drivers exchange, and empties the slots on
 * request.
 */
#include "core/data/state/measurement_buffer.h"

namespace core {

MeasurementBufferRecord MeasurementBuffer;
std::atomic<std::int32_t> CurrentSlot{0};
std::atomic<std::int32_t> MeasureRequest{0};
std::atomic<std::int32_t> DataReady{0};
std::atomic<std::int32_t> CalibrationDone[3] = {};
std::atomic<std::int32_t> DeviceOperationCode{0};

void ClearMeasurementBuffer() {
  for (int s = 0; s < kMeasurementSlots; ++s) {
    for (auto& curve : MeasurementBuffer.Slots[s]) curve.fill(0.0);
    // Only slots and their flags are reset; DataReady and CurrentSlot keep their values.
    MeasurementBuffer.SlotFilled[s].store(0, std::memory_order_relaxed);
  }
}

}  // namespace core
