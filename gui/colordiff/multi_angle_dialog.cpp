/*
 * Runs the modal multi-angle viewer: it lays out the controls, turns clicks, bars and mouse moves
 * into changes of the viewer globals in core, and repaints the picture, the record list and the
 * lamps from those globals. OnInitDialog resets the globals and builds the data set; after that a
 * handler changes its global first and draws afterwards. DrawGraph brings the comparison record up
 * to date with the current record and passes the mode to PaintMultiAngleMode, which picks the
 * painter and its scale. Scaling, turning and the view buttons go through view_, which calls
 * DrawGraph back.
 */
#include "gui/colordiff/multi_angle_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/work_tables.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/lab_3d_graph.h"
#include "gui/colordiff/common/metamerism_views.h"
#include "gui/colordiff/common/page_window.h"
#include "gui/colordiff/common/reflectance_panels.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/multi_angle_data.h"
#include "gui/colordiff/multi_angle_metamerism.h"
#include "gui/colordiff/multi_angle_views.h"
#include "gui/colordiff/open.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_settings.h"

namespace gui::colordiff {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

// Rows stand in button order from top to bottom, and a mode number is not its row: 6, 7, 10, 17
// and 18 are absent, so the seventh row is mode 8. Find a mode by its `mode` or `button` field,
// not by index. The lamp id is the button id plus one, except in the first row, where it is one
// less.
const MultiAngleMode kMultiAngleModes[kMultiAngleModeCount] = {
    {0, 1479, 1478, "A:DL*a*b* 3D Graph (1)"},
    {1, 1480, 1481, "B:DL*a*b* 3D Graph (2)"},
    {2, 1482, 1483, "C:L*a*b* 3D Graph"},
    {3, 1484, 1485, "D:Reflectance 3D Graph"},
    {4, 1486, 1487, "E:Reflectance Contour Graph"},
    {5, 1488, 1489, "F:Color Image"},
    {8, 1494, 1495, "G:Metamerism 3D Graph"},
    {9, 1496, 1497, "H:Metamerism Color Image"},
    {11, 1500, 1501, "I:Metamerism Graph"},
    {12, 1502, 1503, "J:Metamerism Value"},
    {13, 1504, 1505, "K:Reflectance Value"},
    {14, 1506, 1507, "L:Reflectance Graph"},
    {15, 1508, 1509, "M:Delta Reflectance Graph"},
    {16, 1510, 1511, "N:Delta Reflectance 3D Graph"},
    {19, 1516, 1517, "O:Color Value"},
    {20, 1518, 1519, "P:Trend Graph"},
    {21, 1520, 1521, "Q: L* C* Graph"},
    {22, 1522, 1523, "R: log(L*), log(C*) Graph"},
};

// The rows run in the same order as the captions in BuildControls; a size inserted here without
// its caption there would mislabel the buttons.
const PageSizeButton kPageSizeButtons[5] = {
    {10, 1072, 1073}, {20, 1074, 1075}, {30, 1076, 1077}, {50, 1078, 1079}, {100, 1080, 1081}};
// The index in both arrays is the geometry slot and also picks the entry of
// ColorDiff2AngleSwitches. Lamp ids keep no fixed distance from button ids, so the two lists must
// be kept in step by hand.
const int kAngleSwitchButtons[6] = {1049, 1057, 1067, 1069, 1071, 1082};
const int kAngleSwitchLamps[6] = {1044, 1056, 1066, 1068, 1070, 1083};

namespace {

// Positions are dialog units, not pixels, so pixel sizes have to be read from the created windows,
// as OnInitDialog does for the margins.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kPicture, ControlKind::kFrame, "", 318, 3, 449, 502, ui::SS_BLACKFRAME});
  c.push_back({kRecordList, ControlKind::kFrame, "", 2, 0, 203, 409, ui::SS_BLACKFRAME});
  for (int m = 0; m < kMultiAngleModeCount; ++m) {
    // Rows are 15 units apart; the last of the 18 starts at 3 + 15 * 17 = 258, above the level bar
    // at 296.
    const int y = 3 + 15 * m;
    c.push_back({kMultiAngleModes[m].lamp, ControlKind::kFrame, "", 208, y + 2, 5, 9, ui::SS_BLACKFRAME});
    c.push_back({kMultiAngleModes[m].button, ControlKind::kButton, kMultiAngleModes[m].caption, 215, y, 98, 13,
                 ui::WS_TABSTOP | ui::BS_LEFT});
  }
  // Toggles and angle switches share these six rows, the toggle on the left and the switch of slot
  // `t` on the right.
  for (int t = 0; t < 6; ++t) {
    const int y = 413 + 12 * t;
    c.push_back({kToggleButtons[t].mark, ControlKind::kFrame, "", 5, y + 2, 5, 7, ui::SS_BLACKFRAME});
    c.push_back(
        {kToggleButtons[t].button, ControlKind::kButton, kToggleButtons[t].caption, 13, y, 38, 11, ui::WS_TABSTOP});
    c.push_back({kAngleSwitchLamps[t], ControlKind::kFrame, "", 52, y + 2, 5, 7, ui::SS_BLACKFRAME});
    c.push_back({kAngleSwitchButtons[t], ControlKind::kButton, "", 57, y, 26, 11, ui::WS_TABSTOP});
  }
  const char* const sizes[5] = {"10", "20", "30", "50", "100"};
  for (int p = 0; p < 5; ++p) {
    const int y = 413 + 12 * p;
    c.push_back({kPageSizeButtons[p].lamp, ControlKind::kFrame, "", 86, y + 2, 5, 7, ui::SS_BLACKFRAME});
    c.push_back({kPageSizeButtons[p].button, ControlKind::kButton, sizes[p], 91, y, 26, 11, ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kGroupBox, "Scale", 122, 415, 38, 62});
  c.push_back({kScaleUp, ControlKind::kButton, "\u25b2", 127, 425, 28, 14, ui::WS_TABSTOP});
  c.push_back({kScaleAuto, ControlKind::kButton, "\u25a0", 127, 441, 28, 14, ui::WS_TABSTOP});
  c.push_back({kScaleDown, ControlKind::kButton, "\u25bc", 127, 457, 28, 14, ui::WS_TABSTOP});
  c.push_back({-1, ControlKind::kGroupBox, "Record", 162, 415, 38, 62});
  c.push_back({kPreviousRecord, ControlKind::kButton, "\u25b3", 167, 425, 28, 22, ui::WS_TABSTOP});
  c.push_back({kNextRecord, ControlKind::kButton, "\u25bd", 167, 449, 28, 22, ui::WS_TABSTOP});
  const char* const views[4] = {"TRI", "AB", "LA", "LB"};
  // The ids run on from kButtonTri, and the message map sends the range kButtonTri to kButtonLb to
  // OnView, so the four have to stay consecutive.
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, views[v], 205 + 25 * v, 430, 23, 23});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", 305, 429, 10, 50, ui::SBS_VERT});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", 205, 457, 98, 9});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", 205, 469, 98, 9});
  c.push_back({kLabLevelBar, ControlKind::kScrollBar, "", 298, 296, 10, 110, ui::SBS_VERT});
  c.push_back({kGraphFootBar, ControlKind::kScrollBar, "", 320, 507, 447, 9});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "Return", 205, 485, 98, 16, ui::WS_TABSTOP});
  return c;
}

// Controls and template are function statics, built on the first call and kept until the program
// ends, so a viewer opened later uses the same ones.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{
      kMultiAngleDialogId,
      "Color Difference",
      769,
      520,
      "MS UI Gothic",
      9,
      ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME | ui::WS_MINIMIZEBOX | ui::WS_MAXIMIZEBOX,
      controls,
      false};
  return t;
}

// Null when CurrentWork lies outside the work table, so a missing work is never read as a row.
const core::ToleranceRecord* WorkTolerance() {
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount ? &core::WorkTable[w].Tolerance : nullptr;
}

// Gathers the globals afresh for one paint; the set and the tolerance go in as pointers, not
// copies. The values are matched by position, so they must follow the field order of
// MultiAngleGraphInput, with InstrumentBandCount before BandCount.
MultiAngleGraphInput GraphInput() {
  return {&core::MultiAngleDataSet(),
          core::ColorDiff2CurrentRecord,
          core::ColorDiffToggles,
          core::ColorDiff2AngleSwitches,
          WorkTolerance(),
          core::ColorDiff2LabLevel,
          core::MeasureConditions.InstrumentBandCount,
          core::MeasureConditions.BandCount};
}

}  // namespace

// The constructor hands this function to view_. Modes 0, 1, 8 and 20 share a limit because
// PaintMultiAngleMode scales all four with DifferenceScale; a mode moved to another scale there
// needs its case moved here too.
int MultiAngleLastScaleStep(int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 8:
    case 20:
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

// Modes 8 and 13 to 15 draw from ColorDiffData(), which holds one record, so PrepareCurrentRecord
// must have run for the current record first; DrawGraph sees to that. The other painted modes read
// the data set directly.
bool PaintMultiAngleMode(gfx::Canvas& dc, const gfx::Rect& rect, int mode) {
  const core::MultiAngleDataSetRecord& set = core::MultiAngleDataSet();
  switch (mode) {
    case 0:
    case 1:
      // The scale comes from the largest difference of the whole set, so it does not jump while
      // the user steps from record to record.
      PaintMultiAngleDifference(dc, rect, mode, GraphInput(), DifferenceScale(set.MaxDeltaE));
      return true;
    case 2: {
      // The step goes through a local and is written back, so whatever ChooseScaleIndex leaves in
      // it becomes the shared step that later paints start from.
      int stored = core::ColorDiffScaleIndex;
      const int index = ChooseScaleIndex(kLab3DScaleSteps, set.MaxLab, {0, 14, 15, true, true},
                                         core::ColorDiffAutoScale, stored, false);
      core::ColorDiffScaleIndex = stored;
      PaintMultiAngleLab(dc, rect, GraphInput(), kLab3DScaleSteps[static_cast<std::size_t>(index)]);
      return true;
    }
    case 3:
      PaintMultiAngleReflectance3D(dc, rect, GraphInput(), MultiAngleReflectanceScale(set.MaxReflectance));
      return true;
    case 16: {
      // This scale depends on the current record and on the input's band count, so the input is
      // built first and then serves both the scale and the painter.
      const MultiAngleGraphInput in = GraphInput();
      PaintMultiAngleDeltaReflectance3D(
          dc, rect, in, MultiAngleDeltaReflectanceScale(set, core::ColorDiff2CurrentRecord, in.wavelength_bands));
      return true;
    }
    case 20:
      PaintMultiAngleTrend(dc, rect, GraphInput(), {core::ColorDiff2PageTop, core::ColorDiff2PageSize},
                           DifferenceScale(set.MaxDeltaE));
      return true;
    case 21:
    case 22:
      PaintMultiAngleLightnessChroma(dc, rect, mode, GraphInput(), {core::ColorDiff2PageTop, core::ColorDiff2PageSize});
      return true;
    case 4:
      // Painted whole off the screen, so it always starts from black.
      PaintMultiAngleContour(dc, rect, GraphInput(), core::MeasureConditions.InstrumentBandCount, true);
      return true;
    case 5:
      // Painted whole off the screen, so it always starts from black.
      PaintMultiAngleColourImage(dc, rect, GraphInput(), {core::ColorDiff2PageTop, core::ColorDiff2PageSize}, true);
      return true;
    case 13:
    case 14:
    case 15: {
      // Slots shown as they are, titled by the five-angle table (0 past it).
      static const float kAngles[10] = {15, 25, 45, 75, 110, 0, 0, 0, 0, 0};
      const core::ColorDiffDataRecord& d = core::ColorDiffData();
      ReflectancePanelInput in{&d, kAngles, set.GeometryCount, 0, core::MeasureConditions.BandCount, 31, true};
      // Modes 14 and 15 are scaled to the peak of the panels. Mode 13 gets 1.0, and so does a
      // comparison record without a finished comparison, whose peak would mean nothing.
      const double scale = mode != 13 && d.Compared ? ReflectanceScale(ReflectancePanelPeak(in, mode)) : 1.0;
      PaintReflectancePanels(dc, rect, mode, in, scale);
      return true;
    }
    case 19:
      PaintMultiAngleColourValues(dc, rect, GraphInput());
      return true;
    case 8: {
      MetamerismInput in{&core::ColorDiffData(), nullptr, set.GeometryCount, 0, core::ColorDiffToggles};
      in.multi_angle_form = true;
      dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
      // Without a finished comparison the black fill is all that is shown, yet the result is still
      // true because the mode has a painter.
      if (core::ColorDiffData().Compared)
        PaintDeltaLabMetamerism(dc, rect, in, DifferenceScale(LargestMetamerismDifference(in, 1)));
      return true;
    }
    case 9:
    case 11:
    case 12:
      PaintMultiAngleMetamerism(dc, rect, mode,
                                {&set, core::ColorDiff2CurrentRecord, core::MeasureConditions.BandCount,
                                 core::MeasureConditions.InstrumentBandCount});
      return true;
    default:
      dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
      return false;
  }
}

// The redraw callback captures `this`; view_ is a member, so the callback and the viewer it draws
// live equally long.
CColorDiff2::CColorDiff2()
    : Dialog(Template()), view_(*this, kPicture, graphs::kOwnerMultiAngleColourDiff, [this] { DrawGraph(); }) {
  view_.SetLastScaleStep(MultiAngleLastScaleStep);
  view_.SetCoalescedMoves(true);
  // The pop-up stands over the left-hand controls, 360 pixels left of the picture, level with it.
  view_.SetPopupCorner([this] {
    // Read when the view asks for the corner and in screen coordinates, so a viewer that has been
    // moved still gets the pop-up beside its picture: a left edge at 900 gives 540.
    const ui::Rect r = GetDlgItem(kPicture).GetWindowRect();
    return ui::Point{r.left - 360, r.top};
  });
}

// The order matters. The base class creates the controls before anything looks them up, the shared
// globals are reset before the first preset, and the data set is built before the current record
// is prepared.
bool CColorDiff2::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  {
    // The template's margins right of and under the picture, kept as the window is resized.
    ui::Rect r = GetDlgItem(kPicture).GetWindowRect();
    ui::Window(*this).ScreenToClient(&r);
    const ui::Rect client = ui::Window(*this).GetClientRect();
    // For example, a client width of 1200 and a picture ending at 1196 give a margin of 4. Until
    // this line runs the margin is -1, which makes OnSize return early.
    right_margin_ = client.right - r.right;
    bottom_margin_ = client.bottom - r.bottom;
  }
  core::ColourDiffDisplayMode = 0;
  core::ColorDiffVariant = 0;
  core::ColorDiffToggles[core::kToggleImage] = 0;
  core::ColourDiffFullRepaint = 1;
  core::ColorDiffAutoScale = 1;
  SetBarRange(GetDlgItem<ui::ScrollBar>(kLabLevelBar), 100, 1, 100);
  core::ColorDiff2LabLevel = 0;
  core::SampleImageWidth = core::kDiffImageWidth;
  core::SampleImageHeight = core::kDiffImageHeight;
  core::FirstShownGeometry = 0;
  core::ColorDiffData().Compared = false;
  // The set is shared and may still hold the records of an earlier viewer; with a count of 0 a
  // redraw during Preset finds no record to show.
  core::MultiAngleDataSet().RecordCount = 0;  // nothing to draw until the set is built
  view_.Preset(graphs::ViewButton::kTri);
  for (int slot = core::kToggleNumber; slot <= core::kToggleLimit; ++slot) core::ColorDiffToggles[slot] = 1;
  BuildMultiAngleDataSet(CurrentMultiAngleConditions(), core::MultiAngleDataSet());
  core::ColorDiff2PageSize = 10;
  core::ColorDiff2CurrentRecord = 0;
  core::ColorDiff2PageTop = 0;
  for (int f = 0; f < 5; ++f) core::ColorDiff2AngleSwitches[f] = 1;
  // A redraw before this point may have marked a record as prepared while the set was still empty.
  // Without the reset, record 0 could match that mark and its comparison data would never be
  // filled.
  prepared_record_ = -1;
  PrepareCurrentRecord();
  return true;
}

// Fills the comparison record for the current record and remembers its index, so repaints, toggles
// and scale changes do not repeat the work. The index is the whole key: code that rebuilds the
// data set or changes the conditions must set prepared_record_ back to -1.
void CColorDiff2::PrepareCurrentRecord() {
  const core::MultiAngleDataSetRecord& set = core::MultiAngleDataSet();
  const int record = core::ColorDiff2CurrentRecord;
  if (record == prepared_record_) return;
  prepared_record_ = record;
  const gfx::Image* const images[2] = {nullptr, nullptr};  // database records bring no images here
  // Covers an empty set, where the current record is 0 and the count is 0 too. Passing no item
  // keeps the previous record's spectra from being offered as the current ones.
  if (record < 0 || record >= set.RecordCount) {
    colordiff::PrepareComparisonData(nullptr, images, core::ColorDiffData());
    return;
  }
  // The spectra are copied into members because `item` takes only their addresses.
  MultiAngleRecordSpectra(set, record, standard_, sample_);
  const MultiAngleConditions conditions = CurrentMultiAngleConditions();
  ComparisonItem item;
  item.target = &standard_;
  item.trial = &sample_;
  item.illuminant = conditions.illuminant;
  item.observer = conditions.observer;
  item.geometry_count = set.GeometryCount;
  // At least one band is passed on even if the conditions report none: 0 becomes 1, while 31 stays
  // 31.
  item.band_count = std::max(1, conditions.stored_band_count);
  colordiff::PrepareComparisonData(&item, images, core::ColorDiffData());
}

// The PaintDC is needed although nothing draws through it: constructing it validates the window's
// update region, and without it the paint message would come again and again. The parts are then
// drawn straight into their own controls.
void CColorDiff2::OnPaint() {
  ui::PaintDC paint(*this);
  core::ColourDiffFullRepaint = 1;
  DrawGraph();
  core::ColourDiffFullRepaint = 0;
  DrawRecordList();
  DrawIndicators();
}

// Every repaint of the picture passes through here, so this is the one place that has to prepare
// the current record before painting. An open pop-up gets its axes redrawn last, to match the view
// just painted.
void CColorDiff2::DrawGraph() {
  const int mode = core::ColourDiffDisplayMode;
  PrepareCurrentRecord();
  graphs::PaintOffScreen(GetDlgItem(kPicture),
                         [mode](gfx::Canvas& dc, const gfx::Rect& r) { PaintMultiAngleMode(dc, r, mode); });
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

// The list shows one page from ColorDiff2PageTop, so a handler that changes the page or the
// current record has to call this as well as DrawGraph.
void CColorDiff2::DrawRecordList() {
  const RecordListInput in{&core::MultiAngleDataSet(), core::ColorDiff2PageTop, core::ColorDiff2PageSize,
                           core::ColorDiff2CurrentRecord, FifteenDegreeSlot()};
  graphs::PaintOffScreen(GetDlgItem(kRecordList),
                         [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintRecordList(dc, r, in); });
}

// Lamps are frames filled directly on the screen and remember nothing, so OnPaint fills them again
// after the window was covered. A toggle or switch counts as lit only at exactly 1.
void CColorDiff2::DrawIndicators() {
  auto fill = [this](int id, bool lit, gfx::Color colour) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), lit ? colour : gfx::RGB(0, 0, 0));
  };
  for (const MultiAngleMode& m : kMultiAngleModes)
    fill(m.lamp, m.mode == core::ColourDiffDisplayMode, gfx::RGB(255, 255, 0));
  for (const ToggleButton& t : kToggleButtons)
    fill(t.mark, core::ColorDiffToggles[t.slot] == 1, gfx::RGB(100, 200, 200));
  for (int f = 0; f < 6; ++f)
    fill(kAngleSwitchLamps[f], core::ColorDiff2AngleSwitches[f] == 1, gfx::RGB(100, 220, 100));
  for (const PageSizeButton& p : kPageSizeButtons)
    fill(p.lamp, p.size == core::ColorDiff2PageSize, gfx::RGB(100, 220, 100));
}

// Automatic scaling is switched back on because a step chosen in one mode need not fit another:
// the limits in MultiAngleLastScaleStep run from 11 to 22. Nothing here calls DrawGraph; the
// preset redraws through view_, so the full-repaint flag must be set before it and cleared only
// after it.
void CColorDiff2::SelectGraphMode(int mode) {
  core::ColorDiffAutoScale = 1;
  core::ColourDiffDisplayMode = mode;
  DrawIndicators();
  core::ColourDiffFullRepaint = 1;
  view_.Preset(graphs::ViewButton::kTri);
  core::ColourDiffFullRepaint = 0;
}

// The message map sends the whole range 1479 to 1523 here, lamp ids and unassigned ids included.
// Only a button id selects a mode: 1494 gives mode 8, while 1490 matches no row and does nothing.
void CColorDiff2::OnModeButton(int id) {
  for (const MultiAngleMode& m : kMultiAngleModes)
    if (m.button == id) SelectGraphMode(m.mode);
}

// Anything but 0 turns to 0, so after one click the slot holds a plain 0 or 1, which is what the
// lamp test expects.
void CColorDiff2::OnToggle(int id) {
  for (const ToggleButton& t : kToggleButtons) {
    if (t.button != id) continue;
    core::ColorDiffToggles[t.slot] = core::ColorDiffToggles[t.slot] == 0 ? 1 : 0;
    DrawIndicators();
    DrawGraph();
  }
}

// The switch is a global read by GraphInput, so it has to change before DrawGraph. The
// full-repaint flag is held just for that one draw and cleared again, so that later draws do not
// inherit it.
void CColorDiff2::OnAngleSwitch(int id) {
  for (int f = 0; f < 6; ++f) {
    if (kAngleSwitchButtons[f] != id) continue;
    core::ColorDiff2AngleSwitches[f] = core::ColorDiff2AngleSwitches[f] == 1 ? 0 : 1;
    core::ColourDiffFullRepaint = 1;
    DrawGraph();
    core::ColourDiffFullRepaint = 0;
    DrawIndicators();
  }
}

// The page top is worked out again from the current record, the new size and the record count
// before anything is painted, because the graph and the list both read it.
void CColorDiff2::OnPageSize(int id) {
  for (const PageSizeButton& p : kPageSizeButtons) {
    if (p.button != id) continue;
    core::ColorDiff2PageSize = p.size;
    core::ColorDiff2PageTop = KeepRowOnPage(core::ColorDiff2PageTop, core::ColorDiff2CurrentRecord, p.size,
                                            core::MultiAngleDataSet().RecordCount);
    DrawIndicators();
    core::ColourDiffFullRepaint = 1;
    DrawGraph();
    DrawRecordList();
    core::ColourDiffFullRepaint = 0;
  }
}

// DrawGraph notices the new index and prepares that record. If the cursor could not move, the
// index is unchanged and the preparation is skipped.
void CColorDiff2::AfterRecordMove() {
  DrawGraph();
  DrawRecordList();
}

void CColorDiff2::OnPrevious() {
  // Cursor and page top are handed over together, because a step past the edge of the page has to
  // move both.
  StepPageCursor(core::ColorDiff2CurrentRecord, core::ColorDiff2PageTop, -1, core::ColorDiff2PageSize,
                 core::MultiAngleDataSet().RecordCount);
  AfterRecordMove();
}

void CColorDiff2::OnNext() {
  StepPageCursor(core::ColorDiff2CurrentRecord, core::ColorDiff2PageTop, 1, core::ColorDiff2PageSize,
                 core::MultiAngleDataSet().RecordCount);
  AfterRecordMove();
}

void CColorDiff2::OnButtonUp(unsigned, ui::Point) {
  // A turn ends with the viewer in front again, whichever window the drag passed over.
  const bool turning = view_.LeftDragging();
  // The drag state has to be read before this call, which ends the drag; read afterwards, it could
  // no longer tell that a turn was under way.
  view_.ButtonUp();
  if (turning) ui::SetActiveWindow(*this);
}

void CColorDiff2::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.HScroll(code, pos, bar)) return;
  // A bar without a function only repaints.
  DrawGraph();
}

// Gives the picture the space the window gained or lost, keeps its top left corner and both
// margins, and moves the foot bar along under it.
void CColorDiff2::OnSize(unsigned, int cx, int cy) {
  ui::Window picture = GetDlgItem(kPicture);
  ui::Window foot = GetDlgItem(kGraphFootBar);
  if (!picture || !foot || right_margin_ < 0) return;  // before the controls are laid out
  ui::Rect r = picture.GetWindowRect();
  ui::Window(*this).ScreenToClient(&r);
  // With a client width of 1200, a left edge of 480 and a margin of 4 the width becomes 716. A
  // minimised window reports 0, which would give a negative size; it is held at 1, and the next
  // size message restores the picture from the kept margins.
  const int w = std::max(cx - r.left - right_margin_, 1), h = std::max(cy - r.top - bottom_margin_, 1);
  if (w == r.Width() && h == r.Height()) return;
  // SWP_NOMOVE and SWP_NOZORDER make the call ignore the zero position and the z-order argument,
  // so only the size changes.
  picture.SetWindowPos(ui::ZOrder::kTop, 0, 0, w, h, ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  // Only the bar's height is taken from here; its position and width follow the picture, with a
  // gap of 2 pixels.
  ui::Rect f = foot.GetWindowRect();
  ui::Window(*this).ScreenToClient(&f);
  foot.SetWindowPos(ui::ZOrder::kTop, r.left, r.top + h + 2, w, f.Height(), ui::SWP_NOZORDER);
  DrawGraph();
}

// The same grey brush serves the dialog and its controls. Text colours are set for the controls
// alone, with the same grey behind the letters so that captions show no box.
gfx::Brush CColorDiff2::OnCtlColor(gfx::Canvas& dc, ui::Window, int ctl_color) {
  const gfx::Color grey = gfx::RGB(105, 115, 105);
  if (ctl_color != ui::CTLCOLOR_DLG) {
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    dc.SetBkColor(grey);
  }
  return gfx::Brush::Solid(grey);
}

// view_ gets the message first and reports whether the bar was one of its own. Of the remaining
// bars only the level bar has a function here; the others just repaint.
void CColorDiff2::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.VScroll(code, pos, bar)) return;
  if (bar.GetDlgCtrlID() != kLabLevelBar) {
    DrawGraph();
    return;
  }
  // Starting from the bar's present position lets an unlisted code, such as the end of a scroll,
  // leave the level unchanged. Line and page steps both move by 1.
  int p = bar.GetScrollPos();
  switch (code) {
    case ui::SB_LINEUP:
    case ui::SB_PAGEUP:
      --p;
      break;
    case ui::SB_LINEDOWN:
    case ui::SB_PAGEDOWN:
      ++p;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      p = pos;
      break;
    case ui::SB_TOP:
      p = 0;
      break;
    case ui::SB_BOTTOM:
      p = 100;
      break;
    default:
      break;
  }
  // Stops at the ends: a step up from 0 gives -1 and is brought back to 0.
  p = std::clamp(p, 0, 100);
  bar.SetScrollPos(p, true);
  // A vertical bar counts downwards, so the level is reversed: the top position 0 gives level 100
  // and the bottom position 100 gives level 0.
  core::ColorDiff2LabLevel = 100 - p;
  DrawGraph();
}

bool CColorDiff2::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

// The map is built once and shared by later viewers. Toggles, angle switches and page sizes use
// one-id ranges because a range passes the id to its handler, which finds its table row by it. A
// button added to kAngleSwitchButtons or kPageSizeButtons also needs an entry here, or its clicks
// reach no handler.
const ui::MessageMap* CColorDiff2::GetMessageMap() const {
  using M = ui::MessageMapOf<CColorDiff2>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CColorDiff2::OnPaint),
                                      M::ClickedRange(1479, 1523, &CColorDiff2::OnModeButton),
                                      M::ClickedRange(1045, 1045, &CColorDiff2::OnToggle),
                                      M::ClickedRange(1047, 1047, &CColorDiff2::OnToggle),
                                      M::ClickedRange(1059, 1059, &CColorDiff2::OnToggle),
                                      M::ClickedRange(1061, 1061, &CColorDiff2::OnToggle),
                                      M::ClickedRange(1063, 1063, &CColorDiff2::OnToggle),
                                      M::ClickedRange(1065, 1065, &CColorDiff2::OnToggle),
                                      M::ClickedRange(1049, 1049, &CColorDiff2::OnAngleSwitch),
                                      M::ClickedRange(1057, 1057, &CColorDiff2::OnAngleSwitch),
                                      M::ClickedRange(1067, 1067, &CColorDiff2::OnAngleSwitch),
                                      M::ClickedRange(1069, 1069, &CColorDiff2::OnAngleSwitch),
                                      M::ClickedRange(1071, 1071, &CColorDiff2::OnAngleSwitch),
                                      M::ClickedRange(1082, 1082, &CColorDiff2::OnAngleSwitch),
                                      M::ClickedRange(1072, 1072, &CColorDiff2::OnPageSize),
                                      M::ClickedRange(1074, 1074, &CColorDiff2::OnPageSize),
                                      M::ClickedRange(1076, 1076, &CColorDiff2::OnPageSize),
                                      M::ClickedRange(1078, 1078, &CColorDiff2::OnPageSize),
                                      M::ClickedRange(1080, 1080, &CColorDiff2::OnPageSize),
                                      M::Clicked(kPreviousRecord, &CColorDiff2::OnPrevious),
                                      M::Clicked(kNextRecord, &CColorDiff2::OnNext),
                                      M::Clicked(kScaleUp, &CColorDiff2::OnScaleUp),
                                      M::Clicked(kScaleDown, &CColorDiff2::OnScaleDown),
                                      M::Clicked(kScaleAuto, &CColorDiff2::OnScaleAuto),
                                      M::ClickedRange(kButtonTri, kButtonLb, &CColorDiff2::OnView),
                                      M::HScroll(&CColorDiff2::OnHScroll),
                                      M::VScroll(&CColorDiff2::OnVScroll),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CColorDiff2::OnLButtonDown),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CColorDiff2::OnRButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CColorDiff2::OnButtonUp),
                                      M::Mouse(ui::WM_RBUTTONUP, &CColorDiff2::OnButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CColorDiff2::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CColorDiff2::OnLButtonDblClk),
                                      M::MouseWheel(&CColorDiff2::OnMouseWheel),
                                      M::CopyData(&CColorDiff2::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CColorDiff2::OnViewChanged),
                                      M::Destroy(&CColorDiff2::OnDestroy),
                                      M::Size(&CColorDiff2::OnSize),
                                      M::CtlColor(&CColorDiff2::OnCtlColor),
                                  });
  return &map;
}

// Blocks until the viewer is closed. The viewer object ends with the call, but the data set,
// current record and display settings live in core globals and outlast it.
int RunMultiAngleViewer() {
  CColorDiff2 viewer;
  return viewer.DoModal();
}

}  // namespace gui::colordiff
