/*
 * Draws the simulation's two kinds of 3D picture: L*a*b* points in a CIELAB box and measured
 * surface grids as wire meshes. Both go through a local helper that projects model coordinates
 * with the shared 3D view state, maps them to pixels and skips what cannot be mapped. The colour
 * graph gathers two series, picks a scale step from their largest magnitude and passes both to the
 * box painter. The surface painter reads a window of one global float grid, projects each cell
 * once and joins the points in both directions. The Draw functions run the painters off-screen for
 * a window.
 */
#include "gui/appearance/simulation_graphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/geometry_angles.h"
#include "core/data/records/image_stores.h"
#include "core/data/state/colour_diff_state.h"
#include "gui/appearance/illuminant_painters.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/graphs/view3d_state.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::appearance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr int kGridSide = 512;

gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// Projection and mapping of one picture.
class Box {
 public:
  Box(gfx::Canvas& dc, gfx::Rect client, int rx, int ry) : dc_(dc), projection_(core::View3DState) {
    // The plot mapping is affine: taken once from two points.
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    graphs::MapToPlotRect(client, rx, ry, 1, -1, 0.5f, 0.5f, 1, x0, y0);
    graphs::MapToPlotRect(client, rx, ry, 1, -1, 0.5f, 0.5f, 1, x1, y1);
    // The image of (0, 0) is the offset and its distance to the image of (1, 1) the scale per
    // axis, so each later point costs one multiply and add per axis.
    ox_ = x0;
    oy_ = y0;
    sx_ = x1 - x0;
    sy_ = y1 - y0;
  }
  // On false the pixel in p must not be used; callers skip the point.
  bool At(double x, double y, double z, gfx::Point& p) const {
    double u = 0, v = 0;
    projection_.Project(x, y, z, u, v);
    return graphs::ToPixel(ox_ + sx_ * u, oy_ + sy_ * v, p);
  }
  void Pen(gfx::Color c) { dc_.SelectPen({gfx::PS_SOLID, 1, c}); }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    // A segment with one unmappable end is dropped whole, not clipped.
    if (!At(x0, y0, z0, a) || !At(x1, y1, z1, b)) return;
    dc_.MoveTo(a);
    dc_.LineTo(b);
  }
  // Joins n corners with n - 1 segments and does not close the outline, so closed frames repeat
  // their first corner.
  void Path(std::initializer_list<std::array<double, 3>> corners) {
    const std::array<double, 3>* last = nullptr;
    for (const auto& c : corners) {
      if (last) Line((*last)[0], (*last)[1], (*last)[2], c[0], c[1], c[2]);
      last = &c;
    }
  }

 private:
  gfx::Canvas& dc_;
  graphs::ViewProjection projection_;
  double ox_ = 0, oy_ = 0, sx_ = 1, sy_ = 1;
};

}  // namespace

int LabGraphScaleIndex(core::AppearanceSimulationState& s, double m) {
  // Here the stored index is limited only for the return and stays unchanged in the state. In the
  // other modes it is overwritten: m = 12 lies between steps 10 and 15, which gives index 6 and
  // full scale 15.
  if (s.SimScaleMode == 2) return std::clamp(static_cast<int>(s.SimScaleIndex), 1, 15);
  const int index = graphs::SteppedScaleIndex(kSimLabScaleSteps, m, {0, 14, 15, true, true});
  s.SimScaleIndex = index;
  return index;
}

void PaintCielabBox(gfx::Canvas& dc, gfx::Rect client, double S, std::span<const CielabSeries> series) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SelectFont(Gothic(12));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(15, 15, Format("SCALE:%4.1f", S));
  // Written as a negation so that NaN is caught along with zero and negative values; S divides
  // every coordinate below. The title above keeps the value as passed.
  if (!(S > 0)) S = 1;

  Box box(dc, client, 3600, 3600);
  box.Pen(gfx::RGB(40, 40, 130));
  // Lines every 50 units on the floor and the two upright planes: v runs from -950 to 950 and w
  // from 50 to 1950. The outer edges and axes are left to the brighter frame, drawn afterwards so
  // that it lies on top.
  for (int i = 1; i <= 39; ++i) {
    const double v = 50.0 * i - 1000, w = 50.0 * i;
    box.Line(v, -1000, 0, v, 1000, 0);
    box.Line(-1000, v, 0, 1000, v, 0);
    box.Line(0, v, 0, 0, v, 2000);
    box.Line(0, -1000, w, 0, 1000, w);
    box.Line(v, 0, 0, v, 0, 2000);
    box.Line(-1000, 0, w, 1000, 0, w);
  }
  box.Pen(gfx::RGB(50, 200, 200));
  box.Path({{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}});
  box.Path({{0, -1000, 0}, {0, -1000, 2000}, {0, 1000, 2000}, {0, 1000, 0}, {0, -1000, 0}});
  box.Path({{-1000, 0, 0}, {-1000, 0, 2000}, {1000, 0, 2000}, {1000, 0, 0}, {-1000, 0, 0}});
  box.Line(-1000, 0, 0, 1000, 0, 0);
  box.Line(0, -1000, 0, 0, 1000, 0);
  box.Line(0, 0, 0, 0, 0, 2000);
  // The tips lie outside the box, at 2300 above its height of 2000 and at 1300 beyond its half
  // width of 1000. Red and green mark +a* and -a*, yellow and blue +b* and -b*.
  const struct {
    gfx::Color pen;
    double tip[3], shaft[3], barb1[3], barb2[3];
  } arrows[5] = {
      {gfx::RGB(255, 255, 255), {0, 0, 2300}, {0, 0, 2150}, {22, -22, 2250}, {-22, 22, 2250}},
      {gfx::RGB(255, 0, 0), {0, 1300, 0}, {0, 1150, 0}, {30, 1250, 0}, {-30, 1250, 0}},
      {gfx::RGB(0, 255, 0), {0, -1300, 0}, {0, -1150, 0}, {30, -1250, 0}, {-30, -1250, 0}},
      {gfx::RGB(255, 255, 0), {1300, 0, 0}, {1150, 0, 0}, {1250, 30, 0}, {1250, -30, 0}},
      {gfx::RGB(0, 100, 255), {-1300, 0, 0}, {-1150, 0, 0}, {-1250, 30, 0}, {-1250, -30, 0}},
  };
  for (const auto& a : arrows) {
    box.Pen(a.pen);
    for (const double* end : {a.shaft, a.barb1, a.barb2})
      box.Line(a.tip[0], a.tip[1], a.tip[2], end[0], end[1], end[2]);
  }
  // Box x is b*, y is a* and z is L*, the reverse of the stored order. With S = 100, the colour L*
  // 50, a* 20, b* -10 lands at (-100, 200, 1000).
  const auto point = [&](const std::array<double, 3>& lab) {
    return std::array<double, 3>{lab[2] * 1000 / S, lab[1] * 1000 / S, lab[0] * 2000 / S};
  };
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  for (const CielabSeries& ser : series) {
    const int n = static_cast<int>(ser.lab.size());
    for (int i = 0; i < n; ++i) {
      const auto p = point(ser.lab[i]);
      box.Pen(ser.ray);
      box.Line(0, 0, 0, p[0], p[1], p[2]);
      // The default break of -1 equals no index, so such a series is chained throughout.
      if (i + 1 < n && i != ser.chain_break) {
        const auto q = point(ser.lab[i + 1]);
        box.Pen(ser.link);
        box.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
      }
      gfx::Point px;
      if (!box.At(p[0], p[1], p[2], px)) continue;
      // The filled ring comes after the point's ray and link, so it covers their ends.
      box.Pen(ser.ring);
      dc.Ellipse(px.x - 5, px.y - 5, px.x + 5, px.y + 5);
      // The label list may be shorter than the point list; points past its end get no text.
      if (i < static_cast<int>(ser.labels.size())) {
        dc.SetTextColor(ser.label);
        dc.TextOut(px.x + 15, px.y + 12, ser.labels[i]);
      }
    }
  }
}

void PaintLabGraph(gfx::Canvas& dc, gfx::Rect client, core::AppearanceSimulationState& s, int layer, int n) {
  layer = std::clamp(layer, 0, core::kSimLayers - 1);
  n = std::clamp(n, 0, core::kSimAngles);
  // The dim standard series comes first, so the bright simulated one is painted over it where they
  // meet.
  CielabSeries series[2] = {
      {{}, {}, gfx::RGB(120, 120, 0), gfx::RGB(10, 120, 10), gfx::RGB(120, 0, 0), gfx::RGB(100, 100, 100)},
      {{}, {}, gfx::RGB(255, 255, 0), gfx::RGB(0, 255, 0), gfx::RGB(255, 100, 100), gfx::RGB(150, 150, 150)},
  };
  double m = 0;
  for (int i = 0; i < n; ++i) {
    std::array<double, 3> standard{}, simulated{};
    for (int c = 0; c < 3; ++c) {
      standard[c] = s.SimStandardLab[layer][i][c];
      simulated[c] = s.SimLab[c][layer][i];
      // Values that are not finite are left out, since one infinity would decide the scale for all
      // points.
      for (const double v : {standard[c], simulated[c]})
        if (std::isfinite(v)) m = std::max(m, std::fabs(v));
    }
    series[0].lab.push_back(standard);
    series[1].lab.push_back(simulated);
    const std::string label = Format("%6.1f", core::AspecularAngle(i));
    series[0].labels.push_back(label);
    series[1].labels.push_back(label);
  }
  // The index is at least 1, so the zero at the front of the step table is never used as a scale.
  PaintCielabBox(dc, client, kSimLabScaleSteps[LabGraphScaleIndex(s, m)], series);
}

void PaintSurface3D(gfx::Canvas& dc, gfx::Rect client, const core::AppearanceSimulationState& s, int kind) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SelectFont(Gothic(14));
  kind = kind == 1 ? 1 : 0;
  // These are globals, so painting also changes them for other readers; the bounds taken from them
  // below are therefore 512.
  core::SampleImageWidth = core::SampleImageHeight = kGridSide;
  const int m = std::clamp(static_cast<int>(s.SimMagnification), 0, 5);
  // Each magnification step halves the window and doubles the spacing. Magnification 2 gives step
  // 4 and n = 128, and with no pan the window starts at cell 192. A positive offset moves it
  // towards lower cells.
  const int step = 1 << m, n = kGridSide / step;
  const int x0 = 256 - n / 2 - s.SimSurfaceOffsetX, y0 = 256 - n / 2 - s.SimSurfaceOffsetY;
  Box box(dc, client, 1300, 800);
  box.Pen(gfx::RGB(50, 50, 200));
  for (int v = 0; v <= 512; v += 16) {
    box.Line(v, 0, 0, v, 512, 0);
    box.Line(v, 0, 0, v, 0, 500);
    box.Line(0, v, 0, 512, v, 0);
    box.Line(0, v, 0, 0, v, 500);
  }
  for (int v = 0; v <= 475; v += 25) {
    box.Line(0, 0, v, 0, 512, v);
    box.Line(0, 0, v, 512, 0, v);
  }
  box.Pen(gfx::RGB(0, 255, 255));
  box.Path({{0, 0, 0}, {0, 512, 0}, {512, 512, 0}, {512, 0, 0}, {0, 0, 0}});
  box.Path({{0, 0, 0}, {0, 0, 500}, {0, 512, 500}, {0, 512, 0}, {0, 0, 0}});
  box.Path({{0, 0, 0}, {0, 0, 500}, {512, 0, 500}, {512, 0, 0}});

  // The gain setting is logarithmic: 1000 gives factor 1, 2000 gives 10 and 0 gives 0.1.
  const double f = std::pow(10.0, (s.SimSurfaceGain[kind] - 1000.0) / 1000.0);
  platform::bytes::ByteReader grid(kind == 0 ? core::DaBBuffer : core::DaCBuffer);
  const int width = std::clamp(static_cast<int>(core::SampleImageWidth), 0, kGridSide);
  const int height = std::clamp(static_cast<int>(core::SampleImageHeight), 0, kGridSide);
  // The window's projected points, once each: both directions of polylines share them.
  std::vector<gfx::Point> pts(static_cast<std::size_t>(n) * n);
  std::vector<char> ok(pts.size(), 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int gx = x0 + i, gy = y0 + j;
      // Panning can push the window past the grid; such cells keep their flag at 0 and are not
      // read.
      if (gx < 0 || gx >= width || gy < 0 || gy >= height) continue;
      // The x index is the slow one, with 512 four-byte floats to each x: cell (1, 2) starts at
      // byte 2056.
      const double h = grid.F32(4u * static_cast<std::size_t>(gx * kGridSide + gy));
      // At factor 1 a reflection of 20000 reaches the box top of 500, while topography is centred
      // at 250, so -125 to 125 fills 0 to 500. These are the ranges captioned below.
      const double z = kind == 0 ? h * f * 0.025 : h * f * 2.0 + 250.0;
      ok[i * n + j] = box.At(static_cast<double>(i) * step, static_cast<double>(j) * step, z, pts[i * n + j]);
    }
  box.Pen(gfx::RGB(230, 230, 0));
  std::vector<gfx::Point> run;
  // Emptying the run here keeps one row or column from being joined to the next.
  const auto flush = [&] {
    if (run.size() >= 2) dc.Polyline(run);
    run.clear();
  };
  // A skipped cell does not break a polyline: the next valid point continues from the last.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      if (ok[i * n + j]) run.push_back(pts[i * n + j]);
    flush();
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i)
      if (ok[i * n + j]) run.push_back(pts[i * n + j]);
    flush();
  }
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  // The ranges follow the panned window without being limited to the grid, and the upper figure is
  // one past the last cell, as in 192 - 320.
  dc.TextOut(10, 25, Format("X =  %3d - %3d  DX = %d", x0, x0 + n, n));
  dc.TextOut(10, 40, Format("Y =  %3d - %3d  DY = %d", y0, y0 + n, n));
  dc.TextOut(10, 55, kind == 0 ? Format("Z =    0 - %d", 20000) : std::string("Z = -125 - 125(Micrometer)"));
  dc.TextOut(10, 70, kind == 0 ? "Reflection" : "Topograph");
}

// The state is not const because painting may store a new scale index in it.
void DrawLabGraph(platform::ui::Window picture, core::AppearanceSimulationState& s, int layer, int n) {
  graphs::PaintOffScreen(picture, [&](gfx::Canvas& dc, gfx::Rect client) { PaintLabGraph(dc, client, s, layer, n); });
}

void DrawSurface3D(platform::ui::Window picture, const core::AppearanceSimulationState& s, int kind) {
  graphs::PaintOffScreen(picture, [&](gfx::Canvas& dc, gfx::Rect client) { PaintSurface3D(dc, client, s, kind); });
}

}  // namespace gui::appearance
