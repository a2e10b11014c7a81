// The measure-and-formulation browser's table export of its marked records and the help
// picture of its export region.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/common/explanation.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/color_matching_dialog.h"
#include "gui/readings/measure_data_dialog.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
namespace codec = core::measure_codec;

// Drives CColorMatchingData against a file of three known records and checks what its export
// writes and what its help opens. SetUp resets the shared core state that the dialog reads and
// writes the record file. The tests then click through the dialog, or call its CSV writer
// directly, and read the produced files back. The core tables are global, so TearDown returns the
// export terms, the one-line flag and the data folder to their earlier values.
class ColorMatchingExport : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasureType = 0;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::ClearMeasurementResult();
    // Other dialogs' tests mark records too; this export writes what is marked.
    std::memset(core::MatchFileMarks, 0, sizeof core::MatchFileMarks);
    core::MatchListSelectMode = 0;  // one record at a time, the list at its first row
    core::MatchListTop = 0;
    saved_data_folder_ = core::DataFolder;
    core::DataFolder = "C:\\Data";
    // The export test reads its result from this Csv folder, which exists before any dialog runs.
    std::filesystem::create_directories(platform::fs::HostPath("C:\\Data\\Csv"));
    std::filesystem::create_directories(platform::fs::HostPath("C:\\m"));
    platform::text::CopyToField(kFile, core::SettingsBlock.MeasureDataFilePath);
    // Starting from zeros leaves every field not written below, the trial spectra among them,
    // empty.
    std::vector<std::uint8_t> bytes(3 * core::kMeasureDataRecordSize, 0);
    namespace off = core::measure_data_layout;
    for (int i = 0; i < 3; ++i) {
      auto rec = std::span(bytes).subspan(static_cast<std::size_t>(i) * core::kMeasureDataRecordSize,
                                          core::kMeasureDataRecordSize);
      codec::PutText(platform::text::Format("PAIR-%d", i + 1), rec, off::kName, 64);
      codec::PutText(platform::text::Format("CODE-%d", i + 1), rec, off::kHeaderTexts[0], 64);
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 31; ++b) {
          // The same rising curve serves all five geometries: band 0 holds 0.10 and band 30 holds
          // 0.70.
          const float t = 0.1f + 0.02f * static_cast<float>(b);
          // Spectra lie geometry after geometry, 31 four-byte floats each. Geometry 4, band 30
          // lands at 4 * (124 + 30) = 616 bytes past the start of the block. The copy goes through
          // memcpy because the target is a plain byte buffer.
          std::memcpy(rec.data() + off::kTargetSpectra + 4 * (31 * g + b), &t, 4);
        }
    }
    ASSERT_TRUE(platform::fs::WriteFileAtomically(kFile, bytes));
    std::memcpy(saved_terms_, core::ExportTerms, sizeof saved_terms_);
    saved_one_line_ = core::ExportOneLine;
  }
  void TearDown() override {
    std::memcpy(core::ExportTerms, saved_terms_, sizeof saved_terms_);
    core::ExportOneLine = saved_one_line_;
    core::MeasureBrowserList.marks.clear();
    core::DataFolder = saved_data_folder_;
    DriveRootTest::TearDown();
  }
  static constexpr const char* kFile = "C:\\m\\Pairs.mdat";
  // Both copies use the size of this array, so core::ExportTerms must hold at least these 20
  // values.
  std::int32_t saved_terms_[20] = {};
  std::int32_t saved_one_line_ = 0;
  std::string saved_data_folder_;
};

TEST_F(ColorMatchingExport, OneLineStyleWritesTheMarkedRecordsAsOneTable) {
  core::ExportTerms[0] = 1;  // numbers and header texts
  core::ExportTerms[1] = core::ExportTerms[2] = 0;
  core::ExportOneLine = 1;
  CColorMatchingData dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureSelectModeId);  // several records marked at once
    d.Click(kMeasureRowButtonFirst + 0);
    d.Click(kMeasureRowButtonFirst + 2);
    // Checking the marks before the export tells a selection failure from an export failure. Rows
    // 0 and 2 are chosen so that a gap lies between them.
    ASSERT_NE(core::MatchFileMarks[0], 0);
    ASSERT_EQ(core::MatchFileMarks[1], 0);
    d.Click(kMatchExportTextId);
    d.Click(ui::IDCANCEL);
  });
  const auto bytes = platform::fs::ReadWholeFile("C:\\Data\\Csv\\EXPORT.txt");
  ASSERT_TRUE(bytes.has_value());
  std::istringstream text(std::string(bytes->begin(), bytes->end()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // One heading line and one line for each marked record; the unmarked second record must leave no
  // line.
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(lines[0].rfind("Number\t", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("1\tCODE-1\t", 0), 0u) << lines[1];
  // The number is the record's place in the file, not a running count: the second data line says
  // 3.
  EXPECT_EQ(lines[2].rfind("3\tCODE-3\t", 0), 0u) << lines[2];
  EXPECT_EQ(prompts.Texts().back(), "File Export Completed.");
  for (const auto& t : prompts.Texts()) EXPECT_EQ(t.find("not available"), std::string::npos) << t;
}

TEST_F(ColorMatchingExport, RightDoubleClickOnTheExportRegionOpensItsHelpPicture) {
  struct Case {
    ui::Point at;
    bool opens;
  };
  // The first two points are opposite corners that still open the help. The other two lie one
  // pixel left of the region (1194) and one pixel below it (556).
  const Case cases[] = {{{1195, 530}, true}, {{1337, 555}, true}, {{1194, 540}, false}, {{1250, 556}, false}};
  for (const Case& c : cases) {
    // Without this, the name left by an opening case would still be there when a case that opens
    // nothing expects an empty one.
    std::memset(core::ExplanationFileName, 0, sizeof core::ExplanationFileName);
    CColorMatchingData dlg;
    int opened = 0;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      if (c.opens)
        testkit::OnNextModal([&](testkit::Driver& help) {
          ++opened;
          help.CloseBox();
        });
      d.RightDoubleClickAt(c.at);
      // Nothing may be left waiting: a script still pending here would mean the click opened no
      // help window.
      EXPECT_EQ(testkit::PendingModalScripts(), 0u);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(opened, c.opens ? 1 : 0) << c.at.x << "," << c.at.y;  // an unexpected one fails the modal guard
    EXPECT_EQ(std::string(core::ExplanationFileName), c.opens ? "EXPORT-1.bmp" : "") << c.at.x << "," << c.at.y;
  }
}

// The writer no control runs: the record in the buffers, one row a geometry, appended.
TEST_F(ColorMatchingExport, CsvRowsAppendTheBufferedRecordsGeometryRows) {
  codec::MeasureSetRecord r{};
  r.id = "ROW-ID";
  codec::Pack(r, core::MeasureDataSetRecordBuffer);
  // TearDown does not cover MatchListItems, so the test keeps and returns it itself.
  std::int8_t saved[10];
  std::memcpy(saved, core::MatchListItems, sizeof saved);
  std::memset(core::MatchListItems, 0, sizeof core::MatchListItems);
  core::MatchListItems[0] = 1;
  CColorMatchingData dlg;
  ASSERT_TRUE(dlg.WriteCsvRows("C:\\m\\rows.csv", 4));
  // The second call on the same path must add to the file; an overwrite would leave five lines
  // instead of ten.
  ASSERT_TRUE(dlg.WriteCsvRows("C:\\m\\rows.csv", 4));
  std::memcpy(core::MatchListItems, saved, sizeof saved);
  const auto bytes = platform::fs::ReadWholeFile("C:\\m\\rows.csv");
  ASSERT_TRUE(bytes.has_value());
  std::istringstream text(std::string(bytes->begin(), bytes->end()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 10u);
  // The index passed counts from 0 and the printed number from 1, so 4 becomes No.5.
  EXPECT_EQ(lines[0].rfind("No.5,ROW-ID,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(",,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[5].rfind("No.5,ROW-ID,", 0), 0u) << lines[5];
}

}  // namespace
}  // namespace gui::readings
