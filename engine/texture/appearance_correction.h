#pragma once
// The reference-based correction of the image-band and texture predictions. The
// reference set and its weighing belong to the formulation threads, which install the
// four corrections here at start-up; the predictions call them as their last step while
// ReferenceCorrectionSwitch is 1. Until they are installed a prediction stays uncorrected.

#include "core/data/texture_values.h"
#include "engine/texture/image_band_values.h"
#include "engine/optics/reference_correction.h"

namespace engine {

struct AppearanceCorrectionService {
  // Grouped formulas: the bands (or the first `count` texture values) rewritten in place.
  void (*CorrectImageBands)(const GroupedFormulaArgs& formula, ImageBandValues& bands,
                            const double* substrate) = nullptr;
  void (*CorrectTexture)(const GroupedFormulaArgs& formula, core::TextureValues& values, const double* reference,
                         int count) = nullptr;
  // Slot formulas as their eight layer-and-class lists; `selector` 1 = references that hold
  // image-band data.
  void (*CorrectImageBandsSlots)(const LayerGroups& groups, ImageBandValues& bands, const double* substrate,
                                 int selector) = nullptr;
  void (*CorrectTextureSlots)(const LayerGroups& groups, core::TextureValues& values, const double* reference,
                              int count) = nullptr;
};

// Installs the corrections (a service with empty members uninstalls them).
void InstallAppearanceCorrection(const AppearanceCorrectionService& service);
const AppearanceCorrectionService& InstalledAppearanceCorrection();

}  // namespace engine
