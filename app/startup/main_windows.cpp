#include "app/startup/main_windows.h"

#include <utility>

namespace app {

void MainWindowRegistry::Register(int edition, MainWindowRunner runner) { runners_[edition] = std::move(runner); }

const MainWindowRunner* MainWindowRegistry::Find(int edition) const {
  const auto it = runners_.find(edition);
  return it == runners_.end() || !it->second ? nullptr : &it->second;
}

MainWindowRegistry& MainWindows() {
  static MainWindowRegistry registry;
  return registry;
}

std::string EditionWindowName(int edition) {
  const char* window = nullptr;
  switch (edition) {
    case 8:
      window = "the tablet main window";
      break;
    case 9:
      window = "the start menu";
      break;
    case 17:
      window = "the command-file main window";
      break;
    case 18:
      window = "the unattended merge window";
      break;
    default:
      break;
  }
  const std::string code = "edition " + std::to_string(edition);
  return window ? code + " (" + window + ")" : code;
}

}  // namespace app
