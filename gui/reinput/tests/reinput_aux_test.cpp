// The other-materials entry of one layer: the rows a layer code edits, its totals, the three
// commits, Data Clear, and the hand-back to the Re-Input dialog that opened it.

#include "gui/reinput/reinput_aux.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/testkit/driver.h"

namespace gui::reinput {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

core::ReinputExchangeRecord Record() {
  core::ClearReinputExchange();
  core::ReinputExchangeRecord x = core::ReinputExchange;
  for (int m = 0; m < 10; ++m) x.additive_ids[m] = m < 3 || m == 6 ? m : -1;
  x.additive_amounts[0] = 4.0f, x.additive_amounts[1] = 6.0f, x.additive_amounts[2] = 2.0f;
  x.additive_amounts[6] = 5.0f;
  x.totals[2] = 200.0;  // top final weight
  x.totals[5] = 100.0;  // base final weight
  return x;
}

TEST(AuxRules, QuantityRowsUseTheirLayersFinalWeightAndOkWithoutEditsKeepsThePercents) {
  core::ReinputExchangeRecord x = Record();
  AuxRules rules;
  rules.Load(x, {1, 2}, false, 0, nullptr);  // three-coat top, quantity entry
  EXPECT_FALSE(rules.Edited(0));
  EXPECT_TRUE(rules.Edited(6));
  EXPECT_DOUBLE_EQ(rules.Value(0), 4.0);   // 4 % of the base's 100
  EXPECT_DOUBLE_EQ(rules.Value(6), 10.0);  // 5 % of the top's 200
  rules.Commit(x);
  EXPECT_FLOAT_EQ(x.additive_amounts[0], 4.0f);
  EXPECT_FLOAT_EQ(x.additive_amounts[6], 5.0f);
}

TEST(AuxRules, TotalsFollowTheRows) {
  core::ReinputExchangeRecord x = Record();
  x.colour_totals[0] = 80.0;
  AuxRules rules;
  rules.Load(x, {0, 0}, false, 0, nullptr);
  rules.CommitRow(2, 2.5);
  EXPECT_DOUBLE_EQ(rules.OtherTotal(), 4 + 6 + 2.5 + 5);
  EXPECT_DOUBLE_EQ(rules.FinalWeight(), 80 + 17.5);
  rules.DeleteRow(5);  // empty: nothing
  EXPECT_DOUBLE_EQ(rules.OtherTotal(), 17.5);
  rules.DeleteRow(1);
  EXPECT_DOUBLE_EQ(rules.OtherTotal(), 11.5);
  rules.Commit(x);
  EXPECT_EQ(x.additive_ids[1], -1);
  EXPECT_FLOAT_EQ(x.additive_amounts[2], 2.5f);
  EXPECT_DOUBLE_EQ(x.totals[1], 11.5);
  EXPECT_DOUBLE_EQ(x.totals[2], 91.5);
}

TEST(AuxRules, AppendSharesOfTheBatchAndOnlyFilledRowsCount) {
  {
    core::ReinputExchangeRecord x = Record();
    x.colour_totals[0] = 60.0;
    x.additive_additions[0] = 10.0f, x.additive_additions[1] = 30.0f;
    AuxRules rules;
    rules.Load(x, {0, 0}, true, 0, nullptr);  // the first batch: additions over 60 + 40
    EXPECT_EQ(rules.EntryMode(), 1);
    rules.Commit(x);
    EXPECT_FLOAT_EQ(x.additive_amounts[0], 10.0f);
    EXPECT_FLOAT_EQ(x.additive_amounts[1], 30.0f);
    EXPECT_FLOAT_EQ(x.additive_amounts[2], 0.0f);
  }
  {
    // A later trial adds to the previous batch; an empty row's old percent counts nothing.
    core::ReinputExchangeRecord x = Record();
    x.colour_totals[0] = 150.0;
    x.totals[0] = 200.0;  // before adding
    x.additive_ids[1] = -1;
    x.additive_additions[0] = 10.0f;
    const float previous[10] = {20.0f, 50.0f, 5.0f};
    AuxRules rules;
    rules.Load(x, {0, 0}, true, 2, previous);
    rules.CommitRow(0, 10);
    EXPECT_DOUBLE_EQ(rules.FinalWeight(), 150.0 + (40 + 10) + 10);  // row 2: 5 % of 200
    rules.Commit(x);
    EXPECT_NEAR(x.additive_amounts[0], 50.0 / 210 * 100, 1e-4);
    EXPECT_FLOAT_EQ(x.additive_amounts[1], 0.0f);
  }
}

TEST(AuxRules, DataClearEmptiesTheLayersRowsAndTakesItsOtherMaterialsOff) {
  core::ReinputExchangeRecord x = Record();
  x.totals[4] = 8.0, x.totals[5] = 100.0;
  x.totals[1] = 5.0;
  AuxRules rules;
  rules.Load(x, {0, 5}, false, 0, nullptr);  // double-complex base: rows 1-5
  rules.DataClear(x);
  EXPECT_EQ(x.additive_ids[0], -1);
  EXPECT_EQ(x.additive_ids[6], 6);  // the top's row stays
  EXPECT_DOUBLE_EQ(x.totals[5], 92.0);
  EXPECT_DOUBLE_EQ(x.totals[4], 0.0);
  EXPECT_DOUBLE_EQ(x.totals[1], 5.0);
}

class ReinputAuxDialogTest : public gui::testing::DriveRootTest {
 protected:
  testkit::Prompts prompts_;
};

TEST_F(ReinputAuxDialogTest, TheTopLayersOtherMaterialsReachTheThreeCoatDialog) {
  core::CurrentWork = 1;
  core::CurrentHistoryStep = 0;
  core::WorkTable[1].CoatType = 4;
  core::WorkTable[1].CorrectionType = 0;
  std::snprintf(core::ColorantName[3][6], 64, "Thinner");
  core::ReinputExchange = Record();
  core::ReinputExchange.ids[core::kMetallicSlot0] = 1, core::ReinputExchange.amounts[core::kMetallicSlot0] = 40.0;
  core::ReinputExchange.totals[2] = 45.0;
  CReinput4 dlg;
  testkit::OnNextModal([&](testkit::Driver& aux) {
    EXPECT_FALSE(aux.Enabled(1163));  // the base's rows are not this layer's
    aux.Type(1171, "7");              // row 7
    aux.Leave(1171);
    EXPECT_EQ(aux.Text(1184), "  12.00");
    EXPECT_EQ(aux.Text(1185), "  52.00");  // 40 of colorant and 12 of other materials
    EXPECT_TRUE(aux.Screenshot("reinput_aux.png"));
    aux.Click(ui::IDOK);
  });
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(ids::kAuxTop);
    EXPECT_EQ(d.Text(ids::kTopWeights[kOtherMaterials]), "  12.00");
    EXPECT_EQ(d.Text(ids::kTopWeights[kFinalWeight]), "  52.00");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FLOAT_EQ(core::ReinputExchange.additive_amounts[7], 7.0f);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.totals[2], 52.0);
}

// The colour totals are the AUX buttons' alone: OK leaves what they hold.
TEST_F(ReinputAuxDialogTest, OkLeavesTheColourTotals) {
  core::CurrentWork = 1;
  core::CurrentHistoryStep = 0;
  core::WorkTable[1].CoatType = 4;
  core::WorkTable[1].CorrectionType = 0;
  core::ReinputExchange = Record();
  core::ReinputExchange.ids[core::kMetallicSlot0] = 1, core::ReinputExchange.amounts[core::kMetallicSlot0] = 40.0;
  core::ReinputExchange.colour_totals[0] = 7.0;
  core::ReinputExchange.colour_totals[1] = 8.0;
  CReinput4 dlg;
  EXPECT_EQ(testkit::RunModal(dlg, [&](testkit::Driver& d) { d.Click(ui::IDOK); }), ui::IDOK);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.colour_totals[0], 7.0);
  EXPECT_DOUBLE_EQ(core::ReinputExchange.colour_totals[1], 8.0);
}

// Every filled row of the list has its colour strip beside it, the base's rows too when the
// top layer is edited.
TEST_F(ReinputAuxDialogTest, FilledRowsShowTheirColourStrips) {
  core::CurrentWork = 1;
  core::CurrentHistoryStep = 0;
  core::WorkTable[1].CorrectionType = 0;
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  // The display colours of 400 to 700 nm under the default light.
  const core::SettingsRecord settings = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.WavelengthRange[0] = 400, core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  const core::AngleSpectra kept = core::FfLevelSpectraW[6][0];
  for (auto& g : core::FfLevelSpectraW[6][0]) g.fill(0.8);
  core::ReinputExchange = Record();
  core::ReinputExchange.additive_ids[1] = 6;
  core::ReinputAuxArgs = {0, 2};  // the three-coat top: row 2 belongs to the base
  ReinputAux dlg;
  int strip = 0, beside = 0;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    for (int y = 2; y < 60; ++y) {  // below the frame's edge
      strip = std::max(strip, platform::gfx::GetGValue(d.Pixel(1169, 15, y)));
      beside = std::max(beside, platform::gfx::GetGValue(d.Pixel(1169, 2, y)));
    }
    d.Click(ui::IDCANCEL);
  });
  core::FfLevelSpectraW[6][0] = kept;
  core::SettingsBlock = settings;
  EXPECT_GT(strip, 100);
  EXPECT_EQ(beside, 0);
}

}  // namespace
}  // namespace gui::reinput
