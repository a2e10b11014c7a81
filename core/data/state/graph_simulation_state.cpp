/*
 * Defines the working blocks of both graph simulations and their shared control range, all zero at
 * start.
 */
#include "core/data/state/graph_simulation_state.h"

namespace core {

GraphSimulationState GraphSimulation{};
GraphSimState GraphSim{};
ControlRangeSet ControlRangePoints{};

void ResetGraphSimulationStateForTests() {
  // The braces matter: the plain number members have no initialisers of their own, and
  // value-initialising the temporary zeroes them.
  GraphSimulation = GraphSimulationState{};
  GraphSim = GraphSimState{};
  ControlRangePoints = ControlRangeSet{};
}

}  // namespace core
