#pragma once
// Every program of the project answers --help and --version before it reads a setting,
// takes a lock or writes a file, so that asking never changes anything.

#include <optional>
#include <string_view>

namespace platform::process {

// The project's version, as the build gives it.
std::string_view ProjectVersion();

// When the arguments hold "--help" (or "-h") or "--version", prints the usage or
// "<program> <version>" to standard output and gives the exit status (0); otherwise nothing.
// `version` empty: the project's version; a program with a version of its own names it.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view usage, std::string_view version = {});

}  // namespace platform::process
