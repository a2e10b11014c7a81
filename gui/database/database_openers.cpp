/*
 * Gives callers plain functions for opening dialogs, so they need none of the dialog class
 * headers. Each call blocks until its dialog ends and passes the result code on unchanged.
 */
#include "gui/database/database_openers.h"

#include "gui/candidates/tablet_dialog.h"
#include "gui/candidates/weighing_dialog.h"
#include "gui/common/not_built.h"
#include "gui/database/database_list.h"
#include "gui/database/detail_condition_dialog.h"
#include "gui/database/header_dialogs.h"
#include "gui/simulation/compact/compact_dialogs.h"

namespace gui::db {

// The list object lives only for this call, so its row images and scroll bar members start fresh
// at each opening.
int RunResultList() {
  db::CDBDisp list;
  return list.DoModal();
}
int RunResultListLite() {
  db::DBDispLite list;
  return list.DoModal();
}
int RunExtraHeaderEditor() {
  CDBEditHeader3 dialog;
  return dialog.DoModal();
}
int RunDetailCondition() { return RunDetailConditionDialog(); }
int RunCandidateTablet() {
  candidates::CZQCandidateByk list;
  return list.DoModal();
}
int RunCandidateWeighing() {
  candidates::CZQCandidateWpx list;
  return list.DoModal();
}
int RunFormulaEditTablet() { return simulation::RunCompactFormulaEdit(); }
int RunFormulaEditWeighing() { return simulation::RunWeighingFormulaEdit(); }

}  // namespace gui::db
