#pragma once
// Per work of the weighing edition: 1 when its best general-set formula is a formula for
// millimetre-wave radar, which the edit and correction commands then refuse to change; set
// and cleared by the window's database searches. Held in memory only: the target record's
// place for it is not settled. User-interface thread only.

#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

extern std::int16_t WorkEditionFlag[kWorkCount];

}  // namespace core
