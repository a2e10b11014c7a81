#pragma once
// Platform-internal: the window records and the internal calls shared by the ui .cpp files.
// Plain C++; the Qt classes are only declared here (their use stays in the .cpp files).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/styles.h"
#include "platform/ui/user_input.h"

class QWidget;
class QTimer;
class QEventLoop;

namespace platform::ui::detail {

struct ListItem {
  std::string text;
  std::uintptr_t data = 0;
  bool selected = false;
};

struct TreeEntry {
  TreeItem handle = 0;
  TreeItem parent = 0;  // 0: a root item
  std::string text;
  int image = -1, selected_image = -1;
  std::uintptr_t data = 0;
  bool expanded = false;
  std::vector<TreeItem> children;
};

struct ScrollState {
  int min = 0, max = 100, page = 0, pos = 0, track = 0;
  unsigned disabled_arrows = 0;
  bool dragging = false;
};

// One window: a dialog or a control.
struct Node : std::enable_shared_from_this<Node> {
  bool is_dialog = false;
  bool alive = true;
  Dialog* dialog = nullptr;  // a dialog: its object; a control: the dialog holding it
  Node* parent = nullptr;    // a control: its dialog; a child dialog: its parent dialog
  int id = 0;
  ControlKind kind = ControlKind::kStatic;
  std::uint32_t style = 0, ex_style = 0;
  std::string text;
  Rect rect;  // controls and child dialogs: window rectangle in the parent's client pixels
  bool visible = false, enabled = true;
  bool has_font = false;
  gfx::Font font;
  QWidget* widget = nullptr;  // the real widget; statics and group boxes have none
  int order = 0;

  // buttons
  int check = BST_UNCHECKED;
  bool pushed = false;
  gfx::Image bitmap;      // static pictures, BS_BITMAP buttons
  gfx::Image bitmaps[4];  // bitmap buttons: up, down, focus, disabled
  bool bitmap_button = false;
  gfx::Image own_image;  // owner-drawn buttons
  unsigned draw_action = ODA_DRAWENTIRE;
  bool paint_pending = false;  // a static or owner-drawn button to repaint on its own

  // edits, combo and list boxes
  int limit_text = 0;
  std::vector<ListItem> items;
  int cur_sel = -1;  // combo, single list; the caret of multiple-selection lists
  int top_index = 0;
  bool dropped = false;

  // scroll bars, progress bars, sliders, up-down controls
  ScrollState scroll;
  int lo = 0, hi = 100, pos = 0, step = 10, page_size = 0, line_size = 1;
  std::weak_ptr<Node> buddy;

  // tabs and trees
  std::vector<std::string> tabs;
  int tab_sel = -1;
  std::map<TreeItem, TreeEntry> tree;
  std::vector<TreeItem> tree_roots;
  TreeItem tree_sel = 0;
  TreeItem next_tree_item = 1;
  std::vector<gfx::Image> tree_images;

  // a dialog's controls in template order
  std::vector<std::shared_ptr<Node>> controls;
};

struct TimerEntry {
  QTimer* timer = nullptr;
  unsigned interval = 0;
  bool posted = false;  // a firing waits in the event queue (a timer never queues twice)
};

struct DialogState {
  Dialog* self = nullptr;
  const DialogTemplate* tmpl = nullptr;
  Window parent;  // constructor / Create argument
  std::shared_ptr<Node> root;
  BaseUnits base;
  gfx::Image image;  // the backing image of the client area
  std::string class_name = "#32770";
  std::map<std::uintptr_t, TimerEntry> timers;
  std::vector<Dialog*> owned;  // child dialogs and owned top-level dialogs
  std::weak_ptr<Node> owner;   // a top-level dialog's owner
  std::weak_ptr<Node> saved_focus;
  int def_id = 0;
  bool child = false;
  bool in_init = false;
  bool modal = false, modal_running = false, end_requested = false;
  int result = 0;
  QEventLoop* loop = nullptr;
  // painting
  bool paint_full = false, paint_posted = false;
  int painting = 0;  // inside the layer's paint cycle
  std::uint32_t last_flush = 0;
  bool was_shown = false;
  bool positioned = false;    // moved by code before its first show: not centred
  bool out_of_sight = false;  // a top-level window moved to an empty size: the screen shows nothing of it
  // The widths of the window manager's frame round a top-level window (left, top, right,
  // bottom) as last seen framed: hidden, a window has no frame, and Qt forgets it.
  mutable Rect frame_margins{};
};

struct Access {
  static std::shared_ptr<Node> NodeOf(const Window& w) { return w.node_.lock(); }
  static Window Make(const std::shared_ptr<Node>& n) { return n ? Window(n) : Window(); }
  static void Bind(Window& w, const std::shared_ptr<Node>& n) {
    w.node_ = n;
    w.raw_ = n.get();
  }
  static DialogState& State(Dialog& d) { return *d.state_; }
  static const DialogState& State(const Dialog& d) { return *d.state_; }
};

inline Window Handle(Node* n) { return n ? Access::Make(n->shared_from_this()) : Window(); }

struct ExchangeFailed {};

struct Globals {
  std::weak_ptr<Node> focus;
  std::vector<Dialog*> top_levels;  // creation order
  std::vector<Dialog*> modal_stack;
  Dialog* last_shown = nullptr;
  bool quit = false;
  int quit_code = 0;
  input::ModalHook modal_hook;
  input::ModalAnswerer modal_answerer;
  input::MenuChooser menu_chooser;
  PrinterChooser printer_chooser;
  int moving_qt_focus = 0;       // the layer is moving Qt's focus itself
  bool keyboard_focus = false;   // the focus moves by Tab: the new control shows its focus frame
  int simulated_modifiers = -1;  // MK_SHIFT | MK_CONTROL | kAltHeld while a key is routed
  std::string app_name = "Orbanth";
  std::weak_ptr<Node> capture;      // SetCapture
  Point cursor;                     // screen pixels of the last mouse message
  std::optional<Rect> screen_area;  // the available area a test gives in place of the screen's
};
Globals& G();

inline constexpr unsigned kAltHeld = MK_ALT;

// --- dialog.cpp
std::intptr_t Dispatch(Dialog& dialog, Event& event);
void NotifyParent(Node& control, Notify notify);
void SendScroll(Node& bar, int code, int pos);
void RequestPaint(DialogState& state, bool full);
void RequestControlPaint(Node& control);
void RunPaintCycle(DialogState& state);
void FlushPaintTree(DialogState& state);
void AfterDraw(DialogState& state);       // output drawn outside a paint cycle: show it now
DialogState* StateOfNode(const Node* n);  // the state of a dialog node, or of a control's dialog
void SetFocusTo(const std::shared_ptr<Node>& target);
bool RouteKey(unsigned vk, unsigned modifiers);  // true when PreTranslateMessage took it
// From now on every Qt file dialog (the pickers', the print dialog's) shows the folders it
// names in the drive-letter form where they lie on a drive.
void ShowDriveFormsInFileDialogs();
void DialogClicked(Node& control);  // a click that reached a control
void FireTimerEvent(DialogState& state, std::uintptr_t id);
void DeliverPosted(DialogState& state, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
void DialogMouse(DialogState& state, unsigned message, unsigned flags, Point pt);
void DialogWheel(DialogState& state, unsigned flags, short delta, Point pt);
void DialogCloseBox(DialogState& state);
void WindowClosedOver(const Rect& screen_rect, const Dialog* closed);
void PromptClosed();
std::intptr_t SendToDialog(Dialog& dialog, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
bool CreateDialogWindow(DialogState& state, Window parent);
void DestroyDialogWindow(DialogState& state);
void ShowDialog(DialogState& state, bool show, bool notify);
void ResizeBackingImage(DialogState& state, int cx, int cy);
void ClientSizeChanged(DialogState& state, int cx, int cy);
std::shared_ptr<Node> FindChild(const DialogState& state, int id);
bool TakesFocus(const Node& n);
// False while the window or a dialog it lies in is disabled: it takes no input.
bool InputEnabled(const Node& n);
std::uint32_t NowMs();
gfx::Font DialogFont(const DialogState& state);
gfx::Font FontOf(const Node& n);
void PaintStatic(DialogState& state, Node& control);
void DrawOwnerButton(DialogState& state, Node& control, unsigned action);
int CtlColorKind(const Node& n);

// --- widgets.cpp
void EnsureQt();
void QuitQt(int code);
void StepUpDown(Node& updown, int direction);  // +1: the up (right) arrow
void CreateDialogWidget(DialogState& state, QWidget* parent_widget);
void CreateControlWidget(DialogState& state, Node& control);
void DestroyDialogWidget(DialogState& state);
enum class Sync : unsigned {
  kText,
  kEnabled,
  kVisible,
  kGeometry,
  kFont,
  kCheck,
  kItems,
  kSelection,
  kScroll,
  kRange,
  kTabs,
  kTree,
  kBitmap,
  kReadOnly,
  kLimit,
  kRepaint,
  kDropDown
};
void SyncWidget(Node& control, Sync what);
void SyncListInsert(Node& control, int index);
void SyncListDelete(Node& control, int index);
void FocusQtWidget(Node& n);
void ShowDialogWidget(DialogState& state, bool show);
void EnableDialogWidget(DialogState& state, bool enable);
// Raises a top-level dialog's window and asks the window system to give it the keyboard input.
void ActivateDialogWidget(DialogState& state);
void MoveDialogWidget(DialogState& state, const Rect& rect);
// The window rectangle on the screen; for a window that scrolls its client, the rectangle
// it would have if the screen held it whole, so that moving a window to its own rectangle
// changes nothing.
Rect DialogScreenRect(const DialogState& state);
// What the screen shows of a top-level dialog: its outer rectangle and the part of its
// client in view (client pixels).
Rect ShownDialogFrame(const DialogState& state, Rect* view, bool* in_sight);
// Scrolls the view of a window whose client the screen cannot hold by a wheel's turn; false
// when the window shows its client whole.
bool ScrollShownClient(const DialogState& state, unsigned flags, short delta);
// The focus ring shown in a dialog, in its client pixels.
std::optional<Rect> FocusRingIn(const DialogState& state);
Size WidgetClientSize(const DialogState& state);
Point DialogClientOrigin(const DialogState& state);  // client (0, 0) on the screen
void UpdateDialogWidget(DialogState& state, bool now);
void PostPaintEvent(DialogState& state);
void StartQtTimer(DialogState& state, std::uintptr_t id, TimerEntry& entry);
void StopQtTimer(TimerEntry& entry);
void PostMessageEvent(DialogState& state, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
void ApplyColors(Node& control, Color text, Color background, bool has_background);
int RunModalLoop(DialogState& state);
void ExitModalLoop(DialogState& state);
void SetDialogTitle(DialogState& state);
void SetDialogIcon(DialogState& state, const gfx::Image& icon);
bool DialogHasIcon(const DialogState& state);
void SendKeyToWidget(Node& target, unsigned vk, unsigned modifiers, std::string_view text);
bool SaveWidgetPicture(Node& n, const std::filesystem::path& path);
void ProcessQtEvents(int ms);
void PostTask(std::function<void()> task);
void SetQtEditSelection(Node& edit, int start, int end);
void GetQtEditSelection(const Node& edit, int& start, int& end);
void ReplaceQtEditSelection(Node& edit, std::string_view text);
std::string QtEditText(const Node& edit);
int QtEditLineCount(const Node& edit);

// --- controls.cpp
int InsertListItem(Node& n, int index, std::string_view text, bool sort);
int CompareItemText(std::string_view a, std::string_view b);  // case-insensitive, as the lists sort
void SelectSingle(Node& n, int index);

}  // namespace platform::ui::detail
