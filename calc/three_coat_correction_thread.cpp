#include "calc/three_coat_correction_thread.h"

#include "calc/correction_flow.h"

namespace calc {

void CorrectThreeCoatThread(std::stop_token stop, int threads) {
  RunGroupedCorrection(CorrectionLayout::kThreeCoat, stop, threads);
}

}  // namespace calc
