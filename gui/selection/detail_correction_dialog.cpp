/*
 * Runs the correction's detailed selection window for one colorant category. A click goes to the
 * functions of detail_selection_model.h, which work on the shared record
 * core::SelectionDetailState; the handler then redraws the panels the change touches. Angles,
 * marks, scale and 3D view live in core globals that the handlers write and the drawing code
 * reads, so a handler passes nothing to the painters. The list painter is shared with
 * detail_selection_dialog.cpp. The record must be opened before anything is drawn, and the bars
 * need their ranges before their positions.
 */
#include "gui/selection/detail_correction_dialog.h"

#include <algorithm>
#include <vector>

#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/colorant_selection.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/selection/candidate_effect_plot.h"
#include "gui/selection/detail_selection_dialog.h"
#include "gui/selection/detail_selection_model.h"
#include "gui/selection/effect_charts.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::selection {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// A kFirst id opens a run of consecutive ids, and the handlers subtract it to get an index. The 30
// row buttons fill 1041 to 1070, right up to the turn bar at 1071, so a longer list would need
// other ids.
constexpr int kName = 1752, kBulk = 1148, kFirstSort = 1599, kFirstRow = 1041, kList = 1132, kListBar = 1171,
              kCombination = 1152, kDown = 1157, kUp = 1158, kTotal = 1140, kSelect = 1138, kEssential = 1139,
              kAllClear = 1292, kLabCharts = 1726, kPlot = 1724, kFlopChart = 1723, kScaleUp = 1321, kScaleAuto = 1327,
              kScaleDown = 1322, kFirstIndicator = 1347, kTurnBar = 1071, kTiltBar = 1072, kZoomBar = 1077,
              kFirstView = 1073;
// The fifth angle breaks the run, so OnAngle looks the id up here instead of subtracting.
constexpr int kAngleButtons[5] = {1336, 1337, 1338, 1339, 1352};
// Each button's lamp is the frame one id below it: 1079 has 1078, 1089 has 1088. A new mark needs
// a free pair.
constexpr int kMarkButtons[6] = {1079, 1081, 1083, 1085, 1087, 1089};
constexpr const char* kCategoryNames[4] = {"Absorption", "Metallic", "Pearl", "Flop Control Agent"};

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t tab = ui::WS_TABSTOP;
  c.push_back({kName, ControlKind::kStatic, "", 570, 3, 155, 15, ui::SS_CENTER});
  c.push_back({kBulk, ControlKind::kButton, "*", 570, 20, 20, 12, tab});
  const char* const sorts[3] = {"Seq.", "Name", "Color"};
  const int sort_x[3] = {591, 614, 699}, sort_w[3] = {22, 84, 21};
  for (int k = 0; k < 3; ++k)
    c.push_back({kFirstSort + k, ControlKind::kButton, sorts[k], sort_x[k], 20, sort_w[k], 12, tab});
  // Thirty buttons of 10 units stand beside a list frame 301 units high, so each button lines up
  // with one painted row.
  for (int r = 0; r < 30; ++r) c.push_back({kFirstRow + r, ControlKind::kButton, "", 570, 32 + 10 * r, 20, 10});
  c.push_back({kList, ControlKind::kFrame, "", 590, 31, 129, 301, ui::SS_BLACKFRAME});
  c.push_back({kListBar, ControlKind::kScrollBar, "", 719, 30, 10, 302, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kStatic, "Combination", 570, 335, 65, 15});
  c.push_back({kCombination, ControlKind::kStatic, "0", 640, 335, 50, 15});
  c.push_back({kDown, ControlKind::kButton, "<", 695, 335, 16, 15, tab});
  c.push_back({kUp, ControlKind::kButton, ">", 710, 335, 16, 15, tab});
  // The captions take id -1 because no code addresses them; the number beside each has its own id
  // for ShowDetailCounters.
  const struct {
    int id;
    const char* label;
    int y;
  } counters[3] = {{kTotal, "Total", 355}, {kSelect, "Select", 371}, {kEssential, "Essential", 391}};
  for (const auto& k : counters) {
    c.push_back({-1, ControlKind::kStatic, k.label, 570, k.y, 65, 15});
    c.push_back({k.id, ControlKind::kStatic, "0", 640, k.y, 50, 15});
  }
  c.push_back({kAllClear, ControlKind::kButton, "All Clear", 570, 410, 155, 20, tab});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 570, 435, 155, 35, tab});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 570, 475, 155, 25, tab});
  c.push_back({kLabCharts, ControlKind::kFrame, "", 3, 1, 417, 140, ui::SS_BLACKFRAME});
  c.push_back({kPlot, ControlKind::kFrame, "", 3, 143, 320, 360, ui::SS_BLACKFRAME});
  c.push_back({kFlopChart, ControlKind::kFrame, "", 325, 143, 240, 275, ui::SS_BLACKFRAME});
  c.push_back({kScaleUp, ControlKind::kButton, "\xE2\x96\xB2", 455, 25, 30, 35, tab});
  c.push_back({kScaleAuto, ControlKind::kButton, "\xE2\x96\xA0", 455, 63, 30, 20, tab});
  c.push_back({kScaleDown, ControlKind::kButton, "\xE2\x96\xBC", 455, 85, 30, 35, tab});
  const char* const angles[5] = {"15 Deg.", "25 Deg.", "45 Deg.", "75 Deg.", "110 Deg."};
  for (int i = 0; i < 5; ++i) {
    c.push_back({kFirstIndicator + i, ControlKind::kFrame, "", 492, 25 + 20 * i, 10, 15, ui::SS_BLACKFRAME});
    c.push_back({kAngleButtons[i], ControlKind::kButton, angles[i], 505, 25 + 20 * i, 30, 15, tab});
  }
  c.push_back({-1, ControlKind::kGroupBox, "", 330, 425, 130, 70});
  const char* const views[4] = {"TRI", "AB", "LA", "LB"};
  const int view_x[4] = {339, 365, 391, 415};
  for (int v = 0; v < 4; ++v)
    c.push_back({kFirstView + v, ControlKind::kOwnerDrawButton, views[v], view_x[v], 439, 22, 25, tab});
  c.push_back({kTurnBar, ControlKind::kScrollBar, "", 339, 467, 97, 10});
  c.push_back({kZoomBar, ControlKind::kScrollBar, "", 339, 477, 97, 10});
  c.push_back({kTiltBar, ControlKind::kScrollBar, "", 439, 439, 10, 50, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kGroupBox, "", 465, 425, 100, 70});
  const char* const marks[6] = {"Number", "Dot", "Flame", "Line", "Connect", "Limit"};
  for (int k = 0; k < 6; ++k) {
    // Two columns of three: mark 4 ("Connect") gets x 515 and y 437 + 18 * 1 = 455.
    const int x = k < 3 ? 470 : 515, y = 437 + 18 * (k % 3);
    c.push_back({kMarkButtons[k] - 1, ControlKind::kFrame, "", x, y, 5, 14, ui::SS_BLACKFRAME});
    c.push_back({kMarkButtons[k], ControlKind::kButton, marks[k], x + 8, y, 33, 14, tab});
  }
  return c;
}

// Both statics are built at the first call and kept. The controls come first because the template
// is initialised from them.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kCorrectionDetailDialogId,
                                    "SELECT 2",
                                    731,
                                    505,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

core::SelectionDetailRecord& D() { return core::SelectionDetailState; }

// Put together anew for each drawing, so a chart follows the current work, category and angle
// flags. The states are taken from the work's own table.
EffectChartSource ChartSource() {
  const core::SelectionDetailRecord& d = D();
  return {d.work, core::WorkTable[d.work].SelectionStates, d.category, core::AngleDisplayFlags};
}

// On Win32 the thumb stops at max - page + 1. For the list, 0..99 stands for the hundred
// colorants, and the page size keeps the last screenful full.
void InitBar(ui::ScrollBar bar, int max, int page, int pos) {
  ui::ScrollInfo info{};
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0, info.nMax = max, info.nPage = page, info.nPos = pos;
  bar.SetScrollInfo(info);
}

// The angles of a standard view together with the bar positions that stand for them.
struct ViewPreset {
  double tilt, roll, turn;
  int turn_bar, tilt_bar;
};
// Rows follow the view buttons TRI, AB, LA, LB. The positions must agree with the scroll handlers,
// which take turn = position - 405 and tilt = position - 360, or the first scroll after a preset
// would jump. First row: 360 - 405 = -45 and 375 - 360 = 15.
constexpr ViewPreset kPresets[4] = {
    {15, 0, -45, 360, 375}, {90, 0, 90, 495, 450}, {0, 0, 90, 495, 360}, {0, 0, 0, 405, 360}};

}  // namespace

CZQSelectDlg5::CZQSelectDlg5(ui::Window parent) : Dialog(Template(), parent) {}

// The angle, mark and scale globals are reset at each opening, so choices from an earlier opening
// are not kept.
bool CZQSelectDlg5::OnInitDialog() {
  Dialog::OnInitDialog();
  InitBar(GetDlgItem<ui::ScrollBar>(kListBar), 99, kListRows, 0);
  InitBar(GetDlgItem<ui::ScrollBar>(kTurnBar), 720, 5, 360);
  InitBar(GetDlgItem<ui::ScrollBar>(kTiltBar), 720, 5, 360);
  InitBar(GetDlgItem<ui::ScrollBar>(kZoomBar), 400, 5, 100);
  graphs::EnsureViewButtonPictures();
  for (int v = 0; v < 4; ++v) GetDlgItem<ui::Button>(kFirstView + v).AutoLoad();
  // Comes after the ranges, since Windows clamps a position to the range in force.
  ApplyViewPreset(0);
  // The name below and the painting read the detail record, so it is opened before them. The
  // caller has to fill SelectionDetailArgs before the dialog runs.
  OpenCorrectionDetail(core::SelectionDetailArgs.work, core::SelectionDetailArgs.category);
  SetDlgItemText(kName, kCategoryNames[D().category]);
  // The flags and ShownAngleCount go together: the plot receives both, so whoever changes a flag
  // must also renew the count.
  std::fill(std::begin(core::AngleDisplayFlags), std::end(core::AngleDisplayFlags), 1);
  core::ShownAngleCount = 5;
  for (int k = core::kToggleNumber; k <= core::kToggleLimit; ++k) core::ColorDiffToggles[k] = 1;
  core::ColorDiffAutoScale = 1;
  return true;
}

// An index outside 0..3 falls to the nearest preset. The zoom bar returns to 100, which OnHScroll
// reads as factor 1. Redrawing is left to the caller.
void CZQSelectDlg5::ApplyViewPreset(int preset) {
  const ViewPreset& p = kPresets[std::clamp(preset, 0, 3)];
  graphs::SetStandardView(p.tilt, p.roll, p.turn);
  GetDlgItem<ui::ScrollBar>(kTurnBar).SetScrollPos(p.turn_bar, true);
  GetDlgItem<ui::ScrollBar>(kTiltBar).SetScrollPos(p.tilt_bar, true);
  GetDlgItem<ui::ScrollBar>(kZoomBar).SetScrollPos(100, true);
}

// The id gives the visible row: 1046 - 1041 = 5, the sixth from the top. If the toggle reports
// false, nothing is redrawn. DrawDetailList renews the counters as well.
void CZQSelectDlg5::ClickDetailCell(int id) {
  if (!ToggleDetailRow(id - kFirstRow)) return;
  DrawDetailList();
  DrawFlopEffectChart();
  DrawLabEffectCharts();
  DrawCandidateEffectPlot();
}

void CZQSelectDlg5::OnBulk() {
  DetailBulkStep();
  DrawDetailList();
  DrawFlopEffectChart();
  DrawLabEffectCharts();
  DrawCandidateEffectPlot();
}

void CZQSelectDlg5::OnAllClear() {
  DetailAllClear();
  DrawDetailList();
  DrawFlopEffectChart();
  DrawLabEffectCharts();
  DrawCandidateEffectPlot();
}

// The combination number stands among the counters, so they alone are refreshed.
void CZQSelectDlg5::OnCombinationDown() {
  DetailCombinationDown();
  ShowDetailCounters();
}
void CZQSelectDlg5::OnCombinationUp() {
  DetailCombinationUp();
  ShowDetailCounters();
}

// The key is the button's place, 0 to 2. A false result leaves the window as it is.
void CZQSelectDlg5::SortDetailList(int id) {
  if (SortDetail(id - kFirstSort)) OnPaint();
}

// An arrow ends automatic scaling even when the step cannot move: at 11, another "up" keeps 11 but
// still turns automatic off. The step survives while automatic is on, and the next arrow goes on
// from it.
void CZQSelectDlg5::OnScale(int id) {
  if (id == kScaleAuto) {
    core::ColorDiffAutoScale = 1;
  } else {
    core::ColorDiffAutoScale = 0;
    int& step = core::ColorDiffScaleIndex;
    // Step 0 is no scale at all: the lowest usable one is 1.
    if (id == kScaleUp && step < 11) ++step;
    if (id == kScaleDown && step > 1) --step;
  }
  OnPaint();
}

// Id 1352 is index 4, the 110 degree flag. The count is taken afresh from the flags instead of
// being adjusted, so the two cannot drift apart.
void CZQSelectDlg5::OnAngle(int id) {
  for (int i = 0; i < 5; ++i)
    if (kAngleButtons[i] == id) core::AngleDisplayFlags[i] = core::AngleDisplayFlags[i] == 1 ? 0 : 1;
  core::ShownAngleCount =
      static_cast<int>(std::count(std::begin(core::AngleDisplayFlags), std::end(core::AngleDisplayFlags), 1));
  DrawDetailIndicators();
  OnPaint();
}

void CZQSelectDlg5::OnViewPreset(int id) {
  ApplyViewPreset(id - kFirstView);
  DrawCandidateEffectPlot();
}

// The message range 1079..1089 also covers the lamp frames' even ids; those match no button and
// change no flag.
void CZQSelectDlg5::OnMark(int id) {
  for (int k = 0; k < 6; ++k)
    if (kMarkButtons[k] == id) {
      std::int32_t& flag = core::ColorDiffToggles[core::kToggleNumber + k];
      flag = flag == 0 ? 1 : 0;
    }
  DrawDetailIndicators();
  DrawCandidateEffectPlot();
}

// The list bar and the tilt bar share this handler. An empty scroll target means there is nothing
// to move, so neither bar nor view changes.
void CZQSelectDlg5::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == kListBar) {
    bar.SetScrollPos(ScrollDetailList(code, pos, bar.GetScrollPos()), true);
    DrawDetailList();
  } else if (id == kTiltBar) {
    const std::optional<int> target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), 5, 720);
    if (!target) return;
    const int p = std::clamp(*target, 0, 720);
    bar.SetScrollPos(p, true);
    // The middle of the bar, 360, is tilt 0; position 450 gives 90.
    core::View3DState.tiltAngle = p - 360;
    DrawCandidateEffectPlot();
  }
}

void CZQSelectDlg5::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kTurnBar && id != kZoomBar) return;
  const int last = id == kTurnBar ? 720 : 400;
  const std::optional<int> target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), 5, last);
  if (!target) return;
  const int p = std::clamp(*target, 0, last);
  bar.SetScrollPos(p, true);
  core::View3DStateRecord& v = core::View3DState;
  if (id == kTurnBar) {
    // The offset is 405, not the tilt bar's 360, so position 360 is the -45 degrees of the first
    // preset.
    v.turnAngle = p - 405;
  } else {
    // The bar counts hundredths, and the three axes share one factor: position 250 enlarges 2.5
    // times.
    v.scaleX = v.scaleY = v.scaleZ = p / 100.0;
  }
  DrawCandidateEffectPlot();
}

// Zero from CommitDetail means accepted; another code is turned into the refusal's text.
void CZQSelectDlg5::OnOK() {
  if (const int code = CommitDetail(); code != 0)
    MessageBox(engine::SelectionRefusalText(code), "", platform::prompt::MB_OK);
  // The dialog stays open either way: only Return closes it.
}

// --- painting

void CZQSelectDlg5::OnPaint() {
  // PaintDC marks the window as painted; without it Windows would go on sending WM_PAINT. The
  // drawing itself goes to the child panels through their own device contexts.
  ui::PaintDC paint(*this);
  DrawDetailList();
  DrawFlopEffectChart();
  DrawLabEffectCharts();
  DrawCandidateEffectPlot();
  ShowDetailCounters();
  DrawDetailIndicators();
}

void CZQSelectDlg5::DrawDetailList() {
  PaintDetailRows(GetDlgItem(kList));
  ShowDetailCounters();
}

void CZQSelectDlg5::ShowDetailCounters() {
  const DetailCounters n = RefreshDetailCounters();
  SetDlgItemText(kSelect, platform::text::Format("%d", n.select));
  SetDlgItemText(kEssential, platform::text::Format("%d", n.essential));
  SetDlgItemText(kTotal, platform::text::Format("%d", n.total));
  SetDlgItemText(kCombination, platform::text::Format("%d", n.combination));
  SetDlgItemText(kName, kCategoryNames[D().category]);
}

// The selection:: prefix is needed: inside the class the bare name finds the member, which takes
// no arguments and hides the free function.
void CZQSelectDlg5::DrawFlopEffectChart() { selection::DrawFlopEffectChart(GetDlgItem(kFlopChart), ChartSource()); }
void CZQSelectDlg5::DrawLabEffectCharts() { selection::DrawLabEffectCharts(GetDlgItem(kLabCharts), ChartSource()); }

void CZQSelectDlg5::DrawCandidateEffectPlot() {
  const core::SelectionDetailRecord& d = D();
  ui::Window panel = GetDlgItem(kPlot);
  ui::ClientDC dc(panel);
  selection::DrawCandidateEffectPlot(
      dc, panel.GetClientRect(),
      {d.work, core::WorkTable[d.work].SelectionStates, d.category, core::AngleDisplayFlags, core::ShownAngleCount});
}

// The lamps are plain frames filled by hand, so they have to be drawn again at each paint. A lamp
// is lit at flag value 1 and black otherwise.
void CZQSelectDlg5::DrawDetailIndicators() {
  auto fill = [this](int id, gfx::Color colour) {
    ui::Window w = GetDlgItem(id);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), colour);
  };
  for (int i = 0; i < 5; ++i)
    fill(kFirstIndicator + i, core::AngleDisplayFlags[i] == 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  for (int k = 0; k < 6; ++k)
    fill(kMarkButtons[k] - 1,
         core::ColorDiffToggles[core::kToggleNumber + k] == 1 ? gfx::RGB(100, 200, 200) : gfx::RGB(0, 0, 0));
}

// Angles need two ranges because the lamp ids 1347 to 1351 lie between 1339 and 1352; the scale's
// middle button, 1327, is likewise apart from its arrows.
const ui::MessageMap* CZQSelectDlg5::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSelectDlg5>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQSelectDlg5::OnPaint),
                                      M::ClickedRange(kFirstRow, kFirstRow + 29, &CZQSelectDlg5::ClickDetailCell),
                                      M::Clicked(kBulk, &CZQSelectDlg5::OnBulk),
                                      M::Clicked(kAllClear, &CZQSelectDlg5::OnAllClear),
                                      M::Clicked(kDown, &CZQSelectDlg5::OnCombinationDown),
                                      M::Clicked(kUp, &CZQSelectDlg5::OnCombinationUp),
                                      M::ClickedRange(kFirstSort, kFirstSort + 2, &CZQSelectDlg5::SortDetailList),
                                      M::ClickedRange(kScaleUp, kScaleDown, &CZQSelectDlg5::OnScale),
                                      M::ClickedRange(kScaleAuto, kScaleAuto, &CZQSelectDlg5::OnScale),
                                      M::ClickedRange(1336, 1339, &CZQSelectDlg5::OnAngle),
                                      M::ClickedRange(1352, 1352, &CZQSelectDlg5::OnAngle),
                                      M::ClickedRange(kFirstView, kFirstView + 3, &CZQSelectDlg5::OnViewPreset),
                                      M::ClickedRange(1079, 1089, &CZQSelectDlg5::OnMark),
                                      M::VScroll(&CZQSelectDlg5::OnVScroll),
                                      M::HScroll(&CZQSelectDlg5::OnHScroll),
                                  });
  return &map;
}

void RunCorrectionDetailSelection() {
  CZQSelectDlg5 dialog;
  dialog.DoModal();
}

}  // namespace gui::selection
