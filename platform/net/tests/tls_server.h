#pragma once
// An HTTPS server on 127.0.0.1 for the transfer tests. Its certificate is made afresh for
// each server and is the only one the transfers of the process trust while it runs, so the
// client's checks of name, date and issuer stay as strict as they are in use.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/tests/loopback_server.h"

namespace platform::net::testing {

class HttpsServer {
 public:
  // `respond` gets each request's head (request line and header lines) and returns the
  // whole response.
  explicit HttpsServer(std::function<std::string(const std::string& head)> respond);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  int port() const { return server_->port(); }
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port()) + path; }
  // Requests that came through the handshake.
  int requests() const { return requests_; }

 private:
  struct Tls;
  void Serve(int fd, Clock::time_point deadline);

  std::function<std::string(const std::string&)> respond_;
  std::unique_ptr<Tls> tls_;
  std::filesystem::path certificate_file_;
  std::atomic<int> requests_{0};
  std::unique_ptr<LoopbackServer> server_;  // last: stops before the members it uses go away
};

}  // namespace platform::net::testing
