#pragma once
// Words the main windows set before they run a dialog of another subsystem modally, which the
// dialog reads (and may change). User-interface thread only.

#include <cstdint>

namespace core {

// The candidate dialog's mode: 0 adopts the chosen candidate into the work.
extern std::int32_t CandidateDialogMode;
// The simulation dialog's mode: 0 simulation, 1 formula edit.
extern std::int32_t SimulationEditMode;

// The tablet main window's edition variant beside EditionCode (0 or 1): 1 once it switched
// to one customer paint line.
extern std::int32_t EditionVariant;

// A timer identifier that several dialogs' timer handlers kill.
extern std::int32_t SharedTimerWord;

}  // namespace core
