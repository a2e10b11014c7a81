#include "gui/graphs/stepped_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/graphs/edition_graph_window.h"
#include "gui/graphs/enlarged_graph_painters.h"

namespace gui::graphs {
namespace {

TEST(SteppedScaleTest, IntervalEdgesPickTheUpperStep) {
  const struct {
    double m;
    double shown;  // the full scale chosen; -1 for the fallback
  } cases[] = {{0.5, 1},     {1.0, 1},  {1.0001, 2}, {49.9, 50},  {50.0, 50}, {50.01, 80},
               {100.0, 100}, {0.0, -1}, {-3.0, -1},  {100.5, -1}, {NAN, -1}};
  for (const auto& c : cases) {
    const int i = SteppedScaleIndex(kPlaneScaleSteps, c.m, -1);
    EXPECT_EQ(i < 0 ? -1.0 : kPlaneScaleSteps[i], c.shown) << c.m;
  }
}

// A rule searches only its brackets, with the upper edge in or out as it says.
TEST(SteppedScaleTest, ARuleLimitsTheBracketsAndTheUpperEdge) {
  constexpr double kTable[] = {0, 10, 20, 50, 100};
  const SteppedScaleRule inclusive{1, 2, 9, true}, exclusive{0, 3, 9, false};
  EXPECT_EQ(SteppedScaleIndex(kTable, 5.0, inclusive), 9) << "bracket 0 is not searched";
  EXPECT_EQ(SteppedScaleIndex(kTable, 20.0, inclusive), 2);
  EXPECT_EQ(SteppedScaleIndex(kTable, 60.0, inclusive), 9) << "bracket 3 is not searched";
  EXPECT_EQ(SteppedScaleIndex(kTable, 20.0, exclusive), 9) << "an edge lies in no open bracket";
  EXPECT_EQ(SteppedScaleIndex(kTable, 25.0, exclusive), 3);
  EXPECT_EQ(SteppedScaleIndex(kTable, 100.0, exclusive), 9);
  EXPECT_EQ(SteppedScaleIndex(kTable, 5.0, SteppedScaleRule{0, 40, 9, true}), 1) << "brackets past the table skipped";
}

TEST(SteppedScaleTest, ZoomIsClampedAndWrittenBack) {
  std::int32_t zoom = 5;
  EXPECT_EQ(ZoomScaleIndex(14, 16, zoom), 16);
  EXPECT_EQ(zoom, 2);
  zoom = -20;
  EXPECT_EQ(ZoomScaleIndex(3, 16, zoom), 1);
  EXPECT_EQ(zoom, -2);
  // The edition graph: two steps above the interval, 13 at most and when none holds m.
  EXPECT_EQ(EditionScaleIndex(50.0, 2, true), 13);
  EXPECT_EQ(EditionScaleIndex(4.5, 2, true), 6);
  EXPECT_EQ(EditionScaleIndex(0.0, 2, true), 13);
  EXPECT_EQ(EditionScaleIndex(0.5, 0, false), 3);
}

}  // namespace
}  // namespace gui::graphs
