#pragma once
// A private drive root with a data folder (Csv and WorkData present), a scripted prompter,
// D65 and the 10-degree observer, and helpers to read what the exports wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database::testing {

class CsvExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_exchange_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);

    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.TestIlluminant1Setting = -1;
    core::SettingsBlock.TestIlluminant2Setting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentInstrumentModel = 0;
    core::DataFolder = "C:\\Corvane\\RiVodi";
    std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));
    std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }

  static std::filesystem::path Host(const std::string& path) { return platform::fs::HostPath(path); }
  static std::string TextOf(const std::string& path) {
    const auto b = platform::fs::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
    return std::string(b.begin(), b.end());
  }
  // Lines without their CR LF; every line must end with CR LF.
  static std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "text after the last CR LF: " << text.substr(start, 40);
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  static std::string TestData(const std::string& name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, text));
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

}  // namespace database::testing
