// The eight-language window's simulation buttons: what each stores of the shown step or
// candidate on OK, and Simulation 3's window placement.

#include <gtest/gtest.h>

#include <cstring>

#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "app/mainwindow/tests/send_command.h"
#include "core/data/state/rd_window_state.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/thickness/cost_dialog.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
using namespace rd_testing;
using testing::SendCommand;

// Cancel is answered before OK, and the order matters: the batch starts as measured (2), cancel
// has to leave it so, and OK then makes it 1. The other way round, the cancelled run would already
// find 1.
TEST_F(RdWindowTest, SimulationThreeOnTheMeasuredFirstBatchMakesItCalculatedAndPutsTheWindowBack) {
  MeasuredFirstBatch();
  testkit::ModalAnswers answers;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = 0;
    // Width and height are compared below; the position is not.
    const platform::gfx::Rect placed = dlg.GetWindowRect();
    for (const int answer : {platform::ui::IDCANCEL, platform::ui::IDOK}) {
      answers.AnswerNext(gui::simulation::kSimulateAppearanceDialogId, [answer] { return answer; });
      dlg.OnSimulation3();
      EXPECT_EQ(core::HistoryTable[0].TrialKind, answer == platform::ui::IDOK ? 1 : 2);
      const platform::gfx::Rect now = dlg.GetWindowRect();
      EXPECT_EQ(now.right - now.left, placed.right - placed.left);
      EXPECT_EQ(now.bottom - now.top, placed.bottom - placed.top);
    }
  });
  EXPECT_EQ(answers.Answered().size(), 2u);
  // The read shows that the OK reached the work's file and not just the table in memory.
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
}

// The simulations store the new prediction of the shown step on OK: a measured step becomes a
// formula-set one, an opened one (-1) keeps its kind, and a cancelled dialog changes nothing.
// Simulation 3 predicts the image bands too while the job weighs image values.
TEST_F(RdWindowTest, SimulationsStoreTheNewPredictionOfTheShownStep) {
  // kind is the step's TrialKind before the dialog and kind_after the one expected on file.
  // image_bands says whether the marked image band has to change, which is checked for Simulation
  // 3 alone.
  struct Case {
    int button, dialog, kind, answer, kind_after;
    int texture_kind = 0;
    bool image_bands = false;
  };
  const int sim3 = gui::simulation::kSimulateAppearanceDialogId;
  const Case cases[] = {
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId, 2, platform::ui::IDOK, 1},
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId, 2, platform::ui::IDCANCEL, 2},
      {rd_ids::kGraphSimulation, gui::simulation::kSimulateGraphDialogId, -1, platform::ui::IDOK, -1},
      {rd_ids::kManualSimulation, gui::simulation::thickness::kCostDialogId, 2, platform::ui::IDOK, 1},
      {rd_ids::kManualSimulation, gui::simulation::thickness::kCostDialogId, -1, platform::ui::IDOK, -1},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDOK, 1, 1, true},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDOK, 1, 2, true},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDOK, 1, 0, false},
      {rd_ids::kSimulation3, sim3, 2, platform::ui::IDCANCEL, 2, 1, false},
      {rd_ids::kSimulation3, sim3, -1, platform::ui::IDOK, -1},
  };
  // 1234.5 is exact in a float, so an untouched band compares equal without a tolerance.
  constexpr float kOldBand = 1234.5f;
  const PredictingSet set;
  for (const Case& c : cases) {
    MeasuredFirstBatch();
    core::HistoryTable[0].TrialKind = c.kind;
    // The 0.25 and the zeroed colour values are marks: a stored prediction replaces both, and a
    // cancel leaves both.
    core::HistoryTable[0].TrialSpectra[2][5] = 0.25;
    std::memset(core::HistoryTable[0].ColourValues, 0, sizeof core::HistoryTable[0].ColourValues);
    // The marks go to the file too, because the step is judged by what the file holds after the
    // run.
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    answers_.AnswerNext(c.dialog, [&c] { return c.answer; });
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::CurrentHistoryStep = 0;
      core::TextureKind = c.texture_kind;
      // Marked once the window is open, so that loading the step on opening cannot replace the
      // mark.
      float& band = core::HistoryTable[0].ImageStats.Rows[0][3][0];
      band = kOldBand;
      SendCommand(dlg, c.button);
      if (c.button == rd_ids::kSimulation3) {
        EXPECT_EQ(band != kOldBand, c.image_bands) << "texture kind " << c.texture_kind;
      }
    });
    // Cleared before the read, so that values left in memory cannot pass for stored ones.
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    const core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_EQ(h.TrialKind, c.kind_after) << c.button << " " << c.kind;
    // Storing depends on OK alone: a step of kind -1 keeps its kind but still gets the new spectra
    // and differences.
    const bool stored = c.answer == platform::ui::IDOK;
    EXPECT_EQ(h.TrialSpectra[2][5] != 0.25, stored) << "the prediction replaces the reading";
    EXPECT_EQ(h.ColourValues[2][3] != 0.0, stored) << "with its difference against the target";
  }
}

// Simulation 3 replaces the instrument's geometries and bands of the shown trial only; what lies
// past them is kept as it was.
TEST_F(RdWindowTest, SimulationThreeReplacesOnlyTheMeasuredPartOfTheTrial) {
  const PredictingSet set;
  MeasuredFirstBatch();
  // The conditions are global, so this copy is put back as soon as the window has closed.
  const auto kept = core::MeasureConditions;
  // Three geometries of 16 bands make [2][15] the last measured value, [2][16] the first past the
  // bands and [3][5] one past the geometries.
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.InstrumentBandCount = 16;
  // One value throughout, so whatever still reads 0.25 afterwards was not replaced.
  for (auto& curve : core::HistoryTable[0].TrialSpectra) curve.fill(0.25);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  answers_.AnswerNext(gui::simulation::kSimulateAppearanceDialogId, [] { return platform::ui::IDOK; });
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = 0;
    dlg.OnSimulation3();
  });
  core::MeasureConditions = kept;
  const core::AngleSpectra& s = core::HistoryTable[0].TrialSpectra;
  EXPECT_NE(s[2][15], 0.25);  // the last measured geometry's last band
  EXPECT_EQ(s[2][16], 0.25);  // past the instrument's bands
  EXPECT_EQ(s[3][5], 0.25);   // past its geometries
}

// The window's state word reads 4 while either simulation dialog runs and 0 once it is closed.
TEST_F(RdWindowTest, TheStateWordMarksARunningSimulation) {
  MeasuredFirstBatch();
  for (const int dialog : {gui::simulation::thickness::kCostDialogId, gui::simulation::kSimulateGraphDialogId}) {
    // -1 is neither of the expected values, so a dialog that never opened cannot pass.
    int seen = -1;
    // The answer runs while the dialog is up, so it can catch the state word before closing resets
    // it.
    answers_.AnswerNext(dialog, [&seen] {
      seen = core::RdWindowCode;
      return platform::ui::IDCANCEL;
    });
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::CurrentHistoryStep = 0;
      SendCommand(dlg, dialog == gui::simulation::kSimulateGraphDialogId ? rd_ids::kGraphSimulation
                                                                         : rd_ids::kManualSimulation);
    });
    EXPECT_EQ(seen, 4) << dialog;
    EXPECT_EQ(core::RdWindowCode, 0) << dialog;
  }
}

// "SIMULATION" does nothing while the data model is not loaded (a stopped start-up); once it
// is, the command opens the dialog.
TEST_F(RdWindowTest, ManualSimulationWaitsForTheLoadedDataModel) {
  MeasuredFirstBatch();
  int opened = 0;
  answers_.Answer(gui::simulation::thickness::kCostDialogId, [&opened] {
    ++opened;
    return platform::ui::IDCANCEL;
  });
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = 0;
    // Changed with the window open: the same window first ignores the command and then obeys it,
    // so the flag has to be read at each command and not once at opening.
    core::MeasureConditions.Started = 0;
    SendCommand(dlg, rd_ids::kManualSimulation);
    EXPECT_EQ(opened, 0);
    core::MeasureConditions.Started = 1;
    SendCommand(dlg, rd_ids::kManualSimulation);
    EXPECT_EQ(opened, 1);
  });
}

// With no history step shown, the simulation works on the candidate, and OK writes its new spectra
// and colour values to the output file.
TEST_F(RdWindowTest, ASimulatedCandidateIsWrittenWithItsOutputs) {
  const PredictingSet set;
  MeasuredFirstBatch();
  core::ClearHistoryData(0);
  // The steps are emptied on file as well, since a stored batch could make the window open on a
  // history step instead of the candidate.
  for (int s = 0; s < core::kHistorySteps; ++s) ASSERT_EQ(core::AccessHistoryData(0, s, core::kHistoryWrite), 0);
  core::OutputRecord& c = core::OutputTable[0];
  Empty(c.Formula);
  c.Formula.Ids[0] = 3, c.Formula.Amounts[0] = 10.0;
  c.PredictedSpectra[1][4] = 0.125;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  answers_.AnswerNext(gui::simulation::kSimulateGraphDialogId, [] { return platform::ui::IDOK; });
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    // Asserted because with a step shown the command would work on that step and leave the
    // candidate as it was.
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    SendCommand(dlg, rd_ids::kGraphSimulation);
  });
  // The table is emptied first, so the values checked below come from the file.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_NE(core::OutputTable[0].PredictedSpectra[1][4], 0.125);
  EXPECT_NE(core::OutputTable[0].ColourValues[1][3], 0.0);
}

}  // namespace
}  // namespace app
