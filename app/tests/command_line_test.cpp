/*
 * Checks both outcomes of ParseCommandLine: a good line yields options, a refused one yields no
 * options and a non-empty error text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLine, AcceptsTheOptions) {
  auto r = ParseCommandLine({});
  // ASSERT, not EXPECT: the lines below dereference the options, so the test must stop if there
  // are none.
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->edition, 17);
  EXPECT_FALSE(r.options->root);

  r = ParseCommandLine({"--root", "/data/x", "--edition", "8", "--version"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->root, "/data/x");
  EXPECT_EQ(r.options->edition, 8);
  EXPECT_TRUE(r.options->show_version);

  // The values differ from the previous call's, so a stale result cannot pass.
  r = ParseCommandLine({"--root=/y", "--edition=18", "--help"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->root, "/y");
  EXPECT_EQ(r.options->edition, 18);
  EXPECT_TRUE(r.options->show_help);
}

TEST(CommandLine, RefusesWrongLines) {
  // The first element names its type so that the list's element type can be deduced. "9z" starts
  // with a digit yet is refused.
  for (const std::vector<std::string>& line : {std::vector<std::string>{"--bogus"},
                                               {"--root"},
                                               {"--root="},
                                               {"--edition"},
                                               {"--edition", "x"},
                                               {"--edition", "9z"},
                                               {"--edition", "-1"},
                                               {"file.txt"}}) {
    const auto r = ParseCommandLine(line);
    EXPECT_FALSE(r.options) << line[0];
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace app
