#pragma once
// COrbanthDlgWPX (dialog 340): the weighing edition's main window (edition 12). Its face is one
// picture with every command button painted on it; the real buttons stay hidden and a released
// or double-clicked mouse button goes through the constant click tables (wpx_click_areas.h).
// It formulates solid works, corrects measured trials in the window (by weight) or in the
// worker, weighs on the connected scale and shows the formula, difference and progress panels.
// Its differences from the other editions are the constants below: the last pager step 3, the
// work's selected output shown first, polls of 1000 ms (the toner addition 500, the search and
// correction 400), confirmation for corrections only, the solid completion of a formulation and
// its one second pass.
//
// The window's members are defined by activity: wpx_window.cpp (the frame, the commands and the
// message map), wpx_window_panels.cpp (the panels), wpx_window_runs.cpp (the runs and what the
// calculation controller asks of the window) and wpx_window_work.cpp (the shown work's fields
// and lists).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/editions/weighing/wpx_correction.h"
#include "app/editions/weighing/wpx_ids.h"
#include "app/editions/weighing/wpx_lists.h"
#include "app/editions/weighing/wpx_remaining.h"
#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_toner.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/calc_preparation.h"
#include "app/mainwindow/main_window_core.h"
#include "gui/common/picture_face.h"
#include "gui/panels/tablet_difference_graph.h"
#include "gui/panels/touch_sample_pictures.h"
#include "gui/panels/weighing_formula_panel.h"
#include "gui/weighing/open.h"
#include "platform/gfx/canvas.h"
#include "platform/thread/thread.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kWpxWindowId = 340;
inline constexpr std::uintptr_t kWpxPollTimer = 1;
inline constexpr int kWpxClientWidth = 1270, kWpxClientHeight = 732;
inline constexpr const char* kWpxMainPicture = "C:\\Corvane\\TL_WPX\\WPX_MAIN.bmp";
inline constexpr const char* kWpxMainPictureEnglish = "C:\\Corvane\\TL_WPX\\WPX_MAIN_ENG.bmp";

// The window stores its candidates at the first image angle only, and reads them back so.
inline constexpr WorkPolicy kWpxWorkPolicy{.last_pager_step = 3,
                                           .candidate_rule = CandidateRule::kSelectedOutput,
                                           .default_weight = 1000.0,
                                           .outputs_first_image_only = true};
inline constexpr int kWpxWindowIcon = 239;
inline constexpr CalcTimerPeriods kWpxTimerPeriods{1000, 1000, 1000};
inline constexpr int kWpxTonerPollMs = 500;
inline constexpr const char* kWpxCorrectionCaption = "Correction";  // button 1
inline constexpr int kWpxSearchCorrectionPollMs = 400;
// The characters the first quantity's edit holds.
inline constexpr int kWpxFirstQuantityChars = 10;

// The status text of the formula panel while a correction (1) or a search (2) runs, in English
// (0) or Japanese (5); empty otherwise.
std::string_view WpxStatusText(int activity, int language);
// The main picture of a language: Japanese for 5, English for every other.
const char* WpxMainPicturePath(int language);

// The standard preparations, but a one-combination solid keeps the formula's flop-control
// colorants and stores output 0 reduced by the paint system (WpxSolidReduction).
CalcPreparations WpxPreparations();

class COrbanthDlgWPX : public platform::ui::Dialog, private EditionHooks {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    std::function<void()> splash = &RunWpxSplash;  // loads the data model (CWpxSprush)
    CalcEngineAccess engine = CalcEngineAccess::Default();
    CalcPreparations preparations = WpxPreparations();
    std::function<bool()> confirm = &ConfirmWithCalculationMessage;
    std::function<int()> weigh = &gui::weighing::RunWeighing;    // the guided weighing dialog
    std::function<int()> measure = &RunWpxMeasurement;           // CZQMeasureDlgWpx
    std::function<int()> simulate;                               // CZQSimulateWpx when empty
    std::function<int(WpxRemainEntry&)> remain = &RunRemainWpx;  // RemainWpx
    std::function<int()> pick_work = &RunWorkPicker;             // CZQMasterWpx on the work list
    std::function<int()> candidates = &RunCandidateList;         // CZQCandidateWpx
    std::function<int()> options = &RunOptions;                  // CZQOptionWpx
    // The second a stopped run's text stays on the panel, messages unprocessed.
    std::function<void(int ms)> pause = [](int ms) { platform::thread::SleepMs(static_cast<std::uint32_t>(ms)); };

    static void RunWpxSplash();
    static int RunWpxMeasurement();
    static int RunRemainWpx(WpxRemainEntry& entry);
    static int RunWorkPicker();
    static int RunCandidateList();
    static int RunOptions();
  };

  static Hooks DefaultHooks() { return {}; }
  explicit COrbanthDlgWPX(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlgWPX() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnOK() override {}  // Enter never presses "Correction"

  void OnPaint();
  void OnTimer(std::uintptr_t id);
  // Whether target picture `slot` (0..3) is loaded for the texture summary.
  bool target_picture_loaded(int slot) const {
    return slot >= 0 && slot < 4 && target_pictures_.loaded[static_cast<std::size_t>(slot)] == 1;
  }
  bool trial_picture_loaded(int slot) const {
    return slot >= 0 && slot < 4 && trial_pictures_.loaded[static_cast<std::size_t>(slot)] == 1;
  }
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  // Commands of the areas without a button of their own.
  void OnSolidCcm();
  void OnHgWhite();
  void OnEditModeRefusal();
  void OnWeighCup(int id);
  void OnDifferenceView();

  // The commands the click areas run.
  void OnCorrection();
  void OnExit();
  void OnPrint();
  void OnType();  // steps the work's coat type (candidate view only)
  // The dialog buttons without a click area of their own.
  void OnColorDifference();
  void OnPrimaryData();
  void OnSetComponents();
  void OnSubstrate();
  void OnReInput();
  void OnSimulation1();
  void OnSimulation2();
  void OnSetMode();
  void OnDatabase();
  void OnNumber();  // picks a work from the work list
  void OnPreviousWork();
  void OnNextWork();
  void OnPreviousCandidate();
  void OnNextCandidate();
  void OnPreviousHistory();
  void OnNextHistory();
  void OnSolid();
  void OnMetallic();
  void OnMeasureTarget();
  void OnMeasureTrial();
  void OnSearch();
  void OnSearchAndCorrection();
  void OnCandidate();
  void OnOption();
  void OnDataClear();
  // The automatic toner addition of the shown correction step ("Update").
  void OnUpdate();
  // The tool buttons no click area reaches.
  void OnIlluminant();
  void OnHistory();
  void OnTolerance();
  void OnBrdf();
  void OnConfiguration();
  void OnAccuracy();
  void OnCopyTo();
  void OnSimulation3();
  void OnSentToDunmark();
  void On3Coat() {}  // the button does nothing
  void OnKillFocusWorkName();
  void OnKillFocusDataFolder();  // the system moves to the typed folder, building it when asked
  void OnKillFocusQuantity();
  void OnKillFocusSecondQuantity();
  void CommitQuantity(bool second);
  // The hidden fields of the work's total colorant amount and its film thickness.
  void OnKillFocusColorantTotal();
  void OnKillFocusThickness();
  // The car-maker and colour lists: level 0 refills the maker list, 1 the colour list of the
  // selected maker; each selects its remembered row. Other levels do nothing.
  void FillMakerColourLists(int level);
  void OnSelChangeMaker();
  void OnSelChangeColour();
  // Weighing `kind` (wpx_weighing.h) on the scale, after the gate's questions.
  void RunWeighing(int kind);
  // Steps AmountDisplayMode 0 -> 1 -> 2 -> 0 and redraws the amounts.
  void CycleAmountDisplayMode();

  // The panels, each for `work`.
  void DrawMainPicture(platform::gfx::Canvas& dc);
  void DrawFormulaPanel(int work);  // by the shown coat code: one of the four below
  void DrawTwoCoatFormula(int work);
  void DrawThreeCoatFormula(int work);
  void DrawCandyFormula(int work);
  void DrawLayerFormula(int work);
  void DrawCcmLabels(int selector);
  void DrawSummaryPanel(int work);  // the colour or the texture view by DifferenceViewMode
  void DrawColourSummary(int work);
  void DrawTextureSummary(int work);
  void DrawAuxiliaryPanel(int work);
  void DrawGraphPanel(int work);
  void DrawHistoryChart(int work);
  void DrawVersionPanel();
  void DrawProgressPanel(std::string_view text);
  void RefreshPanels();
  void UpdateNavigationButtons();

  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  // --- state, for tests
  MainWindowCore& Core() { return core_; }
  const gui::panels::TabletDifferenceField& DifferenceField() const { return difference_field_; }
  const WpxMakerLists& MakerLists() const { return *lists_; }

 private:
  // The work shown (CurrentWork within the table) and whether a candidate is shown rather than a
  // history step.
  static int Work();
  static bool CandidateShown();

  // EditionHooks
  bool ConfirmCalculation() override;
  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void DrawProgress() override;
  void SetCalculationButtonText(std::string_view text) override;
  void PauseAfterStop() override;
  void ShowMessage(std::string_view text) override;
  void RedrawResultPanels() override { RefreshPanels(); }
  void ReloadCurrentWork() override;
  void Repaint() override { Invalidate(); }
  int ChooseFormulationMode(int job) override;
  int TextureKindOf(int job, int trial) override;
  void PostProcessResults(int job) override;
  bool SecondPassWanted(int job) override;
  void ReportRunEnd(int status, std::string_view text) override;
  void CalculationEnded(int status, int job) override;
  bool CorrectByWeightInWindow(int job) override;
  bool ConvertsFormulas(int /*job*/) override { return false; }
  // A correction's outputs are stored with the first image only, as a formulation's are.
  bool StoresFirstImageOnly() const override { return kWpxWorkPolicy.outputs_first_image_only; }
  void CorrectionDeclined(int job) override;

  // The work's name and quantity fields; the quantities by whether the shown formula is
  // layered, or, `by_work_coat`, the work's own coat type.
  void ShowWork(bool by_work_coat = false);
  void EndUserDbEditMode(int work);
  void LeaveEditedWork();  // says so and ends the user-database edit mode on the work it leaves
  void ShowWorkTexts(int work);
  void PaintFormula(int work, const gui::panels::WeighingFormulaLayout& layout);
  // The sample pictures of the target and of the shown trial, for the texture view.
  void LoadTrialPictures();
  // The window's messages are in English and Japanese only: another language shows no box.
  void Say(const core::LocalText& text);
  WpxSearchWindow SearchWindow();
  void StartSolidFormulation(int line);
  // The maker and colour rows found again from the work's maker and colour texts (after an
  // edit of the user database), selected in both lists.
  // The list rows of the work's maker and colour texts; `remember`: kept as the work's rows.
  void FindWorkListRows(int work, bool remember = true);
  void FinishToner(int job);
  // DefaultBatchQuantity from the settings' default quantities.
  static void TakeDefaultBatchQuantities();
  // The database's last update time for the title, cut at its line end.
  void ReadDbUpdateTime();

  Hooks hooks_;
  MainWindowCore core_;
  BusyGate& gate_ = core_.Gate();
  gui::PictureFace picture_;
  int picture_language_ = -1;  // the language the main picture was loaded for
  gui::panels::TabletDifferenceField difference_field_;
  gui::panels::SamplePictures target_pictures_, trial_pictures_;
  platform::gfx::Image d_picture_;
  bool d_picture_loaded_ = false;
  static constexpr std::array<int, 3> kNoPictures{-1, -1, -1};
  std::array<int, 3> pictures_key_ = kNoPictures;  // work, candidate and step the pictures belong to
  std::unique_ptr<WpxMakerLists> lists_ = std::make_unique<WpxMakerLists>();
  int maker_row_ = 0, colour_row_ = 0;  // SelectedMakerRow, SelectedColourRow
  bool solid_formulation_ = false;      // the launched run is a solid formulation
  bool correction_confirm_ = false;     // the launched run is a correction: ask first
  bool toner_ = false;                  // the launched run is the automatic toner addition
  bool stopped_by_itself_ = false;      // the collected run ended at -1 without a stop request
  WpxSavedHeader toner_header_;
  WpxCanWeightLoan can_loan_;  // an APPEND toner run's view of the paint in the cup
  std::string db_time_;
  std::string data_folder_, work_name_, hidden_value1_, quantity1_, quantity2_, hidden_value2_;
  std::string caption1_, caption2_, panel_text1_, folder_text_;
  // A manual formulation computes in this thread before the window paints again, so its
  // stages are drawn on the panel as they come.
  StageListener stage_listener_;
};

// Runs the weighing edition's main window modally, without a parent.
int RunWpxMainWindow();

}  // namespace app
