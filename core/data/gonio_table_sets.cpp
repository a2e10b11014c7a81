/*
 * Gives the working and the stored table set their shared storage.
 */
#include "core/data/gonio_table_sets.h"

namespace core {

GonioTableSet WorkingGonioTableSet;
GonioTableSet StoredGonioTableSet;

}  // namespace core
