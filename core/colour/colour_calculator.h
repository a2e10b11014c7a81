#pragma once
// One colour in six spaces at once, for D65 and the 10° observer: XYZ, L*a*b*, L*C*h,
// Adobe RGB, sRGB (0..255, capped) and Munsell (hue number 0..100, value, chroma).

#include "core/colour/colour_types.h"

namespace core {

inline constexpr int kCalcXYZ = 0;
inline constexpr int kCalcLab = 1;
inline constexpr int kCalcLCh = 2;
inline constexpr int kCalcAdobeRgb = 3;
inline constexpr int kCalcSrgb = 4;
inline constexpr int kCalcMunsell = 5;
inline constexpr int kCalcSpaces = 6;

struct CalculatorColour {
  ColourTriple xyz{}, lab{}, lch{};
  float adobe[3] = {}, srgb[3] = {};
  ColourTriple munsell{};  // -1, -1, -1 outside the Munsell pages
  bool munsell_placed() const { return !(munsell[0] < 0 && munsell[1] < 0 && munsell[2] < 0); }
};

// Converts `input` given in `space`. An RGB input is cut to integers; a negative component
// gives X = Y = Z = 0 (the caller tells the user once, not on every conversion). An RGB
// input shows as entered in its own columns.
CalculatorColour ConvertCalculatorColour(int space, const double (&input)[3]);

// The values of `space` among the results (the RGB ones as floats).
void CalculatorSpaceValues(const CalculatorColour& c, int space, double (&out)[3]);

}  // namespace core
