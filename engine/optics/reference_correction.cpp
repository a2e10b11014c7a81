#include "engine/optics/reference_correction.h"

#include <cmath>
#include <cstdio>

#include "core/data/settings_block.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"

namespace engine {

namespace {

// Without a reference set there is nothing to weigh; the first weighing says so.
ReferenceWeighing NoReferences() {
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true)) {
    std::fputs(
        "orbanth: the correction of predictions by reference formulas is not available in this build; "
        "predictions stay uncorrected.\n",
        stderr);
  }
  return {};
}

// The weighted residual of one value; `residual(k)` is reference k's residual of it and
// `substrate(k)` its substrate there (used only to combine the pairs of a dual condition).
template <typename Residual, typename Substrate>
double WeightedResidual(const ReferenceWeighing& r, int dual, double prediction_substrate, Residual residual,
                        Substrate substrate) {
  const double divisor = r.weight_sum + r.self_weight;
  if (divisor == 0.0 || !r.weights) return 0.0;
  double s = 0.0;
  if (dual == 0) {
    for (int k = 0; k < r.count; ++k) s += residual(k) * r.weights[k] / divisor;
  } else if (dual == 1 || dual == 2) {
    // The pairs are one formula over two substrates; the residual is read at the
    // prediction's substrate. A last reference without its partner is left out.
    for (int k = 0; k + 1 < r.count; k += 2) {
      const double e0 = substrate(k), e1 = substrate(k + 1);
      const double d0 = residual(k), d1 = residual(k + 1);
      const double at = e0 != e1 ? d1 + (d0 - d1) * (prediction_substrate - e1) / (e0 - e1) : (d0 + d1) / 2.0;
      s += at * r.weights[k] / (divisor * 0.5);
    }
  }
  return s;
}

}  // namespace

ReferenceWeighing WeighReferencesGrouped(int, const GroupedFormula&, int) { return NoReferences(); }

ReferenceWeighing WeighReferencesCore(const LayerGroups&, int) { return NoReferences(); }

void ApplyReferenceWeighing(const ReferenceWeighing& r, core::AngleSpectra& prediction,
                            const core::AngleSpectra& substrate) {
  if (r.count <= 0 || !r.spectral_residual) return;
  const int dual = detail::CurrentDualCondition();
  if (dual != 0 && !r.substrate_spectra) return;
  const double scale = core::MeasureConditions.DensityReference;
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double value = prediction[g][b];
      if (!(value > 0.0)) continue;  // no absorbance to scale
      const double a = -std::log10(value / scale);
      const double s = WeightedResidual(
          r, dual, substrate[g][b], [&](int k) { return r.spectral_residual[k][g][b]; },
          [&](int k) { return r.substrate_spectra[k][g][b]; });
      if (s != 0.0) prediction[g][b] = scale * std::pow(0.1, a * (1.0 + s));  // s = 0 changes nothing
    }
  }
}

double ApplyReferenceWeighingToFlopFactor(const ReferenceWeighing& r, double factor) {
  if (r.count <= 0 || !r.scalar_residual || !(factor > 0.0)) return factor;
  const double scale = core::MeasureConditions.FlopFactorReference;
  const double a = -std::log10(factor / scale);
  const double divisor = r.weight_sum + r.self_weight;
  if (divisor == 0.0 || !r.weights) return factor;
  const int dual = detail::CurrentDualCondition();
  double s = 0.0;
  if (dual == 0) {
    for (int k = 0; k < r.count; ++k) s += r.scalar_residual[k] * r.weights[k] / divisor;
  } else if (dual == 1 || dual == 2) {
    for (int k = 0; k < r.count; k += 2) s += r.scalar_residual[k] * r.weights[k] / divisor;
  }
  return s != 0.0 ? scale * std::pow(0.1, a * (1.0 + s)) : factor;
}

void CorrectPredictionByReferences(const GroupedFormula& formula, core::AngleSpectra& prediction,
                                   const core::AngleSpectra& substrate, int weighing) {
  ApplyReferenceWeighing(WeighReferencesGrouped(weighing, formula, kReferenceDataSpectra), prediction, substrate);
}

void CorrectSlotPredictionByReferences(const LayerGroups& groups, core::AngleSpectra& prediction,
                                       const core::AngleSpectra& substrate, int data) {
  ApplyReferenceWeighing(WeighReferencesCore(groups, data), prediction, substrate);
}

double CorrectFlopFactorByReferences(const std::int16_t ids[15], const double amounts[15],
                                     const std::uint8_t layers[15], const std::uint8_t classes[15], double factor) {
  std::int32_t group_ids[8][15];
  double group_amounts[8][15];
  int counts[8] = {};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 15; ++j) group_ids[i][j] = -1, group_amounts[i][j] = 0.0;
  for (int slot = 0; slot < 15; ++slot) {
    if (ids[slot] == -1 || layers[slot] > 1 || classes[slot] > 3) continue;
    const int group = layers[slot] * 4 + classes[slot];
    group_ids[group][counts[group]] = ids[slot];
    group_amounts[group][counts[group]] = amounts[slot];
    ++counts[group];
  }
  auto layer = [&](int first) -> GroupedFormula {
    return {{group_ids[first], group_amounts[first], counts[first]},
            {group_ids[first + 1], group_amounts[first + 1], counts[first + 1]},
            {group_ids[first + 2], group_amounts[first + 2], counts[first + 2]},
            {group_ids[first + 3], group_amounts[first + 3], counts[first + 3]}};
  };
  const LayerGroups groups{layer(0), layer(4)};
  return ApplyReferenceWeighingToFlopFactor(WeighReferencesCore(groups, kReferenceDataFlopFactor), factor);
}

}  // namespace engine
