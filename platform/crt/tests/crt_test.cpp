#include "platform/crt/crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace platform::crt {
namespace {

std::vector<int> Draw(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(CrtRand());
  return v;
}

TEST(CrtRand, RepeatsTheRuntimeSequence) {
  CrtSrand(1);
  EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  CrtSrand(0);  // state 0: the first step is the increment alone
  EXPECT_EQ(CrtRand(), 38);
  CrtSrand(1);
  EXPECT_EQ(CrtRand(), 41) << "reseeding restarts the sequence";
}

TEST(CrtRand, StaysInRangeAcrossTheWrap) {
  CrtSrand(0xFFFFFFFFu);  // products overflow 32 bits from the first step
  int lowest = CRT_RAND_MAX, highest = 0;
  for (int i = 0; i < 100000; ++i) {
    const int r = CrtRand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, CRT_RAND_MAX);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
  }
  EXPECT_LT(lowest, 10);
  EXPECT_GT(highest, CRT_RAND_MAX - 10);
}

TEST(CrtRand, EachThreadStartsAtSeedOne) {
  CrtSrand(12345);
  Draw(3);
  std::vector<int> other;
  std::thread([&] { other = Draw(5); }).join();
  EXPECT_EQ(other, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  CrtSrand(12345);
  const std::vector<int> alone = Draw(2);
  CrtSrand(12345);
  const int first = CrtRand();
  std::thread([] {
    CrtSrand(999);
    CrtRand();
  }).join();
  EXPECT_EQ((std::vector<int>{first, CrtRand()}), alone) << "another thread's seed must not move this thread's state";
}

}  // namespace
}  // namespace platform::crt
