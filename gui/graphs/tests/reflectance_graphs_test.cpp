// The reflectance wire graph and the CIELAB flop path, read from the recorded drawing calls.

#include "gui/graphs/reflectance_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "platform/testkit/driver.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

class ReflectanceGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGraphViewStateForTests();
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    // Seen from the front from far away: a point at depth 0 lands on its x and z.
    auto& v = core::View3DState;
    v.scaleX = v.scaleY = v.scaleZ = 1;
    v.viewerDistance = 1e9;
    for (auto& set : spectra_)
      for (auto& row : set) row.fill(0.2);
  }
  void TearDown() override { core::ResetGraphViewStateForTests(); }

  std::vector<std::string> Paint(int count, int mode) {
    auto dc = gfx::Canvas::Recording({561, 532});
    gui::graphs::PaintReflectanceGraph(*dc, {561, 532}, spectra_, angles_, count, mode);
    return dc->Calls();
  }
  static int CountOf(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  core::AngleSpectra spectra_[2];
  float angles_[10] = {-15, 15, 25, 45, 75, 110};
};

TEST(ReflectanceScale, LadderStepsWithInclusiveUpperBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double peak, scale;
  } cases[] = {{54, 80},    {49.99, 50}, {50, 50},   {50.01, 80}, {0.096, 500}, {0.1, 500},
               {0.11, 0.2}, {600, 500},  {500, 500}, {nan, 500},  {0, 500}};
  for (const auto& c : cases) EXPECT_EQ(gui::graphs::ReflectanceScale(c.peak), c.scale) << c.peak;
  const struct { double m, scale; } lab[] = {{0, 1}, {10, 10}, {30, 40}, {250, 200}, {200, 200}, {nan, 200}};
  for (const auto& c : lab) EXPECT_EQ(gui::graphs::LabScale(c.m), c.scale) << c.m;
}

TEST_F(ReflectanceGraphTest, ScaleAnglesAndWavelengthsArePlacedOnTheBox) {
  spectra_[0][0][30] = 0.45;  // the 700 nm band of the first angle: peak 54, scale 80
  const auto calls = Paint(6, 0);
  EXPECT_TRUE(Has(calls, "TextOut(10,10,\"SCALE:80.0\")"));
  // Angle labels at x positions 0, 72, 96, 144, 216, 300 (plus the centre 280), 30 to the left.
  const char* labels[] = {"TextOut(250,271,\"-15\")", "TextOut(322,271,\" 15\")", "TextOut(346,271,\" 25\")",
                          "TextOut(394,271,\" 45\")", "TextOut(466,271,\" 75\")", "TextOut(550,271,\"110\")"};
  for (const char* l : labels) EXPECT_TRUE(Has(calls, l)) << l;
  // 700 nm is the band at y = 0, 400 nm the one at y = 300.
  std::vector<std::string> wavelengths;
  for (const auto& c : calls)
    if (c.find("nm\")") != std::string::npos) wavelengths.push_back(c.substr(c.rfind(',') + 2));
  EXPECT_EQ(wavelengths, (std::vector<std::string>{"700nm\")", "600nm\")", "500nm\")", "400nm\")"}));
  // The 0.45 point: z = 0.45 x 30000 / 80 = 168.75 above the floor at the centre height 266.
  EXPECT_TRUE(Has(calls, "MoveTo(280,97)"));
  // Mode 0: no legend and the target in yellow.
  EXPECT_FALSE(Has(calls, "TextOut(38,22,\"Target\")"));
  EXPECT_FALSE(Has(calls, "SelectPen(PS_SOLID,1,RGB(50,170,30))"));
}

TEST_F(ReflectanceGraphTest, ModeOneAddsTheTrialAndTheLegend) {
  const auto target_only = Paint(6, 0);
  const auto both = Paint(6, 1);
  EXPECT_TRUE(Has(both, "TextOut(38,22,\"Target\")"));
  EXPECT_TRUE(Has(both, "TextOut(38,32,\"Trial\")"));
  // The trial's curves: 31 bands x 5 segments and 6 curves x 30 segments, plus two legend lines.
  EXPECT_EQ(CountOf(both, "LineTo") - CountOf(target_only, "LineTo"), 31 * 5 + 6 * 30 + 2);
}

TEST_F(ReflectanceGraphTest, BadDataDrawsNothingWrong) {
  const auto clean = Paint(6, 0);
  spectra_[0][1][5] = std::numeric_limits<double>::quiet_NaN();
  const auto with_nan = Paint(6, 0);
  // Only the four segments that touch the missing value go.
  EXPECT_EQ(CountOf(clean, "LineTo") - CountOf(with_nan, "LineTo"), 4);

  // A trial above the target's scale (peak 24, scale 30) rises above the box top: 0.6 at the
  // 15 degree row stands at z = 600, far values and negative ones keep finite pixels.
  spectra_[0][1][5] = 0.2;
  spectra_[1][1][5] = 0.6;
  spectra_[1][2][5] = 40.0;
  spectra_[1][3][5] = -3.0;
  const auto above = Paint(6, 1);
  EXPECT_TRUE(Has(above, "TextOut(10,10,\"SCALE:30.0\")"));
  EXPECT_TRUE(Has(above, "LineTo(352,-334)"));
  EXPECT_TRUE(Has(above, "LineTo(376,-39734)"));
  EXPECT_TRUE(Has(above, "MoveTo(376,-39734)"));

  // Too few rows, too many or equal end angles: the box and grids alone.
  const auto none = Paint(0, 0);
  EXPECT_EQ(Paint(1, 0), none);
  EXPECT_EQ(Paint(11, 0), none);
  angles_[5] = angles_[0];
  EXPECT_EQ(Paint(6, 0), none);
  EXPECT_TRUE(Has(none, "TextOut(10,10,\"SCALE:500.0\")"));
  EXPECT_EQ(CountOf(none, "LineTo"), 31 * 6 + 10);
}

constexpr ui::ControlTemplate kGraphControls[] = {
    {1000, ui::ControlKind::kFrame, "", 5, 5, 200, 150, ui::SS_BLACKFRAME},
};
constexpr ui::DialogTemplate kGraphDialog{
    951, "Graph", 220, 170, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kGraphControls};

TEST_F(ReflectanceGraphTest, TheWindowPainterFillsTheWholeControlWhateverTheRectangle) {
  core::View3DState.turnAngle = -45;
  core::View3DState.tiltAngle = 15;
  core::View3DState.viewerDistance = 1500;
  core::View3DState.offsetX = core::View3DState.offsetY = core::View3DState.offsetZ = -150;
  ui::Dialog dlg(kGraphDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  d.Paint();  // the dialog's own paint first: the graph is drawn over it, as a paint handler would
  const ui::Window control = dlg.GetDlgItem(1000);
  gui::graphs::DrawReflectanceGraph(control, {}, spectra_, angles_, 6, 1);
  const gfx::Rect client = control.GetClientRect();
  EXPECT_EQ(d.Pixel(1000, client.right - 2, client.bottom - 2), gfx::RGB(0, 0, 0));
  int red = 0, box = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const gfx::Color c = d.Pixel(1000, x, y);
      red += c == gfx::RGB(255, 0, 0);
      box += c == gfx::RGB(50, 200, 200);
    }
  }
  EXPECT_GT(red, 10);  // the scale text
  EXPECT_GT(box, 50);
  d.Screenshot("reflectance_graph.png");
  dlg.DestroyWindow();
}

TEST_F(ReflectanceGraphTest, FlopPathJoinsTheGeometriesAndLabelsTheFirstFive) {
  core::CurrentWork = 0;
  core::WorkTable[0].Illuminant = 99;
  core::WorkTable[0].Observer = 99;
  core::ClearMeasurementResult();
  for (int g = 0; g < 7; ++g) core::MeasurementResult.Spectra[g].fill(0.5 - 0.05 * g);
  core::MeasureConditions.GeometryCount = 7;
  core::View3DState.tiltAngle = 15;
  core::View3DState.turnAngle = -45;
  core::View3DState.viewerDistance = 6000;
  auto dc = gfx::Canvas::Recording({400, 400});
  gui::graphs::PaintFlopLabGraph(*dc, {0, 0, 400, 400});
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "TextOut(15,15,\"SCALE:100.0\")"));  // L* of 0.5 is about 76
  std::vector<std::string> labels;
  for (const auto& c : calls)
    if (c.rfind("TextOut", 0) == 0 && c.find("SCALE") == std::string::npos)
      labels.push_back(c.substr(c.rfind(',') + 1));
  EXPECT_EQ(labels, (std::vector<std::string>{"\"15\")", "\"25\")", "\"45\")", "\"75\")", "\"110\")"}));
  EXPECT_EQ(CountOf(calls, "Ellipse"), 7);
  // Green joins: 0-1, 1-2, 2-3, 3-4 and 5-6; none from the fifth and none past the last.
  EXPECT_EQ(CountOf(calls, "SelectPen(PS_SOLID,1,RGB(50,250,10))"), 5);
}

TEST(ReflectanceMapColours, RainbowDifferenceAndBar) {
  const struct {
    double a;
    gfx::Color want;
  } rainbow[] = {{0, gfx::RGB(0, 0, 0)},        {5, gfx::RGB(0, 0, 128)},         {10, gfx::RGB(0, 0, 255)},
                 {15, gfx::RGB(0, 128, 255)},   {25, gfx::RGB(0, 255, 128)},      {35, gfx::RGB(128, 255, 0)},
                 {45, gfx::RGB(255, 128, 0)},   {50, gfx::RGB(255, 0, 0)},        {55, gfx::RGB(255, 0, 128)},
                 {65, gfx::RGB(255, 128, 255)}, {69.99, gfx::RGB(255, 240, 255)}, {70, gfx::RGB(255, 255, 255)},
                 {1e9, gfx::RGB(255, 255, 255)}};
  for (const auto& c : rainbow) {
    gfx::Color colour = 1;
    ASSERT_TRUE(gui::graphs::RainbowColour(c.a, colour)) << c.a;
    EXPECT_EQ(colour, c.want) << c.a;
  }
  gfx::Color kept = gfx::RGB(1, 2, 3);
  EXPECT_FALSE(gui::graphs::RainbowColour(-0.5, kept));
  EXPECT_FALSE(gui::graphs::RainbowColour(std::numeric_limits<double>::quiet_NaN(), kept));
  EXPECT_EQ(kept, gfx::RGB(1, 2, 3));

  EXPECT_EQ(gui::graphs::DifferenceColour(0), gfx::RGB(0, 0, 255));
  EXPECT_EQ(gui::graphs::DifferenceColour(-25), gfx::RGB(0, 0, 128));
  EXPECT_EQ(gui::graphs::DifferenceColour(-1e9), gfx::RGB(0, 0, 0));
  EXPECT_EQ(gui::graphs::DifferenceColour(25), gfx::RGB(128, 128, 255));
  EXPECT_EQ(gui::graphs::DifferenceColour(1e9), gfx::RGB(255, 255, 255));
  EXPECT_EQ(gui::graphs::DifferenceBarColour(25), gfx::RGB(0, 0, 128));
  EXPECT_EQ(gui::graphs::DifferenceBarColour(75), gfx::RGB(128, 128, 255));
  EXPECT_EQ(gui::graphs::DifferenceBarColour(100), gfx::RGB(255, 255, 255));
}

TEST_F(ReflectanceGraphTest, MapsPlaceTheirRowsByAngle) {
  const float angles[5] = {15, 25, 45, 75, 110};
  for (auto& set : spectra_)
    for (auto& row : set) row.fill(0);  // an all-zero first set: peak 1
  spectra_[1][0].fill(0.5);             // 50 % = 50 x the peak: white
  auto dc = gfx::Canvas::Recording({600, 1020});
  gui::graphs::PaintReflectanceMaps(*dc, {0, 0, 600, 1020}, spectra_, angles, 5);
  const auto calls = dc->Calls();
  EXPECT_FALSE(Has(calls, "FillSolidRect(0,0,600,1020,RGB(0,0,0))"));  // not a full repaint
  // Span 95: the map is 475 units high and 25 degrees lies at row 50.
  EXPECT_TRUE(Has(calls, "TextOut(-20,55,\" 25\")"));
  EXPECT_TRUE(Has(calls, "TextOut(-20,480,\"110\")"));
  EXPECT_TRUE(Has(calls, "LineTo(300,50)"));
  EXPECT_TRUE(Has(calls, "TextOut(90,-20,\"500nm\")"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,0,2,2,RGB(255,255,255))"));  // the first cell
  // Cells of both maps: 30 band steps x 95 degrees x 25 sub-cells, and two bars of 475.
  EXPECT_EQ(CountOf(calls, "FillSolidRect"), 2 * (30 * 95 * 25 + 475));

  core::ColourDiffFullRepaint = 1;
  auto bad = gfx::Canvas::Recording({600, 1020});
  gui::graphs::PaintReflectanceMaps(*bad, {0, 0, 600, 1020}, spectra_, angles, 1);  // one row: frames and bars only
  EXPECT_TRUE(Has(bad->Calls(), "FillSolidRect(0,0,600,1020,RGB(0,0,0))"));
  EXPECT_EQ(CountOf(bad->Calls(), "FillSolidRect"), 1 + 2 * 475);
  core::ColourDiffFullRepaint = 0;
}

TEST_F(ReflectanceGraphTest, MapCellsRunBandByBandSoANegativeValueKeepsTheColourBefore) {
  // Two rows two degrees apart, three bands; the first set gives peak 50, so a = percent.
  core::MeasureConditions.InstrumentBandCount = 3;
  const float angles[2] = {0, 2};
  for (auto& row : spectra_[0]) row.fill(0.5);
  spectra_[1][0].fill(-0.5);
  spectra_[1][1].fill(-0.5);
  spectra_[1][0][0] = 0.05;  // band 0 runs 5, 35, 65 % over the degrees; bands 1 and 2 are -50 %
  spectra_[1][1][0] = 0.65;
  auto dc = gfx::Canvas::Recording({600, 1020});
  gui::graphs::PaintReflectanceMaps(*dc, {0, 0, 600, 1020}, spectra_, angles, 2);
  // Band 1 is negative throughout, so its first cell keeps the last positive colour of band 0,
  // from its second degree (15.4: green 128), not from its first (13.2: green 80).
  EXPECT_TRUE(Has(dc->Calls(), "FillSolidRect(10,0,12,2,RGB(0,128,255))"));
  EXPECT_FALSE(Has(dc->Calls(), "FillSolidRect(10,0,12,2,RGB(0,80,255))"));
}

}  // namespace
