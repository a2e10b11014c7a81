#pragma once
// Colour differences between two CIELAB colours by `DeltaEFormula` code. The first colour
// is always the sample (trial, batch or candidate), the second the standard; the formulas
// that depend on the position in colour space take it from the standard.

#include <cstddef>

#include "core/colour/colour_types.h"

namespace core {

// `DeltaEFormula` codes.
inline constexpr int kDeltaEab = 0;
inline constexpr int kDeltaECmc = 1;
inline constexpr int kDeltaE94 = 2;
inline constexpr int kDeltaE2000 = 3;
inline constexpr int kDeltaEDin6175 = 4;
inline constexpr int kDeltaEAudi2000 = 5;
inline constexpr int kDeltaECustom = 6;          // with `DeltaEVariant` 3
inline constexpr int kDeltaEMaxRatio = 7;        // with `DeltaEVariant` 5
inline constexpr int kDeltaEMaxRatioFloors = 8;  // with `DeltaEVariant` 6
inline constexpr int kDeltaECustomPlain = 9;     // with `DeltaEVariant` 0

// The display names of codes 0..6 (64-byte slots in the system, blanks included); codes
// 7 and 8 have none and show as "".
inline constexpr int kDeltaEFormulaNameCount = 7;
extern const char* const DeltaEFormulaNames[kDeltaEFormulaNameCount];
const char* DeltaEFormulaName(int formula);

// The total difference; `weights` receives the divisors of the lightness, chroma and hue
// differences (1, 1, 1 for formulas without them). `geometry` and `angle` (aspecular angle
// in degrees, 0 = take it from the geometry's `WorkingGeometry`) are read by code 4 only.
double ColourDifferenceCore(const ColourTriple& sample, const ColourTriple& standard, ColourTriple& weights,
                            int formula, int geometry, double angle);

// ColourDifferenceCore of `count` pairs at once: `differences[i]`, and `weights[i]` unless
// `weights` is null, of samples[i] against standards[i]. CIEDE2000 is computed in vector
// lanes, to the bit as the one-pair form; every other code is the one-pair form.
void ColourDifferenceBatch(const ColourTriple* samples, const ColourTriple* standards, std::size_t count, int formula,
                           int geometry, double angle, double* differences, ColourTriple* weights = nullptr);

// ColourDifferenceCore with the angle 0.
double ColourDifference(const ColourTriple& sample, const ColourTriple& standard, ColourTriple& weights, int formula,
                        int geometry);

// The plain CIE 1976 difference.
double DeltaEab(const ColourTriple& sample, const ColourTriple& standard);

// ΔE*94 for the solid coat types (3, 201, 205) of the current work, else ΔE*ab.
double JobColourDifference(const ColourTriple& sample, const ColourTriple& standard, ColourTriple& weights,
                           int geometry);

}  // namespace core
