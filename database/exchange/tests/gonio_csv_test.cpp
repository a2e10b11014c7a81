/*
 * Writes a measured side as a goniometer CSV block, reads it back plain or edited, and checks what
 * reaches the global side arrays, the settings block and the settings file. All of it goes through
 * GonioMeasurementCsv, whose first argument picks the operation: a whole write or read in one
 * call, or the separate open, block, load and close steps, which must come in that order. Most
 * edited files start from the fixture's own output, taken apart into lines and cells and joined
 * again. Where a file disagrees with the current settings the read asks a question, so the answer
 * has to be queued before the read.
 */
#include "database/exchange/gonio_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/measure_geometry.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"
#include "database/exchange/tests/csv_exchange_fixture.h"
#include "platform/text/text.h"

namespace database {
namespace {

using platform::prompt::IDNO;
using platform::prompt::IDYES;
using testing::CsvExchangeTest;

// The three questions are compared letter for letter. They stand for a file whose parameters
// differ from the settings, one with goniometer angles, and one with no angle columns.
constexpr const char* kNotSame = "Measure Parameter is not same Current Settings. Do you want over write Measure data?";
constexpr const char* kRudu = "Measure Parameter is RUDU. Do you want over write data to Current Normal Parameter?";
constexpr const char* kNotRegistered = "Measure Parameter was not Registered before. Do you want over write?";

// Expects every line, the last one too, to end in CRLF. An empty line is kept as an entry:
// "a\r\n\r\n" gives "a" and "", which is how the block's closing line is counted.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
// The inverse of SplitLines: joining unedited lines gives back the same bytes, so a test changes
// only what it edits.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}
// Keeps empty cells, so a cell's index stays its column number: "a,,b" gives three cells, a
// trailing comma adds an empty last one, and an empty line gives a single empty cell. At the last
// cell the length computed from npos is cut to the end of the line by substr. Quotes have no
// special meaning.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}
std::string JoinCells(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
  return line;
}

// Side 0 starts with three geometries whose values can be told apart by row, and the working
// geometry and kinds in the settings match them. An unedited file therefore agrees with the
// settings, and each test brings in just the difference it is about.
class GonioCsvTest : public CsvExchangeTest {
 protected:
  void SetUp() override {
    CsvExchangeTest::SetUp();
    // The side arrays are global, so values left by an earlier test would otherwise show up in the
    // written block.
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideRowTime, 0, sizeof core::SideRowTime);
    std::memset(core::SideEffectValues, 0, sizeof core::SideEffectValues);
    std::memset(core::SideSampleName, 0, sizeof core::SideSampleName);
    std::memset(core::SideFilled, 0, sizeof core::SideFilled);
    auto& g = core::SettingsBlock.WorkingGeometry;
    // The columns are incidence theta and phi, then detection theta and phi.
    const float rows[3][4] = {{-45, 0, 30, 0}, {-45, 0, 0, 0}, {-45, 90, -65, 180}};
    // In the file a kind appears as the four flags Measure, CCM, Graph-Ref and Graph-Lab: 8 is
    // written as 1,1,1,1, 2 as 1,1,0,0 and 5 as 1,0,0,1.
    const std::int32_t kinds[3] = {8, 2, 5};
    for (int r = 0; r < 3; ++r) {
      g.IncidenceTheta[r] = rows[r][0];
      g.IncidencePhi[r] = rows[r][1];
      g.DetectionTheta[r] = rows[r][2];
      g.DetectionPhi[r] = rows[r][3];
      core::SettingsBlock.GeometryKinds[r] = kinds[r];
      platform::text::CopyToField("10:00:0" + std::to_string(r), core::SideRowTime[0][r]);
      // Every band and row gets its own value, so a shift shows at once: row 1 at 700 nm is 0.5 +
      // 0.030 - 0.1 = 0.43.
      for (int b = 0; b < 31; ++b) core::SideSpectra[0][r][core::kSideBand400 + b] = 0.5 + 0.001 * b - 0.1 * r;
      core::SideSpectra[0][r][0] = 0.99;  // 390 nm, outside the settings' range
    }
    // This is the storage order, with C* and h (2.7, 123.4) before u' and v' (0.2, 0.4567). The
    // file has the two pairs the other way round.
    const double colours[12] = {41.25, 43.5, 45.75, 0.3125, 0.3333, 71.75, -1.5, 2.25, 2.7, 123.4, 0.2, 0.4567};
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < 12; ++i) core::SideColourValues[0][r][i] = colours[i] + r;
    for (int i = 0; i < 10; ++i) core::SideEffectValues[0].texture_values[i] = static_cast<float>(i + 1);
    // 400 to 700 nm in steps of 10 gives 300 / 10 + 1 = 31 bands.
    core::MeasureConditions.InstrumentBandCount2 = 31;

    const char* cells[7][4] = {{"CODE NAME:", "Blue 1", "PIGMENT:", "PB15"},
                               {"OPERATOR:", "Kim", "COMMENT:", "ok"},
                               {"DATE:", "2026/12/27", "SPECTRO DEVICE:", "X"},
                               {"WAVE LENGTH FROM:", "400nm", "", ""},
                               {"WAVE LENGTH TO:", "700nm", "", ""},
                               {"WAVE LENGTH INTERVAL:", " 10nm", "", ""},
                               {"OPTION UNIT:", "", "", ""}};
    for (int l = 0; l < 7; ++l)
      for (int c = 0; c < 4; ++c) header_[l][c] = cells[l][c];
    path_ = core::DataFolder + "\\Csv\\gonio.csv";
    // The settings file starts at full size and all zero, so a saved step of 0 later means that
    // the read did not save its settings.
    WriteFile(SettingsFile(), std::string(core::kSettingsBlockSize, '\0'));
  }

  // Returns the bytes on disk, not a text built in memory. EXPECT is used because ASSERT cannot
  // return from a function that has a value.
  std::string Written() {
    EXPECT_EQ(GonioMeasurementCsv(kGonioCsvWrite, 0, header_, path_), GonioCsvResult::kDone);
    return TextOf(path_);
  }
  // Clears side 0 as an unread side.
  void ClearSide() {
    // The geometry and kinds in the settings stay as they are, since the next read compares the
    // file with them.
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideRowTime, 0, sizeof core::SideRowTime);
    std::memset(core::SideEffectValues, 0, sizeof core::SideEffectValues);
  }
  // Replaces the whole file, then opens and loads it into side 0 in one call.
  GonioCsvResult Read(const std::string& text) {
    WriteFile(path_, text);
    return GonioMeasurementCsv(kGonioCsvRead, 0, header_, path_);
  }
  std::string SettingsFile() const { return core::DataFolder + "\\WorkData\\OCdata.dat"; }
  // The range step as saved in the settings file.
  std::int32_t SavedStep() const {
    const std::string bytes = TextOf(SettingsFile());
    std::int32_t step = 0;
    // The step takes the four bytes from 0x868, so the file must hold at least 0x86C. A shorter or
    // missing value reads as 0, the same as never saved.
    if (bytes.size() >= 0x86C) std::memcpy(&step, bytes.data() + 0x868, sizeof step);
    return step;
  }

  // Passed with every call, so a test can change a cell between two writes to give the second
  // block its own header.
  GonioHeaderTable header_{};
  std::string path_;
};

TEST_F(GonioCsvTest, WrittenBlockLayout) {
  const std::vector<std::string> lines = SplitLines(Written());
  ASSERT_EQ(lines.size(), 12u);  // 7 header lines, the column line, 3 rows, the empty line
  EXPECT_EQ(lines[0], "CODE NAME:,Blue 1,PIGMENT:,PB15,,,,,,,,,,,,,,");
  EXPECT_EQ(lines[6], "OPTION UNIT:,,,,,,,,,,,,,,,,,");
  std::string column =
      "Number,Time,Theta-In,Phai-In,Theta-Out,Phai-Out,ILMNT,RCV,TILT,ROT,Measure,CCM,Graph-Ref,Graph-Lab,Filter,X,Y,"
      "Z,x,y,L*,a*,b*,u',v',C*,h";
  // The headings follow the range, one per band, and come before the texture columns.
  for (int nm = 400; nm <= 700; nm += 10) column += "," + std::to_string(nm) + "nm";
  column += ",S_G_S15,S_a_S15,S_i_S15,S_G_S45,S_a_S45,S_i_S45,S_G_S75,S_a_S75,S_i_S75,G,Gloss";
  EXPECT_EQ(lines[7], column);

  // The angles go to the Theta and Phai columns while the four goniometer columns hold dashes.
  // After b* come u' and v', then C* and h, unlike the storage order. The spectrum starts at
  // 0.50000, the 400 nm value; the 0.99 stored for 390 nm must not appear.
  const std::string row0_start =
      "1,10:00:00, -45.0,   0.0,  30.0,   0.0,------,------,------,------,1,1,1,1,----------,   41.25,   43.50,   "
      "45.75,0.3125,0.3333,   71.75,   -1.50,    2.25,0.2000,0.4567,    2.70,  123.40,  0.50000,  0.50100,";
  EXPECT_EQ(lines[8].substr(0, row0_start.size()), row0_start);
  // The texture values follow the spectrum of row 0 only, S_G, S_a, S_i per angle.
  const std::string texture = ",  0.53000, 1.0, 3.0, 2.0, 4.0, 6.0, 5.0, 7.0, 9.0, 8.0,10.0";
  EXPECT_EQ(lines[8].substr(lines[8].size() - texture.size()), texture);
  const std::string row1 = "2,10:00:01, -45.0,   0.0,   0.0,   0.0,------,------,------,------,1,1,0,0,-";
  EXPECT_EQ(lines[9].substr(0, row1.size()), row1);
  // The 700 nm value ends the line, which shows that row 1 has no texture cells.
  EXPECT_EQ(lines[9].substr(lines[9].size() - 10), ",  0.43000");
  const std::string row2 = "3,10:00:02, -45.0,  90.0, -65.0, 180.0,------,------,------,------,1,0,0,1,-";
  EXPECT_EQ(lines[10].substr(0, row2.size()), row2);
  EXPECT_EQ(lines[11], "");
}

TEST_F(GonioCsvTest, RoundTripLoadsWithoutAQuestion) {
  const std::string text = Written();
  // Without this the checks below could pass on values still in memory from before the write.
  ClearSide();
  ASSERT_EQ(Read(text), GonioCsvResult::kDone);
  EXPECT_TRUE(prompter_->Records().empty());

  EXPECT_STREQ(core::SideSampleName[0], "Blue 1");
  EXPECT_STREQ(core::SidePigment[0], "PB15");
  EXPECT_STREQ(core::SideOperator[0], "Kim");
  EXPECT_STREQ(core::SideComment[0], "ok");
  EXPECT_STREQ(core::SideDate[0], "2026/12/27");
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(platform::text::FromField(core::SideRowTime[0][r]), "10:00:0" + std::to_string(r));
    // None of these has more decimals than its column prints, 0.3333 in four and 2.25 in two, so
    // the text loses nothing and the values can be compared closely.
    const double colours[12] = {41.25, 43.5, 45.75, 0.3125, 0.3333, 71.75, -1.5, 2.25, 2.7, 123.4, 0.2, 0.4567};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(core::SideColourValues[0][r][i], colours[i] + r) << r << " " << i;
    for (int b = 0; b < 31; ++b)
      EXPECT_NEAR(core::SideSpectra[0][r][core::kSideBand400 + b], 0.5 + 0.001 * b - 0.1 * r, 1e-9) << b;
    EXPECT_EQ(core::SideSpectra[0][r][0], 0.0) << "a 400 nm file has no 390 nm value";
  }
  // The block's trailing empty line is a fourth, all-zero row.
  EXPECT_EQ(core::MeasureConditions.MeasuredGeometryCount, 4);
  EXPECT_STREQ(core::SideRowTime[0][3], "");
  EXPECT_EQ(core::SideSpectra[0][3][0], 0.0);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[2], -65.0f);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[2], 5);
  EXPECT_EQ(core::MeasureConditions.InstrumentBandCount2, 31);
  // Texture values are written, never read back.
  EXPECT_EQ(core::SideEffectValues[0].texture_values[0], 0.0f);
  EXPECT_EQ(core::SideFilled[0], 1);
  // The file began with 0 here, so 10 shows that a read without a question saves the settings too.
  EXPECT_EQ(SavedStep(), 10);
}

// The sides keep the goniometer's bands from 390 nm whatever range a file has: a 390 nm
// column goes to band 0 and back out under its own heading.
TEST_F(GonioCsvTest, A390NanometreRangeKeepsEveryBandInItsPlace) {
  // Start, band count and header cell must change together: 390 to 700 nm in steps of 10 is 310 /
  // 10 + 1 = 32 bands.
  core::SettingsBlock.WavelengthRange[0] = 390;
  core::MeasureConditions.InstrumentBandCount2 = 32;
  header_[3][1] = "390nm";
  const std::vector<std::string> lines = SplitLines(Written());
  ASSERT_GE(lines.size(), 9u);
  EXPECT_NE(lines[7].find(",h,390nm,400nm,"), std::string::npos);
  EXPECT_NE(lines[8].find(",  0.99000,  0.50000,  0.50100,"), std::string::npos) << lines[8];
  ClearSide();
  ASSERT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDone);
  EXPECT_EQ(core::SideSpectra[0][0][0], 0.99);
  EXPECT_NEAR(core::SideSpectra[0][0][core::kSideBand400], 0.5, 1e-9);
  // Band 31 is (700 - 390) / 10, and row 2 holds 0.33 there.
  EXPECT_NEAR(core::SideSpectra[0][2][31], 0.5 + 0.030 - 0.2, 1e-9);  // 700 nm
}

TEST_F(GonioCsvTest, OpsTwoAndFourSplitTheRead) {
  WriteFile(path_, Written());
  ClearSide();
  // Opening and loading are separate calls and the file stays open between them. The side is
  // chosen at the load, so a block written from side 0 can go into side 1.
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvOpenRead, 0, header_, path_), GonioCsvResult::kDone);
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvLoad, 1, header_, path_), GonioCsvResult::kDone);
  EXPECT_EQ(core::SideFilled[1], 1);
  EXPECT_STREQ(core::SideSampleName[1], "Blue 1");
  // The load closed the file.
  EXPECT_EQ(GonioMeasurementCsv(kGonioCsvLoad, 1, header_, path_), GonioCsvResult::kFailed);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Can't Open Target !!"});
}

TEST_F(GonioCsvTest, AStepThatDiffersAsksAndNoChangesNothing) {
  std::vector<std::string> lines = SplitLines(Written());
  // Only the header's interval changes; the 10 nm columns stay. That is enough to make the file
  // differ from the settings.
  lines[5] = "WAVE LENGTH INTERVAL:,20nm";
  core::SettingsBlock.WorkingGeometry.IncidenceTheta[5] = 0;
  prompter_->QueueAnswer(IDNO);
  EXPECT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDeclined);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{kNotSame});
  // After No the settings, the side and the settings file must all be as before, so the question
  // has to come before the first store.
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[2], 10);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[2], -65.0f);
  EXPECT_EQ(core::SideFilled[0], 0);
  EXPECT_STREQ(core::SideSampleName[0], "");
  EXPECT_EQ(SavedStep(), 0);

  prompter_->Clear();
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDone);
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[2], 20);
  // With the new step the range holds 300 / 20 + 1 = 16 bands.
  EXPECT_EQ(core::MeasureConditions.InstrumentBandCount2, 16);
  EXPECT_EQ(SavedStep(), 20);
}

TEST_F(GonioCsvTest, GoniometerAnglesAlwaysAskAndAreConverted) {
  std::vector<std::string> lines = SplitLines(Written());
  for (std::size_t i = 7; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> cells = SplitCells(lines[i]);
    // Cells 6 to 9 are the goniometer columns. Dropping them and renaming cells 2 to 5 leaves a
    // file with goniometer angles alone; the heading and the rows lose the same cells, so the
    // later columns still line up.
    cells.erase(cells.begin() + 6, cells.begin() + 10);  // no normal-angle columns
    if (i == 7) {
      cells[2] = "ILMNT", cells[3] = "RCV", cells[4] = "TILT", cells[5] = "ROT";
    } else {
      cells[2] = "  45.0", cells[3] = "  15.0", cells[4] = "   0.0", cells[5] = "   0.0";
    }
    lines[i] = JoinCells(cells);
  }
  prompter_->QueueAnswer(IDNO);
  EXPECT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDeclined);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{kRudu});

  // Refusing once is not remembered: the same file asks again, so a second answer is queued.
  prompter_->QueueAnswer(IDYES);
  ASSERT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDone);
  const float rudu[4] = {45, 15, 0, 0};
  float normal[4] = {};
  // The expected angles come from the same conversion the program offers. The result has the order
  // of the fixture's rows, so entry 0 is the incidence theta and entry 2 the detection theta.
  core::ConvertGonioAngles(1, rudu, normal);
  const auto& g = core::SettingsBlock.WorkingGeometry;
  EXPECT_EQ(g.IncidenceTheta[1], normal[0]);
  EXPECT_EQ(g.DetectionTheta[1], normal[2]);
  // The kind still comes from the flag columns: 1,0,0,1 in row 2 reads as 5.
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[2], 5);
}

TEST_F(GonioCsvTest, NoGeometryFileAsksAndKeepsTheAngles) {
  std::vector<std::string> lines = SplitLines(Written());
  for (std::size_t i = 7; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> cells = SplitCells(lines[i]);
    // Removes all eight angle columns, so Measure follows directly after Time.
    cells.erase(cells.begin() + 2, cells.begin() + 10);
    lines[i] = JoinCells(cells);
  }
  // This kind and the angle below are set to values the original rows do not have. Afterwards the
  // kind must be the file's 2, while the angle must still be 15.
  core::SettingsBlock.GeometryKinds[1] = 1;
  core::SettingsBlock.WorkingGeometry.DetectionTheta[0] = 15;
  prompter_->QueueAnswer(IDYES);
  ASSERT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDone);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{kNotRegistered});
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[0], 15.0f);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[1], 2);
  // Row 1 at 400 nm is 0.5 - 0.1. Finding it shows that the spectrum is located correctly although
  // it now starts eight cells earlier.
  EXPECT_NEAR(core::SideSpectra[0][1][core::kSideBand400], 0.4, 1e-9);
}

TEST_F(GonioCsvTest, FlagsWithoutMeasureKeepTheStoredCode) {
  std::vector<std::string> lines = SplitLines(Written());
  std::vector<std::string> cells = SplitCells(lines[9]);
  // Cells 10 to 13 are Measure, CCM, Graph-Ref and Graph-Lab. With Measure at 0 the other flags
  // give no kind to store, so row 1 keeps its 2 even after Yes.
  cells[10] = "0", cells[11] = "1", cells[12] = "0", cells[13] = "0";
  lines[9] = JoinCells(cells);
  prompter_->QueueAnswer(IDYES);  // compared as code 0, so the file differs
  ASSERT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDone);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{kNotSame});
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[1], 2);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[0], 8);
}

TEST_F(GonioCsvTest, ZeroXCellComputesTheColourValues) {
  std::vector<std::string> lines = SplitLines(Written());
  std::vector<std::string> cells = SplitCells(lines[10]);
  // Cell 15 is X. A zero there makes the read work out the row's colour values from its spectrum
  // instead of taking them from the file.
  cells[15] = "0";
  lines[10] = JoinCells(cells);
  ASSERT_EQ(Read(JoinLines(lines)), GonioCsvResult::kDone);
  core::ColourTriple xyz{}, lab{}, lch{}, luv{};
  // The span starts at 400 nm, so the extra 390 nm band stays out of the sum.
  core::SpectrumToXYZ({&core::SideSpectra[0][2][core::kSideBand400], 31}, xyz, core::kIlluminantCurrent,
                      core::kObserverCurrent);
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  core::LabToLCh(lab, lch);
  core::XYZToLuv(xyz, luv, core::kIlluminantCurrent, core::kObserverCurrent);
  const double* c = core::SideColourValues[0][2];
  // Makes sure that the comparisons below are not between two sets of zeros.
  EXPECT_GT(xyz[1], 10.0);
  EXPECT_DOUBLE_EQ(c[core::kSideY], xyz[1]);
  EXPECT_DOUBLE_EQ(c[core::kSideSmallX], xyz[0] / (xyz[0] + xyz[1] + xyz[2]));
  EXPECT_DOUBLE_EQ(c[core::kSideL], lab[0]);
  EXPECT_DOUBLE_EQ(c[core::kSideC], lch[1]);
  EXPECT_DOUBLE_EQ(c[core::kSideH], lch[2]);
  EXPECT_DOUBLE_EQ(c[core::kSideV], luv[2]);
}

TEST_F(GonioCsvTest, MalformedFilesAreRefusedBeforeAnythingIsStored) {
  const std::vector<std::string> good = SplitLines(Written());
  auto edited = [&](int line, int cell, const std::string& value) {
    std::vector<std::string> lines = good;
    std::vector<std::string> cells = SplitCells(lines[line]);
    cells[cell] = value;
    lines[line] = JoinCells(cells);
    return JoinLines(lines);
  };
  auto replaced = [&](int line, const std::string& value) {
    std::vector<std::string> lines = good;
    lines[line] = value;
    return JoinLines(lines);
  };
  std::vector<std::string> short_row = good;
  const std::vector<std::string> row_cells = SplitCells(good[9]);
  // 27 cells come before the spectrum, so a row cut to 40 cells keeps 13 of its 31 bands.
  short_row[9] = JoinCells(std::vector<std::string>(row_cells.begin(), row_cells.begin() + 40));
  std::vector<std::string> wide_row = good;
  // The row has 27 + 31 = 58 cells, and 80 more commas take it to 138.
  wide_row[9] += std::string(80, ',');
  std::vector<std::string> below_bands = good;
  // 380 to 680 nm is still 31 bands, so the count is acceptable and the start below 390 nm is the
  // reason for the refusal.
  below_bands[3] = "WAVE LENGTH FROM:,380nm";
  below_bands[4] = "WAVE LENGTH TO:,680nm";
  // The seven header lines and the column line stay, followed by 5001 copies of the first row and
  // the closing empty line.
  std::vector<std::string> many = std::vector<std::string>(good.begin(), good.begin() + 8);
  many.insert(many.end(), 5001, good[8]);
  many.push_back("");
  const std::string many_rows = JoinLines(many);

  // Several cases sit just past a rule: flags are 0 or 1, the step must be positive, and 400 to
  // 800 nm makes 400 / 10 + 1 = 41 bands.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated", JoinLines(std::vector<std::string>(good.begin(), good.begin() + 7))},
      {"short row", JoinLines(short_row)},
      {"non-numeric spectrum", edited(8, 30, "abc")},
      {"non-numeric angle", edited(9, 2, "x")},
      {"non-numeric colour", edited(9, 16, "1.2.3")},
      {"flag 2", edited(9, 10, "2")},
      {"step 0", replaced(5, "WAVE LENGTH INTERVAL:,0nm")},
      {"negative step", replaced(5, "WAVE LENGTH INTERVAL:,-10nm")},
      {"end before start", replaced(4, "WAVE LENGTH TO:,300nm")},
      {"41 bands", replaced(4, "WAVE LENGTH TO:,800nm")},
      {"31 bands below the goniometer's first", JoinLines(below_bands)},
      {"non-numeric wavelength", replaced(3, "WAVE LENGTH FROM:,abc")},
      {"100,000 characters", edited(8, 1, std::string(100000, 'x'))},
      {"unknown columns", ""},
      {"101 cells", JoinLines(wide_row)},
      {"5001 rows", many_rows},
  };
  for (const auto& c : cases) {
    prompter_->Clear();
    std::string text = c.text;
    // This case has no text in the table and is built here: renaming Theta-In and ILMNT leaves
    // neither set of angle columns complete.
    if (std::string(c.what) == "unknown columns") {
      std::vector<std::string> lines = good;
      std::vector<std::string> cells = SplitCells(lines[7]);
      cells[2] = "Foo", cells[6] = "Bar";
      lines[7] = JoinCells(cells);
      text = JoinLines(lines);
    }
    // No answer is queued, as a malformed file must be refused with the error message alone and
    // not with a question.
    EXPECT_EQ(Read(text), GonioCsvResult::kFailed) << c.what;
    EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Read Error."}) << c.what;
    EXPECT_EQ(core::SideFilled[0], 0) << c.what;
    EXPECT_STREQ(core::SideSampleName[0], "") << c.what;
    EXPECT_EQ(core::SettingsBlock.WavelengthRange[2], 10) << c.what;
    EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[0], 30.0f) << c.what;
    EXPECT_EQ(SavedStep(), 0) << c.what;
  }
  const std::string log = TextOf(core::DataFolder + "\\useroperation.log");
  EXPECT_NE(log.find("gonio.csv refused at line 6: wavelength range 400, 700, 0"), std::string::npos) << log;
}

TEST_F(GonioCsvTest, MissingFileCannotBeOpened) {
  EXPECT_EQ(GonioMeasurementCsv(kGonioCsvRead, 0, header_, core::DataFolder + "\\Csv\\none.csv"),
            GonioCsvResult::kFailed);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Can't Open Target !!"});
  EXPECT_EQ(GonioMeasurementCsv(kGonioCsvRead, 2, header_, path_), GonioCsvResult::kFailed);
}

TEST_F(GonioCsvTest, OpenFileCollectsOneBlockPerCall) {
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvOpenWrite, 0, header_, path_), GonioCsvResult::kDone);
  // Opening already creates the file, empty until the first block.
  EXPECT_EQ(TextOf(path_), "");
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvWriteBlock, 0, header_, path_), GonioCsvResult::kDone);
  // The block can be read from disk while the file is still open.
  EXPECT_EQ(SplitLines(TextOf(path_)).size(), 12u);
  header_[0][1] = "Second";
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvWriteBlock, 1, header_, path_), GonioCsvResult::kDone);
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvClose, 0, header_, path_), GonioCsvResult::kDone);
  const std::vector<std::string> lines = SplitLines(TextOf(path_));
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[12].substr(0, 17), "CODE NAME:,Second");
  // Side 1 holds no times or values of its own.
  EXPECT_EQ(lines[20].substr(0, 3), "1,,");

  // After the close there is no file to add a block to, and the next call names a folder that does
  // not exist. Both give the same message.
  EXPECT_EQ(GonioMeasurementCsv(kGonioCsvWriteBlock, 0, header_, path_), GonioCsvResult::kFailed);
  EXPECT_EQ(GonioMeasurementCsv(kGonioCsvOpenWrite, 0, header_, core::DataFolder + "\\None\\g.csv"),
            GonioCsvResult::kFailed);
  EXPECT_EQ(prompter_->Texts(), (std::vector<std::string>{"Can't Open Result !!", "Can't Open Result !!"}));
}

TEST_F(GonioCsvTest, AFileOfSeveralBlocksLoadsItsFirst) {
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvOpenWrite, 0, header_, path_), GonioCsvResult::kDone);
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvWriteBlock, 0, header_, path_), GonioCsvResult::kDone);
  header_[0][1] = "Second";
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvWriteBlock, 0, header_, path_), GonioCsvResult::kDone);
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvClose, 0, header_, path_), GonioCsvResult::kDone);
  ClearSide();
  ASSERT_EQ(GonioMeasurementCsv(kGonioCsvRead, 0, header_, path_), GonioCsvResult::kDone);
  EXPECT_TRUE(prompter_->Records().empty());
  EXPECT_STREQ(core::SideSampleName[0], "Blue 1");
  // Three geometries and the block's closing row; the second block's lines are no geometries.
  EXPECT_EQ(core::MeasureConditions.MeasuredGeometryCount, 4);
  // Row 2 comes from the first block. Entry 4 lies beyond its closing row, so it must still be
  // zero and not hold anything from the second block.
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[2], -65.0f);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.IncidenceTheta[4], 0.0f);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[4], 0);
  EXPECT_EQ(platform::text::FromField(core::SideRowTime[0][0]), "10:00:00");
}

}  // namespace
}  // namespace database
