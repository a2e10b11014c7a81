// The program itself on the demo data folder, driven as a peer program drives it: through
// its command and output folders only. The command-file edition starts, sets a target,
// formulates it, takes a measured trial, corrects it, searches the (empty) database, deletes
// a step, refuses bad command files while it keeps serving, and ends on EXIT.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/data_paths.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "tools/demo_data/demo_data.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until the file holds `text`, up to a bound; its content at the end.
std::string WaitForText(const fs::path& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  std::string now;
  while (std::chrono::steady_clock::now() < deadline) {
    now = ReadAll(path);
    if (now == text) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return now;
}

// Written under another name and renamed, as a peer must, so the program never reads half a file.
void Drop(const fs::path& folder, const std::string& name, const std::string& text) {
  const fs::path part = folder / (name + ".part");
  std::ofstream(part, std::ios::binary) << text;
  fs::rename(part, folder / name);
}

// True when `seen` keeps the order of `expected` (a peer that polls may miss a short state,
// never see one out of order or one that is not there).
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const std::string& s : seen) {
    while (at < expected.size() && expected[at] != s) ++at;
    if (at == expected.size()) return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += "[" + s + "] ";
  return out;
}

class PeerClient {
 public:
  explicit PeerClient(const fs::path& connection)
      : commands_(connection / "Command_4"), outputs_(connection / "Output_4") {}

  // Drops COMnnn.txt after removing the old status file and follows the status file until it
  // reads the last of `expected`; every content seen is checked against the order.
  void Run(int number, const std::string& text, const std::vector<std::string>& expected) {
    const fs::path status = Status(number);
    fs::remove(status);
    Drop(commands_, Name(number), text);
    std::vector<std::string> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string now = ReadAll(status);
      if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
      if (now == expected.back()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string first_line = text.substr(0, std::min<std::size_t>(text.find('\n'), 20));
    ASSERT_FALSE(seen.empty()) << first_line;
    EXPECT_EQ(seen.back(), expected.back()) << first_line << ": " << Joined(seen);
    EXPECT_TRUE(InOrder(seen, expected)) << first_line << ": " << Joined(seen);
    EXPECT_FALSE(fs::exists(commands_ / Name(number))) << "taken";
  }
  fs::path Status(int number) const { return outputs_ / platform::text::Format("STATUS%03d.txt", number); }
  std::string Result(int number) const { return ReadAll(outputs_ / platform::text::Format("DATA%03d.txt", number)); }
  const fs::path& commands() const { return commands_; }

 private:
  static std::string Name(int number) { return platform::text::Format("COM%03d.txt", number); }
  fs::path commands_, outputs_;
};

const std::string kIdleCompleted = "1:IDLE\r\n(3:COMPLETED)";
const std::vector<std::string> kSet = {"3:COMPLETED", kIdleCompleted};
const std::vector<std::string> kRun = {"2:PROGRESS", "3:COMPLETED", kIdleCompleted};
const std::vector<std::string> kCcm = {"2:PROGRESS", "1:IDLE\r\n(2:PROGRESS)", "3:COMPLETED", kIdleCompleted};
const std::vector<std::string> kRefused = {"5:ERROR"};

std::string TrialCommand() {
  const demo_data::SolidFormula trial{{{demo_data::kBlack, 0.36}, {21, 7.4}, {28, 12.8}}, 79.44};
  std::string text = "SET_TRIAL\r\n0\r\n";
  for (const std::string& row : demo_data::TargetRows(demo_data::PredictSolid(trial))) text += row + "\r\n";
  text += "L\tSYN-A04\t0.36\r\nL\tSYN-A22\t7.4\r\nL\tSYN-A29\t12.8\r\nL\tSYN-F03\t79.44\r\n";
  return text;
}

TEST(ProgramStartTest, APeerDrivesTheCommandFileEditionThroughItsFolders) {
  const fs::path root = fs::temp_directory_path() / ("orbanth_program_" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root.string(), error)) << error;
  const std::string trial_command = TrialCommand();
  const fs::path connection = root / "C" / "Corvane" / "Connection";
  const fs::path target_file = platform::fs::HostPath(core::DataPathTable.TDdataPath);
  const fs::path history_file = platform::fs::HostPath(core::DataPathTable.HSTdataPath);

  platform::process::StartOptions options;
  options.extra_env = {{"QT_QPA_PLATFORM", "offscreen"}};
  options.stdout_file = options.stderr_file = root / "program.log";
  std::optional<platform::process::Process> program =
      platform::process::Process::Start(ORBANTH_PROGRAM, {"--root", root.string(), "--edition", "17"}, options, &error);
  ASSERT_TRUE(program.has_value()) << error;
  PeerClient peer(connection);

  EXPECT_EQ(WaitForText(connection / "Output_4" / "STATUS000.txt", "1:IDLE\r\n(4:WAKEUP)"), "1:IDLE\r\n(4:WAKEUP)")
      << ReadAll(root / "program.log");

  peer.Run(7, demo_data::TargetCommandText(), kSet);
  peer.Run(7, "CCM\r\n", kCcm);
  std::string report;
  double first = -1.0;
  ASSERT_TRUE(demo_data::FormatCcmResult(root, 7, peer.Result(7), report, first));
  EXPECT_EQ(peer.Result(7).rfind("CCM RESULT\r\n01\r\n", 0), 0u) << peer.Result(7);
  EXPECT_GE(first, 0.0);
  EXPECT_LE(first, 0.5) << report;

  peer.Run(7, trial_command, kSet);
  peer.Run(7, "CORRECTION\r\n1\r\n1\r\n0\r\n1000\r\n", kRun);
  EXPECT_EQ(peer.Result(7).rfind("CORRECTION RESULT\r\n01\r\n", 0), 0u) << peer.Result(7);
  peer.Run(7, "SEARCH\r\n111\r\n\r\n\r\n\r\n10000000\r\n0\r\n", kRun);
  EXPECT_EQ(peer.Result(7), "SEARCH RESULT\r\nNO Hit Data.\r\n\r\n");

  // Bad command files: refused or renamed aside; the work files stay as they are and the
  // program keeps serving.
  const std::string target_before = ReadAll(target_file), history_before = ReadAll(history_file);
  peer.Run(8, "", kRefused);
  peer.Run(8, std::string("\x01\x02\xff\xfe\x00SET_TARGET\r\n", 17), kRefused);
  peer.Run(8, "CCM \r\n", kRefused);  // trailing blank
  peer.Run(8, "CCM\n", kRefused);     // bare LF
  peer.Run(8, std::string(100000, 'A') + "\r\n", kRefused);
  std::string sixty_one;
  for (int i = 0; i < 61; ++i) sixty_one += "DELETE\r\n";
  peer.Run(8, sixty_one, kRefused);
  std::string ten_mb;
  while (ten_mb.size() < 10u * 1024 * 1024) ten_mb += "SET_TARGET\t12.5\t13.5\t14.5\r\n";
  peer.Run(8, ten_mb, kRefused);
  for (const char* name : {"COM000.txt", "COM201.txt"}) {
    Drop(peer.commands(), name, "CCM\r\n");
    const fs::path aside = peer.commands() / (std::string(name) + ".rejected");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(aside) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(aside)) << name;
    EXPECT_FALSE(fs::exists(peer.commands() / name)) << name;
  }
  EXPECT_EQ(WaitForText(peer.Status(201), "1:IDLE\r\n(5:ERROR)"), "1:IDLE\r\n(5:ERROR)");
  EXPECT_TRUE(ReadAll(target_file) == target_before) << "no work file changed";
  EXPECT_TRUE(ReadAll(history_file) == history_before) << "no work file changed";

  peer.Run(7, "DELETE\r\n1\r\n", kSet);
  EXPECT_TRUE(ReadAll(history_file) != history_before) << "step 1 deleted";
  peer.Run(7, "EXIT\r\n", {"8:EXIT"});
  // EXIT ends the program with exit code 1, as the peer expects of it.
  EXPECT_EQ(program->Wait(180000), std::optional<int>(1)) << ReadAll(root / "program.log");
  if (program->Running()) program->Terminate();
  fs::remove_all(root);
}

// The updater's stop request: the program leaves through its normal end (exit 0, its lock
// freed for the next start) instead of dying of the signal.
TEST(ProgramStartTest, TheCommandFileEditionQuitsCleanlyOnATerminateRequest) {
  const fs::path root = fs::temp_directory_path() / ("orbanth_program_term_" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root.string(), error)) << error;
  const fs::path status = root / "C" / "Corvane" / "Connection" / "Output_4" / "STATUS000.txt";

  platform::process::StartOptions options;
  options.extra_env = {{"QT_QPA_PLATFORM", "offscreen"}};
  options.stdout_file = options.stderr_file = root / "program.log";
  for (int start = 0; start < 2; ++start) {
    fs::remove(status);
    std::optional<platform::process::Process> program = platform::process::Process::Start(
        ORBANTH_PROGRAM, {"--root", root.string(), "--edition", "17"}, options, &error);
    ASSERT_TRUE(program.has_value()) << error;
    ASSERT_EQ(WaitForText(status, "1:IDLE\r\n(4:WAKEUP)"), "1:IDLE\r\n(4:WAKEUP)") << ReadAll(root / "program.log");
    ASSERT_EQ(::kill(program->pid(), SIGTERM), 0);
    EXPECT_EQ(program->Wait(60000), std::optional<int>(0))
        << "start " << start << ": " << ReadAll(root / "program.log");
    if (program->Running()) program->Terminate();
  }
  fs::remove_all(root);
}

}  // namespace
