#pragma once
// Correction of predictions by the job's reference formulas: the references are weighed
// by their similarity to the predicted formula, and each band's absorbance (or the
// flop-control factor's) is scaled by one plus the weighted mean relative residual.
//
// The reference set and its weighing belong to the formulation threads, which install
// them here through InstallReferenceWeighing; until they do, there are no references and
// every correction leaves its prediction unchanged.

#include <cstdint>

#include "core/data/calculation_state.h"
#include "core/data/spectra.h"

namespace engine {

// Whether core::ReferenceCorrectionSwitch asks the models to correct (it is exactly 1).
inline bool ReferenceCorrectionOn() {
  return core::ReferenceCorrectionSwitch.load(std::memory_order_relaxed) == 1;
}

// The weighing of the references: 0 two-coat, 1 solid, 2 three-coat, 3 candy.
using ReferenceWeighingKind = int;
// The data a reference needs to be weighed: 0 spectra, 1 image bands, 2 texture,
// 3 flop-control factor.
using ReferenceDataKind = int;

// What the last weighing left for the corrections: weights and residuals of the first
// `Count` references of the set. The arrays belong to the reference set.
struct ReferenceWeighing {
  std::int32_t Count = 0;                                // references weighed (0 = none)
  const double* Weights = nullptr;                       // [Count]; 0 for a reference skipped
  double WeightSum = 0.0;                                // sum of the weights
  double SelfWeight = 0.0;                               // weight of the formula itself
  const core::AngleSpectra* SpectralResidual = nullptr;  // [Count]: (A_measured - A_predicted) / A_predicted
  const core::AngleSpectra* SubstrateSpectra = nullptr;  // [Count]: the substrate of each reference
  const double* ScalarResidual = nullptr;                // [Count]: the flop-control factor's residual
};

// A formula in the ten-argument grouped form (6 absorption, 3 metallic, 3 pearl and 3
// flop-control entries; -1 = empty).
struct GroupedFormulaArgs {
  const std::int32_t* AbsorptionIds;
  const double* AbsorptionAmounts;
  const std::int32_t* MetallicIds;
  const double* MetallicAmounts;
  const std::int32_t* PearlIds;
  const double* PearlAmounts;
  const std::int32_t* FlopControlIds;
  const double* FlopControlAmounts;
};

// A formula in layer-and-class form: base absorption, metallic, pearl, flop control, then
// the same four groups of the top layer; only the first Counts[i] entries are read.
struct LayerGroups {
  const std::int32_t* Ids[8];
  const double* Amounts[8];
  int Counts[8];
};

// The formulation threads' weighing of the reference set against a formula.
struct ReferenceWeighingService {
  // Weighs the references for a grouped formula of the given weighing kind.
  void (*WeighGrouped)(ReferenceWeighingKind weighing, const GroupedFormulaArgs& formula, ReferenceDataKind data) =
      nullptr;
  // Weighs the references for a formula in layer-and-class form.
  void (*WeighCore)(const LayerGroups& groups, ReferenceDataKind data) = nullptr;
  // The results of the last weighing.
  ReferenceWeighing (*Results)() = nullptr;
};

// Installs the weighing (a service with empty members uninstalls it).
void InstallReferenceWeighing(const ReferenceWeighingService& service);

// Corrects `prediction` in place for a grouped formula predicted over `substrate`.
void CorrectPredictionByReferences(const std::int32_t* absorption_ids, const double* absorption_amounts,
                                   const std::int32_t* metallic_ids, const double* metallic_amounts,
                                   const std::int32_t* pearl_ids, const double* pearl_amounts,
                                   const std::int32_t* flop_ids, const double* flop_amounts,
                                   core::AngleSpectra& prediction, const core::AngleSpectra& substrate,
                                   ReferenceWeighingKind kind);

// The same for a formula in layer-and-class form, weighed with data kind `data`.
void CorrectSlotPredictionByReferences(const LayerGroups& groups, core::AngleSpectra& prediction,
                                       const core::AngleSpectra& substrate, ReferenceDataKind data);

// The flop-control factor of a slot formula corrected by the references.
double CorrectFlopFactorByReferences(const std::int16_t ids[15], const double amounts[15],
                                     const std::uint8_t layers[15], const std::uint8_t classes[15], double factor);

}  // namespace engine
