/*
 * Brings one work from its files into the shared tables and decides what of it is shown. Reload
 * chains the steps: Load reads the target where the policy asks for it and hands on to LoadResults
 * for the outputs and the history, then ApplyDefaultWeight fills an empty batch quantity.
 * PickShownStep reads the tables alone, so it has to run after a load, and it sets the step before
 * the candidate because one of the rules looks at the step just chosen.
 */
#include "app/mainwindow/work_context.h"

#include <algorithm>

#include "core/colour/illuminant_file.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/trial_fields.h"

namespace app {
namespace {

int ValidCandidateOr0(int candidate) { return candidate >= 0 && candidate < core::kOutputCount ? candidate : 0; }

}  // namespace

void ResetWorkTablesForStart() {
  for (core::WorkRecord& w : core::WorkTable)
    for (int category = 0; category < core::kColorantCategories; ++category)
      std::fill(std::begin(w.SelectionStates[category]), std::end(w.SelectionStates[category]), 1);
  core::ResetLowAmountSubstitutes();
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::LoadUserIlluminants();
  core::ClearTargetData(0);
  core::ClearTargetData(1);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::ClearConvertRuleBuffers(0);
}

int WorkContext::Load(int work) {
  if (work < 0 || work >= core::kWorkCount) return -1;
  bool ok = true;
  if (policy_.reads_target) {
    const core::ScopedMeasureType image_variation(
        policy_.target_first_image_only ? 1 : core::MeasureConditions.MeasureType);
    ok = core::AccessTargetData(work, core::kTargetRead) == 0;
  }
  // LoadResults stands left of the && so that it still runs when the target read has failed.
  return LoadResults(work) == 0 && ok ? 0 : -1;
}

int WorkContext::LoadResults(int work) {
  if (work < 0 || work >= core::kWorkCount) return -1;
  bool ok = true;
  {
    const core::ScopedMeasureType image_variation(
        policy_.outputs_first_image_only ? 1 : core::MeasureConditions.MeasureType);
    ok = core::AccessOutputData(work, core::kOutputReadAll, 0) == 0;
  }
  // The read is called before ok is looked at, so one failing step does not keep the later ones
  // from being read.
  for (int step = 0; step < core::kHistorySteps; ++step)
    ok = core::AccessHistoryData(work, step, core::kHistoryRead) == 0 && ok;
  return ok ? 0 : -1;
}

int WorkContext::Reload() {
  const int result = Load(core::CurrentWork);
  ApplyDefaultWeight(core::CurrentWork);
  return result;
}

void WorkContext::ApplyDefaultWeight(int work) {
  if (work < 0 || work >= core::kWorkCount) return;
  // A reference into the work table: the default is set in memory, and no file is written here.
  double& quantity = database::WorkBatchQuantity(core::WorkTable[work]);
  if (quantity == 0.0) quantity = policy_.default_weight;
}

void WorkContext::PickShownStep() {
  const int last = std::clamp(policy_.last_opened_step >= 0 ? policy_.last_opened_step : policy_.last_pager_step, 0,
                              core::kHistorySteps - 1);
  // Every step counts, empty ones between included; a work with more steps than the window
  // pages to opens at its last pageable step.
  int shown = -1;
  for (int step = 0; step < core::kHistorySteps; ++step)
    if (core::HistoryTable[step].TrialKind != 0) shown = step;
  // With steps 0, 1 and 7 in use and a last step of 5, shown is 7 and the work opens at 5; with no
  // step in use shown stays -1, the candidate view.
  core::CurrentHistoryStep = std::min(shown, last);

  int candidate = 0;
  switch (policy_.candidate_rule) {
    case CandidateRule::kFirstStepSource:
      candidate = StepSourceCandidate(core::HistoryTable[0]);
      break;
    case CandidateRule::kSelectedOutput:
      if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
        candidate = core::WorkTable[core::CurrentWork].SelectedOutput;
      break;
    case CandidateRule::kShownStepSource:
      if (core::CurrentHistoryStep >= 0) candidate = StepSourceCandidate(core::HistoryTable[core::CurrentHistoryStep]);
      break;
    case CandidateRule::kFirst:
      break;
  }
  core::CurrentOutput = ValidCandidateOr0(candidate);
}

}  // namespace app
