#pragma once
// Which layer of a formula a grouped slot or an additive belongs to, and where a trial keeps
// the batch totals of each layer. The layered grouped coat types (three-coat and candy) split
// their formula between a first (base) and a second (top) layer; every other type is kept
// here as one layer.

#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"

namespace app {

inline bool LayeredCoat(int coat) { return core::IsLayeredGrouped(coat); }

// 0 first layer, 1 second layer, for grouped slot 0..14 (6 absorption, 3 metallic, 3 pearl,
// 3 flop control). A single-layer type puts every slot in the first layer.
inline int GroupedSlotLayer(int coat, int slot) {
  if (LayeredCoat(coat)) return core::GroupedSlotLayer(coat, slot);
  return slot >= 0 && slot < core::kGroupedSlots ? 0 : -1;
}

// The same for the formulas a person weighs or re-enters: a solid uses only the slots its
// structure holds (-1 for the others).
inline int FormulaSlotLayer(int coat, int slot) {
  return core::IsSolid(coat) ? core::StructureSlotLayer(coat, slot) : GroupedSlotLayer(coat, slot);
}

// Additives 0..4 with the first layer, 5..9 with the second of a layered type; all with the
// first otherwise.
inline int AdditiveLayer(int coat, int k) { return LayeredCoat(coat) ? core::AdditiveLayer(coat, k) : 0; }

// The three batch doubles of a trial's layer: the batch total (weight before adding), the
// weight of other paint materials and the final weight that the next step starts from. The
// single layer and the top layer keep them in the step doubles, a layered type's base layer
// in the side doubles (a single-layer trial keeps a second total there too).
inline double* TrialLayerTotals(core::HistoryRecord& h, int coat, int layer) {
  const bool side = LayeredCoat(coat) ? layer == 0 : layer == 1;
  return side ? h.SideDoubles : h.StepDoubles;
}

}  // namespace app
