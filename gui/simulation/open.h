#pragma once
// The simulation dialogs other areas and the main windows open.

#include <functional>

#include "platform/ui/window.h"

namespace gui::simulation {

// Opens the tablet dialog in SIMULATION mode on the current work (the command-file window's
// "Simulation") and in FORMULA EDIT mode on the stored colour (the database dialogs).
int RunCompactSimulation();
int RunCompactFormulaEdit();
int RunWeighingFormulaEdit();
// The whole command: refusal (shown through platform::prompt), preparation, `run` (the
// dialog, CZQSimulateWpx by default) and what follows its IDOK. Answers the dialog's result,
// IDCANCEL when refused.
int RunWeighingSimulation(const std::function<int()>& run = {});
int RunSimulateAppearance();
// Opens the simulation on the current work, modally and without a parent.
int RunSimulateGraph(int coat_type, int own_coat_type);
// The same on the coat code the work holds while the dialog runs (the launcher sees to it); a
// save inside the dialog writes the work's own.
int RunSimulateGraph(int own_coat_type);
// Opens the simulation on the current work, modally and without a parent.
int RunSimulateManual();

// The compact simulation on the edit mode the caller set.
int RunCompactSimulationAsSet();

}  // namespace gui::simulation

namespace gui::simulation::thickness {

// Opens the thickness simulation on the current work, modally and without a parent.
int RunSimulateMrt();
// The cost simulation of the eight-language edition.
int RunSimulateCost(platform::ui::Window parent = {});

}  // namespace gui::simulation::thickness
