/*
 * Opens the next trial of a work, and empties a work. NextTrial goes from the candidate view to
 * the first batch and on from step to step; a step still unused is filled from a candidate or an
 * earlier step, marked as opened and stored, while one already in use is just shown. DeleteWork
 * clears the tables first, then goes through the files and pictures, and ends in the candidate
 * view.
 */
#include "app/rd/rd_navigation.h"

#include <algorithm>

#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"

namespace app::rd {

namespace {

void CopyFormula(core::HistoryRecord& to, const core::HistoryRecord& from) {
  to.Formula = from.Formula;
  to.Slots = from.Slots;
  std::copy(std::begin(from.ExtraIds), std::end(from.ExtraIds), to.ExtraIds);
  std::copy(std::begin(from.ExtraAmounts), std::end(from.ExtraAmounts), to.ExtraAmounts);
}

void DeleteImage(int part, int work, int sub) {
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, work, sub, 0, 0);
  if (!path.empty()) platform::fs::DeleteFile(path);  // an absent picture is no error
}

}  // namespace

bool NextTrial(int work, int candidate, const std::function<bool()>& confirm_change) {
  const int t = core::CurrentHistoryStep;
  if (work < 0 || work >= core::kWorkCount || t >= kRdLastTrial || t < -1) return false;
  core::WorkRecord& w = core::WorkTable[work];
  const int source = StepSourceCandidate(core::HistoryTable[0]);
  if (t == -1) {
    if (source != -1 && source != candidate && !confirm_change()) return false;
  } else if (core::HistoryTable[t].TrialKind != 2) {
    return false;  // a step opens only after the one before it was measured
  }
  const int n = t + 1;
  core::CurrentHistoryStep = n;
  core::HistoryRecord& step = core::HistoryTable[n];
  if (step.TrialKind == 0 && n >= 1) {
    core::HistoryRecord& first = core::HistoryTable[0];
    if (engine::CorrectionBasis(w) == 0 && w.CorrectionType == 1) {
      // Appending in the laboratory: every correction starts again from the first batch.
      CopyFormula(step, first);
      engine::WeightBeforeAdding(step) = engine::FinalWeight(first);
      engine::FinalWeight(step) = engine::FinalWeight(first);
    } else {
      // Otherwise the step builds on the one before it: after a final weight of 500 in step 1,
      // step 2 opens with 500 before adding and 500 as its final weight, so nothing counts as
      // added yet.
      core::HistoryRecord& before = core::HistoryTable[n - 1];
      CopyFormula(step, before);
      engine::WeightBeforeAdding(step) = engine::FinalWeight(before);
      engine::FinalWeight(step) = engine::WeightBeforeAdding(step);
    }
    engine::OtherMaterialsWeight(step) = 0.0;
    // Kind -1 marks a step opened but not yet measured. The test for kind 2 above then keeps the
    // user at this step until it has been measured.
    step.TrialKind = -1;
    core::AccessHistoryData(work, n, core::kHistoryWrite);
  } else if (step.TrialKind == 0 && candidate >= 0 && candidate < core::kOutputCount) {
    // Here n is 0, because the branch above takes each unused step from 1 on; that is why step 0
    // is the one stored below.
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

void DeleteWork(int work, int edition, int paint_system) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  core::WorkRecord& w = core::WorkTable[work];
  // The defaults go in after ClearWorkSlot, which would wipe them, and before the target write
  // below. In edition 5 paint system 2 gets 100, which leaves no share for a binder, and systems 0
  // and 1 get 40.
  if (edition == 5 && paint_system >= 0 && paint_system <= 2) engine::JobRatioPercent(w) = paint_system == 2 ? 100 : 40;
  if (edition == 13 && paint_system >= 0 && paint_system <= 3) engine::JobRatioPercent(w) = 40;
  engine::BatchSize(w) = 100.0;
  if (edition == 13) {
    engine::CorrectionBasis(w) = 1;
    if (paint_system == 1) w.CoatType = 3;
  }
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::AccessTargetData(work, core::kTargetWrite);
  DeleteImage(0, work, 0);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  for (int c = 0; c < core::kOutputCount; ++c) DeleteImage(1, work, c);
  for (int s = 0; s < core::kHistorySteps; ++s) {
    core::AccessHistoryData(work, s, core::kHistoryWrite);
    DeleteImage(2, work, s);
  }
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
}

}  // namespace app::rd
