#include "core/data/measure_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "platform/text/text.h"

namespace core {

std::int32_t GeometryOpticalMode = 0;
GonioLimitSettings GonioLimits;
GonioConversionTraceRecord GonioConversionTrace;

namespace {

constexpr double kPi = 3.1415926;
constexpr int kSpectrumBands = 31;

bool IsOneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// Bands of a range; a range the system cannot hold (a step of 0 among them, or one set
// after the settings were read) is put back to 400..700 nm at 10 nm.
std::int32_t BandsOf(std::int32_t (&range)[3]) {
  if (const int bands = WavelengthRangeBands(range)) return bands;
  range[0] = 400;
  range[1] = 700;
  range[2] = 10;
  return kSpectrumBands;
}

// "%7.2f" and back, stored as float.
float Round2(double v) { return static_cast<float>(platform::text::LeadingDouble(platform::text::Format("%7.2f", v))); }

// The cosines below are products of unit vectors and cosines, which rounding can push just
// past +-1 (a detector on the light, for one); acos would then give NaN instead of 0 or 180
// degrees, and the NaN would run through the rest of the conversion.
double Clamp1(double v) { return std::clamp(v, -1.0, 1.0); }

struct Limits {
  double illumination, detection, tilt;
};

Limits EffectiveLimits() {
  const float li = GonioLimits.Illumination, ld = GonioLimits.Detection, lt = GonioLimits.Tilt;
  Limits l{};
  if (GeometryOpticalMode == 0)
    l.illumination = li > 0.0f && li < 90.0f ? static_cast<double>(li) + 0.01 : 75.01;
  else
    l.illumination = li > 90.0f && li < 180.0f ? static_cast<double>(li) + 0.01 : 105.01;
  l.detection = ld > 0.0f && ld < 90.0f ? static_cast<double>(ld) + 0.01 : 75.01;
  l.tilt = lt > 0.0f && lt < 90.0f ? static_cast<double>(lt) + 0.01 : 60.01;
  return l;
}

void Direction(double theta, double phi, double& elevation, double& azimuth) {
  if (theta < 0) {
    azimuth = phi + 180;
    elevation = theta + 90;
  } else {
    azimuth = phi;
    elevation = 90 - theta;
  }
  if (azimuth > 360) azimuth -= 360;
  if (azimuth < 0) azimuth += 360;
}

void UnitVector(double elevation_rad, double azimuth_rad, double (&v)[3]) {
  v[0] = std::cos(elevation_rad) * std::cos(azimuth_rad);
  v[1] = std::cos(elevation_rad) * std::sin(azimuth_rad);
  v[2] = std::sin(elevation_rad);
  for (double& c : v)
    if (std::fabs(c) < 1e-6) c = 0;
}

void PlaneNormal(const double (&vi)[3], const double (&vd)[3], double separation, double (&n)[3]) {
  const double xi = vi[0], yi = vi[1], zi = vi[2], xd = vd[0], yd = vd[1], zd = vd[2];
  auto set = [&n](double x, double y, double z) { n[0] = x, n[1] = y, n[2] = z; };
  if (separation == 0) {
    if (xi == 0 && yi == 0)
      set(0, 1, 0);
    else if (xi == 0)
      set(1, 0, 0);
    else if (yi == 0)
      set(0, 1, 0);
    else
      set(-yi / xi, 1, 0);
    return;
  }
  const double d = xi * yd - xd * yi;
  if (d != 0) {
    const double nx = (yi * zd - yd * zi) / d;
    const double ny = yi != 0 ? -(nx * xi + zi) / yi : -(nx * xd + zd) / yd;
    set(nx, ny, 1);
    return;
  }
  // Both directions lie in one vertical plane: its normal is horizontal.
  if (xi == 0 && xd == 0)
    set(yi == 0 && yd == 0 ? 0 : 1, 0, 0);
  else if (xi == 0)
    set(yd == 0 ? 0 : -yd / xd, 1, 0);
  else if (xd == 0 || yi == 0 || yd == 0)
    set(yi == 0 ? 0 : -yi / xi, 1, 0);
  // Equal horizontal components would give 0/0; the slope is the same either way.
  else
    set(xd == xi ? -yi / xi : -(yd - yi) / (xd - xi), 1, 0);
}

int NormalToGoniometer(const float in[4], float out[4], const Limits& lim) {
  double ei, ai, ed, ad;
  Direction(in[0], in[1], ei, ai);
  Direction(in[2], in[3], ed, ad);
  const double ai_rad = ai / 180 * kPi, ad_rad = ad / 180 * kPi;
  double vi[3], vd[3];
  UnitVector(ei / 180 * kPi, ai_rad, vi);
  UnitVector(ed / 180 * kPi, ad_rad, vd);
  double s = std::acos(Clamp1(vi[0] * vd[0] + vi[1] * vd[1] + vi[2] * vd[2])) * 180 / kPi;
  if (std::fabs(s) < 1e-4) s = 0;

  double n[3];
  PlaneNormal(vi, vd, s, n);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  double u[3] = {0, 0, 0};
  if (len != 0)
    for (int i = 0; i < 3; ++i) u[i] = n[i] / len;

  const double h = std::sqrt(u[0] * u[0] + u[1] * u[1]);
  double c = 0, tilt = 90;
  if (h != 0) {
    c = u[0] * (u[0] / h) + u[1] * (u[1] / h);
    tilt = c >= 1 || c <= -1 ? 0 : std::acos(c) * 180 / kPi;
  }
  const double m = u[1] != 0 ? -u[0] / u[1] : (u[0] > 0 ? -100000000.0 : 100000000.0);
  const double k = 1 / std::sqrt(m * m + 1);
  double r = std::atan(m) * 180 / kPi;
  const double alpha_i = std::acos(Clamp1(vi[0] * k + vi[1] * m * k)) * 180 / kPi;
  const double alpha_d = std::acos(Clamp1(vd[0] * k + vd[1] * m * k)) * 180 / kPi;

  double a = vi[2] < 0 ? 90 + alpha_i : 90 - alpha_i;
  a = -a;
  double b = vd[2] < 0 ? 90 + alpha_d : 90 - alpha_d;

  double delta = (ad_rad - ai_rad) * 180 / kPi;
  if (delta > 360) delta -= 360;
  if (delta < 0) delta += 360;
  if (alpha_d - alpha_i < 0) {
    if (delta > 180) tilt = -tilt;
  } else if (delta < 180) {
    tilt = -tilt;
  }

  GonioConversionTraceRecord& t = GonioConversionTrace;
  t.IncidenceElevation = ei;
  t.DetectionElevation = ed;
  t.IncidenceAzimuth = ai;
  t.DetectionAzimuth = ad;
  for (int i = 0; i < 3; ++i) t.Incidence[i] = vi[i], t.Detection[i] = vd[i], t.PlaneNormal[i] = u[i];
  t.C = c;
  t.Separation = s;
  t.Tilt = tilt;
  t.Slope = m;
  t.Rotation = r;
  t.AlphaIncidence = alpha_i;
  t.AlphaDetection = alpha_d;

  if (b < -0.01) {
    a = -a;
    b = -b;
    tilt = -tilt;
    r += 180;
  }
  if (r < 0) r += 360;
  for (double* v : {&a, &b, &tilt, &r})
    if (std::fabs(*v) < 0.005) *v = 0;
  out[0] = Round2(a);
  out[1] = Round2(b);
  out[2] = Round2(tilt);
  out[3] = Round2(r);

  bool broken = false;
  if (GeometryOpticalMode == 0) {
    broken |= std::fabs(out[0] + out[1]) < 9.9f;
    broken |= std::fabs(out[0]) > lim.illumination || std::fabs(in[0]) > lim.illumination;
  } else {
    broken |= std::fabs(out[0]) < lim.illumination || std::fabs(in[0]) < lim.illumination;
  }
  broken |= std::fabs(out[1]) > lim.detection || std::fabs(in[2]) > lim.detection;
  broken |= std::fabs(out[2]) > lim.tilt;
  return broken ? -1 : 0;
}

int GoniometerToNormal(const float in[4], float out[4], const Limits& lim) {
  double a = in[0], b = in[1], t = in[2], r = in[3];
  if (b < 0) {
    a = -a;
    b = -b;
    t = -t;
    r += 180;
  }
  if (r < 0) r += 360;
  a = kPi / 180 * a;
  b = kPi / 180 * b;
  t = kPi / 180 * t;
  r = kPi / 180 * r;
  const double theta_i = 180 / kPi * std::acos(Clamp1(std::cos(a) * std::cos(t)));
  const double theta_d = 180 / kPi * std::acos(Clamp1(std::cos(b) * std::cos(t)));
  double phi_i = 180 / kPi * (std::atan2(-std::sin(t) * std::cos(a), -std::sin(a)) + r);
  double phi_d = 180 / kPi * (std::atan2(-std::sin(t) * std::cos(b), std::sin(b)) + r);
  for (double* phi : {&phi_i, &phi_d})
    for (int pass = 0; pass < 2; ++pass) {
      if (*phi > 180) *phi -= 360;
      if (*phi < -180) *phi += 360;
    }
  out[0] = Round2(theta_i);
  out[1] = Round2(phi_i);
  out[2] = Round2(theta_d);
  out[3] = Round2(phi_d);

  bool broken = false;
  if (GeometryOpticalMode == 0) {
    broken |= std::fabs(in[0] + in[1]) < 9.9f;
    broken |= std::fabs(in[0]) > lim.illumination || std::fabs(out[0]) > lim.illumination;
  } else {
    // As the other direction: in transmission the limit is the least illumination angle.
    broken |= std::fabs(in[0]) < lim.illumination || std::fabs(out[0]) < lim.illumination;
  }
  broken |= std::fabs(in[1]) > lim.detection || std::fabs(in[2]) > lim.tilt || std::fabs(out[2]) > lim.detection;
  return broken ? -1 : 0;
}

// The polar angles of incidence and detection of a row as the colour-matching core counts
// them. A definition kept in goniometer settings is converted first, and a converted angle
// at azimuth 180 is folded into the negated angle at azimuth 0, the form the core's
// aspecular angle -incidence - detection assumes.
void MatchingThetas(const SettingsRecord& s, int row, float& incidence, float& detection) {
  const WorkingGeometryArrays& w = s.WorkingGeometry;
  float angles[4] = {w.IncidenceTheta[row], w.IncidencePhi[row], w.DetectionTheta[row], w.DetectionPhi[row]};
  if (s.GeometryCoordinateSetting == 1) {
    const float rudu[4] = {angles[0], angles[1], angles[2], angles[3]};
    ConvertGonioAngles(1, rudu, angles);
    if (angles[1] == 180.0f || angles[1] == -180.0f) angles[0] = -angles[0];
    if (angles[3] == 180.0f || angles[3] == -180.0f) angles[2] = -angles[2];
  }
  incidence = angles[0];
  detection = angles[2];
}

}  // namespace

void UpdateMeasureGeometry() {
  core::SettingsRecord& s = core::SettingsBlock;
  core::MeasureConditionsRecord& mc = core::MeasureConditions;
  std::fill(std::begin(mc.AspecularAngles), std::end(mc.AspecularAngles), 0.0f);
  std::int32_t measured = 0, matching = 0, reflectance = 0, lab = 0;
  for (int row = 0; row < 10; ++row) {
    const std::int32_t u = s.GeometryKinds[row];
    if (u != 0) ++measured;
    if (IsOneOf(u, {2, 4, 6, 8})) {
      ++matching;
      float incidence = 0, detection = 0;
      MatchingThetas(s, row, incidence, detection);
      mc.AspecularAngles[matching - 1] = (incidence * -1.0f) - detection;
    }
    if (IsOneOf(u, {3, 4, 7, 8})) ++reflectance;
    if (IsOneOf(u, {5, 6, 7, 8})) ++lab;
  }
  if (measured == 0) {
    for (int row = 0; row < 2; ++row) {
      s.WorkingGeometry.IncidenceTheta[row] = -45.0f;
      s.WorkingGeometry.DetectionTheta[row] = 0.0f;
    }
  } else {
    if (measured <= 1) measured = 5;
    if (matching <= 1) matching = 5;
    if (measured < matching) measured = matching;
  }
  mc.MeasuredGeometryCount = measured;
  mc.GeometryCount = matching;
  mc.ReflectanceGraphCount = reflectance;
  mc.LabGraphCount = lab;

  // Every spectrum row holds 31 bands, so neither band count may exceed it: a wider
  // instrument range would make the smoothing and copies run past the row.
  mc.InstrumentBandCount = std::min(BandsOf(s.WavelengthRange), kSpectrumBands);
  mc.BandCount = std::min(BandsOf(s.DataWavelengthRange), kSpectrumBands);
  mc.InstrumentBandCount2 = mc.InstrumentBandCount;
}

int ConvertGonioAngles(int direction, const float in[4], float out[4]) {
  if (in[0] == 0 && in[1] == 0 && in[2] == 0 && in[3] == 0) return 0;
  const Limits lim = EffectiveLimits();
  out[0] = out[1] = out[2] = out[3] = 0;
  return direction == 0 ? NormalToGoniometer(in, out, lim) : GoniometerToNormal(in, out, lim);
}

}  // namespace core
