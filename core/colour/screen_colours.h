#pragma once
// Screen RGB from colour values, in the fixed display space or an RGB working space, and
// RGB to and from CMYK.

#include "core/colour/colour_types.h"

namespace core {

// C, M, Y, K, each 0..1.
struct CmykColour {
  double c = 0, m = 0, y = 0, k = 0;
};

// 8-bit display RGB of a curve under the current illuminant and observer.
void SpectrumToDisplayRGB(const double* curve, int rgb[3]);
void SpectrumToDisplayRGBEx(const double* curve, int rgb[3], int illuminant, int observer);
// The same as floats 0..1.
void SpectrumToDisplayRGBFloat(const double* curve, float rgb[3], int illuminant, int observer);
// 8-bit display RGB of an XYZ on the 0..100 scale.
void XYZToDisplayRGB(const ColourTriple& xyz, int rgb[3]);
// Display RGB (0..255 as doubles) of Y, x, y with Y as a fraction; a negative
// tristimulus value zeroes x and y in `yxy` and gives -1 without writing `rgb`.
int YxyToDisplayRGB(ColourTriple& yxy, double rgb[3]);

// RGB of working space `mode` (outside 0..15: the mode-13 matrix with gamma 2.2) on the
// 0..255 scale; with `clamp` not 0 values above 255 are capped, else returned as they are.
void XYZToWorkingSpaceRGB(int mode, const ColourTriple& xyz, int rgb_int[3], float rgb_float[3], int clamp);
// RGB (0..1 scale, not capped) of the working space chosen by `RgbWorkingSpaceSetting`.
void XYZToWorkingRGB(const ColourTriple& xyz, float rgb[3]);

// 1 done; 0 after a message for a component outside 0..255 (or 0..1), output unchanged.
int calc_RGB_CMYK(const int rgb[3], CmykColour& cmyk);
int calc_CMYK_RGB(const CmykColour& cmyk, int rgb[3]);

}  // namespace core
