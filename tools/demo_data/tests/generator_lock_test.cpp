// The generator run as scripts run it, on a folder that a running Orbanth holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/instance_lock.h"
#include "platform/process/process.h"

namespace {

namespace stdfs = std::filesystem;

// Each test runs the generator as a child process through Generate() and judges it by its exit
// code, by the text Output() reads back and by the paths Written() lists. SetUp names root_ but
// does not create it. The captured output goes beside root_, not inside it, so it never counts
// among the written paths.
class GeneratorLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = stdfs::temp_directory_path() / ("orbanth_generator_lock_" + std::to_string(::getpid()));
    stdfs::remove_all(scratch_);
    stdfs::create_directories(scratch_);
    root_ = scratch_ / "root";
  }
  void TearDown() override { stdfs::remove_all(scratch_); }

  // An empty optional equals no int, so a run that yields no exit code fails the tests'
  // comparisons with 0 and 1 too.
  std::optional<int> Generate() {
    platform::process::StartOptions start;
    start.stdout_file = start.stderr_file = scratch_ / "out.txt";
    return platform::process::Run(
        DEMO_DATA_PROGRAM, {"--target-command", (root_ / "set-target.txt").string(), root_.string()}, 300000, start);
  }
  std::string Output() const {
    std::ifstream in(scratch_ / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every path under the drive root.
  std::vector<std::string> Written() const {
    std::vector<std::string> out;
    for (const auto& e : stdfs::recursive_directory_iterator(root_)) out.push_back(e.path().lexically_relative(root_));
    return out;
  }

  stdfs::path scratch_, root_;
};

TEST_F(GeneratorLockTest, ARunningProgramsFolderIsLeftAsItIsAndFreedItIsWritten) {
  {
    // The lock the program takes on its data folder at start-up.
    const platform::process::InstanceLock running(root_ / "orbanth.lock");
    ASSERT_TRUE(running.Held());
    EXPECT_EQ(Generate(), 1);
    EXPECT_NE(Output().find("Orbanth is running on " + root_.string()), std::string::npos) << Output();
    // The lock file alone shows that the refusal came before anything was written.
    EXPECT_EQ(Written(), std::vector<std::string>{"orbanth.lock"});
  }
  // The lock object went out of scope above, so the same folder can now be written.
  ASSERT_EQ(Generate(), 0) << Output();
  EXPECT_TRUE(stdfs::is_regular_file(root_ / "set-target.txt"));
  EXPECT_TRUE(stdfs::is_regular_file(root_ / "C/Corvane/RiVodi/WorkData/OCdata.dat"));
}

TEST_F(GeneratorLockTest, AFolderThatCannotBeMadeSaysWhy) {
  std::ofstream(scratch_ / "file") << "x";
  // The parent is a regular file, so creating the folder fails even for a user whom permissions
  // would not stop.
  root_ = scratch_ / "file" / "root";
  EXPECT_EQ(Generate(), 1);
  EXPECT_NE(Output().find("cannot lock " + root_.string() + ": Not a directory"), std::string::npos) << Output();
}

}  // namespace
