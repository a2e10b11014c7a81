// The recipe import and the name load over a small primary-data folder.

#include "gui/primarydata/primary_exchange.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/records/primary_data.h"
#include "core/data/state/calculation_state.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/record_fields.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/testkit/driver.h"

namespace gui::primarydata {
namespace {

namespace testkit = platform::testkit;
using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// The fixture starts these tests on record files filled with zeros, so text found in a record
// afterwards was put there by the code under test. Checks on records go through Stored, which
// loads them from the files and so proves that a value was written, not merely left in a buffer.
class PrimaryExchangeTest : public testing::PrimaryFolderTest {
 protected:
  // The stored record of a colorant, read into the buffers.
  static ByteReader Stored(int kind, int number, RecordPart part) {
    // EXPECT is needed here because gtest's ASSERT macros cannot be used in a function that
    // returns a value. The load fills shared buffers, so use a reader's values before loading
    // another record of the same kind.
    EXPECT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + kind, number), 0);
    return ByteReader(RecordPartBytes(kind, part));
  }
  // An import line with the values a, b, c in fields 5, 7 and 10.
  static std::string Line(const std::string& head, const std::string& a, const std::string& b, const std::string& c) {
    // Fields count from one, and the head must bring exactly two commas or a, b and c shift.
    // Line("Red,Oxide,A", "2", "", "20") gives "Red,Oxide,A,,2,,,,,20".
    return head + ",," + a + ",," + b + ",,," + c + "\r\n";
  }
};

TEST_F(PrimaryExchangeTest, ImportFillsOneColorantPerRecordAndKind) {
  // A stored spectrum that the import must leave alone.
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + 0, 0), 0);
  ByteWriter(RecordPartBytes(0, RecordPart::kMain)).F64(72, 0.42);
  // Without this write 0.42 would stand only in the shared buffer, not in the record that the
  // import has to preserve.
  ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteTaken + 0, 0), 0);

  std::string file = "caption\r\n";
  // A kind A record takes four lines. The first and third values are checked at 19912 and 19928 of
  // the main part, while the fourth line goes to the mix part.
  file += Line("Red,Oxide,A", "2", "", "20");
  file += Line(",,", "10", "", "21");
  file += Line(",,", "25", "", "22");
  file += Line(",,", "0.1", "3", "23");
  // A kind B record takes eight lines: this one, five from the loop and the two after it. The last
  // three, C01 to C03, land in the second part.
  file += Line("Alu,Fine,B", "10", "", "30");
  for (int i = 0; i < 5; ++i) file += Line(",,", "5", "6", "7");  // rows 2, 3, EB1, EB2, C01
  file += Line(",,", "8", "", "9");
  file += Line(",,", "11", "", "12");
  file += Line("Cut,Short,A", "1", "", "1");  // the file ends inside this record
  core::BaseDataReady.store(1);
  EXPECT_EQ(ImportPrimaryRecipes(file), 2);
  EXPECT_EQ(core::BaseDataReady.load(), 0) << "the constants no longer match the files";

  ByteReader a = Stored(0, 0, RecordPart::kMain);
  EXPECT_EQ(a.Text(0, 64), "Red Oxide");
  EXPECT_EQ(a.F64(19912), 2.0);
  EXPECT_EQ(a.F64(19928), 25.0);
  EXPECT_EQ(a.F32(19960), 20.0f);
  EXPECT_EQ(a.F64(72), 0.42) << "the spectra stay";
  ByteReader mix = Stored(0, 0, RecordPart::kMix);
  // Only a value like 0.1 can show this: 2 and 25 are the same in float and double, but 0.1f
  // widened to double differs from 0.1.
  EXPECT_EQ(mix.F64(44640), static_cast<double>(0.1f)) << "concentrations pass single precision";
  EXPECT_EQ(mix.F64(44656), 3.0);
  EXPECT_EQ(mix.F32(44784), 23.0f);

  ByteReader b = Stored(1, 0, RecordPart::kMain);
  EXPECT_EQ(b.Text(0, 64), "Alu Fine") << "the first metallic record is colorant 0 of its kind";
  EXPECT_EQ(b.F64(29920), 5.0) << "EB2 Conq. 1";
  ByteReader second = Stored(1, 0, RecordPart::kSecond);
  EXPECT_EQ(second.F64(19912), 5.0) << "C01";
  EXPECT_EQ(second.F64(19936), 6.0) << "C01 Conq. 2";
  EXPECT_EQ(second.F64(19928), 11.0) << "C03";
  EXPECT_EQ(Stored(0, 1, RecordPart::kMain).Text(0, 64), "") << "the cut record is not written";
}

TEST_F(PrimaryExchangeTest, ImportBoundsNamesKindsAndRecordNumbers) {
  testkit::Prompts prompts;
  std::string file = "caption\r\n";
  file += Line("orphan,,", "1", "", "1");  // before any kind letter
  file += Line(std::string(100, 'n') + ",x,D", "1", "2", "3");
  for (int i = 0; i < 6; ++i) file += Line(",,", "4", "", "5");
  EXPECT_EQ(ImportPrimaryRecipes(file), 1);
  ByteReader f = Stored(3, 0, RecordPart::kMain);
  EXPECT_EQ(f.Text(0, 64), std::string(63, 'n')) << "the name field keeps 63 characters";
  EXPECT_EQ(f.F64(39752 + 8), 1.0) << "the first flop-control line is C02";
  EXPECT_EQ(f.F64(54856), 4.0);

  // Record 101 of a kind has no colorant to go to.
  std::string many = "caption\r\n";
  // Four lines complete a kind A record, so this makes 101 whole records. Numbers 0 to 99 are
  // counted; r = 100 brings the single prompt.
  for (int r = 0; r <= 100; ++r)
    for (int l = 0; l < 4; ++l) many += Line(l == 0 ? "x,y,A" : ",,", "1", "", "1");
  prompts.Clear();
  EXPECT_EQ(ImportPrimaryRecipes(many), 100);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data size is too large."});
}

TEST_F(PrimaryExchangeTest, NameLoadStoresTheKindsTextsWithinTheirLimits) {
  testkit::Prompts prompts;
  std::string file = "Name\tSub\tInfo\r\n";
  file += "Alpha\tA-sub\tinfo one\r\n";
  file += "Beta\tB-sub\tinfo two\r\n";
  file += "Gamma\t\t\r\n";
  file += std::string(64, 'g') + "\tsub\tinfo\r\n";  // line 4
  file += "Delta\t\t" + std::string(32, 'i') + "\r\n";
  EXPECT_EQ(LoadColorantNames(2, file), 3);
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"No.4 - 1 data is longer than limit.This record cannot loading.",
                                      "No.5 - 3 data is longer than limit.This record cannot loading."}));
  EXPECT_EQ(Stored(2, 1, RecordPart::kMain).Text(0, 64), "Beta");
  EXPECT_EQ(Stored(2, 1, RecordPart::kSide).Text(0, 64), "B-sub");
  EXPECT_EQ(Stored(2, 1, RecordPart::kSide).Text(80, 32), "info two");
  EXPECT_EQ(Stored(2, 3, RecordPart::kMain).Text(0, 64), "");
  EXPECT_EQ(Stored(1, 1, RecordPart::kMain).Text(0, 64), "") << "another kind stays";
}

TEST_F(PrimaryExchangeTest, NameLoadOfMoreThanAHundredLinesStoresNothing) {
  testkit::Prompts prompts;
  std::string file = "caption\r\n";
  // With the caption this makes 101 lines. Here the excess refuses the whole file, whereas the
  // recipe import still counts its first 100 records.
  for (int i = 1; i <= 100; ++i) file += "Name" + std::to_string(i) + "\t\t\r\n";
  EXPECT_EQ(LoadColorantNames(0, file), 0);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data size is too large."});
  EXPECT_EQ(Stored(0, 0, RecordPart::kMain).Text(0, 64), "");
}

}  // namespace
}  // namespace gui::primarydata
