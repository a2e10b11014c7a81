#pragma once
// COrbanthDlgVLD (dialog 378): the main window of the five-language edition that works beside
// Dunmark. It shows the current work's formula, summary and instrument panels, acts through a
// few buttons and the click regions of its face, hands the shown formula to Dunmark, and lets
// another program drive it through the command folder (command_folder.h) on its one-second
// timer. Its commands and its own buttons run the same handlers, to their end, on the
// user-interface thread, and only while nothing else owns the work tables.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/editions/command_folder/command_folder.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/main_window_core.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "calc/startup_loader.h"
#include "gui/common/picture_face.h"
#include "platform/gfx/image.h"
#include "platform/thread/thread.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kVldWindowId = 378;
inline constexpr int kVldWindowIcon = 239;
inline constexpr std::uintptr_t kVldCommandTimer = 1;
inline constexpr unsigned kVldCommandTimerMs = 1000;
inline constexpr std::uintptr_t kVldPollTimer = 2;  // a launched calculation

// The edition's paging: up to step 3, the candidate step 0 was made from.
inline constexpr WorkPolicy kVldWorkPolicy{3, CandidateRule::kFirstStepSource, 1000.0};
// A formula fixed by the selection is optimised once for up to 1000 sweeps, without TCAM steps,
// and replaces output 0 alone: a search's candidates stay on offer. A solid keeps the
// flop-control colorants the user chose.
inline constexpr PreparationRules kVldPreparationRules{
    .without_tcam = true, .grouped_iterations = 1000, .clear_all_outputs = false, .solid_keeps_flop_control = true};

namespace vld_ids {
inline constexpr int kCalculation = 1;
inline constexpr int kExit = 2;
inline constexpr int kWorkName = 1002;
inline constexpr int kFormulaPanel = 1010;
inline constexpr int kMeasureTarget = 1013;
inline constexpr int kSummaryPanel = 1014;
inline constexpr int kMeasureTrial = 1015;
inline constexpr int kPreviousWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPreviousCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kPreviousStep = 1022;
inline constexpr int kNextStep = 1023;
inline constexpr int kNumber = 1026;
inline constexpr int kDataClear = 1027;
inline constexpr int kSearch = 1033;
inline constexpr int kSac = 1039;
inline constexpr int kInstrumentPanel = 1040;
inline constexpr int kCandidateHistory = 1157;
inline constexpr int kWorkNumber = 1483;
inline constexpr int kSolid = 2050;
inline constexpr int kMetallic = 2051;
inline constexpr int kThreeCoat = 2055;
inline constexpr int kSendToDunmark = 2052;
inline constexpr int kPrint = 2053;
inline constexpr int kOption = 2054;
inline constexpr int kDataFolderLabel = 2221;
// Entry fields and lists, and the dialog buttons of the template.
inline constexpr int kDataFolder = 1000;
inline constexpr int kColorMaterial = 1003;
inline constexpr int kBatchWeight = 1004;
inline constexpr int kHidingPower = 1005;
inline constexpr int kThickness = 1006;
inline constexpr int kCarMaker = 1600;
inline constexpr int kHeaderText = 1601;
inline constexpr int kColourCode = 1602;
inline constexpr int kCbCode = 1603;
inline constexpr int kCopyTo = 1595;
inline constexpr int kHistory = 1158;
inline constexpr int kColorDifference = 1007;
inline constexpr int kType = 1008;
inline constexpr int kSetMode = 1031;
inline constexpr int kDatabase = 1032;
inline constexpr int kTolerance = 1386;
inline constexpr int kConfiguration = 1036;
inline constexpr int kManual = 1594;
inline constexpr int kAccuracy = 1037;
inline constexpr int kPictureFrame = 2219;
inline constexpr int kSimulation3 = 1038;
inline constexpr int kIlluminant = 1034;
inline constexpr int kBrdf = 1035;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kSetComponents = 1012;
inline constexpr int kSubstrate = 1016;
inline constexpr int kReInput = 1028;
inline constexpr int kWeighing = 1009;
inline constexpr int kSimulation1 = 1029;
inline constexpr int kSimulation2 = 1030;
// Hidden statics: caption texts 1001 and 1053, panels 1017, 1024 and 1025, frame 2090.
inline constexpr int kCaption1 = 1001, kCaption2 = 1053;
inline constexpr int kHiddenPanels[3] = {1017, 1024, 1025};
inline constexpr int kHiddenFrame = 2090;
}  // namespace vld_ids

// Guards of the painted buttons: paint line 1 knows solid works only; a step (not a candidate)
// shown.
bool VldSolidLineOnly();
bool VldStepShown();

// The painted buttons, each pressing its button: client rectangles, edges included, tested in
// order. The spot above Solid has no command but on paint line 1, which makes Metallic solid
// too; the search-and-correction spot is the calculation button while a step is shown.
inline constexpr gui::ClickArea kVldClickAreas[] = {
    {{32, 248, 94, 281}, vld_ids::kSolid, &VldSolidLineOnly},
    {{245, 299, 449, 330}, vld_ids::kSolid, &VldSolidLineOnly},
    {{32, 299, 234, 330}, vld_ids::kSolid},
    {{245, 299, 449, 330}, vld_ids::kMetallic},
    {{32, 346, 147, 374}, vld_ids::kNumber},
    {{389, 346, 416, 374}, vld_ids::kPreviousWork},
    {{419, 346, 444, 374}, vld_ids::kNextWork},
    {{32, 521, 148, 554}, vld_ids::kMeasureTarget},
    {{157, 521, 271, 554}, vld_ids::kMeasureTrial},
    {{157, 561, 271, 594}, vld_ids::kCalculation, &VldStepShown},
    {{157, 561, 271, 594}, vld_ids::kSac},
    {{312, 521, 447, 562}, vld_ids::kCandidateHistory},
    {{312, 561, 380, 599}, vld_ids::kNextStep},
    {{381, 561, 447, 599}, vld_ids::kNextStep},
    {{32, 610, 165, 642}, vld_ids::kSendToDunmark},
    {{173, 610, 264, 642}, vld_ids::kPrint},
    {{272, 610, 364, 642}, vld_ids::kOption},
    {{386, 610, 447, 642}, vld_ids::kExit},
    {{1062, 16, 1146, 40}, vld_ids::kDataClear},
    {{32, 561, 148, 594}, vld_ids::kSearch},
};

class COrbanthDlgVLD : public platform::ui::Dialog, private EditionHooks, private vld::CommandActions {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    calc::StartupLoads loads = calc::SystemStartupLoads();
    CalcEngineAccess engine = CalcEngineAccess::Default();
    CalcPreparations preparations = StandardPreparations(kVldPreparationRules);
    std::function<bool()> confirm = &ConfirmWithCalculationMessage;
    std::function<void(int code)> exit;  // the program's end on the terminate command
    std::time_t (*now)(std::time_t*) = &std::time;
    std::function<void(int ms)> pause = [](int ms) { platform::thread::SleepMs(static_cast<std::uint32_t>(ms)); };
  };
  static Hooks DefaultHooks() { return {}; }

  explicit COrbanthDlgVLD(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlgVLD() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override { OnCalculation(); }
  // Return in the work name or the batch weight commits the entry before the dialog takes it.
  bool PreTranslateMessage(platform::ui::Msg& msg) override;

  void OnPaint();
  void OnTimer(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  int PaintedButtonBusy() const { return painted_button_busy_; }
  // Panel picture 0 (the target), 1 (the shown candidate or step) or 2 (the target's variant 2)
  // released and loaded again from its file; another number does nothing.
  void DrawStatusImage(int picture);
  int PanelPictureLoaded(int picture) const { return picture >= 0 && picture < 3 ? pictures_.loaded[picture] : 0; }
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  void OnCalculation();
  void OnSearch();
  void OnSearchAndCorrection();
  void OnSolid();
  void OnMetallic();
  void OnThreeCoat();
  void OnPreviousWork();
  void OnNextWork();
  void OnPreviousCandidate();
  void OnNextCandidate();
  void OnPreviousStep();  // a hidden button no region reaches
  void OnNextStep();
  void OnCandidateHistory();
  void OnMeasureTarget();
  void OnMeasureTrial();
  void OnDataClear();
  void OnSendToDunmark();
  void OnExit();
  void OnWorkNumber();  // the target-colour picker of the works
  void OnOption();      // language and paint line; a new line starts the window again
  void OnPrint();       // the formulation sheet
  // Entry fields, the car-maker and colour-code lists, and Copy To.
  void OnKillFocusWorkName();
  void OnKillFocusColorMaterial();
  void OnKillFocusBatchWeight();
  void OnKillFocusHidingPower();
  void OnKillFocusThickness();
  void OnKillFocusDataFolder();
  void OnSelChangeCarMaker();
  void OnSelChangeHeaderText();
  void OnSelChangeColorCode();
  void OnSelChangeCbCode();
  // Key `key` (1..4) of the master row that list `list` selects, into the work's text.
  void TakeListedKey(int list, int key, const std::vector<int>& rows);
  void OnCopyTo();
  void FillCombos(int mode);
  void ClearMakerChoice();
  void LoadMainPicture();  // the main picture of the paint line and the language  // a new work: no car maker chosen,
                           // the code list empty
  // The dialog buttons.
  void OnHistory();
  void OnColorDifference();
  void OnType();
  void OnSetMode();
  void OnDatabase();
  void OnTolerance();
  void OnConfiguration();
  void OnSimulation1();
  void OnSimulation2();
  void OnSimulation3();
  void OnBrdf();
  void OnPrimaryData();
  void OnSetComponents();
  void OnSubstrate();
  void RunSimulation(int which);
  void OnIlluminant();
  void OnReInput();
  void OnWeighing();

  void DrawFormulaPanel();
  void DrawFormulationSummary();
  void DrawInstrumentInfo() override;

  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  // --- for tests
  vld::CommandLoop& Loop() { return loop_; }
  MainWindowCore& Core() { return core_; }
  vld::InstrumentMemoryTable& Memory() { return memory_; }

 private:
  // EditionHooks: a launched worker is polled, so its results are stored into its own work.
  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void SetCalculationButtonText(std::string_view text) override;
  // The formula panel shows the worker's formula and stages while it runs and after a stop,
  // which stays on show for a second.
  void DrawProgress() override;
  void PauseAfterStop() override {
    if (hooks_.pause) hooks_.pause(1000);
  }
  bool ConfirmCalculation() override {
    finish_from_coat_ = true;
    return hooks_.confirm();
  }
  // A declined confirmation still stores the work's outputs and reads the work back, as a
  // launch does.
  void FormulationDeclined(int job) override { StoreOutputsForReload(job); }
  void CorrectionDeclined(int job) override { StoreOutputsForReload(job); }
  void StoreOutputsForReload(int job);
  void ShowMessage(std::string_view text) override { MessageBox(text); }
  void RedrawResultPanels() override { Paint(); }
  void ReloadCurrentWork() override { LoadCurrentWork(); }
  void Repaint() override { Invalidate(); }
  int ChooseFormulationMode(int job) override;
  // A step shown that is not a calculated trial, or a work in convert mode, starts nothing.
  bool ConvertsFormulas(int /*job*/) override { return false; }
  // Image bands never enter this edition's match: spectra, with texture by the sparkle grade.
  // A work without a measured target is refused with a message rather than calculated against
  // an empty target.
  int TextureKindOf(int job, int /*trial*/) override { return FiveLanguageTargetDataKind(job); }
  void PrepareCalculation();
  // A correction by added weight runs in the window, to its end, under the edition's policy.
  bool CorrectByWeightInWindow(int job) override;

  // CommandActions
  void LoadCurrentWork() override;
  void Paint() override;
  int ReadInstrumentMemory(int request) override;
  int CountStoredReadings() override;
  int ReadStoredReading(int number, vld::MemoryReading& into) override;
  void CloseInstrument() override;
  int MeasureTarget() override;
  int MeasureTrial() override;
  void NoDataMessage() override { MessageBox("There is no data."); }
  int Search() override;
  int SearchAndCorrect() override;
  int Correct() override;
  void DataClear() override;
  void ChooseInstrument(int choice) override;
  void SetInstrumentLink(int link, const std::array<int, 4>& address) override;
  void Terminate() override;

  bool CorrectByWeight(int job);
  void InitializeWorkData();
  void UpdateButtonStates();
  // After a change of the current work: the maker lists emptied, the work loaded, its finish
  // taken from its coat type, the result area refreshed.
  void WorkChanged();

  Hooks hooks_;
  int painted_button_busy_ = 0;    // 1 while a click region's handler runs
  bool finish_from_coat_ = false;  // the calculation under way formulates or launches a worker
  bool reload_after_run_ = false;  // the calculation stored the outputs: the work is read back after it
  vld::InstrumentMemoryTable memory_{};
  vld::CommandLoop loop_;
  MainWindowCore core_;
  BusyGate& gate_ = core_.Gate();
  platform::gfx::Image grade_pictures_[4];  // WN, W1, W2, W3
  SamplePictures pictures_;                 // the three panel pictures with their loaded words
  gui::PictureFace face_;                   // the main picture
  platform::gfx::Brush background_ = platform::gfx::Brush::Null();
  std::string data_folder_, work_number_, work_name_;
  std::string folder_entry_, colour_material_, batch_weight_, hiding_power_, thickness_;
  std::string caption1_, caption2_;               // the texts of the hidden statics 1001 and 1053
  std::vector<int> maker_starts_, code_records_;  // the master rows of the two lists' items
  ReferenceAmounts reference_{};                  // the database formula the shown candidate came from
  ReferenceSlotAmounts reference_slots_{};        // and its slot form's amounts
  int maker_selection_ = 0;
  // A manual calculation computes before the window paints again, so its stages are drawn
  // on the panel as they come.
  StageListener stage_listener_;
};

// Runs the window modally, without a parent.
int RunVldMainWindow();

}  // namespace app
