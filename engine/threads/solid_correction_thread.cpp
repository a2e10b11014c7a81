/*
 * Runs correction for the solid layout by delegating to the shared grouped correction flow.
 */
#include "engine/threads/solid_correction_thread.h"

#include "engine/threads/correction_flow.h"

namespace engine {

void CorrectSolidThread(std::stop_token stop, int threads) { RunGroupedCorrection(CorrectionLayout::kSolid, stop, threads); }

}  // namespace engine
