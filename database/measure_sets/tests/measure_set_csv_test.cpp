// Export A and B of marked records and the CSV import that reads Export A back.

#include "database/measure_sets/measure_set_csv.h"

#include <algorithm>
#include <ctime>

#include "core/colour/tristimulus.h"
#include "database/measure_sets/measure_set_list.h"
#include "database/measure_sets/tests/measured_fixture.h"

namespace database::testing {
namespace {

std::tm When() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 27;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  t.tm_wday = 0;
  return t;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class MeasureCsvTest : public MeasuredSetTest {
 protected:
  void Items(const char* on) {
    const char* letters = "ICSLHXGRB";
    for (int k = 0; k < 9; ++k) core::MeasureListItems[k] = std::strchr(on, letters[k]) ? 1 : 0;
  }
};

TEST_F(MeasureCsvTest, ExportAOfOneRecordImportsBackToTheSameRecord) {
  MakeSet(3);
  ASSERT_TRUE(OpenMeasureSetList());
  // The comment holds CR LF and a comma: the export must not split the row.
  std::vector<std::uint8_t> bytes = Bytes(kSet);
  codec::MeasureSetRecord r = Record(1);
  r.comment = "two\r\nlines, one comma";
  codec::Pack(r, std::span(bytes).subspan(codec::set::kSize, codec::set::kSize));
  Put(kSet, bytes);
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[1] = core::kMarkHit;  // a hit that is not selected is exported
  Items("ICX");
  std::filesystem::create_directories(Host("C:\\out\\Run"));
  const std::string csv = ExportMeasureSet('A', "C:\\out\\Run", When());
  ASSERT_EQ(csv, "C:\\out\\Run\\CSV\\Run20261227_090507.csv");
  const auto text = Bytes(csv);
  const auto lines = Lines(std::string(text.begin(), text.end()));
  ASSERT_EQ(lines.size(), 3u + 1u + 6u);
  EXPECT_EQ(lines[0], "Run,Sun Dec 27 09:05:07 2026");
  EXPECT_EQ(lines[1], "A,2");
  EXPECT_EQ(lines[3].substr(0, 36), "No.,ID,COMMENT,Angle,S_G,S_i,S_a,G,4");
  EXPECT_EQ(lines[4].substr(0, 37), "No.2,S02,two  lines; one comma, -15.0");
  EXPECT_EQ(lines[5].substr(0, 30), ",,,  15.0, 1.00, 1.25, 1.50, 3");
  EXPECT_FALSE(platform::fs::FolderExists("C:\\out\\Run\\BMP"));
  const auto shown = Shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Export Finished"), shown.end());
  EXPECT_EQ(core::SettingsBlock.DialogOptionBytes[5], 1);

  // The import appends one record: same ID and comment (as exported), texture values and
  // spectra to the printed decimals, and the colour computed from those spectra.
  ASSERT_EQ(ImportMeasureSetCsv(csv), 0);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 4);
  EXPECT_EQ(core::MeasureSetMarks[4], core::kMarkSelected);
  EXPECT_EQ(core::MeasureSetMarks[1], core::kMarkNone);
  const codec::MeasureSetRecord back = Stored(3);
  EXPECT_EQ(back.id, "S02");
  EXPECT_EQ(back.comment, "two  lines; one comma");
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(back.texture[k], r.texture[k], 0.005) << k;
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_NEAR(back.spectra[g][b], r.spectra[g][b], 0.000005) << g << " " << b;
  double s[31];
  for (int b = 0; b < 31; ++b) s[b] = back.spectra[2][b];
  EXPECT_NEAR(back.lab[2][1], core::SpectrumToLab(s)[1], 1e-3);
  EXPECT_EQ(back.instrument, 0);
}

TEST_F(MeasureCsvTest, ExportRefusesWithoutMarksAndCopiesImagesWithItemB) {
  MakeSet(2);
  ASSERT_TRUE(OpenMeasureSetList());
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[2] = core::kMarkSelected;  // the free position is no record
  EXPECT_EQ(ExportMeasureSet('A', "C:\\out", When()), "");
  EXPECT_EQ(Shown().back(), "Please select measure data");
  EXPECT_FALSE(platform::fs::FolderExists("C:\\out\\CSV"));

  core::MeasureSetMarks[0] = core::kMarkSelected;
  core::MeasureSetMarks[1] = core::kMarkSelected;
  Items("B");
  std::filesystem::create_directories(Host("C:\\out"));
  const std::string csv = ExportMeasureSet('A', "C:\\out", When());
  ASSERT_FALSE(csv.empty());
  // Numbered from 1, without the stored names' dot.
  EXPECT_EQ(PictureWidth("C:\\out\\BMP\\BMP20261227_090507\\IMD_out_00001_M.bmp"), 1);
  EXPECT_EQ(PictureWidth("C:\\out\\BMP\\BMP20261227_090507\\IMD_out_00002_M.bmp"), 2);
  // With every item off each record has a header of "No." and ",Angle" and a row per geometry.
  const auto text = Bytes(csv);
  const auto lines = Lines(std::string(text.begin(), text.end()));
  ASSERT_EQ(lines.size(), 3u + 2u * 7u);
  EXPECT_EQ(lines[3], "No.,Angle");
  EXPECT_EQ(lines[4], "No.1, -15.0");
  EXPECT_EQ(lines[5], ",  15.0");
  EXPECT_EQ(lines[10], "No.,Angle");
}

TEST_F(MeasureCsvTest, ExportBWritesOneHeaderAndOneLinePerRecord) {
  MakeSet(2);
  ASSERT_TRUE(OpenMeasureSetList());
  ToggleMeasureSelectMode();
  SelectAllMeasureRecords();
  Items("ICR");
  const std::string text = MeasureSetExportText('B', "N", When());
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 3u + 1u + 2u);
  EXPECT_EQ(lines[3], "No.,ID,COMMENT,S_G15,S_i15,S_a15,S_G45,S_i45,S_a45,S_G75,S_i75,S_a75,G,20G,60G,85G,H");
  EXPECT_EQ(lines[5],
            "No.2,S02,comment 2, 1.00, 1.25, 1.50, 1.75, 2.00, 2.25, 2.50, 2.75, 3.00, 3.25, 0.00, 0.00, 0.00, 0.00");
}

TEST_F(MeasureCsvTest, MatchListRowsFollowTheListsOwnSwitches) {
  MakeSet(2);
  ASSERT_TRUE(OpenMeasureSetList());
  ASSERT_EQ(core::AccessMeasureDataSet(core::kMeasureDataRead, 1), 0);
  // The comment without the ID, the sparkle group, and RGB without XYZ.
  const std::int8_t on[10] = {0, 1, 1, 0, 0, 0, 1, 0, 0, 0};
  std::copy(std::begin(on), std::end(on), core::MatchListItems);
  const auto lines = Lines(MatchListGeometryRows(1));
  ASSERT_EQ(lines.size(), 6u);  // no header, no blocks
  EXPECT_TRUE(lines[0].starts_with("No.2,comment 2, -15.0,,,,,")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with(",,  15.0, 1.00, 1.25, 1.50, 3.25,")) << lines[1];
  for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 9) << line;
  // The spectrum alone: 31 bands in percent after the angle.
  const std::int8_t spectrum[10] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  std::copy(std::begin(spectrum), std::end(spectrum), core::MatchListItems);
  const auto bands = Lines(MatchListGeometryRows(1));
  EXPECT_EQ(std::count(bands[2].begin(), bands[2].end(), ','), 32);
  EXPECT_TRUE(bands[2].starts_with(",  25.0, 17.200, 17.300,")) << bands[2];
}

TEST(MeasureCsvText, TextToDoubleReadsOnlyALeadingDecimalNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  12.5abc", 12.5}, {"-3", -3.0}, {".5", 0.5},  {"7.", 7.0},   {"1e2", 100.0}, {"2e", 2.0},
      {"", 0.0},           {"x1", 0.0},  {"nan", 0.0}, {"-inf", 0.0}, {"0x10", 0.0},  {"1e999", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToDouble(c.text), c.value) << c.text;
}

TEST_F(MeasureCsvTest, ImportReadsGroupsOfSixAndStopsAtTheListsCapacity) {
  MakeSet(1);
  ASSERT_TRUE(OpenMeasureSetList());
  std::string csv = "x\r\ny\r\n\r\nNo.,ID,COMMENT,Angle,400nm,410nm\r\n";
  for (int rec = 0; rec < 2; ++rec)
    for (int g = 0; g < 6; ++g)
      csv += (g == 0 ? "No.7,R" + std::to_string(rec) + ",c" : std::string(",,")) + ",15.0," + std::to_string(10 + g) +
             ",20\r\n";
  csv += "No.9,LEFT,over\r\n";  // a last group of fewer than six lines is ignored
  Put("C:\\in\\Batch.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
  Picture("C:\\in\\IMD_Batch_00007_M.bmp", 17);
  Picture(ImagePath(2, 3), 5);  // a stale "_S45" at a position the import fills
  ASSERT_EQ(ImportMeasureSetCsv("C:\\in\\Batch.csv"), 0);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 3);
  EXPECT_EQ(Stored(1).id, "R0");
  EXPECT_EQ(Stored(2).id, "R1");
  EXPECT_FLOAT_EQ(Stored(2).spectra[5][0], 0.15f);
  EXPECT_FLOAT_EQ(Stored(2).spectra[5][1], 0.20f);
  EXPECT_EQ(Stored(2).spectra[6][0], 0.0f);
  EXPECT_EQ(PictureWidth(ImagePath(1, 1)), 17);
  EXPECT_EQ(PictureWidth(ImagePath(2, 1)), 17);
  EXPECT_FALSE(platform::fs::FileExists(ImagePath(2, 3)));
  // Companions that exist are extended with empty records.
  EXPECT_EQ(SizeOf(core::CompanionPath(kSet, "mdat5")), 3u * codec::gonio::kSize);

  // A set at 19,999 records takes one more and reports the rest.
  Zeros(kSet, codec::set::kSize, 19999);
  core::AccessMeasureDataSet(core::kMeasureDataCount, 0);
  ASSERT_EQ(ImportMeasureSetCsv("C:\\in\\Batch.csv"), 0);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 20000);
  EXPECT_NE(Shown().back().find("full"), std::string::npos);

  const std::string bad = "a\r\nb\r\nc\r\nNo.,X,Y\r\n";
  Put("C:\\in\\Bad.csv", std::vector<std::uint8_t>(bad.begin(), bad.end()));
  EXPECT_EQ(ImportMeasureSetCsv("C:\\in\\Bad.csv"), -1);
  EXPECT_EQ(ImportMeasureSetCsv("C:\\in\\Missing.csv"), -1);
  EXPECT_EQ(Shown().back(), "Can not open csv file C:\\in\\Missing.csv");
}

}  // namespace
}  // namespace database::testing
