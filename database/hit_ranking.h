#pragma once
// The colour search of a work's target over the private and the general set together: each
// set searched in turn, its hits ordered by score, both lists merged (private first) and
// ordered again. Shared by the main windows' database searches and the search commands.

#include <string>
#include <vector>

#include "database/store/search_types.h"

namespace database {

// Searches the private set, then the general set (MakeSearchIndexCurrent, SearchDatabase with
// `type`, step mode 0, `filter` and `class_filter`), orders each set's hits by score, merges
// them into DBHitTable with their set codes (1 private, 0 general) and orders the merged list
// by score. Both sets together never take more than the table's room. The hit count.
// DBSetSelector and the current index are left at the general set.
int SearchPrivateAndGeneral(int type, const DBCoatTypeFilter& filter, int class_filter);

// Orders hits 0..keys.size()-1 of DBHitTable by ascending `keys` with the exchange sort:
// position i is swapped with each later position j whose key is strictly smaller, so equal
// keys keep the order the sort gives them; every column of a hit moves with its key.
void OrderHitsByKey(std::vector<double>& keys);
// The same with the hits' own scores as the keys, over hits 0..count-1.
void OrderHitsByScore(int count);

// The header-text patterns of DBSearchCriteria from the five header texts of a work, each
// a prefix pattern: the text with '*' put in place of its first NUL, unless the text fills its
// field (the NUL at its last position), when it stays as it is; empty texts stay empty. The
// five patterns, the comment pattern and the first 128 bytes of the extra-header patterns are
// cleared first. True when at least one text was copied.
bool SetPrefixHeaderPatterns(const std::string (&texts)[5]);

}  // namespace database
