/*
 * Gives each data test a fresh host folder that stands for the drive root, with the global
 * settings reset and the prompts captured. A derived fixture has to run this SetUp before it
 * touches data, because the data paths are built there from the folders just set. The file helpers
 * take data paths and reach the host files under that root.
 */
#pragma once
// A private drive root and scripted prompts for the data-model tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/tests/raw_bytes.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/secret/secret.h"

namespace core::testing {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs that run at once apart, the suite and test names the
    // tests of one program.
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_data_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A run that ended before TearDown may have left a folder of the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "config");
    platform::fs::SetDriveRoot(root_);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    platform::secret::SetHashCost(platform::secret::HashCost::kFast);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    SettingsBlock = SettingsRecord{};
    MeasureConditions = MeasureConditionsRecord{};
    DataFolder = "C:\\Corvane\\RiVodi";
    PrimaryDataFolder = DataFolder;
    // Takes no arguments, so both folders are set before it.
    BuildDataPaths();
    std::filesystem::create_directories(Host(DataFolder + "\\WorkData"));
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }

  static std::filesystem::path Host(const std::string& path) { return platform::fs::HostPath(path); }

  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    // An unreadable file gives the same empty vector as an empty one.
    return platform::fs::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
  }
  static void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(Host(path).parent_path());
    // A failed ASSERT leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, bytes));
  }
  // A file of `records` zero records, as a fresh data folder holds them.
  static void Zeros(const std::string& path, std::size_t record_size, std::uint64_t records) {
    std::filesystem::create_directories(Host(path).parent_path());
    platform::fs::RecordFile f;
    ASSERT_TRUE(f.Open(path, record_size, platform::fs::RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.SetLength(records));
  }

  std::vector<std::string> Shown() const { return prompter_->Texts(); }

  std::filesystem::path root_;
  // Shared with the prompt layer, so that Shown reads what the tested code has prompted.
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

}  // namespace core::testing
