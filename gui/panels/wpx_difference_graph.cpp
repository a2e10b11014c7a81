/*
 * Draws two graphs of target against sample: colour differences per geometry and texture
 * differences per angle class. Both paths run the same way. The input becomes differences, the
 * largest magnitude among them picks one stepped scale, and Plot turns values into logical
 * coordinates with that scale. Each painter fills its background in device pixels first, then sets
 * the mapping mode, then draws grid, vectors, bars, frames and labels, and the order decides what
 * stays visible. Pens, brushes, fonts and mapping belong to the canvas, so each painter brackets
 * its work with SaveDC and RestoreDC.
 */
#include "gui/panels/wpx_difference_graph.h"

#include <algorithm>
#include <cmath>

#include "core/colour/texture_difference.h"
#include "core/data/tables/local_text.h"
#include "gui/common/script_font.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr int kCentre = 200;
constexpr double kPi = 3.1415926;

void Pen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// Both axes and all bars go through this one mapping, so a length means the same amount in the
// plot and in the strips beside it. Zero falls on kCentre.
int Plot(double v, double s) { return graphs::graph_paint::Plot(v, s, kCentre, kCentre); }

// The polar and square grid of the plot, the strip's ticks from strip_left to strip_right, and
// the black axes.
void Grid(gfx::Canvas& dc, int strip_left, int strip_right) {
  Pen(dc, RGB(100, 100, 100));
  for (int k = 1; k <= 10; ++k) {
    const double r = 20.0 * k;
    // The 181 chords of 2 degrees cover a little more than the circle: m = 180 starts at 360
    // degrees and repeats the first chord, so the ring closes in spite of the shortened kPi.
    for (int m = 0; m <= 180; ++m) {
      const double a0 = 2.0 * m * kPi / 180.0, a1 = (2.0 * m + 2.0) * kPi / 180.0;
      // The cast cuts towards zero before the centre is added. Adding kCentre first would round
      // the left and lower halves differently from the right and upper ones.
      Line(dc, static_cast<int>(r * std::cos(a0)) + kCentre, static_cast<int>(r * std::sin(a0)) + kCentre,
           static_cast<int>(r * std::cos(a1)) + kCentre, static_cast<int>(r * std::sin(a1)) + kCentre);
    }
  }
  for (int v = 20; v <= 380; v += 20) {
    // The centre lines are left to the black axes drawn after the loop. The other lines lie 20
    // units apart, a tenth of the 200 units from the centre to the edge.
    if (v == kCentre) continue;
    Line(dc, v, 0, v, 400);
    Line(dc, 0, v, 400, v);
    Line(dc, strip_left, v, strip_right, v);
  }
  Pen(dc, RGB(0, 0, 0));
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 0, kCentre, 400, kCentre);
}

// The guide lines and the vector from the centre to a point.
void Vector(gfx::Canvas& dc, int x, int y) {
  // The pen is left green on return, so a caller selects its own pen before it outlines the
  // marker.
  Pen(dc, RGB(150, 150, 150));
  Line(dc, x, kCentre, x, y);
  Line(dc, kCentre, y, x, y);
  Pen(dc, RGB(0, 255, 0));
  Line(dc, kCentre, kCentre, x, y);
}

void Bar(gfx::Canvas& dc, int x0, int x1, int y, gfx::Color c) {
  // The bar grows from the zero line to y. Ordering the two ends keeps the rectangle upright for
  // negative values, where y lies below kCentre.
  dc.FillSolidRect(gfx::Rect{x0, std::min(kCentre, y), x1, std::max(kCentre, y)}, c);
}

// Rows are stacked upwards from y = 0. With 200 rows of height 2 and a third of a unit per row,
// the strip fills 0 to 400 and ends at lightness 199 / 3, about 66.3.
void GreyStrip(gfx::Canvas& dc, int left, int right, int rows, int height, double lightness_per_row) {
  for (int t = 0; t < rows; ++t)
    dc.FillSolidRect(gfx::Rect{left, t * height, right, t * height + height},
                     graphs::graph_paint::LabDisplayColour({t * lightness_per_row, 0.0, 0.0}));
}

// The graph's labels are in Japanese under Japanese and in English under every other language.
constexpr core::LocalText kScale{"SCALE:%4.1f", "\xEF\xBD\xBD\xEF\xBD\xB9\xEF\xBD\xB0\xEF\xBE\x99:%4.1f"};  // ｽｹｰﾙ
constexpr core::LocalText kHueLabel{"⊿a*-b*", "⊿色相"};
constexpr core::LocalText kLightnessLabel{"⊿L*", "⊿明度"};
constexpr core::LocalText kFlopLabel{"⊿FLOP", "⊿ﾌﾛｯﾌﾟ"};

}  // namespace

double WpxScaleTop(std::span<const double> table, double m) {
  // The last index doubles as the fallback for values no bracket holds. With the colour table 3.2
  // gives 4, while 0 gives 200 and leaves all points on the centre.
  const int last = static_cast<int>(table.size()) - 1;
  if (last < 0) return 0.0;
  return table[static_cast<std::size_t>(graphs::SteppedScaleIndex(table, m, last))];
}

TabletDifferences ComputeWpxColourDifferences(const WpxColourInput& in) {
  TabletDifferenceInput t;
  t.geometry_count = in.geometry_count;
  std::copy(std::begin(in.target), std::end(in.target), t.target);
  std::copy(std::begin(in.sample), std::end(in.sample), t.sample);
  // The flop is corrected after the call, because the result is what both WpxColourScale and the
  // painter use. A one-sided flop left in would also stretch the scale.
  TabletDifferences d = ComputeTabletDifferences(t);
  // Without data on both sides the flop of the other side alone would show as a difference.
  if (in.geometry_count <= 0 || in.target[0][0] == 0.0 || in.sample[0][0] == 0.0) d.flop = 0.0;
  return d;
}

double WpxColourScale(const TabletDifferences& d, int geometry_count) {
  double m = std::fabs(d.flop);
  for (int g = 0; g < std::clamp(geometry_count, 0, 10); ++g) {
    // The same geometries are skipped in the painting loop. The two tests must stay equal, or a
    // drawn geometry could exceed the scale, or an undrawn one could shrink the picture.
    if (g == 0 || g == 2 || g == 4) continue;
    for (int c = 0; c < 3; ++c) m = std::max(m, std::fabs(d.d[g][c]));
  }
  return WpxScaleTop(kWpxColourScales, m);
}

std::array<double, 6> ComputeWpxTextureDifferences(const WpxTextureInput& in) {
  std::array<double, 6> d{};
  // A sample with nothing above 0 counts as not measured. Subtracting anyway would show the whole
  // target as a negative difference.
  if (std::any_of(in.sample.begin(), in.sample.end(), [](float v) { return v > 0.0f; }))
    for (int i = 0; i < 6; ++i) d[static_cast<std::size_t>(i)] = in.sample[i] - in.target[i];
  return d;
}

double WpxTextureScale(const std::array<double, 6>& d) {
  double m = 0.0;
  // A NaN difference drops out here: std::max keeps its first argument when the comparison with
  // the second is false.
  for (double v : d) m = std::max(m, std::fabs(v));
  return WpxScaleTop(kWpxTextureScales, m);
}

double PaintWpxColourDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const WpxColourInput& in,
                                     TabletDifferenceField& field) {
  const int saved = dc.SaveDC();
  // The copy runs before the mapping mode changes, since the client size is in pixels.
  dc.BitBlt(0, 0, client.cx, client.cy, field.For(client), 0, 0, gfx::SRCCOPY);
  dc.SelectFont(GothicFont(client.cy / 9));
  dc.SetMapMode(gfx::MM_ISOTROPIC);
  // In isotropic mode the window extent has to be set before the viewport extent, because the
  // viewport is adjusted to it to keep the units square and the rings round. The negative height
  // below turns y upwards.
  dc.SetWindowExt(640, 470);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.03), static_cast<int>(client.cy * 0.95));
  // Not clipped to the frame, unlike the texture view: a difference beyond the scale top draws
  // its marker past the frame's edge onto the window, where the colourist still sees it.
  Grid(dc, 420, 580);
  for (int v = 20; v <= 380; v += 20)
    if (v != kCentre) Line(dc, 610, v, 660, v);

  const int n = std::clamp(in.geometry_count, 0, 10);
  const TabletDifferences d = ComputeWpxColourDifferences(in);
  const double s = WpxColourScale(d, n);
  for (int g = 0; g < n; ++g) {
    if (g == 0 || g == 2 || g == 4) continue;
    const int x = Plot(d.d[g][1], s), y = Plot(d.d[g][2], s);
    // The vector comes first so that the filled marker covers its tip.
    Vector(dc, x, y);
    Pen(dc, RGB(255, 5, 5));
    dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
    // Geometry 1 gets a triangle, 3 a circle and 5 a square. Later geometries have a vector and a
    // bar but no marker. As y points up, the triangle's tip at y + 10 is its top.
    if (g == 1) {
      const gfx::Point tri[] = {{x - 10, y - 10}, {x + 10, y - 10}, {x, y + 10}};
      dc.Polygon(tri);
    } else if (g == 3) {
      dc.Ellipse(x - 10, y - 10, x + 10, y + 10);
    } else if (g == 5) {
      const gfx::Point sq[] = {{x - 9, y - 9}, {x + 9, y - 9}, {x + 9, y + 9}, {x - 9, y + 9}};
      dc.Polygon(sq);
    }
    const double dl = d.d[g][0];
    // Geometries 1, 3 and 5 start at 440, 490 and 540, so these 30-unit bars stand 20 apart inside
    // the strip from 420 to 580.
    const int bx = 440 + 25 * (g - 1);
    Bar(dc, bx, bx + 30, Plot(dl, s), dl > 0 ? RGB(130, 180, 100) : RGB(50, 150, 130));
  }
  Bar(dc, 620, 650, Plot(d.flop, s), RGB(150, 150, 150));
  Pen(dc, RGB(200, 220, 220));
  // The frames are drawn over finished vectors and bars; a filling brush here would wipe them out.
  // The centre lines are repeated because the bars start on them.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(420, 0, 580, 400);
  dc.Rectangle(610, 0, 660, 400);
  Line(dc, 0, kCentre, 400, kCentre);
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 420, kCentre, 580, kCentre);
  Line(dc, 610, kCentre, 660, kCentre);

  // The opaque black box keeps the text readable where it lies on the hue field.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(0, 435, Format(kScale.For(in.language).data(), s));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(310, 435, kHueLabel.For(in.language));
  dc.TextOut(435, 435, kLightnessLabel.For(in.language));
  dc.TextOut(580, 435, kFlopLabel.For(in.language));
  dc.RestoreDC(saved);
  return s;
}

double PaintWpxTextureDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const WpxTextureInput& in) {
  const int saved = dc.SaveDC();
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  // The clip is set while units are still pixels. The scale comes from the differences alone, so a
  // wide tolerance contour can run far beyond the plot and has to be held inside the client area.
  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
  // Here the two axes stretch independently, so 740 by 470 units fill the panel in any proportion
  // and the rings can turn into ellipses.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(740, 470);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.13), static_cast<int>(client.cy * 0.95));
  // The strip goes in before the grid, whose ticks would otherwise be covered.
  GreyStrip(dc, 420, 540, 200, 2, 1.0 / 3.0);
  Grid(dc, 420, 540);
  // Grid leaves its axes black, which cannot be seen on this black background, so they are drawn
  // again in grey.
  Pen(dc, RGB(150, 150, 150));
  Line(dc, 0, kCentre, 400, kCentre);
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 420, kCentre, 540, kCentre);

  const std::array<double, 6> d = ComputeWpxTextureDifferences(in);
  const double s = WpxTextureScale(d);
  dc.SelectFont(GothicFont(24));
  for (int c = 0; c < 2; ++c) {
    // Each angle class owns three neighbouring differences, Sg, Si and Sa, so class 1 starts at
    // index 3.
    const std::size_t o = static_cast<std::size_t>(3 * c);
    const int x = Plot(d[o + 1], s), y = Plot(d[o + 2], s);
    Vector(dc, x, y);
    Pen(dc, RGB(255, 5, 5));
    dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));  // the points filled as in the colour view
    dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
    dc.SetBkMode(gfx::TRANSPARENT);
    // The number is written twice, dark first and white two units up and to the right, which gives
    // the white digit an edge against the white marker.
    dc.SetTextColor(RGB(50, 50, 50));
    dc.TextOut(x - 7, y - 7, Format("%d", c + 1));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(x - 5, y - 5, Format("%d", c + 1));
    const int bx = 440 + 50 * c;
    Bar(dc, bx, bx + 30, Plot(d[o], s), RGB(0, 255, 0));
  }
  // One tolerance other than 0 is enough to enter, and then both classes are drawn, the other one
  // with its tolerance of 0.
  if (in.tolerance[0] != 0.0f || in.tolerance[1] != 0.0f) {
    for (int c = 0; c < 2; ++c) {
      const int o = 3 * c;
      const core::TextureTriple centre{in.target[o + 1], in.target[o + 2], in.target[core::kTextureG]};
      core::ContourPoint p[180];
      core::TextureToleranceContour(centre, in.tolerance[c], p, c, 0);
      Pen(dc, c == 0 ? RGB(0, 255, 255) : RGB(0, 255, 0));
      gfx::Point pts[181];
      for (int i = 0; i < 180; ++i) pts[i] = {Plot(p[i].x, s), Plot(p[i].y, s)};
      // The 181st point repeats the first, because a polyline does not close itself.
      pts[180] = pts[0];
      dc.Polyline(pts);
      // The buffer p is reused, so the first contour must be on the canvas by now. This second one
      // is not drawn as a curve: the heights of points 45 and 135, half the 180 points apart,
      // become the ends of a bracket to the right of the Sg strip.
      core::TextureToleranceContour(centre, in.tolerance[c], p, c, 1);
      Pen(dc, RGB(220, 220, 0));
      dc.SelectBrush(gfx::Brush::Null());
      dc.Rectangle(569, Plot(p[45].y, s), 596, Plot(p[135].y, s));
    }
  }
  Pen(dc, RGB(0, 255, 255));
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(420, 0, 540, 400);
  dc.SelectFont(GothicFont(26));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(0, 435, Format("SCALE:%4.1f", s));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(300, 435, "DSa-DSi");
  dc.TextOut(425, 435, "DSg");
  // The horizontal axis carries dSi, the vertical dSa.
  dc.TextOut(365, 225, "Si");
  dc.TextOut(210, 390, "Sa");
  dc.RestoreDC(saved);
  return s;
}

}  // namespace gui::panels
