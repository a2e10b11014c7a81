#pragma once

#include <string>
// Loading a database hit chosen in a database list: into the current work (target, trial
// and formula, written to the work's files, with the sample images copied), or into one
// side of the appearance measurement (core/data/state/measure_sides.h). The caller sets
// DBSetSelector to the hit's set code first, except for LoadSearchHitBasic, which sets it
// itself.

namespace database {

// Loads hit `hit` of DBHitTable into CurrentWork; a work that holds data is overwritten
// only when the user agrees. With EditionCode 5 it runs LoadSearchHitBasic instead. A hit
// whose records cannot be read changes nothing.
void LoadSearchHitIntoWork(int hit);

// Loads the hit's trial into side HitLoadTarget[1] of the appearance measurement; the
// current work is not changed. With EditionCode 5 it runs LoadSearchHitBasic instead.
void LoadSearchHitPreview(int hit);

// The EditionCode 5 form: no question, the work's target only filled when it has none,
// no images.
void LoadSearchHitBasic(int hit);

// "Read Data with History": the hit's entry with every step that is not deleted, listed by a
// header search for the entry's own texts in the hit's set (which replaces DBHitTable). With
// HitLoadTarget[0] 0 they go into the current work as its history, trial row Y for the Y-th
// step, each formula in the form its coat code names and the work's CoatType from the first
// step; at most ten steps, and more are said. With 1 the entry's target goes to side 0 and
// the hit's step to side 1 of the appearance measurement. Steps whose records cannot be read
// are left out. Messages carry `caption`.
struct HistoryLoadResult {
  enum Outcome { kKept, kSearchFailed, kDone } outcome = kKept;  // kKept and kSearchFailed keep the list open
  int steps_listed = 0;
  int steps_loaded = 0;
};
HistoryLoadResult LoadSearchEntryWithHistory(int hit, const std::string& caption);

}  // namespace database
