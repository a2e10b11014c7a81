/*
 * Runs the shared grouped correction with the three-coat layout, passing stop token and thread
 * count through.
 */
#include "engine/threads/three_coat_correction_thread.h"

#include "engine/threads/correction_flow.h"

namespace engine {

void CorrectThreeCoatThread(std::stop_token stop, int threads) { RunGroupedCorrection(CorrectionLayout::kThreeCoat, stop, threads); }

}  // namespace engine
