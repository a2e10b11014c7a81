// Graph points placed on a printed page by origin and factor, and pens swapped by colour.

#include "gui/graphs/page_placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

TEST(PagePlacementTest, TruncatesBeforeOrAfterTheFactor) {
  struct Case {
    PagePlacement placement;
    double u, v;
    gfx::Point at;
  };
  const Case cases[] = {
      // Truncated first: positions move in steps of the factor.
      {{2, 3400, -4000, true}, 10.9, -10.9, {3420, -4020}},
      {{2, 3400, -4000, true}, 0.99, -0.99, {3400, -4000}},
      // Summed first, then truncated toward zero.
      {{3.5, 6200, -7500, false}, 10.9, -10.9, {6238, -7538}},
      {{1.2f, 1937.5f, -4933.3f, false}, 0.5, 0.5, {1938, -4932}},
  };
  for (const Case& c : cases) {
    gfx::Point p;
    ASSERT_TRUE(PlacePagePoint(c.placement, c.u, c.v, p)) << c.u;
    EXPECT_EQ(p, c.at) << c.u << " " << c.placement.truncate_first;
  }
  gfx::Point p;
  EXPECT_FALSE(PlacePagePoint({}, std::nan(""), 0, p));
  EXPECT_FALSE(PlacePagePoint({}, 0, INFINITY, p));
}

TEST(PagePlacementTest, SwapsOnlyTheNamedColour) {
  const PenSwap swaps[] = {{gfx::RGB(170, 170, 170), {gfx::PS_SOLID, 20, gfx::RGB(255, 100, 100)}}};
  EXPECT_EQ(SwappedPen(swaps, gfx::RGB(170, 170, 170)), (gfx::Pen{gfx::PS_SOLID, 20, gfx::RGB(255, 100, 100)}));
  EXPECT_EQ(SwappedPen(swaps, gfx::RGB(1, 2, 3)), (gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(1, 2, 3)}));
  EXPECT_EQ(SwappedPen({}, gfx::RGB(1, 2, 3)), (gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(1, 2, 3)}));
}

}  // namespace
}  // namespace gui::graphs
