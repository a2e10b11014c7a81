#pragma once
// The words of the gonio measurement window's pages that outlive the pages. User-interface
// thread.

#include <cstdint>
#include <string>

namespace core {

// Gonio-Measure: the geometry list's coordinates and its scroll position.
extern std::int32_t PageCoordinateMode;  // 0 NORMAL angles, 1 RUDU
extern std::int32_t PageGeometryCount;
extern std::int32_t PageListTop;
// Configuration: the first row of the geometry list.
extern std::int32_t GeometryListTop;
// Data files: the file each side was last read from (the name after the last backslash), and
// the switches the measurement run reads.
extern std::string SideFileName[2];
extern std::int32_t AutoNumbering, CgAutoSave;

}  // namespace core
