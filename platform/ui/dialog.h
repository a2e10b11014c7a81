#pragma once
// Dialog: the framework's dialog base. A dialog class derives from it, passes its template,
// overrides the virtual operations it needs (OnInitDialog, DoDataExchange, OnOK, OnCancel,
// PreTranslateMessage) and binds its message handlers in its message map (message_map.h).
//
// Life of a dialog:
//  - DoModal(): creates the window from the template, runs OnInitDialog (which by default
//    moves the members into the controls), shows the window and runs a modal loop until
//    EndDialog; returns EndDialog's code. EndDialog inside OnInitDialog returns without the
//    window ever showing. The owner stays usable for timers and painting; its input is
//    blocked while the dialog runs. Loops nest.
//  - Create(): the same window modeless; shown when the template has WS_VISIBLE or by
//    ShowWindow. EndDialog on a modeless dialog hides it; DestroyWindow ends it.
//    A template with WS_CHILD makes a child dialog (a page) inside its parent.
//
// Painting: every top-level dialog and every child dialog owns one backing image of its
// client size. The layer's paint cycle (on first show, Invalidate, and when a window over the
// dialog closes) fills it with the OnCtlColor(CTLCOLOR_DLG) brush, calls OnPaint, then draws
// the static controls (asking OnCtlColor for each), gives the other controls their colours and
// asks owner-drawn buttons to draw. Qt repaints of the screen only copy the images, so
// OnPaint and OnCtlColor run exactly when the framework would run them.
//
// Focus and keys: a click on a control moves the focus first (the previous control's
// kKillFocus handler runs before the click's handler). Key presses go through
// PreTranslateMessage of the dialog that holds the focus and then of its parents; the
// default (Dialog::PreTranslateMessage) presses the focused or default push button on Enter
// (IDOK without one), IDCANCEL on Esc, and moves between WS_TABSTOP controls on Tab. Before
// Enter presses a button that is not focused, the focused edit's kill-focus handler runs once,
// so the value being typed is committed first.
//
// Timers (SetTimer) keep firing while a modal dialog or a message box runs, and re-enter
// their handler when it opens one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prompt/prompt.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window.h"

namespace platform::ui {

class DataExchange;
namespace detail {
struct DialogState;
}

class Dialog : public Window {
 public:
  // `parent`: the owner of a top-level dialog (the active dialog when empty), the parent of
  // a child dialog.
  explicit Dialog(const DialogTemplate& dialog_template, Window parent = {});
  Dialog();  // no template yet: SetTemplate before Create or DoModal
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  void SetTemplate(const DialogTemplate& dialog_template);
  const DialogTemplate* GetTemplate() const;
  BaseUnits GetBaseUnits() const;
  // Dialog units of this dialog's font to pixels.
  void MapDialogRect(Rect* rect) const;

  // --- modal and modeless
  virtual int DoModal();  // -1 when the window cannot be created
  bool Create(Window parent = {});
  bool Create(const DialogTemplate& dialog_template, Window parent = {});
  bool DestroyWindow();
  void EndDialog(int result);
  bool IsModalRunning() const;  // inside DoModal's loop, and EndDialog not called yet

  // --- controls by id
  template <class C = Window>
  C GetDlgItem(int id) const {
    return C(DlgItem(id));
  }
  void SetDlgItemText(int id, std::string_view text);
  std::string GetDlgItemText(int id) const;
  int GetDlgItemText(int id, std::string& text) const;  // the length
  void SetDlgItemInt(int id, int value, bool is_signed = true);
  // The leading integer of the text (white space around allowed); *translated false and 0
  // for a text that is not one.
  int GetDlgItemInt(int id, bool* translated = nullptr, bool is_signed = true) const;
  void CheckDlgButton(int id, int check);
  int IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first_id, int last_id, int check_id);
  int GetCheckedRadioButton(int first_id, int last_id) const;  // 0 when none
  void GotoDlgCtrl(Window control);
  void NextDlgCtrl();
  void PrevDlgCtrl();
  Window GetNextDlgTabItem(Window control, bool previous = false) const;
  void SetDefID(int id);
  int GetDefID() const;  // 0 when the dialog has no default push button

  // --- data exchange: runs DoDataExchange; false (after the message and the focus on the
  // control) when a field does not convert or validate.
  bool UpdateData(bool save_and_validate = true);
  virtual void DoDataExchange(DataExchange& dx);

  // --- timers (SetTimer with an id in use restarts it; 0 ms counts as 10 ms)
  std::uintptr_t SetTimer(std::uintptr_t id, unsigned elapse_ms);
  bool KillTimer(std::uintptr_t id);

  // --- messages
  virtual bool PreTranslateMessage(Msg& msg);
  // Runs the kill-focus handler of the edit that holds the focus in this dialog (or one of its
  // pages), leaving the focus where it is. Enter does this before it presses the default
  // button; a handler of a click area (PictureFace) calls it before it acts, since a click on
  // the client area moves no focus.
  void CommitFocusedEdit();
  // Presses command `id` as a click of its button would (WM_COMMAND, BN_CLICKED), whether the
  // button is shown, enabled or there at all: the message map's entry for it runs, or is
  // refused while the dialog is busy when it is gated. A picture face's click areas press their
  // hidden buttons through it.
  void PressCommand(int id);
  // The entry a click of command `id` runs, nullptr when the map has none (the default handling).
  const MessageMap::Entry* CommandEntry(int id) const;
  virtual const MessageMap* GetMessageMap() const;
  static const MessageMap* GetThisMessageMap();
  // True while the window is busy with work that its gated message-map entries must not
  // disturb; those messages are then taken and dropped. Never busy by default.
  virtual bool RefusesGatedCommands() const { return false; }

  // A message box (through platform::prompt) with the program's name as the default caption.
  int MessageBox(std::string_view text, std::string_view caption = {}, unsigned type = prompt::MB_OK);

  // The window class name that FindWindow matches; "#32770" unless set.
  void SetClassName(std::string name);
  const std::string& GetClassName() const;
  void SetIcon(const gfx::Image& icon, bool big = true);

  // --- virtual framework operations
  virtual bool OnInitDialog();   // the default moves the members to the controls: UpdateData(false)
  virtual void OnOK();           // the default: UpdateData(true), then EndDialog(IDOK)
  virtual void OnCancel();       // the default: EndDialog(IDCANCEL)
  virtual void PostNcDestroy();  // last call after the window is gone; may delete the object

  // --- default handlings (see message_map.h)
  void OnPaint() {}
  void OnTimer(std::uintptr_t) {}
  // The system colours: text black, background the 3-D face colour (white for edits and
  // list boxes), and the brush of that background.
  gfx::Brush OnCtlColor(gfx::Canvas& dc, Window wnd, int ctl_color);
  void OnHScroll(int, int, ScrollBar) {}
  void OnVScroll(int, int, ScrollBar) {}
  void OnMouseMove(unsigned, Point) {}
  void OnLButtonDown(unsigned, Point) {}
  void OnLButtonUp(unsigned, Point) {}
  void OnLButtonDblClk(unsigned, Point) {}
  void OnRButtonDown(unsigned, Point) {}
  void OnRButtonUp(unsigned flags, Point pt);  // sends the context menu message
  void OnRButtonDblClk(unsigned, Point) {}
  void OnMButtonDown(unsigned, Point) {}
  void OnMButtonUp(unsigned, Point) {}
  void OnMButtonDblClk(unsigned, Point) {}
  bool OnMouseWheel(unsigned flags, short delta, Point pt);  // a child dialog passes it on
  void OnContextMenu(Window wnd, Point pt);                  // a child dialog passes it on
  void OnDrawItem(int id, DrawItemStruct& item);             // bitmap buttons draw themselves
  void OnClose();                                            // presses IDCANCEL
  void OnDestroy() {}
  void OnSize(unsigned, int, int) {}
  void OnShowWindow(bool, unsigned) {}
  void OnSysCommand(unsigned id, std::intptr_t lparam);  // SC_CLOSE closes
  bool OnCopyData(Window, const CopyData&) { return false; }

 private:
  friend struct detail::Access;
  Window DlgItem(int id) const;
  std::unique_ptr<detail::DialogState> state_;
};

// A message box with the program's name as caption; without an icon, MB_OK and MB_OKCANCEL
// boxes get the exclamation icon and MB_YESNO and MB_YESNOCANCEL the question icon.
int AppMessageBox(std::string_view text, unsigned type = prompt::MB_OK);
void SetAppName(std::string name);
const std::string& AppName();

// Lets waiting messages run (repaints, timers, posted messages) without blocking; false once
// the program was asked to quit.
bool PumpWaitingMessages();
void PostQuitMessage(int code = 0);
bool QuitRequested();

}  // namespace platform::ui
