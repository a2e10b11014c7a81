/*
 * Holds the one working block of the compact simulation dialogs and can return it to its start
 * values.
 */
#include "core/data/state/compact_simulation_tables.h"

namespace core {

CompactSimulationTables CompactSimulation{};
std::int32_t TabletSubMode = 0;
std::int32_t ProgressFirstTick = 0;

void ResetCompactSimulationForTests() {
  // This zeroes SlotColorant too, and 0 is not the empty mark; code that needs empty slots must
  // write -1 itself.
  CompactSimulation = CompactSimulationTables{};
  TabletSubMode = 0;
  ProgressFirstTick = 0;
}

}  // namespace core
