// The band loops may run in vector lanes: each lane computes the scalar formula, and no sum
// over bands is reordered. Floating-point traps are never enabled in this program, so the
// compiler may compute both sides of a selection.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic", "no-trapping-math")
#endif

#include "engine/optics/models/two_coat_model.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/coefficient_curves.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/flop_control_spectra.h"
#include "engine/optics/km_inline.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/models/band_regions.h"
#include "engine/optics/models/two_coat_kernel.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/thread_scratch.h"

#define ORBANTH_INLINE_LAMBDA __attribute__((always_inline))

namespace engine {

namespace detail {

namespace {

// Group slots of the kernel.
constexpr int kAbs = 0, kMet = 1, kPrl = 2, kFlop = 3;

// What the effect groups give a run whatever the other groups hold, kept within a reuse scope
// for the effect groups it was formed from: 10^- of each group's density where a sum forms
// it, 10^- of the mixed density, the hiding's 0.7th power and the transmission's 0.6th (the
// last two formed on first use). The entries' powers and the groups' sums stay in the work
// area's own tables, which only a run that forms the effect part again writes.
struct KeptEffect {
  std::uint64_t stamp = 0;  // 0 while nothing is kept
  int geometries = 0, bands = 0;
  EffectiveGroup metallic, pearl;
  bool hiding_formed = false, transmission_formed = false;
  core::AngleSpectra group_powers[2];  // metallic, pearl
  core::AngleSpectra mixed_powers, hiding_power, transmission_power;
};

bool SameGroup(const EffectiveGroup& a, const EffectiveGroup& b) {
  if (a.count != b.count || a.list_end != b.list_end ||
      std::bit_cast<std::uint64_t>(a.sum) != std::bit_cast<std::uint64_t>(b.sum))
    return false;
  for (int i = 0; i < a.count; ++i) {
    if (a.present[i] != b.present[i] || a.id[i] != b.id[i] ||
        std::bit_cast<std::uint64_t>(a.amount[i]) != std::bit_cast<std::uint64_t>(b.amount[i]))
      return false;
  }
  return true;
}

struct TwoCoatWorkArea {
  EffectiveGroup groups[4];
  core::AngleSpectra s1, k1, ru;  // underlayer constants and reflectance
  // Top-film constants at the totals; those at the own amounts are the underlayer's.
  core::AngleSpectra s2, k2;
  core::AngleSpectra density_sum[3], transmission_sum[3];  // by group kMet, kPrl
  core::AngleSpectra hiding, flop_factor, hiding_power;
  core::AngleSpectra layer[3][kGroupEntries];         // Li of the effect entries over the underlayer
  core::AngleSpectra entry_powers[3][kGroupEntries];  // 10^- of their densities; Di is 1 minus it
  core::AngleSpectra unused_white, unused_black;
  core::AngleSpectra s_own, k_own, s_total, k_total;  // one entry's curves at every geometry
  core::AngleSpectra curve;
  core::AngleSpectra by_density, density, by_amount;  // a group layer's sums
  // The surface factors of each geometry in the lanes of its bands, (1 - k1)(1 - k2) and k2,
  // kept while every geometry's factors stay those they were formed from.
  core::AngleSpectra surface_gain, surface_k2;
  double surface_factors[2][kMaxGeometries] = {};
  int surface_geometries = 0, surface_bands = 0;
  KeptEffect effect;
};

const core::AngleSpectra& Ones() {
  static const core::AngleSpectra ones = [] {
    core::AngleSpectra a;
    for (core::Spectrum31& s : a) s.fill(1.0);
    return a;
  }();
  return ones;
}

// x^0.1 of a share of the effect amount: 0 and 1 are their own powers.
inline double ShareWeight(double part, double whole) {
  if (whole == 0.0) return 1.0;
  if (part == 0.0) return 0.0;
  if (part == whole) return 1.0;
  return std::pow(part / whole, 0.1);
}

// The 1.2-norm of a group's amounts (empty entries have amount 0). One positive amount is its
// own norm: the power and its root would give it back within a few units of the last place.
inline double GroupNorm(const EffectiveGroup& g) {
  double only = 0.0;
  int entries = 0;
  for (int i = 0; i < g.count; ++i)
    if (g.amount[i] != 0.0) only = g.amount[i], ++entries;
  if (entries == 1 && only > 0.0) return only;
  double n = 0.0;
  for (int i = 0; i < g.count; ++i)
    if (g.amount[i] != 0.0) n += std::pow(g.amount[i], 1.2);
  return n != 0.0 ? std::pow(n, 1.0 / 1.2) : 0.0;
}

// The offset read at r from the straight line through (x0, y0) and (x1, y1); two points
// at one reflectance give the mean of their offsets.
inline double LineAt(double x0, double y0, double x1, double y1, double r) {
  if (x1 == x0) return (y0 + y1) / 2.0;
  return y0 + (y1 - y0) / (x1 - x0) * (r - x0);
}

}  // namespace

double TopCoatOffset(int sf, int g, int b, double r) {
  const double pw = ConditionedReferencePanelSpectraW()[g][b], pb = ConditionedReferencePanelSpectraB()[g][b];
  const double f0 = ConditionedFfStepSpectraW()[sf][0][g][b], f1 = ConditionedFfStepSpectraW()[sf][1][g][b];
  const double dw = ConditionedFfLevelSpectraW()[sf][0][g][b] - pw;
  const double db = ConditionedFfLevelSpectraB()[sf][0][g][b] - pb;
  const double df = f1 - f0;
  if (f0 >= pw) {
    if (r >= f0 || r > pw) return LineAt(pw, dw, f0, df, r);
    return LineAt(pb, db, pw, dw, r);
  }
  if (pb < f0) {
    if (r > f0) return LineAt(f0, df, pw, dw, r);
    return LineAt(pb, db, f0, df, r);
  }
  if (db >= df) {
    if (r >= pw || r > pb) return LineAt(pb, db, pw, dw, r);
    return LineAt(f0, df, pb, db, r);
  }
  return 0.0;
}

namespace {

// One entry's curves in the absorption and flop-control sums: at its own amount and at its
// group's total, with its share of the total.
struct EntryCurves {
  const double *own_s, *own_k, *total_s, *total_k;
  double share;
  int key;  // the selector and colorant whose kept entries hold the curves
};

// The sums of the underlayer (s1, k1) and the top film (s2, k2) over n entries (1 to 4) in one
// pass: each band takes the entries in their order, from 0 where `first`, as one pass an
// entry would.
template <int n>
ORBANTH_INLINE_LAMBDA inline void SumEntryCurves(const EntryCurves* entries, bool first, int geometries, int bands,
                                                 double* __restrict s1, double* __restrict k1, double* __restrict s2,
                                                 double* __restrict k2) {
  static_assert(n >= 1 && n <= 4);
  auto entry = [&](int e) { return entries[e < n ? e : 0]; };
  const EntryCurves e0 = entry(0), e1 = entry(1), e2 = entry(2), e3 = entry(3);
  const double* __restrict os0 = e0.own_s;
  const double* __restrict ok0 = e0.own_k;
  const double* __restrict ts0 = e0.total_s;
  const double* __restrict tk0 = e0.total_k;
  const double* __restrict os1 = e1.own_s;
  const double* __restrict ok1 = e1.own_k;
  const double* __restrict ts1 = e1.total_s;
  const double* __restrict tk1 = e1.total_k;
  const double* __restrict os2 = e2.own_s;
  const double* __restrict ok2 = e2.own_k;
  const double* __restrict ts2 = e2.total_s;
  const double* __restrict tk2 = e2.total_k;
  const double* __restrict os3 = e3.own_s;
  const double* __restrict ok3 = e3.own_k;
  const double* __restrict ts3 = e3.total_s;
  const double* __restrict tk3 = e3.total_k;
  const double h0 = e0.share, h1 = e1.share, h2 = e2.share, h3 = e3.share;
  auto rest = [&](int j, double& a, double& b, double& c, double& d) ORBANTH_INLINE_LAMBDA {
    if constexpr (n > 1) a += os1[j], b += ok1[j], c += ts1[j] * h1, d += tk1[j] * h1;
    if constexpr (n > 2) a += os2[j], b += ok2[j], c += ts2[j] * h2, d += tk2[j] * h2;
    if constexpr (n > 3) a += os3[j], b += ok3[j], c += ts3[j] * h3, d += tk3[j] * h3;
  };
  if (first) {
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      double a = 0.0 + os0[j], b = 0.0 + ok0[j], c = 0.0 + ts0[j] * h0, d = 0.0 + tk0[j] * h0;
      rest(j, a, b, c, d);
      s1[j] = a, k1[j] = b, s2[j] = c, k2[j] = d;
    });
    return;
  }
  EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
    double a = s1[j] + os0[j], b = k1[j] + ok0[j], c = s2[j] + ts0[j] * h0, d = k2[j] + tk0[j] * h0;
    rest(j, a, b, c, d);
    s1[j] = a, k1[j] = b, s2[j] = c, k2[j] = d;
  });
}

}  // namespace

// Built for AVX-512, AVX2 and the baseline processor, chosen once at load time, so that its
// band loops run in the widest lanes; the lanes compute the same values at every width. The
// lambdas are inlined into each build. Sums start from 0 as the first term is added (0 + x,
// which keeps the sign of a zero sum), each table is written where it is formed, and what no
// later step reads is not formed.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void TwoCoatKernelLanes(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& rg,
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
  const double mn = GroupNorm(w.groups[kMet]), pn = GroupNorm(w.groups[kPrl]);
  const double norm = std::sqrt(mn * mn + pn * pn);

  // Absorption amounts re-weighted toward equal shares; their sum stays A.
  ReweightAbsorption(&ga);

  // The absorption and flop-control constants, at each entry's own amount
  // (underlayer and top film) and at the group total (top film).
  // The curves of one entry at every geometry: those the reuse scope keeps, or computed here.
  auto curves_at = [&](int id, double c, int selector, core::AngleSpectra& s_out, core::AngleSpectra& k_out,
                       const core::AngleSpectra** s_curves, const core::AngleSpectra** k_curves) ORBANTH_INLINE_LAMBDA {
    const ColorantCurvePlan plan = PlanColorantCurves(id, c, selector, selector == 1);
    if (KeptColorantCurves(plan, geometries, s_curves, k_curves)) return;
    for (int g = 0; g < geometries; ++g) ColorantCurvesFromPlan(plan, g, s_out[g], k_out[g]);
    *s_curves = &s_out;
    *k_curves = &k_out;
  };
  bool first_constants = true;
  // The entries' curves are summed in one pass over the bands for up to kBatch entries at a
  // time, each band's sums taking the entries in their order (the bits of one pass an entry).
  // Within a reuse scope the curves stay where the scope keeps them until the pass: the
  // colorant's kept entries keep the pair asked for last, so a colorant takes part in a pass
  // once. Outside a scope (the thread's loose curves serve every colorant in turn) each
  // entry's pass runs at once.
  constexpr int kBatch = 4;
  EntryCurves batch[kBatch];
  int batched = 0;
  const bool defer = PredictionReuseStamp() != 0;
  auto sum_pass = [&](auto entries) ORBANTH_INLINE_LAMBDA {
    SumEntryCurves<decltype(entries)::value>(batch, first_constants, geometries, bands, Flat(w.s1), Flat(w.k1),
                                             Flat(w.s2), Flat(w.k2));
    first_constants = false;
  };
  auto flush = [&]() ORBANTH_INLINE_LAMBDA {
    switch (batched) {
      case 1:
        sum_pass(std::integral_constant<int, 1>{});
        break;
      case 2:
        sum_pass(std::integral_constant<int, 2>{});
        break;
      case 3:
        sum_pass(std::integral_constant<int, 3>{});
        break;
      case 4:
        sum_pass(std::integral_constant<int, 4>{});
        break;
      default:
        break;
    }
    batched = 0;
  };
  auto add_constants = [&](const EffectiveGroup& group, int i, double total, int selector) ORBANTH_INLINE_LAMBDA {
    const double a = group.amount[i];
    const double share = a / total;
    const int key = selector * core::kColorantSlots + group.id[i];
    bool seen = false;
    for (int e = 0; e < batched; ++e) seen = seen || batch[e].key == key;
    if (seen) flush();
    const core::AngleSpectra *so, *ko, *st, *kt;
    // Both amounts at once where they differ, which forms what does not depend on the amount once.
    const bool paired =
        a != total && KeptColorantCurvePair(PlanColorantCurves(group.id[i], a, selector, selector == 1),
                                            PlanColorantCurves(group.id[i], total, selector, selector == 1), geometries,
                                            &so, &ko, &st, &kt);
    if (!paired) {
      curves_at(group.id[i], a, selector, w.s_own, w.k_own, &so, &ko);
      st = so, kt = ko;
      if (a != total) curves_at(group.id[i], total, selector, w.s_total, w.k_total, &st, &kt);
    }
    batch[batched++] = {Flat(*so), Flat(*ko), Flat(*st), Flat(*kt), share, key};
    // Curves formed here, in buffers the next entry reuses, go into the sums at once.
    const bool own_buffers = so == &w.s_own || st == &w.s_total;
    if (!defer || own_buffers || batched == kBatch) flush();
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
  flush();
  if (first_constants) {
    double *s1 = Flat(w.s1), *k1 = Flat(w.k1), *s2 = Flat(w.s2), *k2 = Flat(w.k2);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { s1[j] = k1[j] = s2[j] = k2[j] = 0.0; });
  }
  const double underlayer_amount = 0.75 * std::sqrt(norm / 100.0);
  FilmBands(w.s1[0].data(), w.k1[0].data(), underlayer_amount, rg[0].data(), w.ru[0].data(), bands, geometries);

  // Effect colorants, pearl first, then metallic: each group's density and transmission sums,
  // and 10^- of the density of each listed entry (the entries before the first empty one
  // form the effect layer). 10^- of a group's density: 1 without amount, the entry's own
  // powers where one entry makes the whole sum (0 + d has the powers of d).
  const double* group_powers[3] = {};
  // Within a reuse scope the lane forms keep the effect part for the runs whose effect amounts
  // did not move, which the three-coat searches meet often (the trials of two-coat searches
  // rescale every amount); the effect layers over the underlayer are formed every run.
  const std::uint64_t stamp = PredictionReuseStamp();
  KeptEffect& kept = w.effect;
  const bool keep_effect = stamp != 0 && e_sum != 0.0 && BandLaneForms();
  const bool effect_kept = keep_effect && kept.stamp == stamp && kept.geometries == geometries && kept.bands == bands &&
                           SameGroup(kept.metallic, w.groups[kMet]) && SameGroup(kept.pearl, w.groups[kPrl]);
  // A run that forms the effect part rewrites the tables the kept values go with.
  if (!effect_kept && (w.groups[kMet].sum != 0.0 || w.groups[kPrl].sum != 0.0)) kept.stamp = 0;
  for (int group_index : {kPrl, kMet}) {
    EffectiveGroup& ge = w.groups[group_index];
    const int category = group_index == kMet ? 0 : 1;
    double* dsum = Flat(w.density_sum[group_index]);
    double* tsum = Flat(w.transmission_sum[group_index]);
    if (ge.sum == 0.0) {
      // Its density and transmission are 0, which the effect pass below takes without reading them.
      group_powers[group_index] = Flat(Ones());
      continue;
    }
    int entries = 0, only = -1;
    for (int i = 0; i < ge.count; ++i) {
      if (ge.present[i] && ge.amount[i] != 0.0) ++entries, only = i;
    }
    bool first = true;
    for (int i = 0; i < ge.count; ++i) {
      if (!ge.present[i] || ge.amount[i] == 0.0) continue;
      const bool listed = i < ge.list_end;
      if (listed) {
        ColorantCurveByMode(category, ge.id[i], norm, w.layer[group_index][i], w.unused_white, w.unused_black, w.ru,
                            curve_mode);
      }
      if (effect_kept) continue;
      const double share = ge.amount[i] / e_sum;
      ColorantConcentrationCurveSet(w.curve, ge.id[i], e_sum, category);
      const double* curve = Flat(w.curve);
      if (first) {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { dsum[j] = 0.0 + share * curve[j]; });
      } else if (listed) {
        double* density = Flat(w.density);
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
          const double d = share * curve[j];
          dsum[j] += d;
          density[j] = d;
        });
      } else {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { dsum[j] += share * curve[j]; });
      }
      if (listed) {
        TenToMinusBands(first ? dsum : Flat(w.density), Flat(w.entry_powers[group_index][i]), bands, geometries);
      }
      ColorantCoefficientCurveSet(w.curve, ge.id[i], e_sum, category, 0);
      if (first) {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { tsum[j] = 0.0 + curve[j] * share; });
      } else {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { tsum[j] += curve[j] * share; });
      }
      first = false;
    }
    if (entries == 1 && only < ge.list_end) {
      group_powers[group_index] = Flat(w.entry_powers[group_index][only]);
    } else {
      core::AngleSpectra& powers = keep_effect           ? kept.group_powers[group_index == kMet ? 0 : 1]
                                   : group_index == kMet ? PredictionLayerTables[kRecordMetallicHiding]
                                                         : PredictionLayerTables[kRecordPearlHiding];
      if (!effect_kept) TenToMinusBands(dsum, Flat(powers), bands, geometries);
      group_powers[group_index] = Flat(powers);
    }
  }

  // Effect transmission and hiding: 10^- of the weighted effect density, which is one
  // group's density where the other has no amount.
  const double wp = ShareWeight(p_sum, e_sum), wm = ShareWeight(m_sum, e_sum);
  core::AngleSpectra& rec_hm = PredictionLayerTables[kRecordMetallicHiding];
  core::AngleSpectra& rec_hp = PredictionLayerTables[kRecordPearlHiding];
  const double* effect_powers = nullptr;
  if (e_sum != 0.0) {
    if (p_sum == 0.0) {
      effect_powers = group_powers[kMet];
    } else if (m_sum == 0.0) {
      effect_powers = group_powers[kPrl];
    } else {
      double* mixed = keep_effect ? Flat(kept.mixed_powers) : Flat(w.hiding);
      if (!effect_kept) {
        const double *dp = Flat(w.density_sum[kPrl]), *dm = Flat(w.density_sum[kMet]);
        double* density = Flat(w.density);
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { density[j] = dp[j] * wp + dm[j] * wm; });
        TenToMinusBands(density, mixed, bands, geometries);
      }
      effect_powers = mixed;
    }
  }
  if (keep_effect && !effect_kept) {
    kept.geometries = geometries, kept.bands = bands;
    kept.metallic = w.groups[kMet], kept.pearl = w.groups[kPrl];
    kept.hiding_formed = kept.transmission_formed = false;
    kept.stamp = stamp;
  }
  core::AngleSpectra& s_top = PredictionLayerTables[kRecordTopScatter];
  core::AngleSpectra& k_top = PredictionLayerTables[kRecordTopAbsorb];
  core::AngleSpectra& rec_t = PredictionLayerTables[kRecordTransmission];
  {
    const double *pm = group_powers[kMet], *pp = group_powers[kPrl];
    double *hm = Flat(rec_hm), *hp = Flat(rec_hp), *hiding = Flat(w.hiding);
    double *transmission = Flat(rec_t), *one_minus = Flat(PredictionLayerTables[kRecordOneMinusTransmission]);
    const double *tp = Flat(w.transmission_sum[kPrl]), *tm = Flat(w.transmission_sum[kMet]);
    // The top-film constants (the sums at the own amounts are the underlayer's, summed in the
    // same order). The film takes them as they are: where one is not positive it forms no
    // film, as it does for the 0 that clamping would give.
    const double *s2 = Flat(w.s2), *k2 = Flat(w.k2), *s3 = Flat(w.s1), *k3 = Flat(w.k1);
    double *st = Flat(s_top), *kt = Flat(k_top);
    auto common = [&](int j) ORBANTH_INLINE_LAMBDA {
      hm[j] = 1.0 - pm[j];
      hp[j] = 1.0 - pp[j];
      const double s = 0.85 * s2[j] + 0.15 * s3[j], k = 0.85 * k2[j] + 0.15 * k3[j];
      st[j] = s;
      kt[j] = k;
    };
    if (e_sum != 0.0) {
      const double* ep = effect_powers;
      // A group without amount has the powers 1 (its hiding 0) and density and transmission 0,
      // whose products add 0: the pass of one group leaves them out, with the same bits.
      auto effect_pass = [&](auto metallic_group, auto pearl_group) ORBANTH_INLINE_LAMBDA {
        constexpr bool metallic = decltype(metallic_group)::value, pearl = decltype(pearl_group)::value;
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
          if constexpr (metallic && pearl) {
            // The effect powers are the mixed density's.
            hiding[j] = 1.0 - ep[j];
            common(j);
          } else {
            // The effect powers are the one group's, whose hiding they are.
            const double h = 1.0 - (metallic ? pm[j] : pp[j]);
            hiding[j] = h;
            hm[j] = metallic ? h : 0.0;
            hp[j] = pearl ? h : 0.0;
            st[j] = 0.85 * s2[j] + 0.15 * s3[j];
            kt[j] = 0.85 * k2[j] + 0.15 * k3[j];
          }
          const double t = (pearl ? tp[j] * wp : 0.0) + (metallic ? tm[j] * wm : 0.0);
          transmission[j] = t;
          one_minus[j] = 1.0 - t;
        });
      };
      if (m_sum != 0.0 && p_sum != 0.0)
        effect_pass(std::true_type{}, std::true_type{});
      else if (m_sum != 0.0)
        effect_pass(std::true_type{}, std::false_type{});
      else
        effect_pass(std::false_type{}, std::true_type{});
    } else {
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
        common(j);
        hiding[j] = transmission[j] = 1.0;
        one_minus[j] = 0.0;
      });
    }
  }

  // The effect layers and their density-weighted blend, which is the result until the
  // flop-control factor.
  core::AngleSpectra& x_m = PredictionLayerTables[kRecordMetallicLayer];
  core::AngleSpectra& x_p = PredictionLayerTables[kRecordPearlLayer];
  core::AngleSpectra& r_e = PredictionLayerTables[kRecordEffectLayer];
  // The mixed layer of a group's listed entries; a list without density falls back on the
  // amount-weighted mean, one without amount on the underlayer, and one entry is its own
  // layer. Each band sums over the entries in their order.
  auto group_layer = [&](int group_index, double density_weight, core::AngleSpectra& out) ORBANTH_INLINE_LAMBDA {
    const EffectiveGroup& ge = w.groups[group_index];
    int entries = 0, only = -1;
    double aa = 0.0;
    for (int i = 0; i < ge.list_end; ++i) {
      if (ge.amount[i] != 0.0) ++entries, only = i, aa += ge.amount[i];
    }
    if (aa == 0.0) {
      CopyRegion(w.ru, out, geometries, bands);
      return;
    }
    if (entries == 1) {
      CopyRegion(w.layer[group_index][only], out, geometries, bands);
      return;
    }
    double *ld = Flat(w.by_density), *dd = Flat(w.density), *la = Flat(w.by_amount), *x = Flat(out);
    bool first = true;
    for (int i = 0; i < ge.list_end; ++i) {
      if (ge.amount[i] == 0.0) continue;
      const double amount = ge.amount[i];
      const double *li = Flat(w.layer[group_index][i]), *pi = Flat(w.entry_powers[group_index][i]);
      if (first) {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
          const double di = 1.0 - pi[j];
          ld[j] = 0.0 + li[j] * di;
          dd[j] = 0.0 + di;
          la[j] = 0.0 + li[j] * amount;
        });
        first = false;
        continue;
      }
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
        const double di = 1.0 - pi[j];
        ld[j] += li[j] * di;
        dd[j] += di;
        la[j] += li[j] * amount;
      });
    }
    const double inv_aa = 1.0 / aa;
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      const double by_amount = la[j] * inv_aa;
      const double by_density = dd[j] != 0.0 ? ld[j] / dd[j] : by_amount;
      x[j] = density_weight * by_density + (1.0 - density_weight) * by_amount;
    });
  };
  // The background is read no more: the result may be written.
  if (e_sum != 0.0) {
    if (p_sum != 0.0)
      group_layer(kPrl, 0.4, x_p);
    else
      CopyRegion(w.ru, x_p, geometries, bands);
    if (m_sum != 0.0)
      group_layer(kMet, 1.0, x_m);
    else
      CopyRegion(w.ru, x_m, geometries, bands);
    // A group without amount hides nothing: its hiding is 0 in every band, as are its mean and
    // the values drawn toward it, which are not formed again.
    const bool metallic = m_sum != 0.0, pearl = p_sum != 0.0;
    for (int g = 0; g < geometries; ++g) {
      double mm = 0.0, mp = 0.0;
      if (metallic && pearl) {
        for (int b = 0; b < bands; ++b) mm += rec_hm[g][b], mp += rec_hp[g][b];
      } else if (metallic) {
        for (int b = 0; b < bands; ++b) mm += rec_hm[g][b];
      } else {
        for (int b = 0; b < bands; ++b) mp += rec_hp[g][b];
      }
      mm /= bands;
      mp /= bands;
      if (metallic) {
        for (int b = 0; b < bands; ++b) rec_hm[g][b] = 0.5 * (rec_hm[g][b] - mm) + mm;
      }
      if (pearl) {
        for (int b = 0; b < bands; ++b) rec_hp[g][b] = 0.5 * (rec_hp[g][b] - mp) + mp;
      }
      // Layers that hide nothing leave the underlayer in view.
      if ((mp + mm) != 0.0) {
        const double inv = 1.0 / (mp + mm);
        for (int b = 0; b < bands; ++b) result[g][b] = r_e[g][b] = (x_p[g][b] * mp + x_m[g][b] * mm) * inv;
      } else {
        for (int b = 0; b < bands; ++b) result[g][b] = r_e[g][b] = w.ru[g][b];
      }
    }
  } else {
    double *x = Flat(result), *xm = Flat(x_m), *xp = Flat(x_p), *re = Flat(r_e);
    const double* ru = Flat(w.ru);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      x[j] = ru[j];  // R_e, kept in the result until the flop-control factor
      xm[j] = xp[j] = re[j] = 0.0;
    });
  }

  // The flop-control factor. It applies only when a flop-control colorant actually
  // contributed a coefficient, so a fitted coefficient of exactly 0 cannot switch it off.
  double* f = Flat(w.flop_factor);
  bool contributed = false;
  if (fl_sum != 0.0 && !(flop_needs_effect && e_sum == 0.0)) {
    for (int i = 0; i < gf.count; ++i) {
      if (!gf.present[i] || gf.id[i] == sf) continue;
      const int id = gf.id[i];
      int level;
      double q;
      if (!FlopLevelSegment(core::FfStepConc[id], fl_sum, &level, &q)) continue;
      const double share = gf.amount[i] / fl_sum;
      const double* v0 = Flat(FlopFitCoefficientTable[id][level]);
      const double* v1 = Flat(FlopFitCoefficientTable[id][level + 1]);
      if (!contributed) {
        EachBand(geometries, bands,
                 [&](int j) ORBANTH_INLINE_LAMBDA { f[j] = 0.0 + (v0[j] + q * (v1[j] - v0[j])) * share; });
      } else {
        EachBand(geometries, bands,
                 [&](int j) ORBANTH_INLINE_LAMBDA { f[j] += (v0[j] + q * (v1[j] - v0[j])) * share; });
      }
      contributed = true;
    }
  }
  double* recorded = Flat(PredictionLayerTables[kRecordFlopFactor]);
  if (contributed) {
    TenToMinusBands(f, f, bands, geometries);
    // The hiding is the effect part's alone.
    core::AngleSpectra& powered = keep_effect ? kept.hiding_power : w.hiding_power;
    if (!keep_effect || !kept.hiding_formed) PowerBands(w.hiding[0].data(), 0.7, powered[0].data(), bands, geometries);
    if (keep_effect) kept.hiding_formed = true;
    double* x = Flat(result);
    const double* hiding_power = Flat(powered);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
      double v = f[j];
      if (v < 0.01) v = 0.01;
      recorded[j] = v;
      x[j] *= (v - 1.0) * hiding_power[j] + 1.0;
    });
    for (int g = 2; g <= geometries - 2; ++g) {
      for (int b = 0; b < bands; ++b) {
        if (result[g + 1][b] > result[g][b]) result[g + 1][b] = result[g][b];
      }
    }
  } else {
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { recorded[j] = 1.0; });  // 10^-0
  }

  // The top film, of the effect transmission's amount, and the surface.
  if (effect_kept) {
    // The transmission is the effect part's alone: its power is kept with it from the first
    // run that takes the kept part (a run that forms the part takes the film by amount).
    if (!kept.transmission_formed)
      AmountPowerBands(rec_t[0].data(), kept.transmission_power[0].data(), bands, geometries);
    kept.transmission_formed = true;
    FilmBandsByPower(s_top[0].data(), k_top[0].data(), kept.transmission_power[0].data(), result[0].data(),
                     result[0].data(), bands, geometries);
  } else if (e_sum == 0.0 && BandLaneForms()) {
    // Without effect colorants the transmission is 1 in every band, whose power (the lanes' and
    // the library's alike) is 1.
    FilmBands(s_top[0].data(), k_top[0].data(), 1.0, result[0].data(), result[0].data(), bands, geometries);
  } else {
    FilmBandsByAmount(s_top[0].data(), k_top[0].data(), rec_t[0].data(), result[0].data(), result[0].data(), bands,
                      geometries);
  }
  {
    // SaundersonAdd with each geometry's factors, over every band at once.
    bool same = w.surface_geometries == geometries && w.surface_bands == bands;
    for (int g = 0; g < geometries; ++g) {
      double k1, k2;
      SurfaceFactors(g, &k1, &k2);
      same = same && std::bit_cast<std::uint64_t>(k1) == std::bit_cast<std::uint64_t>(w.surface_factors[0][g]) &&
             std::bit_cast<std::uint64_t>(k2) == std::bit_cast<std::uint64_t>(w.surface_factors[1][g]);
      w.surface_factors[0][g] = k1, w.surface_factors[1][g] = k2;
    }
    if (!same) {
      for (int g = 0; g < geometries; ++g) {
        const double k1 = w.surface_factors[0][g], k2 = w.surface_factors[1][g];
        for (int b = 0; b < bands; ++b) w.surface_gain[g][b] = (1.0 - k1) * (1.0 - k2), w.surface_k2[g][b] = k2;
      }
      w.surface_geometries = geometries, w.surface_bands = bands;
    }
    double* x = Flat(result);
    const double *gain = Flat(w.surface_gain), *k2 = Flat(w.surface_k2);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { x[j] = gain[j] * x[j] / (1.0 - k2[j] * x[j]); });
  }

  // The measured offset of the top-coat colorant.
  if (sf != -1) {
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) result[g][b] += TopCoatOffset(sf, g, b, result[g][b]);
    }
  }
}

namespace {

std::atomic<TwoCoatKernelForm> g_band_form{nullptr};

// What one run of the kernel reads and writes, as a reuse scope keeps it: the groups' ids and
// amounts, the background, the switches, and the result.
struct KeptKernelRun {
  std::uint64_t stamp = 0;
  int geometries = 0, bands = 0, curve_mode = 0;
  bool flop_needs_effect = false, factors = false;
  int counts[4] = {};
  std::int32_t ids[4][kGroupEntries] = {};
  double amounts[4][kGroupEntries] = {};
  core::AngleSpectra background{}, result{};
};
// The last two runs: a search that moves a top-layer slot predicts the base layer as before,
// and one that moves a base-layer slot comes back to the base it had.
struct KeptKernelRuns {
  KeptKernelRun runs[2];
  int next = 0;  // the run replaced next
};

// The inputs of a run, compared by their bits.
struct KernelInputs {
  const ColorantGroup* groups[4];
  const core::AngleSpectra* background;
  int geometries, bands, curve_mode;
  bool flop_needs_effect, factors;

  bool Match(const KeptKernelRun& k, std::uint64_t stamp) const {
    if (k.stamp != stamp || k.geometries != geometries || k.bands != bands || k.curve_mode != curve_mode ||
        k.flop_needs_effect != flop_needs_effect || k.factors != factors)
      return false;
    for (int i = 0; i < 4; ++i) {
      const int count = std::clamp(groups[i]->count, 0, kGroupEntries);
      if (k.counts[i] != count) return false;
      if (std::memcmp(k.amounts[i], groups[i]->amounts, sizeof(double) * count) != 0) return false;
      if (std::memcmp(k.ids[i], groups[i]->ids, sizeof(std::int32_t) * count) != 0) return false;
    }
    return SameRegion(k.background, *background, geometries, bands);
  }

  void Keep(KeptKernelRun& k) const {
    k.geometries = geometries, k.bands = bands, k.curve_mode = curve_mode;
    k.flop_needs_effect = flop_needs_effect, k.factors = factors;
    for (int i = 0; i < 4; ++i) {
      const int count = std::clamp(groups[i]->count, 0, kGroupEntries);
      k.counts[i] = count;
      std::memcpy(k.amounts[i], groups[i]->amounts, sizeof(double) * count);
      std::memcpy(k.ids[i], groups[i]->ids, sizeof(std::int32_t) * count);
    }
    CopyRegion(*background, k.background, geometries, bands);
  }
};

}  // namespace

void UseTwoCoatBandForm(TwoCoatKernelForm form) { g_band_form.store(form, std::memory_order_relaxed); }

void RunTwoCoatKernel(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& substrate,
                      int curve_mode, bool flop_needs_effect, bool keep_result) {
  const core::AngleSpectra& rg = PredictionBackground(substrate);
  const std::uint64_t stamp = PredictionReuseStamp();
  TwoCoatKernelForm kernel = TwoCoatKernelLanes;
  if (!BandLaneForms()) {
    if (const TwoCoatKernelForm band_form = g_band_form.load(std::memory_order_relaxed)) kernel = band_form;
  }
  if (stamp == 0 || !keep_result) {
    kernel(formula, result, rg, curve_mode, flop_needs_effect);
    return;
  }
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  const KernelInputs inputs{{&formula.absorption, &formula.metallic, &formula.pearl, &formula.flop_control},
                            &rg,
                            geometries,
                            bands,
                            curve_mode,
                            flop_needs_effect,
                            core::BaseDataInProgress.load(std::memory_order_relaxed) != 1};
  KeptKernelRuns& kept = ThreadWorkArea<KeptKernelRuns>();
  for (int r = 0; r < 2; ++r) {
    const KeptKernelRun& run = kept.runs[r];
    if (!inputs.Match(run, stamp)) continue;
    CopyRegion(run.result, result, geometries, bands);
    kept.next = 1 - r;
    return;
  }
  // The inputs are taken before the run, which may write a result that is its own background.
  KeptKernelRun& run = kept.runs[kept.next];
  run.stamp = 0;
  inputs.Keep(run);
  kernel(formula, result, rg, curve_mode, flop_needs_effect);
  CopyRegion(result, run.result, geometries, bands);
  run.stamp = stamp;
  kept.next = 1 - kept.next;
}

}  // namespace detail

void ComputeTwoCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                               const core::AngleSpectra& substrate, int curve_mode) {
  detail::RunTwoCoatKernel(formula, result, substrate, curve_mode, false, false);
}

thread_local core::AngleSpectra FlopControlSpectra{};

void SimulateTwoCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                const core::AngleSpectra& substrate, int curve_mode) {
  ComputeTwoCoatReflectance(formula, result, substrate, curve_mode);
  // Taken before the correction, whose predictions rewrite the layer quantities.
  const core::AngleSpectra& factor = PredictionLayerTables[kRecordFlopFactor];
  detail::CopyRegion(factor, FlopControlSpectra, OpticsGeometryCount(), OpticsBandCount());
  if (ReferenceCorrectionOn()) CorrectPredictionByReferences(formula, result, substrate, kReferenceWeighingTwoCoat);
}

}  // namespace engine
