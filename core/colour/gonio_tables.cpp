/*
 * Turns spectra measured at scattered geometries into tables that can be evaluated at any
 * geometry. CollectGonioGeometries sorts the geometries into arcs of equal incidence and rotation,
 * BuildGonioSpectralTables gives each arc a curve over whole aspecular degrees per band, and
 * GroupGonioGeometries gathers arcs by incidence; they have to run in this order, as each reads
 * what the one before left in WorkingGonioTableSet. Evaluate then interpolates along the arc,
 * across rotation and across incidence. BuildCalibrationTables runs the whole chain and uses the
 * working set as scratch space.
 */
#include "core/colour/gonio_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "core/colour/aspecular_rotation.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace core {

// Each row holds incidence theta and phi, then detection theta and phi. The row order is part of
// the contract: spectra built with source 1 are looked up by the row number in this table.
const float CalibrationGeometryTable[kCalibrationGeometries][4] = {
    {-65, 0, 50, 0},          {-45, 0, -65, 0},         {-45, 0, -30, 0},
    {-45, 0, 0, 0},           {-45, 0, 20, 0},          {-45, 0, 30, 0},
    {-45, 0, 60, 0},          {-15, 0, -65, 0},         {-15, 0, -30, 0},
    {-15, 0, 0, 0},           {-15, 0, 30, 0},          {-15, 0, 60, 0},
    {15, 0, -60, 0},          {15, 0, -30, 0},          {15, 0, 0, 0},
    {15, 0, 30, 0},           {15, 0, 65, 0},           {45, 0, -60, 0},
    {45, 0, -30, 0},          {45, 0, -20, 0},          {45, 0, 0, 0},
    {45, 0, 30, 0},           {45, 0, 65, 0},           {65, 0, -50, 0},
    {-45, 0, -50.1f, 146.6f}, {-45, 0, -50.1f, 213.4f}, {-45, 0, -45, 270},
    {-45, 0, -45, 90},        {-15, 0, -50.1f, 146.6f}, {-15, 0, -50.1f, 213.4f},
    {-15, 0, -45, 270},       {-15, 0, -45, 90},        {15, 0, 45, 270},
    {15, 0, 45, 90},          {15, 0, 50.1f, 146.6f},   {15, 0, 50.1f, 213.4f},
    {45, 0, 45, 270},         {45, 0, 45, 90},          {45, 0, 50.1f, 146.6f},
    {45, 0, 50.1f, 213.4f},
};

namespace {

double WrapOnce(double v) {
  if (v > 180) v -= 360;
  if (v < -180) v += 360;
  return v;
}

// A negative polar angle is the same direction seen from the opposite azimuth: (-45, 0) becomes
// (45, 180), and (-45, 90) becomes (45, -90).
void FoldDirection(double& theta, double& phi) {
  if (theta < 0) {
    theta = -theta;
    phi += 180;
    if (phi > 180) phi -= 360;
  }
}

// Rounding through text makes angles that differ only by calculation noise exactly equal, which
// the comparisons between arcs and the merging of angles depend on: 29.9999997 becomes 30.
double RoundTwoDecimals(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%6.2f", v);
  return std::strtod(text, nullptr);
}

// Zero or a negative count asks for the instrument's own number; the result is limited to the
// table width, so callers can use it as a loop bound.
int BandCount(int bands) {
  if (bands <= 0) bands = MeasureConditions.InstrumentBandCount;
  return std::clamp(bands, 1, kGonioBands);
}

// log10(v) + 5, with a non-positive value floored to 0 as the incidence-group tables do.
double LogPlus5(double v) { return v > 0 ? std::log10(v) + 5.0 : 0.0; }

// One band's members of an arc: positive values only, equal angles merged (mean value).
struct BandMembers {
  double angle[kGonioSourceRows];
  double value[kGonioSourceRows];
  int count = 0;

  // Follows the sorted positions of one arc back to their source rows. Only the previous angle is
  // compared, so equal angles must be neighbours.
  BandMembers(const double (*spectra)[kGonioBands], const RowPlacement& placement, const float* arc_angles,
              const ArcRange& range, int band) {
    int merged[kGonioSourceRows] = {};
    for (int k = 0; k < range.count && k < kGonioSourceRows; ++k) {
      const int pos = range.first + k;
      if (pos < 0 || pos >= kGonioSourceRows) break;
      const double v = spectra[placement[2][pos]][band];
      // Written as a negation so that NaN is dropped too; infinity needs the second test.
      if (!(v > 0) || !std::isfinite(v)) continue;
      const double a = arc_angles[k];
      if (count > 0 && angle[count - 1] == a) {
        // A running mean: 2 and 4 give 3, and a further 6 gives (3·2 + 6)/3 = 4. Merging also
        // keeps the angle differences that serve as divisors later from being zero.
        value[count - 1] = (value[count - 1] * merged[count - 1] + v) / (merged[count - 1] + 1);
        ++merged[count - 1];
        continue;
      }
      angle[count] = a;
      value[count] = v;
      merged[count] = 1;
      ++count;
    }
  }
};

// Stops the extrapolated tail from climbing. After a last angle of 110, step 112 is held to step
// 111, then 113 to 112, so a cut carries on to the end.
void NonRisingAfterLast(double (*table)[kGonioBands], int band, double last_angle) {
  for (int s = 0; s < kGonioSteps - 1; ++s) {
    if (s > last_angle && table[s + 1][band] > table[s][band]) table[s + 1][band] = table[s][band];
  }
}

// Interpolates the logarithms of the measured values, and extends them on both sides, over steps 0
// to 180. A single member gives a constant curve, as there is no slope to take.
void BuildReferenceBand(const BandMembers& m, double (*table)[kGonioBands], int band) {
  if (m.count == 0) return;  // no usable member: the band stays 0
  const double* a = m.angle;
  double l[kGonioSourceRows];
  for (int k = 0; k < m.count; ++k) l[k] = LogPlus5(m.value[k]);
  double lz = 0;
  // The value at angle 0 is extrapolated in linear values, not in logarithms: 100 at 15 degrees
  // and 40 at 45 fall by 2 per degree, which gives 130 at 0. If the line ends at or below zero
  // there, LogPlus5 floors it to 0.
  if (m.count >= 2) lz = LogPlus5(m.value[0] + (m.value[1] - m.value[0]) / (a[1] - a[0]) * (0 - a[0]));
  const int n = m.count;
  for (int s = 0; s < kGonioSteps; ++s) {
    double x;
    if (n == 1) {
      x = l[0];
    } else if (s < a[0]) {
      x = l[0] + (l[0] - lz) / a[0] * (s - a[0]);
    } else if (s > a[n - 1]) {
      // Beyond the last angle the slope of the last two members carries on, and NonRisingAfterLast
      // then cuts any rise.
      x = l[n - 2] + (l[n - 1] - l[n - 2]) / (a[n - 1] - a[n - 2]) * (s - a[n - 2]);
    } else {
      x = l[0];
      for (int k = 0; k + 1 < n; ++k) {
        if (a[k] <= s && s <= a[k + 1]) x = l[k] + (l[k + 1] - l[k]) / (a[k + 1] - a[k]) * (s - a[k]);
      }
    }
    table[s][band] = std::pow(10.0, x - 5.0);
  }
  if (n >= 1) NonRisingAfterLast(table, band, a[n - 1]);
}

// Shapes an arc as a distortion of the reference, which must be complete before this runs. Each
// member gives the ratio q of its logarithm to that of the reference, and the ratios are
// interpolated between members. For a reference of 100 and a member of 10 the shifted logarithms
// are 7 and 6, so q = 6/7 and the table returns 10 at that angle.
void BuildDerivedBand(const BandMembers& m, const double (*ref)[kGonioBands], double (*table)[kGonioBands], int band) {
  const int n = m.count;
  const double* a = m.angle;
  double q[kGonioSourceRows];
  for (int k = 0; k < n; ++k) {
    const double l = LogPlus5(m.value[k]);
    const int i = static_cast<int>(a[k]);
    // At 180 there is no following step to interpolate with, and reading i + 1 would leave the
    // table.
    if (i >= 180) {
      const double lr = LogPlus5(ref[180][band]);
      q[k] = lr != 0 ? l / lr : 0;
    } else if (ref[i][band] == 0 || ref[i + 1][band] == 0) {
      q[k] = 0;
    } else {
      const double lr = LogPlus5(ref[i][band] + (ref[i + 1][band] - ref[i][band]) * (a[k] - i));
      q[k] = lr != 0 ? l / lr : 0;
    }
  }
  for (int s = 0; s < kGonioSteps; ++s) {
    double f = 1;  // without a usable member the arc follows the reference
    if (n >= 1) {
      if (s < a[0]) {
        // The ratio starts at 1 for angle 0, so the arc meets the reference in the specular
        // direction. The division is sound because s < a[0] cannot hold for a[0] = 0.
        f = (q[0] - 1) / a[0] * s + 1;
      } else if (s > a[n - 1] || n == 1) {
        // Past the last member the ratio runs back to 1 at 180 degrees; a member exactly at 180
        // leaves no room for this and its ratio is kept.
        f = a[n - 1] < 180 ? (1 - q[n - 1]) / (180 - a[n - 1]) * (s - a[n - 1]) + q[n - 1] : q[n - 1];
      } else {
        for (int k = 0; k + 1 < n; ++k) {
          if (a[k] <= s && s <= a[k + 1]) f = q[k] + (q[k + 1] - q[k]) / (a[k + 1] - a[k]) * (s - a[k]);
        }
      }
    }
    const double r = ref[s][band];
    table[s][band] = r > 0 ? std::pow(10.0, (std::log10(r) + 5.0) * f - 5.0) : 0.0;
  }
  if (n >= 1) NonRisingAfterLast(table, band, a[n - 1]);
}

// Rewrites the caller's geometry: angles are folded to positive theta and the incidence azimuth is
// turned to 0. The result is zeroed before anything else, so a set without groups or arcs gives
// zeros.
void Evaluate(const GonioTableSet& set, double geometry[4], double* result, int bands) {
  const int nb = BandCount(bands);
  std::fill_n(result, nb, 0.0);
  if (set.group_count <= 0 || set.arc_count <= 0) return;
  FoldDirection(geometry[0], geometry[1]);
  FoldDirection(geometry[2], geometry[3]);
  if (geometry[1] != 0) {
    // Only the azimuth between illumination and detection is used, so both are turned together.
    geometry[3] = WrapOnce(geometry[3] - geometry[1]);
    geometry[1] = 0;
  }
  double angles[2];
  AspecularAngleAndRotation(geometry, angles);
  const float theta = static_cast<float>(geometry[0]);
  const float h = static_cast<float>(angles[0]);
  const float psi = static_cast<float>(angles[1]);
  const int arcs = std::min<int>(set.arc_count, kGonioTabledArcs);
  const int groups = std::min<int>(set.group_count, kGonioGroups);
  const int i = std::clamp(static_cast<int>(h), 0, 180);
  for (int b = 0; b < nb; ++b) {
    double p[kGonioTabledArcs];
    for (int a = 0; a < arcs; ++a) {
      const auto& t = set.arc_tables[a];
      const double v = i >= 180 ? t[180][b] : t[i][b] + (t[i + 1][b] - t[i][b]) * (h - i);
      // Interpolation runs on 5 - log10(v): 100 becomes 3, and a value that is not positive
      // becomes 10. The last line of the loop undoes this, so a missing value comes out as 0.00001
      // rather than 0.
      p[a] = 5.0 - (v > 0 ? std::log10(v) : -5.0);
    }
    auto arc_value = [&](int g, int m) {
      const int arc = set.group_arcs[g][m];
      return arc >= 0 && arc < arcs ? p[arc] : 10.0;
    };
    double inc[kGonioGroups];
    for (int g = 0; g < groups; ++g) {
      const int c = set.group_member_counts[g];
      const float* r = set.group_rotations[g];
      if (c <= 0) {
        inc[g] = 10.0;
        continue;
      }
      // Outside the measured rotations the nearest member is held, with no extrapolation.
      if (psi < r[0]) {
        inc[g] = arc_value(g, 0);
      } else if (psi >= r[c - 1]) {
        inc[g] = arc_value(g, c - 1);
      } else {
        inc[g] = arc_value(g, 0);
        for (int m = 0; m + 1 < c; ++m) {
          if (r[m] <= psi && psi <= r[m + 1]) {
            inc[g] = arc_value(g, m) + (arc_value(g, m + 1) - arc_value(g, m)) / (r[m + 1] - r[m]) * (psi - r[m]);
          }
        }
      }
    }
    // At normal incidence the rotation no longer tells directions apart by incidence plane, so one
    // value serves for all: the mean of the first and last rotation in the group of lowest
    // incidence.
    const double normal = (arc_value(0, 0) + arc_value(0, std::max(set.group_member_counts[0] - 1, 0))) / 2;
    const float* g = set.group_incidences;
    double v;
    if (theta <= g[0]) {
      // Below the first incidence the value runs from the normal one to that of the first group; a
      // first group at 0 uses the normal value directly and avoids the division by zero.
      v = g[0] == 0 ? normal : normal + (inc[0] - normal) / g[0] * theta;
    } else if (theta >= g[groups - 1]) {
      v = inc[groups - 1];
    } else {
      v = inc[0];
      for (int k = 0; k + 1 < groups; ++k) {
        if (g[k] <= theta && theta <= g[k + 1]) v = inc[k] + (inc[k + 1] - inc[k]) / (g[k + 1] - g[k]) * (theta - g[k]);
      }
    }
    result[b] = std::pow(10.0, 5.0 - v);
  }
}

}  // namespace

// Fills `placement` for each sorted position with arc number, index within the arc and source row.
// Source 0 reads the working geometry, 1 the calibration table; any other leaves a set without
// arcs. Clearing the arcs first means that an early return leaves nothing from an earlier call.
void CollectGonioGeometries(int source, int count, RowPlacement& placement, ArcAspecularAngles& aspecular,
                            ArcRange ranges[kGonioSourceRows]) {
  auto& set = WorkingGonioTableSet;
  std::memset(set.arcs, 0, sizeof set.arcs);
  set.arc_count = 0;
  if (source != 0 && source != 1) return;
  count = std::clamp(count, 0, source == 1 ? kCalibrationGeometries : kGonioSourceRows);

  struct Row {
    float theta_in, h, rotation, phi_in;
    int source_row;
    double key;
  } rows[kGonioSourceRows];
  const auto& w = SettingsBlock.WorkingGeometry;
  for (int c = 0; c < count; ++c) {
    double g[4];
    if (source == 0) {
      g[0] = w.IncidenceTheta[c], g[1] = w.IncidencePhi[c], g[2] = w.DetectionTheta[c], g[3] = w.DetectionPhi[c];
    } else {
      for (int k = 0; k < 4; ++k) g[k] = CalibrationGeometryTable[c][k];
    }
    FoldDirection(g[0], g[1]);
    FoldDirection(g[2], g[3]);
    double ar[2];
    AspecularAngleAndRotation(g, ar);
    const double h = RoundTwoDecimals(ar[0]), rot = RoundTwoDecimals(ar[1]);
    rows[c] = {static_cast<float>(g[0]),
               static_cast<float>(h),
               static_cast<float>(rot),
               static_cast<float>(g[1]),
               c,
               g[1] * 90 * 90 * 360 + g[0] * 90 * 360 + (rot + 180) * 90 + h};
  }
  if (count == 0) return;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (rows[i].key > rows[j].key) std::swap(rows[i], rows[j]);
    }
  }
  int g = 0, k = 0, f = 0;
  for (int p = 0; p < count; ++p) {
    placement[0][p] = static_cast<std::int16_t>(g);
    placement[1][p] = static_cast<std::int16_t>(k);
    placement[2][p] = static_cast<std::int16_t>(rows[p].source_row);
    aspecular[g][k] = rows[p].h;
    // An arc ends where incidence azimuth, incidence angle or rotation changes. With five sorted
    // rows of which the first three agree, the ranges become count 3 from position 0 and count 2
    // from position 3.
    const bool ends = p == count - 1 || rows[p].phi_in != rows[p + 1].phi_in ||
                      rows[p].theta_in != rows[p + 1].theta_in || rows[p].rotation != rows[p + 1].rotation;
    if (ends) {
      set.arcs[g] = {rows[p].theta_in, rows[p].rotation};
      ranges[g] = {k + 1, f};
      f = p + 1;
      ++g;
      k = 0;
    } else {
      ++k;
    }
  }
  set.arc_count = g;
}

// Builds the reference arc first and the others relative to it, then appends mirrored copies. An
// empty set counts as success; too many arcs clear the set and return false.
bool BuildGonioSpectralTables(const double (*spectra)[kGonioBands], RowPlacement& placement,
                              ArcAspecularAngles& aspecular, ArcRange ranges[kGonioSourceRows], int bands) {
  auto& set = WorkingGonioTableSet;
  std::memset(set.arc_tables, 0, sizeof set.arc_tables);
  const int n = set.arc_count;
  const int nb = BandCount(bands);
  int mirrors[kGonioSourceRows];
  int mirror_count = 0;
  for (int i = 0; i < n; ++i) {
    const float r = set.arcs[i].rotation;
    // Rotations of 180 and -180 are the same direction, but Evaluate interpolates over a scale
    // with two ends. An arc found at only one of them is noted here and copied to the other.
    if (r != 180.0f && r != -180.0f) continue;
    bool found = false;
    for (int j = 0; j < n && !found; ++j)
      found = set.arcs[j].incidence == set.arcs[i].incidence && set.arcs[j].rotation == -r;
    if (!found) mirrors[mirror_count++] = i;
  }
  // The mirrors are counted before anything is written, since they need tables too.
  if (n <= 0 || n + mirror_count > kGonioTabledArcs) {
    // More arcs than tables: refuse rather than write past them.
    std::memset(set.arcs, 0, sizeof set.arcs);
    set.arc_count = 0;
    return n <= 0;
  }
  int reference = 0;
  for (int a = 1; a < n; ++a) {
    // The arc with most members becomes the reference; on a tie the earlier one stays.
    if (ranges[a].count > ranges[reference].count) reference = a;
  }
  for (int b = 0; b < nb; ++b) {
    BuildReferenceBand(BandMembers(spectra, placement, aspecular[reference], ranges[reference], b),
                       set.arc_tables[reference], b);
  }
  for (int a = 0; a < n; ++a) {
    if (a == reference) continue;
    for (int b = 0; b < nb; ++b) {
      BuildDerivedBand(BandMembers(spectra, placement, aspecular[a], ranges[a], b), set.arc_tables[reference],
                       set.arc_tables[a], b);
    }
  }
  for (int m = 0; m < mirror_count; ++m) {
    const int i = mirrors[m], j = set.arc_count;
    std::memcpy(set.arc_tables[j], set.arc_tables[i], sizeof set.arc_tables[j]);
    set.arcs[j] = {set.arcs[i].incidence, -set.arcs[i].rotation};
    std::copy_n(aspecular[i], kGonioSourceRows, aspecular[j]);
    ranges[j] = ranges[i];
    ++set.arc_count;
  }
  return true;
}

// Has to follow BuildGonioSpectralTables, or the mirrored arcs would be absent from the groups.
// Groups come out in ascending incidence with members in ascending rotation, as the interval
// searches in Evaluate expect.
bool GroupGonioGeometries() {
  auto& set = WorkingGonioTableSet;
  std::memset(set.group_incidences, 0, sizeof set.group_incidences);
  std::memset(set.group_rotations, 0, sizeof set.group_rotations);
  std::memset(set.group_arcs, 0, sizeof set.group_arcs);
  std::memset(set.group_member_counts, 0, sizeof set.group_member_counts);
  set.group_count = 0;
  const int n = std::clamp<int>(set.arc_count, 0, kGonioSourceRows);
  if (n == 0) return true;
  struct Arc {
    double key;
    int index;
  } arcs[kGonioSourceRows];
  // The rotation adds 0 to 360 to the key, less than one degree of incidence does: 45 degrees
  // covers 45000..45360 and 46 begins at 46000.
  for (int a = 0; a < n; ++a) arcs[a] = {set.arcs[a].incidence * 1000.0 + (set.arcs[a].rotation + 180.0), a};
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (arcs[i].key > arcs[j].key) std::swap(arcs[i], arcs[j]);
    }
  }
  int g = 0, m = 0;
  for (int p = 0; p < n; ++p) {
    const auto& arc = set.arcs[arcs[p].index];
    // Checked before each write. With the group count back at 0, Evaluate gives zeros instead of
    // using half a grouping.
    if (g >= kGonioGroups || m >= kGonioGroups) {
      // Past the group tables: refuse the grouping.
      std::memset(set.group_member_counts, 0, sizeof set.group_member_counts);
      set.group_count = 0;
      return false;
    }
    set.group_rotations[g][m] = arc.rotation;
    set.group_arcs[g][m] = arcs[p].index;
    if (p == n - 1 || arc.incidence != set.arcs[arcs[p + 1].index].incidence) {
      set.group_incidences[g] = arc.incidence;
      set.group_member_counts[g] = m + 1;
      ++g;
      m = 0;
    } else {
      ++m;
    }
  }
  set.group_count = g;
  return true;
}

void EvaluateGonioSpectrum(double geometry[4], double* result, int bands) {
  Evaluate(WorkingGonioTableSet, geometry, result, bands);
}

void EvaluateStoredGonioSpectrum(double geometry[4], double* result, int bands) {
  Evaluate(StoredGonioTableSet, geometry, result, bands);
}

void EvaluateGonioSpectrumIn(const GonioTableSet& set, double geometry[4], double* result, int bands) {
  Evaluate(set, geometry, result, bands);
}

// Wraps the caller's geometry in place and puts the mirror direction of the illumination, as a
// unit vector, into `direction`.
void SpecularFrameAngles(double geometry[4], double direction[3], double angles[3]) {
  for (int i = 0; i < 4; ++i) geometry[i] = WrapOnce(geometry[i]);
  const double rad = kAppearancePi / 180.0;
  double f = geometry[1] + 180;
  if (f > 180) f -= 360;
  const double ti = geometry[0] * rad, fr = f * rad, to = geometry[2] * rad, po = geometry[3] * rad;
  const double s[3] = {std::sin(ti) * std::cos(fr), std::sin(ti) * std::sin(fr), std::cos(ti)};
  std::copy_n(s, 3, direction);
  const double r[3] = {std::sin(to) * std::cos(po), std::sin(to) * std::sin(po), std::cos(to)};
  const double x1 = std::cos(-fr) * r[0] - std::sin(-fr) * r[1], z1 = r[2];
  const double x2 = std::cos(-ti) * x1 - std::sin(-ti) * z1, z2 = std::sin(-ti) * x1 + std::cos(-ti) * z1;
  // Rounding can carry the cosine slightly past ±1, where acos would give NaN.
  const double p = std::acos(std::clamp(z2, -1.0, 1.0));
  angles[0] = p / rad;
  const double sp = std::sin(p);
  // On the axis itself the azimuth is undefined and is reported as 0.
  angles[1] = sp != 0 ? std::acos(std::clamp(x2 / sp, -1.0, 1.0)) / rad : 0.0;
  double w = 0;
  // Solves for a vector (u, sv, 1) perpendicular to both directions; w is the cosine of its angle
  // to the surface normal. When d is 0 the two directions and the normal share a plane, w stays 0
  // and the angle is 90.
  const double d = r[0] * s[1] - s[0] * r[1];
  if (d != 0) {
    const double sv = (s[0] * r[2] - r[0] * s[2]) / d;
    bool have = true;
    double u = 0;
    if (s[0] != 0) {
      u = -(s[1] * sv + s[2]) / s[0];
    } else if (r[0] != 0) {
      u = -(r[1] * sv + r[2]) / r[0];
    } else {
      have = false;
    }
    if (have) w = 1.0 / std::sqrt(u * u + sv * sv + 1);
  }
  angles[2] = std::acos(std::clamp(w, -1.0, 1.0)) / rad;
}

bool BuildStoredCalibrationTables(const double (*values)[kGonioBands]) {
  return BuildCalibrationTables(values, StoredGonioTableSet);
}

// Expects the rows of `values` in the order of CalibrationGeometryTable. `into` changes only on
// success, but the working set is cleared in either case, so its former tables are lost and it
// must not itself be passed as `into`.
bool BuildCalibrationTables(const double (*values)[kGonioBands], GonioTableSet& into) {
  RowPlacement placement{};
  static ArcAspecularAngles aspecular;  // user-interface thread only
  ArcRange ranges[kGonioSourceRows]{};
  std::memset(aspecular, 0, sizeof aspecular);
  CollectGonioGeometries(1, kCalibrationGeometries, placement, aspecular, ranges);
  const bool ok = BuildGonioSpectralTables(values, placement, aspecular, ranges, kGonioBands) && GroupGonioGeometries();
  if (ok) into = WorkingGonioTableSet;
  std::memset(&WorkingGonioTableSet, 0, sizeof WorkingGonioTableSet);
  return ok;
}

ColourTriple GonioRowXYZ(const double row[35]) {
  // The colour science reads a curve from its own 400 nm offset.
  const int offset = std::clamp(SpectrumBandOffset(), 0, 3);
  // The 31 values are taken from row[1] on and shifted by an offset of at most 3, hence 34 places;
  // those before the offset stay 0.
  double curve[34] = {};
  for (int i = 0; i < 31; ++i) curve[offset + i] = row[1 + i];
  ColourTriple xyz{};
  SpectrumToXYZ(std::span<const double>(curve, 31 + offset), xyz, 99, 99);
  return xyz;
}

}  // namespace core
