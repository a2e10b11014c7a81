// Dialog 186 headless: the panels drawn from the stored results (map cells by level, the
// trial marker only with a trial), and the dialog on a small synthetic formula, screenshot.

#include "gui/selection/correction_risk_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "platform/gfx/canvas.h"
#include "platform/testkit/driver.h"

namespace gui::selection {
namespace {

namespace testkit = platform::testkit;
namespace gfx = platform::gfx;

class RiskPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(core::RiskMaps, 0, sizeof core::RiskMaps);
    std::memset(core::RiskDifferences, 0, sizeof core::RiskDifferences);
    core::RiskScale = 1.0;
    core::RiskTrialShown = false;
  }
  void TearDown() override { SetUp(); }
};

TEST_F(RiskPanelsTest, CellsTakeTheRampAndEmptyCellsStayBlack) {
  // Plane 0 at the first geometry: the right half at 10 (level 70.7, grey), the left empty.
  for (int i = 25; i < 50; ++i)
    for (int j = 0; j < 50; ++j) core::RiskMaps[0][0][i][j] = 5000.0f;
  // Plane 1 at the second geometry: the value 0.2 everywhere, level 10: the ramp's (0, 0, 150).
  for (auto& row : core::RiskMaps[1][1])
    for (float& v : row) v = 100.0f;
  // A trial at Da* = Db* = 0.53 of a half-width 1: 265 logical units right and up.
  core::RiskDifferences[1][0][1] = core::RiskDifferences[1][0][2] = 0.53;
  gfx::Image image = gfx::Image::Create(2200, 1600);
  {
    gfx::Canvas dc(image);
    DrawRiskPanels(dc, 2200, 1600);
  }
  // Panel (row 0, column 0) is centred at (220, 267); 500 logical units are 200 x 234 pixels.
  EXPECT_EQ(image.GetPixel(220 + 126, 267 - 60), gfx::RGB(150, 150, 150));
  EXPECT_EQ(image.GetPixel(220 - 126, 267 - 60), gfx::RGB(0, 0, 0));
  // Panel (row 1, column 1) at (660, 800).
  EXPECT_EQ(image.GetPixel(660 + 74, 800 + 34), gfx::RGB(0, 0, 150));
  // No trial: no marker over the map. With one its circle is filled white (beside the line
  // from its centre to the origin).
  EXPECT_EQ(image.GetPixel(329, 143), gfx::RGB(150, 150, 150));
  core::RiskTrialShown = true;
  {
    gfx::Canvas dc(image);
    DrawRiskPanels(dc, 2200, 1600);
  }
  EXPECT_EQ(image.GetPixel(329, 143), gfx::RGB(255, 255, 255));
}

class RiskDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::testing::BuildKnownState();
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 0;
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    core::WorkRecord& w = core::WorkTable[0];
    w.SubstrateSpectra = engine::testing::Filled(0.8);
    for (int s = 0; s < core::kGroupedSlots; ++s) core::RiskFormula.Ids[s] = -1, core::RiskFormula.Amounts[s] = 0;
    core::RiskFormula.Ids[0] = engine::testing::kBlue, core::RiskFormula.Amounts[0] = 0.6;
    core::RiskFormula.Ids[1] = engine::testing::kRed, core::RiskFormula.Amounts[1] = 0.3;
    core::RiskFormula.Ids[core::kMetallicSlot0] = engine::testing::kAluminium;
    core::RiskFormula.Amounts[core::kMetallicSlot0] = 1.0;
    core::GroupedFormula target = core::RiskFormula;
    target.Amounts[0] = 0.62;
    engine::SimulateFormulaReflectance(engine::GroupsOf(target), w.TargetSpectra, w.SubstrateSpectra);
    core::GroupedFormula trial = core::RiskFormula;
    trial.Amounts[1] = 0.31;
    engine::SimulateFormulaReflectance(engine::GroupsOf(trial), core::HistoryTable[0].TrialSpectra, w.SubstrateSpectra);
    core::CurrentHistoryStep = 1;
  }
  void TearDown() override {
    engine::testing::ResetAll();
    core::CurrentHistoryStep = -1;
  }
};

TEST_F(RiskDialogTest, OpensOnTheComputedRiskAndReturnCloses) {
  CZQRISK dialog;
  const int result = testkit::RunModal(dialog, [](testkit::Driver& d) {
    EXPECT_TRUE(core::RiskTrialShown);
    EXPECT_GT(core::RiskScale, 0.0);
    EXPECT_TRUE(d.Screenshot("correction_risk_186.png"));
    d.Click(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

}  // namespace
}  // namespace gui::selection
