// Where top-level windows open and how much of their client they show on a small screen.

#include "platform/ui/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/user_input.h"

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using ui::ControlKind;

namespace {

// One row of the table below: a request and the placement it must give. Rows fill the request by
// position: client size, what the frame adds to it, the usable area, the owner's rectangle (empty
// for no owner), an optional given position, whether the client keeps its size and so scrolls, and
// the scroll bar's thickness. Reordering its fields would change what the rows mean.
struct FitCase {
  const char* name;
  ui::FitRequest request;
  // Outer rectangle in screen coordinates, margins and scroll bars included: a 200x100 client with
  // margins of 10x40 takes 210x140.
  ui::Rect frame;
  // The part of the client left in view once margins and bars are taken off the frame.
  ui::Size view;
  bool scroll_x, scroll_y;
};

// Shared by the table and the live windows; the expected numbers further down are worked out from
// its 1000x700.
constexpr ui::Rect kArea{0, 0, 1000, 700};

TEST(FitWindow, PlacesAndFitsTopLevelWindows) {
  // One bar can force the other: a client of 1635x690 is too wide for 1000, the bar below makes it
  // 690 + 16 = 706 high, over 700, so a second bar comes and the view is 984x684. With room to
  // spare the bar adds to the frame instead: 400 + 16 = 416, centred on the owner's 250, runs from
  // 42 to 458.
  const FitCase cases[] = {
      {"fits: centred on its owner",
       {{200, 100}, {0, 0}, kArea, {100, 100, 500, 400}, {}, true, 16},
       {200, 200, 400, 300},
       {200, 100},
       false,
       false},
      {"no owner: centred on the area",
       {{200, 100}, {0, 0}, kArea, {}, {}, true, 16},
       {400, 300, 600, 400},
       {200, 100},
       false,
       false},
      {"owner at the right edge: moved left to lie inside",
       {{400, 100}, {0, 0}, kArea, {800, 0, 1000, 200}, {}, true, 16},
       {600, 50, 1000, 150},
       {400, 100},
       false,
       false},
      {"frame counted: title bar kept on the area",
       {{200, 100}, {10, 40}, {0, 30, 1000, 700}, {0, 0, 100, 60}, {}, true, 16},
       {0, 30, 210, 170},
       {200, 100},
       false,
       false},
      {"given position kept",
       {{200, 100}, {0, 0}, kArea, {100, 100, 500, 400}, ui::Point{5, 7}, true, 16},
       {5, 7, 205, 107},
       {200, 100},
       false,
       false},
      {"given position off the area: moved in",
       {{200, 100}, {0, 0}, kArea, {}, ui::Point{-50, 650}, true, 16},
       {0, 600, 200, 700},
       {200, 100},
       false,
       false},
      {"wider than the area: scrolls across, bar below",
       {{1635, 400}, {0, 0}, kArea, {100, 100, 500, 400}, {}, true, 16},
       {0, 42, 1000, 458},
       {1000, 400},
       true,
       false},
      {"the bar below makes it too tall as well",
       {{1635, 690}, {0, 0}, kArea, {}, {}, true, 16},
       {0, 0, 1000, 700},
       {984, 684},
       true,
       true},
      {"taller and wider than the area",
       {{1420, 830}, {8, 32}, {0, 0, 1366, 768}, {}, {}, true, 16},
       {0, 0, 1366, 768},
       {1342, 720},
       true,
       true},
      {"exactly the area: no scrolling",
       {{1000, 700}, {0, 0}, kArea, {}, {}, true, 16},
       {0, 0, 1000, 700},
       {1000, 700},
       false,
       false},
      {"resizable: made smaller, no bars",
       {{3000, 3000}, {0, 0}, kArea, {}, {}, false, 16},
       {0, 0, 1000, 700},
       {1000, 700},
       false,
       false},
      {"area with an offset (a second screen)",
       {{200, 100}, {0, 0}, {1600, 0, 2624, 768}, {}, {}, true, 16},
       {2012, 334, 2212, 434},
       {200, 100},
       false,
       false},
  };
  // The checks are non-fatal and carry the row's name, so one bad row does not hide the rows after
  // it.
  for (const FitCase& c : cases) {
    const ui::WindowFit fit = ui::FitWindow(c.request);
    EXPECT_EQ(fit.frame, c.frame) << c.name << ": " << fit.frame.left << "," << fit.frame.top << "," << fit.frame.right
                                  << "," << fit.frame.bottom;
    EXPECT_EQ(fit.view, c.view) << c.name << ": " << fit.view.cx << "x" << fit.view.cy;
    EXPECT_EQ(fit.scroll_x, c.scroll_x) << c.name;
    EXPECT_EQ(fit.scroll_y, c.scroll_y) << c.name;
  }
}

// --- live windows on a screen the test gives

constexpr ui::ControlTemplate kOwnerControls[] = {
    {ui::IDOK, ControlKind::kButton, "OK", 10, 10, 60, 24, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kOwner{
    950, "Owner", 400, 300, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kOwnerControls, true};

// The button covers x 1100 to 1200, beyond a 1000 wide screen, so it can't be in view until the
// client scrolls.
constexpr ui::ControlTemplate kWideControls[] = {
    {1000, ControlKind::kEdit, "", 10, 10, 100, 22, ui::WS_TABSTOP | ui::WS_BORDER},
    {ui::IDOK, ControlKind::kDefButton, "Return", 1100, 250, 100, 30, ui::WS_TABSTOP},
};
// Too wide for the area but not too high, so one direction alone has to scroll.
constexpr ui::DialogTemplate kWide{
    951, "Wide", 1220, 300, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kWideControls, true};
constexpr ui::DialogTemplate kSmall{
    952, "Small", 200, 100, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kOwnerControls, true};

constexpr ui::ControlTemplate kLargeControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "Exit", 1150, 850, 100, 30, ui::WS_TABSTOP},
};
// Exceeds the area both ways, by 300 across and 200 down.
constexpr ui::DialogTemplate kLarge{
    953, "Large", 1300, 900, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kLargeControls, true};

// A window that uses the wheel itself: its turns never scroll it.
class Zooming : public ui::Dialog {
 public:
  Zooming() : Dialog(kLarge) {}
  int turns = 0;

 protected:
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<Zooming>;
    // Chained to the dialog's own map, so messages other than the wheel still find their handlers.
    // Being static, it outlives the call that returns its address.
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::MouseWheel(&Zooming::OnMouseWheel)});
    return &map;
  }
  // Returning true reports the turn as handled, which must keep the window's own scrolling out of
  // it.
  bool OnMouseWheel(unsigned, short, ui::Point) {
    ++turns;
    return true;
  }
};

class OnAGivenScreen : public ::testing::Test {
 protected:
  // The area has to be set before the owner exists, so that the owner is created and placed on the
  // small screen. The owner ends at 500..900 by 100..400, centre (700, 250), which the tests below
  // count on.
  void SetUp() override {
    ui::input::SetScreenArea(kArea);
    ASSERT_TRUE(owner_.Create());
    owner_.ShowWindow(ui::SW_SHOW);
    owner_.MoveWindow(500, 100, 400, 300);
  }
  // The owner goes while its screen is still in force; clearing the area afterwards keeps it from
  // reaching later tests.
  void TearDown() override {
    owner_.DestroyWindow();
    ui::input::SetScreenArea(std::nullopt);
  }
  ui::Dialog owner_{kOwner};
};

TEST_F(OnAGivenScreen, ADialogWiderThanTheScreenScrollsItsClientOverItsOwner) {
  ui::Dialog wide(kWide, owner_);
  // A failed ASSERT in here leaves only the lambda, not the test around it.
  testkit::RunModal(wide, [&](testkit::Driver& d) {
    const auto shown = ui::input::Shown(wide);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame.left, kArea.left);
    EXPECT_EQ(shown->frame.right, kArea.right);
    // Centred on the owner across its height, which the area allows (the frame shows
    // its margins once it is shown).
    EXPECT_NEAR(shown->frame.CenterPoint().y, 250, 2);
    EXPECT_LT(shown->view.Width(), 1220);
    // The scroll bar is added to the frame's height and takes nothing from the client, as the area
    // has room for both.
    EXPECT_EQ(shown->view.Height(), 300);
    // The client keeps its pixels: handlers and painting see the whole of it.
    EXPECT_EQ(wide.GetClientRect(), (ui::Rect{0, 0, 1220, 300}));
    ASSERT_NE(ui::input::BackingImage(wide), nullptr);
    EXPECT_EQ(ui::input::BackingImage(wide)->Width(), 1220);
    EXPECT_FALSE(shown->view.Contains({1150, 260}));
    // The focus brings a control out of view into it.
    d.Focus(ui::IDOK);
    const auto scrolled = ui::input::Shown(wide);
    ASSERT_TRUE(scrolled);
    EXPECT_TRUE(scrolled->view.Contains({1150, 260}));
    // The button's last pixel, 1100 + 99 and 250 + 29: together with the check above it shows that
    // the far corner came into view too.
    EXPECT_TRUE(scrolled->view.Contains({1199, 279}));
    // Moving the window to its own rectangle changes nothing.
    const ui::Rect own = wide.GetWindowRect();
    // The window's own rectangle stays that of the whole client, wider than the frame on the
    // screen. Handing it back must neither resize the client nor lose the scrolled position.
    EXPECT_GE(own.Width(), 1220);
    wide.MoveWindow(own);
    EXPECT_EQ(wide.GetClientRect(), (ui::Rect{0, 0, 1220, 300}));
    EXPECT_EQ(ui::input::Shown(wide)->frame, scrolled->frame);
    d.Click(ui::IDOK);
  });
}

// Wider and taller than the screen: both bars, and the wheel reaches what lies below and to the right.
TEST_F(OnAGivenScreen, ADialogLargerThanTheScreenScrollsBothWaysAndWithTheWheel) {
  ui::Dialog large(kLarge, owner_);
  testkit::RunModal(large, [&](testkit::Driver& d) {
    const auto shown = ui::input::Shown(large);
    ASSERT_TRUE(shown);
    EXPECT_LE(shown->frame.Height(), kArea.Height());
    EXPECT_LE(shown->frame.Width(), kArea.Width());
    EXPECT_EQ(shown->view.TopLeft(), (ui::Point{0, 0}));
    EXPECT_LT(shown->view.Width(), 1300);
    EXPECT_LT(shown->view.Height(), 900);
    EXPECT_FALSE(shown->view.Contains({1200, 860}));
    // Forty turns must cover at least 200 pixels down, as a 900 high client shows at most 700, so
    // a turn of under 5 pixels would fall short. Each turn must also be reported as taken.
    for (int turn = 0; turn < 40; ++turn) ASSERT_TRUE(ui::input::Wheel(large, {50, 50}, -ui::WHEEL_DELTA));
    const auto down = ui::input::Shown(large);
    EXPECT_EQ(down->view.left, 0);
    EXPECT_EQ(down->view.bottom, 900) << "the wheel went down to the bottom edge";
    for (int turn = 0; turn < 40; ++turn) ui::input::Wheel(large, {50, 50}, -ui::WHEEL_DELTA, ui::MK_SHIFT);
    const auto right = ui::input::Shown(large);
    EXPECT_EQ(right->view.right, 1300) << "Shift turns it sideways";
    EXPECT_EQ(right->view.bottom, 900);
    EXPECT_TRUE(right->view.Contains({1200, 860}));
    ui::input::Wheel(large, {50, 50}, ui::WHEEL_DELTA);
    EXPECT_LT(ui::input::Shown(large)->view.bottom, 900) << "and back up";
    d.Click(ui::IDOK);
  });
  // Built from the same oversized template, so a turn would scroll it if its handler did not take
  // the wheel first.
  Zooming zooming;
  testkit::RunModal(zooming, [&](testkit::Driver& d) {
    const ui::Rect view = ui::input::Shown(zooming)->view;
    ui::input::Wheel(zooming, {50, 50}, -ui::WHEEL_DELTA);
    EXPECT_EQ(zooming.turns, 1);
    EXPECT_EQ(ui::input::Shown(zooming)->view, view);
    d.Click(ui::IDOK);
  });
}

TEST_F(OnAGivenScreen, ADialogThatFitsOpensCentredOnItsOwner) {
  ui::Dialog small(kSmall, owner_);
  testkit::RunModal(small, [&](testkit::Driver& d) {
    const auto shown = ui::input::Shown(small);
    ASSERT_TRUE(shown);
    // The owner's centre: 500 + 400 / 2 across and, below, 100 + 300 / 2 down.
    EXPECT_NEAR(shown->frame.CenterPoint().x, 700, 2);
    EXPECT_NEAR(shown->frame.CenterPoint().y, 250, 2);
    EXPECT_EQ(shown->view, (ui::Rect{0, 0, 200, 100}));
    d.Click(ui::IDOK);
  });
}

// A main window shrunk away while a tool runs is no place to open over.
TEST_F(OnAGivenScreen, AnOwnerShrunkAwayLeavesTheDialogCentredOnTheScreen) {
  const ui::Rect kept = owner_.GetWindowRect();
  owner_.MoveWindow(0, 0, 0, 0);
  // Out of sight is not hidden: the owner shows no frame, yet still counts as visible on the next
  // line.
  EXPECT_FALSE(ui::input::Shown(owner_)->in_sight) << "no stub of a frame at the corner";
  EXPECT_TRUE(owner_.IsWindowVisible());
  ui::Dialog small(kSmall, owner_);
  testkit::RunModal(small, [&](testkit::Driver& d) {
    const ui::Rect frame = ui::input::Shown(small)->frame;
    // The middle of the area. Centred on the empty owner at the corner and then moved in, the
    // dialog would have its centre near (100, 50) instead.
    EXPECT_NEAR(frame.CenterPoint().x, 500, 2);
    EXPECT_NEAR(frame.CenterPoint().y, 350, 2);
    d.Click(ui::IDOK);
  });
  owner_.MoveWindow(kept);
  EXPECT_TRUE(ui::input::Shown(owner_)->in_sight);
  EXPECT_EQ(owner_.GetWindowRect(), kept);
}

// A window moved beyond the screen's edge by the program comes back onto it.
TEST_F(OnAGivenScreen, AShownWindowMovedOffTheScreenStaysOnIt) {
  const ui::Rect client = owner_.GetClientRect();
  owner_.MoveWindow(900, 650, 400, 300);
  // Moved, not cut: 900 + 400 passes the right edge by 300 and 650 + 300 the bottom by 250, so the
  // corner goes back to (600, 400) at full size.
  EXPECT_EQ(ui::input::Shown(owner_)->frame, (ui::Rect{600, 400, 1000, 700}));
  EXPECT_EQ(owner_.GetClientRect(), client);
}

}  // namespace
