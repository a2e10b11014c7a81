#pragma once
// Appearance files that no output type selects: the texture-pair grid (.pibrdf) and the
// OPTIS text surface file (.brdf) of the five-angle or the goniometric spectral model.

#include <string_view>

#include "appearance/cg/cg_models.h"
#include "appearance/cg/spectral_export.h"

namespace appearance {

inline constexpr std::size_t kPibrdfFileSize = 116920;
inline constexpr int kOptisBlocks = 217;  // 7 incidences x 31 bands

// Sparkle intensity and area of each angle over the aspecular angle, three parameters and
// three normalised Gaussian tables.
void WritePibrdfFile(const float texture[10], std::string_view name);

// The worker of the OPTIS file from the five-angle spectra that the last wrapper handed
// over: 1 written, -1 when the file cannot be made, 0 for an empty name.
int WriteOptisBrdfFiveAngle(const CgProgressSink& progress = StoreExportProgress);
void RunOptisBrdfExport(const CgSample& sample, std::string_view name);
// The same from the goniometric tables, on the calling thread.
void WriteOptisBrdfGonio(const CgSample& sample, std::string_view name);

}  // namespace appearance
