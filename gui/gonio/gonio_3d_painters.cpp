// The painters of the graph kinds drawn through the area's own 3D view: the detection
// directions, the colour spaces in perspective, the spectral surfaces and the measuring
// geometries.

#include "gui/gonio/gonio_3d_painters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/measure_geometry.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/painter_support.h"
#include "gui/gonio/spectrum_locus.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::gonio {

namespace gfx = platform::gfx;
using platform::text::Format;

using namespace painter;

namespace {

// --- 3D pictures through the area's view (kinds 1, 3, 6, 8, 9, 10, 16, 22)

struct Point3 {
  double x, y, z;
};

constexpr double Rad(double degrees) { return degrees / 180 * kPlanePi; }

// Theta is measured from +z and phi from +x towards +y; a length of 1 gives the unit vectors that
// ReadNormGeometry compares.
Point3 Direction(double theta, double phi, double length) {
  return {length * std::sin(Rad(theta)) * std::cos(Rad(phi)), length * std::sin(Rad(theta)) * std::sin(Rad(phi)),
          length * std::cos(Rad(theta))};
}

// Box points of a view through the area's view slot onto the area's picture, `extent` plot
// units across its shorter side.
struct AreaProjector {
  int slot, area, w, h;
  // unit is pixels per plot unit: a picture of 400 by 300 with an extent of 3600 gives 300 / 3600,
  // so 1000 units take about 83 pixels before perspective. distance is copied from the area's view
  // at construction, so a projector must not outlive a change of that view.
  double unit, distance;
  AreaProjector(int slot_, int area_, int w_, int h_, double extent)
      : slot(slot_),
        area(area_),
        w(w_),
        h(h_),
        unit(std::min(w_, h_) / extent),
        distance(AreaView(slot_, area_).viewerDistance) {}
  bool operator()(const Point3& q, gfx::Point& px) const {
    double sx = 0, sy = 0, depth = 0;
    ProjectAreaPoint(slot, area, q.x, q.y, q.z, sx, sy, depth);
    // The limit lies 5 percent short of the viewer, so points just in front of the eye are refused
    // as well, where perspective would throw them far out. With a distance of 4000, depths from
    // 3800 on are refused.
    if (depth >= 0.95 * distance) return false;  // at or behind the eye
    // The origin of the box lands in the middle of the picture, and y is subtracted because pixel
    // rows count downwards.
    return graphs::ToPixel(w / 2.0 + sx * unit, h / 2.0 - sy * unit, px);
  }
  // A plot point without projection.
  bool Flat(double x, double y, gfx::Point& px) const {
    // Uses the same scale and centre as projected points, so captions resize with the picture but
    // stay put while the view turns.
    return graphs::ToPixel(w / 2.0 + x * unit, h / 2.0 - y * unit, px);
  }
  // Both ends must project, otherwise the whole segment is left out. Long lines are therefore the
  // first to vanish when the view comes close.
  void Line(gfx::Canvas& dc, const Point3& p, const Point3& q) const {
    gfx::Point a, b;
    if ((*this)(p, a) && (*this)(q, b)) painter::Line(dc, a, b);
  }
  void Text(gfx::Canvas& dc, const Point3& p, const std::string& t) const {
    gfx::Point px;
    if ((*this)(p, px)) dc.TextOut(px.x, px.y, t);
  }
};

// The measuring geometries: the detection direction of every row.
void PaintView3D(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  // With an extent of 5000 the 1000-unit direction rays take about a fifth of the shorter side,
  // which leaves room around them for turning the view.
  const AreaProjector view(ViewSlotOfKind(a.kind), a.area_index, w, h, 5000);
  auto line = [&](const Point3& p, const Point3& q) { view.Line(dc, p, q); };
  dc.SelectPen({gfx::PS_SOLID, 1, kGridColour});
  line({-1200, 0, 0}, {1200, 0, 0});
  line({0, -1200, 0}, {0, 1200, 0});
  line({0, 0, 0}, {0, 0, 1200});
  // The axes are already drawn, so an area without rows still shows its coordinate cross.
  if (a.rows <= 0) return;
  const auto& g = core::NormAngleTable;
  const int selected = SelectedRow(a.rows);
  const SideStyle& st = kSideStyles[0];
  for (int r = 0; r < a.rows; ++r) {
    // The detection direction of the row from its polar angle and azimuth.
    const double t = g[r][2] * kAreaPi / 180, f = g[r][3] * kAreaPi / 180;
    const Point3 tip{1000 * std::sin(t) * std::cos(f), 1000 * std::sin(t) * std::sin(f), 1000 * std::cos(t)};
    // The pen is chosen again for each row, because the selected one differs only in colour. Rows
    // keep their table order, so later rays can cover the selected one.
    dc.SelectPen({gfx::PS_SOLID, 1, r == selected ? st.mark : st.line});
    line({0, 0, 0}, tip);
  }
}

// --- colour spaces in perspective (kinds 1, 3, 6)

struct Space3DVariant {
  // What differs between the colour spaces that share PaintColourSpace3D. A kind is added by a row
  // in kSpaces3D, plus a branch where its floor needs its own conversion. view is the view slot
  // handed to the projector.
  int kind, view;
  int vertical;    // value index of the vertical quantity
  // May differ from the vertical quantity: kind 6 plots kSideY but tests kSideX for data.
  int data_value;  // a side holds data when its row 0 has this value
  enum Floor { kLab, kLuv, kYxy } floor;
  bool offset_scaled;  // a fixed start counts in thousandths of the scale
  double half;         // half-width of the floor
  // Distances from the centre along each floor axis: arrow tip, inner end of the shaft, ends of
  // the barbs, and label. They exceed half so that the arrows stand outside the floor; kind 1 has
  // a half of 1500 and a tip at 1800.
  int tip, shaft_end, head, label_at;
  // The first four follow the order of the arrows array in PaintColourSpace3D, which is indexed
  // with the same k; the fifth names the vertical axis.
  const char* labels[5];  // +y, -y, +x, -x, vertical
};
constexpr Space3DVariant kSpaces3D[] = {
    {1,
     0,
     core::kSideL,
     core::kSideL,
     Space3DVariant::kLab,
     true,
     1500,
     1800,
     1650,
     1750,
     1950,
     {"a*(+)", "a*(-)", "b*(+)", "b*(-)", "L*"}},
    {3,
     1,
     core::kSideL,
     core::kSideL,
     Space3DVariant::kLuv,
     true,
     1000,
     1300,
     1150,
     1250,
     1750,
     {"u'(+)", "u'(0)", "v'(+)", "v'(0)", "L*"}},
    {6,
     2,
     core::kSideY,
     core::kSideX,
     Space3DVariant::kYxy,
     false,
     1000,
     1300,
     1150,
     1250,
     1750,
     {"x=0.85", "x=0.0", "y=0.85", "y=0.0", "Y"}},
};

// Null doubles as the answer to whether a kind is a colour space: PaintView3DFamily dispatches on
// it and ChooseVerticalScale returns its default for it.
const Space3DVariant* Space3DOf(int kind) {
  for (const Space3DVariant& v : kSpaces3D)
    if (v.kind == kind) return &v;
  return nullptr;
}

// Floor position of a chromaticity pair: the second quantity across x, the first across y.
Point3 FloorPoint(const Space3DVariant& sv, double first, double second) {
  // Spreads 0..extent over -1000..1000 on both axes. On the Yxy floor x = 0.425 and y = 0.85 give
  // the point (1000, 0). The Lab floor has signed axes and does not come through here.
  const double extent = sv.floor == Space3DVariant::kLuv ? 0.65 : 0.85;
  return {2000 * second / extent - 1000, 2000 * first / extent - 1000, 0};
}

}  // namespace

// Finds the value that 1000 plot units of height stand for, and the value at the floor. It is not
// a pure query: without a fixed scale it overwrites the area's stored span and start for axis 2
// with what it chose.
VerticalScale ChooseVerticalScale(int kind, int area, int rows, int sides) {
  const Space3DVariant* sv = Space3DOf(kind);
  VerticalScale vs;
  if (!sv) return vs;
  double m = 0;
  // The row count is clamped to the size of the side tables, so a caller may pass a larger or
  // negative one. Side 1 counts only when sides is 1 or 2.
  for (int r = 0; r < std::clamp(rows, 0, core::kSideRows); ++r) {
    m = std::max(m, Colour(0, r, sv->vertical));
    if (sides == 1 || sides == 2) m = std::max(m, Colour(1, r, sv->vertical));
  }
  // Without a positive value there is nothing to scale by, and 100 stands in.
  const double step = m > 0 ? PickScaleStep(m) : 100;
  auto& s = core::AreaScaleSettings;
  if (s.scaleFixed[area][2]) {
    // A fixed span of 0 or below cannot place anything: the step stands in.
    vs.scale = s.scaleSpan[area][2] > 0 ? s.scaleSpan[area][2] : step;
    // For kinds with offset_scaled a start of 500 and a scale of 80 give an offset of 40; for the
    // others the start is already in units of the value.
    vs.offset = sv->offset_scaled ? s.scaleStart[area][2] / 1000.0 * vs.scale : s.scaleStart[area][2];
  } else {
    vs = {step, 0};
    // Writing the automatic choice back keeps the stored settings equal to the scale in use.
    s.scaleSpan[area][2] = static_cast<float>(step);
    s.scaleStart[area][2] = 0;
  }
  return vs;
}

// Gathers the selected geometry's four angles and derives two more from them. The index is loaded
// once, so that all four come from the same slot; an index outside the table leaves the record at
// its defaults, and the derived angles are computed from those.
NormReadings ReadNormGeometry() {
  NormReadings g;
  const int r = core::SelectedGeometry.load();
  if (r >= 0 && r < static_cast<int>(core::kGeometrySlots)) {
    const auto& wg = core::SettingsBlock.WorkingGeometry;
    g.theta_in = wg.IncidenceTheta[r], g.phi_in = wg.IncidencePhi[r];
    g.theta_out = wg.DetectionTheta[r], g.phi_out = wg.DetectionPhi[r];
  }
  // The mirror direction of the light keeps its theta and turns phi by 180, wrapped back into a
  // single turn: phi 200 gives 20 and phi 0 gives 180.
  double phi_s = g.phi_in - 180;
  if (phi_s < 0) phi_s += 360;
  if (phi_s > 360) phi_s -= 360;
  auto unit = [](double theta, double phi) { return Direction(theta, phi, 1); };
  auto angle = [](const Point3& p, const Point3& q) {
    // Rounding can carry the product of two equal directions just past 1.
    return std::acos(std::clamp(p.x * q.x + p.y * q.y + p.z * q.z, -1.0, 1.0)) * 180 / kPlanePi;
  };
  const Point3 out = unit(g.theta_out, g.phi_out);
  // Light at theta 20, phi 0 and receiver at theta 50, phi 180 give an aspecular angle of 30 and
  // an in-out angle of 70. Both are unsigned.
  g.aspecular = angle(unit(g.theta_in, phi_s), out);
  g.in_out = angle(unit(g.theta_in, g.phi_in), out);
  return g;
}

int SurfaceRowLabelStep(int rows) {
  static constexpr int kSteps[][2] = {{25, 1},    {50, 2},     {200, 5},    {300, 10},   {500, 20},
                                      {2000, 50}, {3000, 100}, {5000, 200}, {10000, 500}};
  // The first limit that holds the row count wins, so the table must stay in ascending order. 25
  // rows label every row, 26 every second and 120 every fifth; beyond the last limit the step
  // stays at 500.
  for (const auto& st : kSteps)
    if (rows <= st[0]) return st[1];
  return 500;
}

ValueScale SurfaceScale(int area, int variant, int rows, int sides) {
  const std::vector<SpectralBand> bands = SpectralBands();
  // Starting from 0 means that negative values and missing data leave the maximum at 0. Both the
  // rows and the sides that count are searched, so two sides drawn together share one scale.
  double largest = 0;
  for (int side = 0; side < 2; ++side) {
    if (!SideCounts(side, sides)) continue;
    for (int r = 0; r < std::clamp(rows, 0, core::kSideRows); ++r)
      for (const SpectralBand& b : bands)
        largest = std::max(largest, SpectralQuantity(core::SideSpectra[side][r][b.slot], variant == 1));
  }
  return ResolveValueScale(area, 2, largest, variant == 1 ? ScaleStepTable[0] : 100, true);
}

// Counts the complete runs of `rows` rows before the first row whose L* is 0 on both sides. With
// 10 rows per run and the first empty row at index 35 the integer division gives 3, and the 5 left
// over are not drawn. An empty row inside the first run gives 0.
int Lab3DRowGroups(int rows) {
  if (rows <= 0) return 0;
  int end = rows;
  for (int j = 0; j < core::kSideRows; ++j)
    if (Colour(0, j, core::kSideL) == 0 && Colour(1, j, core::kSideL) == 0) {
      end = j;
      break;
    }
  return end / rows;
}

namespace {

void PaintColourSpace3D(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a, const Space3DVariant& sv) {
  const int area = a.area_index;
  const AreaProjector pixel(sv.view, area, w, h, 3600);
  auto line = [&](const Point3& p, const Point3& q) { pixel.Line(dc, p, q); };
  // Closes the outline by itself, so the first point is not repeated. The list must not be empty,
  // because the closing line dereferences the last point.
  auto path = [&](std::initializer_list<Point3> pts) {
    const Point3* prev = nullptr;
    for (const Point3& p : pts) {
      if (prev) line(*prev, p);
      prev = &p;
    }
    line(*prev, *pts.begin());
  };
  auto text = [&](const Point3& p, const char* t, gfx::Color c) {
    dc.SetTextColor(c);
    pixel.Text(dc, p, t);
  };
  // Has to come before the readout and the data, since both use its result. Calling it again while
  // drawing could write the settings a second time.
  const VerticalScale vs = ChooseVerticalScale(sv.kind, area, a.rows, a.sides);
  LabelFont(dc, 20);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  gfx::Point readout;
  // Not projected: the readout keeps to the top-left corner whatever the view.
  if (pixel.Flat(-1700, 1700, readout)) dc.TextOut(readout.x, readout.y, Format("SCALE:%4.1f", vs.scale));
  const double e = sv.half;
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(40, 40, 130)});
  // Both quantities of the Lab floor are signed, so its walls stand in the middle, on the planes x
  // = 0 and y = 0. The lines are 100 units apart and run from -1400 to 1400; the border at 1500 is
  // drawn with the outlines below.
  if (sv.floor == Space3DVariant::kLab) {
    for (int i = 1; i <= 29; ++i) {
      const double t = 100 * i - 1500;
      line({t, -e, 0}, {t, e, 0});
      line({-e, t, 0}, {e, t, 0});
      line({0, t, 0}, {0, t, 2000});
      line({t, 0, 0}, {t, 0, 2000});
    }
    for (int i = 1; i <= 19; ++i) {
      const double z = 100 * i;
      line({0, -e, z}, {0, e, z});
      line({-e, 0, z}, {e, 0, z});
    }
  } else {
    // These floors have their origin in a corner, so the walls stand at the far edges x = e and y
    // = e. Steps of 50 units from -950 to 950 divide each side into 40 parts.
    for (int i = 1; i <= 39; ++i) {
      const double t = 50 * i - 1000, z = 50 * i;
      line({t, -e, 0}, {t, e, 0});
      line({-e, t, 0}, {e, t, 0});
      line({e, t, 0}, {e, t, 2000});
      line({t, e, 0}, {t, e, 2000});
      line({e, -e, z}, {e, e, z});
      line({-e, e, z}, {e, e, z});
    }
  }
  // The outlines and axes follow the grid so that they cover it where lines coincide.
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(50, 200, 200)});
  path({{-e, -e, 0}, {-e, e, 0}, {e, e, 0}, {e, -e, 0}});
  if (sv.floor == Space3DVariant::kLab) {
    path({{0, -e, 0}, {0, -e, 2000}, {0, e, 2000}, {0, e, 0}});
    path({{-e, 0, 0}, {-e, 0, 2000}, {e, 0, 2000}, {e, 0, 0}});
    line({-e, 0, 0}, {e, 0, 0});
    line({0, -e, 0}, {0, e, 0});
    line({0, 0, 0}, {0, 0, 2000});
  } else {
    path({{e, e, 0}, {e, e, 2000}, {-e, e, 2000}, {-e, e, 0}});
    path({{e, e, 0}, {e, e, 2000}, {e, -e, 2000}, {e, -e, 0}});
    line({-e, 0, 0}, {e, 0, 0});
    line({0, -e, 0}, {0, e, 0});
    line({e, 0, 0}, {e, 0, 2000});
    line({0, e, 0}, {0, e, 2000});
  }
  LabelFont(dc, 14);
  dc.SelectPen({gfx::PS_SOLID, 1, kWhite});
  line({0, 0, 2300}, {0, 0, 2150});
  line({0, 0, 2300}, {22, -22, 2250});
  line({0, 0, 2300}, {-22, 22, 2250});
  text({0, 0, 2450}, sv.labels[4], gfx::RGB(210, 210, 210));
  // Exactly one of sx and sy is nonzero, and along tests sy to choose the axis. For the second
  // arrow along(1800, 30) is (30, -1800, 0).
  struct Arrow {
    double sx, sy;  // direction along y (sy) or x (sx)
    gfx::Color pen, label;
  } const arrows[] = {{0, 1, gfx::RGB(255, 0, 0), gfx::RGB(210, 50, 50)},
                      {0, -1, gfx::RGB(0, 255, 0), gfx::RGB(50, 210, 50)},
                      {1, 0, gfx::RGB(255, 255, 0), gfx::RGB(210, 210, 50)},
                      {-1, 0, gfx::RGB(0, 100, 255), gfx::RGB(30, 150, 250)}};
  for (int k = 0; k < 4; ++k) {
    const Arrow& ar = arrows[k];
    auto along = [&](double d, double across) -> Point3 {
      return ar.sy != 0 ? Point3{across, ar.sy * d, 0} : Point3{ar.sx * d, across, 0};
    };
    dc.SelectPen({gfx::PS_SOLID, 1, ar.pen});
    line(along(sv.tip, 0), along(sv.shaft_end, 0));
    line(along(sv.tip, 0), along(sv.head, 30));
    line(along(sv.tip, 0), along(sv.head, -30));
    text(along(sv.label_at, 0), sv.labels[k], ar.label);
  }
  if (sv.floor != Space3DVariant::kLab) {
    dc.SelectPen({gfx::PS_SOLID, 1, kWhite});
    const LocusLine& locus = SpectrumLocus(sv.floor == Space3DVariant::kYxy ? 1 : 0);
    auto at = [&](int i) {
      const LocusPoint& q = locus[i];
      if (sv.floor == Space3DVariant::kYxy) return FloorPoint(sv, q.x, q.y);
      // Converts x, y to u', v' by the CIE 1976 formulas, with z written as 1 - x - y. For x = y =
      // 1/3 the divisor is 6.333, which gives u' = 0.2105 and v' = 0.4737.
      const double d = q.x + 15 * q.y + 3 * (1 - q.x - q.y);
      return FloorPoint(sv, 4 * q.x / d, 9 * q.y / d);
    };
    for (int i = 0; i + 1 < kLocusPoints; ++i) line(at(i), at(i + 1));
    // Joins the two ends of the spectrum with a straight line, which closes the outline.
    line(at(0), at(kLocusPoints - 1));
  }
  if (a.rows <= 0) return;
  // Position of one measured row. On the Lab floor b* runs along x and a* along y at 10 units per
  // unit, so b* = 50 lies at 500 and the edge of 1500 stands for 150.
  auto point = [&](int side, int r) {
    Point3 p{};
    if (sv.floor == Space3DVariant::kLab)
      p = {1000 * Colour(side, r, core::kSideB) / 100, 1000 * Colour(side, r, core::kSideA) / 100, 0};
    else if (sv.floor == Space3DVariant::kLuv)
      p = FloorPoint(sv, Colour(side, r, core::kSideU), Colour(side, r, core::kSideV));
    else
      p = FloorPoint(sv, Colour(side, r, core::kSideSmallX), Colour(side, r, core::kSideSmallY));
    // The scale spans 1000 units while the box is 2000 high, so the top is the offset plus twice
    // the scale: with scale 50 and offset 0, L* = 100 reaches it.
    p.z = 1000 * (Colour(side, r, sv.vertical) - vs.offset) / vs.scale;
    return p;
  };
  // Only the Lab picture can show several runs of rows stored one after another; the other spaces
  // draw the first run.
  const int groups = sv.floor == Space3DVariant::kLab ? Lab3DRowGroups(a.rows) : 1;
  const int selected = SelectedRow(a.rows);
  for (int side = 0; side < 2; ++side) {
    // A zero in the first row's data_value stands for a side without data, and the whole side is
    // then skipped.
    if (!SideDrawn(side, a.sides) || Colour(side, 0, sv.data_value) == 0) continue;
    const SideStyle& st = kSideStyles[side];
    for (int g = 0; g < groups; ++g) {
      const int first = g * a.rows;
      dc.SelectPen({gfx::PS_SOLID, 1, st.line});
      dc.SelectBrush(gfx::Brush::Solid(st.dot));
      // The line stops at the last row of its run, so separate runs are never joined. A single row
      // gives no line, only its dot.
      for (int r = first; r + 1 < first + a.rows; ++r) line(point(side, r), point(side, r + 1));
      for (int r = first; r < first + a.rows; ++r) {
        gfx::Point px;
        if (pixel(point(side, r), px)) Dot(dc, px, 4);
      }
      gfx::Point px;
      // The selected row is marked once in each run, after all its lines and dots, so that the
      // larger dot stays visible. A negative selection means that there is none.
      if (selected >= 0 && pixel(point(side, first + selected), px)) {
        dc.SelectPen({gfx::PS_SOLID, 1, kWhite});
        dc.SelectBrush(gfx::Brush::Solid(st.mark));
        Dot(dc, px, 6);
      }
    }
  }
}

// --- spectral surfaces (kinds 8, 16)

void PaintSpectralSurface(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  // The surface fills a box from 0 to 3000 on each axis: rows along x, wavelengths along y and the
  // value along z. Kind 16 uses a logarithmic height and the other kind a linear one; the grid and
  // the mesh are otherwise shared.
  const int area = a.area_index, slot = ViewSlotOfKind(a.kind);
  const bool log = a.kind == 16;
  const bool ks = core::GonioGraphSettings.valueVariant[area] == 1;
  const std::vector<SpectralBand> bands = SpectralBands();
  // n - 1 divides the wavelength axis below, so at least two bands are needed.
  const int n = static_cast<int>(bands.size());
  const AreaProjector view(slot, area, w, h, 5200);
  auto line = [&](const Point3& p, const Point3& q) { view.Line(dc, p, q); };
  auto text = [&](const Point3& p, const std::string& t) { view.Text(dc, p, t); };
  // Only the scale of the active height mode is computed; the other record keeps its defaults and
  // must not be read.
  const ValueScale vs = log ? ValueScale{} : SurfaceScale(area, ks ? 1 : 0, a.rows, a.sides);
  const DecadeRange dec = log ? ChooseLogSpectralDecades(ks ? 1 : 0, a.rows, a.sides) : DecadeRange{};
  const int decades = dec.top - dec.bottom;
  LabelFont(dc, 14);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  gfx::Point caption;
  if (view.Flat(-2400, 2400, caption))
    dc.TextOut(caption.x, caption.y, Format("SCALE:%4.1f", log ? static_cast<double>(decades) : vs.span));
  LabelFont(dc, 12);
  dc.SetTextColor(gfx::RGB(150, 200, 200));
  const gfx::Pen plain{gfx::PS_SOLID, 1, gfx::RGB(40, 40, 130)}, labelled{gfx::PS_SOLID, 1, gfx::RGB(0, 100, 255)};
  dc.SelectPen(plain);
  // Spreads the rows evenly over the axis: of 31 rows, index 10 lies at 1000. The test avoids
  // dividing by zero when there is a single row, which then lies at 0.
  auto row_at = [&](int r) { return a.rows > 1 ? r * 3000.0 / (a.rows - 1) : 0.0; };
  const int step = SurfaceRowLabelStep(a.rows);
  for (int r = 0; r < a.rows; ++r) {
    // Rows without a label get no grid line either. Numbers count from 1, so a step of 5 marks
    // rows 5, 10, 15 and so on.
    if ((r + 1) % step != 0) continue;
    const double ar = row_at(r);
    text({ar - 30, 3150, -35}, Format("%d", r + 1));
    line({ar, 0, 0}, {ar, 3000, 0});
    line({ar, 0, 0}, {ar, 0, 3000});
  }
  // The longest wavelength stands next to the row axis.
  auto band_at = [&](int k) { return (n - 1 - k) * 3000.0 / (n - 1); };
  // d counts from the row axis outwards, the reverse of the band order, so band n - 1 - d stands
  // at the same place that band_at gives it. If the bands ran from 400 to 700 nm, d = 0 would be
  // 700.
  for (int d = 0; d < n; ++d) {
    const double b = d * 3000.0 / (n - 1);
    const int nm = bands[n - 1 - d].nm;
    if (nm % 100 == 0) {
      text({3100, b + 50, -35}, Format("%3dnm", nm));
      dc.SelectPen(labelled);
    } else {
      dc.SelectPen(plain);
    }
    line({0, b, 0}, {3000, b, 0});
    line({0, b, 0}, {0, b, 3000});
  }
  // Draws one height on both walls with whichever pen is selected, so the caller chooses the
  // colour first.
  auto height_line = [&](double c) {
    line({0, 0, c}, {0, 3000, c});
    line({0, 0, c}, {3000, 0, c});
  };
  if (log) {
    for (double v : DecadeLines(decades)) height_line(3000 * v);
  } else {
    // Twenty divisions of 150 units, with every fifth line labelled and brighter. A span of 200
    // puts the labels 0, 50, 100, 150 and 200 on the axis.
    for (int k = 0; k <= 20; ++k) {
      const double c = k * 3000.0 / 20;
      if (k % 5 == 0) {
        // The labels read from 0 whatever the start.
        text({-200, 3300, c + 50}, Format("%4.1f", k * vs.span / 20));
        dc.SelectPen(labelled);
      } else {
        dc.SelectPen(plain);
      }
      height_line(c);
    }
  }
  dc.SelectPen({gfx::PS_SOLID, 1, log ? gfx::RGB(50, 200, 200) : gfx::RGB(30, 180, 180)});
  line({0, 0, 0}, {0, 3000, 0});
  line({0, 3000, 0}, {3000, 3000, 0});
  line({3000, 3000, 0}, {3000, 0, 0});
  line({3000, 0, 0}, {0, 0, 0});
  line({0, 0, 0}, {0, 0, 3000});
  line({0, 0, 3000}, {0, 3000, 3000});
  line({0, 3000, 3000}, {0, 3000, 0});
  line({0, 0, 3000}, {3000, 0, 3000});
  line({3000, 0, 3000}, {3000, 0, 0});
  if (a.rows <= 0) return;
  // Turns a stored reading into plot height. On the linear scale a quantity of 50 with start 0 and
  // span 200 lies at 750. On the log scale with decades from -2 to 2 each decade takes 750 units,
  // so 10 lies at 2250. Reading and quantity must both be positive before log10 is taken, which
  // keeps infinity and NaN away from the projector.
  auto height = [&](double r) {
    if (log) {
      const double v = LogQuantity(r, ks);
      return (r > 0 && v > 0 ? std::log10(v) - dec.bottom : -dec.bottom) * 3000.0 / decades;
    }
    return (SpectralQuantity(r, ks) - vs.start) * 3000 / vs.span;
  };
  // k counts the chosen bands, not the columns of the spectrum; slot leads from one to the other.
  auto value = [&](int side, int r, int k) { return height(core::SideSpectra[side][r][bands[k].slot]); };
  const gfx::Color surface[2] = {log ? gfx::RGB(255, 255, 0) : gfx::RGB(180, 180, 0),
                                 log ? gfx::RGB(50, 200, 200) : gfx::RGB(30, 180, 180)};
  const gfx::Color thick[2] = {gfx::RGB(255, 255, 0), gfx::RGB(0, 255, 255)};
  auto drawn = [&](int side) { return SideDrawn(side, a.sides) && core::SideHoldsData(side); };
  // First pass of the mesh: one line per wavelength across the rows. It covers both sides before
  // the second pass starts, so the thick curve of the selected row is laid over all of it.
  for (int side = 0; side < 2; ++side) {
    if (!drawn(side)) continue;
    dc.SelectPen({gfx::PS_SOLID, 1, surface[side]});
    for (int k = 0; k < n; ++k)
      for (int r = 0; r + 1 < a.rows; ++r)
        line({row_at(r), band_at(k), value(side, r, k)}, {row_at(r + 1), band_at(k), value(side, r + 1, k)});
  }
  const int selected = SelectedRow(a.rows);
  for (int side = 0; side < 2; ++side) {
    if (!drawn(side)) continue;
    for (int k = 0; k + 1 < n; ++k)
      for (int r = 0; r < a.rows; ++r) {
        // In this pass each row is a curve along the wavelengths. The pen changes per segment
        // because the row loop is the inner one.
        dc.SelectPen(r == selected ? gfx::Pen{gfx::PS_SOLID, 3, thick[side]}
                                   : gfx::Pen{gfx::PS_SOLID, 1, surface[side]});
        line({row_at(r), band_at(k), value(side, r, k)}, {row_at(r), band_at(k + 1), value(side, r, k + 1)});
      }
  }
}

// --- measuring geometries (kinds 9, 10)

struct Readout {
  // v is the height on the unprojected picture in plot units, with positive values above the
  // centre.
  double v;
  std::string text;
  gfx::Color colour;
};

void DrawReadouts(gfx::Canvas& dc, const AreaProjector& view, const std::vector<Readout>& lines) {
  for (const Readout& r : lines) {
    gfx::Point p;
    if (!view.Flat(-1600, r.v, p)) continue;
    dc.SetTextColor(r.colour);
    dc.TextOut(p.x, p.y, r.text);
  }
}

// A circle of 180 chords of 2 degrees through the points `at(angle in radians)`.
template <class F>
void Chords(gfx::Canvas& dc, const AreaProjector& view, int from, int to, F at) {
  // j counts steps of 2 degrees: 0 to 180 is a full circle and 0 to 90 a half. The angle reaches
  // `at` in radians, already converted.
  for (int j = from; j < to; ++j) view.Line(dc, at(Rad(2 * j)), at(Rad(2 * (j + 1))));
}

const gfx::Color kFramePen = gfx::RGB(110, 110, 110), kGeometryGrid = gfx::RGB(40, 40, 130),
                 kAxisPen = gfx::RGB(50, 200, 200), kGreen = gfx::RGB(0, 255, 0), kYellow = gfx::RGB(255, 255, 0);
const gfx::Color kVariationText = gfx::RGB(240, 240, 240), kIncidenceText = gfx::RGB(150, 240, 150),
                 kDetectionText = gfx::RGB(240, 70, 70), kAngleText = gfx::RGB(240, 240, 70),
                 kConversionText = gfx::RGB(200, 200, 200);

// The dot takes the pen and brush that are selected, so the caller sets both first. An end that
// cannot be projected gives neither line nor dot.
void DirectionDot(gfx::Canvas& dc, const AreaProjector& view, const Point3& tip) {
  view.Line(dc, {0, 0, 0}, tip);
  gfx::Point px;
  if (view(tip, px)) Dot(dc, px, 3);
}

void PaintMeasureNorm(gfx::Canvas& dc, const AreaProjector& view) {
  // Read once, so the printed angles and the rays drawn further down describe the same geometry.
  const NormReadings g = ReadNormGeometry();
  auto pen = [&](gfx::Color c, int width = 1) { dc.SelectPen({gfx::PS_SOLID, width, c}); };
  DrawReadouts(dc, view,
               {{1370, Format("Variation:No.%d", core::ActiveGeometry.load() + 1), kVariationText},
                {1290, Format("Theta in :%6.1f", g.theta_in), kIncidenceText},
                {1210, Format("Phai  in :%6.1f", g.phi_in), kIncidenceText},
                {1130, Format("Theta out:%6.1f", g.theta_out), kDetectionText},
                {1050, Format("Phai  out:%6.1f", g.phi_out), kDetectionText},
                {970, Format("Aspeculer:%6.1f", g.aspecular), kAngleText},
                {890, Format("In -- Out:%6.1f", g.in_out), kAngleText}});
  auto line = [&](const Point3& p, const Point3& q) { view.Line(dc, p, q); };
  auto loop = [&](std::initializer_list<Point3> pts) {
    const Point3* prev = nullptr;
    for (const Point3& p : pts) {
      if (prev) line(*prev, p);
      prev = &p;
    }
    line(*prev, *pts.begin());
  };
  pen(kFramePen);
  loop({{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}});
  loop({{0, -1000, 0}, {0, -1000, 1000}, {0, 1000, 1000}, {0, 1000, 0}});
  loop({{-1000, 0, 0}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, 0}});
  pen(kGeometryGrid);
  for (int k = 0; k <= 35; ++k) line({1000 * std::cos(Rad(10 * k)), 1000 * std::sin(Rad(10 * k)), 0}, {0, 0, 0});
  // 10 * k is the elevation above the sample plane. k from 1 to 18 therefore covers the upper half
  // of both upright planes, and k from 19 to 35 the lower half, which gets a darker pen.
  auto vertical_radii = [&](int from, int to) {
    for (int k = from; k <= to; ++k) {
      const double c = 1000 * std::cos(Rad(10 * k)), sn = 1000 * std::sin(Rad(10 * k));
      line({c, 0, sn}, {0, 0, 0});
      line({0, c, sn}, {0, 0, 0});
    }
  };
  vertical_radii(1, 18);
  pen(gfx::RGB(10, 10, 100));
  vertical_radii(19, 35);
  for (int r = 100; r <= 1000; r += 100) {
    pen(r == 1000 ? kAxisPen : kGeometryGrid);
    Chords(dc, view, 0, 180, [&](double a) { return Point3{r * std::cos(a), r * std::sin(a), 0}; });
    // from and to count 2-degree steps, so 90 is the horizontal. Drawing the halves separately
    // lets the pen change between them, which only shows on the outermost ring.
    auto halves = [&](int from, int to) {
      for (int j = from; j < to; ++j) {
        const double a0 = Rad(2 * j), a1 = Rad(2 * (j + 1));
        line({r * std::cos(a0), 0, r * std::sin(a0)}, {r * std::cos(a1), 0, r * std::sin(a1)});
        line({0, r * std::cos(a0), r * std::sin(a0)}, {0, r * std::cos(a1), r * std::sin(a1)});
      }
    };
    halves(0, 90);
    pen(r == 1000 ? kFramePen : kGeometryGrid);
    halves(90, 180);
  }
  pen(kAxisPen);
  line({-1000, 0, 0}, {1000, 0, 0});
  line({0, -1000, 0}, {0, 1000, 0});
  line({0, 0, 0}, {0, 0, 1000});
  pen(gfx::RGB(255, 0, 0), 2);
  line({1300, 0, 0}, {1150, 0, 0});
  line({1300, 0, 0}, {1250, 30, 0});
  line({1300, 0, 0}, {1250, -30, 0});
  // One ray with its trace on the sample plane. The lengths 1100, 1200 and 1300 differ so that the
  // end dots stay apart when two directions coincide, as when the receiver stands in the mirror
  // direction.
  struct Ray {
    double theta, phi, length;
    gfx::Color colour;
    int width;
    gfx::Color azimuth;
    int azimuth_width;
  } const rays[] = {{g.theta_in, g.phi_in + 180, 1100, kWhite, 1, kFramePen, 1},
                    {g.theta_in, g.phi_in, 1200, kGreen, 2, gfx::RGB(10, 120, 10), 1},
                    {g.theta_out, g.phi_out, 1300, kYellow, 2, gfx::RGB(120, 0, 0), 3}};
  // Twice: the second pass lays the directions over the azimuth lines.
  for (int pass = 0; pass < 2; ++pass)
    for (const Ray& ray : rays) {
      pen(ray.colour, ray.width);
      dc.SelectBrush(gfx::Brush::Solid(ray.colour));
      DirectionDot(dc, view, Direction(ray.theta, ray.phi, ray.length));
      if (pass == 1) continue;
      pen(ray.azimuth, ray.azimuth_width);
      line({0, 0, 0}, {1000 * std::cos(Rad(ray.phi)), 1000 * std::sin(Rad(ray.phi)), 0});
    }
}

void PaintMeasureRudu(gfx::Canvas& dc, const AreaProjector& view) {
  // The picture is built from these four angles alone. The trace record only supplies the figures
  // in the text, so the two agree only while the trace belongs to the same target angles.
  const double* setting = core::GonioMachineState.TargetAngles;
  const double ti = setting[0], tr = setting[1], tilt = setting[2], rot = setting[3];
  const core::GonioConversionTraceRecord& t = core::GonioConversionTrace;
  DrawReadouts(
      dc, view,
      {{-850, Format("Variation:No.%d", core::ActiveGeometry.load() + 1), kVariationText},
       {-930, Format("Illuminant \u03b8:%6.1f", ti), kIncidenceText},
       {-1010, Format("Receave    \u03b8:%6.1f", tr), kIncidenceText},
       {-1090, Format("Tilt         :%6.1f", 0.0 - tilt), kDetectionText},  // no "-0.0"
       {-1170, Format("Rotate       :%6.1f", rot), kDetectionText},
       {-1250, Format("Aspeculer    :%6.1f", tr - ti), kAngleText},
       {-1330,
        Format("Thi:%6.1f  Phi:%6.1f  Tho:%6.1f  Pho:%6.1f", t.IncidenceElevation, t.IncidenceAzimuth,
               t.DetectionElevation, t.DetectionAzimuth),
        kConversionText},
       {1350, Format(" xi:%6.3f   yi:%6.3f   zi:%6.3f", t.Incidence[0], t.Incidence[1], t.Incidence[2]),
        kConversionText},
       {1270, Format(" xd:%6.3f   yd:%6.3f   zd:%6.3f", t.Detection[0], t.Detection[1], t.Detection[2]),
        kConversionText},
       {1190, Format("  A:%6.3f    B:%6.3f    G:%6.3f", t.PlaneNormal[0], t.PlaneNormal[1], t.C), kConversionText},
       {1110, Format("  D:%6.1f    T:%6.1f    S:%6.1f", t.Separation, t.Tilt, t.Slope), kConversionText},
       {1030, Format("  E:%6.1f    O:%6.1f", t.Rotation, t.AlphaIncidence), kConversionText}});
  auto pen = [&](gfx::Color c, int width = 1) { dc.SelectPen({gfx::PS_SOLID, width, c}); };
  auto line = [&](const Point3& p, const Point3& q) { view.Line(dc, p, q); };
  // The plate's own frame (plate in x = 0, normal +x) into the instrument's.
  auto R = [&](double x, double y, double z) {
    // Tilts about y first, then turns about z, so that the tilt axis follows the turned plate.
    // With tilt 30 and tr 90 the normal (1000, 0, 0) becomes (866, 0, 500) and then (0, -866,
    // 500).
    const double x1 = x * std::cos(Rad(tilt)) - z * std::sin(Rad(tilt)),
                 z1 = x * std::sin(Rad(tilt)) + z * std::cos(Rad(tilt));
    return Point3{x1 * std::cos(Rad(tr)) + y * std::sin(Rad(tr)), -x1 * std::sin(Rad(tr)) + y * std::cos(Rad(tr)), z1};
  };
  for (int k = 0; k <= 17; ++k) {
    pen(k == 0 || k == 9 ? kFramePen : kGeometryGrid);
    const double c = 1000 * std::cos(Rad(10 * k)), sn = 1000 * std::sin(Rad(10 * k));
    line({c, sn, 0}, {-c, -sn, 0});
  }
  for (int r = 100; r <= 1000; r += 100) {
    pen(r == 1000 ? kFramePen : kGeometryGrid);
    Chords(dc, view, 0, 180, [&](double a) { return Point3{r * std::cos(a), r * std::sin(a), 0}; });
  }
  // An upright disc through the vertical axis, turned by tr but not tilted. Once the plate tilts,
  // the angle between its normal and the horizontal can be read against this disc.
  const double ctr = std::cos(Rad(tr)), str = std::sin(Rad(tr));
  for (int k = 0; k <= 17; ++k) {
    pen(k == 0 || k == 9 ? kFramePen : kGeometryGrid);
    const Point3 p{1000 * ctr * std::sin(Rad(10 * k)), -1000 * str * std::sin(Rad(10 * k)),
                   1000 * std::cos(Rad(10 * k))};
    line(p, {-p.x, -p.y, -p.z});
  }
  for (int r = 100; r <= 1000; r += 100) {
    pen(r == 1000 ? kFramePen : kGeometryGrid);
    Chords(dc, view, 0, 180, [&](double a) {
      return Point3{r * ctr * std::cos(a), -r * str * std::cos(a), r * std::sin(a)};
    });
  }
  for (int k = 1; k <= 19; ++k) {
    pen(k == 10 ? kAxisPen : kGeometryGrid);
    const double c = 1000 - 100 * k;
    line(R(0, c, 1000), R(0, c, -1000));
    line(R(0, 1000, c), R(0, -1000, c));
  }
  pen(kAxisPen);
  line(R(0, 1000, 1000), R(0, 1000, -1000));
  line(R(0, 1000, -1000), R(0, -1000, -1000));
  line(R(0, -1000, -1000), R(0, -1000, 1000));
  line(R(0, -1000, 1000), R(0, 1000, 1000));
  for (int k = 0; k <= 35; ++k) {
    // Subtracting rot turns the whole fan within the plate's own plane, so the red arrow at k = 0
    // shows the rotation. Passing the ends through R then gives the fan the plate's tilt and turn.
    const double b = Rad(10 * k - rot);
    if (k == 0)
      pen(gfx::RGB(255, 0, 0), 2);
    else if (k == 9 || k == 18)
      pen(kAxisPen);
    else if (k == 27)
      pen(gfx::RGB(120, 120, 120), 10);
    else
      pen(kGeometryGrid);
    const Point3 end = R(0, 1000 * std::cos(b), 1000 * std::sin(b));
    line({0, 0, 0}, end);
    // The thin dark line has to follow the wide grey one, which would otherwise cover it.
    if (k == 27) {
      pen(gfx::RGB(20, 20, 20));
      line({0, 0, 0}, end);
    }
    // The arrowhead relies on the red pen still being selected from the branch above. 0.07 radians
    // is about 4 degrees to either side.
    if (k == 0) {
      line(end, R(0, 900 * std::cos(b + 0.07), 900 * std::sin(b + 0.07)));
      line(end, R(0, 900 * std::cos(b - 0.07), 900 * std::sin(b - 0.07)));
    }
  }
  for (int r = 100; r <= 1000; r += 100) {
    pen(r == 1000 ? kAxisPen : kGeometryGrid);
    Chords(dc, view, 0, 180, [&](double a) { return R(0, r * std::cos(a), r * std::sin(a)); });
  }
  pen(kAxisPen);
  dc.SelectBrush(gfx::Brush::Solid(kWhite));
  DirectionDot(dc, view, R(1000, 0, 0));
  pen(kGreen, 2);
  dc.SelectBrush(gfx::Brush::Solid(kGreen));
  // The receiver is fixed along +x and angles run clockwise from it, hence the minus on y. With ti
  // = 30 and tr = 20 the plate normal lies at 20 degrees, the light at 50 and the untilted mirror
  // ray at -10, where y is +243.
  DirectionDot(dc, view, {1300 * std::cos(Rad(ti + tr)), -1300 * std::sin(Rad(ti + tr)), 0});
  pen(gfx::RGB(170, 170, 170));
  DirectionDot(dc, view, {1400 * std::cos(Rad(tr - ti)), -1400 * std::sin(Rad(tr - ti)), 0});
  pen(kWhite);
  // Lifts the mirror ray by twice the tilt and shortens its horizontal part to match, so the
  // length stays 1400. The green brush is still selected, so this dot and the grey ray's are
  // filled with the light's colour.
  DirectionDot(dc, view,
               {1400 * std::cos(Rad(2 * tilt)) * std::cos(Rad(tr - ti)),
                -1400 * std::cos(Rad(2 * tilt)) * std::sin(Rad(tr - ti)), 1400 * std::sin(Rad(2 * tilt))});
  pen(kYellow, 2);
  line({0, 0, 0}, {1500, 0, 0});
  line({1500, 0, 0}, {1440, 25, 0});
  line({1440, 25, 0}, {1500, 0, 0});
  line({1500, 0, 0}, {1440, -25, 0});
}

void PaintMeasureGeometry(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const AreaProjector view(ViewSlotOfKind(a.kind), a.area_index, w, h, 2800);
  // The font must be selected before the branch, because both painters write their readouts first
  // and do not choose one themselves.
  LabelFont(dc, 12);
  if (a.kind == 9)
    PaintMeasureNorm(dc, view);
  else
    PaintMeasureRudu(dc, view);
}

}  // namespace

void PaintView3DFamily(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  // The colour spaces are recognised by their table and the others by number. Any kind not named
  // here ends up in PaintView3D, so a new kind needs its own branch or table row.
  if (const Space3DVariant* sv = Space3DOf(a.kind))
    PaintColourSpace3D(dc, w, h, a, *sv);
  else if (a.kind == 8 || a.kind == 16)
    PaintSpectralSurface(dc, w, h, a);
  else if (a.kind == 9 || a.kind == 10)
    PaintMeasureGeometry(dc, w, h, a);
  else
    PaintView3D(dc, w, h, a);
}

}  // namespace gui::gonio
