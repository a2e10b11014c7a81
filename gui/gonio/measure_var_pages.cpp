/*
 * Builds the graph options page and turns its controls into changes of shared core state: graph
 * kinds, current area, aspect, sides, background lightness, view and axis scales. A handler finds
 * the area or axis by comparing the control id with the id tables, stores the new value, refreshes
 * lamps, texts or thumbs, and calls the redraw function given to the constructor. Nothing about
 * the graphs is kept in the page itself; its string members only carry text to and from the edits.
 * The axis controls show one area at a time, the current one, so they are synchronised and enabled
 * again when that area or a graph kind changes. OnInitDialog must run first, since it sets the bar
 * ranges and puts the shared state to its starting values.
 */
#include "gui/gonio/measure_var_pages.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measured_lists.h"
#include "gui/appearance/open.h"
#include "gui/colordiff/open.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/axis_controls.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/measure_var_page_support.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/primarydata/scroll_steps.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using var_pages::FillLamp;
using var_pages::kBlack;
using var_pages::kPageStyle;
using var_pages::kYellow;
using var_pages::SetBar;

namespace {

// --- templates

const ui::DialogTemplate& GraphPageTemplate() {
  // Built once, on the first call, and kept for the life of the program. The template below is
  // made from this list, so the list has to stay declared before it.
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    static const char* const kAreaNames[4] = {"Area 1", "Area 2", "Area 3", "Area 4"};
    // Upper left corners of a grid of two by two blocks; the other controls of an area are placed
    // relative to them. For k = 2 the corner is (4, 42), which puts the combo box at y = 53 and
    // the Iso and An-iso row at y = 66.
    const int origins[4][2] = {{4, 3}, {80, 3}, {4, 42}, {80, 42}};
    for (int k = 0; k < 4; ++k) {
      const int x0 = origins[k][0], y0 = origins[k][1];
      c.push_back({c1::kAreaIndicator[k], ControlKind::kFrame, "", x0, y0, 11, 10});
      c.push_back({c1::kAreaButton[k], ControlKind::kButton, kAreaNames[k], x0 + 12, y0, 57, 10, ui::WS_TABSTOP});
      // Sorted style, filled by index so that the list keeps the order of the kinds.
      c.push_back({c1::kAreaCombo[k], ControlKind::kComboBox, "", x0, y0 + 11, 69, k < 2 ? 124 : 139,
                   ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_VSCROLL | ui::WS_TABSTOP});
      c.push_back({c1::kIsoIndicator[k], ControlKind::kFrame, "", x0, y0 + 24, 6, 10});
      c.push_back({c1::kIsoButton[k], ControlKind::kButton, "Iso", x0 + 7, y0 + 24, 26, 10});
      c.push_back({c1::kAnisoIndicator[k], ControlKind::kFrame, "", x0 + 35, y0 + 24, 6, 10});
      c.push_back({c1::kAnisoButton[k], ControlKind::kButton, "An-iso", x0 + 42, y0 + 24, 26, 10});
    }
    const ui::ControlTemplate rest[] = {
        {c1::kSingleIndicator, ControlKind::kFrame, "", 4, 90, 8, 10},
        {c1::kSingle, ControlKind::kButton, "Single", 13, 90, 30, 10},
        {c1::kMultiIndicator, ControlKind::kFrame, "", 4, 101, 8, 10},
        {c1::kMulti, ControlKind::kButton, "Multi", 13, 101, 30, 10},
        {c1::kSideAIndicator, ControlKind::kFrame, "", 4, 112, 8, 10},
        {c1::kSideA, ControlKind::kButton, "Side A", 13, 112, 30, 10},
        {c1::kSideBIndicator, ControlKind::kFrame, "", 4, 123, 8, 10},
        {c1::kSideB, ControlKind::kButton, "Side B", 13, 123, 30, 10},
        {-1, ControlKind::kGroupBox, "3D Operation", 46, 85, 89, 48},
        {c1::kTri, ControlKind::kOwnerDrawButton, "TRI", 49, 95, 16, 14},
        {c1::kAb, ControlKind::kOwnerDrawButton, "AB", 68, 95, 16, 14},
        {c1::kLa, ControlKind::kOwnerDrawButton, "LA", 87, 95, 16, 14},
        {c1::kLb, ControlKind::kOwnerDrawButton, "LB", 106, 95, 16, 14},
        {c1::kTurnBar, ControlKind::kScrollBar, "", 49, 113, 74, 8},
        {c1::kZoomBar, ControlKind::kScrollBar, "", 49, 122, 74, 8},
        {c1::kTiltBar, ControlKind::kScrollBar, "", 124, 95, 8, 35, ui::SBS_VERT},
        {c1::kLightnessReset, ControlKind::kButton, "N", 139, 81, 9, 9},
        {c1::kLightnessBar, ControlKind::kScrollBar, "", 139, 91, 9, 35, ui::SBS_VERT},
        {c1::kLightnessText, ControlKind::kStatic, "", 137, 127, 14, 9, ui::SS_CENTER},
        {c1::kColorComp, ControlKind::kButton, "Color Comp.", 5, 140, 46, 12},
        {c1::kGraph1, ControlKind::kButton, "Graph -1", 53, 140, 46, 12},
        {c1::kGraph2, ControlKind::kButton, "Graph -2", 101, 140, 46, 12},
    };
    c.insert(c.end(), std::begin(rest), std::end(rest));
    static const char* const kAxisGroups[3] = {"X-Axis Scale", "Y-Axis Scale", "Z-Axis Scale"};
    // Each row starts 10 below the top of its group box, as in 156 and 166. The two arrays have to
    // be moved together.
    const int group_y[3] = {156, 194, 233}, row_y[3] = {166, 204, 243};
    for (int a = 0; a < 3; ++a) {
      const int y = row_y[a];
      // Group boxes and captions share the id -1 because no handler looks them up. Controls that
      // are read, painted or enabled need their own id from c1.
      c.push_back({-1, ControlKind::kGroupBox, kAxisGroups[a], 3, group_y[a], 147, 34});
      c.push_back({-1, ControlKind::kStatic, "Start", 7, y, 18, 10});
      c.push_back({c1::kStartBar[a], ControlKind::kScrollBar, "", 27, y, 58, 10});
      c.push_back({c1::kStartEdit[a], ControlKind::kEdit, "", 87, y, 40, 12, ui::ES_RIGHT | ui::WS_TABSTOP});
      c.push_back({-1, ControlKind::kStatic, "Delta", 7, y + 10, 18, 10});
      c.push_back({c1::kDeltaBar[a], ControlKind::kScrollBar, "", 27, y + 10, 58, 10});
      c.push_back({c1::kDeltaEdit[a], ControlKind::kEdit, "", 87, y + 10, 40, 12, ui::ES_RIGHT | ui::WS_TABSTOP});
      // The A and F buttons are 21 high so that they span the Start row at y and the Delta row at
      // y + 10.
      c.push_back({c1::kAutoAxis[a], ControlKind::kButton, "A", 128, y, 10, 21});
      c.push_back({c1::kFixedAxis[a], ControlKind::kButton, "F", 138, y, 10, 21});
    }
    return c;
  }();
  static const ui::DialogTemplate t{kGraphPageId, "", 153, 311, "Arial", 12, kPageStyle, controls};
  return t;
}

}  // namespace

// ===================================================================== graph options

CMeasureVarC1::CMeasureVarC1(Redraw redraw) : Dialog(GraphPageTemplate()), redraw_(std::move(redraw)) {}

// Serves both directions: UpdateData(true) fills the strings from the controls and
// UpdateData(false) writes them back. One call moves all seven texts, so a string that is out of
// date overwrites what its control shows.
void CMeasureVarC1::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, c1::kLightnessText, lightness_text_);
  for (int a = 0; a < 3; ++a) {
    ui::DDX_Text(dx, c1::kStartEdit[a], axis_texts_[a][0]);
    ui::DDX_Text(dx, c1::kDeltaEdit[a], axis_texts_[a][1]);
  }
}

namespace {

// The mask keeps the index within the four areas whatever the pane number holds; 5 would read area
// 1.
int CurrentKind() { return core::AppearancePaneGraphKinds[core::AppearanceGraphPane & 3]; }

// Every axis of area `k` back to the defaults of its kind, automatic.
void DefaultAxes(int k) {
  // Reads the kind stored for the area, so a new kind must be in AppearancePaneGraphKinds before
  // this is called. The result may be null.
  const GraphAxisRow* row = GraphAxisRowOf(core::AppearancePaneGraphKinds[k]);
  auto& s = core::AreaScaleSettings;
  for (int a = 0; a < core::kGonioAxes; ++a) {
    s.scaleFixed[k][a] = 0;
    // Kinds without a row of axes (the LED figures, the L*h-L*C* panels) keep spans of 100.
    s.scaleSpan[k][a] = row ? row->axis[a].default_delta : 100;
    s.scaleStart[k][a] = row ? row->axis[a].default_start : 0;
  }
}

}  // namespace

// Goes from the stored scale to the controls and never the other way, so it can be called at any
// time without changing a scale. Handlers store first and call this afterwards to bring text and
// thumb into line.
void CMeasureVarC1::SyncAxisControls(int a) {
  const int area = core::AppearanceGraphPane & 3;
  const GraphAxisRow* row = GraphAxisRowOf(CurrentKind());
  // An axis without a scale keeps its last text and thumb; EnableAxisControls greys its controls
  // by the same test.
  if (row && row->scale_kind[a] != 0) {
    const AxisRange& r = row->axis[a];
    const auto& s = core::AreaScaleSettings;
    axis_texts_[a][1] = Format("%8.2f", static_cast<double>(s.scaleSpan[area][a]));
    // DeltaThumb needs the scale kind as well as the range, while the start below is placed by the
    // range alone. OnAxisBar converts back with DeltaFromThumb and StartFromThumb, so each pair
    // has to stay inverse or the thumb jumps after a drag.
    GetDlgItem<ui::ScrollBar>(c1::kDeltaBar[a]).SetScrollPos(DeltaThumb(r, row->scale_kind[a], s.scaleSpan[area][a]));
    axis_texts_[a][0] = Format("%8.2f", static_cast<double>(s.scaleStart[area][a]));
    GetDlgItem<ui::ScrollBar>(c1::kStartBar[a]).SetScrollPos(StartThumb(r, s.scaleStart[area][a]));
  }
  UpdateData(false);
}

// Depends only on the kind of the current area, so it has to run again after a change of area or
// kind. A kind without an axis row disables all six controls of each axis.
void CMeasureVarC1::EnableAxisControls() {
  const GraphAxisRow* row = GraphAxisRowOf(CurrentKind());
  for (int a = 0; a < 3; ++a) {
    const bool on = row && row->scale_kind[a] != 0;
    for (int id : {c1::kStartBar[a], c1::kStartEdit[a], c1::kAutoAxis[a], c1::kDeltaBar[a], c1::kDeltaEdit[a],
                   c1::kFixedAxis[a]})
      GetDlgItem(id).EnableWindow(on);
  }
}

// Receives any horizontal bar that is not the turn or zoom bar. The id gives both the axis and
// whether its start or its delta is meant.
void CMeasureVarC1::OnAxisBar(int code, int pos, ui::ScrollBar bar) {
  // The end of a scroll brings no new position, and going on would mark the axis fixed and redraw
  // once more for nothing.
  if (code == ui::SB_ENDSCROLL) return;
  const int id = bar.GetDlgCtrlID();
  int a = -1;
  bool delta = false;
  for (int k = 0; k < 3; ++k) {
    if (c1::kStartBar[k] == id) a = k;
    if (c1::kDeltaBar[k] == id) a = k, delta = true;
  }
  const GraphAxisRow* row = GraphAxisRowOf(CurrentKind());
  if (a < 0 || !row) return;
  // Thumb positions run from 0 to 1000 for both bars. The delta bar has a range of 1010 and a page
  // of 10, so its thumb can be dragged to 1010 - 10 + 1 = 1001, which the clamp brings back to
  // 1000.
  const int t =
      std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 10, 0, delta ? 1010 : 1000), 0, 1000);
  const int area = core::AppearanceGraphPane & 3;
  auto& s = core::AreaScaleSettings;
  if (delta) {
    s.scaleSpan[area][a] = DeltaFromThumb(row->axis[a], row->scale_kind[a], t);
  } else {
    s.scaleStart[area][a] = StartFromThumb(row->axis[a], t);
  }
  // A scale moved by hand becomes fixed; 0 would leave the axis automatic.
  s.scaleFixed[area][a] = 1;
  // Also moves the thumb: this handler does not set the bar position itself, it is derived again
  // from the stored value.
  SyncAxisControls(a);
  RequestRedraw();
}

void CMeasureVarC1::OnAxisEdit(int id) {
  // Points at the string of the edit that lost the focus, so that only this text is taken over and
  // checked. Id 2077, for example, selects the delta of axis 1.
  std::string* typed = nullptr;
  for (int a = 0; a < 3; ++a) {
    if (id == c1::kStartEdit[a]) typed = &axis_texts_[a][0];
    if (id == c1::kDeltaEdit[a]) typed = &axis_texts_[a][1];
  }
  // A text that is no number, or one the float (shown "%8.2f" in 63 characters) cannot keep, is
  // refused and the scale stays.
  if (typed && !ui::UpdateTypedMember(*this, *typed, ui::kAnyNumber.InFloat().Shown("%8.2f", 63))) return;
  if (!typed) UpdateData(true);
  const int area = core::AppearanceGraphPane & 3;
  auto& s = core::AreaScaleSettings;
  for (int a = 0; a < 3; ++a) {
    if (id == c1::kStartEdit[a]) s.scaleStart[area][a] = TypedAxisValue(axis_texts_[a][0].c_str());
    if (id == c1::kDeltaEdit[a]) s.scaleSpan[area][a] = TypedAxisValue(axis_texts_[a][1].c_str());
    // Writes the accepted value back in the display format and moves the matching thumb.
    if (id == c1::kStartEdit[a] || id == c1::kDeltaEdit[a]) SyncAxisControls(a);
  }
  RequestRedraw();
}

// A and F both put the axis back to the defaults of its kind and differ only in the flag. Id 2107
// is the F button of axis 1, so that axis gets its default start and delta and scaleFixed 1; id
// 2106 does the same with 0.
void CMeasureVarC1::OnAxisButton(int id) {
  const GraphAxisRow* row = GraphAxisRowOf(CurrentKind());
  const int area = core::AppearanceGraphPane & 3;
  auto& s = core::AreaScaleSettings;
  for (int a = 0; a < 3; ++a) {
    if (id != c1::kAutoAxis[a] && id != c1::kFixedAxis[a]) continue;
    // Without an axis row there are no defaults to restore, and start and delta stay as they are.
    if (row) {
      s.scaleSpan[area][a] = row->axis[a].default_delta;
      s.scaleStart[area][a] = row->axis[a].default_start;
    }
    s.scaleFixed[area][a] = id == c1::kFixedAxis[a] ? 1 : 0;
    SyncAxisControls(a);
    RequestRedraw();
  }
}

// Opening the page resets the shared graph settings instead of reading them: kinds, variants,
// current area, sides, lightness, area mode and axis scales. The aspect of the areas is not
// touched and keeps its earlier value.
bool CMeasureVarC1::OnInitDialog() {
  Dialog::OnInitDialog();
  // Has to come before the AutoLoad calls, which fetch the pictures of the owner-drawn buttons.
  graphs::EnsureViewButtonPictures();
  // Relies on the four view button ids being consecutive, 1052 to 1055.
  for (int id = c1::kTri; id <= c1::kLb; ++id) GetDlgItem<ui::Button>(id).AutoLoad();
  // Turn and tilt start in the middle of their range, 360 of 720. OnHScroll and OnVScroll repeat
  // the limits 720 and 400 as literals, so a change of range has to be made there too.
  SetBar(GetDlgItem<ui::ScrollBar>(c1::kTurnBar), 720, 5, 360);
  SetBar(GetDlgItem<ui::ScrollBar>(c1::kTiltBar), 720, 5, 360);
  SetBar(GetDlgItem<ui::ScrollBar>(c1::kZoomBar), 400, 5, 100);
  auto& g = core::GonioGraphSettings;
  const int kinds[4] = {1, 3, 6, 8};
  for (int k = 0; k < 4; ++k) {
    core::AppearancePaneGraphKinds[k] = kinds[k];
    g.valueVariant[k] = 0;
  }
  core::AppearanceGraphPane = 0;
  g.showSideA = 1;
  g.showSideB = 0;
  g.backgroundLightness = 50.0f;
  SetBar(GetDlgItem<ui::ScrollBar>(c1::kLightnessBar), 104, 5, 50);
  lightness_text_ = "50";
  for (int k = 0; k < 4; ++k) {
    auto box = GetDlgItem<ui::ComboBox>(c1::kAreaCombo[k]);
    for (int e = 0; e < kGraphKindEntries; ++e) box.InsertString(e, GraphKindList[e].name);
    // The kind number serves as the list index here, whereas OnAreaCombo translates an index
    // through GraphKindList. Entries 1, 3, 6 and 8 must therefore be those of the kinds 1, 3, 6
    // and 8, or the box shows another name than the graph drawn.
    box.SetCurSel(kinds[k]);
  }
  g.multiArea = 1;
  const int rows = CountGeometryRows();
  const auto& wl = core::SettingsBlock.WavelengthRange;
  // Passes the number of wavelength steps: 400 to 700 by 10 gives 30. A step of 0 gives 0 instead
  // of a division by zero. The ranges are set up before DefaultAxes takes its defaults from the
  // axis rows.
  InitSequenceAxisRanges(rows, wl[2] != 0 ? (wl[1] - wl[0]) / wl[2] : 0);
  for (int k = 0; k < 4; ++k) DefaultAxes(k);
  for (int a = 0; a < 3; ++a) {
    // Only the ranges are set here; the thumbs and texts get their values from SyncAxisControls
    // when the page is first painted.
    SetBar(GetDlgItem<ui::ScrollBar>(c1::kStartBar[a]), 1000, 10, 0);
    SetBar(GetDlgItem<ui::ScrollBar>(c1::kDeltaBar[a]), 1010, 10, 0);
  }
  UpdateData(false);
  EnableAxisControls();
  return true;
}

// The lamps are filled directly on their windows and nothing remembers the colour, so this runs
// after each change of state and again on every paint of the page.
void CMeasureVarC1::PaintIndicators() {
  const auto& g = core::GonioGraphSettings;
  for (int k = 0; k < 4; ++k) {
    FillLamp(GetDlgItem(c1::kAreaIndicator[k]), k == core::AppearanceGraphPane ? kYellow : kBlack);
    // Only 0 and 1 light a lamp; with any other aspect value both stay black.
    FillLamp(GetDlgItem(c1::kIsoIndicator[k]), g.aspectMode[k] == 0 ? kYellow : kBlack);
    FillLamp(GetDlgItem(c1::kAnisoIndicator[k]), g.aspectMode[k] == 1 ? kYellow : kBlack);
  }
  FillLamp(GetDlgItem(c1::kSingleIndicator), g.multiArea == 0 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c1::kMultiIndicator), g.multiArea == 1 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c1::kSideAIndicator), g.showSideA ? gfx::RGB(80, 200, 80) : kBlack);
  FillLamp(GetDlgItem(c1::kSideBIndicator), g.showSideB ? gfx::RGB(80, 200, 80) : kBlack);
}

void CMeasureVarC1::OnPaint() {
  // Nothing is drawn through this object, but it must exist: it validates the update region, and
  // without it the system would keep sending paint messages.
  ui::PaintDC dc(*this);
  PaintIndicators();
  // Lets a scale that was changed outside this page show up as soon as the page is painted again.
  for (int a = 0; a < 3; ++a) SyncAxisControls(a);
}

// The text background and the brush must have the same colour, otherwise captions stand in boxes
// of another shade.
gfx::Brush CMeasureVarC1::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.SetBkColor(gfx::RGB(105, 135, 105));
  return gfx::Brush::Solid(gfx::RGB(105, 135, 105));
}

void CMeasureVarC1::OnAreaButton(int id) {
  // The message range 2057 to 2063 also covers the indicator ids in between, such as 2058. They
  // match no button, so the current area stays.
  for (int k = 0; k < 4; ++k)
    if (c1::kAreaButton[k] == id) core::AppearanceGraphPane = k;
  PaintIndicators();
  // The choice of area decides what is drawn only when a single area is shown; with four areas the
  // graphs stay as they are.
  if (core::GonioGraphSettings.multiArea == 0 && redraw_) redraw_();
  // Comes after the redraw, so the controls show the scales as the redraw leaves them.
  for (int a = 0; a < 3; ++a) SyncAxisControls(a);
  EnableAxisControls();
}

// Changes the area the box belongs to, which need not be the current one. The axis controls go on
// showing the current area, and choosing a kind does not make its area current.
void CMeasureVarC1::OnAreaCombo(int id) {
  for (int k = 0; k < 4; ++k) {
    if (c1::kAreaCombo[k] != id) continue;
    const int e = GetDlgItem<ui::ComboBox>(id).GetCurSel();
    // GetCurSel gives a negative index when nothing is selected; the area then keeps its kind and
    // scales.
    if (e < 0 || e >= kGraphKindEntries) return;
    core::AppearancePaneGraphKinds[k] = GraphKindList[e].kind;
    core::GonioGraphSettings.valueVariant[k] = GraphKindList[e].variant;
    // Must follow the assignment of the kind, which decides the defaults, and precede the redraw,
    // which would otherwise use the scales of the former kind.
    DefaultAxes(k);
    if (redraw_) redraw_();
    for (int a = 0; a < 3; ++a) SyncAxisControls(a);
    EnableAxisControls();
  }
}

// Acts on the area whose button was pressed, whichever area is current. The same holds for
// OnAniso.
void CMeasureVarC1::OnIso(int id) {
  for (int k = 0; k < 4; ++k)
    if (c1::kIsoButton[k] == id) core::GonioGraphSettings.aspectMode[k] = 0;
  PaintIndicators();
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnAniso(int id) {
  for (int k = 0; k < 4; ++k)
    if (c1::kAnisoButton[k] == id) core::GonioGraphSettings.aspectMode[k] = 1;
  PaintIndicators();
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnSingle() {
  core::GonioGraphSettings.multiArea = 0;
  PaintIndicators();
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnMulti() {
  core::GonioGraphSettings.multiArea = 1;
  PaintIndicators();
  if (redraw_) redraw_();
}

// The sides are switched independently of each other, so both, one or neither can be shown.
void CMeasureVarC1::OnSideA() {
  core::GonioGraphSettings.showSideA = core::GonioGraphSettings.showSideA ? 0 : 1;
  PaintIndicators();
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnSideB() {
  core::GonioGraphSettings.showSideB = core::GonioGraphSettings.showSideB ? 0 : 1;
  PaintIndicators();
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnViewButton(int id) {
  const int area = core::AppearanceGraphPane & 3, kind = CurrentKind();
  // The offset from the first button, 0 to 3, is used as the preset number, so the ids have to
  // keep the order of ViewPresetButton. A kind without a preset for the button leaves view and
  // bars unchanged.
  if (const auto preset = AreaViewPresetFor(kind, static_cast<ViewPresetButton>(id - c1::kTri))) {
    AreaView(ViewSlotOfKind(kind), area) = preset->view;
    // The bars follow the preset, since the next scroll step starts from the thumb position and
    // would otherwise jump away from the chosen view.
    GetDlgItem<ui::ScrollBar>(c1::kTurnBar).SetScrollPos(preset->turn_bar);
    GetDlgItem<ui::ScrollBar>(c1::kTiltBar).SetScrollPos(preset->tilt_bar);
    GetDlgItem<ui::ScrollBar>(c1::kZoomBar).SetScrollPos(preset->zoom_bar);
  }
  core::AppearancePaneRedraw = 1;
  RequestRedraw();
}

// Handles the turn and zoom bars itself and hands the others to OnAxisBar.
void CMeasureVarC1::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != c1::kTurnBar && id != c1::kZoomBar) return OnAxisBar(code, pos, bar);
  if (code == ui::SB_ENDSCROLL) return;
  const int top = id == c1::kTurnBar ? 720 : 400;
  const int p = std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 5, 0, top), 0, top);
  // A scroll bar does not move its own thumb; without this call it would spring back after a drag.
  bar.SetScrollPos(p);
  const int area = core::AppearanceGraphPane, kind = core::AppearancePaneGraphKinds[area & 3];
  if (id == c1::kTurnBar)
    ApplyTurnBar(kind, area, p);
  else
    ApplyMagnificationBar(kind, area, p);
  // Set before the redraw function is called, so that the flag is already up while the graphs are
  // redrawn.
  core::AppearancePaneRedraw = 1;
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == c1::kTiltBar) {
    const int p = std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 5, 0, 720), 0, 720);
    bar.SetScrollPos(p);
    const int area = core::AppearanceGraphPane;
    ApplyTiltBar(core::AppearancePaneGraphKinds[area & 3], area, p);
    core::AppearancePaneRedraw = 1;
    if (redraw_) redraw_();
    return;
  }
  if (id != c1::kLightnessBar) return;
  // The range of 104 with a page of 5 lets the thumb reach 104 - 5 + 1 = 100; the clamp to 1..99
  // keeps the lightness off both extremes.
  const int p = std::clamp(gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, 5, 0, 104), 1, 99);
  bar.SetScrollPos(p);
  // The upper end of a vertical bar is 0, so the value is turned round to make upwards lighter:
  // position 20 gives lightness 80.
  core::GonioGraphSettings.backgroundLightness = static_cast<float>(100 - p);
  lightness_text_ = Format("%d", static_cast<int>(core::GonioGraphSettings.backgroundLightness));
  UpdateData(false);
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnLightnessReset() {
  core::GonioGraphSettings.backgroundLightness = 50.0f;
  lightness_text_ = "50";
  // Position 50 stands for lightness 100 - 50 = 50. Field, text and thumb are set separately and
  // have to agree.
  GetDlgItem<ui::ScrollBar>(c1::kLightnessBar).SetScrollPos(50);
  UpdateData(false);
  if (redraw_) redraw_();
}

void CMeasureVarC1::OnColorComp() {
  // The sides are the trend's samples; no mark of a measured list selects among them.
  std::fill(std::begin(core::MeasureSetMarks), std::end(core::MeasureSetMarks), std::int8_t{0});
  colordiff::RunColourDifferenceTrend(core::kTrendFromSides);
}
void CMeasureVarC1::OnGraph1() { appearance::RunAngleDisplay(); }
void CMeasureVarC1::OnGraph2() { appearance::RunSimulation6(0); }

// The map is built once and chained to that of Dialog, which handles what is not listed here.
const ui::MessageMap* CMeasureVarC1::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureVarC1>;
  // Iso and An-iso ids are interleaved with each other and with their lamps, so each button has a
  // range of one id, which still passes the id to the shared handler. The ranges written as
  // numbers repeat ids of c1 and must be changed with them: 2052 to 2055 for the combo boxes, 2057
  // to 2063 for the area buttons, 2074 to 2079 for the axis edits and 2104 to 2109 for the A and F
  // buttons.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CMeasureVarC1::OnPaint),
          M::CtlColor(&CMeasureVarC1::OnCtlColor),
          M::ClickedRange(2057, 2063, &CMeasureVarC1::OnAreaButton),
          M::CommandRange(ui::Notify::kSelChange, 2052, 2055, &CMeasureVarC1::OnAreaCombo),
          M::ClickedRange(c1::kIsoButton[0], c1::kIsoButton[0], &CMeasureVarC1::OnIso),
          M::ClickedRange(c1::kIsoButton[1], c1::kIsoButton[1], &CMeasureVarC1::OnIso),
          M::ClickedRange(c1::kIsoButton[2], c1::kIsoButton[2], &CMeasureVarC1::OnIso),
          M::ClickedRange(c1::kIsoButton[3], c1::kIsoButton[3], &CMeasureVarC1::OnIso),
          M::ClickedRange(c1::kAnisoButton[0], c1::kAnisoButton[0], &CMeasureVarC1::OnAniso),
          M::ClickedRange(c1::kAnisoButton[1], c1::kAnisoButton[1], &CMeasureVarC1::OnAniso),
          M::ClickedRange(c1::kAnisoButton[2], c1::kAnisoButton[2], &CMeasureVarC1::OnAniso),
          M::ClickedRange(c1::kAnisoButton[3], c1::kAnisoButton[3], &CMeasureVarC1::OnAniso),
          M::Clicked(c1::kSingle, &CMeasureVarC1::OnSingle),
          M::Clicked(c1::kMulti, &CMeasureVarC1::OnMulti),
          M::Clicked(c1::kSideA, &CMeasureVarC1::OnSideA),
          M::Clicked(c1::kSideB, &CMeasureVarC1::OnSideB),
          M::ClickedRange(c1::kTri, c1::kLb, &CMeasureVarC1::OnViewButton),
          M::Clicked(c1::kLightnessReset, &CMeasureVarC1::OnLightnessReset),
          M::Clicked(c1::kColorComp, &CMeasureVarC1::OnColorComp),
          M::Clicked(c1::kGraph1, &CMeasureVarC1::OnGraph1),
          M::Clicked(c1::kGraph2, &CMeasureVarC1::OnGraph2),
          M::HScroll(&CMeasureVarC1::OnHScroll),
          M::VScroll(&CMeasureVarC1::OnVScroll),
          M::CommandRange(ui::Notify::kKillFocus, 2074, 2079, &CMeasureVarC1::OnAxisEdit),
          M::ClickedRange(2104, 2109, &CMeasureVarC1::OnAxisButton),
      });
  return &map;
}

}  // namespace gui::gonio
