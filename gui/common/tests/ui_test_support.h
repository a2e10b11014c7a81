#pragma once
// A private drive root and settings for the dialog tests, and what they read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/tests/shared_work_files.h"
#include "platform/fs/fs.h"
#include "platform/secret/secret.h"

namespace gui::testing {

// A folder under the temporary directory of this test alone: the process id keeps two runs at
// once (and two test programs) apart, the test's name the tests of one run. Kept short, as the
// windows refuse image paths of 128 characters or more.
inline std::filesystem::path UniqueTempFolder(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + info->name());
}

class DriveRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_gui_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "config");
    platform::fs::SetDriveRoot(root_);
    core::testing::ShareEmptyWorkFiles();
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    platform::secret::SetHashCost(platform::secret::HashCost::kFast);
    core::SettingsBlock = core::SettingsRecord{};
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
};

// The page objects of a PDF file (the page tree node "/Type /Pages" does not count); -1 when
// the file is not a PDF.
inline int PdfPages(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf{std::istreambuf_iterator<char>(in), {}};
  if (pdf.rfind("%PDF-", 0) != 0) return -1;
  const std::regex page(R"(/Type\s*/Page(?![A-Za-z]))");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

}  // namespace gui::testing
