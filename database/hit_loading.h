#pragma once
// Loading a database hit chosen in a database list: into the current work (target, trial
// and formula, written to the work's files, with the sample images copied), or into one
// side of the appearance measurement. The caller sets DBSetSelector to the hit's set code
// first, except for LoadSearchHitBasic, which sets it itself.

#include <string>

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

// The sample-image paths (source, part, number, sub-number, variant, view kind) of the
// appearance prediction's BuildSampleImagePath, which the start-up installs here (with the
// database set reader it needs, engine::SetDatabaseSetReader). Until then no image is copied.
using SampleImagePathFn = std::string (*)(int source, int part, int number, int sub_number, int variant, int view);
void SetSampleImagePathBuilder(SampleImagePathFn builder);

// The work's CoatType for a step's coat code (0 two-coat, 1 solid, 2 three-coat, 3 candy,
// 104 multi-layer, 105 three-coat variant); other codes stay as they are.
int CoatTypeOfHit(int coat_code);

}  // namespace database
