#pragma once
// CIE whiteness and tint of a sample, and the per-geometry colour difference of two
// multi-angle samples by any formula code.

#include "core/colour/colour_types.h"

namespace core {

// W and T of an XYZ for observer 0 or 1. Returns -1 for a black sample (W = T = 0),
// 1 when W lies outside its range of validity, 2 when T lies outside ±3, else 0.
int WhitenessTint(const ColourTriple& xyz, int observer, double out[2]);

// `differences[g]` for the measured geometries (the rest 0) by `formula`: code 5 the
// Audi 2000 difference, 6 the difference library from L*a*b* (factor 100), 7 the second
// library slot (nothing), any other code ColourDifference per geometry. Returns 0.
int MultiAngleColourDifference(const ColourTriple* first, const ColourTriple* second, double differences[10],
                               int formula, int geometry);

}  // namespace core
