// The command-file main window on a small data folder: its start-up, commands answered
// through its timer, EXIT, the title, the navigation buttons, the identification lists and
// the handlers of its controls.

#include "app/editions/command_file/command_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/mainwindow/tests/send_command.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/command_window_state.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/main_window_title.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/paint_line.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "gui/common/pass_word_check.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/set_mode_dialog.h"
#include "gui/config/configuration_dialog.h"
#include "gui/database/database_control_dialog.h"
#include "gui/panels/command_panels.h"
#include "gui/primarydata/primary_data_dialog.h"
#include "gui/readings/compact_measure_qt.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::CopyToField;
using platform::text::FromField;

std::string Read(const std::string& path) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// The code under test keeps its state in globals of core, so the fixture puts those into a known
// condition before a test and cleans up after it. A test calls Run, which builds a window from
// Hooks and plays a script inside its modal loop; assertions then look at the globals, the
// controls, the files or loads_.
class CommandWindowTest : public gui::testing::DriveRootTest {
 protected:
  // The steps build on each other: the paint line picks the data folder, the data folder feeds
  // BuildDataPaths, and the work files are created under those paths. Moving the folder assignment
  // below BuildDataPaths would leave the paths naming whatever folder the previous test had in
  // use.
  void SetUp() override {
    DriveRootTest::SetUp();
    core::PaintLine = core::kDeliveredPaintLine;
    core::CommandState = core::kCommandIdle;
    core::CommandNumber = 0;
    // Tests in this program leave a MeasureType behind (the start-up sets 3), and the wrapped
    // loads record the value they see. The reset comes before the paths are built, so a test
    // starts from the record's defaults and not from its predecessor's variation.
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
    // The paint line's data folder with empty work files, work 0 using steps 2 and 5.
    core::DataFolder = std::string(core::PaintLineFolders[core::kDeliveredPaintLine]);
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    // This is fatal on purpose: the history writes just below need these files, and a later
    // failure would hide the real cause.
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    core::ClearHistoryData(0);
    // Two used steps with gaps tell the possible rules apart. The start-up has to show the highest
    // used step, which is 5; the first used one would be 2, and so would the number of used ones.
    for (int step : {2, 5}) {
      core::HistoryTable[step].TrialKind = 2;
      core::HistoryTable[step].TrialSpectra[0][0] = 0.3;
      ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
    }
    // The two steps now exist in the file alone. With the memory table emptied, a window that
    // shows step 5 must have read it from there.
    core::ClearHistoryData(0);
    core::ClearTargetData(0);
    // The title takes its time from the second line of this file, the text after "DB"; the first
    // line is not shown.
    Write(core::DbUpdateTimePath(), "DB\r\n2026/12/24 09:30\r\n");
  }
  // The tables and selections are put back before the base class finishes, in the reverse of the
  // order used by SetUp. A history step of -1 stands for the candidate view, where no trial is
  // shown, so no later test inherits a shown trial.
  void TearDown() override {
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
    core::PaintLine = core::kDeliveredPaintLine;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    DriveRootTest::TearDown();
  }

  // Binary mode matters here: the texts carry their own "\r\n", and a text-mode stream on Windows
  // would turn the "\n" in it into another pair. Parent folders are created first because an
  // output stream does not create them.
  static void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    std::ofstream(platform::fs::HostPath(path), std::ios::binary) << text;
  }
  // The write is atomic so that a poll or a folder notification cannot meet a half-written
  // command. A failing ASSERT here leaves this helper but not the calling test, which runs on and
  // fails at its status check.
  static void Drop(const std::string& name, const std::string& content) {
    ASSERT_TRUE(platform::fs::WriteFileAtomically(commandfile::CommandFolder() + name, content));
  }
  // The number is the nnn of COMnnn.txt. Number 0 belongs to the window itself: the start-up
  // writes its wake-up report there.
  static std::string Status(int number) { return Read(commandfile::StatusFilePath(number)); }
  static std::string OperationLog() { return Read(core::DataFolder + "\\useroperation.log"); }

  // The loads, each recording that it ran and the image variation it saw. Only the work
  // files are read for real: the colorant set, its constants and the database indexes are
  // shared with the other tests of this program and are left as they are.
  COrbanthDlgTMB::Hooks Hooks() {
    COrbanthDlgTMB::Hooks h;
    // Start from the real loads, because the work load is still run for real below; the others are
    // replaced one by one.
    h.loads = calc::SystemStartupLoads();
    // Builds a wrapper that notes the load before running it, so loads_ shows the order of the
    // calls and a load that fails is noted too. The wrapper captures the fixture by pointer, and
    // the window holding it must not outlive the test.
    const auto record = [this](const char* name, std::function<bool(std::stop_token)> inner) {
      return [this, name, inner](std::stop_token stop) {
        // An entry joins the name and the MeasureType at the moment of the call, for example
        // "primary:3". A load that runs before the start-up has switched the variation shows the
        // older number, as "work:0" does.
        loads_.push_back(std::string(name) + ":" + std::to_string(core::MeasureConditions.MeasureType));
        return inner ? inner(stop) : true;
      };
    };
    // The argument is evaluated before the assignment, so the wrapper holds the original load as
    // its inner function and does not call itself.
    h.loads.work_data = record("work", h.loads.work_data);
    // A null inner function makes the wrapper report success at once. The start-up then carries on
    // as if the load had worked, and the shared tables keep their contents.
    h.loads.primary_data = record("primary", nullptr);
    h.loads.optical_constants = record("constants", nullptr);
    h.loads.gamut = record("gamut", nullptr);
    h.loads.database_index = record("database", nullptr);
    // The picker reads picked_ when it is called, so a script can change the answer while the
    // window is open. An empty optional plays the part of a cancelled picker.
    h.pick_work = [this]() { return picked_; };
    h.pick_copy_destination = h.pick_work;
    // Unlike picked_, this flag is copied here, when the hooks are built. A test has to set
    // zero_size_ before it calls Run; a change made inside the script has no effect on the window.
    h.zero_size_window = zero_size_;
    // Without pauses between status lines and steps, a command finishes within the timer message
    // that executes it, so the tests need no waiting.
    h.status_pause_ms = 0;
    h.step_ms = 0;
    return h;
  }
  // Runs the window modally with `script` inside its loop; the script's end closes it.
  int Run(const std::function<void(testkit::Driver&, COrbanthDlgTMB&)>& script, bool close = true) {
    // A new window is built for each call, so the start-up loads run again and loads_ keeps
    // growing across calls. Globals that the start-up sets, such as the shown history step, must
    // be assigned inside the script; a value given before Run is overwritten.
    COrbanthDlgTMB dlg({}, Hooks());
    return testkit::RunModal(dlg, [&](testkit::Driver& d) {
      script(d, dlg);
      // The script may have ended the window itself, in which case there is no loop left to close.
      // The check keeps Escape from going to a dialog that is already gone.
      if (close && dlg.IsModalRunning()) d.Escape();
    });
  }
  // One command needs two ticks. The first moves CommandState from idle to read-done and removes
  // the command file, the second executes it and goes back to idle. A single tick would leave the
  // command read but unanswered.
  static void RunCommand(testkit::Driver& d) {
    d.FireTimer(kCommandTimerId);  // poll
    d.FireTimer(kCommandTimerId);  // execute
  }

  testkit::Prompts prompts_;
  std::vector<std::string> loads_;
  // The work number is zero-based, while the texts shown to the user count from one: 11 here is
  // "Number 12" in the copy question.
  std::optional<int> picked_;
  bool zero_size_ = false;
};

TEST_F(CommandWindowTest, StartUpLoadsTheDataModelAndReportsWakeUpThenIdle) {
  // Language and instrument model get values that differ from the expected 5 and 33, so the checks
  // after the run prove that the start-up wrote them.
  core::CurrentLanguage = 0;
  core::CurrentInstrumentModel = 0;
  // All captions are emptied and a single one is set again. The start-up has to fill the empty
  // ones with its default names and leave "Article" alone, which separates filling from
  // overwriting.
  std::memset(core::SettingsBlock.TermCaptions, 0, sizeof core::SettingsBlock.TermCaptions);
  CopyToField("Article", core::SettingsBlock.TermCaptions[1]);
  zero_size_ = true;
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    // The status file has two lines: the present state, and in brackets the last outcome. After
    // the start the window is idle already, yet the wake-up can still be read.
    EXPECT_EQ(Status(0), "1:IDLE\r\n(4:WAKEUP)") << "the wake-up text is remembered after the idle status";
    EXPECT_TRUE(d.TimerRunning(kCommandTimerId));
    EXPECT_EQ(d.TimerInterval(kCommandTimerId), kCommandTimerMs);
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
    // Zero size; the windowing layer keeps one pixel at least.
    EXPECT_LE(dlg.GetClientRect().Width(), 1);
    EXPECT_LE(dlg.GetClientRect().Height(), 1);
    EXPECT_EQ(dlg.GetWindowRect().left, 0);
    EXPECT_EQ(dlg.GetWindowRect().top, 0);
  });
  // The work files with the data folder's image variation, the rest with the edition's.
  EXPECT_EQ(loads_, (std::vector<std::string>{"work:0", "primary:3", "constants:3", "gamut:3", "database:3"}));
  // These globals are read after the window has closed, so they show what the start-up leaves
  // behind for the rest of the program, not a passing state inside the loop.
  EXPECT_EQ(core::MeasureConditions.MeasureType, 3);
  EXPECT_EQ(core::BaseDataReady.load(), 1);
  EXPECT_EQ(core::CurrentLanguage, 5);
  EXPECT_EQ(core::CurrentInstrumentModel, 33);
  EXPECT_EQ(core::DataFolder, core::PaintLineFolders[3]);
  EXPECT_EQ(core::CurrentPaintSystem, 3);
  EXPECT_EQ(core::SettingsBlock.PaintSystemSetting, 3);
  EXPECT_NE(commandfile::CommandFolder().find("Command_4"), std::string::npos);
  EXPECT_EQ(FromField(core::SettingsBlock.TermCaptions[0]), "Product ID");
  EXPECT_EQ(FromField(core::SettingsBlock.TermCaptions[1]), "Article") << "a caption that is set stays";
  EXPECT_EQ(FromField(core::SettingsBlock.TermCaptions[4]), "Car Maker Color Code");
  EXPECT_EQ(core::LowAmountSubstitute[0][0], -1);
}

// A paint line outside the table takes the first folder and the first paint system, and
// says so in the settings it keeps.
TEST_F(CommandWindowTest, APaintLineOutsideTheTableLoadsTheFirstFolder) {
  // 7 lies beyond the table of paint lines. The paint system starts at 5 so that the expected 0
  // cannot be a leftover value.
  core::PaintLine = 7;
  core::CurrentPaintSystem = 5;
  COrbanthDlgTMB dlg({}, Hooks());
  // The load is called directly, without a modal loop, because the test is about the data the
  // start-up settles on and needs no controls.
  dlg.LoadStartupData();
  EXPECT_EQ(core::DataFolder, core::PaintLineFolders[0]);
  EXPECT_EQ(core::PrimaryDataFolder, core::PaintLineFolders[0]);
  EXPECT_EQ(core::CurrentPaintSystem, 0);
  EXPECT_EQ(core::SettingsBlock.PaintSystemSetting, 0);
  EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), core::PaintLineFolders[0]);
  EXPECT_EQ(FromField(core::SettingsBlock.PrimaryDataFolderSetting), core::PaintLineFolders[0]);
  // Falling back to the first folder does not cut the start-up short: all five loads still run.
  EXPECT_EQ(loads_.size(), 5u);
}

TEST_F(CommandWindowTest, TheShownStepAndTheButtonsFollowTheFirstWorkAtStart) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB&) {
    EXPECT_EQ(core::CurrentHistoryStep, 5) << "the highest used step of work 0";
    // While a trial is shown, both candidate buttons are off, whatever the candidate number is.
    // Changing the candidate makes sense only in the candidate view.
    EXPECT_FALSE(d.Enabled(tmb::kPreviousCandidate));
    EXPECT_FALSE(d.Enabled(tmb::kNextCandidate));
    EXPECT_TRUE(d.Enabled(tmb::kReInput));
    EXPECT_EQ(d.Text(tmb::kFolderText), "Corvane\\Line4") << "the data folder without its drive";
    EXPECT_TRUE(d.Visible(tmb::kMainPanel));
    EXPECT_TRUE(d.Visible(tmb::kNumber));
    for (int hidden : {tmb::kFrame1017, tmb::kPreviousTrial, tmb::kWorkName, tmb::kProductIdList, int{ui::IDOK}})
      EXPECT_FALSE(d.Visible(hidden)) << hidden;
  });

  // Without history the candidate view comes first, its buttons enabled.
  core::ClearHistoryData(0);
  // The cleared records are written over steps 2 and 5, which makes those steps unused while the
  // files stay in place. The next window therefore finds no used step and takes -1.
  for (int step : {2, 5}) ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgTMB&) {
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    // Candidate 0 is the first one, so there is nothing before it, while Next can still move on.
    EXPECT_FALSE(d.Enabled(tmb::kPreviousCandidate));
    EXPECT_TRUE(d.Enabled(tmb::kNextCandidate));
    EXPECT_TRUE(d.Enabled(tmb::kReInput));
  });
}

TEST_F(CommandWindowTest, NavigationButtonsFollowTheShownTrialAndCandidate) {
  // A row gives the shown trial and candidate, followed by the expected enabled state of five
  // buttons. Re-Input has no column because it is expected to be enabled in all rows.
  struct Case {
    int trial, candidate;
    bool previous_trial, next_trial, previous_candidate, next_candidate, candidate_history;
  };
  // With trial -1 the candidate decides: 0 blocks Previous, 99 blocks Next and 42 blocks neither.
  // With a trial shown both candidate buttons are off, even at candidate 50 in the middle of the
  // range. Trial 9 is the last one, so Next Trial is off there but still on at 8.
  const Case cases[] = {
      {-1, 0, false, true, false, true, true},  {-1, 99, false, true, true, false, true},
      {-1, 42, false, true, true, true, true},  {9, 0, true, false, false, false, false},
      {0, 50, true, true, false, false, false}, {8, 0, true, true, false, false, false},
  };
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    for (const Case& c : cases) {
      // The selection is written straight into the globals, which refreshes nothing on the screen.
      // UpdateNavigationButtons has to be called afterwards, or the buttons would still show the
      // row before.
      core::CurrentHistoryStep = c.trial;
      core::CurrentOutput = c.candidate;
      dlg.UpdateNavigationButtons();
      const std::string at = std::to_string(c.trial) + "/" + std::to_string(c.candidate);
      EXPECT_EQ(d.Enabled(tmb::kPreviousTrial), c.previous_trial) << at;
      EXPECT_EQ(d.Enabled(tmb::kNextTrial), c.next_trial) << at;
      EXPECT_EQ(d.Enabled(tmb::kPreviousCandidate), c.previous_candidate) << at;
      EXPECT_EQ(d.Enabled(tmb::kNextCandidate), c.next_candidate) << at;
      EXPECT_EQ(d.Enabled(tmb::kCandidateHistory), c.candidate_history) << at;
      EXPECT_TRUE(d.Enabled(tmb::kReInput)) << at;
    }
  });
}

TEST_F(CommandWindowTest, WorkAndCandidateNavigationStopAtTheEnds) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 0;
    // At the ends the handlers are called directly, since a click on a disabled button would not
    // reach them. The bounds must hold in the handler itself: works run from 0 to 199 and
    // candidates from 0 to 99.
    dlg.OnPreviousWork();
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_TRUE(d.Click(tmb::kNextWork));
    EXPECT_EQ(core::CurrentWork, 1);
    core::CurrentWork = 199;
    dlg.OnNextWork();
    EXPECT_EQ(core::CurrentWork, 199);

    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 99;
    // The handler cannot move past 99 but still refreshes the buttons. That refresh is what turns
    // Next off and Previous on, so the click on Previous below goes through; before it both were
    // off, because the start-up had shown trial 5.
    dlg.OnNextCandidate();
    EXPECT_EQ(core::CurrentOutput, 99);
    EXPECT_FALSE(d.Enabled(tmb::kNextCandidate));
    EXPECT_TRUE(d.Click(tmb::kPreviousCandidate));
    EXPECT_EQ(core::CurrentOutput, 98);
    core::CurrentOutput = 0;
    dlg.OnPreviousCandidate();
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_FALSE(d.Enabled(tmb::kPreviousCandidate));
  });
}

TEST_F(CommandWindowTest, ACommandFileIsAnsweredThroughTheTimer) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB&) {
    Drop("COM007.txt", "DELETE_ALL\r\n");
    d.FireTimer(kCommandTimerId);
    EXPECT_EQ(core::CommandState, core::kCommandReadDone);
    // The poll takes the file away as soon as it has read the command, before executing it, so the
    // same command is not picked up a second time.
    EXPECT_FALSE(platform::fs::FileExists(commandfile::CommandFolder() + "COM007.txt"));
    d.FireTimer(kCommandTimerId);
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
    EXPECT_EQ(Status(7), "1:IDLE\r\n(3:COMPLETED)");
    // The control shows the state alone; the bracketed outcome appears only in the status file.
    EXPECT_EQ(d.Text(tmb::kStatusLine), "1:IDLE");
    // A command addresses the work one below its number: COM007 acts on work 6, and COM009 on work
    // 8 in a later test.
    EXPECT_EQ(core::CurrentWork, 6);
    EXPECT_EQ(database::WorkBatchQuantity(core::WorkTable[6]), 1000.0) << "the cleared work is reloaded";
  });
}

// Runs the window's events until the status file of `number` reads `text` (at most 30 s).
bool PumpUntilStatus(testkit::Driver& d, int number, const std::string& text) {
  // The events are pumped in slices of 10 ms, and 3000 slices make the 30 s limit. The loop ends
  // as soon as the text matches, so a passing test does not use up the limit.
  for (int i = 0; i < 3000 && Read(commandfile::StatusFilePath(number)) != text; ++i) d.Pump(10);
  // The file is read once more instead of looking at the counter, so an answer that arrives during
  // the last slice still counts.
  return Read(commandfile::StatusFilePath(number)) == text;
}

// What a crash or a kill left behind: a command answered "2:PROGRESS" for ever, and a
// command file written before the start, which is taken once it has settled, by the step the
// start asked for.
TEST_F(CommandWindowTest, AtStartALostCommandIsAnsweredAsFailedAndAWaitingFileIsTaken) {
  // Both files are placed before the window exists. Only its start-up can turn the lost command 7
  // into an error, since no command file COM007.txt is there to be executed.
  Write(commandfile::StatusFilePath(7), "2:PROGRESS");
  Write(commandfile::CommandFolder() + "COM008.txt", "DELETE_ALL\r\n");
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    EXPECT_EQ(Status(7), "1:IDLE\r\n(5:ERROR)");
    // With the periodic timer gone, command 8 can only be completed by the step that the start-up
    // itself has scheduled. If that step were dropped, the wait would run into its limit.
    dlg.KillTimer(kCommandTimerId);
    EXPECT_TRUE(PumpUntilStatus(d, 8, "1:IDLE\r\n(3:COMPLETED)"));
  });
}

// A file renamed into the folder is taken on the folder's news and run on the step after,
// without the one-second tick; so is the one behind it.
TEST_F(CommandWindowTest, TheFolderNewsWakesTheLoop) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    // Stopping the timer takes away the tick that would otherwise find the files sooner or later
    // and hide a folder watch that does not work.
    dlg.KillTimer(kCommandTimerId);
    // Both files are in the folder before an event is pumped. After command 7 the loop has to look
    // again by itself for the one waiting behind it; the final work number 8 shows that command 9
    // came last.
    Drop("COM007.txt", "DELETE_ALL\r\n");
    Drop("COM009.txt", "DELETE_ALL\r\n");
    EXPECT_TRUE(PumpUntilStatus(d, 7, "1:IDLE\r\n(3:COMPLETED)"));
    EXPECT_TRUE(PumpUntilStatus(d, 9, "1:IDLE\r\n(3:COMPLETED)"));
    EXPECT_EQ(core::CurrentWork, 8);
  });
}

TEST_F(CommandWindowTest, ExitEndsTheWindowWithTheProgramsExitCode) {
  // The window is built here and not through Run, because its exit code and its destroyed state
  // are examined after the modal loop has returned.
  COrbanthDlgTMB dlg({}, Hooks());
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    Drop("COM001.txt", "EXIT\r\n");
    RunCommand(d);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dlg.exit_code(), 1);
  // An ended window does not go back to idle: "8:EXIT" stays in the status file as its last word,
  // without an outcome line.
  EXPECT_EQ(Status(1), "8:EXIT");
  EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(CommandWindowTest, NothingRunsWhileACalculationOwnsTheWork) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    Drop("COM003.txt", "DELETE_ALL\r\n");
    // Entering the gate by hand stands in for a running calculation. The activity given to Leave
    // must be the one entered here, or the window would stay busy for the rest of the script.
    dlg.gate().Enter(BusyActivity::kWorker);
    d.FireTimer(kCommandTimerId);
    // A tick during a calculation does not even read the command. The file stays in the folder and
    // is postponed, not lost.
    EXPECT_TRUE(platform::fs::FileExists(commandfile::CommandFolder() + "COM003.txt"));
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
    const int work = core::CurrentWork;
    // The message goes to the window as a command, so the refusal checked here comes from the
    // dispatching of commands and not from a disabled button.
    ui::Window(dlg).SendMessage(ui::WM_COMMAND, tmb::kNextWork);
    EXPECT_EQ(core::CurrentWork, work) << "the buttons wait too";
    dlg.gate().Leave(BusyActivity::kWorker);
    // Both ticks are needed again, because the one that fired while busy was ignored as a whole
    // and did not count as the poll.
    RunCommand(d);
    EXPECT_EQ(Status(3), "1:IDLE\r\n(3:COMPLETED)");
  });
}

// Held busy, every control that changes the work is taken and does nothing: no dialog opens,
// nothing is asked, the shown work and its name stay; free again, the same controls act.
TEST_F(CommandWindowTest, WhileBusyTheControlsThatChangeTheWorkDoNothing) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    // The prepared values make a wrongly executed control visible: Number would move to work 7,
    // and leaving the name field would replace "Kept" with "Typed".
    picked_ = 7;
    CopyToField("Kept", core::WorkTable[0].Name);
    dlg.SetDlgItemText(tmb::kWorkName, "Typed");  // the field is hidden here
    const std::size_t shown = prompts_.Count();
    {
      // The hold lasts for the inner block. It is released at the closing brace, which is what
      // allows the same two controls to act further down.
      BusyGate::Hold hold(dlg.gate(), BusyActivity::kWorker);
      testing::SendCommands(dlg, {tmb::kNumber,          tmb::kPreviousWork,
                                  tmb::kNextWork,        tmb::kPreviousCandidate,
                                  tmb::kNextCandidate,   tmb::kPreviousTrial,
                                  tmb::kNextTrial,       tmb::kDataClear,
                                  tmb::kCopyTo,          tmb::kSolid,
                                  tmb::kMetallic,        tmb::kType,
                                  tmb::kPrimaryData,     tmb::kConfiguration,
                                  tmb::kColorDifference, tmb::kWeighing,
                                  tmb::kMeasureTarget,   tmb::kMeasureTrial,
                                  tmb::kSubstrate,       tmb::kReInput,
                                  tmb::kSetMode,         tmb::kDatabase,
                                  tmb::kIlluminant,      tmb::kBrdf,
                                  tmb::kSimulation,      tmb::kCandidateHistory,
                                  tmb::kHistory,         tmb::kTolerance});
      // Edit fields and lists report through their own notification codes, so they need separate
      // calls; sent as plain clicks they would not test the handlers for lost focus and changed
      // selection.
      testing::SendCommands(dlg, {tmb::kWorkName, tmb::kTotalMaterial, tmb::kBatchWeight}, ui::EN_KILLFOCUS);
      testing::SendCommands(dlg, {tmb::kProductIdList, tmb::kColorCodeList}, ui::CBN_SELCHANGE);
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_EQ(FromField(core::WorkTable[0].Name), "Kept");
      EXPECT_EQ(prompts_.Count(), shown);
    }
    // The typed text has outlasted the busy time, as only storing it was held back. Leaving the
    // field again now commits it.
    testing::SendCommand(dlg, tmb::kWorkName, ui::EN_KILLFOCUS);
    EXPECT_EQ(FromField(core::WorkTable[0].Name), "Typed");
    testing::SendCommand(dlg, tmb::kNumber);
    EXPECT_EQ(core::CurrentWork, 7);
  });
}

TEST_F(CommandWindowTest, TheTitleCarriesTheDatabaseUpdateTime) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Orbanth CCM System Ver. 1.5.3.3 DB:2026/12/24 09:30");
    EXPECT_STREQ(core::MainWindowTitle, "Orbanth CCM System Ver. 1.5.3.3 DB:2026/12/24 09:30") << "for the reports";
    // A very long time text is cut to the title's field.
    Write(core::DbUpdateTimePath(), "DB\r\n" + std::string(400, '7') + "\n");
    // A paint reads the time file again, so the title follows a database update without a restart.
    // The fixed part up to "DB:" has 35 characters, which leaves room for 220 of the 400 sevens in
    // a title of 255.
    dlg.OnPaint();
    EXPECT_EQ(dlg.GetWindowText().size(), 255u);
    EXPECT_EQ(core::MainWindowTitle, dlg.GetWindowText());
    // Without the file the text after "DB:" is empty; the reader says so, unattended.
    std::filesystem::remove(platform::fs::HostPath(core::DbUpdateTimePath()));
    // Messages from earlier paints are dropped, so the comparison below shows that one paint
    // without the file gives exactly one message.
    prompts_.Clear();
    dlg.OnPaint();
    EXPECT_EQ(dlg.GetWindowText(), "Orbanth CCM System Ver. 1.5.3.3 DB:");
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Can't Open Time File!!"});
  });
}

// Each paint draws the formula panel and the summary on their dark ground with the work's
// texts, and the summary hands the work number to its text.
TEST_F(CommandWindowTest, EachPaintDrawsTheFormulaPanelAndTheSummary) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    dlg.OnPaint();
    constexpr gfx::Color kGround = gfx::RGB(39, 37, 40);
    for (int panel : {tmb::kMainPanel, tmb::kSummaryPanel}) {
      // The point near the corner lies outside the texts and must show the ground colour, which
      // proves that the panel was filled before something was written on it.
      EXPECT_EQ(d.Pixel(panel, 2, 2), kGround) << panel;
      const ui::Rect r = d.Control(panel).GetClientRect();
      bool ink = false;
      // Every second pixel in both directions is looked at, a quarter of the area, and the search
      // stops at the first one that differs from the ground. This shows that something was drawn,
      // not that it is correct; the screenshot is there for the eye.
      for (int y = 0; y < r.bottom && !ink; y += 2)
        for (int x = 0; x < r.right && !ink; x += 2) ink = d.Pixel(panel, x, y) != kGround;
      EXPECT_TRUE(ink) << "nothing drawn on " << panel;
    }
    EXPECT_FALSE(d.Text(gui::panels::kCommandWorkNumberId).empty());
    EXPECT_TRUE(d.Screenshot("command_window_panels.png"));
  });
}

TEST_F(CommandWindowTest, EditsStoreOnlyAChangedValueRoundedToOneDecimal) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 4;
    core::CurrentHistoryStep = -1;
    // Paint fills the edit fields from the work table. The handlers compare against that state, so
    // without it the following edits would be judged against the texts of another work.
    dlg.Paint();
    // Unchanged text: nothing is written, even though memory differs from the file.
    core::WorkTable[4].HidingPowerValue = 77.0;
    dlg.OnKillFocusHidingPower();
    // The read replaces the 77.0 in memory with the stored value. Getting 0.0 proves that the
    // handler, finding its text unchanged, did not write the altered memory to the file.
    ASSERT_EQ(core::AccessTargetData(4, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[4].HidingPowerValue, 0.0);

    // 12.345 is rounded to 12.3 for the record, and the field is rewritten with that value,
    // right-aligned to six characters.
    dlg.SetDlgItemText(tmb::kTotalMaterial, "12.345");
    dlg.OnKillFocusTotalMaterial();
    EXPECT_EQ(d.Text(tmb::kTotalMaterial), "  12.3");
    ASSERT_EQ(core::AccessTargetData(4, core::kTargetRead), 0);
    EXPECT_DOUBLE_EQ(core::WorkTable[4].JobDouble5208, 12.3);

    // The name is cut to what its field holds: of 80 typed letters 63 are stored.
    dlg.SetDlgItemText(tmb::kWorkName, std::string(80, 'n'));
    dlg.OnKillFocusWorkName();
    ASSERT_EQ(core::AccessTargetData(4, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[4].Name), std::string(63, 'n'));

    // The batch weight of a shown trial is its weight before adding and its final weight.
    core::CurrentHistoryStep = 2;
    // With trial 2 shown, one edit changes two records. 250.04 becomes 250.0 in the work and also
    // in elements 0 and 2 of the trial's StepDoubles.
    dlg.SetDlgItemText(tmb::kBatchWeight, "250.04");
    dlg.OnKillFocusBatchWeight();
    EXPECT_DOUBLE_EQ(database::WorkBatchQuantity(core::WorkTable[4]), 250.0);
    // The table is emptied before the read, so the two weights below come from the history file
    // and not from what the handler left in memory.
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(4, 2, core::kHistoryRead), 0);
    EXPECT_DOUBLE_EQ(core::HistoryTable[2].StepDoubles[0], 250.0);
    EXPECT_DOUBLE_EQ(core::HistoryTable[2].StepDoubles[2], 250.0);
  });
}

TEST_F(CommandWindowTest, EnterInTheWorkNameStoresItAndKeepsTheWindowOpen) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 2;
    dlg.Paint();
    dlg.SetDlgItemText(tmb::kWorkName, "Blue 7");
    // Enter acts on the default button, and the field's own value is stored on the way. The focus
    // has to be in the field first, or there would be no edit to commit.
    dlg.GetDlgItem(tmb::kWorkName).SetFocus();
    d.Enter();
    EXPECT_TRUE(dlg.IsModalRunning()) << "Enter presses the hidden Correction button, which ends nothing";
    ASSERT_EQ(core::AccessTargetData(2, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[2].Name), "Blue 7");

    // With no trial shown, the batch weight belongs to the work alone, so the check below needs
    // nothing but the target record.
    core::CurrentHistoryStep = -1;
    dlg.SetDlgItemText(tmb::kBatchWeight, "75");
    dlg.GetDlgItem(tmb::kBatchWeight).SetFocus();
    d.Enter();
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_EQ(d.Text(tmb::kBatchWeight), "  75.0");
    ASSERT_EQ(core::AccessTargetData(2, core::kTargetRead), 0);
    EXPECT_EQ(database::WorkBatchQuantity(core::WorkTable[2]), 75.0);
  });
}

TEST_F(CommandWindowTest, IdentificationListsFollowTheMasterTable) {
  // A master record has the product ID at byte 0 and the colour code at byte 26. The text is
  // copied without a terminator and relies on the zeros from SetUp. Writing "C" over "C1" later
  // leaves the old digit in place, which does not matter because the last part looks at product
  // IDs only.
  const auto put = [](int record, const char* id, const char* code) {
    std::memcpy(core::DbMasterTable[record], id, std::strlen(id));
    std::memcpy(core::DbMasterTable[record] + 26, code, std::strlen(code));
  };
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    put(0, "P1", "C1");
    put(1, "P1", "C1");
    put(2, "P1", "C2");
    put(3, "P2", "C9");
    put(5, "P1", "C3");  // the same product ID again, after a gap
    dlg.FillMasterLists(0);
    ui::ComboBox ids = d.Get<ui::ComboBox>(tmb::kProductIdList);
    // Four entries are one blank line and three groups. Neighbouring records with the same ID are
    // joined, so records 0 to 2 give one "P1", but the "P1" of record 5 starts a group of its own
    // because the list does not look back.
    ASSERT_EQ(ids.GetCount(), 4);
    EXPECT_EQ(ids.GetLBText(1), "P1");
    EXPECT_EQ(ids.GetLBText(2), "P2");
    EXPECT_EQ(ids.GetLBText(3), "P1");
    EXPECT_EQ(ids.GetCurSel(), 0);
    const auto& index = dlg.product_id_index();
    // The index runs parallel to the list and gives the first record of an entry: -1 for the blank
    // line, then 0, 3 and 5. The slot behind the last group closes it, and unused slots hold -1.
    EXPECT_EQ((std::vector<int>(index.begin(), index.begin() + 6)), (std::vector<int>{-1, 0, 3, 5, 40000, -1}));
    EXPECT_EQ(d.Get<ui::ComboBox>(tmb::kColorCodeList).GetCount(), 1) << "no product ID chosen";
    EXPECT_EQ(d.Get<ui::ComboBox>(tmb::kColorCodeList).GetCurSel(), -1);

    core::CurrentWork = 8;
    ids.SetCurSel(1);  // the lists are hidden: no click reaches them
    dlg.OnSelectProductId();
    EXPECT_EQ(FromField(core::WorkTable[8].HeaderText3), "P1");
    ui::ComboBox codes = d.Get<ui::ComboBox>(tmb::kColorCodeList);
    ASSERT_EQ(codes.GetCount(), 3);
    EXPECT_EQ(codes.GetLBText(1), "C1");
    EXPECT_EQ(codes.GetLBText(2), "C2");
    // Colour codes are collected from records 0 to 2, the range of the chosen product ID. C1
    // starts at record 0 and C2 at record 2, and the closing value 3 is the record where the next
    // product ID begins.
    EXPECT_EQ((std::vector<int>(dlg.color_code_index().begin(), dlg.color_code_index().begin() + 4)),
              (std::vector<int>{-1, 0, 2, 3}));
    codes.SetCurSel(2);
    dlg.OnSelectColorCode();
    // Choosing a colour code stores the record, so the read brings back both texts: the code just
    // chosen and the product ID chosen before it.
    ASSERT_EQ(core::AccessTargetData(8, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[8].HeaderText2), "C2");
    EXPECT_EQ(FromField(core::WorkTable[8].HeaderText3), "P1");

    dlg.FillMasterLists(2);
    EXPECT_EQ(codes.GetCount(), 3) << "level 2 changes nothing";
    EXPECT_EQ(ids.GetCount(), 4);

    // More product IDs than the names table holds: the list stops at its size, and the last
    // group ends where the first one left out begins.
    for (int record = 0; record < 400; ++record) put(record, platform::text::Format("Q%03d", record).c_str(), "C");
    dlg.FillMasterLists(0);
    EXPECT_EQ(ids.GetCount(), kProductIdListNames);
    EXPECT_EQ(ids.GetLBText(kProductIdListNames - 1), "Q298");
    // Behind the blank line, entry i names record i - 1. The last entry, 299, therefore starts at
    // record 298 with "Q298", and the slot after the list holds 299, the start of the first ID
    // that found no room. That slot must exist in the index in addition to the list's entries.
    EXPECT_EQ(dlg.product_id_index()[kProductIdListNames - 1], 298);
    EXPECT_EQ(dlg.product_id_index()[kProductIdListNames], 299);
  });
}

TEST_F(CommandWindowTest, NextTrialPreparesTheStepsOfTheShownCandidate) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 5;
    // The history table still holds the steps of work 0 from the start-up. They are removed so
    // that trial 0 counts as free and Next Trial prepares it without a question.
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 4;
    database::WorkBatchQuantity(core::WorkTable[5]) = 500.0;
    core::OutputTable[4].Formula.Ids[0] = 17;
    core::OutputTable[4].Formula.Amounts[0] = 12.5;
    // From the candidate view the handler goes to trial 0. It copies the candidate's formula,
    // notes candidate 4 as the source, takes the work's batch weight of 500 and marks the trial
    // with -1, prepared but not yet measured.
    dlg.OnNextTrial();
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    core::HistoryRecord& t0 = core::HistoryTable[0];
    EXPECT_EQ(t0.TrialKind, -1);
    EXPECT_EQ(StepSourceCandidate(t0), 4);
    EXPECT_EQ(t0.Formula.Ids[0], 17);
    EXPECT_DOUBLE_EQ(t0.StepDoubles[2], 500.0);

    dlg.OnNextTrial();
    EXPECT_EQ(core::CurrentHistoryStep, 0) << "an unmeasured trial is not stepped past";
    // Kind 2 marks the trial as measured and frees the way to the next one. The final weight of
    // 480 in element 2 becomes element 0 of the next trial, since what is left of one batch is
    // what the next addition starts from.
    t0.TrialKind = 2;
    t0.StepDoubles[2] = 480.0;
    dlg.OnNextTrial();
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, -1);
    EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 17);
    EXPECT_DOUBLE_EQ(core::HistoryTable[1].StepDoubles[0], 480.0);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(5, 1, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, -1) << "the prepared step is stored";

    // Step 3 is the last one the button prepares.
    core::CurrentHistoryStep = 3;
    // The trial counts as measured, so the unmeasured-trial rule tested above cannot be the reason
    // for staying; the handler stops because of the step number alone.
    core::HistoryTable[3].TrialKind = 2;
    dlg.OnNextTrial();
    EXPECT_EQ(core::CurrentHistoryStep, 3);
  });
}

TEST_F(CommandWindowTest, NextTrialFromAnotherCandidateAsksAndNoChangesNothing) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    core::ClearHistoryData(0);
    core::HistoryRecord& t0 = core::HistoryTable[0];
    // Trial 0 has been measured from candidate 1 while candidate 2 is shown. This mismatch is what
    // triggers the question, because going forward would overwrite a measured trial.
    t0.TrialKind = 2;
    StepSourceCandidate(t0) = 1;
    t0.Formula.Ids[0] = 3;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 2;
    core::OutputTable[2].Formula.Ids[0] = 9;
    prompts_.Clear();
    prompts_.Answer(platform::prompt::IDNO);
    dlg.OnNextTrial();
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Are you sure (Do you change candidate No.) ?"});
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(t0.TrialKind, 2);
    EXPECT_EQ(t0.Formula.Ids[0], 3);

    prompts_.Answer(platform::prompt::IDYES);
    // On Yes the old trial 0 is replaced: the formula and the source now come from candidate 2,
    // and the mark falls back to -1 because the new formula has not been measured.
    dlg.OnNextTrial();
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(t0.Formula.Ids[0], 9);
    EXPECT_EQ(StepSourceCandidate(t0), 2);
    EXPECT_EQ(t0.TrialKind, -1);

    // Back to the candidate view and forward again: the measured trial of the shown
    // candidate is shown, not prepared anew.
    t0.TrialKind = 2;
    dlg.OnPreviousTrial();
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    dlg.OnNextTrial();
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(t0.TrialKind, 2);
  });
}

TEST_F(CommandWindowTest, DataClearEmptiesTheWorkAndShowsCandidateZero) {
  // The start-up will set the variation to 3. Setting it before the image path is built makes the
  // test's file lie where the running window looks for it when it clears the work.
  core::MeasureConditions.MeasureType = 3;
  core::BuildDataPaths();
  const std::string image = core::BuildSampleImagePath(core::kImageSourceWork, 2, 9, 4, 0, 0);
  Write(image, "BM");
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 9;
    CopyToField("to clear", core::WorkTable[9].Name);
    ASSERT_EQ(core::AccessTargetData(9, core::kTargetWrite), 0);
    core::HistoryTable[4].TrialKind = 2;
    ASSERT_EQ(core::AccessHistoryData(9, 4, core::kHistoryWrite), 0);
    core::CurrentHistoryStep = 4;
    core::CurrentOutput = 7;
    EXPECT_EQ(dlg.OnDataClear(), 0);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CurrentOutput, 0);
    for (int kind = 0; kind < 3; ++kind) EXPECT_FALSE(dlg.sample_image_loaded(kind));
    EXPECT_FALSE(platform::fs::FileExists(image));
    // Wrong values are planted in memory before the reads. If the files had not been cleared or
    // the reads brought nothing, "stale" and kind 1 would show up below.
    CopyToField("stale", core::WorkTable[9].Name);
    core::HistoryTable[4].TrialKind = 1;
    ASSERT_EQ(core::AccessTargetData(9, core::kTargetRead), 0);
    ASSERT_EQ(core::AccessHistoryData(9, 4, core::kHistoryRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[9].Name), "");
    EXPECT_EQ(core::HistoryTable[4].TrialKind, 0);
  });
}

TEST_F(CommandWindowTest, CopyToAsksAndCopiesTheWorkOntoThePickedNumber) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 3;
    CopyToField("source", core::WorkTable[3].Name);
    ASSERT_EQ(core::AccessTargetData(3, core::kTargetWrite), 0);
    picked_ = 11;
    prompts_.Clear();
    prompts_.Answer(platform::prompt::IDNO);
    dlg.OnCopyTo();
    ASSERT_EQ(prompts_.Texts().size(), 1u);
    EXPECT_EQ(prompts_.Texts()[0],
              "This data copy to Number 12. Previous Number 12 data will be over writed. Are you OK?");
    // Reading the destination from its file shows that No stops the copy before something is
    // written, not just before the view changes.
    ASSERT_EQ(core::AccessTargetData(11, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[11].Name), "");

    prompts_.Answer(platform::prompt::IDYES);
    dlg.OnCopyTo();
    // The destination is emptied in memory, so the name that appears after the read can only have
    // come from the stored copy.
    core::ClearWorkSlot(11);
    ASSERT_EQ(core::AccessTargetData(11, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[11].Name), "source");

    // A cancelled picker asks nothing.
    picked_.reset();
    prompts_.Clear();
    dlg.OnCopyTo();
    EXPECT_EQ(prompts_.Count(), 0u);
  });
}

TEST_F(CommandWindowTest, SolidAndMetallicActOnlyWhileACandidateIsShown) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    core::CurrentHistoryStep = 1;
    // The mode starts at 0, and the ignored Solid would have set it to 1. The same call does so a
    // few lines down, once the history step is -1.
    core::SolidPanelMode = 0;
    dlg.OnSolid();
    EXPECT_EQ(core::SolidPanelMode, 0);
    core::CurrentHistoryStep = -1;
    dlg.OnSolid();
    EXPECT_EQ(core::SolidPanelMode, 1);
    dlg.OnMetallic();
    EXPECT_EQ(core::SolidPanelMode, 0);
  });
}

// A folder left in the data-folder edit that holds no data: No keeps the settings' folder,
// Yes builds the new one; either way the window starts again.
TEST_F(CommandWindowTest, DataFolderEditBuildsANewFolderOnlyOnYes) {
  {
    // The system copy of the settings, which a change of folder writes.
    platform::fs::RecordFile settings;
    std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\RiVodi\\WorkData"));
    // Change of folder needs this file to be there, so it is created with a single byte of length.
    // The block around it ends the RecordFile before the window starts and opens the file itself.
    ASSERT_TRUE(settings.Open("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", core::kSettingsBlockSize,
                              platform::fs::RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(settings.SetLength(1));
  }
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    const std::string previous = FromField(core::SettingsBlock.DataFolderSetting);
    // The count after the first start is the unit for the checks below: one full initialisation
    // adds the same number of loads, giving twice the count after No and three times after Yes.
    const std::size_t starts = loads_.size();
    prompts_.Clear();
    prompts_.Answer(ui::IDNO);
    dlg.SetDlgItemText(tmb::kDataFolder, "C:\\Fresh");
    dlg.OnKillFocusDataFolder();
    ASSERT_FALSE(prompts_.Texts().empty());
    EXPECT_EQ(prompts_.Texts()[0], "Nothing Data Path. Do you want to create new Data File?");
    EXPECT_FALSE(platform::fs::FolderExists("C:\\Fresh"));
    EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), previous);
    EXPECT_EQ(loads_.size(), 2 * starts) << "the window is initialised again";

    prompts_.Clear();
    // The answers are used in the order of the questions. Yes creates the folder, and the three
    // times No turns down the offers that follow, the last of them being the copy of the database
    // files.
    for (int answer : {ui::IDYES, ui::IDNO, ui::IDNO, ui::IDNO}) prompts_.Answer(answer);
    dlg.SetDlgItemText(tmb::kDataFolder, "C:\\Fresh");
    dlg.OnKillFocusDataFolder();
    EXPECT_TRUE(platform::fs::FolderExists("C:\\Fresh\\ImageData\\PrimaryData\\FF"));
    EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), "C:\\Fresh");
    ASSERT_GE(prompts_.Texts().size(), 4u);
    EXPECT_EQ(prompts_.Texts()[3], "Do you want to copy Data Base File?");
    EXPECT_EQ(loads_.size(), 3 * starts);
  });
}

TEST_F(CommandWindowTest, TypeTakesTheFolderOfTheChosenMarkerFile) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    const std::size_t starts = loads_.size();
    prompts_.AnswerFile(std::nullopt);
    dlg.OnType();
    EXPECT_EQ(loads_.size(), starts) << "cancel changes nothing";

    // The name of the marker file is dropped together with the separator in front of it, so
    // "C:\\Paint\\Blue\\A.pit" gives "C:\\Paint\\Blue".
    prompts_.AnswerFile(std::string("C:\\Paint\\Blue\\A.pit"));
    dlg.OnType();
    EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), "C:\\Paint\\Blue") << "without the separator";
    EXPECT_EQ(loads_.size(), 2 * starts) << "the window is initialised again";
    EXPECT_EQ(Status(0), "1:IDLE\r\n(4:WAKEUP)");
    // This edition's folder in use is the paint line's, whatever the settings name.
    EXPECT_EQ(core::DataFolder, core::PaintLineFolders[core::kDeliveredPaintLine]);
  });
}

TEST_F(CommandWindowTest, GuardedDialogsAskForThePasswordWhenTheSettingsSaySo) {
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    prompts_.Clear();
    int opened = 0;
    {
      testkit::ModalAnswers editor;
      // The answer stands in for the editor dialog and counts its opening. It lives in a block of
      // its own so that it is gone before the password prompts further down, which are served by
      // OnNextModal.
      editor.Answer(gui::primarydata::kPrimaryDataDialogId, [&] {
        ++opened;
        return ui::IDCANCEL;
      });
      dlg.OnPrimaryData();
    }
    EXPECT_EQ(opened, 1) << "no lock: no password asked";

    // A lock with no password set: no text opens it, an empty one neither.
    CopyToField("*", core::SettingsBlock.PrimaryDataLock);
    prompts_.Clear();
    // The script has to be registered before the handler is called, because the handler does not
    // return until the prompt has closed. A wrong password leaves the prompt open, so Cancel is
    // needed to get out.
    testkit::OnNextModal([](testkit::Driver& p) {
      p.Click(ui::IDOK);  // "Pass Word is not Correct."
      p.Click(ui::IDCANCEL);
    });
    dlg.OnPrimaryData();
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Pass Word is not Correct."});

    ASSERT_TRUE(core::SetConfigurationPassword("*open"));
    prompts_.Clear();
    // Two dialogs follow each other in a single call: this script serves the password prompt, and
    // the answers registered below serve the configuration that opens after it.
    testkit::OnNextModal([](testkit::Driver& p) {
      p.Type(gui::kPassWordEditId, "*open");
      p.Click(ui::IDOK);
    });
    int configured = 0;
    testkit::ModalAnswers answers;
    answers.Answer(gui::config::kConfigurationDialogId, [&] {
      ++configured;
      return ui::IDCANCEL;
    });
    dlg.OnConfiguration();
    EXPECT_EQ(configured, 1);  // one password prompt, then the configuration
    EXPECT_TRUE(prompts_.Texts().empty());
  });
}

TEST_F(CommandWindowTest, SimulationOpensTheCompactSimulation) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB&) {
    // The flag is set inside the dialog's script. If no dialog opened, it would stay false and the
    // test would fail, even though the click itself had worked.
    bool simulation = false;
    testkit::OnNextModal([&simulation](testkit::Driver& s) {
      simulation = s.Visible(1045);  // the compact simulation's difference graph
      s.Escape();
    });
    EXPECT_TRUE(d.Click(tmb::kSimulation));
    EXPECT_TRUE(simulation);
  });
}

// Measure of Target and of Trial take reading 0 of the instrument's memory; with none read they
// refuse rather than store zeros. A candidate view's reading becomes trial 0 from that candidate.
TEST_F(CommandWindowTest, MeasurementsTakeTheFirstReceivedReading) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    core::MeasureConditions.GeometryCount = 3;  // the start-up reads the settings
    core::MeasureConditions.BandCount = 31;
    core::CurrentWork = 0;
    core::WorkTable[0].TargetSpectra[1].fill(0.4);
    // An all-zero reading counts as none taken. Both measurements then refuse with the same
    // message and leave the target's 0.4 and the unused trial as they were.
    core::ReceivedSpectra[0] = {};
    prompts_.Clear();
    dlg.OnLaunch(tmb::kMeasureTarget);
    dlg.OnLaunch(tmb::kMeasureTrial);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>(2, "No reading has been taken from the instrument."));
    EXPECT_EQ(core::WorkTable[0].TargetSpectra[1][0], 0.4);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);

    // Each geometry gets a level of its own, 0.1 times its number plus one, so a mix-up of
    // geometries shows. Geometry 2 must arrive as 0.3, while geometry 3 stays at zero in the
    // target because GeometryCount is 3.
    for (int g = 0; g < 10; ++g) core::ReceivedSpectra[0][g].fill(0.1 * (g + 1));
    dlg.OnLaunch(tmb::kMeasureTarget);
    core::WorkTable[0].TargetSpectra = {};
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_DOUBLE_EQ(core::WorkTable[0].TargetSpectra[2][30], 0.3) << "stored";
    EXPECT_EQ(core::WorkTable[0].TargetSpectra[3][0], 0.0) << "only the measuring geometries";

    // The trial is lighter than the target at geometry 0 only.
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    // From 400 to 700 in steps of 10 gives 31 points, which has to agree with the BandCount of 31
    // set above.
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    // The target was stored with 0.1 at geometry 0 and the trial now reads 0.2 there. Geometry 1
    // has 0.2 in both, so its difference must come out as exactly zero.
    core::ReceivedSpectra[0][0].fill(0.2);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 4;
    core::OutputTable[4].Formula.Ids[0] = 7, core::OutputTable[4].Formula.Amounts[0] = 55.0;
    database::WorkBatchQuantity(core::WorkTable[0]) = 250.0;
    // In the candidate view the measurement first turns candidate 4 into trial 0, with its formula
    // and the batch weight of 250, and then stores the reading there. The view moves to that
    // trial, which is why the candidate buttons are off afterwards.
    dlg.OnLaunch(tmb::kMeasureTrial);
    core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(first.TrialKind, 2);
    EXPECT_EQ(core::TrialMeasuredMark(first), 1);
    EXPECT_EQ(StepSourceCandidate(first), 4);
    EXPECT_EQ(first.Formula.Ids[0], 7);
    EXPECT_DOUBLE_EQ(first.StepDoubles[0], 250.0);
    EXPECT_DOUBLE_EQ(first.StepDoubles[2], first.StepDoubles[0]);
    EXPECT_GT(first.ColourValues[0][3], 1.0);
    EXPECT_GT(first.ColourValues[0][0], 0.0) << "trial minus target";
    EXPECT_DOUBLE_EQ(first.ColourValues[1][3], 0.0);
    EXPECT_FALSE(d.Control(tmb::kPreviousCandidate).IsWindowEnabled());
    EXPECT_FALSE(d.Control(tmb::kCandidateHistory).IsWindowEnabled());
    EXPECT_TRUE(d.Control(tmb::kReInput).IsWindowEnabled());
    core::HistoryTable[0] = {};
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 2) << "stored";
  });
  // The received readings are global and are not among the things TearDown resets, so they are
  // emptied here for the tests that follow.
  core::ReceivedSpectra[0] = {};
  core::OutputTable[4] = {};
}

// Substrate: the compact measurement's OK replaces and stores the work's substrate, Cancel keeps
// it. DB opens the database dialog as a main window does (never for an appearance side); BRDF
// writes the shown candidate as a material under the work's name.
TEST_F(CommandWindowTest, SubstrateDatabaseAndBrdf) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    core::MeasureConditions.GeometryCount = 3;  // the start-up reads the settings
    core::MeasureConditions.BandCount = 31;
    core::CurrentWork = 0;
    core::WorkTable[0].SubstrateSpectra[0].fill(0.9);
    // Cancel comes first on purpose. It also leaves 0.6 in the exchange record, yet the second
    // round must find 0.9 again, which proves that the work's substrate was kept and is put in
    // anew at each opening.
    for (const int answer : {ui::IDCANCEL, ui::IDOK}) {
      testkit::ModalAnswers answers;
      answers.Answer(gui::readings::kCompactQtDialogId, [&] {
        EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[0][0], 0.9) << "the substrate put in";
        core::MeasurementResult.Spectra[0].fill(0.6);
        return answer;
      });
      dlg.OnLaunch(tmb::kSubstrate);
    }
    core::WorkTable[0].SubstrateSpectra = {};
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_DOUBLE_EQ(core::WorkTable[0].SubstrateSpectra[0][0], 0.6);

    database::DBSearchCriteria.DBControlSource = 1;  // left by the appearance page
    core::CurrentHistoryStep = 1;
    // The button is switched off by hand, although it belongs on with trial 1 shown. Finding it
    // enabled afterwards proves that the window refreshes its buttons when the database dialog has
    // closed.
    d.Control(tmb::kPreviousTrial).EnableWindow(false);
    int opened = 0;
    {
      testkit::ModalAnswers answers;
      answers.Answer(gui::database::kDatabaseControlDialogId, [&] {
        ++opened;
        EXPECT_EQ(database::DBSearchCriteria.DBControlSource, 0);
        return ui::IDOK;
      });
      dlg.OnLaunch(tmb::kDatabase);
    }
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(d.Control(tmb::kPreviousTrial).IsWindowEnabled());

    core::SettingsBlock.CgOutputTypeSetting = 0;
    core::SettingsBlock.BrdfResourceSetting = 0;
    CopyToField("BRDFWORK", core::WorkTable[0].Name);
    const std::filesystem::path out = platform::fs::HostPath("c:\\Corvane\\BRDF\\BRDFWORK.gbrdf");
    // A file left by an earlier run would satisfy the check below without an export, so it is
    // removed before the handler is called. The file name comes from the work's name.
    std::filesystem::remove(out);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 2;
    core::OutputTable[2].PredictedSpectra[0].fill(0.5);
    dlg.OnLaunch(tmb::kBrdf);
    EXPECT_TRUE(std::filesystem::exists(out));
    std::filesystem::remove(out);
    core::OutputTable[2] = {};
  });
}

// Re-Input on the shown trial: the entered formula goes back into the trial and its total into
// the work; a re-entered trial is emptied and the view moves to the one before.
TEST_F(CommandWindowTest, ReInputTakesTheFormulaBackAndARenteredTrialIsEmptied) {
  struct Case {
    bool reentered;
    int trial_after;
    int kind_after;
  } const cases[] = {{false, 2, 1}, {true, 1, 0}};
  // A window is started for each case, so the history is loaded afresh and the first case's
  // changes to trial 2 do not serve as the second one's starting point.
  for (const Case& c : cases) {
    Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
      core::CurrentWork = 0;
      core::CurrentHistoryStep = 2;
      core::HistoryRecord& h = core::HistoryTable[2];
      // Unused formula slots hold -1, so the formula consists of the single colorant 3 with an
      // amount of 70.
      std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
      h.Formula.Ids[0] = 3, h.Formula.Amounts[0] = 70.0;
      h.TrialKind = 1;
      core::TrialMeasuredMark(h) = 1;
      testkit::ModalAnswers answers;
      answers.Answer(gui::reinput::kReinputDialogId, [&] {
        EXPECT_EQ(core::ReinputExchange.ids[0], 3);
        // The trial keeps the entered amount of 62.34 exactly, while the work's total is rounded
        // to one decimal, 62.3. Both hold whether or not the trial is marked as re-entered.
        core::ReinputExchange.amounts[0] = 62.34;
        if (c.reentered) core::ReinputExchange.mark = core::kReinputReentered;
        return ui::IDOK;
      });
      dlg.OnLaunch(tmb::kReInput);
      EXPECT_EQ(core::CurrentHistoryStep, c.trial_after);
      EXPECT_EQ(core::HistoryTable[2].TrialKind, c.kind_after);
      // A re-entered trial is no measured batch any more.
      EXPECT_EQ(core::TrialMeasuredMark(core::HistoryTable[2]), c.reentered ? 0 : 1);
      EXPECT_DOUBLE_EQ(core::HistoryTable[2].Formula.Amounts[0], 62.34);
      EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(core::WorkTable[0]), 62.3);
      EXPECT_EQ(d.Text(tmb::kTotalMaterial), "  62.3");
    });
  }
}

// The tolerance editor works on a copy: Return leaves the work and TLdata.dat as they were,
// while a value typed and committed by Enter reaches both.
TEST_F(CommandWindowTest, ToleranceEditsReachTheWorkAndItsFilesOnlyOnOk) {
  auto tldata_first_limit = [] {
    const auto bytes =
        platform::fs::ReadWholeFile(core::DataPathTable.TLdataPath).value_or(std::vector<std::uint8_t>{});
    float v = -1;
    // The first four bytes of the file are read as the first limit. A missing or short file gives
    // -1, which none of the expected limits equals, so it cannot pass for a stored value.
    if (bytes.size() >= 4) std::memcpy(&v, bytes.data(), 4);
    return v;
  };
  Run([&](testkit::Driver&, COrbanthDlgTMB& dlg) {
    core::CurrentWork = 0;
    core::WorkTable[0].Tolerance.DeltaEab[0] = 1.5f;
    // Writing the target record puts the limit into TLdata.dat as well, which gives the 1.5 that
    // must still be there after the cancelled edit.
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    testkit::OnNextModal([](testkit::Driver& t) {
      t.Type(1385, "2.345");
      // Moving the focus commits the typed value inside the editor. Without this step Cancel would
      // merely drop an uncommitted text and would not show that the editor works on a copy.
      t.Focus(1401);  // committed into the editor's copy
      t.Click(ui::IDCANCEL);
    });
    dlg.OnTolerance();
    EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaEab[0], 1.5f);
    EXPECT_EQ(tldata_first_limit(), 1.5f);

    testkit::OnNextModal([](testkit::Driver& t) {
      t.Type(1385, "2.345");
      t.Enter();  // the typed value commits before OK
    });
    dlg.OnTolerance();
    // The typed limit is rounded to two decimals, 2.345 to 2.35, and the same value is expected in
    // memory, in TLdata.dat and in the target record.
    EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaEab[0], 2.35f);
    EXPECT_EQ(tldata_first_limit(), 2.35f);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaEab[0], 2.35f) << "the target record holds it too";
  });
}

// Set Mode edits the current work's record afresh from its file; OK stores and reloads it.
TEST_F(CommandWindowTest, SetModeStoresTheWorkOnlyOnOk) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB& dlg) {
    prompts_.Clear();
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::WorkTable[0].CoatType = 0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    // The shared record buffer is wiped to stand for another editor's leftovers. If Set Mode
    // trusted the buffer instead of reading the file again, it would edit and store an empty
    // record.
    std::memset(core::TargetRecordBuffer, 0, sizeof core::TargetRecordBuffer);  // left by another editor
    testkit::OnNextModal([](testkit::Driver& t) {
      t.Click(gui::conditions::set_mode::kTypeButton0 + 4);
      t.Click(ui::IDCANCEL);
    });
    dlg.OnLaunch(tmb::kSetMode);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, 0);

    testkit::OnNextModal([](testkit::Driver& t) {
      t.Click(gui::conditions::set_mode::kTypeButton0 + 4);
      t.Click(ui::IDOK);
    });
    dlg.OnLaunch(tmb::kSetMode);
    // The fifth type button, index 4, stands for coat type 108. The value is expected in memory
    // right after OK, since the work is reloaded; the lines below then check the file by setting
    // memory back to 0 first.
    EXPECT_EQ(core::WorkTable[0].CoatType, 108);
    core::WorkTable[0].CoatType = 0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, 108);
    EXPECT_TRUE(prompts_.Texts().empty());

    // A record that cannot be read opens no dialog, yet the window still shows the work.
    ASSERT_TRUE(platform::fs::DeleteFile(core::DataPathTable.TDdataPath));
    // This confirms the precondition: with the file deleted, reading the record buffers really
    // does fail.
    ASSERT_NE(core::AccessTargetData(0, core::kTargetReadBuffers), 0);
    CopyToField("RENAMED", core::WorkTable[0].Name);
    dlg.OnLaunch(tmb::kSetMode);
    // The new name exists in memory only, so seeing it in the field proves that the window is
    // painted even though no dialog was opened.
    EXPECT_EQ(d.Text(tmb::kWorkName), "RENAMED");
  });
}

TEST(SolidPanelMode, FollowsTheCoatTypeAndKeepsItForUnknownCodes) {
  struct Case {
    int coat_type, before, after;
  };
  // For codes that decide the mode, the starting value is the opposite of the expected one: 3 and
  // 201 switch it on, 0, 7, 109 and 205 switch it off. The codes 8, 107 and 206 leave it alone,
  // shown from both starting values.
  for (const Case& c : {Case{3, 0, 1}, Case{201, 0, 1}, Case{0, 1, 0}, Case{7, 1, 0}, Case{109, 1, 0}, Case{205, 1, 0},
                        Case{8, 1, 1}, Case{107, 0, 0}, Case{206, 1, 1}}) {
    core::SolidPanelMode = c.before;
    core::SetSolidPanelModeFromCoatType(c.coat_type);
    EXPECT_EQ(core::SolidPanelMode, c.after) << c.coat_type;
  }
}

TEST_F(CommandWindowTest, Screenshot) {
  Run([&](testkit::Driver& d, COrbanthDlgTMB&) {
    Drop("COM002.txt", "CCM\r\n");
    RunCommand(d);
    EXPECT_EQ(d.Text(tmb::kStatusLine), "1:IDLE");
    EXPECT_TRUE(d.Screenshot("command_window.png"));
  });
}

// The window's own pickers: Number through the picture-faced one, Copy To through the 30-row one.
TEST_F(CommandWindowTest, NumberAndCopyToRunTheWorkPickers) {
  COrbanthDlgTMB::Hooks hooks = Hooks();
  // The real pickers replace the stubs, while the wrapped loads and the zero pauses from the
  // fixture remain. picked_ has no part in this test.
  hooks.pick_work = COrbanthDlgTMB::DefaultHooks().pick_work;
  hooks.pick_copy_destination = COrbanthDlgTMB::DefaultHooks().pick_copy_destination;
  COrbanthDlgTMB dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    CopyToField("third", core::WorkTable[2].Name);
    ASSERT_EQ(core::AccessTargetData(2, core::kTargetWrite), 0);
    testkit::OnNextModal([](testkit::Driver& picker) {
      EXPECT_EQ(picker.dialog().GetTemplate()->id, 317);
      picker.LeftClickAt({80, 142});  // the number column of the third row
    });
    dlg.OnNumber();
    EXPECT_EQ(core::CurrentWork, 2);
    EXPECT_EQ(FromField(core::WorkTable[2].Name), "third");

    testkit::OnNextModal([](testkit::Driver& picker) {
      EXPECT_EQ(picker.dialog().GetTemplate()->id, 135);
      // The rows of this picker have consecutive button ids starting at 1162, so an offset of 7
      // chooses work 7, counted from zero.
      picker.Click(1162 + 7);
    });
    prompts_.Clear();
    prompts_.Answer(platform::prompt::IDYES);
    dlg.OnCopyTo();
    core::ClearWorkSlot(7);
    ASSERT_EQ(core::AccessTargetData(7, core::kTargetRead), 0);
    EXPECT_EQ(FromField(core::WorkTable[7].Name), "third");
    // The window was not started through Run, so the script has to close it; otherwise the modal
    // loop would not return.
    d.Escape();
  });
}

}  // namespace
}  // namespace app
