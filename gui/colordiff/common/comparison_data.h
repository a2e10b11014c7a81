#pragma once
// The comparison of a standard with a sample that every colour-difference view reads: the
// item adapter that says where the two samples of the single-work viewer come from, and the
// preparation of the comparison record from them.

#include <optional>
#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/image.h"

namespace gui::colordiff {

// One comparison item: the standard (target) and the sample (trial) with the conditions
// they are judged under.
struct ComparisonItem {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* trial = nullptr;
  const float* target_texture = nullptr;  // ten values, or null to keep the record's
  const float* trial_texture = nullptr;
  int illuminant = 0, observer = 0;
  int geometry_count = 0;     // 0..10
  int band_count = 31;        // 1..31
  std::string image_path[2];  // the two sample images; empty: none
};

// The current work against its trial, or its current output when it has no trial, or the
// measurement window's two samples while ColorDiffExternalSamples is 1. Nothing when the
// work has neither a trial nor an output: there is nothing to compare.
std::optional<ComparisonItem> CurrentWorkComparison();

// ODR and DOD of the sample against the standard over `bands`, reflectances floored at 1e-4
// before the logarithm. False (both 0) when band 0 of either is 0 or the standard's sum is 0.
bool OpticalDensityRatios(const core::Spectrum31& target, const core::Spectrum31& trial, int bands, double& odr,
                          double& dod);
// The same without the band-0 test: false (both 0) only when the standard's sum is 0.
bool DensityRatiosOverBands(const core::Spectrum31& target, const core::Spectrum31& trial, int bands, double& odr,
                            double& dod);

// Fills `data` from `item` (no item: the record says nothing was compared). `images`: the
// two sample images; one that is missing or not 512 x 384 pixels counts as absent.
void PrepareComparisonData(const ComparisonItem* item, const platform::gfx::Image* const images[2],
                           core::ColorDiffDataRecord& data);

// The pixel part for one image: planes, 100-bin and 3D histograms, mean, minimum and
// maximum, then the scale and sparkle analyses. The image must be 512 x 384.
void AnalyseComparisonImage(const platform::gfx::Image& image, core::ColorDiffImage& out, double mean[3],
                            double minimum[3], double maximum[3]);

// The differences by `formula` (a DeltaEFormula code) per geometry: codes 0..4 their row,
// 5 Audi 2000, 6 custom; any other code has none (null).
const double* FormulaDifferenceRow(const core::ColorDiffDataRecord& data, int formula);

// X, Y, Z of the first `count` rows of `spectra` under the current illuminant and observer.
std::vector<core::ColourTriple> CurrentXYZ(const core::AngleSpectra& spectra, int count);

// The aspecular angles of the first ten geometries of WorkingGeometry.
void GeometryAngles(float (&angles)[10]);

// The bin of a pixel's L* (channel 0), a* or b* in the 100-bin histograms: L* truncated, a*
// and b* as v / 1.2 + 50 truncated, each held to 0..99.
int LabHistogramBin(int channel, double value);

// The hue angle in degrees, 0..360, as the viewers compute it.
double HueDegrees(double a, double b);

}  // namespace gui::colordiff
