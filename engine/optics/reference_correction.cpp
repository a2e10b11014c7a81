#include "engine/optics/reference_correction.h"

#include <cmath>

#include "core/data/settings_block.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"

namespace engine {

namespace {

ReferenceWeighingService Service;

ReferenceWeighing LastResults() { return Service.Results ? Service.Results() : ReferenceWeighing{}; }

// The weighted residual of one value; `residual(k)` is reference k's residual of it and
// `substrate(k)` its substrate there (used only to combine the pairs of a dual condition).
template <typename Residual, typename Substrate>
double WeightedResidual(const ReferenceWeighing& r, int dual, double prediction_substrate, Residual residual,
                        Substrate substrate) {
  const double divisor = r.WeightSum + r.SelfWeight;
  if (divisor == 0.0 || !r.Weights) return 0.0;
  double s = 0.0;
  if (dual == 0) {
    for (int k = 0; k < r.Count; ++k) s += residual(k) * r.Weights[k] / divisor;
  } else if (dual == 1 || dual == 2) {
    // The pairs are one formula over two substrates; the residual is read at the
    // prediction's substrate. A last reference without its partner is left out.
    for (int k = 0; k + 1 < r.Count; k += 2) {
      const double e0 = substrate(k), e1 = substrate(k + 1);
      const double d0 = residual(k), d1 = residual(k + 1);
      const double at = e0 != e1 ? d1 + (d0 - d1) * (prediction_substrate - e1) / (e0 - e1) : (d0 + d1) / 2.0;
      s += at * r.Weights[k] / (divisor * 0.5);
    }
  }
  return s;
}

void CorrectSpectra(const ReferenceWeighing& r, core::AngleSpectra& prediction, const core::AngleSpectra& substrate) {
  if (r.Count <= 0 || !r.SpectralResidual) return;
  const int dual = detail::CurrentDualCondition();
  if (dual != 0 && !r.SubstrateSpectra) return;
  const double scale = core::MeasureConditions.DensityReference;
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double value = prediction[g][b];
      if (!(value > 0.0)) continue;  // no absorbance to scale
      const double a = -std::log10(value / scale);
      const double s = WeightedResidual(
          r, dual, substrate[g][b], [&](int k) { return r.SpectralResidual[k][g][b]; },
          [&](int k) { return r.SubstrateSpectra[k][g][b]; });
      if (s != 0.0) prediction[g][b] = scale * std::pow(0.1, a * (1.0 + s));  // s = 0 changes nothing
    }
  }
}

}  // namespace

void InstallReferenceWeighing(const ReferenceWeighingService& service) { Service = service; }

void CorrectPredictionByReferences(const std::int32_t* absorption_ids, const double* absorption_amounts,
                                   const std::int32_t* metallic_ids, const double* metallic_amounts,
                                   const std::int32_t* pearl_ids, const double* pearl_amounts,
                                   const std::int32_t* flop_ids, const double* flop_amounts,
                                   core::AngleSpectra& prediction, const core::AngleSpectra& substrate,
                                   ReferenceWeighingKind kind) {
  if (kind >= 0 && kind <= 3 && Service.WeighGrouped) {
    const GroupedFormulaArgs formula{absorption_ids, absorption_amounts, metallic_ids, metallic_amounts,
                                     pearl_ids,      pearl_amounts,      flop_ids,     flop_amounts};
    Service.WeighGrouped(kind, formula, 0);
  }
  CorrectSpectra(LastResults(), prediction, substrate);
}

void CorrectSlotPredictionByReferences(const LayerGroups& groups, core::AngleSpectra& prediction,
                                       const core::AngleSpectra& substrate, ReferenceDataKind data) {
  if (Service.WeighCore) Service.WeighCore(groups, data);
  CorrectSpectra(LastResults(), prediction, substrate);
}

double CorrectFlopFactorByReferences(const std::int16_t ids[15], const double amounts[15],
                                     const std::uint8_t layers[15], const std::uint8_t classes[15], double factor) {
  std::int32_t group_ids[8][15];
  double group_amounts[8][15];
  LayerGroups groups{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 15; ++j) group_ids[i][j] = -1, group_amounts[i][j] = 0.0;
    groups.Ids[i] = group_ids[i];
    groups.Amounts[i] = group_amounts[i];
    groups.Counts[i] = 0;
  }
  for (int slot = 0; slot < 15; ++slot) {
    if (ids[slot] == -1 || layers[slot] > 1 || classes[slot] > 3) continue;
    const int group = layers[slot] * 4 + classes[slot];
    group_ids[group][groups.Counts[group]] = ids[slot];
    group_amounts[group][groups.Counts[group]] = amounts[slot];
    ++groups.Counts[group];
  }
  if (Service.WeighCore) Service.WeighCore(groups, 3);
  const ReferenceWeighing r = LastResults();
  if (r.Count <= 0 || !r.ScalarResidual || !(factor > 0.0)) return factor;
  const double scale = core::MeasureConditions.FlopFactorReference;
  const double a = -std::log10(factor / scale);
  const double divisor = r.WeightSum + r.SelfWeight;
  if (divisor == 0.0 || !r.Weights) return factor;
  const int dual = detail::CurrentDualCondition();
  double s = 0.0;
  if (dual == 0) {
    for (int k = 0; k < r.Count; ++k) s += r.ScalarResidual[k] * r.Weights[k] / divisor;
  } else if (dual == 1 || dual == 2) {
    for (int k = 0; k < r.Count; k += 2) s += r.ScalarResidual[k] * r.Weights[k] / divisor;
  }
  return s != 0.0 ? scale * std::pow(0.1, a * (1.0 + s)) : factor;
}

}  // namespace engine
