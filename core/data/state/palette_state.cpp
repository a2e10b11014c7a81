/*
 * Holds the palette's tables and display state; the tables stay empty until Allocate sizes them.
 */
#include "core/data/state/palette_state.h"

namespace core {

PaletteItemTables PaletteTables;

void PaletteItemTables::Allocate() {
  items.assign(kPaletteCapacity, PaletteItem{});
  keys.assign(kPaletteCapacity, PaletteSortKey{});
  // Overrides the -1 defaults, so both index fields also start at 0.
  for (PaletteSortKey& k : keys) k.by_lightness = k.by_chroma = 0;
  source.assign(kPaletteCapacity, 0);
  count = 0;
}

void PaletteItemTables::Free() {
  items = {};
  keys = {};
  source = {};
  count = 0;
}

PaletteModuleState PaletteState;

}  // namespace core
