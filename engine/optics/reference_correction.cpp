/*
 * Corrects a predicted spectrum or flop factor by the residuals of stored reference formulas, the
 * nearest formulas counting most. A formula is laid into eight groups, reduced to shares, class
 * ratios and totals, and compared with each reference that has the wanted kind of data. The
 * weights are written into ReferenceFormulaSet, and the returned ReferenceWeighing points into
 * that record. It must therefore be applied before another weighing overwrites them.
 */
#include "engine/optics/reference_correction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"

namespace engine {

namespace {

using core::kReferenceClasses;
using core::kReferenceColorantIds;
using core::ReferenceFormulaSet;

// A formula laid into its eight groups (base absorption .. flop control, then top), with
// room for every entry of a 15-slot or stored grouped formula in any one group.
struct LaidFormula {
  // Only the counts start at zero; ids and amounts are indeterminate beyond a group's count, so
  // readers must stop there.
  std::int32_t ids[8][15];
  double amounts[8][15];
  int counts[8] = {};

  // Layer 1 with class 2 lands in group 1 * 4 + 2 = 6. The caller must keep layer within 0..1 and
  // class within 0..3; a sixteenth entry of one group is dropped.
  void Add(int layer, int cls, std::int32_t id, double amount) {
    const int g = layer * 4 + cls;
    if (counts[g] >= 15) return;
    ids[g][counts[g]] = id;
    amounts[g][counts[g]] = amount;
    ++counts[g];
  }
  // The groups point into this object's arrays, so it must outlive their use.
  LayerGroups Groups() const {
    auto layer = [&](int first) -> GroupedFormula {
      return {{ids[first], amounts[first], counts[first]},
              {ids[first + 1], amounts[first + 1], counts[first + 1]},
              {ids[first + 2], amounts[first + 2], counts[first + 2]},
              {ids[first + 3], amounts[first + 3], counts[first + 3]}};
    };
    return {layer(0), layer(4)};
  }
};

// Adds entries [from, to) of a group of the stored form, skipping empty ones.
void AddEntries(LaidFormula& laid, int layer, int cls, const ColorantGroup& group, int from, int to) {
  if (!group.ids || !group.amounts) return;
  // The range counts stored positions, not filled entries: an empty entry inside it still uses up
  // its place.
  to = std::min(to, group.count);
  for (int i = from; i < to; ++i)
    if (group.ids[i] != -1) laid.Add(layer, cls, group.ids[i], group.amounts[i]);
}

// The class numbers 0..3 used here also order kClassFactor and the ratio arrays.
const ColorantGroup& GroupOf(const GroupedFormula& f, int cls) {
  switch (cls) {
    case 0:
      return f.absorption;
    case 1:
      return f.metallic;
    case 2:
      return f.pearl;
    default:
      return f.flop_control;
  }
}

bool KnownColorant(std::int32_t id) { return id >= 0 && id < kReferenceColorantIds; }

// What the weighing compares: the formula's shares, class ratios, layer totals and
// top-coat material.
struct Composition {
  double shares[2][kReferenceClasses][kReferenceColorantIds];
  double ratios[2][kReferenceClasses];
  double totals[2];
  int top_material;
};

// Shares and ratios are both fractions of the layer total, not of the class sum. Absorption
// amounts 30 and 10 with metallic 60 give shares 0.3, 0.1 and 0.6 and ratios 0.4 and 0.6. An id
// outside the share table still counts in the sums but gets no share.
void Compose(const LayerGroups& groups, bool single_layer, Composition& c) {
  // The caller reuses one buffer, so the shares of the previous formula have to be cleared first.
  std::memset(&c, 0, sizeof c);
  const GroupedFormula* layers[2] = {&groups.base, &groups.top};
  for (int l = 0; l < 2; ++l) {
    double sums[kReferenceClasses] = {};
    for (int k = 0; k < kReferenceClasses; ++k) {
      const ColorantGroup& g = GroupOf(*layers[l], k);
      for (int i = 0; g.ids && g.amounts && i < g.count; ++i)
        if (g.ids[i] != -1) sums[k] += g.amounts[i];
    }
    const double total = sums[0] + sums[1] + sums[2] + sums[3];
    c.totals[l] = total;
    if (total == 0.0) continue;  // no shares and no ratios of an empty layer
    for (int k = 0; k < kReferenceClasses; ++k) {
      c.ratios[l][k] = sums[k] / total;
      // A group without ids or amounts has sum 0 and is skipped here, which lets the loop below
      // read both without testing them.
      if (sums[k] == 0.0) continue;
      const ColorantGroup& g = GroupOf(*layers[l], k);
      for (int i = 0; i < g.count; ++i)
        if (KnownColorant(g.ids[i])) c.shares[l][k][g.ids[i]] = g.amounts[i] / total;  // a later entry wins
    }
  }
  // The top-coat material: the last flop-control entry marked "Top Coat", in the top layer
  // (the only layer of a single-layer formula).
  const ColorantGroup& flop = single_layer ? groups.base.flop_control : groups.top.flop_control;
  c.top_material = -1;
  for (int i = 0; flop.ids && i < flop.count; ++i)
    if (KnownColorant(flop.ids[i]) && core::FfLayerRole[flop.ids[i]] == 2) c.top_material = flop.ids[i];
}

// Only the first value of a residual is tested: 0 there keeps the reference out for that kind of
// data, whatever its later values hold.
bool HasData(int r, int data) {
  const core::ReferenceFormulaSetRecord& s = ReferenceFormulaSet;
  switch (data) {
    case core::kReferenceSpectra:
      return s.spectralResidual[r][0][0] != 0.0;
    case core::kReferenceImageBands:
      return s.imageBandResidual[r][0][0] != 0.0f;
    case core::kReferenceTexture:
      return s.textureResidual[r][0] != 0.0f;
    case core::kReferenceFlopFactor:
      return s.scalarResidual[r] != 0.0;
    default:
      return false;
  }
}

// The class factors of a layer's composition term.
constexpr double kClassFactor[kReferenceClasses] = {10.0, 2.0, 4.0, 0.5};

// A sum of squared differences with no root taken, so smaller differences raise the weight
// quickly. An absorption share of 0.5 against 0.4 adds 3 * 10 * 0.01 = 0.3, the same gap in a
// metallic 0.06, and a total of 100 against 80 only 0.5 * 400 / 10000 = 0.02. Another top-coat
// material adds 10.
double Distance(const Composition& c, int r) {
  const core::ReferenceFormulaSetRecord& s = ReferenceFormulaSet;
  double d = 0.0;
  for (int l = 0; l < 2; ++l) {
    double composition = 0.0, ratios = 0.0;
    for (int k = 0; k < kReferenceClasses; ++k) {
      // The amounts are indexed class first, then reference; the class ratios below are indexed
      // reference first.
      const double* ref = l == 0 ? s.baseAmounts[k][r] : s.topAmounts[k][r];
      double sum = 0.0;
      for (int id = 0; id < kReferenceColorantIds; ++id) {
        const double diff = c.shares[l][k][id] - ref[id];
        sum += diff * diff;
      }
      composition += kClassFactor[k] * sum;
      const double ratio = c.ratios[l][k] - (l == 0 ? s.baseClassRatios[r][k] : s.topClassRatios[r][k]);
      ratios += ratio * ratio;
    }
    const double total = c.totals[l] - (l == 0 ? s.baseTotal[r] : s.topTotal[r]);
    d += 3.0 * composition + 1.5 * ratios + 0.5 * total * total / 10000.0;
  }
  if (c.top_material != s.topCoatMaterialId[r]) d += 10.0;
  return d;
}

// Measures the formula against zero with the same factors, but takes a root, and the total enters
// undivided. A single absorption colorant at amount 100 gives 30 + 1.5 + 5000 = 5031.5 and a
// weight of about 0.014. An empty formula gets the upper limit of 1000.
double SelfWeight(const Composition& c) {
  double s = 0.0;
  for (int l = 0; l < 2; ++l) {
    double composition = 0.0, ratios = 0.0;
    for (int k = 0; k < kReferenceClasses; ++k) {
      double sum = 0.0;
      for (double share : c.shares[l][k]) sum += share * share;
      composition += kClassFactor[k] * sum;
      ratios += c.ratios[l][k] * c.ratios[l][k];
    }
    s += 3.0 * composition + 1.5 * ratios + 0.5 * c.totals[l] * c.totals[l];
  }
  return s > 1e-6 ? std::sqrt(1.0 / s) : 1000.0;
}

ReferenceWeighing Weigh(const LayerGroups& groups, bool single_layer, int data) {
  // One buffer per thread, kept out of the stack frame and refilled by each call.
  static thread_local Composition c;
  Compose(groups, single_layer, c);
  core::ReferenceFormulaSetRecord& s = ReferenceFormulaSet;
  // The whole capacity is cleared because references skipped below must keep weight 0: the
  // correction loops run over the full count and do not ask again whether there is data.
  std::fill(std::begin(s.weights), std::end(s.weights), 0.0);
  s.weightSum = 0.0;
  s.selfWeight = 0.0;
  const int count = std::clamp(s.referenceCount, 0, core::kReferenceCapacity);
  for (int r = 0; r < count; ++r) {
    if (!HasData(r, data)) continue;
    const double d = Distance(c, r);
    // A distance of 0.25 gives weight 4. The limit for an exact match avoids a division by zero
    // and joins the curve at 1e-5; even against a self weight of 1000 it leaves the reference
    // about 99 % of its residual.
    s.weights[r] = d > 1e-5 ? 1.0 / d : 100000.0;
    s.weightSum += s.weights[r];
  }
  s.weightCount = count;
  s.selfWeight = SelfWeight(c);
  return LastReferenceWeighing();
}

// The weighted residual of one value; `residual(k)` is reference k's residual of it and
// `substrate(k)` its substrate there (used only to combine the pairs of a dual condition).
template <typename Residual, typename Substrate>
double WeightedResidual(const ReferenceWeighing& r, int dual, double prediction_substrate, Residual residual,
                        Substrate substrate) {
  // The self weight stands only in the divisor, so it damps the correction: weights 4 and 1 with
  // self weight 5 apply 0.4 and 0.1 of their residuals.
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
      // A straight line through both partners, not clamped outside them. Substrates 0.8 and 0 with
      // residuals 0.1 and 0.3 give 0.25 at a prediction substrate of 0.2; equal substrates give
      // the mean.
      const double at = e0 != e1 ? d1 + (d0 - d1) * (prediction_substrate - e1) / (e0 - e1) : (d0 + d1) / 2.0;
      // The first partner's weight stands for the pair, while the weight sum holds both, hence the
      // halved divisor: two weights of 2 without self weight give 2 / (4 * 0.5) = 1.
      s += at * r.weights[k] / (divisor * 0.5);
    }
  }
  return s;
}

}  // namespace

// Does no weighing of its own: it shows the record as the latest one left it.
ReferenceWeighing LastReferenceWeighing() {
  const core::ReferenceFormulaSetRecord& s = ReferenceFormulaSet;
  return {std::clamp(s.weightCount, 0, core::kReferenceCapacity),
          s.weights,
          s.weightSum,
          s.selfWeight,
          s.spectralResidual,
          s.substrateSpectra,
          s.scalarResidual};
}

ReferenceWeighing WeighReferencesGrouped(int weighing, const GroupedFormula& f, int data) {
  LaidFormula laid;
  switch (weighing) {
    case kReferenceWeighingTwoCoat:
      // A single layer takes up to six absorption entries and three of each other class.
      for (int k = 0; k < kReferenceClasses; ++k) AddEntries(laid, 0, k, GroupOf(f, k), 0, k == 0 ? 6 : 3);
      return Weigh(laid.Groups(), true, data);
    case kReferenceWeighingSolid:
      AddEntries(laid, 0, 0, f.absorption, 0, 6);
      AddEntries(laid, 0, 3, f.flop_control, 0, 1);
      return Weigh(laid.Groups(), true, data);
    case kReferenceWeighingThreeCoat:
      // The position in the stored group decides the layer: absorption entries 0..3 and
      // flop-control entry 0 belong to the base, the later ones to the top, together with the
      // metallics and pearls.
      AddEntries(laid, 0, 0, f.absorption, 0, 4);
      AddEntries(laid, 0, 3, f.flop_control, 0, 1);
      AddEntries(laid, 1, 0, f.absorption, 4, 6);
      AddEntries(laid, 1, 1, f.metallic, 0, 3);
      AddEntries(laid, 1, 2, f.pearl, 0, 3);
      AddEntries(laid, 1, 3, f.flop_control, 1, 3);
      return Weigh(laid.Groups(), false, data);
    case kReferenceWeighingCandy:
      AddEntries(laid, 0, 0, f.absorption, 0, 4);
      // The effect colorants lie in the base here, and the flop-control split moves by one:
      // entries 0..1 base, entry 2 top.
      AddEntries(laid, 0, 1, f.metallic, 0, 3);
      AddEntries(laid, 0, 2, f.pearl, 0, 3);
      AddEntries(laid, 0, 3, f.flop_control, 0, 2);
      AddEntries(laid, 1, 0, f.absorption, 4, 6);
      AddEntries(laid, 1, 3, f.flop_control, 2, 3);
      return Weigh(laid.Groups(), false, data);
    default:
      // An unlisted weighing computes nothing and hands back the previous weights.
      return LastReferenceWeighing();
  }
}

ReferenceWeighing WeighReferencesCore(const LayerGroups& groups, int data) { return Weigh(groups, false, data); }

ReferenceWeighing WeighReferencesSlots(const std::int16_t ids[15], const double amounts[15],
                                       const std::uint8_t layers[15], const std::uint8_t classes[15], int data) {
  LaidFormula laid;
  for (int slot = 0; slot < 15; ++slot) {
    // Both fields are unsigned, so the upper bounds are enough to keep the group index within
    // 0..7.
    if (ids[slot] == -1 || layers[slot] > 1 || classes[slot] > 3) continue;
    laid.Add(layers[slot], classes[slot], ids[slot], amounts[slot]);
  }
  return WeighReferencesCore(laid.Groups(), data);
}

// Scales the logarithm of value / scale by 1 + c, the same law as the spectral correction. With
// scale 1, value 0.1 and c = 0.5 the result is 10^-1.5, about 0.032; c = -1 would give the scale
// itself.
double CorrectByBlend(double value, double scale, double c) {
  if (c == 0.0 || !(value > 0.0) || !std::isfinite(c)) return value;
  return scale * std::pow(10.0, std::log10(value / scale) * (1.0 + c));
}

void ApplyReferenceWeighing(const ReferenceWeighing& r, core::AngleSpectra& prediction,
                            const core::AngleSpectra& substrate) {
  if (r.count <= 0 || !r.spectral_residual) return;
  const int dual = detail::CurrentPairedDualCondition();
  // Without substrate spectra the residual of a pair cannot be placed between its partners, so the
  // prediction stays as it is.
  if (dual != 0 && !r.substrate_spectra) return;
  const double scale = core::MeasureConditions.DensityReference;
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double value = prediction[g][b];
      if (!(value > 0.0)) continue;  // no absorbance to scale
      // A value at a quarter of the scale has a = 0.602; s = 0.1 raises that to 0.662 and lowers
      // the value to about 0.218 of the scale. A value equal to the scale has a = 0 and cannot be
      // moved.
      const double a = -std::log10(value / scale);
      const double s = WeightedResidual(
          r, dual, substrate[g][b], [&](int k) { return r.spectral_residual[k][g][b]; },
          [&](int k) { return r.substrate_spectra[k][g][b]; });
      if (s != 0.0) prediction[g][b] = scale * std::pow(0.1, a * (1.0 + s));  // s = 0 changes nothing
    }
  }
}

// The scalar counterpart of the spectral correction, with its own reference value as scale. A
// factor that is not positive has no logarithm and is returned unchanged.
double ApplyReferenceWeighingToFlopFactor(const ReferenceWeighing& r, double factor) {
  if (r.count <= 0 || !r.scalar_residual || !(factor > 0.0)) return factor;
  const double scale = core::MeasureConditions.FlopFactorReference;
  const double a = -std::log10(factor / scale);
  const double divisor = r.weight_sum + r.self_weight;
  if (divisor == 0.0 || !r.weights) return factor;
  const int dual = detail::CurrentPairedDualCondition();
  double s = 0.0;
  if (dual == 0) {
    for (int k = 0; k < r.count; ++k) s += r.scalar_residual[k] * r.weights[k] / divisor;
  } else if (dual == 1 || dual == 2) {
    // A scalar has no substrate to interpolate over, so the first reference of each pair is read
    // alone.
    for (int k = 0; k < r.count; k += 2) s += r.scalar_residual[k] * r.weights[k] / divisor;
  }
  return s != 0.0 ? scale * std::pow(0.1, a * (1.0 + s)) : factor;
}

void CorrectPredictionByReferences(const GroupedFormula& formula, core::AngleSpectra& prediction,
                                   const core::AngleSpectra& substrate, int weighing) {
  ApplyReferenceWeighing(WeighReferencesGrouped(weighing, formula, kReferenceDataSpectra), prediction, substrate);
}

// The data kind only decides which references receive a weight; the residual applied is the
// spectral one in every case.
void CorrectSlotPredictionByReferences(const LayerGroups& groups, core::AngleSpectra& prediction,
                                       const core::AngleSpectra& substrate, int data) {
  ApplyReferenceWeighing(WeighReferencesCore(groups, data), prediction, substrate);
}

double CorrectFlopFactorByReferences(const std::int16_t ids[15], const double amounts[15],
                                     const std::uint8_t layers[15], const std::uint8_t classes[15], double factor) {
  // The weighing runs first, as the argument, so the factor is corrected with weights formed from
  // these very slots.
  return ApplyReferenceWeighingToFlopFactor(
      WeighReferencesSlots(ids, amounts, layers, classes, kReferenceDataFlopFactor), factor);
}

}  // namespace engine
