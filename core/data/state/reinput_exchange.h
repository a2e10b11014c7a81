#pragma once
// The records through which the main windows hand a formula to the Re-Input dialogs and take
// the edited formula back. The caller clears and fills one before it runs the dialog; on OK
// the dialog has written the edited values into it and set the mark to kReinputReentered when
// the formula was entered anew. User-interface thread only.

#include <cstdint>

#include "core/data/formula_types.h"

namespace core {

inline constexpr std::int32_t kReinputReentered = -2;

// Grouped formulas (6 absorption, 3 metallic, 3 pearl, 3 flop control), coat types 0 to 7.
struct ReinputExchangeRecord {
  std::int32_t mark;                // CurrentHistoryStep when filled; kReinputReentered after a re-entry
  std::int32_t candidate;           // CurrentOutput
  std::int32_t ids[kGroupedSlots];  // -1 empty
  double amounts[kGroupedSlots];
  double additions[kGroupedSlots];  // a trial's, when the work corrects by appending
  double limits[2][kGroupedSlots];  // a trial's two limit sets
  std::int32_t fix_flags[kGroupedSlots];
  // The single or top layer's weight before adding, weight of other paint materials and final
  // weight, then the same three of the base layer.
  double totals[6];
  std::int32_t additive_ids[kExtraMaterials];  // -1 empty
  float additive_amounts[kExtraMaterials];
  float additive_additions[kExtraMaterials];
  std::int32_t additive_fix_flags[kExtraMaterials];
  std::int32_t choices[5];  // per group of colorants: 0 none, 1 "Ratio", 2 "Volume", 3 "Value"
  // The colorant part of the single or top layer [0] and of the base layer [1], handed to the
  // other-materials dialog.
  double colour_totals[2];
};

// Slot formulas, coat types 108 and 109.
struct ReinputSlotExchangeRecord {
  std::int32_t mark;
  std::int16_t ids[kSlotCount];  // -1 empty
  std::uint8_t layers[kSlotCount];
  std::uint8_t classes[kSlotCount];
  double amounts[kSlotCount];
  double additions[kSlotCount];
  float limits[2][kSlotCount];
  std::int32_t fix_flags[kSlotCount];
  double totals[6];
  std::int32_t additive_ids[kExtraMaterials];
  float additive_amounts[kExtraMaterials];
  float additive_additions[kExtraMaterials];
  std::int32_t additive_fix_flags[kExtraMaterials];
  std::int32_t choices[5];
};

// The other-materials dialog's inputs: the calling dialog's entry mode (0 percent, 1 quantity)
// and the layer edited: 0 the one layer (all ten rows), 1, 3, 5 a base layer (rows 0-4) and 2,
// 4, 6 a top layer (rows 5-9) of the three-coat, candy and double-complex formulas.
struct ReinputAuxArgsRecord {
  std::int32_t inputMode;
  std::int32_t layerCode;
};
extern ReinputAuxArgsRecord ReinputAuxArgs;

extern ReinputExchangeRecord ReinputExchange;
extern ReinputSlotExchangeRecord ReinputSlotExchange;
// The entry mode of the last Re-Input dialog (0 percent "%", 1 quantity "Qt."): of the standard
// dialogs and of the eight-language edition's one- and three-coat dialogs. Each dialog sets it
// when it opens and at "%" and "Qt.".
extern std::int32_t ReinputEntryMode;
extern std::int32_t EditionReinputEntryMode;

// Every value 0, every identifier -1.
void ClearReinputExchange();
void ClearReinputSlotExchange();

}  // namespace core
