#include "app/wpx/wpx_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace app {
namespace {

std::unique_ptr<database::DBHitTableRecord> Table(const std::vector<double>& scores) {
  auto t = std::make_unique<database::DBHitTableRecord>();
  t->count = static_cast<int>(scores.size());
  for (std::size_t i = 0; i < scores.size(); ++i) {
    t->entry[i] = static_cast<int>(i);
    t->step[i] = 1;
    t->set_code[i] = static_cast<std::int16_t>(i % 3);
    t->score[i] = scores[i];
  }
  return t;
}

TEST(WpxSearchRanking, DropsRefusedHitsAndCutsAtTheLimit) {
  // Entry 1 uses a colorant of negative cost, entry 4 cannot be read, entry 5 scores exactly 9999.
  auto t = Table({3.0, 0.5, 2.0, 2.0, 0.1, 9999.0, 1.0});
  const WpxRanking r = WpxRankSearchHits(*t, [](int i) {
    return i == 1 ? WpxHitCheck::kNegativeCost : i == 4 ? WpxHitCheck::kReadFailed : WpxHitCheck::kKeep;
  });
  EXPECT_EQ(r.kept, 4);
  EXPECT_EQ(r.failed_reads, 1);
  const std::vector<int> order(t->entry, t->entry + r.kept);
  // The exchange sort as the stored lists have it: the two hits of score 2.0 end up swapped,
  // though it never exchanges equal scores directly.
  EXPECT_EQ(order, (std::vector<int>{6, 3, 2, 0}));
}

TEST(WpxSearchRanking, ManyHitsGiveTheHundredBestInOrderAndOneCountOfFailedReads) {
  std::vector<double> scores(40000);
  for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = static_cast<double>((i * 7919) % 100003) / 1000.0;
  auto t = Table(scores);
  const WpxRanking r =
      WpxRankSearchHits(*t, [](int i) { return i % 2 == 0 ? WpxHitCheck::kReadFailed : WpxHitCheck::kKeep; });
  EXPECT_EQ(r.kept, 100);
  EXPECT_EQ(r.failed_reads, 20000);
  std::vector<double> odd;
  for (std::size_t i = 1; i < scores.size(); i += 2) odd.push_back(scores[i]);
  std::sort(odd.begin(), odd.end());
  for (int k = 0; k < 100; ++k) ASSERT_EQ(t->score[k], odd[static_cast<std::size_t>(k)]) << k;
}

}  // namespace
}  // namespace app
