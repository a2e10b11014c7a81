/*
 * One forward pass remembers only the key of the latest listed run, so a maker that returns after
 * a different one is listed again.
 */
#include "app/mainwindow/tools/maker_runs.h"

#include <cstring>

namespace app {

MakerRuns ListMakerRuns(int begin, int end, std::size_t key_chars, int capacity,
                        const std::function<const char*(int row)>& key,
                        const std::function<MakerRowUse(int row)>& use) {
  MakerRuns runs;
  runs.end_row = end;
  const char* last = nullptr;
  for (int row = begin; row < end; ++row) {
    const MakerRowUse u = use ? use(row) : MakerRowUse::kTake;
    if (u == MakerRowUse::kStop) {
      runs.end_row = row;
      break;
    }
    if (u == MakerRowUse::kSkip) continue;
    const char* k = key(row);
    if (last != nullptr && std::strncmp(k, last, key_chars) == 0) continue;
    if (static_cast<int>(runs.first_rows.size()) >= capacity) {
      runs.end_row = row;
      break;
    }
    runs.first_rows.push_back(row);
    // Only the pointer is kept, so the text `key` returned for this row must stay valid and
    // unchanged while later rows are compared.
    last = k;
  }
  return runs;
}

}  // namespace app
