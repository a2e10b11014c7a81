#pragma once
// The test kit of the dialogs: drives a live dialog headless as a user would (through
// platform::ui::input, the same paths a mouse or a key takes), answers its prompts, menus
// and print dialogs, runs scripts inside modal loops, and reads its backing image.
//
//   TEST(PassWordCheck, WrongTextKeepsThePromptOpen) {
//     testkit::Prompts prompts;
//     CPassWordCheck dlg;
//     const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
//       d.Type(1000, "wrong");
//       d.Click(ui::IDOK);                 // "Pass Word is not Correct." is answered OK
//       EXPECT_TRUE(d.dialog().IsModalRunning());
//       d.Click(ui::IDCANCEL);
//     });
//     EXPECT_EQ(result, ui::IDCANCEL);
//     EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Pass Word is not Correct."});
//   }
//
// Test executables link orbanth_platform_testkit_main (ui_test_main.cpp), which creates the
// headless application and fails any test in which a modal dialog opens without a script.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompt/prompt.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/print_dialog.h"

namespace platform::testkit {

class Driver {
 public:
  explicit Driver(ui::Dialog& dialog) : dialog_(dialog) {}
  ui::Dialog& dialog() const { return dialog_; }

  // The control with that id; a missing one fails the test.
  ui::Window Control(int id) const;
  template <class C>
  C Get(int id) const {
    return C(Control(id));
  }

  // --- the user's actions; each answers whether it reached the control
  bool Click(int id);  // the focus moves first; auto check boxes and radios change
  bool DoubleClick(int id);
  bool Type(int id, std::string_view text, bool replace = true);  // keystrokes, each a kChange
  bool Focus(int id);
  bool Leave(int id);                // the focus moves on to the next tab stop: the control's kill focus runs
  bool Check(int id, bool checked);  // clicks a check box until it shows the state
  bool Choose(int id, int index);    // a combo or list box item, or a tab
  bool Choose(int id, std::string_view item_text);
  bool Toggle(int id, int index);  // an item of a multiple-selection list
  bool ChooseTreeItem(int id, ui::TreeItem item);
  bool Scroll(int id, int code, int thumb_pos = 0);                // a scroll code from a bar, slider or up-down
  bool Mouse(unsigned message, ui::Point pt, unsigned flags = 0);  // client pixels of the dialog
  bool LeftClickAt(ui::Point pt);                                  // down and up
  bool DoubleClickAt(ui::Point pt);                                // down, up, double click, up
  bool RightClickAt(ui::Point pt);
  bool RightDoubleClickAt(ui::Point pt);
  bool Wheel(ui::Point pt, short delta);
  // A left-button drag from `from` to `to` in `steps` moves (the last one at `to`), then the
  // release there; with the right button when `right`.
  bool Drag(ui::Point from, ui::Point to, int steps = 1, bool right = false);
  // Whether a window of this dialog (the dialog or one of its controls) holds the mouse capture.
  bool HasCapture() const;
  bool Enter();
  bool Escape();
  bool PressKey(unsigned virtual_key, unsigned modifiers = 0);
  bool CloseBox();

  // --- timers and events
  bool FireTimer(std::uintptr_t id);  // false when the timer is not running
  bool TimerRunning(std::uintptr_t id) const;
  unsigned TimerInterval(std::uintptr_t id) const;
  void Pump(int ms = 0);  // runs waiting events (repaints, posted messages, due timers)
  void Paint();           // runs the pending repaints now

  // --- what shows
  std::string Text(int id) const;
  bool Visible(int id) const;
  bool Enabled(int id) const;
  int Focused() const;  // the focused control's id; 0 when none of this dialog's
  // A pixel of the dialog's backing image (pending repaints run first), in client pixels.
  gfx::Color Pixel(int x, int y);
  // A pixel at a control's client coordinates: a static's lie in the dialog's image, an
  // owner-drawn button's in its own.
  gfx::Color Pixel(int id, int x, int y);
  // Saves what the dialog shows as PNG (under ScreenshotDir() for a relative path).
  bool Screenshot(const std::filesystem::path& path);
  // The drawing calls of a control's client canvases (gfx::Canvas::Calls), kept from
  // RecordDrawing on; ClearDrawing forgets what was kept.
  void RecordDrawing(int id);
  std::vector<std::string> Drawing(int id) const;
  void ClearDrawing(int id);

 private:
  ui::Dialog& dialog_;
};

// Runs DoModal with `script` run from inside its loop once the dialog shows and has
// painted; returns DoModal's result. A script that leaves the dialog open fails the test
// and ends the dialog with -1. When EndDialog runs inside OnInitDialog the script never runs.
int RunModal(ui::Dialog& dialog, std::function<void(Driver&)> script);
// The next modal dialog that opens (from a handler, say) runs `script` inside its loop.
// Scripts are used in the order they were queued.
void OnNextModal(std::function<void(Driver&)> script);
std::size_t PendingModalScripts();
// Installed by ui_test_main: a modal dialog without a script fails the test and ends with
// IDCANCEL, so a test never hangs.
void InstallModalGuard();

// Stands in for nested modal dialogs while it lives: a dialog with an answered id (a built
// one's DoModal, or the not-built notice of one that will have that id) does not open; the
// test's stand-in runs in its place, does what the user would do in it (editing the records
// the dialog exchanges) and returns the dialog's result. The newest answer of an id serves.
//
//   testkit::ModalAnswers answers;
//   answers.Answer(kReinputDialogId, [] { core::ReinputExchange.amounts[0] = 60.0; return ui::IDOK; });
class ModalAnswers {
 public:
  ModalAnswers();
  ~ModalAnswers();
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  // Every dialog `dialog_id` from now on.
  void Answer(int dialog_id, std::function<int()> stand_in);
  // The next one only; then the dialog opens again (or an older answer serves).
  void AnswerNext(int dialog_id, std::function<int()> stand_in);
  // The ids this object answered, in order.
  const std::vector<int>& Answered() const { return answered_; }

 private:
  struct Entry {
    int dialog_id;
    bool once;
    std::function<int()> stand_in;
  };
  std::optional<int> TryAnswer(int dialog_id);
  friend std::optional<int> AnswerFromTests(int dialog_id);
  std::vector<Entry> entries_;
  std::vector<int> answered_;
};

bool Screenshot(ui::Window window, const std::filesystem::path& path);
// $ORBANTH_SCREENSHOTS, else <temp>/orbanth-screenshots-<uid> (created on demand).
std::filesystem::path ScreenshotDir();

// Answers the prompts of a test: message boxes, pickers, pop-up menus and the print dialog.
// Installed for the object's lifetime; the previous prompter comes back after it. An
// unanswered message box gets its default button and is counted in Unanswered().
class Prompts {
 public:
  Prompts();
  ~Prompts();
  Prompts(const Prompts&) = delete;
  Prompts& operator=(const Prompts&) = delete;

  void Answer(int answer);  // the next message box
  void AnswerFile(std::optional<std::string> path);
  void AnswerFolder(std::optional<std::string> path);
  void AnswerMenu(std::uintptr_t command);  // the next pop-up menu; 0 dismisses it
  void AnswerPrinter(std::optional<ui::PrintChoice> choice);

  std::vector<std::string> Texts() const;  // the message boxes' texts, in order
  std::vector<std::string> Captions() const;
  std::vector<unsigned> Styles() const;
  std::size_t Count() const;  // message boxes shown
  std::size_t Unanswered() const;
  std::vector<std::vector<std::string>> Menus() const;  // item texts of each menu shown
  std::vector<ui::PrintRequest> PrintRequests() const;
  prompt::ScriptedPrompter& Scripted();
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// One typed entry of an edit: types `typed` into edit `id` (replacing its text) and leaves it.
// Answers the text the edit then shows and the message boxes said on the way.
struct TypedEntry {
  std::string shown;
  std::vector<std::string> said;
};
TypedEntry TypeAndLeave(Driver& d, Prompts& prompts, int id, std::string_view typed);
// What a typed entry is to say: nothing when taken (nullptr or ""), else the one message.
std::vector<std::string> Saying(const char* message);

}  // namespace platform::testkit
