/*
 * Decides whether a grouped formula slot belongs to the first layer (0) or the second (1), from
 * slot bounds and coat type; -1 marks a slot that the formula does not have.
 */
#include "app/standard/layer_slots.h"

#include "core/data/formula_types.h"

namespace app {

int GroupedSlotLayer(int coat, int slot) {
  if (slot < 0 || slot >= core::kGroupedSlots) return -1;
  const bool absorption = slot < core::kMetallicSlot0;
  const bool effect = slot >= core::kMetallicSlot0 && slot < core::kFlopSlot0;  // metallic or pearl
  // Slot kFlopSlot0 + 1 gives flop 1: second layer for coats 4 and 5, first layer for coats 6 and
  // 7.
  const int flop = slot - core::kFlopSlot0;                                     // 0..2 for flop control
  if (coat == 4 || coat == 5) {
    if (absorption) return slot < 4 ? 0 : 1;
    if (effect) return 1;
    return flop == 0 ? 0 : 1;
  }
  if (coat == 6 || coat == 7) {
    if (absorption) return slot < 4 ? 0 : 1;
    if (effect) return 0;
    return flop < 2 ? 0 : 1;
  }
  return 0;
}

int FormulaSlotLayer(int coat, int slot) {
  if (coat == 3) return slot >= 0 && (slot < core::kMetallicSlot0 || slot == core::kFlopSlot0) ? 0 : -1;
  return GroupedSlotLayer(coat, slot);
}

}  // namespace app
