// The shared library shows the documented exports and nothing else.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

TEST(DravikExports, OnlyTheDocumentedFunctionsAreVisible) {
  // `-D` lists the dynamic symbols, and `--defined-only` drops those the library merely imports.
  const std::string command = std::string(NM_PROGRAM) + " -D --defined-only " + DRAVIK_LIBRARY_FILE;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The name follows the last space: "0000000000001130 T OpenToCmd" gives "OpenToCmd".
    const std::size_t space = text.rfind(' ');
    if (space == std::string::npos) continue;
    std::string name = text.substr(space + 1);
    // Version nodes of the loader, not functions.
    if (text.find(" A ") != std::string::npos) continue;
    names.insert(name);
  }
  // A non-zero exit status means the listing failed, so its names are not judged.
  ASSERT_EQ(::pclose(pipe), 0);
  const std::set<std::string> expected = {"CloseToCmd", "DravikSetReporter", "OpenToCmd", "SendToCmd"};
  // Comparing whole sets catches a missing export as well as an extra one.
  EXPECT_EQ(names, expected);
}

}  // namespace
