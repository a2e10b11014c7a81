/*
 * Paints formula texts onto a recording canvas and compares the recorded strings with exact
 * positions and padding. The fixture fills a few global colorant names and marks the id slots as
 * empty; each test then sets slots, kind and style, and Paint turns the result into "x,y,text"
 * lines. The expected rows lie 13 units apart, so a line's y also tells which slot it came from.
 */
#include "gui/graphs/formula_text_painter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data/tables/colorant_tables.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

// The TextOut calls of the recording, as "x,y,text".
std::vector<std::string> Texts(gfx::Canvas& dc) {
  std::vector<std::string> out;
  for (const std::string& c : dc.Calls()) {
    if (c.rfind("TextOut(", 0) != 0) continue;
    // Drops the 8 characters of "TextOut(" and the closing bracket, so TextOut(29,6,"1RED")
    // becomes 29,6,"1RED" and ends up as 29,6,1RED.
    std::string s = c.substr(8, c.size() - 9);
    std::string text;
    const auto q = s.find('"');
    for (std::size_t i = q + 1; i + 1 < s.size(); ++i) {
      // A backslash in the recording escapes the next character, so it is skipped and that
      // character is taken as it is.
      if (s[i] == '\\') ++i;
      text += s[i];
    }
    out.push_back(s.substr(0, q) + text);
  }
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& line) {
  return std::find(texts.begin(), texts.end(), line) != texts.end();
}

class FormulaTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name table is global, so names left by other tests are cleared before the three used
    // here are set.
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::strcpy(core::ColorantName[0][3], "RED");
    std::strcpy(core::ColorantName[1][2], "ALU");
    std::strcpy(core::ColorantName[3][4], "BINDER");
    std::fill(std::begin(in.grouped_ids), std::end(in.grouped_ids), -1);
    std::fill(std::begin(in.slot_ids), std::end(in.slot_ids), -1);
    std::fill(std::begin(in.additive_ids), std::end(in.additive_ids), -1);
  }
  std::vector<std::string> Paint(const FormulaTextStyle& style) {
    // Each call records on a fresh canvas, so the lines of two styles never mix.
    auto dc = gfx::Canvas::Recording({700, 160});
    PaintFormulaText(*dc, in, style);
    return Texts(*dc);
  }
  FormulaTextInput in;
};

TEST_F(FormulaTextTest, GroupedLinesTotalsAndIdsOutsideTheTables) {
  in.grouped_ids[0] = 250;  // no such colorant: an empty line that adds nothing
  in.grouped_amounts[0] = 40;
  in.grouped_ids[1] = 3, in.grouped_amounts[1] = 30;
  in.grouped_ids[6] = 2, in.grouped_amounts[6] = 10;
  const auto percent = Paint({});
  EXPECT_TRUE(Has(percent, "29,6,1 -----------------------   0.00%")) << ::testing::PrintToString(percent);
  EXPECT_TRUE(Has(percent, "29,19,2RED                       30.00%"));
  EXPECT_TRUE(Has(percent, "29,84,1ALU                       10.00%"));  // metallic rows 7-9
  // 30 + 10; the 40 entered for the unknown id 250 is not in the total.
  EXPECT_TRUE(Has(percent, "259,84,                    total  40.00%"));
  in.batch[0] = 250;
  FormulaTextStyle weights;
  weights.amount_mode = 1;
  const auto w = Paint(weights);
  // 30 % of batch[0]: 250 x 0.30 = 75.00. With one_batch the same line gives 30.00, which rests on
  // batch[1] being 100 without the test setting it.
  EXPECT_TRUE(Has(w, "29,19,2RED                         75.00"));
  EXPECT_TRUE(Has(w, "470,3,BATCH SIZE   250.0"));
  weights.one_batch = true;  // the compact list weighs for batch [1]
  EXPECT_TRUE(Has(Paint(weights), "29,19,2RED                         30.00"));
}

TEST_F(FormulaTextTest, LayeredWeightsUseEachLayersBatchUnlessOneBatch) {
  in.kind = FormulaTextKind::kCandy;
  in.grouped_ids[0] = 3, in.grouped_amounts[0] = 10;  // base absorption 1
  in.batch[0] = 200, in.batch[1] = 50;
  FormulaTextStyle st;
  st.amount_mode = 1;
  EXPECT_TRUE(Has(Paint(st), "29,6,1RED                         20.00"));
  st.one_batch = true;
  const auto compact = Paint(st);
  // The same 10 % now weighs 5.00 because batch[1] = 50 replaces the layer's own 200, and the size
  // line has to follow it.
  EXPECT_TRUE(Has(compact, "29,6,1RED                          5.00"));
  EXPECT_TRUE(Has(compact, "470,136,BASE SIZE    50.0"));
}

TEST_F(FormulaTextTest, ElevenBaseSlotsFlowIntoTheRightColumn) {
  in.kind = FormulaTextKind::kSlots;
  for (int i = 0; i < 11; ++i)
    in.slot_ids[i] = 3, in.slot_classes[i] = 0, in.slot_layers[i] = 0, in.slot_amounts[i] = 5;
  in.slot_ids[11] = 2, in.slot_classes[11] = 1, in.slot_layers[11] = 1, in.slot_amounts[11] = 7;
  in.slot_ids[12] = 2, in.slot_classes[12] = 9, in.slot_layers[12] = 1;  // a class outside the tables: left out
  const auto t = Paint({});
  // Rows start at y 4, so the eleventh lies at 4 + 10 x 13 = 134. The base total then opens the
  // right column at y 4, and numbering goes on with 12.
  EXPECT_TRUE(Has(t, "29,134,11RED                       5.00%"));
  EXPECT_TRUE(Has(t, "259,4,               Base total  55.00%"));
  EXPECT_TRUE(Has(t, "259,17,12ALU                       7.00%"));
  EXPECT_TRUE(Has(t, "259,30,                Top total   7.00%"));
  // 11 base lines, 1 top line and 2 totals: the slot with class 9 and the empty slots print
  // nothing.
  EXPECT_EQ(t.size(), 14u);
}

TEST_F(FormulaTextTest, AdditiveLinesByLayer) {
  in.kind = FormulaTextKind::kThreeCoat;
  in.additive_ids[6] = 4, in.additive_amounts[6] = 2.5f;
  FormulaTextStyle st;
  st.formula_part = 1;
  const auto t = Paint(st);
  EXPECT_TRUE(Has(t, "20,19,02BINDER                     2.50%"));  // the top block first in the three-coat text
  // An additive slot whose id is still -1 prints a dashed line with 0.00%, whereas empty slots in
  // the slot list print no line.
  EXPECT_TRUE(Has(t, "250,6,01 -----------------------   0.00%"));
  EXPECT_TRUE(Has(t, "20,136,                Top total    2.50%"));
}

}  // namespace
}  // namespace gui::graphs
