#pragma once
// The one serial line of the device routines, shared by the spectrophotometer, the
// electronic scale and the surface analyzer (never two of them open at once).
// Opened and closed on the user-interface thread (or the scale reader thread for the scale);
// a reader thread uses the handle while it is open and is stopped before the line closes.

#include <cstdint>
#include <string>

#include "platform/serial/serial.h"

namespace core {

extern platform::serial::Port DevicePortHandle;
// The port named last ("\\.\COMn"); empty until a port was named in the run.
extern std::string DevicePortName;
// The line settings and time-outs last written to the line.
extern platform::serial::LineSettings DevicePortSettings;
extern platform::serial::Timeouts DevicePortTimeouts;
// 1 after the scale or surface-analyzer port opened, 0 after it closed (the instrument
// routines leave it); the weighing windows read it.
extern std::int16_t DevicePortOpen;

}  // namespace core
