#pragma once
// A private data folder with the globals the result exports read, and helpers to cut an
// exported text into lines and cells.

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_export_record.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "database/exchange/result_text_export.h"
#include "platform/text/text.h"

namespace database::testing {

class ResultExportTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));
    core::ResultExportRecord = core::ResultExportBlock{};
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::SolidBinderCodes, 0, sizeof core::SolidBinderCodes);
    std::memset(core::DBHeader3RecordBuffer, 0, sizeof core::DBHeader3RecordBuffer);
    core::DeltaEVariant = 0;
    // D65 and the 10-degree observer for the "current" codes; 400..700 nm at 10 nm.
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    for (auto* range : {&core::SettingsBlock.WavelengthRange, &core::SettingsBlock.DataWavelengthRange}) {
      (*range)[0] = 400;
      (*range)[1] = 700;
      (*range)[2] = 10;
    }
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.InstrumentBandCount = 31;
    core::MeasureConditions.BandCount = 31;
  }
  void TearDown() override {
    ExportResultText(core::ExportOptions{}, kResultExportClose);
    core::DeltaEVariant = 0;
    DataFolderTest::TearDown();
  }

  static void Name(int category, int id, const std::string& name) {
    platform::text::CopyToField(name, core::ColorantName[category][id]);
  }
  static core::ExportOptions Options(std::initializer_list<int> on) {
    core::ExportOptions options{};
    for (int i : on) options[static_cast<std::size_t>(i)] = 1;
    return options;
  }
  static std::string Text(const std::string& path) {
    const auto bytes = platform::fs::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  // Lines without their CR LF; a text that does not end in CR LF adds its tail as a line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(text.substr(from, at - from));
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
  }
  // Cells of a line: every TAB ends one, and a tail after the last TAB is a cell too.
  static std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
      cells.push_back(line.substr(from, at - from));
    if (from < line.size()) cells.push_back(line.substr(from));
    return cells;
  }
};

}  // namespace database::testing
