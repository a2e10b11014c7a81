#include "core/colour/colour_temperature.h"

#include <array>
#include <cmath>

#include "core/colour/colour_matching_tables.h"
#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"

namespace core {

namespace {

using IsotemperatureRows = std::array<IsotemperatureRow, kIsotemperatureRows>;

// Planckian chromaticity and its derivative along the reciprocal temperature m, from the
// 81 rows of the 5 nm colour-matching functions. The exitance is scaled by c2·m/10⁶ so
// that it stays finite at m = 0 (infinite temperature), where it becomes λ⁻⁴; the scale
// is the same at every wavelength and cancels in u, v and dv/du.
IsotemperatureRow PlanckianRow(int observer, int k) {
  constexpr double c2 = 1.4388e-2;  // m·K
  const double m = 10.0 * k;
  double X = 0.0, Y = 0.0, Z = 0.0, dX = 0.0, dY = 0.0, dZ = 0.0;
  for (int i = 0; i < kCmfRows; ++i) {
    const double lambda = (380.0 + 5.0 * i) * 1e-9;
    const double dx_dm = c2 / (1e6 * lambda);
    const double x = dx_dm * m;
    // g(x) = x / (eˣ - 1) and its derivative; g(0) = 1, g'(0) = -1/2.
    double g = 1.0, dg = -0.5;
    if (x > 0.0) {
      const double em1 = std::expm1(x);
      g = x / em1;
      dg = (em1 - x * std::exp(x)) / (em1 * em1);
    }
    const double base = 1.0 / (lambda * lambda * lambda * lambda);
    const double M = base * g;
    const double dM = base * dg * dx_dm;
    const double(&cmf)[3] = ColourMatchingTables[observer][i];
    X += M * cmf[0];
    Y += M * cmf[1];
    Z += M * cmf[2];
    dX += dM * cmf[0];
    dY += dM * cmf[1];
    dZ += dM * cmf[2];
  }
  const double D = X + 15.0 * Y + 3.0 * Z;
  const double dD = dX + 15.0 * dY + 3.0 * dZ;
  const double du = 4.0 * (dX * D - X * dD) / (D * D);
  const double dv = 6.0 * (dY * D - Y * dD) / (D * D);
  return {m, 4.0 * X / D, 6.0 * Y / D, -dv / du};
}

// The rows are kept at full precision rather than rounded to the six digits they are printed
// with: rounded, a Planckian radiator of 5,000 K reads 5,000.02 K under the 10° table.
IsotemperatureRows BuildTable(int observer) {
  IsotemperatureRows rows{};
  for (int k = 0; k < kIsotemperatureRows; ++k) rows[k] = PlanckianRow(observer, k);
  return rows;
}

}  // namespace

const IsotemperatureRow* IsotemperatureTable(int observer) {
  static const IsotemperatureRows two = BuildTable(kObserver2);
  static const IsotemperatureRows ten = BuildTable(kObserver10);
  if (observer == kObserver2) return two.data();
  if (observer == kObserver10) return ten.data();
  return nullptr;
}

double CctMcCamy(const double* spd) {
  double ones[31];
  for (double& v : ones) v = 1.0;
  ColourTriple xyz{};
  SpectrumToXYZUserSPD(kObserver2, ones, spd, xyz, 0);
  const double sum = xyz[0] + xyz[1] + xyz[2];
  const double x = xyz[0] / sum, y = xyz[1] / sum;
  const McCamyCoefficientSet& k = McCamyCoefficients;
  const double n = (x - k.x0) / (y - k.y0);
  return k.c3 * n * n * n + k.c2 * n * n + k.c1 * n + k.c0;
}

void CorrelatedColourTemperature(const double* spd, double result[2], int observer) {
  result[0] = 0.0;
  result[1] = 0.0;
  const IsotemperatureRow* table = IsotemperatureTable(observer);
  if (table == nullptr) return;
  double ones[kCmfRows];
  for (double& v : ones) v = 1.0;
  ColourTriple xyz{};
  Spectrum81ToXYZ(observer, ones, spd, xyz);
  const double denominator = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
  if (!(denominator > 0.0)) return;
  const double u = 4.0 * xyz[0] / denominator, v = 6.0 * xyz[1] / denominator;

  for (int i = 1; i <= 63; ++i) {
    const IsotemperatureRow& lo = table[i - 1];
    const IsotemperatureRow& r1 = table[i];
    const IsotemperatureRow& r2 = table[i + 1];
    const double m1 = 1.0 / r1.t, m2 = 1.0 / r2.t;
    const double b1 = r1.v - m1 * r1.u, b2 = r2.v - m2 * r2.u;
    const double U = -(b1 - b2) / (m1 - m2);
    const double V = m1 * U + b1;
    // A light straight above or below the intersection has no finite slope; the two
    // lines' finite slopes cannot bracket it.
    if (u == U) continue;
    const double s = (v - V) / (u - U);
    if (!((m1 <= s && s <= m2) || (m2 <= s && s <= m1))) continue;
    const double d1 = std::fabs(std::atan(m1) - std::atan(s));
    const double d2 = std::fabs(std::atan(m2) - std::atan(s));
    const double f = d1 / (d1 + d2);
    const double uc = r1.u + f * (r2.u - lo.u) / 2.0 + f * f * ((r2.u + lo.u) / 2.0 - r1.u);
    const double vc = r1.v + f * (r2.v - lo.v) / 2.0 + f * f * ((r2.v + lo.v) / 2.0 - r1.v);
    result[1] = std::sqrt((u - uc) * (u - uc) + (v - vc) * (v - vc));
    result[0] = 1e6 / (r1.m + f * (r2.m - r1.m));
    return;
  }
}

double CoarsenessFromTexture(std::span<const float, 10> texture) {
  const float sum = texture[0] + texture[9];
  return static_cast<double>(sum) / 2.0;
}

}  // namespace core
