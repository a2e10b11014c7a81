#pragma once
// The base-data detail viewer's words (dialog 168): the category on show, the display order
// of its 100 colorants and the first column's index into it, and the summary tables the
// viewer fills from the ColorantTables at every opening, [0] metallic, [1] pearl.
// User-interface thread.

#include <array>
#include <cstdint>

namespace core {

inline constexpr int kDetailColorants = 100;

extern std::int32_t DetailCategory;  // 0 metallic, 1 pearl
extern std::int32_t DetailOrder[kDetailColorants];
extern std::int32_t DetailPosition;  // 0..99

extern double DetailFlopValues[2][kDetailColorants][4];
extern double DetailFlopSum[2][kDetailColorants];
extern double DetailImageValues[2][kDetailColorants][4];
extern std::array<double, 3> DetailColourLab[2][kDetailColorants];  // L*, a*, b*
// The "Distribution" key; nothing fills it, so that order is the number order.
extern double DetailDistributionKey[2][kDetailColorants];

}  // namespace core
