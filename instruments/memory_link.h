#pragma once
// The serial link of the measurement windows that read a hand-held instrument's memory:
// each window family keeps its own port (always the first serial port, "COM1") and line
// settings, opens it around a transfer, and fetches the instrument's stored readings into
// the slots of the MeasurementBuffer. It runs on the user-interface thread and blocks it
// while it waits, but every wait is bounded: a silent or unplugged instrument ends the
// transfer with what had arrived before.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/spectra.h"
#include "platform/serial/serial.h"

namespace instruments {

// How long an instrument may take to begin an answer, and then to finish it (a 2,079-byte
// block takes about 2.2 s at 9600 baud).
inline std::atomic<std::uint32_t> MemoryAnswerLimitMs{5000};
inline std::atomic<std::uint32_t> MemoryAnswerBodyLimitMs{5000};
// The longest pause the windows' own waits take (the instrument's settling time after a
// reading is selected, the status texts' display time); lowered by tests of the simulators.
inline std::atomic<std::uint32_t> MemoryPauseLimitMs{0xFFFFFFFFu};

// The one port of a window family, kept for the whole run.
struct MemoryLink {
  platform::serial::Port port;
  std::string port_name = "COM1";
  platform::serial::LineSettings line;
  bool line_set = false;  // filled by an open for a model that has settings
  // The port is named from SettingsBlock.InstrumentPortSetting ("COM1".."COM20"); a setting
  // outside 0..19 keeps the name used last.
  bool named_by_setting = false;
};

// The window families that carry the link and their differences.
enum class MemoryFamily {
  kQt,    // five-language editions and the command-file window
  kWpx,   // weighing edition: five values go to geometries 1..5
  kRd,    // eight-language edition (shares its state with the tablet edition)
  kByk3,  // tablet edition
  // touch edition: the port named from the instrument port setting, one reading (the latest
  // or stored record 1..20) into slot 0
  kTouch,
};

MemoryLink& MemoryLinkOf(MemoryFamily family);

// Opens and configures the link's port by CurrentInstrumentModel and raises DTR: 1, or -1
// when it cannot be opened or refuses its settings (it then stays open until the close).
int OpenMeasurePort(MemoryLink& link);
// The touch family's record query for stored record `record` (1..20): "001", the record in
// two hexadecimal digits, "ot\r\n". Empty outside 1..20.
std::string SensorRecordQuery(int record);
// A reflectance field of a spectral block: leading blanks, then as much of a decimal number
// as there is; no digits read as 0.
double SensorFieldValue(std::string_view field);
// Parses a 2,079-byte spectral block into geometries 0..4 (`shifted`: 1..5, with geometry 0
// a copy of 1) for `bands` bands; false for a short block.
bool ParseSensorBlock(std::string_view block, bool shifted, int bands, core::AngleSpectra& curves);

// Lowers DTR and closes the port; always 1.
int CloseMeasurePort(MemoryLink& link);

// Waits without processing window messages; at most MemoryPauseLimitMs.
void PauseMilliseconds(std::uint32_t ms);
// The link's three further operations, which the dialogs have always carried and no caller
// reaches: each does nothing.
void ReservedLinkOperation();
void ReservedLinkOperation(int value);
void SecondReservedLinkOperation(int value);

// The reading request for stored reading `number` (1..4) of the memory bank of the work
// `work` (0..19): "%03d%2sot\r\n". Empty for a work beyond the instrument's banks.
std::string StoredReadingRequest(int number, int work);

// One exchange: purge, send `command`, wait for the answer's first byte, then read
// `count` bytes. False when the port is not open, the command cannot be sent, or the
// answer does not begin within its limit; otherwise true with what arrived in `answer`
// (short when the answer stopped early).
bool ExchangeFixed(MemoryLink& link, std::string_view command, std::size_t count, std::string& answer);

// Transfers the stored readings of CurrentInstrumentModel into the MeasurementBuffer and
// marks them in `slot_flags` (7 entries). 1 when done, when a serial step failed (what was
// parsed before stays) or when the model has nothing to read; 0 when an instrument-library
// read failed. `reading_number` is the stored reading the library reads ask for.
int ReadStoredReadings(MemoryFamily family, std::int32_t* slot_flags, int reading_number);

}  // namespace instruments
