#pragma once
// The calculation controller of a main window: the only launcher and poller of the window's
// calculations. It chooses the preparation of a job, asks for confirmation, starts the one
// calculation worker with the entry that fits the job, follows it on the window's poll timer
// and, when the worker has finished, stores what it produced into the work it was launched
// for (not whatever work is current by then).
//
// Rules it keeps:
//  - One calculation at a time. While one is launched and not yet collected by the poll, no
//    second one is prepared (a preparation would clear the running worker's progress).
//  - CalcStatus is 1 before the worker exists (the worker launcher sees to it), so a worker
//    that starts late is never read as finished; a worker that cannot be started is reported
//    and nothing is collected.
//  - Stop is a request plus a join: the worker ends at its next check and writes nothing
//    after it; nothing of a stopped run is stored.
//  - Results are taken only at CalcStatus 0. A worker that ends without a final status is a
//    failure.
//
// What differs between the windows (the confirmation, the timer and its periods, the
// progress drawing, the button text, messages, the reload and the repaints) goes through
// CalcWindowHooks; a window owns one controller, and tests drive it with a fake window.
// User-interface thread only.

#include <functional>
#include <string>
#include <string_view>

#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/calc_preparation.h"
#include "calc/calculation_launch.h"

namespace app {

inline constexpr std::string_view kCalculationCaption = "Calculation";
inline constexpr std::string_view kTerminateCaption = "Calc Terminate";
inline constexpr std::string_view kTerminatedMessage = "Terminate Calculation!!";
inline constexpr std::string_view kFailedMessage = "Can not Calculation!!";

// Periods of the poll timer, by what was launched.
struct CalcTimerPeriods {
  int formulation_ms = 400;
  int correction_ms = 500;  // a correction through the formula
  int weight_correction_ms = 400;
  int search_correction_ms = -1;  // the search and correction; -1: formulation_ms
};

class CalcWindowHooks {
 public:
  virtual ~CalcWindowHooks() = default;
  // The last question before a worker starts; true to start.
  virtual bool ConfirmCalculation() = 0;
  virtual void StartPollTimer(int period_ms) = 0;
  virtual void StopPollTimer() = 0;
  // The progress panel from CalcProgressBlock; ProgressTick says full drawing (0) or update (1).
  virtual void DrawProgress() = 0;
  virtual void SetCalculationButtonText(std::string_view text) = 0;
  virtual void ShowMessage(std::string_view text) = 0;
  // The result panels of the current work.
  virtual void RedrawResultPanels() = 0;
  // The formula panel naming the work in progress (core::WorkProgressKind), drawn while a
  // request prepares and confirms its run; nothing by default.
  virtual void DrawWorkInProgress() {}
  // The current work from its files (after a run ends, so nothing half-made stays in memory).
  virtual void ReloadCurrentWork() = 0;
  virtual void Repaint() = 0;
  // The pause between a stop and the repaint that follows it (one second in the standard window).
  virtual void PauseAfterStop() = 0;
  // The pause before a multi-sequence run requests its next work (one second in the standard window).
  virtual void PauseBeforeNextWork() = 0;
  // The formulation mode of a request without a correction: kCalcModeCombinationSearch,
  // kCalcModeOneCombination or kCalcModeConvert, or -1 to launch nothing (the window's own
  // checks of the target and the colorant sets, which it reports itself); kCalcModeRefused
  // launches nothing and leaves the panels undrawn.
  virtual int ChooseFormulationMode(int job) = 0;
  // Told when a launched calculation has been collected (status 0, -1 or -2), after the
  // reload and the repaint, or stopped by a request (-1, after the stop's repaint); e.g. a
  // multi-sequence run requests its next work here.
  virtual void CalculationEnded(int /*status*/, int /*job*/) {}
  // How the poll tells that a run ended without results (status -1 or -2, `text` the stop's or
  // the failure's): by default in a message box, before the reload and the repaint.
  virtual void ReportRunEnd(int /*status*/, std::string_view text) { ShowMessage(text); }
  // A completed run's edition-specific step on `job`'s results, once they are stored and
  // before the reload and the repaint; nothing by default.
  virtual void PostProcessResults(int /*job*/) {}
  // True when a completed run's outputs are stored with the first of their three image files
  // only (MeasureType 1 while they are written); false by default.
  virtual bool StoresFirstImageOnly() const { return false; }
  // True when a press first completes a target's sparkle grade from its area and intensity
  // (true by default; a window whose calculation takes the texture values as they are says no).
  virtual bool CompletesSparkleGrades() const { return true; }
  // True when a completed run's progress drawing comes after the reload and the result
  // panels' repaint, so that it stays on show; false (drawn first) by default.
  virtual bool DrawsCompletionLast() const { return false; }
  // After a completed run of `job` has been repainted: true to request the calculation of the
  // job once more (the hook sets the pass up), before a multi-sequence run goes on; false by
  // default.
  virtual bool SecondPassWanted(int /*job*/) { return false; }
  // A correction by added weight (CorrectionAutoMode 0) of `job` that the window runs itself,
  // in place of the by-weight worker: true when it did (whatever the outcome); false by
  // default, which launches the worker.
  virtual bool CorrectByWeightInWindow(int /*job*/) { return false; }
  // The texture data a run of `job` with step `trial` shown matches (TextureKind), -1 for a
  // target not measured; by default AppearanceDataMode.
  virtual int TextureKindOf(int job, int trial);
  // True when a request of `job` always formulates: the step shown neither corrects nor
  // converts (a screen whose button only formulates); false by default.
  virtual bool FormulatesOnly(int /*job*/) { return false; }
  // False when a request of `job` never converts: a step shown that is not corrected, or a
  // work in convert mode, then starts nothing or formulates from the candidate shown; true
  // by default.
  virtual bool ConvertsFormulas(int /*job*/) { return true; }
  // Told when the confirmation of a correction worker for `job` was declined; nothing by default.
  virtual void CorrectionDeclined(int /*job*/) {}
  // Told when the confirmation of a formulation worker for `job` was declined; nothing by default.
  virtual void FormulationDeclined(int /*job*/) {}
};

// How the controller reaches the engine; the defaults are the process's one calculation worker.
struct CalcEngineAccess {
  std::function<bool(int kind)> prepare;  // the set-up: 0 formulation, 1 correction
  // Starts `thread` on the calculation worker; false when it did not start.
  std::function<bool(const calc::CalcThread& thread)> start;
  std::function<void()> request_stop;
  std::function<void()> join;
  std::function<bool()> running;

  static CalcEngineAccess Default();
};

// The preparations the dispatch chooses from, by coat type and for convert mode.
struct CalcPreparations {
  std::function<PreparationResult(int mode, int job)> grouped;
  std::function<PreparationResult(int mode, int job)> slot;
  std::function<PreparationResult(int mode, int job)> solid;
  std::function<PreparationResult(int job)> convert;
  // Before a correction worker of `job` is confirmed.
  std::function<void(int job)> correction;
};

// The preparations of calc_preparation.h.
inline CalcPreparations StandardPreparations(const PreparationRules& rules = {}) {
  return {[rules](int mode, int job) { return PrepareGroupedCalculation(mode, job, rules); },
          [rules](int mode, int job) { return PrepareSlotCalculation(mode, job, rules); },
          [rules](int mode, int job) { return PrepareSolidCalculation(mode, job, rules); },
          [rules](int job) { return PrepareConvertCalculation(job, rules); },
          [rules](int job) { PrepareCorrectionLaunch(job, rules); }};
}

// What a calculation of `job` matches besides colour (core::TextureKind): -1 when the target
// is not measured, 0 colour only (always for a solid), else by what the target carries (1
// image bands, 2 both, 3 texture), narrowed for a correction of `trial` to what the trial
// before it carries as well.
int AppearanceDataMode(int job, int trial);

// The standard window's formulation mode (its CalcWindowHooks::ChooseFormulationMode): the
// colorant sets of `job` checked against the primary data (an absent colorant is deselected),
// the optical constants made current, then kCalcModeCombinationSearch when a formula and kind
// offers another number of colorants than the job asks for; otherwise the selected colorants
// are fixed in the job's formula in id order and the answer is kCalcModeOneCombination.
// A colorant is present when the first value of its first set is not 0; a flop-control
// agent's value is read at geometry `flop_geometry` of that set. The sets are those of the
// structure `coat_type`, the job's own coat type when it is kCoatTypeOfJob.
inline constexpr int kCoatTypeOfJob = -2;
int StandardFormulationMode(int job, int flop_geometry = 0, int coat_type = kCoatTypeOfJob);

// The selected (may or must use) colorants of `w` fixed in its formula in id order, in the
// grouped groups or the slots that `coat_type` (else its own coat type) holds.
void FixSelectedColorants(core::WorkRecord& w, int coat_type = kCoatTypeOfJob);

// Each angle's missing sparkle grade of the job's target from the sparkle intensity and area
// of the same angle (both non-zero), in memory only; before every calculation and search.
void CompleteSparkleGrades(int job);

// The standard confirmation: the "CCM Auto Mode Message" dialog, modal; true on OK.
bool ConfirmWithCalculationMessage();

class CalcController {
 public:
  CalcController(CalcWindowHooks& hooks, BusyGate& gate, CalcPreparations preparations,
                 CalcEngineAccess engine_access = CalcEngineAccess::Default(), CalcTimerPeriods periods = {});
  ~CalcController();  // stops and joins a run still going
  CalcController(const CalcController&) = delete;
  CalcController& operator=(const CalcController&) = delete;

  // The Calculation button: the job's missing sparkle grades (from the sparkle intensity and
  // area of the same angle, in memory only), then by core::MultiSequenceMode 0 the request
  // for `job`, 1 the multi-sequence run, any other value nothing.
  void OnCalculation(int job);
  // Lists the picked works and requests the first ("No Calculation Setting." when none is
  // picked); after each completed calculation the poll requests the next one, and after the
  // last it says "Multi-Sequence Calculation Completed.". A stopped or failed calculation ends
  // the run silently.
  void RunMultiSequence();

  // The request: stops a running calculation; otherwise sets core::TextureKind
  // (AppearanceDataMode; an unmeasured target stops here with its message), corrects the current
  // trial of `job` when the step it corrects holds a measured trial (not for a window that
  // only formulates), else dispatches a formulation in the mode the window chooses.
  void RequestCalculation(int job);
  // The stop of a running calculation (CalcStatus 1); false, with nothing done, otherwise.
  bool StopIfRunning();

  // The launches take `job` as the window's current work: the set-ups and the workers read
  // core::CurrentWork, while the controller keeps `job` to store the results into.
  //
  // mode 2 convert mode; otherwise the preparation of the job's coat type with the mode, and
  // in mode 0 the formulation worker after it.
  void Dispatch(int mode, int job);
  void StartCalculationThread(int job);
  // By the job's CorrectionAutoMode: 0 by added weight, 1 through the formula, else nothing.
  void StartCorrection(int job);
  // `set_up`: the caller has run the correction set-up itself and changed the work since, so
  // it is not run again over those changes.
  void StartCorrectionThread(int job, bool set_up = false);
  void StartWeightCorrectionThread(int job);
  // The search and correction worker for `job` over the hits its launcher left in DBHitTable;
  // the worker stores its own candidates. False when it did not start.
  bool StartSearchAndCorrectionThread(int job);

  // The poll timer's tick.
  void OnTimer();

  // A launched calculation not yet collected by the poll.
  bool Active() const { return active_; }
  int LaunchedJob() const { return job_; }
  // The name of the last worker started, empty before the first.
  const std::string& LastWorker() const { return last_worker_; }

 private:
  enum class Kind { kFormulation, kCorrection, kWeightCorrection, kSearchCorrection };
  bool Launch(Kind kind, int job, const calc::CalcThread& thread, int period_ms);
  void Finish(int status);
  void StoreResults();
  void NextOfMultiSequence();
  bool Busy() const;

  CalcWindowHooks& hooks_;
  BusyGate& gate_;
  CalcPreparations preparations_;
  CalcEngineAccess engine_;
  CalcTimerPeriods periods_;

  bool active_ = false;
  Kind kind_ = Kind::kFormulation;
  int job_ = -1;
  int trial_ = -1;  // the trial a correction works on
  std::string last_worker_;
};

}  // namespace app
