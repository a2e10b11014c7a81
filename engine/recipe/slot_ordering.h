#pragma once
// The fixed order of a slot formula's slots: base-layer colorants first, then the top
// layer, each layer grouped by class (absorption, metallic, pearl, flop control) and within
// a class by colorant id or in the order of entry; and a layer-block arrangement that may
// leave the free slots between the base and the top block.

#include <cstdint>

namespace engine {

// Stable bubble sort of `list[0..count)` ascending by key[list[i]].
void SortIndexesByKey(const std::int16_t* key, std::int16_t* list, int count);

// Groups the listed slots by class 0..3 (classes above 3 follow, in list order); with
// keep 0 each class is ordered by colorant id, otherwise it keeps the order of entry.
void SortSlotsByClass(const std::int16_t* ids, const std::uint8_t* classes, std::int16_t* list, int count, int keep);

// Sorts the formula in place by layer, class and then colorant id (mode 0) or slot index
// (mode 1); empty slots go to the end. The three amount arrays move with their slots.
void SortSlotFormula(std::int16_t* ids, std::uint8_t* layers, std::uint8_t* classes, double* amounts1, double* amounts2,
                     double* amounts3, int mode);

// The order of the 15 slots as base block, optional gap of free slots (spread flag set;
// layout code 102, 103 or 104 places an odd free slot), top block, remaining free slots.
// Returns the position where the top block begins, or -1 for another layout code.
int OrderSlotFormula(const std::int16_t* ids, const std::uint8_t* layers, const std::uint8_t* classes,
                     std::int16_t* order, std::uint8_t spread, std::int16_t layout, int keep);

// OrderSlotFormula with keep 0.
int OrderSlotsByLayer(const std::int16_t* ids, const std::uint8_t* layers, const std::uint8_t* classes,
                      std::int16_t* order, std::uint8_t spread, std::int16_t layout);

// Rearranges the formula by OrderSlotFormula: layer byte 0 before the top block, 1 from it
// on (free slots included). Unchanged when the order fails or every slot is in the base.
void ArrangeSlotLayers(std::int16_t* ids, std::uint8_t* layers, std::uint8_t* classes, double* amounts, int keep,
                       std::uint8_t spread, std::int16_t layout);

}  // namespace engine
