/*
 * Hands the candy correction to the shared grouped-correction flow with the candy layout.
 */
#include "calc/candy_correction_thread.h"

#include "calc/correction_flow.h"

namespace calc {

void CorrectCandyThread(std::stop_token stop, int threads) {
  RunGroupedCorrection(CorrectionLayout::kCandy, stop, threads);
}

}  // namespace calc
