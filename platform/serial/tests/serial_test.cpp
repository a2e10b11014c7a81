/*
 * Tests the serial port without hardware, over a pseudo-terminal pair. PtyPeer holds the master
 * and plays the device, while the Port under test opens the slave by its path. Script sends bytes
 * after set delays from a second thread, and the tests compare elapsed time with the time-out
 * rules. Lower bounds sit slightly below the nominal time and upper bounds mostly well above it,
 * which leaves room for scheduling delays. The last tests need no open line: they cover failed
 * opens, closed ports and the mapping of COM names.
 */
#include "platform/serial/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::serial {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The device end of the line: the test drives the master of a pseudo-terminal pair while
// the port under test opens the slave.
class PtyPeer {
 public:
  // Any failing step returns early and leaves slave_ empty; that is the sign of failure the tests
  // check before they open the port.
  PtyPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) return;
    slave_ = name;
    // Raw mode from the start, so that the line neither echoes nor translates bytes before the
    // port has set its own mode.
    termios t{};
    ::tcgetattr(master_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(master_, TCSANOW, &t);
  }
  ~PtyPeer() { CloseMaster(); }
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  const std::string& slave_path() const { return slave_; }

  // The kernel may take only part of the bytes, so the rest is offered again. An error ends the
  // sending quietly and shows up in the test as missing input.
  void Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t r = ::write(master_, bytes.data(), bytes.size());
      if (r <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(r));
    }
  }

  std::string Receive(std::size_t n, int timeout_ms = 1000) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (got.size() < n && Clock::now() < end) {
      pollfd p{master_, POLLIN, 0};
      // Waits in slices of 20 ms, so the overall limit is checked regularly and overrun by little.
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[256];
      // Never asks for more than is still missing, so surplus bytes stay queued for the next call.
      const ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
  }

  // The line settings the port left on the line (a master reads its slave's).
  termios Line() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
  }

  // Resetting master_ lets a test hang up early and the destructor run afterwards without closing
  // a descriptor twice. Closing the master is what the slave sees as a hang-up.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

// Each test starts with a fresh pair and an open port with all-zero time-outs, under which a Read
// waits until its whole count has arrived.
class SerialPort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(peer.slave_path().empty()) << "no pseudo-terminal";
    std::string error;
    ASSERT_TRUE(port.Open(peer.slave_path(), &error)) << error;
  }

  // Bytes written to a master take a moment to reach the slave's queue.
  void AwaitAvailable(long n) {
    // Needed before a check that must not wait: a read that returns at once, or a purge, could
    // otherwise run before the bytes have arrived.
    const auto end = Clock::now() + 1s;
    while (port.BytesAvailable() < n && Clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(port.BytesAvailable(), n);
  }

  // Sends each chunk after its delay, on a thread of its own.
  std::jthread Script(std::vector<std::pair<std::chrono::milliseconds, std::string>> steps) {
    // The jthread joins when destroyed, so the caller has to keep it in a variable; a discarded
    // result would play the whole script before the next statement. Delays add up: steps of 80 ms
    // and 250 ms send at 80 and 330 ms.
    return std::jthread([this, steps = std::move(steps)] {
      for (const auto& [delay, bytes] : steps) {
        std::this_thread::sleep_for(delay);
        peer.Send(bytes);
      }
    });
  }

  // Declared before port and therefore destroyed after it, so the slave is closed while the master
  // is still open.
  PtyPeer peer;
  Port port;
};

TEST_F(SerialPort, CommandAndReplyRoundTrip) {
  ASSERT_TRUE(port.Configure({}));
  ASSERT_TRUE(port.SetDtr(true));  // no modem lines on a pty: accepted as a no-op
  ASSERT_TRUE(port.SetRts(true));
  EXPECT_TRUE(port.DsrUp());  // nor a DSR line: the line counts as up

  Port moved = std::move(port);  // the open line goes with the object
  // A moved-from port has no state left, yet its methods must still answer as for a closed one.
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.DsrUp());
  ASSERT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.path(), peer.slave_path());

  EXPECT_EQ(moved.Write("IDR\r", 4), 4);
  EXPECT_EQ(peer.Receive(4), "IDR\r");

  // Binary bytes, including NUL and 0xFF, pass unchanged in raw mode.
  const std::string reply("OK00,\0\xff\x11\x13\r", 11);
  // Configure({}) chose no flow control, so 0x11 and 0x13 must arrive as data instead of stopping
  // and starting the line.
  peer.Send(reply);
  std::string got(reply.size(), '?');
  EXPECT_EQ(moved.Read(got.data(), got.size()), static_cast<long>(reply.size()));
  EXPECT_EQ(got, reply);
}

TEST_F(SerialPort, ZeroTimeoutsWaitForTheWholeCount) {
  auto peer_thread = Script({{0ms, "AB"}, {60ms, "CDE"}});
  char buf[5];
  const auto start = Clock::now();
  EXPECT_EQ(port.Read(buf, 5), 5);
  // The last three bytes come after 60 ms; a read that ended with the first two would be back much
  // sooner.
  EXPECT_GE(MsSince(start), 50);
  EXPECT_EQ(std::string(buf, 5), "ABCDE");
}

TEST_F(SerialPort, TotalTimeoutReturnsWhatArrived) {
  // 10 ms per byte plus 100 ms: 200 ms for 10 bytes.
  ASSERT_TRUE(port.SetTimeouts({.read_interval = 0, .read_total_multiplier = 10, .read_total_constant = 100}));
  peer.Send("xyz");
  char buf[10];
  const auto start = Clock::now();
  EXPECT_EQ(port.Read(buf, 10), 3);
  const auto ms = MsSince(start);
  // All three bytes are there almost at once, so only the total limit can end this read.
  EXPECT_GE(ms, 195);
  EXPECT_LT(ms, 1000);
  EXPECT_EQ(std::string(buf, 3), "xyz");
}

TEST_F(SerialPort, IntervalTimeoutEndsAReadAfterAGap) {
  // The interval counts only from the first byte: an 80 ms silence before it is waited out.
  ASSERT_TRUE(port.SetTimeouts({.read_interval = 40}));
  auto peer_thread = Script({{80ms, "AB"}, {250ms, "CD"}});
  char buf[10];
  const auto start = Clock::now();
  // "AB" comes at 80 ms and the gap limit runs out at about 120 ms, long before "CD" at 330 ms. A
  // gap counted from the start of the call would have ended it at 40 ms with nothing.
  EXPECT_EQ(port.Read(buf, 10), 2);
  const auto ms = MsSince(start);
  EXPECT_GE(ms, 75);
  EXPECT_LT(ms, 300);
  EXPECT_EQ(std::string(buf, 2), "AB");
}

TEST_F(SerialPort, MaxIntervalWithZeroTotalsReturnsAtOnce) {
  ASSERT_TRUE(port.SetTimeouts({.read_interval = kMaxTimeout}));
  char buf[10];
  auto start = Clock::now();
  EXPECT_EQ(port.Read(buf, 10), 0);
  EXPECT_LT(MsSince(start), 50);

  peer.Send("1234");
  AwaitAvailable(4);
  start = Clock::now();
  EXPECT_EQ(port.Read(buf, 10), 4);
  EXPECT_LT(MsSince(start), 50);
}

TEST_F(SerialPort, MaxIntervalAndMultiplierReturnOnTheFirstBytes) {
  ASSERT_TRUE(port.SetTimeouts(
      {.read_interval = kMaxTimeout, .read_total_multiplier = kMaxTimeout, .read_total_constant = 150}));
  char buf[10];
  auto start = Clock::now();
  // With the multiplier at its maximum the constant alone counts: 150 ms, not ten times 4294967295
  // ms.
  EXPECT_EQ(port.Read(buf, 10), 0);  // nothing came within the constant
  EXPECT_GE(MsSince(start), 145);

  auto peer_thread = Script({{30ms, "Q"}, {200ms, "R"}});
  start = Clock::now();
  // Returns with "Q" after about 30 ms, without waiting for the 150 ms limit or for the "R" that
  // follows at 230 ms.
  EXPECT_EQ(port.Read(buf, 10), 1);
  EXPECT_LT(MsSince(start), 145);
  EXPECT_EQ(buf[0], 'Q');
}

TEST_F(SerialPort, PurgeDiscardsPendingInput) {
  peer.Send("stale answer");
  AwaitAvailable(12);
  EXPECT_TRUE(port.Purge(true, false));
  EXPECT_EQ(port.BytesAvailable(), 0);
  ASSERT_TRUE(port.SetTimeouts({.read_interval = kMaxTimeout}));
  char buf[16];
  // With this time-out setting an empty queue gives 0 at once, so the read confirms the purge
  // without blocking.
  EXPECT_EQ(port.Read(buf, sizeof buf), 0);

  peer.Send("fresh");
  AwaitAvailable(5);
  EXPECT_TRUE(port.Purge(false, true));  // transmit side only: the input stays
  EXPECT_EQ(port.Read(buf, sizeof buf), 5);
}

TEST_F(SerialPort, WaitForByte) {
  auto start = Clock::now();
  EXPECT_FALSE(port.WaitForByte(60));
  EXPECT_GE(MsSince(start), 55);

  auto peer_thread = Script({{30ms, "!"}});
  start = Clock::now();
  EXPECT_TRUE(port.WaitForByte(2000));
  EXPECT_LT(MsSince(start), 1000);
  // Makes sure the script is over; its byte is still queued, because WaitForByte does not take it.
  peer_thread.join();

  // A byte already waiting (not yet read) answers at once.
  start = Clock::now();
  EXPECT_TRUE(port.WaitForByte(kMaxTimeout));
  EXPECT_LT(MsSince(start), 50);
}

TEST_F(SerialPort, InterruptFreesABlockedReadUntilCleared) {
  long result = 0;
  std::jthread reader([&] {
    char buf[4];
    result = port.Read(buf, 4);  // all-zero time-outs: would wait for ever
  });
  // Gives the reader time to block inside Read. Should it start later than that, the raised flag
  // makes Read fail on entry and the result is the same.
  std::this_thread::sleep_for(50ms);
  port.Interrupt();
  // result is a plain variable written by the other thread, so it may be read only after the join.
  reader.join();
  EXPECT_EQ(result, -1);

  EXPECT_FALSE(port.WaitForByte(kMaxTimeout));  // still interrupted: fails at once
  char buf[4];
  EXPECT_EQ(port.Read(buf, 4), -1);

  port.ClearInterrupt();
  peer.Send("okay");
  // Works only if both the flag and the pending wake-up signal have been dealt with; the all-zero
  // time-outs make it wait for all four bytes.
  EXPECT_EQ(port.Read(buf, 4), 4);
}

TEST_F(SerialPort, HangUpEndsABlockedRead) {
  auto closer = std::jthread([this] {
    std::this_thread::sleep_for(40ms);
    peer.CloseMaster();
  });
  char buf[4];
  // No time-out is set, so only the hang-up can end this call.
  EXPECT_EQ(port.Read(buf, 4), -1);
}

TEST_F(SerialPort, WriteTimeoutReturnsThePartWritten) {
  // Nobody reads the other end, so the pseudo-terminal's buffer fills.
  ASSERT_TRUE(port.SetTimeouts({.write_total_multiplier = 0, .write_total_constant = 100}));
  const std::vector<char> data(1 << 20, 'w');
  const auto start = Clock::now();
  const long written = port.Write(data.data(), data.size());
  const auto ms = MsSince(start);
  EXPECT_GT(written, 0);
  // The 1 MiB block is far more than the line buffers, so the write stalls and the 100 ms limit
  // returns a partial count.
  EXPECT_LT(written, static_cast<long>(data.size()));
  EXPECT_GE(ms, 95);
  EXPECT_LT(ms, 2000);
}

TEST_F(SerialPort, ConfigureAcceptsWhatALineTakesAndRefusesTheRest) {
  struct Case {
    LineSettings settings;
    bool ok;
  } cases[] = {
      {{}, true},
      {{.baud = 2400, .data_bits = 7, .parity = Parity::Even}, true},
      {{.baud = 1200, .data_bits = 7, .parity = Parity::Odd, .stop_bits = StopBits::Two}, true},
      {{.baud = 38400, .flow = FlowControl::RtsCts}, true},
      {{.baud = 115200, .parity = Parity::Mark, .flow = FlowControl::XonXoff}, true},
      {{.baud = 4800, .parity = Parity::Space, .flow = FlowControl::DtrDsr}, true},
      {{.baud = 9600, .data_bits = 5, .stop_bits = StopBits::OneAndHalf}, true},
      {{.baud = 12345}, false},
      {{.baud = 0}, false},
      {{.data_bits = 9}, false},
      {{.data_bits = 4}, false},
      {{.data_bits = 8, .stop_bits = StopBits::OneAndHalf}, false},
  };
  // The cases share one port and run in order, so an accepted setting must also take over cleanly
  // from the one before. Mark and space parity pass because frame bits are not compared on a
  // pseudo-terminal.
  for (const auto& c : cases) {
    EXPECT_EQ(port.Configure(c.settings), c.ok) << "baud " << c.settings.baud << " bits " << c.settings.data_bits;
  }
  // The line still carries bytes under DSR flow control (a pty reports no DSR line).
  ASSERT_TRUE(port.Configure({.flow = FlowControl::DtrDsr}));
  // DtrDsr sends in chunks of at most 16 bytes while DSR is up; a device that cannot report the
  // line counts as up, so nothing is held back.
  EXPECT_EQ(port.Write("ping", 4), 4);
  EXPECT_EQ(peer.Receive(4), "ping");
}

TEST_F(SerialPort, ParityIsCheckedOnlyWhereAskedAndALineHasOne) {
  struct Case {
    LineSettings settings;
    bool checked;
  } cases[] = {
      {{.baud = 2400, .data_bits = 7, .parity = Parity::Even, .check_parity = true}, true},
      {{.baud = 1200, .data_bits = 7, .parity = Parity::Even}, false},
      {{.baud = 9600, .check_parity = true}, false},  // no parity bit to check
  };
  // The order matters: the second case follows one that turned checking on, so a parity flag left
  // over from it would show here.
  for (const auto& c : cases) {
    ASSERT_TRUE(port.Configure(c.settings));
    EXPECT_EQ((peer.Line().c_iflag & INPCK) != 0, c.checked) << c.settings.baud;
    // With either flag set, a byte with wrong parity would be dropped or marked with extra bytes
    // instead of reading as 0.
    EXPECT_EQ(peer.Line().c_iflag & (IGNPAR | PARMRK), 0u) << c.settings.baud;
  }
}

TEST_F(SerialPort, TimeoutsReadBack) {
  const Timeouts t{.read_interval = 100,
                   .read_total_multiplier = 10,
                   .read_total_constant = 1000,
                   .write_total_multiplier = 100,
                   .write_total_constant = 1000};
  ASSERT_TRUE(port.SetTimeouts(t));
  const Timeouts back = port.timeouts();
  EXPECT_EQ(back.read_interval, 100u);
  EXPECT_EQ(back.read_total_multiplier, 10u);
  EXPECT_EQ(back.read_total_constant, 1000u);
  EXPECT_EQ(back.write_total_multiplier, 100u);
  EXPECT_EQ(back.write_total_constant, 1000u);
}

TEST_F(SerialPort, ASecondOpenerIsRefusedUntilTheFirstCloses) {
  Port second;
  std::string error;
  EXPECT_FALSE(second.Open(peer.slave_path(), &error));
  // An ordinary user is stopped by the exclusive mode at open(), root only by the file lock after
  // it; both messages contain "in use".
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  port.Close();
  EXPECT_TRUE(second.Open(peer.slave_path(), &error)) << error;
}

TEST(SerialPortOpen, FailuresComeBackWithAMessage) {
  Port port;
  std::string error;
  EXPECT_FALSE(port.Open("/dev/orbanth-no-such-tty", &error));
  EXPECT_NE(error.find("/dev/orbanth-no-such-tty"), std::string::npos) << error;
  EXPECT_FALSE(port.IsOpen());

  // Opens without error but is no terminal, so this reaches the isatty check that follows a
  // successful open().
  EXPECT_FALSE(port.Open("/dev/null", &error));
  EXPECT_NE(error.find("not a serial device"), std::string::npos) << error;

  // Everything on a port that is not open fails instead of touching a stale descriptor.
  char buf[4];
  EXPECT_EQ(port.Read(buf, 4), -1);
  EXPECT_EQ(port.Write("x", 1), -1);
  EXPECT_FALSE(port.Configure({}));
  EXPECT_FALSE(port.SetTimeouts({}));
  EXPECT_FALSE(port.Purge(true, true));
  // A missing modem line is accepted as a no-op, but a closed port must still give false.
  EXPECT_FALSE(port.SetDtr(true));
  EXPECT_FALSE(port.WaitForByte(10));
  EXPECT_EQ(port.BytesAvailable(), -1);
}

TEST(SerialPortOpen, ComNameFollowsTheEnvironmentMapping) {
  PtyPeer peer;
  ASSERT_FALSE(peer.slave_path().empty());
  ::setenv("ORBANTH_COM37", peer.slave_path().c_str(), 1);
  Port port;
  std::string error;
  // Goes through the whole chain: the prefix is removed, the number parsed and the variable looked
  // up. path() then gives the mapped device, not the COM name.
  EXPECT_TRUE(port.Open("\\\\.\\COM37", &error)) << error;
  EXPECT_EQ(port.path(), peer.slave_path());
  ::unsetenv("ORBANTH_COM37");
}

TEST(DevicePathForPort, MapsComNamesAndPassesPathsThrough) {
  // The environment outranks the other sources, so variables set in the caller's shell would
  // change the expected paths.
  for (int n : {3, 4, 12}) ::unsetenv(("ORBANTH_COM" + std::to_string(n)).c_str());
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"COM3", "/dev/ttyS2"},
      {"\\\\.\\COM12", "/dev/ttyS11"},
      {"\\\\.\\COM40", "/dev/ttyS39"},
      {"com5", "/dev/ttyS4"},
      {"COM6:", "/dev/ttyS5"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"COM0", "COM0"},
      {"COMX", "COMX"},
      {"COM", "COM"},
      {"", ""},
  };
  // Covers the edges of the pattern: "COM0" has no port number below 1 to map to, "COMX" has no
  // digits and "COM" is too short, so they come back unchanged, as does the empty string.
  for (const auto& c : cases) EXPECT_EQ(DevicePathForPort(c.name), c.path) << c.name;

  SetComPortPath(4, "/dev/ttyACM1");
  EXPECT_EQ(DevicePathForPort("COM4"), "/dev/ttyACM1");
  EXPECT_EQ(DevicePathForPort("\\\\.\\COM4"), "/dev/ttyACM1");

  // The environment wins over the program's mapping.
  SetComPortPath(3, "/dev/ttyACM0");
  ::setenv("ORBANTH_COM3", "/dev/ttyUSB5", 1);
  EXPECT_EQ(DevicePathForPort("COM3"), "/dev/ttyUSB5");
  ::setenv("ORBANTH_COM3", "", 1);  // empty counts as not set
  EXPECT_EQ(DevicePathForPort("COM3"), "/dev/ttyACM0");
  ::unsetenv("ORBANTH_COM3");

  // The mapping lives as long as the process, so it is removed again here; the checks below show
  // that the default paths are back.
  SetComPortPath(3, "");
  SetComPortPath(4, "");
  EXPECT_EQ(DevicePathForPort("COM3"), "/dev/ttyS2");
  EXPECT_EQ(DevicePathForPort("COM4"), "/dev/ttyS3");
}

}  // namespace
}  // namespace platform::serial
