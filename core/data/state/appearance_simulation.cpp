/*
 * Defines the one simulation block, which starts from its struct's member initializers.
 */
#include "core/data/state/appearance_simulation.h"

namespace core {

AppearanceSimulationState AppearanceSimulation;

}  // namespace core
