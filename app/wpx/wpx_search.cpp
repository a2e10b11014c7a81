#include "app/wpx/wpx_search.h"

#include <algorithm>

#include "app/mainwindow/tools/search_rank.h"

namespace app {

WpxRanking WpxRankSearchHits(database::DBHitTableRecord& hits, const std::function<WpxHitCheck(int hit)>& check) {
  WpxRanking r;
  const int count = std::clamp(hits.count, 0, database::kHitCapacity);
  for (int i = 0; i < count; ++i) {
    const WpxHitCheck c = check ? check(i) : WpxHitCheck::kKeep;
    if (c == WpxHitCheck::kKeep) continue;
    // A hit that cannot be checked is dropped like one that fails the check; the caller
    // reports the failed reads once.
    if (c == WpxHitCheck::kReadFailed) ++r.failed_reads;
    hits.score[i] = kWpxDroppedScore;
    hits.entry[i] = -1;
    hits.step[i] = 0;
    hits.set_code[i] = 0;
  }
  const int passes = std::min(count, kWpxSearchOutputs);
  if (count >= 2) SortHitsByScore(hits, count, passes);
  int kept = 0;
  while (kept < passes && hits.score[kept] < kWpxScoreCut) ++kept;
  r.kept = kept;
  return r;
}

}  // namespace app
