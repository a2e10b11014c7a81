#pragma once
// The tab pages of the appearance measurement window: graph options (217), the goniometer's
// measuring sequence (218), configuration (219), data files (220) and the LED light-source
// mixer (382). Each is a child dialog of the window and asks it to redraw its graphs through
// the function the window gives it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/dialog.h"

namespace gui::gonio {

inline constexpr int kGraphPageId = 217;
inline constexpr int kMeasurePageId = 218;
inline constexpr int kConfigPageId = 219;
inline constexpr int kDataPageId = 220;
inline constexpr int kLedPageId = 382;

using Redraw = std::function<void()>;

// Graph options: the graph kind of each area, the current area, one or four areas, the
// aspect per area, which sides are drawn, the plane lightness and the 3D view bars.
namespace c1 {
inline constexpr int kAreaCombo[4] = {2052, 2053, 2054, 2055};
inline constexpr int kAreaIndicator[4] = {2056, 2058, 2060, 2062};
inline constexpr int kAreaButton[4] = {2057, 2059, 2061, 2063};
inline constexpr int kIsoIndicator[4] = {2069, 2073, 2083, 2087};
inline constexpr int kIsoButton[4] = {2065, 2071, 2081, 2085};
inline constexpr int kAnisoIndicator[4] = {2070, 2080, 2084, 2088};
inline constexpr int kAnisoButton[4] = {2068, 2072, 2082, 2086};
inline constexpr int kSingleIndicator = 2066, kSingle = 2064;
inline constexpr int kMultiIndicator = 2067, kMulti = 1149;
inline constexpr int kSideAIndicator = 2089, kSideA = 1150;
inline constexpr int kSideBIndicator = 2090, kSideB = 1151;
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kTurnBar = 1050, kTiltBar = 1051, kZoomBar = 1058;
inline constexpr int kLightnessReset = 2346, kLightnessBar = 1063, kLightnessText = 2347;
inline constexpr int kColorComp = 1152, kGraph1 = 1153, kGraph2 = 1154;
// Per axis X, Y, Z: the start and delta bars and edits and the "A" and "F" buttons.
inline constexpr int kStartBar[3] = {1056, 1059, 1061}, kDeltaBar[3] = {1057, 1060, 1062};
inline constexpr int kStartEdit[3] = {2074, 2076, 2078}, kDeltaEdit[3] = {2075, 2077, 2079};
inline constexpr int kAutoAxis[3] = {2104, 2106, 2108}, kFixedAxis[3] = {2105, 2107, 2109};
}  // namespace c1

class CMeasureVarC1 : public platform::ui::Dialog {
 public:
  explicit CMeasureVarC1(Redraw redraw);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override {}
  void OnCancel() override {}

  void PaintIndicators();
  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnAreaButton(int id);
  void OnAreaCombo(int id);
  void OnIso(int id);
  void OnAniso(int id);
  void OnSingle();
  void OnMulti();
  void OnSideA();
  void OnSideB();
  void OnViewButton(int id);
  void OnLightnessReset();
  void OnColorComp();
  void OnGraph1();
  void OnGraph2();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnAxisEdit(int id);
  void OnAxisButton(int id);
  // The current area's start and delta of axis 0..2 into its edits and bars.
  void SyncAxisControls(int axis);
  void EnableAxisControls();

 private:
  void OnAxisBar(int code, int pos, platform::ui::ScrollBar bar);
  void RequestRedraw() {
    if (redraw_) redraw_();
  }
  Redraw redraw_;
  std::string lightness_text_;
  std::string axis_texts_[3][2];  // start, delta
};

// Gonio-Measure: starts and stops the measurement and simulation runs, the sample position
// and the calibration, and shows the run's progress in a list of 30 geometries polled by
// timer 1.
namespace c2 {
inline constexpr int kSampleName = 1712;
inline constexpr int kStart = 2076, kStop = 2077, kStartLamp = 2078, kStopLamp = 2079;
inline constexpr int kSamplePosition = 1323, kCalibration = 1322, kPositionLamp = 2080, kCalibrationLamp = 2081;
inline constexpr int kCalibrationKind = 2282;
inline constexpr int kNormal = 2084, kRudu = 2087, kSimulate = 2082;
inline constexpr int kNormalLamp = 2085, kRuduLamp = 2086, kSimulateLamp = 2083;
inline constexpr int kRotMin = 1324, kRotCw = 1325, kRotMinLamp = 2088, kRotCwLamp = 2089;
inline constexpr int kList = 2075, kListBar = 1291;
inline constexpr std::uintptr_t kProgressTimer = 1;
inline constexpr int kListRows = 30, kLineHeight = 14;
}  // namespace c2

// The filter label of a stored reading's code (15 characters; blanks for an unknown code).
const char* FilterLabel(int code);

class CMeasureVarC2 : public platform::ui::Dialog {
 public:
  explicit CMeasureVarC2(Redraw redraw);
  ~CMeasureVarC2() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override {}
  void OnCancel() override {}

  void OnMeasureStart();
  void OnMeasureStop();
  void OnSimulate();
  void OnSamplePosition();
  void OnCalibration();
  void OnNormal();
  void OnRudu();
  void OnCalibrationKindChange();
  void OnRotMin();
  void OnRotCw();
  void OnSampleNameKillFocus();
  void OnTimer(std::uintptr_t id);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  void PaintLamps();
  void PaintList();

 private:
  bool OffLine();
  void StartRun(bool simulate);
  Redraw redraw_;
  std::string sample_name_;
  int last_progress_ = -1;
  bool run_started_ = false;
  int lamp_run_state_ = 0;  // 1 after a start, 2 after a stop
};

// Configuration: the definition's geometries as a 3D view and a list, the goniometer's
// option unit, measuring kind and aperture, and the editor, maintenance, system
// configuration and light-source dialogs.
namespace c3 {
inline constexpr int kView = 2080, kList = 2081, kListBar = 2082;
inline constexpr int kDefine = 2077, kMaintenance = 2079, kSystemConfig = 2083, kCondition = 2084;
inline constexpr int kAutoConv = 2085, kAutoConvLamp = 2086;
inline constexpr int kOption = 2103, kKind = 2104, kAperture = 2105;
inline constexpr int kAvtSpin = 2106, kAvtEdit = 2089, kRef = 2078;
inline constexpr int kListRows = 20;
}  // namespace c3

class CMeasureVarC3 : public platform::ui::Dialog {
 public:
  CMeasureVarC3();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override {}
  void OnCancel() override {}

  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnDefine();
  void OnMaintenance();
  void OnSystemConfig();
  void OnCondition();
  void OnAutoConv();
  void OnOptionChange();
  void OnKindChange();
  void OnApertureChange();
  void PaintView();
  void PaintList();
  void PaintAutoConvLamp();

 private:
  void SetListBar();
  int geometry_count_ = 0;
  int auto_conv_ = 1;
  std::string avt_text_;
};
// Data files: the current side's header texts, its appearance CSV files, its clearing and
// the switches the measurement run reads (auto saving, angle columns).
namespace c4 {
inline constexpr int kSavePath = 2089, kSave = 2078;
inline constexpr int kSampleName = 2093, kOperator = 2094, kFormulation = 2099, kComment = 1341;
inline constexpr int kAutoNumberingLamp = 2084, kAutoNumbering = 2079, kAutoSavingLamp = 2085, kAutoSaving = 2080;
inline constexpr int kNormalLamp = 2090, kNormal = 1039, kRuduLamp = 2098, kRudu = 1040;
inline constexpr int kFileRead = 2081, kSideALamp = 2088, kSideA = 1037, kSideBLamp = 2091, kSideB = 1038;
inline constexpr int kInfo = 2097, kMeasureDlg = 2096, kDatabase = 2100, kClear = 2092;
inline constexpr int kCgOutput = 1035, kCgAutoSavingLamp = 2086, kCgAutoSaving = 1036;
inline constexpr int kCycleTime = 2095, kCycleSpin = 2107, kBrdfFile = 1500, kBrdfRef = 2082, kType = 2087;
inline constexpr int kPreview = 2083;
}  // namespace c4

// The installation's measurement window, run modally.
std::function<int()> DefaultMeasureWindow();

// The current side's spectra of the first hundred geometry rows handed to the CG output,
// under the side's sample name (or "KVR_MTRL").
void WriteSideCgOutput();

class CMeasureVarC4 : public platform::ui::Dialog {
 public:
  explicit CMeasureVarC4(Redraw redraw);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override {}
  void OnCancel() override {}

  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnTextKillFocus(int id);
  void OnSaveCsv();
  void OnFileRead();
  void OnClearSide();
  void OnToggle(int id);
  void OnSideA();
  void OnSideB();
  // The window "Measure Dlg." runs (tests answer it themselves).
  void SetMeasureWindow(std::function<int()> window) { measure_window_ = std::move(window); }
  void OnMeasureDialog();
  // "Data Base": the database window on the current side for one opening.
  void OnDatabaseDialog();
  void OnCgOutput();
  void PaintLamps();
  void PaintSideInfo();
  // A flake image of each side's spectra, side A on the left.
  void PaintFlakePreview();

 private:
  std::function<int()> measure_window_ = DefaultMeasureWindow();
  Redraw redraw_;
  std::string save_path_, sample_name_, operator_, formulation_, comment_;
};

// LED Cube: the mixer's targets, channels, shift grid and Calc.
namespace c5 {
inline constexpr int kCct = 2095, kX = 2074, kY = 2076, kRa = 2096, kDuv = 2097, kGa = 2098;
inline constexpr int kRaTypeButton[3] = {2734, 2735, 2736};
inline constexpr int kRaTypeLamp[3] = {2737, 2738, 2739};
// Shift edits by row (Red..Purple) and column (a*, b*, C*, H*).
inline constexpr int kShift[5][4] = {{2697, 2698, 2699, 2692},
                                     {2700, 2704, 2708, 2693},
                                     {2701, 2705, 2709, 2694},
                                     {2702, 2706, 2710, 2695},
                                     {2703, 2707, 2711, 2696}};
inline constexpr int kChannelEdit = 2681;  // .. 2691
inline constexpr int kChannelBar = 1905;   // .. 1915
inline constexpr int kFixLamp = 2723;      // .. 2733
inline constexpr int kFixButton = 2712;    // .. 2722
inline constexpr int kLightEdit = 2745, kLightBar = 2744;
inline constexpr int kCalc = 1, kClear = 2361, kImport = 2, kExport = 3, kTargetRead = 4;
inline constexpr int kSolid = 2740, kEffect = 2742, kSolidLamp = 2741, kEffectLamp = 2743;
inline constexpr int kIlluminate = 2362, kCgOutput = 2363;
}  // namespace c5

class CMeasureVarC5 : public platform::ui::Dialog {
 public:
  explicit CMeasureVarC5(Redraw redraw);
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  // Button 1 is Calc. and button 2 Import on this page.
  void OnOK() override { OnCalc(); }
  void OnCancel() override { OnImport(); }

  void OnPaint();
  void OnTargetKillFocus(int id);
  void OnShiftKillFocus(int id);
  void OnChannelKillFocus(int id);
  void OnLightKillFocus();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnCalc();
  void OnClear();
  void OnFix(int id);
  void OnRaType(int id);
  void OnSolid();
  void OnEffect();
  void OnIlluminate();
  void OnImport();
  void OnExport();
  void OnTargetRead();
  void OnCgOutput();
  void PaintLamps();
  void PublishSampleColours();

 private:
  void Recompute();
  Redraw redraw_;
  std::string target_text_[6];  // CCT, x, y, Ra, Duv, Ga
  std::string shift_text_[5][4];
  std::string channel_text_[11];
  std::string light_text_;
};

}  // namespace gui::gonio
