#include "gui/images/sample_image_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "engine/recipe/captured_image_analysis.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/images/density_ramp.h"
#include "gui/images/image_view_3d.h"

namespace {

namespace gfx = platform::gfx;
using namespace gui::images;

constexpr gfx::Rect kRect{0, 0, 440, 440};

template <class Paint>
std::vector<std::string> Record(Paint paint) {
  auto dc = gfx::Canvas::Recording({kRect.right, kRect.bottom});
  dc->SetRecording(true);
  paint(*dc);
  return dc->Calls();
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

long CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

class SampleGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&engine::CapturedImageTables, 0, sizeof engine::CapturedImageTables);
    engine::CapturedImageStats = {};
    std::memset(core::MeasurementResult.Grids, 0, sizeof core::MeasurementResult.Grids);
    std::memset(core::MeasurementResult.Rows, 0, sizeof core::MeasurementResult.Rows);
    core::View3DState = PresetFor(gui::graphs::ViewButton::kTri, -1000).view;
  }
};

TEST_F(SampleGraphsTest, ProfilesScaleByTheLargestValueBelowTheLastBin) {
  auto& t = engine::CapturedImageTables;
  auto& s = engine::CapturedImageStats;
  // Nothing analysed: scale 0, no division, flat curves.
  auto calls = Record([](gfx::Canvas& dc) { PaintChannelProfiles(dc, kRect, ColourSpace::kLab); });
  EXPECT_TRUE(Has(calls, "TextOut(0,1090,\"MAX =    0\")"));
  EXPECT_TRUE(Has(calls, "LineTo(990,0)"));

  t.Profiles[0][40] = 60;
  t.Profiles[1][99] = 500;  // the last bin does not raise the maximum
  s.PeakPosition[0] = 40;
  s.HalfWidth[0] = 1.0f;
  s.Balance[0] = 100;
  s.LabCellCount = 12;
  s.AbCellCount = 3;
  s.AbRatio = 0.25f;
  s.EdgeBlockCount = 7;
  calls = Record([](gfx::Canvas& dc) { PaintChannelProfiles(dc, kRect, ColourSpace::kLab); });
  EXPECT_TRUE(Has(calls, "TextOut(0,1090,\"MAX =   60\")"));
  // The peak reaches 1000 / 1.2 of the frame.
  EXPECT_TRUE(Has(calls, "LineTo(400,833)"));
  for (const char* text :
       {"TextOut(300,1130,\"PEAK = 40\")", "TextOut(300,1090,\"HALF = 1.00\")", "TextOut(300,1050,\"BLNS = 100.00\")",
        "TextOut(550,1130,\"CLNO = 12\")", "TextOut(550,1090,\"CNAB = 3\")", "TextOut(550,1050,\"CR   = 0.250\")",
        "TextOut(800,1130,\"IP   = 7\")"})
    EXPECT_TRUE(Has(calls, text)) << text;

  // The RGB figures stand further right and take the mean profile's peak.
  s.PeakPosition[1] = 22;
  s.ChromaticityCellCount = 5;
  calls = Record([](gfx::Canvas& dc) { PaintChannelProfiles(dc, kRect, ColourSpace::kRgb); });
  EXPECT_TRUE(Has(calls, "TextOut(500,1130,\"PEAK = 22\")"));
  EXPECT_TRUE(Has(calls, "TextOut(750,1090,\"CNCP = 5\")"));
  EXPECT_EQ(CountPrefix(calls, "TextOut(800,"), 0);
}

TEST_F(SampleGraphsTest, BlockScatterPlacesTheBlocksItIsGiven) {
  auto& t = engine::CapturedImageTables;
  t.BlockAb[0][0][0] = 10.7f;
  t.BlockAb[0][0][1] = -20.2f;
  t.BlockAb[1][0][0] = 150.0f;  // beyond the window: drawn, and clipped by the picture
  engine::CapturedImageStats.AbSlope = 0.5f;
  engine::CapturedImageStats.AbIntercept = 2.0f;
  auto calls = Record([](gfx::Canvas& dc) { PaintBlockAbScatter(dc, kRect, 2, 1); });
  EXPECT_TRUE(Has(calls, "FillSolidRect(48,-102,52,-98,RGB(0,255,0))"));
  EXPECT_TRUE(Has(calls, "FillSolidRect(748,-2,752,2,RGB(0,255,0))"));
  EXPECT_TRUE(Has(calls, "MoveTo(500,260)"));
  EXPECT_TRUE(Has(calls, "LineTo(-500,-240)"));
  // No blocks: the frame, grid, axes and line only.
  calls = Record([](gfx::Canvas& dc) { PaintBlockAbScatter(dc, kRect, 0, 0); });
  EXPECT_EQ(CountPrefix(calls, "FillSolidRect"), 1);
  EXPECT_TRUE(Has(calls, "LineTo(-500,-240)"));
  // A near-vertical line still crosses the picture where the stored line does.
  engine::CapturedImageStats.AbSlope = 5000.0f;
  engine::CapturedImageStats.AbIntercept = 0.0f;
  calls = Record([](gfx::Canvas& dc) { PaintBlockAbScatter(dc, kRect, 0, 0); });
  EXPECT_TRUE(Has(calls, "MoveTo(20,100000)"));
  EXPECT_TRUE(Has(calls, "LineTo(-20,-100000)"));
}

TEST_F(SampleGraphsTest, InformationPanelsDrawTheFirstSevenScales) {
  auto& m = core::MeasurementResult;
  for (int i = 0; i < 8; ++i) m.Rows[0][3][i] = 10.0f * i;  // level 7 is never drawn
  m.Grids[0][0][6][12] = 50;
  m.Grids[0][2][0][13] = 2.3456f;
  auto calls = Record([](gfx::Canvas& dc) { PaintParticleInfo(dc, kRect); });
  EXPECT_TRUE(Has(calls, "TextOut(20,425,\"PARTICLE INF  SCALE:100\")"));
  EXPECT_TRUE(Has(calls, "LineTo(390,240)"));  // 60 at scale 6
  EXPECT_FALSE(Has(calls, "LineTo(450,280)"));
  calls = Record([](gfx::Canvas& dc) { PaintFractalInfo(dc, kRect); });
  EXPECT_TRUE(Has(calls, "LineTo(390,200)"));
  EXPECT_TRUE(Has(calls, "TextOut(20,320,\"B:2.3456\")"));
  EXPECT_TRUE(Has(calls, "TextOut(20,370,\"L:0.0000\")"));
}

TEST_F(SampleGraphsTest, NeedlesStandOnTheirFacesOnlyWithAnImage) {
  auto& t = engine::CapturedImageTables;
  t.AbTable[50][50] = 4000;
  t.RgTable[10][20] = 100;
  const auto lines = [](ColourSpace space, bool loaded) {
    return CountPrefix(Record([&](gfx::Canvas& dc) { PaintDistribution3D(dc, kRect, space, loaded); }), "LineTo");
  };
  // One needle per occupied cell of the space's tables, none without an image.
  const long frame = lines(ColourSpace::kLab, false);
  EXPECT_GT(frame, 0);
  EXPECT_EQ(lines(ColourSpace::kLab, true), frame + 1);
  t.LaTable[3][3] = 1;
  EXPECT_EQ(lines(ColourSpace::kLab, true), frame + 2);
  // The RGB box has its own axes and the one occupied R x G cell.
  EXPECT_EQ(lines(ColourSpace::kRgb, true), lines(ColourSpace::kRgb, false) + 1);
}

TEST(DensityCellsTest, SubCellsStepByHalfABinOrAFifth) {
  // A lone bin of 400 pixels (level 20) among empty ones, the faintest sub-cells (below level
  // 2) left out. By half a bin its blot reaches two and a half bins past its own cell; by a
  // fifth (the topography pages) the sub-cells stay inside the four cells around the bin.
  const struct { double step, lo, hi; } cases[] = {{0.5, 49.5, 52.5}, {0.2, 49.2, 51.0}};
  for (const auto& c : cases) {
    double lo = 1e9, hi = -1e9;
    int cells = 0;
    DensityCells(
        99, 99, [](int i, int j) { return i == 50 && j == 50 ? 400.0 : 0.0; }, [](double n) { return std::sqrt(n); },
        [&](double u0, double, double u1, double, gfx::Color) {
          lo = std::min(lo, u0), hi = std::max(hi, u1), ++cells;
        },
        c.step);
    EXPECT_NEAR(lo, c.lo, 1e-12) << c.step;
    EXPECT_NEAR(hi, c.hi, 1e-12) << c.step;
    EXPECT_EQ(cells, 22 + 17 + 17 + 13) << c.step;  // its own cell, the two beside it and the one diagonal
  }
}

}  // namespace
