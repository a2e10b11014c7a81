/*
 * Runs the shared grouped correction with the candy layout, passing stop token and thread count
 * through.
 */
#include "engine/threads/candy_correction_thread.h"

#include "engine/threads/correction_flow.h"

namespace engine {

void CorrectCandyThread(std::stop_token stop, int threads) { RunGroupedCorrection(CorrectionLayout::kCandy, stop, threads); }

}  // namespace engine
