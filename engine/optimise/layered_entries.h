#pragma once
// The optimiser entries of the layered coat types, beside OptimizeFormula
// (optimizer_entry.h), which calls the three-coat and candy ones by the coat type: each
// runs its search twice around the minimum-amount rule, the second run with enforceLower
// 1. `layerRatio` is the job's LayerRatio (0 read as 100); the searches do not read it.

#include <cstdint>

namespace engine {

// Three-coat (coat types 4, 5): the rule covers absorption 4..5, metallic, pearl and flop
// control 1..2, the top layer.
void OptimizeThreeCoat(int job, double total, double layerRatio, const std::int32_t* absIds, double* absAmounts,
                       int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                       const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount, const std::int32_t* flopIds,
                       double* flopAmounts, int flopCount, int iterationLimit);

// Candy (coat types 6, 7): the rule covers absorption 0..3, metallic, pearl and flop control
// 0..1, the base layer.
void OptimizeCandy(int job, double total, double layerRatio, const std::int32_t* absIds, double* absAmounts,
                   int absCount, const std::int32_t* metIds, double* metAmounts, int metCount,
                   const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount, const std::int32_t* flopIds,
                   double* flopAmounts, int flopCount, int iterationLimit);

// A slot formula of the multi-layer coat types: the slot search twice around the slot rule,
// layer by layer.
void OptimizeSlotFormula(int job, double total, double layerRatio, const std::int16_t ids[15],
                         const std::uint8_t layers[15], const std::uint8_t classes[15], double amounts[15],
                         int iterationLimit);

// The LayerRatio of a job as the layered searches take it: 0 is read as 100.
double LayerRatioOf(int job);

}  // namespace engine
