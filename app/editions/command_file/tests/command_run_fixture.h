#pragma once
// The command-file window on the synthetic colorant set, without its window: command files
// are dropped into the paint line's command folder and run through the window's protocol,
// one poll and one execution, as its timer would; the status lines are recorded in order.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/result_file.h"
#include "app/mainwindow/tests/formulation_run_fixture.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app::testing {

class RecordingWindow : public COrbanthDlgTMB {
 public:
  explicit RecordingWindow(Hooks hooks = Quiet()) : COrbanthDlgTMB({}, std::move(hooks)) {
    protocol().set_status_pause_ms(0);
    protocol().set_step_ms(0);
  }
  void ShowStatus(const std::string& line) override {
    statuses.push_back(line);
    COrbanthDlgTMB::ShowStatus(line);
  }
  std::vector<std::string> statuses;

  static Hooks Quiet() {
    Hooks h = DefaultHooks();
    h.status_pause_ms = 0;
    h.step_ms = 0;
    return h;
  }
};

class CommandRunTest : public FormulationRunTest {
 protected:
  void SetUp() override {
    FormulationRunTest::SetUp();
    ASSERT_TRUE(commandfile::CreateProtocolFolders());
  }

  // Drops COMnnn.txt and runs it: the poll that reads it and the execution after it.
  int Run(RecordingWindow& window, int number, const std::string& text) {
    window.statuses.clear();
    const std::string name = platform::text::Format("COM%03d.txt", number);
    EXPECT_TRUE(platform::fs::WriteFileAtomically(commandfile::CommandFolder() + name, text));
    if (window.protocol().PollCommandFile() != 0) return -2;
    return window.protocol().ExecuteCommand();
  }

  static std::string Result(int number) {
    const std::string path = commandfile::OutputFolder() + platform::text::Format("DATA%03d.txt", number);
    const auto bytes = platform::fs::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
};

}  // namespace app::testing
