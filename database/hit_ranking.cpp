#include "database/hit_ranking.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "core/data/state/database_set.h"
#include "core/numeric/exchange_sort.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/search_index.h"

namespace database {

void OrderHitsByKey(std::vector<double>& keys) {
  const int n = std::min<int>(static_cast<int>(keys.size()), kHitCapacity);
  std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 0);
  core::ExchangeSortNumbers<double>(std::span<double>(keys.data(), order.size()), order);
  // Every search column moves with its key; the marks stay where they are.
  static DBHitMergeTableRecord moved;
  for (int i = 0; i < n; ++i) CopyHitRow(moved, i, DBHitTable, order[static_cast<std::size_t>(i)]);
  for (int i = 0; i < n; ++i) CopyHitRow(DBHitTable, i, moved, i);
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
    // A text that fills its field is searched whole: the matcher reads a pattern by its width.
    const std::size_t length = std::min(texts[k - 1].size(), static_cast<std::size_t>(size));
    if (length == 0) continue;
    std::memcpy(pattern, texts[k - 1].data(), length);
    copied = true;
    // A text that fills its field up to the last position has no room for the '*'.
    if (static_cast<int>(length) < size - 1) pattern[length] = '*';
  }
  return copied;
}

}  // namespace database
