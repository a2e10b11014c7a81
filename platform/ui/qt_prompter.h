#pragma once
// The desktop prompter: message boxes with the Windows button sets, icons and default
// button, file dialogs with Windows filter strings, the folder picker and a login, on Qt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompt/prompt.h"

namespace platform::ui {

class QtPrompter : public prompt::Prompter {
 public:
  int MessageBox(const prompt::MessageRequest& request) override;
  std::optional<std::string> PickFile(const prompt::FileRequest& request) override;
  std::optional<std::string> PickFolder(const prompt::FolderRequest& request) override;
  std::optional<prompt::Login> AskLogin(const prompt::LoginRequest& request) override;
};

// How a message box is laid out; the Qt box follows it.
struct BoxButton {
  int answer = 0;     // IDOK, IDCANCEL, ...
  std::string label;  // "OK", "Cancel", "&Yes", ...
  bool is_default = false;
  bool is_escape = false;  // Esc and the close box answer this button
};
enum class BoxIcon { kNone, kError, kQuestion, kWarning, kInformation };
struct BoxLayout {
  std::vector<BoxButton> buttons;  // left to right
  BoxIcon icon = BoxIcon::kNone;
  bool closable = true;  // false when no button answers Esc (MB_YESNO, MB_ABORTRETRYIGNORE)
};
// Esc answers IDCANCEL when the set has a Cancel button, IDOK for a lone OK button, and
// nothing for the sets without either.
BoxLayout LayoutMessageBox(const prompt::MessageRequest& request);

// The Qt name filters of a Windows filter string: "CSV (*.csv)|*.csv;*.txt||" gives
// "CSV (*.csv) (*.csv *.txt)".
std::vector<std::string> QtNameFilters(std::string_view windows_filter);
// The name patterns of an initial file name with wildcards ("*.spi", "*.csv;*.txt" gives
// "*.csv *.txt"), which a Windows dialog lists by; "" for a plain name.
std::string QtNamePattern(std::string_view initial_name);

}  // namespace platform::ui
