/*
 * Holds the detail viewer's order and summary tables, zero at start. DetailOrder then names
 * colorant 0 at all 100 positions until it is filled.
 */
#include "core/data/state/base_detail_state.h"

namespace core {

std::int32_t DetailCategory = 0;
std::int32_t DetailOrder[kDetailColorants] = {};
std::int32_t DetailPosition = 0;
double DetailFlopValues[2][kDetailColorants][4] = {};
double DetailFlopSum[2][kDetailColorants] = {};
double DetailImageValues[2][kDetailColorants][4] = {};
std::array<double, 3> DetailColourLab[2][kDetailColorants] = {};
double DetailDistributionKey[2][kDetailColorants] = {};

}  // namespace core
