/*
 * Connects each model's reader pass to its handler function and holds the steps those handlers
 * share: starting an exchange, ending the thread with a code, parsing numbers and showing
 * messages. BeginExchange answers kIdle once a reply has begun and can be read. Its other results
 * go back to the reader loop, where kExit ends the thread with the stored ExitCode.
 */
#include "instruments/protocols.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "core/data/settings_block.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "instruments/instrument_reply.h"
#include "instruments/model_traits.h"
#include "platform/prompt/prompt.h"

namespace instruments {

ReaderHandler ProtocolPass(ReaderPass pass) {
  switch (pass) {
    case ReaderPass::kMa68:
      return Ma68Pass;
    case ReaderPass::kKonica:
      return KonicaPass;
    case ReaderPass::kI7:
      return I7Pass;
    case ReaderPass::kMa98Triggered:
      return Ma98TriggeredPass;
    default:
      return nullptr;  // the colour-sensor library installs its own when its port opens
  }
}

void InstallReaderHandlers(bool only_missing) {
  for (int model = 0; model < kInstrumentModelCount; ++model) {
    const ReaderHandler handler = ProtocolPass(TraitsOf(model).reader);
    // A null handler is never stored, so a model without a protocol here keeps what it has even
    // when only_missing is false.
    if (handler && (!only_missing || ReaderHandlerFor(model) == nullptr)) SetReaderHandler(model, handler);
  }
}

PassResult ExitPass(ReaderContext& c, int code) {
  c.ExitCode = code;
  return PassResult::kExit;
}

PassResult BeginExchange(ReaderContext& c, std::string_view command, bool pause_first) {
  if (!c.PrepareExchange()) return ExitPass(c, 1);
  if (!c.SendDeviceCommand(command)) return ExitPass(c, -1);
  if (pause_first && !WaitMilliseconds(200, c.stop)) return PassResult::kDone;
  switch (c.AwaitReply(InstrumentAnswerLimitMs.load())) {
    case WaitResult::kData:
      return PassResult::kIdle;
    case WaitResult::kStopped:
      // A stop is no failure: ExitCode stays untouched, and the reader loop then sees the stop
      // itself and returns 0.
      return PassResult::kDone;
    default:
      return ExitPass(c, -1);
  }
}

int MeasuredBandCount() { return std::clamp<int>(core::MeasureConditions.InstrumentBandCount, 1, 31); }

bool ParseNumber(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  // Digits only: no "inf" or "nan" from a garbled answer.
  const char first = text.empty() ? '\0' : text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!((first >= '0' && first <= '9') || first == '.')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12.5x" converts without error but ends before the x, so it is refused,
  // although value already holds 12.5.
  return error == std::errc() && end == text.data() + text.size();
}

void ShowDeviceMessage(std::string_view text, unsigned style, bool always) {
  if (!always && core::CurrentEdition().silent_instrument_errors) return;
  platform::prompt::MessageBox(text, "", style);
}

int LiveModel() { return std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed); }

}  // namespace instruments
