#pragma once
// Starting outside programs with an argument vector (never through a shell), waiting for
// them, and finding and stopping running programs by executable name.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::process {

struct StartOptions {
  std::filesystem::path working_dir{};  // empty = the caller's
  // Added to (or replacing in) the caller's environment.
  std::vector<std::pair<std::string, std::string>> extra_env{};
  // Empty = inherit the caller's. The same path for both gives one file with both streams.
  std::filesystem::path stdout_file{}, stderr_file{};
  // Its own session and process group: no terminal signals from the caller's terminal, and
  // Terminate() reaches the programs it starts in turn.
  bool new_session = false;
  // When set, the child's standard input is a pipe that holds this text and then ends (for
  // secrets that must not appear on a command line). At most 64 KiB, written before the start.
  std::optional<std::string> stdin_text{};
};

// What Wait gives for a program that ended without a status to read: something else in the
// process reaped it (SIGCHLD ignored), or it stopped in a way no exit code describes.
inline constexpr int kExitStatusUnknown = -1;

// A started program. Movable, not copyable.
// The child gets only standard input, output and error of the caller's open files, default
// signal handling and an empty signal mask.
// Destroying a Process whose program still runs leaves the program running (the updater
// and companion programs outlive their starter); a detached thread then waits for its end
// so that no zombie stays behind.
class Process {
 public:
  // A program name without '/' is looked up on PATH. A program that cannot be started is
  // nullopt with a message, never a child that exits 127.
  static std::optional<Process> Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                      const StartOptions& options = {}, std::string* error = nullptr);

  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Waits up to timeout_ms (< 0 without limit). The exit status once the program has ended
  // (a signal n gives 128 + n, kExitStatusUnknown when it cannot be read), again on every
  // later call; nullopt while it still runs.
  std::optional<int> Wait(int timeout_ms);
  bool Running();
  // SIGTERM, then SIGKILL when the program has not ended within grace_ms; reaps it.
  void Terminate(int grace_ms = 2000);
  int pid() const { return pid_; }

 private:
  Process(int pid, int pidfd, bool group) : pid_(pid), pidfd_(pidfd), group_(group) {}
  void Release();

  int pid_ = -1;
  int pidfd_ = -1;  // -1 where the kernel has no process descriptors: Wait then polls
  bool group_ = false;
  std::optional<int> status_;
};

// Starts, waits, returns the exit status; nullopt when it could not start or ran past
// timeout_ms (it is then terminated).
std::optional<int> Run(const std::filesystem::path& program, const std::vector<std::string>& args, int timeout_ms,
                       const StartOptions& options = {}, std::string* error = nullptr);

std::filesystem::path CurrentExecutable();

// Other processes (never this one) whose executable's file name is `executable_base_name`,
// compared without regard to case and to a trailing ".exe" on either side. Only this
// user's processes can be seen by executable; others are matched by their short name.
std::vector<int> FindByName(const std::string& executable_base_name);
bool IsRunning(const std::string& executable_base_name);
// Sends SIGTERM to every such process, SIGKILL to those still there after grace_ms, and
// returns true once none is left, false when some remain after wait_ms.
bool TerminateByName(const std::string& executable_base_name, int wait_ms = 60000, int grace_ms = 2000);

}  // namespace platform::process
