// Qt adopts the user's locale when the application starts; the system's numbers must still
// read and print with a decimal point. The application is made once per process, so the
// check runs in a child process of this test program that starts under a decimal-comma locale.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/qt_backend.h"

extern char** environ;

namespace platform::gfx {
namespace {

constexpr const char* kChildVariable = "ORBANTH_LOCALE_CHILD";

bool HasCommaLocale() {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const bool found = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  std::setlocale(LC_ALL, saved.c_str());
  return found;
}

// Runs only inside the child that the test below starts.
TEST(LocaleFormatsChild, NumbersAfterTheApplicationStarts) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "runs in the child process only";
  EnsureGuiApplication();
  EXPECT_DOUBLE_EQ(std::strtod("12.3", nullptr), 12.3);
  EXPECT_DOUBLE_EQ(std::atof("80.25"), 80.25);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 82.49);
  EXPECT_STREQ(text, "82.49");
}

TEST(LocaleFormats, AGermanUserStillGetsTheDecimalPoint) {
  if (std::getenv(kChildVariable) != nullptr) GTEST_SKIP() << "the child runs the other test";
  if (!HasCommaLocale()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup installs it)";
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0) env.emplace_back(*e);
  }
  env.emplace_back("LC_ALL=de_DE.UTF-8");
  env.emplace_back("LANG=de_DE.UTF-8");
  env.emplace_back(std::string(kChildVariable) + "=1");
  env.emplace_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=LocaleFormatsChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child read or printed a number in the user's locale";
}

}  // namespace
}  // namespace platform::gfx
