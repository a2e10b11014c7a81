#pragma once
// The pixel maps of the laser confocal microscope viewer: the scanner image and the
// CIELAB value of every pixel. Both are 1024 columns of 768 rows, indexed [x][y], and keep
// their contents between readings. Written and read on the user-interface thread.

#include <cstdint>

namespace core {

inline constexpr int kConfocalWidth = 1024;
inline constexpr int kConfocalHeight = 768;

// Red, green and blue (0..255) of each pixel in words 0 to 2; word 3 is spare.
extern std::int16_t ConfocalScannerMap[kConfocalWidth][kConfocalHeight][4];

// L*, a*, b* of each pixel in elements 0 to 2; element 3 is spare.
extern float ConfocalLabMap[kConfocalWidth][kConfocalHeight][4];

}  // namespace core
