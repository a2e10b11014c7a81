// The behaviour of dialogs the system relies on, each with a small dialog of its own.

#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/testkit/driver.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"
#include "platform/ui/user_input.h"

namespace ui = platform::ui;
namespace testkit = platform::testkit;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kFormControls[] = {
    {1000, ControlKind::kEdit, "", 10, 10, 80, 12, ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER},
    {1001, ControlKind::kEdit, "", 10, 30, 80, 12, ui::WS_TABSTOP | ui::WS_BORDER},
    {ui::IDOK, ControlKind::kDefButton, "OK", 10, 50, 40, 14, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 60, 50, 40, 14, ui::WS_TABSTOP},
    {1002, ControlKind::kButton, "Go", 110, 50, 40, 14, ui::WS_TABSTOP},
    {1010, ControlKind::kFrame, "", 100, 10, 40, 30, ui::SS_BLACKFRAME},
    {1011, ControlKind::kStatic, "Label", 10, 70, 60, 10},
    {1012, ControlKind::kFrame, "", 150, 10, 20, 20, ui::SS_BLACKFRAME, 0, ui::kHidden},
};
constexpr ui::DialogTemplate kForm{
    900, "Form", 200, 90, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kFormControls};

// Logs what reaches it; the behaviour of a handler is chosen by the test.
class FormDlg : public ui::Dialog {
 public:
  explicit FormDlg(ui::Window parent = {}) : Dialog(kForm, parent) {}

  std::vector<std::string> log;
  int paints = 0, colours = 0;
  bool swallow_keys = false;
  bool end_in_init = false;
  std::function<void()> on_kill_focus;
  std::function<void()> on_go;
  std::function<void(std::uintptr_t)> on_timer;
  std::string m_name;
  int m_count = 3;
  double m_value = 1.5;

  bool OnInitDialog() override {
    log.push_back("init");
    Dialog::OnInitDialog();
    if (end_in_init) EndDialog(42);
    return true;
  }
  void DoDataExchange(ui::DataExchange& dx) override {
    ui::DDX_Text(dx, 1000, m_count);
    ui::DDV_MinMaxInt(dx, m_count, 1, 10);
    ui::DDX_Text(dx, 1001, m_value);
  }
  bool PreTranslateMessage(ui::Msg& msg) override {
    if (msg.message == ui::WM_KEYDOWN) log.push_back("key " + std::to_string(msg.wParam));
    if (swallow_keys && msg.message == ui::WM_KEYDOWN && (msg.wParam == ui::VK_RETURN || msg.wParam == ui::VK_ESCAPE)) {
      return true;
    }
    return Dialog::PreTranslateMessage(msg);
  }
  void OnOK() override {
    log.push_back("ok");
    Dialog::OnOK();
  }
  void OnCancel() override {
    log.push_back("cancel");
    Dialog::OnCancel();
  }
  void OnKillFocusName() {
    log.push_back("kill 1000");
    if (on_kill_focus) on_kill_focus();
  }
  void OnChangeName() { log.push_back("change " + GetDlgItemText(1000)); }
  void OnGo() {
    log.push_back("click 1002");
    if (on_go) on_go();
  }
  void OnPaint() {
    ++paints;
    ui::PaintDC dc(*this);
    dc.FillSolidRect(0, 0, 5, 5, gfx::RGB(0, 0, 255));
  }
  gfx::Brush OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int kind) {
    ++colours;
    if (kind == ui::CTLCOLOR_DLG) return gfx::Brush::Solid(gfx::RGB(105, 105, 105));
    Dialog::OnCtlColor(dc, wnd, kind);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    dc.SetBkColor(gfx::RGB(105, 105, 105));
    return gfx::Brush::Solid(gfx::RGB(105, 105, 105));
  }
  void OnTimer(std::uintptr_t id) {
    log.push_back("timer " + std::to_string(id));
    if (on_timer) on_timer(id);
  }
  void OnDestroy() { log.push_back("destroy"); }

  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<FormDlg>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                     M::KillFocus(1000, &FormDlg::OnKillFocusName),
                                                                     M::Change(1000, &FormDlg::OnChangeName),
                                                                     M::Clicked(1002, &FormDlg::OnGo),
                                                                     M::Paint(&FormDlg::OnPaint),
                                                                     M::CtlColor(&FormDlg::OnCtlColor),
                                                                     M::Timer(&FormDlg::OnTimer),
                                                                     M::Destroy(&FormDlg::OnDestroy),
                                                                 });
    return &map;
  }
};

std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& s : log) {
    if (s.rfind(prefix, 0) != 0) out.push_back(s);
  }
  return out;
}

}  // namespace

// (1) A click moves the focus first: the edit's kill-focus handler runs before the click's,
// also when it shows a message box; a handler that keeps the focus loses the click.
TEST(DialogFocus, KillFocusRunsBeforeTheClick) {
  testkit::Prompts prompts;
  prompts.Answer(ui::IDOK);
  FormDlg dlg;
  dlg.on_kill_focus = [&] { dlg.MessageBox("checked"); };
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_TRUE(d.Type(1000, "5"));
    dlg.log.clear();
    EXPECT_TRUE(d.Click(1002));
    EXPECT_EQ(d.Focused(), 1002);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"checked"});
  EXPECT_EQ(Without(dlg.log, "key"), (std::vector<std::string>{"kill 1000", "click 1002", "cancel", "destroy"}));
}

TEST(DialogFocus, AKillFocusHandlerThatKeepsTheFocusCancelsTheClick) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Focus(1000);
    dlg.on_kill_focus = [&] { dlg.GetDlgItem(1000).SetFocus(); };
    EXPECT_FALSE(d.Click(1002));
    EXPECT_EQ(d.Focused(), 1000);
    dlg.on_kill_focus = nullptr;
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "click 1002"), 0);
}

TEST(DialogFocus, TypingSendsAChangePerKeyAndLeavingSendsKillFocus) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.log.clear();
    d.Type(1000, "12");
    d.Leave(1000);
    EXPECT_EQ(d.Focused(), 1001);
    // Setting the text by code tells about it too, as the framework's edits do.
    dlg.SetDlgItemText(1000, "7");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(Without(dlg.log, "key"),
            (std::vector<std::string>{"change 1", "change 12", "kill 1000", "change 7", "cancel", "destroy"}));
}

// (2) Enter and Esc pass PreTranslateMessage before they press the default button or cancel.
TEST(DialogKeys, EnterAndEscGoThroughPreTranslateMessage) {
  struct Case {
    unsigned key;
    bool swallow;
    int focus;
    int result;  // -1: the dialog stays open
    const char* pressed;
  };
  const Case cases[] = {
      {ui::VK_RETURN, false, 1001, ui::IDOK, "ok"},   {ui::VK_ESCAPE, false, 1000, ui::IDCANCEL, "cancel"},
      {ui::VK_RETURN, false, 1002, -1, "click 1002"},  // a focused push button is pressed
      {ui::VK_RETURN, true, 1000, -1, nullptr},       {ui::VK_ESCAPE, true, 1000, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " swallow " << c.swallow << " focus " << c.focus);
    FormDlg dlg;
    dlg.swallow_keys = c.swallow;
    std::vector<std::string> after_key;
    bool open_after = false;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Focus(c.focus);
      dlg.log.clear();
      d.PressKey(c.key);
      after_key = dlg.log;
      open_after = dlg.IsModalRunning();
      if (open_after) dlg.EndDialog(-1);
    });
    EXPECT_EQ(result, c.result);
    ASSERT_FALSE(after_key.empty());
    EXPECT_EQ(after_key.front(), "key " + std::to_string(c.key));  // PreTranslateMessage saw it first
    if (c.pressed) {
      ASSERT_GE(after_key.size(), 2u);
      EXPECT_EQ(after_key[1], c.pressed);
    } else {
      EXPECT_EQ(after_key.size(), 1u);
    }
    EXPECT_EQ(open_after, c.result == -1);
  }
}

// Enter in an edit commits it through its kill-focus handler before the default button runs,
// leaving the focus in the edit; Esc commits nothing first. (The end of the window takes the
// focus from the edit once more, as Windows does.)
// A window opened from another one has no control that takes the focus (a print frame, say):
// once the system makes it active, its keys reach its own PreTranslateMessage, Alt included,
// not the control of the window that opened it.
TEST(DialogKeys, TheActiveWindowTakesItsKeysFromAFocusLeftInAnotherWindow) {
  FormDlg opener;
  constexpr ui::DialogTemplate visible{
      900, "Form", 200, 90, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_VISIBLE, kFormControls};
  ASSERT_TRUE(opener.Create(visible));
  static constexpr ui::ControlTemplate kBoardControls[] = {
      {1010, ControlKind::kFrame, "", 5, 5, 40, 30, ui::SS_BLACKFRAME}};
  static constexpr ui::DialogTemplate kBoard{
      902, "Board", 120, 60, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_VISIBLE, kBoardControls};
  class Board : public ui::Dialog {
   public:
    Board() : Dialog(kBoard) {}
    std::vector<std::string> keys;
    bool PreTranslateMessage(ui::Msg& msg) override {
      if (msg.message == ui::WM_KEYDOWN)
        keys.push_back(std::to_string(msg.wParam) + (ui::GetKeyState(ui::VK_MENU) < 0 ? " alt" : "") +
                       (ui::GetKeyState(ui::VK_CONTROL) < 0 ? " ctrl" : ""));
      return true;
    }
  } board;
  ASSERT_TRUE(board.Create(kBoard));
  opener.GetDlgItem(1000).SetFocus();
  ASSERT_TRUE(ui::GetFocus() == opener.GetDlgItem(1000));

  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Board") top = w;
  ASSERT_NE(top, nullptr);
  QApplication::setActiveWindow(top);
  ui::input::ProcessEvents();
  ASSERT_TRUE(top->isActiveWindow());

  QKeyEvent alt_f(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
  QApplication::sendEvent(top, &alt_f);
  QKeyEvent ctrl_p(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
  QApplication::sendEvent(top, &ctrl_p);
  EXPECT_EQ(board.keys, (std::vector<std::string>{"70 alt", "80 ctrl"}));
  EXPECT_TRUE(
      std::none_of(opener.log.begin(), opener.log.end(), [](const std::string& l) { return l.rfind("key", 0) == 0; }));
  board.DestroyWindow();
  opener.DestroyWindow();
}

TEST(DialogKeys, EnterCommitsTheFocusedEditBeforeTheDefaultButton) {
  struct Case {
    unsigned key;
    int focus;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {ui::VK_RETURN, 1000, {"kill 1000 7", "ok", "kill 1000 7", "destroy"}},
      {ui::VK_ESCAPE, 1000, {"cancel", "kill 1000 7", "destroy"}},
      {ui::VK_RETURN, 1002, {"click 1002", "destroy"}},  // the edit committed when the focus left it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " focus " << c.focus);
    FormDlg dlg;
    dlg.on_kill_focus = [&] { dlg.log.back() += " " + dlg.GetDlgItemText(1000); };
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Type(1000, "7");
      d.Focus(c.focus);
      dlg.log.clear();
      d.PressKey(c.key);
      if (dlg.IsModalRunning()) dlg.EndDialog(-1);
    });
    std::vector<std::string> log;
    for (const std::string& line : dlg.log)
      if (line.rfind("key", 0) != 0 && line.rfind("change", 0) != 0) log.push_back(line);
    EXPECT_EQ(log, c.log);
  }
}

// A handler may ask for the commit itself (a click area moves no focus); a dialog without a
// focused edit commits nothing.
TEST(DialogKeys, CommitFocusedEditRunsOnlyForAnEditOfThisDialog) {
  FormDlg dlg;
  int kills = 0;
  dlg.on_kill_focus = [&] { ++kills; };
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Focus(1002);
    kills = 0;
    dlg.CommitFocusedEdit();
    EXPECT_EQ(kills, 0);
    d.Focus(1000);
    dlg.CommitFocusedEdit();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(d.Focused(), 1000);
    d.Click(ui::IDCANCEL);
  });
}

TEST(DialogKeys, AFailingDataExchangeKeepsTheDialogOpenOnEnter) {
  testkit::Prompts prompts;
  FormDlg dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(1000, "abc");
    d.Focus(1001);
    d.Enter();
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_EQ(d.Focused(), 1000);  // the field that failed
    d.Type(1000, "4");
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(dlg.m_count, 4);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Enter an integer."});
}

// (4) Timers keep firing while a modal dialog runs, and re-enter their handler.
TEST(DialogTimers, KeepFiringAndReEnterWhileAModalDialogRuns) {
  FormDlg outer;
  int depth = 0, deepest = 0, ticks = 0;
  outer.on_timer = [&](std::uintptr_t) {
    ++ticks;
    ++depth;
    deepest = std::max(deepest, depth);
    if (ticks == 1) {
      FormDlg inner{ui::Window(outer)};
      testkit::RunModal(inner, [&](testkit::Driver& d) {
        for (int i = 0; i < 200 && ticks < 3; ++i) d.Pump(10);
        d.Click(ui::IDOK);
      });
    }
    --depth;
  };
  testkit::RunModal(outer, [&](testkit::Driver& d) {
    EXPECT_EQ(outer.SetTimer(7, 10), 7u);
    EXPECT_EQ(d.TimerInterval(7), 10u);
    for (int i = 0; i < 300 && ticks < 3; ++i) d.Pump(10);
    outer.KillTimer(7);
    EXPECT_FALSE(d.FireTimer(7));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(deepest, 2);
}

// (5) EndDialog inside OnInitDialog returns at once; the dialog never shows or paints.
TEST(DialogModal, EndDialogInOnInitDialogReturnsWithoutShowing) {
  FormDlg dlg;
  dlg.end_in_init = true;
  bool script_ran = false;
  EXPECT_EQ(testkit::RunModal(dlg, [&](testkit::Driver&) { script_ran = true; }), 42);
  ui::input::ProcessEvents();
  EXPECT_FALSE(script_ran);
  EXPECT_EQ(dlg.paints, 0);
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  EXPECT_FALSE(dlg.IsWindow());
  // The data exchange of OnInitDialog told about the text it set, as the framework does.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "change 3", "destroy"}));
}

// (6) A handler may run OnInitDialog or OnPaint itself; a direct OnPaint paints at once.
TEST(DialogModal, HandlersMayCallOnInitDialogAndOnPaint) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(dlg.paints, 1);
    dlg.m_count = 9;
    dlg.on_go = [&] {
      dlg.OnInitDialog();  // moves the members to the controls again
      {
        ui::ClientDC dc(dlg);
        dc.FillSolidRect(0, 0, 5, 5, gfx::RGB(255, 0, 0));
      }
      dlg.OnPaint();
    };
    d.Click(1002);
    EXPECT_EQ(d.Text(1000), "9");
    EXPECT_EQ(dlg.paints, 2);
    EXPECT_EQ(ui::input::BackingImage(dlg)->GetPixel(2, 2), gfx::RGB(0, 0, 255));  // no event ran
    d.Click(ui::IDCANCEL);
  });
}

// (7) Painting: the paint cycle runs on first show, on Invalidate and when a window over
// the dialog closes, never on Qt's own repaints.
TEST(DialogPaint, PaintAndColourRequestsRunWhenTheFrameworkWouldRunThem) {
  testkit::Prompts prompts;
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(dlg.paints, 1);
    const int colours = dlg.colours;
    EXPECT_GE(colours, 4);  // the dialog, the label and the two edits at least
    d.Pump(20);
    ui::input::Screenshot(dlg, testkit::ScreenshotDir() / "form.png");  // a Qt repaint
    EXPECT_EQ(dlg.paints, 1);
    EXPECT_EQ(dlg.colours, colours);
    dlg.Invalidate();
    d.Paint();
    EXPECT_EQ(dlg.paints, 2);
    // A window over the dialog closes: a nested dialog, then a message box.
    testkit::OnNextModal([](testkit::Driver& inner) { inner.Click(ui::IDOK); });
    FormDlg over{ui::Window(dlg)};
    over.DoModal();
    d.Paint();
    EXPECT_EQ(dlg.paints, 3);
    dlg.MessageBox("over");
    d.Paint();
    EXPECT_EQ(dlg.paints, 4);
    // The background is the CTLCOLOR_DLG brush; OnPaint drew its corner over it.
    EXPECT_EQ(d.Pixel(2, 2), gfx::RGB(0, 0, 255));
    EXPECT_EQ(d.Pixel(150, 140), gfx::RGB(105, 105, 105));
    d.Click(ui::IDCANCEL);
  });
}

TEST(DialogPaint, AStaticsCanvasDrawsIntoTheDialogImageClippedToTheDialogOnly) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::Window frame = dlg.GetDlgItem(1010);
    const ui::Rect fr = frame.GetWindowRect();
    ui::Rect in_dialog = fr;
    dlg.ScreenToClient(&in_dialog);
    {
      // Past the static's left and top edges, and far past the dialog's right edge.
      ui::ClientDC dc(frame);
      dc.FillSolidRect(-10, -10, 2000, 20, gfx::RGB(255, 0, 0));
    }
    // Shown at once: no event has run since.
    const gfx::Image* img = ui::input::BackingImage(dlg);
    EXPECT_EQ(img->GetPixel(in_dialog.left - 5, in_dialog.top - 5), gfx::RGB(255, 0, 0));
    EXPECT_EQ(img->GetPixel(img->Width() - 1, in_dialog.top), gfx::RGB(255, 0, 0));
    EXPECT_EQ(d.Pixel(1010, 1, 1), gfx::RGB(255, 0, 0));
    // A hidden static is a place in the image like any other.
    {
      ui::ClientDC dc(dlg.GetDlgItem(1012));
      dc.FillSolidRect(0, 0, 4, 4, gfx::RGB(0, 255, 0));
    }
    EXPECT_EQ(d.Pixel(1012, 1, 1), gfx::RGB(0, 255, 0));
    d.Click(ui::IDCANCEL);
  });
}

// A test may keep a control's drawing calls: every client canvas of it records from then on, in
// order, and the other controls' canvases record nothing.
TEST(DialogPaint, AControlsDrawingCallsAreKeptWhileATestRecordsThem) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto draw = [&](int id, const char* text) {
      ui::ClientDC dc(dlg.GetDlgItem(id));
      dc.TextOut(3, 4, text);
    };
    draw(1010, "before");
    d.RecordDrawing(1010);
    draw(1010, "first");
    draw(1012, "other");
    draw(1010, "second");
    EXPECT_EQ(d.Drawing(1010), (std::vector<std::string>{"TextOut(3,4,\"first\")", "TextOut(3,4,\"second\")"}));
    EXPECT_TRUE(d.Drawing(1012).empty());
    d.ClearDrawing(1010);
    EXPECT_TRUE(d.Drawing(1010).empty());
    draw(1010, "third");
    EXPECT_EQ(d.Drawing(1010).size(), 1u);
    d.Click(ui::IDCANCEL);
  });
}

TEST(DialogPaint, StaticsDrawWithTheColoursOfOnCtlColor) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The label's background is the brush the handler gave.
    EXPECT_EQ(d.Pixel(1011, 85, 1), gfx::RGB(105, 105, 105));
    // The black frame of 1010 lies on its outermost pixels, its inside is the dialog's.
    EXPECT_NE(d.Pixel(1010, 0, 0), gfx::RGB(105, 105, 105));
    EXPECT_EQ(d.Pixel(1010, 5, 5), gfx::RGB(105, 105, 105));
    d.Click(ui::IDCANCEL);
  });
}

// (3) is in controls_test.cpp (scroll bars).

// --- data exchange

TEST(DataExchange, MovesMembersBothWaysAndFailsOnARefusedValue) {
  testkit::Prompts prompts;
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(1000), "3");  // OnInitDialog loaded the members
    EXPECT_EQ(d.Text(1001), "1.5");
    dlg.log.clear();
    dlg.UpdateData(false);  // unchanged texts are not set again, so no change is told
    EXPECT_TRUE(Without(dlg.log, "key").empty());

    d.Type(1000, " 8 ");
    d.Type(1001, "2.25e1");
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_count, 8);
    EXPECT_DOUBLE_EQ(dlg.m_value, 22.5);
    d.Type(1001, "11,5");  // a decimal comma reads as a point
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_DOUBLE_EQ(dlg.m_value, 11.5);

    d.Type(1000, "42");
    d.Focus(1001);
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(d.Focused(), 1000);
    EXPECT_DOUBLE_EQ(dlg.m_value, 11.5);  // fields after the failing one are not taken

    d.Type(1001, "x1");
    d.Type(1000, "2");
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(d.Focused(), 1001);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Enter an integer between 1 and 10.", "Enter a number."}));
  for (unsigned style : prompts.Styles())
    EXPECT_EQ(style, platform::prompt::MB_OK | platform::prompt::MB_ICONEXCLAMATION);
}

// The handlers that read an edit themselves take a number by the same rule, in a range and
// as far as the field keeps it; a refusal tells why and puts the old text back.
TEST(DataExchange, TypedNumbersAreTakenOrRefusedWithTheOldTextBack) {
  struct Case {
    const char* typed;
    ui::NumberRange range;
    std::optional<double> value;
    const char* message;  // "" none
  };
  const Case cases[] = {
      {"11,5", ui::kAnyNumber, 11.5, ""},
      {" 2 ", ui::kPercentRange, 2.0, ""},
      {"-2", ui::kAnyNumber, -2.0, ""},
      {"abc", ui::kAnyNumber, std::nullopt, "Enter a number."},
      {"12abc", ui::kAnyNumber, std::nullopt, "Enter a number."},
      {"", ui::kAnyNumber, std::nullopt, "Enter a number."},
      {"99999999", ui::kPercentRange, std::nullopt, "Enter a number between 0 and 100."},
      {"1e308", ui::kPercentRange, std::nullopt, "Enter a number between 0 and 100."},
      {"-1", {0.0, 9.5}, std::nullopt, "Enter a number between 0 and 9.5."},
      // The quantities that cannot be negative; 0 is their edge.
      {"-2", ui::kWeightRange, std::nullopt, "Enter a number of at least 0."},
      {"-0,001", ui::kCostRange, std::nullopt, "Enter a number of at least 0."},
      {"0", ui::kToleranceRange, 0.0, ""},
      {"-0", ui::kAmountRange, 0.0, ""},
      // A float keeps no more than FLT_MAX ("inf" otherwise).
      {"1e308", ui::kToleranceRange.InFloat(), std::nullopt, "Enter a number."},
      {"3.4e39", ui::kAnyNumber.InFloat(), std::nullopt, "Enter a number."},
      {"-3.4e39", ui::kAnyNumber.InFloat(), std::nullopt, "Enter a number."},
      {"3.4e38", ui::kAnyNumber.InFloat(), 3.4e38, ""},
      {"1e308", ui::kAnyNumber, 1e308, ""},  // a double without a display format keeps it
      {"3e9", ui::kAnyNumber.InInt(), std::nullopt, "Enter a number."},
      {"40000", ui::kAnyNumber.InShort(), std::nullopt, "Enter a number."},
      // The edit's character limit, for the typed text and for the number as the edit shows it.
      {"1234567890123456", ui::kAmountRange.Chars(15), std::nullopt, "Enter no more than 15 characters."},
      {"123456789012345", ui::kAmountRange.Chars(15), 123456789012345.0, ""},
      {"1e308", ui::kWeightRange.Shown("%6.2f"), std::nullopt, "Enter a number."},
      {"999999999999.99", ui::kWeightRange.Shown("%6.2f"), 999999999999.99, ""},
      {"1e12", ui::kWeightRange.Shown("%6.2f"), std::nullopt, "Enter a number."},
      {"1e12", ui::kWeightRange.Shown("%6.2f", 16), 1e12, ""},
      {"1e20", ui::kAnyNumber.Shown("%.6g"), 1e20, ""},
  };
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      testkit::Prompts prompts;
      dlg.SetDlgItemText(1001, c.typed);
      const std::optional<double> v = ui::TakeTypedNumber(dlg.GetDlgItem(1001), "1.5", c.range);
      EXPECT_EQ(v, c.value);
      if (v && *v == 0.0) {
        EXPECT_FALSE(std::signbit(*v));  // "-0" is kept as 0, not shown as "-0.00"
      }
      EXPECT_EQ(d.Text(1001), c.value ? c.typed : "1.5");
      EXPECT_EQ(prompts.Texts(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    d.Click(ui::IDCANCEL);
  });
}

// A member text read after the dialog's texts were taken: left as it was it stands, whatever
// it holds; a typed number goes on in the C form, or through the edit's display format.
TEST(DataExchange, TypedMemberTextsStandOrAreRefused) {
  struct Case {
    const char* before;
    const char* typed;
    bool taken;
    const char* text;   // the member's text afterwards
    const char* shown;  // the same through "%6.2f"
    double value;       // the number shown
  };
  const Case cases[] = {
      {"  1.50", "11,5", true, "11.5", " 11.50", 11.5},
      {"  1.50", "2.345", true, "2.345", "  2.35", 2.35},
      {"  1.50", "-0,25e1", true, "-2.5", " -2.50", -2.5},
      {"  1.50", "abc", false, "  1.50", "  1.50", 0},
      {"  1.50", "1,5,0", false, "  1.50", "  1.50", 0},
      {"  1.50", "1e308", false, "  1.50", "  1.50", 0},  // 312 characters through "%6.2f"
      {"", "", true, "", "  0.00", 0.0},                  // an empty edit left empty is no refusal
  };
  const ui::NumberRange range = ui::kAnyNumber.InFloat().Shown("%6.2f");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    testkit::Prompts prompts;
    std::string text = c.typed;
    EXPECT_EQ(ui::TakeTypedText(text, c.before, range), c.taken);
    EXPECT_EQ(text, c.text);
    std::string shown = c.typed;
    const std::optional<double> v = ui::TakeTypedNumberShown(shown, c.before, range);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(v.has_value(), c.taken);
    if (v) {
      EXPECT_DOUBLE_EQ(*v, c.value);
    }
    EXPECT_EQ(prompts.Texts().size(), c.taken ? 0u : 2u);
  }
}

namespace {
class FloatDlg : public ui::Dialog {
 public:
  FloatDlg() : Dialog(kForm) {}
  float m_ratio = 2.5f;
  void DoDataExchange(ui::DataExchange& dx) override { ui::DDX_Text(dx, 1001, m_ratio); }
};
}  // namespace

// A float member takes no number past a float's range: it would keep "inf".
TEST(DataExchange, AFloatMemberRefusesWhatAFloatCannotHold) {
  testkit::Prompts prompts;
  FloatDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(1001), "2.5");
    d.Type(1001, "3.4e39");
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_ratio, 2.5f);
    d.Type(1001, "-1e308");
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_ratio, 2.5f);
    d.Type(1001, "3e38");
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_ratio, 3e38f);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Enter a number.", "Enter a number."}));
}

// --- modeless, child dialogs, messages

namespace {

constexpr ui::ControlTemplate kPageControls[] = {
    {1100, ControlKind::kEdit, "", 5, 5, 50, 12, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kPage{901, "", 100, 40, "MS Shell Dlg", 8, ui::WS_CHILD | ui::WS_VISIBLE, kPageControls};

class PageDlg : public ui::Dialog {
 public:
  PageDlg() : Dialog(kPage) {}
  std::vector<std::string>* log = nullptr;
  bool PreTranslateMessage(ui::Msg& msg) override {
    if (log && msg.message == ui::WM_KEYDOWN) log->push_back("page key");
    return Dialog::PreTranslateMessage(msg);
  }
  void OnOK() override {
    if (log) log->push_back("page ok");  // Enter on the page stays on the page
  }
  void OnDestroy() {
    if (log) log->push_back("page destroy");
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<PageDlg>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::Destroy(&PageDlg::OnDestroy)});
    return &map;
  }
};

}  // namespace

TEST(DialogModeless, CreateShowEndAndDestroy) {
  FormDlg dlg;
  constexpr ui::DialogTemplate visible{
      900, "Form", 200, 90, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_VISIBLE, kFormControls};
  ASSERT_TRUE(dlg.Create(visible));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.log.front(), "init");
  ui::Window edit = dlg.GetDlgItem(1000);
  EXPECT_TRUE(ui::FindWindow("#32770", "Form") == dlg);
  dlg.EndDialog(ui::IDOK);  // a modeless dialog only hides
  EXPECT_TRUE(dlg.IsWindow());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_FALSE(edit.IsWindow());  // handles of a destroyed window do nothing
  edit.SetWindowText("ignored");
  EXPECT_EQ(edit.GetWindowText(), "");
  EXPECT_FALSE(ui::FindWindow("", "Form"));
  EXPECT_EQ(dlg.log.back(), "destroy");
}

TEST(DialogModeless, ChildPagesLiveInsideTheirParent) {
  FormDlg parent;
  std::vector<std::string> log;
  PageDlg page;
  page.log = &log;
  testkit::RunModal(parent, [&](testkit::Driver& d) {
    ASSERT_TRUE(page.Create(parent));
    EXPECT_TRUE(page.GetParent() == parent);
    EXPECT_TRUE(page.IsWindowVisible());
    // Keys in the page's edit pass the page's PreTranslateMessage first; its Enter is its own.
    ASSERT_TRUE(ui::input::Focus(page.GetDlgItem(1100)));
    parent.log.clear();
    d.Enter();
    EXPECT_EQ(log, (std::vector<std::string>{"page key", "page ok"}));
    EXPECT_TRUE(parent.log.empty());
    EXPECT_TRUE(parent.IsModalRunning());
    // The page paints into its own image.
    EXPECT_NE(ui::input::BackingImage(page), ui::input::BackingImage(parent));
    d.Click(ui::IDCANCEL);
  });
  // Destroying the parent destroyed the page first.
  EXPECT_FALSE(page.IsWindow());
  EXPECT_EQ(log.back(), "page destroy");
}

namespace {

constexpr ui::DialogTemplate kHiddenPage{902, "", 100, 40, "MS Shell Dlg", 8, ui::WS_CHILD, kPageControls};

// A page painted red all over, created hidden by its parent's initialisation.
class RedPage : public ui::Dialog {
 public:
  RedPage() : Dialog(kHiddenPage) {}
  void OnPaint() {
    ui::PaintDC dc(*this);
    dc.FillSolidRect(0, 0, 400, 200, gfx::RGB(255, 0, 0));
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<RedPage>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {M::Paint(&RedPage::OnPaint)});
    return &map;
  }
};

class PageOwner : public FormDlg {
 public:
  RedPage page;
  bool OnInitDialog() override {
    FormDlg::OnInitDialog();
    page.Create(*this);
    page.MoveWindow(215, 45, 100, 60);
    return true;
  }
};

gfx::Color PixelOf(const std::filesystem::path& png, int x, int y) {
  gfx::Image shot;
  return shot.Load(png) ? shot.GetPixel(x, y) : gfx::CLR_INVALID;
}

}  // namespace

// A page that was created hidden stays hidden when its parent shows, until it is shown.
TEST(DialogModeless, AChildPageCreatedHiddenAppearsOnlyWhenShown) {
  PageOwner owner;
  testkit::RunModal(owner, [&](testkit::Driver& d) {
    ASSERT_TRUE(owner.page.IsWindow());
    EXPECT_FALSE(owner.page.IsWindowVisible());
    const auto shot = testkit::ScreenshotDir() / "hidden_page.png";
    ASSERT_TRUE(d.Screenshot(shot));
    // Where the page would be, the parent's own background (as in its free corner below).
    EXPECT_EQ(PixelOf(shot, 230, 95), PixelOf(shot, 290, 135));
    owner.page.ShowWindow(ui::SW_SHOW);
    ASSERT_TRUE(d.Screenshot(shot));
    EXPECT_EQ(PixelOf(shot, 230, 95), gfx::RGB(255, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

namespace {

class Receiver : public ui::Dialog {
 public:
  Receiver() : Dialog(kForm) {}
  std::vector<std::int32_t> got;
  bool answer = true;
  int redraws = 0;
  bool OnCopyData(ui::Window, const ui::CopyData& data) {
    got.clear();
    for (std::size_t i = 0; i < data.IntCount(); ++i) got.push_back(data.IntAt(i));
    return answer;
  }
  std::intptr_t OnRedraw(std::uintptr_t, std::intptr_t lparam) {
    ++redraws;
    return lparam;
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<Receiver>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                     M::CopyData(&Receiver::OnCopyData),
                                                                     M::Message(ui::WM_USER + 1, &Receiver::OnRedraw),
                                                                 });
    return &map;
  }
};

}  // namespace

TEST(DialogMessages, CopyDataAndUserMessagesBetweenTwoDialogs) {
  Receiver owner;
  FormDlg popup;
  ASSERT_TRUE(owner.Create());
  ASSERT_TRUE(popup.Create(owner));
  const ui::CopyData cds = ui::CopyData::OfInts(0, {360, -45, 100, 200});
  EXPECT_EQ(ui::Window(owner).SendMessage(ui::WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&cds)), 1);
  EXPECT_EQ(owner.got, (std::vector<std::int32_t>{360, -45, 100, 200}));
  owner.answer = false;
  EXPECT_EQ(ui::Window(owner).SendMessage(ui::WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&cds)), 0);
  EXPECT_EQ(ui::Window(owner).SendMessage(ui::WM_USER + 1, 0, 1), 1);  // synchronous, with the result
  EXPECT_EQ(owner.redraws, 1);
  EXPECT_TRUE(ui::Window(owner).PostMessage(ui::WM_USER + 1, 0, 1));
  EXPECT_EQ(owner.redraws, 1);  // queued
  ui::input::ProcessEvents();
  EXPECT_EQ(owner.redraws, 2);
  EXPECT_FALSE(ui::Window(owner).PostMessage(ui::WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&cds)));
  EXPECT_EQ(ui::Window(owner).SendMessage(ui::WM_USER + 2), 0);  // no handler: 0
  owner.DestroyWindow();
  EXPECT_FALSE(popup.IsWindow());  // an owner takes its popups with it
}

// --- mouse and menus

namespace {

constexpr ui::ControlTemplate kMouseControls[] = {
    {1200, ControlKind::kFrame, "", 10, 10, 40, 20, ui::SS_BLACKFRAME},
    {1201, ControlKind::kStatic, "notify", 60, 10, 40, 10, ui::SS_NOTIFY},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 10, 50, 40, 14},
};
constexpr ui::DialogTemplate kMouse{902,           "Mouse", 120, 70, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION,
                                    kMouseControls};

class MouseDlg : public ui::Dialog {
 public:
  MouseDlg() : Dialog(kMouse) {}
  std::vector<std::string> log;
  void Down(unsigned flags, ui::Point pt) { Log("down", flags, pt); }
  void Up(unsigned flags, ui::Point pt) {
    Log("up", flags, pt);
    Dialog::OnLButtonUp(flags, pt);
  }
  void Dbl(unsigned flags, ui::Point pt) { Log("dbl", flags, pt); }
  void RUp(unsigned flags, ui::Point pt) {
    Log("rup", flags, pt);
    Dialog::OnRButtonUp(flags, pt);  // the default sends the context menu message
  }
  bool OnWheel(unsigned flags, short delta, ui::Point pt) {
    Log("wheel " + std::to_string(delta), flags, pt);
    return true;
  }
  void OnContext(ui::Window, ui::Point pt) {
    ui::Point client = pt;
    ScreenToClient(&client);
    log.push_back("context " + std::to_string(client.x) + "," + std::to_string(client.y));
    ui::Menu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(ui::MF_STRING, 5001, "Delete");
    menu.AppendMenu(ui::MF_STRING | ui::MF_GRAYED, 5002, "Grayed");
    log.push_back("menu " + std::to_string(menu.TrackPopupMenu(ui::TPM_RETURNCMD, pt.x, pt.y, *this)));
  }
  void OnNotifyClick() { log.push_back("static click"); }
  void Log(const std::string& what, unsigned flags, ui::Point pt) {
    log.push_back(what + " " + std::to_string(flags) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<MouseDlg>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                     M::Mouse(ui::WM_LBUTTONDOWN, &MouseDlg::Down),
                                                                     M::Mouse(ui::WM_LBUTTONUP, &MouseDlg::Up),
                                                                     M::Mouse(ui::WM_LBUTTONDBLCLK, &MouseDlg::Dbl),
                                                                     M::Mouse(ui::WM_RBUTTONUP, &MouseDlg::RUp),
                                                                     M::MouseWheel(&MouseDlg::OnWheel),
                                                                     M::ContextMenu(&MouseDlg::OnContext),
                                                                     M::Clicked(1201, &MouseDlg::OnNotifyClick),
                                                                 });
    return &map;
  }
};

}  // namespace

TEST(DialogMouse, MessagesInClientPixelsPassPlainStaticsAndNotifyingOnesTakeTheirs) {
  testkit::Prompts prompts;
  prompts.AnswerMenu(5002);  // grayed: cannot be chosen
  prompts.AnswerMenu(5001);
  MouseDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect notify = dlg.GetDlgItem(1201).GetWindowRect();
    ui::Rect n = notify;
    dlg.ScreenToClient(&n);
    d.DoubleClickAt({20, 20});  // over the frame static: the dialog gets it
    d.LeftClickAt({n.left + 2, n.top + 2});
    d.Wheel({5, 6}, -120);
    d.RightClickAt({30, 25});
    d.RightClickAt({31, 25});
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"down 1 20,20", "up 0 20,20", "dbl 1 20,20", "up 0 20,20",
                                               "static click", "wheel -120 0 5,6", "rup 0 30,25", "context 30,25",
                                               "menu 0", "rup 0 31,25", "context 31,25", "menu 5001"}));
  EXPECT_EQ(prompts.Menus().size(), 2u);
  EXPECT_EQ(prompts.Menus()[0], (std::vector<std::string>{"Delete", "Grayed"}));
}

TEST(DialogMouse, AFingerHeldStillOpensTheContextMenuWhereItIsAndAMouseNever) {
  QPointingDevice touch("finger", 4711, QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                        QInputDevice::Capability::Position, 1, 0);
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
  QStyleHints* hints = QGuiApplication::styleHints();
  const int interval = hints->mousePressAndHoldInterval();
  hints->setMousePressAndHoldInterval(0);  // the hold is over at the next turn of the event loop
  const int drag = hints->startDragDistance();

  struct Case {
    const char* what;
    const QPointingDevice* device;
    int moved;    // how far the finger slides before the hold is over
    bool lifted;  // let go before the hold is over
    bool context;
  };
  const Case cases[] = {
      {"held still", &touch, 0, false, true},        {"trembling within the drag distance", &touch, drag, false, true},
      {"slid away", &touch, drag + 1, false, false}, {"lifted at once", &touch, 0, true, false},
      {"a mouse held down", mouse, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Prompts prompts;
    prompts.AnswerMenu(0);
    MouseDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(ui::SW_SHOW);
    ui::input::ProcessEvents();
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "Mouse") top = w;
    ASSERT_NE(top, nullptr);
    QWidget* target = top;  // the dialog's own widget: it fits the screen, so nothing hosts it
    const QPointF at(40, 30);
    auto send = [&](QEvent::Type type, QPointF pt, Qt::MouseButtons held) {
      QMouseEvent e(type, pt, target->mapToGlobal(pt), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                    Qt::NoModifier, c.device);
      QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (c.moved) send(QEvent::MouseMove, at + QPointF(c.moved, 0), Qt::LeftButton);
    if (c.lifted) send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    const auto has_context = [&] {
      return std::any_of(dlg.log.begin(), dlg.log.end(),
                         [](const std::string& l) { return l.rfind("context", 0) == 0; });
    };
    for (int turn = 0; turn < 20 && !has_context(); ++turn) ui::input::ProcessEvents();
    EXPECT_EQ(has_context(), c.context);
    if (c.context) {
      EXPECT_NE(std::find(dlg.log.begin(), dlg.log.end(), "rup 0 40,30"), dlg.log.end());
      EXPECT_NE(std::find(dlg.log.begin(), dlg.log.end(), "context 40,30"), dlg.log.end());
    }
    if (!c.lifted) send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    dlg.DestroyWindow();
  }
  hints->setMousePressAndHoldInterval(interval);
}

TEST(DialogMouse, CaptureSendsEveryDialogsMouseToTheCapturingOneUntilReleased) {
  MouseDlg a, b;
  ASSERT_TRUE(a.Create());
  ASSERT_TRUE(b.Create());
  a.MoveWindow(0, 0, 200, 150);
  b.MoveWindow(300, 200, 200, 150);
  EXPECT_FALSE(ui::GetCapture());
  EXPECT_FALSE(ui::ReleaseCapture());

  // Captured by a control: the control's dialog gets the messages.
  EXPECT_FALSE(ui::SetCapture(a.GetDlgItem(1200)));
  EXPECT_EQ(ui::GetCapture(), a.GetDlgItem(1200));
  ui::Point screen{5, 6};
  b.ClientToScreen(&screen);
  ui::Point in_a = screen;
  a.ScreenToClient(&in_a);
  ASSERT_TRUE(ui::input::Mouse(b, ui::WM_LBUTTONDOWN, {5, 6}, ui::MK_LBUTTON));
  ASSERT_TRUE(ui::input::Wheel(b, {7, 8}, 120));  // the wheel is not captured
  EXPECT_EQ(a.log, (std::vector<std::string>{"down 1 " + std::to_string(in_a.x) + "," + std::to_string(in_a.y)}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"wheel 120 0 7,8"}));
  ui::Point wheel_at{7, 8};
  b.ClientToScreen(&wheel_at);
  EXPECT_EQ(ui::GetCursorPos(), wheel_at);

  // Past the dialog's own edges the messages still arrive, in its client pixels.
  ASSERT_TRUE(ui::input::Mouse(a, ui::WM_LBUTTONUP, {-40, 500}, 0));
  EXPECT_EQ(a.log.back(), "up 0 -40,500");
  ui::Point cursor;
  ASSERT_TRUE(ui::GetCursorPos(&cursor));
  ui::Point expected{-40, 500};
  a.ClientToScreen(&expected);
  EXPECT_EQ(cursor, expected);

  EXPECT_TRUE(ui::ReleaseCapture());
  EXPECT_FALSE(ui::GetCapture());
  ASSERT_TRUE(ui::input::Mouse(b, ui::WM_LBUTTONDOWN, {1, 2}, ui::MK_LBUTTON));
  EXPECT_EQ(b.log.back(), "down 1 1,2");

  // A capturing window that goes ends the capture.
  ui::SetCapture(b);
  EXPECT_EQ(ui::SetCapture(a), ui::Window(b));
  a.DestroyWindow();
  EXPECT_FALSE(ui::GetCapture());
  ASSERT_TRUE(ui::input::Mouse(b, ui::WM_LBUTTONDOWN, {3, 4}, ui::MK_LBUTTON));
  EXPECT_EQ(b.log.back(), "down 1 3,4");
  b.DestroyWindow();
}

TEST(DialogMouse, SetActiveWindowMakesAShownDialogTheActiveOne) {
  MouseDlg a, b;
  ASSERT_TRUE(a.Create());
  ASSERT_TRUE(b.Create());
  EXPECT_FALSE(ui::SetActiveWindow(a)) << "not shown yet";
  a.ShowWindow(ui::SW_SHOW);
  b.ShowWindow(ui::SW_SHOW);
  EXPECT_EQ(ui::GetActiveWindow(), ui::Window(b));  // shown last
  EXPECT_EQ(ui::SetActiveWindow(a.GetDlgItem(1200)), ui::Window(b)) << "a control names its dialog";
  EXPECT_EQ(ui::GetActiveWindow(), ui::Window(a));
  b.ShowWindow(ui::SW_HIDE);
  EXPECT_FALSE(ui::SetActiveWindow(b)) << "a hidden dialog is not activated";
  EXPECT_EQ(ui::GetActiveWindow(), ui::Window(a));
  a.DestroyWindow();
  EXPECT_FALSE(ui::SetActiveWindow(a));
  b.DestroyWindow();
}

TEST(DialogModal, AModalDialogOpenedByAHandlerRunsItsQueuedScript) {
  FormDlg outer;
  int inner_result = 0;
  outer.on_go = [&] {
    FormDlg inner{ui::Window(outer)};
    inner_result = inner.DoModal();
  };
  const int result = testkit::RunModal(outer, [&](testkit::Driver& d) {
    testkit::OnNextModal([](testkit::Driver& inner) {
      inner.Type(1000, "6");
      inner.Enter();
    });
    d.Click(1002);
    EXPECT_EQ(ui::GetActiveWindow(), ui::Window(outer));
    d.CloseBox();  // the close box cancels
  });
  EXPECT_EQ(inner_result, ui::IDOK);
  EXPECT_EQ(result, ui::IDCANCEL);
}

// A test stands in for a nested dialog by its id: the dialog never opens (no OnInitDialog),
// the stand-in's edits and result take its place; a one-shot answer serves once, the newest
// answer of an id wins, and the answers end with their object. A question asked under a
// dialog's id without opening it is answered the same way.
TEST(DialogModal, AnsweredDialogsDoNotOpenAndTheStandInsResultServes) {
  FormDlg outer;
  std::vector<int> results;
  std::vector<std::string> inner_logs;
  outer.on_go = [&] {
    FormDlg inner{ui::Window(outer)};
    results.push_back(inner.DoModal());
    inner_logs.push_back(inner.log.empty() ? "" : inner.log.front());
  };
  int edited = 0;
  testkit::RunModal(outer, [&](testkit::Driver& d) {
    {
      testkit::ModalAnswers answers;
      answers.Answer(kForm.id, [&] {
        ++edited;
        return 7;
      });
      d.Click(1002);
      answers.AnswerNext(kForm.id, [] { return 8; });
      d.Click(1002);
      d.Click(1002);  // the one-shot answer is spent: the older one serves again
      EXPECT_EQ(ui::input::AnswerModal(kForm.id), std::optional<int>(7)) << "a question under the dialog's id";
      EXPECT_EQ(ui::input::AnswerModal(0), std::nullopt);
      EXPECT_EQ(ui::input::AnswerModal(kPage.id), std::nullopt);
      EXPECT_EQ(answers.Answered(), (std::vector<int>{kForm.id, kForm.id, kForm.id, kForm.id}));
    }
    // Without an answer the dialog opens again.
    testkit::OnNextModal([](testkit::Driver& inner) { inner.Click(ui::IDCANCEL); });
    d.Click(1002);
    EXPECT_EQ(ui::input::AnswerModal(kForm.id), std::nullopt);
    d.CloseBox();
  });
  EXPECT_EQ(results, (std::vector<int>{7, 8, 7, ui::IDCANCEL}));
  EXPECT_EQ(edited, 3);
  EXPECT_EQ(inner_logs, (std::vector<std::string>{"", "", "", "init"}));
}

// On a real screen (the run under a virtual X server sets ORBANTH_TEST_SCREEN to its size), a
// resizable window larger than the screen is made to fit, so that its title bar and borders
// stay in reach; a fixed one keeps its size.
TEST(DialogOnAScreen, AResizableWindowLargerThanTheScreenIsMadeToFit) {
  const char* screen = std::getenv("ORBANTH_TEST_SCREEN");
  int screen_w = 0, screen_h = 0;
  if (!screen || std::sscanf(screen, "%dx%d", &screen_w, &screen_h) != 2) GTEST_SKIP() << "no real screen";
  static constexpr ui::ControlTemplate kControls[] = {
      {ui::IDOK, ControlKind::kDefButton, "OK", 10, 10, 40, 14, ui::WS_TABSTOP},
  };
  static constexpr ui::DialogTemplate kLarge{901,
                                             "Large",
                                             3000,
                                             3000,
                                             "MS Shell Dlg",
                                             8,
                                             ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME,
                                             kControls};
  ui::Dialog dlg(kLarge);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect r = ui::Window(dlg).GetWindowRect();
    EXPECT_LE(r.Width(), screen_w);
    EXPECT_LE(r.Height(), screen_h);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    d.Click(ui::IDOK);
  });
}

// A capital letter typed into an edit leaves no shift key held: a click that follows is a plain
// click (a handler reading the shift key would take it for a range selection).
TEST(DialogInput, AClickAfterTypingCapitalsHoldsNoShift) {
  FormDlg dlg;
  short shift = 0;
  dlg.on_go = [&] { shift = ui::GetKeyState(ui::VK_SHIFT); };
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(1000, "AB");
    d.Click(1002);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_GE(shift, 0);
}

// A control reached by Tab shows that it has the focus (the style's focus frame); one focused
// by the program or the mouse does not.
TEST(DialogFocus, TabShowsTheFocusFrame) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto picture = [&](const char* name) {
      const std::filesystem::path path = testkit::ScreenshotDir() / name;
      EXPECT_TRUE(testkit::Screenshot(d.Control(1002), path));
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    d.Focus(1002);
    const std::string focused = picture("focus_by_program.png");
    d.PressKey(ui::VK_TAB);
    d.PressKey(ui::VK_TAB, ui::MK_SHIFT);
    ASSERT_EQ(d.Focused(), 1002);
    const std::string tabbed = picture("focus_by_tab.png");
    EXPECT_FALSE(focused.empty());
    EXPECT_NE(focused, tabbed);
    d.Click(ui::IDCANCEL);
  });
}

// Once Tab moved the focus, a ring goes round the focused control and follows the focus, also
// where the program moves it; it lies over the dialog's image and changes none of its pixels.
TEST(DialogFocus, AFocusRingFollowsTheFocusOnceTabMovedIt) {
  FormDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto client_rect = [&](int id) {
      ui::Rect r = dlg.GetDlgItem(id).GetWindowRect();
      dlg.ScreenToClient(&r);
      return r;
    };
    const auto surrounds = [](const ui::Rect& ring, const ui::Rect& control) {
      return ring.left < control.left && ring.top < control.top && ring.right > control.right &&
             ring.bottom > control.bottom;
    };
    d.Focus(1000);
    EXPECT_FALSE(ui::input::FocusRing(dlg)) << "no ring before the keyboard moved the focus";
    const ui::Rect edit = client_rect(1001);
    ui::Point origin;
    const gfx::Image* image = ui::input::BackingImage(dlg, &origin);
    ASSERT_NE(image, nullptr);
    const ui::Point above{origin.x + edit.left + edit.Width() / 2, origin.y + edit.top - 2};
    const gfx::Color before = image->GetPixel(above.x, above.y);
    d.PressKey(ui::VK_TAB);
    ASSERT_EQ(d.Focused(), 1001);
    auto ring = ui::input::FocusRing(dlg);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(surrounds(*ring, edit));
    d.Paint();
    EXPECT_EQ(ui::input::BackingImage(dlg)->GetPixel(above.x, above.y), before);
    d.Focus(1002);
    ring = ui::input::FocusRing(dlg);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(surrounds(*ring, client_rect(1002)));
    d.Click(ui::IDCANCEL);
  });
}

// A caption wider than its button is fitted rather than cut at both ends; a multi-line button
// breaks its caption between words.
TEST(DialogButtons, CaptionsFitTheirButtons) {
  static constexpr ui::ControlTemplate kControls[] = {
      {1100, ControlKind::kButton, "Data Clear (Color)", 10, 10, 47, 14, ui::WS_TABSTOP},
      {1101, ControlKind::kButton, "Memory and Return", 70, 10, 49, 36, ui::BS_MULTILINE | ui::WS_TABSTOP},
      {ui::IDCANCEL, ControlKind::kButton, "Cancel", 10, 60, 40, 14, ui::WS_TABSTOP},
  };
  static constexpr ui::DialogTemplate kNarrow{
      902, "Narrow", 140, 80, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kControls};
  ui::Dialog dlg(kNarrow);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const std::filesystem::path path = testkit::ScreenshotDir() / "button_captions.png";
    ASSERT_TRUE(d.Screenshot(path));
    gfx::Image shot;
    ASSERT_TRUE(shot.Load(path));
    // The columns and rows of a button that hold caption ink, inside its frame.
    struct Ink {
      int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    };
    const auto ink = [&](int id, ui::Rect* inner) {
      ui::Rect r = d.Control(id).GetWindowRect();
      dlg.ScreenToClient(&r);
      *inner = {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
      Ink k;
      for (int y = inner->top; y < inner->bottom; ++y) {
        for (int x = inner->left; x < inner->right; ++x) {
          const gfx::Color c = shot.GetPixel(x, y);
          if (gfx::GetRValue(c) + gfx::GetGValue(c) + gfx::GetBValue(c) < 3 * 90) {
            k.left = std::min(k.left, x), k.right = std::max(k.right, x);
            k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
          }
        }
      }
      return k;
    };
    ui::Rect inner;
    const Ink one = ink(1100, &inner);
    ASSERT_GE(one.right, 0) << "no caption drawn";
    EXPECT_GT(one.left, inner.left) << "the caption runs into the left edge";
    EXPECT_LT(one.right, inner.right - 1) << "the caption runs into the right edge";
    const Ink two = ink(1101, &inner);
    ASSERT_GE(two.right, 0) << "no caption drawn";
    EXPECT_GT(two.left, inner.left);
    EXPECT_LT(two.right, inner.right - 1);
    EXPECT_GT(two.bottom - two.top, 3 * (one.bottom - one.top) / 2) << "one line only";
    d.Click(ui::IDCANCEL);
  });
}

// --- gated entries

namespace {

// A busy flag of its own; the click on 1002, IDOK and a user message are gated, 1001's kill
// focus is not.
class GatedDlg : public ui::Dialog {
 public:
  GatedDlg() : Dialog(kForm) {}
  bool busy = false;
  std::vector<std::string> log;
  bool RefusesGatedCommands() const override { return busy; }
  void OnGo() { log.push_back("go"); }
  void OnOkGated() { log.push_back("ok"); }
  void OnKill() { log.push_back("kill"); }
  std::intptr_t OnUser(std::uintptr_t, std::intptr_t lparam) {
    log.push_back("user");
    return lparam;
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<GatedDlg>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                    {
                                        M::Gated(M::Clicked(1002, &GatedDlg::OnGo)),
                                        M::Gated(M::Clicked(ui::IDOK, &GatedDlg::OnOkGated)),
                                        M::Gated(M::Message(ui::WM_USER + 1, &GatedDlg::OnUser)),
                                        M::KillFocus(1001, &GatedDlg::OnKill),
                                    });
    return &map;
  }
};

}  // namespace

TEST(DialogGated, ABusyDialogTakesGatedMessagesWithoutRunningThemAndRunsTheRest) {
  GatedDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.busy = true;
    d.Focus(1001);
    d.Click(1002);
    d.Click(ui::IDOK);  // refused: neither the handler nor the default OnOK ends the dialog
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_EQ(ui::Window(dlg).SendMessage(ui::WM_USER + 1, 0, 7), 0);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"kill"});

    dlg.busy = false;
    dlg.log.clear();
    d.Click(1002);
    d.Click(ui::IDOK);
    EXPECT_EQ(ui::Window(dlg).SendMessage(ui::WM_USER + 1, 0, 7), 7);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"go", "ok", "user"}));
    d.Click(ui::IDCANCEL);
  });
}

// A pressed command runs its entry whether its button is hidden, disabled or missing, and its
// gate holds as for a click; a command without an entry gets the default handling.
TEST(DialogGated, PressCommandRunsTheEntryOfAHiddenDisabledOrMissingButtonThroughItsGate) {
  GatedDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.GetDlgItem(1002).ShowWindow(ui::SW_HIDE);
    dlg.GetDlgItem(1002).EnableWindow(false);
    dlg.PressCommand(1002);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"go"});
    dlg.busy = true;
    dlg.PressCommand(1002);
    dlg.PressCommand(ui::IDOK);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"go"});
    EXPECT_TRUE(dlg.IsWindow());

    ASSERT_NE(dlg.CommandEntry(1002), nullptr);
    EXPECT_TRUE(dlg.CommandEntry(1002)->refused_while_busy);
    EXPECT_EQ(dlg.CommandEntry(4321), nullptr);
    EXPECT_EQ(dlg.CommandEntry(1001), nullptr) << "1001 has a kill-focus entry, no click";
    dlg.busy = false;
    dlg.PressCommand(4321);          // no entry, no control: nothing
    dlg.PressCommand(ui::IDCANCEL);  // the default handling ends the dialog
    EXPECT_FALSE(dlg.IsModalRunning());
    (void)d;
  });
}
