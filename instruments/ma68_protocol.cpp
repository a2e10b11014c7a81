/*
 * Takes readings from serial-line instruments that answer with a text block of five columns per
 * band, and names their memory positions. Ma68Pass handles one pass: it checks the request state,
 * then measures or sends the four naming commands. A reading goes through ReadBlock and
 * ParseMa68Block, then ApplyByk6Layout for the BYK layout, before CompleteMeasurement receives the
 * curves. Each failure on the line ends the pass with kExit and ExitCode 1.
 */
#include "instruments/ma68_protocol.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measurement_buffer.h"
#include "instruments/instrument_reply.h"
#include "instruments/model_traits.h"
#include "instruments/protocols.h"

namespace instruments {
namespace {

bool RequestDriven(int model) { return TraitsOf(model).wake == ReaderWake::kRequest; }
bool BykLayout(int model) { return TraitsOf(model).layout == GeometryLayout::kBykMac; }

PassResult Fail(ReaderContext& c) {
  c.ExitCode = 1;
  return PassResult::kExit;
}

// Waits for the block and reads it whole. kDone: stopped; kExit: the line failed or the block
// was short or malformed (nothing is stored); kIdle: `curves` holds the reading.
PassResult ReadBlock(ReaderContext& c, int model, std::uint32_t first_byte_limit, core::AngleSpectra& curves) {
  switch (c.AwaitReply(first_byte_limit)) {
    case WaitResult::kStopped:
      return PassResult::kDone;
    case WaitResult::kData:
      break;
    default:
      return Fail(c);
  }
  const int bands = MeasuredBandCount();
  const std::size_t length = Ma68BlockLength(bands);
  const std::size_t got = c.ReadReplyBlock(length, InstrumentAnswerBodyLimitMs.load());
  // A stop can cut the read short, so it is tested before the length; otherwise a stopped read
  // would end as a failure.
  if (c.stop.stop_requested()) return PassResult::kDone;
  if (got < length || !ParseMa68Block(std::string_view(c.ReplyBuffer, got), bands, curves)) return Fail(c);
  if (BykLayout(model)) ApplyByk6Layout(curves, bands);
  return PassResult::kIdle;
}

PassResult Measure(ReaderContext& c, int model) {
  if (!c.PrepareExchange()) return Fail(c);
  const bool requested = RequestDriven(model);
  if (requested && !c.SendDeviceCommand("ms\r\n")) return Fail(c);
  core::AngleSpectra curves{};
  // An instrument that sends by itself does so in its own time, so only a requested reading has a
  // limit on the wait for its first byte.
  const PassResult read = ReadBlock(c, model, requested ? InstrumentAnswerLimitMs.load() : kNoWaitLimit, curves);
  if (read != PassResult::kIdle) return read;
  CompleteMeasurement(curves, BykLayout(model) ? 6 : kMa68Columns, MeasuredBandCount(), requested);
  if (model == 1 || model == 11) {
    // After one triggered reading the MA-68DL is served as an MA-68II that sends by itself.
    if (model == 11) std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).store(0, std::memory_order_relaxed);
    WaitMilliseconds(1000, c.stop);
  }
  return PassResult::kDone;
}

PassResult NameMemory(ReaderContext& c) {
  const int position = core::MemoryNamePosition.load(std::memory_order_relaxed);
  // The commands go out 100 ms apart, with no pause after the last because the wait for the answer
  // starts there.
  for (int step = 0; step < 4; ++step) {
    if (!c.PrepareExchange()) return Fail(c);
    if (!c.SendDeviceCommand(Ma68NamingCommand(step, position, core::MemoryName))) return Fail(c);
    if (step < 3 && !WaitMilliseconds(100, c.stop)) return PassResult::kDone;
  }
  switch (c.AwaitReply(InstrumentAnswerLimitMs.load())) {
    case WaitResult::kStopped:
      return PassResult::kDone;
    case WaitResult::kData:
      break;
    default:
      return Fail(c);
  }
  // The answer is not examined; it ends with the line's silence.
  c.ReadReplyBlock(kReplyBufferSize, 300);
  // The request is cleared only once an answer has come; a stop or failure before this point
  // leaves it as it was.
  core::MeasureRequest.store(0, std::memory_order_release);
  return PassResult::kDone;
}

}  // namespace

bool ParseMa68Block(std::string_view block, int bands, core::AngleSpectra& curves) {
  bands = std::clamp(bands, 0, 31);
  if (block.size() < Ma68BlockLength(bands)) return false;
  double values[31][kMa68Columns];
  // The field of band b, column g starts at 8 + 67 b + 13 g, so band 1, column 2 takes offsets 101
  // to 107. With 31 bands the last field ends at offset 2,076, inside the 2,079 characters checked
  // above.
  for (int b = 0; b < bands; ++b)
    for (int g = 0; g < kMa68Columns; ++g)
      if (!ParseNumber(block.substr(8 + kMa68LineLength * b + 13 * g, 7), values[b][g])) return false;
  for (int b = 0; b < bands; ++b)
    for (int g = 0; g < kMa68Columns; ++g) curves[g][b] = values[b][g] / 100.0;
  return true;
}

void ApplyByk6Layout(core::AngleSpectra& curves, int bands) {
  // Runs from the highest geometry down so that each source is read before it is overwritten;
  // going upwards would spread column 0 over all six geometries.
  for (int b = 0; b < std::clamp(bands, 0, 31); ++b)
    for (int g = kMa68Columns; g >= 1; --g) curves[g][b] = curves[g - 1][b];
}

std::string Ma68NamingCommand(int step, int position, std::string_view name) {
  char hex[8];
  // The number sent is one-based hexadecimal: position 0 gives "01", 9 gives "0A" and 19 gives
  // "14".
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(std::clamp(position, 0, 19) + 1));
  switch (step) {
    case 0:
      return std::string(hex) + "gc\r\n";
    case 1:
      return "004" + std::string(hex) + "gl\r\n";
    case 2:
      return "20" + std::string(hex) + "ga\r\n";
    default: {
      // The cut to 20 bytes keeps the unsigned padding count below from wrapping; "ABC" gets 17
      // leading spaces.
      const std::string text(name.substr(0, 20));
      return std::string(20 - text.size(), ' ') + text + "\r\n";
    }
  }
}

PassResult Ma68Pass(ReaderContext& c, int model) {
  if (RequestDriven(model) && core::MeasureRequest.load(std::memory_order_acquire) != 1) return PassResult::kIdle;
  if (model == 10 || model == 32) {
    // Only 0 measures and 1 names a memory position; another code (the scale thread shares the
    // word) leaves the request waiting instead of reading a block nobody asked for.
    const int op = core::DeviceOperationCode.load(std::memory_order_acquire);
    if (op == 1) return NameMemory(c);
    if (op != 0) return PassResult::kIdle;
  }
  return Measure(c, model);
}

}  // namespace instruments
