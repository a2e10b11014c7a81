#pragma once
// The reader-thread handlers of the serial spectrophotometers and the triggered X-Rite
// MA-98 reading, and the bounds every one of them keeps.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "core/data/tables/local_text.h"
#include "instruments/model_traits.h"
#include "instruments/reader_thread.h"

namespace instruments {

// How long a commanded instrument may take to start its answer before the wait counts as
// failed (a dead or switched-off instrument never frees the thread otherwise).
inline std::atomic<std::uint32_t> InstrumentAnswerLimitMs{10000};
// How long the rest of an answer may take once it has begun (an MA-68 block needs about
// 2.2 s at 9600 baud).
inline std::atomic<std::uint32_t> InstrumentAnswerBodyLimitMs{5000};
// Silence that ends a line being read byte by byte.
inline constexpr std::uint32_t kAnswerGapMs = 2000;

// Installs the protocol handlers of every model whose row names one; with `only_missing`, a
// model that has a handler keeps it.
void InstallReaderHandlers(bool only_missing = false);
// The protocol handler of a reader pass; none for kNone and for the colour-sensor library's.
ReaderHandler ProtocolPass(ReaderPass pass);

PassResult Ma68Pass(ReaderContext& context, int model);
PassResult KonicaPass(ReaderContext& context, int model);
PassResult I7Pass(ReaderContext& context, int model);
PassResult Ma98TriggeredPass(ReaderContext& context, int model);

// Helpers the handlers share.
// Ends the pass with `code` as the thread's exit code.
PassResult ExitPass(ReaderContext& context, int code);
// Sends a command after the shared preparation (and, with `pause_first`, 200 ms for an
// instrument that needs them) and waits for the first byte of the answer: kIdle when the
// answer has begun, otherwise what the pass must return (1 when the line cannot be prepared,
// -1 when the command cannot be sent or nothing answers).
PassResult BeginExchange(ReaderContext& context, std::string_view command, bool pause_first = false);
// The measurement band count, never more than a slot row holds (at least 1).
int MeasuredBandCount();
// A decimal number that fills `text` but for blanks around it; false for anything else.
bool ParseNumber(std::string_view text, double& value);
// Shows a device message unless the edition hides them (`always` shows it in every edition).
void ShowDeviceMessage(std::string_view text, unsigned style, bool always = false);
int LiveModel();

}  // namespace instruments
