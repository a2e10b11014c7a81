#pragma once
// The five-language edition's correction policy until the shared policy table holds it: a
// first REMAKE is pre-optimised in 20 iterations, and the initial-charge warning shows above
// a final level of 1.5.

#include "engine/recipe/correction_by_weight.h"

namespace engine {

inline constexpr CorrectionPolicy kVldCorrectionPolicy{.remake = {.iterations = 20}, .warning_level = 1.5};

}  // namespace engine
