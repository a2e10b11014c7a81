#pragma once
// What the painters of the appearance measurement window's graph areas share: the sides'
// styles and which side a selection draws and counts, the plot mapping of a logical window
// onto the area's picture, the stepped axes, the label font, the spectral quantities and the
// lines of a decade range.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/gonio_painters.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"

namespace gui::gonio {

namespace painter {

namespace gfx = platform::gfx;

inline constexpr gfx::Color kGridColour = gfx::RGB(100, 100, 100);
inline constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);
inline constexpr gfx::Color kLabelColour = gfx::RGB(150, 150, 150);
inline constexpr double kPlanePi = 3.1415926;

struct SideStyle {
  gfx::Color line, dot, mark;
};
inline constexpr SideStyle kSideStyles[2] = {{kWhite, gfx::RGB(150, 50, 50), gfx::RGB(250, 120, 50)},
                                             {gfx::RGB(220, 220, 0), gfx::RGB(50, 150, 150), gfx::RGB(150, 250, 250)}};

inline bool SideDrawn(int side, int sides) { return sides == 2 || sides == side; }
// Side B's values count for the automatic scales only when side B is asked for; side A's
// always do.
inline bool SideCounts(int side, int sides) { return side == 0 || sides == 1 || sides == 2; }

inline double Colour(int side, int row, int value) { return core::SideColourValues[side][row][value]; }

// Plot units (y upwards) to pixels of the area: origin at fractions of width and height,
// one common scale or one per axis.
struct PlotMap {
  double ox, oy, sx, sy;
  PlotMap(int w, int h, double extent_x, double extent_y, double fx, double fy, bool one_scale) {
    ox = fx * w;
    oy = fy * h;
    sx = w / extent_x;
    sy = h / extent_y;
    if (one_scale) sx = sy = std::min(sx, sy);
  }
  gfx::Point P(double x, double y) const {
    gfx::Point p;
    if (!graphs::ToPixel(ox + x * sx, oy - y * sy, p)) p = {-30000, -30000};
    return p;
  }
  gfx::Rect Cell(double x0, double y0, double x1, double y1) const {
    const gfx::Point a = P(x0, y1), b = P(x1, y0);
    return {a.x, a.y, b.x, b.y};
  }
};

struct Axis {
  double span = 100, start = 0;
  double Plot(double v) const { return span != 0 ? (v - start) * 1000 / span : 0; }
  double Value(double plot) const { return plot / 1000 * span + start; }
};

// The area's axis: the stored values when fixed or when the data choose nothing, else the
// choice, written back for the graph page.
inline Axis ResolveAxis(int area, int axis, const AxisChoice& choice) {
  auto& s = core::AreaScaleSettings;
  Axis a{s.scaleSpan[area][axis], s.scaleStart[area][axis]};
  if (s.scaleFixed[area][axis] || !choice.found) {
    if (a.span <= 0) a.span = 100;  // a fixed span of 0 would fold every row onto one line
    return a;
  }
  s.scaleSpan[area][axis] = static_cast<float>(choice.span);
  s.scaleStart[area][axis] = static_cast<float>(choice.start);
  return {choice.span, choice.start};
}

template <class F>
inline void ForCountedValues(const AreaPaintArgs& a, F f) {
  for (int side = 0; side < 2; ++side)
    if (SideCounts(side, a.sides))
      for (int r = 0; r < a.rows; ++r) f(side, r);
}

inline gfx::Color ScreenColour(const core::ColourTriple& xyz, double dim_zero, bool* zero = nullptr) {
  float rgb[3];
  core::XYZToWorkingRGB(xyz, rgb);
  const bool has_zero = rgb[0] == 0 || rgb[1] == 0 || rgb[2] == 0;
  if (zero) *zero = has_zero;
  double f = has_zero ? dim_zero : 1.0;
  auto c = [&](float v) { return std::clamp(static_cast<int>(v * f * 255), 0, 255); };
  return gfx::RGB(c(rgb[0]), c(rgb[1]), c(rgb[2]));
}

inline void Dot(gfx::Canvas& dc, gfx::Point p, int d) { dc.Ellipse(p.x - d, p.y - d, p.x + d, p.y + d); }

inline void Line(gfx::Canvas& dc, gfx::Point a, gfx::Point b) {
  dc.MoveTo(a);
  dc.LineTo(b);
}

inline void LabelFont(gfx::Canvas& dc, int height) {
  dc.SelectFont(
      gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetTextColor(kLabelColour);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
}

inline int SelectedRow(int rows) {
  const int s = core::SelectedGeometry.load();
  // A row at or past the count is no row of the shown measurement (zeros, or what an earlier,
  // longer one left behind), so it gets no mark.
  return s >= 0 && s < rows ? s : -1;
}

inline double KubelkaMunk(double r) { return r > 0 ? (1 - r) * (1 - r) / (2 * r) : 0; }

inline double SpectralQuantity(double r, bool ks) { return ks ? KubelkaMunk(r) : 100 * r; }
// The logarithmic graph takes the reflectance as a fraction.
inline double LogQuantity(double r, bool ks) { return ks ? KubelkaMunk(r) : r; }

// Heights 0..1000 of the lines on 1, 2, ..., 10 times each power of ten of a decade range.
// Fractions of the height of a decade range at 1, 2, ..., 10 times each power of ten.
inline std::vector<double> DecadeLines(int span) {
  std::vector<double> lines;
  for (int f = 0; f <= span; ++f)
    for (int k = 1; k <= 10; ++k) {
      const double v = std::log10(k * std::pow(10.0, f));
      if (v >= span) break;
      lines.push_back(v / span);
    }
  return lines;
}

}  // namespace painter

}  // namespace gui::gonio
