// Free space of a drive: a mapped drive reports what its host folder's file system has.

#include "platform/fs/free_space.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/fs.h"

namespace platform::fs {
namespace {

TEST(FreeSpace, MappedDriveAndMissingPath) {
  const auto root = std::filesystem::temp_directory_path() / ("orbanth_free_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "D");
  SetDriveRoot(root);
  const auto host = std::filesystem::space(root);
  const auto bytes = FreeBytes("D:");
  ASSERT_TRUE(bytes.has_value());
  // Other writers may change it between the two looks; the same file system is within a few MB.
  EXPECT_NEAR(static_cast<double>(*bytes), static_cast<double>(host.available), 64.0 * 1048576);
  EXPECT_EQ(FreeMegabytes("D:"), *FreeBytes("D:") / 1048576u);
  EXPECT_FALSE(FreeBytes("Q:\\nowhere").has_value());
  EXPECT_EQ(FreeMegabytes("Q:\\nowhere"), 0u);
  SetDriveRoot({});
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform::fs
