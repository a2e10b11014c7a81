// The standard main window on the demo data folder, with a target, candidates and a measured
// first batch in work 0: what it shows, and a screenshot for a person to look at. A program of
// its own, since the demo folder's colorant set replaces the one the window's other tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window.h"
#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/calc_worker.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/target_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/dialog_words.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/candidates/command_file_dialog.h"
#include "gui/candidates/eight_language_dialog.h"
#include "gui/candidates/tablet_dialog.h"
#include "gui/candidates/weighing_dialog.h"
#include "gui/tolerance/open.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;

class StandardWindowDemoTest : public StandardWindowTest {};

// Work 0 of the demo folder as the generator wrote it (the demo target), with five candidates
// around its formula and, with `batch`, a measured first batch made from the best one.
void PrepareDemoWork(bool batch = true) {
  core::ClearTargetData(0);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  const demo_data::SolidFormula& target = demo_data::TargetFormula();
  core::WorkRecord& w = core::WorkTable[0];
  const int geometries = core::MeasureConditions.GeometryCount;
  const auto fill = [&](const demo_data::SolidFormula& f, core::GroupedFormula& formula, core::AngleSpectra& spectra,
                        double(&values)[10][4]) {
    std::fill(std::begin(formula.Ids), std::end(formula.Ids), -1);
    std::fill(std::begin(formula.Amounts), std::end(formula.Amounts), 0.0);
    for (std::size_t i = 0; i < f.absorption.size() && i < 6; ++i) {
      formula.Ids[i] = f.absorption[i].first;
      formula.Amounts[i] = f.absorption[i].second;
    }
    formula.Ids[12] = demo_data::kWhite;
    formula.Amounts[12] = f.white;
    spectra = demo_data::PredictSolid(f);
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple t = core::SpectrumToLab(w.TargetSpectra[g], 2, 1);
      const core::ColourTriple s = core::SpectrumToLab(spectra[g], 2, 1);
      for (int k = 0; k < 3; ++k) values[g][k] = s[k] - t[k];
      values[g][3] = std::sqrt(values[g][0] * values[g][0] + values[g][1] * values[g][1] + values[g][2] * values[g][2]);
    }
  };
  for (int c = 0; c < 5; ++c) {
    demo_data::SolidFormula f = target;
    for (std::size_t i = 0; i < f.absorption.size(); ++i) f.absorption[i].second *= 1.0 + 0.06 * (c - 2.0 * (i % 2));
    core::OutputRecord& o = core::OutputTable[c];
    fill(f, o.Formula, o.PredictedSpectra, o.ColourValues);
    database::OutputCoatType(o) = 3;
  }
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  if (!batch) return;
  // The first batch, made from candidate 1 and measured a little off it.
  demo_data::SolidFormula made = target;
  for (auto& [id, amount] : made.absorption) amount *= 1.12;
  core::HistoryRecord& h = core::HistoryTable[0];
  fill(made, h.Formula, h.TrialSpectra, h.ColourValues);
  h.Formula = core::OutputTable[1].Formula;
  h.TrialKind = 2;
  StepSourceCandidate(h) = 1;
  engine::WeightBeforeAdding(h) = 1000.0;
  engine::FinalWeight(h) = 1000.0;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
}

TEST_F(StandardWindowDemoTest, ShowsTheDemoWorkAndTakesAScreenshot) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  PrepareDemoWork();
  // Kept for a run of the real program on the same folder when asked for.
  if (const char* keep = std::getenv("ORBANTH_STANDARD_DEMO_ROOT")) {
    std::filesystem::remove_all(keep);
    std::filesystem::copy(root_, keep, std::filesystem::copy_options::recursive);
  }
  core::ClearTargetData(0);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  COrbanthDlg::Hooks hooks = Hooks();
  hooks.loads.work_data = calc::SystemStartupLoads().work_data;  // the rest is in memory already
  COrbanthDlg dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(core::CurrentOutput, 1);
    EXPECT_EQ(FromField(core::WorkTable[0].Name), "Demo beige");
    EXPECT_EQ(d.Text(id::kWorkName), "Demo beige");
    EXPECT_EQ(d.Text(id::kBatchBase), "1000.00");
    EXPECT_NE(dlg.title().find("Solid [Auto Mode]"), std::string::npos) << dlg.title();
    // The background is the window's grey, the spectral graph has drawn over its frame.
    EXPECT_EQ(d.Pixel(700, 785), kStandardWindowGrey);
    EXPECT_NE(d.Pixel(id::kSpectralGraph, 200, 150), kStandardWindowGrey);
    EXPECT_TRUE(d.Screenshot("standard_window_demo.png"));
    d.Click(id::kExit);
  });
  EXPECT_TRUE(std::filesystem::exists(testkit::ScreenshotDir() / "standard_window_demo.png"));
}

// What a colourist does first on the demo folder: open the first work, press Calculation,
// confirm, and look at the candidates. The stored selection of the demo work is what the job
// reads; nothing of the test stands in for it.
TEST_F(StandardWindowDemoTest, CalculationOnTheFirstDemoWorkRunsToItsCandidates) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  for (int n = 0; n < 2; ++n) {
    core::ClearTargetData(n);
    core::ClearOutputData(n);
    core::ClearHistoryData(n);
  }
  core::CurrentWork = 0;
  COrbanthDlg::Hooks hooks = Hooks();
  hooks.loads.work_data = calc::SystemStartupLoads().work_data;
  int confirmations = 0;
  hooks.confirm = [&] { return ++confirmations, true; };
  COrbanthDlg dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    ASSERT_EQ(d.Text(id::kWorkName), "Demo beige");
    EXPECT_TRUE(d.Screenshot("standard_window_demo_work.png"));
    d.Click(id::kCalculation);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{}) << "the job was refused";
    calc::WaitCalcWorker();
    for (int tick = 0; tick < 10 && dlg.Calc().Active(); ++tick) ASSERT_TRUE(d.FireTimer(kPollTimerId));
    EXPECT_FALSE(dlg.Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
    const core::OutputRecord& best = core::OutputTable[0];
    EXPECT_LT(best.ColourValues[3][3], 0.5) << "candidate 1 matches the target at 45 degrees";
    std::vector<int> found(best.Formula.Ids, best.Formula.Ids + 3);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{demo_data::kBlack, 21, 28})) << "the formula the target was made from";
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_TRUE(d.Screenshot("standard_window_demo_candidates.png"));
    d.Click(id::kExit);
  });
}

// The candidate lists of every edition on five candidates around the demo work's formula (the
// calculation that makes them has a case of its own): the standard one from the window's
// Candidate button adopts its second candidate; the others show the same candidates, each in
// its own face.
TEST_F(StandardWindowDemoTest, TheCandidateListsOnTheDemoCandidates) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  PrepareDemoWork(/*batch=*/false);
  for (int n = 0; n < 2; ++n) {
    core::ClearTargetData(n);
    core::ClearOutputData(n);
    core::ClearHistoryData(n);
  }
  core::CurrentWork = 0;
  COrbanthDlg::Hooks hooks = Hooks();
  hooks.loads.work_data = calc::SystemStartupLoads().work_data;
  hooks.confirm = [] { return true; };
  COrbanthDlg dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    ASSERT_NE(core::CurrentOutput, 1);
    ASSERT_NE(core::OutputTable[4].Formula.Ids[0], -1) << "the five candidates were read";
    testkit::OnNextModal([](testkit::Driver& list) {
      EXPECT_TRUE(list.Screenshot("candidate_demo_standard.png"));
      list.Click(gui::candidates::cand::kSelect[1]);
      list.Click(platform::ui::IDOK);
    });
    d.Click(id::kCandidate);
    d.Click(id::kExit);
  });
  EXPECT_EQ(core::CurrentOutput, 1);
  EXPECT_EQ(core::WorkTable[0].SelectedOutput, 1);
  for (int s = 0; s < core::kGroupedSlots; ++s)
    EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[s], core::OutputTable[1].Formula.Ids[s]) << s;

  core::CandidateDialogMode = 0;
  core::CurrentIndicator = 1;
  const auto shoot = [](platform::ui::Dialog& list, const char* file) {
    testkit::RunModal(list, [&](testkit::Driver& l) {
      EXPECT_TRUE(l.Screenshot(file));
      l.CloseBox();
    });
  };
  gui::candidates::CZQCandidateByk tablet;
  shoot(tablet, "candidate_demo_tablet.png");
  gui::candidates::CZQCandidateQd command_file;
  shoot(command_file, "candidate_demo_command_file.png");
  gui::candidates::CZQCandidateWpx weighing;
  shoot(weighing, "candidate_demo_weighing.png");
  gui::candidates::CZQCandidate2 eight_language;
  shoot(eight_language, "candidate_demo_eight_language.png");
  core::CurrentIndicator = 0;
}

// The Tolerance button on the demo work: the extended editor with each chart page it has, then
// the tolerance editor of the command-file window on the same work; a screenshot of each.
TEST_F(StandardWindowDemoTest, ToleranceEditorsOnTheDemoWork) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  core::ClearTargetData(0);
  core::CurrentWork = 0;
  COrbanthDlg::Hooks hooks = Hooks();
  hooks.loads.work_data = calc::SystemStartupLoads().work_data;
  COrbanthDlg dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FinishStartup(d, dlg);
    testkit::OnNextModal([](testkit::Driver& t) {
      for (const auto& [id, text] : {std::pair{1385, "1.2"}, {1386, "1.0"}, {1388, "0.8"}, {1391, "0.7"}}) {
        t.Type(id, text);
        t.Focus(1395);
      }
      t.Paint();
      EXPECT_TRUE(t.Screenshot("tolerance_demo_extended_tolerance_page.png"));
      t.Click(1615);  // "DE"
      t.Paint();
      EXPECT_TRUE(t.Screenshot("tolerance_demo_extended_de_page.png"));
      t.Click(1623);  // "DE(Ratio)"
      t.Paint();
      EXPECT_TRUE(t.Screenshot("tolerance_demo_extended_ratio_page.png"));
      t.Type(1387, "0.9");
      t.Enter();
    });
    d.Click(id::kTolerance);
    d.Click(id::kExit);
  });
  EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaEab[0], 1.2f);
  EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaE94[0], 0.9f) << "typed, then Enter";
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaECmc[0], 1.0f) << "stored with the work";

  testkit::OnNextModal([](testkit::Driver& t) {
    t.Paint();
    EXPECT_TRUE(t.Screenshot("tolerance_demo_editor.png"));
    t.Click(2);
  });
  EXPECT_EQ(gui::tolerance::EditWorkTolerance(0), 2);
}

}  // namespace
}  // namespace app
