#include "app/mainwindow/tools/history_tool.h"

#include "core/data/records/history_files.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/candidates/tablet_dialog.h"

namespace app {

void OnHistoryCommand(int work, HistoryList list) {
  core::CandidateDialogMode = 1;
  if (list == HistoryList::kTablet) {
    gui::candidates::CZQCandidateByk dialog;
    dialog.DoModal();
  } else {
    gui::candidates::CZQCandidate dialog;
    dialog.DoModal();
  }
  for (int step = 0; step < core::kHistorySteps; ++step) core::AccessHistoryData(work, step, core::kHistoryWrite);
}

}  // namespace app
