/*
 * Gives the shared lists, maps, texts and images their storage; the containers start empty and
 * hold nothing until other code fills them. The one function matches a folder's last component
 * against PaintTypeNames.
 */
#include "core/data/global_objects.h"

#include <algorithm>
#include <cctype>

namespace core {

// Defined in the order of construction; destroyed in reverse, the library binding last.
std::unique_ptr<BykDiffCalculationLib> DiffLibraryHolder = std::make_unique<BykDiffCalculationLib>();
std::string GpibMessage;
platform::gfx::Image SideImages[2][4];
const std::string PaintTypeNames[3] = {"2K", "BASE", "HYDRO"};
std::string RegionControlTable[2][10][4];
std::string HitDisplayRows[100][17];
std::string VrFilePath;
StringList RegionLocalCodes, RegionGlobalCodes, RegionNamesJapanese, RegionNamesEnglish, RegionNamesOther;
StringMap GrayListMap;
StringMap RegionCodeMaps[2];
StringList PaintSeriesList[kPaintSeriesColumns];
StringList CarMakerCodes, CarMakerNamesJapanese, CarMakerNamesOther;
StringList ToneKeys, ToneSubKeys, ToneValues;

int CarMakerRegion = -1;

std::string PaintTypeOfDataFolder(const std::string& data_folder) {
  std::string folder = data_folder;
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const auto cut = folder.find_last_of("\\/");
  const std::string last = cut == std::string::npos ? folder : folder.substr(cut + 1);
  // The unsigned char parameter matters: toupper is undefined for the negative values that bytes
  // above 127 can have as plain char.
  auto upper = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
  };
  // Only the folder side is upper-cased, so an entry of PaintTypeNames must itself be in capitals
  // to match.
  for (const std::string& name : PaintTypeNames)
    if (upper(last) == name) return name;
  return {};
}

}  // namespace core
