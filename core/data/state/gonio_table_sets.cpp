/*
 * Defines both table sets in static storage, as each holds about 1.5 MB of spectra (30 x 181 x 35
 * doubles).
 */
#include "core/data/state/gonio_table_sets.h"

namespace core {

GonioTableSet WorkingGonioTableSet;
GonioTableSet StoredGonioTableSet;

}  // namespace core
