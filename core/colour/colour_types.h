#pragma once
// The colorimetric value types and codes that every colour operation takes.

#include <array>

#include "core/data/spectra.h"

namespace core {

// Three doubles, the input and output of every colour conversion: X, Y, Z (perfect white
// at Y = 100); L*, a*, b*; L*, C*, h (degrees); L*, u', v'; Y, x, y, by context.
using ColourTriple = std::array<double, 3>;

// `IlluminantCode`: 0..4 the built-in weighting tables; 99 the current illuminant of the
// settings, 100 and 101 the two test illuminants (rows of the UserIlluminantTable, each
// with its own built-in fallback when its setting names no row).
inline constexpr int kIlluminantA = 0;
inline constexpr int kIlluminantC = 1;
inline constexpr int kIlluminantD65 = 2;
inline constexpr int kIlluminantF6 = 3;
inline constexpr int kIlluminantF10 = 4;
inline constexpr int kIlluminantCurrent = 99;
inline constexpr int kIlluminantTest1 = 100;
inline constexpr int kIlluminantTest2 = 101;

// `ObserverCode`: 0 CIE 1931 2°, 1 CIE 1964 10°, 99 the `ObserverSetting`.
inline constexpr int kObserver2 = 0;
inline constexpr int kObserver10 = 1;
inline constexpr int kObserverCurrent = 99;

// Angles of the colour science are converted with this value of pi, as everywhere in
// the system's colorimetry; results depend on it in the last digits.
inline constexpr double kPi = 3.1415926;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

}  // namespace core
