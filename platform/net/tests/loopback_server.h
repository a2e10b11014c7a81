#pragma once
// A tiny TCP server on 127.0.0.1 for the transfer tests: one thread, one connection at a
// time, every wait bounded, and it stops by itself when its lifetime is over.

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace platform::net::testing {

using Clock = std::chrono::steady_clock;

// A listening socket on 127.0.0.1 with an ephemeral port; -1 on failure.
int ListenLoopback(int& port);
// Waits for a connection until `deadline`; -1 if none came.
int AcceptBefore(int listen_fd, Clock::time_point deadline);
bool SendAll(int fd, std::string_view data);
// Reads into `buffer` until it holds `delimiter`; returns the text up to and including
// it and keeps the rest in `buffer`. nullopt on close, error or deadline.
std::optional<std::string> ReceiveUntil(int fd, std::string& buffer, std::string_view delimiter,
                                        Clock::time_point deadline);
// Reads until `buffer` holds `count` bytes (or, with count npos, until the peer closes).
bool ReceiveCount(int fd, std::string& buffer, std::size_t count, Clock::time_point deadline);
// Waits until the peer closes the connection or the deadline passes.
void WaitForClose(int fd, Clock::time_point deadline);

class LoopbackServer {
 public:
  // `serve` handles one accepted connection; the server closes it afterwards.
  explicit LoopbackServer(std::function<void(int fd, Clock::time_point deadline)> serve,
                          std::chrono::seconds lifetime = std::chrono::seconds(30));
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  void Run();

  std::function<void(int, Clock::time_point)> serve_;
  Clock::time_point deadline_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace platform::net::testing
