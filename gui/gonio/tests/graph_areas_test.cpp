// The graph frame's layout, hit tests, split drag, stepped scale and per-area views.

#include "gui/gonio/graph_areas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "gui/gonio/area_views.h"

namespace gui::gonio {
namespace {

TEST(GonioGraphAreas, FourAreasSplitTheFrameAtTruncatedProducts) {
  // 801 x 0.5 = 400.5 truncates to 400: area 0 ends where area 1 begins.
  EXPECT_EQ(FourAreaRect(0, 801, 601, 0.5f, 0.5f), (platform::gfx::Rect{0, 0, 400, 300}));
  EXPECT_EQ(FourAreaRect(1, 801, 601, 0.5f, 0.5f), (platform::gfx::Rect{400, 0, 801, 300}));
  EXPECT_EQ(FourAreaRect(3, 801, 601, 0.5f, 0.5f), (platform::gfx::Rect{400, 300, 801, 601}));
}

TEST(GonioGraphAreas, HitTestsAreStrictAndTheOneAreaLayoutAlwaysGivesAreaZero) {
  const struct {
    int x, y;
    bool multi;
    int area;
  } cases[] = {
      {360, 10, true, 0},       {353 + 400, 10, true, -1},  // on the vertical split line
      {354 + 400, 10, true, 1}, {360, 2 + 300, true, -1},   {360, 3 + 300, true, 2},
      {800, 400, true, 3},      {353, 10, true, -1},  // the frame's left edge
      {800, 400, false, 0},     {353 + 801, 10, false, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(HitArea(c.x, c.y, 801, 601, c.multi, 0.5f, 0.5f), c.area) << c.x << "," << c.y;
}

TEST(GonioGraphAreas, TheSplitCrossingIsHitWithinFivePixelsAndDragsStopAtTheLimits) {
  // Crossing of a 800 x 600 frame at (400, 300) in frame pixels: x 753, y 308 in the window.
  EXPECT_TRUE(SplitHit(753 + 5, 308 - 5, 800, 600, true, 0.5f, 0.5f));
  EXPECT_FALSE(SplitHit(753 + 6, 308, 800, 600, true, 0.5f, 0.5f));
  EXPECT_FALSE(SplitHit(753, 308, 800, 600, false, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(DraggedSplit(800, 0.5f, 753, 753 + 80), 0.6f);
  EXPECT_FLOAT_EQ(DraggedSplit(800, 0.5f, 753, 5000), kSplitMax);
  EXPECT_FLOAT_EQ(DraggedSplit(800, 0.5f, 753, -5000), kSplitMin);
}

TEST(GonioGraphAreas, ScaleStepIsTheSmallestEntryNotBelowTheValue) {
  const struct {
    double v, step;
  } cases[] = {{0.1, 0.1}, {0.05, 0.1}, {-3, 0.1}, {2, 2}, {2.01, 3}, {8e6, 8e6}, {9e6, 8e6}, {0.11, 0.15}};
  for (const auto& c : cases) EXPECT_EQ(PickScaleStep(c.v), c.step) << c.v;
  EXPECT_EQ(PickScaleStep(std::nan("")), 8e6);
}

TEST(GonioGraphAreas, GraphKindsMapTheirVariantsAndSlots) {
  EXPECT_EQ(GraphKindList[9].kind, 7);  // "K/S 2D"
  EXPECT_EQ(GraphKindList[9].variant, 1);
  EXPECT_EQ(ViewSlotOfKind(GraphKindList[10].kind), ViewSlotOfKind(GraphKindList[8].kind));  // K/S 3D, REF 3D
  EXPECT_EQ(ViewSlotOfKind(22), 7);
  EXPECT_EQ(ViewSlotOfKind(7), -1);
  EXPECT_EQ(SideSelectionOf(0, 0), -1);
  EXPECT_EQ(SideSelectionOf(1, 1), 2);
}

TEST(GonioGraphAreas, RowsAreCountedUpToTheFirstAllZeroRow) {
  auto& g = core::SettingsBlock.WorkingGeometry;
  std::memset(&g, 0, sizeof g);
  EXPECT_EQ(CountGeometryRows(), 0);
  g.IncidenceTheta[0] = -45;
  g.DetectionTheta[1] = 30;
  g.DetectionTheta[3] = 30;  // behind the zero row 2: never counted
  EXPECT_EQ(CountGeometryRows(), 2);
  for (int i = 0; i < 5000; ++i) g.IncidenceTheta[i] = -45;
  EXPECT_EQ(CountGeometryRows(), 5000);
  std::memset(&g, 0, sizeof g);
}

TEST(GonioAreaViews, DragStepsTurnByWholeDegreesAndComeBackExactly) {
  ResetAllAreaViews();
  const int kind = 1;  // "CIE L*a*b* 3D", slot 0
  AreaDragState drag;
  int bar = 360;
  ApplyTurnBar(kind, 2, bar);
  EXPECT_EQ(AreaView(0, 2).turnAngle, 105);  // the default, from the bar's start
  bar = DragBarPosition(100, 125, 10, drag.rotateStepX, bar);
  ApplyTurnBar(kind, 2, bar);
  EXPECT_EQ(AreaView(0, 2).turnAngle, 107);
  bar = DragBarPosition(100, 100, 10, drag.rotateStepX, bar);
  ApplyTurnBar(kind, 2, bar);
  EXPECT_EQ(AreaView(0, 2).turnAngle, 105);
  EXPECT_EQ(AreaView(0, 0).turnAngle, 105);  // other areas untouched
  // REF 3D turns with - 405 from the same bar: its default -45.
  ApplyTurnBar(8, 1, 360);
  EXPECT_EQ(AreaView(3, 1).turnAngle, -45);
  // The pop-up's message takes - 405 for every slot.
  ApplyViewMessage(kind, 2, 360, 375, 150);
  EXPECT_EQ(AreaView(0, 2).turnAngle, -45);
  EXPECT_EQ(AreaView(0, 2).tiltAngle, 15);
  EXPECT_EQ(AreaView(0, 2).scaleY, 1.5);
}

TEST(GonioAreaViews, OneWheelNotchSetsThePerspectiveRule) {
  ResetAllAreaViews();
  ApplyPerspectiveBar(1, 0, 210);
  EXPECT_DOUBLE_EQ(AreaView(0, 0).scaleX, std::pow(1.025, 0.3));
  EXPECT_DOUBLE_EQ(AreaView(0, 0).viewerDistance, std::pow(1.025, 410.0 / 120) * 6000);
  ApplyPerspectiveBar(16, 0, 200);  // slot 6 has its own distance rule
  EXPECT_DOUBLE_EQ(AreaView(6, 0).viewerDistance, 15000);
  ApplyPerspectiveBar(7, 0, 300);  // a 2D kind: nothing
  EXPECT_DOUBLE_EQ(AreaView(0, 0).scaleX, std::pow(1.025, 0.3));
}

TEST(GonioAreaViews, TheProjectionAppliesTurnThenTiltThenPerspective) {
  ResetAllAreaViews();
  core::View3DStateRecord& v = AreaView(4, 0);
  v.turnAngle = 90;
  v.tiltAngle = 0;
  double sx = 0, sy = 0, depth = 0;
  ProjectAreaPoint(4, 0, 100, 0, 0, sx, sy, depth);
  // x turns into -y; with no tilt, y is the depth and z the screen's vertical.
  EXPECT_NEAR(sx, 0, 1e-9);
  EXPECT_NEAR(depth, -100, 1e-9);
  ProjectAreaPoint(4, 0, 0, 0, 100, sx, sy, depth);
  EXPECT_NEAR(sy, 100, 1e-9);
  v.turnAngle = 0;
  ProjectAreaPoint(4, 0, 100, 2500, 0, sx, sy);  // depth 2500 of 5000 doubles the size
  EXPECT_NEAR(sx, 200, 1e-9);
}

}  // namespace
}  // namespace gui::gonio
