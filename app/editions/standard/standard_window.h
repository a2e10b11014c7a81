#pragma once
// COrbanthDlg (dialog 102): the standard main window, where a colourist works by hand. It
// shows one work at a time (its target and either one candidate or one history step) in five
// result panels, and carries the buttons that measure, calculate, navigate and open the other
// dialogs of the system. It owns one MainWindowCore: a WorkContext for loading the work, a
// CalcController as the only launcher and poller, and a BusyGate that every handler asks
// before it acts.
//
// The operations beside the window (standard_window_access.h) and the window's own navigation
// (standard_navigation.cpp) and imports (standard_imports.cpp) have files of their own.
//
// Timer 1 first follows the start-up loader (50 ms) and then polls the calculation worker;
// timer 2 (400 ms) hands the communication folder on. Enter and Esc never press a button or
// close the window; every edit acts when it loses the focus and writes the work's files at once.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/main_window_core.h"
#include "app/mainwindow/work_context.h"
#include "calc/startup_loader.h"
#include "gui/panels/colour_values_panel.h"
#include "gui/panels/difference_plot_panel.h"
#include "gui/panels/spectral_graph_panel.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kStandardWindowId = 102;
inline constexpr int kStandardWindowIcon = 239;
inline constexpr std::uintptr_t kPollTimerId = 1;           // start-up loader, then the calculation
inline constexpr std::uintptr_t kCommunicationTimerId = 2;  // the communication folder
inline constexpr unsigned kStartupPollMs = 50;
inline constexpr unsigned kCommunicationPollMs = 400;

// The window's background and every control's background.
inline constexpr platform::gfx::Color kStandardWindowGrey = platform::gfx::RGB(105, 105, 105);

// Control ids of dialog 102, beside those the operations reach (standard_window_access.h).
namespace std_ids {
inline constexpr int kCalculation = 1;  // IDOK
inline constexpr int kExit = 2;         // IDCANCEL
inline constexpr int kMulti = 3;
inline constexpr int kDataFolder = 1000;
inline constexpr int kIlluminantText = 1001;
inline constexpr int kWorkName = 1002;
inline constexpr int kBatchBase = 1004;
inline constexpr int kHidingPower = 1005;
inline constexpr int kThickness1 = 1006;
inline constexpr int kColourDifference = 1007;
inline constexpr int kReadInfo = 1008;
inline constexpr int kScaleLower = 1009;
inline constexpr int kFormulaPanel = 1010;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kSetComponents = 1012;
inline constexpr int kMeasureTarget = 1013;
inline constexpr int kColourValuesPanel = 1014;
inline constexpr int kMeasureTrial = 1015;
inline constexpr int kMeasureSubstrate = 1016;
inline constexpr int kSpectralGraph = 1017;
inline constexpr int kPreviousWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPreviousCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kDifferenceGraph = 1024;
inline constexpr int kDifferenceTable = 1025;
inline constexpr int kWorkList = 1026;
inline constexpr int kDataDelete = 1027;
inline constexpr int kReInput = 1028;
inline constexpr int kSimulation1 = 1029;
inline constexpr int kSimulation2 = 1030;
inline constexpr int kSetMode = 1031;
inline constexpr int kDatabase = 1032;
inline constexpr int kSearch = 1033;
inline constexpr int kSimulation3 = 1038;
inline constexpr int kSearchAndCorrection = 1041;
inline constexpr int kIlluminant = 1034;
inline constexpr int kCgOutput = 1035;
inline constexpr int kConfiguration = 1036;
inline constexpr int kAccuracy = 1037;
inline constexpr int kShader = 1039;
inline constexpr int kScaleUpper = 1042;
inline constexpr int kThickness2 = 1043;
inline constexpr int kDataFile = 1044;
inline constexpr int kBatchTop = 1045;
inline constexpr int kTypeText = 1053;
inline constexpr int kCandidate = 1157;
inline constexpr int kHistory = 1158;
inline constexpr int kGeometryScroll = 1291;
inline constexpr int kTolerance = 1386;
inline constexpr int kOption = 1594;
inline constexpr int kCopyTo = 1595;
inline constexpr int kImagePageScroll = 1993;
inline constexpr int kBrdfMeasure = 2050;
inline constexpr int kPrintOut = 2217;
inline constexpr int kPrintSticker = 2218;
inline constexpr int kZoomUp = 2377;
inline constexpr int kZoomDown = 2378;
inline constexpr int kZoomReset = 2379;
inline constexpr int kMultiTargetLamp = 2601;
}  // namespace std_ids

// The title line of the window for a work: coat, formula name, correction and laboratory texts
// in the format of its formulation mode.
std::string StandardWindowTitle(int work);

// The highest image page a measure type offers (the image page scroll bar's maximum).
int LastImagePage(int measure_type);

// What the enlarged-graph and explanation clicks hit, in client pixels of the window.
// The enlarged graph: 0 spectral graph, 1 difference table, 2 difference graph, 3 colour
// values; 4 the colour values panel's toggle; -1 nothing.
int EnlargedGraphAt(platform::ui::Point pt, const std::array<platform::gfx::Size, 4>& frame_sizes);
// The explanation picture of a right double-click, empty outside the four regions.
std::string_view ExplanationPictureAt(platform::ui::Point pt);

class COrbanthDlg : public platform::ui::Dialog, public StandardWindowAccess, private EditionHooks {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    calc::StartupLoads loads = calc::SystemStartupLoads();
    // The one-second pauses after a stop and between the works of a multi-sequence run.
    std::function<void()> pause = [] {};
    CalcEngineAccess engine = CalcEngineAccess::Default();
    CalcPreparations preparations = StandardPreparations();
    std::function<bool()> confirm = &ConfirmWithCalculationMessage;
  };
  static Hooks DefaultHooks();

  explicit COrbanthDlg(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlg() override;

  // Creates the window modeless, without a parent; false when it cannot be created. The start
  // menu runs it modally instead.
  bool CreateModeless();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  // Button 1 is "Calculation"; Enter never reaches it (PreTranslateMessage).
  void OnOK() override;

  void OnPaint();
  void OnTimer(std::uintptr_t id);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnExit();

  // --- StandardWindowAccess: what the window's operations use of it
  WorkContext& Work() override { return core_.Work(); }
  CalcController& Calc() override { return core_.Calc(); }
  BusyGate& Gate() override { return core_.Gate(); }
  void Repaint() override;
  void RedrawPanels() override;  // the five, formula list first
  void DrawFormulaList() override;
  void ReloadCurrentWork() override;
  void LoadSampleImages(int panel) override;
  void DropSampleImages() override;
  void RefreshFields() override;
  std::string ControlText(int id) override { return GetDlgItemText(id); }
  void SetControlText(int id, std::string_view text) override { SetDlgItemText(id, text); }
  void EnableControl(int id, bool on) override;
  void UpdateNavigationButtons() override;
  void NextTrial() override { OnNextTrial(); }
  bool StartupLoaded() const override { return startup_done_; }
  std::string CommunicationInputFolder() const override { return input_folder_; }
  std::string CommunicationOutputFolder() const override { return output_folder_; }
  bool CommunicationFolderEnabled() const override;
  WorkerWait WaitForWorker(int timeout_ms) override { return WaitForCalcWorker(timeout_ms); }
  void ShrinkAway() override;
  void RestoreFromShrink() override;

  void DrawColourValuesPanel();
  void DrawSpectralGraph();
  void DrawDifferenceGraph();
  void DrawDifferenceTable();
  void RedrawFourPanels();  // all but the formula list

  // --- data folder and edits
  void OnKillFocusDataFolder();
  void OnKillFocusWorkName();
  void OnKillFocusColorantTotal();
  void OnKillFocusSecondLayerTotal();
  void OnKillFocusThickness1();
  void OnKillFocusThickness2();
  void OnKillFocusHidingPower();
  void OnKillFocusBatchBase();
  void OnKillFocusBatchTop();

  // --- navigation
  void OnCalculation();
  void OnWorkList();
  void OnPreviousWork();
  void OnNextWork();
  void OnPreviousCandidate();
  void OnNextCandidate();
  void OnPreviousTrial();
  void OnNextTrial();
  void OnMultiSelect();
  void OnCopyTo();
  void OnDataDelete();
  void OnScaleLower();
  void OnScaleUpper();

  // --- measurement, import and data
  void OnReadInfo();
  void OnPrimaryData();
  void OnSetComponents();
  void OnDataFile();

  // --- launchers and view controls
  void OnColourDifference();
  void OnOption();
  void OnConfiguration();
  void OnTolerance();
  void OnPrintOut();
  void OnPrintSticker();
  void OnZoom(int id);
  void OnGraphDoubleClick(unsigned flags, platform::ui::Point pt);
  void OnExplanation(unsigned flags, platform::ui::Point pt);
  void OnDiffGraphClick(unsigned flags, platform::ui::Point pt);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnHistory();
  void OnBrdfMeasure();
  // The buttons whose operations live beside the window (standard_window_access.h).
  void OnOperation(int id);
  // Illuminant, CG Output, Accuracy and Shader, by control.
  void OnLaunch(int id);
  void ExportShownMaterial();
  void ShowShownInShader();

  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  // --- state, for tests
  bool startup_done() const { return startup_done_; }
  bool loader_started() const { return loader_started_; }
  int geometry_scroll_pos() const { return display_.angle_row_offset; }
  int image_page_scroll_pos() const { return display_.image_angle_index; }
  int colour_values_toggle() const { return display_.lch_mode; }
  const gui::panels::DifferencePlotDisplay& difference_display() const { return plot_; }
  const std::string& title() const { return title_; }
  int sample_image_loaded(int slot) const { return slot >= 0 && slot < 9 ? display_.image_loaded[slot] : 0; }

 private:
  // EditionHooks
  bool ConfirmCalculation() override;
  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void DrawProgress() override;
  void SetCalculationButtonText(std::string_view text) override;
  void ShowMessage(std::string_view text) override;
  void RedrawResultPanels() override { RedrawPanels(); }
  void DrawWorkInProgress() override { DrawFormulaList(); }
  void PauseAfterStop() override;
  void PauseBeforeNextWork() override;
  int ChooseFormulationMode(int job) override;

  void PollStartup();
  void TakeFieldTexts();
  void OnKillFocusNumber(int id, std::string& member, const platform::ui::NumberRange& kind,
                         const std::function<void(double)>& store);
  void OnKillFocusBatch(int id, std::string& member);
  void CreateDataFolder(const std::string& old_folder);
  void ReadTargetIdentifications(const std::string& path);
  void ReadAscMeasurement(const std::string& path);
  platform::gfx::Size FrameSize(int id) const;

  Hooks hooks_;
  MainWindowCore core_;
  BusyGate& gate_ = core_.Gate();
  // The manual-mode and convert-mode stages shown on the formula panel while they run.
  StageListener stage_listener_;

  platform::gfx::Brush dialog_brush_ = platform::gfx::Brush::Null();
  platform::gfx::Brush control_brush_ = platform::gfx::Brush::Null();
  std::string input_folder_, output_folder_;  // the communication folders

  // The nine image slots: target views, shown candidate or trial views, the target's D image.
  std::array<platform::gfx::Image, 9> images_;
  gui::panels::ColourValuesDisplay display_;  // geometry page, view toggle, image page, images
  gui::panels::DifferencePlotDisplay plot_;   // scale and sparkle view of the difference graph
  gui::panels::WorkFieldTexts fields_;        // the texts the spectral graph refreshes

  bool startup_done_ = false;
  bool loader_started_ = false;  // since the last initialisation
  int last_geometry_pos_ = 0;    // the last position the geometry scroll handler set
  std::string title_;
  std::optional<platform::ui::Rect> shrunk_from_;  // where the window was before ShrinkAway

  // Edit and static texts (data exchange).
  std::string data_folder_, work_name_, colorant_total_, second_total_, batch_base_, batch_top_;
  std::string hiding_power_, thickness1_, thickness2_, illuminant_text_, type_text_;
};

// Runs the standard main window modally, without a parent.
void RunStandardWindow();

}  // namespace app
