/*
 * Defines the selection dialogs' records and the effect and risk results in static storage, so
 * they outlast each dialog.
 */
#include "core/data/state/colorant_selection_state.h"

namespace core {

SelectionWorkRecord SelectionWorkState;
SelectionWorkRecord CorrectionSelectionEdit;
SelectionDetailArgsRecord SelectionDetailArgs;
SelectionDetailRecord SelectionDetailState;
std::int32_t AngleDisplayFlags[5] = {1, 1, 1, 1, 1};
// Equals the number of ones in AngleDisplayFlags, so a change to a switch must update both.
std::int32_t ShownAngleCount = 5;
ConvertRuleEditRecord ConvertRuleEditState;
PaintSystemCopyRecord ConvertPaintSystems[2];
double ColorantEffectTable[4][100][10][3][kEffectSteps];
double FlopEffectTable[4][100][2][kEffectSteps];
GroupedFormula CorrectionTrialFormula;
GroupedFormula RiskFormula;
double RiskDifferences[2][10][3];
float RiskMaps[3][10][kRiskNodes][kRiskNodes];
// A half-width: 0.5 makes a plot span 1.0 in all.
double RiskScale = 0.5;
bool RiskTrialShown = false;

}  // namespace core
