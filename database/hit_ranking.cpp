#include "database/hit_ranking.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/data/state/database_set.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/search_index.h"

namespace database {

namespace {

void SwapHits(int i, int j) {
  std::swap(DBHitTable.entry[i], DBHitTable.entry[j]);
  std::swap(DBHitTable.step[i], DBHitTable.step[j]);
  std::swap(DBHitTable.set_code[i], DBHitTable.set_code[j]);
  std::swap(DBHitTable.score[i], DBHitTable.score[j]);
  std::swap(DBHitTable.texture_distance[i], DBHitTable.texture_distance[j]);
  std::swap(DBHitTable.metamerism[i], DBHitTable.metamerism[j]);
}

}  // namespace

void OrderHitsByKey(std::vector<double>& keys) {
  const int n = std::min<int>(static_cast<int>(keys.size()), kHitCapacity);
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (keys[i] > keys[j]) {
        std::swap(keys[i], keys[j]);
        SwapHits(i, j);
      }
}

void OrderHitsByScore(int count) {
  std::vector<double> keys(DBHitTable.score, DBHitTable.score + std::clamp(count, 0, kHitCapacity));
  OrderHitsByKey(keys);
}

int SearchPrivateAndGeneral(int type, const DBCoatTypeFilter& filter, int class_filter) {
  int merged = 0;
  for (const int set : {kPrivateSet, kGeneralSet}) {
    DBHitTable.count = 0;
    MakeSearchIndexCurrent(set);
    const int found = std::clamp(SearchDatabase(type, 0, filter, class_filter), 0, kHitCapacity);
    if (found > 1) OrderHitsByScore(found);
    // The merged list has the hit table's room; what does not fit is left out.
    const int taken = std::min(found, kHitCapacity - merged);
    for (int i = 0; i < taken; ++i) {
      CopyHitRow(DBHitMergeTable, merged + i, DBHitTable, i);
      DBHitMergeTable.set_code[merged + i] = static_cast<std::int16_t>(set);
    }
    merged += taken;
  }
  for (int i = 0; i < merged; ++i) {
    CopyHitRow(DBHitTable, i, DBHitMergeTable, i);
    DBHitTable.selected[i] = 0;
  }
  DBHitTable.count = merged;
  OrderHitsByScore(merged);
  return merged;
}

bool SetPrefixHeaderPatterns(const std::string (&texts)[5]) {
  DBSearchCriteriaRecord& c = DBSearchCriteria;
  for (int k = 1; k <= 5; ++k) std::memset(HeaderPattern(c, k), 0, static_cast<std::size_t>(HeaderPatternLength(k)));
  std::memset(c.comment_pattern, 0, sizeof c.comment_pattern);
  std::memset(c.header3.item16, 0, 128);
  bool copied = false;
  for (int k = 1; k <= 5; ++k) {
    char* pattern = HeaderPattern(c, k);
    const int size = HeaderPatternLength(k);
    // A pattern keeps its terminating NUL.
    const std::size_t length = std::min(texts[k - 1].size(), static_cast<std::size_t>(size - 1));
    if (length == 0) continue;
    std::memcpy(pattern, texts[k - 1].data(), length);
    copied = true;
    // A text that fills its field up to the last position has no room for the '*'.
    if (static_cast<int>(length) < size - 1) pattern[length] = '*';
  }
  return copied;
}

}  // namespace database
