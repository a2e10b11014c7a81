/*
 * Runs the candidate list in history mode, then writes the work's steps to storage; the started
 * check must come before both.
 */
#include "app/mainwindow/tools/history_tool.h"

#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "gui/candidates/open.h"

namespace app {

bool OnHistoryCommand(int work, HistoryList list) {
  if (!core::MeasureConditionsStarted()) return false;
  // The list functions take no argument, so the mode must stand in this shared variable before one
  // is run.
  core::CandidateDialogMode = 1;
  if (list == HistoryList::kTablet)
    gui::candidates::RunCandidateTablet();
  else if (list == HistoryList::kEightLanguage)
    gui::candidates::RunCandidateEightLanguage();
  else
    gui::candidates::RunCandidate();
  for (int step = 0; step < core::kHistorySteps; ++step) core::AccessHistoryData(work, step, core::kHistoryWrite);
  return true;
}

}  // namespace app
