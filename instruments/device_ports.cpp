#include "instruments/device_ports.h"

#include <atomic>
#include <cstdint>

#include "core/data/settings_block.h"
#include "core/data/state/device_ports.h"
#include "core/data/tables/edition_profile.h"
#include "instruments/model_traits.h"
#include "instruments/sensor_library.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

using platform::serial::FlowControl;
using platform::serial::kMaxTimeout;
using platform::serial::LineSettings;
using platform::serial::Parity;
using platform::serial::StopBits;
using platform::serial::Timeouts;

constexpr int kCm3600d = 25;
constexpr int kCm36dg = 45;
constexpr int kCm3600dBaud = 9600;
// The CM-M6 has no rate of its own in its settings; it speaks 9600 baud.
constexpr int kCmM6Baud = 9600;

int Live(const std::int32_t& word) {
  return std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(word)).load(std::memory_order_relaxed);
}

// The serial models whose port is named from InstrumentPortSetting.
bool NamesItsPort(int model) { return TraitsOf(model).names_port; }

// Names the port from a settings index; false (name unchanged) for an index out of range.
bool NamePort(int index) {
  std::string path = DevicePathForIndex(index);
  if (path.empty()) return false;
  core::DevicePortName = std::move(path);
  return true;
}

// Opens the named port into the handle; false when none was named or it cannot be opened.
bool OpenNamedPort() {
  if (core::DevicePortName.empty()) {
    core::DevicePortHandle.Close();
    return false;
  }
  return core::DevicePortHandle.Open(core::DevicePortName);
}

// Applies the records; on a refusal the port stays open for the caller's close.
bool ApplyLine(const LineSettings& settings, const Timeouts& timeouts) {
  core::DevicePortSettings = settings;
  core::DevicePortTimeouts = timeouts;
  platform::serial::Port& port = core::DevicePortHandle;
  if (!port.Configure(settings)) return false;
  if (!port.SetTimeouts(timeouts)) return false;
  port.SetDtr(true);
  port.SetRts(true);
  return true;
}

// Reads return at once with what has arrived; writes end within a second or so.
constexpr Timeouts kPolledTimeouts{.read_interval = kMaxTimeout,
                                   .read_total_multiplier = 0,
                                   .read_total_constant = 0,
                                   .write_total_multiplier = 10,
                                   .write_total_constant = 1000};
constexpr Timeouts kScaleTimeouts{.read_interval = 100,
                                  .read_total_multiplier = 10,
                                  .read_total_constant = 1000,
                                  .write_total_multiplier = 100,
                                  .write_total_constant = 1000};

}  // namespace

std::string DevicePathForIndex(int index) {
  if (index < 0 || index >= kPortIndexCount) return {};
  return "\\\\.\\COM" + std::to_string(index + 1);
}

bool InstrumentLineSettings(int model, LineSettings& settings, Timeouts& timeouts) {
  if (model == kCm3600d || model == kCm36dg) return false;
  settings = LineSettings{
      .baud = 9600, .data_bits = 8, .parity = Parity::None, .stop_bits = StopBits::One, .flow = FlowControl::None};
  timeouts = kPolledTimeouts;
  switch (model) {
    case 4:
      // CTS (and DSR) output flow; the line takes one handshake, and the CM-512m3 drives CTS.
      settings.flow = FlowControl::RtsCts;
      break;
    case 9:
      settings.baud = 38400;
      break;
    case 35:
    case 36:
      // The CM-M6 ends a reply by silence: a read returns with the first bytes, or after 100 ms.
      settings.baud = kCmM6Baud;
      timeouts.read_interval = kMaxTimeout;
      timeouts.read_total_multiplier = kMaxTimeout;
      timeouts.read_total_constant = 100;
      break;
    default:
      break;
  }
  return true;
}

bool ScaleLineSettings(int code, LineSettings& settings, Timeouts& timeouts) {
  struct Row {
    int baud, data_bits;
    Parity parity;
    bool check_parity;
  };
  static constexpr Row kRows[] = {
      {2400, 7, Parity::Even, true},  {9600, 7, Parity::Odd, true},   {4800, 7, Parity::Odd, true},
      {9600, 8, Parity::Even, true},  {9600, 7, Parity::Odd, true},   {2400, 7, Parity::Odd, true},
      {1200, 7, Parity::Even, false}, {9600, 8, Parity::None, false}, {9600, 8, Parity::None, false},
  };
  if (code < 100 || code > 108) return false;
  const Row& row = kRows[code - 100];
  settings = LineSettings{.baud = row.baud,
                          .data_bits = row.data_bits,
                          .parity = row.parity,
                          .stop_bits = StopBits::One,
                          .flow = FlowControl::None,
                          .check_parity = row.check_parity};
  timeouts = kScaleTimeouts;
  return true;
}

int OpenInstrumentPort() {
  const int model = Live(core::CurrentInstrumentModel);
  const bool named = !NamesItsPort(model) || NamePort(core::SettingsBlock.InstrumentPortSetting);
  if (model == kCm3600d) {
    // The library checks its port number itself; this open never fails.
    if (SensorOpenToCmd(core::SettingsBlock.InstrumentPortSetting + 1, kCm3600dBaud) != 0 &&
        !core::CurrentEdition().silent_instrument_errors)
      platform::prompt::MessageBox("Please turn on power of CM-3600d");
    return 1;
  }
  if (model == kCm36dg) return 1;
  if (!named || !OpenNamedPort()) return -1;
  LineSettings settings;
  Timeouts timeouts;
  InstrumentLineSettings(model, settings, timeouts);
  return ApplyLine(settings, timeouts) ? 1 : -1;
}

int OpenScalePort() {
  const int code = Live(core::CurrentScaleModel);
  LineSettings settings;
  Timeouts timeouts;
  // A code without line settings has no scale to speak to.
  if (!ScaleLineSettings(code, settings, timeouts)) return -1;
  if (!NamePort(core::SettingsBlock.ScalePortSetting)) return -1;
  if (!OpenNamedPort()) return -1;
  if (!ApplyLine(settings, timeouts)) return -1;
  core::DevicePortOpen = 1;
  return 1;
}

int OpenSurfaceAnalyzerPort() {
  const int code = Live(core::CurrentSurfaceAnalyzer);
  if (code == 0 && !NamePort(core::SettingsBlock.SurfaceAnalyzerPortSetting)) return -1;
  if (!OpenNamedPort()) return -1;
  // The RA-532H: 38,400 8N1 with CTS flow; its replies are bounded like a scale's. Its
  // end-of-file character (0x03) is no part of the record: a serial line is always binary,
  // and on a binary line that character ends nothing.
  const LineSettings settings{.baud = 38400,
                              .data_bits = 8,
                              .parity = Parity::None,
                              .stop_bits = StopBits::One,
                              .flow = code == 0 ? FlowControl::RtsCts : FlowControl::None};
  if (!ApplyLine(settings, kScaleTimeouts)) return -1;
  core::DevicePortOpen = 1;
  return 1;
}

int CloseInstrumentPort() {
  const int model = Live(core::CurrentInstrumentModel);
  if (model == kCm3600d) {
    SensorCloseToCmd(core::SettingsBlock.InstrumentPortSetting + 1);
  } else if (model != kCm36dg) {
    core::DevicePortHandle.SetDtr(false);
    core::DevicePortHandle.Close();
  }
  return 1;
}

int CloseScalePort() {
  core::DevicePortHandle.SetDtr(false);
  core::DevicePortHandle.Close();
  core::DevicePortOpen = 0;
  return 1;
}

int CloseSurfaceAnalyzerPort() { return CloseScalePort(); }

}  // namespace instruments
