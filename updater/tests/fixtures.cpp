/*
 * Gives the updater tests real files, sockets and processes: data folders and signed cabinets on
 * disk, HTTP and FTP servers on the loopback address, and a stub program whose log tells how it
 * was treated. A cabinet has to be written first, then signed, then put on a server, because the
 * signature is made from the file and the servers keep copies of the bytes. In each server the
 * test fills a map that connection handlers read, so one mutex guards the map and the recorded
 * requests; replies are sent from local copies with the mutex free.
 */
#include "updater/tests/fixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/data/records/file_utilities.h"
#include "platform/cab/tests/raw_cabinet.h"
#include "updater/test_build.h"

namespace updater::testing {

using platform::net::testing::Clock;
using platform::net::testing::ReceiveUntil;
using platform::net::testing::SendAll;

// A file that cannot be opened reads as an empty string, so a log that was not written yet looks
// like an empty log to the callers.
std::string ReadAll(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Missing parent folders are made first and an existing file is replaced. Binary mode keeps "\r\n"
// as given, which the version files depend on.
void WriteAll(const stdfs::path& p, const std::string& bytes) {
  stdfs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::map<std::string, std::string> Tree(const stdfs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // Without this check the directory iterator would throw for a missing root; the caller gets an
  // empty map instead.
  if (!stdfs::exists(root, ec)) return out;
  for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator(); ++it) {
    const auto rel = it->path().lexically_relative(root).generic_string();
    // Links are tested first because is_directory() follows them: a link to a folder would
    // otherwise be recorded as a plain folder, and a link to a file by its target's content.
    if (it->is_symlink())
      out[rel] = "<link>";
    else if (it->is_directory())
      out[rel] = "<dir>";
    else
      out[rel] = ReadAll(it->path());
  }
  return out;
}

namespace {
SecretKey KeyOf(const char* seed) {
  PublicKey pk;
  SecretKey sk;
  if (!KeyPairFromSeed(seed, pk, sk)) throw std::runtime_error("no key");
  return sk;
}
}  // namespace

SecretKey TestKey() { return KeyOf(testbuild::kTestSeedHex); }
// A well-formed key from another seed: signing with it works, so a refusal comes from the choice
// of trusted keys and not from a broken signature.
SecretKey ForeignKey() { return KeyOf("ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100"); }
PublicKey TestPublicKey() {
  PublicKey pk;
  SecretKey sk;
  KeyPairFromSeed(testbuild::kTestSeedHex, pk, sk);
  return pk;
}

void WriteRawCabinet(const stdfs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  if (!platform::cab::testing::WriteRawCabinet(path, entries))
    throw std::runtime_error("cannot write " + path.string());
}

// Run this after the last intended change to the cabinet. The suffix is added to the whole name,
// so "DataBase.cab" gets "DataBase.cab.sig" beside it.
void Sign(const stdfs::path& cabinet, const std::string& code, const std::string& version, const SecretKey& key) {
  const auto text = SignCabinet(cabinet, code, version, key);
  if (!text) throw std::runtime_error("cannot sign " + cabinet.string());
  WriteAll(cabinet.string() + ".sig", *text);
}

ScratchFolder::ScratchFolder() {
  // mkdtemp overwrites the six X characters in place, so the string has to be writable and path_
  // is taken from it after the call.
  std::string pattern = (stdfs::temp_directory_path() / "updater_test_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() { core::DeleteFolderTree(path_.string()); }

// The contents start with "old" so that a test can tell the installed generation from a cabinet's
// "new" files, also after a backup or a restore.
void MakeDataFolder(const stdfs::path& folder, const std::string& version) {
  WriteAll(folder / "PrimaryData" / "p.dat", "old primary");
  WriteAll(folder / "DataBase" / "db.dat", "old database");
  WriteAll(folder / "DATA" / "d.dat", "old data");
  WriteAll(folder / "KVRUpdate.txt", version);
}

// ---- HTTP ------------------------------------------------------------------------------

HttpFiles::HttpFiles()
    : server_(std::make_unique<platform::net::testing::LoopbackServer>(
          [this](int fd, Clock::time_point deadline) { Serve(fd, deadline); })) {}

// Replaces the whole entry, status included: a path that SetStatus had changed is answered with
// "200 OK" again after the next Put.
void HttpFiles::Put(const std::string& path, std::string body, std::size_t announce_extra) {
  std::lock_guard lock(mutex_);
  files_[path] = {std::move(body), announce_extra};
}

// Keeps the body of a known path; an unknown path gains an entry with an empty body.
void HttpFiles::SetStatus(const std::string& path, std::string status) {
  std::lock_guard lock(mutex_);
  files_[path].status = std::move(status);
}

void HttpFiles::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  files_.erase(path);
}

std::vector<std::string> HttpFiles::Agents() const {
  std::lock_guard lock(mutex_);
  return agents_;
}

std::vector<std::string> HttpFiles::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Handles one request per connection. The client has at most five seconds to send its head, or
// less when the server's own deadline comes first.
void HttpFiles::Serve(int fd, Clock::time_point deadline) {
  std::string buffer;
  const auto head = ReceiveUntil(fd, buffer, "\r\n\r\n", std::min(deadline, Clock::now() + std::chrono::seconds(5)));
  if (!head) return;
  std::istringstream line(*head);
  std::string method, path;
  line >> method >> path;
  File file;
  bool found = false;
  {
    // The lock covers recording and copying the entry, not the sending, so a slow client cannot
    // hold up a test that calls Put or Requests.
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests that end in 404 are counted too.
    requests_.push_back(path);
    // The searched text is 14 characters long, so the value starts at at + 14 and ends at the next
    // line break; searching from at + 2 skips the break that began the match. A request without
    // the header adds nothing to the list.
    if (const auto at = head->find("\r\nUser-Agent: "); at != std::string::npos)
      agents_.push_back(head->substr(at + 14, head->find("\r\n", at + 2) - at - 14));
    if (auto it = files_.find(path); it != files_.end()) file = it->second, found = true;
  }
  if (!found) {
    SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  // With extra = 100 a body of 500 bytes is announced as 600; the connection then closes 100 bytes
  // early, which the client sees as a broken download.
  SendAll(fd, "HTTP/1.1 " + file.status + "\r\nContent-Length: " + std::to_string(file.body.size() + file.extra) +
                  "\r\nConnection: close\r\n\r\n");
  if (method != "HEAD") SendAll(fd, file.body);
}

// ---- FTP -------------------------------------------------------------------------------

FtpFiles::FtpFiles()
    : server_(std::make_unique<platform::net::testing::LoopbackServer>(
          [this](int fd, Clock::time_point deadline) { Serve(fd, deadline); })) {}

void FtpFiles::Put(const std::string& path, std::string body, std::int64_t mtime) {
  std::lock_guard lock(mutex_);
  files_[path] = {std::move(body), mtime};
}

std::vector<std::string> FtpFiles::Retrieved() const {
  std::lock_guard lock(mutex_);
  return retrieved_;
}

std::vector<std::string> FtpFiles::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void FtpFiles::RefuseLogins() {
  std::lock_guard lock(mutex_);
  refuse_logins_ = true;
}

// Runs one control connection. The current folder and the data channel belong to this session,
// while files and recorded commands are shared. The time limit is fixed once, so ten seconds bound
// the whole session and not a single command.
void FtpFiles::Serve(int fd, Clock::time_point deadline) {
  const auto limit = std::min(deadline, Clock::now() + std::chrono::seconds(10));
  std::string buffer, cwd;
  int passive = -1;
  int active_port = 0;  // the client's port after EPRT or PORT
  const auto reply = [&](const std::string& text) { SendAll(fd, text + "\r\n"); };
  // Returns the map key, or an empty string when there is no such file. With "P" as current
  // folder, "x.cab" and "/P/x.cab" both find "P/x.cab".
  const auto lookup = [&](const std::string& name, File& out) {
    const std::string full = name.rfind('/', 0) == 0 ? name.substr(1) : (cwd.empty() ? name : cwd + "/" + name);
    std::lock_guard lock(mutex_);
    const auto it = files_.find(full);
    if (it == files_.end()) return std::string();
    out = it->second;
    return full;
  };
  reply("220 loopback ftp");
  while (true) {
    const auto line = ReceiveUntil(fd, buffer, "\r\n", limit);
    if (!line) break;
    const std::string text = line->substr(0, line->size() - 2);
    {
      std::lock_guard lock(mutex_);
      // Each command line is kept as received, log-ins included, so a test can search the list for
      // a password that should not have been sent.
      commands_.push_back(text);
    }
    const std::string verb = text.substr(0, text.find(' '));
    const std::string arg = text.find(' ') == std::string::npos ? "" : text.substr(text.find(' ') + 1);
    File file;
    const bool refuse = [&] {
      std::lock_guard lock(mutex_);
      return refuse_logins_;
    }();
    if (verb == "USER" && refuse)
      reply("530 Login incorrect.");
    else if (verb == "USER")
      reply("331 any password");
    else if (verb == "PASS")
      reply("230 logged in");
    else if (verb == "PWD")
      reply("257 \"/\"");
    else if (verb == "CWD")
      cwd = cwd.empty() ? arg : cwd + "/" + arg, reply("250 ok");
    else if (verb == "TYPE")
      reply("200 ok");
    else if (verb == "REST")
      reply("350 ok");
    else if (verb == "EPRT") {
      // "|1|127.0.0.1|port|"
      const auto parts = [&] {
        std::vector<std::string> p;
        std::stringstream in(arg.substr(1));
        for (std::string piece; std::getline(in, piece, arg[0]);) p.push_back(piece);
        return p;
      }();
      active_port = parts.size() >= 3 ? std::stoi(parts[2]) : 0;
      reply(active_port > 0 ? "200 ok" : "501 bad EPRT");
    } else if (verb == "PORT") {
      // PORT sends the port as two bytes: 8,73 means 8 * 256 + 73 = 2121.
      int h1, h2, h3, h4, p1, p2;
      active_port =
          std::sscanf(arg.c_str(), "%d,%d,%d,%d,%d,%d", &h1, &h2, &h3, &h4, &p1, &p2) == 6 ? p1 * 256 + p2 : 0;
      reply(active_port > 0 ? "200 ok" : "501 bad PORT");
    } else if (verb == "EPSV" || verb == "PASV") {
      int port = 0;
      // A listener left from an earlier EPSV or PASV is closed first, or its descriptor would be
      // lost.
      if (passive >= 0) ::close(passive);
      passive = platform::net::testing::ListenLoopback(port);
      if (verb == "EPSV")
        reply("229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
      else
        reply("227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," + std::to_string(port % 256) +
              ")");
    } else if (verb == "SIZE") {
      if (lookup(arg, file).empty())
        reply("550 no such file");
      else
        reply("213 " + std::to_string(file.body.size()));
    } else if (verb == "MDTM") {
      if (lookup(arg, file).empty()) {
        reply("550 no such file");
      } else {
        // MDTM answers in UTC, so the stamp is made with gmtime_r; an mtime of 0 gives
        // 19700101000000.
        const std::time_t t = static_cast<std::time_t>(file.mtime);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
        reply(std::string("213 ") + stamp);
      }
    } else if (verb == "RETR") {
      const std::string full = lookup(arg, file);
      if (full.empty() || (passive < 0 && active_port == 0)) {
        reply("550 no such file");
        continue;
      }
      reply("150 opening data connection");
      int data = -1;
      // A waiting passive listener is preferred to an active port. Whichever is used is cleared,
      // so the next RETR needs a new EPSV, PASV, EPRT or PORT.
      if (passive >= 0) {
        data = platform::net::testing::AcceptBefore(passive, limit);
        ::close(passive);
        passive = -1;
      } else {
        data = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(active_port));
        // Connects to loopback whatever address the client named; only the port is taken from its
        // command.
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(data, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) ::close(data), data = -1;
        active_port = 0;
      }
      if (data >= 0) {
        SendAll(data, file.body);
        ::close(data);
      }
      {
        // Recorded before the 226 is sent, so a client that has seen the transfer finish can rely
        // on the path being in Retrieved().
        std::lock_guard lock(mutex_);
        retrieved_.push_back(full);
      }
      reply("226 done");
    } else if (verb == "QUIT") {
      reply("221 bye");
      break;
    } else {
      reply("502 not implemented");
    }
  }
  if (passive >= 0) ::close(passive);
}

// ---- the stand-in main program ---------------------------------------------------------

StubMain::StubMain(const stdfs::path& root, bool ignore_quit) : root_(root) {
  platform::process::StartOptions options;
  options.extra_env.emplace_back("ORBANTH_ROOT", root.string());
  std::vector<std::string> args = {"--root", root.string(), "--edition", "5"};
  if (ignore_quit) args.push_back("--ignore-quit");
  process_ = platform::process::Process::Start(UPDATER_STUB_MAIN, args, options);
  if (!process_) return;
  const int pid = process_->pid();
  // pid_ is set only once the log holds this very pid, so started() means the program has written
  // its start line; an older line in the same log does not count.
  if (WaitFor([&] {
        const auto pids = StartedPids(Log());
        return std::find(pids.begin(), pids.end(), pid) != pids.end();
      }))
    pid_ = pid;
}

StubMain::~StubMain() {
  // Ends just the process started here. Copies that the updater restarted have other pids and are
  // left to EndStub.
  if (process_ && process_->Running()) process_->Terminate(2000);
}

bool StubMain::Running() { return process_ && process_->Running(); }

std::string StubMain::Log() const { return ReadAll(root_ / "stub.log"); }

std::int64_t LocalSeconds(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // A negative value lets mktime decide whether summer time applied on that date.
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

std::vector<int> StartedPids(const std::string& log) {
  std::vector<int> pids;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("start pid=", 0) == 0) pids.push_back(std::stoi(line.substr(10)));
  return pids;
}

void EndStub(int pid, int signal) {
  // The test keeps 0 and negative numbers from kill(), which would take them as process groups.
  if (pid > 0) ::kill(pid, signal);
}

}  // namespace updater::testing
