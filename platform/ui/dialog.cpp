/*
 * Runs dialogs and their controls: builds a window's nodes from a template, turns input, timers,
 * painting and raw messages into Event records, and gives each to the dialog's message map or else
 * to a default action. Dispatch is the meeting point; a default action often dispatches a further
 * event, as the close box does on its way to the Cancel command. A window exists while
 * DialogState::root is set. Handlers may destroy it, so code that goes on after a dispatch has to
 * test root or alive again. Focus, top-level windows, modal dialogs and the quit flag are shared
 * through G().
 */
#include "platform/ui/dialog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/gfx/canvas.h"
#include "platform/gfx/resources.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/detail.h"
#include "platform/ui/user_input.h"

namespace platform::ui {
namespace detail {

// A function-local static is built on the first call, so the globals are ready even for a caller
// that runs during static initialization.
Globals& G() {
  static Globals g;
  return g;
}

// The clock has no fixed starting point and the 32 bits wrap after about 49.7 days (4294967296
// ms), so only differences of two readings mean anything, taken in unsigned arithmetic.
std::uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Null for a dead node as well as for a dialog without a window. DestroyDialogWindow clears
// `alive` before it drops root, so a late call through a control that someone still holds ends
// here.
DialogState* StateOfNode(const Node* n) {
  if (!n || !n->alive || !n->dialog) return nullptr;
  DialogState& s = Access::State(*n->dialog);
  return s.root ? &s : nullptr;
}

// Searches this dialog's own controls, not those of child dialogs. Where ids repeat, the first
// live control in template order wins.
std::shared_ptr<Node> FindChild(const DialogState& s, int id) {
  if (!s.root) return nullptr;
  for (const auto& c : s.root->controls) {
    if (c->id == id && c->alive) return c;
  }
  return nullptr;
}

// Judges by kind alone; whether the control is visible, enabled or a tab stop is for the caller to
// test. A dialog node itself can hold the focus, which RunInit uses when no control can.
bool TakesFocus(const Node& n) {
  if (n.is_dialog) return true;
  switch (n.kind) {
    case ControlKind::kStatic:
    case ControlKind::kFrame:
    case ControlKind::kRect:
    case ControlKind::kPicture:
    case ControlKind::kGroupBox:
    case ControlKind::kProgress:
    case ControlKind::kScrollBar:
    case ControlKind::kUpDown:
      return false;
    default:
      return true;
  }
}

// Climbs the parent links: control, its dialog, then the dialogs that one lies in. A top-level
// dialog has no parent link, so a disabled owner does not count here.
bool InputEnabled(const Node& n) {
  for (const Node* p = &n; p; p = p->parent) {
    if (!p->enabled) return false;
  }
  return true;
}

// The negative height follows the Windows convention: it gives the height of the characters, not
// of the whole line cell.
gfx::Font DialogFont(const DialogState& s) {
  gfx::Font f;
  if (s.tmpl) {
    f.face = std::string(s.tmpl->font_face);
    f.height = -PointsToPixels(s.tmpl->font_points);
  }
  return f;
}

// A font set on the control wins over the template's. A node that no longer has a window gets a
// default font.
gfx::Font FontOf(const Node& n) {
  if (n.has_font) return n.font;
  if (const DialogState* s = StateOfNode(&n)) return DialogFont(*s);
  return {};
}

int CtlColorKind(const Node& n) {
  switch (n.kind) {
    case ControlKind::kEdit:
      // A disabled or read-only edit asks for its colours as a static does, so a handler that
      // colours CTLCOLOR_EDIT leaves those edits alone.
      return (!n.enabled || (n.style & ES_READONLY)) ? CTLCOLOR_STATIC : CTLCOLOR_EDIT;
    case ControlKind::kListBox:
    case ControlKind::kTree:
      return CTLCOLOR_LISTBOX;
    case ControlKind::kComboBox:
      // The low two bits hold the combo type as a number, not as separate flags: simple 1,
      // drop-down 2, drop-down list 3. Testing a single bit would confuse the types.
      return (n.style & 0x3) == CBS_DROPDOWNLIST ? CTLCOLOR_LISTBOX : CTLCOLOR_EDIT;
    case ControlKind::kButton:
    case ControlKind::kDefButton:
    case ControlKind::kOwnerDrawButton:
      return CTLCOLOR_BTN;
    case ControlKind::kScrollBar:
      return CTLCOLOR_SCROLLBAR;
    default:
      return CTLCOLOR_STATIC;
  }
}

namespace {

bool IsPushButton(const Node& n) {
  return n.kind == ControlKind::kButton || n.kind == ControlKind::kDefButton || n.kind == ControlKind::kOwnerDrawButton;
}

bool IsRadio(const Node& n) { return n.kind == ControlKind::kRadio || n.kind == ControlKind::kAutoRadio; }

// A dialog counts as inside itself, and so do child dialogs and their controls. Owned top-level
// dialogs do not, as they are tied by `owner` and not by `parent`.
bool InsideDialog(const Node* n, const Node* dialog) {
  for (; n; n = n->parent) {
    if (n == dialog) return true;
  }
  return false;
}

// Which notifications a control sends at all, as its class does.
bool Sends(const Node& c, Notify n) {
  switch (c.kind) {
    case ControlKind::kListBox:
      // Without LBS_NOTIFY a list box keeps quiet about selection and double clicks but still
      // reports focus changes.
      if (n == Notify::kSelChange || n == Notify::kDoubleClicked || n == Notify::kSelCancel) {
        return (c.style & LBS_NOTIFY) != 0;
      }
      return true;
    case ControlKind::kButton:
    case ControlKind::kDefButton:
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
      if (n == Notify::kSetFocus || n == Notify::kKillFocus || n == Notify::kDoubleClicked) {
        return (c.style & BS_NOTIFY) != 0;
      }
      return true;
    case ControlKind::kRadio:
    case ControlKind::kAutoRadio:
    case ControlKind::kOwnerDrawButton:
      // Unlike the push buttons and check boxes above, these kinds report a double click even
      // without BS_NOTIFY.
      if (n == Notify::kSetFocus || n == Notify::kKillFocus) return (c.style & BS_NOTIFY) != 0;
      return true;
    case ControlKind::kStatic:
    case ControlKind::kFrame:
    case ControlKind::kRect:
    case ControlKind::kPicture:
      return (c.style & SS_NOTIFY) != 0;
    default:
      return true;
  }
}

Color Sys(int index) { return GetSysColor(index); }

// Gives the canvas known colours before a handler sees it, so that one that sets nothing still
// leaves defined values to read back.
void PrepareColorDc(gfx::Canvas& dc) {
  dc.SetTextColor(Sys(COLOR_WINDOWTEXT));
  dc.SetBkColor(Sys(COLOR_WINDOW));
  dc.SetBkMode(gfx::OPAQUE);
}

// Asks the dialog how to colour a control by dispatching WM_CTLCOLOR. The text and background
// colours come back in `dc`, the brush as the result. The handler may destroy the window, so test
// c.alive before going on with the control.
gfx::Brush AskColors(DialogState& s, Node& c, gfx::Canvas& dc, int kind) {
  PrepareColorDc(dc);
  Event e;
  e.kind = MessageKind::kCtlColor;
  e.message = WM_CTLCOLOR;
  e.dc = &dc;
  e.window = Handle(&c);
  e.code = kind;
  e.brush = gfx::Brush::Solid(Sys(COLOR_3DFACE));
  Dispatch(*s.self, e);
  return e.brush;
}

// Width on each side, with the styles adding up: WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3,
// which leaves 94 of 100 pixels inside. DrawBorder has to draw exactly as many rings, so change
// the two together.
int BorderWidth(const Node& c) {
  int b = 0;
  if (c.style & WS_BORDER) b += 1;
  if (c.ex_style & WS_EX_CLIENTEDGE) b += 2;
  if ((c.ex_style & WS_EX_STATICEDGE) || (c.kind == ControlKind::kStatic && (c.style & SS_SUNKEN))) b += 1;
  return b;
}

void DrawBorder(gfx::Canvas& dc, const Node& c, int border) {
  // The canvas origin is the client corner, so the border lies at negative coordinates: a 100 by
  // 20 control with a border of 3 starts from (-3, -3) to (97, 17). Each ring drawn then shrinks
  // the rectangle by one pixel.
  Rect r{-border, -border, c.rect.Width() - border, c.rect.Height() - border};
  if (c.style & WS_BORDER) {
    dc.FrameRect(r, gfx::Brush::Solid(Sys(COLOR_WINDOWFRAME)));
    r = r.Inflated(-1, -1);
  }
  if (c.ex_style & WS_EX_CLIENTEDGE) {
    dc.Draw3dRect(r, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
    r = r.Inflated(-1, -1);
    dc.Draw3dRect(r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
    r = r.Inflated(-1, -1);
  }
  if ((c.ex_style & WS_EX_STATICEDGE) || (c.kind == ControlKind::kStatic && (c.style & SS_SUNKEN))) {
    dc.Draw3dRect(r, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
  }
}

unsigned StaticTextFormat(std::uint32_t style) {
  unsigned f = gfx::DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      f |= gfx::DT_CENTER | gfx::DT_WORDBREAK;
      break;
    case SS_RIGHT:
      f |= gfx::DT_RIGHT | gfx::DT_WORDBREAK;
      break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      f |= gfx::DT_LEFT | gfx::DT_SINGLELINE;
      break;
    default:
      f |= gfx::DT_LEFT | gfx::DT_WORDBREAK;
      break;
  }
  if (style & SS_NOPREFIX) f |= gfx::DT_NOPREFIX;
  // Must come after the switch, because it takes back the word break set there: DT_VCENTER works
  // only together with DT_SINGLELINE.
  if (style & SS_CENTERIMAGE) f = (f & ~gfx::DT_WORDBREAK) | gfx::DT_SINGLELINE | gfx::DT_VCENTER;
  if (style & SS_ENDELLIPSIS) f |= gfx::DT_END_ELLIPSIS;
  return f;
}

// Finds the colours for a control that has a real widget. The one-pixel recording canvas is there
// just to carry the colours the handler sets; what reaches the widget goes through ApplyColors.
void PaintRealControl(DialogState& s, Node& c) {
  auto dc = gfx::Canvas::Recording({1, 1});
  const gfx::Brush brush = AskColors(s, c, *dc, CtlColorKind(c));
  if (!c.alive) return;
  if (IsPushButton(c) || c.kind == ControlKind::kScrollBar) return;  // these keep the standard look
  // A null brush means the handler wants no fill of its own: the canvas background colour is
  // passed instead, and it counts as a background only while the background mode is OPAQUE. With a
  // null brush and a transparent mode the widget gets none.
  ApplyColors(c, dc->GetTextColor(), brush.style == gfx::BS_NULL ? dc->GetBkColor() : brush.color,
              brush.style != gfx::BS_NULL || dc->GetBkMode() == gfx::OPAQUE);
}

void PaintControl(DialogState& s, Node& c) {
  switch (c.kind) {
    case ControlKind::kStatic:
    case ControlKind::kFrame:
    case ControlKind::kRect:
    case ControlKind::kPicture:
    case ControlKind::kGroupBox:
      PaintStatic(s, c);
      break;
    case ControlKind::kOwnerDrawButton: {
      const unsigned action = c.draw_action;
      // Reset before the handler runs, so that a focus change during the drawing can store its own
      // action for the next cycle without being overwritten here.
      c.draw_action = ODA_DRAWENTIRE;
      DrawOwnerButton(s, c, action);
      break;
    }
    default:
      PaintRealControl(s, c);
      break;
  }
}

// A visible child dialog in a hidden parent is not on the screen, so the whole parent chain has to
// be visible and alive.
bool ShownOnScreen(const DialogState& s) {
  for (const Node* n = s.root.get(); n; n = n->parent) {
    if (!n->visible || !n->alive) return false;
  }
  return true;
}

// Two passes: first the controls with WS_TABSTOP, then whatever can take the focus at all, so a
// dialog whose template sets no tab stops still gets a focused control.
std::shared_ptr<Node> FirstTabStop(const DialogState& s) {
  if (!s.root) return nullptr;
  for (const auto& c : s.root->controls) {
    if (c->alive && c->visible && c->enabled && (c->style & WS_TABSTOP) && TakesFocus(*c)) return c;
  }
  for (const auto& c : s.root->controls) {
    if (c->alive && c->visible && c->enabled && TakesFocus(*c)) return c;
  }
  return nullptr;
}

// Runs OnInitDialog and places the first focus. While in_init is set, EndDialog on a modeless
// dialog just records the request and does not hide a window that was never shown.
void RunInit(DialogState& s) {
  std::weak_ptr<Node> alive = s.root;
  s.in_init = true;
  const bool default_focus = s.self->OnInitDialog();
  // OnInitDialog may have destroyed the window, and PostNcDestroy the dialog with it, so `s` must
  // not be touched before this test.
  if (alive.expired()) return;
  s.in_init = false;
  // A true answer leaves the focus to this code; a handler that placed it itself answers false.
  // Nothing is focused in a dialog that has already asked to end.
  if (default_focus && !s.end_requested) {
    auto first = FirstTabStop(s);
    SetFocusTo(first ? first : s.root);
  }
}

// Radio buttons of the group a control belongs to: from the last WS_GROUP control at or
// before it to the control before the next WS_GROUP one.
std::vector<std::shared_ptr<Node>> GroupOf(const DialogState& s, const Node& c) {
  std::vector<std::shared_ptr<Node>> out;
  if (!s.root) return out;
  const auto& all = s.root->controls;
  std::size_t at = 0;
  while (at < all.size() && all[at].get() != &c) ++at;
  if (at == all.size()) return out;
  // Walks back to the control that opens the group, or to the first control when none has
  // WS_GROUP. With WS_GROUP on 0 and 3 and `c` at 2, `first` goes 2, 1, 0, and the loop collects
  // 0, 1 and 2 and stops at 3.
  std::size_t first = at;
  while (first > 0 && !(all[first]->style & WS_GROUP)) --first;
  for (std::size_t i = first; i < all.size(); ++i) {
    if (i > first && (all[i]->style & WS_GROUP)) break;
    out.push_back(all[i]);
  }
  return out;
}

Event CommandEvent(Node& c, Notify n) {
  Event e;
  e.kind = MessageKind::kCommand;
  e.message = WM_COMMAND;
  e.id = c.id;
  e.notify = n;
  e.window = Handle(&c);
  return e;
}

// The notification a raw WM_COMMAND code stands for, by the control's class.
Notify NotifyOfCode(ControlKind kind, unsigned code) {
  // The control class has to decide, since the classes reuse the same numbers: code 1 is a
  // selection change for combo and list boxes but a double click for a static.
  switch (kind) {
    case ControlKind::kEdit:
      if (code == EN_SETFOCUS) return Notify::kSetFocus;
      if (code == EN_KILLFOCUS) return Notify::kKillFocus;
      if (code == EN_CHANGE) return Notify::kChange;
      break;
    case ControlKind::kComboBox:
      switch (code) {
        case CBN_SELCHANGE:
          return Notify::kSelChange;
        case CBN_DBLCLK:
          return Notify::kDoubleClicked;
        case CBN_SETFOCUS:
          return Notify::kSetFocus;
        case CBN_KILLFOCUS:
          return Notify::kKillFocus;
        case CBN_EDITCHANGE:
          return Notify::kEditChange;
        case CBN_DROPDOWN:
          return Notify::kDropDown;
        case CBN_CLOSEUP:
          return Notify::kCloseUp;
        case CBN_SELENDOK:
          return Notify::kSelEndOk;
        case CBN_SELENDCANCEL:
          return Notify::kSelEndCancel;
        default:
          break;
      }
      break;
    case ControlKind::kListBox:
      switch (code) {
        case LBN_SELCHANGE:
          return Notify::kSelChange;
        case LBN_DBLCLK:
          return Notify::kDoubleClicked;
        case LBN_SELCANCEL:
          return Notify::kSelCancel;
        case LBN_SETFOCUS:
          return Notify::kSetFocus;
        case LBN_KILLFOCUS:
          return Notify::kKillFocus;
        default:
          break;
      }
      break;
    case ControlKind::kStatic:
    case ControlKind::kFrame:
    case ControlKind::kRect:
    case ControlKind::kPicture:
      if (code == STN_DBLCLK) return Notify::kDoubleClicked;
      break;
    default:
      if (code == BN_DOUBLECLICKED) return Notify::kDoubleClicked;
      if (code == BN_SETFOCUS) return Notify::kSetFocus;
      if (code == BN_KILLFOCUS) return Notify::kKillFocus;
      break;
  }
  // Code 0, which is a button's click or a menu choice, comes out here, as does a code not listed
  // for the class.
  return Notify::kClicked;
}

// What happens to an event without a map entry. OnOK and OnCancel are called plainly, so an
// override runs without an entry. The calls written d.Dialog:: run the base handler even where the
// derived class has one of that name; such a handler is reached through its message map.
std::intptr_t DefaultHandling(Dialog& d, Event& e) {
  switch (e.kind) {
    case MessageKind::kCommand:
      if (e.notify == Notify::kClicked) {
        if (e.id == IDOK)
          d.OnOK();
        else if (e.id == IDCANCEL)
          d.OnCancel();
      }
      return 0;
    case MessageKind::kCtlColor:
      e.brush = d.Dialog::OnCtlColor(*e.dc, e.window, e.code);
      return 1;
    case MessageKind::kMouse:
      if (e.message == WM_RBUTTONUP) d.Dialog::OnRButtonUp(e.flags, e.pt);
      return 0;
    case MessageKind::kMouseWheel:
      return d.Dialog::OnMouseWheel(e.flags, e.delta, e.pt) ? 1 : 0;
    case MessageKind::kContextMenu:
      d.Dialog::OnContextMenu(e.window, e.pt);
      return 0;
    case MessageKind::kDrawItem:
      d.Dialog::OnDrawItem(e.id, *e.draw);
      return 1;
    case MessageKind::kClose:
      d.Dialog::OnClose();
      return 0;
    case MessageKind::kSysCommand:
      d.Dialog::OnSysCommand(e.flags, e.lparam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// A map entry replaces the default handling altogether; a handler that wants both must call the
// base handler itself. The result is the handler's answer, for example whether a wheel turn was
// used. The dialog may be gone on return.
std::intptr_t Dispatch(Dialog& d, Event& e) {
  const MessageMap* map = d.GetMessageMap();
  if (const MessageMap::Entry* entry = map ? map->Find(e) : nullptr) return entry->Invoke(d, e);
  return DefaultHandling(d, e);
}

void NotifyParent(Node& c, Notify n) {
  if (!c.alive || !c.dialog || !Sends(c, n)) return;
  Event e = CommandEvent(c, n);
  Dispatch(*c.dialog, e);
}

// Reports a scroll to the dialog holding the bar, with the bar as the event's window so that one
// handler can tell several apart.
void SendScroll(Node& bar, int code, int pos) {
  if (!bar.alive || !bar.dialog) return;
  bool vertical = false;
  switch (bar.kind) {
    case ControlKind::kScrollBar:
      vertical = (bar.style & SBS_VERT) != 0;
      break;
    case ControlKind::kSlider:
      vertical = (bar.style & TBS_VERT) != 0;
      break;
    case ControlKind::kUpDown:
      // The test is the other way round from those above: an up-down control is vertical unless
      // UDS_HORZ is set.
      vertical = (bar.style & UDS_HORZ) == 0;
      break;
    default:
      break;
  }
  Event e;
  e.kind = vertical ? MessageKind::kVScroll : MessageKind::kHScroll;
  e.message = vertical ? WM_VSCROLL : WM_HSCROLL;
  e.code = code;
  e.pos = pos;
  e.window = Handle(&bar);
  Dispatch(*bar.dialog, e);
}

// Changes the check state first and notifies last, so the dialog's handler already reads the new
// state. Kinds without "Auto" in their name only send the click and leave the state to the
// handler.
void DialogClicked(Node& c) {
  if (!c.alive || !c.enabled) return;
  DialogState* s = StateOfNode(&c);
  if (!s) return;
  if (c.kind == ControlKind::kAutoCheckBox) {
    const bool three = (c.style & BS_TYPEMASK) == BS_AUTO3STATE || (c.style & BS_TYPEMASK) == BS_3STATE;
    // A three-state box steps 0, 1, 2 and back to 0. A two-state box goes to unchecked only from
    // checked; from another value it becomes checked.
    c.check = three ? (c.check + 1) % 3 : (c.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SyncWidget(c, Sync::kCheck);
  } else if (c.kind == ControlKind::kAutoRadio) {
    // Clears the other radio buttons of the group before checking this one. The ones whose state
    // does not change are skipped, which spares their widgets an update.
    for (const auto& other : GroupOf(*s, c)) {
      if (IsRadio(*other) && other.get() != &c && other->check != BST_UNCHECKED) {
        other->check = BST_UNCHECKED;
        SyncWidget(*other, Sync::kCheck);
      }
    }
    c.check = BST_CHECKED;
    SyncWidget(c, Sync::kCheck);
  }
  NotifyParent(c, Notify::kClicked);
}

// Moves the focus and sends the kill-focus and set-focus notifications in that order. A null
// target takes the focus away from everything; a dead target changes nothing.
void SetFocusTo(const std::shared_ptr<Node>& target) {
  Globals& g = G();
  auto old = g.focus.lock();
  if (target && !target->alive) return;
  // No notifications when the focus already is there; the call just makes sure that Qt's focus
  // agrees.
  if (old == target) {
    if (target) FocusQtWidget(*target);
    return;
  }
  // Stored before the old control is told, so a kill-focus handler that asks for the focus sees
  // the new control.
  g.focus = target;
  if (target) FocusQtWidget(*target);
  if (old && old->alive && !old->is_dialog) {
    if (old->kind == ControlKind::kOwnerDrawButton) {
      old->draw_action = ODA_FOCUS;
      RequestControlPaint(*old);
    }
    NotifyParent(*old, Notify::kKillFocus);
  }
  // The kill-focus handler may have moved the focus again or destroyed the target. Going from A to
  // B, if A's handler puts the focus back on A, the inner call has already notified both; here
  // `now` is A, not B, and nothing more is sent.
  auto now = g.focus.lock();
  if (target && now == target && target->alive && !target->is_dialog) {
    if (target->kind == ControlKind::kOwnerDrawButton) {
      target->draw_action = ODA_FOCUS;
      RequestControlPaint(*target);
    }
    NotifyParent(*target, Notify::kSetFocus);
  }
}

// Offers a key to the dialog holding the focus and then to each dialog around it, innermost first,
// until one takes it. Without a focused control the active window stands in; without that one the
// key is not taken.
bool RouteKey(unsigned vk, unsigned modifiers) {
  Globals& g = G();
  auto focus = g.focus.lock();
  if (!focus) {
    Window active = GetActiveWindow();
    focus = Access::NodeOf(active);
    if (!focus) return false;
  }
  Msg msg;
  msg.hwnd = Handle(focus.get());
  msg.message = WM_KEYDOWN;
  msg.wParam = vk;
  msg.lParam = 1;
  // Saved and put back rather than cleared, because a handler may route another key while this one
  // is still on its way.
  const int saved = g.simulated_modifiers;
  g.simulated_modifiers = static_cast<int>(modifiers);
  bool taken = false;
  // Weak references, since a PreTranslateMessage call may close dialogs further up the chain.
  std::vector<std::weak_ptr<Node>> chain;
  for (Node* d = focus->is_dialog ? focus.get() : focus->parent; d; d = d->parent) chain.push_back(d->weak_from_this());
  for (const auto& weak : chain) {
    auto d = weak.lock();
    if (!d || !d->alive || !d->dialog) {
      // A dialog that went away during the routing counts as having taken the key, which then must
      // not be delivered to a control that no longer exists.
      taken = true;
      break;
    }
    if (d->dialog->PreTranslateMessage(msg)) {
      taken = true;
      break;
    }
  }
  g.simulated_modifiers = saved;
  return taken;
}

// Gathers requests: at most one paint event waits at a time, and a full request stays in force
// when partial ones follow it.
void RequestPaint(DialogState& s, bool full) {
  if (!s.root) return;
  if (full) s.paint_full = true;
  if (!s.paint_posted) {
    s.paint_posted = true;
    PostPaintEvent(s);
  }
}

void RequestControlPaint(Node& c) {
  c.paint_pending = true;
  if (DialogState* s = StateOfNode(&c)) RequestPaint(*s, false);
}

// Paints in a fixed order: background, the dialog's own WM_PAINT, the controls, then the child
// dialogs. A partial cycle repaints just the controls with paint_pending set.
void RunPaintCycle(DialogState& s) {
  // Cleared even when the window turns out to be hidden; otherwise RequestPaint would believe an
  // event still waits and would never post another.
  s.paint_posted = false;
  if (!s.root || !ShownOnScreen(s)) return;  // what is pending waits for the window to show
  // Holding the root keeps the node and its `alive` flag readable when a handler destroys the
  // window during the cycle.
  auto root = s.root;
  Dialog& d = *s.self;
  const bool full = s.paint_full;
  // Cleared before the handlers run, so a full repaint requested from inside one is kept for the
  // next cycle.
  s.paint_full = false;
  // While this count is above zero AfterDraw does nothing, and the screen is updated once at the
  // end of the cycle instead of after each piece of drawing.
  ++s.painting;
  if (full) {
    gfx::Canvas dc(s.image);
    PrepareColorDc(dc);
    Event e;
    e.kind = MessageKind::kCtlColor;
    e.message = WM_CTLCOLOR;
    e.dc = &dc;
    e.window = Handle(root.get());
    e.code = CTLCOLOR_DLG;
    Dispatch(d, e);
    // With a null brush the background is not filled and the previous contents of the backing
    // image stay.
    if (root->alive && e.brush.style != gfx::BS_NULL) {
      dc.FillRect({0, 0, s.image.Width(), s.image.Height()}, e.brush);
    }
  }
  if (full && root->alive) {
    Event p;
    p.kind = MessageKind::kPaint;
    p.message = WM_PAINT;
    Dispatch(d, p);
  }
  if (root->alive) {
    // A copy, so the loop stays valid when a handler changes the list, and the controls it names
    // live until the loop ends.
    const auto controls = root->controls;
    for (const auto& c : controls) {
      if (!root->alive) break;
      if (!c->alive || !c->visible) continue;
      if (full || c->paint_pending) {
        c->paint_pending = false;
        PaintControl(s, *c);
      }
    }
  }
  --s.painting;
  if (!root->alive) return;
  UpdateDialogWidget(s, false);
  if (full) {
    // `owned` also lists owned top-level dialogs; the child test picks those lying in this client
    // area. The copy keeps the loop's iterators valid while a handler changes the list.
    const auto owned = s.owned;
    for (Dialog* child : owned) {
      DialogState& cs = Access::State(*child);
      if (cs.child && cs.root) {
        cs.paint_full = true;
        RunPaintCycle(cs);
      }
    }
  }
}

// Paints what is waiting at once, without going back to the event queue, here and in the child
// dialogs below.
void FlushPaintTree(DialogState& s) {
  if (!s.root) return;
  if (s.paint_posted || s.paint_full) RunPaintCycle(s);
  const auto owned = s.owned;
  for (Dialog* child : owned) {
    DialogState& cs = Access::State(*child);
    if (cs.child) FlushPaintTree(cs);
  }
}

// For drawing done outside a paint cycle, such as from a timer or mouse handler: nothing else
// would bring it to the screen, so the widget is updated immediately.
void AfterDraw(DialogState& s) {
  if (s.painting > 0 || !s.root) return;
  s.last_flush = NowMs();
  UpdateDialogWidget(s, true);
}

// Draws a control that has no widget of its own straight into the dialog's backing image. Drawing
// coordinates start at the control's client corner, inside its border, and are clipped to its
// window rectangle.
void PaintStatic(DialogState& s, Node& c) {
  const int border = BorderWidth(c);
  const Rect wr = c.rect;
  const Rect client{wr.left + border, wr.top + border, wr.right - border, wr.bottom - border};
  gfx::Canvas dc(s.image, {client.left, client.top}, wr);
  dc.SelectFont(FontOf(c));
  if (border) DrawBorder(dc, c, border);
  // A control smaller than its own borders would give a negative size; it is held at zero.
  const Rect rc{0, 0, std::max(0, client.Width()), std::max(0, client.Height())};
  const unsigned type = c.style & SS_TYPEMASK;
  // Frames and filled rectangles take system colours only, so they return before the dialog is
  // asked for any.
  switch (c.kind) {
    case ControlKind::kFrame: {
      if (type == SS_ETCHEDFRAME) {
        dc.Draw3dRect(rc, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
        dc.Draw3dRect(rc.Inflated(-1, -1), Sys(COLOR_3DHILIGHT), Sys(COLOR_3DSHADOW));
      } else if (type == SS_ETCHEDHORZ) {
        dc.Draw3dRect({0, 0, rc.right, 2}, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
      } else if (type == SS_ETCHEDVERT) {
        dc.Draw3dRect({0, 0, 2, rc.bottom}, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
      } else {
        const Color col = type == SS_GRAYFRAME    ? Sys(COLOR_3DSHADOW)
                          : type == SS_WHITEFRAME ? Sys(COLOR_WINDOW)
                                                  : Sys(COLOR_WINDOWFRAME);
        dc.FrameRect(rc, gfx::Brush::Solid(col));
      }
      return;
    }
    case ControlKind::kRect: {
      const Color col = type == SS_GRAYRECT    ? Sys(COLOR_3DSHADOW)
                        : type == SS_WHITERECT ? Sys(COLOR_WINDOW)
                                               : Sys(COLOR_WINDOWFRAME);
      dc.FillRect(rc, gfx::Brush::Solid(col));
      return;
    }
    default:
      break;
  }
  // The handler draws the whole item; nothing is filled for it beforehand and no colours are
  // asked.
  if (c.kind == ControlKind::kStatic && type == SS_OWNERDRAW) {
    DrawItemStruct di;
    di.CtlType = ODT_STATIC;
    di.CtlID = c.id;
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = c.enabled ? 0 : ODS_DISABLED;
    di.hwndItem = Handle(&c);
    di.hDC = &dc;
    di.rcItem = rc;
    Event e;
    e.kind = MessageKind::kDrawItem;
    e.message = WM_DRAWITEM;
    e.id = c.id;
    e.draw = &di;
    Dispatch(*s.self, e);
    return;
  }
  const gfx::Brush brush = AskColors(s, c, dc, CTLCOLOR_STATIC);
  if (!c.alive) return;
  // Comes after the question on purpose: the grey of a disabled control overrides the text colour
  // the handler chose.
  if (!c.enabled) dc.SetTextColor(Sys(COLOR_GRAYTEXT));
  if (c.kind == ControlKind::kGroupBox) {
    // A box without a caption still measures an "M", so its top edge lies half a text line down,
    // level with captioned boxes: at a text height of 13 the frame starts at y = 6.
    const gfx::Size ext = dc.GetTextExtent(c.text.empty() ? std::string("M") : c.text);
    const int mid = ext.cy / 2;
    Rect frame{0, mid, rc.right, rc.bottom};
    dc.Draw3dRect(frame, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
    dc.Draw3dRect(frame.Inflated(-1, -1), Sys(COLOR_3DHILIGHT), Sys(COLOR_3DSHADOW));
    if (!c.text.empty()) {
      // Clears the frame line behind the caption with two pixels to spare on each side: a caption
      // 40 wide clears 8 to 52 and is drawn from 10 to 50. With a null brush the line stays
      // visible behind the text.
      Rect tr{8, 0, 8 + dc.GetTextExtent(c.text).cx + 4, ext.cy};
      if (brush.style != gfx::BS_NULL) dc.FillRect(tr, brush);
      Rect text_rect{10, 0, rc.right, ext.cy};
      dc.DrawText(c.text, text_rect, gfx::DT_LEFT | gfx::DT_SINGLELINE);
    }
    return;
  }
  if (brush.style != gfx::BS_NULL) dc.FillRect(rc, brush);
  if (c.kind == ControlKind::kPicture || (c.kind == ControlKind::kStatic && type == SS_BITMAP)) {
    if (!c.bitmap.IsNull()) {
      int x = 0, y = 0;
      if (c.style & SS_CENTERIMAGE) {
        // A bitmap larger than the client gets a negative offset and so shows its middle: 80 in a
        // width of 50 starts at x = -15.
        x = (rc.right - c.bitmap.Width()) / 2;
        y = (rc.bottom - c.bitmap.Height()) / 2;
      }
      c.bitmap.Draw(dc, x, y);
    }
    return;
  }
  if (!c.text.empty()) {
    Rect r = rc;
    dc.DrawText(c.text, r, StaticTextFormat(c.style));
  }
}

// Has the dialog draw a button into the button's own image and then hands the image to the widget.
// The image is kept between calls while its size stays the same, so a handler that reacts to
// ODA_FOCUS by drawing just the focus mark finds the rest of the button still there.
void DrawOwnerButton(DialogState& s, Node& c, unsigned action) {
  const int border = BorderWidth(c);
  const int w = std::max(1, c.rect.Width() - 2 * border), h = std::max(1, c.rect.Height() - 2 * border);
  if (c.own_image.IsNull() || c.own_image.Width() != w || c.own_image.Height() != h) {
    c.own_image = gfx::Image::Create(w, h);
    c.own_image.Fill(Sys(COLOR_3DFACE));
  }
  {
    // The inner block ends the canvas before SyncWidget uses the image it draws on.
    gfx::Canvas dc(c.own_image);
    dc.SelectFont(FontOf(c));
    DrawItemStruct di;
    di.CtlType = ODT_BUTTON;
    di.CtlID = c.id;
    di.itemAction = action;
    auto focus = G().focus.lock();
    di.itemState = (c.pushed ? ODS_SELECTED : 0u) | (focus.get() == &c ? ODS_FOCUS : 0u) |
                   (c.enabled ? 0u : ODS_DISABLED) | (s.def_id == c.id ? ODS_DEFAULT : 0u);
    di.hwndItem = Handle(&c);
    di.hDC = &dc;
    di.rcItem = {0, 0, w, h};
    Event e;
    e.kind = MessageKind::kDrawItem;
    e.message = WM_DRAWITEM;
    e.id = c.id;
    e.draw = &di;
    Dispatch(*s.self, e);
  }
  if (c.alive) SyncWidget(c, Sync::kRepaint);
}

// The id is looked up anew because a firing may still be queued when KillTimer has removed the
// entry; it is then dropped.
void FireTimerEvent(DialogState& s, std::uintptr_t id) {
  auto it = s.timers.find(id);
  if (it == s.timers.end()) return;
  // Cleared before the handler runs, so the timer can queue its next firing while a long handler,
  // say one showing a dialog, is still busy. The iterator is not used after the dispatch, as the
  // handler may kill the timer.
  it->second.posted = false;
  Event e;
  e.kind = MessageKind::kTimer;
  e.message = WM_TIMER;
  e.timer = id;
  Dispatch(*s.self, e);
}

// Unpacks the raw wparam and lparam of a Windows-style message into the Event field its handlers
// read. Messages not listed go through as kMessage with the raw values, which are always copied
// into the event.
std::intptr_t SendToDialog(Dialog& d, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  DialogState& s = Access::State(d);
  if (!s.root) return 0;
  Event e;
  e.message = message;
  e.wparam = wparam;
  e.lparam = lparam;
  // Takes 16 bits as a signed number, since mouse positions left of or above the client area are
  // negative: 0xFFFF becomes -1, not 65535.
  const auto lo = [](std::uintptr_t v) { return static_cast<int>(static_cast<std::int16_t>(v & 0xFFFF)); };
  const auto hi = [](std::uintptr_t v) { return static_cast<int>(static_cast<std::int16_t>((v >> 16) & 0xFFFF)); };
  switch (message) {
    case WM_COPYDATA:
      if (!lparam) return 0;
      e.kind = MessageKind::kCopyData;
      // lparam carries a pointer here, so the sender must keep the data valid until the handler
      // has returned.
      e.copy = reinterpret_cast<const CopyData*>(lparam);
      break;
    case WM_COMMAND: {
      e.kind = MessageKind::kCommand;
      e.id = static_cast<int>(wparam & 0xFFFF);
      const unsigned code = static_cast<unsigned>((wparam >> 16) & 0xFFFF);
      auto c = FindChild(s, e.id);
      // An id without a control, such as a menu command's, is always a click, whatever the high
      // word says.
      e.notify = c ? NotifyOfCode(c->kind, code) : Notify::kClicked;
      if (c) e.window = Handle(c.get());
      break;
    }
    case WM_CLOSE:
      e.kind = MessageKind::kClose;
      break;
    case WM_SYSCOMMAND:
      e.kind = MessageKind::kSysCommand;
      e.flags = static_cast<unsigned>(wparam);
      break;
    case WM_TIMER:
      e.kind = MessageKind::kTimer;
      e.timer = wparam;
      break;
    case WM_PAINT:
      e.kind = MessageKind::kPaint;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      e.kind = message == WM_HSCROLL ? MessageKind::kHScroll : MessageKind::kVScroll;
      e.code = static_cast<int>(wparam & 0xFFFF);
      // Scroll positions are read unsigned, so this path carries 0 to 65535; a larger position
      // loses its upper bits.
      e.pos = static_cast<int>((wparam >> 16) & 0xFFFF);
      break;
    case WM_SIZE:
      e.kind = MessageKind::kSize;
      e.flags = static_cast<unsigned>(wparam);
      e.cx = static_cast<int>(lparam & 0xFFFF);
      e.cy = static_cast<int>((lparam >> 16) & 0xFFFF);
      break;
    case WM_SHOWWINDOW:
      e.kind = MessageKind::kShowWindow;
      e.show = wparam != 0;
      e.flags = static_cast<unsigned>(lparam);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      e.kind = MessageKind::kMouse;
      e.flags = static_cast<unsigned>(wparam);
      e.pt = {lo(static_cast<std::uintptr_t>(lparam)), hi(static_cast<std::uintptr_t>(lparam))};
      break;
    case WM_MOUSEWHEEL:
      e.kind = MessageKind::kMouseWheel;
      e.flags = static_cast<unsigned>(wparam & 0xFFFF);
      // The turn is the signed high word: 0xFF88 gives -120, one notch towards the user.
      e.delta = static_cast<short>(hi(wparam));
      e.pt = {lo(static_cast<std::uintptr_t>(lparam)), hi(static_cast<std::uintptr_t>(lparam))};
      break;
    default:
      e.kind = MessageKind::kMessage;
      break;
  }
  return Dispatch(d, e);
}

void DeliverPosted(DialogState& s, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (s.root) SendToDialog(*s.self, message, wparam, lparam);
}

namespace {
// The static the left button went down on. A release over another one gives no click. Being weak,
// it does not keep a control alive once its dialog has gone.
std::weak_ptr<Node> g_pressed_static;
}

// Takes a point in client pixels of `s`. It goes through screen pixels both to record the cursor
// and because a capturing dialog needs it in its own client pixels.
void DialogMouse(DialogState& s, unsigned message, unsigned flags, Point pt) {
  if (!s.root) return;
  Window(Access::Make(s.root)).ClientToScreen(&pt);
  G().cursor = pt;
  // A captured mouse goes to the capturing window's dialog whatever lies under it.
  if (auto c = G().capture.lock(); c && c->alive) {
    // Just a capture held by another dialog redirects the message; a capture in this dialog
    // follows the normal path below.
    if (DialogState* cs = StateOfNode(c.get()); cs && cs != &s) {
      Window(Access::Make(cs->root)).ScreenToClient(&pt);
      Event e;
      e.kind = MessageKind::kMouse;
      e.message = message;
      e.flags = flags;
      e.pt = pt;
      Dispatch(*cs->self, e);
      return;
    }
  }
  Window(Access::Make(s.root)).ScreenToClient(&pt);
  // Statics with SS_NOTIFY take their clicks; other statics let them through to the dialog.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) {
    // The first matching static in template order gets the click, and the dialog itself does not
    // see it. Returning right after the notification matters, because the handler may have
    // destroyed the controls being walked.
    for (const auto& c : s.root->controls) {
      const bool is_static = c->kind == ControlKind::kStatic || c->kind == ControlKind::kFrame ||
                             c->kind == ControlKind::kRect || c->kind == ControlKind::kPicture;
      if (!is_static || !(c->style & SS_NOTIFY) || !c->alive || !c->visible || !c->enabled) continue;
      if (!c->rect.Contains(pt)) continue;
      if (message == WM_LBUTTONDOWN) {
        g_pressed_static = c;
      } else if (message == WM_LBUTTONUP) {
        // A double click arrives as down, up, double click, up. The first pair gives kClicked and
        // resets the pressed static, so the last release finds none and sends no second click.
        if (g_pressed_static.lock() == c) NotifyParent(*c, Notify::kClicked);
        g_pressed_static.reset();
      } else {
        NotifyParent(*c, Notify::kDoubleClicked);
      }
      return;
    }
  }
  Event e;
  e.kind = MessageKind::kMouse;
  e.message = message;
  e.flags = flags;
  e.pt = pt;
  Dispatch(*s.self, e);
}

void DialogWheel(DialogState& s, unsigned flags, short delta, Point pt) {
  if (!s.root) return;
  Point screen = pt;
  Window(Access::Make(s.root)).ClientToScreen(&screen);
  G().cursor = screen;
  Event e;
  e.kind = MessageKind::kMouseWheel;
  e.message = WM_MOUSEWHEEL;
  e.flags = flags;
  e.delta = delta;
  e.pt = pt;
  // A turn the window leaves unused scrolls it where the screen shows only part of it.
  std::weak_ptr<Node> keep = s.root;
  // `keep` is tested before `s` is used again: the handler may have destroyed the window. A
  // nonzero answer means the turn was used and nothing scrolls.
  if (Dispatch(*s.self, e) == 0 && !keep.expired()) ScrollShownClient(s, flags, delta);
}

// Sends the close box through the whole chain, so a dialog can step in at each stage: SC_CLOSE to
// OnSysCommand, WM_CLOSE to OnClose, then the IDCANCEL command to OnCancel.
void DialogCloseBox(DialogState& s) {
  if (!s.root) return;
  Event e;
  e.kind = MessageKind::kSysCommand;
  e.message = WM_SYSCOMMAND;
  e.flags = SC_CLOSE;
  Dispatch(*s.self, e);
}

// Repaints the visible top-level dialogs that overlap the rectangle a window has just left. The
// closed one is named so that it is not asked to repaint itself.
void WindowClosedOver(const Rect& screen, const Dialog* closed) {
  const auto tops = G().top_levels;
  for (Dialog* d : tops) {
    if (d == closed) continue;
    DialogState& s = Access::State(*d);
    if (!s.root || !s.root->visible) continue;
    if (!DialogScreenRect(s).Intersected(screen).IsEmpty()) RequestPaint(s, true);
  }
}

void PromptClosed() {
  Window active = GetActiveWindow();
  if (Dialog* d = active.GetDialog()) {
    DialogState& s = Access::State(*d);
    if (s.root && s.root->visible) RequestPaint(s, true);
  }
}

void ClientSizeChanged(DialogState& s, int cx, int cy) {
  if (!s.root) return;
  // Compared before ResizeBackingImage replaces the size. Growth in one direction is enough: from
  // 200 by 100 to 150 by 120 repaints because 120 exceeds 100, while pure shrinking requests no
  // repaint here.
  const bool grown = cx > s.image.Width() || cy > s.image.Height();
  ResizeBackingImage(s, cx, cy);
  Event e;
  e.kind = MessageKind::kSize;
  e.message = WM_SIZE;
  e.flags = SIZE_RESTORED;
  e.cx = cx;
  e.cy = cy;
  Dispatch(*s.self, e);
  if (grown) RequestPaint(s, true);
}

// Builds the node, the backing image, the dialog's widget and then the controls, all hidden;
// showing it is up to ShowDialog. False when a window already exists, the template is missing, a
// child has no parent, or the WM_SIZE handler destroys the window.
bool CreateDialogWindow(DialogState& s, Window parent) {
  EnsureQt();
  if (s.root || !s.tmpl) return false;
  const DialogTemplate& t = *s.tmpl;
  s.child = (t.style & WS_CHILD) != 0;
  // A live window passed by the caller goes before the one given to the constructor. If it is a
  // control, the dialog holding it is used.
  auto parent_node = Access::NodeOf(parent.IsWindow() ? parent : s.parent);
  if (parent_node && !parent_node->is_dialog)
    parent_node = parent_node->parent ? parent_node->parent->shared_from_this() : nullptr;
  if (s.child && !parent_node) return false;
  // A popup created without a parent is owned by the active window, if there is one.
  if (!s.child && !parent_node) parent_node = Access::NodeOf(GetActiveWindow());
  if (!s.child && parent_node) {
    // A popup's owner is a top-level dialog.
    while (parent_node->parent) parent_node = parent_node->parent->shared_from_this();
  }

  auto root = std::make_shared<Node>();
  root->is_dialog = true;
  root->dialog = s.self;
  root->id = t.id;
  root->style = t.style;
  root->ex_style = t.ex_style;
  root->text = std::string(t.caption);
  root->visible = false;
  root->enabled = (t.style & WS_DISABLED) == 0;
  s.base = DialogBaseUnits(t.font_face, t.font_points);
  const Size client = DialogClientSize(t);
  if (s.child) {
    // Maps the position alone, as a rectangle of no size; the size comes from DialogClientSize.
    const Rect pos = t.pixels ? Rect{t.x, t.y, t.x, t.y} : MapDialogRect({t.x, t.y, t.x, t.y}, s.base);
    root->rect = {pos.left, pos.top, pos.left + client.cx, pos.top + client.cy};
    root->parent = parent_node.get();
  } else {
    root->rect = {0, 0, client.cx, client.cy};
  }
  s.root = root;
  Access::Bind(*s.self, root);  // the dialog object is a handle to its own window
  // At least one pixel each way, so there is an image to draw on even for an empty client area.
  s.image = gfx::Image::Create(std::max(1, client.cx), std::max(1, client.cy));
  s.image.Fill(Sys(COLOR_3DFACE));
  s.def_id = 0;
  s.end_requested = false;
  s.result = 0;
  s.was_shown = false;
  s.paint_full = false;
  s.paint_posted = false;
  s.saved_focus.reset();
  s.owner.reset();
  if (parent_node) {
    if (!s.child) s.owner = parent_node;
    DialogState& ps = Access::State(*parent_node->dialog);
    // Child and owned dialogs both register here, which is how DestroyDialogWindow finds them and
    // closes them before their parent.
    ps.owned.push_back(s.self);
  }
  CreateDialogWidget(s, nullptr);
  if (!root->enabled) EnableDialogWidget(s, false);
  if (!s.child) G().top_levels.push_back(s.self);

  // The first size message comes before the controls exist, as the framework sends it.
  {
    Event e;
    e.kind = MessageKind::kSize;
    e.message = WM_SIZE;
    e.flags = SIZE_RESTORED;
    e.cx = client.cx;
    e.cy = client.cy;
    // At this point DlgItem finds nothing, so a size handler has to cope with empty windows.
    Dispatch(*s.self, e);
    if (!s.root) return false;
  }

  int order = 0;
  for (const ControlTemplate& ct : t.controls) {
    auto n = std::make_shared<Node>();
    n->dialog = s.self;
    n->parent = root.get();
    n->id = ct.id;
    n->kind = ct.kind;
    n->style = ct.style;
    n->ex_style = ct.ex_style;
    n->text = std::string(ct.text);
    const Rect r = ControlRectPixels(ct, t);
    n->rect = r;
    n->visible = (ct.flags & kHidden) == 0;
    n->enabled = (ct.style & WS_DISABLED) == 0;
    n->order = order++;
    switch (ct.kind) {
      case ControlKind::kUpDown:
        // The Windows default for an up-down control runs backwards, from a minimum of 100 to a
        // maximum of 0, so the up arrow lowers the number until code sets a range.
        n->lo = 100;
        n->hi = 0;
        n->pos = 0;
        break;
      case ControlKind::kDefButton:
        if (s.def_id == 0) s.def_id = ct.id;
        break;
      case ControlKind::kPicture:
        if (!ct.text.empty()) {
          std::optional<gfx::Image> img;
          // A picture names its bitmap by number, "#205" loading resource 205, or else by name.
          if (ct.text[0] == '#')
            img = gfx::LoadResource(text::LeadingInt(ct.text.substr(1)));
          else
            img = gfx::LoadResource(ct.text);
          if (img) {
            n->bitmap = *img;
            // Without SS_CENTERIMAGE the control takes the bitmap's size and keeps its top left
            // corner, whatever size the template gave.
            if (!(ct.style & SS_CENTERIMAGE)) n->rect = {r.left, r.top, r.left + img->Width(), r.top + img->Height()};
          }
          // The text was the resource's name, not a caption, so it is removed whether or not the
          // bitmap was found.
          n->text.clear();
        }
        break;
      default:
        break;
    }
    root->controls.push_back(n);
    CreateControlWidget(s, *n);
  }
  const auto& all = root->controls;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // An automatic buddy is the control just before the up-down in template order, so reordering a
    // template changes what the arrows act on.
    if (all[i]->kind == ControlKind::kUpDown && (all[i]->style & UDS_AUTOBUDDY) && i > 0) {
      all[i]->buddy = all[i - 1];
    }
  }
  return true;
}

// Does nothing when the window is already in the wanted state. WM_SHOWWINDOW goes out before the
// change, so its handler still finds the old visibility, and it may destroy the window.
void ShowDialog(DialogState& s, bool show, bool notify) {
  if (!s.root || s.root->visible == show) return;
  if (notify) {
    Event e;
    e.kind = MessageKind::kShowWindow;
    e.message = WM_SHOWWINDOW;
    e.show = show;
    Dispatch(*s.self, e);
    if (!s.root) return;
  }
  // Taken before hiding, since a hidden top-level window has no frame to measure. The dialogs it
  // covered are repainted from this rectangle.
  const Rect before = s.child ? Rect{} : DialogScreenRect(s);
  s.root->visible = show;
  ShowDialogWidget(s, show);
  if (show) {
    s.was_shown = true;
    if (!s.child) G().last_shown = s.self;
    RequestPaint(s, true);
  } else if (!s.child) {
    WindowClosedOver(before, s.self);
  } else if (DialogState* ps = StateOfNode(s.root->parent)) {
    RequestPaint(*ps, true);
  }
}

// Takes a window down in an order other code depends on: owned and child dialogs, WM_DESTROY,
// timers, global lists, the modal loop, then the nodes and the widget. Handlers run in the first
// two steps and may destroy this window themselves, hence the repeated root tests.
void DestroyDialogWindow(DialogState& s) {
  if (!s.root) return;
  auto root = s.root;
  Dialog* self = s.self;
  // A copy, because each of these dialogs removes itself from s.owned while it is destroyed.
  const auto owned = s.owned;
  for (Dialog* d : owned) d->DestroyWindow();
  if (!s.root) return;
  {
    Event e;
    e.kind = MessageKind::kDestroy;
    e.message = WM_DESTROY;
    // Sent while the controls are still alive, so the handler can read them one last time.
    Dispatch(*self, e);
  }
  if (!s.root) return;
  for (auto& [id, entry] : s.timers) StopQtTimer(entry);
  s.timers.clear();
  const bool was_visible = root->visible;
  const Rect screen = s.child ? Rect{} : DialogScreenRect(s);
  // The focus is dropped without a kill-focus notification. DoModal moves it away beforehand, so
  // there the control does hear about it.
  if (auto f = G().focus.lock(); f && InsideDialog(f.get(), root.get())) G().focus.reset();
  Node* parent_node = root->parent;
  if (auto owner = s.owner.lock()) parent_node = owner.get();
  if (DialogState* ps = StateOfNode(parent_node)) {
    ps->owned.erase(std::remove(ps->owned.begin(), ps->owned.end(), self), ps->owned.end());
  }
  auto& g = G();
  g.top_levels.erase(std::remove(g.top_levels.begin(), g.top_levels.end(), self), g.top_levels.end());
  if (g.last_shown == self) g.last_shown = nullptr;
  if (s.modal_running) {
    // Setting the request makes DoModal return the result stored so far, 0 if none, instead of the
    // -1 it gives when the program quits.
    s.end_requested = true;
    ExitModalLoop(s);
  }
  // Marked dead before the widget goes: others may still hold these nodes, and `alive` is what
  // tells them to keep off.
  for (auto& c : root->controls) c->alive = false;
  root->alive = false;
  DestroyDialogWidget(s);
  DialogState* parent_state = s.child ? StateOfNode(root->parent) : nullptr;
  s.root.reset();
  if (was_visible) {
    if (!s.child)
      WindowClosedOver(screen, self);
    else if (parent_state)
      RequestPaint(*parent_state, true);
  }
  self->PostNcDestroy();  // may delete the dialog: nothing follows
}

}  // namespace detail

using namespace detail;

// --- Dialog

Dialog::Dialog(const DialogTemplate& t, Window parent) : state_(std::make_unique<DialogState>()) {
  state_->self = this;
  // Kept by pointer, so the template must outlive its use by the dialog; the same goes for
  // SetTemplate.
  state_->tmpl = &t;
  state_->parent = parent;
}

Dialog::Dialog() : state_(std::make_unique<DialogState>()) { state_->self = this; }

// By now the derived part is gone and virtual calls reach Dialog's own versions. A class that
// wants its WM_DESTROY handler or PostNcDestroy to run must have its window destroyed earlier.
Dialog::~Dialog() {
  if (state_->root) DestroyDialogWindow(*state_);
  auto& g = G();
  // Otherwise PostQuitMessage would walk into a pointer to a deleted dialog.
  g.modal_stack.erase(std::remove(g.modal_stack.begin(), g.modal_stack.end(), this), g.modal_stack.end());
}

void Dialog::SetTemplate(const DialogTemplate& t) { state_->tmpl = &t; }
const DialogTemplate* Dialog::GetTemplate() const { return state_->tmpl; }

BaseUnits Dialog::GetBaseUnits() const {
  // With a window, the units it was created with; before that they are worked out from the
  // template's font, and without a template 6 by 13 is used.
  if (state_->root) return state_->base;
  return state_->tmpl ? DialogBaseUnits(state_->tmpl->font_face, state_->tmpl->font_points) : BaseUnits{6, 13};
}

void Dialog::MapDialogRect(Rect* rect) const {
  if (rect) *rect = ui::MapDialogRect(*rect, GetBaseUnits());
}

// Creates, shows and runs the dialog until EndDialog, and returns its result; -1 when it cannot be
// created, is already open, or the program quits. An answer from input::AnswerModal comes back at
// once, without a window and without OnInitDialog.
int Dialog::DoModal() {
  DialogState& s = *state_;
  if (s.root || !s.tmpl) return -1;
  if (const std::optional<int> answer = input::AnswerModal(s.tmpl->id)) return *answer;
  s.modal = true;
  // Remembered before anything is created, because RunInit moves the focus into the new dialog.
  const std::weak_ptr<Node> previous_focus = G().focus;
  if (!CreateDialogWindow(s, s.parent)) {
    s.modal = false;
    return -1;
  }
  RunInit(s);
  // OnInitDialog may end or destroy the dialog. It is then never shown, and the result given to
  // EndDialog is returned.
  if (!s.root || s.end_requested) {
    const int r = s.result;
    if (s.root) {
      if (auto f = G().focus.lock(); f && InsideDialog(f.get(), s.root.get())) {
        auto back = previous_focus.lock();
        SetFocusTo(back && back->alive ? back : nullptr);
      }
      s.modal = false;
      DestroyDialogWindow(s);
    }
    return r;
  }
  G().modal_stack.push_back(this);
  ShowDialog(s, true, true);
  s.modal_running = true;
  // Runs with the dialog shown and modal_running set. If the hook ends the dialog, the loop below
  // is not entered.
  if (G().modal_hook && s.root) G().modal_hook(*this);
  if (s.root && !s.end_requested) RunModalLoop(s);
  s.modal_running = false;
  auto& stack = G().modal_stack;
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  if (!s.end_requested) s.result = -1;  // the program is quitting
  // Copied out, because DestroyDialogWindow ends in PostNcDestroy, which may delete this dialog
  // and `s` with it.
  const int result = s.result;
  if (s.root) {
    // The owner gets its focus back before the window goes, as the framework does: the
    // control that had the focus here hears that it lost it.
    auto back = previous_focus.lock();
    if (auto f = G().focus.lock(); f && InsideDialog(f.get(), s.root.get())) {
      SetFocusTo(back && back->alive ? back : nullptr);
    }
    if (s.root) {
      // Cleared here, with the uncovered windows repainted just below, so DestroyDialogWindow
      // finds the window hidden and does not request the same repaints again.
      s.root->visible = false;
      const Rect screen = DialogScreenRect(s);
      ShowDialogWidget(s, false);
      WindowClosedOver(screen, this);
      s.modal = false;
      DestroyDialogWindow(s);
    }
  }
  return result;
}

// Creates a modeless dialog. It appears only if the template has WS_VISIBLE and OnInitDialog did
// not call EndDialog; otherwise it exists hidden and the call still answers true.
bool Dialog::Create(Window parent) {
  DialogState& s = *state_;
  if (s.root) return false;
  s.modal = false;
  if (!CreateDialogWindow(s, parent)) return false;
  RunInit(s);
  if (!s.root) return false;
  if ((s.tmpl->style & WS_VISIBLE) && !s.end_requested) ShowDialog(s, true, true);
  s.end_requested = false;
  return true;
}

bool Dialog::Create(const DialogTemplate& t, Window parent) {
  if (state_->root) return false;
  state_->tmpl = &t;
  return Create(parent);
}

bool Dialog::DestroyWindow() {
  if (!state_->root) return false;
  DestroyDialogWindow(*state_);
  return true;
}

// Records the result, then acts by state. A running modal loop is left; an open modeless dialog is
// hidden but not destroyed; during OnInitDialog nothing more happens, and DoModal or Create reads
// the request afterwards.
void Dialog::EndDialog(int result) {
  DialogState& s = *state_;
  s.result = result;
  s.end_requested = true;
  if (s.modal_running) {
    ExitModalLoop(s);
  } else if (!s.modal && s.root && !s.in_init) {
    ShowDialog(s, false, false);
  }
}

// False from the moment EndDialog is called, even though the loop may not have returned yet.
bool Dialog::IsModalRunning() const { return state_->modal_running && !state_->end_requested; }

Window Dialog::DlgItem(int id) const {
  auto c = FindChild(*state_, id);
  return c ? Access::Make(c) : Window();
}

void Dialog::SetDlgItemText(int id, std::string_view text) { DlgItem(id).SetWindowText(text); }
std::string Dialog::GetDlgItemText(int id) const { return DlgItem(id).GetWindowText(); }
int Dialog::GetDlgItemText(int id, std::string& text) const {
  text = GetDlgItemText(id);
  // The length in bytes, which for UTF-8 text can exceed the number of characters.
  return static_cast<int>(text.size());
}

void Dialog::SetDlgItemInt(int id, int value, bool is_signed) {
  SetDlgItemText(id, is_signed ? text::Format("%d", value) : text::Format("%u", static_cast<unsigned>(value)));
}

// Reads a whole number with blanks or tabs around it: " 42 " gives 42, while "42x", an empty text
// or a missing control gives 0. Only `translated` tells such a 0 from a typed one.
int Dialog::GetDlgItemInt(int id, bool* translated, bool is_signed) const {
  if (translated) *translated = false;
  Window w = DlgItem(id);
  if (!w) return 0;
  const std::string t = w.GetWindowText();
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  const char* begin = t.c_str() + i;
  char* end = nullptr;
  errno = 0;
  // A number too long for long long is clamped to that type's limits, which the range tests below
  // then refuse.
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin) return 0;
  std::size_t j = static_cast<std::size_t>(end - t.c_str());
  while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
  if (j != t.size()) return 0;
  // Unsigned values up to 4294967295 pass and come back in the bits of an int, so that one returns
  // as -1 and the caller has to convert it back.
  if (!is_signed && (begin[0] == '-' || v > 0xFFFFFFFFLL)) return 0;
  if (is_signed && (v < INT32_MIN || v > INT32_MAX)) return 0;
  if (translated) *translated = true;
  return static_cast<int>(v);
}

void Dialog::CheckDlgButton(int id, int check) { Button(DlgItem(id)).SetCheck(check); }
int Dialog::IsDlgButtonChecked(int id) const { return Button(DlgItem(id)).GetCheck(); }

// Works by id range and not by WS_GROUP, and sends no notification. A check_id outside the range
// leaves the whole range unchecked.
void Dialog::CheckRadioButton(int first_id, int last_id, int check_id) {
  if (!state_->root) return;
  for (const auto& c : state_->root->controls) {
    if (c->id < first_id || c->id > last_id || !c->alive) continue;
    const int want = c->id == check_id ? BST_CHECKED : BST_UNCHECKED;
    if (c->check != want) {
      c->check = want;
      SyncWidget(*c, Sync::kCheck);
    }
  }
}

int Dialog::GetCheckedRadioButton(int first_id, int last_id) const {
  if (!state_->root) return 0;
  for (const auto& c : state_->root->controls) {
    if (c->id >= first_id && c->id <= last_id && c->alive && c->check == BST_CHECKED) return c->id;
  }
  return 0;
}

void Dialog::GotoDlgCtrl(Window control) {
  auto n = Access::NodeOf(control);
  if (!n) return;
  SetFocusTo(n);
  // Selects the whole text, so typing replaces it, as when tabbing into an edit.
  if (n->kind == ControlKind::kEdit) Edit(control).SetSel(0, -1);
}

// Steps through this dialog's usable tab stops in template order, wrapping at the ends. A control
// that is not a stop, or an empty window, gives the first stop, or the last when going back.
Window Dialog::GetNextDlgTabItem(Window control, bool previous) const {
  if (!state_->root) return {};
  const auto& all = state_->root->controls;
  std::vector<std::shared_ptr<Node>> stops;
  for (const auto& c : all) {
    if (c->alive && c->visible && c->enabled && (c->style & WS_TABSTOP) && TakesFocus(*c)) stops.push_back(c);
  }
  if (stops.empty()) return {};
  auto n = Access::NodeOf(control);
  auto it = std::find(stops.begin(), stops.end(), n);
  if (it == stops.end()) return Access::Make(previous ? stops.back() : stops.front());
  std::size_t i = static_cast<std::size_t>(it - stops.begin());
  // The size is added before subtracting because the index is unsigned: with three stops, going
  // back from 0 gives (0 + 3 - 1) % 3 = 2.
  i = previous ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
  return Access::Make(stops[i]);
}

void Dialog::NextDlgCtrl() {
  Window next = GetNextDlgTabItem(GetFocus(), false);
  if (next) GotoDlgCtrl(next);
}

void Dialog::PrevDlgCtrl() {
  Window prev = GetNextDlgTabItem(GetFocus(), true);
  if (prev) GotoDlgCtrl(prev);
}

void Dialog::SetDefID(int id) { state_->def_id = id; }
int Dialog::GetDefID() const { return state_->def_id; }

// Runs the exchange in one direction. DataExchange::Fail leaves DoDataExchange by throwing
// ExchangeFailed, which is caught here; nothing here restores members taken before the refusal.
bool Dialog::UpdateData(bool save_and_validate) {
  if (!state_->root) return false;
  DataExchange dx(*this, save_and_validate);
  try {
    DoDataExchange(dx);
  } catch (const ExchangeFailed&) {
    return false;
  }
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

// Using an id again restarts that timer with the new interval. Intervals are at least 10 ms: 0 and
// 3 become 10, 250 stays. Returns 0 when there is no window.
std::uintptr_t Dialog::SetTimer(std::uintptr_t id, unsigned elapse_ms) {
  DialogState& s = *state_;
  if (!s.root) return 0;
  TimerEntry& e = s.timers[id];
  e.interval = std::max(10u, elapse_ms);
  StartQtTimer(s, id, e);
  return id;
}

bool Dialog::KillTimer(std::uintptr_t id) {
  auto it = state_->timers.find(id);
  if (it == state_->timers.end()) return false;
  StopQtTimer(it->second);
  state_->timers.erase(it);
  return true;
}

// Handles Enter, Esc and Tab for focus inside this dialog or its child dialogs. True means the key
// is used up and does not reach the control. RouteKey asks the innermost dialog first, so there
// Tab moves among that dialog's own controls.
bool Dialog::PreTranslateMessage(Msg& msg) {
  DialogState& s = *state_;
  if (msg.message != WM_KEYDOWN || !s.root) return false;
  auto focus = Access::NodeOf(msg.hwnd);
  if (!focus || !InsideDialog(focus.get(), s.root.get())) return false;
  // Enter and Esc press a dialog button as its click would, unless it is disabled.
  auto PressDialogButton = [&](int id) {
    auto c = FindChild(s, id);
    // A disabled button swallows the key: it neither fires nor lets the key go on to the control.
    if (c && !c->enabled) return true;
    Event e;
    e.kind = MessageKind::kCommand;
    e.message = WM_COMMAND;
    e.id = id;
    e.notify = Notify::kClicked;
    if (c) e.window = Handle(c.get());
    Dispatch(*this, e);
    return true;
  };
  switch (msg.wParam) {
    case VK_RETURN: {
      // An edit that wants Enter keeps it as a line break. An open combo list likewise keeps
      // Enter, and Esc further down, to close itself.
      if (focus->kind == ControlKind::kEdit && (focus->style & ES_MULTILINE) && (focus->style & ES_WANTRETURN)) {
        return false;
      }
      if (focus->kind == ControlKind::kComboBox && focus->dropped) return false;
      // A focused push button is pressed instead of the default one. The command goes to the
      // dialog holding the button, which may be a child of this one.
      if (!focus->is_dialog && IsPushButton(*focus)) {
        if (!focus->enabled) return true;
        Event e = CommandEvent(*focus, Notify::kClicked);
        Dispatch(*focus->dialog, e);
        return true;
      }
      // The focus stays in the edit, so its kill-focus commit would never run before the
      // button's handler reads the record.
      CommitFocusedEdit();
      // The commit runs the dialog's kill-focus handler, which may close the window or remove the
      // edit; the button is then not pressed.
      if (!s.root || !focus->alive) return true;
      return PressDialogButton(s.def_id ? s.def_id : IDOK);
    }
    case VK_ESCAPE: {
      if (focus->kind == ControlKind::kComboBox && focus->dropped) return false;
      return PressDialogButton(IDCANCEL);
    }
    case VK_TAB: {
      if (focus->kind == ControlKind::kEdit && (focus->style & ES_MULTILINE) && (focus->style & ES_WANTRETURN)) {
        return false;
      }
      // GetKeyState sets the top bit while a key is down, which makes the value negative.
      const bool back = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
      Window next = GetNextDlgTabItem(focus->is_dialog ? Window() : Handle(focus.get()), back);
      // Set just around the move, so that the control reached by Tab shows its focus frame and one
      // focused later by other means does not.
      G().keyboard_focus = true;
      if (next) GotoDlgCtrl(next);
      G().keyboard_focus = false;
      return true;
    }
    default:
      return false;
  }
}

// Tells the dialog that the focused edit lost the focus although it keeps it. The handler runs
// again when the focus really leaves, so it has to bear being called twice for the same text.
void Dialog::CommitFocusedEdit() {
  DialogState& s = *state_;
  auto focus = G().focus.lock();
  if (!s.root || !focus || !focus->alive || focus->kind != ControlKind::kEdit) return;
  if (!InsideDialog(focus.get(), s.root.get())) return;
  NotifyParent(*focus, Notify::kKillFocus);
}

const MessageMap* Dialog::GetThisMessageMap() {
  // No parent and no entries: a dialog that adds no map of its own leaves its events to
  // DefaultHandling.
  static const MessageMap map(nullptr, {});
  return &map;
}

const MessageMap* Dialog::GetMessageMap() const { return GetThisMessageMap(); }

int Dialog::MessageBox(std::string_view text, std::string_view caption, unsigned type) {
  return prompt::MessageBox(text, caption.empty() ? std::string_view(AppName()) : caption, type);
}

void Dialog::SetClassName(std::string name) { state_->class_name = std::move(name); }
const std::string& Dialog::GetClassName() const { return state_->class_name; }
void Dialog::SetIcon(const gfx::Image& icon, bool) {
  // Has no effect before the window exists, so the icon has to be set from OnInitDialog or later.
  if (state_->root) SetDialogIcon(*state_, icon);
}

// Loads the members into the controls. Answering true lets RunInit focus the first tab stop; an
// override that sets the focus itself returns false.
bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  // A refused value keeps the dialog open, with the focus where DataExchange put it.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }
void Dialog::PostNcDestroy() {}

// The canvas background and the brush get the same colour, so the ground behind the text matches
// the area around it.
gfx::Brush Dialog::OnCtlColor(gfx::Canvas& dc, Window, int ctl_color) {
  const int bk = (ctl_color == CTLCOLOR_EDIT || ctl_color == CTLCOLOR_LISTBOX) ? COLOR_WINDOW : COLOR_3DFACE;
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  dc.SetBkColor(GetSysColor(bk));
  return gfx::Brush::Solid(GetSysColor(bk));
}

// Turns a right click nobody handled into a context menu request. Its point is in screen pixels,
// unlike the mouse event's, so it can pass up through parents unchanged.
void Dialog::OnRButtonUp(unsigned, Point pt) {
  DialogState& s = *state_;
  if (!s.root) return;
  Point screen = pt;
  ClientToScreen(&screen);
  Event e;
  e.kind = MessageKind::kContextMenu;
  e.message = WM_CONTEXTMENU;
  e.window = Handle(s.root.get());
  e.pt = screen;
  Dispatch(*this, e);
}

// A child dialog passes an unused turn to its parent; a top-level dialog answers false, which lets
// DialogWheel scroll the view.
bool Dialog::OnMouseWheel(unsigned flags, short delta, Point pt) {
  DialogState& s = *state_;
  if (!s.root || !s.child || !s.root->parent) return false;
  DialogState* ps = StateOfNode(s.root->parent);
  if (!ps) return false;
  Event e;
  e.kind = MessageKind::kMouseWheel;
  e.message = WM_MOUSEWHEEL;
  e.flags = flags;
  e.delta = delta;
  // Moved into the parent's client pixels: (5, 6) in a child at (30, 40) becomes (35, 46).
  e.pt = {pt.x + s.root->rect.left, pt.y + s.root->rect.top};
  return Dispatch(*ps->self, e) != 0;
}

void Dialog::OnContextMenu(Window wnd, Point pt) {
  DialogState& s = *state_;
  if (!s.root || !s.child || !s.root->parent) return;
  if (DialogState* ps = StateOfNode(s.root->parent)) {
    Event e;
    e.kind = MessageKind::kContextMenu;
    e.message = WM_CONTEXTMENU;
    e.window = wnd;
    e.pt = pt;
    Dispatch(*ps->self, e);
  }
}

// Draws a bitmap button. Disabled goes before pressed and pressed before focused; a state without
// a picture of its own falls through to the next and at last to the up picture.
void Dialog::OnDrawItem(int id, DrawItemStruct& item) {
  auto c = FindChild(*state_, id);
  if (!c || !c->bitmap_button || !item.hDC) return;
  const gfx::Image* pick = &c->bitmaps[0];
  if ((item.itemState & ODS_DISABLED) && !c->bitmaps[3].IsNull())
    pick = &c->bitmaps[3];
  else if ((item.itemState & ODS_SELECTED) && !c->bitmaps[1].IsNull())
    pick = &c->bitmaps[1];
  else if ((item.itemState & ODS_FOCUS) && !c->bitmaps[2].IsNull())
    pick = &c->bitmaps[2];
  if (!pick->IsNull())
    item.hDC->BitBlt(item.rcItem.left, item.rcItem.top, pick->Width(), pick->Height(), *pick, 0, 0, gfx::SRCCOPY);
}

namespace {

Event ClickEvent(const DialogState& s, int id) {
  Event e;
  e.kind = MessageKind::kCommand;
  e.message = WM_COMMAND;
  e.id = id;
  e.notify = Notify::kClicked;
  if (auto c = FindChild(s, id)) e.window = Handle(c.get());
  return e;
}

}  // namespace

// Runs a command as if its control had been clicked, without testing whether that control exists
// or is enabled.
void Dialog::PressCommand(int id) {
  Event e = ClickEvent(*state_, id);
  Dispatch(*this, e);
}

// The map entry a click on `id` would reach. Null also for commands that only the default handling
// answers, such as IDOK without an entry.
const MessageMap::Entry* Dialog::CommandEntry(int id) const {
  const MessageMap* map = GetMessageMap();
  return map ? map->Find(ClickEvent(*state_, id)) : nullptr;
}

void Dialog::OnClose() {
  auto cancel = FindChild(*state_, IDCANCEL);
  // A disabled Cancel button also blocks the close box; a dialog without one can still be closed.
  if (cancel && !cancel->enabled) return;
  Event e;
  e.kind = MessageKind::kCommand;
  e.message = WM_COMMAND;
  e.id = IDCANCEL;
  e.notify = Notify::kClicked;
  if (cancel) e.window = Handle(cancel.get());
  Dispatch(*this, e);
}

void Dialog::OnSysCommand(unsigned id, std::intptr_t) {
  // The low four bits of a system command are used by the system itself and have to be masked off:
  // 0xF063 still means SC_CLOSE (0xF060).
  if ((id & 0xFFF0) != SC_CLOSE) return;
  Event e;
  e.kind = MessageKind::kClose;
  e.message = WM_CLOSE;
  Dispatch(*this, e);
}

// --- program-wide

int AppMessageBox(std::string_view text, unsigned type) {
  unsigned t = type;
  // Adds an icon only when the caller chose none: an exclamation mark for OK boxes, a question
  // mark for Yes/No ones. The low four bits hold the button set as a number, so they are compared
  // whole.
  if ((t & 0xF0) == 0) {
    switch (t & 0xF) {
      case prompt::MB_OK:
      case prompt::MB_OKCANCEL:
        t |= prompt::MB_ICONEXCLAMATION;
        break;
      case prompt::MB_YESNO:
      case prompt::MB_YESNOCANCEL:
        t |= prompt::MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  return prompt::MessageBox(text, AppName(), t);
}

void SetAppName(std::string name) {
  // Has to come before the move, which leaves `name` without a dependable value.
  prompt::SetDefaultCaption(name);
  G().app_name = std::move(name);
}
const std::string& AppName() { return G().app_name; }

// Handles what is waiting and returns without blocking. False tells a long-running loop to stop;
// the flag is read again afterwards because one of the handled events may have asked to quit.
bool PumpWaitingMessages() {
  if (G().quit) return false;
  ProcessQtEvents(0);
  return !G().quit;
}

// Leaves all running modal loops, not just the innermost. end_requested stays as it was, so a
// DoModal that nobody ended returns -1.
void PostQuitMessage(int code) {
  Globals& g = G();
  g.quit = true;
  g.quit_code = code;
  for (Dialog* d : g.modal_stack) ExitModalLoop(Access::State(*d));
  QuitQt(code);
}

bool QuitRequested() { return G().quit; }

}  // namespace platform::ui
