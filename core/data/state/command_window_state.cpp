/*
 * Holds the words the command window's panels share and derives the panel layout from a coat type.
 */
#include "core/data/state/command_window_state.h"

#include "core/data/tables/coat_layout.h"

namespace core {

std::int32_t SolidPanelMode = 0;
std::int32_t WaitPanelState = 0;
std::int32_t PanelFlag = 0;
std::int32_t SimulationAccepted = 0;
char SavedColorantNames[kColorantCategories][kColorantSlots][64] = {};

// The solid family is tested first, so it decides before the other two tests run. A code that
// matches none keeps the last layout: 3 followed by 999 leaves 1.
void SetSolidPanelModeFromCoatType(std::int32_t coat_type) {
  if (CoatLayoutOf(coat_type).family == CoatFamily::kSolid) {
    SolidPanelMode = 1;
  } else if (IsGroupedCoatType(coat_type) || IsSlotCoatType(coat_type)) {
    SolidPanelMode = 0;
  }
}

}  // namespace core
