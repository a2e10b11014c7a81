/*
 * Paints formula tables on a recording canvas and looks for the exact calls that place numbers,
 * names, swatches and captions. One state is changed step by step within a test and painted again
 * after each group of changes, so later expectations depend on the earlier assignments. The
 * coordinates include the painter's truncation to whole pixels.
 */
#include "gui/panels/touch_formula_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

std::vector<std::string> Paint(const FormulaTableState& s, int language) {
  auto dc = gfx::Canvas::Recording({1280, 768});
  PaintFormulaTable(*dc, s, language);
  return dc->Calls();
}

// Compares whole calls, text included, while HasPrefix can stop after the coordinates and so show
// that nothing at all was written at a position.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}
bool HasPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

// The 28 rows are 14 for the base can followed by 14 for the top can, so index 14 is the top can's
// first row. Rows not filled here keep colorant -1.
FormulaTableState TwoCans() {
  FormulaTableState s;
  s.cans = 2;
  s.rows.resize(28);
  s.rows[0] = {3, 0, "RED", gfx::RGB(200, 10, 10)};
  s.rows[14] = {5, 1, "SILVER", gfx::RGB(150, 150, 150)};
  s.rows[15] = {7, 4, "ADD-07", gfx::RGB(1, 2, 3)};
  return s;
}

TEST(TouchFormulaTable, RowsAreNumberedPerCanAndAdditivesGetTheFlatSwatch) {
  const auto calls = Paint(TwoCans(), 0);
  EXPECT_TRUE(Has(calls, "TextOut(799,81,\" 1\")"));
  EXPECT_TRUE(Has(calls, "TextOut(856,81,\"RED\")"));
  EXPECT_TRUE(Has(calls, "TextOut(799,357,\" 1\")")) << "the top can counts from 1 again";
  // Row 15 is the second of the top can: 355 + int(1 * 19.4) = 374, and its text sits 2 pixels
  // lower at 376.
  EXPECT_TRUE(Has(calls, "TextOut(799,376,\" 2\")"));
  EXPECT_TRUE(HasPrefix(calls, "FillSolidRect(816,374,844,392,RGB(55,52,52))"));
  EXPECT_TRUE(HasPrefix(calls, "FillSolidRect(816,79,844,97,RGB(200,10,10))"));
  EXPECT_FALSE(HasPrefix(calls, "TextOut(799,98,")) << "an empty row draws nothing";
  EXPECT_TRUE(Has(calls, "TextOut(744,586,\"TOTAL\")"));

  FormulaTableState one;
  one.rows.resize(20);
  one.rows[19] = {1, 0, "BLUE", 0};
  // 19 * 21.73 is 412.87 and is cut to 412, which puts the row at 491 and its number at 493.
  EXPECT_EQ(FormulaRowY(1, 19), 79 + 412);
  EXPECT_TRUE(Has(Paint(one, 0), "TextOut(799,493,\"20\")"));
}

TEST(TouchFormulaTable, ModesViewTonerAndRemainsFollowTheJob) {
  FormulaTableState s = TwoCans();
  // Both cans have remains to show, so their absence from the first painting can only come from
  // the job mode.
  s.remain_shown[0] = true;
  s.remain[0] = 412.34;
  s.remain_shown[1] = true;
  s.remain[1] = 80;
  // Remake: no remains lines whatever the cans say.
  auto calls = Paint(s, 0);
  EXPECT_TRUE(Has(calls, "TextOut(600,14,\"REMAKE MODE\")"));
  EXPECT_TRUE(Has(calls, "TextOut(350,14,\"FORM EDIT\")"));
  EXPECT_TRUE(Has(calls, "TextOut(794,13,\"AUTOMATIC\")"));
  EXPECT_TRUE(Has(calls, "TextOut(1160,13,\" ACTUAL\")"));
  EXPECT_TRUE(Has(calls, "TextOut(1160,50,\" ACTUAL\")"));
  EXPECT_FALSE(HasPrefix(calls, "TextOut(695,"));

  s.append_mode = true;
  s.form_edit = false;
  s.automatic_add_on = false;
  s.view = 3;
  calls = Paint(s, 0);
  EXPECT_TRUE(Has(calls, "TextOut(600,14,\"APPEND MODE\")"));
  EXPECT_TRUE(Has(calls, "TextOut(350,14,\"SIMULATION\")"));
  EXPECT_TRUE(Has(calls, "TextOut(794,13,\" INVALID \")"));
  EXPECT_TRUE(Has(calls, "TextOut(695,504,\"Remain   412.3\")"));
  EXPECT_TRUE(Has(calls, "TextOut(695,568,\"Remain   80.0\")"));

  // Vietnamese and Japanese wordings of the work screen; no toner texts while it is not offered.
  s.toner_offered = false;
  // With two cans the Vietnamese remain title has no leading space; the one-can painting at the
  // end expects it with one.
  calls = Paint(s, 12);
  EXPECT_TRUE(Has(calls, "TextOut(1160,13,\"CON LAI\")"));
  EXPECT_TRUE(Has(calls, "TextOut(930,52,\" SON  \")"));
  EXPECT_FALSE(HasPrefix(calls, "TextOut(722,13,"));
  EXPECT_FALSE(HasPrefix(calls, "TextOut(794,13,"));
  calls = Paint(s, 5);
  // In Japanese the two titles start at different x positions, 1168 above and 1170 below.
  EXPECT_TRUE(Has(calls, "TextOut(1168,13,\"実残量\")"));
  EXPECT_TRUE(Has(calls, "TextOut(1170,50,\"実残量\")"));
  // The second can's remain_shown flag stays set, so it is the can count that must suppress its
  // line.
  s.cans = 1;
  s.rows.resize(20);
  calls = Paint(s, 12);
  EXPECT_TRUE(Has(calls, "TextOut(1160,13,\" CON LAI\")"));
  EXPECT_FALSE(HasPrefix(calls, "TextOut(695,568,")) << "one can, one remains line";
}

}  // namespace
}  // namespace gui::panels
