/*
 * Chooses the ground of a prediction from a single test on the reading's first value.
 */
#include "engine/optics/prediction_substrate.h"

#include "engine/optics/conditioned_readings.h"

namespace engine {

core::AngleSpectra PredictionSubstrate(const core::AngleSpectra& measured) {
  if (measured[0][0] != 0.0) return measured;
  const core::AngleSpectra& white = ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& black = ConditionedStdSubstrateSpectraB();
  core::AngleSpectra mean{};
  // All 10 × 31 cells are filled, whatever band count is set; white 0.8 and black 0.04 give 0.42.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) mean[g][b] = (white[g][b] + black[g][b]) / 2.0;
  return mean;
}

}  // namespace engine
