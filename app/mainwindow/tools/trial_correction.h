#pragma once
// The correction of a measured trial run on the user-interface thread, as the command-file
// and the five-language windows do it: the trial's formula re-optimised (or corrected by
// adding only), damped on a first correction, brought back to its layer totals with the
// additives refilled, predicted and stored as the next step.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/work_tables.h"
#include "engine/recipe/touch_calculation.h"

namespace app {

// The first-correction blend towards the starting amount: the share of the start kept.
double FirstCorrectionKeep(int coat_type, int position);

// Which layer position `position` (0..14) of a grouped formula of `coat_type` belongs to:
// 0 the first, 1 the second, -1 none.
int GroupedLayer(int coat_type, int position);

// The sparkle grades of a texture set completed from intensity and area where the grade is
// 0 and both are not.
using engine::CompleteSparkleGrades;

// A stored formula of `coat_type` predicted over the work's substrate into `spectra`, its
// colour block (dL*, da*, db* against the work's target, and dE*ab) per measuring geometry,
// and, when `texture` is given, its ten texture values. A candidate's reflectance is
// predicted over the ground of the formulation that made it (engine::PredictionSubstrate).
void PredictStoredFormula(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                          const core::WorkRecord& work, core::AngleSpectra& spectra, double (&colour)[10][4],
                          float* texture, bool candidate = false);

// The correction of step CurrentHistoryStep (0 becomes 1) of `work` (CurrentWork): true
// when the step was corrected and stored; false, with nothing stored, when it found no
// solution or its formula came back with the same shares as the trial's (only rescaled).
// `no_solution`, when given, tells whether the add-only search found none. With the work's
// IdealPredictionFlag 1 an add-only correction also sets CalcObjectiveValue to the objective
// of its result re-optimised without the constraint; what is stored does not change.
bool CorrectTrial(int work, bool* no_solution = nullptr);

}  // namespace app
