#pragma once

#include "gui/simulation/open.h"
// The weighing edition's window opens its compact simulation ("Metallic") on the shown
// history step or candidate: the refusals, the dialog's inputs from the shown record, the
// default batch quantities of an append candidate for the life of the dialog, and after OK
// the colour differences of the simulated colour and the saves of work, step or candidates.

#include <functional>
#include <optional>
#include <string>

namespace gui::simulation {

// Why the window does not open the dialog; none when it may. The lock of a work's colour
// adjustment is said in English for language 0 and Japanese for 5 and refuses silently in the
// others; the append refusal is Japanese for 5 and English otherwise.
std::optional<std::string> WeighingSimulationRefusal();

// The shown formula has two layers: the three-coat and candy types and the three-coat variant,
// and the multi-layer type when its slot formula's layer structure is not 0 or 1.
bool WeighingFormulaLayered(int coat_type);

}  // namespace gui::simulation
