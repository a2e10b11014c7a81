#include "appearance/cg/colour_distribution.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "appearance/cg/cg_file.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"

namespace appearance {

int DistributionCell(float channel) {
  if (!(channel > 0.0f)) return 0;
  const double cell = std::trunc(static_cast<double>(channel) * kDistributionCells);
  return static_cast<int>(std::min(cell, static_cast<double>(kDistributionCells - 1)));
}

void FillColourDistribution(const MeasurementRow* spectra, CgImage& image) {
  image.Clear();
  // Rows 0..4 as they stand: this form does not apply the instrument's five-angle offset.
  core::ColourTriple xyz[5]{};
  for (int r = 0; r < 5; ++r)
    core::SpectrumToXYZ(std::span<const double>(spectra[r].data(), 31), xyz[r], core::kIlluminantCurrent,
                        core::kObserverCurrent);
  // Point 2k + 1 is angle k, point 2k the colour halfway to the angle before it; before the
  // first angle the step from the second is mirrored.
  core::ColourTriple points[10]{};
  for (int k = 0; k < 5; ++k) points[2 * k + 1] = xyz[k];
  for (int k = 1; k < 5; ++k)
    for (int c = 0; c < 3; ++c) points[2 * k][c] = 0.5 * (xyz[k - 1][c] + xyz[k][c]);
  for (int c = 0; c < 3; ++c) points[0][c] = xyz[0][c] + (xyz[0][c] - xyz[1][c]) * 0.5;

  for (int p = 0; p < kDistributionPlanes; ++p) {
    const core::ColourTriple& from = points[2 * p];
    const core::ColourTriple& to = points[2 * p + 1];
    // Column x of the image lies x / 719 of the way; every line of a column has its colour.
    for (int x = 0; x < kDistributionColumns; ++x) {
      const double t = static_cast<double>(x) / (kDistributionColumns - 1);
      core::ColourTriple v{};
      for (int c = 0; c < 3; ++c) v[c] = from[c] + (to[c] - from[c]) * t;
      float rgb[3] = {};
      core::XYZToWorkingRGB(v, rgb);
      const std::size_t offset =
          DistributionCounterOffset(p, DistributionCell(rgb[0]), DistributionCell(rgb[1]), DistributionCell(rgb[2]));
      std::uint16_t count;
      std::memcpy(&count, image.data() + offset, 2);
      count = static_cast<std::uint16_t>(std::min(static_cast<int>(count) + kDistributionLines, 65535));
      image.PutUint16(offset, count);
    }
  }
}

void WritePbrdfColourDistribution(const CgSample& sample, std::string_view name) {
  static CgImage image(kDistributionFileSize);
  FillColourDistribution(sample.spectra, image);
  WriteCgFileImage(BrdfFilePath(name, ".pbrdf"), image.bytes());
}

}  // namespace appearance
