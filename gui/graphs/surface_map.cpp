/*
 * Draws one chart into a canvas: parameter texts, then a 3D box with one or two wire-frame
 * surfaces, a colour map with its bar, and a picture, so a later part covers an earlier one where
 * they overlap. DrawSurfaceMapChart saves the canvas state, clips to the rectangle and sends the
 * main grid along two paths. Surface projects the grid points through the box pen and joins them
 * as polylines, while DrawMap interpolates between them, turns each value into a ramp index and
 * asks the chart's ramp for the colour. The grids and the picture are read through pointers that
 * must stay valid during the call.
 */
#include "gui/graphs/surface_map.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/chart_pen.h"
#include "gui/graphs/view3d_state.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

constexpr int kMapSize = 500;

// Full size: one pixel per chart unit, the box's origin at 23 % of the width and half the
// height. Reduced: two thirds of that, the origin at 14 % and 30 %.
using BoxPen = ChartPen;
BoxPen MakeBoxPen(gfx::Canvas& dc, const gfx::Rect& rect, bool reduced) {
  if (!reduced) return BoxPen(dc, rect);
  return BoxPen(dc, rect, static_cast<int>(1.5 * rect.Width()), static_cast<int>(1.5 * rect.Height()), 0.14f, 0.30f);
}

// The chart position of grid point (r, c).
void ChartXY(int plane, int r, int c, double& x, double& y) {
  // Index 20 is the target itself, so 0..40 covers offsets -5..+5 in steps of 0.25. In plane 0,
  // row 0 gives dr = -5 and x = 400, and row 40 gives x = 0.
  const double dr = (r - 20) * 0.25, dc = (c - 20) * 0.25;
  if (plane == 0) {
    x = 200 - 40 * dr;  // Δb*
    y = 200 - 40 * dc;  // Δa*
  } else {
    x = 200 - 40 * dc;     // ΔL*
    y = 200 + 40 * (-dr);  // ΔC*, row 0 at +5
  }
}

// Each row and each column of the grid as polylines, broken where a point cannot be shown:
// the same pixels as its segments drawn one by one, in a few calls.
void Surface(BoxPen& pen, gfx::Canvas& dc, const SurfaceGrid& g, int plane) {
  // Each point is projected once, although it lies on both a row line and a column line. An entry
  // of pixels is read only where shown is true.
  gfx::Point pixels[kSurfaceGridSize][kSurfaceGridSize];
  bool shown[kSurfaceGridSize][kSurfaceGridSize];
  for (int r = 0; r < kSurfaceGridSize; ++r)
    for (int c = 0; c < kSurfaceGridSize; ++c) {
      double x, y;
      ChartXY(plane, r, c, x, y);
      // The height factor 200 puts a value of 2 at the box's full height of 400.
      shown[r][c] = pen.Pixel(x, y, 200 * g[r][c], pixels[r][c]);
    }
  gfx::Point run[kSurfaceGridSize];
  for (const bool along_rows : {true, false})
    for (int i = 0; i < kSurfaceGridSize; ++i) {
      int n = 0;
      // j runs one past the last point so that the run still open at the end of a line is drawn
      // too. The bound is tested before shown is read, which keeps that extra step inside the
      // arrays.
      for (int j = 0; j <= kSurfaceGridSize; ++j) {
        const int r = along_rows ? i : j, c = along_rows ? j : i;
        if (j < kSurfaceGridSize && shown[r][c]) {
          run[n++] = pixels[r][c];
          continue;
        }
        // A single visible point between two hidden ones has no segment, so it leaves no mark.
        if (n >= 2) dc.Polyline(std::span<const gfx::Point>(run, n));
        n = 0;
      }
    }
}

// Steps the index by 10, so one colour covers 1/30 of a unit: 0.05 gives 10 and 1.0 gives 300.
// Truncation towards zero also sends values just below 0 to index 0; the index turns negative only
// from -1/30 down.
int RampIndex(double v) { return 10 * static_cast<int>(std::trunc(30 * v)); }

}  // namespace

// The limits are tested in rising order, so f is the position within the current hundred: q = 450
// gives f = 0.5 and the colour (125, 215, 0). From 600 on the colour stays brown. Callers must
// keep negative q out, as DrawMap does.
gfx::Color DifferenceColourRamp(int q) {
  auto t = [](double v) { return static_cast<int>(v); };
  const double f = (q % 100) / 100.0;
  if (q < 100) return gfx::RGB(0, 0, t(250 * q / 100.0));
  if (q < 200) return gfx::RGB(0, t(250 * f), 250);
  if (q < 300) return gfx::RGB(t(250 * f), 250, 250);
  if (q < 400) return gfx::RGB(t(200 - 200 * f), t(250 - 70 * f), t(200 - 200 * f));
  if (q < 500) return gfx::RGB(t(250 * f), t(70 * f + 180), 0);
  if (q < 600) return gfx::RGB(t(250 - 150 * f), t(250 - 210 * f), t(20 * f));
  return gfx::RGB(100, 40, 20);
}

namespace {

// The colour map with its scales, its colour bar and its lines, at the layout's place and
// scale; every position truncated to whole pixels.
void DrawMap(gfx::Canvas& dc, int ox, int oy, const SurfaceMapChart& chart) {
  const SurfaceMapLayout& layout = chart.layout;
  const double k = layout.map_scale;
  const int left = ox + layout.map_left, top = oy + layout.map_top;
  // Scales first and truncates last. Neighbouring sub-cells compute their common edge from the
  // same sum, so they meet without gap or overlap: at scale 1 the edges of the first cell are 0,
  // 2, 5, 7, 10 and 12.
  auto px = [k](double v) { return static_cast<int>(v * k); };
  const int size = px(kMapSize);

  dc.SetTextColor(gfx::RGB(120, 120, 150));
  for (std::size_t i = 0; i < chart.map_x_ticks.size(); ++i)
    dc.TextOut(left - 20 + px(layout.tick_pitch * static_cast<double>(i)), top + size + 3, chart.map_x_ticks[i]);
  for (std::size_t i = 0; i < chart.map_y_ticks.size(); ++i)
    dc.TextOut(left + size + layout.right_ticks_dx - kMapSize, top - 6 + px(layout.tick_pitch * static_cast<double>(i)),
               chart.map_y_ticks[i]);

  // Cell (h, w) along the map's horizontal and vertical axes, sub-cells by bilinear
  // interpolation from the cell's corner nearest the grid's start. A value below the ramp
  // keeps the colour painted before it.
  const SurfaceGrid& g = *chart.main;
  // Declared outside the loops because it carries the last ramp colour from one sub-cell, and one
  // cell, to the next.
  gfx::Color colour = gfx::RGB(0, 0, 0);
  for (int r = 0; r < kSurfaceGridSize - 1; ++r)
    for (int c = 0; c < kSurfaceGridSize - 1; ++c) {
      const int h = chart.plane == 0 ? c : r, w = chart.plane == 0 ? r : c;
      const double v00 = g[r][c], v01 = g[r][c + 1], v10 = g[r + 1][c], v11 = g[r + 1][c + 1];
      for (int s = 0; s < 5; ++s) {
        // Sub-cells stacked in one column with one colour are filled as one rectangle.
        const int x0 = left + px(12.5 * h + 2.5 * s);
        const int x1 = left + px(12.5 * h + 2.5 * (s + 1));
        int run_top = 0, run_bottom = 0;
        gfx::Color run_colour = colour;
        for (int t = 0; t < 5; ++t) {
          // s runs along the map's horizontal axis, t along its vertical one.
          const double fh = s / 5.0, fw = t / 5.0;
          const double fc = chart.plane == 0 ? fh : fw, fr = chart.plane == 0 ? fw : fh;
          // The weights use the sub-cell's starting corner, so fr and fc reach 0.8 at most; the
          // value at 1 belongs to the next cell.
          const double v = v00 * (1 - fr) * (1 - fc) + v01 * (1 - fr) * fc + v10 * fr * (1 - fc) + v11 * fr * fc;
          if (const int q = RampIndex(v); q >= 0) colour = chart.ramp(q);
          // The two ways round differently: at scale 1 the lowest sub-cell starts at 497 counted
          // from the top (497.5 truncated) but at 498 counted from the bottom (500 - 2).
          const int y0 = layout.rows_from_top ? top + px(kMapSize - 12.5 * w - 2.5 * (t + 1))
                                              : top + size - px(12.5 * w + 2.5 * (t + 1));
          const int y1 =
              layout.rows_from_top ? top + px(kMapSize - 12.5 * w - 2.5 * t) : top + size - px(12.5 * w + 2.5 * t);
          // t climbs the map, so a sub-cell of the same colour lies directly above the run and
          // only moves its top edge.
          if (t > 0 && colour == run_colour) {
            run_top = y0;
            continue;
          }
          if (t > 0) dc.FillSolidRect(gfx::Rect{x0, run_top, x1, run_bottom}, run_colour);
          run_colour = colour, run_top = y0, run_bottom = y1;
        }
        // The last run of the column has no colour change after it and must be filled here.
        dc.FillSolidRect(gfx::Rect{x0, run_top, x1, run_bottom}, run_colour);
      }
    }
  const int bar_left = left + px(560), bar_right = left + px(580);
  const int bar_top = top + layout.bar_row_shift;
  // Row 0 stands for the value 2 (index 600) and row 250 for 1 (index 300). At scales below 1
  // several rows can truncate to the same pixel, so each is given a height of at least 1.
  for (int n = 0; n < kMapSize; ++n)
    if (const int q = RampIndex((500 - n) / 250.0); q >= 0)
      dc.FillSolidRect(gfx::Rect{bar_left, bar_top + px(n), bar_right, bar_top + std::max(px(n + 1), px(n) + 1)},
                       chart.ramp(q));

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  // The hollow brush keeps the two frames from painting over the colours already filled.
  dc.SelectStockObject(gfx::NULL_BRUSH);
  dc.Rectangle(left, top, left + size, top + size);
  const bool by_plane = layout.inner_lines == 0 && chart.plane != 0;
  const int lines = by_plane ? 11 : 9;
  const double pitch = by_plane ? 41.67 : 50.0;
  for (int i = 1; i <= lines; ++i) {
    const int d = px(pitch * i);
    dc.MoveTo(left + d, top);
    dc.LineTo(left + d, top + size);
    dc.MoveTo(left, top + d);
    dc.LineTo(left + size, top + d);
  }
  dc.Rectangle(bar_left, top, bar_right, top + size);
  for (std::size_t i = 0; i < chart.bar_ticks.size(); ++i)
    dc.TextOut(bar_right + 2, top - 6 + px(layout.tick_pitch * static_cast<double>(i)), chart.bar_ticks[i]);
}

}  // namespace

// The last two bands are 150 wide instead of 100: q = 375 gives (125, 215, 0). In the final band
// red falls by one per index step and would reach 100 at 600, where the constant brown takes over.
gfx::Color TextureColourRamp(int q) {
  auto t = [](double v) { return static_cast<int>(v); };
  if (q < 100) return gfx::RGB(0, 0, t(250 * q / 100.0));
  if (q < 200) return gfx::RGB(0, t(250 * (q - 100) / 100.0), 250);
  if (q < 300) return gfx::RGB(t(250 * (q - 200) / 100.0), 250, 250);
  if (q < 450) return gfx::RGB(t(250 * (q - 300) / 150.0), t(180 + 70 * (q - 300) / 150.0), 0);
  if (q < 600) return gfx::RGB(t(250 - (q - 450)), t(250 - 210 * (q - 450) / 150.0), t(20 * (q - 450) / 150.0));
  return gfx::RGB(100, 40, 20);
}

void DrawSurfaceMapChart(gfx::Canvas& dc, const gfx::Rect& rect, const SurfaceMapChart& chart) {
  if (!chart.main || rect.IsEmpty()) return;
  const SurfaceMapLayout& layout = chart.layout;
  // Paired with RestoreDC at the end, so the font, pen, colours and clip set here do not outlast
  // the call; a return added in between would have to restore too.
  const int saved = dc.SaveDC();
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.IntersectClipRect(rect);
  const gfx::Font font12 =
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  dc.SelectFont(font12);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const int ox = rect.left, oy = rect.top;

  dc.SetTextColor(layout.parameters_colour);
  for (std::size_t i = 0; i < chart.parameters.size(); ++i)
    dc.TextOut(ox + layout.parameters_x, oy + layout.parameters_y + 13 * static_cast<int>(i), chart.parameters[i]);

  if (layout.plot != 0) {
    const bool reduced = layout.plot == 2;
    BoxPen pen = MakeBoxPen(dc, rect, reduced);
    if (reduced)
      dc.SelectFont(
          gfx::Font::Create(9, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    for (const SurfaceLabel& l : chart.labels) {
      gfx::Point p;
      if (!pen.Pixel(l.x, l.y, l.z, p)) continue;
      dc.SetTextColor(l.colour);
      dc.TextOut(p.x + l.dx, p.y + l.dy, l.text);
    }
    // The map's scale texts are drawn later with whatever font is selected, so the small label
    // font must not stay.
    dc.SelectFont(font12);

    pen.Select(gfx::RGB(40, 40, 130));
    pen.BoxGrid(400, 10, 390);
    pen.Select(gfx::RGB(170, 170, 170));
    pen.BoxEdges(400);
    if (layout.zero_axes) {
      pen.Select(gfx::RGB(110, 110, 110));
      const double x = layout.zero_x;
      pen.Line(x, 0, 0, x, 400, 0);
      pen.Line(0, 200, 0, 400, 200, 0);
      pen.Line(0, 200, 0, 0, 200, 400);
      pen.Line(x, 0, 0, x, 0, 400);
    }
    // Selects no pen of its own: the second surface takes the grey left by the axes, or that of
    // the box edges when zero_axes is off. The main surface follows and covers it where they
    // cross.
    if (chart.second) Surface(pen, dc, *chart.second, chart.plane);
    pen.Select(gfx::RGB(150, 150, 0));
    Surface(pen, dc, *chart.main, chart.plane);
    for (const SurfaceMark& m : chart.marks) {
      gfx::Point p;
      if (!pen.Pixel(m.x, m.y, m.z, p)) continue;
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, m.colour});
      dc.SelectStockObject(gfx::WHITE_BRUSH);
      dc.Ellipse(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    }
  }

  if (layout.map) DrawMap(dc, ox, oy, chart);
  if (chart.picture && !chart.picture->IsNull())
    dc.BitBlt(ox + chart.picture_x, oy + chart.picture_y, chart.picture->Width(), chart.picture->Height(),
              *chart.picture, 0, 0, gfx::SRCCOPY);
  dc.RestoreDC(saved);
}

}  // namespace gui::graphs
