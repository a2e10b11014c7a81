// Report type 4: the standard and compare points of the trend items in one CIELAB graph.

#include <algorithm>

#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/lab_3d_graph.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;

// Picks a step of kLab3DScaleSteps for the largest value. The chooser works on a local copy of the
// shared scale index, and whatever it leaves there is written back, so printing can change the
// index that other users of ColorDiffScaleIndex read.
double Lab3DReportScale(double largest) {
  int stored = core::ColorDiffScaleIndex;
  const int index =
      cd::ChooseScaleIndex(cd::kLab3DScaleSteps, largest, {0, 14, 15, true, true}, core::ColorDiffAutoScale, stored);
  core::ColorDiffScaleIndex = stored;
  return cd::kLab3DScaleSteps[static_cast<std::size_t>(index)];
}

// Paints back to front: grid, frames, axes and arrows, then the connecting lines, and last each
// item's line, circles and number, so that the points lie over everything else.
void DrawLab3DGraphReport(gfx::Canvas& dc, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const gfx::Color grey = gfx::RGB(170, 170, 170);
  dc.SelectFont(
      gfx::Font::Create(200, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkColor(gfx::RGB(255, 255, 255));
  dc.SetTextColor(gfx::RGB(0, 0, 0));
  const double scale = Lab3DReportScale(t.MaxLab);
  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SetViewportOrg(0, 0);

  const graphs::PagePlacement placement{3.5, 6200, -8500, false};
  // The -a* and +b* arrows share their pens with the lines of the points, 20 wide.
  static const graphs::PenSwap wide[] = {{gfx::RGB(0, 255, 0), {gfx::PS_SOLID, 20, gfx::RGB(0, 255, 0)}},
                                         {gfx::RGB(255, 255, 0), {gfx::PS_SOLID, 20, gfx::RGB(255, 255, 0)}}};
  cd::PlotMapping mapping;
  // The mapping holds a pointer, so placement must stay alive as long as pen draws.
  mapping.page = &placement;
  mapping.pens = wide;
  cd::PlotPen pen(dc, mapping);
  pen.Select(grey);
  // p runs from -950 to 950 and q from 50 to 1950 in steps of 50, giving the inner grid of the
  // floor and both walls. The outer edges are left to the chains below.
  for (int n = 1; n <= 39; ++n) {
    const double p = 50.0 * n - 1000, q = 50.0 * n;
    pen.Line(p, -1000, 0, p, 1000, 0);
    pen.Line(-1000, p, 0, 1000, p, 0);
    pen.Line(0, p, 0, 0, p, 2000);
    pen.Line(p, 0, 0, p, 0, 2000);
    pen.Line(0, -1000, q, 0, 1000, q);
    pen.Line(-1000, 0, q, 1000, 0, q);
  }
  const double floor[5][3] = {
      {-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}};
  const double wall_x[5][3] = {{0, -1000, 0}, {0, -1000, 2000}, {0, 1000, 2000}, {0, 1000, 0}, {0, -1000, 0}};
  const double wall_y[5][3] = {{-1000, 0, 0}, {-1000, 0, 2000}, {1000, 0, 2000}, {1000, 0, 0}, {-1000, 0, 0}};
  pen.Chain(floor, 5), pen.Chain(wall_x, 5), pen.Chain(wall_y, 5);
  pen.Line(-1000, 0, 0, 1000, 0, 0);
  pen.Line(0, -1000, 0, 0, 1000, 0);
  pen.Line(0, 0, 0, 0, 0, 2000);
  static const std::vector<cd::SpaceArrow> arrows = [] {
    std::vector<cd::SpaceArrow> a = cd::SpaceArrows(2300, 1300, false);
    // Sets this end's height to 2150, a little above the walls' top at 2000. The list is static,
    // so the change is made once, on the first draw.
    a[0].ends[0][2] = 2150;
    return a;
  }();
  cd::DrawArrows(pen, arrows);

  const int size = std::clamp(static_cast<int>(t.PageSize), 1, 50);
  const int first = colordiff::TrendReportFirstItem(t);
  // One scale length is 1000 units. With scale 100 the unit is 10, so a value of 50 in column 1 or
  // 2 lies at 500, and 100 in column 0, which counts double, reaches the wall top at 2000. A scale
  // of zero puts all points at the origin.
  const double unit = scale > 0 ? 1000.0 / scale : 0.0;
  auto point = [&](int row, double(&p)[3]) {
    p[0] = t.LabTable[row][2] * unit, p[1] = t.LabTable[row][1] * unit, p[2] = t.LabTable[row][0] * 2 * unit;
  };
  const std::int32_t* toggles = core::ColorDiffToggles;
  if (toggles[core::kToggleConnect] == 1)
    for (int j = 0; j + 1 < size; ++j) {
      const cd::TrendRows a = cd::TrendPositionRows(t, first + j), b = cd::TrendPositionRows(t, first + j + 1);
      // The row numbers index LabTable directly, so a pair with an invalid end is dropped before
      // any lookup.
      if (!a.valid || !b.valid) continue;
      double p[3], q[3];
      point(b.standard, p), point(a.standard, q);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(120, 120, 0)});
      pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
      point(b.sample, p), point(a.sample, q);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 20, gfx::RGB(255, 255, 0)});
      pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
    }
  const int r = toggles[core::kToggleDot] == 1 ? 50 : 10;
  for (int j = 0; j < size; ++j) {
    const cd::TrendRows rows = cd::TrendPositionRows(t, first + j);
    // A skipped item leaves a gap in the numbering: the labels count positions, not drawn points.
    if (!rows.valid) continue;
    double s[3], c[3];
    point(rows.standard, s), point(rows.sample, c);
    if (toggles[core::kToggleLine] == 1) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 20, gfx::RGB(0, 255, 0)});
      pen.Line(s[0], s[1], s[2], c[0], c[1], c[2]);
    }
    gfx::Point at;
    if (pen.Pixel(s[0], s[1], s[2], at)) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 20, gfx::RGB(255, 100, 100)});
      dc.Ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
    }
    // A compare point that cannot be placed loses its circle and its number, while the standard's
    // circle above stays.
    if (!pen.Pixel(c[0], c[1], c[2], at)) continue;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 20, gfx::RGB(40, 40, 130)});
    dc.Ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
    if (toggles[core::kToggleNumber] == 1) {
      dc.SetTextColor(gfx::RGB(0, 0, 0));
      dc.TextOut(at.x + 50, at.y + 50, platform::text::Format("No.%d", first + j + 1));
    }
  }
  DrawReportHeader(dc, now);
}

}  // namespace gui::reports
