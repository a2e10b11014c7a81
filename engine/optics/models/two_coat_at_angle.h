#pragma once
// The two-coat model at one measuring geometry, in its own formulation: the absorption film
// over the clear-layer reading interpolated to the background, effect layers from the
// colorants' quadratic concentration fits, a per-geometry flop-control factor, and the
// measured ratio of a flop-control colorant that the current work selects.

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// A formula of the stored form; `result` and `substrate` are the spectra of `geometry`.
// Writes the bands of the measuring conditions and row `geometry` of PredictionLayerTables.
void ComputeTwoCoatReflectanceAtAngle(const GroupedFormula& formula, core::Spectrum31& result,
                                      const core::Spectrum31& substrate, int geometry);

}  // namespace engine
