#include "updater/main_program.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/fs/fs.h"
#include "platform/process/process.h"

namespace updater {

namespace stdfs = std::filesystem;

namespace {

std::string ReadProcFile(int pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> SplitNul(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find('\0', start)) != std::string::npos; start = at + 1)
    out.push_back(text.substr(start, at - start));
  return out;
}

// The executable of `pid`, as the kernel links it ("... (deleted)" once replaced on disk).
std::string ExecutableOf(int pid) {
  std::error_code ec;
  std::string exe = stdfs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
  const std::string deleted = " (deleted)";
  if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
    exe.resize(exe.size() - deleted.size());
  return exe;
}

bool OwnedByUs(int pid) {
  struct stat st;
  return ::stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0 && st.st_uid == ::getuid();
}

}  // namespace

std::optional<int> LockHolder(const stdfs::path& lock_file) {
  struct stat st;
  if (::stat(lock_file.c_str(), &st) != 0) return std::nullopt;
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::ifstream in("/proc/locks");
  for (std::string line; std::getline(in, line);) {
    // "1: FLOCK  ADVISORY  WRITE 4711 00:2b:123456 0 EOF"; waiters carry "->".
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, inode;
    fields >> number >> kind;
    if (kind == "->" || kind != "FLOCK") continue;
    fields >> mode >> access >> pid >> inode;
    if (inode == id) {
      try {
        const int p = std::stoi(pid);
        if (p > 0) return p;
      } catch (const std::exception&) {
      }
    }
  }
  return std::nullopt;
}

MainProgramControl::MainProgramControl(MainProgram program, std::function<void(int)> sleep,
                                       std::function<bool()> consent)
    : program_(std::move(program)), sleep_(std::move(sleep)), consent_(std::move(consent)) {}

bool MainProgramControl::TryLock() {
  lock_.emplace(program_.lock_file);
  if (lock_->Held()) return true;
  lock_.reset();
  return false;
}

StopOutcome MainProgramControl::Stop() {
  StopOutcome out;
  const std::optional<int> holder = LockHolder(program_.lock_file);
  if (!holder) {
    // Nobody holds it (or it vanished just now): take it, or someone took it meanwhile.
    out.ok = TryLock();
    if (!out.ok) out.message = "the main program's lock " + program_.lock_file.string() + " cannot be taken";
    return out;
  }
  const int pid = *holder;
  std::error_code ec;
  const stdfs::path expected = stdfs::weakly_canonical(program_.executable, ec);
  if (ExecutableOf(pid) != expected.string() || !OwnedByUs(pid)) {
    out.message = "the holder of " + program_.lock_file.string() + " (pid " + std::to_string(pid) + ", " +
                  ExecutableOf(pid) + ") is not " + expected.string() + " of this user";
    return out;
  }
  RunningProgram running;
  running.pid = pid;
  auto argv = SplitNul(ReadProcFile(pid, "cmdline"));
  if (!argv.empty()) running.args.assign(argv.begin() + 1, argv.end());
  for (const auto& entry : SplitNul(ReadProcFile(pid, "environ")))
    if (entry.rfind("ORBANTH_ROOT=", 0) == 0) running.root = entry.substr(13);

  if (::kill(pid, SIGTERM) != 0) {
    out.message = "the main program (pid " + std::to_string(pid) + ") cannot be asked to quit";
    return out;
  }
  constexpr int kStep = 20;
  for (int waited = 0;; waited += kStep) {
    if (TryLock()) break;
    if (waited >= program_.quit_timeout_ms) {
      if (!consent_ || !consent_()) {
        out.message = "the main program (pid " + std::to_string(pid) + ") did not quit";
        return out;
      }
      // Only the pid checked above, and only if it still is that program.
      if (LockHolder(program_.lock_file) == pid && ExecutableOf(pid) == expected.string()) ::kill(pid, SIGKILL);
      for (int forced = 0; forced < 5000 && !TryLock(); forced += kStep) sleep_(kStep);
      if (!lock_) {
        out.message = "the main program (pid " + std::to_string(pid) + ") could not be stopped";
        return out;
      }
      break;
    }
    sleep_(kStep);
  }
  out.ok = true;
  out.stopped = running;
  return out;
}

bool MainProgramControl::Start(const std::optional<RunningProgram>& previous, std::string& error) {
  lock_.reset();
  platform::process::StartOptions options;
  options.new_session = true;
  options.working_dir = program_.executable.parent_path();
  options.extra_env.emplace_back("ORBANTH_ROOT",
                                 previous && previous->root ? *previous->root : platform::fs::DriveRoot().string());
  const std::vector<std::string> args = previous ? previous->args : std::vector<std::string>{};
  auto process = platform::process::Process::Start(program_.executable, args, options, &error);
  return process.has_value();
}

}  // namespace updater
