// The custom tab-separated import of single-geometry measurements.

#include "database/measure_sets/measure_set_custom_import.h"

#include <string>

#include "core/colour/tristimulus.h"
#include "database/measure_sets/measure_set_list.h"
#include "database/measure_sets/tests/measured_fixture.h"

namespace database::testing {
namespace {

// Feeds small tab-separated texts to CustomImportMeasureSet and checks the records it appends to
// the fixture's set. Each test builds a set with MakeSet, opens the list, writes the input through
// Write and reads the results back by position with Stored. The first input line is a heading and
// yields no record. The import returns the number of records appended, or -1 when the file cannot
// be opened.
class CustomImportTest : public MeasuredSetTest {
 protected:
  static constexpr const char* kFile = "C:\\in\\Custom.txt";
  static void Write(const std::string& text) { Put(kFile, std::vector<std::uint8_t>(text.begin(), text.end())); }
  // A data line: six texts, then 31 reflectances in percent starting at `first`.
  static std::string Line(const std::string& texts, double first) {
    // The texts must bring five tabs of their own, so that the reflectances start at the seventh
    // field. A first value of 40 gives 40.00 to 70.00, stored as 0.40 to 0.70.
    std::string line = texts;
    for (int b = 0; b < 31; ++b) line += "\t" + platform::text::Format("%.2f", first + b);
    return line + "\r\n";
  }
};

TEST_F(CustomImportTest, AppendsOneFiveGeometryRecordPerLineAfterTheExistingOnes) {
  MakeSet(2);
  ASSERT_TRUE(OpenMeasureSetList());
  // Two companion records match the two set records; the size check at the end expects five, one
  // for each record after the import.
  Zeros(core::CompanionPath(kSet, "mdat5"), codec::gonio::kSize, 2);
  Write("heading\tignored\r\n" + Line("A1\tc1\tc2\tB\tC\tD", 40) + Line("A2\t\t\t\t\t", 20) +
        Line("A3\tx\ty\tB\tC\tD", 10));
  ASSERT_EQ(CustomImportMeasureSet(kFile), 3);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 5);
  EXPECT_EQ(Stored(1).id, "S02");  // the existing records stay
  const codec::MeasureSetRecord r = Stored(2);
  // Fields 0, 3, 4 and 5 joined by blanks form the ID, fields 1 and 2 the comment.
  EXPECT_EQ(r.id, "A1 B C D");
  EXPECT_EQ(r.comment, "c1 c2");
  EXPECT_EQ(Stored(3).id, "A2   ");  // empty words keep their blanks
  EXPECT_EQ(Stored(3).comment, " ");
  // The line's single spectrum is repeated in geometries 0 to 4.
  for (int g = 0; g < 5; ++g) {
    EXPECT_FLOAT_EQ(r.spectra[g][0], 0.40f) << g;
    EXPECT_FLOAT_EQ(r.spectra[g][30], 0.70f) << g;
  }
  for (int g = 5; g < 10; ++g) EXPECT_EQ(r.spectra[g][0], 0.0f) << g;
  // Six geometries: the sixth colour is that of the empty geometry 5.
  double s[31], zero[31] = {};
  for (int b = 0; b < 31; ++b) s[b] = r.spectra[0][b];
  const core::ColourTriple lab = core::SpectrumToLab(s), empty = core::SpectrumToLab(zero);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(r.lab[4][c], lab[static_cast<std::size_t>(c)], 1e-3) << c;
    EXPECT_NEAR(r.lab[5][c], empty[static_cast<std::size_t>(c)], 1e-3) << c;
  }
  EXPECT_EQ(r.lab[6][0], 0.0f);
  EXPECT_EQ(r.instrument, 0);
  EXPECT_EQ(core::MeasureListSelectMode, 0);
  EXPECT_EQ(SizeOf(core::CompanionPath(kSet, "mdat5")), 5u * codec::gonio::kSize);
}

TEST_F(CustomImportTest, HeadingOnlyMissingFileAndUnreadableNumbers) {
  MakeSet(1);
  ASSERT_TRUE(OpenMeasureSetList());
  Write("heading only\r\n");
  EXPECT_EQ(CustomImportMeasureSet(kFile), 0);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 1);

  EXPECT_EQ(CustomImportMeasureSet("C:\\in\\Missing.txt"), -1);
  EXPECT_EQ(Shown().back(), "Can't Open File !!");
  // A failed open leaves the set file at its one record.
  EXPECT_EQ(SizeOf(kSet), codec::set::kSize);

  // Letters and a short line read as reflectance 0.
  Write("h\r\nX\t\t\t\t\t\tabc\t 55.5xyz\t12\r\n");
  // Fields 6 to 8 are bands 0 to 2: "abc" gives 0, " 55.5xyz" gives 55.5 / 100 = 0.555, and 12
  // gives 0.12.
  ASSERT_EQ(CustomImportMeasureSet(kFile), 1);
  const codec::MeasureSetRecord r = Stored(1);
  EXPECT_EQ(r.spectra[0][0], 0.0f);
  EXPECT_FLOAT_EQ(r.spectra[2][1], 0.555f);
  EXPECT_FLOAT_EQ(r.spectra[4][2], 0.12f);
  EXPECT_EQ(r.spectra[0][3], 0.0f);
}

TEST_F(CustomImportTest, WideLinesAndLongFieldsStayInBoundsAndTooWideALineEndsTheImport) {
  MakeSet(0);
  ASSERT_TRUE(OpenMeasureSetList());
  // 999 fields, the first three of 300 characters: those are cut to 127, the texts to the
  // record's widths.
  const std::string longword(300, 'w');
  std::string wide = longword + "\t" + longword + "\t" + longword + "\tx\ty\tz";
  for (int k = 6; k < 999; ++k) wide += "\t1";
  // This makes 1005 fields, which the import refuses, while the 999 of the line above still pass.
  std::string too_wide = "Z";
  for (int k = 1; k < 1005; ++k) too_wide += "\t1";
  Write("h\r\n" + wide + "\r\n" + Line("OK\t\t\t\t\t", 30) + too_wide + "\r\n" + Line("LATE\t\t\t\t\t", 30));
  // The two records before the refused line are kept and counted; the valid LATE line after it is
  // not read.
  ASSERT_EQ(CustomImportMeasureSet(kFile), 2);
  EXPECT_EQ(Shown().back(), "Colum Size is too big!!!");
  EXPECT_EQ(Stored(0).id, std::string(63, 'w'));
  EXPECT_FLOAT_EQ(Stored(0).spectra[0][0], 0.01f);
  // 127 + 1 + 61 makes 189 characters, where the joined comment is cut.
  EXPECT_EQ(Stored(0).comment, std::string(127, 'w') + " " + std::string(61, 'w'));
  EXPECT_EQ(Stored(1).id, "OK   ");
  EXPECT_EQ(core::MeasureDataSetRecordCount, 2);
}

}  // namespace
}  // namespace database::testing
