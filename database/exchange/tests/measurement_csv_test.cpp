/*
 * Exports known spectra as CSV and compares the text read back, from whole golden files down to
 * single cells. The fixtures put geometry, counts and names into global settings, and the exporter
 * reads these beside its arguments, so a test changes the globals before it calls. One group
 * covers the measurement file: its name by kind, its labels and its column and band limits. The
 * other group derives from the same fixture and covers the sample sheet, whose sections are
 * switched by flags and whose formula is split by layout. The first line holds the time of
 * writing, so comparisons skip it or match it by pattern.
 */
#include "database/exchange/measurement_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/tests/csv_exchange_fixture.h"
#include "platform/text/text.h"

namespace database {
namespace {

using testing::CsvExchangeTest;

// Ten different values, so that a swapped or dropped texture line shows up in the comparison.
constexpr std::array<double, 10> kTexture = {1.11, 2.22, 3.33, 4.44, 5.55, 6.66, 7.77, 8.88, 9.99, 10.5};

// Sets up a small measurement with results that are easy to work out: three geometries, 31 bands,
// and a black, a white and a half grey row.
class MeasurementCsvTest : public CsvExchangeTest {
 protected:
  void SetUp() override {
    CsvExchangeTest::SetUp();
    auto& g = core::SettingsBlock.WorkingGeometry;
    // Each row is one geometry: incidence theta and phi, then detection theta and phi. The file
    // turns this round and writes one line per angle, so the third row becomes the last column:
    // -45, 90, -65, 180.
    const float rows[3][4] = {{-45, 0, 30, 0}, {-45, 0, 0, 0}, {-45, 90, -65, 180}};
    for (int r = 0; r < 3; ++r) {
      g.IncidenceTheta[r] = rows[r][0];
      g.IncidencePhi[r] = rows[r][1];
      g.DetectionTheta[r] = rows[r][2];
      g.DetectionPhi[r] = rows[r][3];
    }
    core::MeasureConditions.MeasuredGeometryCount = 3;
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    // Row 0 stays zero and serves as the black sample. The rows behind the third are zero too and
    // are seen only when a test raises the measured count.
    spectra_ = {};
    spectra_[1].fill(1.0);
    spectra_[2].fill(0.5);
  }
  std::string Csv(const std::string& name) { return core::DataFolder + "\\Csv\\" + name; }
  core::AngleSpectra spectra_{};
};

// Replaces the first occurrence only, so a token must stand once in the golden text. A missing
// token fails the test by EXPECT, since ASSERT cannot be used in a function that returns a value,
// and the text comes back unchanged.
std::string Replace(std::string text, const std::string& token, const std::string& value) {
  const std::size_t at = text.find(token);
  EXPECT_NE(at, std::string::npos) << token;
  if (at != std::string::npos) text.replace(at, token.size(), value);
  return text;
}

TEST_F(MeasurementCsvTest, NamedSampleMatchesTheGoldenFile) {
  const std::string path = Csv("sample.csv");
  ASSERT_TRUE(ExportGonioCsv(spectra_, kTexture, kMeasuredSample, "Sample A", path));
  const std::string text = TextOf(path);

  // Line 1: three tabs, ctime's 24 characters and a blank.
  const std::size_t first_end = text.find("\r\n");
  // The line end is needed twice: to cut out the time line, and to find where the comparison with
  // the golden file begins.
  ASSERT_NE(first_end, std::string::npos);
  EXPECT_TRUE(std::regex_match(text.substr(0, first_end),
                               std::regex("\t\t\t[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4} ")))
      << text.substr(0, first_end);

  // A perfect white gives the white point, the half grey half of it.
  const core::ColourTriple white = core::IlluminantWhitePoint(core::kIlluminantCurrent, core::kObserverCurrent);
  // The white point depends on the current illuminant and observer, so the golden file holds
  // tokens that are filled in here. X and Z are linear in reflectance, which is why the 0.5 row
  // gives exactly half of the white values.
  std::string expected = TestData("measurement_three_columns.csv");
  expected = Replace(expected, "@XW@", platform::text::Format("%7.3f", white[0]));
  expected = Replace(expected, "@XH@", platform::text::Format("%7.3f", white[0] / 2));
  expected = Replace(expected, "@ZW@", platform::text::Format("%7.3f", white[2]));
  expected = Replace(expected, "@ZH@", platform::text::Format("%7.3f", white[2] / 2));
  EXPECT_EQ(text.substr(first_end + 2), expected);
}

TEST_F(MeasurementCsvTest, TwoDegreeObserverLabelsXyzPlainly) {
  core::SettingsBlock.ObserverSetting = core::kObserver2;
  const std::string path = Csv("s.csv");
  ASSERT_TRUE(ExportGonioCsv(spectra_, kTexture, kMeasuredSample, "s", path));
  const std::string text = TextOf(path);
  // The first column is the black row, so the X line has to begin with 0.000.
  EXPECT_NE(text.find("\r\nX,  0.000,"), std::string::npos);
  EXPECT_EQ(text.find("X10"), std::string::npos);
}

TEST_F(MeasurementCsvTest, FileNamesByKind) {
  // The target and substrate cases pass an empty name, so "Blue" in their paths can only come from
  // this table entry. The slash turns into an underscore, while the dots inside the name stay.
  std::strcpy(core::WorkTable[5].Name, "Blue ../x");
  // For a data record the name comes from this path, cut at the first dot: "Shop.A.mdat" gives
  // "Shop".
  std::strcpy(core::SettingsBlock.MeasureDataFilePath, "C:\\Data\\Shop.A.mdat");
  const std::string csv = core::DataFolder + "\\Csv\\";
  const struct {
    int index, kind, sub;
    const char* name;
    std::string path;
  } cases[] = {
      {5, kMeasuredTarget, 2, "", csv + "CD06030_Blue .._x.csv"},
      {5, kMeasuredSubstrate, 0, "", csv + "CD06012_Blue .._x.csv"},
      {1002, kMeasuredWhitePanel, 1, "", csv + "B1003002_W.csv"},
      {1002, kMeasuredBlackPanel, 0, "", csv + "B1003001_B.csv"},
      {9999, kMeasuredDataRecord, 0, "", csv + "Shop_00001.csv"},
      {9999, kMeasuredSample, 0, ".hidden/<a>:b", csv + "_hidden__a__b.csv"},
      {9999, kMeasureMode, 0, "x", csv + "MeasureMode.csv"},
      {-1, kShaderInputA, -1, "", "C:\\Corvane\\Information\\Rlzd_A.csv"},
      {-1, kShaderInputB, -1, "", "C:\\Corvane\\Information\\Rlzd_B.csv"},
      {0, 10, 0, "", ""},
      {200, kMeasuredTarget, 0, "", ""},
  };
  // The index is written one higher, so 5 gives 06 and 1002 gives 1003. In a sample name the
  // leading dot and each of / < > : become an underscore, so ".hidden/<a>:b" ends as
  // "_hidden__a__b". Kind 10 and target index 200 have no file and give an empty path.
  for (const auto& c : cases)
    EXPECT_EQ(MeasurementCsvPath(c.index, c.kind, c.sub, c.name), c.path) << c.kind << " " << c.index;
}

TEST_F(MeasurementCsvTest, TargetExportCreatesItsFileInTheCsvFolder) {
  std::strcpy(core::WorkTable[5].Name, "Red");
  // No path is passed here. The export forms it from index, kind and sub number, and the file has
  // to appear under the name that the naming rules give for index 5 and sub number 2.
  ASSERT_TRUE(ExportMeasurementCsv(spectra_, kTexture, 5, kMeasuredTarget, 2, "Red"));
  const std::vector<std::string> lines = CrLfLines(TextOf(core::DataFolder + "\\Csv\\CD06030_Red.csv"));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Red");
  // A kind without a file name makes the export return false.
  EXPECT_FALSE(ExportMeasurementCsv(spectra_, kTexture, 0, 12, 0, "x"));
}

TEST_F(MeasurementCsvTest, NameLineByKind) {
  // The same name "N" is passed for each kind, yet only the sample prints it. Measure mode has a
  // fixed title and the shader inputs leave the line blank, but the line itself stays, so the
  // angle lines do not move up.
  const struct {
    int kind;
    const char* line2;
  } cases[] = {{kMeasureMode, "Measure Mode"}, {kShaderInputA, ""}, {kShaderInputB, ""}, {kMeasuredSample, "N"}};
  for (const auto& c : cases) {
    const std::string path = Csv("k.csv");
    ASSERT_TRUE(ExportGonioCsv(spectra_, kTexture, c.kind, "N", path));
    const std::vector<std::string> lines = CrLfLines(TextOf(path));
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.line2) << c.kind;
  }
}

TEST_F(MeasurementCsvTest, ShaderInputsWriteTenLabelledValues) {
  const std::string path = Csv("shader.csv");
  ASSERT_TRUE(ExportGonioCsv(spectra_, kTexture, kShaderInputA, "N", path));
  const std::vector<std::string> lines = CrLfLines(TextOf(path));
  ASSERT_GE(lines.size(), 10u);
  // The ten texture values close the file, so they are taken from the end, whatever number of
  // spectral and colour lines comes before.
  const std::vector<std::string> tail(lines.end() - 10, lines.end());
  // Values are printed seven characters wide with three decimals. Slots without a name keep a
  // blank label, so the position of a value in the list still tells which one it is.
  EXPECT_EQ(tail, (std::vector<std::string>{"Particle_A,  1.110", "Particle_B,  2.220", "Sparkle_A,  3.330",
                                            "Sparkle_B,  4.440", "Sparkle_C,  5.550", " ,  6.660", " ,  7.770",
                                            " ,  8.880", "Peal,  9.990", "Reflection, 10.500"}));
  EXPECT_EQ(TextOf(path).find("S_G"), std::string::npos);
}

// A goniometer's block carries more rows than a measurement's ten: every measured row is a
// column, and no more columns than the block holds rows.
TEST_F(MeasurementCsvTest, AGonioBlockWritesEveryMeasuredRow) {
  // Writes a block with the given measured count and returns the number of columns. Each value has
  // a comma before it, so the commas of one line count the columns; -1 stands for a file too short
  // to hold that line.
  const auto columns_of = [&](MeasurementRows rows, int measured) {
    core::MeasureConditions.MeasuredGeometryCount = measured;
    const std::string path = Csv("gonio.csv");
    EXPECT_TRUE(ExportGonioCsv(rows, kTexture, kShaderInputB, "", path));
    const std::vector<std::string> lines = CrLfLines(TextOf(path));
    if (lines.size() < 7) return -1;
    const std::string& line = lines[6];  // the 400 nm line after the four angle lines
    EXPECT_EQ(line.rfind("400nm", 0), 0u) << line;
    return static_cast<int>(std::count(line.begin(), line.end(), ','));
  };
  std::vector<core::Spectrum31> block(40);
  // Row r is filled with r percent, so the 40 rows all differ.
  for (std::size_t r = 0; r < block.size(); ++r) block[r].fill(0.01 * static_cast<double>(r));
  // The column count is the smaller of the measured count and the rows held: 37 of 40, then 40
  // when 60 are asked for, then the ten rows of spectra_ when 12 are asked for.
  EXPECT_EQ(columns_of(block, 37), 37);
  EXPECT_EQ(columns_of(block, 60), 40);
  EXPECT_EQ(columns_of(spectra_, 12), 10);
  const std::vector<std::string> lines = CrLfLines(TextOf(Csv("gonio.csv")));
  ASSERT_GT(lines.size(), 6u);
  // This is the file of the last call. Its tenth column is a zero row of spectra_, so the line
  // ends in a real 0.000 and not in something read behind the block.
  EXPECT_EQ(lines[6].substr(lines[6].size() - 8), ",  0.000");
}

TEST_F(MeasurementCsvTest, EightFixedColumnsForModels22And23) {
  // With this model the exporter writes eight columns, although the fixture set a measured count
  // of 3.
  core::CurrentInstrumentModel = 22;
  auto& g = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 8; ++r) {
    // The incidence angle goes up in steps of 10 and the detection angle stays at 1, so the file
    // shows how the two are combined: Theta out is their sum, for example 30 + 1 = 31 in the
    // fourth column, while Theta in is printed as -45 throughout.
    g.IncidenceTheta[r] = 10.0f * static_cast<float>(r);
    g.DetectionTheta[r] = 1.0f;
  }
  const std::string path = Csv("m22.csv");
  ASSERT_TRUE(ExportGonioCsv(spectra_, kTexture, kMeasuredSample, "x", path));
  const std::vector<std::string> lines = CrLfLines(TextOf(path));
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Theta in, -45.0, -45.0, -45.0, -45.0, -45.0, -45.0, -45.0, -45.0");
  // The fixture's third row has phi angles of 90 and 180; the zeros here and in the Phai out line
  // show that they are not used for this model.
  EXPECT_EQ(lines[3], "Phai in,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0");
  EXPECT_EQ(lines[4], "Theta out,   1.0,  11.0,  21.0,  31.0,  41.0,  51.0,  61.0,  71.0");
  EXPECT_EQ(lines[5], "Phai out,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0,   0.0");
  EXPECT_EQ(std::count(lines[6].begin(), lines[6].end(), ','), 8);
}

TEST_F(MeasurementCsvTest, CountsBeyondTheSpectraAreCapped) {
  // Both counts are far above what spectra_ holds, which is ten rows of 31 bands.
  core::MeasureConditions.MeasuredGeometryCount = 5000;
  core::MeasureConditions.BandCount = 81;
  const std::string path = Csv("big.csv");
  ASSERT_TRUE(ExportGonioCsv(spectra_, kTexture, kMeasuredSample, "x", path));
  const std::vector<std::string> lines = CrLfLines(TextOf(path));
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), ','), 10);
  EXPECT_EQ(lines[6 + 30].substr(0, 6), "700nm,");
  EXPECT_EQ(lines[6 + 31].substr(0, 3), "L*,");
}

TEST_F(MeasurementCsvTest, UnwritableFileIsReportedAndNothingIsLeft) {
  // The folder does not exist, so opening the file fails. The export has to return false, show its
  // message once and leave no file behind.
  const std::string path = core::DataFolder + "\\Missing\\x.csv";
  EXPECT_FALSE(ExportGonioCsv(spectra_, kTexture, kMeasuredSample, "x", path));
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Can't Open Result !!"});
  EXPECT_FALSE(platform::fs::FileExists(path));
}

// Adds a formula and colorant names to the measurement, for the sheet that prints both.
class SampleSheetTest : public MeasurementCsvTest {
 protected:
  void SetUp() override {
    MeasurementCsvTest::SetUp();
    // A name tells its category and slot, so a wrong lookup is visible: N17 is category 1, slot 7,
    // and N33 is category 3, slot 3.
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 10; ++id)
        platform::text::CopyToField("N" + std::to_string(c) + std::to_string(id), core::ColorantName[c][id]);
    // An empty slot is -1. Zero would not do, as it is a valid colorant id and prints as N00.
    for (int i = 0; i < 6; ++i) formula_.absorption_ids[i] = -1, formula_.absorption_amounts[i] = 0;
    for (int i = 0; i < 3; ++i) {
      formula_.metallic_ids[i] = formula_.pearl_ids[i] = formula_.flop_ids[i] = -1;
      formula_.metallic_amounts[i] = formula_.pearl_amounts[i] = formula_.flop_amounts[i] = 0;
    }
  }
  std::vector<std::string> Sheet(int layout, const int (&sections)[7]) {
    const std::string titles[5] = {"T1", "T2", "T3", "T4", "T5"};
    const std::string texts[5] = {"a", "b", "c", "d", "e"};
    const std::string path = Csv("sheet.csv");
    EXPECT_TRUE(ExportSampleSheetCsv(spectra_, formula_, layout, titles, texts, path, sections));
    return CrLfLines(TextOf(path));
  }
  SampleSheetFormula formula_{};
};

// Two kinds of bad slot are told apart: an empty one ends its group, while an id that names no
// colorant is passed over and the group goes on.
TEST_F(SampleSheetTest, FormulaGroupsStopAtTheFirstEmptySlot) {
  formula_.absorption_ids[0] = 1, formula_.absorption_amounts[0] = 12.5;
  formula_.absorption_ids[1] = 2, formula_.absorption_amounts[1] = 3.25;
  // Slot index 2 is still -1, so this fourth slot must not appear although it holds a valid
  // colorant.
  formula_.absorption_ids[3] = 4, formula_.absorption_amounts[3] = 9;  // behind the empty slot 3
  formula_.metallic_ids[0] = 150, formula_.metallic_amounts[0] = 1;    // names no colorant
  formula_.metallic_ids[1] = 7, formula_.metallic_amounts[1] = 2;
  formula_.flop_ids[0] = 3, formula_.flop_amounts[0] = 0.5;
  // Flag 5 alone switches on the formula section.
  const std::vector<std::string> lines = Sheet(0, {0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{"", "2 Coat/Solid", "A,N01, 12.500", "A,N02,  3.250", "M,N17,  2.000",
                                      "F,N33,  0.500"}));
}

TEST_F(SampleSheetTest, ThreeCoatAndCandyLayoutsSplitTheSlots) {
  // All absorption and flop-control slots are filled, so the output shows where each layout
  // divides them between the coats.
  for (int i = 0; i < 6; ++i) formula_.absorption_ids[i] = i, formula_.absorption_amounts[i] = i + 1;
  for (int i = 0; i < 3; ++i) formula_.flop_ids[i] = i, formula_.flop_amounts[i] = 10 + i;
  formula_.metallic_ids[0] = 5, formula_.metallic_amounts[0] = 7;
  // Layout 1 puts absorption slots 0 to 3 into the base lines and 4 and 5 into the top lines. The
  // first flop-control slot goes to BW, the other two to TF, and the metallic one goes to the top
  // coat as TM.
  const std::vector<std::string> three = Sheet(1, {0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(std::vector<std::string>(three.begin() + 2, three.end()),
            (std::vector<std::string>{"3 Coat", "BA,N00,  1.000", "BA,N01,  2.000", "BA,N02,  3.000", "BA,N03,  4.000",
                                      "BW,N30, 10.000", "TA,N04,  5.000", "TA,N05,  6.000", "TM,N15,  7.000",
                                      "TF,N31, 11.000", "TF,N32, 12.000"}));
  // Layout 2 divides the same formula differently: the metallic colorant moves to the base as BM,
  // and the base takes two flop-control slots, which leaves one for the top.
  const std::vector<std::string> candy = Sheet(2, {0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(std::vector<std::string>(candy.begin() + 2, candy.end()),
            (std::vector<std::string>{"3 Candy", "BA,N00,  1.000", "BA,N01,  2.000", "BA,N02,  3.000", "BA,N03,  4.000",
                                      "BM,N15,  7.000", "BF,N30, 10.000", "BF,N31, 11.000", "TA,N04,  5.000",
                                      "TA,N05,  6.000", "TF,N32, 12.000"}));
}

TEST_F(SampleSheetTest, SectionsInOrderOnlyWhenSwitchedOn) {
  // Flags 0, 2, 4 and 6 switch on the angles, L*a*b*, RGB and the title lines. The 0.5 row gives
  // L* = 116 * 0.7937 - 16 = 76.069.
  const std::vector<std::string> lines = Sheet(0, {1, 0, 1, 0, 1, 0, 1});
  const std::vector<std::string> expected = {"",
                                             "Theta in, -45.0, -45.0, -45.0",
                                             "Phai in,   0.0,   0.0,  90.0",
                                             "Theta out,  30.0,   0.0, -65.0",
                                             "Phai out,   0.0,   0.0, 180.0",
                                             "L*,  0.000,100.000, 76.069",
                                             "a*,  0.000,  0.000,  0.000",
                                             "b*,  0.000,  0.000,  0.000"};
  // One time line, the eight expected lines, then R, G, B and a blank line, then a blank line and
  // the five titles: 19 in all. A section that is switched off but still printed would raise this
  // count.
  ASSERT_EQ(lines.size(), 1 + expected.size() + 4 + 6);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + expected.size()), expected);
  // The black column prints as 0. Of the white one only the leading digit is checked, so the test
  // does not depend on its exact RGB value.
  EXPECT_EQ(lines[9].substr(0, 7), "R,  0,2");
  EXPECT_EQ(lines[10].substr(0, 7), "G,  0,2");
  EXPECT_EQ(lines[11].substr(0, 7), "B,  0,2");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
            (std::vector<std::string>{"", "T1,a", "T2,b", "T3,c", "T4,d", "T5,e"}));
}

}  // namespace
}  // namespace database
