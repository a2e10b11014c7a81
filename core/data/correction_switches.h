#pragma once
// Which colorant classes a correction may change, per coat: the "Add" switches of a work's
// class lists (WorkRecord::ClassLists rows 1 and 3), one int16 per class (absorption,
// metallic, pearl, flop control, and a fifth word the corrections do not read); 1 = the
// class may be corrected in that coat. The base coat is the only coat of a one-layer
// formula.

#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

inline const std::int16_t* BaseSwitch(const WorkRecord& w) { return w.ClassLists[1]; }
inline const std::int16_t* TopSwitch(const WorkRecord& w) { return w.ClassLists[3]; }
inline std::int16_t* BaseSwitch(WorkRecord& w) { return w.ClassLists[1]; }
inline std::int16_t* TopSwitch(WorkRecord& w) { return w.ClassLists[3]; }
inline constexpr int kSwitchWords = 5;

}  // namespace core
