/*
 * Turns measured colours into log-scale curves over the aspecular angle, one per incidence group
 * and XYZ channel, and reads them back as working-space RGB. BuildGeometryLogTables classifies the
 * rows, orders the groups by falling incidence and fills the global core::GeometryLogColorTables.
 * EvaluateGeometryLogTables reads those globals together with the counts and incidences the build
 * returned, so it must follow a build and be given that build's arrays. Interpolation runs in log
 * space in both, first over the angle and then between groups.
 */
#include "appearance/geometry_log_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "appearance/aspecular_rotation.h"
#include "appearance/incidence_group_tables.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_tables.h"

namespace appearance {

namespace {

constexpr int kMembersKept = 10;

// The offset of 5 puts 0.00001 at 0 and 100 at 7. Zero and negative values become -10000, which
// turns back into 0 when the logarithm is undone.
double LogValue(double v) { return v > 0 ? std::log10(v) + 5.0 : -10000.0; }

// The line through two points, also used beyond them to extrapolate. Two points at the same angle
// would divide by zero, so the second value is returned.
double Line(double a0, double l0, double a1, double l1, double a) {
  return a1 != a0 ? (l1 - l0) / (a1 - a0) * (a - a0) + l0 : l1;
}

}  // namespace

void BuildGeometryLogTables(std::span<const MeasurementRow> spectra, std::span<core::ColourTriple> triples, int mode,
                            float aspecular[kMaxIncidenceGroups][kMaxGroupMembers], int row_counts[kMaxIncidenceGroups],
                            float incidences[kMaxIncidenceGroups], int row_order[kMaxGroupMembers],
                            int row_table[kMaxIncidenceGroups][kMaxGroupMembers]) {
  // These returns come before any output is written, so the caller's arrays and the global tables
  // keep what they held.
  if (spectra.empty() || spectra[0][0] == 0 || core::MeasurementRowCount > 100) return;
  int group_count = 0;
  ClassifyMeasurementGeometries(aspecular, row_counts, incidences, group_count, row_order);
  if (group_count == 0) return;

  const auto& geo = core::SettingsBlock.WorkingGeometry;
  const int offset = MeasurementRow400Offset();
  double logs[kMaxGroupMembers][3];
  for (auto& row : logs) std::fill_n(row, 3, -10000.0);
  for (int r = 0; r < kMaxGroupMembers; ++r) {
    // The first row whose four angles are all 0 ends the list; the rows after it keep the log of a
    // zero colour.
    if (geo.IncidenceTheta[r] == 0 && geo.IncidencePhi[r] == 0 && geo.DetectionTheta[r] == 0 &&
        geo.DetectionPhi[r] == 0) {
      break;
    }
    if (static_cast<std::size_t>(r) >= triples.size()) continue;
    if (mode == 0 && static_cast<std::size_t>(r) < spectra.size()) {
      core::SpectrumToXYZFrom400(spectra[r].data() + offset, triples[r], core::kIlluminantCurrent,
                                 core::kObserverCurrent);
    }
    for (int c = 0; c < 3; ++c) logs[r][c] = LogValue(triples[r][c]);
  }

  for (int g = 0; g < kMaxIncidenceGroups; ++g) std::fill_n(row_table[g], kMaxGroupMembers, -1);
  int position = 0;
  for (int g = 0; g < group_count; ++g) {
    const int full = row_counts[g];
    row_counts[g] = std::min(full, kMembersKept);
    for (int j = 0; j < row_counts[g]; ++j) row_table[g][j] = row_order[position + j];
    // Advances by the full count, not the kept one, because row_order still lists the dropped
    // members. With 12 members in group 0, group 1 starts at position 12 although 10 were kept.
    position += full;
  }
  if (group_count > 1) {
    for (int i = 0; i < group_count; ++i) {
      for (int j = i + 1; j < group_count; ++j) {
        if (incidences[j] <= incidences[i]) continue;
        // The four per-group arrays must move together, or a group would be paired with another
        // group's angles or rows.
        std::swap(incidences[i], incidences[j]);
        std::swap(row_counts[i], row_counts[j]);
        std::swap_ranges(aspecular[i], aspecular[i] + kMaxGroupMembers, aspecular[j]);
        std::swap_ranges(row_table[i], row_table[i] + kMaxGroupMembers, row_table[j]);
      }
    }
    std::fill_n(row_order, kMaxGroupMembers, -1);
    int at = 0;
    for (int g = 0; g < group_count; ++g)
      for (int j = 0; j < row_counts[g] && at < kMaxGroupMembers; ++j) row_order[at++] = row_table[g][j];
  }

  for (int g = 0; g < std::min(group_count, core::kLogTableGroups); ++g) {
    const int n = row_counts[g];
    if (n <= 0) continue;
    const float* a = aspecular[g];
    const int* rows = row_table[g];
    for (int c = 0; c < 3; ++c) {
      for (int p = 0; p < core::kLogTableSteps; ++p) {
        // The aspecular angle of step p. At incidence 45, step 135 stands for 0 and step 150 for
        // 15; the evaluation inverts this with angle + 90 + incidence, so both formulas must
        // change together.
        const double m = p - 90.0 - incidences[g];
        double x = logs[rows[0]][c];
        if (n >= 2) {
          // The search relies on aspecular angles rising within the group. Outside the measured
          // range the nearest two members are extended as a straight line.
          if (m < a[0]) {
            x = Line(a[0], logs[rows[0]][c], a[1], logs[rows[1]][c], m);
          } else if (m >= a[n - 1]) {
            x = Line(a[n - 2], logs[rows[n - 2]][c], a[n - 1], logs[rows[n - 1]][c], m);
          } else {
            for (int v = 0; v + 1 < n; ++v) {
              if (a[v] <= m && m < a[v + 1]) {
                x = Line(a[v], logs[rows[v]][c], a[v + 1], logs[rows[v + 1]][c], m);
                break;
              }
            }
          }
        }
        core::GeometryLogColorTables[c][g][p] = x;
      }
    }
  }
}

void EvaluateGeometryLogTables(float first_elevation, float first_azimuth, float second_elevation, float second_azimuth,
                               const int row_counts[kMaxIncidenceGroups], const float incidences[kMaxIncidenceGroups],
                               float result[4]) {
  const double pi = kAppearancePi;
  // The half turn in azimuth makes d1 the mirror direction of the light, so the angle to d2 is the
  // aspecular angle, without a sign.
  const double e1 = first_elevation, a1 = static_cast<double>(first_azimuth) + pi;
  const double e2 = second_elevation, a2 = second_azimuth;
  const double d1[3] = {std::cos(e1) * std::sin(a1), std::cos(e1) * std::cos(a1), std::sin(e1)};
  const double d2[3] = {std::cos(e2) * std::sin(a2), std::cos(e2) * std::cos(a2), std::sin(e2)};
  // Rounding can push the product just past 1, where acos would return NaN.
  const double dot = std::clamp(d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2], -1.0, 1.0);
  const double angle = std::acos(dot) * 180.0 / pi;

  int n = 0;
  while (n < kMaxIncidenceGroups && row_counts[n] > 0) ++n;
  n = std::min(n, core::kLogTableGroups);
  if (n == 0) {
    std::fill_n(result, 4, 0.0f);
    return;
  }
  double values[core::kLogTableGroups][3];
  const double f = angle - std::trunc(angle);
  for (int g = 0; g < n; ++g) {
    const int q = static_cast<int>(angle + 90.0 + incidences[g]);
    for (int c = 0; c < 3; ++c) {
      const auto& entry = core::GeometryLogColorTables[c][g];
      if (q < 0) {
        values[g][c] = entry[0];
      } else if (q >= core::kLogTableSteps - 1) {
        values[g][c] = entry[core::kLogTableSteps - 1];
      } else {
        values[g][c] = (1 - f) * entry[q] + f * entry[q + 1];
      }
    }
  }
  // Groups run from the highest incidence down.
  const float inc_deg = static_cast<float>(first_elevation * 180.0 / pi);
  // Group 0 is the fallback when no neighbouring pair with different incidences encloses the
  // light.
  double v[3];
  std::copy_n(values[0], 3, v);
  if (n > 1) {
    if (inc_deg > incidences[0]) {
      std::copy_n(values[0], 3, v);
    } else if (inc_deg < incidences[n - 1]) {
      std::copy_n(values[n - 1], 3, v);
    } else {
      for (int c = 0; c + 1 < n; ++c) {
        if (incidences[c + 1] <= inc_deg && inc_deg <= incidences[c] && incidences[c + 1] != incidences[c]) {
          for (int ch = 0; ch < 3; ++ch) {
            // Interpolates logs: with 6 at incidence 45 and 5 at 25, a light at 35 gives 0.05 *
            // (35 - 45) + 6 = 5.5, which is 10^0.5 or about 3.16 as a colour value.
            const double slope = (values[c + 1][ch] - values[c][ch]) / (incidences[c + 1] - incidences[c]);
            v[ch] = slope * (inc_deg - incidences[c]) + values[c][ch];
          }
        }
      }
    }
  }
  core::ColourTriple xyz{};
  for (int c = 0; c < 3; ++c) xyz[c] = std::pow(10.0, v[c] - 5.0);
  float rgb[3] = {};
  core::XYZToWorkingRGB(xyz, rgb);
  std::copy_n(rgb, 3, result);
  result[3] = 1.0f;
}

}  // namespace appearance
