#pragma once
// The CG output: a sample's appearance handed to rendering programs and material tools as
// the file type that the settings' output type and appearance model choose.

#include <string_view>

#include "appearance/cg/cg_models.h"

namespace appearance {

inline constexpr int kCgOutputTypes = 6;
extern const char CgOutputTypeNames[kCgOutputTypes][64];

// Writes the sample by the settings' CgOutputTypeSetting and BrdfResourceSetting; an output
// type or model without a writer writes nothing and shows nothing. Returns the output type.
int WriteCgOutput(const CgSample& sample, std::string_view name);
// The same under the current work's name, or "KVR_MTRL" when it has none.
int ExportCgMaterial(const CgSample& sample);

}  // namespace appearance
