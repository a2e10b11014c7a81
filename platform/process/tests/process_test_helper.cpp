// A small outside program for the process tests.
//   args A B ...        prints every argument as "<length>:<bytes>" on a line
//   exit N              exits with N
//   signal N            dies of signal N
//   sleep MS [PIDFILE]  writes its pid to PIDFILE, then sleeps
//   ignore-term MS      sleeps, deaf to SIGTERM
//   report VAR          prints its folder and $VAR, and a line on standard error
//   fds                 prints its open descriptors above 2
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  auto sleep_ms = [](const char* ms) { std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms))); };
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::printf("%zu:%s\n", std::strlen(argv[i]), argv[i]);
    return 0;
  }
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "signal" && argc > 2) {
    const int sig = std::atoi(argv[2]);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return 1;
  }
  if (mode == "sleep" && argc > 2) {
    if (argc > 3) {
      if (FILE* f = std::fopen(argv[3], "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
        std::fclose(f);
      }
    }
    sleep_ms(argv[2]);
    return 0;
  }
  if (mode == "ignore-term" && argc > 2) {
    ::signal(SIGTERM, SIG_IGN);
    sleep_ms(argv[2]);
    return 0;
  }
  if (mode == "report" && argc > 2) {
    char cwd[4096];
    const char* value = std::getenv(argv[2]);
    std::printf("cwd=%s\nvar=%s\n", ::getcwd(cwd, sizeof cwd) ? cwd : "?", value ? value : "(unset)");
    std::fflush(stdout);
    std::fprintf(stderr, "to stderr\n");
    return 0;
  }
  if (mode == "fds") {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return 3;
    const int own = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
      const int fd = std::atoi(e->d_name);
      if (e->d_name[0] != '.' && fd > 2 && fd != own) std::printf("%d\n", fd);
    }
    ::closedir(d);
    return 0;
  }
  return 2;
}
