/*
 * Predicts the reflectance of a pigmented layer over a background in one pass per formula, working
 * through per-thread scratch storage. Absorption and flop-control entries first give scatter and
 * absorption sums, from which an underlayer over the background is computed; metallic and pearl
 * entries are then looked up against that underlayer and blended into one effect layer. The last
 * loop darkens this layer by the flop factor, lays the top film over it, and applies the surface
 * correction and the optional measured ratios. The order matters, because later stages read back
 * the underlayer, the densities and the values stored in PredictionLayerTables.
 */
#include "engine/optics/models/two_coat_variant.h"

#include <cmath>

#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/coefficient_curves.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

using detail::EffectiveGroup;
using detail::kGroupEntries;

// These index VariantWorkArea::groups and the first dimension of its per-group arrays. Those
// arrays have three slots, so kFlop may index groups only.
constexpr int kAbs = 0, kMet = 1, kPrl = 2, kFlop = 3;

// In the per-group arrays slot kAbs stays unfilled, since only the metallic and pearl groups have
// densities, hidings and layers of their own. The next index of layer and entry_hiding is the
// entry's position in its group, not its colorant id.
struct VariantWorkArea {
  EffectiveGroup groups[4];
  core::AngleSpectra background;
  core::AngleSpectra s1, k1, ru, s2, k2, s3, k3;
  core::AngleSpectra density_sum[3], density_at_e[3], transmission_sum[3];
  core::AngleSpectra transmission, hiding_m, hiding_p, deviation, flop_factor;
  core::AngleSpectra layer[3][kGroupEntries];
  core::AngleSpectra entry_hiding[3][kGroupEntries];
  core::AngleSpectra unused_white, unused_black;
  core::Spectrum31 s_own, k_own, s_total, k_total, curve;
};

// Turns a decimal density into the fraction hidden: 0 gives 0, 1 gives 0.9, and about 0.301 gives
// 0.5.
inline double Hiding(double d) { return 1.0 - std::pow(10.0, -d); }

}  // namespace

// Besides result, the call overwrites the layer records in PredictionLayerTables for the current
// geometries and bands. curve_mode reaches only the panel lookup of the effect colorants;
// densities, transmissions and film constants do not depend on it.
void ComputeTwoCoatReflectanceVariant(const GroupedFormula& formula, core::AngleSpectra& result,
                                      const core::AngleSpectra& substrate, int curve_mode) {
  VariantWorkArea& w = detail::ThreadWorkArea<VariantWorkArea>();
  const int geometries = OpticsGeometryCount();
  const int bands = OpticsBandCount();
  const core::AngleSpectra& gw = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& gb = ConditionedStdSubstrateSpectraB();
  {
    const core::AngleSpectra& rg = detail::PredictionBackground(substrate);
    w.background = rg;  // kept apart: the result may share the substrate's storage
  }
  const core::AngleSpectra& rg = w.background;

  // Effective amounts, sums and the re-weighting.
  detail::MakeEffectiveGroup(formula.absorption, core::kAbsorption, false, &w.groups[kAbs]);
  detail::MakeEffectiveGroup(formula.metallic, core::kMetallic, false, &w.groups[kMet]);
  detail::MakeEffectiveGroup(formula.pearl, core::kPearl, false, &w.groups[kPrl]);
  detail::MakeEffectiveGroup(formula.flop_control, core::kFlopControl, false, &w.groups[kFlop]);
  EffectiveGroup& ga = w.groups[kAbs];
  EffectiveGroup& gf = w.groups[kFlop];
  // The sums are taken before ReweightAbsorption runs, so every later share of an absorption entry
  // divides by the sum as it stood before the re-weighting.
  const double a_sum = ga.sum, m_sum = w.groups[kMet].sum, p_sum = w.groups[kPrl].sum, fl_sum = gf.sum;
  const double e_sum = m_sum + p_sum;
  detail::ReweightAbsorption(&ga);

  // Underlayer and top-film constants; no flop-control entry is set apart.
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      w.s1[g][b] = w.k1[g][b] = w.s2[g][b] = w.k2[g][b] = w.s3[g][b] = w.k3[g][b] = 0.0;
    }
  }
  // Adds one entry at two concentrations. Sums 1 and 3 take its curves at its own amount,
  // unscaled; sum 2 takes them at the group total, scaled by its share. With amounts 2 and 6 the
  // first entry is read at 2 for sums 1 and 3, and at 8 times 0.25 for sum 2. The total must not
  // be zero, which both callers check.
  auto add_constants = [&](const EffectiveGroup& group, int i, double total, int selector) {
    const double a = group.amount[i];
    const double share = a / total;
    for (int g = 0; g < geometries; ++g) {
      ColorantCurvesAtConcentration(w.s_own, w.k_own, group.id[i], g, a, selector);
      ColorantCurvesAtConcentration(w.s_total, w.k_total, group.id[i], g, total, selector);
      for (int b = 0; b < bands; ++b) {
        w.s1[g][b] += w.s_own[b];
        w.k1[g][b] += w.k_own[b];
        w.s3[g][b] += w.s_own[b];
        w.k3[g][b] += w.k_own[b];
        w.s2[g][b] += w.s_total[b] * share;
        w.k2[g][b] += w.k_total[b] * share;
      }
    }
  };
  if (a_sum != 0.0) {
    for (int i = 0; i < ga.count; ++i) {
      if (ga.present[i] && ga.amount[i] != 0.0) add_constants(ga, i, a_sum, 0);
    }
  }
  if (fl_sum != 0.0) {
    for (int i = 0; i < gf.count; ++i) {
      if (gf.present[i]) add_constants(gf, i, fl_sum, 1);
    }
  }
  for (int g = 0; g < geometries; ++g) {
    // The underlayer uses the own-amount sums and a fixed third argument of 0.4; the top film
    // further down passes the effect transmission there instead. It must be ready before the
    // effect colorants, whose lookup takes it.
    for (int b = 0; b < bands; ++b) w.ru[g][b] = LayerReflectanceOverBackground(w.s1[g][b], w.k1[g][b], 0.4, rg[g][b]);
  }

  // Effect colorants at their own group sums.
  for (int group_index : {kPrl, kMet}) {
    EffectiveGroup& ge = w.groups[group_index];
    // The lookups number the effect groups differently from the work area: metallic is 0 and pearl
    // 1, so group_index cannot be passed on in its place.
    const int category = group_index == kMet ? 0 : 1;
    const double sum = ge.sum;
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) {
        w.density_sum[group_index][g][b] = 0.0;
        w.density_at_e[group_index][g][b] = 0.0;
        w.transmission_sum[group_index][g][b] = sum != 0.0 ? 0.0 : 1.0;
      }
    }
    // Every slot is cleared, not just those in use, because entries skipped below must contribute
    // no hiding when group_layer adds them up.
    for (int i = 0; i < kGroupEntries; ++i) {
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) w.entry_hiding[group_index][i][g][b] = 0.0;
    }
    // Leaves the neutral values set above for an empty group and keeps the shares below from
    // dividing by zero.
    if (sum == 0.0) continue;
    for (int i = 0; i < ge.count; ++i) {
      if (!ge.present[i] || ge.amount[i] == 0.0) continue;
      if (i < ge.list_end) {
        ColorantCurveByMode(category, ge.id[i], sum, w.layer[group_index][i], w.unused_white, w.unused_black, w.ru,
                            curve_mode);
      }
      const double share = ge.amount[i] / sum;
      // One share is within the group, the other within metallic and pearl together. An amount of
      // 2 in a metallic group of 4, beside pearl of 4, gives 0.5 and 0.25. The densities at e_sum
      // feed only the recorded hidings, not the blending here.
      const double share_e = ge.amount[i] / e_sum;
      for (int g = 0; g < geometries; ++g) {
        ColorantConcentrationCurve(w.curve, ge.id[i], g, sum, category);
        for (int b = 0; b < bands; ++b) {
          const double d = w.curve[b] * share;
          w.density_sum[group_index][g][b] += d;
          // Hiding is taken per entry from its share of the density, so entry hidings do not add
          // up to the group's. Two entries of density 0.301 hide 0.5 each, while the group hides
          // 0.75.
          w.entry_hiding[group_index][i][g][b] = Hiding(d);
        }
        ColorantCoefficientCurves(w.curve, ge.id[i], g, sum, category, 0);
        for (int b = 0; b < bands; ++b) w.transmission_sum[group_index][g][b] += w.curve[b] * share;
        ColorantConcentrationCurve(w.curve, ge.id[i], g, e_sum, category);
        for (int b = 0; b < bands; ++b) w.density_at_e[group_index][g][b] += w.curve[b] * share_e;
      }
    }
  }

  // Effect transmission weighted by the groups' densities, and the hidings.
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double dp = w.density_sum[kPrl][g][b], dm = w.density_sum[kMet][g][b];
      const double tp = w.transmission_sum[kPrl][g][b], tm = w.transmission_sum[kMet][g][b];
      double c = 1.0;
      if (e_sum != 0.0) {
        // Groups without density are weighted by their amounts instead.
        c = (dm + dp) != 0.0 ? (tp * dp + tm * dm) / (dm + dp) : (tp * p_sum + tm * m_sum) / e_sum;
      }
      w.transmission[g][b] = c;
      w.hiding_m[g][b] = Hiding(dm);
      w.hiding_p[g][b] = Hiding(dp);
      PredictionLayerTables[kRecordTransmission][g][b] = c;
      PredictionLayerTables[kRecordOneMinusTransmission][g][b] = 1.0 - c;
      PredictionLayerTables[kRecordMetallicHiding][g][b] = Hiding(w.density_at_e[kMet][g][b]);
      PredictionLayerTables[kRecordPearlHiding][g][b] = Hiding(w.density_at_e[kPrl][g][b]);
      // The film constants lean on the group-total sums: 1.0 there and 2.0 at own amounts blend to
      // 1.15. The final loop reads both records back, so they must be written before it.
      PredictionLayerTables[kRecordTopScatter][g][b] = 0.85 * w.s2[g][b] + 0.15 * w.s3[g][b];
      PredictionLayerTables[kRecordTopAbsorb][g][b] = 0.85 * w.k2[g][b] + 0.15 * w.k3[g][b];
    }
  }

  // The effect layers, weighted by the hidings summed over the bands.
  core::AngleSpectra& x_m = PredictionLayerTables[kRecordMetallicLayer];
  core::AngleSpectra& x_p = PredictionLayerTables[kRecordPearlLayer];
  core::AngleSpectra& r_e = PredictionLayerTables[kRecordEffectLayer];
  // Gives one group's layer at one band as a mean of its entries' panel curves, weighted by their
  // hidings at that band. The underlayer is the last resort when no entry has an amount.
  auto group_layer = [&](int group_index, int g, int b) {
    const EffectiveGroup& ge = w.groups[group_index];
    double ld = 0.0, la = 0.0, aa = 0.0;
    for (int i = 0; i < ge.list_end; ++i) {
      if (ge.amount[i] == 0.0) continue;
      ld += w.layer[group_index][i][g][b] * w.entry_hiding[group_index][i][g][b];
      la += w.layer[group_index][i][g][b] * ge.amount[i];
      aa += ge.amount[i];
    }
    double dd = 0.0;
    for (int i = 0; i < 3; ++i) dd += w.entry_hiding[group_index][i][g][b];
    if (dd != 0.0) return ld / dd;
    return aa != 0.0 ? la / aa : w.ru[g][b];  // a layer without density: its amount-weighted mean
  };
  for (int g = 0; g < geometries; ++g) {
    double hp = 0.0, hm = 0.0;
    // Summing over the bands gives one metallic-to-pearl ratio per geometry, so the mix between
    // the groups does not change from band to band.
    for (int b = 0; b < bands; ++b) hp += w.hiding_p[g][b], hm += w.hiding_m[g][b];
    for (int b = 0; b < bands; ++b) {
      // Without effect colorants the underlayer itself goes on to the final loop, and the three
      // layer records are set to zero rather than to the underlayer.
      if (e_sum == 0.0) {
        result[g][b] = w.ru[g][b];
        x_m[g][b] = x_p[g][b] = r_e[g][b] = 0.0;
        continue;
      }
      x_p[g][b] = p_sum != 0.0 ? group_layer(kPrl, g, b) : w.ru[g][b];
      x_m[g][b] = m_sum != 0.0 ? group_layer(kMet, g, b) : w.ru[g][b];
      // An empty group has no density and so no weight here, which makes its underlayer
      // placeholder harmless. With hp 3, hm 1 and layers 0.6 and 0.2 the result is 0.5.
      r_e[g][b] = (hp + hm) != 0.0 ? (x_p[g][b] * hp + x_m[g][b] * hm) / (hp + hm) : w.ru[g][b];
      result[g][b] = r_e[g][b];
    }
  }

  // The absorption deviation against the standard metallic.
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) w.deviation[g][b] = 0.0;
  // The deviation is all or nothing: a single present absorption entry lacking any of the four
  // values turns it off for the whole formula, even if its amount is zero.
  bool deviation_data = a_sum != 0.0 && e_sum != 0.0;
  for (int i = 0; i < ga.count && deviation_data; ++i) {
    if (!ga.present[i]) continue;
    const int id = ga.id[i];
    deviation_data = core::ClEbShare1[id][1] != 0.0 && core::ClEbShare2[id][1] != 0.0 &&
                     MetallicMixDeviationOverWhiteTable[id][0][0] != 0.0 &&
                     MetallicMixDeviationOverBlackTable[id][0][0] != 0.0;
  }
  if (deviation_data) {
    double u = 0.0, v = 0.0;
    for (int i = 0; i < ga.count; ++i) {
      if (!ga.present[i]) continue;
      u += core::ClEbShare1[ga.id[i]][1] * ga.amount[i] / a_sum;
      v += core::ClEbShare2[ga.id[i]][1] * ga.amount[i] / a_sum;
    }
    // The peak position of the cubic. At 0 or 1 its conditions contradict each other and the
    // matrix has no inverse.
    const double y = u / (u + v);
    // The cubic f(x) = a x³ + b x² + c x with f(1) = 0, f'(y) = 0 and f(y) = 1.
    const double m[36] = {1.0, 1.0, 1.0, 0, 0, 0, 3 * y * y, 2 * y, 1.0, 0, 0, 0, y * y * y, y * y, y};
    double inv[36] = {};
    core::InvertMatrix6(3, m, inv);
    const double ca = inv[2], cb = inv[8], cc = inv[14];  // the inverse times (0, 0, 1)
    // Only pearl moves t away from 1. Without pearl t is 1, where the cubic is zero, so the
    // deviation vanishes. With a_sum 3 and p_sum 10, t is 0.5; for y = 0.5 the cubic is 4x - 4x²,
    // so x reaches its peak of 1.
    const double t = a_sum / (0.3 * p_sum + a_sum);
    const double x = ca * t * t * t + cb * t * t + cc * t;
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) {
        double dw = 0.0, db = 0.0;
        for (int i = 0; i < ga.count; ++i) {
          if (!ga.present[i] || ga.amount[i] == 0.0) continue;
          dw += MetallicMixDeviationOverWhiteTable[ga.id[i]][g][b] * ga.amount[i] / a_sum;
          db += MetallicMixDeviationOverBlackTable[ga.id[i]][g][b] * ga.amount[i] / a_sum;
        }
        w.deviation[g][b] = x * (db + (dw - db) * detail::SubstratePosition(rg[g][b], gw[g][b], gb[g][b]));
      }
    }
  }

  // The flop-control factor. Only entries that contribute a coefficient count;
  // when none does the factor is 1, and a coefficient sum of exactly 0 at the first entry
  // does not switch it off.
  core::AngleSpectra& f = w.flop_factor;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) f[g][b] = 0.0;
  if (e_sum != 0.0 && fl_sum != 0.0) {
    for (int i = 0; i < gf.list_end; ++i) {
      const int id = gf.id[i];
      int level;
      double q;
      // The segment is chosen by the group's total, not the entry's amount; an entry without a
      // segment adds nothing. Coefficients of 0.2 and 0.4 with q = 0.5 give 0.3 before the share
      // is applied.
      if (!detail::FlopLevelSegment(core::FfStepConc[id], fl_sum, &level, &q)) continue;
      const double share = gf.amount[i] / fl_sum;
      const core::AngleSpectra& v0 = FlopFitCoefficientTable[id][level];
      const core::AngleSpectra& v1 = FlopFitCoefficientTable[id][level + 1];
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) f[g][b] += (v0[g][b] + q * (v1[g][b] - v0[g][b])) * share;
    }
  }
  const bool check_dialog_open = core::PrimaryDataCheckActive.load(std::memory_order_relaxed) == 1;
  // While the check is active, -1 stands for no selection and the measured ratio below is skipped.
  const int selected = check_dialog_open ? -1 : detail::SelectedFlopControlColorant();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      double factor = std::pow(10.0, -f[g][b]);
      // The floor takes effect once the summed coefficient exceeds 2. There is no upper limit, so
      // a negative sum brightens the layer.
      if (factor < 0.01) factor = 0.01;
      PredictionLayerTables[kRecordFlopFactor][g][b] = factor;

      // The factor, the top film corrected by the deviation, the surface.
      double r = result[g][b] * factor;
      // The records keep the raw blend; negative values are raised to zero only for the film
      // calculation.
      const double s_top = PredictionLayerTables[kRecordTopScatter][g][b];
      const double k_top = PredictionLayerTables[kRecordTopAbsorb][g][b];
      const double rt =
          LayerReflectanceOverBackground(s_top < 0.0 ? 0.0 : s_top, k_top < 0.0 ? 0.0 : k_top, w.transmission[g][b], r);
      if (r > 0.0 && rt > 0.0) {
        const double q = -std::log10(rt / r);
        // The film's density is scaled by 1 + deviation. With r = 0.5 and rt = 0.05, q is 1: no
        // deviation returns 0.05, and a deviation of 0.1 gives about 0.040. The logarithm needs
        // both values positive, otherwise the film's plain result is taken.
        r = r * std::pow(10.0, -(q * w.deviation[g][b] + q));
      } else {
        r = rt;
      }
      r = SaundersonCorrect(r, g, 1, 1);

      // The measured ratio of the flop-control colorant the work selects.
      if (selected >= 0) {
        const double yw = detail::SevenLevelPanelRatio(selected, 0, g, b);
        const double yb = detail::SevenLevelPanelRatio(selected, 1, g, b);
        // Position 0 takes the second ratio and position 1 the first; 1.1 and 0.9 halfway between
        // give a factor of 1.0.
        r *= yb + (yw - yb) * detail::SubstratePosition(rg[g][b], gw[g][b], gb[g][b]);
      }
      result[g][b] = r;
    }
  }

  if (ReferenceCorrectionOn()) {
    // Runs once the whole result is filled, and receives the copied background because result may
    // already have overwritten the substrate.
    CorrectPredictionByReferences(formula, result, rg, kReferenceWeighingTwoCoat);
  }
}

}  // namespace engine
