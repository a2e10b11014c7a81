#include "platform/process/program_info.h"

#include <cstdio>
#include <string>

#ifndef ORBANTH_VERSION
#error "ORBANTH_VERSION must be defined by the build"
#endif

namespace platform::process {

std::string_view ProjectVersion() { return ORBANTH_VERSION; }

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view usage, std::string_view version) {
  if (version.empty()) version = ProjectVersion();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      if (!usage.empty() && usage.back() != '\n') std::fputc('\n', stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%.*s %.*s\n", static_cast<int>(program.size()), program.data(), static_cast<int>(version.size()),
                  version.data());
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace platform::process
