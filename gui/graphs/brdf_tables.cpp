/*
 * Turns measured geometries into colour tables over the aspecular angle and reads colours back for
 * free directions. GroupGeometriesByIncidence comes first and gives each incidence its members in
 * ascending aspecular order; BuildAspecularColorTables then makes one table per group, and
 * EvaluateBrdfColor interpolates within a table and between neighbouring groups. The groups must
 * stay in ascending incidence for that last step. Geometry and wavelength start come from the
 * shared settings block.
 */
#include "gui/graphs/brdf_tables.h"

#include <algorithm>
#include <cmath>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace gui {

namespace {

constexpr double kPi = 3.1415926;

struct InPlaneRow {
  int index;
  float incidence;  // signed: an azimuth of 180 degrees makes it negative
  float detection;
};

// Takes an azimuth difference divided by 180, so 0, 180 and 360 degrees pass as in-plane, while 90
// gives 0.5 and fails.
bool NearWhole(double v) {
  return std::fabs(v) < 0.0001 || std::fabs(v - 1) < 0.0001 || std::fabs(v - 2) < 0.0001;
}

float Signed(float polar, float azimuth) { return std::fabs(azimuth - 180.0f) < 0.0001f ? -polar : polar; }

// The floor keeps the logarithm finite and the added 5 makes the result at least 0: 100 gives 7.
// The table builder takes the 5 off again, so a value of zero returns as 0.00001.
double LogOf(double v) { return std::log10(std::max(v, 1e-5)) + 5.0; }

}  // namespace

void GroupGeometriesByIncidence(float aspecular[kBrdfMaxGroups][100], int member_counts[kBrdfMaxGroups],
                                float incidence[kBrdfMaxGroups], int& group_count, int row_indices[100]) {
  for (int g = 0; g < kBrdfMaxGroups; ++g) {
    // -1 marks an unused group, as it marks an unused entry in the row list.
    member_counts[g] = -1;
    incidence[g] = 0;
    for (int m = 0; m < 100; ++m) aspecular[g][m] = 0;
  }
  for (int i = 0; i < 100; ++i) row_indices[i] = -1;
  group_count = 0;

  const auto& geo = core::SettingsBlock.WorkingGeometry;
  // These models skip the search: the first eight rows form one group at -45, in table order and
  // without sorting.
  if (core::CurrentInstrumentModel == 22 || core::CurrentInstrumentModel == 23) {
    group_count = 1;
    incidence[0] = -45;
    member_counts[0] = 8;
    for (int i = 0; i < 8; ++i) {
      row_indices[i] = i;
      aspecular[0][i] = geo.IncidenceTheta[i] + geo.DetectionTheta[i];
    }
    return;
  }

  InPlaneRow rows[100];
  int n = 0;
  for (int i = 0; i < 100; ++i) {
    const float ti = geo.IncidenceTheta[i], pi = geo.IncidencePhi[i];
    const float td = geo.DetectionTheta[i], pd = geo.DetectionPhi[i];
    // A row of four zeros ends the table, so rows after it are not read.
    if (ti == 0 && pi == 0 && td == 0 && pd == 0) break;
    if (!NearWhole(std::fabs(pd - pi) / 180.0)) continue;
    rows[n++] = {i, Signed(ti, pi), Signed(td, pd)};
  }
  // Stable, so rows of one incidence keep their table order until sorted by aspecular angle.
  std::stable_sort(rows, rows + n, [](const InPlaneRow& a, const InPlaneRow& b) { return a.incidence < b.incidence; });
  int list = 0;
  for (int first = 0; first < n && group_count < kBrdfMaxGroups;) {
    int last = first;
    while (last < n && rows[last].incidence == rows[first].incidence) ++last;
    // Ascending aspecular angle, as the interpolation needs. Incidence 45 at azimuth 180 is held
    // as -45; detection 30 then gives 45 - 30 = 15 and detection 60 gives -15, so 60 comes first.
    std::stable_sort(rows + first, rows + last, [](const InPlaneRow& a, const InPlaneRow& b) {
      return -a.incidence - a.detection < -b.incidence - b.detection;
    });
    const int g = group_count++;
    incidence[g] = rows[first].incidence;
    member_counts[g] = last - first;
    for (int k = first; k < last; ++k) {
      aspecular[g][k - first] = -rows[k].incidence - rows[k].detection;
      if (list < 100) row_indices[list++] = rows[k].index;
    }
    first = last;
  }
}

// Sources 0 and 2 compute XYZ from the spectra and write it back to `member_xyz`; the others take
// it as given. Sources 0 and 1 store working RGB, the others XYZ. `aspecular` must ascend.
void BuildAspecularColorTables(const double member_spectra[][35], double member_xyz[][3], int source,
                               BrdfColourTable& table, const float* aspecular, int member_count, float) {
  member_count = std::clamp(member_count, 0, 100);
  const int start = core::SettingsBlock.WavelengthRange[0];
  const int offset = std::clamp((400 - start) / 10, 0, 4);
  double logs[100][3] = {};
  for (int m = 0; m < member_count; ++m) {
    if (source == 0 || source == 2) {
      core::ColourTriple xyz{};
      core::SpectrumToXYZFrom400(member_spectra[m] + offset, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      for (int c = 0; c < 3; ++c) member_xyz[m][c] = xyz[c];
    }
    for (int c = 0; c < 3; ++c) logs[m][c] = LogOf(member_xyz[m][c]);
  }
  for (int k = 0; k < kBrdfTableSteps; ++k) {
    // Steps of 2 degrees from -180, so step 90 is the specular direction.
    const double angle = 2.0 * k - 180.0;
    core::ColourTriple xyz{};
    if (member_count > 0) {
      int hi = 0;
      while (hi < member_count && aspecular[hi] < angle) ++hi;
      double value[3];
      // Outside the measured angles the nearest member's colour is held; nothing is extrapolated.
      if (hi == 0 || hi == member_count) {
        const int at = hi == 0 ? 0 : member_count - 1;
        for (int c = 0; c < 3; ++c) value[c] = logs[at][c];
      } else {
        const double a0 = aspecular[hi - 1], a1 = aspecular[hi];
        // Interpolating logarithms gives geometric means: halfway between 10 and 40 lies 20. Equal
        // angles take the earlier member and avoid a division by zero.
        const double f = a1 > a0 ? (angle - a0) / (a1 - a0) : 0.0;
        for (int c = 0; c < 3; ++c) value[c] = logs[hi - 1][c] + (logs[hi][c] - logs[hi - 1][c]) * f;
      }
      for (int c = 0; c < 3; ++c) xyz[c] = std::pow(10.0, value[c] - 5.0);
    }
    if (source == 0 || source == 1) {
      float rgb[3] = {};
      core::XYZToWorkingRGB(xyz, rgb);
      for (int c = 0; c < 3; ++c) table[k][c] = rgb[c];
    } else {
      for (int c = 0; c < 3; ++c) table[k][c] = static_cast<float>(xyz[c]);
    }
  }
}

// Angles are in radians. On failure only out[0] is set, to 0, so the caller should clear the rest
// beforehand.
void EvaluateBrdfColor(float illumination_polar, float illumination_azimuth, float detection_polar,
                       float detection_azimuth, const BrdfColourTable* tables, const float (*weights)[kBrdfTableSteps],
                       const float* incidence, int group_count, float out[4], int mode) {
  // Here `pi` is the illumination azimuth; the constant is kPi. A negative polar angle is folded
  // to a positive one with the azimuth turned half round.
  double ti = illumination_polar, pi = illumination_azimuth, td = detection_polar, pd = detection_azimuth;
  if (ti < 0) {
    ti = -ti;
    pi += kPi;
  }
  if (td < 0) {
    td = -td;
    pd += kPi;
  }
  // The two sides of the specular direction: in the plane of incidence one signed angle,
  // out of it both sides of the unsigned one.
  const double mirror[3] = {-std::sin(ti) * std::cos(pi), -std::sin(ti) * std::sin(pi), std::cos(ti)};
  const double view[3] = {std::sin(td) * std::cos(pd), std::sin(td) * std::sin(pd), std::cos(td)};
  const double dot = std::clamp(mirror[0] * view[0] + mirror[1] * view[1] + mirror[2] * view[2], -1.0, 1.0);
  const double unsigned_angle = std::acos(dot) * 180.0 / kPi;
  const double rel = std::sin(pd - pi);
  // The tolerance absorbs the shortened kPi; a direction along the normal has no azimuth of its
  // own and counts as in-plane.
  const bool in_plane = std::fabs(rel) < 1e-4 || ti < 1e-9 || td < 1e-9;
  const double signed_i = (std::cos(pi) >= 0 ? 1 : -1) * ti * 180.0 / kPi;
  const double signed_d = (std::cos(pd) >= 0 ? 1 : -1) * td * 180.0 / kPi;
  const double in_plane_angle = -signed_i - signed_d;

  if (group_count <= 0) {
    out[0] = 0;
    return;
  }
  int g0 = 0, g1 = 0;
  double gf = 0;
  if (group_count == 1 || signed_i < incidence[0]) {
    g0 = g1 = 0;
  } else if (signed_i > incidence[group_count - 1]) {
    g0 = g1 = group_count - 1;
  } else {
    g1 = 1;
    while (g1 < group_count - 1 && incidence[g1] < signed_i) ++g1;
    g0 = g1 - 1;
    // Between groups at -45 and -25, an incidence of -35 gives gf = 10 / 20 = 0.5. Beyond the
    // outer groups the nearest one is used alone.
    const double span = incidence[g1] - incidence[g0];
    gf = span != 0 ? (signed_i - incidence[g0]) / span : 0.0;
  }
  if (g0 < 0 || g0 > 9 || g1 < 0 || g1 > 9) {
    out[0] = 0;
    return;
  }
  auto read = [&](int g, double angle, double rgb[3]) {
    const double pos = (angle + 180.0) / 2.0;
    if (!(pos >= 0 && pos <= 180)) return false;
    // Capped at 179 so that 180 degrees reads entries 179 and 180 with f = 1 and not an entry past
    // the end.
    const int k = std::min(static_cast<int>(pos), 179);
    const double f = pos - k;
    for (int c = 0; c < 3; ++c) {
      double a = tables[g][k][c], b = tables[g][k + 1][c];
      if ((mode == 1 || mode == 3) && weights) {
        a *= weights[g][k];
        b *= weights[g][k + 1];
      }
      rgb[c] = a + (b - a) * f;
    }
    return true;
  };
  auto side = [&](int g, double rgb[3]) {
    if (in_plane) return read(g, in_plane_angle, rgb);
    double plus[3], minus[3];
    if (!read(g, unsigned_angle, plus) || !read(g, -unsigned_angle, minus)) return false;
    for (int c = 0; c < 3; ++c) rgb[c] = 0.5 * (plus[c] + minus[c]);
    return true;
  };
  double c0[3], c1[3];
  if (!side(g0, c0) || !side(g1, c1)) {
    out[0] = 0;
    return;
  }
  // Modes 2 and 3 scale by the sine of the incidence angle, modes 1 and 3 use the weights, so 3
  // does both.
  const double lift = (mode == 2 || mode == 3) ? std::sin(ti) : 1.0;
  for (int c = 0; c < 3; ++c) out[c] = static_cast<float>((c0[c] + (c1[c] - c0[c]) * gf) * lift);
  if (mode >= 0 && mode <= 3) out[3] = 1.0f;
}

}  // namespace gui
