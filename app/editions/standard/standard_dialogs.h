#pragma once
// The dialogs of other subsystems that the standard main window's operations open modally and
// that this build does not have yet. Each says so and answers IDCANCEL, so the operation goes
// on exactly as after a Cancel; the issue that builds a dialog replaces its line with the
// direct call. The ids are the dialogs' own (tests stand in for a dialog under its id).

namespace app {

inline constexpr int kReinputDialogId = 138;         // CReinput: ReinputExchange, coat types 0 to 3
inline constexpr int kReinputConvertDialogId = 175;  // Reinput2: ReinputExchange, a conversion's source formula
inline constexpr int kReinputThreeDialogId = 287;    // CReinput4: ReinputExchange, coat types 4 and 5
inline constexpr int kReinputCandyDialogId = 323;    // CReinput5: ReinputExchange, coat types 6 and 7
inline constexpr int kReinputSlotsDialogId = 350;    // CReinput6: ReinputSlotExchange, coat types 108 and 109
inline constexpr int kWeighingDialogId = 134;        // CWeighingDlg: WeighingJob
inline constexpr int kSimulateGraphDialogId = 145;   // CZQSimulate2
inline constexpr int kSimulateManualDialogId = 130;  // CZQSimulate
inline constexpr int kSimulateMrtDialogId = 407;     // CZQSimulateMrt
inline constexpr int kCandidateDialogId = 133;       // CZQCandidate: CandidateDialogMode
inline constexpr int kDataConvertDialogId = 285;     // DataConvert, the data-folder conversion
inline constexpr int kTabletWindowDialogId = 328;    // COrbanthDlgKVRS, the tablet main window

int RunReinput();
int RunReinputConvert();
int RunReinputThree();
int RunReinputCandy();
int RunReinputSlots();
int RunWeighing();
int RunSimulateGraph(int own_coat_type);
int RunSimulateManual();
int RunSimulateMrt();
int RunCandidate();
int RunDataConvert();
int RunTabletWindow();

}  // namespace app
