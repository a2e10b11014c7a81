/*
 * Keeps the table that maps an edition's window kind to the function running it, and words the
 * window's name for messages. The table is filled through Register before start-up calls Find,
 * which answers null instead of failing when no usable runner is there.
 */
#include "app/startup/main_windows.h"

#include <utility>

namespace app {

// Registering a kind a second time replaces its earlier runner.
void MainWindowRegistry::Register(core::EditionWindow window, MainWindowRunner runner) {
  runners_[window] = std::move(runner);
}

const MainWindowRunner* MainWindowRegistry::Find(core::EditionWindow window) const {
  if (window == core::EditionWindow::kNone) return nullptr;
  const auto it = runners_.find(window);
  // An empty std::function counts as not registered, since calling it would throw. The returned
  // pointer refers to the map's own entry, so a later Register for that kind changes what it runs.
  return it == runners_.end() || !it->second ? nullptr : &it->second;
}

MainWindowRegistry& MainWindows() {
  static MainWindowRegistry registry;
  return registry;
}

std::string EditionWindowName(int edition) {
  const char* window = nullptr;
  // Kinds without a text leave window null, and the result is then just "edition N".
  switch (core::ProfileFor(edition).main_window) {
    case core::EditionWindow::kTablet:
      window = "the tablet main window";
      break;
    case core::EditionWindow::kStartMenu:
      window = "the start menu";
      break;
    case core::EditionWindow::kStandardWindow:
      window = "the standard main window";
      break;
    case core::EditionWindow::kCommandFile:
      window = "the command-file main window";
      break;
    case core::EditionWindow::kUnattendedMerge:
      window = "the unattended merge window";
      break;
    case core::EditionWindow::kTouchMenu:
      window = "the touch menu window";
      break;
    case core::EditionWindow::kCommandFolder:
      window = "the command-folder main window";
      break;
    case core::EditionWindow::kWeighing:
      window = "the weighing main window";
      break;
    case core::EditionWindow::kEightLanguage:
      window = "the eight-language main window";
      break;
    case core::EditionWindow::kFiveLanguage:
      window = "the five-language main window";
      break;
    case core::EditionWindow::kNone:
      break;
  }
  const std::string code = "edition " + std::to_string(edition);
  return window ? code + " (" + window + ")" : code;
}

}  // namespace app
