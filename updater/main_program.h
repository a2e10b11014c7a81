#pragma once
// Stopping the running main program safely and starting it again. The program to stop is
// the holder of the main program's single-instance lock, and only when its executable is
// the configured one and it runs as this user: never "the first process of that name".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/instance_lock.h"
#include "updater/settings.h"

namespace updater {

struct RunningProgram {
  int pid = -1;
  std::vector<std::string> args;    // its arguments after the program path
  std::optional<std::string> root;  // its ORBANTH_ROOT, when it had one
};

// The process holding an flock on `lock_file` (from /proc/locks), or nullopt.
std::optional<int> LockHolder(const std::filesystem::path& lock_file);

struct StopOutcome {
  bool ok = false;                        // the program is not running (any more)
  std::optional<RunningProgram> stopped;  // what was running, for the restart
  std::string message;                    // why it failed
};

class MainProgramControl {
 public:
  // `sleep` waits the given milliseconds (injected so that tests need not wait);
  // `consent` asks whether a program that ignored the quit request may be forced.
  MainProgramControl(MainProgram program, std::function<void(int)> sleep, std::function<bool()> consent);

  // Asks the lock holder to quit (SIGTERM: the program ends at its next safe point) and
  // waits until the lock is free; forces (SIGKILL) only after the timeout and with consent.
  // On success the updater holds the main program's lock, so it cannot start mid-update.
  StopOutcome Stop();
  // Releases the lock and starts the program with the arguments and root it ran with (or
  // none, and the updater's drive root, when it was not running), so that a program started
  // on another data folder comes back on it.
  bool Start(const std::optional<RunningProgram>& previous, std::string& error);

 private:
  bool TryLock();

  MainProgram program_;
  std::function<void(int)> sleep_;
  std::function<bool()> consent_;
  std::optional<platform::process::InstanceLock> lock_;
};

}  // namespace updater
