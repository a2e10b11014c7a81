#pragma once
// The unit prices of the colorants: Master\clcost.dat (106 floats), emcost.dat, epcost.dat
// and ffcost.dat (103 floats each), read straight into ColorantCost (colorant_tables.h).

#include <cstdint>

namespace core {

// Operations of AccessCostData.
inline constexpr int kCostRead = 0;   // the four files in the order cl, em, ep, ff
inline constexpr int kCostWrite = 1;  // into the existing files, in the same order

// The first failure ends the operation. Another op returns 0. 0, or -1 after a message box.
std::int32_t AccessCostData(int op);

}  // namespace core
