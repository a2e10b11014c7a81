/*
 * Turns an instrument's status answer into success, remark or error plus a text for the user, and
 * provides a delay that can be interrupted. The decoder first splits by model: model 45 reports a
 * bare number, three others report OK or ER with two digits, and the rest carry no status. The
 * text comes from a table for the model, while the returned status follows from the code alone, so
 * a code without a text is still classified. The overload without a model reads the current one
 * and calls the general form.
 */
#include "instruments/instrument_reply.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>

#include "core/data/settings_block.h"
#include "platform/thread/thread.h"

namespace instruments {
namespace {

// A row is identified by ok and code together, since the same number is used on both sides: OK02
// and ER02 are different messages.
struct CodeText {
  bool ok;  // "OK" answer, else "ER"
  int code;
  const char* text;
};

// Codes are not shared between models: ER05 is a converter error here but a missed flash in the
// kCm3600d table.
constexpr CodeText kCm512m3[] = {
    {true, 0, "OK"},
    {true, 1, "Need White Carribration."},
    {true, 2, "Low Lamp Power."},
    {true, 3, "Low Voltage."},
    {true, 4, "Low Lamp Poer an Voltage."},
    {false, 0, "Not Complete Operation."},
    {false, 1, "Not enough Charge."},
    {false, 2, "Miss Flashing."},
    {false, 3, "No White Carribrate Data."},
    {false, 4, "Not Completed White Carribration."},
    {false, 5, "A/D Comvert Error."},
    {false, 6, "Illegal Data."},
};

// The colour-sensor library answers OK02 after a zero calibration with a warning and OK06
// for a reflectance above 200 %.
constexpr CodeText kCm3600d[] = {
    {true, 0, "OK"},
    {true, 2, "Zero Calibration is done with a warning."},
    {true, 6, "Spectral Reflectance Factor is over 200%."},
    {false, 0, "Command or Data format is wrong."},
    {false, 2, "Not enough Charge."},
    {false, 5, "Miss Flashing."},
    {false, 7, "No Carribrate Data."},
    {false, 11, "Zero or White Calibration Error."},
    {false, 13, "A/D Comvert Error."},
    {false, 18, "Data in E2PROM was broken."},
    {false, 26, "Motor is used to move aperture does'nt work correctly."},
    {false, 28, "Not Ready."},
    {false, 29, "Finder is opened."},
    {false, 30, "No Fluorescence."},
    {false, 31, "Can't get image intensification factor."},
    {false, 32, "CM-3600d is only available."},
};

constexpr CodeText kCm2600d[] = {
    {true, 0, "Normal."},
    {true, 2, "Xe Lump Low Intensity."},
    {true, 3, "Low Voltage."},
    {true, 4, "Low Xe Lump Intensity and Voltage."},
    {true, 5, "Low Xe Lump Intensity and Voltage."},
    {true, 9, "Low Xe Lump Intensity and Voltage."},
    {false, 0, "Illegal Command."},
    {false, 1, "Full Data Memory."},
    {false, 2, "Low Battery Charge."},
    {false, 5, "Flush Failer Xe Lump."},
    {false, 7, "Not Competed Zero and White Calibration."},
    {false, 8, "Communication Error."},
    {false, 10, "No Data."},
    {false, 11, "Calibration Operation Failer."},
    {false, 13, "Miss A/D Convert."},
    {false, 15, "Can not Change JOB Setting."},
    {false, 20, "Data Writing Fialer."},
    {false, 24, "Not Completed White Calibration."},
    {false, 25, "Lens Position Setting Failer..."},
    {false, 27, "Illegal Bettery Charge Cirquite."},
};

// No OK or ER flag here, because this model's answer is a number only.
struct LibraryText {
  int code;
  const char* text;
};

constexpr LibraryText kCm36dg[] = {
    {0, "000:Task Completed Normary."},
    {1, "001:Task Completed Normary but some warning."},
    {10, "010:There is no equipment of this USP port."},
    {25, "025:Invalidate Parameter"},
    {30, "030:This API Command can not use."},
    {45, "045:There is no data."},
    {50, "050:Out of Range Error."},
    {100, "100:Connection Faild."},
    {110, "110:Internal Device not work."},
    {111, "111:Internal AD Converter not work."},
    {112, "112:Internal Charger not work."},
    {113, "113:Internal Lamp Cirquit not work."},
    {115, "115:Calculation Error."},
    {116, "116:Camera not work."},
    {117, "117:This API can not work during measurement."},
    {118, "118:This API can not work during run motor."},
    {120, "120:Caliblation protocol was not normal."},
    {130, "130:No calibration before measurement."},
    {131, "131:Caliblation data was not set."},
    {170, "170:This API can not use by this setting."},
    {171, "171:Can not set on this condition."},
    {172, "172:Sample not included fluorescent component."},
    {181, "181:Memory Read Write Error."},
    {182, "182:Motor can not run."},
    {190, "190:This API can not use this equipment."},
    {195, "195:Can not calculate Color Value from Reflectance."},
    {196, "196:Can not calculate fluoriscent coeeficient."},
    {198, "198:UUID duplicated."},
    {200, "200:An unexpected error has occurred."},
};

// The capacity includes the terminator, so a buffer of 8 receives at most 7 characters. A null
// buffer or zero capacity is skipped, which lets a caller ask for the status alone.
void WriteMessage(const char* text, char* message, std::size_t capacity) {
  if (!message || capacity == 0) return;
  const std::size_t n = std::min(std::strlen(text), capacity - 1);
  std::memcpy(message, text, n);
  message[n] = '\0';
}

// Returns null when the table has no such row; the caller then leaves the message untouched.
template <std::size_t N>
const char* Find(const CodeText (&table)[N], bool ok, int code) {
  for (const CodeText& row : table)
    if (row.ok == ok && row.code == code) return row.text;
  return nullptr;
}

// Compares directly because the standard isdigit is undefined for negative char values, which a
// garbled answer can contain.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int DecodeInstrumentReply(int model, std::string_view answer, char* message, std::size_t capacity, bool* assigned) {
  if (assigned) *assigned = false;
  if (model == 45) {
    int code = 0;
    // The whole answer must be the number: "010" gives 10, while "10\r" or a leading blank fails,
    // as from_chars skips no white space and must stop exactly at the end.
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), code);
    const bool whole = error == std::errc{} && end == answer.data() + answer.size() && !answer.empty();
    if (whole) {
      for (const LibraryText& row : kCm36dg)
        if (row.code == code) WriteMessage(row.text, message, capacity);
    }
    // Set even for an unreadable answer: for this model that counts as an error status, not as a
    // missing one.
    if (assigned) *assigned = true;
    if (!whole) return kReplyError;
    // Only 0 and 1 are not errors, so a number absent from the table is an error with no text
    // written.
    return code == 0 ? kReplySuccess : code == 1 ? kReplyRemark : kReplyError;
  }
  if (model != 4 && model != 25 && model != 26) return kReplyRemark;
  // Only this model treats silence as a lost connection. For models 4 and 26 an empty answer falls
  // through to the OK/ER test and assigns no status.
  if (model == 25 && answer.empty()) {
    WriteMessage("Can't connect to CM-3600d", message, capacity);
    if (assigned) *assigned = true;
    return kReplyError;
  }
  const bool ok = answer.starts_with("OK");
  if (!ok && !answer.starts_with("ER")) return kReplyRemark;
  // A status without its two code digits is not a status.
  if (answer.size() < 4 || !IsDigit(answer[2]) || !IsDigit(answer[3])) return kReplyRemark;
  // "OK06,..." gives 0 * 10 + 6 = 6; whatever follows the two digits is ignored.
  const int code = (answer[2] - '0') * 10 + (answer[3] - '0');
  const char* text = model == 4    ? Find(kCm512m3, ok, code)
                     : model == 25 ? Find(kCm3600d, ok, code)
                                   : Find(kCm2600d, ok, code);
  if (text) WriteMessage(text, message, capacity);
  if (assigned) *assigned = true;
  // ER is an error whatever its number, ER00 included; the code only separates success from remark
  // after OK.
  if (!ok) return kReplyError;
  return code == 0 ? kReplySuccess : kReplyRemark;
}

int DecodeInstrumentReply(std::string_view answer, char (&message)[kReplyMessageSize], bool* assigned) {
  // Read atomically since the model is a plain integer shared between threads; relaxed order is
  // enough because only the number itself is used.
  const int model = std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed);
  return DecodeInstrumentReply(model, answer, message, kReplyMessageSize, assigned);
}

bool WaitMilliseconds(std::uint32_t ms, std::stop_token stop) {
  // Sleeps rather than spins: the reader threads wait here between every command, and a spin
  // would hold a processor for each; the slices let a closing window end a long wait.
  constexpr std::uint32_t kSlice = 10;
  const std::uint32_t start = platform::thread::TickCount();
  for (;;) {
    if (stop.stop_requested()) return false;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10
    // ticks.
    const std::uint32_t elapsed = platform::thread::TickCount() - start;
    // Strictly greater, because the first tick may already be partly over at the start; equality
    // could end the wait too early.
    if (elapsed > ms) return true;
    // For 25 ms with exact sleeps the slices are 10, 10 and 6, which makes 26 and ends the loop.
    // The added 1 keeps the last slice from being zero when elapsed equals ms.
    platform::thread::SleepMs(std::min(kSlice, ms - elapsed + 1));
  }
}

}  // namespace instruments
