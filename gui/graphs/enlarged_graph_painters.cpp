/*
 * Paints the enlarged colour or texture difference page of the shown sample against the current
 * work's target, and supplies drawing helpers that other graph pages share. Each page painter
 * clears the canvas and writes its angle labels in pixels, then switches to a y-up mapping with a
 * plane, a bar strip and a narrow column around a common zero line at 400. The sample comes from
 * CurrentShownSample; the largest finite difference goes through ScaleStep to give the one scale
 * for points, bars and tolerance figures. Work, history, toggles and page choice are read from
 * shared core state.
 */
#include "gui/graphs/enlarged_graph_painters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/screen_colours.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

// The user's zoom applies only if the page allows it and automatic scaling is off; otherwise the
// step that fits m is returned as found. The colour page passes true, the texture page false.
int ScaleStep(std::span<const double> table, int top, double m, bool zoom) {
  const int step = SteppedScaleIndex(table, m, top);
  return zoom && core::ExGraphAutoScale == 0 ? ZoomScaleIndex(step, top, core::ExGraphZoomStep) : step;
}

// A valid history step wins over a chosen output, and with neither the sample is empty. Spectra
// and colour block point into the shared tables while texture and gloss are copies, so use the
// result at once and do not keep it across a table change.
ShownSample CurrentShownSample() {
  ShownSample s;
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) {
    const auto& h = core::HistoryTable[core::CurrentHistoryStep];
    s.spectra = &h.TrialSpectra;
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), s.texture.begin());
    s.gloss = h.ImageValues[0];
    s.colour_block = h.ColourValues;
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    const auto& o = core::OutputTable[core::CurrentOutput];
    s.spectra = &o.PredictedSpectra;
    std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), s.texture.begin());
    s.gloss = o.ImageValues[0];
    s.colour_block = o.ColourValues;
  } else {
    // No candidate chosen: an empty sample, drawn as no data.
    static const core::AngleSpectra kNoSpectra{};
    static const double kNoColour[10][4] = {};
    // The empty data are static, so the pointers outlive this call and callers can dereference
    // them without a null test.
    s.spectra = &kNoSpectra;
    s.colour_block = kNoColour;
  }
  return s;
}

namespace graph_paint {

// Leaves the canvas in pixel units with the origin at the top left. Text placed in pixels, such as
// AngleLabels, belongs between this call and Mapping.
void Begin(gfx::Canvas& canvas, gfx::Size frame) {
  canvas.SetMapMode(gfx::MM_TEXT);
  canvas.SetViewportOrg(0, 0);
  canvas.FillSolidRect(gfx::Rect{0, 0, frame.cx, frame.cy}, RGB(0, 0, 0));
  canvas.SetBkColor(RGB(0, 0, 0));
  canvas.SetBkMode(gfx::OPAQUE);
}

// Sets font, colours and background mode on each call, so it does not depend on what was drawn
// before. Height and position follow the mapping in force.
void Text(gfx::Canvas& canvas, int height, gfx::Color c, int x, int y, const std::string& text, bool transparent) {
  canvas.SelectFont(
      gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  canvas.SetTextColor(c);
  canvas.SetBkColor(RGB(0, 0, 0));  // the cell fills leave their colour as the background
  canvas.SetBkMode(transparent ? gfx::TRANSPARENT : gfx::OPAQUE);
  canvas.TextOut(x, y, text);
}

// Expects pixel units. The label rows are 28 pixels apart from y = 165; a skipped geometry leaves
// its row blank and the others do not move up.
void AngleLabels(gfx::Canvas& canvas, int font_height, int x) {
  const int count = core::MeasureConditions.GeometryCount;
  for (int i = 0; i < 6; ++i) {
    const int g = core::ExGraphFirstAngle + i;
    // A row past the instrument's geometries has no angle to show.
    if (g < 0 || g >= std::max(count, 0) || g >= 10) continue;
    Text(canvas, font_height, RGB(250, 100, 100), x, 165 + 28 * i, Format("%4.0f", core::SignedAspecularAngle(g)));
  }
}

// Maps wx by wy units onto the whole frame, with the origin at the fractions fx and fy and y
// upwards. With a 1650 x 940 pixel frame, the same extents and fractions 0.02 and 0.95, the origin
// is pixel (33, 893) and the point (400, 400) falls on (433, 493).
void Mapping(gfx::Canvas& canvas, gfx::Size frame, int wx, int wy, double fx, double fy) {
  // The mode has to come first: in MM_TEXT the extents would be ignored.
  canvas.SetMapMode(gfx::MM_ANISOTROPIC);
  canvas.SetWindowOrg(0, 0);
  canvas.SetWindowExt(wx, wy);
  canvas.SetViewportExt(frame.cx, -frame.cy);
  canvas.SetViewportOrg(static_cast<int>(frame.cx * fx), static_cast<int>(frame.cy * fy));
}

void Line(gfx::Canvas& canvas, gfx::Color c, int x0, int y0, int x1, int y1) {
  // A pen of width 0 is one pixel wide under any mapping, so lines do not thicken with the frame.
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
}

// The coordinate of value v when s lies half units from the zero line: v = 1.5, s = 3, half = 400
// and zero = 400 give 600. A bad value or a scale that is not positive lands on the zero line, and
// the clamp keeps the cast inside int.
int Plot(double v, double s, int zero, int half) {
  if (!std::isfinite(v) || !(s > 0)) return zero;
  const double p = std::clamp(v * half / s, -100000.0, 100000.0);
  return zero + static_cast<int>(p);
}

// Goes through XYZ to the working RGB space. Colours outside that space are cut per channel and do
// not wrap.
gfx::Color LabDisplayColour(const core::ColourTriple& lab) {
  core::ColourTriple xyz;
  core::LabToXYZ(lab, xyz, 99, 99);
  float rgb[3];
  core::XYZToWorkingRGB(xyz, rgb);
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const double v = std::isfinite(rgb[i]) ? rgb[i] * 255.0 : 0.0;
    // The inner clamp makes the cast to int defined, the outer one sets the byte range. 0.5 gives
    // 127.5, cut to 127; 1.2 gives 306, held at 255; a negative channel becomes 0.
    c[i] = std::clamp(static_cast<int>(std::clamp(v, -1.0, 1e6)), 0, 255);
  }
  return RGB(c[0], c[1], c[2]);
}

// Fills the rectangle x0..x1, y0..y1 with flake bands. If xyz is given it must hold 10 triples,
// because the span below is made with that length.
void FlakeStrip(gfx::Canvas& canvas, const core::AngleSpectra& spectra, const core::ColourTriple* xyz,
                int colour_source, int x0, int x1, int y0, int y1, int bands) {
  FlakeImageLayout layout;
  layout.placement = 0;
  layout.x_left = x0;
  layout.x_right = x1;
  layout.y0 = y0;
  layout.y1 = y1;
  layout.band_count = bands;
  // Stands in for a null xyz, so that the span of 10 refers to real memory.
  static const core::ColourTriple kNone[10] = {};
  PaintFlakeBands(canvas, layout, std::span<const core::Spectrum31>(spectra),
                  std::span<const core::ColourTriple>(xyz ? xyz : kNone, 10), colour_source, 0);
}

}  // namespace graph_paint

namespace {

using namespace graph_paint;

constexpr double kPi = 3.141592653589793;

core::ColourTriple LabOf(const core::Spectrum31& curve) { return core::SpectrumToLab(curve, 99, 99); }

double Chroma(const core::ColourTriple& lab) { return std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]); }

struct Differences {
  // Signed, sample minus reference, for dl, da, db and dc. dh is a magnitude without sign, de_ab
  // the plain DE*ab and de the difference by the work's chosen formula.
  double dl = 0, da = 0, db = 0, dc = 0, dh = 0, de_ab = 0, de = 0;
};

// s is the sample and t the reference, which is the target or the offset standard; swapping them
// turns the signs.
Differences Compare(const core::ColourTriple& s, const core::ColourTriple& t, int formula, int g) {
  Differences d;
  d.dl = s[0] - t[0];
  d.da = s[1] - t[1];
  d.db = s[2] - t[2];
  d.dc = Chroma(s) - Chroma(t);
  core::ColourTriple w;
  d.de_ab = core::ColourDifference(s, t, w, 0, g);
  // The hue part is what remains of DE*ab after lightness and chroma. For (50, 4, 3) against (50,
  // 3, 4) dl and dc are 0, so dh equals DE*ab, 1.41. Rounding can make the remainder slightly
  // negative, and max keeps the root from giving NaN.
  d.dh = std::sqrt(std::max(0.0, d.de_ab * d.de_ab - d.dl * d.dl - d.dc * d.dc));
  d.de = core::ColourDifferenceCore(s, t, w, formula, g, 0.0);
  return d;
}

void FillCell(gfx::Canvas& canvas, int x0, int y0, int x1, int y1, gfx::Color c) {
  canvas.FillSolidRect(gfx::Rect{x0, y0, x1, y1}, c);
}

void FilledBar(gfx::Canvas& canvas, gfx::Color c, int x0, int x1, int y0, int y1) {
  // Pen and brush share the colour, so the border merges with the bar. A bar of zero height still
  // leaves a line at its place.
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  canvas.SelectBrush(gfx::Brush::Solid(c));
  canvas.Rectangle(x0, std::min(y0, y1), x1, std::max(y0, y1));
}

void Outline(gfx::Canvas& canvas, gfx::Color c, int x0, int y0, int x1, int y1) {
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  // The null brush leaves what is inside the rectangle visible.
  canvas.SelectBrush(gfx::Brush::Null());
  canvas.Rectangle(x0, y0, x1, y1);
}

void ShadowedNumber(gfx::Canvas& canvas, int x, int y, int number) {
  // The dark copy, 2 units to the lower left, is drawn first and keeps the white digits readable
  // on light colours. Both are transparent so that the plane shows through.
  Text(canvas, 18, RGB(50, 50, 50), x - 7, y - 7, Format("%d", number), true);
  Text(canvas, 18, RGB(255, 255, 255), x - 5, y - 5, Format("%d", number), true);
}

// The point of a difference in the plane with its projections, vector and marker.
void PlanePoint(gfx::Canvas& canvas, int x, int y, int number) {
  // The projections onto the axes come first, then the vector from the centre, so the marker and
  // the number end up on top.
  Line(canvas, RGB(150, 150, 150), x, 400, x, y);
  Line(canvas, RGB(150, 150, 150), 400, y, x, y);
  Line(canvas, RGB(0, 255, 0), 400, 400, x, y);
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(255, 5, 5)});
  canvas.SelectBrush(gfx::Brush::Null());
  canvas.Ellipse(x - 5, y - 5, x + 5, y + 5);
  ShadowedNumber(canvas, x, y, number);
}

// The plane of the colour page: the a*b* colours at L* 50, fixed at -40..39.2.
void ColourPlaneBackground(gfx::Canvas& canvas) {
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      // A backdrop of absolute colours that does not follow the page's scale: i = 0 is -40, i = 50
      // is 0 and i = 99 is 39.2.
      const core::ColourTriple lab{50.0, (2.0 * i - 100) / 2.5, (2.0 * j - 100) / 2.5};
      FillCell(canvas, 8 * i, 8 * j, 8 * i + 8, 8 * j + 8, LabDisplayColour(lab));
    }
  }
}

void LightnessStrip(gfx::Canvas& canvas) {
  // 200 rows of 4 units cover the 800-unit height with L* from 0 at the bottom to 66.3 at the top.
  for (int i = 0; i < 200; ++i) FillCell(canvas, 840, 4 * i, 1080, 4 * i + 4, LabDisplayColour({i / 3.0, 0.0, 0.0}));
}

void PlaneGrid(gfx::Canvas& canvas) {
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(100, 100, 100)});
  for (int k = 1; k <= 10; ++k) {
    // Rings and lines share the 40-unit spacing, a tenth of the scale. The tenth ring touches the
    // edges of the plane.
    const double r = 40.0 * k;
    for (int s = 0; s < 180; ++s) {
      const double a0 = 2.0 * s * kPi / 180, a1 = (2.0 * s + 2) * kPi / 180;
      canvas.MoveTo(400 + static_cast<int>(r * std::cos(a0)), 400 + static_cast<int>(r * std::sin(a0)));
      canvas.LineTo(400 + static_cast<int>(r * std::cos(a1)), 400 + static_cast<int>(r * std::sin(a1)));
    }
  }
  for (int j = 1; j <= 19; ++j) {
    // The middle lines are left out here: the plane gets black ones below, and FramesAndZeroLines
    // draws the zero line across all three areas.
    if (j == 10) continue;
    Line(canvas, RGB(100, 100, 100), 40 * j, 0, 40 * j, 800);
    Line(canvas, RGB(100, 100, 100), 0, 40 * j, 800, 40 * j);
    Line(canvas, RGB(100, 100, 100), 840, 40 * j, 1080, 40 * j);
    Line(canvas, RGB(100, 100, 100), 1120, 40 * j, 1200, 40 * j);
  }
  Line(canvas, RGB(0, 0, 0), 400, 0, 400, 800);
  Line(canvas, RGB(0, 0, 0), 0, 400, 800, 400);
}

// Meant to run after points and tolerance figures, so that frames and zero lines stay visible over
// the bars.
void FramesAndZeroLines(gfx::Canvas& canvas) {
  Outline(canvas, RGB(0, 255, 255), 0, 0, 800, 800);
  Outline(canvas, RGB(0, 255, 255), 840, 0, 1080, 800);
  Outline(canvas, RGB(0, 255, 255), 1120, 0, 1200, 800);
  Line(canvas, RGB(150, 150, 150), 0, 400, 1200, 400);
  Line(canvas, RGB(150, 150, 150), 400, 0, 400, 800);
}

// A closed curve of 90 chords at 4-degree steps.
template <class PointAt>
void ClosedCurve(gfx::Canvas& canvas, gfx::Color c, PointAt at) {
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  // 360 is included, so the last chord returns to the start. The point function gets the angle in
  // radians and must return coordinates that already fit an int.
  for (int t = 0; t <= 360; t += 4) {
    const gfx::Point p = at(t * kPi / 180.0);
    if (t == 0) {
      canvas.MoveTo(p);
    } else {
      canvas.LineTo(p);
    }
  }
}

// Takes a finished coordinate, unlike Plot, which adds the zero line itself. A bad value therefore
// becomes 400, the centre, and not 0.
int Clip(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -100000.0, 100000.0)) : 400; }

// The labels are padded to six characters to keep the figures after them in line. A code without a
// case of its own reads as DE*ab.
const char* FormulaLabel(int code) {
  switch (code) {
    case 1:
      return "DE*cmc";
    case 2:
      return "DE*94 ";
    case 3:
      return "DE*00 ";
    case 4:
      return "6175-2";
    case 5:
      return "CUSTOM";
    default:
      return "DE*ab ";
  }
}

// What the colour difference graph shows of each geometry: the target, the sample and the
// offset standard, the sample's differences from the target and from the offset standard,
// its verdict and the offsets; the flop index and gloss differences.
struct DifferenceValues {
  // Without data in the first geometry o_lab stays 0, while the offsets below are still filled.
  core::ColourTriple t_lab[10] = {}, s_lab[10] = {}, o_lab[10] = {};
  // dlt is the sample against the target, act the sample against the offset standard.
  Differences dlt[10], act[10];
  // 1 is a pass and -1 a fail; other values are shown as WARN, including the 0 that remains
  // without data.
  int verdict[10] = {};
  // Offset standard minus target in a*, b* and L*, and the target's hue angle in radians from 0 up
  // to 2 pi. The tolerance figures are centred and turned with these.
  double da_o[10] = {}, db_o[10] = {}, dl_o[10] = {}, hue[10] = {};
  double flop = 0.0;
  bool has_gloss = false;
  double gloss = 0.0;
};

// n must not exceed 10, the size of the arrays; the caller clamps it. The sample's spectra must be
// set, which CurrentShownSample sees to.
DifferenceValues DifferenceValuesOf(const core::WorkRecord& work, const ShownSample& sample, int formula, int n) {
  const core::ToleranceRecord& tol = work.Tolerance;
  DifferenceValues v;
  // The names bind by position, here and in the drawing functions. A new or moved member of
  // DifferenceValues means changing each of these lists, and two swapped members of the same type
  // would still compile.
  auto& [t_lab, s_lab, o_lab, dlt, act, verdict, da_o, db_o, dl_o, hue, flop, has_gloss, gloss] = v;
  for (int g = 0; g < n; ++g) {
    t_lab[g] = LabOf(work.TargetSpectra[g]);
    s_lab[g] = LabOf((*sample.spectra)[g]);
  }
  // An L* of exactly 0 in the first geometry marks a missing target or sample. Differences and
  // verdicts then keep their defaults for all geometries.
  const bool has_data = n > 0 && t_lab[0][0] != 0 && s_lab[0][0] != 0;
  for (int g = 0; g < n; ++g) {
    double h = std::atan2(t_lab[g][2], t_lab[g][1]);
    if (h < 0) h += 2 * kPi;
    hue[g] = h;
    // Offsets in chroma and hue are turned by the target's hue into a* and b* and added to the
    // direct ones. At a hue of 90 degrees a chroma offset of 1 gives (0, 1) and a hue offset of 1
    // gives (-1, 0).
    da_o[g] = tol.OffsetC[g] * std::cos(h) - tol.OffsetH[g] * std::sin(h) + tol.OffsetA[g];
    db_o[g] = tol.OffsetC[g] * std::sin(h) + tol.OffsetH[g] * std::cos(h) + tol.OffsetB[g];
    dl_o[g] = tol.OffsetL[g];
    if (!has_data) continue;
    dlt[g] = Compare(s_lab[g], t_lab[g], formula, g);
    verdict[g] = engine::JudgeTolerance(tol, t_lab[g], s_lab[g], g);
    o_lab[g] = {t_lab[g][0] + dl_o[g], t_lab[g][1] + da_o[g], t_lab[g][2] + db_o[g]};
    act[g] = Compare(s_lab[g], o_lab[g], formula, g);
  }
  flop = 0.0;
  if (n > 0) flop = core::FlopIndex(s_lab, 0) - core::FlopIndex(t_lab, 0);
  // A flop index that cannot be computed counts as no difference; PaintColourDifference starts its
  // maximum from this value without testing it again.
  if (!std::isfinite(flop)) flop = 0.0;
  // A target gloss of 0 means that none was given, so no gloss bar is drawn.
  has_gloss = work.ImageValues[0] != 0;
  gloss = has_gloss ? sample.gloss - work.ImageValues[0] : 0.0;
  return v;
}

// Points, bars and figures stay inside their own plot area: far-out or bad values are cut
// at its edge rather than drawn across the other areas.
enum Area { kPlane, kStrip, kColumn };

// Each shown geometry's point on the plane and its DL* bar on the strip; the flop index and
// gloss bars in the column.
void DrawDifferencePoints(gfx::Canvas& canvas, Area area, const DifferenceValues& v, int n, double s) {
  const auto& [t_lab, s_lab, o_lab, dlt, act, verdict, da_o, db_o, dl_o, hue, flop, has_gloss, gloss] = v;
  const bool plane = area == kPlane, strip = area == kStrip;
  for (int g = 0; g < n; ++g) {
    // A geometry switched off keeps its slot on the strip, so the other bars do not move.
    if (core::AngleToggles[g] == 0) continue;
    const int x = Plot(dlt[g].da, s), y = Plot(dlt[g].db, s);
    if (plane) PlanePoint(canvas, x, y, g + 1);
    // The geometries share 200 units of the strip with gaps of 8 between bars. With n = 5 the
    // first bar runs from 864 to 896 and the second from 904 to 936.
    const int x0 = 864 + static_cast<int>(static_cast<float>(g) * 200.0f / static_cast<float>(n));
    const int x1 = 856 + static_cast<int>(static_cast<float>(g + 1) * 200.0f / static_cast<float>(n));
    const int yb = Plot(dlt[g].dl, s);
    if (!strip) continue;
    FilledBar(canvas, RGB(0, 255, 0), x0, x1, 400, yb);
    // Puts the number beyond the bar's end: text hangs down from its y, so an upward bar needs
    // room for the digits above it and a downward bar only a small gap.
    const int yl = yb < 400 ? yb - 8 : yb + 23;
    Text(canvas, 18, RGB(50, 50, 50), x0 + 7, yl - 1, Format("%d", g + 1), true);
    Text(canvas, 18, RGB(255, 255, 255), x0 + 9, yl + 1, Format("%d", g + 1), true);
  }
  if (area == kColumn) FilledBar(canvas, RGB(150, 150, 150), 1138, 1158, 400, Plot(flop, s));
  if (area == kColumn && has_gloss) FilledBar(canvas, RGB(200, 200, 0), 1162, 1182, 400, Plot(gloss, s));
}

// Geometry g's tolerance figures about its offset standard, on the plane or as lightness bars
// on the strip.
void DrawToleranceFigures(gfx::Canvas& canvas, Area area, const DifferenceValues& v, const core::ToleranceRecord& tol,
                          int n, int g, double unit) {
  const auto& [t_lab, s_lab, o_lab, dlt, act, verdict, da_o, db_o, dl_o, hue, flop, has_gloss, gloss] = v;
  const bool plane = area == kPlane, strip = area == kStrip;
  // The centre is the offset standard, placed relative to the target at 400. unit is the number of
  // plot units per unit of difference.
  const double cx = 400 + da_o[g] * unit, cy = 400 + db_o[g] * unit, cl = 400 + dl_o[g] * unit;
  const double h = hue[g];
  // A box 10 units wide about the middle of the geometry's bar: with n = 5 and g = 0 it spans 875
  // to 885 on the bar from 864 to 896.
  const int sx0 = 855 + static_cast<int>(g * 200.0 / n + 100.0 / n);
  const int sx1 = 865 + static_cast<int>(g * 200.0 / n + 100.0 / n);
  auto lightness = [&](gfx::Color c, double rl) {
    if (strip) Outline(canvas, c, sx0, Clip(cl - rl), sx1, Clip(cl + rl));
  };
  // The factors are stored in percent and 0 means not set: 150 widens the axis 1.5 times, 0 leaves
  // it at 1.
  const double kl = tol.LightnessFactor[g] ? tol.LightnessFactor[g] / 100.0 : 1.0;
  const double kc = tol.ChromaFactor[g] ? tol.ChromaFactor[g] / 100.0 : 1.0;
  const double kh = tol.HueFactor[g] ? tol.HueFactor[g] / 100.0 : 1.0;

  // A limit of 0 is not in use. The kinds of limit are independent of each other, so a geometry
  // can show several figures at once.
  if (tol.DeltaEab[g] != 0) {
    const double r = tol.DeltaEab[g] * unit;
    if (plane)
      ClosedCurve(canvas, RGB(255, 0, 0), [&](double t) {
        return gfx::Point{Clip(cx + r * std::cos(t)), Clip(cy + r * std::sin(t))};
      });
    lightness(RGB(255, 0, 0), r);
  }
  struct Weighted {
    float limit;
    int code;
    gfx::Color colour;
  };
  const Weighted weighted[] = {{tol.DeltaECmc[g], 1, RGB(255, 255, 0)},
                               {tol.DeltaE94[g], 2, RGB(0, 255, 0)},
                               {tol.DeltaE00[g], 3, RGB(255, 0, 255)},
                               {tol.Din6175[g], 4, RGB(150, 150, 150)},
                               {tol.FlopLimit1[g], 6, RGB(255, 255, 255)}};
  for (const Weighted& k : weighted) {
    if (k.limit == 0) continue;
    // The calls below compare the sample with itself, so their result is of no use; they are made
    // for the weights left in w, which scale the axes for lightness, chroma and hue.
    core::ColourTriple w{1, 1, 1};
    if (k.code == 4) {
      const auto& wg = core::SettingsBlock.WorkingGeometry;
      // Formula 4 is given the geometry's aspecular angle: an incidence of -45 and a detection of
      // 30 degrees make 15.
      core::ColourDifferenceCore(s_lab[g], s_lab[g], w, 4, g, -wg.IncidenceTheta[g] - wg.DetectionTheta[g]);
    } else {
      core::ColourDifference(s_lab[g], s_lab[g], w, k.code, g);
    }
    const double r = k.limit * unit;
    if (plane)
      ClosedCurve(canvas, k.colour, [&](double t) {
        // The half axes along chroma and hue, each the limit times weight and factor. The rotation
        // by h below lines the chroma axis up with the direction from the neutral point to the
        // target's colour.
        const double mm = r * w[1] * kc * std::cos(t), nn = r * w[2] * kh * std::sin(t);
        return gfx::Point{Clip(cx + mm * std::cos(h) - nn * std::sin(h)),
                          Clip(cy + mm * std::sin(h) + nn * std::cos(h))};
      });
    lightness(k.colour, r * w[0] * kl);
  }
  // The box needs all three limits; with one of them at 0 neither the rectangle nor its lightness
  // bar is drawn.
  if (tol.DeltaL[g] != 0 && tol.DeltaA[g] != 0 && tol.DeltaB[g] != 0) {
    if (plane)
      Outline(canvas, RGB(255, 0, 0), Clip(cx - tol.DeltaA[g] * unit), Clip(cy - tol.DeltaB[g] * unit),
              Clip(cx + tol.DeltaA[g] * unit), Clip(cy + tol.DeltaB[g] * unit));
    lightness(RGB(255, 0, 0), tol.DeltaL[g] * unit);
  }
  if (tol.DeltaL[g] != 0 && tol.DeltaAbRadius[g] != 0) {
    const double r = tol.DeltaAbRadius[g] * unit;
    if (plane)
      ClosedCurve(canvas, RGB(255, 0, 0), [&](double t) {
        return gfx::Point{Clip(cx + r * std::cos(t)), Clip(cy + r * std::sin(t))};
      });
    lightness(RGB(255, 0, 0), tol.DeltaL[g] * unit);
  }
  if (tol.DeltaL[g] != 0 && tol.DeltaC[g] != 0 && tol.DeltaH[g] != 0) {
    const double c = tol.DeltaC[g] * unit, hh = tol.DeltaH[g] * unit;
    // A rectangle along the chroma and hue directions, turned by the target's hue like the
    // ellipses. The first corner is repeated to close the outline.
    const double corners[5][2] = {{-c, -hh}, {-c, hh}, {c, hh}, {c, -hh}, {-c, -hh}};
    canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(255, 255, 255)});
    for (int k = 0; k < 5 && plane; ++k) {
      const double px = cx + corners[k][0] * std::cos(h) - corners[k][1] * std::sin(h);
      const double py = cy + corners[k][0] * std::sin(h) + corners[k][1] * std::cos(h);
      if (k == 0) {
        canvas.MoveTo(Clip(px), Clip(py));
      } else {
        canvas.LineTo(Clip(px), Clip(py));
      }
    }
    lightness(RGB(255, 255, 255), tol.DeltaL[g] * unit);
  }
}

// Each shown geometry's differences from the target and from the offset standard, and its
// verdict.
void DrawDifferenceTexts(gfx::Canvas& canvas, const DifferenceValues& v, const core::ToleranceRecord& tol, int n,
                         int formula) {
  const auto& [t_lab, s_lab, o_lab, dlt, act, verdict, da_o, db_o, dl_o, hue, flop, has_gloss, gloss] = v;
  const char* label = FormulaLabel(formula);
  for (int g = 0; g < n; ++g) {
    if (core::AngleToggles[g] == 0) continue;
    const int t = 870 - 140 * g;
    const gfx::Color grey = RGB(220, 220, 220);
    Text(canvas, 18, RGB(230, 80, 80), 1210, t, Format("%d: As=%3.0f deg.", g + 1, core::SignedAspecularAngle(g)));
    Text(canvas, 18, grey, 1210, t - 18, "      (DL*)  (Da*)  (Db*)  (DC*)  (DH*)");
    const Differences& d = dlt[g];
    const Differences& a = act[g];
    Text(canvas, 18, grey, 1210, t - 36, Format("DLT: %6.2f %6.2f %6.2f %6.2f %6.2f", d.dl, d.da, d.db, d.dc, d.dh));
    // The offsets as entered. The C and H offsets are not folded into the a* and b* columns here,
    // though the ACT line below includes their effect.
    Text(canvas, 18, grey, 1210, t - 54,
         Format("OST: %6.2f %6.2f %6.2f %6.2f %6.2f", tol.OffsetL[g], tol.OffsetA[g], tol.OffsetB[g], tol.OffsetC[g],
                tol.OffsetH[g]));
    Text(canvas, 18, grey, 1210, t - 72, Format("ACT: %6.2f %6.2f %6.2f %6.2f %6.2f", a.dl, a.da, a.db, a.dc, a.dh));
    Text(canvas, 18, grey, 1210, t - 90, Format("DLT:  %s: %6.2f (%6.2f)", label, d.de, d.de_ab));
    Text(canvas, 18, grey, 1210, t - 108, Format("ACT:  %s: %6.2f (%6.2f)", label, a.de, a.de_ab));
    // The verdict comes from JudgeTolerance and not from the figures drawn on the plane.
    if (verdict[g] == 1) {
      Text(canvas, 24, RGB(40, 240, 240), 1530, t - 102, "PASS");
    } else if (verdict[g] == -1) {
      Text(canvas, 24, RGB(240, 30, 30), 1530, t - 102, "FAIL");
    } else {
      Text(canvas, 24, RGB(240, 240, 30), 1530, t - 102, "WARN");
    }
  }
}

}  // namespace

void PaintColourDifference(gfx::Canvas& canvas, gfx::Size frame) {
  Begin(canvas, frame);
  // Placed in pixels, so it has to come before Mapping.
  AngleLabels(canvas, 14, 1235);
  Mapping(canvas, frame, 1650, 940, 0.02, 0.95);

  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const core::ToleranceRecord& tol = work.Tolerance;
  const int formula = tol.DeltaEFormula;
  const ShownSample sample = CurrentShownSample();

  const DifferenceValues v = DifferenceValuesOf(work, sample, formula, n);

  // The scale must hold the column's bars as well as the plane and the strip. Geometries that are
  // switched off count too, so toggling one does not make the scale jump.
  double m = std::fabs(v.flop);
  if (v.has_gloss && std::isfinite(v.gloss)) m = std::max(m, std::fabs(v.gloss));
  for (int g = 0; g < n; ++g) {
    for (double d : {v.dlt[g].dl, v.dlt[g].da, v.dlt[g].db}) {
      if (std::isfinite(d)) m = std::max(m, std::fabs(d));
    }
  }
  const double s = kPlaneScaleSteps[ScaleStep(kPlaneScaleSteps, kPlaneTopStep, m, true)];
  // Plot units per unit of difference: at a scale of 5, a difference of 1 is 80 units long.
  const double unit = 400.0 / s;

  // The three backdrops fill their areas, so they must come before any point or figure.
  ColourPlaneBackground(canvas);
  LightnessStrip(canvas);
  PlaneGrid(canvas);

  for (Area area : {kPlane, kStrip, kColumn}) {
    // Clip rectangles intersect with the clip already set. Without saving and restoring around
    // each pass, the strip's clip would meet the plane's and nothing more would be drawn.
    canvas.SaveDC();
    // The far edge of a clip rectangle is excluded, so 801 keeps coordinate 800 inside.
    if (area == kPlane) canvas.IntersectClipRect(0, 0, 801, 801);
    if (area == kStrip) canvas.IntersectClipRect(840, 0, 1081, 801);
    if (area == kColumn) canvas.IntersectClipRect(1120, 0, 1201, 801);
    DrawDifferencePoints(canvas, area, v, n, s);

    // Tolerance figures about the offset standard.
    for (int g = 0; g < n && area != kColumn; ++g)
      if (core::AngleToggles[g] != 0) DrawToleranceFigures(canvas, area, v, tol, n, g, unit);
    canvas.RestoreDC(-1);
  }

  // Back at the full clip, so the frames and the zero line can cross all three areas.
  FramesAndZeroLines(canvas);

  DrawDifferenceTexts(canvas, v, tol, n, formula);
  Text(canvas, 24, RGB(255, 0, 0), 0, 860, Format("SCALE:%4.1f", s));
  Text(canvas, 24, RGB(255, 255, 0), 700, 830, "Da*-Db*");
  Text(canvas, 24, RGB(255, 255, 0), 950, 830, "DL*");
  Text(canvas, 24, RGB(255, 255, 0), 1138, 830, "DF,G");
}

void PaintTextureDifference(gfx::Canvas& canvas, gfx::Size frame) {
  Begin(canvas, frame);
  AngleLabels(canvas, 18, 1225);
  Mapping(canvas, frame, 1650, 940, 0.02, 0.95);

  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const ShownSample sample = CurrentShownSample();
  core::TextureValues tw{}, ts{};
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), tw.begin());
  ts = sample.texture;
  // Positions by meaning: Sg, Sa, Si of each class, then G.
  auto sg = [](int c) { return 3 * c; };
  // The positions of Sa and Si are looked up by class, where 0, 1 and 2 stand for 15, 45 and 75
  // degrees.
  auto sa = [](int c) { return c == 0 ? core::kTextureSa15 : c == 1 ? core::kTextureSa45 : core::kTextureSa75; };
  auto si = [](int c) { return c == 0 ? core::kTextureSi15 : c == 1 ? core::kTextureSi45 : core::kTextureSi75; };
  // One value above 0 is enough to count as a measured sample. Otherwise the differences stay 0
  // and do not show the target's values with a minus sign.
  const bool has_sample = std::any_of(ts.begin(), ts.end(), [](float v) { return v > 0; });
  double delta[3][3] = {}, dg = 0.0;
  if (has_sample) {
    for (int c = 0; c < 3; ++c) {
      delta[c][0] = ts[sg(c)] - tw[sg(c)];
      delta[c][1] = ts[sa(c)] - tw[sa(c)];
      delta[c][2] = ts[si(c)] - tw[si(c)];
    }
    dg = ts[core::kTextureG] - tw[core::kTextureG];
  } else {
    ts.fill(0.0f);  // a sample without texture values shows no differences
  }
  // The 75 degree class and G are shown on these instruments only. On others they are also kept
  // out of the maximum below, so they cannot widen the scale unseen.
  const bool with_75 = instruments::IsBykMacI(core::CurrentInstrumentModel);
  const int classes = with_75 ? 3 : 2;
  double m = with_75 && std::isfinite(dg) ? std::fabs(dg) : 0.0;
  for (int c = 0; c < classes; ++c) {
    for (double v : delta[c]) {
      if (std::isfinite(v)) m = std::max(m, std::fabs(v));
    }
  }
  const double s = kTextureScaleSteps[ScaleStep(kTextureScaleSteps, kTextureTopStep, m, false)];
  // The texture functions expect the order (Si, Sa, G), which differs from the Sg, Sa, Si order of
  // the delta columns.
  auto triple = [&](const core::TextureValues& v, int c) {
    return core::TextureTriple{v[si(c)], v[sa(c)], v[core::kTextureG]};
  };
  const float* limits = work.ToleranceExt.Values;
  double dt[2] = {};
  // The index and the limits exist for 15 and 45 degrees only, hence the two entries whatever the
  // instrument.
  for (int c = 0; c < 2; ++c) dt[c] = core::TextureDifference(triple(tw, c), triple(ts, c), c);

  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      const double v = 100.0 * std::pow((i / 100.0) * (j / 100.0), 0.6);
      // The cast comes before the times 5, so green rises in steps of 5: at i = j = 50 the value
      // 43.5 gives 13 and then 65.
      const int green = std::clamp(static_cast<int>(32 * v / 100) * 5, 0, 255);
      FillCell(canvas, 8 * i, 8 * j, 8 * i + 8, 8 * j + 8, RGB(0, green, 0));
    }
  }
  LightnessStrip(canvas);
  PlaneGrid(canvas);
  for (int c = 0; c < classes; ++c) {
    // On this page the first toggles switch the angle classes 15, 45 and 75, not single
    // geometries.
    if (core::AngleToggles[c] == 0) continue;
    PlanePoint(canvas, Plot(delta[c][1], s), Plot(delta[c][2], s), c + 1);
    FilledBar(canvas, RGB(0, 255, 0), 864 + 50 * c, 856 + 50 * (c + 1), 400, Plot(delta[c][0], s));
  }
  if (with_75) FilledBar(canvas, RGB(150, 150, 150), 1140, 1180, 400, Plot(dg, s));
  for (int d = 0; d < 2; ++d) {
    // With both limits at 0 no tolerance is set and no contour is computed.
    if (limits[0] == 0 && limits[1] == 0) break;
    core::ContourPoint points[180];
    // Plane 0 gives (Si, Sa) offsets; the page plots Sa across and Si up.
    core::TextureToleranceContour(triple(tw, d), limits[d], points, d, 0);
    canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, d == 0 ? RGB(0, 255, 255) : RGB(0, 255, 0)});
    // The remainder brings index 180 back to point 0 and closes the contour.
    for (int i = 0; i <= 180; ++i) {
      const core::ContourPoint& p = points[i % 180];
      const gfx::Point q{Plot(p.y, s), Plot(p.x, s)};
      if (i == 0) {
        canvas.MoveTo(q);
      } else {
        canvas.LineTo(q);
      }
    }
    core::TextureToleranceContour(triple(tw, d), limits[d], points, d, 2);  // Sa against G
    // Refills the same buffer, so the first contour had to be drawn already. The y of points 45
    // and 135 now gives the range of G, shown as a box around the G bar.
    Outline(canvas, RGB(220, 220, 0), 1135, std::min(Plot(points[45].y, s), Plot(points[135].y, s)), 1185,
            std::max(Plot(points[45].y, s), Plot(points[135].y, s)));
  }
  FramesAndZeroLines(canvas);

  Text(canvas, 18, RGB(255, 0, 0), 0, 860, Format("SCALE:%4.1f", s));
  const gfx::Color grey = RGB(220, 220, 220);
  Text(canvas, 20, grey, 1250, 740, "      (STD)  (CMP)  (DLT)");
  const char* names[3] = {"Sg", "Sa", "Si"};
  // Each class has three rows 20 units apart, with 10 more before the next class.
  const int tops[3] = {720, 650, 580};
  const char* angles[3] = {"15", "45", "75"};
  for (int c = 0; c < classes; ++c) {
    const int pos[3] = {sg(c), sa(c), si(c)};
    for (int j = 0; j < 3; ++j) {
      Text(canvas, 20, grey, 1250, tops[c] - 20 * j,
           Format("%s %s: %6.2f %6.2f %6.2f", names[j], angles[c], tw[pos[j]], ts[pos[j]], delta[c][j]));
    }
  }
  if (with_75) {
    Text(canvas, 20, grey, 1250, 520, Format("G    : %6.2f %6.2f %6.2f", tw[core::kTextureG], ts[core::kTextureG], dg));
  }
  const int verdict_y[2] = {480, 440};
  for (int c = 0; c < 2; ++c) {
    // A class without a limit gets no verdict, neither pass nor fail.
    if (limits[c] == 0) continue;
    // An index equal to the limit passes; NaN fails the comparison and is shown as FAIL.
    if (dt[c] <= limits[c]) {
      Text(canvas, 24, RGB(40, 240, 240), 1300, verdict_y[c], Format("PASS DT = %5.2f", dt[c]));
    } else {
      Text(canvas, 24, RGB(240, 30, 30), 1300, verdict_y[c], Format("FAIL DT = %5.2f", dt[c]));
    }
  }
  Text(canvas, 20, RGB(255, 255, 0), 700, 830, "DSa-DSi");
  Text(canvas, 20, RGB(255, 255, 0), 950, 830, "DSg");
  Text(canvas, 20, RGB(255, 255, 0), 1138, 830, "G");
}

void PaintDifferencePage(gfx::Canvas& canvas, gfx::Size frame) {
  // Page values other than 0 and 1 draw nothing and do not clear the canvas.
  if (core::ExGraphTexturePage == 0) {
    PaintColourDifference(canvas, frame);
  } else if (core::ExGraphTexturePage == 1) {
    PaintTextureDifference(canvas, frame);
  }
}

}  // namespace gui::graphs
