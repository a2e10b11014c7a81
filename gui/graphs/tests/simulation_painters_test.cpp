#include "gui/graphs/simulation_painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/colour/texture_difference.h"
#include "core/data/texture_values.h"

namespace gui::graphs {
namespace {
namespace gfx = platform::gfx;

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(SimulationScales, StepsAndTheirEdges) {
  struct Case {
    double (*scale)(double);
    double m, top;
  } cases[] = {
      {SpectralPercentTop, 0.0, 100.0}, {SpectralPercentTop, 552.0, 500.0}, {SpectralPercentTop, 120.0, 150.0},
      {SpectralPercentTop, 49.8, 50.0}, {SpectralPercentTop, 80.0, 100.0},  {SpectralPercentTop, NAN, 500.0},
      {SpectralLogTop, 0.0, 1.0},       {SpectralLogTop, INFINITY, 5.0},    {SpectralLogTop, 0.25, 0.3},
      {SparkleScale, 4.2, 5.0},         {SparkleScale, 8.0, 8.0},           {SparkleScale, 8.01, 10.0},
      {SparkleScale, 0.0, 80.0},        {SparkleScale, 120.0, 80.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.scale(c.m), c.top) << c.m;
  EXPECT_EQ(ToPixel(183.99), 183);
  EXPECT_EQ(ToPixel(-2.7), -2);
  EXPECT_EQ(ToPixel(NAN), 0);
  EXPECT_EQ(ToPixel(INFINITY), 0);
}

TEST(SpectralGraph, PeakOfFourHundredSixtyPercentPlotsAt184) {
  core::AngleSpectra target{}, start{}, prediction{};
  for (auto& g : target) g.fill(0.5);
  start = prediction = target;
  target[2][10] = 4.6;
  const float angles[3] = {15, 45, 110};
  auto dc = gfx::Canvas::Recording({300, 760});
  PaintSpectralGraph(*dc, {300, 760}, {&target, &start, &prediction, nullptr, 3, 31, 0, angles, 0});
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "LineTo(100,184)")) << "band 10 of geometry 2 at 460 %";
  EXPECT_TRUE(Has(calls, "TextOut(0,218,\"500.0   110 deg.\")"));
  // Three curves (no black prediction) in three colours, the prediction drawn last.
  EXPECT_TRUE(Has(calls, "SelectPen(PS_SOLID,1,RGB(220,220,0))"));
  EXPECT_FALSE(Has(calls, "SelectPen(PS_SOLID,1,RGB(0,150,150))"));
}

TEST(BatchGauge, BarsAgainstTheFullBatch) {
  BatchGaugeValues v;
  v.quantity_mode = true;
  v.target = 200.0;
  v.current = 150.0;
  v.next = 190.0;
  v.classes[0] = 20.0;
  auto dc = gfx::Canvas::Recording({400, 300});
  PaintBatchGauge(*dc, {400, 300}, v);
  auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,260,750,280,RGB(120,50,80))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,210,950,230,RGB(255,255,100))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,180,100,200,RGB(100,200,200))"));

  struct Case {
    double next;
    const char* fill;
    const char* text_colour;
  } cases[] = {{201.0, "FillSolidRect(0,210,1005,230,RGB(255,30,30))", "SetTextColor(RGB(255,100,100))"},
               {180.0, "FillSolidRect(0,210,900,230,RGB(255,255,100))", "SetTextColor(RGB(255,255,100))"},
               {100.0, "FillSolidRect(0,210,500,230,RGB(100,255,255))", "SetTextColor(RGB(100,255,255))"}};
  for (const Case& c : cases) {
    v.next = c.next;
    dc->ClearCalls();
    PaintBatchGauge(*dc, {400, 300}, v);
    calls = dc->Calls();
    EXPECT_TRUE(Has(calls, c.fill)) << c.next;
    EXPECT_TRUE(Has(calls, c.text_colour)) << c.next;
  }

  // The paint line without Other draws neither its bar nor its line.
  const auto others = [](const std::vector<std::string>& all) {
    return std::count_if(all.begin(), all.end(),
                         [](const std::string& c) { return c.find("Other =") != std::string::npos; });
  };
  EXPECT_EQ(others(calls), 1);
  v.other_shown = false;
  dc->ClearCalls();
  PaintBatchGauge(*dc, {400, 300}, v);
  calls = dc->Calls();
  EXPECT_EQ(others(calls), 0);
  EXPECT_FALSE(Has(calls, "FillSolidRect(0,60,0,80,RGB(100,200,200))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(0,90,0,110,RGB(100,200,200))")) << "the Flop bar stays";
  v.other_shown = true;

  // Percent mode leaves the panel black; a batch of 0 draws every bar at 0.
  v.quantity_mode = false;
  dc->ClearCalls();
  PaintBatchGauge(*dc, {400, 300}, v);
  calls = dc->Calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Fill", 0) == 0; }), 1);
  v.quantity_mode = true;
  v.target = 0.0;
  dc->ClearCalls();
  PaintBatchGauge(*dc, {400, 300}, v);
  EXPECT_TRUE(Has(dc->Calls(), "FillSolidRect(0,210,0,230,RGB(100,255,255))"));
}

TEST(SparkleDifference, ScaleAndVectors) {
  SparkleDifferenceInput in;
  in.predicted[core::kTextureSa15] = 4.5f;
  in.predicted[core::kTextureSi15] = -2.5f;
  in.angle_shown[1] = in.angle_shown[2] = false;
  auto dc = gfx::Canvas::Recording({400, 300});
  PaintSparkleDifference(*dc, {400, 300}, in);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "TextOut(0,435,\"SCALE: 5.0\")"));
  EXPECT_TRUE(Has(calls, "LineTo(380,100)")) << "the 15-degree vector";
  EXPECT_TRUE(Has(calls, "TextOut(620,350,\"DSa:  4.5\")"));
  EXPECT_FALSE(Has(calls, "TextOut(195,195,\"2\")")) << "a hidden angle draws no vector";
  EXPECT_TRUE(Has(calls, "TextOut(620,225,\"DSa:  0.0\")")) << "its numbers still show";

  in.predicted[core::kTextureSa15] = 4.2f;
  dc->ClearCalls();
  PaintSparkleDifference(*dc, {400, 300}, in);
  EXPECT_TRUE(Has(dc->Calls(), "TextOut(0,435,\"SCALE: 5.0\")"));
}

// A sample a pure Sa step or a pure Si step of the tolerance from the target stands on a vertex
// of the drawn contour: Sa across, Si up for both. The target's Si and Sa differ, so the two
// steps differ in length and a swap of either mapping misses the vertex.
TEST(SparkleDifference, ContourAndSampleShareTheirAxes) {
  SparkleDifferenceInput in;
  in.target[core::kTextureSi15] = 4.0f;
  in.target[core::kTextureSa15] = 9.0f;
  in.tolerance[0] = 1.0f;
  core::ContourPoint points[180];
  core::TextureToleranceContour({4.0, 9.0, 0.0}, 1.0, points, 0, 0);
  // A graininess difference of 10 fixes the scale at 10: 20 units per unit of difference.
  in.predicted[core::kTextureG] = 10.0f;
  auto at = [](double v) { return 200 + static_cast<int>(v * 20.0); };
  ASSERT_NE(at(points[0].x), at(points[45].y));
  struct Case {
    int position;  // the value the sample moves
    double step;
    int x, y;  // where it stands
    const core::ContourPoint* vertex;
  };
  const Case cases[] = {
      {core::kTextureSa15, points[45].y, at(points[45].y), 200, &points[45]},  // 90 degrees: Sa alone
      {core::kTextureSi15, points[0].x, 200, at(points[0].x), &points[0]},     // 0 degrees: Si alone
  };
  for (const Case& c : cases) {
    SparkleDifferenceInput s = in;
    s.predicted[core::kTextureSi15] = in.target[core::kTextureSi15];
    s.predicted[core::kTextureSa15] = in.target[core::kTextureSa15];
    s.predicted[c.position] = static_cast<float>(in.target[c.position] + c.step);
    auto dc = gfx::Canvas::Recording({400, 300});
    PaintSparkleDifference(*dc, {400, 300}, s);
    const auto calls = dc->Calls();
    ASSERT_TRUE(Has(calls, "TextOut(0,435,\"SCALE:10.0\")"));
    const std::string ellipse = "Ellipse(" + std::to_string(c.x - 5) + "," + std::to_string(c.y - 5) + "," +
                                std::to_string(c.x + 5) + "," + std::to_string(c.y + 5) + ")";
    EXPECT_TRUE(Has(calls, ellipse)) << c.position;
    EXPECT_EQ(at(c.vertex->y), c.x) << c.position;
    EXPECT_EQ(at(c.vertex->x), c.y) << c.position;
    const std::string vertex = "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    EXPECT_TRUE(Has(calls, "LineTo" + vertex) || Has(calls, "MoveTo" + vertex)) << c.position;
  }
}

// The work's texture tolerances draw a contour about the target and mark the DG bar; without
// them neither is drawn. The lightness ramp stands behind the grade bars either way.
TEST(SparkleDifference, ToleranceContoursAndLightnessRamp) {
  SparkleDifferenceInput in;
  in.predicted[1] = 4.0f;
  auto dc = gfx::Canvas::Recording({400, 300});
  PaintSparkleDifference(*dc, {400, 300}, in);
  auto calls = dc->Calls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("FillSolidRect(420,398,540,400,", 0) == 0; }));
  EXPECT_FALSE(Has(calls, "SelectPen(PS_SOLID,1,RGB(220,220,0))"));
  in.tolerance[0] = 2.0f;
  dc->ClearCalls();
  PaintSparkleDifference(*dc, {400, 300}, in);
  calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "SelectPen(PS_SOLID,1,RGB(0,255,255))"));
  EXPECT_TRUE(Has(calls, "SelectPen(PS_SOLID,1,RGB(220,220,0))"));
  EXPECT_TRUE(
      std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Rectangle(569,", 0) == 0; }));
}

TEST(ImageBandPanel, BarsOfTargetPredictionAndDifference) {
  ImageBandPanelInput in;
  in.target[0] = 20.0f;
  in.prediction[0] = 23.0f;
  in.target[1] = 12.0f;  // no prediction: no bar, no difference
  in.target[2] = 70.0f;
  in.prediction[2] = 40.0f;
  auto dc = gfx::Canvas::Recording({120, 300});
  PaintImageBandPanel(*dc, {120, 300}, in);
  auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "FillSolidRect(5,0,13,100,RGB(80,180,80))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(16,0,24,115,RGB(150,50,50))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(10,150,18,180,RGB(220,220,100))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(35,0,43,60,RGB(80,180,80))"));
  EXPECT_FALSE(Has(calls, "FillSolidRect(46,0,54,0,RGB(150,50,50))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(65,0,73,300,RGB(80,180,80))")) << "70 is held at the column top";
  EXPECT_TRUE(Has(calls, "FillSolidRect(70,150,78,0,RGB(220,220,100))")) << "-30 is held at -150";

  // A target without bands draws no band bar; its gloss still shows.
  in.target[0] = 0.0f;
  in.target_gloss = 10.0f;
  in.predicted_gloss = 12.0f;
  dc->ClearCalls();
  PaintImageBandPanel(*dc, {120, 300}, in);
  calls = dc->Calls();
  EXPECT_FALSE(Has(calls, "FillSolidRect(16,0,24,115,RGB(150,50,50))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(246,0,254,36,RGB(150,50,50))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(240,150,248,190,RGB(220,220,100))"));
}

// The cost simulation's chart: the seven bands in a 240-unit window, drawn whatever the
// first band holds and at their full height, and no gloss column, captions or scales.
TEST(ImageBandPanel, TheCostChartShowsTheBandsAlone) {
  ImageBandPanelInput in;
  in.bands_only = true;
  in.target[1] = 12.0f;
  in.prediction[1] = 14.0f;
  in.target[2] = 70.0f;
  in.prediction[2] = 64.0f;
  in.target_gloss = 10.0f;
  in.predicted_gloss = 12.0f;
  auto dc = gfx::Canvas::Recording({120, 300});
  PaintImageBandPanel(*dc, {120, 300}, in);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "SetWindowExt(240,350)"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(35,0,43,60,RGB(80,180,80))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(40,150,48,170,RGB(220,220,100))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(65,0,73,350,RGB(80,180,80))")) << "70 % is 350 units, above the frame";
  EXPECT_TRUE(Has(calls, "FillSolidRect(76,0,84,320,RGB(150,50,50))"));
  for (const auto& call : calls) {
    EXPECT_EQ(call.find("246,0,254"), std::string::npos) << call;
    EXPECT_EQ(call.find("Laplace"), std::string::npos) << call;
  }
}

// The graph simulations' panel: its own window and base line, band differences at twice the
// scale (full at 7.5), and the captions each dialog names.
TEST(ImageBandPanel, TheGraphSimulationsDrawTheirDifferencesAtTwiceTheScale) {
  ImageBandPanelInput in;
  in.graph_simulation = true;
  in.origin_x_fraction = 1.0f / 15.0f;
  in.band_caption = "Laplacian Filter";
  in.gloss_caption = "Gloss";
  in.caption_height = 24;
  in.target[0] = 20.0f;
  in.prediction[0] = 23.0f;
  in.target[1] = 12.0f;
  in.prediction[1] = 4.0f;
  in.target_gloss = 10.0f;
  in.predicted_gloss = 12.0f;
  auto dc = gfx::Canvas::Recording({120, 300});
  PaintImageBandPanel(*dc, {120, 300}, in);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "SetWindowExt(300,380)"));
  EXPECT_TRUE(Has(calls, "SetViewportOrg(8,270)"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(16,0,24,115,RGB(150,50,50))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(10,150,18,210,RGB(220,220,100))")) << "a difference of 3 is 60 units";
  EXPECT_TRUE(Has(calls, "FillSolidRect(40,150,48,0,RGB(220,220,100))")) << "-8 is held at -150";
  EXPECT_TRUE(Has(calls, "FillSolidRect(240,150,248,190,RGB(220,220,100))"));
  EXPECT_TRUE(Has(calls, "SelectPen(PS_SOLID,1,RGB(110,110,110))"));
  EXPECT_TRUE(Has(calls, "TextOut(0,328,\"Laplacian Filter\")"));
  EXPECT_TRUE(Has(calls, "TextOut(230,328,\"Gloss\")"));
}

}  // namespace
}  // namespace gui::graphs
