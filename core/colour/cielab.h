#pragma once
// CIE 1976 L*a*b*, its polar form L*C*h, and lightness with the CIE 1976 UCS u', v'.
//
// The constants are the system's own: threshold 0.008856, slope 7.78 (not 7.787), offset
// 16/116, lightness factor 903.29 (not 903.3), and pi = 3.1415926 in the hue angle.

#include <cstddef>

#include "core/colour/colour_types.h"

namespace core {

inline constexpr double kLabThreshold = 0.008856;
inline constexpr double kLabSlope = 7.78;
inline constexpr double kLabOffset = 16.0 / 116.0;
inline constexpr double kLabKappa = 903.29;

// f(t) = t^(1/3) above the threshold, else 7.78·t + 16/116.
double LabF(double t);

// L*a*b* of an XYZ against an explicit white point; a white point with a zero component
// (an empty illuminant) gives (0, 0, 0).
void XYZToLabWhite(const ColourTriple& xyz, const ColourTriple& white, ColourTriple& lab);

// L*a*b* relative to the white point of the codes (resolved as in the tristimulus weighting:
// 99, 100 and 101 resolve to the user row or to their own built-in fallback).
void XYZToLab(const ColourTriple& xyz, ColourTriple& lab, int illuminant, int observer);

// XYZToLab of `count` values with the white point resolved once; `lab` may be `xyz`.
void XYZToLabBatch(const ColourTriple* xyz, std::size_t count, ColourTriple* lab, int illuminant, int observer);

// X, Y, Z of an L*a*b*, each at least 1e-7.
void LabToXYZ(const ColourTriple& lab, ColourTriple& xyz, int illuminant, int observer);

// L*, u', v' (the chromaticity coordinates, not u*, v*).
void XYZToLuv(const ColourTriple& xyz, ColourTriple& luv, int illuminant, int observer);
void LuvToXYZ(const ColourTriple& luv, ColourTriple& xyz, int illuminant, int observer);

// Direction 0 writes L*u'v' from XYZ, direction 1 XYZ from L*u'v', with Yn = 100.
void XYZLuvConvert(int direction, ColourTriple& xyz, ColourTriple& luv);

// L*, C*, h with h in 0..360 degrees.
void LabToLCh(const ColourTriple& lab, ColourTriple& lch);
void LChToLab(const ColourTriple& lch, ColourTriple& lab);

}  // namespace core
