/*
 * Draws measuring geometries as wireframe discs, radii and markers on a black background. Each of
 * the two draw functions saves the canvas state, builds a Plot that clears and clips the client
 * rectangle, sends its points through that Plot and restores the canvas at the end. Points pass
 * through the shared graph view in ProjectViewPoint, then through MapToPlotRect and ToPixel;
 * labels skip the first stage. Nothing is sorted by depth, so later strokes cover earlier ones and
 * the order of the calls decides what stays visible.
 */
#include "gui/gonio/geometry_plots.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/state/measure_define_state.h"
#include "gui/graphs/view3d_state.h"
#include "platform/text/text.h"

namespace gui::gonio {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr double kPi = 3.1415926;
double Rad(double deg) { return deg * kPi / 180; }

struct Vec {
  double x, y, z;
};
// Unit vector with theta measured from +z and phi from +x towards +y: theta 90, phi 0 gives (1, 0,
// 0). The length of 1 is what lets AngleBetween take a dot product as a cosine.
Vec Direction(double theta, double phi) {
  const double t = Rad(theta), p = Rad(phi);
  return {std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)};
}
Vec Scaled(const Vec& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

constexpr gfx::Color kFrame = gfx::RGB(110, 110, 110), kGrid = gfx::RGB(40, 40, 130), kLowGrid = gfx::RGB(10, 10, 100),
                     kAxis = gfx::RGB(50, 200, 200), kRed = gfx::RGB(255, 0, 0), kWhite = gfx::RGB(255, 255, 255);

class Plot {
 public:
  // Changes the clip, font and background colour without putting them back, so the caller must
  // have called SaveDC before constructing a Plot.
  Plot(gfx::Canvas& dc, const gfx::Rect& client) : dc_(dc), client_(client) {
    dc_.FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc_.IntersectClipRect(client);
    dc_.SetBkColor(gfx::RGB(0, 0, 0));
    dc_.SelectFont(
        gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  }
  // Maps into a rectangle of the client's size at the origin, then adds the client's corner. False
  // means that the point has no usable pixel and p must not be drawn.
  bool Map(double x, double y, gfx::Point& p) const {
    graphs::MapToPlotRect({0, 0, client_.right - client_.left, client_.bottom - client_.top}, 3400, 2800, 1, -1, 0.5f,
                          0.5f, 1, x, y);
    if (!graphs::ToPixel(x, y, p)) return false;
    p.x += client_.left, p.y += client_.top;
    return true;
  }
  bool Project(const Vec& v, gfx::Point& p) const {
    double u = 0, w = 0;
    graphs::ProjectViewPoint(v.x, v.y, v.z, u, w);
    return Map(u, w, p);
  }
  void Pen(gfx::Color c, int width = 1) { dc_.SelectPen(gfx::Pen{gfx::PS_SOLID, width, c}); }
  // A segment is dropped whole when either end fails to project; it is not cut at the edge of the
  // view.
  void Line(const Vec& a, const Vec& b) {
    gfx::Point p, q;
    if (!Project(a, p) || !Project(b, q)) return;
    dc_.MoveTo(p);
    dc_.LineTo(q);
  }
  // Joins the points in order without closing the figure, so a closed outline repeats its first
  // point: five points give the four sides of a square.
  void Chain(std::initializer_list<Vec> points) {
    const Vec* last = nullptr;
    for (const Vec& v : points) {
      if (last) Line(*last, v);
      last = &v;
    }
  }
  // A ring of chords every 2 degrees from a0 to a1 through point(a).
  template <class F>
  void Arc(double a0, double a1, F point) {
    // The span should be a multiple of 2 degrees, because the last chord always runs its full
    // length: 0 to 360 gives 180 chords, while 0 to 181 would end at 182.
    for (double a = a0; a < a1 - 1e-9; a += 2) Line(point(a), point(a + 2));
  }
  // A line from the origin ending in a filled circle of radius rho pixels.
  void Marker(const Vec& end, gfx::Color pen, int width, gfx::Color brush, int rho) {
    Pen(pen, width);
    Line({0, 0, 0}, end);
    gfx::Point p;
    if (!Project(end, p)) return;
    dc_.SelectBrush(gfx::Brush::Solid(brush));
    dc_.Ellipse(p.x - rho, p.y - rho, p.x + rho, p.y + rho);
  }
  // Labels keep at least a line of the font apart: on a plot smaller than the picture they
  // were laid out for, 50 units are fewer pixels than the 12-pixel font needs.
  void Label(double y, gfx::Color colour, const std::string& text) {
    gfx::Point p;
    if (!Map(-1600, y, p)) return;
    // Pixel y grows downwards, so labels must be issued from top to bottom. With the last label at
    // 20, one that maps to 25 is moved to 33.
    p.y = std::max(p.y, last_label_y_ + 13);
    last_label_y_ = p.y;
    dc_.SetTextColor(colour);
    dc_.TextOut(p.x, p.y, text);
  }
  gfx::Canvas& dc() { return dc_; }

 private:
  gfx::Canvas& dc_;
  gfx::Rect client_;
  int last_label_y_ = -100000;
};

// Both vectors must have length 1. The clamp keeps a product that rounding has carried just past 1
// from turning acos into NaN.
double AngleBetween(const Vec& a, const Vec& b) {
  const double c = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0);
  return std::acos(c) * 180 / kPi;
}

// Four zero angles are the only mark of an unused row, so a geometry entered as 0, 0, 0, 0 counts
// as empty too.
bool RowEmpty(int r) {
  const auto& t = core::MeasureDefineEditor.NormTable;
  return t[0][r] == 0 && t[1][r] == 0 && t[2][r] == 0 && t[3][r] == 0;
}

}  // namespace

// Angle between the receiver and the mirror direction of the light, which keeps theta and turns
// phi by 180. For {45, 180, 30, 0} the mirror azimuth is 0 and the result is 15. fmod keeps the
// sign of its input, hence the added 360. The result has no sign: it does not tell which side of
// the mirror direction the receiver is on.
double GeometryAspecularAngle(const float n[4]) {
  double mirror = n[1] - 180.0;
  mirror = std::fmod(mirror, 360.0);
  if (mirror < 0) mirror += 360;
  return AngleBetween(Direction(n[0], mirror), Direction(n[2], n[3]));
}

double GeometryInOutAngle(const float n[4]) { return AngleBetween(Direction(n[0], n[1]), Direction(n[2], n[3])); }

void DrawNormalGeometryPlot(gfx::Canvas& dc, const gfx::Rect& client, const GeometryPlotInput& in) {
  const int saved = dc.SaveDC();
  Plot p(dc, client);
  const float* n = in.norm;
  p.Label(1370, gfx::RGB(240, 240, 240), Format("Variation:No.%d", in.row + 1));
  p.Label(1300, gfx::RGB(150, 240, 150), Format("Theta in :%6.1f", static_cast<double>(n[0])));
  p.Label(1250, gfx::RGB(150, 240, 150), Format("Phai  in :%6.1f", static_cast<double>(n[1])));
  p.Label(1180, gfx::RGB(240, 70, 70), Format("Theta out:%6.1f", static_cast<double>(n[2])));
  p.Label(1130, gfx::RGB(240, 70, 70), Format("Phai  out:%6.1f", static_cast<double>(n[3])));
  p.Label(1060, gfx::RGB(240, 240, 70), Format("Aspeculer:%6.1f", GeometryAspecularAngle(n)));
  p.Label(1010, gfx::RGB(240, 240, 70), Format("In -- Out:%6.1f", GeometryInOutAngle(n)));

  p.Pen(kFrame);
  p.Chain({{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}});
  p.Chain({{0, -1000, 0}, {0, -1000, 1000}, {0, 1000, 1000}, {0, 1000, 0}, {0, -1000, 0}});
  p.Chain({{-1000, 0, 0}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, 0}, {-1000, 0, 0}});
  p.Pen(kGrid);
  for (int k = 0; k < 36; ++k) p.Line({1000 * std::cos(Rad(10 * k)), 1000 * std::sin(Rad(10 * k)), 0}, {0, 0, 0});
  // b is the complement of the elevation 10 * k, so sin(b) is the horizontal part and cos(b) the
  // height. Spokes up to k = 18 lie on or above the sample plane; the rest lie below it and are
  // drawn darker. k = 0 is left out because the floor spokes already cover it.
  for (int k = 1; k <= 35; ++k) {
    const double b = Rad(90 - 10 * k);
    p.Pen(k <= 18 ? kGrid : kLowGrid);
    p.Line({1000 * std::sin(b), 0, 1000 * std::cos(b)}, {0, 0, 0});
    p.Line({0, 1000 * std::sin(b), 1000 * std::cos(b)}, {0, 0, 0});
  }
  for (int k = 1; k <= 10; ++k) {
    const double r = 100 * k;
    p.Pen(k == 10 ? kAxis : kGrid);
    p.Arc(0, 360, [&](double a) { return Vec{r * std::cos(Rad(a)), r * std::sin(Rad(a)), 0}; });
    p.Arc(0, 180, [&](double a) { return Vec{r * std::cos(Rad(a)), 0, r * std::sin(Rad(a))}; });
    p.Arc(0, 180, [&](double a) { return Vec{0, r * std::cos(Rad(a)), r * std::sin(Rad(a))}; });
    // The upright rings are split at 180 degrees so that the lower half of the outermost one can
    // take the frame colour.
    p.Pen(k == 10 ? kFrame : kGrid);
    p.Arc(180, 360, [&](double a) { return Vec{r * std::cos(Rad(a)), 0, r * std::sin(Rad(a))}; });
    p.Arc(180, 360, [&](double a) { return Vec{0, r * std::cos(Rad(a)), r * std::sin(Rad(a))}; });
  }
  p.Pen(kAxis);
  p.Line({-1000, 0, 0}, {1000, 0, 0});
  p.Line({0, -1000, 0}, {0, 1000, 0});
  p.Line({0, 0, 0}, {0, 0, 1000});
  p.Pen(kRed, 2);
  p.Line({1300, 0, 0}, {1150, 0, 0});
  p.Line({1300, 0, 0}, {1250, 30, 0});
  p.Line({1300, 0, 0}, {1250, -30, 0});

  // The table's rows are drawn first, in darker colours and with shorter rays (1150 and 1050), so
  // the current row's 1200 and 1300 rays lie on top and reach past them.
  if (in.show_mode == 0) {
    const auto& e = core::MeasureDefineEditor;
    for (int r = 0; r < core::kEditorRows; ++r) {
      if (RowEmpty(r)) continue;  // a gap is skipped, not the end
      const bool ok = e.ConversionStatus[r] == 0;
      const float* t[4] = {&e.NormTable[0][r], &e.NormTable[1][r], &e.NormTable[2][r], &e.NormTable[3][r]};
      p.Marker(Scaled(Direction(*t[0], *t[1]), 1150), ok ? gfx::RGB(10, 120, 10) : gfx::RGB(120, 0, 120), ok ? 1 : 3,
               ok ? gfx::RGB(0, 120, 0) : gfx::RGB(120, 0, 120), ok ? 2 : 3);
      p.Marker(Scaled(Direction(*t[2], *t[3]), 1050), ok ? gfx::RGB(120, 120, 0) : gfx::RGB(120, 0, 0), ok ? 1 : 3,
               ok ? gfx::RGB(120, 120, 0) : gfx::RGB(120, 0, 0), ok ? 2 : 3);
    }
  }
  const bool ok = in.status == 0;
  const bool transmission = in.optical_mode == 1;
  const double regular_phi = transmission ? n[1] : n[1] + 180.0;
  // In reflection the regular ray keeps theta and turns phi by 180. In transmission theta + 180
  // negates all three components, which carries the light straight on through the sample. The
  // length of 1100 keeps its dot apart from the receiver's at 1300 when the two directions
  // coincide.
  p.Marker(Scaled(transmission ? Direction(n[0] + 180.0, n[1]) : Direction(n[0], n[1] + 180.0), 1100), kWhite, 1,
           kWhite, 2);
  p.Pen(kFrame);
  p.Line({0, 0, 0}, {1000 * std::cos(Rad(regular_phi)), 1000 * std::sin(Rad(regular_phi)), 0});
  const gfx::Color light = ok ? gfx::RGB(0, 255, 0) : gfx::RGB(255, 0, 255);
  p.Marker(Scaled(Direction(n[0], n[1]), 1200), light, 2, light, 2);
  p.Pen(gfx::RGB(10, 120, 10));
  p.Line({0, 0, 0}, {1000 * std::cos(Rad(n[1])), 1000 * std::sin(Rad(n[1])), 0});
  const gfx::Color receiver = ok ? gfx::RGB(255, 255, 0) : gfx::RGB(255, 0, 0);
  p.Marker(Scaled(Direction(n[2], n[3]), 1300), receiver, 2, receiver, 2);
  p.Pen(gfx::RGB(120, 120, 0));
  p.Line({0, 0, 0}, {1000 * std::cos(Rad(n[3])), 1000 * std::sin(Rad(n[3])), 0});
  dc.RestoreDC(saved);
}

void DrawRuduGeometryPlot(gfx::Canvas& dc, const gfx::Rect& client, const GeometryPlotInput& in) {
  const int saved = dc.SaveDC();
  Plot p(dc, client);
  const double i = in.rudu[0], r = in.rudu[1], t = in.rudu[2], q = in.rudu[3];
  p.Label(-630, gfx::RGB(240, 240, 240), Format("Variation:No.%d", in.row + 1));
  p.Label(-690, gfx::RGB(150, 240, 150), Format("Illuminant \xCE\xB8:%6.1f", i));
  p.Label(-750, gfx::RGB(150, 240, 150), Format("Receave    \xCE\xB8:%6.1f", r));
  p.Label(-820, gfx::RGB(240, 70, 70), Format("Tilt         :%6.1f", -t));
  p.Label(-870, gfx::RGB(240, 70, 70), Format("Rotate       :%6.1f", q));
  p.Label(-940, gfx::RGB(240, 240, 70), Format("Aspeculer    :%6.1f", r - i));

  const double cr = std::cos(Rad(r)), sr = std::sin(Rad(r)), tt = Rad(-t), ct = std::cos(tt), st = std::sin(tt);
  // turn rotates about z, clockwise seen from +z; tilt rotates about y. plate must tilt first and
  // turn second, so that the tilt axis swings round with the plate. With t = 30 and r = 0 the
  // plate normal (1000, 0, 0) becomes (866, 0, 500).
  auto turn = [&](const Vec& v) { return Vec{v.x * cr + v.y * sr, -v.x * sr + v.y * cr, v.z}; };
  auto tilt = [&](const Vec& v) { return Vec{v.x * ct + v.z * st, v.y, -v.x * st + v.z * ct}; };
  auto plate = [&](const Vec& v) { return turn(tilt(v)); };

  // place takes a point of the flat disc to its position in space. Each spoke is a full diameter,
  // so 18 of them at 10-degree steps fill the circle.
  auto disc = [&](auto place) {
    for (int k = 0; k < 18; ++k) {
      p.Pen(k == 0 || k == 9 ? kFrame : kGrid);
      const Vec a = place(1000 * std::cos(Rad(10 * k)), 1000 * std::sin(Rad(10 * k)));
      p.Line(a, place(-1000 * std::cos(Rad(10 * k)), -1000 * std::sin(Rad(10 * k))));
    }
    for (int k = 1; k <= 10; ++k) {
      p.Pen(k == 10 ? kFrame : kGrid);
      p.Arc(0, 360, [&](double a) { return place(100 * k * std::cos(Rad(a)), 100 * k * std::sin(Rad(a))); });
    }
  };
  disc([](double u, double v) { return Vec{u, v, 0}; });
  // The receiver's plane: the same disc stood upright (k = 0 vertical) and turned with the arm.
  disc([&](double u, double v) { return turn(Vec{v, 0, u}); });

  for (int k = 1; k <= 19; ++k) {
    p.Pen(k == 10 ? kAxis : kGrid);
    p.Line(plate({0, 1000.0 - 100 * k, 1000}), plate({0, 1000.0 - 100 * k, -1000}));
    p.Line(plate({0, 1000, 1000.0 - 100 * k}), plate({0, -1000, 1000.0 - 100 * k}));
  }
  p.Pen(kAxis);
  p.Chain({plate({0, 1000, 1000}), plate({0, 1000, -1000}), plate({0, -1000, -1000}), plate({0, -1000, 1000}),
           plate({0, 1000, 1000})});
  for (int k = 0; k < 36; ++k) {
    // Subtracting q turns the whole fan of radii within the plate. The red arrow at k = 0 and the
    // grey bar at k = 27 make that rotation visible; the bar's thin dark line must come second to
    // show on top of it.
    const double c = Rad(10 * k - q);
    const Vec end = plate({0, 1000 * std::cos(c), 1000 * std::sin(c)});
    if (k == 0) {
      p.Pen(kRed, 2);
      p.Line({0, 0, 0}, end);
      p.Line(end, plate({0, 900 * std::cos(c + 0.07), 900 * std::sin(c + 0.07)}));
      p.Line(end, plate({0, 900 * std::cos(c - 0.07), 900 * std::sin(c - 0.07)}));
    } else if (k == 27) {
      p.Pen(gfx::RGB(120, 120, 120), 5);
      p.Line({0, 0, 0}, end);
      p.Pen(gfx::RGB(20, 20, 20), 1);
      p.Line({0, 0, 0}, end);
    } else {
      p.Pen(k == 9 || k == 18 ? kAxis : kGrid);
      p.Line({0, 0, 0}, end);
    }
  }
  for (int k = 1; k <= 10; ++k) {
    p.Pen(k == 10 ? kAxis : kGrid);
    p.Arc(0, 360, [&](double a) { return plate({0, 100 * k * std::cos(Rad(a)), 100 * k * std::sin(Rad(a))}); });
  }
  p.Marker(plate({1000, 0, 0}), kAxis, 1, kWhite, 2);
  const bool ok = in.status == 0;
  const gfx::Color light = ok ? gfx::RGB(0, 255, 0) : gfx::RGB(255, 0, 255);
  // Angles run clockwise from the receiver, which is fixed along +x. The plate normal stands at r,
  // the light at i + r and the untilted mirror ray at r - i: with i = 45 and r = 10 these are 10,
  // 55 and -35 degrees.
  p.Marker({1300 * std::cos(Rad(i + r)), -1300 * std::sin(Rad(i + r)), 0}, light, ok ? 2 : 3, light, 2);
  p.Marker({1400 * std::cos(Rad(r - i)), -1400 * std::sin(Rad(r - i)), 0}, gfx::RGB(170, 170, 170), 1, light, 2);
  const double c2 = std::cos(2 * Rad(t));
  // The white ray is the grey one raised by twice the tilt: t = 10 lifts it by 20 degrees, to z =
  // 479. Without tilt the two coincide and white covers grey.
  p.Marker({1400 * c2 * std::cos(Rad(r - i)), -1400 * c2 * std::sin(Rad(r - i)), 1400 * std::sin(2 * Rad(t))}, kWhite,
           1, light, 2);
  p.Pen(ok ? gfx::RGB(255, 255, 0) : gfx::RGB(255, 0, 0), 2);
  // Passing through the tip twice draws the shaft and both barbs in one chain.
  p.Chain({{0, 0, 0}, {1500, 0, 0}, {1440, 25, 0}, {1500, 0, 0}, {1440, -25, 0}});
  dc.RestoreDC(saved);
}

}  // namespace gui::gonio
