// The tolerance editor's Simulation page: the ratio of two formulas' weighting terms over a
// colour plane, its scales and its views.

#include "gui/tolerance/simulation_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/colour/delta_e.h"
#include "core/data/state/graph_view_state.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "platform/gfx/canvas.h"

namespace gui::tolerance {
namespace {

namespace gfx = platform::gfx;

// Checks the Simulation page in two stages: ComputeSimulationGrid turns the input into heights,
// and SimulationChart turns input, heights and view into a chart description with its layout,
// marks, labels and ticks. The fixture holds one input, one grid and one value per geometry, and a
// test changes the input and calls Grid() again when it needs new heights. Expected heights come
// from the weighting terms that core::ColourDifferenceCore writes to its third argument. Nothing
// is painted here.
class SimulationChartTest : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    for (int g = 0; g < 5; ++g) lab_[g] = {60.0 - 8 * g, -10.0 + g, -30.0 + 4 * g};
    // The input refers to lab_ and holds no copy, so a test can still change the colours after
    // SetUp.
    in_.target_lab = lab_;
    in_.geometry_count = 5;
  }
  // Fills grid_ and values_ together from the input as it stands. The reference is to the
  // fixture's one grid, which the next call overwrites.
  const graphs::SurfaceGrid& Grid() {
    ComputeSimulationGrid(in_, grid_, values_);
    return grid_;
  }
  static std::vector<std::string> Texts(const graphs::SurfaceMapChart& c) {
    std::vector<std::string> t;
    for (const auto& l : c.labels) t.push_back(l.text);
    return t;
  }

  core::ColourTriple lab_[10]{};
  SimulationChartInput in_;
  graphs::SurfaceGrid grid_{};
  double values_[10]{};
};

TEST_F(SimulationChartTest, OneFormulaAgainstItselfIsFlatAtTheScalesUnit) {
  struct Case {
    int formula, term;
    bool log;
    // Equal formulas give a ratio of 1, stored as 0.4 for a single term and as 0.1 for term 3, all
    // terms together. In Log the logarithm is 0 and is stored as 1, which keeps ratios down to 0.1
    // at or above the floor.
    double value;
  } cases[] = {{1, 0, false, 0.4}, {2, 2, false, 0.4}, {3, 3, false, 0.1}, {1, 1, true, 1.0}, {5, 0, false, 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "formula " << c.formula << " term " << c.term);
    in_.ref_formula = in_.cmp_formula = c.formula;
    in_.term = c.term;
    in_.log_scale = c.log;
    // Grid() runs once, before the first row is visited, and also fills the values_ checked after
    // this loop.
    for (const auto& row : Grid())
      for (double v : row) ASSERT_NEAR(v, c.value, 1e-6);
    for (int g = 0; g < 5; ++g) EXPECT_NEAR(values_[g], c.value, 1e-6);
  }
}

TEST_F(SimulationChartTest, TheGridHoldsTheComparedTermOverTheReferenceTimesTheFactors) {
  // CIE 1976 has no terms: its chart shows the factors alone.
  in_.ref_formula = in_.cmp_formula = 0;
  in_.term = 3;
  // Term 3 multiplies the three factors: 2 x 1.5 x 0.5 = 1.5, and at 0.1 a unit that is 0.15. The
  // grid is flat here, so one cell is enough.
  in_.weights[0] = 2, in_.weights[1] = 1.5f, in_.weights[2] = 0.5f;
  EXPECT_NEAR(Grid()[7][30], 0.15, 1e-6);

  // A formula's term against CIE 1976 at a* = 5i - 100, b* = 5j - 80, L* = 50 + 1: CMC's
  // lightness, CIEDE2000's hue and lightness (the neutral point (20, 16) among them), CIE
  // 1994's chroma.
  in_.weights[0] = in_.weights[1] = in_.weights[2] = 1;
  for (auto [formula, term] : {std::pair{1, 0}, {3, 2}, {3, 0}, {2, 1}}) {
    SCOPED_TRACE(::testing::Message() << "formula " << formula << " term " << term);
    // The reference is still CIE 1976, whose terms count as 1, so the ratio is the compared term
    // itself.
    in_.cmp_formula = formula;
    in_.term = term;
    Grid();
    // The column i runs along a* and the row j along b*, hence grid_[j][i]: (33, 5) is a* 65, b*
    // -55.
    for (auto [i, j] : {std::pair{0, 0}, {20, 16}, {33, 5}, {40, 40}, {7, 29}}) {
      const core::ColourTriple colour{51, 5.0 * i - 100, 5.0 * j - 80};
      core::ColourTriple w{};
      core::ColourDifferenceCore(colour, colour, w, formula, 0, 45);
      EXPECT_NEAR(grid_[j][i], static_cast<float>(0.4 * w[term]), 1e-6) << i << ", " << j;
    }
  }
  in_.cmp_formula = 1;
  // In L*-C* the grid runs over L* = 3i, C* = 3j at the section's hue.
  in_.plane = 1;
  in_.section = 90;
  in_.term = 1;
  Grid();
  // Column 10 is L* 30 and row 9 is C* 27, so at hue 90 the colour lies on the b* axis. The sample
  // is one unit lighter, as on the other plane.
  core::ColourTriple sample{31, 0, 27}, standard{30, 0, 27}, w{};
  // With pi cut to seven decimals the cosine leaves an a* of about 7e-7 instead of 0.
  sample[1] = standard[1] = 27 * std::cos(90 * 3.1415926 / 180);
  core::ColourDifferenceCore(sample, standard, w, 1, 0, 45);
  EXPECT_NEAR(grid_[9][10], static_cast<float>(0.4 * w[1]), 1e-6);
}

TEST_F(SimulationChartTest, ViewsPlaceTheirPartsAndTheTargetIsMarkedOnRequest) {
  in_.cmp_formula = 2;
  Grid();
  gfx::Image picture = gfx::Image::Create(40, 30);
  struct Case {
    int view, plot;
    bool map, picture;
  } cases[] = {{0, 1, true, false}, {1, 1, false, true}, {2, 0, true, true}, {3, 2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    // Every view is offered the picture, so a null one in view 0 is the view's own choice.
    const graphs::SurfaceMapChart chart = SimulationChart(in_, grid_, values_, c.view, true, &picture);
    EXPECT_EQ(chart.layout.plot, c.plot);
    EXPECT_EQ(chart.layout.map, c.map);
    EXPECT_EQ(chart.picture != nullptr, c.picture);
    EXPECT_EQ(chart.marks.size(), 10u) << "a pair of circles a geometry";
  }
  EXPECT_TRUE(SimulationChart(in_, grid_, values_, 0, false, nullptr).marks.empty());
  EXPECT_EQ(SimulationChart(in_, grid_, values_, 3, false, nullptr).layout.map_scale, 0.5);
}

// The zero lines of the a*-b* plane lie where a colour of b* 0 and a* 0 stands.
TEST_F(SimulationChartTest, TheZeroLinesCrossAtTheNeutralColour) {
  for (auto& lab : lab_) lab = {50, 0, 0};
  Grid();
  const graphs::SurfaceMapChart chart = SimulationChart(in_, grid_, values_, 0, true, nullptr);
  ASSERT_TRUE(chart.layout.zero_axes);
  // Stops the test here, since marks[0] must not be read from an empty list.
  ASSERT_FALSE(chart.marks.empty());
  EXPECT_DOUBLE_EQ(chart.marks[0].x, chart.layout.zero_x);
  EXPECT_DOUBLE_EQ(chart.marks[0].y, 200.0);
}

TEST_F(SimulationChartTest, ScalesByPlaneAndValueScale) {
  Grid();
  std::vector<std::string> t = Texts(SimulationChart(in_, grid_, values_, 0, false, nullptr));
  EXPECT_NE(std::find(t.begin(), t.end(), "   C/S  "), t.end());
  // At 0.4 a unit a ratio of 5 has the height 2. In Log the labels -1.0 and 1.0 belong to the
  // heights 0 and 2, because 1 is added to the logarithm.
  EXPECT_NE(std::find(t.begin(), t.end(), " 5.0"), t.end()) << "0.5 a step for one term";
  // The grid is not computed again for the new scale or plane: this test reads labels, ticks and
  // layout, not heights.
  in_.log_scale = true;
  t = Texts(SimulationChart(in_, grid_, values_, 0, false, nullptr));
  EXPECT_NE(std::find(t.begin(), t.end(), "Log(C/S)"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "-1.0"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), " 1.0"), t.end());

  in_.plane = 1;
  const graphs::SurfaceMapChart lc = SimulationChart(in_, grid_, values_, 0, false, nullptr);
  EXPECT_FALSE(lc.layout.zero_axes);
  EXPECT_EQ(lc.map_x_ticks.size(), 13u);
  EXPECT_EQ(lc.map_x_ticks.front(), "   0");
  EXPECT_EQ(lc.map_y_ticks.back(), "   0");
  // C* from 120 to 0 along one edge, L* from 120 to 10 along the other.
  int c_labels = 0, l_labels = 0;
  // Labels are told apart by edge and offset alone, so the axis captions at the same place are
  // left out by their text. Steps of 10 give 13 labels from 120 to 0, and 12 where the 0 is
  // omitted.
  for (const auto& l : lc.labels) {
    if (l.x == 400 && l.dx == 0 && l.text != "C*") ++c_labels;
    if (l.y == 400 && l.dx == -10 && l.text != "L*") ++l_labels;
  }
  EXPECT_EQ(c_labels, 13);
  EXPECT_EQ(l_labels, 12);
}

// The letter counts from A by formula and the digit is the term plus one, so formula 3 with term 1
// gives D2. Formula 6 is past the last letter F and has no path.
TEST(SimulationPicture, LetterByFormulaDigitByTerm) {
  EXPECT_EQ(SimulationPicturePath(3, 1), "C:\\Corvane\\Information\\Graph\\D2.bmp");
  EXPECT_EQ(SimulationPicturePath(0, 0), "C:\\Corvane\\Information\\Graph\\A1.bmp");
  EXPECT_EQ(SimulationPicturePath(5, 3), "C:\\Corvane\\Information\\Graph\\F4.bmp");
  EXPECT_EQ(SimulationPicturePath(6, 0), "");
}

}  // namespace
}  // namespace gui::tolerance
