#pragma once
// Which coat layers a 15-slot formula uses, and whether each layer carries effect pigments
// (metallic, class 1, and pearl, class 2): what a caller needs to choose an optics model, a
// panel layout or a search filter before it looks at the amounts.

#include <cstdint>

#include "core/data/formula_types.h"

namespace core {

// The slot-list sources of CountSlotsByClass.
inline constexpr unsigned kSlotSourceOutput = 0;        // OutputTable[index] of the current work
inline constexpr unsigned kSlotSourceHistory = 1;       // HistoryTable[index] of the current work
inline constexpr unsigned kSlotSourceDatabaseStep = 2;  // the slot view of the database step read last
inline constexpr unsigned kSlotSourceSpare = 3;         // SpareSlotList

// A global slot list that nothing writes: its ids stay -1, so it counts no slot. Amounts
// are not read.
extern SlotFormula SpareSlotList;

// 1 when the used slots (id not -1) lie only in layer 0, 2 only in layer 1, 3 in both, 0
// when no slot is used. A layer byte other than 0 or 1 marks no layer.
int SlotLayerMask(const std::int16_t (&ids)[kSlotCount], const std::uint8_t (&layers)[kSlotCount]);

// The layer structure of the source's slot list, counting the used slots of class 0 to 3
// in layer 0 or 1: -1 no slot counted; only layer 0 used: 0 with an effect pigment, 1
// without; both layers: 2 neither holds an effect pigment, 3 only layer 1, 4 only layer 0,
// 5 both; 9 only layer 1 used. `effect_kinds` gets per layer 0 none, 1 metallic only, 2
// pearl only, 3 both. A source above 3, or an index outside its table, counts no slot.
int CountSlotsByClass(unsigned source, int index, int (&effect_kinds)[2]);

}  // namespace core
