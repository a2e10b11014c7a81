/*
 * Drives models 4 and 26 over their serial text protocols, measuring or calibrating once for each
 * pending request. KonicaPass selects the routine; each one sends a command, decodes the status
 * line and only then uses any data. Model 4 delivers three curves, from which two more are
 * extrapolated, while model 26 delivers two lines that are spread over five geometries. Both pass
 * finished curves to CompleteMeasurement. The measurement condition is set separately, through a
 * context of its own rather than that of the reading thread.
 */
#include "instruments/konica_protocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stop_token>
#include <string>

#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/tables/local_text.h"
#include "instruments/instrument_reply.h"
#include "instruments/protocols.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

using platform::prompt::MB_ICONINFORMATION;
using platform::prompt::MB_OK;

constexpr int kCm512 = 4;
constexpr int kCm2600 = 26;
// The white calibration's outcome; the zero calibration's is in English alone.
constexpr core::LocalText kWhiteFailed{"White Calibration Failer....\r\n %s", "白色校正失敗です.........\r\n %s"};
// The white calibration texts serve as printf formats, so each language must keep exactly one %s.
constexpr core::LocalText kWhiteDone{"White Calibration Completed. \r\n %s", "白色校正　正常終了しました。\r\n %s"};

// Zero and negative reflectances have no logarithm; 10.0 stands in for them, equal to a
// reflectance of 1e-10, and keeps the extrapolation finite.
double Absorbance(double r) { return r > 0.0 ? -std::log10(r) : 10.0; }

// The status line up to its carriage return; decodes an "OK"/"ER" start into the context's
// status. False when the line failed.
bool ReadStatus(ReaderContext& c, int model, char (&message)[kReplyMessageSize]) {
  if (c.ReadReplyUntil("\r", 300, kAnswerGapMs) < 0) return false;
  bool assigned = false;
  const int status = DecodeInstrumentReply(model, c.ReplyBuffer, message, sizeof message, &assigned);
  // An answer without a status leaves the context's earlier value in place, so callers that test
  // InstrumentReplyStatus afterwards may be seeing that one.
  if (assigned) c.InstrumentReplyStatus = status;
  return true;
}

PassResult Cm512Measure(ReaderContext& c) {
  char message[kReplyMessageSize] = {};
  if (PassResult r = BeginExchange(c, "MES\r"); r != PassResult::kIdle) return r;
  if (!ReadStatus(c, kCm512, message)) return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
  if (c.InstrumentReplyStatus == kReplyError) {
    platform::prompt::MessageBox(message, "", MB_OK);
    return ExitPass(c, -1);
  }
  const int bands = MeasuredBandCount();
  core::AngleSpectra curves{};
  // The three measured angles fill curves 1 to 3; curves 0 and 4 stay zero until
  // DeriveCm512Geometries computes them.
  for (int k = 1; k <= 3; ++k) {
    // Both answers of an angle must be fetched even though one is dropped, otherwise the next
    // angle would be given this angle's second line.
    for (int answer = 0; answer < 2; ++answer) {
      if (PassResult r = BeginExchange(c, "&\r"); r != PassResult::kIdle) return r;
      if (c.ReadReplyUntil("\r", 300, kAnswerGapMs) < 0)
        return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
      // The second answer of each angle is not used. A garbled data line ends the thread like a
      // failed read: stored as zeros it would pass for a black sample's reading.
      if (answer == 0 && !ParseCm512DataAnswer(std::string_view(c.ReplyBuffer, c.ReplyLength), bands, curves[k].data()))
        return ExitPass(c, -1);
    }
  }
  DeriveCm512Geometries(curves, bands);
  // A remark such as low voltage is shown only after all the data has been read, so the box does
  // not hold up the exchange halfway.
  if (c.InstrumentReplyStatus != kReplySuccess) platform::prompt::MessageBox(message, "", MB_OK);
  CompleteMeasurement(curves, 5, bands, true);
  return PassResult::kDone;
}

PassResult Cm512Calibrate(ReaderContext& c) {
  const int step = core::CurrentSlot.load(std::memory_order_acquire);
  if (step != 0 && step != 1) return PassResult::kIdle;
  char message[kReplyMessageSize] = {};
  // Step 0 is CAL and step 1 is UZC here; Cm2600Calibrate assigns the two commands the other way
  // round.
  if (PassResult r = BeginExchange(c, step == 0 ? "CAL\r" : "UZC\r"); r != PassResult::kIdle) return r;
  if (!ReadStatus(c, kCm512, message)) return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
  platform::prompt::MessageBox(message, "", MB_OK);
  // Cleared before the result is examined, so a refused calibration does not leave its request
  // pending.
  core::MeasureRequest.store(0, std::memory_order_release);
  return c.InstrumentReplyStatus == kReplyError ? ExitPass(c, -1) : PassResult::kDone;
}

PassResult Cm2600Measure(ReaderContext& c) {
  char message[kReplyMessageSize] = {};
  if (PassResult r = BeginExchange(c, "MES\r\n", true); r != PassResult::kIdle) return r;
  // Both lines: the first carriage return is stored and passed.
  if (c.ReadReplyUntil("\r", 600, kAnswerGapMs) < 0)
    return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
  std::string answer(c.ReplyBuffer, c.ReplyLength);
  // The two lines share a limit of 600 characters. The test also keeps the unsigned subtraction
  // below from wrapping to a huge limit.
  if (answer.size() <= 600) {
    if (c.ReadReplyUntil("\r", 600 - answer.size(), kAnswerGapMs) < 0)
      return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
    answer.append(c.ReplyBuffer, c.ReplyLength);
  }
  bool assigned = false;
  const int status = DecodeInstrumentReply(kCm2600, answer, message, sizeof message, &assigned);
  if (assigned) c.InstrumentReplyStatus = status;
  const int slot = core::CurrentSlot.load(std::memory_order_acquire);
  // A refusal by the instrument empties the slot and raises DataReady so that whoever waits is
  // released, and the thread goes on running.
  if (c.InstrumentReplyStatus == kReplyError) {
    ShowDeviceMessage(message, MB_OK);
    core::MeasureRequest.store(0, std::memory_order_release);
    if (slot >= 0 && slot < core::kMeasurementSlots)
      core::MeasurementBuffer.SlotFilled[slot].store(0, std::memory_order_release);
    core::DataReady.store(1, std::memory_order_release);
    return PassResult::kDone;
  }
  core::AngleSpectra curves{};
  if (!ParseCm2600dAnswer(answer, curves)) {
    // A broken answer is no reading: the slot keeps what it held.
    core::MeasureRequest.store(0, std::memory_order_release);
    return PassResult::kDone;
  }
  CompleteMeasurement(curves, 5, 31, true);
  return PassResult::kDone;
}

PassResult Cm2600Calibrate(ReaderContext& c) {
  const int step = core::CurrentSlot.load(std::memory_order_acquire);
  if (step != 0 && step != 1) return PassResult::kIdle;
  char message[kReplyMessageSize] = {};
  if (PassResult r = BeginExchange(c, step == 0 ? "UZC\r\n" : "CAL\r\n", true); r != PassResult::kIdle) return r;
  if (!ReadStatus(c, kCm2600, message)) return c.stop.stop_requested() ? PassResult::kDone : ExitPass(c, -1);
  const bool failed = c.InstrumentReplyStatus == kReplyError;
  const char* text;
  if (step == 0) {
    text = failed ? "Zero Calibration Failer...\r\n %s" : "Zero Calibration Completed. \r\n %s";
  } else {
    text = (failed ? kWhiteFailed : kWhiteDone).Current().data();
  }
  char shown[kReplyMessageSize + 128];
  // The device's message is passed as an argument, not as part of the format, so a percent sign in
  // it is printed as it is.
  std::snprintf(shown, sizeof shown, text, message);
  ShowDeviceMessage(shown, failed ? MB_OK : MB_OK | MB_ICONINFORMATION);
  core::MeasureRequest.store(0, std::memory_order_release);
  // The index is the step, so entry 0 stands for the zero calibration with this instrument,
  // whereas the i7 code keeps its white calibration there.
  core::CalibrationDone[step].store(failed ? 0 : 1, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return PassResult::kDone;
}

// Splits from `from` to `end` at commas and carriage returns, skipping blanks and line feeds,
// until `separators` were passed. Returns the position after the last separator read, or
// npos when a field does not fit its cell.
std::size_t SplitFields(std::string_view text, std::size_t from, int separators, char (&fields)[50][16], int& count) {
  count = 0;
  int length = 0;
  std::size_t at = from;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch == ',' || ch == '\r') {
      fields[count][length] = '\0';
      length = 0;
      // Stops right after the wanted separator and leaves the rest, including a line feed, for the
      // caller to step over.
      if (++count >= separators) return at + 1;
      continue;
    }
    if (ch == ' ' || ch == '\n') continue;
    // Fifteen characters leave the sixteenth place of the cell for the terminator.
    if (length >= 15) return std::string_view::npos;
    fields[count][length++] = ch;
  }
  // Text that ends without a separator still counts as a field, but an empty last one does not.
  if (length > 0) {
    fields[count][length] = '\0';
    ++count;
  }
  return at;
}

bool FieldsToCurve(const char (&fields)[50][16], int count, int first, double* curve) {
  // The 31 values start at field first: with first = 5 they are fields 5 to 35, so at least 36
  // fields are needed. The curve may be partly written on failure, which is why callers pass a
  // local array.
  if (count < first + 31) return false;
  for (int b = 0; b < 31; ++b) {
    double v = 0.0;
    if (!ParseNumber(fields[first + b], v)) return false;
    curve[b] = v / 100.0;
  }
  return true;
}

}  // namespace

void DeriveCm512Geometries(core::AngleSpectra& curves, int bands) {
  for (int b = 0; b < std::min(bands, 31); ++b) {
    const double a1 = Absorbance(curves[1][b]), a2 = Absorbance(curves[2][b]), a3 = Absorbance(curves[3][b]);
    // Extends the line through two absorbances 20 degrees apart by 10 degrees to the near side,
    // from 25 and 45 to 15. Reflectances 0.1 and 0.01 have absorbances 1 and 2, so the result is 1
    // - 10 * 1 / 20 = 0.5, a reflectance of about 0.316.
    curves[0][b] = std::pow(10.0, -(a1 - 10.0 * (a2 - a1) / 20.0));
    // Extends the line from 45 and 75 degrees by 35 more to 110. Absorbances 2 and 3 give 3 + 35 /
    // 30, about 4.17.
    curves[4][b] = std::pow(10.0, -(a3 + 35.0 * (a3 - a2) / 30.0));
  }
}

bool ParseCm512DataAnswer(std::string_view answer, int bands, double* curve) {
  bands = std::min(bands, 31);
  double values[31];
  for (int b = 0; b < bands; ++b) {
    // Fixed columns: five leading characters, then six per value and one between values. Band 0
    // starts at 5, band 1 at 12 and band 30 at 215, so 31 bands need at least 221 characters.
    const std::size_t at = 5 + 7 * static_cast<std::size_t>(b);
    if (answer.size() < at + 6 || !ParseNumber(answer.substr(at, 6), values[b])) return false;
  }
  // Copied only once every band has parsed, so a bad line leaves curve unchanged.
  for (int b = 0; b < bands; ++b) curve[b] = values[b] / 100.0;
  return true;
}

bool ParseCm2600dAnswer(std::string_view answer, core::AngleSpectra& curves) {
  auto fields = std::make_unique<char[][50][16]>(2);
  int first = 0, second = 0;
  // The second line starts two bytes after the 40th separator (after its line feed).
  const std::size_t stop = SplitFields(answer, 0, 40, fields[0], first);
  // Forty separators must have been passed; a shorter first line would otherwise let the second be
  // read from the wrong place.
  if (stop == std::string_view::npos || first < 40 || stop + 1 > answer.size()) return false;
  if (SplitFields(answer, stop + 1, 50, fields[1], second) == std::string_view::npos) return false;
  double line1[31], line2[31];
  if (!FieldsToCurve(fields[0], first, 5, line1) || !FieldsToCurve(fields[1], second, 5, line2)) return false;
  for (int b = 0; b < 31; ++b) {
    // The first line fills geometry 0 alone, the second line the other four.
    curves[0][b] = line1[b];
    for (int g = 1; g <= 4; ++g) curves[g][b] = line2[b];
  }
  return true;
}

int SetCm2600dMeasurementCondition() {
  // For another model there is nothing to set, and 0 is returned as after a finished exchange. A
  // refusal by the instrument also returns 0 and shows in the message only; 1 means the exchange
  // could not be prepared, -1 that sending or reading failed.
  if (LiveModel() != kCm2600) return 0;
  WaitMilliseconds(200);
  // Nobody requests a stop on this source, so the waits below end only by data, failure or their
  // time limits.
  std::stop_source never;
  auto c = std::make_unique<ReaderContext>(core::DevicePortHandle, never.get_token());
  if (!c->PrepareExchange()) return 1;
  if (!c->SendDeviceCommand("CPS,0,1\r\n") || c->AwaitReply(InstrumentAnswerLimitMs.load()) != WaitResult::kData)
    return -1;
  char message[kReplyMessageSize] = {};
  if (!ReadStatus(*c, kCm2600, message)) return -1;
  const bool failed = c->InstrumentReplyStatus == kReplyError;
  char shown[kReplyMessageSize + 128];
  std::snprintf(
      shown, sizeof shown,
      failed ? "Measurement Condition Setting Failer....\r\n %s" : "Measurement Condition Setting Completed。\r\n %s",
      message);
  ShowDeviceMessage(shown, failed ? MB_OK : MB_OK | MB_ICONINFORMATION);
  return 0;
}

PassResult KonicaPass(ReaderContext& c, int model) {
  if (core::MeasureRequest.load(std::memory_order_acquire) != 1) return PassResult::kIdle;
  const bool calibrate = core::DeviceOperationCode.load(std::memory_order_acquire) == 1;
  if (model == kCm512) return calibrate ? Cm512Calibrate(c) : Cm512Measure(c);
  // Any model other than 4 is handled as model 26, so the caller must pass only these two.
  return calibrate ? Cm2600Calibrate(c) : Cm2600Measure(c);
}

}  // namespace instruments
