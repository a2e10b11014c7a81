#include "app/mainwindow/tools/search_rank.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace app {
namespace {

using database::DBHitTableRecord;

std::unique_ptr<DBHitTableRecord> Hits(const std::vector<double>& scores) {
  auto t = std::make_unique<DBHitTableRecord>();
  t->count = static_cast<int>(scores.size());
  for (int i = 0; i < t->count; ++i) {
    t->entry[i] = 100 + i;
    t->step[i] = static_cast<std::int16_t>(i % 10);
    t->set_code[i] = static_cast<std::int16_t>(i % 3);
    t->score[i] = scores[static_cast<std::size_t>(i)];
    t->metamerism[i] = i;
  }
  return t;
}

TEST(SearchRank, TwentyFiveHitsKeepTheTwentyBestAsOutputsInOrder) {
  std::vector<double> scores;
  for (int i = 0; i < 25; ++i) scores.push_back((i * 7) % 25);  // 0..24, shuffled
  auto hits = Hits(scores);
  std::vector<int> outputs;
  std::vector<double> stored;
  const int n = StoreBestHits(*hits, 20, [&](int m) {
    outputs.push_back(m);
    stored.push_back(hits->score[m]);
    // The hit's columns moved with its score: entry 100 + i had score (7 i) mod 25.
    EXPECT_EQ(static_cast<int>(hits->score[m]), ((hits->entry[m] - 100) * 7) % 25);
    EXPECT_EQ(hits->metamerism[m], hits->entry[m] - 100);
    return true;
  });
  EXPECT_EQ(n, 20);
  ASSERT_EQ(outputs.size(), 20u);
  for (int m = 0; m < 20; ++m) {
    EXPECT_EQ(outputs[static_cast<std::size_t>(m)], m);  // each output written once, 0..19
    EXPECT_EQ(stored[static_cast<std::size_t>(m)], m);
  }

  // Fewer hits than outputs: all of them; a failing store ends the list there.
  auto few = Hits({3.0, 1.0, 2.0});
  EXPECT_EQ(StoreBestHits(*few, 20, [](int) { return true; }), 3);
  EXPECT_EQ(StoreBestHits(*few, 20, [](int m) { return m < 1; }), 1);
}

TEST(SearchRank, StoppedSortGivesTheFullSortsFirstEntriesAndKeepsTies) {
  std::vector<double> scores;
  for (int i = 0; i < 200; ++i) scores.push_back((i * 37) % 50);  // every score four times
  auto full = Hits(scores);
  auto partial = Hits(scores);
  SortHitsByScore(*full, full->count);
  SortHitsByScore(*partial, partial->count, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(partial->entry[i], full->entry[i]) << i;
    EXPECT_EQ(partial->score[i], full->score[i]) << i;
  }
  for (int i = 1; i < full->count; ++i) EXPECT_LE(full->score[i - 1], full->score[i]);

  // Equal scores are never exchanged: the first hit with score 0 stays ahead of the others.
  auto ties = Hits({1.0, 0.0, 1.0, 0.0});
  SortHitsByScore(*ties, 4);
  EXPECT_EQ(ties->entry[0], 101);
  EXPECT_EQ(ties->entry[1], 103);
}

TEST(SearchRank, AppendStopsAtTheTableCapacity) {
  auto to = std::make_unique<DBHitTableRecord>();
  to->count = database::kHitCapacity - 2;
  auto from = Hits({1.0, 2.0, 3.0});
  EXPECT_EQ(AppendHits(*to, *from, 3), 2);
  EXPECT_EQ(to->count, database::kHitCapacity);
  EXPECT_EQ(to->entry[database::kHitCapacity - 1], 101);
  EXPECT_EQ(AppendHits(*to, *from, 3), 0);
}

}  // namespace
}  // namespace app
