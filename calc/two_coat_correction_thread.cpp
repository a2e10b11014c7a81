/*
 * Hands the whole correction to the shared grouped flow with the two-coat layout.
 */
#include "calc/two_coat_correction_thread.h"

#include "calc/correction_flow.h"

namespace calc {

void CorrectTwoCoatThread(std::stop_token stop, int threads) {
  RunGroupedCorrection(CorrectionLayout::kTwoCoat, stop, threads);
}

}  // namespace calc
