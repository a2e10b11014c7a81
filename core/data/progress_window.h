#pragma once
// The modeless progress window that the cabinet packing and the transfers show while they
// work. The window belongs to the user interface, above this folder, so the program
// installs its windows in ProgressWindows(); the default shows nothing and the work runs on.

#include <memory>
#include <string_view>

#include "core/data/service_slot.h"

namespace core {

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  // Sets the text and the percent (0..100); false when the window is gone.
  virtual bool SetProgress(std::string_view text, int percent) = 0;
  virtual void Close() = 0;
};

class ProgressWindowFactory {
 public:
  virtual ~ProgressWindowFactory() = default;
  // Opens a window showing `text`; null when none can be shown.
  virtual std::unique_ptr<ProgressWindow> Open(std::string_view text) = 0;
};

ServiceSlot<ProgressWindowFactory>& ProgressWindows();

// A window of the installed factory; null when it shows none.
std::unique_ptr<ProgressWindow> OpenProgressWindow(std::string_view text);

}  // namespace core
