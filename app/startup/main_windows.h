#pragma once
// The main windows that start-up can run, by EditionCode. Each edition's window registers a
// runner in the composition root once it is built; start-up runs the one the edition selects.

#include <functional>
#include <map>
#include <string>

namespace app {

// Constructs the edition's main window without an owner and runs it modally; returns when the
// window has closed. Its result is not used: the program ends with it.
using MainWindowRunner = std::function<void()>;

class MainWindowRegistry {
 public:
  void Register(int edition, MainWindowRunner runner);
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
