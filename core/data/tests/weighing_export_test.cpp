// The weighing result block appended to Export.dat: its bytes, and that blocks accumulate.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/touch_weighing_job.h"

namespace core::testing {
namespace {

class WeighingExportTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // The names differ only after the fifth character, so each of them is exported as WHITE.
    for (int i = 0; i < 16; ++i) std::snprintf(ColorantName[0][i], 64, "WHITE0%d", i);
    // Category 4 looks in row 3 of the names, so this one is met by the primary with category 4
    // and index 2.
    std::snprintf(ColorantName[3][2], 64, "FLOPNAMELONG");
  }
  void TearDown() override {
    // The name table is global, so names left here would reach the tests that run later.
    std::memset(ColorantName, 0, sizeof ColorantName);
    DataFolderTest::TearDown();
  }
};

TEST_F(WeighingExportTest, BlockBytesAndAppend) {
  TouchWeighingJobRecord job;
  ClearTouchWeighingJob(job);
  for (int p = 0; p < 16; ++p) job.colorantIndex[p] = p, job.category[p] = 0, job.actual[p] = 1.0;
  job.colorantIndex[1] = -1;  // a gap is skipped, not the end of the export
  job.category[2] = 4;        // an additive takes the flop-control name
  // Amounts have one decimal and are padded with zeros to seven characters: 12.46 becomes 00012.5.
  job.actual[0] = 12.46;
  job.actual[3] = 123456.0;  // wider than seven characters
  const WeighingExportHeader header{"RiVodi", "Tan", "", "R-123", 8};
  // The time is passed in as text, so the whole block can be compared byte for byte.
  const std::string block = FormatWeighingExport(header, job, "2024/03/05 10:11:12");
  std::string expected =
      "Paint Brand\tRiVodi\r\nWorker\tTan\r\nCar Maker Name\t\r\nColour Code\tR-123\r\nCoat Type\tUnknown\r\n"
      "01\tWHITE\t00012.5\r\n03\tFLOPN\t00001.0\r\n04\tWHITE\t123456.0\r\n";
  // The written number is the array index plus one, so 15 is index 14. The gap at index 1 keeps
  // its number: 02 is missing and the later lines do not move up.
  for (int p = 5; p <= 15; ++p) expected += (p < 10 ? "0" : "") + std::to_string(p) + "\tWHITE\t00001.0\r\n";
  expected += "End Date Time\t2024/03/05 10:11:12\r\n";
  EXPECT_EQ(block, expected);  // the sixteenth primary is never written

  ASSERT_TRUE(AppendWeighingExport(kCommunicationFolder, block));
  ASSERT_TRUE(AppendWeighingExport(kCommunicationFolder, "x\r\n"));
  const auto bytes = Bytes(std::string(kCommunicationFolder) + "\\Export.dat");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), block + "x\r\n");

  const struct {
    int coat;
    const char* code;
  } codes[] = {{0, "0"}, {2, "0"}, {3, "1"}, {5, "2"}, {7, "3"}, {108, "4"}, {109, "5"}, {-1, "Unknown"}};
  // Coats 0 and 2 share code 0, and a value without a code, such as -1, gives Unknown.
  for (auto c : codes) EXPECT_STREQ(ExportCoatTypeCode(c.coat), c.code) << c.coat;
}

// A name is cut after its fifth character, never inside one.
TEST_F(WeighingExportTest, ANameKeepsItsFirstFiveCharacters) {
  const struct {
    const char* name;
    const char* exported;
  } cases[] = {{"チタン白色顔料", "チタン白色"}, {"AB白色顔料X", "AB白色顔"}, {"É1234567", "É1234"}, {"黒", "黒"}};
  // The cut counts characters, not bytes: in UTF-8 the first name keeps 15 bytes, and the one
  // starting with an accented letter keeps 6. A name shorter than five characters stays whole.
  for (const auto& c : cases) {
    std::snprintf(ColorantName[2][7], 64, "%s", c.name);
    TouchWeighingJobRecord job;
    ClearTouchWeighingJob(job);
    job.colorantIndex[0] = 7, job.category[0] = 2, job.actual[0] = 2.5;
    const std::string block = FormatWeighingExport({"RiVodi", "Tan", "", "R-1", 3}, job, "t");
    // The tab after the name is part of the search, so a name cut too late fails as well as one
    // cut too early.
    EXPECT_NE(block.find(std::string("\r\n01\t") + c.exported + "\t00002.5\r\n"), std::string::npos) << block;
  }
  std::memset(ColorantName[2][7], 0, 64);
}

TEST_F(WeighingExportTest, CompleteExportTakesTheGlobals) {
  TouchWeighingJobRecord job;
  // The clear leaves the primaries without a colorant, which is why the end line below follows
  // directly after primary 01.
  ClearTouchWeighingJob(job);
  job.colorantIndex[0] = 2, job.category[0] = 1, job.actual[0] = 3.0;
  std::snprintf(ColorantName[1][2], 64, "%s", "SILVER FINE");
  ASSERT_TRUE(WriteTouchWeighingExport({"", "Tan", "", "R-1", 3}, job));
  const auto bytes = Bytes(std::string(kCommunicationFolder) + "\\Export.dat");
  const std::string text(bytes.begin(), bytes.end());
  // The brand in the header was empty and is filled in by the export.
  EXPECT_TRUE(text.starts_with("Paint Brand\tCorvane\\RiVodi\r\nWorker\tTan\r\n")) << text;
  // The end time comes from the clock, so only the first two digits of the year are compared.
  EXPECT_NE(text.find("Coat Type\t1\r\n01\tSILVE\t00003.0\r\nEnd Date Time\t20"), std::string::npos) << text;
  std::memset(ColorantName[1][2], 0, 64);
}

TEST_F(WeighingExportTest, UnopenableFileIsReported) {
  // A folder where the file should be.
  std::filesystem::create_directories(Host(std::string(kCommunicationFolder) + "\\Export.dat"));
  // The failure is both returned to the caller and shown, in a single box.
  EXPECT_FALSE(AppendWeighingExport(kCommunicationFolder, "x"));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not open File: C:\\Corvane\\Communication\\Export.dat"});
  // The box is one of the weighing screen's, titled as the touch screens' boxes are.
  EXPECT_EQ(prompter_->Captions(), std::vector<std::string>{"Tavrin"});
}

}  // namespace
}  // namespace core::testing
