#pragma once
// The L*, a*, b* profiles of an image histogram that the graph dialogs draw.

#include <cstdint>

namespace engine {

// Three profiles of 100 positions (L* 0..99, a* and b* -60..58.8 in steps of 1.2) of the
// histogram's marginals, scaled to 10000 at the largest marginal; 0 outside the ranges.
void HistogramToLabProfiles(const std::int16_t (&histogram)[20][20][20], const float (&ranges)[3][2],
                            std::int32_t (&profiles)[3][100]);

}  // namespace engine
