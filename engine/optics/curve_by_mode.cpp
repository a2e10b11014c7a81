// The band loops may run in vector lanes: each lane computes the scalar formula, and no sum
// over bands is reordered. Floating-point traps are never enabled in this program, so the
// compiler may compute both sides of a selection.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic", "no-trapping-math")
#endif

#include "engine/optics/curve_by_mode.h"

#include <cmath>
#include <cstdint>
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

// The parabola y = a c² + b c + y0 through (0, y0) and (c0, y1) with slope m at c0.
inline double ParabolaFromOrigin(double c, double c0, double y0, double y1, double m) {
  const double a = (m * c0 - (y1 - y0)) / (c0 * c0);
  const double b = m - 2.0 * a * c0;
  return a * c * c + b * c + y0;
}

// The parabola through (c1, y2) with slope d there that also passes through (c2, y3).
inline double ParabolaQ(double c, double c1, double c2, double y2, double y3, double d) {
  const double span = c2 - c1;
  const double a = (y3 - y2 - d * span) / (span * span);
  return y2 + d * (c - c1) + a * (c - c1) * (c - c1);
}

inline double Line(double la, double ya, double lb, double yb, double c) {
  return ya + (yb - ya) / (lb - la) * (c - la);
}

enum Shape { kRising, kRisingThenFalling, kDippingThenRising, kFalling };

// What the layer's readings over one substrate give whatever the concentration, band by band:
// the shape, the first panel (nudged off a flat start) and the power law's log ratio.
struct PanelShapes {
  Shape shape[kMaxBands];
  double y1[kMaxBands] = {}, log_ratio[kMaxBands] = {};
};

void FormPanelShapes(const PanelSet& s, int geometry, const double* y0, const double* y1_in, const double* y2,
                     PanelShapes& out, int bands) {
  // The geometry with index 1 always takes shape C.
  const bool forced_c = geometry == 1;
  Shape* shape = out.shape;
  double* y1 = out.y1;
  double ratio[kMaxBands] = {};
  for (int b = 0; b < bands; ++b) {
    y1[b] = y1_in[b];
    if (!forced_c && y1[b] >= y0[b] && y2[b] >= y1[b]) {
      shape[b] = kRising;
    } else if (!forced_c && y1[b] >= y0[b] && y1[b] > y2[b]) {
      shape[b] = kRisingThenFalling;
    } else if (forced_c || (y0[b] > y1[b] && y2[b] >= y1[b])) {
      shape[b] = kDippingThenRising;
    } else {
      shape[b] = kFalling;
    }
    if (shape[b] == kRising && y1[b] == y0[b] && !s.second_set) y1[b] += 0.00001;
    // The power law P = y0 + k c^p through the first two panels of shapes A and D.
    const bool power_law = shape[b] == kRising || shape[b] == kFalling;
    ratio[b] = power_law ? (y2[b] - y0[b]) / (y1[b] - y0[b]) : 1.0;
  }
  detail::LogBands(ratio, out.log_ratio, bands);
}

// The readings of the layer at concentration c over one substrate, band by band: y0 the
// clear panel, y1..y3 the colorant's panels at c0..c2, from the shapes of y0..y2.
#if defined(__x86_64__)
// Built for AVX-512, AVX2 and the baseline processor, chosen once at load time; the lanes
// compute the same values at every width.
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void PanelCurveFromShapes(const PanelSet& s, const PanelShapes& shapes, double c, const double* y0, const double* y2,
                          const double* y3, double* out, int bands) {
  const double c0 = s.c0, c1 = s.c1, c2 = s.c2;
  if (c > c2) {
    for (int b = 0; b < bands; ++b)
      out[b] = s.second_set ? y3[b] + 0.5 * (y3[b] - y2[b]) / (c2 - c1) * (c - c2) : y3[b];
    return;
  }
  const Shape* shape = shapes.shape;
  const double* y1 = shapes.y1;
  const double* log_ratio = shapes.log_ratio;
  double scaled[kMaxBands] = {};
  const bool middle_range = c > c0 && c <= c1;
  if (middle_range) {
    for (int b = 0; b < bands; ++b) scaled[b] = log_ratio[b] * s.kappa;
    detail::ExpBands(scaled, scaled, bands);
  }
  // The concentration's range is the same for every band, the shape is each band's own: each
  // band computes the three shapes' formulas of the range and keeps its own shape's, so that
  // the band loop runs in vector lanes.
  const double* h = s.hermite;
  auto band_loop = [&](auto range_tag) __attribute__((always_inline)) {
    constexpr int range = decltype(range_tag)::value;
    for (int b = 0; b < bands; ++b) {
      const double v0 = y0[b], v1 = y1[b], v2 = y2[b], v3 = y3[b];
      const double s01 = (v2 - v1) / (c1 - c0);
      const double s12 = (v3 - v2) / (c2 - c1);
      // P(c) = y0 + (y2 - y0)(c / c1)^p, P'(c0) = p (y1 - y0) / c0, P'(c1) = p (y2 - y0) / c1.
      const double p = log_ratio[b] / s.log_c1_c0;
      const bool has_law = p - p == 0.0;  // finite
      // Flat readings (y2 = y0) have no power law; a proportional rise stands in for it.
      const double slope_c0 = has_law ? p * (v1 - v0) / c0 : (v2 - v0) / c1;
      const double slope_c1 = has_law ? p * (v2 - v0) / c1 : (v2 - v0) / c1;
      double rising_then_falling, dipping_then_rising, power_law;
      if constexpr (range == 0) {
        rising_then_falling = ParabolaFromOrigin(c, c0, v0, v1, 0.0);
        dipping_then_rising = ParabolaFromOrigin(c, c0, v0, v1, s01);
        power_law = ParabolaFromOrigin(c, c0, v0, v1, slope_c0);
      } else if constexpr (range == 1) {
        // The cubic's coefficients from the right-hand side (v1, v2, 0, s12).
        auto coefficient = [&](int r) {
          return h[r * 6] * v1 + h[r * 6 + 1] * v2 + h[r * 6 + 2] * 0.0 + h[r * 6 + 3] * s12;
        };
        rising_then_falling = coefficient(0) * c * c * c + coefficient(1) * c * c + coefficient(2) * c + coefficient(3);
        dipping_then_rising = Line(c0, v1, c1, v2, c);
        const double by_law = v0 + (v2 - v0) * scaled[b], proportional = v0 + (v2 - v0) * c / c1;
        power_law = has_law ? by_law : proportional;
      } else {
        const double line = Line(c1, v2, c2, v3, c);
        rising_then_falling = line;
        dipping_then_rising = 0.6 * ParabolaQ(c, c1, c2, v2, v3, s01) + 0.4 * line;
        const double blend = shape[b] == kRising ? 0.5 : 0.6;
        power_law = blend * ParabolaQ(c, c1, c2, v2, v3, slope_c1) + (1.0 - blend) * line;
      }
      out[b] = shape[b] == kRisingThenFalling   ? rising_then_falling
               : shape[b] == kDippingThenRising ? dipping_then_rising
                                                : power_law;
    }
  };
  if (c <= c0)
    band_loop(std::integral_constant<int, 0>{});
  else if (c <= c1)
    band_loop(std::integral_constant<int, 1>{});
  else
    band_loop(std::integral_constant<int, 2>{});
}

void PanelCurve(const PanelSet& s, int geometry, double c, const double* y0, const double* y1, const double* y2,
                const double* y3, double* out, int bands) {
  if (c > s.c2) {
    PanelCurveFromShapes(s, PanelShapes{}, c, y0, y2, y3, out, bands);
    return;
  }
  PanelShapes shapes;
  FormPanelShapes(s, geometry, y0, y1, y2, shapes, bands);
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
  KeptPanels* kept = stamp != 0 ? &detail::ThreadWorkArea<KeptPanels>() : nullptr;
  PanelSet own_set;
  PanelSet& s = kept ? kept->sets[category][mode][colorant] : own_set;
  if (!kept || kept->set_stamp[category][mode][colorant] != stamp) {
    FormPanelSet(conc, second, s);
    if (kept) kept->set_stamp[category][mode][colorant] = stamp;
  }
  s.kappa = std::log(c / s.c1) / s.log_c1_c0;
  if (kept && kept->store_stamp != stamp) kept->store_stamp = stamp, kept->store_used = 0;

  for (int g = 0; g < geometries; ++g) {
    double over_w[kMaxBands], over_k[kMaxBands];
    double levels_w[3][kMaxBands], levels_k[3][kMaxBands];
    for (int l = 0; l < 3; ++l) {
      for (int b = 0; b < bands; ++b) levels_w[l][b] = panel_w[l][g][b], levels_k[l][b] = panel_b[l][g][b];
    }
    const double* clear_b = ConditionedReferencePanelSpectraB()[g].data();
    const double* clear_w = ConditionedReferencePanelSpectraW()[g].data();
    if (kept) {
      PanelShapes*& shapes = kept->shapes[category][mode][colorant][g];
      if (kept->shape_stamp[category][mode][colorant][g] != stamp) {
        if (kept->store_used == kept->store.size()) kept->store.push_back(std::make_unique<PanelShapes[]>(2));
        shapes = kept->store[kept->store_used++].get();
        FormPanelShapes(s, g, clear_b, levels_k[0], levels_k[1], shapes[0], bands);
        FormPanelShapes(s, g, clear_w, levels_w[0], levels_w[1], shapes[1], bands);
        kept->shape_stamp[category][mode][colorant][g] = stamp;
      }
      PanelCurveFromShapes(s, shapes[0], c, clear_b, levels_k[1], levels_k[2], over_k, bands);
      PanelCurveFromShapes(s, shapes[1], c, clear_w, levels_w[1], levels_w[2], over_w, bands);
    } else {
      PanelCurve(s, g, c, clear_b, levels_k[0], levels_k[1], levels_k[2], over_k, bands);
      PanelCurve(s, g, c, clear_w, levels_w[0], levels_w[1], levels_w[2], over_w, bands);
    }
    for (int b = 0; b < bands; ++b) {
      double w = over_w[b], k = over_k[b];
      if (k > w) w = k = (w + k) / 2.0;
      over_white[g][b] = w;
      over_black[g][b] = k;
      double v = k + (w - k) * detail::SubstratePosition(background[g][b], gw[g][b], gb[g][b]);
      if (!second && v <= 0.000001) v = 0.000001;
      over_background[g][b] = v;
    }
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
