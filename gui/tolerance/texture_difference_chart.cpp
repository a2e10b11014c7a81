/*
 * Builds the texture difference surface in two steps that need the same input.
 * ComputeTextureDifferenceGrid fills a grid with differences from the target that
 * TextureChartTargetOf derives, and TextureDifferenceChart then describes that grid as a chart,
 * with ticks and labels that match the chosen scale.
 */
#include "gui/tolerance/texture_difference_chart.h"

#include <cmath>

#include "core/colour/texture_difference.h"
#include "platform/text/text.h"

namespace gui::tolerance {

namespace gfx = platform::gfx;
using platform::text::Format;

// The struct's order is sa, si, g, dg: a flop of 0.5 gives sa 40 and si 20, and a section of 60
// gives dg 1.
TextureChartTarget TextureChartTargetOf(const TextureChartInput& in) {
  return {static_cast<float>(30 + 20 * in.flop), static_cast<float>(30 - 20 * in.flop), 30.0,
          static_cast<float>((in.section - 50) / 10)};
}

void ComputeTextureDifferenceGrid(const TextureChartInput& in, graphs::SurfaceGrid& grid) {
  const TextureChartTarget t = TextureChartTargetOf(in);
  const core::TextureTriple target{t.si, t.sa, t.g};
  for (int r = 0; r < graphs::kSurfaceGridSize; ++r)
    for (int c = 0; c < graphs::kSurfaceGridSize; ++c) {
      const core::TextureTriple sample{t.si + (r - 20) / 2.0, t.sa + (c - 20) / 2.0, t.g + t.dg};
      const double d = core::TextureDifference(target, sample, 0);
      // On the log scale a difference of 1 becomes 1 and 10 becomes 2; the bound of 0.1 joins the
      // curve at 0 and keeps 0 away from log10.
      if (!in.log_scale)
        grid[r][c] = static_cast<float>(d);
      else
        grid[r][c] = d > 0.1 ? static_cast<float>(std::log10(d) + 1) : 0.0f;
    }
}

// The chart holds the address of grid, so the grid must outlive it.
graphs::SurfaceMapChart TextureDifferenceChart(const TextureChartInput& in, const graphs::SurfaceGrid& grid) {
  graphs::SurfaceMapChart chart;
  chart.main = &grid;
  chart.ramp = graphs::TextureColourRamp;
  chart.layout.parameters_colour = gfx::RGB(250, 250, 250);
  chart.layout.right_ticks_dx = 502;
  chart.layout.inner_lines = 9;
  chart.layout.bar_row_shift = -1;
  chart.layout.rows_from_top = true;
  const TextureChartTarget t = TextureChartTargetOf(in);
  chart.parameters = {Format("Sa:%5.2f", t.sa), Format("Si:%5.2f", t.si), Format(" G:%5.2f", t.g),
                      Format("DG:%5.2f", t.dg)};
  const gfx::Color sa_colour = gfx::RGB(180, 220, 150), other = gfx::RGB(150, 200, 200);
  // The log ticks take off the 1 that the grid adds: a cell value of 2 is labelled 1.0, the log10
  // of 10.
  for (int i = 0; i <= 10; ++i) {
    chart.labels.push_back({Format("%d", 10 - 2 * i), 400, 40.0 * i, 0, 5, 10, sa_colour});
    chart.labels.push_back({Format("%d", 10 - 2 * i), 40.0 * i, 400, 0, -15, 10, other});
    chart.labels.push_back({Format("%4.1f", in.log_scale ? i / 5.0 - 1 : 0.2 * i), 415, -50, 40.0 * i, -30, 0, other});
    chart.map_x_ticks.push_back(Format("%4.0f", 2.0 * i - 10));
    chart.map_y_ticks.push_back(Format("%4.0f", 10.0 - 2 * i));
    chart.bar_ticks.push_back(Format("%4.1f", (in.log_scale ? 1.0 : 2.0) - 0.2 * i));
  }
  chart.labels.push_back({"DSa", 450, 100, 0, 5, 10, sa_colour});
  chart.labels.push_back({"DSi*", 100, 450, 0, -15, 10, other});
  if (in.log_scale) chart.labels.push_back({"Log", 415, -50, 420, -20, 0, other});
  return chart;
}

}  // namespace gui::tolerance
