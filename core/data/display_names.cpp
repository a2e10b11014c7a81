#include "core/data/display_names.h"

#include <fstream>

#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"

namespace core {

int CoatTypeDisplayName(std::string& text) {
  if (CurrentWork < 0 || CurrentWork >= kWorkCount) return -1;
  struct Group {
    const char* english;
    const char* japanese;
  };
  static constexpr Group kGroups[7] = {{"2 Coat", "２コート"},  {"Solid", "ソリッド"},     {"3 Coat", "３コート"},
                                       {"Candy", "キャンディ"}, {"Multi Layer", "マルチ"}, {"3 Coat", "３コート"},
                                       {"C Solid", "Cソリッド"}};
  int group;
  switch (WorkTable[CurrentWork].CoatType) {
    case 0:
    case 1:
    case 2:
    case 200:
      group = 0;
      break;
    case 3:
    case 201:
      group = 1;
      break;
    case 4:
    case 5:
    case 202:
      group = 2;
      break;
    case 6:
    case 7:
    case 203:
      group = 3;
      break;
    case 108:
    case 204:
      group = 4;
      break;
    case 109:
      group = 5;
      break;
    case 205:
      group = 6;
      break;
    default:
      return -1;
  }
  text = CurrentLanguage == 5 ? kGroups[group].japanese : kGroups[group].english;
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
