#pragma once
// Variants of SearchDatabase and the filters that thin out DBHitTable afterwards. The
// filters read every hit's records from the set that DBSetSelector names (the set just
// searched).

#include <map>
#include <string>

#include "database/store/search_types.h"

namespace database {

// The region of the paint series in use: 0 "JPN", 1 "IND", -1 none. 0 at start; written by
// the touch edition's region choice.
extern int SelectedRegionIndex;

// The search of edition 3 while a region is set: header text 5 holds a car-maker code and
// car-maker names are compared. The hit count, or -1 when an entry's records cannot be
// read in a text search.
int SearchDatabaseWithTextList(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter);

// SearchDatabase, then the extra-header and comment patterns of DBSearchCriteria on each
// hit (MatchWildcard with `foldCase`). Returns the new hit count.
int SearchDatabaseWithHeader3(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter,
                              int foldCase);

// Keeps the first 200 hits whose formulas use only colorants that `work` may or must use.
void FilterHitsByColorantState(int work);

// Keeps the hits whose formulas use a colorant flagged in DBSearchColorantFlags, at most
// 10,000 ("Search Results are more than 10,000." once when more pass).
void FilterHitsBySelectedColorants();

// Keeps (mode 1) or drops (mode 0) the hits whose extra header item `item` of width 16,
// 64 or 512 begins with `text` (trimmed, case-sensitive). Returns the new count.
int FilterHitsByHeader3Text(int mode, int width, int item, const std::string& text);
// The same with the keys of `keys` as the values looked for (whole trimmed value).
int FilterHitsByHeader3Set(int mode, int width, int item, const std::map<std::string, std::string>& keys);

// The compaction of the filters: the hits whose entry number is not -1, in slot order.
void CompactHitTable();

}  // namespace database
