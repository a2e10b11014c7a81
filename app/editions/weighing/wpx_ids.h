#pragma once
// The control and command ids of the weighing edition's main window.

namespace app {

namespace wpx_ids {
inline constexpr int kCorrection = 1;
inline constexpr int kExit = 2;
inline constexpr int kDataFolder = 1000;
inline constexpr int kCaption1 = 1001;
inline constexpr int kWorkName = 1002;
inline constexpr int kHiddenValue1 = 1003;
inline constexpr int kQuantity1 = 1004;
inline constexpr int kQuantity2 = 1005;
inline constexpr int kHiddenValue2 = 1006;
inline constexpr int kColorDifference = 1007;
inline constexpr int kType = 1008;
inline constexpr int kWeighing = 1009;
inline constexpr int kFormulaPanel = 1010;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kSetComponents = 1012;
inline constexpr int kMeasureTarget = 1013;
inline constexpr int kSummaryPanel = 1014;
inline constexpr int kMeasureTrial = 1015;
inline constexpr int kSubstrate = 1016;
inline constexpr int kAuxiliaryPanel = 1017;
inline constexpr int kPreviousWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPreviousCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kPreviousHistory = 1022;
inline constexpr int kNextHistory = 1023;
inline constexpr int kGraphPanel = 1024;
inline constexpr int kHistoryPanel = 1025;
inline constexpr int kNumber = 1026;
inline constexpr int kDataClear = 1027;
inline constexpr int kReInput = 1028;
inline constexpr int kSimulation1 = 1029;
inline constexpr int kSimulation2 = 1030;
inline constexpr int kSetMode = 1031;
inline constexpr int kDb = 1032;
inline constexpr int kSearch = 1033;
inline constexpr int kIlluminant = 1034;
inline constexpr int kBrdf = 1035;
inline constexpr int kConfiguration = 1036;
inline constexpr int kAccuracy = 1037;
inline constexpr int kSimulation3 = 1038;
inline constexpr int kSearchCorrection = 1039;
inline constexpr int kCaption2 = 1053;
inline constexpr int kCandidate = 1157;
inline constexpr int kHistory = 1158;
inline constexpr int kTolerance = 1386;
inline constexpr int kPanelText1 = 1483;
inline constexpr int kUpdate = 1594;
inline constexpr int kCopyTo = 1595;
inline constexpr int kMaker = 1600;
inline constexpr int kHiddenList1 = 1601;
inline constexpr int kColour = 1602;
inline constexpr int kHiddenList2 = 1603;
inline constexpr int kSolid = 2050;
inline constexpr int kMetallic = 2051;
inline constexpr int kSendToDunmark = 2052;
inline constexpr int kPrint = 2053;
inline constexpr int kOption = 2054;
inline constexpr int kThreeCoat = 2055;
inline constexpr int kVersionPanel = 2090;
inline constexpr int kPictureFrame = 2219;
inline constexpr int kFolderText = 2221;
// Commands of areas that have no button of their own.
inline constexpr int kSolidCcm = 2100;         // formulates the candidate solid (ungated: stops a run)
inline constexpr int kHgWhite = 2101;          // the same on the high-grade white line
inline constexpr int kAmountMode = 2102;       // cycles the amount display (ungated: only redraws)
inline constexpr int kEditModeRefusal = 2103;  // the history pager during the user-database edit mode
// The weighing cups, one command per weighing kind (wpx_weighing.h) from kWeighFirst on: first
// and second coat, both after a correction, the paint left in the cups.
inline constexpr int kWeighFirst = 2110;
inline constexpr int kWeighSecond = 2111;
inline constexpr int kWeighFirstCorrected = 2112;
inline constexpr int kWeighSecondCorrected = 2113;
inline constexpr int kWeighRemaining = 2114;
inline constexpr int kDifferenceView = 2120;  // the colour or texture view of the difference panels
}  // namespace wpx_ids

}  // namespace app
