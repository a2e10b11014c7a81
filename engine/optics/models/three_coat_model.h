#pragma once
// The three-coat model: a solid base coat (absorption entries 1..4 with flop-control entry 1
// as its white) under a translucent top layer carrying the effect pigments (absorption
// entries 5 and 6 at 0.9 of their amounts, all metallic and pearl entries, flop-control
// entries 2 and 3).

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// A formula of the stored form. variant 0: the top layer over the predicted base coat;
// 1: the top layer over the caller's substrate; 2: the base coat alone, uncorrected.
// Variants 0 and 1 are corrected once at the end (three-coat weighing) when
// core::ReferenceCorrectionSwitch is 1, which is held at 0 while the base coat is
// predicted. Another variant does nothing.
void SimulateThreeCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                  const core::AngleSpectra& substrate, int variant);

// The two-coat kernel with one difference: a layer without metallic or pearl amount gets
// the flop-control factor 1.
void ComputeThreeCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate, int curve_mode);

}  // namespace engine
