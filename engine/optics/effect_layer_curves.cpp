/*
 * Computes how layers of metallic and pearl colorants reflect at a given concentration, along with
 * flop offsets, flop coefficients and readings at an arbitrary angle. The layer functions share
 * EffectLayer, which blends a fitted film colour with the white and black substrates by optical
 * density, then mixes those two results by background. The flop functions interpolate per-colorant
 * tables over concentration. Results go into caller-owned arrays over the current geometry and
 * band counts, so the optical tables and those counts must be in place before a call.
 */
#include "engine/optics/effect_layer_curves.h"

#include <cmath>

#include "core/data/tables/colorant_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"

namespace engine {

// Shared state read by AttenuateTowardReference as the level its curve is pulled toward; it has to
// hold the wanted spectra before that call.
core::AngleSpectra AttenuationReference;

namespace {

// Not clamped: a c outside la..lb extends the line, which some callers rely on. la and lb must
// differ, or the slope divides by zero.
inline double Line(double la, double ya, double lb, double yb, double c) {
  return ya + (yb - ya) / (lb - la) * (c - la);
}

void FillAll(core::AngleSpectra& output, double value) {
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) output[g][b] = value;
}

// The layer of one effect colorant from its film reflectance F and optical density D;
// ratios (pearl only) scale the readings over white and black before the background mix.
void EffectLayer(int category, int colorant, double c, core::AngleSpectra& over_background,
                 core::AngleSpectra& over_white, core::AngleSpectra& over_black, const core::AngleSpectra& background) {
  // An invalid colorant leaves the three outputs untouched, so the caller keeps whatever they held
  // before.
  if (!detail::ValidColorant(colorant)) return;
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  const double* l = category == 0 ? core::EmLevelConc[colorant] : core::EpLevelConc[colorant];
  // Interpolates a pearl panel ratio, side 0 for white and 1 for black. Below the first level it
  // starts from 1 at concentration 0: with l[0] = 2, a ratio of 1.2 and c = 1 it gives 1.1. Above
  // the last level the final segment is continued, not held flat.
  auto ratio = [&](int side, int g, int b) {
    const core::AngleSpectra* r = PearlPanelRatioTables[side][colorant];
    double f;
    if (c < l[0]) {
      f = 1.0 + (r[0][g][b] - 1.0) * c / l[0];
    } else if (c < l[1]) {
      f = Line(l[0], r[0][g][b], l[1], r[1][g][b], c);
    } else {
      f = Line(l[1], r[1][g][b], l[2], r[2][g][b], c);
    }
    // A zero factor would wipe out the reading, so it counts as no correction.
    return f == 0.0 ? 1.0 : f;
  };
  for (int g = 0; g < geometries; ++g) {
    core::Spectrum31 film{}, density{};
    ColorantQuadraticFit(film, colorant, g, c, category);
    ColorantConcentrationCurve(density, colorant, g, c, category);
    for (int b = 0; b < bands; ++b) {
      // Density becomes transmittance t. With density 0.301, t is about 0.5, so a film of 0.4 over
      // a white of 0.8 gives 0.6, and over a black of 0 gives 0.2.
      const double t = std::pow(10.0, -density[b]);
      double w = (1.0 - t) * film[b] + t * ConditionedReferencePanelSpectraW()[g][b];
      double k = (1.0 - t) * film[b] + t * ConditionedReferencePanelSpectraB()[g][b];
      if (category == 1) {
        w *= ratio(0, g, b);
        k *= ratio(1, g, b);
      }
      over_white[g][b] = w;
      over_black[g][b] = k;
      // Position 0 yields the black reading and 1 the white one. This must follow the pearl
      // ratios, so that the mix uses the corrected readings.
      over_background[g][b] =
          k + (w - k) * detail::SubstratePosition(background[g][b], ConditionedStdSubstrateSpectraW()[g][b],
                                                  ConditionedStdSubstrateSpectraB()[g][b]);
    }
  }
}

// Linear interpolation in angle, the outer segments continued.
double InterpolateAngle(const double angles[5], const double values[5], double a) {
  int k = 0;
  if (a < angles[0]) {
    k = 0;
  } else if (a >= angles[4]) {
    k = 3;
  } else {
    for (k = 0; k < 3; ++k) {
      if (angles[k] <= a && a < angles[k + 1]) break;
    }
  }
  return Line(angles[k], values[k], angles[k + 1], values[k + 1], a);
}

double ExponentAt(double t) { return -0.000000147 * t * t * t + 0.00012915 * t * t - 0.009986088 * t + 0.671228269; }

}  // namespace

// Offsets are additive, so the neutral result is 0, and the curve rises from 0 at concentration 0.
// With l[0] = 3, y0 = 0.06 and c = 1 the offset is 0.02. A level concentration of 0 marks an
// absent level.
void FlopControlOffsetCurves(core::AngleSpectra& output, int colorant, double c) {
  if (!detail::ValidColorant(colorant)) {
    FillAll(output, 0.0);
    return;
  }
  const double* l = core::FfLevelConc[colorant];
  const core::AngleSpectra* y = FlopControlOffsetTable[colorant];
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double y0 = y[0][g][b], y1 = y[1][g][b], y2 = y[2][g][b];
      double v;
      if (l[0] == 0.0) {
        v = 0.0;  // a colorant without levels has no offset
      } else if (c < l[0]) {
        v = y0 * c / l[0];
      } else if (l[1] == 0.0) {
        // Flat above the top present level, as above level 2: an absent level holds no offset
        // of its own, and reading its 0 would drop the offset to nothing at that level.
        v = y0;
      } else if (c < l[1]) {
        v = Line(l[0], y0, l[1], y1, c);
      } else if (l[2] == 0.0) {
        v = y1;
      } else if (c < l[2]) {
        v = Line(l[1], y1, l[2], y2, c);
      } else {
        v = y2;
      }
      output[g][b] = v;
    }
  }
}

// Here the neutral result is 1, and levels are numbered from 1, entry 0 being unused. n counts the
// levels before the first zero concentration. Below level 1 the value runs from 1: with l[1] = 2,
// a coefficient of 1.4 and c = 1 it is 1.2. From level n upward it stays flat.
void FlopCoefficientCurves(core::AngleSpectra& output, int colorant, double c) {
  if (!detail::ValidColorant(colorant)) {
    FillAll(output, 1.0);
    return;
  }
  const double* l = core::FfStepConc[colorant];
  int n = 0;
  while (n < 6 && l[n + 1] != 0.0) ++n;
  if (n == 0) {
    FillAll(output, 1.0);
    return;
  }
  const core::AngleSpectra* v = FlopFitCoefficientTable[colorant];
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  int segment = -1;  // j with L_j <= c < L_j+1, for 1 <= j < n
  for (int j = 1; j < n; ++j) {
    if (l[j] <= c && c < l[j + 1]) {
      segment = j;
      break;
    }
  }
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      double value;
      if (c < l[1]) {
        value = 1.0 + (v[1][g][b] - 1.0) * c / l[1];
      } else if (c >= l[n] || segment < 0) {
        value = v[n][g][b];
      } else {
        value = Line(l[segment], v[segment][g][b], l[segment + 1], v[segment + 1][g][b], c);
      }
      output[g][b] = value;
    }
  }
}

void MetallicLayerReflectance(int colorant, double c, core::AngleSpectra& over_background,
                              core::AngleSpectra& over_white, core::AngleSpectra& over_black,
                              const core::AngleSpectra& background) {
  EffectLayer(0, colorant, c, over_background, over_white, over_black, background);
}

void PearlLayerReflectance(int colorant, double c, core::AngleSpectra& over_background, core::AngleSpectra& over_white,
                           core::AngleSpectra& over_black, const core::AngleSpectra& background) {
  EffectLayer(1, colorant, c, over_background, over_white, over_black, background);
}

// Scales the distance between curve and reference, in place, by a factor r that falls as value
// grows. A value of 0 gives u = 0 and r = 1, leaving the curve as it was.
void AttenuateTowardReference(core::AngleSpectra& curve, const core::AngleSpectra& value) {
  static constexpr double kA[5] = {0.05, 0.1, 0.15, 0.2, 0.3};
  static constexpr double kB[5] = {0.6, 0.4, 0.1, 0.0, 0.0};
  static constexpr double kF[5] = {1.0, 1.0, 0.2, 0.08, 0.05};
  static constexpr double kE[5] = {1.8, 1.5, 1.2, 1.0, 1.0};
  // The constant tables have five rows, so further geometries are left unchanged.
  const int geometries = std::min(OpticsGeometryCount(), 5);
  const int bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      const double v = value[g][b];
      // value must not be negative where kB is fractional, as pow would return NaN.
      const double u = std::pow(v / kA[g], kB[g]) * v * kF[g];
      // Kubelka-Munk reflectance for a K/S of u, raised to a per-geometry power. At g = 3 a value
      // of 6.25 gives u = 0.5 and r of about 0.38.
      const double r = std::pow(1.0 + u - std::sqrt(u * u + 2.0 * u), kE[g]);
      const double z = AttenuationReference[g][b];
      curve[g][b] = z + (curve[g][b] - z) * r;
    }
  }
}

// Method 0 interpolates linearly, 1 passes a quartic through the five readings, and 2 interpolates
// logarithms of angle-dependent powers. Another method leaves output untouched.
void AngleSpectraAtAngle(const core::AngleSpectra& spectra, const double angles[5], core::Spectrum31& output,
                         double angle, int method) {
  if (method < 0 || method > 2) return;
  const int bands = OpticsBandCount();
  if (method == 0) {
    for (int b = 0; b < bands; ++b) {
      const double y[5] = {spectra[0][b], spectra[1][b], spectra[2][b], spectra[3][b], spectra[4][b]};
      output[b] = InterpolateAngle(angles, y, angle);
    }
    return;
  }
  if (method == 1) {
    // The 5 by 5 system sits in a buffer with a row stride of 6, hence r * 6. The angles must be
    // distinct or the matrix is singular.
    double m[36] = {};
    for (int r = 0; r < 5; ++r) {
      const double a = angles[r];
      m[r * 6 + 0] = a * a * a * a;
      m[r * 6 + 1] = a * a * a;
      m[r * 6 + 2] = a * a;
      m[r * 6 + 3] = a;
      m[r * 6 + 4] = 1.0;
    }
    double inv[36] = {};
    core::InvertMatrix6(5, m, inv);
    const double powers[5] = {angle * angle * angle * angle, angle * angle * angle, angle * angle, angle, 1.0};
    for (int b = 0; b < bands; ++b) {
      double v = 0.0;
      for (int r = 0; r < 5; ++r) {
        // Row r of the inverse times the five readings gives the coefficient of powers[r], so both
        // must keep the same descending order of powers.
        double coefficient = 0.0;
        for (int k = 0; k < 5; ++k) coefficient += inv[r * 6 + k] * spectra[k][b];
        v += coefficient * powers[r];
      }
      output[b] = v;
    }
    return;
  }
  const double e_at = ExponentAt(angle);
  for (int b = 0; b < bands; ++b) {
    double z[5];
    for (int k = 0; k < 5; ++k) {
      const double t = std::pow(spectra[k][b], ExponentAt(angles[k]));
      // The zero test keeps log10 from returning minus infinity, which would spread through the
      // interpolation.
      z[k] = t == 0.0 ? 0.0 : std::log10(t);
    }
    // Undoes the logarithm first, then the power, using the exponent of the requested angle rather
    // than those of the measured ones.
    output[b] = std::pow(std::pow(10.0, InterpolateAngle(angles, z, angle)), 1.0 / e_at);
  }
}

}  // namespace engine
