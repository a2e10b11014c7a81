#pragma once
// The program's start-up: one running copy, the composition root, the hidden print frame, the
// words the whole program reads from its first moment, and then the one main window that
// EditionCode selects, run modally. The process lives as long as that window.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace platform::ui {
class View;
}

namespace app {

class MainWindowRegistry;

// Exit statuses of the program.
inline constexpr int kExitDone = 0;            // the main window ran and closed
inline constexpr int kExitAlreadyRunning = 3;  // another copy runs on the drive root: this one says so and ends
inline constexpr int kExitNoMainWindow = 4;    // the edition has no main window, or none was installed
// The data folder cannot be read or locked (not a second copy), or the print frame cannot be
// set up.
inline constexpr int kExitStartupFailed = 5;
inline constexpr int kExitNoData = 6;  // the drive root holds no data folder of this system

struct StartupOptions {
  int edition = kDefaultEditionCode;  // EditionCode of this run (--edition)
  // The name of the single-instance lock: the executable's file name (InstanceName).
  std::string instance_name = "orbanth";
  // The report view of the hidden print frame's document. Without one there is no print frame.
  std::function<std::unique_ptr<platform::ui::View>()> print_view;
  // Where the edition's window is looked up; the composition root's when null.
  const MainWindowRegistry* windows = nullptr;
};

// The executable's file name without folder and extension.
std::string InstanceName(std::string_view program_path);

// Runs start-up and the selected main window; returns one of the exit statuses above, or the
// one the main window ended with. A failure is reported on stderr and in a message box
// (logged when unattended).
int RunStartup(const StartupOptions& options);

}  // namespace app
