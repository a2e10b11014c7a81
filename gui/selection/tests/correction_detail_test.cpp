// Dialog 188 and its rules: the correction's detail selection edits the work's own tables at
// once, keeps its own "*" cycle, sorts by its colour key, and draws the candidate effect plot
// with the shared graph settings; dialog 187 takes over what it changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/selection/candidate_effect_plot.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/selection/detail_correction_dialog.h"
#include "gui/selection/detail_selection_model.h"
#include "gui/selection/tests/selection_fixture.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"
#include "platform/ui/styles.h"

namespace gui::selection {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

class CorrectionDetailTest : public testing::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    core::SelectionDetailState = core::SelectionDetailRecord{};
    // The plot's toggles as a fresh program has them, and no trial to scale it by, whatever a
    // test before left.
    core::ResetColourDiffStateForTests();
    core::CurrentHistoryStep = -1;
    // The first calibration level of the eight named colorants of every category, measured.
    for (int id = 0; id < 8; ++id) {
      core::ClLevelConc[id][0] = core::EffectTables[0].LevelConc[id][0] = core::EffectTables[1].LevelConc[id][0] =
          core::FfLevelConc[id][0] = 1.0;
      for (auto* s : {&core::ClLevelSpectraW[id][0], &core::EmLevelSpectraW[id][0], &core::EpLevelSpectraW[id][0],
                      &core::FfLevelSpectraW[id][0]})
        (*s)[0][0] = 0.3;
    }
  }
  void TearDown() override {
    std::memset(core::ClLevelConc, 0, sizeof core::ClLevelConc);
    std::memset(core::FfLevelConc, 0, sizeof core::FfLevelConc);
    for (auto& t : core::EffectTables) std::memset(t.LevelConc, 0, sizeof t.LevelConc);
    std::memset(core::ColorantEffectTable, 0, sizeof core::ColorantEffectTable);
    core::CurrentHistoryStep = -1;
    core::ColorDiffAutoScale = 1;
    core::ColorDiffScaleIndex = 0;
    SelectionTest::TearDown();
  }
  static std::int32_t& Stored(int c, int id) { return core::WorkTable[kWork].SelectionStates[c][id]; }
  static core::SelectionDetailRecord& D() { return core::SelectionDetailState; }
};

TEST_F(CorrectionDetailTest, EditsTheWorkAtOnceByItsAutoModeFlag) {
  core::WorkRecord& w = core::WorkTable[kWork];
  // Colorant 5 has no first-level amount: cleared in the work itself when the dialog opens.
  core::ClLevelConc[5][0] = 0;
  Stored(0, 5) = 2;
  Stored(0, 1) = 1;
  w.CalculationMode = 1;  // the formulation's flag does not count here
  w.CorrectionAutoMode = 0;
  OpenCorrectionDetail(kWork, 0);
  EXPECT_EQ(Stored(0, 5), 0);
  EXPECT_TRUE(ToggleDetailRow(0));
  EXPECT_EQ(Stored(0, 0), 1) << "the work's table, not a copy";
  EXPECT_TRUE(ToggleDetailRow(1));
  EXPECT_EQ(Stored(0, 1), 2);
  EXPECT_FALSE(ToggleDetailRow(20)) << "an unnamed colorant";

  // Auto Mode: 0 and 2 alternate, a selected colorant stays, the Combination follows the essentials.
  w.CorrectionAutoMode = 1;
  Stored(0, 2) = 1;
  OpenCorrectionDetail(kWork, 0);
  EXPECT_TRUE(ToggleDetailRow(2));
  EXPECT_EQ(Stored(0, 2), 1);
  EXPECT_TRUE(ToggleDetailRow(3));
  EXPECT_EQ(Stored(0, 3), 2);
  w.ColorantCounts[0] = 3;
  OpenCorrectionDetail(kWork, 0);
  DetailCombinationUp();
  EXPECT_EQ(RefreshDetailCounters().combination, 2);
  EXPECT_EQ(w.ColorantCounts[0], 2);
}

TEST_F(CorrectionDetailTest, BulkCycleIsItsOwnAndSkipsUnavailableColorants) {
  core::EffectTables[1].LevelConc[4][0] = 0;
  core::SelectionDetailState.bulkStep = 1;  // the formulation's cycle does not move this one
  OpenCorrectionDetail(kWork, 2);
  DetailBulkStep();
  EXPECT_EQ(Stored(2, 0), 1);
  EXPECT_EQ(Stored(2, 4), 0);
  EXPECT_EQ(Stored(2, 8), 0) << "no primary data";
  OpenCorrectionDetail(kWork, 2);  // a later opening continues the cycle
  DetailBulkStep();
  EXPECT_EQ(Stored(2, 7), 2);
  DetailBulkStep();
  for (int id = 0; id < 100; ++id) ASSERT_EQ(Stored(2, id), 0) << id;
  EXPECT_EQ(D().correctionBulkStep, 0);
  EXPECT_EQ(D().bulkStep, 1);
}

TEST_F(CorrectionDetailTest, OkChecksTheCountsThenSavesTheFlagAndTheRecord) {
  struct Case {
    int selected, essential, combination, code;
  } const cases[] = {{0, 0, 0, 3}, {3, 0, 0, 0}, {1, 0, 2, 1}, {0, 2, 1, 2}, {1, 1, 5, 4}};
  core::WorkRecord& w = core::WorkTable[kWork];
  for (const Case& c : cases) {
    for (int id = 0; id < 100; ++id) Stored(0, id) = 0;
    for (int id = 0; id < c.selected; ++id) Stored(0, id) = 1;
    for (int id = 0; id < c.essential; ++id) Stored(0, 4 + id) = 2;
    w.ColorantCounts[0] = c.combination;
    w.CorrectionAutoMode = 0;
    Store(0);
    OpenCorrectionDetail(kWork, 0);
    EXPECT_EQ(CommitDetail(), c.code) << c.selected << "/" << c.essential << "/" << c.combination;
  }
  // The last refusal left the record as stored; a passing OK writes it.
  Stored(0, 0) = 2;
  w.ColorantCounts[0] = 1;
  OpenCorrectionDetail(kWork, 0);
  for (int id = 1; id < 6; ++id) Stored(0, id) = 0;
  OpenCorrectionDetail(kWork, 0);
  ASSERT_EQ(CommitDetail(), 0);
  core::ClearWorkSlot(kWork);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_EQ(Stored(0, 0), 2);
  EXPECT_EQ(w.ColorantCounts[0], 1);
}

TEST_F(CorrectionDetailTest, ColourSortPutsColorantsWithoutSpectraLastBothWays) {
  for (auto& sp : core::ClLevelSpectraW[2][0]) sp[0] = 0;  // no spectrum at the second geometry
  OpenCorrectionDetail(kWork, 0);
  auto leading = [] {
    std::vector<int> ids(D().listOrder, D().listOrder + 7);
    return ids;
  };
  ASSERT_TRUE(SortDetail(2));  // keys descending
  const std::vector<int> first = leading();
  ASSERT_TRUE(SortDetail(2));  // ascending
  const std::vector<int> second = leading();
  for (const auto* order : {&first, &second}) {
    EXPECT_EQ(std::count(order->begin(), order->end(), 2), 0) << "behind every colorant with a spectrum";
    for (int id : *order) EXPECT_LT(id, 8) << "the seven measured colorants lead";
  }
  EXPECT_EQ(std::vector<int>(first.rbegin(), first.rend()), second);
  ASSERT_TRUE(SortDetail(0));  // "Seq." from the opening's flag: ascending numbers again
  for (int p = 0; p < 100; ++p) ASSERT_EQ(D().listOrder[p], p);
}

TEST(CandidateEffectScaleTest, AutomaticStepsAndTheManualLowerBound) {
  struct Case {
    int autoscale, stored;
    double de, scale;
    int step;
  } const cases[] = {
      {1, 0, 0.0, 0.1f, 1}, {1, 0, 0.5, 0.5, 3}, {1, 0, 100, 100, 11},
      {1, 0, 250, 100, 11}, {0, 4, 9.0, 1, 4},   {0, 0, 9.0, 0.1f, 0},  // a stored 0 reads as the lowest step
  };
  for (const Case& c : cases) {
    core::ColorDiffAutoScale = c.autoscale;
    core::ColorDiffScaleIndex = c.stored;
    EXPECT_DOUBLE_EQ(CandidateEffectScale(c.de), c.scale) << c.de;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.step) << c.de;
  }
  core::ColorDiffAutoScale = 1;
  core::ColorDiffScaleIndex = 0;
}

int CountColour(const gfx::Canvas& dc, gfx::Size size, gfx::Color colour) {
  int n = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) n += dc.GetPixel(x, y) == colour;
  return n;
}

TEST_F(CorrectionDetailTest, PlotDrawsTheShownCategoryByStateAndTheOthersGrey) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 90, 0, 90, 6000};  // "AB"
  core::ColorDiffAutoScale = 1;
  for (int k = 0; k < core::kEffectSteps; ++k) {
    core::ColorantEffectTable[0][1][0][1][k] = 0.02 * k;   // absorption 1 along a*
    core::ColorantEffectTable[1][2][0][2][k] = -0.02 * k;  // metallic 2 along -b*
  }
  std::int32_t states[4][100] = {};
  states[0][1] = 2;
  states[1][2] = 1;
  std::int32_t flags[5] = {1, 0, 0, 0, 0};
  const gfx::Size size{300, 340};
  auto dc = gfx::Canvas::Recording(size);
  DrawCandidateEffectPlot(*dc, {0, 0, size.cx, size.cy}, {kWork, states, 0, flags, 1});
  EXPECT_GT(CountColour(*dc, size, gfx::RGB(0, 255, 255)), 10) << "an essential absorption path at 15 degrees";
  EXPECT_GT(CountColour(*dc, size, gfx::RGB(50, 50, 50)), 10) << "the metallic path in grey";
  DrawCandidateEffectPlot(*dc, {0, 0, size.cx, size.cy}, {kWork, states, 1, flags, 1});
  EXPECT_EQ(CountColour(*dc, size, gfx::RGB(0, 255, 255)), 0);
  EXPECT_GT(CountColour(*dc, size, gfx::RGB(200, 100, 50)), 10) << "the candidate metallic path";
  flags[0] = 0;
  DrawCandidateEffectPlot(*dc, {0, 0, size.cx, size.cy}, {kWork, states, 1, flags, 0});
  EXPECT_EQ(CountColour(*dc, size, gfx::RGB(200, 100, 50)), 0) << "the geometry is switched off";
}

// With one geometry shown and Limit on, the plot draws the sphere, the CMC and CIE 1994 bodies
// and the boxes of the work's tolerance; the CIEDE2000 and DIN 6175-2 limits have no body here.
TEST_F(CorrectionDetailTest, PlotLimitsDrawOnlyTheirOwnBodies) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 90, 0, 90, 6000};  // "AB"
  core::ColorDiffAutoScale = 1;
  core::ColorDiffToggles[core::kToggleLimit] = 1;
  std::int32_t states[4][100] = {};
  std::int32_t flags[5] = {1, 0, 0, 0, 0};
  const gfx::Size size{300, 340};
  core::ToleranceRecord& t = core::WorkTable[kWork].Tolerance;
  auto draw = [&] {
    auto dc = gfx::Canvas::Recording(size);
    DrawCandidateEffectPlot(*dc, {0, 0, size.cx, size.cy}, {kWork, states, 0, flags, 1});
    std::vector<gfx::Color> pixels;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) pixels.push_back(dc->GetPixel(x, y));
    return pixels;
  };
  const std::vector<gfx::Color> bare = draw();
  t.DeltaE00[0] = 0.05f;
  t.Din6175[0] = 0.05f;
  EXPECT_TRUE(draw() == bare) << "no CIEDE2000 or DIN 6175-2 body";
  t.DeltaE94[0] = 0.05f;
  EXPECT_FALSE(draw() == bare) << "the CIE 1994 body is drawn";
  t = core::ToleranceRecord{};
}

// The control is taller than wide; the plot fills its height as well as its width.
TEST_F(CorrectionDetailTest, PlotStretchesEachAxisToTheControl) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 90, 0, 90, 6000};  // "AB"
  core::ColorDiffAutoScale = 1;
  std::int32_t states[4][100] = {};
  std::int32_t flags[5] = {1, 0, 0, 0, 0};
  const gfx::Size size{300, 400};
  auto dc = gfx::Canvas::Recording(size);
  DrawCandidateEffectPlot(*dc, {0, 0, size.cx, size.cy}, {kWork, states, 0, flags, 1});
  int left = size.cx, right = -1, top = size.cy, bottom = -1;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (dc->GetPixel(x, y) == gfx::RGB(170, 170, 170))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GT(right, left);
  // The outlines are as tall against their width as the control is.
  EXPECT_NEAR(static_cast<double>(bottom - top) / (right - left), 400.0 / 300.0, 0.03);
  EXPECT_GT(bottom - top, size.cy / 2);
}

// A flop-control colorant in state 3 has no pen of its own: its path takes the pen in use.
TEST_F(CorrectionDetailTest, PlotDrawsAStateThreePathWithThePenInUse) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 90, 0, 90, 6000};  // "AB"
  core::ColorDiffAutoScale = 1;
  for (int k = 0; k < core::kEffectSteps; ++k) {
    core::ColorantEffectTable[3][1][0][1][k] = 0.02 * k;   // essential, along a*
    core::ColorantEffectTable[3][2][0][2][k] = -0.02 * k;  // state 3, along -b*
  }
  std::int32_t states[4][100] = {};
  states[3][1] = 2;
  std::int32_t flags[5] = {1, 0, 0, 0, 0};
  const gfx::Size size{300, 340};
  auto cyan = [&] {
    auto dc = gfx::Canvas::Recording(size);
    DrawCandidateEffectPlot(*dc, {0, 0, size.cx, size.cy}, {kWork, states, 3, flags, 1});
    return CountColour(*dc, size, gfx::RGB(0, 255, 255));
  };
  const int essential_only = cyan();
  ASSERT_GT(essential_only, 10);
  states[3][2] = 3;
  EXPECT_GT(cyan(), essential_only + 10) << "the state-3 path in the essential pen before it";
}

// The detail list's strips start at the first geometry whatever the instrument, also on one
// whose list starts with an extra geometry (the correction page's strips skip it).
TEST_F(CorrectionDetailTest, ListStripsStartAtTheFirstGeometryOnEveryInstrument) {
  core::CurrentInstrumentModel = 12;
  core::AngleSpectra blue{};
  testing::FillCurve(blue, testing::Hue::kBlue, 0.6);
  core::ClLevelSpectraW[0][0][5] = blue[0];  // the first colorant, at the sixth geometry only
  core::SelectionDetailArgs = {kWork, 0};
  CZQSelectDlg5 dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    // The first row: its text is grey, its strip one colour over geometries 0 to 4 alike; the
    // sixth geometry's blue would blend into the top of the strip.
    const gfx::Rect rc = dialog.GetDlgItem(1132).GetClientRect();
    int low = 255, high = 0;
    for (int y = 1; y < rc.Height() / 30; ++y)
      for (int x = 0; x < rc.Width(); ++x) {
        const gfx::Color c = d.Pixel(1132, x, y);
        if (gfx::GetRValue(c) == gfx::GetGValue(c) && gfx::GetGValue(c) == gfx::GetBValue(c)) continue;
        low = std::min(low, gfx::GetBValue(c));
        high = std::max(high, gfx::GetBValue(c));
      }
    EXPECT_LE(low, high) << "the strip is drawn";
    EXPECT_LE(high - low, 3) << "no blue of the sixth geometry";
    d.Click(ui::IDCANCEL);
  });
  core::ClLevelSpectraW[0][0][5] = {};
  core::CurrentInstrumentModel = 0;
}

TEST_F(CorrectionDetailTest, DialogClicksReachTheWorkAndDetailHandsThemToTheCorrectionPage) {
  core::WorkRecord& w = core::WorkTable[kWork];
  w.ColorantCounts[0] = 1;
  Store(0);
  core::SelectionDetailArgs = {kWork, 0};
  core::CurrentHistoryStep = 1;
  for (auto& sp : core::HistoryTable[0].TrialSpectra) sp.fill(0.38);
  testkit::Prompts prompts;
  CZQSelectDlg5 dialog;
  const int result = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(1752), "Absorption");
    // The view presets are picture buttons, TRI up and down among them.
    for (int id = 1073; id <= 1076; ++id)
      EXPECT_EQ(d.Get<ui::Button>(id).GetButtonStyle() & ui::BS_TYPEMASK, ui::BS_OWNERDRAW) << id;
    EXPECT_TRUE(gfx::LoadResource("TRIU") && gfx::LoadResource("LBD"));
    d.Click(1041);
    d.Click(1042);
    d.Click(1042);
    EXPECT_EQ(Stored(0, 0), 1);
    EXPECT_EQ(Stored(0, 1), 2);
    EXPECT_EQ(d.Text(1138), "1");
    EXPECT_EQ(d.Text(1139), "1");
    EXPECT_EQ(d.Text(1140), "2");
    d.Click(1158);
    d.Click(1158);
    d.Click(1158);
    EXPECT_EQ(d.Text(1152), "3") << "the Combination stops at 3";
    d.Click(ui::IDOK);  // 2 chosen for a Combination of 3: refused, still open
    d.Click(1157);
    d.Click(1339);  // 75 degrees off
    EXPECT_EQ(core::ShownAngleCount, 4);
    EXPECT_EQ(d.Pixel(1350, 2, 2), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(1347, 2, 2), gfx::RGB(255, 255, 0));
    d.Click(1322);
    d.Click(1322);
    EXPECT_EQ(core::ColorDiffAutoScale, 0);
    EXPECT_GE(core::ColorDiffScaleIndex, 1);
    d.Click(1074);  // "AB"
    EXPECT_EQ(core::View3DState.tiltAngle, 90);
    EXPECT_TRUE(d.Screenshot("correction_detail_188.png"));
    d.Click(ui::IDOK);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(prompts.Texts(),
            std::vector<std::string>{"CAUTION: Total Selection Numbers are smaller than Combination."});
  core::ClearWorkSlot(kWork);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_EQ(Stored(0, 1), 2) << "the second OK saved the record";
  EXPECT_EQ(w.ColorantCounts[0], 2);

  // Dialog 187's Detail: what the detail dialog left in the work is the page's afterwards.
  testkit::ModalAnswers answers;
  answers.Answer(kCorrectionDetailDialogId, [] {
    Stored(0, 6) = 2;
    return ui::IDCANCEL;
  });
  CZQSelectDlg4 page({}, [](int, int, int) { return 0; });
  testkit::RunModal(page, [&](testkit::Driver& d) {
    d.Click(1733);
    EXPECT_EQ(core::CorrectionSelectionEdit.states[0][0][6], 2);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(answers.Answered(), std::vector<int>{kCorrectionDetailDialogId});
}

}  // namespace
}  // namespace gui::selection
