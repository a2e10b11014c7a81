// The five-language main window on the demo data folder: work 0 with candidates around the
// demo target and a measured first batch, the window's pictures drawn for the occasion (the
// demo folder has none), a REMAKE correction run in the window, and screenshots for a person
// to look at. A program of its own, since the demo folder's colorant set replaces the one the
// window's other tests share.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "app/editions/five_language/qf_window.h"
#include "app/editions/standard/tests/standard_window_fixture.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;
namespace gfx = platform::gfx;

class QfWindowDemoTest : public StandardWindowTest {};

// The installation's pictures: the face with its hot spots labelled, and the four lights.
void DrawEditionPictures() {
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\TL_OSD"));
  gfx::Image face = gfx::Image::Create(1200, 660);
  {
    gfx::Canvas dc(face);
    dc.FillSolidRect(gfx::Rect{0, 0, 1200, 660}, gfx::RGB(24, 26, 34));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SelectFont(gfx::Font::Create(14, 0, 0, 0, gfx::FW_BOLD, false, false, false, gfx::ANSI_CHARSET, "Arial"));
    for (const gui::ClickArea& spot : kQfHotSpots) {
      const gui::ClickRect& r = spot.rect;
      if (spot.caption.empty()) continue;
      dc.FillSolidRect(gfx::Rect{r.left, r.top, r.right + 1, r.bottom + 1}, gfx::RGB(60, 66, 84));
      dc.SetTextColor(gfx::RGB(230, 230, 230));
      gfx::Rect text{r.left, r.top, r.right + 1, r.bottom + 1};
      dc.DrawText(spot.caption, text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    }
    dc.Flush();
  }
  ASSERT_TRUE(face.Save(platform::fs::HostPath("C:\\Corvane\\TL_OSD\\VLD_MAIN_E.bmp")));
  const gfx::Color lights[] = {gfx::RGB(90, 90, 90), gfx::RGB(220, 40, 40), gfx::RGB(230, 200, 30),
                               gfx::RGB(40, 200, 70)};
  const char* names[] = {"WN.bmp", "W1.bmp", "W2.bmp", "W3.bmp"};
  for (int i = 0; i < 4; ++i) {
    gfx::Image light = gfx::Image::Create(60, 60);
    light.Fill(gfx::RGB(39, 37, 40));
    light.FillRect(12, 12, 48, 48, lights[i]);
    ASSERT_TRUE(light.Save(platform::fs::HostPath(std::string("C:\\Corvane\\TL_OSD\\") + names[i])));
  }
}

// Work 0 as the generator wrote it, with five candidates around its formula and a first
// batch mixed from candidate 1 a little too strong, measured.
void PrepareDemoWork() {
  core::ClearTargetData(0);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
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
      const core::ColourTriple t = core::SpectrumToLab(w.TargetSpectra[g]);
      const core::ColourTriple s = core::SpectrumToLab(spectra[g]);
      for (int k = 0; k < 3; ++k) values[g][k] = s[k] - t[k];
      values[g][3] = std::sqrt(values[g][0] * values[g][0] + values[g][1] * values[g][1] + values[g][2] * values[g][2]);
    }
  };
  const demo_data::SolidFormula& target = demo_data::TargetFormula();
  for (int c = 0; c < 5; ++c) {
    demo_data::SolidFormula f = target;
    for (std::size_t i = 0; i < f.absorption.size(); ++i) f.absorption[i].second *= 1.0 + 0.04 * (c - 2.0 * (i % 2));
    core::OutputRecord& o = core::OutputTable[c];
    fill(f, o.Formula, o.PredictedSpectra, o.ColourValues);
    database::OutputCoatType(o) = 3;
  }
  demo_data::SolidFormula made = target;
  for (auto& [id, amount] : made.absorption) amount *= 1.15;
  core::HistoryRecord& h = core::HistoryTable[0];
  fill(made, h.Formula, h.TrialSpectra, h.ColourValues);
  h.Formula = core::OutputTable[1].Formula;
  h.TrialKind = 2;
  StepSourceCandidate(h) = 1;
  engine::WeightBeforeAdding(h) = engine::FinalWeight(h) = 500.0;
  engine::BatchSize(w) = 500.0;
  w.CorrectionAutoMode = 0;  // corrected in the window
  w.CorrectionType = 0;      // REMAKE
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
}

TEST_F(QfWindowDemoTest, DemoWorkShownGradedAndCorrectedInTheWindow) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  DrawEditionPictures();
  PrepareDemoWork();
  WriteText(core::DataFolder + "\\DataBase\\DataBaseInfo.txt", "DB\r\n2026/12/28 16:00\r\n");
  core::CurrentLanguage = 0;
  core::CurrentPaintSystem = 0;
  core::CurrentIndicator = 0;
  core::CurrentWork = 0;

  COrbanthDlgQF::Hooks hooks;
  hooks.startup = [] { calc::SystemStartupLoads().work_data(std::stop_token{}); };
  hooks.confirm = [] { return true; };
  COrbanthDlgQF dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(d.Text(qf_ids::kWorkName), "Demo beige");
    EXPECT_TRUE(d.Screenshot("qf_window_demo_trial.png"));

    d.LeftClickAt({160, 570});  // Calculation on the measured batch
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    const core::HistoryRecord& corrected = core::HistoryTable[1];
    EXPECT_EQ(corrected.TrialKind, 1);
    // The damped REMAKE of a solid sums to the work's ratio (100 % without one).
    ASSERT_EQ(core::WorkTable[0].CoatType, 3);
    const double ratio = engine::JobRatioPercent(core::WorkTable[0]);
    const double after =
        std::accumulate(std::begin(corrected.Formula.Amounts), std::end(corrected.Formula.Amounts), 0.0);
    EXPECT_NEAR(after, ratio == 0.0 ? 100.0 : ratio, 1e-6);
    EXPECT_NE(corrected.Formula.Amounts[0], core::HistoryTable[0].Formula.Amounts[0]);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("qf_window_demo_corrected.png"));

    // The candidates in the percentage style.
    core::CurrentIndicator = 1;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 2;
    dlg.Invalidate();
    d.Paint();
    EXPECT_TRUE(d.Screenshot("qf_window_demo_candidate.png"));
    d.LeftClickAt({400, 620});  // Exit
  });
  core::CurrentIndicator = 0;
}

// The edition copy of the demo folder holds database entries near the demo target: Search on
// the demo work finds them, without the "Nothing Data." an empty database gives.
TEST_F(QfWindowDemoTest, SearchFindsTheEditionCopysDatabaseEntry) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  ASSERT_TRUE(demo_data::CopyToEditionFolders(error)) << error;
  core::DataFolder = "C:\\OSD_Plastic";
  core::BuildDataPaths();
  core::CurrentLanguage = 0;
  core::CurrentWork = 0;
  COrbanthDlgQF::Hooks hooks;
  hooks.startup = [] {
    const calc::StartupLoads loads = calc::SystemStartupLoads();
    loads.work_data(std::stop_token{});
    loads.database_index(std::stop_token{});
  };
  hooks.confirm = [] { return true; };
  COrbanthDlgQF dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    ASSERT_EQ(d.Text(qf_ids::kWorkName), "Demo beige");
    d.LeftClickAt({90, 577});  // Search
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
    const core::GroupedFormula& hit = core::OutputTable[0].Formula;
    ASSERT_EQ(hit.Ids[1], 21) << "the entry's yellow";
    EXPECT_NEAR(hit.Amounts[1], 8.6, 1e-6);
    EXPECT_NEAR(std::accumulate(std::begin(hit.Amounts), std::end(hit.Amounts), 0.0), 100.0, 1e-6);
    d.LeftClickAt({400, 620});  // Exit
  });
}

}  // namespace
}  // namespace app
