#pragma once
// The colorant that stands in for another of the same category, by category and colorant
// number; -1 none. A formulation replaces a colorant whose optimised amount comes out too
// small by it, and a correction does not add a colorant whose substitute the trial
// already holds. All -1 at start; the command-file formulation and the edition windows
// fill it on the user-interface thread, and the calculations read it.

#include <array>
#include <cstdint>

#include "core/data/colorant_tables.h"

namespace core {

using SubstituteTable = std::array<std::array<std::int16_t, kColorantSlots>, kColorantCategories>;

extern SubstituteTable LowAmountSubstitute;

// Sets every entry to -1, as a main window does when it loads its data.
void ResetLowAmountSubstitutes();

}  // namespace core
