// The colour-difference history chart: the frame of an empty history, the lines into steps
// with data, the scale, the step labels and markers, the texture page, the hiding-power mode,
// the page switch and the chart on a live window.

#include "gui/panels/history_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/panels/tests/panel_fixture.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/testkit/driver.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using gui::testing::Drawing;
using gui::testing::Segment;

namespace {

constexpr gfx::Size kClient{268, 245};
const std::string kColourPens[4] = {"RGB(180,180,180)", "RGB(220,50,30)", "RGB(220,220,0)", "RGB(30,240,20)"};
const std::string kTexturePens[4] = {"RGB(220,50,30)", "RGB(220,220,0)", "RGB(150,150,150)", "RGB(30,240,20)"};

class HistoryChartTest : public gui::testing::MainWindowPanelTest {
 protected:
  void SetUp() override {
    MainWindowPanelTest::SetUp();
    std::fill(std::begin(core::HistoryStepMeasured), std::end(core::HistoryStepMeasured), 0);
    Work().TargetSpectra = BlueMetallic();
  }
  void TearDown() override {
    MainWindowPanelTest::TearDown();
    std::fill(std::begin(core::HistoryStepMeasured), std::end(core::HistoryStepMeasured), 0);
  }
  // A step with data whose differences at every geometry are (dl, da, db, de) x (g + 1).
  static void Step(int s, double dl, double da, double db, double de) {
    core::HistoryTable[s].TrialSpectra = BlueMetallic(1.02);
    for (int g = 0; g < 10; ++g) {
      const double v[4] = {dl, da, db, de};
      for (int q = 0; q < 4; ++q) core::HistoryTable[s].ColourValues[g][q] = v[q] * (g + 1);
    }
  }

  Drawing Paint(int page = 0, std::vector<std::string>* raw = nullptr) {
    display_.difference_panel_page = page;
    auto dc = gfx::Canvas::Recording(kClient);
    gui::panels::PaintDifferenceHistory(*dc, kClient, 3, display_);
    if (raw) *raw = dc->Calls();
    return Drawing(dc->Calls());
  }
  // Data lines: from one step's point to the next one's.
  static std::vector<Segment> DataLines(const Drawing& d) {
    std::vector<Segment> out;
    for (const auto& s : d.segments)
      if (s.x1 - s.x0 == 40 && (s.x0 - 20) % 40 == 0 && s.x0 >= 20 && s.x1 <= 380) out.push_back(s);
    return out;
  }
  static std::string ScaleText(const Drawing& d) {
    const auto t = d.TextsAt(0, 110);
    return t.empty() ? "" : t[0].text;
  }
  static std::string LabelColour(const Drawing& d, int x, const std::string& text) {
    for (const auto& t : d.TextsAt(x, 191))
      if (t.text == text) return t.colour;
    return "";
  }

  gui::panels::ColourValuesDisplay display_;
};

TEST_F(HistoryChartTest, EmptyHistoryDrawsFrameLabelsAndFlakesButNoLines) {
  std::vector<std::string> raw;
  const Drawing d = Paint(0, &raw);
  EXPECT_EQ(ScaleText(d), "SCALE:100.0");
  EXPECT_TRUE(DataLines(d).empty());
  EXPECT_TRUE(d.HasText("     DL*      Da*      Db*      DE*"));
  EXPECT_EQ(d.TextsAt(15, 191).size(), 1u);
  EXPECT_EQ(d.TextsAt(15, 191)[0].text, "F");
  for (int i = 1; i < 10; ++i) EXPECT_EQ(LabelColour(d, 40 * i + 15, "C" + std::to_string(i)), "RGB(150,150,150)") << i;
  // Grid: nineteen verticals and eighteen horizontals (y 50 is the zero line).
  int verticals = 0, horizontals = 0, zero = 0;
  for (const auto& s : d.segments) {
    if (s.pen != "RGB(50,50,200)") continue;
    if (s.x0 == s.x1 && s.y0 == 0 && s.y1 == 100) ++verticals;
    if (s.y0 == s.y1 && s.x0 == 0 && s.x1 == 400) ++horizontals, zero += s.y0 == 50;
  }
  EXPECT_EQ(verticals, 19);
  EXPECT_EQ(horizontals, 18);
  EXPECT_EQ(zero, 0);
  EXPECT_NE(std::find(raw.begin(), raw.end(), "Polyline([(0,0),(0,100),(400,100),(400,0),(0,0)])"), raw.end());
  // Every step gets its two flake halves with or without data, and no step has a marker.
  for (int m = 0; m < 10; ++m) {
    for (int x : {40 * m, 40 * m + 19}) {
      const std::string left = "FillSolidRect(" + std::to_string(x) + ",";
      EXPECT_TRUE(
          std::any_of(d.fills.begin(), d.fills.end(), [&](const std::string& f) { return f.rfind(left, 0) == 0; }))
          << m << " " << x;
    }
  }
  EXPECT_FALSE(std::any_of(d.fills.begin(), d.fills.end(), [](const std::string& f) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    return std::sscanf(f.c_str(), "FillSolidRect(%d,%d,%d,%d,", &x0, &y0, &x1, &y1) == 4 && y0 == 114 && y1 == 118;
  }));
}

TEST_F(HistoryChartTest, LinesRunOnlyIntoStepsWithData) {
  Step(0, 1, 1, 1, 1);
  EXPECT_TRUE(DataLines(Paint()).empty());  // F alone: it is never an end step

  Step(1, -2, 0.5, 1, 2);
  Step(3, 1, 1, 1, 1.5);  // step 2 has no data: no segment 1 (into 2), segment 2 from 2's zero block
  core::AngleToggles[1] = 0;
  const Drawing d = Paint();
  const auto lines = DataLines(d);
  ASSERT_EQ(lines.size(), 2u * 4 * 4);    // segments 0 and 2, four shown geometries, four quantities
  EXPECT_EQ(ScaleText(d), "SCALE:10.0");  // 2 x 5 at geometry 4
  // Geometry 0's dE from F (1) to C1 (2): y = 50 + trunc(v x 50 / S).
  EXPECT_EQ(lines[3].pen, kColourPens[3]);
  EXPECT_EQ(lines[3].x0, 20);
  EXPECT_EQ(lines[3].x1, 60);
  const double s = std::atof(ScaleText(d).c_str() + 6);
  EXPECT_EQ(lines[3].y0, 50 + static_cast<int>(1 * 50 / s));
  EXPECT_EQ(lines[3].y1, 50 + static_cast<int>(2 * 50 / s));
  EXPECT_EQ(lines[0].pen, kColourPens[0]);
  EXPECT_EQ(lines[0].y1, 50 + static_cast<int>(-2 * 50 / s));
  // The segment into C3 starts from the empty step 2 on the zero line.
  const Segment& into3 = lines[4];
  EXPECT_EQ(into3.x0, 100);
  EXPECT_EQ(into3.y0, 50);
}

TEST_F(HistoryChartTest, ScaleStepsOverEveryGeometryBelowTheCount) {
  const struct {
    double largest;
    int geometries;
    const char* scale;
  } cases[] = {
      {10.0, 5, "SCALE:10.0"}, {10.5, 5, "SCALE:12.0"}, {0.4, 5, "SCALE: 1.0"},
      {100, 5, "SCALE:100.0"}, {250, 5, "SCALE:100.0"},
  };
  for (const auto& c : cases) {
    core::ClearHistoryData(0);
    Step(1, 0, 0, 0, 0);
    core::HistoryTable[1].ColourValues[4][1] = -c.largest;  // a negative difference counts by its size
    core::AngleToggles[4] = 0;                              // shown or not
    const Drawing d = Paint();
    EXPECT_EQ(ScaleText(d), c.scale) << c.largest;
  }
  core::AngleToggles[4] = 1;
  // Beyond the scale the line leaves the box unclipped.
  const auto lines = DataLines(Paint());
  int lowest = 0;
  for (const auto& s : lines) lowest = std::min(lowest, s.y1);
  EXPECT_EQ(lowest, 50 - 125);

  // Five against six geometries: the sixth enters the scale and gets lines only with a count of 6.
  core::ClearHistoryData(0);
  Step(1, 0.5, 0.5, 0.5, 0.5);  // largest 2.5 at geometry 4 of five
  core::HistoryTable[1].ColourValues[5][3] = 20;
  core::HistoryTable[1].ColourValues[6][3] = 50;  // beyond both counts
  for (int g = 0; g < 7; ++g) core::AngleToggles[g] = 1;
  Drawing five = Paint();
  EXPECT_EQ(ScaleText(five), "SCALE: 3.0");
  EXPECT_EQ(DataLines(five).size(), 5u * 4);
  core::MeasureConditions.GeometryCount = 6;
  Drawing six = Paint();
  EXPECT_EQ(ScaleText(six), "SCALE:20.0");
  EXPECT_EQ(DataLines(six).size(), 6u * 4);
  EXPECT_EQ(DataLines(six).back().y1, 100);
}

TEST_F(HistoryChartTest, LabelsAndMarkersFollowTheStepAndItsTrial) {
  const struct { int current, red_step; } cases[] = {{-1, -1}, {0, 0}, {4, 4}, {9, 9}};
  for (const auto& c : cases) {
    core::CurrentHistoryStep = c.current;
    const Drawing d = Paint();
    for (int i = 0; i < 10; ++i) {
      const std::string label = i == 0 ? "F" : "C" + std::to_string(i);
      EXPECT_EQ(LabelColour(d, 40 * i + 15, label), i == c.red_step ? "RGB(255,0,0)" : "RGB(150,150,150)")
          << c.current << " " << i;
    }
  }
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryStepMeasured[1] = 1;
  core::HistoryTable[2].TrialKind = 2;  // actual but never measured
  core::HistoryTable[3].TrialKind = 1;
  core::HistoryStepMeasured[3] = 1;  // measured flag without an actual trial: no marker
  const Drawing d = Paint(1);
  EXPECT_TRUE(d.HasFill("FillSolidRect(40,114,78,118,RGB(0,255,0))"));
  EXPECT_TRUE(d.HasFill("FillSolidRect(80,114,118,118,RGB(25,25,25))"));
  EXPECT_FALSE(std::any_of(d.fills.begin(), d.fills.end(),
                           [](const std::string& f) { return f.rfind("FillSolidRect(120,114,", 0) == 0; }));
}

TEST_F(HistoryChartTest, TexturePageChartsTheTenDifferencesByMeaning) {
  for (int k = 0; k < 10; ++k) Work().TextureValues[k] = 10;
  Step(1, 50, 50, 50, 50);  // the colour block does not enter the texture page
  for (int k = 0; k < 10; ++k) core::HistoryTable[1].TextureValues[k] = static_cast<float>(10 + k + 1);
  core::AngleToggles[0] = 0;  // the texture page ignores the toggles
  Drawing d = Paint(1);
  EXPECT_EQ(ScaleText(d), "SCALE:10.0");
  EXPECT_TRUE(d.HasText("     DSg      DSa      DSi      DG"));
  auto lines = DataLines(d);
  ASSERT_EQ(lines.size(), 10u);
  // Grade, area and intensity per angle, then graininess; the values sit in memory as Sg, Si, Sa.
  const std::string pens[10] = {kTexturePens[0], kTexturePens[2], kTexturePens[1], kTexturePens[0], kTexturePens[2],
                                kTexturePens[1], kTexturePens[0], kTexturePens[2], kTexturePens[1], kTexturePens[3]};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(lines[k].pen, pens[k]) << k;
    EXPECT_EQ(lines[k].y0, 50) << k;  // F has no data: its differences are 0
    EXPECT_EQ(lines[k].y1, 50 + (k + 1) * 50 / 10) << k;
  }
  // The tri-effect instruments: 75-degree values and graininess stay on the zero line and out of the scale.
  for (int model : {41, 42}) {
    core::CurrentInstrumentModel = model;
    d = Paint(1);
    EXPECT_EQ(ScaleText(d), "SCALE: 8.0") << model;
    lines = DataLines(d);
    ASSERT_EQ(lines.size(), 10u);
    for (int k = 6; k < 10; ++k) EXPECT_EQ(lines[k].y1, 50) << model << " " << k;
    EXPECT_EQ(lines[5].y1, 50 + 6 * 50 / 8);
  }
  core::CurrentInstrumentModel = 12;
  EXPECT_EQ(ScaleText(Paint(1)), "SCALE:10.0");
}

TEST_F(HistoryChartTest, HidingPowerModeKeepsSubstratesOnTheZeroLineAndOutOfTheScale) {
  Work().CalculationMode = 2;
  Step(0, 0, 0, 0, 60);  // the target panel: not in the scale
  Step(1, 0, 0, 0, 70);
  Step(2, 0, 0, 0, 80);
  Step(3, 0, 0, 0, 2);
  Step(4, 0, 0, 0, 1);
  core::CurrentHistoryStep = 3;
  core::MeasureConditions.GeometryCount = 1;
  const Drawing d = Paint();
  EXPECT_EQ(ScaleText(d), "SCALE: 2.0");
  std::vector<Segment> de;
  for (const auto& s : DataLines(d))
    if (s.pen == kColourPens[3]) de.push_back(s);
  ASSERT_EQ(de.size(), 4u);
  EXPECT_EQ(de[0].y0, 50 + 60 * 50 / 2);  // from the target panel, far above the box
  EXPECT_EQ(de[0].y1, 50);
  EXPECT_EQ(de[1].y0, 50);
  EXPECT_EQ(de[1].y1, 50);
  EXPECT_EQ(de[2].y0, 50);
  EXPECT_EQ(de[2].y1, 100);
  EXPECT_EQ(de[3].y1, 75);
  // Panel labels at 40i + 5, the first three in (200,100,100), none red for the current step.
  const char* labels[10] = {"目標", "白地", "黒地", "薄白", "薄黒", "標白", "標黒", "厚白", "厚黒", "    "};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(LabelColour(d, 40 * i + 5, labels[i]), i <= 2 ? "RGB(200,100,100)" : "RGB(150,150,150)") << i;
  // The scale start follows the current work, not the one charted.
  Work().CalculationMode = 0;
  EXPECT_EQ(ScaleText(Paint()), "SCALE:80.0");
}

TEST_F(HistoryChartTest, PageSwitchDrawsColourTextureOrNothing) {
  Step(1, 1, 1, 1, 1);
  EXPECT_TRUE(Paint(0).HasText("     DL*      Da*      Db*      DE*"));
  EXPECT_TRUE(Paint(1).HasText("     DSg      DSa      DSi      DG"));
  std::vector<std::string> raw;
  Paint(2, &raw);
  EXPECT_TRUE(raw.empty());
  Paint(-1, &raw);
  EXPECT_TRUE(raw.empty());
}

constexpr ui::ControlTemplate kChartControls[] = {
    {gui::panels::kHistoryChartId, ui::ControlKind::kFrame, "", 5, 5, 179, 151, ui::SS_BLACKFRAME},
};
constexpr ui::DialogTemplate kChartDialog{
    102, "History chart", 190, 162, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kChartControls};

TEST_F(HistoryChartTest, LiveChartShowsLinesMarkersAndFlakeHalves) {
  Step(0, 1.5, -1, 2, 3);
  core::HistoryTable[0].TrialSpectra = BlueMetallic(0.8);
  Step(1, 0.8, -0.5, 1, 1.6);
  core::HistoryTable[1].TrialSpectra = BlueMetallic(0.9);
  Step(2, -0.3, 0.2, 0.4, 0.6);
  core::HistoryTable[2].TrialSpectra = BlueMetallic(0.97);
  for (int s = 0; s < 3; ++s) core::HistoryTable[s].TrialKind = 2;
  core::HistoryStepMeasured[0] = core::HistoryStepMeasured[1] = 1;
  core::CurrentHistoryStep = 2;

  ui::Dialog dlg(kChartDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  d.Paint();
  const ui::Window chart = dlg.GetDlgItem(gui::panels::kHistoryChartId);
  gui::panels::DrawDifferenceHistory(chart, 3, display_);

  const gfx::Rect c = chart.GetClientRect();
  const int w = c.Width(), h = c.Height();
  auto device = [&](double lx, double ly) {
    return gfx::Point{static_cast<int>(w * 0.05f) + static_cast<int>(lx * w / 450),
                      static_cast<int>(h * 0.97f) - static_cast<int>(ly * h / 200)};
  };
  auto pixel = [&](double lx, double ly) {
    const gfx::Point p = device(lx, ly);
    return d.Pixel(gui::panels::kHistoryChartId, p.x, p.y);
  };
  EXPECT_EQ(pixel(59, 116), gfx::RGB(0, 255, 0));   // marker of C1, measured
  EXPECT_EQ(pixel(99, 116), gfx::RGB(25, 25, 25));  // marker of C2, not measured
  EXPECT_EQ(pixel(139, 116), gfx::RGB(0, 0, 0));    // C3: no actual trial
  // The flakes: target halves alike, the darker first batch darker than the target beside it.
  const gfx::Color target0 = pixel(10, 150), target1 = pixel(50, 150), step0 = pixel(29, 150);
  EXPECT_EQ(target0, target1);
  EXPECT_NE(target0, gfx::RGB(0, 0, 0));
  EXPECT_GT(gfx::GetBValue(target0), gfx::GetBValue(step0));
  d.Screenshot("history_chart.png");

  display_.difference_panel_page = 1;
  gui::panels::DrawDifferenceHistory(chart, 3, display_);
  d.Screenshot("history_chart_texture.png");
  dlg.DestroyWindow();
}

}  // namespace
