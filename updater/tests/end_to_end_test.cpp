// kvrupdate run as a program against a loopback HTTP server and the stand-in main program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ini/ini.h"
#include "platform/process/process.h"
#include "updater/helpers.h"
#include "updater/settings.h"
#include "updater/tests/fixtures.h"

namespace updater {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace updater::testing;

// Each test gets its own scratch folder with the data, settings, temporary and runtime folders.
// The updater runs as a child process and learns of them through the environment that Run sets, so
// the tests judge it by its exit status, its output and the files it leaves.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = root_.path() / "data";
    // The all-zero version sorts below any real one, so the cabinet of 202501011200 counts as new.
    MakeDataFolder(data_, "000000000000");
    stdfs::create_directories(root_.path() / "tmp");
    stdfs::create_directories(root_.path() / "run");
    // A runtime folder as the session gives it, so that nothing falls back to TMPDIR.
    stdfs::permissions(root_.path() / "run", stdfs::perms::owner_all);
    settings_ = root_.path() / "kvrupdate.ini";
    // The host carries its own port and no Scheme is set, so LoadEndpoint builds a plain http URL
    // on this server.
    platform::ini::WriteString(settings_, "FQN", "Host", "127.0.0.1:" + std::to_string(http_.port()));
    platform::ini::WriteString(settings_, "Program", "Executable", UPDATER_STUB_MAIN);
    // Kept below the 30000 that Run passes, so that a stub ignoring the quit request shows up
    // within the child's own limit.
    platform::ini::WriteString(settings_, "Program", "QuitTimeoutMs", "10000");
    WriteAll(root_.path() / "script.txt", "answer 6\n");
  }
  // The updater's restart leaves a process that no object here owns; its pid is known only from
  // the stub's log. This runs before the members are destroyed, so the log still exists. The
  // process behind stub_ is left out.
  void TearDown() override {
    for (int pid : StartedPids(ReadAll(root_.path() / "stub.log")))
      if (stub_ == nullptr || pid != stub_->pid()) EndStub(pid);
  }

  std::optional<int> Run(const std::vector<std::string>& args) {
    platform::process::StartOptions options;
    // The two proxy variables are emptied so that a proxy set on the developer's machine does not
    // catch the loopback requests. The offscreen platform lets Qt run without a display.
    options.extra_env = {{"ORBANTH_UPDATER_SETTINGS", settings_.string()},
                         {"ORBANTH_ROOT", root_.path().string()},
                         {"XDG_RUNTIME_DIR", (root_.path() / "run").string()},
                         {"TMPDIR", (root_.path() / "tmp").string()},
                         {"ORBANTH_UPDATER_PROMPT_SCRIPT", (root_.path() / "script.txt").string()},
                         {"ORBANTH_UPDATER_PROMPT_RECORD", (root_.path() / "prompts.txt").string()},
                         {"QT_QPA_PLATFORM", "offscreen"},
                         {"http_proxy", ""},
                         {"all_proxy", ""}};
    // Both streams share one file, so a test can look for a text without knowing which stream
    // carried it.
    options.stdout_file = options.stderr_file = root_.path() / "kvrupdate.out";
    return platform::process::Run(KVRUPDATE_TEST_BUILD, args, 30000, options);
  }

  // Members are destroyed in reverse order, so the stub and the server go before the folder; keep
  // root_ first.
  ScratchFolder root_;
  stdfs::path data_, settings_;
  HttpFiles http_;
  std::unique_ptr<StubMain> stub_;
};

TEST_F(EndToEndTest, UpdatesStopsAndRestartsTheMainProgram) {
  // The stub must run before the updater does, or there would be no program to stop and no
  // arguments to bring back.
  stub_ = std::make_unique<StubMain>(root_.path());
  ASSERT_TRUE(stub_->started());
  const auto cab = root_.path() / "out" / "P202501011200.cab";
  stdfs::create_directories(cab.parent_path());
  WriteRawCabinet(cab, {{"PrimaryData\\p.dat", "new primary"},
                        {"DataBase\\db.dat", "new database"},
                        {"DATA\\d.dat", "new data"},
                        {"DATA\\sub\\e.dat", "new sub"}});
  // Signing follows packing, because the manifest holds the size and hash of the finished cabinet.
  Sign(cab, "FQN", "202501011200");
  // The server's version file ends in CR LF, while KVRUpdate.txt is expected below with the 12
  // digits alone, so the line end must be stripped on the way.
  http_.Put("/webfqn/PVersion.txt", "202501011200\r\n");
  http_.Put("/webfqn/P202501011200.cab", ReadAll(cab));
  http_.Put("/webfqn/P202501011200.cab.sig", ReadAll(cab.string() + ".sig"));

  const auto status = Run({"FQN", "R", "P", data_.string()});
  ASSERT_EQ(status, 0) << ReadAll(root_.path() / "kvrupdate.out");

  const std::string log = ReadAll(data_ / "useroperation.log");
  EXPECT_THAT(log, HasSubstr("[UPDATE] start CmdLine: FQN R P " + data_.string() + "\r\n"));
  EXPECT_THAT(log, HasSubstr("succeeded Version From:000000000000 To:202501011200"));
  EXPECT_EQ(ReadAll(data_ / "PrimaryData" / "p.dat"), "new primary");
  EXPECT_EQ(ReadAll(data_ / "DataBase" / "db.dat"), "new database");
  EXPECT_EQ(ReadAll(data_ / "DATA" / "sub" / "e.dat"), "new sub");
  // The replaced folders are kept under a "_last" name with their old content.
  EXPECT_EQ(ReadAll(data_ / "PrimaryData_last" / "p.dat"), "old primary");
  EXPECT_EQ(ReadAll(data_ / "DataBase_last" / "db.dat"), "old database");
  EXPECT_EQ(ReadAll(data_ / "DATA_last" / "d.dat"), "old data");
  EXPECT_EQ(ReadAll(data_ / "KVRUpdate.txt"), "202501011200");
  // The recorder writes a line break in a box as a backslash and an "n", hence the doubled
  // backslash here.
  EXPECT_THAT(ReadAll(root_.path() / "prompts.txt"),
              HasSubstr("Found new version: 202501011200\\ncurrent is: 000000000000"));

  // Asked to quit, then started again with the arguments and root it had.
  EXPECT_THAT(stub_->Log(), HasSubstr("quit pid=" + std::to_string(stub_->pid())));
  // The restarted stub writes its log in its own time, perhaps after the updater has ended, so the
  // test waits for the second start. It is an ASSERT because the next check indexes the second
  // pid.
  ASSERT_TRUE(WaitFor([&] { return StartedPids(stub_->Log()).size() == 2; }));
  EXPECT_THAT(stub_->Log(), HasSubstr("start pid=" + std::to_string(StartedPids(stub_->Log())[1]) +
                                      " env_root=" + root_.path().string() + " args=--root " + root_.path().string() +
                                      " --edition 5"));
  // No cabinet, staging or download folder is left behind, nor the updater's lock.
  EXPECT_THAT(Tree(root_.path() / "tmp"), IsEmpty());
  EXPECT_THAT(Tree(root_.path() / "run"), IsEmpty());
  // The working files may also have been placed in the data folder, so names containing
  // ".kvrupdate" are looked for there too.
  for (const auto& [path, content] : Tree(data_)) EXPECT_THAT(path, Not(HasSubstr(".kvrupdate"))) << content;
}

// The box the starter's user sees, and for a person at a terminal what the program needs; no
// lock file is left in the runtime folder.
TEST_F(EndToEndTest, WrongArgumentsAreRefusedSayWhatIsNeededAndTouchNothing) {
  stub_ = std::make_unique<StubMain>(root_.path());
  ASSERT_TRUE(stub_->started());
  const auto before = Tree(data_);
  // The cases are no argument, a whole command line packed into one argument, and four arguments
  // whose folder has a stray " x" at its end.
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{}, {"FQN R  P " + data_.string()}, {"FQN", "R", "P", data_.string() + " x"}}) {
    // Finish appends to the record, so without this the box of an earlier round would satisfy the
    // check of a later one.
    stdfs::remove(root_.path() / "prompts.txt");
    EXPECT_EQ(Run(line), 2) << line.size();
    const std::string out = ReadAll(root_.path() / "kvrupdate.out");
    EXPECT_THAT(out, HasSubstr("needs four arguments"));
    EXPECT_THAT(out, HasSubstr("usage: kvrupdate <server code> <mode>"));
    EXPECT_THAT(ReadAll(root_.path() / "prompts.txt"), HasSubstr("KVRUpdate input parameter is wrong!"));
    // The text after << is evaluated only when the check fails, which is when the folder has a
    // first entry to name. Dereferencing the iterator of an empty folder would be undefined.
    EXPECT_TRUE(stdfs::is_empty(root_.path() / "run")) << (*stdfs::directory_iterator(root_.path() / "run")).path();
  }
  EXPECT_EQ(Tree(data_), before);
  // The refusal has to come before any request is sent and before the running program is asked to
  // quit.
  EXPECT_TRUE(http_.Requests().empty());
  EXPECT_TRUE(stub_->Running());
  EXPECT_THAT(stub_->Log(), Not(HasSubstr("quit")));
}

// A mistyped option is answered on the terminal: the usage, a failure status, no message box
// and no lock file left in the runtime folder.
TEST_F(EndToEndTest, AnUnknownOptionPrintsTheUsageAndTakesNoLock) {
  // The unknown option stands alone, last and first. In the second case it fills the fourth place,
  // so it must be recognised as an option and not taken for the data folder.
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{"--bogus"}, {"FQN", "R", "P", "-x"}, {"-n", "FQN", "R", "P", data_.string()}}) {
    EXPECT_EQ(Run(line), 2) << line[0];
    const std::string out = ReadAll(root_.path() / "kvrupdate.out");
    EXPECT_THAT(out, HasSubstr("unknown option"));
    EXPECT_THAT(out, HasSubstr("usage: kvrupdate <server code>"));
    EXPECT_THAT(ReadAll(root_.path() / "prompts.txt"), IsEmpty());
    EXPECT_TRUE(stdfs::is_empty(root_.path() / "run")) << (*stdfs::directory_iterator(root_.path() / "run")).path();
  }
  EXPECT_TRUE(http_.Requests().empty());
}

// The updater carries a version of its own, not the main program's, and shows no box for it.
TEST_F(EndToEndTest, TheVersionIsTheUpdatersOwn) {
  EXPECT_EQ(Run({"--version"}), 0);
  // The whole output is compared, standard error included, so a stray warning fails this test as
  // well.
  EXPECT_EQ(ReadAll(root_.path() / "kvrupdate.out"), "kvrupdate 3.0.0.0\n");
  EXPECT_THAT(ReadAll(root_.path() / "prompts.txt"), IsEmpty());
}

// This test builds its own options instead of calling Run, because the login has to be piped in
// through a shell. The password contains a space, which shows that the whole line is taken.
TEST_F(EndToEndTest, CredentialsComeOnStandardInputAndAreStoredSealed) {
  const auto config = root_.path() / "config";
  platform::process::StartOptions options;
  options.extra_env = {{"ORBANTH_UPDATER_SETTINGS", settings_.string()}, {"XDG_CONFIG_HOME", config.string()}};
  const std::string command =
      "printf 'alice\\nPa55 word\\n' | '" + std::string(KVRUPDATE_TEST_BUILD) + "' --store-credentials FQN";
  ASSERT_EQ(platform::process::Run("/bin/sh", {"-c", command}, 10000, options), 0);
  EXPECT_EQ(platform::ini::ReadString(settings_, "FQN", "User", ""), "alice");
  EXPECT_THAT(ReadAll(settings_), Not(HasSubstr("Pa55")));
  // The value is copied at once, since setenv may invalidate the pointer from getenv; afterwards
  // saved only tells whether the variable was set. LoadEndpoint unseals in this process, so it is
  // given the configuration folder the child sealed under.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string before = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  std::string error;
  const auto endpoint = LoadEndpoint(settings_, "FQN", error);
  // The variable is restored before the assertions, because a failing ASSERT leaves the test at
  // once and later tests in this process would inherit the change.
  if (saved)
    ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(endpoint) << error;
  ASSERT_TRUE(endpoint->credentials);
  EXPECT_EQ(endpoint->credentials->password, "Pa55 word");
  EXPECT_EQ(endpoint->url, "http://127.0.0.1:" + std::to_string(http_.port()) + "/webfqn/");
}

// Runs the signer as a separate program and checks its result with the updater's own
// VerifyCabinet, so the two must agree on the file format.
TEST(CabinetSignerTest, SignsWhatTheUpdaterVerifies) {
  ScratchFolder dir;
  const auto seed = dir.path() / "release.seed";
  const auto out = dir.path() / "out.txt";
  platform::process::StartOptions options;
  options.stdout_file = out;
  ASSERT_EQ(platform::process::Run(CABINET_SIGNER, {"keygen", seed.string()}, 10000, options), 0);
  // The comparison is exact: one permission bit for group or others fails it.
  EXPECT_EQ(stdfs::status(seed).permissions() & stdfs::perms::all,
            stdfs::perms::owner_read | stdfs::perms::owner_write);
  PublicKey key;
  // The tool's output begins with the public key, 32 bytes as 64 hex digits.
  ASSERT_TRUE(FromHex(ReadAll(out).substr(0, 64), key.data(), key.size()));

  WriteAll(dir.path() / "tree" / "DATA" / "a.txt", "a");
  const auto cab = dir.path() / "P202501011200.cab";
  ASSERT_EQ(platform::process::Run(CABINET_SIGNER, {"pack", cab.string(), (dir.path() / "tree").string()}, 10000), 0);
  ASSERT_EQ(platform::process::Run(CABINET_SIGNER, {"sign", seed.string(), "FQN", "202501011200", cab.string()}, 10000),
            0);
  // Only the new key is accepted, so success proves that its seed made the signature. The empty
  // last field turns the minimum version check off.
  const auto verified =
      VerifyCabinet(cab, cab.string() + ".sig", {"FQN", cab.filename().string(), "202501011200", ""}, {key});
  EXPECT_TRUE(verified.ok) << verified.message;
  // A version needs 12 digits, so "2025" must be refused with a failing status.
  EXPECT_NE(platform::process::Run(CABINET_SIGNER, {"sign", seed.string(), "FQN", "2025", cab.string()}, 10000), 0);
  // The signer never overwrites a key.
  EXPECT_NE(platform::process::Run(CABINET_SIGNER, {"keygen", seed.string()}, 10000), 0);
}

}  // namespace
}  // namespace updater
