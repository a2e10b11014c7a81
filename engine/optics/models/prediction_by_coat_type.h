#pragma once
// The one entry through which the system asks for the predicted reflectance of a grouped
// formula without naming a model: the coat type chooses it.

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// A formula of the stored form, by the CoatType of the current work: 0..2 two-coat;
// 3 solid, or two-coat when the work's DualCondition is on; 4 and 5 three-coat (variants 0
// and 1); 6 and 7 candy. Any other coat type leaves the result as it was.
void SimulateFormulaReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                const core::AngleSpectra& substrate);

// The same dispatch with the coat type given; coat type 3 always takes the solid model.
void SimulateReflectanceByCoatType(const GroupedFormula& formula, core::AngleSpectra& result,
                                   const core::AngleSpectra& substrate, int coat_type);

}  // namespace engine
