// Start-up: one running copy, the words set before the main window, the print frame, and
// the main window chosen by the edition.

#include "app/startup/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/editions/command_file/command_protocol.h"
#include "app/services.h"
#include "app/startup/main_windows.h"
#include "core/data/edition.h"
#include "core/data/service_slot.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/report_type.h"
#include "core/data/tables/edition_profile.h"
#include "database/store/search_types.h"
#include "gui/common/main_frame.h"
#include "gui/common/orbanth_doc.h"
#include "platform/fs/fs.h"
#include "platform/process/instance_lock.h"
#include "platform/process/process.h"
#include "platform/testkit/driver.h"
#include "platform/ui/doc_view.h"

namespace app {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orbanth_startup_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    // A drive root that holds this system's data: its system settings copy.
    const std::filesystem::path settings = platform::fs::HostPath("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat");
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings, std::ios::binary).put('\0');
    options_.windows = &windows_;
    options_.instance_name = "orbanth_startup_test";
  }
  void TearDown() override {
    core::EditionCode = core::kDefaultEditionCode;
    std::filesystem::remove_all(root_);
  }

  // Registers the window of each edition's kind, recording the edition it was registered for.
  void RegisterAll(std::vector<int> editions) {
    for (int e : editions) windows_.Register(core::ProfileFor(e).main_window, [this, e] { ran_.push_back(e); });
  }

  std::filesystem::path root_;
  MainWindowRegistry windows_;
  StartupOptions options_;
  std::vector<int> ran_;
  testkit::Prompts prompts_;
};

TEST_F(StartupTest, TheEditionCodeChoosesTheOneMainWindowAndTheCommandLineOverridesIt) {
  struct Case {
    std::vector<std::string> args;
    int window;
  };
  const Case cases[] = {
      {{}, 17},  // the build's default: the command-file window
      {{"--edition", "9"}, 9},
      {{"--edition=8"}, 8},
      {{"--edition", "18"}, 18},
      {{"--edition", "17"}, 17},
  };
  RegisterAll({8, 9, 17, 18});
  for (const Case& c : cases) {
    ran_.clear();
    const ParseResult parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    options_.edition = parsed.options->edition;
    EXPECT_EQ(RunStartup(options_), kExitDone) << c.window;
    EXPECT_EQ(ran_, std::vector<int>{c.window});
    EXPECT_EQ(core::EditionCode, c.window);
  }
  EXPECT_EQ(prompts_.Count(), 0u);
}

TEST_F(StartupTest, AnEditionWithoutItsWindowSaysSoAndEndsWithAnError) {
  RegisterAll({9});
  struct Case {
    int edition;
    std::string named;
  };
  const Case cases[] = {
      {17, "edition 17 (the command-file main window)"},  // the default, not registered here
      {18, "edition 18 (the unattended merge window)"},
      {5, "edition 5 (the eight-language main window)"},
      {16, "edition 16"},  // no main window at all
  };
  for (const Case& c : cases) {
    prompts_.Clear();
    options_.edition = c.edition;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunStartup(options_), kExitNoMainWindow);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string text =
        "Orbanth cannot start: " + c.named + (c.edition == 16 ? " has no main window." : " was not installed.");
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{text});
    EXPECT_NE(err.find(text), std::string::npos) << err;
  }
  EXPECT_TRUE(ran_.empty());
}

// On a drive root without this system's data no reader runs: one message says what is
// missing and how to start, and the program ends with its own status. A mistyped folder is
// not made, and nothing is left in a folder that exists.
TEST_F(StartupTest, AFolderWithoutDataSaysSoOnceAndEndsAndLeavesNothing) {
  RegisterAll({0, 17});
  std::filesystem::remove_all(root_ / "C");
  std::ofstream(root_ / "file") << "x";
  struct Case {
    std::filesystem::path root;
    int edition;
    std::string command;  // the way to make data there, as it can be pasted into a shell
    std::string why;
  };
  const std::string quoted = "'" + root_.string() + "/it'\\''s data'";
  const std::string no_settings = "the operation settings C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat are missing";
  const Case cases[] = {
      {root_, 0, "orbanth-demo-data " + root_.string() + " ", no_settings},
      {root_, 17, "orbanth-demo-data " + root_.string() + " ", no_settings},
      {root_ / "it's data", 0, "orbanth-demo-data " + quoted + " ", "there is no such folder"},
      {root_ / "mistyped" / "data", 0, "orbanth-demo-data " + (root_ / "mistyped" / "data").string() + " ",
       "there is no such folder"},
      // Under a file, where no folder can be.
      {root_ / "file" / "data", 0, "orbanth-demo-data " + (root_ / "file" / "data").string() + " ",
       "there is no such folder"},
  };
  for (const Case& c : cases) {
    prompts_.Clear();
    platform::fs::SetDriveRoot(c.root);
    options_.edition = c.edition;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunStartup(options_), kExitNoData);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(prompts_.Count(), 1u);
    EXPECT_NE(prompts_.Texts()[0].find("--root"), std::string::npos) << prompts_.Texts()[0];
    EXPECT_NE(err.find("finds no data under " + c.root.string() + " (" + c.why + ")"), std::string::npos) << err;
    EXPECT_NE(err.find(c.command), std::string::npos) << err;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{(root_ / "file").string()}) << c.root;
  }
  EXPECT_TRUE(ran_.empty());
}

TEST_F(StartupTest, ARegisteredWindowRunsOnlyForAnEditionWhoseProfileNamesIt) {
  // The standard window and an edition without a start-up window (no kind), both registered.
  RegisterAll({0, 16});
  options_.edition = 16;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunStartup(options_), kExitNoMainWindow);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Orbanth cannot start: edition 16 has no main window."});
  EXPECT_TRUE(ran_.empty());
  // Code 0 is the standard main window itself, for a colourist at the desktop.
  prompts_.Clear();
  options_.edition = 0;
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(ran_, std::vector<int>{0});
}

TEST_F(StartupTest, ASecondCopyEndsAndSaysWhyWhileTheFirstRuns) {
  int inner_status = -1;
  std::vector<int> inner_ran;
  windows_.Register(core::EditionWindow::kCommandFile, [&] {
    ran_.push_back(17);
    // A second copy started while the first one's window is open.
    MainWindowRegistry second;
    second.Register(core::EditionWindow::kCommandFile, [&] { inner_ran.push_back(17); });
    StartupOptions again = options_;
    again.windows = &second;
    ::testing::internal::CaptureStderr();
    inner_status = RunStartup(again);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("already running on the data folder " + root_.string()), std::string::npos) << err;

    // Another process is refused as well.
    const pid_t child = ::fork();
    if (child == 0) {
      platform::process::InstanceLock lock(root_ / (options_.instance_name + ".lock"));
      ::_exit(lock.Held() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(core::EditionCode, 17);  // the first copy's words are untouched
  });
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(inner_status, kExitAlreadyRunning);
  EXPECT_TRUE(inner_ran.empty());
  EXPECT_EQ(ran_, std::vector<int>{17});
  ASSERT_EQ(prompts_.Count(), 1u);
  EXPECT_NE(prompts_.Texts()[0].find("already running"), std::string::npos) << prompts_.Texts()[0];
  prompts_.Clear();

  // Once the first copy has ended, the next one starts.
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(ran_, (std::vector<int>{17, 17}));
}

// A data folder that cannot be locked is no second copy: the message gives the system's
// reason and the status is not the one a peer reads as "already running".
TEST_F(StartupTest, AFolderThatCannotBeLockedSaysWhyAndIsNoSecondCopy) {
  RegisterAll({17});
  const std::filesystem::path lock_file = root_ / (options_.instance_name + ".lock");
  std::filesystem::create_directory(lock_file);
  // The system's reason, in the language the process reads its messages in.
  const std::string says = "Orbanth cannot lock the data folder " + root_.string() + " (" + lock_file.string() + ": " +
                           std::generic_category().message(EISDIR) + ").";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunStartup(options_), kExitStartupFailed) << says;
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{says});
  EXPECT_NE(err.find(says), std::string::npos) << err;
  EXPECT_TRUE(ran_.empty());
}

// A drive root that is there but out of reach is no folder without data: it ends as one that
// cannot be locked does, with the system's reason, and the lock file is not made.
TEST_F(StartupTest, ADataFolderThatCannotBeReadSaysWhyAndIsNoMissingFolder) {
  RegisterAll({17});
  struct Case {
    std::filesystem::path root;
    int error;
  };
  std::vector<Case> cases;
  // A link to itself: no permission bits are read here, so root meets it too.
  const std::filesystem::path loop = root_ / "loop";
  std::filesystem::create_directory_symlink(loop, loop);
  cases.push_back({loop, ELOOP});
  // Permissions bind only other users (scripts/test-unprivileged runs this as one).
  const std::filesystem::path locked = root_ / "locked", unlisted = root_ / "unlisted";
  if (::geteuid() != 0) {
    std::filesystem::create_directories(locked / "data");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    cases.push_back({locked / "data", EACCES});
    std::filesystem::create_directory(unlisted);
    std::filesystem::permissions(unlisted, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    cases.push_back({unlisted, EACCES});
  }
  std::vector<std::string> says;
  for (const Case& c : cases) {
    platform::fs::SetDriveRoot(c.root);
    says.push_back("Orbanth cannot read the data folder " + c.root.string() + " (" +
                   std::generic_category().message(c.error) + ").");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunStartup(options_), kExitStartupFailed) << says.back();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(says.back()), std::string::npos) << err;
  }
  EXPECT_EQ(prompts_.Texts(), says);
  std::error_code ignored;
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all, ignored);
  std::filesystem::permissions(unlisted, std::filesystem::perms::owner_all, ignored);
  EXPECT_FALSE(std::filesystem::exists(unlisted / (options_.instance_name + ".lock")));
  EXPECT_TRUE(ran_.empty());
}

// The program as a person starts it: the status and the message tell a mistyped folder, which
// is not made, from a copy that already runs there.
TEST_F(StartupTest, TheProgramTellsAMistypedFolderFromASecondCopy) {
  const platform::process::InstanceLock running(root_ / "orbanth.lock");
  ASSERT_TRUE(running.Held());
  struct Case {
    std::filesystem::path root;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {root_ / "mistyped" / "data", kExitNoData,
       "finds no data under " + (root_ / "mistyped" / "data").string() + " (there is no such folder)"},
      {root_, kExitAlreadyRunning, "Orbanth is already running on the data folder " + root_.string()},
  };
  for (const Case& c : cases) {
    platform::process::StartOptions start;
    start.extra_env = {{"QT_QPA_PLATFORM", "offscreen"}};
    start.stdout_file = start.stderr_file = root_ / "orbanth.log";
    const std::optional<int> status =
        platform::process::Run(ORBANTH_PROGRAM, {"--root", c.root.string()}, 300000, start);
    std::ifstream log(root_ / "orbanth.log");
    const std::string text(std::istreambuf_iterator<char>(log), {});
    EXPECT_EQ(status, c.status) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  EXPECT_FALSE(std::filesystem::exists(root_ / "mistyped"));
}

TEST_F(StartupTest, TheWordsOfTheProgramAreSetBeforeTheMainWindowRuns) {
  core::ReportType = 4;
  core::BaseDataInProgress.store(1);
  core::MeasureConditions.DensityReference = 1.0;
  core::MeasureConditions.FlopFactorReference = 2.0;
  for (int i = 0; i < database::kHitCapacity; i += 997) database::DBHitTable.set_code[i] = 2;
  database::DBHitTable.set_code[database::kHitCapacity - 1] = 1;
  windows_.Register(core::EditionWindow::kStartMenu, [&] {
    EXPECT_EQ(core::ReportType, 0);
    EXPECT_EQ(core::EditionCode, 9);
    EXPECT_EQ(core::BaseDataInProgress.load(), 0);
    EXPECT_EQ(core::MeasureConditions.DensityReference, 6.0);
    EXPECT_EQ(core::MeasureConditions.FlopFactorReference, 150.0);
    int nonzero = 0;
    for (int i = 0; i < database::kHitCapacity; ++i) nonzero += database::DBHitTable.set_code[i] != 0;
    EXPECT_EQ(nonzero, 0);
    // The composition root ran first.
    EXPECT_EQ(core::ServicesLeftAtDefault(), std::vector<std::string>{});
    ran_.push_back(9);
  });
  options_.edition = 9;
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(ran_, std::vector<int>{9});
}

// The report view as far as start-up sees it.
class CountedView : public ui::ScrollView {
 public:
  explicit CountedView(int* made) { ++*made; }
  void OnDraw(platform::gfx::Canvas&) override {}
};

TEST_F(StartupTest, ThePrintFrameIsHiddenWithOneDocumentWhileTheMainWindowRunsAndEndsWithIt) {
  int views = 0;
  options_.print_view = [&views] { return std::make_unique<CountedView>(&views); };
  windows_.Register(core::EditionWindow::kCommandFile, [&] {
    const ui::Window frame = ui::FindWindow(gui::kPrintFrameClass, {});
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame.IsWindowVisible());
    EXPECT_EQ(frame.GetWindowText(), "Orbanth - Orbanth1");  // its one new document is active
    EXPECT_EQ(views, 1);
    EXPECT_EQ(core::ReportType, 0);
    ran_.push_back(17);
  });
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(ran_, std::vector<int>{17});
  EXPECT_FALSE(ui::FindWindow(gui::kPrintFrameClass, {}));

  // Without a report view there is no print frame, and the window still runs.
  options_.print_view = nullptr;
  windows_.Register(core::EditionWindow::kCommandFile, [&] {
    EXPECT_FALSE(ui::FindWindow(gui::kPrintFrameClass, {}));
    ran_.push_back(17);
  });
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(ran_, (std::vector<int>{17, 17}));
}

TEST_F(StartupTest, TheProgramEndsWithTheExitStatusOfItsMainWindow) {
  windows_.Register(core::EditionWindow::kCommandFile, [] { return 1; });
  EXPECT_EQ(RunStartup(options_), 1);
  windows_.Register(core::EditionWindow::kCommandFile,
                    [&] { ran_.push_back(17); });  // a window without a status of its own
  EXPECT_EQ(RunStartup(options_), kExitDone);
  EXPECT_EQ(ran_, std::vector<int>{17});
}

// The program itself, run unattended in the command-file edition on an empty drive root:
// EXIT ends it with exit code 1.
TEST_F(StartupTest, ExitEndsTheCommandFileProgramWithExitCodeOne) {
  core::PaintLine = core::kDeliveredPaintLine;
  ASSERT_TRUE(commandfile::CreateProtocolFolders());
  ASSERT_TRUE(platform::fs::WriteFileAtomically(commandfile::CommandFolder() + "COM001.txt", "EXIT\r\n"));
  platform::process::StartOptions start;
  start.extra_env = {{"QT_QPA_PLATFORM", "offscreen"}};
  start.stdout_file = start.stderr_file = root_ / "orbanth.log";
  // The limit only keeps a broken program from holding the test up; the program ends on EXIT.
  const std::optional<int> status =
      platform::process::Run(ORBANTH_PROGRAM, {"--root", root_.string(), "--edition", "17"}, 300000, start);
  EXPECT_EQ(status, 1);
  const auto text = platform::fs::ReadWholeFile(commandfile::StatusFilePath(1));
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text->begin(), text->end()), "8:EXIT");
}

TEST(StartupWindows, TheCompositionRootRegistersEveryEditionsMainWindow) {
  InstallServices();
  for (const core::EditionProfile& profile : core::kEditionProfiles)
    EXPECT_EQ(MainWindows().Find(profile.main_window) != nullptr, profile.main_window != core::EditionWindow::kNone)
        << EditionWindowName(profile.code);
}

TEST(StartupWindows, EditionsOfOneWindowKindShareOneRunner) {
  MainWindowRegistry windows;
  int runs = 0;
  windows.Register(core::EditionWindow::kEightLanguage, [&] { ++runs; });
  windows.Register(core::EditionWindow::kNone, [&] { ++runs; });
  ASSERT_EQ(core::ProfileFor(5).main_window, core::ProfileFor(13).main_window);
  EXPECT_EQ(windows.Find(core::ProfileFor(5).main_window), windows.Find(core::ProfileFor(13).main_window));
  EXPECT_EQ(windows.Find(core::EditionWindow::kNone), nullptr) << "no kind, no window, whatever was registered";
  EXPECT_EQ(windows.Find(core::EditionWindow::kTablet), nullptr);
  (*windows.Find(core::EditionWindow::kEightLanguage))();
  EXPECT_EQ(runs, 1);
}

TEST(StartupNames, TheLockIsNamedAfterTheExecutable) {
  EXPECT_EQ(InstanceName("/opt/orbanth/bin/orbanth"), "orbanth");
  EXPECT_EQ(InstanceName("./Orbanth.bin"), "Orbanth");
  EXPECT_EQ(InstanceName(""), "orbanth");
}

}  // namespace
}  // namespace app
