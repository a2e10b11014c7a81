/*
 * Sorts a folder's entries into categories by exact name and decides which are to be read, all in
 * the shared core::ReadingFileList and core::CategorySwitches. SortFolderFileList must run first,
 * as ToggleFileCategory relies on the categories it stores. Entries() bounds both loops, so a
 * count outside the slots cannot run past the arrays.
 */
#include "database/measure_sets/reading_file_list.h"

#include <algorithm>
#include <cstring>

#include "core/data/state/measured_lists.h"

namespace database {

namespace {

int Entries() { return std::clamp(core::ReadingFileList.count, 0, core::kFolderFileSlots); }

}  // namespace

int FileCategoryOf(std::string_view name) {
  struct Names {
    const char* a;
    const char* b;
  };
  static constexpr Names kNames[13] = {
      {"STD.DAT.csv", "STD.DAT.CSV"},
      {nullptr, nullptr},
      {"color.bmp", "color.BMP"},
      {"laser.bmp", "laser.BMP"},
      {"laser-color.bmp", "laser-color.BMP"},
      {"height.bmp", "height.BMP"},
      {"height.csv", "height.CSV"},
      {"scaner.bmp", nullptr},
      {"MA98.csv", "MA98.CSV"},
      {"MA68II.csv", "MA68II.CSV"},
      {"BYK-MAC.csv", "BYK-MAC.CSV"},
      {"BYK-MAC.bmp", "BYK-MAC.BMP"},
      {"index.xml", nullptr},
  };
  // A sign in front outranks the table, whose row 1 is empty: "+15.csv" gives 1, while
  // "Height.bmp" gives -1 because case counts.
  if (!name.empty() && (name.front() == '+' || name.front() == '-')) return 1;
  for (int k = 0; k < 13; ++k)
    if ((kNames[k].a && name == kNames[k].a) || (kNames[k].b && name == kNames[k].b)) return k;
  return -1;
}

void SortFolderFileList() {
  auto& f = core::ReadingFileList;
  std::fill(std::begin(core::CategorySwitches), std::end(core::CategorySwitches), 0);
  std::fill(std::begin(f.category), std::end(f.category), -1);
  std::fill(std::begin(f.read), std::end(f.read), 0);
  for (int i = 0; i < Entries(); ++i) {
    // The bounded length also copes with a name that fills its slot without a terminator.
    const int k = FileCategoryOf(std::string_view(f.names[i], strnlen(f.names[i], sizeof f.names[i])));
    f.category[i] = k;
    if (k >= 0) {
      f.read[i] = 1;
      core::CategorySwitches[k] = 1;
    }
  }
}

void ToggleFileCategory(int category) {
  if (category < 0 || category >= core::kFileCategories) return;
  core::CategorySwitches[category] = core::CategorySwitches[category] == 0 ? 1 : 0;
  auto& f = core::ReadingFileList;
  for (int i = 0; i < Entries(); ++i)
    if (f.category[i] >= 0) f.read[i] = core::CategorySwitches[f.category[i]] != 0 ? 1 : 0;
}

}  // namespace database
