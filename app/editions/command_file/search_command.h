#pragma once
// The SEARCH command of the command-file window: the formula database's private, user and
// general sets searched in turn for the current work, the hits merged and ranked, the best
// turned into the work's candidates, and in re-evaluation mode the best ten re-optimised
// against the work's target.

#include "database/store/search_types.h"

namespace app::commandfile {

// The coat-type filter of a search whose one selected coat kind made the job's CoatType
// `coat_type`; `series` is the job's series word (used for 108).
database::DBCoatTypeFilter SearchCoatFilter(int coat_type, int series);

// The job's CoatType that coat kind `position` (0..7 of the command's coat-kind row) sets.
int CoatTypeOfCoatKind(int position);

// Re-optimises the database formulas of the first ten candidates of `job` (CurrentWork)
// against its target and ranks them; 0 when at least one was re-evaluated, -1 when none
// was (the candidates are then left as they were).
int ReevaluateHits(int job);

}  // namespace app::commandfile
