// Top-level windows as a window manager frames them on an X screen (the ctest
// platform_ui.under_a_window_manager runs these under openbox). Qt knows a window's frame only
// while the window manager has it framed: a window the program hides and shows again must come
// back as it was. Without a window manager framing windows, the tests skip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>

#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/user_input.h"

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kMainControls[] = {
    {ui::IDOK, ControlKind::kButton, "OK", 10, 10, 60, 24, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kMain{
    960, "Main", 500, 400, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kMainControls, true};

constexpr ui::DialogTemplate kTool{
    961, "Tool", 300, 200, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kMainControls, true};

ui::Point ClientOrigin(ui::Window w) {
  ui::Point p{0, 0};
  w.ClientToScreen(&p);
  return p;
}

// The window shows with a title bar above its client.
bool Framed(ui::Window w) {
  const auto shown = ui::input::Shown(w);
  return shown && shown->in_sight && shown->frame.top < ClientOrigin(w).y;
}

// The window manager has given the window back to the root window, so that it has no frame.
bool Unframed(const char* title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QLatin1String(title) && w->windowHandle() && w->windowHandle()->frameMargins().isNull())
      return true;
  return false;
}

bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::input::ProcessEvents(20);
  }
  return true;
}

class UnderAWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X screen";
  }
};

// A main window that shrinks itself away while a tool runs and puts itself back afterwards
// comes back with its frame where it was and its client as large as before, not with the
// frame's rectangle taken for the client (higher by the title bar, taller by the frame).
TEST_F(UnderAWindowManager, AWindowShrunkAwayComesBackAsItWas) {
  ui::Dialog main(kMain);
  bool framed = false;
  testkit::RunModal(main, [&](testkit::Driver& d) {
    framed = PumpUntil([&] { return Framed(main); });
    if (framed) {
      const ui::Rect kept = main.GetWindowRect();
      const ui::Rect client = main.GetClientRect();
      const ui::Point origin = ClientOrigin(main);
      main.MoveWindow(0, 0, 0, 0);
      ui::Dialog tool(kTool, main);
      testkit::RunModal(tool, [&](testkit::Driver& t) {
        EXPECT_TRUE(PumpUntil([&] { return Framed(tool) && Unframed("Main"); }));
        t.Click(ui::IDOK);
      });
      main.MoveWindow(kept);
      EXPECT_TRUE(PumpUntil([&] { return Framed(main); }));
      // The window manager may settle the frame in more than one step.
      PumpUntil([&] { return main.GetWindowRect() == kept; });
      EXPECT_EQ(main.GetWindowRect(), kept);
      EXPECT_EQ(main.GetClientRect(), client);
      EXPECT_EQ(ClientOrigin(main).x, origin.x);
      EXPECT_EQ(ClientOrigin(main).y, origin.y);
    }
    d.Click(ui::IDOK);
  });
  if (!framed) GTEST_SKIP() << "no window manager frames the windows here";
}

}  // namespace
