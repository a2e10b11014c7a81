#pragma once
// The weighing edition's ranking of the database hits for the target: hits whose formula uses
// a colorant of negative unit cost are dropped (score 99999), the rest ordered by score with
// the exchange sort, and the list cut before the first score of 9999 or more and at 100. Only
// the first 100 positions are read, so the sort stops after 100 passes.

#include <functional>

#include "database/store/search_types.h"

namespace app {

inline constexpr int kWpxSearchOutputs = 100;
inline constexpr double kWpxDroppedScore = 99999.0;
inline constexpr double kWpxScoreCut = 9999.0;

// What a hit's check found: its step record read and usable, read with a colorant of
// negative cost, or not readable.
enum class WpxHitCheck { kKeep, kNegativeCost, kReadFailed };

struct WpxRanking {
  int kept = 0;          // hits ranked at the front of the table, at most 100
  int failed_reads = 0;  // hits dropped because their record could not be read
};

// Checks every hit with `check(i)`, drops what it refuses, ranks the table in place.
WpxRanking WpxRankSearchHits(database::DBHitTableRecord& hits, const std::function<WpxHitCheck(int hit)>& check);

}  // namespace app
