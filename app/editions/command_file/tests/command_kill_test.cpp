// A command run killed at each of its writes (the take of its file, its statuses, what the
// command itself writes), each kill followed by a start of the program: the command's status
// file then ends as a command ends, with the command's true outcome.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/result_file.h"
#include "app/editions/command_file/tests/protocol_fixture.h"
#include "core/data/state/command_loop.h"
#include "platform/fs/fs.h"
#include "platform/fs/tests/crash_harness.h"

namespace app::commandfile {
namespace {

namespace ch = platform::fs::crash_harness;

// Operations that write as the real ones do: the formulation answers in the result file, the
// history registration stores a record of its own.
class WritingOperations : public testing::LoggingOperations {
 public:
  int FormulateCommand() override {
    LoggingOperations::FormulateCommand();
    return platform::fs::WriteFileAtomically(ResultFilePath(), "CCM RESULT\r\n01\r\n\r\n") ? 0 : -1;
  }
  int SetHistoryDatabase() override {
    LoggingOperations::SetHistoryDatabase();
    return platform::fs::WriteFileAtomically("C:\\entry.dat", std::string(512, 'e')) ? 0 : -1;
  }
};

using CommandKillTest = testing::ProtocolTest;

TEST_F(CommandKillTest, AfterAKillAtAnyWriteTheStartLeavesTheCommandsTrueOutcome) {
  // What stood in the status file before: no command's end, so a kill that leaves it is seen.
  const std::string before = "1:IDLE\r\n(4:WAKEUP)";
  const std::string done = "1:IDLE\r\n(3:COMPLETED)", failed = "1:IDLE\r\n(5:ERROR)";
  for (const char* command : {"CCM\r\n", "SET_HISTORY_DB\r\n0\r\n"}) {
    SCOPED_TRACE(command);
    const auto seed = [&] {
      std::filesystem::remove_all(Host(OutputFolder()));
      std::filesystem::remove_all(CommandHost(""));
      ASSERT_TRUE(CreateProtocolFolders());
      ASSERT_TRUE(platform::fs::WriteFileAtomically(StatusFilePath(7), before));
      Drop("COM007.txt", command);
    };
    // The poll and the execution, as the two ticks of a program that was not told to wait.
    const auto run = [](WritingOperations& ops) {
      CommandProtocol protocol(ops);
      protocol.set_status_pause_ms(0);
      protocol.set_settle_ms(0);
      return protocol.PollCommandFile() == 0 && protocol.ExecuteCommand() == 0;
    };
    seed();
    WritingOperations clean;
    platform::fs::crash_test::KillAtWrite(0);
    ASSERT_TRUE(run(clean));
    const std::uint64_t writes = platform::fs::crash_test::WriteCount();
    ASSERT_EQ(Status(7), done);
    const auto result = platform::fs::ReadWholeFile(ResultFilePath());

    int untaken = 0, completed = 0, lost = 0;
    for (std::uint64_t n = 1; n <= writes; ++n) {
      seed();
      const auto killed = ch::RunChild(
          [&run] {
            WritingOperations ops;
            return run(ops);
          },
          n, 0);
      ASSERT_TRUE(killed.killed) << n;
      // What the kill left: the command had finished once "3:COMPLETED" stood.
      const bool finished = Status(7) == StatusLine(kStatusCompleted, 0) || Status(7) == done;
      CommandProtocol restarted(ops_);
      ASSERT_TRUE(restarted.Start());
      EXPECT_FALSE(std::filesystem::exists(CommandHost(platform::fs::TakenName("COM007.txt")))) << n;
      const std::string status = Status(7);
      if (std::filesystem::exists(CommandHost("COM007.txt"))) {
        ++untaken;  // not taken yet: the next poll takes it
        EXPECT_EQ(status, before) << n;
      } else if (finished) {
        ++completed;
        EXPECT_EQ(status, done) << n;
        EXPECT_EQ(platform::fs::ReadWholeFile(ResultFilePath()), result) << n << ": completed with its result whole";
      } else {
        ++lost;
        EXPECT_EQ(status, failed) << n;
      }
    }
    EXPECT_GT(untaken, 0);
    EXPECT_GT(completed, 0);
    EXPECT_GT(lost, 0);
  }
}

}  // namespace
}  // namespace app::commandfile
