#pragma once
// Predictions of a finish of two layers, a base layer and a top layer over it, from a
// SlotFormula: 15 slots of colorant id (int16, -1 empty), amount, layer (0 base, 1 top)
// and class (0 absorption, 1 metallic, 2 pearl, 3 flop control). Slots with another layer
// or class are skipped; the slots of one layer and class keep their order.

#include <cstdint>

#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// The multi-layer coat type: both layers by the two-coat kernel, the top over the
// predicted base; a flop adjuster (kind 7) in the top layer instead reshapes the base's
// angular course about its value at 33 degrees aspecular.
void SimulateSlotsReflectance(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                              const std::uint8_t classes[15], core::AngleSpectra& output,
                              const core::AngleSpectra& substrate);

// The three-coat variant: the base by the solid kernel, the top by the two-coat kernel
// with the second panel set.
void SimulateSlotsReflectanceThreeCoat(const std::int16_t ids[15], const double amounts[15],
                                       const std::uint8_t layers[15], const std::uint8_t classes[15],
                                       core::AngleSpectra& output, const core::AngleSpectra& substrate);

// The candy coat types: a grouped formula of the stored form laid into slots (absorption
// 1..4, metallic, pearl and flop control 1..2 in the base; absorption 5..6 and flop control
// 3 on top).
void SimulateCandyReflectance(const GroupedFormula& formula, core::AngleSpectra& output,
                              const core::AngleSpectra& substrate);

// A grouped formula of a layered coat type laid into slots, layer by layer and class by
// class; every slot empty for any other type.
void LayeredGroupedSlots(int coat_type, const GroupedFormula& formula, std::int16_t ids[15], double amounts[15],
                         std::uint8_t layers[15], std::uint8_t classes[15]);

// The candy layout of a grouped formula of the stored form as slots.
void CandySlots(const GroupedFormula& formula, std::int16_t ids[15], double amounts[15], std::uint8_t layers[15],
                std::uint8_t classes[15]);

}  // namespace engine
