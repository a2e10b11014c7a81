// Report type 16: the trend items' colour value sheet on its own twips page, five columns of
// differences, limits and values, a verdict per column and the TOTAL of the job so far.

#include <algorithm>
#include <string>

#include "core/data/settings_block.h"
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

// The sheet is laid out in units of the viewer's table, 13.6 twips across and 17 down.
int ValueX(int x) { return static_cast<int>(static_cast<float>(x) * 17 * 0.8f + 1500); }
int LabelX(int x) { return static_cast<int>(static_cast<float>(x) * 17 * 0.8f + 300); }
int SheetY(int y) { return -static_cast<int>(static_cast<float>(y) * 17 + 4000); }

gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

const gfx::Color kWhite = gfx::RGB(255, 255, 255), kIdColour = gfx::RGB(30, 255, 30);
const cd::VerdictColours kColours{};

gfx::Color VerdictColour(cd::RowVerdict v) {
  return v == cd::RowVerdict::kFail ? kColours.fail : v == cd::RowVerdict::kPass ? kColours.pass : kColours.neutral;
}

std::string RowName(const core::TrendDataSetRecord& t, long long row) {
  if (row < 0 || row >= core::kTrendRows) return {};
  return platform::text::FromField(t.NameTable[row]);
}

float Angle(const float* table, int g) {
  return g >= 0 && g < static_cast<int>(core::kGeometrySlots) ? table[g] : 0.0f;
}

}  // namespace

void DrawColourValueReport(gfx::Canvas& dc, int first, bool printing, const cd::ColumnVerdict& carried,
                           std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  const bool angle_mode = t.AxisMode == 0;
  const int G = t.GeometryCount;
  DrawReportHeader(dc, now);
  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SetBkColor(kWhite);
  const gfx::Font text = Gothic(200);
  dc.SelectFont(text);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});

  // A page holds five items whatever the viewer shows; the viewer's count for this view says so
  // too until the viewer draws the view again.
  core::TrendItemsPerView[core::TrendListViewOfReport(16)] = kItemsPerPage;
  cd::ColumnVerdict total = carried;
  int last_x = -1;
  for (int j = 0; j < kItemsPerPage; ++j) {
    const int k = first + j;
    const std::vector<cd::VerdictRow> rows = cd::TrendColourValueRows(t, k);
    // The first item without data ends the page's columns.
    if (rows.empty()) break;
    const int x = 128 * j + 10;
    last_x = x;
    const gfx::Point box[5] = {{ValueX(x), SheetY(30)},
                               {ValueX(x + 124), SheetY(30)},
                               {ValueX(x + 124), SheetY(630)},
                               {ValueX(x), SheetY(630)},
                               {ValueX(x), SheetY(30)}};
    dc.Polyline(box);
    dc.SelectFont(text);
    dc.SetTextColor(kIdColour);
    dc.TextOut(ValueX(x + 10), SheetY(38), Format("No.%d:", k + 1));
    if (j == 0) {
      // Which sets were compared, and in batch mode at which geometry.
      const int g = t.CurrentGeometry;
      dc.TextOut(ValueX(x + 10), SheetY(-27),
                 "Standard Number ID  : " + RowName(t, static_cast<long long>(t.StandardSet) * G));
      if (angle_mode) {
        dc.TextOut(ValueX(x + 10), SheetY(-14),
                   "Compare  Number ID  : " + RowName(t, static_cast<long long>(t.CompareSet) * G));
      } else {
        dc.TextOut(ValueX(x + 10), SheetY(-14), Format("IN  : %6.1f", Angle(wg.IncidenceTheta, g)));
        dc.TextOut(ValueX(x + 10), SheetY(-1), Format("OUT : %6.1f", Angle(wg.DetectionTheta, g)));
      }
    }
    dc.SetTextColor(kColours.neutral);
    if (angle_mode) {
      if (j == 0) {
        dc.TextOut(LabelX(x + 4), SheetY(51), "IN   :");
        dc.TextOut(LabelX(x + 4), SheetY(64), "OUT  :");
      }
      const char* format = printing ? "  %5.1f  %5.1f" : "%5.1f  %5.1f";
      const int gx = ValueX(printing ? x + 4 : x + 20);
      dc.TextOut(gx, SheetY(51), Format(format, Angle(wg.IncidenceTheta, k), Angle(wg.IncidencePhi, k)));
      dc.TextOut(gx, SheetY(64), Format(format, Angle(wg.DetectionTheta, k), Angle(wg.DetectionPhi, k)));
    } else {
      if (j == 0) dc.TextOut(LabelX(x + 4), SheetY(51), "ID  :");
      dc.TextOut(ValueX(x + 4), SheetY(51), "   " + RowName(t, static_cast<long long>(k) * G));
    }

    cd::ColumnVerdict column;
    for (const cd::VerdictRow& row : rows) {
      const std::size_t colon = row.text.find(':');
      const int y = SheetY(85 + 13 * row.line);
      if (j == 0) {
        dc.SetTextColor(kColours.neutral);
        dc.TextOut(LabelX(x + 4), y, row.text.substr(0, colon + 1));
      }
      dc.SetTextColor(VerdictColour(row.verdict));
      dc.TextOut(ValueX(x + 20), y, colon == std::string::npos ? row.text : row.text.substr(colon + 1));
      column.Add(row.verdict);
    }
    if (*cd::VerdictWord(column)) {
      dc.SelectFont(Gothic(150));
      dc.SetTextColor(column.fail ? kColours.fail : kColours.pass);
      dc.TextOut(ValueX(x + 30), SheetY(566), cd::VerdictWord(column));
    }
    total.Add(cd::ColumnOutcome(column));
  }

  if (*cd::VerdictWord(total) && last_x >= 0) {
    dc.SelectFont(Gothic(300));
    dc.SetTextColor(total.fail ? kColours.fail : kColours.pass);
    // 500 units left of the last column; a short page keeps it at the printable edge.
    const int x = std::max(0, ValueX(last_x - 500));
    dc.TextOut(x, -static_cast<int>(618.0f * 17 + 4000 - 300), std::string("TOTAL:") + cd::VerdictWord(total));
  }
  dc.SelectFont(text);
}

}  // namespace gui::reports
