/*
 * Checks ListMakerRuns with a table of cases, each giving row keys, a compared length and a list
 * capacity, and expecting the first row of each run and the row where the scan ended.
 */
#include "app/mainwindow/tools/maker_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

TEST(MakerRuns, RunsOfAdjacentRowsByTheirFirstCharacters) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // "" an empty row, "#" a row that ends the table
    std::size_t key_chars;
    int capacity;
    std::vector<int> first_rows;
    // The row count when the scan reaches the end, otherwise the row that stopped it: the "#" row
    // itself, or with capacity 2 and A A B C C row 3, where a third run would begin.
    int end_row;
  };
  // These differ only in their 24th character, beyond the 20 compared, so rows 0 and 1 join.
  const std::string long_a = "MAKER-WITH-A-LONG-NAME-1", long_b = "MAKER-WITH-A-LONG-NAME-2";
  const Case cases[] = {
      {"one maker's rows make one run", {"A", "A", "A"}, 20, 10, {0}, 3},
      {"names equal in the compared characters are one maker", {long_a, long_b, "B"}, 20, 10, {0, 2}, 3},
      {"a maker whose rows are apart is listed once per run", {"A", "B", "A"}, 20, 10, {0, 1, 2}, 3},
      {"empty rows neither join nor separate a run", {"A", "", "A", "B"}, 20, 10, {0, 3}, 4},
      {"a row that ends the table ends the scan there", {"A", "B", "#", "C"}, 20, 10, {0, 1}, 2},
      {"a full list ends where the next run would start", {"A", "A", "B", "C", "C"}, 20, 2, {0, 2}, 3},
      {"no rows", {}, 20, 10, {}, 0},
  };
  for (const Case& c : cases) {
    const MakerRuns runs = ListMakerRuns(
        0, static_cast<int>(c.keys.size()), c.key_chars, c.capacity,
        [&](int r) { return c.keys[static_cast<std::size_t>(r)].c_str(); },
        [&](int r) {
          const std::string& k = c.keys[static_cast<std::size_t>(r)];
          return k == "#" ? MakerRowUse::kStop : k.empty() ? MakerRowUse::kSkip : MakerRowUse::kTake;
        });
    EXPECT_EQ(runs.first_rows, c.first_rows) << c.name;
    EXPECT_EQ(runs.end_row, c.end_row) << c.name;
  }
}

}  // namespace
}  // namespace app
