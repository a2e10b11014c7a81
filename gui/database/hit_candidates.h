#pragma once
// The database hits of a search as the current work's candidates, as the edition database
// dialogs hand them over.

#include "core/colour/colour_types.h"

namespace gui::database {

// The current work's target L*a*b* per geometry (current illuminant and observer).
void CurrentTargetLab(core::ColourTriple (&lab)[10]);

struct CandidateLoad {
  // Private-set hits keep the entry's own stored target spectra as their target
  // (CandidateTargetSpectra) and take their colour differences against it (the edit mode of
  // the tablet and weighing dialogs).
  bool private_against_own_target = false;
  // With the own target, private-set hits also keep the entry's target TextureValues
  // (CandidateTargetTexture).
  bool private_target_texture = false;
  // Private-set hits keep header text 3 whole; other hits keep its first 32 characters.
  bool private_whole_text3 = false;
  // Hits of other sets bring their sample image along as the candidate's image.
  bool copy_images = false;
};

// Clears the current work's outputs and loads hits 0..count-1 of DBHitTable, each read from
// its own set, into candidates 0.. in order. A hit whose records cannot be read is dropped
// from the table, so hit i and candidate i always name the same step; each candidate names
// its hit (OutputMark2 entry, OutputMark3 step, OutputMark4 set, OutputMark5 1). Returns
// the number loaded, which becomes the hit count.
int LoadHitsAsCandidates(int count, const core::ColourTriple (&target_lab)[10], const CandidateLoad& how = {});

// Clears the current work's outputs in memory and in its output file.
void ClearStoredCandidates();

}  // namespace gui::database
