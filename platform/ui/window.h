#pragma once
// Window: a handle to one window of the layer, a dialog or one of its controls, as the
// framework's window objects are used: texts, enabled and shown states, focus, geometry,
// painting and fonts. A handle is a small value; it does not keep its window alive, and every
// call on a window that does not exist (never created, or destroyed) does nothing and answers
// 0, false, an empty text or an empty rectangle.
//
// Coordinates: a control's window rectangle is in its dialog's client pixels; "screen" means
// the desktop. A static control has no surface of its own: its client canvas draws into the
// backing image of the dialog that holds it (see ClientDC).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/dialog_template.h"

namespace platform::ui {

class Dialog;
class ClientDC;
namespace detail {
struct Node;
struct Access;
}  // namespace detail

class Window {
 public:
  Window() noexcept : raw_(nullptr) {}

  // --- identity
  bool IsWindow() const;
  explicit operator bool() const { return IsWindow(); }
  friend bool operator==(const Window& a, const Window& b) { return a.raw_ == b.raw_; }
  int GetDlgCtrlID() const;  // a control's id; a dialog's template id
  bool IsDialog() const;
  ControlKind Kind() const;  // for controls
  // The dialog object of a dialog window; for a control, the dialog that holds it.
  Dialog* GetDialog() const;
  // A control's dialog, a child dialog's parent; an empty handle for a top-level dialog.
  Window GetParent() const;
  // The top-level dialog this window belongs to (itself for a top-level dialog).
  Window GetTopLevel() const;

  // --- text: a window title, a control's text (an edit's contents, a combo box's edit or
  // selected item).
  void SetWindowText(std::string_view text);
  std::string GetWindowText() const;
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const;  // bytes

  // --- states
  bool EnableWindow(bool enable = true);  // true when the window was disabled before
  bool IsWindowEnabled() const;
  bool ShowWindow(int command);  // SW_SHOW, SW_HIDE ...; true when it was visible before
  bool IsWindowVisible() const;  // shown, and its dialog (and that dialog's parents) too
  Window SetFocus();             // the window that had the focus before
  std::uint32_t GetStyle() const;
  std::uint32_t GetExStyle() const;
  bool ModifyStyle(std::uint32_t remove, std::uint32_t add);  // ES_READONLY, WS_DISABLED ...

  // --- geometry
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const Rect& rect, bool repaint = true);
  bool SetWindowPos(ZOrder after, int x, int y, int cx, int cy, unsigned flags);
  void GetWindowRect(Rect* rect) const;  // screen coordinates
  Rect GetWindowRect() const;
  void GetClientRect(Rect* rect) const;  // (0, 0, client width, client height)
  Rect GetClientRect() const;
  void ScreenToClient(Point* point) const;
  void ScreenToClient(Rect* rect) const;
  void ClientToScreen(Point* point) const;
  void ClientToScreen(Rect* rect) const;
  void CenterWindow(Window over = {});

  // --- painting. A dialog's invalidation repaints it whole: the background, OnPaint, its
  // static controls, the control colours, owner-drawn buttons and its child dialogs. A
  // static's repaints the static only. Repaints run when the event loop is next idle;
  // UpdateWindow runs a pending one at once.
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect* rect, bool erase = true);  // the whole window in this layer
  void UpdateWindow();
  bool RedrawWindow(const Rect* rect = nullptr, unsigned flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  std::unique_ptr<ClientDC> GetDC();

  // --- fonts: the template's face and size until SetFont.
  void SetFont(const gfx::Font& font, bool redraw = true);
  gfx::Font GetFont() const;

  // --- messages: to a dialog, its OnMessage handlers (WM_USER + n, WM_APP + n), WM_COPYDATA
  // (lParam: a const CopyData*), WM_COMMAND (wParam: id | code << 16), WM_CLOSE, WM_SYSCOMMAND.
  // SendMessage runs the handler now and returns its result; PostMessage queues it.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) const;
  bool PostMessage(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) const;

 protected:
  explicit Window(std::shared_ptr<detail::Node> node);
  std::shared_ptr<detail::Node> Lock() const { return node_.lock(); }

 private:
  friend struct detail::Access;
  std::weak_ptr<detail::Node> node_;
  const detail::Node* raw_;
};

// System colours (GetSysColor), with the values of the standard Windows scheme.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
Color GetSysColor(int index);

// The state of a key as GetKeyState answers it: negative while held down. VK_SHIFT,
// VK_CONTROL, VK_MENU and the mouse buttons (1 left, 2 right, 4 middle).
short GetKeyState(int virtual_key);

// The window with the keyboard focus (a control, or a dialog without focusable controls).
Window GetFocus();
// The dialog running the innermost modal loop, else the top-level dialog shown or activated last.
Window GetActiveWindow();
// Makes the shown top-level dialog of `window` (a control's or child dialog's too) the active
// window, as SetActiveWindow does: it is raised and asks for the keyboard input. Returns the
// window active before, or no window when `window` has no shown dialog.
Window SetActiveWindow(Window window);
// Mouse capture, as SetCapture does: while a window holds it, the mouse messages (not the
// wheel) that reach any dialog go to the dialog of that window instead, in its client pixels,
// also when the pointer is outside it. It ends with ReleaseCapture or when the window goes.
Window SetCapture(Window window);  // the window that held the capture before
Window GetCapture();
bool ReleaseCapture();  // false when no window held it
// The pointer in screen pixels, as the last mouse or wheel message of the layer placed it.
Point GetCursorPos();
bool GetCursorPos(Point* pt);

// A top-level dialog by its window class name (SetClassName; "#32770" for every dialog) and
// title; an empty name matches any. The first one created wins.
Window FindWindow(std::string_view class_name, std::string_view window_name);

// The client canvas of a window: a dialog's draws into its backing image, an owner-drawn
// button's into its own image, and a static control's (or any control's) into its dialog's
// image at the control's client origin, clipped to the dialog's client area only, so a
// painter may draw past the static's edges and into hidden statics. Output drawn outside the
// layer's paint cycle shows at once, also while the caller loops without returning to the
// event loop.
class ClientDC : public gfx::Canvas {
 public:
  explicit ClientDC(const Window& window);
  ~ClientDC();
  ClientDC(const ClientDC&) = delete;
  ClientDC& operator=(const ClientDC&) = delete;

  struct State;  // where the canvas draws (internal)

 private:
  ClientDC(const Window& window, std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The canvas of a paint handler (OnPaint): the dialog's whole client area.
class PaintDC : public ClientDC {
 public:
  explicit PaintDC(const Window& window) : ClientDC(window) {}
};

}  // namespace platform::ui
