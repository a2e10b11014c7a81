#include "app/editions/command_folder/database_search.h"

#include <gtest/gtest.h>

#include <memory>

namespace app::vld {
namespace {

TEST(RankHitsByMatchTest, BestThreeByMatchPercentAsTheWholeExchangeSortLeavesThem) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  // Effect work: percent = mean of 100 (1 - d/limit) over 15 (limit 20), 45 and 110 (10) degrees.
  const double d45[] = {5.0, 1.0, 9.0, 1.0, 2.0, 0.5, 7.0};
  const int count = 7;
  for (int i = 0; i < count; ++i) hits->entry[i] = 100 + i;
  hits->entry[6] = 999;  // unreadable
  RankHitsByMatch(*hits, count, 0, kSearchBest, [&](int hit, double(&d)[10]) {
    if (hits->entry[hit] == 999) return false;
    d[2] = d[4] = d45[hit];
    return true;
  });
  // 101 and 103 score the same; the exchange of 101 with 105 on the first pass puts 103 ahead.
  EXPECT_EQ(hits->entry[0], 105);
  EXPECT_EQ(hits->entry[1], 103);
  EXPECT_EQ(hits->entry[2], 101);
  for (int i = 0; i < count; ++i)
    if (hits->entry[i] == 999) {
      EXPECT_LT(hits->score[i], 0.0);  // below every readable hit
    }
  EXPECT_NEAR(hits->score[0], (100.0 + 95.0 + 95.0) / 3.0, 1e-9);

  // A single hit is taken as it is, without a read.
  hits->score[0] = 12.0;
  RankHitsByMatch(*hits, 1, 0, kSearchBest, [](int, double(&)[10]) {
    ADD_FAILURE() << "read";
    return false;
  });
  EXPECT_EQ(hits->score[0], 12.0);
}

}  // namespace
}  // namespace app::vld
