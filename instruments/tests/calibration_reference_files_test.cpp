/*
 * Runs the calibration reference reads, the filter file read and the calibration writer on files,
 * and checks what lands in the shared core state. SideFile fills the global geometry and side
 * spectra, rebuilds the angle tables and writes them out as a CSV. The tests then read that file
 * back into a reference set, or change its bytes first to get a refusal. Results go to
 * core::RuduMachineParams and messages to the scripted prompter, so an assertion often depends on
 * the reads made earlier in the same test.
 */
#include "instruments/gonio/calibration_reference_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/appearance_csv.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/text/text.h"

namespace {

using namespace instruments::gonio;
using instruments::gonio_testing::HostBytes;
using instruments::gonio_testing::WriteHostBytes;

class ReferenceFilesTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    GonioTest::SetUp();
    platform::fs::CreateFolder("C:\\GonioData\\Csv");
    core::ColumnSetSwitches[0] = 1, core::ColumnSetSwitches[1] = 0;
    core::SettingsBlock.GeometryCoordinateSetting = 0;
  }
  // A side of `rows` geometry rows with spectra 0.5 + 0.01 r + 0.001 b, written as a main file.
  std::string SideFile(int rows) {
    // The angles, kinds and spectra are process-wide state, so they stay in place after SideFile
    // returns. The calibration output test calls it for that effect and ignores the path.
    auto& w = core::SettingsBlock.WorkingGeometry;
    for (int r = 0; r < rows; ++r) {
      w.IncidenceTheta[r] = -45, w.DetectionTheta[r] = static_cast<float>(r - 20);
      core::SettingsBlock.GeometryKinds[r] = 8;
      // The value tells row and band apart only in part: a step of one row equals ten bands, so
      // row 0 band 10 and row 1 band 0 are both 0.51. Pick checked cells with that in mind.
      for (int b = 0; b < 35; ++b) core::SideSpectra[0][r][b] = 0.5 + 0.01 * r + 0.001 * b;
    }
    // Has to follow the loop, which sets the angles, and precede the write below.
    RebuildAngleTables();
    const std::string path = "C:\\GonioData\\Csv\\reference.csv";
    AccessAppearanceCsv(1, 0, path);
    return path;
  }
  // Gives the bytes as they are on disk, so the expected strings in the tests must spell out \r\n.
  static std::string Text(const std::string& path) {
    const auto bytes = HostBytes(path);
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(ReferenceFilesTest, AMainFileReadsAsAReferenceSetWithItsColoursRecomputed) {
  const std::string path = SideFile(10);
  auto& set = core::RuduMachineParams.BaSO4Value;
  // Puts a leftover where the ten-row file has no data; the zero checked later then proves
  // clearing and not just a fresh set.
  set.spectra[20][3] = 9;  // rows past the file's are cleared
  ReadCalibrationReferenceCsv(path, 0);
  EXPECT_NEAR(set.spectra[4][1], 0.5 + 0.04 + 0.001, 1e-9);   // 400 nm is band 1
  EXPECT_NEAR(set.spectra[9][31], 0.5 + 0.09 + 0.031, 1e-9);  // 700 nm is band 31
  EXPECT_EQ(set.spectra[4][0], 0.0);                          // 390 nm is not in the file
  EXPECT_EQ(set.spectra[20][3], 0.0);
  // Bands are 10 nm apart from 390 nm, so 0.016 belongs to band 16, or 550 nm. For a nearly flat
  // spectrum Y lies close to 100 times that reflectance, here 55.6; the tolerance of 3 covers the
  // weighting over the other bands.
  EXPECT_NEAR(set.xyz[4][1], 100 * (0.5 + 0.04 + 0.016), 3);
  // Y near 55.6 gives an L* of about 79, so 50 is a loose lower bound that a colour left at zero
  // would miss.
  EXPECT_GT(set.lab[4][0], 50);
}

TEST_F(ReferenceFilesTest, RowsBeyondTheSetAndFilesOffTheBandsAreNotTaken) {
  // One 40-row file serves both set sizes: set 1 stops at index 35, set 3 takes it through index
  // 39.
  const std::string path = SideFile(40);
  ReadCalibrationReferenceCsv(path, 1);  // an in-plane set: 36 rows
  EXPECT_NEAR(core::RuduMachineParams.BaSO4Measure.spectra[35][1], 0.5 + 0.35 + 0.001, 1e-9);
  ReadCalibrationReferenceCsv(path, 3);  // a 40-row set
  EXPECT_NEAR(core::RuduMachineParams.PtbMeasure.spectra[39][1], 0.5 + 0.39 + 0.001, 1e-9);

  std::string off = Text(path);
  // Old and new text are both nine characters, so nothing but the start wavelength changes. If the
  // header lacked this text, find would return npos and replace would throw.
  off.replace(off.find("FROM:,400"), 9, "FROM:,405");
  WriteHostBytes("C:\\GonioData\\Csv\\off.csv", std::vector<char>(off.begin(), off.end()));
  ReadCalibrationReferenceCsv("C:\\GonioData\\Csv\\off.csv", 3);
  // Counts over the whole test: the two good reads showed nothing and the refused file gave the
  // single message.
  EXPECT_EQ(prompter_->Texts().size(), 1u);
  EXPECT_NEAR(core::RuduMachineParams.PtbMeasure.spectra[39][1], 0.5 + 0.39 + 0.001, 1e-9);  // kept
  ReadCalibrationReferenceCsv("C:\\GonioData\\Csv\\none.csv", 3);
  EXPECT_EQ(prompter_->Texts().back(), "Can't Open Target !!");
}

TEST_F(ReferenceFilesTest, TheNdFilterFileTakesItsFixedLines) {
  const std::string text =
      "RUDU ND\r\nsample\r\n\r\n0.1\r\n0.033\r\n0.0101\r\nx\r\nreference\r\n0.32\r\n0.099\r\n"
      "0.0331\r\n0.01005\r\n\r\nG1\r\n0.0092\r\ntail\r\n";
  WriteHostBytes("C:\\GonioData\\Csv\\filters.diz", std::vector<char>(text.begin(), text.end()));
  core::RuduMachineParams.SampleNdFactor[0] = 0.333333;
  EXPECT_FALSE(ReadNdFilterFile("C:\\GonioData\\Csv\\missing.diz").has_value());
  EXPECT_EQ(prompter_->Texts().back(), "Can't Open Target !!");
  EXPECT_EQ(core::RuduMachineParams.SampleNdFactor[0], 0.333333) << "a failed read changes nothing";
  const auto read = ReadNdFilterFile("C:\\GonioData\\Csv\\filters.diz");
  // Must be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(read.has_value());
  const auto& texts = *read;
  const auto& p = core::RuduMachineParams;
  EXPECT_EQ(texts[0], "");
  EXPECT_EQ(p.SampleNdFactor[0], 0.0);  // a blank line 3
  EXPECT_EQ(p.SampleNdFactor[3], 0.0101);
  EXPECT_EQ(p.ReferenceNdFactor[0], 0.32);
  EXPECT_EQ(texts[7], "0.01005");
  EXPECT_EQ(p.G1Factor, 0.0092);
}

TEST_F(ReferenceFilesTest, CalibrationOutputsWriteFortyRowsWithoutColours) {
  // 45 rows are more than the writer puts out, which makes the cut after row 40 visible.
  SideFile(45);
  core::CalibrationKind = core::kCalibrationScPtb;
  platform::text::CopyToField("01/02/27", core::SideDate[0]);
  auto& p = core::RuduMachineParams;
  // Only row index 2 gets a spectrum; it is the row printed with number 3.
  for (int b = 0; b < 35; ++b) p.PtbValue.spectra[2][b] = 0.25;
  WriteCalibrationOutputs();
  const std::string out = Text("C:\\GonioData\\Csv\\PTB_VALUE.csv");
  // Comparing with 0 demands that the header opens the file, not just that it occurs somewhere.
  EXPECT_EQ(out.find("SAMPLE NAME:,CARIB,PIGMENT:,PTB_VALUE\r\nOPERATER:,----,COMMENT:,---\r\n"
                     "DATE:,01/02/27,CALIBRATION:,SC-PTB\r\n"),
            0u);
  // Printed row 3 is index 2, so its detection angle is 2 - 20 = -18.0. The dashes fill the
  // columns that would hold colours, and the 0.25 set above follows as the first bands.
  EXPECT_NE(out.find("\r\n3,, -45.0,   0.0, -18.0,   0.0,1,1,1,1,--,----,----,----,----,----,----,----,----,----,----,"
                     "----,----,  0.25000,  0.25000,"),
            std::string::npos);
  EXPECT_NE(out.find("\r\n40,"), std::string::npos);
  EXPECT_EQ(out.find("\r\n41,"), std::string::npos);
  EXPECT_NE(Text("C:\\GonioData\\Csv\\PTB_MEASURE.csv").find("PIGMENT:,PTB_MEASURE"), std::string::npos);
  EXPECT_NE(Text("C:\\GonioData\\Csv\\VORNHALT_CARIB.csv").find("PIGMENT:,VORNHALT_CARIB"), std::string::npos);
}

}  // namespace
