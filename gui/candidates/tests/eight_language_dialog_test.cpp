#include "gui/candidates/eight_language_dialog.h"

#include <gtest/gtest.h>

#include "core/data/edition.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::candidates {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace rdm;

class EightLanguageListTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    FillTarget();
    for (int r = 0; r < 8; ++r) GroupedRow(r, r);
    core::EditionCode = 5;
    core::CurrentLanguage = 0;
  }
};

TEST_F(EightLanguageListTest, OnePaintDrawsTheFaceOnce) {
  CZQCandidate2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int before = dlg.full_paints();
    d.dialog().Invalidate();
    d.Paint();
    EXPECT_EQ(dlg.full_paints(), before + 1);
    d.LeftClickAt({1253, 699});
  });
}

TEST_F(EightLanguageListTest, SelectOnlyChoosesAndOkAdopts) {
  CZQCandidate2 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.LeftClickAt({1205, 34});  // ">"
    d.LeftClickAt({300, 20});   // column 2: row 2
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_EQ(core::CandidateChosen, 2);
    EXPECT_EQ(d.Pixel(kMark[1], 2, 2), gfx::RGB(255, 255, 0));
    d.LeftClickAt({1151, 570});  // OK
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentOutput, 2);
  EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[0], 2);
}

TEST_F(EightLanguageListTest, PriceLineAndLayouts) {
  const std::vector<RdmLine> lines = EightLanguageFormulaLines(0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].row, 0);
  EXPECT_NE(lines[0].text.find("USD/Kg"), std::string::npos);
  core::CurrentLanguage = 10;
  EXPECT_NE(EightLanguageFormulaLines(0)[0].text.find("AED/KG"), std::string::npos);
  core::WorkTable[0].CorrectionAutoMode = 2;  // no price in the grouped panel
  EXPECT_EQ(EightLanguageFormulaLines(0)[0].row, 1);
  core::WorkTable[0].CoatType = 6;  // candy has no panel here
  EXPECT_TRUE(EightLanguageFormulaLines(0).empty());
}

TEST_F(EightLanguageListTest, Screenshot) {
  core::CandidateDialogMode = 1;
  core::HistoryTable[0].TrialKind = 2;
  for (int g = 0; g < 10; ++g) core::HistoryTable[0].TrialSpectra[g].fill(0.2);
  CZQCandidate2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "History");
    d.LeftClickAt({100, 20});
    EXPECT_TRUE(d.Screenshot("candidate_eight_language.png"));
    d.LeftClickAt({1151, 638});
  });
}

}  // namespace
}  // namespace gui::candidates
