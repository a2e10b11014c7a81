/*
 * Draws nine three-axis scatter graphs through one painter that is driven by a table row per graph
 * type. A row gives each axis its quantity, span and zoom table; AxisWindowOf turns the zoom index
 * and offset into a visible window, and AxisUnits maps a value from that window into the graph
 * box. The painter has the points plotted first and then walks the shared ScatterPlot record to
 * paint them and gather the statistics. Points, zooms, offsets and background come from globals of
 * core, and the number of points drawn goes back into ScatterPlot.
 */
#include "gui/database/coordinate_scatter_types.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/colour/colour_types.h"
#include "core/colour/whiteness.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "gui/database/scatter_drawing.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::database {

namespace gfx = platform::gfx;
namespace text = platform::text;
using Q = ScatterQuantity;

namespace {

// The zoom tables as the graphs have always listed them (66.7 and 67 are different tables).
constexpr std::array<double, 10> kH1 = {360, 288, 240, 180, 144, 120, 90, 72, 60, 45};
// Differs from kH1 at indexes 1 and 4, with 300 for 288 and 150 for 144. Just the L*-h-CT graph
// uses it.
constexpr std::array<double, 10> kH2 = {360, 300, 240, 180, 150, 120, 90, 72, 60, 45};
// For a y or z axis of span 200, the scale shown in the view's list is 100 divided by the entry:
// 200 is 0.50, 100 at index 3 is 1.00 and 20 is 5.00. The tables for spans 32, 20 and 100 keep the
// same proportions.
constexpr std::array<double, 10> kC1 = {200, 150, 125, 100, 80, 66.7, 50, 33.3, 25, 20};
constexpr std::array<double, 10> kC2 = {200, 150, 125, 100, 80, 67, 50, 33, 25, 20};
constexpr std::array<double, 10> kF = {32, 24, 20, 16, 12.8, 10.67, 8, 5.33, 4, 3.2};
constexpr std::array<double, 10> kG = {20, 15, 12.5, 10, 8, 6.67, 5, 3.33, 2.5, 2};
constexpr std::array<double, 10> kD = {100, 75, 62.5, 50, 40, 33.33, 25, 16.67, 12.5, 10};
constexpr std::array<double, 10> kT = {12, 9.6, 8, 6, 4.8, 4, 3, 2.4, 2, 1.5};

// These formats take mean, minimum and maximum in this order, as three doubles. The names are
// padded to five characters so that the three lines of a graph stay in columns.
constexpr const char* kLStats = "L*   Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kWStats = "W.I. Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kSiStats = "Si   Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kFStats = "F.I. Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kHueStats = "Hue  Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kCStats = "C*   Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kTwStats = "Tw   Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kGStats = "G    Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kSgStats = "Sg   Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kDhStats = "DH*  Mean:%6.1f min:%6.1f max:%6.1f";
constexpr const char* kSaStats = "Sa   Mean:%6.1f min:%6.1f max:%6.1f";

constexpr ScatterAxis Hue(const std::array<double, 10>& zoom) { return {Q::kHue, "h deg.", 360, 0, 12, zoom}; }
constexpr ScatterAxis Lightness(const std::array<double, 10>& zoom, int ticks = 10) {
  return {Q::kLightness, "L*", 200, 0, ticks, zoom};
}

// The row number is the graph type, so the order has to match the view's buttons and list. The
// axes stand as x, y, z but the statistics formats as z, x, y: the first row has hue, C*, L* and
// then L*, hue, C*. The painter also tests for type 5, which must stay the whiteness row.
const CoordinateGraphLayout kGraphs[kCoordinateGraphTypes] = {
    {{Hue(kH1), {Q::kChroma, "C*", 200, 0, 10, kC1}, Lightness(kC1)},
     "L*-h-C* Graph",
     "Graph Type:L*-h-C*      Number of Plots:%d",
     {kLStats, kHueStats, kCStats}},
    {{Hue(kH1), {Q::kFlop, "F.I.", 32, 0, 8, kF}, Lightness(kC2)},
     "L*-h-Flop Graph",
     "Graph Type:L*-h-Flop    Number of Plots:%d",
     {kLStats, kHueStats, kFStats}},
    {{Hue(kH1), {Q::kSg, "Sg", 20, 0, 10, kG}, Lightness(kC1)},
     "L*-h-Sparkle Graph",
     "Graph Type:L*-h-Sparkle Number of Plots:%d",
     {kLStats, kHueStats, kSgStats}},
    {{Hue(kH1), {Q::kG, "G", 20, 0, 10, kG}, Lightness(kC1)},
     "L*-h-G Graph",
     "Graph Type:L*-h-Gs      Number of Plots:%d",
     {kLStats, kHueStats, kGStats}},
    {{{Q::kChroma, "C*", 200, 0, 10, kC2}, {Q::kFlop, "F.I.", 32, 0, 8, kF}, Lightness(kC1)},
     "L*-C*-Flop Graph",
     "Graph Type:L*-C*-Flop   Number of Plots:%d",
     {kLStats, kCStats, kFStats}},
    {{{Q::kTint, "Tw", 12, -6, 12, kT}, Lightness(kC2), {Q::kWhiteness, "W.I.", 200, 0, 10, kC1}},
     "W-Tw-L* Graph",
     "Graph Type:W-Tw-L*      Number of Plots:%d",
     {kWStats, kTwStats, kLStats}},
    {{{Q::kHue, "h deg.", 360, 0, 12, kH2}, {Q::kTravel, "DH*", 100, 0, 10, kD}, Lightness(kC2)},
     "L*-h-CT Graph",
     "Graph Type:L*-h-CT      Number of Plots:%d",
     {kLStats, kHueStats, kDhStats}},
    {{{Q::kG, "G", 20, 0, 12, kG}, {Q::kSa, "Sa", 100, 0, 10, kD}, {Q::kSi, "Si", 100, 0, 10, kD}},
     "Si-G-Sa Graph",
     "Graph Type:Si-G-Sa      Number of Plots:%d",
     {kSiStats, kGStats, kSaStats}},
    {{Lightness(kC1, 12), {Q::kG, "G", 20, 0, 10, kG}, {Q::kFlop, "Flop", 32, 0, 8, kF}},
     "Flop-L*-G Graph",
     "Graph Type:Flop-L*-G    Number of Plots:%d",
     {kFStats, kLStats, kGStats}},
};

// The box edges in graph units for x, y and z. The grid, the box lines and the range test in the
// painter use the same sizes as plain numbers, so a change has to reach them too.
constexpr double kBox[3] = {3600, 2000, 2000};

}  // namespace

// Type 9, the L*-a*-b* graph, would clamp to the last row here, so the caller has to send it to
// its own painter first.
const CoordinateGraphLayout& CoordinateGraph(int type) {
  return kGraphs[static_cast<std::size_t>(std::clamp(type, 0, kCoordinateGraphTypes - 1))];
}

AxisWindow AxisWindowOf(const ScatterAxis& axis, int axis_index, int zoom, int offset) {
  AxisWindow w;
  w.range = axis.zoom[static_cast<std::size_t>(std::clamp(zoom, 0, 9))];
  if (axis_index == 0) {
    // Hue with span 360 starts at 90 for offset 250. Tw, with base -6 and span 12, starts at 0 for
    // offset 500.
    w.low = axis.base + offset * axis.span / 1000.0;
  } else {
    // Offset 0 shows the top of the axis. With span 200 and range 100, offset 0 gives a low of 100
    // and offset 1000 a low of 0. The base is not used, and the y and z axes in the table all have
    // base 0.
    w.low = ((2000.0 - w.range * 2000.0 / axis.span) - offset) * axis.span / 2000.0;
  }
  return w;
}

// In a hue window from 90 to 270 the value 180 gives 90 * 3600 / 180 = 1800, the middle of the
// box. Values outside the window are not clamped, so the caller can tell them by units below 0 or
// past the edge.
double AxisUnits(const AxisWindow& w, int axis_index, double value) {
  return (value - w.low) * kBox[std::clamp(axis_index, 0, 2)] / w.range;
}

double QuantityOf(const core::ScatterPoint& p, ScatterQuantity q, int g, int k0) {
  const core::ScatterColourSet& s = p.b;
  // The per-geometry arrays are read at 0..9. Flop and the four texture values do not depend on
  // the geometry.
  g = std::clamp(g, 0, 9);
  switch (q) {
    case Q::kHue:
      return s.hue[g];
    case Q::kChroma:
      return s.chroma[g];
    case Q::kLightness:
      return s.lab[g][0];
    case Q::kFlop:
      return s.flop;
    case Q::kSg:
      return s.texture[0];
    case Q::kSi:
      return s.texture[1];
    case Q::kSa:
      return s.texture[2];
    case Q::kG:
      return s.texture[3];
    case Q::kWhiteness:
      return p.whiteness[g];
    case Q::kTint:
      return p.tint[g];
    case Q::kTravel: {
      // Compares the start geometry with the one four places on, held at 9: a start of 7 is
      // compared with 9. Taking the chroma change out leaves the hue part, so (5, 0) against (0,
      // 5) at equal chroma gives the root of 50, about 7.07.
      const int a = std::clamp(k0, 0, 9), b = std::clamp(k0 + 4, 0, 9);
      const double da = s.lab[a][1] - s.lab[b][1], db = s.lab[a][2] - s.lab[b][2], dc = s.chroma[a] - s.chroma[b];
      // Rounding can leave the square slightly below zero for a pure chroma change.
      return std::sqrt(std::max(0.0, da * da + db * db - dc * dc));
    }
  }
  return 0;
}

void DrawCoordinateScatter(gfx::Canvas& dc, gfx::Size size) {
  const int bg = std::clamp(core::ScatterBackground, 0, 2);
  const gfx::Rect rect{0, 0, size.cx, size.cy};
  if (core::ScatterDataCount == 0) return;  // the picture keeps what it showed
  const CoordinateGraphLayout& graph = CoordinateGraph(core::ScatterGraphType);
  dc.FillSolidRect(rect, scatter::kFill[bg]);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SelectClipRect(rect);
  const gfx::Font small = gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font title = gfx::Font::Create(18, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  dc.SelectFont(small);
  const int k0 = scatter::ColourStartGeometry();
  const scatter::Projector pr{rect, 3600, 2380};

  // Grid planes, box and arrows.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, scatter::kGrid[bg]});
  // Both grid loops stop one step short of the far edges, which the box lines below draw.
  for (int x = 0; x <= 3500; x += 100) {
    pr.Line(dc, x, 0, 0, x, 2000, 0);
    pr.Line(dc, x, 0, 0, x, 0, 2000);
  }
  for (int v = 0; v <= 1900; v += 100) {
    pr.Line(dc, 0, v, 0, 3600, v, 0);
    pr.Line(dc, 0, 0, v, 3600, 0, v);
    pr.Line(dc, 0, v, 0, 0, v, 2000);
    pr.Line(dc, 0, 0, v, 0, 2000, v);
  }
  pr.Line(dc, 0, 0, 0, 0, 2000, 0);
  pr.Line(dc, 0, 2000, 0, 3600, 2000, 0);
  pr.Line(dc, 3600, 2000, 0, 3600, 0, 0);
  pr.Line(dc, 3600, 0, 0, 0, 0, 0);
  pr.Line(dc, 0, 0, 0, 0, 0, 2000);
  pr.Line(dc, 0, 0, 2000, 0, 2000, 2000);
  pr.Line(dc, 0, 2000, 2000, 0, 2000, 0);
  pr.Line(dc, 0, 0, 2000, 3600, 0, 2000);
  pr.Line(dc, 3600, 0, 2000, 3600, 0, 0);
  pr.Line(dc, 3900, 0, 0, 3750, 0, 0);
  pr.Line(dc, 3900, 0, 0, 3850, 15, 0);
  pr.Line(dc, 3900, 0, 0, 3850, -15, 0);
  pr.Line(dc, 0, 2300, 0, 0, 2150, 0);
  pr.Line(dc, 0, 2300, 0, 15, 2250, 0);
  pr.Line(dc, 0, 2300, 0, -15, 2250, 0);
  pr.Line(dc, 0, 0, 2200, 0, 0, 2050);
  pr.Line(dc, 0, 0, 2200, 15, 0, 2150);
  pr.Line(dc, 0, 0, 2200, -15, 0, 2150);

  // Axis names and scales.
  dc.SetTextColor(scatter::kText[bg]);
  pr.Text(dc, 3930, 0, 0, graph.axis[0].name);
  pr.Text(dc, 0, 2390, 0, graph.axis[1].name);
  pr.Text(dc, 0, 0, 2280, graph.axis[2].name);
  const int zooms[3] = {core::ScatterZoomX, core::ScatterZoomY, core::ScatterZoomZ};
  const int offsets[3] = {core::ScatterOffsetX, core::ScatterOffsetY, core::ScatterOffsetZ};
  AxisWindow w[3];
  // The scale labels and the points both use these windows, so a label stands where a point of
  // that value is plotted.
  for (int a = 0; a < 3; ++a) w[a] = AxisWindowOf(graph.axis[a], a, zooms[a], offsets[a]);
  if (core::ScatterScaleLabels == 1) {
    for (int a = 0; a < 3; ++a) {
      const int n = graph.axis[a].ticks;
      // An axis with n ticks gets n + 1 labels, both ends included: hue over 360 degrees with 12
      // ticks is labelled in steps of 30.
      for (int i = 0; i <= n; ++i) {
        const double at = kBox[a] * i / n;
        const std::string value = text::Format("%5.1f", w[a].low + i * w[a].range / n);
        if (a == 0) {
          pr.Line(dc, at, 2000, 0, at, 1950, 0);
          pr.Text(dc, at, 2100, 0, value);
        } else if (a == 1) {
          pr.Line(dc, 3600, at, 0, 3530, at, 0);
          pr.Text(dc, 3630, at, 0, value);
        } else {
          pr.Line(dc, 0, 2000, at, 0, 1950, at);
          pr.Text(dc, -150, 2100, at, value);
        }
      }
    }
  }

  // Points, far to near.
  const bool all = scatter::PlotScatterPoints(
      pr,
      [&](const core::ScatterPoint& p, int g, double& x, double& y, double& z) {
        double* u[3] = {&x, &y, &z};
        for (int a = 0; a < 3; ++a) *u[a] = AxisUnits(w[a], a, QuantityOf(p, graph.axis[a].quantity, g, k0));
      },
      [](double x, double y, double z) { return x < 0 || x > 3600 || y < 0 || y > 2000 || z < 0 || z > 2000; });
  if (all) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, scatter::kGrid[bg]});
    // The chains are drawn before the chips, so the chips lie on top of them.
    scatter::DrawScatterChains(dc);
  }
  const core::ScatterPlotRecord& plot = core::ScatterPlot;
  const bool whiteness_graph = core::ScatterGraphType == 5;
  double sum[3] = {0, 0, 0}, lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  int drawn = 0;
  for (int n = 0; n < plot.count; ++n) {
    // Two steps of lookup: the drawing order names a plot slot, and the slot names the point and
    // its geometry.
    const auto q = static_cast<std::size_t>(plot.order[static_cast<std::size_t>(n)]);
    const int e = plot.entry[q], g = plot.angle[q];
    const core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    if (p.out_of_range == 1) {
      scatter::HidePlottedPoint(n);
      continue;
    }
    if (whiteness_graph) {
      const core::ColourTriple xyz{p.b.xyz[g][0], p.b.xyz[g][1], p.b.xyz[g][2]};
      double wt[2] = {0, 0};
      // The call is made for its status alone. A colour without a valid whiteness or tint is
      // hidden and stays out of the count and the statistics.
      if (core::WhitenessTint(xyz, 1, wt) != 0) {
        scatter::HidePlottedPoint(n);
        continue;
      }
    }
    for (int a = 0; a < 3; ++a) {
      const double v = QuantityOf(p, graph.axis[a].quantity, g, k0);
      sum[a] += v;
      // The first drawn point sets both limits, so the starting zeros do not count as values. The
      // counter goes up after the axis loop, so the rule holds for all three axes.
      if (drawn == 0 || v < lo[a]) lo[a] = v;
      if (drawn == 0 || v > hi[a]) hi[a] = v;
    }
    ++drawn;
    scatter::PaintPlottedChip(dc, n, k0);
  }
  core::ScatterPlot.drawn = drawn;

  dc.SelectFont(title);
  dc.SetTextColor(scatter::kTitle[bg]);
  dc.TextOut(950, 15, graph.title);
  dc.SelectFont(small);
  dc.SetTextColor(scatter::kStats[bg]);
  dc.TextOut(30, 20, text::Format(graph.count_line, drawn));
  const int line_axis[3] = {2, 0, 1};  // z, x, y
  for (int l = 0; l < 3; ++l) {
    const int a = line_axis[l];
    // With nothing drawn, mean, minimum and maximum are all shown as 0 and there is no division by
    // zero.
    const double mean = drawn > 0 ? sum[a] / drawn : 0.0;
    dc.TextOut(30, 32 + 12 * l, text::Format(graph.stats[l], mean, lo[a], hi[a]));
  }
}

}  // namespace gui::database
