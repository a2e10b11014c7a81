// The appearance measurement window's Gonio-Measure page: the measurement and simulation
// runs, the sample position, the calibration and the goniometer's moves, and the run's
// progress list.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measure_var_state.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/measure_var_page_support.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/primarydata/scroll_steps.h"
#include "instruments/gonio/gonio_calibration.h"
#include "instruments/gonio/gonio_files.h"
#include "instruments/gonio/gonio_sequence.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using var_pages::FillLamp;
using var_pages::kBlack;
using var_pages::kEditStyle;
using var_pages::kPageStyle;
using var_pages::SetBar;

namespace {

// The template and its control table are function statics, built on the first call, so the
// returned reference stays valid for every page made from it. Text labels carry the id -1 because
// nothing looks them up. Each lamp is a frame 5 units wide just left of its button, for example a
// lamp at x 4 and its button at x 10.
const ui::DialogTemplate& MeasurePageTemplate() {
  static const ui::ControlTemplate controls[] = {
      {-1, ControlKind::kStatic, "Sample Name", 4, 2, 60, 9},
      {c2::kSampleName, ControlKind::kEdit, "", 4, 11, 144, 11, kEditStyle},
      {c2::kStartLamp, ControlKind::kFrame, "", 4, 24, 5, 11},
      {c2::kStart, ControlKind::kButton, "Measure Start", 10, 24, 66, 11, ui::WS_TABSTOP},
      {c2::kStopLamp, ControlKind::kFrame, "", 78, 24, 5, 11},
      {c2::kStop, ControlKind::kButton, "Measure Stop", 84, 24, 64, 11, ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "Sequence", 4, 37, 60, 9},
      {c2::kPositionLamp, ControlKind::kFrame, "", 4, 46, 5, 11},
      {c2::kSamplePosition, ControlKind::kButton, "Sample Position", 10, 46, 66, 11, ui::WS_TABSTOP},
      {c2::kCalibrationLamp, ControlKind::kFrame, "", 78, 46, 5, 11},
      {c2::kCalibration, ControlKind::kButton, "Calibration", 84, 46, 64, 11, ui::WS_TABSTOP},
      {c2::kSimulateLamp, ControlKind::kFrame, "", 4, 58, 5, 11},
      {c2::kSimulate, ControlKind::kButton, "Simulate", 10, 58, 66, 11, ui::WS_TABSTOP},
      {c2::kCalibrationKind, ControlKind::kComboBox, "", 84, 58, 64, 80,
       ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_VSCROLL | ui::WS_TABSTOP},
      {c2::kNormalLamp, ControlKind::kFrame, "", 4, 70, 5, 11},
      {c2::kNormal, ControlKind::kButton, "Normal", 10, 70, 30, 11},
      {c2::kRuduLamp, ControlKind::kFrame, "", 42, 70, 5, 11},
      {c2::kRudu, ControlKind::kButton, "RUDU", 48, 70, 28, 11},
      {c2::kRotMinLamp, ControlKind::kFrame, "", 78, 70, 5, 11},
      {c2::kRotMin, ControlKind::kButton, "Rot. Min", 84, 70, 30, 11},
      {c2::kRotCwLamp, ControlKind::kFrame, "", 116, 70, 5, 11},
      {c2::kRotCw, ControlKind::kButton, "Rot. CW", 122, 70, 26, 11},
      {c2::kList, ControlKind::kFrame, "", 4, 83, 140, 205, 0, ui::WS_EX_STATICEDGE},
      {c2::kListBar, ControlKind::kScrollBar, "", 145, 83, 7, 205, ui::SBS_VERT},
  };
  static const ui::DialogTemplate t{kMeasurePageId, "", 152, 310, "Arial", 12, kPageStyle, controls};
  return t;
}

}  // namespace

// ===================================================================== Gonio-Measure

const char* FilterLabel(int code) {
  switch (code) {
    case 1:
      return "    --         ";
    case 11:
      return "Sample 3/10    ";
    case 12:
      return "Sample 1/10    ";
    case 13:
      return "Sample 3/100   ";
    case 14:
      return "Sample 1/100   ";
    case 15:
      return "G1             ";
    case 16:
      return "Sample 3/10+G1 ";
    case 17:
      return "Sample 1/10+G1 ";
    case 18:
      return "Sample 3/100+G1";
    case 19:
      return "Sample 1/100+G1";
    case 21:
      return "Ref 3/10       ";
    case 22:
      return "Ref 1/10       ";
    case 23:
      return "Ref 3/100      ";
    case 24:
      return "Ref 1/100      ";
    case 26:
      return "Ref 3/10+G1    ";
    case 27:
      return "Ref 1/10+G1    ";
    case 28:
      return "Ref 3/100+G1   ";
    case 29:
      return "Ref 1/100+G1   ";
    case 99:
      return "SKIP           ";
    default:
      return "               ";
  }
}

// The redraw callback may be empty and is tested before each call. It runs after a change in run
// progress, a scroll or a click on a row, so the owner can refresh what depends on them.
CMeasureVarC2::CMeasureVarC2(Redraw redraw) : Dialog(MeasurePageTemplate()), redraw_(std::move(redraw)) {}

CMeasureVarC2::~CMeasureVarC2() {
  // A run outlives no window: ask it to stop and wait for its worker.
  if (run_started_) {
    // The stop request has to come before the join; the other way round, closing the window would
    // wait for the run to finish by itself.
    core::MeasureRunState = 2;
    instruments::gonio::JoinGonioRun();
  }
}

// UpdateData(true) uses this to bring the edit's text into sample_name_, and UpdateData(false) to
// write it back to the edit.
void CMeasureVarC2::DoDataExchange(ui::DataExchange& dx) { ui::DDX_Text(dx, c2::kSampleName, sample_name_); }

bool CMeasureVarC2::OnInitDialog() {
  Dialog::OnInitDialog();
  // Code 0 on both sides makes PaintList show every row in grey with a blank filter label until a
  // code is entered for it.
  std::memset(core::SideFilterCode, 0, sizeof core::SideFilterCode);
  core::MeasureRunState = 0;
  lamp_run_state_ = 0;
  for (int i = 0; i < 4; ++i) core::GonioMachineState.StatusWords[i] = 0;
  core::SelectedGeometry = 0;
  core::CalibrationKind = 0;
  auto box = GetDlgItem<ui::ComboBox>(c2::kCalibrationKind);
  static const char* const kKinds[5] = {"NORMAL", "SC-BaSO4", "MC-BaSO4", "SC-PTB44162", "MC-PTB44162"};
  // InsertString puts each name at the given index even though the box has the CBS_SORT style;
  // AddString would sort them. The order matters because OnCalibrationKindChange stores the bare
  // index: picking "MC-BaSO4" gives 2.
  for (int i = 0; i < 5; ++i) box.InsertString(i, kKinds[i]);
  box.SetCurSel(0);
  instruments::gonio::ReadWriteClbFile(0);
  core::CurrentGeometryCoordinates = core::SettingsBlock.GeometryCoordinateSetting;
  // Folds any nonzero setting to 1, since the lamps, the list and OnRudu compare the mode with
  // exactly 1. The unfolded setting is kept in CurrentGeometryCoordinates.
  core::PageCoordinateMode = core::SettingsBlock.GeometryCoordinateSetting != 0 ? 1 : 0;
  instruments::gonio::GpibOpen();
  return true;
}

// Returns true, after telling the user, when the off-line model is set; the caller must then leave
// without touching the instrument. Simulation is blocked in the same way, while the coordinate and
// rotation buttons do not ask.
bool CMeasureVarC2::OffLine() {
  if (core::SettingsBlock.GonioModelSetting != core::kGonioModelOffLine) return false;
  MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
  return true;
}

// Shared start for measuring and simulating. Lamps, flags and timer change only after the run has
// been accepted, so a refused second start leaves the display and polling of the running one as
// they were.
void CMeasureVarC2::StartRun(bool simulate) {
  if (OffLine()) return;
  // The run clears only the side it fills, and refuses while another activity drives the
  // goniometer (a second start included).
  const auto refusal = instruments::gonio::StartGonioRun(simulate);
  if (refusal != instruments::gonio::GonioRunRefusal::kNone) {
    MessageBox(instruments::gonio::GonioRunRefusalText(refusal), {}, platform::prompt::MB_OK);
    return;
  }
  // Stays true until OnTimer has joined the finished run; in between, the destructor has to do the
  // joining.
  run_started_ = true;
  last_progress_ = -1;  // this run's end is new to the timer, whatever the last run left
  lamp_run_state_ = 1;
  // Status word 2 drives the Simulate lamp, and the value 1 paints it magenta.
  if (simulate) core::GonioMachineState.StatusWords[2] = 1;
  PaintLamps();
  // Progress is polled once a second from the window's own timer, so list painting and the
  // end-of-run work happen in the page's message handling and not in the worker.
  SetTimer(c2::kProgressTimer, 1000);
}

void CMeasureVarC2::OnMeasureStart() { StartRun(false); }
void CMeasureVarC2::OnSimulate() { StartRun(true); }

// Only asks for the stop and does not wait. The timer keeps running, and OnTimer does the joining
// and cleaning up once the progress reports the end.
void CMeasureVarC2::OnMeasureStop() {
  if (OffLine()) return;
  core::MeasureRunState = 2;
  lamp_run_state_ = 2;
  PaintLamps();
}

void CMeasureVarC2::OnSamplePosition() {
  if (OffLine()) return;
  // The namespace qualification is needed: the plain name would find this member and call it
  // again. The callback lets the lamps be repainted from inside the call, and a non-empty result
  // is the message to show.
  const std::string why = instruments::gonio::OnSamplePosition([this] { PaintLamps(); });
  if (!why.empty()) MessageBox(why, {}, platform::prompt::MB_OK);
  PaintLamps();
}

void CMeasureVarC2::OnCalibration() {
  if (OffLine()) return;
  const std::string why = instruments::gonio::OnCalibration([this] { PaintLamps(); });
  if (!why.empty()) MessageBox(why, {}, platform::prompt::MB_OK);
  // Paints once more after the call, so the lamps show the final status words even if the callback
  // was not run after their last change.
  PaintLamps();
}

// Changes only how this page shows the angles. The list is repainted along with the lamps because
// its headings and its angle table both depend on the mode.
void CMeasureVarC2::OnNormal() {
  if (core::PageCoordinateMode == 0) return;
  core::PageCoordinateMode = 0;
  PaintLamps();
  PaintList();
}

void CMeasureVarC2::OnRudu() {
  if (core::PageCoordinateMode == 1) return;
  core::PageCoordinateMode = 1;
  PaintLamps();
  PaintList();
}

void CMeasureVarC2::OnCalibrationKindChange() {
  core::CalibrationKind = GetDlgItem<ui::ComboBox>(c2::kCalibrationKind).GetCurSel();
}

// Rotation modes 0 and 1 exclude each other, so one field serves both buttons and PaintLamps
// lights exactly the lamp that matches.
void CMeasureVarC2::OnRotMin() {
  core::RuduMachineParams.RotationMode = 0;
  PaintLamps();
}

void CMeasureVarC2::OnRotCw() {
  core::RuduMachineParams.RotationMode = 1;
  PaintLamps();
}

// Saves the typed name under the current side as soon as the edit loses focus. OnPaint reloads the
// edit from that stored name, so text not saved here would be lost at the next paint.
void CMeasureVarC2::OnSampleNameKillFocus() {
  UpdateData(true);
  // The side indexes two-entry data, so any value outside 0 and 1 is brought to the nearer one.
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  platform::text::CopyToField(sample_name_, core::SideSampleName[side]);
}

void CMeasureVarC2::OnTimer(std::uintptr_t id) {
  if (id != c2::kProgressTimer) return;
  const int progress = core::SequenceProgress.load();
  // Repaints only when the progress has moved, so an idle tick costs one load and one comparison.
  if (progress != last_progress_) {
    PaintList();
    if (redraw_) redraw_();
    // Recorded before the end-of-run steps, because the message box below handles messages while
    // it is open and a further tick must not run those steps again.
    last_progress_ = progress;
    if (progress == core::kSequenceEnded) {
      KillTimer(c2::kProgressTimer);
      // The worker is joined before the run state goes back to 0; clearing it earlier could wipe a
      // stop request the worker had not yet read. Clearing run_started_ keeps the destructor from
      // joining a second time.
      instruments::gonio::JoinGonioRun();
      run_started_ = false;
      core::MeasureRunState = 0;
      OnSamplePosition();
      MessageBox("Measure Completed.", {}, platform::prompt::MB_OK);
    }
  }
}

void CMeasureVarC2::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != c2::kListBar) return;
  int p = gui::primarydata::ScrollTarget(code, bar.GetScrollPos(), pos, c2::kListRows, 0, core::PageGeometryCount - 1);
  // The order of min and max matters for an empty list: with a count of 0 the upper bound is -1,
  // and the outer max brings the result back to 0. std::clamp would not be allowed such reversed
  // bounds.
  p = std::max(std::min(p, core::PageGeometryCount - 1), 0);
  core::PageListTop = p;
  bar.SetScrollPos(p);
  PaintList();
  if (redraw_) redraw_();
}

void CMeasureVarC2::OnLButtonDown(unsigned, ui::Point pt) {
  // Rows begin under the list's two header lines.
  const ui::Rect frame = [&] {
    ui::Rect r = GetDlgItem(c2::kList).GetWindowRect();
    ui::Point tl{r.left, r.top};
    ui::Point origin{0, 0};
    ClientToScreen(&origin);
    return ui::Rect{tl.x - origin.x, tl.y - origin.y, tl.x - origin.x + r.Width(), tl.y - origin.y + r.Height()};
  }();
  const int first = frame.top + 2 * c2::kLineHeight + 7;
  if (!(frame.left + 2 < pt.x && pt.x < frame.right && first < pt.y && pt.y < frame.bottom)) return;
  const int row = (pt.y - first) / c2::kLineHeight;
  // The frame can be taller than its rows, so a click in the space below the last row is dropped.
  if (row < 0 || row >= c2::kListRows) return;
  const int g = std::clamp(row + core::PageListTop, 0, core::kGonioAngleRows - 1);
  core::SelectedGeometry = g;
  // Selecting a geometry also loads its four machine angles as the current targets.
  for (int k = 0; k < 4; ++k) core::GonioMachineState.TargetAngles[k] = core::MachineTargetTable[g][k];
  PaintList();
  if (redraw_) redraw_();
}

// Repaints every lamp from the shared state, so handlers change the state first and then call
// this, without tracking which lamp is affected.
void CMeasureVarC2::PaintLamps() {
  // Turns a status word into a colour: 1 is magenta, 2 is green and anything else is black.
  const auto status = [](int word) {
    const int s = core::GonioMachineState.StatusWords[word];
    return s == 1 ? gfx::RGB(255, 0, 255) : s == 2 ? gfx::RGB(0, 255, 0) : kBlack;
  };
  constexpr gfx::Color kCyan = gfx::RGB(0, 255, 255);
  // The start and stop lamps show the last press, also after the run has ended.
  FillLamp(GetDlgItem(c2::kStartLamp), lamp_run_state_ == 1 ? gfx::RGB(0, 255, 0) : kBlack);
  FillLamp(GetDlgItem(c2::kStopLamp), lamp_run_state_ == 2 ? gfx::RGB(255, 0, 0) : kBlack);
  FillLamp(GetDlgItem(c2::kPositionLamp), status(0));
  FillLamp(GetDlgItem(c2::kCalibrationLamp), status(1));
  FillLamp(GetDlgItem(c2::kSimulateLamp), status(2));
  FillLamp(GetDlgItem(c2::kNormalLamp), core::PageCoordinateMode == 0 ? kCyan : kBlack);
  FillLamp(GetDlgItem(c2::kRuduLamp), core::PageCoordinateMode == 1 ? kCyan : kBlack);
  FillLamp(GetDlgItem(c2::kRotMinLamp), core::RuduMachineParams.RotationMode == 0 ? kCyan : kBlack);
  FillLamp(GetDlgItem(c2::kRotCwLamp), core::RuduMachineParams.RotationMode == 1 ? kCyan : kBlack);
}

// Draws the whole list straight onto the frame control, outside the control's own painting.
// OnPaint therefore has to call it again whenever the page is repainted.
void CMeasureVarC2::PaintList() {
  ui::Window list = GetDlgItem(c2::kList);
  auto dc = list.GetDC();
  if (!dc) return;
  const ui::Rect r = list.GetClientRect();
  dc->FillSolidRect(r, kBlack);
  dc->SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetBkColor(kBlack);
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  auto line = [&](int k, gfx::Color c, const std::string& text) {
    dc->SetTextColor(c);
    dc->TextOut(10, c2::kLineHeight * k + 7, text);
  };
  // Read once, so the test for the homing display and the scroll offset below use the same value
  // even if the run moves on during painting.
  const int point = core::SequencePoint.load();
  // At point -2 the list shows three preparation steps instead of geometries. The first three
  // filter codes of the side then act as step marks: a step is grey while its code is 0 and turns
  // brighter once it is not.
  if (point == -2) {
    static const char* const kSteps[3] = {"Filter Reset", "Tilt Unit Home Position", "Roter Unit Home Position"};
    for (int i = 0; i < 3; ++i)
      line(2 + i, core::SideFilterCode[side][i] == 0 ? gfx::RGB(100, 100, 100) : gfx::RGB(100, 200, 200), kSteps[i]);
    return;
  }
  const bool rudu = core::PageCoordinateMode == 1;
  line(0, gfx::RGB(220, 220, 220), rudu ? "    : ILMNT    RCV     TLT     RTT " : "    :  Illuminant       Receive");
  line(1, gfx::RGB(220, 220, 220),
       rudu ? "No. :  \xCE\xB8      \xCE\xB8      \xCE\xB8      \xCF\x86    Filter"
            : "No. :  \xCE\xB8      \xCF\x86      \xCE\xB8      \xCF\x86    Filter");
  // Makes the list follow a long run. Up to point 20 there is no shift; at point 35 the rows move
  // by 15, on top of the user's scroll position.
  const int follow = point >= 20 ? point - 20 : 0;
  const auto& w = core::SettingsBlock.WorkingGeometry;
  const int selected = core::SelectedGeometry.load();
  for (int k = 0; k < c2::kListRows; ++k) {
    const int g = k + follow + core::PageListTop;
    // Offset and scroll position together can run past the angle tables, so rows outside them are
    // left black.
    if (g < 0 || g >= core::kGonioAngleRows) continue;
    // A geometry whose four angles are all exactly 0 counts as undefined and gets a blank line.
    // Later rows are still drawn, so gaps in the table stay visible.
    if (w.IncidenceTheta[g] == 0 && w.IncidencePhi[g] == 0 && w.DetectionTheta[g] == 0 && w.DetectionPhi[g] == 0) {
      line(k + 2, kBlack, std::string(36, ' '));
      continue;
    }
    const float* a = rudu ? core::RuduAngleTable[g] : core::NormAngleTable[g];
    const int code = core::SideFilterCode[side][g];
    // The tests run in order of priority: the selected row is cyan whatever its code, then 0 is
    // grey, 1 is pale teal, and all other codes, 99 included, are green.
    const gfx::Color c = g == selected ? gfx::RGB(0, 255, 255)
                         : code == 0   ? gfx::RGB(100, 100, 100)
                         : code == 1   ? gfx::RGB(100, 200, 200)
                                       : gfx::RGB(100, 220, 100);
    // Rows are numbered from 1 while the index starts at 0. Index 0 with a first angle of 45
    // starts as "   1:  45.0".
    line(k + 2, c, Format("%4d:%6.1f  %6.1f  %6.1f  %6.1f %s", g + 1, a[0], a[1], a[2], a[3], FilterLabel(code)));
  }
}

void CMeasureVarC2::OnPaint() {
  // The paint object is needed although nothing draws through it: it marks the window as painted,
  // without which Windows would keep sending paint messages. Lamps and list get their own drawing
  // contexts.
  ui::PaintDC dc(*this);
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  sample_name_ = platform::text::FromField(core::SideSampleName[side]);
  UpdateData(false);
  // Counted again at each paint, so geometries added or removed elsewhere reach the scroll range
  // here.
  core::PageGeometryCount = CountGeometryRows();
  // The list keeps its scroll position when the page is painted again (a window closing over
  // it), within the rows that are defined now.
  core::PageListTop = std::clamp(core::PageListTop, 0, std::max(core::PageGeometryCount - 1, 0));
  // The range ends at the last row's index, so 50 rows give 49; the max keeps it at 0 when no rows
  // are defined.
  SetBar(GetDlgItem<ui::ScrollBar>(c2::kListBar), std::max(core::PageGeometryCount - 1, 0), c2::kListRows,
         core::PageListTop);
  PaintLamps();
  PaintList();
}

// Text background and brush share one colour, so labels blend into the page instead of standing in
// boxes.
gfx::Brush CMeasureVarC2::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.SetBkColor(gfx::RGB(105, 105, 135));
  return gfx::Brush::Solid(gfx::RGB(105, 105, 135));
}

const ui::MessageMap* CMeasureVarC2::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureVarC2>;
  // Built once and chained to the Dialog map, which gets the messages not listed here. The timer
  // and scroll entries name no control or timer id, so OnTimer and OnVScroll check the id
  // themselves.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(c2::kStart, &CMeasureVarC2::OnMeasureStart),
                                      M::Clicked(c2::kStop, &CMeasureVarC2::OnMeasureStop),
                                      M::Clicked(c2::kSamplePosition, &CMeasureVarC2::OnSamplePosition),
                                      M::Clicked(c2::kCalibration, &CMeasureVarC2::OnCalibration),
                                      M::Clicked(c2::kSimulate, &CMeasureVarC2::OnSimulate),
                                      M::Clicked(c2::kNormal, &CMeasureVarC2::OnNormal),
                                      M::Clicked(c2::kRudu, &CMeasureVarC2::OnRudu),
                                      M::SelChange(c2::kCalibrationKind, &CMeasureVarC2::OnCalibrationKindChange),
                                      M::Clicked(c2::kRotMin, &CMeasureVarC2::OnRotMin),
                                      M::Clicked(c2::kRotCw, &CMeasureVarC2::OnRotCw),
                                      M::KillFocus(c2::kSampleName, &CMeasureVarC2::OnSampleNameKillFocus),
                                      M::Timer(&CMeasureVarC2::OnTimer),
                                      M::VScroll(&CMeasureVarC2::OnVScroll),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CMeasureVarC2::OnLButtonDown),
                                      M::Paint(&CMeasureVarC2::OnPaint),
                                      M::CtlColor(&CMeasureVarC2::OnCtlColor),
                                  });
  return &map;
}

}  // namespace gui::gonio
