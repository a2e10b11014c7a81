#include "engine/texture/texture_curves.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/primary_data.h"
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

// q(e) = alpha e^2 + beta e + gamma.
struct Quadratic {
  double alpha, beta, gamma;
  double operator()(double e) const { return alpha * e * e + beta * e + gamma; }
};

// Through (0, y0) and (x1, y1) with slope s at x1.
Quadratic FirstSegment(double x1, double y0, double y1, double s) {
  Quadratic q{};
  q.alpha = (s * x1 - (y1 - y0)) / (x1 * x1);
  q.beta = s - 2.0 * q.alpha * x1;
  q.gamma = y0;
  return q;
}

// Through (x2, y2) with slope s at x2, and through (x3, y3).
Quadratic ThirdSegment(double x2, double x3, double y2, double y3, double s) {
  Quadratic q{};
  q.alpha = (s * (x3 - x2) - (y3 - y2)) / (2.0 * x2 * (x3 - x2) - (x3 * x3 - x2 * x2));
  q.beta = s - 2.0 * q.alpha * x2;
  q.gamma = y2 - q.alpha * x2 * x2 - q.beta * x2;
  return q;
}

double Line(double e, double x2, double x3, double y2, double y3) { return y2 + (y3 - y2) * (e - x2) / (x3 - x2); }

// One texture value at amount e from the panels without colorant (y0) and at the three
// calibration amounts x1 < x2 < x3.
double TextureCurve(double e, double x1, double x2, double x3, double y0, double y1, double y2, double y3,
                    const double (&inverse)[24]) {
  if (e > x3) return y3;
  // Without increasing calibration amounts there is no curve: the colorant's texture is
  // its highest panel's, and that of the panel without colorant at no amount.
  if (!(0.0 < x1 && x1 < x2 && x2 < x3)) return e > 0.0 ? y3 : y0;
  if (y0 == y1 && y1 == y2) {
    if (e <= x1) return y1 * e / x1;
    if (e <= x2) return y1;
    return Line(e, x2, x3, y2, y3);
  }
  const bool rising = y1 > y0 && y2 >= y1;
  const bool falling = y0 > y1 && y1 > y2;
  if (rising || falling) {
    const double p = std::log10((y2 - y0) / (y1 - y0)) / std::log10(x2 / x1);
    const double k = (y2 - y0) / std::pow(x2, p);
    const double s1 = p * k * std::pow(x1, p - 1.0);
    const double s2 = p * k * std::pow(x2, p - 1.0);
    if (e <= x1) return FirstSegment(x1, y0, y1, s1)(e);
    if (e <= x2) return y0 + k * std::pow(e, p);
    const double h = rising ? 0.5 : 0.6;
    return h * ThirdSegment(x2, x3, y2, y3, s2)(e) + (1.0 - h) * Line(e, x2, x3, y2, y3);
  }
  if (y0 > y1 && y2 >= y1) {  // dip
    const double s = (y2 - y1) / (x2 - x1);
    if (e <= x1) return FirstSegment(x1, y0, y1, s)(e);
    if (e <= x2) return y1 + s * (e - x1);
    return 0.6 * ThirdSegment(x2, x3, y2, y3, s)(e) + 0.4 * Line(e, x2, x3, y2, y3);
  }
  if (y1 >= y0 && y1 > y2) {  // peak
    const double s3 = (y3 - y2) / (x3 - x2);
    if (e <= x1) {
      const double kappa = (y0 - y1) / (x1 * x1);
      return kappa * (e * e - 2.0 * x1 * e) + y0;
    }
    if (e <= x2) {
      // Value y1 and slope 0 at x1, value y2 and slope s3 at x2.
      const double rhs[4] = {y1, y2, 0.0, s3};
      double c[4] = {};
      for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) c[r] += inverse[r * 6 + j] * rhs[j];
      return ((c[0] * e + c[1]) * e + c[2]) * e + c[3];
    }
    return y2 + s3 * (e - x2);
  }
  // y0 == y1 < y2 fits none of the shapes: the rising power law has no exponent there,
  // so the curve holds y0 up to the first amount and joins the calibration values by
  // straight lines above it.
  if (e <= x1) return y0;
  if (e <= x2) return y1 + (y2 - y1) * (e - x1) / (x2 - x1);
  return Line(e, x2, x3, y2, y3);
}

}  // namespace

void EffectTextureAt(int effect_class, int id, double amount, double* outAtSubstrate, double* outWhite,
                     double* outBlack, double substrateLevel, int count) {
  const core::EffectColorantTables* t = Tables(effect_class);
  if (!t || !ValidId(id)) return;
  count = std::clamp(count, 0, 10);
  const double x1 = t->LevelConc[id][0], x2 = t->LevelConc[id][1], x3 = t->LevelConc[id][2];

  // The Hermite basis: values and slopes at x1 and x2 into the cubic's coefficients.
  double matrix[24] = {x1 * x1 * x1, x1 * x1, x1,  1.0, 0.0, 0.0,  //
                       x2 * x2 * x2, x2 * x2, x2,  1.0, 0.0, 0.0,  //
                       3 * x1 * x1,  2 * x1,  1.0, 0.0, 0.0, 0.0,  //
                       3 * x2 * x2,  2 * x2,  1.0, 0.0, 0.0, 0.0};
  double inverse[24] = {};
  core::InvertMatrix6(4, matrix, inverse);

  const double white = ConditionedStdSubstrateSpectraW()[2][14];
  const double black = ConditionedStdSubstrateSpectraB()[2][14];
  for (int k = 0; k < count; ++k) {
    double value[2];  // [0] black, [1] white
    for (int s = 0; s < 2; ++s) {
      const int substrate = s == 0 ? 1 : 0;  // ZeroAmountTexture [0] white, [1] black
      const auto& levels = substrate == 0 ? t->LevelTextureW[id] : t->LevelTextureB[id];
      value[s] = TextureCurve(amount, x1, x2, x3, core::ZeroAmountTexture[substrate][k], levels[0][k], levels[1][k],
                              levels[2][k], inverse);
    }
    outBlack[k] = value[0];
    outWhite[k] = value[1];
    // Equal substrate readings leave nothing to place the value by: the black value stands.
    outAtSubstrate[k] =
        white == black ? value[0] : (value[1] - value[0]) / (white - black) * (substrateLevel - black) + value[0];
  }
}

double EffectTextureTintFactor(int id, int k, double absorptionTotal, double effectTotal, int effect_class,
                               int substrate) {
  const core::EffectColorantTables* t = Tables(effect_class);
  if (!t || !ValidId(id) || k < 0 || k >= 10 || (substrate != 0 && substrate != 1)) return 1.0;
  const double l1 = t->LevelConc[id][0], l2 = t->LevelConc[id][1], l3 = t->LevelConc[id][2];
  const double ta_amount = t->EbConc[id][1], tb_amount = t->EbConc[id][3];
  const double lmax = std::min(l3, 100.0);
  const double tmax = std::min(4.0 * tb_amount, 100.0);
  // Without calibration or tint amounts the absorption colorants change nothing.
  if (!(lmax > 0.0) || !(tmax > 0.0)) return 1.0;
  const double x1 = l1 / lmax, x2 = l2 / lmax, xe = effectTotal / lmax;
  const double ta = ta_amount / tmax, xa = absorptionTotal / tmax;

  const auto& mix = substrate == 0 ? t->EbTextureW[id] : t->EbTextureB[id];
  const auto& level = substrate == 0 ? t->LevelTextureW[id] : t->LevelTextureB[id];
  auto ratio = [](double num, double den) {
    double r = den == 0.0 ? 1.0 : num / den;
    if (r > 10.0) r = 10.0;
    if (r == 0.0) r = 0.1;
    return r;
  };
  const double r1 = ratio(mix[0][k], level[0][k]);
  const double r2 = ratio(mix[1][k], level[1][k]);

  // A segment of zero width takes the value at its far end.
  auto along = [](double from, double to, double x, double x0, double x_end) {
    return x_end == x0 ? to : from + (to - from) * (x - x0) / (x_end - x0);
  };
  double r;
  if (xe < x1)
    r = along(1.0, r1, xe, 0.0, x1);
  else if (xe < x2)
    r = along(r1, r2, xe, x1, x2);
  else
    r = along(r2, 1.0, xe, x2, l3 / lmax);

  const double f = xa < ta ? along(1.0, r, xa, 0.0, ta) : along(r, 1.0, xa, ta, 1.0);
  return f < 0.0 ? 0.0 : f;
}

}  // namespace engine
