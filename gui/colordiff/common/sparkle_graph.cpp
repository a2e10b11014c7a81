/*
 * Turns two texture records into sample-minus-standard differences and plots them against a
 * caller-given scale. SparkleDifferencesOf builds the set, LargestSparkleDifference reduces it to
 * one magnitude, and the painter takes both the set and a scale. Painting goes from the
 * fixed-pixel strip for the single graininess value to the three angles in the difference space.
 * Mode 24 overlays the angles in one graph with a table below, while mode 25 moves the plot origin
 * to a separate clipped cell for each. The arrays, the angle names and the cells share one index:
 * 0, 1 and 2 for 15, 45 and 75 degrees.
 */
#include "gui/colordiff/common/sparkle_graph.h"

#include <algorithm>
#include <cmath>

#include "core/data/texture_values.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const char* const kAngleNames[3] = {"15", "45", "75"};
const gfx::Color kLabel = gfx::RGB(200, 200, 200), kHeader = gfx::RGB(50, 200, 200);

// Takes plane coordinates of the plot, not pixels; a position the pen cannot convert is left out
// without notice.
void Text(gfx::Canvas& dc, const PlotPen& pen, double u, double v, gfx::Color colour, const std::string& s) {
  gfx::Point p;
  if (!pen.PlanePixel(u, v, p)) return;
  dc.SetTextColor(colour);
  dc.TextOut(p.x, p.y, s);
}

// Unlike Text, this one takes a point in the three-dimensional space, so a label follows the end
// of its axis.
void AxisLabel(gfx::Canvas& dc, const PlotPen& pen, double x, double y, double z, const char* text) {
  gfx::Point p;
  if (!pen.Pixel(x, y, z, p)) return;
  dc.SetTextColor(kLabel);
  dc.TextOut(p.x, p.y, text);
}

// The cells of mode 25: top middle, bottom left, bottom right.
gfx::Rect Cell(const gfx::Rect& c, int g) {
  // A client of 800 by 600 at the origin gives 200..600 across for the top cell, and 0..400 and
  // 400..800 for the bottom ones, each 300 high. The corners beside the top cell stay empty.
  const int w = c.right - c.left, h = c.bottom - c.top;
  if (g == 0) return {c.left + w / 4, c.top, c.left + 3 * w / 4, c.top + h / 2};
  if (g == 1) return {c.left, c.top + h / 2, c.left + w / 2, c.bottom};
  return {c.left + w / 2, c.top + h / 2, c.right, c.bottom};
}

}  // namespace

// A positive result means that the sample has the higher value. The arrays map the angle index to
// positions in the texture record, so their order must match the angle names.
SparkleDifferences SparkleDifferencesOf(const float* t, const float* s) {
  SparkleDifferences d;
  const int sg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  const int sa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  const int si[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  for (int k = 0; k < 3; ++k) {
    d.sg[k] = static_cast<float>(s[sg[k]] - t[sg[k]]);
    d.sa[k] = static_cast<float>(s[sa[k]] - t[sa[k]]);
    d.si[k] = static_cast<float>(s[si[k]] - t[si[k]]);
  }
  d.g = static_cast<float>(s[core::kTextureG] - t[core::kTextureG]);
  return d;
}

double LargestSparkleDifference(const SparkleDifferences& d) {
  // Starts from the graininess difference, so that one counts even when the nine angle values are
  // smaller.
  double m = std::fabs(d.g);
  for (int k = 0; k < 3; ++k) m = std::max({m, std::fabs(d.sg[k]), std::fabs(d.sa[k]), std::fabs(d.si[k])});
  return m;
}

void PaintSparkleDifferenceGraph(gfx::Canvas& dc, const gfx::Rect& client, int mode, const SparkleDifferences& d,
                                 const int* toggles, double scale) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  // Written as a negated comparison so that a scale that is not a number is refused along with
  // zero and negative ones; the scale is a divisor further down.
  if ((mode != 24 && mode != 25) || !(scale > 0)) return;
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  // A null toggle list counts as everything off, and a slot is on only when it holds exactly 1.
  auto on = [&](int slot) { return toggles && toggles[slot] == 1; };
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(client.left + 15, client.top + 15, Format("SCALE:%4.1f", scale));

  // The D G strip, in fixed pixels.
  const int x0 = client.left, y0 = client.top;
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  // The tenth line is left out because the zero line, in a lighter colour, takes its place at 170.
  for (int k = 1; k <= 19; ++k)
    if (k != 10) dc.MoveTo(x0 + 680, y0 + 70 + 10 * k), dc.LineTo(x0 + 720, y0 + 70 + 10 * k);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)});
  dc.MoveTo(x0 + 680, y0 + 170), dc.LineTo(x0 + 720, y0 + 170);
  // A difference equal to the scale is 100 pixels long. With g = 0.5 and a scale of 2 the bar is
  // 25 pixels and runs from 145 to 170; with g = -0.5 it hangs from 170 to 195.
  const double bar = d.g * 100 / scale;
  if (std::isfinite(bar)) {
    // Clamped before the conversion to int, which a very large quotient would overflow.
    const int top = 170 - static_cast<int>(std::clamp(bar, -32000.0, 32000.0));
    // The min and max keep the rectangle upright for bars of either sign.
    dc.FillSolidRect(gfx::Rect{x0 + 690, y0 + std::min(170, top), x0 + 710, y0 + std::max(170, top)},
                     gfx::RGB(200, 200, 0));
    dc.SetBkColor(gfx::RGB(0, 0, 0));  // the fill took the background colour
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 200, 200)});
  const gfx::Point strip[5] = {
      {x0 + 680, y0 + 70}, {x0 + 680, y0 + 270}, {x0 + 720, y0 + 270}, {x0 + 720, y0 + 70}, {x0 + 680, y0 + 70}};
  dc.Polyline(strip);
  dc.SetTextColor(kLabel);
  dc.TextOut(x0 + 675, y0 + 280, Format("D G:%6.2f", d.g));

  // The axis order is i, a, G, which the axis labels below rely on. A difference equal to the
  // scale lies at 1000, so 0.5 at a scale of 2 lies at 250.
  auto point = [&](int g) {
    return SpacePoint{d.si[g] * 1000 / scale, d.sa[g] * 1000 / scale, d.sg[g] * 1000 / scale};
  };
  const bool one = mode == 24;
  // The extents double in mode 25, whose cells are half the client in each direction. The origin
  // starts at the middle, and mode 24 leaves it there.
  PlotMapping mapping{client, one ? 3600 : 7200, one ? 3600 : 7200, 0.5f, 0.5f};
  for (int g = 0; g < 3; ++g) {
    // IntersectClipRect can only shrink the clip region. Without this save and the restore at the
    // end of the pass, the second cell would be cut by the first and come out empty.
    const int clip = dc.SaveDC();
    gfx::Rect area = client;
    if (!one) {
      area = Cell(client, g);
      // The origin is given as a fraction of the whole client: the bottom left cell of an 800 by
      // 600 client gets 0.25 and 0.75.
      mapping.origin_x = static_cast<float>(area.left - client.left + (area.right - area.left) / 2.0f) / width;
      mapping.origin_y = static_cast<float>(area.top - client.top + (area.bottom - area.top) / 2.0f) / height;
    }
    dc.IntersectClipRect(area);
    PlotPen pen(dc, mapping);
    // In mode 24 the three passes share one place, so the grid is drawn only in the first; drawing
    // it again would go over points already plotted.
    if (!one || g == 0) {
      DrawSpaceGrid(pen);
      DrawSpaceOutlines(pen);
      AxisLabel(dc, pen, 0, 0, 1300, "D S_G+");
      AxisLabel(dc, pen, 0, 0, -1300, "D S_G-");
      AxisLabel(dc, pen, 0, 1300, 0, "D S_a+");
      AxisLabel(dc, pen, 0, -1300, 0, "D S_a-");
      AxisLabel(dc, pen, 1300, 0, 0, "D S_i+");
      AxisLabel(dc, pen, -1300, 0, 0, "D S_i-");
    }
    const SpacePoint p = point(g);
    DrawPointBox(pen, p, on(3), on(4));
    // Joins 15 to 45 and 45 to 75; the limit on g keeps point(g + 1) inside the three-element
    // arrays.
    if (one && on(5) && g < 2) {
      const SpacePoint q = point(g + 1);
      pen.Select(gfx::RGB(50, 250, 10));
      pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
    }
    gfx::Point px;
    // The dot call stands first so that it runs in both modes. The pixel it returns is used for
    // the name only when it succeeded.
    if (DrawPointDot(dc, pen, p, on(2), px) && one && on(1)) {
      dc.SetTextColor(kLabel);
      dc.TextOut(px.x + 15, px.y + 12, kAngleNames[g]);
    }
    if (!one) {
      Text(dc, pen, 1100, -640, kHeader, Format("     %s", kAngleNames[g]));
      Text(dc, pen, 1100, -800, kLabel, Format("D S_G:%6.2f", d.sg[g]));
      Text(dc, pen, 1100, -960, kLabel, Format("D S_a:%6.2f", d.sa[g]));
      Text(dc, pen, 1100, -1120, kLabel, Format("D S_i:%6.2f", d.si[g]));
    }
    dc.RestoreDC(clip);
  }
  // Comes after the loop, when the pass's clip has been undone and the mapping still has its
  // central origin.
  if (one) {
    PlotPen table(dc, mapping);
    Text(dc, table, 550, -1420, kHeader, Format("                         %s     %s     %s", "15", "45", "75"));
    Text(dc, table, 550, -1480, kLabel, Format("               D S_G :%6.2f %6.2f %6.2f", d.sg[0], d.sg[1], d.sg[2]));
    Text(dc, table, 550, -1540, kLabel, Format("               D S_a :%6.2f %6.2f %6.2f", d.sa[0], d.sa[1], d.sa[2]));
    Text(dc, table, 550, -1600, kLabel, Format("               D S_i :%6.2f %6.2f %6.2f", d.si[0], d.si[1], d.si[2]));
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
