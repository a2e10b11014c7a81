/*
 * Tests the splitter for delimited lines, the master lists read from tab-separated files, and the
 * writer and reader of delimited files. The masters and the region lookups live in global lists
 * and maps, and the current region and language choose which of them a name comes from. The
 * fixture therefore resets all of these before each test.
 */
#include "core/data/records/delimited_text.h"

#include <string>
#include <utility>
#include <vector>

#include "core/data/global_objects.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"

namespace core {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitDelimitedLineTest, TableOfCases) {
  // With quote on, blanks around a field and its enclosing quotes go, and a delimiter inside
  // quotes does not split. With quote off the text stays as it is, blanks included. An empty line
  // still counts as one empty field.
  struct Case {
    const char* line;
    char delimiter;
    bool quote;
    Fields fields;
  } cases[] = {
      {"a,b,c", ',', false, {"a", "b", "c"}},
      {"a,,c", ',', false, {"a", "", "c"}},
      {"abc", ',', false, {"abc"}},
      {"", ',', false, {""}},
      {"\"x,y\",z", ',', true, {"x,y", "z"}},
      {" \"a\" ,b", ',', true, {"a", "b"}},
      {"a,\"b\"", ',', true, {"a", "\"b\""}},  // the last field stands as it is
      {"\"a,b", ',', true, {"\"a,b"}},         // an unclosed quote swallows the rest
      {" a \tb", '\t', true, {"a", "b"}},
      {"\"x\"\"y\",z", ',', true, {"x\"\"y", "z"}},  // doubled quotes stay doubled
      {" a ,b", ',', false, {" a ", "b"}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that the splitter replaces the vector's content and does not append to
    // it.
    Fields fields = {"left over"};
    const int n = SplitDelimitedLine(c.line, c.delimiter, fields, c.quote);
    EXPECT_EQ(fields, c.fields) << c.line;
    EXPECT_EQ(n, static_cast<int>(c.fields.size())) << c.line;
  }
}

class MastersTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // With region -1 the lookups use the car maker master; RegionLookups sets 0 to reach the
    // region lists.
    CarMakerRegion = -1;
    CurrentLanguage = 0;
    for (StringList* l :
         {&CarMakerCodes, &CarMakerNamesJapanese, &CarMakerNamesOther, &ToneKeys, &ToneSubKeys, &ToneValues,
          &RegionLocalCodes, &RegionGlobalCodes, &RegionNamesJapanese, &RegionNamesEnglish, &RegionNamesOther})
      l->clear();
    RegionCodeMaps[0].clear();
    RegionCodeMaps[1].clear();
  }
  void Text(const std::string& path, const std::string& text) {
    Put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::string Log() {
    const auto b = Bytes(DataFolder + "\\useroperation.log");
    return std::string(b.begin(), b.end());
  }
};

TEST_F(MastersTest, CarMakerMasterReadsEightFieldsAndStopsAtAnotherCount) {
  const std::string path = DataFolder + "\\DATA\\cz001v.tsv";
  Text(path, "T01\tトヨタ\tToyota\t4\t5\t6\t7\t8\r\nN02\t日産\tNissan\t4\t5\t6\t7\t8\r\n");
  ASSERT_EQ(ReadCarMakerMaster(), 1);
  EXPECT_EQ(CarMakerCodes, (Fields{"T01", "N02"}));
  // The name lookup ignores blanks around the code, unlike CarMakerIndex below.
  EXPECT_EQ(CarMakerName(" N02 ", ""), "Nissan");  // the CR of the line end is not in field 8
  CurrentLanguage = 5;
  EXPECT_EQ(CarMakerName("N02", ""), "日産");
  EXPECT_EQ(CarMakerName("   ", ""), "");
  EXPECT_EQ(CarMakerIndex("N02"), 1);
  EXPECT_EQ(CarMakerIndex(" N02"), -1);  // the code is compared as given

  // The second line has seven fields, so the read returns 0 but keeps row A, taken before it.
  Text(path, "A\tb\tc\t4\t5\t6\t7\t8\nB\tb\tc\t4\t5\t6\t7\n");
  EXPECT_EQ(ReadCarMakerMaster(), 0);
  EXPECT_EQ(CarMakerCodes, (Fields{"A"}));
  const std::string message = "CarMaker " + path + " [Line2] Fields number=7 abnormal! File reading cancelled!";
  EXPECT_EQ(Shown().back(), message);
  EXPECT_NE(Log().find(message), std::string::npos);

  // An empty file also returns 0, and row A from the read before is gone.
  Text(path, "");
  EXPECT_EQ(ReadCarMakerMaster(), 0);
  EXPECT_TRUE(CarMakerCodes.empty());
}

TEST_F(MastersTest, ToneMasterUsesOnlyTheFirstRunOfAKey) {
  EXPECT_EQ(ReadToneMaster(), 0);
  EXPECT_TRUE(Shown().empty());  // only logged
  EXPECT_NE(Log().find("Cannot Open TONE.tsv file"), std::string::npos);

  // K1 stands in rows 1, 2 and 4. The search takes the run of rows 1 and 2 and ends at K2, so s3
  // in row 4 is not found: rows of one key have to stand together.
  Text(DataFolder + "\\DATA\\TONE.tsv", "K1\ts1\tv1\tx\nK1\ts2\tv2\tx\nK2\ts1\tv3\tx\nK1\ts3\tv4\tx\n");
  ASSERT_EQ(ReadToneMaster(), 1);
  Fields subs, values;
  // An empty sub key takes the whole run, a given one narrows it.
  EXPECT_EQ(FindToneEntries("K1", "", subs, values), 2);
  EXPECT_EQ(values, (Fields{"v1", "v2"}));
  EXPECT_EQ(FindToneEntries("K1", "s2", subs, values), 1);
  EXPECT_EQ(values, (Fields{"v2"}));
  EXPECT_EQ(FindToneEntries("K1", "s3", subs, values), 0);
}

TEST_F(MastersTest, RegionLookups) {
  EXPECT_EQ(RegionCodeIndex("jpn"), -1);
  EXPECT_EQ(RegionCodeIndex("IND"), 1);
  EXPECT_EQ(RegionCodeText(0), "JPN");
  EXPECT_EQ(RegionCodeText(2), "");
  CarMakerRegion = 0;
  // L9 leads to G9, which is entry 1 of the global codes and so picks entry 1 of the name lists.
  // The pair is in map 1, the one for IND: naming JPN finds nothing, while an empty region
  // searches on into the second map.
  RegionCodeMaps[1]["L9"] = "G9";
  RegionGlobalCodes = {"G1", "G9"};
  RegionLocalCodes = {"L1", "L9x"};
  RegionNamesEnglish = {"One", "Nine"};
  RegionNamesOther = {"Uno", "Nove"};
  EXPECT_EQ(CarMakerName("L9", ""), "Nine");  // found in the second map
  EXPECT_EQ(CarMakerName("L9", "JPN"), "");
  CurrentLanguage = 2;
  EXPECT_EQ(CarMakerName("L9", "IND"), "Nove");
  EXPECT_EQ(CarMakerIndex("L9"), 1);
  // Only English and Japanese have lists of their own: the touch edition's Vietnamese and a code
  // of no language read the third list, not the English one.
  RegionNamesJapanese = {"壱", "九"};
  for (const auto& [language, name] : {std::pair{5, "九"}, {12, "Nove"}, {11, "Nove"}, {0, "Nine"}}) {
    CurrentLanguage = language;
    EXPECT_EQ(RegionCarMakerName("G9"), name) << language;
  }
}

TEST_F(MastersTest, DelimitedFilesAppend) {
  const std::string path = "C:\\comm\\out.csv";
  DelimitedTable table = {{"a", "b"}, {"c"}};
  std::filesystem::create_directories(Host("C:\\comm"));
  // A successful write returns its row count and empties the table. The second write adds to the
  // file, so the read finds 2 + 1 = 3 rows.
  EXPECT_EQ(WriteDelimitedFile(path, table, ','), 2);
  EXPECT_TRUE(table.empty());
  table = {{"d", "e", "f"}};
  EXPECT_EQ(WriteDelimitedFile(path, table, ','), 1);
  DelimitedTable read;
  ASSERT_EQ(ReadDelimitedFile(path, read, ','), 3);
  EXPECT_EQ(read, (DelimitedTable{{"a", "b"}, {"c"}, {"d", "e", "f"}}));
  EXPECT_EQ(ReadDelimitedFile("C:\\comm\\none.csv", read, ','), 0);
  EXPECT_TRUE(read.empty());
  table = {{"x"}};
  // The missing folder is not created, and a failed write leaves the row in the table.
  EXPECT_EQ(WriteDelimitedFile("C:\\nofolder\\x.csv", table, ','), 0);
  EXPECT_EQ(table.size(), 1u);
}

}  // namespace
}  // namespace core
