#include "gui/gonio/gonio_painters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/gonio_panels.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/painter_support.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::gonio {

namespace gfx = platform::gfx;
using platform::text::Format;

using namespace painter;

namespace {

// --- colour planes with a lightness bar (kinds 0, 2, 5)

struct PlaneVariant {
  int kind;
  int h, v, bar;  // value indexes of the plane axes and the bar
  double origin_x;
};
constexpr PlaneVariant kPlanes[] = {
    {0, core::kSideA, core::kSideB, core::kSideL, 0.1},
    {2, core::kSideU, core::kSideV, core::kSideL, 0.1},
    {5, core::kSideSmallX, core::kSideSmallY, core::kSideY, 0.06},
};

void PaintPlane(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a, const PlaneVariant& pv) {
  const int area = a.area_index;
  const bool yxy = pv.kind == 5;
  const bool one_scale = !yxy || core::GonioGraphSettings.aspectMode[area] == 0;
  const PlotMap m(w, h, 1400, 1100, pv.origin_x, 0.95, one_scale);
  Axis ax, ay, az;
  if (pv.kind == 0) {
    double mx = 0, my = 0, mz = 0;
    ForCountedValues(a, [&](int s, int r) {
      mx = std::max(mx, std::fabs(Colour(s, r, pv.h)));
      my = std::max(my, std::fabs(Colour(s, r, pv.v)));
      mz = std::max(mz, std::fabs(Colour(s, r, pv.bar)));
    });
    ax = ResolveAxis(area, 0, SymmetricAxis(mx));
    ay = ResolveAxis(area, 1, SymmetricAxis(my));
    az = ResolveAxis(area, 2, FromZeroAxis(mz));
  } else if (pv.kind == 2) {
    double hx = 0, lx = 1, hy = 0, ly = 1, mz = 0;
    ForCountedValues(a, [&](int s, int r) {
      hx = std::max(hx, std::fabs(Colour(s, r, pv.h)));
      lx = std::min(lx, std::fabs(Colour(s, r, pv.h)));
      hy = std::max(hy, std::fabs(Colour(s, r, pv.v)));
      ly = std::min(ly, std::fabs(Colour(s, r, pv.v)));
      mz = std::max(mz, std::fabs(Colour(s, r, pv.bar)));
    });
    ax = ResolveAxis(area, 0, RangeAxis(hx, lx));
    ay = ResolveAxis(area, 1, RangeAxis(hy, ly));
    az = ResolveAxis(area, 2, FromZeroAxis(mz));
  } else {
    ax = ay = Axis{0.85, 0};
    double mz = 0;
    ForCountedValues(a, [&](int s, int r) { mz = std::max(mz, Colour(s, r, pv.bar)); });
    AxisChoice c = FromZeroAxis(mz);
    if (!c.found) c = {true, 100, 0};
    az = ResolveAxis(area, 2, c);
  }
  const double lightness = core::GonioGraphSettings.backgroundLightness;
  // Plane: 100 x 100 cells of 10 plot units.
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      const double hv = ax.Value(i * 10 + 5), vv = ay.Value(j * 10 + 5);
      core::ColourTriple xyz{};
      gfx::Color c = 0;
      if (pv.kind == 0) {
        core::LabToXYZ({lightness, hv, vv}, xyz, 2, 1);
        bool zero = false;
        c = ScreenColour(xyz, 1.0, &zero);
        if (zero) {
          core::LabToXYZ({65, 0.2 * hv, 0.2 * vv}, xyz, 2, 1);
          c = ScreenColour(xyz, 1.0);
        }
      } else if (pv.kind == 2) {
        if (hv <= 0 || vv <= 0 || 9 * hv + 20 * vv > 12 * 0.62) continue;  // outside the locus' corner
        core::LuvToXYZ({lightness, hv, vv}, xyz, 2, 1);
        c = ScreenColour(xyz, 0.5);
      } else {
        if (hv <= 0 || vv <= 0 || hv + vv >= 1 || vv > 0.84 - 0.3 * std::fabs(hv - 0.3)) continue;
        c = ScreenColour({100 * hv, 100 * vv, 100 * (1 - hv - vv)}, 0.8);
      }
      dc.FillSolidRect(m.Cell(i * 10, j * 10, i * 10 + 10, j * 10 + 10), c);
    }
  // Lightness (or Y) bar.
  for (int i = 0; i < 200; ++i) {
    gfx::Color c;
    if (yxy) {
      const int g = static_cast<int>(i / 200.0 * 255);
      c = gfx::RGB(g, g, g);
    } else {
      core::ColourTriple xyz{};
      core::LabToXYZ({std::min(az.Value(i * 5), 65.0), 0, 0}, xyz, 2, 1);
      c = ScreenColour(xyz, 1.0);
    }
    dc.FillSolidRect(m.Cell(1150, i * 5, 1250, i * 5 + 5), c);
  }
  const gfx::Pen grid{gfx::PS_SOLID, 1, kGridColour}, white{gfx::PS_SOLID, 1, kWhite};
  dc.SelectPen(grid);
  for (int i = 1; i < 20; ++i) {
    const int p = 50 * i;
    dc.SelectPen(i == 10 && pv.kind == 0 ? white : grid);
    Line(dc, m.P(p, 0), m.P(p, 1000));
    Line(dc, m.P(0, p), m.P(1000, p));
    dc.SelectPen(grid);
    Line(dc, m.P(1150, p), m.P(1250, p));
  }
  LabelFont(dc, 10);
  const char* plane_format = pv.kind == 0 ? "%3.0f" : "%4.2f";
  for (int p = 0; p <= 1000; p += 100) {
    const gfx::Point yl = m.P(-85, p + 5), xl = m.P(p - 15, -5), zl = m.P(1050, p + 5);
    dc.TextOut(yl.x, yl.y, Format(plane_format, ay.Value(p)));
    dc.TextOut(xl.x, xl.y, Format(plane_format, ax.Value(p)));
    dc.TextOut(zl.x, zl.y, Format(yxy ? "%3.0f" : "%5.1f", az.Value(p)));
  }
  if (pv.kind == 0) {
    dc.SelectPen(grid);
    for (int k = 1; k <= 10; ++k) {
      const double r = 50 * k;
      for (int d = 0; d < 360; ++d) {
        auto at = [&](int deg) {
          return m.P(static_cast<int>(r * std::cos(deg * kPlanePi / 180)) + 500,
                     static_cast<int>(r * std::sin(deg * kPlanePi / 180)) + 500);
        };
        Line(dc, at(d), at(d + 1));
      }
    }
  }
  dc.SelectPen(white);
  const gfx::Point frame[] = {m.P(0, 0), m.P(0, 1000), m.P(1000, 1000), m.P(1000, 0), m.P(0, 0)};
  dc.Polyline(frame);
  const gfx::Point bar[] = {m.P(1150, 0), m.P(1150, 1000), m.P(1250, 1000), m.P(1250, 0), m.P(1150, 0)};
  dc.Polyline(bar);
  if (a.rows <= 0) return;
  const int selected = SelectedRow(a.rows);
  const int d = yxy ? 3 : 3, md = yxy ? 5 : 5;
  for (int side = 0; side < 2; ++side) {
    if (!SideDrawn(side, a.sides)) continue;
    if (yxy && Colour(side, 0, core::kSideL) == 0) continue;
    const SideStyle& st = kSideStyles[side];
    auto plane_point = [&](int r) {
      return m.P(static_cast<int>(ax.Plot(Colour(side, r, pv.h))), static_cast<int>(ay.Plot(Colour(side, r, pv.v))));
    };
    auto bar_point = [&](int r) {
      // A single row stands in the bar's middle.
      const int x = a.rows > 1 ? 1150 + static_cast<int>(100.0 / (a.rows - 1) * r) : 1200;
      return m.P(x, static_cast<int>(az.Plot(Colour(side, r, pv.bar))));
    };
    dc.SelectPen({gfx::PS_SOLID, 1, st.line});
    dc.SelectBrush(gfx::Brush::Solid(st.dot));
    for (int r = 0; r + 1 < a.rows; ++r) Line(dc, plane_point(r), plane_point(r + 1));
    for (int r = 0; r < a.rows; ++r) Dot(dc, plane_point(r), d);
    for (int r = 0; r + 1 < a.rows; ++r) Line(dc, bar_point(r), bar_point(r + 1));
    for (int r = 0; r < a.rows; ++r) Dot(dc, bar_point(r), d);
    if (selected >= 0) {
      dc.SelectPen(white);
      dc.SelectBrush(gfx::Brush::Solid(st.mark));
      Dot(dc, plane_point(selected), md);
      Dot(dc, bar_point(selected), md);
    }
  }
}

// --- curves over wavelength (kinds 7, 15) and over the rows (kinds 11..14)

double KubelkaMunk(double r) { return r > 0 ? (1 - r) * (1 - r) / (2 * r) : 0; }

double SpectralValue(int side, int row, int band, int variant, bool log) {
  const double r = core::SideSpectra[side][row][core::kSideBand400 + band];
  double v = variant == 1 ? KubelkaMunk(r) : r * 100;
  if (log) v = v > 0 ? std::log10(v) : 0;
  return v;
}

struct Curve {
  int side, row, set;  // set: which of a kind's value sets (colours)
};

void PaintCurves(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a, bool over_wavelength) {
  const int area = a.area_index;
  const int variant = core::GonioGraphSettings.valueVariant[area];
  const bool log = a.kind == 15 || a.kind == 14;
  const PlotMap m(w, h, 1200, 1100, 0.12, 0.92, core::GonioGraphSettings.aspectMode[area] == 0);
  const int points = over_wavelength ? 31 : std::max(a.rows, 1);
  const int sets = over_wavelength ? (variant == 2 ? 2 : 1) : 3;
  static constexpr int kSequenceValues[4][3] = {{core::kSideL, core::kSideA, core::kSideB},
                                                {core::kSideL, core::kSideC, core::kSideH},
                                                {core::kSideX, core::kSideY, core::kSideZ},
                                                {core::kSideX, core::kSideY, core::kSideZ}};
  auto value = [&](int side, int row, int k, int set) {
    if (over_wavelength) return SpectralValue(side, row, k, variant == 2 ? set : variant, log);
    const double v = Colour(side, k, kSequenceValues[a.kind - 11][set]);
    return log ? (v > 0 ? std::log10(v) : 0) : v;
  };
  double largest = 0, smallest = 0;
  ForCountedValues(a, [&](int s, int r) {
    if (!over_wavelength && r > 0) return;
    for (int set = 0; set < sets; ++set)
      for (int k = 0; k < points; ++k) {
        const double v = value(s, over_wavelength ? r : 0, k, set);
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
      }
  });
  AxisChoice c;
  if (smallest < 0) {
    c = SymmetricAxis(std::max(largest, -smallest));
  } else {
    c = FromZeroAxis(largest);
    if (!c.found) c = {true, 100, 0};
  }
  const Axis ay = ResolveAxis(area, 1, c);
  const gfx::Pen grid{gfx::PS_SOLID, 1, kGridColour};
  dc.SelectPen(grid);
  for (int i = 1; i < 10; ++i) {
    Line(dc, m.P(100 * i, 0), m.P(100 * i, 1000));
    Line(dc, m.P(0, 100 * i), m.P(1000, 100 * i));
  }
  LabelFont(dc, 10);
  for (int p = 0; p <= 1000; p += 100) {
    const gfx::Point yl = m.P(-110, p + 5), xl = m.P(p - 15, -10);
    dc.TextOut(yl.x, yl.y, Format(log ? "%5.2f" : "%6.1f", ay.Value(p)));
    if (over_wavelength)
      dc.TextOut(xl.x, xl.y, Format("%d", 400 + 30 * p / 100));
    else
      dc.TextOut(xl.x, xl.y, Format("%d", p * std::max(a.rows - 1, 0) / 1000 + 1));
  }
  dc.SelectPen({gfx::PS_SOLID, 1, kWhite});
  const gfx::Point frame[] = {m.P(0, 0), m.P(0, 1000), m.P(1000, 1000), m.P(1000, 0), m.P(0, 0)};
  dc.Polyline(frame);
  if (a.rows <= 0) return;
  static constexpr gfx::Color kSetColours[2][3] = {
      {gfx::RGB(250, 120, 120), gfx::RGB(120, 250, 120), gfx::RGB(120, 160, 250)},
      {gfx::RGB(220, 220, 0), gfx::RGB(0, 220, 220), gfx::RGB(220, 0, 220)}};
  const int selected = SelectedRow(a.rows);
  auto x_of = [&](int k) { return points > 1 ? 1000.0 * k / (points - 1) : 500.0; };
  for (int side = 0; side < 2; ++side) {
    if (!SideDrawn(side, a.sides)) continue;
    const int curves = over_wavelength ? a.rows : 1;
    for (int r = 0; r < curves; ++r)
      for (int set = 0; set < sets; ++set) {
        const bool mark = over_wavelength && r == selected;
        const gfx::Color colour = over_wavelength ? (mark ? kSideStyles[side].mark
                                                          : (set == 0 ? kSideStyles[side].line : kSideStyles[side].dot))
                                                  : kSetColours[side][set];
        dc.SelectPen({gfx::PS_SOLID, mark ? 2 : 1, colour});
        for (int k = 0; k + 1 < points; ++k)
          Line(dc, m.P(x_of(k), ay.Plot(value(side, r, k, set))),
               m.P(x_of(k + 1), ay.Plot(value(side, r, k + 1, set))));
      }
    if (!over_wavelength && selected >= 0) {
      dc.SelectPen({gfx::PS_SOLID, 1, kWhite});
      dc.SelectBrush(gfx::Brush::Solid(kSideStyles[side].mark));
      for (int set = 0; set < 3; ++set) Dot(dc, m.P(x_of(selected), ay.Plot(value(side, selected, selected, set))), 4);
    }
  }
}

// --- 3D pictures through the area's view (kinds 1, 3, 6, 8, 9, 10, 16, 22)

struct Point3 {
  double x, y, z;
};

// Model coordinates of a row: colour spaces into a cube of about +-2000, spectra over
// (wavelength, row, value), geometries as unit directions times 1000.
bool ModelPoint(int kind, int side, int row, int band, double scale, Point3& p) {
  switch (kind) {
    case 1:
      p = {Colour(side, row, core::kSideA) * 20, Colour(side, row, core::kSideB) * 20,
           Colour(side, row, core::kSideL) * 20};
      return true;
    case 3:
      p = {(Colour(side, row, core::kSideU) - 0.2) * 8000, (Colour(side, row, core::kSideV) - 0.47) * 8000,
           Colour(side, row, core::kSideL) * 20};
      return true;
    case 6:
      p = {(Colour(side, row, core::kSideSmallX) - 0.33) * 8000, (Colour(side, row, core::kSideSmallY) - 0.33) * 8000,
           Colour(side, row, core::kSideY) * 20};
      return true;
    default:
      p = {band * 100.0, 0, SpectralValue(side, row, band, 0, kind == 16) * 3000 / scale};
      return true;
  }
}

void PaintView3D(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const int slot = ViewSlotOfKind(a.kind), area = a.area_index;
  const double unit = std::min(w, h) / 5000.0;
  const double distance = AreaView(slot, area).viewerDistance;
  auto project = [&](const Point3& q, gfx::Point& px) {
    double sx = 0, sy = 0, depth = 0;
    ProjectAreaPoint(slot, area, q.x, q.y, q.z, sx, sy, depth);
    if (depth >= 0.95 * distance) return false;  // at or behind the eye
    return graphs::ToPixel(w / 2.0 + sx * unit, h / 2.0 - sy * unit, px);
  };
  auto line = [&](const Point3& p, const Point3& q) {
    gfx::Point a2, b2;
    if (project(p, a2) && project(q, b2)) Line(dc, a2, b2);
  };
  const bool spectral = a.kind == 8 || a.kind == 16;
  const bool geometry = a.kind == 9 || a.kind == 10 || a.kind == 22;
  dc.SelectPen({gfx::PS_SOLID, 1, kGridColour});
  if (spectral) {
    for (int i = 0; i <= 3; ++i) {
      line({i * 1000.0, 0, 0}, {i * 1000.0, 3000, 0});
      line({0, i * 1000.0, 0}, {3000, i * 1000.0, 0});
    }
    line({0, 0, 0}, {0, 0, 3000});
  } else {
    const double e = geometry ? 1200 : 2000;
    line({-e, 0, 0}, {e, 0, 0});
    line({0, -e, 0}, {0, e, 0});
    line({0, 0, geometry ? 0 : -e}, {0, 0, e});
  }
  if (a.rows <= 0) return;
  double largest = 0;
  if (spectral)
    ForCountedValues(a, [&](int s, int r) {
      for (int k = 0; k < 31; ++k) largest = std::max(largest, SpectralValue(s, r, k, 0, a.kind == 16));
    });
  const double scale = PickScaleStep(largest);
  const auto& g = core::NormAngleTable;
  const int selected = SelectedRow(a.rows);
  for (int side = 0; side < 2; ++side) {
    if (!SideDrawn(side, a.sides) && !geometry) continue;
    const SideStyle& st = kSideStyles[side];
    dc.SelectPen({gfx::PS_SOLID, 1, st.line});
    dc.SelectBrush(gfx::Brush::Solid(st.dot));
    for (int r = 0; r < a.rows; ++r) {
      if (geometry) {
        if (side == 1) break;
        // The detection direction of the row from its polar angle and azimuth.
        const double t = g[r][2] * kAreaPi / 180, f = g[r][3] * kAreaPi / 180;
        const Point3 tip{1000 * std::sin(t) * std::cos(f), 1000 * std::sin(t) * std::sin(f), 1000 * std::cos(t)};
        dc.SelectPen({gfx::PS_SOLID, 1, r == selected ? st.mark : st.line});
        line({0, 0, 0}, tip);
        continue;
      }
      if (spectral) {
        for (int k = 0; k + 1 < 31; ++k) {
          Point3 p, q;
          ModelPoint(a.kind, side, r, k, scale, p);
          ModelPoint(a.kind, side, r, k + 1, scale, q);
          const double y = a.rows > 1 ? 3000.0 * r / (a.rows - 1) : 0;
          p.y = q.y = y;
          line(p, q);
        }
        continue;
      }
      Point3 p;
      ModelPoint(a.kind, side, r, 0, scale, p);
      gfx::Point px;
      if (project(p, px)) Dot(dc, px, r == selected ? 5 : 3);
    }
  }
}

void PaintCaption(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  dc.SelectPen({gfx::PS_SOLID, 1, kGridColour});
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(4, 4, w - 4, h - 4);
  LabelFont(dc, 12);
  for (const GraphKindEntry& e : GraphKindList)
    if (e.kind == a.kind) {
      dc.TextOut(12, 10, e.name);
      break;
    }
}

}  // namespace

AxisChoice SymmetricAxis(double largest_abs) {
  if (!(largest_abs > 0)) return {};
  const double step = PickScaleStep(2 * largest_abs);
  return {true, step, -step / 2};
}

AxisChoice RangeAxis(double largest, double smallest) {
  const double v = largest - smallest;
  if (!(v > 0)) return {};
  const double step = PickScaleStep(v);
  return {true, step, smallest - (step - v) / 2};
}

AxisChoice FromZeroAxis(double largest_abs) {
  if (!(largest_abs > 0)) return {};
  return {true, PickScaleStep(largest_abs), 0};
}

PainterFamily PainterFamilyOf(int kind) {
  if (IsPanelKind(kind)) return PainterFamily::kPanel;
  if (kind == 0 || kind == 2 || kind == 5) return PainterFamily::kPlane;
  if (kind == 7 || kind == 15) return PainterFamily::kSpectral;
  if (kind >= 11 && kind <= 14) return PainterFamily::kSequence;
  if (Is3DKind(kind)) return PainterFamily::kView3D;
  return PainterFamily::kCaption;
}

void PaintGonioArea(gfx::Image& image, const AreaPaintArgs& args) {
  const int w = image.Width(), h = image.Height();
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, w, h}, gfx::RGB(0, 0, 0));
  if (args.kind < 0 || args.kind >= kGraphKinds || w <= 0 || h <= 0) return;
  AreaPaintArgs a = args;
  a.rows = std::clamp(a.rows, 0, core::kSideRows);
  switch (PainterFamilyOf(a.kind)) {
    case PainterFamily::kPlane:
      for (const PlaneVariant& pv : kPlanes)
        if (pv.kind == a.kind) PaintPlane(dc, w, h, a, pv);
      break;
    case PainterFamily::kSpectral:
      PaintCurves(dc, w, h, a, true);
      break;
    case PainterFamily::kSequence:
      PaintCurves(dc, w, h, a, false);
      break;
    case PainterFamily::kView3D:
      PaintView3D(dc, w, h, a);
      break;
    case PainterFamily::kPanel:
      PaintPanelKind(dc, w, h, a);
      break;
    case PainterFamily::kCaption:
      PaintCaption(dc, w, h, a);
      break;
  }
}

}  // namespace gui::gonio
