#pragma once
// SearchDatabase: finds history steps of the current set and writes them, in index order,
// into DBHitTable. Before the call the caller sets DBSetSelector, makes that set's index
// current (MakeSearchIndexCurrent), fills DBSearchCriteria and, for a colour search,
// makes the work with the measured target current.
//
// type: 0 header texts by step mode; 1 colour; 2 colour and header texts; 3 colour, only
//       formulas with an amount; 4 deleted steps by header texts; 5 every step that is
//       not deleted; 6 as 0, empty patterns tested too; 7 and 8 as 1 and 2 with the
//       texture distance; others nothing.
// stepMode (types 0 and 6): 0 every step, 1 the last step, 2 the first step.
// classFilter: 0 none; 1 "Actual Data", 2 "Sample Data", 3 "Non-Self Learning",
//       4 "Self Learning"; larger values keep every step that is not deleted.
// Returns the hit count, also stored as DBHitTable.count.

#include "database/store/search_types.h"

namespace database {

int SearchDatabase(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter);

}  // namespace database
