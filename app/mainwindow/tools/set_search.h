#pragma once
// The database search of the edition windows over the three formula sets: private, user and
// general, one after the other, each set's index made current before its search, the hits
// joined into one list with their set codes that replaces DBHitTable. What the windows do
// with the list (scoring again, dropping, storing as outputs) stays with them.

#include <functional>

#include "database/store/db_records.h"
#include "database/store/search_types.h"

namespace app {

inline constexpr int kSearchSetOrder[3] = {database::kPrivateSet, database::kUserSet, database::kGeneralSet};

struct SetSearch {
  int type = 1;  // SearchDatabase's search type
  database::DBCoatTypeFilter filter;
  int class_filter = 1;
  // With more than one hit in a set, its hits ordered by score for this many passes before
  // they are joined (the exchange sort, equal scores never swapped); negative: as found.
  int set_sort_passes = -1;
};

// The search of one set already current (SearchDatabase with step mode 0); replaced in tests.
using SetSearchRun = std::function<int(const SetSearch&)>;
int RunSetSearch(const SetSearch& search);

// Searches the sets of kSearchSetOrder and leaves their hits, joined in that order, in
// DBHitTable; no more than the table's room is kept. The joined count.
int SearchAllSets(const SetSearch& search, const SetSearchRun& run = RunSetSearch);

}  // namespace app
