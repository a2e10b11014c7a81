// CCM through the command-file window's protocol on the synthetic colorant set: the solid
// formulation with the paint system's colorant sets, the second pass, the answers in the
// status and result files, and the refusals.

#include "app/editions/command_file/formulation_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/editions/command_file/tests/command_run_fixture.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/command_window_state.h"
#include "core/data/tables/colorant_substitutes.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace app::testing {
namespace {

using calc::testing::Known;
constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;
const std::vector<std::string> kCompleted = {"2:PROGRESS", "1:IDLE", "3:COMPLETED", "1:IDLE"};
const std::vector<std::string> kError = {"2:PROGRESS", "5:ERROR", "1:IDLE"};

using FormulationCommandTest = CommandRunTest;

// Paint system 3 must use black 3 and white 2 and may use 1 and 5 in its first pass: a target
// made of them is matched in that pass, answered and stored. Only absorption ids below 10 are
// loaded, which keeps the pass to the six pairs of 0, 1, 5 and 7.
TEST_F(FormulationCommandTest, CcmMatchesATargetOfTheFirstColorantSetAndAnswersCompleted) {
  core::ColorantCount[kAbs] = 10;  // the fixture puts the count back
  StoreTarget(6, Known().Add(kAbs, 3, 1.5).Add(kAbs, 1, 6.0).Add(kAbs, 5, 4.0).Add(kFlop, 2, 88.5));
  const std::string old = commandfile::OutputFolder() + "DATA007.txt";
  ASSERT_TRUE(platform::fs::WriteFileAtomically(old, "an answer of an earlier command"));
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, "CCM\r\n"), 0);
  EXPECT_EQ(window.statuses, kCompleted);

  const core::OutputRecord& best = core::OutputTable[0];
  EXPECT_LT(best.ColourValues[3][3], commandfile::kCcmAcceptance);
  const std::vector<int> ids(best.Formula.Ids, best.Formula.Ids + 3);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 3), ids.end()) << "the must-use black";
  EXPECT_EQ(best.Formula.Ids[3], -1) << "three absorption colorants";
  EXPECT_EQ(best.Formula.Ids[core::kFlopSlot0], 2);
  double total = best.Formula.Amounts[core::kFlopSlot0];
  for (int k = 0; k < 3; ++k) total += best.Formula.Amounts[k];
  EXPECT_NEAR(total, 100.0, 0.5);
  EXPECT_LE(best.ImageValues[1], core::OutputTable[1].ImageValues[1]) << "ranked by score";
  EXPECT_EQ(core::CurrentOutput, 0);

  const core::WorkRecord& w = core::WorkTable[6];
  EXPECT_EQ(w.CoatType, 3);
  EXPECT_EQ(core::TextureKind, 0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(w.AngleWeights[1], 20);
  EXPECT_EQ(w.AngleWeights[3], 100);
  EXPECT_EQ(w.SelectionStates[kAbs][4], 0) << "the first pass's set";

  const std::string result = Result(7);
  EXPECT_EQ(result.rfind("CCM RESULT\r\n01\r\n", 0), 0u) << result;
  EXPECT_EQ(result.find("earlier"), std::string::npos);

  // The candidates are in the work's output file.
  const double kept = best.Formula.Amounts[0];
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(6, core::kOutputReadAll, 0), 0);
  EXPECT_NEAR(core::OutputTable[0].Formula.Amounts[0], kept, 1e-4);
}

// A target no three of the first set reach within 0.5: the wider second set runs (paint
// system 1, whose second set adds colorant 1). Only absorption ids below 10 are loaded here,
// which keeps the two passes to 1 and 15 combinations.
TEST_F(FormulationCommandTest, AnUnacceptedFirstPassIsFollowedByTheSecond) {
  core::CurrentPaintSystem = 1;
  core::ColorantCount[kAbs] = 10;  // the fixture puts the count back
  core::ClearWorkSlot(6);
  core::WorkRecord& w = core::WorkTable[6];
  w.SubstrateSpectra = engine::ConditionedStdSubstrateSpectraW();
  w.TargetSpectra = database::testing::Sample(0.05, 0.7, 12);
  ASSERT_EQ(core::AccessTargetData(6, core::kTargetWrite), 0);
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, "CCM\r\n"), 0);
  EXPECT_EQ(window.statuses, kCompleted);
  EXPECT_GE(core::OutputTable[0].ColourValues[3][3], commandfile::kCcmAcceptance);
  EXPECT_EQ(w.SelectionStates[kAbs][1], 1) << "the second pass's set";
  EXPECT_EQ(Result(7).rfind("CCM RESULT", 0), 0u);
  const std::vector<int> ids(core::OutputTable[0].Formula.Ids, core::OutputTable[0].Formula.Ids + 3);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 2), ids.end()) << "paint system 1 must use absorption 2";
}

TEST_F(FormulationCommandTest, ATargetWithoutSpectrumIsAnErrorWithoutResult) {
  core::ClearWorkSlot(6);
  ASSERT_EQ(core::AccessTargetData(6, core::kTargetWrite), 0);
  const std::string old = commandfile::OutputFolder() + "DATA007.txt";
  ASSERT_TRUE(platform::fs::WriteFileAtomically(old, "an answer of an earlier command"));
  RecordingWindow window;
  EXPECT_EQ(Run(window, 7, "CCM\r\n"), -1);
  EXPECT_EQ(window.statuses, kError);
  EXPECT_EQ(Result(7), "<none>") << "the earlier answer is gone, no new one";
  EXPECT_EQ(core::TextureKind, -1);
}

TEST_F(FormulationCommandTest, NoFormulationStartsWhileACalculationRuns) {
  StoreTarget(6, Known().Add(kAbs, 3, 1.5).Add(kFlop, 2, 98.5));
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
  RecordingWindow window;
  const int result = Run(window, 7, "CCM\r\n");
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(window.statuses, kError);
  EXPECT_EQ(core::WorkTable[6].SelectionStates[kFlop][2], 0) << "nothing prepared";
}

// A paint system without colorant sets gives no candidate in either pass: no error, the
// answer says so.
TEST_F(FormulationCommandTest, NoCandidateInEitherPassAnswersNoHitData) {
  StoreTarget(6, Known().Add(kAbs, 3, 1.5).Add(kFlop, 2, 98.5));
  core::CurrentPaintSystem = 7;
  RecordingWindow window;
  ASSERT_EQ(Run(window, 7, "CCM\r\n"), 0);
  EXPECT_EQ(window.statuses, kCompleted);
  EXPECT_EQ(Result(7), "SEARCH RESULT\r\nNO Hit Data.\r\n\r\n");
  EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
}

TEST_F(FormulationCommandTest, AResultThatCannotBeWrittenIsAnError) {
  core::ColorantCount[kAbs] = 10;  // a short first pass, as above
  StoreTarget(6, Known().Add(kAbs, 3, 1.5).Add(kAbs, 1, 6.0).Add(kAbs, 5, 4.0).Add(kFlop, 2, 88.5));
  // A folder where the result file should go: it can be neither removed nor replaced.
  std::filesystem::create_directories(platform::fs::HostPath(commandfile::OutputFolder() + "DATA007.txt") / "x");
  RecordingWindow window;
  EXPECT_EQ(Run(window, 7, "CCM\r\n"), -1);
  EXPECT_EQ(window.statuses, kError);
}

// Paint system 4 takes the rows of 0; 1 has its own substitutes; outside 0..4 nothing.
TEST_F(FormulationCommandTest, ColorantSetsAndSubstitutesFollowThePaintSystem) {
  core::WorkRecord& w = core::WorkTable[6];
  w.SelectionStates[core::kMetallic][0] = 1;
  commandfile::ApplyCcmColorantSet(6, 4, 1);
  EXPECT_EQ(w.SelectionStates[core::kMetallic][0], 0) << "cleared first";
  EXPECT_EQ(w.SelectionStates[kAbs][6], 2);
  EXPECT_EQ(w.SelectionStates[kAbs][35], 1);
  EXPECT_EQ(w.SelectionStates[kAbs][0], 0);
  EXPECT_EQ(w.SelectionStates[kFlop][2], 2);
  EXPECT_EQ(core::LowAmountSubstitute[kAbs][28], 38);
  commandfile::ApplyCcmColorantSet(6, 2, 2);
  EXPECT_EQ(w.SelectionStates[kAbs][36], 1);
  EXPECT_EQ(w.SelectionStates[kAbs][1], 0);
  commandfile::ApplyCcmColorantSet(6, 1, 2);
  EXPECT_EQ(w.SelectionStates[kAbs][2], 2);
  EXPECT_EQ(w.SelectionStates[kFlop][3], 2);
  EXPECT_EQ(w.SelectionStates[kFlop][2], 0);
  EXPECT_EQ(core::LowAmountSubstitute[kAbs][23], 33);
  EXPECT_EQ(core::LowAmountSubstitute[kAbs][28], -1);
  commandfile::ApplyCcmColorantSet(6, 3, 1);
  EXPECT_EQ(core::LowAmountSubstitute[kAbs][2], -1) << "paint system 3 has none";
  commandfile::ApplyCcmColorantSet(6, 5, 1);
  for (int id = 0; id < 100; ++id) EXPECT_EQ(w.SelectionStates[kAbs][id], 0);
}

// With the job's database check on, the run takes the ten closest solid steps of the current
// set as further candidates (their score as mark 1); with the hit filter, only steps whose
// colorants the job may use.
TEST_F(FormulationCommandTest, TheDatabaseStageAddsTheClosestStepsTheJobMayUse) {
  core::CurrentPaintSystem = 3;
  core::ColorantCount[kAbs] = 10;  // few combinations; the fixture puts the count back
  StoreTarget(6, Known().Add(kAbs, kSetBlack, 1.5).Add(kAbs, 1, 6.0).Add(kFlop, kSetWhite, 92.5));
  core::DBSetSelector = 0;
  for (int e = 0; e < 12; ++e) {
    database::testing::StepSpec step;
    step.coat_code = 1;
    // Colours near the target, further away in an order unlike the entry numbers.
    step.spectra = core::WorkTable[6].TargetSpectra;
    for (auto& curve : step.spectra)
      for (double& r : curve) r *= 1.0 + 0.004 * ((e * 5) % 12);
    // Even entries use colorant 1, odd ones colorant 5, both beside the black and the white.
    step.formula = {{0, kSetBlack, 1.0f}, {0, e % 2 == 0 ? 1 : 5, 5.0f}, {3, kSetWhite, 80.0f}};
    database::testing::PutEntry(e, {"1CS", "E" + std::to_string(e), "", "", ""}, {step});
  }
  ASSERT_EQ(database::BuildSearchIndex(0), 0);
  core::WorkRecord& w = core::WorkTable[6];
  core::CurrentWork = 6;

  struct Case {
    int database_check, hit_filter;
    int expected;  // database candidates
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 0, 10}, Case{1, 1, 6}}) {
    core::ClearCalcProgress();
    w.CoatType = 3;
    commandfile::ApplyCcmColorantSet(6, 3, 1);
    w.SelectionStates[kAbs][1] = 0;  // not to be used: only the filter keeps such steps out
    w.ColorantCounts[kAbs] = 3;
    w.JobFlags[0] = static_cast<std::uint8_t>(c.database_check);
    w.JobFlags[1] = static_cast<std::uint8_t>(c.hit_filter);
    database::MakeSearchIndexCurrent(0);
    commandfile::RunFormulation(6);
    SCOPED_TRACE(c.database_check * 10 + c.hit_filter);
    EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), c.expected);
    ASSERT_EQ(core::AccessOutputData(6, core::kOutputReadAll, 0), 0);
    int marked = 0, with_one = 0;
    for (const core::OutputRecord& o : core::OutputTable) {
      if (o.ImageValues[1] == 0.0f) continue;
      ++marked;
      for (int k = 0; k < 6; ++k) with_one += o.Formula.Ids[k] == 1;
    }
    EXPECT_EQ(marked, c.expected) << "every database candidate carries its score";
    if (c.hit_filter == 1) {
      EXPECT_EQ(with_one, 0) << "the filter keeps the steps of colorant 1 out";
    } else if (c.database_check == 1) {
      EXPECT_GT(with_one, 0);
    }
  }
}

// The accuracy figures count only the works that have both a target and a stored formula: a
// first candidate that reproduces its target gives zeros, while a formula without a target
// or a target without a formula, counted, would not.
TEST_F(FormulationCommandTest, TheDataAccuracyCountsTheWorksWithATargetAndAFormula) {
  const Known known = Known().Add(kAbs, 3, 1.5).Add(kAbs, 1, 6.0).Add(kFlop, 2, 88.5);
  const auto store_candidate = [](int work, bool formula) {
    core::ClearOutputData(0);
    core::GroupedFormula& f = core::OutputTable[0].Formula;
    if (formula) {
      f.Ids[0] = 3, f.Amounts[0] = 1.5;
      f.Ids[1] = 1, f.Amounts[1] = 6.0;
      f.Ids[core::kFlopSlot0] = 2, f.Amounts[core::kFlopSlot0] = 88.5;
    }
    ASSERT_EQ(core::AccessOutputData(work, core::kOutputWriteAll, 0), 0);
  };
  StoreTarget(0, known);
  store_candidate(0, true);
  core::ClearWorkSlot(1);  // a formula without a target
  ASSERT_EQ(core::AccessTargetData(1, core::kTargetWrite), 0);
  store_candidate(1, true);
  StoreTarget(2, Known().Add(kAbs, 5, 4.0).Add(kFlop, 2, 96.0));  // a target without a formula
  store_candidate(2, false);
  core::CurrentWork = 2;
  EXPECT_EQ(commandfile::DataAccuracyText(), "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00");
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1) << "the current work's outputs are read back";

  store_candidate(2, true);  // now a formula that does not give work 2's target
  EXPECT_NE(commandfile::DataAccuracyText().rfind("TE: 0.00", 0), 0u);
}

// Manual mode optimises the job's own colorants into output 0 and stores it; a solid job
// keeps its absorption and flop-control groups only.
// Counts the reloads of the current work's display data.
class ReloadCountingWindow : public RecordingWindow {
 public:
  void ReloadCurrentWork() override {
    ++reloads;
    RecordingWindow::ReloadCurrentWork();
  }
  int reloads = 0;
};

TEST_F(FormulationCommandTest, ManualModeOptimisesTheJobsOwnFormulaIntoTheFirstOutput) {
  const Known known = Known().Add(kAbs, 3, 1.5).Add(kAbs, 1, 6.0).Add(kFlop, 2, 92.5);
  for (const int coat : {0, 3}) {
    StoreTarget(6, known);
    core::WorkRecord& w = core::WorkTable[6];
    w.CoatType = coat;
    w.JobDouble5208 = 100.0;  // the total colour material
    core::GroupedFormula& f = w.TargetFormula;
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    f.Ids[0] = 3, f.Amounts[0] = 3.0;
    f.Ids[1] = 1, f.Amounts[1] = 3.0;
    if (coat == 3) f.Ids[core::kMetallicSlot0] = 1, f.Amounts[core::kMetallicSlot0] = 1.0;  // left out
    f.Ids[core::kFlopSlot0] = 2, f.Amounts[core::kFlopSlot0] = 94.0;
    ASSERT_EQ(core::AccessTargetData(6, core::kTargetWrite), 0);
    core::ClearOutputData(0);
    core::CurrentWork = 6;
    ReloadCountingWindow window;
    window.RunCalculationByCoat(1, 6);
    EXPECT_EQ(window.reloads, 1) << "the window shows the stored work";
    core::ClearOutputData(0);
    ASSERT_EQ(core::AccessOutputData(6, core::kOutputReadAll, 0), 0) << "stored";
    const core::OutputRecord& o = core::OutputTable[0];
    EXPECT_EQ(o.Formula.Ids[0], 3) << coat;
    EXPECT_EQ(o.Formula.Ids[1], 1) << coat;
    EXPECT_EQ(o.Formula.Ids[core::kFlopSlot0], 2) << coat;
    EXPECT_EQ(o.Formula.Ids[core::kMetallicSlot0], -1) << "a solid job has no metallic group";
    // The solid form is the one whose start rule lets the optimiser reach the target here. As
    // a two-coat, the white starts at 0 and, with neither a maximum nor flop-level amounts, has
    // an upper bound of 0: the search holds it there and the absorption alone stays well off.
    if (coat == 3) {
      EXPECT_LT(o.ColourValues[3][3], 0.5) << "the job's colorants reproduce its target";
    } else {
      EXPECT_EQ(o.Formula.Amounts[core::kFlopSlot0], 0.0) << "held at its upper bound of 0";
    }
    EXPECT_GT(o.PredictedSpectra[3][10], 0.0) << "predicted";
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(core::SolidPanelMode, coat == 3 ? 1 : 0);
  }
}

}  // namespace
}  // namespace app::testing
