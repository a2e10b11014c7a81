/*
 * Owns the shared reading slots; clearing zeroes a slot's curves, then marks it empty with a
 * relaxed store.
 */
#include "core/data/measurement_buffer.h"

namespace core {

MeasurementBufferRecord MeasurementBuffer;

void ClearMeasurementBuffer() {
  for (int s = 0; s < kMeasurementSlots; ++s) {
    for (auto& curve : MeasurementBuffer.Slots[s]) curve.fill(0.0);
    MeasurementBuffer.SlotFilled[s].store(0, std::memory_order_relaxed);
  }
}

}  // namespace core
