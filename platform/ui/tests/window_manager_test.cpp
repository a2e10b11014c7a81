// Top-level windows as a window manager frames them on an X screen (the ctest
// platform_ui.under_a_window_manager runs these under openbox). Qt knows a window's frame only
// while the window manager has it framed: a window the program hides and shows again must come
// back as it was. Without a window manager framing windows, the tests skip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/doc_view.h"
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
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::input::ProcessEvents(20);
  }
  return true;
}

// The share of the window's client that the screen (the root window, as a window manager
// composes it) shows in other than black: 0 while the window has not painted.
double PaintedShare(const QWidget& w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 0;
  const QRect r = w.geometry();
  const QImage shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
  if (shot.isNull() || shot.width() == 0 || shot.height() == 0) return 0;
  long painted = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) painted += (shot.pixel(x, y) & 0xFFFFFFu) != 0;
  return static_cast<double>(painted) / (static_cast<double>(shot.width()) * shot.height());
}

// Waits until the modal Qt window of type W is up and the screen shows it painted, then answers it.
template <class W>
void WhenShownPainted(std::function<void(W&, double)> answer) {
  auto* poll = new QTimer(QCoreApplication::instance());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  QObject::connect(poll, &QTimer::timeout, [poll, end, answer] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    const bool late = std::chrono::steady_clock::now() > end;
    if (w == nullptr || !w->windowHandle() || !w->windowHandle()->isExposed()) {
      if (!late) return;
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the window never showed";
      if (auto* any = QApplication::activeModalWidget()) any->close();
      return;
    }
    const double share = PaintedShare(*w);
    if (share < 0.9 && !late) return;
    poll->stop();
    poll->deleteLater();
    answer(*w, share);
  });
  poll->start(20);
}

constexpr ui::DialogTemplate kFrame{
    962, "Report", 600, 400, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kMainControls, true};

class ReportView : public ui::View {
 public:
  std::filesystem::path folder;
  void OnDraw(platform::gfx::Canvas& dc) override { dc.TextOut(20, 20, "report"); }
  bool OnPreparePrinting(ui::PrintInfo& info) override {
    info.default_folder = folder;
    return DoPreparePrinting(info);
  }
};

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

// The print dialog of a report window and its question whether to overwrite the file it prints
// to show painted on the screen, as the window manager shows them, not as black boxes.
TEST_F(UnderAWindowManager, TheReportWindowsPrintDialogAndItsQuestionPaint) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed: the dialog offers no file";
  ui::Dialog frame(kFrame);
  bool framed = false;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbanth_wm_print_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  testkit::RunModal(frame, [&](testkit::Driver& d) {
    framed = PumpUntil([&] { return Framed(frame); });
    if (framed) {
      ReportView view;
      view.folder = folder;
      ASSERT_TRUE(view.CreateView(frame, {0, 0, 600, 400}));
      double dialog_share = -1, question_share = -1;
      WhenShownPainted<QPrintDialog>([&](QPrintDialog& dlg, double share) {
        dialog_share = share;
        // The file it offers in the view's folder is there already: printing asks whether to overwrite it.
        const std::string file = dlg.printer()->outputFileName().toStdString();
        EXPECT_EQ(std::filesystem::path(file).parent_path(), folder);
        std::ofstream(file) << "old";
        WhenShownPainted<QMessageBox>([&](QMessageBox& box, double q) {
          question_share = q;
          box.button(QMessageBox::No)->click();
          QTimer::singleShot(0, &dlg, &QDialog::reject);
        });
        if (auto* buttons = dlg.findChild<QDialogButtonBox*>()) buttons->button(QDialogButtonBox::Ok)->click();
      });
      view.OnFilePrint();
      EXPECT_GE(dialog_share, 0.9);
      EXPECT_GE(question_share, 0.9);
    }
    d.dialog().EndDialog(ui::IDOK);
  });
  std::filesystem::remove_all(folder);
  if (!framed) GTEST_SKIP() << "no window manager frames the windows here";
}

}  // namespace
