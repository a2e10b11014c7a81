/*
 * Writes small text files into the private data folder and runs the delimited-text readers over
 * them: the general line reader, the field parsers, the target and spectral imports and the
 * initial conditions. The tests compare the result code, the core tables or output arrays that
 * were filled, and the messages in Shown(). The line reader keeps its file open between calls, so
 * a test has to open, read and close in that order. The imports also depend on core globals, which
 * some tests set beforehand.
 */
#include "database/exchange/delimited_imports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/records/delimited_text.h"
#include "core/data/texture_values.h"
#include "database/exchange/tests/exchange_fixture.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

using platform::text::Format;

class DelimitedImportsTest : public ExchangeTest {};

// ---- The general line reader ------------------------------------------------------------

TEST_F(DelimitedImportsTest, RecordReaderSplitsEachLineAndStopsAtTheEnd) {
  const std::string path = WriteText("rows.csv", "a,b,,d\r\n\r\n\"q\", x\r\nlast,line");
  core::FieldList table;
  // The third argument picks the step: 0 opens the file, 1 reads the next line into the table, 2
  // closes it. The fourth picks the separator, 0 for a comma and 1 for a tab.
  ASSERT_EQ(core::ReadDelimitedRecord(table, path, 0, 0), 0);
  // A read returns the index of the last field, not the count: four fields give 3. The empty line
  // after it gives 0 with one empty field, so 0 does not mean that nothing was read.
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), 3);
  EXPECT_EQ(table, (core::FieldList{"a", "b", "", "d"}));
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), 0);
  EXPECT_EQ(table, (core::FieldList{""}));
  // No quoting and no trimming.
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), 1);
  EXPECT_EQ(table, (core::FieldList{"\"q\"", " x"}));
  // The last line has no line end.
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), 1);
  EXPECT_EQ(table, (core::FieldList{"last", "line"}));
  // The end of the file returns -1 as an error does, but shows no message.
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), -1);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 2, 0), 0);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), -1);  // closed
  EXPECT_TRUE(Shown().empty());
}

TEST_F(DelimitedImportsTest, RecordReaderSplitsAtTabsAndEndsTheTextAtCr) {
  // The LF ends the line, while the CR before it cuts off the text: "hidden" and "part" are lost
  // and two fields remain. The comma stays inside its field because only the tab separates here.
  const std::string path = WriteText("rows.txt", "a\tb,c\rhidden\tpart\nnext");
  core::FieldList table;
  ASSERT_EQ(core::ReadDelimitedRecord(table, path, 0, 1), 0);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 1), 1);
  EXPECT_EQ(table, (core::FieldList{"a", "b,c"}));
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 1), 0);
  EXPECT_EQ(table, (core::FieldList{"next"}));
  core::ReadDelimitedRecord(table, path, 2, 1);
}

TEST_F(DelimitedImportsTest, RecordReaderRefusesOversizedLinesAndStaysOpen) {
  const std::string too_many = Repeat("1", core::kDelimitedRecordFields + 1);
  const std::string widest = Repeat("2", core::kDelimitedRecordFields);
  // In order: one field too many, 100,000 characters without a separator, exactly the greatest
  // number of fields, and one field of 200 characters. The two refused lines are still consumed,
  // so the next read starts on the line after them.
  const std::string path = WriteText("wide.csv", too_many + "\r\n" + std::string(100000, 'x') + "\r\n" + widest +
                                                     "\r\n" + std::string(200, 'w') + "\r\n");
  core::FieldList table;
  ASSERT_EQ(core::ReadDelimitedRecord(table, path, 0, 0), 0);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), -1);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), -1);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), core::kDelimitedRecordFields - 1);
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 1, 0), 0);
  // A field that is too long is cut, not refused: 127 of the 200 characters remain and the read
  // succeeds.
  EXPECT_EQ(table[0], std::string(127, 'w'));
  core::ReadDelimitedRecord(table, path, 2, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Colum Size is too big!!!", "Read Error."}));
  EXPECT_NE(Log().find("wide.csv [Line2]"), std::string::npos);

  EXPECT_EQ(core::ReadDelimitedRecord(table, core::DataFolder + "\\missing.csv", 0, 0), -1);
  EXPECT_EQ(Shown().back(), "Can't Open File !!");
  EXPECT_EQ(core::ReadDelimitedRecord(table, path, 7, 0), 0);
}

// Blanks around the number, a sign and an exponent are accepted, but the whole field must be one
// number: 1.5x fails for its tail and 1,5 for its comma. 99999999999 is refused because it does
// not fit an int.
TEST(FieldNumbers, AcceptOnlyWholeNumbers) {
  double d = -1.0;
  int i = -1;
  EXPECT_TRUE(core::ParseFieldNumber("  45.23", d));
  EXPECT_DOUBLE_EQ(d, 45.23);
  EXPECT_TRUE(core::ParseFieldNumber("+1e2 ", d));
  EXPECT_DOUBLE_EQ(d, 100.0);
  for (const char* bad : {"", "  ", "abc", "1.5x", "1,5", "--1", "1 2"})
    EXPECT_FALSE(core::ParseFieldNumber(bad, d)) << bad;
  EXPECT_TRUE(core::ParseFieldInteger(" -12", i));
  EXPECT_EQ(i, -12);
  for (const char* bad : {"", "1.5", "x1", "99999999999"}) EXPECT_FALSE(core::ParseFieldInteger(bad, i)) << bad;
}

// ---- Target import ----------------------------------------------------------------------

// Two heading lines, `bands` wavelength rows from `first_nm` with five geometry columns and a
// spare one (value geometry x 10 + band / 10), and the four texture lines.
std::string TargetFile(int first_nm, int bands, const std::string& before_rows = "", int columns = 6) {
  // `before_rows` goes between the headings and the first wavelength row, which lets a test push
  // in lines that are too long or too many.
  std::string text = "Sample,Test\r\nAngle,15,25,45,75,110,extra\r\n" + before_rows;
  for (int b = 0; b < bands; ++b) {
    text += Format("%dnm", first_nm + 10 * b);
    for (int g = 0; g < columns; ++g) text += Format(",%.1f", 10.0 * (g + 1) + b / 10.0);
    text += "\r\n";
  }
  text += "Sg,1.5,4.5,7.5\r\nSi,3.5,6.5,9.5\r\nSa,2.5,5.5,8.5\r\nG,10.25\r\n";
  return text;
}

TEST_F(DelimitedImportsTest, TargetTakesItsGeometriesFromTheFirstWavelengthRow) {
  // Three geometries are taken although the file has six value columns. The fourth column must not
  // reach spectra[3], where the 0.77 set below would be overwritten.
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.InstrumentBandCount = 31;
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      // A 360nm row starts the bands although the instrument reads from 400 nm.
      {"360nm", TargetFile(360, 35)},
      // 340nm does not qualify; the next row does.
      {"340nm", TargetFile(340, 36)},
  };
  for (const Case& c : cases) {
    const std::string path = WriteText("target.csv", c.file);
    core::AngleSpectra spectra{};
    spectra[3][0] = 0.77;
    std::array<double, 10> texture{};
    ASSERT_EQ(ImportTargetCsv(spectra, texture, path), 0) << c.what;
    // Skipping the 340nm row makes 350nm band 0, so the file's 10.1 is read instead of 10.0 and
    // stored as 0.101. Percent values become fractions; the texture values are kept as written.
    const double offset = std::string(c.what) == "340nm" ? 0.1 : 0.0;  // one row later
    EXPECT_NEAR(spectra[0][0], (10.0 + offset) / 100.0, 1e-12) << c.what;
    // Band 30 is the 660nm row of the first file and the 650nm row of the second. Four more rows
    // follow in each and must be passed over to reach the texture lines.
    EXPECT_NEAR(spectra[2][30], (30.0 + 3.0 + offset) / 100.0, 1e-12) << c.what;
    EXPECT_EQ(spectra[3][0], 0.77) << c.what;  // beyond the geometry count
    EXPECT_EQ(texture[core::kTextureSg15], 1.5);
    EXPECT_EQ(texture[core::kTextureSg75], 7.5);
    EXPECT_EQ(texture[core::kTextureSi45], 6.5);
    EXPECT_EQ(texture[core::kTextureSa15], 2.5);
    EXPECT_EQ(texture[core::kTextureSa75], 8.5);
    EXPECT_EQ(texture[core::kTextureG], 10.25);
  }
  EXPECT_TRUE(Shown().empty());
}

// A texture cell left empty is a value that was not measured: 0. Text there still refuses the file.
TEST_F(DelimitedImportsTest, EmptyTextureCellsReadAsZero) {
  core::MeasureConditions.GeometryCount = 5;
  std::string file = TargetFile(400, 31);
  file.replace(file.find("Sg,1.5,4.5,7.5\r\n"), 16, "Sg,,4.5, \r\n");
  file.replace(file.find("G,10.25"), 7, "G,");
  core::AngleSpectra spectra{};
  std::array<double, 10> texture{};
  // Filled with 9.0 so that the zeros below can only come from the import.
  texture.fill(9.0);
  ASSERT_EQ(ImportTargetCsv(spectra, texture, WriteText("blank.csv", file)), 0);
  EXPECT_EQ(texture[core::kTextureSg15], 0.0);
  EXPECT_EQ(texture[core::kTextureSg45], 4.5);
  EXPECT_EQ(texture[core::kTextureSg75], 0.0);
  EXPECT_EQ(texture[core::kTextureG], 0.0);
  EXPECT_EQ(texture[core::kTextureSa75], 8.5);
  EXPECT_TRUE(Shown().empty());

  file.replace(file.find("G,"), 2, "G,n/a");
  EXPECT_EQ(ImportTargetCsv(spectra, texture, WriteText("text.csv", file)), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Read Error."}));
}

TEST_F(DelimitedImportsTest, MalformedTargetFilesChangeNothing) {
  core::MeasureConditions.GeometryCount = 5;
  std::string non_numeric = TargetFile(400, 31);
  non_numeric.replace(non_numeric.find("400nm,10.0"), 10, "400nm,ten!");
  std::string long_line = TargetFile(400, 31);
  long_line.insert(0, std::string(100000, 'a') + "\r\n");
  // Several files hold good rows before the fault: the truncated one ends within its tenth
  // wavelength row, and another stops after 29 bands. They show whether values are stored before
  // the whole file has been checked.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"no wavelength row", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"},
      {"truncated", TargetFile(400, 31).substr(0, 400)},
      {"too few bands", TargetFile(400, 29)},
      {"too few geometry columns", TargetFile(400, 31, "", 4)},
      {"non-numeric", non_numeric},
      {"too many fields", TargetFile(400, 31, Repeat("x", 22) + "\r\n")},
      {"too many lines", TargetFile(400, 31, std::string(50, '\n'))},
      {"long field", TargetFile(400, 31, std::string(64, 'f') + "\r\n")},
      {"100,000 characters", long_line},
  };
  for (const Case& c : cases) {
    prompter_->Clear();
    const std::string path = WriteText("bad.csv", c.file);
    // The 0.5 and the 9.0 are marks. A good first row would store 0.1 in spectra[0][0], so an
    // import that filled the arrays while reading would be caught.
    core::AngleSpectra spectra{};
    spectra[0][0] = 0.5;
    std::array<double, 10> texture{};
    texture[0] = 9.0;
    EXPECT_EQ(ImportTargetCsv(spectra, texture, path), -1) << c.what;
    EXPECT_EQ(spectra[0][0], 0.5) << c.what;
    EXPECT_EQ(spectra[4][30], 0.0) << c.what;
    EXPECT_EQ(texture[0], 9.0) << c.what;
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Read Error."})) << c.what;
  }
  EXPECT_NE(Log().find("bad.csv"), std::string::npos);

  prompter_->Clear();
  core::AngleSpectra spectra{};
  std::array<double, 10> texture{};
  EXPECT_EQ(ImportTargetCsv(spectra, texture, core::DataFolder + "\\none.csv"), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't Open Target !!"}));
}

// ---- Spectral rows ----------------------------------------------------------------------

// A data row: fields 1-6 text, 7-10 the extra values, 11 text, 12-52 the 41 values.
std::string SpectralRow(double blue, double middle, double red, int extra) {
  std::string row = "id,a,b,c,d,e";
  for (int i = 0; i < 4; ++i) row += Format(",%d", extra + i);
  row += ",name";
  // The 41 values run from 380 to 780 nm: the first ten, up to 470, are `blue`, the next twelve,
  // up to 590, `middle`, and the last nineteen `red`.
  for (int v = 0; v < 41; ++v) {
    const int nm = 380 + 10 * v;
    row += Format(",%.2f", nm < 480 ? blue : nm < 600 ? middle : red);
  }
  return row + "\r\n";
}

TEST_F(DelimitedImportsTest, SpectralRowsCarryValuesExtrasAndColour) {
  core::WorkTable[0].Illuminant = 0;
  core::WorkTable[0].Observer = core::kObserver10;
  const std::string path =
      WriteText("rows.csv", "heading\r\n" + SpectralRow(60.0, 10.0, 70.0, 7) + SpectralRow(40.0, 40.0, 40.0, 1));
  ASSERT_EQ(ImportSpectralCsv(path), 0);
  EXPECT_EQ(core::SpectralRowTable.RowCount, 2);
  EXPECT_EQ(core::SpectralRowTable.Values[0][0], 60.0f);
  EXPECT_EQ(core::SpectralRowTable.Values[0][40], 70.0f);
  EXPECT_EQ(core::SpectralRowTable.Extra[0][0], 7.0f);
  // Extra is indexed by value first and row second, the other way round from Values and Colour:
  // the fourth extra of row 1 is 1 + 3 = 4.
  EXPECT_EQ(core::SpectralRowTable.Extra[3][1], 4.0f);
  // A magenta: a* positive, b* negative, so the hue lies between 270 and 360 degrees.
  const float* magenta = core::SpectralRowTable.Colour[0];
  EXPECT_GT(magenta[1], 0.0f);
  EXPECT_LT(magenta[2], 0.0f);
  EXPECT_GT(magenta[4], 270.0f);
  EXPECT_LT(magenta[4], 360.0f);
  EXPECT_NEAR(magenta[3], std::hypot(magenta[1], magenta[2]), 1e-3);
  // A flat 40 % grey: the colour of a fraction, not of percent values.
  const float* grey = core::SpectralRowTable.Colour[1];
  // L* of a 40 % reflector is 116 times the cube root of 0.4, less 16, about 69.5. With 40 in
  // place of 0.4 it would be near 381.
  EXPECT_NEAR(grey[0], 69.5f, 1.0f);
  EXPECT_NEAR(grey[3], 0.0f, 0.5f);
}

TEST_F(DelimitedImportsTest, MalformedSpectralFilesLeaveTheRowsShown) {
  const std::string good = SpectralRow(50.0, 50.0, 50.0, 1);
  // One good row is loaded first; its count of 1 and its value 50 must still stand after each
  // refused file.
  ASSERT_EQ(ImportSpectralCsv(WriteText("rows.csv", "h\r\n" + good)), 0);
  std::string short_row = good;
  // Cuts the last value together with the line end, leaving 51 fields; the case below adds the CR
  // LF again.
  short_row.erase(short_row.rfind(','));
  std::string text_value = good;
  text_value.replace(text_value.find(",1,"), 3, ",x,");
  std::string too_many;
  for (int i = 0; i < core::kSpectralRowCapacity + 1; ++i) too_many += good;
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"51 fields", "h\r\n" + good + short_row + "\r\n"},
      {"non-numeric", "h\r\n" + text_value},
      {"100,000 characters", "h\r\n" + std::string(100000, '1') + "\r\n"},
      {"3,001 rows", "h\r\n" + too_many},
  };
  for (const Case& c : cases) {
    prompter_->Clear();
    EXPECT_EQ(ImportSpectralCsv(WriteText("bad.csv", c.file)), -1) << c.what;
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Read Error."})) << c.what;
    EXPECT_EQ(core::SpectralRowTable.RowCount, 1) << c.what;
    EXPECT_EQ(core::SpectralRowTable.Values[0][0], 50.0f) << c.what;
  }
}

// ---- Initial conditions -----------------------------------------------------------------

TEST_F(DelimitedImportsTest, InitConditionsFillTenValuesATable) {
  // Non-zero bytes everywhere, so that the zero read back shows the clearing.
  std::memset(core::InitConditionTables, 0x7F, sizeof core::InitConditionTables);
  EXPECT_EQ(ReadInitConditionFile(), -1);  // no file: cleared, no message
  EXPECT_EQ(core::InitConditionTables[3].Second[9], 0.0f);
  EXPECT_TRUE(Shown().empty());

  std::string text = "heading\tfirst\tsecond\r\n";
  for (int line = 2; line <= 20; ++line) text += Format("row\t%d\t%d.5\r\n", line, line);
  WriteText("WorkData\\InitCondition.txt", text);
  // Table 3 lies beyond the 19 data lines. Its old 4.0 must go too, so that a short file leaves no
  // earlier values behind.
  core::InitConditionTables[3].First[0] = 4.0f;
  ASSERT_EQ(ReadInitConditionFile(), 0);
  EXPECT_EQ(core::InitConditionTables[0].First[0], 2.0f);
  EXPECT_EQ(core::InitConditionTables[0].Second[9], 11.5f);
  EXPECT_EQ(core::InitConditionTables[1].First[8], 20.0f);
  EXPECT_EQ(core::InitConditionTables[1].First[9], 0.0f);
  EXPECT_EQ(core::InitConditionTables[3].First[0], 0.0f);

  // Each bad line follows 19 good ones: text in a number field, a field too few, a field too many.
  for (const std::string& bad : {text + "row\tx\t1\r\n", text + "row\t1\r\n", text + "a\tb\tc\td\r\n"}) {
    prompter_->Clear();
    WriteText("WorkData\\InitCondition.txt", bad);
    EXPECT_EQ(ReadInitConditionFile(), -1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Read Error."}));
    // Unlike the target and spectral imports, which keep the earlier data, a refused file here
    // leaves zero, neither the 2.0 of the last good read nor that of its own first line.
    EXPECT_EQ(core::InitConditionTables[0].First[0], 0.0f);
  }
}

}  // namespace
}  // namespace database::testing
