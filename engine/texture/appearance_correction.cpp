#include "engine/texture/appearance_correction.h"

#include <algorithm>

#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/reference_correction.h"
#include "engine/texture/image_band_values.h"

namespace engine {

namespace {

// Image-band and texture values are percent values.
constexpr double kPercentScale = 100.0;
constexpr float kTextureFloor = 0.1f;

// The weighing of a grouped formula by the current work's coat type; -1 for none.
int WeighingOfCurrentWork() {
  const int coat = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  // Of the two-coat types only the first weighs; the others keep the last weighing's results.
  if (core::IsTwoCoat(coat)) return core::IsCodeNamedType(coat) ? kReferenceWeighingTwoCoat : -1;
  if (core::IsThreeCoat(coat)) return kReferenceWeighingThreeCoat;
  if (core::IsCandy(coat)) return kReferenceWeighingCandy;
  return -1;
}

// The weighing results as the set holds them: `weighing` of the current work's coat type,
// or the last weighing's when the coat type has none.
ReferenceWeighing WeighByCurrentWork(const GroupedFormula& formula, int data) {
  const int weighing = WeighingOfCurrentWork();
  return weighing < 0 ? LastReferenceWeighing() : WeighReferencesGrouped(weighing, formula, data);
}

void CorrectBands(const ReferenceWeighing& weighing, ImageBandValues& bands) {
  const auto& residual = core::ReferenceFormulaSet.imageBandResidual;
  const int angles = std::min(ExistingImageAngles(), kImageAngleCount);
  for (int a = 0; a < angles; ++a)
    for (int b = 0; b < kImageBandCount; ++b) {
      const double c = WeightedReferenceResidual(weighing, [&](int k) { return double{residual[k][a][b]}; });
      bands[a][b] = static_cast<float>(CorrectByBlend(bands[a][b], kPercentScale, c));
    }
}

void CorrectTexture(const ReferenceWeighing& weighing, core::TextureValues& values, int count) {
  const auto& residual = core::ReferenceFormulaSet.textureResidual;
  count = std::clamp(count, 0, static_cast<int>(values.size()));
  for (int i = 0; i < count; ++i) {
    if (values[i] < kTextureFloor) values[i] = kTextureFloor;
    const double c = WeightedReferenceResidual(weighing, [&](int k) { return double{residual[k][i]}; });
    values[i] = static_cast<float>(CorrectByBlend(values[i], kPercentScale, c));
  }
}

}  // namespace

void CorrectImageBandPrediction(const GroupedFormula& formula, ImageBandValues& bands, const double*) {
  CorrectBands(WeighByCurrentWork(formula, kReferenceDataImageBands), bands);
}

void CorrectTexturePrediction(const GroupedFormula& formula, core::TextureValues& values, const double*, int count) {
  CorrectTexture(WeighByCurrentWork(formula, kReferenceDataTexture), values, count);
}

void CorrectImageBandPredictionSlots(const LayerGroups& groups, ImageBandValues& bands, const double*, int data) {
  const ReferenceWeighing weighing = WeighReferencesCore(groups, data);
  if (weighing.count == 0) return;
  CorrectBands(weighing, bands);
}

void CorrectTexturePredictionSlots(const LayerGroups& groups, core::TextureValues& values, const double*, int count) {
  CorrectTexture(WeighReferencesCore(groups, kReferenceDataTexture), values, count);
}

}  // namespace engine
