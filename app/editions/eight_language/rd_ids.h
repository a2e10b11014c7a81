/*
 * Gives the window's controls and page commands distinct numbers, which the click areas of the
 * page picture send as their commands. The area table uses 0 for an area that takes a click
 * without a command, so no id here may be 0. The values do not run in numeric order, so a new one
 * has to be checked against the whole list.
 */
#pragma once
// The control and command ids of the eight-language main window.

namespace app {

namespace rd_ids {
// In a Windows dialog 1 and 2 are IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape, so renumbering these two would detach them from those keys.
inline constexpr int kCorrection = 1;
inline constexpr int kExit = 2;
inline constexpr int kDataFolder = 1000;
inline constexpr int kWorkName = 1002;
inline constexpr int kColorantTotal = 1003;
inline constexpr int kBatchQuantity = 1004;
inline constexpr int kHidingPower = 1005;
inline constexpr int kThickness = 1006;
inline constexpr int kFormulaPanel = 1010;
inline constexpr int kWorkNumberLabel = 1483;
inline constexpr int kFirstLabel = 1001;
inline constexpr int kSecondLabel = 1053;
inline constexpr int kThirdKey = 1602;
inline constexpr int kFourthKey = 1603;
inline constexpr int kPrimaryData = 1011;
inline constexpr int kSetComponents = 1012;
inline constexpr int kMeasureTarget = 1013;
inline constexpr int kMeasureTrial = 1015;
inline constexpr int kSubstrate = 1016;
inline constexpr int kWorkNumber = 1026;
inline constexpr int kDeleteWork = 1027;
inline constexpr int kReinput = 1028;
inline constexpr int kGraphSimulation = 1029;
inline constexpr int kManualSimulation = 1030;
inline constexpr int kSetMode = 1031;
inline constexpr int kDatabase = 1032;
inline constexpr int kIlluminant = 1034;
inline constexpr int kBrdf = 1035;
inline constexpr int kConfiguration = 1036;
inline constexpr int kAccuracy = 1037;
inline constexpr int kCandidate = 1157;
inline constexpr int kTolerance = 1386;
inline constexpr int kManual = 1594;
inline constexpr int kCopyTo = 1595;
inline constexpr int kHistory = 2125;
inline constexpr int kDifferencePanel = 1014;
inline constexpr int kSpectralGraph = 1017;
inline constexpr int kPrevWork = 1018;
inline constexpr int kNextWork = 1019;
inline constexpr int kPrevCandidate = 1020;
inline constexpr int kNextCandidate = 1021;
inline constexpr int kPrevTrial = 1022;
inline constexpr int kNextTrial = 1023;
inline constexpr int kDifferenceGraph = 1024;
inline constexpr int kTrendGraph = 1025;
inline constexpr int kColorDifference = 1007;
inline constexpr int kPaintTypeButton = 1008;
inline constexpr int kPrint = 1009;
inline constexpr int kSearch = 1033;
inline constexpr int kSimulation3 = 1038;
inline constexpr int kSearchCor = 1039;
inline constexpr int kTwoCoatCcm = 1040;
inline constexpr int kThreeCoatCcm = 1041;
inline constexpr int kSolidCcm = 1042;
inline constexpr int kBinder = 1043;
inline constexpr int kTotalsPanel = 1044;
inline constexpr int kNamesPanel = 1045;
inline constexpr int kCarMaker = 1600;
inline constexpr int kColourCode = 1601;
inline constexpr int kPaintType = 1604;
inline constexpr int kJudgement = 2090;
inline constexpr int kFirstLamp = 2092;
inline constexpr int kPageFrame = 2219;
// Commands of the page's areas that have no button of their own.
inline constexpr int kCoatKind = 2300;
inline constexpr int kImportCsv = 2301;
inline constexpr int kExportCsv = 2302;
// The same spot on the page can send either weighing command: with one block at y 370 the area
// from 470 to 510 sends kWeighFirst, while with blocks at 130 and 370 it sends kWeighSecond, and
// kWeighFirst moves up to 230 to 270.
inline constexpr int kWeighFirst = 2303;
inline constexpr int kWeighSecond = 2304;
inline constexpr int kDifferenceView = 2305;
}  // namespace rd_ids

}  // namespace app
