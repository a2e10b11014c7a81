#include "platform/ui/window.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "platform/ui/controls.h"
#include "platform/ui/detail.h"

namespace platform::ui {

using namespace detail;

namespace {

int Border(const Node& c) {
  if (c.is_dialog) return 0;
  int b = 0;
  if (c.style & WS_BORDER) b += 1;
  if (c.ex_style & WS_EX_CLIENTEDGE) b += 2;
  if ((c.ex_style & WS_EX_STATICEDGE) || (c.kind == ControlKind::kStatic && (c.style & SS_SUNKEN))) b += 1;
  return b;
}

bool IsStaticKind(const Node& n) {
  switch (n.kind) {
    case ControlKind::kStatic:
    case ControlKind::kFrame:
    case ControlKind::kRect:
    case ControlKind::kPicture:
    case ControlKind::kGroupBox:
      return true;
    default:
      return false;
  }
}

// Client (0, 0) of a window on the screen.
Point ClientOrigin(const Node& n) {
  if (n.is_dialog) {
    if (const DialogState* s = StateOfNode(&n)) return DialogClientOrigin(*s);
    return {};
  }
  Point p = n.parent ? ClientOrigin(*n.parent) : Point{};
  const int b = Border(n);
  return {p.x + n.rect.left + b, p.y + n.rect.top + b};
}

std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

gfx::Image& DummyImage() {
  static gfx::Image image = gfx::Image::Create(1, 1);
  return image;
}

}  // namespace

Window::Window(std::shared_ptr<Node> node) : node_(node), raw_(node.get()) {}

bool Window::IsWindow() const {
  auto n = Lock();
  return n && n->alive;
}

int Window::GetDlgCtrlID() const {
  auto n = Lock();
  return n && n->alive ? n->id : 0;
}

bool Window::IsDialog() const {
  auto n = Lock();
  return n && n->alive && n->is_dialog;
}

ControlKind Window::Kind() const {
  auto n = Lock();
  return n ? n->kind : ControlKind::kStatic;
}

Dialog* Window::GetDialog() const {
  auto n = Lock();
  return n && n->alive ? n->dialog : nullptr;
}

Window Window::GetParent() const {
  auto n = Lock();
  if (!n || !n->alive || !n->parent) return {};
  return Handle(n->parent);
}

Window Window::GetTopLevel() const {
  auto n = Lock();
  if (!n || !n->alive) return {};
  Node* t = n.get();
  while (t->parent) t = t->parent;
  return Handle(t);
}

void Window::SetWindowText(std::string_view text) {
  auto n = Lock();
  if (!n || !n->alive) return;
  n->text = std::string(text);
  if (n->is_dialog) {
    if (DialogState* s = StateOfNode(n.get())) SetDialogTitle(*s);
    return;
  }
  switch (n->kind) {
    case ControlKind::kEdit:
      SyncWidget(*n, Sync::kText);
      NotifyParent(*n, Notify::kChange);  // the framework's edits tell about set texts too
      break;
    case ControlKind::kComboBox:
      if ((n->style & 0x3) == CBS_DROPDOWNLIST) {
        // The field shows the selection; a text selects the item that starts with it.
        ComboBox(*this).SelectString(-1, text);
      } else {
        SyncWidget(*n, Sync::kText);
      }
      break;
    case ControlKind::kOwnerDrawButton:
      RequestControlPaint(*n);
      break;
    default:
      if (IsStaticKind(*n))
        RequestControlPaint(*n);
      else
        SyncWidget(*n, Sync::kText);
      break;
  }
}

std::string Window::GetWindowText() const {
  auto n = Lock();
  if (!n || !n->alive) return {};
  if (!n->is_dialog && n->kind == ControlKind::kComboBox && (n->style & 0x3) == CBS_DROPDOWNLIST) {
    if (n->cur_sel >= 0 && n->cur_sel < static_cast<int>(n->items.size())) {
      return n->items[static_cast<std::size_t>(n->cur_sel)].text;
    }
    return {};
  }
  return n->text;
}

int Window::GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }

bool Window::EnableWindow(bool enable) {
  auto n = Lock();
  if (!n || !n->alive) return false;
  const bool was_disabled = !n->enabled;
  if (n->enabled == enable) return was_disabled;
  n->enabled = enable;
  if (n->is_dialog) {
    // A disabled window takes no input, its controls included, as the system's windows do.
    if (DialogState* s = StateOfNode(n.get())) EnableDialogWidget(*s, enable);
    return was_disabled;
  }
  SyncWidget(*n, Sync::kEnabled);
  if (n->kind == ControlKind::kScrollBar) SyncWidget(*n, Sync::kScroll);
  if (IsStaticKind(*n) || n->kind == ControlKind::kOwnerDrawButton || n->kind == ControlKind::kEdit) {
    RequestControlPaint(*n);
  }
  return was_disabled;
}

bool Window::IsWindowEnabled() const {
  auto n = Lock();
  return n && n->alive && n->enabled;
}

bool Window::ShowWindow(int command) {
  auto n = Lock();
  if (!n || !n->alive) return false;
  const bool show = command != SW_HIDE;
  const bool was = n->visible;
  if (n->is_dialog) {
    if (DialogState* s = StateOfNode(n.get())) ShowDialog(*s, show, true);
    return was;
  }
  if (was == show) return was;
  n->visible = show;
  SyncWidget(*n, Sync::kVisible);
  if (DialogState* s = StateOfNode(n.get())) {
    if (show)
      RequestControlPaint(*n);
    else
      RequestPaint(*s, true);  // the dialog repaints what the control covered
  }
  return was;
}

bool Window::IsWindowVisible() const {
  auto n = Lock();
  if (!n || !n->alive) return false;
  for (const Node* p = n.get(); p; p = p->parent) {
    if (!p->visible) return false;
  }
  return true;
}

Window Window::SetFocus() {
  Window before = GetFocus();
  auto n = Lock();
  if (n && n->alive) SetFocusTo(n);
  return before;
}

std::uint32_t Window::GetStyle() const {
  auto n = Lock();
  if (!n || !n->alive) return 0;
  std::uint32_t s = n->style & ~(WS_VISIBLE | WS_DISABLED);
  if (n->visible) s |= WS_VISIBLE;
  if (!n->enabled) s |= WS_DISABLED;
  return s;
}

std::uint32_t Window::GetExStyle() const {
  auto n = Lock();
  return n && n->alive ? n->ex_style : 0;
}

bool Window::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  auto n = Lock();
  if (!n || !n->alive) return false;
  const std::uint32_t before = n->style;
  n->style = (n->style & ~remove) | add;
  if ((remove | add) & WS_DISABLED) EnableWindow((n->style & WS_DISABLED) == 0);
  if ((remove | add) & WS_VISIBLE) ShowWindow((n->style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  if (!n->is_dialog && n->kind == ControlKind::kEdit && ((before ^ n->style) & ES_READONLY)) {
    SyncWidget(*n, Sync::kReadOnly);
    RequestControlPaint(*n);
  }
  if (!n->is_dialog && IsStaticKind(*n)) RequestControlPaint(*n);
  return true;
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
  MoveWindow(Rect{x, y, x + width, y + height}, repaint);
}

void Window::MoveWindow(const Rect& r, bool repaint) {
  auto n = Lock();
  if (!n || !n->alive) return;
  if (n->is_dialog) {
    DialogState* s = StateOfNode(n.get());
    if (!s) return;
    const Rect old_screen = s->child ? Rect{} : DialogScreenRect(*s);
    MoveDialogWidget(*s, r);
    const Size client = WidgetClientSize(*s);
    const int cx = client.cx, cy = client.cy;
    if (!s->child) {
      n->rect = DialogScreenRect(*s);
      if (n->visible) WindowClosedOver(old_screen, s->self);
    } else {
      n->rect = r;
      if (DialogState* ps = StateOfNode(n->parent); ps && n->visible && repaint) RequestPaint(*ps, true);
    }
    if (cx != s->image.Width() || cy != s->image.Height()) ClientSizeChanged(*s, std::max(0, cx), std::max(0, cy));
    if (n->visible && repaint) RequestPaint(*s, true);
    return;
  }
  if (n->rect == r) return;
  n->rect = r;
  SyncWidget(*n, Sync::kGeometry);
  if (DialogState* s = StateOfNode(n.get()); s && n->visible && repaint) RequestPaint(*s, true);
}

bool Window::SetWindowPos(ZOrder after, int x, int y, int cx, int cy, unsigned flags) {
  auto n = Lock();
  if (!n || !n->alive) return false;
  Rect r = GetWindowRect();
  if (!n->is_dialog || (n->parent && n->is_dialog)) {
    Point o{r.left, r.top};
    if (n->parent) {
      Point po = ClientOrigin(*n->parent);
      o = {o.x - po.x, o.y - po.y};
    }
    r = {o.x, o.y, o.x + r.Width(), o.y + r.Height()};
  }
  if (!(flags & SWP_NOMOVE)) r = {x, y, x + r.Width(), y + r.Height()};
  if (!(flags & SWP_NOSIZE)) r = {r.left, r.top, r.left + cx, r.top + cy};
  if (!(flags & (SWP_NOMOVE)) || !(flags & SWP_NOSIZE)) MoveWindow(r, !(flags & SWP_NOREDRAW));
  if (!(flags & SWP_NOZORDER) && n->widget) {
    if (after == ZOrder::kBottom)
      n->widget->lower();
    else
      n->widget->raise();
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return true;
}

Rect Window::GetWindowRect() const {
  auto n = Lock();
  if (!n || !n->alive) return {};
  if (n->is_dialog) {
    const DialogState* s = StateOfNode(n.get());
    return s ? DialogScreenRect(*s) : Rect{};
  }
  const Point o = n->parent ? ClientOrigin(*n->parent) : Point{};
  return n->rect.Offset(o.x, o.y);
}

void Window::GetWindowRect(Rect* rect) const {
  if (rect) *rect = GetWindowRect();
}

Rect Window::GetClientRect() const {
  auto n = Lock();
  if (!n || !n->alive) return {};
  if (n->is_dialog) {
    const DialogState* s = StateOfNode(n.get());
    return s ? Rect{0, 0, s->image.Width(), s->image.Height()} : Rect{};
  }
  const int b = Border(*n);
  return {0, 0, std::max(0, n->rect.Width() - 2 * b), std::max(0, n->rect.Height() - 2 * b)};
}

void Window::GetClientRect(Rect* rect) const {
  if (rect) *rect = GetClientRect();
}

void Window::ScreenToClient(Point* p) const {
  auto n = Lock();
  if (!p || !n || !n->alive) return;
  const Point o = ClientOrigin(*n);
  *p = {p->x - o.x, p->y - o.y};
}

void Window::ScreenToClient(Rect* r) const {
  auto n = Lock();
  if (!r || !n || !n->alive) return;
  const Point o = ClientOrigin(*n);
  *r = r->Offset(-o.x, -o.y);
}

void Window::ClientToScreen(Point* p) const {
  auto n = Lock();
  if (!p || !n || !n->alive) return;
  const Point o = ClientOrigin(*n);
  *p = {p->x + o.x, p->y + o.y};
}

void Window::ClientToScreen(Rect* r) const {
  auto n = Lock();
  if (!r || !n || !n->alive) return;
  const Point o = ClientOrigin(*n);
  *r = r->Offset(o.x, o.y);
}

void Window::CenterWindow(Window over) {
  auto n = Lock();
  if (!n || !n->alive || !n->is_dialog || n->parent) return;
  DialogState* s = StateOfNode(n.get());
  if (!s) return;
  Rect area;
  if (over.IsWindow())
    area = over.GetWindowRect();
  else if (auto owner = s->owner.lock())
    area = Handle(owner.get()).GetWindowRect();
  if (area.IsEmpty()) area = {0, 0, 1280, 1024};
  const Rect me = GetWindowRect();
  const Point c = area.CenterPoint();
  MoveWindow(c.x - me.Width() / 2, c.y - me.Height() / 2, me.Width(), me.Height());
}

void Window::Invalidate(bool) {
  auto n = Lock();
  if (!n || !n->alive) return;
  if (n->is_dialog) {
    if (DialogState* s = StateOfNode(n.get())) RequestPaint(*s, true);
  } else {
    RequestControlPaint(*n);
  }
}

void Window::InvalidateRect(const Rect*, bool erase) { Invalidate(erase); }

void Window::UpdateWindow() {
  auto n = Lock();
  if (!n || !n->alive) return;
  DialogState* s = StateOfNode(n->is_dialog ? n.get() : n->parent);
  if (s && (s->paint_posted || s->paint_full)) RunPaintCycle(*s);
}

bool Window::RedrawWindow(const Rect*, unsigned flags) {
  if (!IsWindow()) return false;
  if (flags & RDW_INVALIDATE) Invalidate(true);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow();
  return true;
}

std::unique_ptr<ClientDC> Window::GetDC() { return std::make_unique<ClientDC>(*this); }

void Window::SetFont(const gfx::Font& font, bool redraw) {
  auto n = Lock();
  if (!n || !n->alive) return;
  n->font = font;
  n->has_font = true;
  if (n->is_dialog) return;
  SyncWidget(*n, Sync::kFont);
  if (redraw && (IsStaticKind(*n) || n->kind == ControlKind::kOwnerDrawButton)) RequestControlPaint(*n);
}

gfx::Font Window::GetFont() const {
  auto n = Lock();
  return n && n->alive ? FontOf(*n) : gfx::Font{};
}

std::intptr_t Window::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) const {
  auto n = Lock();
  if (!n || !n->alive || !n->is_dialog || !n->dialog) return 0;
  return SendToDialog(*n->dialog, message, wparam, lparam);
}

bool Window::PostMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) const {
  auto n = Lock();
  if (!n || !n->alive || !n->is_dialog || message == WM_COPYDATA) return false;
  DialogState* s = StateOfNode(n.get());
  if (!s) return false;
  PostMessageEvent(*s, message, wparam, lparam);
  return true;
}

Color GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR:
      return gfx::RGB(200, 200, 200);
    case COLOR_BACKGROUND:
      return gfx::RGB(0, 0, 0);
    case COLOR_WINDOW:
      return gfx::RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
      return gfx::RGB(100, 100, 100);
    case COLOR_WINDOWTEXT:
      return gfx::RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return gfx::RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
      return gfx::RGB(255, 255, 255);
    case COLOR_3DFACE:
      return gfx::RGB(240, 240, 240);
    case COLOR_3DSHADOW:
      return gfx::RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
      return gfx::RGB(109, 109, 109);
    case COLOR_BTNTEXT:
      return gfx::RGB(0, 0, 0);
    case COLOR_3DHILIGHT:
      return gfx::RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
      return gfx::RGB(105, 105, 105);
    case COLOR_3DLIGHT:
      return gfx::RGB(227, 227, 227);
    default:
      return gfx::RGB(0, 0, 0);
  }
}

short GetKeyState(int vk) {
  const int sim = G().simulated_modifiers;
  Qt::KeyboardModifiers mods;
  Qt::MouseButtons buttons;
  if (sim >= 0) {
    if (sim & MK_SHIFT) mods |= Qt::ShiftModifier;
    if (sim & MK_CONTROL) mods |= Qt::ControlModifier;
    if (sim & kAltHeld) mods |= Qt::AltModifier;
  } else if (QGuiApplication::instance()) {
    mods = QGuiApplication::queryKeyboardModifiers();
    buttons = QGuiApplication::mouseButtons();
  }
  bool down = false;
  switch (vk) {
    case static_cast<int>(VK_SHIFT):
      down = mods & Qt::ShiftModifier;
      break;
    case static_cast<int>(VK_CONTROL):
      down = mods & Qt::ControlModifier;
      break;
    case static_cast<int>(VK_MENU):
      down = mods & Qt::AltModifier;
      break;
    case 1:
      down = buttons & Qt::LeftButton;
      break;
    case 2:
      down = buttons & Qt::RightButton;
      break;
    case 4:
      down = buttons & Qt::MiddleButton;
      break;
    default:
      break;
  }
  return down ? static_cast<short>(-128) : static_cast<short>(0);
}

Window GetFocus() {
  auto f = G().focus.lock();
  return f && f->alive ? Access::Make(f) : Window();
}

Window SetCapture(Window window) {
  Globals& g = G();
  Window before = GetCapture();
  auto n = Access::NodeOf(window);
  g.capture = (n && n->alive) ? n : std::shared_ptr<Node>();
  return before;
}

Window GetCapture() {
  auto c = G().capture.lock();
  return c && c->alive ? Access::Make(c) : Window();
}

bool ReleaseCapture() {
  const bool held = static_cast<bool>(GetCapture());
  G().capture.reset();
  return held;
}

Point GetCursorPos() { return G().cursor; }

bool GetCursorPos(Point* pt) {
  if (!pt) return false;
  *pt = G().cursor;
  return true;
}

Window GetActiveWindow() {
  Globals& g = G();
  if (!g.modal_stack.empty()) {
    DialogState& s = Access::State(*g.modal_stack.back());
    if (s.root) return Access::Make(s.root);
  }
  if (g.last_shown) {
    DialogState& s = Access::State(*g.last_shown);
    if (s.root && s.root->visible) return Access::Make(s.root);
  }
  for (auto it = g.top_levels.rbegin(); it != g.top_levels.rend(); ++it) {
    DialogState& s = Access::State(**it);
    if (s.root && s.root->visible) return Access::Make(s.root);
  }
  return {};
}

Window SetActiveWindow(Window window) {
  auto n = Access::NodeOf(window);
  DialogState* s = n && n->alive ? StateOfNode(n.get()) : nullptr;
  while (s && s->child && s->root && s->root->parent) s = StateOfNode(s->root->parent);
  if (!s || !s->root || !s->root->visible) return {};
  const Window before = GetActiveWindow();
  G().last_shown = s->self;
  ActivateDialogWidget(*s);
  return before;
}

Window FindWindow(std::string_view class_name, std::string_view window_name) {
  const std::string want = Lower(class_name);
  for (Dialog* d : G().top_levels) {
    DialogState& s = Access::State(*d);
    if (!s.root) continue;
    if (!want.empty() && Lower(s.class_name) != want) continue;
    if (!window_name.empty() && s.root->text != window_name) continue;
    return Access::Make(s.root);
  }
  return {};
}

// --- client canvases

struct ClientDC::State {
  gfx::Image* image = nullptr;
  Point origin;
  Rect clip;
  std::weak_ptr<Node> dialog;                     // whose backing image shows the drawing
  std::shared_ptr<std::vector<std::string>> log;  // the window's drawing log, when a test keeps one
};

namespace {

std::unique_ptr<ClientDC::State> MakeState(const Window& w) {
  auto st = std::make_unique<ClientDC::State>();
  st->image = &DummyImage();
  st->clip = {0, 0, 1, 1};
  auto n = Access::NodeOf(w);
  if (!n || !n->alive) return st;
  if (n->is_dialog) {
    if (DialogState* s = StateOfNode(n.get())) {
      st->image = &s->image;
      st->clip = {0, 0, s->image.Width(), s->image.Height()};
      st->dialog = s->root;
    }
    return st;
  }
  DialogState* s = StateOfNode(n->parent);
  if (!s) return st;
  st->dialog = s->root;
  if (n->kind == ControlKind::kOwnerDrawButton) {
    const Rect cr = w.GetClientRect();
    if (n->own_image.IsNull() || n->own_image.Width() != cr.Width() || n->own_image.Height() != cr.Height()) {
      n->own_image = gfx::Image::Create(std::max(1, cr.Width()), std::max(1, cr.Height()));
      n->own_image.Fill(GetSysColor(COLOR_3DFACE));
    }
    st->image = &n->own_image;
    st->clip = {0, 0, n->own_image.Width(), n->own_image.Height()};
    return st;
  }
  const int b = Border(*n);
  st->image = &s->image;
  st->origin = {n->rect.left + b, n->rect.top + b};
  st->clip = {0, 0, s->image.Width(), s->image.Height()};
  return st;
}

}  // namespace

ClientDC::ClientDC(const Window& window) : ClientDC(window, MakeState(window)) {}

ClientDC::ClientDC(const Window& window, std::unique_ptr<State> st)
    : gfx::Canvas(*st->image, st->origin, st->clip), state_(std::move(st)) {
  if (auto n = Access::NodeOf(window); n && n->alive) {
    SelectFont(FontOf(*n));
    state_->log = n->drawing_log;
    if (state_->log) {
      ClearCalls();
      SetRecording(true);
    }
  }
  // Drawing shows at once, at most every 30 ms while a painter keeps drawing.
  SetOnDraw([this] {
    auto d = state_->dialog.lock();
    DialogState* s = d ? StateOfNode(d.get()) : nullptr;
    if (!s || s->painting > 0) return;
    if (NowMs() - s->last_flush < 30) return;
    Flush();
    AfterDraw(*s);
  });
}

ClientDC::~ClientDC() {
  SetOnDraw({});
  if (state_->log) {
    const std::vector<std::string> calls = Calls();
    state_->log->insert(state_->log->end(), calls.begin(), calls.end());
  }
  auto d = state_->dialog.lock();
  DialogState* s = d ? StateOfNode(d.get()) : nullptr;
  if (s && s->painting == 0) {
    Flush();
    AfterDraw(*s);
  }
}

}  // namespace platform::ui
