#pragma once
// The dialogs of other areas that the database windows open modally, constructed without a
// parent. Those this build does not have yet say so and answer IDCANCEL, so the command goes
// on as after a Cancel; the area that builds a dialog replaces its line with the direct call.
// The two result lists are built (database_list.h). The ids are the dialogs' own (tests stand in for a dialog under its
// id).

namespace gui::db {

inline constexpr int kResultListDialogId = 140;           // CDBDisp "Data Base": the hits of DBHitTable
inline constexpr int kResultListLiteDialogId = 383;       // DBDispLite "Data Base": the compact list
inline constexpr int kExtraHeaderDialogId = 364;          // CDBEditHeader3 "Header3": DBSearchCriteria.header3
inline constexpr int kDetailConditionDialogId = 372;      // CDBctlDialogSub "Tolerance": DBSearchColorantFlags
inline constexpr int kCandidateTabletDialogId = 376;      // CZQCandidateByk: the current work's candidates
inline constexpr int kCandidateWeighingDialogId = 345;    // CZQCandidateWpx
inline constexpr int kFormulaEditTabletDialogId = 379;    // CZQSimulateByk: FormulaEditSpectra
inline constexpr int kFormulaEditWeighingDialogId = 344;  // CZQSimulateWpx: FormulaEditSpectra, FormulaEditTextures

int RunResultList();
int RunResultListLite();
int RunExtraHeaderEditor();
int RunDetailCondition();
int RunCandidateTablet();
int RunCandidateWeighing();
int RunFormulaEditTablet();
int RunFormulaEditWeighing();

}  // namespace gui::db
