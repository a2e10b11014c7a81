#pragma once
// The seven-slot measurement buffer into which every instrument driver writes its readings
// and from which the measurement windows take them, and the words through which a window
// asks a driver for a job and learns that it is done.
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
// The CurrentSlot value that sends a reading to MeasurementResult.Spectra instead of a slot.
inline constexpr int kMeasurementResultSlot = 7;

struct MeasurementBufferRecord {
  AngleSpectra Slots[kMeasurementSlots];
  // 0 empty, 1 holds a reading; after the averaging of repeated readings 1 to 4 grade it
  // (1 close to the mean .. 4 the worst reading when it is far off).
  std::atomic<std::int32_t> SlotFilled[kMeasurementSlots];
};
extern MeasurementBufferRecord MeasurementBuffer;

// The exchange words between the measurement windows (user-interface thread) and the
// instrument drivers (the reader thread, or the user-interface thread itself).
// CurrentSlot: the slot the next reading fills, 0..6 (7 the measurement result where a driver
// takes it); while DeviceOperationCode is 1 the calibration step. Written by the windows.
extern std::atomic<std::int32_t> CurrentSlot;
// 1: a window asks for one job; the driver puts it back to 0 when the job is over.
extern std::atomic<std::int32_t> MeasureRequest;
// 1: new slot data or a calibration result; set by the drivers last, cleared by the windows.
extern std::atomic<std::int32_t> DataReady;
// Per calibration step 1 succeeded, 0 failed; cleared by the windows when they open.
extern std::atomic<std::int32_t> CalibrationDone[3];
// 0 measure, 1 calibration (for the reader thread's models); the scale command for the
// scale reader.
extern std::atomic<std::int32_t> DeviceOperationCode;

// Every slot and filled flag to 0.
void ClearMeasurementBuffer();

}  // namespace core
