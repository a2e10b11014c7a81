// The band loops may run in vector lanes: each lane computes the scalar formula, and no sum
// over bands is reordered. Floating-point traps are never enabled in this program, so the
// compiler may compute both sides of a selection.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic", "no-trapping-math")
#endif

#include "engine/optics/curve_by_mode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/data/tables/colorant_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

struct PanelSet {
  double c0, c1, c2;
  double log_c1_c0;    // ln(c1 / c0)
  double kappa;        // ln(c / c1) / ln(c1 / c0): c's place on the power law's scale
  double hermite[36];  // inverse of the cubic Hermite matrix on c0..c1
  bool second_set;     // mode 1
};

enum Shape { kRising, kRisingThenFalling, kDippingThenRising, kFalling };

// A band's shape from its first three panels, its second panel nudged off a flat start, and the
// ratio (y2 - y0) / (y1 - y0) of the power law P = y0 + k c^p that shapes A and D follow (1 for
// the others). Both forms of the shapes classify through it.
struct BandShape {
  Shape shape;
  double y1;
  double ratio;
};
[[gnu::always_inline]] inline BandShape ClassifyBand(double v0, double v1, double v2, bool forced_c, bool nudge) {
  // Without short cuts, so that a loop over bands takes no branch.
  const bool free = !forced_c, up01 = v1 >= v0, up12 = v2 >= v1;
  const bool rising = free & up01 & up12;
  const bool rising_then_falling = free & up01 & (v1 > v2);
  const bool dipping_then_rising = forced_c | ((v0 > v1) & up12);
  const Shape sh = rising                ? kRising
                   : rising_then_falling ? kRisingThenFalling
                   : dipping_then_rising ? kDippingThenRising
                                         : kFalling;
  v1 = (rising & (v1 == v0) & nudge) ? v1 + 0.00001 : v1;
  const bool power_law = rising | (sh == kFalling);
  return {sh, v1, power_law ? (v2 - v0) / (v1 - v0) : 1.0};
}

// What the layer's readings over one substrate give whatever the concentration, band by band:
// the shape, the first panel (nudged off a flat start), the power law's log ratio, and each
// range's terms of the band's own shape, formed once from the readings as the range's
// formula forms them. Only the first `bands` entries are read; the lane form fills a whole
// block of lanes.
struct PanelShapes {
  Shape shape[detail::kLanes];
  double y1[detail::kLanes], log_ratio[detail::kLanes];
  // Up to c0: the parabola from the origin a c² + b c + y0.
  double origin_a[detail::kLanes], origin_b[detail::kLanes];
  // c0 to c1: the cubic's coefficients, the line's slope (y2 - y1) / (c1 - c0), y2 - y0 and
  // 1 where the power law is finite.
  double cubic[4][detail::kLanes], slope_01[detail::kLanes], rise[detail::kLanes], has_law[detail::kLanes];
  // c1 to c2: the line's slope (y3 - y2) / (c2 - c1), the parabola's slope at c1 and its
  // curvature, and the weights of parabola and line.
  double slope_12[detail::kLanes], q_slope[detail::kLanes], q_curve[detail::kLanes], q_weight[detail::kLanes],
      line_weight[detail::kLanes];
  // Beyond c2 (mode 1): the slope of the continued line.
  double above[detail::kLanes];
  // The lane form's copies of the clear panel and the panels at c1 and c2, a whole block of
  // lanes each.
  double y0_lanes[detail::kLanes], y2_lanes[detail::kLanes], y3_lanes[detail::kLanes];
};

// The slope of the line continued beyond c2 (mode 1).
void FormAboveSlopes(const PanelSet& s, const double* y2, const double* y3, double* above, int bands) {
  for (int b = 0; b < bands; ++b) above[b] = 0.5 * (y3[b] - y2[b]) / (s.c2 - s.c1);
}

// y0 the clear panel, y1_in..y3 the colorant's panels at c0..c2. Each band's shape is a
// selection between values computed in every band, so that the band loops run in vector
// lanes; every value is formed by the same operations as band by band.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void FormPanelShapes(const PanelSet& s, int geometry, const double* __restrict y0, const double* __restrict y1_in,
                     const double* __restrict y2, const double* __restrict y3, PanelShapes& out, int bands) {
  // The geometry with index 1 always takes shape C.
  const bool forced_c = geometry == 1;
  const bool nudge = !s.second_set;
  Shape* __restrict shape = out.shape;
  double* __restrict y1 = out.y1;
  double ratio[kMaxBands];
  for (int b = 0; b < bands; ++b) {
    const BandShape band = ClassifyBand(y0[b], y1_in[b], y2[b], forced_c, nudge);
    shape[b] = band.shape, y1[b] = band.y1, ratio[b] = band.ratio;
  }
  detail::LogBands(ratio, out.log_ratio, bands);
  const double c0 = s.c0, c1 = s.c1, c2 = s.c2;
  const double* h = s.hermite;
  const double h0 = h[0], h1 = h[1], h3 = h[3], h6 = h[6], h7 = h[7], h9 = h[9];
  const double h12 = h[12], h13 = h[13], h15 = h[15], h18 = h[18], h19 = h[19], h21 = h[21];
  const double h2 = h[2], h8 = h[8], h14 = h[14], h20 = h[20];
  const double span = c2 - c1;
  for (int b = 0; b < bands; ++b) {
    const double v0 = y0[b], v1 = y1[b], v2 = y2[b], v3 = y3[b];
    const Shape sh = shape[b];
    const double s01 = (v2 - v1) / (c1 - c0);
    const double s12 = (v3 - v2) / (c2 - c1);
    // P(c) = y0 + (y2 - y0)(c / c1)^p, P'(c0) = p (y1 - y0) / c0, P'(c1) = p (y2 - y0) / c1.
    const double p = out.log_ratio[b] / s.log_c1_c0;
    const bool has_law = p - p == 0.0;  // finite
    // Flat readings (y2 = y0) have no power law; a proportional rise stands in for it.
    const double proportional = (v2 - v0) / c1;
    const double slope_c0 = has_law ? p * (v1 - v0) / c0 : proportional;
    const double slope_c1 = has_law ? p * (v2 - v0) / c1 : proportional;
    const bool power = sh != kRisingThenFalling && sh != kDippingThenRising;
    // Up to c0, the parabola through (0, y0) and (c0, y1) with slope m at c0.
    const double m = sh == kRisingThenFalling ? 0.0 : sh == kDippingThenRising ? s01 : slope_c0;
    const double a = (m * c0 - (v1 - v0)) / (c0 * c0);
    out.origin_a[b] = a;
    out.origin_b[b] = m - 2.0 * a * c0;
    // c0 to c1: the cubic's coefficients from the right-hand side (v1, v2, 0, s12).
    out.cubic[0][b] = h0 * v1 + h1 * v2 + h2 * 0.0 + h3 * s12;
    out.cubic[1][b] = h6 * v1 + h7 * v2 + h8 * 0.0 + h9 * s12;
    out.cubic[2][b] = h12 * v1 + h13 * v2 + h14 * 0.0 + h15 * s12;
    out.cubic[3][b] = h18 * v1 + h19 * v2 + h20 * 0.0 + h21 * s12;
    out.slope_01[b] = s01;
    out.rise[b] = v2 - v0;
    out.has_law[b] = has_law ? 1.0 : 0.0;
    // c1 to c2: the parabola through (c1, y2) with slope d there that also passes through
    // (c2, y3), weighed against the line.
    const double d = power ? slope_c1 : s01;
    out.slope_12[b] = s12;
    out.q_slope[b] = d;
    out.q_curve[b] = (v3 - v2 - d * span) / (span * span);
    const double blend = sh == kRising ? 0.5 : 0.6;
    out.q_weight[b] = power ? blend : 0.6;
    out.line_weight[b] = power ? 1.0 - blend : 0.4;
  }
  FormAboveSlopes(s, y2, y3, out.above, bands);
}

// Band b's value up to c0, between c0 and c1 (`scaled` its power law's (c / c1)^p) and
// between c1 and c2 from the band's terms: the formulas of both curve forms.
struct BandTerms {
  double y1, origin_a, origin_b, cubic[4], slope_01, rise, has_law, slope_12, q_slope, q_curve, q_weight, line_weight;
};
[[gnu::always_inline]] inline BandTerms TermsAt(const PanelShapes& s, int b) {
  return {s.y1[b],       s.origin_a[b], s.origin_b[b], {s.cubic[0][b], s.cubic[1][b], s.cubic[2][b], s.cubic[3][b]},
          s.slope_01[b], s.rise[b],     s.has_law[b],  s.slope_12[b],
          s.q_slope[b],  s.q_curve[b],  s.q_weight[b], s.line_weight[b]};
}
[[gnu::always_inline]] inline double LowerRange(const BandTerms& t, double c, double y0) {
  return t.origin_a * c * c + t.origin_b * c + y0;
}
[[gnu::always_inline]] inline double MiddleRange(const BandTerms& t, Shape shape, double c, double c0, double c1,
                                                 double y0, double scaled) {
  const double rising_then_falling = t.cubic[0] * c * c * c + t.cubic[1] * c * c + t.cubic[2] * c + t.cubic[3];
  const double dipping_then_rising = t.y1 + t.slope_01 * (c - c0);
  const double by_law = y0 + t.rise * scaled, proportional = y0 + t.rise * c / c1;
  const double power_law = t.has_law != 0.0 ? by_law : proportional;
  return shape == kRisingThenFalling   ? rising_then_falling
         : shape == kDippingThenRising ? dipping_then_rising
                                       : power_law;
}
[[gnu::always_inline]] inline double UpperRange(const BandTerms& t, Shape shape, double c, double c1, double y2) {
  const double line = y2 + t.slope_12 * (c - c1);
  const double parabola = y2 + t.q_slope * (c - c1) + t.q_curve * (c - c1) * (c - c1);
  const double blended = t.q_weight * parabola + t.line_weight * line;
  return shape == kRisingThenFalling ? line : blended;
}

// The lane form's factors of a panel set: the reciprocals of its spans.
struct SpanFactors {
  double inv_01, inv_12, inv_law, inv_c0, inv_c1, inv_c0_sq, inv_span_sq;
};
SpanFactors SpanFactorsOf(const PanelSet& s) {
  const double span = s.c2 - s.c1;
  return {1.0 / (s.c1 - s.c0), 1.0 / span,          1.0 / s.log_c1_c0,  1.0 / s.c0,
          1.0 / s.c1,          1.0 / (s.c0 * s.c0), 1.0 / (span * span)};
}

// One band's terms in the lane form, from its readings (y1 nudged) and shape: FormPanelShapes'
// formulas with the divisions by the spans multiplications by their reciprocals. Inlined, a
// caller that evaluates one range computes only that range's terms.
[[gnu::always_inline]] inline BandTerms LaneTerms(const PanelSet& s, const SpanFactors& f, Shape sh, double v0,
                                                  double v1, double v2, double v3, double log_ratio) {
  const double c0 = s.c0, span = s.c2 - s.c1;
  const double* h = s.hermite;
  const double s01 = (v2 - v1) * f.inv_01;
  const double s12 = (v3 - v2) * f.inv_12;
  const double p = log_ratio * f.inv_law;
  const bool has_law = p - p == 0.0;
  const double proportional = (v2 - v0) * f.inv_c1;
  const double slope_c0 = has_law ? p * (v1 - v0) * f.inv_c0 : proportional;
  const double slope_c1 = has_law ? p * (v2 - v0) * f.inv_c1 : proportional;
  const bool power = sh != kRisingThenFalling && sh != kDippingThenRising;
  const double m = sh == kRisingThenFalling ? 0.0 : sh == kDippingThenRising ? s01 : slope_c0;
  const double a = (m * c0 - (v1 - v0)) * f.inv_c0_sq;
  const double d = power ? slope_c1 : s01;
  const double blend = sh == kRising ? 0.5 : 0.6;
  return {v1,
          a,
          m - 2.0 * a * c0,
          {h[0] * v1 + h[1] * v2 + h[2] * 0.0 + h[3] * s12, h[6] * v1 + h[7] * v2 + h[8] * 0.0 + h[9] * s12,
           h[12] * v1 + h[13] * v2 + h[14] * 0.0 + h[15] * s12, h[18] * v1 + h[19] * v2 + h[20] * 0.0 + h[21] * s12},
          s01,
          v2 - v0,
          has_law ? 1.0 : 0.0,
          s12,
          d,
          (v3 - v2 - d * span) * f.inv_span_sq,
          power ? blend : 0.6,
          power ? 1.0 - blend : 0.4};
}

// The first `bands` values of a curve in a whole block of lanes, the bands beyond repeating
// the last one (0.5 where there is none).
[[gnu::always_inline]] inline void LoadLanes(const double* in, int bands, double* lanes) {
  if (bands == kMaxBands) {
    std::memcpy(lanes, in, sizeof(double) * kMaxBands);
    for (int b = kMaxBands; b < detail::kLanes; ++b) lanes[b] = in[kMaxBands - 1];
    return;
  }
  for (int b = 0; b < bands; ++b) lanes[b] = in[b];
  for (int b = bands; b < detail::kLanes; ++b) lanes[b] = bands > 0 ? in[bands - 1] : 0.5;
}
[[gnu::always_inline]] inline void StoreBands(const double* lanes, int bands, double* out) {
  if (bands == kMaxBands)
    std::memcpy(out, lanes, sizeof(double) * kMaxBands);
  else
    for (int b = 0; b < bands; ++b) out[b] = lanes[b];
}

// One block of lanes of readings over one substrate at one geometry: the panels loaded, each
// lane's shape, its first panel nudged and the power law's ratio and its log.
struct ShapeLanes {
  static constexpr int kCount = detail::kLanes;
  alignas(64) double y0[kCount], y1[kCount], y2[kCount], y3[kCount];
  alignas(64) double ratio[kCount], log_ratio[kCount];
  Shape shape[kCount];
};
// The block from the clear panel and the colorant's three panels at `geometry`.
[[gnu::always_inline]] inline void ClassifyBlock(const PanelSet& s, int geometry, const double* const y[4], int bands,
                                                 ShapeLanes& l) {
  LoadLanes(y[0], bands, l.y0);
  LoadLanes(y[1], bands, l.y1);
  LoadLanes(y[2], bands, l.y2);
  LoadLanes(y[3], bands, l.y3);
  const bool forced_c = geometry == 1;
  const bool nudge = !s.second_set;
  for (int b = 0; b < detail::kLanes; ++b) {
    const BandShape band = ClassifyBand(l.y0[b], l.y1[b], l.y2[b], forced_c, nudge);
    l.shape[b] = band.shape, l.y1[b] = band.y1, l.ratio[b] = band.ratio;
  }
}
[[gnu::always_inline]] inline BandTerms LaneTermsAt(const PanelSet& s, const SpanFactors& f, const ShapeLanes& l,
                                                    int b) {
  return LaneTerms(s, f, l.shape[b], l.y0[b], l.y1[b], l.y2[b], l.y3[b], l.log_ratio[b]);
}

// One block's readings: the clear panel and the colorant's three panels over one substrate at
// one geometry.
struct BlockPanels {
  const double* y[4];
  int geometry;
};

// FormPanelShapes over one whole block of lanes (the bands beyond `bands` repeat the last
// one), the divisions by the panel set's spans multiplications by their reciprocals: the
// program's form, within a few units in the last place of the band by band one.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void FormPanelShapeLanes(const PanelSet& set, int geometry, const double* y0_in, const double* y1_in,
                         const double* y2_in, const double* y3_in, PanelShapes& out, int bands) {
  constexpr int n = detail::kLanes;
  const PanelSet s = set;  // a copy that no store reaches
  ShapeLanes& l = detail::ThreadWorkArea<ShapeLanes>();
  const double* const y[4] = {y0_in, y1_in, y2_in, y3_in};
  ClassifyBlock(s, geometry, y, bands, l);
  detail::LogLanes(l.ratio, l.log_ratio, n);
  const SpanFactors f = SpanFactorsOf(s);
  for (int b = 0; b < n; ++b) out.shape[b] = l.shape[b];
  for (int b = 0; b < n; ++b) {
    const double v0 = l.y0[b], v2 = l.y2[b], v3 = l.y3[b];
    const BandTerms t = LaneTermsAt(s, f, l, b);
    out.log_ratio[b] = l.log_ratio[b];
    out.y0_lanes[b] = v0, out.y2_lanes[b] = v2, out.y3_lanes[b] = v3;
    out.y1[b] = t.y1;
    out.origin_a[b] = t.origin_a;
    out.origin_b[b] = t.origin_b;
    out.cubic[0][b] = t.cubic[0], out.cubic[1][b] = t.cubic[1], out.cubic[2][b] = t.cubic[2];
    out.cubic[3][b] = t.cubic[3];
    out.slope_01[b] = t.slope_01;
    out.rise[b] = t.rise;
    out.has_law[b] = t.has_law;
    out.slope_12[b] = t.slope_12;
    out.q_slope[b] = t.q_slope;
    out.q_curve[b] = t.q_curve;
    out.q_weight[b] = t.q_weight;
    out.line_weight[b] = t.line_weight;
    out.above[b] = 0.5 * (v3 - v2) * f.inv_12;
  }
}

// The program's lane form, or the band by band form where the reference kernels are in place.
void FormShapes(bool lanes, const PanelSet& s, int geometry, const double* y0, const double* y1, const double* y2,
                const double* y3, PanelShapes& out, int bands) {
  if (lanes)
    FormPanelShapeLanes(s, geometry, y0, y1, y2, y3, out, bands);
  else
    FormPanelShapes(s, geometry, y0, y1, y2, y3, out, bands);
}

// Beyond c2: y3, continued along `above` in mode 1.
void PanelCurveAbove(const PanelSet& s, double c, const double* y3, const double* above, double* out, int bands) {
  for (int b = 0; b < bands; ++b) out[b] = s.second_set ? y3[b] + above[b] * (c - s.c2) : y3[b];
}

// The readings of the layer at concentration c over one substrate, band by band: y0 the
// clear panel, y2, y3 the colorant's panels at c1, c2, from the shapes of the panels.
#if defined(__x86_64__)
// Built for AVX-512, AVX2 and the baseline processor, chosen once at load time; the lanes
// compute the same values at every width.
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void PanelCurveFromShapes(const PanelSet& s, const PanelShapes& shapes, double c, const double* __restrict y0,
                          const double* __restrict y2, const double* __restrict y3, double* __restrict out,
                          int bands) {
  const double c0 = s.c0, c1 = s.c1, c2 = s.c2;
  if (c > c2) {
    PanelCurveAbove(s, c, y3, shapes.above, out, bands);
    return;
  }
  const Shape* shape = shapes.shape;
  // The concentration's range is the same for every band, the shape is each band's own: each
  // band computes the range's formulas of the shapes and keeps its own shape's, so that the
  // band loop runs in vector lanes.
  if (c <= c0) {
    for (int b = 0; b < bands; ++b) out[b] = LowerRange(TermsAt(shapes, b), c, y0[b]);
  } else if (c <= c1) {
    double scaled[kMaxBands] = {};
    for (int b = 0; b < bands; ++b) scaled[b] = shapes.log_ratio[b] * s.kappa;
    detail::ExpBands(scaled, scaled, bands);
    for (int b = 0; b < bands; ++b) out[b] = MiddleRange(TermsAt(shapes, b), shape[b], c, c0, c1, y0[b], scaled[b]);
  } else {
    for (int b = 0; b < bands; ++b) out[b] = UpperRange(TermsAt(shapes, b), shape[b], c, c1, y2[b]);
  }
}

// PanelCurveFromShapes from `count` blocks of shapes of the lane form, each over its whole
// block of lanes, at one concentration, block k into outs[k]: the same formulas, the power
// laws of every block through the lanes' exp together.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void PanelCurvesFromShapeLanes(const PanelSet& s, const PanelShapes* const* shapes, double* const* outs, int count,
                               double c, int bands) {
  constexpr int n = detail::kLanes;
  constexpr int kBlocks = detail::kLaneBlocks;
  // The blocks' lanes are copied out after the last block is formed, so that no copy reads
  // lanes just stored.
  alignas(64) double lanes[kBlocks * n];
  alignas(64) double scaled[kBlocks * n];
  const double c0 = s.c0, c1 = s.c1, c2 = s.c2;
  const bool middle = !(c > c2) && !(c <= c0) && c <= c1;
  for (int first = 0; first < count; first += kBlocks) {
    const int blocks = std::min(kBlocks, count - first);
    if (middle) {
      for (int k = 0; k < blocks; ++k) {
        const double* log_ratio = shapes[first + k]->log_ratio;
        for (int b = 0; b < n; ++b) scaled[k * n + b] = log_ratio[b] * s.kappa;
      }
      detail::ExpLanes(scaled, scaled, blocks * n);
    }
    for (int k = 0; k < blocks; ++k) {
      const PanelShapes& sh = *shapes[first + k];
      const double *y0 = sh.y0_lanes, *y2 = sh.y2_lanes, *y3 = sh.y3_lanes;
      const Shape* shape = sh.shape;
      double* out = lanes + k * n;
      if (c > c2 && s.second_set) {
        const double* above = sh.above;
        const double rise = c - c2;
        for (int b = 0; b < n; ++b) out[b] = y3[b] + above[b] * rise;
      } else if (c > c2) {
        for (int b = 0; b < n; ++b) out[b] = y3[b];
      } else if (c <= c0) {
        for (int b = 0; b < n; ++b) out[b] = LowerRange(TermsAt(sh, b), c, y0[b]);
      } else if (c <= c1) {
        const double* e = scaled + k * n;
        for (int b = 0; b < n; ++b) out[b] = MiddleRange(TermsAt(sh, b), shape[b], c, c0, c1, y0[b], e[b]);
      } else {
        for (int b = 0; b < n; ++b) out[b] = UpperRange(TermsAt(sh, b), shape[b], c, c1, y2[b]);
      }
    }
    for (int k = 0; k < blocks; ++k) StoreBands(lanes + k * n, bands, outs[first + k]);
  }
}

// The band by band form's curve from the readings alone.
void PanelCurve(const PanelSet& s, int geometry, double c, const double* y0, const double* y1, const double* y2,
                const double* y3, double* out, int bands) {
  if (c > s.c2) {
    double above[kMaxBands];
    FormAboveSlopes(s, y2, y3, above, bands);
    PanelCurveAbove(s, c, y3, above, out, bands);
    return;
  }
  PanelShapes shapes;
  FormPanelShapes(s, geometry, y0, y1, y2, y3, shapes, bands);
  PanelCurveFromShapes(s, shapes, c, y0, y2, y3, out, bands);
}

// The panel set without its concentration place (kappa).
void FormPanelSet(const double* conc, bool second, PanelSet& s) {
  s.c0 = conc[0], s.c1 = conc[1], s.c2 = conc[2];
  s.second_set = second;
  s.log_c1_c0 = std::log(s.c1 / s.c0);
  const double c0 = s.c0, c1 = s.c1;
  const double m[36] = {c0 * c0 * c0, c0 * c0, c0,  1.0, 0, 0,  //
                        c1 * c1 * c1, c1 * c1, c1,  1.0, 0, 0,  //
                        3 * c0 * c0,  2 * c0,  1.0, 0.0, 0, 0,  //
                        3 * c1 * c1,  2 * c1,  1.0, 0.0, 0, 0};
  for (double& v : s.hermite) v = 0.0;
  core::InvertMatrix6(4, m, s.hermite);
}

// The layer over white and black (their mean where the black one is the higher) and over the
// background, at its place between the substrates.
[[gnu::always_inline]] inline void MixOverBackground(const double* __restrict over_w, const double* __restrict over_k,
                                                     const double* __restrict background, const double* __restrict gw,
                                                     const double* __restrict gb, bool second, double* __restrict white,
                                                     double* __restrict black, double* __restrict out, int bands) {
  for (int b = 0; b < bands; ++b) {
    double w = over_w[b], k = over_k[b];
    const double mean = (w + k) / 2.0;
    const bool higher = k > w;
    w = higher ? mean : w;
    k = higher ? mean : k;
    white[b] = w;
    black[b] = k;
    double v = k + (w - k) * detail::SubstratePosition(background[b], gw[b], gb[b]);
    v = !second && v <= 0.000001 ? 0.000001 : v;
    out[b] = v;
  }
}
void OverBackground(const double* over_w, const double* over_k, const double* background, const double* gw,
                    const double* gb, bool second, double* white, double* black, double* out, int bands) {
  MixOverBackground(over_w, over_k, background, gw, gb, second, white, black, out, bands);
}
// The same in the widest lanes, the program's form.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void OverBackgroundLanes(const double* over_w, const double* over_k, const double* background, const double* gw,
                         const double* gb, bool second, double* white, double* black, double* out, int bands) {
  MixOverBackground(over_w, over_k, background, gw, gb, second, white, black, out, bands);
}

// OverBackgroundLanes at every geometry in one pass: with every band in use the geometries'
// bands lie end to end, one run of lanes.
void OverBackgroundAllLanes(const core::AngleSpectra& over_w, const core::AngleSpectra& over_k,
                            const core::AngleSpectra& background, const core::AngleSpectra& gw,
                            const core::AngleSpectra& gb, bool second, core::AngleSpectra& white,
                            core::AngleSpectra& black, core::AngleSpectra& out, int geometries, int bands) {
  static_assert(sizeof(core::AngleSpectra) == sizeof(double) * kMaxGeometries * kMaxBands);
  if (bands == kMaxBands) {
    OverBackgroundLanes(over_w[0].data(), over_k[0].data(), background[0].data(), gw[0].data(), gb[0].data(), second,
                        white[0].data(), black[0].data(), out[0].data(), geometries * kMaxBands);
    return;
  }
  for (int g = 0; g < geometries; ++g)
    OverBackgroundLanes(over_w[g].data(), over_k[g].data(), background[g].data(), gw[g].data(), gb[g].data(), second,
                        white[g].data(), black[g].data(), out[g].data(), bands);
}

// What a reuse scope keeps of the effect colorants: the panel set of each category, mode and
// colorant, and the shapes over black and white of each geometry.
struct KeptPanels {
  std::uint64_t set_stamp[2][2][core::kColorantSlots] = {};
  PanelSet sets[2][2][core::kColorantSlots];
  std::uint64_t shape_stamp[2][2][core::kColorantSlots][kMaxGeometries] = {};
  PanelShapes* shapes[2][2][core::kColorantSlots][kMaxGeometries] = {};  // [0] over black, [1] over white
  std::vector<std::unique_ptr<PanelShapes[]>> store;
  std::uint64_t store_stamp = 0;
  std::size_t store_used = 0;
};

// Without a reuse scope, the panel set each category, mode and colorant formed last, with the
// concentrations it was formed from.
struct LastPanelSets {
  struct Entry {
    bool formed = false;
    double conc[3] = {};
    PanelSet set;
  };
  Entry entries[2][2][core::kColorantSlots];
};

// Without a reuse scope, the shapes the last few categories, modes and colorants formed at
// every geometry over black and white, with the readings and set they were formed from; a few
// entries, taken in turn, so that a thread keeps little whatever colorants it meets.
struct LastPanelShapes {
  struct Entry {
    int key = -1;  // category, mode and colorant
    int geometries = 0, bands = 0;
    PanelSet set;
    core::AngleSpectra panels[2][4];  // [side][clear panel, c0, c1, c2]
    PanelShapes shapes[kMaxGeometries][2];
  };
  static constexpr int kEntries = 8;
  Entry& At(int category, int mode, int colorant) {
    const int key = (category * 2 + mode) * core::kColorantSlots + colorant;
    for (auto& e : entries)
      if (e && e->key == key) return *e;
    std::unique_ptr<Entry>& e = entries[next];
    next = (next + 1) % kEntries;
    if (!e) e = std::make_unique<Entry>();
    e->key = key, e->geometries = 0;
    return *e;
  }
  std::unique_ptr<Entry> entries[kEntries];
  int next = 0;
};

}  // namespace

void ColorantCurveByMode(int category, int colorant, double c, core::AngleSpectra& over_background,
                         core::AngleSpectra& over_white, core::AngleSpectra& over_black,
                         const core::AngleSpectra& background, int mode) {
  if (mode != 0 && mode != 1) return;
  if ((category != 0 && category != 1) || !detail::ValidColorant(colorant)) return;
  const core::EffectColorantTables& t = core::EffectTables[category];
  const bool second = mode == 1;
  const double* conc = second ? t.StepConc[colorant] : t.LevelConc[colorant];
  const core::AngleSpectra* panel_w =
      second ? t.StepSpectraW[colorant] : ConditionedEffectLevelSpectraW(category)[colorant];
  const core::AngleSpectra* panel_b =
      second ? t.StepSpectraB[colorant] : ConditionedEffectLevelSpectraB(category)[colorant];
  const int geometries = OpticsGeometryCount();
  const int bands = OpticsBandCount();
  const core::AngleSpectra& gw = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& gb = ConditionedStdSubstrateSpectraB();

  if (!second && conc[0] == 0.0) {
    // No panel: the layer is the clear panel alone.
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < bands; ++b) {
        const double w = ConditionedReferencePanelSpectraW()[g][b], k = ConditionedReferencePanelSpectraB()[g][b];
        over_white[g][b] = w;
        over_black[g][b] = k;
        over_background[g][b] = k + (w - k) * detail::SubstratePosition(background[g][b], gw[g][b], gb[g][b]);
      }
    }
    return;
  }

  const std::uint64_t stamp = detail::PredictionReuseStamp();
  const bool lanes = detail::BandLaneForms();
  KeptPanels* kept = stamp != 0 ? &detail::ThreadWorkArea<KeptPanels>() : nullptr;
  PanelSet own_set;
  PanelSet& s = kept ? kept->sets[category][mode][colorant] : own_set;
  if (kept) {
    if (kept->set_stamp[category][mode][colorant] != stamp) {
      FormPanelSet(conc, second, s);
      kept->set_stamp[category][mode][colorant] = stamp;
    }
  } else if (lanes) {
    // The set depends on the three concentrations alone: the one formed last from the same
    // bits serves again.
    LastPanelSets& last = detail::ThreadWorkArea<LastPanelSets>();
    LastPanelSets::Entry& e = last.entries[category][mode][colorant];
    if (!e.formed || std::memcmp(e.conc, conc, sizeof e.conc) != 0) {
      FormPanelSet(conc, second, e.set);
      std::memcpy(e.conc, conc, sizeof e.conc);
      e.formed = true;
    }
    s = e.set;
  } else {
    FormPanelSet(conc, second, s);
  }
  s.kappa = std::log(c / s.c1) / s.log_c1_c0;
  if (kept && kept->store_stamp != stamp) kept->store_stamp = stamp, kept->store_used = 0;

  // The clear panel and the colorant's panels at geometry g over black (side 0) or white.
  auto panels = [&](int g, int side) -> BlockPanels {
    const core::AngleSpectra* levels = side == 0 ? panel_b : panel_w;
    const core::AngleSpectra& clear =
        side == 0 ? ConditionedReferencePanelSpectraB() : ConditionedReferencePanelSpectraW();
    return {{clear[g].data(), levels[0][g].data(), levels[1][g].data(), levels[2][g].data()}, g};
  };
  if (!kept && lanes) {
    // The shapes hang on the panels and the set alone, never on c: those formed last from the
    // same readings serve again, checked against a copy of the readings they came from.
    LastPanelShapes::Entry& e = detail::ThreadWorkArea<LastPanelShapes>().At(category, mode, colorant);
    const bool same_set = e.geometries > 0 && std::memcmp(&e.set, &s, offsetof(PanelSet, kappa)) == 0 &&
                          std::memcmp(e.set.hermite, s.hermite, sizeof s.hermite) == 0 &&
                          e.set.second_set == s.second_set && e.bands == bands;
    // With every band each reading's geometries lie end to end: one comparison each, and
    // geometry by geometry only where one differs.
    bool all_same = same_set && bands == kMaxBands && geometries <= e.geometries;
    for (int side = 0; side < 2 && all_same; ++side) {
      const BlockPanels first = panels(0, side);
      for (int p = 0; p < 4 && all_same; ++p)
        all_same = std::memcmp(e.panels[side][p][0].data(), first.y[p], sizeof(double) * kMaxBands * geometries) == 0;
    }
    core::AngleSpectra own_w, own_k;
    const PanelShapes* curve_shapes[2 * kMaxGeometries];
    double* curve_outs[2 * kMaxGeometries];
    for (int g = 0; g < geometries; ++g) {
      const BlockPanels sides[2] = {panels(g, 0), panels(g, 1)};
      bool same = all_same || (same_set && g < e.geometries);
      for (int side = 0; side < 2 && same && !all_same; ++side)
        for (int p = 0; p < 4 && same; ++p)
          same = std::memcmp(e.panels[side][p][g].data(), sides[side].y[p], sizeof(double) * bands) == 0;
      if (!same) {
        for (int side = 0; side < 2; ++side) {
          for (int p = 0; p < 4; ++p)
            std::memcpy(e.panels[side][p][g].data(), sides[side].y[p], sizeof(double) * bands);
          const double* const* y = sides[side].y;
          FormPanelShapeLanes(s, g, y[0], y[1], y[2], y[3], e.shapes[g][side], bands);
        }
      }
      curve_shapes[2 * g] = &e.shapes[g][0], curve_shapes[2 * g + 1] = &e.shapes[g][1];
      curve_outs[2 * g] = own_k[g].data(), curve_outs[2 * g + 1] = own_w[g].data();
    }
    PanelCurvesFromShapeLanes(s, curve_shapes, curve_outs, 2 * geometries, c, bands);
    e.set = s, e.bands = bands;
    e.geometries = same_set ? std::max(e.geometries, geometries) : geometries;
    OverBackgroundAllLanes(own_w, own_k, background, gw, gb, second, over_white, over_black, over_background,
                           geometries, bands);
    return;
  }
  core::AngleSpectra kept_w, kept_k;  // the lane form's curves, mixed over the background at once
  const PanelShapes* curve_shapes[2 * kMaxGeometries];
  double* curve_outs[2 * kMaxGeometries];
  for (int g = 0; g < geometries; ++g) {
    double over_w[kMaxBands], over_k[kMaxBands];
    const BlockPanels black = panels(g, 0), white = panels(g, 1);
    const double* const* k = black.y;
    const double* const* w = white.y;
    if (kept) {
      PanelShapes*& shapes = kept->shapes[category][mode][colorant][g];
      if (kept->shape_stamp[category][mode][colorant][g] != stamp) {
        if (kept->store_used == kept->store.size()) kept->store.push_back(std::make_unique<PanelShapes[]>(2));
        shapes = kept->store[kept->store_used++].get();
        FormShapes(lanes, s, g, k[0], k[1], k[2], k[3], shapes[0], bands);
        FormShapes(lanes, s, g, w[0], w[1], w[2], w[3], shapes[1], bands);
        kept->shape_stamp[category][mode][colorant][g] = stamp;
      }
      if (lanes) {
        // Formed after the last geometry, all at once, and mixed over the background.
        curve_shapes[2 * g] = &shapes[0], curve_shapes[2 * g + 1] = &shapes[1];
        curve_outs[2 * g] = kept_k[g].data(), curve_outs[2 * g + 1] = kept_w[g].data();
        continue;
      }
      PanelCurveFromShapes(s, shapes[0], c, k[0], k[2], k[3], over_k, bands);
      PanelCurveFromShapes(s, shapes[1], c, w[0], w[2], w[3], over_w, bands);
    } else {
      PanelCurve(s, g, c, k[0], k[1], k[2], k[3], over_k, bands);
      PanelCurve(s, g, c, w[0], w[1], w[2], w[3], over_w, bands);
    }
    OverBackground(over_w, over_k, background[g].data(), gw[g].data(), gb[g].data(), second, over_white[g].data(),
                   over_black[g].data(), over_background[g].data(), bands);
  }
  if (lanes) {
    PanelCurvesFromShapeLanes(s, curve_shapes, curve_outs, 2 * geometries, c, bands);
    OverBackgroundAllLanes(kept_w, kept_k, background, gw, gb, second, over_white, over_black, over_background,
                           geometries, bands);
  }
}

void CompressCurvePair(core::Spectrum31& first, core::Spectrum31& second, int selector) {
  if (selector < 0 || selector > 4) return;
  static constexpr double kSecond[5] = {0.5, 0.55, 0.55, 0.7, 0.8};
  static constexpr double kFirst[5] = {1.1, 1.1, 1.05, 1.0, 1.0};
  const int bands = OpticsBandCount();
  for (int b = 0; b < bands; ++b) {
    if (second[b] > 7.0) second[b] = 7.0 * std::pow(second[b] / 7.0, kSecond[selector]);
    if (first[b] > 0.1) {
      first[b] = 0.1 * std::pow(first[b] / 0.1, kFirst[selector]);
    } else if (first[b] < 0.01) {
      first[b] = 0.01 * std::pow(first[b] / 0.01, 0.9);
    }
  }
}

}  // namespace engine
