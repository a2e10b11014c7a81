#pragma once
// Start amounts of a colorant combination before its amounts are optimised: a linearised
// least-squares fit of the absorption colorants' absorbances to the target's, at every
// measuring geometry, around an effects-only base prediction (two-coat, candy and
// multi-layer colours) or around a white reference (solid and three-coat colours).
//
// The solvers work on four group lists (absorption, metallic, pearl, flop control) of 15
// ids (-1 empty, ids first) and 15 amounts with a count each; they clear every amount
// before they start.

#include <cstdint>

namespace engine {

struct StartAmountLists {
  std::int32_t ids[4][15];
  double amounts[4][15];
  int counts[4];
  StartAmountLists();  // every id -1, every amount and count 0
};

// Amounts scaled to the reference total of the standard metallic's "EB2" panel. effectMode
// 1: the formula's own metallic and pearl colorants carry the effect amounts; another
// value: the standard metallic alone (pearl and flop-control counts taken as 0).
void SolveStartAmounts(int effectMode, int job, StartAmountLists& lists);

// For a grouped formula: all 6, 3, 3 and 3 ids go in and all amounts come back.
void EstimateStartAmounts(int effectMode, int job, const std::int32_t* absIds, double* absAmounts, int absCount,
                          const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                          double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                          int flopCount);

// For a slot formula: the slots of classes 0..3 with an id, by class; other slots keep
// their amounts.
void EstimateStartAmountsSlots(int effectMode, int job, const std::int16_t ids[15], const std::uint8_t layers[15],
                               const std::uint8_t classes[15], double amounts[15]);

// Solid: each absorption colorant alone at the standard black's "C02" amount over the
// first flop-control entry at 100 x the black's contents factor; the fitted multiples are
// the amounts. On return the first flop-control amount holds that base amount.
void SolveStartAmountsSolid(int job, StartAmountLists& lists);

// For a grouped formula, ids and amounts copied by count.
void EstimateStartAmountsSolid(int job, const std::int32_t* absIds, double* absAmounts, int absCount,
                               const std::int32_t* metIds, double* metAmounts, int metCount,
                               const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                               const std::int32_t* flopIds, double* flopAmounts, int flopCount);

void EstimateStartAmountsSolidSlots(int job, const std::int16_t ids[15], const std::uint8_t layers[15],
                                    const std::uint8_t classes[15], double amounts[15]);

}  // namespace engine
