/*
 * Plots the colour difference between a sample and its target in a three-axis space whose origin
 * is the target: b runs along x, a along y and lightness along z. The work-record painter collects
 * spectra, tolerance, texture and gloss from the current job and global settings into one input
 * and hands it to the general painter. That one works out the values of the geometries first,
 * because the common scale needs the largest difference, and then runs one drawing pass per
 * geometry, either laid over each other or in separate cells. Helpers draw in plot units, with
 * 1000 units standing for the full scale. The font scale is shared file state, so it has to be set
 * before a helper asks for a font.
 */
#include "gui/simulation/graph/colour_space_graph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/delta_e.h"
#include "core/colour/munsell_notation.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/graphs/chart_pen.h"
#include "gui/graphs/tolerance_solids.h"
#include "gui/graphs/view3d_state.h"
#include "gui/simulation/graph/graph_simulation_view.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// Twice kPi gives exactly this value, so the two constants stay consistent with each other; change
// them together.
constexpr double kTwoPi = 6.2831852;
constexpr double kPi = 3.1415926;

// One geometry's Lab values and differences. The differences are sample minus target, so a
// positive dl means a lighter sample. de_ab is the plain Lab distance, while de follows the
// formula chosen in the input.
struct GeometryValues {
  core::ColourTriple target{}, sample{};
  double de_ab = 0, de = 0, dl = 0, da = 0, db = 0, dc = 0, dh = 0;
};

// Hue angle in radians, measured from the a axis towards b. atan2 gives negative angles below the
// a axis, and these are moved up by a full turn: a = 0, b = -1 gives -1.5708, which becomes
// 4.7124.
double Hue(const core::ColourTriple& lab) {
  const double h = std::atan2(lab[2], lab[1]);
  return h < 0 ? h + kTwoPi : h;
}

// Both spectra pointers must be set and g must be a valid geometry, as nothing is checked here;
// the callers test the pointers and clamp the count first.
GeometryValues ValuesAt(const ColourSpaceGraphInput& in, int g) {
  GeometryValues v;
  v.target = core::SpectrumToLab((*in.target)[g], in.illuminant, in.observer);
  v.sample = core::SpectrumToLab((*in.sample)[g], in.illuminant, in.observer);
  v.de_ab = core::DeltaEab(v.sample, v.target);
  // Required by the call, but its contents are not used afterwards.
  core::ColourTriple weights{};
  v.de = core::ColourDifference(v.sample, v.target, weights, in.delta_e_formula, g);
  v.dl = v.sample[0] - v.target[0];
  v.da = v.sample[1] - v.target[1];
  v.db = v.sample[2] - v.target[2];
  // Chroma is the distance from the neutral axis in the a-b plane, so this difference ignores hue.
  v.dc = std::hypot(v.sample[1], v.sample[2]) - std::hypot(v.target[1], v.target[2]);
  // A hue difference lost in rounding shows as 0.
  const double square = v.de_ab * v.de_ab - v.dl * v.dl - v.dc * v.dc;
  // The squared Lab distance is the sum of the squared lightness, chroma and hue parts, so hue is
  // what remains: de_ab 3, dl 1 and dc 2 leave 9 - 1 - 4 = 4, a magnitude of 2. The test keeps a
  // slightly negative remainder out of the square root.
  const double magnitude = square > 0 ? std::sqrt(square) : 0.0;
  const double turn = Hue(v.sample) - Hue(v.target);
  v.dh = turn > 0 && turn <= kPi ? magnitude : -magnitude;
  return v;
}

// The texts keep their size against the graph: the heights are those of a 600-pixel graph.
// A smaller graph shrinks them no further than 8 pixels; a font asked smaller keeps its height.
double g_font_scale = 1.0;
// With a scale of 0.75 a height of 12 becomes 9. At 0.5 a height of 14 would come to 7 and is held
// at 8, while a height of 6 stays 6 because its own size is the lower bound.
gfx::Font Gothic(int height) {
  const int h = std::max(std::min(height, 8), static_cast<int>(height * g_font_scale + 0.5));
  return gfx::Font::Create(h, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// Text at a plot position of the pass's mapping, without projection.
void PlotText(gfx::Canvas& dc, const gfx::Rect& rect, const graphs::ToleranceSolidMapping& m, double x, double y,
              const std::string& text) {
  // The mapping overwrites x and y, which are this function's own copies, with positions relative
  // to the rectangle; its left and top are therefore added afterwards. Text whose position cannot
  // be turned into a pixel is left out.
  graphs::MapToPlotRect(rect, m.range_x, m.range_y, 1, -1, m.origin_x, m.origin_y, 1, x, y);
  gfx::Point p;
  if (graphs::ToPixel(x + rect.left, y + rect.top, p)) dc.TextOut(p.x, p.y, text);
}

// Draws the fixed surroundings of the plot: grids on the three axis planes, optionally the plane
// of the target's hue, then outlines, axes and arrows. The target is needed for the hue plane
// alone, since the origin already stands for it.
void DrawFrame(graphs::ChartPen& pen, bool hue_plane, const core::ColourTriple& target) {
  pen.Select(gfx::RGB(40, 40, 130));
  // Grid lines lie 50 units apart, from -950 at i = 1 to 950 at i = 39. The edges at -1000 and
  // 1000 are left to the squares below.
  for (int i = 1; i <= 39; ++i) {
    const double k = 50.0 * i - 1000.0;
    pen.Line(k, -1000, 0, k, 1000, 0);
    pen.Line(-1000, k, 0, 1000, k, 0);
    pen.Line(0, k, -1000, 0, k, 1000);
    pen.Line(0, -1000, k, 0, 1000, k);
    pen.Line(k, 0, -1000, k, 0, 1000);
    pen.Line(-1000, 0, k, 1000, 0, k);
  }
  // The plane contains the lightness axis and points in the target's hue direction. It is
  // stretched until its larger component reaches 1000: a = 30, b = -40 gives ex = -1000 and ey =
  // 750. The test also keeps m from being zero.
  if (hue_plane && target[1] != 0.0 && target[2] != 0.0) {
    const double m = std::max(std::fabs(target[1]), std::fabs(target[2]));
    const double ex = 1000.0 * target[2] / m, ey = 1000.0 * target[1] / m;
    pen.Select(gfx::RGB(30, 80, 30));
    // One line across and one upright per step: z runs from -900 to 900 while t runs from -0.9 to
    // 0.9 of the plane's half width.
    for (int i = 1; i <= 19; ++i) {
      const double z = 100.0 * i - 1000.0, t = (i - 10) / 10.0;
      pen.Line(ex, ey, z, -ex, -ey, z);
      pen.Line(t * ex, t * ey, 1000, t * ex, t * ey, -1000);
    }
    pen.Select(gfx::RGB(150, 150, 0));
    pen.Line(ex, ey, -1000, -ex, -ey, -1000);
    pen.Line(-ex, -ey, -1000, -ex, -ey, 1000);
    pen.Line(-ex, -ey, 1000, ex, ey, 1000);
    pen.Line(ex, ey, 1000, ex, ey, -1000);
  }
  pen.Select(gfx::RGB(50, 200, 200));
  // Joins four corners in order; the modulo leads the last one back to the first, so the corners
  // must be listed around the outline.
  auto square = [&](const double(&c)[4][3]) {
    for (int i = 0; i < 4; ++i)
      pen.Line(c[i][0], c[i][1], c[i][2], c[(i + 1) % 4][0], c[(i + 1) % 4][1], c[(i + 1) % 4][2]);
  };
  // The three squares are the a-b plane at z = 0, the a-lightness plane at x = 0 and the
  // b-lightness plane at y = 0.
  square({{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}});
  square({{0, -1000, -1000}, {0, -1000, 1000}, {0, 1000, 1000}, {0, 1000, -1000}});
  square({{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}});
  pen.Line(-1000, 0, 0, 1000, 0, 0);
  pen.Line(0, -1000, 0, 0, 1000, 0);
  pen.Line(0, 0, -1000, 0, 0, 1000);
  struct Arrow {
    gfx::Color colour;
    double tip[3], shaft[3], barb1[3], barb2[3];
  };
  // The arrows sit outside the 1000-unit frame, from 1150 to 1300, and their colours name the
  // direction: white and grey for lighter and darker, red and green for plus and minus a, yellow
  // and blue for plus and minus b.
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
    for (const double* to : {a.shaft, a.barb1, a.barb2}) pen.Line(a.tip[0], a.tip[1], a.tip[2], to[0], to[1], to[2]);
  }
}

// The names of the five laid-out angles; a later angle has none.
const char* const kAngleNumbers[5] = {"15", "25", "45", "75", "110"};
const char* const kAngleNames[5] = {"  15 Deg.", "  25 Deg.", "  45 Deg.", "  75 Deg.", " 110 Deg."};

// Geometry g's difference: its box (plot 2), the vector (plot 3) and the line on to the next
// geometry (plot 4).
void DrawDifferenceVector(graphs::ChartPen& pen, const ColourSpaceGraphInput& in, const GeometryValues* values, int n,
                          int f, int g, double k) {
  const GeometryValues& v = values[g];
  // The same axis order is used for the marker and the control range; changing it in one place
  // would pull the vector's end away from its point.
  const double x = v.db * k, y = v.da * k, z = v.dl * k;
  // Nine of the box's twelve edges come first, namely those that do not touch the sample's corner.
  // The remaining three follow after the vector, so the drawing order matters where they overlap
  // it.
  if (in.plot[2] == 1) {
    pen.Select(gfx::RGB(170, 170, 170));
    pen.Line(0, 0, 0, x, 0, 0);
    pen.Line(0, 0, 0, 0, y, 0);
    pen.Line(0, 0, 0, 0, 0, z);
    pen.Line(x, 0, 0, x, y, 0);
    pen.Line(x, y, 0, 0, y, 0);
    pen.Line(0, y, 0, 0, y, z);
    pen.Line(0, y, z, 0, 0, z);
    pen.Line(x, 0, 0, x, 0, z);
    pen.Line(x, 0, z, 0, 0, z);
  }
  if (in.plot[3] == 1) {
    pen.Select(gfx::RGB(220, 220, 0));
    pen.Line(0, 0, 0, x, y, z);
  }
  if (in.plot[2] == 1) {
    pen.Select(gfx::RGB(170, 170, 170));
    pen.Line(x, y, z, x, y, 0);
    pen.Line(x, y, z, 0, y, z);
    pen.Line(x, y, z, x, 0, z);
  }
  // Reads the next geometry from the full array, which is filled before the passes begin. With six
  // geometries starting at 0, points 0 to 4 are joined by four lines and the sixth stays
  // unconnected, because f = 4 draws none.
  if (in.plot[4] == 1 && !in.multi && f != 4 && g + 1 < n) {
    const GeometryValues& next = values[g + 1];
    pen.Select(gfx::RGB(50, 250, 10));
    pen.Line(x, y, z, next.db * k, next.da * k, next.dl * k);
  }
}

// The control range's points about its first, as small crosses.
void DrawControlRange(graphs::ChartPen& pen, const ColourSpaceGraphInput& in, int g, double k) {
  // Entry 0 is the reference, so at least two entries are needed before there is anything to show.
  if (!(in.range && in.range->Count > 1)) return;
  pen.Select(gfx::RGB(255, 100, 100));
  const auto& origin = in.range->Lab[0][g];
  // The count is held to the table's capacity, so a larger stored count cannot lead to reads past
  // its end.
  for (int e = 1; e < std::min(in.range->Count, core::kControlRangeEntries); ++e) {
    const auto& lab = in.range->Lab[e][g];
    // These offsets are taken from the range's first entry and not from the target, so the crosses
    // are spread about the plot's origin using the same scale as the vector.
    const double dx = (lab[2] - origin[2]) * k, dy = (lab[1] - origin[1]) * k, dz = (lab[0] - origin[0]) * k;
    pen.Line(dx + 9, dy, dz, dx - 9, dy, dz);
    pen.Line(dx, dy + 9, dz, dx, dy - 9, dz);
    pen.Line(dx, dy, dz + 9, dx, dy, dz - 9);
  }
}

// A pass's texts: the geometry's label at its point `p` (none where it is off the graph), the
// differences and the verdict of a multi-angle pass.
void DrawPassTexts(gfx::Canvas& dc, const gfx::Rect& rect, const graphs::ToleranceSolidMapping& m,
                   const ColourSpaceGraphInput& in, const GeometryValues& v, int f, int g, const gfx::Point* p) {
  const bool appearance = in.appearance;
  // Without a label table the geometry is shown as 0.
  const int label = in.labels ? in.labels[g] : 0;
  // With appearance data the point gets a fixed angle name, and a geometry past the fifth gets
  // none. Otherwise the computed label is used.
  if (in.plot[0] == 1 && !in.multi && p && appearance) {
    if (g < 5) {
      dc.SelectFont(Gothic(6));
      dc.SetTextColor(gfx::RGB(200, 200, 200));
      dc.TextOut(p->x + 15, p->y + 12, kAngleNumbers[g]);
    }
  } else if (in.plot[0] == 1 && !in.multi && p) {
    // No font is selected here, so the text uses the one the painter chose before the passes.
    dc.SetTextColor(gfx::RGB(200, 200, 200));
    dc.TextOut(p->x + 3, p->y + 2, Format("%3d", label));
  }
  // These rows depend on the cell layout alone; neither the label switch nor a point that is off
  // the graph suppresses them.
  if (in.multi && appearance) {
    dc.SelectFont(Gothic(6));
    const struct {
      std::string text;
      double y;
      gfx::Color colour;
    } rows[] = {
        {f < 5 ? kAngleNames[f] : "", -600, gfx::RGB(50, 200, 200)},
        {Format("DL:%6.2f", v.dl), -760, gfx::RGB(200, 200, 200)},
        {Format("Da:%6.2f", v.da), -920, gfx::RGB(200, 200, 200)},
        {Format("Db:%6.2f", v.db), -1080, gfx::RGB(200, 200, 200)},
        {Format("DE:%6.2f", v.de_ab), -1240, gfx::RGB(50, 200, 50)},
    };
    for (const auto& t : rows) {
      dc.SetTextColor(t.colour);
      PlotText(dc, rect, m, 1100, t.y, t.text);
    }
    // A negative result is shown as a fail and a positive one as a pass. Zero, which also stands
    // for a missing tolerance, prints nothing.
    const int verdict = in.tolerance ? engine::JudgeTolerance(*in.tolerance, v.target, v.sample, g) : 0;
    if (verdict != 0) {
      dc.SetTextColor(verdict < 0 ? gfx::RGB(255, 0, 0) : gfx::RGB(0, 255, 255));
      PlotText(dc, rect, m, -1700, -1150, verdict < 0 ? "FAIL" : "PASS");
    }
  } else if (in.multi) {
    // Same block for data without appearance, with an extra row for the selected formula. That row
    // starts further left because its name field is nine characters wide.
    dc.SelectFont(Gothic(12));
    const struct {
      std::string text;
      double x, y;
      gfx::Color colour;
    } labels[] = {
        {Format("%3d", label), 1100, -660, gfx::RGB(50, 200, 200)},
        {Format("DL:%6.2f", v.dl), 1100, -820, gfx::RGB(200, 200, 200)},
        {Format("Da:%6.2f", v.da), 1100, -980, gfx::RGB(200, 200, 200)},
        {Format("Db:%6.2f", v.db), 1100, -1140, gfx::RGB(200, 200, 200)},
        {Format("%9s:%6.2f", core::DeltaEFormulaName(in.delta_e_formula), v.de), 480, -1300, gfx::RGB(50, 200, 50)},
        {Format("DE:%6.2f", v.de_ab), 1100, -1460, gfx::RGB(50, 200, 50)},
    };
    for (const auto& t : labels) {
      dc.SetTextColor(t.colour);
      PlotText(dc, rect, m, t.x, t.y, t.text);
    }
    const int verdict = in.tolerance ? engine::JudgeTolerance(*in.tolerance, v.target, v.sample, g) : 0;
    if (verdict != 0) {
      dc.SelectFont(Gothic(12));
      dc.SetTextColor(verdict < 0 ? gfx::RGB(255, 0, 0) : gfx::RGB(0, 255, 255));
      PlotText(dc, rect, m, -1700, -1150, verdict < 0 ? "FAIL" : "PASS");
    }
  }
}

// A solid's Munsell notation.
void DrawMunsellNotation(gfx::Canvas& dc, const gfx::Rect& rect, const graphs::ToleranceSolidMapping& single,
                         const ColourSpaceGraphInput& in, int n) {
  // The second geometry, or the only one.
  const int g = n > 1 ? 1 : 0;
  // The notation is reached in steps: spectrum to XYZ, XYZ to Yxy, then Yxy to hue, value and
  // chroma.
  core::ColourTriple xyz{}, yxy{}, hvc{};
  core::SpectrumToXYZ((*in.sample)[g], xyz, in.illuminant, in.observer);
  core::XYZToYxy(xyz, yxy, 0);
  char hue[core::kNotationTextSize] = "OR.";
  // When the conversion fails, the preset hue text stays and the numbers are cleared, so the line
  // reads "OR. 0.00/0.00".
  if (core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantD65, 0, 0) == -1)
    hvc = {0, 0, 0};
  else
    core::MunsellNotationText(hvc, hue, 1);
  PlotText(dc, rect, single, -1500, -1700, Format("%s %4.2f/%4.2f", hue, hvc[1], hvc[2]));
}

// Reads both texture arrays without a check; the caller makes sure that neither is null.
void DrawTextureDifferences(gfx::Canvas& dc, const gfx::Rect& rect, const graphs::ToleranceSolidMapping& single,
                            const ColourSpaceGraphInput& in) {
  const float* t = in.target_texture;
  const float* s = in.sample_texture;
  // Sample minus target, the same direction as the colour differences.
  auto d = [&](int i) { return static_cast<double>(s[i]) - t[i]; };
  dc.SetTextColor(gfx::RGB(200, 50, 200));
  PlotText(dc, rect, single, -1800, -1400, "      DSg    DSi    DSa    DG");
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  // The last column has a single value for all angles, so it appears in this row and is left blank
  // in the next two.
  PlotText(dc, rect, single, -1800, -1465,
           Format(" 15:%6.2f %6.2f %6.2f %6.2f", d(core::kTextureSg15), d(core::kTextureSi15), d(core::kTextureSa15),
                  d(core::kTextureG)));
  PlotText(dc, rect, single, -1800, -1530,
           Format(" 45:%6.2f %6.2f %6.2f      ", d(core::kTextureSg45), d(core::kTextureSi45), d(core::kTextureSa45)));
  PlotText(dc, rect, single, -1800, -1595,
           Format(" 75:%6.2f %6.2f %6.2f      ", d(core::kTextureSg75), d(core::kTextureSi75), d(core::kTextureSa75)));
  // A target gloss of exactly zero counts as no gloss value, and the row is dropped.
  if (in.target_gloss != 0.0f) {
    dc.SetTextColor(gfx::RGB(100, 250, 100));
    PlotText(dc, rect, single, -1800, -1692.5,
             Format(" DGls:%6.2f", static_cast<double>(in.sample_gloss) - in.target_gloss));
  }
  if (in.edition_texture) {
    // Picks the two angle-dependent values by index and adds the one that is shared by both
    // angles. The target is passed first and the sample second.
    auto triple = [](const float* v, int si, int sa) { return core::TextureTriple{v[si], v[sa], v[core::kTextureG]}; };
    // Each angle with its own constants: 15 degrees class 0, 45 degrees class 1.
    const double dt15 = core::TextureDifferenceCustom(triple(t, core::kTextureSi15, core::kTextureSa15),
                                                      triple(s, core::kTextureSi15, core::kTextureSa15), 0);
    const double dt45 = core::TextureDifferenceCustom(triple(t, core::kTextureSi45, core::kTextureSa45),
                                                      triple(s, core::kTextureSi45, core::kTextureSa45), 1);
    dc.SetTextColor(gfx::RGB(180, 250, 250));
    PlotText(dc, rect, single, -1800, -1420, Format(" DT_rdm15:%5.2f  DT_rdm45:%5.2f", dt15, dt45));
  }
}

// The single-angle graph's table of differences by geometry, their mean, and beneath it a
// solid's notation and the texture differences.
void DrawDifferenceTable(gfx::Canvas& dc, const gfx::Rect& rect, const graphs::ToleranceSolidMapping& single,
                         const ColourSpaceGraphInput& in, const GeometryValues* values, int n) {
  dc.SelectFont(Gothic(14));
  const char* name = core::DeltaEFormulaName(in.delta_e_formula);
  dc.SetTextColor(gfx::RGB(50, 200, 200));
  PlotText(dc, rect, single, -100, -1240, Format("       DL*    Da*    Db*    DC*    DH* %9s (DE*)", name));
  // Six geometries are listed in full from 0, whatever the first geometry is. Any other count
  // gives five rows beginning at the first geometry.
  const int rows = n == 6 ? 6 : 5;
  double mean_de = 0, mean_ab = 0;
  int counted = 0;
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  for (int r = 0; r < rows; ++r) {
    const int g = n == 6 ? r : in.first_geometry + r;
    // A row without a geometry stays empty but keeps its place, and it does not enter the means.
    if (g < 0 || g >= n) continue;
    const GeometryValues& v = values[g];
    PlotText(dc, rect, single, -100, -1240 - 65.0 * (r + 1),
             Format("%3d:%6.2f %6.2f %6.2f %6.2f %6.2f  %6.2f (%6.2f)", in.labels ? in.labels[g] : 0, v.dl, v.da, v.db,
                    v.dc, v.dh, v.de, v.de_ab));
    mean_de += v.de, mean_ab += v.de_ab, ++counted;
  }
  // The means cover the rows actually printed. With none printed the division is skipped and both
  // show 0.00.
  if (counted > 0) mean_de /= counted, mean_ab /= counted;
  dc.SetTextColor(gfx::RGB(200, 200, 50));
  // The mean goes one 65-unit step below the last row: with five rows at -1240 - 390 = -1630.
  PlotText(dc, rect, single, -100, -1240 - 65.0 * (rows + 1),
           Format("MDE                                     %6.2f (%6.2f)", mean_de, mean_ab));
  if (in.solid && n > 0) DrawMunsellNotation(dc, rect, single, in, n);
  if (in.target_texture && in.sample_texture) DrawTextureDifferences(dc, rect, single, in);
}

}  // namespace

// Fills all ten labels, whatever the number of geometries in use. The label is the negated sum of
// both angles, cut to a whole number: incidence -45 and detection 20 give 25.
void GeometryAngleLabels(std::int16_t (&labels)[10]) {
  const core::WorkingGeometryArrays& w = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 10; ++g) {
    // The sum is formed in double and limited before the cast, because converting an out-of-range
    // or non-finite value to a 16-bit integer is not defined; a non-finite sum becomes 0.
    const double sum = -(static_cast<double>(w.IncidenceTheta[g]) + w.DetectionTheta[g]);
    labels[g] = static_cast<std::int16_t>(std::isfinite(sum) ? std::clamp(sum, -32768.0, 32767.0) : 0.0);
  }
}

// Returns 0 when either spectrum set is missing or there are no geometries. It uses the plain Lab
// distance even if another formula is selected, since that is the length of the drawn vector.
double LargestDeltaEab(const ColourSpaceGraphInput& in) {
  if (!in.target || !in.sample) return 0.0;
  const int n = std::clamp(in.geometries, 0, 10);
  double largest = 0.0;
  for (int g = 0; g < n; ++g) {
    const double de = ValuesAt(in, g).de_ab;
    largest = g == 0 ? de : std::max(largest, de);
  }
  return largest;
}

// The background is filled before the input is checked, so missing spectra leave a black graph and
// not stale content. That early return comes before the state is saved, so there is nothing to
// restore.
void PaintColourSpaceGraph(gfx::Canvas& dc, gfx::Size size, const ColourSpaceGraphInput& in) {
  const gfx::Rect rect{0, 0, size.cx, size.cy};
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  if (!in.target || !in.sample || size.cx <= 0 || size.cy <= 0) return;
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(rect);  // the tables end at the graph's edge
  // Must precede the first font request below. The shorter side decides, and the cap at 1 means a
  // graph above 600 pixels does not enlarge the text.
  g_font_scale = std::min(1.0, std::min(size.cx, size.cy) / 600.0);
  const int n = std::clamp(in.geometries, 0, 10);
  GeometryValues values[10];
  for (int g = 0; g < n; ++g) values[g] = ValuesAt(in, g);
  const double scale = ColourSpaceScale(LargestDeltaEab(in));
  // Plot units per unit of colour difference. With a scale of 5 this is 200, so a b difference of
  // 2.5 lands at x = 500. The scale must not be zero. Being shared by all geometries, it keeps
  // their vectors comparable.
  const double k = 1000.0 / scale;
  const int w = size.cx, h = size.cy;

  // Opaque text blanks the lines behind it, which keeps the figures readable over the grid.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SelectFont(Gothic(in.multi ? 12 : 10));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(15, 15, Format("SCALE:%4.1f", scale));

  const graphs::ToleranceSolidMapping single{3600, 3600, 0.5f, 0.5f};
  const bool appearance = in.appearance;
  // The appearance overlay runs through every geometry; the other modes have five passes, matching
  // the five cells of the multi-angle layout.
  const int passes = appearance && !in.multi ? n : 5;
  for (int f = 0; f < passes; ++f) {
    const int g = in.first_geometry + f;
    // Skips a pass that has no geometry, so its cell stays black.
    if (g < 0 || g >= n) continue;
    graphs::ToleranceSolidMapping m = single;
    gfx::Rect clip = rect;
    if (in.multi) {
      // Two cells on top, one centred in the middle and two at the bottom. On a 600 by 600 graph
      // the middle one spans 150 to 450 across and 200 to 400 down.
      const int l[5] = {0, w / 2, w / 4, 0, w / 2}, r[5] = {w / 2, w, 3 * w / 4, w / 2, w};
      const int t[5] = {0, 0, h / 3, 2 * h / 3, 2 * h / 3}, b[5] = {h / 3, h / 3, 2 * h / 3, h, h};
      clip = {l[f], t[f], r[f], b[f]};
      // The origin is the cell's centre as a fraction of the whole graph: the top right cell of a
      // 600-pixel width gives (150 + 300) / 600 = 0.75. The mapping still works on the full
      // rectangle; the clip confines the drawing to the cell.
      m = {10800, 7200, static_cast<float>(((r[f] - l[f]) / 2 + l[f]) / static_cast<float>(w)),
           static_cast<float>(((b[f] - t[f]) / 2 + t[f]) / static_cast<float>(h))};
    }
    // Saved per pass so that the clip, font, brush and text colour set below do not carry over
    // into the next pass or the table.
    const int pass = dc.SaveDC();
    dc.SelectClipRect(clip);
    graphs::ChartPen pen(dc, rect, m.range_x, m.range_y, m.origin_x, m.origin_y);
    const bool limit = in.multi && in.plot[5] == 1;
    // Overlaid passes share one frame, drawn in the first pass so that later vectors are not
    // covered by it; separate cells need their own.
    if (in.multi || f == 0) DrawFrame(pen, limit, values[g].target);
    // The tolerance bodies get the same mapping and scale as the vector, so it can be seen whether
    // the sample lies within them.
    if (limit && in.tolerance) {
      graphs::ToleranceSolidInput bodies;
      bodies.record = in.tolerance;
      bodies.geometry = g;
      bodies.geometry_count = n;
      bodies.target_lab = values[g].target;
      // The simulations draw the sphere, the CMC and CIE 1994 ellipsoids and the three boxes,
      // not the bodies of the other formulas.
      graphs::ToleranceSolidOptions options;
      options.printed_bodies = true;
      graphs::DrawToleranceBodies(dc, rect, bodies, m, scale, options);
    }
    const GeometryValues& v = values[g];
    const double x = v.db * k, y = v.da * k, z = v.dl * k;
    DrawDifferenceVector(pen, in, values, n, f, g, k);
    gfx::Point p;
    // When this fails, p is not used: the marker is skipped and the text helper receives a null
    // pointer.
    const bool placed = pen.Pixel(x, y, z, p);
    if (in.plot[1] == 1 && placed) {
      pen.Select(gfx::RGB(255, 100, 100));
      dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
      const int r = appearance && !in.multi ? 3 : 5;
      dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    }
    DrawControlRange(pen, in, g, k);
    DrawPassTexts(dc, rect, m, in, v, f, g, placed ? &p : nullptr);
    dc.RestoreDC(pass);
  }

  // Drawn after the passes have restored their state, so it is clipped to the whole graph and not
  // to a cell.
  if (!in.multi && !appearance) DrawDifferenceTable(dc, rect, single, in, values, n);
  dc.RestoreDC(saved);
}

// Gathers the input from the current job, the measuring conditions and the given sample. The input
// holds pointers to these and to the local label array, so it must not outlive this call.
void PaintWorkColourSpaceGraph(gfx::Canvas& dc, gfx::Size size, const SimulatedColour& sample, bool multi,
                               int first_geometry, const std::int32_t (&plot)[6], bool appearance) {
  core::WorkRecord& work = engine::CurrentJob();
  std::int16_t labels[10];
  GeometryAngleLabels(labels);
  ColourSpaceGraphInput in;
  in.target = &work.TargetSpectra;
  in.sample = sample.spectra;
  // Passed on as stored; the painter limits it to the ten geometries its arrays can hold.
  in.geometries = core::MeasureConditions.GeometryCount;
  in.first_geometry = first_geometry;
  in.multi = multi;
  std::copy(std::begin(plot), std::end(plot), in.plot);
  in.illuminant = work.Illuminant;
  in.observer = work.Observer;
  in.delta_e_formula = work.Tolerance.DeltaEFormula;
  in.tolerance = &work.Tolerance;
  in.solid = core::IsSolid(sample.coat_type);
  in.target_texture = work.TextureValues;
  // A null pointer here makes the painter leave out the texture and gloss rows.
  in.sample_texture = sample.texture;
  in.target_gloss = work.ImageValues[0];
  in.sample_gloss = sample.gloss;
  in.edition_texture = core::DeltaEVariant == 3;
  in.range = &core::ControlRangePoints;
  in.labels = labels;
  in.appearance = appearance;
  PaintColourSpaceGraph(dc, size, in);
}

}  // namespace gui::simulation
