// The 3D views' core: depth order, limits, the tolerance graph's scale and panels, the
// view bars of each window and the wheel's perspective.

#include "gui/database/scatter_view_core.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_view_state.h"
#include "gui/database/detail_item.h"
#include "gui/graphs/view3d_settings.h"
#include "platform/ui/styles.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;

// The twenty depth buckets, each exchange-sorted, read back from the deepest.
void BucketOracle(std::vector<float>& depth, std::vector<std::int16_t>& order) {
  const float lo = *std::min_element(depth.begin(), depth.end());
  float hi = *std::max_element(depth.begin(), depth.end());
  // Equal depths leave no range to divide by, so the creation order stands.
  if (!(lo < hi)) return;
  // Widening the range keeps the deepest point inside the last bucket: for depths 0 to 10, 10 /
  // 10.1 * 20 is 19.8, bucket 19, where an unwidened range would give 20, past the end.
  hi += 0.1f;
  std::vector<std::vector<std::pair<float, std::int16_t>>> buckets(20);
  for (std::size_t i = 0; i < depth.size(); ++i)
    buckets[static_cast<std::size_t>((depth[i] - lo) / (hi - lo) * 20)].push_back({depth[i], order[i]});
  std::size_t k = 0;
  for (int b = 19; b >= 0; --b) {
    auto& v = buckets[static_cast<std::size_t>(b)];
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
      for (std::size_t j = i + 1; j < v.size(); ++j)
        if (v[j].first > v[i].first) std::swap(v[i], v[j]);
    // The buckets hold copies, so both inputs can be overwritten in place, each depth staying with
    // its point.
    for (const auto& [d, o] : v) depth[k] = d, order[k] = o, ++k;
  }
}

std::vector<std::int16_t> Creation(std::size_t n) {
  std::vector<std::int16_t> o(n);
  // The indices are 16-bit, so n must not pass 32768; the largest used here is 3000.
  std::iota(o.begin(), o.end(), std::int16_t{0});
  return o;
}

TEST(ScatterDepthOrder, ExchangeSortUpToOneThousandKeepsItsTieOrder) {
  std::vector<float> d = {1, 1, 2};
  auto o = Creation(3);
  OrderByDepth(d, o);
  // The deeper point passes the first tie and leaves the ties reversed.
  EXPECT_EQ(o, (std::vector<std::int16_t>{2, 1, 0}));
  // Depths and indices are permuted together: d[k] remains the depth of point o[k].
  EXPECT_EQ(d, (std::vector<float>{2, 1, 1}));
}

TEST(ScatterDepthOrder, AboveOneThousandMatchesTheBucketsForDistinctDepths) {
  for (std::size_t n : {std::size_t{1001}, std::size_t{3000}}) {
    std::vector<float> d(n);
    // 10007 is prime and larger than n, so no remainder repeats. Distinct depths are needed
    // because the oracle may reverse ties, while the sort under test keeps them in creation order,
    // as the next test shows.
    for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<float>((i * 7919) % 10007) * 0.37f;  // distinct
    auto o = Creation(n);
    auto od = d;
    auto oo = o;
    BucketOracle(od, oo);
    OrderByDepth(d, o);
    EXPECT_EQ(o, oo) << n;
    EXPECT_EQ(d, od) << n;
  }
}

TEST(ScatterDepthOrder, AboveOneThousandEqualDepthsKeepCreationOrder) {
  std::vector<float> all_equal(1001, 5.0f);
  auto o = Creation(1001);
  OrderByDepth(all_equal, o);
  EXPECT_EQ(o, Creation(1001));

  // Two depths, interleaved: the deeper half first, each half in creation order.
  std::vector<float> d(2000);
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = i % 2 ? 9.0f : 3.0f;
  auto o2 = Creation(2000);
  OrderByDepth(d, o2);
  // Odd indices are the deeper ones: k = 3 expects point 7 in the first half and point 6 at place
  // 1003.
  for (std::size_t k = 0; k < 1000; ++k) {
    EXPECT_EQ(o2[k], static_cast<std::int16_t>(2 * k + 1));
    EXPECT_EQ(o2[1000 + k], static_cast<std::int16_t>(2 * k));
  }
}

TEST(ScatterLimits, ItemsAndAllGeometries) {
  // The limit itself is still accepted; one more is refused.
  EXPECT_FALSE(ScatterLimitMessage(20000));
  EXPECT_EQ(ScatterLimitMessage(20001).value_or(""),
            "Total Data Number is 20001 and bigger than 20000. Please search and select display item again.");
  EXPECT_FALSE(AllGeometriesLimitMessage(10, 2000));
  EXPECT_EQ(AllGeometriesLimitMessage(10, 2001).value_or(""), "This function support less 2000 data.");
  // The quoted limit is 20000 divided by the geometries in whole numbers: 20000 / 3 gives 6666.
  EXPECT_EQ(AllGeometriesLimitMessage(3, 7000).value_or(""), "This function support less 6666 data.");
}

TEST(ToleranceGraph, ScaleStepsAndRadius) {
  struct Case {
    double m, s;
  };
  // A value equal to a step moves on to the next one, as 0.1 to 0.25 and 1 to 2.5. Negative values
  // take the smallest scale, and those from 100 up stay at 100.
  for (const Case c : {Case{0, 0.1}, Case{0.1, 0.25}, Case{0.99, 1}, Case{1, 2.5}, Case{99.9, 100}, Case{100, 100},
                       Case{150, 100}, Case{-3, 0.1}})
    EXPECT_DOUBLE_EQ(ToleranceGraphScale(c.m), c.s) << c.m;
  // A full scale is 1000 units: 1 / 2.5 * 1000 = 400. The next case shows that a value beyond the
  // largest scale is not clamped: 150 / 100 * 1000 = 1500.
  EXPECT_DOUBLE_EQ(ToleranceGraphUnits(1.0, ToleranceGraphScale(1.0)), 400.0);
  EXPECT_DOUBLE_EQ(ToleranceGraphUnits(150.0, ToleranceGraphScale(150.0)), 1500.0);
}

TEST(ToleranceGraph, MultiPanels) {
  struct Case {
    int current, count, first, shown, framed;
  };
  // Fewer than six geometries start at 0; an index past the list is held to its last.
  for (const Case c : {Case{7, 10, 4, 6, 3}, Case{2, 10, 2, 6, 0}, Case{3, 10, 3, 6, 0}, Case{4, 10, 4, 6, 0},
                       Case{3, 4, 0, 4, 3}, Case{0, 1, 0, 1, 0}, Case{12, 10, 4, 6, 5}}) {
    // Six panels of ten can start at 4 at the latest, so geometry 7 gives first 4 and framed 7 - 4
    // = 3. Index 12 is held to 9 and framed at 5.
    const MultiPanels p = MultiPanelsFor(c.current, c.count);
    EXPECT_EQ(p.first, c.first) << c.current << "/" << c.count;
    EXPECT_EQ(p.shown, c.shown) << c.current << "/" << c.count;
    EXPECT_EQ(p.framed, c.framed) << c.current << "/" << c.count;
  }
}

class ViewBars : public ::testing::Test {
 protected:
  void SetUp() override {
    // The view state is global, so it is reset before each test to keep one test's angles and
    // offsets out of the next.
    core::View3DState = {};
    core::ResetScatterViewStateForTests();
  }
};

TEST_F(ViewBars, AnglesClampAtTheirEnds) {
  for (auto w : {View3DWindow::kCoordinate, View3DWindow::kDifference, View3DWindow::kTolerance}) {
    auto s = StepViewBar(w, kBarTurn, ui::SB_LINEDOWN, 720, 0);
    ASSERT_TRUE(s.handled);
    EXPECT_EQ(s.position, 720);
    ApplyViewBar(w, kBarTurn, s.position);
    // The turn bar runs from 0 to 720 and stands 405 above the angle: 720 - 405 = 315, and
    // position 0 gives -405.
    EXPECT_EQ(core::View3DState.turnAngle, 315);
    EXPECT_EQ(StepViewBar(w, kBarTurn, ui::SB_BOTTOM, 3, 0).position, 720);
    s = StepViewBar(w, kBarTurn, ui::SB_LINEUP, 0, 0);
    EXPECT_EQ(s.position, 0);
    ApplyViewBar(w, kBarTurn, s.position);
    EXPECT_EQ(core::View3DState.turnAngle, -405);
  }
  // The tolerance view's own vertical bar is offset by 345.
  ApplyViewBar(View3DWindow::kTolerance, kBarTilt, 360);
  EXPECT_EQ(core::View3DState.tiltAngle, 15);
  ApplyViewBar(View3DWindow::kCoordinate, kBarTilt, 360);
  // The coordinate view subtracts 360 instead, so the same position means a tilt of 0 here and 15
  // in the tolerance view.
  EXPECT_EQ(core::View3DState.tiltAngle, 0);
  ApplyViewBar(View3DWindow::kCoordinate, kBarMagnification, 250);
  // The magnification bar counts hundredths: 250 is a scale of 2.5.
  EXPECT_EQ(core::View3DState.scaleZ, 2.5);
}

TEST_F(ViewBars, OffsetsStopAtEachWindowsLimit) {
  // In the coordinate view both zoom choices end at 1500, and a further page step stays there.
  for (int zoom : {0, 9}) {
    core::ScatterZoomX = zoom;
    auto s = StepViewBar(View3DWindow::kCoordinate, kBarOffsetX, ui::SB_PAGEDOWN, 1495, 0);
    EXPECT_EQ(s.position, 1500);
    EXPECT_EQ(StepViewBar(View3DWindow::kCoordinate, kBarOffsetX, ui::SB_PAGEDOWN, s.position, 0).position, 1500);
  }
  core::ScatterZoomX = 3;  // visible width 1000
  // The difference view's limit is the 2000-unit axis less the visible width: 2000 - 1000 = 1000,
  // so a page step from 995 is cut short.
  EXPECT_EQ(StepViewBar(View3DWindow::kDifference, kBarOffsetX, ui::SB_PAGEDOWN, 995, 0).position, 1000);
  EXPECT_EQ(StepViewBar(View3DWindow::kDifference, kBarOffsetX, ui::SB_BOTTOM, 0, 0).position, 1000);
  core::ScatterZoomY = 42;  // a damaged choice is taken as the narrowest
  // The narrowest width is 200, hence 2000 - 200 = 1800.
  EXPECT_EQ(OffsetLimit(View3DWindow::kDifference, 1), 1800);
  ApplyViewBar(View3DWindow::kDifference, kBarOffsetX, 1000);
  EXPECT_EQ(core::ScatterOffsetX, 1000);
  // Bars a window does not own are not handled.
  EXPECT_FALSE(StepViewBar(View3DWindow::kTolerance, kBarOffsetX, ui::SB_LINEDOWN, 0, 0).handled);
  EXPECT_FALSE(StepViewBar(View3DWindow::kCoordinate, kBarListTop, ui::SB_LINEDOWN, 0, 0).handled);
  // The list bar belongs to the tolerance view and ends at 99, which a page step from 95 would
  // pass.
  EXPECT_EQ(StepViewBar(View3DWindow::kTolerance, kBarListTop, ui::SB_PAGEDOWN, 95, 0).position, 99);
}

TEST_F(ViewBars, EndScrollRedrawsExceptInTheCoordinateView) {
  // The end of a scroll leaves the position as it was; the windows differ in whether they ask for
  // a redraw.
  EXPECT_FALSE(StepViewBar(View3DWindow::kCoordinate, kBarTurn, ui::SB_ENDSCROLL, 10, 0).redraw);
  EXPECT_TRUE(StepViewBar(View3DWindow::kDifference, kBarTurn, ui::SB_ENDSCROLL, 10, 0).redraw);
  EXPECT_EQ(StepViewBar(View3DWindow::kTolerance, kBarTurn, ui::SB_ENDSCROLL, 10, 0).position, 10);
}

TEST(ViewWheel, PerspectiveScalesAndDistances) {
  struct Case {
    int p;
    double scale, distance;
  };
  // Position 200 is the neutral one, with scale 1 and distance 6000. The tolerances below are half
  // a unit of the last decimal given, five decimals for scales and two for distances.
  for (const Case c : {Case{0, 0.81225, 1889.88}, Case{200, 1.0, 6000.0}, Case{400, 1.12935, 45562.5}}) {
    EXPECT_NEAR(graphs::PerspectiveScale(c.p), c.scale, 5e-6) << c.p;
    EXPECT_NEAR(graphs::PerspectiveDistanceNear(c.p), c.distance, 5e-3) << c.p;
  }
}

struct FakePopup {
  int index;
  int ItemIndex() const { return index; }
};

TEST(DetailPopups, OnePerItemAndClosedOnesAreDropped) {
  DetailPopupList<FakePopup> list;
  EXPECT_FALSE(list.IsOpen(3));
  // The list takes ownership, and the returned reference is used after a second Add, so a pop-up
  // must not move when the list grows.
  FakePopup& three = list.Add(std::make_unique<FakePopup>(FakePopup{3}));
  list.Add(std::make_unique<FakePopup>(FakePopup{5}));
  EXPECT_TRUE(list.IsOpen(3));
  three.index = -1;  // closed by its Return
  EXPECT_FALSE(list.IsOpen(3));
  EXPECT_EQ(list.size(), 1u);

  DetailItem hit{kSourceDatabaseHits, 2, false, 1, 7, 0};
  EXPECT_TRUE(ItemIsDatabaseEntry(hit));
  // Each copy differs from the hit in one field, showing that the target flag or another source is
  // enough by itself to stop an item counting as a database entry.
  DetailItem target = hit;
  target.target = true;
  DetailItem measured = hit;
  measured.source = kSourceMeasuredList;
  EXPECT_FALSE(ItemIsDatabaseEntry(target));
  EXPECT_FALSE(ItemIsDatabaseEntry(measured));
}

}  // namespace
}  // namespace gui::database
