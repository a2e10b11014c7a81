// SIM_POPUP through the command-file window's protocol: the batch figures of one- and
// two-layer steps, the refusals, the colorant names for the dialog, and what an accepted or
// cancelled simulation leaves in the work and the result file.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "app/editions/command_file/tests/command_run_fixture.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_window_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/colorant_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "platform/ui/styles.h"

namespace app::testing {
namespace {

using calc::testing::Known;
constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;
constexpr int kWork = 6;  // command number 7

// The simulation dialog as the test plays it: it records how it was opened and, when it
// accepts, leaves `amount` as the shown trial's first colorant amount.
struct DialogPlay {
  int answer = platform::ui::IDCANCEL;
  double amount = 0.0;
  int opened = 0;
  int edit_mode = -1;
  int accepted_before = -1;
};

class SimulatingWindow : public RecordingWindow {
 public:
  SimulatingWindow(int answer, double amount = 0.0)
      : SimulatingWindow(std::make_shared<DialogPlay>(), answer, amount) {}
  const DialogPlay& play() const { return *play_; }

 private:
  SimulatingWindow(std::shared_ptr<DialogPlay> play, int answer, double amount)
      : RecordingWindow(WithDialog(play)), play_(std::move(play)) {
    play_->answer = answer;
    play_->amount = amount;
  }
  static Hooks WithDialog(const std::shared_ptr<DialogPlay>& play) {
    Hooks h = Quiet();
    h.simulate = [p = play] {
      ++p->opened;
      p->edit_mode = core::SimulationEditMode;
      p->accepted_before = core::SimulationAccepted;
      if (p->answer == platform::ui::IDOK) core::HistoryTable[core::CurrentHistoryStep].Formula.Amounts[0] = p->amount;
      return p->answer;
    };
    return h;
  }
  std::shared_ptr<DialogPlay> play_;
};

class SimulationCommandTest : public CommandRunTest {
 protected:
  // The names as start-up saves them, so that a command that restores them restores these.
  void SetUp() override {
    CommandRunTest::SetUp();
    names_ = std::make_unique<Names>();
    std::memcpy(names_->shown, core::ColorantName, sizeof names_->shown);
    std::memcpy(names_->saved, core::SavedColorantNames, sizeof names_->saved);
    std::memcpy(names_->second, core::ColorantAltName, sizeof names_->second);
    std::memcpy(core::SavedColorantNames, core::ColorantName, sizeof names_->saved);
    core::BaseDataReady.store(1);
  }
  void TearDown() override {
    std::memcpy(core::ColorantName, names_->shown, sizeof names_->shown);
    std::memcpy(core::SavedColorantNames, names_->saved, sizeof names_->saved);
    std::memcpy(core::ColorantAltName, names_->second, sizeof names_->second);
    core::CurrentLanguage = 0;
    core::SimulationAccepted = 0;
    CommandRunTest::TearDown();
  }

  // A solid (coat type 3) or three-coat (4) work whose step 0 is a measured trial of a
  // formula near the target's.
  void SetUpWork(int coat_type) {
    StoreTarget(kWork, Known().Add(kAbs, kSetBlack, 1.5).Add(kAbs, 1, 6.0).Add(kFlop, kSetWhite, 92.5));
    core::WorkRecord& w = core::WorkTable[kWork];
    w.CoatType = static_cast<std::int16_t>(coat_type);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    core::HistoryRecord& h = core::HistoryTable[0];
    for (int p = 0; p < core::kGroupedSlots; ++p) h.Formula.Ids[p] = -1;
    h.Formula.Ids[0] = kSetBlack, h.Formula.Amounts[0] = 1.2;
    h.Formula.Ids[1] = 1, h.Formula.Amounts[1] = 7.0;
    h.Formula.Ids[core::kFlopSlot0] = kSetWhite, h.Formula.Amounts[core::kFlopSlot0] = 91.8;
    for (int a = 0; a < core::kExtraMaterials; ++a) h.ExtraIds[a] = -1;
    h.TrialSpectra = w.TargetSpectra;
    h.TrialKind = 2;
    engine::BaseFinalWeight(h) = 333.0;  // the second layer's batch quantity a one-layer step keeps
    ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  }

  struct Names {
    char shown[core::kColorantCategories][core::kColorantSlots][64];
    char saved[core::kColorantCategories][core::kColorantSlots][64];
    char second[core::kColorantCategories][core::kColorantSlots][64];
  };
  std::unique_ptr<Names> names_;

  static core::HistoryRecord StoredStep() {
    EXPECT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
    EXPECT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
    return core::HistoryTable[0];
  }
};

TEST_F(SimulationCommandTest, AcceptedSimulationOfAOneLayerStepIsPredictedStoredAndAnswered) {
  SetUpWork(3);
  // The simulation predicts relative to the measured trial: the accepted formula's prediction
  // with the trial's reference correction.
  core::AngleSpectra expected{};
  core::CurrentWork = kWork;
  core::CurrentHistoryStep = 0;
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(kWork, 0) != 0 ? 1 : 0);
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1) << "a measured trial of the same colorants is a reference";
  engine::SimulateFormulaReflectance(
      Known().Add(kAbs, kSetBlack, 1.5).Add(kAbs, 1, 7.0).Add(kFlop, kSetWhite, 91.8).f.View(), expected,
      core::WorkTable[kWork].SubstrateSpectra);
  core::ReferenceCorrectionSwitch.store(0);
  SimulatingWindow window(platform::ui::IDOK, 1.5);
  // Append (mode 2); the batch quantity 0 becomes 1000.
  EXPECT_EQ(Run(window, 7, "SIM_POPUP\r\n0\r\n0\r\n2\r\n250\r\n0\r\n"), 0);
  EXPECT_EQ(window.statuses, (std::vector<std::string>{"2:PROGRESS", "3:COMPLETED", "1:IDLE"}));
  EXPECT_EQ(window.play().opened, 1);
  EXPECT_EQ(window.play().edit_mode, 0);
  EXPECT_EQ(window.play().accepted_before, 0);
  EXPECT_EQ(core::SimulationAccepted, 1);

  core::HistoryRecord h = StoredStep();
  core::WorkRecord& w = core::WorkTable[kWork];
  EXPECT_EQ(w.CorrectionType, 1);
  EXPECT_EQ(w.AppendMode, 0);
  EXPECT_EQ(engine::WeightBeforeAdding(h), 250.0);
  EXPECT_EQ(engine::BaseWeightBeforeAdding(h), 0.0);
  EXPECT_EQ(engine::FinalWeight(h), 1000.0);
  EXPECT_EQ(engine::BatchSize(w), 1000.0);
  EXPECT_EQ(database::WorkBatchQuantity(w), 1000.0);
  EXPECT_EQ(engine::BaseBatchSize(w), 333.0) << "one layer takes the step's second-layer batch quantity";
  EXPECT_EQ(h.TrialKind, 1) << "a simulated measured trial is a system formula";

  // The stored spectra are that prediction, the colour block its difference from the target.
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0) << "the reference ends with the simulation";
  for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
    for (int b = 0; b < 31; ++b) EXPECT_DOUBLE_EQ(h.TrialSpectra[g][b], expected[g][b]) << g << " " << b;
    EXPECT_GT(h.ColourValues[g][3], 0.0) << "7.0 of colorant 1 against the target's 6.0";
  }
  EXPECT_NE(Result(7), "<none>");
}

TEST_F(SimulationCommandTest, RemakeOfATwoLayerStepSetsBothLayersAndACancelWritesNoResult) {
  SetUpWork(4);
  const core::AngleSpectra before = core::HistoryTable[0].TrialSpectra;
  SimulatingWindow window(platform::ui::IDCANCEL);
  EXPECT_EQ(Run(window, 7, "SIM_POPUP\r\n0\r\n0\r\n1\r\n40\r\n500\r\n60\r\n-5\r\n"), 0);
  EXPECT_EQ(window.play().opened, 1);
  EXPECT_EQ(core::SimulationAccepted, 0);
  EXPECT_EQ(Result(7), "<none>");

  core::HistoryRecord h = StoredStep();
  core::WorkRecord& w = core::WorkTable[kWork];
  EXPECT_EQ(w.CorrectionType, 0);
  EXPECT_EQ(w.AppendMode, 0);
  // Remake: the current volumes are the batch quantities; -5 reads as 1000.
  EXPECT_EQ(engine::FinalWeight(h), 500.0);
  EXPECT_EQ(engine::BaseFinalWeight(h), 1000.0);
  EXPECT_EQ(engine::WeightBeforeAdding(h), 500.0);
  EXPECT_EQ(engine::BaseWeightBeforeAdding(h), 1000.0);
  EXPECT_EQ(engine::BatchSize(w), 500.0);
  EXPECT_EQ(engine::BaseBatchSize(w), 1000.0);
  EXPECT_EQ(h.TrialKind, 2);
  EXPECT_EQ(h.TrialSpectra[1][10], before[1][10]) << "a cancelled simulation changes no colour";
}

TEST_F(SimulationCommandTest, AppendWithoutACurrentVolumeAndBadRowsAreRefusedWithNothingStored) {
  struct Case {
    int coat_type;
    const char* file;
    bool dialog;  // whether the row checks let the command reach its dialog
  };
  const Case cases[] = {
      {3, "SIM_POPUP\r\n0\r\n0\r\n2\r\n0\r\n500\r\n", false},               // append, no current volume
      {4, "SIM_POPUP\r\n0\r\n0\r\n3\r\n40\r\n500\r\n0\r\n700\r\n", false},  // append, no first-layer volume
      {4, "SIM_POPUP\r\n0\r\n0\r\n2\r\n0\r\n500\r\n60\r\n700\r\n", false},  // append, no second-layer volume
      {3, "SIM_POPUP\r\n0\r\n2\r\n2\r\n250\r\n500\r\n", false},             // names neither 0 nor 1
      {3, "SIM_POPUP\r\n0\r\n0\r\n4\r\n250\r\n500\r\n", false},             // mode out of range
      {3, "SIM_POPUP\r\n10\r\n0\r\n2\r\n250\r\n500\r\n", false},            // step out of range
  };
  for (const Case& c : cases) {
    SetUpWork(c.coat_type);
    SimulatingWindow window(platform::ui::IDOK, 2.0);
    EXPECT_EQ(Run(window, 7, c.file), -1) << c.file;
    EXPECT_EQ(window.play().opened, 0) << c.file;
    core::HistoryRecord h = StoredStep();
    EXPECT_EQ(engine::FinalWeight(h), 0.0) << c.file << ": the step on file is unchanged";
    EXPECT_EQ(core::WorkTable[kWork].CorrectionType, 0) << c.file;
  }
}

TEST_F(SimulationCommandTest, TheDialogShowsTheSecondNamesOrTheStartsNames) {
  SetUpWork(3);
  std::strcpy(core::SavedColorantNames[kAbs][1], "START NAME");
  std::strcpy(core::ColorantAltName[kAbs][1], "SECOND NAME");
  SimulatingWindow window(platform::ui::IDCANCEL);
  EXPECT_EQ(Run(window, 7, "SIM_POPUP\r\n0\r\n1\r\n1\r\n0\r\n500\r\n"), 0);
  EXPECT_STREQ(core::ColorantName[kAbs][1], "SECOND NAME");
  EXPECT_EQ(core::CurrentLanguage, 0);
  EXPECT_EQ(Run(window, 7, "SIM_POPUP\r\n0\r\n0\r\n1\r\n0\r\n500\r\n"), 0);
  EXPECT_STREQ(core::ColorantName[kAbs][1], "START NAME");
  EXPECT_EQ(core::CurrentLanguage, 5);
}

// The colourist opens the simulation on a candidate that CCM just stored: the difference the
// dialog recomputes from the formula is the difference stored with the candidate, geometry by
// geometry; accepted unchanged, it is stored with that difference again. The work has no
// substrate measured, as a target set by command has none.
TEST_F(SimulationCommandTest, TheSimulationOfACandidateShowsTheDifferenceStoredWithIt) {
  core::ColorantCount[kAbs] = 10;  // the fixture puts the count back
  StoreTarget(kWork, Known().Add(kAbs, kSetBlack, 1.5).Add(kAbs, 1, 6.0).Add(kAbs, 5, 4.0).Add(kFlop, kSetWhite, 88.5));
  core::WorkTable[kWork].SubstrateSpectra = core::AngleSpectra{};
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  RecordingWindow ccm;
  ASSERT_EQ(Run(ccm, 7, "CCM\r\n"), 0);
  ASSERT_EQ(core::CurrentHistoryStep, -1);

  for (int c : {0, 1}) {
    const int answer = c == 0 ? platform::ui::IDCANCEL : platform::ui::IDOK;
    const core::OutputRecord stored = core::OutputTable[c];
    ASSERT_NE(stored.PredictedSpectra[0][0], 0.0) << c;
    core::CurrentOutput = c;
    double shown[10] = {};
    COrbanthDlgTMB::Hooks hooks = RecordingWindow::Quiet();
    hooks.simulate = [&] {
      gui::simulation::CompactSimulationCore dialog(gui::simulation::kTabletCompact);
      EXPECT_EQ(dialog.Open(), gui::simulation::CompactOpen::kOpened);
      const core::AngleSpectra& target = core::WorkTable[kWork].TargetSpectra;
      for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g)
        shown[g] = core::DeltaEab(core::SpectrumToLab(dialog.tables().SimSpectra[g]), core::SpectrumToLab(target[g]));
      return answer;
    };
    RecordingWindow window(hooks);
    core::CurrentWork = kWork;
    window.OnSimulationButton();
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
      EXPECT_NEAR(shown[g], stored.ColourValues[g][3], 0.02) << "candidate " << c << ", geometry " << g;
      EXPECT_NEAR(core::OutputTable[c].ColourValues[g][3], stored.ColourValues[g][3], 1e-6) << c << " " << g;
    }
  }
}

}  // namespace
}  // namespace app::testing
