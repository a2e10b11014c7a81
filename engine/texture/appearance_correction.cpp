#include "engine/texture/appearance_correction.h"

#include <algorithm>

#include "core/data/work_tables.h"
#include "engine/optics/reference_correction.h"

namespace engine {

namespace {

// The weighing of a grouped formula by the current work's coat type; -1 for none.
int WeighingOfCurrentWork() {
  switch (core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType) {
    case 0:
      return kReferenceWeighingTwoCoat;
    case 4:
    case 5:
      return kReferenceWeighingThreeCoat;
    case 6:
    case 7:
      return kReferenceWeighingCandy;
    default:
      return -1;
  }
}

}  // namespace

// A weighing without references gives no residual to apply: the values stay as they are.

void CorrectImageBandPrediction(const GroupedFormula& formula, ImageBandValues&, const double*) {
  WeighReferencesGrouped(WeighingOfCurrentWork(), formula, kReferenceDataImageBands);
}

void CorrectTexturePrediction(const GroupedFormula& formula, core::TextureValues&, const double*, int) {
  WeighReferencesGrouped(WeighingOfCurrentWork(), formula, kReferenceDataTexture);
}

void CorrectImageBandPredictionSlots(const LayerGroups& groups, ImageBandValues&, const double*, int data) {
  WeighReferencesCore(groups, data);
}

void CorrectTexturePredictionSlots(const LayerGroups& groups, core::TextureValues&, const double*, int) {
  WeighReferencesCore(groups, kReferenceDataTexture);
}

}  // namespace engine
