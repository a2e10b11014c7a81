#pragma once
// Conversion of a formula's amounts between quantities, percent of the batch and the
// additions of an add-only correction (nothing can be taken out of the can).
//
// Every component group is an id array (-1 = empty) and three double arrays A, B, C whose
// roles follow the mode:
//   0 quantities to percent   B quantities      -> A percent;  total = pigment share
//   1 percent to quantities   B percent         -> A quantities
//   2 add-only correction     B current percent, A new percent -> C additions;
//                              total = new batch, base_addition = addition of the base
//   3 percent after additions B percent, C additions -> A new percent; total = new total
//   4 quantities after additions B quantities, C additions -> A new percent; total
// All return 0 when done (a mode outside 0..4 does nothing) and -1, writing nothing, when
// the conversion cannot be done: a total of 0 (mode 0, 3, 4), a batch of 0 or less
// (mode 1), or in mode 2 a component or the base that would have to be removed.

#include <cstdint>

namespace engine {

inline constexpr int kAmountQuantitiesToPercent = 0;
inline constexpr int kAmountPercentToQuantities = 1;
inline constexpr int kAmountAddOnly = 2;
inline constexpr int kAmountPercentAfterAdditions = 3;
inline constexpr int kAmountQuantitiesAfterAdditions = 4;

// A grouped formula: absorption 6, metallic 3, pearl 3, flop control 3.
int ConvertFormulaAmounts(const std::int32_t* absorption_ids, double* absorption_a, double* absorption_b,
                          double* absorption_c, const std::int32_t* metallic_ids, double* metallic_a,
                          double* metallic_b, double* metallic_c, const std::int32_t* pearl_ids, double* pearl_a,
                          double* pearl_b, double* pearl_c, const std::int32_t* flop_ids, double* flop_a,
                          double* flop_b, double* flop_c, double base_amount, double batch_amount, double& total,
                          double& base_addition, int mode);

// The grouped formula with its ten additives, restricted to one layer part: 0 all,
// 1 three-coat base, 2 three-coat top, 3 candy base, 4 candy top (another part: -1).
int ConvertLayerFormulaAmounts(const std::int32_t* absorption_ids, double* absorption_a, double* absorption_b,
                               double* absorption_c, const std::int32_t* metallic_ids, double* metallic_a,
                               double* metallic_b, double* metallic_c, const std::int32_t* pearl_ids, double* pearl_a,
                               double* pearl_b, double* pearl_c, const std::int32_t* flop_ids, double* flop_a,
                               double* flop_b, double* flop_c, const std::int32_t* additive_ids, double* additive_a,
                               double* additive_b, double* additive_c, double base_amount, double batch_amount,
                               double& total, double& base_addition, int mode, int layer_part);

// A slot formula with its additives, one layer: selector 0 the slots whose layer byte is
// not 1 and additives 1..5, selector 1 those not 0 and additives 6..10 (another: -1).
// The class bytes are not consulted.
int ConvertSlotFormulaAmounts(const std::int16_t* slot_ids, const std::uint8_t* layers, const std::uint8_t* classes,
                              double* slot_a, double* slot_b, double* slot_c, const std::int32_t* additive_ids,
                              double* additive_a, double* additive_b, double* additive_c, double base_amount,
                              double batch_amount, double& total, double& base_addition, int layer_selector, int mode);

}  // namespace engine
