// Report types 13 and 14: a small reflectance graph per trend item, the standard and compare
// curves or their difference about a zero line, in a grid of cells by the view's size.

#include <algorithm>
#include <cmath>

#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;
using platform::text::Format;

namespace {

// The cells by items per page: the grid's rows, the cell as a part of the client, the page
// spans and offsets, the graph factor, the x stretch and the font heights of the two types.
struct CellGrid {
  // One row of the table below. A cell's device position is divided by the client size, multiplied
  // by kx or ky and shifted to give twips; s then scales the graph's own units, and c stretches x
  // alone.
  int rows, width_parts, height_parts;
  float kx, ox, ky, s, c;
  int font13, font14;
};

// Picks the smallest grid with room for the page: rows times width_parts gives 5, 6, 10, 20, 30
// and 50 cells. A page of 7 items uses the grid of 10 and leaves three cells empty.
const CellGrid& GridFor(int view_size) {
  static const CellGrid kGrids[6] = {
      {5, 1, 5, 10000, 700, 11500, 4.5f, 2.0f, 200, 200}, {3, 2, 3, 10000, 700, 11500, 4.5f, 1.0f, 200, 200},
      {5, 2, 5, 10000, 700, 11500, 4.5f, 1.0f, 200, 200}, {5, 4, 5, 11000, 200, 11000, 2.7f, 1.0f, 130, 130},
      {6, 5, 6, 11000, 200, 11500, 2.0f, 1.0f, 100, 80},  {10, 5, 10, 11000, 500, 12000, 2.0f, 1.0f, 80, 60},
  };
  if (view_size <= 5) return kGrids[0];
  if (view_size <= 6) return kGrids[1];
  if (view_size <= 10) return kGrids[2];
  if (view_size <= 20) return kGrids[3];
  if (view_size <= 30) return kGrids[4];
  return kGrids[5];
}

gfx::Pen Solid(int r, int g, int b, int width = 1) { return gfx::Pen{gfx::PS_SOLID, width, gfx::RGB(r, g, b)}; }

}  // namespace

void DrawReflectanceGraphReport(gfx::Canvas& dc, int type, gfx::Size rc, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const bool delta = type == 14;
  // At least 1, because the cell positions are divided by both.
  const int w = std::max(1, rc.cx), h = std::max(1, rc.cy);
  // The fill and the header come before the map mode changes, as the fill's rectangle is in the
  // units of the client size.
  dc.FillSolidRect(gfx::Rect{0, 0, rc.cx, rc.cy}, gfx::RGB(255, 255, 255));
  DrawReportHeader(dc, now);
  dc.SetMapMode(gfx::MM_TWIPS);
  // The full scale in percent, shared by all cells so that the graphs can be compared with each
  // other.
  const double full = FenceReportScale(delta ? cd::TrendPageDifference(t) * 100 : t.MaxReflectance * 100);
  const int size = std::clamp(static_cast<int>(t.PageSize), 1, 50);
  const int first = colordiff::TrendReportFirstItem(t);
  // With 0 or 1 band the loops over the bands do not run, so the divisions by n - 1 below never
  // meet zero.
  const int n = std::clamp(static_cast<int>(t.BandCount), 0, 35);
  const CellGrid& grid = GridFor(size);
  dc.SelectFont(gfx::Font::Create(delta ? grid.font14 : grid.font13, 0, 0, 0, gfx::FW_NORMAL, false, false, false,
                                  gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  const gfx::Pen grid_pen = delta ? Solid(200, 220, 220) : Solid(170, 170, 170);
  const gfx::Pen frame_pen = delta ? Solid(110, 110, 110) : Solid(170, 170, 170);
  for (int j = 0; j < size; ++j) {
    const int k = first + j;
    const cd::TrendRows rows = cd::TrendPositionRows(t, k);
    if (!rows.valid) continue;
    // Cells fill downwards, then to the right: with 5 rows, j = 7 is column 1, row 2. An invalid
    // item keeps its cell, which stays empty.
    const int column = j / grid.rows, row = j % grid.rows;
    const int cw = w / grid.width_parts, ch = h / grid.height_parts;
    // The graph's left edge, 17% into the cell. In the grid of 10 with a client 1000 wide, column
    // 1 gives (500 + 85) * 10 + 700 = 6550 twips.
    const float x0 =
        (static_cast<float>(column * cw) + 0.17f * static_cast<float>(cw)) * grid.kx / static_cast<float>(w) + grid.ox;
    const float y0 =
        (static_cast<float>(row * ch) + 0.9f * static_cast<float>(ch)) * grid.ky / static_cast<float>(h) + 2000;
    // The graph is drawn in units of 800 by 400 from its top left corner. With s = 4.5 and c = 1
    // that makes 3600 by 1800 twips.
    auto X = [&](double x) { return static_cast<int>(grid.s * x * grid.c + x0); };
    // Negated because y grows upwards in MM_TWIPS while the graph's y grows downwards.
    auto Y = [&](double y) { return -static_cast<int>(grid.s * y + y0); };
    auto line = [&](double xa, double ya, double xb, double yb) {
      dc.MoveTo(X(xa), Y(ya));
      dc.LineTo(X(xb), Y(yb));
    };
    dc.SetBkColor(gfx::RGB(255, 255, 255));
    dc.SetTextColor(gfx::RGB(50, 200, 50));
    dc.TextOut(X(delta ? -120 : -180), Y(185), Format("No.%d", k + 1));
    dc.SetTextColor(gfx::RGB(200, 50, 50));
    if (delta) {
      dc.TextOut(X(-120), Y(-15), Format("%-5.1f", full));
      dc.TextOut(X(-120), Y(370), Format("%-5.1f", -full));
    } else {
      dc.TextOut(X(-200), Y(-15), Format("%7.1f", full));
      dc.TextOut(X(-200), Y(375), "    0.0");
    }
    dc.SelectPen(grid_pen);
    // Twenty steps over the height, so a line stands for 5% of full scale, or 10% in the
    // difference graph, whose height covers both signs.
    for (int i = 1; i <= 19; ++i) line(0, 20 * i, 800, 20 * i);
    // Band 0 is the frame's left edge, so it gets neither a line nor a wavelength label here.
    for (int b = 1; b < n; ++b) {
      const int x = b * 800 / (n - 1);
      const int wavelength = t.FirstWavelength + b * t.WavelengthStep;
      dc.SelectPen(Solid(170, 170, 170));
      if (wavelength % 100 == 0) {
        dc.SetBkColor(gfx::RGB(255, 255, 255));
        dc.SetTextColor(gfx::RGB(0, 0, 0));
        dc.TextOut(X(x - 20), Y(delta ? 400 : 415), Format("%3dnm", wavelength));
        dc.SelectPen(Solid(110, 110, 110));
      }
      line(x, 0, x, 400);
    }
    // The frame follows the grid so that it covers the ends of the grid lines.
    dc.SelectPen(frame_pen);
    dc.MoveTo(X(0), Y(0));
    dc.LineTo(X(800), Y(0));
    dc.LineTo(X(800), Y(400));
    dc.LineTo(X(0), Y(400));
    dc.LineTo(X(0), Y(0));
    if (delta) line(0, 200, 800, 200);
    const float* standard = t.SpectraTable[rows.standard];
    const float* compare = t.SpectraTable[rows.sample];
    auto segment = [&](int b, auto&& y_of) { line(b * 800 / (n - 1), y_of(b), (b + 1) * 800 / (n - 1), y_of(b + 1)); };
    // Zero lies at 200 and a positive difference goes up: 0.03 at full scale 5 gives 200 - 120 =
    // 80.
    const auto difference = [&](int b) {
      return 200 - static_cast<int>((double{compare[b]} - standard[b]) * 20000 / full);
    };
    // Zero lies at the bottom, 400, and full scale at the top: 0.5 at full scale 100 gives 200.
    // Nothing clips a larger value to the frame.
    const auto standard_y = [&](int b) { return 400 - static_cast<int>(standard[b] * 40000 / full); };
    const auto compare_y = [&](int b) { return 400 - static_cast<int>(compare[b] * 40000 / full); };
    // The difference graph needs one pen for the whole curve; the other type changes pens at every
    // segment below.
    if (delta) dc.SelectPen(Solid(0, 120, 0, 10));
    // Band by band, the standard's segment and then the compare's.
    for (int b = 0; b + 1 < n; ++b) {
      if (delta) {
        segment(b, difference);
        continue;
      }
      dc.SelectPen(Solid(0, 120, 0));
      segment(b, standard_y);
      dc.SelectPen(Solid(50, 250, 10, 10));
      segment(b, compare_y);
    }
  }
}

}  // namespace gui::reports
