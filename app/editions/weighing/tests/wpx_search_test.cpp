/*
 * Exercises two halves of the database search: ranking the hits, and turning a work record into
 * search patterns and filter codes. The ranking tests build a hit table in memory and pass a
 * callback that answers for each hit; the ranking reorders that table in place and returns its
 * counts. The set-up tests read the patterns back from the global search criteria, which the next
 * call rewrites, so a pattern must be checked before the call that changes it.
 */
#include "app/editions/weighing/wpx_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace app {
namespace {

// Entry i carries its own index, so the order after ranking reads directly as positions in scores,
// which must not be longer than the record's arrays.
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
  // The kept hits 0, 2, 3, 6 score 3, 2, 2, 1. Comparing each place with the later ones and
  // swapping on a smaller score gives 2 0 3 6, then 6 0 3 2, 6 3 0 2 and 6 3 2 0.
  const std::vector<int> order(t->entry, t->entry + r.kept);
  // The exchange sort as the stored lists have it: the two hits of score 2.0 end up swapped,
  // though it never exchanges equal scores directly.
  EXPECT_EQ(order, (std::vector<int>{6, 3, 2, 0}));
}

TEST(WpxSearchRanking, ManyHitsGiveTheHundredBestInOrderAndOneCountOfFailedReads) {
  std::vector<double> scores(40000);
  // 7919 and 100003 share no factor and i stays below 100003, so the scores all differ and the
  // expected order has no ties.
  for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = static_cast<double>((i * 7919) % 100003) / 1000.0;
  auto t = Table(scores);
  const WpxRanking r =
      WpxRankSearchHits(*t, [](int i) { return i % 2 == 0 ? WpxHitCheck::kReadFailed : WpxHitCheck::kKeep; });
  EXPECT_EQ(r.kept, 100);
  // Half of the 40000 hits fail, so the count covers the whole list and does not stop once a
  // hundred are kept.
  EXPECT_EQ(r.failed_reads, 20000);
  std::vector<double> odd;
  for (std::size_t i = 1; i < scores.size(); i += 2) odd.push_back(scores[i]);
  std::sort(odd.begin(), odd.end());
  for (int k = 0; k < 100; ++k) ASSERT_EQ(t->score[k], odd[static_cast<std::size_t>(k)]) << k;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(WpxSearchSetUp, PatternsTypesAndTheSolidRule) {
  auto owner = std::make_unique<core::WorkRecord>();
  core::WorkRecord& w = *owner;
  platform::text::CopyToField("CODE", w.HeaderText3);
  platform::text::CopyToField(std::string(63, 'A'), w.HeaderText1);  // fills its field: no wildcard
  platform::text::CopyToField("27TOYOTA", w.HeaderText4);
  bool maker = false;
  w.CoatType = 0;
  EXPECT_EQ(WpxSetSearchPatterns(w, 0, maker), 2) << "colour and texts";
  const database::DBSearchCriteriaRecord& c = database::DBSearchCriteria;
  EXPECT_STREQ(c.header_pattern3, "CODE*");
  EXPECT_EQ(std::string(c.header_pattern1), std::string(63, 'A'));
  EXPECT_STREQ(c.header_pattern4, "27*") << "the car-maker number only";
  EXPECT_STREQ(c.header_pattern2, "");
  EXPECT_TRUE(maker);
  EXPECT_EQ(WpxSetSearchPatterns(w, 3, maker), 8) << "with the texture distance";
  w.CoatType = 3;
  w.SolidCoatKind = 2;
  EXPECT_EQ(WpxSetSearchPatterns(w, 3, maker), 2) << "a solid searches by colour and texts";
  EXPECT_STREQ(c.header_pattern5, "2S");
  const auto empty_work = std::make_unique<core::WorkRecord>();
  const core::WorkRecord& empty = *empty_work;
  EXPECT_EQ(WpxSetSearchPatterns(empty, 0, maker), 1);
  // The first call set maker to true, so false here shows that a work without texts clears the
  // flag.
  EXPECT_FALSE(maker);
  EXPECT_EQ(WpxSetSearchPatterns(empty, 3, maker), 7);
}

TEST(WpxSearchSetUp, DoubleEffectWorksTakeTheStructureTheSummaryShows) {
  const struct {
    int structure, coat, variant;
  } cases[] = {{0, 0, 0}, {1, 3, 0}, {3, 3, 0}, {4, 108, 0}, {5, 6, 0}, {6, 108, 1}};
  for (const auto& c : cases) {
    auto w = std::make_unique<core::WorkRecord>();
    // Starting from 108 on a new record keeps one case's variant out of the next.
    w->CoatType = 108;
    WpxTakeShownStructure(*w, c.structure);
    EXPECT_EQ(w->CoatType, c.coat) << c.structure;
    EXPECT_EQ(w->SolidCoatKind, c.variant) << c.structure;
  }
  EXPECT_EQ(WpxPaintStructureKind(3, 2, 9), 3);
  EXPECT_EQ(WpxPaintStructureKind(7, 0, 9), 9) << "no structure of its own";
  EXPECT_EQ(WpxSearchFilter(108, 0, 6, false).high_complex, 6);
  EXPECT_EQ(WpxSearchFilter(108, 0, 6, false).metallic_only, 0);
  EXPECT_EQ(WpxSearchFilter(108, 0, 1, true).high_complex, 3) << "the correction's table";
  EXPECT_EQ(WpxSearchFilter(108, 0, 1, true).metallic_only, 1);
  EXPECT_TRUE(WpxSearchFilter(42, 0, 0, false).AllZero());
}

}  // namespace
}  // namespace app
