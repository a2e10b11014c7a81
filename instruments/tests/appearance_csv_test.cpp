/*
 * Checks the appearance CSV files against a fixture side kept in the program's global state. Most
 * tests write side 0 with AccessAppearanceCsv(1, 0, path), change the settings or the file, and
 * read it into side 1 with AccessAppearanceCsv(0, 1, path), so what the read brought in can be
 * told from the original. The questions a read asks are answered from a queue filled beforehand.
 * The later tests make a simulated measurement run and look at the files it saves on the way.
 */
#include "instruments/gonio/appearance_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/measure_geometry.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_tables.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/text/text.h"

namespace {

using namespace instruments::gonio;
using instruments::gonio_testing::HostBytes;
using instruments::gonio_testing::WriteHostBytes;

// Binary mode keeps the "\r\n" line ends in the comparison. A golden file that cannot be opened
// gives an empty string, so the test fails on the comparison.
std::string Golden(const char* name) {
  std::ifstream in(std::string(ORBANTH_TEST_DATA_DIR) + "/gonio/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Text(const std::string& path) {
  const auto bytes = HostBytes(path);
  return {bytes.begin(), bytes.end()};
}

class AppearanceCsvTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    GonioTest::SetUp();
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideRowTime, 0, sizeof core::SideRowTime);
    // The first switch puts the angle columns into the file, which lets a read compare the
    // definitions.
    core::ColumnSetSwitches[0] = 1;
    core::ColumnSetSwitches[1] = 0;
    platform::fs::CreateFolder("C:\\GonioData\\Csv");
    platform::fs::CreateFolder("C:\\Exec");
    // The settings file that a read saves.
    WriteHostBytes("C:\\GonioData\\WorkData\\OCdata.dat", std::vector<char>(core::kSettingsBlockSize));
    // A side of three measured rows in NORMAL coordinates.
    core::SettingsBlock.GeometryCoordinateSetting = 0;
    const float rows[3][4] = {{-45, 0, 30, 0}, {-45, 0, -30, 0}, {-15, 0, 45.5f, 90}};
    auto& w = core::SettingsBlock.WorkingGeometry;
    for (int r = 0; r < 3; ++r) {
      w.IncidenceTheta[r] = rows[r][0], w.IncidencePhi[r] = rows[r][1];
      w.DetectionTheta[r] = rows[r][2], w.DetectionPhi[r] = rows[r][3];
    }
    core::SettingsBlock.GeometryKinds[0] = 8;
    core::SettingsBlock.GeometryKinds[1] = 2;
    core::SettingsBlock.GeometryKinds[2] = 11;  // outside 0..8: four 0 flags
    // The tables are derived from the geometry and the coordinate setting, so they are rebuilt
    // after both are set.
    RebuildAngleTables();
    platform::text::CopyToField("Blue 1", core::SideSampleName[0]);
    platform::text::CopyToField("PB15", core::SidePigment[0]);
    platform::text::CopyToField("Kim", core::SideOperator[0]);
    platform::text::CopyToField("panel", core::SideComment[0]);
    platform::text::CopyToField("12/21/26", core::SideDate[0]);
    platform::text::CopyToField("12/21/26 14:05:09", core::SideRowTime[0][0]);
    for (int r = 0; r < 3; ++r) {
      // Each cell tells its row and band: row 2, band 1 is 0.301. The colour values below do not
      // follow from these spectra.
      for (int b = 0; b < 35; ++b) core::SideSpectra[0][r][b] = 0.1 * (r + 1) + 0.001 * b;
      double* c = core::SideColourValues[0][r];
      for (int k = 0; k < core::kSideColourValues; ++k) c[k] = 10 * r + k + 0.123456;
    }
    core::SideFilterCode[0][0] = 16;
    core::SideFilterCode[0][1] = 29;
    core::SideFilterCode[0][2] = 5;
    core::SideReceiveReading[0][0] = 3150;
    core::SideIlluminantReading[0][0] = 450;
    core::RuduMachineParams.TiltHomeInterval = 4;
    core::RuduMachineParams.RotateHomeInterval = 6;
    core::CalibrationKind = core::kCalibrationMcBaso4;
    core::GonioMachineState.OptionUnit = core::kOptionTiltRotate;
    core::ApertureSize = 1;
  }
  const std::string main_ = "C:\\GonioData\\Csv\\side.csv";
};

TEST_F(AppearanceCsvTest, TheFilesOfAFixtureSideMatchTheirGoldenCopies) {
  AccessAppearanceCsv(1, 0, main_);
  WriteAppearanceEncoderCsv(0, "C:\\GonioData\\Csv\\side_ER.csv");
  EXPECT_EQ(Text(main_), Golden("main_v2.csv"));
  EXPECT_EQ(Text("C:\\GonioData\\Csv\\side_ER.csv"), Golden("main_v2_ER.csv"));
  // Switched on only now, because the two golden copies compared above were made with the first
  // column set alone.
  core::ColumnSetSwitches[1] = 1;
  EXPECT_EQ(FormatAppearanceCsv(1, CsvKind::kMain, 0), Golden("main_v1_set3.csv"));
}

TEST_F(AppearanceCsvTest, AMainFileReadsBackIntoTheOtherSide) {
  // The fixture's kind 11 is written as four 0 flags, from which it could not be read back; 1 is a
  // kind the file can carry.
  core::SettingsBlock.GeometryKinds[2] = 1;
  AccessAppearanceCsv(1, 0, main_);
  AccessAppearanceCsv(0, 1, main_);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{});  // the same definition: no question
  EXPECT_EQ(core::SideFilled[1], 1);
  EXPECT_STREQ(core::SideSampleName[1], "Blue 1");
  EXPECT_STREQ(core::SideComment[1], "panel");
  EXPECT_STREQ(core::SideRowTime[1][0], "12/21/26 14:05:09");
  EXPECT_EQ(core::MeasurementRowCount, 3);
  // The 400..700 nm columns go back to bands 1..31; the colours are recomputed from them.
  EXPECT_NEAR(core::SideSpectra[1][2][1], 0.301, 1e-9);
  EXPECT_NEAR(core::SideSpectra[1][2][31], 0.331, 1e-9);
  // Band 0 lies below 400 nm and has no column in the file, so nothing is read into it.
  EXPECT_EQ(core::SideSpectra[1][2][0], 0.0);
  // Row 0 reflects about 10 to 13 percent in the file's bands, so a Y worked out from them falls
  // between these bounds.
  EXPECT_GT(core::SideColourValues[1][0][core::kSideY], 5);
  EXPECT_LT(core::SideColourValues[1][0][core::kSideY], 20);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[0], 8);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[2], 1);
  // The settings, which now hold the file's definition, are saved at once.
  const auto saved = HostBytes("C:\\GonioData\\WorkData\\OCdata.dat");
  // SetUp wrote this file as zeros, so an interval of 10 and a first kind of 8 can only come from
  // the save made by the read.
  std::int32_t interval = 0, usage = 0;
  std::memcpy(&interval, saved.data() + 0x868, 4);
  std::memcpy(&usage, saved.data() + 0xD08, 4);
  EXPECT_EQ(interval, 10);
  EXPECT_EQ(usage, 8);
}

TEST_F(AppearanceCsvTest, ADifferentDefinitionIsReplacedOnlyAfterYes) {
  core::SettingsBlock.GeometryKinds[2] = 1;
  AccessAppearanceCsv(1, 0, main_);
  // A tenth of a degree away from the file's -30.0 is enough to bring up the question.
  core::SettingsBlock.WorkingGeometry.DetectionTheta[1] = -30.1f;
  prompter_->QueueAnswer(platform::prompt::IDNO);
  AccessAppearanceCsv(0, 1, main_);
  ASSERT_EQ(prompter_->Texts().size(), 1u);
  EXPECT_EQ(prompter_->Texts()[0],
            "Measure Parameter is not same Current Settings. Do you want over write Measure data?");
  // After No, neither the side nor the definition may have changed; the same read is then repeated
  // with Yes.
  EXPECT_EQ(core::SideFilled[1], 0);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[1], -30.1f);
  prompter_->QueueAnswer(platform::prompt::IDYES);
  AccessAppearanceCsv(0, 1, main_);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[1], -30.0f);
  EXPECT_EQ(core::SideFilled[1], 1);
}

TEST_F(AppearanceCsvTest, AFileOfPolarAnglesReplacesAGoniometerDefinitionAsPolarAngles) {
  AccessAppearanceCsv(1, 0, main_);
  // The definition is now kept as the goniometer's arm and stage settings of the same rows.
  auto& w = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 3; ++r) {
    // All four angles are copied first, since the conversion needs the whole row and the lines
    // below overwrite it.
    const float normal[4] = {w.IncidenceTheta[r], w.IncidencePhi[r], w.DetectionTheta[r], w.DetectionPhi[r]};
    float rudu[4] = {};
    core::ConvertGonioAngles(0, normal, rudu);
    w.IncidenceTheta[r] = rudu[0], w.IncidencePhi[r] = rudu[1];
    w.DetectionTheta[r] = rudu[2], w.DetectionPhi[r] = rudu[3];
  }
  // The setting must change together with the numbers, or the rebuild would take arm settings for
  // polar angles.
  core::SettingsBlock.GeometryCoordinateSetting = 1;
  RebuildAngleTables();
  prompter_->QueueAnswer(platform::prompt::IDYES);
  AccessAppearanceCsv(0, 1, main_);
  EXPECT_EQ(core::SettingsBlock.GeometryCoordinateSetting, 0);
  EXPECT_EQ(core::CurrentGeometryCoordinates, 0);
  RebuildAngleTables();
  // Getting the fixture's first row back shows that the read replaced the coordinate setting along
  // with the angles; with setting 1 left in place the same numbers would mean another direction.
  const float expected[4] = {-45, 0, 30, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(core::NormAngleTable[0][k], expected[k]) << k;
}

TEST_F(AppearanceCsvTest, AFileWithoutAnglesKeepsTheGeometryButTakesTheUsage) {
  core::ColumnSetSwitches[0] = 0;
  AccessAppearanceCsv(1, 0, main_);
  core::SettingsBlock.GeometryKinds[1] = 5;
  // The file has no angles to replace this 31 with, so it must survive the read, while kind 5
  // gives way to the file's 2.
  core::SettingsBlock.WorkingGeometry.DetectionTheta[0] = 31;
  prompter_->QueueAnswer(platform::prompt::IDYES);
  AccessAppearanceCsv(0, 1, main_);
  ASSERT_EQ(prompter_->Texts().size(), 1u);
  EXPECT_EQ(prompter_->Texts()[0], "Measure Parameter was not Registered before. Do you want over write?");
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[0], 31.0f);
  EXPECT_EQ(core::SettingsBlock.GeometryKinds[1], 2);
  EXPECT_NEAR(core::SideSpectra[1][1][5], 0.205, 1e-9);
}

TEST_F(AppearanceCsvTest, OutsideFilesBeyondTheBoundsAreRefusedWholeBeforeAnythingChanges) {
  AccessAppearanceCsv(1, 0, main_);
  const std::string good = Text(main_);
  // Writes the text as a file, drops earlier messages and reads it into side 1, so the returned
  // texts belong to this file alone.
  auto with = [&](const std::string& text) {
    const std::string path = "C:\\GonioData\\Csv\\bad.csv";
    WriteHostBytes(path, std::vector<char>(text.begin(), text.end()));
    prompter_->Clear();
    AccessAppearanceCsv(0, 1, path);
    return prompter_->Texts();
  };
  std::string long_line = good + std::string(1200, '7') + "\r\n";
  std::string many_rows = good;
  for (int r = 0; r < 5000; ++r) many_rows += "4,,-45.0,0.0,30.0,0.0,1,0,0,0,--\r\n";
  std::string zero_interval = good;
  // Old and new text are both 13 characters long, so nothing else moves. If the label were not
  // found, replace would throw instead of letting an unchanged file through.
  zero_interval.replace(zero_interval.find("INTERVAL:, 10"), 13, "INTERVAL:,  0");
  std::string off_grid = good;
  off_grid.replace(off_grid.find("FROM:,400"), 9, "FROM:,405");
  for (const std::string& bad : {long_line, many_rows, zero_interval, off_grid, std::string("SAMPLE NAME:,x\r\n")}) {
    const auto texts = with(bad);
    ASSERT_EQ(texts.size(), 1u);
    // The one message must be a refusal and not the overwrite question: a bad file is turned down
    // before the user is asked anything.
    EXPECT_EQ(texts[0].find("Do you want"), std::string::npos) << texts[0];
    EXPECT_EQ(core::SideFilled[1], 0);
    // The off-grid file names 405, so a 400 here shows that its header was not taken over.
    EXPECT_EQ(core::SettingsBlock.WavelengthRange[0], 400);
  }
  AccessAppearanceCsv(0, 1, "C:\\GonioData\\Csv\\missing.csv");
  // The messages were not cleared before this read, so only the last one is its own.
  EXPECT_EQ(prompter_->Texts().back(), "Can't Open Target !!");
}

TEST_F(AppearanceCsvTest, TheMeasurementRunSavesItsFilesAsItGoes) {
  core::CsvAutoSave = 1;
  platform::text::CopyToField("C:\\GonioData\\Csv\\run.csv", core::CsvSavePath);
  platform::text::CopyToField("C:\\Exec", core::SettingsBlock.ExecutePath);
  EXPECT_EQ(SequenceEncoderCsvPath(), "C:\\GonioData\\Csv\\run_ER.csv");
  EXPECT_EQ(ExecuteCopyPath("C:\\GonioData\\Csv\\run.csv"), "C:\\Exec\\run.csv");
  core::MeasureKind = core::kMeasureTransmissionAir;
  Run();
  const std::string main = Text("C:\\GonioData\\Csv\\run.csv");
  EXPECT_EQ(main.rfind("DATE:,", 0 + main.find("DATE:,")), main.find("DATE:,"));
  EXPECT_NE(main.find("\r\n3,"), std::string::npos);
  // The copy in the execute folder must match the saved file byte for byte once the run is over.
  EXPECT_EQ(main, Text("C:\\Exec\\run.csv"));
  EXPECT_NE(Text("C:\\GonioData\\Csv\\run_ER.csv").find(",Receive,Illuminant\r\n"), std::string::npos);
  // These are globals that outlive the test; left set, they could make a later run save and copy
  // files too.
  core::CsvAutoSave = 0;
  core::SettingsBlock.ExecutePath[0] = 0;
}

// A long run's saved file follows it geometry by geometry, far past the first hundred: what
// reads it during the run, or what is left when the run dies, holds every measured row.
TEST_F(AppearanceCsvTest, ALongRunSavesEveryGeometryAsItIsMeasured) {
  core::CsvAutoSave = 1;
  platform::text::CopyToField("C:\\GonioData\\Csv\\long.csv", core::CsvSavePath);
  constexpr int kRows = 103;
  // The last angle cycles through 10 to 49, so 103 rows stay in a small range: row 102 gets 10 +
  // 22 = 32.
  for (int r = 0; r < kRows; ++r) Rudu(r, 45, static_cast<float>(10 + r % 40));
  int checked = 0;           // the last geometry whose predecessor was looked for
  std::vector<int> missing;  // rows absent from the saved file when the next one is measured
  sim_->SetModel([&](double, double, double, double, int) {
    const int g = core::SequencePoint;
    // The model may be called more than once for a geometry; the file is looked at only on the
    // first call. Geometry 0 is skipped, having no predecessor.
    if (g > checked) {
      checked = g;
      const std::string saved = Text("C:\\GonioData\\Csv\\long.csv");
      // Row g - 1's line ("g,"), its time filled once it is measured.
      const std::string line = "\r\n" + std::to_string(g) + ",";
      const std::size_t at = saved.find(line);
      if (at == std::string::npos || saved.compare(at + line.size(), 1, ",") == 0) missing.push_back(g - 1);
    }
    return 0.5;
  });
  Run();
  // Shows that the model reached the last geometry; without it an empty list of missing rows could
  // mean that nothing was looked at.
  EXPECT_EQ(checked, kRows - 1);
  EXPECT_TRUE(missing.empty()) << "first row not saved in time: " << missing.front();
  // The last row has no successor to look for it, so it is checked after the run.
  EXPECT_NE(Text("C:\\GonioData\\Csv\\long.csv").find("\r\n" + std::to_string(kRows) + ","), std::string::npos);
  core::CsvAutoSave = 0;
}

TEST_F(AppearanceCsvTest, TheExecuteCopyTakesTheSavedFilesNameWhateverItsFolder) {
  core::SettingsBlock.ExecutePath[0] = 0;
  EXPECT_EQ(ExecuteCopyPath("C:\\GonioData\\Csv\\run.csv"), "");  // no execute path, no copy
  platform::text::CopyToField("C:\\Exec", core::SettingsBlock.ExecutePath);
  struct Case {
    const char* saved;
    const char* copy;
  };
  // Both kinds of slash end the folder part, and a name without a folder is taken whole. An empty
  // saved path falls back to MeasureData.csv.
  for (const Case& c : {Case{"C:\\GonioData\\Csv\\run.csv", "C:\\Exec\\run.csv"},
                        Case{"\\run.csv", "C:\\Exec\\run.csv"}, Case{"run.csv", "C:\\Exec\\run.csv"},
                        Case{"/home/kim/run.csv", "C:\\Exec\\run.csv"}, Case{"", "C:\\Exec\\MeasureData.csv"}}) {
    EXPECT_EQ(ExecuteCopyPath(c.saved), c.copy) << c.saved;
  }
  core::SettingsBlock.ExecutePath[0] = 0;
}

}  // namespace
