#pragma once
// The touch edition's five data text files under the paint line's "DATA" folder (tab
// separated, quotes honoured): paintseries.txt (the paint lines and their region),
// control.txt (per region the other region's car-maker column and the hit-filter mode, by
// area), the two regions' local car-maker files (JPN_local.txt, IND_local.txt),
// attribute.txt (the common car makers' names) and graylist.txt (hits the searches drop).
// They fill the region tables of global_objects.h and RegionIndex; the touch menu window
// reads them once when it opens, after DataFolder, PaintType and Area are set.
//
// A missing file is logged ("Cannot Open %s"; control, local and attribute files also say
// so in a box); a line with too few fields stops its file with a box and a log line, keeping
// what was read before it.

#include <string_view>

#include "core/data/global_objects.h"

namespace core {

// The whole sequence: RegionIndex -1 first, the paint series and control files (a failure
// of either leaves RegionIndex at -1 and stops), then the car makers and the gray list.
// 1 when the paint series and control files were read.
int LoadTouchDataFiles();

int ReadPaintSeriesFile();
int ReadControlFile();
// One region's local file: the own region fills the car-maker columns, the other hands its
// common and local codes to the lists. 0 at once without a region.
int ReadLocalFile(int region, StringList& common_codes, StringList& local_codes);
// Both local files, then the other region's car makers named from attribute.txt (those the
// own region already lists, and those attribute.txt does not know, are left out).
int ReadAttributeFile();
int ReadGrayListFile();

// The 1-based column of a local file that a control value names: "Ln" is column n + 4, "L"
// alone "L1"; any other text takes the number after its first character (none: 0).
int LocalFileColumn(std::string_view value);

}  // namespace core
