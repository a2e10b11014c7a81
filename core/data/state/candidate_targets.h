#pragma once
// Beside the OutputTable, in memory only (the output files have no place for them): per
// candidate the target that a database entry loaded for editing was stored with, its
// spectra and its TextureValues. The edit mode measures such a candidate's colour
// differences against them and adopts them as the work's target. ClearOutputData(0) clears
// them with the candidates. User-interface thread only, like the loads that fill them.

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"

namespace core {

extern AngleSpectra CandidateTargetSpectra[kOutputCount];
extern TextureValues CandidateTargetTexture[kOutputCount];

void ClearCandidateTargets();

}  // namespace core
