#pragma once
// Correction of predictions by the job's reference formulas (core::ReferenceFormulaSet):
// the references are weighed by how closely their composition resembles the predicted
// formula, and each band's absorbance (or the flop-control factor's) is scaled by one plus
// the weighted mean relative residual. A formula equal to a reference is thereby predicted
// almost as the reference was measured; one unlike every reference keeps its prediction.

#include <atomic>
#include <cstdint>

#include "core/data/spectra.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/reference_formula_set.h"
#include "engine/optics/grouped_formula.h"

namespace engine {

namespace detail {
inline thread_local int reference_correction_held = 0;  // open ScopedReferenceCorrectionOff scopes
}  // namespace detail

// Whether core::ReferenceCorrectionSwitch asks the models to correct (it is exactly 1) and no
// scope on this thread holds the correction off.
inline bool ReferenceCorrectionOn() {
  return detail::reference_correction_held == 0 && core::ReferenceCorrectionSwitch.load(std::memory_order_relaxed) == 1;
}

// Holds the correction off for the predictions of this thread while it lives, leaving the
// switch as it is: a model part that predicts uncorrected runs on many threads at once, and
// saving and restoring the shared switch there would let one thread restore another's 0.
class ScopedReferenceCorrectionOff {
 public:
  ScopedReferenceCorrectionOff() { ++detail::reference_correction_held; }
  ~ScopedReferenceCorrectionOff() { End(); }
  // Ends the hold before the scope does.
  void End() {
    if (!ended_) --detail::reference_correction_held, ended_ = true;
  }
  ScopedReferenceCorrectionOff(const ScopedReferenceCorrectionOff&) = delete;
  ScopedReferenceCorrectionOff& operator=(const ScopedReferenceCorrectionOff&) = delete;

 private:
  bool ended_ = false;
};

// The weighings of a grouped formula, by which entries make its layers.
inline constexpr int kReferenceWeighingTwoCoat = 0;
inline constexpr int kReferenceWeighingSolid = 1;
inline constexpr int kReferenceWeighingThreeCoat = 2;
inline constexpr int kReferenceWeighingCandy = 3;

// The data a reference needs to be weighed.
inline constexpr int kReferenceDataSpectra = core::kReferenceSpectra;
inline constexpr int kReferenceDataImageBands = core::kReferenceImageBands;
inline constexpr int kReferenceDataTexture = core::kReferenceTexture;
inline constexpr int kReferenceDataFlopFactor = core::kReferenceFlopFactor;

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

// Every weighing writes the weighing results of core::ReferenceFormulaSet (weights,
// weightSum, weightCount, selfWeight) and returns them with the set's residuals. References
// without data of kind `data` (kReferenceData*) get weight 0. Colorant ids outside 0..99
// are ignored.

// Weighs the references against a grouped formula of the stored form with one of the
// kReferenceWeighing* weighings, which lay its entries into the base and top layer by its
// coat type (two-coat: all in the base layer; solid: absorption and the first flop-control
// entry; three-coat: absorption 1-4 and flop control 1 below, the rest on top; candy:
// absorption 5-6 and flop control 3 on top, the rest below). Another weighing weighs
// nothing and gives what the last weighing left.
ReferenceWeighing WeighReferencesGrouped(int weighing, const GroupedFormula& formula, int data);

// Weighs the references against a formula of two layers; its top-coat material is looked
// for in the top layer's flop-control group.
ReferenceWeighing WeighReferencesCore(const LayerGroups& groups, int data);

// Weighs the references against a 15-slot formula: every slot with an id other than -1,
// layer 0 or 1 and class 0..3 joins the group of its layer and class, in slot order.
ReferenceWeighing WeighReferencesSlots(const std::int16_t ids[15], const double amounts[15],
                                       const std::uint8_t layers[15], const std::uint8_t classes[15], int data);

// What the last weighing left in the set, without weighing.
ReferenceWeighing LastReferenceWeighing();

// The blend factor of one value: the sum over the weighed references of residual(k) x
// weights[k] / (weightSum + selfWeight); 0 when there is nothing to blend.
template <typename Residual>
double WeightedReferenceResidual(const ReferenceWeighing& r, Residual residual) {
  const double divisor = r.weight_sum + r.self_weight;
  if (r.count <= 0 || !r.weights || !(divisor > 0.0)) return 0.0;
  double c = 0.0;
  for (int k = 0; k < r.count; ++k)
    if (r.weights[k] != 0.0) c += residual(k) * r.weights[k] / divisor;
  return c;
}

// A value v on the full scale `scale` corrected by the blend factor c:
// scale x 10^(log10(v / scale) x (1 + c)). A value that is not positive, or c = 0, stays.
double CorrectByBlend(double value, double scale, double c);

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
