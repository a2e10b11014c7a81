// The coordinate graphs 0..8: the axis windows and graph units of each type's axes, the
// colour travel, and what the painter counts with "In Range" and in the whiteness graph.

#include "gui/database/coordinate_scatter_types.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "gui/database/scatter_points.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"

namespace gui::database {
namespace {

TEST(CoordinateGraphTypes, AxisWindowsAndUnits) {
  struct Case {
    int type, axis, zoom, offset;
    double value, units;  // the value's graph units
    double low, range;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 360},              // hue 0 on the left face
      {0, 0, 0, 0, 360, 3600, 0, 360},         // and 360 on the right face
      {0, 0, 9, 0, 45, 3600, 0, 45},           // zoom 9 shows 45 degrees
      {0, 0, 0, 100, 36, 0, 36, 360},          // the x offset counts thousandths of the span
      {0, 2, 3, 1000, 100, 2000, 0, 100},      // L* 0..100 at the opening settings
      {0, 1, 3, 1000, 50, 1000, 0, 100},       // C* 0..100
      {1, 1, 3, 1000, 16, 2000, 0, 16},        // F.I. 0..16
      {3, 1, 3, 1000, 10, 2000, 0, 10},        // G 0..10
      {6, 1, 3, 1000, 25, 1000, 0, 50},        // DH* 0..50
      {5, 0, 0, 0, -6, 0, -6, 12},             // Tw from -6 to +6
      {5, 0, 0, 0, 6, 3600, -6, 12},           //
      {0, 2, 5, 1000, 100, 2000, 33.3, 66.7},  // C1 keeps 66.7
      {1, 2, 5, 1000, 100, 2000, 33, 67},      // C2 has 67
      {0, 2, 3, 0, 200, 2000, 100, 100},       // a y/z offset of 0 shows the top half
  };
  for (const Case& c : cases) {
    const ScatterAxis& axis = CoordinateGraph(c.type).axis[c.axis];
    const AxisWindow w = AxisWindowOf(axis, c.axis, c.zoom, c.offset);
    EXPECT_NEAR(w.low, c.low, 1e-9) << c.type << "/" << c.axis;
    EXPECT_NEAR(w.range, c.range, 1e-9) << c.type << "/" << c.axis;
    EXPECT_NEAR(AxisUnits(w, c.axis, c.value), c.units, 1e-6) << c.type << "/" << c.axis;
  }
  // Tick counts: the flop axes have 8, the x axis of type 4 has 10, the other x axes 12.
  EXPECT_EQ(CoordinateGraph(1).axis[1].ticks, 8);
  EXPECT_EQ(CoordinateGraph(4).axis[1].ticks, 8);
  EXPECT_EQ(CoordinateGraph(8).axis[2].ticks, 8);
  EXPECT_EQ(CoordinateGraph(4).axis[0].ticks, 10);
  EXPECT_EQ(CoordinateGraph(7).axis[0].ticks, 12);
  EXPECT_STREQ(CoordinateGraph(3).count_line, "Graph Type:L*-h-Gs      Number of Plots:%d");
}

TEST(CoordinateGraphTypes, ColourTravelIsTheSameAtEveryGeometry) {
  core::ScatterPoint p;
  // a*, b* and C* at geometries 0 and 4 (and 1 and 5 for the other start).
  auto set = [&](int g, float a, float b) {
    p.b.lab[g][1] = a, p.b.lab[g][2] = b;
    p.b.chroma[g] = std::sqrt(a * a + b * b);
  };
  set(0, 10, 0);
  set(4, 0, 10);  // same chroma, a quarter turn: DH* = sqrt(100 + 100 - 0)
  set(1, 5, 0);
  set(5, 3, 0);  // a pure chroma change: DH* 0, never the root of a negative number
  for (int g = 0; g < 10; ++g) {
    EXPECT_NEAR(QuantityOf(p, ScatterQuantity::kTravel, g, 0), std::sqrt(200.0), 1e-5);
    EXPECT_EQ(QuantityOf(p, ScatterQuantity::kTravel, g, 1), 0.0);
  }
}

class CoordinatePainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::MeasureConditions.GeometryCount = 5;
    ClearScatterPoints();
    for (int e = 0; e < 3; ++e) {
      core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
      for (int g = 0; g < 5; ++g) {
        p.b.lab[g][0] = 40.0f + 10 * e;
        p.b.hue[g] = 90.0f * e;
        p.b.chroma[g] = 20;
        p.b.xyz[g][0] = 80, p.b.xyz[g][1] = 85, p.b.xyz[g][2] = 90;
      }
    }
    core::ScatterEntryCount = core::ScatterDataCount = 3;
    core::ScatterGraphType = 0;
    core::ScatterAngleIndex = 0;
    core::ScatterZoomX = 0, core::ScatterZoomY = core::ScatterZoomZ = 3;
    core::ScatterOffsetX = 0, core::ScatterOffsetY = core::ScatterOffsetZ = 1000;
    core::ScatterInRangeOnly = 0;
    core::ScatterPointSize = 5;
    core::View3DState = {};
    core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 1;
    core::View3DState.viewerDistance = 5000;
    core::View3DState.turnAngle = 30, core::View3DState.tiltAngle = 20;
  }
  void TearDown() override { ClearScatterPoints(); }
  static void Paint() {
    const auto canvas = platform::gfx::Canvas::Recording({600, 400});
    DrawCoordinateScatter(*canvas, {600, 400});
  }
};

TEST_F(CoordinatePainterTest, InRangeDropsPointsOutsideTheBoxButKeepsThemPlotted) {
  Paint();
  EXPECT_EQ(core::ScatterPlot.count, 3);
  EXPECT_EQ(core::ScatterPlot.drawn, 3);
  core::ScatterPoints[2].b.lab[0][0] = 100.5f;  // above L* 100: outside
  core::ScatterPoints[1].b.hue[0] = 0.0f;       // exactly on the left face: inside
  core::ScatterInRangeOnly = 1;
  Paint();
  EXPECT_EQ(core::ScatterPlot.count, 3);
  EXPECT_EQ(core::ScatterPlot.drawn, 2);
  EXPECT_EQ(core::ScatterPoints[2].out_of_range, 1);
  EXPECT_EQ(core::ScatterPoints[1].out_of_range, 0);
  // "ALL" plots every geometry of every entry.
  core::ScatterInRangeOnly = 0;
  core::ScatterAngleIndex = 5;
  Paint();
  EXPECT_EQ(core::ScatterPlot.count, 15);
  EXPECT_EQ(core::ScatterPlot.drawn, 15);
}

TEST_F(CoordinatePainterTest, APointLeftOutCannotBePicked) {
  core::ScatterPoints[2].b.lab[0][0] = 100.5f;  // outside the box
  core::ScatterInRangeOnly = 1;
  Paint();
  const core::ScatterPlotRecord& plot = core::ScatterPlot;
  ASSERT_EQ(plot.entry[2], 2);
  const auto at = [&](int p) {
    return HitScatterEntry(static_cast<int>(plot.x[p]), static_cast<int>(plot.y[p]), false);
  };
  EXPECT_NE(at(2), 2) << "where the hidden point would stand";
  EXPECT_EQ(at(0), 0) << "a drawn chip at its top left";
  // The same for a point of invalid whiteness in the W-Tw-L* graph.
  core::ScatterInRangeOnly = 0;
  core::ScatterGraphType = 5;
  core::ScatterPoints[1].b.xyz[0][0] = core::ScatterPoints[1].b.xyz[0][1] = core::ScatterPoints[1].b.xyz[0][2] = 0;
  Paint();
  EXPECT_NE(at(1), 1);
}

TEST_F(CoordinatePainterTest, WhitenessGraphLeavesOutInvalidWhiteness) {
  core::ScatterGraphType = 5;
  Paint();
  const int valid = core::ScatterPlot.drawn;
  core::ScatterPoints[0].b.xyz[0][0] = core::ScatterPoints[0].b.xyz[0][1] = core::ScatterPoints[0].b.xyz[0][2] =
      0;  // X + Y + Z = 0
  Paint();
  EXPECT_EQ(core::ScatterPlot.count, 3);  // still in the depth order
  EXPECT_EQ(core::ScatterPlot.drawn, valid - 1);
}

}  // namespace
}  // namespace gui::database
