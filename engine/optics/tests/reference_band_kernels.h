#pragma once
// The reference band kernels, the oracle of the tests and the benchmarks: the program's
// kernels as they computed before their cheaper forms, each lane the scalar formula with exp
// and ln within one unit in the last place of the C library's. Never in the program's path.

#include "engine/optics/band_kernels.h"
#include "engine/optics/models/two_coat_kernel.h"

namespace engine::detail::reference {

// The set brings the two-coat kernel's band-by-band form to the model.
const BandKernelSet& ReferenceBandKernels();

// The two-coat kernel as it computed before its lane form.
void TwoCoatKernelBands(const GroupedFormula& formula, core::AngleSpectra& result, const core::AngleSpectra& rg,
                        int curve_mode, bool flop_needs_effect);

// The reference kernels in place of the program's while it lives (or the program's own, with
// `reference` false). Only while no search or prediction runs, on any thread: a reuse scope
// prepares its lane sets with the kernels in place when it opens.
class ScopedBandKernels {
 public:
  explicit ScopedBandKernels(bool reference = true)
      : previous_(UseBandKernels(reference ? &ReferenceBandKernels() : &FastBandKernels())) {}
  ~ScopedBandKernels() { UseBandKernels(previous_); }
  ScopedBandKernels(const ScopedBandKernels&) = delete;
  ScopedBandKernels& operator=(const ScopedBandKernels&) = delete;

 private:
  const BandKernelSet* previous_;
};

}  // namespace engine::detail::reference
