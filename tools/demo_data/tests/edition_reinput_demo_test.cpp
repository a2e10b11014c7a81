// The eight-language edition's three-coat and slot Re-Input faces on the demo colorants: the
// formula lines with their colour strips, the layers' totals, and screenshots for a person to
// look at (the demo folder has no pictures, so each face is drawn).

#include <gtest/gtest.h>

#include <string>

#include "app/standard/tests/standard_window_fixture.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/weighing/rdm_weighing.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/testkit/driver.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace reinput = gui::reinput;

class EditionReinputDemoTest : public standard_testing::StandardWindowTest {
 protected:
  void SetUp() override {
    StandardWindowTest::SetUp();
    std::string error;
    ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
    core::EditionCode = 5;
    core::CurrentLanguage = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::WorkTable[0].CorrectionType = 0;
  }
  void TearDown() override {
    core::EditionCode = core::kDefaultEditionCode;
    StandardWindowTest::TearDown();
  }
  // The colour of a strip's middle, where its highlight is.
  static bool Coloured(platform::gfx::Color c) { return c != platform::gfx::RGB(0, 0, 0); }
};

TEST_F(EditionReinputDemoTest, ThreeCoatFaceShowsEachLayer) {
  core::WorkTable[0].CoatType = 4;
  core::ClearReinputExchange();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  ASSERT_GE(f.absorption.size(), 3u);
  x.ids[0] = f.absorption[0].first, x.amounts[0] = 6.0;
  x.ids[1] = f.absorption[1].first, x.amounts[1] = 14.0;
  x.ids[core::kFlopSlot0] = demo_data::kWhite, x.amounts[core::kFlopSlot0] = 60.0;
  x.ids[4] = f.absorption[2].first, x.amounts[4] = 12.0;
  x.ids[5] = f.absorption[0].first, x.amounts[5] = 3.0;
  x.totals[2] = 150.0;  // the top layer's final weight
  x.totals[5] = 400.0;  // the base layer's
  reinput::Reinput3C dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Text(reinput::ids::kRowEdit[0]), "  24.000");
    EXPECT_EQ(d.Text(reinput::ids::kFaceBaseWeights[1]), "  80.000");
    EXPECT_EQ(d.Text(reinput::ids::kTopWeights[1]), " 127.500");
    // Row 0's strip beside its line, none beside the empty line 2.
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 12)));
    EXPECT_FALSE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 52)));
    EXPECT_TRUE(d.Screenshot("demo_reinput_three_coat_face.png"));
    d.Escape();
  });
}

TEST_F(EditionReinputDemoTest, SlotFaceShowsBothLayersInOneList) {
  core::WorkTable[0].CoatType = 108;
  core::ClearReinputSlotExchange();
  core::ReinputSlotExchangeRecord& x = core::ReinputSlotExchange;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  const int rows[4][3] = {{f.absorption[0].first, 0, 0},
                          {demo_data::kWhite, 3, 0},
                          {f.absorption[1].first, 0, 1},
                          {f.absorption[2].first, 0, 1}};
  const double amounts[4] = {10.0, 50.0, 8.0, 4.0};
  for (int r = 0; r < 4; ++r) {
    x.ids[r] = static_cast<std::int16_t>(rows[r][0]);
    x.classes[r] = static_cast<std::uint8_t>(rows[r][1]);
    x.layers[r] = static_cast<std::uint8_t>(rows[r][2]);
    x.amounts[r] = amounts[r];
  }
  x.totals[2] = 100.0, x.totals[5] = 300.0;
  reinput::CReinput7 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Text(reinput::ids::kRowEdit[1]), " 150.000");
    EXPECT_EQ(d.Text(reinput::ids::kLayerToggle0 + 2), "T");
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kSlotList, 16, 14)));
    EXPECT_TRUE(d.Screenshot("demo_reinput_slot_face.png"));
    d.Escape();
  });
}

// The standard entry's sheet: a strip beside each filled line, none beside an empty one.
TEST_F(EditionReinputDemoTest, StandardSheetShowsTheColourStrips) {
  core::EditionCode = core::kDefaultEditionCode;
  core::WorkTable[0].CoatType = 3;  // solid: the absorption colorants' solid set
  core::ClearReinputExchange();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  x.ids[0] = f.absorption[1].first, x.amounts[0] = 20.0;
  x.ids[core::kFlopSlot0] = demo_data::kWhite, x.amounts[core::kFlopSlot0] = 80.0;
  x.totals[2] = 100.0;
  reinput::CReinput dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 14)));
    EXPECT_FALSE(Coloured(d.Pixel(reinput::ids::kPanels[0], 16, 40)));
    EXPECT_TRUE(Coloured(d.Pixel(reinput::ids::kPanels[3], 16, 14)));
    EXPECT_TRUE(d.Screenshot("demo_reinput_standard_strips.png"));
    d.Click(platform::ui::IDCANCEL);
  });
}

// The edition's weighing of a demo formula, completed by the double click (no scale is
// connected here): the steps with their colorants' swatches and the colour of the cup.
TEST_F(EditionReinputDemoTest, EditionWeighingOfADemoFormula) {
  core::WorkTable[0].CoatType = 0;
  core::CurrentScaleModel = 0;
  core::ClearWeighingJob();
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  int n = 0;
  for (const auto& [id, amount] : f.absorption) {
    core::WeighingComponent& c = core::WeighingJob.components[n];
    c.kind = core::kWeighAbsorption, c.colorant = id, c.slot = n, c.target_weight = amount * 2.0;
    ++n;
  }
  core::WeighingJob.components[n] = {core::kWeighFlopControl, demo_data::kWhite, 0,
                                     core::kFlopSlot0,        f.white * 2.0,     0.0};
  core::WeighingJob.batch_quantity = 200.0;
  testkit::Prompts prompts;  // the scale check's message
  gui::weighing::RDMWeighing dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.DoubleClickAt({50, 70});
    d.Paint();
    EXPECT_EQ(dlg.Run().Step(), n + 2);
    EXPECT_TRUE(Coloured(d.Pixel(gui::weighing::ids::kStepTable, 60, 40)));
    EXPECT_TRUE(d.Screenshot("demo_edition_weighing.png"));
    d.Enter();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_DOUBLE_EQ(core::WeighingJob.components[0].weighed, f.absorption[0].second * 2.0);
}

// The standard weighing's colour check on a demo formula of which the white is weighed and
// the colorants only in part: the two appearances, the differences per angle and the chart.
TEST_F(EditionReinputDemoTest, StandardWeighingColourCheckOfAPartlyWeighedFormula) {
  core::EditionCode = core::kDefaultEditionCode;
  core::WorkTable[0].CoatType = 0;
  core::CurrentScaleModel = 0;
  core::ClearWeighingJob();
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  int n = 0;
  for (const auto& [id, amount] : f.absorption) {
    core::WeighingComponent& c = core::WeighingJob.components[n];
    c.kind = core::kWeighAbsorption, c.colorant = id, c.slot = n, c.target_weight = amount * 2.0;
    c.weighed = n == 0 ? amount * 2.0 : amount;  // the first colorant whole, the others half
    ++n;
  }
  core::WeighingJob.components[n] = {core::kWeighFlopControl, demo_data::kWhite, 0,
                                     core::kFlopSlot0,        f.white * 2.0,     f.white * 2.0};
  core::WeighingJob.batch_quantity = 200.0;
  testkit::Prompts prompts;  // the scale check's message
  gui::weighing::CWeighingDlg dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_TRUE(Coloured(d.Pixel(gui::weighing::ids::kColour, 60, 100)));   // the whole formula
    EXPECT_TRUE(Coloured(d.Pixel(gui::weighing::ids::kColour, 150, 100)));  // what is in the cup
    EXPECT_TRUE(d.Screenshot("demo_weighing_colour_check.png"));
    d.Click(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

}  // namespace
}  // namespace app
