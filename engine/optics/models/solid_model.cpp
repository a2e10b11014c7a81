// The band loops may run in vector lanes: each lane computes the scalar formula, and no sum
// over bands is reordered. Floating-point traps are never enabled in this program, so both
// sides of a selection may be computed.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-trapping-math", "vect-cost-model=dynamic")
#endif

#include "engine/optics/models/solid_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/data/records/parameter_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/km_inline.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/band_regions.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

using detail::CopyRegion;
using detail::kGroupEntries;
using detail::SameRegion;
using detail::ValidColorant;

// What depends on the substrate and the white entry alone.
struct SolidBackground {
  core::AngleSpectra sub;               // working substrate
  core::AngleSpectra ratio_s, ratio_k;  // the white's constants relative to the standard white
};

// What the opaque and the transparent model share: background, white ratios and amounts.
struct SolidSetup {
  const SolidBackground* back = nullptr;
  int count = 0;  // absorption entries visited
  bool present[kGroupEntries] = {};
  int id[kGroupEntries] = {};
  double raw[kGroupEntries] = {};   // amounts as passed in
  double conc[kGroupEntries] = {};  // converted amounts
  double raw_sum = 0.0;
  double white = 0.0;        // converted white amount
  double white_raw = 0.0;    // the white's amount as passed in
  int white_id = -1;         // the white, or the standard white when the entry is empty
  bool white_given = false;  // the formula names a white
  int white_reference = -1;  // the series whose level 0 gives the white's constants
  double total = 0.0;
};

struct SolidWorkArea {
  SolidSetup setup;
  SolidBackground background;
  core::AngleSpectra substrate;
  core::AngleSpectra sw, kw, sb, kb;
  core::AngleSpectra e1, e2;
  core::AngleSpectra position;  // the substrate between white and black, for the angle excess
  core::AngleSpectra excess[kGroupEntries];
  core::Spectrum31 s, k, s1, k1;
};

// The geometries a prediction computes, first and end: all of the measuring conditions, or
// the one of ComputeSolidReflectanceAtGeometry. Every geometry's row depends on that
// geometry's data alone.
thread_local int only_geometry = -1;

struct GeometryRange {
  int first, end;
};
GeometryRange SolidGeometries() {
  const int geometries = OpticsGeometryCount();
  if (only_geometry >= 0 && only_geometry < geometries) return {only_geometry, only_geometry + 1};
  return {0, geometries};
}

// The white's constant relative to the standard white's, from levels 0 and 1; a level
// whose standard value is 0 gives no ratio, and without either the white counts as standard.
double WhiteRatio(const core::AngleSpectra* white, const core::AngleSpectra* standard, int g, int b) {
  double sum = 0.0;
  int n = 0;
  for (int l = 0; l < 2; ++l) {
    if (standard[l][g][b] != 0.0) {
      sum += white[l][g][b] / standard[l][g][b];
      ++n;
    }
  }
  return n == 2 ? sum / 2.0 : n == 1 ? sum : 1.0;
}

void SmoothOverBands(core::Spectrum31& v, int bands) {
  if (bands < 2) return;
  core::Spectrum31 old = v;
  v[0] = (old[0] + old[1]) / 2.0;
  for (int b = 1; b < bands - 1; ++b) v[b] = (old[b - 1] + old[b] + old[b + 1]) / 3.0;
  v[bands - 1] = (old[bands - 2] + old[bands - 1]) / 2.0;
}

// The working substrate and the white ratios at geometries first..end.
void FormBackground(const GroupedFormula& formula, const core::AngleSpectra& substrate, SolidBackground& out,
                    int first_geometry, int geometries) {
  const int bands = OpticsBandCount();
  const core::AngleSpectra& chosen = detail::PredictionBackground(substrate);
  for (int g = first_geometry; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) out.sub[g][b] = chosen[g][b];

  // The white ratios. An empty white, the standard white itself, or no standard
  // white to compare with, give ratios of 1.
  const int white_entry = formula.flop_control.ids[0];
  const int standard = core::StdTiO2Index;
  const bool standard_ratios = !ValidColorant(white_entry) || white_entry == standard || !ValidColorant(standard);
  for (int g = first_geometry; g < geometries; ++g) {
    if (standard_ratios) {
      // Their smoothing leaves ratios of 1 as they are.
      for (int b = 0; b < bands; ++b) out.ratio_s[g][b] = out.ratio_k[g][b] = 1.0;
      continue;
    }
    for (int b = 0; b < bands; ++b) {
      out.ratio_s[g][b] = WhiteRatio(FlopControlScatterTable[white_entry], FlopControlScatterTable[standard], g, b);
      out.ratio_k[g][b] = WhiteRatio(FlopControlAbsorbTable[white_entry], FlopControlAbsorbTable[standard], g, b);
    }
    SmoothOverBands(out.ratio_s[g], bands);
    SmoothOverBands(out.ratio_k[g], bands);
  }
}

// The converted amounts over `back`; false when no amount is left (the result is then the
// working substrate).
bool PrepareAmounts(const GroupedFormula& formula, const SolidBackground& back, SolidSetup& s) {
  const std::int32_t* ids = formula.absorption.ids;
  const double* amounts = formula.absorption.amounts;
  const std::int32_t* flop_ids = formula.flop_control.ids;
  const double* flop_amounts = formula.flop_control.amounts;
  const int white_entry = flop_ids[0];
  const int standard = core::StdTiO2Index;
  s.back = &back;
  s.white_given = ValidColorant(white_entry);

  // Converted amounts.
  s.count = std::clamp(formula.absorption.count, 0, kGroupEntries);
  s.raw_sum = 0.0;
  double white_ref = 0.0, total = 0.0;
  for (int i = 0; i < kGroupEntries; ++i) s.present[i] = false, s.id[i] = -1, s.raw[i] = s.conc[i] = 0.0;
  for (int i = 0; i < s.count; ++i) {
    const int id = ids[i];
    if (!ValidColorant(id)) continue;
    const double a = amounts[i];
    double c = a;
    s.raw_sum += a;
    const double ratio = core::ContentsRatioTable[core::kAbsorption][id];
    if (ratio != 0.0) c = c * 100.0 / ratio;
    const double top = core::ClStepConcMax[id];
    if (top != 0.0) {
      c = c * 100.0 / top;
      white_ref += core::ClStepConc2Base[id] * a;
    }
    s.present[i] = true;
    s.id[i] = id;
    s.raw[i] = a;
    s.conc[i] = c;
    total += c;
  }

  // The white's amount and the normalisation.
  if (s.raw_sum != 0.0) {
    white_ref = white_ref / s.raw_sum;
  } else {
    const int first = s.count > 0 && ValidColorant(ids[0]) ? ids[0] : core::StdBlackIndex;
    white_ref = ValidColorant(first) ? core::ClStepConc2Base[first] : 0.0;
  }
  s.white_raw = flop_amounts[0];
  s.white_id = s.white_given ? white_entry : standard;
  double w = s.white_raw;
  if (white_ref != 0.0) w = w * 100.0 / white_ref;
  total += w;
  if (total != 100.0 && total != 0.0) {
    for (int i = 0; i < s.count; ++i) s.conc[i] *= 100.0 / total;
    w *= 100.0 / total;
  }
  if (core::BaseDataInProgress.load(std::memory_order_relaxed) == 0) {
    total = 0.0;
    for (int i = 0; i < s.count; ++i) {
      if (!s.present[i]) continue;
      const float f = core::AmountFactorTables[core::kAbsorption][s.id[i]];
      if (f != 0.0f) s.conc[i] *= f;
      total += s.conc[i];
    }
    if (ValidColorant(s.white_id)) {
      const float f = core::AmountFactorTables[core::kFlopControl][s.white_id];
      if (f != 0.0f) w *= f;
    }
    total += w;
    if (total != 0.0) {
      for (int i = 0; i < s.count; ++i) s.conc[i] *= 100.0 / total;
      w *= 100.0 / total;
    }
  }
  s.white = w;
  s.total = total;

  // The white's constants are level 0 of the standard black's series (every series' level 0
  // is its white reference); without a standard black, the first series of the formula.
  s.white_reference = ValidColorant(core::StdBlackIndex) ? core::StdBlackIndex : -1;
  for (int i = 0; i < s.count && s.white_reference < 0; ++i) {
    if (s.present[i] && core::ClStepShare1[s.id[i]][1] != 0.0) s.white_reference = s.id[i];
  }
  return total != 0.0;
}

// The shared set-up of one prediction, formed in full.
bool PrepareSolid(const GroupedFormula& formula, const core::AngleSpectra& substrate, SolidWorkArea& w) {
  const auto [first_geometry, geometries] = SolidGeometries();
  FormBackground(formula, substrate, w.background, first_geometry, geometries);
  return PrepareAmounts(formula, w.background, w.setup);
}

// At one geometry: the scattering and absorption sums over white and over black; built for
// the widest lanes as OpaqueBands is. In their lane form (`lanes`) each term's division by
// 100 is a multiplication by its factor's hundredth.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void SolidSums(const SolidSetup& s, int g, SolidWorkArea& w, bool lanes) {
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) w.sw[g][b] = w.kw[g][b] = w.sb[g][b] = w.kb[g][b] = 0.0;
  for (int kind = 1; kind <= 2; ++kind) {
    core::Spectrum31& ss = kind == 1 ? w.sw[g] : w.sb[g];
    core::Spectrum31& kk = kind == 1 ? w.kw[g] : w.kb[g];
    for (int i = 0; i < s.count; ++i) {
      if (!s.present[i]) continue;
      // Levels that are not increasing leave the curves untouched; they start at 0.
      for (int b = 0; b < bands; ++b) w.s[b] = w.k[b] = 0.0;
      SolidSeriesCurvesAt(w.s, w.k, s.id[i], g, s.conc[i], kind);
      // Distinct arrays: the band loop may run in vector lanes.
      double* __restrict sum_s = ss.data();
      double* __restrict sum_k = kk.data();
      const double* __restrict cs = w.s.data();
      const double* __restrict ck = w.k.data();
      const double c = s.conc[i];
      if (lanes) {
        const double f = c * 0.01;
        for (int b = 0; b < bands; ++b) {
          sum_s[b] += cs[b] * f;
          sum_k[b] += ck[b] * f;
        }
        continue;
      }
      for (int b = 0; b < bands; ++b) {
        sum_s[b] += cs[b] * c / 100.0;
        sum_k[b] += ck[b] * c / 100.0;
      }
    }
    if (s.white_reference >= 0) {
      const core::Spectrum31& s0 =
          (kind == 1 ? SolidScatterOverWhiteTable : SolidScatterOverBlackTable)[s.white_reference][0][g];
      const core::Spectrum31& k0 =
          (kind == 1 ? SolidAbsorbOverWhiteTable : SolidAbsorbOverBlackTable)[s.white_reference][0][g];
      if (lanes) {
        const double f = s.white * 0.01;
        for (int b = 0; b < bands; ++b) {
          ss[b] += s0[b] * s.back->ratio_s[g][b] * f;
          kk[b] += k0[b] * s.back->ratio_k[g][b] * f;
        }
        continue;
      }
      for (int b = 0; b < bands; ++b) {
        ss[b] += s0[b] * s.white * s.back->ratio_s[g][b] / 100.0;
        kk[b] += k0[b] * s.white * s.back->ratio_k[g][b] / 100.0;
      }
    }
  }
}

// R-infinity of summed constants; a film without scattering reflects nothing.
inline double SolidRInfinity(double k, double s) { return detail::RInfinityOfRatio(s != 0.0 ? k / s : 0.0); }

// The opaque film's reflectance of one band over white and black sums, the substrate at
// `position` between the standard substrates.
inline double OpaqueBand(double kw, double sw, double kb, double sb, double k1, double k2, double position) {
  const double rw = detail::SaundersonAdd(SolidRInfinity(kw, sw), k1, k2);
  const double rb = detail::SaundersonAdd(SolidRInfinity(kb, sb), k1, k2);
  return rb + (rw - rb) * position;
}

// The opaque film's reflectance over the substrate, band by band, over white (kw, sw) and
// black (kb, sb) sums. Built for AVX-512, AVX2 and the baseline processor, chosen once at load
// time: the lanes compute the same values at every width (no fused operations).
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void OpaqueBands(const double* kw, const double* sw, const double* kb, const double* sb, const double* sub,
                 const double* std_w, const double* std_b, double k1, double k2, double* out, int bands) {
  for (int b = 0; b < bands; ++b)
    out[b] = OpaqueBand(kw[b], sw[b], kb[b], sb[b], k1, k2, detail::SubstratePosition(sub[b], std_w[b], std_b[b]));
}

void CopySubstrate(const SolidSetup& s, core::AngleSpectra& result) {
  const auto [first_geometry, geometries] = SolidGeometries();
  const int bands = OpticsBandCount();
  for (int g = first_geometry; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) result[g][b] = s.back->sub[g][b];
}

}  // namespace

void ComputeSolidReflectanceOpaque(const GroupedFormula& formula, core::AngleSpectra& result,
                                   const core::AngleSpectra& substrate) {
  SolidWorkArea& w = detail::ThreadWorkArea<SolidWorkArea>();
  SolidSetup& s = w.setup;
  if (!PrepareSolid(formula, substrate, w)) {
    CopySubstrate(s, result);
    return;
  }
  const auto [first_geometry, geometries] = SolidGeometries();
  const int bands = OpticsBandCount();
  const bool lanes = detail::BandLaneForms();
  const core::AngleSpectra& std_w = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& std_b = ConditionedStdSubstrateSpectraB();
  for (int g = first_geometry; g < geometries; ++g) {
    SolidSums(s, g, w, lanes);
    // SaundersonCorrectSolid(r, g, 1, 1), the geometry's factors formed once.
    double k1, k2;
    detail::SurfaceFactors(g, &k1, &k2);
    OpaqueBands(w.kw[g].data(), w.sw[g].data(), w.kb[g].data(), w.sb[g].data(), s.back->sub[g].data(), std_w[g].data(),
                std_b[g].data(), k1, k2, result[g].data(), bands);
  }
}

void ComputeSolidReflectanceTransparent(const GroupedFormula& formula, core::AngleSpectra& result,
                                        const core::AngleSpectra& substrate) {
  SolidWorkArea& w = detail::ThreadWorkArea<SolidWorkArea>();
  SolidSetup& s = w.setup;
  if (!PrepareSolid(formula, substrate, w)) {
    CopySubstrate(s, result);
    return;
  }
  const double raw_total = s.raw_sum + s.white_raw;
  const auto [first_geometry, geometries] = SolidGeometries();
  const int bands = OpticsBandCount();
  const bool lanes = detail::BandLaneForms();
  const core::AngleSpectra& gw = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& gb = ConditionedStdSubstrateSpectraB();

  // The hiding fraction of the film of the given constants at amount 1 over the substrates.
  auto film_hiding = [&](int g, core::AngleSpectra& out) {
    for (int b = 0; b < bands; ++b) {
      const double sv = w.s1[b] < 0.0 ? 0.0 : w.s1[b];
      const double kv = w.k1[b] < 0.0 ? 0.0 : w.k1[b];
      const double u = LayerReflectanceOverBackground(sv, kv, 1.0, gw[g][b]);
      const double v = LayerReflectanceOverBackground(sv, kv, 1.0, gb[g][b]);
      double f = 1.0, rc = u;  // substrates that cannot be told apart: the film counts as opaque
      HidingFractionFromTwoBackgrounds(u, v, gw[g][b], gb[g][b], &f, &rc);
      out[g][b] = f;
    }
  };
  // The film constants of the mixture at `concentration`, each colorant weighted by `weight(i)`.
  auto film_constants = [&](int g, double concentration, auto weight, double white_weight, bool with_white) {
    for (int b = 0; b < bands; ++b) w.s1[b] = w.k1[b] = 0.0;
    for (int i = 0; i < s.count; ++i) {
      if (!s.present[i] || s.raw[i] == 0.0) continue;
      ColorantCurvesAtConcentrationUnscaled(w.s, w.k, s.id[i], g, concentration, 0);
      const double f = weight(i);
      for (int b = 0; b < bands; ++b) {
        w.s1[b] += w.s[b] * f;
        w.k1[b] += w.k[b] * f;
      }
    }
    if (with_white) {
      ColorantCurvesAtConcentrationUnscaled(w.s, w.k, s.white_id, g, concentration, 1);
      for (int b = 0; b < bands; ++b) {
        w.s1[b] += w.s[b] * white_weight;
        w.k1[b] += w.k[b] * white_weight;
      }
    }
  };

  for (int g = first_geometry; g < geometries; ++g) {
    SolidSums(s, g, w, lanes);
    film_constants(
        g, raw_total, [&](int i) { return s.raw[i] / raw_total; }, s.white_raw / raw_total,
        s.white_raw > 0.0 && s.white_given);
    film_hiding(g, w.e1);
    film_constants(
        g, s.total, [&](int i) { return s.conc[i] / s.total; }, s.white / s.total, s.white > 0.0 && s.white_given);
    film_hiding(g, w.e2);
    double k1, k2;
    detail::SurfaceFactors(g, &k1, &k2);
    for (int b = 0; b < bands; ++b) {
      const double rw = SolidRInfinity(w.kw[g][b], w.sw[g][b]);
      const double rb = SolidRInfinity(w.kb[g][b], w.sb[g][b]);
      double e0 = 1.0, rc = rw;
      HidingFractionFromTwoBackgrounds(rw, rb, gw[g][b], gb[g][b], &e0, &rc);
      // The hiding of the normalised film scaled to the film as formulated; a normalised
      // film that hides nothing gives no scale.
      double h = w.e2[g][b] != 0.0 ? e0 / w.e2[g][b] * w.e1[g][b] : e0;
      if (h > 1.0) h = 1.0;
      const double r_white = detail::SaundersonAdd(rc * h + (1.0 - h) * gw[g][b], k1, k2);
      const double r_black = detail::SaundersonAdd(rc * h + (1.0 - h) * gb[g][b], k1, k2);
      result[g][b] = r_black + (r_white - r_black) * detail::SubstratePosition(s.back->sub[g][b], gw[g][b], gb[g][b]);
    }
  }
}

namespace {

// The segment of a colorant's excess series that holds amount a: the first bracketing
// level, the next one and the fraction between them, or level 0 at fraction 0 without one.
struct ExcessSegment {
  int level = 0, next = 1;
  double u = 0.0;
};

ExcessSegment ExcessSegmentAt(int id, double a) {
  const double* l = core::ClStepShare1[id];
  int top = 0;
  while (top < 6 && l[top + 1] != 0.0) ++top;
  for (int j = 0; j < top; ++j) {
    if (l[j] <= a && a <= l[j + 1]) return {j, j + 1, l[j + 1] != l[j] ? (a - l[j]) / (l[j + 1] - l[j]) : 0.0};
  }
  return {};
}

// The absorption entries that add an excess (`has_term`) and the sum of their amounts as
// passed in.
double ExcessTerms(const GroupedFormula& formula, int count, bool* has_term) {
  double sum_a = 0.0;
  for (int i = 0; i < count; ++i) {
    has_term[i] = ValidColorant(formula.absorption.ids[i]);
    if (has_term[i]) sum_a += formula.absorption.amounts[i];
  }
  return sum_a;
}

// A colorant's excess in one band: the levels' values over white (w0, w1) and over black
// (b0, b1) at fraction u, placed by the substrate's position p, never below 0.
inline double ExcessValue(double w0, double w1, double b0, double b1, double u, double p) {
  const double ew = w0 + u * (w1 - w0);
  const double eb = b0 + u * (b1 - b0);
  const double e = ew * p + (1.0 - p) * eb;
  return e < 0.0 ? 0.0 : e;
}

// The offset of the first top-coat colorant among flop-control entries 0..2, placed by the
// prediction so far.
void AddTopCoatOffset(const GroupedFormula& formula, core::AngleSpectra& result, int first_geometry, int geometries) {
  const std::int32_t* flop_ids = formula.flop_control.ids;
  int top_coat = -1;
  for (int i = 0; i < 3 && top_coat < 0; ++i) {
    if (ValidColorant(flop_ids[i]) && core::FfLayerRole[flop_ids[i]] == 2) top_coat = flop_ids[i];
  }
  if (top_coat < 0) return;
  const int bands = OpticsBandCount();
  const core::AngleSpectra& gw = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& gb = ConditionedStdSubstrateSpectraB();
  for (int g = first_geometry; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double dw = ConditionedFfLevelSpectraW()[top_coat][0][g][b] - ConditionedReferencePanelSpectraW()[g][b];
      const double db = ConditionedFfLevelSpectraB()[top_coat][0][g][b] - ConditionedReferencePanelSpectraB()[g][b];
      double q = db + (dw - db) * detail::SubstratePosition(result[g][b], gw[g][b], gb[g][b]);
      if (q < 0.0) q = 0.0;
      result[g][b] += q;
    }
  }
}

// AddSolidAngleExcess, built for the widest lanes as OpaqueBands is.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void AngleExcess(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& substrate) {
  const std::int32_t* absorption_ids = formula.absorption.ids;
  const double* absorption_amounts = formula.absorption.amounts;
  SolidWorkArea& w = detail::ThreadWorkArea<SolidWorkArea>();
  const auto [first_geometry, geometries] = SolidGeometries();
  const int bands = OpticsBandCount();
  const core::AngleSpectra& gw = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& gb = ConditionedStdSubstrateSpectraB();
  const int count = std::clamp(formula.absorption.count, 0, kGroupEntries);

  // The substrate's place between the white and the black, the same for every colorant.
  core::AngleSpectra& position = w.position;
  for (int g = first_geometry; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      position[g][b] = std::clamp(detail::SubstratePosition(substrate[g][b], gw[g][b], gb[g][b]), 0.0, 1.0);
  // Each colorant's excess, interpolated in its series at its amount as passed in.
  bool has_term[kGroupEntries] = {};
  const double sum_a = ExcessTerms(formula, count, has_term);
  for (int i = 0; i < count; ++i) {
    if (!has_term[i]) continue;
    const int id = absorption_ids[i];
    const ExcessSegment q = ExcessSegmentAt(id, absorption_amounts[i]);
    for (int g = first_geometry; g < geometries; ++g) {
      const double* __restrict w0 = SeriesAngleExcessTables[0][id][q.level][g].data();
      const double* __restrict w1 = SeriesAngleExcessTables[0][id][q.next][g].data();
      const double* __restrict b0 = SeriesAngleExcessTables[1][id][q.level][g].data();
      const double* __restrict b1 = SeriesAngleExcessTables[1][id][q.next][g].data();
      const double* __restrict pos = position[g].data();
      double* __restrict out = w.excess[i][g].data();
      const double u = q.u;
      for (int b = 0; b < bands; ++b) out[b] = ExcessValue(w0[b], w1[b], b0[b], b1[b], u, pos[b]);
    }
  }

  // Summed colorant by colorant over all bands at once, each band in the same order.
  for (int g = first_geometry; g < geometries; ++g) {
    double add[kMaxBands] = {};
    if (sum_a == 0.0) {
      if (count > 0 && has_term[0])
        for (int b = 0; b < bands; ++b) add[b] = w.excess[0][g][b];
    } else {
      for (int i = 0; i < count; ++i) {
        if (!has_term[i]) continue;
        const double* __restrict e = w.excess[i][g].data();
        const double a = absorption_amounts[i];
        for (int b = 0; b < bands; ++b) add[b] += e[b] * a / sum_a;
      }
    }
    for (int b = 0; b < bands; ++b) result[g][b] += add[b];
  }
  AddTopCoatOffset(formula, result, first_geometry, geometries);
}

// Within a reuse scope the trials of a search share what depends on the substrate and the
// white entry alone (the working substrate, its place between the standard substrates, the
// white's ratios and its level-0 terms, the surface factors), and each absorption entry's
// excess at its amount as passed in. Kept by the values they are formed from, compared to the
// bit, and formed by the same operations as the full computation, so that every result is bit
// for bit the one of the full computation.
struct KeptExcess {
  bool kept = false;
  int id = -1;
  double amount = 0.0;
  core::AngleSpectra values;
};

struct KeptSolidSetting {
  std::uint64_t stamp = 0;
  int geometries = 0, bands = 0, white_entry = -1, standard = -1;
  core::AngleSpectra substrate;  // as passed in
  SolidBackground background;
  core::AngleSpectra position;                // the working substrate's, for the opaque bands
  core::AngleSpectra excess_position;         // the substrate's, clamped, for the excess
  core::AngleSpectra k1, k2;                  // every band of a geometry holds the geometry's surface factors
  int white_reference = -2;                   // the series of the white terms; -2 none formed
  core::AngleSpectra white_s[2], white_k[2];  // level 0 times the white ratios, over white and black
  KeptExcess excess[kGroupEntries];
  core::AngleSpectra add;  // the excess sum of one prediction
};

// The setting of a prediction of every geometry in the lane forms within a reuse scope, formed
// again where it was formed from other values; null otherwise.
KeptSolidSetting* KeptSetting(const GroupedFormula& formula, const core::AngleSpectra& substrate) {
  if (only_geometry >= 0 || !detail::BandLaneForms()) return nullptr;
  const std::uint64_t stamp = detail::PredictionReuseStamp();
  if (stamp == 0) return nullptr;
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  const int white_entry = formula.flop_control.ids[0], standard = core::StdTiO2Index;
  KeptSolidSetting& k = detail::ThreadWorkArea<KeptSolidSetting>();
  if (k.stamp == stamp && k.geometries == geometries && k.bands == bands && k.white_entry == white_entry &&
      k.standard == standard && SameRegion(k.substrate, substrate, geometries, bands))
    return &k;
  k.geometries = geometries, k.bands = bands, k.white_entry = white_entry, k.standard = standard;
  CopyRegion(substrate, k.substrate, geometries, bands);
  FormBackground(formula, substrate, k.background, 0, geometries);
  const core::AngleSpectra& gw = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& gb = ConditionedStdSubstrateSpectraB();
  for (int g = 0; g < geometries; ++g) {
    double k1, k2;
    detail::SurfaceFactors(g, &k1, &k2);
    for (int b = 0; b < bands; ++b) {
      k.position[g][b] = detail::SubstratePosition(k.background.sub[g][b], gw[g][b], gb[g][b]);
      k.excess_position[g][b] = std::clamp(detail::SubstratePosition(substrate[g][b], gw[g][b], gb[g][b]), 0.0, 1.0);
      k.k1[g][b] = k1, k.k2[g][b] = k2;
    }
  }
  k.white_reference = -2;
  for (KeptExcess& e : k.excess) e.kept = false;
  k.stamp = stamp;
  return &k;
}

// The white's level-0 constants of series `white_reference` times its ratios.
void KeepWhiteTerms(int white_reference, KeptSolidSetting& k) {
  if (k.white_reference == white_reference) return;
  k.white_reference = white_reference;
  if (white_reference < 0) return;
  for (int side = 0; side < 2; ++side) {
    const core::AngleSpectra& s0 =
        (side == 0 ? SolidScatterOverWhiteTable : SolidScatterOverBlackTable)[white_reference][0];
    const core::AngleSpectra& k0 =
        (side == 0 ? SolidAbsorbOverWhiteTable : SolidAbsorbOverBlackTable)[white_reference][0];
    for (int g = 0; g < k.geometries; ++g)
      for (int b = 0; b < k.bands; ++b) {
        k.white_s[side][g][b] = s0[g][b] * k.background.ratio_s[g][b];
        k.white_k[side][g][b] = k0[g][b] * k.background.ratio_k[g][b];
      }
  }
}

// SolidSums at every geometry at once, in the lane form, from the kept white terms.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void KeptSolidSums(const SolidSetup& s, const KeptSolidSetting& k, SolidWorkArea& w) {
  using detail::EachBand;
  using detail::Flat;
  const int geometries = k.geometries, bands = k.bands;
  SolidSeriesSegment segment[kGroupEntries];
  for (int i = 0; i < s.count; ++i)
    if (s.present[i]) segment[i] = SolidSeriesSegmentAt(s.id[i], s.conc[i]);
  for (int side = 0; side < 2; ++side) {
    double* __restrict ss = Flat(side == 0 ? w.sw : w.sb);
    double* __restrict kk = Flat(side == 0 ? w.kw : w.kb);
    EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { ss[j] = kk[j] = 0.0; });
    for (int i = 0; i < s.count; ++i) {
      if (!s.present[i]) continue;
      const double f = s.conc[i] * 0.01;
      const SolidSeriesSegment q = segment[i];
      if (q.level < 0) {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
          ss[j] += 0.0 * f;
          kk[j] += 0.0 * f;
        });
        continue;
      }
      const core::AngleSpectra* ts = (side == 0 ? SolidScatterOverWhiteTable : SolidScatterOverBlackTable)[s.id[i]];
      const core::AngleSpectra* tk = (side == 0 ? SolidAbsorbOverWhiteTable : SolidAbsorbOverBlackTable)[s.id[i]];
      const double* __restrict s0 = Flat(ts[q.level]);
      const double* __restrict k0 = Flat(tk[q.level]);
      if (!q.blend) {
        EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
          ss[j] += s0[j] * f;
          kk[j] += k0[j] * f;
        });
        continue;
      }
      const double* __restrict s1 = Flat(ts[q.level + 1]);
      const double* __restrict k1 = Flat(tk[q.level + 1]);
      const double u = q.u;
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
        ss[j] += (s0[j] + (s1[j] - s0[j]) * u) * f;
        kk[j] += (k0[j] + (k1[j] - k0[j]) * u) * f;
      });
    }
    if (s.white_reference >= 0) {
      const double* __restrict ws = Flat(k.white_s[side]);
      const double* __restrict wk = Flat(k.white_k[side]);
      const double f = s.white * 0.01;
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA {
        ss[j] += ws[j] * f;
        kk[j] += wk[j] * f;
      });
    }
  }
}

// AngleExcess of every geometry at once from the kept positions, an entry's excess formed
// again only where its colorant or its amount moved.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void KeptAngleExcess(const GroupedFormula& formula, core::AngleSpectra& result, KeptSolidSetting& k) {
  using detail::EachBand;
  using detail::Flat;
  const std::int32_t* ids = formula.absorption.ids;
  const double* amounts = formula.absorption.amounts;
  const int geometries = k.geometries, bands = k.bands;
  const int count = std::clamp(formula.absorption.count, 0, kGroupEntries);
  const double* __restrict pos = Flat(k.excess_position);
  bool has_term[kGroupEntries] = {};
  const double sum_a = ExcessTerms(formula, count, has_term);
  for (int i = 0; i < count; ++i) {
    if (!has_term[i]) continue;
    const int id = ids[i];
    const double a = amounts[i];
    KeptExcess& e = k.excess[i];
    if (e.kept && e.id == id && std::memcmp(&e.amount, &a, sizeof a) == 0) continue;
    const ExcessSegment q = ExcessSegmentAt(id, a);
    const double* __restrict w0 = Flat(SeriesAngleExcessTables[0][id][q.level]);
    const double* __restrict w1 = Flat(SeriesAngleExcessTables[0][id][q.next]);
    const double* __restrict b0 = Flat(SeriesAngleExcessTables[1][id][q.level]);
    const double* __restrict b1 = Flat(SeriesAngleExcessTables[1][id][q.next]);
    double* __restrict out = Flat(e.values);
    const double u = q.u;
    EachBand(geometries, bands,
             [&](int j) ORBANTH_INLINE_LAMBDA { out[j] = ExcessValue(w0[j], w1[j], b0[j], b1[j], u, pos[j]); });
    e.kept = true, e.id = id, e.amount = a;
  }

  // As AngleExcess sums them: colorant by colorant, each band in the same order.
  double* __restrict add = Flat(k.add);
  EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { add[j] = 0.0; });
  if (sum_a == 0.0) {
    if (count > 0 && has_term[0]) {
      const double* __restrict e = Flat(k.excess[0].values);
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { add[j] = e[j]; });
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (!has_term[i]) continue;
      const double* __restrict e = Flat(k.excess[i].values);
      const double a = amounts[i];
      EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { add[j] += e[j] * a / sum_a; });
    }
  }
  double* __restrict r = Flat(result);
  EachBand(geometries, bands, [&](int j) ORBANTH_INLINE_LAMBDA { r[j] += add[j]; });
  AddTopCoatOffset(formula, result, 0, geometries);
}

// OpaqueBands at every geometry at once from the kept positions and surface factors: one run
// of lanes, with one partial block at the end instead of one per geometry.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void KeptOpaqueBands(const SolidWorkArea& w, const KeptSolidSetting& k, core::AngleSpectra& result) {
  using detail::Flat;
  const double* __restrict kw = Flat(w.kw);
  const double* __restrict sw = Flat(w.sw);
  const double* __restrict kb = Flat(w.kb);
  const double* __restrict sb = Flat(w.sb);
  const double* __restrict position = Flat(k.position);
  const double* __restrict k1 = Flat(k.k1);
  const double* __restrict k2 = Flat(k.k2);
  double* __restrict out = Flat(result);
  detail::EachBand(k.geometries, k.bands, [&](int j) ORBANTH_INLINE_LAMBDA {
    out[j] = OpaqueBand(kw[j], sw[j], kb[j], sb[j], k1[j], k2[j], position[j]);
  });
}

// The opaque model and its excess from the kept setting.
void KeptOpaqueReflectance(const GroupedFormula& formula, core::AngleSpectra& result, KeptSolidSetting& k) {
  SolidWorkArea& w = detail::ThreadWorkArea<SolidWorkArea>();
  SolidSetup& s = w.setup;
  if (PrepareAmounts(formula, k.background, s)) {
    KeepWhiteTerms(s.white_reference, k);
    KeptSolidSums(s, k, w);
    KeptOpaqueBands(w, k, result);
  } else {
    CopyRegion(k.background.sub, result, k.geometries, k.bands);
  }
  KeptAngleExcess(formula, result, k);
}

}  // namespace

void AddSolidAngleExcess(const GroupedFormula& formula, core::AngleSpectra& result,
                         const core::AngleSpectra& substrate) {
  AngleExcess(formula, result, substrate);
}

void ComputeSolidReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                             const core::AngleSpectra& substrate) {
  SolidWorkArea& w = detail::ThreadWorkArea<SolidWorkArea>();
  const bool transparent = core::SettingsBlock.SolidTransparencySetting == 1 || detail::CurrentDualCondition() != 0;
  if (!transparent) {
    if (KeptSolidSetting* kept = KeptSetting(formula, substrate)) {
      KeptOpaqueReflectance(formula, result, *kept);
      return;
    }
  }
  // The excess step reads the substrate after the model has written the result, which may
  // share its storage.
  w.substrate = substrate;
  if (transparent) {
    ComputeSolidReflectanceTransparent(formula, result, w.substrate);
  } else {
    ComputeSolidReflectanceOpaque(formula, result, w.substrate);
  }
  AddSolidAngleExcess(formula, result, w.substrate);
}

namespace {

// What one base-layer run of the solid model reads, and its result, as a reuse scope keeps
// them: the absorption entries, flop-control entries 0..2, the substrate as passed in and the
// switches that choose the model.
struct KeptSolidRun {
  std::uint64_t stamp = 0;
  int geometries = 0, bands = 0, count = 0;
  bool transparent = false, base_data = false;
  std::int32_t ids[kGroupEntries] = {}, flop_ids[3] = {};
  double amounts[kGroupEntries] = {}, flop_amounts[3] = {};
  core::AngleSpectra substrate{}, result{};
};
struct KeptSolidRuns {
  KeptSolidRun runs[2];
  int next = 0;  // the run replaced next
};

}  // namespace

void ComputeSolidBaseReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate) {
  const std::uint64_t stamp = detail::PredictionReuseStamp();
  if (stamp == 0 || only_geometry >= 0) {
    ComputeSolidReflectance(formula, result, substrate);
    return;
  }
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  const int count = std::clamp(formula.absorption.count, 0, kGroupEntries);
  const bool transparent = core::SettingsBlock.SolidTransparencySetting == 1 || detail::CurrentDualCondition() != 0;
  const bool base_data = core::BaseDataInProgress.load(std::memory_order_relaxed) != 0;
  const ColorantGroup& a = formula.absorption;
  const ColorantGroup& f = formula.flop_control;
  KeptSolidRuns& kept = detail::ThreadWorkArea<KeptSolidRuns>();
  for (int r = 0; r < 2; ++r) {
    const KeptSolidRun& run = kept.runs[r];
    if (run.stamp != stamp || run.geometries != geometries || run.bands != bands || run.count != count ||
        run.transparent != transparent || run.base_data != base_data ||
        std::memcmp(run.amounts, a.amounts, sizeof(double) * count) != 0 ||
        std::memcmp(run.ids, a.ids, sizeof(std::int32_t) * count) != 0 ||
        std::memcmp(run.flop_amounts, f.amounts, sizeof run.flop_amounts) != 0 ||
        std::memcmp(run.flop_ids, f.ids, sizeof run.flop_ids) != 0 ||
        !SameRegion(run.substrate, substrate, geometries, bands))
      continue;
    CopyRegion(run.result, result, geometries, bands);
    kept.next = 1 - r;
    return;
  }
  // The inputs are taken before the run, which may write a result that is its own substrate.
  KeptSolidRun& run = kept.runs[kept.next];
  run.stamp = 0;
  run.geometries = geometries, run.bands = bands, run.count = count;
  run.transparent = transparent, run.base_data = base_data;
  std::memcpy(run.amounts, a.amounts, sizeof(double) * count);
  std::memcpy(run.ids, a.ids, sizeof(std::int32_t) * count);
  std::memcpy(run.flop_amounts, f.amounts, sizeof run.flop_amounts);
  std::memcpy(run.flop_ids, f.ids, sizeof run.flop_ids);
  CopyRegion(substrate, run.substrate, geometries, bands);
  ComputeSolidReflectance(formula, result, substrate);
  CopyRegion(result, run.result, geometries, bands);
  run.stamp = stamp;
  kept.next = 1 - kept.next;
}

void ComputeSolidReflectanceAtGeometry(const GroupedFormula& formula, core::AngleSpectra& result,
                                       const core::AngleSpectra& substrate, int geometry) {
  struct Only {
    explicit Only(int g) { only_geometry = g; }
    ~Only() { only_geometry = -1; }
  } only(geometry);
  ComputeSolidReflectance(formula, result, substrate);
}

void SimulateSolidReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                              const core::AngleSpectra& substrate) {
  ComputeSolidReflectance(formula, result, substrate);
  if (ReferenceCorrectionOn()) CorrectPredictionByReferences(formula, result, substrate, kReferenceWeighingSolid);
}

}  // namespace engine
