#pragma once
// The tagged-chunk .brdf file: the colour, linearised and divided by pi, over half angle,
// half azimuth, difference angle and difference azimuth. No output type selects it.

#include <string_view>

#include "appearance/cg/cg_models.h"

namespace appearance {

inline constexpr std::size_t kBrdfChunkFileSize = 719228;

// (half angle, half azimuth, difference angle, difference azimuth) in degrees to
// (polar angle 1, azimuth 1, polar angle 2, azimuth 2) in degrees.
void HalfDifferenceToDirections(const float half_difference[4], float directions[4]);

// The five-angle writers; `gloss` adds the gloss term of the first image band to the cells
// of half angle 0 and marks the file with the gloss TYPE.
void WriteBrdfFiveAngle(const CgSample& sample, std::string_view name, bool gloss = false);
void WriteBrdfByIncidence(const CgSample& sample, std::string_view name);
inline void WriteBrdfGloss(const CgSample& sample, std::string_view name) { WriteBrdfFiveAngle(sample, name, true); }
// Kept under their own names for callers of the later copies; they write the same files.
inline void WriteBrdfFiveAngle2(const CgSample& sample, std::string_view name) { WriteBrdfFiveAngle(sample, name); }
inline void WriteBrdfGloss2(const CgSample& sample, std::string_view name) { WriteBrdfGloss(sample, name); }
inline void WriteBrdfGloss3(const CgSample& sample, std::string_view name) { WriteBrdfGloss(sample, name); }

}  // namespace appearance
