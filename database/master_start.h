#pragma once
// The start-up step that runs one database colour search, so that the search data are in
// place before the user interface opens.

namespace database {

// Clears the outputs and the search patterns, searches the current set by colour against
// a flat target of 0.5 in place of the current work's target (which is put back), every
// step, the first three coat classes, actual data only.
void BuildDbMasterData();

}  // namespace database
