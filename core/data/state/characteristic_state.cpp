/*
 * Keeps the characteristics chart's state in globals; Create and Free resize the item and source
 * vectors together, so one index serves both.
 */
#include "core/data/state/characteristic_state.h"

namespace core {

CharacteristicItemTables CharacteristicTable;
CharactorFocusRecord CharactorFocusValues;

// Overwrites existing elements too. A negative size would become huge in the cast and make assign
// throw.
void CharacteristicItemTables::Create(int size) {
  items.assign(static_cast<std::size_t>(size), CharacteristicItem{});
  source.assign(static_cast<std::size_t>(size), -1);
  count = 0;
}

// References to items are invalid afterwards; Create must run before indexing again.
void CharacteristicItemTables::Free() {
  items = {};
  source = {};
  count = 0;
}

CharactorModuleState CharactorState;
DetailPopupSlot DetailPopupSlots[kDetailPopupSlots];

}  // namespace core
