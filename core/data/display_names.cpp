/*
 * Supplies two short display texts, one chosen by the current work's coat type and one read from a
 * file, and signals missing data through the return value.
 */
#include "core/data/display_names.h"

#include <fstream>

#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"

namespace core {

int CoatTypeDisplayName(std::string& text) {
  if (CurrentWork < 0 || CurrentWork >= kWorkCount) return -1;
  // Entries 2 and 5 carry the same name, so a caller that must tell those groups apart needs the
  // returned number, not the text.
  static constexpr LocalText kGroups[7] = {{"2 Coat", "２コート"},  {"Solid", "ソリッド"},     {"3 Coat", "３コート"},
                                           {"Candy", "キャンディ"}, {"Multi Layer", "マルチ"}, {"3 Coat", "３コート"},
                                           {"C Solid", "Cソリッド"}};
  const int group = CoatLayoutOf(WorkTable[CurrentWork].CoatType).display_group;
  if (group < 0) return -1;
  text = kGroups[group].Current();
  return group;
}

std::string ReadUpdateInfoText() {
  std::ifstream in(platform::fs::HostPath(DataFolder + "\\KVRUpdate.txt"), std::ios::binary);
  if (!in) return {};
  std::string line;
  std::getline(in, line);
  return TrimText(line);
}

}  // namespace core
