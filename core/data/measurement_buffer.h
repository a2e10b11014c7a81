#pragma once
// The seven-slot measurement buffer into which every instrument driver writes its readings
// and from which the measurement windows take them.
//
// Slot s, geometry g (row g of the instrument's geometry set, 0..9), band b (400 + 10 b nm,
// 0..30) is a reflectance fraction (the instrument's percent / 100). Written by the
// instrument drivers (a reader thread or the user-interface thread) and by the measurement
// exchange and windows (user-interface thread). A driver writes a slot whole, then its
// filled flag, then the data-ready word, with release; a window that sees the data-ready
// word with acquire may read the slot.

#include <atomic>
#include <cstdint>

#include "core/data/spectra.h"

namespace core {

inline constexpr int kMeasurementSlots = 7;

struct MeasurementBufferRecord {
  AngleSpectra Slots[kMeasurementSlots];
  // 0 empty, 1 holds a reading; after the averaging of repeated readings 1 to 4 grade it
  // (1 close to the mean .. 4 the worst reading when it is far off).
  std::atomic<std::int32_t> SlotFilled[kMeasurementSlots];
};
extern MeasurementBufferRecord MeasurementBuffer;

// Every slot and filled flag to 0.
void ClearMeasurementBuffer();

}  // namespace core
