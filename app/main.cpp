#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/services.h"
#include "app/version.h"
#include "platform/fs/fs.h"

int main(int argc, char** argv) {
  app::InstallServices();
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
  std::fprintf(stderr, "orbanth: edition %d has no main window in this build yet\n", options.edition);
  return 1;
}
