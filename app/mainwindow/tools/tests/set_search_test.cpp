// The search over the three formula sets: the order the sets are searched in, their hits
// joined with their set codes, and the joined list bounded by the hit table.

#include "app/mainwindow/tools/set_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/state/database_set.h"
#include "database/store/search_types.h"

namespace app {
namespace {

using database::DBHitTable;

// Each set answers with `counts[set]` hits whose scores fall, so a set sort reverses them.
SetSearchRun Scripted(const int (&counts)[3], std::vector<int>& order) {
  return [&counts, &order](const SetSearch&) {
    const int set = core::DBSetSelector;
    order.push_back(set);
    for (int i = 0; i < counts[set]; ++i) {
      DBHitTable.entry[i] = set * 100000 + i;
      DBHitTable.step[i] = 0;
      DBHitTable.score[i] = 1000.0 - i;
    }
    DBHitTable.count = counts[set];
    return counts[set];
  };
}

TEST(SetSearch, SetsJoinPrivateUserGeneralEachInItsOwnOrderOrSorted) {
  const int counts[3] = {2, 1, 3};  // general, private, user
  std::vector<int> order;
  ASSERT_EQ(SearchAllSets({}, Scripted(counts, order)), 6);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
  const int entries[6] = {100000, 200000, 200001, 200002, 0, 1};
  const int sets[6] = {1, 2, 2, 2, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(DBHitTable.entry[i], entries[i]) << i;
    EXPECT_EQ(DBHitTable.set_code[i], sets[i]) << i;
  }
  SetSearch sorted;
  sorted.set_sort_passes = 1;  // only each set's best to the front
  order.clear();
  ASSERT_EQ(SearchAllSets(sorted, Scripted(counts, order)), 6);
  EXPECT_EQ(DBHitTable.entry[1], 200002) << "the user set's best first";
  EXPECT_EQ(DBHitTable.entry[4], 1) << "the general set's best first";
}

TEST(SetSearch, TheJoinedListKeepsNoMoreThanTheTableHolds) {
  const int full = database::kHitCapacity - 1;
  const int counts[3] = {full, full, full};
  std::vector<int> order;
  EXPECT_EQ(SearchAllSets({}, Scripted(counts, order)), database::kHitCapacity);
  EXPECT_EQ(DBHitTable.count, database::kHitCapacity);
  EXPECT_EQ(DBHitTable.set_code[full - 1], database::kPrivateSet);
  EXPECT_EQ(DBHitTable.set_code[full], database::kUserSet) << "the room left takes the user set's first hit";
  EXPECT_EQ(DBHitTable.entry[full], 200000);
}

}  // namespace
}  // namespace app
