#pragma once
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

}  // namespace database
