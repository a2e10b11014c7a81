#pragma once
// The two-coat model at one measuring geometry, in its own formulation: the absorption film
// over the clear-layer reading interpolated to the background, effect layers from the
// colorants' quadratic concentration fits, a per-geometry flop-control factor, and the
// measured ratio of a flop-control colorant that the current work selects.

#include <cstdint>

#include "core/data/spectra.h"

namespace engine {

// Groups of 6, 3, 3 and 3 entries (id -1 = empty); `result` and `substrate` are the
// spectra of `geometry`. Writes the bands of the measuring conditions and row `geometry`
// of PredictionLayerTables.
void ComputeTwoCoatReflectanceAtAngle(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                      const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                      const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                      const std::int32_t flop_ids[3], const double flop_amounts[3],
                                      core::Spectrum31& result, const core::Spectrum31& substrate, int geometry);

}  // namespace engine
