/*
 * Drives a Linux terminal device through termios while giving reads and writes Windows-style
 * time-outs. The descriptor is non-blocking: Read and Write try the system call first and, when it
 * would block, sleep in Impl::WaitFor, which polls the port together with an eventfd. Interrupt
 * sets a flag and signals that eventfd, so a call blocked on another thread returns; the flag
 * stays up until ClearInterrupt, Close or the next Open. Open resets time-outs and flow control,
 * so SetTimeouts and Configure have to follow it. DevicePathForPort turns COM names into paths,
 * using a mutex-guarded map that SetComPortPath fills.
 */
#include "platform/serial/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace platform::serial {
namespace {

using Clock = std::chrono::steady_clock;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Only rates with a termios constant are listed; any other, such as 12345 or 0, gives nullopt and
// makes Configure fail before it touches the device.
std::optional<speed_t> SpeedFor(int baud) {
  static constexpr struct {
    int baud;
    speed_t speed;
  } kSpeeds[] = {
      {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
      {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
      {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
      {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
      {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
  };
  for (const auto& s : kSpeeds) {
    if (s.baud == baud) return s.speed;
  }
  return std::nullopt;
}

// Milliseconds until `deadline` for poll(), rounded up so a wait never ends early.
int MsUntil(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  // With 0.3 ms left this gives 1; rounding down would give 0 and turn the caller's wait into a
  // busy loop until the deadline. Waits too long for an int are cut to INT_MAX, which is harmless
  // because callers check their deadline again after a time-out.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

Clock::time_point After(std::uint64_t ms) {
  // About 584 million years fit; anything beyond is "never".
  constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
  // The cap is applied before the cast, so even UINT64_MAX cannot turn negative. 2^40 ms is about
  // 34 years, or 1.1e18 ns, which still fits a signed 64-bit nanosecond count when added to the
  // present time.
  return Clock::now() + std::chrono::milliseconds(static_cast<long long>(std::min(ms, kCap)));
}

// Total limit for a call of n bytes: multiplier 10, n 10 and constant 100 give 200 ms. A product
// too large for 64 bits becomes UINT64_MAX instead of wrapping round to a short limit, and After
// then caps it.
std::uint64_t TotalMs(std::uint32_t multiplier, std::size_t n, std::uint32_t constant) {
  const std::uint64_t per_byte = multiplier;
  const std::uint64_t count = n;
  if (count != 0 && per_byte > (UINT64_MAX - constant) / count) return UINT64_MAX;
  return per_byte * count + constant;
}

// A pseudo-terminal slave carries bytes, not bit frames: the kernel keeps it at 8 bits
// without parity whatever is asked, so those fields cannot be checked there.
bool IsPseudoTerminal(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned m = major(st.st_rdev);
  // Linux device majors: 136 to 143 are the Unix98 pseudo-terminal slaves, 3 the older BSD-style
  // ones.
  return (m >= 136 && m <= 143) || m == 3;
}

// A function-local static is built on first use, so the map and its mutex work even when called
// from another static initialiser. Hold this mutex for every access to PortMap().
std::mutex& PortMapMutex() {
  static std::mutex m;
  return m;
}
std::map<int, std::string>& PortMap() {
  static std::map<int, std::string> map;
  return map;
}

}  // namespace

// State behind a Port. fd and wake_fd are opened and closed together, and fd < 0 means closed.
// There is no destructor that closes them: Port::Close has to run before an Impl is dropped.
struct Port::Impl {
  int fd = -1;
  int wake_fd = -1;  // eventfd that Interrupt() signals
  std::string path;
  bool pseudo_terminal = false;
  std::atomic<bool> interrupted{false};
  mutable std::mutex mutex;  // guards timeouts and flow
  Timeouts timeouts;
  FlowControl flow = FlowControl::None;

  enum class Wait { kReady, kTimeout, kInterrupted, kError };

  // Waits for `events` on the port (or only for the wake-up when events is 0).
  // timeout_ms < 0 waits without limit.
  Wait WaitFor(short events, int timeout_ms) {
    for (;;) {
      // Interrupt() raises the flag before it signals the eventfd, and the signal stays pending
      // until read. An interrupt that lands between this test and poll() therefore still ends the
      // poll at once.
      if (interrupted.load(std::memory_order_acquire)) return Wait::kInterrupted;
      pollfd fds[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
      const int r = ::poll(fds, 2, timeout_ms);
      if (r < 0) {
        if (errno == EINTR) continue;
        return Wait::kError;
      }
      if (interrupted.load(std::memory_order_acquire)) return Wait::kInterrupted;
      if (r == 0) return Wait::kTimeout;
      // poll() reports hang-up and error even when not asked for, so with events 0 a kReady can
      // only mean that the line has failed. Write relies on that.
      if (fds[0].revents & (events | POLLHUP | POLLERR | POLLNVAL)) return Wait::kReady;
      // Woken with the flag already cleared again: keep waiting.
      std::uint64_t drained;
      [[maybe_unused]] const ssize_t ignored = ::read(wake_fd, &drained, sizeof drained);
    }
  }

  // Without modem lines (pseudo-terminal) DSR counts as up.
  bool DsrUp() const {
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0) return true;
    return (bits & TIOCM_DSR) != 0;
  }

  int OutputQueued() const {
    int queued = 0;
    // A device that cannot tell its queue length counts as empty, so Write does not wait for it to
    // drain.
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0) return 0;
    return queued;
  }

  bool SetModemLine(int line, bool on) {
    if (fd < 0) return false;
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return true;
    // These two errors mean that the device has no modem lines, which counts as success; others,
    // such as an I/O error, are reported as failure.
    return errno == ENOTTY || errno == EINVAL;
  }
};

Port::Port() : impl_(std::make_unique<Impl>()) {}
Port::~Port() { Close(); }
// The moved-from port is left with a null impl_, which is why the methods test for it and Open
// makes a new one.
Port::Port(Port&&) noexcept = default;
// Not defaulted: replacing impl_ alone would leak the descriptors of the port held so far, along
// with its lock. The self-assignment test keeps a port from closing itself.
Port& Port::operator=(Port&& other) noexcept {
  if (this != &other) {
    Close();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

bool Port::Open(const std::string& name, std::string* error) {
  // Comes first so that reopening the same device does not run into this port's own lock.
  Close();
  if (!impl_) impl_ = std::make_unique<Impl>();
  const std::string path = DevicePathForPort(name);
  // O_NONBLOCK keeps open() from waiting for a carrier and lets read and write report EAGAIN, on
  // which the time-out handling rests. O_NOCTTY keeps the device from becoming the controlling
  // terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A terminal held with TIOCEXCL refuses every other opener but root, before the lock
    // below is reached.
    if (errno == EBUSY) {
      SetError(error, path + " is in use by another program");
    } else {
      SetError(error, "cannot open " + path + ": " + std::strerror(errno));
    }
    return false;
  }
  // Closes the local descriptor, which impl_ does not own yet, so the port stays closed after a
  // failure. Callers build the text from errno as the argument, before close() here can change it.
  auto fail = [&](std::string text) {
    ::close(fd);
    SetError(error, std::move(text));
    return false;
  };
  if (!::isatty(fd)) return fail(path + " is not a serial device");
  // TIOCEXCL keeps out other opens except root's; the lock keeps out cooperating openers
  // whoever they are.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return fail(path + " is in use by another program");
    return fail("cannot lock " + path + ": " + std::strerror(errno));
  }
  if (::ioctl(fd, TIOCEXCL) != 0) return fail("cannot open " + path + " exclusively: " + std::strerror(errno));

  termios t{};
  if (::tcgetattr(fd, &t) != 0) return fail("cannot read the line settings of " + path + ": " + std::strerror(errno));
  const speed_t speed = cfgetospeed(&t);
  ::cfmakeraw(&t);
  // CLOCAL ignores the carrier line, so a device that does not raise it is still usable; CREAD
  // turns the receiver on.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | CSTOPB);
  // With at least one byte required, an empty queue reads as EAGAIN on the non-blocking
  // descriptor. With VMIN 0 it could read as 0, which Read takes for a hang-up.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) return fail("cannot set " + path + " to raw mode: " + std::strerror(errno));

  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) return fail(std::string("cannot create an event: ") + std::strerror(errno));

  // Nothing can fail from here on, so impl_ takes over both descriptors together and never holds
  // just one of them.
  impl_->fd = fd;
  impl_->wake_fd = wake;
  impl_->path = path;
  impl_->pseudo_terminal = IsPseudoTerminal(fd);
  impl_->interrupted.store(false);
  std::lock_guard lock(impl_->mutex);
  impl_->timeouts = {};
  impl_->flow = FlowControl::None;
  return true;
}

void Port::Close() {
  // Makes a second Close, or one on a moved-from port, a no-op.
  if (!impl_ || impl_->fd < 0) return;
  ::ioctl(impl_->fd, TIOCNXCL);
  ::close(impl_->fd);  // also drops the lock
  ::close(impl_->wake_fd);
  impl_->fd = -1;
  impl_->wake_fd = -1;
  impl_->path.clear();
  impl_->interrupted.store(false);
}

bool Port::IsOpen() const { return impl_ && impl_->fd >= 0; }

const std::string& Port::path() const {
  // A static, because the function returns a reference and a moved-from port has no Impl to refer
  // to.
  static const std::string kEmpty;
  return impl_ ? impl_->path : kEmpty;
}

// Works in three stages: check the settings without touching the device, apply them, then read
// them back. The flow mode that Write consults changes only after the device has taken the lot.
bool Port::Configure(const LineSettings& s) {
  if (!IsOpen()) return false;
  const auto speed = SpeedFor(s.baud);
  if (!speed) return false;
  tcflag_t size;
  switch (s.data_bits) {
    case 5:
      size = CS5;
      break;
    case 6:
      size = CS6;
      break;
    case 7:
      size = CS7;
      break;
    case 8:
      size = CS8;
      break;
    default:
      return false;
  }
  // As on Windows: one and a half stop bits only with 5 data bits, where the UART's two
  // stop bit setting gives one and a half.
  if (s.stop_bits == StopBits::OneAndHalf && s.data_bits != 5) return false;

  const int fd = impl_->fd;
  // Kept for two uses: to put the line back when the read-back differs, and to supply the frame
  // bits of a pseudo-terminal.
  termios old{};
  if (::tcgetattr(fd, &old) != 0) return false;
  termios t = old;
  ::cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= size | CLOCAL | CREAD;
  switch (s.parity) {
    case Parity::None:
      break;
    case Parity::Odd:
      t.c_cflag |= PARENB | PARODD;
      break;
    case Parity::Even:
      t.c_cflag |= PARENB;
      break;
    case Parity::Mark:
      // CMSPAR makes the parity bit constant: with PARODD it is always 1 (mark), without it always
      // 0 (space).
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case Parity::Space:
      t.c_cflag |= PARENB | CMSPAR;
      break;
  }
  if (s.stop_bits != StopBits::One) t.c_cflag |= CSTOPB;
  // cfmakeraw leaves IXOFF, IXANY, INPCK and IGNPAR alone, so without this line flags from an
  // earlier Configure would linger. With IGNPAR and PARMRK both off, INPCK makes a byte with bad
  // parity read as 0.
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
  if (s.check_parity && s.parity != Parity::None) t.c_iflag |= INPCK;
  if (s.flow == FlowControl::RtsCts) t.c_cflag |= CRTSCTS;
  // XON (0x11) and XOFF (0x13) are now taken out of the received data, so this mode does not suit
  // binary traffic. DtrDsr sets no termios flag at all; Write handles it.
  if (s.flow == FlowControl::XonXoff) {
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
  }
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (impl_->pseudo_terminal) {
    // A pseudo-terminal keeps eight bits without parity whatever is asked, and refuses a
    // request whose only change is one it cannot make (a second 7E1 open): ask it for its own.
    constexpr tcflag_t kFrame = CSIZE | PARENB | PARODD | CMSPAR;
    t.c_cflag = (t.c_cflag & ~kFrame) | (old.c_cflag & kFrame);
  }
  ::cfsetispeed(&t, *speed);
  ::cfsetospeed(&t, *speed);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;

  // tcsetattr succeeds when any part applied: check that the device took all of it.
  termios now{};
  if (::tcgetattr(fd, &now) != 0) return false;
  tcflag_t checked = CSTOPB | CRTSCTS;
  // On a pseudo-terminal the frame bits were copied from the old settings, so comparing them would
  // prove nothing about the request.
  if (!impl_->pseudo_terminal) checked |= CSIZE | PARENB | PARODD | CMSPAR;
  const tcflag_t iflags = IXON | IXOFF | INPCK;
  if (cfgetospeed(&now) != *speed || (now.c_cflag & checked) != (t.c_cflag & checked) ||
      (now.c_iflag & iflags) != (t.c_iflag & iflags)) {
    ::tcsetattr(fd, TCSANOW, &old);
    return false;
  }
  std::lock_guard lock(impl_->mutex);
  impl_->flow = s.flow;
  return true;
}

bool Port::SetTimeouts(const Timeouts& timeouts) {
  if (!IsOpen()) return false;
  std::lock_guard lock(impl_->mutex);
  impl_->timeouts = timeouts;
  return true;
}

Timeouts Port::timeouts() const {
  if (!impl_) return {};
  std::lock_guard lock(impl_->mutex);
  return impl_->timeouts;
}

// Turns the time-out record into at most one total deadline, one gap limit and two early-return
// flags, then alternates between reading and waiting. A hang-up, an error or an interrupt gives -1
// even when some bytes have already arrived.
long Port::Read(void* buffer, std::size_t n) {
  if (!IsOpen() || impl_->interrupted.load()) return -1;
  const Timeouts t = timeouts();

  // The cases of the Windows serial driver.
  bool return_at_once = false;   // interval MAX, totals 0
  bool first_bytes_end = false;  // interval MAX, a total below MAX
  std::optional<Clock::time_point> total_deadline;
  std::optional<std::uint32_t> interval;
  if (t.read_interval == kMaxTimeout) {
    if (t.read_total_multiplier == 0 && t.read_total_constant == 0) {
      // Interval and constant both at kMaxTimeout match neither branch: no flag and no deadline is
      // set, and the read waits for all n bytes.
      return_at_once = true;
    } else if (t.read_total_constant != kMaxTimeout) {
      first_bytes_end = true;
      const std::uint64_t total = t.read_total_multiplier == kMaxTimeout
                                      ? t.read_total_constant
                                      : TotalMs(t.read_total_multiplier, n, t.read_total_constant);
      total_deadline = After(total);
    }
  } else {
    if (t.read_total_multiplier != 0 || t.read_total_constant != 0) {
      total_deadline = After(TotalMs(t.read_total_multiplier, n, t.read_total_constant));
    }
    if (t.read_interval != 0) interval = t.read_interval;
  }
  if (n == 0) return 0;

  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  Clock::time_point last_byte{};
  for (;;) {
    // Read before any deadline is looked at, so bytes already queued are delivered even when the
    // limit is 0 or has just passed.
    const ssize_t r = ::read(impl_->fd, out + got, n - got);
    if (r > 0) {
      got += static_cast<std::size_t>(r);
      last_byte = Clock::now();
      if (got == n) return static_cast<long>(got);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return -1;  // line gone

    if (return_at_once || (first_bytes_end && got > 0)) return static_cast<long>(got);
    std::optional<Clock::time_point> until = total_deadline;
    // The gap limit starts only once a byte has come. With an interval of 40 ms and the last byte
    // 80 ms into the call, the read ends at 120 ms, or at the total deadline if that is earlier.
    if (interval && got > 0) {
      const auto gap_end = last_byte + std::chrono::milliseconds(*interval);
      until = until ? std::min(*until, gap_end) : gap_end;
    }
    if (until && Clock::now() >= *until) return static_cast<long>(got);
    switch (impl_->WaitFor(POLLIN, until ? MsUntil(*until) : -1)) {
      case Impl::Wait::kReady:
      case Impl::Wait::kTimeout:
        break;  // read again, or find the deadline passed
      case Impl::Wait::kInterrupted:
      case Impl::Wait::kError:
        return -1;
    }
  }
}

// Sends until done or out of time, then waits for the output queue to drain under the same
// deadline. The result counts bytes that have left the queue, not merely those the kernel
// accepted.
long Port::Write(const void* data, std::size_t n) {
  if (!IsOpen() || impl_->interrupted.load()) return -1;
  const Timeouts t = timeouts();
  FlowControl flow;
  {
    std::lock_guard lock(impl_->mutex);
    flow = impl_->flow;
  }
  std::optional<Clock::time_point> deadline;
  if (t.write_total_multiplier != 0 || t.write_total_constant != 0) {
    deadline = After(TotalMs(t.write_total_multiplier, n, t.write_total_constant));
  }
  auto wait_ms = [&] { return deadline ? MsUntil(*deadline) : -1; };
  auto expired = [&] { return deadline && Clock::now() >= *deadline; };

  const auto* in = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    if (flow == FlowControl::DtrDsr && !impl_->DsrUp()) {
      if (expired()) break;
      // poll() does not report a change of DSR, so the line is sampled every 5 ms. Waiting through
      // WaitFor rather than sleeping keeps Interrupt effective; any outcome but a time-out is an
      // interrupt or a dead line.
      const int step = deadline ? std::min(wait_ms(), 5) : 5;
      if (impl_->WaitFor(0, step) != Impl::Wait::kTimeout) return -1;
      continue;
    }
    // Small chunks under DSR flow control, so a drop of DSR holds back the rest.
    const std::size_t chunk = flow == FlowControl::DtrDsr ? std::min<std::size_t>(n - done, 16) : n - done;
    const ssize_t r = ::write(impl_->fd, in + done, chunk);
    if (r > 0) {
      done += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (expired()) break;
    switch (impl_->WaitFor(POLLOUT, wait_ms())) {
      case Impl::Wait::kReady:
      case Impl::Wait::kTimeout:
        break;
      case Impl::Wait::kInterrupted:
      case Impl::Wait::kError:
        return -1;
    }
  }
  // A Windows write returns when the bytes have left, so a purge of the transmit queue
  // right after it discards nothing; wait for the queue to empty the same way.
  for (;;) {
    const int queued = impl_->OutputQueued();
    if (queued <= 0) return static_cast<long>(done);
    // Bytes still queued are not counted as written: 4096 accepted with 1000 left gives 3096. The
    // queue may also hold bytes from an earlier call, so the subtraction stops at 0 instead of
    // wrapping.
    if (expired()) return static_cast<long>(done - std::min<std::size_t>(done, static_cast<std::size_t>(queued)));
    const int step = deadline ? std::min(wait_ms(), 2) : 2;
    if (impl_->WaitFor(0, step) != Impl::Wait::kTimeout) return -1;
  }
}

bool Port::Purge(bool rx, bool tx) {
  if (!IsOpen()) return false;
  // Neither side asked for is a success; without this test the expression below would flush the
  // transmit queue.
  if (!rx && !tx) return true;
  return ::tcflush(impl_->fd, rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH) == 0;
}

long Port::BytesAvailable() const {
  if (!IsOpen()) return -1;
  int n = 0;
  if (::ioctl(impl_->fd, FIONREAD, &n) != 0) return -1;
  return n;
}

bool Port::SetDtr(bool on) { return IsOpen() && impl_->SetModemLine(TIOCM_DTR, on); }
bool Port::SetRts(bool on) { return IsOpen() && impl_->SetModemLine(TIOCM_RTS, on); }
bool Port::DsrUp() const { return IsOpen() && impl_->DsrUp(); }

// Leaves the byte in the queue for a later Read. The queue is checked before the deadline, so a
// timeout of 0 is a plain test for waiting input.
bool Port::WaitForByte(std::uint32_t timeout_ms) {
  if (!IsOpen() || impl_->interrupted.load()) return false;
  const bool forever = timeout_ms == kMaxTimeout;
  const auto deadline = After(timeout_ms);
  for (;;) {
    if (BytesAvailable() > 0) return true;
    if (!forever && Clock::now() >= deadline) return false;
    switch (impl_->WaitFor(POLLIN, forever ? -1 : MsUntil(deadline))) {
      case Impl::Wait::kReady:
        // Readable without bytes is a hang-up, not a received character.
        return BytesAvailable() > 0;
      case Impl::Wait::kTimeout:
        break;
      case Impl::Wait::kInterrupted:
      case Impl::Wait::kError:
        return false;
    }
  }
}

void Port::Interrupt() {
  if (!IsOpen()) return;
  // The flag has to be up before the eventfd is signalled: a waiter woken first would see no
  // interrupt, drain the signal and go back to sleep.
  impl_->interrupted.store(true, std::memory_order_release);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(impl_->wake_fd, &one, sizeof one);
}

void Port::ClearInterrupt() {
  if (!IsOpen()) return;
  // The flag goes down before the signal is drained. A waiter that wakes in between sees a cleared
  // flag and keeps waiting. The eventfd is non-blocking, so the read returns at once even when no
  // signal is pending.
  impl_->interrupted.store(false, std::memory_order_release);
  std::uint64_t drained;
  [[maybe_unused]] const ssize_t ignored = ::read(impl_->wake_fd, &drained, sizeof drained);
}

void SetComPortPath(int n, std::string path) {
  std::lock_guard lock(PortMapMutex());
  if (path.empty()) {
    PortMap().erase(n);
  } else {
    PortMap()[n] = std::move(path);
  }
}

std::string DevicePathForPort(const std::string& name) {
  std::string_view rest = name;
  if (rest.starts_with("\\\\.\\")) rest.remove_prefix(4);
  if (rest.ends_with(':')) rest.remove_suffix(1);
  // The length test comes first and guards the three index accesses. At most six characters means
  // one to three digits, so the number below cannot exceed 999.
  const bool com = rest.size() > 3 && std::toupper(static_cast<unsigned char>(rest[0])) == 'C' &&
                   std::toupper(static_cast<unsigned char>(rest[1])) == 'O' &&
                   std::toupper(static_cast<unsigned char>(rest[2])) == 'M' && rest.size() <= 6 &&
                   std::all_of(rest.begin() + 3, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Returns the name as given, with any prefix or colon still on it, since it may be a real path.
  if (!com) return name;
  int n = 0;
  for (char c : rest.substr(3)) n = n * 10 + (c - '0');
  if (n < 1) return name;

  // Built from the parsed number, so "COM03" looks up ORBANTH_COM3 as well.
  const std::string var = "ORBANTH_COM" + std::to_string(n);
  if (const char* env = std::getenv(var.c_str()); env && *env) return env;
  {
    std::lock_guard lock(PortMapMutex());
    // The path is copied into the return value while the lock is held, so a later SetComPortPath
    // cannot disturb it.
    if (auto it = PortMap().find(n); it != PortMap().end()) return it->second;
  }
  return "/dev/ttyS" + std::to_string(n - 1);
}

}  // namespace platform::serial
