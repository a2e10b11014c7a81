/*
 * Holds both viewer tables in static storage, zero until first built.
 */
#include "core/data/state/munsell_space_state.h"

namespace core {

float MunsellLabGrid[11][40][30][3];
float ColorantLoci[100][51][3];

}  // namespace core
