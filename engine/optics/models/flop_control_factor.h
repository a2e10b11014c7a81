#pragma once
// The flop-control value of a formula, on the scale of the flop-control values measured on
// the colorants' seven-level panels, from the flop-control colorants of its top layer.

#include <cstdint>

#include "engine/optics/grouped_formula.h"

namespace engine {

// The value of a slot formula: each usable top-layer flop-control colorant's curve read at
// the usable colorants' total amount, weighted by its amount; 0 without one. Corrected by
// the references when core::ReferenceCorrectionSwitch is 1.
double FlopControlFactorOfSlots(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                                const std::uint8_t classes[15]);

// The value of a grouped formula of the stored form of the three-coat (4, 5) and candy
// (6, 7) coat types of the current work, laid into slots by that coat type; 0 for other
// coat types.
double FlopControlFactor(const GroupedFormula& formula);

}  // namespace engine
