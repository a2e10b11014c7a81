/*
 * Turns a target and a sample, as spectra or texture values, into numbers and then into drawings
 * on a canvas. The Build functions do the colour arithmetic and pick the full scale; the matching
 * Paint functions take that result together with the same view, whose geometry count and shown
 * flags they read again. The spectral graph has no Build step and hands its scale back from the
 * painter. A painter saves the canvas, fills the background in pixels, switches to logical units
 * with y pointing up, draws from back to front and restores the canvas. Spectra whose first value
 * is 0 count as absent.
 */
#include "gui/panels/rd_sample_panels.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/texture_values.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kGreen = gfx::RGB(0, 255, 0), kYellow = gfx::RGB(255, 255, 0), kRed = gfx::RGB(255, 0, 0);
constexpr gfx::Color kLeader = gfx::RGB(0, 180, 180);
constexpr double kSpectralSteps[15] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400};

// Both limits are exclusive: with 1.0 and 1.5 a value of 0.99 is green, 1.0 is yellow and 1.5 is
// red. NaN fails both comparisons and so comes out red.
gfx::Color Light(double v, double good, double similar) { return v < good ? kGreen : v < similar ? kYellow : kRed; }

// The code 99 asks for the current illuminant and observer, so results change with those settings
// and must not be kept across a change of them.
core::ColourTriple Lab(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// The negative viewport height turns y upward, so larger logical y is higher on screen. The origin
// is a fraction of the client cut to whole pixels: in a client 400 high, 0.9 puts logical 0 at
// pixel 360, and y 700 of 800 then lies 350 pixels above it, at pixel 10. The mode is set first
// because the extents count only in a mode that can be scaled.
void Mapping(gfx::Canvas& dc, gfx::Size client, int wx, int wy, double ox, double oy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(wx, wy);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * ox), static_cast<int>(client.cy * oy));
}

void Pen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }

}  // namespace

double RdColourDifference(const core::Spectrum31& sample, const core::Spectrum31& target, int g) {
  core::ColourTriple weights{};
  return core::ColourDifference(Lab(sample), Lab(target), weights, core::kDeltaECustom, g);
}

// An early return leaves heading and lines empty, which the painter takes as nothing to compare;
// it then writes the work number alone.
RdDifferencePanel BuildRdDifferencePanel(const RdSampleView& v) {
  RdDifferencePanel p;
  struct Place {
    const char* format;
    int x, y, yl, xe;
  };
  // Heights are logical with y up, so the highlight stands on top. A leader runs 80 units below
  // its text: 480 and 400, 290 and 210, 130 and 50.
  static constexpr Place kHilight{"Hilight: %5.2f", 420, 480, 400, 700}, kFace{"Face:   %5.2f", 420, 290, 210, 700},
      kShade{"Shade: %5.2f", 420, 130, 50, 690};
  auto line = [&](const Place& at, double value, gfx::Color colour) {
    p.lines.push_back({Format(at.format, value), colour, at.x, at.y, at.yl, at.xe});
  };
  if (v.mode == 1) {
    if (!v.target_texture || !v.sample_texture) return p;
    // c selects the angle twice over: here it picks the 15 or 45 degree pair out of the texture
    // values, and it is passed on so that the difference is taken for the same angle.
    auto dt = [&](int c) {
      const int si = c == 0 ? core::kTextureSi15 : core::kTextureSi45,
                sa = c == 0 ? core::kTextureSa15 : core::kTextureSa45;
      return core::TextureDifference({v.target_texture[si], v.target_texture[sa], 0},
                                     {v.sample_texture[si], v.sample_texture[sa], 0}, c);
    };
    p.heading = "DT*rdm";
    p.heading_colour = gfx::RGB(200, 200, 255);
    // Texture has two angles, so the highlight and face places are used and no shade line is
    // added. The solid flag plays no part here.
    const double dt15 = dt(0), dt45 = dt(1);
    line(kHilight, dt15, Light(dt15, 1.0, 1.5));
    line(kFace, dt45, Light(dt45, 1.0, 1.5));
    return p;
  }
  // The pointers are tested before they are read. The first band of the first geometry stands for
  // the whole measurement.
  if (!v.target || !v.sample || (*v.target)[0][0] == 0.0 || (*v.sample)[0][0] == 0.0) return p;
  // The clamp keeps g inside the ten-element arrays whatever count the view carries.
  const int n = std::clamp(v.geometries, 0, 10);
  double de[10] = {};
  for (int g = 0; g < n; ++g) de[g] = RdColourDifference((*v.sample)[g], (*v.target)[g], g);
  p.heading = "DE*rdm";
  p.heading_colour = gfx::RGB(200, 255, 200);
  // A solid is judged at the face alone.
  auto colour = [&](double own) { return v.solid ? Light(de[2], 0.5, 1.0) : Light(own, 1.0, 1.5); };
  // Geometries 0, 2 and 4 are the highlight, face and shade. A count of 3 gives the first two
  // lines, and the shade needs at least 5.
  const std::pair<int, const Place*> kLines[] = {{0, &kHilight}, {2, &kFace}, {4, &kShade}};
  for (auto [g, at] : kLines)
    if (g < n) line(*at, de[g], colour(de[g]));
  return p;
}

// The font is chosen after the mapping, with its size in the same logical units as the text
// positions.
void PaintRdDifferencePanel(gfx::Canvas& dc, gfx::Size client, int work_number, const RdDifferencePanel& p) {
  const int saved = dc.SaveDC();
  Mapping(dc, client, 800, 800, 0.05, 0.9);
  dc.SelectFont(gfx::Font::Create(60, 18, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS P Gothic"));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  dc.TextOut(460, 700, Format("Number: %03d", work_number));
  if (!p.heading.empty()) {
    dc.SetTextColor(p.heading_colour);
    dc.TextOut(500, 580, p.heading);
  }
  // The empty brush leaves the small rings of the leaders as outlines.
  dc.SelectBrush(gfx::Brush::Null());
  for (const RdDifferenceLine& l : p.lines) {
    dc.SetTextColor(l.colour);
    dc.TextOut(l.x, l.y, l.text);
    // The leader starts at the centre of a ring of radius 10 at x 370, runs level to xe and then
    // climbs 60 units to x 740.
    Pen(dc, kLeader);
    dc.MoveTo(370, l.yl);
    dc.LineTo(l.xe, l.yl);
    dc.LineTo(740, l.yl + 60);
    dc.Ellipse(360, l.yl - 10, 380, l.yl + 10);
  }
  dc.RestoreDC(saved);
}

// Intervals are open below and closed above: 50 stays at 50, while 62.5 goes to 80. A maximum of
// 0, as with no data, lies in no interval and gets 400.
double RdSpectralScale(double m) {
  for (int i = 0; i < 14; ++i)
    if (kSpectralSteps[i] < m && m <= kSpectralSteps[i + 1]) return kSpectralSteps[i + 1];
  return 400.0;
}

double PaintRdSpectralGraph(gfx::Canvas& dc, gfx::Size client, const RdSampleView& v) {
  const int saved = dc.SaveDC();
  // Fill and clip come before the mapping because their rectangles are in client pixels. The clip
  // holds back curves above the largest full scale.
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
  Mapping(dc, client, 480, 1050, 15.0 / 480.0, 1025.0 / 1050.0);
  Pen(dc, gfx::RGB(50, 50, 200));
  // A band is 15 units wide, so the 31 bands span 450 units and a grid column covers two bands. A
  // grid row is a tenth of the full scale.
  for (int i = 1; i <= 14; ++i) dc.MoveTo(30 * i, 0), dc.LineTo(30 * i, 1000);
  for (int i = 1; i <= 9; ++i) dc.MoveTo(0, 100 * i), dc.LineTo(450, 100 * i);
  const int n = std::clamp(v.geometries, 0, 10), bands = std::clamp(v.bands, 0, 31);
  double m = 0.0;
  // Target and sample share one scale, taken from both. Geometries 1 and 3 count here when they
  // are shown, although their curves are not drawn.
  for (const core::AngleSpectra* s : {v.target, v.sample})
    for (int g = 0; s && g < n; ++g)
      if (v.shown[static_cast<std::size_t>(g)] == 1)
        for (int b = 0; b < bands; ++b) m = std::max(m, (*s)[g][b] * 100.0);
  const double scale = RdSpectralScale(m);
  const std::pair<const core::AngleSpectra*, gfx::Color> kCurves[] = {{v.target, gfx::RGB(50, 250, 10)},
                                                                      {v.sample, gfx::RGB(220, 220, 0)}};
  for (auto [s, colour] : kCurves) {
    if (!s) continue;
    Pen(dc, colour);
    for (int g = 0; g < n; ++g) {
      if (g == 1 || g == 3 || v.shown[static_cast<std::size_t>(g)] != 1) continue;
      // The segments end at the last band in use: one past it would fall to a reflectance of 0.
      for (int k = 0; k + 1 < std::min(bands, 31); ++k) {
        // A fraction times 100 is percent, and the full scale is 1000 units high: 0.4 at a scale
        // of 80 gives 40000 / 80 = 500, half way up.
        dc.MoveTo(15 * k, static_cast<int>((*s)[g][k] * 100000.0 / scale));
        dc.LineTo(15 * k + 15, static_cast<int>((*s)[g][k + 1] * 100000.0 / scale));
      }
    }
  }
  // The frame goes on last so that no curve or grid line covers it.
  Pen(dc, gfx::RGB(0, 255, 255));
  const gfx::Point frame[] = {{0, 0}, {0, 1000}, {450, 1000}, {450, 0}, {0, 0}};
  dc.Polyline(frame);
  dc.RestoreDC(saved);
  return scale;
}

namespace {

constexpr double kDifferenceSteps[14] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40};
constexpr int kZero = 200;  // the zero of every difference, across and up

// 200 + trunc(v x 200 / S); a far-out value stays a drawable coordinate beyond the field.
int Offset(double v, double scale) {
  // At a scale of 5, 2.5 gives 300 and -2.5 gives 100, while a value that is not finite lands on
  // the zero line. The clamp must come before the cast, since converting a double outside the
  // range of int is undefined.
  const double d = v * 200.0 / scale;
  return kZero + (std::isfinite(d) ? static_cast<int>(std::clamp(d, -100000.0, 100000.0)) : 0);
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void DifferenceMapping(gfx::Canvas& dc, gfx::Size client) { Mapping(dc, client, 640, 470, 0.03, 0.95); }

// Fills in pixels, then sets the mapping and leaves it set, which the uncached path of
// PaintRdDifferenceGraph relies on. Nothing here depends on the view or its scale, and that is
// what lets the field be cached.
void DifferenceField(gfx::Canvas& dc, gfx::Size client) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  DifferenceMapping(dc, client);
  // The plane is a fixed backdrop at lightness 50, in cells of 2 units: i of 0 is a* -40, 100 is 0
  // and 199 is 39.6. Its colours do not follow the scale of the marks.
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j)
      dc.FillSolidRect(gfx::Rect{2 * i, 2 * j, 2 * i + 2, 2 * j + 2},
                       graphs::graph_paint::LabDisplayColour({50.0, (2.0 * i - 200) / 5.0, (2.0 * j - 200) / 5.0}));
  // The strip runs from lightness 0 at the bottom to 399 / 6 = 66.5 at the top.
  for (int o = 0; o < 400; ++o)
    dc.FillSolidRect(gfx::Rect{420, o, 540, o + 1}, graphs::graph_paint::LabDisplayColour({o / 6.0, 0.0, 0.0}));
  constexpr double kPi = 3.1415926;
  Pen(dc, gfx::RGB(100, 100, 100));
  // Ten rings, a tenth of the full scale apart, are made of chords of two degrees. The chord for l
  // of 179 completes the turn and the last one goes over the first again.
  for (int k = 1; k <= 10; ++k) {
    const double r = 20.0 * k;
    for (int l = 0; l <= 180; ++l) {
      const double a0 = 2.0 * l * kPi / 180.0, a1 = (2.0 * l + 2.0) * kPi / 180.0;
      Segment(dc, static_cast<int>(kZero + r * std::cos(a0)), static_cast<int>(kZero + r * std::sin(a0)),
              static_cast<int>(kZero + r * std::cos(a1)), static_cast<int>(kZero + r * std::sin(a1)));
    }
  }
  for (int h = 1; h <= 19; ++h) {
    if (h == 10) continue;
    Segment(dc, 20 * h, 0, 20 * h, 400);
    Segment(dc, 0, 20 * h, 400, 20 * h);
  }
  Pen(dc, gfx::RGB(0, 0, 0));
  Segment(dc, kZero, 0, kZero, 400);
  Segment(dc, 0, kZero, 400, kZero);
  Pen(dc, gfx::RGB(100, 100, 100));
  for (int h = 1; h <= 19; ++h) {
    if (h == 10) continue;
    Segment(dc, 420, 20 * h, 540, 20 * h);
    Segment(dc, 560, 20 * h, 605, 20 * h);
  }
}

}  // namespace

// A largest difference of 0.3 gives 1, 5.5 gives 8 and exactly 8 stays at 8. The loop stops at 13
// because it also reads the entry after i.
double RdDifferenceScale(double m) {
  for (int i = 0; i < 13; ++i)
    if (kDifferenceSteps[i] < m && m <= kDifferenceSteps[i + 1]) return kDifferenceSteps[i + 1];
  return 40.0;
}

RdDifferenceGraph BuildRdDifferenceGraph(const RdSampleView& v) {
  RdDifferenceGraph d;
  const int n = std::clamp(v.geometries, 0, 10);
  core::ColourTriple target[10] = {}, sample[10] = {};
  for (int g = 0; g < n; ++g) {
    if (v.target) target[g] = Lab((*v.target)[g]);
    if (v.sample) sample[g] = Lab((*v.sample)[g]);
  }
  // A missing spectrum leaves its Lab values at zero, so this one test of lightness covers both a
  // null pointer and an empty measurement.
  if (n > 0 && target[0][0] != 0.0 && sample[0][0] != 0.0)
    for (int g = 0; g < n; ++g) {
      d.dl[g] = sample[g][0] - target[g][0];
      d.da[g] = sample[g][1] - target[g][1];
      d.db[g] = sample[g][2] - target[g][2];
    }
  d.flop = core::FlopIndex(sample, 0) - core::FlopIndex(target, 0);
  double m = 0.0;
  // Takes magnitudes, so a large negative difference widens the scale as a positive one does.
  // Skipping infinity keeps one bad value from forcing the largest scale.
  auto widen = [&m](double x) {
    if (std::isfinite(x)) m = std::max(m, std::fabs(x));
  };
  for (int g = 0; g < n; ++g)
    if (v.shown[static_cast<std::size_t>(g)] == 1) widen(d.dl[g]), widen(d.da[g]), widen(d.db[g]);
  // The flop bar shares the scale with the other marks, so it counts whichever geometries are
  // shown.
  widen(d.flop);
  d.scale = RdDifferenceScale(m);
  return d;
}

void PaintRdDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const RdSampleView& v, const RdDifferenceGraph& d,
                            RdDifferenceFieldCache* cache) {
  const int saved = dc.SaveDC();
  if (cache && client.cx > 0 && client.cy > 0) {
    // The client size is the whole key of the cache. If the field ever comes to depend on another
    // value, that value must be compared here too, or an old image stays on screen.
    if (cache->image.IsNull() || cache->client.cx != client.cx || cache->client.cy != client.cy) {
      cache->image = gfx::Image::Create(client.cx, client.cy);
      gfx::Canvas c(cache->image);
      DifferenceField(c, client);
      cache->client = client;
      ++cache->renders;
    }
    // The copy is in pixels and so precedes the mapping, which has to be set here because
    // DifferenceField set it on the image's canvas and not on this one.
    dc.BitBlt(0, 0, client.cx, client.cy, cache->image, 0, 0, gfx::SRCCOPY);
    DifferenceMapping(dc, client);
  } else {
    DifferenceField(dc, client);
  }
  dc.SelectFont(gfx::Font::Create(client.cy / 9, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET,
                                  "MS Gothic"));
  const double s = d.scale;
  const int n = std::clamp(v.geometries, 0, 10);
  for (int g = 0; g < n; ++g) {
    if (v.shown[static_cast<std::size_t>(g)] != 1) continue;
    // The mark lies at da* across and db* up. Grey lines run from it to the axes, a green vector
    // comes from the centre, and the dot goes last to cover their ends.
    const int x = Offset(d.da[g], s), y = Offset(d.db[g], s);
    Pen(dc, gfx::RGB(150, 150, 150));
    Segment(dc, x, kZero, x, y);
    Segment(dc, kZero, y, x, y);
    Pen(dc, gfx::RGB(0, 255, 0));
    Segment(dc, kZero, kZero, x, y);
    Pen(dc, gfx::RGB(255, 5, 5));
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));  // a device context's own brush
    dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
    // min and max order the edges for bars below zero: -2.5 at a scale of 5 gives a top of 100 and
    // a bar from 100 to 200. Bars are 12 wide and 23 apart, so geometries 0 to 4 span 430 to 534,
    // inside the lightness strip.
    const int top = Offset(d.dl[g], s);
    dc.FillSolidRect(gfx::Rect{430 + 23 * g, std::min(kZero, top), 442 + 23 * g, std::max(kZero, top)},
                     gfx::RGB(0, 255, 0));
  }
  const int flop = Offset(d.flop, s);
  dc.FillSolidRect(gfx::Rect{575, std::min(kZero, flop), 595, std::max(kZero, flop)}, gfx::RGB(150, 150, 150));
  // The outlines come after the marks, with an empty brush so that the rectangles do not paint
  // over them.
  Pen(dc, gfx::RGB(150, 150, 150));
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(420, 0, 540, 400);
  dc.Rectangle(560, 0, 605, 400);
  Segment(dc, 420, kZero, 540, kZero);
  Segment(dc, 560, kZero, 605, kZero);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(kRed);
  dc.TextOut(0, 435, Format("SCALE:%4.1f", s));
  dc.SetTextColor(kYellow);
  dc.TextOut(310, 435, "Da*-Db*");
  dc.TextOut(425, 435, "DL*");
  dc.TextOut(563, 435, "DFlp");
  dc.RestoreDC(saved);
}

namespace {

constexpr double kTrendSteps[14] = {0, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60};
// Runs parallel to kTrendSteps: a scale of 4 has 8 divisions of 0.5, and 12 has 6 divisions of 2.
// Entry 0 is never picked, since BuildRdTrend takes the upper end of an interval.
constexpr int kTrendDivisions[14] = {0, 8, 10, 6, 8, 10, 6, 6, 10, 10, 10, 10, 10, 10};
constexpr int kTrendSteps6 = 6;

bool StepExists(const RdTrendStep& s) { return s.spectra && (*s.spectra)[0][0] != 0.0; }

int Plot(double v, double scale) { return static_cast<int>(v * 200.0 / scale); }

}  // namespace

// Colour and texture differences are both worked out whenever their data is there; the mode
// decides just which maximum sets the scale and which limits apply.
RdTrend BuildRdTrend(const RdTrendView& v) {
  RdTrend t;
  const int n = std::clamp(v.work.geometries, 0, 10);
  double emax = 0.0, tmax = 0.0;
  if (v.work.target) {
    // Stops at the first step without spectra, so later steps keep 0. The texture loop below
    // passes over single gaps instead.
    for (int s = 0; s < kTrendSteps6 && StepExists(v.steps[s]); ++s)
      for (int g = 0; g < std::min(n, 5); ++g) {
        t.de[s][g] = RdColourDifference((*v.steps[s].spectra)[g], (*v.work.target)[g], g);
        emax = std::max(emax, t.de[s][g]);
      }
  }
  if (v.work.target_texture) {
    const float* own = v.work.target_texture;
    for (int s = 0; s < kTrendSteps6; ++s) {
      const float* x = v.steps[s].texture;
      if (!x || x[core::kTextureSi15] == 0.0f) continue;
      t.dt[s][0] = core::TextureDifference({own[core::kTextureSi15], own[core::kTextureSa15], 0},
                                           {x[core::kTextureSi15], x[core::kTextureSa15], 0}, 0);
      t.dt[s][1] = core::TextureDifference({own[core::kTextureSi45], own[core::kTextureSa45], 0},
                                           {x[core::kTextureSi45], x[core::kTextureSa45], 0}, 1);
      tmax = std::max({tmax, t.dt[s][0], t.dt[s][1]});
    }
  }
  const double m = v.work.mode == 1 ? tmax : emax;
  int index = 13;
  // Closed at both ends, unlike the other scales, so a maximum of 0 gets the smallest scale, 4. A
  // boundary value belongs to two intervals, and the break keeps the lower: 5 stays at 5. Above 60
  // the preset index 13 holds.
  for (int i = 0; i <= 12; ++i)
    if (kTrendSteps[i] <= m && m <= kTrendSteps[i + 1]) {
      index = i + 1;
      break;
    }
  t.scale = kTrendSteps[index];
  t.divisions = kTrendDivisions[index];
  // These limits repeat those of BuildRdDifferencePanel, so a change must be made in both or the
  // panel and the graph will judge the same sample differently.
  const bool solid_colour = v.work.mode == 0 && v.work.solid;
  t.pass = solid_colour ? 0.5 : 1.0;
  t.near = solid_colour ? 1.0 : 1.5;
  return t;
}

void PaintRdTrendGraph(gfx::Canvas& dc, gfx::Size client, const RdTrendView& v, const RdTrend& t) {
  const int saved = dc.SaveDC();
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  Mapping(dc, client, 360, 400, 0.05, 0.97);
  dc.SelectFont(gfx::Font::Create(18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic"));
  // The smallest full scale is 4, so the near limit of 1.5 reaches at most 75 of the 200 units and
  // both bands stay inside the plot.
  const int y1 = Plot(t.pass, t.scale), y2 = Plot(t.near, t.scale);
  auto fill = [&](int x0, int ya, int x1, int yb, gfx::Color c) {
    dc.FillSolidRect(gfx::Rect{x0, std::min(ya, yb), x1, std::max(ya, yb)}, c);
  };
  auto line = [&](gfx::Color c, int xa, int ya, int xb, int yb) {
    Pen(dc, c);
    dc.MoveTo(xa, ya);
    dc.LineTo(xb, yb);
  };
  fill(0, 0, 336, y1, gfx::RGB(0, 50, 0));
  line(gfx::RGB(30, 240, 20), 0, y1 - 1, 336, y1 - 1);
  fill(0, y1, 336, y2, gfx::RGB(50, 50, 0));
  line(gfx::RGB(220, 220, 0), 0, y2 - 1, 336, y2 - 1);
  fill(0, y2, 336, 200, gfx::RGB(50, 0, 0));
  for (int i = 1; i <= 11; ++i) line(gfx::RGB(50, 50, 200), 28 * i, 0, 28 * i, 200);
  // Whole-number division puts the lines of 6 divisions at 33, 66, 100, 133 and 166.
  for (int k = 1; k < t.divisions; ++k)
    line(gfx::RGB(50, 50, 200), 0, 200 * k / t.divisions, 336, 200 * k / t.divisions);

  const gfx::Color kTrace = gfx::RGB(30, 240, 20);
  // Joins each step to the one before it, so step 0 alone draws no line. Points sit 27 units into
  // a column of 56, where the target's strip meets the step's. Presence is judged by the spectra
  // in both modes.
  auto trace = [&](auto value) {
    for (int w = 0; w + 1 < kTrendSteps6; ++w)
      if (StepExists(v.steps[w + 1]))
        line(kTrace, 56 * w + 27, Plot(value(w), t.scale), 56 * (w + 1) + 27, Plot(value(w + 1), t.scale));
  };
  const int n = std::clamp(v.work.geometries, 0, 10);
  if (v.work.mode == 0) {
    for (int g : {0, 2, 4})
      if (g < n && v.work.shown[static_cast<std::size_t>(g)] == 1) trace([&t, g](int s) { return t.de[s][g]; });
  } else {
    for (int c : {0, 1}) trace([&t, c](int s) { return t.dt[s][c]; });
  }
  const gfx::Point box[] = {{0, 0}, {0, 200}, {336, 200}, {336, 0}, {0, 0}};
  Pen(dc, v.work.mode == 0 ? gfx::RGB(0, 255, 255) : gfx::RGB(150, 150, 150));
  dc.Polyline(box);

  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(kRed);
  dc.TextOut(0, 220, Format("SCALE:%4.1f", t.scale));
  for (int l = 0; l < kTrendSteps6; ++l) {
    // A current step of -1 matches no label, so all stay grey.
    dc.SetTextColor(l == v.current_step ? kRed : gfx::RGB(150, 150, 150));
    dc.TextOut(56 * l + 27, 382, l == 0 ? std::string("F") : Format("C%d", l));
    if (v.steps[l].measured)
      fill(56 * l, 228, 56 * l + 54, 236, v.steps[l].measurement_current ? kGreen : gfx::RGB(25, 25, 25));
  }

  // Each step's strip beside the target's: the colours of geometries 0 to 4 blended band by band.
  auto colours = [n](const core::AngleSpectra* s, int rgb[5][3]) {
    // A missing spectrum or geometry gives black, and the three components are reset on every call
    // because the caller reuses the array.
    for (int g = 0; g < 5; ++g) {
      rgb[g][0] = rgb[g][1] = rgb[g][2] = 0;
      if (s && g < n) core::SpectrumToDisplayRGB((*s)[g].data(), rgb[g]);
    }
  };
  // Each row holds a base height, the geometry it starts from and the one it blends towards.
  // Upwards the strip passes through 4, 3, 2, 1, 0, 1 and towards 2.
  static constexpr int kBands[6][3] = {{240, 4, 3}, {260, 3, 2}, {280, 2, 1}, {300, 1, 0}, {320, 0, 1}, {340, 1, 2}};
  auto strip = [&](int x0, const int rgb[5][3]) {
    for (const auto& b : kBands)
      for (int u = 0; u < 10; ++u) {
        int c[3];
        // Ten slices of 2 units fill a band: u of 0 is the first colour alone, 5 is half of each
        // and 9 is nine tenths of the second, which the next band then starts with in full.
        for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(rgb[b[1]][k] * (10 - u) / 10.0 + rgb[b[2]][k] * u / 10.0);
        fill(x0, b[0] + 2 * u, x0 + 27, b[0] + 2 * u + 2, gfx::RGB(c[0], c[1], c[2]));
      }
  };
  int target_rgb[5][3], step_rgb[5][3];
  // The target's colours are the same in every column and are worked out once. Two strips of 27
  // leave a gap of 2 units before the next column.
  colours(v.work.target, target_rgb);
  for (int l = 0; l < kTrendSteps6; ++l) {
    colours(v.steps[l].spectra, step_rgb);
    strip(56 * l, target_rgb);
    strip(56 * l + 27, step_rgb);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
