#pragma once
// The lines of the simulation's formula panel: the formula the simulation started from,
// row by row with its colorants' names, and the totals of the shown coat.

#include "core/data/state/simulation_state.h"
#include "gui/graphs/simulation_painters.h"

namespace gui::simulation {

// Empty (no lines) for a coat type without a layout.
graphs::FormulaPanelLines SimulationFormulaLines(const core::ManualSimulationState& s, int coat_type);

// The colour strips before the colorant rows of the same panel, drawn over its lines.
void PaintSimulationFormulaStrips(platform::gfx::Canvas& dc, const core::ManualSimulationState& s, int coat_type);

}  // namespace gui::simulation
