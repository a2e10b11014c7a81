#pragma once
// COrbanthDlgTMB (dialog 397): the main window of the command-file edition. Another program
// drives it through files: at start the window loads the whole data model, then its command
// loop (CommandProtocol) alternately polls the command folder and runs the command read on the
// step before, answering in status and result files. The folder's news wakes the loop; a
// one-second timer catches what no news told. A person is not expected to use it: it carries
// most controls of the standard main window, nearly all hidden, and shrinks to zero size once
// it is up. Nothing here may wait on a person: the
// edition runs with the unattended prompter. It owns one MainWindowCore for its work state and
// busy gate; every command runs inside the window, so its calculation controller stays idle.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/editions/command_file/command_protocol.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/main_window_core.h"
#include "calc/startup_loader.h"
#include "platform/gfx/image.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace calc {
struct WorkingFormula;
}

namespace app {

inline constexpr int kCommandWindowId = 397;
inline constexpr int kCommandWindowIcon = 239;
inline constexpr std::uintptr_t kCommandTimerId = 1;
inline constexpr unsigned kCommandTimerMs = commandfile::kDefaultStepMs;
// The one-shot timer of the loop's next step when the step asks for one sooner than the tick.
inline constexpr std::uintptr_t kCommandStepTimerId = 2;
// The delivered configuration moves the window to zero size once it is up.
inline constexpr bool kZeroSizeWindow = true;
// The title after the product's name; the database's update time follows it.
inline constexpr const char* kCommandWindowTitle = "Orbanth CCM System Ver. 1.5.3.3 DB:";

// Control ids of dialog 397.
namespace tmb {
inline constexpr int kDataFolder = 1000;
inline constexpr int kStatusLine = 1001;
inline constexpr int kWorkName = 1002;
inline constexpr int kTotalMaterial = 1003;
inline constexpr int kBatchWeight = 1004;
inline constexpr int kHidingPower = 1005;
inline constexpr int kThickness = 1006;
inline constexpr int kColorDifference = 1007;
inline constexpr int kType = 1008;
inline constexpr int kMainPanel = 1010;
inline constexpr int kSummaryPanel = 1014;
inline constexpr int kFrame1017 = 1017;
inline constexpr int kPreviousWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPreviousCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kPreviousTrial = 1022;
inline constexpr int kNextTrial = 1023;
inline constexpr int kFrame1024 = 1024;
inline constexpr int kFrame1025 = 1025;
inline constexpr int kNumber = 1026;
inline constexpr int kDataClear = 1027;
inline constexpr int kReInput = 1028;
inline constexpr int kSimulation = 1038;
inline constexpr int kTypeText = 1053;
inline constexpr int kCandidateHistory = 1157;
inline constexpr int kStatic1483 = 1483;
inline constexpr int kCopyTo = 1595;
inline constexpr int kProductIdList = 1600;
inline constexpr int kProductNameList = 1601;
inline constexpr int kColorCodeList = 1602;
inline constexpr int kCarMakerList = 1603;
inline constexpr int kWeighing = 1009;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kMeasureTarget = 1013;
inline constexpr int kMeasureTrial = 1015;
inline constexpr int kSubstrate = 1016;
inline constexpr int kSetMode = 1031;
inline constexpr int kDatabase = 1032;
inline constexpr int kIlluminant = 1034;
inline constexpr int kBrdf = 1035;
inline constexpr int kConfiguration = 1036;
inline constexpr int kHistory = 1158;
inline constexpr int kTolerance = 1386;
inline constexpr int kSolid = 2050;
inline constexpr int kMetallic = 2051;
inline constexpr int kFrame2090 = 2090;
inline constexpr int kFrame2219 = 2219;
inline constexpr int kFolderText = 2221;
}  // namespace tmb

// The identification lists' tables: items of list 1600 (product IDs) and of list 1602
// (colour codes of the chosen product ID), each item standing for the master record at which
// its group starts; item 0 is the empty item (-1), and the entry after the last item holds
// where the scan ended.
inline constexpr int kProductIdListEntries = 1000;
inline constexpr int kProductIdListNames = 300;
inline constexpr int kColorCodeListEntries = 2000;
inline constexpr int kColorCodeListItems = 1998;

// The simulation dialog of this window, CZQSimulateByk (379), in SIMULATION mode.
int RunSimulationDialog();

class COrbanthDlgTMB : public platform::ui::Dialog, public commandfile::CommandOperations, private EditionHooks {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    calc::StartupLoads loads;  // the data-model load of the start-up, run synchronously
    // The work pickers of Number (CZQMasterQd) and of Copy To (CZQMaster): the picked work,
    // nullopt when cancelled.
    std::function<std::optional<int>()> pick_work;
    std::function<std::optional<int>()> pick_copy_destination;
    bool zero_size_window = kZeroSizeWindow;
    std::uint32_t status_pause_ms = commandfile::kDefaultStatusPauseMs;
    std::uint32_t step_ms = commandfile::kDefaultStepMs;
    // The simulation dialog (CZQSimulateByk, 379): IDOK when its formula was taken over.
    std::function<int()> simulate = RunSimulationDialog;
  };
  static Hooks DefaultHooks();

  explicit COrbanthDlgTMB(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlgTMB() override;

  // Creates the window modeless, without a parent; false when it cannot be created.
  bool CreateModeless();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  // Control 1 ("Correction") is the dialog's default button: Enter corrects the shown trial
  // (OnCorrection) and never ends the window.
  void OnOK() override;
  // The hidden "Correction": the correction weights, then the shown trial corrected into the
  // step as CORRECTION corrects it, on this thread in both correction modes.
  void OnCorrection();

  void LoadStartupData();
  void OnTimer(std::uintptr_t id);
  void OnPaint();
  // Raises PanelFlag when it is down; the next paint lowers it again.
  void SetPanelFlag();
  // The mean colour difference, per geometry and over the first five, between the stored
  // first candidate of every work that has a target and a formula and its prediction; the
  // text is kept in DataAccuracyText(), which nothing in the window shows.
  void EvaluateDataAccuracy();
  const std::string& DataAccuracyText() const { return data_accuracy_text_; }
  // The older calculation entries, which nothing in the window calls: mode 1 optimises the
  // job's own formula at once into output 0 (the solid form with its absorption and
  // flop-control groups only), any other mode runs the window's formulation; then the job's
  // outputs are stored. By coat type: the solid one for a solid job, else the other.
  void RunCalculationByCoat(int mode, int job);
  void RunCalculation(int mode, int job);
  void RunCalculationSolid(int mode, int job);
  void UpdateNavigationButtons();
  void FillMasterLists(int level);
  void LoadSampleImage(int kind);

  // --- control handlers
  // The data-folder edit (kept disabled): the typed folder becomes the data folder, one that
  // holds no data is built on the user's word, and the window starts again on the folder in use.
  void OnKillFocusDataFolder();
  void OnKillFocusWorkName();
  void OnKillFocusTotalMaterial();
  void OnKillFocusBatchWeight();
  void OnKillFocusHidingPower();
  void OnKillFocusThickness();
  void OnNumber();
  void OnPreviousWork();
  void OnNextWork();
  void OnPreviousCandidate();
  void OnNextCandidate();
  void OnPreviousTrial();
  void OnNextTrial();
  void OnDataClearButton();
  void OnCopyTo();
  void OnSelectProductId();
  void OnSelectProductName();
  void OnSelectColorCode();
  void OnSelectCarMaker();
  void OnSolid();
  void OnMetallic();
  void OnType();
  void OnPrimaryData();
  void OnConfiguration();
  void OnTolerance();
  // "Simulation": the simulation dialog over the shown trial or candidate; the command
  // executor runs it too and reads SimulationAccepted.
  void OnSimulationButton();
  void OnSimulation();
  // "Candidate/History": the list of what the window shows; "History": the history list, then
  // every step is stored.
  void OnCandidateHistory();
  void OnHistory();
  // The hidden buttons that launch a dialog, measure or export (Set Mode, Weighing, Re-Input,
  // Color Difference, Illuminant, the measurements, DB, BRDF), by control.
  void OnLaunch(int id);

  // --- CommandOperations
  bool Busy() override;
  void ReloadCurrentWork() override;
  void Paint() override;
  void ShowStatus(const std::string& line) override;
  void ExitProgram(int exit_code) override;
  int SetSampleFromCommand(int mode) override;
  int SetTrialFormulaFromCommand(int mode) override;
  int SearchCommand(int mode) override;
  int CorrectionCommand(int mode) override;
  int SetHistoryDatabase() override;
  int SetCommandDatabase() override;
  int OnDataClear() override;
  int DeleteHistoryStep() override;
  int DeleteDatabaseEntry() override;
  int ReadHistoryCommand() override;
  int FormulateCommand() override;
  int SimulationCommand() override;

  commandfile::CommandProtocol& protocol() { return protocol_; }
  BusyGate& gate() { return core_.Gate(); }
  // The exit code EXIT asked for; nullopt while the window was not ended by a command.
  std::optional<int> exit_code() const { return exit_code_; }
  bool sample_image_loaded(int kind) const { return kind >= 0 && kind < 3 && image_loaded_[kind]; }
  const std::array<int, kProductIdListEntries>& product_id_index() const { return product_id_index_; }
  const std::array<int, kColorCodeListEntries>& color_code_index() const { return color_code_index_; }

  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

 protected:
  // The main panel alone, with the wait state it shows.
  virtual void DrawMainPanel();

 private:
  // The change test of the work's edits: true, with the edit's text taken into `member`, when the
  // edit's text changed.
  bool EditChanged(int id, std::string& member);
  void OnKillFocusNumber(int id, std::string& member, const platform::ui::NumberRange& kind,
                         const std::function<void(double)>& store);
  void AfterWorkChange();
  void RedrawAll();
  // The correction weights and the correction of the shown trial (CurrentWork), with the wait
  // message on the main panel while it runs: true when a correction was stored. By hand, an
  // add-only correction without a solution is told in a box.
  bool RunCommandCorrection(bool by_hand);
  // One step of the command loop, and the step timer set for the next one it asks for.
  void RunCommandStep();
  void StoreShownTrial();
  void ReleaseSampleImages();
  // Measure of Target and of Trial take reading 0 of the instrument's memory.
  void OnMeasureTarget();
  void OnMeasureTrial();
  void OnSubstrate();
  void OnDatabase();
  void OnBrdf();

  // EditionHooks: every command runs in the window, so no worker is launched, confirmed or polled.
  void ShowMessage(std::string_view text) override { MessageBox(text); }
  void RedrawResultPanels() override { Paint(); }
  void Repaint() override { Paint(); }

  Hooks hooks_;
  commandfile::CommandProtocol protocol_;
  MainWindowCore core_;
  BusyGate& gate_ = core_.Gate();  // the commands and the in-window runs hold it
  std::optional<int> exit_code_;
  // The folder's news reaches the window through a posted task, which must not outlive it.
  std::shared_ptr<COrbanthDlgTMB*> alive_ = std::make_shared<COrbanthDlgTMB*>(this);

  platform::gfx::Image images_[3];
  bool image_loaded_[3] = {false, false, false};

  std::string work_name_, total_material_, batch_weight_, hiding_power_, thickness_;  // edits 1002..1006
  void RunManualCalculation(int mode, int job, bool solid);
  void DrawManualStage(const calc::WorkingFormula& f, std::string_view stage);
  std::string data_accuracy_text_;
  std::string status_text_, type_text_;    // statics 1001, 1053
  std::string static_1483_, folder_text_;  // statics 1483, 2221

  std::array<int, kProductIdListEntries> product_id_index_{};
  char product_id_names_[kProductIdListNames][13] = {};
  std::array<int, kColorCodeListEntries> color_code_index_{};
  int list_selection_[4] = {0, 0, 0, 0};  // combos 1600..1603
};

// Runs the command-file main window modally for edition 17 and returns the program's exit
// status: the code EXIT asked for, 0 when the window was closed otherwise.
int RunCommandFileWindow();

}  // namespace app
