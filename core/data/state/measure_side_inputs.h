#pragma once
// What the measurement windows show or hand on beside the slots: the figures of the BYK
// Spectra2 companion programs, and the two samples the colour-difference viewer compares when
// a measurement window opens it. User-interface thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/data/spectra.h"

namespace core {

// Cn, Cs, Ca, R, Rc, Rh, Rv, Hs, FF, CsMin, CsMax, CsDev, mRc, mPd, mA of the last
// Spectra2Profiler reading (0 until one fills them).
inline constexpr int kProfilerValueCount = 15;
extern float ProfilerValues[kProfilerValueCount];

// Gloss, Fl and woFl of the last Spectra2Guide reading: three floats at this byte of its
// data file (DatSideBuffer).
inline constexpr std::size_t kGuideValuesOffset = 7352;
std::array<float, 3> GuideValues();

// Sample 0 (shown as the target) and sample 1 (the trial) with their ten effect values
// (TextureValues order); the viewer takes them in place of the work's own while
// ColorDiffExternalSamples is 1.
extern AngleSpectra ColorDiffSamples[2];
extern float ColorDiffEffectValues[2][10];
extern std::int32_t ColorDiffExternalSamples;

}  // namespace core
