#pragma once
// Copy To: everything stored for one work (its target records, its 100 candidates, its ten
// history steps and their sample images) copied record by record, byte for byte, into
// another work number of the same work files. Every main window's Copy To uses it.

#include <string>

namespace app {

struct CopyToResult {
  bool ok = false;
  std::string message;  // the failure's message box text; empty when ok
};

// Copies work `source` onto work `destination` (0..199) and loads the destination's
// target data into memory. The first record file that fails ends the copy with its
// group's message (records copied before stay copied); a sample image that does not load
// is skipped. Shows no box itself.
CopyToResult CopyWorkTo(int source, int destination);

}  // namespace app
