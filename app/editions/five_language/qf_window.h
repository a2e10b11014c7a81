#pragma once
// COrbanthDlgQF (dialog 189): the painted main window of the five-language edition (edition 2,
// English, Italian, French, German, Spanish). Its face is one picture in the user's language
// with the buttons hidden: a click on a hot spot of the picture runs the hidden button's
// command. It calculates and corrects the current work through one MainWindowCore (the
// correction by weight in the window with the five-language policy), shows the formula panel
// (1010) and the formulation summary (1014), and pages through works, candidates and steps.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/main_window_core.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "app/mainwindow/tools/match_search.h"
#include "engine/recipe/correction_by_weight_policies.h"
#include "gui/common/picture_face.h"
#include "platform/gfx/image.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/styles.h"

namespace app {

inline constexpr int kQfWindowId = 189;
inline constexpr std::uintptr_t kQfTimer = 1;  // the banner blink, and the launched run's poll
// The key of the main window that shows the accuracy of the predictions over all works.
inline constexpr unsigned kQfAccuracyKey = platform::ui::VK_F1 + 8;  // F9

// The edition's constants: the pager shows the first batch and three corrections, the step's
// candidate is step 0's, a work without a batch gets 1000 g, a load keeps the target in hand;
// every poll at 1000 ms.
inline constexpr WorkPolicy kQfWorkPolicy{.last_pager_step = 3,
                                          .candidate_rule = CandidateRule::kFirstStepSource,
                                          .default_weight = 1000.0,
                                          .reads_target = false};
inline constexpr CalcTimerPeriods kQfTimerPeriods{1000, 1000, 1000};

// The five-language one combination optimises the estimated amounts for up to 1000 sweeps and
// knows no TCAM steps, whatever the job's switches say. The start amounts are still brought to
// the job's ratio first: the optimiser keeps the total it starts from, so left at their estimated
// sum the formula would miss the ratio the window stores it under.
inline constexpr PreparationRules kQfPreparationRules{
    .without_tcam = true, .grouped_iterations = 1000, .slot_iterations = 1000};

// The five-language correction in the window: 15 blends from w = 0.5 after a full
// optimisation, and no correction by weight of an empty batch or with a removal. Both are
// refused as a wrong weight rather than gone on with: a negative addition set to 0 leaves in the
// can another formula than the one stored and predicted for the step, and a batch that weighs
// nothing has no trial to add to: its additions would be a whole new batch stored as the
// correction of a trial that was never weighed.
constexpr engine::CorrectionPolicy QfCorrectionPolicy() {
  engine::CorrectionPolicy p = engine::kVldCorrectionPolicy;
  p.search.steps = 15;
  p.search.first_weight = 0.5;
  p.search.iterations = 1000;
  p.require_start_weight = true;
  p.refuse_negative_additions = true;
  return p;
}
inline constexpr engine::CorrectionPolicy kQfCorrectionPolicy = QfCorrectionPolicy();

namespace qf_ids {
inline constexpr int kCalculation = 1;
inline constexpr int kExit = 2;
inline constexpr int kDataFolder = 1000;
inline constexpr int kWorkName = 1002;
inline constexpr int kRatio = 1003;
inline constexpr int kTargetVolume = 1004;
inline constexpr int kDeLimit = 1005;
inline constexpr int kLayerValue = 1006;
inline constexpr int kColourDifference = 1007;
inline constexpr int kType = 1008;
inline constexpr int kWeighing = 1009;
inline constexpr int kFormulaPanel = 1010;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kSetComponents = 1012;
inline constexpr int kMeasureTarget = 1013;
inline constexpr int kSummaryPanel = 1014;
inline constexpr int kMeasureTrial = 1015;
inline constexpr int kSubstrate = 1016;
inline constexpr int kPreviousWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPreviousCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kPreviousTrial = 1022;
inline constexpr int kNextTrial = 1023;
inline constexpr int kNumber = 1026;
inline constexpr int kDataClear = 1027;
inline constexpr int kReInput = 1028;
inline constexpr int kSimulation1 = 1029;
inline constexpr int kSimulation2 = 1030;
inline constexpr int kSetMode = 1031;
inline constexpr int kDatabase = 1032;
inline constexpr int kSearch = 1033;
inline constexpr int kAccuracy = 1037;
inline constexpr int kIlluminant = 1034;
inline constexpr int kBrdf = 1035;
inline constexpr int kConfiguration = 1036;
inline constexpr int kSimulation3 = 1038;
inline constexpr int kHistory = 1158;
inline constexpr int kTolerance = 1386;
inline constexpr int kSearchAndCorrection = 1039;
inline constexpr int kCandidate = 1157;
inline constexpr int kWorkNumber = 1483;
inline constexpr int kCopyTo = 1595;
inline constexpr int kIdList1 = 1600;
inline constexpr int kIdList2 = 1601;
inline constexpr int kIdList3 = 1602;
inline constexpr int kIdList4 = 1603;
inline constexpr int kCaption1 = 1001;
inline constexpr int kCaption2 = 1053;
inline constexpr int kSolid = 2050;
inline constexpr int kMetallic = 2051;
inline constexpr int kSendToDunmark = 2052;
inline constexpr int kPrint = 2053;
inline constexpr int kOption = 2054;
inline constexpr int kSurface = 2219;
// Hidden statics with painters of their own that draw nothing.
inline constexpr int kHiddenFrames[] = {1017, 1024, 1025, 2090};
inline constexpr int kFolderName = 2221;
}  // namespace qf_ids

// Guards of the hot spots: paint system 1 knows solid works only; a candidate (not a trial) shown.
bool QfSolidOnly();
bool QfCandidateShown();

// The hot spots of the picture, in the order they are tested (bounds included), each pressing
// its hidden button. The spot above Solid has no command of its own but with paint system 1,
// which makes the Metallic spot solid too; the calculation spot is Search and Correction while
// a candidate is shown and the trial's Calculation (which also stops a running one) on a step.
inline constexpr gui::ClickArea kQfHotSpots[] = {
    {{32, 248, 94, 281}, qf_ids::kSolid, &QfSolidOnly},
    {{245, 299, 449, 330}, qf_ids::kSolid, &QfSolidOnly},
    {{32, 299, 234, 330}, qf_ids::kSolid, nullptr, "Solid"},
    {{245, 299, 449, 330}, qf_ids::kMetallic, nullptr, "Metallic"},
    {{32, 346, 147, 374}, qf_ids::kNumber, nullptr, "Number"},
    {{389, 346, 416, 374}, qf_ids::kPreviousWork, nullptr, "<"},
    {{419, 346, 444, 374}, qf_ids::kNextWork, nullptr, ">"},
    {{32, 521, 148, 554}, qf_ids::kMeasureTarget, nullptr, "Measure Target"},
    {{157, 521, 271, 554}, qf_ids::kMeasureTrial, nullptr, "Measure Trial"},
    {{157, 561, 271, 594}, qf_ids::kSearchAndCorrection, &QfCandidateShown, "Calculation"},
    {{157, 561, 271, 594}, qf_ids::kCalculation},
    {{312, 521, 447, 562}, qf_ids::kCandidate, nullptr, "Candidate"},
    {{312, 561, 380, 599}, qf_ids::kNextTrial, nullptr, "< Trial"},
    {{381, 561, 447, 599}, qf_ids::kNextTrial, nullptr, "Trial >"},
    {{32, 610, 165, 642}, qf_ids::kSendToDunmark, nullptr, "Sent to Dunmark"},
    {{173, 610, 264, 642}, qf_ids::kPrint, nullptr, "Print"},
    {{272, 610, 364, 642}, qf_ids::kOption, nullptr, "Option"},
    {{386, 610, 447, 642}, qf_ids::kExit, nullptr, "Exit"},
    {{1062, 16, 1146, 40}, qf_ids::kDataClear, nullptr, "Data Clear"},
    {{32, 561, 148, 594}, qf_ids::kSearch, nullptr, "Search"},
};

// The banner over the formula panel by MainWindowMode (1 search, 2 correction); empty for
// other modes and languages.
std::string_view QfBanner(int mode, int language);
// The balance line's name of a paint type ("QZ 739", "R9 111", "37 465" for 2 and 3).
std::string_view QfBalanceCode(int paint_type);

// The search presets: the 15, 45 and 110 degree curves (also in the tolerance record), and
// with a sparkle target 80 % colour and 20 % sparkle distance in every difference. The search
// and correction corrects grouped formulas only: a multi-layer step has none, and taken as its
// type it would correct an empty formula and hand that type to the work. A corrected candidate
// is a new formula, so the stored entry's six image values do not describe it.
inline constexpr MatchSearchPolicy kQfSearchPolicy{
    .angles = {70, 0, 100, 0, 90},
    .tolerance_angles = true,
    .colour_priorities = {100, 100, 100, 100, 100, 100, 100, 100, 0, 100},
    .texture_priorities = {80, 100, 100, 100, 100, 100, 100, 100, 0, 100},
    .mix_texture = true,
    .pattern_texts = {2, 3, 1, 4, 5},  // this window keeps the car maker first
    .corrects_grouped_hits_only = true,
    .corrected_without_image_values = true};

class COrbanthDlgQF : public platform::ui::Dialog, private EditionHooks {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    std::function<void()> startup;  // the splash that loads the data model (COsdSprush)
    CalcEngineAccess engine = CalcEngineAccess::Default();
    CalcPreparations preparations = StandardPreparations(kQfPreparationRules);
    std::function<bool()> confirm = &ConfirmWithCalculationMessage;
    std::function<void(int ms)> pause;  // the second a message stays on the panel
  };
  static Hooks DefaultHooks();
  explicit COrbanthDlgQF(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlgQF() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnOK() override {}  // Return reaches button 1, which acts only from a hot spot
  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  // SampleImageLoaded of sample picture 0, 1 or 2.
  int SampleImageLoaded(int slot) const { return slot >= 0 && slot < 3 ? samples_.loaded[slot] : 0; }

  void OnPaint();
  void OnTimer(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);

  // Commands of the hidden buttons.
  void OnCalculation();
  void OnExit();
  void OnPreviousWork();
  void OnNextWork();
  void OnNumber();
  void OnPreviousCandidate();
  void OnNextCandidate();
  void OnPreviousTrial();
  void OnNextTrial();
  void OnMeasureTarget();
  void OnMeasureTrial();
  void OnDataClear();
  void OnCandidate();
  void OnSetComponents();
  void OnSolid();
  void OnMetallic();
  void OnSendToDunmark();
  void OnCopyTo();
  void OnAccuracy();
  // The mean colour difference per geometry between every work's first candidate and its
  // target, in a message box (the accuracy key).
  void ShowAccuracySummary();
  void OnWeighing();
  void OnSetMode();
  void OnOption();
  void OnDatabase();
  // The database search (1033) and search and correction (1039, the calculation spot in the
  // candidate view): the three best stored formulas, plain or corrected, as candidates.
  void OnSearch();
  void OnSearchAndCorrection();
  void OnReInput();
  void OnPrint();  // the formulation sheet (2053, hot spot 14)
  // Buttons the picture gives no hot spot.
  void OnIlluminant();
  void OnHistory();
  void OnTolerance();
  void OnConfiguration();
  void OnSimulation3();
  void OnBrdf();
  void OnColourDifference();
  void OnType();
  void OnPrimaryData();
  void OnSubstrate();
  void OnSimulation1();
  void OnSimulation2();
  void OnKillFocusDataFolder();
  void OnKillFocusWorkName();
  void OnKillFocusRatio();
  void OnKillFocusTargetVolume();
  void OnKillFocusDeLimit();
  void OnKillFocusLayerValue();
  void OnSelchangeIdList1();
  void OnSelchangeIdList3();

  // Painters.
  void DrawBackground();
  void DrawFormulaPanel();
  void DrawFormulationSummary();
  void RedrawAll();
  void DrawHiddenFrames();

  // --- state, for tests
  MainWindowCore& Core() { return core_; }
  int main_window_mode() const { return main_window_mode_; }
  int solid_work_flag() const { return solid_work_flag_; }
  // The message shown last on the formula panel (the Dunmark wait, "Terminate Calculation!!").
  const std::string& last_banner() const { return last_banner_; }

 private:
  // EditionHooks
  bool ConfirmCalculation() override { return hooks_.confirm(); }
  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void DrawProgress() override;
  void SetCalculationButtonText(std::string_view text) override;
  void ShowMessage(std::string_view text) override;
  void RedrawResultPanels() override { RedrawAll(); }
  bool CorrectByWeightInWindow(int job) override;
  void ReloadCurrentWork() override;
  void Repaint() override { Invalidate(); }
  void PauseAfterStop() override;
  int ChooseFormulationMode(int job) override { return StandardFormulationMode(job); }
  // Image bands never enter this edition's match: spectra, with texture by the sparkle grade.
  int TextureKindOf(int job, int /*trial*/) override { return FiveLanguageTargetDataKind(job); }

  void RunStartup();
  void RunDatabaseSearch(bool correct);
  void LoadWorkResults();
  void WorkChanged();
  void UpdateSolidWorkFlag();
  void UpdateNavigationButtons();
  void LoadPictures();
  void LoadFace();  // the picture of the language, or the drawn buttons without it
  void FillIdentificationLists(int level);
  void ReadDatabaseUpdateText();
  void DrawPanelText(std::string_view text);
  bool PrepareCalculation();
  // Whether the bound text of a hidden numeric edit changed; if so `store` takes its value to
  // one decimal and the target is stored.
  void CommitNumber(std::string& text, const platform::ui::NumberRange& kind, const std::function<void(double)>& store);
  void RunSimulation(int which);

  Hooks hooks_;
  MainWindowCore core_;
  gui::PictureFace face_;
  std::array<platform::gfx::Image, 4> pictures_;  // WN, W1, W2, W3
  bool background_drawn_ = false;
  bool panel_click_active_ = false;
  int main_window_mode_ = 0;
  int solid_work_flag_ = 0;
  std::string db_update_text_;
  std::string last_banner_;
  ReferenceAmounts reference_{};            // the database formula the current candidate came from
  ReferenceSlotAmounts reference_slots_{};  // and its slot form's amounts
  SamplePictures samples_;                  // the three sample pictures with their loaded flags
  std::array<int, 4> id_selection_{};
  std::vector<int> id_list1_start_, id_list3_record_;
  std::string data_folder_, work_name_, ratio_, target_volume_, de_limit_, layer_value_, work_number_, folder_name_;
  // A manual calculation computes before the window paints again, so its stages are drawn
  // on the panel as they come.
  StageListener stage_listener_;
};

// Runs the five-language main window modally, without a parent.
int RunFiveLanguageMainWindow();

}  // namespace app
