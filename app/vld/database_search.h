#pragma once
// The five-language edition's database search: the current work's target searched in the
// general set, every hit scored by its match percent against the target, and the three best
// stored formulas written as the work's outputs 0..2. Runs on the user-interface thread.

#include <functional>

#include "database/store/search_types.h"

namespace app::vld {

inline constexpr int kSearchBest = 3;

// The colour differences of hit `hit` against the target (one per geometry); false when the
// hit's records cannot be read.
using HitDifferences = std::function<bool(int hit, double (&differences)[10])>;

// With more than one hit: each hit's score becomes MatchPercent of its differences for
// `coat_type` (an unreadable hit scores below every other), and the `best` highest scores are
// ordered first by the exchange sort, equal scores kept in their order, stopping after `best`
// passes. A single hit keeps its score.
void RankHitsByMatch(database::DBHitTableRecord& hits, int count, int coat_type, int best,
                     const HitDifferences& differences);

// The differences of hit `hit` of DBHitTable read from its step record.
bool StoredHitDifferences(int hit, double (&differences)[10]);

// The search of the current work: the finish kind applied to its CoatType, the job condition
// set for the search, the hits ranked, the best three stored as outputs 0..2 and written.
// PanelMessageMode ends 0, or -1 without a hit (the outputs are then left as stored). The
// number of outputs stored; 0 also when the target is not measured.
int SearchCurrentWork();

// Search and correction of the current work: the best three hits each made the first batch
// (history step 0, as measured) and corrected by `correct` into step 1, run to its end; each
// corrected formula becomes an output, ranked by grade (0 first; `indicator_style` 2 grades
// all alike) and then by match percent. A hit whose correction fails gives no output. The
// history is left empty. The number of outputs stored.
int SearchAndCorrectCurrentWork(int indicator_style, const std::function<bool()>& correct);

}  // namespace app::vld
