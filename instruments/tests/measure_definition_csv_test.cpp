/*
 * Checks that the measure definition survives the way out to CSV text and back in through one
 * global, core::MeasureDefineEditor. Tests put rows into the editor or write a host file and
 * import it, then compare table cells, the coordinate system and the re-exported text. Because the
 * editor is shared by all tests, the fixture zeroes it and sets known ranges before each one. A
 * refused file must leave that state as it was and raise one message.
 */
#include "instruments/gonio/measure_definition_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/measure_define_state.h"
#include "instruments/tests/gonio_test_support.h"

namespace {

using instruments::gonio::FormatDefinitionCsv;
using instruments::gonio::ReadWriteDefinitionCsv;
using instruments::gonio_testing::WriteHostBytes;

class DefinitionCsvTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    GonioTest::SetUp();
    std::memset(&core::MeasureDefineEditor, 0, sizeof core::MeasureDefineEditor);
    // Start, end and interval of the measurement, then of the CCM, in the order kHeader prints
    // them; the export tests compare against that header, so the two must change together.
    const int ranges[6] = {400, 700, 10, 400, 420, 5};
    std::memcpy(core::MeasureDefineEditor.Ranges, ranges, sizeof ranges);
    platform::fs::CreateFolder("C:\\Def");
  }
  // The tables are indexed by column first and row second, so one definition row is spread over
  // four arrays.
  static void Normal(int r, float a, float b, float c, float d, int usage) {
    auto& e = core::MeasureDefineEditor;
    e.NormTable[0][r] = a, e.NormTable[1][r] = b, e.NormTable[2][r] = c, e.NormTable[3][r] = d;
    e.Usage[r] = usage;
  }
  void Import(const std::string& text) {
    WriteHostBytes("C:\\Def\\in.csv", std::vector<char>(text.begin(), text.end()));
    // The callback counts repaints, which lets a test tell an accepted import from a refused one.
    ReadWriteDefinitionCsv(0, "C:\\Def\\in.csv", [this] { ++lamp_repaints_; });
  }
  int lamp_repaints_ = 0;
};

constexpr const char* kHeader =
    "Meas Start,400,nm\r\nMeas End,700,nm\r\nMeas ITV, 10,nm\r\nCCM Start,400,nm\r\nCCM End,420,nm\r\n"
    "CCM ITV,  5,nm,,NORMAL\r\nTheta-in,Phai-in,Theta-out,Phai-out,Measure,CCM,REF Graph,LAB Graph\r\n";

TEST_F(DefinitionCsvTest, ExportWritesTheRowsUpToTheFirstEmptyOne) {
  EXPECT_EQ(FormatDefinitionCsv(), kHeader);  // an empty definition: the seven fixed lines
  Normal(0, -45, 0, 30, 0, 8);
  // 12.25 is exact in a float, so one decimal is a tie and the expected text is 12.2, not 12.3.
  // Usage 5 becomes the marks 1,0,0,1, while 8 sets all four.
  Normal(1, -45, 0, 12.25f, 0, 5);
  Normal(3, 15, 0, 0, 0, 2);  // after the empty third row: not written
  EXPECT_EQ(FormatDefinitionCsv(),
            std::string(kHeader) + "-45.0,  0.0, 30.0,  0.0,1,1,1,1\r\n" + "-45.0,  0.0, 12.2,  0.0,1,0,0,1\r\n");
}

TEST_F(DefinitionCsvTest, ImportFillsTheTableOfTheFilesCoordinateSystem) {
  Normal(4, 1, 2, 3, 4, 1);  // an older, longer definition
  std::string rudu = kHeader;
  rudu.replace(rudu.find("NORMAL"), 6, "RUDU");
  Import(rudu + "45.0,30.0,0.0,0.0,1,1,1,1\r\n45.0,0.0,10.0,90.0,0,1,0,0\r\n\r\n30.0,30.0,0.0,0.0,1,0,0,1\n");
  const auto& e = core::MeasureDefineEditor;
  EXPECT_EQ(e.InputCoordinateSystem, 1);
  EXPECT_EQ(core::CurrentGeometryCoordinates, 1);
  EXPECT_EQ(lamp_repaints_, 1);
  EXPECT_EQ(e.RuduTable[1][0], 30.0f);
  EXPECT_EQ(e.Usage[0], 8);
  EXPECT_EQ(e.Usage[1], 0);            // CCM without Measure
  EXPECT_EQ(e.RuduTable[0][2], 0.0f);  // the blank line is an empty row
  EXPECT_EQ(e.RuduTable[0][3], 30.0f);
  EXPECT_EQ(e.Usage[3], 5);
  EXPECT_EQ(e.NormTable[0][4], 0.0f);  // nothing of the old definition is left
  EXPECT_EQ(e.Ranges[5], 5);

  // Line feeds only, and a tag in lower case: NORMAL.
  std::string lf = std::string(kHeader) + "-45.0,0.0,30.0,0.0,1,1,0,0\r\n";
  // Erasing the carriage return leaves the line feed in place, so the search finds the next pair
  // until none is left.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  // The lower-case tag is not recognised, so the system has to fall back from 1, left by the first
  // import, to 0.
  lf.replace(lf.find("NORMAL"), 6, "rudu");
  Import(lf);
  EXPECT_EQ(e.InputCoordinateSystem, 0);
  EXPECT_EQ(e.NormTable[2][0], 30.0f);
  EXPECT_EQ(e.Usage[0], 2);
  // An export and import come back equal.
  const std::string exported = FormatDefinitionCsv();
  Import(exported);
  EXPECT_EQ(FormatDefinitionCsv(), exported);
}

TEST_F(DefinitionCsvTest, AFileBeyondTheLimitsLeavesTheDefinitionAsItWas) {
  Normal(0, -45, 0, 30, 0, 8);
  std::string zero_interval = kHeader;
  // The replacement has the same twelve characters, so the field width stays and the zero interval
  // is the sole difference.
  zero_interval.replace(zero_interval.find("Meas ITV, 10"), 12, "Meas ITV,  0");
  std::string wide_ccm = kHeader;  // 400 to 700 nm in 5-nm steps: 61 bands
  wide_ccm.replace(wide_ccm.find("CCM End,420"), 11, "CCM End,700");
  std::string too_many = kHeader;
  for (int r = 0; r < 5001; ++r) too_many += "-45.0,0.0,30.0,0.0,1,0,0,0\r\n";
  for (const std::string& bad :
       {zero_interval, wide_ccm, too_many, std::string(kHeader) + std::string(1001, '1') + "\r\n"}) {
    // Cleared for each bad file, so the single message counted below belongs to that file.
    prompter_->Clear();
    Import(bad);
    EXPECT_EQ(prompter_->Texts().size(), 1u);
    EXPECT_EQ(core::MeasureDefineEditor.NormTable[2][0], 30.0f);
    EXPECT_EQ(lamp_repaints_, 0);
  }
  ReadWriteDefinitionCsv(0, "C:\\Def\\missing.csv");
  EXPECT_EQ(prompter_->Texts().back(), "Can't Open Target !!");
  EXPECT_EQ(core::MeasureDefineEditor.Usage[0], 8);
}

}  // namespace
