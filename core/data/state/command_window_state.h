#pragma once
// Window-wide words of the command-file main window that its panels and commands share.
// User-interface thread only.

#include <cstdint>

#include "core/data/tables/colorant_tables.h"

namespace core {

// 1 when the result panels use the solid layout, 0 otherwise.
extern std::int32_t SolidPanelMode;
// What the wait panel shows: 0 idle, 1 search running, 2 correction running, 3 a modal viewer
// is open (no waiting text).
extern std::int32_t WaitPanelState;
// Cleared at the end of every paint of the window.
extern std::int32_t PanelFlag;
// 1 when the last simulation's result was taken over, else 0; the command executor reads it.
extern std::int32_t SimulationAccepted;

// The colorant display names as they were loaded at start, so that a command that renames
// them for a dialog can put them back.
extern char SavedColorantNames[kColorantCategories][kColorantSlots][64];

// SolidPanelMode from a coat type: 3 and 201 give 1; 0..2, 4..7, 108, 109, 200 and 202..205
// give 0; any other code leaves it as it is.
void SetSolidPanelModeFromCoatType(std::int32_t coat_type);

}  // namespace core
