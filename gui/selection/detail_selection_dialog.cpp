/*
 * Runs the detailed selection window for one colorant category and draws its list, three charts
 * and geometry table. Handlers pass each click to the functions of detail_selection_model.h, which
 * change the shared record core::SelectionDetailState, and then repaint from that record. The
 * charts lay the mixing curves of the chosen colorants from core::ColorantMixingLoci over marks
 * for the work's target. PaintDetailRows is a free function because the correction's dialog paints
 * its list with it too. The record is opened in OnInitDialog, before any painting reads it.
 */
#include "gui/selection/detail_selection_dialog.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/maintenance/primary_completeness.h"
#include "engine/recipe/colorant_selection.h"
#include "engine/texture/image_band_values.h"
#include "gui/pickers/picker_base.h"
#include "gui/selection/colorant_list.h"
#include "gui/selection/detail_selection_model.h"
#include "gui/selection/selection_chart.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::selection {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The thirty rows and ten sort keys are runs of consecutive ids, turned into indexes by
// subtraction. These ids belong to this dialog alone: 1347 is the geometry table here but a lamp
// in the correction's dialog.
constexpr int kFlopChart = 1723, kImageChart = 1726, kAbChart = 1724, kName = 1752, kGeometryTable = 1347,
              kGeometryBar = 2216, kList = 1132, kFirstRow = 1041, kBulk = 1148, kFirstSort = 1599, kListBar = 1171,
              kZoomUp = 1321, kZoomReset = 1327, kZoomDown = 1322, kCombination = 1152, kDown = 1157, kUp = 1158,
              kTotal = 1140, kSelect = 1138, kEssential = 1139, kAllClear = 1292;
// Two runs, 1336 to 1339 and 1352 to 1357, so OnGeometry searches this table rather than
// subtracting.
constexpr int kGeometryButtons[10] = {1336, 1337, 1338, 1339, 1352, 1353, 1354, 1355, 1356, 1357};
constexpr int kLayoutArrows[3][2] = {{1345, 1346}, {1334, 1335}, {1340, 1341}};
constexpr const char* kCategoryNames[4] = {"Absorption", "Metallic", "Pearl", "Flop Control Agent"};

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0), kCyan = gfx::RGB(0, 255, 255), kYellow = gfx::RGB(255, 255, 0),
                     kGreen = gfx::RGB(0, 255, 0), kOlive = gfx::RGB(200, 200, 80), kGrey = gfx::RGB(150, 150, 150),
                     kGridBlue = gfx::RGB(50, 50, 200), kBrown = gfx::RGB(200, 100, 50),
                     kTopCoat = gfx::RGB(255, 0, 255);

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t tab = ui::WS_TABSTOP;
  c.push_back({kFlopChart, ControlKind::kFrame, "", 0, 0, 285, 185, ui::SS_BLACKFRAME});
  c.push_back({kImageChart, ControlKind::kFrame, "", 285, 0, 277, 185, ui::SS_BLACKFRAME});
  c.push_back({kAbChart, ControlKind::kFrame, "", 0, 185, 285, 320, ui::SS_BLACKFRAME});
  c.push_back({kName, ControlKind::kStatic, "", 580, 3, 140, 10});
  c.push_back({kGeometryTable, ControlKind::kFrame, "", 580, 15, 136, 170, ui::SS_BLACKFRAME});
  // One narrow button for each of the ten table lines, 11 units apart; the extra 24 units step
  // over the table's headings.
  for (int k = 0; k < 10; ++k)
    c.push_back({kGeometryButtons[k], ControlKind::kButton, "", 567, 15 + 24 + 11 * k, 12, 10});
  c.push_back({kGeometryBar, ControlKind::kScrollBar, "", 716, 15, 9, 170, ui::SBS_VERT});
  c.push_back({kBulk, ControlKind::kButton, "*", 298, 189, 12, 11, tab});
  const char* const keys[10] = {"Seq.", "Name", "Color", "Total", "N0", "N1", "N2", "N3", "N4", "N5"};
  // The ten sort buttons come in two groups with a gap between them, but k runs on across both
  // loops, so id - kFirstSort stays the sort key: "N0" is 1603 - 1599 = 4.
  for (int k = 0; k < 3; ++k)
    c.push_back({kFirstSort + k, ControlKind::kButton, keys[k], 312 + 26 * k, 189, 25, 11, tab});
  for (int k = 3; k < 10; ++k)
    c.push_back({kFirstSort + k, ControlKind::kButton, keys[k], 430 + 27 * (k - 3), 189, 26, 11, tab});
  // The buttons share the list's 10-unit row pitch, from 201 down to 501, inside the frame's 301
  // units.
  for (int r = 0; r < 30; ++r) c.push_back({kFirstRow + r, ControlKind::kButton, "", 298, 201 + 10 * r, 12, 10});
  c.push_back({kList, ControlKind::kFrame, "", 311, 201, 314, 301, ui::SS_BLACKFRAME});
  c.push_back({kListBar, ControlKind::kScrollBar, "", 625, 201, 9, 301, ui::SBS_VERT});
  c.push_back({kZoomUp, ControlKind::kButton, "\xE2\x96\xB2", 642, 201, 20, 14, tab});
  c.push_back({kZoomReset, ControlKind::kButton, "\xE2\x96\xA0", 642, 217, 20, 14, tab});
  c.push_back({kZoomDown, ControlKind::kButton, "\xE2\x96\xBC", 642, 233, 20, 14, tab});
  c.push_back({-1, ControlKind::kStatic, "Combination", 642, 262, 50, 9});
  c.push_back({kDown, ControlKind::kButton, "<", 642, 273, 14, 13, tab});
  c.push_back({kCombination, ControlKind::kStatic, "0", 658, 275, 16, 9, ui::SS_CENTER});
  c.push_back({kUp, ControlKind::kButton, ">", 676, 273, 14, 13, tab});
  const std::pair<int, const char*> counters[3] = {{kTotal, "Total"}, {kSelect, "Select"}, {kEssential, "Essential"}};
  for (int k = 0; k < 3; ++k) {
    c.push_back({-1, ControlKind::kStatic, counters[k].second, 642, 300 + 13 * k, 40, 9});
    c.push_back({counters[k].first, ControlKind::kStatic, "0", 684, 300 + 13 * k, 20, 9, ui::SS_RIGHT});
  }
  c.push_back({kAllClear, ControlKind::kButton, "All Clear", 642, 350, 72, 16, tab});
  // Part of the layout only: these arrows have no handler.
  const char* const layers[3] = {"Absorption", "Metallic", "Pearlescent"};
  for (int k = 0; k < 3; ++k) {
    c.push_back({-1, ControlKind::kStatic, layers[k], 642, 376 + 14 * k, 46, 9});
    c.push_back({kLayoutArrows[k][0], ControlKind::kButton, "\xE2\x96\xB3", 690, 375 + 14 * k, 12, 11});
    c.push_back({kLayoutArrows[k][1], ControlKind::kButton, "\xE2\x96\xBD", 703, 375 + 14 * k, 12, 11});
  }
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 642, 448, 72, 24, tab});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 642, 476, 72, 24, tab});
  return c;
}

// The control list is declared first because the template is initialised from it; both are built
// once and serve later openings.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kDetailSelectDialogId,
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
// The limit of ten matches the buttons and the target array in PaintFlopChart, which a larger
// count would overrun.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// Worked out from the target spectrum at each call. Elements 0, 1 and 2 are used as L, a and b.
core::ColourTriple TargetLab(int g) { return core::SpectrumToLab(core::WorkTable[D().work].TargetSpectra[g]); }

// A state's pen; a top-coat flop-control colorant keeps the list's colour for it.
gfx::Color StatePen(int state, gfx::Color selected, gfx::Color essential) {
  // Anything but 1 and 2 falls to the top-coat colour, state 0 included, so callers skip state 0
  // beforehand.
  return state == 1 ? selected : state == 2 ? essential : kTopCoat;
}

void Cross(Chart& ch, int x, int y, int half_w, int half_h) {
  ch.Line(x, y - half_h, x, y + half_h);
  ch.Line(x - half_w, y, x + half_w, y);
}

// The member pointer picks the table to search, flop or image. The maximum starts at 0, so the
// result is never negative.
double LargestOfEffectLoci(
    double (core::ColorantMixingLocusBlock::*values)[core::kColorantSlots][core::kMixingLocusSteps]) {
  double m = 0;
  // Only blocks 1 and 2, metallic and pearl, are searched, whatever category is shown. Selection
  // states play no part, so marking a colorant does not change the chart's scale.
  for (int b = 1; b <= 2; ++b)
    for (const auto& row : core::ColorantMixingLoci[b].*values)
      for (double v : row) m = std::max(m, v);
  return m;
}

}  // namespace

// An empty check is replaced by the database's own completeness test, so check_ can be called from
// here on.
CZQSelectDlg2::CZQSelectDlg2(ui::Window parent, CompletenessCheck check)
    : Dialog(Template(), parent), check_(std::move(check)) {
  if (!check_)
    check_ = [](int c, int requirement, int id) { return database::CheckPrimaryDataComplete(c, requirement, id); };
}

bool CZQSelectDlg2::OnInitDialog() {
  Dialog::OnInitDialog();
  // Fills the record the name and the painters read, so it precedes them. Work and category must
  // already be in SelectionDetailArgs.
  OpenDetail(core::SelectionDetailArgs.work, core::SelectionDetailArgs.category, check_);
  ui::ScrollInfo info{};
  // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of hiding it, which keeps
  // the layout steady.
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0, info.nMax = 99, info.nPage = kListRows, info.nPos = 0;
  GetDlgItem<ui::ScrollBar>(kListBar).SetScrollInfo(info);
  // The same structure serves the second bar, so mask, minimum and position carry over. Five
  // geometries give a maximum of 4 against a page of 10, and the bar is greyed; a count of 0 is
  // held at maximum 0.
  info.nMax = std::max(0, core::MeasureConditions.GeometryCount - 1), info.nPage = 10;
  GetDlgItem<ui::ScrollBar>(kGeometryBar).SetScrollInfo(info);
  SetDlgItemText(kName, kCategoryNames[D().category]);
  return true;
}

// Id 1041 is visible row 0. A false result means nothing to repaint; otherwise list, counters and
// charts follow the new state.
void CZQSelectDlg2::OnRow(int id) {
  if (!ToggleDetailRow(id - kFirstRow)) return;
  PaintColorantRows();
  PaintCharts();
}

void CZQSelectDlg2::OnBulk() {
  DetailBulkStep();
  PaintColorantRows();
  PaintCharts();
}

void CZQSelectDlg2::OnAllClear() {
  DetailAllClear();
  PaintColorantRows();
  PaintCharts();
}

// The combination number is shown among the counters and in no chart, so nothing else is
// repainted.
void CZQSelectDlg2::OnCombinationDown() {
  DetailCombinationDown();
  RefreshSelectionCounts();
}
void CZQSelectDlg2::OnCombinationUp() {
  DetailCombinationUp();
  RefreshSelectionCounts();
}

// Ten keys here, 0 to 9, against three in the correction's dialog.
void CZQSelectDlg2::OnSort(int id) {
  if (SortDetail(id - kFirstSort)) OnPaint();
}

// The model is given a number counted from one: button 1352 is index 4 and is passed on as 5. The
// charts are repainted because the a-b chart draws only the geometries switched on.
void CZQSelectDlg2::OnGeometry(int id) {
  for (int k = 0; k < 10; ++k)
    if (kGeometryButtons[k] == id) ToggleDetailGeometry(k + 1);
  PaintGeometryTable();
  OnPaint();
}

// The middle button passes 0, the arrows 1 and -1.
void CZQSelectDlg2::OnZoom(int id) {
  DetailZoom(id == kZoomUp ? 1 : id == kZoomDown ? -1 : 0);
  OnPaint();
}

// Scrolling leaves the charts alone: they run over all hundred colorants and the switched-on
// geometries, not over the lines in view.
void CZQSelectDlg2::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() == kListBar) {
    bar.SetScrollPos(ScrollDetailList(code, pos, bar.GetScrollPos()), true);
    PaintColorantRows();
  } else if (bar.GetDlgCtrlID() == kGeometryBar) {
    bar.SetScrollPos(ScrollDetailGeometry(code, pos, bar.GetScrollPos(), core::MeasureConditions.GeometryCount), true);
    PaintGeometryTable();
  }
}

// A refusal returns before saved_ is touched. Once an OK has been accepted the flag stays true,
// even if a later one is refused.
void CZQSelectDlg2::OnOK() {
  if (const int code = CommitDetail(); code != 0) {
    MessageBox(engine::SelectionRefusalText(code), "", platform::prompt::MB_OK);
    return;
  }
  saved_ = true;  // the dialog stays open: only Return closes it
}

// --- painting

void CZQSelectDlg2::OnPaint() {
  // PaintDC validates the window, which stops Windows from repeating WM_PAINT; the panels are
  // painted through contexts of their own.
  ui::PaintDC paint(*this);
  PaintColorantRows();
  PaintCharts();
  RefreshSelectionCounts();
  PaintGeometryTable();
}

void CZQSelectDlg2::PaintCharts() {
  PaintFlopChart();
  PaintImageChart();
  PaintAbChart();
}

// The counters are worked out anew at each call, so this must follow a change to the selection or
// the combination.
void CZQSelectDlg2::RefreshSelectionCounts() {
  const DetailCounters n = RefreshDetailCounters();
  SetDlgItemText(kSelect, platform::text::Format("%d", n.select));
  SetDlgItemText(kEssential, platform::text::Format("%d", n.essential));
  SetDlgItemText(kTotal, platform::text::Format("%d", n.total));
  SetDlgItemText(kCombination, platform::text::Format("%d", n.combination));
  SetDlgItemText(kName, kCategoryNames[D().category]);
}

// Paints the list for both dialogs and tells them apart by inPlace, nonzero for the correction. It
// only paints; each caller refreshes its own counters.
void PaintDetailRows(ui::Window panel) {
  const core::SelectionDetailRecord& d = D();
  ui::ClientDC dc(panel);
  ColorantListParams p;
  p.category = d.category;
  p.order = d.listOrder;
  p.first = d.firstRow;
  p.states = d.states;
  p.coat_type = core::WorkTable[d.work].CoatType;
  p.solid_blocks = d.inPlace == 0;  // the correction's list always shows the level-one panels
  // Both lists' strips start at the first geometry on every instrument.
  p.first_geometry = 0;
  if (d.inPlace != 0) {
    // A state other than 0, 1 and 2 keeps the row before's colour.
    p.state_three_colour = false;
    p.other_states_keep_colour = true;
  }
  const int category = d.category;
  // The category is captured by value, so the callback does not depend on the record.
  p.row_text = [category](int id) { return DetailRowText(category, id); };
  // The strip stands in the blanks between the name and the scores, whatever the font's width.
  const gfx::Rect client = panel.GetClientRect();
  // The font takes nine tenths of one of the thirty rows: a panel 600 pixels high gives 20 per row
  // and a height of 18. It has to be selected before the widths below are measured.
  const gfx::Font old = dc.SelectFont(pickers::ScriptFont(static_cast<int>(0.9 * (client.bottom - client.top) / 30.0)));
  const int name_end = 4 + dc.GetTextExtent("000:                     ").cx;
  const int blanks = dc.GetTextExtent("        ").cx;
  dc.SelectFont(old);
  // An eighth of the gap stays free on either side: 64 pixels of blanks put the strip from 8 to 56
  // past the name.
  p.strip_left = name_end + blanks / 8;
  // Keeps the strip at least 8 pixels wide. With only 8 pixels of blanks the right edge would be 7
  // past the name, so left + 8 = 9 is taken.
  p.strip_right = std::max(p.strip_left + 8, name_end + blanks - blanks / 8);
  PaintColorantList(dc, client, p);
}

void CZQSelectDlg2::PaintColorantRows() {
  PaintDetailRows(GetDlgItem(kList));
  RefreshSelectionCounts();
}

// Lightness runs across and flop upwards in a field of 480 by 400 units. Four units make one step
// of L, so L 50 stands at 200, and a flop equal to the scale reaches the top edge.
void CZQSelectDlg2::PaintFlopChart() {
  const core::SelectionDetailRecord& d = D();
  Chart ch(GetDlgItem(kFlopChart), 530, 440, 0.05, 0.95);
  ch.Pen(kGridBlue);
  for (int x = 20; x <= 460; x += 20) ch.Line(x, 0, x, 400);
  for (int y = 20; y <= 380; y += 20) ch.Line(0, y, 480, y);
  const double scale = FlopChartScale(LargestOfEffectLoci(&core::ColorantMixingLocusBlock::flop));
  const int geometries = Geometries();
  const core::ColorantMixingLocusBlock& l = core::ColorantMixingLoci[d.category];
  core::ColourTriple target[10] = {};
  // The flop index is taken from the whole array, so each geometry's Lab must be in place first;
  // unused places stay zero.
  for (int g = 0; g < geometries; ++g) target[g] = TargetLab(g);
  const double target_flop = core::FlopIndex(target, 0);
  // Draws the second and third geometries, as far as the instrument has them. A colorant has one
  // flop value per step for both, so its two curves share their heights and differ in lightness
  // and colour.
  for (int g = 1; g <= 2 && g < geometries; ++g) {
    for (int id = 0; id < 100; ++id) {
      const int state = d.states[id];
      if (state == 0) continue;
      ch.Pen(g == 1 ? StatePen(state, kCyan, kYellow) : StatePen(state, kGreen, kOlive));
      // Fifty segments join 51 points; the last pass reads step 50.
      for (int k = 0; k < 50; ++k)
        ch.Line(static_cast<int>(l.lab[id][g][0][k] * 4), static_cast<int>(l.flop[id][k] * 400 / scale),
                static_cast<int>(l.lab[id][g][0][k + 1] * 4), static_cast<int>(l.flop[id][k + 1] * 400 / scale));
    }
  }
  // A separate pass after the curves, so that no curve covers a target mark. Both marks lie at the
  // same height, the target's flop.
  for (int g = 1; g <= 2 && g < geometries; ++g) {
    const gfx::Color c = g == 1 ? gfx::RGB(255, 10, 255) : gfx::RGB(255, 10, 10);
    ch.Pen(c);
    ch.dc().SelectBrush(gfx::Brush::Solid(c));
    const int x = static_cast<int>(target[g][0] * 4), y = static_cast<int>(target_flop * 400 / scale);
    ch.dc().Ellipse(x - 6, y - 3, x + 6, y + 3);
    Cross(ch, x, y, 20, 10);
  }
  ch.dc().SelectBrush(gfx::Brush::Solid(kBlack));
  ch.Pen(kCyan);
  const gfx::Point box[5] = {{0, 0}, {0, 400}, {480, 400}, {480, 0}, {0, 0}};
  ch.dc().Polyline(box);
}

// Lightness at the second geometry runs across, the image value upwards on 800 units. With a
// single geometry, only the grid and the frame appear.
void CZQSelectDlg2::PaintImageChart() {
  const core::SelectionDetailRecord& d = D();
  Chart ch(GetDlgItem(kImageChart), 530, 880, 0.05, 0.95);
  const gfx::Font old = ch.dc().SelectFont(pickers::ScriptFont(18));
  ch.Pen(kGridBlue);
  for (int x = 20; x <= 460; x += 20) ch.Line(x, 0, x, 800);
  for (int y = 40; y <= 760; y += 40) ch.Line(0, y, 480, y);
  const double scale = ImageChartScale(LargestOfEffectLoci(&core::ColorantMixingLocusBlock::image));
  const core::ColorantMixingLocusBlock& l = core::ColorantMixingLoci[d.category];
  if (Geometries() > 1) {
    for (int id = 0; id < 100; ++id) {
      const int state = d.states[id];
      // An image value of exactly 0 at the first step leaves the colorant out, curve and label
      // alike.
      if (state == 0 || l.image[id][0] == 0.0) continue;
      const gfx::Color c = StatePen(state, kCyan, kYellow);
      ch.Pen(c);
      ch.dc().SetTextColor(c);
      for (int k = 0; k < 50; ++k)
        ch.Line(static_cast<int>(l.lab[id][1][0][k] * 4), static_cast<int>(l.image[id][k] * 800 / scale),
                static_cast<int>(l.lab[id][1][0][k + 1] * 4), static_cast<int>(l.image[id][k + 1] * 800 / scale));
      // The label hangs on the curve's first point and counts from one: index 0 is written as 1.
      const int x0 = static_cast<int>(l.lab[id][1][0][0] * 4), y0 = static_cast<int>(l.image[id][0] * 800 / scale);
      ch.dc().TextOut(x0 - 2, y0 - 10, platform::text::Format("%d:%s", id + 1, core::ColorantName[d.category][id]));
    }
    ch.Pen(kYellow);
    // The target's height comes from the work's stored image statistics, using the first value of
    // the first band row.
    const float band = engine::ImageBandsFromRows(core::WorkTable[d.work].ImageStats.Rows)[0][0];
    const int x = static_cast<int>(TargetLab(1)[0] * 4), y = static_cast<int>(band * 800 / scale);
    ch.dc().Ellipse(x - 5, y - 5, x + 5, y + 5);
    Cross(ch, x, y, 20, 20);
  }
  ch.Pen(kCyan);
  const gfx::Point box[5] = {{0, 0}, {0, 800}, {480, 800}, {480, 0}, {0, 0}};
  ch.dc().Polyline(box);
  ch.dc().SelectFont(old);
}

// Plots a across and b upwards on a square from -200 to 200 about the centre.
void CZQSelectDlg2::PaintAbChart() {
  core::SelectionDetailRecord& d = D();
  Chart ch(GetDlgItem(kAbChart), 420, 420, 0.5, 0.5);
  ch.Pen(kGridBlue);
  // Ellipse also fills its inside with the current brush, so the largest circle comes first; the
  // other way round it would cover the smaller ones. The straight grid lines follow for the same
  // reason.
  for (int k = 10; k >= 1; --k) ch.dc().Ellipse(-20 * k, 20 * k, 20 * k, -20 * k);
  for (int j = 1; j <= 19; ++j) {
    if (j == 10) continue;
    const int v = 20 * j - 200;
    ch.Line(v, -200, v, 200);
    ch.Line(-200, v, 200, v);
  }
  const int geometries = Geometries();
  double m = 0;
  // All geometries count towards the largest a or b, shown or not, so switching one on or off
  // keeps the scale.
  for (int g = 0; g < geometries; ++g) {
    const core::ColourTriple t = TargetLab(g);
    m = std::max({m, std::fabs(t[1]), std::fabs(t[2])});
  }
  const double scale = AbChartScale(m, d.zoomOffset);
  const bool flop_control = d.category == 3;
  const core::ColorantMixingLocusBlock& l = core::ColorantMixingLoci[d.category];
  // The scale value lands on the edge at 200: with scale 50, an a of -25 goes to -100.
  auto at = [scale](double v) { return static_cast<int>(v * 200 / scale); };
  // Bounded by the curve table as well as by the instrument, since both are indexed by g.
  for (int g = 0; g < std::min(geometries, core::kMixingLocusGeometries); ++g) {
    if (d.shownGeometry[g] != 1) continue;
    for (int id = 0; id < 100; ++id) {
      const int state = d.states[id];
      if (state == 0) continue;
      // Cyan changes its meaning here: selected for the flop control agents, essential for the
      // other categories, where selected is brown.
      ch.Pen(flop_control ? StatePen(state, kCyan, kYellow) : StatePen(state, kBrown, kCyan));
      for (int k = 0; k < 50; ++k)
        ch.Line(at(l.lab[id][g][1][k]), at(l.lab[id][g][2][k]), at(l.lab[id][g][1][k + 1]), at(l.lab[id][g][2][k + 1]));
    }
    // The target is marked for each shown geometry, even when no colorant is selected.
    ch.Pen(gfx::RGB(250, 150, 50));
    const core::ColourTriple t = TargetLab(g);
    const int x = at(t[1]), y = at(t[2]);
    ch.dc().Ellipse(x - 3, y - 3, x + 3, y + 3);
    Cross(ch, x, y, 6, 6);
  }
  ch.Pen(kCyan);
  const gfx::Point square[5] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}, {-200, -200}};
  ch.dc().Polyline(square);
  ch.Pen(kGrey);
  ch.Line(-200, 0, 200, 0);
  ch.Line(0, -200, 0, 200);
}

// Shows ten lines of the geometry settings starting at geometryOffset, with the switched-on ones
// highlighted.
void CZQSelectDlg2::PaintGeometryTable() {
  const core::SelectionDetailRecord& d = D();
  ui::Window panel = GetDlgItem(kGeometryTable);
  ui::ClientDC dc(panel);
  dc.FillSolidRect(panel.GetClientRect(), kBlack);
  dc.SetBkColor(kBlack);
  // A fixed-pitch font is needed, since numbers and headings are lined up by character count.
  const gfx::Font old = dc.SelectFont(
      gfx::Font::Create(13, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.TextOut(10, 7, "    :  Incidence      Receive");
  dc.TextOut(10, 27, "No. : Theta  Phi    Theta  Phi");
  const core::WorkingGeometryArrays& a = core::SettingsBlock.WorkingGeometry;
  for (int k = 0; k < 10; ++k) {
    const int g = d.geometryOffset + k;
    // Lines past the last slot are left black.
    if (g < 0 || g >= static_cast<int>(core::kGeometrySlots)) continue;
    // A slot with four zero angles counts as unused and gets 32 blanks, the width of a formatted
    // line.
    const bool measured =
        a.IncidenceTheta[g] != 0 || a.IncidencePhi[g] != 0 || a.DetectionTheta[g] != 0 || a.DetectionPhi[g] != 0;
    // The g < 10 test stands first because only the first ten geometries can be switched on; later
    // lines stay grey.
    dc.SetTextColor(g < 10 && d.shownGeometry[g] == 1 ? gfx::RGB(50, 255, 255) : gfx::RGB(100, 100, 100));
    dc.TextOut(10, (k + 2) * 20 + 7,
               measured ? platform::text::Format("%4d:%6.1f %6.1f %6.1f %6.1f", g + 1, a.IncidenceTheta[g],
                                                 a.IncidencePhi[g], a.DetectionTheta[g], a.DetectionPhi[g])
                        : std::string(32, ' '));
  }
  dc.SelectFont(old);
}

// Geometry and zoom buttons need two entries each because their ids are not consecutive. The map
// is built once and falls back on the base dialog's map.
const ui::MessageMap* CZQSelectDlg2::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSelectDlg2>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQSelectDlg2::OnPaint),
                                      M::ClickedRange(kFirstRow, kFirstRow + 29, &CZQSelectDlg2::OnRow),
                                      M::Clicked(kBulk, &CZQSelectDlg2::OnBulk),
                                      M::Clicked(kAllClear, &CZQSelectDlg2::OnAllClear),
                                      M::Clicked(kDown, &CZQSelectDlg2::OnCombinationDown),
                                      M::Clicked(kUp, &CZQSelectDlg2::OnCombinationUp),
                                      M::ClickedRange(kFirstSort, kFirstSort + 9, &CZQSelectDlg2::OnSort),
                                      M::ClickedRange(1336, 1339, &CZQSelectDlg2::OnGeometry),
                                      M::ClickedRange(1352, 1357, &CZQSelectDlg2::OnGeometry),
                                      M::ClickedRange(kZoomUp, kZoomDown, &CZQSelectDlg2::OnZoom),
                                      M::ClickedRange(kZoomReset, kZoomReset, &CZQSelectDlg2::OnZoom),
                                      M::VScroll(&CZQSelectDlg2::OnVScroll),
                                  });
  return &map;
}

// Returns after the window closes. True means at least one OK was accepted, not that later clicks
// were saved too.
bool RunDetailSelection(const CompletenessCheck& check) {
  CZQSelectDlg2 dialog({}, check);
  dialog.DoModal();
  return dialog.saved();
}

}  // namespace gui::selection
