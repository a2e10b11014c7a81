/*
 * Lets the user mark, per coat and category, the colorants a correction may use, on four scrolling
 * lists with counters and two effect charts. OnInitDialog loads a working copy into
 * core::CorrectionSelectionEdit; the button handlers change it through the model functions and
 * then redraw the parts that depend on it. OK checks the copy and stores it into the work, while
 * Return reads the work again from its files. The ids of repeated controls are laid out in
 * arithmetic steps, and the handlers work back from an id to category, row or direction.
 */
#include "gui/selection/correction_selection_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/explanation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/maintenance/primary_completeness.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/texture/image_band_values.h"
#include "gui/colourtools/open.h"
#include "gui/common/explanation.h"
#include "gui/images/open.h"
#include "gui/primarydata/open.h"
#include "gui/selection/colorant_list.h"
#include "gui/selection/correction_selection_model.h"
#include "gui/selection/detail_correction_dialog.h"
#include "gui/selection/effect_charts.h"
#include "gui/selection/open.h"
#include "gui/selection/selection_chart.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::selection {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// These tables are indexed by category: 0 absorption, 1 metallic, 2 pearl, 3 flop. The same order
// runs through the working copy, the id arithmetic and the model.
constexpr int kPanels[4] = {1131, 1132, 1133, 1134};
constexpr int kBars[4] = {1170, 1171, 1172, 1173};
constexpr int kCombination[4] = {1151, 1152, 1153, 1154};
constexpr int kCounters[4][3] = {{1135, 1136, 1137}, {1138, 1139, 1140}, {1141, 1142, 1143}, {1144, 1145, 1146}};
constexpr int kDetails[4] = {1733, 1728, 1729, 1732};
constexpr int kAutoLamp = 1294, kCaptureLamp = 1296, kUpperLamp = 1303, kLowerLamp = 1305, kCoatCaption = 1301;
constexpr int kUpperCoat = 1302, kLowerCoat = 1304, kAutoMode = 1293, kAutoCapture = 1295, kAllClear = 1292,
              kDataPallet = 1730, kDataDetail = 1731, kLabCharts = 1722, kFlopChart = 1723;

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t tab = ui::WS_TABSTOP;
  const char* const titles[4] = {"Absorption", "Metallic", "Pearl", "Flop"};
  for (int k = 0; k < 4; ++k) {
    const int x = 5 + 167 * k;
    c.push_back({-1, ControlKind::kStatic, titles[k], x, 2, 65, 13});
    c.push_back({-1, ControlKind::kStatic, "Combination", 75 + 167 * k, 2, 40, 13});
    c.push_back({kCombination[k], ControlKind::kStatic, "", 115 + 167 * k, 2, 15, 13});
    // Each category takes two ids, the even offset from 1155 stepping down and the odd one up,
    // which OnCombinationStep relies on.
    c.push_back({1155 + 2 * k, ControlKind::kButton, "<", 130 + 167 * k, 2, 16, 13, tab});
    c.push_back({1156 + 2 * k, ControlKind::kButton, ">", 146 + 167 * k, 2, 16, 13, tab});
    c.push_back({1147 + k, ControlKind::kButton, "*", k == 2 ? 340 : x, 18, 20, 12, tab});
    c.push_back({1596 + 3 * k, ControlKind::kButton, "Seq.", 26 + 167 * k, 18, 22, 12, tab});
    c.push_back({1597 + 3 * k, ControlKind::kButton, "Name", 49 + 167 * k, 18, 84, 12, tab});
    c.push_back({1598 + 3 * k, ControlKind::kButton, "Color", (k == 0 ? 133 : 134) + 167 * k, 18, 21, 12, tab});
    // Thirty ids per category, one for each row. OnCellButton divides by kListRows, so that
    // constant must stay equal to the stride of 30; at a height of 10 the rows then fill the
    // panel's 300.
    for (int r = 0; r < kListRows; ++r)
      c.push_back({1011 + 30 * k + r, ControlKind::kButton, "", x, 30 + 10 * r, 20, 10});
    c.push_back({kPanels[k], ControlKind::kFrame, "", 25 + 167 * k, 30, 130, 300, ui::SS_BLACKFRAME});
    c.push_back({kBars[k], ControlKind::kScrollBar, "", 156 + 167 * k, 30, 10, 300, ui::SBS_VERT});
  }
  const char* const groups[4] = {"Absorbed", "Metallic", "Pearl", "Flop"};
  const int gx[4] = {669, 718, 669, 718}, gy[4] = {16, 16, 95, 95};
  const char* const rows[3] = {"Total", "Select", "Essential"};
  for (int k = 0; k < 4; ++k) {
    c.push_back({-1, ControlKind::kGroupBox, groups[k], gx[k], gy[k], 47, 75});
    const int ids[3] = {kCounters[k][2], kCounters[k][0], kCounters[k][1]};
    for (int r = 0; r < 3; ++r) {
      c.push_back({-1, ControlKind::kStatic, rows[r], gx[k] + 3, gy[k] + 10 + 12 * r, 28, 9});
      c.push_back({ids[r], ControlKind::kStatic, "", gx[k] + 31, gy[k] + 10 + 12 * r, 14, 9, ui::SS_RIGHT});
    }
  }
  c.push_back({kDetails[0], ControlKind::kButton, "Detail", 671, 71, 43, 15, tab});
  c.push_back({kDetails[1], ControlKind::kButton, "Detail", 720, 72, 43, 15, tab});
  c.push_back({kDetails[2], ControlKind::kButton, "Detail", 671, 150, 43, 15, tab});
  c.push_back({kDetails[3], ControlKind::kButton, "Detail", 720, 150, 43, 15, tab});
  c.push_back({kCoatCaption, ControlKind::kFrame, "", 676, 180, 83, 28, ui::SS_BLACKFRAME});
  const struct {
    int button, lamp;
    const char* text;
    int y;
  } sides[] = {{kUpperCoat, kUpperLamp, "Upper Coat", 210},
               {kLowerCoat, kLowerLamp, "Lower Coat", 234},
               {kAutoMode, kAutoLamp, "Auto Mode", 272},
               {kAutoCapture, kCaptureLamp, "Auto Capture", 296}};
  for (const auto& s : sides) {
    c.push_back({s.lamp, ControlKind::kFrame, "", 676, s.y, 9, 22, ui::SS_BLACKFRAME});
    c.push_back({s.button, ControlKind::kButton, s.text, 686, s.y, 72, 22, tab});
  }
  c.push_back({kDataPallet, ControlKind::kButton, "Data Pallet", 686, 331, 72, 22, tab});
  c.push_back({kDataDetail, ControlKind::kButton, "Data Detail", 686, 355, 72, 22, tab});
  c.push_back({kAllClear, ControlKind::kButton, "All Clear", 686, 380, 72, 22, tab});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 686, 440, 72, 44, tab});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 686, 485, 72, 22, tab});
  c.push_back({kLabCharts, ControlKind::kFrame, "", 3, 331, 500, 173, ui::SS_BLACKFRAME});
  c.push_back({kFlopChart, ControlKind::kFrame, "", 504, 331, 163, 173, ui::SS_BLACKFRAME});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kCorrectionSelectDialogId,
                                    "ZQ Select",
                                    766,
                                    507,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

core::SelectionWorkRecord& C() { return core::CorrectionSelectionEdit; }

}  // namespace

CZQSelectDlg4::CZQSelectDlg4(ui::Window parent, CompletenessCheck check)
    : Dialog(Template(), parent), check_(std::move(check)) {
  // Tests the member, as the parameter has just been moved from; afterwards check_ can be called
  // whatever was passed in.
  if (!check_) check_ = [](int c, int kind, int id) { return database::CheckPrimaryDataComplete(c, kind, id); };
}

bool CZQSelectDlg4::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int bar : kBars) {
    ui::ScrollInfo info{};
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    // One position per colorant, 0 to 99. With a page of 30 rows Windows stops the thumb at 70,
    // where the last page ends with position 99.
    info.nMin = 0, info.nMax = 99, info.nPage = kListRows, info.nPos = 0;
    GetDlgItem<ui::ScrollBar>(bar).SetScrollInfo(info);
  }
  // Fills the working copy, clears the marks of colorants that are incomplete or not used by a
  // coat type it has a rule for, and computes the effects for the charts. It has to come before
  // the first read of C() below.
  OpenCorrectionSelection(core::SelectionDetailArgs.work, check_);
  const int coat = core::WorkTable[C().work].CoatType;
  // These coat types have no second layer to switch to. DrawLamps skips hidden lamps, so hiding
  // them here is enough.
  if (core::IsSingleLayerGrouped(coat))
    for (int id : {kUpperCoat, kLowerCoat, kUpperLamp, kLowerLamp}) GetDlgItem(id).ShowWindow(ui::SW_HIDE);
  if (C().manual == 0 || C().manual == 1) EnableSteppers(C().manual == 1);
  return true;
}

// Covers the select-all buttons marked with a star as well as the combination steppers.
void CZQSelectDlg4::EnableSteppers(bool enable) {
  for (int id = 1155; id <= 1162; ++id) GetDlgItem(id).EnableWindow(enable);
  for (int id = 1147; id <= 1150; ++id) GetDlgItem(id).EnableWindow(enable);
}

void CZQSelectDlg4::OnCellButton(int id) {
  // For example, id 1075 is offset 64, which is category 2, row 4.
  const int category = (id - 1011) / kListRows, row = (id - 1011) % kListRows;
  // The row is only a place on the screen, so ColorantAtRow finds the colorant there first. A
  // refused click, on an unnamed or unavailable colorant, changes nothing and needs no redraw.
  if (!ClickCorrectionColorant(category, ColorantAtRow(C(), category, row))) return;
  DrawCategoryPage(category);
  // Both charts draw the marked paths of every category from the working selection, so a
  // click on any of the first three pages changes both of them.
  if (category != 3) DrawEffectCharts();
}

void CZQSelectDlg4::OnSelectAll(int id) {
  CorrectionSelectAll(id - 1147);
  DrawCategoryPage(id - 1147);
  DrawEffectCharts();
}

void CZQSelectDlg4::OnCombinationStep(int id) {
  // Id 1158 is offset 3: category 1, one up. The model keeps the count between 0 and 6 for
  // absorption and between 0 and 3 for the others.
  StepStoredCombination((id - 1155) / 2, (id - 1155) % 2 == 0 ? -1 : 1);
  ShowCounters();
}

void CZQSelectDlg4::OnSortButton(int id) {
  // Three ids per category, in the order of the buttons: id 1603 is offset 7, so category 2 by
  // name.
  SortColorants(C(), (id - 1596) / 3, (id - 1596) % 3);
  OnPaint();
}

void CZQSelectDlg4::OnAllClear() {
  ClearCorrectionSelection();
  for (int c = 0; c < 4; ++c) DrawCategoryPage(c);
  DrawEffectCharts();
  ShowCounters();
}

void CZQSelectDlg4::OnAutoMode() {
  EnableSteppers(ToggleAutoMode());
  ShowCounters();
  DrawLamps();
}

void CZQSelectDlg4::OnAutoCapture() {
  // Statistics of an image analysed earlier, perhaps another work's, must not be taken.
  engine::CapturedImageStats.LabCellCount = 0;
  core::ImageViewerArgs.source = 0;
  core::ImageViewerArgs.flag = 1;
  if (images::RunImageCapture() != ui::IDOK) return;
  // Fails while LabCellCount is still 0, so an OK without a newly analysed image changes nothing.
  // Otherwise the proposal replaces the lower coat's marks and counts.
  if (TakeCorrectionAutoCapture()) OnPaint();
}

void CZQSelectDlg4::OnDetail(int id) {
  // The Detail ids do not follow category order, 1733 being category 0 and 1728 category 1, so the
  // table is searched instead of subtracting a base. The detail dialog gets the category through
  // the shared arguments.
  for (int c = 0; c < 4; ++c)
    if (kDetails[c] == id) core::SelectionDetailArgs.category = c;
  RunCorrectionDetailSelection();
  // The detail dialog changed the work's own lower coat; the page takes that over, so this
  // dialog's OK keeps it (Return still reads the work again from its files).
  const int c = std::clamp(core::SelectionDetailArgs.category, 0, 3);
  const core::WorkRecord& w = core::WorkTable[C().work];
  // Rows 0 to 3 of the work's states are the lower coat and 4 to 7 the upper, so the category
  // alone is the right index here.
  for (int id = 0; id < 100; ++id) C().states[0][c][id] = w.SelectionStates[c][id];
  C().counts[c][0] = static_cast<std::int16_t>(w.ColorantCounts[c]);
  OnPaint();
}

void CZQSelectDlg4::OnDataPallet() { colourtools::RunColourPalette(0); }
void CZQSelectDlg4::OnDataDetail() { primarydata::RunBaseDataDetail(); }

void CZQSelectDlg4::OnUpperCoat() {
  // Layer 1 is the upper coat and 0 the lower. When SetLayer returns false nothing is redrawn;
  // otherwise the pages, counters and lamps follow the new coat.
  if (!SetLayer(C(), 1)) return;
  ShowCounters();
  DrawCoatCaption();
  OnPaint();
}
void CZQSelectDlg4::OnLowerCoat() {
  if (!SetLayer(C(), 0)) return;
  ShowCounters();
  DrawCoatCaption();
  OnPaint();
}

// One handler serves the four bars and finds its category by the control id. pageStart must be set
// before the page is drawn, since the list starts from it.
void CZQSelectDlg4::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  for (int k = 0; k < 4; ++k) {
    if (bar.GetDlgCtrlID() != kBars[k]) continue;
    const int p = ScrollPosition(code, pos, bar.GetScrollPos());
    bar.SetScrollPos(p, true);
    C().pageStart[k] = p;
    DrawCategoryPage(k);
    return;
  }
}

void CZQSelectDlg4::OnRButtonDblClk(unsigned, ui::Point pt) {
  const char* picture = nullptr;
  // Fixed pixel bounds of the two chart areas, not worked out from the template: moving a chart in
  // BuildControls means changing them too. The gap between 841 and 853 opens nothing.
  if (pt.x >= 4 && pt.x <= 841 && pt.y >= 500 && pt.y <= 754) picture = "COMPO-COR-1.bmp";
  if (pt.x >= 853 && pt.x <= 1131 && pt.y >= 500 && pt.y <= 754) picture = "COMPO-COR-2.bmp";
  if (picture == nullptr) return;
  std::snprintf(core::ExplanationFileName, sizeof core::ExplanationFileName, "%s", picture);
  Explanation dialog;
  dialog.DoModal();
}

void CZQSelectDlg4::OnOK() {
  // Refused only when manual is 1 and no colorant in a coat in use is marked. Nothing has been
  // stored then, and the dialog stays open for another try.
  if (!CommitCorrectionSelection()) {
    MessageBox(kEmptyCorrectionSelection, "", platform::prompt::MB_OK);
    return;
  }
  EndDialog(ui::IDOK);
}

void CZQSelectDlg4::OnCancel() {
  // Dropping the working copy would not be enough: All Clear, the capture and the detail dialog
  // may already have changed the work itself, so it is read back from its files.
  ReturnCorrectionSelection();
  EndDialog(ui::IDCANCEL);
}

// Also called directly by handlers for a full redraw. That works because everything below draws
// through the child windows' own contexts and not through `paint`.
void CZQSelectDlg4::OnPaint() {
  ui::PaintDC paint(*this);
  for (int c = 0; c < 4; ++c) DrawCategoryPage(c);
  DrawEffectCharts();
  DrawCoatCaption();
  DrawLamps();
  ShowCounters();
}

void CZQSelectDlg4::DrawCategoryPage(int category) {
  ui::Window panel = GetDlgItem(kPanels[category]);
  ui::ClientDC dc(panel);
  ColorantListParams p;
  p.category = category;
  // The parameters refer to the working copy, with the states of the coat being shown, so after a
  // change the page only has to be drawn again.
  p.order = C().listOrder[category];
  p.first = C().pageStart[category];
  p.states = C().states[C().layer][category];
  p.coat_type = core::WorkTable[C().work].CoatType;
  p.solid_blocks = false;
  // Only the flop-control page colours state 3; any other state keeps the row before's colour.
  p.state_three_colour = category == 3;
  p.other_states_keep_colour = true;
  PaintColorantList(dc, panel.GetClientRect(), p);
  ShowCounters();
}

void CZQSelectDlg4::ShowCounters() {
  if (C().layer != 0 && C().layer != 1) return;
  const SelectionCounters n = RefreshCounters(C());
  for (int k = 0; k < 4; ++k) {
    SetDlgItemText(kCounters[k][0], platform::text::Format("%d", n.select[k]));
    SetDlgItemText(kCounters[k][1], platform::text::Format("%d", n.essential[k]));
    SetDlgItemText(kCounters[k][2], platform::text::Format("%d", n.total[k]));
    SetDlgItemText(kCombination[k], platform::text::Format("%d", n.combination[k]));
  }
  DrawLamps();
}

void CZQSelectDlg4::DrawLamps() {
  auto fill = [this](int id, gfx::Color c) {
    ui::Window lamp = GetDlgItem(id);
    // The coat lamps are hidden for single-layer coats; a lamp also counts as not visible until
    // the dialog itself is shown.
    if (!lamp.IsWindowVisible()) return;
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), c);
  };
  const gfx::Color black = gfx::RGB(0, 0, 0), green = gfx::RGB(0, 255, 0);
  fill(kAutoLamp, C().manual == 1 ? gfx::RGB(255, 255, 0) : black);
  fill(kCaptureLamp, C().autoCaptured == 1 ? green : black);
  fill(kUpperLamp, C().layer == 1 ? green : black);
  fill(kLowerLamp, C().layer == 0 ? green : black);
}

void CZQSelectDlg4::DrawCoatCaption() {
  ui::Window panel = GetDlgItem(kCoatCaption);
  ui::ClientDC dc(panel);
  dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  dc.SelectFont(
      gfx::Font::Create(16, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(10, 4, SelectionCoatCaption(core::WorkTable[C().work].CoatType));
}

// The charts follow the working selection of the lower coat, the one the effects were
// predicted for, so a click shows at once what the colorant would do.
void CZQSelectDlg4::DrawEffectCharts() {
  DrawLabEffectCharts();
  DrawFlopEffectChart();
}

void CZQSelectDlg4::DrawLabEffectCharts() {
  // The qualifier picks the free function; the bare name would find this member instead.
  selection::DrawLabEffectCharts(GetDlgItem(kLabCharts), {C().work, C().states[0]});
}
void CZQSelectDlg4::DrawFlopEffectChart() {
  selection::DrawFlopEffectChart(GetDlgItem(kFlopChart), {C().work, C().states[0]});
}

const ui::MessageMap* CZQSelectDlg4::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSelectDlg4>;
  // The ranges must match the ids given out in BuildControls. The Detail buttons need two of them,
  // because 1730 and 1731 in between are Data Pallet and Data Detail.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQSelectDlg4::OnPaint),
                                      M::ClickedRange(1011, 1130, &CZQSelectDlg4::OnCellButton),
                                      M::ClickedRange(1147, 1150, &CZQSelectDlg4::OnSelectAll),
                                      M::ClickedRange(1155, 1162, &CZQSelectDlg4::OnCombinationStep),
                                      M::ClickedRange(1596, 1607, &CZQSelectDlg4::OnSortButton),
                                      M::Clicked(kAllClear, &CZQSelectDlg4::OnAllClear),
                                      M::Clicked(kAutoMode, &CZQSelectDlg4::OnAutoMode),
                                      M::Clicked(kAutoCapture, &CZQSelectDlg4::OnAutoCapture),
                                      M::ClickedRange(1728, 1729, &CZQSelectDlg4::OnDetail),
                                      M::ClickedRange(1732, 1733, &CZQSelectDlg4::OnDetail),
                                      M::Clicked(kDataPallet, &CZQSelectDlg4::OnDataPallet),
                                      M::Clicked(kDataDetail, &CZQSelectDlg4::OnDataDetail),
                                      M::Clicked(kUpperCoat, &CZQSelectDlg4::OnUpperCoat),
                                      M::Clicked(kLowerCoat, &CZQSelectDlg4::OnLowerCoat),
                                      M::VScroll(&CZQSelectDlg4::OnVScroll),
                                      M::Mouse(ui::WM_RBUTTONDBLCLK, &CZQSelectDlg4::OnRButtonDblClk),
                                  });
  return &map;
}

// The preparation computes the base data if it is not ready, and sets the texture kind and, for a
// valid step, the trial formula from history entry step - 1. The dialog takes its work from
// core::SelectionDetailArgs, so that must already name the same work.
int RunCorrectionSelection(int work, int step) {
  PrepareCorrectionSelection(work, step);
  CZQSelectDlg4 dialog;
  return dialog.DoModal();
}

int RunCorrectionSelection() {
  CZQSelectDlg4 dialog;
  return dialog.DoModal();
}

}  // namespace gui::selection
