#pragma once
// The correction's colorant selection without its window, on core::CorrectionSelectionEdit:
// which colorants the correction of a trial may add, coat by coat. Clicks only mark and unmark
// candidates; the counters, sorts and scrolling are the new formulation's (selection_model.h).

#include "gui/selection/selection_model.h"

namespace gui::selection {

// Loads the working copy of `work` and decides availability by its coat type.
void OpenCorrectionSelection(int work, const CompletenessCheck& check);

// 0 becomes 1 and 1 becomes 0; essential and top-coat states stay. False for an unnamed or
// unavailable colorant.
bool ClickCorrectionColorant(int category, int id);
// "*": every available colorant marked, or (every second press) cleared, essentials included.
void CorrectionSelectAll(int category);
// "<" and ">": the work's stored lower-coat Combination, within 0..6 (absorption) or 0..3.
void StepStoredCombination(int category, int step);
// "All Clear": the work's stored lower-coat selection and the working selection of the coat shown.
void ClearCorrectionSelection();
// "Auto Mode": true when it turned on.
bool ToggleAutoMode();

// "Auto Capture" after the image dialog ended with OK: false, with nothing changed, when no
// image statistics were left; else the automatic selection proposes the work's lower coat, the
// working copy's lower coat takes the proposal (so OK keeps it), Auto Mode and its lamp go on.
bool TakeCorrectionAutoCapture();

// The effect charts' scales from the trial's spread about the target (already widened by
// 1.1 or 1.2): the first step above it, the last one above the table. A spread at or below the
// first step takes that first step: a trial on the target gets the finest scale.
double LabEffectScale(double spread);
double FlopEffectScale(double spread);

// OK: false, with nothing stored, when Auto Mode is on and no coat in use has a candidate;
// else the working selection, counts and Auto Mode go into the work and its target record.
bool CommitCorrectionSelection();
inline constexpr const char* kEmptyCorrectionSelection = "CAUTION: Total Selection Numbers is Zero.";
// Return: the work read again from its files.
void ReturnCorrectionSelection();

// What the main window does before the dialog opens: the base data, the target's texture kind
// and the trial formula the effects start from (the history step before `step`).
void PrepareCorrectionSelection(int work, int step);

}  // namespace gui::selection
