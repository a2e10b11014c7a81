// Report types 2 and 3: the differences of the trend viewer's items in the delta L*a*b* graph,
// shared by all items or one small graph each, with the difference list and the verdicts.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "gui/reports/delta_lab_report_graph.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;
using platform::text::Format;

namespace {

// Heights are in twips, 20 to a point, because the page is drawn in MM_TWIPS: 200 gives a 10 point
// face.
gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// The cells of the small graphs by items per page: columns, the client's divisions across and
// down, the page spans and offsets the cells are stretched to, the graph factor and the
// label offsets in client heights; then the fonts and the dot radius.
struct CellTable {
  // `columns` decides how many items stand in a row, while `across` and `down` set the cell size,
  // so a row may leave cells of the division empty.
  int columns, across, down;
  float kx, ax, ky, by, factor, title, verdict;
  int large_font, small_font, dot;
};
constexpr CellTable kCells[5] = {
    {3, 4, 3, 15500, 0, 14000, -2600, 1.2f, 2.1f, 1.9f, 200, 150, 50},
    {4, 4, 3, 10000, 1000, 10000, -2900, 0.8f, 1.5f, 1.3f, 200, 150, 50},
    {5, 5, 4, 11000, 300, 9000, -3000, 0.6f, 1.2f, 1.0f, 200, 150, 40},
    {6, 6, 5, 11000, 0, 9000, -2800, 0.4f, 1.0f, 0.8f, 175, 150, 30},
    {9, 9, 6, 11000, 500, 9000, -3100, 0.3f, 0.8f, 0.6f, 150, 150, 20},
};

// The viewer offers 3, 4, 5, 6, 10, 20, 30 and 50 items a page; a size between takes the
// next larger table.
const CellTable& CellsFor(int view_size) {
  if (view_size <= 6) return kCells[0];
  if (view_size <= 10) return kCells[1];
  if (view_size <= 20) return kCells[2];
  if (view_size <= 30) return kCells[3];
  return kCells[4];
}

// When `exists` is false the other members hold no data, so callers test it first.
struct Item {
  bool exists = false;
  int number = 0, geometry = 0;
  DeltaLabPair pair;
};

Item ItemAt(const core::TrendDataSetRecord& t, int n) {
  Item item;
  // The row lookup decides whether position n holds an item; the printed number counts from 1.
  const cd::TrendRows rows = cd::TrendPositionRows(t, n);
  if (!rows.valid) return item;
  item.exists = true;
  item.number = n + 1;
  item.geometry = rows.geometry;
  for (int k = 0; k < 3; ++k) {
    item.pair.standard[k] = t.LabTable[rows.standard][k];
    item.pair.compare[k] = t.LabTable[rows.sample][k];
  }
  return item;
}

}  // namespace

// Draws one page of items in a single pass, keeping the current item and the one after it, because
// a marker may be joined to its successor. Display mode 1 gives each item its own small graph;
// other values share one.
void DrawDeltaLab3DReport(gfx::Canvas& dc, gfx::Size client, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const bool shared = core::ColourDiffDisplayMode != 1;
  const int view_size = std::clamp(static_cast<int>(t.PageSize), 1, 50);
  const int first = colordiff::TrendReportFirstItem(t);
  const CellTable& cells = CellsFor(view_size);
  const int large = shared ? 200 : cells.large_font, small = shared ? 150 : cells.small_font;
  // At least 1, since both are divisors in the cell placement below.
  const int w = std::max(1, client.cx), h = std::max(1, client.cy);
  const bool limits = !shared && core::ColorDiffToggles[core::kToggleLimit] == 1;

  DeltaLabGraph graph;
  // One scale serves the whole page, so small graphs can be compared with each other.
  graph.scale = cd::DifferenceScale(t.MaxDeltaE);
  graph.dot_radius = shared ? 50 : cells.dot;
  graph.style = &TrendGraphStyle();
  DeltaLabMarks marks = ViewerMarks();
  // A small graph holds a single item, so joining lines and point numbers are dropped there; its
  // title carries the number.
  marks.connect = marks.connect && shared;
  marks.number = marks.number && shared;

  // In this mode y grows upwards, hence the negative coordinates down the page.
  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SelectFont(Gothic(large));
  Item item = ItemAt(t, first);
  for (int i = 0; i < view_size; ++i) {
    const Item next = ItemAt(t, first + i + 1);
    float j = 6200, l = -7500;
    if (shared) {
      graph.placement = graphs::PagePlacement{3.5, 6200, -7500, false};
    } else {
      const int cw = w / cells.across, ch = h / cells.down;
      const int c = i % cells.columns, q = i / cells.columns;
      // The client size cancels out except for integer rounding. With the first table and w =
      // 1200, cw is 300 and the columns fall at 1937.5, 5812.5 and 9687.5.
      j = (cw / 2.0f + static_cast<float>(cw * c)) * cells.kx / static_cast<float>(w) + cells.ax;
      l = cells.by - (ch / 2.0f + static_cast<float>(ch * q)) * cells.ky / static_cast<float>(h);
      graph.placement = graphs::PagePlacement{cells.factor, j, l, false};
    }
    // The shared graph is framed on the first turn only, or the grid would paint over markers
    // already drawn. Small graphs are framed even where no item exists.
    const bool frame = !shared || i == 0;
    if (frame) DrawDeltaLabGrid(dc, graph);
    if (limits && item.exists) DrawDeltaLabHuePlane(dc, graph, item.pair.standard);
    if (frame) DrawDeltaLabOutlines(dc, graph);
    if (item.exists) {
      // Limits are kept for ten geometries: an item past them is drawn without and unjudged.
      if (limits) DrawDeltaLabBodies(dc, graph, t.Tolerance, item.geometry, item.pair);
      dc.SelectFont(Gothic(small));
      // The last item of the page gets no successor, although the following one has been loaded.
      DrawDeltaLabMarkers(dc, graph, item.pair, i + 1 < view_size && next.exists ? &next.pair : nullptr, marks,
                          Format("%d", item.number));
      if (!shared) {
        dc.SelectFont(Gothic(large));
        dc.SetBkColor(gfx::RGB(255, 255, 255));
        dc.SetTextColor(gfx::RGB(0, 0, 0));
        dc.TextOut(static_cast<int>(j - static_cast<float>(w / 4)), static_cast<int>(h * cells.title + l),
                   Format("Graph %d", item.number));
      }
      // Fifty items need four list columns of 15 rows, so they are set closer, at 700, 3200, 5700
      // and 8200.
      const bool narrow = view_size == 50;
      const int column = narrow ? 2500 : 3500;
      dc.SelectFont(Gothic(narrow ? small : large));
      const int x = (i / 15) * column + 700;
      dc.SetBkColor(gfx::RGB(255, 255, 255));
      dc.SetTextColor(gfx::RGB(50, 200, 200));
      // Repeated for each item at the same spot, so a list column without items gets no heading.
      dc.TextOut(x, -12750, "  No.   DL*    Da*    Db*    DE*");
      dc.SetTextColor(gfx::RGB(0, 0, 0));
      const core::ColourTriple& s = item.pair.standard;
      const core::ColourTriple& m = item.pair.compare;
      // Differences are sample minus standard: a positive DL* means a lighter sample.
      const float dl = static_cast<float>(m[0]) - static_cast<float>(s[0]);
      const float da = static_cast<float>(m[1]) - static_cast<float>(s[1]);
      const float db = static_cast<float>(m[2]) - static_cast<float>(s[2]);
      const double de =
          std::sqrt((s[0] - m[0]) * (s[0] - m[0]) + (s[1] - m[1]) * (s[1] - m[1]) + (s[2] - m[2]) * (s[2] - m[2]));
      // With i = 16 and wide columns the line goes to x = 4200, y = -13150.
      dc.TextOut(x, -12950 - (i % 15) * 200, Format("%4d:%7.2f%7.2f%7.2f%7.2f", item.number, dl, da, db, de));
      // The verdict does not depend on the limit toggle; a result other than -1 or 1 prints
      // nothing.
      if (!shared && item.geometry < 10) {
        const int verdict = engine::JudgeTolerance(t.Tolerance, s, m, item.geometry);
        dc.SelectFont(Gothic(large));
        dc.SetBkColor(gfx::RGB(255, 255, 255));
        const int vx = static_cast<int>(j) - w / 4;
        const int vy = static_cast<int>(static_cast<int>(l) + h * cells.verdict);
        if (verdict == -1) {
          dc.SetTextColor(gfx::RGB(255, 0, 0));
          dc.TextOut(vx, vy, "FAIL");
        } else if (verdict == 1) {
          dc.SetTextColor(gfx::RGB(0, 255, 255));
          dc.TextOut(vx, vy, "PASS");
        }
      }
      dc.SelectFont(Gothic(large));
    }
    // Hands the loaded successor on, so each position is looked up once.
    item = next;
  }
  DrawReportHeader(dc, now);
}

}  // namespace gui::reports
