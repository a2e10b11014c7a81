// The command-file window's panels: the painter by coat type, the wait message, the formula
// lines, strips and totals of the four layouts, headings, footer and identification texts,
// the batch default; the summary's label, images, match indicator and window texts; and both
// panels live in a window.

#include "gui/panels/command_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/panels/tests/panel_fixture.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using gui::panels::CommandFormulaLayout;
using platform::text::Format;

namespace {

constexpr gfx::Size kClient{440, 470};

struct NamedColorant {
  int category, id;
  const char* name;
};
constexpr NamedColorant kNames[] = {
    {core::kAbsorption, 0, "CL ZERO"}, {core::kAbsorption, 2, "RED OXIDE"}, {core::kAbsorption, 4, "CL FOUR"},
    {core::kAbsorption, 5, "CL FIVE"}, {core::kMetallic, 1, "ALU FINE"},    {core::kPearl, 1, "PEARL ONE"},
    {core::kFlopControl, 1, "FF ONE"}, {core::kFlopControl, 2, "FF TWO"},   {core::kFlopControl, 3, "ADD THREE"}};

std::string Line(int number, const char* name, double grams) {
  return Format("%02d:%-26s %6.2f(G)", number, name, grams);
}

class CommandPanelTest : public gui::testing::MainWindowPanelTest {
 protected:
  void SetUp() override {
    MainWindowPanelTest::SetUp();
    core::CurrentLanguage = 0;
    core::CurrentIndicator = 0;
    for (const auto& n : kNames) platform::text::CopyToField(n.name, core::ColorantName[n.category][n.id]);
    Work().JobDouble5216 = 200;  // the first coat's batch quantity
    // The strips read these sets; another suite may have left spectra in them.
    core::ClLevelSpectraW[0][0] = {};
    core::ClStepSpectraW[0][2] = {};
    core::EmLevelSpectraW[1][0] = {};
  }
  void TearDown() override {
    for (const auto& n : kNames) std::memset(core::ColorantName[n.category][n.id], 0, 64);
    core::ClLevelSpectraW[0][0] = {};
    core::ClStepSpectraW[0][2] = {};
    core::EmLevelSpectraW[1][0] = {};
    core::CurrentLanguage = 0;
    core::CurrentIndicator = 0;
    core::DataFolder.clear();
    MainWindowPanelTest::TearDown();
  }
  // A candidate of coat code `coat` (one with a prediction, so the work has candidates).
  static core::OutputRecord& ComputedCandidate(int coat) {
    Candidate().OutputMark1 = static_cast<std::int16_t>(coat);
    Candidate().PredictedSpectra[0][0] = 0.4;
    return Candidate();
  }

  std::vector<std::string> Paint(bool* drawn = nullptr) {
    auto dc = gfx::Canvas::Recording(kClient);
    const bool d = gui::panels::PaintCommandMainPanel(*dc, kClient, kWork, display_);
    if (drawn) *drawn = d;
    return dc->Calls();
  }
  std::vector<std::string> PaintSummary(gui::panels::SummaryTexts* texts = nullptr) {
    constexpr gfx::Size kSummary{145, 318};
    auto dc = gfx::Canvas::Recording(kSummary);
    const gui::panels::SummaryTexts t = gui::panels::PaintFormulationSummary(*dc, kSummary, kWork, display_);
    if (texts) *texts = t;
    return dc->Calls();
  }
  // The first y of every colour strip (a strip is 60 fills at x 10 to 40).
  static std::vector<int> StripTops(const std::vector<std::string>& calls) {
    std::vector<int> tops;
    int n = 0;
    for (const auto& c : calls) {
      int top = 0, right = 0;
      if (std::sscanf(c.c_str(), "FillSolidRect(10,%d,%d,", &top, &right) == 2 && right == 40 && n++ % 60 == 0)
        tops.push_back(top);
    }
    return tops;
  }

  gui::panels::CommandPanelDisplay display_;
};

TEST_F(CommandPanelTest, PainterFollowsTheShownCoatType) {
  const struct {
    int coat;
    CommandFormulaLayout layout;
  } cases[] = {{0, CommandFormulaLayout::kOneLayer},     {3, CommandFormulaLayout::kOneLayer},
               {4, CommandFormulaLayout::kThreeCoat},    {5, CommandFormulaLayout::kThreeCoat},
               {6, CommandFormulaLayout::kCandy},        {7, CommandFormulaLayout::kCandy},
               {8, CommandFormulaLayout::kNone},         {107, CommandFormulaLayout::kNone},
               {108, CommandFormulaLayout::kMultiLayer}, {109, CommandFormulaLayout::kMultiLayer},
               {110, CommandFormulaLayout::kNone},       {199, CommandFormulaLayout::kNone},
               {200, CommandFormulaLayout::kMultiLayer}, {205, CommandFormulaLayout::kMultiLayer},
               {206, CommandFormulaLayout::kNone}};
  for (const auto& c : cases) EXPECT_EQ(gui::panels::CommandFormulaLayoutFor(c.coat), c.layout) << c.coat;

  // A candidate brings its own code (a negative one counts as 0); a history step the work's.
  Work().CoatType = 4;
  ComputedCandidate(200);
  EXPECT_EQ(gui::panels::CommandPanelCoatType(kWork), 200);
  Candidate().OutputMark1 = -3;
  EXPECT_EQ(gui::panels::CommandPanelCoatType(kWork), 0);
  core::CurrentHistoryStep = 2;
  EXPECT_EQ(gui::panels::CommandPanelCoatType(kWork), 4);
  Work().CoatType = -1;
  EXPECT_EQ(gui::panels::CommandPanelCoatType(kWork), 0);

  // A code outside the table leaves the panel as it was: nothing is drawn, nothing written.
  Work().CoatType = 150;
  Work().JobDouble5216 = 0;
  bool drawn = true;
  const auto calls = Paint(&drawn);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(CountPrefix(calls, "FillSolidRect"), 0);
  EXPECT_EQ(CountPrefix(calls, "TextOut"), 0);
  EXPECT_EQ(Work().JobDouble5216, 0.0);
}

TEST_F(CommandPanelTest, WaitMessageByStateAndLanguage) {
  const struct {
    int state, language;
    const char* text;
  } cases[] = {{1, 0, "Please wait, search in progress..."},
               {2, 0, "Please wait, correction in progress..."},
               {1, 1, "Per favore attendere, ricerca in corso..."},
               {2, 2, "Attendez, s' il vous plait, correction en cours..."},
               {2, 3, "Bitte warten, laufende Korrektur..."},
               {1, 4, "Esperar por favor, busqueda en curso..."},
               {2, 5, "Please wait, correction in progress..."},
               {1, 9, "Please wait, search in progress..."},
               {0, 3, ""},
               {3, 3, ""},
               {-1, 0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(gui::panels::CommandWaitMessage(c.state, c.language), c.text) << c.state << c.language;

  // German correction message above the panel: black shadow, then yellow one pixel up-left.
  core::CurrentLanguage = 3;
  display_.wait_panel_state = 2;
  gui::testing::Drawing d(Paint());
  ASSERT_EQ(d.TextsAt(1, -64).size(), 1u);
  EXPECT_EQ(d.TextsAt(1, -64)[0].text, "Bitte warten, laufende Korrektur...");
  EXPECT_EQ(d.TextsAt(1, -64)[0].colour, "RGB(0,0,0)");
  ASSERT_EQ(d.TextsAt(0, -65).size(), 1u);
  EXPECT_EQ(d.TextsAt(0, -65)[0].colour, "RGB(255,255,20)");
  const auto calls = Paint();
  EXPECT_TRUE(Has(calls, "SelectFont(36,14,0,0,400,0,0,0,0,\"MS P Gothic\")"));
  // The colour-difference viewer's state draws nothing above the panel.
  display_.wait_panel_state = 3;
  EXPECT_TRUE(gui::testing::Drawing(Paint()).TextsAt(1, -64).empty());
}

TEST_F(CommandPanelTest, EmptyCandidateTableShowsHeadingAndTheWorksTexts) {
  platform::text::CopyToField("ID-0001-ABCDEFGHIJKLMNOPQRSTUVWXYZ", Work().HeaderText3);
  platform::text::CopyToField("8R4", Work().HeaderText2);
  platform::text::CopyToField("MAKER", Work().HeaderText4);
  platform::text::CopyToField("work notes", Work().LongText);
  Work().CoatType = 4;  // the cleared candidate's code (-1) counts as 0: the one-layer painter
  const auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 120, 10), "CANDIDATE :01");
  EXPECT_EQ(CountPrefix(calls, "TextOut(57,"), 0);
  EXPECT_EQ(CountPrefix(calls, "TextOut(58,"), 0);
  EXPECT_TRUE(StripTops(calls).empty());
  EXPECT_EQ(TextAt(calls, 10, 380), "    ID CODE: ID-0001-ABCDEFGHIJKLMNOP");
  EXPECT_EQ(TextAt(calls, 10, 394), " COLOR CODE: 8R4");
  EXPECT_EQ(TextAt(calls, 10, 408), "  CAR MAKER: MAKER");
  // The one-layer panel always takes the notes of the shown candidate, which has none.
  EXPECT_EQ(TextAt(calls, 10, 422), "      NOTES: ");
  EXPECT_EQ(TextAt(calls, 240, 307), "  0.00(G)");
  EXPECT_EQ(TextAt(calls, 50, 450), "Work No.= 004   Candid No.= 001");
  EXPECT_TRUE(Has(calls, "SelectFont(13,0,0,0,400,0,0,0,0,\"MS Gothic\")"));
  EXPECT_TRUE(Has(calls, "SelectFont(11,8,0,0,400,0,0,0,0,\"MS Gothic\")"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,0,440,470,RGB(39,37,40))"));
}

TEST_F(CommandPanelTest, TheFiveLanguageWindowNamesTheSameTextsCarMakerColourCodeAndCbCode) {
  platform::text::CopyToField("HONDA", Work().HeaderText3);
  platform::text::CopyToField("NH-731P", Work().HeaderText2);
  platform::text::CopyToField("CB-12", Work().HeaderText4);
  Work().CoatType = 4;
  display_.five_language_texts = true;
  const struct {
    int language;
    const char* maker;
    const char* colour;
    const char* cb;
    const char* notes;
  } cases[] = {{0, "  CAR MAKER: HONDA", " COLOR CODE: NH-731P", "    CB CODE: CB-12", "      NOTES: "},
               {3, " PKW-HERST.: HONDA", "   FARBCODE: NH-731P", "    CB COD.: CB-12", "    ANMERK.: "},
               {7, "  CAR MAKER: HONDA", " COLOR CODE: NH-731P", "    CB CODE: CB-12", "      NOTES: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    display_.language = c.language;
    const auto calls = Paint();
    EXPECT_EQ(TextAt(calls, 10, 380), c.maker);
    EXPECT_EQ(TextAt(calls, 10, 394), c.colour);
    EXPECT_EQ(TextAt(calls, 10, 408), c.cb);
    EXPECT_EQ(TextAt(calls, 10, 422), c.notes);
  }
}

// A calculated candidate carries no texts of its own: beside it, and beside a step, the panel
// keeps the work's; a candidate with texts (a database hit) shows its own.
TEST_F(CommandPanelTest, ACandidateWithoutTextsShowsTheWorksAndOneWithTextsItsOwn) {
  platform::text::CopyToField("HONDA", Work().HeaderText3);
  Work().CoatType = 0;
  display_.five_language_texts = true;
  display_.work_texts_for_untitled = true;
  core::OutputRecord& c = ComputedCandidate(0);
  const struct {
    int step;
    const char* own;
    const char* maker;
  } cases[] = {{-1, "", "  CAR MAKER: HONDA"},
               {0, "", "  CAR MAKER: HONDA"},
               {-1, "AUDI", "  CAR MAKER: AUDI"},
               {0, "AUDI", "  CAR MAKER: AUDI"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.step << " " << k.own);
    core::CurrentHistoryStep = k.step;
    platform::text::CopyToField(k.own, c.HeaderText3);
    EXPECT_EQ(TextAt(Paint(), 10, 380), k.maker);
  }
}

// The command-file window shows the candidate's own texts once the work has candidates, also
// when a calculation left them empty, beside the candidate and beside a step alike.
TEST_F(CommandPanelTest, TheCommandFileWindowShowsACalculatedCandidatesEmptyTexts) {
  platform::text::CopyToField("work id", Work().HeaderText3);
  platform::text::CopyToField("8R4", Work().HeaderText2);
  Work().CoatType = 4;
  ComputedCandidate(4);
  for (int step : {-1, 0}) {
    SCOPED_TRACE(step);
    core::CurrentHistoryStep = step;
    const auto calls = Paint();
    EXPECT_EQ(TextAt(calls, 10, 388), "    ID CODE: ");
    EXPECT_EQ(TextAt(calls, 10, 402), " COLOR CODE: ");
  }
}

TEST_F(CommandPanelTest, HeadingsAndFooterOfHistorySteps) {
  Work().CoatType = 0;
  const struct {
    int step, language;
    int heading_y;
    const char* heading;
    const char* footer;
  } cases[] = {{0, 0, 10, "HISTORY    :F", "Work No.= 004   History No.= 000"},
               {3, 0, 10, "HISTORY    :C3", "Work No.= 004   History No.= 003"},
               {0, 5, 10, "履歴       :F", "Work No.= 004   History No.= 000"},
               {9, 5, 10, "履歴       :C9", "Work No.= 004   History No.= 009"},
               {-1, 5, 10, "候補      :01", "Work No.= 004   Candid No.= 001"}};
  for (const auto& c : cases) {
    core::CurrentHistoryStep = c.step;
    core::CurrentLanguage = c.language;
    const auto calls = Paint();
    EXPECT_EQ(TextAt(calls, 120, c.heading_y), c.heading) << c.step;
    EXPECT_EQ(TextAt(calls, 50, 450), c.footer) << c.step;
  }
  // Japanese selects the Shift-JIS character set and the Japanese labels; the layered
  // painters put their heading higher.
  core::CurrentHistoryStep = 3;
  Work().CoatType = 5;
  const auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 120, 2), "履歴       :C3");
  EXPECT_TRUE(Has(calls, "SelectFont(13,0,0,0,400,0,0,0,128,\"MS Gothic\")"));
  EXPECT_EQ(TextAt(calls, 58, 18), "下層");
  EXPECT_EQ(TextAt(calls, 58, 198), "上層");
  EXPECT_EQ(TextAt(calls, 50, 147), "合 計");
  EXPECT_EQ(TextAt(calls, 50, 172), "  現在  重量  ");
  EXPECT_EQ(TextAt(calls, 10, 388).rfind("    ID ｺｰﾄﾞ: ", 0), 0u);
}

TEST_F(CommandPanelTest, ZeroBatchQuantitiesBecomeOneHundred) {
  Work().CoatType = 0;
  Work().JobDouble5216 = 0;
  Put(ComputedCandidate(0).Formula, 2, 2, 25);
  auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 57, 40), Line(1, "RED OXIDE", 25));
  EXPECT_EQ(TextAt(calls, 240, 307), " 25.00(G)");
  EXPECT_EQ(TextAt(calls, 240, 332), "100.00(G)");
  EXPECT_EQ(Work().JobDouble5216, 100.0);

  // A shown step uses (and defaults) its own new batch quantity; the work's is defaulted too.
  Work().JobDouble5216 = 0;
  core::CurrentHistoryStep = 1;
  Put(core::HistoryTable[1].Formula, 2, 2, 10);
  calls = Paint();
  EXPECT_EQ(core::HistoryTable[1].StepDoubles[2], 100.0);
  EXPECT_EQ(Work().JobDouble5216, 100.0);
  EXPECT_EQ(TextAt(calls, 57, 40), Line(1, "RED OXIDE", 10));
  core::HistoryTable[1].StepDoubles[2] = 400;
  calls = Paint();
  EXPECT_EQ(TextAt(calls, 57, 40), Line(1, "RED OXIDE", 40));
  EXPECT_EQ(TextAt(calls, 240, 332), "400.00(G)");
}

TEST_F(CommandPanelTest, OneLayerLinesSkipEmptySlotsAndStripsStayBeside) {
  Work().CoatType = 0;
  auto& c = ComputedCandidate(0);
  Put(c.Formula, 0, 0, 10);
  Put(c.Formula, 2, 2, 20);  // absorption 1 and 3 are empty
  Put(c.Formula, 4, 4, 5);
  Put(c.Formula, 5, 5, 5);
  Put(c.Formula, core::kMetallicSlot0, 1, 30);
  c.ExtraIds[0] = 3;
  c.ExtraAmounts[0] = 2.5f;
  const auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 57, 40), Line(1, "CL ZERO", 20));
  EXPECT_EQ(TextAt(calls, 57, 60), Line(2, "RED OXIDE", 40));
  EXPECT_EQ(TextAt(calls, 57, 80), Line(3, "CL FOUR", 10));
  EXPECT_EQ(TextAt(calls, 57, 100), Line(4, "CL FIVE", 10));
  EXPECT_EQ(TextAt(calls, 57, 120), Line(5, "ALU FINE", 60));
  EXPECT_EQ(TextAt(calls, 58, 140), Line(6, "ADD THREE", 5));             // named from the flop-control category
  EXPECT_EQ(StripTops(calls), (std::vector<int>{40, 60, 80, 100, 120}));  // additives have none
  // A strip covers the upper three quarters of its row (15 pixels at a pitch of 20).
  EXPECT_EQ(CountPrefix(calls, "FillSolidRect(10,54,40,55,"), 1);
  EXPECT_EQ(CountPrefix(calls, "FillSolidRect(10,55,"), 0);

  // The totals box: a grey ramp, the outline and divider in white, the sums.
  gui::testing::Drawing d(calls);
  EXPECT_TRUE(d.HasFill("FillSolidRect(20,300,420,301,RGB(30,30,30))"));
  EXPECT_TRUE(d.HasFill("FillSolidRect(20,349,420,350,RGB(177,177,177))"));
  int white = 0;
  for (const auto& s : d.segments)
    if (s.pen == "RGB(255,255,255)") ++white;
  EXPECT_EQ(white, 5);
  EXPECT_TRUE(d.HasText("TOTAL"));
  EXPECT_EQ(TextAt(calls, 240, 307), "145.00(G)");
  EXPECT_EQ(TextAt(calls, 240, 332), "200.00(G)");
  EXPECT_EQ(d.TextsAt(50, 332)[0].colour, "RGB(10,10,10)");
  EXPECT_EQ(d.TextsAt(240, 307)[0].colour, "RGB(240,240,240)");
  EXPECT_EQ(d.TextsAt(57, 40)[0].colour, "RGB(120,210,210)");
}

// The colours of a strip's fills, top to bottom.
std::vector<std::string> StripColours(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.rfind("FillSolidRect(10,", 0) == 0 && c.find(",40,") != std::string::npos)
      out.push_back(c.substr(c.find("RGB(")));
  return out;
}

TEST_F(CommandPanelTest, StripSetsAndMissingGeometries) {
  // A solid work's absorption strip shows the third solid set in the one-layer painter; the
  // first two geometries measured only, the third to fifth zero.
  core::AngleSpectra solid = BlueMetallic();
  for (int g = 2; g < 5; ++g) solid[g].fill(0.0);
  core::ClStepSpectraW[0][2] = solid;
  Work().CoatType = 3;
  Put(ComputedCandidate(3).Formula, 0, 0, 10);
  auto colours = StripColours(Paint());
  ASSERT_EQ(colours.size(), 60u);
  EXPECT_NE(colours[15], "RGB(0,0,0))");  // between the first and second geometry
  EXPECT_EQ(colours[59], "RGB(0,0,0))");  // the fifth geometry is black
  // With two geometries the instrument's missing ones repeat the second.
  core::MeasureConditions.GeometryCount = 2;
  colours = StripColours(Paint());
  EXPECT_EQ(colours[50], colours[10]);  // the fourth geometry's colour is the second's
  EXPECT_NE(colours[59], "RGB(0,0,0))");
  // The candy painter shows the level set, which is empty here.
  ComputedCandidate(6);
  colours = StripColours(Paint());
  ASSERT_EQ(colours.size(), 60u);
  EXPECT_EQ(colours[15], "RGB(0,0,0))");
}

TEST_F(CommandPanelTest, CandySecondCoatStartsAtRowFifteen) {
  Work().CoatType = 6;
  auto& c = ComputedCandidate(6);
  Put(c.Formula, 0, 0, 10);
  Put(c.Formula, core::kMetallicSlot0, 1, 20);
  Put(c.Formula, 5, 5, 30);  // absorption 4 empty, 5 set: the second coat
  Put(c.Formula, core::kFlopSlot0 + 2, 2, 15);
  const auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 58, 18), "FIRST COAT");
  EXPECT_EQ(TextAt(calls, 58, 252), "SECOND COAT");
  EXPECT_EQ(TextAt(calls, 58, 36), Line(1, "CL ZERO", 20));
  EXPECT_EQ(TextAt(calls, 58, 54), Line(2, "ALU FINE", 40));
  EXPECT_EQ(TextAt(calls, 58, 270), Line(1, "CL FIVE", 60));  // numbers restart in each coat
  EXPECT_EQ(TextAt(calls, 58, 288), Line(2, "FF TWO", 30));
  EXPECT_EQ(StripTops(calls), (std::vector<int>{36, 54, 270, 288}));
  // Each coat sums its own grams and both show the first coat's batch quantity.
  EXPECT_EQ(TextAt(calls, 240, 204), " 60.00(G)");
  EXPECT_EQ(TextAt(calls, 240, 229), " 200.0(G)");
  EXPECT_EQ(TextAt(calls, 240, 337), " 90.00(G)");
  EXPECT_EQ(TextAt(calls, 240, 362), "200.00(G)");
  gui::testing::Drawing d(calls);
  EXPECT_EQ(d.TextsAt(50, 362)[0].colour, "RGB(0,0,0)");
  EXPECT_EQ(d.TextsAt(58, 18)[0].colour, "RGB(170,170,170)");
}

TEST_F(CommandPanelTest, ThreeCoatTotalsAndSecondCoatRows) {
  Work().CoatType = 4;
  core::CurrentHistoryStep = 2;
  auto& h = core::HistoryTable[2];
  h.StepDoubles[2] = 100;
  Put(h.Formula, 0, 0, 7.5);
  h.ExtraIds[4] = 1;  // the first coat's last additive
  h.ExtraAmounts[4] = 1.0f;
  Put(h.Formula, 4, 4, 12.345);
  h.ExtraIds[5] = 2;
  h.ExtraAmounts[5] = 0.5f;
  const auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 58, 36), Line(1, "CL ZERO", 7.5));
  EXPECT_EQ(TextAt(calls, 58, 54), Line(2, "FF ONE", 1));
  EXPECT_EQ(TextAt(calls, 58, 216), Line(1, "CL FOUR", 12.345));
  EXPECT_EQ(TextAt(calls, 58, 234), Line(2, "FF TWO", 0.5));
  EXPECT_EQ(StripTops(calls), (std::vector<int>{36, 216}));
  // The second coat's total has one decimal, the first coat's two.
  EXPECT_EQ(TextAt(calls, 240, 147), "  8.50(G)");
  EXPECT_EQ(TextAt(calls, 240, 337), "  12.8(G)");
  Put(h.Formula, 0, -1, 0);
  h.ExtraIds[4] = -1;
  h.ExtraIds[5] = -1;
  const auto only = Paint();
  EXPECT_EQ(TextAt(only, 240, 337), "  12.3(G)");
  EXPECT_EQ(StripTops(only), (std::vector<int>{216}));  // the second coat's first strip without a first coat
}

TEST_F(CommandPanelTest, MultiLayerListsSlotsByLayerAndNumbersOnAcrossCoats) {
  Work().CoatType = 0;  // the candidate's code chooses the painter
  auto& c = ComputedCandidate(200);
  PutSlot(c.Slots, 0, 5, 1, core::kAbsorption, 10);  // second coat
  PutSlot(c.Slots, 1, 0, 0, core::kAbsorption, 20);  // first coat
  PutSlot(c.Slots, 3, 1, 0, core::kMetallic, 30);
  PutSlot(c.Slots, 4, 1, 2, core::kPearl, 5);  // neither 0 nor 1: both coats
  c.ExtraIds[1] = 3;
  c.ExtraAmounts[1] = 1.0f;
  const auto calls = Paint();
  // First coat: rows 2, 3, 4, then the additive on row 5; its box at 6 x 18 + 10.
  EXPECT_EQ(TextAt(calls, 58, 36), Line(1, "CL ZERO", 40));
  EXPECT_EQ(TextAt(calls, 58, 54), Line(2, "ALU FINE", 60));
  EXPECT_EQ(TextAt(calls, 58, 72), Line(3, "PEARL ONE", 10));
  EXPECT_EQ(TextAt(calls, 58, 90), Line(4, "ADD THREE", 2));
  EXPECT_EQ(TextAt(calls, 240, 125), "112.00(G)");
  EXPECT_EQ(TextAt(calls, 240, 150), " 200.0(G)");
  // Second coat label at (6 + 4) x 18; its lines from row 11, numbered on.
  EXPECT_EQ(TextAt(calls, 58, 180), "SECOND COAT");
  EXPECT_EQ(TextAt(calls, 58, 198), Line(5, "CL FIVE", 20));
  EXPECT_EQ(TextAt(calls, 58, 216), Line(6, "PEARL ONE", 10));
  EXPECT_EQ(TextAt(calls, 240, 251), " 30.00(G)");
  EXPECT_EQ(TextAt(calls, 240, 276), "200.00(G)");
  EXPECT_EQ(StripTops(calls), (std::vector<int>{36, 54, 72, 198, 216}));
}

TEST_F(CommandPanelTest, IdentificationTextsAreCutAndFollowTheCandidate) {
  const std::string notes = std::string(30, 'a') + std::string(30, 'b') + "cc";
  platform::text::CopyToField("work id", Work().HeaderText3);
  platform::text::CopyToField("work notes", Work().LongText);
  auto& c = ComputedCandidate(4);
  platform::text::CopyToField("CANDIDATE-ID-0123456789-XYZ", c.HeaderText3);
  platform::text::CopyToField("COLOUR", c.HeaderText2);
  platform::text::CopyToField(notes, c.Comment);
  Work().CoatType = 4;
  auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 10, 388), "    ID CODE: CANDIDATE-ID-0123456789-");
  EXPECT_EQ(TextAt(calls, 10, 402), " COLOR CODE: COLOUR");
  EXPECT_EQ(TextAt(calls, 10, 430), "      NOTES: " + std::string(30, 'a'));
  EXPECT_EQ(TextAt(calls, 10, 444), "             " + std::string(30, 'b'));
  EXPECT_EQ(gui::testing::Drawing(calls).TextsAt(10, 388)[0].colour, "RGB(170,170,170)");
  // A history step still shows the candidate's texts while the work has candidates...
  core::CurrentHistoryStep = 0;
  EXPECT_EQ(TextAt(Paint(), 10, 388), "    ID CODE: CANDIDATE-ID-0123456789-");
  // ...and without candidates a shown candidate falls back to the work's, notes included,
  // except in the one-layer panel, which keeps the candidate's notes.
  core::CurrentHistoryStep = -1;
  c.PredictedSpectra[0][0] = 0.0;
  calls = Paint();
  EXPECT_EQ(TextAt(calls, 10, 388), "    ID CODE: work id");
  EXPECT_EQ(TextAt(calls, 10, 430), "      NOTES: work notes");
  EXPECT_EQ(TextAt(calls, 10, 444), "             ");
  c.OutputMark1 = 0;
  calls = Paint();
  EXPECT_EQ(TextAt(calls, 10, 380), "    ID CODE: work id");
  EXPECT_EQ(TextAt(calls, 10, 422), "      NOTES: " + std::string(30, 'a'));
  EXPECT_EQ(gui::testing::Drawing(calls).TextsAt(10, 380)[0].colour, "RGB(200,200,200)");
}

// ---------------------------------------------------------------- summary

class SummaryTest : public CommandPanelTest {
 protected:
  void SetUp() override {
    CommandPanelTest::SetUp();
    Work().TargetSpectra = BlueMetallic();
    core::CurrentIndicator = 1;
  }
  // The colour of the indicator bar's last row.
  static std::string BarEnd(const std::vector<std::string>& calls) {
    for (const auto& c : calls)
      if (c.rfind("FillSolidRect(71,369,151,370,", 0) == 0) return c.substr(29, c.size() - 30);
    return {};
  }
  static void Differences(core::OutputRecord& o, std::initializer_list<double> d) {
    int g = 0;
    for (double v : d) o.ColourValues[g++][3] = v;
  }
};

TEST_F(SummaryTest, NoCandidatesGiveABackgroundSpanAndTheGreyIndicator) {
  gui::panels::SummaryTexts texts;
  const auto calls = PaintSummary(&texts);
  EXPECT_EQ(gui::panels::SummaryIndicatorState(kWork), 0);
  EXPECT_TRUE(Has(calls, "FillSolidRect(400,300,800,720,RGB(39,37,40))"));
  EXPECT_FALSE(Has(calls, "FillSolidRect(0,300,400,720,RGB(39,37,40))"));  // the target's image is drawn
  EXPECT_EQ(TextAt(calls, 50, 330), "---%");
  EXPECT_EQ(TextAt(calls, 52, 332), "---%");
  EXPECT_EQ(BarEnd(calls), "RGB(177,177,177)");
  EXPECT_EQ(TextAt(calls, 50, 770), "FORMULATION:04");
  EXPECT_EQ(TextAt(calls, 80, 45), "     EFFECT     ");
  EXPECT_TRUE(Has(calls, "SelectFont(22,52,0,0,400,0,0,0,0,\"MS Gothic\")"));
  EXPECT_EQ(texts.work_number, "004");
}

// The title and the finish label follow the window's language; codes outside 0..4 read in English.
TEST_F(SummaryTest, TitleAndFinishLabelFollowTheLanguage) {
  const struct {
    int language, finish;
    const char *title, *label;
  } cases[] = {{1, 0, " FORMULA:04", "    EFFETTO     "},
               {2, 1, " FORMULE:04", "     SOLIDE     "},
               {3, 1, " KANDIDAT:04", "  UNI-FARBTON   "},
               {4, 0, "FORMULACION:04", "     EFECTO     "},
               {5, 1, "FORMULATION:04", "     SOLID      "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    display_.language = c.language;
    display_.solid_panel_mode = c.finish;
    const auto calls = PaintSummary();
    EXPECT_EQ(TextAt(calls, 50, 770), c.title);
    EXPECT_EQ(TextAt(calls, 80, 45), c.label);
  }
}

TEST_F(SummaryTest, MatchPercentAndItsColour) {
  const struct {
    int coat;
    std::initializer_list<double> d;
    double percent;
    const char* text;
    const char* bar;
  } cases[] = {
      // Solid: the third and fifth geometries with a limit of 5: (80 + 60) / 2.
      {3, {9, 9, 1.0, 9, 2.0}, 70, " 70%", "RGB(250,143,40)"},
      // A slot-form solid is judged by the effect limits, as the traffic light judges it:
      // (55 + 90 + 80) / 3.
      {201, {9, 9, 1.0, 9, 2.0}, 75, " 75%", "RGB(250,196,40)"},
      // Effect: every difference beyond its limit gives 0, raised to 60 (red).
      {0, {25, 9, 11, 9, 12}, 60, " 60%", "RGB(250,37,40)"},
      // A perfect effect match is green.
      {0, {0, 0, 0, 0, 0}, 100, "100%", "RGB(39,250,40)"},
  };
  for (const auto& c : cases) {
    Work().CoatType = c.coat;
    Differences(ComputedCandidate(c.coat), c.d);
    EXPECT_EQ(gui::panels::SummaryIndicatorState(kWork), 1);
    EXPECT_DOUBLE_EQ(gui::panels::SummaryMatchPercent(kWork), c.percent) << c.coat;
    const auto calls = PaintSummary();
    EXPECT_EQ(TextAt(calls, 50, 330), c.text) << c.coat;
    EXPECT_EQ(BarEnd(calls), c.bar) << c.coat;
    EXPECT_TRUE(Has(calls, "FillSolidRect(120,320,200,321,RGB(39,37,40))"));  // the bar starts at the background
  }
  // With three geometries the missing fifth repeats the third's difference.
  core::MeasureConditions.GeometryCount = 3;
  Work().CoatType = 3;
  Differences(Candidate(), {9, 9, 1.0, 0, 0});
  EXPECT_DOUBLE_EQ(gui::panels::SummaryMatchPercent(kWork), 80);
}

TEST_F(SummaryTest, IndicatorOnlyForThePercentageStyleAndNotAfterACalculatedStep) {
  Differences(ComputedCandidate(0), {1, 1, 1, 1, 1});
  for (int style : {0, 2}) {
    core::CurrentIndicator = style;
    const auto calls = PaintSummary();
    EXPECT_TRUE(TextAt(calls, 50, 330).empty()) << style;
    EXPECT_TRUE(BarEnd(calls).empty()) << style;
    EXPECT_EQ(TextAt(calls, 50, 770), "FORMULATION:04");
  }
  core::CurrentIndicator = 1;
  // Step 1 of kind 1 after a calculated first batch: no indicator; kind 2 at step 1 shows one.
  core::CurrentHistoryStep = 1;
  core::HistoryTable[0].TrialKind = 2;
  core::HistoryTable[1].TrialKind = 1;
  core::HistoryTable[1].TrialSpectra = BlueMetallic(1.1);
  EXPECT_EQ(gui::panels::SummaryIndicatorState(kWork), -1);
  EXPECT_TRUE(TextAt(PaintSummary(), 50, 330).empty());
  core::HistoryTable[1].TrialKind = 2;
  EXPECT_EQ(gui::panels::SummaryIndicatorState(kWork), 1);
  EXPECT_FALSE(TextAt(PaintSummary(), 50, 330).empty());
  core::CurrentHistoryStep = 2;
  core::HistoryTable[2].TrialKind = 1;
  EXPECT_EQ(gui::panels::SummaryIndicatorState(kWork), -1);
  // No target: the grey indicator.
  core::CurrentHistoryStep = -1;
  Work().TargetSpectra = {};
  EXPECT_EQ(gui::panels::SummaryIndicatorState(kWork), 0);
}

TEST_F(SummaryTest, LabelMappingAndWindowTexts) {
  platform::text::CopyToField("BLUE METALLIC", Work().Name);
  core::DataFolder = "C:\\Corvane\\Data4\\";
  const struct {
    int mode;
    const char* label;
  } cases[] = {{0, "     EFFECT     "}, {1, "     SOLID      "}, {2, ""}};
  for (const auto& c : cases) {
    display_.solid_panel_mode = c.mode;
    gui::panels::SummaryTexts texts;
    const auto calls = PaintSummary(&texts);
    EXPECT_EQ(TextAt(calls, 80, 45), c.label);
    EXPECT_EQ(texts.work_name, "BLUE METALLIC");
    EXPECT_EQ(texts.data_folder, "Corvane\\Data4\\");
    // The label frame is drawn in every case; logical 800 x 800, y upwards, then pixels again.
    gui::testing::Drawing d(calls);
    int framed = 0;
    for (const auto& s : d.segments)
      if (s.pen == "RGB(220,220,0)") ++framed;
    EXPECT_EQ(framed, 4);
    EXPECT_TRUE(Has(calls, "SetViewportExt(145,-318)"));
    EXPECT_TRUE(Has(calls, "SetViewportOrg(0,318)"));
    EXPECT_TRUE(Has(calls, "SetWindowExt(145,318)"));
  }
  core::DataFolder = "C:";
  gui::panels::SummaryTexts texts;
  PaintSummary(&texts);
  EXPECT_EQ(texts.data_folder, "");
}

// ---------------------------------------------------------------- live

constexpr ui::ControlTemplate kControls[] = {
    {gui::panels::kCommandFormulaPanelId, ui::ControlKind::kFrame, "", 1, 50, 290, 300, ui::SS_BLACKFRAME},
    {gui::panels::kCommandSummaryPanelId, ui::ControlKind::kFrame, "", 293, 50, 97, 196, ui::SS_BLACKFRAME},
    {gui::panels::kCommandWorkNumberId, ui::ControlKind::kStatic, "", 293, 250, 40, 10, 0},
    {gui::panels::kCommandWorkNameId, ui::ControlKind::kEdit, "", 293, 262, 90, 12, 0},
    {gui::panels::kCommandDataFolderId, ui::ControlKind::kStatic, "", 200, 342, 190, 10, 0},
};
// Taller than the window's own, so that the panel's footer shows in the picture.
constexpr ui::DialogTemplate kDialog{
    397, "Command panels", 395, 355, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kControls};

class LiveCommandPanelTest : public SummaryTest {
 protected:
  void SetUp() override {
    SummaryTest::SetUp();
    core::ClLevelSpectraW[0][0] = BlueMetallic();
    core::EmLevelSpectraW[1][0] = BlueMetallic(1.2);
    platform::text::CopyToField("BLUE METALLIC", Work().Name);
    platform::text::CopyToField("ID-4711", Work().HeaderText3);
    core::DataFolder = "C:\\Corvane\\Data4\\";
  }
};

TEST_F(LiveCommandPanelTest, TwoCoatCandidateWithWaitMessage) {
  Work().CoatType = 0;
  auto& c = ComputedCandidate(0);
  c.PredictedSpectra = BlueMetallic(1.1);
  Differences(c, {2, 1, 1, 1, 1});
  Put(c.Formula, 0, 0, 40);
  Put(c.Formula, core::kMetallicSlot0, 1, 12.5);
  platform::text::CopyToField("ID-4711", c.HeaderText3);
  display_.wait_panel_state = 1;

  ui::Dialog dlg(kDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  d.Paint();
  const ui::Window panel = dlg.GetDlgItem(gui::panels::kCommandFormulaPanelId);
  gui::panels::DrawCommandMainPanel(panel, kWork, display_);
  const gui::panels::SummaryTexts texts =
      gui::panels::DrawFormulationSummary(dlg.GetDlgItem(gui::panels::kCommandSummaryPanelId), kWork, display_);
  // The first line's strip is blue, the row below it the panel's background.
  const gfx::Color strip = d.Pixel(gui::panels::kCommandFormulaPanelId, 25, 2 * 20 + 6);
  EXPECT_GT(gfx::GetBValue(strip), gfx::GetRValue(strip));
  EXPECT_EQ(d.Pixel(gui::panels::kCommandFormulaPanelId, 25, 2 * 20 + 17), gfx::RGB(39, 37, 40));
  EXPECT_EQ(d.Pixel(gui::panels::kCommandFormulaPanelId, 25, 301), gfx::RGB(33, 33, 33));  // the box's ramp
  // The wait message lands in the dialog above the panel.
  int yellow = 0;
  for (int y = -64; y < -20; ++y)
    for (int x = 0; x < 200; ++x)
      if (d.Pixel(gui::panels::kCommandFormulaPanelId, x, y) == gfx::RGB(255, 255, 20)) ++yellow;
  EXPECT_GT(yellow, 20);
  EXPECT_EQ(d.Text(gui::panels::kCommandWorkNumberId), "004");
  EXPECT_EQ(d.Text(gui::panels::kCommandWorkNameId), "BLUE METALLIC");
  EXPECT_EQ(d.Text(gui::panels::kCommandDataFolderId), "Corvane\\Data4\\");
  EXPECT_EQ(texts.work_number, "004");
  d.Screenshot("command_panels_two_coat_candidate.png");
  dlg.DestroyWindow();
}

TEST_F(LiveCommandPanelTest, ThreeCoatHistoryStep) {
  Work().CoatType = 4;
  core::CurrentHistoryStep = 3;
  auto& h = core::HistoryTable[3];
  h.StepDoubles[2] = 250;
  h.TrialKind = 2;
  h.TrialSpectra = BlueMetallic(0.9);
  h.ColourValues[0][3] = 0.5;
  Put(h.Formula, 0, 0, 20);
  Put(h.Formula, core::kMetallicSlot0, 1, 8);
  h.ExtraIds[5] = 2;
  h.ExtraAmounts[5] = 1.5f;

  ui::Dialog dlg(kDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  d.Paint();
  gui::panels::DrawCommandMainPanel(dlg.GetDlgItem(gui::panels::kCommandFormulaPanelId), kWork, display_);
  gui::panels::DrawFormulationSummary(dlg.GetDlgItem(gui::panels::kCommandSummaryPanelId), kWork, display_);
  // The first coat's strip at row 2 and the second coat's at row 12 (pitch 18).
  const gfx::Color first = d.Pixel(gui::panels::kCommandFormulaPanelId, 25, 2 * 18 + 5);
  const gfx::Color second = d.Pixel(gui::panels::kCommandFormulaPanelId, 25, 12 * 18 + 5);
  EXPECT_GT(gfx::GetBValue(first), gfx::GetRValue(first));
  EXPECT_GT(gfx::GetBValue(second), gfx::GetRValue(second));
  EXPECT_EQ(d.Pixel(gui::panels::kCommandFormulaPanelId, 25, 3 * 18 + 5), gfx::RGB(39, 37, 40));
  // The summary: background at its corner, a flake image in the sample's span.
  EXPECT_EQ(d.Pixel(gui::panels::kCommandSummaryPanelId, 2, 2), gfx::RGB(39, 37, 40));
  const gfx::Rect summary = dlg.GetDlgItem(gui::panels::kCommandSummaryPanelId).GetClientRect();
  EXPECT_NE(d.Pixel(gui::panels::kCommandSummaryPanelId, summary.Width() * 3 / 4, summary.Height() / 3),
            gfx::RGB(39, 37, 40));
  d.Screenshot("command_panels_three_coat_history.png");
  dlg.DestroyWindow();
}

}  // namespace
