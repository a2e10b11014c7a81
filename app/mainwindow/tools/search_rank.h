#pragma once
// Search and ranking of database hits for the edition windows: the hits of several database
// sets joined into one bounded list, ordered by score with the exchange sort the stored hit
// lists rely on (equal scores keep their order), and the first k stored once each as the
// work's outputs. Where only the first k are read, the sort stops after k outer passes: the
// exchange sort has the k smallest in place by then, in the same order as a full sort.

#include <functional>

#include "database/store/search_types.h"

namespace app {

// Exchange sort of the first `count` hits of `hits` by `key`, every column moving with its
// hit; `passes` outer passes at most (a negative value: all). Equal keys are never swapped.
void SortHits(database::DBHitTableRecord& hits, int count, const std::function<double(int)>& key, int passes = -1);
// SortHits by the hits' score.
void SortHitsByScore(database::DBHitTableRecord& hits, int count, int passes = -1);

// Appends the first `count` hits of `from` to `to` (at `to.count`), stopping at the table's
// capacity; the number appended.
int AppendHits(database::DBHitTableRecord& to, const database::DBHitTableRecord& from, int count);

// Sorts `hits` by score far enough for its best `k`, then hands hit m to `store_output(m)`
// for m = 0 .. min(k, count) - 1, in that order, and stops at the first one that fails.
// The number of outputs stored.
int StoreBestHits(database::DBHitTableRecord& hits, int k, const std::function<bool(int output)>& store_output);

}  // namespace app
