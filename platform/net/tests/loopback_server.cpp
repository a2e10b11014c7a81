#include "platform/net/tests/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::net::testing {
namespace {

int MillisecondsUntil(Clock::time_point deadline, int cap = 100) {
  // The lower bound of 0 matters because poll takes a negative timeout as "wait forever". With 250
  // ms left this gives 100, with 40 left 40, and past the deadline 0.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, cap));
}

// Waits up to 100 ms for `fd` to become readable.
bool Readable(int fd, Clock::time_point deadline) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, MillisecondsUntil(deadline)) > 0;
}

}  // namespace

int ListenLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

int AcceptBefore(int listen_fd, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    if (Readable(listen_fd, deadline)) return ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
  return -1;
}

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE would end
    // the whole test process.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

namespace {
// One read into `buffer`; false on close, error or deadline.
bool ReceiveSome(int fd, std::string& buffer, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    if (!Readable(fd, deadline)) continue;
    char chunk[16384];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  return false;
}
}  // namespace

// Pass the same `buffer` for the whole connection, since one read may bring more than was asked
// for: "A\r\nB" with delimiter "\r\n" returns "A\r\n" and leaves "B" for the next call.
std::optional<std::string> ReceiveUntil(int fd, std::string& buffer, std::string_view delimiter,
                                        Clock::time_point deadline) {
  for (;;) {
    if (const auto at = buffer.find(delimiter); at != std::string::npos) {
      std::string head = buffer.substr(0, at + delimiter.size());
      buffer.erase(0, at + delimiter.size());
      return head;
    }
    if (!ReceiveSome(fd, buffer, deadline)) return std::nullopt;
  }
}

bool ReceiveCount(int fd, std::string& buffer, std::size_t count, Clock::time_point deadline) {
  while (buffer.size() < count) {
    if (!ReceiveSome(fd, buffer, deadline)) return count == std::string::npos;
  }
  return true;
}

void WaitForClose(int fd, Clock::time_point deadline) {
  std::string ignored;
  while (ReceiveSome(fd, ignored, deadline)) ignored.clear();
}

LoopbackServer::LoopbackServer(std::function<void(int, Clock::time_point)> serve, std::chrono::seconds lifetime)
    : serve_(std::move(serve)), deadline_(Clock::now() + lifetime) {
  // Listening starts before the thread does, so `port_` is settled and clients can connect once
  // the constructor returns.
  listen_fd_ = ListenLoopback(port_);
  if (listen_fd_ >= 0) thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // Joining before the close keeps the thread from polling a closed descriptor; a callback still
  // running is waited for.
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void LoopbackServer::Run() {
  while (!stop_ && Clock::now() < deadline_) {
    if (!Readable(listen_fd_, deadline_)) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    serve_(fd, deadline_);
    ::close(fd);
  }
}

}  // namespace platform::net::testing
