#pragma once
// The job's reference formulas: measured formulas close to the job, with what each was made
// of and how far its measurement lay from its prediction, and the results of the last
// weighing of the references against a formula being predicted.
//
// The formula evaluation fills the reference data; the trial appearance predictions rewrite
// the image-band and texture residuals; the weighing writes only the weighing results, all
// of them at every weighing. Residuals are relative log residuals, (L(m) - L(p)) / L(p) with
// L(x) = -log10(x / scale); a 0 in the first element of a kind means the reference has no
// data of that kind. One instance, written and read without a lock by the one calculation
// that runs at a time.

#include <cstdint>

#include "core/data/spectra.h"

namespace core {

inline constexpr int kReferenceCapacity = 200;
inline constexpr int kReferenceColorantIds = 100;  // colorant ids 0..99 index the share rows
inline constexpr int kReferenceClasses = 4;        // absorption, metallic, pearl, flop control

// The data whose presence a reference needs to be weighed.
enum ReferenceDataKind : std::int32_t {
  kReferenceSpectra = 0,     // spectralResidual
  kReferenceImageBands = 1,  // imageBandResidual
  kReferenceTexture = 2,     // textureResidual
  kReferenceFlopFactor = 3,  // scalarResidual
};

struct ReferenceFormulaSetRecord {
  // Reference data. Layer 0 is the base layer (the only one of two-coat and solid
  // formulas), layer 1 the top layer.
  std::int32_t referenceCount;
  AngleSpectra spectralResidual[kReferenceCapacity];  // per geometry and band
  double scalarResidual[kReferenceCapacity];          // the flop-control factor
  // Each colorant's amount divided by its layer's total, by class, reference and id.
  double baseAmounts[kReferenceClasses][kReferenceCapacity][kReferenceColorantIds];
  double baseClassRatios[kReferenceCapacity][kReferenceClasses];  // class sum / layer total
  double baseTotal[kReferenceCapacity];
  AngleSpectra substrateSpectra[kReferenceCapacity];   // the substrate the reference was predicted over
  std::int16_t topCoatMaterialId[kReferenceCapacity];  // -1 none
  double topAmounts[kReferenceClasses][kReferenceCapacity][kReferenceColorantIds];
  double topClassRatios[kReferenceCapacity][kReferenceClasses];
  double topTotal[kReferenceCapacity];
  float imageBandResidual[kReferenceCapacity][3][7];  // per image angle and band
  float textureResidual[kReferenceCapacity][10];      // per texture value

  // Results of the last weighing; 0 at start-up.
  double weights[kReferenceCapacity];  // 0 for a reference skipped
  double weightSum;
  std::int32_t weightCount;  // the references the corrections read: referenceCount at the weighing
  double selfWeight;         // the share of leaving a prediction uncorrected
};

extern ReferenceFormulaSetRecord ReferenceFormulaSet;

// Empties the reference data of all references for a new evaluation: composition and
// residuals 0, topCoatMaterialId -1, referenceCount 0. The substrates and the weighing
// results keep their values.
void ClearReferenceData();

// Empties the composition and residuals of reference r alone (r outside the set: nothing).
void ClearReference(int r);

}  // namespace core
