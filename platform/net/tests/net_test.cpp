#include "platform/net/net.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/net/tests/loopback_server.h"
#include "platform/net/tests/tls_server.h"

namespace platform::net {
namespace {

namespace stdfs = std::filesystem;
using testing::Clock;
using ::testing::HasSubstr;
using testing::LoopbackServer;
using ::testing::Not;

std::string ReadAll(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const stdfs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

std::vector<std::string> NamesIn(const stdfs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Transfers must never go through a proxy a developer has set for their shell.
void BypassProxies() {
  for (const char* v :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"})
    ::unsetenv(v);
}

// ---- HTTP ----------------------------------------------------------------------------

struct HttpRequest {
  std::string method, path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class HttpServer {
 public:
  HttpServer() : server_([this](int fd, Clock::time_point deadline) { Serve(fd, deadline); }) {}

  int port() const { return server_.port(); }
  int connections() const { return server_.connections(); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
  std::vector<HttpRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Where "/redirect-set" sends the client.
  void RedirectTo(std::string url) {
    std::lock_guard lock(mutex_);
    redirect_target_ = std::move(url);
  }

  const std::string ok_body = RandomBytes(100000, 7);

 private:
  void Serve(int fd, Clock::time_point deadline) {
    deadline = std::min(deadline, Clock::now() + std::chrono::seconds(10));
    std::string buffer;
    auto head = testing::ReceiveUntil(fd, buffer, "\r\n\r\n", deadline);
    if (!head) return;
    HttpRequest req;
    std::istringstream lines(*head);
    std::string line;
    std::getline(lines, line);
    std::istringstream(line) >> req.method >> req.path;
    while (std::getline(lines, line) && line != "\r") {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      value.erase(value.find_last_not_of("\r") + 1);
      req.headers[name] = value;
    }
    if (req.method == "PUT") {
      if (req.headers.count("expect")) testing::SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
      const auto length = std::strtoul(req.headers["content-length"].c_str(), nullptr, 10);
      testing::ReceiveCount(fd, buffer, length, deadline);
      req.body = buffer;
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(req);
    }
    Respond(fd, req, deadline);
  }

  static std::string Head(const char* status, std::size_t length, const std::string& extra = {}) {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n" + extra + "\r\n";
  }

  void Respond(int fd, const HttpRequest& req, Clock::time_point deadline) {
    if (req.method == "PUT" && req.path == "/upload") {
      testing::SendAll(fd, Head("201 Created", 0));
    } else if (req.method == "PUT") {
      testing::SendAll(fd, Head("403 Forbidden", 9) + "forbidden");
    } else if (req.path.ends_with("/proxied")) {
      // As a proxy: the request's absolute URL, and a login before it goes anywhere.
      if (req.headers.count("proxy-authorization"))
        testing::SendAll(fd, Head("200 OK", ok_body.size()) + ok_body);
      else
        testing::SendAll(fd, Head("407 Proxy Authentication Required", 0, "Proxy-Authenticate: Basic realm=\"t\"\r\n"));
    } else if (req.path == "/ok") {
      testing::SendAll(fd, Head("200 OK", ok_body.size()) + ok_body);
    } else if (req.path == "/cut") {
      // Announces 10000 bytes and hangs up after 100.
      testing::SendAll(fd, Head("200 OK", 10000) + std::string(100, 'c'));
    } else if (req.path == "/slow") {
      testing::SendAll(fd, Head("200 OK", 1000) + std::string(10, 's'));
      testing::WaitForClose(fd, deadline);
    } else if (req.path == "/redirect-ok") {
      testing::SendAll(fd, Head("302 Found", 0, "Location: /ok\r\n"));
    } else if (req.path == "/redirect-set") {
      std::lock_guard lock(mutex_);
      testing::SendAll(fd, Head("302 Found", 0, "Location: " + redirect_target_ + "\r\n"));
    } else if (req.path == "/redirect-file") {
      testing::SendAll(fd, Head("302 Found", 0, "Location: file:///etc/hostname\r\n"));
    } else {
      testing::SendAll(fd, Head("404 Not Found", 12) + "no such file");
    }
  }

  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::string redirect_target_;
  LoopbackServer server_;  // last: stops before the members it uses go away
};

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BypassProxies();
    folder_ = stdfs::temp_directory_path() /
              ("orbanth_net_test_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    stdfs::create_directories(folder_);
  }
  void TearDown() override { stdfs::remove_all(folder_); }

  stdfs::path folder_;
};

TEST(NetworkState, LoopbackHostsAndTheTestsAnswer) {
  for (const char* host : {"localhost", "LocalHost", "app.localhost", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  for (const char* host : {"", "example.org", "128.0.0.1", "localhost.example.org", "10.127.0.1", "::2"})
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  int error = -1;
  SetNetworkConnectedForTesting(false);
  EXPECT_FALSE(NetworkConnected(error));
  EXPECT_EQ(error, 0);
  SetNetworkConnectedForTesting(true);
  EXPECT_TRUE(NetworkConnected(error));
  SetNetworkConnectedForTesting(std::nullopt);
  NetworkConnected(error);  // the machine's own answer, whatever it is, lists its interfaces
  EXPECT_EQ(error, 0);
}

TEST_F(NetTest, DownloadWritesTheBodyAndReportsProgress) {
  HttpServer server;
  const auto dest = folder_ / "version.txt";
  WriteAll(dest, "old contents");

  std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
  TransferOptions options;
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    calls.emplace_back(done, total);
    return true;
  };
  const auto r = Download(server.Url("/ok"), dest, options);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.response_code, 200);
  EXPECT_EQ(ReadAll(dest), server.ok_body);
  EXPECT_THAT(NamesIn(folder_), ::testing::ElementsAre("version.txt"));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), (std::pair<std::uint64_t, std::uint64_t>(100000, 100000)));
  EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));

  std::string body;
  ASSERT_TRUE(DownloadToString(server.Url("/redirect-ok"), body).ok());
  EXPECT_EQ(body, server.ok_body);

  std::string kept = "kept";
  const auto big = DownloadToString(server.Url("/ok"), kept, {}, 1000);
  EXPECT_EQ(big.error, TransferError::TooLarge);
  EXPECT_EQ(kept, "kept");
}

TEST_F(NetTest, FailedDownloadLeavesTheDestinationUntouched) {
  HttpServer server;
  int closed_port = 0;
  close(testing::ListenLoopback(closed_port));  // nothing listens there any more

  struct Case {
    std::string url;
    TransferError error;
    long code;
  } cases[] = {
      {server.Url("/missing"), TransferError::HttpStatus, 404},
      {server.Url("/cut"), TransferError::Incomplete, 200},
      {server.Url("/redirect-file"), TransferError::BadUrl, 302},
      {"http://127.0.0.1:" + std::to_string(closed_port) + "/ok", TransferError::Connect, 0},
  };
  const auto dest = folder_ / "update.cab";
  const std::string precious = RandomBytes(5000, 3);
  for (const auto& c : cases) {
    WriteAll(dest, precious);
    const auto r = Download(c.url, dest);
    EXPECT_EQ(r.error, c.error) << c.url << ": " << r.message;
    EXPECT_EQ(r.response_code, c.code) << c.url;
    EXPECT_THAT(r.message, HasSubstr(c.url));
    EXPECT_EQ(ReadAll(dest), precious) << c.url;
    EXPECT_THAT(NamesIn(folder_), ::testing::ElementsAre("update.cab")) << c.url;

    std::string out = "before";
    EXPECT_EQ(DownloadToString(c.url, out).error, c.error) << c.url;
    EXPECT_EQ(out, "before");
  }
  // The number a message shows: the system's for a local file, the library's for the rest.
  const auto nowhere = Download(server.Url("/ok"), folder_ / "no such folder" / "update.cab");
  EXPECT_EQ(nowhere.error, TransferError::LocalFile);
  EXPECT_EQ(nowhere.system_error, ENOENT);
  const auto unanswered = Download("http://127.0.0.1:" + std::to_string(closed_port) + "/ok", dest);
  EXPECT_EQ(unanswered.system_error, 7) << "the library's could-not-connect";
}

TEST_F(NetTest, CredentialsAreNeverSentWithoutTls) {
  HttpServer server;
  TransferOptions with_login;
  with_login.credentials = Credentials{"painter", "s3cret-pw"};
  const auto dest = folder_ / "f";
  WriteAll(folder_ / "src", "data");
  std::string out;

  const TransferResult results[] = {
      Download(server.Url("/ok"), dest, with_login),
      DownloadToString(server.Url("/ok"), out, with_login),
      Upload(folder_ / "src", server.Url("/upload"), with_login),
      Download("http://painter:s3cret-pw@127.0.0.1:" + std::to_string(server.port()) + "/ok", dest),
  };
  for (const auto& r : results) {
    EXPECT_EQ(r.error, TransferError::InsecureCredentials) << r.message;
    EXPECT_THAT(r.message, Not(HasSubstr("s3cret-pw")));
  }
  EXPECT_EQ(server.connections(), 0);
  EXPECT_FALSE(stdfs::exists(dest));
}

// A proxy that wants a login: the person is asked once, the transfer runs again with the
// answer (the password never shows in a message); a refusal ends it as such.
TEST_F(NetTest, AProxyLoginIsAskedForAndSentOnce) {
  HttpServer proxy;
  struct ScopedEnv {
    std::string name;
    std::optional<std::string> kept;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) kept = v;
      if (value)
        ::setenv(name.c_str(), value, 1);
      else
        ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
      if (kept)
        ::setenv(name.c_str(), kept->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  };
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  const ScopedEnv http_proxy("http_proxy", proxy_url.c_str()), no_proxy("no_proxy", nullptr),
      no_proxy_upper("NO_PROXY", nullptr);
  const std::string url = "http://updates.invalid/proxied";
  int asked = 0;
  TransferOptions options;
  options.proxy_login = [&]() -> std::optional<Credentials> {
    ++asked;
    return Credentials{"painter", "s3cret-word"};
  };
  std::string body;
  const auto r = DownloadToString(url, body, options);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(body, proxy.ok_body);
  EXPECT_EQ(asked, 1);
  const auto requests = proxy.requests();
  // The library may probe the proxy's schemes once more before it sends the login.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.front().headers.count("proxy-authorization"), 0u);
  EXPECT_EQ(requests.back().path, url);
  EXPECT_EQ(requests.back().headers.at("proxy-authorization"), "Basic cGFpbnRlcjpzM2NyZXQtd29yZA==");

  options.proxy_login = [&]() -> std::optional<Credentials> {
    ++asked;
    return std::nullopt;
  };
  const auto refused = DownloadToString(url, body, options);
  EXPECT_EQ(refused.error, TransferError::ProxyLoginRefused);
  EXPECT_EQ(refused.response_code, 407);
  EXPECT_EQ(asked, 2);
  // Without anyone to ask, the proxy's answer is a refusal by status.
  const auto unasked = DownloadToString(url, body, {});
  EXPECT_EQ(unasked.error, TransferError::HttpStatus);
  EXPECT_EQ(unasked.response_code, 407);
}

// An https transfer stays on TLS: a redirect to plain http is not followed (nothing goes to
// its target), one to https is; plain http may move up to https.
TEST_F(NetTest, HttpsFollowsRedirectsOnlyToHttps) {
  HttpServer plain;
  const std::string secret_body = "the version file, over TLS";
  testing::HttpsServer tls([&](const std::string& head) {
    auto answer = [](const char* status, const std::string& extra, const std::string& body) {
      return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    };
    if (head.starts_with("GET /to-http ")) return answer("302 Found", "Location: " + plain.Url("/ok") + "\r\n", "");
    if (head.starts_with("GET /to-https ")) return answer("301 Moved Permanently", "Location: /secret\r\n", "");
    if (head.starts_with("GET /secret ")) return answer("200 OK", "", secret_body);
    return answer("404 Not Found", "", "");
  });
  plain.RedirectTo(tls.Url("/secret"));
  TransferOptions with_login;
  with_login.credentials = Credentials{"painter", "s3cret-pw"};

  struct Case {
    std::string url;
    const TransferOptions* options;
    TransferError error;
  };
  const TransferOptions none;
  const Case cases[] = {
      {tls.Url("/to-http"), &none, TransferError::InsecureRedirect},
      {tls.Url("/to-http"), &with_login, TransferError::InsecureRedirect},
      {tls.Url("/to-https"), &none, TransferError::None},
      {plain.Url("/redirect-set"), &none, TransferError::None},
  };
  const auto dest = folder_ / "version.txt";
  for (const auto& c : cases) {
    WriteAll(dest, "old");
    const auto r = Download(c.url, dest, *c.options);
    EXPECT_EQ(r.error, c.error) << c.url << ": " << r.message;
    EXPECT_TRUE(ReadAll(dest) == (c.error == TransferError::None ? secret_body : "old")) << c.url;
    std::string body;
    EXPECT_EQ(DownloadToString(c.url, body, *c.options).error, c.error) << c.url;
  }
  const auto refused = Download(tls.Url("/to-http"), dest);
  EXPECT_EQ(refused.response_code, 302);
  EXPECT_THAT(refused.message, HasSubstr(plain.Url("/ok")));
  for (const auto& request : plain.requests()) EXPECT_EQ(request.path, "/redirect-set");

  // Only a certificate the client trusts will do: the newer server's is the trusted one now.
  testing::HttpsServer other([](const std::string&) { return std::string("HTTP/1.1 204 No Content\r\n\r\n"); });
  EXPECT_EQ(Download(tls.Url("/secret"), dest).error, TransferError::Tls);
  EXPECT_TRUE(Download(other.Url("/"), folder_ / "empty").ok());
}

TEST_F(NetTest, UrlsOutsideTheAllowedSchemesOnPortZeroOrWithoutAPathAreRefused) {
  for (const char* url : {"file:///etc/hostname", "gopher://127.0.0.1/x", "scp://127.0.0.1/x", "no url at all", "",
                          "http://127.0.0.1:0/x", "ftp://127.0.0.1:00/P/a.cab", "https://127.0.0.1:x/",
                          "http://127.0.0.1", "ftp://127.0.0.1:2121", "https://127.0.0.1?file=a.cab"}) {
    std::string out;
    EXPECT_EQ(DownloadToString(url, out).error, TransferError::BadUrl) << url;
  }
}

TEST_F(NetTest, CancelAndStallStopATransferAndKeepTheDestination) {
  HttpServer server;
  const auto dest = folder_ / "d.bin";
  WriteAll(dest, "previous");

  TransferOptions cancel;
  cancel.progress = [](std::uint64_t done, std::uint64_t) { return done < 10; };
  TransferOptions stall;
  stall.stall_timeout_ms = 300;
  TransferOptions total;
  total.stall_timeout_ms = 0;
  total.total_timeout_ms = 500;

  const std::pair<const TransferOptions*, TransferError> cases[] = {
      {&cancel, TransferError::Cancelled}, {&stall, TransferError::Timeout}, {&total, TransferError::Timeout}};
  for (const auto& [options, error] : cases) {
    const auto start = Clock::now();
    const auto r = Download(server.Url("/slow"), dest, *options);
    EXPECT_EQ(r.error, error) << r.message;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ReadAll(dest), "previous");
    EXPECT_THAT(NamesIn(folder_), ::testing::ElementsAre("d.bin"));
  }
}

TEST_F(NetTest, UploadPutsTheFileBytes) {
  HttpServer server;
  const auto source = folder_ / "measure.dat";
  const std::string bytes = RandomBytes(300000, 11);
  WriteAll(source, bytes);

  std::uint64_t last_done = 0, last_total = 0;
  TransferOptions options;
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    last_done = done;
    last_total = total;
    return true;
  };
  const auto r = Upload(source, server.Url("/upload"), options);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.response_code, 201);
  EXPECT_EQ(last_done, bytes.size());
  EXPECT_EQ(last_total, bytes.size());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].path, "/upload");
  EXPECT_EQ(requests[0].body, bytes);

  const auto refused = Upload(source, server.Url("/elsewhere"));
  EXPECT_EQ(refused.error, TransferError::HttpStatus);
  EXPECT_EQ(refused.response_code, 403);

  const int before = server.connections();
  EXPECT_EQ(Upload(folder_ / "absent.dat", server.Url("/upload")).error, TransferError::LocalFile);
  EXPECT_EQ(Upload(folder_, server.Url("/upload")).error, TransferError::LocalFile);
  EXPECT_EQ(server.connections(), before);
}

TEST_F(NetTest, TransfersRunSideBySideOnWorkerThreads) {
  HttpServer server;
  std::vector<std::string> bodies(4);
  std::vector<TransferError> errors(4, TransferError::Protocol);
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    workers.emplace_back([&, i] { errors[i] = DownloadToString(server.Url("/ok"), bodies[i]).error; });
  for (auto& w : workers) w.join();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(errors[i], TransferError::None);
    EXPECT_EQ(bodies[i], server.ok_body);
  }
}

// ---- FTP -----------------------------------------------------------------------------

// Passive-mode FTP with just the commands a download and an upload use. It refuses TLS.
class FtpServer {
 public:
  FtpServer() : server_([this](int fd, Clock::time_point deadline) { Serve(fd, deadline); }) {}

  int port() const { return server_.port(); }
  std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(port()) + path; }
  void Put(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    files_[name] = bytes;
  }
  std::optional<std::string> Get(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(name);
    return it == files_.end() ? std::nullopt : std::optional(it->second);
  }
  std::vector<std::string> commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  std::atomic<bool> refuse_login{false};

 private:
  void Serve(int fd, Clock::time_point deadline) {
    deadline = std::min(deadline, Clock::now() + std::chrono::seconds(10));
    testing::SendAll(fd, "220 ready\r\n");
    std::string buffer;
    int data_listen = -1;
    while (auto line = testing::ReceiveUntil(fd, buffer, "\r\n", deadline)) {
      line->erase(line->size() - 2);
      {
        std::lock_guard lock(mutex_);
        commands_.push_back(*line);
      }
      const auto space = line->find(' ');
      const std::string verb = line->substr(0, space);
      std::string arg = space == std::string::npos ? "" : line->substr(space + 1);
      if (!arg.empty() && arg[0] == '/') arg.erase(0, 1);
      std::string reply;
      if (verb == "USER" && refuse_login) {
        reply = "530 Login incorrect.";
      } else if (verb == "USER") {
        reply = "331 password please";
      } else if (verb == "PASS") {
        reply = "230 logged in";
      } else if (verb == "PWD") {
        reply = "257 \"/\"";
      } else if (verb == "TYPE" || verb == "CWD") {
        reply = "200 ok";
      } else if (verb == "EPSV" || verb == "PASV") {
        if (data_listen >= 0) close(data_listen);
        int port = 0;
        data_listen = testing::ListenLoopback(port);
        reply = verb == "EPSV" ? "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)"
                               : "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                                     std::to_string(port % 256) + ")";
      } else if (verb == "SIZE") {
        const auto file = Get(arg);
        reply = file ? "213 " + std::to_string(file->size()) : "550 no such file";
      } else if (verb == "RETR" || verb == "STOR") {
        const auto file = Get(arg);
        if (verb == "RETR" && !file) {
          reply = "550 no such file";
        } else {
          testing::SendAll(fd, "150 opening data connection\r\n");
          const int data = testing::AcceptBefore(data_listen, deadline);
          if (verb == "RETR") {
            testing::SendAll(data, *file);
          } else {
            std::string received;
            testing::ReceiveCount(data, received, std::string::npos, deadline);
            Put(arg, received);
          }
          if (data >= 0) close(data);
          reply = "226 transfer complete";
        }
      } else if (verb == "QUIT") {
        testing::SendAll(fd, "221 bye\r\n");
        break;
      } else {
        reply = "502 not implemented";  // AUTH among them: this server has no TLS
      }
      testing::SendAll(fd, reply + "\r\n");
    }
    if (data_listen >= 0) close(data_listen);
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> commands_;
  LoopbackServer server_;
};

TEST_F(NetTest, AnonymousFtpDownloadsAndUploads) {
  FtpServer server;
  const std::string bytes = RandomBytes(70000, 5);
  server.Put("update.cab", bytes);

  const auto dest = folder_ / "update.cab";
  const auto r = Download(server.Url("/update.cab"), dest);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(ReadAll(dest), bytes);

  WriteAll(dest, "kept");
  const auto missing = Download(server.Url("/missing.cab"), dest);
  EXPECT_EQ(missing.error, TransferError::HttpStatus) << missing.message;
  EXPECT_EQ(missing.response_code, 550);
  EXPECT_EQ(ReadAll(dest), "kept");
  EXPECT_THAT(NamesIn(folder_), ::testing::ElementsAre("update.cab"));

  const auto source = folder_ / "report.txt";
  WriteAll(source, "uploaded by ftp");
  const auto up = Upload(source, server.Url("/report.txt"));
  ASSERT_TRUE(up.ok()) << up.message;
  EXPECT_EQ(server.Get("report.txt"), "uploaded by ftp");
}

// The log-in is part of the connection: a server that refuses it was not reached.
TEST_F(NetTest, ARefusedFtpLoginIsAFailedConnection) {
  FtpServer server;
  server.Put("update.cab", "x");
  server.refuse_login = true;
  const auto dest = folder_ / "update.cab";
  WriteAll(dest, "kept");
  std::int64_t seconds = 0;
  const TransferResult results[] = {Download(server.Url("/update.cab"), dest),
                                    FileTime(server.Url("/update.cab"), seconds)};
  for (const auto& r : results) {
    EXPECT_EQ(r.error, TransferError::Connect) << r.message;
    EXPECT_EQ(r.response_code, 530);
  }
  EXPECT_EQ(ReadAll(dest), "kept");
}

TEST_F(NetTest, FtpLoginRequiresTls) {
  FtpServer server;
  server.Put("update.cab", "x");
  TransferOptions with_login;
  with_login.credentials = Credentials{"painter", "s3cret-pw"};
  const auto dest = folder_ / "update.cab";
  const TransferResult results[] = {
      Download(server.Url("/update.cab"), dest, with_login),
      Download("ftp://painter:s3cret-pw@127.0.0.1:" + std::to_string(server.port()) + "/update.cab", dest),
  };
  for (const auto& r : results) {
    EXPECT_EQ(r.error, TransferError::Tls) << r.message;
    EXPECT_THAT(r.message, Not(HasSubstr("s3cret-pw")));
  }
  EXPECT_FALSE(stdfs::exists(dest));
  const auto commands = server.commands();
  ASSERT_FALSE(commands.empty());
  for (const auto& c : commands) {
    EXPECT_EQ(c.rfind("AUTH ", 0), 0u) << "sent before TLS: " << c;
    EXPECT_THAT(c, Not(HasSubstr("s3cret-pw")));
  }
}

}  // namespace
}  // namespace platform::net
