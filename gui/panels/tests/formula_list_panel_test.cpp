// The formula list: the layout by coat code, the lines, remainders and totals of candidates,
// first batches and corrections (REMAKE and Append), the layered weights, the slot layout,
// the colour strips, fonts, footer texts and the work-in-progress caption, and the live panel.

#include "gui/panels/formula_list_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/panels/tests/panel_fixture.h"
#include "gui/panels/weighing_formula_panel.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using platform::text::Format;

namespace {

// High enough for the lowest text the tests read, the work-in-progress caption at y 34 * 18 - 5 =
// 607.
constexpr gfx::Size kClient{400, 620};
// Left padding of the summary lines. With 23 spaces "total" ends at column 28, where "1:" plus a
// 26-character name ends; the slot layout's two-digit numbers need one more space.
const std::string k23(23, ' '), k24(24, ' ');

// A name planted in core::ColorantName[category][id], which the list looks up when it prints a
// line.
struct NamedColorant {
  int category, id;
  const char* name;
};
// SetUp writes these names and TearDown wipes them by walking this same table, so a name added
// here needs no cleanup of its own. Id 99 is the entry expected for ids beyond the table, such as
// the 150 used below.
constexpr NamedColorant kNames[] = {{core::kAbsorption, 2, "RED OXIDE"}, {core::kAbsorption, 3, "CL THREE"},
                                    {core::kAbsorption, 5, "CL FIVE"},   {core::kAbsorption, 99, "LAST ONE"},
                                    {core::kMetallic, 1, "ALU FINE"},    {core::kMetallic, 7, "EM SEVEN"},
                                    {core::kFlopControl, 1, "FF ONE"},   {core::kFlopControl, 2, "FF TWO"}};

// Paints the list into a recording canvas and checks the drawing calls as strings. The formulas,
// weights and spectra are globals in core, so what a test changes there outlives it unless SetUp
// or TearDown puts it back.
class FormulaListTest : public gui::testing::MainWindowPanelTest {
 protected:
  // The base fixture runs first, so the values set here win over its own. The weights 500 and 200
  // differ on purpose: the grams on a line tell which of the two it was computed from.
  void SetUp() override {
    MainWindowPanelTest::SetUp();
    core::CurrentCharacterSet = 0;
    // The strips' colours: every band, under the built-in illuminant, whatever a test before left.
    core::MeasureConditions.BandCount = 31;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::CurrentInstrumentModel = 0;
    // The strips' colorant curves start black, whatever primary data a test before loaded.
    core::ClLevelSpectraW[2][0] = {};
    core::ClStepSpectraW[2][2] = {};
    for (const auto& n : kNames) platform::text::CopyToField(n.name, core::ColorantName[n.category][n.id]);
    Work().JobDouble5216 = 500;  // target weight
    Work().JobDouble5224 = 200;  // base target weight
  }
  // Undoes the shared tables before the base fixture goes down. Only the names and the two
  // absorption spectra sets are covered; a test that fills another table has to clear it itself.
  void TearDown() override {
    for (const auto& n : kNames) std::memset(core::ColorantName[n.category][n.id], 0, 64);
    core::ClLevelSpectraW[2][0] = {};
    core::ClStepSpectraW[2][2] = {};
    core::CurrentCharacterSet = 0;
    MainWindowPanelTest::TearDown();
  }

  // Each call uses a new canvas, so the result holds the calls of one painting only. The drawn
  // flag hands back what PaintFormulaList returned, for the test that expects some coat codes to
  // paint nothing.
  std::vector<std::string> Paint(bool* drawn = nullptr) {
    auto dc = gfx::Canvas::Recording(kClient);
    const bool d = gui::panels::PaintFormulaList(*dc, kClient, 3, display_);
    if (drawn) *drawn = d;
    return dc->Calls();
  }
  // The text of a formula line on row r.
  static std::string Row(const std::vector<std::string>& calls, double r) {
    // Rows are 18 pixels high and formula text starts at x 42. Layouts with half rows work as
    // well: row 6.5 is y 117.
    return TextAt(calls, 42, static_cast<int>(18.0 * r));
  }
  // Picks the colour strip fills by their left edge, x 10, and keeps them in drawing order. A
  // strip is 60 fills, so index 60 is the first step of the second strip.
  static std::vector<std::string> StripFills(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind("FillSolidRect(10,", 0) == 0) out.push_back(c);
    return out;
  }
  // The expected line of the grouped layouts: slot number within its group, name padded to 26,
  // percent with three decimals and grams with two. The tests compare whole strings, so a change
  // in spacing fails them too.
  static std::string Line(int k, const char* name, double p, double q) {
    return Format("%01d:%-26s %7.3f%% %8.2f", k, name, p, q);
  }
  // The same line with the column an Append correction adds for the grams to put in.
  static std::string AddedLine(int k, const char* name, double p, double q, double a) {
    return Format("%01d:%-26s %7.3f%% %8.2f +%8.2f", k, name, p, q, a);
  }

  // Fresh for every test, as gtest builds a new fixture object each time.
  gui::panels::FormulaListDisplay display_;
};

// The list and the weighing panel lay each coat type out by its structure; the formula list
// draws type 1 in the candy layout, the weighing panel takes -1 (no structure yet) as two-coat.
TEST(FormulaLayoutsByCoatType, EachTypeGetsItsStructuresLayout) {
  using namespace gui::panels;
  // The expected layouts are compared by address, so a case passes only for that very layout
  // object; nullptr stands for no layout.
  struct Case {
    int coat;
    const FormulaListLayout* list;
    const WeighingFormulaLayout* weighing;
  };
  // Besides the valid types the table probes the values around them: -2 and 8 just outside, and
  // 200, which has no grouped layout although the list does draw it, slot by slot.
  const Case cases[] = {
      {-1, nullptr, &kWeighingTwoCoatLayout},
      {0, &kTwoCoatFormulaList, &kWeighingTwoCoatLayout},
      {1, &kCandyFormulaList, &kWeighingTwoCoatLayout},
      {2, &kTwoCoatFormulaList, &kWeighingTwoCoatLayout},
      {3, &kTwoCoatFormulaList, &kWeighingTwoCoatLayout},
      {4, &kThreeCoatFormulaList, &kWeighingThreeCoatLayout},
      {5, &kThreeCoatFormulaList, &kWeighingThreeCoatLayout},
      {6, &kCandyFormulaList, &kWeighingCandyLayout},
      {7, &kCandyFormulaList, &kWeighingCandyLayout},
      {8, nullptr, nullptr},
      {108, nullptr, &kWeighingLayerLayout},
      {109, nullptr, &kWeighingLayerLayout},
      {200, nullptr, nullptr},
      {-2, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroupedFormulaListLayout(c.coat), c.list) << c.coat;
    EXPECT_EQ(WeighingFormulaLayoutFor(c.coat), c.weighing) << c.coat;
  }
}

TEST_F(FormulaListTest, LayoutFollowsTheCandidatesCoatCodeOnlyWhenItHoldsAPrediction) {
  // The mark counts only for a candidate (step -1) whose first predicted value is not zero: 0.4
  // with mark 108 gives 108, whereas mark -1 falls back to the work's type 4. A history step
  // ignores the mark, so step 2 with mark 108 gives the work's type 5. header_y is 18 in the
  // two-coat layout, 9 in the others, and -1 where nothing may be painted.
  const struct {
    int step;
    double first;
    int mark, coat, code, header_y;
  } cases[] = {
      {-1, 0.0, 108, 0, 0, 18},  // no prediction stored: the work's coat type
      {-1, 0.4, 108, 0, 108, 9}, {-1, 0.4, -1, 4, 4, 9}, {-1, 0.4, 6, 0, 6, 9},    {2, 0.4, 108, 5, 5, 9},
      {0, 0.0, -1, 205, 205, 9}, {0, 0.0, -1, 7, 7, 9},  {-1, 0.0, 0, 50, 50, -1},  // unknown: nothing drawn
  };
  // Each pass sets all four inputs, so no case depends on the one before it.
  for (const auto& c : cases) {
    core::CurrentHistoryStep = c.step;
    Candidate().PredictedSpectra[0][0] = c.first;
    Candidate().OutputMark1 = static_cast<std::int16_t>(c.mark);
    Work().CoatType = c.coat;
    EXPECT_EQ(gui::panels::FormulaListCoatCode(3), c.code) << c.step << " " << c.coat;
    bool drawn = false;
    const auto calls = Paint(&drawn);
    EXPECT_EQ(drawn, c.header_y >= 0) << c.code;
    // For an unknown code the painter must leave the canvas untouched, not just return false.
    if (c.header_y < 0) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    const std::string header = TextAt(calls, 18, c.header_y);
    EXPECT_EQ(header, c.step < 0 ? "CANDIDATE NO:01" : c.step == 0 ? "HISTORY   NO:F" : "HISTORY   NO:C2") << c.code;
  }
}

TEST_F(FormulaListTest, TwoCoatCandidateLinesRemainderTotalsAndStrips) {
  // The index is zero-based and the caption one-based: row 4 is shown as candidate 05.
  core::CurrentOutput = 4;
  auto& f = core::OutputTable[4].Formula;
  Put(f, 0, 2, 30);
  Put(f, 1, 150, 10);  // past the tables: the last colorant's name, no strip
  Put(f, 6, 1, 20);
  Work().DualCondition = 2;
  const auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 18, 18), "CANDIDATE NO:05");
  EXPECT_EQ(TextAt(calls, 160, 18), "Dual Condition-2");
  // Grams are the percent of the target weight: 30% of 500 is 150.
  EXPECT_EQ(Row(calls, 3), Line(1, "RED OXIDE", 30, 150));
  EXPECT_EQ(Row(calls, 4), Line(2, "LAST ONE", 10, 50));
  EXPECT_EQ(Row(calls, 5), "3:--------------------------   0.000%     0.00");
  EXPECT_EQ(Row(calls, 10), Line(1, "ALU FINE", 20, 100));
  EXPECT_EQ(Row(calls, 14), "1:--------------------------   0.000%     0.00");  // pearl 1
  EXPECT_EQ(Row(calls, 20), "3:--------------------------   0.000%     0.00");  // flop control 3
  // The remainder is 100 - (30 + 10 + 20) = 40%, or 200 of 500. It is printed with two decimals
  // here and the total with three.
  EXPECT_EQ(Row(calls, 22), " :           Others or Clear   40.00%   200.00");
  EXPECT_EQ(Row(calls, 23), k23 + "total  60.000%   300.00");
  EXPECT_EQ(Row(calls, 24), k23 + "Current Weight   500.00");
  EXPECT_EQ(TextAt(calls, 18, 468), "Correction Type: REMAKE");
  // Two strips of 60 steps, at rows 3 and 10, filling the upper three quarters of the row.
  const auto strips = StripFills(calls);
  ASSERT_EQ(strips.size(), 120u);
  // Row 3 begins at 3 * 18 = 54 and three quarters of a row is 13.5 pixels, so the 60 steps lie
  // less than a pixel apart and the last one lands on y 67. The second strip starts at 10 * 18 =
  // 180.
  EXPECT_EQ(strips[0].rfind("FillSolidRect(10,54,36,54,", 0), 0u) << strips[0];
  EXPECT_EQ(strips[59].rfind("FillSolidRect(10,67,36,67,", 0), 0u) << strips[59];
  EXPECT_EQ(strips[60].rfind("FillSolidRect(10,180,36,180,", 0), 0u) << strips[60];
  // Text stays on black after the strips.
  const auto total = std::find(calls.begin(), calls.end(), "TextOut(42,414,\"" + k23 + "total  60.000%   300.00\")");
  ASSERT_NE(total, calls.end());
  // Walks backwards from the total line to the nearest background colour set before it, the one in
  // force when that text is drawn.
  const auto bk = std::find_if(std::make_reverse_iterator(total), calls.rend(),
                               [](const std::string& c) { return c.rfind("SetBkColor(", 0) == 0; });
  ASSERT_NE(bk, calls.rend());
  EXPECT_EQ(*bk, "SetBkColor(RGB(0,0,0))");
}

TEST_F(FormulaListTest, EmptyFormulaShowsDashedLinesAndTheWholeRemainder) {
  for (int output : {0, -1}) {  // a cleared row, and no candidate chosen at all
    core::CurrentOutput = output;
    const auto calls = Paint();
    // Rows 9, 13 and 17 are the gaps between the four groups. The search leaves out the leading
    // number, which differs from row to row.
    for (double row : {3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16, 18, 19, 20})
      EXPECT_NE(Row(calls, row).find(":--------------------------   0.000%     0.00"), std::string::npos) << row;
    EXPECT_TRUE(StripFills(calls).empty());
    EXPECT_EQ(Row(calls, 22), " :           Others or Clear  100.00%   500.00");
    EXPECT_EQ(Row(calls, 23), k23 + "total   0.000%     0.00");
    EXPECT_EQ(Row(calls, 24), k23 + "Current Weight   500.00");
  }
}

// Amounts entered to fill the batch exactly add up to a hair over 100 in binary: the list shows
// no remainder, not "-0.00%" and "-0.00" grams.
TEST_F(FormulaListTest, AFullFormulaLeavesAZeroRemainder) {
  core::CurrentOutput = 4;
  auto& f = core::OutputTable[4].Formula;
  Put(f, 0, 2, 0.008);
  Put(f, 1, 3, 5.267);
  Put(f, 2, 5, 100.0 - 0.008 - 5.267);  // the rest, as the simulation and Re-Input store it
  const auto calls = Paint();
  EXPECT_EQ(Row(calls, 22), " :           Others or Clear    0.00%     0.00");
  EXPECT_EQ(Row(calls, 23), k23 + "total 100.000%   500.00");
}

TEST_F(FormulaListTest, CorrectionsOfAppendAndRemakeWorks) {
  // An Append correction needs two steps: the one shown gives the percents and additions, the one
  // before it gives the percents of what is already in the pot.
  Work().CoatType = 0;
  Work().CorrectionType = 1;
  Work().AppendMode = 3;
  auto& s1 = core::HistoryTable[1];
  auto& s2 = core::HistoryTable[2];
  Put(s1.Formula, 0, 2, 30);
  Put(s1.Formula, 1, 3, 20);
  Put(s2.Formula, 0, 2, 32);
  Put(s2.Formula, 1, 3, 20);
  // Start and current weight differ so that the two ways of computing grams cannot be confused:
  // Append works from 1000, REMAKE from 1080.
  s2.StepDoubles[0] = 1000;  // start weight
  s2.StepDoubles[2] = 1080;  // current weight
  s2.SecondAmounts[0] = 40;
  s2.SecondAmounts[1] = 10;
  s2.SecondAmounts[2] = 5;  // an addition on an empty slot still counts
  core::CurrentHistoryStep = 2;
  auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 18, 18), "HISTORY   NO:C2");
  // The line mixes two steps: 32 is step 2's percent, but the grams are step 1's 30% of 1000 =
  // 300, and 40 is the addition.
  EXPECT_EQ(Row(calls, 3), AddedLine(1, "RED OXIDE", 32, 300, 40));  // step 1's percent x start weight
  EXPECT_EQ(Row(calls, 4), AddedLine(2, "CL THREE", 20, 200, 10));
  // Slot 2 holds no colorant, so its line shows no addition, although its 5 g is part of the 55 in
  // the total.
  EXPECT_EQ(Row(calls, 5), "3:--------------------------   0.000%     0.00 +    0.00");
  // The remainder already in the pot is 1000 - 300 - 200 = 500, while the percent belongs to step
  // 2: 100 - 52 = 48.
  EXPECT_EQ(Row(calls, 22), " :           Others or Clear   48.00%   500.00 +   25.00");  // 1080 - 1000 - 55
  EXPECT_EQ(Row(calls, 23), k23 + "total  52.000%   500.00 +   55.00");
  EXPECT_EQ(Row(calls, 24), k23 + "Current Weight  1080.00");
  EXPECT_EQ(TextAt(calls, 18, 468), "Correction Type: Append Up to Limit with Dump");

  // The first batch of the same work adds nothing: no addition column.
  auto& s0 = core::HistoryTable[0];
  // Step 0 has no step before it, so its own percent and current weight are used: 25% of 800 is
  // 200.
  Put(s0.Formula, 0, 2, 25);
  s0.StepDoubles[2] = 800;
  core::CurrentHistoryStep = 0;
  calls = Paint();
  EXPECT_EQ(TextAt(calls, 18, 18), "HISTORY   NO:F");
  EXPECT_EQ(Row(calls, 3), Line(1, "RED OXIDE", 25, 200));
  EXPECT_EQ(Row(calls, 22), " :           Others or Clear   75.00%   600.00");

  // REMAKE: percent times the step's current weight.
  Work().CorrectionType = 0;
  core::CurrentHistoryStep = 2;
  calls = Paint();
  EXPECT_EQ(Row(calls, 3), Line(1, "RED OXIDE", 32, 345.6));
  EXPECT_EQ(Row(calls, 23), k23 + "total  52.000%   561.60");
}

TEST_F(FormulaListTest, LayeredLayoutsTakeTheBaseWeightsInTheBaseBlock) {
  // Three-coat: absorption slot 0 and flop control slot 12 fall in the base block and are weighed
  // against 200, slot 4 falls in the top block and is weighed against 500. Hence 50% gives 100 g
  // and 40% gives 200 g.
  Work().CoatType = 4;
  auto& f = Candidate().Formula;
  Put(f, 0, 2, 50);
  Put(f, 12, 1, 10);
  Put(f, 4, 3, 40);
  auto calls = Paint();
  EXPECT_EQ(Row(calls, 2), Line(1, "RED OXIDE", 50, 100));
  EXPECT_EQ(Row(calls, 6.5), Line(1, "FF ONE", 10, 20));
  // Each block has its own remainder: 100 - (50 + 10) = 40% of the base weight 200, without regard
  // to the top block's 40%.
  EXPECT_EQ(Row(calls, 8), " :           Others or Clear   40.00%    80.00");
  EXPECT_EQ(Row(calls, 9), k23 + "total  60.000%   120.00");
  EXPECT_EQ(Row(calls, 10), k23 + "Current Weight   200.00");
  EXPECT_EQ(Row(calls, 11.5), Line(5, "CL THREE", 40, 200));
  EXPECT_EQ(Row(calls, 22), "3:--------------------------   0.000%     0.00");
  EXPECT_EQ(Row(calls, 25.5), k23 + "Current Weight   500.00");
  EXPECT_EQ(TextAt(calls, 18, 486), "Correction Type: REMAKE");

  // Candy: the base block also holds the effect colorants; the top block absorption 5-6 and flop control 3.
  Work().CoatType = 6;
  // The three amounts from above stay in the formula. The base block becomes 50 + 5 + 10 = 65%,
  // leaving 35% or 70 g; the top block becomes 40 + 15 = 55%, or 275 g.
  Put(f, 6, 1, 5);
  Put(f, 14, 2, 15);
  calls = Paint();
  EXPECT_EQ(Row(calls, 6.5), Line(1, "ALU FINE", 5, 10));
  EXPECT_EQ(Row(calls, 13.5), Line(1, "FF ONE", 10, 20));
  EXPECT_EQ(Row(calls, 16), " :           Others or Clear   35.00%    70.00");
  EXPECT_EQ(Row(calls, 19.5), Line(5, "CL THREE", 40, 200));
  EXPECT_EQ(Row(calls, 22), Line(3, "FF TWO", 15, 75));
  EXPECT_EQ(Row(calls, 24.5), k23 + "total  55.000%   275.00");
}

// PutSlot takes the slot, id, layer, class and amount; layer 0 is the base and 1 the top. Slot 4
// is skipped on purpose, so a gap must not end the list.
TEST_F(FormulaListTest, SlotLayoutSortsByClassAndIdAndSplitsTheLayers) {
  Work().CoatType = 200;
  auto& f = Candidate().Slots;
  PutSlot(f, 0, 5, 1, 0, 30);
  PutSlot(f, 1, 7, 0, 1, 20);
  PutSlot(f, 2, 3, 0, 0, 40);
  PutSlot(f, 3, 1, 1, 3, 10);
  PutSlot(f, 5, 2, 0, 3, 5);
  const auto calls = Paint();
  auto line = [](int n, const char* name, double p, double q) {
    return Format("%02d:%-26s %7.3f%% %8.2f", n, name, p, q);
  };
  EXPECT_EQ(Row(calls, 2), line(1, "CL THREE", 40, 80));
  EXPECT_EQ(Row(calls, 3), line(2, "EM SEVEN", 20, 40));
  // Class goes before id: FF TWO has the lowest id of the base layer but the highest class, so it
  // comes last. Numbering starts again at 1 in the top layer.
  EXPECT_EQ(Row(calls, 4), line(3, "FF TWO", 5, 10));
  EXPECT_EQ(Row(calls, 6), "  :           Others or Clear   35.00%    70.00");
  EXPECT_EQ(Row(calls, 7), k24 + "total  65.000%   130.00");
  EXPECT_EQ(Row(calls, 8), k24 + "Current Weight   200.00");
  EXPECT_EQ(Row(calls, 10), line(1, "CL FIVE", 30, 150));
  EXPECT_EQ(Row(calls, 11), line(2, "FF ONE", 10, 50));
  // The top block prints its remainder with three decimals, the base block with two; the strings
  // here hold on to that difference.
  EXPECT_EQ(Row(calls, 13), "  :           Others or Clear  60.000%   300.00");
  EXPECT_EQ(Row(calls, 15), k24 + "Current Weight   500.00");
  EXPECT_EQ(TextAt(calls, 18, 306), "Correction Type: REMAKE");
  // Five filled slots with 60 steps each.
  EXPECT_EQ(StripFills(calls).size(), 300u);
}

TEST_F(FormulaListTest, SlotLayoutEdgeCases) {
  Work().CoatType = 108;
  auto& f = Candidate().Slots;
  // No base-layer slot: one empty line with a black strip, and the base summary.
  PutSlot(f, 0, 5, 1, 0, 30);
  auto calls = Paint();
  EXPECT_EQ(Row(calls, 2), "01:--------------------------   0.000%     0.00");
  EXPECT_TRUE(Has(calls, "FillSolidRect(10,36,36,36,RGB(0,0,0))"));
  EXPECT_EQ(Row(calls, 4), "  :           Others or Clear  100.00%   200.00");
  EXPECT_EQ(Row(calls, 8), Format("%02d:%-26s %7.3f%% %8.2f", 1, "CL FIVE", 30.0, 150.0));

  // No top-layer slot: single-layer weights for the base, zeros for the empty top block.
  f.Layers[0] = 0;
  PutSlot(f, 1, 3, 0, 0, 20);
  calls = Paint();
  EXPECT_EQ(Row(calls, 2), Format("%02d:%-26s %7.3f%% %8.2f", 1, "CL THREE", 20.0, 100.0));
  // Unlike an empty base layer, an empty top layer gets no placeholder line, so its summary starts
  // one row earlier than it would with one.
  EXPECT_EQ(Row(calls, 10), "  :           Others or Clear 100.000%     0.00");
  EXPECT_EQ(Row(calls, 11), k24 + "total   0.000%     0.00");
  EXPECT_EQ(Row(calls, 12), k24 + "Current Weight     0.00");
  EXPECT_EQ(TextAt(calls, 18, 252), "Correction Type: REMAKE");

  // Fifteen slots on one layer: the correction type falls on row 27.
  for (int i = 0; i < 15; ++i) PutSlot(f, i, i, 0, 0, 1);
  EXPECT_EQ(TextAt(Paint(), 18, 486), "Correction Type: REMAKE");

  // The first batch of an Append work: an addition of 0 on every line and in the top summary only.
  f = core::SlotFormula{};
  std::fill(std::begin(f.Ids), std::end(f.Ids), std::int16_t{-1});
  auto& s0 = core::HistoryTable[0].Slots;
  PutSlot(s0, 0, 3, 0, 0, 40);
  PutSlot(s0, 1, 5, 1, 0, 60);
  // In a history step the top layer is weighed against StepDoubles[2] and the base against
  // SideDoubles[2]: 60% of 500 is 300 and 40% of 250 is 100.
  core::HistoryTable[0].StepDoubles[2] = 500;
  core::HistoryTable[0].SideDoubles[2] = 250;
  Work().CorrectionType = 1;
  Work().AppendMode = 0;
  core::CurrentHistoryStep = 0;
  calls = Paint();
  // Here the first batch does carry the addition column, unlike in the grouped layouts, where step
  // 0 has none.
  EXPECT_EQ(Row(calls, 2), Format("%02d:%-26s %7.3f%% %8.2f +%8.2f", 1, "CL THREE", 40.0, 100.0, 0.0));
  EXPECT_EQ(Row(calls, 4), "  :           Others or Clear   60.00%   150.00");
  EXPECT_EQ(Row(calls, 5), k24 + "total  40.000%   100.00");
  EXPECT_EQ(Row(calls, 8), Format("%02d:%-26s %7.3f%% %8.2f +%8.2f", 1, "CL FIVE", 60.0, 300.0, 0.0));
  EXPECT_EQ(Row(calls, 10), "  :           Others or Clear  40.000%   200.00 +    0.00");
  EXPECT_EQ(Row(calls, 11), k24 + "total  60.000%   300.00 +    0.00");
  EXPECT_EQ(TextAt(calls, 18, 252), "Correction Type: Append with Limit");
}

TEST_F(FormulaListTest, StripsFollowTheInstrumentsGeometriesAndTheSolidSet) {
  Put(Candidate().Formula, 0, 2, 50);
  auto& level = core::ClLevelSpectraW[2][0];
  // Only geometry 0 stays black, so a black segment shows that the strip read that one.
  for (int g = 1; g < 10; ++g) level[g].fill(0.6);  // geometry 0 black, the others grey
  // The flag tells whether the first of the model's five geometries is another than geometry 0.
  // Models 13 and 18 sit next to models that differ, which pins the edges of the ranges.
  const struct {
    int model;
    bool grey;
  } cases[] = {{0, false}, {12, true}, {13, false}, {15, true}, {16, true}, {17, true}, {18, false}};
  for (const auto& c : cases) {
    core::CurrentInstrumentModel = c.model;
    const auto strips = StripFills(Paint());
    ASSERT_EQ(strips.size(), 60u);
    // Step 20 begins the segment that shows the first of the five geometries.
    EXPECT_EQ(strips[20].find("RGB(0,0,0)") == std::string::npos, c.grey) << c.model << " " << strips[20];
    EXPECT_EQ(strips[0].find("RGB(0,0,0)"), std::string::npos) << c.model;  // the third is grey either way
  }
  // Bands beyond the calculation range are left out.
  core::MeasureConditions.BandCount = 0;
  EXPECT_NE(StripFills(Paint())[0].find("RGB(0,0,0)"), std::string::npos);
  core::MeasureConditions.BandCount = 31;
  // A solid work shows the absorption colorant's solid set.
  core::CurrentInstrumentModel = 0;
  // The level curves are still grey at this point, so a black strip proves that a solid work does
  // not read them; it changes only once the step set is filled.
  Work().CoatType = 3;
  EXPECT_NE(StripFills(Paint())[0].find("RGB(0,0,0)"), std::string::npos);
  for (auto& g : core::ClStepSpectraW[2][2]) g.fill(0.6);
  EXPECT_EQ(StripFills(Paint())[0].find("RGB(0,0,0)"), std::string::npos);
}

TEST_F(FormulaListTest, FontsFollowTheCharacterSet) {
  // Turns the caption on, so that its text is part of the painting under test.
  display_.work_in_progress = 1;
  const struct {
    int charset;
    const char* font;
  } cases[] = {{0, "128,\"MS Gothic\")"}, {1, "129,\"Dotumche\")"}, {2, "134,\"SimSun\")"}, {7, "128,\"MS Gothic\")"}};
  // Both coat types are needed to see all three font heights: 14 and 18 are checked in the
  // two-coat layout, 20 in the three-coat one. Character set 7 is unknown and falls back to the
  // font of 0.
  for (const auto& c : cases) {
    core::CurrentCharacterSet = c.charset;
    Work().CoatType = 0;
    auto calls = Paint();
    EXPECT_TRUE(Has(calls, std::string("SelectFont(14,0,0,0,400,0,0,0,") + c.font)) << c.charset;
    EXPECT_TRUE(Has(calls, std::string("SelectFont(18,0,0,0,400,0,0,0,") + c.font)) << c.charset;
    Work().CoatType = 4;
    calls = Paint();
    EXPECT_TRUE(Has(calls, std::string("SelectFont(20,0,0,0,400,0,0,0,") + c.font)) << c.charset;
  }
}

TEST_F(FormulaListTest, FooterTextsCorrectionTypesAndWorkInProgress) {
  platform::text::CopyToField("Product ID", core::SettingsBlock.TermCaptions[0]);
  platform::text::CopyToField("Car Maker Color Code", core::SettingsBlock.TermCaptions[4]);
  // Longer than the 24 characters the footer shows; the expected text ends at Q, the 24th.
  platform::text::CopyToField("P-0001-ABCDEFGHIJKLMNOPQRSTUVWXYZ", Work().HeaderText3);
  platform::text::CopyToField("NAME", Work().HeaderText1);
  platform::text::CopyToField("8R4", Work().HeaderText5);
  const std::string comment(60, 'c');
  platform::text::CopyToField(comment, Candidate().Comment);
  auto calls = Paint();
  // Footer lines are 0.9 of a row apart, and the cast drops the fraction: row 28.4 is 511.2, so y
  // 511. The second caption was left blank, yet its 20 columns are kept so that the colons line
  // up.
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 27.5)), "Product ID          :P-0001-ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 28.4)), Format("%-20s:%-24s", "", "NAME"));
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 31.1)), Format("%-20s:%-24s", "Car Maker Color Code", "8R4"));
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 32.9)), "Comment:");
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 33.8)), std::string(50, 'c'));
  Work().CoatType = 5;
  calls = Paint();
  // The layered layouts start the footer one row lower and cut the comment at 40 characters
  // instead of 50.
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 28.5)), "Product ID          :P-0001-ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(TextAt(calls, 18, static_cast<int>(18 * 33.8)), std::string(40, 'c'));

  // The append mode matters only for type 1: REMAKE is paired with mode 3 to show that it is
  // ignored. Mode 5 and type 3 are unknown and give no text.
  const struct {
    int type, mode;
    const char* text;
  } types[] = {{0, 3, "Correction Type: REMAKE"},
               {1, 0, "Correction Type: Append with Limit"},
               {1, 1, "Correction Type: Append without Limit"},
               {1, 2, "Correction Type: Append Up to Limit"},
               {1, 3, "Correction Type: Append Up to Limit with Dump"},
               {1, 4, "Correction Type: Simple Scale Up"},
               {1, 5, ""},
               {2, 0, "Correction Type: Initial Formula"},
               {3, 0, ""}};
  // Back to the two-coat layout, whose correction type is at y 468; the footer checks left type 5
  // set.
  Work().CoatType = 0;
  for (const auto& t : types) {
    Work().CorrectionType = t.type;
    Work().AppendMode = static_cast<std::int16_t>(t.mode);
    EXPECT_EQ(TextAt(Paint(), 18, 468), t.text) << t.type << " " << t.mode;
  }

  // Indexed by the work_in_progress value; 0 means no work running and 5 lies past the known
  // kinds, and both leave the caption empty.
  const char* captions[] = {"",
                            "Calculate Work Progress.",
                            "Search Work Progress.",
                            "Color Diff. Work Progress.",
                            "Simulation Work Progress.",
                            ""};
  for (int wip = 0; wip <= 5; ++wip) {
    display_.work_in_progress = wip;
    // Set again in each pass, because the second half leaves the slot layout's 200 behind. The
    // caption's position depends on the layout: x 90, y 602 here and x 50, y 607 there.
    Work().CoatType = 0;
    calls = Paint();
    EXPECT_EQ(TextAt(calls, 90, 34 * 18 - 10), captions[wip]) << wip;
    Work().CoatType = 200;
    calls = Paint();
    EXPECT_EQ(TextAt(calls, 50, 34 * 18 - 5), captions[wip]) << wip;
  }
}

// A single framed control under the panel's own id, which is how the test finds the window to draw
// on.
constexpr ui::ControlTemplate kListControls[] = {
    {gui::panels::kFormulaListPanelId, ui::ControlKind::kFrame, "", 5, 5, 270, 390, ui::SS_BLACKFRAME},
};
// Larger than the main window's control, so that the whole list shows in the picture.
constexpr ui::DialogTemplate kListDialog{
    102, "Formula list", 280, 400, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kListControls};

TEST_F(FormulaListTest, LivePanelShowsLinesStripsAndCaption) {
  Work().CoatType = 0;
  Work().CorrectionType = 1;
  Work().AppendMode = 1;
  auto& f = Candidate().Formula;
  Put(f, 0, 2, 30);
  Put(f, 6, 1, 20);
  // Gives both colorants a blue curve in place of black, so that their strips can be told from the
  // background.
  core::ClLevelSpectraW[2][0] = BlueMetallic();
  core::EmLevelSpectraW[1][0] = BlueMetallic(1.2);
  platform::text::CopyToField("Product ID", core::SettingsBlock.TermCaptions[0]);
  platform::text::CopyToField("P-0001", Work().HeaderText3);
  platform::text::CopyToField("first shade", Candidate().Comment);
  display_.work_in_progress = 1;

  ui::Dialog dlg(kListDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  // Lets the dialog and its control paint first; the list is then drawn straight onto the panel
  // and would be covered by a later repaint.
  d.Paint();
  const ui::Window panel = dlg.GetDlgItem(gui::panels::kFormulaListPanelId);
  // All rows down to the caption must fit, or the picture would be cut off.
  ASSERT_GT(panel.GetClientRect().Height(), 34 * 18);
  gui::panels::DrawFormulaList(panel, 3, display_);
  // The strip of the first line is blue; below the strip the row stays black.
  const gfx::Color strip = d.Pixel(gui::panels::kFormulaListPanelId, 20, 3 * 18 + 5);
  // y 59 lies inside the strip, which covers 54 to 67 of row 3. y 70 is still in that row but
  // below the strip, and the point (5, 5) is left of the strips' edge at x 10.
  EXPECT_GT(gfx::GetBValue(strip), gfx::GetRValue(strip));
  EXPECT_EQ(d.Pixel(gui::panels::kFormulaListPanelId, 20, 3 * 18 + 16), gfx::RGB(0, 0, 0));
  EXPECT_EQ(d.Pixel(gui::panels::kFormulaListPanelId, 5, 5), gfx::RGB(0, 0, 0));
  d.Screenshot("formula_list_panel.png");
  // TearDown does not reset the metallic table, so it is cleared here for the tests that follow.
  core::EmLevelSpectraW[1][0] = {};
  dlg.DestroyWindow();
}

}  // namespace
