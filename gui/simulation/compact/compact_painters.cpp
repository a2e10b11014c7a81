/*
 * Paints the panels of the compact simulation dialogs onto a canvas: the angle and sparkle
 * difference graphs, the formula list, the amount bars, the mode titles and the progress of a
 * running correction. The painters are free functions that take the client size with their input
 * and work the differences out again at each paint. PanelMap turns panel units into pixels for the
 * two tablet-style graphs, while the weighing edition's sparkle graph sets the canvas's own
 * mapping. What stays between paints is the converted ground colours and one ground image per
 * angle panel, both refilled when the colour settings change. The progress painters read the
 * shared calculation records directly, so those must be current when they run.
 */
#include "gui/simulation/compact/compact_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "gui/graphs/flop_swatch.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "platform/gfx/image.h"

namespace gui::simulation {

namespace gfx = platform::gfx;
using graphs::ToPixel;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr double kPi = 3.1415926;

// Builds a new font at each call. MS Gothic is a fixed-pitch face, which is what lets the
// space-padded names and number columns below line up. A width of 0 leaves the proportions to the
// font.
gfx::Font Gothic(int height, int width = 0) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                           "MS Gothic");
}

// The format must hold exactly one floating-point conversion, because a single double is passed;
// the localized scale texts come through here as well. Output longer than 95 characters is cut by
// snprintf.
std::string Printf(const char* format, double v) {
  char text[96];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Texts stand on black; a solid fill leaves its colour as the text background, so it is set
// again for every text.
void Text(gfx::Canvas& dc, int x, int y, const std::string& text, gfx::Color colour, gfx::Color ground = kBlack) {
  dc.SetTextColor(colour);
  dc.SetBkColor(ground);
  dc.TextOut(x, y, text);
}

// A rectangle between two corners in any order.
gfx::Rect Span(int x0, int y0, int x1, int y1) {
  // Bars run either way from their zero line and the panel's y axis points up while pixels count
  // down, so the corners arrive in no fixed order. Sorting them keeps width and height from going
  // negative.
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Panel units onto pixels: one scale for both axes, y upwards from the panel's origin line.
struct PanelMap {
  // s is pixels per panel unit; ox and oy are the pixel position of panel point (0, 0), the lower
  // left corner of the square.
  double s = 0, ox = 0, oy = 0;
  PanelMap(gfx::Size c, int x_range, int y_range, float origin_y) {
    // The tighter axis decides, so the square stays square and both ranges fit. With ranges 950
    // and 1350, a client of 475 x 675 gives 0.5 both ways, and one of 950 x 675 gives min(1, 0.5)
    // = 0.5.
    s = std::min(static_cast<double>(c.cx) / x_range, static_cast<double>(c.cy) / y_range);
    // The left margin is 5% of the client width whatever the scale, and origin_y is a fraction of
    // the client height measured from the top.
    ox = 0.05f * c.cx;
    oy = static_cast<double>(origin_y) * c.cy;
  }
  // With s = 0.5, ox = 23.75 and oy = 209.25, panel point (400, 400) gives 223.75 and 9.25 before
  // the conversion to whole pixels: a larger y lies higher on the screen.
  gfx::Point operator()(double x, double y) const { return {ToPixel(ox + s * x), ToPixel(oy - s * y)}; }
  void Line(gfx::Canvas& dc, double x0, double y0, double x1, double y1) const {
    const gfx::Point a = (*this)(x0, y0), b = (*this)(x1, y1);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  }
  // Corners are converted one by one, not as a position plus a size, so neighbouring cells share
  // the same pixel edge and the colour plane shows no gaps at fractional scales.
  void Fill(gfx::Canvas& dc, double x0, double y0, double x1, double y1, gfx::Color c) const {
    const gfx::Point a = (*this)(x0, y0), b = (*this)(x1, y1);
    dc.FillSolidRect(Span(a.x, a.y, b.x, b.y), c);
  }
  // Draws with whatever pen is selected, so the caller has to select one first.
  void Frame(gfx::Canvas& dc, double x0, double y0, double x1, double y1) const {
    Line(dc, x0, y0, x0, y1);
    Line(dc, x0, y1, x1, y1);
    Line(dc, x1, y1, x1, y0);
    Line(dc, x1, y0, x0, y0);
  }
};

gfx::Color LabColour(double l, double a, double b) {
  core::ColourTriple xyz{}, lab{l, a, b};
  core::LabToXYZ(lab, xyz, 99, 99);
  float rgb[3];
  core::XYZToWorkingRGB(xyz, rgb);
  int c[3];
  // Lab values outside the working space's gamut give components below 0 or above 1; the clamp
  // keeps them from spilling into another channel when the colour is packed.
  for (int k = 0; k < 3; ++k) c[k] = std::clamp(ToPixel(rgb[k] * 255.0), 0, 255);
  return gfx::RGB(c[0], c[1], c[2]);
}

// The a*b* plane at L* 50 and the grey ramp depend only on the colour settings: they are
// converted once and again only when the illuminant, observer or working space changes.
struct GroundColours {
  // The settings that the two tables were filled for. A difference in one of the three is enough
  // to refill both tables.
  std::int32_t illuminant = -2, observer = -1, space = -1;
  // The centre cell i = 50 is a* 0 and the last, i = 99, is a* 39.2. A cell covers 4 panel units,
  // so the 400-unit square spans about -40 to +40 on both axes, whatever scale the difference
  // point uses.
  gfx::Color plane[100][100];  // cell (i, k): a* (4i - 200) / 5, b* (4k - 200) / 5
  // Strip 399, the top one, is L* 66.5, so the ramp does not reach white.
  gfx::Color ramp[400];        // strip j: L* j / 6
};
const GroundColours& Ground() {
  // One table set serves all callers and is refilled in place without a lock, so call this from
  // one thread. A reference kept from an earlier call shows the new colours after a refill.
  static GroundColours g;
  const core::SettingsRecord& s = core::SettingsBlock;
  if (g.illuminant != s.IlluminantIndexSetting || g.observer != s.ObserverSetting ||
      g.space != s.RgbWorkingSpaceSetting) {
    for (int i = 0; i < 100; ++i)
      for (int k = 0; k < 100; ++k) g.plane[i][k] = LabColour(50, (4 * i - 200) / 5.0, (4 * k - 200) / 5.0);
    for (int j = 0; j < 400; ++j) g.ramp[j] = LabColour(j / 6.0, 0, 0);
    g.illuminant = s.IlluminantIndexSetting, g.observer = s.ObserverSetting, g.space = s.RgbWorkingSpaceSetting;
  }
  return g;
}

// The grey ramp beside each square, black at the bottom.
void Gradient(gfx::Canvas& dc, const PanelMap& m, int left, int right) {
  const GroundColours& g = Ground();
  // Strips are one panel unit high. Below one pixel per unit several of them round to the same
  // pixel row, yet the shared edges still leave no gap.
  for (int j = 0; j < 400; ++j) m.Fill(dc, left, j, right, j + 1, g.ramp[j]);
}

void PolarGrid(gfx::Canvas& dc, const PanelMap& m) {
  // Ten rings around the centre (200, 200). Since 200 units stand for the graph's scale, a ring is
  // a tenth of it: at scale 5 the rings are 0.5 apart.
  for (int r = 20; r <= 200; r += 20)
    for (int k = 0; k <= 180; ++k) {
      // A ring is drawn as chords of two degrees. The last one, k = 180, runs from 360 to 362
      // degrees and so lies over the first.
      const double t0 = kPi / 180.0 * (2 * k), t1 = kPi / 180.0 * (2 * k + 2);
      m.Line(dc, 200 + r * std::cos(t0), 200 + r * std::sin(t0), 200 + r * std::cos(t1), 200 + r * std::sin(t1));
    }
  for (int i = 1; i <= 19; ++i) {
    if (i == 10) continue;
    m.Line(dc, 20 * i, 0, 20 * i, 400);
    m.Line(dc, 0, 20 * i, 400, 20 * i);
  }
}

const gfx::Pen kGridPen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)}, kAxisPen{gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)};

// A panel's ground: the grey ramp, the polar grid with its axes, and the ticks and zero line
// of the bar column (and of the flop column).
void Scaffold(gfx::Canvas& dc, const PanelMap& m, bool flop_column) {
  // The ramp has to come first: it is a solid fill over the same column that gets its ticks and
  // zero line further down, and would cover them.
  Gradient(dc, m, 430, 500);
  dc.SelectPen(kGridPen);
  PolarGrid(dc, m);
  dc.SelectPen(kAxisPen);
  m.Line(dc, 200, 0, 200, 400);
  m.Line(dc, 0, 200, 400, 200);
  // The step of 100 leads from the lightness column at 430 to the flop column at 530; without a
  // flop column the loop ends after the first.
  for (int column = 430; column <= (flop_column ? 530 : 430); column += 100) {
    dc.SelectPen(kGridPen);
    for (int i = 1; i <= 19; ++i)
      if (i != 10) m.Line(dc, column, 20 * i, column + 70, 20 * i);
    dc.SelectPen(kAxisPen);
    m.Line(dc, column, 200, column + 70, 200);
  }
}

int Coordinate(double d, double scale) { return 200 + ToPixel(200.0 * d / scale); }

// The point from the centre with its guide lines, vector and marker.
void DifferencePoint(gfx::Canvas& dc, const PanelMap& m, int x, int y) {
  // x and y are panel units already scaled by Coordinate. The guides go down first, then the
  // vector, then the marker, so that the marker stays on top.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  m.Line(dc, x, 200, x, y);
  m.Line(dc, 200, y, x, y);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 10)});
  m.Line(dc, 200, 200, x, y);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 5, 5)});
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  const gfx::Point p = m(x, y);
  // The radius is 5 pixels, not panel units, so the marker keeps its size however small the frame
  // is.
  dc.Ellipse(p.x - 5, p.y - 5, p.x + 5, p.y + 5);
}

void Labs(const core::AngleSpectra& s, int geometries, core::ColourTriple (&lab)[10]) {
  // All ten entries are cleared first because AngleValues leaves these arrays uninitialised and
  // FlopIndex is handed the whole array, including geometries that were not measured.
  for (int g = 0; g < 10; ++g) lab[g] = {};
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(s[g], xyz, 99, 99);
    core::XYZToLab(xyz, lab[g], 99, 99);
  }
}

// Geometry index shown by panel 0, 1 and 2. The angle name tables below follow the same order, so
// a change here needs a matching change there.
constexpr int kPanelGeometry[3] = {1, 3, 5};

}  // namespace

namespace {

// The tablet graphs speak English, Japanese and Chinese; the command-file edition gives the
// angles Japanese names of its own.
constexpr core::LocalText kTabletScale{.english = "SCALE:%4.1f", .japanese = "ｽｹｰﾙ:%4.1f", .chinese = "比例:%4.1f"};
constexpr core::LocalText kTabletFlop{.english = "⊿F.I.", .japanese = "⊿ﾌﾛｯﾌﾟ"};
constexpr core::LocalText kTabletAngleNames[3] = {{.english = "FLASH", .japanese = "ハイライト", .chinese = " 15°"},
                                                  {.english = "FACE ", .japanese = "チュウカン", .chinese = " 45°"},
                                                  {.english = "FLOP ", .japanese = "シェード", .chinese = "105°"}};
constexpr core::LocalText kCommandFileAngleNames[3] = {{.english = "FLASH", .japanese = "正反射", .chinese = " 15°"},
                                                       {.english = "FACE ", .japanese = " 正面 ", .chinese = " 45°"},
                                                       {.english = "FLOP ", .japanese = "スカシ", .chinese = "105°"}};
// The sparkle graph's two angles.
constexpr core::LocalText kSparkleNames[2] = {{.english = "FLASH", .japanese = "ハイライト", .chinese = "15°"},
                                              {.english = "FACE ", .japanese = "チュウカン", .chinese = "45°"}};
constexpr core::LocalText kCommandFileSparkleNames[2] = {{.english = "FLASH", .japanese = "正反射", .chinese = "15°"},
                                                         {.english = "FACE ", .japanese = " 正面 ", .chinese = "45°"}};

// The weighing edition's graph speaks English and Japanese.
constexpr core::LocalText kEditionScale{"SCALE:%4.1f", "ｽｹｰﾙ:%4.1f"};
constexpr core::LocalText kEditionPlot{"⊿HUE/CHROMA", "⊿色相/彩度"};
constexpr core::LocalText kEditionLightness{"⊿LIGHTNESS", "⊿明度"};
constexpr core::LocalText kEditionFlop{"⊿FLOP", "⊿ﾌﾛｯﾌﾟ"};
constexpr core::LocalText kEditionAngleNames[3] = {
    {"Hi-Light[15°]", "ハイライト[15°]"}, {"  FACE  [45°]", "チュウカン[45°]"}, {" SHADE [105°]", "シェード [105°]"}};

}  // namespace

// Sets the scale, flop and angle texts and leaves the plot and lightness captions at their
// defaults. The edition matters for the angle names alone.
AngleGraphTexts TabletAngleTexts(int language, int edition) {
  AngleGraphTexts t;
  t.scale = kTabletScale.For(language);
  t.flop = kTabletFlop.For(language);
  const core::LocalText(&names)[3] =
      CompactEditionOf(edition).command_file_angle_names ? kCommandFileAngleNames : kTabletAngleNames;
  for (int k = 0; k < 3; ++k) t.names[k] = names[k].For(language);
  return t;
}

AngleGraphTexts EditionAngleTexts(int language) {
  AngleGraphTexts t;
  t.scale = kEditionScale.For(language);
  t.plot = kEditionPlot.For(language);
  t.lightness = kEditionLightness.For(language);
  t.flop = kEditionFlop.For(language);
  for (int k = 0; k < 3; ++k) t.names[k] = kEditionAngleNames[k].For(language);
  return t;
}

namespace {

// The arrays are indexed by geometry, not by panel. Entries of de past the measured geometries
// stay 0.
struct AngleValues {
  core::ColourTriple target[10], trial[10];
  double de[10] = {};
  double dfi = 0.0;
};

// Dereferences both spectra without a test; AngleDifferenceScale and PaintAngleDifferenceGraph
// check them for null before calling.
AngleValues Values(const AngleGraphInput& in) {
  AngleValues v;
  // The arrays hold ten geometries, so a larger count is cut here instead of running past their
  // end.
  const int n = std::clamp(in.geometries, 0, 10);
  Labs(*in.target, n, v.target);
  Labs(*in.trial, n, v.trial);
  for (int g = 0; g < n; ++g) {
    core::ColourTriple weights{};
    v.de[g] = core::ColourDifference(v.trial[g], v.target[g], weights, 0, g);
  }
  // Trial minus target, the same sense as the L*, a* and b* differences: positive means the trial
  // has the higher flop index.
  v.dfi = core::FlopIndex(v.trial, 0) - core::FlopIndex(v.target, 0);
  return v;
}

// One scale for the three panels, so that their points and bars can be compared by eye. It takes
// the largest L*, a* or b* difference of the panels shown and the flop difference, but not the
// colour difference dE. With 1.2 as the largest Lab difference and a flop difference of -3.4,
// largest becomes 3.4.
AngleGraphScale ScaleOf(const AngleGraphInput& in, const AngleValues& v) {
  AngleGraphScale s;
  for (int g : kPanelGeometry) {
    if (g >= in.geometries) continue;
    for (int k = 0; k < 3; ++k) s.largest = std::max(s.largest, std::fabs(v.trial[g][k] - v.target[g][k]));
  }
  if (std::fabs(v.dfi) > s.largest) s.largest = std::fabs(v.dfi);
  s.scale = DifferenceScale(s.largest);
  return s;
}

}  // namespace

// A panel's ground (the a*b* plane cell by cell, the ramp, the polar grid, axes and ticks)
// does not change with the values: it is drawn once per panel for the frame size and mapping
// and colour settings, and a repaint copies it.
struct PanelGround {
  // image holds the finished ground and origin the client pixel of its top left corner. The
  // remaining fields are the key it was drawn for.
  gfx::Image image;
  gfx::Point origin{};
  gfx::Size size{};
  int x_range = 0;
  double oy = -1;
  std::int32_t key[3] = {-2, -1, -1};
  void Blit(gfx::Canvas& dc) const {
    // Copies the pixels opaquely, black gaps included, so the values of a panel must be drawn
    // after this.
    dc.BitBlt(origin.x, origin.y, image.Width(), image.Height(), image, 0, 0, gfx::SRCCOPY);
  }
};

const PanelGround& CachedGround(int panel, gfx::Size client, int x_range, const PanelMap& m) {
  // There is one entry per panel, not per frame: two frames of different sizes painted in turn
  // would redraw the ground at each paint.
  static PanelGround cache[3];
  PanelGround& c = cache[panel];
  const core::SettingsRecord& s = core::SettingsBlock;
  const std::int32_t key[3] = {s.IlluminantIndexSetting, s.ObserverSetting, s.RgbWorkingSpaceSetting};
  // Client size, x_range and oy fix the whole mapping, since the y range is the same for the three
  // panels and ox follows from the width. A new entry has size 0 x 0, which matches no call
  // because the painter returns early on an empty client.
  if (c.size.cx == client.cx && c.size.cy == client.cy && c.x_range == x_range && c.oy == m.oy &&
      std::equal(std::begin(key), std::end(key), std::begin(c.key)))
    return c;
  // The middle panel has the extra flop column, so its image reaches to 600 units instead of 500.
  const bool middle = panel == 1;
  const gfx::Point top_left = m(0, 400), bottom_right = m(middle ? 600 : 500, 0);
  // One spare pixel on each side keeps lines that fall exactly on the panel's edge inside the
  // image. With left at pixel 24 and right at 274, the origin is 23 and the width 253, covering
  // pixels 23 to 275.
  c.origin = {top_left.x - 1, top_left.y - 1};
  c.image = gfx::Image::Create(bottom_right.x - c.origin.x + 2, bottom_right.y - c.origin.y + 2);
  gfx::Canvas ground(c.image);
  // Blackens the gaps between the square and the columns, which nothing below paints.
  ground.FillSolidRect(gfx::Rect{0, 0, c.image.Width(), c.image.Height()}, kBlack);
  // Shifts the canvas so that m, which yields client pixels, draws at the right place inside the
  // smaller image.
  ground.SetViewportOrg(-c.origin.x, -c.origin.y);
  const auto& plane = Ground().plane;
  for (int i = 0; i < 100; ++i)
    for (int k = 0; k < 100; ++k) m.Fill(ground, 4 * i, 4 * k, 4 * i + 4, 4 * k + 4, plane[i][k]);
  Scaffold(ground, m, middle);
  ground.Flush();
  c.size = client;
  c.x_range = x_range;
  c.oy = m.oy;
  std::copy(std::begin(key), std::end(key), std::begin(c.key));
  return c;
}

// Goes through the same two steps as the painter, so a caller gets the scale the graph will show
// without painting it. A missing spectrum gives the default values.
AngleGraphScale AngleDifferenceScale(const AngleGraphInput& in) {
  if (in.target == nullptr || in.trial == nullptr) return {};
  return ScaleOf(in, Values(in));
}

void PaintAngleDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const AngleGraphInput& in) {
  // Clears before the null test, so a missing target or trial leaves a black frame and not the
  // previous graph.
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  if (in.target == nullptr || in.trial == nullptr || client.cx <= 0 || client.cy <= 0) return;
  const AngleValues v = Values(in);
  const double scale = ScaleOf(in, v).scale;
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);

  for (int p = 0; p < 3; ++p) {
    const int g = kPanelGeometry[p];
    // An unmeasured geometry leaves its place black. The other panels do not move up, because
    // their position follows from g and not from how many were drawn.
    if (g >= in.geometries) continue;
    // Geometries 1, 3 and 5 add 0, 0.334 and 0.668 of the client height to y_origin, which stacks
    // the three panels downwards.
    const PanelMap m(client, in.x_range, 1350, in.y_origin + 0.167f * static_cast<float>(g - 1));
    CachedGround(p, client, in.x_range, m).Blit(dc);
    const bool middle = p == 1;
    const double dl = v.trial[g][0] - v.target[g][0], da = v.trial[g][1] - v.target[g][1],
                 db = v.trial[g][2] - v.target[g][2];
    DifferencePoint(dc, m, Coordinate(da, scale), Coordinate(db, scale));
    // The bar starts at the zero line and its colour tells the sign as well. A difference of
    // exactly 0 gives a bar without height.
    m.Fill(dc, 450, 200, 480, Coordinate(dl, scale), dl > 0 ? gfx::RGB(130, 180, 100) : gfx::RGB(50, 150, 130));
    if (middle) m.Fill(dc, 550, 200, 580, Coordinate(v.dfi, scale), gfx::RGB(150, 150, 150));
    dc.SelectPen(kAxisPen);
    // The frames come after the marker and the bars, so values that reach the edge do not break
    // the outline.
    m.Frame(dc, 0, 0, 400, 400);
    m.Frame(dc, 430, 0, 500, 400);
    if (middle) m.Frame(dc, 530, 0, 600, 400);

    dc.SelectFont(Gothic(12));
    const gfx::Point caption = m(0, 435);
    Text(dc, caption.x, caption.y, Printf(in.texts.scale.c_str(), scale), gfx::RGB(200, 120, 120));
    const gfx::Color yellow = gfx::RGB(255, 255, 0);
    gfx::Point at = m(270, 435);
    Text(dc, at.x, at.y, in.texts.plot, yellow);
    at = m(430, 435);
    Text(dc, at.x, at.y, in.texts.lightness, yellow);
    if (middle) {
      at = m(530, 435);
      Text(dc, at.x, at.y, in.texts.flop, yellow);
    }
    dc.SelectFont(Gothic(16));
    at = m(640, 350);
    Text(dc, at.x, at.y, in.texts.names[p], gfx::RGB(200, 200, 90));
    const gfx::Color cyan = gfx::RGB(90, 200, 200);
    at = m(640, 300);
    Text(dc, at.x, at.y, Printf("⊿L*=%6.2f", dl), cyan);
    at = m(640, 250);
    Text(dc, at.x, at.y, Printf("⊿a*=%6.2f", da), cyan);
    at = m(640, 200);
    Text(dc, at.x, at.y, Printf("⊿b*=%6.2f", db), cyan);
    at = m(640, 150);
    Text(dc, at.x, at.y, Printf("⊿E*=%6.2f", v.de[g]), gfx::RGB(90, 200, 90));
    if (middle) {
      at = m(640, 100);
      Text(dc, at.x, at.y, Printf("⊿FL=%6.2f", v.dfi), gfx::RGB(180, 180, 180));
    }
    // Tied to the first panel so that it appears once. With fewer than two geometries that panel
    // is skipped, and the warning with it.
    if (p == 0 && !in.warning.empty()) {
      at = m(600, 440);
      Text(dc, at.x, at.y, in.warning, gfx::RGB(250, 50, 50));
    }
  }
}

namespace {
// Sg, Sa, Si of angle k (0 = 15°, 1 = 45°) in the in-memory order of the texture values.
constexpr int kSparkleEntry[2][3] = {{core::kTextureSg15, core::kTextureSa15, core::kTextureSi15},
                                     {core::kTextureSg45, core::kTextureSa45, core::kTextureSi45}};
}  // namespace

// The largest of the six differences sets one scale for both angles. Equal textures would give 0,
// so 1.0 goes to DifferenceScale in its place; the result is later used as a divisor.
double SparkleDifferenceScale(const SparkleGraphInput& in) {
  double d = 0.0;
  for (const auto& angle : kSparkleEntry)
    for (int e : angle) d = std::max(d, std::fabs(static_cast<double>(in.compared[e] - in.target[e])));
  return DifferenceScale(d == 0.0 ? 1.0 : d);
}

void PaintSparkleDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const SparkleGraphInput& in) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  if (client.cx <= 0 || client.cy <= 0) return;
  const double scale = SparkleDifferenceScale(in);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  // Printf needs a zero-terminated format. The view's data() can serve because the texts are
  // string literals.
  const char* scale_text = kTabletScale.For(in.language).data();
  const core::LocalText(&names)[2] =
      CompactEditionOf(in.edition).command_file_angle_names ? kCommandFileSparkleNames : kSparkleNames;
  for (int k = 0; k < 2; ++k) {
    const PanelMap m(client, 950, 1350, 0.31f + 0.333f * static_cast<float>(k));
    // In the order of kSparkleEntry: d[0] is Sg and drives the bar, d[1] is Sa on the horizontal
    // axis and d[2] is Si on the vertical one.
    double d[3];
    for (int j = 0; j < 3; ++j)
      d[j] = static_cast<double>(in.compared[kSparkleEntry[k][j]] - in.target[kSparkleEntry[k][j]]);
    // Drawn straight onto the black canvas at each paint, without the cached image and without the
    // a*b* colour plane, which has no meaning for texture values.
    Scaffold(dc, m, false);
    DifferencePoint(dc, m, Coordinate(d[1], scale), Coordinate(d[2], scale));
    m.Fill(dc, 450, 200, 480, Coordinate(d[0], scale), d[0] > 0 ? gfx::RGB(130, 180, 100) : gfx::RGB(50, 150, 130));
    dc.SelectPen(kAxisPen);
    m.Frame(dc, 0, 0, 400, 400);
    m.Frame(dc, 430, 0, 500, 400);
    dc.SelectFont(Gothic(12));
    gfx::Point at = m(0, 435);
    Text(dc, at.x, at.y, Printf(scale_text, scale), gfx::RGB(200, 120, 120));
    at = m(270, 435);
    Text(dc, at.x, at.y, "⊿Sa,⊿Si", gfx::RGB(255, 255, 0));
    at = m(430, 435);
    Text(dc, at.x, at.y, "⊿Sg", gfx::RGB(255, 255, 0));
    dc.SelectFont(Gothic(16));
    at = m(640, 350);
    Text(dc, at.x, at.y, std::string(names[k].For(in.language)), gfx::RGB(200, 200, 90));
    const char* formats[3] = {"⊿Sg=%6.2f", "⊿Sa=%6.2f", "⊿Si=%6.2f"};
    for (int j = 0; j < 3; ++j) {
      at = m(640, 300 - 50 * j);
      Text(dc, at.x, at.y, Printf(formats[j], d[j]), gfx::RGB(90, 200, 200));
    }
  }
}

void PaintEditionSparkleGraph(gfx::Canvas& dc, gfx::Size client, const core::TextureValues& target,
                              const core::TextureValues& predicted) {
  if (client.cx <= 0 || client.cy <= 0) return;
  // The clip region and mapping set below would upset whatever is painted next on this canvas;
  // RestoreDC(-1) at the end undoes them. The return on an empty client comes before the save, so
  // the two stay paired.
  dc.SaveDC();
  // The clip rectangle is taken in the units in force at the call, so it has to be set while the
  // canvas still counts client pixels.
  dc.IntersectClipRect(0, 0, client.cx, client.cy);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(500, 1200);
  // The negative height makes y grow upwards. With a client 1200 pixels high, unit 0 lies at pixel
  // 1080 and unit 400 at pixel 680. The two axes scale separately, so the rings become ellipses
  // unless the client is shaped 5 to 12.
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(ToPixel(-0.05 * client.cx), ToPixel(0.9 * client.cy));
  auto line = [&dc](int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  // Blackens the graph's own area and leaves the part of the client above it as it was.
  dc.FillSolidRect(Span(-30, -50, 540, 550), kBlack);
  double d[2][3], largest = 0.0;
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 3; ++j) {
      d[k][j] = static_cast<double>(predicted[kSparkleEntry[k][j]] - target[kSparkleEntry[k][j]]);
      largest = std::max(largest, std::fabs(d[k][j]));
    }
  for (int j = 0; j < 200; ++j) dc.FillSolidRect(Span(420, 2 * j, 500, 2 * j + 2), Ground().ramp[2 * j]);  // L* j / 3
  const gfx::Pen dark{gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)}, grey{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)};
  dc.SelectPen(dark);
  // The same rings and lines as PolarGrid, but in the canvas's logical units, so the chord ends
  // are rounded to whole units.
  for (int r = 20; r <= 200; r += 20)
    for (int i = 0; i <= 180; ++i) {
      const double t0 = kPi / 180.0 * (2 * i), t1 = kPi / 180.0 * (2 * i + 2);
      line(200 + ToPixel(r * std::cos(t0)), 200 + ToPixel(r * std::sin(t0)), 200 + ToPixel(r * std::cos(t1)),
           200 + ToPixel(r * std::sin(t1)));
    }
  for (int i = 1; i <= 19; ++i) {
    if (i == 10) continue;
    line(20 * i, 0, 20 * i, 400);
    line(0, 20 * i, 400, 20 * i);
  }
  dc.SelectPen(grey);
  line(200, 0, 200, 400);
  line(0, 200, 400, 200);
  dc.SelectPen(dark);
  for (int i = 1; i <= 19; ++i)
    if (i != 10) line(420, 20 * i, 500, 20 * i);
  dc.SelectPen(grey);
  line(420, 200, 500, 200);
  // Both angles share one graph here, so largest was collected over the two before a scale is
  // chosen.
  const double scale = EditionSparkleScale(largest);
  dc.SelectFont(Gothic(28));
  const char* labels[2] = {"15°", "45°"};
  // A grey label with the white one over it, `dx` to the side and two units up.
  auto shadowed = [&](int x, int y, const char* text, int dx) {
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(50, 50, 50));
    dc.TextOut(x, y, text);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    dc.TextOut(x + dx, y + 2, text);
  };
  for (int k = 0; k < 2; ++k) {
    const int xa = Coordinate(d[k][1], scale), yi = Coordinate(d[k][2], scale);
    dc.SelectPen(grey);
    line(xa, 200, xa, yi);
    line(200, yi, xa, yi);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 0)});
    line(200, 200, xa, yi);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 5, 5)});
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
    // Here the radius of 5 is in logical units, so this marker grows and shrinks with the client.
    dc.Ellipse(xa - 5, yi - 5, xa + 5, yi + 5);
    shadowed(xa - 7, yi - 7, labels[k], 2);
    const float third = 33.333332f;
    // Splits the Sg column into two bars side by side: before rounding, 434 to 459.3 for 15° and
    // 467.3 to 492.7 for 45°.
    const int left = 434 + ToPixel(third * k), right = 426 + ToPixel(third * (k + 1));
    const int v = Coordinate(d[k][0], scale);
    dc.FillSolidRect(Span(left, 200, right, v), gfx::RGB(0, 255, 0));
    // Text hangs down from its y. Starting 30 units above a positive bar leaves room for the
    // 28-unit font over the bar's top; a zero or negative bar gets its label just below its end.
    shadowed(left, v > 200 ? v + 30 : v - 7, labels[k], -2);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  line(0, 0, 0, 400);
  line(0, 400, 400, 400);
  line(400, 400, 400, 0);
  line(400, 0, 0, 0);
  line(420, 0, 420, 400);
  line(420, 400, 500, 400);
  line(500, 400, 500, 0);
  line(500, 0, 420, 0);
  // shadowed leaves the background mode transparent, while the captions below are meant to cover
  // what lies under them.
  dc.SetBkMode(gfx::OPAQUE);
  Text(dc, 0, 435, Printf("SCALE:%4.1f", scale), gfx::RGB(255, 0, 0));
  const gfx::Color yellow = gfx::RGB(255, 255, 0), white = gfx::RGB(200, 200, 200);
  Text(dc, 300, 435, "DSa-DSi", yellow);
  Text(dc, 425, 435, "DSg", yellow);
  Text(dc, 365, 225, "DSa", yellow);
  Text(dc, 210, 390, "DSi", yellow);
  Text(dc, 40, -15, "        ⊿Sa    ⊿Si    ⊿Sg", white);
  char row[96];
  for (int k = 0; k < 2; ++k) {
    // Printed as Sa, Si, Sg to match the heading, although d holds Sg first.
    std::snprintf(row, sizeof row, k == 0 ? "[15°] %6.2f  %6.2f  %6.2f" : "[45°] %6.2f  %6.2f  %6.2f", d[k][1], d[k][2],
                  d[k][0]);
    Text(dc, 40, k == 0 ? -50 : -85, row, white);
  }
  dc.RestoreDC(-1);
}

// The edition's row decides whether the whole name, the name without its first three characters,
// or nothing is shown: "ABCDEF" becomes "DEF", and a name of three characters or fewer becomes
// empty. The result is padded to at least 20 characters, the width of the dashes shown for an
// empty slot.
std::string ListedName(const char* name, int edition, bool weighing_dialog) {
  const CompactEdition& row = CompactEditionOf(edition);
  const CompactNames names = weighing_dialog ? row.weighing_names : row.tablet_names;
  std::string shown;
  if (names == CompactNames::kWhole)
    shown = name;
  else if (names == CompactNames::kFromFourth)
    shown = std::strlen(name) > 3 ? name + 3 : "";
  char text[96];
  std::snprintf(text, sizeof text, "%-20s", shown.c_str());
  return text;
}

namespace {

// The colorant's reflectance at geometry g as the formula list's strip shows it: a solid's
// absorption colorant by its solid curve (the weighing dialog knows no database slot code).
const core::Spectrum31& StripSpectrum(int colorant_class, int id, int g, int coat_type, bool edition) {
  switch (colorant_class) {
    case 0: {
      const bool solid = core::CoatLayoutOf(coat_type).family == core::CoatFamily::kSolid &&
                         (core::IsGroupedCoatType(coat_type) || !edition);
      return solid ? core::ClStepSpectraW[id][2][g] : core::ClLevelSpectraW[id][0][g];
    }
    case 1:
      return core::EmLevelSpectraW[id][0][g];
    case 2:
      return core::EpLevelSpectraW[id][1][g];
    // kCompactAdditive ends up here too, in step with PaintFormulaList, which looks its name up
    // under category 3.
    default:
      return core::FfLevelSpectraW[id][0][g];
  }
}

}  // namespace

void PaintFormulaList(gfx::Canvas& dc, gfx::Size client, const FormulaListLayout& layout,
                      const core::CompactSimulationTables& t, int coat_type) {
  // Unless FullRedraw is exactly 1 nothing is touched, not even the ground, so the earlier picture
  // stays. The flag is read here and not cleared.
  if (t.FullRedraw != 1) return;
  const float p = layout.pitch;
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SelectFont(Gothic(16));
  // The first slot of layer 1, or -1 for none. The rule and the text colour treat all slots from
  // there on as the upper layer, so the slots must be ordered by layer.
  int first_upper = -1;
  for (int i = 0; i < core::kCompactSlots && first_upper < 0; ++i)
    if (t.SlotLayer[i] == 1) first_upper = i;
  if (first_upper >= 0) {
    // Puts the rule a little above the row's text: slot 5 at a pitch of 30 gives 155 - 6 = 149.
    const int y = static_cast<int>(static_cast<float>(first_upper) * p + 5.0f) - 6;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 3, gfx::RGB(150, 150, 150)});
    dc.MoveTo(0, y);
    dc.LineTo(client.cx, y);
  }
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int i = 0; i < core::kCompactSlots; ++i) {
    const gfx::Color colour = first_upper >= 0 && i >= first_upper ? gfx::RGB(200, 200, 150) : gfx::RGB(200, 200, 200);
    const int id = t.SlotColorant[i];
    const int category = t.SlotClass[i] == core::kCompactAdditive ? 3 : t.SlotClass[i];
    std::string text = "--------------------";
    if (id >= 0 && id < core::kColorantSlots)
      text = ListedName(category <= 3 ? core::ColorantName[category][id] : "", core::EditionCode, layout.edition);
    Text(dc, 35, static_cast<int>(static_cast<float>(i) * p + static_cast<float>(layout.text_offset)), text, colour);
    // The text, dashes included, is already drawn; an empty slot or an unknown class gets no
    // colour strip. This test also guards the table lookups in StripSpectrum, which checks no
    // index itself.
    if (id < 0 || id >= core::kColorantSlots || t.SlotClass[i] > core::kCompactAdditive) continue;
    // Entry g - 1 holds geometry g; geometry 0 is not shown. Geometries that were not measured
    // keep 0, which is black: with a count of 5, the fifth entry stays black.
    int rgb[5][3] = {};  // geometries 1 to 5
    for (int g = 1; g < std::min(geometries, 6); ++g)
      core::SpectrumToDisplayRGB(StripSpectrum(t.SlotClass[i], id, g, coat_type, layout.edition).data(), rgb[g - 1]);
    graphs::FlopSwatchLayout strip;
    strip.left = 4, strip.right = layout.strip_right;
    strip.pairs = graphs::kFlopPairsFromFlop;
    strip.y_offset = layout.strip_top;
    strip.row_strips = 85;
    graphs::PaintFlopSwatch(dc, rgb, strip, i, p);
  }
  if (layout.edition) {
    // Shown in English and Japanese alone.
    static constexpr core::LocalText kModes[3] = {
        {"CURRENT MODE", "現在量モード"}, {"1000ｇ MODE", "1000ｇモード"}, {"APPEND MODE", "追加量モード"}};
    // The slots fill rows 0 to 18 and the mode is written at row 19.2, just under them. A mode
    // outside 0 to 2 writes nothing.
    const int mode = t.SimAmountMode;
    if (mode >= 0 && mode <= 2)
      if (const std::string_view text = kModes[mode].Spoken(); text.data() != nullptr)
        Text(dc, 65, static_cast<int>(19.2f * p + 5.0f), std::string(text), gfx::RGB(70, 220, 220));
  }
}

double ValuePanelScale(int coat_type, double batch_total, double base_batch_total) {
  // A one-layer type is scaled to its batch total and a two-layer type to the total of its base;
  // with another layer count the panel runs to 100.
  double s = 100.0;
  const int layers = core::CoatLayoutOf(coat_type).layers;
  if (layers == 1)
    s = batch_total;
  else if (layers == 2)
    s = base_batch_total;
  // An empty formula has a total of 0, which PaintAmountBars would divide by. The comparison also
  // turns a NaN into 100.
  return s > 0.0 ? s : 100.0;
}

void PaintAmountBars(gfx::Canvas& dc, gfx::Size client, const core::CompactSimulationTables& t, double full_scale,
                     int decimals) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.SelectFont(Gothic(12));
  // Pixels per unit of amount, with the full scale taking 78% of the width. A client 300 wide at
  // full scale 100 gives 2.34, so an amount of 50 is a bar of 117 pixels.
  const float k = static_cast<float>(client.cx) * 0.78f / static_cast<float>(full_scale);
  // The zero line of the change bar sits at half the full scale, so that bar can show changes up
  // to half the full scale in either direction.
  const int c = ToPixel(0.5 * full_scale * k);
  const int end = ToPixel(k * full_scale);
  // The number of places printed is one more than decimals for 1 and 2; other values print one
  // place.
  const char* format = decimals == 1 ? "%-4.2f" : decimals == 2 ? "%-4.3f" : "%-4.1f";
  for (int i = 0; i < core::kCompactSlots; ++i) {
    // Rows have a fixed pitch of 32.9 pixels and do not follow the client height, while the
    // horizontal start does follow the width.
    const int x0 = ToPixel(client.cx * 0.05), y0 = ToPixel(i * 32.9f) + 5;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)});
    dc.SelectBrush(gfx::Brush::Null());
    dc.Rectangle(x0 - 5, y0 + 1, x0 + 200, y0 + 32);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
    dc.MoveTo(x0, y0 + 3);
    dc.LineTo(x0, y0 + 17);
    dc.MoveTo(x0 + c, y0 + 17);
    dc.LineTo(x0 + c, y0 + 30);
    // An emptied slot counts as 0 even if its old amount is still in the table.
    const double amount = t.SlotColorant[i] == -1 ? 0.0 : t.SlotAmount[i];
    // The bar stops at the full scale, but the figure beside it still gives the real amount.
    const int e = std::min(ToPixel(k * amount), end);
    const gfx::Color green = gfx::RGB(100, 200, 100);
    dc.FillSolidRect(Span(x0, y0 + 6, x0 + e, y0 + 16), green);
    Text(dc, x0 + e + 5, y0 + 6, Printf(format, amount), green);
    // Measured against the amount at opening, so a colorant that was 12.5 and has been removed
    // shows -12.5.
    const float change = static_cast<float>(amount - t.SlotAmountAtOpen[i]);
    const int d = std::clamp(c + ToPixel(change * k), 0, end);
    dc.FillSolidRect(Span(x0 + c, y0 + 18, x0 + d, y0 + 28),
                     change < 0 ? gfx::RGB(100, 160, 160) : gfx::RGB(160, 160, 100));
    // A positive change has its figure after the end of the bar. A negative bar runs to the left,
    // so its figure stays just right of the zero line.
    Text(dc, x0 + (change > 0 ? d : c) + 5, y0 + 18, Printf(format, change),
         change < 0 ? gfx::RGB(100, 170, 170) : gfx::RGB(170, 170, 100));
  }
}

void PaintModeTitle(gfx::Canvas& dc, gfx::Size client, int mode) {
  // For another mode the panel keeps what it showed before; it is not cleared.
  if (mode != 0 && mode != 1) return;
  const gfx::Color fill = mode == 0 ? gfx::RGB(0, 100, 0) : gfx::RGB(100, 0, 0);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, fill);
  dc.SelectFont(Gothic(24, 14));
  dc.SetBkMode(gfx::OPAQUE);
  // The fill colour goes along as the text ground, since the default would put a black box behind
  // the letters.
  Text(dc, 10, 8, mode == 0 ? "SIMULATION" : "FORMULA EDIT", gfx::RGB(250, 250, 250), fill);
}

void PaintEditionFace(gfx::Canvas& dc, gfx::Size client, bool mode_button, bool shader_button) {
  // Covers the whole client, so it has to be painted before the panels that lie on it. The button
  // positions are fixed pixels and do not follow the client size.
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(40, 44, 52));
  struct Face {
    gfx::Rect r;
    const char* text;
    bool shown;
  };
  // Rectangles with their bounds included, as the click areas take them.
  const Face faces[] = {
      {{631, 51, 732, 91}, "White/Black", mode_button},
      {{744, 664, 859, 714}, "Add Only", true},
      {{877, 664, 991, 714}, "RESET", true},
      {{1010, 664, 1126, 714}, "OK", true},
      {{1141, 664, 1256, 714}, "Return", true},
      {{268, 53, 370, 90}, "Shader", shader_button},
  };
  dc.SelectFont(Gothic(18));
  dc.SetBkMode(gfx::TRANSPARENT);
  for (const Face& f : faces) {
    if (!f.shown) continue;
    dc.FillSolidRect(f.r, gfx::RGB(70, 110, 150));
    dc.Draw3dRect(f.r, gfx::RGB(160, 190, 220), gfx::RGB(20, 40, 60));
    gfx::Rect text = f.r;
    dc.SetTextColor(gfx::RGB(240, 240, 240));
    dc.DrawText(f.text, text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
  dc.SetBkMode(gfx::OPAQUE);
}

namespace {
// In English and Japanese alone; another language shows no title.
constexpr core::LocalText kEditionTitles[2] = {{"  SIMULATE  ", "シミュレート"}, {" FORM EDIT  ", "  配合修正  "}};
bool HasEditionTitle(int mode, int language) {
  // The mode is tested first because it indexes the table. A null data() means the language has no
  // title of its own, which differs from an empty one.
  return (mode == 0 || mode == 1) && kEditionTitles[mode].Own(language).data() != nullptr;
}
std::string_view EditionTitle(int mode, int language) { return kEditionTitles[mode].Own(language); }
}  // namespace

void PaintEditionTitle(gfx::Canvas& dc, gfx::Size client, int mode, int language) {
  // Clears before the test, so an old title does not remain when there is none for the mode or
  // language.
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  if (!HasEditionTitle(mode, language)) return;
  dc.SelectFont(Gothic(24, 14));
  dc.SetBkMode(gfx::TRANSPARENT);
  Text(dc, 0, 2, std::string(EditionTitle(mode, language)), gfx::RGB(170, 250, 250));
}

std::string EditionTitleText(int mode, int language) {
  if (!HasEditionTitle(mode, language)) return {};
  // The titles carry spaces that place them in the panel; they are stripped here, so "  SIMULATE
  // " becomes "SIMULATE".
  std::string_view t = EditionTitle(mode, language);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

namespace {
// The colours of the formula rows by layer and category (absorption, metallic, pearl, flop control).
using ProgressColours = gfx::Color[2][4];
constexpr gfx::Color kProgressGrey = gfx::RGB(220, 220, 220);
constexpr ProgressColours kThreeCoatProgress = {
    {kProgressGrey, kProgressGrey, kProgressGrey, kProgressGrey},
    {kProgressGrey, gfx::RGB(180, 220, 180), gfx::RGB(180, 150, 150), gfx::RGB(180, 150, 150)}};
// Candy types are coloured by category alone: both layers use this one row.
constexpr gfx::Color kCandyLayer[4] = {kProgressGrey, gfx::RGB(220, 180, 180), gfx::RGB(150, 34, 150),
                                       gfx::RGB(180, 220, 220)};
constexpr ProgressColours kCandyProgress = {{kCandyLayer[0], kCandyLayer[1], kCandyLayer[2], kCandyLayer[3]},
                                            {kCandyLayer[0], kCandyLayer[1], kCandyLayer[2], kCandyLayer[3]}};
constexpr ProgressColours kOneLayerProgress = {
    {gfx::RGB(200, 200, 200), gfx::RGB(180, 220, 180), gfx::RGB(180, 220, 220), gfx::RGB(220, 180, 220)}, {}};
// The formula the search holds now, row by row.
void DrawProgressFormula(gfx::Canvas& dc, const ProgressPanelInput& in) {
  // Values are loaded one by one with relaxed ordering, which gives no common snapshot: the id and
  // the amount in a row may come from different moments of the search.
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  const bool slots = core::IsSlotCoatType(in.coat_type);
  // The one-layer grouped layout pads its names wider than the layered and slot layouts.
  const bool one_layer_grouped = !slots && !core::IsThreeCoat(in.coat_type) && !core::IsCandy(in.coat_type);
  const char* row_format = one_layer_grouped ? "%-28s %7.3f" : "%-24s %7.3f";
  auto row = [&](int r, int category, int id, double amount, gfx::Color colour) {
    const char* name = id >= 0 && id < core::kColorantSlots && category >= 0 && category <= 3
                           ? core::ColorantName[category][id]
                           : "--------------------";
    char text[128];
    // Id -1 prints dashes with an amount of 0. Another id without a valid name also prints dashes
    // but keeps its amount, so it can be told from an empty row.
    std::snprintf(text, sizeof text, row_format, id == -1 ? "--------------------" : name, id == -1 ? 0.0 : amount);
    Text(dc, 20, 15 * r, text, colour);
  };
  auto group = [&](int r, int category, int index, gfx::Color colour) {
    // Both tables are in category order, the same order that ColorantName and the colour tables
    // use.
    const std::atomic<std::int32_t>* ids[4] = {b.absorptionIds, b.metallicIds, b.pearlIds, b.flopIds};
    const std::atomic<double>* amounts[4] = {b.absorptionAmounts, b.metallicAmounts, b.pearlAmounts, b.flopAmounts};
    row(r, category, ids[category][index].load(std::memory_order_relaxed),
        amounts[category][index].load(std::memory_order_relaxed), colour);
  };
  if (slots) {
    // Rows 2 to 16 belong to the slots. The first pass leaves out layer 1 and the second layer 0,
    // which lists the base before the top. The rows left over are written as dashes, so a shorter
    // formula covers a longer one when the panel was not cleared.
    int r = 2;
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < 15 && r <= 16; ++i) {
        const int id = b.slotIds[i].load(std::memory_order_relaxed);
        const int layer = b.slotLayers[i].load(std::memory_order_relaxed);
        if (id == -1 || (pass == 0 ? layer == 1 : layer == 0)) continue;
        row(r++, b.slotClasses[i].load(std::memory_order_relaxed), id, b.slotAmounts[i].load(std::memory_order_relaxed),
            pass == 0 ? gfx::RGB(220, 240, 240) : gfx::RGB(230, 230, 150));
      }
    while (r <= 16) row(r++, 0, -1, 0.0, gfx::RGB(230, 230, 150));
  } else {
    // The grouped form layer by layer as the layout orders it (the whole form for a type of one
    // layer), each category in its layer's colour.
    const bool layered = core::IsLayeredGrouped(in.coat_type);
    const core::FormulaBlocks blocks = layered ? core::FormulaLayoutBlocks(in.coat_type) : core::WholeGroupedBlocks();
    const ProgressColours& colours = core::IsThreeCoat(in.coat_type) ? kThreeCoatProgress
                                     : core::IsCandy(in.coat_type)   ? kCandyProgress
                                                                     : kOneLayerProgress;
    int r = 2;
    for (int k = 0; k < blocks.count; ++k) {
      // Empty entries of a block are printed as dash rows and not skipped, so a colorant keeps its
      // row while the search changes the formula.
      const core::FormulaBlock& block = blocks.block[k];
      for (int i = block.slots.from; i < block.slots.to; ++i)
        group(r++, block.category, i, colours[block.layer][block.category]);
    }
  }
}

// Stage rows: label, frame, bar and count.
void DrawProgressStages(gfx::Canvas& dc, const ProgressPanelInput& in) {
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  const bool slots = core::IsSlotCoatType(in.coat_type);
  struct Stage {
    int row;
    // Index into stageCount. Three-coat types count some stages under other indexes: the
    // absorption rows 32 and 38 read 1 and 0 there but 0 and 1 elsewhere, and row 34 reads 4
    // instead of 3.
    int pair;  // -1 the overall count
    core::LocalText label;
  };
  const bool three = core::IsThreeCoat(in.coat_type), candy = core::IsCandy(in.coat_type);
  // The stages are named in English, Japanese and Chinese.
  static constexpr core::LocalText kAbsorption{.english = "Absorption", .japanese = "ソリッド", .chinese = "普通顔料"};
  static constexpr core::LocalText kColourClear{.english = "Color CLR", .japanese = "ｶﾗｰｸﾘｱ", .chinese = "顔色清晰"};
  const Stage stages[] = {
      {32, three ? 1 : 0, kAbsorption},
      {33, 2, {.english = "Metallic Pre.", .japanese = "メタリック", .chinese = "金属顔料"}},
      {34, three ? 4 : 3, {.english = "Metallic", .japanese = "メタリック", .chinese = "金属顔料"}},
      {35, 5, {.english = "Pearl Pre.", .japanese = "パール", .chinese = "真珠顔料"}},
      {36, three ? 7 : 6, {.english = "Pearl", .japanese = "パール", .chinese = "真珠顔料"}},
      {37, three ? 9 : 8, {.english = "Flop CAG", .japanese = "フロップ", .chinese = "翻牌調整"}},
      {38, three ? 0 : 1, candy ? kColourClear : kAbsorption},
      {39, 10, {.english = "Final", .japanese = "最終", .chinese = "最后"}},
      {40, 11, {.english = "VUV", .japanese = "VUV", .chinese = "VUV"}},
      {41, -1, {.english = "TOTAL PROC.", .japanese = "全体の計算", .chinese = "全体計算"}},
  };
  for (const Stage& s : stages) {
    // The two preliminary stages are listed only while trial is -1. A skipped stage leaves its row
    // unpainted, and the others stay put because y comes from the row number.
    if ((s.row == 33 || s.row == 35) && in.trial != -1) continue;
    if (s.row == 38 && !three && !candy && !slots) continue;
    const int y = 15 * s.row;
    // The slot layouts name their search stages in English only; the closing stages keep the
    // user's language there too.
    std::string label(slots && s.row < 39 ? s.label.english : s.label.For(in.language));
    // The padded "Solid" is as long as "Absorption-B", so with opaque text it covers that label
    // completely. A slot type that is neither of the two has no label here, but its bar and count
    // are still drawn.
    if (slots && s.row == 32)
      label = core::IsMultiLayer(in.coat_type)         ? "Absorption-B"
              : core::IsThreeCoatVariant(in.coat_type) ? "Solid       "
                                                       : "";
    if (slots && s.row == 38) label = "Absorption-T";
    if (s.row == 40) label = "VUV";
    const bool total = s.pair < 0;
    const int done = total ? b.calculationsDone.load(std::memory_order_relaxed)
                           : b.stageCount[s.pair].done.load(std::memory_order_relaxed);
    const int planned = total ? b.totalCalculationNumber : b.stageCount[s.pair].total.load(std::memory_order_relaxed);
    Text(dc, 20, y, label, total ? gfx::RGB(0, 230, 230) : gfx::RGB(180, 180, 100));
    // The trough extends 2 pixels beyond the bar on all sides; a full bar ends at 250.
    dc.FillSolidRect(gfx::Rect{118, y - 3, 252, y + 11}, total ? gfx::RGB(30, 30, 150) : gfx::RGB(80, 80, 10));
    dc.FillSolidRect(Span(120, y - 1, ProgressBarEnd(done, planned), y + 9),
                     total ? gfx::RGB(30, 250, 250) : gfx::RGB(80, 250, 200));
    char count[48];
    std::snprintf(count, sizeof count, "%d/%d", done, planned);
    Text(dc, 260, y, count, total ? gfx::RGB(100, 180, 180) : gfx::RGB(180, 180, 150));
  }
}

// The live prediction's colour differences, and its reflectance over the target's.
void DrawProgressCurves(gfx::Canvas& dc, const ProgressPanelInput& in) {
  // Keeps the indexes within the ten geometries and 31 bands that the loops below allow for.
  const int geometries = std::clamp(in.geometries, 0, 10), bands = std::clamp(in.bands, 0, 31);
  for (int a = 0; a < geometries; ++a) {
    // Leaves out the same geometries as the curves do. Geometries 1, 3 and 5 are written at y 285,
    // 315 and 345, to the right of the plot.
    if (a == 0 || a == 2 || a == 4) continue;
    const double v = core::LivePrediction.DeltaE[a].load(std::memory_order_relaxed);
    const gfx::Color c = v > 10 ? gfx::RGB(220, 120, 120) : v < 5 ? gfx::RGB(180, 220, 180) : gfx::RGB(220, 220, 120);
    Text(dc, 240, 15 * (a + 18), Printf("DE*:%5.2f", v), c);
  }
  double m = 0.0;
  if (in.target != nullptr)
    for (int a = 0; a < geometries; ++a)
      for (int k = 0; k < bands; ++k) m = std::max(m, (*in.target)[a][k]);
  // Doubling the target's highest reflectance puts its peak at half height, 100 of the 200 pixels.
  // The prediction therefore has room up to twice that before the clip cuts it.
  m *= 2.0;
  dc.SaveDC();
  dc.IntersectClipRect(19, 269, 231, 471);
  // Cleared at each paint, even when in.clear is off, because moved curves would otherwise pile up
  // on the old ones.
  dc.FillSolidRect(gfx::Rect{19, 269, 231, 471}, kBlack);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  // A grid line comes every 14 pixels, which is two bands at 7 pixels each; 31 bands have 30 steps
  // and so fill the width of 210 exactly.
  for (int i = 1; i <= 14; ++i) {
    dc.MoveTo(20 + 14 * i, 270);
    dc.LineTo(20 + 14 * i, 470);
  }
  for (int j = 1; j <= 9; ++j) {
    dc.MoveTo(20, 270 + 20 * j);
    dc.LineTo(230, 270 + 20 * j);
  }
  // With no target reflectance the curves lie on the base line.
  auto curve_y = [m](double r) { return 470 - (m > 0.0 ? ToPixel(200.0 * r / m) : 0); };
  for (int pass = 0; pass < 2; ++pass) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, pass == 0 ? gfx::RGB(50, 250, 10) : gfx::RGB(220, 220, 0)});
    for (int a = 0; a < geometries; ++a) {
      if (a == 0 || a == 2 || a == 4 || bands == 0) continue;
      for (int k = 0; k < bands; ++k) {
        // The target is drawn first and the live prediction second, so the prediction stays
        // visible where they coincide. Without a target the first pass draws a flat line at zero.
        const double r = pass == 0 ? (in.target ? (*in.target)[a][k] : 0.0)
                                   : core::LivePrediction.Spectra[a][k].load(std::memory_order_relaxed);
        if (k == 0)
          dc.MoveTo(20, curve_y(r));
        else
          dc.LineTo(20 + 7 * k, curve_y(r));
      }
    }
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(20, 270, 230, 470);
  dc.RestoreDC(-1);
}

}  // namespace

int ProgressBarEnd(int done, int total) {
  // A stage with nothing planned is shown as a full bar, which also avoids dividing by zero.
  if (total == 0) return 250;
  // 30 of 120 gives 120 + 32 = 152. The product is formed in 64 bits because a count above about
  // 16.5 million times 130 no longer fits an int.
  return 120 + static_cast<int>(static_cast<long long>(done) * 130 / total);
}

void PaintCorrectionProgress(gfx::Canvas& dc, gfx::Size client, const ProgressPanelInput& in) {
  const int height = 14;
  // The font has to be selected before the parts are drawn, as none of them selects one. Its
  // height of 14 fits the 15-pixel row step they share.
  if (in.font_script == 1)
    dc.SelectFont(
        gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche"));
  else if (in.font_script == 2)
    dc.SelectFont(
        gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun"));
  else
    dc.SelectFont(Gothic(height));
  // Without clear the panel is painted over itself, which avoids a black flash between updates and
  // relies on the opaque text mode set next to cover old characters.
  if (in.clear) dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kBlack);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  // The parts keep to separate bands, so a repaint of one leaves the others whole: slot formula
  // rows start at y 30 to 240, the plot takes 269 to 471 and the stages begin at 480.
  DrawProgressFormula(dc, in);
  DrawProgressStages(dc, in);
  DrawProgressCurves(dc, in);
}

}  // namespace gui::simulation
