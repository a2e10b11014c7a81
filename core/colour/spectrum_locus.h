#pragma once
// The spectrum locus of the chromaticity diagrams, 380 to 700 nm at 1 nm. It is worked out
// from the CIE colour-matching functions at 5 nm, carried at the CIE's published precision,
// by Sprague's interpolation (the way CIE 15 recommends for taking 5 nm tables to 1 nm).
// Each point is rounded to five decimals, as the published locus is.
//
// `ColourMatchingTables` (four decimals) stays the table of every colour computation. At the
// spectrum's ends its rounding leaves ȳ at 0, and the locus would move by up to 0.04 there.

#include <array>
#include <span>
#include <vector>

namespace core {

// Interpolates values at equal steps to `per_step` points a step (1 when less) with Sprague's
// fifth-order formula. There are (n - 1) × per_step + 1 results, and value k × per_step is node
// k exactly. Polynomials up to the fourth degree come back exactly away from the ends. The two
// steps at each end use two points extrapolated beyond it by the CIE's six-point coefficients,
// which hold lines exactly. With fewer than six nodes there is nothing to extrapolate from, so
// the nodes are joined by straight lines.
std::vector<double> SpragueInterpolate(std::span<const double> nodes, int per_step);

struct Chromaticity {
  double x = 0, y = 0;
};
inline constexpr int kLocusFirstNm = 380;
inline constexpr int kLocusPoints = 321;  // 380..700 nm in 1 nm steps
using SpectrumLocusLine = std::array<Chromaticity, kLocusPoints>;

// Chromaticities x, y of the spectrum colours: observer 1 for the CIE 1964 10° observer, any
// other value for the CIE 1931 2° observer. Point i is at 380 + i nm.
const SpectrumLocusLine& SpectrumLocus(int observer);

}  // namespace core
