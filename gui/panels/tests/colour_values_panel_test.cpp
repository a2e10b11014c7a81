// The colour values panel: the status line, the rows and their means, the L*C*h rows, the
// sample images with their labels, and the panel, flake frame and lamp on a live window.

#include "gui/panels/colour_values_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/panels/tests/panel_fixture.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// Paints the colour values panel into a recording canvas and searches the recorded drawing calls
// for exact texts at exact positions; the last test draws on a live dialog and reads pixels
// instead. The tests fill the shared work, candidate and history tables and display_ first and
// paint afterwards, so a change to the data shows only in the next paint. Row texts use y values
// that grow upwards, with rows starting at 1785 and 150 apart, while fills and sample images use
// pixels counted from the top left of this client area.
constexpr gfx::Size kClient{368, 351};

class ColourValuesTest : public gui::testing::MainWindowPanelTest {
 protected:
  void SetUp() override {
    // The base set-up runs first so that the assignments below have the last word on the shared
    // tables.
    MainWindowPanelTest::SetUp();
    // Entry 0's StepValue is the zero-based number of the candidate named in the status line, and
    // -1 makes it read "--".
    for (auto& step : core::HistoryTable) step.StepValue = -1;
    Work().TargetSpectra = BlueMetallic();
  }

  // A new canvas for each call keeps one paint's calls out of the next one's list. The means come
  // back through the pointer only when a test asks for them.
  std::vector<std::string> Paint(gui::panels::ColourValuesMeans* means = nullptr) {
    auto dc = gfx::Canvas::Recording(kClient);
    const auto m = gui::panels::PaintColourValues(*dc, kClient, 3, display_);
    if (means) *means = m;
    return dc->Calls();
  }
  // The value printed by the TextOut at (x, y), or NaN when there is none.
  static double ValueAt(const std::vector<std::string>& calls, int x, int y) {
    // The prefix runs up to the opening quote, so only a text at exactly this x and y matches.
    // strtod then skips leading blanks and stops at the closing quote; a text that is not a number
    // gives 0, not NaN.
    const std::string prefix = "TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"";
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) return std::strtod(c.c_str() + prefix.size(), nullptr);
    // NaN fails every EXPECT_GE and EXPECT_NEAR it enters, so a missing text cannot pass for a
    // value.
    return std::nan("");
  }

  gui::panels::ColourValuesDisplay display_;
};

TEST_F(ColourValuesTest, NothingCalculatedShowsDashesZeroTrialAndTheTargetAgainstBlack) {
  gui::panels::ColourValuesMeans means;
  const auto calls = Paint(&means);
  EXPECT_TRUE(Has(calls, "TextOut(0,1920,\"CANDIDATE: --\")"));
  EXPECT_TRUE(Has(calls, "TextOut(170,1920,\"HISTORY: --\")"));
  EXPECT_TRUE(Has(calls, "TextOut(320,1920,\"" + std::string(18, ' ') + "\")"));
  // The scroll bar's strip is left alone.
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,0,352,351,RGB(0,0,0))"));
  // This fill and the next cover the right edge above y 27 and below y 262. With the main fill
  // ending at x 352, only x 352 to 368 between those heights stays unpainted.
  EXPECT_TRUE(Has(calls, "FillSolidRect(347,0,368,27,RGB(0,0,0))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(347,262,368,351,RGB(0,0,0))"));
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    const int y = 1785 - 150 * i;
    const std::string l = TextAt(calls, 306, y);
    // This has to stop the test on failure, because the scan below starts two characters into the
    // text and an empty one has nothing there.
    ASSERT_EQ(l.rfind("L*", 0), 0u) << i;
    double std_l = 0, trial_l = 0, delta_l = 0;
    ASSERT_EQ(std::sscanf(l.c_str() + 2, "%lf %lf %lf", &std_l, &trial_l, &delta_l), 3);
    EXPECT_GT(std_l, 1) << i;
    EXPECT_EQ(trial_l, 0) << i;
    // The difference is 0 although the trial is 0 and the target is above 1, so the panel prints a
    // stored difference and does not subtract the two columns.
    EXPECT_EQ(delta_l, 0) << i;
    EXPECT_TRUE(
        Has(calls, "TextOut(306," + std::to_string(y - 50) + ",\"a*" + TextAt(calls, 306, y - 50).substr(2) + "\")"));
    // Against black the difference is at least the target's lightness.
    const double de_ab = ValueAt(calls, 505, y - 100);
    EXPECT_GE(de_ab, std_l - 0.01) << i;
    sum += de_ab;
    // The aspecular angle of each row's geometry.
    char angle[16];
    std::snprintf(angle, sizeof angle, " [%3d]", static_cast<int>(gui::testing::kFiveAngles[i]));
    EXPECT_EQ(TextAt(calls, 505, y), angle) << i;
  }
  // The sum is built from rounded, printed values. At two decimals, five roundings of at most
  // 0.005 add up to 0.025, which the tolerance has to cover.
  EXPECT_NEAR(means.ab * 5, sum, 0.03);
  char mde[64];
  std::snprintf(mde, sizeof mde, "MDE:%5.2f(%5.2f)", means.job, means.ab);
  EXPECT_TRUE(Has(calls, std::string("TextOut(295,485,\"") + mde + "\")"));
}

// Candidate numbers are stored from 0 and shown from 1 with two digits, so 4 reads "05". Step 0
// reads "F" and step 3 reads "C3". Kind 1 is FINISHED, kind 2 ACTUAL and the other kinds tried
// UNFINISHED; without a step the state is 18 blanks.
TEST_F(ColourValuesTest, StatusLineNamesCandidateStepAndCalculationState) {
  const struct {
    int source, step, kind;
    const char *candidate, *history, *state;
  } cases[] = {
      {4, -1, 0, "CANDIDATE: 05", "HISTORY: --", "                  "},
      {0, 0, 1, "CANDIDATE: 01", "HISTORY: F", "CALCULATE: FINISHED"},
      {11, 3, 2, "CANDIDATE: 12", "HISTORY: C3", "CALCULATE: ACTUAL"},
      {-1, 9, -1, "CANDIDATE: --", "HISTORY: C9", "CALCULATE: UNFINISHED"},
      {-1, 1, 0, "CANDIDATE: --", "HISTORY: C1", "CALCULATE: UNFINISHED"},
  };
  for (const auto& c : cases) {
    core::HistoryTable[0].StepValue = c.source;
    core::CurrentHistoryStep = c.step;
    // The guard keeps step -1 from indexing the table. Entries keep their values from earlier
    // cases, so a case must set the kind of the step it shows.
    if (c.step >= 0) core::HistoryTable[c.step].TrialKind = c.kind;
    const auto calls = Paint();
    EXPECT_EQ(TextAt(calls, 0, 1920), c.candidate) << c.step;
    EXPECT_EQ(TextAt(calls, 170, 1920), c.history) << c.step;
    EXPECT_EQ(TextAt(calls, 320, 1920), c.state) << c.step;
  }
}

TEST_F(ColourValuesTest, ShownResultIsTheStepOrElseTheCandidate) {
  core::OutputTable[2].PredictedSpectra = BlueMetallic(1.1);
  // 1.25 here and -2.5 below have exact binary forms, so the printed text reads back equal and can
  // be compared without a tolerance.
  core::OutputTable[2].ColourValues[0][0] = 1.25;
  core::HistoryTable[1].TrialSpectra = BlueMetallic(0.9);
  core::HistoryTable[1].ColourValues[0][0] = -2.5;
  core::CurrentOutput = 2;
  auto calls = Paint();
  double s = 0, t = 0, d = 0;
  std::sscanf(TextAt(calls, 306, 1785).c_str() + 2, "%lf %lf %lf", &s, &t, &d);
  EXPECT_GT(t, s);
  EXPECT_EQ(d, 1.25);
  // CurrentOutput stays at 2, which shows that a selected step takes precedence over the
  // candidate.
  core::CurrentHistoryStep = 1;
  calls = Paint();
  std::sscanf(TextAt(calls, 306, 1785).c_str() + 2, "%lf %lf %lf", &s, &t, &d);
  EXPECT_LT(t, s);
  EXPECT_EQ(d, -2.5);
}

TEST_F(ColourValuesTest, MeansDivideByTheRowsLaidOutAndSkipToggledOffOrMissingGeometries) {
  core::CurrentOutput = 0;
  core::OutputTable[0].PredictedSpectra = BlueMetallic(1.05);
  gui::panels::ColourValuesMeans all;
  const auto full = Paint(&all);

  // Three geometries (stale toggles beyond them are ignored), and one of them switched off.
  core::MeasureConditions.GeometryCount = 3;
  core::AngleToggles[1] = 0;
  gui::panels::ColourValuesMeans part;
  const auto calls = Paint(&part);
  // Row 1 is switched off and rows 3 and 4 lie beyond the three geometries. Their places stay
  // blank and the other rows do not move up, so row 2 is still read at 1785 - 300 - 100 = 1385
  // below.
  for (int i : {1, 3, 4}) {
    const int y = 1785 - 150 * i;
    for (int dy : {0, 50, 100}) {
      EXPECT_TRUE(TextAt(calls, 306, y - dy).empty()) << i;
      EXPECT_TRUE(TextAt(calls, 505, y - dy).empty()) << i;
    }
  }
  const double row0 = ValueAt(full, 505, 1685), row2 = ValueAt(full, 505, 1385);
  // Only rows 0 and 2 add to the sum, yet the divisor stays 5, the number of rows laid out.
  // Dividing by the two visible rows would give a larger mean and fail here.
  EXPECT_NEAR(part.ab * 5, row0 + row2, 0.02);
  EXPECT_LT(part.ab, all.ab);
}

TEST_F(ColourValuesTest, SixRowsFollowTheRowOffsetOverMoreGeometries) {
  // The last two angles break the rising order, so the expected rows follow the geometry index and
  // not the size of the angle.
  const float angles[8] = {-15, 15, 25, 45, 75, 110, 20, 60};
  for (int g = 0; g < 8; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    // With incidence at -45 the mirror direction is 45, and the aspecular angle is 45 minus the
    // detection angle. For -15 the detection angle is 60, for 110 it is -65.
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - angles[g];
    core::AngleToggles[g] = 1;
    Work().TargetSpectra[g].fill(0.3);
  }
  core::MeasureConditions.GeometryCount = 8;
  EXPECT_EQ(gui::panels::ColourValuesRowCount(5), 5);
  EXPECT_EQ(gui::panels::ColourValuesRowCount(6), 6);
  const struct {
    int offset, first;
  } cases[] = {{0, 0}, {2, 2}, {5, 2}, {-3, 0}};  // out-of-range offsets stay on the last or first start
  for (const auto& c : cases) {
    // Eight geometries in six rows leave 8 - 6 = 2 as the last start, so offset 5 shows geometries
    // 2 to 7 and offset -3 shows 0 to 5.
    display_.angle_row_offset = c.offset;
    const auto calls = Paint();
    for (int i = 0; i < 6; ++i) {
      char angle[16];
      std::snprintf(angle, sizeof angle, " [%3d]", static_cast<int>(angles[c.first + i]));
      EXPECT_EQ(TextAt(calls, 505, 1785 - 150 * i), angle) << c.offset << " row " << i;
    }
    EXPECT_TRUE(TextAt(calls, 505, 1785 - 150 * 6).empty());
  }
}

TEST_F(ColourValuesTest, LchRowsShowChromaHueAndNeverANegativeRoot) {
  core::OutputTable[0].PredictedSpectra = BlueMetallic(1.1);
  display_.lch_mode = 1;
  auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 306, 1735).rfind("C*", 0), 0u);
  EXPECT_EQ(TextAt(calls, 306, 1685).rfind("h ", 0), 0u);
  double sc = 0, tc = 0, dc = 0;
  std::sscanf(TextAt(calls, 306, 1735).c_str() + 2, "%lf %lf %lf", &sc, &tc, &dc);
  EXPECT_NEAR(dc, tc - sc, 0.011);
  // A stored lightness difference larger than the whole difference: the hue line shows 0.
  core::OutputTable[0].ColourValues[0][0] = 500;
  calls = Paint();
  // dh starts at -1 so that the 0 expected below must have been read from the text.
  double sh = 0, th = 0, dh = -1;
  ASSERT_EQ(std::sscanf(TextAt(calls, 306, 1685).c_str() + 2, "%lf %lf %lf", &sh, &th, &dh), 3);
  EXPECT_EQ(dh, 0);
}

TEST_F(ColourValuesTest, SubstrateNameIsCutToThirtyCharacters) {
  const std::string long_name(70, 'S');
  std::memcpy(Work().SubstrateName, long_name.data(), 64);  // no terminator in the field
  auto calls = Paint();
  EXPECT_EQ(TextAt(calls, 0, 1865), "SUBSTRATE:" + std::string(30, 'S'));
  // The bytes after the new terminator still hold 'S', so this also checks that the name ends at
  // the terminator and not at the cut.
  std::strcpy(Work().SubstrateName, "GREY PRIMER");
  calls = Paint();
  EXPECT_EQ(TextAt(calls, 0, 1865), "SUBSTRATE:GREY PRIMER");
}

TEST_F(ColourValuesTest, SampleImagesByMeasureTypeWithLabelsForKnownInstruments) {
  gfx::Image picture = gfx::Image::Create(300, 300);
  // display_ keeps plain pointers, so the picture must outlive every paint that uses it.
  for (auto& image : display_.images) image = &picture;
  display_.image_loaded.fill(1);
  // For the width of 368 this gives 128, and the column starts at 92. The 300-pixel picture is
  // centred by cropping, so the source x is (300 - 128) / 2 = 86.
  const int w = kClient.cx, width = static_cast<int>(0.35 * w);
  const struct {
    int type, per_column;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 4}, {4, 4}, {5, 2}, {7, 2}, {6, 3}, {8, 3}, {9, 0}};
  for (const auto& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    const auto calls = Paint();
    // Both columns plus the D image, which is drawn whatever the type.
    EXPECT_EQ(CountPrefix(calls, "BitBlt("), 2 * c.per_column + 1) << c.type;
    if (c.per_column > 0) {
      // The views share a band 192 pixels high: four views get 48 each, with source y (300 - 48) /
      // 2 = 126. The condition above also keeps types without views from dividing by zero.
      const int h = 192 / c.per_column;
      const std::string target = "BitBlt(" + std::to_string(static_cast<int>(0.25 * w)) + ",278," +
                                 std::to_string(width) + "," + std::to_string(h) + ",image," +
                                 std::to_string((300 - width) / 2) + "," + std::to_string((300 - h) / 2) + ",";
      EXPECT_EQ(CountPrefix(calls, target), 1) << c.type;
    }
    EXPECT_TRUE(Has(calls, "TextOut(20,485,\"HIRES.      TARGET              TRIAL\")"));
  }

  // Labels only for four views and the two known instrument families; unloaded slots are skipped.
  core::MeasureConditions.MeasureType = 3;
  const int tx = static_cast<int>(0.25 * w);
  const struct {
    int model;
    const char* second;
  } labels[] = {{12, "15"}, {13, "15"}, {41, "15 Mon"}, {42, "15 Mon"}, {0, nullptr}, {20, nullptr}};
  for (const auto& l : labels) {
    core::CurrentInstrumentModel = l.model;
    const auto calls = Paint();
    // The second of four views starts at 278 + 48 = 326. Its label is drawn twice, at (96, 330)
    // and one pixel further right and down.
    const std::string at = TextAt(calls, tx + 4, 278 + 48 + 4);
    EXPECT_EQ(at, l.second ? l.second : "") << l.model;
    EXPECT_EQ(TextAt(calls, tx + 5, 278 + 48 + 5), l.second ? l.second : "") << l.model;
  }
  display_.image_loaded[1] = 0;
  display_.image_loaded[8] = 0;
  // Type 3 draws four views in two columns plus the D image, nine in all. Slot 1, a target view,
  // and slot 8, the D image, are now missing, which leaves seven.
  EXPECT_EQ(CountPrefix(Paint(), "BitBlt("), 7);
}

constexpr ui::ControlTemplate kPanelControls[] = {
    {gui::panels::kColourValuesPanelId, ui::ControlKind::kFrame, "", 5, 5, 184, 320, ui::SS_BLACKFRAME},
    {gui::panels::kMultiTargetLampId, ui::ControlKind::kFrame, "", 5, 330, 12, 4, ui::SS_BLACKFRAME},
};
constexpr ui::DialogTemplate kPanelDialog{
    102, "Colour values", 200, 345, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kPanelControls};

TEST_F(ColourValuesTest, LivePanelShowsFlakesFrameImagesAndLamp) {
  core::OutputTable[0].PredictedSpectra = BlueMetallic(1.1);
  for (auto& row : Work().SubstrateSpectra) row.fill(0.5);
  std::strcpy(Work().SubstrateName, "GREY PRIMER");
  core::HistoryTable[0].StepValue = 0;
  core::MeasureConditions.MeasureType = 5;
  Work().DualCondition = 1;
  gfx::Image red = gfx::Image::Create(400, 300);
  red.Fill(gfx::RGB(255, 0, 0));
  // Slots 0 to 3 are the target views, 4 to 7 the trial views and 8 the D image. Slot 5 has a
  // picture but is marked as not loaded below, so the flag alone must keep it from being drawn.
  display_.images = {&red, &red, nullptr, nullptr, &red, &red, nullptr, nullptr, &red};
  display_.image_loaded = {1, 1, 0, 0, 1, 0, 0, 0, 1};  // trial view 2 did not load

  ui::Dialog dlg(kPanelDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  // The dialog paints itself before the panel is drawn, so that its own painting does not cover
  // what DrawColourValues puts on the controls.
  d.Paint();
  const ui::Window panel = dlg.GetDlgItem(gui::panels::kColourValuesPanelId);
  const ui::Window lamp = dlg.GetDlgItem(gui::panels::kMultiTargetLampId);
  const gfx::Rect c = panel.GetClientRect();
  display_.multi_target_flag = 1;
  gui::panels::DrawColourValues(panel, lamp, 3, display_);

  const int w = c.Width(), h = c.Height();
  // The fixed pixel rows read below, 300 and 420, only hit the two views of the band if the
  // control is tall enough, so a smaller one ends the test here.
  ASSERT_GT(h, 490);  // the sample-image band lies 278 to 470 pixels from the top
  const gfx::Color red_px = gfx::RGB(255, 0, 0), black = gfx::RGB(0, 0, 0);
  EXPECT_EQ(d.Pixel(gui::panels::kColourValuesPanelId, static_cast<int>(0.4 * w), 300), red_px);   // target view 1
  EXPECT_EQ(d.Pixel(gui::panels::kColourValuesPanelId, static_cast<int>(0.75 * w), 300), red_px);  // trial view 1
  EXPECT_EQ(d.Pixel(gui::panels::kColourValuesPanelId, static_cast<int>(0.75 * w), 420), black);   // trial view 2
  EXPECT_EQ(d.Pixel(gui::panels::kColourValuesPanelId, static_cast<int>(0.1 * w), 420), red_px);   // D image
  // The flakes fill their spans in the upper half; the substrate's is grey.
  const int flake_y = static_cast<int>(h * 0.5 - 300.0 * h / 1400);
  const gfx::Color target_px =
      d.Pixel(gui::panels::kColourValuesPanelId, static_cast<int>(0.02 * w + 100.0 * w / 1000), flake_y);
  EXPECT_GT(gfx::GetBValue(target_px), gfx::GetRValue(target_px));
  const gfx::Color sub_px =
      d.Pixel(gui::panels::kColourValuesPanelId, static_cast<int>(0.02 * w + 440.0 * w / 1000), flake_y);
  EXPECT_NE(sub_px, black);
  // The dual-condition frame in yellow left of the target flake.
  const int frame_x = static_cast<int>(0.02 * w) + static_cast<int>(-10.0 * w / 1000);
  // The frame's position comes from two truncated products, so a yellow pixel one column to either
  // side is accepted as well.
  bool yellow = false;
  for (int dx = -1; dx <= 1; ++dx)
    yellow |= d.Pixel(gui::panels::kColourValuesPanelId, frame_x + dx, flake_y) == gfx::RGB(220, 220, 0);
  EXPECT_TRUE(yellow);
  const gfx::Rect lc = lamp.GetClientRect();
  EXPECT_EQ(d.Pixel(gui::panels::kMultiTargetLampId, lc.Width() / 2, lc.Height() / 2), gfx::RGB(255, 255, 0));
  d.Screenshot("colour_values_panel.png");

  // Flag 0 puts the lamp out, any other value leaves it as it was.
  display_.multi_target_flag = 7;
  // Flag 7 is drawn over a lamp already lit by flag 1, so yellow here means the lamp was left
  // untouched.
  gui::panels::DrawColourValues(panel, lamp, 3, display_);
  EXPECT_EQ(d.Pixel(gui::panels::kMultiTargetLampId, lc.Width() / 2, lc.Height() / 2), gfx::RGB(255, 255, 0));
  display_.multi_target_flag = 0;
  Work().DualCondition = 0;
  gui::panels::DrawColourValues(panel, lamp, 3, display_);
  EXPECT_EQ(d.Pixel(gui::panels::kMultiTargetLampId, lc.Width() / 2, lc.Height() / 2), black);
  // None of the three columns may still be yellow, so the redraw must also have removed the frame
  // left by the earlier paints.
  for (int dx = -1; dx <= 1; ++dx)
    EXPECT_NE(d.Pixel(gui::panels::kColourValuesPanelId, frame_x + dx, flake_y), gfx::RGB(220, 220, 0));
  dlg.DestroyWindow();
}

}  // namespace
