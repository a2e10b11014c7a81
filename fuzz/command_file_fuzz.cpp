// A command file of any bytes, taken by the command-file window as it runs: the window is
// made once on the demo data folder and started as the program starts it (its protocol
// watching the command folder), every dialog a command opens is answered Cancel and every
// message box silently, and the file runs through the loop's steps until the loop rests.
// The status file must then hold one of the protocol's answers.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "core/data/state/command_loop.h"
#include "fuzz/fuzz_support.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "platform/ui/user_input.h"
#include "tools/demo_data/demo_data.h"

namespace {

// EXIT would end the program; here it only ends the command.
class FuzzWindow : public app::COrbanthDlgTMB {
 public:
  void ExitProgram(int) override {}
};

FuzzWindow& Window() {
  static FuzzWindow* const window = [] {
    fuzz::PrivateRoot();
    static int argc = 1;
    static char name[] = "fuzz_command_file";
    static char* argv[] = {name, nullptr};
    platform::ui::Application::Options ui;
    ui.headless = true;
    ui.install_prompter = false;
    static platform::ui::Application application(argc, argv, ui);
    std::string error;
    if (!demo_data::GenerateDemoData(fuzz::PrivateRoot() / "drives", error)) std::abort();
    platform::ui::input::SetModalAnswerer([](int) { return std::optional<int>(platform::prompt::IDCANCEL); });
    auto* w = new FuzzWindow;
    w->protocol().set_status_pause_ms(0);
    w->protocol().set_step_ms(0);
    if (!w->CreateModeless()) std::abort();
    return w;
  }();
  return *window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWindow& window = Window();
  const std::string status = app::commandfile::StatusFilePath(7);
  platform::fs::DeleteFile(status);
  if (!platform::fs::WriteFileAtomically(app::commandfile::CommandFolder() + "COM007.txt", fuzz::Bytes(data, size)))
    std::abort();
  // The steps the window's timers and the folder's news would run, until none is asked for.
  for (int step = 0; step < 8; ++step)
    if (!window.protocol().OnTimer()) break;
  platform::ui::input::ProcessEvents(0);
  if (core::CommandState != core::kCommandIdle) std::abort();  // a command left the loop stuck
  if (platform::fs::FileExists(app::commandfile::CommandFolder() + "COM007.txt")) std::abort();
  // Answered: the command's mark went with its final status.
  if (platform::fs::FileExists(app::commandfile::CommandFolder() + platform::fs::TakenName("COM007.txt"))) std::abort();
  const auto bytes = platform::fs::ReadWholeFile(status);
  if (!bytes || bytes->empty()) std::abort();
  const char first = static_cast<char>((*bytes)[0]);
  if (first < '1' || first > '8' || (*bytes)[1] != ':') std::abort();
  return 0;
}
