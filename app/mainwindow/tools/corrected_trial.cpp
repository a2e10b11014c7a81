/*
 * Marks a step's kind in memory first, then requests the history write.
 */
#include "app/mainwindow/tools/corrected_trial.h"

#include "core/data/records/history_files.h"
#include "core/data/work_tables.h"

namespace app {

void MarkCorrectedTrialMade(int job, int trial) {
  // HistoryTable is indexed by step alone, so the job must be the current work.
  if (trial < 1 || trial >= core::kHistorySteps || job != core::CurrentWork) return;
  core::HistoryRecord& h = core::HistoryTable[trial];
  if (h.TrialKind != 0) return;
  h.TrialKind = 1;
  core::AccessHistoryData(job, trial, core::kHistoryWrite);
}

}  // namespace app
