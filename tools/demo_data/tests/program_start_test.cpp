// The program itself on the demo data folder, driven through its command folder only: the
// command-file edition starts, loads the folder, answers a command and ends on EXIT.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "tools/demo_data/demo_data.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until the file holds `text`, up to a bound; its content at the end.
std::string WaitForText(const fs::path& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  std::string now;
  while (std::chrono::steady_clock::now() < deadline) {
    now = ReadAll(path);
    if (now == text) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return now;
}

// Written under another name and renamed, as a peer must, so the program never reads half a file.
void Drop(const fs::path& folder, const std::string& name, const std::string& text) {
  const fs::path part = folder / (name + ".part");
  std::ofstream(part, std::ios::binary) << text;
  fs::rename(part, folder / name);
}

TEST(ProgramStartTest, CommandFileEditionStartsOnTheDemoFolderAnswersAndExits) {
  const fs::path root = fs::temp_directory_path() / ("orbanth_program_" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root.string(), error)) << error;
  const fs::path connection = root / "C" / "Corvane" / "Connection";

  platform::process::StartOptions options;
  options.extra_env = {{"QT_QPA_PLATFORM", "offscreen"}};
  options.stdout_file = options.stderr_file = root / "program.log";
  std::optional<platform::process::Process> program = platform::process::Process::Start(
      ORBANTH_PROGRAM, {"--root", root.string(), "--edition", "17"}, options, &error);
  ASSERT_TRUE(program.has_value()) << error;

  EXPECT_EQ(WaitForText(connection / "Output_4" / "STATUS000.txt", "1:IDLE\r\n(4:WAKEUP)"), "1:IDLE\r\n(4:WAKEUP)")
      << ReadAll(root / "program.log");
  // A command this protocol does not know: refused, and the program keeps serving.
  Drop(connection / "Command_4", "COM007.txt", "NOT_A_COMMAND\r\n");
  EXPECT_EQ(WaitForText(connection / "Output_4" / "STATUS007.txt", "5:ERROR"), "5:ERROR");
  Drop(connection / "Command_4", "COM007.txt", "EXIT\r\n");
  EXPECT_EQ(program->Wait(180000), std::optional<int>(0)) << ReadAll(root / "program.log");
  EXPECT_EQ(ReadAll(connection / "Output_4" / "STATUS007.txt"), "8:EXIT");
  EXPECT_FALSE(fs::exists(connection / "Command_4" / "COM007.txt"));
  if (program->Running()) program->Terminate();
  fs::remove_all(root);
}

}  // namespace
