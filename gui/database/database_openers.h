#pragma once
// The dialogs of other areas that the database windows open modally, constructed without a
// parent. Those not in this build open through a stub that says so and answers IDCANCEL,
// so the command goes on as after a Cancel; the area that builds a dialog puts the direct
// call in its place. Tests replace an opener with a fake that acts as the real dialog would.

#include <functional>

namespace gui {

struct DatabaseDialogOpeners {
  std::function<int()> result_list;       // CDBDisp (140 "Data Base"): the hits of DBHitTable
  std::function<int()> result_list_lite;  // DBDispLite (383 "Data Base"): the compact list
  std::function<int()> extra_header;      // CDBEditHeader3 (364 "Header3"): DBSearchCriteria.header3
  std::function<int()> detail_condition;  // CDBctlDialogSub (372 "Tolerance"): DBSearchColorantFlags
  std::function<int()> candidate_tablet;  // CZQCandidateByk (376): the current work's candidates
  std::function<int()> candidate_weighing;  // CZQCandidateWpx (345)
  std::function<int()> formula_edit_tablet;    // CZQSimulateByk (379): FormulaEditSpectra
  std::function<int()> formula_edit_weighing;  // CZQSimulateWpx (344): FormulaEditSpectra, FormulaEditTextures
};

// The openers in use; every one set (the stubs until their dialogs are built).
DatabaseDialogOpeners& DatabaseOpeners();
// Back to the build's openers.
void ResetDatabaseOpeners();

}  // namespace gui
