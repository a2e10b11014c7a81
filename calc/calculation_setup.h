#pragma once
// The set-up of a threaded calculation of CurrentWork, run on the user-interface thread
// before the confirmation dialog and before the worker starts. It clears
// CalcProgressBlock, copies the job's colorant settings into it and foresees the
// combinations of every stage; a formulation also prepares its database hits, a
// correction the colorants it may add (CorrectionSelection).
//
// After the set-up the launcher shows the confirmation and, on its OK button, writes
// workIndex (and trialIndex) and starts the worker. A cancelled confirmation leaves the
// prepared totals in the block and changes nothing else.

#include "calc/progress_counts.h"

namespace calc {

// Mode 0 prepares a formulation (PrepareFormulation), mode 1 a correction
// (PrepareCorrectionProgress); any other mode does nothing. While a calculation runs
// (CalcStatus 1) nothing is prepared and the answer is false: the set-up would clear the
// running worker's progress and replace the hits it reads.
bool PrepareCalculation(int mode);

// Chooses the formulation set-up by the job's CoatType, its lower and upper colorants per
// formula and its joint-enumeration flag. A job that asks for no colorant in either layer
// leaves the block as the last calculation left it, not even cleared; a coat type without
// a formulation prepares nothing.
void PrepareFormulation();

// The correction set-up: copies the job's colorant selection into CorrectionSelection,
// takes out of the copy every colorant the trial being corrected holds, every colorant
// whose substitute (LowAmountSubstitute) it holds, and every colorant of a group whose
// places the trial fills, and counts, per kind and layer, the colorants left to add. The
// job's own selection is not changed. Without a trial (CurrentHistoryStep below 0) nothing
// is taken out; trial 0 reads the first batch.
void PrepareCorrectionProgress();

}  // namespace calc
