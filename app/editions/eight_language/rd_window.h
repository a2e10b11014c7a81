#pragma once
// COrbanthDlgRD (dialog 222): the eight-language main window of editions 5 and 13. A painted
// page whose click areas (rd_click_regions.h) press hidden buttons; it calculates and
// corrects the current work through one MainWindowCore, shows the formula with its cost per
// kilogram, judges the shown trial GOOD, SIMILAR or BAD, exchanges formulas as CSV files
// (edition 13) and weighs a layer on the scale. Its differences from the other editions are
// the constants below: the last pager step 5, the default batch quantity 100 g, the poll
// period 1000 ms (a search 100 ms) and no confirmation before a worker starts.
// The window's members are defined by activity: rd_window.cpp (opening, paint dispatch, tool
// buttons, message map), rd_panels.cpp, rd_calculation.cpp, rd_navigation.cpp, rd_search.cpp,
// rd_simulation.cpp, rd_weighing.cpp, rd_work_fields.cpp and rd_print.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/editions/eight_language/rd_click_regions.h"
#include "app/editions/eight_language/rd_search.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/main_window_core.h"
#include "app/mainwindow/tools/maker_lists.h"
#include "app/mainwindow/tools/sample_pictures.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "calc/formulation_frame.h"
#include "calc/startup_loader.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/rd_formula_panel.h"
#include "gui/panels/rd_sample_panels.h"
#include "gui/weighing/open.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/thread/thread.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kRdWindowId = 222;
inline constexpr int kRdWindowIcon = 239;
inline constexpr std::uintptr_t kRdPollTimer = 1;

// The eight-language window's edition constants.
inline constexpr WorkPolicy kRdWorkPolicy{5, CandidateRule::kFirstStepSource, 100.0};
inline constexpr CalcTimerPeriods kRdTimerPeriods{1000, 1000, 1000};
inline constexpr int kRdSearchPollMs = 100;
// A candidate goes into an empty first batch only; the clear component makes every layer up
// to 100 % when the rest weighs more than 5 mg; a DE formula is weighed with both its coats;
// a weighed step is of kind 1 until it is measured.
inline constexpr WeighingPolicy kRdWeighing{.candidate_into_empty_first_batch_only = true,
                                            .fill_up_above_grams = 0.005,
                                            .slot_formula_whole = true,
                                            .weighed_sets_trial_kind = true};

// The work's panel kind from what is stored: edition 5 0 2C, 1 3C (coat type 4), 2 DE (108),
// 3 RM (two-coat by append); edition 13 0 2C, 1 SLD (solid).
// The work keeps no kind of its own: the coat button sets the coat type and the method
// together with the kind, so the pair names the kind it chose and a stale or out-of-range
// kind cannot arise. A pair the button never makes is shown by the 2C painter, which lists
// every grouped formula.
int RdCoatKind(int edition, int coat_type, int batch_method);

// The judgement of the shown step: 0 SIMULATION RESULT (a candidate or an unmeasured step),
// 1 GOOD, 2 SIMILAR, 3 BAD from the largest difference `worst` over the judged geometries.
int RdJudgement(bool measured, bool solid, double worst);
// "GOOD", "SIMILAR", "BAD" or "SIMULATION RESULT" with the language's bitmap suffix.
std::string RdJudgementBitmap(int judgement, int language);
// The progress panel of a running worker, in the grouped or the slot form of the coat type.
const gui::panels::ProgressPanelTable& RdProgressTable(bool slot_form);

class COrbanthDlgRD : public platform::ui::Dialog, private EditionHooks {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    // The start-up splash that reads the settings and the data (CRdmSprush).
    std::function<void()> startup;
    CalcEngineAccess engine = CalcEngineAccess::Default();
    // The calculation preparations; left empty, the window's own (rd_manual_mode.h), whose
    // manual mode paints its stages into the formula panel.
    CalcPreparations preparations;
    std::function<int()> weigh = &gui::weighing::RunEditionWeighing;  // the guided weighing dialog (RDMWeighing)
    // The measurement dialogs: the compact one (CZQMeasureDlgRd) and the measurement window.
    std::function<int()> measure_compact;
    std::function<int()> measure_full;
    // The car makers (text 4) and their colour codes (text 2) of the general set.
    std::function<std::vector<MakerKeyPair>()> maker_pairs;
    // The second a stopped run's text stays on show before the window is repainted.
    std::function<void(int ms)> pause = [](int ms) { platform::thread::SleepMs(static_cast<std::uint32_t>(ms)); };
  };

  static Hooks DefaultHooks();
  explicit COrbanthDlgRD(platform::ui::Window parent = {}, Hooks hooks = DefaultHooks());
  ~COrbanthDlgRD() override;

  bool OnInitDialog() override;
  // SampleImageLoaded of sample picture 0, 1 or 2.
  int SampleImageLoaded(int slot) const { return slot >= 0 && slot < 3 ? samples_.loaded[slot] : 0; }
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  void OnOK() override {}  // Enter never closes the window

  void OnPaint();
  void OnTimer(std::uintptr_t id);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);

  // Region actions.
  void OnWorkNumber();
  void OnPrevWork();
  void OnNextWork();
  void OnPrevTrial();
  void OnNextTrial();
  void OnDeleteWork();
  void OnMeasureTarget();
  void OnMeasureTrial();
  void OnPrevCandidate();
  void OnNextCandidate();
  void OnDatabase();
  void OnPrintOut();
  void OnSearch();
  void OnSearchCor();
  void OnTwoCoatCcm();
  void OnThreeCoatCcm();
  void OnSolidCcm();
  void OnCandidate();
  void RequestCalculation();
  // A remake work's CALC: the correction settings of a remake, then the correction by the work's
  // correction method; it never formulates.
  void StartRemake(int work);
  void OnManualSimulation();
  void OnGraphSimulation();
  void OnReinput();
  void OnSetMode();
  void OnExit();
  void ToggleCoatKind();
  void ImportFormulaCsv();
  void ExportCcmCsv();
  void WeighLayer(int layer);
  void OnWeighFirst();
  void OnWeighSecond();
  void ToggleDifferenceView();
  void OnConfiguration();
  // The tool buttons no region reaches.
  void OnPrimaryData();
  void OnSetComponents();
  void OnSubstrate();
  void OnIlluminant();
  void OnHistory();
  void OnTolerance();
  void OnManual() {}  // the button has no action
  void OnBrdf();
  void OnAccuracy();
  void OnCopyTo();
  void OnKillFocusBatchQuantity();
  void OnKillFocusWorkName();
  void OnKillFocusColorMaterial();
  void OnKillFocusHidingPower();
  void OnKillFocusThickness();
  void OnKillFocusColorMaterialRest();
  void OnSelchangeCarMaker();
  void OnSelchangeColorCode();
  void OnColorDifference();
  void OnSimulation3();
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void ShowEnlargedGraph();
  // The data folder: the paint-line combo, the folder edit (which can build a new folder) and
  // the marker file of the "Paint Type" button; each ends in a new initialisation.
  void OnSelchangePaintType();
  void OnKillFocusDataFolder();
  void OnPaintType();
  // Step 0 fills the maker combo and goes on with step 1, the chosen maker's colour codes.
  void FillCarMakerCombos(int step);
  void SelectWorkCarMaker(int work);

  // Panels.
  void DrawPageBitmaps(platform::gfx::Canvas& dc);
  void DrawFormulaPanel();
  void DrawStageFormula(const calc::WorkingFormula& f, std::string_view title, int done, int total);
  void DrawColourDifferencePanel();
  void DrawSpectralGraph();
  void DrawJudgement();
  void DrawCoatSelectionFrames();
  void DrawBusyIndicator();
  void DrawCoatTypeBitmap();
  void RedrawAllPanels();
  // The difference graph in its hidden frame and the trend graph.
  void DrawSmallGraphs();

  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  // --- state, for tests
  MainWindowCore& Core() { return core_; }
  rd::LayerBlocks Blocks() const { return blocks_; }
  std::span<const gui::ClickArea> ClickAreas() const { return areas_; }
  bool Searching() const { return search_active_; }
  int CcmSelection() const;  // the shown work's
  int MakerIndex() const { return maker_index_; }
  int DifferenceFieldRenders() const { return field_cache_.renders; }
  int CodeIndex() const { return code_index_; }
  const gui::panels::RdFormulaModel& LastFormulaPanel() const { return formula_model_; }

 private:
  // EditionHooks
  // No confirmation before a worker starts.
  bool ConfirmCalculation() override;
  void StartPollTimer(int period_ms) override;
  void StopPollTimer() override;
  void DrawProgress() override;
  void ShowMessage(std::string_view text) override;
  void RedrawResultPanels() override { RedrawAllPanels(); }
  void ReloadCurrentWork() override;
  void Repaint() override { Invalidate(); }
  void PauseAfterStop() override {
    if (hooks_.pause) hooks_.pause(1000);
  }
  // A work in manual mode is made of the colorants of candidate 0, all of them must-use.
  int ChooseFormulationMode(int job) override;
  int ManualFormulationMode(int job);
  void PostProcessResults(int job) override;
  // Colour only, or with the sparkle values of a BYK Micro Tri Effect target (never a solid's).
  int TextureKindOf(int job, int trial) override;

  gui::panels::RdSampleView SampleView() const;
  gui::panels::RdTrendView TrendView() const;
  // The database search worker: started with its checks (remake works), followed on the poll
  // timer, and stopped by the calculation press; the gate is shut while it runs.
  void StartDatabaseSearch();
  void LaunchSearch();
  void PollSearch();
  void StopSearch();
  void EndSearch(std::int32_t unfinished);  // `unfinished`: the status of a worker that set none
  void ShowWork();
  void UpdateTrialButtons();
  void LoadBitmaps();
  void ApplyJobDefaults(core::WorkRecord& w);
  // Ends the running worker; the progress panel says `title` for it.
  void StopRun(const char* title);
  void Reinitialise();
  // Takes the dialog's texts and numeric edit `text` as a value of its `kind` rounded to two
  // decimals, the edit showing "%6.2f" of it in its 15 characters; nullopt when refused (the
  // edit as it was).
  std::optional<double> TakeTwoDecimals(std::string& text, const platform::ui::NumberRange& kind);
  std::string Caption() const;

  Hooks hooks_;
  MainWindowCore core_;
  BusyGate& gate_ = core_.Gate();

  platform::gfx::Brush background_ = platform::gfx::Brush::Null();
  std::array<platform::gfx::Image, 11> images_;
  // Images 0 to 2: the three sample pictures, which no panel draws (the judgement frame draws
  // its own bitmap where the sample's would go).
  SamplePictures samples_;
  std::array<int, 10> geometry_shown_{};
  gui::panels::RdFormulaModel formula_model_;
  rd::LayerBlocks blocks_;
  std::array<gui::ClickArea, rd::detail::kAreaCount> areas_ = rd::kOneBlockAreas;
  int corrected_trial_ = -1;                         // the step a launched correction fills, -1 a formulation
  gui::panels::RdDifferenceFieldCache field_cache_;  // the difference graph's field, drawn once
  bool search_active_ = false;
  database::DBCoatTypeFilter
      search_filter_;  // a coat type without a filter keeps the last   // 0 colour differences, 1 texture differences
  int busy_angle_ = 0;
  const char* stop_title_ = nullptr;  // what the progress panel says of a run the user stopped
  int static_colour_requests_ = 0;
  bool update_scheduled_ = false;
  bool refused_ = false;  // the last formulation mode asked for was refused with a message
  int drawn_kind_ = 0;    // the panel kind drawn last; the first two-coat drawing redraws nothing
  std::string work_name_, colorant_total_, batch_quantity_, hiding_power_, thickness_, binder_;
  std::string label_1001_, label_1053_, work_number_, data_folder_;
  std::vector<MakerKeyPair> maker_table_;
  MakerLists maker_lists_;
  int maker_index_ = -1, code_index_ = -1;
};

// Runs the eight-language main window modally, without a parent.
int RunEightLanguageMainWindow();

}  // namespace app
