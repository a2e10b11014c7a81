#include "instruments/reader_thread.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/instrument_models.h"
#include "instruments/instrument_reply.h"
#include "instruments/model_traits.h"
#include "instruments/protocols.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace instruments {
namespace {

std::atomic<ReaderHandler> handlers[kInstrumentModelCount] = {};
std::atomic<int> awaiting{0};

struct AwaitingMark {
  AwaitingMark() { awaiting.fetch_add(1, std::memory_order_release); }
  ~AwaitingMark() { awaiting.fetch_sub(1, std::memory_order_release); }
};

std::uint32_t Elapsed(std::uint32_t start) { return platform::thread::TickCount() - start; }

// The wait left of `limit_ms` from `start`, in one poll slice at most.
std::uint32_t Slice(std::uint32_t start, std::uint32_t limit_ms) {
  if (limit_ms == kNoWaitLimit) return kReaderPollMs;
  const std::uint32_t spent = Elapsed(start);
  return spent >= limit_ms ? 0 : std::min(kReaderPollMs, limit_ms - spent);
}

struct ReaderThreadState {
  platform::thread::Worker worker;
  std::atomic<int> exit_code{0};
};

ReaderThreadState& Reader() {
  static ReaderThreadState state;
  return state;
}

// A model the reader cannot serve ends the thread: quietly when the window measures it
// itself, otherwise with a message, since its readings would never arrive.
int EndWithoutHandler(int model) {
  const int trigger_mode =
      std::atomic_ref<std::int16_t>(core::SettingsBlock.MeasureTriggerSetting).load(std::memory_order_relaxed);
  if (DrivenByWindow(TraitsOf(model), trigger_mode)) return 0;
  const std::string_view name = InstrumentModelName(model);
  const std::string shown = name.empty() ? platform::text::Format("Instrument %d", model) : std::string(name);
  platform::prompt::MessageBox(shown + "\r\nThis instrument has no reader: its readings cannot arrive.", "",
                               platform::prompt::MB_OK | platform::prompt::MB_ICONEXCLAMATION);
  return kNoReaderExitCode;
}

}  // namespace

// The line has no received-character event mask to arm: AwaitReply waits on the line itself.
// What stands for a mask that cannot be set is a port that is closed or cannot be purged.
bool ReaderContext::PrepareExchange() {
  std::memset(ReplyBuffer, 0, sizeof ReplyBuffer);
  ReplyLength = 0;
  return port.IsOpen() && port.Purge(true, false);
}

bool ReaderContext::SendDeviceCommand(std::string_view command) {
  return port.Write(command.data(), command.size()) == static_cast<long>(command.size());
}

WaitResult ReaderContext::AwaitReply(std::uint32_t limit_ms) {
  const AwaitingMark mark;
  const std::uint32_t start = platform::thread::TickCount();
  for (;;) {
    if (stop.stop_requested()) return WaitResult::kStopped;
    if (port.BytesAvailable() > 0) return WaitResult::kData;
    const std::uint32_t slice = Slice(start, limit_ms);
    if (slice == 0) return WaitResult::kTimedOut;
    if (!WaitSlice(slice)) return stop.stop_requested() ? WaitResult::kStopped : WaitResult::kFailed;
  }
}

bool ReaderContext::WaitSlice(std::uint32_t slice_ms) {
  const std::uint32_t before = platform::thread::TickCount();
  if (port.WaitForByte(slice_ms)) return true;
  // A wait that gives up before its time found a closed, hung-up or interrupted line.
  return port.IsOpen() && Elapsed(before) + 1 >= slice_ms;
}

std::size_t ReaderContext::ReadReplyBlock(std::size_t length, std::uint32_t limit_ms) {
  length = std::min(length, kReplyBufferSize);
  ReplyLength = 0;
  const std::uint32_t start = platform::thread::TickCount();
  while (ReplyLength < length && !stop.stop_requested()) {
    const long available = port.BytesAvailable();
    if (available < 0) break;
    if (available == 0) {
      const std::uint32_t slice = Slice(start, limit_ms);
      if (slice == 0 || !WaitSlice(slice)) break;
      continue;
    }
    // Only what has arrived is read, so the call never blocks whatever the line's time-outs.
    const long got =
        port.Read(ReplyBuffer + ReplyLength, std::min(static_cast<std::size_t>(available), length - ReplyLength));
    if (got < 0) break;
    ReplyLength += static_cast<std::size_t>(got);
  }
  ReplyBuffer[ReplyLength] = '\0';
  return ReplyLength;
}

long ReaderContext::ReadReplyUntil(std::string_view terminators, std::size_t limit, std::uint32_t gap_ms) {
  limit = std::min(limit, kReplyBufferSize - 1);
  ReplyLength = 0;
  ReplyBuffer[0] = '\0';
  for (std::size_t at = 0;; ++at) {
    char byte = 0;
    if (AwaitReply(gap_ms) != WaitResult::kData || port.Read(&byte, 1) != 1) return -1;
    ReplyBuffer[at] = byte;
    ReplyLength = at + 1;
    ReplyBuffer[ReplyLength] = '\0';
    if (terminators.find(byte) != std::string_view::npos) return static_cast<long>(at);
    if (at + 1 > limit) return static_cast<long>(limit + 1);
  }
}

void SetReaderHandler(int model, ReaderHandler handler) {
  if (model >= 0 && model < kInstrumentModelCount) handlers[model].store(handler, std::memory_order_release);
}

ReaderHandler ReaderHandlerFor(int model) {
  if (model < 0 || model >= kInstrumentModelCount) return nullptr;
  return handlers[model].load(std::memory_order_acquire);
}

bool CompleteMeasurement(const core::AngleSpectra& curves, int geometries, int bands, bool request_driven,
                         bool result_slot_allowed) {
  const int slot = core::CurrentSlot.load(std::memory_order_acquire);
  const bool to_result = slot == core::kMeasurementResultSlot && result_slot_allowed;
  if (!to_result && (slot < 0 || slot >= core::kMeasurementSlots)) return false;
  core::AngleSpectra& target = to_result ? core::MeasurementResult.Spectra : core::MeasurementBuffer.Slots[slot];
  const int g_count = std::clamp(geometries, 0, 10);
  const int b_count = std::clamp(bands, 0, 31);
  for (int g = 0; g < g_count; ++g)
    for (int b = 0; b < b_count; ++b) target[g][b] = curves[g][b];
  if (!to_result) core::MeasurementBuffer.SlotFilled[slot].store(1, std::memory_order_release);
  // The request is cleared before DataReady announces the reading: a window that posts its
  // next request on seeing DataReady must not have it cleared here.
  if (request_driven) core::MeasureRequest.store(0, std::memory_order_release);
  core::DataReady.store(1, std::memory_order_release);
  return true;
}

int RunInstrumentReader(platform::serial::Port& port, std::stop_token stop) {
  // Large tables: never on a thread's stack.
  auto context = std::make_unique<ReaderContext>(port, stop);
  while (!stop.stop_requested()) {
    const int model = std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed);
    const ReaderHandler handler = ReaderHandlerFor(model);
    if (!handler) return EndWithoutHandler(model);
    // A pass with nothing to do sleeps one slice instead of spinning.
    const PassResult result = handler(*context, model);
    if (result == PassResult::kExit) return context->ExitCode;
    if (result == PassResult::kIdle) WaitMilliseconds(kReaderPollMs / 5, stop);
  }
  return 0;
}

void StartInstrumentReaderThread() {
  StopInstrumentReaderThread();
  // The built-in protocols serve every model no one else took.
  InstallReaderHandlers(true);
  ReaderThreadState& state = Reader();
  state.exit_code.store(0, std::memory_order_relaxed);
  state.worker = platform::thread::Worker([&state](std::stop_token stop) {
    state.exit_code.store(RunInstrumentReader(core::DevicePortHandle, stop), std::memory_order_release);
  });
}

int StopInstrumentReaderThread() {
  ReaderThreadState& state = Reader();
  if (!state.worker.Joinable()) return state.exit_code.load(std::memory_order_acquire);
  state.worker.RequestStop();
  core::DevicePortHandle.Interrupt();
  state.worker.Join();
  state.worker = platform::thread::Worker();
  core::DevicePortHandle.ClearInterrupt();
  return state.exit_code.load(std::memory_order_acquire);
}

bool InstrumentReaderRunning() { return Reader().worker.Running(); }

bool InstrumentReaderAwaiting() { return awaiting.load(std::memory_order_acquire) > 0; }

}  // namespace instruments
