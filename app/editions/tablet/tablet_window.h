#pragma once
// COrbanthDlgKVRS (dialog 328, "Tessaline Tablet"): the tablet colour-matching main window of
// edition 8. It calculates and corrects the current work through one MainWindowCore, shows the
// start-up, progress, busy and formula panels on its information frame (1010) and pages
// through works, candidates and history steps. Its differences from the other editions are the
// constants below: the last pager step 3, the first batch's source candidate, the poll periods
// 100 ms (formulation), 1000 ms (corrections) and 400 ms (search and correction).
// The window's members are defined by activity: tablet_window.cpp (opening, paint, timer, tool
// buttons, message map), tablet_window_panels.cpp, tablet_calculation.cpp, tablet_search.cpp,
// tablet_measure_and_simulate.cpp and tablet_work_fields.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editions/tablet/tablet_search.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/main_window_core.h"
#include "app/mainwindow/tools/maker_lists.h"
#include "app/mainwindow/tools/sample_pictures.h"
#include "calc/startup_loader.h"
#include "core/data/tables/local_text.h"
#include "gui/panels/tablet_difference_graph.h"
#include "gui/panels/tablet_panels.h"
#include "gui/weighing/open.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/thread/thread.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kTabletWindowId = 328;
inline constexpr int kTabletWindowIcon = 239;
// The general database's car-maker and colour-code pairs, by the search texts the tablet
// switches choose for the two keys.
std::vector<MakerKeyPair> TabletMakerKeyPairs();
inline constexpr std::uintptr_t kTabletPollTimer = 1;  // start-up loader, then the calculation
inline constexpr unsigned kTabletStartupPollMs = 50;
inline constexpr const char* kCustomerPicture = "C:\\Corvane\\CUSTOMER.bmp";
inline constexpr const char* kTabletDataFolder = "C:\\Orlisk";           // the data and primary-data folder
inline constexpr const char* kTabletVersionCaption = "Version 1.1.5.4";  // the title after every paint
// The title: the version and the coat kind of a work of `coat_type` (none for another code).
std::string TabletCaption(int coat_type);

// The tablet's edition constants.
// A work opens at its highest step in use, though the trial pager goes forward only to C3. A
// reload reads the candidates and the steps back and leaves the work as the window keeps it: every
// edit of the target is stored as it is made, and a work without a batch amount shows 0 until one
// is typed.
inline constexpr WorkPolicy kTabletWorkPolicy{.last_pager_step = 3,
                                              .candidate_rule = CandidateRule::kFirstStepSource,
                                              .default_weight = 0.0,
                                              .last_opened_step = core::kHistorySteps - 1,
                                              .outputs_first_image_only = true,
                                              .reads_target = false};
// The tablet's formulations rebuild the references' residuals from the trials, predict texture
// with the image bands, know no TCAM steps and optimise one combination for up to 1000 sweeps,
// replacing output 0 alone; its corrections through the formula evaluate the trials first. Its
// convert runs over either substrate start alike, from the source amounts.
inline constexpr PreparationRules kTabletPreparationRules{.trial_textures = true,
                                                          .texture_with_image_bands = true,
                                                          .without_tcam = true,
                                                          .grouped_iterations = 1000,
                                                          .clear_all_outputs = false,
                                                          .slot_iterations = 1000,
                                                          .correction_evaluates_trials = true,
                                                          .convert_runs_start_from_source = true};
inline constexpr int kTabletSearchCorrectionPollMs = 400;
inline constexpr CalcTimerPeriods kTabletTimerPeriods{100, 1000, 1000, kTabletSearchCorrectionPollMs};

namespace kvrs_ids {
inline constexpr int kCalculation = 1;
inline constexpr int kExit = 2;
inline constexpr int kDataFolder = 1000;
inline constexpr int kWorkName = 1002;
inline constexpr int kBatchAmount = 1004;
inline constexpr int kColorDifference = 1007;
inline constexpr int kRef = 1008;
inline constexpr int kWeighingF = 1009;
inline constexpr int kInformationPanel = 1010;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kSetComponents = 1012;
inline constexpr int kTargetColor = 1013;
inline constexpr int kSummaryPanel = 1014;
inline constexpr int kTrialColor = 1015;
inline constexpr int kSubstrate = 1016;
inline constexpr int kPicturePanel = 1017;
inline constexpr int kPreviousWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPreviousCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kPreviousHistory = 1022;
inline constexpr int kNextHistory = 1023;
inline constexpr int kGraphPanel1 = 1024;
inline constexpr int kGraphPanel2 = 1025;
inline constexpr int kDelete = 1027;
inline constexpr int kFormulaEdit = 1028;
inline constexpr int kSimulation = 1029;
inline constexpr int kSimulation2 = 1030;
inline constexpr int kSetMode = 1031;
inline constexpr int kUserDb = 1032;
inline constexpr int kSearch = 1033;
inline constexpr int kIlluminant = 1034;
inline constexpr int kCgOutput = 1035;
inline constexpr int kConfig = 1036;
inline constexpr int kAccuracy = 1037;
inline constexpr int kSimulation3 = 1038;
inline constexpr int kShader = 1039;
inline constexpr int kWeighingS = 1043;
inline constexpr int kSac = 1044;
inline constexpr int kCandidate = 1157;
inline constexpr int kHistory = 1158;
inline constexpr int kTolerance = 1386;
inline constexpr int kMnl = 1594;
inline constexpr int kCopyTo = 1595;
inline constexpr int kBrdfMeasuring = 2050;
inline constexpr int kOutput = 2217;
inline constexpr int kAccuracyCheck = 2218;  // "!", hidden and disabled in the template
inline constexpr int kCoatType = 2657;
inline constexpr int kCarMaker = 2772;
inline constexpr int kCarMakerLabel = 2837;
inline constexpr int kColorCodeLabel = 2838;
inline constexpr int kCoatTypeLabel = 2839;
inline constexpr int kColorCode = 2773;
inline constexpr int kWorkList = 1026;
inline constexpr int kNewWork = 2051;
inline constexpr int kTotalColorMaterial = 1003;  // the three value edits are hidden in the template
inline constexpr int kHidingPower = 1005;
inline constexpr int kThickness = 1006;
inline constexpr int kExtraValue = 1040;  // hidden, no label
// Hidden in the template and never shown: the illuminant and type texts, the second pager, the
// template's own maker and colour-code lists and the geometry and image bars.
inline constexpr int kIlluminantText = 1001;
inline constexpr int kTypeText = 1053;
inline constexpr int kPreviousAlt = 1041;
inline constexpr int kNextAlt = 1042;
inline constexpr int kMakerList = 1600;
inline constexpr int kColorCodeList = 1602;
inline constexpr int kGeometryBar = 1291;
inline constexpr int kImageBar = 1993;
}  // namespace kvrs_ids

// The coat-type combo's entries: the code each stands for and the work's coat type it gives.
struct TabletCoatKind {
  int code;
  const char* text;
  int coat_type;
};
inline constexpr std::array<TabletCoatKind, 6> kTabletCoatKinds{{{0, "SOLID  ", 3},
                                                                 {1, "METALLIC", 0},
                                                                 {2, "3-COAT ", 4},
                                                                 {3, "CANDY  ", 6},
                                                                 {4, "Double E", 108},
                                                                 {9, "=FREE= ", -1}}};
// The combo code a work's coat type shows as; `unchanged` for a coat type no entry shows.
int TabletCoatKindOf(int coat_type, int unchanged);

// The graphs' double-click and right-click areas in client pixels, edges included, the first
// that holds a point winning: the colour graph, the formulation summary and the trial progress
// graph's four step columns (F, C1, C2, C3) over their bars and labels.
inline constexpr int kTabletColourGraphArea = 0, kTabletSummaryArea = 1, kTabletTrialBarArea = 2;
struct TabletHitRect {
  int area, left, top, right, bottom;
};
inline constexpr TabletHitRect kTabletHitAreas[] = {
    {kTabletColourGraphArea, 433, 8, 804, 258},    {kTabletSummaryArea, 15, 254, 270, 625},
    {kTabletTrialBarArea, 450, 290, 529, 410},     {kTabletTrialBarArea + 1, 534, 290, 612, 410},
    {kTabletTrialBarArea + 2, 615, 290, 694, 410}, {kTabletTrialBarArea + 3, 700, 290, 779, 410},
};
// The area of `pt`, -1 outside them all.
int TabletHitArea(platform::ui::Point pt);

// Which of the pager, candidate, coat-type and Formula Edit controls the window enables for
// the shown step (-1 the candidates), the shown candidate and the work's correction kind (1
// through the formula); nullopt leaves a control as it is.
struct TabletButtonStates {
  std::optional<bool> coat_type, formula_edit, previous_trial, next_trial, previous_candidate, next_candidate,
      candidate_list;
};
TabletButtonStates TabletButtonStatesFor(int step, int candidate, int correction_kind);

// The progress panel's caption for a CalcStatus (the same for every kind of worker); English
// but for language 5; empty for a status no run ends with.
std::string_view TabletProgressCaption(int status, int language);
// The caption of a stopped run, whether the button or the poll finds it; a run stopped from
// elsewhere says it in a box too.
inline constexpr core::LocalText kTabletStoppedCaption{"Terminate Calculation!!", "計算中断!!"};
// The refusal of a press without a target (the search's words), in this window's two languages
// and no other.
inline constexpr core::LocalText kTabletNoTargetRefusal{kTabletNoTarget, "ターゲット情報が設定されていません."};

// The first free work slot after `current` (from slot 0 when `current` is the last), then
// before it; a slot is free when it has neither a name nor a measured target. -1 when none is.
int TabletFreeWorkSlot(int current);

class COrbanthDlgKVRS : public platform::ui::Dialog, private EditionHooks {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    calc::StartupLoads loads = calc::SystemStartupLoads();
    CalcEngineAccess engine = CalcEngineAccess::Default();
    CalcPreparations preparations = StandardPreparations(kTabletPreparationRules);
    std::function<bool()> confirm = &ConfirmWithCalculationMessage;
    std::function<int()> weigh = &gui::weighing::RunWeighing;  // the guided weighing dialog
    // The car-maker and colour-code pairs of the general database (the master combos).
    std::function<std::vector<MakerKeyPair>()> maker_pairs = &TabletMakerKeyPairs;
    // The one-second pauses: the stopped run's text on show, the finished start-up panel.
    std::function<void(int ms)> pause = [](int ms) { platform::thread::SleepMs(static_cast<std::uint32_t>(ms)); };
    // The folder the window opens on; empty keeps the folders the settings name (tests, demo).
    std::string data_folder = kTabletDataFolder;
  };

  static Hooks DefaultHooks() { return {}; }
  explicit COrbanthDlgKVRS(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlgKVRS() override;

  bool OnInitDialog() override;
  int RowOffset() const { return row_offset_; }
  int ImageIndex() const { return image_index_; }
  // The hidden geometry and image bars (disabled, so only a message reaches them).
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  // SampleImageLoaded of slot 0..8 (0..3 the target's views, 4..7 the shown sample's, 8 the
  // target's variant-2 picture).
  int SampleImageLoaded(int slot) const { return slot >= 0 && slot < 9 ? sample_loaded_[slot] : 0; }
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnOK() override { OnCalculation(); }

  void OnPaint();
  void OnTimer(std::uintptr_t id);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  void OnCalculation();
  void OnPreviousWork();
  void OnNextWork();
  void OnPreviousCandidate();
  void OnNextCandidate();
  void OnPreviousHistory();
  void OnNextHistory();
  void OnKillFocusBatchAmount();
  void OnKillFocusDataFolder();  // the system moves to the typed folder, building it when asked
  void OnWeighingF();
  void OnWeighingS();
  void OnSearch();
  void OnSearchAndCorrect();
  // The survey of the optical model over the stored works; EvaluationReady is left as it was.
  int ShowAccuracyCheck();
  void OnAccuracyCheck();
  void OnOutput();  // the formulation print
  void OnDelete();  // empties the current work after a question
  void OnCandidate();
  void OnHistory();
  void OnUserDb();
  void OnConfig();
  // Measurement, colorant selection, formula edit and simulation.
  void OnTargetColor();
  void OnTrialColor();
  void OnSubstrate();
  void OnSetComponents();
  void OnFormulaEdit();
  void OnSimulation();
  void OnSimulation2();
  void OnSimulation3();
  void OnCopyTo();
  // The tool buttons the template keeps hidden.
  void OnColorDifference();
  void OnBrowseDataFolder();
  void OnPrimaryData();
  void OnSetMode();
  void OnIlluminant();
  void OnTolerance();
  void OnMnl() {}  // the button has no function
  void OnCgOutput();
  void OnAccuracy();
  void OnBrdfMeasuring();
  void OnShader();
  void OnExit();
  // Work fields: the work list, "New", the name, the coat type and the master combos.
  void OnWorkList();
  void OnNewWork();
  void OnKillFocusWorkName();
  // The work's total colour material, hiding power and first film thickness, kept with two decimals.
  void OnKillFocusTotalColorMaterial();
  void OnKillFocusHidingPower();
  void OnKillFocusThickness();
  void OnKillFocusExtraValue();
  // Value edit `k` (total colour material, hiding power, thickness) into `store`.
  void CommitValue(int k, const platform::ui::NumberRange& kind, const std::function<void(double)>& store);
  void OnSelChangeCoatType();
  void OnSelChangeCarMaker();
  void OnSelChangeColorCode();
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  // Clears trial k (0 F .. 3 C3) after a question when it is the last one.
  void DeleteLastTrial(int k);
  // The master combos from the key pairs (part 0 both, 1 the colour codes of the chosen maker),
  // and the entries of the current work's car maker and colour code.
  void FillMasterCombos(int part);
  void SyncMasterCombos();
  void SyncCoatTypeCombo();

  // The information frame's contents.
  void DrawFormulaList();
  // What the formula list shows of the current work (the shown candidate's comment is cleaned first).
  gui::panels::TabletFormulaView FormulaListView();
  void DrawStageProgress(std::string_view title, bool slot_form);
  void DrawBusyText(int kind);
  void DrawStartupPanel();
  void DrawDifferenceGraph();
  void DrawSummaryPanel();
  void DrawTrialProgressGraph();
  void DrawPicturePanel();

  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  // --- state, for tests
  MainWindowCore& Core() { return core_; }
  bool startup_done() const { return startup_done_; }
  int startup_phase() const { return phase_; }

 private:
  // EditionHooks
  bool ConfirmCalculation() override { return hooks_.confirm(); }
  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void DrawProgress() override;
  void SetCalculationButtonText(std::string_view text) override;
  void ShowMessage(std::string_view text) override;
  void RedrawResultPanels() override { DrawFormulaList(); }
  // Once the press has passed the target test: the formula list under "Calculating....".
  void DrawWorkInProgress() override {
    DrawFormulaList();
    DrawBusyText(2);
  }
  void PostProcessResults(int job) override;
  // The outputs of a finished run keep the first of their image files only.
  bool StoresFirstImageOnly() const override { return true; }
  // The tablet's texture kind comes from the target's values as they are.
  bool CompletesSparkleGrades() const override { return false; }
  // "Calculate Completed" goes over the formula list the reload repaints.
  bool DrawsCompletionLast() const override { return true; }
  bool CorrectByWeightInWindow(int job) override;
  void ReloadCurrentWork() override;
  // The work read again and shown; with load_pictures its sample pictures too.
  void ReloadWork(bool load_pictures);
  void Repaint() override { Invalidate(); }
  void PauseAfterStop() override {
    if (hooks_.pause) hooks_.pause(1000);
  }
  int ChooseFormulationMode(int job) override;
  int TextureKindOf(int job, int trial) override;
  // A step shown that no correction starts from is formulated for as the candidates are;
  // convert mode converts only with no step shown.
  bool FormulatesOnly(int job) override;
  // A declined confirmation still leaves the work stored and shown as the set-up left it, as
  // after a run.
  void CorrectionDeclined(int job) override { StoreDeclinedRun(job); }
  void FormulationDeclined(int job) override { StoreDeclinedRun(job); }
  void StoreDeclinedRun(int job);

  // The start-up loader of an opening, from its first paint.
  void StartLoader();
  void PollStartup();
  // Before a calculation: from a measured step to the next one; false (after the message) when
  // the next step is measured too or there is none.
  bool StepPastMeasuredTrial();
  void FillCoatTypeCombo();
  void HideSwitchedOffButtons();
  void LoadMasterKeys();
  void ShowReloadedWork();  // the combos, the work's state and the whole window
  int RunMeasurementDialog();
  void RunShownSimulationButton(int button);
  TabletSearchView SearchView();
  void Weigh(int coat);
  void ShowWork();
  void UpdateNavigation();
  platform::gfx::Rect PanelRect(int id) const;

  Hooks hooks_;
  MainWindowCore core_;
  BusyGate& gate_ = core_.Gate();

  platform::gfx::Brush background_ = platform::gfx::Brush::Null();
  bool startup_done_ = false;
  // The work's nine sample-picture slots and their loaded flags (no panel draws them).
  WorkPictureSlots samples_;
  std::array<int, 9> sample_loaded_{};
  bool loader_started_ = false;
  int phase_ = 0;  // the start-up wave
  int corrected_trial_ = -1;
  gui::panels::TabletDifferenceField difference_field_;
  platform::gfx::Image customer_picture_;  // shown in the picture panel
  bool show_texture_values_ =
      false;  // the tablet defaults' texture option  // the step a launched correction fills, -1 a formulation
  std::string data_folder_, work_name_, batch_amount_;
  // The coat-type combo: the code of each entry (-1 past the last) and the work's kind.
  std::array<int, 10> coat_kind_map_{};
  int coat_kind_ = 1;
  std::vector<MakerKeyPair> master_keys_;
  MakerLists master_lists_;
  int selected_maker_ = -1, selected_code_ = -1;  // list entries less one, -1 the free entry
  std::string value_texts_[4];                    // edits 1003, 1005, 1006, 1040
  std::string illuminant_text_, type_text_;       // statics 1001, 1053
  // The first shown geometry row and the shown image index of the hidden bars.
  int row_offset_ = 0, image_index_ = 0;
  // The stages of a formulation computed in the window, on the information panel.
  StageListener stage_listener_{
      [this](std::string_view title, bool slot_form) { DrawStageProgress(title, slot_form); }};
};

// The option words only the tablet window sets, each time it opens: its buttons shown, the
// cost and texture lines of the candidate list and summary on, the user database's delete
// switch off; and `data_folder`, unless empty, as the settings' data and primary-data folder,
// before start-up takes the folders over from the settings.
void ApplyTabletDefaults(const std::string& data_folder);
// The appearance data a press of "Calculation" matches for `job` with `candidate` shown: 0 for
// a solid (the work's coat type, or the candidate's for a work without one) whatever the target,
// -1 without a target, else 1 image bands, 2 bands and texture, 3 texture only, 0 neither.
int TabletTextureKind(int job, int candidate);
// The coat type that applies to `job`: its own, or with none the coat type of `candidate`.
int TabletCoatType(int job, int candidate);

// The formulation mode of a press of "Calculation" for `job` with `candidate` shown: the
// standard check, a work of no coat type counted as the two-coat work its worker runs, with
// the solid data where the candidate is a solid.
int TabletFormulationMode(int job, int candidate);

// Runs the tablet main window modally, without a parent.
int RunTabletMainWindow();

}  // namespace app
