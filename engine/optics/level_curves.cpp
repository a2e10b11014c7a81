// The band loops may run in vector lanes: each lane computes the scalar formula.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "engine/optics/level_curves.h"

#include "core/data/tables/colorant_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/level_schemes.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

using detail::LevelSet;
using detail::Line;

// Empty formula entries carry the colorant id -1. These checks run before any table is indexed,
// and the public functions answer a failed one with 0.
bool ValidColorant(int colorant) { return colorant >= 0 && colorant < core::kColorantSlots; }
bool ValidGeometry(int geometry) { return geometry >= 0 && geometry < kMaxGeometries; }

// Clears only the bands in use; entries past OpticsBandCount keep what they held.
void ClearCurve(core::Spectrum31& curve) {
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) curve[b] = 0.0;
}

// The level concentrations of the R-infinity and density schemes.
LevelSet SelectorLevels(int colorant, int selector) {
  // Selector 0 pairs ClLevelConc with the absorption tables and selector 1 pairs FfLevelConc with
  // the flop-control ones. RInfinityLevels and DensityLevels have to choose the same way, since
  // the concentration of level i belongs with table i.
  const double* l = selector == 0 ? core::ClLevelConc[colorant] : core::FfLevelConc[colorant];
  return detail::MakeLevelSet(l[0], l[1], l[2]);
}

const core::AngleSpectra* RInfinityLevels(int colorant, int selector) {
  return selector == 0 ? AbsorptionRInfinityTable[colorant] : FlopControlRInfinityTable[colorant];
}

const core::AngleSpectra* DensityLevels(int colorant, int selector) {
  return selector == 0 ? AbsorptionDensityTable[colorant] : FlopControlDensityTable[colorant];
}

const double* EffectLevels(int colorant, int category) {
  return category == 0 ? core::EmLevelConc[colorant] : core::EpLevelConc[colorant];
}

// Serves both the selector of the absorption and flop-control curves and the category of the
// effect colorants, as both allow only 0 and 1. EffectLevels and the table choices take any
// category but 0 as pearl, so this check has to come first.
bool ValidArguments(int colorant, int geometry, int selector) {
  return ValidColorant(colorant) && ValidGeometry(geometry) && (selector == 0 || selector == 1);
}

}  // namespace

namespace {

// An effect colorant's density at levels 1 and 2 (a metallic colorant's own, a pearl's in
// proportion to level 0) and the slopes of the lines from level 0 to 1 and from 1 to 2, at
// one geometry or, as a reuse scope keeps them, at every geometry.
struct EffectDensityLines {
  double y1[kMaxBands], y2[kMaxBands], slope_01[kMaxBands], slope_12[kMaxBands];
};
struct KeptEffectDensityLines {
  EffectDensityLines geometry[kMaxGeometries];
};

void FormEffectDensityLines(int colorant, int geometry, int category, int bands, EffectDensityLines& lines) {
  const double* l = EffectLevels(colorant, category);
  const double l0 = l[0], l1 = l[1], l2 = l[2];
  const core::AngleSpectra* table = category == 0 ? MetallicDensityTable[colorant] : PearlDensityTable[colorant];
  const double* __restrict d0 = table[0][geometry].data();
  const double* __restrict d1 = table[1][geometry].data();
  const double* __restrict d2 = table[2][geometry].data();
  for (int b = 0; b < bands; ++b) {
    // With levels 1, 2 and 5 and d0 = 0.2, a pearl gets y1 = 0.4, y2 = 1.0 and both slopes 0.2: a
    // straight line through the origin, whatever its tables hold for levels 1 and 2.
    const double y1 = category == 0 ? d1[b] : d0[b] * l1 / l0;
    const double y2 = category == 0 ? d2[b] : d0[b] * l2 / l0;
    lines.y1[b] = y1;
    lines.y2[b] = y2;
    // Equal levels divide by 0 here. The resulting slope is stored but not read, as SegmentOf does
    // not pick a span of zero width.
    lines.slope_01[b] = (y1 - d0[b]) / (l1 - l0);
    lines.slope_12[b] = (y2 - y1) / (l2 - l1);
  }
}

// The program's form of the lines: the spans' divisions multiplications by their reciprocals,
// each value by one formula, which the run without reuse also takes for its one segment.
struct DensityLineFactors {
  double up_1, up_2, inv_01, inv_12;  // l1 / l0, l2 / l0, 1 / (l1 - l0), 1 / (l2 - l1)
  explicit DensityLineFactors(const double* l)
      : up_1(l[1] / l[0]), up_2(l[2] / l[0]), inv_01(1.0 / (l[1] - l[0])), inv_12(1.0 / (l[2] - l[1])) {}
};
// The ratio l1 / l0 is formed first and then multiplied, which can round differently in the last
// bit from d0 * l1 / l0 in FormEffectDensityLines. Mixing the two forms would let equal inputs
// give slightly different densities.
inline double LineLevel1(bool metallic, const DensityLineFactors& f, double d0, double d1) {
  return metallic ? d1 : d0 * f.up_1;
}
inline double LineLevel2(bool metallic, const DensityLineFactors& f, double d0, double d2) {
  return metallic ? d2 : d0 * f.up_2;
}

// Has to match DensityOnSegment bit for bit, so both go through DensityLineFactors, LineLevel1 and
// LineLevel2. Change them together.
void FormEffectDensityLineLanes(int colorant, int geometry, int category, int bands, EffectDensityLines& lines) {
  const DensityLineFactors f(EffectLevels(colorant, category));
  const bool metallic = category == 0;
  const core::AngleSpectra* table = metallic ? MetallicDensityTable[colorant] : PearlDensityTable[colorant];
  const double* __restrict d0 = table[0][geometry].data();
  const double* __restrict d1 = table[1][geometry].data();
  const double* __restrict d2 = table[2][geometry].data();
  for (int b = 0; b < bands; ++b) {
    const double y1 = LineLevel1(metallic, f, d0[b], d1[b]);
    const double y2 = LineLevel2(metallic, f, d0[b], d2[b]);
    lines.y1[b] = y1;
    lines.y2[b] = y2;
    lines.slope_01[b] = (y1 - d0[b]) * f.inv_01;
    lines.slope_12[b] = (y2 - y1) * f.inv_12;
  }
}

// The lines of the colorant at the geometry: those the reuse scope keeps, or formed in `own`.
const EffectDensityLines& EffectDensityLinesAt(int colorant, int geometry, int category, int bands,
                                               EffectDensityLines& own) {
  // With a stamp of 0 there is no reuse scope and the lines go into `own`, so the returned
  // reference lives only as long as the caller's buffer.
  const std::uint64_t stamp = detail::PredictionReuseStamp();
  const bool lanes = detail::BandLaneForms();
  if (stamp == 0) {
    (lanes ? FormEffectDensityLineLanes : FormEffectDensityLines)(colorant, geometry, category, bands, own);
    return own;
  }
  using Kept = detail::ScopeKept<KeptEffectDensityLines, 2 * core::kColorantSlots>;
  bool fresh;
  KeptEffectDensityLines& kept =
      detail::ThreadWorkArea<Kept>().At(category * core::kColorantSlots + colorant, stamp, &fresh);
  // A fresh entry is filled for every geometry and all kMaxBands, not just those asked for,
  // because later calls in the scope may want others. Metallic colorants use the first
  // kColorantSlots entries and pearls the second, so one id can hold both kinds.
  if (fresh) {
    for (int g = 0; g < kMaxGeometries; ++g)
      (lanes ? FormEffectDensityLineLanes : FormEffectDensityLines)(colorant, g, category, kMaxBands, kept.geometry[g]);
  }
  return kept.geometry[geometry];
}

// The segment of the density lines that holds c, the same for every band.
enum DensitySegment { kOrigin, kLine01, kLine12, kBeyond };
// Each span includes its lower level: with levels 1, 2 and 5, c = 0.5 is kOrigin, 1 is kLine01, 3
// is kLine12 and 5 is kBeyond. A span is chosen only if it has a width, so the level difference it
// divides by is not 0. With levels 1, 2 and 2, c = 3 falls back to kOrigin.
DensitySegment SegmentOf(const double* l, double c) {
  if (c < l[0]) return kOrigin;
  if (c < l[1]) return kLine01;
  if (c < l[2]) return kLine12;
  // With fewer than three distinct levels above level 0, the line from the origin.
  return l[2] > l[1] ? kBeyond : kOrigin;
}

// The density on the lines (and the origin's) over n values of the level tables d0..d2 (one
// geometry's bands, or with every band every geometry's), by the lines' own formulas: the
// lane form, whose values the lines a reuse scope keeps have to the bit. The kind and segment
// are fixed for the loop, so that it runs in lanes.
template <bool kMetallic, DensitySegment kSegment>
[[gnu::always_inline]] inline void DensityOnSegment(const double* l, double c, const double* __restrict d0,
                                                    const double* __restrict d1, const double* __restrict d2,
                                                    double* __restrict out, int n) {
  const DensityLineFactors f(l);
  if constexpr (kSegment == kLine01) {
    const double from = c - l[0];
    for (int b = 0; b < n; ++b) {
      const double y1 = LineLevel1(kMetallic, f, d0[b], kMetallic ? d1[b] : 0.0);
      out[b] = d0[b] + (y1 - d0[b]) * f.inv_01 * from;
    }
  } else {
    const double from = kSegment == kLine12 ? c - l[1] : c - l[2];
    for (int b = 0; b < n; ++b) {
      const double y1 = LineLevel1(kMetallic, f, d0[b], kMetallic ? d1[b] : 0.0);
      const double y2 = LineLevel2(kMetallic, f, d0[b], kMetallic ? d2[b] : 0.0);
      // Evaluated left to right, (y2 - y1) * inv_12 is the stored slope_12, so the result equals
      // the one from kept lines. Grouping inv_12 * from first could round differently.
      out[b] = (kSegment == kBeyond ? y2 : y1) + (y2 - y1) * f.inv_12 * from;
    }
  }
}
template <bool kMetallic>
[[gnu::always_inline]] inline void DensityOnLinesOf(const double* l, DensitySegment segment, double c, const double* d0,
                                                    const double* d1, const double* d2, double* out, int n) {
  if (segment == kOrigin) {
    const double l0 = l[0];
    // The same division formula as in ColorantConcentrationCurve, so the single curve and the set
    // agree on this segment.
    for (int b = 0; b < n; ++b) out[b] = d0[b] * c / l0;
  } else if (segment == kLine01)
    DensityOnSegment<kMetallic, kLine01>(l, c, d0, d1, d2, out, n);
  else if (segment == kLine12)
    DensityOnSegment<kMetallic, kLine12>(l, c, d0, d1, d2, out, n);
  else
    DensityOnSegment<kMetallic, kBeyond>(l, c, d0, d1, d2, out, n);
}
// Built for AVX-512, AVX2 and the baseline processor; the lanes compute the same values at
// every width.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void DensityOnLines(const double* l, bool metallic, DensitySegment segment, double c, const double* d0,
                    const double* d1, const double* d2, double* out, int n) {
  if (metallic)
    DensityOnLinesOf<true>(l, segment, c, d0, d1, d2, out, n);
  else
    DensityOnLinesOf<false>(l, segment, c, d0, d1, d2, out, n);
}

}  // namespace

void ColorantConcentrationCurve(core::Spectrum31& curve, int colorant, int geometry, double c, int category) {
  if (!ValidArguments(colorant, geometry, category)) {
    ClearCurve(curve);
    return;
  }
  const double* l = EffectLevels(colorant, category);
  const double l0 = l[0], l1 = l[1], l2 = l[2];
  const int bands = OpticsBandCount();
  const core::AngleSpectra* table = category == 0 ? MetallicDensityTable[colorant] : PearlDensityTable[colorant];
  const double* __restrict d0 = table[0][geometry].data();
  double* __restrict out = curve.data();
  // Has to come before the segment formulas, which all divide by level 0 or use ratios to it.
  if (l0 == 0.0) {
    for (int b = 0; b < bands; ++b) out[b] = 0.0;  // no calibration level: no density
    return;
  }
  const DensitySegment segment = SegmentOf(l, c);
  if (segment == kOrigin) {
    // Below level 0, or with fewer than three distinct levels above it: the line from the
    // origin through level 0.
    for (int b = 0; b < bands; ++b) out[b] = d0[b] * c / l0;
    return;
  }
  if (detail::PredictionReuseStamp() == 0 && detail::BandLaneForms()) {
    // Without reuse the one segment's values alone.
    DensityOnLines(l, category == 0, segment, c, d0, table[1][geometry].data(), table[2][geometry].data(), out, bands);
    return;
  }
  EffectDensityLines own;
  const EffectDensityLines& lines = EffectDensityLinesAt(colorant, geometry, category, bands, own);
  const double* __restrict y1 = lines.y1;
  const double* __restrict y2 = lines.y2;
  const double* __restrict slope_01 = lines.slope_01;
  const double* __restrict slope_12 = lines.slope_12;
  if (segment == kLine01) {
    for (int b = 0; b < bands; ++b) out[b] = d0[b] + slope_01[b] * (c - l0);
  } else if (segment == kLine12) {
    for (int b = 0; b < bands; ++b) out[b] = y1[b] + slope_12[b] * (c - l1);
  } else {
    for (int b = 0; b < bands; ++b) out[b] = y2[b] + slope_12[b] * (c - l2);
  }
}

void ColorantConcentrationCurveSet(core::AngleSpectra& curves, int colorant, double c, int category) {
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  // The single pass needs rows without gaps, so fewer bands than kMaxBands go geometry by
  // geometry. Invalid arguments take this path too, where each call clears its own curve. Geometry
  // 0 is only a valid placeholder for the check.
  if (!detail::BandLaneForms() || bands != kMaxBands || !ValidArguments(colorant, 0, category)) {
    for (int g = 0; g < geometries; ++g) ColorantConcentrationCurve(curves[g], colorant, g, c, category);
    return;
  }
  // With every band the geometries' rows lie end to end: one pass over them all, by the
  // formulas of the lane form with or without a reuse scope.
  const double* l = EffectLevels(colorant, category);
  const core::AngleSpectra* table = category == 0 ? MetallicDensityTable[colorant] : PearlDensityTable[colorant];
  const double* __restrict d0 = table[0][0].data();
  double* __restrict out = curves[0].data();
  const int n = geometries * kMaxBands;
  if (l[0] == 0.0) {
    for (int j = 0; j < n; ++j) out[j] = 0.0;
    return;
  }
  DensityOnLines(l, category == 0, SegmentOf(l, c), c, d0, table[1][0].data(), table[2][0].data(), out, n);
}

double ColorantConstantAtBand(int colorant, int geometry, int band, double c, int selector) {
  // The band is checked against the table width and not against OpticsBandCount, so a band beyond
  // the calculation range still reads the table.
  if (!ValidArguments(colorant, geometry, selector) || band < 0 || band >= kMaxBands) return 0.0;
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = RInfinityLevels(colorant, selector);
  return detail::ConstantScheme(s, y[0][geometry][band], y[1][geometry][band], y[2][geometry][band], c, selector);
}

void ColorantConstantCurve(core::Spectrum31& curve, int colorant, int geometry, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector)) {
    ClearCurve(curve);
    return;
  }
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = RInfinityLevels(colorant, selector);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    curve[b] = detail::ConstantScheme(s, y[0][geometry][b], y[1][geometry][b], y[2][geometry][b], c, selector);
  }
}

void ColorantConstantCurveLinear(core::Spectrum31& curve, int colorant, int geometry, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector)) {
    ClearCurve(curve);
    return;
  }
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = RInfinityLevels(colorant, selector);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    curve[b] = detail::LinearScheme(s, y[0][geometry][b], y[1][geometry][b], y[2][geometry][b], c);
  }
}

double ColorantConstantAtBandQuadratic(int colorant, int geometry, int band, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector) || band < 0 || band >= kMaxBands) return 0.0;
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = RInfinityLevels(colorant, selector);
  const double y0 = y[0][geometry][band], y1 = y[1][geometry][band], y2 = y[2][geometry][band];
  const double d0 = (s.L0 - s.L2) * (s.L0 - s.L2);
  const double d1 = (s.L1 - s.L2) * (s.L1 - s.L2);
  if (c < s.L1) {
    const double k = (y0 - y1) / (d0 - d1);
    return k * (c - s.L2) * (c - s.L2) + y0 - k * d0;
  }
  const double k = (y1 - y2) / d1;
  return k * (c - s.L2) * (c - s.L2) + y2;
}

double ColorantAbsorbanceAtBand(int colorant, int geometry, int band, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector) || band < 0 || band >= kMaxBands) return 0.0;
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = DensityLevels(colorant, selector);
  return detail::DensityScheme(s, y[0][geometry][band], y[1][geometry][band], y[2][geometry][band],
                               detail::MakeLogPosition(s, c));
}

void ColorantAbsorbanceCurve(core::Spectrum31& curve, int colorant, int geometry, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector)) {
    ClearCurve(curve);
    return;
  }
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = DensityLevels(colorant, selector);
  // The position depends on c and the levels alone, so it is worked out once outside the loop; the
  // bands differ only in their table values.
  const detail::LogPosition at = detail::MakeLogPosition(s, c);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    curve[b] = detail::DensityScheme(s, y[0][geometry][b], y[1][geometry][b], y[2][geometry][b], at);
  }
}

void ColorantAbsorbanceCurveLinear(core::Spectrum31& curve, int colorant, int geometry, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector)) {
    ClearCurve(curve);
    return;
  }
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = DensityLevels(colorant, selector);
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    const double v = detail::LinearScheme(s, y[0][geometry][b], y[1][geometry][b], y[2][geometry][b], c);
    // The ceiling of 15 is the one ColorantAbsorbanceAtBandPowerLaw uses. There is no lower limit
    // here.
    curve[b] = v > 15.0 ? 15.0 : v;
  }
}

double ColorantAbsorbanceAtBandPowerLaw(int colorant, int geometry, int band, double c, int selector) {
  if (!ValidArguments(colorant, geometry, selector) || band < 0 || band >= kMaxBands) return 0.0;
  const LevelSet s = SelectorLevels(colorant, selector);
  const core::AngleSpectra* y = DensityLevels(colorant, selector);
  const double y0 = y[0][geometry][band], y1 = y[1][geometry][band], y2 = y[2][geometry][band];
  double r;
  const detail::LogPosition at = detail::MakeLogPosition(s, c);
  // Levels 0 and 1 serve every c below L1, also under L0, and levels 1 and 2 serve the rest, also
  // past L2. The two values must be non-zero and of the same sign, otherwise the log of their
  // ratio is not finite.
  r = c < s.L1 ? detail::PowerLaw(y0, std::log(y1 / y0), at.k01) : detail::PowerLaw(y1, std::log(y2 / y1), at.k12);
  return r > 15.0 ? 15.0 : r;
}

void ColorantQuadraticFit(core::Spectrum31& curve, int colorant, int geometry, double c, int category) {
  if (!ValidArguments(colorant, geometry, category)) {
    ClearCurve(curve);
    return;
  }
  const double* l = EffectLevels(colorant, category);
  const double l0 = l[0], l1 = l[1], l2 = l[2];
  // The 3 x 3 system sits in the upper left corner of rows six wide, so its rows start at 0, 6 and
  // 12, and those of the inverse as well. It depends only on the levels and is inverted once for
  // all bands. The three levels must be distinct, or there is no inverse.
  double m[36] = {l0 * l0, l0, 1.0, 0, 0, 0, l1 * l1, l1, 1.0, 0, 0, 0, l2 * l2, l2, 1.0};
  double inv[36] = {};
  core::InvertMatrix6(3, m, inv);
  const core::AngleSpectra* y =
      category == 0 ? MetallicFilmReflectanceTable[colorant] : PearlFilmReflectanceTable[colorant];
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    const double y0 = y[0][geometry][b], y1 = y[1][geometry][b], y2 = y[2][geometry][b];
    double v;
    if (c >= l0) {
      const double qa = inv[0] * y0 + inv[1] * y1 + inv[2] * y2;
      const double qb = inv[6] * y0 + inv[7] * y1 + inv[8] * y2;
      const double qc = inv[12] * y0 + inv[13] * y1 + inv[14] * y2;
      // Levels 1, 2 and 3 with reflectances 0.1, 0.3 and 0.4 give qa = -0.05, qb = 0.35 and qc =
      // -0.2, so c = 2.5 gives 0.3625. Past level 2 the parabola continues without a limit.
      v = qa * c * c + qb * c + qc;
    } else {
      // A line through levels 0 and 1 that would be negative at concentration 0 is replaced by one
      // through the origin. With reflectances 0.1 and 0.3 at levels 1 and 2 the intercept is -0.1,
      // so c = 0.5 gives 0.05. The floor of 0.001 applies only below level 0.
      const double intercept = Line(l0, y0, l1, y1, 0.0);
      v = intercept < 0.0 ? y0 * c / l0 : Line(l0, y0, l1, y1, c);
      if (v < 0.001) v = 0.001;
    }
    curve[b] = v;
  }
}

}  // namespace engine
