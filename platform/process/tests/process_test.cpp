#include "platform/process/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/process/instance_lock.h"

namespace platform::process {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path kHelper = PROCESS_TEST_HELPER;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// True once `pid` is neither running nor a zombie (that is, it has been reaped).
bool GoneWithin(int pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  do {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(5ms);
  } while (Clock::now() < end);
  return false;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("orbanth-process-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(ProcessTest, ArgumentsArriveUnchangedWithoutAShell) {
  const fs::path marker = dir / "pwned";
  const std::vector<std::string> args = {
      "plain",
      "with space",
      "say \"hi\"",
      "it's",
      "a;b",
      "; touch " + marker.string(),
      "$(touch " + marker.string() + ")",
      "`touch " + marker.string() + "`",
      "",
      "*",
      "back\\slash",
      "two\nlines",
      "$HOME",
      "|",
      "&&",
      ">out",
  };
  std::vector<std::string> helper_args = {"args"};
  helper_args.insert(helper_args.end(), args.begin(), args.end());
  std::string error;
  const auto status = process::Run(kHelper, helper_args, 10000, {.stdout_file = dir / "out.txt"}, &error);
  ASSERT_EQ(status, 0) << error;

  std::string expected;
  for (const auto& a : args) expected += std::to_string(a.size()) + ":" + a + "\n";
  EXPECT_EQ(ReadFile(dir / "out.txt"), expected);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(ProcessTest, ExitStatusAndSignals) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"exit", "0"}, 0},
      {{"exit", "3"}, 3},
      {{"exit", "255"}, 255},
      {{"signal", "15"}, 128 + SIGTERM},
      {{"signal", "9"}, 128 + SIGKILL},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(process::Run(kHelper, c.args, 10000, {}, &error), c.status) << c.args[0] << " " << c.args[1] << error;
  }
  // A bare name is looked up on PATH.
  EXPECT_EQ(process::Run("sh", {"-c", "exit 7"}, 10000), 7);
}

TEST_F(ProcessTest, WhatCannotStartIsAnErrorNotAChild) {
  const fs::path not_executable = dir / "script.sh";
  std::ofstream(not_executable) << "#!/bin/sh\nexit 0\n";
  ::chmod(not_executable.c_str(), 0644);

  const struct {
    fs::path program;
    StartOptions options;
    std::string in_message;
  } cases[] = {
      {dir / "no-such-program", {}, "no-such-program"},
      {"orbanth-no-such-program-on-path", {}, "orbanth-no-such-program-on-path"},
      {not_executable, {}, "Permission denied"},
      {kHelper, {.working_dir = dir / "missing"}, "missing"},
      {kHelper, {.stdout_file = dir / "missing" / "out.txt"}, "out.txt"},
      {kHelper, {.extra_env = {{"BAD=NAME", "x"}}}, "BAD=NAME"},
      {"", {}, "no program"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Process::Start(c.program, {"exit", "0"}, c.options, &error)) << c.program;
    EXPECT_NE(error.find(c.in_message), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(process::Run(kHelper, {"args", std::string("nul\0inside", 10)}, 1000, {}, &error));
  EXPECT_NE(error.find("NUL"), std::string::npos) << error;
}

TEST_F(ProcessTest, WorkingFolderEnvironmentAndOutputFiles) {
  const fs::path work = dir / "work";
  fs::create_directory(work);
  ::setenv("ORBANTH_PROCESS_TEST_VAR", "from parent", 1);

  StartOptions options{.working_dir = work,
                       .extra_env = {{"ORBANTH_PROCESS_TEST_VAR", "from options"}},
                       .stdout_file = dir / "out.txt",
                       .stderr_file = dir / "err.txt"};
  std::string error;
  ASSERT_EQ(process::Run(kHelper, {"report", "ORBANTH_PROCESS_TEST_VAR"}, 10000, options, &error), 0) << error;
  EXPECT_EQ(ReadFile(dir / "out.txt"), "cwd=" + fs::canonical(work).string() + "\nvar=from options\n");
  EXPECT_EQ(ReadFile(dir / "err.txt"), "to stderr\n");

  // One file for both streams keeps both, in order.
  options.extra_env.clear();
  options.stderr_file = options.stdout_file;
  ASSERT_EQ(process::Run(kHelper, {"report", "ORBANTH_PROCESS_TEST_VAR"}, 10000, options, &error), 0) << error;
  EXPECT_EQ(ReadFile(dir / "out.txt"), "cwd=" + fs::canonical(work).string() + "\nvar=from parent\nto stderr\n");
  ::unsetenv("ORBANTH_PROCESS_TEST_VAR");
}

TEST_F(ProcessTest, OpenDescriptorsAreNotInherited) {
  const int leaky = ::open((dir / "held.txt").c_str(), O_WRONLY | O_CREAT, 0644);  // no O_CLOEXEC
  ASSERT_GE(leaky, 3);
  const auto status = process::Run(kHelper, {"fds"}, 10000, {.stdout_file = dir / "fds.txt"});
  ::close(leaky);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadFile(dir / "fds.txt"), "");
}

TEST_F(ProcessTest, StandardInputTextReachesTheChildAndEnds) {
  // cat ends only when its input ends: the pipe holds the text and nothing more.
  const std::string secret = "customer\npass word with blanks\nU000\n";
  const auto status = process::Run("cat", {}, 10000, {.stdout_file = dir / "in.txt", .stdin_text = secret});
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadFile(dir / "in.txt"), secret);
  // An empty text is an input that ends at once; a text beyond the pipe is refused.
  EXPECT_EQ(process::Run("cat", {}, 10000, {.stdout_file = dir / "in.txt", .stdin_text = std::string()}), 0);
  EXPECT_EQ(ReadFile(dir / "in.txt"), "");
  std::string error;
  EXPECT_FALSE(process::Process::Start("cat", {}, {.stdin_text = std::string(70000, 'x')}, &error));
  EXPECT_NE(error.find("standard input"), std::string::npos);
}

TEST_F(ProcessTest, WaitTimesOutAndTerminateEscalates) {
  auto started = Process::Start(kHelper, {"sleep", "20000"});
  ASSERT_TRUE(started);
  Process p = std::move(*started);  // the moved-to object owns the child
  EXPECT_FALSE(started->Running());

  auto start = Clock::now();
  EXPECT_EQ(p.Wait(60), std::nullopt);
  EXPECT_GE(MsSince(start), 55);
  EXPECT_TRUE(p.Running());
  p.Terminate();
  EXPECT_FALSE(p.Running());
  EXPECT_EQ(p.Wait(0), 128 + SIGTERM);
  EXPECT_EQ(p.Wait(-1), 128 + SIGTERM);  // the status stays
  EXPECT_TRUE(GoneWithin(p.pid(), 1ms));

  // A program deaf to SIGTERM is killed after the grace time.
  auto deaf = Process::Start(kHelper, {"ignore-term", "20000"});
  ASSERT_TRUE(deaf);
  std::this_thread::sleep_for(100ms);  // let it install its handler
  start = Clock::now();
  deaf->Terminate(100);
  EXPECT_GE(MsSince(start), 95);
  EXPECT_EQ(deaf->Wait(0), 128 + SIGKILL);
}

TEST_F(ProcessTest, RunStopsAndReapsAProgramThatOverruns) {
  const fs::path pid_file = dir / "pid";
  std::string error;
  const auto start = Clock::now();
  EXPECT_EQ(process::Run(kHelper, {"sleep", "20000", pid_file.string()}, 300, {}, &error), std::nullopt);
  EXPECT_LT(MsSince(start), 5000);
  EXPECT_NE(error.find("300 ms"), std::string::npos) << error;
  const int pid = std::stoi(ReadFile(pid_file));
  EXPECT_TRUE(GoneWithin(pid, 1ms));
}

TEST_F(ProcessTest, DroppingAProcessLeavesItRunningAndReapsItLater) {
  int pid = -1;
  {
    auto p = Process::Start(kHelper, {"sleep", "300"}, {.new_session = true});
    ASSERT_TRUE(p);
    pid = p->pid();
  }
  EXPECT_EQ(::kill(pid, 0), 0);  // still running
  EXPECT_TRUE(GoneWithin(pid, 10s)) << "left as a zombie";
}

TEST_F(ProcessTest, NewSessionTerminateReachesTheGroup) {
  // The shell starts a grandchild in the background and waits; stopping the session leader
  // must stop the grandchild too.
  const fs::path pid_file = dir / "grandchild";
  auto p = Process::Start("/bin/sh", {"-c", "\"$0\" sleep 20000 \"$1\" & wait", kHelper.string(), pid_file.string()},
                          {.new_session = true});
  ASSERT_TRUE(p);
  const auto end = Clock::now() + 5s;
  while (ReadFile(pid_file).empty() && Clock::now() < end) std::this_thread::sleep_for(5ms);
  const std::string text = ReadFile(pid_file);
  ASSERT_FALSE(text.empty());
  const int grandchild = std::stoi(text);
  p->Terminate(2000);
  EXPECT_TRUE(p->Wait(0).has_value());
  // The grandchild is reparented and reaped by init; it must at least be dead.
  const auto until = Clock::now() + 5s;
  bool dead = false;
  while (!dead && Clock::now() < until) {
    std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
    std::string line;
    dead = !std::getline(stat, line) || line.find(") Z") != std::string::npos;
    if (!dead) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(dead);
}

TEST_F(ProcessTest, FindsAndStopsProgramsByName) {
  // A copy under a name of its own, so that parallel tests do not see each other's.
  const std::string name = "orbanth-ptest-" + std::to_string(::getpid());
  const fs::path copy = dir / name;
  fs::copy_file(kHelper, copy);
  EXPECT_FALSE(IsRunning(name));
  EXPECT_TRUE(TerminateByName(name, 1000, 100));  // nothing to stop

  auto polite = Process::Start(copy, {"sleep", "20000"});
  ASSERT_TRUE(polite);
  EXPECT_EQ(FindByName(name), std::vector<int>{polite->pid()});
  EXPECT_TRUE(IsRunning(name + ".EXE"));  // case and ".exe" do not matter
  EXPECT_TRUE(TerminateByName(name, 5000, 2000));
  EXPECT_EQ(polite->Wait(1000), 128 + SIGTERM);
  EXPECT_FALSE(IsRunning(name));

  auto deaf = Process::Start(copy, {"ignore-term", "20000"});
  ASSERT_TRUE(deaf);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(TerminateByName(name, 5000, 100));
  EXPECT_EQ(deaf->Wait(1000), 128 + SIGKILL);

  // This process is never among the ones found.
  const auto self = FindByName(CurrentExecutable().filename().string());
  EXPECT_EQ(std::count(self.begin(), self.end(), ::getpid()), 0);
}

// One holder at a time, and an ended holder leaves no file behind, also when others try to
// take the lock at the moment it lets go.
TEST_F(ProcessTest, AnInstanceLockHasOneHolderAndLeavesNoFile) {
  const fs::path file = dir / "run" / "program.lock";
  {
    const InstanceLock first(file);
    ASSERT_TRUE(first.Held()) << first.Error().message();
    EXPECT_TRUE(fs::exists(file));
    const InstanceLock second(file);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(InstanceLock(file).Held());

  std::atomic<int> holders{0}, most{0}, taken{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        const InstanceLock lock(file);
        if (!lock.Held()) continue;
        const int now = ++holders;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Held a moment, so that the others' attempts meet this holder's ending.
        std::this_thread::sleep_for(20us);
        ++taken;
        --holders;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(most.load(), 1);
  EXPECT_GT(taken.load(), 0);
  EXPECT_FALSE(fs::exists(file));
}

TEST(CurrentExecutable, IsThisTestProgram) {
  EXPECT_EQ(CurrentExecutable().filename(), "platform_process_test");
  EXPECT_TRUE(CurrentExecutable().is_absolute());
}

}  // namespace
}  // namespace platform::process
