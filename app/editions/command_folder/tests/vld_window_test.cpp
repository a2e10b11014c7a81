// The five-language window over a private data folder: its start-up status, requests through
// its command timer, its click regions, and a screenshot.

#include "app/editions/command_folder/vld_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/command_folder/tests/command_folder_fixture.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/tests/send_command.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "calc/calc_worker.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/master_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/measure_types.h"
#include "core/data/texture_values.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/message.h"
#include "gui/common/pass_word_check.h"
#include "gui/common/tests/click_table.h"
#include "gui/conditions/option_dialog.h"
#include "gui/graphs/view3d_state.h"
#include "gui/panels/qf_formula_panel.h"
#include "gui/pickers/master_pickers.h"
#include "gui/primarydata/primary_data_dialog.h"
#include "gui/readings/compact_measure_qt.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/sim/byk_devices.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/gfx/resources.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/user_input.h"

namespace app {
namespace {

namespace testkit = platform::testkit;

class VldWindowTest : public window_testing::MainWindowTest {
 protected:
  COrbanthDlgVLD::Hooks VldHooks() {
    COrbanthDlgVLD::Hooks h;
    h.loads = StartupLoads();
    h.exit = [this](int code) { exit_codes_.push_back(code); };
    return h;
  }
  std::filesystem::path Folder() const { return platform::fs::HostPath(vld::CommandFolderPath()); }
  std::string File(const std::string& name) const {
    const auto bytes = platform::fs::ReadWholeFile((Folder() / name).string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  // Drops a request and gives the window the two ticks that take and run it.
  void Request(testkit::Driver& d, const std::string& line) {
    std::ofstream(Folder() / "Command.txt", std::ios::binary) << line;
    ASSERT_TRUE(d.FireTimer(kVldCommandTimer));
    ASSERT_TRUE(d.FireTimer(kVldCommandTimer));
  }
  // Work 0 with a measured first batch whose correction goes to the worker.
  static void MeasuredFirstBatchForTheWorker() {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    engine::BatchSize(w) = 1000.0;
    w.CoatType = 1;
    w.CorrectionType = 1;
    w.ImageStats.Rows[0][0][0] = 0.5f;  // image statistics, but no sparkle grade
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.ImageStats.Rows[0][3][0] = 0.5f;
    std::fill(std::begin(first.Formula.Ids), std::end(first.Formula.Ids), -1);
    first.Formula.Ids[0] = 3;
    first.Formula.Amounts[0] = 10.0;
    engine::FinalWeight(first) = 1000.0;
    first.TrialKind = 2;
    first.TrialSpectra[0][0] = 0.25;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  }
  // Work 0, two-coat, for 250 g, whose candidate `candidate` holds colorant 6 at 40 %; no steps.
  static void TwoCoatWorkWithCandidate(int candidate) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    engine::BatchSize(w) = 250.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::ClearOutputData(0);
    core::OutputTable[candidate].Formula.Ids[0] = 6, core::OutputTable[candidate].Formula.Amounts[0] = 40.0;
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    ClearStoredHistory();
  }
  // Work 0 with a measured effect target and no steps: a press formulates.
  static void MeasuredTargetWithoutSteps() {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra[0][0] = 0.5;
    w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
  }
  COrbanthDlgVLD::Hooks WorkerHooks() {
    COrbanthDlgVLD::Hooks hooks = VldHooks();
    hooks.confirm = [] { return true; };
    hooks.engine.prepare = [](int) {
      core::ClearCalcProgress();
      return true;
    };
    return hooks;
  }
  std::vector<int> exit_codes_;
};

TEST_F(VldWindowTest, TheNumberPickerChoosesTheWorkAndThePrintSpotPrints) {
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("vld-window-print-test-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  platform::ui::InstallPrinterChooser([&](const platform::ui::PrintRequest&) {
    platform::ui::PrintChoice c;
    c.print_to_file = true;
    c.output_file = pdf.string();
    return std::optional<platform::ui::PrintChoice>(c);
  });
  testkit::ModalAnswers answers;
  COrbanthDlgVLD dlg({}, VldHooks());
  int busy_in_handler = -1;
  answers.AnswerNext(gui::pickers::kMasterQdDialogId, [&] {
    busy_in_handler = dlg.PaintedButtonBusy();
    core::MasterPickerArgs.PickedNumber = 7;
    return platform::ui::IDOK;
  });
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt({32, 346});  // the number region
    EXPECT_EQ(core::CurrentWork, 7);
    // The click region's word is up while its handler runs, and down again after it.
    EXPECT_EQ(busy_in_handler, 1);
    EXPECT_EQ(dlg.PaintedButtonBusy(), 0);
    EXPECT_EQ(core::MasterPickerArgs.Kind, core::kMasterPickTarget);
    answers.AnswerNext(gui::pickers::kMasterQdDialogId, [] { return platform::ui::IDCANCEL; });
    d.LeftClickAt({147, 374});
    EXPECT_EQ(core::CurrentWork, 7) << "a cancelled picker keeps the work";
    d.LeftClickAt({173, 610});  // Print
    d.LeftClickAt({400, 620});  // Exit
  });
  platform::ui::InstallPrinterChooser({});
  EXPECT_EQ(answers.Answered().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  std::filesystem::remove(pdf);
}

// The start-up's window words: the kept timer identifier, the hidden statics, a window told to
// start hidden shrinking to nothing, and the main-picture flag that every paint and the painted
// buttons opening a dialog over the picture clear.
TEST_F(VldWindowTest, StartUpWordsHiddenStaticsAndThePictureFlag) {
  core::CommandTimerId = 0;
  core::StartHiddenFlag = 1;
  testkit::ModalAnswers answers;
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CommandTimerId, kVldCommandTimer);
    const platform::gfx::Rect r = d.dialog().GetWindowRect();
    // Nothing left of it: the platform keeps a window at least one pixel wide and high.
    EXPECT_LE(r.Width(), 1);
    EXPECT_LE(r.Height(), 1);
    for (const int id : {vld_ids::kCaption1, vld_ids::kCaption2, vld_ids::kHiddenPanels[0], vld_ids::kHiddenPanels[1],
                         vld_ids::kHiddenPanels[2], vld_ids::kHiddenFrame}) {
      EXPECT_TRUE(d.dialog().GetDlgItem(id)) << id;
      EXPECT_FALSE(d.Visible(id)) << id;
    }
    core::PictureDrawnFlag = 1;
    d.Paint();
    EXPECT_EQ(core::PictureDrawnFlag, 0);
    core::PictureDrawnFlag = 1;
    answers.AnswerNext(gui::pickers::kMasterQdDialogId, [] { return platform::ui::IDCANCEL; });
    d.LeftClickAt({32, 346});  // "Number": no dialog over the picture
    EXPECT_EQ(core::PictureDrawnFlag, 1);
    answers.AnswerNext(gui::conditions::kOptionDialogId, [] { return platform::ui::IDCANCEL; });
    d.LeftClickAt({272, 610});  // "Option"
    EXPECT_EQ(core::PictureDrawnFlag, 0);
    d.LeftClickAt({400, 620});  // Exit
  });
  core::StartHiddenFlag = 0;
  EXPECT_EQ(answers.Answered().size(), 2u);
}

// Esc and the close box are clicks of "Exit": the window ends with Cancel at once, asking
// nothing, and its command timer stops.
TEST_F(VldWindowTest, EscAndTheCloseBoxExitAtOnce) {
  for (const bool close_box : {false, true}) {
    testkit::Prompts prompts;
    COrbanthDlgVLD dlg({}, VldHooks());
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      ASSERT_TRUE(d.TimerRunning(kVldCommandTimer));
      if (close_box)
        d.CloseBox();
      else
        d.Escape();
      EXPECT_FALSE(d.dialog().IsModalRunning());
      EXPECT_FALSE(d.TimerRunning(kVldCommandTimer));
    });
    EXPECT_EQ(result, platform::ui::IDCANCEL) << close_box;
    // The fixture's data has no database time file, which the title says each paint; no box asks.
    for (const unsigned style : prompts.Styles()) EXPECT_EQ(style & 0xFu, platform::prompt::MB_OK) << close_box;
    EXPECT_TRUE(exit_codes_.empty());
  }
}

// The step arrows: ">" from the candidate view makes the first batch of the shown candidate
// (after asking when the batch came from another one), moves on only from a measured step and
// not past step 3; "<" goes back to the candidate view.
TEST_F(VldWindowTest, TheStepArrowsPrepareTheFirstBatchAndMoveOnOnlyFromAMeasuredStep) {
  TwoCoatWorkWithCandidate(4);
  core::HistoryTable[0].StepValue = 2;  // an earlier first batch was taken from candidate 2
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    ASSERT_EQ(core::CurrentOutput, 2);
    testing::SendCommand(dlg, vld_ids::kNextCandidate);
    testing::SendCommand(dlg, vld_ids::kNextCandidate);
    prompts_.Answer(platform::ui::IDNO);
    d.LeftClickAt({312, 580});  // the step ">" regions
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "No keeps the candidate view";
    prompts_.Answer(platform::ui::IDYES);
    d.LeftClickAt({381, 599});
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_EQ(first.TrialKind, -1);
    EXPECT_EQ(first.StepValue, 4);
    EXPECT_EQ(first.Formula.Ids[0], 6);
    EXPECT_DOUBLE_EQ(first.Formula.Amounts[0], 40.0);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(first), 250.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(first), 250.0);

    d.LeftClickAt({381, 599});
    EXPECT_EQ(core::CurrentHistoryStep, 0) << "a prepared batch is not measured yet";
    core::HistoryTable[0].TrialKind = 2;
    d.LeftClickAt({381, 599});
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 6) << "the correction starts from the batch";
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 250.0);

    testing::SendCommand(dlg, vld_ids::kPreviousStep);
    testing::SendCommand(dlg, vld_ids::kPreviousStep);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    testing::SendCommand(dlg, vld_ids::kPreviousStep);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    d.LeftClickAt({400, 620});  // Exit
  });
  const std::vector<std::string> texts = prompts_.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Are you sure (Do you change candidate No.) ?"), 2);
}

// Back from a first batch to the candidate it was made from and on again: a measured batch is
// shown as it was, with its weights; one not measured is made again from the candidate. Nothing
// is asked.
TEST_F(VldWindowTest, TheStepArrowKeepsAMeasuredFirstBatchMadeFromTheShownCandidate) {
  for (const int kind : {2, -1}) {
    SCOPED_TRACE(kind);
    TwoCoatWorkWithCandidate(2);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.StepValue = 2;
    first.Formula.Ids[0] = 6, first.Formula.Amounts[0] = 42.5;  // as re-entered after weighing
    engine::WeightBeforeAdding(first) = 250.0;
    engine::FinalWeight(first) = 262.0;
    first.TrialKind = kind;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    COrbanthDlgVLD dlg({}, VldHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      ASSERT_EQ(core::CurrentHistoryStep, 0);
      testing::SendCommand(dlg, vld_ids::kPreviousStep);
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      ASSERT_EQ(core::CurrentOutput, 2);
      d.LeftClickAt({381, 599});  // the step ">" region
      EXPECT_EQ(core::CurrentHistoryStep, 0);
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
      const core::HistoryRecord& shown = core::HistoryTable[0];
      EXPECT_EQ(shown.TrialKind, kind);
      EXPECT_EQ(shown.Formula.Amounts[0] == 42.5, kind == 2);
      EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]) == 262.0, kind == 2);
      d.LeftClickAt({400, 620});  // Exit
    });
    const std::vector<std::string> texts = prompts_.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Are you sure (Do you change candidate No.) ?"), 0);
  }
}

// The candidate arrows refresh the buttons also where they do not move: at either end of the
// list and while a step is shown, a button left enabled from before turns off.
TEST_F(VldWindowTest, TheCandidateArrowsRefreshTheButtonsWhereTheyCannotMove) {
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    struct Case {
      int step, candidate, button;
    };
    for (const Case c :
         {Case{-1, 0, vld_ids::kPreviousCandidate}, Case{-1, core::kOutputCount - 1, vld_ids::kNextCandidate},
          Case{0, 5, vld_ids::kPreviousCandidate}, Case{0, 5, vld_ids::kNextCandidate}}) {
      core::CurrentHistoryStep = c.step, core::CurrentOutput = c.candidate;
      dlg.GetDlgItem(c.button).EnableWindow(true);
      testing::SendCommand(dlg, c.button);
      EXPECT_EQ(core::CurrentOutput, c.candidate) << c.step << " " << c.candidate;
      EXPECT_FALSE(dlg.GetDlgItem(c.button).IsWindowEnabled()) << c.step << " " << c.candidate;
    }
    core::CurrentHistoryStep = -1;
    d.LeftClickAt({400, 620});  // Exit
  });
}

// The three panel pictures are loaded with the work, picture 1 again as the shown candidate
// changes, and released by Data Clear.
TEST_F(VldWindowTest, PanelPicturesFollowTheWorkAndTheShownCandidate) {
  TwoCoatWorkWithCandidate(1);
  const std::string files[2] = {gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 0, 0, 0, 0),
                                gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 1, 0, 1, 0)};
  for (const std::string& file : files) {
    const std::filesystem::path host = platform::fs::HostPath(file);
    std::filesystem::create_directories(host.parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(2, 2).Save(host)) << file;
  }
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(dlg.PanelPictureLoaded(0), 1);
    EXPECT_EQ(dlg.PanelPictureLoaded(1), 0);  // candidate 0 has no picture
    EXPECT_EQ(dlg.PanelPictureLoaded(2), 0);
    testing::SendCommand(dlg, vld_ids::kNextCandidate);
    EXPECT_EQ(dlg.PanelPictureLoaded(1), 1);
    testing::SendCommand(dlg, vld_ids::kPreviousCandidate);
    EXPECT_EQ(dlg.PanelPictureLoaded(1), 0);
    testing::SendCommand(dlg, vld_ids::kDataClear);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(dlg.PanelPictureLoaded(p), 0) << p;
    d.LeftClickAt({400, 620});  // Exit
  });
  for (const std::string& file : files) std::filesystem::remove(platform::fs::HostPath(file));
}

// Measure of Trial by hand from the candidate view makes the reading the first batch of the
// shown candidate; a first batch made before keeps its formula; an empty reading starts none.
TEST_F(VldWindowTest, MeasuringATrialFromTheCandidatesStartsTheFirstBatch) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  w.TargetSpectra[0][0] = 0.4;
  engine::BatchSize(w) = 250.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::ClearOutputData(0);
  core::OutputTable[0].Formula.Ids[0] = 3, core::OutputTable[0].Formula.Amounts[0] = 20.0;
  core::OutputTable[1].Formula.Ids[0] = 6, core::OutputTable[1].Formula.Amounts[0] = 40.0;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  ClearStoredHistory();
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    testing::SendCommand(dlg, vld_ids::kNextCandidate);
    ASSERT_EQ(core::CurrentOutput, 1);
    d.LeftClickAt({200, 530});  // Measure of Trial, with nothing read from the instrument
    ASSERT_FALSE(prompts_.Texts().empty());
    EXPECT_EQ(prompts_.Texts().back(), "There is no data.");
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "an empty reading starts no batch";
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);

    dlg.Memory()[0].spectra[0][0] = 0.5;
    d.LeftClickAt({200, 530});
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_EQ(first.TrialKind, 2);
    EXPECT_EQ(first.StepValue, 1);
    EXPECT_EQ(first.Formula.Ids[0], 6);
    EXPECT_DOUBLE_EQ(first.Formula.Amounts[0], 40.0);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(first), 250.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(first), 250.0);
    EXPECT_DOUBLE_EQ(first.TrialSpectra[0][0], 0.5);
    EXPECT_FALSE(dlg.GetDlgItem(vld_ids::kCandidateHistory).IsWindowEnabled());

    // Back in the candidate view on another candidate: the batch keeps its formula.
    testing::SendCommand(dlg, vld_ids::kPreviousStep);
    testing::SendCommand(dlg, vld_ids::kPreviousCandidate);
    ASSERT_EQ(core::CurrentOutput, 0);
    dlg.Memory()[0].spectra[0][0] = 0.6;
    d.LeftClickAt({200, 530});
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 6);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 1);
    EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.6);
    d.LeftClickAt({400, 620});  // Exit
  });
}

// Measure of Target takes the reading over the measuring geometries and the instrument's bands,
// the edition's band count; past them the target keeps what it held.
TEST_F(VldWindowTest, MeasureOfTargetTakesTheMeasuredGeometriesAndTheInstrumentsBands) {
  const core::MeasureConditionsRecord conditions = core::MeasureConditions;
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& [instrument, calculation] : {std::pair{16, 31}, std::pair{31, 16}}) {
      SCOPED_TRACE(instrument);
      core::MeasureConditions.GeometryCount = 3;
      core::MeasureConditions.InstrumentBandCount = instrument;
      core::MeasureConditions.BandCount = calculation;
      core::AngleSpectra& target = core::WorkTable[core::CurrentWork].TargetSpectra;
      for (core::Spectrum31& g : target) g.fill(0.2);
      for (core::Spectrum31& g : dlg.Memory()[0].spectra) g.fill(0.7);
      d.LeftClickAt({90, 537});  // Measure of Target
      EXPECT_DOUBLE_EQ(target[2][static_cast<std::size_t>(instrument - 1)], 0.7);
      if (instrument < 31) {
        EXPECT_DOUBLE_EQ(target[2][static_cast<std::size_t>(instrument)], 0.2);
      }
      EXPECT_DOUBLE_EQ(target[3][0], 0.2) << "a geometry past the count";
    }
    core::MeasureConditions = conditions;
    d.LeftClickAt({400, 620});  // Exit
  });
  core::MeasureConditions = conditions;
}

// A work change takes the finish from the new work's coat type and shows its batch weight in
// seven places.
TEST_F(VldWindowTest, AWorkChangeTakesTheFinishOfTheNewWork) {
  core::WorkTable[1].CoatType = 3;
  engine::BatchSize(core::WorkTable[1]) = 0.0;
  ASSERT_EQ(core::AccessTargetData(1, core::kTargetWrite), 0);
  core::WorkTable[0].CoatType = 4;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::FinishKind, 0);
    d.LeftClickAt({419, 346});  // ">" work
    EXPECT_EQ(core::CurrentWork, 1);
    EXPECT_EQ(core::FinishKind, 1);
    EXPECT_EQ(d.Text(vld_ids::kBatchWeight), " 1000.0");
    d.LeftClickAt({389, 346});
    EXPECT_EQ(core::FinishKind, 0);
    d.LeftClickAt({400, 620});  // Exit
  });
}

TEST_F(VldWindowTest, RequestsRunOnTheCommandTimer) {
  core::PrimaryDataCheckActive.store(1);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(File("VLD_Status.txt"), "2:Start Proccess");
    EXPECT_EQ(core::PrimaryDataCheckActive.load(), 0);  // the start-up ends any primary-data check
    EXPECT_TRUE(d.TimerRunning(kVldCommandTimer));

    Request(d, "4,5,C3\r\n");
    EXPECT_EQ(File("VLD_Status.txt"), "5:Error Command");
    EXPECT_EQ(File("VLD_ErroCmnd.txt"), "4-0:4-5-C3-------");
    EXPECT_EQ(core::CurrentWork, 4);

    // The work list loads every work from its files and comes back to the current one.
    Request(d, "2\r\n");
    EXPECT_EQ(vld::testing::Lines(File("WorkList.txt")).size(), 402u);
    EXPECT_EQ(File("VLD_Status.txt"), "1:Idling");
    EXPECT_EQ(core::CurrentWork, 4);

    // While the window runs a calculation of its own no request is taken.
    dlg.Core().Gate().Enter(BusyActivity::kWorker);
    std::ofstream(Folder() / "Command.txt", std::ios::binary) << "5,3\r\n";
    ASSERT_TRUE(d.FireTimer(kVldCommandTimer));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "Command.txt"));
    dlg.Core().Gate().Leave(BusyActivity::kWorker);

    Request(d, "5,3\r\n");
    EXPECT_EQ(core::CurrentWork, 2);
    EXPECT_EQ(File("VLD_Status.txt"), "1:Idling");
    EXPECT_TRUE(d.Screenshot("vld_window.png"));

    Request(d, "9\r\n");
    EXPECT_EQ(File("VLD_Status.txt"), "");
    EXPECT_EQ(exit_codes_, std::vector<int>{1});
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

// An effect instrument's stored reading comes into the table with its texture values, and so
// onto the work it is applied to; each read starts from an empty table, so a memory number an
// earlier read filled is empty afterwards.
TEST_F(VldWindowTest, StoredReadingsBringTheirTextureAndEachReadEmptiesTheTable) {
  core::SettingsBlock.InstrumentLinkSetting = 0;
  instruments::UnloadBykCommunication();
  instruments::sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  ASSERT_TRUE(device.installed());
  const std::filesystem::path images = platform::testkit::ScreenshotDir() / "vld_effect_memory";
  std::filesystem::create_directories(images);
  const std::string saved_prefix = core::DataPathTable.ImageDataPrefix;
  std::ifstream in(std::string(ORBANTH_TEST_DATA_DIR) +
                   "/../../../instruments/tests/data/byk_perform_measure_effect.xml");
  const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(answer.empty());
  device.SetAnswer("RetrieveMeasurementIdList", "<L><Guid Name=\"a\" Id=\"288\" /></L>");
  device.SetAnswer("Value=\"288\"", answer);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentInstrumentModel = 41;
    core::DataPathTable.ImageDataPrefix = images.string() + "/";
    Request(d, "1,A\r\n");
    EXPECT_EQ(File("VLD_Status.txt"), "1:Idling");
    EXPECT_FLOAT_EQ(dlg.Memory()[0].texture[core::kTextureSg15], 1.5f);
    EXPECT_FLOAT_EQ(dlg.Memory()[0].texture[core::kTextureSa75], 24.0f);
    dlg.Memory()[4].spectra[0][0] = 0.3;  // as an earlier read of five readings leaves it

    Request(d, "1,1,3,T\r\n");
    EXPECT_EQ(File("VLD_Status.txt"), "1:Idling");
    EXPECT_FLOAT_EQ(core::WorkTable[2].TextureValues[core::kTextureSg15], 1.5f);
    EXPECT_NEAR(core::WorkTable[2].TargetSpectra[3][0], 0.20, 1e-6);
    EXPECT_TRUE(dlg.Memory()[4].Empty());

    Request(d, "1,R5,3,T\r\n");
    EXPECT_EQ(File("VLD_Status.txt"), "6:Error Process=Spectrophotometer read data empty");
    core::DataPathTable.ImageDataPrefix = saved_prefix;
    d.LeftClickAt({400, 620});  // the Exit region
  });
  std::filesystem::remove_all(images);
  instruments::UnloadBykCommunication();
}

// A correction through the formula goes to the worker when pressed by hand; the window polls
// it and stores what it made into the work it was launched for.
// A formula given in full is computed at once on the window's thread: the preparation reports
// its two stages while the window is open, and they reach the panel painter shared with the
// five-language window (its pixels are checked there: this window repaints its frames when
// the driver reads them). Once the window is closed a stage touches nothing of it.
TEST_F(VldWindowTest, AManualCalculationReportsItsStagesWhileTheWindowIsOpen) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  w.CoatType = 1;
  w.CalculationMode = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ClearStoredHistory();
  calc::WorkingFormula f;
  f.PutOnly(0, 3, 10.0);
  std::vector<std::string> reported;
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  hooks.preparations.grouped = [&](int, int) {
    for (const std::string_view stage : {kManualInitialStage, kManualFinalStage}) {
      ShowPreparationStage(stage, f);
      reported.emplace_back(stage);
    }
    return PreparationResult{PreparationOutcome::kComputed, {}};
  };
  {
    COrbanthDlgVLD dlg({}, hooks);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      d.Click(vld_ids::kCalculation);
      d.LeftClickAt({400, 620});  // the Exit region
    });
  }
  EXPECT_EQ(reported, (std::vector<std::string>{std::string(kManualInitialStage), std::string(kManualFinalStage)}));
  ShowPreparationStage(kManualInitialStage, f);
}

// While a calculation is prepared and launched the formula panel carries the wait text; it is
// gone once the route is done, whether the worker started or not.
TEST_F(VldWindowTest, TheWaitTextStandsWhileTheCalculationIsLaunched) {
  MeasuredFirstBatchForTheWorker();
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  std::vector<int> seen;
  hooks.confirm = [&] {
    seen.push_back(core::PanelMessageMode);
    return false;
  };
  COrbanthDlgVLD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::WorkTable[0].CorrectionAutoMode = 1;
    d.Click(vld_ids::kCalculation);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(core::PanelMessageMode, 0);
    EXPECT_FALSE(dlg.Core().Calc().Active());
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

// A work in convert mode, or a step shown that is not a calculated trial, starts nothing: no
// conversion, no formulation.
TEST_F(VldWindowTest, AWorkInConvertModeOrAnUncalculatedStepStartsNothing) {
  MeasuredTargetWithoutSteps();
  int prepared = 0;
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  hooks.preparations.grouped = hooks.preparations.slot = hooks.preparations.solid = [&](int, int) {
    ++prepared;
    return PreparationResult{PreparationOutcome::kComputed, {}};
  };
  hooks.preparations.convert = [&](int) {
    ++prepared;
    return PreparationResult{PreparationOutcome::kComputed, {}};
  };
  struct Case {
    int step, step_kind, selection_mode;
  };
  for (const Case c : {Case{-1, 0, 1000}, Case{0, 1, 0}, Case{1, 1, 1000}}) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " mode " << c.selection_mode);
    prepared = 0;
    COrbanthDlgVLD dlg({}, hooks);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::CurrentHistoryStep = c.step;
      core::HistoryTable[0].TrialKind = c.step_kind;
      core::WorkTable[0].CalculationMode = static_cast<std::int16_t>(c.selection_mode);
      d.Click(vld_ids::kCalculation);
      EXPECT_FALSE(dlg.Core().Calc().Active());
      d.LeftClickAt({400, 620});  // the Exit region
    });
    EXPECT_EQ(prepared, 0);
  }
}

// The finish the user picked for the panel gives way to the work's coat type once a formulation
// is asked for.
TEST_F(VldWindowTest, AFormulationShowsTheFinishOfTheWorksCoatType) {
  MeasuredTargetWithoutSteps();
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  hooks.confirm = [] { return false; };
  COrbanthDlgVLD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    core::FinishKind = 1;  // the solid finish picked for the panel
    d.Click(vld_ids::kCalculation);
    EXPECT_EQ(core::FinishKind, 0);
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

// A flop-control agent counts as present by its second curve: one whose first curve starts at
// 0 stays selected. The selection is seen as the launch asks: the declined launch reads the
// work back from its files.
TEST_F(VldWindowTest, AFlopControlAgentIsPresentByItsSecondCurve) {
  MeasuredTargetWithoutSteps();
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  std::optional<std::array<std::int32_t, 2>> asked;
  hooks.confirm = [&] {
    const auto& states = core::WorkTable[0].SelectionStates[core::kFlopControl];
    asked = std::array<std::int32_t, 2>{states[0], states[1]};
    return false;
  };
  COrbanthDlgVLD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const std::int32_t kept_count = core::ColorantCount[core::kFlopControl];
    core::ColorantCount[core::kFlopControl] = 2;
    const core::AngleSpectra kept[2] = {core::FfLevelSpectraW[0][0], core::FfLevelSpectraW[1][0]};
    core::FfLevelSpectraW[0][0][0][0] = 0.0;  // present by its second curve
    core::FfLevelSpectraW[0][0][1][0] = 0.4;
    core::FfLevelSpectraW[1][0][0][0] = 0.4;  // present by its first curve only
    core::FfLevelSpectraW[1][0][1][0] = 0.0;
    core::CurrentHistoryStep = -1;
    core::WorkRecord& shown = core::WorkTable[0];
    shown.CalculationMode = 0;
    shown.SelectionStates[core::kFlopControl][0] = 1;
    shown.SelectionStates[core::kFlopControl][1] = 1;
    d.Click(vld_ids::kCalculation);
    ASSERT_TRUE(asked.has_value()) << "the selection needs the worker";
    EXPECT_EQ((*asked)[0], 1);
    EXPECT_EQ((*asked)[1], 0);
    core::FfLevelSpectraW[0][0] = kept[0];
    core::FfLevelSpectraW[1][0] = kept[1];
    core::ColorantCount[core::kFlopControl] = kept_count;
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

// A formula the selection fixes, and a worker's launch the user declines, both leave the
// work's outputs stored and read the work back: the window then shows what the files hold.
TEST_F(VldWindowTest, AFixedFormulaOrADeclinedLaunchStoresTheOutputsAndReadsTheWorkBack) {
  struct Case {
    const char* what;
    int colorants_per_formula;  // 0 with nothing selected fixes the formula; 1 needs the worker
    PreparationOutcome prepared;
  };
  for (const Case c : {Case{"fixed formula", 0, PreparationOutcome::kComputed},
                       Case{"declined worker", 1, PreparationOutcome::kStartWorker}}) {
    SCOPED_TRACE(c.what);
    MeasuredTargetWithoutSteps();
    core::WorkRecord& w = core::WorkTable[0];
    w.CalculationMode = 0;
    std::fill(std::begin(w.ColorantCounts), std::end(w.ColorantCounts), 0);
    for (auto& states : w.SelectionStates) std::fill(std::begin(states), std::end(states), 0);
    w.ColorantCounts[core::kAbsorption] = c.colorants_per_formula;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::HistoryTable[0].TrialKind = 1;  // a weighed first batch: the reload shows it
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    COrbanthDlgVLD::Hooks hooks = WorkerHooks();
    int confirmations = 0;
    hooks.confirm = [&] {
      ++confirmations;
      return false;
    };
    hooks.preparations.grouped = [&](int, int) {
      core::OutputTable[5].Formula.Amounts[0] = 7.0;  // a candidate that only memory holds
      return PreparationResult{c.prepared, {}};
    };
    hooks.engine.start = [&](const calc::CalcThread&) {
      ADD_FAILURE() << "no worker starts";
      return false;
    };
    {
      COrbanthDlgVLD dlg({}, hooks);
      testkit::RunModal(dlg, [&](testkit::Driver& d) {
        ASSERT_EQ(core::CurrentHistoryStep, 0);
        core::CurrentHistoryStep = -1;  // back to the candidates, where a press formulates
        d.Click(vld_ids::kCalculation);
        EXPECT_EQ(core::CurrentHistoryStep, 0) << "the work was read back";
        d.LeftClickAt({400, 620});  // the Exit region
      });
    }
    EXPECT_EQ(confirmations, c.prepared == PreparationOutcome::kStartWorker ? 1 : 0);
    if (c.prepared == PreparationOutcome::kStartWorker) {
      ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
      EXPECT_EQ(core::OutputTable[5].Formula.Amounts[0], 7.0) << "the outputs were stored";
    }
  }
}

TEST_F(VldWindowTest, ALaunchedWorkerIsPolledAndCollected) {
  MeasuredFirstBatchForTheWorker();
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  std::vector<std::string> started;
  hooks.engine.start = [&](const calc::CalcThread& thread) {
    started.emplace_back(thread.name);
    core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
    return calc::StartCalcWorker([](std::stop_token) {
      core::OutputRecord& best = core::OutputTable[0];
      std::fill(std::begin(best.Formula.Ids), std::end(best.Formula.Ids), -1);
      best.Formula.Ids[0] = 3;
      best.Formula.Amounts[0] = 20.0;
      best.PredictedSpectra[0][0] = 0.4;
      best.BatchTotals[0] = 1125.0;
      core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
    });
  };
  COrbanthDlgVLD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    core::WorkTable[0].CorrectionAutoMode = 1;  // held in memory only
    d.Click(vld_ids::kCalculation);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(d.TimerRunning(kVldPollTimer));
    // The edition's presets were written and stored before the run: no texture on this target,
    // so the last priority byte is off, and nothing but spectra is matched.
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].AngleWeights[4], 90);
    EXPECT_EQ(core::WorkTable[0].Tolerance.GravFactor[2], 100);
    EXPECT_EQ(core::WorkTable[0].PriorityIntensities[8], 100);
    EXPECT_EQ(core::WorkTable[0].PriorityIntensities[9], 0);
    EXPECT_EQ(core::WorkTable[0].PriorityOn, 1);
    EXPECT_EQ(core::TextureKind, 0);
    core::WorkTable[0].CorrectionAutoMode = 1;
    calc::WaitCalcWorker();
    ASSERT_TRUE(d.FireTimer(kVldPollTimer));
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_FALSE(d.TimerRunning(kVldPollTimer));
    d.LeftClickAt({400, 620});  // the Exit region
  });
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[1].Formula.Amounts[0], 20.0);
}

// A second press stops the worker: "Terminate Calculation!!" stays on the panel for a second
// and the button says "Calculation" again.
TEST_F(VldWindowTest, ASecondPressStopsTheWorkerForASecond) {
  MeasuredFirstBatchForTheWorker();
  COrbanthDlgVLD::Hooks hooks = WorkerHooks();
  hooks.engine.start = [](const calc::CalcThread&) {
    core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
    return calc::StartCalcWorker([](std::stop_token stop) {
      std::mutex m;
      std::condition_variable_any cv;
      std::unique_lock lock(m);
      cv.wait(lock, stop, [] { return false; });
    });
  };
  std::vector<int> pauses;
  hooks.pause = [&](int ms) { pauses.push_back(ms); };
  COrbanthDlgVLD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::WorkTable[0].CorrectionAutoMode = 1;
    d.Click(vld_ids::kCalculation);
    ASSERT_TRUE(dlg.Core().Calc().Active());
    EXPECT_EQ(d.Text(vld_ids::kCalculation), "Calc Terminate");
    // While it runs every other spot of the face is refused; the calculation spot still stops it.
    ASSERT_NE(core::CurrentHistoryStep, -1);
    const std::size_t shown = prompts_.Count();
    for (std::size_t row = 0; row < std::size(kVldClickAreas); ++row) {
      const auto p = gui::testing::PointOfRow(kVldClickAreas, row);
      if (!p || gui::HitArea(kVldClickAreas, *p) == vld_ids::kCalculation) continue;
      d.LeftClickAt(*p);
      EXPECT_TRUE(dlg.Core().Calc().Active()) << "row " << row;
    }
    EXPECT_EQ(prompts_.Count(), shown);
    EXPECT_TRUE(dlg.IsModalRunning());
    d.LeftClickAt({157, 561});
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
    EXPECT_EQ(pauses, std::vector<int>{1000});
    EXPECT_EQ(d.Text(vld_ids::kCalculation), "Calculation");
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

// A correction in the window that cannot be made ends without a word and stores nothing; a
// correction or append type the run does not know keeps the trial's formula, predicted and stored.
TEST_F(VldWindowTest, ACorrectionInTheWindowEndsQuietlyOrKeepsAnUnknownKindsFormula) {
  struct Case {
    int correction_type, append_mode;
    double start_weight;
    bool stored;
  };
  for (const Case c :
       {Case{1, 4, 1200.0, false}, Case{1, 3, 1000.0 + 1.0, false}, Case{1, 7, 500.0, true}, Case{5, 0, 500.0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.correction_type << "/" << c.append_mode);
    MeasuredFirstBatchForTheWorker();
    core::WorkRecord& w = core::WorkTable[0];
    w.CorrectionAutoMode = 0;  // in the window
    w.CorrectionType = c.correction_type;
    w.AppendMode = static_cast<std::int16_t>(c.append_mode);
    core::FixFlags(w)[0] = 1;  // a fixed slot, too, starts from the batch that was mixed
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::HistoryRecord& step = core::HistoryTable[1];
    step = core::HistoryTable[0];
    step.Formula.Amounts[0] = 33.0;
    step.TrialKind = -1;
    step.TrialSpectra[0][0] = 0.0;
    engine::WeightBeforeAdding(step) = c.start_weight;
    engine::FinalWeight(step) = c.start_weight;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    COrbanthDlgVLD dlg({}, VldHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      prompts_.Clear();  // the start-up's own
      d.Click(vld_ids::kCalculation);
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
      d.LeftClickAt({400, 620});  // the Exit region
    });
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
    core::HistoryRecord& after = core::HistoryTable[1];
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(after), c.start_weight);
    if (c.stored) {
      EXPECT_EQ(after.TrialKind, 1);
      EXPECT_DOUBLE_EQ(after.Formula.Amounts[0], 10.0);
      EXPECT_DOUBLE_EQ(engine::FinalWeight(after), c.start_weight);  // no batch figures computed
    } else {
      EXPECT_EQ(after.TrialKind, -1);
      EXPECT_EQ(after.TrialSpectra[0][0], 0.0);
    }
  }
}

// The initial-charge warning of a correction by weight is dialog 160, shown modally; a request
// from the folder, which no one may be there to answer, runs the correction without it.
TEST_F(VldWindowTest, TheInitialChargeWarningIsItsOwnDialogOutsideARequest) {
  const struct {
    int warning_flag;
    bool by_request, shown;
  } cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    MeasuredFirstBatchForTheWorker();
    core::WorkRecord& w = core::WorkTable[0];
    w.CorrectionAutoMode = 0;  // in the window
    w.AppendMode = 0;          // Append with Limit
    w.WarningMessage = static_cast<std::int16_t>(c.warning_flag);
    engine::BatchSize(w) = 2000.0;
    // Three geometries of a light target, which the fixture's colorant predicts nowhere near.
    core::MeasureConditions.GeometryCount = 3;
    for (int g = 0; g < 3; ++g) std::fill(w.TargetSpectra[g].begin(), w.TargetSpectra[g].end(), 0.8);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    engine::WeightBeforeAdding(core::HistoryTable[0]) = 1000.0;  // the batch in the can
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::HistoryRecord& step = core::HistoryTable[1];
    step = core::HistoryTable[0];
    // A request corrects step 2 from a measured step 1; the window the step it shows.
    step.TrialKind = c.by_request ? 2 : -1;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    core::FinalDeLevel = 0.0;
    testkit::ModalAnswers answers;
    answers.Answer(gui::kMessageDialogId, [] { return platform::ui::IDOK; });
    COrbanthDlgVLD dlg({}, VldHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      prompts_.Clear();  // the start-up's own
      if (c.by_request)
        Request(d, "4,1,C2\r\n");
      else
        d.Click(vld_ids::kCalculation);
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
      d.LeftClickAt({400, 620});  // the Exit region
    });
    const int corrected = c.by_request ? 2 : 1;
    ASSERT_EQ(core::AccessHistoryData(0, corrected, core::kHistoryRead), 0);
    ASSERT_EQ(core::HistoryTable[corrected].TrialKind, 1) << "corrected";
    if (c.warning_flag == 1) {
      ASSERT_GT(core::FinalDeLevel, 1.5) << "the fixture's trial is far from its target";
    }
    EXPECT_EQ(answers.Answered(), c.shown ? std::vector<int>{gui::kMessageDialogId} : std::vector<int>{});
  }
}

// A REMAKE of a three-coat work writes the grouped formula only; the step's slot formula stays
// as the step had it.
TEST_F(VldWindowTest, AThreeCoatRemakeLeavesTheSlotFormula) {
  MeasuredFirstBatchForTheWorker();
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  w.CorrectionAutoMode = 0;  // in the window
  w.CorrectionType = 0;      // REMAKE
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryRecord& step = core::HistoryTable[1];
  step = core::HistoryTable[0];
  step.TrialKind = 0;
  std::fill(std::begin(step.Slots.Ids), std::end(step.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(step.Slots.Amounts), std::end(step.Slots.Amounts), 0.0);
  for (int i = 5; i <= 10; ++i) step.Slots.Ids[i] = 2, step.Slots.Amounts[i] = 1.0 + i;
  const core::SlotFormula before = step.Slots;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(vld_ids::kCalculation);
    d.LeftClickAt({400, 620});  // the Exit region
  });
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  ASSERT_EQ(core::HistoryTable[1].TrialKind, 1) << "corrected";
  for (int i = 0; i < core::kSlotCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(core::HistoryTable[1].Slots.Ids[i], before.Ids[i]);
    EXPECT_EQ(core::HistoryTable[1].Slots.Amounts[i], before.Amounts[i]);
  }
}

// Data Clear (region 17) asks nothing and empties the work's records and sample pictures.
TEST_F(VldWindowTest, DataClearEmptiesTheWorkAndItsPictures) {
  core::WorkTable[0].TargetSpectra[0][0] = 0.5;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  StoreStep(0, 2);
  std::vector<std::string> pictures;
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The pictures of an instrument with images, as the window names them.
    core::MeasureConditions.MeasureType = 1;
    const std::vector<int> views = core::MeasureTypeKinds(1);
    ASSERT_FALSE(views.empty());
    for (auto [part, index] : {std::pair{0, 0}, std::pair{1, 99}, std::pair{2, 0}}) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, 0, index, 0, views[0]);
      ASSERT_FALSE(path.empty());
      window_testing::WriteText(path, "BM");
      pictures.push_back(path);
    }
    const std::size_t asked = prompts_.Count();
    d.LeftClickAt({1146, 40});
    EXPECT_EQ(prompts_.Count(), asked);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    d.LeftClickAt({400, 620});  // the Exit region
  });
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].TargetSpectra[0][0], 0.0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
  for (const std::string& path : pictures) EXPECT_FALSE(platform::fs::FileExists(path)) << path;
}

// A search of a target not measured ends before it reads anything: the outputs in memory are
// neither emptied nor reloaded. "3-Coat" is hidden and changes nothing.
TEST_F(VldWindowTest, AnUnmeasuredSearchAndThreeCoatLeaveTheWorkAsItIs) {
  core::WorkTable[0].CoatType = 4;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const int button : {vld_ids::kSearch, vld_ids::kSac}) {
      core::OutputTable[0].OutputMark2 = 42;  // in memory only
      EXPECT_TRUE(d.Click(button));
      EXPECT_EQ(core::OutputTable[0].OutputMark2, 42) << button;
      EXPECT_EQ(core::PanelMessageMode, 0) << button;
    }
    EXPECT_FALSE(d.Visible(vld_ids::kThreeCoat));
    const int finish = core::FinishKind;
    testing::SendCommand(dlg, vld_ids::kThreeCoat);
    EXPECT_EQ(core::FinishKind, finish);
    EXPECT_EQ(core::WorkTable[0].CoatType, 4);
    d.LeftClickAt({400, 620});  // Exit
  });
}

TEST(VldClickAreasTest, EdgesBelongToTheAreaTheFirstWinsAndTheGuardsDecide) {
  namespace id = vld_ids;
  struct Case {
    int x, y;
    int line, step;
    int command;
  };
  const Case cases[] = {
      {32, 248, 0, -1, 0},
      {32, 248, 1, -1, id::kSolid},
      {94, 281, 1, -1, id::kSolid},
      {95, 281, 1, -1, 0},
      {32, 299, 0, -1, id::kSolid},
      {449, 330, 0, -1, id::kMetallic},
      {449, 330, 1, -1, id::kSolid},
      {389, 346, 0, -1, id::kPreviousWork},
      {416, 374, 0, -1, id::kPreviousWork},
      {417, 374, 0, -1, 0},
      {157, 561, 0, -1, id::kSac},
      {157, 561, 0, 1, id::kCalculation},
      {148, 561, 0, -1, id::kSearch},
      {380, 599, 0, -1, id::kNextStep},
      {381, 562, 0, -1, id::kCandidateHistory},
      {381, 563, 0, -1, id::kNextStep},
      {32, 610, 0, -1, id::kSendToDunmark},
      {447, 642, 0, -1, id::kExit},
      {1062, 16, 0, -1, id::kDataClear},
      {1146, 40, 0, -1, id::kDataClear},
      {1147, 40, 0, -1, 0},
      {0, 0, 0, -1, 0},
  };
  const int line = core::PaintLineSelector, step = core::CurrentHistoryStep;
  for (const Case& c : cases) {
    core::PaintLineSelector = c.line;
    core::CurrentHistoryStep = c.step;
    EXPECT_EQ(gui::HitArea(kVldClickAreas, {c.x, c.y}), c.command) << c.x << "," << c.y;
  }
  core::PaintLineSelector = line;
  core::CurrentHistoryStep = step;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(VldWindowTest, EntryFieldsKeepOneDecimalAndCopyToCopiesTheWorkOnYes) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  engine::BatchSize(w) = 500.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryTable[1].TrialKind = 2;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
  testkit::ModalAnswers answers;
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentHistoryStep = 1;
    // The template keeps the fields hidden; shown here so that they can be typed into.
    for (int field : {vld_ids::kBatchWeight, vld_ids::kColorMaterial})
      dlg.GetDlgItem(field).ShowWindow(platform::ui::SW_SHOW);
    EXPECT_TRUE(d.Type(vld_ids::kBatchWeight, "12.34"));
    d.Leave(vld_ids::kBatchWeight);
    EXPECT_EQ(d.Text(vld_ids::kBatchWeight), "  12.3");
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 12.3);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 12.3);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[1]), 12.3);
    // Return commits the weight while the field keeps the focus.
    EXPECT_TRUE(d.Type(vld_ids::kBatchWeight, "250"));
    ASSERT_EQ(d.Focused(), vld_ids::kBatchWeight);
    d.PressKey(platform::ui::VK_RETURN);
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 250.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[1]), 250.0);
    d.Type(vld_ids::kColorMaterial, "ab");
    d.Leave(vld_ids::kColorMaterial);
    EXPECT_EQ(d.Text(vld_ids::kColorMaterial), "   0.0");
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 0.0);
    // Leaving a field unchanged stores nothing.
    engine::JobRatioPercent(core::WorkTable[0]) = 7.0;
    d.Leave(vld_ids::kColorMaterial);
    EXPECT_DOUBLE_EQ(engine::JobRatioPercent(core::WorkTable[0]), 7.0);

    // Copy To work 5: No copies nothing, Yes copies.
    for (const int answer : {platform::ui::IDNO, platform::ui::IDYES}) {
      answers.AnswerNext(gui::pickers::kMasterDialogId, [] {
        core::MasterPickerArgs.PickedNumber = 4;
        return platform::ui::IDOK;
      });
      prompts_.Answer(answer);
      dlg.OnCopyTo();
      ASSERT_EQ(core::AccessTargetData(4, core::kTargetRead), 0);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[4]), answer == platform::ui::IDYES ? 250.0 : 0.0);
    }
    EXPECT_EQ(prompts_.Texts().back(),
              "This data copy to Number 5. Previous Number 5 data will be over writed. Are you OK?");
    EXPECT_EQ(core::CurrentWork, 0);
    d.LeftClickAt({400, 620});  // the Exit region
  });
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[1]), 250.0);
  core::ClearHistoryData(0);
}

// The instrument panel paints on black, the text background too.
TEST_F(VldWindowTest, TheInstrumentPanelIsBlack) {
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.OnPaint();
    EXPECT_EQ(d.Pixel(vld_ids::kInstrumentPanel, 2, 2), platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(vld_ids::kInstrumentPanel, 8, 22), platform::gfx::RGB(0, 0, 0));  // before the first text
    d.LeftClickAt({400, 620});                                                          // the Exit region
  });
}

// The formula panel is the five-language design: a work without candidates shows the car maker,
// colour code and CB code this window keeps, the balance line is named by the paint line, and a
// search under way writes its wait text in yellow over the panel's lower part.
TEST_F(VldWindowTest, TheFormulaPanelShowsTheFiveLanguageFormulaAndItsWaitText) {
  core::WorkRecord& w = core::WorkTable[0];
  platform::text::CopyToField("ORBANTH MOTORS", w.HeaderText3);
  platform::text::CopyToField("B52", w.HeaderText2);
  platform::text::CopyToField("CB-7", w.HeaderText4);
  platform::text::CopyToField("FIRST TEXT", w.HeaderText1);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentHistoryStep = -1;
    for (const int line : {0, 1, 2, 3}) {
      const gui::panels::QfFormulaView v = VldFormulaViewOfShown({}, line);
      EXPECT_EQ(v.rest_name, line == 0 ? "QZ 739" : line == 1 ? "R9 111" : "37 465") << line;
      EXPECT_EQ(v.car_maker, "ORBANTH MOTORS");
      EXPECT_EQ(v.colour_code, "B52");
      EXPECT_EQ(v.cb_code, "CB-7");
    }
    const auto yellow_in_wait_area = [&] {
      for (int y = 355; y < 375; ++y)
        for (int x = 20; x < 200; ++x)
          if (d.Pixel(vld_ids::kFormulaPanel, x, y) == platform::gfx::RGB(255, 255, 20)) return true;
      return false;
    };
    core::PanelMessageMode = 0;
    dlg.OnPaint();
    EXPECT_FALSE(yellow_in_wait_area());
    core::PanelMessageMode = 1;
    dlg.OnPaint();
    EXPECT_TRUE(yellow_in_wait_area());
    core::PanelMessageMode = 0;
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

// This window's own panel rules, beside the five-language window's: the balance line counts in
// the second coat's total exactly when it is printed, and the one-coat panel of a work without
// candidates shows the shown candidate's note where the two-coat panels show the work's.
TEST_F(VldWindowTest, TheFormulaPanelCountsThePrintedBalanceAndTakesTheNoteByCoatType) {
  const auto texts = [](const gui::panels::QfFormulaView& v) {
    const auto dc = platform::gfx::Canvas::Recording({334, 520});
    gui::panels::PaintQfFormulaPanel(*dc, {334, 520}, v);
    return dc->Calls();
  };
  const auto has = [](const std::vector<std::string>& calls, const std::string& part) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(part) != std::string::npos; });
  };
  core::WorkRecord& w = core::WorkTable[0];
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::OutputRecord& candidate = core::OutputTable[0];
  candidate.PredictedSpectra[0][0] = 0.0;  // no candidates computed
  std::fill(std::begin(candidate.Formula.Ids), std::end(candidate.Formula.Ids), -1);
  std::fill(std::begin(candidate.ExtraIds), std::end(candidate.ExtraIds), -1);
  candidate.Formula.Ids[4] = 1;  // absorption 5: the second coat of three-coat and candy works
  struct Case {
    int coat_type;
    double amount, batch;
    const char* vld_total;
    const char* qf_total;
  };
  // 30 % rest at 100 g is printed; a 0.04 g rest of 100.08 g is not, and shows in the first decimal.
  for (const Case c :
       {Case{4, 70.0, 100.0, " 100.0(G)", "  70.0(G)"}, Case{6, 99.96, 100.08, " 100.0(G)", " 100.1(G)"}}) {
    SCOPED_TRACE(c.coat_type);
    w.CoatType = c.coat_type;
    engine::BatchSize(w) = c.batch;
    candidate.Formula.Amounts[4] = c.amount;
    EXPECT_TRUE(has(texts(VldFormulaViewOfShown({}, 0)), std::string("TextOut(240,337,\"") + c.vld_total));
    EXPECT_TRUE(has(texts(QfFormulaViewOfShown({})), std::string("TextOut(240,337,\"") + c.qf_total));
  }

  platform::text::CopyToField("THE WORK'S NOTE", w.LongText);
  platform::text::CopyToField("THE CANDIDATE'S NOTE", candidate.Comment);
  for (const int coat_type : {1, 3, 4, 6}) {
    SCOPED_TRACE(coat_type);
    w.CoatType = coat_type;
    EXPECT_EQ(VldFormulaViewOfShown({}, 0).note,
              core::IsSingleLayerGrouped(coat_type) ? "THE CANDIDATE'S NOTE" : "THE WORK'S NOTE");
    EXPECT_EQ(QfFormulaViewOfShown({}).note, "THE WORK'S NOTE");
  }
}

// The lists take the master table's car maker and colour code into the texts the panel and the
// sheet show as car maker and colour code; the other texts stay.
TEST_F(VldWindowTest, TheCarMakerAndColourCodeListsFillTheWorksOwnTexts) {
  const std::vector<std::uint8_t> kept(&core::DbMasterTable[0][0],
                                       &core::DbMasterTable[0][0] + sizeof core::DbMasterTable);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
    const char* rows[][4] = {{"AUDI", "FIRST-A", "LY9B", "CB1"},
                             {"AUDI", "FIRST-B", "LZ5A-A-LONG-CODE", "CB2"},
                             {"BMW", "FIRST-C", "475", "CB3"}};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k)
        std::memcpy(core::DbMasterTable[r] + 13 * k, rows[r][k], std::min<std::size_t>(std::strlen(rows[r][k]), 12));
    core::WorkRecord& w = core::WorkTable[0];
    platform::text::CopyToField("OWN FIRST", w.HeaderText1);
    platform::text::CopyToField("OWN CB", w.HeaderText4);
    dlg.FillCombos(0);
    const auto codes = [&] { return dlg.GetDlgItem<platform::ui::ComboBox>(vld_ids::kColourCode); };
    EXPECT_EQ(codes().GetCurSel(), -1) << "no car maker, no colour code chosen";
    ASSERT_TRUE(d.Choose(vld_ids::kCarMaker, 1));
    EXPECT_EQ(codes().GetCurSel(), 0) << "a car maker's list starts at its blank code";
    ASSERT_TRUE(d.Choose(vld_ids::kColourCode, 2));
    EXPECT_EQ(platform::text::FromField(w.HeaderText3), "AUDI");
    EXPECT_EQ(platform::text::FromField(w.HeaderText2), "LZ5A-A-LONG-");  // at most 12 characters
    EXPECT_EQ(platform::text::FromField(w.HeaderText1), "OWN FIRST");
    EXPECT_EQ(platform::text::FromField(w.HeaderText4), "OWN CB");
    // Stored at once.
    core::WorkTable[0] = core::WorkRecord{};
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText3), "AUDI");
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText2), "LZ5A-A-LONG-");
    // The blank car maker empties the car maker and leaves only the blank colour code.
    ASSERT_TRUE(d.Choose(vld_ids::kCarMaker, 0));
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText3), "");
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText2), "LZ5A-A-LONG-");
    EXPECT_EQ(codes().GetCount(), 1);
    EXPECT_EQ(codes().GetCurSel(), -1);
    d.LeftClickAt({400, 620});  // the Exit region
  });
  std::memcpy(core::DbMasterTable, kept.data(), kept.size());
}

// Held busy, the buttons, regions and fields that change the work are taken and do nothing,
// Exit among them; a field typed meanwhile is stored at its next focus loss, not lost.
TEST_F(VldWindowTest, WhileBusyTheWorkCommandsWaitAndATypedFieldIsKept) {
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.GetDlgItem(vld_ids::kBatchWeight).ShowWindow(platform::ui::SW_SHOW);
    const double batch = engine::BatchSize(core::WorkTable[0]);
    const std::size_t shown = prompts_.Count();
    const int coat = core::WorkTable[0].CoatType;
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    {
      BusyGate::Hold hold(dlg.Core().Gate(), BusyActivity::kCommand);
      EXPECT_TRUE(d.Type(vld_ids::kBatchWeight, "250"));
      d.Leave(vld_ids::kBatchWeight);
      EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), batch);
      using namespace vld_ids;
      testing::SendCommands(dlg, {kSearch,
                                  kSac,
                                  kSolid,
                                  kMetallic,
                                  kPreviousWork,
                                  kNextWork,
                                  kPreviousCandidate,
                                  kNextCandidate,
                                  kNextStep,
                                  kCandidateHistory,
                                  kMeasureTarget,
                                  kMeasureTrial,
                                  kDataClear,
                                  kSendToDunmark,
                                  kPrint,
                                  kOption,
                                  kNumber,
                                  kCopyTo,
                                  kHistory,
                                  kColorDifference,
                                  kType,
                                  kSetMode,
                                  kDatabase,
                                  kTolerance,
                                  kConfiguration,
                                  kSimulation1,
                                  kSimulation2,
                                  kSimulation3,
                                  kBrdf,
                                  kPrimaryData,
                                  kSetComponents,
                                  kSubstrate,
                                  kIlluminant,
                                  kReInput,
                                  kWeighing});
      // The whole click table, with and without paint line 1's solid spots; on a candidate
      // every spot is gated (Calculation, ungated, is the spot's command on a step only).
      gui::testing::ExpectRowsGated(dlg, kVldClickAreas, {kCalculation});
      for (int line : {0, 1}) {
        core::PaintLineSelector = line;
        for (std::size_t row = 0; row < std::size(kVldClickAreas); ++row)
          if (auto p = gui::testing::PointOfRow(kVldClickAreas, row)) d.LeftClickAt(*p);
      }
      core::PaintLineSelector = 0;
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(core::WorkTable[0].CoatType, coat);
      EXPECT_EQ(core::CurrentWork, 0);
      EXPECT_EQ(prompts_.Count(), shown);
    }
    testing::SendCommand(dlg, vld_ids::kBatchWeight, platform::ui::EN_KILLFOCUS);
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 250.0) << "the value typed while busy";
    d.LeftClickAt({400, 620});
  });
}

// The hidden dialog buttons: Substrate takes the measurement on OK only and stores it; Set
// Components opens the new formulation's selection for a candidate and nothing for a correction
// without a measured target; Primary Data behind its lock opens nothing on a refused password.
TEST_F(VldWindowTest, SubstrateSetComponentsAndPrimaryDataOpenTheirDialogs) {
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  testkit::ModalAnswers answers;
  answers.Answer(gui::selection::kSelectDialogId, [] { return platform::ui::IDCANCEL; });
  answers.Answer(gui::kPassWordDialogId, [] { return platform::ui::IDCANCEL; });
  answers.Answer(gui::primarydata::kPrimaryDataDialogId, [] { return platform::ui::IDOK; });
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& [answer, value] : {std::pair{platform::ui::IDOK, 0.7}, std::pair{platform::ui::IDCANCEL, 0.1}}) {
      answers.AnswerNext(gui::readings::kCompactQtDialogId, [answer = answer, value = value] {
        core::MeasurementResult.Spectra[0][0] = value;
        return answer;
      });
      dlg.OnSubstrate();
      EXPECT_DOUBLE_EQ(core::WorkTable[0].SubstrateSpectra[0][0], 0.7);
    }
    core::CurrentHistoryStep = -1;
    dlg.OnSetComponents();
    core::CurrentHistoryStep = 2;
    dlg.OnSetComponents();
    EXPECT_EQ(core::TextureKind, -1);
    platform::text::CopyToField("*", core::SettingsBlock.PrimaryDataLock);
    dlg.OnPrimaryData();
    d.LeftClickAt({400, 620});  // the Exit region
  });
  EXPECT_EQ(answers.Answered(), (std::vector<int>{gui::readings::kCompactQtDialogId, gui::readings::kCompactQtDialogId,
                                                  gui::selection::kSelectDialogId, gui::kPassWordDialogId}));
  core::WorkTable[0].SubstrateSpectra[0][0] = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_DOUBLE_EQ(core::WorkTable[0].SubstrateSpectra[0][0], 0.7) << "stored with the work";
  core::CurrentHistoryStep = -1;
  core::TextureKind = 0;
}

// Type takes the folder of the chosen marker and writes the settings as they stand in memory.
TEST_F(VldWindowTest, TypeWritesTheSettingsAsTheyStandWithTheChosenFolder) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  const std::string folder = core::DataFolder;
  CopyToField("D:\\Stored", core::SettingsBlock.CgOutputPath);
  ASSERT_GE(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    CopyToField("D:\\Changed", core::SettingsBlock.CgOutputPath);  // not yet in the system copy
    prompts_.AnswerFile(folder + "\\A.pit");
    dlg.OnType();
    d.LeftClickAt({400, 620});  // the Exit region
  });
  CopyToField("", core::SettingsBlock.CgOutputPath);
  CopyToField("", core::SettingsBlock.DataFolderSetting);
  ASSERT_GE(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
  EXPECT_EQ(FromField(core::SettingsBlock.CgOutputPath), "D:\\Changed");
  EXPECT_EQ(FromField(core::SettingsBlock.DataFolderSetting), folder);
}

// Start-up stores the paint line in both settings copies (a line it does not know as the
// first) and leaves the data-folder copy on the fallback working space, whatever space
// another edition left there.
TEST_F(VldWindowTest, StartUpStoresThePaintLineAndTheFallbackWorkingSpace) {
  struct Case {
    int line;
    int stored;
    int live;  // the live paint-line copy after start-up, 3 before it
  };
  for (const Case c : {Case{2, 2, 3}, Case{7, 0, 0}}) {
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    core::SettingsBlock.PaintSystemSetting = 1;
    WriteSettings();
    core::PaintLineSelector = c.line;
    core::CurrentPaintSystem = 3;
    COrbanthDlgVLD dlg({}, VldHooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(core::SettingsBlock.RgbWorkingSpaceSetting, -1) << c.line;
      EXPECT_EQ(core::CurrentPaintSystem, c.live) << c.line;
      d.LeftClickAt({400, 620});  // the Exit region
    });
    core::PaintLineSelector = 0;
    core::SettingsBlock = core::SettingsRecord{};
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
    EXPECT_EQ(core::SettingsBlock.PaintSystemSetting, c.stored) << c.line;
    core::SettingsBlock = core::SettingsRecord{};
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
    EXPECT_EQ(core::SettingsBlock.PaintSystemSetting, c.stored) << c.line;
    EXPECT_EQ(core::SettingsBlock.RgbWorkingSpaceSetting, -1) << c.line;
  }
  core::CurrentPaintSystem = 0;
}

// The measure type of the instrument is set before the work and the primary data are read:
// with a BYK Micro Tri Effect instrument both are read with their images.
TEST_F(VldWindowTest, StartUpReadsTheDataWithTheInstrumentsMeasureType) {
  for (const auto& [instrument, before, expected] : {std::tuple{41, 0, 3}, std::tuple{0, 3, 0}}) {
    core::CurrentInstrumentModel = instrument;
    WriteSettings();  // the data folder's copy names the model start-up reads
    core::MeasureConditions.MeasureType = before;
    std::vector<int> seen;
    COrbanthDlgVLD::Hooks hooks = VldHooks();
    const auto record = [&seen](std::function<bool(std::stop_token)> inner) {
      return [&seen, inner](std::stop_token stop) {
        seen.push_back(core::MeasureConditions.MeasureType);
        return inner ? inner(stop) : true;
      };
    };
    hooks.loads.work_data = record(hooks.loads.work_data);
    hooks.loads.primary_data = record(hooks.loads.primary_data);
    COrbanthDlgVLD dlg({}, hooks);
    testkit::RunModal(dlg, [&](testkit::Driver& d) { d.LeftClickAt({400, 620}); });  // the Exit region
    EXPECT_EQ(seen, (std::vector<int>{expected, expected})) << "model " << instrument;
  }
  core::MeasureConditions.MeasureType = 0;
}

// A data folder without its settings copy is reported once: start-up writes nothing back to
// a copy it could not read.
TEST_F(VldWindowTest, AMissingSettingsCopyIsReportedOnce) {
  ASSERT_TRUE(std::filesystem::remove(platform::fs::HostPath(core::DataFolder + "\\WorkData\\OCdata.dat")));
  prompts_.Clear();
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) { d.LeftClickAt({400, 620}); });  // the Exit region
  const std::vector<std::string> texts = prompts_.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), texts.front()), 1) << texts.front();
}

// The window shows the application's icon and keeps the standard colours: the face behind
// the dialog and its labels, the window colour behind its entry fields.
TEST_F(VldWindowTest, TheWindowHasTheApplicationsIconAndTheStandardColours) {
  namespace ui = platform::ui;
  const auto kept = platform::gfx::LoadResource(kVldWindowIcon);
  platform::gfx::RegisterResource(kVldWindowIcon, platform::gfx::Image::Create(16, 16));
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(ui::input::HasWindowIcon(dlg));
    platform::gfx::Image image = platform::gfx::Image::Create(4, 4);
    platform::gfx::Canvas dc(image);
    for (const auto& [kind, colour] :
         {std::pair{ui::CTLCOLOR_DLG, ui::COLOR_3DFACE}, std::pair{ui::CTLCOLOR_STATIC, ui::COLOR_3DFACE},
          std::pair{ui::CTLCOLOR_EDIT, ui::COLOR_WINDOW}})
      EXPECT_EQ(dlg.OnCtlColor(dc, dlg.GetDlgItem(vld_ids::kDataFolderLabel), kind),
                platform::gfx::Brush::Solid(ui::GetSysColor(colour)))
          << kind;
    d.LeftClickAt({400, 620});  // the Exit region
  });
  if (kept) platform::gfx::RegisterResource(kVldWindowIcon, *kept);
}

// A correction's Set Components takes its texture data from what the target holds, its
// spectrum and its image values, whatever texture values it carries.
TEST_F(VldWindowTest, SetComponentsOnACorrectionTakesTheTextureKindFromTheTarget) {
  core::WorkRecord& w = core::WorkTable[0];
  const core::WorkRecord saved = w;
  struct Case {
    double spectrum;
    float image, texture;
    int kind;
  } const cases[] = {{0.4, 0.0f, 3.0f, 0}, {0.4, 0.2f, 3.0f, 1}, {0.0, 0.2f, 0.0f, 2}};
  testkit::ModalAnswers answers;
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.kind);
      w.CoatType = static_cast<std::int16_t>(core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat));
      w.TargetSpectra[0][0] = c.spectrum;
      w.ImageStats.Rows[0][0][0] = c.image;
      w.TextureValues[core::kTextureSg15] = c.texture;
      core::TextureKind = -1;
      answers.AnswerNext(gui::selection::kCorrectionSelectDialogId, [] { return platform::ui::IDCANCEL; });
      core::CurrentHistoryStep = 2;
      dlg.OnSetComponents();
      EXPECT_EQ(core::TextureKind, c.kind);
    }
    d.LeftClickAt({400, 620});  // the Exit region
  });
  EXPECT_EQ(answers.Answered().size(), std::size(cases));
  w = saved;
  core::CurrentHistoryStep = -1;
  core::TextureKind = 0;
}

// Tolerance edits the work's record as it stands in memory and stores the target on OK only.
TEST_F(VldWindowTest, ToleranceEditsTheWorksRecordAndStoresItOnOk) {
  core::WorkRecord& w = core::WorkTable[0];
  w.Tolerance.GravFactor[2] = 40;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  testkit::ModalAnswers answers;
  COrbanthDlgVLD dlg({}, VldHooks());
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& [answer, stored] : {std::pair{platform::ui::IDCANCEL, 40}, std::pair{platform::ui::IDOK, 55}}) {
      w.Tolerance.GravFactor[2] = 55;  // changed since the last store
      answers.AnswerNext(gui::tolerance::kToleranceDialogId, [answer = answer] { return answer; });
      dlg.OnTolerance();
      ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
      EXPECT_EQ(w.Tolerance.GravFactor[2], stored);
    }
    d.LeftClickAt({400, 620});  // the Exit region
  });
  EXPECT_EQ(answers.Answered(),
            (std::vector<int>{gui::tolerance::kToleranceDialogId, gui::tolerance::kToleranceDialogId}));
}

}  // namespace
}  // namespace app
