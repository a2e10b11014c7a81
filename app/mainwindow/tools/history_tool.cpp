#include "app/mainwindow/tools/history_tool.h"

#include "core/data/records/history_files.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "gui/candidates/open.h"

namespace app {

void OnHistoryCommand(int work, HistoryList list) {
  core::CandidateDialogMode = 1;
  if (list == HistoryList::kTablet)
    gui::candidates::RunCandidateTablet();
  else if (list == HistoryList::kEightLanguage)
    gui::candidates::RunCandidateEightLanguage();
  else
    gui::candidates::RunCandidate();
  for (int step = 0; step < core::kHistorySteps; ++step) core::AccessHistoryData(work, step, core::kHistoryWrite);
}

}  // namespace app
