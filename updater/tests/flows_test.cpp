/*
 * Runs the whole updater through RunUpdater against loopback servers, a real stub program and
 * scripted answers, and judges it by exit code, box texts, log and folder content. FlowTest builds
 * the surroundings afresh for each test; a test then arranges the server files, queues the answers
 * its boxes will need, takes a State snapshot, runs the updater and compares. The stub's log shows
 * whether the program was asked to quit and whether it was started again. Prompter, progress
 * windows and the network override are global to the process, so what one test installs has to be
 * put back.
 */
#include "updater/flows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

#include "core/data/progress_window.h"
#include "platform/cab/cab.h"
#include "platform/ini/ini.h"
#include "platform/net/net.h"
#include "platform/net/tests/loopback_server.h"
#include "platform/net/tests/tls_server.h"
#include "platform/process/instance_lock.h"
#include "platform/prompt/prompt.h"
#include "platform/secret/secret.h"
#include "updater/helpers.h"
#include "updater/tests/fixtures.h"

namespace updater {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace updater::testing;
using platform::prompt::IDYES;

// Year, month, day, hour and minute: 1 January 2025, 12:00. The version file on the HTTP server
// and the default cabinet name both carry it.
constexpr char kNew[] = "202501011200";

// The content of the data folder that an update may change, without the log.
std::map<std::string, std::string> State(const stdfs::path& data) {
  // The log is left out because refused runs write to it too. The version file stays in, so a
  // refused run that touched it shows up as a difference.
  auto tree = Tree(data);
  tree.erase("useroperation.log");
  return tree;
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy set in the tester's environment could catch the requests meant for the loopback
    // servers.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(v);
    data_ = root_.path() / "data";
    // An installed version of twelve zeros is older than kNew, so a test has an update to offer
    // unless it writes another version.
    MakeDataFolder(data_, "000000000000");
    settings_ = root_.path() / "kvrupdate.ini";
    // The servers are members and so already exist when SetUp runs; their ports are known here and
    // differ from run to run.
    platform::ini::WriteString(settings_, "FQN", "Host", "127.0.0.1:" + std::to_string(http_.port()));
    platform::ini::WriteString(settings_, "RDM", "Host", "127.0.0.1:" + std::to_string(ftp_.port()));
    platform::ini::WriteString(settings_, "Program", "Executable", UPDATER_STUB_MAIN);
    platform::ini::WriteString(settings_, "Program", "LockFile", (root_.path() / "updater_stub_main.lock").string());
    // Only the setting is written: neither "Corvane" nor the folder below it exists until a test
    // creates it. The failed-swap test depends on that.
    platform::ini::WriteString(settings_, "Program", "Folder", (root_.path() / "Corvane" / "TL_RDM").string());
    platform::ini::WriteString(settings_, "Program", "QuitTimeoutMs", "10000");
    config_.settings = settings_;
    config_.updater_lock = root_.path() / "run" / "kvrupdate.lock";
    // The single trusted key belongs to the default key of MakeCabinet; a cabinet signed with
    // ForeignKey() therefore meets a valid signature that no listed key accepts.
    config_.keys = {TestPublicKey()};
    platform::prompt::InstallPrompter(prompter_);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    // The updater starts the main program itself, so the test has no handle on those processes and
    // finds their pids in the log. The first stub is skipped because StubMain's destructor ends
    // it.
    for (int pid : StartedPids(ReadAll(root_.path() / "stub.log")))
      if (stub_ == nullptr || pid != stub_->pid()) EndStub(pid, SIGKILL);
  }

  // A cabinet of the new data folders, served with its signature.
  stdfs::path MakeCabinet(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& code, const std::string& version, const SecretKey& key = TestKey()) {
    // Cabinets are built in "out", beside the data folder and not inside it, so they do not appear
    // in State().
    const auto cab = root_.path() / "out" / name;
    stdfs::create_directories(cab.parent_path());
    WriteRawCabinet(cab, entries);
    Sign(cab, code, version, key);
    return cab;
  }
  // Names use the backslash of cabinet entries. The first three replace the files of
  // MakeDataFolder; the fourth shows that a subfolder is created.
  static std::vector<std::pair<std::string, std::string>> NewContent() {
    return {{"PrimaryData\\p.dat", "new primary"},
            {"DataBase\\db.dat", "new database"},
            {"DATA\\d.dat", "new data"},
            {"DATA\\sub\\extra.txt", "extra"}};
  }
  // Copies the cabinet's bytes to the server, so changes to the file must be made before this
  // call. The file name becomes the URL: "P202501011200.cab" is served as
  // "/webfqn/P202501011200.cab", with its signature under the same name plus ".sig".
  void ServeHttp(const stdfs::path& cab, std::size_t short_by = 0, bool with_sig = true) {
    http_.Put("/webfqn/PVersion.txt", std::string(kNew) + "\r\n");
    http_.Put("/webfqn/" + cab.filename().string(), ReadAll(cab), short_by);
    if (with_sig) http_.Put("/webfqn/" + cab.filename().string() + ".sig", ReadAll(cab.string() + ".sig"));
  }
  int Run(const std::vector<std::string>& args) { return RunUpdater(args, config_); }
  std::string Log() const { return ReadAll(data_ / "useroperation.log"); }
  void StartStub() {
    stub_ = std::make_unique<StubMain>(root_.path());
    ASSERT_TRUE(stub_->started());
  }
  // The stub still runs and was never asked to quit.
  void ExpectStubUndisturbed() {
    EXPECT_TRUE(stub_->Running());
    EXPECT_THAT(stub_->Log(), Not(HasSubstr("quit")));
  }

  // Members are destroyed in reverse order: the stub ends first, then the servers, and the scratch
  // folder is removed last, when nothing of the fixture uses it any more.
  ScratchFolder root_;
  stdfs::path data_, settings_;
  RunConfig config_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_ =
      std::make_shared<platform::prompt::ScriptedPrompter>();
  HttpFiles http_;
  FtpFiles ftp_;
  std::unique_ptr<StubMain> stub_;
};

// Refusals come in two stages with the same exit code. A malformed argument line leaves no log in
// the data folder; a well-formed line with an unknown server code passes those checks and is
// logged there.
TEST_F(FlowTest, StartUpRefusesBadArgumentsBeforeLogging) {
  const std::string folder = data_.string();
  EXPECT_EQ(Run({"FQN", "R", "P"}), kRefused);
  EXPECT_EQ(Run({"FQN", "R", "P", folder, "extra"}), kRefused);
  EXPECT_EQ(Run({"FQN", "U", "P", folder}), kRefused);   // the upload line: no upload here
  EXPECT_EQ(Run({"FQN", "R", " P", folder}), kRefused);  // two blanks in a row
  EXPECT_EQ(Run({"FQN", "R", "", folder}), kRefused);
  EXPECT_EQ(Run({"FQN", "R", "../P", folder}), kRefused);  // would leave the private folder
  EXPECT_EQ(Run({"RDM", "N", "P?x", folder}), kRefused);
  EXPECT_EQ(Run({"FQN", "R", "P", folder + " "}), kRefused);
  EXPECT_EQ(Run({"FQN", "R", "P", (root_.path() / "missing").string()}), kRefused);
  EXPECT_EQ(Run({"FQN", "R", "P", (data_ / "KVRUpdate.txt").string()}), kRefused);
  EXPECT_THAT(prompter_->Texts(), Contains("KVRUpdate input parameter is wrong!"));
  EXPECT_THAT(prompter_->Texts(), Contains("Local folder does NOT exist: " + (root_.path() / "missing").string()));
  EXPECT_THAT(prompter_->Texts(), Contains((data_ / "KVRUpdate.txt").string() + " is NOT a folder"));
  EXPECT_FALSE(stdfs::exists(data_ / "useroperation.log"));

  // The server code is compared with its case.
  EXPECT_EQ(Run({"fqn", "R", "P", folder}), kRefused);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] fqn server NOT SUPPORT!\nCmdLine: fqn R P " + folder));
  // With or without a trailing separator, the folder's one log.
  EXPECT_EQ(Run({"WQB?", "R", "P", folder + "/"}), kRefused);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] WQB? server NOT SUPPORT!"));
  EXPECT_TRUE(http_.Requests().empty());
}

// A program name built from the third argument stays a file name: "a..b" names no program, and
// the run ends before anything is asked of the server.
TEST_F(FlowTest, AnStdSuffixThatIsNoFileNameIsRefused) {
  // SetUp gives STD no host. With one set here, the run cannot end for want of a server, and the
  // refusal is due to the program name.
  platform::ini::WriteString(settings_, "STD", "Host", "127.0.0.1:" + std::to_string(ftp_.port()));
  EXPECT_EQ(Run({"STD", "N", "a..b", data_.string()}), kRefused);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] no main program of STD is named by \"a..b\""));
  EXPECT_TRUE(ftp_.Commands().empty());
}

TEST_F(FlowTest, ASecondInstanceIsRefusedAndChangesNothing) {
  // The test takes the updater's own lock file first, so the run finds it held, as it would with a
  // second updater.
  platform::process::InstanceLock running(config_.updater_lock);
  ASSERT_TRUE(running.Held());
  const auto before = State(data_);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kAlreadyRunning);
  EXPECT_THAT(prompter_->Texts()[0], HasSubstr("KVRUpdate is already running!"));
  EXPECT_EQ(State(data_), before);
  EXPECT_FALSE(stdfs::exists(data_ / "useroperation.log"));

  // A lock that cannot be made at all is no second instance: the start goes on to its checks.
  std::ofstream(root_.path() / "blocker") << "a file, not a folder";
  // The lock's parent is now a regular file, so the lock cannot be created. The short argument
  // line then makes the run end at the argument check, which shows that it got past the lock.
  config_.updater_lock = root_.path() / "blocker" / "kvrupdate.lock";
  EXPECT_EQ(Run({"FQN", "R", "P"}), kRefused);
  EXPECT_EQ(prompter_->Texts().back(), "KVRUpdate input parameter is wrong!");
}

// Each case leaves the folders, the version file and the running main program as they were.
TEST_F(FlowTest, RefusedUpdatesChangeNothing) {
  StartStub();
  // The cases share one server and one cabinet name, and files put by one case are still served in
  // the next. Each arrange step therefore has to set up whatever its predecessor may have left
  // different.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* logged;
  };
  const std::string name = std::string("P") + kNew + ".cab";
  const std::vector<Case> cases = {
      {"flipped byte",
       [&] {
         const auto cab = MakeCabinet(name, NewContent(), "FQN", kNew);
         std::string bytes = ReadAll(cab);
         // Flips one bit and keeps the length, so the download itself completes and the signature
         // check has to notice the change.
         bytes[bytes.size() - 10] ^= 0x20;
         WriteAll(cab, bytes);
         ServeHttp(cab);
       },
       "does not match its signature"},
      {"missing signature",
       [&] {
         ServeHttp(MakeCabinet(name, NewContent(), "FQN", kNew), 0, false);
         // Not serving a signature is not enough: the case before left one under the same name,
         // and it would be answered instead of a 404.
         http_.Remove("/webfqn/" + name + ".sig");
       },
       "404"},
      {"signature answered with a redirect that goes nowhere",
       [&] {
         ServeHttp(MakeCabinet(name, NewContent(), "FQN", kNew));
         // The status does not leak into the next case, because ServeHttp puts the signature again
         // and Put sets the status back to "200 OK".
         http_.SetStatus("/webfqn/" + name + ".sig", "300 Multiple Choices");
       },
       "ResponseCode:300"},
      {"foreign key", [&] { ServeHttp(MakeCabinet(name, NewContent(), "FQN", kNew, ForeignKey())); },
       "not from a trusted publisher"},
      {"signed ..\\x entry",
       [&] {
         auto entries = NewContent();
         // The cabinet is signed with the trusted key after this entry is added, so the signature
         // holds and the entry name alone is the reason to refuse it.
         entries.emplace_back("..\\x", "outside");
         ServeHttp(MakeCabinet(name, entries, "FQN", kNew));
       },
       "unsafe entry name: ..\\x"},
      {"signed DATA_last/ entry",
       [&] {
         auto entries = NewContent();
         // Written with a forward slash but expected in the log with a backslash: the name is
         // brought to one form before it is judged.
         entries.emplace_back("DATA_last/d.dat", "a forged backup");
         ServeHttp(MakeCabinet(name, entries, "FQN", kNew));
       },
       "may not bring DATA_last\\d.dat"},
      {"signed version file",
       [&] {
         auto entries = NewContent();
         // The spelling differs from "KVRUpdate.txt" in case, so the check on the version file's
         // name has to ignore case.
         entries.emplace_back("kvrupdate.TXT", "999999999999");
         ServeHttp(MakeCabinet(name, entries, "FQN", kNew));
       },
       "may not bring kvrupdate.TXT"},
      {"short body", [&] { ServeHttp(MakeCabinet(name, NewContent(), "FQN", kNew), 100); }, "100 bytes remaining"},
      {"cabinet signed for an older version",
       [&] {
         // File name and server version say 202501011200 while the signature says 202401011200. An
         // older cabinet cannot be passed off as new by renaming it.
         const auto cab = MakeCabinet(name, NewContent(), "FQN", "202401011200");
         ServeHttp(cab);
       },
       "signed as version 202401011200"},
      {"cabinet for another server code", [&] { ServeHttp(MakeCabinet(name, NewContent(), "WQB", kNew)); },
       "signed for server WQB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const auto before = State(data_);
    // A declined update also returns kNotUpdated. The queued Yes and the text expected in the log
    // make sure that the run failed for the reason the case is about.
    prompter_->QueueAnswer(IDYES);
    EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
    EXPECT_THAT(Log(), HasSubstr(c.logged));
    if (std::string(c.name) == "missing signature") {
      EXPECT_THAT(prompter_->Texts(), Contains(HasSubstr("Download got unsucceeded HTTP ResponseCode:404")));
    }
    EXPECT_EQ(State(data_), before);
    ExpectStubUndisturbed();
    // Clears the log so that the next case cannot pass on this one's text. The result true also
    // confirms that the run wrote a log.
    EXPECT_EQ(stdfs::remove(data_ / "useroperation.log"), true);
  }
  // No unsafe name reached the disk outside the data folder.
  EXPECT_FALSE(stdfs::exists(root_.path() / "x"));
}

TEST_F(FlowTest, WithoutANetworkNothingIsAskedOfTheServers) {
  StartStub();
  platform::ini::WriteString(settings_, "FQN", "Host", "update.example");
  platform::ini::WriteString(settings_, "RDM", "Host", "files.example");
  // The override holds for the whole process until nullopt is set below; left in place, it would
  // reach the tests that follow.
  platform::net::SetNetworkConnectedForTesting(false);
  const auto before = State(data_);
  const std::string text = "This computer is not connected to any network LastError=0";
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(prompter_->Texts(), ElementsAre(text));
  // The download's lines are its texts as the box shows them, without the flows' marker.
  EXPECT_THAT(Log(), HasSubstr("] " + text));
  EXPECT_THAT(Log(), Not(HasSubstr("[UPDATE] " + text)));
  EXPECT_EQ(Run({"RDM", "F", "P", data_.string()}), kNotUpdated);
  // The prompter keeps its texts across runs: the first is from the HTTP run above, the other two
  // are from this FTP run.
  EXPECT_THAT(prompter_->Texts(), ElementsAre(text, text, "Failed to get timestamp from cab file on server."));
  EXPECT_THAT(Log(), Not(HasSubstr("[UPDATE] " + text)));
  platform::net::SetNetworkConnectedForTesting(std::nullopt);
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();
}

TEST_F(FlowTest, AnOlderServerVersionIsRefusedWithoutStoppingAnything) {
  StartStub();
  // June 2025 is installed and the server offers January 2025. The run ends with one box that asks
  // nothing, which is why no answer is queued.
  WriteAll(data_ / "KVRUpdate.txt", "202506011200\r\n");
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew));
  const auto before = State(data_);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(prompter_->Texts(), ElementsAre("No need update!\nCurrent version: 202506011200 is the latest."));
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();
  // Only the version file was asked for.
  EXPECT_THAT(http_.Requests(), ElementsAre("/webfqn/PVersion.txt"));

  // A version file that is not twelve digits never reaches a URL or a path.
  http_.Put("/webfqn/PVersion.txt", "../../x/abcd\r\n");
  // The installed version goes back to zeros so that the next refusal is due to the malformed
  // server version and not to its age.
  WriteAll(data_ / "KVRUpdate.txt", "000000000000");
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] Wrong version format ../../x/abcd"));
  ExpectStubUndisturbed();
}

TEST_F(FlowTest, AnUnreadableVersionFileEndsTheFlow) {
  stdfs::remove(data_ / "KVRUpdate.txt");
  // A folder under the version file's name exists but cannot be read as a file. Taking away read
  // permission would not stop a test that runs as root.
  stdfs::create_directories(data_ / "KVRUpdate.txt");
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("Unknown Error in Update LastError="));
  EXPECT_TRUE(http_.Requests().empty());
}

TEST_F(FlowTest, NoAnswerYesStopsNothing) {
  StartStub();
  // The installed version equals the server's. Unlike an older server version, this leads to a
  // question, and the queued No ends the run as cancelled.
  WriteAll(data_ / "KVRUpdate.txt", kNew);
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew));
  prompter_->QueueAnswer(platform::prompt::IDNO);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  // The same version asks whether to install it again.
  EXPECT_THAT(prompter_->Texts()[0], HasSubstr("Found same version: 202501011200 as current"));
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] abort.user cancelled"));
  ExpectStubUndisturbed();
}

// The system's proxy wants a login and the person gives none: the refusal is logged and no
// box follows the login dialog.
TEST_F(FlowTest, ARefusedProxyLoginEndsTheUpdateQuietly) {
  // Stands in for the system's proxy: it answers the request head with 407 and a Basic challenge
  // and forwards nothing, so a login would be needed to go on.
  platform::net::testing::LoopbackServer proxy([](int fd, platform::net::testing::Clock::time_point deadline) {
    std::string buffer;
    if (!platform::net::testing::ReceiveUntil(fd, buffer, "\r\n\r\n", deadline)) return;
    platform::net::testing::SendAll(fd,
                                    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                                    "realm=\"p\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  // Holds the former value of each variable. An empty optional means that it was not set, so that
  // it is unset again afterwards and not set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
  for (const char* name : {"http_proxy", "https_proxy", "no_proxy", "NO_PROXY"}) {
    const char* value = std::getenv(name);
    kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    // "http_proxy" and "https_proxy" match and point to the test proxy. "no_proxy" starts with
    // another letter and "NO_PROXY" fails the comparison by case, so both are removed; either
    // could exempt the host from the proxy.
    if (std::string_view(name).ends_with("proxy") && name[0] == 'h')
      ::setenv(name, proxy_url.c_str(), 1);
    else
      ::unsetenv(name);
  }
  platform::net::SetNetworkConnectedForTesting(true);
  platform::ini::WriteString(settings_, "FQN", "Host", "update.example");
  // An empty login means that the person closed the dialog. Pending() being 0 afterwards shows
  // that the dialog came up and used this answer.
  prompter_->QueueLogin(std::nullopt);
  const auto before = State(data_);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  platform::net::SetNetworkConnectedForTesting(std::nullopt);
  for (const auto& [name, value] : kept) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  EXPECT_EQ(prompter_->Pending(), 0u) << "the login was asked";
  EXPECT_THAT(prompter_->Texts(), ElementsAre());
  EXPECT_THAT(Log(), HasSubstr("] user refused InternetErrorDlg for Proxy"));
  EXPECT_THAT(Log(), Not(HasSubstr("[UPDATE] user refused")));
  EXPECT_EQ(State(data_), before);
}

TEST_F(FlowTest, CredentialsAreNeverSentWithoutTls) {
  // The variable is pointed into the scratch folder so that stored credentials do not mix with the
  // tester's own configuration; its former value is put back at the end.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_value = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", (root_.path() / "config").c_str(), 1);
  ASSERT_TRUE(StoreCredentials(settings_, "FQN", "user", "s3cret"));
  ASSERT_TRUE(StoreCredentials(settings_, "RDM", "user", "s3cret"));
  // The settings file is readable text, so the password must not be found in it as typed.
  EXPECT_THAT(ReadAll(settings_), Not(HasSubstr("s3cret")));
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("without TLS"));
  EXPECT_THAT(prompter_->Texts(), Contains(HasSubstr("InternetConnect Failed LastError=")));
  EXPECT_TRUE(http_.Requests().empty());

  // A real file is waiting on the FTP server, so the run cannot be excused by a missing cabinet.
  // The recorded commands then show that it stopped before any log-in.
  ftp_.Put("P/TL_RDM.cab", "x", LocalSeconds(2025, 1, 1, 12, 0));
  EXPECT_EQ(Run({"RDM", "N", "P", data_.string()}), kNotUpdated);
  for (const auto& command : ftp_.Commands()) EXPECT_THAT(command, Not(HasSubstr("s3cret")));
  EXPECT_THAT(ftp_.Commands(), Not(Contains(HasSubstr("USER"))));
  EXPECT_THAT(Log(), Not(HasSubstr("s3cret")));
  if (saved)
    ::setenv("XDG_CONFIG_HOME", saved_value.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FlowTest, OfflineUpdateFromAPickedCabinet) {
  // No server is asked, so none needs to be configured.
  ASSERT_TRUE(platform::ini::DeleteSection(settings_, "FQN"));
  StartStub();
  const auto cab = MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew);
  // A name whose paint type differs only in case is refused; a cancelled pick is logged.
  const auto lower = root_.path() / "out" / (std::string("p") + kNew + ".cab");
  // The same signed cabinet under "p202501011200.cab": its content is good, so only the first
  // letter of the name can be the cause of the refusal.
  stdfs::copy_file(cab, lower);
  prompter_->QueueFile(lower.string());
  EXPECT_EQ(Run({"FQN", "L", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("cab file[p202501011200.cab]'s paint type is NOT P"));
  prompter_->QueueFile(std::nullopt);
  EXPECT_EQ(Run({"FQN", "L", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] Offline Update failed. user cancelled"));
  // The paint type matches but the name is too short to hold a version.
  const auto short_name = root_.path() / "out" / "Pcab";
  // "Pcab" starts with the paint type P, but the three characters after it cannot hold a
  // twelve-digit version. The expected text is therefore the one about the format and not the one
  // about the paint type.
  stdfs::copy_file(cab, short_name);
  prompter_->QueueFile(short_name.string());
  EXPECT_EQ(Run({"FQN", "L", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(prompter_->Texts().back(), HasSubstr("Wrong version format"));
  EXPECT_THAT(Log(), Not(HasSubstr("cab file[Pcab]")));
  ExpectStubUndisturbed();

  // A data folder that is missing is only noted: there is nothing to back up.
  stdfs::remove_all(data_ / "DATA");
  prompter_->QueueFile(cab.string());
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(Run({"FQN", "L", "P", data_.string()}), kUpdated);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] MoveFileOW failed " + (data_ / "DATA").string() + " not exist"));
  EXPECT_FALSE(stdfs::exists(data_ / "DATA_last"));
  // A cabinet without the program leaves it in place, noted like any missing source.
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] MoveFileOW failed " + (data_ / "updater_stub_main").string() + " not exist"));
  EXPECT_EQ(prompter_->Records()[2].file.default_extension, "cab");
  EXPECT_EQ(ReadAll(data_ / "DATA" / "sub" / "extra.txt"), "extra");
  EXPECT_EQ(ReadAll(data_ / "PrimaryData_last" / "p.dat"), "old primary");
  EXPECT_EQ(ReadVersionLine(data_ / "KVRUpdate.txt"), kNew);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] succeeded Version From:000000000000 To:202501011200"));
  // The picked cabinet is never deleted; nothing is left in the data folder but the update.
  EXPECT_TRUE(stdfs::exists(cab));
  for (const auto& [path, content] : Tree(data_)) EXPECT_THAT(path, Not(HasSubstr(".kvrupdate"))) << content;
  // One start line comes from StartStub and the second from the updater's restart. The new process
  // writes its line in its own time, hence the wait.
  EXPECT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 2; }));
  EXPECT_THAT(stub_->Log(), HasSubstr("quit pid=" + std::to_string(stub_->pid())));
}

TEST_F(FlowTest, FtpUpdatesOnlyTheNewerDatabase) {
  StartStub();
  const auto program_folder = root_.path() / "Corvane" / "TL_RDM";
  WriteAll(program_folder / "prog.txt", "old program");
  // The program's version lies beside its folder, in "Corvane". The data folder's version file has
  // two lines in the FTP flow, the first for PrimaryData and the second for DataBase.
  WriteAll(root_.path() / "Corvane" / "KVRUpdate.txt", "202501011200");
  WriteAll(data_ / "KVRUpdate.txt", "202501011200\r\n202501011200\r\n");
  // An FTP cabinet holds one part, so its entries are relative to that part's folder: "db.dat"
  // here, where the HTTP cabinet has "DataBase\\db.dat".
  const auto db =
      MakeCabinet("DataBase.cab", {{"db.dat", "new database"}, {"sub\\more.dat", "more"}}, "RDM", "202502010830");
  // The file time of 12:00 on 1 January 2025 equals the installed 202501011200, so this part is
  // not newer. Its body is no cabinet and has no signature, so fetching it would fail the run.
  ftp_.Put("P/TL_RDM.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  ftp_.Put("P/PrimaryData.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  // The local time 08:30 on 1 February 2025 gives 202502010830, which is newer than the installed
  // version and matches the one signed into the cabinet.
  ftp_.Put("P/DataBase.cab", ReadAll(db), LocalSeconds(2025, 2, 1, 8, 30));
  ftp_.Put("P/DataBase.cab.sig", ReadAll(db.string() + ".sig"), LocalSeconds(2025, 2, 1, 8, 30));
  const auto program_before = Tree(root_.path() / "Corvane");

  EXPECT_EQ(Run({"RDM", "n", "P", data_.string()}), kUpdated);
  // The time of a part is asked with other commands than its content; the list shows that just the
  // newer part and its signature were transferred.
  EXPECT_THAT(ftp_.Retrieved(), ElementsAre("P/DataBase.cab", "P/DataBase.cab.sig"));
  EXPECT_EQ(ReadAll(data_ / "KVRUpdate.txt"), "202501011200\r\n202502010830\r\n");
  EXPECT_EQ(ReadAll(data_ / "DataBase" / "sub" / "more.dat"), "more");
  EXPECT_EQ(ReadAll(data_ / "DataBase_last" / "db.dat"), "old database");
  EXPECT_EQ(ReadAll(data_ / "PrimaryData" / "p.dat"), "old primary");
  EXPECT_FALSE(stdfs::exists(data_ / "PrimaryData_last"));
  EXPECT_EQ(Tree(root_.path() / "Corvane"), program_before);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] succeeded.  DataBase Updated"));
  EXPECT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 2; }));

  // Run again: nothing is newer now, and the restarted program keeps running.
  const int restarted = StartedPids(stub_->Log()).back();
  // The first run left 202502010830 in the second line, equal to the server's file time, so the
  // same server files now offer nothing.
  EXPECT_EQ(Run({"RDM", "N", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] No need update!\nCurrent version is the latest."));
  EXPECT_THAT(stub_->Log(), Not(HasSubstr("quit pid=" + std::to_string(restarted))));
}

TEST_F(FlowTest, TheChoiceIsAskedUnlessTheModeFixesIt) {
  // 200 stands for updating everything and 100 for updating what is newer. Small letters are
  // accepted as well.
  EXPECT_EQ(ChooseUpdateMode("F"), 200);
  EXPECT_EQ(ChooseUpdateMode("n"), 100);
  // The installed choice dialog answers; N and F never ask it.
  struct CountingChooser final : UpdateModeChooser {
    int asked = 0;
    int Choose() override { return ++asked, 200; }
  };
  const auto dialog = std::make_shared<CountingChooser>();
  ASSERT_TRUE(UpdateModeChoosers().Install(dialog));
  // A null chooser is turned down and the installed one stays: the next "R" is still answered by
  // it, and asked ends at 1.
  EXPECT_FALSE(UpdateModeChoosers().Install(nullptr));
  EXPECT_EQ(ChooseUpdateMode("R"), 200);
  EXPECT_EQ(ChooseUpdateMode("N"), 100);
  EXPECT_EQ(dialog->asked, 1);
  // Without one, message boxes ask.
  UpdateModeChoosers().Reset();
  // Three boxes are answered in order: Cancel leads to the confirmation, No returns to the choice,
  // and the second No picks the forced update, 200.
  prompter_->QueueAnswer(platform::prompt::IDCANCEL);  // cancel, then "No" to the confirmation
  prompter_->QueueAnswer(platform::prompt::IDNO);
  prompter_->QueueAnswer(platform::prompt::IDNO);  // Force Update All
  EXPECT_EQ(ChooseUpdateMode("R"), 200);
  // Cancel confirmed with Yes gives 2, which is neither of the two modes.
  prompter_->QueueAnswer(platform::prompt::IDCANCEL);
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(ChooseUpdateMode("R"), 2);
  EXPECT_THAT(prompter_->Texts(), Contains("Are you sure you want to cancel update?"));
}

}  // namespace
}  // namespace updater

namespace updater {
namespace {

using namespace updater::testing;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(FlowTest, AProgramThatIgnoresTheQuitRequestIsForcedOnlyWithConsent) {
  // Shortens the wait from the fixture's 10000 ms, since this stub lets the whole time pass before
  // the updater asks about force.
  platform::ini::WriteString(settings_, "Program", "QuitTimeoutMs", "100");
  stub_ = std::make_unique<StubMain>(root_.path(), true);
  ASSERT_TRUE(stub_->started());
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew));
  const auto before = State(data_);

  prompter_->QueueAnswer(IDYES);                   // update
  // The first answer agrees to the update and the second refuses to force the program. The order
  // matters, as answers are handed out in the order they were queued.
  prompter_->QueueAnswer(platform::prompt::IDNO);  // do not force
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("Failed to kill updater_stub_main"));
  EXPECT_EQ(State(data_), before);
  EXPECT_TRUE(stub_->Running());
  EXPECT_THAT(stub_->Log(), HasSubstr("ignored pid=" + std::to_string(stub_->pid())));

  prompter_->QueueAnswer(IDYES);
  prompter_->QueueAnswer(IDYES);  // force
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kUpdated);
  EXPECT_TRUE(WaitFor([&] { return !stub_->Running(); }));
  EXPECT_EQ(ReadVersionLine(data_ / "KVRUpdate.txt"), kNew);
  // The forced stop still ends in a restart: the second start line belongs to the process the
  // updater started.
  EXPECT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 2; }));
}

TEST_F(FlowTest, AnotherProgramHoldingTheLockIsNeverStopped) {
  // This test program holds the main program's lock: not the configured executable.
  platform::process::InstanceLock foreign(root_.path() / "updater_stub_main.lock");
  // The holder is this test process. If the updater stopped whoever holds the lock, it would end
  // the test itself; instead it compares the holder's program with the configured one and gives
  // up.
  ASSERT_TRUE(foreign.Held());
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew));
  const auto before = State(data_);
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("is not " + stdfs::weakly_canonical(UPDATER_STUB_MAIN).string()));
  EXPECT_EQ(State(data_), before);
}

TEST_F(FlowTest, AFailedSwapRestoresEverythingAndRestartsTheProgram) {
  StartStub();
  // A backup from an earlier update. A swap puts the current DATA in this place, so a failed one
  // has to bring back the older backup as well, and State() covers both folders.
  WriteAll(data_ / "DATA_last" / "older.dat", "the last good backup");
  // The cabinet brings the program folder, whose parent is missing: that rename fails,
  // after or before the data folders were swapped.
  auto entries = NewContent();
  // "TL_RDM" is the last part of the configured program folder, so this entry makes the update
  // replace that folder too. Without it the swap would succeed.
  entries.emplace_back("TL_RDM\\prog.txt", "new program");
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", entries, "FQN", kNew));
  const auto before = State(data_);
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("the previous state is restored"));
  EXPECT_THAT(Log(), Not(HasSubstr("succeeded")));
  EXPECT_EQ(State(data_), before);
  EXPECT_FALSE(stdfs::exists(root_.path() / "Corvane"));
  // Stopped for the swap, and started again although the update failed.
  EXPECT_THAT(stub_->Log(), HasSubstr("quit pid=" + std::to_string(stub_->pid())));
  EXPECT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 2; }));
}

}  // namespace
}  // namespace updater

namespace updater {
namespace {

using namespace updater::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(FlowTest, FtpForceUpdatesEveryPartOverActiveMode) {
  platform::ini::WriteString(settings_, "STD", "Host", "127.0.0.1:" + std::to_string(ftp_.port()));
  platform::ini::WriteString(settings_, "Program", "Folder", (root_.path() / "Corvane" / "TL_STD").string());
  StartStub();
  WriteAll(root_.path() / "Corvane" / "TL_STD" / "prog.txt", "old program");
  WriteAll(root_.path() / "Corvane" / "KVRUpdate.txt", "202501011200");
  WriteAll(data_ / "KVRUpdate.txt", "202501011200\r\n202501011200\r\n");
  // The server files are older than what is installed; forcing installs them anyway, as
  // long as their signed versions are not older.
  const auto older = LocalSeconds(2024, 12, 1, 9, 5);
  // The edition's cabinet is looked for under "Corvane/" for STD, while the RDM tests put theirs
  // under "P/". Entries are again relative to the part's folder.
  const std::vector<std::pair<std::string, std::string>> cabinets = {
      {"Corvane/TL_STD.cab", "prog.txt"}, {"P/PrimaryData.cab", "p.dat"}, {"P/DataBase.cab", "db.dat"}};
  // The edition folder's cabinet carries the main program too, which has to start afterwards.
  const std::string exe = stdfs::path(UPDATER_STUB_MAIN).filename().string();
  for (const auto& [path, file] : cabinets) {
    std::vector<std::pair<std::string, std::string>> entries = {{file, "new " + file}};
    // The body is a small shell script, so the installed file can be run. Cabinets made here carry
    // names and contents alone; the permission checked below has to come from the updater.
    if (path.starts_with("Corvane/")) entries.emplace_back(exe, "#!/bin/sh\n");
    // The signed version equals the installed 202501011200 and so passes the check against going
    // back, although the file times below are a month older.
    const auto cab = MakeCabinet(stdfs::path(path).filename().string(), entries, "STD", "202501011200");
    ftp_.Put(path, ReadAll(cab), older);
    ftp_.Put(path + ".sig", ReadAll(cab.string() + ".sig"), older);
  }
  EXPECT_EQ(Run({"STD", "f", "P", data_.string()}), kUpdated);
  // STD opens its data connections from the server to the client, which the recorded EPRT proves.
  EXPECT_THAT(ftp_.Commands(), ::testing::Contains(::testing::StartsWith("EPRT")));
  EXPECT_EQ(ReadAll(root_.path() / "Corvane" / "TL_STD" / "prog.txt"), "new prog.txt");
  EXPECT_EQ(ReadAll(root_.path() / "Corvane" / "TL_STD_last" / "prog.txt"), "old program");
  EXPECT_EQ(::access((root_.path() / "Corvane" / "TL_STD" / exe).c_str(), X_OK), 0);
  // The right to execute goes to the program file and not to whatever else the cabinet brings.
  EXPECT_NE(::access((root_.path() / "Corvane" / "TL_STD" / "prog.txt").c_str(), X_OK), 0);
  EXPECT_EQ(ReadAll(data_ / "PrimaryData" / "p.dat"), "new p.dat");
  EXPECT_EQ(ReadAll(data_ / "DataBase_last" / "db.dat"), "old database");
  // The recorded version is the server's file time, 09:05 on 1 December 2024, and not the signed
  // 202501011200. Forcing thus lowers the installed version.
  EXPECT_EQ(ReadAll(root_.path() / "Corvane" / "KVRUpdate.txt"), "202412010905");
  EXPECT_EQ(ReadAll(data_ / "KVRUpdate.txt"), "202412010905\r\n202412010905\r\n");
  EXPECT_THAT(Log(), HasSubstr("[UPDATE] succeeded. Program PrimaryData DataBase Updated"));
  EXPECT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 2; }));
}

TEST_F(FlowTest, FtpRefusesACabinetSignedOlderThanTheInstalledPart) {
  StartStub();
  WriteAll(data_ / "KVRUpdate.txt", "202501011200\r\n202501011200\r\n");
  WriteAll(root_.path() / "Corvane" / "KVRUpdate.txt", "202501011200");
  // Correctly signed, but as version 202401011200, a year before what is installed.
  const auto db = MakeCabinet("DataBase.cab", {{"db.dat", "rolled back"}}, "RDM", "202401011200");
  ftp_.Put("P/TL_RDM.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  ftp_.Put("P/PrimaryData.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  // The file time claims newer; only the signature can be trusted.
  ftp_.Put("P/DataBase.cab", ReadAll(db), LocalSeconds(2026, 1, 1, 0, 0));
  ftp_.Put("P/DataBase.cab.sig", ReadAll(db.string() + ".sig"), LocalSeconds(2026, 1, 1, 0, 0));
  const auto before = State(data_);
  // Mode N compares file times first and 2026 passes as newer, so the refusal has to come after
  // the signature has been read.
  EXPECT_EQ(Run({"RDM", "N", "P", data_.string()}), kNotUpdated);
  EXPECT_THAT(Log(), HasSubstr("older than the installed 202501011200"));
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();
}

}  // namespace
}  // namespace updater

namespace updater {
namespace {

using namespace updater::testing;
using ::testing::HasSubstr;

// Records what the flow shows in its progress windows.
class RecordingWindows final : public core::ProgressWindowFactory {
 public:
  // Reports back to the factory by reference, so that steps of all windows land in one list in the
  // order shown. The factory has to outlive its windows.
  struct Window final : core::ProgressWindow {
    explicit Window(RecordingWindows& owner) : owner(owner) {}
    bool SetProgress(std::string_view text, int percent) override {
      owner.steps.emplace_back(std::string(text), percent);
      return true;
    }
    // Counts calls of Close, not destructions: a window that is merely dropped would leave closed
    // below the number of captions.
    void Close() override { ++owner.closed; }
    RecordingWindows& owner;
  };
  std::unique_ptr<core::ProgressWindow> Open(std::string_view caption) override {
    captions.emplace_back(caption);
    return std::make_unique<Window>(*this);
  }
  std::vector<std::string> captions;
  std::vector<std::pair<std::string, int>> steps;
  int closed = 0;
};

TEST_F(FlowTest, ProgressWindowsShowEachStepInWholePercents) {
  auto windows = std::make_shared<RecordingWindows>();
  core::ProgressWindows().Install(windows);
  StartStub();
  // The fixed seed gives the same bytes in each run. Random bytes hardly compress, so the cabinet
  // stays near 300 KB and the download has many steps to show.
  std::mt19937 random(7);
  std::string bulk(300 * 1024, '\0');
  for (auto& ch : bulk) ch = static_cast<char>(random());
  auto entries = NewContent();
  entries.emplace_back("DATA\\bulk.bin", bulk);
  // This is the sixth entry, which sets the expected shares: the first line shows 0 * 100 / 6 = 0,
  // the second 1 * 100 / 6 = 16 and this one 5 * 100 / 6 = 83.
  entries.emplace_back("TL_RDM\\prog.txt", "new program");
  // The program folder exists here, unlike in the failed-swap test, so it can be renamed to
  // "TL_RDM_last" and replaced.
  WriteAll(root_.path() / "Corvane" / "TL_RDM" / "prog.txt", "old program");
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", entries, "FQN", kNew));
  prompter_->QueueAnswer(IDYES);
  const int result = Run({"FQN", "R", "P", data_.string()});
  // Reset comes before the ASSERT, which would leave the test at once and keep the recording
  // factory installed.
  core::ProgressWindows().Reset();
  ASSERT_EQ(result, kUpdated);
  EXPECT_EQ(ReadAll(data_ / "DATA" / "bulk.bin"), bulk);
  EXPECT_THAT(windows->captions,
              ::testing::IsSupersetOf({"UPDATE [1/4] Download Version.txt", "UPDATE [1/4] Download P202501011200.cab",
                                       "UPDATE [3/4] Extract P202501011200.cab", "UPDATE [2/4] Backup...",
                                       "UPDATE [4/4] Update TL_RDM"}));
  EXPECT_EQ(ReadAll(root_.path() / "Corvane" / "TL_RDM" / "prog.txt"), "new program");
  EXPECT_EQ(ReadAll(root_.path() / "Corvane" / "TL_RDM_last" / "prog.txt"), "old program");
  EXPECT_EQ(windows->closed, static_cast<int>(windows->captions.size()));
  // The cabinet's download counts up in whole percents, each shown once.
  std::vector<int> percents;
  // The filter keeps lines that give an amount in KB. Sorted and without equal neighbours together
  // mean strictly rising, so no percent is shown twice.
  for (const auto& [text, percent] : windows->steps)
    if (text.rfind("Downloading...", 0) == 0 && text.find("KB/") != std::string::npos) percents.push_back(percent);
  ASSERT_FALSE(percents.empty());
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
  EXPECT_LE(percents.back(), 100);
  std::vector<std::pair<std::string, int>> backups;
  for (const auto& step : windows->steps)
    if (step.first.rfind("Backup ", 0) == 0) backups.push_back(step);
  EXPECT_THAT(backups, ElementsAre(std::pair<std::string, int>("Backup PrimaryData", 20),
                                   std::pair<std::string, int>("Backup DataBase", 80),
                                   std::pair<std::string, int>("Backup DATA", 90)));
  EXPECT_THAT(windows->steps, ::testing::Contains(std::pair<std::string, int>("Finished", 100)));
  // Six entries: each file's line gives the share of the cabinet done before it.
  EXPECT_THAT(windows->steps,
              ::testing::IsSupersetOf({std::pair<std::string, int>("Extract...00%\nPrimaryData\\p.dat", 0),
                                       std::pair<std::string, int>("Extract...16%\nDataBase\\db.dat", 16),
                                       std::pair<std::string, int>("Extract...83%\nTL_RDM\\prog.txt", 83)}));
  EXPECT_THAT(windows->steps, ::testing::Contains(std::pair<std::string, int>("update TL_RDM folder", 20)));
  EXPECT_THAT(windows->steps, ::testing::Contains(std::pair<std::string, int>("update TL_RDM.exe", 70)));
  EXPECT_THAT(windows->steps, ::testing::Contains(std::pair<std::string, int>("delete downloaded cab file", 80)));
  // The backup step shows no line for the program folder, although the check above found its old
  // content in "TL_RDM_last".
  EXPECT_THAT(windows->steps, Not(Contains(std::pair<std::string, int>("Backup TL_RDM", 50))));
  // Every request names the edition's server code.
  EXPECT_THAT(http_.Agents(), ::testing::Each(std::string("FQN")));
  // A request without a User-Agent would add nothing to Agents(), so the equal counts show that
  // none lacked it.
  EXPECT_EQ(http_.Agents().size(), http_.Requests().size());
}

// Notes how many progress windows stand open when each box comes up.
class WindowWatchingPrompter final : public platform::prompt::ScriptedPrompter {
 public:
  explicit WindowWatchingPrompter(const RecordingWindows& windows) : windows_(windows) {}
  int MessageBox(const platform::prompt::MessageRequest& request) override {
    // Opened windows less closed ones, taken before the box is answered. A value of 0 means that
    // no window was left standing behind the box.
    open_at_box.push_back(static_cast<int>(windows_.captions.size()) - windows_.closed);
    return ScriptedPrompter::MessageBox(request);
  }
  std::vector<int> open_at_box;

 private:
  const RecordingWindows& windows_;
};

// Each failure of a download shows its own text, over no progress window; the window opens
// only once the server has answered with the file.
TEST_F(FlowTest, AFailedDownloadShowsItsTextWithNoProgressWindowOpen) {
  // Listening briefly yields a port number that is free on this machine; once the socket is
  // closed, a connection to it is refused.
  int closed_port = 0;
  ::close(platform::net::testing::ListenLoopback(closed_port));  // nothing listens there any more
  http_.Put("/webfqn/PVersion.txt", std::string(kNew) + "\r\n");
  // The redirect leads to a version file that the plain server really has. If the updater followed
  // it, the download would work and the plain server would count a request.
  platform::net::testing::HttpsServer tls([&](const std::string&) {
    return "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(http_.port()) +
           "/webfqn/PVersion.txt\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  });
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> args;
    const char* text;      // the first box's text, less its number
    bool window;           // whether the server's answer opened a progress window
    std::size_t to_plain;  // requests the plain HTTP server got
  };
  // Sets scheme and host together, because the settings file keeps what the previous case wrote.
  const auto fqn_at = [&](const char* scheme, int port) {
    platform::ini::WriteString(settings_, "FQN", "Scheme", scheme);
    platform::ini::WriteString(settings_, "FQN", "Host", "127.0.0.1:" + std::to_string(port));
  };
  const std::vector<Case> cases = {
      {"https redirected to http",
       [&] { fqn_at("https", tls.port()); },
       {"FQN", "R", "P", data_.string()},
       "HttpSendRequest failed LastError=",
       false,
       0},
      {"nothing listening",
       [&] { fqn_at("http", closed_port); },
       {"FQN", "R", "P", data_.string()},
       "InternetConnect Failed LastError=",
       false,
       0},
      {"version file missing",
       [&] {
         fqn_at("http", http_.port());
         // Takes away the file the redirect case points to, so this case has to come after that
         // one.
         http_.Remove("/webfqn/PVersion.txt");
       },
       {"FQN", "R", "P", data_.string()},
       "Download got unsucceeded HTTP ResponseCode:404",
       true,
       1},
      {"ftp log-in refused",
       [&] { ftp_.RefuseLogins(); },
       {"RDM", "F", "P", data_.string()},
       "InternetConnect Failed LastError=",
       false,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder and prompter for each case, so that front() below is the first box of this
    // run and the window counts start at zero.
    auto windows = std::make_shared<RecordingWindows>();
    auto prompter = std::make_shared<WindowWatchingPrompter>(*windows);
    platform::prompt::InstallPrompter(prompter);
    core::ProgressWindows().Install(windows);
    c.arrange();
    const auto before = State(data_);
    // Requests and log keep growing over the cases, so their sizes before the run are noted and
    // only what this run adds is judged.
    const std::size_t plain_before = http_.Requests().size();
    const std::size_t logged_before = Log().size();
    const int result = Run(c.args);
    core::ProgressWindows().Reset();
    EXPECT_EQ(result, kNotUpdated);
    ASSERT_FALSE(prompter->Texts().empty());
    // The box holds the updater's text alone; the library's detail goes to the log after it.
    const std::string shown = prompter->Texts().front();
    // The whole text has to match, with nothing but a number after the fixed part. A detail from
    // the library in the box would make it fail.
    EXPECT_THAT(shown, ::testing::MatchesRegex(std::string(c.text) + "-?[0-9]*"));
    EXPECT_THAT(Log().substr(logged_before), ::testing::ContainsRegex(shown + " [^\r\n]*://"));
    EXPECT_THAT(prompter->open_at_box, ::testing::Each(0));
    if (!c.window) {
      EXPECT_THAT(windows->captions, ElementsAre());
    }
    EXPECT_EQ(http_.Requests().size() - plain_before, c.to_plain);
    EXPECT_EQ(State(data_), before);
  }
}

// Nothing foreseen fails, yet the download breaks: the update ends with the download's own
// text of an unknown failure and leaves the data folder as it was.
TEST_F(FlowTest, AnUnforeseenFailureInADownloadEndsTheUpdateWithItsText) {
  struct BrokenWindows final : core::ProgressWindowFactory {
    // Throws from inside the download, at a point where no server or file error occurs. All else
    // is in order, so the text expected below can only stem from this.
    std::unique_ptr<core::ProgressWindow> Open(std::string_view) override { throw std::runtime_error("no window"); }
  };
  core::ProgressWindows().Install(std::make_shared<BrokenWindows>());
  StartStub();
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew));
  const auto before = State(data_);
  const int result = Run({"FQN", "R", "P", data_.string()});
  core::ProgressWindows().Reset();
  EXPECT_EQ(result, kNotUpdated);
  ASSERT_EQ(prompter_->Texts().size(), 1u);
  EXPECT_THAT(prompter_->Texts().front(), ::testing::MatchesRegex("Unknown download Error LastError=-?[0-9]+"));
  EXPECT_THAT(Log(), HasSubstr("] " + prompter_->Texts().front()));
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();
}

// A failure nobody foresaw once the main program is stopped (here the backup's progress
// window): each flow ends with string 29, shown and logged, leaves the data as it was and
// starts the program again.
TEST_F(FlowTest, AnUnforeseenFailureAfterTheStopEndsTheFlowAndRestartsTheProgram) {
  struct BackupWindowFails final : core::ProgressWindowFactory {
    std::unique_ptr<core::ProgressWindow> Open(std::string_view caption) override {
      // Lets the run get as far as the backup, when the program is already stopped, and breaks it
      // there.
      if (caption.find("Backup") != std::string_view::npos) throw std::runtime_error("no backup window");
      // Other captions get no window at all, so the flow also has to work with a null pointer
      // here.
      return nullptr;
    }
  };
  core::ProgressWindows().Install(std::make_shared<BackupWindowFails>());
  StartStub();
  const auto before = State(data_);
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", NewContent(), "FQN", kNew));
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  EXPECT_EQ(State(data_), before);

  const auto db = MakeCabinet("DataBase.cab", {{"db.dat", "new database"}}, "RDM", "202502010830");
  ftp_.Put("P/TL_RDM.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  ftp_.Put("P/PrimaryData.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  ftp_.Put("P/DataBase.cab", ReadAll(db), LocalSeconds(2025, 2, 1, 8, 30));
  ftp_.Put("P/DataBase.cab.sig", ReadAll(db.string() + ".sig"), LocalSeconds(2025, 2, 1, 8, 30));
  // The version from 2099 makes program and PrimaryData newer than the server's files. DataBase,
  // at 202501011200, is older than 202502010830 and is the one part this run tries to update.
  WriteAll(root_.path() / "Corvane" / "KVRUpdate.txt", "209901011200");
  WriteAll(data_ / "KVRUpdate.txt", "209901011200\r\n202501011200\r\n");
  // A second snapshot is needed, since the version file has just been rewritten for the FTP run.
  const auto before_ftp = State(data_);
  EXPECT_EQ(Run({"RDM", "N", "P", data_.string()}), kNotUpdated);
  core::ProgressWindows().Reset();
  EXPECT_EQ(State(data_), before_ftp);

  std::vector<std::string> unforeseen;
  for (const std::string& text : prompter_->Texts())
    if (text.rfind("Unknown Error in Update LastError=", 0) == 0) unforeseen.push_back(text);
  ASSERT_EQ(unforeseen.size(), 2u);
  for (const std::string& text : unforeseen) {
    EXPECT_THAT(text, HasSubstr("(no backup window)"));
    EXPECT_THAT(Log(), HasSubstr("] " + text));
  }
  // Stopped and started again by each run.
  EXPECT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 3; }));
}

// A cabinet that checks out but cannot be unpacked: a file and a folder of one name. The
// file that cannot be created aborts the copy; the window still ends at "Finished" and is
// closed before the box comes up.
TEST_F(FlowTest, AFailedExtractionIsLoggedByTheFlowAndChangesNothing) {
  StartStub();
  // "DATA" is unpacked as a file first, so the folder that "DATA\\d.dat" needs cannot be made. The
  // cabinet is signed as usual and passes the checks before unpacking.
  const std::vector<std::pair<std::string, std::string>> clash = {{"DATA", "a file"}, {"DATA\\d.dat", "x"}};
  ServeHttp(MakeCabinet(std::string("P") + kNew + ".cab", clash, "FQN", kNew));
  auto before = State(data_);
  auto windows = std::make_shared<RecordingWindows>();
  // Replaces the fixture's prompter for the HTTP half, so the Yes is queued on this one; the
  // fixture's own is installed again before the FTP half.
  auto watching = std::make_shared<WindowWatchingPrompter>(*windows);
  platform::prompt::InstallPrompter(watching);
  core::ProgressWindows().Install(windows);
  watching->QueueAnswer(IDYES);
  EXPECT_EQ(Run({"FQN", "R", "P", data_.string()}), kNotUpdated);
  core::ProgressWindows().Reset();
  platform::prompt::InstallPrompter(prompter_);
  const std::string text = "Decompression failed in FDICopy ErrorCode:FDIERROR_USER_ABORT";
  EXPECT_THAT(watching->Texts(), Contains(text));
  ASSERT_FALSE(windows->steps.empty());
  EXPECT_EQ(windows->steps.back(), (std::pair<std::string, int>("Finished", 100)));
  EXPECT_THAT(watching->open_at_box, ::testing::Each(0));
  // The log keeps the library's detail after the box's text.
  EXPECT_THAT(Log(), ::testing::ContainsRegex(text + " Cannot extract [^\n]*\n"
                                                     "[^\n]*\\[UPDATE\\] failed. ExtractCabFile failed."));
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();

  WriteAll(root_.path() / "Corvane" / "KVRUpdate.txt", "209901011200");
  // PrimaryData, in the first line, is older than the server's 202502010830, while DataBase and
  // the program are at 2099. So the cabinet with the clash is the one this run unpacks.
  WriteAll(data_ / "KVRUpdate.txt", "202501011200\r\n209901011200\r\n");
  before = State(data_);
  const auto primary = MakeCabinet("PrimaryData.cab", clash, "RDM", "202502010830");
  ftp_.Put("P/TL_RDM.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  ftp_.Put("P/PrimaryData.cab", ReadAll(primary), LocalSeconds(2025, 2, 1, 8, 30));
  ftp_.Put("P/PrimaryData.cab.sig", ReadAll(primary.string() + ".sig"), LocalSeconds(2025, 2, 1, 8, 30));
  ftp_.Put("P/DataBase.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  EXPECT_EQ(Run({"RDM", "N", "P", data_.string()}), kNotUpdated);
  // The FTP flow names the cabinet that failed, where the HTTP flow above logs a fixed sentence.
  EXPECT_THAT(Log(), HasSubstr("failed. ExtractCabFile "));
  EXPECT_THAT(Log(), HasSubstr("PrimaryData.cab failed."));
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();
}

TEST_F(FlowTest, AnUnreadableServerTimeShowsTheQueryFailureThenTheTimestampText) {
  StartStub();
  // Only the program's cabinet is on the server. Asking for the time of PrimaryData.cab or
  // DataBase.cab is answered with 550, so the run cannot learn its versions.
  ftp_.Put("P/TL_RDM.cab", "unused", LocalSeconds(2025, 1, 1, 12, 0));
  const auto before = State(data_);
  EXPECT_EQ(Run({"RDM", "F", "P", data_.string()}), kNotUpdated);
  const auto texts = prompter_->Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "Failed to get timestamp from cab file on server.");
  // The box before the last carries the failed query's own text. Its wording is left open; it must
  // not be empty and must appear in the log as shown.
  EXPECT_FALSE(texts[texts.size() - 2].empty());
  EXPECT_THAT(Log(), HasSubstr("] " + texts[texts.size() - 2]));
  EXPECT_EQ(State(data_), before);
  ExpectStubUndisturbed();
}

}  // namespace
}  // namespace updater
