#pragma once
// The fixed display RGB and the sixteen RGB working spaces, from RGB to XYZ.

#include "core/colour/colour_types.h"

namespace core {

inline constexpr int kRgbWorkingSpaceCount = 16;

// The names under which the settings list the working spaces, by working-space index.
extern const char* const RgbWorkingSpaceNames[kRgbWorkingSpaceCount];

// Fixed display RGB (gamma 2.2, no linear segment, one fixed matrix) to XYZ (white ≈ 100).
void DisplayRGBToXYZ(int r, int g, int b, ColourTriple& xyz);               // 8-bit components
void DisplayUnitRGBToXYZ(double r, double g, double b, ColourTriple& xyz);  // components 0..1
void DisplayRGBToXYZ2(int r, int g, int b, ColourTriple& xyz);
void DisplayUnitRGBToXYZ2(double r, double g, double b, ColourTriple& xyz);

// 8-bit RGB of working space `space` (0..15) to XYZ. 1 on success; 0 after a message for
// an unknown space or a negative component, with `xyz` unchanged.
int calc_RGB_XYZEx(int space, int r, int g, int b, ColourTriple& xyz);

}  // namespace core
