#pragma once
// What the Vexa measurement window shows in its view pane: the view, the record slot, the zoom
// and the pan of the L* image. Globals so that the zoom survives from one opening of the window
// to the next; user-interface thread.

#include <cstdint>

namespace core {

inline constexpr int kVexaViewCount = 8;   // 0 L* image .. 7 calculated distribution
inline constexpr int kVexaZoomLevels = 6;  // factors 1, 2, 4, 8, 16, 32

extern std::int16_t VexaView;
extern std::int32_t VexaDataSet;  // record slot 0..3
extern std::int32_t VexaZoomLevel;
extern std::int32_t VexaPanX, VexaPanY;  // image pixels, 0 centred
extern std::int32_t VexaPanMaxX, VexaPanMaxY;
// The size of the zoomed picture; shared with the other windows' pictures.
extern std::int32_t PictureWidth, PictureHeight;
// [v][x]: values of image line x whose L* truncates to v.
extern std::int16_t LProjectionHistogram[201][600];

}  // namespace core
