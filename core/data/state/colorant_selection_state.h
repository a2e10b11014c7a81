#pragma once
// The working state of the colorant selection dialogs and the results of the correction
// selection's effect computation and of the correction risk. All are written and read on the
// user-interface thread only; each outlives its dialog.

#include <cstdint>

#include "core/data/formula_types.h"

namespace core {

// The new formulation's selection dialog: a working copy of the work's selection tables plus
// the list positions, sorts and steps that stay from one opening to the next.
struct SelectionWorkRecord {
  std::int32_t work = 0;
  std::int32_t pageStart[4] = {};
  std::int32_t manual = 0;  // the low 16 bits go back into CalculationMode
  std::int32_t autoCaptured = 0;
  std::int32_t listCount[4] = {};
  std::uint8_t jobFlags[3] = {};
  std::int32_t listOrder[4][200] = {};
  std::int32_t sortDirection[2][4][3] = {};  // [layer][category][Seq., Name, Color]
  std::int32_t available[2][4][200] = {};
  std::int32_t states[2][4][100] = {};  // [layer][category][colorant]
  std::int32_t layer = 0;
  std::int32_t limits[2][4] = {};  // MaxCombination
  std::int16_t counts[4][2] = {};  // [category][layer]
  std::int32_t bulkStep[4] = {};   // 0 select, 1 essential, 2 clear
};
extern SelectionWorkRecord SelectionWorkState;
// The correction's selection dialog keeps the same record of its own: `manual` is its Auto Mode,
// `autoCaptured` its Auto Capture lamp, `bulkStep` the alternation of its "*" buttons.
extern SelectionWorkRecord CorrectionSelectionEdit;

// The work the detail selection edits, set by the main window before either selection opens.
struct SelectionDetailArgsRecord {
  std::int32_t work = 0;
  std::int32_t category = 0;  // set by the "Detail" button that opens it
};
extern SelectionDetailArgsRecord SelectionDetailArgs;

// The detail selection of one category, kept from one opening to the next. It edits a copy of
// the work's lower-coat states and Combination of the category; only its OK writes them back.
struct SelectionDetailRecord {
  std::int32_t work = 0;
  std::int32_t category = 0;
  std::int32_t manual = 0;  // the work's CalculationMode at opening
  std::int32_t listCount = 100;
  std::int32_t listOrder[200] = {};
  std::int32_t sortDirection[3] = {1, 1, 1};  // Seq., Name, Color
  std::int32_t zoomOffset = 0;
  std::int32_t available[200] = {};
  std::int32_t shownGeometry[10] = {};
  std::int32_t firstRow = 0;
  std::int32_t geometryOffset = 0;
  std::int32_t bulkStep = 0;  // one step for every category, never reset by an opening
  std::int32_t states[100] = {};
  std::int32_t combination = 0;
  // The correction's detail dialog edits the work's tables in place (every change is written
  // through at once) and keeps its own "*" cycle; `manual` is then the work's CorrectionAutoMode.
  std::int32_t inPlace = 0;
  std::int32_t correctionBulkStep = 0;
};
extern SelectionDetailRecord SelectionDetailState;

// The correction detail dialog's geometry switches (15, 25, 45, 75 and 110 degrees) and how
// many are on; its effect charts and candidate plot read them.
extern std::int32_t AngleDisplayFlags[5];
extern std::int32_t ShownAngleCount;

// The convert-rule editor's state; the rule itself is ConvertRuleRecordBuffer.
struct ConvertRuleEditRecord {
  std::int32_t sourceFirst = 0;
  std::int32_t targetFirst = 0;
  std::int32_t listCount = 100;
  std::int32_t sourceOrder[200] = {};
  std::int32_t targetOrder[200] = {};
  std::int32_t sortDirection[3] = {1, 1, 1};  // Seq., Name, Color
  std::int32_t targetSelected[200] = {};
  std::int32_t currentSource = 0;
  std::int32_t CurrentRuleNumber = 0;
  std::int32_t LocusChartZoom = 0;  // -9..4 when drawn
  std::int32_t category = 0;
  std::int32_t geometrySwitches[5] = {1, 1, 1, 1, 1};
};
extern ConvertRuleEditRecord ConvertRuleEditState;

// The convert-rule editor's copy of one paint system, per category and colorant: name, display
// colour per geometry, reflectance over white and black, and the mixing loci with their flop
// index. Refreshed only when its side is loaded. [0] the source, [1] the target system.
struct PaintSystemCopyRecord {
  char name[4][100][64];
  std::int32_t rgb[4][100][10][3];
  double reflectance[4][100][2][10][31];  // [..][over white, over black][geometry][band]
  double lab[4][100][10][3][51];          // mixing loci: geometry, L*a*b*, step
  double flop[4][100][51];
};
extern PaintSystemCopyRecord ConvertPaintSystems[2];

// The correction selection's candidate effects: per category, colorant, geometry, component
// (dL*, da*, db*) and step the predicted colour minus the target's; and per category, colorant,
// row (flop index, first image band) and step the same difference of the flop values.
inline constexpr int kEffectSteps = 20;
extern double ColorantEffectTable[4][100][10][3][kEffectSteps];
extern double FlopEffectTable[4][100][2][kEffectSteps];
// The trial formula being corrected, set by the correction selection before the computation.
extern GroupedFormula CorrectionTrialFormula;

// The correction risk: the formula simulated, the prediction and the last trial minus the
// target per geometry, the 50 x 50 maps per plane and geometry (500 x interpolated risk),
// and the half-width of every plot.
inline constexpr int kRiskNodes = 50;
extern GroupedFormula RiskFormula;
extern double RiskDifferences[2][10][3];
extern float RiskMaps[3][10][kRiskNodes][kRiskNodes];
extern double RiskScale;
// Whether row 1 of RiskDifferences holds a measured trial (the history step before the current).
extern bool RiskTrialShown;

}  // namespace core
