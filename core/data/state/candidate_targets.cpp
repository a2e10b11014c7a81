/*
 * Holds one stored target per output row and resets both tables together.
 */
#include "core/data/state/candidate_targets.h"

namespace core {

AngleSpectra CandidateTargetSpectra[kOutputCount];
TextureValues CandidateTargetTexture[kOutputCount];

// Resets rows in place, so none keeps a target from an earlier load.
void ClearCandidateTargets() {
  for (AngleSpectra& s : CandidateTargetSpectra) s = {};
  for (TextureValues& t : CandidateTargetTexture) t = {};
}

}  // namespace core
