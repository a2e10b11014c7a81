// The eight-language comparison panels: the spectral scale steps, the difference lines with
// their traffic-light colours (a solid judged at the face), the texture lines, the graph's
// curves skipping geometries 1 and 3, and the trend graph's scale, bands and lines.

#include "gui/panels/rd_sample_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/settings_block.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "platform/text/text.h"

namespace gui::panels {
namespace {

TEST(RdSamplePanelsTest, SpectralScaleSteps) {
  const std::pair<double, double> cases[] = {{0, 400}, {5, 10},      {10, 10},   {10.01, 20},
                                             {65, 80}, {350.5, 400}, {400, 400}, {401, 400}};
  for (auto [m, scale] : cases) EXPECT_DOUBLE_EQ(RdSpectralScale(m), scale) << m;
}

using RdDifferencePanelTest = testing::FiveAngleTest;

TEST_F(RdDifferencePanelTest, LinesByGeometryKindAndMode) {
  const std::int32_t variant = core::DeltaEVariant;
  core::DeltaEVariant = 3;  // the installation's own formula, as the window sets it
  core::AngleSpectra target{}, sample{}, far{};
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = 0.4, sample[g][b] = 0.4, far[g][b] = 0.2;
  float target_texture[10] = {}, sample_texture[10] = {};
  RdSampleView v;
  v.target = &target, v.sample = &sample, v.geometries = 5;
  v.target_texture = target_texture, v.sample_texture = sample_texture;
  RdDifferencePanel p = BuildRdDifferencePanel(v);
  EXPECT_EQ(p.heading, "DE*rdm");
  ASSERT_EQ(p.lines.size(), 3u);
  EXPECT_EQ(p.lines[0].text, "Hilight:  0.00");
  EXPECT_EQ(p.lines[2].text, "Shade:  0.00");
  EXPECT_EQ(p.lines[2].yl, 50);
  EXPECT_EQ(p.lines[1].colour, platform::gfx::RGB(0, 255, 0));

  // A solid takes every colour from the face: a far face reddens the matching highlight too.
  sample[2] = far[2];
  v.solid = true;
  p = BuildRdDifferencePanel(v);
  EXPECT_EQ(p.lines[0].colour, platform::gfx::RGB(255, 0, 0));
  v.solid = false;
  p = BuildRdDifferencePanel(v);
  EXPECT_EQ(p.lines[0].colour, platform::gfx::RGB(0, 255, 0));
  EXPECT_EQ(p.lines[1].colour, platform::gfx::RGB(255, 0, 0));

  v.geometries = 3;  // no shade
  EXPECT_EQ(BuildRdDifferencePanel(v).lines.size(), 2u);
  sample[0][0] = 0.0;  // nothing measured: nothing to compare
  EXPECT_TRUE(BuildRdDifferencePanel(v).heading.empty());

  v.mode = 1;
  p = BuildRdDifferencePanel(v);
  EXPECT_EQ(p.heading, "DT*rdm");
  ASSERT_EQ(p.lines.size(), 2u);
  EXPECT_EQ(p.lines[1].text.substr(0, 5), "Face:");
  core::DeltaEVariant = variant;
}

TEST(RdSamplePanelsTest, TheGraphDrawsTheShownGeometriesButOneAndThree) {
  core::MeasureConditions.GeometryCount = 5;
  core::AngleSpectra target{};
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = 0.45;
  RdSampleView v;
  v.target = &target, v.geometries = 5, v.bands = 31;
  v.shown = {1, 1, 1, 1, 1};
  auto dc = platform::gfx::Canvas::Recording({200, 200});
  dc->SetRecording(true);
  EXPECT_DOUBLE_EQ(PaintRdSpectralGraph(*dc, {200, 200}, v), 50.0);
  int segments = 0;
  for (const std::string& c : dc->Calls()) segments += c == "LineTo(15,900)";  // 45 % of a 50 % scale
  EXPECT_EQ(segments, 3) << "geometries 0, 2 and 4";
}

TEST(RdSamplePanelsTest, DifferenceScaleSteps) {
  const std::pair<double, double> cases[] = {{0, 40}, {0.5, 1},   {1, 1},   {1.01, 2},
                                             {6, 8},  {39.9, 40}, {40, 40}, {41, 40}};
  for (auto [m, scale] : cases) EXPECT_DOUBLE_EQ(RdDifferenceScale(m), scale) << m;
}

// The difference graph: nothing to compare without a lightness at the first geometry, a scale
// from the shown geometries only, a dL* bar per shown geometry at its own column, the flop bar
// and the labels; the field under them is rendered once for a size.
TEST_F(RdDifferencePanelTest, DifferenceGraphMarksBarsAndLabels) {
  core::AngleSpectra target{}, sample{};
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = 0.4, sample[g][b] = 0.4;
  for (int b = 0; b < 31; ++b) sample[4][b] = 0.2;  // only the shade differs, and much
  RdSampleView v;
  v.target = &target, v.sample = &sample, v.geometries = 5, v.shown = {1, 1, 1, 1, 0};
  RdDifferenceGraph d = BuildRdDifferenceGraph(v);
  EXPECT_LT(d.dl[4], -10.0);
  EXPECT_DOUBLE_EQ(d.dl[0], 0.0);
  EXPECT_GE(d.scale, std::fabs(d.flop));
  v.shown[4] = 1;
  const RdDifferenceGraph wide = BuildRdDifferenceGraph(v);
  EXPECT_GE(wide.scale, std::fabs(wide.dl[4]));
  EXPECT_LT(d.scale, wide.scale) << "a hidden geometry does not widen the scale";
  core::AngleSpectra dark = sample;
  dark[0] = core::AngleSpectra{}[0];
  v.sample = &dark;
  d = BuildRdDifferenceGraph(v);
  EXPECT_DOUBLE_EQ(d.dl[4], 0.0) << "no lightness at the first geometry: every difference 0";
  v.sample = &sample;

  RdDifferenceFieldCache cache;
  for (int pass = 0; pass < 2; ++pass) {
    auto dc = platform::gfx::Canvas::Recording({90, 90});
    dc->SetRecording(true);
    PaintRdDifferenceGraph(*dc, {90, 90}, v, wide, &cache);
    const std::vector<std::string> calls = dc->Calls();
    auto has = [&](const std::string& prefix) {
      return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    const int top = 200 + static_cast<int>(wide.dl[4] * 200.0 / wide.scale);
    EXPECT_TRUE(has(platform::text::Format("FillSolidRect(522,%d,534,200,RGB(0,255,0))", top)))
        << "the shade's bar at 430 + 23 x 4";
    EXPECT_TRUE(has("FillSolidRect(430,200,442,200,RGB(0,255,0))"));
    EXPECT_TRUE(has("TextOut(563,435,\"DFlp\")"));
    EXPECT_TRUE(has("TextOut(310,435,\"Da*-Db*\")"));
    EXPECT_TRUE(has(platform::text::Format("TextOut(0,435,\"SCALE:%4.1f\")", wide.scale)));
    EXPECT_TRUE(has("Rectangle(0,0,400,400)"));
  }
  EXPECT_EQ(cache.renders, 1);
}

// The trend graph: its scale from the largest DE*rdm of the steps up to the first empty one, a
// solid's tighter bands in colour, and a line per shown highlight, face and shade.
TEST_F(RdDifferencePanelTest, TrendScaleBandsAndLines) {
  const std::int32_t variant = core::DeltaEVariant;
  core::DeltaEVariant = 3;
  core::AngleSpectra target{}, same{}, far{}, dark{};
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = same[g][b] = 0.4, far[g][b] = 0.2, dark[g][b] = 0.004;
  RdTrendView v;
  v.work.target = &target, v.work.geometries = 5, v.work.shown = {1, 1, 1, 1, 1};
  v.steps[0].spectra = &same, v.steps[1].spectra = &same;

  RdTrend t = BuildRdTrend(v);
  EXPECT_DOUBLE_EQ(t.scale, 4.0) << "no difference: the first step of the table";
  EXPECT_EQ(t.divisions, 8);
  EXPECT_DOUBLE_EQ(t.pass, 1.0);
  EXPECT_DOUBLE_EQ(t.near, 1.5);
  v.work.solid = true;
  EXPECT_DOUBLE_EQ(BuildRdTrend(v).pass, 0.5);
  EXPECT_DOUBLE_EQ(BuildRdTrend(v).near, 1.0);
  v.work.mode = 1;
  EXPECT_DOUBLE_EQ(BuildRdTrend(v).pass, 1.0) << "a solid's texture keeps the wide bands";
  v.work.mode = 0, v.work.solid = false;

  v.steps[2].spectra = &far;  // after step 1, so counted
  t = BuildRdTrend(v);
  EXPECT_GT(t.de[2][0], 0.0);
  const double emax = *std::max_element(&t.de[0][0], &t.de[0][0] + 30);
  EXPECT_GE(t.scale, emax);
  EXPECT_LE(t.scale, 60.0);
  core::AngleSpectra empty{};
  v.steps[1].spectra = &empty;  // a step without data ends the steps compared
  EXPECT_DOUBLE_EQ(BuildRdTrend(v).de[2][0], 0.0);
  v.steps[1].spectra = &dark;
  t = BuildRdTrend(v);
  ASSERT_GT(t.de[1][0], 25.0);
  ASSERT_LE(t.de[1][0], 30.0);
  EXPECT_DOUBLE_EQ(t.scale, 30.0) << "the step whose interval holds the largest";
  EXPECT_EQ(t.divisions, 10);

  // Two steps alike: the pass band from 0 to 1.0 of the 4.0 scale, and a flat line from step 0
  // to step 1 for each shown geometry of 0, 2 and 4.
  v.steps[1].spectra = &same, v.steps[2].spectra = nullptr;
  for (const int face_shown : {1, 0}) {
    v.work.shown[2] = face_shown;
    auto dc = platform::gfx::Canvas::Recording({200, 200});
    dc->SetRecording(true);
    PaintRdTrendGraph(*dc, {200, 200}, v, BuildRdTrend(v));
    const std::vector<std::string> calls = dc->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FillSolidRect(0,0,336,50,RGB(0,50,0))"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo(83,0)"), 2 + face_shown);
  }
  core::DeltaEVariant = variant;
}

}  // namespace
}  // namespace gui::panels
