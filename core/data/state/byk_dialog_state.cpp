/*
 * Starts the BYK 3 values at 2 averages and 10 readings.
 */
#include "core/data/state/byk_dialog_state.h"

namespace core {

int Byk3Averages = 2;
int Byk3MaximumReadings = 10;

}  // namespace core
