/*
 * Runs the modal trend viewer over the shared trend record: a picture with one of nineteen graphs,
 * two lists and the buttons that steer them. RunColourDifferenceTrend stores the source,
 * OnInitDialog loads it, and from then on handlers change the shared record or globals and
 * repaint. DrawTrendGraph picks the painter by ColourDiffDisplayMode and is also what view_ calls
 * for a redraw. Rows of the main list are geometries or sets by AxisMode, which MainRows and
 * SecondRows resolve for the handlers. A change of standard, reference or limits has to pass
 * through CompareTrend before the repaint, because the painters read stored differences.
 */
#include "gui/colordiff/trend_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/report_type.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/colordiff/common/page_window.h"
#include "gui/colordiff/common/trend_contour.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/open.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_metamerism_views.h"
#include "gui/colordiff/trend_views.h"
#include "gui/common/main_frame.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/measurement/open.h"
#include "gui/readings/open.h"
#include "gui/reports/open.h"
#include "gui/tolerance/open.h"
#include "instruments/gonio/gonio_bands.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

// One table feeds the buttons, lamps, clicks and print layouts. Each entry holds the mode number,
// the button id, the lamp id, the report number and the caption. Mode numbers have gaps, so an
// index is not a mode: entry 6 is mode 8.
const TrendModeButton kTrendModes[kTrendModeCount] = {
    {0, 1479, 1478, 2, " A:Delta L*a*b* 3D Graph (1)"},
    {1, 1480, 1481, 3, " B:Delta L*a*b* 3D Graph (2)"},
    {2, 1482, 1483, 4, " C:L*a*b* 3D Graph"},
    {3, 1484, 1485, 5, " D:Reflectance 3D Graph"},
    {4, 1486, 1487, 6, " E:Reflectance Contour Graph"},
    {5, 1488, 1489, 7, " F:Color Image"},
    {8, 1494, 1495, 8, " G:Log Reflectance 3D Graph"},
    {9, 1496, 1497, 9, " H:Metamerism Color Image"},
    {11, 1500, 1501, 10, " I:Metamerism Graph"},
    {12, 1502, 1503, 11, " J:Metamerism Value"},
    {13, 1504, 1505, 12, " K:Reflectance Value"},
    {14, 1506, 1507, 13, " L:Reflectance Graph"},
    {15, 1508, 1509, 14, " M:Delta Reflectance Graph"},
    {16, 1510, 1511, 15, " N:Delta Reflectance 3D Graph"},
    {19, 1516, 1517, 16, " O:Color Value"},
    {20, 1518, 1519, 17, " P:Delta L*a*b* Trend Graph"},
    {21, 1520, 1521, 18, " Q:L*a*b* Trend Graph"},
    {22, 1522, 1523, 19, " R:Image Graph"},
    {23, 1524, 1525, 20, " S:Delta Image Graph"},
};

// Page size, button id and lamp id. BuildControls takes the captions and positions from arrays of
// its own in the same order, so a new size has to be entered there as well.
const TrendPageButton kTrendPageButtons[8] = {{3, 1072, 1073},  {4, 1074, 1075},  {5, 1076, 1077},  {6, 1078, 1079},
                                              {10, 1080, 1081}, {20, 1091, 1092}, {30, 1095, 1096}, {50, 1097, 1098}};

namespace {

struct SpaceButton {
  int button, lamp;
  const char* caption;
};
// The index in this table is the value kept in ColourSpace: a click on "CIECAM02 J-M" stores 2.
// Reordering the entries would therefore change what a stored value means.
const SpaceButton kSpaces[6] = {{1049, 1044, "CIELAB"},       {1057, 1056, "CIELUV"},
                                {1067, 1066, "CIECAM02 J-M"}, {1069, 1068, "CIECAM02 Q-M"},
                                {1071, 1070, "CIECAM02 J-C"}, {1082, 1083, "CIECAM02 Q-C"}};

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kPicture, ControlKind::kFrame, "", 346, 1, 538, 451, ui::SS_BLACKFRAME});
  c.push_back({kTrendMainList, ControlKind::kFrame, "", 3, 2, 192, 376, ui::SS_BLACKFRAME});
  c.push_back({kTrendMainBar, ControlKind::kScrollBar, "", 196, 2, 8, 376, ui::SBS_VERT});
  for (int m = 0; m < kTrendModeCount; ++m) {
    // Nineteen rows of 13 units: the last starts at 1 + 13 * 18 = 235 and ends at 248, where the
    // set list begins. A further mode needs the list moved.
    const int y = 1 + 13 * m;
    c.push_back({kTrendModes[m].lamp, ControlKind::kFrame, "", 208, y, 5, 13, ui::SS_BLACKFRAME});
    c.push_back({kTrendModes[m].button, ControlKind::kButton, kTrendModes[m].caption, 216, y, 125, 13,
                 ui::WS_TABSTOP | ui::BS_LEFT});
  }
  c.push_back({kTrendSetList, ControlKind::kFrame, "", 208, 248, 123, 150, ui::SS_BLACKFRAME});
  c.push_back({kTrendSetBar, ControlKind::kScrollBar, "", 333, 247, 8, 150, ui::SBS_VERT});
  c.push_back({1085, ControlKind::kFrame, "", 3, 381, 5, 9, ui::SS_BLACKFRAME});
  c.push_back({kTrendAngleMode, ControlKind::kButton, "Angle Mode", 10, 379, 88, 13, ui::WS_TABSTOP});
  c.push_back({1087, ControlKind::kFrame, "", 100, 381, 5, 9, ui::SS_BLACKFRAME});
  c.push_back({kTrendSetMode, ControlKind::kButton, "Lot Mode", 107, 379, 88, 13, ui::WS_TABSTOP});
  const int toggle_y[6] = {394, 406, 418, 430, 442, 454};
  for (int t = 0; t < 6; ++t) {
    c.push_back({kToggleButtons[t].mark, ControlKind::kFrame, "", 3, toggle_y[t] + 2, 5, 7, ui::SS_BLACKFRAME});
    c.push_back({kToggleButtons[t].button, ControlKind::kButton, kToggleButtons[t].caption, 10, toggle_y[t], 39, 11,
                 ui::WS_TABSTOP});
  }
  const char* const sizes[8] = {"3", "4", "5", "6", "10", "20", "30", "50"};
  const int size_y[8] = {394, 406, 418, 430, 442, 454, 466, 479};
  for (int p = 0; p < 8; ++p) {
    c.push_back({kTrendPageButtons[p].lamp, ControlKind::kFrame, "", 51, size_y[p] + 2, 5, 7, ui::SS_BLACKFRAME});
    c.push_back({kTrendPageButtons[p].button, ControlKind::kButton, sizes[p], 58, size_y[p], 24, 11, ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kGroupBox, "Scale", 85, 393, 38, 56});
  c.push_back({kScaleUp, ControlKind::kButton, "UP", 90, 402, 29, 14, ui::WS_TABSTOP});
  c.push_back({kScaleAuto, ControlKind::kButton, "AUTO", 90, 418, 29, 14, ui::WS_TABSTOP});
  c.push_back({kScaleDown, ControlKind::kButton, "DOWN", 90, 434, 29, 14, ui::WS_TABSTOP});
  c.push_back({kTrendShowAll, ControlKind::kButton, "Disp. All", 85, 450, 38, 14, ui::WS_TABSTOP});
  // "Prev." and "Next" exist but are never shown; the group box round them, hidden as well,
  // would show nothing and is left out.
  c.push_back({kVariantButton, ControlKind::kButton, "Prev.", 106, 286, 29, 23, 0, 0, ui::kHidden});
  c.push_back({kImageButton, ControlKind::kButton, "Next", 106, 309, 29, 23, 0, 0, ui::kHidden});
  c.push_back({kTrendMeasure, ControlKind::kButton, "Measure", 126, 394, 78, 14, ui::WS_TABSTOP});
  c.push_back({kTrendReadData, ControlKind::kButton, "Read Data", 126, 409, 78, 14, ui::WS_TABSTOP});
  c.push_back({kTrendTolerance, ControlKind::kButton, "Tolerance", 126, 424, 78, 13, ui::WS_TABSTOP});
  c.push_back({kTrendPrintOut, ControlKind::kButton, "Print Out", 126, 438, 79, 11, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "Return", 126, 450, 78, 14, ui::WS_TABSTOP});
  c.push_back({1090, ControlKind::kFrame, "", 208, 400, 5, 9, ui::SS_BLACKFRAME});
  c.push_back({kTrendSetStandard, ControlKind::kButton, "Set Standard", 215, 398, 59, 13, ui::WS_TABSTOP});
  c.push_back({1093, ControlKind::kFrame, "", 276, 400, 5, 9, ui::SS_BLACKFRAME});
  c.push_back({kTrendSetCompare, ControlKind::kButton, "Set Compare", 283, 398, 59, 13, ui::WS_TABSTOP});
  const char* const views[4] = {"TRI", "AB", "LA", "LB"};
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, views[v], 214 + 28 * v, 411, 26, 23});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", 326, 411, 10, 49, ui::SBS_VERT});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", 215, 434, 108, 8});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", 215, 443, 108, 8});
  c.push_back({kTrendPerspectiveBar, ControlKind::kScrollBar, "", 215, 452, 108, 8});
  for (int s = 0; s < 6; ++s) {
    // Three columns, two rows: entry 4 has 4 % 3 = 1, so x = 98 + 63 = 161 and y = 479. The lamp
    // stands 6 units to the left.
    const int x = 98 + 63 * (s % 3), y = s < 3 ? 466 : 479;
    c.push_back({kSpaces[s].lamp, ControlKind::kFrame, "", x - 6, y + 2, 5, 7, ui::SS_BLACKFRAME});
    c.push_back({kSpaces[s].button, ControlKind::kButton, kSpaces[s].caption, x, y, 53, 11, ui::WS_TABSTOP});
  }
  c.push_back({kTrendColumnBar, ControlKind::kScrollBar, "", 347, 453, 538, 9});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{
      kTrendDialogId,
      "Color Difference",
      886,
      490,
      "Times New Roman",
      10,
      ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME | ui::WS_MAXIMIZEBOX,
      controls,
      false};
  return t;
}

constexpr gfx::Color kViewerGrey = gfx::RGB(0x69, 0x73, 0x69);

// The columns the shown mode's view holds at once (0 for a mode that does not page them).
int ShownItemsPerView() {
  const int v = core::TrendListViewOfMode(core::ColourDiffDisplayMode);
  return v >= 0 ? core::TrendItemsPerView[v] : 0;
}

// With AxisMode 0 the main list shows geometries and the second list sets; otherwise they swap.
// With 6 geometries and 40 sets, MainRows gives 6 in the first case and 40 in the second, and
// SecondRows the other number.
int MainRows() {
  const auto& t = core::TrendDataSet();
  return t.AxisMode == 0 ? t.GeometryCount : t.SetCount;
}
int SecondRows() {
  const auto& t = core::TrendDataSet();
  return t.AxisMode == 0 ? t.SetCount : t.GeometryCount;
}

}  // namespace

// The empty result marks a mode without a button: mode 9 gives report 9, mode 6 gives none.
// DrawTrendGraph takes it as the sign to leave the picture alone.
std::optional<int> TrendReportType(int mode) {
  for (const TrendModeButton& m : kTrendModes)
    if (m.mode == mode) return m.report;
  return std::nullopt;
}

// Handed to view_ in the constructor. Modes 4, 5, 9, 11, 12, 13 and 19 have no case of their own
// and get -1, so a new mode with scale steps has to be added here too.
int TrendLastScaleStep(int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 8:
    case 20:
    case 21:
    case 22:
    case 23:
      return 11;
    case 2:
      return 15;
    case 3:
    case 14:
    case 15:
    case 16:
      return 22;
    default:
      return -1;
  }
}

// view_ works on the picture control and gets the lambda as its way to have the graph drawn again.
// The lambda captures this dialog; view_ is a member of it, so the captured pointer stays valid as
// long as view_ exists.
CColorDiff3::CColorDiff3()
    : Dialog(Template()), view_(*this, kPicture, graphs::kOwnerColourDiffTrend, [this] { DrawTrendGraph(); }) {
  view_.SetLastScaleStep(TrendLastScaleStep);
  view_.SetCoalescedMoves(true);
  // The pop-up stands over the left-hand controls, 360 pixels left of the picture, level with it.
  view_.SetPopupCorner([this] {
    const ui::Rect r = GetDlgItem(kPicture).GetWindowRect();
    return ui::Point{r.left - 360, r.top};
  });
}

// The order counts. The base class runs before the later lines reach for the controls; shared
// modes and flags are set before Preset; the luminance must be set before the load, which feeds it
// into CIECAM02; the list bars come after the load, since their ranges are the loaded counts.
bool CColorDiff3::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  core::ColourDiffDisplayMode = 0;
  core::ColorDiffVariant = 0;
  core::ColorDiffToggles[core::kToggleImage] = 0;
  core::ColourDiffFullRepaint = 1;
  core::ColorDiffAutoScale = 1;
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PickCompare = 0;
  SetBarRange(GetDlgItem<ui::ScrollBar>(kTrendPerspectiveBar), graphs::kZoomBarMax, 5, 200);
  core::SampleImageWidth = core::kDiffImageWidth;
  core::SampleImageHeight = core::kDiffImageHeight;
  // Nothing to draw until the sets are in.
  t.SetCount = 0;
  view_.Preset(graphs::ViewButton::kTri);
  t.AdaptingLuminance = 93.26;
  LoadTrendData(core::ColorDiff3Source);
  // A load lists the geometries first: the lists follow it.
  t.AxisMode = 0;
  SetListBars();
  ShowWindow(ui::SW_SHOWMAXIMIZED);
  return true;
}

// Positions run from 0 to the row count less one. The second list has a fixed page of ten rows,
// the same ten that OnLButtonDown assumes for its presses.
void CColorDiff3::SetListBars() {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  // An empty list has the empty range 0..-1.
  SetBarRange(GetDlgItem<ui::ScrollBar>(kTrendMainBar), MainRows() - 1, t.PageSize, t.PageStart);
  SetBarRange(GetDlgItem<ui::ScrollBar>(kTrendSetBar), SecondRows() - 1, 10, t.SetListTop);
}

void CColorDiff3::OnPaint() {
  // Constructing the PaintDC validates the window's update region; without that the system would
  // go on sending paint messages, even though the drawing below goes to the child controls.
  ui::PaintDC paint(*this);
  // The flag reaches the colour image painter as its last argument. It is raised for this one pass
  // and lowered after it, so later redraws start without it.
  core::ColourDiffFullRepaint = 1;
  DrawTrendGraph();
  PaintMainList();
  PaintSecondList();
  core::ColourDiffFullRepaint = 0;
  PaintLamps();
}

// Paints with whatever ColourDiffFullRepaint holds; a caller that needs the full paint raises the
// flag around this call, as OnPageSize does. The lamps are not part of it.
void CColorDiff3::RepaintAll() {
  DrawTrendGraph();
  PaintMainList();
  PaintSecondList();
}

void CColorDiff3::DrawTrendGraph() {
  const int mode = core::ColourDiffDisplayMode;
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  // A mode without a graph of its own paints nothing: the picture and the print layout stay
  // those of the graph drawn last.
  const std::optional<int> report = TrendReportType(mode);
  if (!report) {
    if (view_.Popup()) view_.Popup()->DrawViewAxes();
    return;
  }
  const int view = core::TrendListViewOfMode(mode);
  // Starts from the count of the last paint, so painters that return no count leave the stored one
  // unchanged; the table painters below overwrite it.
  int columns = view >= 0 ? core::TrendItemsPerView[view] : 0;
  if (mode == 5) {
    // The colour image draws its flake pictures straight into the area.
    PaintTrendColourImage(GetDlgItem(kPicture), t, core::ColourDiffFullRepaint == 1);
  } else {
    graphs::PaintOffScreen(GetDlgItem(kPicture), [&](gfx::Canvas& dc, const gfx::Rect& r) {
      switch (mode) {
        case 0:
        case 1:
          PaintTrendDifference(dc, r, mode, t, core::ColorDiffToggles, DifferenceScale(t.MaxDeltaE));
          break;
        case 2:
          PaintTrendLab3D(dc, r, t, core::ColorDiffToggles);
          break;
        case 3:
          PaintTrendReflectance3D(dc, r, t, core::ColorDiffToggles, TrendReflectanceScale(t.MaxReflectance));
          break;
        case 4:
          PaintReflectanceContourGraph(dc, r, t);
          break;
        case 8:
          PaintTrendSpectrumSurfaces(dc, r, mode, t, 0);
          break;
        case 16:
          PaintTrendSpectrumSurfaces(dc, r, mode, t, TrendReflectanceScale(TrendPageDifference(t)));
          break;
        case 14:
        case 15:
          PaintTrendReflectanceCells(dc, r, mode, t);
          break;
        case 9:
        case 11:
        case 12:
          columns = PaintTrendMetamerism(dc, r, mode, t, column_top_);
          break;
        case 13:
          columns = PaintTrendReflectanceValues(dc, r, t, column_top_);
          break;
        case 19:
          columns = PaintTrendColourValues(dc, r, t, column_top_);
          break;
        case 20:
          PaintTrendGraph(dc, r, mode, t, core::ColorDiffToggles, DifferenceScale(t.MaxDeltaE));
          break;
        case 21:
          PaintTrendGraph(dc, r, mode, t, core::ColorDiffToggles, TrendLabScale(t.MaxLab));
          break;
        case 22:
          PaintTrendImageGraph(dc, r, mode, t, TrendImageScale(t.MaxTexture));
          break;
        case 23:
          PaintTrendImageGraph(dc, r, mode, t, TrendImageScale(t.MaxDeltaTexture));
          break;
        default:
          break;
      }
    });
  }
  if (view >= 0) {
    // Stored before SetColumnBar, which reads it back through ShownItemsPerView as the page of the
    // bar.
    core::TrendItemsPerView[view] = columns;
    // The columns follow the list mode and the area's width: the bar is set from both each time.
    SetColumnBar();
  }
  core::ReportType = *report;
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

// The thumb stands at the first column shown, also after a mode change: a thumb at 0 over a
// later page would tell the user the wrong columns.
void CColorDiff3::SetColumnBar() {
  SetBarRange(GetDlgItem<ui::ScrollBar>(kTrendColumnBar), std::max(0, MainRows() - 1), ShownItemsPerView(),
              column_top_);
}

void CColorDiff3::OnSize(unsigned, int cx, int cy) {
  // The first size message just raises the flag; layout and drawing begin with the second.
  if (!size_ready_) {
    size_ready_ = true;
    return;
  }
  ui::Window area = GetDlgItem(kPicture);
  ui::ScrollBar columns = GetDlgItem<ui::ScrollBar>(kTrendColumnBar);
  if (!area || !columns) return;
  // The graph area keeps its corner and takes the rest of the window down to the column bar,
  // which runs under it without covering its last rows. The corner is the area's own,
  // whatever the dialog font makes of the template.
  ui::Rect r = area.GetWindowRect();
  // GetWindowRect answers in screen coordinates, while cx, cy and the position of a child control
  // count from the dialog's client corner.
  ui::Window(*this).ScreenToClient(&r);
  const int width = std::max(cx - r.left, 1);
  // SWP_NOMOVE makes the two zeros meaningless, so the corner stays. For cy = 800 and a top of 2
  // the area becomes 800 - 25 - 2 = 773 pixels high and the bar covers 775 to 793. The lower limit
  // of 1 holds when the window is smaller than the layout.
  area.SetWindowPos(ui::ZOrder::kTop, 0, 0, width, std::max(cy - 25 - r.top, 1), ui::SWP_NOMOVE);
  columns.SetWindowPos(ui::ZOrder::kTop, r.left, cy - 25, width, 18, ui::SWP_NOZORDER | ui::SWP_FRAMECHANGED);
  DrawTrendGraph();
}

// The base class is called first and its brush dropped; the grey one is returned for the dialog
// and its controls alike. White text and a grey text background are set for the controls alone.
gfx::Brush CColorDiff3::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color != ui::CTLCOLOR_DLG) {
    dc.SetBkColor(kViewerGrey);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
  }
  return gfx::Brush::Solid(kViewerGrey);
}

void CColorDiff3::PaintMainList() {
  graphs::PaintOffScreen(GetDlgItem(kTrendMainList),
                         [](gfx::Canvas& dc, const gfx::Rect& r) { PaintTrendMainList(dc, r, core::TrendDataSet()); });
}

void CColorDiff3::PaintSecondList() {
  graphs::PaintOffScreen(GetDlgItem(kTrendSetList),
                         [](gfx::Canvas& dc, const gfx::Rect& r) { PaintTrendSetList(dc, r, core::TrendDataSet()); });
}

void CColorDiff3::PaintLamps() {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  // Fills the client area of a frame control directly. Windows does not keep such drawing, so
  // OnPaint ends with a call to PaintLamps to bring the lamps back.
  auto fill = [this](int id, bool lit, gfx::Color colour) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), lit ? colour : gfx::RGB(0, 0, 0));
  };
  for (const TrendModeButton& m : kTrendModes)
    fill(m.lamp, m.mode == core::ColourDiffDisplayMode, gfx::RGB(255, 255, 0));
  for (const ToggleButton& b : kToggleButtons)
    fill(b.mark, core::ColorDiffToggles[b.slot] == 1, gfx::RGB(100, 200, 200));
  for (int s = 0; s < 6; ++s) fill(kSpaces[s].lamp, t.ColourSpace == s, gfx::RGB(100, 220, 100));
  for (const TrendPageButton& p : kTrendPageButtons) fill(p.lamp, t.PageSize == p.size, gfx::RGB(100, 220, 100));
  fill(1085, t.AxisMode == 0, gfx::RGB(220, 220, 100));
  fill(1087, t.AxisMode == 1, gfx::RGB(220, 220, 100));
  fill(1090, t.PickCompare == 0, gfx::RGB(220, 220, 100));
  fill(1093, t.PickCompare == 1, gfx::RGB(220, 220, 100));
}

// Returns to automatic scale and the TRI view for the new mode. There is no direct DrawTrendGraph
// call: the redraw is left to Preset and the callback of view_. The mode has to be stored before
// that, since DrawTrendGraph reads it.
void CColorDiff3::SelectGraphMode(int mode) {
  core::ColorDiffAutoScale = 1;
  core::ColourDiffDisplayMode = mode;
  PaintLamps();
  core::ColourDiffFullRepaint = 1;
  view_.Preset(graphs::ViewButton::kTri);
  core::ColourDiffFullRepaint = 0;
  // The colour image keeps the flag raised, so its next draw is a full one too, until a handler or
  // OnPaint lowers it.
  if (mode == 5) core::ColourDiffFullRepaint = 1;
}

void CColorDiff3::OnModeButton(int id) {
  for (const TrendModeButton& m : kTrendModes)
    if (m.button == id) SelectGraphMode(m.mode);
}

void CColorDiff3::OnToggle(int id) {
  for (const ToggleButton& b : kToggleButtons) {
    if (b.button != id) continue;
    core::ColorDiffToggles[b.slot] = core::ColorDiffToggles[b.slot] == 0 ? 1 : 0;
    PaintLamps();
    DrawTrendGraph();
  }
}

void CColorDiff3::OnColourSpace(int id) {
  for (int s = 0; s < 6; ++s) {
    if (kSpaces[s].button != id) continue;
    core::TrendDataSet().ColourSpace = s;
    core::ColourDiffFullRepaint = 1;
    DrawTrendGraph();
    core::ColourDiffFullRepaint = 0;
    PaintLamps();
  }
}

void CColorDiff3::OnPageSize(int id) {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  for (const TrendPageButton& p : kTrendPageButtons) {
    if (p.button != id) continue;
    // The new size is stored first, because SetListBars reads it back. KeepRowOnPage then chooses
    // PageStart so that the cursor row in GeometryScroll stays in sight.
    t.PageSize = p.size;
    t.PageStart = KeepRowOnPage(t.PageStart, t.GeometryScroll, p.size, MainRows());
    // The bar's thumb follows the list top the new size may have moved.
    SetListBars();
    PaintLamps();
    core::ColourDiffFullRepaint = 1;
    RepaintAll();
    core::ColourDiffFullRepaint = 0;
  }
}

void CColorDiff3::OnListMode(int id) {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  // Changed first, since MainRows and SecondRows answer by AxisMode in the lines below. Going from
  // 40 sets with the cursor at 30 to 6 geometries clamps the cursor to 5. The inner max keeps the
  // upper limit at 0 for an empty list, as std::clamp needs its limits in order.
  t.AxisMode = id == kTrendSetMode ? 1 : 0;
  t.GeometryScrollCount = MainRows();
  t.SetScrollCount = SecondRows();
  // The page and the cursor stay inside the new list.
  t.GeometryScroll = std::clamp(static_cast<int>(t.GeometryScroll), 0, std::max(0, MainRows() - 1));
  t.PageStart = KeepRowOnPage(t.PageStart, t.GeometryScroll, t.PageSize, MainRows());
  t.SetListTop = std::clamp(static_cast<int>(t.SetListTop), 0, std::max(0, SecondRows() - 1));
  SetListBars();
  core::ColourDiffFullRepaint = 1;
  PaintMainList();
  PaintSecondList();
  DrawTrendGraph();
  PaintLamps();
  core::ColourDiffFullRepaint = 0;
}

void CColorDiff3::OnPick(int id) {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  const int pick = id == kTrendSetCompare ? 1 : 0;
  // A repeated press changes nothing and is left without a repaint. A real change decides which
  // set number the next pick in a list writes, so no comparison is due yet.
  if (t.PickCompare == pick) return;
  t.PickCompare = pick;
  PaintMainList();
  PaintSecondList();
  PaintLamps();
}

void CColorDiff3::OnPrevious() {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  StepPageCursor(t.GeometryScroll, t.PageStart, -1, t.PageSize, MainRows());
  RepaintAll();
}

void CColorDiff3::OnNext() {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  StepPageCursor(t.GeometryScroll, t.PageStart, 1, t.PageSize, MainRows());
  RepaintAll();
}

void CColorDiff3::OnReadData() {
  if (readings::RunDataFileList() != ui::IDOK || core::PickedDataFilePath[0] == '\0') return;
  LoadTrendData(core::kTrendFromMeasureFile);
  // LoadTrendData sets its scroll counts for a main list of geometries, so the axis goes back to
  // match before SetListBars asks MainRows. The first column returns to 0, as the old one may lie
  // beyond the new list.
  core::TrendDataSet().AxisMode = 0;
  column_top_ = 0;
  SetListBars();
  PaintMainList();
  PaintSecondList();
  DrawTrendGraph();
}

void CColorDiff3::OnTolerance() {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  // The editor shows the standard's colour from its own copy; the work's target stays as it is.
  static core::AngleSpectra standard;
  // The table is static and still holds the spectra of the last call; zeroing clears rows and
  // bands that the present set does not fill.
  for (auto& row : standard) row.fill(0);
  const int G = t.GeometryCount;
  // At most 10 geometries of 31 bands are copied, whatever the set holds. The min on the row index
  // keeps it inside the table when the standard's rows would reach past the end.
  for (int g = 0; g < std::min(G, 10); ++g)
    for (int b = 0; b < std::min<int>(t.BandCount, 31); ++b)
      standard[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          t.SpectraTable[std::min(t.StandardSet * G + g, core::kTrendRows - 1)][b];
  core::ToleranceExtension texture{};
  if (tolerance::RunTextureToleranceEditor(t.Tolerance, texture, {&standard, 99, 99}) != ui::IDOK) return;
  // The verdicts follow the limits the viewer now shows.
  CompareTrend();
  RepaintAll();
  PaintLamps();
}

// A new measurement into the measurement tool's current side, its colour values computed
// again. The viewer's own set is not reloaded: it shows the reading when it is opened again.
void CColorDiff3::OnMeasure() {
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  // The side's rows and bands as the goniometric measurement or import left them, as far as the
  // reading's ten geometries of 31 bands hold them.
  const int geometries = std::clamp(static_cast<int>(core::MeasureConditions.MeasuredGeometryCount), 0, 10);
  const int bands = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount2), 0, 31);
  // The exchange buffer first receives the side's present spectra, so cells that the measurement
  // leaves alone are written back unchanged. After a cancel this method has not written to the
  // side, though it has filled the buffer.
  auto& result = core::MeasurementResult.Spectra;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      result[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          core::SideSpectra[side][g][core::kSideBand400 + b];
  if (measurement::RunMeasurementWindow(*this) != ui::IDOK) return;
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b)
      core::SideSpectra[side][g][core::kSideBand400 + b] =
          result[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
    instruments::gonio::GonioRowColourValues(side, g);
  }
  core::SideFilled[side] = 1;
  // The window below shows the side too: it paints the new reading now.
  if (ui::Window parent = GetParent()) {
    // Invalidate marks the window and UpdateWindow paints it at once instead of waiting for the
    // message queue to run dry; false leaves out erasing the background.
    parent.Invalidate(false);
    parent.UpdateWindow();
  }
}

void CColorDiff3::OnPrintOut() {
  // The layout of the graph on show, whatever another window chose since.
  const int type = TrendReportType(core::ColourDiffDisplayMode).value_or(core::ReportType);
  reports::ShowColourDataPrint(type, *this);
}

void CColorDiff3::OnShowAll() {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.ShowAll = t.ShowAll == 0 ? 1 : 0;
  DrawTrendGraph();
}

namespace {

// Line and page codes both move by one, thumb codes jump to pos, and other codes such as the end
// of scrolling keep p. The result may leave the range (p = 0 with SB_LINEUP gives -1), so the
// callers clamp it.
int StepPosition(int p, int code, int pos, int bottom) {
  switch (code) {
    case ui::SB_LINEUP:
    case ui::SB_PAGEUP:
      return p - 1;
    case ui::SB_LINEDOWN:
    case ui::SB_PAGEDOWN:
      return p + 1;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      return pos;
    case ui::SB_TOP:
      return 0;
    case ui::SB_BOTTOM:
      return bottom;
    default:
      return p;
  }
}

}  // namespace

void CColorDiff3::ApplyPerspective(int position) {
  auto& view = core::View3DState;
  view.scaleX = view.scaleY = view.scaleZ = graphs::PerspectiveScale(position);
  // Modes without a 3D view keep their distance.
  const double distance = WheelDistance(core::ColourDiffDisplayMode, position);
  // NaN is the answer for such a mode, and isnan is the way to see it, because NaN compares
  // unequal even to itself.
  if (!std::isnan(distance)) view.viewerDistance = distance;
  DrawTrendGraph();
}

bool CColorDiff3::OnMouseWheel(unsigned, short delta, ui::Point pt) {
  if (!view_.Active(pt)) return false;
  // The wheel counts by direction, not by size: a message moves the bar by 10 whatever amount
  // delta holds. At position 5 a negative delta gives -5, clamped to 0.
  auto bar = GetDlgItem<ui::ScrollBar>(kTrendPerspectiveBar);
  // The view stops where the bar does: past its ends the scales would carry points beyond the eye.
  const int p = std::clamp(bar.GetScrollPos() + (delta > 0 ? 10 : delta < 0 ? -10 : 0), 0, graphs::kZoomBarMax);
  bar.SetScrollPos(p, true);
  ApplyPerspective(p);
  return true;
}

void CColorDiff3::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  // view_ sees the scroll message first and answers true when it has dealt with it; the
  // perspective bar and the column bar are handled by the code below.
  if (view_.HScroll(code, pos, bar)) return;
  if (bar.GetDlgCtrlID() == kTrendPerspectiveBar) {
    if (code == ui::SB_ENDSCROLL) return;
    const int p = std::clamp(graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, graphs::kZoomBarMax), 0,
                             graphs::kZoomBarMax);
    bar.SetScrollPos(p, true);
    ApplyPerspective(p);
    return;
  }
  const int shown = core::ColourDiffDisplayMode;
  if (bar.GetDlgCtrlID() != kTrendColumnBar || core::TrendListViewOfMode(shown) < 0) return;
  // The far end is the last page of the columns the list mode shows, angles or samples alike.
  const int n = MainRows();
  int p = StepPosition(bar.GetScrollPos(), code, pos, n - 1);
  // The last start still fills the view: 40 rows with 12 shown stop at 28, and 5 rows with 12
  // shown stay at 0.
  p = std::clamp(p, 0, std::max(0, n - ShownItemsPerView()));
  bar.SetScrollPos(p, true);
  // Stored before the redraw, because the table painters start from column_top_ and SetColumnBar
  // sets the thumb from it.
  column_top_ = p;
  DrawTrendGraph();
}

void CColorDiff3::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.VScroll(code, pos, bar)) return;
  core::TrendDataSetRecord& t = core::TrendDataSet();
  const int id = bar.GetDlgCtrlID();
  if (id == kTrendMainBar) {
    const int n = MainRows();
    const int p = std::clamp(StepPosition(bar.GetScrollPos(), code, pos, n - 1), 0, std::max(0, n - 1));
    bar.SetScrollPos(p, true);
    // A new PageStart redraws the graph as well as the main list, while the second list's top
    // concerns that list alone.
    t.PageStart = p;
    DrawTrendGraph();
    PaintMainList();
  } else if (id == kTrendSetBar) {
    const int n = SecondRows();
    const int p = std::clamp(StepPosition(bar.GetScrollPos(), code, pos, n - 1), 0, std::max(0, n - 1));
    bar.SetScrollPos(p, true);
    t.SetListTop = p;
    PaintSecondList();
  }
}

void CColorDiff3::OnLButtonDown(unsigned, ui::Point pt) {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  // Turns a press into a row number of a list, or -1 when it lies outside or on the border. `band`
  // is the share of the list's height that one row takes: a 376-pixel list with a band of 0.1 has
  // 37-pixel rows, so a press 80 pixels down is row 2.
  auto row_in = [&](int id, int rows, float band) -> int {
    ui::Rect r = GetDlgItem(id).GetWindowRect();
    ui::Window(*this).ScreenToClient(&r);
    if (pt.x <= r.left || pt.x >= r.right || pt.y <= r.top || pt.y >= r.bottom) return -1;
    const int h = static_cast<int>(static_cast<float>(r.Height()) * band);
    (void)rows;
    return h > 0 ? (pt.y - r.top) / h : -1;
  };
  // The rows are as high as the list painters draw them (pages of 3 and 4 keep the bands of 5).
  const float main_band = t.PageSize <= 5 ? 0.2f : t.PageSize == 6 ? 0.1667f : 1.0f / static_cast<float>(t.PageSize);
  const int main_row = row_in(kTrendMainList, t.PageSize, main_band);
  const int set_row = row_in(kTrendSetList, 10, 0.1f);
  // A press below the last filled row returns false and leaves the selection as it was. `refill`
  // is true for the main list alone; with a single set the reference rows then have to be copied
  // again from the new geometry, otherwise the comparison would use the old one.
  auto pick_geometry = [&](int k, bool refill) {
    if (k >= t.GeometryCount) return false;
    t.CurrentGeometry = k;
    if (refill && t.SetCount == 1) BuildTrendReference(k, false);
    return true;
  };
  // PickCompare, set by OnPick, decides whether the press names the standard or the compare set.
  auto pick_set = [&](int k) {
    if (k >= t.SetCount) return false;
    (t.PickCompare == 0 ? t.StandardSet : t.CompareSet) = k;
    return true;
  };
  bool changed = false;
  if (main_row >= 0) {
    // The row on screen counts from the first row shown: row 2 of a page that starts at 10 is
    // entry 12. What is picked then depends on the kind of entry AxisMode puts in this list.
    const int k = main_row + t.PageStart;
    changed = t.AxisMode == 0 ? pick_geometry(k, true) : pick_set(k);
  } else if (set_row >= 0) {
    const int k = set_row + t.SetListTop;
    changed = t.AxisMode == 0 ? pick_set(k) : pick_geometry(k, false);
  } else if (view_.Active(pt)) {
    // A press on the graph starts a turn and, like a pick in the lists, compares and redraws.
    view_.LeftDown(pt);
    changed = true;
  }
  if (!changed) return;
  // Stored differences belong to the former choice, so they are worked out again before the
  // painters read them.
  CompareTrend();
  RepaintAll();
}

void CColorDiff3::OnLButtonUp(unsigned, ui::Point) {
  // Releasing the left button during a zoom alone lets the zoom go on.
  if (!view_.LeftDragging()) return;
  view_.ButtonUp();
  ui::SetActiveWindow(*this);
}

void CColorDiff3::OnRButtonUp(unsigned, ui::Point) {
  if (!view_.RightDragging()) return;
  // Asked before ButtonUp, which ends the drag: afterwards the answer would be lost. The dialog is
  // activated just when a left drag was under way too.
  const bool turning = view_.LeftDragging();
  view_.ButtonUp();
  if (turning) ui::SetActiveWindow(*this);
}

bool CColorDiff3::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

const ui::MessageMap* CColorDiff3::GetMessageMap() const {
  using M = ui::MessageMapOf<CColorDiff3>;
  // Built once and chained to the map of Dialog. Handlers that take an id, such as OnToggle, are
  // entered by ClickedRange even for a single button; Clicked is used for those without arguments.
  // A new button needs an entry here besides its template line.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::CtlColor(&CColorDiff3::OnCtlColor),
                                      M::Paint(&CColorDiff3::OnPaint),
                                      M::Size(&CColorDiff3::OnSize),
                                      M::ClickedRange(1479, 1524, &CColorDiff3::OnModeButton),
                                      M::Clicked(kScaleUp, &CColorDiff3::OnScaleUp),
                                      M::Clicked(kScaleAuto, &CColorDiff3::OnScaleAuto),
                                      M::Clicked(kScaleDown, &CColorDiff3::OnScaleDown),
                                      M::HScroll(&CColorDiff3::OnHScroll),
                                      M::VScroll(&CColorDiff3::OnVScroll),
                                      M::ClickedRange(1045, 1045, &CColorDiff3::OnToggle),
                                      M::ClickedRange(1047, 1047, &CColorDiff3::OnToggle),
                                      M::ClickedRange(1059, 1059, &CColorDiff3::OnToggle),
                                      M::ClickedRange(1061, 1061, &CColorDiff3::OnToggle),
                                      M::ClickedRange(1063, 1063, &CColorDiff3::OnToggle),
                                      M::ClickedRange(1065, 1065, &CColorDiff3::OnToggle),
                                      M::ClickedRange(kButtonTri, kButtonLb, &CColorDiff3::OnView),
                                      M::Clicked(kVariantButton, &CColorDiff3::OnPrevious),
                                      M::Clicked(kImageButton, &CColorDiff3::OnNext),
                                      M::ClickedRange(1049, 1049, &CColorDiff3::OnColourSpace),
                                      M::ClickedRange(1057, 1057, &CColorDiff3::OnColourSpace),
                                      M::ClickedRange(1067, 1067, &CColorDiff3::OnColourSpace),
                                      M::ClickedRange(1069, 1069, &CColorDiff3::OnColourSpace),
                                      M::ClickedRange(1071, 1071, &CColorDiff3::OnColourSpace),
                                      M::ClickedRange(1082, 1082, &CColorDiff3::OnColourSpace),
                                      M::ClickedRange(1072, 1072, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1074, 1074, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1076, 1076, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1078, 1078, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1080, 1080, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1091, 1091, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1095, 1095, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(1097, 1097, &CColorDiff3::OnPageSize),
                                      M::ClickedRange(kTrendAngleMode, kTrendAngleMode, &CColorDiff3::OnListMode),
                                      M::ClickedRange(kTrendSetMode, kTrendSetMode, &CColorDiff3::OnListMode),
                                      M::Clicked(kTrendReadData, &CColorDiff3::OnReadData),
                                      M::ClickedRange(kTrendSetStandard, kTrendSetStandard, &CColorDiff3::OnPick),
                                      M::ClickedRange(kTrendSetCompare, kTrendSetCompare, &CColorDiff3::OnPick),
                                      M::Clicked(kTrendTolerance, &CColorDiff3::OnTolerance),
                                      M::Clicked(kTrendMeasure, &CColorDiff3::OnMeasure),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CColorDiff3::OnLButtonDown),
                                      M::Clicked(kTrendPrintOut, &CColorDiff3::OnPrintOut),
                                      M::Mouse(ui::WM_LBUTTONUP, &CColorDiff3::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CColorDiff3::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CColorDiff3::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CColorDiff3::OnMouseMove),
                                      M::MouseWheel(&CColorDiff3::OnMouseWheel),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CColorDiff3::OnLButtonDblClk),
                                      M::Message(graphs::kViewRedrawMessage, &CColorDiff3::OnViewChanged),
                                      M::CopyData(&CColorDiff3::OnCopyData),
                                      M::Destroy(&CColorDiff3::OnDestroy),
                                      M::Clicked(kTrendShowAll, &CColorDiff3::OnShowAll),
                                  });
  return &map;
}

int RunColourDifferenceTrend(int source) {
  // Stored before the dialog runs, because OnInitDialog reads the source from this global rather
  // than from an argument. DoModal returns when the viewer closes, so the report number below is
  // set after its last redraw.
  core::ColorDiff3Source = source;
  CColorDiff3 viewer;
  const int result = viewer.DoModal();
  // The formula print-out must not print this viewer's layout from stale tables.
  core::ReportType = core::kFormulaReport;
  return result;
}

}  // namespace gui::colordiff
