/*
 * Carries out one pending measurement or calibration on the i7 through a text exchange. I7Pass
 * chooses the job, and each job sends its command with BeginExchange and waits for the reply. A
 * good reading goes to CompleteMeasurement, a calibration result to CalibrationDone. A measurement
 * answer holds two lists of 31 percentages, which are checked in full before they are spread over
 * five geometries.
 */
#include "instruments/i7_protocol.h"

#include <string>

#include "core/data/state/measurement_buffer.h"
#include "instruments/protocols.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

using platform::prompt::MB_ICONINFORMATION;
using platform::prompt::MB_OK;

void Show(const char* text, bool information) {
  ShowDeviceMessage(text, information ? MB_OK | MB_ICONINFORMATION : MB_OK, true);
}

// The values of fields 4..34 of the list that starts at `from`; a table holds 41 fields.
bool ReadList(std::string_view answer, std::size_t from, double* curve) {
  if (from >= answer.size()) return false;
  std::string fields[41];
  int count = 0;
  for (std::size_t at = from; at < answer.size(); ++at) {
    const char ch = answer[at];
    if (ch == ',' || ch == '\r') {
      // The cells run from 0 to 40, so the 41st separator ends the scan before count can pass the
      // last cell.
      if (count + 1 > 40) break;
      ++count;
      continue;
    }
    if (ch == ' ' || ch == '\n') continue;
    if (fields[count].size() >= 15) return false;
    fields[count] += ch;
  }
  // All 31 numbers are parsed before the first is stored, so a bad field leaves curve as it was.
  // Percentages become fractions: 54.2 is stored as 0.542.
  double values[31];
  for (int b = 0; b < 31; ++b)
    if (!ParseNumber(fields[b + 4], values[b])) return false;
  for (int b = 0; b < 31; ++b) curve[b] = values[b] / 100.0;
  return true;
}

PassResult Measure(ReaderContext& c) {
  if (PassResult r = BeginExchange(c, "measure\r"); r != PassResult::kIdle) return r;
  // A failed byte read ends the reading where it got to, not the thread: the count is then the
  // position reached.
  const long until = c.ReadReplyUntil(">x", 1000, kAnswerGapMs);
  if (c.stop.stop_requested()) return PassResult::kDone;
  const long count = until >= 0 ? until : static_cast<long>(c.ReplyLength);
  const std::string_view answer(c.ReplyBuffer, c.ReplyLength);
  const int slot = core::CurrentSlot.load(std::memory_order_acquire);
  // This test comes before the length check, so an answer of fewer than 20 characters can still
  // ask for calibration.
  if ((answer.size() > 0 && answer[0] == '9') || (answer.size() > 1 && answer[1] == '9')) {
    Show("Need Calibration.", false);
    if (slot >= 0 && slot < core::kMeasurementSlots) {
      // The slot is zeroed before SlotFilled drops to 0, and DataReady is raised last, so a thread
      // that acquires DataReady also sees the emptied slot.
      for (int g = 0; g < 5; ++g) core::MeasurementBuffer.Slots[slot][g].fill(0.0);
      core::MeasurementBuffer.SlotFilled[slot].store(0, std::memory_order_release);
    }
    core::MeasureRequest.store(0, std::memory_order_release);
    core::DataReady.store(1, std::memory_order_release);
    return PassResult::kDone;
  }
  core::AngleSpectra curves{};
  // A short answer, or one without both lists, is no reading.
  if (count < 20 || answer.size() < 20 || !ParseI7Answer(answer, curves)) {
    Show("Measure Failed...", false);
    return ExitPass(c, -1);
  }
  CompleteMeasurement(curves, 5, 31, true);
  return PassResult::kDone;
}

PassResult Calibrate(ReaderContext& c) {
  if (PassResult r = BeginExchange(c, "config -mode dual\r"); r != PassResult::kIdle) return r;
  if (c.ReadReplyUntil("\r", 300, kAnswerGapMs) < 0)
    return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
  // During calibration CurrentSlot holds the step, not a measurement slot: 0 is white, 1 is zero.
  const int step = core::CurrentSlot.load(std::memory_order_acquire);
  if (step != 0 && step != 1) return PassResult::kIdle;
  if (PassResult r = BeginExchange(c, step == 0 ? "whitecal\r" : "blackcal\r"); r != PassResult::kIdle) return r;
  if (c.ReadReplyUntil("\r", 300, kAnswerGapMs) < 0)
    return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
  // The step is also the index of the result digit: position 0 after whitecal, position 1 after
  // blackcal.
  const bool ok = c.ReplyBuffer[step] == '1';
  if (step == 0)
    Show(ok ? "White Calibration Completed." : "White Calibration Failer...", ok);
  else
    Show(ok ? "Zero Calibration Completed." : "Zero Calibration Failer...", ok);
  core::CalibrationDone[step].store(ok ? 1 : 0, std::memory_order_release);
  core::MeasureRequest.store(0, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return PassResult::kDone;
}

}  // namespace

bool ReadI7Lists(std::string_view answer, double (&first)[31], double (&second)[31]) {
  return ReadList(answer, 18, first) && ReadList(answer, 397, second);
}

bool ParseI7Answer(std::string_view answer, core::AngleSpectra& curves) {
  double first[31], second[31];
  // The lists go into local arrays because the first may already be filled when the second fails.
  if (!ReadI7Lists(answer, first, second)) return false;
  for (int b = 0; b < 31; ++b) {
    curves[0][b] = second[b];
    // Geometry 1 is a blend: with 0.50 in the first list and 0.60 in the second it gets 0.35 +
    // 0.18 = 0.53.
    curves[1][b] = 0.7 * first[b] + 0.3 * second[b];
    for (int g = 2; g <= 4; ++g) curves[g][b] = first[b];
  }
  return true;
}

PassResult I7Pass(ReaderContext& c, int) {
  if (core::MeasureRequest.load(std::memory_order_acquire) != 1) return PassResult::kIdle;
  return core::DeviceOperationCode.load(std::memory_order_acquire) == 1 ? Calibrate(c) : Measure(c);
}

}  // namespace instruments
