#pragma once
// The spectrum locus of the chromaticity planes and the row tables that tell which plot
// cells lie inside it.

#include <array>
#include <vector>

namespace gui::gonio {

struct LocusPoint {
  double x = 0, y = 0;
};
inline constexpr int kLocusPoints = 321;  // 380..700 nm in 1 nm steps
using LocusLine = std::array<LocusPoint, kLocusPoints>;

// Chromaticity x, y of the spectrum colours for observer 0 (2 degrees) or 1 (10 degrees).
const LocusLine& SpectrumLocus(int observer);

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
