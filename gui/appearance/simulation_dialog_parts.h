#pragma once
// What the pieces of the Simulation dialog (CZQSimulate3) share: the state it edits, its
// template and the helpers of its bars.

#include "appearance/layer_simulation.h"
#include "core/data/state/appearance_simulation.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"

namespace gui::appearance::sim {

inline core::AppearanceSimulationState& S() { return core::AppearanceSimulation; }
inline int N() { return ::appearance::SimAngleCount(); }
// The bands a fitted colour is handed on with: the instrument's, but never past the
// calculation bands the fit fills, since the bands after them hold an earlier colour's curve.
int FittedBands();

const platform::ui::DialogTemplate& Template();  // simulation_template.cpp

void SetBar(platform::ui::ScrollBar bar, int min, int max, int page, int position);
// The index of `id` among the `count` ids, -1 where it is none of them.
int IndexOf(const int* ids, int count, int id);
// One scroll request on a bar: line and page steps, thumb, Home and End; End of scrolling keeps.
int StepPosition(int position, int code, int thumb, int line, int page, int home, int end);

}  // namespace gui::appearance::sim
