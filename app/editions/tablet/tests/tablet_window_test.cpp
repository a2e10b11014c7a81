// The tablet main window: its caption, opening and start-up loader, the commands refused while
// busy, its own data folder, Delete, the dialogs of its list buttons and the reload of a work.

#include "app/editions/tablet/tablet_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/tablet/tests/tablet_window_fixture.h"
#include "app/mainwindow/tests/send_command.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/weighing_job.h"
#include "gui/candidates/tablet_dialog.h"
#include "gui/conditions/option_dialog.h"
#include "gui/database/user_database_dialog.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = kvrs_ids;

using tablet_testing::TabletWindowTest;

TEST(TabletCaption, NamesTheCoatKindBesideTheVersion) {
  const std::pair<int, const char*> cases[] = {{-1, "Version 1.1.5.4   Coat Free"},
                                               {0, "Version 1.1.5.4   2-Coat"},
                                               {2, "Version 1.1.5.4   2-Coat"},
                                               {3, "Version 1.1.5.4   Solid Coat"},
                                               {5, "Version 1.1.5.4   3-Coat"},
                                               {6, "Version 1.1.5.4   Candy"},
                                               {108, "Version 1.1.5.4"}};
  for (const auto& [coat, caption] : cases) EXPECT_EQ(TabletCaption(coat), caption) << coat;
}

TEST_F(TabletWindowTest, OpensInEnglishWithItsOwnCaptionsAndEscapeExits) {
  core::SettingsBlock.LanguageSetting = 1;  // Japanese
  WriteSettings();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    EXPECT_EQ(core::CurrentLanguage, 0);
    d.Paint();
    EXPECT_EQ(dlg.GetWindowText(), TabletCaption(core::WorkTable[core::CurrentWork].CoatType));
    EXPECT_EQ(dlg.GetWindowText().rfind("Version 1.1.5.4", 0), 0u);
    const std::pair<int, const char*> captions[] = {{id::kWeighingF, "Weighing(F)"},
                                                    {id::kWeighingS, "Weighing(S)"},
                                                    {id::kConfig, "Config.."},
                                                    {id::kDelete, "Delete."},
                                                    {id::kExit, "Exit."},
                                                    {id::kOutput, "Out put"}};
    for (const auto& [control, caption] : captions) EXPECT_EQ(d.Text(control), caption);
    d.Escape();
    EXPECT_FALSE(dlg.IsModalRunning()) << "Esc takes the Exit path";
  });
}

// The template's hidden geometry and image bars: set up at the opening, and their handlers move
// the window's row and image words as the text's rules say.
TEST_F(TabletWindowTest, TheHiddenBarsMoveTheirWords) {
  const int kept_geometries = core::MeasureConditions.GeometryCount;
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    core::MeasureConditions.GeometryCount = 8;
    namespace ui = platform::ui;
    const ui::ScrollBar rows = dlg.GetDlgItem<ui::ScrollBar>(id::kGeometryBar);
    const ui::ScrollBar images = dlg.GetDlgItem<ui::ScrollBar>(id::kImageBar);
    EXPECT_FALSE(rows.IsWindowVisible());
    EXPECT_EQ(dlg.RowOffset(), 0);
    dlg.OnVScroll(ui::SB_LINEDOWN, 0, rows);
    EXPECT_EQ(dlg.RowOffset(), 1);
    dlg.OnVScroll(ui::SB_PAGEDOWN, 0, rows);
    EXPECT_EQ(dlg.RowOffset(), 3) << "at most the geometry count less five";
    dlg.OnHScroll(ui::SB_LINELEFT, 0, images);
    EXPECT_EQ(dlg.ImageIndex(), 0) << "never below 0";
    dlg.OnHScroll(ui::SB_LINERIGHT, 0, images);
    dlg.OnHScroll(ui::SB_PAGERIGHT, 0, images);
    EXPECT_EQ(dlg.ImageIndex(), 2);
    dlg.OnHScroll(ui::SB_ENDSCROLL, 0, images);
    EXPECT_EQ(dlg.ImageIndex(), 1) << "every other code steps down";
    d.Escape();
  });
  core::MeasureConditions.GeometryCount = kept_geometries;
}

// The work's sample pictures come with it: here the target's variant-2 picture alone is there.
TEST_F(TabletWindowTest, TheWorksSamplePicturesComeWithIt) {
  const std::filesystem::path file =
      platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 2, 0));
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(platform::gfx::Image::Create(2, 2).Save(file));
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    EXPECT_EQ(dlg.SampleImageLoaded(8), 1);
    EXPECT_EQ(dlg.SampleImageLoaded(4), 0);
    d.Escape();
  });
  std::filesystem::remove(file);
}

// The start-up loader starts on the first paint of an opening, after the opening itself, and
// only once: a repaint while it reads, or after its end was taken over, starts no other.
TEST_F(TabletWindowTest, TheFirstPaintStartsTheOneLoaderOfAnOpening) {
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);  // an earlier opening's start-up left 999
  COrbanthDlgKVRS dlg({}, TabletHooks());
  ASSERT_TRUE(dlg.Create());  // opened, not yet shown: no paint has come
  testkit::Driver d(dlg);
  EXPECT_FALSE(d.TimerRunning(kTabletPollTimer));
  EXPECT_NE(core::CalcProgressBlock.CalcStatus.load(), calc::kCalcStartupLoading);
  EXPECT_TRUE(dlg.Core().MayAct()) << "no loader owns the tables yet";
  dlg.ShowWindow(platform::ui::SW_SHOW);
  d.Paint();
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), calc::kCalcStartupLoading);
  ASSERT_TRUE(d.TimerRunning(kTabletPollTimer));
  EXPECT_EQ(d.TimerInterval(kTabletPollTimer), kTabletStartupPollMs);
  EXPECT_FALSE(dlg.Core().MayAct());
  calc::WaitCalcWorker();  // the loader has ended; the timer has not seen it yet
  dlg.Invalidate();
  d.Paint();
  ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
  ASSERT_TRUE(dlg.startup_done());
  dlg.Invalidate();
  d.Paint();
  EXPECT_FALSE(d.TimerRunning(kTabletPollTimer)) << "no loader after the start-up";
  EXPECT_EQ(loads_, 5) << "one loader: each of its five stages ran once";
  dlg.DestroyWindow();
}

// Before the loader's end is taken over: the customer picture shows, the emptied work's coat
// kind and amount are in their controls, and a formula edit left on by another window is off.
TEST_F(TabletWindowTest, WhileStartingTheWindowShowsThePictureAndTheEmptiedWork) {
  const std::filesystem::path picture = platform::fs::HostPath(kCustomerPicture);
  std::filesystem::create_directories(picture.parent_path());
  platform::gfx::Image red = platform::gfx::Image::Create(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) red.SetPixel(x, y, platform::gfx::RGB(255, 0, 0));
  ASSERT_TRUE(red.Save(picture));
  core::SimulationEditMode = 1;
  COrbanthDlgKVRS dlg({}, TabletHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    calc::WaitCalcWorker();  // the loader has finished; the timer has not seen it yet
    ASSERT_FALSE(dlg.startup_done());
    EXPECT_EQ(core::SimulationEditMode, 0);
    d.Paint();
    EXPECT_EQ(d.Pixel(id::kPicturePanel, 3, 3), platform::gfx::RGB(255, 0, 0));
    const platform::ui::ComboBox combo(dlg.GetDlgItem(id::kCoatType));
    std::string shown;
    ASSERT_GE(combo.GetLBText(combo.GetCurSel(), shown), 0) << "no coat kind chosen";
    EXPECT_EQ(shown, "METALLIC") << "the emptied work is of coat type 0";
    EXPECT_FALSE(d.Text(id::kBatchAmount).empty());
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
    d.Click(id::kExit);
  });
  std::filesystem::remove(picture);
}

// The pager goes forward only to C3, but a work with later steps opens at its last one.
// ... with the candidate its first batch was made from, whatever the later steps name.
TEST_F(TabletWindowTest, AWorkOpensAtItsHighestStepPastTheLastThePagerReaches) {
  MeasuredFirstBatch();
  StepSourceCandidate(core::HistoryTable[0]) = 7;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  for (int t = 1; t <= 5; ++t) {
    core::HistoryTable[t] = core::HistoryTable[0];
    StepSourceCandidate(core::HistoryTable[t]) = -1;
    ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryWrite), 0);
  }
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    EXPECT_EQ(core::CurrentHistoryStep, 5);
    EXPECT_EQ(core::CurrentOutput, 7);
    d.Click(id::kNextHistory);
    EXPECT_EQ(core::CurrentHistoryStep, 5) << "no step forward past C3";
    d.Click(id::kPreviousHistory);
    EXPECT_EQ(core::CurrentHistoryStep, 4);
    d.Click(id::kNextWork);
    d.Click(id::kPreviousWork);
    EXPECT_EQ(core::CurrentHistoryStep, 5) << "reopened at its highest step";
    EXPECT_EQ(core::CurrentOutput, 7);
  });
}

// Held busy, every button, field, list and mouse action that changes the work is taken and
// does nothing, Exit among them; free again, the buttons act.
TEST_F(TabletWindowTest, WhileBusyTheWorkCommandsDoNothing) {
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    {
      BusyGate::Hold hold(dlg.Core().Gate(), BusyActivity::kCommand);
      using namespace kvrs_ids;
      testing::SendCommands(dlg, {kExit,
                                  kPreviousWork,
                                  kNextWork,
                                  kPreviousCandidate,
                                  kNextCandidate,
                                  kPreviousHistory,
                                  kNextHistory,
                                  kWeighingF,
                                  kWeighingS,
                                  kTargetColor,
                                  kTrialColor,
                                  kSubstrate,
                                  kSetComponents,
                                  kFormulaEdit,
                                  kSimulation,
                                  kSimulation2,
                                  kSimulation3,
                                  kCopyTo,
                                  kColorDifference,
                                  kRef,
                                  kPrimaryData,
                                  kSetMode,
                                  kIlluminant,
                                  kTolerance,
                                  kCgOutput,
                                  kAccuracy,
                                  kBrdfMeasuring,
                                  kShader,
                                  kUserDb,
                                  kSearch,
                                  kSac,
                                  kAccuracyCheck,
                                  kConfig,
                                  kCandidate,
                                  kHistory,
                                  kOutput,
                                  kDelete,
                                  kWorkList,
                                  kNewWork});
      testing::SendCommands(dlg, {kBatchAmount, kDataFolder, kTotalColorMaterial, kHidingPower, kThickness, kWorkName},
                            platform::ui::EN_KILLFOCUS);
      testing::SendCommands(dlg, {kCoatType, kCarMaker, kColorCode}, platform::ui::CBN_SELCHANGE);
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_EQ(prompts_.Count(), 0u);
    }
    d.Click(kvrs_ids::kNextWork);
    EXPECT_EQ(core::CurrentWork, 1);
  });
}

TEST_F(TabletWindowTest, OpensOnItsOwnFolderWhateverTheSettingsName) {
  EXPECT_EQ(COrbanthDlgKVRS::DefaultHooks().data_folder, "C:\\Orlisk");
  // The settings name another folder for both the data and the primary data.
  platform::text::CopyToField("C:\\Elsewhere", core::SettingsBlock.DataFolderSetting);
  platform::text::CopyToField("C:\\Elsewhere", core::SettingsBlock.PrimaryDataFolderSetting);
  WriteSettings();
  core::ColourViewsEnabled = 0;
  COrbanthDlgKVRS::Hooks hooks = TabletHooks();
  hooks.data_folder = window_testing::kFolder;
  RunTablet(hooks, [&](testkit::Driver& d, COrbanthDlgKVRS&) {
    EXPECT_EQ(core::DataFolder, window_testing::kFolder);
    EXPECT_EQ(core::PrimaryDataFolder, window_testing::kFolder);
    // The edition's words that the other dialogs read once this window has opened.
    EXPECT_EQ(core::TabletOptionA, 1);
    EXPECT_EQ(core::TabletOptionB, 1);
    EXPECT_EQ(core::ColourViewsEnabled, 1);
    const std::vector<std::int32_t> switches(std::begin(core::TabletOptionSwitches),
                                             std::end(core::TabletOptionSwitches));
    EXPECT_EQ(switches, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 200, 1, 1, 1, 4, 0}));
    const std::vector<std::int32_t> choices(std::begin(core::CoatTypeChoices), std::end(core::CoatTypeChoices));
    EXPECT_EQ(choices, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 0, 0, 0, 0, 1}));
    for (int button : {id::kCalculation, id::kSac, id::kOutput, id::kTrialColor, id::kFormulaEdit, id::kWeighingF,
                       id::kWeighingS, id::kUserDb, id::kSimulation})
      EXPECT_TRUE(d.Visible(button)) << button;
  });
}

TEST_F(TabletWindowTest, DeleteAsksFirstAndEmptiesTheWork) {
  MeasuredFirstBatch();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    prompts_.Answer(platform::prompt::IDNO);
    d.Click(id::kDelete);
    ASSERT_EQ(prompts_.Texts().back(), "Are you Sure?");
    EXPECT_EQ(core::CurrentHistoryStep, 0) << "No keeps the work";
    prompts_.Answer(platform::prompt::IDYES);
    d.Click(id::kDelete);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::WorkTable[0].TargetSpectra[0][0], 0.0);
    EXPECT_EQ(core::WorkTable[0].CoatType, 0) << "the delete switch is off by the defaults";
    core::TabletOptionSwitches[9] = 1;
    prompts_.Answer(platform::prompt::IDYES);
    d.Click(id::kDelete);
  });
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
  core::WorkTable[0].CoatType = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 3) << "with the switch on, an emptied work is a solid one";
}

// Delete releases the panel pictures by the MeasureType and leaves the others loaded: with 0
// none, so the target's variant-2 picture keeps its slot; with 1 that slot goes too.
TEST_F(TabletWindowTest, DeleteReleasesThePanelPicturesOfTheMeasureType) {
  const int kept_type = core::MeasureConditions.MeasureType;
  const std::filesystem::path file =
      platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 0, 0, 0, 2, 0));
  for (const auto& [measure_type, kept_picture] : {std::pair{0, 1}, std::pair{1, 0}}) {
    const int type = measure_type, left = kept_picture;  // a lambda takes no structured binding
    MeasuredFirstBatch();
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(2, 2).Save(file));
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
      ASSERT_EQ(dlg.SampleImageLoaded(8), 1);
      core::MeasureConditions.MeasureType = type;
      prompts_.Answer(platform::prompt::IDYES);
      d.Click(id::kDelete);
      EXPECT_EQ(dlg.SampleImageLoaded(8), left) << "MeasureType " << type;
    });
    EXPECT_FALSE(std::filesystem::exists(file)) << "the file goes with the work";
    core::MeasureConditions.MeasureType = kept_type;
  }
}

TEST_F(TabletWindowTest, TheListUserDatabaseAndOptionButtonsOpenTheirDialogs) {
  struct Case {
    int control, dialog, list_mode;
  } const cases[] = {
      {id::kCandidate, gui::candidates::kCandidateTabletDialogId, 0},
      {id::kHistory, gui::candidates::kCandidateTabletDialogId, 1},
      {id::kUserDb, gui::database::kUserDatabaseDialogId, -1},
      {id::kConfig, gui::conditions::kOptionDialogId, -1},
  };
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    for (const Case& c : cases) {
      testkit::ModalAnswers answers;
      int mode = -1;
      answers.Answer(c.dialog, [&] {
        mode = core::CandidateDialogMode;
        return platform::ui::IDCANCEL;
      });
      core::CandidateDialogMode = -1;
      d.Click(c.control);
      EXPECT_EQ(answers.Answered(), std::vector<int>{c.dialog}) << c.control;
      EXPECT_EQ(mode, c.list_mode) << c.control;
    }
  });
  core::CandidateDialogMode = 0;
}

// Moving to a work reads its candidates and steps back and leaves the work itself as the window
// holds it: its target is not read again over it, and a work without a batch amount shows 0.
TEST_F(TabletWindowTest, AReloadKeepsTheWorkAsTheWindowHoldsIt) {
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    ASSERT_EQ(core::CurrentWork, 0);
    core::WorkRecord& w = core::WorkTable[1];
    w.TargetSpectra[0][0] = 0.4321;  // not in the work file
    engine::BatchSize(w) = 0.0;
    d.Click(id::kNextWork);
    ASSERT_EQ(core::CurrentWork, 1);
    EXPECT_EQ(w.TargetSpectra[0][0], 0.4321);
    EXPECT_EQ(engine::BatchSize(w), 0.0);
    EXPECT_EQ(d.Text(id::kBatchAmount), "   0.0");
  });
}

}  // namespace
}  // namespace app
