/*
 * Draws a target's colour tolerances as wireframe bodies in a cube of half-side 1000, where x
 * carries b*, y carries a* and z carries L*. A chart scale is picked from the record's limits, and
 * 1000 units then stand for that scale, so each limit is multiplied by 1000 / scale before it is
 * drawn. Every line passes through one pen, which projects chart points with the shared 3D view
 * state and then maps them to pixels by the page or the plot rectangle. The full chart draws
 * labels, frame and bodies in that order, while a second entry point adds bodies alone at a scale
 * given by the caller. The colour table at the end uses neither pen nor projection.
 */
#include "gui/graphs/tolerance_solids.h"

#include <algorithm>
#include <cmath>

#include "core/colour/audi2000.h"
#include "core/colour/delta_e.h"
#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

// Must stay in rising order: ToleranceChartScale looks for the pair of neighbours that encloses
// the largest limit and returns the upper one.
constexpr float kChartScaleSteps[] = {0.0f, 0.1f, 0.25f, 0.5f, 1.0f, 2.5f, 5.0f, 10.0f, 20.0f, 25.0f, 50.0f, 100.0f};

// Keeps the pen's place in chart space: a point that cannot be shown breaks the line.
class ChartPen {
 public:
  ChartPen(gfx::Canvas& dc, const gfx::Rect& rect, const ToleranceSolidMapping& mapping)
      : dc_(dc), rect_(rect), mapping_(mapping), view_(core::View3DState) {}

  void Select(gfx::Color colour) { dc_.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour}); }

  // Remembers whether the start point could be shown, so that a following LineTo knows if the
  // canvas position is valid.
  void MoveTo(double x, double y, double z) {
    gfx::Point p;
    shown_ = Pixel(x, y, z, p);
    if (shown_) dc_.MoveTo(p.x, p.y);
  }
  // Draws only when both ends can be shown. When the line comes back into view after a hidden
  // point, the canvas position is moved there without drawing, so no stroke crosses the gap.
  void LineTo(double x, double y, double z) {
    gfx::Point p;
    const bool shown = Pixel(x, y, z, p);
    if (shown && shown_)
      dc_.LineTo(p.x, p.y);
    else if (shown)
      dc_.MoveTo(p.x, p.y);
    shown_ = shown;
  }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    MoveTo(x0, y0, z0);
    LineTo(x1, y1, z1);
  }
  // The plane point (u, v) without projection.
  bool PlanePixel(double u, double v, gfx::Point& p) const {
    // A page mapping takes precedence; the rectangle and the ranges of the mapping are then not
    // used.
    if (mapping_.page) return PlacePagePoint(*mapping_.page, u, v, p);
    MapToPlotRect(rect_, mapping_.range_x, mapping_.range_y, 1, -1, mapping_.origin_x, mapping_.origin_y,
                  mapping_.aspect_mode, u, v);
    return ToPixel(u + rect_.left, v + rect_.top, p);
  }

 private:
  bool Pixel(double x, double y, double z, gfx::Point& p) const {
    double u = 0, v = 0, depth = 0;
    ProjectPoint(view_, x, y, z, u, v, depth);
    // A point whose depth reaches 95 percent of the viewer distance is not projected to a pixel:
    // at a distance of 1000, depth 949 is still drawn and 950 breaks the line.
    if (depth >= 0.95 * view_.viewerDistance) return false;
    return PlanePixel(u, v, p);
  }

  gfx::Canvas& dc_;
  gfx::Rect rect_;
  ToleranceSolidMapping mapping_;
  // A reference to the shared view state, not a copy, so a changed view takes effect from the next
  // point on.
  const core::View3DStateRecord& view_;
  bool shown_ = false;
};

// Converts a step of 4 degrees to radians; step 90 is the full turn, which closes the curves of
// DrawCurves.
double Radians4(int k) { return 2.0 * kGraphPi / 360.0 * (4.0 * k); }

// A closed curve of 90 segments for each of up to three point functions, drawn segment by
// segment in turn.
template <class... Curves>
void DrawCurves(ChartPen& pen, const Curves&... curves) {
  for (int k = 0; k < 90; ++k) {
    const double a = Radians4(k), b = Radians4(k + 1);
    auto segment = [&](const auto& curve) {
      const auto p = curve(a), q = curve(b);
      // Each segment sets its own start, so the curves can take turns on one pen, and a hidden
      // point costs only the segments that touch it.
      pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
    };
    (segment(curves), ...);
  }
}

using P3 = std::array<double, 3>;

// Needs at least one point, since the first is read unconditionally and is also the end of the
// closing line.
void ClosedPath(ChartPen& pen, std::initializer_list<P3> points) {
  const P3& first = *points.begin();
  pen.MoveTo(first[0], first[1], first[2]);
  for (auto it = points.begin() + 1; it != points.end(); ++it) pen.LineTo((*it)[0], (*it)[1], (*it)[2]);
  pen.LineTo(first[0], first[1], first[2]);
}

// Nothing is sorted by depth: what is drawn later covers what came before. The order therefore
// runs from the dim grid over the hue plane to the bright outlines, axes and arrows.
void DrawFrameAndAxes(ChartPen& pen, double hue_a, double hue_b) {
  pen.Select(gfx::RGB(40, 40, 130));
  for (int k = 1; k <= 39; ++k) {
    // Runs from -950 to 950 in steps of 50; the edges at -1000 and 1000 are left to the outlines
    // drawn below.
    const double c = 50.0 * k - 1000.0;
    pen.Line(c, -1000, 0, c, 1000, 0);
    pen.Line(-1000, c, 0, 1000, c, 0);
    pen.Line(0, c, -1000, 0, c, 1000);
    pen.Line(0, -1000, c, 0, 1000, c);
    pen.Line(c, 0, -1000, c, 0, 1000);
    pen.Line(-1000, 0, c, 1000, 0, c);
  }
  // The target's hue plane meets the square of half-side 1000 at (q, p).
  double p = 0, q = 0;
  // Dividing by the larger component puts the point on the edge of the square: a* 30 and b* -60
  // give p = 500 and q = -1000. If either component is 0, both stay 0 and no hue plane is drawn;
  // for a single 0 it would coincide with one of the grid planes.
  if (hue_a != 0 && hue_b != 0) {
    const double m = std::max(std::fabs(hue_a), std::fabs(hue_b));
    p = 1000.0 * hue_a / m;
    q = 1000.0 * hue_b / m;
  }
  if (p != 0 && q != 0) {
    pen.Select(gfx::RGB(30, 80, 30));
    for (int k = 1; k <= 19; ++k) {
      // Level lines run from -900 to 900, and e from -0.9 to 0.9 spreads the upright lines across
      // the plane; k = 10 gives the one through the centre.
      const double z = 100.0 * k - 1000.0, e = (k - 10) / 10.0;
      pen.Line(q, p, z, -q, -p, z);
      pen.Line(e * q, e * p, 1000, e * q, e * p, -1000);
    }
    pen.Select(gfx::RGB(150, 150, 0));
    ClosedPath(pen, {{q, p, -1000}, {-q, -p, -1000}, {-q, -p, 1000}, {q, p, 1000}});
  }
  pen.Select(gfx::RGB(50, 200, 200));
  ClosedPath(pen, {{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}});
  ClosedPath(pen, {{0, -1000, -1000}, {0, -1000, 1000}, {0, 1000, 1000}, {0, 1000, -1000}});
  ClosedPath(pen, {{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}});
  pen.Line(-1000, 0, 0, 1000, 0, 0);
  pen.Line(0, -1000, 0, 0, 1000, 0);
  pen.Line(0, 0, -1000, 0, 0, 1000);

  struct Arrow {
    gfx::Color colour;
    P3 tip, shaft_end, barb1, barb2;
  };
  // The colours follow the axis ends: white and grey for L*, red and green for a*, yellow and blue
  // for b*. The shafts start at 1150, clear of the cube, which ends at 1000.
  const Arrow arrows[] = {
      {gfx::RGB(255, 255, 255), {0, 0, 1300}, {0, 0, 1150}, {22, -22, 1250}, {-22, 22, 1250}},
      {gfx::RGB(110, 110, 110), {0, 0, -1300}, {0, 0, -1150}, {22, -22, -1250}, {-22, 22, -1250}},
      {gfx::RGB(255, 0, 0), {0, 1300, 0}, {0, 1150, 0}, {30, 1250, 0}, {-30, 1250, 0}},
      {gfx::RGB(0, 255, 0), {0, -1300, 0}, {0, -1150, 0}, {30, -1250, 0}, {-30, -1250, 0}},
      {gfx::RGB(255, 255, 0), {1300, 0, 0}, {1150, 0, 0}, {1250, 30, 0}, {1250, -30, 0}},
      {gfx::RGB(0, 100, 255), {-1300, 0, 0}, {-1150, 0, 0}, {-1250, 30, 0}, {-1250, -30, 0}},
  };
  for (const Arrow& a : arrows) {
    pen.Select(a.colour);
    for (const P3& end : {a.shaft_end, a.barb1, a.barb2})
      pen.Line(a.tip[0], a.tip[1], a.tip[2], end[0], end[1], end[2]);
  }
}

// A stored 0 means that no factor is set and counts as 1, as otherwise the body would collapse
// along that axis; 150 gives 1.5.
double Factor(std::int16_t hundredths) { return hundredths == 0 ? 1.0 : hundredths / 100.0; }

// The aspecular angle of geometry g from its incidence and detection elevations.
double AspecularOf(int g) {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  return -static_cast<double>(wg.IncidenceTheta[g]) - wg.DetectionTheta[g];
}

// The lightness, chroma and hue terms of a formula at the target itself.
core::ColourTriple Terms(const ToleranceSolidInput& in, const ToleranceSolidOptions& options, int formula) {
  // Callers have already checked that the geometry lies in 0 to 9, so it indexes the per-geometry
  // arrays without another test here.
  const int g = in.geometry;
  core::ColourTriple w{1, 1, 1};
  if (formula == core::kDeltaECustom && options.custom_unit_terms) return w;
  const bool pair_formula =
      !options.pair_terms_cmc_din_only || formula == core::kDeltaECmc || formula == core::kDeltaEDin6175;
  // With a sample, the terms come from the sample and target pair. Otherwise the target is
  // compared with itself, where only the terms written to w matter, not the difference. Audi 2000
  // is kept out because it needs the colours of several geometries at once and has its own branch.
  if (options.sample_lab && pair_formula && formula != core::kDeltaEAudi2000) {
    core::ColourDifference(*options.sample_lab, in.target_lab, w, formula, g);
  } else if (formula == core::kDeltaEDin6175 && options.extended) {
    core::ColourDifferenceCore(in.target_lab, in.target_lab, w, formula, g, AspecularOf(g));
  } else if (formula == core::kDeltaEAudi2000) {
    const int count = std::clamp(in.geometry_count, 1, 10);
    core::ColourTriple lab[10]{}, weights[10]{};
    // Without colours per geometry, the target's own colour stands in at each of them.
    for (int k = 0; k < count; ++k) lab[k] = options.geometry_lab ? options.geometry_lab[k] : in.target_lab;
    double differences[10]{}, result[2]{};
    // Without two geometries around the angle nothing is interpolated: the terms at g serve.
    core::ColourTriple at_angle{std::nan(""), 0, 0};
    core::DeltaEAudi2000(differences, result, lab, lab, weights, 0, AspecularOf(g), at_angle);
    // at_angle starts as NaN, so a first component that is still NaN shows that no interpolated
    // terms were delivered.
    w = std::isnan(at_angle[0]) ? weights[g] : at_angle;
  } else {
    core::ColourDifference(in.target_lab, in.target_lab, w, formula, g);
  }
  return w;
}

void DrawBodies(ChartPen& pen, gfx::Canvas& dc, const ToleranceSolidInput& in, const ToleranceSolidOptions& options,
                double scale, double hue) {
  const core::ToleranceRecord& t = *in.record;
  const int g = in.geometry;
  int captions = 0;
  // The row counter advances even when the caption cannot be placed, so later captions keep their
  // rows at 1700, 1600, 1500 and so on.
  auto caption = [&](const char* text, gfx::Color colour) {
    gfx::Point p;
    if (pen.PlanePixel(1800, 1700 - 100.0 * captions++, p)) {
      dc.SetTextColor(colour);
      dc.TextOut(p.x, p.y, text);
    }
  };
  // Chart units per colour unit: at scale 2.5 this is 400, so a limit of 1.2 becomes 480.
  const double unit = 1000.0 / scale, sh = std::sin(hue), ch = std::cos(hue);
  // The centre is the target moved by the offsets. Chroma offsets run along the hue direction
  // (sin, cos) in x and y, hue offsets at right angles to it, and a* and b* offsets along their
  // axes. At hue 0, a chroma offset of 1 moves y and a hue offset of 1 moves x.
  const double x0 = (t.OffsetC[g] * sh + t.OffsetH[g] * ch + t.OffsetB[g]) * unit;
  const double y0 = (t.OffsetC[g] * ch - t.OffsetH[g] * sh + t.OffsetA[g]) * unit;
  const double z0 = t.OffsetL[g] * unit;
  // A point of chroma part c and hue part d.
  auto at = [&](double c, double d, double z) { return P3{x0 + c * sh + d * ch, y0 + c * ch - d * sh, z}; };

  // The DE*ab body is a sphere, shown by three great circles, one in each coordinate direction. A
  // limit of 0 means that the body is not set, as for the other bodies below.
  if (t.DeltaEab[g] != 0) {
    if (options.extended) caption("---- DEab -----", gfx::RGB(255, 0, 0));
    pen.Select(gfx::RGB(255, 0, 0));
    const double r = t.DeltaEab[g] * unit;
    DrawCurves(
        pen,
        [&](double f) {
          return P3{x0 + r * std::sin(f), y0 + r * std::cos(f), z0};
        },
        [&](double f) {
          return P3{x0 + r * std::sin(f), y0, z0 + r * std::cos(f)};
        },
        [&](double f) {
          return P3{x0, y0 + r * std::sin(f), z0 + r * std::cos(f)};
        });
  }

  struct Ellipsoid {
    int formula;
    const float* limits;
    gfx::Color colour;
    const char* caption;
    bool extended_only;
  };
  // The limits are arrays indexed by geometry. The Audi 2000 limit is read from FlopLimit2 and the
  // custom limit from FlopLimit1.
  const Ellipsoid ellipsoids[] = {
      {core::kDeltaECmc, t.DeltaECmc, gfx::RGB(255, 255, 0), "---- DEcmc ----", false},
      {core::kDeltaE94, t.DeltaE94, gfx::RGB(0, 255, 0), "---- DE94 -----", false},
      {core::kDeltaE2000, t.DeltaE00, options.de2000_colour, "--- DE2000 ----", false},
      {core::kDeltaEDin6175, t.Din6175, gfx::RGB(110, 110, 110), "-- DIN6175-2 --", false},
      {core::kDeltaEAudi2000, t.FlopLimit2, gfx::RGB(110, 110, 110), "-- Audi 2000 --", true},
      // The viewer judges the custom limit against the edition's custom difference, not the plain
      // DE*ab, so its body takes that formula's terms (unit terms where the edition has none).
      {core::kDeltaECustom, t.FlopLimit1, gfx::RGB(255, 255, 255), "--- CUSTOM ----", true},
  };
  for (const Ellipsoid& e : ellipsoids) {
    // Audi 2000 appears only in the extended chart; the custom body also appears when custom_body
    // asks for it.
    const bool offered =
        !e.extended_only || options.extended || (options.custom_body && e.formula == core::kDeltaECustom);
    const bool printed = e.formula == core::kDeltaECmc || e.formula == core::kDeltaE94;
    // printed_bodies narrows the ellipsoids to CMC and DE94; the sphere and the boxes are not
    // affected by it.
    if (e.limits[g] == 0 || !offered || (options.printed_bodies && !printed)) continue;
    if (options.extended) caption(e.caption, e.colour);
    const core::ColourTriple w = Terms(in, options, e.formula);
    const double size = e.limits[g] * unit;
    // Each half-axis is limit, unit, formula term and factor multiplied together: limit 1.0 at
    // scale 2.5 with term 0.8 and a stored factor of 150 gives 400 * 0.8 * 1.5 = 480.
    const double al = size * w[0] * Factor(t.LightnessFactor[g]);
    const double ac = size * w[1] * Factor(t.ChromaFactor[g]);
    const double ah = size * w[2] * Factor(t.HueFactor[g]);
    pen.Select(e.colour);
    // Three ellipses through the centre: chroma against hue, chroma against lightness and hue
    // against lightness. at() turns the chroma and hue parts to the target's hue.
    DrawCurves(
        pen, [&](double f) { return at(ac * std::cos(f), ah * std::sin(f), z0); },
        [&](double f) { return at(ac * std::cos(f), 0, z0 + al * std::sin(f)); },
        [&](double f) { return at(0, ah * std::cos(f), z0 + al * std::sin(f)); });
  }

  // A box through four corners of its base, at two heights.
  auto box = [&](const P3(&corners)[4], double low, double high) {
    for (const double z : {low, high})
      ClosedPath(pen, {{corners[0][0], corners[0][1], z},
                       {corners[1][0], corners[1][1], z},
                       {corners[2][0], corners[2][1], z},
                       {corners[3][0], corners[3][1], z}});
  };
  // Drawn only when all three limits are set. b* gives the half-width in x and a* that in y; the
  // corners' z of 0 is ignored, because box supplies the heights.
  if (t.DeltaL[g] != 0 && t.DeltaA[g] != 0 && t.DeltaB[g] != 0) {
    pen.Select(gfx::RGB(255, 0, 0));
    const double hx = t.DeltaB[g] * unit, hy = t.DeltaA[g] * unit, hz = t.DeltaL[g] * unit;
    const P3 c[4] = {{x0 - hx, y0 - hy, 0}, {x0 - hx, y0 + hy, 0}, {x0 + hx, y0 + hy, 0}, {x0 + hx, y0 - hy, 0}};
    box(c, z0 - hz, z0 + hz);
    for (const P3& e : {c[0], c[1], c[3], c[2]}) pen.Line(e[0], e[1], z0 - hz, e[0], e[1], z0 + hz);
  }
  // A cylinder: DeltaAbRadius is its radius and DeltaL half its height. Two rims are drawn as
  // circles, then two upright rectangles through the axis stand for the wall.
  if (t.DeltaL[g] != 0 && t.DeltaAbRadius[g] != 0) {
    pen.Select(gfx::RGB(255, 0, 0));
    const double rho = t.DeltaAbRadius[g] * unit, lambda = t.DeltaL[g] * unit;
    DrawCurves(
        pen,
        [&](double f) {
          return P3{x0 + rho * std::sin(f), y0 + rho * std::cos(f), z0 + lambda};
        },
        [&](double f) {
          return P3{x0 + rho * std::sin(f), y0 + rho * std::cos(f), z0 - lambda};
        });
    ClosedPath(pen, {{x0 + rho, y0, z0 + lambda},
                     {x0 + rho, y0, z0 - lambda},
                     {x0 - rho, y0, z0 - lambda},
                     {x0 - rho, y0, z0 + lambda}});
    ClosedPath(pen, {{x0, y0 + rho, z0 + lambda},
                     {x0, y0 + rho, z0 - lambda},
                     {x0, y0 - rho, z0 - lambda},
                     {x0, y0 - rho, z0 + lambda}});
  }
  if (t.DeltaL[g] != 0 && t.DeltaC[g] != 0 && t.DeltaH[g] != 0) {
    pen.Select(gfx::RGB(170, 170, 170));
    // Inside this block dc is the half-width in chroma and hides the canvas parameter of the same
    // name.
    const double dc = t.DeltaC[g] * unit, dh = t.DeltaH[g] * unit, hz = t.DeltaL[g] * unit;
    // The corners go round the base in order and are turned to the target's hue, so the box lies
    // along the chroma direction instead of the a* and b* axes.
    const P3 c[4] = {at(-dc, -dh, 0), at(-dc, dh, 0), at(dc, dh, 0), at(dc, -dh, 0)};
    box(c, z0 - hz, z0 + hz);
    for (const P3& e : c) pen.Line(e[0], e[1], z0 - hz, e[0], e[1], z0 + hz);
  }
}

}  // namespace

// Takes the largest limit over the first geometry_count geometries, at most 10, so that all
// geometries of a record share one scale. Offsets, factors and formula terms do not enter, so a
// body can reach beyond the cube.
float ToleranceChartScale(const core::ToleranceRecord& t, int geometry_count, bool extended) {
  float m = 0;
  const int count = std::clamp(geometry_count, 0, 10);
  for (int g = 0; g < count; ++g) {
    for (const float v : {t.DeltaEab[g], t.DeltaECmc[g], t.DeltaE94[g], t.DeltaE00[g], t.Din6175[g], t.DeltaA[g],
                          t.DeltaB[g], t.DeltaC[g], t.DeltaH[g], t.DeltaAbRadius[g], t.DeltaL[g]})
      m = std::max(m, v);
    if (extended) m = std::max({m, t.FlopLimit1[g], t.FlopLimit2[g]});
  }
  // The step returned is strictly above the largest limit: 0.3 gives 0.5, exactly 1.0 gives 2.5,
  // and no limits at all give 0.1. From 100 upwards the scale stays at 100.
  for (std::size_t i = 0; i + 1 < std::size(kChartScaleSteps); ++i)
    if (kChartScaleSteps[i] <= m && m < kChartScaleSteps[i + 1]) return kChartScaleSteps[i + 1];
  return 100.0f;
}

void DrawToleranceSolids(gfx::Canvas& dc, const gfx::Rect& rect, const ToleranceSolidInput& input,
                         const ToleranceSolidMapping& mapping, const ToleranceSolidOptions& options) {
  if (!input.record || rect.right <= rect.left || rect.bottom <= rect.top) return;
  // Fonts, colours and the clip set below are undone by the RestoreDC at the end; a return added
  // in between would have to restore as well.
  const int saved = dc.SaveDC();
  auto font = [](int height) {
    return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  };
  dc.SelectFont(font(options.extended ? 12 : 10));
  // A stacked panel, numbered from 0, draws over what is already there; only a chart of its own
  // clears the rectangle.
  if (options.stacked_panel < 0) dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // An index outside 0 to 9 still gives the frame and the scale, but neither heading nor bodies.
  const bool geometry_ok = input.geometry >= 0 && input.geometry < 10;

  ChartPen pen(dc, rect, mapping);
  auto text = [&](double u, double v, gfx::Color colour, const std::string& s) {
    gfx::Point p;
    if (!pen.PlanePixel(u, v, p)) return;
    dc.SetTextColor(colour);
    dc.TextOut(p.x, p.y, s);
  };
  if (options.extended && geometry_ok) {
    const int g = input.geometry;
    const auto& wg = core::SettingsBlock.WorkingGeometry;
    dc.SelectFont(font(24));
    text(2500, 1700, gfx::RGB(255, 255, 255),
         platform::text::Format("%03d As:%3.1f", g + 1, core::SignedAspecularAngle(g)));
    dc.SelectFont(font(12));
    text(2500, 1510, gfx::RGB(255, 255, 155),
         platform::text::Format("Thi:%5.1f  Phi:%5.1f", wg.IncidenceTheta[g], wg.IncidencePhi[g]));
    text(2500, 1410, gfx::RGB(255, 255, 155),
         platform::text::Format("Tho:%5.1f  Pho:%5.1f", wg.DetectionTheta[g], wg.DetectionPhi[g]));
  }

  const double a = input.target_lab[1], b = input.target_lab[2];
  // A neutral target has hue 0. Negative angles are moved into the range from 0 to a full turn: a*
  // 10 and b* -10 give about 5.498.
  double hue = std::atan2(b, a);
  if (hue < 0) hue += 6.2831852;
  const float scale = ToleranceChartScale(*input.record, input.geometry_count, options.extended);
  // Among stacked panels only the first writes the scale, so it appears once for the stack.
  if (options.stacked_panel >= 0) {
    if (options.stacked_panel == 0)
      text(-1800, 1900, gfx::RGB(255, 0, 0), platform::text::Format("SCALE:%4.1f", scale));
  } else if (options.extended) {
    text(-1800, 1700, gfx::RGB(255, 0, 0), platform::text::Format("SCALE:%4.1f", scale));
  } else {
    text(-1500, 1500, gfx::RGB(255, 0, 0), platform::text::Format("SCALE:%4.1f", scale));
  }
  // Set after the heading and the scale, so those are not cut by it, while the frame, the bodies
  // and their captions are.
  dc.IntersectClipRect(rect);
  DrawFrameAndAxes(pen, a, b);
  if (geometry_ok) DrawBodies(pen, dc, input, options, scale, hue);
  dc.RestoreDC(saved);
}

void DrawToleranceBodies(gfx::Canvas& dc, const gfx::Rect& rect, const ToleranceSolidInput& input,
                         const ToleranceSolidMapping& mapping, double scale, const ToleranceSolidOptions& options) {
  // Written as !(scale > 0) so that NaN is refused along with zero and negative scales, before
  // DrawBodies divides by it.
  if (!input.record || input.geometry < 0 || input.geometry >= 10 || !(scale > 0)) return;
  ChartPen pen(dc, rect, mapping);
  double hue = std::atan2(input.target_lab[2], input.target_lab[1]);
  if (hue < 0) hue += 6.2831852;
  ToleranceSolidOptions plain = options;
  // Turning this off leaves out the captions and the Audi 2000 body; the custom body then depends
  // on custom_body alone. The canvas state is not saved here, so the last pen chosen stays
  // selected.
  plain.extended = false;
  DrawBodies(pen, dc, input, plain, scale, hue);
}

void DrawToleranceColourTable(gfx::Canvas& dc, const gfx::Rect& rect, const core::ColourTriple* lab,
                              const int (*rgb)[3], int count) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  // lab and rgb must hold at least this many rows, in the order of the column headings from 15 to
  // 110 degrees.
  count = std::clamp(count, 0, 5);
  const int saved = dc.SaveDC();
  dc.SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(rect.left + 105, rect.top + 10, "     15     25     45     75    110");
  dc.SetTextColor(gfx::RGB(50, 230, 50));
  const char* const kNames[] = {"L*:", "a*:", "b*:"};
  for (int c = 0; c < 3; ++c) {
    std::string line = kNames[c];
    for (int g = 0; g < 5; ++g) {
      if (g) line += ' ';
      // A missing geometry gets six blanks, the width of a number, so the columns stay aligned.
      line += g < count ? platform::text::Format("%6.2f", lab[g][c]) : std::string(6, ' ');
    }
    dc.TextOut(rect.left + 105, rect.top + 25 + 15 * c, line);
  }

  // Comes after the text, whose positions are in pixels. From here on the rectangle is 300 units
  // wide and 800 high; the negative height and the origin at the bottom make y grow upwards. The
  // mode is set first because GDI ignores the extents in its fixed modes.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(300, 800);
  dc.SetViewportExt(width, -height);
  dc.SetViewportOrg(rect.left + static_cast<int>(0.03 * width), rect.top + height);
  // Bands from 110 to 15 degrees and back to 45; a band whose geometries are missing stays black.
  static constexpr int kPairs[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  for (int n = 1; n <= 6; ++n) {
    const int ga = kPairs[n - 1][0], gb = kPairs[n - 1][1];
    // With three geometries the two bands that use index 3 or 4 are skipped, and the other four
    // keep their places.
    if (ga >= count || gb >= count) continue;
    for (int j = 0; j < 100; ++j) {
      int c[3];
      // Blends from the first colour at j = 0 to 99 percent of the second at j = 99, and the next
      // band starts with that second colour in full. From 200 to 100, j = 25 gives 175; fractions
      // are cut off.
      for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(rgb[ga][k] * (100.0 - j) / 100.0 + rgb[gb][k] * j / 100.0);
      dc.FillSolidRect(gfx::Rect{0, 100 * n + j, 70, 100 * n + j + 1}, gfx::RGB(c[0], c[1], c[2]));
    }
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::graphs
