// The 3D view host over a plain owner: where the mouse acts, coalesced drags, what an end of
// scrolling does by policy, the pop-up's copy data and where a double click shows the pop-up.

#include "gui/graphs/view3d_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "core/data/state/graph_view_state.h"
#include "platform/testkit/driver.h"

namespace gui::graphs {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

constexpr int kGraph = 2000;
// The three bars carry the host's own ids. The graph frame starts 10 dialog units in from the
// edges, so the client point (1,1) used by the tests lies outside it.
constexpr ui::ControlTemplate kOwnerControls[] = {
    {kGraph, ui::ControlKind::kFrame, "", 10, 10, 150, 120, ui::SS_BLACKFRAME},
    {kView3DBarHorizontal, ui::ControlKind::kScrollBar, "", 10, 140, 150, 10},
    {kView3DBarVertical, ui::ControlKind::kScrollBar, "", 170, 10, 10, 120, ui::SBS_VERT},
    {kView3DBarMagnification, ui::ControlKind::kScrollBar, "", 10, 155, 150, 10},
};
constexpr ui::DialogTemplate kOwnerTemplate{
    951, "Owner", 200, 180, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kOwnerControls};

// An owner that hands its bars and the pop-up's redraw message to its host.
class OwnerDlg : public ui::Dialog {
 public:
  OwnerDlg() : Dialog(kOwnerTemplate) {}
  // Borrowed, and set just while Run is active. The handlers check for null because the dialog can
  // exist without a host.
  View3DHost* host = nullptr;

  std::intptr_t OnRedraw(std::uintptr_t, std::intptr_t lparam) { return host ? host->ViewChanged(lparam) : 1; }
  void OnScroll(int code, int pos, ui::ScrollBar bar) {
    if (host) host->Scroll(code, pos, bar);
  }
  // Horizontal and vertical scroll messages share one handler, since the host tells the bars apart
  // by the ScrollBar passed along.
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<OwnerDlg>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                    {M::Message(kViewRedrawMessage, &OwnerDlg::OnRedraw),
                                     M::HScroll(&OwnerDlg::OnScroll), M::VScroll(&OwnerDlg::OnScroll)});
    return &map;
  }
};

class View3DHostTest : public ::testing::Test {
 protected:
  // The view state is global and would otherwise carry angles and scales from one test to the
  // next. The expected numbers rely on its defaults: the angle bars start at 360 and the
  // magnification bar at 100.
  void SetUp() override { core::View3DState = core::View3DStateRecord{}; }

  // Fields not set here keep the policy's defaults, and each test overrides just the one it
  // examines. Redraws are counted instead of painted.
  View3DHostPolicy Policy() {
    View3DHostPolicy p;
    p.over = [this](ui::Point pt) { return PointOverControl(owner_, kGraph, pt); };
    p.redraw = [this] { ++redraws_; };
    return p;
  }
  // Runs `script` with a host of `policy` created in the live owner.
  void Run(View3DHostPolicy policy, const std::function<void(testkit::Driver&, View3DHost&)>& script) {
    View3DHost host(owner_, std::move(policy));
    owner_.host = &host;
    // A failed ASSERT inside `script` returns from that function alone, so Destroy and EndDialog
    // still run and the modal loop ends. Destroy comes first, while the owner's window still
    // exists.
    testkit::RunModal(owner_, [&](testkit::Driver& d) {
      host.Create();
      script(d, host);
      host.Destroy();
      d.dialog().EndDialog(ui::IDCANCEL);
    });
    owner_.host = nullptr;
  }
  // The control reports its rectangle in screen coordinates, whereas the host's mouse calls take
  // points in the owner's client area.
  ui::Point InGraph(testkit::Driver& d, int dx, int dy) const {
    ui::Rect r = d.Control(kGraph).GetWindowRect();
    ui::Window(owner_).ScreenToClient(&r);
    return {r.left + dx, r.top + dy};
  }
  int Bar(testkit::Driver& d, int id) const { return d.Get<ui::ScrollBar>(id).GetScrollPos(); }

  OwnerDlg owner_;
  int redraws_ = 0;
};

TEST_F(View3DHostTest, MouseActsOnlyOverTheGraph) {
  auto policy = Policy();
  policy.wheel_distance = [](int) { return std::numeric_limits<double>::quiet_NaN(); };
  Run(policy, [&](testkit::Driver& d, View3DHost& host) {
    EXPECT_FALSE(host.LeftDown({1, 1}));
    EXPECT_FALSE(host.Wheel(120, {1, 1}));
    EXPECT_EQ(redraws_, 0);

    ASSERT_TRUE(host.LeftDown(InGraph(d, 5, 5)));
    // Ten pixels make one step, so 30 right and 20 down take the bars from 360 to 363 and 362. The
    // turn angle is the bar position less 405 (363 - 405 = -42), the tilt angle the position less
    // 360.
    host.Move(InGraph(d, 35, 25));  // three steps right, two down
    host.ButtonUp();
    EXPECT_EQ(Bar(d, kView3DBarHorizontal), 363);
    EXPECT_EQ(Bar(d, kView3DBarVertical), 362);
    EXPECT_EQ(core::View3DState.turnAngle, -42);
    EXPECT_EQ(core::View3DState.tiltAngle, 2);
    // Press, move and release together cost one redraw.
    EXPECT_EQ(redraws_, 1);
    EXPECT_FALSE(host.Dragging());

    // A distance rule answering NaN leaves the distance; the scales follow the perspective.
    const double distance = core::View3DState.viewerDistance;
    ASSERT_TRUE(host.Wheel(120, InGraph(d, 20, 20)));
    EXPECT_EQ(core::View3DState.viewerDistance, distance);
    EXPECT_NEAR(core::View3DState.scaleX, PerspectiveScale(210), 1e-12);
    EXPECT_EQ(redraws_, 2);
  });
}

TEST_F(View3DHostTest, CoalescedMovesRepaintOncePerPass) {
  auto policy = Policy();
  policy.coalesce_moves = true;
  Run(policy, [&](testkit::Driver& d, View3DHost& host) {
    ASSERT_TRUE(host.LeftDown(InGraph(d, 5, 5)));
    // Five moves of ten pixels each, from x = 5 to 55, turn the view by five steps: -45 + 5 = -40.
    for (int x = 15; x <= 55; x += 10) host.Move(InGraph(d, x, 5));
    EXPECT_EQ(redraws_, 0);
    EXPECT_EQ(core::View3DState.turnAngle, -40);  // the view moved with every step
    // The repaint waits in the message queue, so it is seen only once the messages are pumped.
    d.Pump();
    EXPECT_EQ(redraws_, 1);
    // The pop-up's own redraw request is not a coalesced move.
    EXPECT_EQ(host.ViewChanged(kMoveRepaint), 1);
    // No move is waiting after the pump, so kMoveRepaint is answered with 1 but paints nothing.
    // Another value, as in the next call, repaints at once.
    EXPECT_EQ(redraws_, 1);
    host.ViewChanged(1);
    EXPECT_EQ(redraws_, 2);
    host.ButtonUp();
  });
}

TEST_F(View3DHostTest, EndOfScrollingByPolicy) {
  using End = View3DHostPolicy::EndScroll;
  struct Case {
    End end;
    bool restored;  // the view is stored from the bar again
    int redraws;
  };
  for (const Case c : {Case{End::kIgnored, false, 0}, Case{End::kApplied, true, 0}, Case{End::kRedrawn, true, 1}}) {
    // SetUp runs once for the whole test, so the counter has to be cleared for each case.
    redraws_ = 0;
    auto policy = Policy();
    policy.end_scroll = c.end;
    Run(policy, [&](testkit::Driver& d, View3DHost&) {
      // Writing the state directly leaves the bar at 360, so the two disagree. If the end of
      // scrolling stores the view from the bar, 99 becomes 360 - 405 = -45; if it is ignored, 99
      // stays.
      core::View3DState.turnAngle = 99;
      d.Scroll(kView3DBarHorizontal, ui::SB_ENDSCROLL);
      EXPECT_EQ(core::View3DState.turnAngle, c.restored ? -45 : 99) << static_cast<int>(c.end);
      EXPECT_EQ(redraws_, c.redraws) << static_cast<int>(c.end);
    });
  }
}

TEST_F(View3DHostTest, BarsMoveTheViewAndAFilterSkipsUnchangedRedraws) {
  auto policy = Policy();
  int last = -1;
  // The exchange stores the new position and compares it with the previous one, whichever bar that
  // came from. The start value -1 matches no position used here, so the first scroll redraws.
  policy.scroll_redraws = [&](int, int position) { return std::exchange(last, position) != position; };
  Run(policy, [&](testkit::Driver& d, View3DHost& host) {
    d.Scroll(kView3DBarMagnification, ui::SB_PAGERIGHT);
    EXPECT_EQ(Bar(d, kView3DBarMagnification), 105);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleZ, 1.05);
    d.Scroll(kView3DBarVertical, ui::SB_LINEDOWN);
    EXPECT_EQ(core::View3DState.tiltAngle, 1);
    EXPECT_EQ(redraws_, 2);
    // The vertical bar has just moved to 361, so the same number from the horizontal bar counts as
    // unchanged. The filter holds back the redraw alone: the turn angle still becomes 361 - 405 =
    // -44.
    d.Scroll(kView3DBarHorizontal, ui::SB_THUMBTRACK, 361);  // the filter's last position: no redraw
    EXPECT_EQ(core::View3DState.turnAngle, -44);
    EXPECT_EQ(redraws_, 2);
    d.Scroll(kView3DBarHorizontal, ui::SB_RIGHT);
    EXPECT_EQ(core::View3DState.turnAngle, kAngleBarMax - 405);
    EXPECT_EQ(redraws_, 3);
    // Another control's bar is not the host's.
    EXPECT_FALSE(host.Scroll(ui::SB_LINEDOWN, 0, ui::ScrollBar(d.Control(kGraph))));
  });
}

TEST_F(View3DHostTest, CopyDataMovesTheOwnersBarsUnlessShort) {
  Run(Policy(), [&](testkit::Driver& d, View3DHost& host) {
    // Two integers are too few, so the whole message is dropped and the bar stays at its starting
    // 360.
    host.CopyData(ui::CopyData::OfInts(0, {400, 380}));
    EXPECT_EQ(Bar(d, kView3DBarHorizontal), 360);
    host.CopyData(ui::CopyData::OfInts(0, {400, 380, 150, 200}));
    EXPECT_EQ(Bar(d, kView3DBarHorizontal), 400);
    EXPECT_EQ(Bar(d, kView3DBarVertical), 380);
    EXPECT_EQ(Bar(d, kView3DBarMagnification), 150);
    // Moving the bars through copy data asks for no redraw through the policy.
    EXPECT_EQ(redraws_, 0);
  });
}

TEST_F(View3DHostTest, DoubleClickShowsThePopupAtTheCornerOrWhereItStands) {
  for (const bool placed : {true, false}) {
    auto policy = Policy();
    if (placed) policy.popup_corner = [] { return ui::Point{40, 30}; };
    Run(policy, [&](testkit::Driver& d, View3DHost& host) {
      ASSERT_NE(host.Popup(), nullptr);
      // The pop-up is parked, hidden, at a place other than the policy's corner, so the position
      // after the double click tells whether it was moved to (40,30) or left at (70,50).
      host.Popup()->SetWindowPos(ui::ZOrder::kTop, 70, 50, 0, 0, ui::SWP_NOSIZE | ui::SWP_HIDEWINDOW);
      EXPECT_FALSE(host.DoubleClick({1, 1}));
      EXPECT_FALSE(host.Popup()->IsWindowVisible());
      ASSERT_TRUE(host.DoubleClick(InGraph(d, 10, 10)));
      EXPECT_TRUE(host.Popup()->IsWindowVisible());
      const ui::Rect at = host.Popup()->GetWindowRect();
      EXPECT_EQ(at.left, placed ? 40 : 70) << placed;
      EXPECT_EQ(at.top, placed ? 30 : 50) << placed;
    });
  }
}

}  // namespace
}  // namespace gui::graphs
