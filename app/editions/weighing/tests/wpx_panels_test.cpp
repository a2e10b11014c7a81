// The weighing edition's panels on a recording canvas: the formula panel's weight bases and row
// weights by view, mixing method and amount mode, its four layouts' rows, labels, boxes and
// numbering, the text and spray lines and the solid labels; the summary's labels and match
// gauge; the history chart's scale, step labels and bars; the version panel; the coat-type step.
#include "app/editions/weighing/wpx_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions/weighing/wpx_click_areas.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace app {
namespace {

namespace gfx = platform::gfx;
namespace panels = gui::panels;
using gui::testing::Drawing;

// Puts known formulas, weights and names into the global tables, has the Wpx functions turn them
// into views, and paints those views on recording canvases whose calls are then searched for
// texts, fills and colours at exact positions. Some tests skip the tables, filling a view by hand
// or calling a plain function for scores, scales and the next mode or coat type. The expected
// coordinates encode the row heights and box offsets, so a layout change shows up as a text
// missing from its place. The global state is set anew before each fixture test and largely reset
// after it.
constexpr gfx::Rect kPanel{0, 0, 425, 631};

// Work 4 and output 0 are the subjects of these tests, with W() and Candidate() as short names for
// them. A test sets the candidate's coat type and formula, optionally a history step, and calls
// Paint.
class WpxPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClearWorkSlot(kWork);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    for (auto& h : core::HistoryTable) core::ClearHistoryStep(h);
    // Blanking follows the clearing, so a test starts with no colorant in any slot and with the
    // free coat type -1.
    Blank(Candidate());
    core::CurrentWork = kWork;
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentWeightDecimals = 0;
    core::CurrentPaintSystem = 0;
    core::AmountDisplayMode = 0;
    core::CalcActivityState = 0;
    core::MeasureConditions.GeometryCount = 6;
    // The four quantities 400, 600, 800 and 200 all differ, so an expected weight shows which of
    // them was used as the base.
    core::DefaultBatchQuantity[0] = 400.0f;
    core::DefaultBatchQuantity[1] = 600.0f;
    engine::BatchSize(W()) = 800.0;
    engine::BaseBatchSize(W()) = 200.0;
    // Names get a three-character prefix that the panel leaves out: XX-C0N1 is printed as C0N1.
    // The C and N numbers let an expected row show which category and id it was drawn from.
    for (int c = 0; c < core::kColorantCategories; ++c)
      for (int id = 0; id < 20; ++id) Name(c, id, "XX-C" + std::to_string(c) + "N" + std::to_string(id));
  }
  void TearDown() override {
    // The tables are global and outlive the test, so what was put into them must not reach the
    // next one.
    core::ClearWorkSlot(kWork);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = 0;
    core::AmountDisplayMode = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentWeightDecimals = 0;
    core::MeasureConditions.GeometryCount = 0;
    core::DefaultBatchQuantity[0] = 0;
    core::DefaultBatchQuantity[1] = 0;
  }
  // The slot is not 0, so code that read work 0 instead of the work it was given would show here.
  static constexpr int kWork = 4;
  static core::WorkRecord& W() { return core::WorkTable[kWork]; }
  static core::OutputRecord& Candidate() { return core::OutputTable[0]; }
  static void Name(int category, int id, const std::string& name) {
    // The field is zeroed first because the copy below brings no terminator. The name must be
    // shorter than the field.
    std::memset(core::ColorantName[category][id], 0, sizeof core::ColorantName[category][id]);
    std::memcpy(core::ColorantName[category][id], name.data(), name.size());
  }
  static void Blank(core::OutputRecord& o) {
    // -1 marks an empty slot. 0 would not do, as it is a real colorant id that the candy test
    // uses.
    for (auto& id : o.Formula.Ids) id = -1;
    for (auto& id : o.Slots.Ids) id = -1;
    for (auto& id : o.ExtraIds) id = -1;
    o.OutputMark1 = -1;
  }
  static void Slot(core::SlotFormula& f, int slot, int id, int layer, int cls, double percent) {
    f.Ids[slot] = static_cast<std::int16_t>(id);
    f.Layers[slot] = static_cast<std::uint8_t>(layer);
    f.Classes[slot] = static_cast<std::uint8_t>(cls);
    f.Amounts[slot] = percent;
  }
  // The panel of the shown formula as the window draws it.
  static Drawing Paint(panels::WeighingFormulaDrawn* drawn = nullptr) {
    // The same code selects the layout and fills the view, so the two cannot disagree about the
    // coat type.
    const int code = WpxShownCoatCode(kWork);
    const panels::WeighingFormulaLayout* layout = panels::WeighingFormulaLayoutFor(code);
    EXPECT_NE(layout, nullptr) << code;
    auto dc = gfx::Canvas::Recording({425, 631});
    const auto d = panels::PaintWeighingFormulaPanel(*dc, kPanel, *layout, WpxFormulaView(kWork, code));
    if (drawn) *drawn = d;
    return Drawing(dc->Calls());
  }
  static std::vector<std::string> RowsAtX(const Drawing& d, int x) {
    std::vector<std::string> out;
    // Rows are picked by their x, which is 57 in the two-coat layout and 58 in the others. Coat
    // labels also stand at x 58 and are returned along with the rows.
    for (const auto& t : d.texts)
      if (t.x == x) out.push_back(std::to_string(t.y) + " " + t.text);
    return out;
  }
};

TEST_F(WpxPanelsTest, BlockBasesFollowTheViewTheMixingMethodAndTheAmountMode) {
  core::HistoryRecord& step = core::HistoryTable[2];
  engine::FinalWeight(step) = 700.0;
  engine::BaseFinalWeight(step) = 300.0;
  // Per 1000 g (mode 1) overrides everything. Otherwise a step uses its own final weights, 300 and
  // 700 when layered and 700 twice when not, whatever the mixing method. In the candidate view
  // mixing method 1 takes the default quantities 400 and 600, while method 0 takes the work's 200
  // and 800, or 800 twice without layers.
  const struct {
    int step, mix, mode;
    bool layered;
    double first, second;
  } cases[] = {
      {-1, 0, 0, false, 800, 800}, {-1, 0, 0, true, 200, 800},    {-1, 1, 0, false, 400, 600},
      {-1, 1, 2, true, 400, 600},  {2, 0, 0, false, 700, 700},    {2, 1, 2, true, 300, 700},
      {2, 0, 1, true, 1000, 1000}, {-1, 1, 1, false, 1000, 1000},
  };
  for (const auto& c : cases) {
    core::CurrentHistoryStep = c.step;
    core::CurrentCorrectionMix = c.mix;
    core::AmountDisplayMode = c.mode;
    const auto b = WpxBlockBases(kWork, c.layered);
    EXPECT_EQ(b[0], c.first) << c.step << " " << c.mix << " " << c.mode << " " << c.layered;
    EXPECT_EQ(b[1], c.second) << c.step << " " << c.mix << " " << c.mode << " " << c.layered;
  }
}

// The painter follows the candidate's coat type in the candidate view, the work's on a step;
// a free coat type (-1) on either side draws the two-coat panel.
TEST_F(WpxPanelsTest, ShownCoatCodeFromTheCandidateOrTheWork) {
  // The third and fourth rows differ in the step alone: the same work coat 4 gives way to the
  // candidate in one and wins in the other.
  const struct {
    int step, work_coat, candidate_coat, shown;
  } cases[] = {{-1, 4, 6, 6}, {-1, 4, -1, 0}, {1, 4, 6, 4}, {1, -1, 6, 0}, {1, 108, -1, 108}};
  for (const auto& c : cases) {
    core::CurrentHistoryStep = c.step;
    W().CoatType = c.work_coat;
    Candidate().OutputMark1 = static_cast<std::int16_t>(c.candidate_coat);
    EXPECT_EQ(WpxShownCoatCode(kWork), c.shown) << c.step << " " << c.work_coat << " " << c.candidate_coat;
  }
}

// The history chart's strips read the work's steps also while a candidate is shown.
TEST_F(WpxPanelsTest, HistoryViewCarriesTheStepsMarksInTheCandidateView) {
  // Steps 0 and 2 are both trials and differ in the measured mark, while step 1 stays empty. A
  // view that shifted the columns or skipped the empty step would be noticed.
  core::HistoryTable[0].TrialKind = 2, core::HistoryTable[0].StepInt16 = 1;
  core::HistoryTable[2].TrialKind = 2, core::HistoryTable[2].StepInt16 = 0;
  // Neither -1 nor 3 is a step with marks, so the columns cannot come from the step being shown.
  for (const int shown : {-1, 3}) {
    core::CurrentHistoryStep = shown;
    const panels::WeighingHistoryView v = WpxHistoryView(kWork);
    EXPECT_EQ(v.columns[0].kind, 2) << shown;
    EXPECT_EQ(v.columns[0].measured, 1) << shown;
    EXPECT_EQ(v.columns[1].kind, 0) << shown;
    EXPECT_EQ(v.columns[2].kind, 2) << shown;
    EXPECT_EQ(v.columns[2].measured, 0) << shown;
  }
}

TEST_F(WpxPanelsTest, RowsSkipEmptySlotsAndCarryTheirSwatchesTheHeaderNamesTheView) {
  Candidate().OutputMark1 = 0;
  Candidate().Formula.Ids[0] = 1, Candidate().Formula.Amounts[0] = 25.0;
  // Slots 1 and 2 stay empty. The row still follows directly at y 60 with number 02, and 75
  // percent of the 800 g is 600 g.
  Candidate().Formula.Ids[3] = 2, Candidate().Formula.Amounts[3] = 75.0;
  core::MeasureConditions.BandCount = 31;
  const Drawing d = Paint();
  EXPECT_EQ(RowsAtX(d, 57), (std::vector<std::string>{"40 01:C0N1                    200.0(g)",
                                                      "60 02:C0N2                    600.0(g)"}));
  // Outputs are numbered from 1 on the panel, so output 0 reads 01.
  EXPECT_TRUE(d.HasText("CANDIDATE :01"));
  // The swatches' first strips: trunc(20 (p + 0/80)) to trunc(20 (p + 1/80)) at x 10..40.
  int strips_on_row_2 = 0, strips_on_row_3 = 0;
  for (const auto& f : d.fills) {
    int l = 0, t = 0, r = 0, b = 0;
    // Fills outside the swatch column, x 10 to 40, are passed over, and so are calls that do not
    // parse as four numbers.
    if (std::sscanf(f.c_str(), "FillSolidRect(%d,%d,%d,%d", &l, &t, &r, &b) != 4 || l != 10 || r != 40) continue;
    if (t >= 40 && b <= 55) ++strips_on_row_2;
    if (t >= 60 && b <= 75) ++strips_on_row_3;
  }
  // A swatch covers 60 of the row's 80 strips. With 20 pixels to a row that is 60 / 80 * 20 = 15
  // pixels, hence the range from 40 to 55.
  EXPECT_EQ(strips_on_row_2, 60);
  EXPECT_EQ(strips_on_row_3, 60);
  // The box: TOTAL of the shown rows, CURRENT WEIGHT the work's quantity.
  EXPECT_EQ(d.TextsAt(310, 307).at(0).text, " 800.0(g)");
  // The two box lines agree here because the percentages add up to 100. They have different
  // sources, as the amount modes show.
  EXPECT_EQ(d.TextsAt(310, 332).at(0).text, " 800.0(g)");

  core::CurrentHistoryStep = 0;
  // Step 0 is the first batch and is shown as F, while later steps get a C and their number.
  EXPECT_TRUE(Paint().HasText("HISTORY    :F"));
  core::CurrentHistoryStep = 3;
  EXPECT_TRUE(Paint().HasText("HISTORY    :C3"));
}

// The two-coat box stands at y 300 whatever the rows, so with 15 colorants the last rows run
// under it; it lies over their swatches as it does over their text.
TEST_F(WpxPanelsTest, TwoCoatBoxLiesOverTheSwatchesOfRowsItReaches) {
  Candidate().OutputMark1 = 0;
  for (int k = 0; k < 15; ++k) Candidate().Formula.Ids[k] = k, Candidate().Formula.Amounts[k] = 5.0;
  auto dc = gfx::Canvas::Recording({425, 631});
  panels::PaintWeighingFormulaPanel(*dc, kPanel, panels::kWeighingTwoCoatLayout, WpxFormulaView(kWork, 0));
  // Row n starts at y 20n and the first colorant is on row 2, so y 305 falls into the swatch of
  // the fourteenth colorant, which would reach from 300 to 315. The box starts at 300, which makes
  // 305 its sixth pixel line.
  EXPECT_EQ(dc->GetPixel(20, 305), gfx::RGB(45, 45, 45)) << "the box's sixth strip, not row 15's swatch";
}

TEST_F(WpxPanelsTest, AmountModesShowBatchPer1000GramsOrTheStepsAdditions) {
  Candidate().OutputMark1 = 0;
  Candidate().Formula.Ids[0] = 1, Candidate().Formula.Amounts[0] = 40.0;
  // Slot 12 belongs to category 3, so id 3 is printed as C3N3. The slot, not the id, decides the
  // category.
  Candidate().Formula.Ids[12] = 3, Candidate().Formula.Amounts[12] = 60.0;
  panels::WeighingFormulaDrawn drawn;
  core::CurrentCorrectionMix = 1;
  core::AmountDisplayMode = 2;  // a candidate has no additions: every row 0, the default quantity
  Drawing d = Paint(&drawn);
  EXPECT_EQ(drawn.total[0], 0.0);
  EXPECT_EQ(d.TextsAt(57, 40).at(0).text, "01:C0N1                      0.0(g)");
  EXPECT_EQ(d.TextsAt(310, 332).at(0).text, " 400.0(g)");
  // The percentages 40 and 60 are now taken of 1000 g, and the current weight shows the same 1000
  // instead of a stored quantity.
  core::AmountDisplayMode = 1;
  d = Paint(&drawn);
  EXPECT_DOUBLE_EQ(drawn.total[0], 1000.0);
  EXPECT_EQ(d.TextsAt(310, 332).at(0).text, "1000.0(g)");

  // At a step in mode 2: the stored additions and the step's quantity.
  core::CurrentHistoryStep = 1;
  W().CoatType = 0;
  core::HistoryRecord& h = core::HistoryTable[1];
  // The step needs the same formula because the additions carry no ids. An addition belongs to the
  // colorant in the slot with the same index.
  h.Formula = Candidate().Formula;
  engine::GroupedAdditions(h)[0] = 12.25;
  engine::GroupedAdditions(h)[12] = 3.5;
  engine::FinalWeight(h) = 515.75;
  core::AmountDisplayMode = 2;
  // The setting is not the number of places itself: with 0 weights had one decimal, with 1 they
  // have two.
  core::CurrentWeightDecimals = 1;
  d = Paint(&drawn);
  EXPECT_EQ(d.TextsAt(57, 40).at(0).text, "01:C0N1                    12.25(g)");
  EXPECT_EQ(d.TextsAt(57, 60).at(0).text, "02:C3N3                     3.50(g)");
  // TOTAL is the sum of the additions, 12.25 + 3.5 = 15.75. The line below shows the step's final
  // weight and is not derived from the rows.
  EXPECT_EQ(d.TextsAt(310, 307).at(0).text, " 15.75(g)");
  EXPECT_EQ(d.TextsAt(310, 332).at(0).text, "515.75(g)");
}

TEST_F(WpxPanelsTest, ThreeCoatAndCandyBlocksSitWhereTheirLayoutsPutThem) {
  // Three-coat with an empty first coat: its label and an empty box, the second coat from row 12.
  Candidate().OutputMark1 = 4;
  // Index 5 is filled while 4 stays empty, and the colorant still lands in the second coat with
  // number 01.
  Candidate().Formula.Ids[5] = 6, Candidate().Formula.Amounts[5] = 30.0;  // absorption 4 empty
  panels::WeighingFormulaDrawn drawn;
  Drawing d = Paint(&drawn);
  // Rows here are 18 pixels high: FIRST COAT is on row 1 at 18, SECOND COAT on row 11 at 198, and
  // the first colorant below it on row 12 at 216.
  EXPECT_EQ(d.TextsAt(58, 18).at(0).text, "FIRST COAT");
  EXPECT_EQ(d.TextsAt(58, 198).at(0).text, "SECOND COAT");
  // The weight lines hang on these box tops. CURRENT WEIGHT is 32 pixels below each, at 172 and
  // 382, just as it is at 332 for the two-coat box at 300.
  EXPECT_EQ(drawn.box_top, (std::array<int, 2>{140, 350}));
  EXPECT_EQ(drawn.total[0], 0.0);
  EXPECT_EQ(d.TextsAt(58, 216).at(0).text.substr(0, 8), "01:C0N6 ");
  EXPECT_EQ(d.TextsAt(310, 382).at(0).text, " 800.0(g)") << "the second coat on WorkQuantity";
  EXPECT_EQ(d.TextsAt(310, 172).at(0).text, " 200.0(g)") << "the first coat on WorkFirstCoatQuantity";

  // Candy with four rows in block 1: box 1 at 108, "SECOND COAT" at 180, the next row at 198 as 12.
  Blank(Candidate());
  Candidate().OutputMark1 = 6;
  // With the additive below this makes four rows at 36, 54, 72 and 90, so the box follows at 108.
  // The SECOND COAT label comes four rows of 18 later, at 180.
  for (int i = 0; i < 3; ++i) Candidate().Formula.Ids[i] = i, Candidate().Formula.Amounts[i] = 10.0;
  Candidate().ExtraIds[0] = 4, Candidate().ExtraAmounts[0] = 5.0f;
  Candidate().Formula.Ids[5] = 7, Candidate().Formula.Amounts[5] = 20.0;  // absorption 4 empty
  d = Paint(&drawn);
  EXPECT_EQ(drawn.box_top[0], 108);
  EXPECT_EQ(d.TextsAt(58, 180).at(0).text, "SECOND COAT");
  // The number jumps from 04 in the first block to 12 here, whereas the second block of the
  // three-coat panel starts again at 01.
  EXPECT_EQ(d.TextsAt(58, 198).at(0).text.substr(0, 8), "12:C0N7 ");
  EXPECT_EQ(d.TextsAt(58, 90).at(0).text.substr(0, 8), "04:C3N4 ") << "the additive continues block 1";
  // The second box also moves with its rows: a single row at 198 puts it at 216.
  EXPECT_EQ(drawn.box_top[1], 216);
}

TEST_F(WpxPanelsTest, MultiLayerBlocksFollowTheLayersThatHaveEntries) {
  Candidate().OutputMark1 = 109;
  // The arguments after the slot are id, layer, class and percent. This entry has class 1 and the
  // next one class 0, so the next one is drawn first in spite of its higher slot.
  Slot(Candidate().Slots, 0, 2, 0, 1, 30.0);
  Slot(Candidate().Slots, 1, 1, 0, 0, 10.0);  // sorts before the metallic
  Candidate().ExtraIds[6] = 5, Candidate().ExtraAmounts[6] = 2.0f;
  panels::WeighingFormulaDrawn drawn;
  Drawing d = Paint(&drawn);
  // A single layer is drawn with 20-pixel rows and without coat labels. Once both layers have
  // entries, the height drops to 18 and the labels appear.
  EXPECT_EQ(drawn.row_height, 20);
  EXPECT_FALSE(d.HasText("FIRST COAT"));
  EXPECT_FALSE(d.HasText("SECOND COAT"));
  EXPECT_EQ(RowsAtX(d, 58).size(), 2u) << "additives 5-9 belong to the absent second coat";
  EXPECT_EQ(d.TextsAt(58, 40).at(0).text.substr(0, 8), "01:C0N1 ");
  // The two rows stand at 40 and 60, the empty row at 80, and the box begins at 100.
  EXPECT_EQ(drawn.box_top[0], 100) << "after one empty row";

  // Per 1000 g each block adds up to 1000 whatever its percentages.
  core::AmountDisplayMode = 1;
  // An entry in layer 1 creates the second coat, and with it additive 6 has a block to belong to.
  Slot(Candidate().Slots, 2, 3, 1, 0, 12.0);
  d = Paint(&drawn);
  EXPECT_EQ(drawn.row_height, 18);
  EXPECT_EQ(d.TextsAt(58, 18).at(0).text, "FIRST COAT");
  // The first block's percentages, 30 and 10, add up to just 40. The total of 1000 shows that
  // amounts are scaled by the block's own sum, not by 100.
  EXPECT_DOUBLE_EQ(drawn.total[0], 1000.0);
  EXPECT_DOUBLE_EQ(drawn.total[1], 1000.0);
  // Block 1 rows 2, 3, empty 4, box at 5; "SECOND COAT" four rows on at 9, rows from 10.
  EXPECT_EQ(drawn.box_top[0], 90);
  EXPECT_EQ(d.TextsAt(58, 162).at(0).text, "SECOND COAT");
  EXPECT_EQ(d.TextsAt(58, 180).at(0).text.substr(0, 8), "01:C0N3 ");

  // Only the second layer: its label at row 6 (y 120), rows from y 140, additives 0-4 left out.
  core::AmountDisplayMode = 0;
  Blank(Candidate());
  Candidate().OutputMark1 = 109;
  Slot(Candidate().Slots, 4, 3, 1, 0, 12.0);
  Candidate().ExtraIds[0] = 4, Candidate().ExtraAmounts[0] = 5.0f;
  d = Paint(&drawn);
  EXPECT_EQ(d.TextsAt(58, 120).at(0).text, "SECOND COAT");
  EXPECT_EQ(d.TextsAt(58, 140).at(0).text.substr(0, 8), "01:C0N3 ");
  // One of the two is the SECOND COAT label and the other its single colorant. Additive 0 would
  // have made a third.
  EXPECT_EQ(RowsAtX(d, 58).size(), 2u);
  // -1 means that the first block drew no box, so a caller has to test for it before using the
  // position.
  EXPECT_EQ(drawn.box_top[0], -1);
}

TEST_F(WpxPanelsTest, TextLinesCutTheCandidateTextsAndSprayLinesShowDashesOrStayAway) {
  Candidate().OutputMark1 = 0;
  std::strcpy(Candidate().HeaderText4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  auto dc = gfx::Canvas::Recording({425, 631});
  panels::WeighingFormulaView v = WpxFormulaView(kWork, 0);
  panels::PaintWeighingFormulaPanel(*dc, kPanel, panels::kWeighingTwoCoatLayout, v);
  Drawing d(dc->Calls());
  // The text has 30 characters and is cut after 24, at the X.
  EXPECT_EQ(d.TextsAt(10, 488).at(0).text, "CAR PRODUCER: ABCDEFGHIJKLMNOPQRSTUVWX");
  // The limit is in characters: ten kana are 30 bytes and stay whole.
  v.car_producer = "アイウエオカキクケコ";
  // The canvas keeps adding to its record. Without clearing it, at(0) would still find the line of
  // the previous painting.
  dc->ClearCalls();
  panels::PaintWeighingFormulaPanel(*dc, kPanel, panels::kWeighingTwoCoatLayout, v);
  EXPECT_EQ(Drawing(dc->Calls()).TextsAt(10, 488).at(0).text, "CAR PRODUCER: アイウエオカキクケコ");
  EXPECT_TRUE(d.TextsAt(10, 586).empty()) << "no spray instructions, no lines 7 and 8";

  v.spray[0] = "07";
  dc->ClearCalls();
  panels::PaintWeighingFormulaPanel(*dc, kPanel, panels::kWeighingTwoCoatLayout, v);
  d = Drawing(dc->Calls());
  // One filled field is enough to bring up both spray lines, and the empty fields are then printed
  // as dashes.
  EXPECT_EQ(d.TextsAt(10, 586).at(0).text, "        LS NUMBER:07         Dilution(1st/2nd):-%/-%");
  EXPECT_EQ(d.TextsAt(10, 600).at(0).text, "Wet Coat(1st/2nd):-#/-# Control Coat(1st/2nd):-#/-#");

  v.progress = "Calculation Progress.";
  dc->ClearCalls();
  panels::PaintWeighingFormulaPanel(*dc, kPanel, panels::kWeighingTwoCoatLayout, v);
  // The progress text appears in yellow at its own place and only needs to be set in the view.
  EXPECT_EQ(Drawing(dc->Calls()).TextsAt(140, 575).at(0).colour, "RGB(255,255,0)");
}

TEST_F(WpxPanelsTest, SolidLabelsByPaintSystemAndVariantInTheCandidateViewOnly) {
  W().CoatType = 3;
  // Paint system 2 gives selector 2 for variant 0. Paint system 0 gives 0 for variants 1 and 2.
  // The other pairs give -1, no labels, and so does any of this once a step is shown: the last row
  // repeats the first apart from the step.
  const struct {
    int paint_system, variant, step, selector;
  } cases[] = {{2, 0, -1, 2}, {0, 2, -1, 0}, {0, 1, -1, 0}, {0, 0, -1, -1}, {2, 1, -1, -1}, {2, 0, 1, -1}};
  for (const auto& c : cases) {
    core::CurrentPaintSystem = static_cast<std::int16_t>(c.paint_system);
    W().SolidCoatKind = static_cast<std::int16_t>(c.variant);
    core::CurrentHistoryStep = c.step;
    EXPECT_EQ(WpxCcmLabelSelector(kWork), c.selector) << c.paint_system << " " << c.variant << " " << c.step;
  }
  auto dc = gfx::Canvas::Recording({425, 631});
  panels::PaintWeighingCcmLabels(*dc, 2, 0);
  const Drawing d(dc->Calls());
  // The dark shadow lies one pixel to the right of and below the text at (12, 576).
  EXPECT_EQ(d.TextsAt(13, 577).at(0).colour, "RGB(20,20,20)");
  EXPECT_EQ(d.TextsAt(12, 576).at(0).text, "SOLID CCM");
  EXPECT_EQ(d.TextsAt(153, 576).at(0).text, "HG WHITE CCM");
}

// The five-angle instrument of the graph tests with a sixth geometry at 110 degrees again.
class WpxSixAngleTest : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    // The base fixture sets up its five geometries first, then index 5 is added and the count
    // raised to 6. In the other order the base could overwrite both.
    FiveAngleTest::SetUp();
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[5] = -45.0f;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[5] = -65.0f;
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.BandCount = 31;
  }
  // A default record takes the place of the changed conditions, which resets the geometry and band
  // counts together.
  void TearDown() override { core::MeasureConditions = core::MeasureConditionsRecord{}; }
};

// Both summaries name the work's coat kind over a grey box above their frame.
TEST_F(WpxPanelsTest, BothSummariesNameTheWorksCoatKindAboveTheirFrame) {
  const struct {
    int coat, variant;
    const char* label;
  } cases[] = {{0, 0, "Metallic-Pearl"},    {3, 0, "Solid"},        {3, 1, "Mono Coat Solid"},
               {3, 2, "Double Coat Solid"}, {4, 0, "3 Coatings"},   {6, 0, "Candy"},
               {108, 0, "Double Effect"},   {109, 0, "3 Coatings"}, {1, 0, ""}};
  for (const auto& c : cases) {
    // Coat and variant are packed into one number for failure output: coat 3 with variant 2
    // appears as 32.
    SCOPED_TRACE(c.coat * 10 + c.variant);
    W().CoatType = c.coat;
    W().SolidCoatKind = static_cast<std::int16_t>(c.variant);
    auto colour = gfx::Canvas::Recording({362, 295});
    panels::PaintWeighingColourSummary(*colour, {362, 295}, WpxColourSummaryView(kWork));
    auto texture = gfx::Canvas::Recording({362, 295});
    panels::PaintWeighingTextureSummary(*texture, {362, 295}, WpxTextureSummaryView(kWork));
    for (const Drawing& d : {Drawing(colour->Calls()), Drawing(texture->Calls())}) {
      // These are logical coordinates, far outside the 362 by 295 pixel canvas. The y axis runs
      // upwards, so 1395 lies near the top of the box that spans 1335 to 1405.
      const auto texts = d.TextsAt(-20, 1395);
      const bool box = d.HasFill("FillSolidRect(-40,1335,460,1405,RGB(192,192,192))");
      // Coat type 1 has no name, and then the grey box must be missing too, not just the text.
      if (*c.label == '\0') {
        EXPECT_TRUE(texts.empty());
        EXPECT_FALSE(box);
        continue;
      }
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.label);
      EXPECT_EQ(texts[0].colour, "RGB(0,0,0)");
      EXPECT_TRUE(box);
    }
  }
}

TEST(WpxSummary, MatchScoresAndGaugeColours) {
  // The non-solid scores fit a mean of three losses, 5 points per unit of HILITE and 10 per unit
  // of FACE and SHADE: differences 2, 1, 1 lose (10 + 10 + 10) / 3 = 10 and score 90. Scores stop
  // at 60: three times 5 would give 58.3. A solid is judged by another rule, since 0, 2.5, 5 gives
  // 60 where this one would give 75.
  const struct {
    double hilite, face, shade;
    bool solid;
    double score;
  } cases[] = {{0, 0, 0, false, 100}, {20, 0, 0, false, 200.0 / 3}, {30, 12, 12, false, 60}, {0, 2.5, 5, true, 60},
               {9, 0, 10, true, 60},  {5, 5, 5, false, 60},         {2, 1, 1, false, 90}};
  for (const auto& c : cases) {
    std::array<double, 10> de{};
    // Geometries 1, 3 and 5 are HILITE, FACE and SHADE, the places the score reads its differences
    // from.
    de[1] = c.hilite, de[3] = c.face, de[5] = c.shade;
    EXPECT_NEAR(panels::WeighingMatchScore(de, 6, c.solid), c.score, 1e-9) << c.hilite << " " << c.face;
  }
  // The gauge runs from red at 60 over yellow at 80 to green at 100. Its lower end is the lowest
  // score the cases above produce.
  EXPECT_EQ(panels::WeighingGaugeColour(60), gfx::RGB(255, 37, 40));
  EXPECT_EQ(panels::WeighingGaugeColour(80), gfx::RGB(255, 255, 40));
  EXPECT_EQ(panels::WeighingGaugeColour(100), gfx::RGB(39, 255, 40));
}

// A flat grey at every geometry, the trial darker at geometry `darker` only.
core::AngleSpectra Flat(double level, int darker = -1) {
  core::AngleSpectra s{};
  // Just the first 31 bands are filled, which matches the BandCount of 31 in the tests that use
  // it. With the default of -1 no geometry is darkened.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b)
      s[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = g == darker ? 0.2 : level;
  return s;
}

TEST_F(WpxSixAngleTest, SummaryLabelsJudgeTheirGeometryOrASolidsSecondAndFollowTheGeometryCount) {
  core::MeasureConditions.BandCount = 31;
  // The trial differs at geometry 2 alone, which none of the three labels prints. It matters when
  // geometry 2 serves as the judge, as it does for a solid.
  const core::AngleSpectra target = Flat(0.5), trial = Flat(0.5, 2);
  panels::WeighingColourSummaryView v;
  v.geometry_count = 6;
  v.target = &target;
  v.trial = &trial;
  const auto labels = [&](const panels::WeighingColourSummaryView& view, panels::WeighingColourSummary* out) {
    auto dc = gfx::Canvas::Recording({362, 295});
    const auto s = panels::PaintWeighingColourSummary(*dc, {362, 295}, view);
    if (out) *out = s;
    return Drawing(dc->Calls());
  };
  panels::WeighingColourSummary s;
  Drawing d = labels(v, &s);
  EXPECT_EQ(s.state, 1);
  EXPECT_GT(s.de[2], 1.0);
  EXPECT_EQ(d.TextsAt(500, 830).at(0).text, "HILITE: 0.00");
  EXPECT_EQ(d.TextsAt(500, 830).at(0).colour, "RGB(0,255,0)");
  // HILITE, FACE and SHADE all match, so the gauge shows the full score despite the difference at
  // geometry 2.
  EXPECT_EQ(d.TextsAt(50, 330).at(0).text, "100%");
  v.solid_work = true;  // every label judged from geometry 2, each printing its own value
  d = labels(v, nullptr);
  for (const int y : {830, 680, 460}) {
    ASSERT_EQ(d.TextsAt(500, y).size(), 1u) << y;
    // The colour is red because geometry 2 is off, although the value printed in the same label is
    // 0.00.
    EXPECT_EQ(d.TextsAt(500, y).at(0).colour, "RGB(255,0,0)") << y;
    EXPECT_EQ(d.TextsAt(500, y).at(0).text.substr(d.TextsAt(500, y).at(0).text.size() - 4), "0.00") << y;
  }
  v.solid_work = false;
  // SHADE is geometry index 5 and so needs a count of at least 6.
  v.geometry_count = 5;
  d = labels(v, nullptr);
  EXPECT_TRUE(d.TextsAt(500, 460).empty()) << "no SHADE below six geometries";
  EXPECT_FALSE(d.TextsAt(500, 680).empty());
  // FACE is geometry 3: a four-geometry instrument still has it, a three-geometry one not.
  v.geometry_count = 4;
  EXPECT_FALSE(labels(v, nullptr).TextsAt(500, 680).empty());
  v.geometry_count = 3;
  EXPECT_TRUE(labels(v, nullptr).TextsAt(500, 680).empty());
  // A new formula not measured yet: labels, no gauge.
  v.geometry_count = 6;
  v.unmeasured_formula = true;
  d = labels(v, &s);
  // State -1 tells the caller that no comparison was made. The labels are still drawn, and the
  // gauge text is absent.
  EXPECT_EQ(s.state, -1);
  EXPECT_FALSE(d.TextsAt(500, 830).empty());
  EXPECT_TRUE(d.TextsAt(50, 330).empty());
}

TEST_F(WpxSixAngleTest, HistoryChartScaleTopsAndStepLabels) {
  // The scale is the largest difference rounded up to a whole number, but at least 4 and at most
  // 200: 4.01 gives 5, and 250 is cut to 200.
  const struct { double largest, scale; } cases[] = {{0, 4}, {4.0, 4}, {4.01, 5}, {7.9, 8}, {200, 200}, {250, 200}};
  for (const auto& c : cases) EXPECT_EQ(panels::WeighingHistoryScale(c.largest), c.scale) << c.largest;

  core::MeasureConditions.BandCount = 31;
  const core::AngleSpectra target = Flat(0.5), first = Flat(0.3), second = Flat(0.45);
  panels::WeighingHistoryView v;
  v.geometry_count = 6;
  v.target = &target;
  v.shown_step = 2;
  v.shown_trial = &second;
  // The last two values are the trial kind and the measured mark. Both columns are trials, and
  // just the first has been measured.
  v.columns[0] = {&first, {}, {}, 2, 1};
  v.columns[1] = {&second, {}, {}, 2, 0};
  auto dc = gfx::Canvas::Recording({362, 178});
  const double scale = panels::PaintWeighingHistoryChart(*dc, {362, 178}, v);
  Drawing d(dc->Calls());
  EXPECT_GT(scale, 4.0) << "the first batch's difference sets the scale";
  // Step labels stand 80 apart from x 30, so the shown step 2 is at 2 * 80 + 30 = 190 and is the
  // red one.
  EXPECT_EQ(d.TextsAt(190, 370).at(0).colour, "RGB(255,0,0)");
  EXPECT_EQ(d.TextsAt(30, 370).at(0).colour, "RGB(150,150,150)");
  // Each step has a strip from 80s to 80s + 76. Green means measured and dark grey not yet
  // measured.
  EXPECT_TRUE(d.HasFill("FillSolidRect(0,124,76,130,RGB(0,255,0))"));
  EXPECT_TRUE(d.HasFill("FillSolidRect(80,124,156,130,RGB(25,25,25))"));
  // Judged bars of the measured first batch (stored dE 0 -> green), grey of the unmeasured one.
  int green = 0, grey = 0;
  for (const auto& f : d.fills) {
    // The prefix fixes the left and top edge of a bar: x 10 belongs to step 0 and x 90 to step 1.
    // The right edge and the height are left open, since they do not matter to the colour check.
    if (f.find(",RGB(80,250,80))") != std::string::npos && f.rfind("FillSolidRect(10,0,", 0) == 0) ++green;
    if (f.find(",RGB(120,120,120))") != std::string::npos && f.rfind("FillSolidRect(90,0,", 0) == 0) ++grey;
  }
  EXPECT_EQ(green, 1);
  EXPECT_EQ(grey, 1);

  // A shown trial without a spectrum at geometry 1: no comparison, zero bars on the scale of 4.
  const core::AngleSpectra empty{};
  v.shown_trial = &empty;
  dc->ClearCalls();
  // Nothing can be compared, so the largest difference is 0 and the scale falls back to its lower
  // limit.
  EXPECT_EQ(panels::PaintWeighingHistoryChart(*dc, {362, 178}, v), 4.0);

  v.shown_step = -1;  // the candidate view: every label grey
  dc->ClearCalls();
  panels::PaintWeighingHistoryChart(*dc, {362, 178}, v);
  d = Drawing(dc->Calls());
  // The columns still hold their trials, but no step is shown, so no label is picked out in red.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(d.TextsAt(s * 80 + 30, 370).at(0).colour, "RGB(150,150,150)") << s;
  EXPECT_TRUE(d.HasFill("FillSolidRect(0,124,76,130,RGB(0,255,0))")) << "the measured steps keep their strips";
  EXPECT_TRUE(d.HasFill("FillSolidRect(80,124,156,130,RGB(25,25,25))"));
}

TEST(WpxTextureSummary, SparkleLinesAndPicturesByMeasureType) {
  panels::WeighingTextureSummaryView v;
  v.target_texture[core::kTextureSg15] = 5.0f, v.trial_texture[core::kTextureSg15] = 3.0f;  // -2: green
  v.target_texture[core::kTextureSg45] = 2.0f, v.trial_texture[core::kTextureSg45] = 2.5f;
  // The area value differs by 2 while the FACE grain value differs by 0.5. The label prints the
  // 0.5 but takes its colour from the area.
  v.target_texture[core::kTextureSa45] = 1.0f, v.trial_texture[core::kTextureSa45] = 3.0f;  // judged red
  v.measure_type = 3;
  v.instrument_model = 41;
  const gfx::Image picture = gfx::Image::Create(300, 400);
  // Three of the picture places are filled and the others stay null. A null place must be passed
  // over without a copy, which the count of three checks.
  v.pictures[0] = v.pictures[2] = v.pictures[4] = &picture;
  auto dc = gfx::Canvas::Recording({362, 295});
  panels::PaintWeighingTextureSummary(*dc, {362, 295}, v);
  const std::vector<std::string> calls = dc->Calls();
  const Drawing d(calls);
  EXPECT_EQ(d.TextsAt(520, 880).at(0).text, "HILITE DSg -2.00");
  EXPECT_EQ(d.TextsAt(520, 880).at(0).colour, "RGB(0,255,0)");
  EXPECT_EQ(d.TextsAt(520, 590).at(0).text, "FACE   DSg  0.50");
  EXPECT_EQ(d.TextsAt(520, 590).at(0).colour, "RGB(255,0,0)") << "FACE judged from the sparkle area";
  // Cells of int(0.32 W) x D/2 (D = int(0.86 H)) from row 30, the middle of each picture.
  const int w = static_cast<int>(0.32 * 362), half = static_cast<int>(0.86 * 295) / 2;
  // For this canvas a cell is 115 wide and 126 high. The source offset centres it in the 300 by
  // 400 picture: (300 - 115) / 2 = 92 and (400 - 126) / 2 = 137, both rounded down.
  const auto blit = [&](int x, int y) {
    return "BitBlt(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(half) + ",image," + std::to_string((300 - w) / 2) + "," + std::to_string((400 - half) / 2) +
           "," + std::to_string(gfx::SRCCOPY) + ")";
  };
  EXPECT_NE(std::find(calls.begin(), calls.end(), blit(10, 30)), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), blit(10, 30 + half)), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), blit(w + 10, 30)), calls.end());
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("BitBlt(", 0) == 0; }),
            3)
      << "the trial's third picture is not loaded";
  EXPECT_EQ(d.TextsAt(14, 35).at(0).text, "15°");
  // The second angle label moves down by one cell height, so it stays at the top of the lower
  // picture.
  EXPECT_EQ(d.TextsAt(14, 35 + half).at(0).text, "45°");
}

TEST(WpxVersionPanel, VersionWithItsShadowAndTheAmountModeLabel) {
  auto dc = gfx::Canvas::Recording({125, 17});
  panels::PaintWeighingVersionPanel(*dc, 2, 0);
  const Drawing d(dc->Calls());
  // The shadow is the same text in dark grey, one pixel to the right of and below the white one.
  EXPECT_EQ(d.TextsAt(11, 1).at(0).colour, "RGB(55,55,55)");
  EXPECT_EQ(d.TextsAt(11, 1).at(0).text, "Version 3.58");
  EXPECT_EQ(d.TextsAt(10, 0).at(0).colour, "RGB(255,255,255)");
  EXPECT_EQ(d.TextsAt(-90, 0).at(0).text, "Append");
}

TEST(WpxAmountMode, RemakeAlternatesTwoModesAppendRunsThree) {
  // Mixing method 0 swaps between modes 0 and 1, and method 1 goes 0, 1, 2 and back to 0. A mode
  // outside the cycle returns to 0: 2 under method 0, which can remain after a change of method,
  // and -1 under method 1.
  const struct {
    int mode, mix, next;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {2, 0, 0}, {0, 1, 1}, {1, 1, 2}, {2, 1, 0}, {-1, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(WpxNextAmountMode(c.mode, c.mix), c.next) << c.mode << " " << c.mix;
}

TEST(WpxCoatType, TypeStepsThroughTheCoatTypesAndSolidVariants) {
  // Coat types move up to the next one offered, as 2 to 3, 5 to 6 and 7 to 108, and from 108 or
  // 109 back to 0. A solid first runs through variants 0, 1 and 2 before leaving for 4, but with
  // paint system 2 it leaves at once. The variant returns to 0 on a change of type, except that
  // reaching 108 sets it to 1.
  const struct {
    int coat, variant, paint_system, next_coat, next_variant;
  } cases[] = {{0, 0, 0, 3, 0},   {2, 1, 0, 3, 0},   {3, 0, 0, 3, 1},  {3, 1, 0, 3, 2},
               {3, 2, 0, 4, 0},   {3, 0, 2, 4, 0},   {3, 1, 2, 4, 0},  {5, 0, 0, 6, 0},
               {7, 0, 0, 108, 1}, {108, 1, 0, 0, 0}, {109, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    const WpxCoatStep s = WpxNextCoatType(c.coat, c.variant, c.paint_system);
    EXPECT_EQ(s.coat_type, c.next_coat) << c.coat << "/" << c.variant << "/" << c.paint_system;
    EXPECT_EQ(s.coat_variant, c.next_variant) << c.coat << "/" << c.variant << "/" << c.paint_system;
  }
}

}  // namespace
}  // namespace app
