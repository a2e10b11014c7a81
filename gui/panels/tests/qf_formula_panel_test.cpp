#include "gui/panels/qf_formula_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/image.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

QfFormulaView EmptyView(int coat_type) {
  QfFormulaView v;
  v.coat_type = coat_type;
  v.ids.fill(-1);
  v.rest_name = "QZ 739";
  v.batch = v.target_volume = 100.0;
  return v;
}

std::vector<std::string> Texts(const QfFormulaView& v) {
  const auto dc = gfx::Canvas::Recording({334, 520});
  PaintQfFormulaPanel(*dc, {334, 520}, v);
  std::vector<std::string> texts;
  for (const std::string& call : dc->Calls())
    if (call.rfind("TextOut(", 0) == 0) texts.push_back(call);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST(QfFormulaPanel, RowsShowGramsOfTheBatchAndDifferencesAtTheTargetVolume) {
  struct Case {
    const char* name;
    int shown_step;
    double amount, previous, batch, volume;
    const char* row;
  };
  const Case cases[] = {
      {"candidate against its database formula", -1, 12.5, 10.0, 100.0, 100.0, "01:RED      12.5 (  +2.5)G"},
      // A step mixed at 250 g of a 200 g work: grams at 250, the difference at 200.
      {"history step", 2, 20.0, 10.0, 250.0, 200.0, "01:RED      50.0 ( +20.0)G"},
      {"a change that rounds to nothing", 2, 10.0, 10.01, 100.0, 100.0, "01:RED      10.0 (  +0.0)G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QfFormulaView v = EmptyView(0);
    v.shown_step = c.shown_step;
    v.ids[0] = 4;
    v.names[0] = "RED";
    v.amounts[0] = c.amount;
    v.previous[0] = c.previous;
    v.batch = c.batch;
    v.target_volume = c.volume;
    EXPECT_TRUE(Has(Texts(v), std::string("TextOut(57,40,\"") + c.row + "\")"));
  }
}

TEST(QfFormulaPanel, RestRowOnlyAboveFiveHundredthsOfAGram) {
  QfFormulaView v = EmptyView(3);
  v.ids[0] = 1, v.ids[12] = 2;
  v.names[0] = "WHITE", v.names[12] = "CLEAR";
  v.amounts[0] = 59.96, v.amounts[12] = 40.0;
  EXPECT_FALSE(Has(Texts(v), "QZ 739"));
  EXPECT_TRUE(Has(Texts(v), "TextOut(240,307,\" 100.0(G)\")"));  // 99.96 g in the total, rest 0.04 included
  // The database formula filled the can: its rest was 0, so the rest row adds 0.1 g.
  v.amounts[0] = 59.90;
  v.reference[0] = 60.0, v.reference[12] = 40.0;
  const std::vector<std::string> texts = Texts(v);
  EXPECT_TRUE(Has(texts, "TextOut(57,80,\"03:QZ 739    0.1 (  +0.1)G\")"));
  v.amounts[0] = 70.0;  // above 100 %: no rest
  EXPECT_FALSE(Has(Texts(v), "QZ 739"));
}

// Whether the rest counts in the last coat's total: always in the one-coat panel; in the two-coat
// panels by the window's rule, the five-language window's by coat type, the command-folder
// window's exactly when the rest row is drawn. A batch of 100.08 g shows a 0.04 g rest in the
// total's first decimal.
TEST(QfFormulaPanel, RestCountsInTheLastTotalByTheWindowsRule) {
  struct Case {
    const char* name;
    int coat_type;
    bool when_drawn;
    double amount;
    bool drawn;
    const char* total;
  };
  const Case cases[] = {
      {"one coat, rest not drawn", 0, false, 99.96, false, "TextOut(240,307,\" 100.1(G)\")"},
      {"one coat, rest not drawn, when-drawn rule", 0, true, 99.96, false, "TextOut(240,307,\" 100.1(G)\")"},
      {"three-coat, rest drawn", 4, false, 70.0, true, "TextOut(240,337,\"  70.1(G)\")"},
      {"three-coat, rest drawn, when-drawn rule", 4, true, 70.0, true, "TextOut(240,337,\" 100.1(G)\")"},
      {"three-coat, rest not drawn, when-drawn rule", 4, true, 99.96, false, "TextOut(240,337,\" 100.0(G)\")"},
      {"candy, rest not drawn", 6, false, 99.96, false, "TextOut(240,337,\" 100.1(G)\")"},
      {"candy, rest not drawn, when-drawn rule", 6, true, 99.96, false, "TextOut(240,337,\" 100.0(G)\")"},
      {"candy, rest drawn, when-drawn rule", 6, true, 70.0, true, "TextOut(240,337,\" 100.1(G)\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QfFormulaView v = EmptyView(c.coat_type);
    v.rest_total_when_drawn = c.when_drawn;
    const int slot = c.coat_type == 0 ? 0 : 4;  // absorption 5 lies in the second coat
    v.ids[slot] = 1;
    v.names[slot] = "WHITE";
    v.amounts[slot] = c.amount;
    v.batch = 100.08;
    const std::vector<std::string> texts = Texts(v);
    EXPECT_EQ(Has(texts, "QZ 739"), c.drawn);
    EXPECT_TRUE(Has(texts, c.total));
  }
}

TEST(QfFormulaPanel, EmptyCandidateShowsTitleTotalsAndTheWorksTexts) {
  QfFormulaView v = EmptyView(0);
  v.candidate = 0;
  v.car_maker = "AUTOMAKER-WITH-A-VERY-LONG-NAME";
  v.note = std::string(30, 'a') + std::string(30, 'b') + "ccc";
  const std::vector<std::string> texts = Texts(v);
  EXPECT_TRUE(Has(texts, "TextOut(120,10,\"CANDIDATE :01\")"));
  EXPECT_FALSE(Has(texts, "TextOut(57,40,"));
  EXPECT_TRUE(Has(texts, "TextOut(240,307,\"   0.0(G)\")"));
  EXPECT_TRUE(Has(texts, "TextOut(10,380,\"  CAR MAKER: AUTOMAKER-WITH-A-VERY-LO\")"));
  EXPECT_TRUE(Has(texts, "TextOut(10,436,\"             " + std::string(30, 'b') + "\")"));
}

TEST(QfFormulaPanel, TitlesAndCoatsByLanguageAndCoatType) {
  EXPECT_EQ(QfFormulaTitle(-1, 4, 2), "CANDIDAT  :05");
  EXPECT_EQ(QfFormulaTitle(0, 4, 1), "STORIA     :F");
  EXPECT_EQ(QfFormulaTitle(3, 4, 3), "HISTORIE   :C3");

  QfFormulaView v = EmptyView(6);
  v.language = 3;
  const std::vector<std::string> candy = Texts(v);
  EXPECT_TRUE(Has(candy, "TextOut(58,18,\"VORLACK\")"));
  EXPECT_TRUE(Has(candy, "TextOut(58,252,\"DECKLACK\")"));
  EXPECT_TRUE(Has(candy, "TextOut(50,229,\"GEGENWART.GEW.\")"));  // the first box at 197

  EXPECT_TRUE(Texts(EmptyView(108)).empty());
}

TEST(QfFormulaPanel, ColourBarStandsBesideItsColorantsRow) {
  // Three-coat: a second coat with only flop control 2 has its bar at row 12 (y 216).
  QfFormulaView v = EmptyView(4);
  v.ids[13] = 9;
  v.names[13] = "FLOP";
  v.amounts[13] = 5.0;
  v.bar_colours[13].fill(gfx::RGB(10, 200, 30));
  gfx::Image image = gfx::Image::Create(334, 520);
  {
    gfx::Canvas dc(image);
    PaintQfFormulaPanel(dc, {334, 520}, v);
    dc.Flush();
  }
  EXPECT_EQ(image.GetPixel(20, 217), gfx::RGB(10, 200, 30));
  EXPECT_EQ(image.GetPixel(20, 214), gfx::RGB(39, 37, 40));
  EXPECT_TRUE(Has(Texts(v), "TextOut(58,216,\"01:FLOP      5.0 (  +5.0)G\")"));
}

// A row longer than the panel ends at the panel's edge: nothing is drawn on the window beside it.
TEST(QfFormulaPanel, ALongRowStaysInsideThePanel) {
  QfFormulaView v = EmptyView(0);
  v.ids[0] = 4;
  v.names[0] = "A VERY LONG COLORANT NAME";
  v.amounts[0] = 12.5;
  gfx::Image image = gfx::Image::Create(500, 520);
  image.Fill(gfx::RGB(1, 2, 3));
  {
    gfx::Canvas dc(image);
    PaintQfFormulaPanel(dc, {334, 520}, v);
    dc.Flush();
  }
  ASSERT_TRUE(Has(Texts(v), "A VERY LONG COLORANT NAME"));
  for (int y = 0; y < 520; ++y)
    for (int x = 334; x < 500; ++x) ASSERT_EQ(image.GetPixel(x, y), gfx::RGB(1, 2, 3)) << x << "," << y;
}

}  // namespace
}  // namespace gui::panels
