#pragma once
// The program's command line.

#include <optional>
#include <string>
#include <vector>

namespace app {

// The edition this build starts when none is given: the command-file main window.
inline constexpr int kDefaultEditionCode = 17;

struct CommandLine {
  std::optional<std::string> root;  // drive root of the file layer
  int edition = kDefaultEditionCode;
  bool show_version = false;
  bool show_help = false;
};

struct ParseResult {
  std::optional<CommandLine> options;  // empty when the line is wrong
  std::string error;                   // what was wrong
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

}  // namespace app
