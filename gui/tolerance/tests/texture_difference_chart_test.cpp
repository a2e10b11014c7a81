// The Option page's texture-difference chart: its target, its grid in both scales and its
// texts.

#include "gui/tolerance/texture_difference_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/texture_difference.h"
#include "core/data/settings_block.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::tolerance {
namespace {

// Follows the texture-difference chart from its parameters to its pixels. Flop and section fix a
// target, the grid holds the texture difference of samples around that target, the chart
// description adds texts and ticks, and DrawSurfaceMapChart paints it through the colour ramp. The
// fixture sets core::DeltaEVariant to 3 for each test and restores it. Its grid starts at zero,
// and tests that look only at texts pass it on unfilled.
class TextureDifferenceChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    variant_ = core::DeltaEVariant;
    core::DeltaEVariant = 3;  // the Option page's edition
  }
  void TearDown() override { core::DeltaEVariant = variant_; }
  int variant_ = 0;
  graphs::SurfaceGrid grid_{};
};

TEST_F(TextureDifferenceChartTest, TheFlopMovesTheTargetAndTheSectionSetsTheGraininessOffset) {
  struct Case {
    float flop, section;
    // The flop moves Sa and Si by 20 a unit in opposite directions: 1 gives 50 and 10, -1 gives 10
    // and 50. The section gives a graininess offset of (section - 50) / 10, so 80 gives 3.
    double sa, si, dg;
  } cases[] = {{0, 50, 30, 30, 0}, {1, 50, 50, 10, 0}, {-1, 50, 10, 50, 0}, {0, 80, 30, 30, 3}};
  for (const Case& c : cases) {
    const TextureChartTarget t = TextureChartTargetOf({c.flop, c.section, false});
    EXPECT_DOUBLE_EQ(t.sa, c.sa);
    EXPECT_DOUBLE_EQ(t.si, c.si);
    EXPECT_DOUBLE_EQ(t.g, 30);
    EXPECT_DOUBLE_EQ(t.dg, c.dg);
  }
  const graphs::SurfaceMapChart chart = TextureDifferenceChart({}, grid_);
  EXPECT_EQ(chart.parameters, (std::vector<std::string>{"Sa:30.00", "Si:30.00", " G:30.00", "DG: 0.00"}));
}

TEST_F(TextureDifferenceChartTest, TheGridHoldsTheDifferenceFromTheTargetInEitherScale) {
  TextureChartInput in{0.5f, 60, false};
  ComputeTextureDifferenceGrid(in, grid_);
  const TextureChartTarget t = TextureChartTargetOf(in);
  for (auto [r, c] : {std::pair{0, 0}, {20, 20}, {7, 33}, {40, 40}}) {
    // Rows step Si and columns Sa by 0.5, with the target in the middle cell [20][20]. Here flop
    // 0.5 puts it at Si 20, Sa 40, and section 60 raises the sample's G to 31. Cell [7][33] is
    // therefore Si 13.5, Sa 46.5.
    const double d = core::TextureDifference({t.si, t.sa, 30}, {t.si + (r - 20) / 2.0, t.sa + (c - 20) / 2.0, 31}, 0);
    EXPECT_NEAR(grid_[r][c], d, 1e-5) << r << ", " << c;
  }
  // The target itself at offset 0: nothing in Linear, 0 (at or below 0.1) in Log.
  in = {0, 50, false};
  ComputeTextureDifferenceGrid(in, grid_);
  EXPECT_EQ(grid_[20][20], 0.0);
  in.log_scale = true;
  ComputeTextureDifferenceGrid(in, grid_);
  // Log stores log10(d) + 1, which reaches 0 at d = 0.1. Smaller differences are held at 0, since
  // the logarithm of 0 is not finite.
  EXPECT_EQ(grid_[20][20], 0.0);
  const double far = core::TextureDifference({30, 30, 30}, {40, 40, 30}, 0);
  // Below that limit the cell would hold 0 and the formula on the next line would not apply.
  ASSERT_GT(far, 0.1);
  EXPECT_NEAR(grid_[40][40], std::log10(far) + 1, 1e-5);
}

TEST_F(TextureDifferenceChartTest, LogChangesTheValueAndBarTextsAndAddsItsCaption) {
  auto texts = [&](bool log) {
    const graphs::SurfaceMapChart chart = TextureDifferenceChart({0, 50, log}, grid_);
    std::vector<std::string> t;
    // The value axis is picked out by its x position, 415. Both scales span the same heights 0 to
    // 2, labelled 0.0 to 2.0 in Linear and -1.0 to 1.0 in Log.
    for (const auto& l : chart.labels)
      if (l.x == 415) t.push_back(l.text);
    return std::pair{t, chart.bar_ticks};
  };
  const auto [linear_values, linear_bar] = texts(false);
  const auto [log_values, log_bar] = texts(true);
  EXPECT_EQ(linear_values.front(), " 0.0");
  EXPECT_EQ(linear_values.back(), " 2.0");
  EXPECT_EQ(log_values.front(), "-1.0");
  EXPECT_EQ(log_values.back(), "Log");
  EXPECT_EQ(linear_bar.front(), " 2.0");
  EXPECT_EQ(linear_bar.back(), " 0.0");
  EXPECT_EQ(log_bar.front(), " 1.0");
  EXPECT_EQ(log_bar.back(), "-1.0");
}

// The map's sub-cells are placed down from its top: the lowest sub-cell of the first cell row
// covers pixel rows 517-519 (20 + floor(497.5) to 520; 519 lies under the map's frame), the
// next one 515-516.
TEST_F(TextureDifferenceChartTest, MapSubCellsArePlacedDownFromTheMapsTop) {
  for (auto& row : grid_) row.fill(0.0);
  // The ramp index is 300 times the value, so 0.5 gives 150 and the next row's 1.5 gives 450. The
  // rows must differ, or the edge between the lowest sub-cell and the one above it would not show
  // in the pixels.
  grid_[0].fill(0.5);  // ramp index 150
  grid_[1].fill(1.5);
  platform::gfx::Image image = platform::gfx::Image::Create(1300, 560);
  {
    platform::gfx::Canvas dc(image);
    graphs::DrawSurfaceMapChart(dc, {0, 0, 1300, 560}, TextureDifferenceChart({0, 50, false}, grid_));
  }
  const platform::gfx::Color lowest = graphs::TextureColourRamp(150);
  for (int y : {517, 518}) EXPECT_EQ(image.GetPixel(631, y), lowest) << y;
  EXPECT_NE(image.GetPixel(631, 516), lowest);
}

TEST(TextureColourRamp, RunsToWhiteAtOneThenJumpsToGreen) {
  using platform::gfx::RGB;
  EXPECT_EQ(graphs::TextureColourRamp(0), RGB(0, 0, 0));
  EXPECT_EQ(graphs::TextureColourRamp(150), RGB(0, 125, 250));
  EXPECT_EQ(graphs::TextureColourRamp(290), RGB(225, 250, 250));
  // Index 300 is a difference of exactly 1. The ramp breaks off there from near white to green, so
  // values on either side of 1 are easy to tell apart; index 600 is the value 2, the top of the
  // Linear scale.
  EXPECT_EQ(graphs::TextureColourRamp(300), RGB(0, 180, 0));
  EXPECT_EQ(graphs::TextureColourRamp(450), RGB(250, 250, 0));
  EXPECT_EQ(graphs::TextureColourRamp(590), RGB(110, 54, 18));
  EXPECT_EQ(graphs::TextureColourRamp(600), RGB(100, 40, 20));
}

}  // namespace
}  // namespace gui::tolerance
