#pragma once
// Whole-set moves of the work data: the 200 works with the outputs and history of one
// work, and the creation of an empty set of work files in a new data folder.

namespace core {

// Modes of AccessWorkFiles.
inline constexpr int kWorkFilesRead = 0;
inline constexpr int kWorkFilesWrite = 1;

// The target records of all 200 works, then the formulation outputs and the ten history
// steps of `work`. Failures are reported by the record routines and do not stop the
// sequence. 0 when every record routine succeeded, else -1 (also for an unknown mode).
int AccessWorkFiles(int mode, int work);

// Clears every table and record buffer and writes the empty records as complete files:
// target (200 records), formulation outputs (20,000), correction outputs (4,000) and
// history (2,000), each with its complex or side file and all three image files, so the
// new folder loads whatever MeasureType is chosen later. Existing files are overwritten
// record by record, never shortened. A failure is reported once; returns 0 or -1.
int CreateEmptyWorkFiles();

// For tests whose processes share one set of empty work files: called by CreateEmptyWorkFiles
// once the tables are cleared, in place of writing the files, with the writer, which it runs
// once it has put the shared files in place. nullptr (the program's) writes them.
using EmptyWorkFilesWriter = int (*)();
using EmptyWorkFilesStandIn = int (*)(EmptyWorkFilesWriter write);
void SetEmptyWorkFilesStandIn(EmptyWorkFilesStandIn stand_in);

}  // namespace core
