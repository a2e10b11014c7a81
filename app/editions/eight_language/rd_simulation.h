#pragma once
// The two simulation buttons of the eight-language window on the shown candidate or step:
// "Simulation" (the graph simulation) and "SIMULATION" (the edition's manual simulation with
// cost). On OK the shown formula is predicted again over the work's substrate and stored with
// its colour differences against the target; a measured step becomes a formula-set one.
// User-interface thread only.

#include <functional>

namespace app::rd {

enum class RdSimulation {
  kGraph,   // grouped formula only; image bands too when the target's image values take part
  kManual,  // the slot form for the multi-layer coat types
};

// Prepares the references for `work`, runs `run` (the dialog's answer) and, on OK, stores the
// new prediction in the shown candidate or step.
int RunRdSimulation(int work, RdSimulation which, const std::function<int()>& run);

// The re-prediction after an OK, on its own.
void StoreRdSimulation(int work, RdSimulation which);

}  // namespace app::rd
