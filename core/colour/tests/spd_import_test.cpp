/*
 * Checks the import of a spectral power table: CSV text is parsed into wavelength and value
 * columns, resampled linearly to fixed grids, and written out as text tables. The resampling and
 * formatting tests build their SpdCsvTable by hand, so a parsing error can't disturb them.
 */
#include "core/colour/spd_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace core {
namespace {

TEST(SpdImport, ReadsTheRowsAfterTheHeader) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<float> wl, val;
  };
  // In the last case the field has 22 digits; cut to 19 it reads as about 1.23e18, a thousandth of
  // the full number.
  const Case cases[] = {
      {"CR LF", "nm,value\r\n400,10\r\n410,20\r\n", {400, 410}, {10, 20}},
      {"first line is taken as the header", "400,10\r\n410,20\r\n", {410}, {20}},
      {"LF alone and a last line without its end", "h\n400,10\n410,20", {400, 410}, {10, 20}},
      {"a negative value reads as 0", "h\r\n400,-5\r\n", {400}, {0}},
      {"a third column restarts the second", "h\r\n400,10,77\r\n", {400}, {77}},
      {"text reads as 0", "h\r\nabc,xyz\r\n", {0}, {0}},
      {"a field keeps 19 characters", "h\r\n400,1234567890123456789999\r\n", {400}, {1234567890123456789.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpdCsvTable t = ParseSpdCsv(c.text);
    EXPECT_EQ(t.wavelength, c.wl);
    EXPECT_EQ(t.value, c.val);
  }
}

TEST(SpdImport, KeepsAtMostTheRowsTheTableHolds) {
  std::string text = "header\r\n";
  for (int i = 0; i < 3500; ++i) text += std::to_string(i) + ",1\r\n";
  // This needs more input rows than the limit: if kSpdImportRows grows past 3501, the loop must
  // write more.
  EXPECT_EQ(ParseSpdCsv(text).wavelength.size(), static_cast<std::size_t>(kSpdImportRows - 1));
}

TEST(SpdImport, ResamplesLinearlyAndHoldsTheEnds) {
  // The repeated 410 makes a step from 20 to 50. At 415 the later row counts: halfway from 50 to
  // 30 is 40, whereas starting from 20 would give 25.
  SpdCsvTable t{{400, 410, 410, 420}, {10, 20, 50, 30}};
  struct Case {
    float nm, expected;
  } cases[] = {
      {405, 15},  // between the first pair
      {410, 20},  // the first pair that brackets it wins
      {415, 40},  // the zero-width pair is skipped, no division by zero
      {420, 30},  // the last row
      {380, 10},  // before the first row: its value holds
      {780, 30},  // after the last row
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ResampleSpd(t, c.nm), c.expected) << c.nm;
  EXPECT_EQ(ResampleSpd(SpdCsvTable{}, 500), 0.0f);

  const SpdImport r = ResampleSpdCsv(t);
  for (float v : r.at_1nm) EXPECT_TRUE(std::isfinite(v));
  // Index i of spd stands for 380 + 5 × i nm.
  EXPECT_DOUBLE_EQ(r.spd[0], 10.0);   // 380 nm
  EXPECT_DOUBLE_EQ(r.spd[5], 15.0);   // 405 nm
  EXPECT_DOUBLE_EQ(r.spd[7], 40.0);   // 415 nm, past the zero-width pair
  EXPECT_DOUBLE_EQ(r.spd[80], 30.0);  // 780 nm
}

TEST(SpdImport, TablesFormatEachLineAsWritten) {
  // A straight line from 28 to 78 over 500 nm makes each value a tenth of its wavelength, so
  // expected lines are easy to work out.
  SpdImport r = ResampleSpdCsv(SpdCsvTable{{280, 780}, {28, 78}});
  const std::string one = SpdImportTableText(r, 0);
  EXPECT_EQ(one.substr(0, 16), "280.0,    28.0\r\n");
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), kSpdImport1nmPoints);
  const std::string five = SpdImportTableText(r, 1);
  EXPECT_EQ(std::count(five.begin(), five.end(), '\n'), kSpdImport5nmPoints);
  // 560 nm: 56.0 times the 2° x̄, ȳ, z̄ of 0.5945, 0.9950, 0.0039.
  const std::string gc02 = SpdImportTableText(r, 2);
  // The products are 33.292, 55.72 and 0.2184, printed with two decimals.
  EXPECT_NE(gc02.find("560.0,    56.0,   33.29,   55.72,    0.22\r\n"), std::string::npos) << gc02;
  EXPECT_EQ(std::count(gc02.begin(), gc02.end(), '\n'), kSpdPoints);
}

}  // namespace
}  // namespace core
