#pragma once
// Deleting marked works from the picture-faced target picker: each work emptied with its
// edition's defaults and stored empty (target, candidates and the ten history steps). The
// output and history tables in memory belong to the current work, so they are emptied only
// for the writes and put back afterwards unless the current work was among those deleted.

#include <cstdint>

namespace gui::pickers {

struct DeletionResult {
  int deleted = 0;  // works emptied
  int failed = 0;   // of them, works whose files could not all be written
};

// Works j (0..199) with marks[j] == 1, in ascending order.
DeletionResult DeleteMarkedWorks(const std::int32_t (&marks)[200]);

}  // namespace gui::pickers
