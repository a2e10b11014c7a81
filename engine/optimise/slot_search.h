#pragma once
// The amount search of a slot formula (the multi-layer coat types 108, 109 and 200..205):
// fifteen slots of colorant id, amount, layer (0 base, 1 top) and class, sorted into eight
// slot groups by layer and class, both layers predicted together and judged by one score.

#include <cstdint>

namespace engine {

// Optimises the amounts against the job's target (and its dual-linked work's). `total` is
// the base layer's total (0: the sum of the given base amounts, or 100); `layerRatio` is not
// read. With `enforceLower` 1 a stepped amount is raised to its colorant's minimum. The base
// amounts are brought to the base total in place before the search; at the end every
// non-empty slot holds its best amount (0 for a slot of no group). A job whose coat type has
// no slot model leaves the amounts as passed.
void SlotAmountSearch(int job, double total, double layerRatio, const std::int16_t ids[15], double amounts[15],
                      const std::uint8_t layers[15], const std::uint8_t classes[15], int iterationLimit,
                      int enforceLower);

}  // namespace engine
