/*
 * Checks the lookups from coat type to coat code and back against tables of pairs, negative input
 * included.
 */
#include "core/data/tables/coat_type.h"

#include <gtest/gtest.h>

#include <utility>

namespace core {
namespace {

TEST(CoatType, CodesAndTypesBothWays) {
  const std::pair<int, int> to_code[] = {{0, 0}, {1, 0}, {2, 0},     {3, 1},     {4, 2},     {5, 2},
                                         {6, 3}, {7, 3}, {108, 104}, {109, 105}, {200, 200}, {-1, -1}};
  for (auto [type, code] : to_code) EXPECT_EQ(CoatCodeFromCoatType(type), code) << type;
  // The way back is no full inverse: types 4 and 5 both give code 2, and code 2 gives type 4.
  const std::pair<int, int> to_type[] = {{0, 0},     {1, 3}, {2, 4},     {3, 6},  {104, 108},
                                         {105, 109}, {4, 4}, {205, 205}, {-1, -1}};
  for (auto [code, type] : to_type) EXPECT_EQ(CoatTypeFromCoatCode(code), type) << code;
}

}  // namespace
}  // namespace core
