/*
 * Runs the shared grouped correction with the two-coat layout, in the caller's thread.
 */
#include "engine/threads/two_coat_correction_thread.h"

#include "engine/threads/correction_flow.h"

namespace engine {

void CorrectTwoCoatThread(std::stop_token stop, int threads) { RunGroupedCorrection(CorrectionLayout::kTwoCoat, stop, threads); }

}  // namespace engine
