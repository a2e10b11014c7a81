/*
 * Projects scatter points into the picture, records them in core::ScatterPlot and paints them as
 * chips. PlotScatterPoints has to run first: it sizes and fills the record and sorts the drawing
 * order by depth. DrawScatterChains comes next, while x and y still hold projected centres,
 * because PaintPlottedChip then overwrites x, y and size with the chip's left, top and width for
 * HitScatterEntry. The chip functions take a drawing position and reach the point through
 * plot.order.
 */
#include "gui/database/scatter_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "gui/database/scatter_view_core.h"
#include "gui/graphs/view3d_state.h"
#include "instruments/model_traits.h"
#include "platform/gfx/gdi.h"

namespace gui::database::scatter {

namespace gfx = platform::gfx;

// u and v are written even when the result is false; false means a coordinate that is not finite,
// and Line and Text then draw nothing.
bool Projector::Map(double x, double y, double z, double& u, double& v) const {
  graphs::ProjectViewPoint(x, y, z, u, v);
  graphs::MapToPlotRect(rect, range_x, range_y, 1, -1, 0.5f, 0.5f, 1, u, v);
  return std::isfinite(u) && std::isfinite(v);
}

void Projector::Line(gfx::Canvas& dc, double x1, double y1, double z1, double x2, double y2, double z2) const {
  double u1, v1, u2, v2;
  gfx::Point a, b;
  if (!Map(x1, y1, z1, u1, v1) || !Map(x2, y2, z2, u2, v2)) return;
  if (!graphs::ToPixel(u1, v1, a) || !graphs::ToPixel(u2, v2, b)) return;
  dc.MoveTo(a);
  dc.LineTo(b);
}

void Projector::Text(gfx::Canvas& dc, double x, double y, double z, const std::string& s) const {
  double u, v;
  gfx::Point p;
  if (Map(x, y, z, u, v) && graphs::ToPixel(u, v, p)) dc.TextOut(p.x, p.y, s);
}

int ColourStartGeometry() { return instruments::ColourViewFirstGeometry(core::CurrentInstrumentModel); }

bool PlotScatterPoints(const Projector& pr, const GraphPointOf& point_of,
                       const std::function<bool(double, double, double)>& outside) {
  double vx, vy, vz;
  graphs::GetViewerPosition(vx, vy, vz);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // An angle index equal to the geometry count stands for all of them: with 5 geometries, 0 to 4
  // plot one and 5 plots five points per entry.
  const bool all = core::ScatterAngleIndex == geometries;
  const int first_g = all ? 0 : std::clamp(core::ScatterAngleIndex, 0, std::max(0, geometries - 1));
  const int last_g = all ? geometries - 1 : first_g;
  const float u =
      static_cast<float>(core::ScatterPointSize * core::View3DState.viewerDistance / 5000.0 * core::View3DState.scaleX);
  core::ScatterPlotRecord& plot = core::ScatterPlot;
  const auto room = static_cast<std::size_t>(kScatterCapacity);
  // Kept at their room: a drag repaints many times a second.
  for (auto* v : {&plot.depth, &plot.x, &plot.y}) v->resize(room);
  for (auto* v : {&plot.order, &plot.entry, &plot.angle, &plot.size}) v->resize(room);
  plot.target_plot = -1;
  int k = 0;
  for (int e = 0; e < core::ScatterEntryCount; ++e) {
    core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    p.out_of_range = 0;
    for (int g = first_g; g <= last_g && k < kScatterCapacity; ++g) {
      double x = 0, y = 0, z = 0;
      point_of(p, g, x, y, z);
      const auto i = static_cast<std::size_t>(k);
      double pu = 0, pv = 0;
      pr.Map(x, y, z, pu, pv);
      plot.x[i] = static_cast<float>(pu);
      plot.y[i] = static_cast<float>(pv);
      const double d = 0.01 * std::sqrt((x - vx) * (x - vx) + (y - vy) * (y - vy) + (z - vz) * (z - vz));
      plot.depth[i] = static_cast<float>(d);
      plot.order[i] = static_cast<std::int16_t>(k);
      plot.entry[i] = static_cast<std::int16_t>(e);
      plot.angle[i] = static_cast<std::int16_t>(g);
      // The chip unit falls with the square root of the depth: with u = 10, d = 4 gives 2.5,
      // stored as 2, and d = 16 gives 1.25, stored as 1. A depth of zero cannot be divided by and
      // takes 1.
      const double r = d > 0 ? u * 0.5 * std::sqrt(1.0 / d) : 1.0;
      plot.size[i] = static_cast<std::int16_t>(std::clamp<double>(r, 1.0, 1000.0));
      if (core::ScatterInRangeOnly == 1) p.out_of_range = outside(x, y, z) ? 1 : 0;
      ++k;
    }
  }
  plot.count = k;
  // Only the first k places are filled in this pass; the rest of the arrays may hold older points
  // and must stay out of the sort.
  OrderByDepth(std::span<float>(plot.depth.data(), static_cast<std::size_t>(k)),
               std::span<std::int16_t>(plot.order.data(), static_cast<std::size_t>(k)));
  return all;
}

void DrawScatterChains(gfx::Canvas& dc) {
  const core::ScatterPlotRecord& plot = core::ScatterPlot;
  for (int q = 0; q + 1 < plot.count; ++q) {
    const auto i = static_cast<std::size_t>(q);
    // Plot positions run entry by entry in geometry order, so a change of entry ends a chain: with
    // three geometries, 0-1 and 1-2 are joined and 2-3 is not.
    if (plot.entry[i] != plot.entry[i + 1]) continue;
    gfx::Point a, b;
    if (graphs::ToPixel(plot.x[i], plot.y[i], a) && graphs::ToPixel(plot.x[i + 1], plot.y[i + 1], b)) {
      dc.MoveTo(a);
      dc.LineTo(b);
    }
  }
}

void PaintPlottedChip(gfx::Canvas& dc, int n, int colour_start) {
  core::ScatterPlotRecord& plot = core::ScatterPlot;
  const auto q = static_cast<std::size_t>(plot.order[static_cast<std::size_t>(n)]);
  const int e = plot.entry[q];
  const core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
  int colours[5][3];
  for (int c = 0; c < 5; ++c)
    for (int j = 0; j < 3; ++j) colours[c][j] = p.b.rgb[std::min(colour_start + c, 9)][j];
  const ChipBox box = PaintScatterChip(dc, plot.x[q], plot.y[q], plot.size[q], colours);
  const int r = std::max<int>(plot.size[q], 1);
  // The chip is six bands of r rows, so r = 3 puts the frame between box.top + 1 and box.top + 17.
  const int top = box.top + 1, bottom = box.top + 6 * r - 1;
  auto frame = [&](gfx::Color colour, int width, int out) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, width, colour});
    dc.MoveTo(box.left - out, top - out);
    dc.LineTo(box.left - out, bottom + out);
    dc.LineTo(box.right + out, bottom + out);
    dc.LineTo(box.right + out, top - out);
    dc.LineTo(box.left - out, top - out);
  };
  if (core::ScatterOutline == 1) frame(gfx::RGB(30, 150, 30), 1, 0);
  if (e == core::ScatterSelectedEntry) frame(gfx::RGB(0, 255, 255), 1, 0);
  // The target is recognised by its place alone: LoadScatterItems appends it last. Its frame lies
  // 3 pixels outside the chip, so the selection frame stays visible.
  if (core::ScatterTargetAppended && e == core::ScatterEntryCount - 1 && core::ScatterShowTarget == 1) {
    frame(gfx::RGB(255, 255, 0), 2, 3);
    plot.target_plot = static_cast<int>(q);
  }
  // From here x and y are a corner, no longer the centre, so painting the same position again
  // needs a new PlotScatterPoints.
  plot.x[q] = static_cast<float>(box.left);
  plot.y[q] = static_cast<float>(top);
  plot.size[q] = static_cast<std::int16_t>(box.right - box.left);
}

void HidePlottedPoint(int n) {
  core::ScatterPlot.size[static_cast<std::size_t>(core::ScatterPlot.order[static_cast<std::size_t>(n)])] = 0;
}

}  // namespace gui::database::scatter
