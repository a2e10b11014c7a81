#pragma once
// The message map: one static table per dialog class that binds its handlers to control ids
// and messages, chained to its base class's table, as the framework's message maps do.
//
//   const ui::MessageMap* CPassWordCheck::GetMessageMap() const {
//     using M = ui::MessageMapOf<CPassWordCheck>;
//     static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
//         M::Clicked(ui::IDOK, &CPassWordCheck::OnOK),
//         M::KillFocus(1000, &CPassWordCheck::OnKillFocusPassword),
//         M::Paint(&CPassWordCheck::OnPaint),
//         M::Timer(&CPassWordCheck::OnTimer),
//         M::Message(ui::WM_USER + 1, &CPassWordCheck::OnRedraw),
//     });
//     return &map;
//   }
//
// A message without an entry gets the default handling: the Dialog member of the same name
// (Dialog::OnPaint, Dialog::OnCtlColor, ...), which a handler may call itself for the default.
// Clicks of IDOK and IDCANCEL without an entry call the virtual OnOK and OnCancel.
//
// An entry wrapped in M::Gated(...) is refused while its dialog says it is busy
// (Dialog::RefusesGatedCommands): the message is taken and nothing runs.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"

namespace platform::ui {

class Dialog;

// What a control tells its dialog (the WM_COMMAND / WM_NOTIFY notifications).
enum class Notify : std::uint8_t {
  kClicked,        // BN_CLICKED, STN_CLICKED (SS_NOTIFY statics), menu commands
  kDoubleClicked,  // BN_DOUBLECLICKED, STN_DBLCLK, LBN_DBLCLK, CBN_DBLCLK, tree double-click
  kSetFocus,       // EN_, BN_ (BS_NOTIFY), CBN_, LBN_SETFOCUS
  kKillFocus,      // EN_, BN_ (BS_NOTIFY), CBN_, LBN_KILLFOCUS
  kChange,         // EN_CHANGE
  kSelChange,      // CBN_SELCHANGE, LBN_SELCHANGE, TCN_SELCHANGE, TVN_SELCHANGED
  kSelCancel,      // LBN_SELCANCEL
  kDropDown,       // CBN_DROPDOWN
  kCloseUp,        // CBN_CLOSEUP
  kEditChange,     // CBN_EDITCHANGE
  kSelEndOk,       // CBN_SELENDOK
  kSelEndCancel,   // CBN_SELENDCANCEL
};

// The owner-draw request (WM_DRAWITEM) with the framework's field names.
struct DrawItemStruct {
  unsigned CtlType = ODT_BUTTON;
  int CtlID = 0;
  unsigned itemID = 0;
  unsigned itemAction = ODA_DRAWENTIRE;
  unsigned itemState = 0;  // ODS_SELECTED, ODS_FOCUS, ODS_DISABLED, ODS_CHECKED, ODS_DEFAULT
  Window hwndItem;
  gfx::Canvas* hDC = nullptr;  // the button's own image, or the dialog's for a static
  Rect rcItem;                 // the control's client rectangle in that canvas
  std::uintptr_t itemData = 0;
};

// The copy-data message (WM_COPYDATA): a tag and a few bytes, usually 32-bit integers.
struct CopyData {
  std::uintptr_t dwData = 0;
  std::vector<std::uint8_t> bytes;

  static CopyData OfInts(std::uintptr_t tag, std::initializer_list<std::int32_t> values);
  std::size_t cbData() const { return bytes.size(); }
  std::size_t IntCount() const { return bytes.size() / 4; }
  std::int32_t IntAt(std::size_t index) const;  // little-endian; 0 past the end
};

// A message on its way to a window, for PreTranslateMessage (key messages).
struct Msg {
  Window hwnd;  // the window with the focus
  unsigned message = 0;
  std::uintptr_t wParam = 0;  // WM_KEYDOWN: the virtual key
  std::intptr_t lParam = 0;
};

enum class MessageKind : std::uint8_t {
  kCommand,
  kPaint,
  kTimer,
  kCtlColor,
  kHScroll,
  kVScroll,
  kMouse,
  kMouseWheel,
  kContextMenu,
  kDrawItem,
  kClose,
  kDestroy,
  kSize,
  kShowWindow,
  kSysCommand,
  kCopyData,
  kMessage,
};

// One message as the dispatcher hands it to an entry.
struct Event {
  MessageKind kind = MessageKind::kMessage;
  unsigned message = 0;  // kMouse: WM_LBUTTONDOWN ...; kMessage: the message number
  int id = 0;            // kCommand, kDrawItem: the control's id
  Notify notify = Notify::kClicked;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
  unsigned flags = 0;  // mouse keys; size type; show status; system command
  int code = 0;        // scroll code
  int pos = 0;         // scroll position
  int cx = 0, cy = 0;
  short delta = 0;
  Point pt;
  bool show = false;
  std::uintptr_t timer = 0;
  Window window;  // the scroll bar, the coloured control, the context window, the sender
  gfx::Canvas* dc = nullptr;
  DrawItemStruct* draw = nullptr;
  const CopyData* copy = nullptr;
  gfx::Brush brush;  // kCtlColor: the handler's answer
};

class MessageMap {
 public:
  using Call = std::function<std::intptr_t(Dialog&, Event&)>;
  struct Entry {
    MessageKind kind = MessageKind::kMessage;
    unsigned message = 0;  // kMouse, kMessage
    Notify notify = Notify::kClicked;
    int first_id = 0, last_id = 0;  // kCommand, kDrawItem (0, 0: any)
    Call call;
    bool refused_while_busy = false;

    // Runs the handler unless the entry is gated and the dialog is busy; a refused message
    // counts as handled and answers 0.
    std::intptr_t Invoke(Dialog& d, Event& e) const;
  };

  MessageMap(const MessageMap* base, std::initializer_list<Entry> entries) : base_(base), entries_(entries) {}

  // The entry for an event here or in a base table, nullptr when none.
  const Entry* Find(const Event& event) const;
  const MessageMap* Base() const { return base_; }

 private:
  const MessageMap* base_;
  std::vector<Entry> entries_;
};

// The binders, with the handler signatures of the framework.
template <class D>
struct MessageMapOf {
  using Entry = MessageMap::Entry;

  // The entry, refused while the dialog is busy.
  static Entry Gated(Entry entry) {
    entry.refused_while_busy = true;
    return entry;
  }

  static Entry Command(Notify n, int id, void (D::*fn)()) {
    return {MessageKind::kCommand, 0, n, id, id, [fn](Dialog& d, Event&) -> std::intptr_t {
              (static_cast<D&>(d).*fn)();
              return 0;
            }};
  }
  static Entry CommandRange(Notify n, int first, int last, void (D::*fn)(int id)) {
    return {MessageKind::kCommand, 0, n, first, last, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.id);
              return 0;
            }};
  }
  static Entry Clicked(int id, void (D::*fn)()) { return Command(Notify::kClicked, id, fn); }
  static Entry ClickedRange(int first, int last, void (D::*fn)(int)) {
    return CommandRange(Notify::kClicked, first, last, fn);
  }
  static Entry DoubleClicked(int id, void (D::*fn)()) { return Command(Notify::kDoubleClicked, id, fn); }
  static Entry KillFocus(int id, void (D::*fn)()) { return Command(Notify::kKillFocus, id, fn); }
  static Entry SetFocus(int id, void (D::*fn)()) { return Command(Notify::kSetFocus, id, fn); }
  static Entry Change(int id, void (D::*fn)()) { return Command(Notify::kChange, id, fn); }
  static Entry SelChange(int id, void (D::*fn)()) { return Command(Notify::kSelChange, id, fn); }
  static Entry DropDown(int id, void (D::*fn)()) { return Command(Notify::kDropDown, id, fn); }
  static Entry CloseUp(int id, void (D::*fn)()) { return Command(Notify::kCloseUp, id, fn); }
  static Entry EditChange(int id, void (D::*fn)()) { return Command(Notify::kEditChange, id, fn); }

  static Entry Paint(void (D::*fn)()) {
    return {MessageKind::kPaint, WM_PAINT, {}, 0, 0, [fn](Dialog& d, Event&) -> std::intptr_t {
              (static_cast<D&>(d).*fn)();
              return 0;
            }};
  }
  static Entry Timer(void (D::*fn)(std::uintptr_t)) {
    return {MessageKind::kTimer, WM_TIMER, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.timer);
              return 0;
            }};
  }
  static Entry CtlColor(gfx::Brush (D::*fn)(gfx::Canvas&, Window, int)) {
    return {MessageKind::kCtlColor, WM_CTLCOLOR, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              e.brush = (static_cast<D&>(d).*fn)(*e.dc, e.window, e.code);
              return 1;
            }};
  }
  static Entry HScroll(void (D::*fn)(int code, int pos, ScrollBar bar)) {
    return Scroll(MessageKind::kHScroll, WM_HSCROLL, fn);
  }
  static Entry VScroll(void (D::*fn)(int code, int pos, ScrollBar bar)) {
    return Scroll(MessageKind::kVScroll, WM_VSCROLL, fn);
  }
  // WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, the R and M buttons, WM_MOUSEMOVE:
  // (key flags, point in client pixels).
  static Entry Mouse(unsigned message, void (D::*fn)(unsigned flags, Point pt)) {
    return {MessageKind::kMouse, message, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.flags, e.pt);
              return 0;
            }};
  }
  // The wheel: (key flags, delta in WHEEL_DELTA steps, point in client pixels).
  static Entry MouseWheel(bool (D::*fn)(unsigned flags, short delta, Point pt)) {
    return {MessageKind::kMouseWheel, WM_MOUSEWHEEL, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              return (static_cast<D&>(d).*fn)(e.flags, e.delta, e.pt) ? 1 : 0;
            }};
  }
  // (the window clicked, the point in screen pixels; (-1, -1) from the keyboard).
  static Entry ContextMenu(void (D::*fn)(Window wnd, Point pt)) {
    return {MessageKind::kContextMenu, WM_CONTEXTMENU, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.window, e.pt);
              return 0;
            }};
  }
  static Entry DrawItem(void (D::*fn)(int id, DrawItemStruct& item)) {
    return {MessageKind::kDrawItem, WM_DRAWITEM, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.id, *e.draw);
              return 1;
            }};
  }
  static Entry Close(void (D::*fn)()) { return Simple(MessageKind::kClose, WM_CLOSE, fn); }
  static Entry Destroy(void (D::*fn)()) { return Simple(MessageKind::kDestroy, WM_DESTROY, fn); }
  static Entry Size(void (D::*fn)(unsigned type, int cx, int cy)) {
    return {MessageKind::kSize, WM_SIZE, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.flags, e.cx, e.cy);
              return 0;
            }};
  }
  static Entry ShowWindow(void (D::*fn)(bool show, unsigned status)) {
    return {MessageKind::kShowWindow, WM_SHOWWINDOW, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.show, e.flags);
              return 0;
            }};
  }
  static Entry SysCommand(void (D::*fn)(unsigned id, std::intptr_t lparam)) {
    return {MessageKind::kSysCommand, WM_SYSCOMMAND, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.flags, e.lparam);
              return 0;
            }};
  }
  // (the sending window, the data); the result goes back to SendMessage's caller.
  static Entry CopyData(bool (D::*fn)(Window sender, const ui::CopyData& data)) {
    return {MessageKind::kCopyData, WM_COPYDATA, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              return (static_cast<D&>(d).*fn)(e.window, *e.copy) ? 1 : 0;
            }};
  }
  // A message by number (WM_USER + n, WM_APP + n): (wParam, lParam) -> result.
  static Entry Message(unsigned message, std::intptr_t (D::*fn)(std::uintptr_t wparam, std::intptr_t lparam)) {
    return {MessageKind::kMessage, message, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              return (static_cast<D&>(d).*fn)(e.wparam, e.lparam);
            }};
  }

 private:
  static Entry Simple(MessageKind kind, unsigned message, void (D::*fn)()) {
    return {kind, message, {}, 0, 0, [fn](Dialog& d, Event&) -> std::intptr_t {
              (static_cast<D&>(d).*fn)();
              return 0;
            }};
  }
  static Entry Scroll(MessageKind kind, unsigned message, void (D::*fn)(int, int, ScrollBar)) {
    return {kind, message, {}, 0, 0, [fn](Dialog& d, Event& e) -> std::intptr_t {
              (static_cast<D&>(d).*fn)(e.code, e.pos, ScrollBar(e.window));
              return 0;
            }};
  }
};

}  // namespace platform::ui
