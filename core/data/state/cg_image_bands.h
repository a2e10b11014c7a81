#pragma once
// CgImageBands: the image band values (per image angle, seven bands) that the CG hand-over
// buttons of the appearance displays pass to the CG output as floats. Starts zero; nothing
// in the program fills it yet. User-interface thread.

namespace core {

inline constexpr int kCgImageAngles = 3, kCgImageBandCount = 7;
extern double CgImageBands[kCgImageAngles][kCgImageBandCount];

}  // namespace core
