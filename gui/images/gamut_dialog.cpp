/*
 * Runs the gamut simulation window, in which pigments are picked, a gamut is calculated and the
 * result is viewed as a turnable L*a*b* plot. The choices live in core::GamutViewState and the
 * gamut selection, the results in GamutTables(), and the painters only read them. Most handlers
 * change one piece of that state and then repaint the parts that show it. Prediction runs only
 * from OnOK, so toggling, scrolling and turning redraw stored results. OnInitDialog resets the
 * state, because it outlives the dialog.
 */
#include "gui/images/gamut_dialog.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/gamut_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"
#include "gui/graphs/flop_swatch.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_state.h"
#include "gui/images/open.h"
#include "gui/images/view_plot.h"
#include "gui/pickers/open.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::images {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Calculation carries IDOK and has no entry in the message map; it arrives through OnOK, which
// calculates and leaves the window open.
constexpr int kCalculation = ui::IDOK, kReturn = ui::IDCANCEL, kClear = 1147;
// The index is the display flag that the button toggles. The ids are not consecutive, so
// OnDisplayToggle searches this array and the message map needs two ranges.
constexpr int kDisplayButtons[5] = {2202, 1148, 1149, 1150, 1151};
// Marks and buttons run in parallel: mark base + k shows the state that button k of the same group
// changes, so both ranges must keep the same order.
constexpr int kDisplayMarks = 1090;    // 1090..1094
constexpr int kAngleButtons = 2192;    // 2192..2196
constexpr int kAngleMarks = 2203;      // 2203..2207
constexpr int kCoatButtons = 2197;     // 2197..2200
constexpr int kCoatMarks = 2208;       // 2208..2211
constexpr int kFaceButtons = 2382;     // 2382..2385
constexpr int kFaceMarks = 2212;       // 2212..2215
constexpr int kPigmentButtons = 2285;  // 2285..2289

constexpr const char* kDisplayCaptions[5] = {"Target Position", "Gamut", "Optimal Area (Line)", "Optimal Area (Color)",
                                             "Hidding Indcator"};
// The index is the coating number kept in the view state, so the order must match the display
// groups returned by GamutCoatingOf.
constexpr const char* kCoatCaptions[4] = {"2 Coat", "Solid", "3 Coat", "Candy"};
// The order follows the faces of the gamut tables: the first three join two absorption pigments
// with the effect pigment E, and the last joins the three absorption pigments.
constexpr const char* kFaceCaptions[4] = {"1-2-E", "2-3-E", "3-1-E", "1-2-3"};
// OnPigment relies on this order: 0..2 are absorption slots, 3 is the metallic and 4 the pearl.
constexpr const char* kPigmentCaptions[5] = {"Abs. Pig. 1", "Abs. Pig. 2", "Abs. Pig. 3", "Metallic", "Pearl"};
constexpr int kPlotX = 8, kPlotY = 8, kPlotW = 620, kPlotH = 560;
constexpr int kSideX = 640;

// Positions are derived from the plot rectangle and from kSideX, so a change there moves the
// controls that depend on it. The loops give row k the id base + k, and the range handlers
// subtract the base again to find the row.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kGamutPlot, ControlKind::kFrame, "", kPlotX, kPlotY, kPlotW, kPlotH, ui::SS_BLACKFRAME});
  c.push_back({kGamutLightnessBar, ControlKind::kScrollBar, "", kPlotX + kPlotW + 4, kPlotY, 14, kPlotH, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kStatic, "L* Cursor", kPlotX + kPlotW - 60, kPlotY + kPlotH + 4, 60, 14});
  c.push_back({kGamutLegend, ControlKind::kFrame, "", kSideX + 20, 8, 300, 120, ui::SS_BLACKFRAME});
  for (int k = 0; k < 5; ++k)
    c.push_back({kPigmentButtons + k, ControlKind::kButton, kPigmentCaptions[k], kSideX + 20 + 60 * k, 132, 58, 22,
                 ui::WS_TABSTOP});
  c.push_back({-1, ControlKind::kGroupBox, "Display", kSideX + 20, 160, 148, 142});
  for (int d = 0; d < 5; ++d) {
    c.push_back({kDisplayMarks + d, ControlKind::kFrame, "", kSideX + 26, 180 + 24 * d, 8, 18, ui::SS_BLACKFRAME});
    c.push_back({kDisplayButtons[d], ControlKind::kButton, kDisplayCaptions[d], kSideX + 38, 178 + 24 * d, 124, 22,
                 ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kGroupBox, "Coating", kSideX + 172, 160, 148, 142});
  for (int k = 0; k < 4; ++k) {
    c.push_back({kCoatMarks + k, ControlKind::kFrame, "", kSideX + 178, 180 + 24 * k, 8, 18, ui::SS_BLACKFRAME});
    c.push_back({kCoatButtons + k, ControlKind::kButton, kCoatCaptions[k], kSideX + 190, 178 + 24 * k, 124, 22,
                 ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kGroupBox, "Angle", kSideX + 20, 306, 148, 150});
  for (int k = 0; k < 5; ++k) {
    c.push_back({kAngleMarks + k, ControlKind::kFrame, "", kSideX + 26, 326 + 24 * k, 8, 18, ui::SS_BLACKFRAME});
    c.push_back({kAngleButtons + k, ControlKind::kButton, "Angle", kSideX + 38, 324 + 24 * k, 106, 22, ui::WS_TABSTOP});
  }
  c.push_back({kGamutAngleBar, ControlKind::kScrollBar, "", kSideX + 148, 324, 14, 118, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kGroupBox, "Surface", kSideX + 172, 306, 148, 150});
  for (int k = 0; k < 4; ++k) {
    c.push_back({kFaceMarks + k, ControlKind::kFrame, "", kSideX + 178, 326 + 24 * k, 8, 18, ui::SS_BLACKFRAME});
    c.push_back({kFaceButtons + k, ControlKind::kButton, kFaceCaptions[k], kSideX + 190, 324 + 24 * k, 124, 22,
                 ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kGroupBox, "3D Control", kSideX + 20, 460, 300, 84});
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  // The four view buttons need consecutive ids from kButtonTri on, in the order of these captions.
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, kViews[v], kSideX + 28 + 42 * v, 478, 38, 38});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", kSideX + 28, 520, 160, 14});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", kSideX + 196, 520, 100, 14});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", kSideX + 300, 474, 14, 64, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kStatic, "Back Ground Color", kSideX + 20, 552, 110, 14});
  c.push_back({kGamutBackground, ControlKind::kComboBox, "", kSideX + 132, 548, 90, 120, ui::WS_TABSTOP});
  c.push_back({kCalculation, ControlKind::kDefButton, "Calculation", kSideX + 20, 574, 96, 26, ui::WS_TABSTOP});
  c.push_back({kClear, ControlKind::kButton, "Clear", kSideX + 122, 574, 96, 26, ui::WS_TABSTOP});
  c.push_back({kReturn, ControlKind::kButton, "Return", kSideX + 224, 574, 96, 26, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // The list and the template are static, so they are built once and the returned reference stays
  // valid for later dialogs.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kGamutDialogId,
                                    "Gamut Simulation",
                                    kSideX + 330,
                                    610,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls,
                                    true};
  return t;
}

// Lives outside the dialog because the constructor hands its address to the viewer; the object
// therefore outlasts any single window.
RememberedBars gamut_bars;

// The clamp lets callers use the result as a bound for tables with ten geometries, whatever count
// the conditions hold.
int GeometryCount() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, kGamutGeometries); }

// Null when the current work number is outside the table, so callers must test the result before
// reading a coat type or spectra.
const core::WorkRecord* CurrentWorkRecord() {
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount ? &core::WorkTable[w] : nullptr;
}

// Any value other than 0 becomes 0, so the flag ends as 0 or 1; the painters test for exactly 1.
void Toggle(std::int32_t& v) { v = v == 0 ? 1 : 0; }

void FillMark(ui::Window mark, bool on) {
  ui::ClientDC dc(mark);
  dc.FillSolidRect(mark.GetClientRect(), on ? gfx::RGB(0, 255, 255) : gfx::RGB(0, 0, 0));
}

// The predictor given to the gamut calculation: simulates the mixture over the standard white
// substrate (0) or the black one (any other number) and converts each geometry's spectrum to L*,
// a*, b*.
void PredictLab(const core::GroupedFormula& formula, int substrate, double (&lab)[kGamutGeometries][3]) {
  static core::AngleSpectra result;
  // The buffer is static and keeps the previous mixture, so it is emptied before each simulation;
  // a geometry the engine leaves unwritten then cannot show old values.
  result = {};
  const core::AngleSpectra& base = substrate == 0 ? core::StdSubstrateSpectraW : core::StdSubstrateSpectraB;
  engine::SimulateTwoCoatReflectance(engine::GroupsOf(formula), result, base, 0);
  // All ten geometries are converted, but CalculateGamut reads only those below its geometry
  // count.
  for (int g = 0; g < kGamutGeometries; ++g) {
    const core::ColourTriple c = core::SpectrumToLab(std::span<const double>(result[g].data(), result[g].size()));
    lab[g][0] = c[0];
    lab[g][1] = c[1];
    lab[g][2] = c[2];
  }
}

// Plot units: b* and a* across, L* up, each CIELAB unit ten units, truncated.
bool LabPoint(const ViewPlot& m, double l, double a, double b, gfx::Point& p) {
  // L* 50, a* 12.34, b* -5.67 becomes (-56, 123, 500): b* comes first, and truncation goes towards
  // zero.
  return m.Map(std::trunc(b * 10), std::trunc(a * 10), std::trunc(l * 10), p);
}

void UsePen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }

// Draws the box the plot stands in: a floor of -1000..1000 both ways and two back walls up to
// 2000. Grid lines come first, so the lighter outlines and centre lines lie over them.
void PaintFrame(gfx::Canvas& dc, const ViewPlot& m, int cursor) {
  UsePen(dc, gfx::RGB(90, 90, 90));
  for (int v = -900; v <= 900; v += 100) {
    m.Line(dc, v, -1000, 0, v, 1000, 0);
    m.Line(dc, -1000, v, 0, 1000, v, 0);
    m.Line(dc, -1000, v, 0, -1000, v, 2000);
    m.Line(dc, v, -1000, 0, v, -1000, 2000);
  }
  for (int w = 100; w <= 1900; w += 100) {
    m.Line(dc, -1000, -1000, w, -1000, 1000, w);
    m.Line(dc, -1000, -1000, w, 1000, -1000, w);
  }
  UsePen(dc, gfx::RGB(170, 170, 170));
  // The first corner is repeated at the end so that the loop of four lines closes the outline.
  const int floor[5][2] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}, {-1000, -1000}};
  for (int k = 0; k < 4; ++k) m.Line(dc, floor[k][0], floor[k][1], 0, floor[k + 1][0], floor[k + 1][1], 0);
  // One outline serves both walls; the two calls below only swap which horizontal axis is held at
  // -1000.
  const int wall_x[5][2] = {{-1000, 0}, {1000, 0}, {1000, 2000}, {-1000, 2000}, {-1000, 0}};
  for (int k = 0; k < 4; ++k) {
    m.Line(dc, -1000, wall_x[k][0], wall_x[k][1], -1000, wall_x[k + 1][0], wall_x[k + 1][1]);
    m.Line(dc, wall_x[k][0], -1000, wall_x[k][1], wall_x[k + 1][0], -1000, wall_x[k + 1][1]);
  }
  m.Line(dc, -1000, 0, 0, 1000, 0, 0);
  m.Line(dc, 0, -1000, 0, 0, 1000, 0);
  m.Line(dc, -1000, 0, 0, -1000, 0, 2000);
  m.Line(dc, 0, -1000, 0, 0, -1000, 2000);
  PaintLabArrows(dc, m);
  UsePen(dc, gfx::RGB(120, 120, 0));
  // The lightness cursor appears as a line on each back wall at ten plot units per step, the
  // height at which the contours are drawn.
  m.Line(dc, -1000, -1000, cursor * 10, -1000, 1000, cursor * 10);
  m.Line(dc, -1000, -1000, cursor * 10, 1000, -1000, cursor * 10);
}

// Paints the surface of the optimal-colour solid as small squares in their own screen colours. The
// table gives a chroma for each lightness row and whole hue degree.
void PaintOptimalColours(gfx::Canvas& dc, const ViewPlot& m) {
  constexpr double kPi = 3.1415926;
  for (int row = 1; row <= 50; ++row)
    for (int h = 0; h < 360; ++h) {
      const double c = core::OptimalGamutBoundaryTable[row][h];
      // Row 1..50 stands for L* 2..100, and the polar pair of chroma and hue becomes a* (cosine)
      // and b* (sine).
      const core::ColourTriple lab = {2.0 * row, c * std::cos(h * kPi / 180), c * std::sin(h * kPi / 180)};
      core::ColourTriple xyz;
      core::LabToXYZ(lab, xyz, 99, 99);
      int rgb[3];
      core::XYZToDisplayRGB(xyz, rgb);
      gfx::Point p;
      // Row 30 has L* 60 and stands at 1200 units, the same height that PaintOptimalLines gets
      // from 40 * row.
      if (!m.Map(std::trunc(lab[2] * 10), std::trunc(lab[1] * 10), lab[0] * 20, p)) continue;
      dc.FillSolidRect(gfx::Rect{p.x - 5, p.y - 5, p.x + 5, p.y + 5}, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
}

// Draws the optimal-colour solid as a wire frame: a ring for each row, ribs every 3 degrees and,
// in white, the ring interpolated at the lightness cursor.
void PaintOptimalLines(gfx::Canvas& dc, const ViewPlot& m, int cursor) {
  constexpr double kPi = 3.1415926;
  const auto& t = core::OptimalGamutBoundaryTable;
  const auto xy = [&](int row, int h, double& x, double& y) {
    // The hue wraps for the table only, so callers may pass h + 1 = 360. x takes the sine, since
    // b* is the plot's first axis.
    const double c = t[row][h % 360];
    x = std::trunc(c * std::sin(h * kPi / 180) * 10);
    y = std::trunc(c * std::cos(h * kPi / 180) * 10);
  };
  UsePen(dc, gfx::RGB(90, 90, 90));
  for (int row = 1; row <= 50; ++row)
    for (int h = 0; h < 360; ++h) {
      // A chroma of 0 is treated as no boundary; a line to it would run in to the lightness axis.
      if (t[row][h] == 0 || t[row][(h + 1) % 360] == 0) continue;
      double x0, y0, x1, y1;
      xy(row, h, x0, y0);
      xy(row, h + 1, x1, y1);
      m.Line(dc, x0, y0, 40 * row, x1, y1, 40 * row);
    }
  // The rows end at 49 because each rib piece also reads row + 1.
  for (int h = 0; h < 360; h += 3)
    for (int row = 1; row <= 49; ++row) {
      if (t[row][h] == 0 || t[row + 1][h] == 0) continue;
      double x0, y0, x1, y1;
      xy(row, h, x0, y0);
      xy(row + 1, h, x1, y1);
      m.Line(dc, x0, y0, 40 * row, x1, y1, 40 * row + 40);
    }
  // Rows lie 40 plot units apart and a cursor step is 10, so four steps make one row: cursor 50
  // gives rows 12 and 13 with f = 0.5.
  int r0 = cursor / 4;
  if (r0 == 0) r0 = 1;
  const int r1 = r0 + 1;
  double f = (cursor - 4.0 * r0) / 4.0;
  // A cursor below 4 was moved up to row 1 and has a negative fraction; it takes the outline of
  // row 1 unchanged.
  if (f < 0) f = 0;
  // Cursor 200 would need row 51, so it gets no interpolated ring.
  if (r1 > 50) return;
  UsePen(dc, gfx::RGB(255, 255, 255));
  for (int h = 0; h < 360; ++h) {
    const int h1 = (h + 1) % 360;
    // The piece needs both rows at both hues, because each of its ends is a blend of two table
    // entries.
    if (t[r0][h] == 0 || t[r1][h] == 0 || t[r0][h1] == 0 || t[r1][h1] == 0) continue;
    double a[4], b[4];
    xy(r0, h, a[0], a[1]);
    xy(r1, h, a[2], a[3]);
    xy(r0, h + 1, b[0], b[1]);
    xy(r1, h + 1, b[2], b[3]);
    m.Line(dc, std::trunc((1 - f) * a[0] + f * a[2]), std::trunc((1 - f) * a[1] + f * a[3]), cursor * 10,
           std::trunc((1 - f) * b[0] + f * b[2]), std::trunc((1 - f) * b[1] + f * b[3]), cursor * 10);
  }
}

// One colour for each of the five angle slots, not for each geometry: scrolling the angle window
// gives a geometry another colour. The mesh pens are duller shades for the same slots.
constexpr gfx::Color kSlotPens[5] = {gfx::RGB(255, 255, 255), gfx::RGB(120, 255, 255), gfx::RGB(120, 255, 120),
                                     gfx::RGB(255, 255, 120), gfx::RGB(255, 120, 120)};
constexpr gfx::Color kMeshPens[5] = {gfx::RGB(180, 180, 180), gfx::RGB(160, 180, 180), gfx::RGB(160, 180, 160),
                                     gfx::RGB(180, 180, 160), gfx::RGB(180, 160, 160)};

// Paints the whole plot from the view state and the stored tables. Later parts cover earlier ones,
// so the order is part of the picture: frame, targets, gamut mesh with its contour, optimal
// colours, their lines, and the hiding outline.
void PaintGamutPlot(gfx::Canvas& dc, const gfx::Rect& r, const core::GamutViewStateRecord& s) {
  // The combo box can report -1 for no selection, and this value indexes the two colour arrays.
  const int bg = std::clamp(s.background, 0, 2);
  const gfx::Color fills[3] = {gfx::RGB(0, 0, 0), gfx::RGB(50, 50, 50), gfx::RGB(255, 255, 255)};
  const gfx::Color labels[3] = {gfx::RGB(255, 0, 0), gfx::RGB(255, 100, 50), gfx::RGB(100, 0, 0)};
  dc.FillSolidRect(r, fills[bg]);
  dc.SetTextColor(labels[bg]);
  dc.SetBkColor(fills[bg]);
  dc.SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  const int cursor = s.lightnessCursor;
  dc.TextOut(15, 15, platform::text::Format("L* = %5.1f", static_cast<double>(cursor)));
  const ViewPlot m{r};
  PaintFrame(dc, m, cursor);
  const GamutResults& t = GamutTables();
  const int count = GeometryCount();
  // The geometry of a shown angle slot, or -1. A geometry the instrument does not measure has
  // no target and no gamut (its tables are zero), so an "Angle" button past the geometry count
  // shows nothing rather than a false target and a mesh at the origin.
  const auto slot_geometry = [&](int k) {
    const int g = s.firstAngle + k;
    return g >= 0 && g < count && s.angleShown[g] == 1 ? g : -1;
  };
  if (s.displayFlags[0] == 1) {
    for (int k = 0; k < 5; ++k) {
      const int g = slot_geometry(k);
      if (g < 0) continue;
      const double* lab = s.targetLab[g];
      gfx::Point p;
      if (!LabPoint(m, lab[0], lab[1], lab[2], p)) continue;
      // A target whose whole L* equals the cursor is drawn larger: L* 50.7 with the cursor at 50
      // gets a half width of 6 instead of 4.
      const int half = static_cast<int>(lab[0]) == cursor ? 6 : 4;
      UsePen(dc, kSlotPens[k]);
      dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
      dc.Ellipse(p.x - half, p.y - half, p.x + half, p.y + half);
    }
  }
  // Level 0 holds no contours, and the bound keeps the cursor inside the level dimension, whose
  // last index is 200.
  const bool at_level = cursor > 0 && cursor < kGamutLevels;
  // A crossing at the cursor, raised by `lift` plot units.
  const auto crossing = [&](const double* c, double lift, gfx::Point& p) {
    // Crossings store a* before b*, while the plot takes b* first, hence the swapped indexes.
    return m.Map(std::trunc(c[1] * 10), std::trunc(c[0] * 10), cursor * 10 + lift, p);
  };
  if (s.displayFlags[1] == 1) {
    for (int f = 0; f < kGamutFaces; ++f) {
      if (s.faceShown[f] != 1) continue;
      for (int k = 0; k < 5; ++k) {
        const int g = slot_geometry(k);
        if (g < 0) continue;
        const auto mesh = [&](int i0, int j0, int i1, int j1) {
          const double *a = t.point[f][i0][j0][g], *b = t.point[f][i1][j1][g];
          gfx::Point p0, p1;
          if (!LabPoint(m, a[0], a[1], a[2], p0) || !LabPoint(m, b[0], b[1], b[2], p1)) return;
          dc.MoveTo(p0);
          dc.LineTo(p1);
        };
        UsePen(dc, kMeshPens[k]);
        // Two mesh directions come from one loop by exchanging i and j; at i = 20 the inner loop
        // is empty. The next loop adds the diagonals from (i, j) to (i + 1, j - 1).
        for (int i = 0; i <= 20; ++i)
          for (int j = 0; j <= 19 - i; ++j) {
            mesh(i, j, i, j + 1);
            mesh(j, i, j + 1, i);
          }
        for (int i = 0; i <= 19; ++i)
          for (int j = 1; j <= 20 - i; ++j) mesh(i, j, i + 1, j - 1);
        if (!at_level) continue;
        UsePen(dc, kSlotPens[k]);
        dc.SelectBrush(gfx::Brush::Null());
        // Goes through the full room instead of using the stored count; unused entries are zero
        // after the tables are cleared, and the test on a* and b* skips them.
        for (int n = 0; n < kGamutCrossings; ++n) {
          const double* c0 = t.contour[f][cursor][n][0][g];
          gfx::Point p0, p1;
          if ((c0[0] == 0 && c0[1] == 0) || !crossing(c0, 0, p0)) continue;
          dc.Ellipse(p0.x - 2, p0.y - 2, p0.x + 2, p0.y + 2);
          // A slot without a link repeats the crossing itself, so it needs no test of its own and
          // adds only a line of no length.
          for (int slot = 1; slot < 4; ++slot)
            if (crossing(t.contour[f][cursor][n][slot][g], 0, p1)) {
              dc.MoveTo(p0);
              dc.LineTo(p1);
            }
        }
      }
    }
  }
  // The filled squares go before the wire frame, which would otherwise disappear beneath them.
  if (s.displayFlags[3] == 1) PaintOptimalColours(dc, m);
  if (s.displayFlags[2] == 1) PaintOptimalLines(dc, m, cursor);
  // The hiding outline comes last, over the optimal-colour solid.
  if (s.displayFlags[4] == 1 && at_level) {
    for (int f = 0; f < kGamutFaces; ++f) {
      if (s.faceShown[f] != 1) continue;
      for (int k = 0; k < 5; ++k) {
        const int g = slot_geometry(k);
        if (g < 0) continue;
        UsePen(dc, kSlotPens[k]);
        for (int n = 0; n < kGamutCrossings; ++n) {
          const double* c0 = t.contour[f][cursor][n][0][g];
          gfx::Point p0, p1;
          // The outline is lifted by 100 plot units for each unit of hiding difference: 0.5 raises
          // it by 50, and a fully hiding mixture stays on the cursor plane.
          if ((c0[0] == 0 && c0[1] == 0) || !crossing(c0, std::trunc(c0[2] * 100), p0)) continue;
          for (int slot = 1; slot < 4; ++slot) {
            const double* c1 = t.contour[f][cursor][n][slot][g];
            if (!crossing(c1, std::trunc(c1[2] * 100), p1)) continue;
            dc.MoveTo(p0);
            dc.LineTo(p1);
          }
        }
      }
    }
  }
}

}  // namespace

// The four marks are the grouped structures in the order of their display groups.
int GamutCoatingOf(int coat_type) {
  // A coat type outside the grouped structures gives -1, which callers must test before storing it
  // as a coating.
  return core::IsGroupedCoatType(coat_type) ? core::CoatLayoutOf(coat_type).display_group : -1;
}

// The result is added to a shown angle's index to find its stored geometry, so shown angle 0 reads
// stored geometry 1 on an instrument that leads with the minus 15 one.
int GamutGeometryOffset(int model) { return instruments::LeadsWithMinus15Geometry(model) ? 1 : 0; }

// Collects the amounts that stand for a weight of 1 in the mixing grid. A pigment number outside
// the table leaves its amount at 0.
GamutAmounts GamutAmountsOf(const core::GamutSelection& s) {
  GamutAmounts a;
  for (int k = 0; k < 3; ++k) {
    const int p = s.absorption[k];
    if (p < 0 || p >= core::kColorantSlots) continue;
    const double top = core::ClLevelConc[p][2], second = core::ClLevelConc[p][1];
    // Four times the top level's concentration, or of the next level when the top one is 0: a top
    // level of 5 gives 20. With both at 0 the pigment adds nothing to the mixture.
    a.absorption_full[k] = top != 0 ? 4 * top : second != 0 ? 4 * second : 0;
  }
  const auto effect_amount = [](int category, int n) {
    if (n < 0 || n >= core::kColorantSlots) return 0.0;
    // A contents ratio in the table takes precedence; only a ratio of 0 falls back to the
    // pigment's level concentration.
    const double ratio = core::ContentsRatioTable[category][n];
    if (ratio != 0) return ratio;
    return category == core::kMetallic ? core::EmLevelConc[n][2] : core::EpLevelConc[n][2];
  };
  a.effect_full = s.metallic >= 0 ? effect_amount(core::kMetallic, s.metallic) : effect_amount(core::kPearl, s.pearl);
  // The work's "Total Color Material"; without one, the standard metallic's amount.
  const int w = core::CurrentWork;
  const double work_total = w >= 0 && w < core::kWorkCount ? database::WorkLayerTotal1(core::WorkTable[w]) : 0.0;
  // CalculateGamut uses this total only for mixtures whose amounts add up to more than 100.
  a.total = work_total != 0 ? work_total : effect_amount(core::kMetallic, core::StdMetallicIndex);
  return a;
}

// The callback passed to the viewer repaints the plot from the stored tables, so a change of view
// needs no new calculation.
CZQGamut::CZQGamut(ui::Window parent)
    : ViewerDialog(Template(), parent,
                   ViewParams{12, kGamutPlot, 100, -750, PopupAnchor::kRightOfPicture, &gamut_bars, nullptr,
                              NearWheelDistance, [this] { RedrawPlot(); }}) {}

// Brings the window and the shared view state to a common start. The state is global and may hold
// values from an earlier dialog, so each control set here has its counterpart in the state set as
// well.
bool CZQGamut::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  // The preset works on the view, so it follows Create.
  view_.Preset(graphs::ViewButton::kTri);
  auto& s = core::GamutViewState;
  const int count = GeometryCount();
  s.firstAngle = 0;
  SetBarRange(GetDlgItem<ui::ScrollBar>(kGamutAngleBar), std::max(0, count - 1), 5, 0);
  if (const auto* work = CurrentWorkRecord()) {
    const int coating = GamutCoatingOf(work->CoatType);
    // With no work, or one of another structure, the coating from before is kept.
    if (coating >= 0) s.coating = coating;
  }
  // Only measured geometries are switched on; the plot ignores slots past the count whatever their
  // flag says.
  for (int i = 0; i < count; ++i) s.angleShown[i] = 1;
  // Targets and gamut start visible; both optimal areas and the hiding outline start off.
  const std::int32_t flags[5] = {1, 1, 0, 0, 0};
  std::copy(std::begin(flags), std::end(flags), s.displayFlags);
  std::fill(std::begin(s.faceShown), std::end(s.faceShown), 1);
  SetBarRange(GetDlgItem<ui::ScrollBar>(kGamutLightnessBar), 200, 1, 200);
  // The bar runs opposite to the cursor, which is 200 minus the bar position, so cursor 0 belongs
  // to position 200 at the bottom.
  s.lightnessCursor = 0;
  auto combo = GetDlgItem<ui::ComboBox>(kGamutBackground);
  // The item order is the background number and must match the fill and label colours in
  // PaintGamutPlot.
  for (const char* item : {"Black", "Gray", "White"}) combo.AddString(item);
  combo.SetCurSel(0);
  s.background = 0;
  // Selection and tables are emptied together, so an earlier gamut does not appear beside an empty
  // legend.
  core::SetGamutPigments({});
  ClearGamutTables();
  TargetColours();
  LabelAngleButtons();
  return true;
}

// Stores the L*, a*, b* of the current work's target for each shown geometry, for the plot to
// read. Without a work the targets are set to 0.
void CZQGamut::TargetColours() {
  const auto* work = CurrentWorkRecord();
  const int offset = GamutGeometryOffset(core::CurrentInstrumentModel);
  for (int i = 0; i < GeometryCount(); ++i) {
    // Ten geometries with an offset would need an eleventh stored one: that angle shows none.
    if (!work || i + offset >= kGamutGeometries) {
      core::GamutViewState.targetLab[i][0] = core::GamutViewState.targetLab[i][1] =
          core::GamutViewState.targetLab[i][2] = 0;
      continue;
    }
    // The offset turns the shown index into the stored one; the test above keeps the sum below
    // ten.
    const auto& curve = work->TargetSpectra[i + offset];
    const core::ColourTriple lab = core::SpectrumToLab(std::span<const double>(curve.data(), curve.size()));
    for (int c = 0; c < 3; ++c) core::GamutViewState.targetLab[i][c] = lab[c];
  }
}

// Captions the five angle buttons from the window's first geometry on, so it must run again
// whenever firstAngle changes. Slots past the geometry count get a dash.
void CZQGamut::LabelAngleButtons() {
  const auto& g = core::SettingsBlock.WorkingGeometry;
  for (int k = 0; k < 5; ++k) {
    const int i = core::GamutViewState.firstAngle + k;
    std::string caption = "Angle:  -";
    if (i < GeometryCount()) {
      // The two angles are added and the sign is turned: an incidence of -45 with a detection of
      // 20 reads 25. The cast drops any fraction.
      const int angle = static_cast<int>(-g.IncidenceTheta[i] - g.DetectionTheta[i]);
      caption = platform::text::Format("Angle:%3d", angle);
    }
    GetDlgItem(kAngleButtons + k).SetWindowText(caption);
  }
}

void CZQGamut::PaintIndicators() {
  const auto& s = core::GamutViewState;
  for (int k = 0; k < 5; ++k) {
    const int i = s.firstAngle + k;
    // The index is tested before use, because firstAngle + k may lie past the ten flags.
    FillMark(GetDlgItem(kAngleMarks + k), i >= 0 && i < 10 && s.angleShown[i] == 1);
    FillMark(GetDlgItem(kDisplayMarks + k), s.displayFlags[k] == 1);
  }
  for (int k = 0; k < 4; ++k) {
    FillMark(GetDlgItem(kCoatMarks + k), s.coating == k);
    FillMark(GetDlgItem(kFaceMarks + k), s.faceShown[k] == 1);
  }
}

void CZQGamut::RedrawPlot() {
  // The axes follow the plot, which is painted over its whole control.
  PaintPlot();
  view_.DrawAxes();
}

void CZQGamut::PaintPlot() {
  const auto& s = core::GamutViewState;
  graphs::PaintOffScreen(GetDlgItem(kGamutPlot),
                         [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintGamutPlot(dc, r, s); });
}

// Paints one row for each of the five pigment choices: its name and a swatch of its colour at five
// angles. An unchosen pigment gets dashes and no swatch.
void CZQGamut::PaintLegend() {
  const core::GamutSelection sel = core::GamutPigments();
  const auto* work = CurrentWorkRecord();
  const bool solid = work && core::IsSolid(work->CoatType);
  const int offset = GamutGeometryOffset(core::CurrentInstrumentModel);
  graphs::PaintOffScreen(GetDlgItem(kGamutLegend), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.SelectFont(
        gfx::Font::Create(16, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    // Dividing by 5.3 leaves a margin below the five rows: at a height of 120 a row is about 22.6
    // and the last text starts at 101.
    const float h = static_cast<float>(r.Height()) / 5.3f;
    const int numbers[5] = {sel.absorption[0], sel.absorption[1], sel.absorption[2], sel.metallic, sel.pearl};
    const int categories[5] = {core::kAbsorption, core::kAbsorption, core::kAbsorption, core::kMetallic, core::kPearl};
    const gfx::Color name_colours[5] = {gfx::RGB(210, 210, 90), gfx::RGB(210, 210, 90), gfx::RGB(210, 210, 90),
                                        gfx::RGB(210, 90, 210), gfx::RGB(90, 210, 210)};
    graphs::FlopSwatchLayout layout;
    layout.left = 4;
    layout.right = 30;
    layout.pairs = graphs::kFlopPairsFromFace;
    layout.y_offset = 10;
    layout.row_strips = 80;
    for (int row = 0; row < 5; ++row) {
      dc.SetTextColor(name_colours[row]);
      // The strips' fills leave their colour as the text background.
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      const int n = numbers[row];
      const int y = static_cast<int>((row + 0.5) * h);
      if (n < 0 || n >= core::kColorantSlots) {
        dc.TextOut(32, y, " -------------------- ");
        continue;
      }
      dc.TextOut(32, y, platform::text::Format(" %20s", core::ColorantName[categories[row]][n]));
      // Starts as black, which is what a skipped cell keeps.
      int rgb[5][3] = {};
      for (int k = 0; k < 5; ++k) {
        // An eleventh stored geometry does not exist: such a cell stays black.
        const int g = k + offset;
        if (g >= kGamutGeometries) continue;
        // The absorption rows depend on the current work: a solid coat takes the step spectra, any
        // other the level spectra. Without a work `solid` is false.
        const core::AngleSpectra& set = row < 3    ? (solid ? core::ClStepSpectraW[n][2] : core::ClLevelSpectraW[n][0])
                                        : row == 3 ? core::EmLevelSpectraW[n][0]
                                                   : core::EffectTables[1].LevelSpectraW[n][1];
        core::SpectrumToDisplayRGB(set[g].data(), rgb[k]);
      }
      graphs::PaintFlopSwatch(dc, rgb, layout, row, h);
    }
  });
}

void CZQGamut::CalculateGamut() {
  const core::GamutSelection sel = core::GamutPigments();
  // Tested here to tell the user; the calculation would refuse the same selection silently.
  if (!IsGamutSelectionValid(sel)) {
    MessageBox("Check Selection.", {}, platform::prompt::MB_OK);
    return;
  }
  // The namespace is needed because the member function of the same name hides the free one.
  images::CalculateGamut(sel, GamutAmountsOf(sel), GeometryCount(), PredictLab, GamutTables());
}

// Runs the master picker for one kind (0 absorption, 1 metallic, 2 pearl) and stores the picked
// number. Arguments and result pass through core::MasterPickerArgs, so Kind must be set before the
// call and the number read after it. A cancelled picker changes nothing.
void CZQGamut::ChoosePigment(int kind, int slot) {
  core::MasterPickerArgs.Kind = kind;
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  const int n = core::MasterPickerArgs.PickedNumber;
  core::GamutSelection sel = core::GamutPigments();
  if (kind == 0) sel.absorption[std::clamp(slot, 0, 2)] = n;
  // Metallic and pearl are stored independently; with both chosen, the validity test refuses the
  // selection.
  if (kind == 1) sel.metallic = n;
  if (kind == 2) sel.pearl = n;
  core::SetGamutPigments(sel);
  // Only the legend shows the choice at once; the gamut keeps its last result until the next
  // calculation.
  PaintLegend();
}

void CZQGamut::OnOK() {
  // A refused selection leaves the tables as they were, and the redraw then shows the previous
  // result.
  CalculateGamut();
  RedrawPlot();
}

void CZQGamut::OnPaint() {
  // Needed although nothing draws through it: constructing it validates the window, without which
  // Windows would keep sending paint messages.
  ui::PaintDC paint(*this);
  RedrawPlot();
  PaintLegend();
  PaintIndicators();
  view_.DrawAxes();
}

void CZQGamut::OnClear() {
  core::SetGamutPigments({});
  RedrawPlot();
  PaintLegend();
  PaintIndicators();
  view_.DrawAxes();
}

void CZQGamut::OnPigment(int id) {
  const int k = id - kPigmentButtons;
  // Buttons 0..2 choose absorption slot k; buttons 3 and 4 become kinds 1 and 2, for which the
  // slot has no meaning.
  if (k < 3)
    ChoosePigment(0, k);
  else
    ChoosePigment(k - 2, 0);
}

void CZQGamut::OnDisplayToggle(int id) {
  for (int d = 0; d < 5; ++d)
    if (kDisplayButtons[d] == id) Toggle(core::GamutViewState.displayFlags[d]);
  PaintIndicators();
  RedrawPlot();
}

void CZQGamut::OnAngleToggle(int id) {
  const int i = core::GamutViewState.firstAngle + id - kAngleButtons;
  // The window of five can reach past the last geometry when few are measured, so the index is
  // tested against the flag array.
  if (i >= 0 && i < kGamutGeometries) Toggle(core::GamutViewState.angleShown[i]);
  PaintIndicators();
  RedrawPlot();
}

void CZQGamut::OnFaceToggle(int id) {
  // The message map sends only the four face ids here, so the difference is a valid index.
  Toggle(core::GamutViewState.faceShown[id - kFaceButtons]);
  PaintIndicators();
  RedrawPlot();
}

void CZQGamut::OnCoating(int id) {
  const int c = id - kCoatButtons;
  // Coatings exclude one another, so a click on the current one changes nothing instead of
  // switching it off.
  if (core::GamutViewState.coating == c) return;
  core::GamutViewState.coating = c;
  PaintIndicators();
  RedrawPlot();
}

void CZQGamut::OnBackground() {
  core::GamutViewState.background = GetDlgItem<ui::ComboBox>(kGamutBackground).GetCurSel();
  RedrawPlot();
}

// Handles the lightness bar and the angle bar; the viewer gets the message first and answers true
// for a bar of its own.
void CZQGamut::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.VScroll(code, pos, bar)) return;
  const int id = bar.GetDlgCtrlID();
  // This code only closes a scroll action whose position has already been handled.
  if (code == ui::SB_ENDSCROLL) return;
  if (id == kGamutLightnessBar) {
    // Page clicks are turned into line steps, so they move the cursor as finely as the arrows do.
    const int p = graphs::StepScrollPosition(bar.GetScrollPos(),
                                             code == ui::SB_PAGEUP     ? ui::SB_LINEUP
                                             : code == ui::SB_PAGEDOWN ? ui::SB_LINEDOWN
                                                                       : code,
                                             pos, 200);
    bar.SetScrollPos(p, true);
    // The bar counts downwards and L* upwards: position 30 is L* 170.
    core::GamutViewState.lightnessCursor = 200 - p;
    if (view_.Remember(false, p)) RedrawPlot();
  } else if (id == kGamutAngleBar) {
    // Fewer than five geometries leave the window at the first.
    const int count = GeometryCount();
    int p = bar.GetScrollPos();
    if (code == ui::SB_LINEUP) --p;
    if (code == ui::SB_LINEDOWN) ++p;
    if (code == ui::SB_PAGEUP) p -= 2;
    if (code == ui::SB_PAGEDOWN) p += 2;
    if (code == ui::SB_THUMBPOSITION || code == ui::SB_THUMBTRACK) p = pos;
    if (code == ui::SB_TOP) p = 0;
    if (code == ui::SB_BOTTOM) p = count - 1;
    // Keeps five geometries in the window where there are that many: with 8 measured, p runs 0..3.
    // The bottom code's count - 1 is also brought back to that limit.
    p = std::clamp(p, 0, std::max(0, count - 5));
    bar.SetScrollPos(p, true);
    core::GamutViewState.firstAngle = p;
    // Captions, marks and plot all depend on firstAngle, so the three are refreshed together after
    // it is set.
    LabelAngleButtons();
    PaintIndicators();
    RedrawPlot();
    // The plot was just redrawn, so a changed position needs no second redraw.
    view_.Remember(false, p);
  }
}

const ui::MessageMap* CZQGamut::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQGamut>;
  // Built once and chained to the map of ViewerDialog, which receives what is not listed here. The
  // handlers index by id minus base, so each range must end with its group's last button.
  static const ui::MessageMap map(ViewerDialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQGamut::OnPaint),
                                      M::Clicked(kClear, &CZQGamut::OnClear),
                                      M::ClickedRange(kPigmentButtons, kPigmentButtons + 4, &CZQGamut::OnPigment),
                                      M::ClickedRange(2202, 2202, &CZQGamut::OnDisplayToggle),
                                      M::ClickedRange(1148, 1151, &CZQGamut::OnDisplayToggle),
                                      M::ClickedRange(kAngleButtons, kAngleButtons + 4, &CZQGamut::OnAngleToggle),
                                      M::ClickedRange(kFaceButtons, kFaceButtons + 3, &CZQGamut::OnFaceToggle),
                                      M::ClickedRange(kCoatButtons, kCoatButtons + 3, &CZQGamut::OnCoating),
                                      M::SelChange(kGamutBackground, &CZQGamut::OnBackground),
                                      M::HScroll(&CZQGamut::OnHScroll),
                                      M::VScroll(&CZQGamut::OnVScroll),
                                  });
  return &map;
}

// Blocks until the dialog closes. Selection, view state and tables live outside the dialog, and
// the next opening resets them.
int RunGamutSimulation() {
  CZQGamut dialog;
  return dialog.DoModal();
}

}  // namespace gui::images
