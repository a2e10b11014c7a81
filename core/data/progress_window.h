#pragma once
// The modeless progress window that the cabinet packing and the transfers show while they
// work. The window belongs to the application; it installs its factory at start-up.
// Without one, the work runs without showing progress.

#include <functional>
#include <memory>
#include <string_view>

namespace core {

class ProgressWindow {
public:
  virtual ~ProgressWindow() = default;
  // Sets the text and the percent (0..100); false when the window is gone.
  virtual bool SetProgress(std::string_view text, int percent) = 0;
  virtual void Close() = 0;
};

// Opens a window showing `text`.
using ProgressWindowFactory = std::function<std::unique_ptr<ProgressWindow>(std::string_view text)>;
void SetProgressWindowFactory(ProgressWindowFactory factory);
std::unique_ptr<ProgressWindow> OpenProgressWindow(std::string_view text);

}  // namespace core
