#pragma once
// CgImageBands: the image band values (per image angle, seven bands) that the CG hand-over
// buttons of the appearance displays pass to the CG output as floats. Starts zero; nothing
// in the program fills it yet. User-interface thread.

namespace core {

inline constexpr int kCgImageAngles = 3, kCgImageBandCount = 7;
extern double CgImageBands[kCgImageAngles][kCgImageBandCount];

// CgImageBands as the floats the CG output takes.
inline void CgImageBandFloats(float (&out)[kCgImageAngles][kCgImageBandCount]) {
  for (int a = 0; a < kCgImageAngles; ++a)
    for (int b = 0; b < kCgImageBandCount; ++b) out[a][b] = static_cast<float>(CgImageBands[a][b]);
}

}  // namespace core
