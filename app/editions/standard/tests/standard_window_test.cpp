// The standard main window on a small data folder, headless: its start-up, the keys it
// swallows, the title, the edits and the data-folder change, the guarded launchers and the view
// controls (the navigation and the imports have files of their own); and the screenshot on the
// demo data folder is a program of its own (tools/demo_data/tests).

#include "app/editions/standard/standard_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/tests/send_command.h"
#include "appearance/cg/spectral_export.h"
#include "calc/calc_worker.h"
#include "calc/calculation_launch.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/main_window_title.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/report_type.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/formula_record_dialog.h"
#include "gui/config/configuration_dialog.h"
#include "gui/graphs/enlarged_graph_window.h"
#include "gui/primarydata/primary_data_dialog.h"
#include "gui/readings/color_matching_dialog.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/tolerance/tolerance2_dialog.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

using namespace standard_testing;

// --- start-up and keys

TEST_F(StandardWindowTest, OnlyTheFirstPaintStartsTheLoaderAndTimerOneEndsTheStartUp) {
  // Step 6 has the kind -1 and is still the one the window opens at, so a negative kind marks a
  // used step just as a positive one does; a cleared step has the kind 0.
  StoreStep(2, 2);
  StoreStep(6, -1);
  core::SettingsBlock.LanguageSetting = 1;  // Japanese
  WriteSettings();
  // The window is run directly instead of through the fixture's Run, because Run finishes the
  // start-up before its script and the state in between is what this test looks at.
  COrbanthDlg dlg({}, Hooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(dlg.loader_started());
    EXPECT_TRUE(d.TimerRunning(kPollTimerId));
    EXPECT_EQ(d.TimerInterval(kPollTimerId), kStartupPollMs);
    EXPECT_EQ(d.TimerInterval(kCommunicationTimerId), kCommunicationPollMs);
    EXPECT_FALSE(dlg.Gate().MayAct()) << "nothing acts while the loader owns the tables";
    calc::WaitCalcWorker();
    dlg.Invalidate();
    d.Paint();  // a further paint while the loader has not been collected starts nothing
    EXPECT_TRUE(d.FireTimer(kPollTimerId));
    EXPECT_TRUE(dlg.startup_done());
    EXPECT_FALSE(d.TimerRunning(kPollTimerId));
    EXPECT_TRUE(dlg.Gate().MayAct());
    dlg.Invalidate();
    d.Paint();
    EXPECT_FALSE(d.TimerRunning(kPollTimerId)) << "no second loader once the start-up is done";
    EXPECT_EQ(core::CurrentHistoryStep, 6) << "the last step with a kind";
    EXPECT_EQ(core::CurrentLanguage, 0) << "the window is English whatever the settings say";
    d.Click(id::kExit);
  });
  // The count is taken after the window has closed, so it covers both extra paints: a second
  // loader would have raised it above five.
  EXPECT_EQ(loads_, 5) << "one loader: each of the five stages ran once";
}

// A loader that could not start (another run held the worker) leaves the window without its
// data until the next paint starts it: Tolerance and History open nothing before the start-up
// has run, and History stores none of the cleared steps over the work's history file.
TEST_F(StandardWindowTest, ToleranceAndHistoryWaitForTheStartUp) {
  StoreStep(0, 2);
  // The file's bytes are kept so that the early press of History can be checked for having written
  // nothing at all, not merely for having kept one step.
  const auto history = platform::fs::ReadWholeFile(core::DataPathTable.HSTdataPath);
  ASSERT_TRUE(history && !history->empty());
  std::vector<int> opened;
  for (const int dialog : {gui::tolerance::kTolerance2DialogId, gui::candidates::kCandidateDialogId})
    answers_.Answer(dialog, [&opened, dialog] {
      opened.push_back(dialog);
      return ui::IDCANCEL;
    });
  std::mutex m;
  std::condition_variable_any cv;
  // This worker occupies the single worker place. Its predicate is always false, so the wait ends
  // through the stop request and not through a notification, and the window's first paint finds
  // the place taken.
  ASSERT_TRUE(calc::StartCalcWorker([&](std::stop_token stop) {
    std::unique_lock lock(m);
    cv.wait(lock, stop, [] { return false; });
  }));
  struct Release {
    // The destructor ends the occupying worker even when the assertion after it returns early from
    // the script. The worker refers to the mutex and the condition variable of this test, so it
    // must have ended before they are destroyed.
    ~Release() {
      calc::StopCalcWorker();
      calc::WaitCalcWorker();
    }
  };
  COrbanthDlg dlg({}, Hooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    {
      Release release;
      ASSERT_FALSE(dlg.loader_started());
    }
    // The inner block has closed by now, so the occupying worker is gone and the gate is open.
    // What holds Tolerance and History back below is therefore the missing start-up and not a busy
    // gate.
    ASSERT_TRUE(dlg.Gate().MayAct());
    ASSERT_EQ(core::HistoryTable[0].TrialKind, 0) << "the steps in memory are cleared ones";
    d.Click(id::kTolerance);
    d.Click(id::kHistory);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(platform::fs::ReadWholeFile(core::DataPathTable.HSTdataPath), history);
    // Pressing the buttons does not start the loader; the paint that follows does. Without the
    // Invalidate there would be nothing to paint.
    EXPECT_FALSE(dlg.loader_started());
    dlg.Invalidate();
    d.Paint();
    FinishStartup(d, dlg);
    d.Click(id::kTolerance);
    d.Click(id::kHistory);
    EXPECT_EQ(opened, (std::vector<int>{gui::tolerance::kTolerance2DialogId, gui::candidates::kCandidateDialogId}));
    d.Click(id::kExit);
  });
  // Clearing the table before reading makes the kind 2 below evidence of what the file holds,
  // since the table in memory would show it anyway.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2) << "the list stored the step it was shown";
}

// A reload shows a hiding-power work's steps as panels, not as trials; the start still opens
// at its last trial.
TEST_F(StandardWindowTest, AHidingPowerWorkOpensAtItsLastTrial) {
  // Calculation mode 2 is the hiding-power one. Step 0 is given another kind than step 4, and the
  // window has to open at the later step 4 despite the different treatment of this mode.
  core::WorkTable[0].CalculationMode = 2;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  StoreStep(0, 1);
  StoreStep(4, 2);
  Run([&](testkit::Driver&, COrbanthDlg&) { EXPECT_EQ(core::CurrentHistoryStep, 4); });
}

// The characteristics chart's picked and focused colorants are the old data folder's; the
// database control's start word is cleared and the data model is started.
TEST_F(StandardWindowTest, TheInitialisationForgetsTheChartsColorantsAndStartsTheDataModel) {
  // The picks, the focus and the start flag are given stale values before the window exists, so
  // the resets checked below can be told from values that were never set.
  core::CharactorState.pick[0] = 1, core::CharactorState.pick[1] = 5;
  core::CharactorState.focus[0] = 0, core::CharactorState.focus[1] = 7;
  core::DBControlStartFlag = 1;
  COrbanthDlg dlg({}, Hooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // These checks stand before FinishStartup on purpose: they belong to the dialog's
    // initialisation, and passing them after the loader had been collected would not show which of
    // the two did the work.
    EXPECT_EQ(core::MeasureConditions.Started, 1) << "before the loader has read anything";
    EXPECT_EQ(core::DBControlStartFlag, 0);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(core::CharactorState.pick[k], -1);
      EXPECT_EQ(core::CharactorState.focus[k], -1);
    }
    FinishStartup(d, dlg);
    d.Click(id::kExit);
  });
}

// No modal loop runs here, so the window has to be destroyed explicitly. The data-folder edit
// serves as the sign that the initialisation filled the controls.
TEST_F(StandardWindowTest, TheModelessFormIsInitialisedLikeTheModalOne) {
  COrbanthDlg dlg({}, Hooks());
  ASSERT_TRUE(dlg.CreateModeless());
  EXPECT_TRUE(dlg.IsWindow());
  EXPECT_FALSE(dlg.IsModalRunning());
  EXPECT_EQ(dlg.GetDlgItemText(id::kDataFolder), core::DataFolder) << "the initialisation ran";
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(StandardWindowTest, EnterAndEscapeDoNothingInAnyControl) {
  CopyToField("Old", core::WorkTable[0].Name);
  // The name is put on file as well as in memory, so it is still the work's name after the
  // start-up has loaded its data.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    d.Type(id::kWorkName, "New name");
    d.Enter();
    d.Escape();
    EXPECT_EQ(FromField(core::WorkTable[0].Name), "Old") << "Enter does not take an edit's text";
    // One edit, one button that would launch something and the exit button: by the usual dialog
    // rules Enter would press the focused button and Escape would close the window. The braces
    // turn the ids into plain ints so that the list has a single element type.
    for (int control : {int{id::kTotalColourBase}, int{id::kCalculation}, int{id::kExit}}) {
      d.Focus(control);
      d.Enter();
      d.Escape();
      EXPECT_TRUE(dlg.IsModalRunning()) << control;
    }
    EXPECT_FALSE(dlg.Calc().Active());
  });
  // "Calculation" would have said that the target is not measured.
  EXPECT_EQ(prompts_.Count(), 0u);
}

// The progress panel's last bar, "TOTAL PROC." at row 44 of 14 pixels, lies inside the panel,
// and nothing else lies on the panel.
TEST_F(StandardWindowTest, TheFormulaPanelHoldsTheProgressPanelsLastRow) {
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    const ui::Window panel = dlg.GetDlgItem(id::kFormulaPanel);
    // Row 44 begins at pixel 616 and is 14 high, so the panel's client area has to reach at least
    // 630 for the last bar to show whole.
    EXPECT_GE(panel.GetClientRect().bottom, 44 * 14 + 14);
    const ui::Rect outer = panel.GetWindowRect();
    for (int control :
         {int{id::kTotalColourBase}, int{id::kTotalColourTop}, int{id::kThickness1}, int{id::kDataFolder}}) {
      // The controls' tops are compared with the panel's outer bottom edge, because a control
      // overlapping the panel would be drawn into the rows that the progress panel uses.
      const ui::Rect r = d.Control(control).GetWindowRect();
      EXPECT_GE(r.top, outer.bottom) << control;
    }
    const ui::Rect folder = d.Control(id::kDataFolder).GetWindowRect();
    EXPECT_GE(folder.top, d.Control(id::kThickness1).GetWindowRect().bottom);
    EXPECT_LE(folder.bottom, dlg.GetWindowRect().bottom);
  });
}

// --- title

struct TitleCase {
  int coat, correction, variant, mode, formula;
  const char* title;
};

TEST_F(StandardWindowTest, TitleFollowsCoatCorrectionLaboratoryAndMode) {
  // The rows cover the fallbacks too. Coat 99 has no name and leaves two blanks in its place, and
  // the modes 7 and 1000 both read as "Convert Mode", while 0, 1 and 2 have texts of their own.
  // The blanks between the parts belong to the expected text.
  const TitleCase cases[] = {
      {0, 0, 0, 0, 0, "Tessaline Version C 2.1.7.8 2-Coat [Auto Mode]    DE:CIE DE*ab  REMAKE for Labo."},
      {3, 1, 1, 1, 2, "Tessaline Version C 2.1.7.8 Solid [Manual Mode]  DE:CIE DE*94  APPEND for Batch Produce"},
      {109, 2, 5, 1000, 3, "Tessaline Version C 2.1.7.8 Super 3-Coat [Convert Mode] DE:CIE DE*00   "},
      {99, 0, 0, 2, 0, "Tessaline Version C 2.1.7.8  [隠蔽力シミュレーション]  DE:CIE DE*ab  REMAKE for Labo."},
      {6, 0, 0, 7, 1, "Tessaline Version C 2.1.7.8 Candy [Convert Mode] DE: DE*cmc    REMAKE for Labo."},
  };
  for (const TitleCase& c : cases) {
    // Work 4 is filled while another work may be the current one: the title is made from the work
    // whose index is passed in.
    core::WorkRecord& w = core::WorkTable[4];
    w.CoatType = c.coat;
    w.CorrectionType = c.correction;
    engine::CorrectionBasis(w) = c.variant;
    w.CalculationMode = static_cast<std::int16_t>(c.mode);
    w.Tolerance.DeltaEFormula = static_cast<std::int16_t>(c.formula);
    EXPECT_EQ(StandardWindowTitle(4), c.title) << c.coat << " " << c.mode;
  }
}

TEST_F(StandardWindowTest, ThePaintedTitleIsTheOneTheReportsPrint) {
  // The shared title is emptied first, so the comparison at the end shows that painting stored it
  // there.
  core::SetMainWindowTitle("");
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    // The coat type changes after the start-up has painted, so the title has to be built again by
    // the next paint; a title made once at the start would not match.
    core::WorkTable[core::CurrentWork].CoatType = 3;
    dlg.Invalidate();
    d.Paint();
    EXPECT_EQ(dlg.GetWindowText(), StandardWindowTitle(core::CurrentWork));
    EXPECT_EQ(platform::text::FromField(core::MainWindowTitle), dlg.GetWindowText());
  });
}

// --- edits and data folder

TEST_F(StandardWindowTest, NumericEditsKeepTwoDecimalsAndWriteTheTarget) {
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // Typing changes the edit's text and nothing else; the value is taken when the edit loses the
    // focus, which is why Leave follows each Type. 12.345 is rounded to 12.35 and written back
    // into the edit padded to six characters.
    d.Type(id::kTotalColourBase, "12.345");
    d.Leave(id::kTotalColourBase);
    EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(core::WorkTable[0]), 12.35);
    EXPECT_EQ(d.Text(id::kTotalColourBase), " 12.35");
    // Text without a number in it becomes 0 and the edit is rewritten as such, so the screen and
    // the record agree again.
    d.Type(id::kThickness2, "abc");
    d.Leave(id::kThickness2);
    EXPECT_EQ(core::WorkTable[0].JobFloats5240[1], 0.0f);
    EXPECT_EQ(d.Text(id::kThickness2), "  0.00");
    d.Type(id::kHidingPower, "7.004e1xyz");  // no number: refused, the old value stays
    d.Leave(id::kHidingPower);
    EXPECT_EQ(core::WorkTable[0].HidingPowerValue, 0.0);
    EXPECT_EQ(d.Text(id::kHidingPower), "  0.00");
    // The comma is read as a decimal point and the exponent is accepted, giving 7.004 x 10 =
    // 70.04. The same digits with trailing letters were refused just above.
    d.Type(id::kHidingPower, "7,004e1");  // a decimal comma reads as a point
    d.Leave(id::kHidingPower);
    EXPECT_DOUBLE_EQ(core::WorkTable[0].HidingPowerValue, 70.04);
    d.Type(id::kWorkName, "Red metallic");
    d.Leave(id::kWorkName);
  });
  // The table is cleared and read again, which shows that leaving an edit stores the work on file
  // at once and does not wait for the window to close.
  core::ClearTargetData(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(core::WorkTable[0]), 12.35);
  EXPECT_DOUBLE_EQ(core::WorkTable[0].HidingPowerValue, 70.04);
  EXPECT_EQ(FromField(core::WorkTable[0].Name), "Red metallic");
}

struct BatchCase {
  int correction_type;
  bool trial_shown;
  bool step_follows;
};

TEST_F(StandardWindowTest, BatchWeightSetsBothCoatsAndTheShownRemakeStep) {
  // The shown step follows the batch weight for correction type 0 with a trial on show. With type
  // 1, or with the candidate on show, the work's own weights change and the step keeps its values.
  const BatchCase cases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
  for (const BatchCase& c : cases) {
    // All three cases share the same stored files, so the history of the case before is removed
    // first.
    ClearStoredHistory();
    StoreStep(0, 2, 0);
    core::WorkTable[0].CorrectionType = c.correction_type;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    Run([&](testkit::Driver& d, COrbanthDlg&) {
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      // Going back from step 0 leaves the trials, and the candidate is shown instead.
      if (!c.trial_shown) d.Click(id::kPreviousTrial);
      // 111 is a recognisable old weight: a step that must not follow keeps it, and a step that
      // follows shows 250.
      engine::FinalWeight(core::HistoryTable[0]) = 111.0;
      d.Type(id::kBatchTop, "250");
      d.Leave(id::kBatchTop);
      const core::WorkRecord& w = core::WorkTable[0];
      // Typing the top coat's batch weight sets the base coat's as well, so both must read 250
      // although one edit was touched.
      EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 250.0);
      EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[0]), 250.0);
      EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]), c.step_follows ? 250.0 : 111.0) << c.correction_type;
      EXPECT_EQ(engine::BaseFinalWeight(core::HistoryTable[0]), c.step_follows ? 250.0 : 0.0);
      (void)w;
      // The other weight edit shows the same quantity after the next paint.
      d.dialog().Invalidate();
      d.Paint();
      EXPECT_EQ(d.Text(id::kBatchBase), "250.00");
    });
  }
}

TEST_F(StandardWindowTest, DataFolderChangeAnsweredNoLeavesEverythingAsItWas) {
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    // Moving to another work first makes the return to work 0 visible: refusing the new folder
    // keeps the folder but still initialises the window again.
    core::CurrentWork = 3;
    prompts_.Answer(prompt::IDNO);
    d.Type(id::kDataFolder, "C:\\Elsewhere");
    d.Leave(id::kDataFolder);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Data Path. Do you want to create new Data File?"});
    EXPECT_EQ(core::DataFolder, kFolder);
    EXPECT_EQ(core::CurrentWork, 0);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(d.Text(id::kDataFolder), kFolder);
    EXPECT_FALSE(platform::fs::FolderExists("C:\\Elsewhere"));
    // The re-initialised window starts a new loader on its paint.
    EXPECT_TRUE(dlg.loader_started());
    EXPECT_FALSE(dlg.startup_done());
    // The second initialisation started a loader of its own, which has to be collected like the
    // first before the window acts on commands again.
    FinishStartup(d, dlg);
  });
  // The block in memory is reset before reading, so the folder name checked next is the one in the
  // settings file.
  core::SettingsBlock = core::SettingsRecord{};
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
  EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), kFolder);
}

TEST_F(StandardWindowTest, DataFolderChangeAnsweredYesCreatesTheTreeAndCopiesWhatIsAsked) {
  WriteText("C:\\RiVodi\\DataType\\Master\\Template.txt", "template");
  Sized("C:\\RiVodi\\DataType\\Master\\Illuminant.dat", 720, 100);
  {
    // Opening for reading and writing keeps the file's length and overwrites its first eight
    // bytes; opening for writing alone would cut the file. The marked content lets a later change
    // to the old folder's file be noticed.
    std::fstream f(platform::fs::HostPath(core::DataPathTable.cldataPath),
                   std::ios::in | std::ios::out | std::ios::binary);
    f.write("colorant", 8);
  }
  const auto old_primary = platform::fs::ReadWholeFile(core::DataPathTable.cldataPath);
  ASSERT_TRUE(old_primary);
  // One marker file each in the database and the master folder shows which of the copy questions
  // really led to a copy.
  WriteText(std::string(kFolder) + "\\DataBase\\Old.dat", "old database");
  WriteText(std::string(kFolder) + "\\Master\\Old.txt", "old master");
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    // The answers are used in the order of the questions: create the folder yes, copy primary data
    // no, work data yes, database yes.
    for (int answer : {prompt::IDYES, prompt::IDNO, prompt::IDYES, prompt::IDYES}) prompts_.Answer(answer);
    d.Type(id::kDataFolder, "C:\\Fresh");
    d.Leave(id::kDataFolder);
    EXPECT_EQ(prompts_.Texts(),
              (std::vector<std::string>{"Nothing Data Path. Do you want to create new Data File?",
                                        "Do you want to copy Primary Data File?", "Do you want to copy Work Data File?",
                                        "Do you want to copy Data Base File?"}));
    EXPECT_EQ(core::DataFolder, "C:\\Fresh");
    FinishStartup(d, dlg);
  });
  EXPECT_TRUE(platform::fs::FolderExists("C:\\Fresh\\ImageData\\WorkData\\TD"));
  EXPECT_TRUE(platform::fs::FolderExists("C:\\Fresh\\Csv"));
  // The template comes from the data-type folder prepared above, while the old folder's own master
  // file stays behind because of the second answer.
  EXPECT_TRUE(platform::fs::FileExists("C:\\Fresh\\Master\\Template.txt"));
  EXPECT_FALSE(platform::fs::FileExists("C:\\Fresh\\Master\\Old.txt")) << "primary data and masters not asked for";
  EXPECT_TRUE(platform::fs::FileExists("C:\\Fresh\\DataBase\\Old.dat"));
  EXPECT_TRUE(platform::fs::FileExists("C:\\Fresh\\PrimaryData\\cldata.dat")) << "the empty data files";
  EXPECT_TRUE(platform::fs::FileExists("C:\\Fresh\\WorkData\\OCdata.dat")) << "the work data asked for";
  // The data folder is now the new one, so the old file is named through the fixture's folder
  // constant.
  EXPECT_EQ(platform::fs::ReadWholeFile(std::string(kFolder) + "\\PrimaryData\\cldata.dat"), old_primary)
      << "the old folder's primary data are left alone";
  core::SettingsBlock = core::SettingsRecord{};
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
  EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), "C:\\Fresh");
}

// --- guarded launchers

TEST_F(StandardWindowTest, PrimaryDataLockRefusesWithoutAPasswordAndCancelOpensNothing) {
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    int opened = 0;
    {
      // The answer for the editor lives in this block only. Once the lock is set below, an editor
      // that opened would meet no prepared answer.
      testkit::ModalAnswers answers;
      answers.Answer(gui::primarydata::kPrimaryDataDialogId, [&] {
        ++opened;
        return ui::IDCANCEL;
      });
      // The ready mark is set by hand so that the 0 after the editor can be traced to the button
      // press, even though the editor was cancelled.
      core::BaseDataReady.store(1);
      d.Click(id::kPrimaryData);
    }
    EXPECT_EQ(opened, 1) << "no lock: the editor opens at once";
    EXPECT_EQ(core::BaseDataReady.load(), 0) << "the constants are recomputed after the editor";
    prompts_.Clear();
    // The lock is switched on while no password is stored, the case in which an empty entry could
    // be mistaken for a match.
    CopyToField("*", core::SettingsBlock.PrimaryDataLock);
    // The script is queued before the click because the click does not return until the modal
    // password dialog has closed.
    testkit::OnNextModal([](testkit::Driver& check) {
      check.Type(1000, "");
      check.Click(ui::IDOK);  // no password is set: an empty entry is not accepted
      EXPECT_TRUE(check.dialog().IsModalRunning());
      check.Click(ui::IDCANCEL);
    });
    d.Click(id::kPrimaryData);
    // No script left over means that the password dialog did appear; without this check a button
    // that did nothing would look much the same.
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Pass Word is not Correct."}) << "and no editor";
  });
}

TEST_F(StandardWindowTest, SetComponentsNeedsATargetForACorrection) {
  StoreStep(0, 2, 0);
  StoreStep(1, 2, 0);
  int opened = 0;
  answers_.Answer(gui::selection::kSelectDialogId, [&] {
    ++opened;
    return ui::IDCANCEL;
  });
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // Step 1 is shown, so the first press asks for a correction and meets the missing target. Two
    // steps back lead from 1 to 0 and then to the candidate at -1, where the button starts a new
    // formulation, which needs no target.
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.Click(id::kSetComponents);
    d.Click(id::kPreviousTrial);
    d.Click(id::kPreviousTrial);
    d.Click(id::kSetComponents);
  });
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Target Information."});
  EXPECT_EQ(opened, 1) << "a new formulation opens the colorant selection";
}

// The trials measured from a calculated formula are the references the correction's effect
// predictions are corrected by: they are evaluated before the selection opens.
TEST_F(StandardWindowTest, SetComponentsOnATrialEvaluatesTheTrialsBeforeTheCorrectionSelection) {
  // A first target value other than zero is what makes the target count as measured; with it left
  // at zero the press would end in the message of the test before.
  core::WorkTable[0].TargetSpectra[0][0] = 0.5;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  StoreStep(0, 2, 0);
  StoreStep(1, 2, 0);
  int opened = 0, switch_seen = -1;
  answers_.Answer(gui::selection::kCorrectionSelectDialogId, [&] {
    ++opened;
    // The switch is read inside the answer, while the selection is opening, because the order is
    // the point: the evaluation has to come before the dialog.
    switch_seen = core::ReferenceCorrectionSwitch.load();
    return ui::IDCANCEL;
  });
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    // Set back after the start-up, so that the 1 seen by the dialog can only come from this press.
    core::ReferenceCorrectionSwitch.store(0);
    d.Click(id::kSetComponents);
  });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(switch_seen, 1) << "the measured trials are references while the selection is open";
  // The switch is global, so it is put back for the tests that follow.
  core::ReferenceCorrectionSwitch.store(0);
}

TEST_F(StandardWindowTest, HistoryStoresAllStepsWhateverTheListAnswers) {
  int opened = 0;
  answers_.Answer(gui::candidates::kCandidateDialogId, [&] {
    ++opened;
    EXPECT_EQ(core::CandidateDialogMode, 1) << "the list opens as the history list";
    return int{ui::IDCANCEL};
  });
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // The step is changed in memory alone and the list is then cancelled. Finding colorant 9 in
    // the file afterwards shows that the press stores the steps regardless of the dialog's answer.
    core::HistoryTable[4].TrialKind = 2;
    core::HistoryTable[4].Formula.Ids[2] = 9;
    d.Click(id::kHistory);
  });
  EXPECT_EQ(opened, 1);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 4, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[4].Formula.Ids[2], 9);
}

TEST_F(StandardWindowTest, VariantButtonsActOnlyForTheirVariants) {
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // 7 is a marker that neither print button writes: the sticker button sets 1 and the print
    // button sets 0, so an unchanged 7 means that the press was ignored.
    core::PrintVariant = 7;
    d.Click(id::kOption);
    d.Click(id::kPrintSticker);
    EXPECT_EQ(core::PrintVariant, 7);
    EXPECT_EQ(prompts_.Count(), 0u);
    // Variant 12 enables the sticker button, and variant 20 further down makes the option button
    // open the formula record dialog.
    core::DeltaEVariant = 12;
    d.Click(id::kPrintSticker);
    EXPECT_EQ(core::PrintVariant, 1);
    d.Click(id::kPrintOut);
    EXPECT_EQ(core::PrintVariant, 0) << "no print frame in this test: nothing is shown, no error";
    core::DeltaEVariant = 20;
    testkit::ModalAnswers answers;
    answers.Answer(gui::conditions::kFormulaRecordDialogId, [] { return ui::IDCANCEL; });
    d.Click(id::kOption);
    EXPECT_EQ(answers.Answered(), std::vector<int>{gui::conditions::kFormulaRecordDialogId});
    EXPECT_EQ(prompts_.Count(), 0u);
  });
}

TEST_F(StandardWindowTest, CalculationWithoutATargetSaysSoAndLaunchesNothing) {
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    d.Click(id::kCalculation);
    EXPECT_FALSE(dlg.Calc().Active());
    // The poll timer was stopped at the end of the start-up, and a refused launch must not start
    // it again; the caption also has to stay the launching one.
    EXPECT_FALSE(d.TimerRunning(kPollTimerId));
    EXPECT_EQ(d.Text(id::kCalculation), "Calculation");
  });
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Nothing Target Information."});
}

// The calculation, the search and correction and both weighings act only while the started flag
// is 1, which the initialisation sets; each press then says or opens what it does.
TEST_F(StandardWindowTest, TheRunsAndTheWeighingsWaitForTheStartedFlag) {
  int weighed = 0;
  answers_.Answer(gui::weighing::kWeighingDialogId, [&] {
    ++weighed;
    return ui::IDCANCEL;
  });
  // One row for each button: the messages and the number of weighing dialogs expected while the
  // flag is 1. With the flag 0 the same press must leave no message and open nothing.
  struct Case {
    int control;
    std::vector<std::string> says;  // with the flag 1
    int weighings;
  };
  const Case cases[] = {
      {id::kCalculation, {"Nothing Target Information."}, 0},
      {id::kSearchAndCorrection, {"Nothing Target Information."}, 0},
      {id::kScaleLower, {}, 1},
      {id::kScaleUpper, {}, 1},
  };
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    EXPECT_EQ(core::MeasureConditions.Started, 1) << "the initialisation starts the data model";
    for (const Case& c : cases) {
      for (const int started : {0, 1}) {
        core::MeasureConditions.Started = started;
        // Messages and openings add up over the whole run, so the counts before the press are kept
        // and only what the press added is compared.
        const std::size_t said = prompts_.Texts().size();
        const int opened = weighed;
        d.Click(c.control);
        EXPECT_FALSE(dlg.Calc().Active()) << c.control;
        const std::vector<std::string> texts = prompts_.Texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(said), texts.end()),
                  started ? c.says : std::vector<std::string>{})
            << c.control << " started " << started;
        EXPECT_EQ(weighed - opened, started ? c.weighings : 0) << c.control << " started " << started;
      }
    }
  });
}

// A manual or convert preparation computes on the window's own thread: each stage it reports
// is drawn on the formula panel at once, black, the title row, the formula's rows (an empty
// place as its hyphens), the gap before the metallic rows and the process line.
TEST_F(StandardWindowTest, ThePreparationStagesAreDrawnOnTheFormulaPanel) {
  // One colorant in the first place leaves the remaining places empty, so the panel has to draw
  // both a filled row and the hyphens of an empty one.
  calc::WorkingFormula f;
  f.PutOnly(0, 3, 10.0);
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    // The process line starts at pixel 336 and is 14 high; on a shorter panel the last check below
    // would look outside the drawing.
    ASSERT_GT(dlg.GetDlgItem(id::kFormulaPanel).GetClientRect().bottom, 336 + 14);
    // The colour of the first pixel of the panel rows [top, top + 14) that is not black.
    const auto ink = [&](int top) {
      for (int y = top; y < top + 14; ++y)
        for (int x = 16; x < 200; ++x)
          if (const platform::gfx::Color c = d.Pixel(id::kFormulaPanel, x, y); c != platform::gfx::RGB(0, 0, 0))
            return c;
      // Black as the result means that the strip holds no text, which is how the gap between the
      // two groups of rows is recognised.
      return platform::gfx::RGB(0, 0, 0);
    };
    for (const std::string_view stage :
         {kManualInitialStage, kManualFinalStage, kConvertPrepareStage, kConvertInitialStage}) {
      SCOPED_TRACE(stage);
      // A fresh paint between the stages restores the normal panel, so a stage that drew nothing
      // could not pass on the picture left by the one before.
      dlg.Invalidate();
      d.Pump();
      ShowPreparationStage(stage, f);
      EXPECT_EQ(d.Pixel(id::kFormulaPanel, 2, 2), platform::gfx::RGB(0, 0, 0));
      // Rows lie 16 pixels apart: the title at 16, an empty absorption place at 48, the gap at 128
      // and the first metallic row at 144. Moving a row by one shifts all of these positions.
      EXPECT_EQ(ink(16), platform::gfx::RGB(255, 0, 0));
      EXPECT_EQ(ink(16 * 3), platform::gfx::RGB(255, 255, 255));  // an empty absorption place
      EXPECT_EQ(ink(16 * 8), platform::gfx::RGB(0, 0, 0));
      EXPECT_EQ(ink(16 * 9), platform::gfx::RGB(200, 200, 200));
      EXPECT_EQ(ink(336), platform::gfx::RGB(0, 230, 230));
    }
  });
}

// A correction through the formula, on a worker the test holds: while it is confirmed the
// formula panel names the calculation in progress; the window's timer 1 follows it at 500 ms
// and a second press of "Calculation" stops it, with the caption back.
TEST_F(StandardWindowTest, CalculationLaunchesOnTimerOneAndASecondPressStopsIt) {
  StoreStep(0, 2, 0);
  // The later step has the kind -1, so the window opens at step 1, and the correction is
  // calculated from there with the measured trial in step 0 before it.
  StoreStep(1, -1, 0);
  core::WorkTable[0].TargetSpectra[0][0] = 0.4;
  core::WorkTable[0].CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  bool running = false;
  int pauses = 0;
  COrbanthDlg::Hooks hooks = Hooks();
  hooks.engine.prepare = [](int) { return true; };
  // No thread is started: the hook sets the status and a flag, and the running hook reports that
  // flag, so the run lasts exactly until the stop request clears it. That makes the second press
  // independent of timing.
  hooks.engine.start = [&](const calc::CalcThread&) {
    core::CalcProgressBlock.CalcStatus.store(1);
    running = true;
    return true;
  };
  hooks.engine.request_stop = [&] { running = false; };
  hooks.engine.join = [] {};
  hooks.engine.running = [&] { return running; };
  // Pixels of the work-in-progress caption's colour on the formula panel as drawn when the
  // confirmation comes up, before any repaint.
  platform::ui::Window panel;
  int progress_caption = 0;
  // The confirmation hook runs in the middle of the button's handler. Reading the backing image
  // there shows what was drawn directly; a caption left to the next paint message would not be in
  // it yet.
  hooks.confirm = [&] {
    platform::ui::Point origin;
    // The image covers more than the panel, so the panel's origin has to be added to each pixel
    // position.
    const platform::gfx::Image* image = platform::ui::input::BackingImage(panel, &origin);
    const platform::ui::Rect r = panel.GetClientRect();
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        progress_caption += image->GetPixel(origin.x + x, origin.y + y) == platform::gfx::RGB(100, 250, 250);
    return true;
  };
  hooks.pause = [&] { ++pauses; };
  COrbanthDlg dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The panel is taken before the click, because the confirmation hook counts its pixels during
    // that click.
    panel = dlg.GetDlgItem(id::kFormulaPanel);
    FinishStartup(d, dlg);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    core::WorkTable[0].CorrectionAutoMode = 1;
    d.Click(id::kCalculation);
    EXPECT_GT(progress_caption, 20) << "\"Calculate Work Progress.\" while the run is confirmed";
    // The work-in-progress mark belongs to the confirmation phase and is already cleared once the
    // worker has been started.
    EXPECT_EQ(core::WorkProgressKind, 0);
    EXPECT_TRUE(running);
    EXPECT_TRUE(dlg.Calc().Active());
    EXPECT_EQ(d.Text(id::kCalculation), "Calc Terminate");
    EXPECT_EQ(d.TimerInterval(kPollTimerId), 500u);
    EXPECT_FALSE(dlg.Gate().MayAct()) << "the other buttons wait for the worker";
    // The launch button stays usable while the gate is closed, since it is the way to end the run.
    // Stopping also has to stop the timer, or a later tick would treat the ended worker as a
    // finished calculation.
    d.Click(id::kCalculation);
    EXPECT_FALSE(running);
    EXPECT_FALSE(dlg.Calc().Active());
    EXPECT_FALSE(d.TimerRunning(kPollTimerId));
    EXPECT_EQ(d.Text(id::kCalculation), "Calculation");
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(dlg.Gate().MayAct());
    d.Click(id::kExit);
  });
  EXPECT_EQ(prompts_.Count(), 0u) << "the timer never reports the stop";
}

// While a command holds the gate every button, edit and list that changes the work is taken
// and does nothing: no dialog opens (the modal guard would fail the test), nothing is asked
// and the shown work stays. Exit is not gated and still closes the window.
TEST_F(StandardWindowTest, WhileBusyTheWorkCommandsDoNothingAndExitStillCloses) {
  CopyToField("Kept", core::WorkTable[1].Name);
  ASSERT_EQ(core::AccessTargetData(1, core::kTargetWrite), 0);
  COrbanthDlg dlg({}, Hooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    // Moving to work 1 gives the previous, next and list commands something to change; at work 0
    // an ignored step back would look the same as one carried out.
    d.Click(id::kNextWork);
    ASSERT_EQ(core::CurrentWork, 1);
    // The name is typed but the edit is not left yet, so it is still waiting when the gate closes.
    ASSERT_TRUE(d.Type(id::kWorkName, "Typed while busy"));
    {
      // The hold lasts until the end of this block, and its release is what lets the same focus
      // loss be accepted afterwards.
      BusyGate::Hold hold(dlg.Gate(), BusyActivity::kCommand);
      testing::SendCommands(dlg, {id::kWorkList,
                                  id::kPreviousWork,
                                  id::kNextWork,
                                  id::kPreviousCandidate,
                                  id::kNextCandidate,
                                  id::kPreviousTrial,
                                  id::kNextTrial,
                                  id::kMulti,
                                  id::kDataDelete,
                                  id::kReadInfo,
                                  id::kPrimaryData,
                                  id::kSetComponents,
                                  id::kDataFile,
                                  id::kColourDifference,
                                  id::kOption,
                                  id::kConfiguration,
                                  id::kPrintOut,
                                  id::kPrintSticker,
                                  id::kMeasureTarget,
                                  id::kMeasureTrial,
                                  id::kMeasureSubstrate,
                                  id::kIlluminant,
                                  id::kCgOutput,
                                  id::kAccuracy,
                                  id::kShader,
                                  id::kTolerance,
                                  id::kCopyTo,
                                  id::kReInput,
                                  id::kSimulation1,
                                  id::kSimulation2,
                                  id::kSimulation3,
                                  id::kSetMode,
                                  id::kDatabase,
                                  id::kSearch,
                                  id::kSearchAndCorrection,
                                  id::kCandidate,
                                  id::kHistory,
                                  id::kBrdfMeasure,
                                  id::kScaleLower,
                                  id::kScaleUpper});
      // Edits hand over their value on losing the focus, so they get that notification instead of
      // a click.
      testing::SendCommands(dlg,
                            {id::kWorkName, id::kDataFolder, id::kTotalColourBase, id::kHidingPower, id::kBatchBase},
                            ui::EN_KILLFOCUS);
      EXPECT_EQ(prompts_.Count(), 0u);
      EXPECT_EQ(core::CurrentWork, 1);
      EXPECT_EQ(core::CurrentOutput, 0);
      EXPECT_EQ(core::CurrentHistoryStep, -1);
      EXPECT_EQ(FromField(core::WorkTable[1].Name), "Kept") << "the typed name waits";
    }
    // Free again, the same edit's focus loss takes the name that waited.
    testing::SendCommand(dlg, id::kWorkName, ui::EN_KILLFOCUS);
    EXPECT_EQ(FromField(core::WorkTable[1].Name), "Typed while busy");
    // A hold of the worker kind is the stricter case for Exit: the window has to close even while
    // a calculation owns the gate.
    BusyGate::Hold hold(dlg.Gate(), BusyActivity::kWorker);
    d.Click(id::kExit);
    EXPECT_FALSE(dlg.IsModalRunning());
  });
}

TEST_F(StandardWindowTest, DataDeleteAsksFirstAndThenEmptiesTheWork) {
  CopyToField("Keep me", core::WorkTable[0].Name);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  StoreStep(0, 2, 0);
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // Declining comes first, so the same data can show both outcomes: the name and the trial
    // survive the first press and are gone after the second.
    prompts_.Answer(prompt::IDNO);
    d.Click(id::kDataDelete);
    EXPECT_EQ(FromField(core::WorkTable[0].Name), "Keep me");
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
    prompts_.Answer(prompt::IDYES);
    d.Click(id::kDataDelete);
    EXPECT_EQ(FromField(core::WorkTable[0].Name), "");
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
  });
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>(2, "Are you Sure?")));
  // The name and the step checked in the window were the copies in memory; clearing the table and
  // reading the step again shows that the deletion reached the file.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0) << "the files are emptied too";
}

TEST_F(StandardWindowTest, BuiltDialogsOpenFromTheirButtons) {
  testkit::ModalAnswers answers;
  std::vector<int> opened;
  for (const int dialog : {gui::config::kConfigurationDialogId, gui::readings::kColorMatchingDialogId})
    answers.Answer(dialog, [&opened, dialog] {
      opened.push_back(dialog);
      return ui::IDCANCEL;
    });
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\Information"));
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    // Step 0 puts a trial on show, and that choice is what the matching list's source of 1
    // reflects.
    core::CurrentHistoryStep = 0;
    d.Click(id::kDataFile);
    EXPECT_EQ(core::MatchListSource, 1);  // a trial is shown
    EXPECT_EQ(core::MatchListPicks[0], -1);
    d.Click(id::kConfiguration);
    // The shader viewer gets the target and the shown trial; it is not installed here.
    d.Click(id::kShader);
  });
  EXPECT_EQ(opened, (std::vector<int>{gui::readings::kColorMatchingDialogId, gui::config::kConfigurationDialogId}));
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{std::string("The shader viewer cannot be started: ") +
                                                       database::ShaderViewerProgram()});
}

// The exporter's worker is held back, so the material it was handed can be read.
class HeldCgRunner final : public appearance::CgProgressRunner {
 public:
  // The worker is counted and dropped. Running it would take over the sample itself, and the test
  // could no longer read what the button handed out.
  void Run(appearance::CgWorker) override { ++runs; }
  int runs = 0;
};

TEST_F(StandardWindowTest, CgOutputHandsOverTheShownImageBandsWithTheFirstImageValue) {
  // The pointer is shared: the registry uses the runner while the test keeps its own handle to
  // read the count.
  const auto runner = std::make_shared<HeldCgRunner>();
  appearance::CgProgressRunners().Install(runner);
  const core::SettingsRecord settings = core::SettingsBlock;
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    core::SettingsBlock.CgOutputTypeSetting = 2;  // the spectral export, which runs on a worker
    core::SettingsBlock.BrdfResourceSetting = 3;
    struct Case {
      // Step -1 selects the candidate and step 1 the trial. The different bases, 10 and 50, would
      // reveal data taken from the wrong record.
      int step;
      float base;
    } const cases[] = {{-1, 10.0f}, {1, 50.0f}};  // the candidate shown, then a trial
    for (const Case& c : cases) {
      SCOPED_TRACE(c.step);
      core::CurrentHistoryStep = c.step;
      core::CurrentOutput = 2;
      core::OutputTable[2] = {};
      core::HistoryTable[1] = {};
      // Both record types are filled by the same pattern, base + 10 x angle + band, in row 3 of
      // each angle. Every value therefore tells which angle and band it came from.
      auto fill = [&c](auto& record, core::AngleSpectra& spectra) {
        spectra[0].fill(0.5);
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 7; ++b) record.ImageStats.Rows[a][3][b] = c.base + static_cast<float>(10 * a + b);
        record.ImageValues[0] = c.base + 0.5f;
      };
      if (c.step < 0)
        fill(core::OutputTable[2], core::OutputTable[2].PredictedSpectra);
      else
        fill(core::HistoryTable[1], core::HistoryTable[1].TrialSpectra);
      const int runs = runner->runs;
      d.Click(id::kCgOutput);
      ASSERT_EQ(runner->runs, runs + 1);
      appearance::CgTransferred handed;
      appearance::TakeOverCgSample(handed);
      EXPECT_FLOAT_EQ(handed.image_bands[0], c.base + 0.5f) << "the first value is the image value";
      EXPECT_FLOAT_EQ(handed.image_bands[1], c.base + 1);
      EXPECT_FLOAT_EQ(handed.image_bands[7], c.base + 10) << "second image angle";
      // The bands are laid out as 7 x angle + band, so index 20 is angle 2, band 6: base + 26, or
      // 36 for the candidate and 76 for the trial. Index 0 is the exception, holding the separate
      // image value base + 0.5.
      EXPECT_FLOAT_EQ(handed.image_bands[20], c.base + 26);
      EXPECT_DOUBLE_EQ(handed.spectra[0][0], 0.5);
    }
  });
  core::SettingsBlock = settings;
  core::OutputTable[2] = {};
  core::HistoryTable[1] = {};
  // The held runner is taken out of the registry, as otherwise later exports in this program would
  // be counted and not run.
  appearance::CgProgressRunners().Reset();
}

TEST_F(StandardWindowTest, ColourDifferenceLeavesTheFormulaReportAndNoWorkInProgress) {
  int kind_inside = -1, report_inside = -1;
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    core::ReportType = 5;
    testkit::OnNextModal([&](testkit::Driver& viewer) {
      // Both values are recorded while the viewer is open, because the button's handler changes
      // them again once the viewer has closed.
      kind_inside = core::WorkProgressKind;
      report_inside = core::ReportType;
      viewer.dialog().EndDialog(ui::IDOK);
    });
    d.Click(id::kColourDifference);
    EXPECT_EQ(core::ReportType, core::kFormulaReport);
    EXPECT_EQ(core::WorkProgressKind, 0);
  });
  EXPECT_EQ(kind_inside, 3);    // the work in progress while the viewer is open
  EXPECT_EQ(report_inside, 1);  // the colour-difference report
  EXPECT_TRUE(prompts_.Texts().empty());
}

TEST_F(StandardWindowTest, RightDoubleClickOpensTheExplanationOfItsRegionOnly) {
  Run([&](testkit::Driver& d, COrbanthDlg&) {
    std::string shown;
    testkit::OnNextModal([&](testkit::Driver& e) {
      shown = FromField(core::ExplanationFileName);
      e.dialog().EndDialog(ui::IDCANCEL);
    });
    d.RightDoubleClickAt({600, 100});
    EXPECT_EQ(shown, "MAIN-3.bmp");
    // No script is queued for this click, so a dialog opened between the regions would not be
    // answered.
    d.RightDoubleClickAt({405, 100});  // between the regions: nothing opens
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  });
}

// --- view controls

TEST_F(StandardWindowTest, DifferenceGraphScaleAndSparkleView) {
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    d.Click(id::kZoomUp);
    d.Click(id::kZoomUp);
    EXPECT_EQ(dlg.difference_display().auto_scale, 0);
    d.Click(id::kZoomReset);
    EXPECT_EQ(dlg.difference_display().auto_scale, 1);
    EXPECT_EQ(dlg.difference_display().zoom_step, 0);
    // The sparkle page only on the instruments that measure sparkle, and back on every one.
    core::CurrentInstrumentModel = 0;
    d.LeftClickAt({600, 100});
    EXPECT_EQ(dlg.difference_display().page, 0);
    core::CurrentInstrumentModel = 12;
    // The left edge at 515 does not belong to the click region, unlike the explanation regions,
    // whose bounds count as inside.
    d.LeftClickAt({515, 100});  // on the edge: outside
    EXPECT_EQ(dlg.difference_display().page, 0);
    d.LeftClickAt({600, 100});
    EXPECT_EQ(dlg.difference_display().page, 1);
    // Leaving the sparkle page works with the instrument that could not enter it; otherwise a
    // change of instrument would leave the user on a page without data.
    core::CurrentInstrumentModel = 0;
    d.LeftClickAt({600, 100});
    EXPECT_EQ(dlg.difference_display().page, 0);
  });
}

TEST_F(StandardWindowTest, DoubleClickOnTheColourValuesTogglesItsRightPartAndEnlargesTheRest) {
  testkit::ModalAnswers answers;
  std::vector<int> enlarged;
  answers.Answer(gui::graphs::kExGraphDialogId, [&] {
    enlarged.push_back(core::ExGraphKind);
    return ui::IDCANCEL;
  });
  Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
    // The split lies 206 pixels to the right of 413: x = 619 toggles the right part, while 618,
    // one pixel less, opens the enlarged graph.
    d.DoubleClickAt({413 + 206, 300});
    EXPECT_EQ(dlg.colour_values_toggle(), 1);
    EXPECT_TRUE(enlarged.empty()) << "no enlarged graph";
    // The kind is set to -1 first so that the 3 below is known to come from this double click.
    core::ExGraphKind = -1;
    d.DoubleClickAt({413 + 205, 300});
    EXPECT_EQ(dlg.colour_values_toggle(), 1);
    EXPECT_EQ(core::ExGraphKind, 3);
    d.DoubleClickAt({10, 400});
    EXPECT_EQ(core::ExGraphKind, 1);
    EXPECT_EQ(enlarged, (std::vector<int>{3, 1}));
  });
  EXPECT_EQ(EnlargedGraphAt({405, 200}, {}), -1);
  EXPECT_EQ(ExplanationPictureAt({401, 369}), "MAIN-1.bmp") << "bounds included";
  EXPECT_EQ(ExplanationPictureAt({405, 100}), "");
  EXPECT_EQ(ExplanationPictureAt({409, 757}), "MAIN-4.bmp");
}

struct ScrollCase {
  int geometries, measure_type;
  std::vector<int> codes;
  int geometry_pos, image_pos;
};

TEST_F(StandardWindowTest, GeometryAndImagePagesStayWithinWhatTheInstrumentHas) {
  // With eight geometries the last position is 2: line down gives 1, bottom gives 2, and a further
  // line down stays there. With four geometries no scrolling is possible, so each code leaves 0.
  const ScrollCase cases[] = {
      {4, 0, {ui::SB_PAGEDOWN, ui::SB_BOTTOM, ui::SB_LINEDOWN}, 0, 0},
      {8, 6, {ui::SB_LINEDOWN, ui::SB_BOTTOM, ui::SB_LINEDOWN}, 2, 2},
      {8, 4, {ui::SB_BOTTOM, ui::SB_LINEUP, ui::SB_LINEDOWN}, 2, 1},
  };
  for (const ScrollCase& c : cases) {
    SetGeometries(c.geometries);
    core::SettingsBlock.MeasureTypeSetting = c.measure_type;
    // The settings go to file before the window runs, because the image bar's range has to follow
    // the stored measure type when the window starts.
    WriteSettings();
    Run([&](testkit::Driver& d, COrbanthDlg& dlg) {
      int low = -1, high = -1;
      d.Get<ui::ScrollBar>(id::kImagePageScroll).GetScrollRange(&low, &high);
      EXPECT_EQ(high, LastImagePage(c.measure_type));
      for (int code : c.codes) {
        d.Scroll(id::kGeometryScroll, code);
        // The image bar gets a page down where the geometry bar gets the jump to the bottom, so
        // one list of codes drives both.
        d.Scroll(id::kImagePageScroll, code == ui::SB_BOTTOM ? ui::SB_PAGEDOWN : code);
      }
      EXPECT_EQ(dlg.geometry_scroll_pos(), c.geometry_pos) << c.geometries;
      // The dialog's own position and the bar's thumb are kept separately, so both are compared; a
      // clamp applied to one alone would show here.
      EXPECT_EQ(d.Get<ui::ScrollBar>(id::kGeometryScroll).GetScrollPos(), c.geometry_pos);
      EXPECT_EQ(dlg.image_page_scroll_pos(), c.image_pos) << c.measure_type;
    });
  }
}

}  // namespace
}  // namespace app
