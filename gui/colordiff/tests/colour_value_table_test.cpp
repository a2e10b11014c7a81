// The colour value table: the row tests and the column and overall verdicts.

#include "gui/colordiff/common/colour_value_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gui/colordiff/common/verdict_table.h"
#include "gui/colordiff/tests/colour_diff_fixture.h"

namespace gui::colordiff {
namespace {

namespace gfx = platform::gfx;

// A value on its limit passes. kOdr measures the distance from 100, so a limit of 3 accepts 97 to
// 103 and refuses 96.9. The NAN rows matter because ordered comparisons with NAN are false: a
// check that only asked whether the value exceeds its limit would let it pass.
TEST(VerdictRows, RowTestsJudgeMagnitudesAndTheOdrAround100) {
  struct Case {
    double value, limit;
    RowTest test;
    RowVerdict verdict;
  } cases[] = {
      {5, 0, RowTest::kMagnitude, RowVerdict::kNeutral},  // no limit
      {1, 1, RowTest::kMagnitude, RowVerdict::kPass},     // on the limit
      {1.01, 1, RowTest::kMagnitude, RowVerdict::kFail},
      {-5, 1, RowTest::kMagnitude, RowVerdict::kFail},  // a large negative difference fails
      {-0.5, 1, RowTest::kMagnitude, RowVerdict::kPass},
      {NAN, 1, RowTest::kMagnitude, RowVerdict::kFail},
      {103, 3, RowTest::kOdr, RowVerdict::kPass},
      {97, 3, RowTest::kOdr, RowVerdict::kPass},
      {96.9, 3, RowTest::kOdr, RowVerdict::kFail},
      {NAN, 3, RowTest::kOdr, RowVerdict::kFail},
      {7, 3, RowTest::kNone, RowVerdict::kNeutral},
      {-5, 2, RowTest::kAtMost, RowVerdict::kPass},  // the DOD is judged with its sign
      {2, 2, RowTest::kAtMost, RowVerdict::kPass},
      {2.01, 2, RowTest::kAtMost, RowVerdict::kFail},
      {NAN, 2, RowTest::kAtMost, RowVerdict::kFail},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeRow(c.value, c.limit, c.test), c.verdict) << c.value << " " << c.limit;
  // The fail is added after the pass, so the last check shows that a failing row outweighs an
  // earlier passing one.
  ColumnVerdict v;
  EXPECT_STREQ(VerdictWord(v), "");
  v.Add(RowVerdict::kPass);
  EXPECT_STREQ(VerdictWord(v), "PASS");
  v.Add(RowVerdict::kFail);
  EXPECT_STREQ(VerdictWord(v), "FAIL");
}

class ColourValueTableTest : public testing::ColourDiffTest {
 protected:
  // Fills the shared record by hand, as PrepareComparisonData does not run here. Target and trial
  // agree, differences are 0 and every ODR is 100, so a verdict comes only from what the test
  // itself changes.
  void SetUp() override {
    ColourDiffTest::SetUp();
    core::ColorDiffDataRecord& d = core::ColorDiffData();
    d.Compared = true;
    d.TargetSpectra = d.TrialSpectra = BlueMetallic();
    for (auto& row : d.FormulaDifferences) std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(d.CustomDifference), std::end(d.CustomDifference), 0.0);
    std::fill(std::begin(d.DodValues), std::end(d.DodValues), 0.0);
    d.FlopValues[0][0] = d.FlopValues[0][1] = d.FlopValues[1][0] = d.FlopValues[1][1] = 0;
    for (int g = 0; g < 5; ++g) {
      // L*, a*, b*, C* and hue angle, in that order: C* is the root of 100 + 400, about 22.36, and
      // atan2(20, 10) is 63.43 degrees.
      const double t[5] = {50, 10, 20, std::hypot(10.0, 20.0), 63.43};
      for (int c = 0; c < 5; ++c) d.TargetLabCh[g][c] = d.TrialLabCh[g][c] = t[c];
      d.OdrValues[g] = 100;
    }
  }
  // Paints the table on a recording canvas and returns its texts in drawing order. The record and
  // tolerance_ are read during the paint, so a test sets both before calling.
  std::vector<std::string> Texts() {
    auto dc = gfx::Canvas::Recording({768, 742});
    dc->SetRecording(true);
    float angles[10] = {15, 25, 45, 75, 110};
    PaintColourValueTable(*dc, {0, 0, 768, 742}, {&core::ColorDiffData(), &tolerance_, angles, 5, 0, 99});
    std::vector<std::string> texts;
    for (const std::string& c : dc->Calls())
      if (c.rfind("TextOut(", 0) == 0) {
        // For TextOut(1,2,"PASS") the quote is at 12 and the size is 19, so 6 characters are kept:
        // the word and its two quotes.
        const std::size_t quote = c.find('"');
        texts.push_back(c.substr(quote, c.size() - quote - 1));  // the quoted text without the ")"
      }
    return texts;
  }
  // The quotes added here make the match cover the whole text, so "PASS" does not also count
  // "TOTAL:PASS".
  static int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), "\"" + text + "\""));
  }
  core::ToleranceRecord tolerance_{};
};

TEST_F(ColourValueTableTest, NoLimitsNoVerdicts) {
  const auto texts = Texts();
  EXPECT_EQ(Count(texts, "PASS") + Count(texts, "FAIL"), 0);
  EXPECT_EQ(Count(texts, "TOTAL:PASS") + Count(texts, "TOTAL:FAIL"), 0);
  EXPECT_EQ(Count(texts, "Angle 110"), 1);
  EXPECT_EQ(Count(texts, "MI    :  0.00"), 5);  // equal spectra
}

TEST_F(ColourValueTableTest, OneFailingRowFailsItsColumnAndTheTotal) {
  for (int g = 0; g < 5; ++g) tolerance_.DeltaL[g] = 1.0f;
  // Slot 3 goes from 50 to 45, a DL* of -5 against a limit of 1; the other four columns differ by
  // 0 and pass.
  core::ColorDiffData().TrialLabCh[3][0] -= 5;  // much darker at 75 degrees
  const auto texts = Texts();
  EXPECT_EQ(Count(texts, "PASS"), 4);
  EXPECT_EQ(Count(texts, "FAIL"), 1);
  EXPECT_EQ(Count(texts, "TOTAL:FAIL"), 1);
  EXPECT_EQ(Count(texts, "DL*   : -5.00   1.00"), 1);
}

// The flop differs by 12 - 10 = 2.00, over its 0.50, and the total still passes. Columns 1 to 4
// have no limit, so they neither add a PASS nor hold the total back.
TEST_F(ColourValueTableTest, FlopsAndUnjudgedColumnsDoNotDecideTheTotal) {
  tolerance_.DeltaEab[0] = 1.0f;  // only the first column is judged
  tolerance_.EditorValues[0] = 0.5f;
  core::ColorDiffData().FlopValues[0][0] = 10, core::ColorDiffData().FlopValues[0][1] = 12;
  const auto texts = Texts();
  EXPECT_EQ(Count(texts, "PASS"), 1);
  EXPECT_EQ(Count(texts, "TOTAL:PASS"), 1);
  EXPECT_EQ(Count(texts, "Dupont Flop : 10.00   2.00   0.50"), 1);
}

TEST_F(ColourValueTableTest, ANonNumberOdrFailsASetLimit) {
  tolerance_.Odr[1] = 5.0f;
  core::ColorDiffData().OdrValues[1] = NAN;
  EXPECT_EQ(Count(Texts(), "TOTAL:FAIL"), 1);
}

}  // namespace
}  // namespace gui::colordiff

#include "gui/colordiff/common/ciecam02_table.h"

namespace gui::colordiff {
namespace {

TEST_F(ColourValueTableTest, Ciecam02TableShowsTheViewingConditionsOfBothSamples) {
  core::ColorDiffData().TrialSpectra[4] = BlueMetallic(1.1)[4];  // only the last column differs
  auto dc = gfx::Canvas::Recording({768, 742});
  dc->SetRecording(true);
  float angles[10] = {15, 25, 45, 75, 110};
  PaintCiecam02Table(*dc, {0, 0, 768, 742}, {&core::ColorDiffData(), angles, 5, 0});
  std::vector<std::string> texts;
  // Here both quotes are cut off, unlike in Texts(), so the counts below compare bare text,
  // trailing blank included.
  for (const std::string& c : dc->Calls())
    if (c.rfind("TextOut(", 0) == 0) texts.push_back(c.substr(c.find('"') + 1, c.size() - c.find('"') - 3));
  auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  EXPECT_EQ(count("La  : 93.26  93.26 "), 5);
  EXPECT_EQ(count("Yb  : 20.00  20.00 "), 5);
  EXPECT_EQ(count("c   :  0.69   0.69 "), 5);
  EXPECT_EQ(count("Nc  :  1.00   1.00 "), 5);
  EXPECT_EQ(count("Angle 110"), 1);
  // Equal samples give equal pairs; the lighter trial of the last column raises its J.
  int equal_j = 0;
  // After the five characters of the label come a six-character value, a blank and the second
  // value, hence the offsets 5 and 12. The pairs are compared as printed, not as numbers.
  for (const std::string& t : texts)
    if (t.rfind("J   :", 0) == 0) equal_j += t.substr(5, 6) == t.substr(12, 6);
  EXPECT_EQ(equal_j, 4);
}

}  // namespace
}  // namespace gui::colordiff
