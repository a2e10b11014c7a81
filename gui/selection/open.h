#pragma once
// The selection dialogs other areas and the main windows open.

namespace gui::selection {

// The standard window's "Set Components" for a new formulation: modal, result ignored.
int RunColorantSelection();
// The configuration's "Convert" and the convert-rule Re-Input's "Edit Convert Rule".
int RunConvertRuleDialog();

// The risk panels modally without a parent on core::RiskFormula as the caller filled it.
int RunCorrectionRisk();

// The correction selection on what the caller prepared.
int RunCorrectionSelection();

}  // namespace gui::selection
