// The two-coat kernel as it computed before its lane form: the band loops as they stood, the
// constants zeroed and summed entry by entry, each table written and then copied. The
// reference band kernels bring it to the model (where the band loops keep their band-by-band
// forms), so that the reference predictions stay the ones of that build.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic", "no-trapping-math")
#endif

#include <cmath>
#include <cstring>

#include "core/data/tables/colorant_tables.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/coefficient_curves.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/flop_control_spectra.h"
#include "engine/optics/km_inline.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/models/band_regions.h"
#include "engine/optics/models/two_coat_kernel.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "engine/optics/thread_scratch.h"

#define ORBANTH_INLINE_LAMBDA __attribute__((always_inline))

namespace engine::detail::reference {

namespace {

// Group slots of the kernel.
constexpr int kAbs = 0, kMet = 1, kPrl = 2, kFlop = 3;

struct TwoCoatWorkArea {
  EffectiveGroup groups[4];
  core::AngleSpectra s1, k1, ru;  // underlayer constants and reflectance
  // Top-film constants at the totals; those at the own amounts are the underlayer's.
  core::AngleSpectra s2, k2;
  core::AngleSpectra density_sum[3], transmission_sum[3];  // by group kMet, kPrl
  core::AngleSpectra transmission, hiding, flop_factor;
  core::AngleSpectra layer[3][kGroupEntries];         // Li of the effect entries over the underlayer
  core::AngleSpectra entry_hiding[3][kGroupEntries];  // Di of the effect entries
  // By group: the density of its last entry and 10^- of it, the group's own powers where
  // that entry's density is the group's sum.
  core::AngleSpectra last_density[3], last_powers[3];
  bool last_formed[3] = {};  // in this run
  core::AngleSpectra unused_white, unused_black;
  core::AngleSpectra s_own, k_own, s_total, k_total;  // one entry's curves at every geometry
  core::AngleSpectra curve, scratch;
  core::AngleSpectra by_density, density, by_amount;  // a group layer's sums
};

}  // namespace

// Built for AVX-512, AVX2 and the baseline processor, chosen once at load time, so that its
// band loops run in the widest lanes; the lanes compute the same values at every width. The
// lambdas are inlined into each build.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void TwoCoatKernelBands(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& rg,
                        int curve_mode, bool flop_needs_effect) {
  TwoCoatWorkArea& w = ThreadWorkArea<TwoCoatWorkArea>();
  const int geometries = OpticsGeometryCount();
  const int bands = OpticsBandCount();

  // Effective amounts, and the last top-coat (kind 2) flop-control colorant.
  MakeEffectiveGroup(formula.absorption, core::kAbsorption, false, &w.groups[kAbs]);
  MakeEffectiveGroup(formula.metallic, core::kMetallic, false, &w.groups[kMet]);
  MakeEffectiveGroup(formula.pearl, core::kPearl, false, &w.groups[kPrl]);
  MakeEffectiveGroup(formula.flop_control, core::kFlopControl, false, &w.groups[kFlop]);
  EffectiveGroup& ga = w.groups[kAbs];
  EffectiveGroup& gf = w.groups[kFlop];
  int sf = -1;
  for (int i = 0; i < gf.count; ++i) {
    if (gf.present[i] && core::FfLayerRole[gf.id[i]] == 2) sf = gf.id[i];
  }

  // Sums and the effect norm.
  const double a_sum = ga.sum, m_sum = w.groups[kMet].sum, p_sum = w.groups[kPrl].sum, fl_sum = gf.sum;
  const double e_sum = m_sum + p_sum;
  double mn = 0.0, pn = 0.0;
  for (int i = 0; i < w.groups[kMet].count; ++i) mn += std::pow(w.groups[kMet].amount[i], 1.2);
  for (int i = 0; i < w.groups[kPrl].count; ++i) pn += std::pow(w.groups[kPrl].amount[i], 1.2);
  mn = std::pow(mn, 1.0 / 1.2);
  pn = std::pow(pn, 1.0 / 1.2);
  const double norm = std::sqrt(mn * mn + pn * pn);

  // Absorption amounts re-weighted toward equal shares; their sum stays A.
  ReweightAbsorption(&ga);

  // The absorption and flop-control constants, at each entry's own amount
  // (underlayer and top film) and at the group total (top film).
  {
    double *s1 = Flat(w.s1), *k1 = Flat(w.k1), *s2 = Flat(w.s2), *k2 = Flat(w.k2);
    EachBand(geometries, bands, [&](int i) ORBANTH_INLINE_LAMBDA {
      s1[i] = k1[i] = 0.0;
      s2[i] = k2[i] = 0.0;
    });
  }
  // The curves of one entry at every geometry: those the reuse scope keeps, or computed here.
  auto curves_at = [&](int id, double c, int selector, core::AngleSpectra& s_out, core::AngleSpectra& k_out,
                       const core::AngleSpectra** s_curves, const core::AngleSpectra** k_curves) ORBANTH_INLINE_LAMBDA {
    const ColorantCurvePlan plan = PlanColorantCurves(id, c, selector, selector == 1);
    if (KeptColorantCurves(plan, geometries, s_curves, k_curves)) return;
    for (int g = 0; g < geometries; ++g) ColorantCurvesFromPlan(plan, g, s_out[g], k_out[g]);
    *s_curves = &s_out;
    *k_curves = &k_out;
  };
  auto add_constants = [&](const EffectiveGroup& group, int i, double total, int selector) ORBANTH_INLINE_LAMBDA {
    const double a = group.amount[i];
    const double share = a / total;
    const core::AngleSpectra *so, *ko;
    curves_at(group.id[i], a, selector, w.s_own, w.k_own, &so, &ko);
    const core::AngleSpectra* st = so;
    const core::AngleSpectra* kt = ko;
    if (a != total) curves_at(group.id[i], total, selector, w.s_total, w.k_total, &st, &kt);
    const double *own_s = Flat(*so), *own_k = Flat(*ko), *total_s = Flat(*st), *total_k = Flat(*kt);
    double *s1 = Flat(w.s1), *k1 = Flat(w.k1), *s2 = Flat(w.s2), *k2 = Flat(w.k2);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      s1[j] += own_s[j];
      k1[j] += own_k[j];
      s2[j] += total_s[j] * share;
      k2[j] += total_k[j] * share;
    });
  };
  if (a_sum != 0.0) {
    for (int i = 0; i < ga.count; ++i) {
      if (ga.present[i] && ga.amount[i] != 0.0) add_constants(ga, i, a_sum, 0);
    }
  }
  if (fl_sum != 0.0) {
    for (int i = 0; i < gf.count; ++i) {
      if (gf.present[i] && gf.id[i] != sf) add_constants(gf, i, fl_sum, 1);
    }
  }
  const double underlayer_amount = 0.75 * std::sqrt(norm / 100.0);
  FilmBands(w.s1[0].data(), w.k1[0].data(), underlayer_amount, rg[0].data(), w.ru[0].data(), bands, geometries);

  // Effect colorants, pearl first, then metallic.
  for (int group_index : {kPrl, kMet}) {
    EffectiveGroup& ge = w.groups[group_index];
    const int category = group_index == kMet ? 0 : 1;
    core::AngleSpectra& dsum = w.density_sum[group_index];
    core::AngleSpectra& tsum = w.transmission_sum[group_index];
    const double empty_transmission = ge.sum != 0.0 ? 0.0 : (e_sum == 0.0 ? 1.0 : 0.0);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      Flat(dsum)[j] = 0.0;
      Flat(tsum)[j] = empty_transmission;
    });
    w.last_formed[group_index] = false;
    if (ge.sum == 0.0) continue;
    for (int i = 0; i < ge.count; ++i) {
      if (!ge.present[i] || ge.amount[i] == 0.0) continue;
      // Only the entries before the first empty one form the effect layer.
      const bool listed = i < ge.list_end;
      if (listed) {
        ColorantCurveByMode(category, ge.id[i], norm, w.layer[group_index][i], w.unused_white, w.unused_black, w.ru,
                            curve_mode);
      }
      const double share = ge.amount[i] / e_sum;
      core::AngleSpectra& hiding = w.entry_hiding[group_index][i];
      core::AngleSpectra& density = w.last_density[group_index];
      core::AngleSpectra& powers = w.last_powers[group_index];
      for (int g = 0; g < geometries; ++g) {
        ColorantConcentrationCurve(w.curve[g], ge.id[i], g, e_sum, category);
        for (int b = 0; b < bands; ++b) {
          const double d = share * w.curve[g][b];
          dsum[g][b] += d;
          density[g][b] = d;
        }
      }
      TenToMinusBands(density[0].data(), powers[0].data(), bands, geometries);
      w.last_formed[group_index] = true;
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { Flat(hiding)[j] = 1.0 - Flat(powers)[j]; });
      for (int g = 0; g < geometries; ++g) {
        ColorantCoefficientCurves(w.curve[g], ge.id[i], g, e_sum, category, 0);
        for (int b = 0; b < bands; ++b) tsum[g][b] += w.curve[g][b] * share;
      }
    }
  }

  // Effect transmission and hiding.
  const double wp = e_sum != 0.0 ? std::pow(p_sum / e_sum, 0.1) : 1.0;
  const double wm = e_sum != 0.0 ? std::pow(m_sum / e_sum, 0.1) : 1.0;
  core::AngleSpectra& rec_hm = PredictionLayerTables[kRecordMetallicHiding];
  core::AngleSpectra& rec_hp = PredictionLayerTables[kRecordPearlHiding];
  core::AngleSpectra& effect_density = w.scratch;
  {
    const double *dp = Flat(w.density_sum[kPrl]), *dm = Flat(w.density_sum[kMet]);
    EachBand(geometries, bands,
             [&](int j) ORBANTH_INLINE_LAMBDA { Flat(effect_density)[j] = dp[j] * wp + dm[j] * wm; });
  }
  // 10^-d of each group's density; a group without amount has density 0 in every band, and
  // 10^-0 is 1. A group's density that is its last entry's (a group of one entry) has that
  // entry's powers. The effect density equals one group's where the other group is empty,
  // and then has its powers.
  auto ten_to_minus = [&](int group_index, core::AngleSpectra& out) ORBANTH_INLINE_LAMBDA {
    const core::AngleSpectra& d = w.density_sum[group_index];
    if (w.groups[group_index].sum == 0.0)
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { Flat(out)[j] = 1.0; });
    else if (w.last_formed[group_index] && SameRegion(d, w.last_density[group_index], geometries, bands))
      CopyRegion(w.last_powers[group_index], out, geometries, bands);
    else
      TenToMinusBands(d[0].data(), out[0].data(), bands, geometries);
  };
  ten_to_minus(kMet, rec_hm);
  ten_to_minus(kPrl, rec_hp);
  if (SameRegion(effect_density, w.density_sum[kMet], geometries, bands))
    CopyRegion(rec_hm, w.hiding, geometries, bands);
  else if (SameRegion(effect_density, w.density_sum[kPrl], geometries, bands))
    CopyRegion(rec_hp, w.hiding, geometries, bands);
  else
    TenToMinusBands(effect_density[0].data(), w.hiding[0].data(), bands, geometries);
  {
    double *hm = Flat(rec_hm), *hp = Flat(rec_hp), *transmission = Flat(w.transmission), *hiding = Flat(w.hiding);
    double* rec_t = Flat(PredictionLayerTables[kRecordTransmission]);
    double* rec_u = Flat(PredictionLayerTables[kRecordOneMinusTransmission]);
    const double *tp = Flat(w.transmission_sum[kPrl]), *tm = Flat(w.transmission_sum[kMet]);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      hm[j] = 1.0 - hm[j];
      hp[j] = 1.0 - hp[j];
    });
    if (e_sum != 0.0) {
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
        transmission[j] = tp[j] * wp + tm[j] * wm;
        hiding[j] = 1.0 - hiding[j];
      });
    } else {
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { transmission[j] = hiding[j] = 1.0; });
    }
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      rec_t[j] = transmission[j];
      rec_u[j] = 1.0 - transmission[j];
    });
  }

  // The top-film constants.
  core::AngleSpectra& s_top = PredictionLayerTables[kRecordTopScatter];
  core::AngleSpectra& k_top = PredictionLayerTables[kRecordTopAbsorb];
  {
    // The sums at the own amounts are the underlayer's, summed in the same order.
    const double *s2 = Flat(w.s2), *k2 = Flat(w.k2), *s3 = Flat(w.s1), *k3 = Flat(w.k1);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      Flat(s_top)[j] = 0.85 * s2[j] + 0.15 * s3[j];
      Flat(k_top)[j] = 0.85 * k2[j] + 0.15 * k3[j];
    });
  }

  // The effect layers and their density-weighted blend.
  core::AngleSpectra& x_m = PredictionLayerTables[kRecordMetallicLayer];
  core::AngleSpectra& x_p = PredictionLayerTables[kRecordPearlLayer];
  core::AngleSpectra& r_e = PredictionLayerTables[kRecordEffectLayer];
  // The mixed layer of a group's listed entries; a list without density falls back on the
  // amount-weighted mean, one without amount on the underlayer. Each band sums over the
  // entries in their order.
  auto group_layer = [&](int group_index, double density_weight, core::AngleSpectra& out) ORBANTH_INLINE_LAMBDA {
    const EffectiveGroup& ge = w.groups[group_index];
    double *ld = Flat(w.by_density), *dd = Flat(w.density), *la = Flat(w.by_amount), *x = Flat(out);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { ld[j] = dd[j] = la[j] = 0.0; });
    double aa = 0.0;
    for (int i = 0; i < ge.list_end; ++i) {
      if (ge.amount[i] == 0.0) continue;
      const double amount = ge.amount[i];
      const double *li = Flat(w.layer[group_index][i]), *di = Flat(w.entry_hiding[group_index][i]);
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
        ld[j] += li[j] * di[j];
        dd[j] += di[j];
        la[j] += li[j] * amount;
      });
      aa += amount;
    }
    if (aa == 0.0) {
      CopyRegion(w.ru, out, geometries, bands);
      return;
    }
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      const double by_amount = la[j] / aa;
      const double by_density = dd[j] != 0.0 ? ld[j] / dd[j] : by_amount;
      x[j] = density_weight * by_density + (1.0 - density_weight) * by_amount;
    });
  };
  if (p_sum != 0.0)
    group_layer(kPrl, 0.4, x_p);
  else
    CopyRegion(w.ru, x_p, geometries, bands);
  if (m_sum != 0.0)
    group_layer(kMet, 1.0, x_m);
  else
    CopyRegion(w.ru, x_m, geometries, bands);
  if (e_sum != 0.0) {
    for (int g = 0; g < geometries; ++g) {
      double mm = 0.0, mp = 0.0;
      for (int b = 0; b < bands; ++b) mm += rec_hm[g][b], mp += rec_hp[g][b];
      mm /= bands;
      mp /= bands;
      for (int b = 0; b < bands; ++b) {
        rec_hm[g][b] = 0.5 * (rec_hm[g][b] - mm) + mm;
        rec_hp[g][b] = 0.5 * (rec_hp[g][b] - mp) + mp;
      }
      // Layers that hide nothing leave the underlayer in view.
      if ((mp + mm) != 0.0) {
        for (int b = 0; b < bands; ++b) r_e[g][b] = (x_p[g][b] * mp + x_m[g][b] * mm) / (mp + mm);
      } else {
        for (int b = 0; b < bands; ++b) r_e[g][b] = w.ru[g][b];
      }
    }
  } else {
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) {
        result[g][b] = w.ru[g][b];  // R_e, kept in the result until the flop-control factor
        x_m[g][b] = x_p[g][b] = r_e[g][b] = 0.0;
      }
    }
  }

  // The flop-control factor. It applies only when a flop-control colorant actually
  // contributed a coefficient, so a fitted coefficient of exactly 0 cannot switch it off.
  core::AngleSpectra& f = w.flop_factor;
  EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { Flat(f)[j] = 0.0; });
  bool contributed = false;
  if (fl_sum != 0.0 && !(flop_needs_effect && e_sum == 0.0)) {
    for (int i = 0; i < gf.count; ++i) {
      if (!gf.present[i] || gf.id[i] == sf) continue;
      const int id = gf.id[i];
      int level;
      double q;
      if (!FlopLevelSegment(core::FfStepConc[id], fl_sum, &level, &q)) continue;
      contributed = true;
      const double share = gf.amount[i] / fl_sum;
      const core::AngleSpectra& v0 = FlopFitCoefficientTable[id][level];
      const core::AngleSpectra& v1 = FlopFitCoefficientTable[id][level + 1];
      for (int g = 0; g < geometries; ++g) {
        for (int b = 0; b < bands; ++b) f[g][b] += (v0[g][b] + q * (v1[g][b] - v0[g][b])) * share;
      }
    }
  }
  core::AngleSpectra& rec_f = PredictionLayerTables[kRecordFlopFactor];
  if (contributed) TenToMinusBands(f[0].data(), f[0].data(), bands, geometries);
  {
    double *factor = Flat(f), *recorded = Flat(rec_f);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      double v = contributed ? factor[j] : 1.0;  // 10^-0 without a contribution
      if (v < 0.01) v = 0.01;
      factor[j] = v;
      recorded[j] = v;
    });
  }
  if (e_sum != 0.0) CopyRegion(r_e, result, geometries, bands);
  if (contributed) {
    core::AngleSpectra& hiding_power = w.scratch;
    PowerBands(w.hiding[0].data(), 0.7, hiding_power[0].data(), bands, geometries);
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) result[g][b] *= (f[g][b] - 1.0) * hiding_power[g][b] + 1.0;
    }
    for (int g = 2; g <= geometries - 2; ++g) {
      for (int b = 0; b < bands; ++b) {
        if (result[g + 1][b] > result[g][b]) result[g + 1][b] = result[g][b];
      }
    }
  }

  // The top film, of the effect transmission's amount, and the surface.
  {
    double *s = Flat(w.s_own), *k = Flat(w.k_own);
    const double *st = Flat(s_top), *kt = Flat(k_top);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      s[j] = st[j] < 0.0 ? 0.0 : st[j];
      k[j] = kt[j] < 0.0 ? 0.0 : kt[j];
    });
  }
  FilmBandsByAmount(w.s_own[0].data(), w.k_own[0].data(), w.transmission[0].data(), result[0].data(), result[0].data(),
                    bands, geometries);
  for (int g = 0; g < geometries; ++g) {
    double k1, k2;
    SurfaceFactors(g, &k1, &k2);
    for (int b = 0; b < bands; ++b) result[g][b] = SaundersonAdd(result[g][b], k1, k2);
  }

  // The measured offset of the top-coat colorant.
  if (sf != -1) {
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) result[g][b] += TopCoatOffset(sf, g, b, result[g][b]);
    }
  }
}
}  // namespace engine::detail::reference
