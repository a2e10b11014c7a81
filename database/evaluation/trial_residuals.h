#pragma once
// The appearance residuals of the references rebuilt from trials, database formulas or
// candidates: each one's formula is predicted again, uncorrected, and the log residual of
// its measured image bands and texture values against the prediction is written into the
// image-band and texture residual rows of core::ReferenceFormulaSet. Nothing else of the
// set changes.

#include "database/store/search_types.h"

namespace database {

// Sources: 0 the trials; 1 the database hits; 2 the trials, then the database hits; 4 and 5
// the candidates. Any other value writes no row, but the residual table is still cleared.
// Rows are numbered from 0 over the entries that receive one, trials before database hits.
// `job` chooses only the substrate (its fourth geometry). The current work's CoatType is
// set for database steps and candidates and is back on every exit.

// By the TextureKind: the image bands for 1 and 2, the texture values for 2 and 3.
void PredictTrialTextures(int job, int source);
void PredictTrialImageBands(int job, int source);
void PredictTrialTextureValues(int job, int source);

// The coat filter of the database search of these residuals, by the current work's
// CoatType; all zero for a coat type outside the table.
DBCoatTypeFilter TrialResidualCoatFilter(int coat);

// The database hits these residuals visit at most.
inline constexpr int kTrialResidualHits = 100;

}  // namespace database
