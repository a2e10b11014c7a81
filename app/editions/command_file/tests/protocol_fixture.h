/*
 * Gives each test its own temporary drive root, resets the shared command state and runs a
 * CommandProtocol against recorded operations instead of the real program. A test can write a
 * command file with Drop, move the protocol on with timer calls and then compare the log, the exit
 * codes or the status file. The pauses are zero and time comes from now_, so it moves only when a
 * test calls Advance. The drive root, the prompter and the core variables are shared by the whole
 * process, so SetUp sets them before it builds the protocol, and TearDown takes the protocol down
 * first.
 */
#pragma once
// A private drive root with the paint line's command and output folders, and a command
// window stand-in that logs every operation and status change in order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/editions/command_file/command_protocol.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace app::commandfile::testing {

// Logs "Reload", "Paint", the command operations by name (with their mode) and "S:<status
// file content>" at each status change.
class LoggingOperations : public CommandOperations {
 public:
  bool Busy() override { return busy; }
  void ReloadCurrentWork() override { log.push_back("Reload"); }
  void Paint() override { log.push_back("Paint"); }
  // Reads the status file at the moment of the call, so the log holds the content on disk at that
  // point and not the line passed in, which goes to shown. The file is chosen by
  // core::CommandNumber, and a missing one still gets an entry.
  void ShowStatus(const std::string& line) override {
    shown = line;
    const auto bytes = platform::fs::ReadWholeFile(StatusFilePath(core::CommandNumber));
    log.push_back("S:" + (bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>")));
  }
  void ExitProgram(int exit_code) override { exit_codes.push_back(exit_code); }

  int SetSampleFromCommand(int mode) override { return Op("SetSample", mode); }
  int SetTrialFormulaFromCommand(int mode) override { return Op("SetTrialFormula", mode); }
  int SearchCommand(int mode) override { return Op("Search", mode); }
  int CorrectionCommand(int mode) override { return Op("Correction", mode); }
  int SetHistoryDatabase() override { return Op("SetHistoryDatabase"); }
  int SetCommandDatabase() override { return Op("SetCommandDatabase"); }
  int OnDataClear() override { return Op("DataClear"); }
  int DeleteHistoryStep() override { return Op("DeleteHistoryStep"); }
  int DeleteDatabaseEntry() override { return Op("DeleteDatabaseEntry"); }
  int ReadHistoryCommand() override { return Op("ReadHistory"); }
  int FormulateCommand() override { return Op("Formulate"); }
  int SimulationCommand() override { return Op("Simulation"); }

  // Operations whose result is -1.
  std::map<std::string, int> results;
  bool busy = false;
  std::vector<std::string> log;
  std::vector<int> exit_codes;
  std::string shown;

 private:
  // A negative mode means that the operation takes none: Op("Search", 1) logs Search(1),
  // Op("Formulate") logs Formulate. The result is looked up by the bare name, so it does not
  // depend on the mode, and a name absent from results gives 0.
  int Op(const std::string& name, int mode = -1) {
    log.push_back(mode < 0 ? name : name + "(" + std::to_string(mode) + ")");
    const auto it = results.find(name);
    return it == results.end() ? 0 : it->second;
  }
};

class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep the folders of parallel runs apart; the removal below
    // clears what an unfinished run with the same name left behind.
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_cmd_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    core::PaintLine = core::kDeliveredPaintLine;
    core::CommandState = core::kCommandIdle;
    core::CommandNumber = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    ASSERT_TRUE(CreateProtocolFolders());
    protocol_ = std::make_unique<CommandProtocol>(ops_);
    Configure(*protocol_);
  }
  // No pauses, no tick between the steps, and the settle time on the test's own clock.
  void Configure(CommandProtocol& protocol) {
    protocol.set_status_pause_ms(0);
    protocol.set_step_ms(0);
    // The lambda reads now_ at each call, so Advance takes effect at once. It holds this, so the
    // protocol must not be used after the fixture is gone.
    protocol.set_clock([this] { return now_; });
  }
  void Advance(std::chrono::milliseconds by) { now_ += by; }
  static constexpr std::chrono::milliseconds kSettle{kDefaultSettleMs};
  static constexpr std::chrono::milliseconds kCreationExpiry{platform::fs::kDefaultCreationExpiryMs};
  static constexpr std::chrono::milliseconds kWritingExpiry{platform::fs::kDefaultWritingExpiryMs};
  void TearDown() override {
    protocol_.reset();
    platform::prompt::InstallPrompter(nullptr);
    core::PaintLine = core::kDeliveredPaintLine;
    core::CurrentInstrumentModel = 0;  // the command tests set the instrument their lines need
    std::filesystem::remove_all(root_);
  }

  static std::filesystem::path Host(const std::string& path) { return platform::fs::HostPath(path); }
  static std::filesystem::path CommandHost(const std::string& name) { return Host(CommandFolder() + name); }

  // ASSERT_TRUE needs a void function, and when the write fails it ends only Drop, not the calling
  // test.
  static void Drop(const std::string& name, const std::string& content) {
    ASSERT_TRUE(platform::fs::WriteFileAtomically(CommandFolder() + name, content));
  }
  static std::string Status(int number) {
    const auto bytes = platform::fs::ReadWholeFile(StatusFilePath(number));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  // One poll and one execution, as two timer calls.
  void RunOne() {
    protocol_->OnTimer();
    protocol_->OnTimer();
  }

  std::filesystem::path root_;
  CommandProtocol::Clock::time_point now_{};
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
  LoggingOperations ops_;
  std::unique_ptr<CommandProtocol> protocol_;
};

}  // namespace app::commandfile::testing
