// The graph page's axis and view controls: the thumb mappings by scale kind, typed values,
// the sequence ranges, the view presets, and the page's bars, edits and "A"/"F" buttons.

#include "gui/gonio/axis_controls.h"

#include <gtest/gtest.h>

#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/graph_view_state.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/measure_var_dialog.h"
#include "gui/gonio/tests/window_settings.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

TEST(GonioAxisControls, ThumbsMapToStartsAndDeltasByScaleKind) {
  ResetGraphAxisTable();
  struct Case {
    int kind, axis, t;
    double start, delta;
  } const cases[] = {
      {0, 0, 0, -100, 1},     {0, 0, 1000, 100, 200},     {0, 0, 500, 0, 100.5},
      {3, 0, 0, 0, 0.01},     {3, 0, 1000, 0.65, 0.65},   {0, 2, 0, 0, 1},
      {0, 2, 500, 5000, 100}, {0, 2, 1000, 10000, 10000}, {14, 1, 500, 3, 3},
  };
  // On kind 0 the first axis spreads its delta evenly, so thumb 500 gives 1 + 199 / 2 = 100.5. The
  // third axis spreads it by powers of ten: over 1 to 10000 the same thumb gives 10^2 = 100.
  for (const Case& c : cases) {
    const GraphAxisRow* row = GraphAxisRowOf(c.kind);
    ASSERT_NE(row, nullptr);
    const AxisRange& r = row->axis[c.axis];
    EXPECT_NEAR(StartFromThumb(r, c.t), c.start, 1e-3) << c.kind << "/" << c.axis << " at " << c.t;
    // The tolerance grows with the expected delta because the cases run from 0.01 to 10000; a
    // fixed one would be too loose at one end or too tight at the other.
    EXPECT_NEAR(DeltaFromThumb(r, row->scale_kind[c.axis], c.t), c.delta, 1e-3 * c.delta) << c.kind << " at " << c.t;
  }
  const GraphAxisRow* lab = GraphAxisRowOf(0);
  // The inverse of the logarithmic mapping: log10(100) is 2 of the 4 decades, which is thumb 500.
  EXPECT_EQ(DeltaThumb(lab->axis[2], 2, 100), 500) << "a typed Z delta of 100";
  EXPECT_EQ(DeltaThumb(lab->axis[2], 2, 0), 0) << "no logarithm: the left end";
  EXPECT_EQ(StartThumb(lab->axis[0], 0), 500);
  EXPECT_EQ(GraphAxisRowOf(24), nullptr);
  // Typed text is rounded to two decimals, and text without a number reads as 0.
  EXPECT_FLOAT_EQ(TypedAxisValue("12.3456"), 12.35f);
  EXPECT_FLOAT_EQ(TypedAxisValue("abc"), 0.0f);
}

TEST(GonioAxisControls, SequenceAndSpectralKindsFollowTheInstrument) {
  ResetGraphAxisTable();
  // The first argument acts as a count, so the sequence kinds end at index 10 - 1 = 9; the second
  // arrives unchanged as the default delta. The table is shared, hence the reset at the end.
  InitSequenceAxisRanges(10, 30);
  for (int k : {11, 12, 13, 14}) EXPECT_EQ(GraphAxisRowOf(k)->axis[0].range_max, 9) << k;
  for (int k : {7, 8, 15, 16}) EXPECT_EQ(GraphAxisRowOf(k)->axis[0].default_delta, 30) << k;
  ResetGraphAxisTable();
}

TEST(GonioAxisControls, ViewPresetsByKind) {
  const auto tri8 = AreaViewPresetFor(8, ViewPresetButton::kTri);
  ASSERT_TRUE(tri8);
  EXPECT_EQ(tri8->view.tiltAngle, 15);
  EXPECT_EQ(tri8->view.turnAngle, -45);
  EXPECT_EQ(tri8->view.offsetX, -1500);
  EXPECT_EQ(tri8->view.viewerDistance, 15000);
  const auto tri1 = AreaViewPresetFor(1, ViewPresetButton::kTri);
  EXPECT_EQ(tri1->view.turnAngle, 105);
  EXPECT_EQ(tri1->view.offsetZ, -1000);
  EXPECT_EQ(AreaViewPresetFor(22, ViewPresetButton::kTri)->view.offsetZ, 0);
  const auto ab16 = AreaViewPresetFor(16, ViewPresetButton::kAb);
  EXPECT_EQ(ab16->view.turnAngle, 270);
  // The bar position is kept apart from the angle: a turn of 270 goes with the bar at 315.
  EXPECT_EQ(ab16->turn_bar, 315);
  EXPECT_EQ(AreaViewPresetFor(6, ViewPresetButton::kLb)->view.scaleZ, 1);
  EXPECT_FALSE(AreaViewPresetFor(0, ViewPresetButton::kLb));
}

class GraphPageAxesTest : public instruments::gonio_testing::GonioTest {};

TEST_F(GraphPageAxesTest, BarsFixTheAxisTypingKeepsTheFlagAndADefaults) {
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Driver page(dlg.graph_page());
    page.Choose(c1::kAreaCombo[0], 0);  // "CIE L*a*b* 2D" in area 1, the current area
    auto& s = core::AreaScaleSettings;
    EXPECT_EQ(s.scaleSpan[0][0], 200);
    EXPECT_EQ(s.scaleFixed[0][0], 0);
    EXPECT_TRUE(page.Enabled(c1::kDeltaBar[2]));
    // Thumb 0 is the low end of the delta range, which is 1 on this axis. Moving the bar also sets
    // the fixed flag, and the edit repeats the value in a field eight characters wide.
    page.Scroll(c1::kDeltaBar[0], ui::SB_THUMBPOSITION, 0);
    EXPECT_EQ(s.scaleSpan[0][0], 1);
    EXPECT_EQ(s.scaleFixed[0][0], 1);
    EXPECT_EQ(page.Text(c1::kDeltaEdit[0]), "    1.00");
    page.Click(c1::kAutoAxis[0]);
    EXPECT_EQ(s.scaleFixed[0][0], 0);
    EXPECT_EQ(s.scaleSpan[0][0], 200);
    page.Type(c1::kStartEdit[1], "12.3456");
    // The typed text is taken over when the edit loses the focus, and the edit is then rewritten
    // with the rounded value.
    page.Leave(c1::kStartEdit[1]);
    EXPECT_FLOAT_EQ(s.scaleStart[0][1], 12.35f);
    EXPECT_EQ(s.scaleFixed[0][1], 0) << "typing leaves the flag";
    EXPECT_EQ(page.Text(c1::kStartEdit[1]), "   12.35");
    page.Choose(c1::kAreaCombo[0], 23);  // "Histgram": no axes to set
    EXPECT_FALSE(page.Enabled(c1::kDeltaBar[0]));
    d.Screenshot("gonio_graph_page_axes.png");
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::gonio
