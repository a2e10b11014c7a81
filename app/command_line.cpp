/*
 * Reads the arguments in one pass from left to right. A later value replaces an earlier one for
 * the same option, and the first wrong argument ends the pass with an error text and no options.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the value from "--root=X" itself or from the next argument, moving i past it so that
    // the loop does not read it as an option. In "--edition 5" the 5 is used up here.
    auto value = [&](const std::string& name) -> std::optional<std::string> {
      const std::string prefix = name + "=";
      if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
      if (a == name && i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (a == "--version") {
      line.show_version = true;
    } else if (a == "--help" || a == "-h") {
      line.show_help = true;
    } else if (a == "--root" || a.rfind("--root=", 0) == 0) {
      auto v = value("--root");
      if (!v || v->empty()) return {std::nullopt, "--root needs a folder"};
      line.root = *v;
    } else if (a == "--edition" || a.rfind("--edition=", 0) == 0) {
      auto v = value("--edition");
      int code = 0;
      if (!v) return {std::nullopt, "--edition needs a number"};
      const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), code);
      // from_chars stops at the first character that is not part of the number, so the end test
      // refuses "17x". An empty or too large value sets ec.
      if (ec != std::errc() || end != v->data() + v->size() || code < 0)
        return {std::nullopt, "--edition needs a number, not \"" + *v + "\""};
      line.edition = code;
    } else {
      return {std::nullopt, "unknown option \"" + a + "\""};
    }
  }
  return {line, {}};
}

std::string Usage(const std::string& program) {
  return "Usage: " + program +
         " [--root DIR] [--edition N] [--version] [--help]\n"
         "  --root DIR    folder that holds the drives (C, D, ...) of the data files\n"
         "  --edition N   edition code: which main window starts (default 17, the command-file window)\n"
         "  --version     print the version and the drive root in use, then exit\n"
         "  --help        print this help, then exit\n";
}

}  // namespace app
