#pragma once
// The one entry through which the system asks for the predicted reflectance of a grouped
// formula without naming a model: the coat type chooses it.

#include <cstdint>

#include "core/data/spectra.h"

namespace engine {

// By the CoatType of the current work: 0..2 two-coat; 3 solid, or two-coat when the work's
// DualCondition is on; 4 and 5 three-coat (variants 0 and 1); 6 and 7 candy. Any other
// coat type leaves the result as it was.
void SimulateFormulaReflectance(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                const std::int32_t flop_ids[3], const double flop_amounts[3],
                                core::AngleSpectra& result, const core::AngleSpectra& substrate);

// The same dispatch with the coat type given; coat type 3 always takes the solid model.
void SimulateReflectanceByCoatType(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                   const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                   const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                   const std::int32_t flop_ids[3], const double flop_amounts[3],
                                   core::AngleSpectra& result, const core::AngleSpectra& substrate, int coat_type);

}  // namespace engine
