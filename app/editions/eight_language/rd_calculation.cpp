// The eight-language window's calculation: region 13's formulation, correction and remake
// launches with the job weights they store, the manual mode's colorants, SOLID CCM, the stop of
// a running worker and the poll timer the core follows it with.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/editions/eight_language/rd_manual_mode.h"
#include "app/editions/eight_language/rd_policy.h"
#include "app/editions/eight_language/rd_search.h"
#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/tools/corrected_trial.h"
#include "core/data/correction_switches.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "instruments/model_traits.h"

namespace app {

using rd::Policy;
using rd::Work;

bool COrbanthDlgRD::ConfirmCalculation() { return true; }

void COrbanthDlgRD::StartPollTimer(int period_ms) {
  busy_angle_ = 0;
  SetTimer(kRdPollTimer, static_cast<unsigned>(period_ms));
}

void COrbanthDlgRD::StopPollTimer() { KillTimer(kRdPollTimer); }

void COrbanthDlgRD::PostProcessResults(int job) {
  const int trial = corrected_trial_;
  corrected_trial_ = -1;
  MarkCorrectedTrialMade(job, trial);
}

int COrbanthDlgRD::TextureKindOf(int job, int /*trial*/) {
  const core::WorkRecord& w = core::WorkTable[job];
  return w.TargetSpectra[0][0] == 0.0 ? -1 : rd::SearchTextureKind(w, core::CurrentInstrumentModel);
}

void COrbanthDlgRD::OnSolidCcm() {
  // The press only ends what runs; the work is made solid once the worker has let go of it.
  // A run that has ended but waits for the poll is collected first: it no longer runs, so the
  // press goes on to the solid set-up instead of stopping it and starting another.
  if (!search_active_ && core_.Calc().Active() &&
      core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire) != core::kCalcRunning)
    core_.Calc().OnTimer();
  const bool stops = search_active_ || core_.Calc().Active();
  if (search_active_)
    RequestCalculation();
  else if (stops)
    StopRun("Terminate Calculation!!");
  else if (gate_.Busy())
    return;
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  core::WorkTable[Work()].CcmSelection = 5;
  DrawCoatSelectionFrames();
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  static constexpr std::int16_t kAngles[5] = {40, 0, 100, 0, 60};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  for (int k = 0; k < 10; ++k) w.PriorityIntensities[k] = k < 8 ? 100 : 0;
  if (stops) return;
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  core::TextureKind = 0;
  busy_angle_ = 0;
  DrawBusyIndicator();
  DrawFormulaPanel();
  // The coat type 3 set above is the work's solid mark; the job keeps no other word for it.
  rd::SetSolidColorantSet(w, core::CurrentPaintSystem);
  if (core::CurrentHistoryStep != -1) return;
  // Stored once the selection has been checked, so the file holds the colorants that run.
  const int mode = ChooseFormulationMode(work);
  if (mode < 0) return;
  core::AccessTargetData(work, core::kTargetWrite);
  core_.Calc().Dispatch(mode, work);
  if (core_.Calc().Active()) DrawProgress();
  Invalidate();
  UpdateTrialButtons();
}

void COrbanthDlgRD::ApplyJobDefaults(core::WorkRecord& w) {
  static constexpr std::int16_t kAngles[5] = {60, 0, 100, 0, 90};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
  const bool texture = core::TextureKind == 3;
  static constexpr std::uint8_t kColourPriority[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  static constexpr std::uint8_t kTexturePriority[10] = {50, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  std::copy_n(texture ? kTexturePriority : kColourPriority, 10, w.PriorityIntensities);
  static constexpr std::uint8_t kColourOnly[10] = {};
  static constexpr std::uint8_t kSparkle[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  std::copy_n(texture ? kSparkle : kColourOnly, 10, w.TextureWeights);
  w.PriorityOn = 1;
}

void COrbanthDlgRD::StopRun(const char* title) {
  stop_title_ = title;
  core_.OnCalculation(Work());
  DrawProgress();
  stop_title_ = nullptr;
  Invalidate();
}

int COrbanthDlgRD::ChooseFormulationMode(int job) {
  const int mode = ManualFormulationMode(job);
  // The component lists go to the file before the calculation, which reloads the work after.
  if (mode >= 0) core::AccessTargetData(job, core::kTargetWrite);
  return mode;
}

int COrbanthDlgRD::ManualFormulationMode(int job) {
  // This window looks for a flop-control agent's data at the second geometry. The base
  // absorption colorants of a three-coat or layered work are checked in the solid data too, as
  // for a solid: that layer is predicted from them, so a colorant without them would be
  // formulated on zeros.
  const int mode = StandardFormulationMode(job, 1);
  core::WorkRecord& w = core::WorkTable[job];
  if (mode < 0 || w.CalculationMode != 1) return mode;
  // Manual mode: whatever the selection held, the formula is candidate 0's colorants.
  for (int kind = 0; kind < 4; ++kind)
    std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 0);
  static constexpr int kKindOfSlot[core::kGroupedSlots] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
  int forced = 0;
  const core::GroupedFormula& first = core::OutputTable[0].Formula;
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    const std::int32_t id = first.Ids[s];
    if (id < 0 || id >= core::kColorantSlots) continue;
    w.SelectionStates[kKindOfSlot[s]][id] = 2;
    ++forced;
  }
  if (forced == 0) {
    MessageBox("Components Setting is Wrong.");
    refused_ = true;
    return kCalcModeRefused;
  }
  FixSelectedColorants(w);
  return kCalcModeOneCombination;
}

void COrbanthDlgRD::RequestCalculation() {
  if (search_active_) {  // the press stops the search; it never starts a worker beside it
    StopSearch();
    return;
  }
  const int work = Work();
  if (core_.Calc().Active()) {  // the press stops the run; it never starts a second one
    StopRun("Terminate!!");
    return;
  }
  core::WorkRecord& w = core::WorkTable[work];
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  CompleteSparkleGrades(work);
  const bool byk_texture = instruments::IsTriEffect(core::CurrentInstrumentModel);
  core::TextureKind = byk_texture && w.TextureValues[core::kTextureSg15] != 0.0f && !core::IsSolid(w.CoatType) ? 3 : 0;
  ApplyJobDefaults(w);
  core::AccessTargetData(work, core::kTargetWrite);
  if (RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType) == 3) {
    StartRemake(work);
    return;
  }
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  const int t = core::CurrentHistoryStep;
  // The plant's classes follow the work's own coat type, before the correction may take a trial
  // without effect colorants as a solid.
  if (Policy().plant_correction) {
    rd::SetPlantCorrectionClasses(w);
    core::AccessTargetData(work, core::kTargetWrite);
    // The caption names the correction just set; a run that follows repaints only its panels.
    SetWindowText(Caption());
  }
  // Only a correction of a measured step or a new formulation starts; an unmeasured step and a
  // work to convert start nothing.
  const bool corrects = t >= 1 && t < core::kHistorySteps && core::HistoryTable[t - 1].TrialKind == 2;
  if (corrects) rd::PrepareCorrection(work);
  const bool formulates = t == -1 && w.CalculationMode < 1000;
  if (!corrects && !formulates) {
    RedrawAllPanels();
    UpdateTrialButtons();
    return;
  }
  // The workers follow the work's coat type as in the other windows: the two-coat formulation
  // worker would fit a three-coat or multi-layer work's one layer only.
  refused_ = false;
  core_.OnCalculation(work);
  if (refused_) {  // the refusal's message stands over the panels as they were
    UpdateTrialButtons();
    return;
  }
  if (core_.Calc().Active()) corrected_trial_ = core::CurrentHistoryStep;
  if (core_.Calc().Active())
    DrawProgress();
  else
    Invalidate();
  UpdateTrialButtons();
}

void COrbanthDlgRD::StartRemake(int work) {
  core::WorkRecord& w = core::WorkTable[work];
  w.CorrectionType = 1;
  w.AppendMode = 0;
  w.WarningMessage = 0;
  // The "Add" switches are what the correction reads; the class rows stay the job's.
  std::fill_n(core::BaseSwitch(w), core::kSwitchWords, std::int16_t{1});
  core::CorrectionStepValue[work] = 0.01;
  // No class count is set: the correction searches read none, and the only class counts of the
  // record are the colorants per formula of the formulation, which a remake must not change.
  static constexpr std::int16_t kAngles[5] = {90, 0, 100, 0, 100};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  static constexpr std::uint8_t kPriority[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 0};
  std::copy(std::begin(kPriority), std::end(kPriority), w.PriorityIntensities);
  core::AccessTargetData(work, core::kTargetWrite);
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  core::AccessHistoryData(work, 1, core::kHistoryWrite);
  // As in the standard window, a remake corrects a measured batch: the first batch opens the
  // first correction, and a step whose batch before it is not measured starts nothing.
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  const int t = core::CurrentHistoryStep;
  if (t < 1 || t >= core::kHistorySteps || core::HistoryTable[t - 1].TrialKind != 2) {
    UpdateTrialButtons();
    return;
  }
  if (w.CorrectionAutoMode == 0)
    core_.Calc().StartWeightCorrectionThread(work);
  else if (w.CorrectionAutoMode == 1)
    core_.Calc().StartCorrectionThread(work);
  if (core_.Calc().Active()) {
    corrected_trial_ = core::CurrentHistoryStep;
    DrawProgress();
  }
  UpdateTrialButtons();
}

}  // namespace app
