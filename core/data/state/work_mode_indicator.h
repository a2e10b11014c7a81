#pragma once
// The work's mode indicator of the eight-language edition: 2 marks a work whose candidates
// came from a database search. Per work; written by that edition's search (its button
// handler and worker), read by its main window. Held in memory only.

#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

inline constexpr std::int32_t kWorkModeDatabaseSearch = 2;

extern std::int32_t WorkModeIndicator[kWorkCount];

}  // namespace core
