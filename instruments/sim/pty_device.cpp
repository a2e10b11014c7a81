#include "instruments/sim/pty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/thread/thread.h"

namespace instruments::sim {

PtyDevice::PtyDevice() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    Close();
    return;
  }
  termios t{};
  ::tcgetattr(master_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(master_, TCSANOW, &t);
  slave_ = name;
}

PtyDevice::~PtyDevice() { Close(); }

void PtyDevice::Close() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

bool PtyDevice::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (master_ < 0) return false;
    const ssize_t r = ::write(master_, bytes.data(), bytes.size());
    if (r <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(r));
  }
  return true;
}

bool PtyDevice::TrySend(std::string_view bytes) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLOUT)) return false;
  return Send(bytes);
}

std::string PtyDevice::Receive(std::size_t n, std::uint32_t timeout_ms) {
  std::string got;
  const std::uint32_t start = platform::thread::TickCount();
  while (got.size() < n && master_ >= 0) {
    const std::uint32_t spent = platform::thread::TickCount() - start;
    if (spent >= timeout_ms) break;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::min<std::uint32_t>(20, timeout_ms - spent))) <= 0) continue;
    char buf[256];
    const ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - got.size()));
    if (r <= 0) break;
    got.append(buf, static_cast<std::size_t>(r));
  }
  return got;
}

std::string PtyDevice::ReceiveUntil(std::string_view terminators, std::uint32_t timeout_ms) {
  std::string got;
  const std::uint32_t start = platform::thread::TickCount();
  while (master_ >= 0) {
    const std::uint32_t spent = platform::thread::TickCount() - start;
    if (spent >= timeout_ms) break;
    const std::string byte = Receive(1, timeout_ms - spent);
    if (byte.empty()) break;
    got += byte;
    if (terminators.find(byte[0]) != std::string_view::npos) break;
  }
  return got;
}

}  // namespace instruments::sim
