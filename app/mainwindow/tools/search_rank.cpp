/*
 * Sorts, joins and stores rows of hit tables whose columns are parallel arrays. The general sort
 * serves the score sort, which puts the lowest scores first for the best-hits store; appending
 * leaves the order as it finds it. Counts are clamped to the table's capacity first.
 */
#include "app/mainwindow/tools/search_rank.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

void SwapHits(database::DBHitTableRecord& t, int i, int j) {
  std::swap(t.entry[i], t.entry[j]);
  std::swap(t.step[i], t.step[j]);
  std::swap(t.set_code[i], t.set_code[j]);
  std::swap(t.score[i], t.score[j]);
  std::swap(t.texture_distance[i], t.texture_distance[j]);
  std::swap(t.metamerism[i], t.metamerism[j]);
}

}  // namespace

void SortHits(database::DBHitTableRecord& hits, int count, const std::function<double(int)>& key, int passes) {
  count = std::clamp(count, 0, database::kHitCapacity);
  // Pass i settles position i, so the last row needs none: 5 rows take 4 passes, and passes = 2
  // settles rows 0 and 1.
  const int last = passes < 0 ? count - 1 : std::min(count - 1, passes);
  for (int i = 0; i < last; ++i) {
    // The key of position i is read once per exchange, not once per comparison.
    double ki = key(i);
    for (int j = i + 1; j < count; ++j) {
      const double kj = key(j);
      if (ki > kj) {
        SwapHits(hits, i, j);
        // Position i now holds the row whose key was kj, so the cached key must follow.
        ki = kj;
      }
    }
  }
}

void SortHitsByScore(database::DBHitTableRecord& hits, int count, int passes) {
  SortHits(
      hits, count, [&hits](int i) { return hits.score[i]; }, passes);
}

int AppendHits(database::DBHitTableRecord& to, const database::DBHitTableRecord& from, int count) {
  const int at = std::clamp(to.count, 0, database::kHitCapacity);
  const int n = std::clamp(count, 0, database::kHitCapacity - at);
  for (int i = 0; i < n; ++i) {
    database::CopyHitRow(to, at + i, from, i);
    to.selected[at + i] = 0;
  }
  to.count = at + n;
  return n;
}

int StoreBestHits(database::DBHitTableRecord& hits, int k, const std::function<bool(int output)>& store_output) {
  const int count = std::clamp(hits.count, 0, database::kHitCapacity);
  const int n = std::clamp(k, 0, count);
  SortHitsByScore(hits, count, n);
  for (int m = 0; m < n; ++m)
    if (!store_output(m)) return m;
  return n;
}

}  // namespace app
