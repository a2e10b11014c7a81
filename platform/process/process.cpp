#include "platform/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>

extern char** environ;

namespace platform::process {
namespace {

using Clock = std::chrono::steady_clock;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kExitStatusUnknown;
}

int MsUntil(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), INT_MAX));
}

// Closes the descriptors it holds whatever way Start leaves.
struct Fds {
  std::vector<int> fds;
  ~Fds() {
    for (int fd : fds) ::close(fd);
  }
};

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

std::string NormalName(std::string_view name) {
  std::string s(name);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s.size() > 4 && s.ends_with(".exe")) s.resize(s.size() - 4);
  return s;
}

// The state letter of /proc/<pid>/stat; '?' when the process is gone.
char ProcessState(const std::string& pid_dir) {
  std::ifstream in(pid_dir + "/stat");
  std::string stat;
  std::getline(in, stat);
  const auto close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return '?';
  return stat[close + 2];
}

}  // namespace

std::optional<Process> Process::Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                      const StartOptions& options, std::string* error) {
  std::string prog = program.string();
  if (prog.empty()) {
    SetError(error, "no program to start");
    return std::nullopt;
  }
  const bool search_path = prog.find('/') == std::string::npos;
  if (!search_path && program.is_relative() && !options.working_dir.empty()) {
    // Relative to the caller's folder, not to the child's.
    std::error_code ec;
    prog = std::filesystem::absolute(program, ec).string();
  }
  auto has_nul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
  if (has_nul(prog) || std::any_of(args.begin(), args.end(), has_nul)) {
    SetError(error, "cannot start " + prog + ": an argument holds a NUL byte");
    return std::nullopt;
  }

  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : options.extra_env) {
    if (name.empty() || name.find('=') != std::string::npos || has_nul(name) || has_nul(value)) {
      SetError(error, "cannot start " + prog + ": bad environment variable name \"" + name + "\"");
      return std::nullopt;
    }
    const std::string prefix = name + "=";
    std::erase_if(env, [&](const std::string& v) { return v.starts_with(prefix); });
    env.push_back(prefix + value);
  }

  if (!options.working_dir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.working_dir, ec)) {
      SetError(error, "cannot start " + prog + ": working folder " + options.working_dir.string() + " does not exist");
      return std::nullopt;
    }
  }

  SpawnSetup setup;
  Fds opened;
  auto open_output = [&](const std::filesystem::path& file, int target) -> bool {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      SetError(error, "cannot start " + prog + ": cannot open " + file.string() + ": " + std::strerror(errno));
      return false;
    }
    opened.fds.push_back(fd);
    posix_spawn_file_actions_adddup2(&setup.actions, fd, target);
    return true;
  };
  if (!options.stdout_file.empty() && !open_output(options.stdout_file, STDOUT_FILENO)) return std::nullopt;
  if (!options.stderr_file.empty()) {
    if (options.stderr_file == options.stdout_file) {
      posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
    } else if (!open_output(options.stderr_file, STDERR_FILENO)) {
      return std::nullopt;
    }
  }
  if (options.stdin_text) {
    // The whole text fits the pipe, so it is written now and the child reads it at leisure;
    // holding the read end meanwhile, the write can never raise SIGPIPE.
    constexpr std::size_t kPipeCapacity = 65536;
    int fds[2];
    if (options.stdin_text->size() > kPipeCapacity || ::pipe2(fds, O_CLOEXEC) != 0) {
      SetError(error, "cannot start " + prog + ": no pipe for its standard input");
      return std::nullopt;
    }
    opened.fds.push_back(fds[0]);
    opened.fds.push_back(fds[1]);
    ::fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(kPipeCapacity));
    const std::string& text = *options.stdin_text;
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        SetError(error, "cannot start " + prog + ": cannot fill its standard input");
        return std::nullopt;
      }
      done += static_cast<std::size_t>(n);
    }
    posix_spawn_file_actions_adddup2(&setup.actions, fds[0], STDIN_FILENO);
  }
  if (!options.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.working_dir.c_str());
  }
  // No other descriptor of ours (ports, locks, sockets) leaks into the child.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setsigdefault(&setup.attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.new_session) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&setup.attr, flags);

  std::vector<char*> argv;
  argv.push_back(prog.data());
  std::vector<std::string> arg_copies(args);
  for (auto& a : arg_copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);

  // glibc reports a failed exec (missing program, no permission) as the spawn's result.
  pid_t pid = -1;
  const int rc = search_path ? ::posix_spawnp(&pid, prog.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data())
                             : ::posix_spawn(&pid, prog.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
  if (rc != 0) {
    SetError(error, "cannot start " + prog + ": " + std::strerror(rc));
    return std::nullopt;
  }
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  return Process(pid, pidfd < 0 ? -1 : pidfd, options.new_session);
}

Process::~Process() { Release(); }

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      pidfd_(std::exchange(other.pidfd_, -1)),
      group_(other.group_),
      status_(other.status_) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
    group_ = other.group_;
    status_ = other.status_;
  }
  return *this;
}

void Process::Release() {
  if (pid_ > 0 && !Wait(0)) {
    const pid_t pid = pid_;
    try {
      std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (...) {
      // No thread: the zombie then stays until this process ends.
    }
  }
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  pid_ = -1;
}

std::optional<int> Process::Wait(int timeout_ms) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = DecodeStatus(status);
      break;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {  // reaped by someone else (SIGCHLD ignored): the status is lost
      status_ = kExitStatusUnknown;
      break;
    }
    if (timeout_ms == 0 || (timeout_ms > 0 && Clock::now() >= deadline)) return std::nullopt;
    const int wait = timeout_ms < 0 ? -1 : MsUntil(deadline);
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      ::poll(&p, 1, wait);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait < 0 ? 10 : std::min(wait, 10)));
    }
  }
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  return status_;
}

bool Process::Running() { return pid_ > 0 && !Wait(0); }

void Process::Terminate(int grace_ms) {
  if (!Running()) return;
  // Still unreaped, so the pid cannot have been reused.
  auto signal = [this](int sig) { ::kill(group_ ? -pid_ : pid_, sig); };
  signal(SIGTERM);
  if (Wait(std::max(grace_ms, 0))) return;
  signal(SIGKILL);
  Wait(-1);
}

std::optional<int> Run(const std::filesystem::path& program, const std::vector<std::string>& args, int timeout_ms,
                       const StartOptions& options, std::string* error) {
  auto p = Process::Start(program, args, options, error);
  if (!p) return std::nullopt;
  if (auto status = p->Wait(timeout_ms)) return status;
  p->Terminate();
  SetError(error, program.string() + " did not end within " + std::to_string(timeout_ms) + " ms and was stopped");
  return std::nullopt;
}

std::filesystem::path CurrentExecutable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

std::vector<int> FindByName(const std::string& executable_base_name) {
  const std::string wanted = NormalName(executable_base_name);
  std::vector<int> found;
  if (wanted.empty()) return found;
  const pid_t self = ::getpid();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid_text = entry.path().filename().string();
    if (pid_text.empty() || !std::all_of(pid_text.begin(), pid_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const int pid = std::stoi(pid_text);
    if (pid == self) continue;
    const std::string dir = entry.path().string();
    const char state = ProcessState(dir);
    if (state == '?' || state == 'Z' || state == 'X') continue;  // gone, or only a zombie

    std::error_code link_ec;
    const auto exe = std::filesystem::read_symlink(dir + "/exe", link_ec);
    std::string name;
    if (!link_ec) {
      name = exe.filename().string();
      // An executable replaced while it runs (as an update does) reads "<name> (deleted)".
      if (name.ends_with(" (deleted)")) name.resize(name.size() - 10);
      name = NormalName(name);
    } else if (link_ec == std::errc::permission_denied) {
      // Another user's process: only its short name (15 bytes at most) is visible.
      std::ifstream comm(dir + "/comm");
      std::getline(comm, name);
      name = NormalName(name);
      if (wanted.substr(0, 15) != name) continue;
      found.push_back(pid);
      continue;
    } else {
      continue;  // kernel threads have no executable
    }
    if (name == wanted) found.push_back(pid);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool IsRunning(const std::string& executable_base_name) { return !FindByName(executable_base_name).empty(); }

bool TerminateByName(const std::string& executable_base_name, int wait_ms, int grace_ms) {
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::milliseconds(std::max(wait_ms, 0));
  const auto kill_at = start + std::chrono::milliseconds(std::max(grace_ms, 0));
  std::set<int> asked;
  bool killed = false;
  for (;;) {
    const auto pids = FindByName(executable_base_name);
    if (pids.empty()) return true;
    for (int pid : pids) {
      if (asked.insert(pid).second) ::kill(pid, SIGTERM);
    }
    const auto now = Clock::now();
    if (!killed && now >= kill_at) {
      for (int pid : pids) ::kill(pid, SIGKILL);
      killed = true;
    }
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, std::max(MsUntil(deadline), 1))));
  }
}

}  // namespace platform::process
