// Import on the measure-and-formulation list, run headless: the file's groups join the list
// as new records on its last page.

#include <gtest/gtest.h>

#include <vector>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/color_matching_dialog.h"
#include "gui/readings/measure_data_dialog.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace codec = core::measure_codec;
using platform::text::Format;

using ColourMatchingImportTest = testing::DriveRootTest;

// Starts from a file with one record, imports a CSV of twelve groups through the dialog, and
// checks the list state, the drawn page and the stored file. A cancelled pick comes first, to show
// that it leaves count and select mode alone.
TEST_F(ColourMatchingImportTest, AppendsTheFilesGroupsOnTheLastPage) {
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.InstrumentBandCount = 31;
  // The colour settings the row's flake pictures are computed under.
  core::SettingsBlock.IlluminantIndexSetting = -1;
  // 400 to 700 in steps of 10 gives 31 bands, which must agree with InstrumentBandCount and with
  // the CSV columns below.
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  for (int g = 0; g < 6; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    // Detection falls from 30 degrees at geometry 0 to -45 at geometry 5.
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 30.0f - 15.0f * static_cast<float>(g);
  }
  const std::string file = "C:\\m\\Pairs.mdat";
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  std::filesystem::create_directories(platform::fs::HostPath("C:\\m"));
  // One record is 41200 bytes, so this file holds exactly one.
  std::vector<std::uint8_t> bytes(41200, 0);
  codec::PutText("FIRST", bytes, 0, 64);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(file, bytes));
  // Twelve groups: the list grows from 1 to 13 records and moves to its second page.
  std::string csv = "a\r\nb\r\n\r\nNo.,ID,COMMENT,Angle";
  for (int b = 0; b < 31; ++b) csv += Format(",%dnm", 400 + 10 * b);
  csv += "\r\n";
  for (int n = 1; n <= 12; ++n)
    for (int g = 0; g < 6; ++g) {
      // A group's first row fills number, ID and comment. The other five start with two commas,
      // and the comma before the angle closes the third empty column, so the angle stays in column
      // four.
      csv += g == 0 ? Format("No.%d,CSV-%02d,imported", n, n) : std::string(",,");
      csv += ", 15.0";
      // Values are percentages and stay positive: the lowest is 20 + 2 - 15 = 7 (group 1, band 0,
      // geometry 5), the highest 20 + 24 + 36 = 80.
      for (int b = 0; b < 31; ++b) csv += Format(",%7.3f", 20.0 + 2.0 * n + 1.2 * b - 3.0 * g);
      csv += "\r\n";
    }
  ASSERT_TRUE(platform::fs::WriteFileAtomically("C:\\m\\Batch.csv", std::vector<std::uint8_t>(csv.begin(), csv.end())));

  CColorMatchingData dlg;
  testkit::Prompts prompts;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Set to 1 so that both outcomes show: the cancelled pick must keep it, the finished import
    // must return it to 0.
    core::MatchListSelectMode = 1;
    prompts.AnswerFile(std::nullopt);  // a cancelled pick imports nothing
    d.Click(kMeasureImportId);
    EXPECT_EQ(core::MeasureDataRecordCount, 1);
    EXPECT_EQ(core::MatchListSelectMode, 1);
    // The answer is queued before the click because the file question is asked while the click is
    // handled.
    prompts.AnswerFile("C:\\m\\Batch.csv");
    d.Click(kMeasureImportId);
    EXPECT_EQ(core::MeasureDataRecordCount, 13);
    EXPECT_EQ(core::MatchListSelectMode, 0);
    EXPECT_EQ(core::MatchFileMarks[13], core::kMarkSelected);
    int low = 0, high = 0;
    d.Get<ui::ScrollBar>(kMeasureScrollBarId).GetScrollRange(&low, &high);
    // The last page begins at 10 and its tenth row is 9 further on, so the range ends at 19
    // although the last record has index 12.
    EXPECT_EQ(high, 10 + 9);
    EXPECT_EQ(core::MatchListTop, 10);
    ASSERT_TRUE(d.Screenshot("measure_formulation_import.png"));
    // The first row of the page is record 11: its target is pictured, its empty trial is not.
    gfx::Image shot;
    ASSERT_TRUE(shot.Load(testkit::ScreenshotDir() / "measure_formulation_import.png"));
    const ui::Window row = d.Control(kMeasureRowBoxFirst);
    const ui::Rect r = row.GetWindowRect();
    ui::Point at{r.left, r.top};
    // The row's rectangle is in screen coordinates, while the screenshot's pixels are addressed
    // from the window's client corner.
    row.GetTopLevel().ScreenToClient(&at);
    EXPECT_NE(shot.GetPixel(at.x + 30, at.y + 30), gfx::RGB(0, 0, 0));
    EXPECT_EQ(shot.GetPixel(at.x + 75, at.y + 30), gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts.Texts().empty());
  const auto stored = platform::fs::ReadWholeFile(file).value_or(std::vector<std::uint8_t>{});
  // The old record plus twelve new ones; a file rewritten with the imported groups alone would be
  // one record short.
  ASSERT_EQ(stored.size(), 13u * 41200u);
  codec::MeasureFormulationSummary m;
  // Index 12 is the thirteenth record, the last group of the CSV.
  codec::Unpack(std::span(stored).subspan(12 * 41200, 41200), m);
  EXPECT_EQ(m.name, "CSV-12");
  // Geometry 0, band 30 of group 12 was written as 80.000 percent and must be stored as the
  // fraction 0.8; the tolerance allows for float rounding.
  EXPECT_NEAR(m.target[0][30], (20.0 + 24.0 + 36.0) / 100.0, 5e-7);
}

}  // namespace
}  // namespace gui::readings
