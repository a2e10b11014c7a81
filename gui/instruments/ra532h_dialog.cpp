/*
 * Runs the modal window that drives the gloss and surface-reflection instrument: it sends numbered
 * commands, shows the readings and draws two 50 by 200 tables as 3D surfaces and colour maps.
 * Button handlers change the shared dialog state, send commands and then call the Draw methods
 * directly, which read that state back. Readings live in a working record, filled from the shared
 * result when the window opens and copied back on OK, so Return drops them. The view angles, zoom
 * and distance sit in the global 3D view state, which the presets, scroll bars, mouse drags and
 * wheel all write before redrawing the plot. The port is opened while the window initialises and
 * closed by the destructor.
 */
#include "gui/instruments/ra532h_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/data/state/graph_view_state.h"
#include "core/data/state/ra532h_state.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/graphs/view3d_state.h"
#include "gui/instruments/open.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_reply.h"
#include "instruments/ra532h_protocol.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::instruments {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Panes and lamps are plain frames with no content of their own. The Draw methods look them up by
// id and paint inside their client rectangles, so moving or resizing one here moves its picture
// too.
constexpr std::uint32_t kFrame = ui::SS_BLACKFRAME;
// clang-format off
constexpr ui::ControlTemplate kControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "OK", 550, 319, 34, 14, ui::WS_TABSTOP, 0, 0},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 586, 319, 34, 14, ui::WS_TABSTOP, 0, 0},
    {kRa532hCalibration, ControlKind::kButton, "Calibration", 560, 284, 60, 14, ui::WS_TABSTOP, 0, 0},
    {kRa532hMeasure, ControlKind::kButton, "Measure", 560, 302, 60, 14, ui::WS_TABSTOP, 0, 0},
    {kRa532hViewCamera, ControlKind::kButton, "View Camera", 467, 120, 53, 11, ui::WS_TABSTOP, 0, 0},
    {kRa532hLed20, ControlKind::kButton, "20°", 533, 120, 20, 11, ui::WS_TABSTOP, 0, 0},
    {kRa532hLed60, ControlKind::kButton, "60°", 567, 120, 20, 11, ui::WS_TABSTOP, 0, 0},
    {kRa532hLed85, ControlKind::kButton, "85°", 600, 120, 20, 11, ui::WS_TABSTOP, 0, 0},
    {kRa532hNormal, ControlKind::kButton, "Norm.", 467, 284, 29, 12, ui::WS_TABSTOP, 0, 0},
    {kRa532hLog, ControlKind::kButton, "Log.", 467, 298, 29, 12, ui::WS_TABSTOP, 0, 0},
    {kRa532hConnect, ControlKind::kButton, "CNCT", 467, 321, 29, 12, ui::WS_TABSTOP, 0, 0},
    {kRa532hViewTri, ControlKind::kOwnerDrawButton, "TRI", 500, 284, 17, 16, 0, 0, 0},
    {kRa532hViewAb, ControlKind::kOwnerDrawButton, "AB", 519, 284, 17, 16, 0, 0, 0},
    {kRa532hViewLa, ControlKind::kOwnerDrawButton, "LA", 500, 302, 17, 16, 0, 0, 0},
    {kRa532hViewLb, ControlKind::kOwnerDrawButton, "LB", 519, 302, 17, 16, 0, 0, 0},
    {kRa532hAzimuthBar, ControlKind::kScrollBar, "", 500, 319, 36, 6, ui::SBS_HORZ, 0, 0},
    {kRa532hElevationBar, ControlKind::kScrollBar, "", 538, 284, 8, 48, ui::SBS_VERT, 0, 0},
    {kRa532hZoomBar, ControlKind::kScrollBar, "", 500, 327, 36, 6, ui::SBS_HORZ, 0, 0},
    {kRa532hCalibrationLamp, ControlKind::kFrame, "", 550, 284, 8, 14, kFrame, 0, 0},
    {kRa532hMeasureLamp, ControlKind::kFrame, "", 550, 302, 8, 14, kFrame, 0, 0},
    {kRa532hCameraLamp, ControlKind::kFrame, "", 460, 120, 5, 11, kFrame, 0, 0},
    {kRa532hStatusLine, ControlKind::kFrame, "", 460, 2, 161, 14, kFrame, 0, 0},
    {kRa532hPlot, ControlKind::kFrame, "", 1, 3, 458, 332, kFrame, 0, 0},
    {kRa532hValues, ControlKind::kFrame, "", 460, 133, 161, 147, kFrame, 0, 0},
    {kRa532hCamera, ControlKind::kFrame, "", 460, 17, 161, 102, kFrame, 0, 0},
    {kRa532hLed20Lamp, ControlKind::kFrame, "", 526, 120, 5, 11, kFrame, 0, 0},
    {kRa532hLed60Lamp, ControlKind::kFrame, "", 560, 120, 5, 11, kFrame, 0, 0},
    {kRa532hLed85Lamp, ControlKind::kFrame, "", 593, 120, 5, 11, kFrame, 0, 0},
    {kRa532hNormalLamp, ControlKind::kFrame, "", 461, 284, 4, 12, kFrame, 0, 0},
    {kRa532hLogLamp, ControlKind::kFrame, "", 461, 298, 4, 12, kFrame, 0, 0},
    {kRa532hConnectLamp, ControlKind::kFrame, "", 461, 321, 4, 12, kFrame, 0, 0},
};
// clang-format on

constexpr ui::DialogTemplate kTemplate{kRa532hDialogId,
                                       "Canon RA-532H Measure",
                                       622,
                                       335,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       false};

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);

// One line of the status pane: its words, their colour on black, and whether they are drawn bold.
struct StatusRow {
  const char* text;
  gfx::Color colour;
  bool bold;
};
// Indexed directly by the integer value of core::Ra532hStatus, so the rows must keep the order of
// that enumeration and a new status needs a row at the matching place. The 14 rows cover values 0
// to 13.
constexpr StatusRow kStatusRows[] = {
    {"On-Line Mode, Measure Stand by...", gfx::RGB(250, 250, 250), false},
    {"Calibration Progressing...", gfx::RGB(250, 250, 50), false},
    {"Measure Progressing...", gfx::RGB(250, 250, 50), false},
    {"Viewing Monitor Turn On.", gfx::RGB(250, 250, 50), false},
    {"Calibration Completed...", gfx::RGB(50, 250, 50), true},
    {"Viewing Monitor Turn Off.", gfx::RGB(250, 250, 250), false},
    {"Connection Error, Off-Line Mode...", gfx::RGB(250, 50, 50), true},
    {"Communication Error...", gfx::RGB(250, 50, 50), true},
    {"20 deg. LED Turn On...", gfx::RGB(250, 250, 50), false},
    {"20 deg. LED Turn Off...", gfx::RGB(250, 250, 250), false},
    {"60 deg. LED Turn On...", gfx::RGB(250, 250, 50), false},
    {"60 deg. LED Turn Off...", gfx::RGB(250, 250, 250), false},
    {"85 deg. LED Turn On...", gfx::RGB(250, 250, 50), false},
    {"85 deg. LED Turn Off...", gfx::RGB(250, 250, 250), false},
};

// Full-scale steps for the line graph and for the 2D plots. ScaleOf walks them in ascending order
// and takes 16 entries exactly, so a new step must go in its sorted place and the array sizes must
// change together.
constexpr double kProfileScale[16] = {0, 1, 2.5, 5, 7.5, 10, 15, 20, 25, 40, 50, 75, 100, 125, 150, 200};
constexpr double kBrdfScale[16] = {0, 1, 2, 2.5, 3, 4, 5, 10, 20, 30, 50, 75, 100, 125, 150, 200};

// Rounds a largest value up to the next step, so that an axis ends on a tidy number. With
// kProfileScale, 3 lies between 2.5 and 5 and gives 5; a value equal to a step gives that step, so
// 2.5 stays 2.5. Zero gives 1, which keeps later divisions by the scale possible. A value over 200
// is in no interval and comes back unchanged.
double ScaleOf(const double (&table)[16], double m) {
  // Stops at 14 because the loop reads entry k + 1, and 15 is the last.
  for (int k = 0; k <= 14; ++k) {
    if (table[k] <= m && m <= table[k + 1]) return table[k + 1];
  }
  return m;
}

// The height is in the logical units of the canvas that the font is selected into, so the same
// number gives a different pixel size in the values pane, which sets its own mapping, than in the
// plot.
gfx::Font Gothic(int height, const char* face = "MS Gothic", int weight = gfx::FW_NORMAL) {
  return gfx::Font::Create(height, 0, 0, 0, weight, false, false, false, gfx::SHIFTJIS_CHARSET, face);
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, const char* text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// The readings under edit in this window. Measuring changes them; core::SurfaceResult takes them
// over in OnOK.
core::SurfaceResultRecord& Work() { return core::Ra532hWorkRecord.values; }
core::Ra532hDialogStateRecord& State() { return core::Ra532hDialogState; }

}  // namespace

const char* Ra532hStatusText(core::Ra532hStatus status) { return kStatusRows[static_cast<int>(status)].text; }
// Full scale for both 2D tables. On the log scale the argument is an exponent: a largest value of
// 30 has logarithm 1.48 and gives 2, so the top of the axis stands for 100.
double BrdfFullScale(double largest) { return ScaleOf(kBrdfScale, largest); }

// Turns a plot value, scaled so that 600 is full scale, into a colour by six linear bands of 100:
// black to blue, to cyan, to white, then pale green to green, to yellow, to dark brown. For
// example 150 falls in the second band and gives red 0, green 125, blue 250. From 600 up the last
// colour is held.
std::uint32_t BrdfColourMap(double v) {
  double r = 0, g = 0, b = 0;
  if (v < 0) {
    // Below the scale (more than five decades under it): the colour of 0.
  } else if (v < 100) {
    b = 2.5 * v;
  } else if (v < 200) {
    g = 2.5 * (v - 100), b = 250;
  } else if (v < 300) {
    r = 2.5 * (v - 200), g = 250, b = 250;
  } else if (v < 400) {
    // Red and blue start this band at 200, not at the 250 the previous band ends on, so the map
    // shows a visible step at half scale, 300.
    r = 200 - 2 * (v - 300), g = 250 - 0.7 * (v - 300), b = 200 - 2 * (v - 300);
  } else if (v < 500) {
    r = 2.5 * (v - 400), g = 180 + 0.7 * (v - 400);
  } else if (v < 600) {
    r = 250 - 1.5 * (v - 500), g = 250 - 2.1 * (v - 500), b = 0.2 * (v - 500);
  } else {
    // The same colour that the band above reaches at 600, so values over the scale join on without
    // a step.
    r = 100, g = 40, b = 20;
  }
  return gfx::RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

CZQMeasureDialogRA532H::CZQMeasureDialogRA532H(ui::Window parent) : Dialog(kTemplate, parent) {}
// Closing the port belongs here because neither OK nor Return does it; the port stays open for as
// long as the dialog object lives.
CZQMeasureDialogRA532H::~CZQMeasureDialogRA532H() { ::instruments::CloseSurfaceAnalyzerPort(); }

// Keeps a message on the status line long enough to read before the next one replaces it. The
// setting is a percentage of one second: 50 gives 500 milliseconds.
void CZQMeasureDialogRA532H::Wait() { ::instruments::WaitMilliseconds(1000 * core::Ra532hWaitPercent / 100); }

// Opens the port and sends command 0, which must answer 0 for the instrument to count as online.
// The command is skipped when the port did not open. Only the state is changed here; the caller
// has to draw the status line and the lamps.
void CZQMeasureDialogRA532H::Connect() {
  const bool connected = ::instruments::OpenSurfaceAnalyzerPort() != -1 && ::instruments::Ra532hCommand(0) == 0;
  State().status = connected ? core::Ra532hStatus::kStandBy : core::Ra532hStatus::kConnectionError;
  State().online = connected ? 1 : 0;
}

// Puts the window in its starting state before the first paint: mouse tracking off, dialog state
// reset, bars set up, working record filled. The order of the steps matters where noted below.
bool CZQMeasureDialogRA532H::OnInitDialog() {
  Dialog::OnInitDialog();
  rotating_ = zooming_ = false;
  start_x_ = start_y_ = zoom_start_ = last_h_ = last_v_ = last_zoom_ = 0;
  // The 3D settings pop-up is never shown here, so its perspective value lives in the dialog.
  perspective_ = 200;
  graphs::EnsureViewButtonPictures();
  for (int id : {kRa532hViewTri, kRa532hViewAb, kRa532hViewLa, kRa532hViewLb}) GetDlgItem<ui::Button>(id).AutoLoad();
  // The reset on the next line clears the whole record, so the timer id is carried across it.
  const std::uintptr_t timer = State().cameraTimerId;
  State() = core::Ra532hDialogStateRecord{};
  State().cameraTimerId = timer;
  for (int id : {kRa532hAzimuthBar, kRa532hElevationBar, kRa532hZoomBar}) {
    ui::ScrollInfo info;
    info.nMin = 0;
    info.nMax = id == kRa532hZoomBar ? 400 : 720;
    info.nPage = 5;
    // Position 360 is the middle of the two angle bars. Scrolled turns it into a tilt of 0 and a
    // turn of -45, and the zoom bar's 100 into a scale of 1.
    info.nPos = id == kRa532hZoomBar ? 100 : 360;
    GetDlgItem<ui::ScrollBar>(id).SetScrollInfo(info);
  }
  core::PictureWidth = core::PictureHeight = 0;
  OnViewTri();
  core::Ra532hWorkRecord = core::Ra532hWorkRecordType{};
  Connect();
  // Copied after the record was cleared and the connection tried, so the window opens with the
  // shared results whether or not the instrument answered. A byte copy requires the record to stay
  // a plain struct: a string or vector member would break it here and in OnOK.
  std::memcpy(&Work(), &core::SurfaceResult, sizeof(core::SurfaceResultRecord));
  return true;
}

void CZQMeasureDialogRA532H::OnPaint() {
  // Nothing is drawn through this object. As in Win32, creating it marks the window as painted;
  // without it the paint message would keep coming back. The Draw methods each fetch the canvas of
  // their own child control.
  ui::PaintDC dc(*this);
  DrawIndicators();
  DrawBrdfPlot();
  DrawSurfaceValues();
  DrawCameraView();
  DrawStatusLine();
}

// Publishes the working readings to the rest of the program. Closing by another way leaves
// core::SurfaceResult without them.
void CZQMeasureDialogRA532H::OnOK() {
  std::memcpy(&core::SurfaceResult, &Work(), sizeof(core::SurfaceResultRecord));
  EndDialog(ui::IDOK);
}

// Sets the status and paints it at once instead of asking for a repaint, so the text changes in
// the middle of a handler that is still busy with the instrument.
void CZQMeasureDialogRA532H::Show(core::Ra532hStatus status) {
  State().status = status;
  DrawStatusLine();
}

// Sends command 1 with the lamp lit and the progress text already drawn, since the command returns
// its result directly and the handler goes no further until then. The outcome stays up for one
// Wait before the stand-by text returns.
void CZQMeasureDialogRA532H::OnCalibration() {
  State().calibrating = 1;
  DrawIndicators();
  Show(core::Ra532hStatus::kCalibrating);
  Show(::instruments::Ra532hCommand(1) == 0 ? core::Ra532hStatus::kCalibrationDone
                                            : core::Ra532hStatus::kCommunicationError);
  Wait();
  Show(core::Ra532hStatus::kStandBy);
  State().calibrating = 0;
  DrawIndicators();
}

// Runs the measuring sequence, then redraws both the plot and the values. The lamp is lit before
// the first command and put out after the last, on success and on failure alike.
void CZQMeasureDialogRA532H::OnMeasure() {
  State().measuring = 1;
  DrawIndicators();
  Show(core::Ra532hStatus::kMeasuring);
  // A sequence that fails part-way hands back the values as they were, never new values
  // with old tables.
  const core::SurfaceResultRecord before = Work();
  bool ok = true;
  // The sequence ends at the first command that does not answer 0; the remaining ones are not
  // sent.
  for (int command : {2, 3, 4, 20}) {
    if (::instruments::Ra532hCommand(command) != 0) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    Work() = before;
    Show(core::Ra532hStatus::kCommunicationError);
    Wait();
  } else {
    // Raw table 0 belongs to 20 degrees and table 1 to 60. They are taken over only after all four
    // commands succeeded. The first index runs to 50 and the second to 200, the reverse of the
    // order used for plotting.
    for (int j = 0; j < 50; ++j) {
      for (int i = 0; i < 200; ++i) {
        Work().brdf2d20[j][i] = core::Ra532hRawBrdf.tables[0][j][i];
        Work().brdf2d60[j][i] = core::Ra532hRawBrdf.tables[1][j][i];
      }
    }
  }
  Show(core::Ra532hStatus::kStandBy);
  State().measuring = 0;
  DrawIndicators();
  DrawBrdfPlot();
  DrawSurfaceValues();
}

// Toggles the live picture. Switching on sends commands 6 and 8, switching off 7 and 9, the second
// of a pair going out only if the first succeeded. On failure cameraOn keeps its value, so the
// next click tries the same direction again.
void CZQMeasureDialogRA532H::OnViewCamera() {
  if (State().cameraOn == 0) {
    if (::instruments::Ra532hCommand(6) == 0 && ::instruments::Ra532hCommand(8) == 0) {
      // One frame a second. The timer starts after both commands succeeded, and its id is kept in
      // the state because switching off needs it for KillTimer.
      State().cameraTimerId = SetTimer(1, 1000);
      State().cameraOn = 1;
      DrawIndicators();
      Show(core::Ra532hStatus::kCameraOn);
    } else {
      Show(core::Ra532hStatus::kCommunicationError);
      Wait();
      DrawStatusLine();
    }
    return;
  }
  if (::instruments::Ra532hCommand(7) == 0 && ::instruments::Ra532hCommand(9) == 0) {
    Show(core::Ra532hStatus::kCameraOff);
    State().cameraOn = 0;
    DrawIndicators();
    KillTimer(State().cameraTimerId);
    // Blanks the stored frame so that the pane goes black now and stays black on later paints,
    // instead of showing the last picture.
    core::Ra532hCameraFrame = core::Ra532hCameraFrameRecord{};
    DrawCameraView();
    Wait();
    Show(core::Ra532hStatus::kStandBy);
  } else {
    Show(core::Ra532hStatus::kCommunicationError);
    Wait();
    DrawStatusLine();
  }
}

void CZQMeasureDialogRA532H::OnTimer(std::uintptr_t) {
  // Makes a tick harmless while the camera is marked off. That matters after OnConnect, which
  // clears cameraOn but leaves the timer running.
  if (State().cameraOn == 1) {
    ::instruments::Ra532hCommand(5);
    DrawCameraView();
  }
}

// Toggles one lamp of the instrument; led is 1, 2 or 3 for 20, 60 or 85 degrees, and entry 0 of
// the tables is filler. Choosing the lit one switches it off. Choosing another first switches the
// other two off, so one at most is selected: led 2 sends 9, 11, 15 and then 12.
void CZQMeasureDialogRA532H::SwitchLed(int led) {
  static constexpr int kOn[4] = {0, 10, 12, 14};
  static constexpr int kOff[4] = {0, 11, 13, 15};
  static constexpr core::Ra532hStatus kOnText[4] = {core::Ra532hStatus::kStandBy, core::Ra532hStatus::kLed20On,
                                                    core::Ra532hStatus::kLed60On, core::Ra532hStatus::kLed85On};
  static constexpr core::Ra532hStatus kOffText[4] = {core::Ra532hStatus::kStandBy, core::Ra532hStatus::kLed20Off,
                                                     core::Ra532hStatus::kLed60Off, core::Ra532hStatus::kLed85Off};
  auto send = [](int command) {
    const bool ok = ::instruments::Ra532hCommand(command) == 0;
    if (!ok) State().status = core::Ra532hStatus::kCommunicationError;
    return ok;
  };
  // The selection is stored and its indicator drawn before the commands go out, so the click shows
  // at once.
  if (State().ledSelection == led) {
    State().ledSelection = 0;
    DrawIndicators();
    send(8);
    State().status = send(kOff[led]) ? kOffText[led] : core::Ra532hStatus::kCommunicationError;
  } else {
    State().ledSelection = led;
    DrawIndicators();
    send(9);
    // Sent to both other lamps whatever the state says about them, so the result does not depend
    // on ledSelection matching the instrument.
    for (int other = 1; other <= 3; ++other) {
      if (other != led) send(kOff[other]);
    }
    State().status = send(kOn[led]) ? kOnText[led] : core::Ra532hStatus::kCommunicationError;
  }
  DrawStatusLine();
  Wait();
  Show(core::Ra532hStatus::kStandBy);
}

// Closes the port first so that Connect starts from a fresh opening. This also serves as a retry
// after a failed connection.
void CZQMeasureDialogRA532H::OnConnect() {
  ::instruments::CloseSurfaceAnalyzerPort();
  core::Ra532hDialogStateRecord& s = State();
  // Clears what depended on the old connection. The log scale and the plot layout are left as they
  // were, as they concern the display alone.
  s.online = s.calibrating = s.measuring = s.cameraOn = s.ledSelection = 0;
  s.status = core::Ra532hStatus::kStandBy;
  Connect();
  DrawStatusLine();
  Wait();
  DrawIndicators();
  DrawCameraView();
}

// 0 is the linear scale and 1 the logarithmic one. Choosing the scale already in use returns
// without the costly redraw.
void CZQMeasureDialogRA532H::SetScale(int log_scale) {
  if (State().logScale == log_scale) return;
  State().logScale = log_scale;
  DrawIndicators();
  DrawBrdfPlot();
  DrawSurfaceValues();
}

// Sets a fixed viewpoint. The bar positions must agree with the angles, bar less 405 for azimuth
// and bar less 360 for elevation, because later scrolling and dragging compute the angles from the
// bars alone; a mismatch would make the view jump at the first move.
void CZQMeasureDialogRA532H::ApplyPreset(double azimuth, double elevation, int bar_azimuth, int bar_elevation) {
  core::View3DStateRecord& v = core::View3DState;
  v.turnAngle = azimuth;
  v.tiltAngle = elevation;
  v.rollAngle = 0;
  v.viewerDistance = 1500;
  // Half of the 400-unit edge of the box that DrawBrdfSurface draws, with the sign reversed.
  v.offsetX = v.offsetY = v.offsetZ = -200;
  v.scaleX = v.scaleY = v.scaleZ = 0.8;
  GetDlgItem<ui::ScrollBar>(kRa532hAzimuthBar).SetScrollPos(bar_azimuth);
  GetDlgItem<ui::ScrollBar>(kRa532hElevationBar).SetScrollPos(bar_elevation);
  // Position 80 matches the scale of 0.8 set above, since the zoom bar counts in hundredths.
  GetDlgItem<ui::ScrollBar>(kRa532hZoomBar).SetScrollPos(80);
  DrawBrdfPlot();
}

// Handles all three bars. As in Win32, a bar does not move itself: the new position has to be
// worked out from the code and written back. The left and right codes have the same values as up
// and down, so the vertical bar takes the same branches.
void CZQMeasureDialogRA532H::Scrolled(int bar_id, int code, int pos) {
  // The end of a scroll carries no new position, so redrawing for it would be wasted.
  if (code == ui::SB_ENDSCROLL) return;
  ui::ScrollBar bar = GetDlgItem<ui::ScrollBar>(bar_id);
  int low = 0, high = 0;
  bar.GetScrollRange(&low, &high);
  int p = bar.GetScrollPos();
  switch (code) {
    case ui::SB_LINELEFT:
      p -= 1;
      break;
    case ui::SB_LINERIGHT:
      p += 1;
      break;
    case ui::SB_PAGELEFT:
      p -= 5;
      break;
    case ui::SB_PAGERIGHT:
      p += 5;
      break;
    case ui::SB_THUMBTRACK:
    case ui::SB_THUMBPOSITION:
      // The position passed in has meaning for the two thumb codes alone; the others start from
      // where the bar stands.
      p = pos;
      break;
    case ui::SB_LEFT:
      p = low;
      break;
    case ui::SB_RIGHT:
      p = high;
      break;
    default:
      break;
  }
  // Steps and pages can run past an end: 3 less a page of 5 would be -2 and is held at 0.
  p = std::clamp(p, low, high);
  bar.SetScrollPos(p);
  core::View3DStateRecord& v = core::View3DState;
  // An azimuth position of 405 is a turn of 0, so the bar's 0 to 720 covers -405 to 315 degrees;
  // elevation covers -360 to 360.
  if (bar_id == kRa532hAzimuthBar) v.turnAngle = p - 405;
  if (bar_id == kRa532hElevationBar) v.tiltAngle = p - 360;
  if (bar_id == kRa532hZoomBar) v.scaleX = v.scaleY = v.scaleZ = p / 100.0;
  DrawBrdfPlot();
}

void CZQMeasureDialogRA532H::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  Scrolled(bar.GetDlgCtrlID(), code, pos);
}
void CZQMeasureDialogRA532H::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  Scrolled(bar.GetDlgCtrlID(), code, pos);
}

// Tests a point in the dialog's client coordinates, so the plot's screen rectangle is converted
// first. The right and bottom edges count as outside.
bool CZQMeasureDialogRA532H::OverPlot(ui::Point pt) const {
  ui::Window plot = GetDlgItem(kRa532hPlot);
  ui::Rect r = plot.GetWindowRect();
  ScreenToClient(&r);
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Starts rotating the view. The capture keeps mouse moves coming to the dialog when the pointer
// leaves the window, and the button-up with them.
void CZQMeasureDialogRA532H::OnLButtonDown(unsigned, ui::Point pt) {
  if (!OverPlot(pt)) return;
  rotating_ = true;
  start_x_ = static_cast<std::int16_t>(pt.x);
  start_y_ = static_cast<std::int16_t>(pt.y);
  // Steps already applied in this drag; OnMouseMove subtracts them, so a value left from an
  // earlier drag would make the view jump.
  last_h_ = last_v_ = 0;
  ui::SetCapture(*this);
}

void CZQMeasureDialogRA532H::OnRButtonDown(unsigned, ui::Point pt) {
  if (!OverPlot(pt)) return;
  zooming_ = true;
  zoom_start_ = static_cast<std::int16_t>(pt.y);
  last_zoom_ = 0;
  ui::SetCapture(*this);
  DrawBrdfPlot();
}

// Turns the drag into bar steps: 10 pixels for one degree of rotation, 3 pixels for one hundredth
// of zoom. The distance is measured from the press, not from the last move, so slow movement is
// not lost to integer division; the steps applied before are subtracted. From bar 360, 25 pixels
// right gives 2 steps and 362; at 38 pixels the total is 3, so 362 + 3 - 2 = 363.
void CZQMeasureDialogRA532H::OnMouseMove(unsigned, ui::Point pt) {
  core::View3DStateRecord& v = core::View3DState;
  if (rotating_) {
    const auto sx = static_cast<std::int16_t>((pt.x - start_x_) / 10);
    const auto sy = static_cast<std::int16_t>((pt.y - start_y_) / 10);
    ui::ScrollBar h = GetDlgItem<ui::ScrollBar>(kRa532hAzimuthBar);
    ui::ScrollBar vb = GetDlgItem<ui::ScrollBar>(kRa532hElevationBar);
    const int hp = h.GetScrollPos() + sx - last_h_;
    const int vp = vb.GetScrollPos() + sy - last_v_;
    last_h_ = sx;
    last_v_ = sy;
    h.SetScrollPos(hp);
    vb.SetScrollPos(vp);
    v.turnAngle = hp - 405;
    v.tiltAngle = vp - 360;
    DrawBrdfPlot();
  }
  if (zooming_) {
    const auto sz = static_cast<std::int16_t>((pt.y - zoom_start_) / 3);
    ui::ScrollBar z = GetDlgItem<ui::ScrollBar>(kRa532hZoomBar);
    const int zp = z.GetScrollPos() + sz - last_zoom_;
    last_zoom_ = sz;
    z.SetScrollPos(zp);
    v.scaleX = v.scaleY = v.scaleZ = zp / 100.0;
    DrawBrdfPlot();
  }
}

// Ends the drag and gives the capture back. The test keeps a release whose press began outside the
// plot from touching a capture not taken here. Rotating and zooming both stop, whichever button is
// released first.
void CZQMeasureDialogRA532H::OnLButtonUp(unsigned, ui::Point) {
  if (!rotating_) return;
  rotating_ = zooming_ = false;
  start_x_ = start_y_ = last_h_ = last_v_ = 0;
  ui::ReleaseCapture();
  ui::SetActiveWindow(*this);
}

void CZQMeasureDialogRA532H::OnRButtonUp(unsigned, ui::Point) {
  if (!zooming_) return;
  zooming_ = rotating_ = false;
  ui::ReleaseCapture();
}

// Switches between all four pictures (layout 0) and one enlarged. The quadrant clicked picks it: 1
// top left, 2 bottom left, 3 top right, 4 bottom right, matching where DrawBrdfPlot puts them. A
// click exactly on a middle line changes nothing.
void CZQMeasureDialogRA532H::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (!OverPlot(pt)) return;
  int& layout = State().plotLayout;
  if (layout == 0) {
    ui::Window plot = GetDlgItem(kRa532hPlot);
    ui::Rect r = plot.GetWindowRect();
    ScreenToClient(&r);
    const int x = pt.x - r.left, y = pt.y - r.top, hw = r.Width() / 2, hh = r.Height() / 2;
    if (x < hw && y < hh)
      layout = 1;
    else if (x < hw && y > hh)
      layout = 2;
    else if (x > hw && y < hh)
      layout = 3;
    else if (x > hw && y > hh)
      layout = 4;
  } else {
    layout = 0;
  }
  DrawBrdfPlot();
}

// Changes the strength of the perspective in steps of 10 within 0 to 400. The added 200 keeps t
// between 200 and 600, so the powers stay well away from zero. At the starting value 200, t is
// 400, giving scale 1 and distance 6000; at 0 they fall to about 0.81 and 1890. The zoom bar is
// not moved, so the next zoom by bar or drag starts from its old position.
bool CZQMeasureDialogRA532H::OnMouseWheel(unsigned, short delta, ui::Point pt) {
  if (!OverPlot(pt)) return false;
  perspective_ = std::clamp(perspective_ + (delta > 0 ? 10 : -10), 0, 400);
  const double t = perspective_ + 200;
  core::View3DStateRecord& v = core::View3DState;
  v.scaleX = v.scaleY = v.scaleZ = std::pow(t / 400, 0.3);
  v.viewerDistance = 6000 * std::pow(t / 400, t / 120);
  DrawBrdfPlot();
  return true;
}

// Repaints the whole pane from the current status. It returns quietly when the control or its
// canvas cannot be had, as the other Draw methods do.
void CZQMeasureDialogRA532H::DrawStatusLine() {
  ui::Window line = GetDlgItem(kRa532hStatusLine);
  auto dc = line ? line.GetDC() : nullptr;
  if (!dc) return;
  const ui::Rect client = line.GetClientRect();
  dc->IntersectClipRect(client);
  dc->FillSolidRect(client, kBlack);
  const StatusRow& row = kStatusRows[static_cast<int>(State().status)];
  dc->SelectFont(Gothic(16, "MS UI Gothic", row.bold ? gfx::FW_BOLD : gfx::FW_NORMAL));
  // Text is drawn with its cell background, so this colour must match the fill or the letters
  // would sit in boxes.
  dc->SetBkColor(kBlack);
  Text(*dc, 10, 7, row.colour, row.text);
}

// Paints all the lamps from the state, black when unlit. Handlers therefore change the state first
// and call this afterwards.
void CZQMeasureDialogRA532H::DrawIndicators() {
  const core::Ra532hDialogStateRecord& s = State();
  auto lamp = [this](int id, bool lit, gfx::Color colour) {
    ui::Window w = GetDlgItem(id);
    if (auto dc = w ? w.GetDC() : nullptr) dc->FillSolidRect(w.GetClientRect(), lit ? colour : kBlack);
  };
  const gfx::Color yellow = gfx::RGB(255, 255, 0), cyan = gfx::RGB(0, 255, 255);
  lamp(kRa532hCalibrationLamp, s.calibrating == 1, yellow);
  lamp(kRa532hMeasureLamp, s.measuring == 1, yellow);
  lamp(kRa532hCameraLamp, s.cameraOn == 1, yellow);
  lamp(kRa532hLed20Lamp, s.ledSelection == 1, cyan);
  lamp(kRa532hLed60Lamp, s.ledSelection == 2, cyan);
  lamp(kRa532hLed85Lamp, s.ledSelection == 3, cyan);
  lamp(kRa532hNormalLamp, s.logScale == 0, cyan);
  lamp(kRa532hLogLamp, s.logScale == 1, cyan);
  lamp(kRa532hConnectLamp, s.online == 1, cyan);
}

// Writes the readings and, below them, the two 200-point profiles as a line graph with its own
// scale.
void CZQMeasureDialogRA532H::DrawSurfaceValues() {
  ui::Window pane = GetDlgItem(kRa532hValues);
  auto dc = pane ? pane.GetDC() : nullptr;
  if (!dc) return;
  const ui::Rect client = pane.GetClientRect();
  const gfx::Color grey = gfx::RGB(50, 50, 50);
  dc->IntersectClipRect(client);
  dc->FillSolidRect(client, grey);
  const int w = client.Width(), h = client.Height();
  // From here on coordinates are logical: 800 by 720 units over the pane, y pointing up because of
  // the negative extent, origin at 18% of the width and 96% of the height. The clip and fill come
  // before this because the client rectangle is in pixels. In a pane 400 wide the origin is at
  // pixel 72 and the 600-unit graph spans 300 pixels.
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(800, 720);
  dc->SetViewportExt(w, -h);
  dc->SetViewportOrg(static_cast<int>(0.18 * w), static_cast<int>(0.96 * h));
  dc->SetBkColor(grey);
  dc->SelectFont(Gothic(32));
  const core::SurfaceResultRecord& r = Work();
  struct Row {
    const char* format;
    float value;
    int x, y;
    gfx::Color colour;
  };
  const Row rows[] = {
      {"Gloss 20:%5.1f", r.gloss20, -100, 670, gfx::RGB(200, 250, 250)},
      {"Gloss 60:%5.1f", r.gloss60, -100, 640, gfx::RGB(200, 250, 250)},
      {"Gloss 85:%5.1f", r.gloss85, -100, 610, gfx::RGB(200, 250, 250)},
      {"    Haze:%5.1f", r.haze, -100, 570, gfx::RGB(250, 250, 200)},
      {"     C20:%5.1f", r.cs20, -100, 530, gfx::RGB(200, 200, 250)},
      {"     C60:%5.1f", r.cs60, -100, 500, gfx::RGB(200, 200, 250)},
      {"Img.Clarity 0.25:%5.1f", r.clarity025, 210, 670, gfx::RGB(250, 250, 250)},
      {"Img.Clarity 0.50:%5.1f", r.clarity050, 210, 640, gfx::RGB(250, 250, 250)},
      {"Img.Clarity 1.00:%5.1f", r.clarity100, 210, 610, gfx::RGB(250, 250, 250)},
      {"Img.Clarity 2.00:%5.1f", r.clarity200, 210, 580, gfx::RGB(250, 250, 250)},
  };
  char text[64];
  for (const Row& row : rows) {
    std::snprintf(text, sizeof text, row.format, row.value);
    Text(*dc, row.x, row.y, row.colour, text);
  }
  // One maximum over both profiles, so the two curves share a scale and can be compared. A largest
  // value of 60 gives a full scale of 75 and peaks at 400 * 60 / 75 = 320 units.
  double m = 0;
  for (int n = 0; n < 200; ++n)
    m = std::max({m, static_cast<double>(r.brdf1d20[n]), static_cast<double>(r.brdf1d60[n])});
  const double s = m == 0 ? 1 : ScaleOf(kProfileScale, m);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(110, 110, 110)});
  for (int k = 1; k <= 9; ++k) {
    dc->MoveTo(60 * k, 0);
    dc->LineTo(60 * k, 400);
    dc->MoveTo(0, 40 * k);
    dc->LineTo(600, 40 * k);
  }
  auto profile = [&](const float(&p)[200], gfx::Color colour) {
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, colour});
    // Stops at 198 because each segment reads the next point too. At 3 units a point the curve
    // ends at 597 of the 600 units.
    for (int n = 0; n < 199; ++n) {
      dc->MoveTo(3 * n, static_cast<int>(400 * p[n] / s));
      dc->LineTo(3 * (n + 1), static_cast<int>(400 * p[n + 1] / s));
    }
  };
  profile(r.brdf1d20, gfx::RGB(255, 255, 0));
  profile(r.brdf1d60, gfx::RGB(0, 255, 255));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(200, 220, 220)});
  // An empty brush, since Rectangle would otherwise fill its inside and wipe out the curves just
  // drawn.
  dc->SelectStockObject(gfx::NULL_BRUSH);
  dc->Rectangle(0, 0, 600, 400);
  dc->SelectFont(Gothic(24));
  // Six labels from 0 to full scale in fifths, 80 units apart: for a scale of 75 they read 0, 15,
  // 30, 45, 60 and 75.
  for (int u = 0; u <= 5; ++u) {
    std::snprintf(text, sizeof text, "%7.1f", u * s * 0.2);
    Text(*dc, -110, 80 * u + 10, gfx::RGB(200, 250, 200), text);
  }
}

// Draws the frame turned by a quarter: its 160 rows become columns, row 0 at the right, and its
// 240 columns become pixel rows. The picture is built in memory and copied in one go, so the pane
// does not flicker through black once a second.
void CZQMeasureDialogRA532H::DrawCameraView() {
  ui::Window pane = GetDlgItem(kRa532hCamera);
  auto dc = pane ? pane.GetDC() : nullptr;
  if (!dc) return;
  const ui::Rect client = pane.GetClientRect();
  // At least one pixel each way, so that a collapsed pane does not ask for an empty image.
  gfx::Image buffer = gfx::Image::Create(std::max(client.Width(), 1), std::max(client.Height(), 1));
  buffer.Fill(kBlack);
  const auto& frame = core::Ra532hCameraFrame.pixels;
  for (int r = 0; r < 160; ++r) {
    // Stretches 160 rows over 360 pixels, so each takes 2 or 3. Row 0 covers 357 to 359 and row
    // 159 covers 0 and 1. Neighbouring rows share the same edge formula, which leaves no gaps.
    const int x0 = static_cast<int>((159 - r) * 2.25), x1 = static_cast<int>((160 - r) * 2.25);
    for (int c = 0; c < 240; ++c) {
      const auto* p = frame[r][c];
      const gfx::Color colour = gfx::RGB(p[0] & 0xFF, p[1] & 0xFF, p[2] & 0xFF);
      for (int x = x0; x < x1; ++x) buffer.SetPixel(x, c, colour);
    }
  }
  dc->BitBlt(0, 0, client.Width(), client.Height(), buffer, 0, 0, gfx::SRCCOPY);
}

namespace {

// The two tables' plot values (20 and 60 degrees, a logarithm on the log scale), the pane
// they are drawn over and its layout, and the one full scale.
struct BrdfPlot {
  // Refers to the array in DrawBrdfPlot without owning it. The order is table, then the index up
  // to 200, then the index up to 50.
  const float (&h)[2][200][50];
  ui::Rect client;
  int w, hgt;
  int layout;
  bool log;
  // On the linear scale the value at the top of the axis; on the log scale the exponent at the
  // top, with the bottom five decades lower.
  double s;
};

// Table t as a surface seen in perspective, with its axes and grid.
void DrawBrdfSurface(gfx::Canvas& dc, const BrdfPlot& plot, int t) {
  const auto& h = plot.h;
  const bool log = plot.log;
  const int layout = plot.layout;
  const double s = plot.s;
  char text[32];
  const ui::Rect& client = plot.client;
  const int w = plot.w, hgt = plot.hgt;
  const bool both = layout == 0;
  // In layout 0 the two surfaces are stacked by their different oy, 0.22 and 0.72, and the
  // projection is enlarged by a different factor than when one surface has the pane to itself.
  const int rx = static_cast<int>((both ? 1.6 : 0.9) * w), ry = static_cast<int>((both ? 1.6 : 0.9) * hgt);
  const float ox = both ? 0.26f : 0.5f, oy = both ? (t == 0 ? 0.22f : 0.72f) : 0.49f;
  // Takes a point of the 400-unit box through projection and pane mapping to a pixel. The result
  // is false when there is no usable pixel, and then line and label draw nothing.
  auto at = [&](double x, double y, double z, gfx::Point& p) {
    double u = 0, v = 0;
    graphs::ProjectViewPoint(x, y, z, u, v);
    graphs::MapToPlotRect(client, rx, ry, 1, -1, ox, oy, 1, u, v);
    return graphs::ToPixel(u, v, p);
  };
  auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    if (!at(x0, y0, z0, a) || !at(x1, y1, z1, b)) return;
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  };
  auto label = [&](double x, double y, double z, int dx, int dy, const char* what) {
    gfx::Point p;
    if (at(x, y, z, p)) dc.TextOut(p.x + dx, p.y + dy, what);
  };
  dc.SelectFont(Gothic(16));
  dc.SetTextColor(gfx::RGB(250, 250, 250));
  dc.TextOut(20, both && t == 1 ? 410 : 10, t == 0 ? "20 Deg. BRDF" : "60 Deg. BRDF");
  dc.SelectFont(Gothic(12));
  for (int p = 0; p <= 10; ++p) {
    // The labels count down from 50 because the mesh places index j at 8 * (50 - j), so higher
    // indices lie nearer to 0.
    std::snprintf(text, sizeof text, "%d", 50 - 5 * p);
    label(400, 40 * p, 0, 0, 10, text);
  }
  label(450, 100, 0, 0, 10, "W");
  for (int p = 0; p <= 9; ++p) {
    std::snprintf(text, sizeof text, "%d", 200 - 20 * p);
    label(40 * p, 400, 0, -10, 10, text);
  }
  label(100, 450, 0, -10, 10, "IL");
  dc.SetTextColor(gfx::RGB(150, 200, 200));
  for (int p = 0; p <= 10; ++p) {
    // The log axis covers five decades ending at s, in half-decade steps: with s = 2 it runs from
    // -3.0 to 2.0.
    std::snprintf(text, sizeof text, "%4.1f", log ? 0.5 * p - 5 + s : p / 10.0 * s);
    label(415, -50, 40 * p, 10, 0, text);
  }
  label(415, -50, 420, 10, 0, log ? "Log." : "Norm");
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(40, 40, 130)});
  // Grid lines on the floor and on the two walls through the origin. They are drawn before the
  // brighter edges and the mesh, which must lie on top.
  for (int v = 0; v < 400; v += 10) {
    line(v, 0, 0, v, 400, 0);
    line(0, v, 0, 400, v, 0);
    line(0, v, 0, 0, v, 400);
    line(v, 0, 0, v, 0, 400);
    line(0, 0, v, 0, 400, v);
    line(0, 0, v, 400, 0, v);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(170, 170, 170)});
  line(0, 0, 0, 0, 400, 0), line(0, 400, 0, 400, 400, 0), line(400, 400, 0, 400, 0, 0), line(400, 0, 0, 0, 0, 0);
  line(0, 0, 0, 0, 0, 400), line(0, 0, 400, 0, 400, 400), line(0, 400, 400, 0, 400, 0);
  line(0, 0, 400, 400, 0, 400), line(400, 0, 400, 400, 0, 0);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(150, 150, 0)});
  // Height in the box. On the log scale a decade is 80 units, so with s = 2 the value -3 lies at 0
  // and 1 lies at 320; on the linear scale s itself reaches 400.
  auto z_of = [&](double value) { return log ? 80 * (value + 5 - s) : 400 * value / s; };
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 50; ++j) {
      const double x = 2 * i, y = 8 * (50 - j), z = z_of(h[t][i][j]);
      // Joins each node to its next neighbour in both directions. The two tests keep the last row
      // and column from reading past the table.
      if (j < 49) line(x, y, z, x, 8 * (50 - j - 1), z_of(h[t][i][j + 1]));
      if (i < 199) line(x, y, z, 2 * (i + 1), y, z_of(h[t][i + 1][j]));
    }
  }
}

// Table t as a colour map with its scales and colour bar.
void DrawBrdfMap(gfx::Canvas& dc, const BrdfPlot& plot, int t) {
  const auto& h = plot.h;
  const bool log = plot.log;
  const int layout = plot.layout;
  const double s = plot.s;
  char text[32];
  const bool both = layout == 0;
  // Pixel origin and magnification of a 500-unit square: 350 pixels in layout 0, set to the right
  // of the surfaces, and 650 when the map is shown alone.
  const int ox = both ? 560 : 130, oy = both ? (t == 0 ? 20 : 410) : 60;
  const double sc = both ? 0.7 : 1.3;
  auto I = [](double v) { return static_cast<int>(v); };
  // In layout 0 the surfaces already carry the titles.
  if (!both) {
    dc.SelectFont(Gothic(16));
    Text(dc, 20, 10, gfx::RGB(250, 250, 250), t == 0 ? "20 Deg. BRDF" : "60 Deg. BRDF");
  }
  dc.SelectFont(Gothic(12));
  for (int p = 0; p <= 10; ++p) {
    std::snprintf(text, sizeof text, "%4.0f", 5.0 * p);
    Text(dc, ox + I(50 * p * sc) - 20, oy + I(500 * sc) + 3, gfx::RGB(120, 120, 150), text);
    std::snprintf(text, sizeof text, "%4.0f", 200.0 - 20 * p);
    Text(dc, ox + I(500 * sc) + 2, oy + I(50 * p * sc) - 6, gfx::RGB(120, 120, 150), text);
    std::snprintf(text, sizeof text, "%4.1f", log ? s - 0.5 * p : (10 - p) / 10.0 * s);
    Text(dc, ox + I(584 * sc) + 2, oy + I(50 * p * sc) - 6, gfx::RGB(120, 120, 150), text);
  }
  Text(dc, ox + I(584 * sc) + 7, oy + I(500 * sc) + 7, gfx::RGB(120, 120, 150), log ? "Log." : "Norm");
  // Scales a table value to the 0 to 600 that BrdfColourMap expects. On the log scale a decade is
  // 120, so with s = 2 the value 1 gives 480, a yellowish green.
  auto c = [&](int i, int j) { return log ? 120 * (h[t][i][j] + 5 - s) : 600 * h[t][i][j] / s; };
  for (int j = 0; j < 49; ++j) {
    for (int i = 0; i < 199; ++i) {
      const double c00 = c(i, j), c01 = c(i, j + 1), c10 = c(i + 1, j), c11 = c(i + 1, j + 1);
      for (int k = 0; k < 5; ++k) {
        // Interpolates between the four corners of a cell, in 5 steps across and 2 down, to smooth
        // the coarse table. With 100 and 200 on the upper corners and 200 and 300 on the lower, k
        // = 2 gives a = 140 and b = 240, and the lower half of the cell gets 190.
        const double a = c00 + (c01 - c00) * k / 5, b = c10 + (c11 - c10) * k / 5;
        for (int mm = 0; mm < 2; ++mm) {
          const int x0 = ox + I((10 * j + 2 * k) * sc), x1 = ox + I((10 * j + 2 * (k + 1)) * sc);
          const int y0 = oy + I((2.5 * i + 1.25 * mm) * sc), y1 = oy + I((2.5 * i + 1.25 * (mm + 1)) * sc);
          // A half cell is 0.875 pixel high at magnification 0.7, so after truncation some
          // rectangles have no height and are skipped.
          if (x1 > x0 && y1 > y0) dc.FillSolidRect(gfx::Rect{x0, y0, x1, y1}, BrdfColourMap(a + (b - a) * mm / 2));
        }
      }
    }
  }
  for (int k = 0; k < 500; ++k) {
    const int x0 = ox + I(560 * sc);
    // The colour bar runs from 600 at the top to 0 at the bottom. The cast cuts it into steps of
    // 10, so it uses the same colour function as the map but in about sixty flat bands.
    dc.FillSolidRect(gfx::Rect{x0, oy + I(k * sc) - 1, x0 + I(20 * sc), oy + I(k * sc)},
                     BrdfColourMap(10 * static_cast<int>(30 * (500 - k) / 250.0)));
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(110, 110, 110)});
  dc.SelectStockObject(gfx::NULL_BRUSH);
  dc.Rectangle(ox, oy, ox + I(500 * sc), oy + I(500 * sc));
  for (int k = 1; k <= 9; ++k) {
    dc.MoveTo(ox + I(50 * k * sc), oy);
    dc.LineTo(ox + I(50 * k * sc), oy + I(500 * sc));
    dc.MoveTo(ox, oy + I(50 * k * sc));
    dc.LineTo(ox + I(500 * sc), oy + I(50 * k * sc));
  }
  dc.Rectangle(ox + I(560 * sc), oy, ox + I(560 * sc) + I(20 * sc), oy + I(500 * sc));
}

}  // namespace

// Redraws the pane completely: converts both tables, finds their common scale, draws the pictures
// that the layout asks for into a memory image and copies that to the screen. Every change of view
// ends here, and drawing off screen keeps a drag from flickering.
void CZQMeasureDialogRA532H::DrawBrdfPlot() {
  ui::Window pane = GetDlgItem(kRa532hPlot);
  auto target = pane ? pane.GetDC() : nullptr;
  if (!target) return;
  const ui::Rect client = pane.GetClientRect();
  const int w = std::max(client.Width(), 1), hgt = std::max(client.Height(), 1);
  gfx::Image buffer = gfx::Image::Create(w, hgt);
  buffer.Fill(kBlack);
  gfx::Canvas dc(buffer);
  dc.SetBkColor(kBlack);
  const bool log = State().logScale == 1;
  const int layout = State().plotLayout;

  // Plot values of both tables, and their one full scale.
  static float h[2][200][50];
  double m = 0;
  for (int t = 0; t < 2; ++t) {
    const float(&table)[50][200] = t == 0 ? Work().brdf2d20 : Work().brdf2d60;
    for (int i = 0; i < 200; ++i) {
      for (int j = 0; j < 50; ++j) {
        double v = table[j][i];
        // Zero has no logarithm, so it is plotted as -3, as are values under 0.0001. A value of
        // 0.01 becomes -2.
        if (log) v = v == 0 ? -3 : std::log10(v) < -4 ? -3 : std::log10(v);
        h[t][i][j] = static_cast<float>(v);
        m = std::max(m, v);
      }
    }
  }
  if (log) m = std::max(m, 1.0);
  // Shared by both tables, so equal heights and colours mean equal values. m starts at 0, so an
  // all-zero table gets a scale of 1 and the divisions by s hold.
  const double s = BrdfFullScale(m);

  const BrdfPlot plot{h, client, w, hgt, layout, log, s};
  // The layout numbers are those set by OnLButtonDblClk. In layout 0 the maps are drawn after the
  // surfaces and so cover any part of a surface that reaches across.
  if (layout == 0 || layout == 1) DrawBrdfSurface(dc, plot, 0);
  if (layout == 0 || layout == 2) DrawBrdfSurface(dc, plot, 1);
  if (layout == 0 || layout == 3) DrawBrdfMap(dc, plot, 0);
  if (layout == 0 || layout == 4) DrawBrdfMap(dc, plot, 1);
  // Completes the drawing into the image before it is copied to the screen.
  dc.Flush();
  target->BitBlt(0, 0, w, hgt, buffer, 0, 0, gfx::SRCCOPY);
}

const ui::MessageMap* CZQMeasureDialogRA532H::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDialogRA532H>;
  using D = CZQMeasureDialogRA532H;
  // Built once, on the first call, and shared by all instances. Messages without an entry, OK and
  // Return among them, are left to the base dialog's map. A new button in kControls does nothing
  // until it is listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&D::OnPaint),
                                                                   M::Timer(&D::OnTimer),
                                                                   M::Clicked(kRa532hCalibration, &D::OnCalibration),
                                                                   M::Clicked(kRa532hMeasure, &D::OnMeasure),
                                                                   M::Clicked(kRa532hViewCamera, &D::OnViewCamera),
                                                                   M::Clicked(kRa532hLed20, &D::OnLed20),
                                                                   M::Clicked(kRa532hLed60, &D::OnLed60),
                                                                   M::Clicked(kRa532hLed85, &D::OnLed85),
                                                                   M::Clicked(kRa532hNormal, &D::OnNormal),
                                                                   M::Clicked(kRa532hLog, &D::OnLog),
                                                                   M::Clicked(kRa532hConnect, &D::OnConnect),
                                                                   M::Clicked(kRa532hViewTri, &D::OnViewTri),
                                                                   M::Clicked(kRa532hViewAb, &D::OnViewAb),
                                                                   M::Clicked(kRa532hViewLa, &D::OnViewLa),
                                                                   M::Clicked(kRa532hViewLb, &D::OnViewLb),
                                                                   M::HScroll(&D::OnHScroll),
                                                                   M::VScroll(&D::OnVScroll),
                                                                   M::Mouse(ui::WM_LBUTTONDOWN, &D::OnLButtonDown),
                                                                   M::Mouse(ui::WM_LBUTTONUP, &D::OnLButtonUp),
                                                                   M::Mouse(ui::WM_RBUTTONDOWN, &D::OnRButtonDown),
                                                                   M::Mouse(ui::WM_RBUTTONUP, &D::OnRButtonUp),
                                                                   M::Mouse(ui::WM_MOUSEMOVE, &D::OnMouseMove),
                                                                   M::Mouse(ui::WM_LBUTTONDBLCLK, &D::OnLButtonDblClk),
                                                                   M::MouseWheel(&D::OnMouseWheel),
                                                               });
  return &map;
}

// The temporary dialog lives until DoModal has returned, and its destructor then closes the port.
// After OK the new readings are already in core::SurfaceResult when the caller gets the result.
int RunRa532hMeasure(ui::Window parent) { return CZQMeasureDialogRA532H(parent).DoModal(); }

}  // namespace gui::instruments
