#pragma once
// The instrument reader thread through which the measurement windows drive the serial
// spectrophotometers and the triggered X-Rite MA-98 reading: each pass reads
// core::CurrentInstrumentModel afresh and runs that model's handler once. A handler waits for
// data the instrument sends by itself, or acts only on core::MeasureRequest, and hands its
// curves over through CompleteMeasurement.
//
// There is no forced termination: StopInstrumentReaderThread requests a stop and interrupts
// the line, and every wait of the thread checks the stop in slices, so the thread returns
// within one poll.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string_view>

#include "core/data/spectra.h"
#include "platform/serial/serial.h"

namespace instruments {

inline constexpr std::size_t kReplyBufferSize = 4096;
inline constexpr std::uint32_t kNoWaitLimit = 0xFFFFFFFFu;  // wait until data or a stop
inline constexpr std::uint32_t kReaderPollMs = 50;          // slice of every wait of the thread

enum class WaitResult { kData, kTimedOut, kStopped, kFailed };

// The state of one reader thread, kept from pass to pass.
struct ReaderContext {
  ReaderContext(platform::serial::Port& port, std::stop_token stop) : port(port), stop(stop) {}

  platform::serial::Port& port;
  std::stop_token stop;

  // The instrument's answer; terminated after the last byte received.
  char ReplyBuffer[kReplyBufferSize + 1] = {};
  std::size_t ReplyLength = 0;
  // Two tables of 50 fields of up to 15 characters, for answers split at commas.
  char FieldTable[2][50][16] = {};
  double ResultBlock[20][31] = {};
  // The last status DecodeInstrumentReply assigned; an answer without a status keeps it.
  int InstrumentReplyStatus = 0;
  int Ma98ConnectionState = 0;  // 0 at start, 1 connected, -1 failed
  int ExitCode = 0;             // what the thread returns when a handler ends it

  // Empties ReplyBuffer and discards the line's received bytes; false when the line is not
  // usable (the handler then ends the thread with exit code 1).
  bool PrepareExchange();
  // Writes the command in one write; false unless every byte went out.
  bool SendDeviceCommand(std::string_view command);
  // Waits until a byte has arrived, `limit_ms` passed (kNoWaitLimit: no limit), a stop was
  // requested or the line failed.
  WaitResult AwaitReply(std::uint32_t limit_ms);
  // Reads up to `length` bytes (at most the buffer) into ReplyBuffer: until all of them have
  // arrived, `limit_ms` passed since the start, or a stop. Returns the count; a caller that
  // needs the whole block treats a shorter count as a failed reading.
  std::size_t ReadReplyBlock(std::size_t length, std::uint32_t limit_ms);
  // Reads byte by byte into ReplyBuffer until a byte that is one of `terminators` was stored
  // (the count is its position) or `limit` + 1 bytes were stored (count limit + 1); -1 when
  // the line stays silent for `gap_ms`, fails or a stop was requested. None of the reads
  // blocks whatever the line's time-outs: only bytes that have arrived are read.
  long ReadReplyUntil(std::string_view terminators, std::size_t limit, std::uint32_t gap_ms);

 private:
  // One wait for a byte of at most `slice_ms`; false when the line failed rather than timed out.
  bool WaitSlice(std::uint32_t slice_ms);
};

inline constexpr int kNoReaderExitCode = 2;

enum class PassResult {
  kIdle,  // nothing to do on this pass
  kDone,  // a job was finished (or failed without ending the thread)
  kExit,  // end the thread with context.ExitCode
};
using ReaderHandler = PassResult (*)(ReaderContext& context, int model);

// The handler of a model (nullptr: none). The protocol modules install theirs; models
// outside 0..45 have none. A pass that finds no handler ends the thread: with exit code 0
// when the window measures the model itself, otherwise after a message to the user, with
// kNoReaderExitCode.
void SetReaderHandler(int model, ReaderHandler handler);
ReaderHandler ReaderHandlerFor(int model);

// Stores a reading: slot core::CurrentSlot, read now (7 the measurement result, only when
// `result_slot_allowed`), the first min(geometries, 10) curves with min(bands, 31) bands, then
// the slot's filled flag, for a request-driven handler core::MeasureRequest back to 0, and
// core::DataReady last. False, with nothing written, for a slot out of range.
bool CompleteMeasurement(const core::AngleSpectra& curves, int geometries, int bands, bool request_driven,
                         bool result_slot_allowed = false);

// The thread body: passes until a stop or a handler's exit; returns the exit code.
int RunInstrumentReader(platform::serial::Port& port, std::stop_token stop);

// Starts the thread on core::DevicePortHandle (a running one is stopped first).
void StartInstrumentReaderThread();
// Requests a stop, interrupts the line, joins and clears the interrupt again; returns the
// thread's exit code (0 when none ran or it was stopped).
int StopInstrumentReaderThread();
bool InstrumentReaderRunning();
// True while a reader waits for the first byte of an answer (the line has been prepared, so
// what the instrument sends now is taken); lets a simulated operator measure at the right time.
bool InstrumentReaderAwaiting();

}  // namespace instruments
