#pragma once
// The weighing edition's effect pair code: a four-digit code that gives two effect
// additives (A and B, flop-control colorants named by the paint system's effect additive
// codes) the amounts the colorants' effect rules prescribe, layer by layer, while the rest
// of each layer is scaled to make room for them.
//
// Digits, thousands first, each selecting layers (1 base, 2 top, 3 both; for the one-layer
// coat types 0 to 3 the formula is the base layer): d1 the linked rules (kind 1), d2 the
// saturation rule feeding A (kind 2), d3 the offset saturation rule feeding B (kind 3), d4
// a fixed 10 percent of B. Codes 1100, 1011, 3300, 3122, 3211 and 3033 also cap A at 25
// percent or A and B together at 20 percent in their layers.

#include <cstdint>

namespace engine {

inline constexpr int kEffectPairSourceOutput = 0;   // OutputTable[index], 0 to 99
inline constexpr int kEffectPairSourceHistory = 1;  // HistoryTable[index], 0 to 9

// Rebalances the stored formula in place. Nothing changes for another source or an index
// outside its table, when A or B is not among the flop-control colorants, or for a
// one-layer formula whose amounts sum to 0; a coat type other than 0 to 7, 108 and 109 is
// left as it is. A code outside 0 to 9999 selects no rule (the layers are only normalised).
void ApplyEffectPairCode(int source, std::int16_t code, int coat_type, int index);

}  // namespace engine
