#pragma once
// The car-maker runs of the weighing window's lists: a maker table sorted by maker, so that the rows
// of one maker lie side by side, is listed as runs of rows whose maker keys agree in their
// first characters. Each window keeps its own table, key width and list capacities; the scan
// is one pass and builds no set.

#include <cstddef>
#include <functional>
#include <vector>

namespace app {

// What the scan does with a row.
enum class MakerRowUse { kTake, kSkip, kStop };

struct MakerRuns {
  std::vector<int> first_rows;  // the first row of each listed run, in table order
  int end_row = 0;              // where the scan ended: the row it stopped at, or `end`
};

// Lists the runs of rows [begin, end): a taken row opens a run when no run is listed yet or its
// key differs in the first `key_chars` characters (compared as zero-terminated texts) from the
// key of the last run's first row. Skipped rows join no run and separate none; a kStop row ends
// the scan there. At most `capacity` runs: the row that would open one more ends the scan, so
// the last run listed ends where the next would start.
MakerRuns ListMakerRuns(int begin, int end, std::size_t key_chars, int capacity,
                        const std::function<const char*(int row)>& key,
                        const std::function<MakerRowUse(int row)>& use = {});

}  // namespace app
