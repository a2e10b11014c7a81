#pragma once
// Checks and upkeep of stored formulas: whether the colorants of the step read last fit its
// coat code, the recalculation of a set's stored L*a*b* values and search tags under the
// current colour settings, and the clearing of amounts above a threshold.

#include <cstdint>

namespace database {

// 1 when the colorants of the step in the database store's step buffers fit its coat code
// (two-coat: an effect pigment; solid: none; three-coat and candy: both layers used; the
// slot forms 104 and 105 by their layers), else 0; any other code is never consistent.
int DbRecordEffectsConsistent();

// Recomputes, for every entry of set `set_code` (0 general, 1 private, 2 user, 10 + n
// reading folder n), the L*a*b* of its target and of each history step from the stored
// spectra, the search tags and short texts of its index record, and empties the extra
// materials of step 0 whose amount is 0. DBSetSelector keeps the set code afterwards.
// Returns 1 when every entry was done and every record written; 0 when the run stopped at a
// record it could not count or read (the entries before keep their new values), or when a
// write or the comment read of an entry failed (its comment step is then skipped). The result
// is there so that the unattended merge does not pack and ship a set whose tags were left half
// recalculated; without it that failure would pass as a finished run.
int RecalculateDatabaseTags(int set_code);

// Every amount strictly above `threshold` becomes 0 with its flag 1; every other flag 0.
void ClearAmountsAbove(int (&absorption_flags)[6], double (&absorption)[6], int (&metallic_flags)[3],
                       double (&metallic)[3], int (&pearl_flags)[3], double (&pearl)[3], int (&flop_flags)[3],
                       double (&flop)[3], int (&slot_flags)[15], double (&slots)[15], int (&extra_flags)[10],
                       float (&extras)[10], double threshold);

}  // namespace database
