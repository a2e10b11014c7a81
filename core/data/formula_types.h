#pragma once
// Formula shapes shared by the work, output and history tables.

#include <cstdint>

namespace core {

// Slots of a grouped formula: 6 absorption, then 3 metallic, 3 pearl and 3 flop-control
// colorants. An identifier is the colorant's index 0..99 in its category, -1 an empty slot.
inline constexpr int kAbsorptionSlots = 6;
inline constexpr int kEffectSlots = 3;
inline constexpr int kGroupedSlots = 15;
inline constexpr int kMetallicSlot0 = 6;
inline constexpr int kPearlSlot0 = 9;
inline constexpr int kFlopSlot0 = 12;

struct GroupedFormula {
  std::int32_t Ids[kGroupedSlots];
  double Amounts[kGroupedSlots];
};

// The 15-slot form of the multi-layer coat types.
inline constexpr int kSlotCount = 15;

struct SlotFormula {
  std::int16_t Ids[kSlotCount];  // -1 empty
  std::uint8_t Layers[kSlotCount];
  std::uint8_t Classes[kSlotCount];
  double Amounts[kSlotCount];
};

// Up to ten further materials of a formula.
inline constexpr int kExtraMaterials = 10;

}  // namespace core
