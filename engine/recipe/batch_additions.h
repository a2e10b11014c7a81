#pragma once
// The additions of a stepwise job's correction: the paint left over from the previous
// batch (the previous trial's formula) is topped up to the step quantity of the new trial
// (the corrected formula). Per colorant, slot and additive the grams to add, and per can the
// grams of the formula's unlisted remainder (the part of 100 percent no listed colorant or
// additive covers). A step quantity above its can's limit is cut back to it.
//
// Two cans per job: the main can (the only can of a one-layer formula, the top layer of a
// layered one) and the base can (the base layer of a layered formula).

#include <cstdint>

namespace engine {

struct BatchCans {
  double base_limit, main_limit;          // the cans' BatchQuantity
  double base_left_over, main_left_over;  // paint of the previous trial still in the can
  double base_step, main_step;            // step quantities, lowered to the limit where needed
  double base_remainder, main_remainder;  // remainder additions (written)
};

// Amounts in percent, additions and quantities in grams. Every addition is written (0 where
// nothing is added); coat types outside 0 to 7, 108, 109 and 200 to 205 add nothing and
// leave the cans as they were.
void ComputeBatchAdditions(
    int coat_type, const std::int32_t (&absorption_ids)[6], const double (&absorption_new)[6],
    const double (&absorption_current)[6], double (&absorption_additions)[6], const std::int32_t (&metallic_ids)[3],
    const double (&metallic_new)[3], const double (&metallic_current)[3], double (&metallic_additions)[3],
    const std::int32_t (&pearl_ids)[3], const double (&pearl_new)[3], const double (&pearl_current)[3],
    double (&pearl_additions)[3], const std::int32_t (&flop_ids)[3], const double (&flop_new)[3],
    const double (&flop_current)[3], double (&flop_additions)[3], const std::int16_t (&slot_ids)[15],
    const double (&slot_new)[15], const double (&slot_current)[15], double (&slot_additions)[15],
    const std::uint8_t (&slot_layers)[15], const std::int16_t (&additive_ids)[10], const float (&additive_new)[10],
    const float (&additive_current)[10], float (&additive_additions)[10], BatchCans& cans);

}  // namespace engine
