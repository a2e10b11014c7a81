// A stand-in for the main program in the updater's tests: takes the single-instance lock
// in its drive root as the main program does, logs its start with its arguments and root,
// and on a quit request (SIGTERM) logs it and ends; with --ignore-quit it logs the request
// and goes on running. It ends by itself after 60 s.

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process/instance_lock.h"

int main(int argc, char** argv) {
  std::string root;
  bool ignore_quit = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--root" && i + 1 < argc) root = argv[i + 1];
    if (std::string(argv[i]) == "--ignore-quit") ignore_quit = true;
  }
  if (root.empty())
    if (const char* env = std::getenv("ORBANTH_ROOT"); env != nullptr) root = env;
  if (root.empty()) return 2;

  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigprocmask(SIG_BLOCK, &set, nullptr);

  const std::filesystem::path log = std::filesystem::path(root) / "stub.log";
  platform::process::InstanceLock lock(std::filesystem::path(root) / "updater_stub_main.lock");
  const char* env_root = std::getenv("ORBANTH_ROOT");
  {
    std::ofstream out(log, std::ios::app);
    out << (lock.Held() ? "start" : "busy") << " pid=" << ::getpid() << " env_root=" << (env_root ? env_root : "")
        << " args=";
    for (int i = 1; i < argc; ++i) out << (i > 1 ? " " : "") << argv[i];
    out << "\n";
  }
  if (!lock.Held()) return 3;

  const std::time_t end = std::time(nullptr) + 60;
  for (std::time_t now; (now = std::time(nullptr)) < end;) {
    timespec limit{end - now, 0};
    if (sigtimedwait(&set, nullptr, &limit) != SIGTERM) continue;
    if (!ignore_quit) {
      std::ofstream(log, std::ios::app) << "quit pid=" << ::getpid() << "\n";
      return 0;
    }
    std::ofstream(log, std::ios::app) << "ignored pid=" << ::getpid() << "\n";
  }
  return 1;
}
