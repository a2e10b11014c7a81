// Sorting a measurement folder's entries into the reading-file categories.

#include "database/measure_sets/reading_file_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/state/measured_lists.h"

namespace database {
namespace {

// Upper and lower case count: "color.BMP" has a category while "Color.bmp" has none. A leading "+"
// or "-" is enough for category 1 whatever follows, and -1 means no category.
TEST(ReadingFileList, NamesAreRecognisedExactly) {
  struct Case {
    const char* name;
    int category;
  } cases[] = {{"STD.DAT.CSV", 0},  {"+15deg.png", 1},
               {"-sub", 1},         {"color.BMP", 2},
               {"Color.bmp", -1},   {"laser-color.bmp", 4},
               {"height.csv", 6},   {"scaner.bmp", 7},
               {"scaner.BMP", -1},  {"MA68II.csv", 9},
               {"BYK-MAC.BMP", 11}, {"index.xml", 12},
               {"INDEX.XML", -1},   {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(FileCategoryOf(c.name), c.category) << c.name;
}

TEST(ReadingFileList, SwitchesFollowTheEntriesAndReapplyToAll) {
  auto& f = core::ReadingFileList;
  // The list is a shared global, so it is cleared before use.
  std::memset(&f, 0, sizeof f);
  const char* names[] = {"color.bmp", "notes.txt", "+a", "+b", "MA98.csv"};
  for (int i = 0; i < 5; ++i) std::strcpy(f.names[i], names[i]);
  f.count = 5;
  f.read[1] = 1;  // left over from another opening
  SortFolderFileList();
  EXPECT_EQ(f.category[1], -1);
  // Sorting must drop the stale read flag, since "notes.txt" has no category.
  EXPECT_EQ(f.read[1], 0);
  EXPECT_EQ(core::CategorySwitches[1], 1);
  EXPECT_EQ(core::CategorySwitches[3], 0);
  EXPECT_EQ(f.read[2] + f.read[3], 2);

  ToggleFileCategory(1);  // image data off: both "+" entries
  EXPECT_EQ(f.read[2] + f.read[3], 0);
  EXPECT_EQ(f.read[0], 1);
  ToggleFileCategory(3);  // a category without entries changes no entry
  EXPECT_EQ(core::CategorySwitches[3], 1);
  // Entries 0 and 4 stay selected and the uncategorised entry 1 stays off, which gives 1 + 0 + 1.
  EXPECT_EQ(f.read[0] + f.read[1] + f.read[4], 2);
  ToggleFileCategory(13);  // outside the table: nothing
  f.count = 0;
  SortFolderFileList();
  // Sorting an empty list must also turn off the switch that was set by hand for category 3.
  EXPECT_EQ(std::count(std::begin(core::CategorySwitches), std::end(core::CategorySwitches), 1), 0);
}

}  // namespace
}  // namespace database
