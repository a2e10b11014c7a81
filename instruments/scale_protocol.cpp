#include "instruments/scale_protocol.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/instrument_reply.h"
#include "platform/prompt/prompt.h"
#include "platform/thread/thread.h"

namespace instruments {
namespace {

constexpr std::size_t kLineLimit = 300;
constexpr std::size_t kStreamLength = 52;  // the CAS scale sends its readings unasked

int Live(std::int32_t& word) { return std::atomic_ref<std::int32_t>(word).load(std::memory_order_relaxed); }

constexpr core::LocalText kControlFailed{"Scale Control fail.", "天秤制御エラーです."};
constexpr core::LocalText kCheckConnection{"Please check Power switch, Cable Connection, Port Number Setting etc.",
                                           "電源・接続・ポートNo.を確認してください。"};

bool SendBytes(std::string_view bytes) {
  if (bytes.empty()) return true;
  return core::DevicePortHandle.Write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

// One byte under the line's read time-outs: 1 read, 0 nothing came, -1 the line failed.
int ReadByte(char& byte) {
  const long r = core::DevicePortHandle.Read(&byte, 1);
  return r < 0 ? -1 : static_cast<int>(r);
}

// Reads a reply line into `buffer`. 0 a line (`length` its bytes), 1 nothing or only part of a
// line came, or the line failed; 2 no line feed within 301 bytes.
int ReadLine(char* buffer, std::size_t& length) {
  length = 0;
  for (;;) {
    char byte = 0;
    const int r = ReadByte(byte);
    // A reply that stops half-way is no reading either.
    if (r <= 0) return 1;
    buffer[length++] = byte;
    if (byte == '\n') return 0;
    if (length > kLineLimit) return 2;
  }
}

// Scale 108's stream: 52 bytes; the reply is what follows the first line feed among the first
// 50 (to position 50), empty without one.
int ReadStream(char* buffer, std::string& reply) {
  for (std::size_t i = 0; i < kStreamLength; ++i) {
    if (ReadByte(buffer[i]) <= 0) return 1;
  }
  reply.clear();
  const char* lf = static_cast<const char*>(std::memchr(buffer, '\n', 50));
  if (lf) reply.assign(lf + 1, static_cast<const char*>(buffer + 51));
  return 0;
}

std::string StripCharacters(std::string_view reply, bool stop_at_nul) {
  std::string value;
  for (char ch : reply.substr(0, kLineLimit)) {
    if (ch == '\r' || (stop_at_nul && ch == '\0')) break;
    if (ch == '+' || ch == ' ' || ch == 'g') continue;
    value += ch;
  }
  return value;
}

std::string Field(std::string_view reply, std::size_t from, std::size_t count) {
  if (from >= reply.size()) return {};
  std::string_view part = reply.substr(from, count);
  return std::string(part.substr(0, part.find('\0')));
}

}  // namespace

double LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return 0.0;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc()) return 0.0;
  return negative ? -value : value;
}

ScaleParse ParseScaleReply(int code, int command, std::string_view reply) {
  ScaleParse p;
  auto at = [&](std::size_t i) { return i < reply.size() ? reply[i] : '\0'; };
  if (command == kScaleListen && code != kScaleRoute) return p;
  switch (code) {
    case kScaleAnd:
    case kScaleCas:
      if (reply.starts_with("ST")) p.status = 1;
      if (reply.starts_with("US")) p.status = -1;
      p.value = Field(reply, code == kScaleAnd ? 3 : 9, 9);
      break;
    case kScaleMettler:
      if (at(0) == 'S' && at(2) == 'S') p.status = 1;
      if (at(0) == 'S' && at(2) == 'D') p.status = -1;
      p.value = Field(reply, 3, 11);
      break;
    case kScaleSartorius:
    case kScaleSartoriusPma:
    case kScaleGibertini:
      p.status = 1;
      p.value = StripCharacters(reply, false);
      break;
    case kScaleShinko:
      p.status = 1;
      p.value = StripCharacters(reply, true);
      break;
    case kScaleSartoriusEtrs:
      p.status = 1;
      for (char ch : reply.substr(0, kLineLimit)) {
        if (ch == '\r') break;
        if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-') p.value += ch;
      }
      break;
    case kScaleRoute:
      if (command == kScaleReadFresh) break;  // the fresh read does not parse the display scale
      if (at(0) == 'C' || at(0) == 'N') {
        if (command == kScaleListen) {
          p.status = 1;
          p.key = at(0);
        } else {
          p.status = at(0) == 'C' ? 3 : 2;
        }
      } else if (at(0) == 'S') {
        if (at(10) == 'S') p.status = 1;
        if (at(10) == 'U') p.status = -1;
        p.value = Field(reply, 2, 7);
      }
      break;
    default:
      break;
  }
  return p;
}

std::string ScaleCommandBytes(int code, int command, double preset, int precision, std::string_view display) {
  const bool sartorius = code == kScaleSartorius || code == kScaleSartoriusEtrs || code == kScaleSartoriusPma;
  switch (command) {
    case kScaleZero:
      if (code == kScaleAnd || code == kScaleMettler) return "Z\r\n";
      if (sartorius) return "\x1bT\r\n";
      if (code == kScaleShinko) return "T1\r\n";
      if (code == kScaleGibertini) return "T\r";  // sent twice
      if (code == kScaleRoute) return "Z\r\n";
      return {};
    case kScaleReadContinuous:
    case kScaleReadFresh:
      if (code == kScaleAnd) return "Q\r\n";
      if (code == kScaleMettler) return "SI\r\n";
      if (sartorius) return "\x1bP\r\n";
      if (code == kScaleShinko) return "O8\r\n";
      if (code == kScaleGibertini) return "B\r";
      if (code == kScaleRoute) return "R\r\n";
      return {};
    case kScaleCalibrate:
      if (code == kScaleAnd || code == kScaleMettler) return "CAL\r\n";
      if (sartorius || code == kScaleShinko) return "\x1bZ\r\n";
      if (code == kScaleGibertini) return "C\r";
      return {};
    case 4:
      return "P\r\n";
    case 5:
      return "Q\r\n";
    case 6:
      return "C\r\n";
    case 7:
      return "ON\r\n";
    case 8:
      return "OFF\r\n";
    case kScalePreset: {
      if (code != kScaleRoute) return {};
      char text[64];
      const bool two = precision == 1 && preset < 1000.0;
      std::snprintf(text, sizeof text, two ? "P+%06.2f\r\n" : "P+%06.1f\r\n", preset);
      // Exactly ten bytes: a longer preset loses its final characters.
      return std::string(text).substr(0, 10);
    }
    case kScaleDisplayText: {
      if (code != kScaleRoute) return {};
      // Four lines of 20 characters; a shorter text is filled with blanks.
      std::string text(display.substr(0, 80));
      text.resize(80, ' ');
      return "S1" + text + "\r\n";
    }
    case kScaleEnd:
      return code == kScaleRoute ? "E\r\n" : std::string{};
    default:
      return {};
  }
}

int ScaleCommand(int code, int command) {
  if (code < kFirstScaleModel || code > kLastScaleModel || command < 0 || command > kScaleListen) return 1;
  platform::serial::Port& port = core::DevicePortHandle;
  char buffer[4096] = {};
  if (command <= 8 && !(command == kScaleReadContinuous && code == kScaleRoute)) port.Purge(true, false);
  if ((command <= 8 || command == kScaleListen) && !port.IsOpen()) return 1;
  if (command == kScaleReadContinuous && code == kScaleRoute) {
    // A key press stays visible until the window acknowledges it.
    const int status = core::ReadScaleReading().Status;
    if (status == 2 || status == 3) return 0;
  }
  const core::ScaleReadingRecord current = core::ReadScaleReading();
  const std::string bytes =
      ScaleCommandBytes(code, command, current.PresetWeight, Live(core::CurrentWeightDecimals), current.DisplayText);
  if (command == kScaleZero && (code == kScaleShinko || code == kScaleRoute)) WaitMilliseconds(200);
  if (command >= kScalePreset && command <= kScaleEnd && code == kScaleRoute) WaitMilliseconds(300);
  if (!SendBytes(bytes)) return 1;
  if (command == kScaleZero && code == kScaleGibertini) {
    WaitMilliseconds(200);
    if (!SendBytes(bytes)) return 1;
  }
  if (command == kScaleZero && (code == kScaleShinko || code == kScaleGibertini || code == kScaleRoute))
    WaitMilliseconds(100);

  const bool reads = command == kScaleReadContinuous || command == kScaleReadFresh || command == kScaleListen ||
                     (command == kScaleZero && code == kScaleCas);
  if (!reads) return 0;
  std::string reply;
  if (code == kScaleCas) {
    if (ReadStream(buffer, reply) != 0) return 1;
    if (command == kScaleZero) {
      const std::size_t end = reply.size() > 9 ? reply.find_first_of("g\r", 9) : std::string::npos;
      // A stream without a reading after its line feed is no zero: the tare stays and the
      // caller hears of the failure, where taking the empty value would silently drop the tare.
      if (reply.size() <= 9) return 1;
      core::ScaleSoftwareTare.store(LeadingNumber(reply.substr(9, end == std::string::npos ? end : end - 9)));
      return 0;
    }
  } else {
    std::size_t length = 0;
    const int r = ReadLine(buffer, length);
    if (r == 1) return 1;
    if (r == 2) {
      // Only the verdict changes: the last reply and the display scale's key stay.
      core::PublishScaleReading(current.ReplyText, 0.0, -1, current.Key, false);
      return 0;
    }
    reply.assign(buffer, length);
  }
  const ScaleParse parse = ParseScaleReply(code, command, reply);
  const bool fresh = command != kScaleReadContinuous;
  // A key pressed on the display scale carries no value: the weight read before it stays, or a
  // window taking the weight at that key would take 0 g.
  double weight = fresh ? 0.0 : current.Weight;
  if (parse.status != 2 && parse.status != 3) weight = LeadingNumber(parse.value);
  if (code == kScaleCas) {
    if (weight == 0.0) core::ScaleSoftwareTare.store(0.0);
    weight -= core::ScaleSoftwareTare.load();
  }
  // Weight and status go out together: a window never sees the status of one reply with the
  // weight of another, or a cleared weight. The continuous reading leaves the rest of the
  // record, the display scale's last key among it.
  core::PublishScaleReading(reply.c_str(), weight, parse.status, fresh ? parse.key : current.Key, fresh);
  return 0;
}

int RunCurrentScaleCommand() {
  return ScaleCommand(Live(core::CurrentScaleModel), core::DeviceOperationCode.load(std::memory_order_acquire));
}

namespace {

platform::thread::Worker& ScaleWorker() {
  static platform::thread::Worker worker;
  return worker;
}

void Run(std::stop_token stop, int op) {
  core::DeviceOperationCode.store(op, std::memory_order_release);
  if (RunCurrentScaleCommand() != 0 && !stop.stop_requested()) {
    // A failing line returns at once: pace the retries instead of spinning.
    WaitMilliseconds(20, stop);
  }
}

void ScaleReaderBody(std::stop_token stop) {
  const int mode = core::ScaleThreadMode.load(std::memory_order_acquire);
  if (mode < 0 || mode > 2) return;
  bool open = false;
  for (int attempt = 0; attempt < kScaleOpenAttempts && !stop.stop_requested(); ++attempt) {
    if (OpenScalePort() == 1) {
      open = true;
      break;
    }
    if (!WaitMilliseconds(200, stop)) return;
  }
  if (!open) {
    if (!stop.stop_requested()) platform::prompt::MessageBox(kControlFailed.Current());
    return;
  }
  switch (mode) {
    case 0:
      while (!stop.stop_requested()) {
        Run(stop, kScaleZero);
        if (!WaitMilliseconds(1000, stop)) break;
        Run(stop, kScaleReadFresh);
        const core::ScaleReadingRecord r = core::ReadScaleReading();
        if (r.Status == 1 && r.Weight == 0.0) break;
        if (!WaitMilliseconds(100, stop)) break;
      }
      CloseScalePort();
      break;
    case 1:
      // The port stays open; the window closes it after the stop.
      while (!stop.stop_requested()) Run(stop, kScaleReadContinuous);
      break;
    default:
      while (!stop.stop_requested()) {
        Run(stop, kScaleReadFresh);
        if (core::ReadScaleReading().Status == 1) break;
        if (!WaitMilliseconds(100, stop)) break;
      }
      CloseScalePort();
      break;
  }
}

}  // namespace

void StartScaleReaderThread() {
  StopScaleReaderThread();
  ScaleWorker() = platform::thread::Worker(ScaleReaderBody);
}

int StopScaleReaderThread() {
  platform::thread::Worker& worker = ScaleWorker();
  if (!worker.Joinable()) return 0;
  worker.RequestStop();
  core::DevicePortHandle.Interrupt();
  worker.Join();
  worker = platform::thread::Worker();
  core::DevicePortHandle.ClearInterrupt();
  return 0;
}

bool ScaleReaderRunning() { return ScaleWorker().Running(); }

int CheckScaleConnection() {
  OpenScalePort();
  WaitMilliseconds(200);
  const int r = ScaleCommand(Live(core::CurrentScaleModel), kScaleReadFresh);
  CloseScalePort();
  if (r == 1) {
    if (!core::CurrentEdition().silent_instrument_errors) platform::prompt::MessageBox(kCheckConnection.Current());
    return -1;
  }
  return 0;
}

}  // namespace instruments
