#pragma once
// The CM-3600d (instrument model 25) through the colour-sensor library: one measurement into
// a slot, or one calibration step, and the reader thread's pass for the model, which never acts.

#include <stop_token>
#include <string_view>

#include "instruments/reader_thread.h"

namespace instruments {

inline constexpr int kCm3600dModel = 25;

// core::DeviceOperationCode 0: measures into core::CurrentSlot (and marks `slot` filled too
// unless it is 7); 0, or -1 when the measurement failed. Any other operation code: the
// calibration step core::CurrentSlot (0 zero, 1 white); always 0. A stop requested between
// two commands ends the job at once with -1 and nothing handed over.
int Cm3600dMeasureOrCalibrate(int slot, std::stop_token stop = {});

// Parses the values of an MDR reply ("OK00," and "%6.2f" fields): numbers with exactly two
// decimals from position 6 on. The count parsed (at most `capacity`).
int ParseMdrValues(std::string_view reply, double* values, int capacity);

// The reader pass: always idle, whatever core::MeasureRequest holds.
PassResult Cm3600dReaderPass(ReaderContext& context, int model);
// Registers the pass for model 25 (the port routines do this when they open the library).
void InstallCm3600dDriver();

}  // namespace instruments
