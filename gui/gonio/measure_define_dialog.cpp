/*
 * Runs the modal editor for the goniometer's measuring geometries, whose rows of four angles are
 * held twice, in the Normal and in the RUDU system. Opening copies the settings block into a
 * global editor state and converts each filled row to the other system; OK checks the wavelength
 * ranges, copies the state back and writes the settings file. Working copies of the current row
 * stand between tables and screen: sliders change only these until they are applied, while a typed
 * cell enters the tables at once. Handlers change the state first, then refresh the counts, list,
 * lamps or plot that depend on it.
 */
#include "gui/gonio/measure_define_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/colour/illuminant_file.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_define_state.h"
#include "gui/gonio/file_choice.h"
#include "gui/gonio/geometry_plots.h"
#include "gui/gonio/open.h"
#include "gui/primarydata/scroll_steps.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "instruments/gonio/measure_definition_csv.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

namespace {

// The position in this array is also the index into the editor's Ranges and into ranges_: 0 to 2
// are start, end and interval of the measurement, 3 to 5 those of the CCM. OnOK and OnInitDialog
// split the six values at index 3, so the order must not change.
constexpr int kRangeIds[6] = {md::kMeasureStart, md::kMeasureEnd, md::kMeasureInterval,
                              md::kCcmStart,     md::kCcmEnd,     md::kCcmInterval};
// Same order as the counters n[0] to n[4] in CountUsage; counts_ is matched to these controls by
// index alone.
constexpr int kCountIds[5] = {md::kCountMeasure, md::kCountBase, md::kCountRef, md::kCountActive, md::kCountError};
constexpr std::uint32_t kCellStyle = ui::ES_CENTER | ui::WS_BORDER | ui::WS_TABSTOP;
// The left half stands below a two-line column header and the usage labels above the list.
constexpr int kHeaderDrop = 9;

// Builds the control list and the dialog template once, on the first call, and returns the same
// object afterwards. Later code finds controls by id, so positions may be moved freely, except
// that the usage labels have to follow the list's columns.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    c.push_back({md::kColumnHeader, ControlKind::kFrame, "", 8, 4, 208, 20});
    // The edits are made row by row, four to a row, so with the usual tab order the focus runs
    // across a row before it drops to the next one.
    for (int r = 0; r < md::kPageRows; ++r)
      for (int col = 0; col < 4; ++col)
        c.push_back({md::CellId(col, r), ControlKind::kEdit, "", 8 + 52 * col, 17 + 12 * r, 48, 11, kCellStyle});
    const ui::ControlTemplate rest[] = {
        {md::kTableBar, ControlKind::kScrollBar, "", 214, 17, 9, 240, ui::SBS_VERT},
        {md::kFlagList, ControlKind::kFrame, "", 228, 17, 180, 240, 0, ui::WS_EX_STATICEDGE},
        {-1, ControlKind::kStatic, "Measure", 228, 262, 30, 9},
        {md::kCountMeasure, ControlKind::kStatic, "", 260, 262, 16, 9},
        {-1, ControlKind::kStatic, "Base", 280, 262, 20, 9},
        {md::kCountBase, ControlKind::kStatic, "", 300, 262, 16, 9},
        {-1, ControlKind::kStatic, "Ref. Gr.", 318, 262, 28, 9},
        {md::kCountRef, ControlKind::kStatic, "", 348, 262, 16, 9},
        {-1, ControlKind::kStatic, "Active", 228, 273, 30, 9},
        {md::kCountActive, ControlKind::kStatic, "", 260, 273, 16, 9},
        {-1, ControlKind::kStatic, "Error", 280, 273, 20, 9},
        {md::kCountError, ControlKind::kStatic, "", 300, 273, 16, 9},
        {md::kPrev, ControlKind::kButton, "PREV", 8, 262, 40, 14, ui::WS_TABSTOP},
        {md::kNext, ControlKind::kButton, "NEXT", 52, 262, 40, 14, ui::WS_TABSTOP},
        {-1, ControlKind::kGroupBox, "Input Mode (Coordinate Setting)", 8, 280, 120, 28},
        {md::kInputNormalLamp, ControlKind::kFrame, "", 14, 292, 5, 11},
        {md::kInputNormal, ControlKind::kButton, "Normal", 20, 292, 44, 11},
        {md::kInputRuduLamp, ControlKind::kFrame, "", 68, 292, 5, 11},
        {md::kInputRudu, ControlKind::kButton, "RUDU", 74, 292, 44, 11},
        {-1, ControlKind::kStatic, "Measure Wave Length START", 131, 282, 108, 9},
        {md::kMeasureStart, ControlKind::kEdit, "", 240, 281, 24, 11, kCellStyle},
        {-1, ControlKind::kStatic, "nm", 265, 282, 10, 9},
        {-1, ControlKind::kStatic, "Measure Wave Length END", 131, 294, 108, 9},
        {md::kMeasureEnd, ControlKind::kEdit, "", 240, 293, 24, 11, kCellStyle},
        {-1, ControlKind::kStatic, "nm", 265, 294, 10, 9},
        {-1, ControlKind::kStatic, "Measure Wave Length INTERVAL", 131, 306, 108, 9},
        {md::kMeasureInterval, ControlKind::kEdit, "", 240, 305, 24, 11, kCellStyle},
        {-1, ControlKind::kStatic, "nm", 265, 306, 10, 9},
        {-1, ControlKind::kStatic, "CCM Wave Length START", 277, 282, 99, 9},
        {md::kCcmStart, ControlKind::kEdit, "", 377, 281, 24, 11, kCellStyle},
        {-1, ControlKind::kStatic, "nm", 402, 282, 10, 9},
        {-1, ControlKind::kStatic, "CCM Wave Length END", 277, 294, 99, 9},
        {md::kCcmEnd, ControlKind::kEdit, "", 377, 293, 24, 11, kCellStyle},
        {-1, ControlKind::kStatic, "nm", 402, 294, 10, 9},
        {-1, ControlKind::kStatic, "CCM Wave Length INTERVAL", 277, 306, 99, 9},
        {md::kCcmInterval, ControlKind::kEdit, "", 377, 305, 24, 11, kCellStyle},
        {-1, ControlKind::kStatic, "nm", 402, 306, 10, 9},
        {md::kModel, ControlKind::kComboBox, "", 8, 314, 120, 60, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
        {md::kAllClear, ControlKind::kButton, "All Clear", 140, 322, 60, 14, ui::WS_TABSTOP},
        {md::kImport, ControlKind::kButton, "Import CSV File", 204, 322, 70, 14, ui::WS_TABSTOP},
        {md::kExport, ControlKind::kButton, "Export CSV File", 278, 322, 70, 14, ui::WS_TABSTOP},
        {ui::IDOK, ControlKind::kDefButton, "OK", 352, 322, 24, 14, ui::WS_TABSTOP},
        {ui::IDCANCEL, ControlKind::kButton, "Return", 378, 322, 30, 14, ui::WS_TABSTOP},
        // The geometry plot and its view, right of the table.
        {md::kPlot, ControlKind::kFrame, "", 414, 6, 250, 206, ui::SS_BLACKFRAME},
        {md::kTri, ControlKind::kOwnerDrawButton, "TRI", 414, 216, 22, 20, ui::WS_TABSTOP},
        {md::kAb, ControlKind::kOwnerDrawButton, "AB", 438, 216, 22, 20, ui::WS_TABSTOP},
        {md::kLa, ControlKind::kOwnerDrawButton, "LA", 462, 216, 22, 20, ui::WS_TABSTOP},
        {md::kLb, ControlKind::kOwnerDrawButton, "LB", 486, 216, 22, 20, ui::WS_TABSTOP},
        {md::kTurnBar, ControlKind::kScrollBar, "", 414, 240, 94, 9},
        {md::kZoomBar, ControlKind::kScrollBar, "", 414, 251, 94, 9},
        {md::kTiltBar, ControlKind::kScrollBar, "", 510, 216, 9, 44, ui::SBS_VERT},
        {md::kDispAllLamp, ControlKind::kFrame, "", 526, 218, 5, 11},
        {md::kDispAll, ControlKind::kButton, "Disp All", 532, 218, 40, 11},
        {md::kEachLamp, ControlKind::kFrame, "", 576, 218, 5, 11},
        {md::kEach, ControlKind::kButton, "Each", 582, 218, 40, 11},
        {md::kPlotNormalLamp, ControlKind::kFrame, "", 526, 232, 5, 11},
        {md::kPlotNormal, ControlKind::kButton, "Normal", 532, 232, 40, 11},
        {md::kPlotRuduLamp, ControlKind::kFrame, "", 576, 232, 5, 11},
        {md::kPlotRudu, ControlKind::kButton, "RUDU", 582, 232, 40, 11},
        {md::kReflectionLamp, ControlKind::kFrame, "", 526, 246, 5, 11},
        {md::kReflection, ControlKind::kButton, "Reflection", 532, 246, 40, 11},
        {md::kTransmissionLamp, ControlKind::kFrame, "", 576, 246, 5, 11},
        {md::kTransmission, ControlKind::kButton, "Transmission", 582, 246, 44, 11},
        {md::kAngleNames, ControlKind::kFrame, "", 414, 264, 50, 58},
        {md::kSliders[0], ControlKind::kScrollBar, "", 468, 266, 150, 9},
        {md::kSliders[1], ControlKind::kScrollBar, "", 468, 278, 150, 9},
        {md::kSliders[2], ControlKind::kScrollBar, "", 468, 290, 150, 9},
        {md::kSliders[3], ControlKind::kScrollBar, "", 468, 302, 150, 9},
        {md::kAngleValues, ControlKind::kFrame, "", 622, 264, 42, 58},
        {md::kApply, ControlKind::kButton, "Apply", 468, 320, 40, 14, ui::WS_TABSTOP},
        {md::kReset, ControlKind::kButton, "Reset", 512, 320, 40, 14, ui::WS_TABSTOP},
    };
    c.insert(c.end(), std::begin(rest), std::end(rest));
    // Moves down what lies left of the plot, which starts at x = 414, and below the column header
    // at y = 4. A cell of the first row goes from y = 17 to 26. The usage labels are added after
    // this loop and so keep their y of 15, in the gap this opens.
    for (auto& t : c)
      if (t.x < 414 && t.y >= 17) t.y += kHeaderDrop;
    // The usage labels stand over the list's columns (its layout: FlagListCells).
    static const char* const kUsage[5] = {"Measure", "Base", "Ref. Gr.", "Active", "Error"};
    // Repeats the column arithmetic of FlagListCells for the list's width of 180 units: 180 / 31
    // is 5 and 900 / 31 is 29, so "Measure" stands at 228 + 5 + 29 = 262 and the next label 29
    // further on. A change to one layout needs the same change in the other.
    for (int j = 0; j < 5; ++j)
      c.push_back(
          {-1, ControlKind::kStatic, kUsage[j], 228 + 180 / 31 + (j + 1) * (180 * 5 / 31), 15, 29, 9, ui::SS_CENTER});
    return c;
  }();
  // Sized to the hand-made layout above, not to the 758 x 507 of the older editor: a frame that
  // large around these controls would only add empty margins.
  static const ui::DialogTemplate t{kMeasureDefineDialogId,
                                    "Measure Define",
                                    668,
                                    342 + kHeaderDrop,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

core::MeasureDefineEditorState& Editor() { return core::MeasureDefineEditor; }

// Four exact zeros mark an unused row; there is no separate flag for it. A row with even one
// non-zero angle counts as filled.
bool RowEmpty(const float table[4][core::kEditorRows], int i) {
  return table[0][i] == 0 && table[1][i] == 0 && table[2][i] == 0 && table[3][i] == 0;
}

// Converts row i from the table of the input system to the other one: direction 0 reads NormTable
// and yields RUDU angles, 1 does the reverse. The returned status is 0 for a row without error.
// With store false the tables stay untouched and only the status is of use.
int ConvertRow(int direction, int i, bool store = true) {
  auto& e = Editor();
  float in[4], out[4];
  for (int k = 0; k < 4; ++k) {
    in[k] = direction == 0 ? e.NormTable[k][i] : e.RuduTable[k][i];
    // The output starts from the angles already stored, so an element the conversion leaves alone
    // is written back with its old value and not with an uninitialised one.
    out[k] = direction == 0 ? e.RuduTable[k][i] : e.NormTable[k][i];
  }
  const int status = core::ConvertGonioAngles(direction, in, out);
  if (store)
    for (int k = 0; k < 4; ++k) (direction == 0 ? e.RuduTable : e.NormTable)[k][i] = out[k];
  return status;
}

}  // namespace

// Column 0 has its own block of ids and the other three share an interleaved one: row 0 gives
// 1823, 1001, 1002, 1003 and row 19 gives 1842, 1058, 1059, 1060. The ranges in GetMessageMap are
// these limits written out, so ids and map have to change together.
int md::CellId(int column, int row) { return column == 0 ? 1823 + row : 1000 + column + 3 * row; }

// Divides the width into 31 parts, the first six for the margin and row number, then five columns
// of four parts with a gap of one after each. The height has 61 parts: a gap of one before each
// row of two. For 310 by 610 pixels, column 0 spans 60 to 100, column 1 spans 110 to 150, and row
// 1 spans 40 to 60. Drawing and hit testing both use this layout, so a click meets the square that
// is seen.
FlagListLayout FlagListCells(int width, int height) {
  FlagListLayout l;
  const int cell = 4 * width / 31, gap = width / 31, line = 2 * height / 61;
  for (int j = 0; j < 5; ++j) {
    l.column[j][0] = gap + (j + 1) * (cell + gap);
    l.column[j][1] = l.column[j][0] + cell;
  }
  for (int i = 0; i < md::kPageRows; ++i) {
    l.row[i][0] = height * (3 * i + 1) / 61;
    l.row[i][1] = l.row[i][0] + line;
  }
  return l;
}

// Both edges of a cell count as inside, and the first match wins. Only columns 0 to 3 are
// searched: the fifth, Error, shows a computed status and cannot be clicked. A point in a gap
// gives the default hit, even when one of its two coordinates matched.
FlagHit FlagListHit(const FlagListLayout& l, int x, int y) {
  FlagHit hit;
  for (int c = 0; c < 4 && hit.column < 0; ++c)
    if (l.column[c][0] <= x && x <= l.column[c][1]) hit.column = c;
  for (int r = 0; r < md::kPageRows && hit.row < 0; ++r)
    if (l.row[r][0] <= y && y <= l.row[r][1]) hit.row = r;
  if (hit.column < 0 || hit.row < 0) return {};
  return hit;
}

// A usage code is 0 for a row that is not measured, otherwise 1 plus three bits: 1 for Base, 2 for
// Ref. Gr., 4 for Active. Clicking Ref. Gr. on code 2 gives ((2 - 1) ^ 2) + 1 = 4, and clicking it
// again gives 2.
int ToggledUsage(int code, int column) {
  // Switching Measure off drops the three other flags as well: code 8 becomes 0, and the next
  // click brings back plain 1.
  if (column == 0) return code == 0 ? 1 : 0;
  // The other flags exist only on a measured row, so a click on them with code 0 changes nothing.
  if (code < 1 || code > 8 || column < 1 || column > 3) return code;
  return ((code - 1) ^ (1 << (column - 1))) + 1;
}

// Returns the reason for refusing a range, or an empty text when it is acceptable. The first test
// also keeps the division below away from a zero interval, so the order of the two tests matters.
std::string RangeRefusal(int start, int end, int interval) {
  if (interval <= 0 || start >= end || (end - start) % interval != 0)
    return "The wavelength range needs whole positive steps from its start to its end.";
  // Both ends count as bands: 380 to 720 in steps of 10 is 34 steps and 35 bands, the most
  // allowed, while 380 to 730 is refused.
  if ((end - start) / interval + 1 > 35) return "The wavelength range has more than 35 bands.";
  return {};
}

CZQMesdef::CZQMesdef(ui::Window parent) : Dialog(Template(), parent) {}

// Moves all cell, range and count texts in one go. Every UpdateData(false) therefore rewrites the
// whole page from the strings, so a handler must have its strings up to date before calling it.
void CZQMesdef::DoDataExchange(ui::DataExchange& dx) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < md::kPageRows; ++r) ui::DDX_Text(dx, md::CellId(c, r), cells_[c][r]);
  for (int i = 0; i < 6; ++i) ui::DDX_Text(dx, kRangeIds[i], ranges_[i]);
  for (int i = 0; i < 5; ++i) ui::DDX_Text(dx, kCountIds[i], counts_[i]);
}

bool CZQMesdef::OnInitDialog() {
  Dialog::OnInitDialog();
  auto& e = Editor();
  const std::int32_t previous_input = e.InputCoordinateSystem;
  // The editor state is global and outlives the dialog. Clearing it keeps rows from an earlier
  // opening out of the rows that the settings leave empty; the input system is carried across by
  // hand.
  std::memset(&e, 0, sizeof e);
  e.InputCoordinateSystem = previous_input;
  core::AccessSettingsFile(core::kSettingsReadData);
  const auto& b = core::SettingsBlock;
  core::CurrentGeometryCoordinates = b.GeometryCoordinateSetting;
  // Any non-zero setting is taken as RUDU, which gives a mode of exactly 0 or 1 for the table
  // choice and the conversion direction.
  const int mode = core::CurrentGeometryCoordinates != 0 ? 1 : 0;
  const auto& w = b.WorkingGeometry;
  for (int i = 0; i < core::kEditorRows; ++i) {
    const float row[4] = {w.IncidenceTheta[i], w.IncidencePhi[i], w.DetectionTheta[i], w.DetectionPhi[i]};
    if (row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0) continue;
    // The settings hold the angles in one system only. They go into that system's table first,
    // because ConvertRow below reads them from there to fill the other.
    for (int k = 0; k < 4; ++k) (mode == 0 ? e.NormTable : e.RuduTable)[k][i] = row[k];
    e.Usage[i] = b.GeometryKinds[i];
    e.ConversionStatus[i] = ConvertRow(mode, i);
    // An empty definition keeps the input and plot choices of the last opening.
    e.InputCoordinateSystem = mode;
    core::GeometryPlotCoordinates = mode;
    core::GeometryPlotShowMode = 1;
  }
  for (int k = 0; k < 3; ++k) {
    e.Ranges[k] = b.WavelengthRange[k];
    e.Ranges[3 + k] = b.DataWavelengthRange[k];
  }
  page_top_ = current_row_ = 0;
  // One ScrollInfo serves all the bars, so a field not set again keeps its last value: the turn,
  // tilt and zoom bars rely on the nMin of 0 given here. The sliders change it and therefore come
  // last.
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = core::kEditorRows - 1;
  info.nPage = md::kPageRows;
  info.nPos = 0;
  GetDlgItem<ui::ScrollBar>(md::kTableBar).SetScrollInfo(info);
  auto box = GetDlgItem<ui::ComboBox>(md::kModel);
  // The position of a name in the list is the stored model setting: it is selected by that number
  // here and saved by it in OnModelChange. Reordering the names would change the meaning of saved
  // settings.
  for (const char* m : {"DIZ-2B/RUDU-4", "DIZ-1B/RUDU-3B", "DIZ Off-Line"}) box.InsertString(-1, m);
  box.SetCurSel(b.GonioModelSetting);
  for (int id : {md::kTurnBar, md::kTiltBar}) {
    info.nMax = 720, info.nPage = 5, info.nPos = 360;
    GetDlgItem<ui::ScrollBar>(id).SetScrollInfo(info);
  }
  info.nMax = 400, info.nPage = 5, info.nPos = 100;
  GetDlgItem<ui::ScrollBar>(md::kZoomBar).SetScrollInfo(info);
  for (int id : md::kSliders) {
    // Tenths of a degree, -180.0 to 180.0. A Windows scroll bar lets its thumb go no further than
    // nMax - nPage + 1, here 1810 - 10 + 1 = 1801, so the extra 10 are what makes 1800 reachable.
    info.nMin = -1800, info.nMax = 1810, info.nPage = 10, info.nPos = 0;
    GetDlgItem<ui::ScrollBar>(id).SetScrollInfo(info);
  }
  graphs::EnsureViewButtonPictures();
  for (int id = md::kTri; id <= md::kLb; ++id) GetDlgItem<ui::Button>(id).AutoLoad();
  // The popup has to exist before the mouse control, which is built on a reference to it, and
  // before the first plot drawing, which draws the popup's axes too.
  popup_ = std::make_unique<graphs::C3DSettingDialog>(this);
  popup_->CreatePopup();
  popup_->SetOwnerKind(1);
  mouse_ = std::make_unique<graphs::View3DMouseControl>(*this, *popup_);
  mouse_->SetOwnerBars(GetDlgItem<ui::ScrollBar>(md::kTurnBar), GetDlgItem<ui::ScrollBar>(md::kTiltBar),
                       GetDlgItem<ui::ScrollBar>(md::kZoomBar));
  // Sets the bars to positions such as 375, so it has to follow the SetScrollInfo calls that give
  // them their ranges.
  ApplyViewPreset(0);
  CountUsage();
  LoadCurrentRow();
  ShowPage();
  panel_background_painted_ = 0;
  return true;
}

// Refreshes the working copies from both tables and redraws what shows them. Slider changes that
// were not applied are lost here; that is how OnReset undoes them, and it also happens whenever
// another row becomes current.
void CZQMesdef::LoadCurrentRow() {
  const auto& e = Editor();
  for (int k = 0; k < 4; ++k) {
    current_norm_[k] = e.NormTable[k][current_row_];
    current_rudu_[k] = e.RuduTable[k][current_row_];
  }
  current_status_ = e.ConversionStatus[current_row_];
  SetSliders();
  RedrawGeometryPlot();
  DrawValuePanels();
}

// Positions are whole tenths of a degree, cut toward zero: 12.35 degrees puts the slider at 123.
// The working copy itself keeps the finer value until the slider is moved.
void CZQMesdef::SetSliders() {
  const bool normal = Editor().InputCoordinateSystem == 0;
  for (int k = 0; k < 4; ++k)
    GetDlgItem<ui::ScrollBar>(md::kSliders[k])
        .SetScrollPos(static_cast<int>(10 * (normal ? current_norm_[k] : current_rudu_[k])), true);
}

// Draws the column header, the angle names and the values of the working copies straight into
// their frames. The values are shown to a tenth, against hundredths in the table, and include
// slider moves that have not been applied.
void CZQMesdef::DrawValuePanels() {
  const int mode = Editor().InputCoordinateSystem;
  // Two 32-byte lines whose blanks place each name over its column; \xCE\xB8 is theta, \xCF\x86 phi.
  static const char* const kHeader[2][2] = {
      {"    Illuminant       Receave    ", "    \xCE\xB8      \xCF\x86      \xCE\xB8      \xCF\x86  "},
      {"   ILMNT    RCV     TLT     RTT ", "    \xCE\xB8      \xCE\xB8      \xCE\xB8      \xCF\x86  "}};
  static const char* const kNames[2][4] = {{"ILMNT \xCE\xB8", "ILMNT \xCF\x86", "RCV   \xCE\xB8", "RCV   \xCF\x86"},
                                           {"ILMNT \xCE\xB8", "RCV   \xCE\xB8", "TLT   \xCE\xB8", "RTT   \xCF\x86"}};
  const gfx::Color grey = gfx::RGB(60, 60, 60), black = gfx::RGB(0, 0, 0);
  for (int panel : {md::kColumnHeader, md::kAngleNames, md::kAngleValues}) {
    ui::Window w = GetDlgItem(panel);
    auto dc = w.GetDC();
    if (!dc) continue;
    const gfx::Color back = panel == md::kAngleValues ? black : grey;
    // Once a paint: the texts are opaque and of fixed width, so a later call covers the old
    // ones in place.
    if (panel_background_painted_ == 0) dc->FillSolidRect(w.GetClientRect(), back);
    // Any other mode has no names in the two-entry tables above, so only the background would be
    // painted.
    if (mode != 0 && mode != 1) continue;
    dc->SelectFont(
        gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(back);
    dc->SetTextColor(panel == md::kAngleValues ? gfx::RGB(200, 200, 0) : gfx::RGB(255, 255, 255));
    if (panel == md::kColumnHeader) {
      dc->TextOut(0, 2, kHeader[mode][0]);
      dc->TextOut(0, 15, kHeader[mode][1]);
      continue;
    }
    const float* values = mode == 0 ? current_norm_ : current_rudu_;
    for (int k = 0; k < 4; ++k)
      dc->TextOut(
          10, 10 + 20 * k,
          panel == md::kAngleNames ? std::string(kNames[mode][k]) : Format("%6.1f", static_cast<double>(values[k])));
  }
  panel_background_painted_ = 1;
}

// Writes both systems and the status together, so the two tables keep describing the same
// geometry. No conversion is needed, because the slider handler has already converted the working
// copies.
void CZQMesdef::OnApply() {
  auto& e = Editor();
  for (int k = 0; k < 4; ++k) {
    e.NormTable[k][current_row_] = current_norm_[k];
    e.RuduTable[k][current_row_] = current_rudu_[k];
  }
  e.ConversionStatus[current_row_] = current_status_;
  CountUsage();
  DrawLamps();
  RedrawGeometryPlot();
  ShowPage();
  DrawValuePanels();
}

void CZQMesdef::OnReset() {
  LoadCurrentRow();
  DrawLamps();
  ShowPage();
}

// Fills the visible cells from the table of the current input system, then sends all strings to
// the controls. Rows past the end of the table, reachable because the page may start at the last
// row, are left blank.
void CZQMesdef::ShowPage() {
  const auto& e = Editor();
  const auto& table = e.InputCoordinateSystem == 0 ? e.NormTable : e.RuduTable;
  for (int r = 0; r < md::kPageRows; ++r) {
    const int i = page_top_ + r;
    for (int c = 0; c < 4; ++c) cells_[c][r] = i < core::kEditorRows ? Format("%6.2f", table[c][i]) : std::string();
  }
  for (int k = 0; k < 6; ++k) ranges_[k] = Format("%3d", e.Ranges[k]);
  UpdateData(false);
  DrawFlagList();
}

// Reads the same bits as DrawFlagList, only written as lists of codes: code 3 (bits 2) counts for
// Measure and Ref. Gr., code 8 (bits 7) for all four. Errors are counted whatever the usage, so a
// row that is not measured can still add to them.
void CZQMesdef::CountUsage() {
  const auto& e = Editor();
  int n[5] = {};
  for (int i = 0; i < core::kEditorRows; ++i) {
    const int k = e.Usage[i];
    if (k >= 1 && k <= 8) {
      ++n[0];
      if (k % 2 == 0) ++n[1];
      if (k == 3 || k == 4 || k == 7 || k == 8) ++n[2];
      if (k >= 5) ++n[3];
    }
    if (e.ConversionStatus[i] != 0) ++n[4];
  }
  for (int i = 0; i < 5; ++i) counts_[i] = Format("%3d", n[i]);
  UpdateData(false);
}

void CZQMesdef::DrawFlagList() {
  ui::Window list = GetDlgItem(md::kFlagList);
  auto dc = list.GetDC();
  if (!dc) return;
  const ui::Rect r = list.GetClientRect();
  const FlagListLayout l = FlagListCells(r.right, r.bottom);
  dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  const auto& e = Editor();
  static constexpr gfx::Color kOn[4] = {gfx::RGB(50, 255, 50), gfx::RGB(50, 255, 255), gfx::RGB(255, 255, 50),
                                        gfx::RGB(50, 50, 255)};
  const gfx::Color off = gfx::RGB(50, 50, 50), yellow = gfx::RGB(255, 255, 0), black = gfx::RGB(0, 0, 0);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, yellow});
  dc->SetBkMode(gfx::OPAQUE);
  for (int row = 0; row < md::kPageRows; ++row) {
    const int i = page_top_ + row;
    const bool in_table = i < core::kEditorRows;
    const int top = l.row[row][0], bottom = l.row[row][1];
    // The frame reaches 4 pixels above and 3 below the current row. When scrolling has moved that
    // row off the page, no row matches and none is marked.
    if (i == current_row_) {
      const gfx::Point frame[5] = {
          {8, top - 4}, {r.right - 8, top - 4}, {r.right - 8, bottom + 3}, {8, bottom + 3}, {8, top - 4}};
      dc->Polyline(frame);
    }
    dc->SetBkColor(i == current_row_ ? yellow : black);
    dc->SetTextColor(i == current_row_ ? black : yellow);
    dc->TextOut(10, top - 2, Format("%5d:", i + 1));
    const int k = in_table ? e.Usage[i] : 0;
    const bool measured = k >= 1 && k <= 8;
    // For code 6 the bits are 5, so Measure, Base and Active light up and Ref. Gr. stays grey. A
    // code outside 1 to 8 lights none.
    const bool flags[4] = {measured, measured && ((k - 1) & 1) != 0, measured && ((k - 1) & 2) != 0,
                           measured && ((k - 1) & 4) != 0};
    for (int c = 0; c < 4; ++c)
      dc->FillSolidRect(ui::Rect{l.column[c][0], top, l.column[c][1], bottom}, !in_table  ? black
                                                                               : flags[c] ? kOn[c]
                                                                                          : off);
    if (in_table && e.ConversionStatus[i] != 0)
      dc->FillSolidRect(ui::Rect{l.column[4][0], top, l.column[4][1], bottom}, gfx::RGB(200, 0, 0));
  }
}

// Lamps come in pairs, each comparing one shared setting with 0 and with 1, so at most one of a
// pair is lit. Handlers that change such a setting call this afterwards, as the lamps hold no
// state of their own.
void CZQMesdef::DrawLamps() {
  const int mode = Editor().InputCoordinateSystem;
  const int show = core::GeometryPlotShowMode, plot = core::GeometryPlotCoordinates,
            optical = core::GeometryOpticalMode;
  for (auto [id, on] : {std::pair{md::kInputNormalLamp, mode == 0}, std::pair{md::kInputRuduLamp, mode == 1},
                        std::pair{md::kDispAllLamp, show == 0}, std::pair{md::kEachLamp, show == 1},
                        std::pair{md::kPlotNormalLamp, plot == 0}, std::pair{md::kPlotRuduLamp, plot == 1},
                        std::pair{md::kReflectionLamp, optical == 0}, std::pair{md::kTransmissionLamp, optical == 1}}) {
    ui::Window lamp = GetDlgItem(id);
    if (auto dc = lamp.GetDC()) dc->FillSolidRect(lamp.GetClientRect(), on ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

void CZQMesdef::OnPaint() {
  // Constructing the paint context marks the window as painted; without it Windows would keep
  // sending paint messages. The drawing itself goes through the controls' own contexts.
  ui::PaintDC dc(*this);
  // The panels may have been covered, so their backgrounds are filled once more by DrawValuePanels
  // below.
  panel_background_painted_ = 0;
  DrawFlagList();
  DrawLamps();
  RedrawGeometryPlot();
  DrawValuePanels();
}

// Draws from the working copies and not from the tables, so a slider move is seen before it is
// applied. The plot's coordinate system is a separate choice from the input system, which is why
// both sets of angles are passed on.
void CZQMesdef::RedrawGeometryPlot() {
  if (popup_) popup_->DrawViewAxes();
  ui::Window plot = GetDlgItem(md::kPlot);
  auto dc = plot.GetDC();
  if (!dc) return;
  GeometryPlotInput in;
  std::copy(std::begin(current_norm_), std::end(current_norm_), in.norm);
  std::copy(std::begin(current_rudu_), std::end(current_rudu_), in.rudu);
  in.status = current_status_;
  in.row = current_row_;
  in.show_mode = core::GeometryPlotShowMode;
  in.optical_mode = core::GeometryOpticalMode;
  const gfx::Rect client = plot.GetClientRect();
  if (core::GeometryPlotCoordinates == 0) {
    DrawNormalGeometryPlot(*dc, client, in);
  } else {
    DrawRuduGeometryPlot(*dc, client, in);
  }
}

// Replaces the whole view state and moves the bars along with it. An index outside 0 to 3 is
// clamped. The tilt bar stands at the angle plus 360, so 15 degrees is 375 and 90 degrees is 450;
// a zoom position of 100 means scale 1.
void CZQMesdef::ApplyViewPreset(int preset) {
  struct Preset {
    double first, third;
    int turn, tilt;
  };
  static constexpr Preset kPresets[4] = {{15, -15, 360, 375}, {90, 0, 495, 450}, {0, 90, 495, 360}, {0, 0, 405, 360}};
  const Preset& p = kPresets[std::clamp(preset, 0, 3)];
  core::View3DStateRecord& v = core::View3DState;
  v = {};
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.viewerDistance = 5000;
  v.tiltAngle = p.first;
  v.turnAngle = p.third;
  GetDlgItem<ui::ScrollBar>(md::kTurnBar).SetScrollPos(p.turn, true);
  GetDlgItem<ui::ScrollBar>(md::kTiltBar).SetScrollPos(p.tilt, true);
  GetDlgItem<ui::ScrollBar>(md::kZoomBar).SetScrollPos(100, true);
}

// The distance of the button's id from kTri is the preset index, so the four ids must stay
// consecutive and in the order of kPresets.
void CZQMesdef::OnViewPreset(int id) {
  ApplyViewPreset(id - md::kTri);
  RedrawGeometryPlot();
}

// One handler serves both button pairs; an id that belongs to neither changes nothing and ends at
// the comparison below. A new coordinate system resets the view to the first preset, while a
// change between Disp All and Each keeps the current view.
void CZQMesdef::OnPlotMode(int id) {
  int& show = core::GeometryPlotShowMode;
  int& coordinates = core::GeometryPlotCoordinates;
  const int before[2] = {show, coordinates};
  if (id == md::kDispAll || id == md::kEach) show = id == md::kEach ? 1 : 0;
  if (id == md::kPlotNormal || id == md::kPlotRudu) coordinates = id == md::kPlotRudu ? 1 : 0;
  if (before[0] == show && before[1] == coordinates) return;  // only a change acts
  if (before[1] != coordinates) ApplyViewPreset(0);
  DrawLamps();
  RedrawGeometryPlot();
}

// The new light path must be stored before the conversions, which are not given it as an argument.
// The current row is converted from its working copies, so unapplied slider moves survive the
// switch.
void CZQMesdef::OnOpticalMode(int id) {
  const int mode = id == md::kTransmission ? 1 : 0;
  if (core::GeometryOpticalMode == mode) return;
  core::GeometryOpticalMode = mode;
  DrawLamps();
  // The goniometer's limits differ by light path: every row is judged again, none is moved.
  current_status_ = Editor().InputCoordinateSystem == 0 ? core::ConvertGonioAngles(0, current_norm_, current_rudu_)
                                                        : core::ConvertGonioAngles(1, current_rudu_, current_norm_);
  RecomputeStatuses(false);
  CountUsage();
  RedrawGeometryPlot();
  ShowPage();
  DrawValuePanels();
}

// The point is taken relative to the plot picture before the size test: the picture does not
// stand at the dialog's origin, and the size test alone would answer for the table's corner.
bool CZQMesdef::InPlot(ui::Point pt) const {
  const ui::Window plot = GetDlgItem(md::kPlot);
  const ui::Rect r = plot.GetWindowRect();
  // Becomes the screen position of the dialog's client corner. With the plot's left edge at 900 on
  // the screen and the corner at 300, the plot starts at 600 in client terms, and a click at 650
  // is 50 pixels into it.
  ui::Point origin{0, 0};
  ClientToScreen(&origin);
  const int x = pt.x - (r.left - origin.x), y = pt.y - (r.top - origin.y);
  const gfx::Rect c = plot.GetClientRect();
  return x > 2 && x < c.right + 2 && y > 2 && y < c.bottom + 2;
}

// Serves the four angle sliders and the turn and zoom bars; the two vertical bars arrive in
// OnVScroll. Moving one slider converts the whole set of four angles, so the other system's copy
// and the status follow at once.
void CZQMesdef::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  for (int k = 0; k < 4; ++k) {
    if (md::kSliders[k] != id) continue;
    // Tenths of a degree; only the working copies move, the tables wait for "Apply".
    const int p =
        std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 10, -1800, 1800), -1800, 1800);
    bar.SetScrollPos(p);
    const bool normal = Editor().InputCoordinateSystem == 0;
    (normal ? current_norm_ : current_rudu_)[k] = p / 10.0f;
    current_status_ = normal ? core::ConvertGonioAngles(0, current_norm_, current_rudu_)
                             : core::ConvertGonioAngles(1, current_rudu_, current_norm_);
    RedrawGeometryPlot();
    DrawValuePanels();
    return;
  }
  if (id != md::kTurnBar && id != md::kZoomBar) return;
  const int last = id == md::kTurnBar ? 720 : 400;
  const int p = std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 5, 0, last), 0, last);
  // Nothing is redrawn when the position did not change, as when a bar is pushed against its end.
  if (p == bar.GetScrollPos()) return;
  bar.SetScrollPos(p);
  auto& v = core::View3DState;
  if (id == md::kTurnBar) {
    // Position 405 is a turn of 0 degrees, so the bar covers -405 to 315. For the zoom, 100 is
    // natural size and 400 four times that, equal on all three axes.
    v.turnAngle = p - 405;
  } else {
    v.scaleX = v.scaleY = v.scaleZ = p / 100.0;
  }
  RedrawGeometryPlot();
}

void CZQMesdef::OnMouseMove(unsigned, ui::Point pt) {
  if (mouse_ && mouse_->Move(pt)) RedrawGeometryPlot();
}

// A left release ends a left drag, and a right drag running beside it; a right drag alone
// goes on.
void CZQMesdef::OnLButtonUp(unsigned, ui::Point) {
  if (mouse_) mouse_->Release(true);
}

void CZQMesdef::OnRButtonDown(unsigned, ui::Point pt) {
  if (mouse_ && InPlot(pt)) mouse_->RightDown(pt);
}

void CZQMesdef::OnRButtonUp(unsigned, ui::Point) {
  // Not limited to the plot area, unlike the press: a drag that began in the plot has to end
  // wherever the button is let go.
  if (mouse_) mouse_->ButtonUp();
}

bool CZQMesdef::OnMouseWheel(unsigned, short delta, ui::Point pt) {
  // Client coordinates, as for the clicks: measured from the window rectangle the caption and
  // frame would shift the wheel's hot area off the plot by their height.
  ui::Point client = pt;
  ScreenToClient(&client);
  if (!mouse_ || !InPlot(client)) return false;
  mouse_->Wheel(delta, [](int p) { return graphs::PerspectiveDistanceNear(p); });
  RedrawGeometryPlot();
  return true;
}

// Double-clicking the plot shows the view popup, created when the dialog opened, with its left
// edge against the plot's right edge. Both rectangles are in screen coordinates, and the popup
// keeps its own size.
void CZQMesdef::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (!popup_ || !InPlot(pt)) return;
  const ui::Rect plot = GetDlgItem(md::kPlot).GetWindowRect();
  const ui::Rect pop = popup_->GetWindowRect();
  popup_->SetWindowPos(ui::ZOrder::kTopMost, plot.right, plot.top, pop.Width(), pop.Height(), ui::SWP_SHOWWINDOW);
  popup_->ShowWindow(ui::SW_SHOW);
}

// Takes three integers in the fixed order turn, tilt, zoom and moves the bars only. The view state
// is not changed here and nothing is redrawn; a redraw is asked for separately through
// OnViewRedraw.
bool CZQMesdef::OnCopyData(ui::Window, const ui::CopyData& data) {
  GetDlgItem<ui::ScrollBar>(md::kTurnBar).SetScrollPos(data.IntAt(0), true);
  GetDlgItem<ui::ScrollBar>(md::kTiltBar).SetScrollPos(data.IntAt(1), true);
  GetDlgItem<ui::ScrollBar>(md::kZoomBar).SetScrollPos(data.IntAt(2), true);
  return true;
}

std::intptr_t CZQMesdef::OnViewRedraw(std::uintptr_t, std::intptr_t lparam) {
  if (lparam == 1) RedrawGeometryPlot();
  return 1;
}

void CZQMesdef::OnDestroy() {
  // The mouse control was given a reference to the popup, so it is destroyed first. The popup's
  // window is then closed before its object is freed.
  mouse_.reset();
  if (popup_) {
    popup_->DestroyWindow();
    popup_.reset();
  }
}

// Entering a cell makes its row the current one and loads its stored angles, dropping slider moves
// that were not applied. Blank cells below the end of the table are ignored.
void CZQMesdef::OnCellSetFocus(int id) {
  for (int r = 0; r < md::kPageRows; ++r)
    for (int c = 0; c < 4; ++c)
      if (md::CellId(c, r) == id && page_top_ + r < core::kEditorRows) {
        current_row_ = page_top_ + r;
        LoadCurrentRow();
        DrawLamps();
        DrawFlagList();
      }
}

void CZQMesdef::OnCellKillFocus(int id) {
  int column = -1, row = -1;
  for (int r = 0; r < md::kPageRows; ++r)
    for (int c = 0; c < 4; ++c)
      if (md::CellId(c, r) == id) column = c, row = r;
  const int i = page_top_ + row;
  // An id that is no cell leaves column at -1 and returns here, before row is used as an index.
  if (column < 0 || i >= core::kEditorRows) return;
  // No number, or one the float cannot keep: refused, the angle stays.
  if (!ui::UpdateTypedMember(*this, cells_[column][row], ui::kAnyNumber.InFloat().Shown("%7.2f"))) return;
  auto& e = Editor();
  // Through a 32-bit float and "%7.2f": 12.355 becomes 12.35.
  const float typed = static_cast<float>(platform::text::LeadingDouble(cells_[column][row]));
  const std::string shown = Format("%7.2f", typed);
  // The value is read back from the text shown, so the table holds just what the user sees and not
  // digits hidden by rounding.
  const float value = static_cast<float>(platform::text::LeadingDouble(shown));
  cells_[column][row] = shown;
  const int direction = e.InputCoordinateSystem == 0 ? 0 : 1;
  // The row's own angles: a cell never mixes the angles of two rows.
  if (i != current_row_) {
    current_row_ = i;
    LoadCurrentRow();
  }
  float* in = direction == 0 ? current_norm_ : current_rudu_;
  float* out = direction == 0 ? current_rudu_ : current_norm_;
  (direction == 0 ? e.NormTable : e.RuduTable)[column][i] = value;
  in[column] = value;
  // The typed angle alone goes into the input table, but all four counterparts are rewritten,
  // since one angle can affect each of them in the other system. This happens even when the status
  // reports an error, which the Error column then shows.
  current_status_ = core::ConvertGonioAngles(direction, in, out);
  e.ConversionStatus[i] = current_status_;
  for (int k = 0; k < 4; ++k) (direction == 0 ? e.RuduTable : e.NormTable)[k][i] = out[k];
  UpdateData(false);
  CountUsage();  // the Error count follows the row's new status at once
  RedrawGeometryPlot();
  DrawFlagList();
  DrawValuePanels();
}

// Stores the number without judging the range as a whole. Start, end and interval are typed one
// after another, so a passing state may break the rules; OnOK checks them together.
void CZQMesdef::OnRangeKillFocus(int id) {
  const int edit = static_cast<int>(std::find(std::begin(kRangeIds), std::end(kRangeIds), id) - std::begin(kRangeIds));
  // A text that is no number, or none an int holds, is refused and the range stays.
  if (edit < 6 && !ui::UpdateTypedMember(*this, ranges_[edit], ui::kAnyNumber.InInt())) return;
  if (edit >= 6) UpdateData(true);
  for (int k = 0; k < 6; ++k)
    if (kRangeIds[k] == id) {
      Editor().Ranges[k] = platform::text::LeadingInt(ranges_[k]);
      ranges_[k] = Format("%d", Editor().Ranges[k]);
    }
  UpdateData(false);
}

void CZQMesdef::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() == md::kTiltBar) {
    const int p = std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 5, 0, 720), 0, 720);
    if (p == bar.GetScrollPos()) return;
    bar.SetScrollPos(p);
    // The middle of the bar, 360, is a tilt of 0, which gives -360 to 360 degrees.
    core::View3DState.tiltAngle = p - 360;
    RedrawGeometryPlot();
    return;
  }
  if (bar.GetDlgCtrlID() != md::kTableBar) return;
  int p = gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, md::kPageRows, 0, core::kEditorRows - 1);
  p = std::clamp(p, 0, core::kEditorRows - 1);
  // Compares with the page as well as with the bar, so the page is still redrawn if the two have
  // come apart. Scrolling leaves the current row as it is, even when it goes out of sight.
  if (p == bar.GetScrollPos() && p == page_top_) return;
  bar.SetScrollPos(p);
  page_top_ = p;
  ShowPage();
}

void CZQMesdef::OnLButtonDown(unsigned, ui::Point pt) {
  if (mouse_ && InPlot(pt)) {
    mouse_->LeftDown(pt);
    RedrawGeometryPlot();
  }
  ui::Window list = GetDlgItem(md::kFlagList);
  // The click arrives in the dialog's client coordinates and is carried over the screen into the
  // list's own, in which FlagListCells lays out its squares.
  ui::Point at = pt;
  ClientToScreen(&at);
  list.ScreenToClient(&at);
  const ui::Rect client = list.GetClientRect();
  const FlagHit hit = FlagListHit(FlagListCells(client.right, client.bottom), at.x, at.y);
  const int i = page_top_ + hit.row;
  if (hit.column < 0 || i >= core::kEditorRows) return;
  // Usage goes straight into the editor state without waiting for Apply, and the click does not
  // make the row current.
  Editor().Usage[i] = ToggledUsage(Editor().Usage[i], hit.column);
  CountUsage();
  RedrawGeometryPlot();
  DrawFlagList();
}

// Stops at the first row. When the row leaves the page at the top, the page moves up just enough
// to show it as its first line: with page and row both at 5, both become 4.
void CZQMesdef::OnPrev() {
  if (current_row_ == 0) return;
  --current_row_;
  if (current_row_ < page_top_) {
    page_top_ = current_row_;
    GetDlgItem<ui::ScrollBar>(md::kTableBar).SetScrollPos(page_top_);
  }
  LoadCurrentRow();
  ShowPage();
}

void CZQMesdef::OnNext() {
  if (current_row_ >= core::kEditorRows - 1) return;
  ++current_row_;
  if (current_row_ > page_top_ + md::kPageRows - 1) {
    // Keeps the new row as the last line of the page: going from index 19 to 20 with 20 rows shown
    // gives a page start of 20 - 19 = 1.
    page_top_ = current_row_ - (md::kPageRows - 1);
    GetDlgItem<ui::ScrollBar>(md::kTableBar).SetScrollPos(page_top_);
  }
  LoadCurrentRow();
  ShowPage();
}

// No angles are converted on a switch, because both tables are kept filled; the page merely shows
// the other one. The two variables must change together: the page and sliders follow the first,
// while OnOK and RecomputeStatuses pick their table by the second.
void CZQMesdef::OnInputNormal() {
  if (Editor().InputCoordinateSystem != 1) return;
  Editor().InputCoordinateSystem = 0;
  core::CurrentGeometryCoordinates = 0;
  DrawLamps();
  ShowPage();
  SetSliders();
  DrawValuePanels();
}

void CZQMesdef::OnInputRudu() {
  if (Editor().InputCoordinateSystem != 0) return;
  Editor().InputCoordinateSystem = 1;
  core::CurrentGeometryCoordinates = 1;
  DrawLamps();
  ShowPage();
  SetSliders();
  DrawValuePanels();
}

void CZQMesdef::OnModelChange() {
  const int m = GetDlgItem<ui::ComboBox>(md::kModel).GetCurSel();
  // Goes directly into the settings block and not into the editor state. A list without a
  // selection reports a negative index, which is ignored so that it never becomes the model.
  if (m >= 0) core::SettingsBlock.GonioModelSetting = static_cast<std::int16_t>(m);
}

void CZQMesdef::OnAllClear() {
  if (MessageBox("Are you sure Initialise ?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  // Clears the wavelength ranges along with the rows. OnOK then refuses, because an interval of 0
  // fails RangeRefusal, until new ranges are typed or imported. The stored settings are untouched
  // until OK succeeds.
  std::memset(&Editor(), 0, sizeof Editor());
  core::CurrentGeometryCoordinates = 0;
  LoadCurrentRow();
  CountUsage();
  DrawLamps();
  ShowPage();
}

// Judges all filled rows again from the table of the current system; empty rows end with status 0.
// With store true the other table is rewritten as well, as an import needs, and with false only
// the statuses change.
void CZQMesdef::RecomputeStatuses(bool store) {
  auto& e = Editor();
  const int mode = core::CurrentGeometryCoordinates != 0 ? 1 : 0;
  std::memset(e.ConversionStatus, 0, sizeof e.ConversionStatus);
  for (int i = 0; i < core::kEditorRows; ++i)
    if (!RowEmpty(mode == 0 ? e.NormTable : e.RuduTable, i)) e.ConversionStatus[i] = ConvertRow(mode, i, store);
}

void CZQMesdef::OnImport() {
  const auto path = ChooseDataFile(false, "csv");
  if (!path) return;
  // The first argument selects reading (0) or writing (1). The callback copies the editor's input
  // system to CurrentGeometryCoordinates, which RecomputeStatuses then uses to choose the table to
  // convert from.
  instruments::gonio::ReadWriteDefinitionCsv(
      0, *path, [] { core::CurrentGeometryCoordinates = core::MeasureDefineEditor.InputCoordinateSystem; });
  RecomputeStatuses(true);
  LoadCurrentRow();
  CountUsage();
  DrawLamps();
  ShowPage();
}

void CZQMesdef::OnExport() {
  const auto path = ChooseDataFile(true, "csv");
  if (path) instruments::gonio::ReadWriteDefinitionCsv(1, *path);
}

// Saves the tables, not the working copies, so slider moves without Apply are not kept. Both
// ranges are checked before the settings block is touched: a refusal leaves the block as it was
// and the dialog open.
void CZQMesdef::OnOK() {
  auto& e = Editor();
  // A range that would divide by zero or overrun the 35-band rows is never saved.
  for (int k = 0; k < 2; ++k) {
    const std::string why = RangeRefusal(e.Ranges[3 * k], e.Ranges[3 * k + 1], e.Ranges[3 * k + 2]);
    if (!why.empty()) {
      MessageBox(why, {}, platform::prompt::MB_OK);
      return;
    }
  }
  auto& b = core::SettingsBlock;
  const int mode = core::CurrentGeometryCoordinates != 0 ? 1 : 0;
  // Only the input system's table is stored, with GeometryCoordinateSetting telling which it was;
  // the next opening derives the other. In RUDU mode the four fields simply hold columns 0 to 3,
  // whatever their names say.
  const auto& table = mode == 0 ? e.NormTable : e.RuduTable;
  auto& w = b.WorkingGeometry;
  for (int i = 0; i < core::kEditorRows; ++i) {
    w.IncidenceTheta[i] = table[0][i];
    w.IncidencePhi[i] = table[1][i];
    w.DetectionTheta[i] = table[2][i];
    w.DetectionPhi[i] = table[3][i];
    b.GeometryKinds[i] = e.Usage[i];
  }
  for (int k = 0; k < 3; ++k) {
    b.WavelengthRange[k] = e.Ranges[k];
    b.DataWavelengthRange[k] = e.Ranges[3 + k];
  }
  b.GeometryCoordinateSetting = mode;
  // The off-line model is left out, so the axis step angles chosen earlier stay in force for it.
  if (b.GonioModelSetting != core::kGonioModelOffLine) instruments::gonio::SelectAxisStepAngles(b.GonioModelSetting);
  core::AccessSettingsFile(core::kSettingsWriteData);
  core::LoadUserIlluminants();
  EndDialog(ui::IDOK);
}

// The map is built once and refers to the base dialog's map for what it does not list. The numeric
// ranges cover 20 rows: 1823 to 1842 for the first column, 1001 to 1060 for the other three, and
// 1903 to 1908 for the six wavelength edits. More rows per page would need wider ranges, or the
// new cells would never report a focus change.
const ui::MessageMap* CZQMesdef::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMesdef>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::CommandRange(ui::Notify::kSetFocus, 1823, 1842, &CZQMesdef::OnCellSetFocus),
                                      M::CommandRange(ui::Notify::kSetFocus, 1001, 1060, &CZQMesdef::OnCellSetFocus),
                                      M::CommandRange(ui::Notify::kKillFocus, 1823, 1842, &CZQMesdef::OnCellKillFocus),
                                      M::CommandRange(ui::Notify::kKillFocus, 1001, 1060, &CZQMesdef::OnCellKillFocus),
                                      M::CommandRange(ui::Notify::kKillFocus, 1903, 1908, &CZQMesdef::OnRangeKillFocus),
                                      M::VScroll(&CZQMesdef::OnVScroll),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CZQMesdef::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQMesdef::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CZQMesdef::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CZQMesdef::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CZQMesdef::OnMouseMove),
                                      M::MouseWheel(&CZQMesdef::OnMouseWheel),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMesdef::OnLButtonDblClk),
                                      M::CopyData(&CZQMesdef::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CZQMesdef::OnViewRedraw),
                                      M::Destroy(&CZQMesdef::OnDestroy),
                                      M::HScroll(&CZQMesdef::OnHScroll),
                                      M::ClickedRange(md::kTri, md::kLb, &CZQMesdef::OnViewPreset),
                                      M::ClickedRange(md::kDispAll, md::kPlotRudu, &CZQMesdef::OnPlotMode),
                                      M::ClickedRange(md::kReflection, md::kTransmission, &CZQMesdef::OnOpticalMode),
                                      M::Clicked(md::kApply, &CZQMesdef::OnApply),
                                      M::Clicked(md::kReset, &CZQMesdef::OnReset),
                                      M::Clicked(md::kPrev, &CZQMesdef::OnPrev),
                                      M::Clicked(md::kNext, &CZQMesdef::OnNext),
                                      M::Clicked(md::kInputNormal, &CZQMesdef::OnInputNormal),
                                      M::Clicked(md::kInputRudu, &CZQMesdef::OnInputRudu),
                                      M::SelChange(md::kModel, &CZQMesdef::OnModelChange),
                                      M::Clicked(md::kAllClear, &CZQMesdef::OnAllClear),
                                      M::Clicked(md::kImport, &CZQMesdef::OnImport),
                                      M::Clicked(md::kExport, &CZQMesdef::OnExport),
                                      M::Paint(&CZQMesdef::OnPaint),
                                  });
  return &map;
}

// Blocks until the dialog closes and returns its result, IDOK after a successful save. The dialog
// object ends with the call, but the editor, plot and view states are global and remain.
int RunMeasureDefine() {
  CZQMesdef dlg;
  return dlg.DoModal();
}

}  // namespace gui::gonio
