#pragma once
// Single figures from multi-angle colour data: the flop index, the match score of a sample
// against a standard over all geometries, and the score colour of a given difference.

#include "core/colour/colour_types.h"

namespace core {

// Per `InstrumentModel` (46 rows, in model order) the positions of its 15°, 25°, 45°, 75°
// and 110° geometries in its geometry list.
inline constexpr int kFlopAngleModels = 46;
extern const int FlopAngleIndexTable[kFlopAngleModels][5];

// Per `InstrumentModel` its geometry slots, 5 where the model has a geometry, else 0; a
// non-zero sixth slot means a sixth geometry.
extern const int InstrumentGeometryFlags[kFlopAngleModels][10];
bool InstrumentHasSixthGeometry(int model);

// Mode 0 the lightness flop, mode 1 the colour flop, other modes 0. `block` holds one
// L*a*b* per geometry in the current instrument's order.
double FlopIndex(const ColourTriple* block, int mode);

// 0..100 match of `sample` against `standard` over the geometries of the measuring
// conditions, with its traffic-light colour; `difference` receives the combined difference.
float MatchScore(int formula, const AngleSpectra& standard, const AngleSpectra& sample, int colour[3],
                 double& difference);

// The score (0..100, truncated) and colour of a difference the caller has computed.
int DifferenceToScore(float difference, int colour[3]);

}  // namespace core
