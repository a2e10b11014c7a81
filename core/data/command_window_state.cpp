/*
 * Holds the command window's shared state, all zero at start, and derives the solid panel mode
 * from a coat type.
 */
#include "core/data/command_window_state.h"

namespace core {

std::int32_t SolidPanelMode = 0;
std::int32_t WaitPanelState = 0;
std::int32_t PanelFlag = 0;
std::int32_t SimulationAccepted = 0;
char SavedColorantNames[kColorantCategories][kColorantSlots][64] = {};

// A coat type in neither list leaves the mode as it was.
void SetSolidPanelModeFromCoatType(std::int32_t coat_type) {
  if (coat_type == 3 || coat_type == 201) {
    SolidPanelMode = 1;
  } else if ((coat_type >= 0 && coat_type <= 7) || coat_type == 108 || coat_type == 109 ||
             (coat_type >= 200 && coat_type <= 205)) {
    SolidPanelMode = 0;
  }
}

}  // namespace core
