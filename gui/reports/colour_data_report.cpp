#include "gui/reports/colour_data_report.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/coat_layout.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/colordiff/common/trend_contour.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/common/main_frame.h"
#include "gui/common/script_font.h"
#include "gui/reports/colour_data_layouts.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;
using platform::text::Format;

namespace {

std::time_t SystemClock() { return std::time(nullptr); }

const gfx::Color kBlack = gfx::RGB(0, 0, 0), kWhite = gfx::RGB(255, 255, 255), kFrame = gfx::RGB(50, 200, 200);

// A header line holds at most 127 bytes, cut on a character boundary.
std::string Line(std::string text) {
  text.resize(platform::text::FitOnBoundary(text, 127));
  return text;
}

void Text(gfx::Canvas& dc, int x, int y, const std::string& text) { dc.TextOut(x, y, Line(text)); }

void FramePath(gfx::Canvas& dc, int left, int top, int right, int bottom) {
  dc.MoveTo(left, top);
  dc.LineTo(left, bottom);
  dc.LineTo(right, bottom);
  dc.LineTo(right, top);
  dc.LineTo(left, top);
}

const core::WorkRecord* CurrentWorkRecord() {
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount ? &core::WorkTable[w] : nullptr;
}

// The comment of the record the standard set was read from; only a set read from a
// measured-data file has one, and a record the file does not hold whole has none.
std::optional<std::string> StandardSetComment(const core::TrendDataSetRecord& t) {
  if (core::ColorDiff3Source != core::kTrendFromMeasureFile || t.SetCount <= 0) return std::nullopt;
  if (t.StandardSet < 0 || t.StandardSet >= t.SetCount || t.StandardSet >= core::kTrendRows) return std::nullopt;
  const int record = t.SourceRecord[t.StandardSet];
  if (record < 0 || core::PickedDataFilePath[0] == '\0') return std::nullopt;
  platform::fs::RecordFile file;
  if (!file.Open(platform::text::FromField(core::PickedDataFilePath), core::kMeasureDataSetRecordSize,
                 platform::fs::RecordFile::Access::Read))
    return std::nullopt;
  std::vector<std::uint8_t> bytes(core::kMeasureDataSetRecordSize);
  if (file.Read(static_cast<std::uint64_t>(record), bytes) != static_cast<long long>(bytes.size())) return std::nullopt;
  core::measure_codec::MeasureSetSummary summary;
  core::measure_codec::Unpack(bytes, summary);
  return summary.comment;
}

// ---- placement of a viewer painter on the page

// `region` (twips, top above bottom) shrunk to the aspect of `panel`, centred.
gfx::Rect FitRegion(const gfx::Rect& region, gfx::Size panel) {
  const int w = region.right - region.left, h = region.top - region.bottom;
  if (panel.cx <= 0 || panel.cy <= 0 || w <= 0 || h <= 0) return region;
  const double sx = static_cast<double>(w) / panel.cx, sy = static_cast<double>(h) / panel.cy, s = std::min(sx, sy);
  const int fw = static_cast<int>(panel.cx * s), fh = static_cast<int>(panel.cy * s);
  const int left = region.left + (w - fw) / 2, top = region.top - (h - fh) / 2;
  return gfx::Rect{left, top, left + fw, top - fh};
}

// Runs `paint`(dc, panel rectangle) with one logical unit a pixel of a `panel`-sized picture
// whose corners lie on `region` of the twips page; nothing of it reaches past the region.
template <class Paint>
void PlacePanel(gfx::Canvas& dc, const gfx::Rect& region, gfx::Size panel, Paint&& paint) {
  if (panel.cx <= 0 || panel.cy <= 0) return;
  const gfx::Rect twips = FitRegion(region, panel);
  dc.SetMapMode(gfx::MM_TWIPS);
  const gfx::Point a = dc.LPtoDP(gfx::Point{twips.left, twips.top});
  const gfx::Point b = dc.LPtoDP(gfx::Point{twips.right, twips.bottom});
  if (b.x - a.x <= 0 || b.y - a.y <= 0) return;
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(panel.cx, panel.cy);
  dc.SetViewportOrg(a.x, a.y);
  dc.SetViewportExt(b.x - a.x, b.y - a.y);
  dc.IntersectClipRect(0, 0, panel.cx, panel.cy);
  paint(dc, gfx::Rect{0, 0, panel.cx, panel.cy});
  dc.RestoreDC(saved);
  dc.SetMapMode(gfx::MM_TWIPS);
}

// The page number under the lowest layout of the paged types.
constexpr int kFooterX = 5500, kFooterY = -16000;

int TrendItemCount(const core::TrendDataSetRecord& t) {
  if (t.SetCount <= 0) return 0;
  return t.AxisMode == 0 ? t.GeometryCount : t.SetCount;
}

// The contour maps in their own proportions, one map unit a twip: the maps start 3000 twips
// in and 4000 down, their bars at 9800.
constexpr gfx::Size kContourPanel{cd::kContourWidth / 10, cd::kContourHeight / 10};
constexpr int kContourLeft = 3000 - cd::kContourMapX, kContourTop = -4000 + cd::kContourUpperTop;
const gfx::Rect kContourRegion{kContourLeft, kContourTop, kContourLeft + cd::kContourWidth,
                               kContourTop - cd::kContourHeight};

// The TOTAL of the value sheet before column `first`, judged from the tables as they stand.
cd::ColumnVerdict ValueSheetCarried(const core::TrendDataSetRecord& t, int first) {
  cd::ColumnVerdict carried;
  for (int e = 0; e < first; ++e) {
    const cd::ColumnVerdict v = cd::TrendColourValueVerdict(t, e);
    carried.pass = carried.pass || v.pass;
    carried.fail = carried.fail || v.fail;
  }
  return carried;
}

}  // namespace

std::time_t (*ReportClock)() = SystemClock;

std::string ReportDateText(std::time_t t) {
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::string(24, ' ');
  return Format("%s %s %2d %02d:%02d:%02d %04d", kDays[std::clamp(tm.tm_wday, 0, 6)],
                kMonths[std::clamp(tm.tm_mon, 0, 11)], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
}

// Led in by three blanks where the layouts write three tabs: a tab in a drawn text line has
// no tab stop and prints as a box or not at all.
std::string FooterDateText(std::time_t t) { return "   " + ReportDateText(t) + " "; }

std::string LightSourceText(int illuminant) {
  switch (illuminant) {
    case core::kIlluminantA:
      return "Illuminant A";
    case core::kIlluminantC:
      return "Illuminant C";
    case core::kIlluminantD65:
    case core::kIlluminantCurrent:
      return "Illuminant D65";
    case core::kIlluminantF6:
      return "Illuminant F6";
    case core::kIlluminantF10:
      return "Illuminant F10";
    case core::kIlluminantTest1:
    case core::kIlluminantTest2:
      return "User Illuminant";
    default:
      return "";
  }
}

std::string ViewAngleText(int observer) {
  switch (observer) {
    case core::kObserver2:
      return "2 degree";
    case core::kObserver10:
    case core::kObserverCurrent:
      return "10 degree";
    default:
      return "";
  }
}

const char* CoatKindWord(int coat_type) {
  if (core::IsSolid(coat_type)) return "Solid Coat";
  if (core::IsThreeCoat(coat_type)) return "3-Coat";
  if (core::IsWorkSlotCoatType(coat_type)) return "Multi-Layer";
  return "2-Coat";
}

std::string ReportVersionLine(const core::WorkRecord& work) {
  const char* mode = work.CalculationMode == 0 ? "Auto" : work.CalculationMode == 1 ? "Manual" : "Convert";
  return Format("Tessaline Version A07 %s %s Mode", CoatKindWord(work.CoatType), mode);
}

void DrawReportHeader(gfx::Canvas& dc, std::time_t now) {
  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SelectFont(
      gfx::Font::Create(200, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkColor(kWhite);
  dc.SetTextColor(kBlack);
  const core::WorkRecord* work = CurrentWorkRecord();
  Text(dc, 700, -500, "Target Name     :" + (work ? platform::text::FromField(work->Name) : std::string()));
  Text(dc, 700, -700, "Target Parameter:");
  Text(dc, 700, -900, "    Light Source:" + LightSourceText(work ? work->Illuminant : -1));
  Text(dc, 700, -1100, "    View Angle  :" + ViewAngleText(work ? work->Observer : -1));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kFrame});
  FramePath(dc, 600, -400, 4600, -1400);

  const core::TrendDataSetRecord& t = core::TrendDataSet();
  // The time text's line feed is left out: a control character has no place on a printed line.
  Text(dc, 5000, -500, "Date           :" + ReportDateText(now));
  Text(dc, 5000, -700, "Version_Number :" + (work ? ReportVersionLine(*work) : std::string()));
  Text(dc, 5000, -900, "Sample Name    :" + platform::text::FromField(core::SideSampleName[0]));
  Text(dc, 5000, -1100, "Operator       :" + platform::text::FromField(core::SideOperator[0]));
  Text(dc, 5000, -1300, "Formulation    :" + platform::text::FromField(core::SidePigment[0]));
  Text(dc, 5000, -1500, "Comment        :" + platform::text::FromField(core::SideComment[0]));
  Text(dc, 5000, -1700, "Color Name     :");
  Text(dc, 5000, -1900, "Condition      :");
  Text(dc, 5000, -2100, "Color Diff     :");
  Text(dc, 5000, -2300, "Range          :");
  std::string id;
  const long long row = static_cast<long long>(t.StandardSet) * t.GeometryCount;
  if (t.SetCount > 0 && row >= 0 && row < core::kTrendRows) id = platform::text::FromField(t.NameTable[row]);
  Text(dc, 5000, -2500, "Color ID       :" + id);
  if (const auto comment = StandardSetComment(t)) Text(dc, 5000, -2700, "Color Comment  :" + *comment);
}

bool IsPagedReport(int type) { return (type >= 9 && type <= 12) || type == 16; }

int ColourDataPageCount(int type) {
  if (type < 1 || type > 20) return 0;
  if (!IsPagedReport(type)) return 1;
  const int items = TrendItemCount(core::TrendDataSet());
  return (items + kItemsPerPage - 1) / kItemsPerPage;
}

void DrawColourDataReport(gfx::Canvas& dc, int type, const ReportPage& page, gfx::Size client, std::time_t now) {
  if (type < 1 || type > 20) return;
  // A paged job over no items prints nothing, not even the header; the screen shows the header.
  if (page.footer && IsPagedReport(type) && TrendItemCount(core::TrendDataSet()) == 0) return;
  const int saved = dc.SaveDC();
  // The layouts that follow the view's size take the print frame's where there is no view.
  const gfx::Size view = client.cx > 0 ? client : gfx::Size{kPrintFrameSize, kPrintFrameSize};
  const int first = (std::max(1, page.number) - 1) * kItemsPerPage;
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  switch (type) {
    case 1:
      DrawColorDiffReport(dc, now);
      break;
    case 2:
    case 3:
      DrawDeltaLab3DReport(dc, view, now);
      break;
    case 4:
      DrawLab3DGraphReport(dc, now);
      break;
    case 5:
    case 8:
    case 15:
      DrawReflectance3DReport(dc, type, view, now);
      break;
    case 6:
      // The viewer's contour maps in their own proportions, on a page cleared white first.
      dc.FillSolidRect(gfx::Rect{0, 0, view.cx, view.cy}, gfx::RGB(255, 255, 255));
      DrawReportHeader(dc, now);
      PlacePanel(dc, kContourRegion, kContourPanel,
                 [&](gfx::Canvas& c, const gfx::Rect& r) { cd::PaintTrendContour(c, r, t); });
      break;
    case 7:
      DrawColorImageReport(dc, view, now);
      break;
    case 9:
    case 10:
    case 11:
    case 12:
      DrawMetamerismReport(dc, type, first, view, now);
      break;
    case 13:
    case 14:
      DrawReflectanceGraphReport(dc, type, view, now);
      break;
    case 16:
      DrawColourValueReport(dc, first, page.footer, ValueSheetCarried(t, first), now);
      break;
    default:  // 17 to 20
      DrawTrendGraphReport(dc, type, view, now);
      break;
  }
  if (page.footer && IsPagedReport(type)) {
    dc.SetMapMode(gfx::MM_TWIPS);
    // The page number is written in the layout's own font: the reflectance list's is smaller.
    dc.SelectFont(gfx::Font::Create(type == 12 ? 180 : 200, 0, 0, 0, gfx::FW_NORMAL, false, false, false,
                                    gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlack);
    dc.TextOut(kFooterX, kFooterY, Format("%d / %d", page.number, page.count));
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::reports
