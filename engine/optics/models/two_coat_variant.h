#pragma once
// An alternative formulation of the two-coat kernel: a fixed underlayer, effect layers at
// each group's own sum, and a correction of the top film by the measured deviation of the
// absorption colorants' mixtures with the standard metallic.

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// A formula of the stored form and the effect panel set (curve_mode); corrects the result
// by the references itself when core::ReferenceCorrectionSwitch is 1.
void ComputeTwoCoatReflectanceVariant(const GroupedFormula& formula, core::AngleSpectra& result,
                                      const core::AngleSpectra& substrate, int curve_mode);

}  // namespace engine
