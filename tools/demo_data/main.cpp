// orbanth-demo-data [--target-rows] <drive root>
// Writes the demo data folder under the drive root; with --target-rows it then prints the
// 31 reflectance rows of the demo target, one a line, for a SET_TARGET command file.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "tools/demo_data/demo_data.h"

int main(int argc, char** argv) {
  bool rows = false;
  std::string root;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--target-rows")
      rows = true;
    else if (root.empty() && !arg.starts_with("--"))
      root = arg;
    else
      root.clear(), i = argc;
  }
  if (root.empty()) {
    std::fprintf(stderr, "usage: orbanth-demo-data [--target-rows] <drive root>\n");
    return 2;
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
  if (rows) {
    for (const std::string& row : demo_data::DemoTargetRows()) std::printf("%s\n", row.c_str());
  } else {
    std::printf("demo data written to %s\n",
                platform::fs::HostPath(core::DataFolder).string().c_str());
  }
  return 0;
}
