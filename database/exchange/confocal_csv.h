#pragma once
// The confocal microscope's CSV maps of the scanner image, in the layout of the
// microscope's own data export: "color.csv" (R, G and B), "laser.csv" (an intensity map
// from the lightness) and "height.csv" (a height map from the lightness). Text in code
// page 932, CR LF line ends, written whole through a temporary file.

#include <cstdint>
#include <string_view>

namespace database {

inline constexpr int kConfocalColour = 0;
inline constexpr int kConfocalLaser = 1;
inline constexpr int kConfocalHeight = 2;

// Writes the file of `kind` into `folder` (the file name is appended unchanged, so the
// caller supplies any separator); an empty folder means the data folder. Kinds 1 and 2
// first refill the L*a*b* map from the scanner map. False after "Can't Open Result !!",
// and for a kind outside 0..2.
bool ExportConfocalCsv(int kind, std::string_view folder);

// One value of the laser map: the deviation from the mean lightness, 4096 at the mean,
// in 0..16383 (single precision, as the microscope's files are made).
std::int32_t ConfocalLaserValue(float lightness, float mean);
// One value of the height map: 0 at the darkest pixel, at most 16777215 at the lightest;
// 0 when the image has no spread of lightness.
std::int32_t ConfocalHeightValue(double lightness, double minimum, double maximum);

}  // namespace database
