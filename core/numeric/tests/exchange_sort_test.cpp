/*
 * Checks the number and text sorts against a plain double loop that swaps in place. Every order
 * list starts as 0, 1, 2 and so on and is carried through the sort, so comparing two of them
 * compares the whole permutation, ties included, and not just the sorted keys. Fixed cases pin the
 * tie order, and seeded random rounds widen the cover.
 */
#include "core/numeric/exchange_sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace core {
namespace {

// The double loop itself, the reference the fast form must match swap for swap.
template <typename Key, typename Greater>
std::vector<int> Loop(std::vector<Key> keys, Greater greater) {
  std::vector<int> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j)
      if (greater(keys[i], keys[j])) {
        std::swap(keys[i], keys[j]);
        std::swap(order[i], order[j]);
      }
  return order;
}

// Takes the keys by value: the sort reorders its own copy, and the caller's list can still go to
// Loop in its first order.
std::vector<int> Fast(std::vector<float> keys) {
  std::vector<int> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  ExchangeSortNumbers<float>(keys, order);
  return order;
}

TEST(ExchangeSortTest, TieOrderOfTheLoop) {
  // Equal keys do not keep their first order.
  EXPECT_EQ(Fast({2, 2, 1}), (std::vector<int>{2, 1, 0}));
  // The first 1 stays, as 1 > 1 is false; then 2 and the last 1 swap, which gives 0, 2, 1.
  EXPECT_EQ(Fast({1, 2, 1}), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(Fast({}), std::vector<int>{});
  EXPECT_EQ(Fast({5}), std::vector<int>{0});
}

TEST(ExchangeSortTest, MatchesTheLoopOnNumbersWithTiesInfinitiesAndNaN) {
  std::mt19937 rng(7);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(rng() % 120) + (round % 50 == 0 ? 400 : 0);
    const int spread = 1 + static_cast<int>(rng() % 8);  // few values: many ties
    std::vector<float> keys(static_cast<std::size_t>(n));
    for (float& k : keys) {
      const unsigned r = rng() % 40;
      // About one key in 40 is NaN and one in 40 infinite; the others are whole numbers from -2 to
      // spread - 3, so 5 at most.
      k = r == 0 ? nan : r == 1 ? inf : static_cast<float>(static_cast<int>(rng() % spread) - 2);
    }
    if (round % 10 == 0) std::sort(keys.begin(), keys.end(), [](float a, float b) { return a > b; });  // falling
    ASSERT_EQ(Fast(keys), Loop(keys, [](float a, float b) { return a > b; })) << "round " << round;
  }
}

TEST(ExchangeSortTest, MatchesTheLoopOnTexts) {
  std::mt19937 rng(11);
  // "ab" stands in the list twice, and up to 59 keys are drawn from these seven entries, so equal
  // texts are frequent.
  const char* words[] = {"abc", "ABD", "ab", "", "b", "ab", "Z"};
  std::vector<const char*> fixed = {"abc", "ABD", "ab"};
  std::vector<int> order = {0, 1, 2};
  ExchangeSortTexts(fixed, order);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));  // ABD, ab, abc: character codes, shorter prefix first
  for (int round = 0; round < 100; ++round) {
    std::vector<const char*> keys(rng() % 60);
    for (auto& k : keys) k = words[rng() % 7];
    std::vector<int> fast(keys.size());
    for (std::size_t i = 0; i < fast.size(); ++i) fast[i] = static_cast<int>(i);
    ExchangeSortTexts(keys, fast);
    // Equal words compare as 0 and are not swapped here, just as equal ranks are not swapped in
    // the fast form.
    ASSERT_EQ(fast, Loop(keys, [](const char* a, const char* b) { return std::strcmp(a, b) > 0; }));
  }
}

}  // namespace
}  // namespace core
