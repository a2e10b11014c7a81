#pragma once
// The dialogs of other subsystems that the standard main window's operations open modally.
// Each opener returns the dialog's result (platform::ui::IDOK or IDCANCEL). The dialogs that
// are not in this build open through a stub that says so and answers IDCANCEL, so the
// operation goes on exactly as after a Cancel; the issue that builds a dialog puts the direct
// call in its place. Tests replace an opener with a fake dialog that edits the exchange
// records as the real one would.

#include <functional>

namespace app {

struct StandardDialogs {
  std::function<int()> reinput;          // CReinput (138): ReinputExchange, coat types 0 to 3
  std::function<int()> reinput_convert;  // Reinput2 (175): ReinputExchange, a conversion's source formula
  std::function<int()> reinput_three;    // CReinput4 (287): ReinputExchange, coat types 4 and 5
  std::function<int()> reinput_candy;    // CReinput5 (323): ReinputExchange, coat types 6 and 7
  std::function<int()> reinput_slots;    // CReinput6 (350): ReinputSlotExchange, coat types 108 and 109
  std::function<int()> weighing;         // CWeighingDlg (134): WeighingJob
  std::function<int()> simulate_graph;   // CZQSimulate2 (145)
  std::function<int()> simulate_manual;  // CZQSimulate (130)
  std::function<int()> simulate_mrt;     // CZQSimulateMrt (407)
  std::function<int()> simulate_image;   // CZQSimulate4 (178)
  std::function<int()> set_mode;         // CSetMode (131): the target-record buffers
  std::function<int()> candidate;        // CZQCandidate (133): CandidateDialogMode
  std::function<int()> database;         // CDBctlDialog (144)
  std::function<int()> measure;          // CZQMeasureDlg (136): MeasurementResult
  std::function<int()> measure_marrett;  // CZQMeasureDlgMarrett, for DeltaEVariant 20: MeasurementResult
  std::function<int()> measure_var;      // CMeasureVar (212), the appearance measurement window
  std::function<int()> data_convert;     // DataConvert, the data-folder conversion
  std::function<int()> tablet_window;    // COrbanthDlgKVRS (328), the tablet main window
};

// The openers in use; every one set (the stubs until their dialogs are built).
StandardDialogs& Dialogs();
// Back to the build's openers.
void ResetDialogs();

}  // namespace app
