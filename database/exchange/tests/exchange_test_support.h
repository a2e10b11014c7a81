#pragma once
// A private drive root for the export tests (the database tests' one), the golden files and
// the reading of written files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "database/store/tests/db_test_support.h"
#include "platform/fs/fs.h"

namespace database::testing {

inline std::string Golden(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::path(ORBANTH_TEST_DATA_DIR).parent_path().parent_path() / "exchange" / "tests" / "data";
  const auto bytes = platform::fs::ReadWholeFile((folder / name).string());
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The local time is UTC while it lives, so that time lines match the golden files.
class ScopedUtc {
 public:
  ScopedUtc() {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  ~ScopedUtc() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ScopedUtc(const ScopedUtc&) = delete;
  ScopedUtc& operator=(const ScopedUtc&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace database::testing
