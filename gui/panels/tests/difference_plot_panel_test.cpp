// The colour-difference plot: scale steps and zoom, the page switch, points, bars and
// tolerance figures of the colour page, the texture page by instrument, and the live panel.

#include "gui/panels/difference_plot_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/panels/tests/panel_fixture.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr gfx::Size kClient{276, 166};

// The tests paint onto a recording canvas and look for drawing calls as text, so an expected
// string has to match the coordinates and number format exactly. Coordinates are logical, with the
// plot square running from 0 to 400 and its centre at 200. The fixture supplies a target but no
// sample; tests that need one fill OutputTable[0] themselves.
class DifferencePlotTest : public gui::testing::MainWindowPanelTest {
 protected:
  void SetUp() override {
    MainWindowPanelTest::SetUp();
    Work().TargetSpectra = BlueMetallic();
  }

  // Passes display_ by reference, and the drawing may change its zoom step, so successive calls in
  // one test are not independent. The scale used is handed out when the caller asks for it.
  std::vector<std::string> Paint(double* scale = nullptr) {
    auto dc = gfx::Canvas::Recording(kClient);
    const double s = gui::panels::PaintDifferencePlot(*dc, kClient, 3, display_);
    if (scale) *scale = s;
    return dc->Calls();
  }
  static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    return CountPrefix(calls, prefix);
  }
  // The corners are written in the order given, so callers must put the smaller y first, as the
  // drawing does.
  static std::string Fill(int x0, int y0, int x1, int y1, const char* colour) {
    return "FillSolidRect(" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," +
           std::to_string(y1) + "," + colour + ")";
  }
  static core::ColourTriple Lab(const core::Spectrum31& s) { return core::SpectrumToLab(s, 99, 99); }
  // Maps a difference to a logical coordinate: 0 falls on 200, +s on 400 and -s on 0. At scale 5 a
  // difference of 4 gives 360 and -3 gives 80. The cast cuts the offset towards zero before 200 is
  // added, so an offset of -0.5 gives 200, where cutting the sum would give 199.
  static int At(double v, double s) { return 200 + static_cast<int>(v * 200 / s); }

  gui::panels::DifferencePlotDisplay display_;
};

TEST_F(DifferencePlotTest, ScaleIndexTakesTheStepWithInclusiveUpperBound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A value equal to a step stays on it (3.0 gives index 3, 3.01 gives 4). Zero, NaN and values
  // beyond the table all take the last index, 16 for colour and 11 for texture.
  const struct {
    double m;
    int colour, texture;
  } cases[] = {{0, 16, 11},  {0.5, 1, 1},  {3.0, 3, 1},   {3.01, 4, 1},  {5.01, 6, 2},
               {80, 15, 11}, {90, 16, 11}, {100, 16, 11}, {150, 16, 11}, {nan, 16, 11}};
  for (const auto& c : cases) {
    gui::panels::DifferencePlotDisplay d;
    EXPECT_EQ(gui::panels::DifferenceScaleIndex(gui::panels::kColourDifferenceSteps, c.m, d), c.colour) << c.m;
    EXPECT_EQ(gui::panels::DifferenceScaleIndex(gui::panels::kTextureDifferenceSteps, c.m, d), c.texture) << c.m;
    // Automatic scaling must leave the zoom step at 0.
    EXPECT_EQ(d.zoom_step, 0);
  }
}

TEST_F(DifferencePlotTest, ZoomButtonsStepTheScaleAndTheDrawingClampsTheStep) {
  // Automatic index 15 (largest difference 60): three "up" leave zoom step 1 and scale 100.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(gui::panels::ApplyDifferenceZoomButton(display_, gui::panels::kDifferenceZoomUpId));
  // A zoom press also switches automatic scaling off; otherwise the step would have no effect on
  // the index.
  EXPECT_EQ(display_.auto_scale, 0);
  EXPECT_EQ(display_.zoom_step, 3);
  // 15 + 3 = 18 is cut to the last index 16, and the step is written back as 16 - 15 = 1.
  EXPECT_EQ(gui::panels::DifferenceScaleIndex(gui::panels::kColourDifferenceSteps, 60, display_), 16);
  EXPECT_EQ(display_.zoom_step, 1);
  // Because the step was written back, one press down is enough to move the scale. With the step
  // still at 3, the index would stay at 16 for the first two presses.
  EXPECT_TRUE(gui::panels::ApplyDifferenceZoomButton(display_, gui::panels::kDifferenceZoomDownId));
  EXPECT_EQ(gui::panels::DifferenceScaleIndex(gui::panels::kColourDifferenceSteps, 60, display_), 15);
  EXPECT_EQ(display_.zoom_step, 0);
  // Downwards the index stops at 1, never at the lower bound 0.
  for (int i = 0; i < 30; ++i) gui::panels::ApplyDifferenceZoomButton(display_, gui::panels::kDifferenceZoomDownId);
  EXPECT_EQ(gui::panels::DifferenceScaleIndex(gui::panels::kColourDifferenceSteps, 60, display_), 1);
  // 15 - 30 = -15 is raised to index 1, so the stored step becomes 1 - 15 = -14.
  EXPECT_EQ(display_.zoom_step, -14);
  // One zoom step serves both pages; each clamps it to its own table.
  display_.zoom_step = 5;
  // A texture difference of 30 has automatic index 8; 8 + 5 = 13 is cut to 11, which leaves a step
  // of 3.
  EXPECT_EQ(gui::panels::DifferenceScaleIndex(gui::panels::kTextureDifferenceSteps, 30, display_), 11);
  EXPECT_EQ(display_.zoom_step, 3);
  EXPECT_TRUE(gui::panels::ApplyDifferenceZoomButton(display_, gui::panels::kDifferenceZoomResetId));
  EXPECT_EQ(display_.auto_scale, 1);
  EXPECT_EQ(display_.zoom_step, 0);
  // An id that is not handled returns false.
  EXPECT_FALSE(gui::panels::ApplyDifferenceZoomButton(display_, 1024));

  // The drawing writes the clamped step back and labels the scale it used.
  display_.auto_scale = 0;
  display_.zoom_step = -3;
  double scale = 0;
  const auto calls = Paint(&scale);  // no sample: the flop of the target alone sets the scale
  EXPECT_GT(scale, 0);
  // The format pads to four characters, so a scale of 5 reads " 5.0" with a leading space, while
  // 100 reads "100.0".
  EXPECT_TRUE(Has(calls, "TextOut(0,435,\"SCALE:" + platform::text::Format("%4.1f", scale) + "\")"));
}

TEST_F(DifferencePlotTest, PageSwitchesToTextureOnlyOnSparkleInstruments) {
  // Going to texture depends on the model, but going back to colour works on model 0 too, so a
  // change of instrument cannot strand the user on the texture page. A page other than 0 and 1
  // stays as it is.
  const struct {
    int page, model, after;
    bool changed;
  } cases[] = {{0, 12, 1, true},  {0, 13, 1, true}, {0, 41, 1, true}, {0, 42, 1, true}, {0, 0, 0, false},
               {0, 15, 0, false}, {1, 0, 0, true},  {1, 12, 0, true}, {3, 12, 3, false}};
  for (const auto& c : cases) {
    gui::panels::DifferencePlotDisplay d;
    d.page = c.page;
    EXPECT_EQ(gui::panels::SwitchDifferencePage(d, c.model), c.changed) << c.page << " " << c.model;
    EXPECT_EQ(d.page, c.after) << c.page << " " << c.model;
  }
  display_.page = 2;
  // Starts at -1 so that the 0 expected below proves that an unknown page reports a scale of 0.
  double scale = -1;
  EXPECT_TRUE(Paint(&scale).empty());
  EXPECT_EQ(scale, 0);
}

TEST_F(DifferencePlotTest, WithoutASampleEveryPointSitsAtTheCentreButTheFlopBarShows) {
  double scale = 0;
  const auto calls = Paint(&scale);
  // Each number is written twice, two units apart, at 193 and 195; the point itself is a circle of
  // radius 5 around 200.
  for (int g = 1; g <= 5; ++g) {
    EXPECT_TRUE(Has(calls, "TextOut(193,193,\"" + std::to_string(g) + "\")")) << g;
    EXPECT_TRUE(Has(calls, "TextOut(195,195,\"" + std::to_string(g) + "\")")) << g;
  }
  EXPECT_EQ(Count(calls, "Ellipse(195,195,205,205)"), 5);
  // The flop index of the target against a black sample sets the scale and the bar.
  core::ColourTriple target[10] = {}, black[10] = {};
  // Only the first five entries are filled; the rest stay zero in both arrays.
  for (int g = 0; g < 5; ++g) target[g] = Lab(Work().TargetSpectra[g]);
  // Differences are sample minus target, so a black sample gives a negative flop here.
  const double flop = core::FlopIndex(black, 0) - core::FlopIndex(target, 0);
  // The bar expected below names At(flop) before 200, an order that holds only for a negative
  // difference.
  ASSERT_LT(flop, -0.5);
  gui::panels::DifferencePlotDisplay d;
  // A new display with automatic scaling gives the expected index independently of display_.
  const double expected = gui::panels::kColourDifferenceSteps[gui::panels::DifferenceScaleIndex(
      gui::panels::kColourDifferenceSteps, -flop, d)];
  EXPECT_EQ(scale, expected);
  EXPECT_TRUE(Has(calls, Fill(572, At(flop, scale), 585, 200, "RGB(150,150,150)")));
  // No gloss measured for the work: no gloss bar.
  EXPECT_EQ(Count(calls, "FillSolidRect(587,"), 0);

  // Nothing at all: every difference 0 gives the top scale.
  Work().TargetSpectra = {};
  EXPECT_TRUE(Has(Paint(&scale), "TextOut(0,435,\"SCALE:100.0\")"));
  EXPECT_EQ(scale, 100);
}

TEST_F(DifferencePlotTest, PointsAndBarsFollowTheShownSampleAndSkipHiddenGeometries) {
  // The sample differs from the target in every geometry, so no visible point or bar is expected
  // to coincide with an untouched one by design.
  auto sample = BlueMetallic(1.08);
  for (auto& v : sample[2]) v *= 1.6;                 // geometry 3 differs most
  for (int b = 20; b < 31; ++b) sample[0][b] *= 1.8;  // geometry 1 turns redder
  core::OutputTable[0].PredictedSpectra = sample;
  core::OutputTable[0].ImageValues[0] = 70;
  Work().ImageValues[0] = 80;
  // Hides geometry 3, the one made to differ most, to separate what is drawn from what sets the
  // scale.
  core::AngleToggles[2] = 0;
  double scale = 0;
  auto calls = Paint(&scale);

  // Starts from |70 - 80| = 10 and then takes in the L*, a* and b* differences of all five
  // geometries, the hidden one included. The flop difference can set the scale as well but is left
  // out, so changed sample data must not let it reach a higher step.
  double m = 10;  // the gloss difference
  core::ColourTriple t[5], s[5];
  for (int g = 0; g < 5; ++g) {
    t[g] = Lab(Work().TargetSpectra[g]);
    s[g] = Lab(sample[g]);
    for (int k = 0; k < 3; ++k) m = std::max(m, std::fabs(s[g][k] - t[g][k]));
  }
  // The hidden geometry's difference still sets the scale.
  ASSERT_GT(std::fabs(s[2][0] - t[2][0]), 10);
  gui::panels::DifferencePlotDisplay d;
  EXPECT_EQ(scale, gui::panels::kColourDifferenceSteps[gui::panels::DifferenceScaleIndex(
                       gui::panels::kColourDifferenceSteps, m, d)]);
  for (int g = 0; g < 5; ++g) {
    // a* runs across and b* upwards, since logical y grows towards the top.
    const int x = At(s[g][1] - t[g][1], scale), y = At(s[g][2] - t[g][2], scale);
    const int bar_y = At(s[g][0] - t[g][0], scale);
    // Slots are 20 wide and bars 16, so geometry 1 covers 432 to 448 and geometry 5 covers 512 to
    // 528. A bar runs from the centre line to its value, hence min and max for the two signs.
    const std::string bar =
        Fill(432 + 20 * g, std::min(200, bar_y), 448 + 20 * g, std::max(200, bar_y), "RGB(0,255,0)");
    const std::string number =
        "TextOut(" + std::to_string(x - 5) + "," + std::to_string(y - 5) + ",\"" + std::to_string(g + 1) + "\")";
    EXPECT_EQ(Has(calls, bar), g != 2) << g;
    EXPECT_EQ(Has(calls, number), g != 2) << g;
  }
  EXPECT_EQ(Count(calls, "Ellipse("), 4);
  EXPECT_TRUE(Has(calls, Fill(587, At(-10, scale), 600, 200, "RGB(200,200,0)")));

  // Zoomed in beyond the data the points leave the square: nothing clips them but the control.
  display_.auto_scale = 0;
  // Far below the table, so the index is raised to 1, the step with scale 1.
  display_.zoom_step = -20;
  calls = Paint(&scale);
  EXPECT_EQ(scale, 1);
  EXPECT_TRUE(Has(calls, "SelectClipRect(0,0,276,166)"));
  int far = -1;
  // Looks for a visible geometry outside the square: at scale 1 a difference of 1.2 lies 240 units
  // from the centre, at 440 or -40. Geometry 3 is left out because it is hidden and has no circle
  // to find.
  for (int g : {0, 1, 3, 4})
    if (std::fabs(s[g][1] - t[g][1]) > 1.2 || std::fabs(s[g][2] - t[g][2]) > 1.2) far = g;
  ASSERT_GE(far, 0);
  const int far_x = At(s[far][1] - t[far][1], 1), far_y = At(s[far][2] - t[far][2], 1);
  ASSERT_TRUE(far_x < 0 || far_x > 400 || far_y < 0 || far_y > 400);
  EXPECT_EQ(Count(calls, "Ellipse(" + std::to_string(far_x - 5) + "," + std::to_string(far_y - 5) + ","), 1);
}

TEST_F(DifferencePlotTest, BarWidthsFollowTheGeometryCount) {
  core::OutputTable[0].PredictedSpectra = BlueMetallic(1.05);
  core::MeasureConditions.GeometryCount = 1;
  Work().Tolerance.DeltaEab[0] = 1;
  double scale = 0;
  const auto calls = Paint(&scale);
  EXPECT_EQ(Count(calls, "FillSolidRect(432,"), 1);
  bool found = false;
  // The height depends on the data, so only the left edge 432 and the right edge 528 are matched.
  // One geometry takes the whole width of the five slots, 96 units, with its centre at 480.
  for (const auto& c : calls) found |= c.rfind("FillSolidRect(432,", 0) == 0 && c.find(",528,") != std::string::npos;
  EXPECT_TRUE(found);
  // The limit is 1, so this is its length in logical units, and the lightness line reaches that
  // far above and below 200.
  const double r = 200 / scale;
  EXPECT_TRUE(Has(calls, "MoveTo(480," + std::to_string(static_cast<int>(200 - r)) + ")"));
  EXPECT_TRUE(Has(calls, "LineTo(480," + std::to_string(static_cast<int>(200 + r)) + ")"));
}

TEST_F(DifferencePlotTest, ToleranceFiguresOnlyWhereLimitsAreSetAroundTheOffsets) {
  core::OutputTable[0].PredictedSpectra = BlueMetallic(1.05);
  auto& tol = Work().Tolerance;
  // Geometry 2 gets a limit of 2 with its centre moved by +1 in a* and -0.5 in L*; b* has no
  // offset, so the circle starts at y 200.
  tol.DeltaEab[1] = 2;
  tol.OffsetA[1] = 1;
  tol.OffsetL[1] = -0.5;
  double scale = 0;
  auto calls = Paint(&scale);
  const double unit = 200 / scale;
  EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,1,RGB(255,0,0))"), 1);
  // The circle starts at angle 0, right of its centre; its lightness line stands at the slot centre.
  EXPECT_TRUE(Has(calls, "MoveTo(" + std::to_string(static_cast<int>(200 + unit + 2 * unit)) + ",200)"));
  // 460 is the centre of the second slot, 452 to 468. The sum is cut here, not the offset as in
  // At, and the two can differ by one for negative offsets.
  EXPECT_TRUE(Has(calls, "MoveTo(460," + std::to_string(static_cast<int>(200 - 0.5 * unit - 2 * unit)) + ")"));
  EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,1,RGB(255,255,255))"), 0);

  // The same geometry hidden: no figure. A box needs all three limits.
  core::AngleToggles[1] = 0;
  EXPECT_EQ(Count(Paint(), "SelectPen(PS_SOLID,1,RGB(255,0,0))"), 0);
  core::AngleToggles[1] = 1;
  // Clears the limit and offsets from above, so that the counts below come from the box limits
  // alone.
  tol = core::ToleranceRecord{};
  tol.DeltaL[0] = 1;
  tol.DeltaA[0] = 1;
  EXPECT_EQ(Count(Paint(), "Rectangle("), 3);  // the three frames only
  tol.DeltaB[0] = 1;
  tol.DeltaC[0] = 1;
  tol.DeltaH[0] = 1;
  tol.DeltaECmc[3] = 1;
  tol.DeltaE00[3] = 1;
  tol.FlopLimit1[4] = 1;
  calls = Paint();
  // Only the L*a*b* box adds a Rectangle call to the three frames; the box for L*, C* and H* is
  // recognised by its pen instead.
  EXPECT_EQ(Count(calls, "Rectangle("), 4);
  for (const char* pen : {"RGB(255,255,255))", "RGB(255,255,0))", "RGB(255,0,255))"})
    EXPECT_GE(Count(calls, std::string("SelectPen(PS_SOLID,1,") + pen), 1) << pen;
  EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,1,RGB(255,255,255))"), 2);  // the ΔL*ΔC*ΔH* box and formula 5
}

TEST_F(DifferencePlotTest, TexturePageByInstrumentAndItsContours) {
  display_.page = 1;
  double scale = 0;
  auto calls = Paint(&scale);
  // With no texture values every difference is 0, which selects the last texture step, 80.
  EXPECT_EQ(scale, 80);
  EXPECT_TRUE(Has(calls, "TextOut(0,435,\"SCALE:80.0\")"));
  EXPECT_TRUE(Has(calls, "TextOut(300,435,\"DSa-DSi\")"));
  EXPECT_TRUE(Has(calls, "TextOut(365,225,\"Sa\")"));
  EXPECT_EQ(Count(calls, "FillSolidRect(0,0,4,4"), 0);  // no hue background

  float* w = Work().TextureValues;
  float* s = core::OutputTable[0].TextureValues;
  // Equal values on both sides make every difference 0, so just the five sample values changed
  // below matter.
  for (int i = 0; i < 10; ++i) w[i] = 10;
  for (int i = 0; i < 10; ++i) s[i] = 10;
  s[core::kTextureSa15] = 14;  // class 0: 4 across
  s[core::kTextureSi15] = 7;   // 3 down
  s[core::kTextureSg45] = 12;  // class 1 grade
  s[core::kTextureSa75] = 40;  // class 2: only from the BYK mac i models
  s[core::kTextureG] = 16;
  core::AngleToggles[2] = 1;
  // Models 41 and 42 leave out the third class and the G value, so the largest difference is 4 and
  // the scale 5. Models 12 and 13 include the difference 40 - 10 = 30, which gives scale 30.
  const struct {
    int model;
    double scale;
    bool third;
  } cases[] = {{41, 5, false}, {42, 5, false}, {12, 30, true}, {13, 30, true}};
  for (const auto& c : cases) {
    core::CurrentInstrumentModel = c.model;
    calls = Paint(&scale);
    EXPECT_EQ(scale, c.scale) << c.model;
    EXPECT_TRUE(
        Has(calls, "TextOut(" + std::to_string(At(4, scale) - 5) + "," + std::to_string(At(-3, scale) - 5) + ",\"1\")"))
        << c.model;
    EXPECT_TRUE(Has(calls, Fill(467, 200, 492, At(2, scale), "RGB(0,255,0)"))) << c.model;
    // The G difference is 16 - 10 = 6, or y 240 at scale 30. On the other models the bar is still
    // drawn, with no height, from 200 to 200.
    const int g = c.third ? At(6, scale) : 200;
    EXPECT_TRUE(Has(calls, Fill(572, std::min(200, g), 593, std::max(200, g), "RGB(150,150,150)"))) << c.model;
    EXPECT_EQ(Has(calls, "TextOut(" + std::to_string(At(30, scale) - 5) + ",195,\"3\")"), c.third) << c.model;
  }

  // Contours: only with a limit for class 0 or 1; then every class with a limit, shown or not.
  core::CurrentInstrumentModel = 41;
  float* limits = Work().ToleranceExt.Values;
  // A limit for class 2 alone must not bring up any contour.
  limits[2] = 1;
  EXPECT_EQ(Count(Paint(), "Rectangle(569,"), 0);
  limits[0] = 1;
  core::AngleToggles[2] = 0;
  calls = Paint();
  // Classes 0 and 2 have limits, and class 2 counts although its toggle is now off.
  EXPECT_EQ(Count(calls, "Rectangle(569,"), 2);
  EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,1,RGB(220,220,0))"), 1);
}

constexpr ui::ControlTemplate kPlotControls[] = {
    {gui::panels::kDifferencePlotPanelId, ui::ControlKind::kFrame, "", 5, 5, 138, 102, ui::SS_BLACKFRAME},
};
constexpr ui::DialogTemplate kPlotDialog{
    102, "Difference plot", 150, 115, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kPlotControls};

TEST_F(DifferencePlotTest, LivePanelShowsTheFieldWithPointsAndFigures) {
  core::OutputTable[0].PredictedSpectra = BlueMetallic(1.04);
  auto& tol = Work().Tolerance;
  // Limits on all five geometries make the screenshot show a full set of figures.
  for (int g = 0; g < 5; ++g) {
    tol.DeltaEab[g] = 1.5f;
    tol.DeltaECmc[g] = 1.0f;
  }
  ui::Dialog dlg(kPlotDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  // The dialog is painted before the plot is drawn onto the panel, because a later paint of the
  // frame could cover the plot.
  d.Paint();
  const ui::Window panel = dlg.GetDlgItem(gui::panels::kDifferencePlotPanelId);
  gui::panels::DrawDifferencePlot(panel, 3, display_);
  const gfx::Rect c = panel.GetClientRect();
  const int w = c.Width(), h = c.Height();
  // Logical (x, y) to client pixels.
  auto px = [&](double x, double y) {
    // The origin lies 3% from the left and 95% down, with 640 by 470 logical units across the
    // client and y turned upwards. Offset and scaled part are cut separately: in a client of 276
    // by 166, (370, 210) becomes 8 + 159 = 167 and 157 - 74 = 83.
    return d.Pixel(gui::panels::kDifferencePlotPanelId, static_cast<int>(0.03 * w) + static_cast<int>(x * w / 640),
                   static_cast<int>(0.95 * h) - static_cast<int>(y * h / 470));
  };
  // Hue background: reddish right (+a*), bluish down (-b*); the ramp is dark at the bottom.
  const gfx::Color red = px(370, 210), blue = px(210, 30);
  EXPECT_GT(gfx::GetRValue(red), gfx::GetBValue(red));
  EXPECT_GT(gfx::GetBValue(blue), gfx::GetRValue(blue));
  // x 424 lies between the square, which ends at 400, and the first bar at 432, so the ramp is not
  // covered by either.
  EXPECT_LT(gfx::GetGValue(px(424, 30)), gfx::GetGValue(px(424, 370)));
  EXPECT_EQ(px(620, 200), gfx::RGB(0, 0, 0));  // right of the columns
  d.Screenshot("difference_plot_panel.png");

  // The texture page has no hue background.
  display_.page = 1;
  gui::panels::DrawDifferencePlot(panel, 3, display_);
  // The same point was reddish on the colour page, so black shows that the redraw also removed the
  // old background.
  EXPECT_EQ(px(370, 210), gfx::RGB(0, 0, 0));
  dlg.DestroyWindow();
}

}  // namespace
