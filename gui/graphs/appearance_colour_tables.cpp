/*
 * Turns the working geometries into colour over aspecular angle and reads colours back for free
 * directions. Rows lying in the plane of incidence are sorted into groups, each group's member
 * colours are spread over a fixed grid of angles, and a lookup blends between two neighbouring
 * groups and the two sides of the mirror direction. Incidence angles must stay ascending and the
 * tables in the same order, because the lookup searches the first and indexes the second with one
 * group number.
 */
#include "gui/graphs/appearance_colour_tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace gui {

namespace {

constexpr double kDegrees = 180.0 / 3.1415926;

bool Near(double v, double target) { return std::fabs(v - target) <= 0.0001; }

// The stored angle with the far azimuth folded into its sign.
float InPlane(float theta, float phi) { return Near(phi / 180.0, 1.0) ? -theta : theta; }

// The XYZ of a member is kept as log10 of the value, floored so that black stays finite.
double ToLog(double v) { return std::log10(std::max(v, 1e-5)) + 5.0; }
// Undoes ToLog, so its offset cancels. A value at or below the floor comes back as 0.00001, not 0.
double FromLog(double v) { return std::pow(10.0, v - 5.0); }

}  // namespace

void GroupGeometriesByIncidence(IncidenceGroups& groups) {
  groups = IncidenceGroups{};
  std::fill(std::begin(groups.MemberCounts), std::end(groups.MemberCounts), -1);
  std::fill(std::begin(groups.MemberRows), std::end(groups.MemberRows), -1);
  const auto& wg = core::SettingsBlock.WorkingGeometry;

  // These models skip the plane test and the sort: the aspecular angle is the plain sum of the two
  // stored polar angles, and members keep row order.
  if (core::CurrentInstrumentModel == 22 || core::CurrentInstrumentModel == 23) {
    groups.GroupCount = 1;
    groups.MemberCounts[0] = 8;
    groups.IncidenceAngles[0] = -45.0f;
    for (int m = 0; m < 8; ++m) {
      groups.AspecularAngles[0][m] = wg.IncidenceTheta[m] + wg.DetectionTheta[m];
      groups.MemberRows[m] = m;
    }
    return;
  }

  struct Row {
    int index;
    float incidence, aspecular;
  };
  std::vector<Row> rows;
  for (int g = 0; g < kMaxIncidenceGroups; ++g) {
    const float ti = wg.IncidenceTheta[g], pi = wg.IncidencePhi[g], td = wg.DetectionTheta[g], pd = wg.DetectionPhi[g];
    if (ti == 0 && pi == 0 && td == 0 && pd == 0) break;
    // The azimuth difference in half turns. With light at 180 degrees, a detector at 0 gives 1 and
    // is kept, while one at 90 gives 0.5 and is dropped.
    const double turn = std::fabs(pd - pi) / 180.0;
    if (!Near(turn, 0.0) && !Near(turn, 1.0) && !Near(turn, 2.0)) continue;
    const float incidence = InPlane(ti, pi);
    // Negating the signed incidence gives the mirror angle, from which the signed detection angle
    // is taken. Light at 45 degrees on azimuth 180 becomes -45, its mirror is 45, and a detector
    // at 30 on azimuth 0 gets 45 - 30 = 15.
    rows.push_back({g, incidence, -incidence - InPlane(td, pd)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.incidence != b.incidence ? a.incidence < b.incidence : a.aspecular < b.aspecular;
  });
  int group = -1, listed = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // The comparison is exact and relies on the sort having put equal incidences side by side.
    if (k == 0 || rows[k].incidence != rows[k - 1].incidence) {
      ++group;
      groups.IncidenceAngles[group] = rows[k].incidence;
      groups.MemberCounts[group] = 0;
    }
    // The count, set from -1 to 0 when the group opened, doubles as the write index. MemberRows
    // runs on across groups, so a group's first row is found by adding up the earlier counts.
    groups.AspecularAngles[group][groups.MemberCounts[group]++] = rows[k].aspecular;
    groups.MemberRows[listed++] = rows[k].index;
  }
  groups.GroupCount = group + 1;
}

void BuildAspecularColorTables(const double (*spectra)[35], core::ColourTriple* xyz, int source_type,
                               AspecularColourTable& table, const float* aspecular_angles, int member_count,
                               float /*incidence_angle*/) {
  for (auto& entry : table) entry = {0.0f, 0.0f, 0.0f};
  if (member_count < 1) return;
  // A range starting at 360 nm gives (400 - 360) / 10 = 4, one at 400 gives 0. The limit of 4
  // keeps the 31 values inside a row of 35.
  const int offset = std::clamp((400 - core::SettingsBlock.WavelengthRange[0]) / 10, 0, 4);
  if (source_type == 0 || source_type == 2) {
    for (int m = 0; m < member_count; ++m) {
      core::SpectrumToXYZ(std::span<const double>(spectra[m] + offset, 31), xyz[m], 99, 99);
    }
  }
  std::vector<int> order(static_cast<std::size_t>(member_count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return aspecular_angles[a] < aspecular_angles[b]; });

  for (int k = 0; k < kAspecularSteps; ++k) {
    const double angle = 2.0 * k - 180.0;
    core::ColourTriple value{};
    const int first = order.front(), last = order.back();
    if (angle <= aspecular_angles[first]) {
      value = xyz[first];
    } else if (angle >= aspecular_angles[last]) {
      value = xyz[last];
    } else {
      // Finds the first member at or above the angle. With members at 15, 25 and 45, angle 30
      // stops at 45, so a is 25, b is 45 and f is 5 / 20 = 0.25.
      std::size_t n = 1;
      while (n + 1 < order.size() && aspecular_angles[order[n]] < angle) ++n;
      const int a = order[n - 1], b = order[n];
      const double span = aspecular_angles[b] - aspecular_angles[a];
      const double f = span > 0 ? (angle - aspecular_angles[a]) / span : 0.0;
      // Blending logarithms gives a geometric mean: halfway between 1 and 100 lies 10, not 50.5.
      for (int c = 0; c < 3; ++c) value[c] = FromLog(ToLog(xyz[a][c]) + f * (ToLog(xyz[b][c]) - ToLog(xyz[a][c])));
    }
    if (source_type == 0 || source_type == 1) {
      float rgb[3];
      core::XYZToWorkingRGB(value, rgb);
      table[k] = {rgb[0], rgb[1], rgb[2]};
    } else {
      table[k] = {static_cast<float>(value[0]), static_cast<float>(value[1]), static_cast<float>(value[2])};
    }
  }
}

void EvaluateBrdfColor(float theta_i, float phi_i, float theta_v, float phi_v, const AspecularColourTable* tables,
                       const AspecularWeights* weights, const float* incidence_angles, int group_count, float out[4],
                       int mode) {
  constexpr float kPi = 3.1415926f;
  if (theta_i < 0) theta_i = -theta_i, phi_i += kPi;
  if (theta_v < 0) theta_v = -theta_v, phi_v += kPi;

  // Directions above the sample; the mirror of the light keeps its polar angle at the opposite azimuth.
  const double mx = -std::sin(theta_i) * std::cos(phi_i), my = -std::sin(theta_i) * std::sin(phi_i);
  const double mz = std::cos(theta_i);
  const double vx = std::sin(theta_v) * std::cos(phi_v), vy = std::sin(theta_v) * std::sin(phi_v);
  const double vz = std::cos(theta_v);
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN, hence the clamp.
  const double aspecular = std::acos(std::clamp(mx * vx + my * vy + mz * vz, -1.0, 1.0)) * kDegrees;
  // Toward the light (positive side) or beyond the mirror direction; in the plane one side
  // alone, out of it the two blended by where the viewer's azimuth lies.
  const double lx = -mx, ly = -my;
  const double horizontal = std::hypot(lx, ly);
  const double vh = std::hypot(vx - mx * vz / std::max(mz, 1e-9), vy - my * vz / std::max(mz, 1e-9));
  double toward_light = 1.0;
  if (horizontal > 1e-9 && vh > 1e-9) {
    // Both directions are scaled to height 1, and the offset from mirror to viewer is compared
    // with the light's azimuth. The cosine between them maps to 0..1: straight toward the light
    // gives 1, straight away 0, sideways 0.5.
    const double dx = vx / std::max(vz, 1e-9) - mx / std::max(mz, 1e-9);
    const double dy = vy / std::max(vz, 1e-9) - my / std::max(mz, 1e-9);
    const double d = std::hypot(dx, dy);
    toward_light = d > 1e-12 ? 0.5 * (1.0 + (dx * lx + dy * ly) / (d * horizontal)) : 1.0;
  }

  const float illumination = static_cast<float>(theta_i * std::cos(phi_i) >= 0 ? theta_i : -theta_i) *
                             static_cast<float>(kDegrees);
  // The light's signed in-plane angle carries the side of the azimuth, as the group angles do.
  int g0 = 0, g1 = 0;
  double gf = 0.0;
  // Below the first group, or with a single group, both indexes stay 0 and that group's colours
  // hold. Between groups at 15 and 45, light at 30 gives gf = 0.5.
  if (group_count > 1 && illumination >= incidence_angles[0]) {
    if (illumination >= incidence_angles[group_count - 1]) {
      g0 = g1 = group_count - 1;
    } else {
      while (g0 + 1 < group_count - 1 && incidence_angles[g0 + 1] <= illumination) ++g0;
      g1 = g0 + 1;
      const double span = incidence_angles[g1] - incidence_angles[g0];
      gf = span > 0 ? (illumination - incidence_angles[g0]) / span : 0.0;
    }
  }
  if (g0 < 0 || g1 >= kEvaluatedGroups || group_count < 1) {
    out[0] = 0.0f;
    return;
  }

  float side[2][3];
  for (int s = 0; s < 2; ++s) {
    // Converts degrees to a table position for each side. An aspecular angle of 15 gives 97.5,
    // halfway between the steps at 14 and 16; the other side gives 82.5, between -16 and -14.
    const double position = ((s == 0 ? aspecular : -aspecular) + 180.0) / 2.0;
    const int step = static_cast<int>(std::floor(position));
    if (!std::isfinite(position) || step < 0 || step > 180) {
      out[0] = 0.0f;
      return;
    }
    const double f = position - step;
    const int next = std::min(step + 1, 180);
    for (int c = 0; c < 3; ++c) {
      double at[2];
      for (int gi = 0; gi < 2; ++gi) {
        const int g = gi == 0 ? g0 : g1;
        double a = tables[g][step][c], b = tables[g][next][c];
        // Weights are read in these two modes alone, and are applied to both steps before
        // blending.
        if (mode == 1 || mode == 3) a *= weights[g][step], b *= weights[g][next];
        at[gi] = a + f * (b - a);
      }
      side[s][c] = static_cast<float>(at[0] + gf * (at[1] - at[0]));
    }
  }
  const float scale = (mode == 2 || mode == 3) ? std::sin(theta_i) : 1.0f;
  for (int c = 0; c < 3; ++c) {
    out[c] = static_cast<float>(toward_light * side[0][c] + (1.0 - toward_light) * side[1][c]) * scale;
  }
  out[3] = 1.0f;
}

}  // namespace gui
