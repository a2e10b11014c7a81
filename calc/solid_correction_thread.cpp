/*
 * Runs the shared grouped correction with the solid layout, handing stop and threads through.
 */
#include "calc/solid_correction_thread.h"

#include "calc/correction_flow.h"

namespace calc {

void CorrectSolidThread(std::stop_token stop, int threads) {
  RunGroupedCorrection(CorrectionLayout::kSolid, stop, threads);
}

}  // namespace calc
