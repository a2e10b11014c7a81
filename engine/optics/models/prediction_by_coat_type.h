#pragma once
// The one entry through which the system asks for the predicted reflectance of a grouped
// formula without naming a model: the coat type chooses it.

#include "core/data/formula_types.h"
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

// A stored formula by the work's coat type: the grouped form for 0 to 7 (as
// SimulateFormulaReflectance), the slot form for 108, 109 and 200 to 205 (the three-coat slot
// model for 109, 201, 202 and 205). `result` is cleared first; other coat types leave it zero.
void SimulateStoredFormulaReflectance(int coat_type, const core::GroupedFormula& grouped,
                                      const core::SlotFormula& slots, core::AngleSpectra& result,
                                      const core::AngleSpectra& substrate);

}  // namespace engine
