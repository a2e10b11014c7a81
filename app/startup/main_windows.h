#pragma once
// The main windows that start-up can run, by EditionCode. Each edition's window registers a
// runner in the composition root once it is built; start-up runs the one the edition selects.

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

namespace app {

// Constructs the edition's main window without an owner and runs it modally; returns when the
// window has closed, with the exit status the program ends with.
using MainWindowRunner = std::function<int()>;

class MainWindowRegistry {
 public:
  void Register(int edition, MainWindowRunner runner);
  // A window that has no exit status of its own ends the program with 0.
  template <class Window>
  requires std::is_void_v<std::invoke_result_t<Window&>>
  void Register(int edition, Window window) {
    Register(edition, MainWindowRunner([window = std::move(window)]() mutable {
               window();
               return 0;
             }));
  }
  // Nullptr when the edition has no window in this build.
  const MainWindowRunner* Find(int edition) const;

 private:
  std::map<int, MainWindowRunner> runners_;
};

// The composition root's registry (filled by InstallServices).
MainWindowRegistry& MainWindows();

// What the program calls an edition's main window in its messages: "edition 17 (the
// command-file main window)"; an edition without one is named by its code alone.
std::string EditionWindowName(int edition);

}  // namespace app
