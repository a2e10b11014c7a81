/*
 * Converts sample and target to Lab under the same illuminant and observer, then writes their
 * differences row by row into the caller's block.
 */
#include "app/mainwindow/tools/colour_block.h"

#include <algorithm>

#include "core/colour/delta_e.h"
#include "core/data/settings_block.h"

namespace app {

void ColourBlockAgainstTarget(const core::AngleSpectra& sample, const core::WorkRecord& w, double (&block)[10][4],
                              int illuminant, int observer) {
  // The block has ten rows, so a larger count stops at 10; rows past the count keep their old
  // values.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    const auto at = static_cast<std::size_t>(g);
    const core::ColourTriple s = core::SpectrumToLab(sample[at], illuminant, observer);
    const core::ColourTriple t = core::SpectrumToLab(w.TargetSpectra[at], illuminant, observer);
    for (std::size_t c = 0; c < 3; ++c) block[g][c] = s[c] - t[c];
    block[g][3] = core::DeltaEab(s, t);
  }
}

}  // namespace app
