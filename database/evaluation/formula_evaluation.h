#pragma once
// The formula evaluation: gathers the job's reference formulas, whose measurement is known,
// into core::ReferenceFormulaSet for the correction of later predictions: the job's trials
// mixed from a calculated formula, close formulas of the formula database, and the chosen
// candidate when it came from the database.

namespace database {

// Evaluation kinds: which stages run.
//   0 trials; 1 database search and hits; 2 trials, then the database (whose references
//   replace the trial references from index 0); 3 nothing; 4 the chosen candidate;
//   5 database, then the candidate; 6 the hits DBHitTable holds, without a search.
// Any other kind only clears the set.
//
// `job` (0..199) gives the dual condition, the substrates and the target of the database
// ranking; the current work gives the coat type, the target's appearance data and the
// trials (HistoryTable). The set is cleared first; the result is the number of references
// stored, also written to referenceCount. The evaluation's own predictions run uncorrected:
// ReferenceCorrectionSwitch is held at 0 during the call and restored afterwards; callers
// set it to 1 when the result is above 0. A stop of the calculation ends the call early with
// the references made so far, the work's CoatType and DBSetSelector restored.
int EvaluateSlot(int job, int kind);

}  // namespace database
