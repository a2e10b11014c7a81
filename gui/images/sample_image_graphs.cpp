/*
 * Draws its pictures from the shared CapturedImageTables and CapturedImageStats, and the two
 * information panels from the first entries of MeasurementResult; it only reads them, so they must
 * be filled before painting. The 3D views start with BeginBox and project the cells of three faces
 * through a ViewPlot, while FacesOf settles which tables those faces show. The flat views fill
 * their background in client coordinates first and only then call FlatMapping, after which
 * everything is drawn in logical units with y upward.
 */
#include "gui/images/sample_image_graphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "core/data/state/measurement_exchange.h"
#include "engine/recipe/captured_image_analysis.h"
#include "gui/images/density_ramp.h"
#include "gui/images/view_plot.h"
#include "platform/text/text.h"

namespace gui::images {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// Divides the 3D coordinates as well as being printed as SCALE: at 100 a needle cell is 10 units
// wide on the floor and 20 high on the walls.
constexpr double S = 100.0;

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void UsePen(gfx::Canvas& dc, gfx::Color c, int style = gfx::PS_SOLID) { dc.SelectPen(gfx::Pen{style, 1, c}); }

// Leaves the current position at (x1, y1), from which the frame outlines go on with plain LineTo
// calls.
void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The floor, back-wall and side-wall tables of a colour space: rows and columns 0..99.
struct Faces {
  const std::int32_t (*floor)[151];
  const std::int32_t (*back)[151];
  const std::int32_t (*side)[151];
  const std::int32_t (*rgb_floor)[100];
  const std::int32_t (*rgb_back)[100];
  const std::int32_t (*rgb_side)[100];
  // One set of three pointers is filled and the other null; floor tells which, as the tables
  // differ in row length. Face 0 is the floor, 1 the back wall, 2 the side wall. Indices are not
  // checked, so callers must keep to 0..99.
  std::int32_t Count(int face, int row, int column) const {
    if (floor) return (face == 0 ? floor : face == 1 ? back : side)[row][column];
    return (face == 0 ? rgb_floor : face == 1 ? rgb_back : rgb_side)[row][column];
  }
};

// The order within each set matters. Floor rows and back-wall columns both run along y, so
// AbTable's rows and LaTable's columns have to be the same channel, a*; floor and side-wall
// columns share x in the same way.
Faces FacesOf(ColourSpace space) {
  const auto& t = engine::CapturedImageTables;
  if (space == ColourSpace::kLab) return {t.AbTable, t.LaTable, t.LbTable, nullptr, nullptr, nullptr};
  return {nullptr, nullptr, nullptr, t.GbTable, t.RgTable, t.RbTable};
}

// Steps 1 to 4 of both 3D views: black, the scale, the clip.
void BeginBox(gfx::Canvas& dc, const gfx::Rect& r) {
  dc.SelectFont(GothicFont(12));
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.TextOut(15, 15, Format("SCALE:%4.1f", S));
  // The clip outlives this function and also bounds the frame and cells the caller draws next.
  dc.IntersectClipRect(r);
}

// The mapping of both flat panels: y upward, the origin at a fraction of the client size.
void FlatMapping(gfx::Canvas& dc, const gfx::Rect& r, int ext_x, int ext_y, int org_x, int org_y) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(ext_x, ext_y);
  dc.SetViewportExt(r.Width(), -r.Height());
  // Multiplying before dividing keeps the integer loss below one pixel. For the profiles, 50 of
  // 1100 and 1150 of 1200 on a 550 x 600 client put the origin at (25, 575).
  dc.SetViewportOrg(r.Width() * org_x / ext_x, r.Height() * org_y / ext_y);
}

void Text(gfx::Canvas& dc, int x, int y, const std::string& text) { dc.TextOut(x, y, text); }

}  // namespace

void PaintDistribution3D(gfx::Canvas& dc, const gfx::Rect& r, ColourSpace space, bool loaded) {
  BeginBox(dc, r);
  const ViewPlot p{r};
  PaintBoxFrame(dc, p, BoxFrame{40, 49, gfx::RGB(40, 40, 130), space == ColourSpace::kRgb});
  if (!loaded) return;
  const Faces faces = FacesOf(space);
  static constexpr gfx::Color kNeedles[3] = {gfx::RGB(255, 0, 0), gfx::RGB(0, 255, 0), gfx::RGB(255, 255, 0)};
  for (int face = 0; face < 3; ++face) {
    UsePen(dc, kNeedles[face]);
    for (int j = 0; j < 100; ++j)
      for (int k = 0; k < 100; ++k) {
        const std::int32_t c = faces.Count(face, j, k);
        if (c == 0) continue;
        // Cell 50 lies at 0 and cell 0 at -500. The length has no upper limit; only the clip stops
        // a needle of a very full cell.
        const double across = (k - 50) * 1000 / S, len = c / 10.0;
        if (face == 0) p.Line(dc, across, (j - 50) * 1000 / S, len, across, (j - 50) * 1000 / S, 0);
        // A wall needle starts on the plane at -1000 and grows inward: 500 pixels in row 30 reach
        // x = -950 at height 600.
        if (face == 1) p.Line(dc, len - 1000, across, j * 2000 / S, -1000, across, j * 2000 / S);
        if (face == 2) p.Line(dc, across, len - 1000, j * 2000 / S, across, -1000, j * 2000 / S);
      }
  }
}

void PaintDistributionPlanes(gfx::Canvas& dc, const gfx::Rect& r, ColourSpace space) {
  BeginBox(dc, r);
  const ViewPlot p{r};
  PaintBoxFrame(dc, p, BoxFrame{100, 19, gfx::RGB(90, 90, 90), space == ColourSpace::kRgb});
  const Faces faces = FacesOf(space);
  constexpr double k = 2000 / S;
  // DensityCells asks for counts by row and column and hands back two opposite corners of each
  // square to paint, in cell units.
  for (int face = 0; face < 3; ++face)
    DensityCells(
        99, 99, [&](int i, int j) { return faces.Count(face, i, j); }, [](double c) { return std::sqrt(c); },
        [&](double u0, double w0, double u1, double w1, gfx::Color c) {
          // Rows run along y (floor) or z (walls), columns along x (floor, side) or y (back).
          const auto point = [&](double u, double w, double(&q)[3]) {
            // Corner (60, 25) becomes x = -500, y = 200 on the floor, and y = -500, z = 1200 on
            // the back wall.
            if (face == 0) q[0] = (w - 50) * k, q[1] = (u - 50) * k, q[2] = 0;
            if (face == 1) q[0] = -1000, q[1] = (w - 50) * k, q[2] = u * k;
            if (face == 2) q[0] = (w - 50) * k, q[1] = -1000, q[2] = u * k;
          };
          double a[3], b[3];
          point(u0, w0, a);
          point(u1, w1, b);
          FillProjectedSquare(dc, p, a, b, c);
        });
}

void PaintChannelProfiles(gfx::Canvas& dc, const gfx::Rect& r, ColourSpace space) {
  const auto& t = engine::CapturedImageTables;
  const auto& s = engine::CapturedImageStats;
  const bool lab = space == ColourSpace::kLab;
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  // Visible x runs from -50 to 1050 and y from -50 to 1150, which leaves a strip above the
  // 1000-unit grid for the figures.
  FlatMapping(dc, r, 1100, 1200, 50, 1150);
  UsePen(dc, gfx::RGB(110, 110, 110));
  Line(dc, 0, 0, 1000, 0);
  dc.LineTo(1000, 1000);
  dc.LineTo(0, 1000);
  dc.LineTo(0, 0);
  for (int i = 1; i <= 9; ++i) {
    Line(dc, 100 * i, 1000, 100 * i, 0);
    Line(dc, 1000, 100 * i, 0, 100 * i);
  }
  // These numbers index both Profiles and kColours, so the two must keep the same order.
  static constexpr int kLabProfiles[] = {0, 1, 2}, kRgbProfiles[] = {3, 4, 5, 6};
  static constexpr gfx::Color kColours[7] = {gfx::RGB(200, 200, 200), gfx::RGB(220, 50, 10), gfx::RGB(220, 220, 0),
                                             gfx::RGB(220, 50, 10),   gfx::RGB(50, 250, 10), gfx::RGB(50, 50, 200),
                                             gfx::RGB(200, 200, 200)};
  const std::span<const int> shown = lab ? std::span<const int>(kLabProfiles) : std::span<const int>(kRgbProfiles);
  // Bin 99 is left out of the maximum, as it is of the peak search.
  float max = 0;
  for (int h : shown)
    for (int i = 0; i <= 98; ++i) max = std::max(max, t.Profiles[h][i]);
  // The highest value is drawn at 1000 / 1.2 = 833. Empty profiles get scale 0 and lie flat on the
  // axis, avoiding a division by zero.
  const double scale = max == 0 ? 0.0 : 1000.0 / (max * 1.2);
  // The last segment ends at bin 99, which had no part in the maximum and so may rise above the
  // frame.
  for (int i = 0; i <= 98; ++i)
    for (int h : shown) {
      UsePen(dc, kColours[h]);
      Line(dc, 10 * i, static_cast<int>(t.Profiles[h][i] * scale), 10 * i + 10,
           static_cast<int>(t.Profiles[h][i + 1] * scale));
    }
  // The peak figures have two entries of their own: 0 for L*, 1 for the mean of R, G and B.
  const int q = lab ? 0 : 1;
  UsePen(dc, gfx::RGB(250, 50, 250), gfx::PS_DOT);
  // Uses the curves' scale, so the dotted level meets the analysed curve where the crossings are
  // marked.
  const int half = static_cast<int>(s.HalfMaximum[q] * scale);
  Line(dc, s.PeakPosition[q] * 10, 0, s.PeakPosition[q] * 10, 1000);
  Line(dc, 0, half, 1000, half);
  for (int side = 0; side < 2; ++side) {
    // Crossings are fractional bins: 39.5 is drawn at x = 395.
    const int x = static_cast<int>(s.HalfCrossings[q][side] * 10);
    Line(dc, x, 0, x, half);
  }
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(48));
  dc.SetTextColor(gfx::RGB(220, 120, 120));
  Text(dc, 0, 1090, Format("MAX = %4.0f", static_cast<double>(max)));
  dc.SelectFont(GothicFont(32));
  dc.SetTextColor(gfx::RGB(220, 220, 100));
  // CIELAB has a third column of figures at 800, so its first two stand 200 units further left.
  const int x = lab ? 300 : 500, x2 = lab ? 550 : 750;
  Text(dc, x, 1130, Format("PEAK = %d", s.PeakPosition[q]));
  Text(dc, x, 1090, Format("HALF = %4.2f", static_cast<double>(s.HalfWidth[q])));
  Text(dc, x, 1050, Format("BLNS = %4.2f", static_cast<double>(s.Balance[q])));
  if (lab) {
    Text(dc, x2, 1130, Format("CLNO = %d", s.LabCellCount));
    Text(dc, x2, 1090, Format("CNAB = %d", s.AbCellCount));
    Text(dc, x2, 1050, Format("CR   = %5.3f", static_cast<double>(s.AbRatio)));
    Text(dc, 800, 1130, Format("IP   = %d", s.EdgeBlockCount));
  } else {
    Text(dc, x2, 1130, Format("CLNO = %d", s.RgbCellCount));
    Text(dc, x2, 1090, Format("CNCP = %d", s.ChromaticityCellCount));
    Text(dc, x2, 1050, Format("CP   = %5.3f", static_cast<double>(s.ChromaticityRatio)));
  }
}

void PaintBlockAbScatter(gfx::Canvas& dc, const gfx::Rect& r, int columns, int rows) {
  const auto& t = engine::CapturedImageTables;
  const auto& s = engine::CapturedImageStats;
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  // The origin is the centre and one unit of a* or b* is 5 logical units, so -100..100 fills the
  // frame from -500 to 500.
  FlatMapping(dc, r, 1100, 1140, 550, 570);
  UsePen(dc, gfx::RGB(110, 110, 110));
  Line(dc, -500, -500, -500, 500);
  dc.LineTo(500, 500);
  dc.LineTo(500, -500);
  dc.LineTo(-500, -500);
  // Grid lines are 10 units of a* or b* apart; the brighter axes are drawn afterwards to cover the
  // two through zero.
  for (int i = -9; i <= 10; ++i) {
    Line(dc, 50 * i, -500, 50 * i, 500);
    Line(dc, -500, 50 * i, 500, 50 * i);
  }
  UsePen(dc, gfx::RGB(200, 200, 200));
  Line(dc, 0, -500, 0, 500);
  Line(dc, -500, 0, 500, 0);
  // Keeps the loops inside BlockAb; a negative count draws no blocks.
  const int nc = std::clamp(columns, 0, engine::kBlockColumns), nr = std::clamp(rows, 0, engine::kBlockRows);
  for (int i = 0; i < nc; ++i)
    for (int j = 0; j < nr; ++j) {
      const float a = t.BlockAb[i][j][0], b = t.BlockAb[i][j][1];
      // A block of no finite colour has no place in the plane.
      if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1000 || std::fabs(b) > 1000) continue;
      // The limit of 1000 above keeps the casts in range. The fraction is dropped: 12.7 gives 58,
      // the edge of a 4-unit square centred on 60.
      const int x = static_cast<int>(a) * 5 - 2, y = static_cast<int>(b) * 5 - 2;
      dc.FillSolidRect(gfx::Rect{x, y, x + 4, y + 4}, gfx::RGB(0, 255, 0));
    }
  // A steep line's ends lie beyond any integer coordinate: they are moved along the line to a
  // height far outside the picture, so the part in view stays where it is. A line wholly above
  // or below the picture, or of no finite slope, shows nothing.
  constexpr double kFar = 100000.0;
  // The line is evaluated at a* = 100 and -100. Slope 0.5 with intercept 10 gives heights 300 and
  // -200.
  double x_right = 500, y_right = (s.AbSlope * 100.0 + s.AbIntercept) * 5;
  double x_left = -500, y_left = (s.AbSlope * -100.0 + s.AbIntercept) * 5;
  if (!std::isfinite(y_right) || !std::isfinite(y_left)) return;
  // Past this check, an end beyond kFar never has the other end beyond it on the same side, so y -
  // other_y in pull_in cannot be zero.
  if ((y_right > kFar && y_left > kFar) || (y_right < -kFar && y_left < -kFar)) return;
  // Ends (500, 400000) and (-500, -400000) become (125, 100000) and (-125, -100000), still on the
  // same line.
  const auto pull_in = [](double& x, double& y, double other_x, double other_y) {
    if (std::fabs(y) <= kFar) return;
    const double to = std::copysign(kFar, y);
    x += (other_x - x) * (y - to) / (y - other_y);
    y = to;
  };
  // The second call works from the end the first may have moved; that point is still on the line,
  // so the slope is kept.
  pull_in(x_right, y_right, x_left, y_left);
  pull_in(x_left, y_left, x_right, y_right);
  UsePen(dc, gfx::RGB(220, 220, 0));
  Line(dc, static_cast<int>(std::lround(x_right)), static_cast<int>(y_right), static_cast<int>(std::lround(x_left)),
       static_cast<int>(y_left));
}

namespace {

// The panel both information pictures share; `value(curve, i)` gives curve 0..3 at scale i.
template <class Value>
void PaintInfoPanel(gfx::Canvas& dc, const gfx::Rect& r, Value value) {
  dc.SelectFont(GothicFont(24));
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc.IntersectClipRect(r);
  FlatMapping(dc, r, 440, 440, 10, 430);
  UsePen(dc, gfx::RGB(50, 50, 200));
  // Seven columns of 60 units make the width of 420; the curve points sit at their middles, 30, 90
  // and so on to 390.
  for (int i = 1; i <= 6; ++i) Line(dc, 60 * i, 0, 60 * i, 400);
  for (int i = 1; i <= 9; ++i) Line(dc, 0, 40 * i, 420, 40 * i);
  static constexpr gfx::Color kCurves[4] = {gfx::RGB(200, 200, 200), gfx::RGB(255, 100, 100), gfx::RGB(220, 220, 0),
                                            gfx::RGB(0, 255, 0)};
  // A value of 100 reaches the frame's top at 400 and 25 gives 100; a value that is not finite is
  // drawn on the base line.
  const auto height = [](float v) {
    const double h = v / 100.0 * 400;
    // Values far off the panel are clipped anyway; the pixel stays inside int.
    return std::isfinite(h) ? static_cast<int>(std::clamp(h, -1e6, 1e6)) : 0;
  };
  for (int c = 0; c < 4; ++c) {
    UsePen(dc, kCurves[c]);
    // Six segments join seven points, so `value` is asked for scales 0 to 6 and must have all of
    // them.
    for (int i = 0; i <= 5; ++i) Line(dc, 30 + 60 * i, height(value(c, i)), 30 + 60 * (i + 1), height(value(c, i + 1)));
  }
  UsePen(dc, gfx::RGB(0, 255, 255));
  Line(dc, 0, 0, 0, 400);
  dc.LineTo(420, 400);
  dc.LineTo(420, 0);
  dc.LineTo(0, 0);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  // Text colour, font and mapping stay set for the callers, which write their captions after this
  // returns.
  dc.SetTextColor(gfx::RGB(0, 255, 0));
}

}  // namespace

void PaintParticleInfo(gfx::Canvas& dc, const gfx::Rect& r) {
  const auto& rows = core::MeasurementResult.Rows[0];
  PaintInfoPanel(dc, r, [&](int c, int i) { return rows[c][i]; });
  // The caption prints S while the curve heights use a literal 100, so a change of scale has to
  // touch both.
  Text(dc, 20, 425, Format("PARTICLE INF  SCALE:%3.0f", S));
}

void PaintFractalInfo(gfx::Canvas& dc, const gfx::Rect& r) {
  const auto& grid = core::MeasurementResult.Grids[0];
  // Element 12 of each box size is the plotted range; the dimensions printed below are in element
  // 13.
  PaintInfoPanel(dc, r, [&](int c, int i) { return grid[c][i][12]; });
  Text(dc, 20, 425, "FRACTAL INF");
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  Text(dc, 20, 395, "FRACTAL DIM");
  static constexpr const char* kLabels[4] = {"L:%6.4f", "A:%6.4f", "B:%6.4f", "E:%6.4f"};
  // One dimension a curve, read at the first box size alone; the lines step down by 25 units from
  // 370 to 295.
  for (int c = 0; c < 4; ++c) Text(dc, 20, 370 - 25 * c, Format(kLabels[c], static_cast<double>(grid[c][0][13])));
}

}  // namespace gui::images
