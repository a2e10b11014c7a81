/*
 * Runs the modal colour space window: it builds the dialog template in code, paints its pictures
 * and answers its buttons and bars. What is shown depends on the core::Cms... globals, not on
 * members: a handler stores the new choice there and then calls the paint methods that read it.
 * View kinds 0 and 4 are drawn as a 3D scene through the shared view, and kinds 1 to 7 except 4 as
 * a flat distribution map. The view helper sees the scroll messages first, and the handlers here
 * deal only with the bars it leaves.
 */
#include "gui/images/colour_space_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/screen_colours.h"
#include "core/data/state/colour_space_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/munsell_space_state.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_state.h"
#include "gui/images/distribution_map.h"
#include "gui/images/munsell_space.h"
#include "gui/images/open.h"
#include "gui/images/view_plot.h"
#include "platform/text/text.h"

namespace gui::images {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The position in this table is the value stored in core::CmsViewKind, and the marks and the
// captions in BuildControls follow the same order. The ids skip 2196 and 2207, so an index cannot
// be had by subtracting the first id.
constexpr int kKindButtons[8] = {2192, 2193, 2194, 2195, 2197, 2198, 2199, 2200};
constexpr int kKindMarks[8] = {2203, 2204, 2205, 2206, 2208, 2209, 2210, 2211};
// Ordered by core::CmsDisplayMode in the same way; these ids are not consecutive at all.
constexpr int kModeButtons[3] = {2202, 1148, 1149};
constexpr int kModeMarks[3] = {1090, 1091, 1092};

// The template's own table, in dialog units.
std::vector<ui::ControlTemplate> BuildControls() {
  using K = ControlKind;
  std::vector<ui::ControlTemplate> c = {
      {kCmsGraph, K::kFrame, "", 1, 2, 464, 483, ui::SS_BLACKFRAME},
      {kCmsImagePanel, K::kFrame, "", 466, 2, 255, 286, ui::SS_BLACKFRAME},
      {2288, K::kScrollBar, "", 723, 2, 12, 286, ui::SBS_VERT},
      {2285, K::kButton, "Input Standard", 476, 289, 77, 14, ui::WS_TABSTOP},
      {2286, K::kButton, "Input Modified", 556, 289, 77, 14, ui::WS_TABSTOP},
      {2287, K::kButton, "Delete", 635, 289, 77, 14, ui::WS_TABSTOP},
      {kCmsSliceBar, K::kScrollBar, "", 467, 305, 14, 66, ui::SBS_VERT},
      {kButtonTri, K::kOwnerDrawButton, "TRI", 489, 312, 22, 25},
      {kButtonAb, K::kOwnerDrawButton, "AB", 515, 312, 22, 25},
      {kButtonLa, K::kOwnerDrawButton, "LA", 541, 312, 22, 25},
      {kButtonLb, K::kOwnerDrawButton, "LB", 565, 312, 22, 25},
      {kBarTurn, K::kScrollBar, "", 489, 339, 97, 10},
      {kBarTilt, K::kScrollBar, "", 589, 311, 10, 50, ui::SBS_VERT},
      {kBarZoom, K::kScrollBar, "", 489, 351, 97, 10},
      {-1, K::kGroupBox, "LAB", 607, 311, 66, 37},
      {-1, K::kGroupBox, "RGB", 672, 311, 63, 37},
      {kCmsParticle, K::kFrame, "", 466, 375, 100, 116, ui::SS_BLACKFRAME},
      {kCmsFractal, K::kFrame, "", 567, 375, 100, 116, ui::SS_BLACKFRAME},
      {1292, K::kScrollBar, "", 668, 374, 11, 116, ui::SBS_VERT},
      {1993, K::kScrollBar, "", 466, 493, 100, 11},
      {1494, K::kScrollBar, "", 567, 493, 100, 11},
      {1293, K::kScrollBar, "", 717, 354, 11, 33, ui::SBS_VERT},
      {1495, K::kScrollBar, "", 641, 359, 68, 11},
      {1145, K::kButton, "Image", 1, 490, 58, 15, ui::WS_TABSTOP},
      {1600, K::kComboBox, "", 63, 490, 76, 57, ui::WS_TABSTOP},
      {1601, K::kComboBox, "", 146, 490, 76, 55, ui::WS_TABSTOP},
      {kCmsBackground, K::kComboBox, "", 227, 490, 56, 55, ui::WS_TABSTOP},
      {1147, K::kButton, "Clear", 685, 401, 50, 33, ui::WS_TABSTOP},
      {ui::IDOK, K::kDefButton, "OK", 685, 435, 50, 44, ui::WS_TABSTOP},
      {ui::IDCANCEL, K::kButton, "Return", 685, 481, 50, 27, ui::WS_TABSTOP},
  };
  const char* const kKinds[8] = {"Lab", "La", "Lb", "ab", "RGB", "RG", "RB", "GB"};
  // Two rows of two inside each group, below its caption.
  for (int k = 0; k < 8; ++k) {
    // Kinds 0 to 3 go into the left group and 4 to 7 into the right one. For k = 6 this gives x =
    // 674 and y = 334, the first place in the right group's second row.
    const int x = (k < 4 ? 609 : 674) + 30 * (k % 2), y = 320 + 14 * ((k % 4) / 2);
    c.push_back({kKindMarks[k], K::kFrame, "", x, y + 2, 4, 8, ui::SS_BLACKFRAME});
    c.push_back({kKindButtons[k], K::kButton, kKinds[k], x + 5, y, 24, 12, ui::WS_TABSTOP});
  }
  const char* const kModes[3] = {"CMS", "CMS with Data", "Gamut"};
  const int mode_x[3] = {296, 354, 418}, mode_w[3] = {50, 58, 40};
  for (int m = 0; m < 3; ++m) {
    c.push_back({kModeMarks[m], K::kFrame, "", mode_x[m], 492, 5, 11, ui::SS_BLACKFRAME});
    c.push_back({kModeButtons[m], K::kButton, kModes[m], mode_x[m] + 7, 490, mode_w[m], 15, ui::WS_TABSTOP});
  }
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built on the first call and live until the program ends. The controls come
  // first because the template is initialised from them.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kColourSpaceDialogId,
                                    "Image Capture",
                                    738,
                                    510,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// One object for the whole program rather than a member, so what it holds outlasts a single run of
// the dialog.
RememberedBars cms_bars;

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

gfx::Color DisplayColour(const float* lab, int illuminant, int observer) {
  core::ColourTriple xyz;
  core::LabToXYZ({lab[0], lab[1], lab[2]}, xyz, illuminant, observer);
  int rgb[3];
  core::XYZToDisplayRGB(xyz, rgb);
  // Clamped so that each channel fits the byte it is packed into, whatever the conversion gives
  // for a colour the screen cannot show.
  return gfx::RGB(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
}

}  // namespace

// The first callback tells the base which view kinds are 3D and must agree with the test in
// RedrawColourSpace. The last one captures this, so the object has to stay at the address where it
// was built.
CZQCms::CZQCms(ui::Window parent)
    : ViewerDialog(Template(), parent,
                   ViewParams{12, kCmsGraph, 100, -750, PopupAnchor::kRightOfPicture, &cms_bars,
                              [] { return core::CmsViewKind == 0 || core::CmsViewKind == 4; }, NearWheelDistance,
                              [this] { RedrawColourSpace(); }}) {}

bool CZQCms::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  // The view must have been created before a preset can be applied to it.
  view_.Preset(graphs::ViewButton::kTri);
  core::CmsDisplayMode = 0;
  // The bar starts at its lower end, 200, which matches the slice level 0 set next, because
  // OnVScroll computes the level as 200 minus the position. Change one and the other must follow.
  SetBarRange(GetDlgItem<ui::ScrollBar>(kCmsSliceBar), 200, 1, 200);
  core::CmsSliceLevel = 0;
  for (int id : {1292, 1993, 1494}) SetBarRange(GetDlgItem<ui::ScrollBar>(id), 200, 1, 100);
  SetBarRange(GetDlgItem<ui::ScrollBar>(2288), 95, 5, 0);
  auto combo = GetDlgItem<ui::ComboBox>(kCmsBackground);
  for (const char* item : {"Black", "Gray", "White"}) combo.AddString(item);
  combo.SetCurSel(0);
  core::CmsBackground = 0;
  // Called here, ahead of the first painting, because the 3D scene reads core::MunsellLabGrid and
  // core::ColorantLoci.
  BuildMunsellLabGrid();
  BuildColorantLoci();
  return true;
}

// Chooses the painter from the view kind. A kind outside 0 to 7 leaves the graph as it was, and
// only the axes indicator is drawn again.
void CZQCms::RedrawColourSpace() {
  const int kind = core::CmsViewKind;
  if (kind == 0 || kind == 4) {
    PaintColourSpace3D();
  } else if (kind >= 1 && kind <= 7) {
    graphs::PaintOffScreen(GetDlgItem(kCmsGraph), [kind](gfx::Canvas& dc, const gfx::Rect& r) {
      dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
      PaintDistributionMap(dc, r, kind);
    });
  }
  view_.DrawAxes();
}

// Draws the scene from back to front in program order: floor, arrows, boundary solid, slice
// outline, grid points, loci. Nothing is hidden by depth, so whatever is drawn later covers what
// came before. Ten units stand for one unit of a* or b* on the floor, which spans -1000 to 1000,
// and 20 units of height for one of L*.
void CZQCms::PaintColourSpace3D() {
  graphs::PaintOffScreen(GetDlgItem(kCmsGraph), [](gfx::Canvas& dc, const gfx::Rect& r) {
    // The combo box answers -1 when nothing is selected, and the clamp turns that into the black
    // background instead of an index outside the two arrays.
    const int bg = std::clamp<int>(core::CmsBackground, 0, 2);
    const gfx::Color fills[3] = {gfx::RGB(0, 0, 0), gfx::RGB(50, 50, 50), gfx::RGB(255, 255, 255)};
    const gfx::Color texts[3] = {gfx::RGB(255, 0, 0), gfx::RGB(255, 100, 50), gfx::RGB(100, 0, 0)};
    dc.SelectFont(GothicFont(12));
    dc.FillSolidRect(r, fills[bg]);
    dc.SetBkColor(fills[bg]);
    dc.SetTextColor(texts[bg]);
    // The slice level counts half units of L*: 75 is shown as L* = 37.5 and lies at height 750.
    const int slice = std::clamp<int>(core::CmsSliceLevel, 0, 200);
    dc.TextOut(15, 15, platform::text::Format("SCALE:%4.1f  L* = %4.1f", 100.0, slice / 2.0));
    const ViewPlot plot{r};
    const auto map = [&](double x, double y, double z, gfx::Point& p) { return plot.Map(x, y, z, p); };
    const auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
      plot.Line(dc, x0, y0, z0, x1, y1, z1);
    };
    const auto pen = [&](gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); };
    pen(gfx::RGB(90, 90, 90));
    // Grid lines every 100 units from -900 to 900; the border at 1000 is left to the lighter pen
    // below.
    for (int i = 1; i <= 19; ++i) {
      const int g = 100 * i - 1000;
      line(g, -1000, 0, g, 1000, 0);
      line(-1000, g, 0, 1000, g, 0);
    }
    pen(gfx::RGB(170, 170, 170));
    // The first corner is repeated at the end so that four segments close the square.
    const int sq[5][2] = {{-1000, -1000}, {-1000, 1000}, {1000, 1000}, {1000, -1000}, {-1000, -1000}};
    for (int k = 0; k < 4; ++k) line(sq[k][0], sq[k][1], 0, sq[k + 1][0], sq[k + 1][1], 0);
    line(-1000, 0, 0, 1000, 0, 0);
    line(0, -1000, 0, 0, 1000, 0);
    if (core::CmsViewKind == 4) {
      // R up the back corner, G and B along the floor's back edges.
      struct Arrow {
        gfx::Color colour;
        int tip[3], end[3], h1[3], h2[3];
      };
      static constexpr Arrow kRgb[3] = {
          {gfx::RGB(255, 0, 0), {-1000, -1000, 2300}, {-1000, -1000, 2150}, {-1022, -978, 2250}, {-978, -1022, 2250}},
          {gfx::RGB(0, 255, 0), {-1000, 1300, 0}, {-1000, 1150, 0}, {-970, 1250, 0}, {-1030, 1250, 0}},
          {gfx::RGB(0, 100, 255), {1300, -1000, 0}, {1150, -1000, 0}, {1250, -970, 0}, {1250, -1030, 0}},
      };
      // All three strokes start at the tip: a shaft of 150 units and two barbs that reach 50 units
      // back along it.
      for (const Arrow& a : kRgb) {
        pen(a.colour);
        line(a.tip[0], a.tip[1], a.tip[2], a.end[0], a.end[1], a.end[2]);
        line(a.tip[0], a.tip[1], a.tip[2], a.h1[0], a.h1[1], a.h1[2]);
        line(a.tip[0], a.tip[1], a.tip[2], a.h2[0], a.h2[1], a.h2[2]);
      }
    } else {
      PaintLabArrows(dc, plot);
    }
    constexpr double kPi = 3.1415926;
    const auto& c = core::OptimalGamutBoundaryTable;
    // Gives the floor position of the boundary at hue h in degrees, cut to whole units: a chroma
    // of 50.37 at 90 degrees gives x = 503. The sine goes to x and the cosine to y, so x carries
    // b* and y carries a*. Hue 360 takes the chroma of hue 0, which closes the ring.
    const auto ring = [&](int row, int h, double& x, double& y) {
      const double chroma = c[row][h % 360];
      x = std::trunc(10 * chroma * std::sin(h * kPi / 180));
      y = std::trunc(10 * chroma * std::cos(h * kPi / 180));
    };
    pen(gfx::RGB(90, 90, 90));
    // Each table row is a ring 2 units of L* above the one before, so row 25 lies at height 1000.
    // A zero chroma counts as no boundary there, and a segment with such an end is left out.
    for (int row = 1; row <= 50; ++row)
      for (int h = 0; h < 360; ++h) {
        if (c[row][h] == 0 || c[row][h + 1] == 0) continue;
        double x0, y0, x1, y1;
        ring(row, h, x0, y0);
        ring(row, h + 1, x1, y1);
        line(x0, y0, 40 * row, x1, y1, 40 * row);
      }
    // The upright lines join a row to the next one, so they stop at row 49, and only every third
    // degree is drawn.
    for (int h = 0; h < 360; h += 3)
      for (int row = 1; row <= 49; ++row) {
        if (c[row][h] == 0 || c[row + 1][h] == 0) continue;
        double x0, y0, x1, y1;
        ring(row, h, x0, y0);
        ring(row + 1, h, x1, y1);
        line(x0, y0, 40 * row, x1, y1, 40 * row + 40);
      }
    pen(gfx::RGB(255, 255, 255));
    // The outline at the slice is interpolated between rows o and o + 1. Level 75 gives o = 18 and
    // q = 0.75, since L* 37.5 lies three quarters of the way from row 18 (36) to row 19 (38).
    int o = slice / 4;
    if (o == 0) o = 1;
    double q = (slice - 4.0 * o) / 4;
    // Below row 1 there is nothing to interpolate from, so levels 0 to 3 use the shape of row 1,
    // drawn at their own height.
    if (q < 0) q = 0;
    // At level 200 o is 50 and has no row above it, so no outline is drawn.
    if (o + 1 <= 50)
      for (int h = 0; h < 360; ++h) {
        if (c[o][h] == 0 || c[o][h + 1] == 0 || c[o + 1][h] == 0 || c[o + 1][h + 1] == 0) continue;
        double p[2][2];
        for (int k = 0; k < 2; ++k) {
          double x0, y0, x1, y1;
          ring(o, h + k, x0, y0);
          ring(o + 1, h + k, x1, y1);
          p[k][0] = std::trunc((1 - q) * x0 + q * x1);
          p[k][1] = std::trunc((1 - q) * y0 + q * y1);
        }
        line(p[0][0], p[0][1], 10 * slice, p[1][0], p[1][1], 10 * slice);
      }
    const double level = 10.0 * slice;
    pen(gfx::RGB(255, 255, 0));
    // With the null brush the ellipses below are outlines only and leave the lines behind them
    // visible.
    dc.SelectBrush(gfx::Brush::Null());
    for (const auto& plane : core::MunsellLabGrid)
      for (const auto& hue : plane)
        for (const auto& point : hue) {
          // A negative first value marks an empty place in the grid; zero is a valid one.
          if (point[0] < 0) continue;
          const double z = 20 * std::trunc(point[0]) + 100;
          gfx::Point s;
          if (!map(10 * std::trunc(point[2]), 10 * std::trunc(point[1]), z, s)) continue;
          // The level moves in steps of 10, so the margin of 11 takes in the step on either side:
          // a point at z = 900 is filled with its own colour at slice levels 89, 90 and 91, and is
          // a small circle at others.
          if (z - 11 < level && level < z + 11)
            dc.FillSolidRect(gfx::Rect{s.x - 4, s.y - 4, s.x + 4, s.y + 4},
                             DisplayColour(point, core::kIlluminantD65, core::kObserver10));
          else
            dc.Ellipse(s.x - 1, s.y - 1, s.x + 1, s.y + 1);
        }
    // Index 0 is the height, index 2 goes to x and index 1 to y, the same axes as in ring.
    const auto locus = [&](const float* p, gfx::Point& s) {
      return map(10 * std::trunc(p[2]), 10 * std::trunc(p[1]), 20 * std::trunc(p[0]), s);
    };
    pen(gfx::RGB(255, 100, 100));
    // s + 1 reaches 50, so a slot needs at least 51 points. The test is written with a negation so
    // that a NaN is skipped along with zero and negative values.
    for (const auto& slot : core::ColorantLoci)
      for (int s = 0; s < 50; ++s) {
        if (!(slot[s][0] > 0)) continue;
        gfx::Point a, b;
        if (locus(slot[s], a) && locus(slot[s + 1], b)) {
          dc.MoveTo(a);
          dc.LineTo(b);
        }
      }
    // A second pass over the same loci, so that the markers lie on top of all the connecting
    // lines.
    pen(gfx::RGB(255, 0, 0));
    for (const auto& slot : core::ColorantLoci)
      for (const auto& point : slot) {
        if (!(point[0] > 0)) continue;
        gfx::Point s;
        if (!locus(point, s)) continue;
        const double z = 20 * std::trunc(point[0]);
        if (z - 11 < level && level < z + 11)
          dc.FillSolidRect(gfx::Rect{s.x - 5, s.y - 5, s.x + 5, s.y + 5},
                           DisplayColour(point, core::kIlluminantD65, core::kObserver10));
        else
          dc.Ellipse(s.x - 3, s.y - 3, s.x + 3, s.y + 3);
      }
  });
}

// Draws one of the two small diagrams; they share the frame and the grid and differ in the
// control, the source of the curve and the caption.
void CZQCms::PaintTexturePanel(bool particle) {
  const auto& m = core::MeasurementResult;
  graphs::PaintOffScreen(GetDlgItem(particle ? kCmsParticle : kCmsFractal), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.SelectFont(GothicFont(24));
    // Filled before the mapping changes, because r is in device pixels and the coordinates after
    // it are logical units.
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(440, 440);
    // The negative height makes y grow upwards. With the origin in the middle the picture spans
    // -220 to 220 both ways, which leaves a margin of 20 around the frame at 200.
    dc.SetViewportExt(r.Width(), -r.Height());
    dc.SetViewportOrg(r.Width() / 2, r.Height() / 2);
    const auto line = [&](int x0, int y0, int x1, int y1) {
      dc.MoveTo(x0, y0);
      dc.LineTo(x1, y1);
    };
    // A pen of width 0 stays one pixel wide under any mapping.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(30, 30, 100)});
    for (int e = 1; e <= 9; ++e) {
      const int v = 40 * e - 200;
      line(v, -200, v, 200);
      line(-200, v, 200, v);
    }
    // Seven points 60 units apart across the frame, 4 units a unit of value, measured from the
    // frame's bottom so that the whole scale of 100 stays inside it; a zero curve therefore lies
    // on the frame's lower edge.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(200, 200, 200)});
    for (int i = 0; i < 6; ++i) {
      const double d0 = particle ? m.Rows[0][0][i] : m.Grids[0][0][i][12];
      const double d1 = particle ? m.Rows[0][0][i + 1] : m.Grids[0][0][i + 1][12];
      // A value of 50 gives 200 - 200 = 0, the middle of the frame, and 100 gives its upper edge
      // at 200.
      line(-180 + 60 * i, static_cast<int>(d0 / 100 * 400) - 200, -180 + 60 * (i + 1),
           static_cast<int>(d1 / 100 * 400) - 200);
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(0, 255, 255)});
    line(-200, -200, -200, 200);
    line(-200, 200, 200, 200);
    line(200, 200, 200, -200);
    line(200, -200, -200, -200);
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(0, 255, 0));
    dc.TextOut(-190, 190, particle ? platform::text::Format("PARTICLE INF  SCALE:%3.0f", 100.0) : "FRACTAL INF");
  });
}

// Lights the mark whose index equals the current kind or mode and blackens the others. It draws
// straight into the mark windows, so the handlers can call it outside a paint message.
void CZQCms::PaintIndicators() {
  for (int k = 0; k < 8; ++k) {
    ui::Window w = GetDlgItem(kKindMarks[k]);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), core::CmsViewKind == k ? gfx::RGB(0, 255, 255) : gfx::RGB(0, 0, 0));
  }
  for (int k = 0; k < 3; ++k) {
    ui::Window w = GetDlgItem(kModeMarks[k]);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), core::CmsDisplayMode == k ? gfx::RGB(0, 255, 255) : gfx::RGB(0, 0, 0));
  }
}

void CZQCms::PaintImagePanel() {
  graphs::PaintOffScreen(GetDlgItem(kCmsImagePanel), [](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.SelectFont(GothicFont(14));
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  });
}

void CZQCms::OnPaint() {
  // Nothing is drawn through this object, but it must exist: it validates the window's update
  // region, without which the paint message would come again and again.
  ui::PaintDC paint(*this);
  PaintImagePanel();
  RedrawColourSpace();
  PaintTexturePanel(true);
  PaintTexturePanel(false);
  PaintIndicators();
  view_.DrawAxes();
}

// Finds the kind by searching the id table, so button 2197 stores 4. The marks and the graph are
// both repainted, since both read the kind.
void CZQCms::OnViewKind(int id) {
  for (int k = 0; k < 8; ++k)
    if (kKindButtons[k] == id) core::CmsViewKind = k;
  PaintIndicators();
  RedrawColourSpace();
}

// The mode affects its marks and the image panel here, so the costlier colour space is not
// redrawn.
void CZQCms::OnDisplayMode(int id) {
  for (int k = 0; k < 3; ++k)
    if (kModeButtons[k] == id) core::CmsDisplayMode = k;
  PaintIndicators();
  PaintImagePanel();
}

void CZQCms::OnBackground() {
  core::CmsBackground = GetDlgItem<ui::ComboBox>(kCmsBackground).GetCurSel();
  RedrawColourSpace();
}

void CZQCms::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  // True means that the bar belonged to the view and has been dealt with, so it must not be moved
  // a second time.
  if (view_.HScroll(code, pos, bar)) return;
  const int id = bar.GetDlgCtrlID();
  if ((id != 1993 && id != 1494) || code == ui::SB_ENDSCROLL) return;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, 200);
  // Windows does not move the thumb of a scroll bar control by itself; without this call it would
  // spring back.
  bar.SetScrollPos(p, true);
  if (view_.Remember(true, p)) RedrawColourSpace();
}

void CZQCms::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.VScroll(code, pos, bar)) return;
  const int id = bar.GetDlgCtrlID();
  if (code == ui::SB_ENDSCROLL) return;
  int max = 0;
  if (id == kCmsSliceBar || id == 1292) max = 200;
  if (id == 2288) max = 95;
  // A maximum of 0 means that the bar is none of those handled here.
  if (max == 0) return;
  // The slice moves by one also on a page step.
  const int step_code = id == kCmsSliceBar && (code == ui::SB_PAGEUP || code == ui::SB_PAGEDOWN)
                            ? (code == ui::SB_PAGEUP ? ui::SB_LINEUP : ui::SB_LINEDOWN)
                            : code;
  const int p = graphs::StepScrollPosition(bar.GetScrollPos(), step_code, pos, max);
  bar.SetScrollPos(p, true);
  // The bar counts downwards and the level upwards: position 125 gives level 75. It is stored
  // before the redraw below, which reads it.
  if (id == kCmsSliceBar) core::CmsSliceLevel = 200 - p;
  if (view_.Remember(false, p)) RedrawColourSpace();
}

const ui::MessageMap* CZQCms::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQCms>;
  // Built once and chained to the base class's map, which receives what is not listed here. Each
  // group of buttons needs two ranges because its ids are not contiguous.
  static const ui::MessageMap map(ViewerDialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQCms::OnPaint),
                                      M::ClickedRange(2192, 2195, &CZQCms::OnViewKind),
                                      M::ClickedRange(2197, 2200, &CZQCms::OnViewKind),
                                      M::ClickedRange(2202, 2202, &CZQCms::OnDisplayMode),
                                      M::ClickedRange(1148, 1149, &CZQCms::OnDisplayMode),
                                      M::SelChange(kCmsBackground, &CZQCms::OnBackground),
                                      M::Clicked(1145, &CZQCms::OnNothing),
                                      M::Clicked(1147, &CZQCms::OnNothing),
                                      M::HScroll(&CZQCms::OnHScroll),
                                      M::VScroll(&CZQCms::OnVScroll),
                                  });
  return &map;
}

// Blocks until the dialog is closed and returns its result. The viewer lives only for this call,
// while the choices in the core globals remain.
int RunColourSpaceViewer() {
  CZQCms viewer;
  return viewer.DoModal();
}

}  // namespace gui::images
