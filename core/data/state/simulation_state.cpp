/*
 * Defines the simulation block; resetting also restores film thicknesses 16, 20, 24.
 */
#include "core/data/state/simulation_state.h"

namespace core {

ManualSimulationState SimulationState{};

void ResetSimulationStateForTests() { SimulationState = ManualSimulationState{}; }

}  // namespace core
