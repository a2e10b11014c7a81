#pragma once
// The colorant that stands in for another of the same category, by category and colorant
// number; -1 none. A formulation replaces a colorant whose optimised amount comes out too
// small by it, and a correction does not add a colorant whose substitute the trial
// already holds. All -1 at start; the command-file formulation and the edition windows
// fill it on the user-interface thread, and the calculations read it.

#include <array>
#include <cstdint>

#include "core/data/tables/colorant_tables.h"

namespace core {

using SubstituteTable = std::array<std::array<std::int16_t, kColorantSlots>, kColorantCategories>;

extern SubstituteTable LowAmountSubstitute;

// The colorant that stands in for one whose amount comes out above its HighAmountLimit
// (percent of the formula), by category and colorant number; -1 none, limit 0 at start.
// Filled alongside LowAmountSubstitute; the solid formulation reads both.
extern SubstituteTable HighAmountSubstitute;
extern SubstituteTable HighAmountLimit;

// Sets every entry to -1, as a main window does when it loads its data.
void ResetLowAmountSubstitutes();
// Sets every high-amount substitute to -1 and every limit to 0.
void ResetHighAmountSubstitutes();

}  // namespace core
