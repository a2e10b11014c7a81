/*
 * Turns precomputed angle grids, colour swatches and panel strips into complete frames. Each
 * painter calls Begin to clear the canvas, builds a Plot for the client area and then draws in
 * call order, with later shapes covering earlier ones. Plot sends 3D points through the shared
 * view state and then the flat mapping to pixels, so turning the view needs only a repaint from
 * the same grids. The two fill functions run beforehand and evaluate the caller's callback at the
 * nodes. Pen, brush and font stay selected on the canvas between helpers, so the order of calls
 * matters.
 */
#include "gui/appearance/illuminant_painters.h"

#include <cmath>

#include "gui/graphs/view3d_state.h"
#include "platform/gfx/fonts.h"
#include "platform/text/text.h"

namespace gui::appearance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr double kPi = graphs::kGraphPi;
constexpr double kRad = kPi / 180.0;

// MS Gothic is a fixed-pitch font, so labels padded with field widths such as %6.1f line up under
// one another.
gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

gfx::Color ToColor(const NodeColour& c) { return gfx::RGB(c.r, c.g, c.b); }

// One frame's mapping: R units across, the origin at (ox W, oy H), y upwards.
class Plot {
 public:
  // The projection is set up from the shared view state here, so a painter builds a new Plot for
  // each frame rather than keeping one.
  Plot(gfx::Canvas& dc, gfx::Rect client, int range, float ox, float oy)
      : dc_(dc), client_(client), range_(range), ox_(ox), oy_(oy), projection_(core::View3DState) {}

  // Changes the flat mapping only; the 3D projection stays, so one Plot can serve a flat part and
  // a solid part with different origins in the same frame.
  void Reframe(int range, float ox, float oy) {
    range_ = range;
    ox_ = ox;
    oy_ = oy;
  }
  bool Flat(double x, double y, gfx::Point& p) const {
    // The vertical range follows the client's aspect ratio so that circles stay round: with a
    // range of 3600 on an 800 by 600 client, ry is 2700, which is 4.5 units per pixel both ways.
    const int ry = static_cast<int>(range_ * static_cast<double>(client_.Height()) / client_.Width());
    graphs::MapToPlotRect(client_, range_, ry, 1, -1, ox_, oy_, 1, x, y);
    return graphs::ToPixel(x, y, p);
  }
  // Projects to plane coordinates and then shares Flat's mapping, so 3D and flat drawing in one
  // frame use the same range and origin. False means the point has no pixel and p must not be
  // used.
  bool Solid(double x, double y, double z, gfx::Point& p) const {
    double u = 0, v = 0;
    projection_.Project(x, y, z, u, v);
    return Flat(u, v, p);
  }
  void Pen(gfx::Color c) { dc_.SelectPen({gfx::PS_SOLID, 1, c}); }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    // A segment is dropped whole when either end does not map; it is not clipped to the visible
    // part.
    if (!Solid(x0, y0, z0, a) || !Solid(x1, y1, z1, b)) return;
    dc_.MoveTo(a);
    dc_.LineTo(b);
  }
  void FlatLine(double x0, double y0, double x1, double y1) {
    gfx::Point a, b;
    if (!Flat(x0, y0, a) || !Flat(x1, y1, b)) return;
    dc_.MoveTo(a);
    dc_.LineTo(b);
  }
  // A closed path through 3D corners.
  void Loop(std::initializer_list<std::array<double, 3>> corners) {
    // Points into the caller's list, which outlives the loop. The list must hold at least one
    // corner, since the closing segment dereferences both the first and the last.
    const std::array<double, 3>* last = nullptr;
    for (const auto& c : corners) {
      if (last) Line((*last)[0], (*last)[1], (*last)[2], c[0], c[1], c[2]);
      last = &c;
    }
    const auto& first = *corners.begin();
    Line((*last)[0], (*last)[1], (*last)[2], first[0], first[1], first[2]);
  }
  // A run of projected points as one polyline, broken where a point does not map.
  void Polyline(const std::vector<gfx::Point>& points, const std::vector<bool>& ok) {
    std::size_t start = 0;
    // Runs one step past the end so that the last run is flushed too; the size test comes first,
    // which keeps ok[k] in range. With ok = 1,1,0,1,1,1 the runs are points 0 to 1, flushed at k =
    // 2, and points 3 to 5, flushed at k = 6. A lone mapped point draws nothing.
    for (std::size_t k = 0; k <= points.size(); ++k) {
      if (k == points.size() || !ok[k]) {
        if (k - start >= 2) dc_.Polyline(std::span<const gfx::Point>(points.data() + start, k - start));
        start = k + 1;
      }
    }
  }
  void Text(double x, double y, gfx::Color c, const std::string& text) {
    gfx::Point p;
    if (!Flat(x, y, p)) return;
    dc_.SetTextColor(c);
    dc_.TextOut(p.x, p.y, text);
  }
  void FlatRect(double x0, double y0, double x1, double y1, gfx::Color c) {
    gfx::Point a, b;
    if (!Flat(x0, y0, a) || !Flat(x1, y1, b)) return;
    // Plot y grows upwards and pixel y downwards, and callers pass their corners in either order,
    // so the pixel rectangle is sorted here.
    dc_.FillSolidRect(gfx::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, c);
  }
  // A circle of `radius` pixels around the pixel of a 3D point.
  void Ring(double x, double y, double z, int radius) {
    gfx::Point p;
    // The radius is in pixels, so markers keep their size whatever the range or view. The outline
    // uses the current pen and the inside the current brush.
    if (Solid(x, y, z, p)) dc_.Ellipse(p.x - radius, p.y - radius, p.x + radius, p.y + radius);
  }
  gfx::Canvas& dc() { return dc_; }

 private:
  gfx::Canvas& dc_;
  gfx::Rect client_;
  int range_;
  float ox_, oy_;
  graphs::ViewProjection projection_;
};

void Begin(gfx::Canvas& dc, gfx::Rect client, int font_height) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SelectFont(Gothic(font_height));
  // Opaque text on black blanks whatever lies behind a label, so it stays readable over lines.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
}

void Title(Plot& plot, double x, double y, int illuminant_angle) {
  plot.Text(x, y, gfx::RGB(150, 240, 150), Format("ILLUMINANT THETA:%3d", illuminant_angle));
}

// The four axis arrows, tip at `tip`, shaft end at `shaft`, barbs at `barb` and +-30 across.
void Arrows(Plot& plot, double tip, double shaft, double barb) {
  const struct {
    gfx::Color pen;
    int sx, sy;  // direction along x or y
  } arrows[4] = {{gfx::RGB(255, 0, 0), 0, 1},
                 {gfx::RGB(0, 255, 0), 0, -1},
                 {gfx::RGB(255, 255, 0), 1, 0},
                 {gfx::RGB(0, 100, 255), -1, 0}};
  for (const auto& a : arrows) {
    plot.Pen(a.pen);
    const double tx = a.sx * tip, ty = a.sy * tip;
    plot.Line(tx, ty, 0, a.sx * shaft, a.sy * shaft, 0);
    // An arrow along y spreads its barbs in x, and one along x spreads them in y. With tip 1300
    // and barb 1250, the red arrow's barbs run from (0, 1300) to (30, 1250) and (-30, 1250).
    if (a.sx == 0) {
      plot.Line(tx, ty, 0, 30, a.sy * barb, 0);
      plot.Line(tx, ty, 0, -30, a.sy * barb, 0);
    } else {
      plot.Line(tx, ty, 0, a.sx * barb, 30, 0);
      plot.Line(tx, ty, 0, a.sx * barb, -30, 0);
    }
  }
}

// Floor square and the two vertical planes of the half-width `wx`, `wy` box of height 1000.
void CrossBox(Plot& plot, double wx, double wy) {
  plot.Pen(gfx::RGB(110, 110, 110));
  plot.Loop({{-wx, -wy, 0}, {-wx, wy, 0}, {wx, wy, 0}, {wx, -wy, 0}});
  plot.Loop({{0, -wy, 0}, {0, -wy, 1000}, {0, wy, 1000}, {0, wy, 0}});
  plot.Loop({{-wx, 0, 0}, {-wx, 0, 1000}, {wx, 0, 1000}, {wx, 0, 0}});
}

void Axes(Plot& plot, double wx, double wy) {
  plot.Pen(gfx::RGB(50, 200, 200));
  plot.Line(-wx, 0, 0, wx, 0, 0);
  plot.Line(0, -wy, 0, 0, wy, 0);
  plot.Line(0, 0, 0, 0, 0, 1000);
}

void IlluminantRay(Plot& plot, int illuminant_angle) {
  // The angle is measured from the z axis within the x-z plane: 0 degrees points straight up, and
  // 45 gives x = z = about 778. The length of 1100 puts the dot just outside a dome of radius
  // 1000. The dot is filled with whatever brush the caller left selected.
  const double a = illuminant_angle * kRad;
  const double x = 1100 * std::sin(a), z = 1100 * std::cos(a);
  plot.Pen(gfx::RGB(255, 0, 0));
  plot.Line(0, 0, 0, x, 0, z);
  plot.Ring(x, 0, z, 5);
}

// A grid of projected points drawn along both directions as polylines.
template <int I, int J, class At>
void Mesh(Plot& plot, At at) {
  // The buffers are kept between repaints to save allocations, so two meshes of the same
  // instantiation must not be drawn at the same time.
  static std::vector<gfx::Point> points;
  static std::vector<bool> ok;
  points.assign(static_cast<std::size_t>(I * J), {});
  ok.assign(points.size(), false);
  for (int i = 0; i < I; ++i)
    for (int j = 0; j < J; ++j) {
      // Each node is evaluated and projected once, then used by both line directions below. Nodes
      // are stored with j running fastest, at index i * J + j.
      const auto p = at(i, j);
      ok[i * J + j] = plot.Solid(p[0], p[1], p[2], points[i * J + j]);
    }
  std::vector<gfx::Point> run;
  std::vector<bool> run_ok;
  // Lines of constant j are spread through the buffer in steps of J, so they are gathered point by
  // point; lines of constant i are contiguous and are copied as a range.
  for (int j = 0; j < J; ++j) {
    run.clear();
    run_ok.clear();
    for (int i = 0; i < I; ++i) {
      run.push_back(points[i * J + j]);
      run_ok.push_back(ok[i * J + j]);
    }
    plot.Polyline(run, run_ok);
  }
  for (int i = 0; i < I; ++i) {
    run.assign(points.begin() + i * J, points.begin() + (i + 1) * J);
    run_ok.assign(ok.begin() + i * J, ok.begin() + (i + 1) * J);
    plot.Polyline(run, run_ok);
  }
}

void Swatches(Plot& plot, const std::vector<GeometrySwatch>& swatches, double yL, double yA, double yB, double yC) {
  const int n = static_cast<int>(swatches.size());
  // Guards the division below when there are no measured geometries.
  if (n <= 0) return;
  // The slot width is cut to whole units so the row never passes 1900. Seven swatches give w = 542
  // and sw = 487, leaving a gap of 55, and the last one ends at 1839.
  const int w = static_cast<int>(3800.0f / n);
  const int sw = static_cast<int>(0.9 * w);
  for (int k = 0; k < n; ++k) {
    const double x0 = k * w - 1900;
    // The measured colour sits directly on top of the model's with a shared edge, so a difference
    // between them shows as a step.
    plot.FlatRect(x0, yA, x0 + sw, yB, ToColor(swatches[k].measured));
    plot.FlatRect(x0, yB, x0 + sw, yC, ToColor(swatches[k].model));
    plot.Text(k * w - 1895, yL, gfx::RGB(180, 180, 180), Format("%d", k + 1));
  }
}

}  // namespace

void PaintHemisphere(gfx::Canvas& dc, gfx::Rect client, const HemisphereGrid& grid, double factor,
                     const HemisphereLabels& labels, int illuminant_angle, bool reflectance) {
  Begin(dc, client, 12);
  Plot plot(dc, client, 3600, 0.5f, 0.5f);
  plot.Text(-1600, 1100, gfx::RGB(150, 240, 150), Format("THETA:%6.1f", labels.theta));
  plot.Text(-1600, 1050, gfx::RGB(150, 240, 150), Format("PHAI :%6.1f", labels.phai));
  plot.Text(-1600, 980, gfx::RGB(240, 70, 70), Format("SCALE:%6.1f", labels.scale));
  CrossBox(plot, 1000, 1000);
  plot.Pen(gfx::RGB(40, 40, 130));
  for (int k = 0; k < 36; ++k) {
    const double a = 10 * k * kRad;
    plot.Line(1000 * std::cos(a), 1000 * std::sin(a), 0, 0, 0, 0);
  }
  // Spokes of the two vertical planes from 80 down to -80 degrees off the z axis; those at 90
  // would lie on the floor, where the axes are drawn.
  for (int k = 1; k <= 17; ++k) {
    const double a = (90 - 10 * k) * kRad;
    plot.Line(1000 * std::sin(a), 0, 1000 * std::cos(a), 0, 0, 0);
    plot.Line(0, 1000 * std::sin(a), 1000 * std::cos(a), 0, 0, 0);
  }
  for (int k = 1; k <= 10; ++k) {
    const double r = 100.0 * k;
    plot.Pen(k == 10 ? gfx::RGB(50, 200, 200) : gfx::RGB(40, 40, 130));
    for (int j = 0; j < 360; ++j) {
      const double a = j * kRad, b = (j + 1) * kRad;
      plot.Line(r * std::cos(a), r * std::sin(a), 0, r * std::cos(b), r * std::sin(b), 0);
      // The first 180 degrees have a sine of zero or more, so the vertical planes get only the
      // half circles above the floor.
      if (j < 180) {
        plot.Line(r * std::cos(a), 0, r * std::sin(a), r * std::cos(b), 0, r * std::sin(b));
        plot.Line(0, r * std::cos(a), r * std::sin(a), 0, r * std::cos(b), r * std::sin(b));
      }
    }
  }
  Axes(plot, 1000, 1000);
  Arrows(plot, 1300, 1150, 1250);
  IlluminantRay(plot, illuminant_angle);

  // A zero scale would divide by zero in the radius, so 1 replaces it there; the SCALE label still
  // prints the value it was given.
  const double s = labels.scale != 0 ? labels.scale : 1;
  const auto q = [&](int l, int i) {
    // A value of 50 with factor 10 and scale 1 gives a radius of 500, on the fifth ring. Column l
    // = 72 is 360 degrees, the same direction as l = 0, so both must hold equal values for the
    // mesh to close.
    const double rho = grid.value[l][i] * factor / s;
    const double t = 5 * i * kRad, p = 5 * l * kRad;
    return std::array<double, 3>{rho * std::sin(t) * std::cos(p), rho * std::sin(t) * std::sin(p), rho * std::cos(t)};
  };
  plot.Pen(gfx::RGB(120, 120, 0));
  Mesh<73, 19>(plot, q);
  plot.Pen(gfx::RGB(120, 0, 0));
  // The parallels ring every node past the first column; the reflectance's meridians also ring
  // the first column past the pole. The rings go over the whole mesh, which is drawn as
  // polylines for the redraw on every drag step, so no later line hides a node.
  for (int l = 0; l <= 72; ++l)
    for (int i = 0; i <= 18; ++i) {
      // Little is lost by the skip: the pole is shared by all columns, and column 72 covers the
      // same directions as column 0.
      if (l == 0 && (i == 0 || !reflectance)) continue;
      const auto p = q(l, i);
      plot.Ring(p[0], p[1], p[2], 2);
    }
}

void PaintReliefView(gfx::Canvas& dc, gfx::Rect client, const ReliefGrid& grid, int illuminant_angle) {
  Begin(dc, client, 14);
  Plot plot(dc, client, 5400, 0.5f, 0.5f);
  Title(plot, -2400, 1200, illuminant_angle);
  CrossBox(plot, 1800, 900);
  Axes(plot, 1800, 900);
  Arrows(plot, 2100, 1950, 2050);
  plot.Pen(gfx::RGB(120, 120, 0));
  Mesh<121, 61>(plot, [&](int i, int j) {
    // Ten units stand for one degree, so phi 180 and theta 90 fall at the centre. A height of 2 is
    // drawn at z = 200, and the box top of 1000 corresponds to a height of 10.
    return std::array<double, 3>{30.0 * i - 1800, 30.0 * j - 900, 100.0 * grid.h[i][j]};
  });
}

void PaintColourDome(gfx::Canvas& dc, gfx::Rect client, const ColourGrid& grid, int illuminant_angle, DomeDot dot) {
  Begin(dc, client, 12);
  Plot plot(dc, client, 3600, 0.5f, 0.5f);
  Title(plot, -1600, 1100, illuminant_angle);
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(0, 0, 0)});
  // Half a patch's width in radians. Nodes are 3 degrees, about 0.052, apart and patches are 0.08
  // wide, so neighbours overlap and leave no gaps. The last row, at 87 degrees, reaches about 89.3
  // and stays above the floor.
  constexpr double d = 0.04;
  const auto at = [](double p, double t) {
    return std::array<double, 3>{1000 * std::sin(t) * std::cos(p), 1000 * std::sin(t) * std::sin(p),
                                 1000 * std::cos(t)};
  };
  for (int j = 0; j < 30; ++j)
    for (int i = 0; i < 120; ++i) {
      const double t = 3 * j * kRad, p = 3 * i * kRad;
      const std::array<double, 3> corners[4] = {at(p - d, t + d), at(p + d, t + d), at(p + d, t - d), at(p - d, t - d)};
      gfx::Point pts[4];
      bool ok = true;
      for (int c = 0; c < 4; ++c) ok = ok && plot.Solid(corners[c][0], corners[c][1], corners[c][2], pts[c]);
      // A patch with a corner that does not map is left out whole, as its pixel array would be
      // incomplete.
      if (!ok) continue;
      dc.SelectBrush(gfx::Brush::Solid(ToColor(grid.c[i][j])));
      dc.Polygon(pts);
    }
  // The angle check keeps the last patch's brush for the dot; the gonio simulation fills it white.
  if (dot == DomeDot::kWhite) dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  // The ray comes after the brush choice because its dot is filled with the selected brush; the
  // box, axes and arrows follow the patches so that they are not painted over.
  IlluminantRay(plot, illuminant_angle);
  CrossBox(plot, 1000, 1000);
  Axes(plot, 1000, 1000);
  Arrows(plot, 1300, 1150, 1250);
}

void PaintColourMap(gfx::Canvas& dc, gfx::Rect client, const ColourGrid* grid,
                    const std::vector<GeometrySwatch>& swatches, const PanelStrip* strip, int illuminant_angle) {
  Begin(dc, client, 12);
  Plot plot(dc, client, 4000, 0.5f, 0.5f);
  Title(plot, -1800, 1200, illuminant_angle);
  if (grid)
    for (int j = 0; j <= 60; ++j)
      for (int i = 0; i <= 120; ++i) {
        const double x = 30.0 * i - 1800, y = 30.0 * j - 900;
        // Cells are 30 units wide and centred on their nodes, so they abut exactly and the outer
        // ones reach 15 units past the frame.
        plot.FlatRect(x - 15, y + 15, x + 15, y - 15, ToColor(grid->c[i][j]));
      }
  plot.Pen(gfx::RGB(110, 110, 110));
  // Grid lines stand 90 units apart, which is three nodes or 9 degrees, and are drawn after the
  // cells so that they stay visible.
  for (int k = 1; k <= 19; ++k) plot.FlatLine(-1800, 90.0 * k - 900, 1800, 90.0 * k - 900);
  for (int k = 0; k <= 39; ++k) plot.FlatLine(90.0 * k - 1800, 900, 90.0 * k - 1800, -900);
  plot.Pen(gfx::RGB(255, 255, 255));
  plot.FlatLine(-1800, 0, 1800, 0);
  plot.FlatLine(0, -900, 0, 900);
  plot.FlatLine(-1800, -900, 1800, -900);
  plot.FlatLine(1800, -900, 1800, 900);
  plot.FlatLine(1800, 900, -1800, 900);
  plot.FlatLine(-1800, 900, -1800, -900);
  const gfx::Color grey = gfx::RGB(180, 180, 180);
  plot.Text(-1940, 920, grey, "180.0");
  plot.Text(-1940, 20, grey, " 90.0");
  plot.Text(-1940, -880, grey, "  0.0");
  plot.Text(-1850, 970, grey, "-180.0");
  plot.Text(-50, 970, grey, " 0.0  ");
  plot.Text(1750, 970, grey, " 180.0");
  dc.SelectFont(Gothic(10));
  Swatches(plot, swatches, -1050, -1100, -1160, -1220);
  if (!strip) return;
  // Runs right to left: sample 0 starts at x = 1800, k = 450 lies at 600, and k = 900 is the left
  // end at -600. The loop stops at 899 because each slice needs the edge of k + 1.
  const auto X = [](int k) { return (900 - k) / 900.0 * 2400 - 600; };
  for (int k = 0; k < 900; ++k) plot.FlatRect(X(k + 1), 1000, X(k), 1300, ToColor(strip->colour[k]));
}

void PaintTotalView(gfx::Canvas& dc, gfx::Rect client, const std::vector<GeometrySwatch>& swatches,
                    const PanelStrip& strip, int illuminant_angle) {
  Begin(dc, client, 10);
  Plot plot(dc, client, 4000, 0.5f, 0.5f);
  Swatches(plot, swatches, -1150, -1200, -1260, -1320);
  // Runs downwards from y = 1200 at k = 0 to -1000 at k = 900, so the first sample is at the top.
  const auto Y = [](int k) { return (900 - k) / 900.0 * 2200 - 1000; };
  for (int k = 0; k <= 900; ++k) plot.FlatRect(-1900, Y(k + 1), -1500, Y(k), ToColor(strip.colour[k]));
  // The swatches and the colour strip are placed in the 4000-unit frame and must be drawn before
  // this switch; the title and the solid profile use the wider, shifted one.
  plot.Reframe(6000, 0.55f, 0.45f);
  Title(plot, -2400, 1400, illuminant_angle);
  plot.Pen(gfx::RGB(110, 110, 110));
  plot.Loop({{-1800, -900, 0}, {-1800, 900, 0}, {1800, 900, 0}, {1800, -900, 0}});
  plot.Loop({{-1800, -900, 0}, {-1800, -900, 1000}, {-1800, 900, 1000}, {-1800, 900, 0}});
  plot.Loop({{-1800, -900, 0}, {-1800, -900, 1000}, {1800, -900, 1000}, {1800, -900, 0}});
  Arrows(plot, 2100, 1950, 2050);
  // At least 2 keeps the division by bands - 1 valid, and 35 is the width of a profile row. With
  // 31 bands the lines stand 60 units apart, from -900 to 900.
  const int bands = std::clamp(strip.bands, 2, 35);
  plot.Pen(gfx::RGB(120, 120, 0));
  // Mesh needs its size at compile time, while the band count is known only at run time, so the
  // same two-way drawing is done here with its own buffers.
  static std::vector<gfx::Point> points;
  static std::vector<bool> ok;
  const auto q = [&](int r, int b, gfx::Point& p) {
    return plot.Solid(20.0 * r - 1800, b * 1800.0 / (bands - 1) - 900, 100.0 * strip.profile[r][b], p);
  };
  for (int b = 0; b < bands; ++b) {
    points.assign(181, {});
    ok.assign(181, false);
    for (int r = 0; r <= 180; ++r) ok[r] = q(r, b, points[r]);
    plot.Polyline(points, ok);
  }
  for (int r = 0; r <= 180; ++r) {
    points.assign(static_cast<std::size_t>(bands), {});
    ok.assign(static_cast<std::size_t>(bands), false);
    for (int b = 0; b < bands; ++b) ok[b] = q(r, b, points[b]);
    plot.Polyline(points, ok);
  }
}

void FillReliefGrid(ReliefGrid& grid, const std::function<float(double to, double po)>& height) {
  for (int i = 0; i <= 120; ++i)
    for (int j = 0; j <= 60; ++j) grid.h[i][j] = height(3.0 * j, 3.0 * i);
}

void FillColourGrid(ColourGrid& grid, int last_row, const std::function<NodeColour(double to, double po)>& colour) {
  for (int i = 0; i <= 120; ++i)
    for (int j = 0; j <= std::min(last_row, 60); ++j) grid.c[i][j] = colour(3.0 * j, 3.0 * i);
}

}  // namespace gui::appearance
