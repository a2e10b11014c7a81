/*
 * Moves the current trial one step forward and fills the step it reaches if that step is still
 * empty. The step number, work, candidate and history records are shared global tables, changed in
 * place and then written to the work's files. A refusal returns before the current step moves.
 */
#include "app/mainwindow/tools/trial_forward.h"

#include <algorithm>

#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"

namespace app {

namespace {

// Takes over both formula forms and the additives only; weights, kind and predictions stay with
// the caller.
void CopyFormula(core::HistoryRecord& to, const core::HistoryRecord& from) {
  to.Formula = from.Formula;
  to.Slots = from.Slots;
  std::copy(std::begin(from.ExtraIds), std::end(from.ExtraIds), to.ExtraIds);
  std::copy(std::begin(from.ExtraAmounts), std::end(from.ExtraAmounts), to.ExtraAmounts);
}

}  // namespace

bool StepToNextTrial(int work, int candidate, const TrialForwardPolicy& policy,
                     const std::function<bool()>& confirm_change) {
  const int t = core::CurrentHistoryStep;
  // Capping at the table's last index keeps t + 1 inside HistoryTable whatever the policy asks;
  // with a last step of 9, t = 8 may still open 9.
  const int last = std::min(policy.last_trial, core::kHistorySteps - 1);
  if (work < 0 || work >= core::kWorkCount || t >= last || t < -1) return false;
  core::WorkRecord& w = core::WorkTable[work];
  const bool candidate_valid = candidate >= 0 && candidate < core::kOutputCount;
  if (t == -1 && policy.coat_type_from_candidate && candidate_valid) {
    w.CoatType = database::OutputCoatType(core::OutputTable[candidate]);
    core::AccessTargetData(work, core::kTargetWrite);
  }
  const int source = StepSourceCandidate(core::HistoryTable[0]);
  if (t == -1) {
    // No question is asked when the first batch has no source (-1) or came from this same
    // candidate.
    if (source != -1 && source != candidate && !confirm_change()) return false;
  } else if (core::HistoryTable[t].TrialKind != 2) {
    return false;  // a step opens only after the one before it was measured
  }
  const int n = t + 1;
  core::CurrentHistoryStep = n;
  core::HistoryRecord& step = core::HistoryTable[n];
  // Kind 0 marks an empty step. One that is already filled keeps its contents and only becomes
  // current.
  if (step.TrialKind == 0 && n >= 1) {
    core::HistoryRecord& first = core::HistoryTable[0];
    if (policy.laboratory_append && engine::CorrectionBasis(w) == 0 && w.CorrectionType == 1) {
      CopyFormula(step, first);
      engine::WeightBeforeAdding(step) = engine::FinalWeight(first);
      engine::FinalWeight(step) = engine::FinalWeight(first);
      // The work's colour-material share follows the batch the correction starts from again.
      if (work == core::CurrentWork) engine::JobRatioPercent(w) = engine::TrialPigmentTotal(0);
    } else {
      core::HistoryRecord& before = core::HistoryTable[n - 1];
      CopyFormula(step, before);
      engine::WeightBeforeAdding(step) = engine::FinalWeight(before);
      // Nothing has been added yet, so both weights start equal: a previous final weight of 250
      // gives 250 and 250.
      engine::FinalWeight(step) = engine::WeightBeforeAdding(step);
    }
    engine::OtherMaterialsWeight(step) = 0.0;
    // Opened but not measured: stepping on from here is refused until the kind becomes 2.
    step.TrialKind = -1;
    core::AccessHistoryData(work, n, core::kHistoryWrite);
  } else if (step.TrialKind == 0 && candidate_valid) {
    const core::OutputRecord& o = core::OutputTable[candidate];
    step.Formula = o.Formula;
    step.Slots = o.Slots;
    std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), step.ExtraIds);
    std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), step.ExtraAmounts);
    engine::WeightBeforeAdding(step) = engine::BatchSize(w);
    engine::OtherMaterialsWeight(step) = 0.0;
    engine::FinalWeight(step) = engine::BatchSize(w);
    StepSourceCandidate(step) = candidate;
    step.TrialKind = -1;
    core::AccessHistoryData(work, 0, core::kHistoryWrite);
  }
  core::AccessTargetData(work, core::kTargetWrite);
  return true;
}

}  // namespace app
