#pragma once
// What the tolerance editors keep between their handlers. User-interface thread only; each
// editor sets its words afresh when it opens.

#include <cstdint>

namespace core {

// The colour-difference type whose lamp the tolerance editor lights (0..4, DeltaEFormula codes).
extern std::int32_t DisplayedDeltaEType;
// The extended editor's "DE Setting" (0..8), stored into the record on OK.
extern std::int32_t DeltaESettingCode;
// The geometry index the extended editor shows (0 .. GeometryCount - 1).
extern std::int32_t ToleranceChartGeometry;

}  // namespace core
