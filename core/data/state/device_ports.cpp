/*
 * Defines the serial line shared by the device routines; it starts with no port name and the open
 * word at 0.
 */
#include "core/data/state/device_ports.h"

namespace core {

platform::serial::Port DevicePortHandle;
std::string DevicePortName;
platform::serial::LineSettings DevicePortSettings;
platform::serial::Timeouts DevicePortTimeouts;
std::int16_t DevicePortOpen = 0;

}  // namespace core
