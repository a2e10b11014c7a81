// The band loops may run in vector lanes: each lane computes the scalar formula. Floating-point
// traps are never enabled in this program, so the compiler may compute both sides of a
// selection.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic", "no-trapping-math")
#endif

#include "engine/optics/coefficient_curves.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/colorant_tables.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

struct Panels {
  double c0, c1;               // panel concentrations, percent
  const core::Spectrum31* y0;  // factors of panel 0 and 1 at the geometry
  const core::Spectrum31* y1;
};

// False for a category other than 0 and 1 or arguments outside the tables.
bool SelectPanels(int colorant, int geometry, int category, int background, Panels* p) {
  if (category != 0 && category != 1) return false;
  if (colorant < 0 || colorant >= core::kColorantSlots || geometry < 0 || geometry >= kMaxGeometries) return false;
  const int side = background == 0 ? 0 : 1;
  const double* conc = category == 0 ? core::EmEbConc[colorant] : core::EpEbConc[colorant];
  p->c0 = conc[0];
  p->c1 = conc[2];
  const core::AngleSpectra* t =
      category == 0 ? MetallicTransmissionTables[side][colorant] : PearlTransmissionTables[side][colorant];
  p->y0 = &t[0][geometry];
  p->y1 = &t[1][geometry];
  return true;
}

// The slope (y1 - y0) / (c1 - c0) of the line through the panels, band by band: at one
// geometry, or as a reuse scope keeps it, at every geometry. The lane form multiplies by the
// reciprocal of the span.
struct PanelSlopes {
  double slope[kMaxGeometries][kMaxBands];
};

template <bool kLaneForm>
[[gnu::always_inline]] inline void FormPanelSlopes(const Panels& p, int bands, double* __restrict slope) {
  const double* __restrict y0 = p.y0->data();
  const double* __restrict y1 = p.y1->data();
  const double span = p.c1 - p.c0, inv_span = 1.0 / span;
  for (int b = 0; b < bands; ++b) slope[b] = kLaneForm ? (y1[b] - y0[b]) * inv_span : (y1[b] - y0[b]) / span;
}

// The kept slopes of every geometry (rows of kMaxBands), formed where the scope has none.
inline const PanelSlopes& KeptPanelSlopes(int colorant, int category, int background, std::uint64_t stamp) {
  using Kept = detail::ScopeKept<PanelSlopes, 4 * core::kColorantSlots>;
  const int side = background == 0 ? 0 : 1;
  bool fresh;
  PanelSlopes& kept =
      detail::ThreadWorkArea<Kept>().At((category * 2 + side) * core::kColorantSlots + colorant, stamp, &fresh);
  if (fresh) {
    for (int g = 0; g < kMaxGeometries; ++g) {
      Panels at;
      if (SelectPanels(colorant, g, category, background, &at)) FormPanelSlopes<true>(at, kMaxBands, kept.slope[g]);
    }
  }
  return kept;
}

template <bool kLaneForm>
[[gnu::always_inline]] inline const double* PanelSlopesAt(const Panels& p, int colorant, int geometry, int category,
                                                          int background, int bands, double* own) {
  const std::uint64_t stamp = detail::PredictionReuseStamp();
  if (stamp == 0 || !kLaneForm) {
    FormPanelSlopes<kLaneForm>(p, bands, own);
    return own;
  }
  return KeptPanelSlopes(colorant, category, background, stamp).slope[geometry];
}

// The curve over the panels' factors y0, y1 of `curves` rows of `bands` bands (more than one
// row only with every band, the rows end to end), `slopes` giving the panels' slopes there.
// The lane form's divisions by one value for every band are multiplications by its
// reciprocal.
template <bool kLaneForm, typename Slopes>
[[gnu::always_inline]] inline void CurveOverPanels(double* __restrict curve, const Panels& p,
                                                   const double* __restrict y0, const double* __restrict y1, double c,
                                                   int category, int bands, int curves, Slopes&& slopes) {
  const int n = curves == 1 ? bands : curves * kMaxBands;
  const double c0 = p.c0, c1 = p.c1;
  const double m = (c0 + c1) / 2.0;
  // The case depends on the concentration only, the same for every band.
  if (c0 != 0.0 && c < c0) {
    const double g = std::pow(c / c0, 0.05);
    const double* __restrict slope = slopes();
    for (int b = 0; b < n; ++b) {
      const double lin = 1.0 + (y0[b] - 1.0) * c / c0;
      const double ext = (y0[b] + y1[b]) / 2.0 + slope[b] * (c - m);
      curve[b] = (1.0 - g) * lin + g * ext;
    }
  } else if (c0 != 0.0 && c1 != 0.0 && c > c1) {
    if (category == 0) {
      const double* __restrict slope = slopes();
      for (int b = 0; b < n; ++b) curve[b] = y1[b] + 0.3 * slope[b] * (c - c1);
    } else if (c1 < 100.0) {
      // In optical density, the line through the panels continued at a fifth of its slope.
      constexpr double kLn10 = 2.302585092994045684, kLog10e = 0.43429448190325182765;
      constexpr int kMost = kMaxGeometries * kMaxBands;
      const double inv_span = 1.0 / (c1 - c0);
      double l0[kMost], l1[kMost], t[kMost];
      detail::LogBands(y0, l0, bands, curves);
      detail::LogBands(y1, l1, bands, curves);
      for (int b = 0; b < n; ++b) {
        const double d0 = kLaneForm ? -l0[b] * kLog10e : -l0[b] / kLn10;
        const double d1 = kLaneForm ? -l1[b] * kLog10e : -l1[b] / kLn10;
        const double rise = kLaneForm ? 0.2 * (d1 - d0) * inv_span : 0.2 * (d1 - d0) / (c1 - c0);
        const double density = d1 + rise * (c - c1);
        t[b] = -density * kLn10;
      }
      detail::ExpBands(t, curve, bands, curves);
    } else {
      for (int b = 0; b < n; ++b) curve[b] = y1[b];
    }
  } else if (c0 == 0.0) {
    for (int b = 0; b < n; ++b) curve[b] = y1[b] - 0.001 * (c - c1);
  } else {
    const double* __restrict slope = slopes();
    for (int b = 0; b < n; ++b) curve[b] = (y0[b] + y1[b]) / 2.0 + slope[b] * (c - m);
  }
}

// Limits a curve to 0..1.
[[gnu::always_inline]] inline void LimitCurve(double* __restrict curve, int n) {
  for (int b = 0; b < n; ++b) {
    const double v = curve[b] < 0.0 ? 0.0 : curve[b];
    curve[b] = v > 1.0 ? 1.0 : v;
  }
}

// The curve of ColorantCoefficientCurves.
template <bool kLaneForm>
[[gnu::always_inline]] inline void CoefficientCurve(double* __restrict curve, int colorant, int geometry, double c,
                                                    int category, int background, int bands) {
  Panels p;
  if (SelectPanels(colorant, geometry, category, background, &p)) {
    double own_slope[kMaxBands];
    auto slopes = [&] {
      return PanelSlopesAt<kLaneForm>(p, colorant, geometry, category, background, bands, own_slope);
    };
    CurveOverPanels<kLaneForm>(curve, p, p.y0->data(), p.y1->data(), c, category, bands, 1, slopes);
  } else if (category == 0 || category == 1) {
    for (int b = 0; b < bands; ++b) curve[b] = 1.0;  // no table to read: a layer that hides nothing
  }
  LimitCurve(curve, bands);
}

void CoefficientCurveBands(double* curve, int colorant, int geometry, double c, int category, int background,
                           int bands) {
  CoefficientCurve<false>(curve, colorant, geometry, c, category, background, bands);
}

// The program's form, built for AVX-512, AVX2 and the baseline processor.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void CoefficientCurveLanes(double* curve, int colorant, int geometry, double c, int category, int background,
                           int bands) {
  CoefficientCurve<true>(curve, colorant, geometry, c, category, background, bands);
}

// CoefficientCurveLanes at every geometry; with every band the geometries' rows lie end to end
// and run through the lanes at once.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void CoefficientCurveSetLanes(core::AngleSpectra& curves, int colorant, double c, int category, int background,
                              int geometries, int bands) {
  Panels p;
  if (bands != kMaxBands || !SelectPanels(colorant, 0, category, background, &p)) {
    for (int g = 0; g < geometries; ++g)
      CoefficientCurve<true>(curves[g].data(), colorant, g, c, category, background, bands);
    return;
  }
  const std::uint64_t stamp = detail::PredictionReuseStamp();
  double own_slope[kMaxGeometries * kMaxBands];
  auto slopes = [&]() -> const double* {
    if (stamp != 0) return KeptPanelSlopes(colorant, category, background, stamp).slope[0];
    const double* __restrict y0 = p.y0->data();
    const double* __restrict y1 = p.y1->data();
    const double inv_span = 1.0 / (p.c1 - p.c0);
    for (int j = 0; j < geometries * kMaxBands; ++j) own_slope[j] = (y1[j] - y0[j]) * inv_span;
    return own_slope;
  };
  double* out = curves[0].data();
  CurveOverPanels<true>(out, p, p.y0->data(), p.y1->data(), c, category, kMaxBands, geometries, slopes);
  LimitCurve(out, geometries * kMaxBands);
}

}  // namespace

void ColorantCoefficientCurves(core::Spectrum31& curve, int colorant, int geometry, double c, int category,
                               int background) {
  if (detail::BandLaneForms())
    CoefficientCurveLanes(curve.data(), colorant, geometry, c, category, background, OpticsBandCount());
  else
    CoefficientCurveBands(curve.data(), colorant, geometry, c, category, background, OpticsBandCount());
}

void ColorantCoefficientCurveSet(core::AngleSpectra& curves, int colorant, double c, int category, int background) {
  const int geometries = OpticsGeometryCount();
  if (detail::BandLaneForms()) {
    CoefficientCurveSetLanes(curves, colorant, c, category, background, geometries, OpticsBandCount());
    return;
  }
  for (int g = 0; g < geometries; ++g) ColorantCoefficientCurves(curves[g], colorant, g, c, category, background);
}

void ColorantTransmissionPowerCurve(core::Spectrum31& curve, int colorant, int geometry, double c, int category,
                                    int background) {
  Panels p;
  if (!SelectPanels(colorant, geometry, category, background, &p)) {
    // Another category selects no tables: the limits alone apply to what the curve holds.
    if (category != 0 && category != 1)
      for (int b = 0; b < OpticsBandCount(); ++b) curve[b] = std::clamp(curve[b], 0.01, 0.99);
    return;
  }
  const int bands = OpticsBandCount();
  const double c0 = p.c0, c1 = p.c1;
  for (int b = 0; b < bands; ++b) {
    const double y0 = (*p.y0)[b], y1 = (*p.y1)[b];
    if (c0 == 0.0) {
      curve[b] = c < c1 ? 1.0 + (y1 - 1.0) * std::pow(c / c1, 0.1) : y1;
      continue;
    }
    const double h0 = std::fmax(1.0 - y0, 0.00001);
    const double h1 = std::fmax(1.0 - y1, 0.00001);
    const double q = std::log(h0 / h1) / std::log(c0 / c1);
    double v = 1.0 - h0 / std::pow(c0, q) * std::pow(c, q);
    if (v < 0.01) v = 0.01;
    if (v > 0.99) v = 0.99;
    curve[b] = v;
  }
}

}  // namespace engine
