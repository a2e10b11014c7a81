/*
 * Starts in the modes that adopt a chosen candidate and run a simulation.
 */
#include "core/data/state/dialog_words.h"

namespace core {

std::int32_t CandidateDialogMode = 0;
std::int32_t SimulationEditMode = 0;
std::int32_t EditionVariant = 0;
std::int32_t SharedTimerWord = 0;

}  // namespace core
