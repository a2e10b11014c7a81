// The appearance simulation's L*a*b* graph and surfaces on a recording canvas.

#include "gui/appearance/simulation_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/records/image_stores.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "platform/bytes/bytes.h"

namespace gui::appearance {
namespace {

bool HasCall(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(LabGraphScale, ChoosesTheStepThatEndsAtTheLargestValue) {
  core::AppearanceSimulationState s;
  const struct {
    int mode, stored;
    double m;
    int index, stored_after;
  } cases[] = {
      {0, 5, 0, 1, 1},      // all values 0: S = 1
      {0, 5, 25, 8, 8},     // on a step: the interval that ends there
      {1, 5, 25.1, 9, 9},   // automatic also stores
      {0, 5, 250, 15, 15},  // above 200: the last step
      {2, 0, 25, 1, 0},     // fixed before any choice: the first step, not 0
      {2, 19, 25, 15, 19},  // fixed past this table (another graph's index): held to it
  };
  for (const auto& c : cases) {
    s.SimScaleMode = c.mode;
    s.SimScaleIndex = c.stored;
    EXPECT_EQ(LabGraphScaleIndex(s, c.m), c.index) << c.m;
    EXPECT_EQ(s.SimScaleIndex, c.stored_after) << c.m;
  }
  EXPECT_EQ(kSimLabScaleSteps[8], 25);
}

class SimulationGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& v = core::View3DState;
    v = core::View3DStateRecord{};
    v.viewerDistance = 5000;
    v.offsetZ = -1000;
    v.tiltAngle = 15;
    v.turnAngle = -45;
    v.scaleX = v.scaleY = v.scaleZ = 1;
    canvas_ = platform::gfx::Canvas::Recording({640, 480});
  }
  void TearDown() override { std::memset(core::DaBBuffer, 0, core::kDaImageSize); }
  std::unique_ptr<platform::gfx::Canvas> canvas_;
  core::AppearanceSimulationState s_;
};

TEST_F(SimulationGraphsTest, LabGraphScalesBothSeriesAndLabelsEachPoint) {
  s_.SimScaleMode = 0;
  s_.SimStandardLab[0][0][0] = 50;
  s_.SimLab[0][0][0] = 60;
  s_.SimLab[1][0][0] = -80;  // a*: the largest magnitude
  PaintLabGraph(*canvas_, {0, 0, 640, 480}, s_, 0, 1);
  const auto calls = canvas_->Calls();
  EXPECT_TRUE(HasCall(calls, "TextOut(15,15,\"SCALE:100.0\")"));
  EXPECT_EQ(s_.SimScaleIndex, 12);
  // A single geometry: one circle per series and no connecting line.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Ellipse(", 0) == 0; }),
            2);
}

TEST_F(SimulationGraphsTest, SurfaceWindowFollowsMagnificationAndPan) {
  const struct {
    int magnification, dx, dy;
    const char *x_text, *y_text;
  } cases[] = {
      {0, 0, 0, "X =    0 - 512  DX = 512", "Y =    0 - 512  DY = 512"},
      {5, 0, 0, "X =  248 - 264  DX = 16", "Y =  248 - 264  DY = 16"},
      {5, 10, -4, "X =  238 - 254  DX = 16", "Y =  252 - 268  DY = 16"},
  };
  for (const auto& c : cases) {
    s_.SimMagnification = c.magnification;
    s_.SimSurfaceOffsetX = c.dx;
    s_.SimSurfaceOffsetY = c.dy;
    canvas_->ClearCalls();
    PaintSurface3D(*canvas_, {0, 0, 640, 480}, s_, 0);
    const auto calls = canvas_->Calls();
    EXPECT_TRUE(HasCall(calls, std::string("TextOut(10,25,\"") + c.x_text + "\")")) << c.magnification;
    EXPECT_TRUE(HasCall(calls, std::string("TextOut(10,40,\"") + c.y_text + "\")")) << c.magnification;
  }
  EXPECT_EQ(core::SampleImageWidth, 512);
}

TEST_F(SimulationGraphsTest, SurfaceHeightFollowsTheGain) {
  // One raised cell at X32: the gain moves its point.
  platform::bytes::ByteWriter(core::DaCBuffer).F32(4u * (250 * 512 + 250), 100.0f);
  s_.SimMagnification = 5;
  const auto top = [&](float gain) {
    s_.SimSurfaceGain[1] = gain;
    canvas_->ClearCalls();
    PaintSurface3D(*canvas_, {0, 0, 640, 480}, s_, 1);
    return canvas_->Calls();
  };
  EXPECT_NE(top(2000), top(1000));
  EXPECT_TRUE(HasCall(top(1000), "TextOut(10,55,\"Z = -125 - 125(Micrometer)\")"));
}

}  // namespace
}  // namespace gui::appearance
