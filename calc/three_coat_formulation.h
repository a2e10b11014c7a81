#pragma once
// The formulation worker of the three-coat colours (coat types 4 and 5): both layers in one
// grouped formula (base absorption 0..3 and the white at flop control 0; top absorption 4
// and 5, metallic, pearl and flop control 1 and 2), built by the stages of
// three_coat_stages.h and ended by the final and database stages of candidate_output.h.

#include <stop_token>

#include "calc/three_coat_stages.h"

namespace calc {

// The grouped form of the stages: start amounts from the solid estimate, the three-coat
// optimiser and model, the base absorption stage predicted over the run's substrate.
const ThreeCoatForm& GroupedThreeCoatForm();

// The formula of class lists in grouped form: the first 6, 3, 3 and 3 positions.
WorkingFormula GroupedOf(const ClassListFormula& f);

// Counts the shared check leaves to this thread: the top layer's flop-control colorants
// fit positions 1 and 2. A reason the user reads, or nothing.
std::optional<std::string> ThreeCoatCountRefusal(int work);

// The worker body: one formulation of core::CurrentWork to its end or to a stop.
// `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void FormulateThreeCoatThread(std::stop_token stop, int threads = 0);

}  // namespace calc
