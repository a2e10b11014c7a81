#include "sensorlib/library/link.h"

#include <chrono>
#include <cstring>
#include <string>

#include "sensorlib/library/state.h"

namespace sensorlib {
namespace {

using platform::serial::Port;

Port* CurrentPort() {
  LibraryState& s = State();
  if (s.port_index < 0 || s.port_index >= static_cast<int>(s.ports.size())) return nullptr;
  return s.ports[static_cast<std::size_t>(s.port_index)].get();
}

int Fail(int number) {
  State().error_number = number;
  return kCommFailure;
}

// One line byte by byte, bounded from the start of the line. The bound runs on the steady
// clock, not the wall clock's seconds: a clock set forward would end a line the instrument
// is still sending with a time-out, one set back (or a pause past a minute, which the
// seconds wrap) would stretch the wait of a silent instrument. The poll sleeps in short
// slices that wake at the first byte; polling without a pause would hold a core for the
// whole 30 s of every silent line.
int ReadReplyLine(Port& port, char* buffer, std::size_t limit) {
  const auto start = std::chrono::steady_clock::now();
  const auto bound = std::chrono::milliseconds(LineTimeoutMs());
  std::size_t count = 0;
  for (;;) {
    const long waiting = port.BytesAvailable();
    // A port that cannot say what it holds has failed; waiting on it would end as a time-out.
    if (waiting < 0) return Fail(kErrSioGetc);
    if (waiting == 0) {
      if (std::chrono::steady_clock::now() - start >= bound) return Fail(kErrTimeout);
      port.WaitForByte(20);
      continue;
    }
    char byte = 0;
    const long got = port.Read(&byte, 1);
    if (got < 0) return Fail(kErrSioGetc);
    if (got == 0) continue;
    if (byte == '\r') {
      buffer[count] = '\0';
      return kOk;
    }
    buffer[count] = byte;
    ++count;
    if (count >= limit) return Fail(kErrOverflow);
  }
}

}  // namespace

int OpenInstrumentLink(int port_index, int rate_code) {
  static constexpr int kBaud[] = {1200, 2400, 4800, 9600, 19200};
  LibraryState& s = State();
  auto& slot = s.ports[static_cast<std::size_t>(port_index)];
  // SioReset: the port (re)opened with fresh queues. Their 1500 bytes are not passed on: a tty's
  // receive and send queues are the kernel driver's own (4096 bytes, and with RTS/CTS on the
  // driver drops RTS itself as the receive queue fills), and no termios or ioctl call sizes
  // them. A queue of 1500 kept in this library could only hold back reading, which the
  // driver's queue undoes, or drop the bytes beyond it, which loses answer bytes the handshake
  // would have held for the next read.
  slot = std::make_unique<Port>();
  const std::string name = "COM" + std::to_string(port_index + 1);
  if (!slot->Open(platform::serial::DevicePathForPort(name))) {
    slot.reset();
    return Fail(kErrSioReset);
  }
  platform::serial::LineSettings settings;
  settings.baud = kBaud[rate_code - 2];
  if (!slot->Configure(settings)) return Fail(kErrSioBaud);
  settings.data_bits = 8;
  settings.parity = platform::serial::Parity::None;
  settings.stop_bits = platform::serial::StopBits::One;
  if (!slot->Configure(settings)) return Fail(kErrSioParms);
  settings.flow = platform::serial::FlowControl::RtsCts;
  if (!slot->Configure(settings)) return Fail(kErrSioFlow);
  // Reads return what has arrived; the exchange does its own bounded waiting.
  platform::serial::Timeouts timeouts;
  timeouts.read_interval = platform::serial::kMaxTimeout;
  timeouts.write_total_constant = 5000;
  if (!slot->SetTimeouts(timeouts)) return Fail(kErrSioReset);
  return kOk;
}

int CloseInstrumentLink(int port_index) {
  auto& slot = State().ports[static_cast<std::size_t>(port_index)];
  if (!slot || !slot->IsOpen()) {
    slot.reset();
    return Fail(kErrSioDone);
  }
  slot->Close();
  slot.reset();
  return kOk;
}

int AnswerLineCount(std::string_view command) {
  if (command.substr(0, 3) == "MES") {
    const char t = command.size() > 4 ? command[4] : '\0';
    if (t == '0') return 2;
    if (t == '1' || t == '2' || t == '5' || t == '7') return 3;
    return 1;
  }
  if (command.substr(0, 3) == "ZCR") return 2;
  return 1;
}

int SerialExchange(std::string_view command, char* answer, std::size_t length) {
  Port* port = CurrentPort();
  // A port that was never opened (or failed to open) cannot be cleaned.
  if (!port || !port->IsOpen()) return Fail(kErrSioRxClean);
  if (!port->Purge(true, false)) return Fail(kErrSioRxClean);
  if (!port->SetDtr(true)) return Fail(kErrSioDtr);
  if (!port->SetRts(true)) return Fail(kErrSioRts);
  const LibraryState& s = State();
  if (s.line_up && !s.line_up(s.port_index)) {
    Fail(kErrDisconnect);
    return kLineDown;
  }
  const long sent = port->Write(command.data(), command.size());
  if (sent <= 0 || static_cast<std::size_t>(sent) != command.size()) return Fail(kErrSioPuts);
  const int lines = AnswerLineCount(command);
  const std::size_t limit = length / static_cast<std::size_t>(lines);
  std::size_t at = 0;
  for (int line = 0; line < lines; ++line) {
    if (at >= length) return Fail(kErrOverflow);
    const int result = ReadReplyLine(*port, answer + at, limit < length - at ? limit : length - at);
    if (result != kOk) return result;
    if (answer[at] == 'E' && answer[at + 1] == 'R') return kRefused;
    at += std::strlen(answer + at) + 1;
  }
  return kOk;
}

}  // namespace sensorlib
