// The band loops may run in vector lanes: each lane computes the scalar formula, and no sum
// over bands is reordered.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "engine/optics/concentration_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/data/tables/colorant_tables.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/level_schemes.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

using detail::LevelSet;

bool ValidColorant(int colorant) { return colorant >= 0 && colorant < core::kColorantSlots; }
bool ValidGeometry(int geometry) { return geometry >= 0 && geometry < kMaxGeometries; }

void ClearCurves(core::Spectrum31& a, core::Spectrum31& b) {
  const int bands = OpticsBandCount();
  for (int i = 0; i < bands; ++i) a[i] = 0.0, b[i] = 0.0;
}

// The Kubelka formula over the white substrate gw: S·X and K·X of a film with R-infinity r
// and optical density d; false (and 0, 0) when the band has no solution.
// ln 0.1 of the double 0.1: exp(d ln 0.1) is 0.1 raised to d.
const double kLogTenth = std::log(0.1);

inline bool KubelkaStep(double r, double d, double gw, double* sx, double* kx) {
  const double t = std::exp(d * kLogTenth);
  const double rw = (1.0 - t) * r + t * gw;
  const double denominator = (r - rw) * (1.0 / r - gw);
  const double ratio = (r - gw) * (1.0 / r - rw) / denominator;
  if (denominator == 0.0 || !(ratio > 0.0)) {
    *sx = 0.0;
    *kx = 0.0;
    return false;
  }
  *sx = std::log(ratio) / (1.0 / r - r);
  *kx = *sx * (1.0 - r) * (1.0 - r) / (2.0 * r);
  return true;
}

// A value above the top level grows with the 0.4th power of its ratio to the top level's.
inline double Compress(double value, double top) {
  const double q = value / top;
  return q > 0.0 ? top * std::pow(q, 0.4) : 0.0;
}

}  // namespace

namespace {

// What a thread keeps of the absorption (selector 0) and flop-control (1) colorants' levels:
// the level set with its top position and the levels' logarithms, formed again only where the
// stored levels changed, so that a plan takes one logarithm (its amount's).
struct KeptLevels {
  bool formed = false;
  std::uint64_t bits[3] = {};
  LevelSet levels;
  detail::LogPosition top;
  double log_l0 = 0, log_l1 = 0;
};
// A colorant's finished curves at one amount, every geometry up to `geometries`.
struct AmountCurves {
  std::uint64_t amount_bits = 0;
  bool quarter = false;
  int geometries = 0, bands = 0;
  core::AngleSpectra sx, kx;
};
// Per colorant: its own amount and its group's total, four times over. A search rescales every
// amount to the total at each trial, and its steps come back to amounts of trials before the
// last two (fewer entries form those curves again).
inline constexpr int kAmountsKept = 8;

struct KeptCurves {
  KeptLevels levels[2][core::kColorantSlots];
  // The curves of a colorant's last amounts, the oldest replaced first.
  std::uint64_t amounts_stamp[2][core::kColorantSlots] = {};
  int amounts_next[2][core::kColorantSlots] = {};
  int amounts_last[2][core::kColorantSlots] = {};  // the entry handed out last, which the next one keeps
  AmountCurves* amounts[2][core::kColorantSlots] = {};
  std::vector<std::unique_ptr<AmountCurves[]>> amounts_store;
  std::uint64_t amounts_store_stamp = 0;
  std::size_t amounts_store_used = 0;
  std::uint64_t set_stamp[2][core::kColorantSlots] = {};
  int set_blocks[2][core::kColorantSlots] = {};  // the geometries prepared
  detail::KubelkaLaneSet* sets[2][core::kColorantSlots] = {};
  std::vector<std::unique_ptr<detail::KubelkaLaneSet>> store;
  std::uint64_t store_stamp = 0;
  std::size_t store_used = 0;
};

KeptCurves& Kept() { return detail::ThreadWorkArea<KeptCurves>(); }

double TopLevel(const LevelSet& levels) {
  double top = levels.L0;
  if (levels.L1 != 0.0 && levels.L2 == 0.0) top = levels.L1;
  if (levels.L1 != 0.0 && levels.L2 != 0.0) top = levels.L2;
  if (levels.L0 == 0.0) top = 100.0;
  return top;
}

// The rows of the Kubelka lanes, every geometry as the tables hold them: R-infinity at the
// three levels, density at the three levels, the white substrate.
void RowsOf(int colorant, int selector, const double* rows[7]) {
  const core::AngleSpectra* ri =
      selector == 0 ? AbsorptionRInfinityTable[colorant] : FlopControlRInfinityTable[colorant];
  const core::AngleSpectra* de = selector == 0 ? AbsorptionDensityTable[colorant] : FlopControlDensityTable[colorant];
  rows[0] = ri[0][0].data(), rows[1] = ri[1][0].data(), rows[2] = ri[2][0].data();
  rows[3] = de[0][0].data(), rows[4] = de[1][0].data(), rows[5] = de[2][0].data();
  rows[6] = ConditionedStdSubstrateSpectraW()[0].data();
}

static_assert(detail::kLaneBlocks == kMaxGeometries && detail::kCurveStride == kMaxBands);
static_assert(sizeof(core::AngleSpectra) == sizeof(double) * kMaxGeometries * kMaxBands);

// The kernels compute each lane on its own, so that `geometries` blocks of lanes take the
// curves of `geometries` geometries at the curves' stride, as the tables and the kept curves
// hold them: each row one copy in, the curves written where they are kept, no copy out. The
// spare lanes at the end (one a geometry) repeat the last band.
// Only the rows `read` names beyond r0, d0 and gw.
void LoadRows(int colorant, int selector, int geometries, detail::KubelkaLaneSet& set,
              detail::KubelkaRowsRead read = {}) {
  const double* rows[7];
  RowsOf(colorant, selector, rows);
  double* targets[7] = {set.r0, set.r1, set.r2, set.d0, set.d1, set.d2, set.gw};
  const bool wanted[7] = {true, read.middle, read.upper, true, read.middle, read.upper, true};
  const int bands = geometries * kMaxBands, lanes = geometries * detail::kLanes;
  for (int row = 0; row < 7; ++row) {
    if (!wanted[row]) continue;
    std::memcpy(targets[row], rows[row], bands * sizeof(double));
    for (int i = bands; i < lanes; ++i) targets[row][i] = rows[row][bands - 1];
  }
}

// Whether the lanes of `geometries` geometries fit in one geometry array, spare lanes and all.
bool LanesFit(int geometries) { return geometries * detail::kLanes <= kMaxGeometries * kMaxBands; }

// The colorant's prepared lanes of geometries 0..blocks-1 (at least), kept for the scope.
const detail::KubelkaLaneSet& KeptLaneSet(const detail::ColorantCurvePlan& plan, int blocks, std::uint64_t stamp) {
  KeptCurves& kept = Kept();
  std::uint64_t& set_stamp = kept.set_stamp[plan.selector][plan.colorant];
  int& prepared = kept.set_blocks[plan.selector][plan.colorant];
  detail::KubelkaLaneSet*& set = kept.sets[plan.selector][plan.colorant];
  if (set_stamp == stamp && prepared >= blocks) return *set;
  if (kept.store_stamp != stamp) kept.store_stamp = stamp, kept.store_used = 0;
  if (set_stamp != stamp) {
    if (kept.store_used == kept.store.size()) kept.store.push_back(std::make_unique<detail::KubelkaLaneSet>());
    set = kept.store[kept.store_used++].get();
  }
  LoadRows(plan.colorant, plan.selector, blocks, *set);
  detail::PrepareKubelkaLaneSet(plan.levels, plan.selector, plan.top, *set, blocks);
  set_stamp = stamp;
  prepared = blocks;
  return *set;
}

// The first band's repair and the quarter scale of the curves of `geometries` geometries
// (kMaxBands apart), in place: the repaired first bands are formed from the unscaled values.
void FinishCurves(const detail::ColorantCurvePlan& plan, double* __restrict sx, double* __restrict kx, int geometries) {
  const int bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g) {
    double* __restrict s = sx + g * kMaxBands;
    double* __restrict k = kx + g * kMaxBands;
    // A first band without solution is extrapolated from its neighbours, tested on S·X only.
    if (bands >= 3) {
      double s0 = s[0], s1 = s[1], k0 = k[0], k1 = k[1];
      const double s2 = s[2], k2 = k[2];
      if (s0 == 0.0 && s1 != 0.0 && s2 != 0.0) {
        s0 = 2.0 * s1 - s2;
        k0 = 2.0 * k1 - k2;
      }
      if (s0 != 0.0 && s1 == 0.0 && s2 != 0.0) {
        s1 = (s0 + s2) / 2.0;
        k1 = (k0 + k2) / 2.0;
      }
      s[0] = s0, s[1] = s1, k[0] = k0, k[1] = k1;
    }
  }
  if (!plan.quarter) return;
  // With every band the geometries' curves lie end to end: one run of lanes.
  const int runs = bands == kMaxBands ? 1 : geometries, run = bands == kMaxBands ? geometries * kMaxBands : bands;
  for (int g = 0; g < runs; ++g) {
    double* __restrict s = sx + g * kMaxBands;
    double* __restrict k = kx + g * kMaxBands;
    for (int b = 0; b < run; ++b) s[b] *= 0.25, k[b] *= 0.25;
  }
}

std::uint64_t BitsOf(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Completes the entry of the plan's curves at `geometries` geometries, whose lanes the kernel
// wrote into the entry where they fit (`direct`), else into s_lanes and k_lanes.
void CompleteEntry(const detail::ColorantCurvePlan& plan, const double* s_lanes, const double* k_lanes, bool direct,
                   int geometries, AmountCurves& e) {
  if (!direct) {
    std::memcpy(e.sx[0].data(), s_lanes, geometries * kMaxBands * sizeof(double));
    std::memcpy(e.kx[0].data(), k_lanes, geometries * kMaxBands * sizeof(double));
  }
  FinishCurves(plan, e.sx[0].data(), e.kx[0].data(), geometries);
  e.amount_bits = BitsOf(plan.at.c);
  e.quarter = plan.quarter;
  e.bands = OpticsBandCount();
  e.geometries = geometries;
}

// The plan's curves at geometries 0..needed-1 (at least), kept for the scope: the colorant's
// curves at the same amount come back to the bit, so a colorant whose amount did not move
// is not computed again.
const AmountCurves& KeptAmountCurves(const detail::ColorantCurvePlan& plan, int needed, std::uint64_t stamp) {
  KeptCurves& kept = Kept();
  const int s = plan.selector, c = plan.colorant;
  const int bands = OpticsBandCount();
  const std::uint64_t bits = BitsOf(plan.at.c);
  AmountCurves*& entries = kept.amounts[s][c];
  if (kept.amounts_stamp[s][c] == stamp) {
    for (int k = 0; k < kAmountsKept; ++k) {
      const AmountCurves& e = entries[k];
      if (e.geometries >= needed && e.amount_bits == bits && e.quarter == plan.quarter && e.bands == bands) {
        kept.amounts_last[s][c] = k;
        return e;
      }
    }
  } else {
    if (kept.amounts_store_stamp != stamp) kept.amounts_store_stamp = stamp, kept.amounts_store_used = 0;
    if (kept.amounts_store_used == kept.amounts_store.size())
      kept.amounts_store.push_back(std::make_unique<AmountCurves[]>(kAmountsKept));
    entries = kept.amounts_store[kept.amounts_store_used++].get();
    for (int k = 0; k < kAmountsKept; ++k) entries[k].geometries = 0;
    kept.amounts_next[s][c] = 0;
    kept.amounts_last[s][c] = -1;
    kept.amounts_stamp[s][c] = stamp;
  }
  // A caller may still hold the entry handed out last (an entry's own curves while it asks
  // for those at its group's total): that one is not replaced.
  int& next = kept.amounts_next[s][c];
  if (next == kept.amounts_last[s][c]) next = (next + 1) % kAmountsKept;
  AmountCurves& e = entries[next];
  kept.amounts_last[s][c] = next;
  next = (next + 1) % kAmountsKept;
  const int geometries = std::max(OpticsGeometryCount(), needed);
  // Every geometry through the lanes at once, into the entry where its lanes fit.
  alignas(64) double s_lanes[detail::kSetLanes], k_lanes[detail::kSetLanes];
  const bool direct = LanesFit(geometries);
  detail::KubelkaCurvePreparedLaneSet(plan.levels, plan.selector, plan.at, plan.top,
                                      KeptLaneSet(plan, geometries, stamp), 0, geometries,
                                      direct ? e.sx[0].data() : s_lanes, direct ? e.kx[0].data() : k_lanes);
  CompleteEntry(plan, s_lanes, k_lanes, direct, geometries, e);
  return e;
}

}  // namespace

detail::ColorantCurvePlan detail::PlanColorantCurves(int colorant, double c, int selector, bool quarter) {
  ColorantCurvePlan plan;
  if (!ValidColorant(colorant) || (selector != 0 && selector != 1)) return plan;
  plan.colorant = colorant;
  plan.selector = selector;
  plan.quarter = quarter;
  const double* l = selector == 0 ? core::ClLevelConc[colorant] : core::FfLevelConc[colorant];
  if (PredictionReuseStamp() == 0 && !BandLaneForms()) {
    // The reference kernels' form, every logarithm taken again.
    plan.levels = MakeLevelSet(l[0], l[1], l[2]);
    plan.at = MakeLogPosition(plan.levels, c);
    plan.top = MakeLogPosition(plan.levels, TopLevel(plan.levels));
    return plan;
  }
  const std::uint64_t bits[3] = {BitsOf(l[0]), BitsOf(l[1]), BitsOf(l[2])};
  KeptLevels& kept = Kept().levels[selector][colorant];
  if (!kept.formed || kept.bits[0] != bits[0] || kept.bits[1] != bits[1] || kept.bits[2] != bits[2]) {
    kept.levels = detail::MakeLevelSet(l[0], l[1], l[2]);
    kept.top = detail::MakeLogPosition(kept.levels, TopLevel(kept.levels));
    kept.log_l0 = std::log(kept.levels.L0);
    kept.log_l1 = std::log(kept.levels.L1);
    std::memcpy(kept.bits, bits, sizeof bits);
    kept.formed = true;
  }
  plan.levels = kept.levels;
  plan.top = kept.top;
  plan.at = MakeLogPosition(kept.levels, c, kept.log_l0, kept.log_l1);
  return plan;
}

void detail::ColorantCurvesFromPlan(const ColorantCurvePlan& plan, int geometry, core::Spectrum31& sx,
                                    core::Spectrum31& kx) {
  if (plan.colorant < 0 || !ValidGeometry(geometry)) {
    ClearCurves(sx, kx);
    return;
  }
  if (const std::uint64_t stamp = PredictionReuseStamp(); stamp != 0) {
    const AmountCurves& kept = KeptAmountCurves(plan, geometry + 1, stamp);
    const int bands = OpticsBandCount();
    for (int b = 0; b < bands; ++b) sx[b] = kept.sx[geometry][b], kx[b] = kept.kx[geometry][b];
    return;
  }
  alignas(64) double s_lanes[detail::kLanes], k_lanes[detail::kLanes];
  alignas(64) double lanes[7][detail::kLanes];
  const double* rows[7];
  RowsOf(plan.colorant, plan.selector, rows);
  for (int row = 0; row < 7; ++row) {
    // The bands in vector lanes; the spare lane repeats the last band.
    const double* curve = rows[row] + geometry * kMaxBands;
    std::memcpy(lanes[row], curve, kMaxBands * sizeof(double));
    lanes[row][kMaxBands] = curve[kMaxBands - 1];
  }
  detail::KubelkaCurveLanes(plan.levels, plan.selector, plan.at, plan.top, lanes[0], lanes[1], lanes[2], lanes[3],
                            lanes[4], lanes[5], lanes[6], s_lanes, k_lanes);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) sx[b] = s_lanes[b], kx[b] = k_lanes[b];
  FinishCurves(plan, sx.data(), kx.data(), 1);
}

namespace {

// Outside a reuse scope, where the lane forms run: the curves of the last two amounts a
// thread asked for, and the lanes they were computed in.
struct LooseCurves {
  detail::KubelkaLaneSet set;
  AmountCurves curves[2];
  int next = 0;
};

// The curves of `count` plans (one, or two of one colorant) at geometries 0..geometries-1,
// every geometry and both amounts through the lanes at once, into the thread's loose curves.
void LooseAmountCurves(const detail::ColorantCurvePlan* plans, int count, int geometries, const AmountCurves** out) {
  LooseCurves& loose = detail::ThreadWorkArea<LooseCurves>();
  const detail::ColorantCurvePlan& plan = plans[0];
  const detail::LogPosition at[2] = {plans[0].at, plans[count - 1].at};
  LoadRows(plan.colorant, plan.selector, geometries, loose.set,
           detail::KubelkaCurvesRowsRead(plan.levels, at, count, plan.top));
  AmountCurves* entries[2] = {&loose.curves[loose.next], &loose.curves[loose.next ^ 1]};
  alignas(64) double s_lanes[2][detail::kSetLanes], k_lanes[2][detail::kSetLanes];
  const bool direct = LanesFit(geometries);
  double* const sx[2] = {direct ? entries[0]->sx[0].data() : s_lanes[0],
                         direct ? entries[1]->sx[0].data() : s_lanes[1]};
  double* const kx[2] = {direct ? entries[0]->kx[0].data() : k_lanes[0],
                         direct ? entries[1]->kx[0].data() : k_lanes[1]};
  detail::KubelkaCurvesLaneSet(plan.levels, plan.selector, at, count, plan.top, loose.set, geometries, sx, kx);
  for (int a = 0; a < count; ++a) {
    AmountCurves& e = *entries[a];
    loose.next ^= 1;
    CompleteEntry(plans[a], s_lanes[a], k_lanes[a], direct, geometries, e);
    out[a] = &e;
  }
}

// Where KeptColorantCurves answers: false for no usable colorant, a geometry count out of
// range, or outside a scope under the reference forms.
bool CurvesAnswered(const detail::ColorantCurvePlan& plan, int geometries, std::uint64_t stamp) {
  if (plan.colorant < 0 || geometries <= 0 || geometries > kMaxGeometries) return false;
  return stamp != 0 || detail::BandLaneForms();
}

}  // namespace

bool detail::KeptColorantCurves(const ColorantCurvePlan& plan, int geometries, const core::AngleSpectra** sx,
                                const core::AngleSpectra** kx) {
  const std::uint64_t stamp = PredictionReuseStamp();
  if (!CurvesAnswered(plan, geometries, stamp)) return false;
  const AmountCurves* curves;
  if (stamp != 0) {
    curves = &KeptAmountCurves(plan, geometries, stamp);
  } else {
    LooseAmountCurves(&plan, 1, geometries, &curves);
  }
  *sx = &curves->sx;
  *kx = &curves->kx;
  return true;
}

bool detail::KeptColorantCurvePair(const ColorantCurvePlan& first, const ColorantCurvePlan& second, int geometries,
                                   const core::AngleSpectra** first_sx, const core::AngleSpectra** first_kx,
                                   const core::AngleSpectra** second_sx, const core::AngleSpectra** second_kx) {
  const std::uint64_t stamp = PredictionReuseStamp();
  if (!CurvesAnswered(first, geometries, stamp) || second.colorant != first.colorant ||
      second.selector != first.selector)
    return false;
  const AmountCurves* curves[2];
  if (stamp != 0) {
    curves[0] = &KeptAmountCurves(first, geometries, stamp);
    curves[1] = &KeptAmountCurves(second, geometries, stamp);
  } else {
    const ColorantCurvePlan plans[2] = {first, second};
    LooseAmountCurves(plans, 2, geometries, curves);
  }
  *first_sx = &curves[0]->sx, *first_kx = &curves[0]->kx;
  *second_sx = &curves[1]->sx, *second_kx = &curves[1]->kx;
  return true;
}

void ColorantCurvesAtConcentration(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double c,
                                   int selector) {
  detail::ColorantCurvesFromPlan(detail::PlanColorantCurves(colorant, c, selector, selector == 1), geometry, sx, kx);
}

void ColorantCurvesAtConcentrationUnscaled(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                           double c, int selector) {
  detail::ColorantCurvesFromPlan(detail::PlanColorantCurves(colorant, c, selector, false), geometry, sx, kx);
}

SolidSeriesSegment SolidSeriesSegmentAt(int colorant, double c) {
  const double* conc = core::ClStepShare1[colorant];
  int top = 0;
  for (int i = 1; i <= 6; ++i) {
    if (conc[i] > 0.0 && (top == 0 || conc[i] > conc[top])) top = i;
  }
  if (top == 0) return {-1, false, true, 0.0};
  double percent[7] = {};
  for (int i = 1; i <= top; ++i) percent[i] = conc[i] / conc[top] * 100.0;
  const double p = c / conc[top] * 100.0;
  if (p <= percent[1]) return {1, false, false, 0.0};
  // The nodes are levels 1..top-1; the top level only sets the percent scale.
  if (top == 1 || p > percent[top - 1]) return {top - 1, false, false, 0.0};
  for (int i = 1; i <= top - 2; ++i) {
    if (percent[i] < p && p <= percent[i + 1])
      return {i, true, false, (p - percent[i]) / (percent[i + 1] - percent[i])};
  }
  return {};
}

void SolidSeriesCurvesAt(core::Spectrum31& s, core::Spectrum31& k, int colorant, int geometry, double c, int kind) {
  if (kind < 0 || kind > 2) return;
  if (!ValidColorant(colorant) || !ValidGeometry(geometry)) {
    ClearCurves(s, k);
    return;
  }
  const core::AngleSpectra* ts = kind == 0   ? SolidScatterTable[colorant]
                                 : kind == 1 ? SolidScatterOverWhiteTable[colorant]
                                             : SolidScatterOverBlackTable[colorant];
  const core::AngleSpectra* tk = kind == 0   ? SolidAbsorbTable[colorant]
                                 : kind == 1 ? SolidAbsorbOverWhiteTable[colorant]
                                             : SolidAbsorbOverBlackTable[colorant];
  const SolidSeriesSegment q = SolidSeriesSegmentAt(colorant, c);
  if (q.empty) {
    ClearCurves(s, k);
    return;
  }
  if (q.level < 0) return;
  const int bands = OpticsBandCount();
  double* __restrict out_s = s.data();
  double* __restrict out_k = k.data();
  const double* __restrict s0 = ts[q.level][geometry].data();
  const double* __restrict k0 = tk[q.level][geometry].data();
  if (!q.blend) {
    for (int b = 0; b < bands; ++b) {
      out_s[b] = s0[b];
      out_k[b] = k0[b];
    }
    return;
  }
  const double u = q.u;
  const double* __restrict s1 = ts[q.level + 1][geometry].data();
  const double* __restrict k1 = tk[q.level + 1][geometry].data();
  for (int b = 0; b < bands; ++b) {
    out_s[b] = s0[b] + (s1[b] - s0[b]) * u;
    out_k[b] = k0[b] + (k1[b] - k0[b]) * u;
  }
}

void PearlCurvesAtConcentration(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double c,
                                int category) {
  if (category != 1 || !ValidColorant(colorant) || !ValidGeometry(geometry)) {
    ClearCurves(sx, kx);
    return;
  }
  const double lp0 = core::EpEbConc[colorant][0] / 100.0;
  const double lp1 = core::EpEbConc[colorant][2] / 100.0;
  const double x = c / 100.0;
  const double log_levels = std::log(lp0 / lp1);
  const int bands = OpticsBandCount();
  auto power_law = [&](double v0, double v1) {
    if (v1 == 0.0) return 0.0;
    const double q = std::log(v0 / v1) / log_levels;
    return v0 * std::pow(x / lp0, q);
  };
  for (int b = 0; b < bands; ++b) {
    sx[b] = power_law(PearlScatterTable[colorant][0][geometry][b], PearlScatterTable[colorant][1][geometry][b]);
    kx[b] = power_law(PearlAbsorbTable[colorant][0][geometry][b], PearlAbsorbTable[colorant][1][geometry][b]);
  }
}

double ColorantConstantAtBandTwoLevel(int colorant, int geometry, int band, double c, int selector) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry) || band < 0 || band >= kMaxBands ||
      (selector != 0 && selector != 1)) {
    return 0.0;
  }
  const double* l = selector == 0 ? core::ClLevelConc[colorant] : core::FfLevelConc[colorant];
  const double l0 = l[0], l1 = l[1];
  const core::AngleSpectra* ri =
      selector == 0 ? AbsorptionRInfinityTable[colorant] : FlopControlRInfinityTable[colorant];
  const double y0 = ri[0][geometry][band], y1 = ri[1][geometry][band];
  double v = 10.0 * core::ClLevelConc[colorant][0];
  if (v > 80.0) v = 100.0;
  if (core::ClLevelConc[colorant][1] > v) v = core::ClLevelConc[colorant][1];
  if (l1 == 0.0) return y0;
  const double m = (y0 + y1) / 2.0;
  const double a = 0.2 * y0 + 0.8 * m;
  const double b = 0.2 * y1 + 0.8 * m;
  const double k = (a - b) / ((l0 - v) * (l0 - v) - (l1 - v) * (l1 - v));
  return a - k * (l0 - v) * (l0 - v) + k * (c - v) * (c - v);
}

double ColorantAbsorbanceAtBandTwoLevel(int colorant, int geometry, int band, double c, int selector) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry) || band < 0 || band >= kMaxBands ||
      (selector != 0 && selector != 1)) {
    return 0.0;
  }
  const double* l = selector == 0 ? core::ClLevelConc[colorant] : core::FfLevelConc[colorant];
  const double l0 = l[0], l1 = l[1];
  const core::AngleSpectra* de = selector == 0 ? AbsorptionDensityTable[colorant] : FlopControlDensityTable[colorant];
  const double y0 = de[0][geometry][band], y1 = de[1][geometry][band];
  double r;
  if (l1 == 0.0) {
    r = y0 * c / l0;
  } else {
    const double slope = ((y0 + y1) / 2.0) / ((l0 + l1) / 2.0);
    const double a = 0.3 * y0 + 0.7 * slope * l0;
    const double b = 0.3 * y1 + 0.7 * slope * l1;
    const double q = std::log(b / a) / std::log(l1 / l0);
    // A pulled density that is not positive has no power law through it; the straight line
    // through the mean keeps a non-number out of the constants built from this value.
    r = (a > 0.0 && b > 0.0) ? a / std::pow(l0, q) * std::pow(c, q) : slope * c;
  }
  return r > 15.0 ? 15.0 : r;
}

void ColorantCurvesAtConcentrationProfile(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                          double c, const core::Spectrum31& profile, int selector) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry) || (selector != 0 && selector != 1)) {
    ClearCurves(sx, kx);
    return;
  }
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    const double cb = c * profile[b];
    KubelkaStep(ColorantConstantAtBandTwoLevel(colorant, geometry, b, cb, selector),
                ColorantAbsorbanceAtBandTwoLevel(colorant, geometry, b, cb, selector),
                ConditionedStdSubstrateSpectraW()[geometry][b], &sx[b], &kx[b]);
  }
}

void ColorantCurvesByLevels(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double c,
                            int selector) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry) || (selector != 0 && selector != 1)) {
    ClearCurves(sx, kx);
    return;
  }
  const double* l = selector == 0 ? core::ClLevelConc[colorant] : core::FfLevelConc[colorant];
  const double l0 = l[0], l1 = l[1], l2 = selector == 1 ? 0.0 : l[2];
  const core::AngleSpectra* ts = selector == 0 ? AbsorptionScatterTable[colorant] : FlopControlScatterTable[colorant];
  const core::AngleSpectra* tk = selector == 0 ? AbsorptionAbsorbTable[colorant] : FlopControlAbsorbTable[colorant];
  const double scale = c / 100.0 * (selector == 1 ? 0.25 : 1.0);
  const int bands = OpticsBandCount();
  auto value = [&](const core::AngleSpectra* t, int b) {
    const double y0 = t[0][geometry][b], y1 = t[1][geometry][b], y2 = t[2][geometry][b];
    if (l1 == 0.0 || c < l0) return y0;
    if (c < l1) return detail::Line(l0, y0, l1, y1, c);
    if (l2 == 0.0) return y1;
    if (c < l2) return detail::Line(l1, y1, l2, y2, c);
    return y2;
  };
  for (int b = 0; b < bands; ++b) {
    sx[b] = value(ts, b) * scale;
    kx[b] = value(tk, b) * scale;
  }
}

void ColorantCurvesAtConcentrationSmooth(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                         double c, int selector) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry) || (selector != 0 && selector != 1)) {
    ClearCurves(sx, kx);
    return;
  }
  const double l1 = (selector == 0 ? core::ClLevelConc[colorant] : core::FfLevelConc[colorant])[1];
  core::Spectrum31 r{}, d{}, rt{}, dt{};
  ColorantConstantCurve(r, colorant, geometry, c, selector);
  ColorantAbsorbanceCurve(d, colorant, geometry, c, selector);
  const bool above = l1 != 0.0 && c > l1;
  if (above) {
    ColorantConstantCurve(rt, colorant, geometry, l1, selector);
    ColorantAbsorbanceCurve(dt, colorant, geometry, l1, selector);
  }
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    const double gw = ConditionedStdSubstrateSpectraW()[geometry][b];
    double s, k;
    if (!KubelkaStep(r[b], d[b], gw, &s, &k)) {
      sx[b] = 0.0, kx[b] = 0.0;
      continue;
    }
    if (above) {
      double st, kt;
      if (KubelkaStep(rt[b], dt[b], gw, &st, &kt)) {
        s = Compress(s, st);
        k = Compress(k, kt);
      } else {
        s = 0.0, k = 0.0;
      }
    }
    sx[b] = s;
    kx[b] = k;
  }
}

void ClearLayerMixCurves(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double c, double d,
                         int mode) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry) || mode < 0 || mode > 2) return;
  const int bands = OpticsBandCount();
  const double l0 = core::ClLevelConc[colorant][0];
  const double l1 = core::ClLevelConc[colorant][1];
  const core::Spectrum31& clear_s = ClearLayerScatterTable[geometry];
  const core::Spectrum31& clear_k = ClearLayerAbsorbTable[geometry];
  if (mode == 2) {
    for (int b = 0; b < bands; ++b) {
      sx[b] = c / 100.0 * AbsorptionScatterTable[colorant][0][geometry][b] + (1.0 - c / 100.0) * clear_s[b];
      kx[b] = c / 100.0 * AbsorptionAbsorbTable[colorant][0][geometry][b] + (1.0 - c / 100.0) * clear_k[b];
    }
    return;
  }
  if (mode == 1) {
    auto value = [&](const core::AngleSpectra* t, int b) {
      const double y0 = t[0][geometry][b] * l0 / 100.0;
      const double y1 = t[1][geometry][b] * l1 / 100.0;
      double v = c < l0 ? y0 * c / l0 : detail::Line(l0, y0, l1, y1, c);
      if (0.98 * y0 / l0 > (y1 - y0) / (l1 - l0)) {
        // Saturating colorants follow the hyperbola through the origin and both levels.
        const double c0 = (y1 - y0) * l0 * l1 / (y1 * l0 - y0 * l1);
        const double bh = y0 / (1.0 / (l0 - c0) + 1.0 / c0);
        const double h = bh / c0 + bh / (c - c0);
        v = 0.4 * h + 0.6 * v;
      }
      if (c > l1) v *= 1.0 - 0.2 * (c - l1) / (3.0 * l1);
      return v;
    };
    for (int b = 0; b < bands; ++b) {
      sx[b] = value(AbsorptionScatterTable[colorant], b);
      kx[b] = value(AbsorptionAbsorbTable[colorant], b);
    }
    return;
  }
  // Mode 0: the hyperbola through (0, C), (L0, V0) and (L1, V1) of the solid constants,
  // read at the mixture concentration d, gives the colorant's own value.
  auto mix_curve = [&](core::Spectrum31& out, const core::Spectrum31& clear, const core::AngleSpectra* solid) {
    double shift = 0.0;
    for (int b = 0; b < bands; ++b) shift = b == 0 ? clear[b] : std::fmin(shift, clear[b]);
    if (shift > 0.0) shift = 0.0;
    for (int b = 0; b < bands; ++b) {
      const double v0 = solid[0][geometry][b], v1 = solid[1][geometry][b];
      if (!(v1 > v0)) continue;
      const double cc = clear[b] + shift, w0 = v0 + shift, w1 = v1 + shift;
      const double a = (l1 - l0) / l0 * (w0 - cc) / (w1 - w0);
      const double bh = w1 * a;
      const double mix = (bh * d + (l1 - d) * cc) / (a * d + l1 - d) - shift;
      const double own = (mix - (1.0 - d / 100.0) * clear[b]) / (d / 100.0);
      out[b] = c / 100.0 * own + (1.0 - c / 100.0) * clear[b];
    }
  };
  mix_curve(sx, clear_s, SolidScatterTable[colorant]);
  mix_curve(kx, clear_k, SolidAbsorbTable[colorant]);
}

void ColorantCurvesLevelBlend(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double c) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry)) {
    ClearCurves(sx, kx);
    return;
  }
  double x = c / 100.0;
  const double l1 = core::ClLevelConc[colorant][1] / 100.0;
  if (x > l1) x = l1 * std::pow(x / l1, 0.5);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    sx[b] = x * AbsorptionScatterTable[colorant][1][geometry][b] +
            (1.0 - x) * AbsorptionScatterTable[colorant][0][geometry][b];
    kx[b] = x * AbsorptionAbsorbTable[colorant][1][geometry][b] +
            (1.0 - x) * AbsorptionAbsorbTable[colorant][0][geometry][b];
  }
}

void FlopControlCurvesByGeometry(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double c) {
  if (!ValidColorant(colorant) || !ValidGeometry(geometry)) {
    ClearCurves(sx, kx);
    return;
  }
  static constexpr double kBelow[5] = {0.96, 0.93, 0.92, 0.85, 0.8};
  static constexpr double kAbove[5] = {0.46, 0.48, 0.53, 0.55, 0.6};
  double x = c / 100.0;
  const double level = core::FfLevelConc[colorant][0] / 100.0;
  if (geometry < 5) x = level * std::pow(x / level, x <= level ? kBelow[geometry] : kAbove[geometry]);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    sx[b] = x * FlopControlScatterTable[colorant][0][geometry][b];
    kx[b] = x * FlopControlAbsorbTable[colorant][0][geometry][b];
  }
}

}  // namespace engine
