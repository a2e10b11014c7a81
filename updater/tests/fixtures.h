#pragma once
// Test fixtures of the updater: a data folder with its content, cabinets and signatures,
// a loopback HTTP and FTP server, and the stand-in main program.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/tests/loopback_server.h"
#include "platform/process/process.h"
#include "updater/signing.h"

namespace updater::testing {

namespace stdfs = std::filesystem;

std::string ReadAll(const stdfs::path& p);
void WriteAll(const stdfs::path& p, const std::string& bytes);
// Every entry below `root` (folders marked "<dir>") with file contents, links as "<link>".
std::map<std::string, std::string> Tree(const stdfs::path& root);

// The key the test build trusts, and one nobody trusts.
SecretKey TestKey();
SecretKey ForeignKey();
PublicKey TestPublicKey();

// A cabinet of (name, content) entries through the cabinet library itself, so that names
// a careful packer refuses ("..\\x") can be stored.
void WriteRawCabinet(const stdfs::path& path, const std::vector<std::pair<std::string, std::string>>& entries);
// Signs the cabinet for the server code and version into "<cabinet>.sig".
void Sign(const stdfs::path& cabinet, const std::string& code, const std::string& version,
          const SecretKey& key = TestKey());

// A fresh folder under the temporary folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const stdfs::path& path() const { return path_; }

 private:
  stdfs::path path_;
};

// A data folder holding PrimaryData, DataBase and DATA with one file each and the version
// file, as installed at `version`.
void MakeDataFolder(const stdfs::path& folder, const std::string& version);

// Serves fixed files over HTTP/1.1; a file can announce more bytes than it sends.
class HttpFiles {
 public:
  HttpFiles();
  void Put(const std::string& path, std::string body, std::size_t announce_extra = 0);
  void Remove(const std::string& path);
  // The status line a file is answered with ("200 OK" unless set).
  void SetStatus(const std::string& path, std::string status);
  int port() const { return server_->port(); }
  std::vector<std::string> Requests() const;
  // The User-Agent of every request, in order.
  std::vector<std::string> Agents() const;

 private:
  struct File {
    std::string body;
    std::size_t extra = 0;
    std::string status = "200 OK";
  };
  void Serve(int fd, platform::net::testing::Clock::time_point deadline);
  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  std::vector<std::string> requests_;
  std::vector<std::string> agents_;
  std::unique_ptr<platform::net::testing::LoopbackServer> server_;
};

// An anonymous FTP server: passive and active mode, SIZE, MDTM and RETR of fixed files.
class FtpFiles {
 public:
  FtpFiles();
  // `mtime` in seconds since the epoch, UTC.
  void Put(const std::string& path, std::string body, std::int64_t mtime);
  int port() const { return server_->port(); }
  std::vector<std::string> Retrieved() const;
  std::vector<std::string> Commands() const;
  // Answers every log-in with 530.
  void RefuseLogins();

 private:
  struct File {
    std::string body;
    std::int64_t mtime = 0;
  };
  void Serve(int fd, platform::net::testing::Clock::time_point deadline);
  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  std::vector<std::string> retrieved_;
  std::vector<std::string> commands_;
  bool refuse_logins_ = false;
  std::unique_ptr<platform::net::testing::LoopbackServer> server_;
};

// The stand-in main program running with `root` as drive root; waits for its start line.
class StubMain {
 public:
  explicit StubMain(const stdfs::path& root, bool ignore_quit = false);
  ~StubMain();
  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  bool Running();
  std::string Log() const;

 private:
  stdfs::path root_;
  std::optional<platform::process::Process> process_;
  int pid_ = -1;
};

// Waits (bounded) until `condition` holds; false when it never did.
template <class F>
bool WaitFor(F condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Seconds since the epoch of a local time (the FTP flow's versions are local).
std::int64_t LocalSeconds(int year, int month, int day, int hour, int minute);

// The pids that started in `log` ("start pid=N ...").
std::vector<int> StartedPids(const std::string& log);
// Ends a stub program by its pid (one the test started, directly or through the updater).
void EndStub(int pid, int signal = 15);

}  // namespace updater::testing
