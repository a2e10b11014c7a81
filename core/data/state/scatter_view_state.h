#pragma once
// The settings of the database scatter views that outlive the windows: point size, the
// three view offsets and magnification choices, and the selected entry. Written and read on
// the user-interface thread by the two scatter views and their commands.

#include <cstdint>

namespace core {

extern std::int32_t ScatterPointSize;                                // 0..200
extern std::int32_t ScatterOffsetX, ScatterOffsetY, ScatterOffsetZ;  // graph units
extern std::int32_t ScatterZoomX, ScatterZoomY, ScatterZoomZ;        // 0..9: visible width choice
extern std::int32_t ScatterSelectedEntry;                            // -1: none

void ResetScatterViewStateForTests();

}  // namespace core
