// The correction's colorant selection: marks, "*", the stored-selection buttons, availability,
// OK's empty check and commit, Return; dialog 187 with a screenshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/recipe/captured_image_analysis.h"
#include "gui/images/image_capture_dialog.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/selection/correction_selection_model.h"
#include "gui/selection/tests/selection_fixture.h"
#include "platform/testkit/driver.h"

namespace gui::selection {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

class CorrectionSelectionTest : public testing::SelectionTest {
 protected:
  void OpenCorrection() {
    OpenCorrectionSelection(kWork, [this](int c, int, int id) { return incomplete_.count({c, id}) ? -1 : 0; });
  }
  static std::int32_t& Working(int layer, int c, int id) { return core::CorrectionSelectionEdit.states[layer][c][id]; }
};

TEST_F(CorrectionSelectionTest, MarksToggleAndStoredButtonsLeaveTheWorkingCopy) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.SelectionStates[core::kAbsorption][2] = 2;
  w.SelectionStates[core::kFlopControl][1] = 3;
  w.SelectionStates[core::kMetallic][4] = 1;
  w.SelectionStates[4 + core::kAbsorption][3] = 1;  // an upper coat a two-coat work does not have
  Store(0);
  incomplete_ = {{core::kMetallic, 4}};
  OpenCorrection();
  EXPECT_EQ(Working(0, 1, 4), 0) << "incomplete data clear the state";
  EXPECT_EQ(Working(1, 0, 3), 0);
  EXPECT_FALSE(ClickCorrectionColorant(1, 4));
  ClickCorrectionColorant(0, 1);
  EXPECT_EQ(Working(0, 0, 1), 1);
  ClickCorrectionColorant(0, 1);
  EXPECT_EQ(Working(0, 0, 1), 0);
  ClickCorrectionColorant(0, 2);  // essentials and top coats stay
  ClickCorrectionColorant(3, 1);
  EXPECT_EQ(Working(0, 0, 2), 2);
  EXPECT_EQ(Working(0, 3, 1), 3);

  // "*" marks every available colorant, essentials included, then clears them; then marks.
  core::CorrectionSelectionEdit.bulkStep[0] = 0;
  CorrectionSelectAll(0);
  EXPECT_EQ(Working(0, 0, 2), 1);
  EXPECT_EQ(Working(0, 0, 99), 1);
  CorrectionSelectAll(0);
  EXPECT_EQ(Working(0, 0, 2), 0);
  CorrectionSelectAll(0);
  EXPECT_EQ(Working(0, 0, 50), 1);

  // The steppers act on the stored lower coat, not on the pages.
  for (int i = 0; i < 9; ++i) StepStoredCombination(0, 1);
  EXPECT_EQ(w.ColorantCounts[0], 6);
  StepStoredCombination(3, -1);
  EXPECT_EQ(w.ColorantCounts[3], 0);
}

// State 3 is coloured on the flop-control page only; elsewhere the row takes the colour of the
// row before it.
TEST_F(CorrectionSelectionTest, PagesColourStateThreeOnTheFlopControlPageOnly) {
  core::WorkRecord& w = core::WorkTable[kWork];
  for (int c : {core::kMetallic, core::kFlopControl}) {
    w.SelectionStates[c][0] = 1;
    w.SelectionStates[c][1] = 3;
  }
  Store(0);
  core::SelectionDetailArgs.work = kWork;
  CZQSelectDlg4 dialog({}, [](int, int, int) { return 0; });
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    auto count = [&](int panel, gfx::Color colour) {
      const gfx::Rect rc = dialog.GetDlgItem(panel).GetClientRect();
      int n = 0;
      for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x) n += d.Pixel(panel, x, y) == colour;
      return n;
    };
    const gfx::Color magenta = gfx::RGB(255, 0, 255), cyan = gfx::RGB(0, 255, 255);
    EXPECT_EQ(count(1132, magenta), 0) << "the metallic page";
    EXPECT_GT(count(1134, magenta), 0) << "the flop-control page";
    // The second metallic row is written in the first row's cyan, as many pixels as both rows.
    const int both = count(1132, cyan);
    Working(0, core::kMetallic, 1) = 0;
    d.Click(1596 + 3);  // the metallic page's first "Seq.": ascending as it was, repainted
    EXPECT_LT(count(1132, cyan), both);
    d.Click(ui::IDCANCEL);
  });
}

// A flop-control colorant in state 3 has no pen of its own: its path is drawn with the pen in use.
TEST_F(CorrectionSelectionTest, TheFlopChartDrawsAStateThreePathWithThePenInUse) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.SelectionStates[core::kFlopControl][1] = 2;
  Store(0);
  core::SelectionDetailArgs.work = kWork;
  for (int k = 0; k < core::kEffectSteps; ++k) {
    core::FlopEffectTable[core::kFlopControl][1][0][k] = 0.02 * k;
    core::FlopEffectTable[core::kFlopControl][2][1][k] = -0.02 * k;
  }
  CZQSelectDlg4 dialog({}, [](int, int, int) { return 0; });
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    const auto lines = [&] {
      d.ClearDrawing(1723);
      d.RecordDrawing(1723);
      dialog.DrawFlopEffectChart();
      const std::vector<std::string> calls = d.Drawing(1723);
      return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("LineTo"); });
    };
    const auto essential_only = lines();
    Working(0, core::kFlopControl, 2) = 3;
    EXPECT_EQ(lines(), essential_only + core::kEffectSteps - 1) << "the state-3 path is drawn too";
    d.Click(ui::IDCANCEL);
  });
  std::memset(core::FlopEffectTable, 0, sizeof core::FlopEffectTable);
}

TEST_F(CorrectionSelectionTest, OkStoresTheWorkingSelectionAndReturnRestoresTheFiles) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CorrectionAutoMode = 1;
  Store(4);
  OpenCorrection();
  EXPECT_FALSE(CommitCorrectionSelection()) << "Auto Mode with nothing marked in either coat";
  ASSERT_TRUE(SetLayer(core::CorrectionSelectionEdit, 1));
  ClickCorrectionColorant(1, 5);
  ASSERT_TRUE(CommitCorrectionSelection());
  EXPECT_EQ(w.SelectionStates[4 + core::kMetallic][5], 1);
  w.SelectionStates[4 + core::kMetallic][5] = 0;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_EQ(w.SelectionStates[4 + core::kMetallic][5], 1) << "written to the target record";

  OpenCorrection();
  EXPECT_FALSE(ToggleAutoMode());  // loaded on, now off
  ClickCorrectionColorant(0, 0);
  ClearCorrectionSelection();
  w.SelectionStates[4 + core::kMetallic][5] = 0;
  ReturnCorrectionSelection();
  EXPECT_EQ(w.SelectionStates[4 + core::kMetallic][5], 1);
  EXPECT_EQ(w.SelectionStates[core::kAbsorption][0], 0);
  EXPECT_EQ(w.CorrectionAutoMode, 1);
}

TEST_F(CorrectionSelectionTest, DialogMarksCountsAndKeepsTheWorkingSelectionOnOk) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.SelectionStates[core::kAbsorption][3] = 2;
  w.SelectionStates[core::kPearl][1] = 1;
  w.ColorantCounts[core::kAbsorption] = 2;
  Store(0);
  core::SelectionDetailArgs.work = kWork;
  testkit::Prompts prompts;
  CZQSelectDlg4 dialog({}, [](int, int, int) { return 0; });
  const int result = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(1302)) << "a two-coat work has no coat buttons";
    EXPECT_FALSE(d.Enabled(1147)) << "Auto Mode off: no \"*\"";
    d.Click(1011);
    d.Click(1012);
    EXPECT_EQ(d.Text(1135), "2");
    EXPECT_EQ(d.Text(1136), "1");
    EXPECT_EQ(d.Text(1137), "3");
    EXPECT_EQ(d.Text(1151), "2");
    d.Click(1293);  // Auto Mode: the Combination follows the essentials
    EXPECT_EQ(d.Text(1151), "1");
    EXPECT_TRUE(d.Enabled(1147));
    EXPECT_TRUE(d.Screenshot("correction_selection_187.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(w.SelectionStates[core::kAbsorption][0], 1);
  EXPECT_EQ(w.SelectionStates[core::kAbsorption][1], 1);
  EXPECT_EQ(w.ColorantCounts[core::kAbsorption], 1);
  EXPECT_EQ(w.CorrectionAutoMode, 1);
  EXPECT_TRUE(prompts.Texts().empty());
}

// All Clear must reach what the pages show and what OK stores, not only the work in memory.
TEST_F(CorrectionSelectionTest, AllClearEmptiesThePagesAndWhatOkStores) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.SelectionStates[core::kAbsorption][3] = 2;
  w.SelectionStates[core::kFlopControl][1] = 3;
  Store(0);
  core::SelectionDetailArgs.work = kWork;
  CZQSelectDlg4 dialog({}, [](int, int, int) { return 0; });
  const int result = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    for (int id : {1011, 1012, 1011 + 30}) d.Click(id);  // two absorption rows, one metallic
    EXPECT_EQ(d.Text(1137), "3");
    d.Click(1292);
    EXPECT_EQ(d.Text(1135), "0");
    EXPECT_EQ(d.Text(1136), "0");
    EXPECT_EQ(d.Text(1137), "0");
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(result, ui::IDOK);
  for (int c = 0; c < 4; ++c)
    for (int id = 0; id < 100; ++id) ASSERT_EQ(w.SelectionStates[c][id], 0) << c << " " << id;
}

TEST_F(CorrectionSelectionTest, AutoCaptureNeedsFreshStatisticsAndItsProposalReachesThePages) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CoatType = 4;
  w.SelectionStates[4 + core::kAbsorption][2] = 1;  // the upper coat the capture leaves alone
  Store(4);
  core::SelectionDetailArgs.work = kWork;
  // Statistics left by an earlier image do not count: the dialog clears them before it asks.
  engine::CapturedImageStats.LabCellCount = 40;
  testkit::ModalAnswers answers;
  answers.Answer(images::kImageCaptureDialogId, [] { return ui::IDOK; });
  CZQSelectDlg4 dialog({}, [](int, int, int) { return 0; });
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Click(1295);
    EXPECT_EQ(core::CorrectionSelectionEdit.autoCaptured, 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(answers.Answered(), std::vector<int>{images::kImageCaptureDialogId});
  EXPECT_EQ(engine::CapturedImageStats.LabCellCount, 0);

  OpenCorrection();
  EXPECT_FALSE(TakeCorrectionAutoCapture());
  engine::CapturedImageStats.LabCellCount = 40;  // the image dialog analysed one
  core::CorrectionSelectionEdit.states[0][0][7] = 2;
  ASSERT_TRUE(TakeCorrectionAutoCapture());
  const core::SelectionWorkRecord& s = core::CorrectionSelectionEdit;
  EXPECT_EQ(s.manual, 1);
  EXPECT_EQ(s.autoCaptured, 1);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(s.counts[c][0], w.ColorantCounts[c]) << c;
    for (int id = 0; id < 100; ++id)
      ASSERT_EQ(s.states[0][c][id], s.available[0][c][id] ? w.SelectionStates[c][id] : 0) << c << " " << id;
  }
  EXPECT_EQ(w.SelectionStates[4 + core::kAbsorption][2], 1);
  engine::CapturedImageStats.LabCellCount = 0;
}

TEST(CorrectionEffectScales, FirstStepAboveTheSpreadTheLastAboveTheTable) {
  struct Case {
    double (*scale)(double);
    double spread, expected;
  } const cases[] = {
      {LabEffectScale, 0, 5},      {LabEffectScale, 5, 5},     {LabEffectScale, 5.5, 10},
      {LabEffectScale, 125, 125},  {LabEffectScale, 300, 125}, {FlopEffectScale, 0.5, 1.5},
      {FlopEffectScale, 2.1, 2.5}, {FlopEffectScale, 20, 20},  {FlopEffectScale, 21, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(c.scale(c.spread), c.expected) << c.spread;
}

TEST_F(CorrectionSelectionTest, EffectChartsDrawTheMarkedColorantsPathsAndTheTrial) {
  core::WorkRecord& w = core::WorkTable[kWork];
  for (auto& sp : w.TargetSpectra) sp.fill(0.4);
  Store(0);
  core::SelectionDetailArgs.work = kWork;
  core::CurrentHistoryStep = 1;
  for (auto& sp : core::HistoryTable[0].TrialSpectra) sp.fill(0.4);  // on the target: the mark at the centre
  CZQSelectDlg4 dialog({}, [](int, int, int) { return 0; });
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    // Colorant 2's path (the opening predicted none here) runs up the flop chart, 0.3 right of
    // its centre, and across the a*b* chart.
    for (int k = 0; k < core::kEffectSteps; ++k) {
      core::FlopEffectTable[0][2][0][k] = 0.07 * k;
      core::FlopEffectTable[0][2][1][k] = 0.3;
      core::ColorantEffectTable[0][2][0][1][k] = 0.2 * k;
    }
    const gfx::Rect r = d.Control(1723).GetClientRect();
    const int cx = r.right / 2, cy = r.bottom / 2;
    EXPECT_EQ(d.Pixel(1723, cx, cy), gfx::RGB(255, 10, 255)) << "the trial mark";
    // At flop 1.0 of the scale 1.5 (200 units a scale), the path's pixel column near 0.3.
    const int up = cy - r.bottom * 133 / 420, right = cx + r.right * 40 / 460;
    auto path_shown = [&] {
      for (int dx = -1; dx <= 1; ++dx)
        if (d.Pixel(1723, right + dx, up) == gfx::RGB(150, 100, 75)) return true;
      return false;
    };
    EXPECT_FALSE(path_shown()) << "not marked yet";
    d.Click(1013);  // colorant 2 becomes a candidate
    EXPECT_TRUE(path_shown());
    EXPECT_TRUE(d.Screenshot("correction_selection_187_effects.png"));
    d.Click(ui::IDCANCEL);
  });
  core::CurrentHistoryStep = -1;
  std::memset(core::FlopEffectTable, 0, sizeof core::FlopEffectTable);
}

}  // namespace
}  // namespace gui::selection
