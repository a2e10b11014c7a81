// kvrupdate: fetches, checks and installs a newer data or program cabinet, then restarts
// the main program. Arguments: <server code> <mode> <paint type or server folder> <folder>.
// "kvrupdate --store-credentials <server code>" reads a user name and a password from
// standard input (one line each) and stores them, the password sealed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/progress_window.h"
#include "gui/common/new_or_all.h"
#include "gui/common/wait_dlg.h"
#include "platform/process/program_info.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "updater/flows.h"
#include "updater/settings.h"
#include "updater/signing.h"

#ifdef ORBANTH_UPDATER_TEST_BUILD
#include "updater/test_build.h"
#endif

int main(int argc, char** argv) {
  // Before the lock and the settings: asking for help changes nothing.
  if (const auto answered =
          platform::process::AnswerHelpOrVersion(argc, argv, "kvrupdate", updater::kUsage, updater::kUpdaterVersion)) {
    return *answered;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  // No token of an update line starts with a dash, so this is a mistyped option: the person at
  // the terminal needs the usage, and no lock or message box is made for it.
  if (!args.empty() && args[0] != "--store-credentials") {
    for (const std::string& a : args) {
      if (a.starts_with("-")) {
        std::fprintf(stderr, "kvrupdate: unknown option \"%s\"\n%s", a.c_str(), updater::kUsage);
        return updater::kRefused;
      }
    }
  }
  if (!args.empty() && args[0] == "--store-credentials") {
    if (args.size() != 2) {
      std::fprintf(stderr, "usage: kvrupdate --store-credentials <server code>\n");
      return 2;
    }
    std::string user, password;
    if (!std::getline(std::cin, user) || !std::getline(std::cin, password)) {
      std::fprintf(stderr, "kvrupdate: expected a user name and a password on standard input\n");
      return 2;
    }
    const bool ok = updater::StoreCredentials(updater::SettingsPath(), args[1], user, password);
    if (!ok) std::fprintf(stderr, "kvrupdate: the credentials could not be stored\n");
    return ok ? 0 : 1;
  }

  platform::ui::Application::Options ui;
  ui.headless = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  core::ProgressWindows().Install(std::make_shared<gui::WaitDlgProgressWindows>());

  updater::RunConfig config;
  config.settings = updater::SettingsPath();
  config.updater_lock = updater::DefaultUpdaterLock();
  config.keys = updater::ReleaseKeys();
#ifdef ORBANTH_UPDATER_TEST_BUILD
  // The test build answers the FTP choice from its prompt script, through the message box.
  const auto script = updater::testbuild::Install(config);
  updater::UpdateModeChoosers().Install(updater::MessageBoxModeChooser());
#else
  struct DialogChooser final : updater::UpdateModeChooser {
    int Choose() override { return gui::ChooseNewOrAll(); }
  };
  updater::UpdateModeChoosers().Install(std::make_shared<DialogChooser>());
#endif
  const int result = updater::RunUpdater(args, config);
#ifdef ORBANTH_UPDATER_TEST_BUILD
  updater::testbuild::Finish(script);
#endif
  return result;
}
