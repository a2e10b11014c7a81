#pragma once
// The global objects that need construction: string lists and maps, strings and images,
// created before the application's start-up code runs and destroyed in reverse order at
// process end. Each is filled and read by the code its comment names.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/diff_library.h"
#include "platform/gfx/image.h"

namespace core {

using StringList = std::vector<std::string>;
using StringMap = std::map<std::string, std::string>;

// 1. The process-wide binding of the colour-difference library; constructed first, at
//    process start, and only read after that.
extern std::unique_ptr<BykDiffCalculationLib> DiffLibraryHolder;
// 3. The message of the last GP-IB operation, written by the GP-IB layer and the interface test dialog.
extern std::string GpibMessage;
// 4. The sample images of sides A and B of the appearance measurement, four each; loaded by
//    the measurement tab page after a measurement or a hit load.
extern platform::gfx::Image SideImages[2][4];
// 5. The paint types the web update hands to the updater, compared without case; constant.
extern const std::string PaintTypeNames[3];
// 6. The touch edition's region control rows: 2 regions x 10 rows x 4 columns, from
//    DATA\control.txt.
extern std::string RegionControlTable[2][10][4];
// 7. Display texts of up to 100 database hits for the touch edition's lists (17 columns),
//    rebuilt whenever the outputs are read or cleared in that edition.
extern std::string HitDisplayRows[100][17];
// 8. The path of the VR file, chosen with the measurement window's setting button; the AxF
//    converter gets it as its setting file.
extern std::string VrFilePath;
// 9. The region car-maker data: parallel lists, filled by the touch edition.
extern StringList RegionLocalCodes, RegionGlobalCodes, RegionNamesJapanese, RegionNamesEnglish, RegionNamesOther;
// 10. DATA\graylist.txt, field 1 to field 2, refilled by the touch edition.
extern StringMap GrayListMap;
// 11. A region's own car-maker code to the common code: [0] "JPN", [1] "IND"; filled by the
//     touch edition.
extern StringMap RegionCodeMaps[2];
// 12. DATA\paintseries.txt: fields 2 to 6 of each line (short code, group code, region code
//     and two further columns), read by the touch edition.
inline constexpr int kPaintSeriesColumns = 5;
extern StringList PaintSeriesList[kPaintSeriesColumns];
// 13. The car-maker master DATA\cz001v.tsv, filled by ReadCarMakerMaster.
extern StringList CarMakerCodes, CarMakerNamesJapanese, CarMakerNamesOther;
// 14. The tone master DATA\TONE.tsv, filled by ReadToneMaster.
extern StringList ToneKeys, ToneSubKeys, ToneValues;

// -1 no region lookups (the car-maker master is used), 0 region "JPN", 1 region "IND". Set
// by the touch edition from the current paint series.
extern int CarMakerRegion;

// The paint type of a data folder for the web update: its last component compared without
// regard to case with PaintTypeNames; empty when none matches.
std::string PaintTypeOfDataFolder(const std::string& data_folder);

}  // namespace core
