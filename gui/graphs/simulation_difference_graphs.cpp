/*
 * Compares a standard with a sample, by colour and by texture, and paints the differences as
 * plotted points, bars and figures. CompareSimulation turns spectra into one result that both the
 * colour graph and the appearance column read. In the two graphs the largest difference picks one
 * scale shared by the rows, and a row is then built in layers: mapping, background, grid, marks,
 * border, text. The graphs paint onto a canvas they are given and end in pixel mapping, while the
 * appearance column draws straight to a window.
 */
#include "gui/graphs/simulation_difference_graphs.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/screen_colours.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/simulation_painters.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::graphs {
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// Zero difference on both axes of the 0..400 plane and on the side bar.
constexpr int kCentre = 200;
constexpr gfx::Color kGrid = RGB(170, 170, 170), kCentreLine = RGB(200, 220, 220), kProjection = RGB(110, 110, 110),
                     kVector = RGB(50, 250, 10), kCircle = RGB(255, 100, 100), kBar = RGB(0, 255, 0),
                     kNumber = RGB(200, 200, 200), kAngle = RGB(200, 200, 90), kComponent = RGB(90, 200, 200),
                     kTotal = RGB(120, 230, 120);

// A region other than 1 or 2 falls through to the Shift-JIS font, so an unexpected value still
// yields a font.
gfx::Font RegionFont(int region, int height, int weight) {
  if (region == 1)
    return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (region == 2)
    return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

struct GraphFonts {
  gfx::Font a, b, c;
};
// Heights are in the logical units of RowMapping, so the text shrinks and grows with the client
// area. `a` serves the captions and point numbers, `b` the readouts and `c` the headings.
GraphFonts FontsFor(int region, int height_a) {
  const int height_b = region == 1 || region == 2 ? 32 : 40;
  return {RegionFont(region, height_a, gfx::FW_NORMAL), RegionFont(region, height_b, gfx::FW_NORMAL),
          RegionFont(region, 48, gfx::FW_BOLD)};
}

void Pen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Text(gfx::Canvas& dc, const gfx::Font& font, gfx::Color c, int x, int y, const std::string& text) {
  dc.SelectFont(font);
  dc.SetTextColor(c);
  dc.TextOut(x, y, text);
}

// Maps -s..s onto 0..400: with s = 5, a difference of -1.5 is -60 units from the centre and lands
// at 140. Nothing is clamped, so a larger difference leaves the plane. s must not be 0;
// SimulationDifferenceScale returns at least 1.
int Plot(double v, double s) { return kCentre + ToPixel(v * 200.0 / s); }

// Puts logical (0, 0), the lower left corner of a row's plane, at a tenth of the client width and
// `origin_y` of its height, with y upwards. Where the height limits the isotropic scale, the
// client is 2200 units high: an origin at 0.195 leaves 429 units above it, enough for the 400-unit
// plane and a caption at 425, and a row step of 0.2 is 440 units.
void RowMapping(gfx::Canvas& dc, gfx::Size client, double origin_y) {
  dc.SetMapMode(gfx::MM_ISOTROPIC);
  // The window extent has to precede the viewport extent: in isotropic mode the viewport is
  // adjusted to the window extent in force when it is set.
  dc.SetWindowExt(700, 2200);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.1), static_cast<int>(client.cy * origin_y));
}

void ClearBlack(gfx::Canvas& dc, gfx::Size client) {
  // A mapping left on the canvas would scale or shift the fill, so it is reset to pixels first.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
}

void Grid(gfx::Canvas& dc) {
  Pen(dc, kGrid);
  for (int i = 1; i <= 19; ++i) {
    // The middle line is left to the second pen below, which draws it in its own colour.
    if (i == 10) continue;
    Line(dc, 20 * i, 0, 20 * i, 400);
    Line(dc, 0, 20 * i, 400, 20 * i);
    Line(dc, 420, 20 * i, 460, 20 * i);
  }
  Pen(dc, kCentreLine);
  Line(dc, 0, kCentre, 400, kCentre);
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 420, kCentre, 460, kCentre);
}

void Border(gfx::Canvas& dc, gfx::Color c) {
  Pen(dc, c);
  const gfx::Point plane[] = {{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}};
  const gfx::Point bar[] = {{420, 0}, {420, 400}, {460, 400}, {460, 0}, {420, 0}};
  dc.Polyline(plane);
  dc.Polyline(bar);
}

// The point of one row with its projections, vector, circle and number, and its bar.
void Marks(gfx::Canvas& dc, const gfx::Font& font, int x, int y, int bar_end, int number) {
  Pen(dc, kProjection);
  Line(dc, x, kCentre, x, y);
  Line(dc, kCentre, y, x, y);
  Pen(dc, kVector);
  Line(dc, kCentre, kCentre, x, y);
  // The circle follows the lines so that its white fill hides where they meet, and the number goes
  // on top of it.
  Pen(dc, kCircle);
  dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
  dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
  dc.SetBkMode(gfx::TRANSPARENT);
  const std::string label = Format("%d", number);
  // The dark copy, two units off, goes first and outlines the white number, which would otherwise
  // vanish on the white circle.
  Text(dc, font, RGB(50, 50, 50), x - 7, y - 7, label);
  Text(dc, font, RGB(255, 255, 255), x - 5, y - 5, label);
  // A negative difference ends below the centre, so the two ends are sorted to keep the rectangle
  // upright. A zero difference gives an empty bar.
  dc.FillSolidRect(gfx::Rect{430, std::min(kCentre, bar_end), 450, std::max(kCentre, bar_end)}, kBar);
}

// The a*-b* field at L* 50 and the neutral lightness bar, the same for every row and scale
// of one paint. Converted again at every paint: the current illuminant and observer can change
// between two paints.
struct ColourField {
  std::vector<gfx::Color> cells = std::vector<gfx::Color>(100 * 100);
  std::vector<gfx::Color> ramp = std::vector<gfx::Color>(200);
};
ColourField MakeColourField() {
  ColourField f;
  // Column i is a* and row j is b*, both from -40 in steps of 0.8: i = 50 is a* 0 and i = 99 is
  // 39.2. These colours are a fixed backdrop; a point's position on them follows the plot scale,
  // not these a* and b* values.
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j)
      f.cells[static_cast<std::size_t>(i * 100 + j)] =
          graph_paint::LabDisplayColour({50.0, (2.0 * i - 100) / 2.5, (2.0 * j - 100) / 2.5});
  // The bar runs from L* 0 at the bottom to about 66.3 at the top.
  for (int s = 0; s < 200; ++s) f.ramp[static_cast<std::size_t>(s)] = graph_paint::LabDisplayColour({s / 3.0, 0, 0});
  return f;
}
// Cells are 4 units square and ramp steps 2 units high, so 100 and 200 of them fill the 400 units
// exactly. The index i * 100 + j has to match MakeColourField. This covers the whole plane and
// bar, so it must come before the grid and marks.
void PaintColourField(gfx::Canvas& dc, const ColourField& f) {
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j)
      dc.FillSolidRect(gfx::Rect{4 * i, 4 * j, 4 * i + 4, 4 * j + 4}, f.cells[static_cast<std::size_t>(i * 100 + j)]);
  for (int s = 0; s < 200; ++s)
    dc.FillSolidRect(gfx::Rect{420, 2 * s, 460, 2 * s + 2}, f.ramp[static_cast<std::size_t>(s)]);
}

// Turns NaN and infinity into 0, so that one bad value cannot push the scale to its top step or
// reach a pixel conversion.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

SimulationComparison CompareSimulation(const SimulationComparisonInput& in) {
  SimulationComparison out;
  // With either spectrum set missing, the result goes back as constructed and no row is computed.
  if (!in.standard || !in.sample) return out;
  // Ten is the size of the local arrays below. Entries past the count stay zero when the arrays go
  // to FlopIndex.
  out.count = std::clamp(in.geometries, 0, 10);
  core::ColourTriple standard[10] = {}, sample[10] = {};
  for (int g = 0; g < out.count; ++g) {
    GeometryComparison& row = out.rows[static_cast<std::size_t>(g)];
    row.standard = core::SpectrumToLab((*in.standard)[g], in.illuminant, in.observer);
    row.sample = core::SpectrumToLab((*in.sample)[g], in.illuminant, in.observer);
    standard[g] = row.standard;
    sample[g] = row.sample;
    core::ColourTriple weights{};
    row.de_ab = core::DeltaEab(row.sample, row.standard);
    row.de = core::ColourDifference(row.sample, row.standard, weights, in.formula, g);
  }
  // Only the first geometry decides: an L* of exactly 0 on either side counts as no data. The rows
  // and flop values are filled in regardless, so callers have to test the flag themselves.
  out.has_data = out.count > 0 && out.rows[0].standard[0] != 0.0 && out.rows[0].sample[0] != 0.0;
  if (out.count > 0) {
    out.flop_standard = Finite(core::FlopIndex(standard, 0));
    out.flop_sample = Finite(core::FlopIndex(sample, 0));
  }
  return out;
}

// Rounds up to the next step, bounds inclusive: 5 stays 5 and 5.5 becomes 8. A zero or NaN matches
// no interval and gets 100, as does a value above 100. The 16 passes are the adjacent pairs of the
// 17 steps, so a new step needs a new loop bound.
double SimulationDifferenceScale(double m) {
  static constexpr double kSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100};
  for (int i = 0; i < 16; ++i)
    if (kSteps[i] < m && m <= kSteps[i + 1]) return kSteps[i + 1];
  return 100.0;
}

double PaintColourDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const ColourDifferenceGraphInput& in) {
  ClearBlack(dc, client);
  const SimulationComparison c = CompareSimulation(in.compare);
  // The flop and gloss differences take part in the scale although no point here shows them: with
  // a largest colour difference of 2.4 and a flop difference of 6.2, the scale is 8, not 3. A
  // target gloss of 0 leaves gloss out.
  double m = std::fabs(c.flop_sample - c.flop_standard);
  if (in.target_gloss != 0.0) m = std::max(m, std::fabs(Finite(in.start_gloss - in.target_gloss)));
  // Scans the compared geometries, including hidden ones and those outside the five rows, so the
  // scale holds still when `first_geometry` or `shown` changes.
  for (int g = 0; g < c.count && c.has_data; ++g) {
    const GeometryComparison& r = c.rows[static_cast<std::size_t>(g)];
    for (int i = 0; i < 3; ++i) m = std::max(m, std::fabs(Finite(r.sample[i] - r.standard[i])));
  }
  const double s = SimulationDifferenceScale(m);
  const GraphFonts fonts = FontsFor(in.font_region, 24);
  // Built once before the loop, since it takes 10,200 colour conversions and the five rows share
  // it.
  const ColourField field = MakeColourField();
  const auto& geometry = core::SettingsBlock.WorkingGeometry;
  for (int k = 0; k < 5; ++k) {
    const int a = in.compare.first_geometry + k;
    RowMapping(dc, client, 0.195 + 0.2 * k);
    PaintColourField(dc, field);
    Grid(dc);
    const bool measured = a >= 0 && a < c.count;
    // A row that is unmeasured or switched off keeps its field and grid but gets no marks, border
    // or text. `shown` is indexed by geometry, not by row, and a null pointer shows every measured
    // one.
    if (!measured || (in.shown && in.shown[a] == 0)) continue;
    const GeometryComparison& r = c.rows[static_cast<std::size_t>(a)];
    const double dl = r.sample[0] - r.standard[0], da = r.sample[1] - r.standard[1], db = r.sample[2] - r.standard[2];
    // Without data the point and bar sit at zero, but the readouts below still print the
    // unmodified dl, da and db.
    const double pl = c.has_data ? dl : 0.0, pa = c.has_data ? da : 0.0, pb = c.has_data ? db : 0.0;
    Marks(dc, fonts.a, Plot(pa, s), Plot(pb, s), Plot(pl, s), a + 1);
    dc.SelectBrush(gfx::Brush::Null());
    Border(dc, RGB(0, 255, 255));
    dc.SetBkMode(gfx::TRANSPARENT);
    Text(dc, fonts.a, RGB(255, 0, 0), 0, 425, Format("SCALE:%4.1f", s));
    Text(dc, fonts.a, RGB(255, 255, 0), 300, 425, "Da*-Db*");
    Text(dc, fonts.a, RGB(255, 255, 0), 425, 425, "DL*");
    Text(dc, fonts.c, kNumber, 500, 400, Format("No.%02d", a + 1));
    Text(dc, fonts.c, kAngle, 500, 350, Format("As:%3.0f", core::SignedAspecularAngle(a)));
    Text(dc, fonts.b, kAngle, 500, 300,
         Format("Ti:%4.0f Pi:%4.0f", geometry.IncidenceTheta[a], geometry.IncidencePhi[a]));
    Text(dc, fonts.b, kAngle, 500, 260,
         Format("To:%4.0f Po:%4.0f", geometry.DetectionTheta[a], geometry.DetectionPhi[a]));
    Text(dc, fonts.b, kComponent, 500, 220, Format("DL=%6.2f", dl));
    Text(dc, fonts.b, kComponent, 500, 180, Format("Da=%6.2f", da));
    Text(dc, fonts.b, kComponent, 500, 140, Format("Db=%6.2f", db));
    Text(dc, fonts.b, kTotal, 500, 100, Format("DE=%6.2f(%5.2f)", r.de, r.de_ab));
    // Variant 3 adds a second total computed with formula 6, whatever formula the comparison used.
    if (in.delta_e_variant == 3) {
      core::ColourTriple weights{};
      const double rdm = core::ColourDifferenceCore(r.sample, r.standard, weights, 6, 0, 0);
      Text(dc, fonts.b, kTotal, 500, 60, Format("DE=%6.2f(DE_Rdm)", rdm));
    }
  }
  // Back to pixels, so that drawing after the graph is not scaled by the last row's mapping.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetViewportOrg(0, 0);
  return s;
}

// A kTriEffect model fills only the first six entries; the other four stay 0, so its third row is
// plotted at the centre. Each sample value is widened to double before the subtraction.
std::array<double, 10> TextureDifferences(const TextureDifferenceGraphInput& in) {
  std::array<double, 10> d{};
  const int n = instruments::TraitsOf(in.instrument_model).texture == instruments::TextureFigures::kTriEffect ? 6 : 10;
  for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] = Finite(double{in.sample[i]} - in.standard[i]);
  return d;
}

double PaintTextureDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const TextureDifferenceGraphInput& in) {
  ClearBlack(dc, client);
  const std::array<double, 10> d = TextureDifferences(in);
  double m = 0.0;
  // The ten differences share one scale, including the one that is printed below the rows and not
  // plotted.
  for (double v : d) m = std::max(m, std::fabs(v));
  const double s = SimulationDifferenceScale(m);
  const GraphFonts fonts = FontsFor(in.font_region, 28);
  static constexpr const char* kAngles[3] = {"15 deg.", "45 deg.", "75 deg."};
  for (int k = 0; k < 3; ++k) {
    RowMapping(dc, client, 0.22 + 0.22 * k);
    Grid(dc);
    // Across the sparkle intensity, up the sparkle area, the bar the sparkle grade.
    const double grade = d[static_cast<std::size_t>(3 * k)], si = d[static_cast<std::size_t>(3 * k + 1)],
                 sa = d[static_cast<std::size_t>(3 * k + 2)];
    Marks(dc, fonts.a, Plot(si, s), Plot(sa, s), Plot(grade, s), k + 1);
    dc.SelectBrush(gfx::Brush::Null());
    Border(dc, kCentreLine);
    dc.SetBkMode(gfx::TRANSPARENT);
    Text(dc, fonts.a, RGB(255, 0, 0), 0, 435, Format("SCALE:%4.1f", s));
    Text(dc, fonts.a, RGB(255, 255, 0), 300, 435, "DSi-DSa");
    Text(dc, fonts.a, RGB(255, 255, 0), 425, 435, "DSg");
    Text(dc, fonts.c, kNumber, 500, 400, Format("No.%02d", k + 1));
    Text(dc, fonts.c, kAngle, 500, 350, kAngles[k]);
    Text(dc, fonts.b, kComponent, 500, 215, Format("DSg=%5.1f", grade));
    Text(dc, fonts.b, kComponent, 500, 170, Format("DSi=%5.1f", si));
    Text(dc, fonts.b, kComponent, 500, 125, Format("DSa=%5.1f", sa));
  }
  // Below the third row, in its coordinates.
  auto triple = [](const core::TextureValues& t, int si, int sa) {
    return core::TextureTriple{t[si], t[sa], t[core::kTextureG]};
  };
  // Changes only the labels; the two texture differences are calculated the same way in either
  // case.
  const bool custom = in.delta_e_variant == 3;
  // The 15 and 45 degree figures use their own Si and Sa, while the kTextureG value goes into
  // both.
  const double dt15 = core::TextureDifference(triple(in.standard, core::kTextureSi15, core::kTextureSa15),
                                              triple(in.sample, core::kTextureSi15, core::kTextureSa15), 0);
  const double dt45 = core::TextureDifference(triple(in.standard, core::kTextureSi45, core::kTextureSa45),
                                              triple(in.sample, core::kTextureSi45, core::kTextureSa45), 1);
  Text(dc, fonts.c, RGB(230, 100, 230), 250, -100, Format("DG:%5.1f", d[core::kTextureG]));
  Text(dc, fonts.c, kTotal, 250, -180, Format(custom ? "DT_rdm 15=%5.1f" : "DT_15 = %5.1f", Finite(dt15)));
  Text(dc, fonts.c, kTotal, 250, -230, Format(custom ? "DT_rdm 45=%5.1f" : "DT_45 = %5.1f", Finite(dt45)));
  if (in.target_gloss != 0.0)
    Text(dc, fonts.c, RGB(180, 180, 180), 250, -300,
         Format("DGloss = %6.1f", Finite(in.predicted_gloss - in.target_gloss)));
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetViewportOrg(0, 0);
  return s;
}

// Text is placed in fixed pixels and does not follow the window size, whereas the chips and flake
// strips scale with the client area. If no device context is available, nothing is painted.
void PaintAppearanceColumn(platform::ui::Window frame, const AppearanceColumnInput& in) {
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect client = frame.GetClientRect();
  if (in.clear) dc->FillSolidRect(client, RGB(0, 0, 0));
  const SimulationComparison c = CompareSimulation(in.compare);
  const auto gothic = [](int height, int weight) {
    return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  };
  const gfx::Font f1 = gothic(14, gfx::FW_NORMAL), f2 = gothic(12, gfx::FW_NORMAL), f3 = gothic(16, gfx::FW_BOLD);
  // The opaque black backing lets new text overwrite the old when `clear` is false and the client
  // was not filled.
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(RGB(0, 0, 0));
  const auto& geometry = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 5; ++r) {
    const int a = in.compare.first_geometry + r;
    // A row past the instrument's geometries has nothing measured: it stays empty.
    if (a < 0 || a >= c.count) continue;
    const GeometryComparison& row = c.rows[static_cast<std::size_t>(a)];
    // Rows are 128 pixels apart. The last starts at 532 and its final line at 640, which leaves
    // room for the flop block at 670.
    const int y0 = 20 + 128 * r;
    Text(*dc, f1, kNumber, 230, y0, Format("No.%02d", a + 1));
    Text(*dc, f3, kAngle, 230, y0 + 16, Format(" As:%3.0f", core::SignedAspecularAngle(a)));
    Text(*dc, f2, kAngle, 230, y0 + 34,
         Format(" Ti:%4.0f Pi:%4.0f", geometry.IncidenceTheta[a], geometry.IncidencePhi[a]));
    Text(*dc, f2, kAngle, 230, y0 + 47,
         Format(" To:%4.0f Po:%4.0f", geometry.DetectionTheta[a], geometry.DetectionPhi[a]));
    Text(*dc, f1, kComponent, 230, y0 + 60, Format(" DL=%6.2f", row.sample[0] - row.standard[0]));
    Text(*dc, f1, kComponent, 230, y0 + 76, Format(" Da=%6.2f", row.sample[1] - row.standard[1]));
    Text(*dc, f1, kComponent, 230, y0 + 92, Format(" Db=%6.2f", row.sample[2] - row.standard[2]));
    Text(*dc, f1, kTotal, 230, y0 + 108, Format(" DE=%6.2f(%5.2f)", row.de, row.de_ab));
  }
  Text(*dc, f1, kAngle, 230, 670, "Flop Value.");
  Text(*dc, f1, kComponent, 230, 688, Format(" STD=%6.2f", c.flop_standard));
  Text(*dc, f1, kComponent, 230, 706, Format(" CMP=%6.2f", c.flop_sample));
  Text(*dc, f1, kComponent, 230, 722, Format(" DLT=%6.2f", c.flop_sample - c.flop_standard));
  Text(*dc, f1, kTotal, 230, 742, Format("DE-TYPE:%s", core::DeltaEFormulaName(in.compare.formula)));

  const gfx::Size size{client.right, client.bottom};
  const int geometries = std::clamp(in.compare.geometries, 0, 10);
  // Bounds the copy into `work` below to the 31 bands of a spectrum.
  const int bands = std::clamp(in.bands, 0, 31);
  // Fills two patches with one display colour, leaving y 100 to 700 between them for the strips.
  // The colour comes from the spectrum at index 2, whichever geometries the text shows. A null set
  // draws nothing.
  auto chip = [&](const core::AngleSpectra* spectra, int x0, int x1) {
    if (!spectra) return;
    int rgb[3];
    core::SpectrumToDisplayRGB((*spectra)[2].data(), rgb);
    const gfx::Color colour = RGB(rgb[0], rgb[1], rgb[2]);
    dc->FillSolidRect(gfx::Rect{x0, 20, x1, 100}, colour);
    dc->FillSolidRect(gfx::Rect{x0, 700, x1, 780}, colour);
  };
  using Strips = const core::AngleSpectra* [4];
  const Strips strips[4] = {{in.substrate_a, in.target, in.on_white, in.substrate_a},
                            {in.substrate_b, in.target, in.on_black, in.substrate_b},
                            {in.edge, in.target, in.on_measured, in.edge},
                            {in.substrate_a, in.on_white, in.on_black, in.black_panel}};
  // Edges of the four strips: narrow ones 20 units wide at the ends and two of 70 between them.
  constexpr int kStripX[5] = {-20, 0, 70, 140, 160};
  for (int k = 0; k < 4; ++k) {
    // A band reaches 780 of 3500 units, about 0.223 of the client height, so a step of 0.24 keeps
    // neighbours apart.
    const double origin_y = 0.25 + 0.24 * k;
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    dc->SetWindowExt(320, 3500);
    dc->SetViewportExt(size.cx, -size.cy);
    dc->SetViewportOrg(static_cast<int>(size.cx * 0.1), static_cast<int>(size.cy * origin_y));
    if (k == 0) chip(in.substrate_a, -20, 160);
    if (k == 1) chip(in.substrate_b, -20, 160);
    if (k == 2) chip(in.substrate, -20, 160);
    // The chips meet at x 70, the same edge at which the on_white strip gives way to on_black.
    if (k == 3) chip(in.substrate_a, -20, 70), chip(in.substrate_b, 70, 160);
    // The strips are placed by the layout below, not by this mapping. It repeats the extents, the
    // 0.1 and `origin_y`, so a change to one has to be made in both or strips and chips drift
    // apart.
    dc->SetMapMode(gfx::MM_TEXT);
    dc->SetViewportOrg(0, 0);
    for (int j = 0; j < 4; ++j) {
      const core::AngleSpectra* sample = strips[k][j];
      if (!sample) continue;
      // Starts at zero and takes only the valid geometries and bands, so leftover values beyond
      // those counts never reach the painter.
      core::AngleSpectra work{};
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) work[g][b] = (*sample)[g][b];
      std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(work.size()));
      // Converts the zeroed rows too, giving one XYZ per row of `work`. It uses the current
      // illuminant and observer, while the printed differences use those in `in.compare`.
      for (std::size_t g = 0; g < xyz.size(); ++g)
        core::SpectrumToXYZ(work[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
      const FlakeImageLayout layout = FlakeStripLayout(client, 320, 3500, 0.1f, static_cast<float>(origin_y),
                                                       kStripX[j], kStripX[j + 1], 100, 700, 500);
      PaintFlakeImage(frame, layout, std::span<const core::Spectrum31>(work), xyz, 1, 0);
    }
  }
}

}  // namespace gui::graphs
