/*
 * Covers the colour and texture difference graphs from the numbers up: the choice of scale top,
 * the differences, and then the painting. Both painters return the scale they used, which lets a
 * test check the choice without reading pixels. Drawing itself is checked by counting pixels on an
 * image or by walking through recorded calls. The hue field is passed in by the caller and keeps
 * its rendering between paintings.
 */
#include "gui/panels/wpx_difference_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/image.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

// A value equal to a top keeps it and anything above moves to the next: 1.0 gives 1, 1.01 gives 2.
// Zero and NaN get the table's largest top, 200 or 80, as do values beyond it.
TEST(WpxDifferenceGraph, ScaleTopsOfBothViews) {
  struct Case {
    std::span<const double> table;
    double m, top;
  };
  const Case cases[] = {
      {kWpxColourScales, 0.0, 200},   {kWpxColourScales, 1.0, 1},     {kWpxColourScales, 1.01, 2},
      {kWpxColourScales, 200.0, 200}, {kWpxColourScales, 250.0, 200}, {kWpxColourScales, std::nan(""), 200},
      {kWpxTextureScales, 0.0, 80},   {kWpxTextureScales, 5.0, 5},    {kWpxTextureScales, 5.01, 8},
      {kWpxTextureScales, 81.0, 80},
  };
  for (const Case& c : cases) EXPECT_EQ(WpxScaleTop(c.table, c.m), c.top) << c.m;
}

TEST(WpxDifferenceGraph, ColourScaleLeavesOutGeometriesZeroTwoAndFourAndNeedsDataOnBothSides) {
  WpxColourInput in;
  in.geometry_count = 6;
  for (int g = 0; g < 6; ++g) in.target[g] = {50.0, 0.0, 0.0};
  for (int g = 0; g < 6; ++g) in.sample[g] = {50.0, 0.0, 0.0};
  // If this 90 counted, the scale would have to be far above the 10 that geometry 3's difference
  // of -9 gives.
  in.sample[2] = {50.0, 90.0, 0.0};  // geometry 2 is not plotted
  in.sample[3] = {50.0, 0.0, -9.0};
  TabletDifferences d = ComputeWpxColourDifferences(in);
  EXPECT_EQ(WpxColourScale(d, 6), 10.0);
  // Without a target only zeros remain, flop included.
  in.target[0] = {0.0, 0.0, 0.0};
  d = ComputeWpxColourDifferences(in);
  EXPECT_EQ(d.flop, 0.0);
  EXPECT_EQ(d.d[3][2], 0.0);
  EXPECT_EQ(WpxColourScale(d, 6), 200.0);
}

// With only a target value there is no difference, and the scale is the largest top, 80. Once the
// sample has 9.5 the difference is sample minus target, 9.5 - 4 = 5.5, which is past the top of 5
// and takes 8.
TEST(WpxDifferenceGraph, TextureDifferencesNeedASampleValueAboveZero) {
  WpxTextureInput in;
  in.target[core::kTextureSi15] = 4.0f;
  EXPECT_EQ(WpxTextureScale(ComputeWpxTextureDifferences(in)), 80.0);
  in.sample[core::kTextureSi15] = 9.5f;
  const auto d = ComputeWpxTextureDifferences(in);
  EXPECT_DOUBLE_EQ(d[1], 5.5);
  EXPECT_EQ(WpxTextureScale(d), 8.0);
}

TEST(WpxDifferenceGraph, PaintsOnItsScaleAndRendersTheHueFieldOncePerSize) {
  // The field must outlive both paintings; a new one for each would have to render again and the
  // count of one would mean nothing.
  TabletDifferenceField field;
  gfx::Image image = gfx::Image::Create(362, 238);
  gfx::Canvas dc(image);
  WpxColourInput in;
  in.geometry_count = 6;
  for (int g = 0; g < 6; ++g) in.target[g] = in.sample[g] = {50.0, 0.0, 0.0};
  // The differences are 2.5, 1 and 1, so the largest, 2.5, takes the top of 3.
  in.sample[1] = {52.5, 1.0, 1.0};
  EXPECT_EQ(PaintWpxColourDifferenceGraph(dc, {362, 238}, in, field), 3.0);
  in.sample[1] = {50.0, 0.0, 0.0};
  EXPECT_EQ(PaintWpxColourDifferenceGraph(dc, {362, 238}, in, field), 200.0);
  EXPECT_EQ(field.renders(), 1);
  EXPECT_EQ(PaintWpxTextureDifferenceGraph(dc, {362, 238}, WpxTextureInput{}), 80.0);
}

// A difference beyond the largest scale top (200) puts its marker past the plot's frame: the
// colour view is not clipped to its frame, so the marker shows below the panel; the texture
// view is clipped.
TEST(WpxDifferenceGraph, TheColourViewDrawsAMarkerBeyondTheScalePastItsFrame) {
  const gfx::Size client{362, 238};
  // The image is 60 rows taller than the client area given to the painter. The strip below starts
  // black, so red pixels there can only come from drawing that left the panel.
  const auto red_below = [&](bool colour) {
    gfx::Image image = gfx::Image::Create(client.cx, client.cy + 60);
    gfx::Canvas dc(image);
    dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy + 60}, gfx::RGB(0, 0, 0));
    if (colour) {
      TabletDifferenceField field;
      WpxColourInput in;
      in.geometry_count = 6;
      for (int g = 0; g < 6; ++g) in.target[g] = in.sample[g] = {50.0, 0.0, 0.0};
      // A b* difference of -260 points downwards, and on the 200 scale it lies beyond the bottom
      // edge of the plot.
      in.sample[1] = {50.0, 0.0, -260.0};
      EXPECT_EQ(PaintWpxColourDifferenceGraph(dc, client, in, field), 200.0);
    } else {
      WpxTextureInput in;
      in.sample[core::kTextureSa15] = 0.0f;
      // The difference is -110 against a largest texture top of 80, so this marker too would leave
      // the plot if it were not clipped.
      in.target[core::kTextureSa15] = 110.0f;
      in.sample[core::kTextureSg15] = 1.0f;
      in.target[core::kTextureSg15] = 1.0f;
      EXPECT_EQ(PaintWpxTextureDifferenceGraph(dc, client, in), 80.0);
    }
    int red = 0;
    for (int y = client.cy; y < client.cy + 60; ++y)
      for (int x = 0; x < client.cx; ++x) red += image.GetPixel(x, y) == gfx::RGB(255, 5, 5);
    return red;
  };
  // A handful of pixels is enough to show the marker; the threshold does not depend on its exact
  // outline.
  EXPECT_GT(red_below(true), 5);
  EXPECT_EQ(red_below(false), 0);
}

// The texture view draws the work's tolerance contours only when it has a tolerance.
TEST(WpxDifferenceGraph, TheTextureViewDrawsContoursOfTheWorksTolerance) {
  // The differences are 0.5 everywhere in both pictures, so only the tolerances can make the two
  // images differ.
  const auto paint = [](float t15, float t45) {
    gfx::Image image = gfx::Image::Create(362, 238);
    gfx::Canvas dc(image);
    WpxTextureInput in;
    in.target.fill(3.0f);
    in.sample.fill(3.5f);
    in.tolerance[0] = t15, in.tolerance[1] = t45;
    PaintWpxTextureDifferenceGraph(dc, {362, 238}, in);
    return image;
  };
  const gfx::Image plain = paint(0, 0), contoured = paint(2.0f, 1.5f);
  int differing = 0;
  for (int y = 0; y < 238; ++y)
    for (int x = 0; x < 362; ++x) differing += plain.GetPixel(x, y) != contoured.GetPixel(x, y);
  // The margin asks for drawn lines rather than a few stray pixels.
  EXPECT_GT(differing, 50);
}

// Both angle classes' points are white discs in the red pen; without texture values they sit
// on the centre.
TEST(WpxDifferenceGraph, TheTexturePointsAreFilledDiscs) {
  auto dc = gfx::Canvas::Recording({362, 238});
  PaintWpxTextureDifferenceGraph(*dc, {362, 238}, WpxTextureInput{});
  const std::vector<std::string> calls = dc->Calls();
  int discs = 0;
  // Remembers the brush selected last, because an Ellipse call does not name its fill; the brush
  // in force has to be followed through the list.
  std::string brush = "none";
  for (const std::string& c : calls) {
    if (c.rfind("SelectBrush(", 0) == 0) brush = c;
    if (c == "Ellipse(195,195,205,205)") {
      ++discs;
      EXPECT_EQ(brush, "SelectBrush(BS_SOLID,RGB(255,255,255))");
    }
  }
  // One disc per angle class. Both fall on the same rectangle because neither class has a
  // difference, so the equal calls are counted.
  EXPECT_EQ(discs, 2);
}

}  // namespace
}  // namespace gui::panels
