/*
 * Presents functions looked up in the linux-gpib library as a GpibBoard. BindLinuxGpib resolves
 * them, opens the device and hands library, function table and descriptor to one LinuxGpibBoard,
 * which closes the descriptor in Close or on destruction. Measurement traffic goes through the
 * device descriptor, while the interface test works on the board number and needs no open
 * descriptor. Both report through Code(), which reads the status of the calling thread's last
 * library call and therefore has to follow that call before another one is made.
 */
#include "instruments/gonio/linux_gpib.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/dynlib/dynlib.h"

namespace instruments::gonio {

namespace {

// linux-gpib's status bits, error words, time-out codes and options.
constexpr int kErr = 1 << 15, kTimo = 1 << 14, kSrqi = 1 << 12;
constexpr int kEarg = 4, kEabo = 6;
// Combined with '\n' in the ibdev call, this ends a read at the line feed, so one ibrd returns one
// line.
constexpr int kReos = 0x400;
constexpr int kIbaPad = 0x1, kIbaSc = 0xa;
// Closes an address list passed to SendList, which receives no count.
constexpr unsigned short kNoAddr = 0xffff;
// How a board-level transfer ends: kNlEnd sends a line feed with EOI after the data, kDabEnd
// raises EOI on the last data byte, kStopEnd makes a reception stop at EOI rather than at a
// character.
constexpr int kNlEnd = 2, kDabEnd = 1, kStopEnd = 0x100;
// T1s .. T1000s: 11 .. 17.
constexpr struct {
  int milliseconds, code;
} kTimeouts[] = {{1000, 11}, {3000, 12}, {10000, 13}, {30000, 14}, {100000, 15}, {300000, 16}, {1000000, 17}};

constexpr int kNormalEnd = 0, kBusError = 252, kTimeout = 254, kParameterError = 255, kSrqLine = 0x100;

struct Api {
  int (*ibdev)(int, int, int, int, int, int);
  int (*ibonl)(int, int);
  int (*ibtmo)(int, int);
  int (*ibwrt)(int, const void*, long);
  int (*ibrd)(int, void*, long);
  int (*ibask)(int, int, int*);
  int (*ThreadIbsta)();
  int (*ThreadIberr)();
  long (*ThreadIbcntl)();
  // The board-level calls of the interface test; a library without them answers 252 there.
  void (*SendList)(int, const unsigned short*, const void*, long, int);
  void (*Receive)(int, unsigned short, void*, long, int);
  void (*Trigger)(int, unsigned short);
  void (*ReadStatusByte)(int, unsigned short, short*);
};

// Rounds up to the next step the table offers, so the table has to stay in ascending order: 5000
// ms gives 13 (10 s). Zero or less gives the shortest, 1 s, and anything above 1000000 ms the
// longest; a wait is never unlimited.
int TimeoutCode(int milliseconds) {
  for (const auto& t : kTimeouts)
    if (milliseconds <= t.milliseconds) return t.code;
  return kTimeouts[std::size(kTimeouts) - 1].code;
}

class LinuxGpibBoard final : public GpibBoard {
 public:
  LinuxGpibBoard(platform::dynlib::Library library, Api api, LinuxGpibDevice device, int descriptor)
      : library_(std::move(library)), api_(api), device_(device), ud_(descriptor) {}
  ~LinuxGpibBoard() override {
    if (ud_ >= 0) api_.ibonl(ud_, 0);
  }

  // Does nothing while a descriptor is held, which is the case right after binding; only after
  // Close is the device opened anew.
  int Open() override {
    if (ud_ < 0) ud_ = api_.ibdev(device_.board, device_.address, 0, TimeoutCode(10000), 1, kReos | '\n');
    return ud_ < 0 ? Code() : kNormalEnd;
  }
  void Close() override {
    if (ud_ >= 0) api_.ibonl(ud_, 0);
    // A negative descriptor marks the closed state: the device operations then answer 252, and the
    // destructor does not close a second time.
    ud_ = -1;
  }
  int SetTimeout(int milliseconds) override {
    if (ud_ < 0) return kBusError;
    api_.ibtmo(ud_, TimeoutCode(milliseconds));
    return Code();
  }
  // There is nothing to prepare or wait for, since ibwrt and ibrd themselves block until they
  // finish or time out. Only a closed device is reported.
  int SetWaitMode(int) override { return ud_ < 0 ? kBusError : kNormalEnd; }
  int Send(std::string_view command) override {
    if (ud_ < 0) return kBusError;
    const std::string message = std::string(command) + "\r\n";
    api_.ibwrt(ud_, message.data(), static_cast<long>(message.size()));
    return Code();
  }
  int WaitReply(char* reply, std::size_t size) override {
    if (ud_ < 0 || size == 0) return kBusError;
    std::vector<char> line(size);
    api_.ibrd(ud_, line.data(), static_cast<long>(size - 1));
    // The low byte alone decides below, so a line that arrives while the service request is
    // asserted (code 0x100) is still delivered.
    const int code = Code();
    // A missing or late reply leaves the buffer as it was.
    if ((code & 0xFF) != kNormalEnd) return code;
    // The count is held to size - 1, which leaves room for the closing zero. Line ends are then
    // cut off: "123\r\n" counts 5 and is stored as 3 characters.
    std::size_t n = std::clamp<long>(api_.ThreadIbcntl(), 0, static_cast<long>(size - 1));
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    std::memcpy(reply, line.data(), n);
    reply[n] = 0;
    return code;
  }
  // Consumes 108 lines in strict order: 1 status line, 3 blocks of 35 and 2 separators. Skipping
  // or adding a read would shift every later count to a wrong band. When a line fails the method
  // stops, and the entries not yet reached keep their former values. The 10 s time-out set by
  // Exchange applies to each line, not to the whole test.
  void ReadLevel(int level[35][3]) override {
    // The detector test: a status line, then dark, reference and sample counts, 35 each, a
    // separator line between the blocks.
    char line[kGpibReplySize];
    if (Exchange("TST", 10000, line) != kNormalEnd) return;
    for (int block = 0; block < 3; ++block) {
      if (block > 0 && WaitReply(line, sizeof line) != kNormalEnd) return;
      for (int b = 0; b < 35; ++b) {
        if (WaitReply(line, sizeof line) != kNormalEnd) return;
        level[b][block] = DataValue(line);
      }
    }
  }
  // The first angle is not read but derived as the difference of the other two, brought into 0 up
  // to 360: with 30 from "IAG" and 45 from "RAG" it is 345, with 75 and 45 it is 30. A failed
  // exchange leaves that angle as it was, and the difference uses the value it holds.
  void ReadEncoder(double angles[3]) override {
    char line[kGpibReplySize];
    if (Exchange("RAG", 1000, line) == kNormalEnd) angles[1] = AngleValue(line);
    if (Exchange("IAG", 1000, line) == kNormalEnd) angles[2] = AngleValue(line);
    // "IAG" reads illuminant plus receiver.
    angles[0] = std::fmod(angles[2] - angles[1] + 360.0, 360.0);
  }

  int InitialiseBoard(int& own_address, int& not_master) override {
    int pad = 0, sc = 0;
    api_.ibask(device_.board, kIbaPad, &pad);
    int code = Code();
    // Both outputs are written only past this point; if the address query fails they stay as the
    // caller set them.
    if ((code & 0xFF) != kNormalEnd) return code;
    api_.ibask(device_.board, kIbaSc, &sc);
    code = Code();
    own_address = pad;
    not_master = sc ? 0 : 1;
    return code;
  }
  int Talk(std::span<const int> addresses, std::string_view data, int delimiter) override {
    if (!api_.SendList) return kBusError;
    // The first address is the talker, here the board itself, so a transfer needs at least one
    // more entry to listen.
    if (addresses.size() < 2) return kParameterError;
    // The board talks; the rest listen.
    std::vector<unsigned short> listeners(addresses.begin() + 1, addresses.end());
    listeners.push_back(kNoAddr);
    std::string message(data);
    int eot = kDabEnd;
    if (delimiter == kGpibDelimiterCrLf) message += "\r\n";
    if (delimiter == kGpibDelimiterCr) message += "\r";
    // No character is appended for LF, because kNlEnd makes the library send the line feed itself;
    // appending one as well would send two.
    if (delimiter == kGpibDelimiterLf) eot = kNlEnd;
    api_.SendList(device_.board, listeners.data(), message.data(), static_cast<long>(message.size()), eot);
    return Code();
  }
  int Listen(std::span<const int> addresses, std::span<char> buffer, int& length, int delimiter) override {
    // Cleared before any check, so an early return leaves a count of 0 and, if there is room, an
    // empty string.
    length = 0;
    if (!buffer.empty()) buffer[0] = 0;
    if (!api_.Receive) return kBusError;
    if (addresses.empty() || buffer.empty()) return kParameterError;
    // CR+LF stops at the line feed as LF does. Unlike in WaitReply, line-end characters are not
    // stripped from what was received.
    const int termination = delimiter == kGpibDelimiterNone ? kStopEnd : (delimiter == kGpibDelimiterCr ? '\r' : '\n');
    api_.Receive(device_.board, static_cast<unsigned short>(addresses[0]), buffer.data(),
                 static_cast<long>(buffer.size() - 1), termination);
    const int code = Code();
    // Set after an error too, so bytes that came in before a time-out remain available beside the
    // error code.
    length = static_cast<int>(std::clamp<long>(api_.ThreadIbcntl(), 0, static_cast<long>(buffer.size() - 1)));
    buffer[static_cast<std::size_t>(length)] = 0;
    return code;
  }
  int DeviceGet(int address) override {
    if (!api_.Trigger) return kBusError;
    api_.Trigger(device_.board, static_cast<unsigned short>(address));
    return Code();
  }
  int SerialPoll(std::span<const int> addresses, int (&poll)[kGpibPollEntries]) override {
    std::fill(std::begin(poll), std::end(poll), 0);
    if (!api_.ReadStatusByte) return kBusError;
    // Entry 0 is reserved for the requester, which leaves 15 for devices; further addresses are
    // not polled.
    const std::size_t n = std::min<std::size_t>(addresses.size(), kGpibPollEntries - 1);
    int code = kNormalEnd;
    for (std::size_t k = 0; k < n; ++k) {
      short status = 0;
      api_.ReadStatusByte(device_.board, static_cast<unsigned short>(addresses[k]), &status);
      code = Code();
      if ((code & 0xFF) != kNormalEnd) return code;
      poll[k + 1] = status & 0xFF;
      // Bit 0x40 of a status byte is the request for service. The first device showing it wins,
      // but polling goes on so that the others' bytes are recorded: statuses 0x00 and 0x41 give
      // poll[0] = 2 and poll[2] = 0x41.
      if (poll[0] == 0 && (status & 0x40)) poll[0] = static_cast<int>(k + 1);
    }
    return code;
  }

 private:
  // The last call's status as the layer's return code.
  int Code() const {
    const int status = api_.ThreadIbsta();
    int code = kNormalEnd;
    if (status & kErr) {
      const int error = api_.ThreadIberr();
      // An aborted transfer counts as a time-out even without the time-out bit. A time-out with
      // the service request asserted yields 254 + 0x100 = 510.
      code = (status & kTimo) || error == kEabo ? kTimeout : error == kEarg ? kParameterError : kBusError;
    }
    return code | ((status & kSrqi) ? kSrqLine : 0);
  }
  // Sends one command and reads the first reply line, stopping at the first step that fails. The
  // service request bit is masked off so that callers can compare with kNormalEnd directly. The
  // time-out stays in force for the lines they read afterwards.
  int Exchange(const char* command, int timeout, char (&line)[kGpibReplySize]) {
    if (int code = SetTimeout(timeout); (code & 0xFF) != kNormalEnd) return code & 0xFF;
    if (int code = Send(command); (code & 0xFF) != kNormalEnd) return code & 0xFF;
    return WaitReply(line, sizeof line) & 0xFF;
  }
  // Characters `from` .. `from + width - 1` of a reply line, as far as the line goes.
  static int Field(const char* line, std::size_t from, std::size_t width) {
    const std::size_t length = std::strlen(line);
    // Zero-filled, so a field of up to 7 characters is terminated; the callers ask for 5 and 4. A
    // line that ends before `from` leaves it empty and gives 0.
    char field[8] = {};
    if (length > from) std::memcpy(field, line + from, std::min(width, length - from));
    return std::atoi(field);
  }
  static int DataValue(const char* line) { return Field(line, 5, 5); }
  // The first four characters are tenths of a degree: "0455" is 45.5.
  static double AngleValue(const char* line) { return Field(line, 0, 4) / 10.0; }

  platform::dynlib::Library library_;
  Api api_;
  LinuxGpibDevice device_;
  int ud_;
};

template <class F>
bool Take(const platform::dynlib::Library& library, const char* name, F*& to, std::string* why) {
  // Tells the caller by its result whether the function exists; the chain in BindLinuxGpib stops
  // at the first one absent, so `why` names that one.
  to = library.Function<F>(name);
  if (!to && why) *why = std::string(kLinuxGpibLibrary) + " has no " + name;
  return to != nullptr;
}

}  // namespace

std::shared_ptr<GpibBoard> BindLinuxGpib(const LinuxGpibDevice& device, std::string* why, const std::string& library) {
  std::string error;
  auto lib = platform::dynlib::Library::Open(library, &error);
  if (!lib) {
    if (why) *why = error.empty() ? library + " is not installed" : error;
    return nullptr;
  }
  Api api{};
  if (!Take(*lib, "ibdev", api.ibdev, why) || !Take(*lib, "ibonl", api.ibonl, why) ||
      !Take(*lib, "ibtmo", api.ibtmo, why) || !Take(*lib, "ibwrt", api.ibwrt, why) ||
      !Take(*lib, "ibrd", api.ibrd, why) || !Take(*lib, "ibask", api.ibask, why) ||
      !Take(*lib, "ThreadIbsta", api.ThreadIbsta, why) || !Take(*lib, "ThreadIberr", api.ThreadIberr, why) ||
      !Take(*lib, "ThreadIbcntl", api.ThreadIbcntl, why))
    return nullptr;
  api.SendList = lib->Function<void(int, const unsigned short*, const void*, long, int)>("SendList");
  api.Receive = lib->Function<void(int, unsigned short, void*, long, int)>("Receive");
  api.Trigger = lib->Function<void(int, unsigned short)>("Trigger");
  api.ReadStatusByte = lib->Function<void(int, unsigned short, short*)>("ReadStatusByte");
  // Opening the device needs a configured board; without one the layer stays empty, so that
  // a measurement is refused rather than run on silence.
  const int ud = api.ibdev(device.board, device.address, 0, TimeoutCode(10000), 1, kReos | '\n');
  if (ud < 0) {
    if (why) *why = "no GP-IB board " + std::to_string(device.board) + " is configured";
    return nullptr;
  }
  return std::make_shared<LinuxGpibBoard>(std::move(*lib), api, device, ud);
}

std::optional<LinuxGpibDevice> LinuxGpibDeviceFrom(const char* setting) {
  LinuxGpibDevice device;
  // An absent or empty setting means the default device, unlike a malformed one, which gives
  // nullopt.
  if (setting == nullptr || *setting == 0) return device;
  const std::string_view text(setting);
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // The number has to fill its whole part: "0,1" passes, while "0, 1", "0,1x" and "0,1,2" are
  // refused.
  const auto parse = [](std::string_view part, int& value) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size();
  };
  if (!parse(text.substr(0, comma), device.board) || !parse(text.substr(comma + 1), device.address))
    return std::nullopt;
  // Board minors and primary addresses as IEEE-488 numbers them.
  if (device.board < 0 || device.board > 15 || device.address < 0 || device.address > 30) return std::nullopt;
  return device;
}

}  // namespace instruments::gonio
