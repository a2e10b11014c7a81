#pragma once
// Models 28 "TALMERIC", 29 "TALMERIC BYK mac i Compatible" and 30 "TALMERIC MA68II
// Compatible" are measured through a device object with a small interface, whose result
// table (10 rows of 31 reflectance fractions) is copied into a slot. The device object's
// owner is the BYK-mac measurement dialog's class, above this layer; the program installs
// it as the source. Nothing sets a device for that owner, so a reading reports "Not Plugged"
// (as it does with the default source, which has no device either).

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/data/service_slot.h"

namespace instruments {

class DialogDevice {
 public:
  virtual ~DialogDevice() = default;
  virtual int Query() = 0;
  virtual bool Plugged() = 0;
  virtual void Connect(int argument) = 0;
  virtual bool ConnectionError() = 0;      // true when the connection failed
  virtual bool Measure(int argument) = 0;  // true when the measurement failed
  float Results[10][31] = {};
};

class DialogDeviceSource {
 public:
  virtual ~DialogDeviceSource() = default;
  // A device for one reading, or nullptr when none is attached.
  virtual std::unique_ptr<DialogDevice> Open() = 0;
};
core::ServiceSlot<DialogDeviceSource>& DialogDevices();

// The settling time after a measurement (tests shorten it).
inline std::atomic<std::uint32_t> DialogDeviceSettleMs{3000};

// Slot 0..6 or 7 (the measurement result); mode 0 copies rows 0..9, 1 rows 0..5, 2 rows 1..5
// into geometries 0..4. 0, or -1 after "Not Plugged", "Not Connected" or "Measure Fail".
int MeasureWithDialogDevice(int slot, int mode);

}  // namespace instruments
