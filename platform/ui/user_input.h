#pragma once
// What a user does, done by code: the test kit (platform/testkit) drives live dialogs with
// these, headless, through the same paths a mouse or key press takes. Also the hooks that
// let a test answer modal dialogs, menus and the print dialog without a person.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"

namespace platform::ui::input {

// Moves the focus to a control as a click or Tab would (kill focus of the previous one
// first); false when it is hidden, disabled or cannot take the focus.
bool Focus(Window control);
// Moves the focus off a control to the next tab stop of its dialog (or to the dialog).
bool Leave(Window control);
// A click: the focus moves first, and the click is lost when a kill-focus handler moved the
// focus elsewhere; then auto check boxes and radio buttons change and kClicked is sent.
// Static controls with SS_NOTIFY send kClicked. False when nothing was clicked.
bool Click(Window control);
bool DoubleClick(Window control);
// Types text as keystrokes into an edit (or a combo box's edit): focus, optionally select
// all, then one key per character, each through PreTranslateMessage; every change sends
// kChange (kEditChange for combo boxes).
bool Type(Window control, std::string_view text, bool replace = true);
// A key press on the focused window: through PreTranslateMessage, then to the control.
bool Key(unsigned virtual_key, unsigned modifiers = 0);  // modifiers: MK_SHIFT, MK_CONTROL, MK_ALT
// The user picks an item: a combo box, list box (single selection), tab or tree item.
// Sends kSelChange (and for combo boxes kSelEndOk and kCloseUp) as the control would.
bool Choose(Window control, int index);
bool ChooseTreeItem(Window tree, TreeItem item);
// A multiple-selection list: toggles one item as a click would.
bool ToggleSelection(Window list, int index);
// The scroll message a scroll bar, slider or up-down control sends for a code (the bar does
// not move; sliders and up-down controls move as they would).
bool Scroll(Window bar, int code, int thumb_pos = 0);
// Mouse messages at client pixels of a dialog. `message` is WM_LBUTTONDOWN ... WM_MOUSEMOVE;
// `flags` MK_ keys held.
bool Mouse(Dialog& dialog, unsigned message, Point pt, unsigned flags = 0);
bool Wheel(Dialog& dialog, Point pt, short delta, unsigned flags = 0);
// Closes a dialog with its close box (WM_SYSCOMMAND SC_CLOSE).
bool CloseBox(Dialog& dialog);

// Fires a running timer of a dialog now, as its period ending would; false when not running.
bool FireTimer(Dialog& dialog, std::uintptr_t id);
bool TimerRunning(const Dialog& dialog, std::uintptr_t id);
unsigned TimerInterval(const Dialog& dialog, std::uintptr_t id);  // 0 when not running

// Runs waiting events (repaints, timers that are due, posted messages) for about `ms`.
void ProcessEvents(int ms = 0);
// Runs the pending paint cycles of a dialog and its child dialogs now.
void FlushPaint(Window dialog);
// The image a window's client canvas draws into, and the window's client origin in it.
const gfx::Image* BackingImage(Window window, Point* origin = nullptr);
// From now on the calls of every client canvas of `window` are kept (gfx::Canvas::Calls), in
// order, until it is called again with `on` false; RecordedDrawing reads them, ClearDrawing
// forgets them.
void RecordDrawing(Window window, bool on);
std::vector<std::string> RecordedDrawing(Window window);
void ClearDrawing(Window window);
// Whether a dialog shows an icon of its own in its title bar.
bool HasWindowIcon(Window dialog);
// A picture of a window as shown (backing image and child widgets) saved as PNG.
bool Screenshot(Window window, const std::filesystem::path& png_path);

// The available area of the screen that top-level windows are fitted to when they show or
// move; the offscreen platform has no screen of its own, so fitting happens there only with
// an area given. nullopt goes back to the real screen's.
void SetScreenArea(std::optional<Rect> area);
// What the screen shows of a top-level dialog: its outer rectangle (`frame`) and the part of
// its client in view (`view`, client pixels; smaller than the client where it scrolls), and
// whether it shows at all.
struct ShownWindow {
  Rect frame{};
  Rect view{};
  bool in_sight = false;  // false for a hidden window and for one moved to an empty size
};
std::optional<ShownWindow> Shown(Window dialog);
// The ring that shows the keyboard focus in a dialog (client pixels); none while the focus has
// not been moved with the keyboard there, or after the mouse moved it.
std::optional<Rect> FocusRing(Window dialog);

// Called inside DoModal once the dialog shows, before its loop runs; a test posts its script
// from here (see testkit). An empty function removes it.
using ModalHook = std::function<void(Dialog&)>;
void SetModalHook(ModalHook hook);
// Asked first thing in DoModal (with the template's id), and by the notice of a dialog that
// this build does not have yet (with the id the dialog will have): a test that stands in for
// the dialog answers its result, and the dialog neither opens nor says it is missing. Ids
// below 1 are never asked about. An empty function removes it.
using ModalAnswerer = std::function<std::optional<int>(int dialog_id)>;
void SetModalAnswerer(ModalAnswerer answerer);
std::optional<int> AnswerModal(int dialog_id);
// Answers TrackPopupMenu: the chosen command, 0 for none.
using MenuChooser = std::function<std::uintptr_t(const Menu&, Point screen_pt)>;
void SetMenuChooser(MenuChooser chooser);
// A message box over the active window was answered: that window repaints as when any
// window over it closes. The Qt prompter calls it; the test kit's prompter does too.
void PromptClosed();

// Runs `task` from the event loop (the loop that runs when it is next idle).
void Post(std::function<void()> task);

}  // namespace platform::ui::input
