// orbanth-demo-data [--target-rows | --target-command <file>] [--edition-folders] <drive root>
//   Writes the demo data folder under the drive root; with --edition-folders also its copies
//   for the other editions' start-up; with --target-rows it then prints the
//   31 reflectance rows of the demo target, one a line; with --target-command it writes the
//   SET_TARGET command file of the demo target to <file>.
// orbanth-demo-data --ccm-report <DATA file> <work> <drive root>
//   Prints the CCM answer of the work readably, with each candidate's colour differences to
//   the target as the program stored them; exits with 3 when the first candidate is not
//   within 0.5 dE*ab of the target at the measured geometries.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/process/instance_lock.h"
#include "platform/process/program_info.h"
#include "platform/prompt/prompt.h"
#include "tools/demo_data/demo_data.h"

namespace {

constexpr const char* kUsage =
    "usage: orbanth-demo-data [--target-rows | --target-command <file>] [--edition-folders] <drive root>\n"
    "       orbanth-demo-data --ccm-report <DATA file> <work> <drive root>\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Report(const std::string& result_path, int work, const std::string& root) {
  std::ifstream in(result_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orbanth-demo-data: cannot read %s\n", result_path.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string report;
  double first = -1.0;
  if (!demo_data::FormatCcmResult(root, work, text, report, first)) {
    std::fprintf(stderr, "orbanth-demo-data: cannot read the outputs of work %d\n", work);
    return 1;
  }
  std::fputs(report.c_str(), stdout);
  if (first < 0.0 || first > 0.5) {
    std::printf("The first candidate is NOT within dE*ab 0.5 of the target.\n");
    return 3;
  }
  std::printf("The first candidate is within dE*ab 0.5 of the target (largest %.2f).\n", first);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::process::AnswerHelpOrVersion(argc, argv, "orbanth-demo-data", kUsage)) {
    return *answered;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--ccm-report") return Report(args[1], std::atoi(args[2].c_str()), args[3]);
  bool rows = false, editions = false;
  std::string command_file, root;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--target-rows") {
      rows = true;
    } else if (args[i] == "--edition-folders") {
      editions = true;
    } else if (args[i] == "--target-command" && i + 1 < args.size()) {
      command_file = args[++i];
    } else if (root.empty() && !args[i].starts_with("--")) {
      root = args[i];
    } else {
      return Usage();
    }
  }
  if (root.empty()) return Usage();
  // Orbanth's own lock on the folder (the program named orbanth): while a copy runs there its
  // data must not change under it, and while the lock is held here no copy starts on a
  // half-written folder. Taken before anything is written.
  const platform::process::InstanceLock lock(std::filesystem::path(root) / "orbanth.lock");
  if (!lock.Held()) {
    if (lock.HeldElsewhere())
      std::fprintf(stderr,
                   "orbanth-demo-data: Orbanth is running on %s; close it first, this would rewrite its data "
                   "folder. Nothing was written.\n",
                   root.c_str());
    else
      std::fprintf(stderr, "orbanth-demo-data: cannot lock %s: %s\n", root.c_str(), lock.Error().message().c_str());
    return 1;
  }
  // A writer's message box is a failure of the generator, not a question for anyone.
  std::vector<std::string> messages;
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>(
      [&messages](std::string_view line) { messages.emplace_back(line); }));
  std::string error;
  const bool ok = demo_data::GenerateDemoData(root, error);
  for (const std::string& m : messages) std::fprintf(stderr, "orbanth-demo-data: %s\n", m.c_str());
  if (!ok || !messages.empty()) {
    std::fprintf(stderr, "orbanth-demo-data: %s\n", error.empty() ? "a writer reported a failure" : error.c_str());
    return 1;
  }
  if (editions && !demo_data::CopyToEditionFolders(error)) {
    std::fprintf(stderr, "orbanth-demo-data: %s\n", error.c_str());
    return 1;
  }
  if (rows) {
    for (const std::string& row : demo_data::DemoTargetRows()) std::printf("%s\n", row.c_str());
  } else {
    std::printf("demo data written to %s\n", platform::fs::HostPath(core::DataFolder).string().c_str());
  }
  if (!command_file.empty()) {
    std::ofstream out(command_file, std::ios::binary);
    out << demo_data::TargetCommandText();
    if (!out) {
      std::fprintf(stderr, "orbanth-demo-data: cannot write %s\n", command_file.c_str());
      return 1;
    }
  }
  return 0;
}
