#pragma once
// A private drive root for the export tests (the database tests' one), the golden files and
// the reading of written files.

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace database::testing
