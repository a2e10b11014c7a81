/*
 * Drives the goniometer by hand: a button sends its GP-IB commands, and lamps and result boxes
 * show how far they got. Handlers that move or switch something go through Drive, which refuses
 * off line, without a board or while the goniometer is busy, and otherwise sets a status word
 * before and after the exchange. Targets, encoder angles, filter positions and status words live
 * in core::GonioMachineState, where handlers write them and the Paint functions read them. The
 * encoder and level monitors run beside the dialog, and one timer shows their readings and notices
 * their end. Lamps, boxes and the level chart are drawn straight onto frame controls, so OnPaint
 * has to draw them all again.
 */
#include "gui/gonio/maintenance_dialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/file_choice.h"
#include "gui/gonio/interface_dialog.h"
#include "gui/gonio/rudu_param_dialog.h"
#include "instruments/gonio/gonio_commands.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace gonio = instruments::gonio;
using platform::text::Format;
using ui::ControlKind;

namespace {

// Status words in their maintenance meaning.
enum Word { kArms, kStages, kShutter, kSampleNd, kReferenceNd, kG1, kLevel };

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0), kYellow = gfx::RGB(255, 255, 0);

// Built once on first use and kept for the life of the program. The control list is static as
// well, so the template never outlives it.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c = {
        {-1, ControlKind::kGroupBox, "Standard", 4, 2, 150, 112},
        {-1, ControlKind::kStatic, "Illuminant", 10, 15, 40, 9},
        {mt::kTarget[0], ControlKind::kEdit, "", 52, 13, 40, 12, ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP},
        {-1, ControlKind::kStatic, "Receive", 10, 29, 40, 9},
        {mt::kTarget[1], ControlKind::kEdit, "", 52, 27, 40, 12, ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP},
        {mt::kArmGo, ControlKind::kButton, "Go!", 96, 13, 20, 26, ui::WS_TABSTOP},
        {mt::kArmResult, ControlKind::kFrame, "", 118, 13, 34, 26},
        {mt::kArmHome, ControlKind::kButton, "Home Position", 10, 43, 60, 12, ui::WS_TABSTOP},
        {mt::kEncoderLamp, ControlKind::kFrame, "", 74, 43, 5, 12},
        {mt::kEncoderReading, ControlKind::kButton, "Encoder Reading", 80, 43, 70, 12, ui::WS_TABSTOP},
        {-1, ControlKind::kStatic, "Illuminant", 10, 62, 60, 9},
        {-1, ControlKind::kStatic, "Receive", 10, 76, 60, 9},
        {-1, ControlKind::kStatic, "Illuminant + Receive", 10, 90, 70, 9},
        {mt::kEncoderValues, ControlKind::kFrame, "", 82, 58, 68, 50},
        {-1, ControlKind::kGroupBox, "Option", 4, 116, 150, 44},
        {-1, ControlKind::kStatic, "Tilt", 10, 129, 40, 9},
        {mt::kTarget[2], ControlKind::kEdit, "", 52, 127, 40, 12, ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP},
        {-1, ControlKind::kStatic, "Rotate", 10, 143, 40, 9},
        {mt::kTarget[3], ControlKind::kEdit, "", 52, 141, 40, 12, ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP},
        {mt::kStageGo, ControlKind::kButton, "Go!", 96, 127, 20, 26, ui::WS_TABSTOP},
        {mt::kStageResult, ControlKind::kFrame, "", 118, 127, 34, 26},
        {mt::kStageHome, ControlKind::kButton, "Home Position", 10, 163, 60, 12, ui::WS_TABSTOP},
        {-1, ControlKind::kGroupBox, "Shutter", 160, 2, 150, 32},
        {mt::kShutterOpenLamp, ControlKind::kFrame, "", 166, 14, 5, 12},
        {mt::kOpenShutter, ControlKind::kButton, "Open Shutter", 172, 14, 50, 12, ui::WS_TABSTOP},
        {mt::kShutterClosedLamp, ControlKind::kFrame, "", 226, 14, 5, 12},
        {mt::kCloseShutter, ControlKind::kButton, "Close Shutter", 232, 14, 50, 12, ui::WS_TABSTOP},
        {mt::kShutterResult, ControlKind::kFrame, "", 314, 14, 36, 14},
        {-1, ControlKind::kGroupBox, "Sample ND Filter", 160, 36, 150, 32},
        {-1, ControlKind::kGroupBox, "Reference ND Filter", 160, 70, 150, 32},
        {-1, ControlKind::kGroupBox, "G1 Filter", 160, 104, 150, 32},
        {mt::kG1OnLamp, ControlKind::kFrame, "", 166, 116, 5, 12},
        {mt::kG1On, ControlKind::kButton, "On", 172, 116, 40, 12, ui::WS_TABSTOP},
        {mt::kG1OffLamp, ControlKind::kFrame, "", 216, 116, 5, 12},
        {mt::kG1Off, ControlKind::kButton, "Off", 222, 116, 40, 12, ui::WS_TABSTOP},
        {mt::kG1Result, ControlKind::kFrame, "", 314, 116, 36, 14},
        {-1, ControlKind::kGroupBox, "Level", 160, 138, 150, 40},
        {mt::kLevelPanel, ControlKind::kFrame, "", 4, 200, 346, 140},
        {mt::kLevelLamp, ControlKind::kFrame, "", 228, 150, 5, 12},
        {mt::kLevelCheck, ControlKind::kButton, "Level Check", 234, 150, 48, 12, ui::WS_TABSTOP},
        {mt::kLevelResult, ControlKind::kFrame, "", 314, 150, 36, 14},
        {mt::kLevelSave, ControlKind::kButton, "Level CSV Save", 234, 163, 72, 12, ui::WS_TABSTOP},
        {mt::kParameters, ControlKind::kButton, "Parameter Setting", 160, 344, 72, 14, ui::WS_TABSTOP},
        {mt::kGpibCheck, ControlKind::kButton, "GPIB Check", 90, 344, 60, 14, 0, 0, ui::kHidden},
        {ui::IDCANCEL, ControlKind::kButton, "Return", 294, 344, 56, 14, ui::WS_TABSTOP},
    };
    static const char* const kFilters[5] = {"X 1", "X 3/10", "X 1/10", "X 3/100", "X 1/100"};
    // Five lamp and button pairs per filter wheel, 28 units apart: the last lamp starts at 276 and
    // its button ends at 303, inside the group box that ends at 310. The index i is also the
    // filter number that the handlers store.
    for (int i = 0; i < 5; ++i) {
      c.push_back({mt::kSampleNdLamp[i], ControlKind::kFrame, "", 164 + 28 * i, 48, 4, 12});
      c.push_back({mt::kSampleNd[i], ControlKind::kButton, kFilters[i], 168 + 28 * i, 48, 23, 12, ui::WS_TABSTOP});
      c.push_back({mt::kReferenceNdLamp[i], ControlKind::kFrame, "", 164 + 28 * i, 82, 4, 12});
      c.push_back({mt::kReferenceNd[i], ControlKind::kButton, i == 0 ? "X1" : kFilters[i], 168 + 28 * i, 82, 23, 12});
    }
    c.push_back({mt::kSampleResult, ControlKind::kFrame, "", 314, 48, 36, 14});
    c.push_back({mt::kReferenceResult, ControlKind::kFrame, "", 314, 82, 36, 14});
    return c;
  }();
  static const ui::DialogTemplate t{kMaintenanceDialogId,
                                    "RUDU Machine Maintenance Dialog",
                                    354,
                                    362,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Asked afresh at each use, so a changed model setting counts from the next button press.
bool OffLine() { return core::SettingsBlock.GonioModelSetting == core::kGonioModelOffLine; }

// Paints at once instead of waiting for a paint message. The colour lasts only until the control
// is redrawn, and a control without a device context is skipped.
void Fill(ui::Window w, gfx::Color c) {
  if (auto dc = w.GetDC()) dc->FillSolidRect(w.GetClientRect(), c);
}

}  // namespace

RUDUMachine::RUDUMachine(ui::Window parent) : Dialog(Template(), parent) {}

// The order of the four fields is that of TargetAngles: illuminant, receive, tilt, rotate.
void RUDUMachine::DoDataExchange(ui::DataExchange& dx) {
  for (int k = 0; k < 4; ++k) ui::DDX_Text(dx, mt::kTarget[k], target_text_[k]);
}

// Starts each opening from a cleared state: shutter shown closed, both wheels at their first
// filter, G1 off, targets and encoder angles at 0. TiltRotatePosition is not cleared, because
// OnStageGo works out its moves from it.
bool RUDUMachine::OnInitDialog() {
  Dialog::OnInitDialog();
  auto& s = core::GonioMachineState;
  s.EncoderMonitorState = 0;  // the monitors of an earlier opening have been joined with it
  s.ShutterOpen = s.SampleNdFilter = s.ReferenceNdFilter = s.G1FilterOn = 0;
  std::memset(s.TargetAngles, 0, sizeof s.TargetAngles);
  std::memset(s.EncoderAngles, 0, sizeof s.EncoderAngles);
  for (int w : {kArms, kShutter, kSampleNd, kReferenceNd, kG1, kLevel}) s.StatusWords[w] = 0;
  std::memset(s.LevelTable, 0, sizeof s.LevelTable);
  for (auto& t : target_text_) t = Format("%7.3f", 0.0);
  UpdateData(false);
  // Checked only after the fields are filled, so the dialog still opens and shows its zeros off
  // line; the filters are not touched then.
  if (OffLine()) {
    MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
    return true;
  }
  // Both filter wheels to "X 1" and G1 off, when the goniometer answers and is free.
  if (gonio::GpibOpen() != gonio::kGpibNoBoard)
    if (auto activity = gonio::GonioActivity::TryBegin(gonio::GonioActivityKind::kMaintenance)) gonio::ResetFilters();
  return true;
}

// The gate for commands that move or switch something. It returns false after telling the user why
// nothing was sent, and true once the exchange has run. The word counts 0 idle, 1 under way, 2
// finished; 2 says only that the exchange returned, since no result of it is looked at here.
template <class F>
bool RUDUMachine::Drive(int word, F exchange) {
  if (OffLine()) {
    MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
    return false;
  }
  if (gonio::GpibOpen() == gonio::kGpibNoBoard) {
    MessageBox("No goniometer answered: no GP-IB board is bound.", {}, platform::prompt::MB_OK);
    return false;
  }
  // Claims the goniometer until this function returns, so nothing else that asks for an activity
  // can mix its commands into the exchange. An early return gives the claim back too.
  auto activity = gonio::GonioActivity::TryBegin(gonio::GonioActivityKind::kMaintenance);
  if (!activity) {
    MessageBox(gonio::GonioActivity::kBusyText, {}, platform::prompt::MB_OK);
    return false;
  }
  auto& s = core::GonioMachineState;
  // Has to be painted now: the exchange runs on this thread, so a queued paint message would wait
  // until it was over and "Moving" would never be seen.
  s.StatusWords[word] = 1;
  PaintStatus();
  exchange();
  s.StatusWords[word] = 2;
  PaintStatus();
  return true;
}

// Moves the receiver, then the illuminant, and reads both encoders back. Call it only inside
// Drive, which holds the goniometer.
void RUDUMachine::MoveArms(double illuminant, double receive) {
  gonio::SendGonioCommand(gonio::ArmCommandWrapped(1, receive));
  gonio::SendGonioCommand(gonio::ArmCommandWrapped(2, illuminant));
  auto& e = core::GonioMachineState.EncoderAngles;
  // The encoders count tenths of a degree. The second reading is the sum of both angles, the third
  // line of the panel, so the illuminant angle is the difference: 1350 and 450 give 135.0 and
  // 45.0, hence 90.0 for the illuminant.
  e[1] = gonio::ReadReceiverEncoder() / 10.0;
  e[2] = gonio::ReadIlluminantEncoder() / 10.0;
  e[0] = e[2] - e[1];
}

// Uses the stored targets, not the text. Clicking the button takes the focus from the edit field
// first, so OnTargetKillFocus has already stored what was typed.
void RUDUMachine::OnArmGo() {
  const auto& t = core::GonioMachineState.TargetAngles;
  if (Drive(kArms, [&] { MoveArms(t[0], t[1]); })) PaintEncoders();
}

void RUDUMachine::OnArmHome() {
  auto& t = core::GonioMachineState.TargetAngles;
  if (OffLine()) {
    MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
    return;
  }
  // The home targets replace the typed ones only when the arms really go there.
  if (Drive(kArms, [&] {
        t[0] = 180.0;
        t[1] = 90.0;
        MoveArms(t[0], t[1]);
      }))
    PaintEncoders();
}

// The stages take relative moves, so the steps come from the target minus TiltRotatePosition, the
// place the last command led to. The position moves on only when a command really goes out;
// otherwise the difference stays for the next press.
void RUDUMachine::OnStageGo() {
  auto& s = core::GonioMachineState;
  const bool drove = Drive(kStages, [&] {
    if (s.OptionUnit == core::kOptionTilt || s.OptionUnit == core::kOptionTiltRotate) {
      // The tilt axis has its own step angle in each unit: entry 2 for the tilt unit, entry 0 for
      // the tilt and rotate unit; entry 1 is the rotation.
      const double step = core::AxisStepAngles[s.OptionUnit == core::kOptionTilt ? 2 : 0];
      const int steps = gonio::StepsFor(s.TargetAngles[2] - s.TiltRotatePosition[0], step);
      if (auto c = gonio::StepCommand(1, steps)) {
        gonio::SendGonioCommand(*c);
        s.TiltRotatePosition[0] = s.TargetAngles[2];
      }
    }
    if (s.OptionUnit == core::kOptionTiltRotate) {
      double target = s.TargetAngles[3];
      // Brings the target back by one turn: -30 becomes 330 and 370 becomes 10, while 360 stays.
      // The move is the plain difference, so going from 350 to 10 asks for -340, not 20.
      if (target < 0) target += 360;
      if (target > 360) target -= 360;
      const int steps = gonio::StepsFor(target - s.TiltRotatePosition[1], core::AxisStepAngles[1]);
      if (auto c = gonio::StepCommand(2, steps)) {
        gonio::SendGonioCommand(*c);
        s.TiltRotatePosition[1] = target;
      }
    }
  });
  if (drove) PaintEncoders();
}

void RUDUMachine::OnStageHome() {
  if (OffLine()) {
    MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
    return;
  }
  // The targets are zeroed inside the exchange, so a refused press leaves the typed values alone.
  if (Drive(kStages, [] {
        auto& s = core::GonioMachineState;
        s.TargetAngles[2] = s.TargetAngles[3] = 0;
        gonio::HomeTilt();
        gonio::HomeRotation();
      }))
    PaintEncoders();
}

// ShutterOpen is set inside the exchange: a refused press changes no lamp, and an accepted one
// changes it with the second paint, when the box turns to "OK".
void RUDUMachine::OnOpenShutter() {
  Drive(kShutter, [] {
    core::GonioMachineState.ShutterOpen = 1;
    gonio::SendGonioCommand("OPN");
  });
}

void RUDUMachine::OnCloseShutter() {
  Drive(kShutter, [] {
    core::GonioMachineState.ShutterOpen = 0;
    gonio::SendGonioCommand("CLO");
  });
}

// Turns the control id into the filter index; the command counts from 1, so the third button
// stores 2 and sends "A3". An id that is not in the list does nothing.
void RUDUMachine::OnSampleNd(int id) {
  for (int i = 0; i < 5; ++i)
    if (mt::kSampleNd[i] == id)
      Drive(kSampleNd, [i] {
        core::GonioMachineState.SampleNdFilter = i;
        gonio::SendGonioCommand(Format("A%d", i + 1));
      });
}

// As OnSampleNd, with "B" commands. Searching the list is necessary here because the button ids
// are not consecutive, as the message map shows.
void RUDUMachine::OnReferenceNd(int id) {
  for (int i = 0; i < 5; ++i)
    if (mt::kReferenceNd[i] == id)
      Drive(kReferenceNd, [i] {
        core::GonioMachineState.ReferenceNdFilter = i;
        gonio::SendGonioCommand(Format("B%d", i + 1));
      });
}

// Sends the same two commands as OnG1Off in the opposite order. The order is all that tells the
// two handlers apart on the bus, so it must be kept.
void RUDUMachine::OnG1On() {
  Drive(kG1, [] {
    core::GonioMachineState.G1FilterOn = 1;
    gonio::SendGonioCommand("G1F");
    gonio::SendGonioCommand("G1N");
  });
}

void RUDUMachine::OnG1Off() {
  Drive(kG1, [] {
    core::GonioMachineState.G1FilterOn = 0;
    gonio::SendGonioCommand("G1N");
    gonio::SendGonioCommand("G1F");
  });
}

void RUDUMachine::OnTargetKillFocus(int id) {
  const int edit =
      static_cast<int>(std::find(std::begin(mt::kTarget), std::end(mt::kTarget), id) - std::begin(mt::kTarget));
  // A text that is no number, or one "%7.3f" cannot show, is refused and the target stays.
  if (edit < 4 && !ui::UpdateTypedMember(*this, target_text_[edit], ui::kAnyNumber.Shown("%7.3f"))) return;
  if (edit >= 4) UpdateData(true);
  for (int k = 0; k < 4; ++k) {
    if (mt::kTarget[k] != id) continue;
    // The target is read back from the rounded text, so the angle sent is the one shown: 12.34567
    // is displayed and stored as 12.346.
    const std::string shown = Format("%7.3f", platform::text::LeadingDouble(target_text_[k]));
    core::GonioMachineState.TargetAngles[k] = platform::text::LeadingDouble(shown);
    target_text_[k] = shown;
  }
  UpdateData(false);
}

// One handler for both monitor buttons, told apart by the id. It does not go through Drive,
// because a monitor goes on working after the handler has returned.
void RUDUMachine::OnMonitor(int id) {
  if (OffLine()) {
    MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
    return;
  }
  // Without a board the reads return at once: a monitor would only spin.
  if (gonio::GpibOpen() == gonio::kGpibNoBoard) {
    MessageBox("No goniometer answered: no GP-IB board is bound.", {}, platform::prompt::MB_OK);
    return;
  }
  gonio::GonioMonitor& m = id == mt::kEncoderReading ? encoder_ : level_;
  m.Press();
  MirrorMonitorStates();
  PaintStatus();
  // Both monitors share this timer. A press that leaves the monitor in another state sets no
  // timer; the one from an earlier press keeps running until OnTimer finds nothing left to watch.
  if (m.State() == gonio::GonioMonitor::kRunning) SetTimer(kMonitorTimer, 200);
}

// PaintStatus reads only the shared record, so the monitor states must be copied there before
// painting. The level word thus holds a monitor state instead of the 1 and 2 of Drive, yet
// PaintStatus reads it by the same numbers.
void RUDUMachine::MirrorMonitorStates() {
  auto& s = core::GonioMachineState;
  s.EncoderMonitorState = encoder_.State();
  s.StatusWords[kLevel] = level_.State();
}

// Shows fresh readings while a monitor runs and closes it once it has finished. The monitors thus
// never need to touch the windows from outside the user-interface thread.
void RUDUMachine::OnTimer(std::uintptr_t id) {
  if (id != kMonitorTimer) return;
  if (encoder_.State() == gonio::GonioMonitor::kRunning) {
    PaintEncoders();
  } else if (encoder_.EndIfFinished()) {
    PaintStatus();
  }
  if (level_.State() == gonio::GonioMonitor::kRunning) {
    PaintLevelPanel();
  } else if (level_.EndIfFinished()) {
    PaintStatus();
  }
  MirrorMonitorStates();
  // A stop that is requested or finished but not yet ended still counts as busy. If the timer died
  // earlier, nobody would call EndIfFinished.
  const auto busy = [](const gonio::GonioMonitor& m) {
    return m.State() == gonio::GonioMonitor::kRunning || m.State() == gonio::GonioMonitor::kStopRequested ||
           m.State() == gonio::GonioMonitor::kFinished;
  };
  // The states were mirrored just before, so the last PaintStatus shows the final ones even when
  // the timer ends here.
  if (!busy(encoder_) && !busy(level_)) KillTimer(kMonitorTimer);
  PaintStatus();
}

// Needs no board and no claim on the goniometer, so it works off line too. Cancelling the file
// choice ends it silently; the operator and date come from side 0.
void RUDUMachine::OnLevelSave() {
  const std::optional<std::string> path = ChooseDataFile(true, "csv");
  if (!path) return;
  if (!gonio::WriteLevelCheckFile(*path, platform::text::FromField(core::SideOperator[0]),
                                  platform::text::FromField(core::SideDate[0])))
    MessageBox("Can't Open Result !!", {}, platform::prompt::MB_OK);
}

// Draws the level chart from a private copy of the table: grid, three bars per band, frame, and
// three lines with the extremes above it.
void RUDUMachine::PaintLevelPanel() {
  ui::Window panel = GetDlgItem(mt::kLevelPanel);
  auto dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  dc->FillSolidRect(r, kBlack);
  // The lower limit prevents a division by zero in the band positions below, the upper one an
  // overrun of levels.
  const int bands =
      std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 1, core::kGonioReadingBands);
  int levels[core::kGonioReadingBands][3];
  {
    // The lock covers only the copy, so the slow drawing does not hold up an exchange. Rows past
    // bands stay unset and must not be read.
    std::lock_guard exchange(gonio::GpibExchangeMutex());
    std::copy(&core::GonioMachineState.LevelTable[0][0], &core::GonioMachineState.LevelTable[0][0] + 3 * bands,
              &levels[0][0]);
  }
  // The mapping mode comes first, since Windows ignores the extents in its fixed modes. The
  // negative height makes y point upwards; the chart fills 0 to 1000 both ways, with about 145
  // units above it for the text.
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(1100, 1200);
  dc->SetViewportExt(w, -h);
  dc->SetViewportOrg(w * 50 / 1100, h * 1050 / 1100);
  auto pen = [&](gfx::Color c) { dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); };
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
  };
  pen(gfx::RGB(90, 90, 90));
  for (int i = 1; i < bands; ++i) line(i * 1000 / bands, 0, i * 1000 / bands, 1000);
  for (int y = 100; y <= 900; y += 100) {
    // On the scale of the bars the yellow line at 600 stands for a reading of 39321, the green one
    // at 700 for about 45875.
    pen(y == 600 ? gfx::RGB(220, 220, 0) : y == 700 ? gfx::RGB(50, 250, 10) : gfx::RGB(90, 90, 90));
    line(0, y, 1000, y);
  }
  const double bw = 1000.0 / bands;
  static constexpr gfx::Color kBars[3] = {gfx::RGB(50, 200, 200), gfx::RGB(200, 50, 50), gfx::RGB(50, 200, 50)};
  for (int i = 0; i < bands; ++i)
    for (int c = 0; c < 3; ++c) {
      // A reading of 65535 reaches the top at 1000. With 31 bands, each about 32 units wide, the
      // three bars start at 2, 13 and 24 and the last ends at 29, just inside the band.
      const int x = static_cast<int>(i * bw) + 2 + 11 * c;
      dc->FillSolidRect(gfx::Rect{x, static_cast<int>(levels[i][c] * 1000.0 / 65535), x + 5, 0}, kBars[c]);
    }
  pen(gfx::RGB(170, 170, 170));
  const gfx::Point frame[5] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}};
  dc->Polyline(frame);
  const gonio::LevelExtremes e = gonio::LevelExtremesOf(levels, bands);
  // Entry 0 is the first wavelength and entry 2 the step: with 400 and 10, band 15 is printed as
  // 550 nm.
  const auto& range = core::SettingsBlock.WavelengthRange;
  dc->SelectFont(
      gfx::Font::Create(32, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetBkColor(kBlack);
  static const char* const kHeads[3] = {"Dark Current", "   Reference", "      Sample"};
  static constexpr gfx::Color kTexts[3] = {gfx::RGB(120, 120, 250), gfx::RGB(250, 120, 120), gfx::RGB(120, 150, 120)};
  for (int c = 0; c < 3; ++c) {
    dc->SetTextColor(kTexts[c]);
    dc->TextOut(0, 1130 - 40 * c,
                Format("%s = Max. %5d:%3dnm      Min. %5d:%3dnm ", kHeads[c], e.max[c],
                       range[0] + e.max_band[c] * range[2], e.min[c], range[0] + e.min_band[c] * range[2]));
  }
  dc->SetMapMode(gfx::MM_TEXT);
}
void RUDUMachine::OnParameters() { RunRuduParamDialog(); }
// Only off-line mode is refused here, since the interface dialog reports a missing board or a busy
// goniometer itself. Its "Exit" closes the GP-IB link, which does no harm because Drive and
// OnMonitor call GpibOpen each time.
void RUDUMachine::OnGpibCheck() {
  if (OffLine()) {
    MessageBox("DIZ Off-Line Mode", {}, platform::prompt::MB_OK);
    return;
  }
  RunInterfaceDialog();
}

// The lamps show what was last ordered, as kept in the shared record; nothing is asked of the
// instrument. It draws directly and may therefore be called in the middle of an exchange.
void RUDUMachine::PaintStatus() {
  const auto& s = core::GonioMachineState;
  Fill(GetDlgItem(mt::kEncoderLamp), s.EncoderMonitorState == 1 ? kYellow : kBlack);
  Fill(GetDlgItem(mt::kShutterOpenLamp), s.ShutterOpen ? kYellow : kBlack);
  Fill(GetDlgItem(mt::kShutterClosedLamp), s.ShutterOpen ? kBlack : kYellow);
  // The stored index matches one lamp, so one filter per wheel is lit.
  for (int i = 0; i < 5; ++i) {
    Fill(GetDlgItem(mt::kSampleNdLamp[i]), s.SampleNdFilter == i ? kYellow : kBlack);
    Fill(GetDlgItem(mt::kReferenceNdLamp[i]), s.ReferenceNdFilter == i ? kYellow : kBlack);
  }
  Fill(GetDlgItem(mt::kG1OnLamp), s.G1FilterOn ? kYellow : kBlack);
  Fill(GetDlgItem(mt::kG1OffLamp), s.G1FilterOn ? kBlack : kYellow);
  Fill(GetDlgItem(mt::kLevelLamp), s.StatusWords[kLevel] != 0 ? kYellow : kBlack);
  const std::pair<int, int> boxes[] = {
      {mt::kArmResult, kArms},        {mt::kStageResult, kStages},          {mt::kShutterResult, kShutter},
      {mt::kSampleResult, kSampleNd}, {mt::kReferenceResult, kReferenceNd}, {mt::kG1Result, kG1},
      {mt::kLevelResult, kLevel}};
  for (auto [id, word] : boxes) {
    ui::Window box = GetDlgItem(id);
    auto dc = box.GetDC();
    if (!dc) continue;
    dc->FillSolidRect(box.GetClientRect(), kBlack);
    dc->SetBkColor(kBlack);
    // Any value other than 1 and 2 leaves the box black and empty.
    const int w = s.StatusWords[word];
    if (w == 1) {
      dc->SetTextColor(gfx::RGB(255, 0, 255));
      dc->TextOut(15, 5, "Moving");
    } else if (w == 2) {
      dc->SetTextColor(gfx::RGB(100, 255, 100));
      dc->TextOut(15, 5, "OK");
    }
  }
}

// Shows illuminant, receive and their sum, top to bottom, in the order MoveArms stores them.
void RUDUMachine::PaintEncoders() {
  ui::Window panel = GetDlgItem(mt::kEncoderValues);
  if (auto dc = panel.GetDC()) {
    dc->FillSolidRect(panel.GetClientRect(), kBlack);
    dc->SetBkColor(kBlack);
    dc->SetTextColor(gfx::RGB(0, 255, 255));
    const auto& e = core::GonioMachineState.EncoderAngles;
    for (int k = 0; k < 3; ++k) dc->TextOut(20, 5 + 30 * k, Format("%7.3f", e[k]));
  }
  // Also puts the stored targets back into the edit fields; this is how the home positions appear
  // there. Text that OnTargetKillFocus has not stored yet is replaced.
  for (int k = 0; k < 4; ++k) target_text_[k] = Format("%7.3f", core::GonioMachineState.TargetAngles[k]);
  UpdateData(false);
}

void RUDUMachine::OnPaint() {
  // Needed even though nothing is drawn through it: it marks the window as painted, and without it
  // Windows would keep sending paint messages.
  ui::PaintDC dc(*this);
  PaintStatus();
  PaintEncoders();
  PaintLevelPanel();
}

const ui::MessageMap* RUDUMachine::GetMessageMap() const {
  using M = ui::MessageMapOf<RUDUMachine>;
  // Handlers that take an id are entered as ranges, even for a single button, because the plain
  // entry calls a function without arguments. "Return" has no entry here and falls to the map of
  // Dialog.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&RUDUMachine::OnPaint),
          M::Clicked(mt::kArmGo, &RUDUMachine::OnArmGo),
          M::Clicked(mt::kArmHome, &RUDUMachine::OnArmHome),
          M::Clicked(mt::kStageGo, &RUDUMachine::OnStageGo),
          M::Clicked(mt::kStageHome, &RUDUMachine::OnStageHome),
          M::Clicked(mt::kOpenShutter, &RUDUMachine::OnOpenShutter),
          M::Clicked(mt::kCloseShutter, &RUDUMachine::OnCloseShutter),
          M::ClickedRange(2103, 2107, &RUDUMachine::OnSampleNd),
          M::ClickedRange(2108, 2108, &RUDUMachine::OnReferenceNd),
          M::ClickedRange(2115, 2115, &RUDUMachine::OnReferenceNd),
          M::ClickedRange(2117, 2117, &RUDUMachine::OnReferenceNd),
          M::ClickedRange(2119, 2119, &RUDUMachine::OnReferenceNd),
          M::ClickedRange(2121, 2121, &RUDUMachine::OnReferenceNd),
          M::Clicked(mt::kG1On, &RUDUMachine::OnG1On),
          M::Clicked(mt::kG1Off, &RUDUMachine::OnG1Off),
          M::CommandRange(ui::Notify::kKillFocus, 2094, 2097, &RUDUMachine::OnTargetKillFocus),
          M::ClickedRange(mt::kEncoderReading, mt::kEncoderReading, &RUDUMachine::OnMonitor),
          M::ClickedRange(mt::kLevelCheck, mt::kLevelCheck, &RUDUMachine::OnMonitor),
          M::Clicked(mt::kLevelSave, &RUDUMachine::OnLevelSave),
          M::Timer(&RUDUMachine::OnTimer),
          M::Clicked(mt::kParameters, &RUDUMachine::OnParameters),
          M::Clicked(mt::kGpibCheck, &RUDUMachine::OnGpibCheck),
      });
  return &map;
}

// Returns when the dialog closes; the object, with the two monitors it owns, lives just as long as
// this call.
int RunMaintenanceDialog() {
  RUDUMachine dlg;
  return dlg.DoModal();
}

}  // namespace gui::gonio
