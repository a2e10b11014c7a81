/*
 * Holds the one reference set and empties its reference data, either for a single reference or for
 * the whole set.
 */
#include "core/data/state/reference_formula_set.h"

#include <algorithm>

namespace core {

ReferenceFormulaSetRecord ReferenceFormulaSet{};

void ClearReference(int r) {
  if (r < 0 || r >= kReferenceCapacity) return;
  ReferenceFormulaSetRecord& s = ReferenceFormulaSet;
  // Zero residuals also mark the data as absent, so a cleared reference offers nothing to weigh.
  s.spectralResidual[r] = {};
  s.scalarResidual[r] = 0.0;
  for (int k = 0; k < kReferenceClasses; ++k) {
    // Amounts are indexed by class then reference, the ratios below by reference then class.
    std::fill(std::begin(s.baseAmounts[k][r]), std::end(s.baseAmounts[k][r]), 0.0);
    std::fill(std::begin(s.topAmounts[k][r]), std::end(s.topAmounts[k][r]), 0.0);
    s.baseClassRatios[r][k] = 0.0;
    s.topClassRatios[r][k] = 0.0;
  }
  s.baseTotal[r] = 0.0;
  s.topTotal[r] = 0.0;
  s.topCoatMaterialId[r] = -1;
  for (auto& angle : s.imageBandResidual[r]) std::fill(std::begin(angle), std::end(angle), 0.0f);
  std::fill(std::begin(s.textureResidual[r]), std::end(s.textureResidual[r]), 0.0f);
}

void ClearReferenceData() {
  // Clears all 200 places, not just the first referenceCount, so nothing stale lies beyond the
  // count.
  for (int r = 0; r < kReferenceCapacity; ++r) ClearReference(r);
  ReferenceFormulaSet.referenceCount = 0;
}

}  // namespace core
