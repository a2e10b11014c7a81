// The shared projection, the plot mapping and the axes indicator.

#include "gui/graphs/view3d_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/axes_indicator.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gfx = platform::gfx;

namespace {

class ViewStateTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetGraphViewStateForTests(); }
  void TearDown() override { core::ResetGraphViewStateForTests(); }

  // A view straight along y: unit scales, with angles and offsets left at zero, so that expected
  // values need just the perspective factor distance / (distance - y).
  static core::View3DStateRecord Front(double distance) {
    core::View3DStateRecord v;
    v.scaleX = v.scaleY = v.scaleZ = 1;
    v.viewerDistance = distance;
    return v;
  }
  // The turn and tilt of the pop-up's TRI view. They spread the x, y and z axes apart on the
  // picture, so the end of each can be checked by itself.
  static core::View3DStateRecord Tri() {
    core::View3DStateRecord v = Front(6000);
    v.turnAngle = -45;
    v.tiltAngle = 15;
    return v;
  }
};

TEST_F(ViewStateTest, FrontViewProjectsDepthAlongYWithPerspective) {
  core::View3DState = Front(6000);
  double u = 0, v = 0;
  gui::graphs::ProjectViewPoint(100, 0, 50, u, v);
  EXPECT_DOUBLE_EQ(u, 100);
  EXPECT_DOUBLE_EQ(v, 50);
  // The factor is 6000 / (6000 - 3000) = 2, so 100 becomes 200 and 50 becomes 100.
  gui::graphs::ProjectViewPoint(100, 3000, 50, u, v);
  EXPECT_DOUBLE_EQ(u, 200);
  EXPECT_DOUBLE_EQ(v, 100);

  // Offsets act before the scales; a negative scale mirrors its axis.
  core::View3DState.offsetX = 50;
  core::View3DState.scaleX = -2;
  // (50 + 50) * -2 = -200; at y = 0 the perspective factor is 1.
  gui::graphs::ProjectViewPoint(50, 0, 0, u, v);
  EXPECT_DOUBLE_EQ(u, -200);
}

TEST_F(ViewStateTest, UndefinedAndInfiniteProjectionsAreNotDrawn) {
  double u = 0, v = 0;
  gui::graphs::ProjectViewPoint(100, 100, 100, u, v);  // all zero: 0 / 0
  EXPECT_TRUE(std::isnan(u));
  gfx::Point p;
  // False means there is no pixel to draw, so callers have to test it before they use the point.
  EXPECT_FALSE(gui::graphs::ToPixel(u, v, p));

  core::View3DState = Front(6000);
  double depth = 0;
  // The depth equals the distance, so the divisor is 0, and 10 / 0 is infinite rather than
  // undefined.
  gui::graphs::ProjectPoint(core::View3DState, 10, 6000, 0, u, v, depth);  // at the eye
  EXPECT_EQ(depth, 6000);
  EXPECT_TRUE(std::isinf(u));
  EXPECT_FALSE(gui::graphs::ToPixel(u, v, p));
  // 6000 / (6000 - 12000) = -1, hence the change of sign.
  gui::graphs::ProjectViewPoint(10, 12000, 10, u, v);  // behind the eye: mirrored through the centre
  EXPECT_DOUBLE_EQ(u, -10);

  // Finite but huge values are clamped, keeping their side.
  ASSERT_TRUE(gui::graphs::ToPixel(1e30, -1e30, p));
  EXPECT_GT(p.x, 100000);
  EXPECT_LT(p.y, -100000);
  // Rounds towards zero: -12.9 becomes -12, where rounding down would give -13.
  ASSERT_TRUE(gui::graphs::ToPixel(-12.9, 7.9, p));
  EXPECT_EQ(p, (gfx::Point{-12, 7}));
}

TEST_F(ViewStateTest, AreaProjectionUsesThePaneSetAndRowMinusOneLeavesTheOutputs) {
  core::AppearanceGraphPane = 2;
  core::AppearanceViewSets[1][2] = Front(6000);
  core::AppearanceViewSets[1][2].offsetZ = 10;
  // Marker values, to show that row -1 leaves the caller's variables as they were.
  double u = -7, v = -8;
  gui::graphs::ProjectAreaViewPoint(-1, 100, 0, 50, u, v);
  EXPECT_EQ(u, -7);
  EXPECT_EQ(v, -8);
  // The row comes from the argument and the pane from AppearanceGraphPane, so this reads [1][2];
  // its offset makes z 50 + 10 = 60.
  gui::graphs::ProjectAreaViewPoint(1, 100, 0, 50, u, v);
  EXPECT_DOUBLE_EQ(u, 100);
  EXPECT_DOUBLE_EQ(v, 60);
}

TEST_F(ViewStateTest, ViewerPositionIgnoresTheScales) {
  core::View3DState = Front(5000);
  double x = 0, y = 0, z = 0;
  gui::graphs::GetViewerPosition(x, y, z);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 5000, 1e-9);
  EXPECT_NEAR(z, 0, 1e-9);
  // Scales stretch the model, not the distance of the eye, so y must still be 5000.
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 2;
  gui::graphs::GetViewerPosition(x, y, z);
  EXPECT_NEAR(y, 5000, 1e-9);

  // Turned and tilted, the eye is where the projection puts depth = distance, less the offsets.
  core::View3DState = Tri();
  core::View3DState.offsetZ = -1000;
  gui::graphs::GetViewerPosition(x, y, z);
  // Offsets are added before the turn, so the centre of rotation lies at z = 1000 in model
  // coordinates, and the eye is 6000 away from there.
  EXPECT_NEAR(std::sqrt(x * x + y * y + (z - 1000) * (z - 1000)), 6000, 1e-6);
  double u = 0, v = 0, depth = 0;
  // Half way from that centre to the eye the depth must be 3000, and a point on the line of sight
  // must land on the picture's centre.
  gui::graphs::ProjectPoint(core::View3DState, x * 0.5, y * 0.5, (z - 1000) * 0.5 + 1000, u, v, depth);
  EXPECT_NEAR(depth, 3000, 1e-6);
  EXPECT_NEAR(u, 0, 1e-6);
  EXPECT_NEAR(v, 0, 1e-6);
}

TEST(MapToPlotRect, Examples) {
  struct Case {
    gfx::Rect rect;
    int range_x, range_y, dir_x, dir_y;
    float ox, oy;
    int aspect;
    double x, y, want_x, want_y;
  };
  // A result is the origin fraction times the size, plus direction times scale times value. In the
  // third row the common scale is the smaller of 800 / 400 and 300 / 300, so x is 400 + 100 = 500;
  // with separate scales it is 400 + 2 * 100 = 600.
  const Case cases[] = {
      {{0, 0, 400, 300}, 400, 300, 1, -1, 0.5f, 0.5f, 1, 0, 0, 200, 150},
      {{0, 0, 400, 300}, 400, 300, 1, -1, 0.5f, 0.5f, 1, 100, 100, 300, 50},
      {{0, 0, 800, 300}, 400, 300, 1, -1, 0.5f, 0.5f, 1, 100, 100, 500, 50},  // common scale 1
      {{0, 0, 800, 300}, 400, 300, 1, -1, 0.5f, 0.5f, 0, 100, 100, 600, 50},  // scales apart
      {{0, 0, 800, 300}, 400, 300, 1, -1, 0.5f, 0.5f, 2, 100, 100, 600, 50},
      {{100, 50, 500, 350}, 400, 300, 1, -1, 0.5f, 0.5f, 1, 0, 0, 200, 150},   // relative to the corner
      {{0, 0, 400, 300}, 400, 300, 2, -2, 0.5f, 0.5f, 1, 100, 100, 300, 250},  // +-2 behave like 1
      {{0, 0, 400, 300}, 400, 300, -1, 1, 0.25f, 0.0f, 1, 100, 100, 0, 100},
      {{0, 0, 400, 300}, 0, 300, 1, -1, 0.5f, 0.5f, 1, 7, 8, 7, 8},   // zero range
      {{0, 0, 400, 300}, 400, 300, 1, 0, 0.5f, 0.5f, 1, 7, 8, 7, 8},  // zero direction
      {{5, 0, 5, 300}, 400, 300, 1, -1, 0.5f, 0.5f, 1, 7, 8, 7, 8},   // zero width
  };
  for (const Case& c : cases) {
    // Copies, because the function overwrites its arguments in place; rows with a zero range,
    // direction or width expect their input back.
    double x = c.x, y = c.y;
    gui::graphs::MapToPlotRect(c.rect, c.range_x, c.range_y, c.dir_x, c.dir_y, c.ox, c.oy, c.aspect, x, y);
    EXPECT_DOUBLE_EQ(x, c.want_x) << c.rect.right << " " << c.aspect << " " << c.dir_x;
    EXPECT_DOUBLE_EQ(y, c.want_y) << c.rect.right << " " << c.aspect << " " << c.dir_y;
  }
}

// Keeps the recorded calls that begin with a move, a line or a text, in their order. Other calls,
// such as those for pens or the mapping, are dropped, so the expectations do not depend on them.
std::vector<std::string> Drawing(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.rfind("MoveTo", 0) == 0 || c.rfind("LineTo", 0) == 0 || c.rfind("TextOut", 0) == 0) out.push_back(c);
  return out;
}

TEST_F(ViewStateTest, AxesIndicatorFollowsTheView) {
  core::View3DState = Tri();
  auto dc = gfx::Canvas::Recording({120, 120});
  gui::graphs::DrawViewAxes(*dc, {0, 0, 120, 120}, gui::graphs::kOwnerColourDiff);
  // Logical units; the viewport origin (0, 10) puts the centre at (60, 70), the y axis end
  // at (17, 81), x at (102, 81) and z at (60, 11) on the picture.
  EXPECT_EQ(Drawing(dc->Calls()),
            (std::vector<std::string>{"MoveTo(60,60)", "LineTo(17,71)", "MoveTo(60,60)", "LineTo(102,71)",
                                      "MoveTo(60,60)", "LineTo(60,1)", "TextOut(52,72,\"\u2160\")",
                                      "TextOut(29,36,\"\u2161\")", "TextOut(81,36,\"\u2162\")"}));

  // Offsets do not move it; doubled scales lengthen the axes.
  core::View3DState.offsetX = 500;
  core::View3DState.offsetZ = -1000;
  auto moved = gfx::Canvas::Recording({120, 120});
  gui::graphs::DrawViewAxes(*moved, {0, 0, 120, 120}, gui::graphs::kOwnerColourDiff);
  EXPECT_EQ(Drawing(moved->Calls()), Drawing(dc->Calls()));
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 2;
  auto longer = gfx::Canvas::Recording({120, 120});
  gui::graphs::DrawViewAxes(*longer, {0, 0, 120, 120}, gui::graphs::kOwnerColourDiff);
  // Index 5 is the third LineTo, the end of the z axis.
  EXPECT_EQ(Drawing(longer->Calls())[5], "LineTo(60,-56)");  // z: 116 pixels against 59
}

TEST_F(ViewStateTest, AxesIndicatorPixelsOnAnImage) {
  core::View3DState = Tri();
  gfx::Image image = gfx::Image::Create(120, 120);
  {
    gfx::Canvas dc(image);
    // Painted blue first, so that the black pixels checked below must come from the indicator's
    // own background.
    dc.FillSolidRect(gfx::Rect{0, 0, 120, 120}, gfx::RGB(0, 0, 255));
    gui::graphs::DrawViewAxes(dc, {0, 0, 120, 120}, gui::graphs::kOwnerColourDiff);
  }
  EXPECT_EQ(image.GetPixel(60, 40), gfx::RGB(255, 255, 255));  // on the z axis
  EXPECT_EQ(image.GetPixel(5, 115), gfx::RGB(0, 0, 0));        // background
  EXPECT_EQ(image.GetPixel(100, 5), gfx::RGB(0, 0, 0));
}

TEST_F(ViewStateTest, AxesIndicatorOfTheAppearanceWindowUsesItsPane) {
  core::View3DState = Front(6000);  // would draw a different picture
  core::AppearanceGraphPane = 1;    // graph kind 3: row 1
  core::AppearanceViewSets[1][1] = Tri();
  auto dc = gfx::Canvas::Recording({120, 120});
  gui::graphs::DrawViewAxes(*dc, {0, 0, 120, 120}, gui::graphs::kOwnerAppearanceMeasure);
  // The same y axis end as in the TRI test above. The front view in View3DState would not give it,
  // so the pane's set was used.
  EXPECT_EQ(Drawing(dc->Calls())[1], "LineTo(17,71)");

  core::AppearancePaneGraphKinds[1] = 2;  // no 3D view: background only
  auto empty = gfx::Canvas::Recording({120, 120});
  gui::graphs::DrawViewAxes(*empty, {0, 0, 120, 120}, gui::graphs::kOwnerAppearanceMeasure);
  EXPECT_TRUE(Drawing(empty->Calls()).empty());

  // The zero view at start draws no line through undefined points.
  core::View3DState = {};
  auto zero = gfx::Canvas::Recording({120, 120});
  gui::graphs::DrawViewAxes(*zero, {0, 0, 120, 120}, gui::graphs::kOwnerColourDiff);
  EXPECT_TRUE(Drawing(zero->Calls()).empty());
}

}  // namespace
