// The touch edition's data text files: the paint line's region, the control rows, both
// regions' car makers with the other region's named from attribute.txt, the gray list, and
// the failures that leave the region unknown.

#include "core/data/touch_data_files.h"

#include <string>
#include <vector>

#include "core/data/records/delimited_text.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/touch_state.h"

namespace core {
namespace {

using Fields = std::vector<std::string>;

class TouchDataFilesTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    CurrentLanguage = 0;
    PaintType = 1;
    Area = 2;
    for (StringList* l :
         {&RegionLocalCodes, &RegionGlobalCodes, &RegionNamesJapanese, &RegionNamesEnglish, &RegionNamesOther})
      l->clear();
    for (StringList& l : PaintSeriesList) l.clear();
    RegionCodeMaps[0].clear();
    RegionCodeMaps[1].clear();
    GrayListMap.clear();
  }
  void TearDown() override {
    RegionIndex = -1;
    CarMakerRegion = -1;
    PaintType = 0;
    Area = 0;
    DataFolderTest::TearDown();
  }
  void Text(const std::string& name, const std::string& text) {
    Put(DataFolder + "\\DATA\\" + name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // control.txt: 41 lines of six fields; line 21 names region 0's column for area 2, line 32
  // region 1's hit-filter mode.
  void Control(const std::string& region0_column, const std::string& region1_mode, int fields = 6) {
    std::string text;
    for (int n = 0; n <= 41; ++n) {
      std::string row[6] = {"r" + std::to_string(n), "x", "a0", "a1", "a2", "a3"};
      if (n == 21) row[4] = region0_column;
      if (n == 32) row[4] = region1_mode;
      for (int f = 0; f < fields; ++f) text += (f ? "\t" : "") + row[f];
      text += "\r\n";
    }
    Text("control.txt", text);
  }
  void Files() {
    Text("paintseries.txt", "no\tcode\tgroup\tregion\t5\t6\r\n0\tWB\tG0\tJPN\t\t\r\n1\tSB\tG1\tIND\tx5\tx6\r\n");
    Control("L2", "D");
    // The own region (IND): local code, Japanese name, English name, then the L columns.
    Text("IND_local.txt",
         "h\th\th\th\th\th\r\n1\tI-01\tJ-India\tTata\tC-TATA\tx\r\n1\tI-02\tJ-M\tMahindra\tC-MAH\tx\r\n");
    // The other region, read at column 6 ("L2"): C-TATA is already listed, C-NONE unknown.
    Text("JPN_local.txt",
         "h\th\th\th\th\th\r\n1\tT1\tt\tT\tzz\tC-TOY\r\n1\tT2\tt\tT\tzz\tC-TATA\r\n1\tT3\tt\tT\tzz\tC-NONE\r\n");
    Text("attribute.txt", "h\th\th\th\th\r\nC-TOY\tToyota\t\tJ-Toyota-JP\t\"\"\r\nC-TATA\tTata\tTata\tx\ty\r\n");
    Text("graylist.txt", "h\th\r\nGRAY-1\tone\r\n\"GRAY\t2\"\ttwo\r\n");
  }
};

TEST_F(TouchDataFilesTest, TheRegionsCarMakersAndTheGrayList) {
  Files();
  ASSERT_EQ(LoadTouchDataFiles(), 1);
  EXPECT_EQ(RegionIndex, 1);
  EXPECT_EQ(CarMakerRegion, 1);
  EXPECT_EQ(PaintSeriesList[0], (Fields{"WB", "SB"}));
  // Every column after the first is kept, the two the touch screens do not use included.
  EXPECT_EQ(PaintSeriesList[3], (Fields{"", "x5"}));
  EXPECT_EQ(PaintSeriesList[4], (Fields{"", "x6"}));
  EXPECT_EQ(RegionControlTable[1][1][2], "D");
  // The own makers first, then the other region's one that attribute.txt names and the own
  // region does not list.
  EXPECT_EQ(RegionLocalCodes, (Fields{"I-01", "I-02", "T1"}));
  EXPECT_EQ(RegionGlobalCodes, (Fields{"C-TATA", "C-MAH", "C-TOY"}));
  EXPECT_EQ(RegionNamesEnglish[2], "Toyota") << "an empty English name takes the default";
  EXPECT_EQ(RegionNamesJapanese[2], "Toyota") << "region 1's Japanese column is empty";
  EXPECT_EQ(RegionCodeMaps[0].at("T2"), "C-TATA");
  EXPECT_EQ(RegionCodeMaps[1].at("I-02"), "C-MAH");
  EXPECT_EQ(CarMakerName("I-02", "IND"), "Mahindra");
  EXPECT_EQ(CarMakerName("T1", "JPN"), "Toyota");
  EXPECT_EQ(GrayListMap.size(), 2u);
  EXPECT_EQ(GrayListMap.count("GRAY\t2"), 1u) << "a quoted tab is part of the field";
}

TEST_F(TouchDataFilesTest, FailuresLeaveTheRegionUnknown) {
  struct Case {
    const char* what;
    std::string paint_series;
    int control_fields;
  } cases[] = {
      {"no paint line row", "h\th\th\th\th\th\r\n0\tWB\tG\tJPN\t\t\r\n", 6},
      {"an unknown region code", "h\th\th\th\th\th\r\n0\tWB\tG\tJPN\t\t\r\n1\tSB\tG\tEUR\t\t\r\n", 6},
      {"a short control line", "h\th\th\th\th\th\r\n0\tWB\tG\tJPN\t\t\r\n1\tSB\tG\tIND\t\t\r\n", 5},
  };
  for (const Case& c : cases) {
    Text("paintseries.txt", c.paint_series);
    Control("L1", "F", c.control_fields);
    RegionLocalCodes.clear();
    LoadTouchDataFiles();
    EXPECT_EQ(RegionIndex, -1) << c.what;
    EXPECT_TRUE(RegionLocalCodes.empty()) << c.what << ": no car makers without a region";
  }
  EXPECT_EQ(Shown().back(),
            DataFolder + "\\DATA\\control.txt [Line1] Fields number=5 abnormal! File reading cancelled!");
}

// A short line in attribute.txt cancels the file: none of the other region's car makers is
// named from the lines before it; the own region's stay.
TEST_F(TouchDataFilesTest, AShortAttributeLineAddsNoCarMakerOfTheOtherRegion) {
  Files();
  Text("attribute.txt", "h\th\th\th\th\r\nC-TOY\tToyota\tToyota\tJ\tI\r\nC-TATA\tTata\r\n");
  ASSERT_EQ(LoadTouchDataFiles(), 1);
  EXPECT_EQ(RegionLocalCodes, (Fields{"I-01", "I-02"}));
  EXPECT_EQ(Shown().back(),
            DataFolder + "\\DATA\\attribute.txt [Line2] Fields number=2 abnormal! File reading cancelled!");
}

// A short line cancels a local file or the gray list: the reader reports the failure, and what
// it read before the line stays.
TEST_F(TouchDataFilesTest, AShortLineFailsTheReaderAndKeepsTheLinesBeforeIt) {
  Files();
  Text("IND_local.txt", "h\th\th\th\th\th\r\n1\tI-01\tJ\tTata\tC-TATA\tx\r\n1\tI-02\r\n");
  Text("graylist.txt", "h\th\r\nGRAY-1\tone\r\nGRAY-2\r\n");
  ASSERT_EQ(LoadTouchDataFiles(), 1);
  StringList common, local;
  EXPECT_EQ(ReadLocalFile(1, common, local), 0);
  EXPECT_EQ(RegionCodeMaps[1].at("I-01"), "C-TATA");
  EXPECT_EQ(ReadGrayListFile(), 0);
  EXPECT_EQ(GrayListMap.count("GRAY-1"), 1u);
}

TEST(TouchDataFileColumns, AControlValueNamesALocalFileColumn) {
  struct Case {
    const char* value;
    int column;
  } cases[] = {{"L", 5}, {"L1", 5}, {"L3", 7}, {"X2", 6}, {"", 4}, {"Q", 4}};
  for (const Case& c : cases) EXPECT_EQ(LocalFileColumn(c.value), c.column) << c.value;
}

}  // namespace
}  // namespace core
