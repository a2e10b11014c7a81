// The unattended merge window, driven through its files as the merge station drives it.

#include "app/editions/unattended_merge/merge_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/cabinet_packing.h"
#include "core/data/records/trace_log.h"
#include "core/data/state/merge_state.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;

std::string Read(const std::string& path) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}
// Binary mode keeps each CR and LF as given, which the tests on line endings depend on. Missing
// parent folders are created first because the stream would not create them.
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  std::ofstream(platform::fs::HostPath(path), std::ios::binary) << text;
}

// Gives each test its own drive root and settings file, and replaces the window's outside calls
// with recorders. The step, the busy flag and the condition rows live in core globals, not in the
// window, so they have to be reset for each test.
class MergeWindowTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::MergeStep = 0;
    core::MergeBusy = 0;
    std::memset(core::ConditionTable, 0, sizeof core::ConditionTable);
    ini_ = root_ / "program" / "Tessaline.ini";
    std::filesystem::create_directories(ini_.parent_path());
    // Only the log folder is made here; the DBU folder stays absent until a test writes into it,
    // and one test takes that absence as proof that nothing was packed.
    std::filesystem::create_directories(platform::fs::HostPath("C:\\Merge\\Log"));
    WriteIni("");
  }
  void TearDown() override {
    // The trace log is closed before the base class tears down the drive that holds it.
    core::WriteTraceLog(core::kTraceClose, 0, 0, 0, "");
    DriveRootTest::TearDown();
  }
  // `extra` lands in the [CONDITION] section because it follows that section's last key. The text
  // leaves out TRICOAT_LEVEL, and the two folder values end in a backslash; tests rely on both.
  void WriteIni(const std::string& extra) {
    std::ofstream(ini_) << "[AUTOFILEPATH]\r\n"
                           "COMMAND_FILE_PATH=C:\\Merge\\Command.txt\r\n"
                           "CONDITION_FILE_PATH=C:\\Merge\\Condition.txt\r\n"
                           "STATUS_FILE_PATH=C:\\Merge\\Status.txt\r\n"
                           "LOG_FILE_PATH=C:\\Merge\\Log\\\r\n"
                           "DBU_FILE_PATH=C:\\Merge\\DBU\\\r\n"
                           "MERGE_PROCESS_PATH=\"C:\\Tools\\Db Merge\\merge.exe\" -u \"a b\" -v\r\n"
                           "[CONDITION]\r\n"
                           "ILLIGAL=1\r\n"
                           "METALLIC_LEVEL=20\r\n"
                           "SOLID_LEVEL=30\r\n"
                        << extra;
  }
  // The hooks capture the fixture by reference and read `start_ok_` and `check_ok_` when called,
  // so a test may change these after the window is built. A window must not outlive the fixture,
  // since its destructor still reports a status.
  COrbanthDlgAuto::Hooks Hooks() {
    COrbanthDlgAuto::Hooks h;
    // Every status report ends with a 300 ms wait: the file's content then is one report.
    h.wait = [this](int ms) {
      waits_.push_back(ms);
      // Each report appends the file's whole content, normally one character, so `statuses_` reads
      // as the sequence of states: "1229" is started, idle, idle, closing.
      if (ms == 300) statuses_ += Read("C:\\Merge\\Status.txt");
    };
    h.start_merge = [this](const std::vector<std::string>& argv) {
      started_.push_back(argv);
      return start_ok_;
    };
    h.database_check = [this] { return check_ok_; };
    return h;
  }
  // Runs the window modally; `script` drives its timer.
  void Run(const std::function<void(testkit::Driver&)>& script) {
    // The window is local, so its destructor has run and the closing "9" is in `statuses_` by the
    // time Run returns.
    COrbanthDlgAuto dlg({}, ini_, Hooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d);
      d.Click(ui::IDCANCEL);
    });
  }
  // Reduces the log to its comment texts: a line holding "COM:Wake Up" becomes "Wake Up|". Tests
  // can then compare the order of events without the other fields of the line.
  std::string LogComments() const {
    std::string text = Read("C:\\Merge\\Log\\Log.txt");
    std::string out;
    for (std::size_t at = text.find("COM:"); at != std::string::npos; at = text.find("COM:", at + 1)) {
      out += text.substr(at + 4, text.find("\r\n", at) - at - 4) + "|";
    }
    return out;
  }

  std::filesystem::path ini_;
  std::vector<int> waits_;
  std::string statuses_;
  std::vector<std::vector<std::string>> started_;
  bool start_ok_ = true;
  bool check_ok_ = true;
  testkit::Prompts prompts_;
};

TEST_F(MergeWindowTest, SettingsLoseTheirTrailingBackslashAndMissingKeysAreEmpty) {
  const MergeSettings s = ReadMergeSettings(ini_);
  EXPECT_EQ(s.log_folder, "C:\\Merge\\Log");
  EXPECT_EQ(s.dbu_folder, "C:\\Merge\\DBU");
  EXPECT_EQ(s.tricoat_level, "");
  EXPECT_EQ(s.double_check_fallback, "1") << "read from ILLIGAL a second time";
  EXPECT_EQ(s.log_name, ini_.parent_path() / "Tessaline.log");
  const MergeSettings none = ReadMergeSettings(root_ / "missing.ini");
  EXPECT_EQ(none.command_file, "");
  EXPECT_EQ(none.merge_process, "");
}

// Ticks without a command file report "2" but add nothing to the log, and they leave both step and
// busy flag at 0.
TEST_F(MergeWindowTest, StartIdleTicksAndCloseReportInTheStatusFile) {
  Run([&](testkit::Driver& d) {
    EXPECT_TRUE(d.TimerRunning(kMergeTimerId));
    EXPECT_EQ(d.TimerInterval(kMergeTimerId), kMergeTimerMs);
    d.FireTimer(kMergeTimerId);
    d.FireTimer(kMergeTimerId);
    EXPECT_EQ(core::MergeStep, 0);
    EXPECT_EQ(core::MergeBusy, 0);
  });
  EXPECT_EQ(statuses_, "1229");
  EXPECT_EQ(LogComments(), "Wake Up|Process Start|");
  EXPECT_TRUE(started_.empty());
}

TEST_F(MergeWindowTest, EnterClosesTheWindowAsExitDoes) {
  {
    COrbanthDlgAuto dlg({}, ini_, Hooks());
    testkit::RunModal(dlg, [](testkit::Driver& d) { d.Enter(); });
    EXPECT_FALSE(dlg.IsWindow());
  }
  EXPECT_EQ(statuses_, "19") << "the closing report is the window object's last act";
}

TEST_F(MergeWindowTest, CommandFileStartsTheRunAndTheMergeProgramGetsAnArgumentVector) {
  // The text is not "MC" and still starts the run; at step 0 the presence of the file is enough.
  Write("C:\\Merge\\Command.txt", "anything\r\n");
  Write("C:\\Merge\\Condition.txt", "AU\r\n1\r\n1\r\n5\r\n15\r\n");
  Run([&](testkit::Driver& d) {
    d.FireTimer(kMergeTimerId);
    EXPECT_EQ(core::MergeStep, 1);
    EXPECT_FALSE(platform::fs::FileExists("C:\\Merge\\Command.txt"));
    EXPECT_TRUE(platform::fs::FileExists("C:\\Merge\\Condition.txt")) << "the condition file stays";
    EXPECT_STREQ(core::ConditionTable[0], "AU");
    EXPECT_STREQ(core::ConditionTable[4], "15");
    EXPECT_TRUE(testkit::Screenshot(d.dialog(), "merge_window_step1.png"));
    d.FireTimer(kMergeTimerId);
    EXPECT_EQ(core::MergeStep, 2);
  });
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{"C:\\Tools\\Db Merge\\merge.exe", "-u", "a b", "-v"}));
  // The first three reports are the start and one "3" for each tick; the cut leaves out what
  // closing the window adds.
  EXPECT_EQ(statuses_.substr(0, 3), "133");
  EXPECT_EQ(LogComments(), "Wake Up|Process Start|Catch Command File|Read Condition File|Merge Process Start|");
}

TEST_F(MergeWindowTest, FailuresEndTheRunWithAStatusOfTheirOwn) {
  // No condition file: "7" and back to waiting.
  Write("C:\\Merge\\Command.txt", "go\r\n");
  Run([&](testkit::Driver& d) {
    d.FireTimer(kMergeTimerId);
    EXPECT_EQ(core::MergeStep, 0);
  });
  EXPECT_EQ(statuses_, "1379");
  // "Read Condition File" is logged after a failed read as well, so the line before it is what
  // tells the two outcomes apart.
  EXPECT_EQ(LogComments(), "Wake Up|Process Start|Catch Command File|Condition File Reading Fail|Read Condition File|");

  // A merge program that cannot be started, and a paint type outside the table: "5".
  struct Case {
    bool start_ok;
    const char* paint_type;
    const char* log_end;
  };
  for (const Case& c : {Case{false, "AU", "Merge Process Start Fail|"}, Case{true, "XYZ", "Paint Type Unknown|"}}) {
    statuses_.clear();
    start_ok_ = c.start_ok;
    // The command file has to be written again for each case because the run consumes it.
    Write("C:\\Merge\\Command.txt", "go\r\n");
    Write("C:\\Merge\\Condition.txt", std::string(c.paint_type) + "\r\n");
    Run([&](testkit::Driver& d) {
      // Three ticks reach the later of the two failures: command file, program start, paint line.
      // When the start itself fails, the remaining tick finds no command file and idles, so the
      // step is still 0.
      for (int tick = 0; tick < 3; ++tick) d.FireTimer(kMergeTimerId);
      EXPECT_EQ(core::MergeStep, 0) << c.log_end;
    });
    EXPECT_NE(statuses_.find('5'), std::string::npos) << c.log_end;
    // Just the tail is compared, so entries of earlier runs in the same log do not matter.
    const std::string log = LogComments();
    EXPECT_EQ(log.substr(log.size() - std::strlen(c.log_end)), c.log_end);
  }
}

TEST_F(MergeWindowTest, OnlyAnExactMcEndsTheWaitForTheMergeProgram) {
  struct Case {
    const char* text;
    int step_after;
  };
  // CR LF pairs drop out before the comparison, so "M\r\nC\r\n" becomes "MC" and passes. A blank
  // or a lone line feed remains part of the text, so "MC \r\n" and "MC\n" keep the step at 3.
  const Case cases[] = {{"MC\r\n", 4}, {"MC", 4}, {"M\r\nC\r\n", 4}, {"MC \r\n", 3}, {"MC\n", 3}, {"XX\r\n", 3}};
  for (const Case& c : cases) {
    Write("C:\\Merge\\Command.txt", c.text);
    COrbanthDlgAuto dlg({}, ini_, Hooks());
    // The step is run without opening the window, so the paths must be loaded by hand.
    dlg.ReadSettings();
    core::MergeStep = 3;
    dlg.RunMergeStep(3);
    EXPECT_EQ(core::MergeStep, c.step_after) << c.text;
    EXPECT_FALSE(platform::fs::FileExists("C:\\Merge\\Command.txt")) << "consumed either way";
  }
}

TEST_F(MergeWindowTest, ConditionFileRowsAndOverflow) {
  COrbanthDlgAuto dlg({}, ini_, Hooks());
  dlg.ReadSettings();
  Write("C:\\Merge\\Condition.txt", "AU\r\n1\nX\r\n");
  ASSERT_EQ(dlg.ReadConditionFile(), 0);
  // A line feed without a carriage return ends the line read but stays in its row.
  EXPECT_STREQ(core::ConditionTable[1], "1\n");
  EXPECT_STREQ(core::ConditionTable[2], "X");
  EXPECT_STREQ(core::ConditionTable[9], "");
  // A successful read moves the step from 0 to 1 by itself; the caller does not do it.
  EXPECT_EQ(core::MergeStep, 1);

  std::string ten;
  for (int n = 0; n < 10; ++n) ten += std::to_string(n) + "\r\n";
  Write("C:\\Merge\\Condition.txt", ten);
  ASSERT_EQ(dlg.ReadConditionFile(), 0);
  EXPECT_STREQ(core::ConditionTable[8], "8");
  // The tenth line was "9", yet row 9 holds "1": that row marks an overflow and takes no data,
  // leaving rows 0 to 8 for values.
  EXPECT_STREQ(core::ConditionTable[9], "1");
  Write("C:\\Merge\\Condition.txt", std::string(40, 'A') + "\r\n");
  ASSERT_EQ(dlg.ReadConditionFile(), 0);
  // An overlong line is cut to 31 characters, not rejected; the read still returns 0.
  EXPECT_EQ(std::strlen(core::ConditionTable[0]), 31u);
  EXPECT_STREQ(core::ConditionTable[9], "1");
}

TEST_F(MergeWindowTest, CheckFlagsAndLevelsFallBackToTheSettings) {
  const MergeSettings s = ReadMergeSettings(ini_);
  struct Case {
    const char* rows[8];
    std::int16_t double_check, illegal, level0, level1;
  };
  // ILLIGAL is 1, METALLIC_LEVEL 20 and SOLID_LEVEL 30. Flags "2" and "7" come out as 1, while "0"
  // and an empty row give 0. Levels "15" and "40" are kept, but "5" becomes 20, "9" becomes 30,
  // and empty rows take the same fallbacks.
  const Case cases[] = {
      {{"AU", "2", "0", "5", "40"}, 1, 0, 20, 40},
      {{"AU", "0", "7", "15", "9"}, 0, 1, 15, 30},
      {{"AU", "", "", "", ""}, 0, 0, 20, 30},
  };
  for (const Case& c : cases) {
    std::memset(core::ConditionTable, 0, sizeof core::ConditionTable);
    // Each case fills five of its eight row pointers; the others are null and must not reach
    // strcpy.
    for (int r = 0; r < 5; ++r) std::strcpy(core::ConditionTable[r], c.rows[r]);
    FillDBCheckAutoParams(s);
    EXPECT_EQ(core::DBCheckAutoParams.automatic, 1);
    EXPECT_EQ(core::DBCheckAutoParams.double_check, c.double_check) << c.rows[1];
    EXPECT_EQ(core::DBCheckAutoParams.illegal_check, c.illegal) << c.rows[2];
    EXPECT_EQ(core::DBCheckAutoParams.level[0], c.level0) << c.rows[3];
    EXPECT_EQ(core::DBCheckAutoParams.level[1], c.level1) << c.rows[4];
    EXPECT_EQ(core::DBCheckAutoParams.level[2], 0) << "no TRICOAT_LEVEL key";
  }
}

TEST_F(MergeWindowTest, EmptyUserDatabaseEndsTheRunWithNothingPacked) {
  COrbanthDlgAuto dlg({}, ini_, Hooks());
  dlg.ReadSettings();
  // The log is opened here because the window, which never opens in this test, does not do it.
  core::WriteTraceLog(core::kTraceOpen, 0, 0, 0, "C:\\Merge\\Log");
  core::MergeStep = 4;
  dlg.RunMergeStep(4);
  EXPECT_EQ(core::MergeStep, 0);
  EXPECT_EQ(LogComments(), "DB Tag Info Reading Start|DBU Reading Start|DBU Data Nothing|");
  // An empty database ends the run without the failure code "5". There is no "9" either, since the
  // window object is still alive.
  EXPECT_EQ(statuses_, "3");
}

TEST_F(MergeWindowTest, AFilterThatCannotFinishPacksNothing) {
  COrbanthDlgAuto dlg({}, ini_, COrbanthDlgAuto::Hooks{Hooks().wait, Hooks().start_merge, [] { return false; }});
  dlg.ReadSettings();
  core::MergeStep = 5;
  dlg.RunMergeStep(5);
  EXPECT_EQ(core::MergeStep, 0);
  EXPECT_EQ(statuses_, "35");
  EXPECT_TRUE(prompts_.Texts().empty()) << "an unattended run shows no message";
  EXPECT_FALSE(platform::fs::FolderExists("C:\\Merge\\DBU")) << "no cabinet";
}

TEST_F(MergeWindowTest, CabinetOfTheUserDatabaseIsNamedByToday) {
  COrbanthDlgAuto dlg({}, ini_, Hooks());
  Write("C:\\Merge\\DBU\\DataBaseU\\DBH.dat", "index");
  Write("C:\\Merge\\DBU\\DataBaseU\\DB0.dat", "records");
  ASSERT_EQ(dlg.MakeUserDatabaseCab("C:\\Merge\\DBU"), 1);
  const auto found = platform::fs::FindFiles("C:\\Merge\\DBU\\DBU_*.cab");
  ASSERT_EQ(found.size(), 1u);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char expected[32];
  std::strftime(expected, sizeof expected, "DBU_%Y%m%d.cab", &local);
  EXPECT_EQ(found[0].name, expected);
  core::CabinetInformation info;
  ASSERT_EQ(core::IsCabinetFile("C:\\Merge\\DBU\\" + found[0].name, &info), 1);
  EXPECT_EQ(info.file_count, 2);

  // A folder without a database returns 0 and shows a message, where success returns 1.
  EXPECT_EQ(dlg.MakeUserDatabaseCab("C:\\Merge\\Nowhere\\"), 0);
  ASSERT_FALSE(prompts_.Texts().empty());
  EXPECT_EQ(prompts_.Texts().back(), "DataBaseU Commpression failed!");
}

TEST(MergeCommandLineTest, SplitsLikeTheWindowsStartUpCode) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  // Quotes may open and close inside an argument, so x" y"z is the single argument "x yz", and an
  // escaped quote is kept as a character. Shell signs such as ";" have no meaning and stay in the
  // text. An empty line gives an empty vector.
  const Case cases[] = {
      {"merge.exe", {"merge.exe"}},
      {"  \"C:\\Program Files\\m.exe\"  -a\tb ", {"C:\\Program Files\\m.exe", "-a", "b"}},
      {"m.exe x\" y\"z", {"m.exe", "x yz"}},
      {"m.exe \\\"q\\\"", {"m.exe", "\"q\""}},
      {"m.exe; rm -rf /", {"m.exe;", "rm", "-rf", "/"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(MergeStatusTest, CharactersOfTheCodes) {
  // The position in the expected string is the code: code 0 gives '2', code 2 gives '6'. Code 6
  // has a character, '8', although the header names no constant for it.
  EXPECT_EQ(
      std::string({AutoStatusCharacter(0), AutoStatusCharacter(1), AutoStatusCharacter(2), AutoStatusCharacter(3),
                   AutoStatusCharacter(4), AutoStatusCharacter(5), AutoStatusCharacter(6), AutoStatusCharacter(7)}),
      "23615789");
  EXPECT_EQ(AutoStatusCharacter(8), 0);
  EXPECT_EQ(PaintTypeFolderOf("AU"), "C:\\AU");
  // The lookup is case-sensitive.
  EXPECT_EQ(PaintTypeFolderOf("au"), "");
}

}  // namespace
}  // namespace app
