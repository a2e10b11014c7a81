#pragma once
// The spectrum locus of the chromaticity planes and the row tables that tell which plot
// cells lie inside it.

#include <vector>

#include "core/colour/spectrum_locus.h"

namespace gui::gonio {

using LocusPoint = core::Chromaticity;
using core::kLocusPoints;  // 380..700 nm in 1 nm steps
using LocusLine = core::SpectrumLocusLine;

// Chromaticity x, y of the spectrum colours for observer 0 (2 degrees) or 1 (10 degrees).
using core::SpectrumLocus;

// Left and right edges of the locus per whole plot row; 0 where no edge was written.
struct LocusScan {
  std::vector<float> left, right;
  bool Inside(double u, double v) const;
};

// Plot points of the locus in plot rows 0..rows-1: the left edge from the segments up to
// point left_last, the right edge from point 320 back to right_first and the line of
// purples.
LocusScan ScanLocus(const LocusLine& plot, int rows, int left_last, int right_first);

}  // namespace gui::gonio
