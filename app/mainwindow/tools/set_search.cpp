/*
 * Searches the formula sets in turn and leaves one joined list in DBHitTable. Each search fills
 * that same table, so a set's hits are tagged, optionally sorted and appended to a separate list
 * before the next set's search; the list is copied back at the end. That list is static, so calls
 * must not overlap.
 */
#include "app/mainwindow/tools/set_search.h"

#include <algorithm>
#include <memory>

#include "app/mainwindow/tools/search_rank.h"
#include "database/search/database_search.h"
#include "database/store/search_index.h"

namespace app {

int RunSetSearch(const SetSearch& search) {
  return database::SearchDatabase(search.type, 0, search.filter, search.class_filter);
}

int SearchAllSets(const SetSearch& search, const SetSearchRun& run) {
  // The joined list is 1.3 MB: kept off the stack and reused.
  static const std::unique_ptr<database::DBHitTableRecord> joined = std::make_unique<database::DBHitTableRecord>();
  joined->count = 0;
  for (const int set : kSearchSetOrder) {
    database::MakeSearchIndexCurrent(set);
    database::DBHitTable.count = 0;
    // A negative result counts as no hits.
    const int found = std::clamp(run(search), 0, database::kHitCapacity);
    database::DBHitTable.count = found;
    for (int i = 0; i < found; ++i) database::DBHitTable.set_code[i] = static_cast<std::int16_t>(set);
    if (found > 1 && search.set_sort_passes >= 0) SortHitsByScore(database::DBHitTable, found, search.set_sort_passes);
    AppendHits(*joined, database::DBHitTable, found);
  }
  const int total = joined->count;
  for (int i = 0; i < total; ++i) database::CopyHitRow(database::DBHitTable, i, *joined, i);
  database::DBHitTable.count = total;
  return total;
}

}  // namespace app
