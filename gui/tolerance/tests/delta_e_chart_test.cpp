// The DE and DE(Ratio) pages of the extended tolerance editor: their grids, the ramp and the
// colour map they paint.

#include "gui/tolerance/delta_e_chart.h"

#include <gtest/gtest.h>

#include "core/colour/delta_e.h"
#include "core/data/state/graph_view_state.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "platform/gfx/image.h"

namespace gui::tolerance {
namespace {

namespace gfx = platform::gfx;

class DeltaEChartTest : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    core::ResetGraphViewStateForTests();
    auto& v = core::View3DState;
    v.scaleX = v.scaleY = v.scaleZ = 1;
    v.tiltAngle = 15, v.turnAngle = -45, v.viewerDistance = 6000;
    for (int g = 0; g < 5; ++g) lab_[g] = {60.0 - 8 * g, 10.0 - g, -25.0 + 2 * g};
    in_.standard = lab_[0];
    in_.per_geometry = lab_;
    in_.geometry_count = 5;
  }
  void TearDown() override { core::ResetGraphViewStateForTests(); }
  core::ColourTriple lab_[5]{};
  DeltaEChartInput in_;
  graphs::SurfaceGrid cmp_{}, std_{};
};

TEST(DifferenceColourRamp, RunsFromBlackThroughLightGreenToBrown) {
  EXPECT_EQ(graphs::DifferenceColourRamp(0), gfx::RGB(0, 0, 0));
  EXPECT_EQ(graphs::DifferenceColourRamp(90), gfx::RGB(0, 0, 225));
  EXPECT_EQ(graphs::DifferenceColourRamp(150), gfx::RGB(0, 125, 250));
  EXPECT_EQ(graphs::DifferenceColourRamp(300), gfx::RGB(200, 250, 200));
  EXPECT_EQ(graphs::DifferenceColourRamp(450), gfx::RGB(125, 215, 0));
  EXPECT_EQ(graphs::DifferenceColourRamp(590), gfx::RGB(115, 61, 18));
  EXPECT_EQ(graphs::DifferenceColourRamp(600), gfx::RGB(100, 40, 20));
  EXPECT_EQ(graphs::DifferenceColourRamp(10000), gfx::RGB(100, 40, 20));
}

TEST_F(DeltaEChartTest, TheDePageGrowsFromZeroAtTheStandard) {
  for (const int plane : {0, 1}) {
    SCOPED_TRACE(plane);
    in_.plane = plane;
    in_.std_formula = 0;
    in_.cmp_formula = 3;
    ASSERT_TRUE(ComputeDeltaEChartGrids(in_, cmp_, std_));
    EXPECT_NEAR(cmp_[20][20], 0.0, 1e-6);
    EXPECT_NEAR(std_[20][20], 0.0, 1e-6);
    // One grid step (0.25 units) along an axis is a ΔE*ab of 0.25, stored as 0.2 x 0.25.
    EXPECT_NEAR(std_[20][21], 0.05, 1e-9);
    EXPECT_NEAR(std_[0][0], 0.2 * std::sqrt(50.0), plane == 0 ? 1e-12 : 1.0);
    EXPECT_GT(cmp_[20][21], 0.0);
  }
}

// The grids go as batches: each point must still hold its own formula's difference of its
// own sample, with the page's aspecular angle.
TEST_F(DeltaEChartTest, EachGridHoldsItsOwnFormulasDifferenceAtEveryPoint) {
  in_.gamma = 25;
  for (auto [std_formula, cmp_formula] : {std::pair{1, 3}, {3, 4}, {0, 2}}) {
    SCOPED_TRACE(::testing::Message() << std_formula << " against " << cmp_formula);
    in_.std_formula = std_formula, in_.cmp_formula = cmp_formula;
    ASSERT_TRUE(ComputeDeltaEChartGrids(in_, cmp_, std_));
    for (int r = 0; r < graphs::kSurfaceGridSize; ++r)
      for (int c = 0; c < graphs::kSurfaceGridSize; ++c) {
        const core::ColourTriple& s = in_.standard;
        const core::ColourTriple sample{s[0], s[1] + (c - 20) * 0.25, s[2] + (r - 20) * 0.25};
        core::ColourTriple w;
        const double want_std = 0.2 * core::ColourDifferenceCore(sample, s, w, std_formula, 0, 25);
        const double want_cmp = 0.2 * core::ColourDifferenceCore(sample, s, w, cmp_formula, 0, 25);
        ASSERT_NEAR(std_[r][c], want_std, 1e-12 * want_std) << r << "," << c;
        ASSERT_NEAR(cmp_[r][c], want_cmp, 1e-12 * want_cmp) << r << "," << c;
      }
  }
}

TEST_F(DeltaEChartTest, TheRatioOfAFormulaToItselfIsOneEverywhere) {
  in_.page = kPageDeltaERatio;
  in_.std_formula = in_.cmp_formula = 2;
  ASSERT_TRUE(ComputeDeltaEChartGrids(in_, cmp_, std_));
  for (int r = 0; r < graphs::kSurfaceGridSize; ++r)
    for (int c = 0; c < graphs::kSurfaceGridSize; ++c) ASSERT_NEAR(cmp_[r][c], 1.0, 1e-9) << r << "," << c;

  // Drawn, the whole map is light green (a ratio of 1).
  gfx::Image image = gfx::Image::Create(1220, 530);
  {
    gfx::Canvas dc(image);
    graphs::DrawSurfaceMapChart(dc, {0, 0, 1220, 530}, DeltaEChart(in_, cmp_, nullptr, {}));
  }
  for (const gfx::Point p : {gfx::Point{640, 30}, gfx::Point{890, 280}, gfx::Point{1120, 510}})
    EXPECT_EQ(image.GetPixel(p.x, p.y), gfx::RGB(200, 250, 200)) << p.x << "," << p.y;
  EXPECT_EQ(image.GetPixel(1200, 30), graphs::DifferenceColourRamp(580)) << "the colour bar at value 1.96";
}

// Audi 2000 is a judgement, not a distance: the ratio page has nothing to divide.
TEST_F(DeltaEChartTest, NoRatioOfAudi2000AndNoLogarithmOfZero) {
  in_.page = kPageDeltaERatio;
  in_.std_formula = 5;
  cmp_[3][3] = 7;
  EXPECT_FALSE(ComputeDeltaEChartGrids(in_, cmp_, std_));
  EXPECT_EQ(cmp_[3][3], 0.0);

  in_.std_formula = 0;
  in_.cmp_formula = 1;
  ASSERT_TRUE(ComputeDeltaEChartGrids(in_, cmp_, std_));
  for (const auto& row : cmp_)
    for (const double v : row) ASSERT_TRUE(std::isfinite(v));
  // Page DE keeps Audi 2000's judgement 0, 1 or 2 as heights.
  in_.page = kPageDeltaE;
  in_.std_formula = 5;
  ASSERT_TRUE(ComputeDeltaEChartGrids(in_, cmp_, std_));
  for (const auto& row : std_)
    for (const double v : row) ASSERT_TRUE(v == 0.0 || v == 0.2 || v == 0.4) << v;
}

}  // namespace
}  // namespace gui::tolerance
