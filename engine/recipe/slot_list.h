#pragma once
// A grouped formula laid out as a 15-slot list, each colorant with its layer and class as the
// layered coat types hold them, and the sums of such a list by layer, colorant class and the
// colorants' clear type ("Normal", "Color Clear", "Clearless"), optionally as percentages of
// each layer, with one chosen sum compared against a threshold.

#include <cstdint>

namespace engine {

inline constexpr int kSlotListPercent = 1;  // any other mode sums amounts

struct SlotListSums {
  double shares[2][4][3];          // [layer][class][clear type]
  double class_totals[2][4];       // [layer][class]
  double clear_type_totals[2][3];  // [layer][clear type]
  double layer_totals[2];
};

// Which sum SlotListShares compares; -1 = not given (a layer of -1 reads layer 0).
struct SlotListSelection {
  std::int16_t layer = -1;
  std::int16_t colorant_class = -1;
  std::int16_t clear_type = -1;
};

// Lays the formula out by coat type (0 to 7; any other gives an empty list) and returns
// SlotListShares of the list.
std::int16_t FormulaToSlotList(int mode, int coat_type, const std::int32_t (&absorption_ids)[6],
                               const double (&absorption)[6], const std::int32_t (&metallic_ids)[3],
                               const double (&metallic)[3], const std::int32_t (&pearl_ids)[3],
                               const double (&pearl)[3], const std::int32_t (&flop_ids)[3], const double (&flop)[3],
                               SlotListSums& sums, SlotListSelection selection, double threshold);

// Fills `sums` from the used slots (id not -1; a layer above 1, a class above 3, an id
// outside 0..99 or a clear type outside 0..2 counts nowhere) and returns -1, 0 or 1 as the
// selected sum lies below, at or above the threshold; 0 when nothing (or a layer, class or
// clear type outside the tables) is selected.
std::int16_t SlotListShares(int mode, const std::int16_t (&ids)[15], const std::uint8_t (&layers)[15],
                            const std::uint8_t (&classes)[15], const double (&amounts)[15], SlotListSums& sums,
                            SlotListSelection selection, double threshold);

}  // namespace engine
