/*
 * Takes one reading through whatever device the installed source hands out and copies its result
 * rows into a measurement slot. The steps run in a fixed order, and a failure at any checked step
 * shows a message and returns before the slot is touched.
 */
#include "instruments/device_object.h"

#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/instrument_reply.h"
#include "instruments/protocols.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

// The default source: its null device makes a reading end with "Not Plugged".
class NoDevices : public DialogDeviceSource {
 public:
  std::unique_ptr<DialogDevice> Open() override { return nullptr; }
};

// At namespace scope: the program's slots all exist before it starts.
core::ServiceSlot<DialogDeviceSource> dialog_devices("instruments::DialogDevices", std::make_shared<NoDevices>());

int Fail(const char* text) {
  ShowDeviceMessage(text, platform::prompt::MB_OK);
  return -1;
}

}  // namespace

core::ServiceSlot<DialogDeviceSource>& DialogDevices() { return dialog_devices; }

int MeasureWithDialogDevice(int slot, int mode) {
  if (slot < 0 || slot > core::kMeasurementResultSlot) return -1;
  std::unique_ptr<DialogDevice> device = DialogDevices().Get()->Open();
  if (!device || !device->Plugged()) return Fail("Not Plugged");
  device->Connect(0);
  if (device->ConnectionError()) return Fail("Not Connected");
  device->Query();
  if (device->Measure(0)) return Fail("Measure Fail");
  // The results are read only after this pause, which follows a successful measurement.
  WaitMilliseconds(DialogDeviceSettleMs.load());
  core::AngleSpectra& out =
      slot == core::kMeasurementResultSlot ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  // Rows are shifted to start at first_geometry: mode 2 puts row 1 into geometry 0 and row 5 into
  // geometry 4. Geometries outside the copied range keep their old values.
  auto copy = [&](int first_row, int last_row, int first_geometry) {
    for (int r = first_row; r <= last_row; ++r) {
      for (int i = 0; i < 31; ++i) out[first_geometry + r - first_row][i] = device->Results[r][i];
    }
  };
  if (mode == 0) copy(0, 9, 0);
  if (mode == 1) copy(0, 5, 0);
  if (mode == 2) copy(1, 5, 0);
  if (slot < core::kMeasurementResultSlot) core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return 0;
}

}  // namespace instruments
