// The simulation launchers and the small dialog launchers: what the dialogs see, what OK
// stores, and the window moves and partner updates around them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editions/standard/standard_window_access.h"
#include "app/editions/standard/tests/standard_fake.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/database_set.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/store/trial_fields.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/image_band_prediction.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/conditions/set_mode_dialog.h"
#include "gui/database/database_control_dialog.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/simulate_dialog.h"
#include "gui/simulation/thickness/thickness_dialog.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

using database::testing::Sample;

class LaunchersTest : public testing::StandardTest {
 protected:
  static constexpr int kWork = 4;
  void SetUp() override {
    StandardTest::SetUp();
    core::CurrentWork = kWork;
    MakeWork(kWork, Sample(0.2, 0.5, 12.0));
    auto fake = [this](const char* name) {
      return [this, name] {
        opened_.push_back(name);
        // Both values are sampled while the dialog is open, because a launcher may set them just
        // for that time and put them back before it returns. The starting -99 tells "no dialog
        // ran" from a real 0.
        coat_seen_ = core::WorkTable[kWork].CoatType;
        kind_seen_ = core::TextureKind;
        if (edit_) edit_();
        return answer_;
      };
    };
    answers_.Answer(gui::simulation::kSimulateGraphDialogId, fake("graph"));
    answers_.Answer(gui::simulation::kSimulateDialogId, fake("manual"));
    answers_.Answer(gui::simulation::thickness::kThicknessDialogId, fake("mrt"));
    answers_.Answer(gui::simulation::kSimulateAppearanceDialogId, fake("image"));
    answers_.Answer(gui::conditions::kSetModeDialogId, fake("set mode"));
    answers_.Answer(gui::candidates::kCandidateDialogId, fake("candidate"));
    answers_.Answer(gui::database::kDatabaseControlDialogId, fake("database"));
  }
  std::vector<std::string> opened_;
  int coat_seen_ = -99, kind_seen_ = -99;
  std::function<void()> edit_;
  int answer_ = platform::ui::IDOK;
};

TEST_F(LaunchersTest, SimulationTwoOpensWithoutATargetAsColourOnly) {
  // A zero first reading stands for a missing target. The texture value set next is not enough to
  // turn the texture on: the dialog still sees kind 0.
  core::WorkTable[kWork].TargetSpectra[0][0] = 0.0;
  core::WorkTable[kWork].TextureValues[0] = 3.0f;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  answer_ = platform::ui::IDCANCEL;
  Simulation2FromMainWindow(window_);
  EXPECT_EQ(opened_, std::vector<std::string>{"manual"});
  EXPECT_EQ(kind_seen_, 0);
  // The fake writes WorkProgressKind into this event at the moment of drawing. The kind was thus 4
  // while the list was drawn, and the next check finds it back at 0.
  EXPECT_TRUE(window_.Saw("formula list 4"));
  EXPECT_EQ(core::WorkProgressKind, 0);
  EXPECT_TRUE(window_.Saw("panels"));
}

TEST_F(LaunchersTest, SimulationOneUsesTheCandidatesCoatTypeOnlyDuringTheDialog) {
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 3;
  // The candidate's coat type differs from the work's 0, so the dialog's 4 can only have been
  // borrowed from the candidate.
  database::OutputCoatType(core::OutputTable[3]) = 4;
  // Both answers are tried because the work's own coat type must come back after Cancel just as
  // after OK.
  for (int answer : {platform::ui::IDOK, platform::ui::IDCANCEL}) {
    answer_ = answer;
    Simulation1FromMainWindow(window_);
    EXPECT_EQ(coat_seen_, 4);
    EXPECT_EQ(core::WorkTable[kWork].CoatType, 0) << answer;
  }
  // The mark is reset so that the 0 expected next is a fresh reading from the second launcher and
  // not a value left from the loop.
  coat_seen_ = -99;
  Simulation2FromMainWindow(window_);
  EXPECT_EQ(coat_seen_, 0) << "only Simulation 1 does";
}

TEST_F(LaunchersTest, AnAcceptedSimulationOfACalculatedTrialRecomputesAndStoresIt) {
  core::CurrentHistoryStep = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.TrialKind = 2;
  edit_ = [] { core::HistoryTable[0].TrialSpectra = Sample(0.25, 0.5, 12.0); };
  Simulation2FromMainWindow(window_);
  EXPECT_EQ(h.TrialKind, 1);
  const core::ColourTriple s = core::SpectrumToLab(h.TrialSpectra[2]);
  const core::ColourTriple t = core::SpectrumToLab(core::WorkTable[kWork].TargetSpectra[2]);
  // Colour values are trial minus target, here the lightness at angle 2. The two samples differ in
  // their first argument, 0.25 against 0.2, so the difference in column 3 must be above zero.
  EXPECT_NEAR(h.ColourValues[2][0], s[0] - t[0], 1e-9);
  EXPECT_GT(h.ColourValues[2][3], 0.0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
  // The correction switch must be off again when the launcher returns, otherwise it would carry
  // over into later calculations.
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0);
}

// The manual simulation's accepted formula gets its image bands predicted for the trial it
// was stored into; a Return keeps the trial's bands.
TEST_F(LaunchersTest, AnAcceptedManualSimulationPredictsTheStoredFormulasImageBands) {
  core::CurrentHistoryStep = 0;
  core::WorkRecord& w = core::WorkTable[kWork];
  w.ImageStats.Rows[0][0][0] = 1.0f;  // the target has image data
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 50.0;
  // The 9.0 is a marker that the prediction will not produce. It survives the Cancel and is
  // replaced after OK, so Cancel has to be tried first.
  h.ImageStats.Rows[1][3][2] = 9.0f;
  answer_ = platform::ui::IDCANCEL;
  Simulation2FromMainWindow(window_);
  EXPECT_FLOAT_EQ(h.ImageStats.Rows[1][3][2], 9.0f);
  answer_ = platform::ui::IDOK;
  Simulation2FromMainWindow(window_);
  engine::ImageBandValues expected{};
  // The expected bands come from the same engine call, with the stored formula over the substrate
  // at angle 2. They land in row 3 of each angle's group, so Rows[1][3][2] is compared with
  // expected[1][2].
  engine::PredictImageBands(engine::GroupsOf(h.Formula), expected, w.SubstrateSpectra[2].data());
  EXPECT_NE(h.ImageStats.Rows[1][3][2], 9.0f);
  EXPECT_FLOAT_EQ(h.ImageStats.Rows[1][3][2], expected[1][2]);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_FLOAT_EQ(core::HistoryTable[0].ImageStats.Rows[1][3][2], expected[1][2]) << "saved with the step";
}

TEST_F(LaunchersTest, SimulationThreeShrinksTheWindowOnlyForTheImageSimulation) {
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  answer_ = platform::ui::IDCANCEL;
  // The variant setting picks the dialog: 14 opens the image simulation and 20 the thickness
  // simulation. Across both calls there must be one shrink and one restore, and the restore has to
  // come although the answer is Cancel.
  core::SettingsBlock.DeltaEVariantSetting = 14;
  Simulation3FromMainWindow(window_);
  core::SettingsBlock.DeltaEVariantSetting = 20;
  Simulation3FromMainWindow(window_);
  EXPECT_EQ(opened_, (std::vector<std::string>{"image", "mrt"}));
  EXPECT_EQ(std::count(window_.events.begin(), window_.events.end(), "shrink"), 1);
  EXPECT_EQ(std::count(window_.events.begin(), window_.events.end(), "restore"), 1);
}

// The appearance simulation's OK: the stored formula is predicted again over the work's
// substrate and the step saved with it (a step entered by hand keeps its kind); the
// thickness simulation's prediction is kept as it stored it.
TEST_F(LaunchersTest, AnAcceptedImageSimulationPredictsTheStoredFormulaAgain) {
  core::CurrentHistoryStep = 0;
  core::WorkRecord& w = core::WorkTable[kWork];
  core::HistoryRecord& h = core::HistoryTable[0];
  // The kind of a step entered by hand. Simulation 2 turned a calculated trial's 2 into 1, whereas
  // this step must still be 0 after both dialogs.
  h.TrialKind = 0;
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 50.0;
  const core::AngleSpectra stored = Sample(0.25, 0.5, 12.0);
  // Both dialogs store the same spectrum, so any difference afterwards is the launcher's work. The
  // lambda refers to locals of this test, which is fine as it runs only inside the two calls
  // below.
  edit_ = [&] { h.TrialSpectra = stored; };
  core::SettingsBlock.DeltaEVariantSetting = 20;
  Simulation3FromMainWindow(window_);
  EXPECT_EQ(h.TrialSpectra[2][10], stored[2][10]) << "the thickness simulation's own prediction";
  core::SettingsBlock.DeltaEVariantSetting = 14;
  Simulation3FromMainWindow(window_);
  core::AngleSpectra expected{};
  engine::SimulateFormulaReflectance(engine::GroupsOf(h.Formula), expected, w.SubstrateSpectra);
  // This guards the next check: if the new prediction happened to equal the stored spectrum, a
  // launcher that did nothing would pass too.
  ASSERT_NE(expected[2][10], stored[2][10]);
  EXPECT_DOUBLE_EQ(h.TrialSpectra[2][10], expected[2][10]);
  const core::ColourTriple s = core::SpectrumToLab(expected[2]), t = core::SpectrumToLab(w.TargetSpectra[2]);
  EXPECT_NEAR(h.ColourValues[2][0], s[0] - t[0], 1e-9);
  EXPECT_EQ(h.TrialKind, 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[2][10], expected[2][10]) << "saved with the step";
  EXPECT_EQ(opened_, (std::vector<std::string>{"mrt", "image"}));
}

TEST_F(LaunchersTest, SimulationOneWritesTheRepredictionIntoThePartnersOutputs) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.DualCondition = 2;  // paired with the previous work
  // Work 3 becomes the partner with another sample, so what is predicted for it can be told from
  // work 4's own values.
  MakeWork(kWork - 1, Sample(0.3, 0.4, 10.0));
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[0] = 0, o.Formula.Amounts[0] = 50.0;
  o.PredictedSpectra = Sample(0.21, 0.5, 12.0);
  // The candidate goes to file first, and the dialog then changes only the table in memory.
  // Finding the 'S' in the partner's outputs shows that the changed record was carried over and
  // not the older one on file.
  ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputWriteAll, 0), 0);
  edit_ = [] { core::OutputTable[0].Comment[0] = 'S'; };
  core::MeasureConditions.MeasureType = 6;                     // three image angles
  core::WorkTable[kWork - 1].ImageStats.Rows[0][0][0] = 1.0f;  // the partner has image data
  core::OutputTable[0].ImageStats.Rows[2][3][0] = 9.0f;
  Simulation1FromMainWindow(window_);
  // These checks must come before the partner's outputs are read, because that read fills the same
  // OutputTable. They show that the table is back to the current work after the partner was
  // handled.
  EXPECT_EQ(core::OutputTable[0].Comment[0], 'S') << "the current work's outputs as stored after the dialog";
  EXPECT_NEAR(core::OutputTable[0].PredictedSpectra[0][0], Sample(0.21, 0.5, 12.0)[0][0], 1e-6);
  EXPECT_FLOAT_EQ(core::OutputTable[0].ImageStats.Rows[2][3][0], 9.0f);
  ASSERT_EQ(core::AccessOutputData(kWork - 1, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[0].Comment[0], 'S') << "written as the partner's outputs";
  // The 9.0 belongs to the current work's bands. A plain copy would have brought it along, so 0.2
  // shows that the bands were predicted for the partner.
  EXPECT_FLOAT_EQ(core::OutputTable[0].ImageStats.Rows[2][3][0], 0.2f) << "image bands predicted for the partner";

  // At the first work a link to the previous one has no partner.
  core::CurrentWork = 0;
  MakeWork(0, Sample(0.2, 0.5, 12.0));
  // A link to the previous work would point to work -1 here. The launcher has to notice this and
  // return without showing a message.
  core::WorkTable[0].DualCondition = 2;
  Simulation1FromMainWindow(window_);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(LaunchersTest, SetModeSwitchingTheDualConditionOnPairsTheNextWork) {
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessTargetData(kWork + 1, core::kTargetWrite), 0);
  // The dialog edits the record buffers.
  edit_ = [] {
    // The new 1 is written, read into the record buffers and then taken out of the table again.
    // The 1 found after the call therefore comes from the buffers and not from a value left in the
    // table.
    core::WorkTable[kWork].DualCondition = 1;
    core::AccessTargetData(kWork, core::kTargetWrite);
    core::AccessTargetData(kWork, core::kTargetReadBuffers);
    core::WorkTable[kWork].DualCondition = 0;
  };
  SetModeFromMainWindow(window_);
  EXPECT_EQ(core::WorkTable[kWork].DualCondition, 1);
  // The 7 is overwritten by the read that follows, so the 2 comes from the file. The two links
  // point at each other: 1 in this work to the next, 2 in the next work to the previous.
  core::WorkTable[kWork + 1].DualCondition = 7;
  ASSERT_EQ(core::AccessTargetData(kWork + 1, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[kWork + 1].DualCondition, 2);
  EXPECT_EQ(window_.events.back(), "repaint");

  window_.startup_loaded = false;
  opened_.clear();
  SetModeFromMainWindow(window_);
  CandidateFromMainWindow(window_);
  EXPECT_TRUE(opened_.empty()) << "not before the start-up data are loaded";
}

TEST_F(LaunchersTest, CandidateAndDatabaseReloadTheImages) {
  core::CandidateDialogMode = 5;
  answer_ = platform::ui::IDCANCEL;
  CandidateFromMainWindow(window_);
  EXPECT_EQ(core::CandidateDialogMode, 0);
  EXPECT_TRUE(window_.Saw("images 2"));

  // The events of the candidate call are dropped so that the checks below see only what the
  // database launcher did.
  window_.events.clear();
  core::CurrentHistoryStep = 2;
  core::DBSetSelector = 1;
  core::HitLoadTarget[0] = 2;  // an appearance side or simulation opened the lists last
  core::HitLoadTarget[1] = 1;
  std::int16_t seen[2] = {-1, -1};
  // This answer takes the place of the one from SetUp, because the test needs the load targets as
  // they are while the dialog is open. The -1 marks would remain if it were never asked.
  answers_.Answer(gui::database::kDatabaseControlDialogId, [&] {
    seen[0] = core::HitLoadTarget[0];
    seen[1] = core::HitLoadTarget[1];
    return static_cast<int>(platform::ui::IDOK);
  });
  DatabaseFromMainWindow(window_);
  EXPECT_EQ(seen[0], 0) << "a hit read from the lists goes into the current work";
  EXPECT_EQ(seen[1], 0);
  // Step 2 has trials before it, so the button for going back must be on after the reload.
  EXPECT_TRUE(window_.enabled[std_ids::kPreviousTrial]);
  EXPECT_TRUE(window_.Saw("images 0"));
  EXPECT_EQ(core::DBSetSelector, 0);
  EXPECT_EQ(window_.events.back(), "panels");
}

}  // namespace
}  // namespace app
