#pragma once
// Correction of predictions by the job's reference formulas: the references are weighed
// by their similarity to the predicted formula, and each band's absorbance (or the
// flop-control factor's) is scaled by one plus the weighted mean relative residual.
//
// The reference set and its weighing are not part of this build: a weighing finds no
// reference (and says so once on stderr), so every correction leaves its prediction as
// it is.

#include <atomic>
#include <cstdint>

#include "core/data/calculation_state.h"
#include "core/data/spectra.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

// Whether core::ReferenceCorrectionSwitch asks the models to correct (it is exactly 1).
inline bool ReferenceCorrectionOn() { return core::ReferenceCorrectionSwitch.load(std::memory_order_relaxed) == 1; }

// The weighings of a grouped formula, by which entries make its layers.
inline constexpr int kReferenceWeighingTwoCoat = 0;
inline constexpr int kReferenceWeighingSolid = 1;
inline constexpr int kReferenceWeighingThreeCoat = 2;
inline constexpr int kReferenceWeighingCandy = 3;

// The data a reference needs to be weighed.
inline constexpr int kReferenceDataSpectra = 0;
inline constexpr int kReferenceDataImageBands = 1;
inline constexpr int kReferenceDataTexture = 2;
inline constexpr int kReferenceDataFlopFactor = 3;

// What a weighing leaves for the corrections: weights and residuals of the first `count`
// references of the set. The arrays belong to the reference set.
struct ReferenceWeighing {
  std::int32_t count = 0;                                 // references weighed (0 = none)
  const double* weights = nullptr;                        // [count]; 0 for a reference skipped
  double weight_sum = 0.0;                                // sum of the weights
  double self_weight = 0.0;                               // weight of the formula itself
  const core::AngleSpectra* spectral_residual = nullptr;  // [count]: (A_measured - A_predicted) / A_predicted
  const core::AngleSpectra* substrate_spectra = nullptr;  // [count]: the substrate of each reference
  const double* scalar_residual = nullptr;                // [count]: the flop-control factor's residual
};

// Weighs the references against a grouped formula of the stored form with one of the
// kReferenceWeighing* weighings, for data of kind `data` (kReferenceData*). Another
// weighing weighs nothing and gives what the last weighing left.
ReferenceWeighing WeighReferencesGrouped(int weighing, const GroupedFormula& formula, int data);

// Weighs the references against a formula of two layers.
ReferenceWeighing WeighReferencesCore(const LayerGroups& groups, int data);

// Applies a weighing to a spectral prediction made over `substrate`: the residuals of the
// weighed references, combined in pairs over their two substrates while the current work
// has a dual condition, scale each band's absorbance.
void ApplyReferenceWeighing(const ReferenceWeighing& weighing, core::AngleSpectra& prediction,
                            const core::AngleSpectra& substrate);

// Applies a weighing to a flop-control factor.
double ApplyReferenceWeighingToFlopFactor(const ReferenceWeighing& weighing, double factor);

// Corrects `prediction` in place for a grouped formula of the stored form predicted over
// `substrate` (weighing as WeighReferencesGrouped, spectral data).
void CorrectPredictionByReferences(const GroupedFormula& formula, core::AngleSpectra& prediction,
                                   const core::AngleSpectra& substrate, int weighing);

// The same for a formula of two layers, weighed for data of kind `data`.
void CorrectSlotPredictionByReferences(const LayerGroups& groups, core::AngleSpectra& prediction,
                                       const core::AngleSpectra& substrate, int data);

// The flop-control factor of a slot formula corrected by the references.
double CorrectFlopFactorByReferences(const std::int16_t ids[15], const double amounts[15],
                                     const std::uint8_t layers[15], const std::uint8_t classes[15], double factor);

}  // namespace engine
