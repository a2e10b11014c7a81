#include "app/mainwindow/calc_controller.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "calc/calc_worker.h"
#include "calc/calculation_setup.h"
#include "calc/search_correction.h"
#include "calc/weight_correction.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_partner_tables.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/trial_additions.h"
#include "gui/panels/open.h"
#include "platform/ui/dialog.h"

namespace app {

namespace {

constexpr std::string_view kNoTargetMessage = "Nothing Target Information.";
constexpr std::string_view kNoMultiSequenceMessage = "No Calculation Setting.";
constexpr std::string_view kMultiSequenceDoneMessage = "Multi-Sequence Calculation Completed.";
constexpr const char* kEndedWithoutResult = "The calculation ended without a result.";

bool ValidJob(int job) { return job >= 0 && job < core::kWorkCount; }

std::int32_t Status() { return core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire); }

// The partner of a dual-condition work; none past the ends of the work table.
int PartnerOf(int job) {
  const int link = core::WorkTable[job].DualCondition;
  const int partner = link == 1 ? job + 1 : link == 2 ? job - 1 : -1;
  return ValidJob(partner) ? partner : -1;
}

// The correction by added weight reads the formula it corrects from the progress block.
void ShowTrialFormula(const core::HistoryRecord& h) {
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  std::atomic<std::int32_t>* ids[4] = {b.absorptionIds, b.metallicIds, b.pearlIds, b.flopIds};
  std::atomic<double>* amounts[4] = {b.absorptionAmounts, b.metallicAmounts, b.pearlAmounts, b.flopAmounts};
  constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  constexpr int kSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kSize[g]; ++k) {
      ids[g][k].store(h.Formula.Ids[kFirst[g] + k], std::memory_order_relaxed);
      amounts[g][k].store(h.Formula.Amounts[kFirst[g] + k], std::memory_order_relaxed);
    }
  for (int s = 0; s < core::kSlotCount; ++s) {
    b.slotIds[s].store(h.Slots.Ids[s], std::memory_order_relaxed);
    b.slotLayers[s].store(h.Slots.Layers[s], std::memory_order_relaxed);
    b.slotClasses[s].store(h.Slots.Classes[s], std::memory_order_relaxed);
    b.slotAmounts[s].store(h.Slots.Amounts[s], std::memory_order_relaxed);
  }
}

// The trial routines work on the current work and step: point them at the launched ones.
class ScopedJob {
 public:
  ScopedJob(int work, int step) : work_(core::CurrentWork), step_(core::CurrentHistoryStep) {
    core::CurrentWork = work;
    core::CurrentHistoryStep = step;
  }
  ~ScopedJob() {
    core::CurrentWork = work_;
    core::CurrentHistoryStep = step_;
  }
  ScopedJob(const ScopedJob&) = delete;
  ScopedJob& operator=(const ScopedJob&) = delete;

 private:
  int work_, step_;
};

// Output 0's prediction and colour values, for the measured geometries.
void TakeSpectraAndColours(core::HistoryRecord& h, const core::AngleSpectra& spectra, const double (*colours)[4]) {
  const int geometries = std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    h.TrialSpectra[g] = spectra[g];
    for (int c = 0; c < 3; ++c) h.ColourValues[g][c] = colours[g][c];
  }
}

}  // namespace

CalcEngineAccess CalcEngineAccess::Default() {
  CalcEngineAccess a;
  a.prepare = [](int kind) { return calc::PrepareCalculation(kind); };
  a.start = [](const calc::CalcThread& thread) {
    const calc::CalcThreadBody body = thread.body;
    return calc::StartCalcWorker([body](std::stop_token stop) { body(stop, 0); });
  };
  a.request_stop = [] { calc::StopCalcWorker(); };
  a.join = [] { calc::WaitCalcWorker(); };
  a.running = [] { return calc::CalcWorkerRunning(); };
  return a;
}

namespace {
// A window that replaces only some preparations runs the standard ones for the rest.
CalcPreparations WithStandardGaps(CalcPreparations p) {
  const CalcPreparations standard = StandardPreparations();
  if (!p.grouped) p.grouped = standard.grouped;
  if (!p.slot) p.slot = standard.slot;
  if (!p.solid) p.solid = standard.solid;
  if (!p.convert) p.convert = standard.convert;
  if (!p.correction) p.correction = standard.correction;
  return p;
}
}  // namespace

bool ConfirmWithCalculationMessage() { return gui::panels::RunCalculationConfirmation() == platform::ui::IDOK; }

CalcController::CalcController(CalcWindowHooks& hooks, BusyGate& gate, CalcPreparations preparations,
                               CalcEngineAccess engine_access, CalcTimerPeriods periods)
    : hooks_(hooks),
      gate_(gate),
      preparations_(WithStandardGaps(std::move(preparations))),
      engine_(std::move(engine_access)),
      periods_(periods) {}

int AppearanceDataMode(int job, int trial) {
  if (!ValidJob(job)) return -1;
  const core::WorkRecord& w = core::WorkTable[job];
  if (w.TargetSpectra[0][0] == 0.0) return -1;
  if (core::IsSolid(w.CoatType)) return 0;
  const bool image = w.ImageStats.Rows[0][0][0] != 0.0f;
  const bool texture = w.TextureValues[core::kTextureSg15] != 0.0f;
  int mode = image ? (texture ? 2 : 1) : (texture ? 3 : 0);
  if (mode == 0 || trial < 1 || trial >= core::kHistorySteps) return mode;
  // Only what the trial before also carries can be matched.
  const core::HistoryRecord& before = core::HistoryTable[trial - 1];
  const bool trial_image = before.ImageStats.Rows[0][3][0] != 0.0f;
  const bool trial_texture = before.TextureValues[core::kTextureSg15] != 0.0f;
  switch (mode) {
    case 1:
      return trial_image ? 1 : 0;
    case 2:
      return trial_image ? (trial_texture ? 2 : 1) : (trial_texture ? 3 : 0);
    default:
      return trial_texture ? 3 : 0;
  }
}

int CalcWindowHooks::TextureKindOf(int job, int trial) { return AppearanceDataMode(job, trial); }

CalcController::~CalcController() {
  // A window that closes during a run does not leave the worker writing into its tables.
  if (active_ && engine_.running()) {
    engine_.request_stop();
    engine_.join();
  }
}

namespace {

// Formula 1 is the base or only layer, formula 2 the top layer of the layered coat types.
// Formula 1 is checked for every work coat type, the second three-coat and candy types (5 and
// 7) too: their lower coat may stay empty, which passes, but a filled one is formulated like
// any other, and left unchecked it would fix a formula from more colorants than asked for.
//
// The base absorption colorants of a solid work, a three-coat work and the three-coat variant
// are read in the solid primary data: that base layer is a solid colour mixed from the solid
// data, and a test of the level data would drop colorants it can use, or keep ones it cannot.
bool SolidBaseData(int coat) {
  return core::IsSolid(coat) || core::IsThreeCoat(coat) || core::IsThreeCoatVariant(coat);
}

bool UsesFormula(int coat, int formula) {
  if (formula == 0) return core::IsGroupedCoatType(coat) || core::IsWorkSlotCoatType(coat);
  return core::IsLayeredGrouped(coat) || core::IsWorkSlotCoatType(coat);
}

// A colorant without primary data holds 0 in its first panel's first value. The base layer's
// absorption colorants of a solid-type job are read in the solid primary data.
bool HasPrimaryData(int coat, int formula, int kind, int id, int flop_geometry) {
  switch (kind) {
    case core::kAbsorption:
      if (formula == 0 && SolidBaseData(coat)) return core::ClStepSpectraW[id][0][0][0] != 0.0;
      return core::ClLevelSpectraW[id][0][0][0] != 0.0;
    case core::kMetallic:
      return core::EmLevelSpectraW[id][0][0][0] != 0.0;
    case core::kPearl:
      return core::EpLevelSpectraW[id][0][0][0] != 0.0;
    default:
      return core::FfLevelSpectraW[id][0][flop_geometry][0] != 0.0;
  }
}

bool Selected(const core::WorkRecord& w, int formula, int kind, int id) {
  const int state = w.SelectionStates[formula * 4 + kind][id];
  return state == 1 || state == 2;
}

int SlotsOf(int kind) { return kind == core::kAbsorption ? core::kAbsorptionSlots : core::kEffectSlots; }
int FirstSlotOf(int kind) {
  constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  return kFirst[kind];
}

// The selected colorants of one formula and kind into the grouped formula's slots of that
// kind from `from` on; those beyond the kind's slots are left out.
void FillGroup(core::WorkRecord& w, int formula, int kind, int from) {
  int slot = from;
  for (int id = 0; id < std::min<int>(core::ColorantCount[kind], core::kColorantSlots); ++id) {
    if (!Selected(w, formula, kind, id)) continue;
    if (slot >= SlotsOf(kind)) return;
    w.TargetFormula.Ids[FirstSlotOf(kind) + slot++] = id;
  }
}

}  // namespace

void FixSelectedColorants(core::WorkRecord& w, int coat_type) {
  const int coat = coat_type == kCoatTypeOfJob ? w.CoatType : coat_type;
  if (!core::HoldsGroupedFormula(coat)) {
    core::SlotFormula& f = w.TargetSlotFormula;
    for (int s = 0; s < core::kSlotCount; ++s) f.Ids[s] = -1, f.Layers[s] = 0, f.Classes[s] = 0, f.Amounts[s] = 0.0;
    int s = 0;
    for (int formula = 0; formula < 2; ++formula)
      for (int kind = 0; kind < 4; ++kind)
        for (int id = 0; id < std::min<int>(core::ColorantCount[kind], core::kColorantSlots); ++id) {
          if (!Selected(w, formula, kind, id)) continue;
          if (s >= core::kSlotCount) return;  // the slots are full: the rest cannot be placed
          f.Ids[s] = static_cast<std::int16_t>(id);
          f.Layers[s] = static_cast<std::uint8_t>(formula);
          f.Classes[s] = static_cast<std::uint8_t>(kind);
          ++s;
        }
    return;
  }
  for (int& id : w.TargetFormula.Ids) id = -1;
  // Each layer's colorants of a kind fill the kind's group from the layer's first position.
  const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(coat);
  for (int b = 0; b < blocks.count; ++b)
    FillGroup(w, blocks.block[b].layer, blocks.block[b].category, blocks.block[b].slots.from);
}

int StandardFormulationMode(int job, int flop_geometry, int coat_type) {
  if (!ValidJob(job)) return -1;
  flop_geometry = std::clamp(flop_geometry, 0, 9);
  core::WorkRecord& w = core::WorkTable[job];
  const int coat = coat_type == kCoatTypeOfJob ? w.CoatType : coat_type;
  CountSolidFlopControl(job);
  bool mismatch = false;
  for (int formula = 0; formula < 2; ++formula) {
    if (!UsesFormula(coat, formula)) continue;
    for (int kind = 0; kind < 4; ++kind) {
      int count = 0;
      for (int id = 0; id < std::min<int>(core::ColorantCount[kind], core::kColorantSlots); ++id) {
        if (!HasPrimaryData(coat, formula, kind, id, flop_geometry))
          w.SelectionStates[formula * 4 + kind][id] = 0;
        else if (Selected(w, formula, kind, id))
          ++count;
      }
      if (count != w.ColorantCounts[formula * 4 + kind]) mismatch = true;
    }
  }
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  if (mismatch) return kCalcModeCombinationSearch;
  FixSelectedColorants(w, coat);
  return kCalcModeOneCombination;
}

bool CalcController::Busy() const { return active_ || engine_.running(); }

void CompleteSparkleGrades(int job) {
  if (ValidJob(job)) engine::CompleteSparkleGrades(core::WorkTable[job].TextureValues);
}

void CalcController::OnCalculation(int job) {
  if (hooks_.CompletesSparkleGrades()) CompleteSparkleGrades(job);
  if (core::MultiSequenceMode == 0)
    RequestCalculation(job);
  else if (core::MultiSequenceMode == 1)
    RunMultiSequence();
}

void CalcController::RunMultiSequence() {
  if (core::MultiSequenceMode == 0) return;
  std::fill(std::begin(core::MultiSequenceList), std::end(core::MultiSequenceList), -1);
  core::MultiSequenceIndex = core::MultiSequenceCount = 0;
  for (int w = 0; w < core::kWorkCount; ++w)
    if (core::MultiPickFlags[w] == 1) core::MultiSequenceList[core::MultiSequenceCount++] = w;
  if (core::MultiSequenceCount == 0) {
    hooks_.ShowMessage(kNoMultiSequenceMessage);
    return;
  }
  core::CurrentWork = core::MultiSequenceList[0];
  hooks_.ReloadCurrentWork();
  RequestCalculation(core::CurrentWork);
}

void CalcController::NextOfMultiSequence() {
  const int i = core::MultiSequenceIndex;
  if (core::MultiSequenceMode != 1 || i < 0 || i >= core::MultiSequenceCount) return;
  if (i == core::MultiSequenceCount - 1) {
    hooks_.ShowMessage(kMultiSequenceDoneMessage);
    return;
  }
  hooks_.PauseBeforeNextWork();
  core::MultiSequenceIndex = i + 1;
  core::CurrentWork = core::MultiSequenceList[i + 1];
  hooks_.ReloadCurrentWork();
  RequestCalculation(core::CurrentWork);
}

void CalcController::RequestCalculation(int job) {
  // A run that has ended but that the poll has not collected yet is collected first, so that
  // the press neither stops a finished run nor prepares over its results.
  if (active_ && Status() != core::kCalcRunning) OnTimer();
  if (StopIfRunning()) return;
  if (!ValidJob(job) || Busy()) return;
  const core::WorkRecord& w = core::WorkTable[job];
  int& trial = core::CurrentHistoryStep;
  core::TextureKind = hooks_.TextureKindOf(job, trial);
  if (core::TextureKind == -1) {
    hooks_.ShowMessage(kNoTargetMessage);
    return;
  }
  core::WorkProgressKind = 1;
  hooks_.DrawWorkInProgress();
  bool refused = false;
  const bool by_history = !hooks_.FormulatesOnly(job);
  if (by_history && trial > 0 && trial < core::kHistorySteps && core::HistoryTable[trial - 1].TrialKind == 2) {
    StartCorrection(job);
  } else if (by_history && trial == 0 && core::HistoryTable[0].TrialKind == 2) {
    trial = 1;
    StartCorrection(job);
  } else if (by_history && (trial != -1 || w.CalculationMode >= 1000) && hooks_.ConvertsFormulas(job)) {
    Dispatch(kCalcModeConvert, job);
  } else if (by_history && trial != -1) {
    // A step shown that is neither corrected nor converted: nothing to calculate.
  } else {
    const int mode = hooks_.ChooseFormulationMode(job);
    if (mode >= kCalcModeCombinationSearch && mode <= kCalcModeConvert) Dispatch(mode, job);
    refused = mode == kCalcModeRefused;
  }
  core::WorkProgressKind = 0;
  if (!refused) hooks_.RedrawResultPanels();
}

bool CalcController::StopIfRunning() {
  if (Status() != core::kCalcRunning) return false;
  engine_.request_stop();
  engine_.join();
  // Whatever the worker wrote last, the run counts as stopped and nothing of it is taken.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped, std::memory_order_release);
  hooks_.StopPollTimer();
  const bool launched = active_;
  if (active_) {
    active_ = false;
    gate_.Leave(BusyActivity::kWorker);
  }
  hooks_.DrawProgress();
  hooks_.SetCalculationButtonText(kCalculationCaption);
  hooks_.PauseAfterStop();
  // The stopped run has been on show for the pause; the repaint brings the formula list back
  // instead of leaving the progress panel in its place until some later run ends.
  core::CalcLaunched = 0;
  hooks_.Repaint();
  // The window lets go of what it kept for the run, so that the next run is not taken for it.
  if (launched) hooks_.CalculationEnded(core::kCalcStopped, job_);
  return true;
}

void CalcController::Dispatch(int mode, int job) {
  if (!ValidJob(job) || Busy()) return;
  PreparationResult result;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    if (mode == kCalcModeConvert) {
      result = preparations_.convert(job);
    } else {
      // A work held in slots has no grouped formula to compute: every window sends it to the
      // slot preparation.
      const int coat = core::WorkTable[job].CoatType;
      const auto& prepare = core::IsSolid(coat)              ? preparations_.solid
                            : core::IsWorkSlotCoatType(coat) ? preparations_.slot
                                                             : preparations_.grouped;
      result = prepare(mode, job);
    }
  }
  switch (result.outcome) {
    case PreparationOutcome::kFailed:
      if (!result.message.empty()) hooks_.ShowMessage(result.message);
      break;
    case PreparationOutcome::kStartWorker:
      if (mode == kCalcModeCombinationSearch) StartCalculationThread(job);
      break;
    case PreparationOutcome::kComputed:
      // A converted formula is shown as the stored work has it, as after a worker's run. A
      // formulation in the window leaves its output 0 current as it stored it: a reload would
      // pick the step to show and step 0's source candidate afresh and move the window off the
      // formula just computed, while the tables already hold what was written.
      if (mode == kCalcModeConvert) hooks_.ReloadCurrentWork();
      break;
    case PreparationOutcome::kNothing:
      break;
  }
}

void CalcController::StartCalculationThread(int job) {
  if (!ValidJob(job) || Busy()) return;
  engine_.prepare(0);
  if (!hooks_.ConfirmCalculation()) {
    hooks_.FormulationDeclined(job);
    return;
  }
  const core::WorkRecord& w = core::WorkTable[job];
  core::CalcProgressBlock.workIndex.store(job);
  Launch(Kind::kFormulation, job, calc::FormulationThreadFor(w.CoatType, w.JobFlags[2] == 1), periods_.formulation_ms);
}

void CalcController::StartCorrection(int job) {
  if (!ValidJob(job)) return;
  switch (core::WorkTable[job].CorrectionAutoMode) {
    case 0:
      if (!hooks_.CorrectByWeightInWindow(job)) StartWeightCorrectionThread(job);
      break;
    case 1:
      StartCorrectionThread(job);
      break;
    default:
      break;
  }
}

void CalcController::StartCorrectionThread(int job, bool set_up) {
  if (!ValidJob(job) || Busy()) return;
  preparations_.correction(job);
  if (!set_up) engine_.prepare(1);
  if (!hooks_.ConfirmCalculation()) {
    hooks_.CorrectionDeclined(job);
    return;
  }
  core::CalcProgressBlock.workIndex.store(job);
  Launch(Kind::kCorrection, job, calc::CorrectionThreadFor(core::WorkTable[job].CoatType), periods_.correction_ms);
}

void CalcController::StartWeightCorrectionThread(int job) {
  if (!ValidJob(job) || Busy()) return;
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  const int trial = core::CurrentHistoryStep;
  core::ClearCalcProgress();
  core::CalcProgressBlock.workIndex.store(job);
  core::CalcProgressBlock.trialIndex.store(trial);
  if (trial >= 0 && trial < core::kHistorySteps) ShowTrialFormula(core::HistoryTable[trial]);
  const calc::CalcThread thread{"CorrectByWeightThread",
                                [](std::stop_token stop, int threads) { calc::CorrectByWeightThread(stop, threads); }};
  Launch(Kind::kWeightCorrection, job, thread, periods_.weight_correction_ms);
}

bool CalcController::StartSearchAndCorrectionThread(int job) {
  if (!ValidJob(job) || Busy()) return false;
  const calc::CalcThread thread{"SearchAndCorrectThread",
                                [](std::stop_token stop, int threads) { calc::SearchAndCorrectThread(stop, threads); }};
  const int period = periods_.search_correction_ms > 0 ? periods_.search_correction_ms : periods_.formulation_ms;
  return Launch(Kind::kSearchCorrection, job, thread, period);
}

bool CalcController::Launch(Kind kind, int job, const calc::CalcThread& thread, int period_ms) {
  // The search and correction counts as a formulation for the window: it makes the candidates.
  const bool formulation = kind == Kind::kFormulation || kind == Kind::kSearchCorrection;
  // The by-weight correction keeps the caption; the button stops it all the same, since the
  // request looks at the status, not at the text.
  if (kind != Kind::kWeightCorrection) hooks_.SetCalculationButtonText(kTerminateCaption);
  core::ProgressTick = -1;
  core::CalcLaunchMode = kind == Kind::kWeightCorrection   ? core::kLaunchWeightCorrection
                         : kind == Kind::kSearchCorrection ? core::kLaunchSearchCorrection
                                                           : core::kLaunchFormulation;
  if (formulation) core::CalcLaunched = 1;
  last_worker_ = thread.name;
  if (!engine_.start(thread)) {
    // Reported, never collected: no timer runs, so the status the set-up left is never read
    // as a completion.
    const std::string reason = calc::CalcRefusalReason();
    calc::ClearCalcRefusal();
    if (formulation) core::CalcLaunched = 0;
    hooks_.SetCalculationButtonText(kCalculationCaption);
    std::string text(kFailedMessage);
    if (!reason.empty()) text += "\n" + reason;
    hooks_.ShowMessage(text);
    return false;
  }
  active_ = true;
  kind_ = kind;
  job_ = job;
  trial_ = core::CurrentHistoryStep;
  gate_.Enter(BusyActivity::kWorker);
  hooks_.StartPollTimer(period_ms);
  return true;
}

void CalcController::OnTimer() {
  if (!active_) return;
  // Whether the body has returned, before its status: a body that has returned has written
  // every status it ever will.
  const bool alive = engine_.running();
  std::int32_t status = Status();
  if (status == core::kCalcRunning) {
    if (alive) {
      core::ProgressTick = core::ProgressTick == -1 ? 0 : 1;
      hooks_.DrawProgress();
      core::ProgressTick = 0;
      return;
    }
    calc::RefuseCalculation(kEndedWithoutResult);
    status = core::kCalcFailed;
  }
  if (status != core::kCalcDone && status != core::kCalcStopped && status != core::kCalcFailed) return;
  Finish(status);
}

void CalcController::Finish(int status) {
  engine_.join();
  hooks_.StopPollTimer();
  active_ = false;
  gate_.Leave(BusyActivity::kWorker);
  if (status == core::kCalcDone) {
    if (!hooks_.DrawsCompletionLast()) hooks_.DrawProgress();
    hooks_.SetCalculationButtonText(kCalculationCaption);
    StoreResults();
    hooks_.PostProcessResults(job_);
  } else {
    std::string text(status == core::kCalcStopped ? kTerminatedMessage : kFailedMessage);
    // The worker's reason is shown with the failure it explains, and only once.
    const std::string reason = calc::CalcRefusalReason();
    calc::ClearCalcRefusal();
    if (status == core::kCalcFailed && !reason.empty()) text += "\n" + reason;
    hooks_.ReportRunEnd(status, text);
    hooks_.SetCalculationButtonText(kCalculationCaption);
  }
  core::CalcLaunched = 0;
  // The search and correction's formula panel named the search until now.
  if (kind_ == Kind::kSearchCorrection) core::WorkProgressKind = 0;
  hooks_.ReloadCurrentWork();
  hooks_.RedrawResultPanels();
  if (status == core::kCalcDone && hooks_.DrawsCompletionLast()) hooks_.DrawProgress();
  hooks_.CalculationEnded(status, job_);
  if (status != core::kCalcDone) return;
  if (hooks_.SecondPassWanted(job_))
    RequestCalculation(job_);
  else
    NextOfMultiSequence();
}

void CalcController::StoreResults() {
  // The correction by added weight stores its own step; the search and correction launcher
  // collects its own results.
  if (kind_ == Kind::kWeightCorrection || kind_ == Kind::kSearchCorrection) return;
  const int job = job_;
  const ScopedJob scoped(job, trial_);
  const auto write_outputs = [this](int work) {
    return hooks_.StoresFirstImageOnly() ? core::WriteOutputsFirstImageOnly(work)
                                         : core::AccessOutputData(work, core::kOutputWriteAll, 0);
  };
  write_outputs(job);
  const int partner = PartnerOf(job);
  if (partner >= 0) {
    for (int k = 0; k < core::kOutputCount; ++k) {
      core::OutputTable[k].PredictedSpectra = core::PartnerSpectraTable[k];
      std::copy(&core::PartnerDeltaTable[k][0][0], &core::PartnerDeltaTable[k][0][0] + 40,
                &core::OutputTable[k].ColourValues[0][0]);
    }
    write_outputs(partner);
    core::AccessOutputData(job, core::kOutputReadAll, 0);
  }
  // A correction through the formula: the best candidate becomes the trial. The solid
  // correction has stored its trial itself.
  const int coat = core::WorkTable[job].CoatType;
  if (kind_ != Kind::kCorrection || trial_ < 1 || trial_ >= core::kHistorySteps || core::IsSolid(coat)) return;
  core::HistoryRecord& h = core::HistoryTable[trial_];
  const core::OutputRecord& best = core::OutputTable[0];
  if (!core::HoldsGroupedFormula(coat))
    h.Slots = best.Slots;
  else
    h.Formula = best.Formula;
  TakeSpectraAndColours(h, best.PredictedSpectra, best.ColourValues);
  engine::FinalWeight(h) = best.BatchTotals[0];
  if (best.BatchTotals[1] != 0.0) engine::BaseFinalWeight(h) = best.BatchTotals[1];
  engine::ComputeCurrentTrialAdditions();
  core::AccessHistoryData(job, trial_, core::kHistoryWrite);
  if (partner >= 0) {
    TakeSpectraAndColours(h, core::PartnerSpectraTable[0], core::PartnerDeltaTable[0]);
    core::AccessHistoryData(partner, trial_, core::kHistoryWrite);
  }
}

}  // namespace app
