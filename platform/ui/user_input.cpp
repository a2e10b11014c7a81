/*
 * Drives dialogs and controls from code as a person would, changing the control's record, bringing
 * its Qt widget in step and sending the matching notifications. Functions that take a Window
 * resolve it to a live node and give up with an empty result when there is none. Those that act on
 * a control also check that it can be reached, and after moving the focus most look at the node
 * again, because a focus handler may disable, hide or destroy it. The focus, the simulated
 * modifier keys and the test hooks are shared through G(), so their effects outlast a call.
 */
#include "platform/ui/user_input.h"

#include <algorithm>

#include "platform/ui/detail.h"

namespace platform::ui::input {

using namespace detail;

namespace {

// A node can outlive its control, since shared pointers keep it in memory; the alive flag is what
// tells a destroyed control from a usable one. Callers hold the returned pointer while handlers
// run and test alive again afterwards.
std::shared_ptr<Node> Live(const Window& w) {
  auto n = Access::NodeOf(w);
  return (n && n->alive) ? n : nullptr;
}

bool Reachable(const Window& w) {
  auto n = Live(w);
  return n && w.IsWindowVisible() && InputEnabled(*n);
}

bool IsStatic(const Node& n) {
  return n.kind == ControlKind::kStatic || n.kind == ControlKind::kFrame || n.kind == ControlKind::kRect ||
         n.kind == ControlKind::kPicture;
}

bool IsButton(const Node& n) {
  switch (n.kind) {
    case ControlKind::kButton:
    case ControlKind::kDefButton:
    case ControlKind::kOwnerDrawButton:
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kRadio:
    case ControlKind::kAutoRadio:
      return true;
    default:
      return false;
  }
}

// The key a character is typed with (0 for characters without one of their own).
unsigned KeyOf(char32_t c, bool* shift) {
  *shift = false;
  // The key code is that of the capital letter for both cases and shift tells them apart: 'a'
  // gives 0x41 without shift, 'A' gives 0x41 with it.
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    *shift = true;
    return static_cast<unsigned>(c);
  }
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c);
  switch (c) {
    case ' ':
      return VK_SPACE;
    case '.':
      // The punctuation codes must match the ones VirtualKey and QtKey use in widgets.cpp, or a
      // typed character would reach the widget as another key.
      return 0xBE;
    case ',':
      return 0xBC;
    case '-':
      return 0xBD;
    case '=':
      return 0xBB;
    case '/':
      return 0xBF;
    case ';':
      return 0xBA;
    default:
      // Zero makes Type skip RouteKey and hand the character to the widget as text alone, as
      // happens for '!' or an accented letter.
      return 0;
  }
}

// Splits UTF-8 text into characters (each as its bytes) with their first code point.
std::vector<std::pair<std::string, char32_t>> Characters(std::string_view s) {
  std::vector<std::pair<std::string, char32_t>> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte's high bits: 0xC3 shifted right by 5 is 6, so two bytes;
    // 0xE2 shifted by 4 is 14, so three. A stray continuation byte counts as one, so the loop
    // moves on for malformed text too.
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    const std::string bytes(s.substr(i, len));
    // Multi-byte characters are not decoded. They get 0x80, a value KeyOf has no key for, and
    // their bytes carry the text.
    out.emplace_back(bytes, len == 1 ? static_cast<char32_t>(c) : 0x80);
    i += len;
  }
  return out;
}

}  // namespace

bool Focus(Window control) {
  auto n = Live(control);
  if (!n || !Reachable(control) || !TakesFocus(*n)) return false;
  SetFocusTo(n);
  // The request may be undone by a handler that puts the focus elsewhere, so the result is read
  // from where the focus ended up.
  return G().focus.lock() == n;
}

bool Leave(Window control) {
  auto n = Live(control);
  if (!n || n->is_dialog || G().focus.lock() != n) return false;
  Dialog* d = n->dialog;
  Window next = d->GetNextDlgTabItem(control, false);
  auto target = Live(next);
  // With no other tab stop the search comes back to the control itself or to nothing, and the
  // dialog's root takes the focus instead.
  if (!target || target == n) target = Access::State(*d).root;
  SetFocusTo(target);
  return G().focus.lock() != n;
}

// A simulated click holds no modifier keys, whatever state the last simulated key left the
// toolkit's keyboard in (a typed capital letter would otherwise make it a shift-click).
class NoModifiersHeld {
 public:
  // The saved value is put back on scope exit, also on early returns. Nesting works: DoubleClick
  // holds one and calls Click, whose own guard saves and restores 0.
  NoModifiersHeld() : saved_(G().simulated_modifiers) { G().simulated_modifiers = 0; }
  ~NoModifiersHeld() { G().simulated_modifiers = saved_; }
  NoModifiersHeld(const NoModifiersHeld&) = delete;
  NoModifiersHeld& operator=(const NoModifiersHeld&) = delete;

 private:
  int saved_;
};

bool Click(Window control) {
  const NoModifiersHeld plain;
  auto n = Live(control);
  if (!n || n->is_dialog || !Reachable(control)) return false;
  if (IsStatic(*n)) {
    if (!(n->style & SS_NOTIFY)) return false;
    NotifyParent(*n, Notify::kClicked);
    return true;
  }
  if (TakesFocus(*n)) {
    SetFocusTo(n);
    // A kill-focus handler that keeps the focus, disables or hides the control cancels the click.
    if (!n->alive || G().focus.lock() != n || !Reachable(control)) return false;
  }
  // Other kinds of control, such as an edit, get the focus from a click and nothing more, and the
  // call still counts as done.
  if (IsButton(*n)) DialogClicked(*n);
  return true;
}

bool DoubleClick(Window control) {
  const NoModifiersHeld plain;
  auto n = Live(control);
  if (!n || n->is_dialog || !Reachable(control)) return false;
  if (IsStatic(*n)) {
    if (!(n->style & SS_NOTIFY)) return false;
    NotifyParent(*n, Notify::kClicked);
    // The first notification may have destroyed the control, so the second is sent to a live one
    // or not at all.
    if (n->alive) NotifyParent(*n, Notify::kDoubleClicked);
    return true;
  }
  if (IsButton(*n)) {
    // Going through Click gives a button its focus move and click first; a click cancelled by a
    // focus handler also cancels the double click.
    if (!Click(control)) return false;
  } else if (TakesFocus(*n)) {
    SetFocusTo(n);
  }
  if (n->alive) NotifyParent(*n, Notify::kDoubleClicked);
  return true;
}

bool Type(Window control, std::string_view text, bool replace) {
  auto n = Live(control);
  if (!n || !Reachable(control)) return false;
  const bool edit = n->kind == ControlKind::kEdit;
  // A drop-down list has no text field to type into, so it is refused like any other control that
  // is not an edit.
  const bool combo_edit = n->kind == ControlKind::kComboBox && (n->style & 0x3) != CBS_DROPDOWNLIST;
  if (!edit && !combo_edit) return false;
  SetFocusTo(n);
  if (!n->alive || G().focus.lock() != n) return false;
  // Selecting everything makes the first key replace the old text. With an empty `text` no key
  // follows, so the old text stays, selected.
  if (replace) SetQtEditSelection(*n, 0, -1);
  for (const auto& [bytes, code] : Characters(text)) {
    // Checked before each character because a change handler may close the dialog or move the
    // focus in the middle. False then means that part of the text has already been typed.
    if (!n->alive || G().focus.lock() != n) return false;
    bool shift = false;
    const unsigned vk = KeyOf(code, &shift);
    // A key that RouteKey consumes does not reach the widget, so its character is not inserted.
    if (vk && RouteKey(vk, shift ? MK_SHIFT : 0)) continue;
    SendKeyToWidget(*n, vk, shift ? MK_SHIFT : 0, bytes);
  }
  return true;
}

bool Key(unsigned virtual_key, unsigned modifiers) {
  if (RouteKey(virtual_key, modifiers)) return true;
  // The focus is read after routing, since a handler may have moved it; the key goes to whoever
  // holds it now.
  auto f = G().focus.lock();
  if (!f || !f->alive || f->is_dialog) return false;
  SendKeyToWidget(*f, virtual_key, modifiers, {});
  return true;
}

bool Choose(Window control, int index) {
  auto n = Live(control);
  if (!n || !Reachable(control)) return false;
  switch (n->kind) {
    case ControlKind::kComboBox: {
      if (index < 0 || index >= static_cast<int>(n->items.size())) return false;
      SetFocusTo(n);
      if (!n->alive) return false;
      std::weak_ptr<Node> keep = n;
      // Picking the current item again sends no kSelChange, but kSelEndOk still follows and an
      // open list is still closed.
      if (index != n->cur_sel) {
        n->cur_sel = index;
        if ((n->style & 0x3) != CBS_DROPDOWNLIST) n->text = n->items[static_cast<std::size_t>(index)].text;
        SyncWidget(*n, Sync::kSelection);
        NotifyParent(*n, Notify::kSelChange);
      }
      if (auto m = keep.lock(); m && m->alive) NotifyParent(*m, Notify::kSelEndOk);
      if (auto m = keep.lock(); m && m->alive && m->dropped) {
        // Cleared before the widget is synced, so that ComboBox::hidePopup finds the list already
        // closed and does not send a second kCloseUp.
        m->dropped = false;
        SyncWidget(*m, Sync::kDropDown);
        NotifyParent(*m, Notify::kCloseUp);
      }
      return true;
    }
    case ControlKind::kListBox: {
      if (index < 0 || index >= static_cast<int>(n->items.size())) return false;
      SetFocusTo(n);
      if (!n->alive) return false;
      if (n->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        // A plain click in a multiple-selection list leaves just the clicked item selected;
        // ToggleSelection is the way to keep the others.
        for (std::size_t i = 0; i < n->items.size(); ++i) n->items[i].selected = static_cast<int>(i) == index;
        n->cur_sel = index;
      } else {
        SelectSingle(*n, index);
      }
      SyncWidget(*n, Sync::kSelection);
      NotifyParent(*n, Notify::kSelChange);
      return true;
    }
    case ControlKind::kTab: {
      if (index < 0 || index >= static_cast<int>(n->tabs.size())) return false;
      if (index != n->tab_sel) {
        n->tab_sel = index;
        SyncWidget(*n, Sync::kTabs);
        NotifyParent(*n, Notify::kSelChange);
      }
      return true;
    }
    default:
      return false;
  }
}

bool ChooseTreeItem(Window tree, TreeItem item) {
  auto n = Live(tree);
  if (!n || n->kind != ControlKind::kTree || !Reachable(tree) || !n->tree.count(item)) return false;
  SetFocusTo(n);
  return n->alive && TreeView(tree).SelectItem(item);
}

bool ToggleSelection(Window list, int index) {
  auto n = Live(list);
  if (!n || n->kind != ControlKind::kListBox || !Reachable(list)) return false;
  if (!(n->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return Choose(list, index);
  if (index < 0 || index >= static_cast<int>(n->items.size())) return false;
  SetFocusTo(n);
  if (!n->alive) return false;
  auto& item = n->items[static_cast<std::size_t>(index)];
  item.selected = !item.selected;
  n->cur_sel = index;
  SyncWidget(*n, Sync::kSelection);
  NotifyParent(*n, Notify::kSelChange);
  return true;
}

bool Scroll(Window bar, int code, int thumb_pos) {
  auto n = Live(bar);
  if (!n || !Reachable(bar)) return false;
  const bool thumb = code == SB_THUMBPOSITION || code == SB_THUMBTRACK;
  switch (n->kind) {
    case ControlKind::kScrollBar:
      if (n->scroll.disabled_arrows == ESB_DISABLE_BOTH) return false;
      if (code == SB_THUMBTRACK) {
        n->scroll.dragging = true;
        n->scroll.track = thumb_pos;
      } else if (code == SB_THUMBPOSITION || code == SB_ENDSCROLL) {
        n->scroll.dragging = false;
      }
      SendScroll(*n, code, thumb ? thumb_pos : 0);
      return true;
    case ControlKind::kSlider: {
      const int lo = std::min(n->lo, n->hi), hi = std::max(n->lo, n->hi);
      // Without a page size set, a page is a fifth of the range and at least 1: a range of 0 to
      // 100 gives 20, a range of 0 to 3 gives 1.
      const int page = n->page_size > 0 ? n->page_size : std::max(1, (hi - lo) / 5);
      int pos = n->pos;
      switch (code) {
        case TB_LINEUP:
          pos -= std::max(1, n->line_size);
          break;
        case TB_LINEDOWN:
          pos += std::max(1, n->line_size);
          break;
        case TB_PAGEUP:
          pos -= page;
          break;
        case TB_PAGEDOWN:
          pos += page;
          break;
        case TB_THUMBPOSITION:
        case TB_THUMBTRACK:
          pos = thumb_pos;
          break;
        case TB_TOP:
          pos = lo;
          break;
        case TB_BOTTOM:
          pos = hi;
          break;
        default:
          break;
      }
      // The clamp also covers thumb positions from the caller: 150 on a range of 0 to 100 becomes
      // 100. The message then carries the clamped position.
      n->pos = std::clamp(pos, lo, hi);
      SyncWidget(*n, Sync::kRange);
      SendScroll(*n, code, n->pos);
      return true;
    }
    case ControlKind::kUpDown:
      if (code == SB_LINEUP)
        StepUpDown(*n, +1);
      else if (code == SB_LINEDOWN)
        StepUpDown(*n, -1);
      else
        return false;
      return true;
    default:
      return false;
  }
}

bool Mouse(Dialog& dialog, unsigned message, Point pt, unsigned flags) {
  DialogState& s = Access::State(dialog);
  if (!s.root || !InputEnabled(*s.root)) return false;
  DialogMouse(s, message, flags, pt);
  return true;
}

bool Wheel(Dialog& dialog, Point pt, short delta, unsigned flags) {
  DialogState& s = Access::State(dialog);
  if (!s.root || !InputEnabled(*s.root)) return false;
  DialogWheel(s, flags, delta, pt);
  return true;
}

bool CloseBox(Dialog& dialog) {
  DialogState& s = Access::State(dialog);
  if (!s.root || !InputEnabled(*s.root)) return false;
  DialogCloseBox(s);
  return true;
}

bool FireTimer(Dialog& dialog, std::uintptr_t id) {
  DialogState& s = Access::State(dialog);
  // The timer must be registered, but its period need not have passed; the event is fired
  // directly, without waiting for the Qt timer.
  if (!s.root || !s.timers.count(id)) return false;
  FireTimerEvent(s, id);
  return true;
}

bool TimerRunning(const Dialog& dialog, std::uintptr_t id) {
  const DialogState& s = Access::State(dialog);
  return s.root && s.timers.count(id) > 0;
}

unsigned TimerInterval(const Dialog& dialog, std::uintptr_t id) {
  const DialogState& s = Access::State(dialog);
  auto it = s.timers.find(id);
  return (s.root && it != s.timers.end()) ? it->second.interval : 0;
}

void ProcessEvents(int ms) { ProcessQtEvents(ms); }

void FlushPaint(Window dialog) {
  auto n = Live(dialog);
  if (!n) return;
  // A control has no paint cycle of its own here, so its parent dialog's is run.
  if (DialogState* s = StateOfNode(n->is_dialog ? n.get() : n->parent)) FlushPaintTree(*s);
}

const gfx::Image* BackingImage(Window window, Point* origin) {
  auto n = Live(window);
  if (origin) *origin = {};
  if (!n) return nullptr;
  if (n->is_dialog) {
    DialogState* s = StateOfNode(n.get());
    return s ? &s->image : nullptr;
  }
  if (n->kind == ControlKind::kOwnerDrawButton) return &n->own_image;
  DialogState* s = StateOfNode(n->parent);
  if (!s) return nullptr;
  if (origin) {
    Rect client = window.GetClientRect();
    // The border is taken as equal on both sides: an outer width of 104 with a client width of 100
    // gives 2, added to the left and the top.
    const int border = (n->rect.Width() - client.Width()) / 2;
    *origin = {n->rect.left + border, n->rect.top + border};
  }
  return &s->image;
}

void RecordDrawing(Window window, bool on) {
  auto n = Live(window);
  if (!n) return;
  if (!on)
    n->drawing_log.reset();
  else if (!n->drawing_log)
    n->drawing_log = std::make_shared<std::vector<std::string>>();
}

std::vector<std::string> RecordedDrawing(Window window) {
  auto n = Live(window);
  return n && n->drawing_log ? *n->drawing_log : std::vector<std::string>{};
}

void ClearDrawing(Window window) {
  if (auto n = Live(window); n && n->drawing_log) n->drawing_log->clear();
}

bool Screenshot(Window window, const std::filesystem::path& png_path) {
  auto n = Live(window);
  if (!n) return false;
  // A control is pictured as part of its whole dialog. The shared pointer keeps the node valid
  // while the events below run, which may close the dialog.
  const std::shared_ptr<Node> d = n->is_dialog ? n : n->parent->shared_from_this();
  ProcessQtEvents(0);  // what the widgets still have queued (a tree's items) shows too
  if (!d->alive) return false;
  if (DialogState* s = StateOfNode(d.get())) FlushPaintTree(*s);
  return SaveWidgetPicture(*d, png_path);
}

bool HasWindowIcon(Window dialog) {
  auto n = Live(dialog);
  const DialogState* s = n && n->is_dialog ? StateOfNode(n.get()) : nullptr;
  return s && DialogHasIcon(*s);
}

void SetScreenArea(std::optional<Rect> area) { G().screen_area = area; }

std::optional<ShownWindow> Shown(Window dialog) {
  auto n = Live(dialog);
  DialogState* s = n && n->is_dialog ? StateOfNode(n.get()) : nullptr;
  // Pages inside another dialog have no window frame of their own, so they give no result.
  if (!s || s->child) return std::nullopt;
  ShownWindow shown;
  shown.frame = ShownDialogFrame(*s, &shown.view, &shown.in_sight);
  return shown;
}

std::optional<Rect> FocusRing(Window dialog) {
  auto n = Live(dialog);
  DialogState* s = n && n->is_dialog ? StateOfNode(n.get()) : nullptr;
  return s ? FocusRingIn(*s) : std::nullopt;
}

void SetModalHook(ModalHook hook) { G().modal_hook = std::move(hook); }
void SetMenuChooser(MenuChooser chooser) { G().menu_chooser = std::move(chooser); }
void SetModalAnswerer(ModalAnswerer answerer) { G().modal_answerer = std::move(answerer); }
std::optional<int> AnswerModal(int dialog_id) {
  if (dialog_id < 1 || !G().modal_answerer) return std::nullopt;
  // A copy: the stand-in may open dialogs of its own, or change the answerer.
  const ModalAnswerer answerer = G().modal_answerer;
  return answerer(dialog_id);
}
void Post(std::function<void()> task) { PostTask(std::move(task)); }
void PromptClosed() { detail::PromptClosed(); }

}  // namespace platform::ui::input
