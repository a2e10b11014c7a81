#pragma once
// The GP-IB layer bound to the linux-gpib library ("libgpib.so.0"), loaded at run time so that
// a machine without it starts all the same, with the empty layer.
//
// Every command goes out as one message ended by CR LF with EOI; every wait reads one line of
// the goniometer's answer (ended by LF), whatever the wait mode. The level and encoder
// monitors read through the command set: "TST" fills the level table, "RAG" and "IAG" the
// encoder angles. linux-gpib's status and error words become the return codes whose texts
// GpibErrorText gives: 254 for a time-out, 255 for a bad argument, 252 for any other error,
// with 0x100 added while the service request line is asserted.

#include <memory>
#include <optional>
#include <string>

#include "instruments/gonio/gpib_layer.h"

namespace instruments::gonio {

inline constexpr const char* kLinuxGpibLibrary = "libgpib.so.0";

struct LinuxGpibDevice {
  int board = 0;    // the minor of /dev/gpibN, as gpib.conf numbers the boards
  int address = 1;  // the goniometer's primary address
};

// The bound layer, or nullptr with the reason in `why` when the library is missing, lacks an
// operation, or cannot open the device on the board (no board configured).
std::shared_ptr<GpibBoard> BindLinuxGpib(const LinuxGpibDevice& device, std::string* why = nullptr,
                                         const std::string& library = kLinuxGpibLibrary);

// The device of ORBANTH_GPIB_DEVICE, "BOARD,ADDRESS" (default 0,1); nullopt when it is malformed.
std::optional<LinuxGpibDevice> LinuxGpibDeviceFrom(const char* setting);

}  // namespace instruments::gonio
