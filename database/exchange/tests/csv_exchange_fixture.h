#pragma once
// The shared private data folder with Csv present, a scripted prompter,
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
#include "core/data/tests/data_test_support.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database::testing {

// A golden file beside these tests, found from the folder's test data path, which the build
// gives absolute (a compiler may see the sources under relative names).
inline std::filesystem::path ExchangeTestData(const std::string& name) {
  return std::filesystem::path(ORBANTH_TEST_DATA_DIR).parent_path().parent_path() / "exchange" / "tests" / "data" /
         name;
}

class CsvExchangeTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.TestIlluminant1Setting = -1;
    core::SettingsBlock.TestIlluminant2Setting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::CurrentInstrumentModel = 0;
    std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));
  }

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
    std::ifstream in(ExchangeTestData(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, text));
  }
};

}  // namespace database::testing
