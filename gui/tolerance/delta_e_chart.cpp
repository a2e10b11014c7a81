/*
 * Evaluates two colour-difference formulas on a square of samples around a standard and dresses
 * the result as a surface chart with a map. ComputeDeltaEChartGrids runs Differences once per
 * formula, which builds its colours with Sample, and then scales the results or takes their ratio.
 * DeltaEChart adds parameters, axis labels and ticks that match this scaling, so a change to a
 * factor in one needs the same change in the other.
 */
#include "gui/tolerance/delta_e_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/audi2000.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "platform/text/text.h"

namespace gui::tolerance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The sample of grid point (r, c) from a standard.
core::ColourTriple Sample(int plane, int r, int c, const core::ColourTriple& standard) {
  // Index 20 is the standard itself and 40 steps of 0.25 span -5 to +5: row 40, column 0 in plane
  // 0 is b* + 5, a* - 5.
  const double dr = (r - 20) * 0.25, dc = (c - 20) * 0.25;
  if (plane == 0) return {standard[0], standard[1] + dc, standard[2] + dr};
  core::ColourTriple lch{};
  core::LabToLCh(standard, lch);
  const double h = lch[2] * 3.1415926 / 180, chroma = lch[1] - dr;  // row 0 is +5
  // Lightness is floored at 0, so for a standard with L* below 5 the leftmost columns share L* 0.
  return {std::max(0.0, standard[0] + dc), chroma * std::cos(h), chroma * std::sin(h)};
}

constexpr int kPoints = graphs::kSurfaceGridSize * graphs::kSurfaceGridSize;

// The differences of `formula` at every grid point, row by row; the formulas other than
// Audi 2000 as one batch against the standard.
std::vector<double> Differences(const DeltaEChartInput& in, int formula) {
  constexpr int n = graphs::kSurfaceGridSize;
  std::vector<double> out(kPoints);
  if (formula != core::kDeltaEAudi2000) {
    std::vector<core::ColourTriple> samples(kPoints), standards(kPoints, in.standard);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) samples[r * n + c] = Sample(in.plane, r, c, in.standard);
    core::ColourDifferenceBatch(samples.data(), standards.data(), kPoints, formula, 0, in.gamma, out.data());
    return out;
  }
  // The local arrays hold ten geometries, hence the cap; the lower bound keeps at least one, so
  // per_geometry, when given, needs an entry even for a count of 0.
  const int geometries = std::clamp(in.geometry_count, 1, 10);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      core::ColourTriple standards[10]{}, samples[10]{}, weights[10]{}, at_angle{};
      for (int k = 0; k < geometries; ++k) {
        standards[k] = in.per_geometry ? in.per_geometry[k] : in.standard;
        // Each geometry is offset from its own standard, so the same grid step applies at every
        // angle.
        samples[k] = Sample(in.plane, r, c, standards[k]);
      }
      double differences[10]{}, result[2]{};
      out[r * n + c] = core::DeltaEAudi2000(differences, result, samples, standards, weights, 0, in.gamma, at_angle);
    }
  return out;
}

}  // namespace

bool ComputeDeltaEChartGrids(const DeltaEChartInput& in, graphs::SurfaceGrid& cmp, graphs::SurfaceGrid& std_grid) {
  // Cleared before the early return, so a refused ratio leaves zero grids; the ratio loop also
  // relies on it, since it skips points without a usable ratio.
  for (auto& row : cmp) row.fill(0);
  for (auto& row : std_grid) row.fill(0);
  const bool ratio = in.page == kPageDeltaERatio;
  if (ratio && (in.std_formula == core::kDeltaEAudi2000 || in.cmp_formula == core::kDeltaEAudi2000)) return false;
  const std::vector<double> std_values = Differences(in, in.std_formula), cmp_values = Differences(in, in.cmp_formula);
  for (int r = 0; r < graphs::kSurfaceGridSize; ++r)
    for (int c = 0; c < graphs::kSurfaceGridSize; ++c) {
      const int at = r * graphs::kSurfaceGridSize + c;
      const double s = std_values[at], m = cmp_values[at];
      if (!ratio) {
        std_grid[r][c] = 0.2 * s;
        cmp[r][c] = 0.2 * m;
      } else if (s != 0 && m != 0 && std::isfinite(s) && std::isfinite(m)) {
        // Equal differences give 1, a tenfold CMP gives 2 and a tenth gives 0, which the scale
        // labels as 0, 1 and -1.
        cmp[r][c] = std::log10(m / s) + 1;
      }
    }
  if (ratio) {
    const auto& v = cmp;
    // The centre sample is the standard, so its ratio has no meaning. Plane 0 extends the line
    // through the two nearest points from each of four sides and averages the results: 1.1 then
    // 1.2 predicts 1.3. Plane 1 averages the four direct neighbours.
    cmp[20][20] = in.plane == 0 ? (2 * v[19][20] - v[18][20] + 2 * v[20][19] - v[20][18] + 2 * v[21][20] - v[22][20] +
                                   2 * v[20][21] - v[20][22]) /
                                      4
                                : (v[19][20] + v[21][20] + v[20][19] + v[20][21]) / 4;
  }
  return true;
}

graphs::SurfaceMapChart DeltaEChart(const DeltaEChartInput& in, const graphs::SurfaceGrid& cmp,
                                    const graphs::SurfaceGrid* std_grid, const DeltaEChartTexts& texts) {
  graphs::SurfaceMapChart chart;
  // The chart keeps pointers to the grids, so they must outlive it.
  chart.main = &cmp;
  chart.second = in.page == kPageDeltaE ? std_grid : nullptr;
  chart.plane = in.plane;
  const bool ab = in.plane == 0;
  const char* number = ab ? "%5.2f" : "%6.2f";
  const char* names[6] = {"Kl:", "Kc:", "Kh:", "Gm:", ab ? "St:" : "Hd:", ab ? "St:" : "Hd:"};
  const double values[6] = {texts.weight_factors[0], texts.weight_factors[1], texts.weight_factors[2],
                            texts.chart_values[0],   texts.chart_values[1],   texts.chart_values[2]};
  for (int i = 0; i < 6; ++i) chart.parameters.push_back(names[i] + Format(number, values[i]));

  const gfx::Color first = ab ? gfx::RGB(180, 220, 150) : gfx::RGB(150, 200, 200), other = gfx::RGB(150, 200, 200);
  for (int i = 0; i <= 10; ++i) {
    chart.labels.push_back({Format("%d", ab ? 5 - i : i - 5), 400, 40.0 * i, 0, ab ? 5 : 0, 10, first});
    chart.labels.push_back({Format("%d", 5 - i), 40.0 * i, 400, 0, ab ? -15 : -10, 10, other});
    // Tick i stands at height 40 * i for grid value 0.2 * i: a difference of i on page DE, a
    // logarithm of i / 5 - 1 on the ratio page.
    const double tick = in.page == kPageDeltaE ? i : i / 5.0 - 1;
    chart.labels.push_back({Format("%4.1f", tick), 415, -50, 40.0 * i, -30, 0, other});
  }
  chart.labels.push_back({ab ? "a*" : "C*", 450, 100, 0, ab ? 5 : 0, 10, first});
  chart.labels.push_back({ab ? "b*" : "L*", 100, 450, 0, ab ? -15 : -10, 10, other});
  chart.labels.push_back({in.page == kPageDeltaE ? "    DE*" : "Log(CMP/STD)", 415, -50, 420, -60, 0, other});
  for (int i = 0; i <= 10; ++i) {
    chart.map_x_ticks.push_back(Format("%5.1f", ab ? i - 5.0 : 5.0 - i));
    chart.map_y_ticks.push_back(Format("%5.1f", 5.0 - i));
  }
  return chart;
}

}  // namespace gui::tolerance
