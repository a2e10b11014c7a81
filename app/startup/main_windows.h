#pragma once
// The main windows that start-up can run, by window kind. Each kind of window registers a
// runner in the composition root once it is built; start-up runs the one the edition's profile
// names.

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "core/data/tables/edition_profile.h"

namespace app {

// Constructs the edition's main window without an owner and runs it modally; returns when the
// window has closed, with the exit status the program ends with.
using MainWindowRunner = std::function<int()>;

class MainWindowRegistry {
 public:
  void Register(core::EditionWindow window, MainWindowRunner runner);
  // A window that has no exit status of its own ends the program with 0.
  template <class Window>
  requires std::is_void_v<std::invoke_result_t<Window&>>
  void Register(core::EditionWindow window, Window run) {
    Register(window, MainWindowRunner([run = std::move(run)]() mutable {
               run();
               return 0;
             }));
  }
  // Nullptr when that kind has no window in this build; kNone never has one.
  const MainWindowRunner* Find(core::EditionWindow window) const;

 private:
  std::map<core::EditionWindow, MainWindowRunner> runners_;
};

// The composition root's registry (filled by InstallServices).
MainWindowRegistry& MainWindows();

// What the program calls an edition's main window in its messages: "edition 17 (the
// command-file main window)"; an edition without one is named by its code alone.
std::string EditionWindowName(int edition);

}  // namespace app
