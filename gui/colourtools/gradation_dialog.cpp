/*
 * Edits the gradation factors, an overall factor and a flake angle, each through a scroll bar
 * paired with an edit field, and shows their effect in a preview, a curve and a 3D graph. Bars and
 * fields meet in one index space: a control id is turned into an index, the value goes straight
 * into core::SettingsBlock, text_ and the bar follow, then UpdateData(false) and RedrawValues show
 * it. As the shared settings change at once, OK only has to write them to file and Return reads
 * the file again. Turning and zooming the graph is left to view_, which calls back through the
 * policy set up at construction.
 */
#include "gui/colourtools/gradation_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/gradation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/colourtools/gradation_painters.h"
#include "gui/colourtools/open.h"
#include "gui/readings/open.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::colourtools {

namespace ui = platform::ui;
using platform::text::Format;
using ui::ControlKind;
using namespace grad;

namespace {

// Bars hold whole numbers, so a factor is kept there in hundredths: 200 stands for 2.00.
constexpr int kFactorBarMax = 200;
constexpr int kAngleBarLimit = 180;  // the bar's range reaches 185, the angle only 180
constexpr std::uint32_t kEditStyle = ui::ES_CENTER | ui::WS_BORDER | ui::WS_TABSTOP;

// The opposite of GradationIndexOfEdit. An index that is neither a row nor kAllIndex yields the
// angle field, so callers must stay within 0 to kAngleIndex.
int EditId(int index) {
  if (index < kGradationRows) return GradationRowEdit(index);
  return index == kAllIndex ? kAllEdit : kAngleEdit;
}

const ui::DialogTemplate& Template() {
  // These statics are built once, on the first call, and in this order: the controls use the
  // labels and the template uses the controls.
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> v;
    for (int k = 0; k < kGradationRows; ++k) v.push_back(k == 0 ? " 0" : std::to_string(k));
    return v;
  }();
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    for (int k = 0; k < kGradationRows; ++k) {
      // Rows are 10 units apart: row 0 lies at 10 and row 32 at 330, just above the ALL line at
      // 345.
      const int y = 10 + 10 * k;
      c.push_back({-1, ControlKind::kStatic, labels[k], 0, y, 15, 10, ui::SS_RIGHT | ui::SS_CENTERIMAGE});
      c.push_back({GradationRowBar(k), ControlKind::kScrollBar, "", 20, y, 75, 10});
      c.push_back({GradationRowEdit(k), ControlKind::kEdit, "", 100, y, 30, 10, kEditStyle});
    }
    const ui::ControlTemplate rest[] = {
        {-1, ControlKind::kStatic, "ALL", 0, 345, 19, 10, ui::SS_RIGHT},
        {kAllBar, ControlKind::kScrollBar, "", 20, 345, 75, 10},
        {kAllEdit, ControlKind::kEdit, "", 100, 345, 30, 10, kEditStyle},
        {-1, ControlKind::kStatic, "Angl", 0, 360, 19, 10, ui::SS_RIGHT},
        {kAngleBar, ControlKind::kScrollBar, "", 20, 360, 75, 10},
        {kAngleEdit, ControlKind::kEdit, "", 100, 360, 30, 10, kEditStyle},
        {kResetToInitial, ControlKind::kButton, "Reset to Initial", 0, 375, 65, 20, ui::WS_TABSTOP},
        {kResetToOne, ControlKind::kButton, "Reset to 1", 65, 375, 65, 20, ui::WS_TABSTOP},
        {kDataFile, ControlKind::kButton, "Data File", 15, 415, 115, 20, ui::WS_TABSTOP},
        {kTri, ControlKind::kOwnerDrawButton, "TRI", 15, 446, 22, 25, ui::WS_TABSTOP},
        {kAb, ControlKind::kOwnerDrawButton, "AB", 39, 446, 22, 25, ui::WS_TABSTOP},
        {kLa, ControlKind::kOwnerDrawButton, "LA", 66, 446, 22, 25, ui::WS_TABSTOP},
        {kLb, ControlKind::kOwnerDrawButton, "LB", 91, 446, 22, 25, ui::WS_TABSTOP},
        {kTurnBar, ControlKind::kScrollBar, "", 15, 473, 97, 10},
        {kZoomBar, ControlKind::kScrollBar, "", 15, 485, 97, 10},
        {kTiltBar, ControlKind::kScrollBar, "", 115, 445, 10, 50, ui::SBS_VERT},
        {kFlakePicture, ControlKind::kFrame, "", 135, 5, 590, 340, 0, ui::WS_EX_STATICEDGE},
        {kGraphPicture, ControlKind::kFrame, "", 135, 348, 132, 150, 0, ui::WS_EX_STATICEDGE},
        {kCurvePicture, ControlKind::kFrame, "", 270, 348, 385, 150, 0, ui::WS_EX_STATICEDGE},
        {ui::IDOK, ControlKind::kDefButton, "OK", 660, 440, 65, 35, ui::WS_TABSTOP},
        {ui::IDCANCEL, ControlKind::kButton, "Return", 660, 475, 65, 19, ui::WS_TABSTOP},
    };
    c.insert(c.end(), std::begin(rest), std::end(rest));
    return c;
  }();
  static const ui::DialogTemplate t{kGradationDialogId,
                                    "Gradation Management",
                                    730,
                                    500,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

void SetBar(ui::ScrollBar bar, int max, int position) {
  // With SIF_DISABLENOSCROLL a bar that has nothing to scroll is greyed instead of hidden, so the
  // row keeps its layout.
  graphs::SetBarRange(bar, max, 5, position, ui::SIF_DISABLENOSCROLL);
}

// A value read as C's atof reads it, rounded through its display format.
float Rounded(const std::string& text, const char* format, std::string* shown = nullptr) {
  // Printing and reading back makes the stored value the one on show: "3.456abc" becomes 3.456,
  // then "3.46", then 3.46. Text without a leading number gives 0.
  const std::string s = Format(format, platform::text::LeadingDouble(text.substr(0, 63)));
  if (shown) *shown = s;
  return static_cast<float>(platform::text::LeadingDouble(s));
}

}  // namespace

// Ids come in runs. Rows 0 to 19 have their bars together from 1905; from row 20 on, bar and edit
// ids alternate, so the step is 2: row 20 is 1945, row 24 is 1953, row 25 is 1956 and row 31 is
// 1968. A row outside the range gives -1.
int GradationRowBar(int k) {
  if (k < 0 || k >= kGradationRows) return -1;
  if (k < 20) return 1905 + k;
  if (k < 25) return 1945 + 2 * (k - 20);
  if (k < 32) return 1956 + 2 * (k - 25);
  return 1971;
}

// From row 20 on the edit id is the bar id plus one, such as 1946 beside 1945. For rows 0 to 19 it
// is the bar id plus 20. Both functions must change together.
int GradationRowEdit(int k) {
  if (k < 0 || k >= kGradationRows) return -1;
  if (k < 20) return 1925 + k;
  if (k < 25) return 1946 + 2 * (k - 20);
  if (k < 32) return 1957 + 2 * (k - 25);
  return 1972;
}

// Searches the rows through GradationRowBar, so the id runs are written down only once. The tilt
// bar is not known here and gives -1, since it is vertical and arrives through OnVScroll.
int GradationIndexOfBar(int id) {
  for (int k = 0; k < kGradationRows; ++k)
    if (GradationRowBar(k) == id) return k;
  if (id == kAllBar) return kAllIndex;
  if (id == kAngleBar) return kAngleIndex;
  if (id == kTurnBar) return kTurnIndex;
  if (id == kZoomBar) return kZoomIndex;
  return -1;
}

int GradationIndexOfEdit(int id) {
  for (int k = 0; k < kGradationRows; ++k)
    if (GradationRowEdit(k) == id) return k;
  if (id == kAllEdit) return kAllIndex;
  if (id == kAngleEdit) return kAngleIndex;
  return -1;
}

// ViewPolicy runs while the dialog is still being constructed. It only captures this in its
// callbacks and must not read members or touch the window.
CGradation::CGradation(ui::Window parent) : Dialog(Template(), parent), view_(*this, ViewPolicy()) {}

graphs::View3DHostPolicy CGradation::ViewPolicy() {
  graphs::View3DHostPolicy policy;
  policy.owner_kind = 10;
  policy.bar_h = kTurnBar;
  policy.bar_v = kTiltBar;
  policy.bar_m = kZoomBar;
  policy.bars_always_shown = true;
  policy.preset_buttons = true;
  // Owned by the dialog: shown over the dialog's corner, the pop-up stays above it when the
  // dialog is clicked, and its bar messages have the dialog to reach.
  policy.popup_parented = true;
  policy.popup_topmost = false;
  // Over the dialog's own top-left corner.
  policy.popup_corner = [this] {
    const ui::Rect own = GetWindowRect();
    return ui::Point{own.left, own.top};
  };
  // The view asks the dialog whether a point lies on the graph and has it redrawn through these
  // two callbacks, so it needs no knowledge of the dialog's layout.
  policy.over = [this](ui::Point pt) { return OverGraph(pt); };
  policy.redraw = [this] { RedrawGraph(); };
  policy.axes_follow = true;
  // Only the tilt bar's end of scrolling reaches the host; the turn and zoom bars drop theirs.
  policy.end_scroll = graphs::View3DHostPolicy::EndScroll::kRedrawn;
  return policy;
}

CGradation::~CGradation() = default;

void CGradation::DoDataExchange(ui::DataExchange& dx) {
  // text_ uses the same indices as the handlers. They change text_ first, and the fields follow
  // only when UpdateData(false) runs this exchange.
  for (int i = 0; i < kAngleIndex + 1; ++i) ui::DDX_Text(dx, EditId(i), text_[i]);
}

bool CGradation::OnInitDialog() {
  Dialog::OnInitDialog();
  // The view is created before the first preset, because Preset moves the view's bars.
  view_.Create();
  OnTri();

  core::SettingsRecord& b = core::SettingsBlock;
  core::GradationModuleState& s = core::GradationState;
  for (int k = 0; k < kGradationRows; ++k) {
    // Kept for Reset to Initial, as the settings themselves are overwritten while the user edits.
    s.InitialGradationFactors[k] = b.GradationFactors[k];
    text_[k] = Format("%4.2f", b.GradationFactors[k]);
    SetBar(GetDlgItem<ui::ScrollBar>(GradationRowBar(k)), kFactorBarMax, static_cast<int>(b.GradationFactors[k] * 100));
  }
  s.GradationAllFactor = 1.0f;
  SetBar(GetDlgItem<ui::ScrollBar>(kAllBar), kFactorBarMax, 100);
  text_[kAllIndex] = Format("%4.2f", 1.0);
  // The angle bar runs backwards in half degrees: 45 degrees is position 0, 30 is 30, 0 is 90 and
  // -45 is 180.
  SetBar(GetDlgItem<ui::ScrollBar>(kAngleBar), 185, static_cast<int>((45 - b.GradationAngle) * 2));
  text_[kAngleIndex] = Format("%4.2f", b.GradationAngle);
  s.InitialFlakeImageAngle = b.GradationAngle;
  UpdateData(false);
  // The count comes from the measuring conditions and is limited here, so the loops below touch at
  // most ten geometries.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = GradationBands();
  s.GradationUnitSpectra = {};  // the white reference holds nothing past the counts
  for (int g = 0; g < geometries; ++g)
    for (int j = 0; j < bands; ++j) {
      s.GradationWorkingSpectra[g][j] = b.GradationReferenceSpectra[g][j];
      s.GradationUnitSpectra[g][j] = 1.0;
    }
  return true;
}

void CGradation::RedrawValues() {
  // The preview and the curve are what a factor or angle change redraws; the 3D graph is left
  // alone then and follows changes of view or data.
  PaintFlakePreview(GetDlgItem(kFlakePicture));
  PaintGradationCurve(GetDlgItem(kCurvePicture));
}

void CGradation::RedrawGraph() { Paint3DSpectraGraph(GetDlgItem(kGraphPicture)); }

void CGradation::OnPaint() {
  ui::PaintDC dc(*this);
  // The flag is raised around a full repaint, here and in OnDataFile, and lowered again before the
  // axes are drawn; bar and field changes call the painters without raising it.
  core::GradationState.GradationPaintFlag = 1;
  RedrawGraph();
  RedrawValues();
  core::GradationState.GradationPaintFlag = 0;
  view_.DrawAxes();
}

// Updates only the display side of a row. The caller stores the factor in the settings, and calls
// UpdateData(false) once after the last row.
void CGradation::SetFactorRow(int k, float factor) {
  text_[k] = Format("%4.2f", factor);
  GetDlgItem<ui::ScrollBar>(GradationRowBar(k)).SetScrollPos(static_cast<int>(factor * 100), true);
}

// Stores and shows the overall factor without scaling any row, which lets both resets put it back
// to 1 after setting the rows.
void CGradation::SetAll(float all) {
  core::GradationState.GradationAllFactor = all;
  text_[kAllIndex] = Format("%4.2f", all);
  GetDlgItem<ui::ScrollBar>(kAllBar).SetScrollPos(static_cast<int>(all * 100), true);
}

// Takes the angle as given; limiting it to -45 to 45 is up to the caller. The format differs
// between callers, as typed and reset angles are shown six characters wide.
void CGradation::SetAngle(float angle, const char* format) {
  core::SettingsBlock.GradationAngle = angle;
  text_[kAngleIndex] = Format(format, angle);
  GetDlgItem<ui::ScrollBar>(kAngleBar).SetScrollPos(static_cast<int>((45 - angle) * 2), true);
}

void CGradation::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  // The bar's id selects the value. Bars that are not known here are ignored, and turn and zoom
  // are passed to the view without touching the settings.
  const int index = GradationIndexOfBar(bar.GetDlgCtrlID());
  if (index < 0) return;
  if (code == ui::SB_ENDSCROLL) return;
  if (index == kTurnIndex || index == kZoomIndex) {
    view_.Scroll(code, pos, bar);
    return;
  }
  const int limit = index == kAngleIndex ? kAngleBarLimit : kFactorBarMax;
  const int bottom = index == kAngleIndex ? 185 : limit;
  // Steps are taken against the bar's own end, 185 for the angle, and only then limited to 180.
  // Dragging to the very end therefore gives 45 - 180 / 2 = -45 degrees.
  const int position = std::clamp(graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, bottom), 0, limit);
  bar.SetScrollPos(position, true);
  core::SettingsRecord& b = core::SettingsBlock;
  if (index < kGradationRows) {
    b.GradationFactors[index] = position / 100.0f;
    text_[index] = Format("%4.2f", b.GradationFactors[index]);
  } else if (index == kAllIndex) {
    const float old_all = core::GradationState.GradationAllFactor;
    core::GradationState.GradationAllFactor = position / 100.0f;
    text_[kAllIndex] = Format("%4.2f", core::GradationState.GradationAllFactor);
    // The change plus one, not the ratio: each step of the bar scales by the same amount.
    const float multiplier = core::GradationState.GradationAllFactor - old_all + 1.0f;
    for (int k = 0; k < kGradationRows; ++k) {
      b.GradationFactors[k] = std::clamp(b.GradationFactors[k] * multiplier, 0.0f, 2.0f);
      SetFactorRow(k, b.GradationFactors[k]);
    }
  } else {
    // Position 31 gives 29.5 degrees, the reverse of the mapping in SetAngle.
    b.GradationAngle = 45.0f - position / 2.0f;
    text_[kAngleIndex] = Format("%4.2f", b.GradationAngle);
  }
  UpdateData(false);
  RedrawValues();
}

void CGradation::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  // End-of-scroll codes are passed on here, unlike in OnHScroll, because the view redraws on them.
  if (bar.GetDlgCtrlID() == kTiltBar) view_.Scroll(code, pos, bar);
}

void CGradation::ApplyEditedValue(int index) {
  // No number, or one the float (or the 63 characters it is read through) cannot keep: refused,
  // the value stays.
  const ui::NumberRange range = ui::kAnyNumber.InFloat().Chars(63).Shown(index == kAngleIndex ? "%6.2f" : "%4.2f");
  // Text and settings must both be left alone on refusal, so nothing below may run before this
  // check.
  if (!ui::UpdateTypedMember(*this, text_[index], range)) return;
  core::SettingsRecord& b = core::SettingsBlock;
  if (index < kGradationRows) {
    // No limit: a typed 3.5 stays 3.50, while the bar stops at its end.
    b.GradationFactors[index] = Rounded(text_[index], "%4.2f");
    SetFactorRow(index, b.GradationFactors[index]);
  } else if (index == kAllIndex) {
    const float all = Rounded(text_[kAllIndex], "%4.2f");
    SetAll(all);
    for (int k = 0; k < kGradationRows; ++k) {
      // A typed overall factor multiplies the rows directly, not by its change as the bar does.
      // With 1.50 typed, a row at 1.00 becomes 1.50 and one at 1.60 stops at 2.00 instead of 2.40.
      b.GradationFactors[k] = std::min(b.GradationFactors[k] * all, 2.0f);
      SetFactorRow(k, b.GradationFactors[k]);
    }
  } else if (index == kAngleIndex) {
    std::string shown;
    // The typed text is kept apart because SetAngle overwrites the field's text with the limited
    // angle. Typing 60 stores 45 while the field goes on showing 60.00.
    const float typed = Rounded(text_[kAngleIndex], "%6.2f", &shown);
    SetAngle(std::clamp(typed, -45.0f, 45.0f), "%6.2f");
    text_[kAngleIndex] = shown;  // the typed value stays, also when the angle was limited
  }
  UpdateData(false);
  RedrawValues();
}

void CGradation::OnKillFocusEdit(int id) {
  // The message range also spans ids of bars, such as 1905 for row 0; those give -1 and are
  // dropped.
  const int index = GradationIndexOfEdit(id);
  if (index >= 0) ApplyEditedValue(index);
}

void CGradation::OnResetToInitial() {
  for (int k = 0; k < kGradationRows; ++k) {
    // The kept factor is rounded to two decimals on its way back, so one loaded as 0.333 returns
    // as 0.33, the value the field shows.
    core::SettingsBlock.GradationFactors[k] =
        Rounded(Format("%4.2f", core::GradationState.InitialGradationFactors[k]), "%4.2f");
    SetFactorRow(k, core::SettingsBlock.GradationFactors[k]);
  }
  SetAll(1.0f);
  SetAngle(core::GradationState.InitialFlakeImageAngle, "%6.2f");
  UpdateData(false);
  RedrawValues();
}

void CGradation::OnResetToOne() {
  for (int k = 0; k < kGradationRows; ++k) {
    core::SettingsBlock.GradationFactors[k] = 1.0f;
    SetFactorRow(k, 1.0f);
  }
  SetAll(1.0f);
  // 30 degrees puts the angle bar at position 30.
  SetAngle(30.0f, "%6.2f");
  UpdateData(false);
  RedrawValues();
}

void CGradation::OnDataFile() {
  // Any result other than IDOK leaves the spectra untouched.
  if (gui::readings::RunMeasureDataList() != ui::IDOK) return;
  // Read after the list has closed, so the counts are those in force for the data just chosen.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = GradationBands();
  for (int g = 0; g < geometries; ++g)
    for (int j = 0; j < bands; ++j) {
      // The reference in the settings and the working copy the module state holds are set
      // together, as in OnInitDialog, so they start out equal. Entries past the two counts keep
      // their earlier values.
      core::SettingsBlock.GradationReferenceSpectra[g][j] = core::MeasurementResult.Spectra[g][j];
      core::GradationState.GradationWorkingSpectra[g][j] = core::MeasurementResult.Spectra[g][j];
    }
  core::GradationState.GradationPaintFlag = 1;
  RedrawGraph();
  RedrawValues();
  core::GradationState.GradationPaintFlag = 0;
  view_.DrawAxes();
}

// Angles and bar positions are passed separately and have to agree. In the presets below the tilt
// bar is the tilt plus 360, so 15 gives 375, and the turn bar is the turn plus 405 less any full
// circle: -45 gives 360 and 270 gives 315.
void CGradation::Preset(double tilt, double roll, double turn, int h, int v, int m) {
  auto& view = core::View3DState;
  // Distance, offsets and scale are reset too, so a preset looks the same whatever zooming came
  // before it.
  view.viewerDistance = 1500;
  view.offsetX = view.offsetY = view.offsetZ = -150;
  view.scaleX = view.scaleY = view.scaleZ = 1.0;
  view.tiltAngle = tilt;
  view.rollAngle = roll;
  view.turnAngle = turn;
  view_.MoveBars(h, v, m);
  // Comes last, after the view state is complete, since the graph is drawn from that state.
  RedrawGraph();
}

void CGradation::OnTri() { Preset(15, 0, -45, 360, 375, 100); }
void CGradation::OnAb() { Preset(90, 0, 270, 315, 450, 100); }
void CGradation::OnLa() { Preset(0, 0, 270, 315, 360, 100); }
void CGradation::OnLb() { Preset(0, 0, 0, 405, 360, 100); }

bool CGradation::OverGraph(ui::Point pt) const {
  // The panel's client rectangle starts at its own corner, so the offset moves it to where the
  // graph lies in the dialog's mouse coordinates. Points exactly on an edge count as outside.
  const ui::Rect r = GetDlgItem(kGraphPicture).GetClientRect();
  const int x0 = kGradationGraphHitOffset.x, y0 = kGradationGraphHitOffset.y;
  return x0 + r.left < pt.x && pt.x < x0 + r.right && y0 + r.top < pt.y && pt.y < y0 + r.bottom;
}

void CGradation::OnLButtonDown(unsigned flags, ui::Point pt) {
  // The view is asked first, and its false ends the handling without the base class; the double
  // click works the same way.
  if (!view_.LeftDown(pt)) return;
  Dialog::OnLButtonDown(flags, pt);
}

void CGradation::OnRButtonDown(unsigned flags, ui::Point pt) {
  const int mode = core::ColourDiffDisplayMode;
  // In any other display mode the click stops here and reaches neither the view nor the base
  // class.
  const bool zooms = mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 8 || mode == 16;
  if (!zooms || !view_.RightDown(pt)) return;
  Dialog::OnRButtonDown(flags, pt);
}

void CGradation::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  view_.Move(pt);
}

void CGradation::OnLButtonUp(unsigned flags, ui::Point pt) {
  Dialog::OnLButtonUp(flags, pt);
  // A release ends both drags, but only the release of the button whose own drag is on; a
  // turn ends with the dialog in front again.
  if (!view_.LeftDragging()) return;
  view_.ButtonUp();
  ui::SetActiveWindow(*this);
}

void CGradation::OnRButtonUp(unsigned flags, ui::Point pt) {
  if (view_.RightDragging()) {
    // Asked before ButtonUp, which ends the left drag too; afterwards the answer would be lost and
    // the dialog would not come to the front.
    const bool turning = view_.LeftDragging();
    view_.ButtonUp();
    if (turning) ui::SetActiveWindow(*this);
  }
  Dialog::OnRButtonUp(flags, pt);
}

bool CGradation::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }

void CGradation::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (!view_.DoubleClick(pt)) return;
  Dialog::OnLButtonDblClk(flags, pt);
}

bool CGradation::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  // Reports the message as handled whatever the view made of it.
  return true;
}

std::intptr_t CGradation::OnViewRedraw(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }

void CGradation::OnDestroy() { view_.Destroy(); }

void CGradation::OnOK() {
  // Saves what is already in the settings block; no values are collected from the fields here.
  core::AccessSettingsFile(core::kSettingsWriteData);
  EndDialog(ui::IDOK);
}

void CGradation::OnCancel() {
  // Edits have gone into the shared block as they were made, so leaving without OK has to read the
  // file again to drop them.
  core::AccessSettingsFile(core::kSettingsReadData);
  EndDialog(ui::IDCANCEL);
}

const ui::MessageMap* CGradation::GetMessageMap() const {
  using M = ui::MessageMapOf<CGradation>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CGradation::OnPaint),
                                      M::HScroll(&CGradation::OnHScroll),
                                      M::VScroll(&CGradation::OnVScroll),
                                      M::CommandRange(ui::Notify::kKillFocus, 1905, 1979, &CGradation::OnKillFocusEdit),
                                      M::Clicked(kResetToInitial, &CGradation::OnResetToInitial),
                                      M::Clicked(kResetToOne, &CGradation::OnResetToOne),
                                      M::Clicked(kDataFile, &CGradation::OnDataFile),
                                      M::Clicked(kTri, &CGradation::OnTri),
                                      M::Clicked(kAb, &CGradation::OnAb),
                                      M::Clicked(kLa, &CGradation::OnLa),
                                      M::Clicked(kLb, &CGradation::OnLb),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CGradation::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CGradation::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CGradation::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CGradation::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CGradation::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CGradation::OnLButtonDblClk),
                                      M::MouseWheel(&CGradation::OnMouseWheel),
                                      M::CopyData(&CGradation::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CGradation::OnViewRedraw),
                                      M::Destroy(&CGradation::OnDestroy),
                                  });
  return &map;
}

int RunGradationManagement() {
  CGradation dlg;
  return dlg.DoModal();
}

}  // namespace gui::colourtools
