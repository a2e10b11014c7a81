/*
 * Interpolates calibration panels to give one effect colorant's seven image-band values at any
 * amount, and the factor by which tint changes one band. EffectImageBandsAt runs LevelCurve per
 * band over black and over white, then places a value between the two by reflectance.
 * EffectTintFactor builds a small table of mix-to-level ratios and interpolates it first in effect
 * amount, then in tint. Input they reject gives bands of 0 or a factor of 1.
 */
#include "engine/texture/image_band_curves.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/colorant_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/conditioned_readings.h"

namespace engine {

namespace {

const core::EffectColorantTables* Tables(int effect_class) {
  if (effect_class != 0 && effect_class != 1) return nullptr;
  return &core::EffectTables[effect_class];
}

bool ValidId(int id) { return id >= 0 && id < core::kColorantSlots; }

// The band tables of image angle 0 ("1" tables) and 1 ("2" tables); substrate 0 black,
// 1 white.
const core::BandTable* LevelBands(const core::EffectColorantTables& t, int angle, int substrate, int id) {
  // Angles other than 0 fall through to the "2" tables, so callers must have turned image angle 2
  // away first.
  if (angle == 0) return substrate == 0 ? t.LevelBands1B[id] : t.LevelBands1W[id];
  return substrate == 0 ? t.LevelBands2B[id] : t.LevelBands2W[id];
}
const core::BandTable* MixBands(const core::EffectColorantTables& t, int angle, int substrate, int id) {
  if (angle == 0) return substrate == 0 ? t.EbBands1B[id] : t.EbBands1W[id];
  return substrate == 0 ? t.EbBands2B[id] : t.EbBands2W[id];
}
const core::BandTable& ZeroAmountBands(int angle, int substrate) {
  if (angle == 0) return substrate == 0 ? core::ReferenceBands1B : core::ReferenceBands1W;
  return substrate == 0 ? core::ReferenceBands2B : core::ReferenceBands2W;
}

// alpha t^2 + beta t + gamma.
struct Quadratic {
  double alpha, beta, gamma;
  double operator()(double t) const { return alpha * t * t + beta * t + gamma; }
};
// Through (0, y0) and (a1, y1) with slope s at a1.
Quadratic FirstPiece(double a1, double y0, double y1, double s) {
  // Solved from y1 and slope s at a1: a1 = 10, y0 = 1, y1 = 2, s = 0.2 give alpha 0.01, beta 0,
  // gamma 1.
  const double alpha = (s * a1 - (y1 - y0)) / (a1 * a1);
  return {alpha, s - 2.0 * alpha * a1, y0};
}
// Through (a2, y2) with slope s at a2 and through (a3, y3).
Quadratic LastPiece(double a2, double a3, double y2, double y3, double s) {
  // The divisor equals -(a3 - a2)^2, so it is nonzero once a2 < a3.
  const double alpha = (s * (a3 - a2) - (y3 - y2)) / (2.0 * a2 * (a3 - a2) - (a3 * a3 - a2 * a2));
  const double beta = s - 2.0 * alpha * a2;
  return {alpha, beta, y2 - alpha * a2 * a2 - beta * a2};
}
double Line(double t, double a2, double a3, double y2, double y3) { return (y3 - y2) / (a3 - a2) * (t - a2) + y2; }

// The shape follows from how the panel values lie: steady rise or fall, peak, or dip. The pieces
// meet at a1 and a2, and above a3 the curve holds y3 instead of extrapolating.
double LevelCurve(double t, double a1, double a2, double a3, double y0, double y1, double y2, double y3,
                  const double (&inverse)[24]) {
  if (t > a3) return y3;
  // Without increasing calibration amounts there is no curve to follow.
  if (!(0.0 < a1 && a1 < a2 && a2 < a3)) return t > 0.0 ? y3 : y0;
  if (y1 == y0 && y2 >= y1) {
    // The power law has no exponent when the first panel equals the panel without
    // colorant: hold y0 up to the first amount, then straight lines.
    if (t <= a1) return y0;
    if (t <= a2) return y1 + (y2 - y1) * (t - a1) / (a2 - a1);
    return Line(t, a2, a3, y2, y3);
  }
  const bool rising = y1 >= y0 && y2 >= y1;
  const bool falling = y1 < y0 && y2 < y1;
  if (rising || falling) {
    // y0 + k t^p passes through (a1, y1) and (a2, y2): amounts 10 and 20 with y0 = 1, y1 = 2, y2 =
    // 5 give p = log 4 / log 2 = 2 and k = 4 / 400 = 0.01. Both differences share a sign here, so
    // the logarithm's argument is positive.
    const double p = std::log10((y2 - y0) / (y1 - y0)) / std::log10(a2 / a1);
    const double k = (y2 - y0) / std::pow(a2, p);
    const double s1 = p * k * std::pow(a1, p - 1.0), s2 = p * k * std::pow(a2, p - 1.0);
    if (t <= a1) return FirstPiece(a1, y0, y1, s1)(t);
    if (t <= a2) return y0 + k * std::pow(t, p);
    // The weights add up to 1 and both terms run through (a2, y2) and (a3, y3), so the blend does
    // too.
    const double wq = rising ? 0.5 : 0.6, wl = rising ? 0.5 : 0.4;
    return wq * LastPiece(a2, a3, y2, y3, s2)(t) + wl * Line(t, a2, a3, y2, y3);
  }
  if (y1 >= y0) {  // peak: y1 > y2
    const double slope = (y3 - y2) / (a3 - a2);
    if (t <= a1) {
      const double c = (y0 - y1) / (a1 * a1);
      return c * t * t - 2.0 * c * a1 * t + y0;
    }
    if (t <= a2) {
      // In the row order of the caller's matrix: value at a1, value at a2, slope 0 at a1 where the
      // first parabola has its vertex, and the closing line's slope at a2.
      const double rhs[4] = {y1, y2, 0.0, slope};
      double c[4] = {};
      for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) c[r] += inverse[r * 6 + j] * rhs[j];
      return c[0] * t * t * t + c[1] * t * t + c[2] * t + c[3];
    }
    return y2 + slope * (t - a2);
  }
  // dip: y1 < y0 and y2 >= y1
  const double slope = (y2 - y1) / (a2 - a1);
  if (t <= a1) return FirstPiece(a1, y0, y1, slope)(t);
  if (t <= a2) return y1 + slope * (t - a1);
  return 0.6 * LastPiece(a2, a3, y2, y3, slope)(t) + 0.4 * Line(t, a2, a3, y2, y3);
}

}  // namespace

void EffectImageBandsAt(int effect_class, int row, int image_angle, int id, double amount, double substrate_reflectance,
                        double at_substrate[7], double over_white[7], double over_black[7]) {
  for (int b = 0; b < 7; ++b) at_substrate[b] = over_white[b] = over_black[b] = 0.0;
  const core::EffectColorantTables* t = Tables(effect_class);
  if (!t || !ValidId(id) || row < 0 || row > 3 || (image_angle != 0 && image_angle != 1)) return;
  const double a1 = t->LevelConc[id][0], a2 = t->LevelConc[id][1], a3 = t->LevelConc[id][2];
  // A 4 x 4 system stored in rows of six: the cubic's value at a1 and a2, then its slope at a1 and
  // a2.
  const double matrix[24] = {a1 * a1 * a1, a1 * a1, a1,  1.0, 0.0, 0.0,  //
                             a2 * a2 * a2, a2 * a2, a2,  1.0, 0.0, 0.0,  //
                             3 * a1 * a1,  2 * a1,  1.0, 0.0, 0.0, 0.0,  //
                             3 * a2 * a2,  2 * a2,  1.0, 0.0, 0.0, 0.0};
  double inverse[24] = {};
  // The matrix depends on the amounts alone, so one inversion serves both substrates and the seven
  // bands. LevelCurve reads the inverse only after it has found the amounts increasing.
  core::InvertMatrix6(4, matrix, inverse);
  // These anchor a straight line that is not clamped: with readings 0 and 80 and band values 2 and
  // 6, a reflectance of 20 gives 4 / 80 x 20 + 2 = 3.
  const double white = ConditionedStdSubstrateSpectraW()[2][14], black = ConditionedStdSubstrateSpectraB()[2][14];
  for (int b = 0; b < 7; ++b) {
    double value[2];  // [0] black, [1] white
    for (int s = 0; s < 2; ++s) {
      const core::BandTable* levels = LevelBands(*t, image_angle, s, id);
      value[s] = LevelCurve(amount, a1, a2, a3, ZeroAmountBands(image_angle, s)[row][b], levels[0][row][b],
                            levels[1][row][b], levels[2][row][b], inverse);
    }
    over_black[b] = value[0];
    over_white[b] = value[1];
    // Equal substrate readings cannot place the value: the black one stands.
    at_substrate[b] = white == black
                          ? value[0]
                          : (value[1] - value[0]) / (white - black) * (substrate_reflectance - black) + value[0];
  }
}

double EffectTintFactor(int id, int band, int image_angle, double absorption_total, double effect_total,
                        int effect_class, int substrate, int kind) {
  const core::EffectColorantTables* t = Tables(effect_class);
  if (!t || !ValidId(id) || band < 0 || band > 6 || (substrate != 0 && substrate != 1)) return 1.0;
  if (image_angle != 0 && image_angle != 1) return 1.0;
  // Scales for tint and effect amounts; both are divisors below, so a value that is not positive
  // ends in the neutral factor.
  const double ct = std::min(4.0 * t->EbConc[id][3], 100.0), ce = std::min(t->LevelConc[id][2], 100.0);
  if (!(ct > 0.0) || !(ce > 0.0)) return 1.0;
  const double l[4] = {0.0, t->LevelConc[id][0] / ce, t->LevelConc[id][1] / ce, t->LevelConc[id][2] / ce};
  const double ea = t->EbConc[id][0] / ce, eb = t->EbConc[id][2] / ce, e = effect_total / ce;
  const double ta = t->EbConc[id][1] / ct, a = absorption_total / ct;

  // Rows are effect amounts (none, then the three levels); columns are no tint, the mix panel's
  // tint and the tint cap. Without effect colorant or without tint the ratio is 1.
  double table[4][3] = {};
  for (auto& r : table) r[0] = 1.0;
  table[0][1] = 1.0;
  bool filled[4] = {};
  if (kind == 0) {
    const core::BandTable* levels = LevelBands(*t, image_angle, substrate, id);
    const core::BandTable* mixes = MixBands(*t, image_angle, substrate, id);
    for (int mix = 0; mix < 2; ++mix) {
      const double em = mix == 0 ? ea : eb;
      if (em == 0.0) continue;
      for (int r = 1; r <= 3; ++r) {
        // A mix is compared only with a level of nearly its own effect amount, so the ratio shows
        // the tint alone: em = 0.5 accepts levels between 0.475 and 0.525.
        if (!(0.95 * em < l[r] && l[r] < 1.05 * em)) continue;
        const double level = levels[r - 1][3][band];
        if (level == 0.0) continue;  // no ratio to a panel without image data
        table[r][1] = static_cast<double>(mixes[mix][3][band]) / level;
        filled[r] = true;
      }
    }
  }
  // Levels without a ratio borrow from their neighbours: 0.8 at level 1 and 0.6 at level 3 put 0.7
  // at level 2. With a single mix its one ratio serves the three levels.
  if (ea != 0.0) {
    if (eb != 0.0) {
      if (table[1][1] == 0.0) table[1][1] = table[2][1] / table[2][0] * table[1][0];
      if (table[2][1] == 0.0) table[2][1] = (table[1][1] / table[1][0] + table[3][1] / table[3][0]) * 0.5 * table[2][0];
      if (table[3][1] == 0.0) table[3][1] = table[2][1] / table[2][0] * table[3][0];
    } else {
      for (int r = 1; r <= 3; ++r) {
        if (!filled[r]) continue;
        for (int s = 1; s <= 3; ++s)
          if (s != r) table[s][1] = table[r][1] / table[r][0] * table[s][0];
        break;
      }
    }
  }
  // A colorant whose tint mixes match no calibration panel has no tint effect to follow.
  if (!filled[1] && !filled[2] && !filled[3]) return 1.0;
  table[0][2] = 1.0;
  for (int r = 1; r <= 3; ++r) table[r][2] = 1.1 * table[r][1];

  // Amounts past the third level stay on the last segment and are extrapolated, unlike in
  // LevelCurve.
  const int r0 = e < l[1] ? 0 : e < l[2] ? 1 : 2;
  const int r1 = r0 + 1;
  double c[3];
  for (int col = 0; col < 3; ++col) {
    const double span = l[r1] - l[r0];
    c[col] = span != 0.0 ? table[r0][col] + (table[r1][col] - table[r0][col]) * (e - l[r0]) / span : table[r0][col];
  }
  if (a < ta) return c[0] + (c[1] - c[0]) * a / ta;
  // Beyond mix A the tint runs over the cap in amount units, not over its normalised value.
  return ct - ta != 0.0 ? c[1] + (c[2] - c[1]) * (a - ta) / (ct - ta) : c[1];
}

}  // namespace engine
