#pragma once
// Opening and closing the one device line (core::DevicePortHandle) for the spectrophotometer,
// the electronic scale and the surface analyzer, each with the line settings of its model.
//
// Every open writes a complete settings and time-out record for its model, so nothing
// carries over from the device opened before, and no read on the line waits without a
// bound: the instrument line returns at once with what has arrived (the readers wait for
// bytes in slices that check for a stop), the scale line gives up after its own limits.
// User-interface thread, or the scale reader thread for the scale.

#include <string>

#include "platform/serial/serial.h"

namespace instruments {

inline constexpr int kPortIndexCount = 40;  // settings indexes 0..39 stand for COM1..COM40

// "\\.\COM<index + 1>", or empty for an index outside 0..39.
std::string DevicePathForIndex(int index);

// The settings each kind of device gets, by its model code; false for a code whose line
// the routines do not set up (no serial line).
bool InstrumentLineSettings(int model, platform::serial::LineSettings& settings, platform::serial::Timeouts& timeouts);
bool ScaleLineSettings(int code, platform::serial::LineSettings& settings, platform::serial::Timeouts& timeouts);

// 1 success, -1 failure. The instrument's port is named from the settings for the serial
// models; another model opens the port named last (-1 when none was). The CM-3600d's port
// belongs to the colour-sensor library (a failed open shows the power hint and still gives
// 1); the CM36-dG has no port here.
int OpenInstrumentPort();
int OpenScalePort();
int OpenSurfaceAnalyzerPort();

// Always 1.
int CloseInstrumentPort();
int CloseScalePort();
int CloseSurfaceAnalyzerPort();

}  // namespace instruments
