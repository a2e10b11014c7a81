#pragma once
// The touch edition's filter of database hits, run right after its searches.

namespace database {

// In the touch edition (EditionCode 3) only: keeps the first 200 hits, drops every hit whose
// entry cannot be read from its own set or uses a colorant missing from the colour data,
// and, for a solid work of a paint line with solid kinds, the hits of the other kind than
// the work's SolidCoatKind. The hits kept close up from row 0 in their order; the rows
// after them are emptied and the count becomes theirs. DBSetSelector and the record
// buffers are left at the last hit examined.
void FilterDbHitsBySeries(int work);

}  // namespace database
