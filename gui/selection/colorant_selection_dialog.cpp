/*
 * Runs the modal dialog in which colorants of four categories are chosen for the current work. Its
 * state is in the shared record behind S(), which OnInitDialog opens before other handlers read
 * it. A handler passes the click to a function that changes the selection, then repaints the
 * lists, charts or counters that depend on it. The lists show the coat layer being edited, while
 * the charts draw the states of layer 0. OK closes the dialog when the commit returns 0, and
 * Return hands the selection back first.
 */
#include "gui/selection/colorant_selection_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/maintenance/primary_completeness.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/recipe/colorant_selection.h"
#include "engine/texture/image_band_values.h"
#include "gui/colourtools/open.h"
#include "gui/common/explanation.h"
#include "gui/images/open.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/selection/colorant_list.h"
#include "gui/selection/detail_selection_dialog.h"
#include "gui/selection/open.h"
#include "gui/selection/selection_chart.h"
#include "gui/selection/selection_model.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::selection {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Per category: caption button, first cell, list panel, scroll bar, "*", Seq./Name/Color,
// Combination value, "<", ">", Detail, counters Select / Essntl / Total.
struct Column {
  int caption_button;
  const char* caption;
  int first_cell, list, bar, bulk, sort[3], value, down, up, detail, counters[3];
};
// The index here is the category number used for states, listOrder, pageStart, counts and the
// mixing loci, so the rows must not be reordered. Each category owns thirty consecutive cell ids
// from first_cell, for example 1041 to 1070 for the second. The message map repeats these ids as
// literal ranges and must be changed with them.
constexpr Column kColumns[4] = {
    {2381, "Absorption", 1011, 1131, 1170, 1147, {1596, 1597, 1598}, 1151, 1155, 1156, 1733, {1135, 1136, 1137}},
    {2382, "Metallic", 1041, 1132, 1171, 1148, {1599, 1600, 1601}, 1152, 1157, 1158, 1728, {1138, 1139, 1140}},
    {2383, "Pearl", 1071, 1133, 1172, 1149, {1602, 1603, 1604}, 1153, 1159, 1160, 1729, {1141, 1142, 1143}},
    {2384, "Flop", 1101, 1134, 1173, 1150, {1605, 1606, 1607}, 1154, 1161, 1162, 1732, {1144, 1145, 1146}},
};

constexpr int kAllClear = 1292, kManualMode = 1293, kAutoCapture = 1295, kVuvActive = 1297, kLimitedComponents = 1299,
              kCompleteCombination = 1306, kUpperCoat = 1302, kLowerCoat = 1304, kDataPallet = 1730, kDataDetail = 1731,
              kGamut = 1734, kOption = 2828;
// Lamps are plain frames that PaintLamps fills with a colour. Each is a control apart from its
// button, so hiding a button does not hide its lamp.
constexpr int kManualLamp = 1294, kCaptureLamp = 1296, kVuvLamp = 1298, kLimitedLamp = 1300, kCompleteLamp = 1307,
              kUpperLamp = 1303, kLowerLamp = 1305, kCoatCaption = 1301, kStrip = 1727;
constexpr int kAbsorptionChart = 1722, kFlopChart = 1723, kEffectChart = 1724, kFlopControlChart = 1725,
              kImageChart = 1726;

// A rectangle in the dialog's client coordinates, with all four edges inclusive, and the picture
// explaining what is drawn there.
struct Area {
  int left, top, right, bottom;
  const char* picture;
};
// These are fixed coordinates, not derived from the dialog units in BuildControls. Moving or
// resizing a chart there means adjusting its area here too.
constexpr Area kExplanationAreas[5] = {{3, 502, 260, 754, "COMPO-CCM-1.bmp"},
                                       {267, 502, 448, 754, "COMPO-CCM-2.bmp"},
                                       {455, 502, 638, 754, "COMPO-CCM-3.bmp"},
                                       {646, 502, 901, 754, "COMPO-CCM-4.bmp"},
                                       {911, 502, 1167, 754, "COMPO-CCM-5.bmp"}};

// Lays the dialog out in dialog units, from the id table where a control belongs to a category.
// The helper captions get id -1 because nothing addresses them later.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t tab = ui::WS_TABSTOP;
  for (int k = 0; k < 4; ++k) {
    const Column& col = kColumns[k];
    // Columns are 167 apart and end at x + 159 with the scroll bar, which leaves a gap of 8. The
    // third column, for example, starts at 5 + 334 = 339.
    const int x = 5 + 167 * k;  // the cells; the list stands right of them
    c.push_back({col.caption_button, ControlKind::kButton, col.caption, x, 2, 48, 12, tab});
    c.push_back({col.bulk, ControlKind::kButton, "*", x + 50, 2, 12, 12, tab});
    c.push_back({col.detail, ControlKind::kButton, "Detail", x + 64, 2, 30, 12, tab});
    c.push_back({-1, ControlKind::kStatic, "Combination", x + 96, 4, 42, 9});
    c.push_back({col.down, ControlKind::kButton, "<", x + 96, 15, 12, 12, tab});
    c.push_back({col.value, ControlKind::kStatic, "0", x + 110, 17, 14, 9, ui::SS_CENTER});
    c.push_back({col.up, ControlKind::kButton, ">", x + 126, 15, 12, 12, tab});
    const char* const keys[3] = {"Seq.", "Name", "Color"};
    for (int s = 0; s < 3; ++s) c.push_back({col.sort[s], ControlKind::kButton, keys[s], x + 30 * s, 15, 29, 12, tab});
    // Thirty cells of height 10 fill the same 300 units as the list frame beside them, so a cell
    // lines up with the row it selects. Changing the row height or kListRows has to keep the two
    // equal.
    for (int r = 0; r < kListRows; ++r)
      c.push_back({col.first_cell + r, ControlKind::kButton, "", x, 30 + 10 * r, 20, 10});
    c.push_back({col.list, ControlKind::kFrame, "", x + 20, 30, 130, 300, ui::SS_BLACKFRAME});
    c.push_back({col.bar, ControlKind::kScrollBar, "", x + 150, 30, 9, 300, ui::SBS_VERT});
  }
  c.push_back({kAbsorptionChart, ControlKind::kFrame, "", 0, 332, 150, 173, ui::SS_BLACKFRAME});
  c.push_back({kFlopChart, ControlKind::kFrame, "", 152, 332, 107, 173, ui::SS_BLACKFRAME});
  c.push_back({kImageChart, ControlKind::kFrame, "", 260, 332, 107, 173, ui::SS_BLACKFRAME});
  c.push_back({kEffectChart, ControlKind::kFrame, "", 368, 332, 150, 173, ui::SS_BLACKFRAME});
  c.push_back({kFlopControlChart, ControlKind::kFrame, "", 520, 332, 150, 173, ui::SS_BLACKFRAME});
  c.push_back({kStrip, ControlKind::kFrame, "", 672, 3, 55, 6, ui::SS_BLACKFRAME});

  // The counters: a row per category, columns Total, Select, Essntl.
  const char* const heads[3] = {"Total", "Select", "Essntl"};
  for (int h = 0; h < 3; ++h) c.push_back({-1, ControlKind::kStatic, heads[h], 702 + 18 * h, 12, 20, 9, ui::SS_CENTER});
  const char* const rows[4] = {"Absorption", "Metallic", "Pearl", "F.C.A."};
  for (int k = 0; k < 4; ++k) {
    const int y = 23 + 11 * k;
    c.push_back({-1, ControlKind::kStatic, rows[k], 671, y, 34, 9});
    // The counter ids are stored as Select, Essntl, Total but shown with Total first, so this maps
    // the screen column to the stored index.
    const int order[3] = {2, 0, 1};  // Total, Select, Essntl
    for (int h = 0; h < 3; ++h)
      c.push_back({kColumns[k].counters[order[h]], ControlKind::kStatic, "0", 705 + 18 * h, y, 14, 9, ui::SS_RIGHT});
  }
  struct Side {
    int button, lamp;
    const char* caption;
    int y;
  };
  // A lamp id of 0 marks a button without a lamp, and the loop below then creates no frame for it.
  const Side sides[] = {{kAllClear, 0, "All Clear", 72},
                        {kManualMode, kManualLamp, "Manual Mode", 92},
                        {kAutoCapture, kCaptureLamp, "Auto Capture", 116},
                        {kUpperCoat, kUpperLamp, "Upper Coat", 186},
                        {kLowerCoat, kLowerLamp, "Lower Coat", 210},
                        {kVuvActive, kVuvLamp, "VUV Active", 236},
                        {kLimitedComponents, kLimitedLamp, "Ltd. Cmpnt.", 260},
                        {kCompleteCombination, kCompleteLamp, "Complete Combination", 284}};
  for (const Side& s : sides) {
    if (s.lamp != 0) {
      const int width = s.lamp == kUpperLamp || s.lamp == kLowerLamp ? 9 : 7;
      c.push_back({s.lamp, ControlKind::kFrame, "", 672, s.y, width, 22, ui::SS_BLACKFRAME});
    }
    c.push_back({s.button, ControlKind::kButton, s.caption, 683, s.y, 72, 22, tab | ui::BS_MULTILINE});
  }
  c.push_back({kCoatCaption, ControlKind::kFrame, "", 671, 154, 83, 28, ui::SS_BLACKFRAME});
  c.push_back({kDataPallet, ControlKind::kButton, "Data Pallet", 683, 312, 72, 14, tab});
  c.push_back({kDataDetail, ControlKind::kButton, "Data Detail", 683, 328, 72, 14, tab});
  c.push_back({kGamut, ControlKind::kButton, "Gamut Simulation", 683, 344, 72, 14, tab});
  c.push_back({kOption, ControlKind::kButton, "Option", 683, 360, 72, 14, tab});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 683, 446, 72, 24, tab});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 683, 476, 72, 24, tab});
  return c;
}

// The controls and the template are static, so they are built once on first use and the returned
// reference stays valid for later dialogs.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kSelectDialogId,
                                    "ZQ Select",
                                    757,
                                    506,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

core::SelectionWorkRecord& S() { return core::SelectionWorkState; }

// The member pointer says which id of the column to compare, so one search serves the caption,
// bulk and detail buttons. It gives -1 when no category has the id, and callers must test that
// before indexing.
int CategoryOfId(int id, int Column::*field) {
  for (int k = 0; k < 4; ++k)
    if (kColumns[k].*field == id) return k;
  return -1;
}

// The first T[k], k in [first, last], with T[k - 1] < m <= T[k]; T[fallback] when none fits.
double StepScale(const double* t, int first, int last, int fallback, double m) {
  // The lower bound is strict, so m = 0 matches no step and takes the fallback. With the a*b*
  // steps, 18 gives 20 and 140 gives the fallback 125, which puts such a point at 140 * 200 / 125
  // = 224, beyond the frame's 200.
  for (int k = first; k <= last; ++k)
    if (t[k - 1] < m && m <= t[k]) return t[k];
  return t[fallback];
}

constexpr gfx::Color kCyan = gfx::RGB(0, 255, 255), kYellow = gfx::RGB(255, 255, 0), kGrey = gfx::RGB(150, 150, 150),
                     kGreen = gfx::RGB(0, 255, 0), kDimCyan = gfx::RGB(80, 150, 150),
                     kDimYellow = gfx::RGB(200, 200, 80), kGridBlue = gfx::RGB(50, 50, 200),
                     kMarkerRed = gfx::RGB(255, 10, 10), kMarkerMagenta = gfx::RGB(255, 10, 255),
                     kLampGreen = gfx::RGB(100, 220, 100), kBlack = gfx::RGB(0, 0, 0);

// Draws the grid under the curves in a square of -200 to 200, whatever the data scale. One grid
// step of 20 is a tenth of the scale, so at scale 50 the lines are 5 units apart. The zero lines
// are left out here because AbFrameEnd draws them.
void AbFrame(Chart& ch) {
  ch.Pen(kGridBlue);
  // An arc whose start and end points coincide is drawn as a full circle, and unlike an ellipse it
  // is not filled, so the inner rings stay visible.
  for (int r = 20; r <= 200; r += 20) ch.dc().Arc(-r, r, r, -r, r, 0, r, 0);
  for (int v = -180; v <= 180; v += 20) {
    if (v == 0) continue;
    ch.Line(v, -200, v, 200);
    ch.Line(-200, v, 200, v);
  }
}
// Has to run after the curves, so that the border and the grey zero axes lie on top of them.
void AbFrameEnd(Chart& ch) {
  ch.Pen(kCyan);
  const gfx::Point square[5] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}, {-200, -200}};
  ch.dc().Polyline(square);
  ch.Pen(kGrey);
  ch.Line(-200, 0, 200, 0);
  ch.Line(0, -200, 0, 200);
}
// The grid of the two lightness charts, 480 wide and 400 high. Lightness is drawn at 4 logical
// units each, so a vertical line stands for 5 units of L* and the right edge for 120. The height
// of 400 equals the chosen scale.
void LFrame(Chart& ch) {
  ch.Pen(kGridBlue);
  for (int x = 20; x <= 460; x += 20) ch.Line(x, 0, x, 400);
  for (int y = 20; y <= 380; y += 20) ch.Line(0, y, 480, y);
}
void LFrameEnd(Chart& ch) {
  ch.Pen(kCyan);
  const gfx::Point box[5] = {{0, 0}, {480, 0}, {480, 400}, {0, 400}, {0, 0}};
  ch.dc().Polyline(box);
}

// The loci of the chosen metallic, then pearl colorants (lower coat, states 1 and 2) as 50
// segments each; `point` gives a step's logical point, `pen` the pen by state.
template <typename PointOf, typename PenOf>
void EffectLoci(Chart& ch, const core::SelectionWorkRecord& s, PointOf point, PenOf pen) {
  // Pearl comes second, so its curves cover metallic ones where they cross.
  for (int b = 1; b <= 2; ++b)
    for (int id = 0; id < 100; ++id) {
      const int state = s.states[0][b][id];
      if (state != 1 && state != 2) continue;
      ch.Pen(pen(state));
      const core::ColorantMixingLocusBlock& l = core::ColorantMixingLoci[b];
      // Fifty segments need fifty-one points: `point` is called with k up to 50, and the tables it
      // reads must reach that index.
      for (int k = 0; k < 50; ++k) {
        const gfx::Point from = point(l, id, k), to = point(l, id, k + 1);
        ch.dc().MoveTo(from);
        ch.dc().LineTo(to);
      }
    }
}

// Draws a disc of radius 6 centred on the point. It leaves a black brush selected, so a later
// ellipse on the same canvas is not filled with the marker's colour.
void FilledMarker(Chart& ch, gfx::Color colour, int x, int y) {
  ch.Pen(colour);
  ch.dc().SelectBrush(gfx::Brush::Solid(colour));
  ch.dc().Ellipse(x - 6, y + 6, x + 6, y - 6);
  ch.dc().SelectBrush(gfx::Brush::Solid(kBlack));
}

core::ColourTriple TargetLab(int g) { return core::SpectrumToLab(core::WorkTable[S().work].TargetSpectra[g]); }
// The clamp to 10 protects the ten-element target array in PaintCharts, and a negative count
// becomes 0, so the loops over geometries do nothing.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

}  // namespace

// An empty check falls back to the database's completeness test. It is settled here because
// OnInitDialog and OnDetail both pass check_ on.
CZQSelectDlg::CZQSelectDlg(ui::Window parent, CompletenessCheck check)
    : Dialog(Template(), parent), check_(std::move(check)) {
  if (!check_)
    check_ = [](int c, int requirement, int id) { return database::CheckPrimaryDataComplete(c, requirement, id); };
}

bool CZQSelectDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (const Column& col : kColumns) {
    auto bar = GetDlgItem<ui::ScrollBar>(col.bar);
    ui::ScrollInfo info{};
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
    // The range covers list positions 0 to 99. With a page of 30 the thumb stops at 99 - 30 + 1 =
    // 70, so the last page shows positions 70 to 99 and no row falls past the end.
    info.nMin = 0, info.nMax = 99, info.nPage = kListRows, info.nPos = 0;
    bar.SetScrollInfo(info);
  }
  // Opening comes before the first use of S().work below, which indexes the work table.
  OpenSelection(core::CurrentWork, check_);
  const bool coats = engine::HasUpperCoat(core::WorkTable[S().work].CoatType);
  // When no limits are found for the coat type, the coat buttons and lamps keep the visibility
  // they were created with.
  if (engine::SelectionLimitsFor(core::WorkTable[S().work].CoatType, S().limits))
    for (int id : {kUpperCoat, kLowerCoat, kUpperLamp, kLowerLamp})
      GetDlgItem(id).ShowWindow(coats ? ui::SW_SHOW : ui::SW_HIDE);
  return true;
}

void CZQSelectDlg::SetBulkButtons(bool enable) {
  for (const Column& col : kColumns)
    for (int id : {col.down, col.up, col.bulk}) GetDlgItem(id).EnableWindow(enable);
}

// Metallic and pearl share the three effect charts, so a change in either redraws all three. The
// counters and lamps need no call here because PaintList refreshes them.
void CZQSelectDlg::RepaintCategory(int category) {
  PaintList(category);
  PaintCharts(category == 0, category == 1 || category == 2, category == 3);
}

void CZQSelectDlg::OnCell(int id) {
  for (int k = 0; k < 4; ++k) {
    // Finds the category by offset: id 1045 is 34 past the first column's start and so outside it,
    // but 4 past the second's, which makes it row 4 there. The row is then turned into a colorant
    // id, since lists can be sorted and scrolled.
    const int row = id - kColumns[k].first_cell;
    if (row < 0 || row >= kListRows) continue;
    if (ClickColorant(k, ColorantAtRow(k, row))) RepaintCategory(k);
    return;
  }
}

void CZQSelectDlg::OnCategoryButton(int id) {
  const int k = CategoryOfId(id, &Column::caption_button);
  if (k < 0) return;
  // The picker takes its category from the shared arguments and leaves its choice in PickedNumber.
  // The choice then goes through ClickColorant, as a click on a cell does, so both follow the same
  // rules.
  core::MasterPickerArgs.Kind = k;
  if (pickers::RunColorantPicker() != ui::IDOK) return;
  if (ClickColorant(k, core::MasterPickerArgs.PickedNumber)) RepaintCategory(k);
}

void CZQSelectDlg::OnBulkStep(int id) {
  const int k = CategoryOfId(id, &Column::bulk);
  if (k < 0) return;
  BulkStep(k);
  RepaintCategory(k);
}

void CZQSelectDlg::OnSort(int id) {
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s < 3; ++s)
      if (kColumns[k].sort[s] == id) {
        // The column of the button is the sort key: 0 for Seq., 1 for Name, 2 for Color. Id 1603,
        // for example, sorts the third category by name.
        SortColorants(k, s);
        OnPaint();
        return;
      }
}

void CZQSelectDlg::OnCombinationStep(int id) {
  for (int k = 0; k < 4; ++k) {
    if (kColumns[k].down == id) CombinationDown(k);
    if (kColumns[k].up == id) CombinationUp(k);
  }
  // The combination values are written together with the counters, so no list or chart is
  // repainted for a step.
  ShowCounters();
}

void CZQSelectDlg::OnDetail(int id) {
  const int k = CategoryOfId(id, &Column::detail);
  if (k < 0) return;
  // The detail dialog receives the work and the category through this shared record, so both must
  // be set before it runs. If it returns false, nothing is copied back.
  core::SelectionDetailArgs.work = S().work;
  core::SelectionDetailArgs.category = k;
  if (!RunDetailSelection(check_)) return;
  // What the detail saved replaces this category's lower coat, so a later OK here keeps it.
  const core::WorkRecord& w = core::WorkTable[S().work];
  for (int id = 0; id < 100; ++id) S().states[0][k][id] = w.SelectionStates[k][id];
  // The count goes with the states copied above. Leaving it out would let the lower coat's count
  // disagree with its states.
  S().counts[k][0] = static_cast<std::int16_t>(w.ColorantCounts[k]);
  OnPaint();
}

void CZQSelectDlg::OnAllClear() {
  AllClear();
  for (int k = 0; k < 4; ++k) PaintList(k);
  PaintCharts(true, true, true);
  ShowCounters();
}

// While manual mode is on, the bulk and combination buttons are disabled. The branch for switching
// it off gets its lamp repainted through ShowCounters, which ends in PaintLamps.
void CZQSelectDlg::OnManualMode() {
  if (!ToggleManualMode()) {
    SetBulkButtons(true);
    ShowCounters();
    return;
  }
  SetBulkButtons(false);
  PaintLamps();
  for (int k = 0; k < 4; ++k) PaintList(k);
  PaintCharts(true, true, true);
  ShowCounters();
}

void CZQSelectDlg::OnAutoCapture() {
  // Statistics of an image analysed earlier, perhaps another work's, must not be taken.
  engine::CapturedImageStats.LabCellCount = 0;
  core::ImageViewerArgs.source = 0;
  core::ImageViewerArgs.flag = 1;
  // A cancelled capture returns here with the cell count still at zero and leaves the selection as
  // it was.
  if (images::RunImageCapture() != ui::IDOK) return;
  if (TakeAutoCapture()) OnPaint();
}

// Changing the layer alters what the lists show, since PaintList reads the states of S().layer.
// The charts keep drawing layer 0. A false result from SetLayer means there is nothing to repaint.
void CZQSelectDlg::OnUpperCoat() {
  if (!SetLayer(1)) return;
  OnPaint();
}
void CZQSelectDlg::OnLowerCoat() {
  if (!SetLayer(0)) return;
  OnPaint();
}

void CZQSelectDlg::OnJobFlag(int id) {
  // The index has to match jobFlags as PaintLamps reads it: 0 for VUV, 1 for limited components, 2
  // for complete combination. The last case needs no test because the message map sends just these
  // three ids.
  ToggleJobFlag(id == kVuvActive ? 0 : id == kLimitedComponents ? 1 : 2);
  ShowCounters();
}

void CZQSelectDlg::OnDataPallet() { colourtools::RunColourPalette(0); }
void CZQSelectDlg::OnDataDetail() { primarydata::RunBaseDataDetail(); }
void CZQSelectDlg::OnGamut() { images::RunGamutSimulation(); }
void CZQSelectDlg::OnOption() {
  // The setting is narrowed to 16 bits before the comparison. For values other than 2 and 20 the
  // button does nothing.
  const int variant = static_cast<std::int16_t>(core::SettingsBlock.DeltaEVariantSetting);
  if (variant == 2 || variant == 20) colourtools::RunCharacteristicsDialog(0);
}

void CZQSelectDlg::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  for (int k = 0; k < 4; ++k) {
    if (bar.GetDlgCtrlID() != kColumns[k].bar) continue;
    const int p = ScrollPosition(code, pos, bar.GetScrollPos());
    bar.SetScrollPos(p, true);
    // pageStart must follow the bar, because PaintList takes its first row from it. The charts do
    // not depend on the scroll position and are left alone.
    S().pageStart[k] = p;
    PaintList(k);
    return;
  }
}

void CZQSelectDlg::OnRButtonDblClk(unsigned flags, ui::Point pt) {
  for (const Area& a : kExplanationAreas)
    if (a.left <= pt.x && pt.x <= a.right && a.top <= pt.y && pt.y <= a.bottom) {
      // The picture's name travels in a shared buffer, so it must be written before the dialog
      // opens. snprintf cuts a name that is too long and still terminates it.
      std::snprintf(core::ExplanationFileName, sizeof core::ExplanationFileName, "%s", a.picture);
      Explanation dialog;
      dialog.DoModal();
      break;
    }
  // The base class gets the message whether or not an area was hit.
  Dialog::OnRButtonDblClk(flags, pt);
}

void CZQSelectDlg::OnOK() {
  // A nonzero code is a refusal: its text is shown and the dialog stays open with the selection
  // unchanged on screen, so the user can correct it.
  if (const int code = CommitSelection(); code != 0) {
    MessageBox(engine::SelectionRefusalText(code), "", platform::prompt::MB_OK);
    return;
  }
  EndDialog(ui::IDOK);
}

void CZQSelectDlg::OnCancel() {
  ReturnSelection();
  EndDialog(ui::IDCANCEL);
}

// --- painting

void CZQSelectDlg::OnPaint() {
  // Constructing this object begins the paint and validates the update region, without which
  // Windows would keep sending paint messages. The drawing itself goes through each panel's own
  // device context.
  ui::PaintDC paint(*this);
  for (int k = 0; k < 4; ++k) PaintList(k);
  PaintCharts(true, true, true);
  PaintCoatCaption();
  PaintLamps();
  ShowCounters();
}

void CZQSelectDlg::PaintList(int category) {
  ui::Window panel = GetDlgItem(kColumns[category].list);
  ui::ClientDC dc(panel);
  ColorantListParams p;
  p.category = category;
  p.order = S().listOrder[category];
  p.first = S().pageStart[category];
  // Takes the states of the layer being edited, so the same list serves the upper and the lower
  // coat.
  p.states = S().states[S().layer][category];
  p.coat_type = core::WorkTable[S().work].CoatType;
  PaintColorantList(dc, panel.GetClientRect(), p);
  ShowCounters();
}

// Recounts before writing, so callers need not update the numbers themselves. It also repaints the
// lamps, which is why many handlers end with this call alone.
void CZQSelectDlg::ShowCounters() {
  const SelectionCounters n = RefreshCounters();
  for (int k = 0; k < 4; ++k) {
    SetDlgItemText(kColumns[k].counters[0], platform::text::Format("%d", n.select[k]));
    SetDlgItemText(kColumns[k].counters[1], platform::text::Format("%d", n.essential[k]));
    SetDlgItemText(kColumns[k].counters[2], platform::text::Format("%d", n.total[k]));
    SetDlgItemText(kColumns[k].value, platform::text::Format("%d", n.combination[k]));
  }
  PaintLamps();
}

void CZQSelectDlg::PaintLamps() {
  auto fill = [this](int id, gfx::Color c) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), c);
  };
  const core::SelectionWorkRecord& s = S();
  // Values of `manual` other than 0 and 1 leave the lamp as it was.
  if (s.manual == 0 || s.manual == 1) fill(kManualLamp, s.manual == 1 ? kYellow : kBlack);
  fill(kCaptureLamp, s.autoCaptured == 1 ? kGreen : kBlack);
  // The coat lamps stay hidden with their buttons for the one-coat types.
  if (GetDlgItem(kUpperLamp).IsWindowVisible()) {
    fill(kUpperLamp, s.layer == 1 ? kGreen : kBlack);
    fill(kLowerLamp, s.layer == 0 ? kGreen : kBlack);
  }
  fill(kVuvLamp, s.jobFlags[0] == 1 ? kLampGreen : kBlack);
  fill(kLimitedLamp, s.jobFlags[1] == 1 ? kLampGreen : kBlack);
  fill(kCompleteLamp, s.jobFlags[2] == 1 ? kLampGreen : kBlack);
}

void CZQSelectDlg::PaintCoatCaption() {
  ui::Window panel = GetDlgItem(kCoatCaption);
  ui::ClientDC dc(panel);
  dc.FillSolidRect(panel.GetClientRect(), kBlack);
  const char* caption = SelectionCoatCaption(core::WorkTable[S().work].CoatType);
  dc.SelectFont(
      gfx::Font::Create(16, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  // The text background takes the colour of the fill, so the character cells do not show as boxes.
  dc.SetBkColor(kBlack);
  dc.SetTextColor(kYellow);
  dc.TextOut(10, 4, caption);
}

// Redraws the chart groups asked for. Values become logical coordinates by multiplying with the
// frame's size and dividing by a scale from a step table, so the axes change in fixed steps as the
// target changes. In each chart the grid comes first, then the loci, the target marker and the
// frame.
void CZQSelectDlg::PaintCharts(bool absorption, bool effects, bool flop_control) {
  const core::SelectionWorkRecord& s = S();
  const int geometries = Geometries();
  static constexpr double kAb[12] = {0, 5, 10, 15, 20, 25, 30, 40, 50, 75, 100, 125};
  if (absorption) {
    Chart ch(GetDlgItem(kAbsorptionChart), 420, 420, 0.5, 0.5);
    AbFrame(ch);
    double m = 0;
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple t = TargetLab(g);
      m = std::max({m, std::fabs(t[1]), std::fabs(t[2])});
    }
    // The factor 1.1 keeps the target off the edge: a largest value of 18.5 becomes 20.35 and
    // selects 25, which places it at 148 of 200. Without the factor, 20 would be selected and the
    // point would lie at 185.
    const double scale = StepScale(kAb, 1, 11, 11, 1.1 * m);
    static constexpr gfx::Color kState1[5] = {gfx::RGB(200, 100, 50), gfx::RGB(150, 100, 75), gfx::RGB(100, 100, 100),
                                              gfx::RGB(75, 100, 150), gfx::RGB(50, 100, 200)};
    static constexpr gfx::Color kState2[5] = {gfx::RGB(0, 255, 255), gfx::RGB(0, 220, 220), gfx::RGB(0, 190, 190),
                                              gfx::RGB(0, 160, 160), gfx::RGB(0, 130, 130)};
    static constexpr gfx::Color kMarker[5] = {gfx::RGB(250, 150, 50), gfx::RGB(200, 150, 100), gfx::RGB(150, 150, 150),
                                              gfx::RGB(100, 150, 200), gfx::RGB(50, 150, 250)};
    const auto& loci = core::ColorantMixingLoci[0];
    // Bounded by the measured geometries and by the number the locus table holds, since either can
    // be the smaller.
    for (int g = 0; g < std::min(geometries, core::kMixingLocusGeometries); ++g) {
      for (int id = 0; id < 100; ++id) {
        const int state = s.states[0][0][id];
        if (state == 0) continue;
        // The colour tables have five entries. From geometry 5 on, the pen stays at the last one
        // selected, the marker colour of geometry 4.
        if (g < 5) ch.Pen(state == 2 ? kState2[g] : kState1[g]);
        for (int k = 0; k < 50; ++k)
          ch.Line(loci.lab[id][g][1][k] * 200 / scale, loci.lab[id][g][2][k] * 200 / scale,
                  loci.lab[id][g][1][k + 1] * 200 / scale, loci.lab[id][g][2][k + 1] * 200 / scale);
      }
      if (g < 5) ch.Pen(kMarker[g]);
      const core::ColourTriple t = TargetLab(g);
      const int x = static_cast<int>(t[1] * 200 / scale), y = static_cast<int>(t[2] * 200 / scale);
      ch.dc().Ellipse(x - 4, y + 4, x + 4, y - 4);
      ch.Line(x - 8, y, x + 8, y);
      ch.Line(x, y - 8, x, y + 8);
    }
    AbFrameEnd(ch);
  }
  if (effects) {
    // Zeroed because the whole array goes to FlopIndex, including entries for geometries that were
    // not measured.
    core::ColourTriple target[10] = {};
    for (int g = 0; g < geometries; ++g) target[g] = TargetLab(g);
    const double target_flop = core::FlopIndex(target, 0);
    const float target_band = engine::ImageBandsFromRows(core::WorkTable[s.work].ImageStats.Rows)[0][0];
    // Choosing a geometry returns the pen function EffectLoci expects. State 1 is cyan and state 2
    // yellow, bright for geometry 1 and dim for geometry 2.
    auto pens = [](int g) {
      return [g](int state) { return state == 1 ? (g == 1 ? kCyan : kDimCyan) : (g == 1 ? kYellow : kDimYellow); };
    };
    auto at = [](double v) { return static_cast<int>(v); };
    {  // flop chart
      static constexpr double kFlop[14] = {0, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 100, 120, 150};
      double m = 0;
      // The maximum runs over all colorants of both categories, chosen or not, so the scale does
      // not jump when a selection changes. A maximum of 37 selects 40, and a flop of 37 is then
      // drawn at 370 of 400.
      for (int b = 1; b <= 2; ++b)
        for (int id = 0; id < 100; ++id)
          for (int k = 0; k < 51; ++k) m = std::max(m, core::ColorantMixingLoci[b].flop[id][k]);
      const double scale = StepScale(kFlop, 1, 13, 13, m);
      Chart ch(GetDlgItem(kFlopChart), 530, 440, 0.05, 0.95);
      LFrame(ch);
      // Geometry 0 is not drawn, and the second condition keeps the loop off geometries the
      // instrument does not measure.
      for (int g = 1; g <= 2 && g < geometries; ++g) {
        EffectLoci(
            ch, s,
            [&](const core::ColorantMixingLocusBlock& l, int id, int k) {
              return gfx::Point{at(l.lab[id][g][0][k] * 4), at(l.flop[id][k] * 400 / scale)};
            },
            pens(g));
        // The flop index is one value for the whole target, so both markers stand at the same
        // height and differ in lightness alone.
        FilledMarker(ch, g == 1 ? kMarkerMagenta : kMarkerRed, at(target[g][0] * 4), at(target_flop * 400 / scale));
      }
      LFrameEnd(ch);
    }
    {  // image chart
      static constexpr double kImage[11] = {0, 25, 30, 40, 50, 60, 70, 80, 100, 120, 150};
      double m = 0;
      for (int b = 1; b <= 2; ++b)
        for (int id = 0; id < 100; ++id)
          for (int k = 0; k < 50; ++k) m = std::max(m, core::ColorantMixingLoci[b].image[id][k]);
      const double scale = StepScale(kImage, 1, 10, 10, m);
      Chart ch(GetDlgItem(kImageChart), 530, 440, 0.05, 0.95);
      LFrame(ch);
      // This chart uses the lightness of geometry 1, so with fewer than two geometries it shows
      // just the empty frame.
      if (geometries > 1) {
        EffectLoci(
            ch, s,
            [&](const core::ColorantMixingLocusBlock& l, int id, int k) {
              return gfx::Point{at(l.lab[id][1][0][k] * 4), at(l.image[id][k] * 400 / scale)};
            },
            [](int state) { return state == 1 ? kCyan : kYellow; });
        ch.Pen(kYellow);
        const int x = at(target[1][0] * 4), y = at(target_band * 400 / scale);
        ch.dc().Ellipse(x - 6, y + 3, x + 6, y - 3);
      }
      LFrameEnd(ch);
    }
    {  // effect a*b* chart
      double m = 0;
      // The scale follows the target alone, so loci with stronger colours may run past the frame.
      // With fewer than two geometries m stays 0 and the fallback of 125 is used.
      for (int g = 1; g <= 2 && g < geometries; ++g)
        m = std::max({m, std::fabs(target[g][1]), std::fabs(target[g][2])});
      const double scale = StepScale(kAb, 1, 11, 11, m);
      Chart ch(GetDlgItem(kEffectChart), 420, 420, 0.5, 0.5);
      AbFrame(ch);
      for (int g = 1; g <= 2 && g < geometries; ++g) {
        EffectLoci(
            ch, s,
            [&](const core::ColorantMixingLocusBlock& l, int id, int k) {
              return gfx::Point{at(l.lab[id][g][1][k] * 200 / scale), at(l.lab[id][g][2][k] * 200 / scale)};
            },
            pens(g));
        FilledMarker(ch, g == 1 ? kMarkerMagenta : kMarkerRed, at(target[g][1] * 200 / scale),
                     at(target[g][2] * 200 / scale));
      }
      AbFrameEnd(ch);
    }
  }
  if (flop_control) {
    // The scale is fixed here, so flop shapes can be compared between works. One unit is 4 logical
    // units: a* of 12 at geometry 0 and 7 at geometry 2 differ by 5 and are drawn at 20, on the
    // first grid line.
    const double scale = 50.0;
    Chart ch(GetDlgItem(kFlopControlChart), 420, 420, 0.5, 0.5);
    AbFrame(ch);
    const auto& l = core::ColorantMixingLoci[3];
    // The loci and the target hold values at the measured geometries only; points past them
    // would be zeros drawn as false turns, and without geometry 2 nothing has its reference.
    const int count = std::min(geometries, 6);
    if (count > 2) {
      for (int id = 0; id < 100; ++id) {
        const int state = s.states[0][3][id];
        if (state == 0) continue;
        if (state == 1) ch.Pen(kDimCyan);
        if (state == 2) ch.Pen(kDimYellow);
        // Unlike the other charts, a line here joins the geometries of one mixing step instead of
        // the steps of one geometry. Subtracting geometry 2 makes each of these lines pass through
        // the origin.
        for (int k = 0; k < 50; ++k) {
          gfx::Point pts[6];
          for (int g = 0; g < count; ++g)
            pts[g] = {static_cast<int>((l.lab[id][g][1][k] - l.lab[id][2][1][k]) * 200 / scale),
                      static_cast<int>((l.lab[id][g][2][k] - l.lab[id][2][2][k]) * 200 / scale)};
          ch.dc().Polyline(std::span<const gfx::Point>(pts, static_cast<std::size_t>(count)));
        }
      }
      ch.Pen(kMarkerRed);
      const core::ColourTriple at2 = TargetLab(2);
      gfx::Point pts[5];
      // The target line stops at five geometries, the size of its array, while the loci may have
      // six.
      const int markers = std::min(count, 5);
      for (int g = 0; g < markers; ++g) {
        const core::ColourTriple t = TargetLab(g);
        pts[g] = {static_cast<int>((t[1] - at2[1]) * 200 / scale), static_cast<int>((t[2] - at2[2]) * 200 / scale)};
      }
      ch.dc().Polyline(std::span<const gfx::Point>(pts, static_cast<std::size_t>(markers)));
    }
    AbFrameEnd(ch);
  }
}

const ui::MessageMap* CZQSelectDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSelectDlg>;
  // Built once and shared by all instances. The Detail ids need two ranges because 1730 and 1731
  // between them belong to the data buttons. The job flags use ranges of a single id because their
  // handler needs the id, which plain Clicked handlers do not receive.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSelectDlg::OnPaint),
          M::ClickedRange(1011, 1130, &CZQSelectDlg::OnCell),
          M::ClickedRange(2381, 2384, &CZQSelectDlg::OnCategoryButton),
          M::ClickedRange(1147, 1150, &CZQSelectDlg::OnBulkStep),
          M::ClickedRange(1596, 1607, &CZQSelectDlg::OnSort),
          M::ClickedRange(1155, 1162, &CZQSelectDlg::OnCombinationStep),
          M::ClickedRange(1728, 1729, &CZQSelectDlg::OnDetail),
          M::ClickedRange(1732, 1733, &CZQSelectDlg::OnDetail),
          M::Clicked(kAllClear, &CZQSelectDlg::OnAllClear),
          M::Clicked(kManualMode, &CZQSelectDlg::OnManualMode),
          M::Clicked(kAutoCapture, &CZQSelectDlg::OnAutoCapture),
          M::Clicked(kUpperCoat, &CZQSelectDlg::OnUpperCoat),
          M::Clicked(kLowerCoat, &CZQSelectDlg::OnLowerCoat),
          M::ClickedRange(kVuvActive, kVuvActive, &CZQSelectDlg::OnJobFlag),
          M::ClickedRange(kLimitedComponents, kLimitedComponents, &CZQSelectDlg::OnJobFlag),
          M::ClickedRange(kCompleteCombination, kCompleteCombination, &CZQSelectDlg::OnJobFlag),
          M::Clicked(kDataPallet, &CZQSelectDlg::OnDataPallet),
          M::Clicked(kDataDetail, &CZQSelectDlg::OnDataDetail),
          M::Clicked(kGamut, &CZQSelectDlg::OnGamut),
          M::Clicked(kOption, &CZQSelectDlg::OnOption),
          M::VScroll(&CZQSelectDlg::OnVScroll),
          M::Mouse(ui::WM_RBUTTONDBLCLK, &CZQSelectDlg::OnRButtonDblClk),
      });
  return &map;
}

// Returns the dialog's result, IDOK after a successful commit and IDCANCEL after Return. No check
// is passed, so the database's completeness test applies.
int RunColorantSelection() {
  CZQSelectDlg dialog;
  return dialog.DoModal();
}

}  // namespace gui::selection
