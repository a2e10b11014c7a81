#pragma once
// CWaitDlg (dialog 371 "Processing..."): a modeless wait window with a message line and a
// progress bar 0 to 100 that keeps the user interface alive while a long operation runs on
// the user-interface thread. The operation calls SetProgress as it goes; a 0 answer means the
// user closed the window (Esc or the close box).

#include <memory>
#include <string>
#include <string_view>

#include "core/data/progress_window.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kWaitDialogId = 371;
inline constexpr int kWaitMessageId = 2667;
inline constexpr int kWaitProgressId = 1480;
inline constexpr int kProgramIconId = 239;

class CWaitDlg : public platform::ui::Dialog {
 public:
  // Creates and shows the window at once, on top and centred, with `caption` as its title.
  explicit CWaitDlg(std::string_view caption, platform::ui::Window parent = {});
  ~CWaitDlg() override;

  // Shows `message` and the bar at `position` clamped to 0..100, lets waiting messages run,
  // and answers 1; answers 0 and does nothing when the window no longer exists.
  int SetProgress(std::string_view message, int position);
  void Close();
  void OnCancel() override;

 private:
  std::string message_;
  int last_pos_ = -1;
};

// The progress windows of the data model's long operations (cabinet packing, transfers): a
// CWaitDlg captioned with the operation's text. Opened and driven on the user-interface thread.
class WaitDlgProgressWindows final : public core::ProgressWindowFactory {
 public:
  std::unique_ptr<core::ProgressWindow> Open(std::string_view text) override;
};

}  // namespace gui
