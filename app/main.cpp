#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup/startup.h"
#include "app/version.h"
#include "core/data/tables/edition_profile.h"
#include "gui/reports/orbanth_view.h"
#include "platform/fs/fs.h"
#include "platform/ui/application.h"

namespace {

// Without a display (a service, a terminal over ssh) the windows run offscreen rather than
// refusing to start.
bool NoDisplay() {
  return std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
         std::getenv("WAYLAND_DISPLAY") == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? argv[0] : "orbanth";
  const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "orbanth: %s\n%s", parsed.error.c_str(), app::Usage(program).c_str());
    return 2;
  }
  const app::CommandLine& options = *parsed.options;
  if (options.show_help) {
    std::fputs(app::Usage(program).c_str(), stdout);
    return 0;
  }
  if (options.root) platform::fs::SetDriveRoot(*options.root);
  if (options.show_version) {
    std::printf("Orbanth %s\nDrive root: %s\n", app::kVersion, platform::fs::DriveRoot().c_str());
    return 0;
  }

  platform::ui::Application::Options ui;
  ui.headless = NoDisplay();
  // An unattended edition's prompts are logged and answered with the default button, never shown.
  ui.install_prompter = !core::ProfileFor(options.edition).unattended;
  int qt_argc = 1;  // the program's own options are not Qt's
  platform::ui::Application application(qt_argc, argv, ui);
  application.QuitOnTerminateSignal();

  app::StartupOptions startup;
  startup.edition = options.edition;
  startup.instance_name = app::InstanceName(program);
  startup.print_view = &gui::reports::COrbanthView::CreateObject;
  return app::RunStartup(startup);
}
