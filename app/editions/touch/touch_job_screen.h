#pragma once
// TouchJobScreen: the job page of the touch edition, one class for screen three (one can of
// 15 formula rows, dialog 356) and the work screen (a base and a top can of 14 rows each,
// dialog 366). A JobScreenTables value holds everything the two differ in: the release and
// cell rectangles, the screen picture, the row layout and guidance set, the step bar, the
// edit ids. The job state itself is engine::TouchJobState; the step corrections, the toner
// add-on and the weighing plans are the engine's; the page loads the current work into them,
// dispatches touches, stores what a step changed and paints.
//
// CALCULATION runs on the user-interface thread under the menu window's gate; a solid CCM of
// screen 2 still running is stopped by request and joined instead.
//
// The page is one class in four files: the screen itself (its template, fields, click tables,
// message map and touch dispatch) in touch_job_screen.cpp, its weighings in
// touch_job_weighing.cpp, its steps (loading and storing a step, the step track, CALCULATION,
// the reading) in touch_job_steps.cpp and its painting in touch_job_painting.cpp; what they
// share is in touch_job_shared.h.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/editions/touch/touch_job_calculation.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_result_panels.h"
#include "app/editions/touch/touch_work_access.h"
#include "app/mainwindow/main_window_core.h"
#include "engine/recipe/touch_addon.h"
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/touch_job_state.h"
#include "engine/recipe/touch_steps.h"
#include "engine/recipe/touch_weighing_start.h"
#include "gui/panels/touch_formula_table.h"
#include "gui/panels/touch_job_painters.h"
#include "gui/panels/touch_sample_pictures.h"
#include "gui/panels/touch_step_bar.h"
#include "gui/reports/touch_print.h"

namespace app::touch {

// The commands the release table's areas press; the row cells follow from kRowCell on. The
// weighing steps of the cans lie together, from kWeighing to kTopLeftOver.
enum JobAction : int {
  kNoAction = 0,
  kHistory = 3200,
  kCalculation,
  kWeighing,  // screen three's WEIGHING, the work screen's BASE WEIGHING
  kTopWeighing,
  kFinalWeighing,  // screen three's FINAL WEIGHING, the work screen's base can
  kTopFinalWeighing,
  kLeftOver,  // the remains of the (base) can
  kTopLeftOver,
  kReading,
  kPrintSheet,
  kPrintLabel,
  kReset,
  kStepTrack,
  kNameColumn,
  kModeSwitch,
  kViewBack,
  kViewForward,
  kTonerBack,
  kTonerForward,
  kThickness,
  kBaseTotal,
  kTopTotal,
  kPanelArea,
  kRowCell = 3300,
  kLastRowCell = 3399,
};

// The sparkle page of the panel area exists for the three-angle effect instruments only.
bool SparklePageModel();

// A caption of a button face drawn where the installation has no screen picture.
struct FaceCaption {
  int action;
  const char* english;
};

struct JobScreenTables {
  int dialog_id;
  std::string_view screen;  // "CALCSIM1": the picture "HRW_CALCSIM1.bmp" / "HRW2_CALCSIM1.bmp"
  engine::JobScreen kind;
  const engine::JobLayout* layout;
  const gui::panels::StepBarLayout* step_bar;
  std::span<const gui::ClickArea> hits;       // release rectangles, first match wins
  std::span<const gui::ClickRect> row_cells;  // the amount cell of each row
  std::span<const FaceCaption> captions;
  std::span<const int> row_edits;                // the row edits' ids in row order, at least one per row cell
  int target_edits[2];                           // the (base) can's target volume, the top can's (0 none)
  int total_edits[2];                            // the (base) can's total in the shown view, the top can's (0 none)
  std::span<const gui::ClickRect> total_tracks;  // the slider of each can's total
  bool total_tap;  // a tap on a total track steps it; else only its held arrows and the drag
  gui::panels::ProgressTexts progress_texts;
  int job_screen_kind;  // what the history screen is told: 0 screen three, 1 the work screen
};
extern const JobScreenTables kScreenThreeTables;
extern const JobScreenTables kWorkScreenTables;

// Whether a job goes to the work screen: coat types 4 to 7, and 108 and 109 when the
// candidate holds a colorant in a layer-1 slot.
bool UsesWorkScreen(int coat_type, const core::SlotFormula& candidate);
// The top of row `row`'s knob (16 pixels high) on a page of `cans` cans.
int RowKnobY(int cans, int row);

// What the screen says when a weighing of a can may not start: the message row of the refusal
// for the screen, the weighing and the can in the language; empty for a silent refusal, and for
// a row said only in the edition's three languages under another one.
std::string_view WeighingRefusalMessage(engine::JobScreen screen, engine::CanWeighStep what, int can,
                                        engine::WeighingRefusal refusal);

// The prints' texts and the pages of the shown rows (one per can, amounts in grams).
struct JobPrint {
  gui::reports::JobPrintTexts texts;
  std::vector<gui::reports::PrintLayerPage> pages;
};

// What the page asks of the window that hosts it.
struct JobScreenHost {
  std::function<void(int set, int step)> guidance;  // the band's prompt, repainted at once
};

class TouchJobScreen : public TouchPage {
 public:
  TouchJobScreen(const JobScreenTables& tables, MainWindowCore& core, TouchWorkAccess& access, JobScreenHost host,
                 platform::ui::Window parent);
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  // The gated entries of the map wait while a calculation or a command owns the work.
  bool RefusesGatedCommands() const override { return !core_.MayAct(); }

  void OnPaint();
  void OnShowWindow(bool show, unsigned status);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);
  void OnKillFocusRow(int id);
  void OnKillFocusTarget();
  void OnKillFocusTopTarget();
  void OnKillFocusBaseTotal();
  void OnKillFocusTopTotal();
  // A right click or press and hold on the base-paint column deletes the row's base paint.
  void OnContextMenu(platform::ui::Window wnd, platform::ui::Point pt);

  // Before the menu leaves the page: 1 to stay (base paints changed that cannot be kept, and
  // the user keeps them), 0 to go (the rows are reloaded when the user drops them).
  int ConfirmDiscardChanges();
  // When the page is hidden: edited rows are stored when the user says so, else dropped.
  void ConfirmSaveOnHide();

  // The commands of the release table; those that need the point take the release's.
  void OnRowCell(int id);
  void OnReadingArea();
  void OnCanArea(int id);
  void OnHistoryArea();
  void OnNameColumn();
  void OnStepTrack();
  void OnViewStep(int id);
  void OnTonerStep(int id);
  void OnThicknessArea();
  void OnTotalArea(int id);
  void OnPanelArea();
  void OnCalculationButton();
  void ReadTrialColour();
  void OnPrintLabel();
  void OnPrintSheet();
  // The weighing steps of a can (0 the only or the base can, 1 the top can): the job handed to
  // the weighing screen, and what it weighed into the step.
  using WeighStep = engine::CanWeighStep;
  void WeighCan(int can, WeighStep what);
  // The work screen's weighing of what remains in a can after the trial was sprayed: the
  // next step starts from it.
  void WeighLeftOver(int can);
  // A tap on the base-paint column: the row's colorant from the base-paint list, kept only
  // when the can's composition allows it.
  void ChangeBasePaint(int y);
  JobPrint CollectPrint() const;
  gui::reports::SheetTexts CollectSheetTexts(const gui::reports::JobPrintTexts& job) const;
  void OnReset();
  void ToggleFormEdit();
  void StepAmountView(bool forward);
  void StepTonerSwitch(bool forward);
  void StepTrial(int x);

  // Which half of the prediction of the displayed rows a caller wants.
  enum class PredictionPart { kAll, kSpectra, kTexture };
  // Form edit changes the rows without a prediction; a caller that wants one whatever the
  // mode (the paint, a step move, the history's return, a weighed batch) says so.
  enum class PredictionMode { kInSimulation, kInEitherMode };
  // The prediction of the displayed rows into the shown spectra and appearance values, once
  // per show or change; the half not asked for keeps its last value.
  void PredictDisplayedFormulation(PredictionPart part = PredictionPart::kAll,
                                   PredictionMode mode = PredictionMode::kInSimulation);
  // The current step recalculated after its amounts changed (mode 1 drops an emptied colorant,
  // see RecalculateStep; `slot` the three-coat variant's), reloaded and predicted; the page is
  // left in form edit. No control of the page calls it.
  void RecalculateCurrentTrial(int mode, int slot);
  // The band's prompt for the displayed step.
  int GuidanceStep() const;
  // Hands a prompt to the band of the window that hosts the page, repainted at once.
  void SendGuidanceStep(int step);

  const engine::TouchJobState& State() const { return state_; }
  engine::TouchJobState& State() { return state_; }
  const JobScreenTables& Tables() const { return tables_; }
  int PendingEvaluation() const { return pending_evaluation_; }
  int BasePaintRow() const { return base_paint_row_; }
  int DragTarget() const { return drag_; }
  int PressedKnob() const { return pressed_knob_; }
  int RowEditId(std::size_t row) const {
    return row < tables_.row_edits.size() ? tables_.row_edits[row] : 0;
  }  // pressed on, no drag detected yet
  int GraphPage() const { return graph_page_; }
  const core::TextureValues& PredictedTexture() const { return texture_; }
  // What the result panels show: the target against the displayed formula.
  ResultPanelData PanelData() const;
  TrendGraphData TrendData() const;
  // What the step bar's header and the formula table show.
  gui::panels::StepBarHeader Header() const;
  gui::panels::FormulaTableState TableState() const;

  // The formula table with its swatches, sliders and totals.
  void DrawFormulationPanel(platform::gfx::Canvas& dc) const;

 private:
  // The weighings (touch_job_weighing.cpp). Whether a weighing of the can may start now, as
  // the rule of the weighings reads the page.
  engine::WeighingStart WeighingStartOf(int can, WeighStep what) const;
  // A weighing that may not start is said, where its refusal has a message, and true.
  bool RefusedToWeigh(int can, WeighStep what) const;
  // The parts of WeighCan: the optics readied, a candidate taken over as the first step (and
  // given back), the lines planned, a full can refused, the weighing screen's job, the base can
  // weighed as a solid, a cancel and what the scale weighed written into the step.
  struct CanWeighingRun;
  void ReadyWeighingOptics(const CanWeighingRun& run) const;
  void TakeOverCandidateToWeigh(CanWeighingRun& run);
  void ClearCandidateTakeOver(const CanWeighingRun& run);
  void PlanCanWeighing(CanWeighingRun& run);
  bool RefusedOverTarget(const CanWeighingRun& run);
  void FillWeighingJob(const CanWeighingRun& run) const;
  void WeighBaseCanAsSolid(CanWeighingRun& run);
  void CancelCanWeighing(const CanWeighingRun& run);
  void TakeWeighedCan(CanWeighingRun& run);
  // The job evaluated for the step weighed (the first step against its candidate).
  void EvaluateWeighedStep();

  // The steps (touch_job_steps.cpp).
  void LoadStepIntoScreen();
  // `keep_appearance`: the record keeps its own appearance values.
  void SaveStepFromScreen(bool keep_appearance = false);
  engine::TrialState CurrentTrialState() const;
  bool HasUnsavedEdits() const;
  // What the displayed step holds, as the step bar and the band's prompt read it.
  engine::GuidanceFlags StepFlags() const;
  bool StepOpen() const;  // no trial colour read and no can weighed
  // Evaluates the job's reference formulas.
  bool EvaluateJob(int kind);  // true when the references were evaluated

  // The painting (touch_job_painting.cpp).
  void DrawFace(platform::gfx::Canvas& dc) const;
  void DrawThickness(platform::gfx::Canvas& dc) const;
  // A block of the page as the screen picture (or the drawn face) has it.
  void RestoreBackground(platform::gfx::Canvas& dc, int x, int y, int width, int height) const;
  void DrawProgress(int kind, int first, int second);
  void DrawResultPanels(platform::gfx::Canvas& dc) const;
  void DrawTrialKnob(platform::gfx::Canvas& dc) const;

  // The screen itself (touch_job_screen.cpp).
  void RefreshAmountTexts();
  int ThumbWidth() const;
  int RowThumbPosition(int row) const;
  void KillFocusTotal(int can);
  void SlideTotal(int can, int x, double step, bool drag);
  void AfterEdit();  // the prediction in simulation mode, the band and the repaint
  void AfterTargetEdit();
  // The sample pictures of the target and the displayed step (or candidate), for the
  // instruments that take them.
  void LoadPanelImages();
  void PredictDisplayedTexture();
  void Message(std::string_view text, bool error) const;
  // An error box in the edition's three languages; under another one the action is still
  // refused, without a box.
  void Refuse(const Text3& text) const;

  const JobScreenTables& tables_;
  MainWindowCore& core_;
  [[maybe_unused]] TouchWorkAccess& access_;
  JobScreenHost host_;
  engine::TouchJobState state_;
  std::vector<engine::TouchRow> rows_at_load_;
  platform::gfx::Image knob_, knob2_, graph_back_;
  gui::panels::SamplePictures pictures_[2];  // the target's, the step's
  core::TextureValues texture_{};
  int graph_page_ = 0;  // 0 the colour page, 1 the sparkle page
  core::AngleSpectra predicted_{}, try_spectra_{};
  // The formula a running correction starts from, predicted: the panel's reference meanwhile.
  core::AngleSpectra panel_reference_{};
  bool correcting_ = false;
  double panel_scale_ = 10;  // the progress panel's full scale, kept from one drawing to the next
  int pending_evaluation_ = -1;
  int drag_ = -1;
  int pressed_knob_ = -1;  // the knob pressed on, a drag target once a drag is detected
  platform::ui::Point pressed_at_;
  platform::ui::Point released_at_;  // the last release, for the areas that act at their point
  std::uintptr_t repeat_timer_ = 0;
  int repeat_x_ = 0;
  int first_visible_ = 0;
  int base_paint_row_ = -1;  // the row of the last base-paint change, -1 none
  bool shown_ = false, toner_offered_ = false, face_buttons_ = false;
};

}  // namespace app::touch
