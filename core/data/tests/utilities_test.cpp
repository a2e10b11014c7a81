/*
 * Runs cabinet packing, URL parsing, the HTTP and FTP transfers and a few display helpers against
 * real files and real sockets. Paths are written in Windows form, and Host() gives the place on
 * the test machine where such a path lives. The transfers talk to small servers on the loopback
 * address, each answering from its own thread while the test thread makes the call. Failures are
 * judged by the result, by the message texts that Shown() returns and, for transfers, by the log
 * file. Globals such as the progress window factory and the connected state are put back in
 * TearDown, since the tests share one process.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/data/diff_library.h"
#include "core/data/display_names.h"
#include "core/data/global_objects.h"
#include "core/data/progress_window.h"
#include "core/data/records/cabinet_packing.h"
#include "core/data/records/internet_transfer.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "platform/cab/cab.h"
#include "platform/net/net.h"
#include "platform/net/tests/tls_server.h"

namespace core {
namespace {

class UtilitiesTest : public testing::DataFolderTest {
 protected:
  void TearDown() override {
    // An installed factory can hold pointers to a test's local variables. Resetting it here also
    // covers a test that an ASSERT ended before its own reset.
    ProgressWindows().Reset();
    DataFolderTest::TearDown();
  }
  void Text(const std::string& path, const std::string& text) {
    Put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Returns the names sorted, so the comparisons do not depend on the order of the files inside
  // the cabinet.
  std::vector<std::string> Names(const std::string& cabinet) {
    std::vector<platform::cab::CabEntry> entries;
    EXPECT_TRUE(platform::cab::List(Host(cabinet), entries).ok);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(UtilitiesTest, APackedFolderNamesItsFilesRelativeToTheFolder) {
  std::filesystem::create_directories(Host("D:\\Backup"));
  Text("D:\\Data\\DataBaseU\\DBH.dat", "header");
  Text("D:\\Data\\DataBaseU\\Img\\a.bmp", "image");
  std::vector<std::string> steps;
  // Whether the cabinet is being written as the window names a file: the file is being compressed.
  std::vector<bool> writing;
  // True while the backup folder holds a file whose name begins with ".user.cab.tmp-"; rfind with
  // position 0 tests for a prefix.
  auto being_written = [&] {
    for (const auto& e : std::filesystem::directory_iterator(Host("D:\\Backup")))
      if (e.path().filename().string().rfind(".user.cab.tmp-", 0) == 0) return true;
    return false;
  };
  // Logs each step as "name percent" and then calls `seen`, which looks at the folder at that very
  // moment. The log pointer refers to the test's own vector, so the window must not outlive the
  // test.
  struct Window : ProgressWindow {
    std::vector<std::string>* log;
    std::function<void()> seen;
    bool SetProgress(std::string_view t, int percent) override {
      log->push_back(std::string(t) + " " + std::to_string(percent));
      seen();
      return true;
    }
    void Close() override { log->push_back("closed"); }
  };
  struct Windows : ProgressWindowFactory {
    std::vector<std::string>* log;
    std::function<void()> seen;
    // The opening text is logged as well, so the log shows the whole life of a window: opened, one
    // line for each file, closed.
    std::unique_ptr<ProgressWindow> Open(std::string_view text) override {
      auto w = std::make_unique<Window>();
      w->log = log;
      w->seen = seen;
      log->push_back(std::string(text));
      return w;
    }
  };
  auto windows = std::make_shared<Windows>();
  windows->log = &steps;
  // Runs inside the pack, once for each progress call, so two files give two entries.
  windows->seen = [&] { writing.push_back(being_written()); };
  ASSERT_TRUE(ProgressWindows().Install(windows));
  ASSERT_EQ(CompressToCab("D:\\Data\\DataBaseU", "D:\\Backup\\user.cab"), 1);
  ProgressWindows().Reset();
  EXPECT_EQ(Names("D:\\Backup\\user.cab"), (std::vector<std::string>{"DBH.dat", "Img\\a.bmp"}));
  // The percentage is the share of files already finished: 0 of 2 gives 0 and 1 of 2 gives 50. By
  // size the second would be 6 of 11 bytes, or 54.
  EXPECT_EQ(steps, (std::vector<std::string>{"Compressing user.cab", "DBH.dat 0", "Img\\a.bmp 50", "closed"}));
  EXPECT_EQ(writing, (std::vector<bool>{true, true}));
  EXPECT_FALSE(being_written()) << "the temporary became the cabinet";
  EXPECT_TRUE(platform::cab::Test(Host("D:\\Backup\\user.cab")).ok);

  // With a single file as the source, the stored name is the bare file name without its folder.
  ASSERT_EQ(CompressToCab("D:\\Data\\DataBaseU\\DBH.dat", "D:\\Backup\\one.cab"), 1);
  EXPECT_EQ(Names("D:\\Backup\\one.cab"), std::vector<std::string>{"DBH.dat"});
  EXPECT_TRUE(Shown().empty());
  CabinetInformation info;
  EXPECT_EQ(IsCabinetFile("D:\\Backup\\user.cab", &info), 1);
  EXPECT_EQ(info.file_count, 2);
  // The information pointer may be null; a plain data file is simply answered with 0.
  EXPECT_EQ(IsCabinetFile("D:\\Data\\DataBaseU\\DBH.dat", nullptr), 0);
}

TEST_F(UtilitiesTest, AFailedPackLeavesTheEarlierCabinet) {
  std::filesystem::create_directories(Host("D:\\Backup"));
  Text("D:\\Data\\a.dat", "a");
  // The first message, if there is one, is streamed into the assertion, so a failed set-up
  // explains itself.
  ASSERT_EQ(FilesToCab({"D:\\Data\\a.dat"}, "D:\\Backup\\b.cab", 8), 1) << (Shown().empty() ? "" : Shown()[0]);
  const auto before = Bytes("D:\\Backup\\b.cab");
  // The first file is fine and the second is missing. The pack fails as a whole, and the cabinet
  // from the earlier run must keep the same bytes.
  EXPECT_EQ(FilesToCab({"D:\\Data\\a.dat", "D:\\Data\\gone.dat"}, "D:\\Backup\\b.cab", 8), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"[FilesToCab] FciAddFile failed. File=D:\\Data\\gone.dat"});
  EXPECT_EQ(Bytes("D:\\Backup\\b.cab"), before);
  // A cabinet that cannot be created is named by the library's error text, not a host message.
  EXPECT_EQ(FilesToCab({"D:\\Data\\a.dat"}, "D:\\Nowhere\\b.cab", 8), 0);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1], "[FilesToCab] FciFlushCabinet failed with error: Could not create cabinet file");
  // A code outside the table gets the fallback text, and the code 9 next to it a real entry. The
  // same pair is checked for the unpacking names with 12 and 11.
  EXPECT_EQ(FciErrorText(42), "Unknown error");
  EXPECT_EQ(FciErrorText(9), "Data-size or file-count exceeded CAB format limits");
  EXPECT_EQ(FdiErrorName(12), "UNKOWN_ERROR");
  EXPECT_EQ(FdiErrorName(11), "FDIERROR_USER_ABORT");
  EXPECT_EQ(FdiErrorText(2), "Not a cabinet");
}

// A pack that cannot have its temporary (no descriptor left) fails as the context is created,
// before any file is looked at; the cabinet's folder not being there is the flush's failure.
TEST_F(UtilitiesTest, APackWithoutItsTemporaryFailsAtCreation) {
  std::filesystem::create_directories(Host("D:\\Backup"));
  Text("D:\\Data\\a.dat", "a");
  ASSERT_EQ(FilesToCab({"D:\\Data\\a.dat"}, "D:\\Backup\\warm.cab", 8), 1);  // the library's set-up done
  // Under the sanitizers the first check of a virtual call reads its object through a pipe,
  // which needs descriptors: the prompter is called once before none are left.
  platform::prompt::MessageBox("warm", "", platform::prompt::MB_OK);
  prompter_->Clear();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup() returns the lowest free descriptor number. If that is 9, the numbers 0 to 8 are all in
  // use, and a limit of 9 allows nothing above 8, so the next open must fail. The duplicate is
  // closed again because only its number is needed.
  const int lowest_free = ::dup(0);
  ASSERT_GE(lowest_free, 0);
  ::close(lowest_free);
  rlimit none_left = saved;
  none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none_left), 0);
  // The result is kept in a variable and judged after the limit is restored, because the checks
  // below open files and folders themselves.
  const int packed = FilesToCab({"D:\\Data\\a.dat"}, "D:\\Backup\\c.cab", 8);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(packed, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"[FilesToCab] FciCreate Failed. ErrorCode 4"});
  EXPECT_FALSE(std::filesystem::exists(Host("D:\\Backup\\c.cab")));
  // Counts what is in the folder: warm.cab alone, so neither c.cab nor a temporary was left
  // behind.
  std::size_t left = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Host("D:\\Backup"))) ++left;
  EXPECT_EQ(left, 1u) << "nothing but the first cabinet";
}

TEST(ParseUrlTest, SchemesPortsAndPaths) {
  std::string host;
  std::uint16_t port = 0;
  int scheme = 0;
  // Starts at a value that none of the URLs gives, so a path offset that was not written would be
  // noticed.
  std::size_t path = 99;
  ASSERT_EQ(ParseUrl("FTP://files.example:2121/in/x.dat", host, port, scheme, path), 1);
  EXPECT_EQ(scheme, kSchemeFtp);
  EXPECT_EQ(port, 2121);
  EXPECT_EQ(host, "files.example");
  EXPECT_EQ(path, 24u);
  ASSERT_EQ(ParseUrl("http://example.org", host, port, scheme, path), 1);
  EXPECT_EQ(port, 80);
  EXPECT_EQ(path, 0u);
  // Without a port in the URL the scheme supplies it, 443 here and 80 for HTTP above. A port that
  // is written but zero or empty makes the whole URL invalid.
  EXPECT_EQ(ParseUrl("https://h/p", host, port, scheme, path), 1);
  EXPECT_EQ(port, 443);
  EXPECT_EQ(ParseUrl("http://h:0/p", host, port, scheme, path), 0);
  EXPECT_EQ(ParseUrl("http://h:/p", host, port, scheme, path), 0);
  EXPECT_EQ(ParseUrl("sftp://h/p", host, port, scheme, path), 0);
}

// Answers every connection with one fixed HTTP response.
// A server on a free loopback port that hands each connection to `serve` on a thread of its
// own, until it is destroyed.
class LoopbackServer {
 public:
  // The address is left with port 0, so the system picks a free port, and getsockname() then tells
  // which. The socket is listening before the constructor returns, so a client may connect at
  // once.
  explicit LoopbackServer(std::function<void(int)> serve) : serve_(std::move(serve)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 4);
    // One thread accepts and serves in turn: a second connection waits in the backlog until
    // `serve_` has returned for the first.
    thread_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        // stop_ is looked at after accept() returns, because the connection that woke it may be
        // the destructor's own. That one is closed without being served.
        if (c < 0 || stop_) {
          if (c >= 0) ::close(c);
          return;
        }
        serve_(c);
        ::close(c);
      }
    });
  }
  // Sets the flag first, then wakes the blocked accept() by a shutdown and by a connection to its
  // own port, so the thread finds stop_ set whichever of the two reaches it. A connection still
  // being served delays the join until `serve_` returns.
  ~LoopbackServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    const int poke = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port_));
    ::connect(poke, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::close(poke);
    // The thread is joined before the listening socket is closed, so it cannot call accept() on a
    // number that has been given to another file.
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  std::function<void(int)> serve_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Answers every request with one fixed response.
class FixedHttpServer {
 public:
  explicit FixedHttpServer(std::string response)
      : response_(std::move(response)), server_([this](int c) {
          char buffer[4096];
          std::string request;
          // The request may arrive in pieces, so it is collected until the blank line that ends
          // the head. A body is not waited for. If the client closes early, what has arrived is
          // kept and the response is still sent.
          while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
          }
          {
            // Stored before the response goes out, so a caller that has received its answer finds
            // this request in Request().
            const std::lock_guard<std::mutex> lock(mutex_);
            request_ = request;
          }
          ::send(c, response_.data(), response_.size(), MSG_NOSIGNAL);
        }) {}
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_.port()) + path; }
  // The last request's head.
  std::string Request() const {
    // The server's thread writes the string while the test thread may read it, hence the lock and
    // the returned copy.
    const std::lock_guard<std::mutex> lock(mutex_);
    return request_;
  }

 private:
  std::string response_;
  mutable std::mutex mutex_;
  std::string request_;
  // Must stay the last member. Its thread uses the ones above, so they have to be constructed
  // before it starts and destroyed after its destructor has joined it.
  LoopbackServer server_;
};

// A passive FTP server of one file with a fixed last-write time (MDTM), for the time stamp;
// every other file is missing. `refuse_login` answers the log-in with 530.
class TimeStampFtpServer {
 public:
  explicit TimeStampFtpServer(std::string file, bool refuse_login = false)
      : file_(std::move(file)), refuse_login_(refuse_login), server_([this](int c) {
          // A receive gives up after five seconds. Without the limit, a client that keeps the
          // connection open in silence would block the server's destructor in its join.
          timeval limit{5, 0};
          ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
          Serve(c);
        }) {}
  std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(server_.port()) + path; }

 private:
  static void Say(int c, const std::string& line) {
    const std::string text = line + "\r\n";
    ::send(c, text.data(), text.size(), MSG_NOSIGNAL);
  }
  // Answers commands until QUIT, a closed connection or the time limit. No command that opens a
  // data connection is known here, so those get 502 and any transfer of a file's contents fails
  // after a good log-in. CWD accepts any folder, and a file is recognised by its bare name.
  void Serve(int c) {
    Say(c, "220 ready");
    std::string buffer;
    char chunk[512];
    for (;;) {
      // One receive can hold half a command or several, so complete lines are cut from the buffer
      // one at a time and the remainder is kept for the next round.
      const auto end = buffer.find("\r\n");
      if (end == std::string::npos) {
        const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        buffer.append(chunk, static_cast<std::size_t>(n));
        continue;
      }
      const std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      const std::string verb = line.substr(0, line.find(' '));
      // A command without a blank, such as PWD or QUIT, is all verb and has an empty argument.
      const std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
      // The refusal has to be tested before the plain USER branch, which would otherwise ask for
      // the password.
      if (verb == "USER" && refuse_login_)
        Say(c, "530 Login incorrect.");
      else if (verb == "USER")
        Say(c, "331 password please");
      else if (verb == "PASS")
        Say(c, "230 logged in");
      else if (verb == "PWD")
        Say(c, "257 \"/\"");
      else if (verb == "CWD")
        Say(c, "250 ok");
      else if (verb == "TYPE")
        Say(c, "200 ok");
      else if (verb == "MDTM")
        Say(c, arg == file_ ? "213 20240131080509" : "550 no such file");
      else if (verb == "SIZE")
        Say(c, arg == file_ ? "213 5" : "550 no such file");
      else if (verb == "REST")
        Say(c, "350 ok");
      else if (verb == "QUIT")
        return Say(c, "221 bye");
      else
        Say(c, "502 not implemented");
    }
  }

  std::string file_;
  bool refuse_login_;
  // Last for the same reason as in the HTTP server: the thread reads file_ and refuse_login_.
  LoopbackServer server_;
};

class TransferTest : public UtilitiesTest {
 protected:
  void SetUp() override {
    UtilitiesTest::SetUp();
    // Network libraries commonly read these variables, and a proxy set on the test machine would
    // draw the loopback requests away from the local servers.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
    // Whatever interfaces the test machine has, it counts as connected unless a case says not.
    platform::net::SetNetworkConnectedForTesting(true);
  }
  void TearDown() override {
    // An empty optional ends the override, so later tests see the machine's real state again.
    platform::net::SetNetworkConnectedForTesting(std::nullopt);
    UtilitiesTest::TearDown();
  }
};

// Without a connection the three transfers stop before anything else with the connected-state
// line, also for a URL that does not parse; a server on this machine needs no connection.
TEST_F(TransferTest, ADisconnectedMachineStopsTheTransfersButReachesItself) {
  platform::net::SetNetworkConnectedForTesting(false);
  Text("C:\\dl\\data.txt", "old");
  std::tm time{};
  EXPECT_EQ(Download("http://example.org/data.txt", "", "", "C:\\dl\\data.txt", "agent", "C:\\dl\\log.txt"), 0);
  EXPECT_EQ(Download("nonsense", "", "", "C:\\dl\\data.txt", "agent", "C:\\dl\\log.txt"), 0);
  EXPECT_EQ(Upload({"C:\\dl\\data.txt"}, "ftp://example.org/in/", "u", "p", "agent", "C:\\dl\\log.txt"), 0);
  EXPECT_EQ(GetRemoteFileTimeStamp("ftp://example.org/x.dat", "", "", time, "agent", "C:\\dl\\log.txt"), 0);
  // The texts are compared exactly, including the blank in the download's line where the other two
  // have an equals sign.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"[Download] InternetGetConnectedState Error 0",
                                               "[Download] InternetGetConnectedState Error 0",
                                               "[Upload] InternetGetConnectedState Error=0",
                                               "[GetRemoteFileTimeStamp] InternetGetConnectedState Error=0"}));
  const auto log = Bytes("C:\\dl\\log.txt");
  EXPECT_NE(std::string(log.begin(), log.end()).find("] [Upload] InternetGetConnectedState Error=0\r\n"),
            std::string::npos);
  const auto kept = Bytes("C:\\dl\\data.txt");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");

  // The override still says disconnected here. Success shows that the loopback address is exempt,
  // and the unchanged count of four that no further message appeared.
  FixedHttpServer local("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nnew body");
  EXPECT_EQ(Download(local.Url("/data.txt"), "", "", "C:\\dl\\data.txt", "agent", "C:\\dl\\log.txt"), 1);
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(TransferTest, ARefusedDownloadLeavesTheOldFile) {
  Text("C:\\dl\\data.txt", "old");
  // The reply has a body of its own, "not found", which must not end up in the local file.
  FixedHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
  EXPECT_EQ(Download(server.Url("/data.txt"), "", "", "C:\\dl\\data.txt", "agent", "C:\\dl\\log.txt"), 0);
  const auto kept = Bytes("C:\\dl\\data.txt");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
  EXPECT_EQ(Shown(), std::vector<std::string>{"[Download] got unsucceeded HTTP ResponseCode:404"});
  const auto log = Bytes("C:\\dl\\log.txt");
  EXPECT_NE(std::string(log.begin(), log.end()).find("ResponseCode:404"), std::string::npos);
}

TEST_F(TransferTest, ADownloadReplacesTheFileAndCredentialsNeverGoInClear) {
  Text("C:\\dl\\data.txt", "old");
  // There is no Content-Length, so the body ends where the server closes the connection, and the
  // download has to accept that as complete.
  FixedHttpServer ok("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nnew body");
  EXPECT_EQ(Download(ok.Url("/data.txt"), "", "", "C:\\dl\\data.txt", "agent", "C:\\dl\\log.txt"), 1);
  const auto got = Bytes("C:\\dl\\data.txt");
  EXPECT_EQ(std::string(got.begin(), got.end()), "new body");
  EXPECT_NE(ok.Request().find("User-Agent: agent\r\n"), std::string::npos) << "the caller's agent name";

  // The server asks for credentials over plain HTTP: they are not sent.
  FixedHttpServer auth(
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n");
  // An empty log path is passed here, so the message list is the only place where the failure is
  // checked.
  EXPECT_EQ(Download(auth.Url("/data.txt"), "user", "secret", "C:\\dl\\data.txt", "agent", ""), 0);
  EXPECT_EQ(Shown().back(), "[Download] got unsucceeded HTTP ResponseCode:401");
  EXPECT_EQ(Upload({"C:\\dl\\data.txt"}, "http://127.0.0.1/in/", "u", "p", "agent", "C:\\dl\\log.txt"), 0);
  EXPECT_EQ(Shown().size(), 1u);  // the HTTP upload is only logged
  // Nothing listens on the port: the connection is what failed, not the put.
  EXPECT_EQ(Upload({"C:\\dl\\data.txt"}, "ftp://127.0.0.1:1/in/", "", "", "agent", "C:\\dl\\log.txt"), 0);
  ASSERT_EQ(Shown().size(), 2u);
  // The number is the network library's own (7: could not connect), not an index of ours.
  EXPECT_EQ(Shown()[1], "[Upload] InternetConnect failed Err=7");
}

TEST_F(UtilitiesTest, GlobalObjectsStartEmptyAndTheLibraryIsAbsent) {
  EXPECT_FALSE(BykDiffCalculationLib::Loaded());
  ASSERT_TRUE(DiffLibraryHolder);
  std::uint8_t result[8] = {};
  // With no library loaded, each forwarding call answers 100, even when its pointers are null.
  EXPECT_EQ(DiffLibraryHolder->CalcDifference(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, result, ""), 100);
  EXPECT_EQ(ForwardCalcSFactors(nullptr, 0, 0, nullptr), 100);
  EXPECT_EQ(DiffLibraryHolder->GetMathVersion(0), 100);
  EXPECT_EQ(DiffLibraryHolder->GetWeightedOptions(1, 0), 100);
  EXPECT_EQ(DiffLibraryHolder->CanCalcSFactors(1, 0), 100);
  EXPECT_TRUE(SideImages[1][3].IsNull());
  EXPECT_TRUE(CarMakerCodes.empty() && GpibMessage.empty() && VrFilePath.empty());
  // The type is the last folder's name in capitals, with or without a closing backslash. A name
  // that is not one of the known types gives an empty string, as SOLVENT shows.
  EXPECT_EQ(PaintTypeOfDataFolder("D:\\Paint\\hydro\\"), "HYDRO");
  EXPECT_EQ(PaintTypeOfDataFolder("D:\\Paint\\2k"), "2K");
  EXPECT_EQ(PaintTypeOfDataFolder("D:\\Paint\\SOLVENT"), "");
}

TEST_F(UtilitiesTest, CoatTypeNamesAndTheUpdateInformation) {
  CurrentWork = 4;
  CurrentLanguage = 0;  // English names; a settings read may have left another language
  // The text is passed by reference and starts with a marker. The two known coat types replace it,
  // while the unknown type 8 returns -1 and leaves the previous text standing.
  std::string text = "kept";
  WorkTable[4].CoatType = 109;
  EXPECT_EQ(CoatTypeDisplayName(text), 5);
  EXPECT_EQ(text, "3 Coat");
  WorkTable[4].CoatType = 205;
  // The language is read at the time of the call, so changing the global between two calls is
  // enough to change the names.
  CurrentLanguage = 5;
  EXPECT_EQ(CoatTypeDisplayName(text), 6);
  EXPECT_EQ(text, "Cソリッド");
  WorkTable[4].CoatType = 8;
  EXPECT_EQ(CoatTypeDisplayName(text), -1);
  EXPECT_EQ(text, "Cソリッド");
  // These globals outlive the test, so they are set back to zero.
  CurrentLanguage = 0;
  WorkTable[4].CoatType = 0;
  CurrentWork = 0;

  // A missing file reads as an empty text, without an error. When the file exists, only its first
  // line counts, with the blanks at both ends removed.
  EXPECT_EQ(ReadUpdateInfoText(), "");
  Text(DataFolder + "\\KVRUpdate.txt", "  Version 2.1 ready  \r\nsecond line\r\n");
  EXPECT_EQ(ReadUpdateInfoText(), "Version 2.1 ready");
}

TEST_F(TransferTest, TheRemoteTimeStampIsTheFtpFilesLastWriteTimeInLocalTime) {
  TimeStampFtpServer server("x.dat");
  std::filesystem::create_directories(Host("C:\\dl"));
  std::tm time{};
  ASSERT_EQ(GetRemoteFileTimeStamp(server.Url("/in/x.dat"), "", "", time, "agent", "C:\\dl\\log.txt"), 1);
  // The server's MDTM reply, 20240131080509, is in UTC. The same moment is built here with
  // timegm() and turned into local time, so the test holds in any time zone; tm_year 124 is 2024
  // and tm_mon 0 is January.
  std::tm utc{};
  utc.tm_year = 124;
  utc.tm_mon = 0;
  utc.tm_mday = 31;
  utc.tm_hour = 8;
  utc.tm_min = 5;
  utc.tm_sec = 9;
  const std::time_t stamp = timegm(&utc);
  std::tm expected{};
  ASSERT_NE(localtime_r(&stamp, &expected), nullptr);
  // Compared as time values, which covers all the date and time fields in one step.
  EXPECT_EQ(std::mktime(&time), std::mktime(&expected));
  EXPECT_EQ(time.tm_min, expected.tm_min);
  EXPECT_TRUE(Shown().empty());

  EXPECT_EQ(GetRemoteFileTimeStamp(server.Url("/in/gone.dat"), "", "", time, "agent", "C:\\dl\\log.txt"), 0);
  ASSERT_EQ(Shown().size(), 1u);
  // The library's number (78: no such remote file), as in every other line, not the reply 550.
  EXPECT_EQ(Shown()[0], "[GetRemoteFileTimeStamp] FtpFindFirstFile Error=78") << Shown()[0];

  // Only FTP is supported: an HTTP URL is logged, not shown; an unknown scheme is shown.
  EXPECT_EQ(GetRemoteFileTimeStamp("http://127.0.0.1/x.dat", "", "", time, "agent", "C:\\dl\\log.txt"), 0);
  EXPECT_EQ(Shown().size(), 1u);
  const auto log = Bytes("C:\\dl\\log.txt");
  EXPECT_NE(std::string(log.begin(), log.end()).find("] [GetRemoteFileTimeStamp] only support FTP now\r\n"),
            std::string::npos);
  EXPECT_EQ(GetRemoteFileTimeStamp("sftp://h/x.dat", "", "", time, "agent", ""), 0);
  EXPECT_EQ(Shown().back(), "[GetRemoteFileTimeStamp] ParseUrl failed sftp://h/x.dat ");
}

// The upload logs in before its first file, so an empty list fails on a server that cannot be
// reached or refuses the log-in. A server that takes the log-in but no data connection fails
// each put instead, which names the remote file the folder gives it.
TEST_F(TransferTest, AnUploadLogsInFirstAndNamesTheRemoteFileByTheFolder) {
  // The two servers differ only in their answer to USER, so the different results below come from
  // the log-in alone.
  TimeStampFtpServer server("x.dat"), refusing("x.dat", true);
  EXPECT_EQ(Upload({}, server.Url("/in/"), "", "", "agent", ""), 1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Upload({}, refusing.Url("/in/"), "", "", "agent", ""), 0);
  EXPECT_EQ(Upload({}, "ftp://127.0.0.1:1/in/", "", "", "agent", ""), 0);
  ASSERT_EQ(Shown().size(), 2u);
  // Only the beginning is compared, leaving the number for a refused log-in open; the unreachable
  // port below is held to an exact 7.
  EXPECT_EQ(Shown()[0].rfind("[Upload] InternetConnect failed Err=", 0), 0u) << Shown()[0];
  EXPECT_EQ(Shown()[1], "[Upload] InternetConnect failed Err=7");

  Text("C:\\dl\\a.dat", "a");
  Text("C:\\dl\\b.dat", "b");
  // The folder's leading slash is dropped and a missing closing slash is added, so "/in/" and
  // "/in" name the same remote file. Without any path the file is placed directly under "/".
  struct Case {
    std::string path, remote;
  } cases[] = {{"/in/", "in/a.dat"}, {"/in", "in/a.dat"}, {"", "/a.dat"}};
  for (const Case& c : cases) {
    // Two files are offered each time, but the message must name the first. With the two messages
    // from above, three uploads make five in all; trying the second file as well would make eight.
    EXPECT_EQ(Upload({"C:\\dl\\a.dat", "C:\\dl\\b.dat"}, server.Url(c.path), "", "", "agent", ""), 0);
    const std::string shown = Shown().back();
    EXPECT_EQ(shown.rfind("[Upload] FTP upload Failed LastErr=", 0), 0u) << shown;
    EXPECT_NE(shown.find(", Local=C:\\dl\\a.dat, Remote=" + c.remote), std::string::npos) << c.path << ": " << shown;
  }
  EXPECT_EQ(Shown().size(), 5u) << "the first failed put ends the upload";
}

// A refused FTP log-in is the connection's failure; an https download that the server sends
// to plain http stops there, as a request that could not be sent.
TEST_F(TransferTest, ARefusedLogInFailsTheConnectionAndHttpsNeverFallsBackToHttp) {
  Text("C:\\dl\\data.txt", "old");
  TimeStampFtpServer refusing("x.dat", true);
  std::tm time{};
  EXPECT_EQ(GetRemoteFileTimeStamp(refusing.Url("/x.dat"), "", "", time, "agent", ""), 0);
  EXPECT_EQ(Download(refusing.Url("/x.dat"), "", "", "C:\\dl\\data.txt", "agent", ""), 0);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0].rfind("[GetRemoteFileTimeStamp] InternetConnect Error=", 0), 0u) << Shown()[0];
  EXPECT_EQ(Shown()[1].rfind("[Download] InternetConnect Error=", 0), 0u) << Shown()[1];

  // This server would answer with a new body, so following the redirect would show twice: in its
  // recorded request and in the changed file.
  FixedHttpServer plain("HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\nnew body");
  // The redirect's lambda refers to `plain`, which is declared first and so is still there until
  // the HTTPS server has gone.
  platform::net::testing::HttpsServer tls([&](const std::string&) {
    return "HTTP/1.1 302 Found\r\nLocation: " + plain.Url("/data.txt") +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  });
  EXPECT_EQ(Download(tls.Url("/data.txt"), "", "", "C:\\dl\\data.txt", "agent", ""), 0);
  // One request proves that the TLS connection worked and the redirect was delivered, so the
  // failure lies in following it and not in reaching the server.
  EXPECT_EQ(tls.requests(), 1);
  EXPECT_EQ(Shown().back().rfind("[Download] HttpSendRequest Error=", 0), 0u) << Shown().back();
  EXPECT_EQ(plain.Request(), "");
  const auto kept = Bytes("C:\\dl\\data.txt");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
}

}  // namespace
}  // namespace core
