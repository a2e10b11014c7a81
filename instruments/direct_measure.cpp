/*
 * Takes one reading or runs one calibration step, and MeasureOrCalibrate picks the routine from
 * the current model, the window family and the calibration mode. The serial exchanges that send a
 * command go through Begin, which leaves the answer waiting in the port, and then ReadUntil.
 * Curves are gathered in a local AngleSpectra and reach the MeasurementBuffer through Fill once
 * the reading is complete, so a broken exchange leaves the slot as it was. The MA-98 path differs:
 * it opens its own USB link, takes the slot from core::CurrentSlot and raises core::DataReady.
 */
#include "instruments/direct_measure.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/i7_protocol.h"
#include "instruments/instrument_reply.h"
#include "instruments/konica_protocol.h"
#include "instruments/ma68_protocol.h"
#include "instruments/ma98_protocol.h"
#include "instruments/xrite_usb_link.h"
#include "platform/prompt/prompt.h"

namespace instruments {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCm512 = 4;
constexpr int kI7 = 9;
constexpr std::size_t kBlockLength = 2079;
// Counts the closing "\r". ReadUntil also succeeds at this length, so an overlong line comes back
// without its terminator.
constexpr std::size_t kLongestLine = 301;
constexpr std::size_t kLongestI7Answer = 1001;
// With the 100 ms pause before each poll, an instrument that is never triggered is watched for at
// least 100 x 100 ms = 10 s, plus the time its replies take.
constexpr int kMa98Polls = 100;
constexpr int kMa98ReplyMs = 5000;

// kNotPrepared means the port was not open and nothing was sent; kFailed means the exchange broke
// after that point. ResultOf turns the two into 1 and -1.
enum class Step { kDone, kNotPrepared, kFailed };

bool PushedModel(int model) { return model == 0 || model == 10 || model == 31 || model == 32 || model == 8; }
bool SerialFamily(MemoryFamily f) { return f == MemoryFamily::kQt || f == MemoryFamily::kWpx; }
bool Ma98Model(int model) { return model >= 15 && model <= 18; }

void Show(const char* text, unsigned style = 0) { platform::prompt::MessageBox(text, "", style); }

// Zero the answer, purge, send, wait for the first byte.
Step Begin(MemoryLink& link, std::string_view command, std::string& answer) {
  answer.clear();
  if (!link.port.IsOpen()) return Step::kNotPrepared;
  link.port.Purge(true, false);
  // A short write counts as a failure, since the instrument would hold a cut command.
  if (link.port.Write(command.data(), command.size()) != static_cast<long>(command.size())) return Step::kFailed;
  // This limit covers the time the instrument needs to act. The byte is not taken here; ReadUntil
  // reads it as the first of the answer.
  return link.port.WaitForByte(MemoryAnswerLimitMs.load()) ? Step::kDone : Step::kFailed;
}

// One byte within the body limit; false when none came or the read failed.
bool ReadByte(MemoryLink& link, char& ch) {
  // The limit starts anew for each byte, so it bounds the gap between bytes and not the length of
  // the whole answer.
  if (!link.port.WaitForByte(MemoryAnswerBodyLimitMs.load())) return false;
  return link.port.Read(&ch, 1) == 1;
}

// Bytes up to and including the first of `stops`, or `longest` bytes.
bool ReadUntil(MemoryLink& link, std::string_view stops, std::size_t longest, std::string& answer) {
  char ch = 0;
  // Reaching `longest` counts as success. After a failed read the bytes so far stay in `answer`,
  // which I7Measure relies on.
  while (answer.size() < longest) {
    if (!ReadByte(link, ch)) return false;
    answer.push_back(ch);
    if (stops.find(ch) != std::string_view::npos) break;
  }
  return true;
}

// An exchange whose answer is one line: kDone with the line.
Step ExchangeLine(MemoryLink& link, std::string_view command, std::string& line) {
  if (Step s = Begin(link, command, line); s != Step::kDone) return s;
  return ReadUntil(link, "\r", kLongestLine, line) ? Step::kDone : Step::kFailed;
}

// For failed steps only: kDone would also give -1, so callers test for it first.
int ResultOf(Step s) { return s == Step::kNotPrepared ? 1 : -1; }

bool StatusAnswer(std::string_view a) { return a.starts_with("OK") || a.starts_with("ER"); }

bool ValidSlot(int slot) { return slot >= 0 && slot < core::kMeasurementSlots; }

// The curves are written before the flag is released, so a thread that reads the flag as 1 with
// acquire order also sees the whole reading.
void Fill(int slot, const core::AngleSpectra& curves) {
  core::MeasurementBuffer.Slots[slot] = curves;
  core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
}

// Gives 1 in every case, also when no key was pressed or the block did not parse; SlotFilled shows
// whether a reading was stored.
int PushedReading(MemoryLink& link, int slot) {
  if (!link.port.IsOpen()) return 1;
  link.port.Purge(true, false);
  // The instrument sends when its own key is pressed; nothing is asked.
  if (!link.port.WaitForByte(MemoryAnswerLimitMs.load())) return 1;
  std::string block;
  // One deadline for the whole block: each wait below gets just the time that is left.
  const auto deadline = Clock::now() + std::chrono::milliseconds(MemoryAnswerBodyLimitMs.load());
  char buffer[512];
  while (block.size() < kBlockLength) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !link.port.WaitForByte(static_cast<std::uint32_t>(left))) break;
    // The size is capped so that the block never passes kBlockLength: with 2048 bytes in hand, at
    // most 31 more are read.
    const long n = link.port.Read(buffer, std::min(sizeof buffer, kBlockLength - block.size()));
    if (n <= 0) break;
    block.append(buffer, static_cast<std::size_t>(n));
  }
  core::AngleSpectra curves{};
  if (ValidSlot(slot) && ParseMa68Block(block, 31, curves)) Fill(slot, curves);
  return 1;
}

// One "MES" exchange, then three rounds of two "&" exchanges, seven in all. The curves at 1 to 3
// must all be in place before DeriveCm512Geometries runs.
int Cm512Measure(MemoryLink& link, int slot) {
  std::string line;
  if (Step s = ExchangeLine(link, "MES\r", line); s != Step::kDone) return ResultOf(s);
  char message[kMeasureMessageSize] = {};
  const bool has_status = StatusAnswer(line);
  // "OK00" gives 1 and no message; another "OK" gives 0, and the reading is stored before its
  // message is shown. A line without a status counts as 1 here, where DecodeMeasureAnswer itself
  // would give 0.
  const int status = has_status ? DecodeMeasureAnswer(line, message) : 1;
  if (status == -1) {
    Show(message);
    return -1;
  }
  core::AngleSpectra curves{};
  for (int d = 1; d <= 3; ++d) {
    if (Step s = ExchangeLine(link, "&\r", line); s != Step::kDone) return ResultOf(s);
    // A data line that is not one stores nothing rather than a partial reading.
    if (!ParseCm512DataAnswer(line, 31, curves[d].data())) return -1;
    // The second line of each round is read and dropped, which keeps the next "&" in step with its
    // answer.
    if (Step s = ExchangeLine(link, "&\r", line); s != Step::kDone) return ResultOf(s);
  }
  DeriveCm512Geometries(curves, 31);
  if (ValidSlot(slot)) Fill(slot, curves);
  if (status != 1) Show(message);
  return 1;
}

// A step other than 0 or 1 returns before anything is sent.
int Cm512Calibrate(MemoryLink& link, int step) {
  if (step != 0 && step != 1) return 1;
  std::string line;
  if (Step s = ExchangeLine(link, step == 0 ? "CAL\r" : "UZC\r", line); s != Step::kDone) return ResultOf(s);
  char message[kMeasureMessageSize] = {};
  if (!StatusAnswer(line)) {
    // Nothing confirmed the step.
    Show("The instrument did not confirm the calibration.");
    return -1;
  }
  const int status = DecodeMeasureAnswer(line, message);
  Show(message);
  return status == -1 ? -1 : 1;
}

int I7Measure(MemoryLink& link, int slot) {
  std::string answer;
  if (Step s = Begin(link, "measure\r", answer); s != Step::kDone) return ResultOf(s);
  // A failed read only ends the answer.
  ReadUntil(link, ">x", kLongestI7Answer, answer);
  std::size_t length = answer.size();
  // The stop character is not part of the lists. It is missing when the answer ended by time or by
  // length.
  if (length > 0 && (answer.back() == '>' || answer.back() == 'x')) --length;
  double a[31], b[31];
  // An answer too short, or one whose lists lack their values, is no reading.
  if (length < 21 || !ReadI7Lists(std::string_view(answer).substr(0, length), a, b)) {
    Show("Measure Failed...");
    return -1;
  }
  core::AngleSpectra curves{};
  for (int w = 0; w < 31; ++w) {
    // Index 0 takes the second list, 2 to 4 the first, and 1 their mean: a = 40 and b = 50 give
    // 45.
    curves[0][w] = b[w];
    curves[1][w] = a[w] * 0.5 + b[w] * 0.5;
    for (int g = 2; g <= 4; ++g) curves[g][w] = a[w];
  }
  if (ValidSlot(slot)) Fill(slot, curves);
  return 1;
}

int I7Calibrate(MemoryFamily family, MemoryLink& link, int step) {
  std::string line;
  // Sent ahead of the step test, so an unknown step still switches the mode and then returns 1.
  if (Step s = ExchangeLine(link, "config -mode dual\r", line); s != Step::kDone) return ResultOf(s);
  if (step != 0 && step != 1) return 1;
  if (Step s = ExchangeLine(link, step == 0 ? "whitecal\r" : "blackcal\r", line); s != Step::kDone) return ResultOf(s);
  const unsigned style = family == MemoryFamily::kByk3 ? platform::prompt::MB_ICONINFORMATION : 0u;
  Show(step == 0 ? "White Calibrate Completed." : "Black Calibrate Completed.", style);
  return 1;
}

int Ma98TriggeredReading(int model) {
  if (std::atomic_ref<std::int16_t>(core::SettingsBlock.MeasureTriggerSetting).load(std::memory_order_relaxed) != 0)
    return 1;
  XriteLink.Close();
  if (!XriteLink.Open(kMa98ProductId)) {
    Show("MA98 Connection Error.");
    PauseMilliseconds(1000);
    return 1;
  }
  PauseMilliseconds(1000);
  std::string reply;
  for (int poll = 0; poll < kMa98Polls; ++poll) {
    PauseMilliseconds(100);
    // A failed send, no reply or a non-zero status just uses up one poll.
    if (!XriteLink.SendCommand("measure triggered?") || XriteLink.ReceiveReply(reply, kMa98ReplyMs) == 0 ||
        Ma98ReplyStatus(reply) != 0)
      continue;
    Ma98Rows rows = {};
    // A failed fetch (it says so) stores nothing.
    if (Ma98ReadResults(rows) == 1) {
      // The slot is read after the results have arrived, so the reading goes to the slot current
      // at that moment.
      const int slot = core::CurrentSlot.load(std::memory_order_acquire);
      const int* order = nullptr;
      // A slot holds ten geometries: the fifteenth and later rows of the full list stay out.
      const int count = Ma98SlotRows(model, &order);
      if (slot >= 0 && slot <= core::kMeasurementResultSlot && count > 0) {
        core::AngleSpectra& target = slot == core::kMeasurementResultSlot ? core::MeasurementResult.Spectra
                                                                          : core::MeasurementBuffer.Slots[slot];
        for (int g = 0; g < count; ++g)
          for (int w = 0; w < 31; ++w) target[g][w] = rows[order[g]][w];
        // The result slot has no filled flag. DataReady is raised last, once the rows and the flag
        // are in place.
        if (slot != core::kMeasurementResultSlot)
          core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
        core::DataReady.store(1, std::memory_order_release);
      }
    }
    break;
  }
  XriteLink.Close();
  return 1;
}

}  // namespace

// The reference stays valid for the whole run; callers switch the mode by writing through it.
std::int32_t& CalibrationModeOf(MemoryFamily family) {
  static std::int32_t qt = 0, shared = 0;
  return family == MemoryFamily::kQt ? qt : shared;
}

int DecodeMeasureAnswer(std::string_view answer, char (&message)[kMeasureMessageSize]) {
  bool assigned = false;
  return DecodeInstrumentReply(kCm512, answer, message, sizeof message, &assigned);
}

int MeasureOrCalibrate(MemoryFamily family, int argument) {
  const int model = core::CurrentInstrumentModel;
  const bool calibrating = CalibrationModeOf(family) == 1;
  MemoryLink& link = MemoryLinkOf(family);
  // Tested before the family, so model 9 is served in whichever window asks.
  if (model == kI7) return calibrating ? I7Calibrate(family, link, argument) : I7Measure(link, argument);
  if (SerialFamily(family)) {
    if (model == kCm512) return calibrating ? Cm512Calibrate(link, argument) : Cm512Measure(link, argument);
    if (PushedModel(model) && !calibrating) return PushedReading(link, argument);
    return 1;
  }
  if (Ma98Model(model)) return Ma98TriggeredReading(model);
  return 1;
}

}  // namespace instruments
